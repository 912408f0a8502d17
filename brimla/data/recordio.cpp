#include "brimla/data/recordio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/data/lockwait.h"
#include "brimla/data/recordop.h"
#include "platform/core/fileapi.h"
#include "platform/core/thread.h"

LockTableEntry lockTable[lockTableSize];
// Used for writes as well as reads; 0 leaves only the first attempt and the grace period.
std::int16_t readRetries = 20;

namespace {

// Guards lockTable. It is not recursive, so code holding it must not call lockRecord,
// heldLockCount or guardOf.
std::mutex lockTableGuard;

struct ByteRange {
  std::int64_t start = 0;
  std::int64_t length = 0;
};

ByteRange recordRange(std::int32_t recordNumber, std::uint16_t recordLength) {
  // Widened before multiplying: record 70000 of 65000 bytes starts at 4550000000, beyond 32 bits.
  return {std::int64_t{recordNumber} * recordLength, recordLength};
}

bool overlaps(const ByteRange& a, const ByteRange& b) {
  // Ranges are half-open, so bytes 0 to 127 and a range starting at 128 do not overlap.
  return a.start < b.start + b.length && b.start < a.start + a.length;
}

// The offset 4550000000 splits into a high part of 1 and a low part of 255032704.
DWORD lowPart(std::int64_t value) { return static_cast<DWORD>(static_cast<std::uint64_t>(value)); }
DWORD highPart(std::int64_t value) { return static_cast<DWORD>(static_cast<std::uint64_t>(value) >> 32); }

// A record lock or a transfer's lock: exclusive, or shared for a read (readers never refuse each other).
enum class RangeLock : DWORD { exclusive = LOCKFILE_EXCLUSIVE_LOCK, shared = 0 };

BOOL lockRange(HANDLE file, const ByteRange& range, RangeLock kind = RangeLock::exclusive) {
  OVERLAPPED at{};
  at.Offset = lowPart(range.start);
  at.OffsetHigh = highPart(range.start);
  // The call never blocks: waiting belongs to the lock-wait hook, and lockRecord makes this call
  // while holding lockTableGuard, where a blocked call would stop other threads too.
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | static_cast<DWORD>(kind);
  return LockFileEx(file, flags, 0, lowPart(range.length), highPart(range.length), &at);
}
// The range must be exactly the one that was locked; the system does not release part of a lock.
BOOL unlockRange(HANDLE file, const ByteRange& range) {
  return UnlockFile(file, lowPart(range.start), highPart(range.start), lowPart(range.length),
                    highPart(range.length));
}

// The slot's file handle, or null for a slot outside the table or without a file.
HANDLE handleOf(std::int16_t slot) {
  if (!isValidSlot(slot) || fileTable[slot].file == nullptr) return nullptr;
  return fileTable[slot].file->m_hFile;
}

// What each slot holds in lockTable, so that a transfer learns how its bytes are guarded without the table's
// guard and without a scan: changed with the table under its guard, read by the slot's own thread (the one that
// changes the slot's locks) without it.
struct SlotLocks {
  std::atomic<int> entries{0};               // lock-table entries of the slot
  std::atomic<std::uint16_t> record0Length{0};  // the length record 0 is locked with; 0 when not held
};
SlotLocks slotLocks[fileTableSize];

void noteTaken(const LockTableEntry& entry) {
  SlotLocks& summary = slotLocks[entry.slot];
  summary.entries.fetch_add(1, std::memory_order_relaxed);
  if (entry.recordNumber == 0) summary.record0Length.store(entry.recordLength, std::memory_order_relaxed);
}

void noteReleased(const LockTableEntry& entry) {
  SlotLocks& summary = slotLocks[entry.slot];
  summary.entries.fetch_sub(1, std::memory_order_relaxed);
  if (entry.recordNumber == 0) summary.record0Length.store(0, std::memory_order_relaxed);
}

// Frees a held entry, keeping the slot's summary.
void freeEntry(LockTableEntry& entry) {
  noteReleased(entry);
  entry = LockTableEntry{};
}

// The caller must hold lockTableGuard for as long as it uses the pointer.
LockTableEntry* findLock(std::int16_t slot, std::int32_t recordNumber) {
  for (LockTableEntry& entry : lockTable) {
    if (entry.slot == slot && entry.recordNumber == recordNumber) return &entry;
  }
  return nullptr;
}

LockTableEntry* firstFreeLock() {
  for (LockTableEntry& entry : lockTable) {
    // Slot -1 marks a free entry.
    if (entry.slot == -1) return &entry;
  }
  return nullptr;
}

// How one transfer's bytes are kept from other workstations' transfers and locks.
enum class Guard {
  shortLock,   // a short lock of its own for the length of the transfer
  recordLock,  // a record lock of this open file over them (a lock over its own lock would convert it)
  updateLock,  // a key file's node while this open file holds record 0, the update lock: by the protocol no
               // other workstation writes a node then, and nothing locks one, so no lock and no lock check
};

// The guard of a slot whose locks the scan of the lock table decides (it holds a record other than record 0).
Guard guardFromTable(std::int16_t slot, const ByteRange& range) {
  std::lock_guard guard(lockTableGuard);
  bool holdsRecord0 = false;
  for (const LockTableEntry& entry : lockTable) {
    if (entry.slot != slot) continue;
    if (overlaps(recordRange(entry.recordNumber, entry.recordLength), range)) return Guard::recordLock;
    holdsRecord0 = holdsRecord0 || entry.recordNumber == 0;
  }
  return holdsRecord0 && fileTable[slot].kind == 'K' ? Guard::updateLock : Guard::shortLock;
}

Guard guardOf(std::int16_t slot, const ByteRange& range) {
  if (range.length == 0) return Guard::recordLock;  // no bytes: nothing to lock, the file layer checks nothing
  const SlotLocks& summary = slotLocks[slot];
  const int entries = summary.entries.load(std::memory_order_relaxed);
  if (entries == 0) return Guard::shortLock;
  const std::uint16_t record0Length = summary.record0Length.load(std::memory_order_relaxed);
  if (entries > 1 || record0Length == 0) return guardFromTable(slot, range);
  // A key file's record 0 is its update lock: its bytes are under this open file's lock, its nodes under the
  // protocol, so a transfer over both (the header with the root after it) is as guarded as either.
  if (fileTable[slot].kind == 'K') return Guard::updateLock;
  return overlaps(recordRange(0, record0Length), range) ? Guard::recordLock : Guard::shortLock;
}

// How the file layer guards a transfer of the kind: its own short lock, the check that a record lock of this
// open file settles, or none (see Guard::updateLock).
platform::TransferGuard fileGuardOf(Guard guard) {
  switch (guard) {
    case Guard::shortLock: return platform::TransferGuard::shortLock;
    case Guard::recordLock: return platform::TransferGuard::checked;
    case Guard::updateLock: break;
  }
  return platform::TransferGuard::unchecked;
}

FileStatus currentPosition(HANDLE file, std::int64_t& offset) {
  LARGE_INTEGER distance{};
  LARGE_INTEGER position{};
  // A move of zero bytes from the current position reports the position without changing it.
  if (!SetFilePointerEx(file, distance, &position, FILE_CURRENT)) return mapWindowsError(GetLastError());
  offset = position.QuadPart;
  return FS_OK;
}

// One read or write of length bytes at offset, guarded as said; reads copy from the file's mapping where the file
// layer keeps one (a local file system).
FileStatus readAt(HANDLE file, std::int64_t offset, void* buffer, std::uint16_t length,
                  platform::TransferGuard guard) {
  DWORD done = 0;
  if (!platform::readFileAt(file, static_cast<ULONGLONG>(offset), buffer, length, &done, guard,
                            platform::ReadFrom::mapping)) {
    return mapWindowsError(GetLastError());
  }
  return done < length ? FS_SHORT_READ : FS_OK;
}

FileStatus writeAt(std::int16_t slot, HANDLE file, std::int64_t offset, const void* buffer, std::uint16_t length,
                   platform::TransferGuard guard) {
  DWORD done = 0;
  if (platform::writeFileAt(file, static_cast<ULONGLONG>(offset), buffer, length, &done, guard)) return FS_OK;
  DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED) {
    DWORD attributes = GetFileAttributes(fileTable[slot].file->GetFilePath().GetString());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return FS_READ_ONLY;
  }
  return mapWindowsError(error);
}

