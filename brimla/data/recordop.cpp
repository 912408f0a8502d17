#include "brimla/data/recordop.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/holdguards.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/keyinsert.h"
#include "brimla/data/recordio.h"
#include "brimla/data/workmemory.h"

namespace {

constexpr std::int16_t routineRecordOp = 58;
constexpr std::int16_t dataRecordSet = 2;

bool isKeySegment(const FieldDescriptor& field) {
  return field.hold != nullptr && (field.keyFlag == 'P' || field.keyFlag == 'N' || field.keyFlag == 'Y');
}

// After an add, a read or a rewrite every key segment's hold copy is its stored value, unchanged.
void holdKeySegments(std::int16_t recordSet, std::int16_t slot) {
  for (FieldDescriptor* field = findField(recordSet, 0, slot); field != nullptr && !field->isEnd(); ++field) {
    if (field->recordSet != recordSet || !isKeySegment(*field)) continue;
    std::memcpy(field->hold, field->data, field->length);
    if (field->keyFlag == 'Y') field->keyFlag = 'N';
  }
}

// Shows the status as a file error of the slot and answers the status.
FileStatus fileError(FileStatus status, std::int16_t slot) {
  showFileError(status, slot);
  return status;
}

// Whether an add or delete may compute with the header's counts: a capacity from 0 (a full file) up to the
// last that leaves the end mark a 32-bit number, an active count and a high-water mark from 0 to the capacity.
// The next-free hint only says where the search starts (one outside 1 to the capacity starts at 1), so it is
// never a sign of damage.
bool soundCounts(const FileHeader& header) {
  if (header.capacity < 0 || header.capacity >= std::numeric_limits<std::int32_t>::max() - 1) return false;
  return header.activeCount >= 0 && header.activeCount <= header.capacity && header.highWater >= 0 &&
         header.highWater <= header.capacity;
}

// Record 0 of a data file, its update lock, held for one add or delete, with the header as read under it.
// The lock goes when the hold does, or at release; every message is shown after it went, so no workstation
// waits on a dialog.
class HeaderHold {
 public:
  explicit HeaderHold(std::int16_t slot) : slot_(slot) {}

  // Locks record 0, waiting, and reads the header. A failure, or counts that are not sound (FS_FILE_ERROR),
  // is shown as file error and leaves record 0 free.
  FileStatus acquire() {
    lock_ = RecordLockHold(slot_, 0, LockWaiting::wait);
    if (!lock_.isHeld()) return fileError(lock_.status(), slot_);
    FileStatus status = readFileHeader(header, slot_);
    if (status == FS_OK && !soundCounts(header)) status = FS_FILE_ERROR;
    if (status == FS_OK) return FS_OK;
    lock_.release();
    return fileError(status, slot_);
  }
  // Writes the header and lets record 0 go; a failed write is then shown as file error and showFileError's
  // answer is answered.
  FileStatus saveAndRelease() {
    FileStatus status = saveFileHeader(header, slot_);
    lock_.release();
    return status == FS_OK ? FS_OK : showFileError(status, slot_);
  }
  void release() { lock_.release(); }

  FileHeader header;

