// Record files and the process-wide open-file table.
//
// A record file is a flat file of fixed-length records numbered from 0; record n starts at byte
// n x record length (a 64-bit offset). Record 0 begins with the 16-byte FileHeader; data records are 1 to
// the capacity. A record is free when its first six bytes are all 0xFF (deleted) or all 0x1A (never used).
// Every 16- and 32-bit integer inside a record file is big-endian; the helpers below convert.
//
// Every open file is known by its slot, its index 0 to 199 in fileTable. openFile fills only the file of
// an entry; the file register (fileregister.h) also fills its identity, field table and record block.
// Every operation that takes a slot answers FS_FILE_ERROR for a slot outside 0 to 199; nothing here shows
// a message, failures are answered as statuses.
//
// Threads: the table is process-wide and unguarded. The user-interface thread and a report's worker use it,
// but never at the same time for the same operation (the worker runs while the dialog is disabled).
#pragma once

#include <cstdint>
#include <memory>

#include "brimla/data/filestatus.h"
#include "platform/core/cfile.h"
#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

// Big-endian integers inside record files.
inline std::uint16_t loadBig16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}
inline std::uint32_t loadBig32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}
inline void storeBig16(unsigned char* bytes, std::uint16_t value) {
  bytes[0] = static_cast<unsigned char>(value >> 8);
  bytes[1] = static_cast<unsigned char>(value);
}
inline void storeBig32(unsigned char* bytes, std::uint32_t value) {
  bytes[0] = static_cast<unsigned char>(value >> 24);
  bytes[1] = static_cast<unsigned char>(value >> 16);
  bytes[2] = static_cast<unsigned char>(value >> 8);
  bytes[3] = static_cast<unsigned char>(value);
}

// The header at the start of record 0, in native order once read.
inline constexpr int fileHeaderSize = 16;
struct FileHeader {
  std::int32_t nextFree = 0;     // where the search for a free record starts
  std::int32_t activeCount = 0;  // records in use
  std::int32_t capacity = 0;     // the highest record number that may hold data
  std::int32_t highWater = 0;    // the highest record number in use

  // From and to the 16 stored bytes (big-endian).
  static FileHeader fromBytes(const unsigned char* bytes);
  void toBytes(unsigned char* bytes) const;
};

// Free records.
inline constexpr int freeMarkLength = 6;
inline constexpr unsigned char deletedByte = 0xFF;
inline constexpr unsigned char neverUsedByte = 0x1A;
// True when the first six bytes are all 0xFF or all 0x1A.
bool isFreeRecord(const unsigned char* record);

// One entry of an open file's field table (built by the file register). The table ends with the entry of
// field -1, record set 255, type 255 and length 255.
struct FieldDescriptor {
  std::int16_t fieldNumber = -1;
  unsigned char recordSet = 255;  // 1: the layout of record 0; 2: the data records; 255: end of the table
  char type = static_cast<char>(255);  // the type letter (fields.h)
  unsigned char* data = nullptr;  // the field inside the record buffer
  unsigned char* hold = nullptr;  // the field's saved copy inside the hold area, or none
  unsigned char length = 255;
  char keyFlag = 'X';  // 'X' no key segment, 'P' primary, 'N' secondary unchanged, 'Y' secondary changed

  bool isEnd() const { return recordSet == 255; }
};
inline constexpr unsigned char endOfFieldTable = 255;

// A data file's key file: its file number in the register (0 or 255 ends the list) and 'P' or 'S'.
struct KeyFileRef {
  unsigned char fileNumber = 255;
  char kind = static_cast<char>(255);
};
inline constexpr int keyFileCount = 7;

// What an entry holds in place of a file: nothing (free) or a reservation for a template file set that has
// a field table and record block but no file.
inline constexpr int fileFreeMark = -1;
inline constexpr int fileReservedMark = -3;

