#include "platform/core/cfile.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/core/cformat.h"
#include "platform/core/fileapi.h"
#include "platform/core/handles.h"
#include "platform/core/lasterror.h"

namespace {
// The block the last CException::operator new of this thread handed out, until its constructor runs.
thread_local void* pendingHeapBlock = nullptr;

// Messages by cause, in cause order; %s is the file name.
constexpr const char* causeTexts[] = {
    "No error occurred while accessing %s.",
    "An unexpected error occurred while accessing %s.",
    "%s was not found.",
    "%s contains an incorrect path.",
    "%s could not be opened because there are too many open files.",
    "Access to %s was denied.",
    "An incorrect file handle was associated with %s.",
    "%s could not be removed because it is the current folder.",
    "%s could not be created because the folder is full.",
    "Seek failed on %s.",
    "A hardware input/output error was reported while accessing %s.",
    "A sharing violation occurred while accessing %s.",
    "A locking violation occurred while accessing %s.",
    "The disk is full while accessing %s.",
    "An attempt was made to access %s past its end.",
};
// GetErrorMessage indexes the texts by cause, so a cause added to the enum needs its text at the
// same position.
static_assert(std::size(causeTexts) == CFileException::endOfFile + 1);

struct OsErrorCause {
  LONG osError;
  int cause;
};
// Searched from the top by OsErrorToException. Several Windows codes may share a cause; a code
// without a row becomes genericException.
constexpr OsErrorCause osErrorCauses[] = {
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_INVALID_DRIVE, CFileException::badPath},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_BAD_PATHNAME, CFileException::badPath},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::invalidFile},
    {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
    {ERROR_NO_MORE_FILES, CFileException::directoryFull},
    {ERROR_SEEK, CFileException::badSeek},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_WRITE_PROTECT, CFileException::hardIO},
    {ERROR_NOT_READY, CFileException::hardIO},
    {ERROR_WRITE_FAULT, CFileException::hardIO},
    {ERROR_READ_FAULT, CFileException::hardIO},
    {ERROR_GEN_FAILURE, CFileException::hardIO},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {ERROR_NOT_LOCKED, CFileException::lockViolation},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
};

// Room is kept for the NUL: "Access" with maxLength 5 is stored as "Acce". A null buffer or a zero
// length writes nothing.
void copyTruncated(const std::string& text, LPSTR buffer, UINT maxLength) {
  if (buffer == nullptr || maxLength == 0) return;
  std::size_t length = std::min<std::size_t>(text.size(), maxLength - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

// LockFile and UnlockFile take 64-bit values as two halves: 0x100000005 splits into low 5 and high
// 1.
DWORD lowPart(ULONGLONG value) { return static_cast<DWORD>(value); }
DWORD highPart(ULONGLONG value) { return static_cast<DWORD>(value >> 32); }

// The access is a two-bit number, not a set of flags. The value 3 names no mode and gives 0, which
// Open refuses before it calls CreateFile.
DWORD accessOf(UINT openFlags) {
  switch (openFlags & 0x3) {
    case CFile::modeRead: return GENERIC_READ;
    case CFile::modeWrite: return GENERIC_WRITE;
    case CFile::modeReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return 0;
  }
}

DWORD shareOf(UINT openFlags) {
  // The mask keeps the sharing bits apart from modeNoInherit: shareDenyNone with modeNoInherit is
  // 0xC0, and masking leaves 0x40.
  switch (openFlags & 0x70) {
    case CFile::shareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    case CFile::shareDenyWrite: return FILE_SHARE_READ;
    case CFile::shareDenyRead: return FILE_SHARE_WRITE;
    default: return 0;  // shareExclusive, and shareCompat as MFC maps it
  }
}

// Answers FALSE so that Open can return the result directly. The caller's exception is optional;
// without it the cause is not passed on.
BOOL reportOpenFailure(LONG osError, LPCSTR fileName, CFileException* error) {
  if (error != nullptr) {
    error->m_cause = CFileException::OsErrorToException(osError);
    error->m_lOsError = osError;
    error->m_strFileName = fileName;
  }
  return FALSE;
}

// modeNoTruncate matters only together with modeCreate; alone it still requires an existing file.
DWORD dispositionOf(UINT openFlags) {
  if ((openFlags & CFile::modeCreate) == 0) return OPEN_EXISTING;
  return (openFlags & CFile::modeNoTruncate) != 0 ? OPEN_ALWAYS : CREATE_ALWAYS;
}
}  // namespace

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)

