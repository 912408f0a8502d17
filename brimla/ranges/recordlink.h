// Doubly linked chains of records in one data file, such as the record chain of a note: every record of a
// chain names the next and the previous record in two link fields of its own (0 at either end), and the
// chain's owner keeps the first and the last record number.
//
// linkRecord links one record into such a chain, after the neighbour given (0: at the front). With add, the
// slot's record buffer is first added as a new record (recordOp 'A'), whose number goes into `record`;
// without it `record` names a record already in the file. The record's own links are written first, then
// each neighbour in turn: locked (a neighbour that another workstation holds is waited for through the
// normal lock wait, lockwait.h, with its wait dialog), read with the lock wait ('G'), its link changed,
// rewritten ('P') and unlocked. `first` and `last` follow. At the end the record is read again, so that it
// is the file's current record and in the record buffer.
//
// Ends of which only one is 0 name no chain: -1 at once, nothing added or touched.
//
// Answers 0, or -1 when the record could not be added or linked (the record layer has shown why). After a
// failure `record` still names the record once it was added, so that the caller can take it out again; the
// links already written stay as they are.
//
// Threads: the thread that uses the slot's record buffer (one at a time per data file).
#pragma once

#include <cstdint>

struct RecordLink {
  std::int32_t neighbour = 0;  // the record after which the record is linked; 0 links it at the front
  std::int32_t first = 0;      // the chain's first record, 0 for an empty chain; updated
  std::int32_t last = 0;       // its last record; updated
  std::int32_t record = 0;     // the record being linked; set by the add
  std::int16_t slot = -1;      // the chain's data file
  std::int16_t nextField = 0;      // the link field naming the next record
  std::int16_t previousField = 0;  // the link field naming the previous record
};

std::int16_t linkRecord(RecordLink* link, std::int16_t add);