 private:
  std::int16_t slot_;
  RecordLockHold lock_;
};

// findFreeRecord's walk without its message: the add shows file error 31 once record 0 is free again.
std::int32_t seekFreeRecord(const FileHeader& header, std::int16_t slot) {
  const std::int32_t capacity = header.capacity;
  const std::int32_t start = header.nextFree < 1 || header.nextFree > capacity ? 1 : header.nextFree;
  for (std::int64_t step = 0; step < capacity; ++step) {
    const auto record = static_cast<std::int32_t>((start - 1 + step) % capacity + 1);
    RecordLockHold claim(slot, record);
    if (claim.status() == FS_LOCKED) continue;  // held by another workstation
    if (!claim.isHeld()) return -claim.status();
    FileStatus free = hoverFileRecord(record, slot, false);  // read under the lock
    if (free == FS_OK) {
      claim.handOver();
      return record;
    }
    if (free == FS_RECORD_USED) continue;
    if (free != FS_SHORT_READ) return -free;
    // A record cut short is not free, nor is any after it up to the capacity (the file ends before them): the
    // walk goes on from record 1, or the pass is done.
    step += capacity - record;
  }
  return -FS_FILE_FULL;
}

bool namesKeyFile(const KeyFileRef& key) { return key.fileNumber != 0 && key.fileNumber != 255; }
bool isIndexKind(const KeyFileRef& key) { return key.kind == 'P' || key.kind == 'S'; }

// Exchanges every key segment of the data record with its hold copy; the second exchange, in reverse order,
// puts both back as they were.
void exchangeKeySegments(std::int16_t dataSlot, bool reverse) {
  FieldDescriptor* first = findField(dataRecordSet, 0, dataSlot);
  if (first == nullptr) return;
  FieldDescriptor* end = first;
  while (!end->isEnd()) ++end;
  for (std::ptrdiff_t step = 0; step < end - first; ++step) {
    FieldDescriptor& field = reverse ? *(end - 1 - step) : *(first + step);
    if (field.recordSet == dataRecordSet && isKeySegment(field)) {
      std::swap_ranges(field.data, field.data + field.length, field.hold);
    }
  }
}

// Builds the key as the record was read: every key segment, primary ones too, from its hold copy.
FileStatus buildKeyAsRead(unsigned char* key, std::int32_t recordNumber, std::int16_t dataSlot, std::int16_t keySlot,
                          std::int16_t& keyLength) {
  exchangeKeySegments(dataSlot, false);
  FileStatus status = buildKey(key, recordNumber, dataSlot, keySlot, keyLength);
  exchangeKeySegments(dataSlot, true);
  return status;
}

// One key update of one key file of the data file.
FileStatus updateKey(std::int32_t recordNumber, std::int16_t dataSlot, std::int16_t keySlot, std::int16_t action) {
  unsigned char key[maxKeyLength];
  std::int16_t keyLength = 0;
  FileStatus status = action == keyActionDeleteAsRead
                          ? buildKeyAsRead(key, recordNumber, dataSlot, keySlot, keyLength)
                          : buildKey(key, recordNumber, dataSlot, keySlot, keyLength);
  if (status != FS_OK) return status;
  return action == keyActionInsert ? insertKey(key, keySlot) : deleteKey(key, keySlot);
}

std::int16_t keySlotOf(std::int16_t dataSlot, const KeyFileRef& key) {
  const FileTableEntry& entry = fileTable[dataSlot];
  return findOpenFile(entry.modulePrefix, entry.company, key.fileNumber);
}

// Inserts the new record's keys into every 'P' and 'S' key file; a failure takes back those inserted.
FileStatus insertAllKeys(std::int32_t recordNumber, std::int16_t slot) {
  const KeyFileRef* keys = fileTable[slot].keyFiles;
  for (std::int16_t k = 0; k < keyFileCount && namesKeyFile(keys[k]); ++k) {
    if (!isIndexKind(keys[k])) continue;
    FileStatus status = updateKeys(recordNumber, slot, k, keyActionInsert);
    if (status == FS_OK) continue;
    for (std::int16_t done = 0; done < k; ++done) {
      if (isIndexKind(keys[done])) updateKeys(recordNumber, slot, done, keyActionDelete);
    }
    return status;
  }
  return FS_OK;
}

// A record number that the operation may not touch: data records are 1 and up, the header record is 0.
bool outsideRecordSet(std::int16_t recordSet, std::int32_t recordNumber) {
  return (recordSet == dataRecordSet && recordNumber < 1) || (recordSet == 1 && recordNumber != 0);
}

// A delete reads most records into memory on the stack.
constexpr std::size_t deleteReadInline = 1024;

class RecordOperation {
 public:
  RecordOperation(std::int16_t recordSet, std::int16_t slot) : recordSet_(recordSet), slot_(slot) {}

  FileStatus add(std::int32_t& recordNumber);
  FileStatus remove(std::int32_t recordNumber);
  FileStatus read(std::int32_t recordNumber, bool wait);
  FileStatus rewrite(std::int32_t recordNumber, bool everyKey);