// CException

void* CException::operator new(std::size_t size) {
  void* block = ::operator new(size);
  pendingHeapBlock = block;
  return block;
}

void CException::operator delete(void* block) { ::operator delete(block); }

// The comparison works because operator new runs before the constructor and leaves the block's
// address behind. Clearing the pointer makes one allocation mark one object only; for a stack
// object it is normally null, so onHeap_ becomes false.
CException::CException(BOOL autoDelete) : m_bAutoDelete(autoDelete), onHeap_(this == pendingHeapBlock) {
  pendingHeapBlock = nullptr;
}

// Both conditions must hold: a heap exception built with autoDelete FALSE stays alive. After the
// delete no member may be touched.
void CException::Delete() {
  if (m_bAutoDelete && onHeap_) delete this;
}

BOOL CException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const {
  if (helpContext != nullptr) *helpContext = 0;
  // The buffer is emptied even though the answer is FALSE, so a caller that ignores the answer
  // still reads a terminated text.
  copyTruncated("", buffer, maxLength);
  return FALSE;
}

// CFileException

CFileException::CFileException(int cause, LONG osError, LPCSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

int CFileException::OsErrorToException(LONG osError) {
  for (const OsErrorCause& entry : osErrorCauses) {
    if (entry.osError == osError) return entry.cause;
  }
  return genericException;
}

void CFileException::ThrowOsError(LONG osError, LPCSTR fileName) {
  // Zero has to be filtered here, since OsErrorToException would turn it into genericException.
  if (osError != 0) AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

BOOL CFileException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const {
  if (helpContext != nullptr) *helpContext = 0;
  // m_cause is public and may hold any number; one outside the enum takes the generic text instead
  // of indexing past the table.
  const bool known = m_cause >= none && m_cause <= endOfFile;
  const char* pattern = causeTexts[known ? m_cause : genericException];
  std::string text = platform::format(pattern, m_strFileName.IsEmpty() ? "an unnamed file" : m_strFileName.GetString());
  if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  copyTruncated(text, buffer, maxLength);
  return TRUE;
}

void AfxThrowFileException(int cause, LONG osError, LPCSTR fileName) {
  throw new CFileException(cause, osError, fileName);
}

// CFile

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE) {}

// No name is known for an adopted handle, so its errors speak of an unnamed file until SetFilePath
// gives one.
CFile::CFile(HANDLE file) : m_hFile(file) {}

CFile::CFile(LPCSTR fileName, UINT openFlags) : m_hFile(INVALID_HANDLE_VALUE) { OpenOrThrow(fileName, openFlags); }

// Abort is used because Close can throw, and an exception leaving a destructor ends the program.
CFile::~CFile() { Abort(); }

// The local exception only collects the failure. Its fields are copied into a new heap object,
// because the catcher receives a pointer that must outlive this frame.
void CFile::OpenOrThrow(LPCSTR fileName, UINT openFlags) {
  CFileException failure;
  if (!Open(fileName, openFlags, &failure)) {
    AfxThrowFileException(failure.m_cause, failure.m_lOsError, failure.m_strFileName);
  }
}

void CFile::ThrowLastError() const {
  // The last error is read before anything else, as a later Windows call could overwrite it.
  const LONG error = static_cast<LONG>(GetLastError());
  AfxThrowFileException(CFileException::OsErrorToException(error), error, m_strFileName);
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
  // The old file is closed before the new one is tried, so a failed Open leaves this object closed
  // and without a name.
  Abort();
  const DWORD access = accessOf(openFlags);
  // ERROR_INVALID_PARAMETER has no row in the cause table, so the caller sees genericException
  // with that Windows code.
  if (access == 0) return reportOpenFailure(ERROR_INVALID_PARAMETER, fileName, error);
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | ((openFlags & osWriteThrough) != 0 ? FILE_FLAG_WRITE_THROUGH : 0);
  HANDLE file = CreateFile(fileName, access, shareOf(openFlags), nullptr, dispositionOf(openFlags), flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return reportOpenFailure(static_cast<LONG>(GetLastError()), fileName, error);
  m_hFile = file;
  m_strFileName = fileName;
  return TRUE;
}

// At the end of the file ReadFile succeeds with 0 bytes, so the answer is 0 and nothing is thrown.
// A zero count skips the call, even when no file is open.
UINT CFile::Read(void* buffer, UINT count) {
  DWORD read = 0;
  if (count != 0 && !ReadFile(m_hFile, buffer, count, &read, nullptr)) ThrowLastError();
  return read;
}

void CFile::Write(const void* buffer, UINT count) {
  DWORD written = 0;
  if (count != 0 && !WriteFile(m_hFile, buffer, count, &written, nullptr)) ThrowLastError();
}

// The SeekPosition values equal FILE_BEGIN, FILE_CURRENT and FILE_END and pass through unchanged.
// Seek(-10, end) in a 100-byte file answers 90; a target before the start throws badSeek.
ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(m_hFile, distance, &position, from)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER position{};
  // Moving by zero from the current position leaves it in place and reports it.
  if (!SetFilePointerEx(m_hFile, LARGE_INTEGER{}, &position, FILE_CURRENT)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG newLength) {
  // SetEndOfFile cuts or extends at the current position, so the seek has to come first.
  Seek(static_cast<LONGLONG>(newLength), begin);
  if (!SetEndOfFile(m_hFile)) ThrowLastError();
}

void CFile::Flush() {
  // Without an open file this does nothing, unlike SetLength or GetLength, which throw.
  if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile)) ThrowLastError();
}

