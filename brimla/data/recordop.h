// Record operations: the one entry through which programs add, delete, read and rewrite the records of a data
// file opened through the file register, named by an operation letter.
//
//   A  add the record buffer (record set 2) as a new record; its number is answered in recordNumber
//   D  delete the record (one free already answers FS_OK and leaves the record buffer as it was)
//   G  read the record, waiting while another process holds it
//   g  read without waiting: a locked record answers FS_LOCKED silently
//   P  rewrite the record and update the key files whose secondary segments changed (a changed primary segment
//      re-indexes that key file too)
//   p  rewrite the record and insert its keys into every key file
//   other letters do nothing and answer FS_OK
//
// Record 0 of the data file is its update lock: adds and deletes of all workstations pass it one at a time, and
// the file header (next-free hint, active count, high-water mark) is kept right under it; a header whose
// capacity is negative, or whose active count or high-water mark lies outside 0 to the capacity, is file error
// 11 and nothing is computed with it. Reads and rewrites take no lock of their own: a rewrite reads the
// capacity while another workstation may hold record 0. Key files are kept in
// step through updateKeys. A delete holds its record against other workstations' transfers from its read (which
// supplies the keys it removes) to its delete mark (RecordSpan, recordio.h), so a rewrite from elsewhere lands
// before or after it, never between. An add whose keys cannot all be inserted takes back the keys it inserted
// and frees the record again, leaving header, data and keys as they were. A full file (capacity 0 too) shows
// file error 31, through which the user may enlarge the file (errorhooks.h), and tries once more; then message
// 660 and FS_FILE_FULL. Every message of an add or delete about its header or a full file is shown once record
// 0 is free again. A delete never lowers the active count below 0 (a record in use that the count lacks is
// what an add killed before its header write leaves).
// Failures are shown through showFileError (routine 58, the file's name) and answered. A record number below 1
// (record set 2) or other than 0 (record set 1), or above the capacity for D, P and p, is file error 5. An add
// whose first six bytes would read as free is refused with file error 11.
//
// Threads: one thread at a time per data file (its record buffer); different workstations and processes are
// kept apart by the record locks.
#pragma once

#include <cstdint>

#include "brimla/data/filestatus.h"
#include "brimla/data/filetable.h"

FileStatus recordOp(std::int16_t recordSet, std::int32_t& recordNumber, std::int16_t slot, char operation);

// A free record at or after the header's next-free hint (one outside 1 to the capacity starts at 1, and the
// walk wraps to 1 once), locked for this process; its number, or a negated status (-31 after showing file
// error 31 when a whole pass met no usable free record). A record that reads short (the file ends before it)
// is not free, nor is any after it up to the capacity; one held by another workstation is passed over.
std::int32_t findFreeRecord(const FileHeader& header, std::int16_t slot);

// Inserts (action 1) or deletes (0: the current key; -1: the key as the record was read) the record's key in the
// data file's key file keyIndex (0-6), or in every 'P' and 'S' key file (-1). A key file that is not open shows
// file error 12. Answers the first failure.
inline constexpr std::int16_t keyActionInsert = 1;
inline constexpr std::int16_t keyActionDelete = 0;
inline constexpr std::int16_t keyActionDeleteAsRead = -1;
FileStatus updateKeys(std::int32_t recordNumber, std::int16_t dataSlot, std::int16_t keyIndex, std::int16_t action);

// showError with routine 58, the status as message number and the slot's file name; answers showError's answer.
std::int16_t showFileError(FileStatus status, std::int16_t slot);