 private:
  FileTableEntry& entry() const { return fileTable[slot_]; }
  unsigned char* buffer() const { return entry().recordBuffer(); }
  std::uint16_t length() const { return entry().recordLength; }
  bool hasFields() const { return findField(recordSet_, 0, slot_) != nullptr; }

  FileStatus claimRecord(HeaderHold& header, RecordLockHold& claim);
  // Writes the record buffer through the span with the deleted mark over its first six bytes; the buffer stays
  // as it was.
  FileStatus writeMarkedDeleted(RecordSpan& span);
  FileStatus readAndMarkDeleted(std::int32_t recordNumber, unsigned char* record, bool& wasFree);
  FileStatus keysOfRewrite(std::int32_t recordNumber, bool everyKey);

  std::int16_t recordSet_;
  std::int16_t slot_;
};

// Steps 1 to 3 of an add: record 0 held with the header read, and a free record claimed; a full file is
// offered for enlarging once. On failure neither is held.
FileStatus RecordOperation::claimRecord(HeaderHold& header, RecordLockHold& claim) {
  for (int round = 0;; ++round) {
    if (FileStatus status = header.acquire(); status != FS_OK) return status;
    if (header.header.activeCount < header.header.capacity) {
      const std::int32_t found = seekFreeRecord(header.header, slot_);
      if (found > 0) {
        claim = RecordLockHold::adopt(slot_, found);
        return FS_OK;
      }
      header.release();
      if (found == -FS_FILE_FULL) {
        showFileError(FS_FILE_FULL, slot_);
        showError(0, MSG_ADD_FAILED, "", 0, 0);
      }
      return static_cast<FileStatus>(-found);
    }
    header.release();
    std::int16_t answer = showFileError(FS_FILE_FULL, slot_);
    clearErrorRepeatText();
    if (round == 0 && answer != 0) continue;
    showError(0, MSG_ADD_FAILED, "", 0, 0);
    return FS_FILE_FULL;
  }
}

FileStatus RecordOperation::writeMarkedDeleted(RecordSpan& span) {
  unsigned char mark[freeMarkLength];
  std::memcpy(mark, buffer(), freeMarkLength);
  std::memset(buffer(), deletedByte, freeMarkLength);
  FileStatus status = span.write(buffer());
  std::memcpy(buffer(), mark, freeMarkLength);
  return status;
}

// Reads the record into record and, when it is in use, brings it into the record buffer (it supplies the keys
// to delete) and writes the deleted mark over it, with no other workstation's transfer of the record between
// the read and the write. A free record leaves the buffer as it was.
FileStatus RecordOperation::readAndMarkDeleted(std::int32_t recordNumber, unsigned char* record, bool& wasFree) {
  RecordSpan span(recordNumber, slot_);
  if (FileStatus status = span.read(record, true); status != FS_OK) return status;
  wasFree = isFreeRecord(record);
  if (wasFree) return FS_OK;
  std::memcpy(buffer(), record, length());
  return writeMarkedDeleted(span);
}

FileStatus RecordOperation::add(std::int32_t& recordNumber) {
  if (!hasFields()) return fileError(FS_NO_FIELD, slot_);
  if (isFreeRecord(buffer())) return fileError(FS_FILE_ERROR, slot_);  // it would read back as free
  HeaderHold header(slot_);
  RecordLockHold claim;  // goes before record 0 on every way out
  if (FileStatus status = claimRecord(header, claim); status != FS_OK) return status;
  const std::int32_t added = claim.recordNumber();
  if (FileStatus status = writeRecord(buffer(), added, length(), slot_); status != FS_OK) {
    claim.release();
    header.release();
    return fileError(status, slot_);
  }
  if (FileStatus status = insertAllKeys(added, slot_); status != FS_OK) {  // taken back: free the record again
    RecordSpan claimed(added, slot_);  // inside the claim's record lock: no lock of its own
    writeMarkedDeleted(claimed);
    return status;
  }
  FileHeader& counts = header.header;
  if (added > counts.highWater) counts.highWater = added;
  ++counts.activeCount;
  counts.nextFree = added + 1;
  FileStatus status = header.saveAndRelease();
  claim.release();
  recordNumber = added;
  entry().currentRecord = added;
  holdKeySegments(dataRecordSet, slot_);
  return status;
}

FileStatus RecordOperation::remove(std::int32_t recordNumber) {
  if (!hasFields()) return hoverFileRecord(recordNumber, slot_, false) == FS_OK ? FS_OK : fileError(FS_NO_FIELD, slot_);
  HeaderHold hold(slot_);
  if (FileStatus status = hold.acquire(); status != FS_OK) return status;
  FileHeader& header = hold.header;
  auto failed = [&](FileStatus status) {
    hold.release();
    return fileError(status, slot_);
  };
  auto freeAlready = [&] {
    hold.release();
    return FS_OK;
  };
  if (recordNumber > header.capacity) {
    return hoverFileRecord(recordNumber, slot_, false) == FS_OK ? freeAlready() : failed(FS_SHORT_READ);
  }
  // The record is read once, under record 0, beside the record buffer: one free already leaves the buffer as
  // it was and is answered at once.
  WorkMemory<deleteReadInline> memory;
  unsigned char* record = memory.reserve(length());
  if (record == nullptr) return failed(FS_NO_MEMORY);
  bool wasFree = false;
  if (FileStatus status = readAndMarkDeleted(recordNumber, record, wasFree); status != FS_OK) return failed(status);
  if (wasFree) return freeAlready();
  unlockFileRecord(recordNumber, slot_);  // one count of a lock the caller holds on the record, if any
  if (recordNumber == header.highWater) {
    --header.highWater;
    while (header.highWater > 0 && hoverFileRecord(header.highWater, slot_, false) == FS_OK) --header.highWater;
  }
  if (header.nextFree > recordNumber) header.nextFree = recordNumber;
  if (header.activeCount > 0) --header.activeCount;  // 0 with a record in use: an add killed before its header
  entry().currentRecord = -1;
  if (FileStatus saved = hold.saveAndRelease(); saved != FS_OK) return saved;
  FileStatus status = updateKeys(recordNumber, slot_, -1, keyActionDelete);  // from the record as it was
  std::memset(buffer(), deletedByte, freeMarkLength);
  return status;
}

FileStatus RecordOperation::read(std::int32_t recordNumber, bool wait) {
  if (!hasFields()) return fileError(FS_NO_RECORD_SET, slot_);
  FileStatus status = readRecord(buffer(), recordNumber, length(), slot_, wait);
  if (status == FS_LOCKED && !wait) return status;
  if (status != FS_OK) return fileError(status, slot_);
  entry().currentRecord = recordNumber;
  holdKeySegments(recordSet_, slot_);
  return FS_OK;
}

FileStatus RecordOperation::rewrite(std::int32_t recordNumber, bool everyKey) {
  if (!hasFields()) return fileError(FS_NO_RECORD_SET, slot_);
  if (recordSet_ == dataRecordSet) {
    FileHeader header;  // takes no lock: an add or delete elsewhere may hold record 0 meanwhile
    if (FileStatus status = peekFileHeader(header, slot_); status != FS_OK) return fileError(status, slot_);
    if (recordNumber > header.capacity) return fileError(FS_SHORT_READ, slot_);
  }
  if (FileStatus status = writeRecord(buffer(), recordNumber, length(), slot_); status != FS_OK) {
    return fileError(status, slot_);
  }
  FileStatus status = recordSet_ == dataRecordSet ? keysOfRewrite(recordNumber, everyKey) : FS_OK;
  holdKeySegments(recordSet_, slot_);
  return status;
}

// Whether the key file's segments changed since the record was read: a secondary segment flagged 'Y' or a
// primary one whose value differs from its hold copy. A segment the data file lacks answers FS_NO_FIELD.
FileStatus segmentsChanged(std::int16_t dataSlot, std::int16_t keySlot, bool& changed) {
  changed = false;
  for (FieldDescriptor* segment = findField(1, 0, keySlot); segment != nullptr && !segment->isEnd(); ++segment) {
    if (segment->recordSet != 1) continue;
    FieldDescriptor* field = findField(dataRecordSet, segment->fieldNumber, dataSlot);
    if (field == nullptr) return fileError(FS_NO_FIELD, dataSlot);
    bool primaryMoved = field->keyFlag == 'P' && field->hold != nullptr &&
                        std::memcmp(field->data, field->hold, field->length) != 0;
    changed = changed || field->keyFlag == 'Y' || primaryMoved;
  }
  return FS_OK;
}

FileStatus RecordOperation::keysOfRewrite(std::int32_t recordNumber, bool everyKey) {
  FileStatus first = FS_OK;
  const KeyFileRef* keys = entry().keyFiles;
  for (std::int16_t k = 0; k < keyFileCount && namesKeyFile(keys[k]); ++k) {
    std::int16_t keySlot = keySlotOf(slot_, keys[k]);
    if (keySlot < 0) continue;
    bool changed = everyKey;
    if (!everyKey) {
      if (FileStatus status = segmentsChanged(slot_, keySlot, changed); status != FS_OK) return status;
    }
    if (!changed) continue;
    FileStatus removed = everyKey ? FS_OK : updateKey(recordNumber, slot_, keySlot, keyActionDeleteAsRead);
    FileStatus inserted = updateKey(recordNumber, slot_, keySlot, keyActionInsert);
    if (first == FS_OK) first = removed != FS_OK ? removed : inserted;
  }
  return first;
}

}  // namespace

