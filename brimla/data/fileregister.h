// The file register and file sets.
//
// Each module keeps, per company, a register "<AUSER><prefix><company>FR.DAT" (148-byte records, record 0 its
// header with the validity mark "!" at offset 111, records 1 and 2 the company, then from record 3 on the file
// and field definitions sorted by their first two bytes). A dialog opens the files it needs as a file set: it
// hands openFileSet a request list ending with file number 0; each file is opened into the open-file table with
// its field table and record block, key files are checked for damage, and the slots are written into the
// caller's variables. Files already open for the same module and company are shared (their use count rises);
// closeFileList releases a set again, endfio closes every file at the end of the session. A definition of a
// kind other than 'M' or 'K', or a data file whose key-file list names a file the register does not define
// as kind 'K', fails the set with FS_FILE_ERROR (definition stage: the register's name).
//
// Threads: runs on the calling thread; the open-file table is not guarded (filetable.h).
#pragma once

#include <cstdint>

#include "brimla/data/filestatus.h"
#include "brimla/data/jexexcept.h"
#include "platform/core/wintypes.h"

inline constexpr int registerRecordLength = 148;
inline constexpr int registerFirstDefinition = 3;
// Offsets inside a file definition record (second byte 0); integers big-endian.
namespace definitionOffset {
inline constexpr int recordSet = 1;  // 0 on a file definition
inline constexpr int recordLength = 2;
inline constexpr int requestedCapacity = 4;
inline constexpr int growthDone = 8;  // 1 after a completed growth
inline constexpr int growthOpen = 12;  // 0 after a completed growth
inline constexpr int grownCapacity = 16;
inline constexpr int fieldCount = 20;
inline constexpr int holdLength = 24;
inline constexpr int pathNumber = 28;
inline constexpr int kind = 31;
inline constexpr int keyFiles = 34;  // seven pairs of key-file number and kind
}  // namespace definitionOffset

// The most different files that one request list may open.
inline constexpr int fileSetLimit = 25;

struct FileRequest {
  std::int16_t fileNumber;  // 0 ends the list
  std::int16_t openMode;    // 0 to 3 (filetable.h)
  std::int16_t* slot;       // set to the file's slot by openFileSet, to -1 by closeFileList
};

// Thrown by a failing openFileSet (unless it was asked not to throw), after every open file of the process has
// been closed (endfio). status() is the negated status.
class filopnExcept : public JEXexcept {
 public:
  filopnExcept(std::int32_t status, const FileRequest* requests) : JEXexcept(status), requests_(requests) {}
  const FileRequest* requests() const { return requests_; }

 private:
  const FileRequest* requests_;
};

// Opens the request list's files of the module and company. Answers 0; a failure shows its message (routine
// 102, the register's or data file's name; with noThrow only when report is set too), closes what this call
// opened and answers the negated status with noThrow, else throws filopnExcept. skipIndexCheck opens damaged
// key files too; allowTemplate admits the template company "00" (whose files are reserved entries with field
// tables and record blocks but no file) and skips the register's validity mark.
std::int16_t openFileSet(const char* modulePrefix, const char* company, FileRequest* requests, BYTE noThrow,
                         BYTE report, BYTE skipIndexCheck, BYTE allowTemplate);

// Releases the set: a slot's last use gives back its record locks and closes it. Every slot variable becomes -1.
std::int16_t closeFileList(FileRequest* requests);

// Clears fileIoReady and closes every entry of the open-file table, whatever its use count.
void endfio();
