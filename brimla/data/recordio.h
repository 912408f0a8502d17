// Record I/O: whole records read and written by number, record locks counted per process, waits for a
// record that another workstation holds, the file header, the free-record test and the binary search of
// files kept sorted by a key.
//
// Locks are exclusive byte-range locks of the open file (record number x record length, record length
// bytes), so two processes, and two open files of one process, exclude each other; a range held elsewhere
// answers FS_LOCKED. Reads and writes are guarded the same way, as Windows' mandatory locks guard them: for
// the length of the transfer a read takes a short shared lock on its range and a write a short exclusive
// one, except where this open file already holds a record lock over the range; so a read never sees a
// half-written record, a write never lands in a record held elsewhere, and readers never refuse each other.
// A RecordSpan keeps one exclusive short lock over a record for a read and the write that follows it.
// The nodes of a key file (kind 'K') while this open file holds its record 0 are the exception: record 0 is
// the key file's update lock (keyfile.h), so no other workstation writes a node meanwhile and none locks
// one; those transfers take no short lock and go without the file layer's lock check.
// Reads copy their bytes from the file layer's mapping of the file where the file lies on a local file system
// (platform::ReadFrom::mapping), under the same locks; elsewhere they are system calls.
// A refusal is a record lock held elsewhere, or another workstation's transfer meeting this one (a read
// meeting a write, a write meeting a read or write), which lasts only as long as that transfer: the refused
// transfer is repeated at once (readRetries times, writes as reads) and then, yielding, for a few
// milliseconds more before FS_LOCKED is answered.
//
// This process's own locks are counted in lockTable: a record locked twice by one slot is released by the
// second unlock. Entries match on (slot, record number).
//
// Waits: with the wait flag, a read, lock or free-record test that another process refuses is handed to the
// lock-wait hook (lockwait.h), which repeats it every 200 ms until it is no longer refused; the request
// travels with the wait. Without the flag the refusal answers FS_LOCKED at once.
//
// Every operation with a slot answers FS_FILE_ERROR for a slot outside 0 to 199. Statuses are answered, not
// shown, except by writeFileHeader and the two searches, as said below.
//
// Threads: any thread may call these; the lock table is guarded. Callers serialise their own use of one
// slot's position and record buffer (one thread at a time per slot).
#pragma once

#include <cstdint>

#include "brimla/data/filestatus.h"
#include "brimla/data/filetable.h"

// One lock this process holds.
struct LockTableEntry {
  std::int16_t slot = -1;  // -1: a free entry
  std::int32_t recordNumber = 0;
  std::uint16_t recordLength = 0;
  std::uint8_t count = 0;  // how often this process holds the lock
};
inline constexpr int lockTableSize = 100;
// Changed only by the functions below under their own guard; read it directly only while no other thread
// locks or unlocks (diagnostics, tests).
extern LockTableEntry lockTable[lockTableSize];

// Repeated attempts of a refused read before FS_LOCKED is answered; the session start sets it from
// ARETRIES (1 to 200, otherwise 20).
extern std::int16_t readRetries;

// Reads recordLength bytes of a record (record number -1: at the file's current position). A refused read is
// repeated at once readRetries times; still refused, FS_LOCKED, and with the wait flag the lock wait
// ("Locked File, Read is Queued") until the read is no longer refused. Fewer bytes than the record length
// answer FS_SHORT_READ.
FileStatus readRecord(void* buffer, std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot,
                      bool wait);

// Reads the count records named by recordNumbers (each 1 or above) into records, one record length after another in
// the order given, each as readRecord reads it (its short lock, its answers and its wait). Numbers that follow one
// another by one up or by one down (a multi-key fetch over a file kept in key order) are read as one run: one short
// lock and one read for the run, up to 65535 bytes, so that no record of it is read torn; a run that a record lock of
// this slot overlaps is read record by record. A number below 1 answers FS_FILE_ERROR and reads nothing; otherwise
// FS_OK, or the first failure, with the runs before the failing one read.
FileStatus readRecords(const std::int32_t* recordNumbers, int count, unsigned char* records,
                       std::uint16_t recordLength, std::int16_t slot, bool wait);

// Reads recordLength bytes of a record (1 or above) as peekFileHeader reads the header: no short lock, no lock
// check, so that it answers while another workstation holds the record (the bytes may be those of a write
// under way). For fields that only link records, never for what a program shows or changes.
FileStatus peekRecord(void* buffer, std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot);

// Writes recordLength bytes at the record (a negative number: at the current position). A file whose
// read-only attribute is set answers FS_READ_ONLY.
FileStatus writeRecord(const void* buffer, std::int32_t recordNumber, std::uint16_t recordLength,
                       std::int16_t slot);

