/*
 * Keeps the table of open files, addressed by slot number, and turns file errors into FileStatus
 * values. openFile puts a file into a free entry and closeFile empties the entry again; fileMark
 * tells whether an entry is free. Entries of kind 'K' or 'M' are shared and close with their last
 * use, others at the first closeFile. File exceptions raised by closing, seeking and removing are
 * caught here and answered as statuses.
 */
#include "brimla/data/filetable.h"

#include <algorithm>
#include <cstring>

#include "brimla/data/recordio.h"
#include "brimla/data/texthelpers.h"
#include "platform/core/fileapi.h"

FileTableEntry fileTable[fileTableSize];
BYTE fileIoReady = 0;

// Reads four big-endian 32-bit numbers from the first 16 bytes; 00 00 01 2C, for example, is 300.
// toBytes must keep the same order.
FileHeader FileHeader::fromBytes(const unsigned char* bytes) {
  FileHeader header;
  header.nextFree = static_cast<std::int32_t>(loadBig32(bytes));
  header.activeCount = static_cast<std::int32_t>(loadBig32(bytes + 4));
  header.capacity = static_cast<std::int32_t>(loadBig32(bytes + 8));
  header.highWater = static_cast<std::int32_t>(loadBig32(bytes + 12));
  return header;
}

void FileHeader::toBytes(unsigned char* bytes) const {
  storeBig32(bytes, static_cast<std::uint32_t>(nextFree));
  storeBig32(bytes + 4, static_cast<std::uint32_t>(activeCount));
  storeBig32(bytes + 8, static_cast<std::uint32_t>(capacity));
  storeBig32(bytes + 12, static_cast<std::uint32_t>(highWater));
}

// Free means that the first freeMarkLength bytes all carry the same one of the two marks; a
// mixture of both counts as a used record.
bool isFreeRecord(const unsigned char* record) {
  auto allAre = [record](unsigned char mark) {
    return std::all_of(record, record + freeMarkLength, [mark](unsigned char byte) { return byte == mark; });
  };
  return allAre(deletedByte) || allAre(neverUsedByte);
}

// The first field starts at offset 0 of the record block, so its data address is also the start of
// the whole record.
unsigned char* FileTableEntry::recordBuffer() const {
  if (fieldTable == nullptr || fieldTable[0].isEnd()) return nullptr;
  return fieldTable[0].data;
}

namespace {

// Modes 0 and 1 let other openers read and write, 2 keeps them from writing, and the default, mode
// 3, shuts them out. openFile has already refused numbers outside the range.
UINT openFlagsOf(std::int16_t openMode) {
  switch (openMode) {
    case 0: return CFile::modeRead | CFile::shareDenyNone;
    case 1: return CFile::modeReadWrite | CFile::shareDenyNone;
    case 2: return CFile::modeReadWrite | CFile::shareDenyWrite;
    default: return CFile::modeReadWrite | CFile::shareExclusive;
  }
}

bool isBlankPath(const char* path) {
  if (path == nullptr) return true;
  for (; *path != '\0'; ++path) {
    if (!isBlankChar(*path)) return false;
  }
  return true;
}

// The exception's status; the exception is freed.
FileStatus statusOf(CFileException* failure) {
  // The cause must be read before Delete, which frees the exception.
  FileStatus status = mapFileExceptionCause(failure->m_cause);
  failure->Delete();
  return status;
}

std::int16_t firstFreeSlot() {
  for (std::int16_t slot = 0; slot < fileTableSize; ++slot) {
    if (fileTable[slot].isFree()) return slot;
  }
  return -1;
}

// Forgets the register's part of an entry: field table, record block and identity.
void clearIdentity(FileTableEntry& entry) {
  entry.recordBlock.reset();
  entry.fieldTable.reset();
  std::memset(entry.modulePrefix, 0, sizeof entry.modulePrefix);
  std::memset(entry.company, 0, sizeof entry.company);
  // With number 255 and an empty prefix the entry no longer matches the searches for a file of a
  // set.
  entry.recordLength = 255;
  entry.fileNumber = 255;
  entry.kind = 0;
  std::fill(std::begin(entry.keyFiles), std::end(entry.keyFiles), KeyFileRef{});
}

// kind is set when a file set is published; a file opened by openFile alone has none and is not
// counted.
bool isRegisterEntry(const FileTableEntry& entry) { return entry.kind == 'K' || entry.kind == 'M'; }

}  // namespace

FileStatus mapFileExceptionCause(int cause) {
  switch (cause) {
    case CFileException::fileNotFound: return FS_NOT_FOUND;
    case CFileException::badPath: return FS_BAD_PATH;
    case CFileException::tooManyOpenFiles: return FS_TOO_MANY_FILES;
    // Refused access and both kinds of conflict share one status, so FS_LOCKED alone does not tell
    // which of them occurred.
    case CFileException::accessDenied:
    case CFileException::sharingViolation:
    case CFileException::lockViolation: return FS_LOCKED;
    case CFileException::diskFull: return FS_DISK_FULL;
    case CFileException::endOfFile: return FS_SHORT_READ;
    default: return FS_FILE_ERROR;
  }
}