// One read or write of length bytes at offset, guarded as guardOf says.
FileStatus readOnce(std::int16_t slot, HANDLE file, std::int64_t offset, void* buffer, std::uint16_t length) {
  return readAt(file, offset, buffer, length, fileGuardOf(guardOf(slot, {offset, length})));
}

FileStatus writeOnce(std::int16_t slot, HANDLE file, std::int64_t offset, const void* buffer,
                     std::uint16_t length) {
  return writeAt(slot, file, offset, buffer, length, fileGuardOf(guardOf(slot, {offset, length})));
}

// A transfer refused by another open file is repeated at once, readRetries times; then, yielding between
// attempts, for up to transferGrace more. Reads never refuse each other, but a read meeting another
// workstation's write, and a write meeting its read or write, are refused for the length of that transfer
// (whose holder may have lost its processor meanwhile): the grace outwaits it, while a record lock is still
// answered promptly.
constexpr auto transferGrace = std::chrono::milliseconds(5);

template <class Transfer>
FileStatus withRetries(Transfer transfer) {
  FileStatus status = transfer();
  // With readRetries at 20, a refused transfer is tried 21 times before the grace period starts.
  for (int retry = 0; status == FS_LOCKED && retry < readRetries; ++retry) status = transfer();
  if (status != FS_LOCKED) return status;
  const auto until = std::chrono::steady_clock::now() + transferGrace;
  while (status == FS_LOCKED && std::chrono::steady_clock::now() < until) {
    Sleep(0);
    status = transfer();
  }
  return status;
}

