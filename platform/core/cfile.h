// CFile: an MFC binary file over a Win32 file handle, and the exceptions it throws.
//
// Failures of the throwing members are thrown as CFileException* allocated with new; the catcher owns it
// and calls Delete() (MFC's convention). Open answers FALSE instead and fills a caller's exception.
// The destructor closes without throwing. A CFile may be used from one thread at a time.
//
// Open flags map to CreateFile as in MFC: modeRead / modeWrite / modeReadWrite give the access;
// shareDenyNone shares reading and writing, shareDenyWrite only reading, shareDenyRead only writing,
// shareExclusive and shareCompat nothing; modeCreate creates or empties the file (with modeNoTruncate it
// keeps an existing one), otherwise the file must exist. Handles are never inherited (modeNoInherit is
// always in effect); typeText and typeBinary concern CStdioFile only.
#pragma once

#include <cstddef>

#include "platform/core/cobject.h"
#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

// The root of the MFC exception classes. An exception allocated with new is freed by Delete(); Delete()
// on one that lives elsewhere (a stack object filled by CFile::Open) does nothing.
class CException : public CObject {
  DECLARE_DYNAMIC(CException)

 public:
  explicit CException(BOOL autoDelete = TRUE);
  // Frees the exception when it was allocated with new and auto-deletes.
  virtual void Delete();
  // Copies the exception's message (truncated, always terminated) into buffer; FALSE when it has none.
  virtual BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const;

  static void* operator new(std::size_t size);
  static void operator delete(void* block);

 protected:
  BOOL m_bAutoDelete;

 private:
  bool onHeap_;
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)

 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = none, LONG osError = -1, LPCSTR fileName = nullptr);

  // The cause of a Windows error code (ERROR_*); codes without a closer cause give genericException.
  static int OsErrorToException(LONG osError);
  // Throws a new CFileException for a nonzero Windows error code; does nothing for 0.
  static void ThrowOsError(LONG osError, LPCSTR fileName = nullptr);

  // "<file>: <what happened>." (with "An unnamed file" when no name is known).
  BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

// Throws a new CFileException of the cause.
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCSTR fileName = nullptr);

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)

 public:
  enum OpenFlags : UINT {
    modeRead = 0x00000,
    modeWrite = 0x00001,
    modeReadWrite = 0x00002,
    shareCompat = 0x00000,
    shareExclusive = 0x00010,
    shareDenyWrite = 0x00020,
    shareDenyRead = 0x00030,
    shareDenyNone = 0x00040,
    modeNoInherit = 0x00080,
    modeCreate = 0x01000,
    modeNoTruncate = 0x02000,
    typeText = 0x04000,
    typeBinary = 0x08000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

  static const HANDLE hFileNull;

  CFile();
  // Takes over an open file handle; the CFile closes it.
  explicit CFile(HANDLE file);
  // Opens the file; throws CFileException* when it cannot.
  CFile(LPCSTR fileName, UINT openFlags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens the file (closing one this CFile still has open); on failure answers FALSE and, when given, fills
  // *error (cause, Windows code, name).
  virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);

  // Reads up to count bytes; answers how many (fewer at the end of the file).
  virtual UINT Read(void* buffer, UINT count);
  // Writes all bytes (a full disk throws diskFull).
  virtual void Write(const void* buffer, UINT count);
  // Moves the position; answers the new one.
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  // Cuts or extends the file; the position moves to the new length.
  virtual void SetLength(ULONGLONG newLength);
  // Writes the file's data to disk; a file opened without write access throws accessDenied, as on Windows.
  virtual void Flush();
  // Closes the file; a failure throws (the CFile is closed all the same).
  virtual void Close();
  // Closes the file, ignoring failures.
  virtual void Abort();

  // Exclusive lock on a byte range of this open file; a range another open holds throws lockViolation.
  virtual void LockRange(ULONGLONG position, ULONGLONG count);
  virtual void UnlockRange(ULONGLONG position, ULONGLONG count);

  // The name part of the path, the name without its extension, and the path as opened.
  virtual CString GetFileName() const;
  virtual CString GetFileTitle() const;
  virtual CString GetFilePath() const;
  virtual void SetFilePath(LPCSTR newName);

  // Delete and rename a file; failures throw.
  static void Remove(LPCSTR fileName);
  static void Rename(LPCSTR oldName, LPCSTR newName);

  operator HANDLE() const { return m_hFile; }  // NOLINT: as in MFC

  HANDLE m_hFile;
  CString m_strFileName;

 protected:
  // Opens through the most derived Open and throws its failure; for the opening constructors.
  void OpenOrThrow(LPCSTR fileName, UINT openFlags);
  [[noreturn]] void ThrowLastError() const;
};