struct FileTableEntry {
  std::unique_ptr<FieldDescriptor[]> fieldTable;  // the file's fields, or none
  std::unique_ptr<unsigned char[]> recordBlock;   // kind 'M': the record buffer, then the hold area
  std::unique_ptr<CFile> file;                    // the open file, or none
  int fileMark = fileFreeMark;                    // 0 while open, else fileFreeMark or fileReservedMark
  std::uint16_t recordLength = 0;
  unsigned char fileNumber = 255;  // the file's number in its module's register; 255 none
  char modulePrefix[5] = {};       // e.g. "JXPR"
  char company[3] = {};            // "00" for the suite-wide template files
  char kind = 0;                   // 'M' data file, 'K' key file, 0 plain file
  std::uint16_t openMode = 0;      // 0 to 3
  KeyFileRef keyFiles[keyFileCount];
  std::int32_t currentRecord = -1;  // the record last read or added, -1 none
  std::uint16_t useCount = 0;       // the file sets that share this entry

  bool isFree() const { return fileMark == fileFreeMark; }
  bool isReserved() const { return fileMark == fileReservedMark; }
  // The record buffer: the data address of the first field, or none.
  unsigned char* recordBuffer() const;
};

inline constexpr std::int16_t fileTableSize = 200;
extern FileTableEntry fileTable[fileTableSize];

// 1 while the session's file layer is usable: set by the session start, cleared by endfio.
extern BYTE fileIoReady;

inline bool isValidSlot(std::int16_t slot) { return slot >= 0 && slot < fileTableSize; }

// Open modes: 0 read, others may read and write; 1 read and write, others may read and write;
// 2 read and write, others may only read; 3 read and write, exclusive.
inline constexpr std::int16_t openModeCount = 4;

// Opens a file into the first free entry. slot is -1 unless 0 is answered. A blank path answers 1; no
// free entry answers 13 (the file is not kept open); a failed open answers its mapped cause.
FileStatus openFile(const char* path, std::int16_t openMode, std::int16_t& slot);

// Creates (or, with overwrite, empties) a file and opens it with openMode. Without overwrite an existing
// file answers 2 and is left alone; a file held by another process answers 7.
FileStatus createFile(const char* path, bool overwrite, std::int16_t openMode, std::int16_t& slot);

// The status of a failed creation: the mapped cause, with FS_LOCKED (held by another process, or access
// denied) answered as FS_CREATE_LOCKED.
FileStatus creationFailure(FileStatus cause);

// Closes an entry. A register entry (kind 'K' or 'M') shared by several file sets only loses one use while
// others remain; the last close gives back the slot's record locks (lockTable) and frees its field table,
// record block and the entry. A reserved entry is
// freed without closing anything; a free entry answers FS_OK. A failed close answers its cause; the entry is
// freed all the same, since the platform closes the file either way.
FileStatus closeFile(std::int16_t slot);

// Positions the file at a byte offset from its start.
FileStatus seekFile(std::int16_t slot, std::int64_t offset);

// Deletes a file; a failure answers its mapped cause.
FileStatus removeFile(const char* path);

// The first entry from slot 0 with the module prefix, company and file number; company "00" matches any
// company. -1 when none.
std::int16_t findOpenFile(const char* modulePrefix, const char* company, std::int16_t fileNumber);

// The entry's display name for file messages, "<prefix><company><nn>.DAT", or "Unknown File" when the entry
// has no module prefix (or the slot is outside the table). A new text each call.
CString getFileName(std::int16_t slot);

// The status of a CFileException cause: file not found 1, bad path 40, too many open files 13, access
// denied, sharing and lock violation 6, disk full 4, end of file 5, anything else 11.
FileStatus mapFileExceptionCause(int cause);
// The status of a Windows error code, through its file-exception cause.
FileStatus mapWindowsError(DWORD error);

// The session start's reset: every entry free and empty (a file still open from an earlier session is closed
// without further ado, its field table and record block freed).
void resetFileTable();