// One data record of the slot kept from other workstations' transfers from its first transfer here to the end
// of the span, so that a read and the write that follows it (a delete reads the record whose keys it removes,
// then marks it free) have no other workstation's transfer of the record between them. Unless this open file
// holds a record lock over the record, which guards it as it is, the first transfer takes one exclusive short
// lock over the record's bytes (record number x the slot's record length), and the span's end releases it;
// other workstations' transfers and locks of the record meet it as they meet any transfer (refused, repeated,
// then FS_LOCKED). The lock is never kept across a refusal: a refused read waits without it and takes it with
// the read that ends the wait. Take it in the engine's lock order (record 0 of the data file first) and wait
// for nothing else while it lasts. It is no lock-table entry: lockRecord and heldLockCount do not see it.
// Threads: the thread that made it, one span per record at a time.
class RecordSpan {
 public:
  RecordSpan(std::int32_t recordNumber, std::int16_t slot);
  ~RecordSpan();
  RecordSpan(const RecordSpan&) = delete;
  RecordSpan& operator=(const RecordSpan&) = delete;

  // Reads the record as readRecord does, with its answers and its wait.
  FileStatus read(void* buffer, bool wait);
  // Writes the record as writeRecord does, with its answers.
  FileStatus write(const void* buffer);

 private:
  // One read (into read) or write (of written) at the record, taking the span's lock when it needs one.
  FileStatus transfer(const void* written, void* read);
  static FileStatus repeatRead(void* span);

  std::int32_t recordNumber_;
  std::int16_t slot_;
  bool held_ = false;
  void* readBuffer_ = nullptr;
};

// Locks a record for this process. A record this slot holds already only gains a count (at most 255; beyond,
// FS_LOCK_TABLE_FULL). Refused by another open file: FS_LOCKED; no free lock-table entry: FS_LOCK_TABLE_FULL,
// with nothing locked.
FileStatus lockRecord(std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot);

// Gives back one count of a record lock of this slot; the last count releases the byte range. A record this
// slot does not hold answers FS_OK.
FileStatus unlockRecord(std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot);

// lockRecord; with the wait flag a refusal starts the lock wait ("Attempting To Lock File") until the lock is
// granted or fails otherwise.
FileStatus lockRecordWait(std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot, bool wait);

// The same with the slot's record length.
FileStatus lockFileRecord(std::int32_t recordNumber, std::int16_t slot, bool wait);
FileStatus unlockFileRecord(std::int32_t recordNumber, std::int16_t slot);

// Whether a record is free: FS_OK free, FS_RECORD_USED in use, or a read failure. A refused read answers
// FS_LOCKED without the wait flag; with it the lock wait ("Locked File, Hovering") reads again until the
// read is no longer refused.
FileStatus hoverRecord(std::int32_t recordNumber, std::uint16_t recordLength, std::int16_t slot, bool wait);
// The same with the slot's record length; the record number's sign is ignored.
FileStatus hoverFileRecord(std::int32_t recordNumber, std::int16_t slot, bool wait);

// Reads the 16-byte header of record 0 without waiting.
FileStatus readFileHeader(FileHeader& header, std::int16_t slot);
// Reads it with no short lock and without the lock check, so that it answers while another workstation holds
// record 0 for an add or delete: for the capacity, which only a file's growth changes; the counts may be
// those of an add or delete under way.
FileStatus peekFileHeader(FileHeader& header, std::int16_t slot);
// Writes the header and then gives back one count of this process's lock on record 0, also after a failed
// write; a failed write is shown as a file error of the slot (showFileError) and its answer is answered.
FileStatus writeFileHeader(const FileHeader& header, std::int16_t slot);
// Writes the header without touching the lock and without a message.
FileStatus saveFileHeader(const FileHeader& header, std::int16_t slot);

// The number of the file's last whole record of the slot's record length (-1 when the file is shorter than
// one record), or the failure of asking the file's length.
FileStatus lastWholeRecord(std::int16_t slot, std::int64_t& recordNumber);

// Fills the slot's record buffer with 0xFF, the deleted-record pattern.
void fillRecordBuffer(std::int16_t slot);

// Binary search of records low to high, kept in ascending order of the bytes at keyOffset over |keyLength|
// (compared unsigned). Free records are stepped over; when the step from a free middle passes high the search
// goes on below the middle. Answers the record number with the record in buffer; 0 when not found, after
// showing notFoundMessage (routine, empty text; a message below 1 shows nothing); a read failure is shown
// with the routine and answered negated.
std::int32_t searchSortedFile(std::int32_t low, std::int32_t high, const void* key, std::int16_t keyLength,
                              void* buffer, std::uint16_t recordLength, std::int16_t keyOffset, std::int16_t slot,
                              std::int16_t routine, std::int16_t notFoundMessage);

// searchSortedFile, then the lowest record (not below low, nor below 1) of the run of equal keys that holds
// the one found, with that record in buffer. Answers as searchSortedFile.
std::int32_t findFirstByKey(std::int32_t low, std::int32_t high, const void* key, std::int16_t keyLength,
                            void* buffer, std::uint16_t recordLength, std::int16_t keyOffset, std::int16_t slot,
                            std::int16_t routine, std::int16_t notFoundMessage);

// The count with which this process holds a record of the slot, 0 when it does not.
std::uint8_t heldLockCount(std::int16_t slot, std::int32_t recordNumber);

// Gives back every lock of the slot whatever its count (a file set's last close).
void releaseSlotLocks(std::int16_t slot);

// The session start's reset: every lock-table entry free (slot -1, record 0, length 0, count 0); the byte
// ranges are not touched (they go with their files).
void resetLockTable();