// The arguments of a read that waits, carried by its wait.
struct ReadRequest {
  std::int16_t slot;
  HANDLE file;
  // Fixed before the first attempt, so a read at the current position repeats at the same place
  // however long it waits.
  std::int64_t offset;
  void* buffer;
  std::uint16_t length;

  FileStatus attempt() const {
    return withRetries([this] { return readOnce(slot, file, offset, buffer, length); });
  }
  static FileStatus repeat(void* request) { return static_cast<ReadRequest*>(request)->attempt(); }
};

struct LockRequest {
  std::int32_t recordNumber;
  std::uint16_t recordLength;
  std::int16_t slot;

  static FileStatus repeat(void* request) {
    auto* lock = static_cast<LockRequest*>(request);
    // Each repeat runs the whole of lockRecord, so no table entry is reserved during the wait and
    // a table filled meanwhile ends it with FS_LOCK_TABLE_FULL.
    return lockRecord(lock->recordNumber, lock->recordLength, lock->slot);
  }
};

FileStatus waitIfRefused(FileStatus status, bool wait, const char* text, FileStatus (*repeat)(void*),
                         void* request) {
  if (status != FS_LOCKED || !wait) return status;
  // request lies in the caller's stack frame, so the hook must have finished with it before it
  // returns.
  return waitWhileLocked(LockWaitRequest{text, repeat, request});
}

FileStatus freedomOf(FileStatus readStatus, const unsigned char* mark) {
  if (readStatus != FS_OK) return readStatus;
  return isFreeRecord(mark) ? FS_OK : FS_RECORD_USED;
}

struct HoverRequest {
  // read.buffer points at mark in this same object, so a filled request must not be copied or
  // moved.
  ReadRequest read;
  unsigned char mark[freeMarkLength] = {};

  static FileStatus repeat(void* request) {
    auto* hover = static_cast<HoverRequest*>(request);
    FileStatus status = hover->read.attempt();
    return status == FS_LOCKED ? status : freedomOf(status, hover->mark);
  }
};

int compareKey(const void* key, const unsigned char* record, std::int16_t keyOffset, int keyLength) {
  return std::memcmp(key, record + keyOffset, static_cast<std::size_t>(keyLength));
}