void CFile::Close() {
  if (m_hFile == hFileNull) return;
  const BOOL closed = CloseHandle(m_hFile);
  // The handle is cleared before the possible throw, so the destructor does not close it a second
  // time. The name is emptied only afterwards because ThrowLastError puts it in the exception.
  m_hFile = hFileNull;
  if (!closed) ThrowLastError();
  m_strFileName.Empty();
}

void CFile::Abort() {
  if (m_hFile != hFileNull) CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_strFileName.Empty();
}

// LockFile does not wait: a range held elsewhere fails at once. Unlocking needs the same position
// and count as the lock.
void CFile::LockRange(ULONGLONG position, ULONGLONG count) {
  if (!LockFile(m_hFile, lowPart(position), highPart(position), lowPart(count), highPart(count))) ThrowLastError();
}

void CFile::UnlockRange(ULONGLONG position, ULONGLONG count) {
  if (!UnlockFile(m_hFile, lowPart(position), highPart(position), lowPart(count), highPart(count))) ThrowLastError();
}

CString CFile::GetFileName() const { return CString(PathFindFileName(m_strFileName.GetString())); }

CString CFile::GetFileTitle() const { return CString(platform::fileTitleOf(m_strFileName.GetString())); }

CString CFile::GetFilePath() const { return m_strFileName; }

// Changes only the recorded name, which the name getters and later exceptions use; the open handle
// and the file on disk stay as they are.
void CFile::SetFilePath(LPCSTR newName) { m_strFileName = newName; }

void CFile::Remove(LPCSTR fileName) {
  if (!DeleteFile(fileName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
}

void CFile::Rename(LPCSTR oldName, LPCSTR newName) {
  // The exception carries the old name, even when the new one caused the failure.
  if (!MoveFile(oldName, newName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), oldName);
}