// A Windows sharing violation (32), for example, becomes sharingViolation and then FS_LOCKED.
FileStatus mapWindowsError(DWORD error) {
  return mapFileExceptionCause(CFileException::OsErrorToException(static_cast<LONG>(error)));
}

FileStatus openFile(const char* path, std::int16_t openMode, std::int16_t& slot) {
  slot = -1;
  if (isBlankPath(path)) return FS_NOT_FOUND;
  if (openMode < 0 || openMode >= openModeCount) return FS_FILE_ERROR;
  auto file = std::make_unique<CFile>();
  CFileException failure;
  if (!file->Open(path, openFlagsOf(openMode), &failure)) return mapFileExceptionCause(failure.m_cause);
  // The slot is looked for after the open, so a missing file is answered as FS_NOT_FOUND even when
  // the table is full.
  std::int16_t free = firstFreeSlot();
  if (free < 0) return FS_TOO_MANY_FILES;  // the file closes with its object
  FileTableEntry& entry = fileTable[free];
  entry.file = std::move(file);
  entry.fileMark = 0;
  entry.openMode = static_cast<std::uint16_t>(openMode);
  slot = free;
  return FS_OK;
}

// Creates the file, closes it and opens it again through openFile, so that the requested mode and
// sharing apply. With overwrite set, an existing file loses its contents.
FileStatus createFile(const char* path, bool overwrite, std::int16_t openMode, std::int16_t& slot) {
  slot = -1;
  if (isBlankPath(path)) return FS_NOT_FOUND;
  if (!overwrite && GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) return FS_EXISTS;
  CFile created;
  CFileException failure;
  if (!created.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone, &failure)) {
    return creationFailure(mapFileExceptionCause(failure.m_cause));
  }
  try {
    created.Close();
  } catch (CFileException* closeFailure) {
    return statusOf(closeFailure);
  }
  return openFile(path, openMode, slot);
}

FileStatus creationFailure(FileStatus cause) { return cause == FS_LOCKED ? FS_CREATE_LOCKED : cause; }

FileStatus closeFile(std::int16_t slot) {
  if (!isValidSlot(slot)) return FS_FILE_ERROR;
  FileTableEntry& entry = fileTable[slot];
  if (entry.isFree()) return FS_OK;
  if (isRegisterEntry(entry)) {
    // A count of 3 drops to 2 and the file stays open with status 0; a count of 1 or 0 goes on to
    // the real close.
    if (entry.useCount > 0) --entry.useCount;
    if (entry.useCount > 0) return FS_OK;
  }
  FileStatus status = FS_OK;
  releaseSlotLocks(slot);  // the byte ranges go with the file; its entries must not outlive it
  if (entry.file != nullptr) {
    try {
      entry.file->Close();
    } catch (CFileException* failure) {
      status = statusOf(failure);
    }
  }
  // Runs after a failed Close too, so the slot is free again even when a failure status is
  // answered.
  clearIdentity(entry);
  entry.file.reset();
  entry.openMode = 0;
  entry.useCount = 0;
  entry.currentRecord = -1;
  entry.fileMark = fileFreeMark;
  return status;
}

FileStatus seekFile(std::int16_t slot, std::int64_t offset) {
  // A reserved entry is valid but has no file, and is answered with FS_FILE_ERROR.
  if (!isValidSlot(slot) || fileTable[slot].file == nullptr) return FS_FILE_ERROR;
  try {
    fileTable[slot].file->Seek(offset, CFile::begin);
  } catch (CFileException* failure) {
    return statusOf(failure);
  }
  return FS_OK;
}

FileStatus removeFile(const char* path) {
  if (isBlankPath(path)) return FS_NOT_FOUND;
  try {
    CFile::Remove(path);
  } catch (CFileException* failure) {
    return statusOf(failure);
  }
  return FS_OK;
}

std::int16_t findOpenFile(const char* modulePrefix, const char* company, std::int16_t fileNumber) {
  // Company "00" matches the file of any company and gets the lowest such slot, unlike the exact
  // comparison used when file sets share entries.
  const bool anyCompany = std::strcmp(company, "00") == 0;
  for (std::int16_t slot = 0; slot < fileTableSize; ++slot) {
    const FileTableEntry& entry = fileTable[slot];
    if (entry.isFree() || entry.fileNumber != fileNumber || std::strncmp(entry.modulePrefix, modulePrefix, 4) != 0)
      continue;
    if (anyCompany || std::strncmp(entry.company, company, 2) == 0) return slot;
  }
  return -1;
}

CString getFileName(std::int16_t slot) {
  // An entry opened without a file set has an empty prefix and gets this text too.
  if (!isValidSlot(slot) || isBlankPath(fileTable[slot].modulePrefix)) return CString("Unknown File");
  const FileTableEntry& entry = fileTable[slot];
  CString name;
  name.Format("%.4s%.2s%02d.DAT", entry.modulePrefix, entry.company, entry.fileNumber);
  return name;
}

// Replaces each entry whatever its use count; the old file object, field table and record block
// are freed by the assignment.
void resetFileTable() {
  for (FileTableEntry& entry : fileTable) {
    entry = FileTableEntry{};
  }
}