std::int32_t failedSearch(FileStatus status, std::int16_t routine) {
  showError(routine, status, "", 0, 0);
  // The negated status keeps a failure apart from record numbers and from 0, the answer for a key
  // not found.
  return -status;
}

}  // namespace

FileStatus readRecord(void* buffer, std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot,
                      bool wait) {
  HANDLE file = handleOf(slot);
  if (file == nullptr) return FS_FILE_ERROR;
  std::int64_t offset = recordRange(recordNumber, recordLength).start;
  // -1 reads at the file's current position, so after a completed read it takes the record that
  // follows.
  if (recordNumber == -1) {
    if (FileStatus status = currentPosition(file, offset); status != FS_OK) return status;
  }
  ReadRequest request{slot, file, offset, buffer, recordLength};
  return waitIfRefused(request.attempt(), wait, "Locked File, Read is Queued", ReadRequest::repeat, &request);
}

namespace {

// The length of the run of records starting at index first: numbers going on by step (1 or -1) from there, at
// most maxRecords of them.
int runLength(const std::int32_t* numbers, int first, int count, int maxRecords, int& step) {
  step = 1;
  if (first + 1 < count && numbers[first + 1] == numbers[first] - 1) step = -1;
  int length = 1;
  while (first + length < count && length < maxRecords &&
         numbers[first + length] == numbers[first + length - 1] + step) {
    ++length;
  }
  return length;
}

// Reads a run of length records into records, in the run's order, with one transfer from its lowest record.
FileStatus readRun(HANDLE file, const std::int32_t* numbers, int length, int step, unsigned char* records,
                   std::uint16_t recordLength, std::int16_t slot, bool wait) {
  const std::int32_t lowest = step > 0 ? numbers[0] : numbers[length - 1];
  const auto bytes = static_cast<std::uint16_t>(length * recordLength);
  const ByteRange range{recordRange(lowest, recordLength).start, bytes};
  if (guardOf(slot, range) == Guard::recordLock) {
    for (int i = 0; i < length; ++i) {
      if (FileStatus status = readRecord(records + std::size_t{recordLength} * i, numbers[i], recordLength, slot, wait);
          status != FS_OK) {
        return status;
      }
    }
    return FS_OK;
  }
  ReadRequest request{slot, file, range.start, records, bytes};
  FileStatus status =
      waitIfRefused(request.attempt(), wait, "Locked File, Read is Queued", ReadRequest::repeat, &request);
  if (status != FS_OK || step > 0) return status;
  for (int low = 0, high = length - 1; low < high; ++low, --high) {  // lowest first on disk, the run's order here
    std::swap_ranges(records + std::size_t{recordLength} * low, records + std::size_t{recordLength} * (low + 1),
                     records + std::size_t{recordLength} * high);
  }
  return FS_OK;
}

}  // namespace

FileStatus readRecords(const std::int32_t* recordNumbers, int count, unsigned char* records,
                       std::uint16_t recordLength, std::int16_t slot, bool wait) {
  HANDLE file = handleOf(slot);
  if (file == nullptr || recordLength == 0) return FS_FILE_ERROR;
  if (std::any_of(recordNumbers, recordNumbers + count, [](std::int32_t number) { return number < 1; })) {
    return FS_FILE_ERROR;
  }
  const int maxRecords = std::max(1, UINT16_MAX / recordLength);
  for (int first = 0; first < count;) {
    int step = 1;
    const int length = runLength(recordNumbers, first, count, maxRecords, step);
    FileStatus status = readRun(file, recordNumbers + first, length, step, records + std::size_t{recordLength} * first,
                                recordLength, slot, wait);
    if (status != FS_OK) return status;
    first += length;
  }
  return FS_OK;
}

FileStatus writeRecord(const void* buffer, std::int32_t recordNumber, std::uint16_t recordLength,
                       std::int16_t slot) {
  HANDLE file = handleOf(slot);
  if (file == nullptr) return FS_FILE_ERROR;
  std::int64_t offset = recordRange(recordNumber, recordLength).start;
  // Any negative number writes at the current position, whereas readRecord takes only -1 that way.
  if (recordNumber < 0) {
    if (FileStatus status = currentPosition(file, offset); status != FS_OK) return status;
  }
  // There is no waiting form of a write: a lock that outlasts the retries reaches the caller as
  // FS_LOCKED.
  return withRetries([&] { return writeOnce(slot, file, offset, buffer, recordLength); });
}