FileStatus recordOp(std::int16_t recordSet, std::int32_t& recordNumber, std::int16_t slot, char operation) {
  if (std::strchr("ADGgPp", operation) == nullptr || operation == '\0') return FS_OK;
  if (!isValidSlot(slot) || fileTable[slot].recordBuffer() == nullptr) return FS_FILE_ERROR;
  if (operation == 'A' || operation == 'D') recordSet = dataRecordSet;
  if (operation != 'A' && outsideRecordSet(recordSet, recordNumber)) return fileError(FS_SHORT_READ, slot);
  RecordOperation op(recordSet, slot);
  switch (operation) {
    case 'A': return op.add(recordNumber);
    case 'D': return op.remove(recordNumber);
    case 'G': return op.read(recordNumber, true);
    case 'g': return op.read(recordNumber, false);
    case 'P': return op.rewrite(recordNumber, false);
    case 'p': return op.rewrite(recordNumber, true);
    default: return FS_OK;
  }
}

std::int32_t findFreeRecord(const FileHeader& header, std::int16_t slot) {
  const std::int32_t found = seekFreeRecord(header, slot);
  if (found == -FS_FILE_FULL) showFileError(FS_FILE_FULL, slot);
  return found;
}

FileStatus updateKeys(std::int32_t recordNumber, std::int16_t dataSlot, std::int16_t keyIndex, std::int16_t action) {
  if (!isValidSlot(dataSlot)) return FS_FILE_ERROR;
  const KeyFileRef* keys = fileTable[dataSlot].keyFiles;
  const std::int16_t first = keyIndex < 0 ? 0 : keyIndex;
  const std::int16_t last = keyIndex < 0 ? keyFileCount - 1 : keyIndex;
  FileStatus answer = FS_OK;
  for (std::int16_t k = first; k <= last && k < keyFileCount && namesKeyFile(keys[k]); ++k) {
    if (keyIndex < 0 && !isIndexKind(keys[k])) continue;
    std::int16_t keySlot = keySlotOf(dataSlot, keys[k]);
    if (keySlot < 0) return fileError(FS_INDEX_NOT_OPEN, dataSlot);
    FileStatus status = updateKey(recordNumber, dataSlot, keySlot, action);
    if (status == FS_OK) continue;
    if (action == keyActionInsert) return status;
    if (answer == FS_OK) answer = status;  // a delete goes on with the other key files
  }
  return answer;
}

std::int16_t showFileError(FileStatus status, std::int16_t slot) {
  return showError(routineRecordOp, status, getFileName(slot).GetString(), 0, 0);
}
