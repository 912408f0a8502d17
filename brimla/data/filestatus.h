// Status numbers of the record-file layer.
//
// Every record-file operation answers a FileStatus: 0 is success, any other value is also the number of
// the error display's message for that failure, so a caller passes a failed status to showError unchanged.
// An operation that answers a record number answers a failure as the negative of its status (-31 for a
// full file, -33 for a key not found).
#pragma once

#include <cstdint>

using FileStatus = std::int16_t;

inline constexpr FileStatus FS_OK = 0;                // success (hoverRecord: the record is free)
inline constexpr FileStatus FS_NOT_FOUND = 1;         // file not found; also a blank path
inline constexpr FileStatus FS_EXISTS = 2;            // createFile without overwrite found the file there
inline constexpr FileStatus FS_DISK_FULL = 4;         // disk full
inline constexpr FileStatus FS_SHORT_READ = 5;        // fewer bytes than a record; a record outside the set
inline constexpr FileStatus FS_LOCKED = 6;            // another open file holds the file, range or record
inline constexpr FileStatus FS_CREATE_LOCKED = 7;     // createFile met a file held by another process
inline constexpr FileStatus FS_FILE_ERROR = 11;       // a slot outside the open-file table, any other error
inline constexpr FileStatus FS_INDEX_NOT_OPEN = 12;   // a key file of a data file is not open
inline constexpr FileStatus FS_TOO_MANY_FILES = 13;   // no free open-file entry, or too many open files
inline constexpr FileStatus FS_RECORD_USED = 14;      // hoverRecord found the record in use
inline constexpr FileStatus FS_LOCK_TABLE_FULL = 15;  // all lock-table entries are in use
inline constexpr FileStatus FS_READ_ONLY = 17;        // writeRecord on a file whose read-only attribute is set
inline constexpr FileStatus FS_BAD_NUMBER = 21;       // a text or value is not a number of the field's kind
inline constexpr FileStatus FS_NO_MEMORY = 26;        // out of memory
inline constexpr FileStatus FS_FILE_FULL = 31;        // no free record below the file's capacity
inline constexpr FileStatus FS_INDEX_DAMAGED = 32;    // a key file is marked damaged or has no root
inline constexpr FileStatus FS_KEY_NOT_FOUND = 33;    // a key search or deletion found no matching key
inline constexpr FileStatus FS_NO_FIELD = 35;         // a field number is not in the file's field table
inline constexpr FileStatus FS_NO_RECORD_SET = 36;    // no field of the requested record set
inline constexpr FileStatus FS_NOT_REGISTERED = 37;   // the file register has no definition for the file
inline constexpr FileStatus FS_BAD_PATH = 40;         // bad path

// Further message numbers that the record layer shows (they are not answered as statuses).
inline constexpr std::int16_t MSG_UNKNOWN_STATUS = 39;     // a file set failed with an unknown status (-1)
inline constexpr std::int16_t MSG_BEEP = 62;               // no text: the exclamation beep only
inline constexpr std::int16_t MSG_NO_RECORD_BLOCK = 102;   // no memory for a file's record block
inline constexpr std::int16_t MSG_ADD_FAILED = 660;        // an add failed after the file-full message
inline constexpr std::int16_t MSG_REGISTER_UNMARKED = 708; // a file register without its validity mark