// Nothing is locked yet. The first transfer that needs a lock takes an exclusive one, kept until
// destruction, so a read, a change and a write back form one step that other open files cannot
// break into.
RecordSpan::RecordSpan(std::int32_t recordNumber, std::int16_t slot) : recordNumber_(recordNumber), slot_(slot) {}

RecordSpan::~RecordSpan() {
  if (!held_) return;
  if (HANDLE file = handleOf(slot_); file != nullptr) {
    // The range is computed again from the slot, so the file must stay open with the same record
    // length while the span lives.
    unlockRange(file, recordRange(recordNumber_, fileTable[slot_].recordLength));
  }
}

FileStatus RecordSpan::transfer(const void* written, void* read) {
  HANDLE file = handleOf(slot_);
  if (file == nullptr) return FS_FILE_ERROR;
  const ByteRange range = recordRange(recordNumber_, fileTable[slot_].recordLength);
  const auto length = static_cast<std::uint16_t>(range.length);
  const Guard guard = guardOf(slot_, range);
  const bool takes = guard == Guard::shortLock && !held_;
  if (takes) {
    if (!lockRange(file, range, RangeLock::exclusive)) return mapWindowsError(GetLastError());
    held_ = true;
  }
  // Under the span's lock or a record lock the file layer's check is settled by this open file's own lock.
  const auto fileGuard = guard == Guard::updateLock ? platform::TransferGuard::unchecked
                                                    : platform::TransferGuard::checked;
  FileStatus status = read != nullptr ? readAt(file, range.start, read, length, fileGuard)
                                      : writeAt(slot_, file, range.start, written, length, fileGuard);
  if (status == FS_LOCKED && takes) {  // never kept across a refusal, which may lead to a wait
    unlockRange(file, range);
    held_ = false;
  }
  return status;
}

FileStatus RecordSpan::repeatRead(void* span) {
  auto* self = static_cast<RecordSpan*>(span);
  return withRetries([self] { return self->transfer(nullptr, self->readBuffer_); });
}

FileStatus RecordSpan::read(void* buffer, bool wait) {
  // The repeat function receives a single pointer, so the buffer travels in the span; it must stay
  // valid until the wait ends.
  readBuffer_ = buffer;
  return waitIfRefused(repeatRead(this), wait, "Locked File, Read is Queued", repeatRead, this);
}

FileStatus RecordSpan::write(const void* buffer) {
  return withRetries([&] { return transfer(buffer, nullptr); });
}

FileStatus lockRecord(std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot) {
  HANDLE file = handleOf(slot);
  if (file == nullptr) return FS_FILE_ERROR;
  std::lock_guard guard(lockTableGuard);
  if (LockTableEntry* held = findLock(slot, recordNumber); held != nullptr) {
    if (held->count == UINT8_MAX) return FS_LOCK_TABLE_FULL;
    ++held->count;
    return FS_OK;
  }
  LockTableEntry* free = firstFreeLock();
  if (free == nullptr) return FS_LOCK_TABLE_FULL;
  if (!lockRange(file, recordRange(recordNumber, recordLength))) return mapWindowsError(GetLastError());
  *free = LockTableEntry{slot, recordNumber, recordLength, 1};
  noteTaken(*free);
  return FS_OK;
}

FileStatus unlockRecord(std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot) {
  (void)recordLength;  // the entry knows the length it was locked with
  HANDLE file = handleOf(slot);
  if (file == nullptr) return FS_FILE_ERROR;
  std::lock_guard guard(lockTableGuard);
  LockTableEntry* held = findLock(slot, recordNumber);
  if (held == nullptr) return FS_OK;
  if (held->count > 1) {
    --held->count;
    return FS_OK;
  }
  ByteRange range = recordRange(held->recordNumber, held->recordLength);
  freeEntry(*held);
  return unlockRange(file, range) ? FS_OK : mapWindowsError(GetLastError());
}

FileStatus lockRecordWait(std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot, bool wait) {
  LockRequest request{recordNumber, recordLength, slot};
  return waitIfRefused(lockRecord(recordNumber, recordLength, slot), wait, "Attempting To Lock File",
                       LockRequest::repeat, &request);
}

FileStatus lockFileRecord(std::int32_t recordNumber, std::int16_t slot, bool wait) {
  // Checked here because fileTable is indexed for the record length before lockRecord makes its
  // own check.
  if (!isValidSlot(slot)) return FS_FILE_ERROR;
  return lockRecordWait(recordNumber, fileTable[slot].recordLength, slot, wait);
}

FileStatus unlockFileRecord(std::int32_t recordNumber, std::int16_t slot) {
  if (!isValidSlot(slot)) return FS_FILE_ERROR;
  return unlockRecord(recordNumber, fileTable[slot].recordLength, slot);
}

FileStatus hoverRecord(std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot, bool wait) {
  HANDLE file = handleOf(slot);
  if (file == nullptr) return FS_FILE_ERROR;
  // Only the first freeMarkLength bytes are read, enough for isFreeRecord; the record's contents
  // never reach the caller.
  HoverRequest request{{slot, file, recordRange(recordNumber, recordLength).start, nullptr, freeMarkLength}};
  request.read.buffer = request.mark;
  FileStatus status = request.read.attempt();
  // The repeat function tests the mark itself, so its answer is already final.
  if (status == FS_LOCKED) return waitIfRefused(status, wait, "Locked File, Hovering", HoverRequest::repeat, &request);
  return freedomOf(status, request.mark);
}

FileStatus hoverFileRecord(std::int32_t recordNumber, std::int16_t slot, bool wait) {
  if (!isValidSlot(slot)) return FS_FILE_ERROR;
  // A negative record number is tested as its positive counterpart.
  return hoverRecord(std::abs(recordNumber), fileTable[slot].recordLength, slot, wait);
}

FileStatus readFileHeader(FileHeader& header, std::int16_t slot) {
  unsigned char bytes[fileHeaderSize];
  FileStatus status = readRecord(bytes, 0, fileHeaderSize, slot, false);
  // A failed read leaves the caller's header as it was.
  if (status == FS_OK) header = FileHeader::fromBytes(bytes);
  return status;
}

FileStatus peekFileHeader(FileHeader& header, std::int16_t slot) {
  HANDLE file = handleOf(slot);
  if (file == nullptr) return FS_FILE_ERROR;
  unsigned char bytes[fileHeaderSize];
  FileStatus status = readAt(file, 0, bytes, fileHeaderSize, platform::TransferGuard::unchecked);
  if (status == FS_OK) header = FileHeader::fromBytes(bytes);
  return status;
}

FileStatus peekRecord(void* buffer, std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot) {
  HANDLE file = handleOf(slot);
  if (file == nullptr || recordNumber < 1 || recordLength == 0) return FS_FILE_ERROR;
  return readAt(file, recordRange(recordNumber, recordLength).start, buffer, recordLength,
                platform::TransferGuard::unchecked);
}

FileStatus saveFileHeader(const FileHeader& header, std::int16_t slot) {
  unsigned char bytes[fileHeaderSize];
  header.toBytes(bytes);
  // Only fileHeaderSize bytes are written, so whatever follows them in a longer record 0 is kept.
  return writeRecord(bytes, 0, fileHeaderSize, slot);
}

FileStatus writeFileHeader(const FileHeader& header, std::int16_t slot) {
  FileStatus status = saveFileHeader(header, slot);
  // Released also after a failed save, so an error does not keep others out. It undoes one
  // lockRecord; with nested locks record 0 stays held.
  unlockFileRecord(0, slot);
  if (status != FS_OK) return showFileError(status, slot);
  return FS_OK;
}

FileStatus lastWholeRecord(std::int16_t slot, std::int64_t& recordNumber) {
  HANDLE file = handleOf(slot);
  if (file == nullptr || fileTable[slot].recordLength == 0) return FS_FILE_ERROR;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return mapWindowsError(GetLastError());
  recordNumber = size.QuadPart / fileTable[slot].recordLength - 1;
  return FS_OK;
}

void fillRecordBuffer(std::int16_t slot) {
  if (!isValidSlot(slot)) return;
  if (unsigned char* buffer = fileTable[slot].recordBuffer(); buffer != nullptr) {
    std::memset(buffer, deletedByte, fileTable[slot].recordLength);
  }
}

std::int32_t searchSortedFile(std::int32_t low, std::int32_t high, const void* key, std::int16_t keyLength,
                              void* buffer, std::uint16_t recordLength, std::int16_t keyOffset, std::int16_t slot,
                              std::int16_t routine, std::int16_t notFoundMessage) {
  const int length = std::abs(keyLength);
  if (keyOffset < 0 || keyOffset + length > recordLength) return failedSearch(FS_FILE_ERROR, routine);
  auto* record = static_cast<unsigned char*>(buffer);
  while (low <= high) {
    const auto middle = static_cast<std::int32_t>((std::int64_t{low} + high) / 2);
    std::int32_t at = middle;
    FileStatus status = readRecord(record, at, recordLength, slot, false);
    while (status == FS_OK && isFreeRecord(record) && at < high)
      status = readRecord(record, ++at, recordLength, slot, false);
    if (status != FS_OK) return failedSearch(status, routine);
    if (isFreeRecord(record)) {  // only free records from the middle up: look below it
      high = middle - 1;
      continue;
    }
    int order = compareKey(key, record, keyOffset, length);
    if (order == 0) return at;
    if (order < 0) {
      high = middle - 1;
    } else {
      low = at + 1;
    }
  }
  showError(routine, notFoundMessage, "", 0, 0);
  return 0;
}

std::int32_t findFirstByKey(std::int32_t low, std::int32_t high, const void* key, std::int16_t keyLength,
                            void* buffer, std::uint16_t recordLength, std::int16_t keyOffset, std::int16_t slot,
                            std::int16_t routine, std::int16_t notFoundMessage) {
  std::int32_t found = searchSortedFile(low, high, key, keyLength, buffer, recordLength, keyOffset, slot, routine,
                                        notFoundMessage);
  // Covers failures, not found and record 1, which has no earlier record to look at.
  if (found <= 1) return found;
  // A separate buffer, so the record that ends the walk does not overwrite the last match in the
  // caller's.
  std::vector<unsigned char> earlier(recordLength);
  const std::int32_t lowest = low > 1 ? low : 1;
  // If records 4 to 6 share the key and the search hit 6, the walk takes 5 and 4, stops at 3 and
  // answers 4. It reads one record per duplicate, so long runs cost time.
  while (found > lowest) {
    FileStatus status = readRecord(earlier.data(), found - 1, recordLength, slot, false);
    // Answered without showing an error, unlike a failure in the search itself.
    if (status != FS_OK) return -status;
    if (compareKey(key, earlier.data(), keyOffset, std::abs(keyLength)) != 0) break;
    // Copied together with the step down, so buffer and found describe the same record.
    std::memcpy(buffer, earlier.data(), recordLength);
    --found;
  }
  return found;
}

std::uint8_t heldLockCount(std::int16_t slot, std::int32_t recordNumber) {
  std::lock_guard guard(lockTableGuard);
  const LockTableEntry* held = findLock(slot, recordNumber);
  return held == nullptr ? 0 : held->count;
}

void releaseSlotLocks(std::int16_t slot) {
  HANDLE file = handleOf(slot);
  std::lock_guard guard(lockTableGuard);
  for (LockTableEntry& entry : lockTable) {
    if (entry.slot != slot) continue;
    if (file != nullptr) unlockRange(file, recordRange(entry.recordNumber, entry.recordLength));
    freeEntry(entry);
  }
}

void resetLockTable() {
  std::lock_guard guard(lockTableGuard);
  for (LockTableEntry& entry : lockTable) entry = LockTableEntry{};
  for (SlotLocks& summary : slotLocks) {
    summary.entries.store(0, std::memory_order_relaxed);
    summary.record0Length.store(0, std::memory_order_relaxed);
  }
}
