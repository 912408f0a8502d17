// CFileFind: lists the entries of one folder whose names match a wildcard mask, MFC style.
//
// FindFile("folder/mask") (or "mask" for the current folder; no argument means "*.*") reads the folder
// once and answers whether anything matched; then each FindNextFile makes the next entry current and
// answers whether more remain after it, so callers call FindNextFile before reading every entry.
// '*' and '?' match in the last path component only, ASCII letters without regard to case, and the
// names answered are the real names on disk. A trailing ".*" also matches names without a dot, so "*.*"
// matches every name; for a wildcard mask "." and ".." are listed first, except in "/".
// Entries are in name order. A failed FindFile leaves ERROR_FILE_NOT_FOUND (nothing matched) or
// ERROR_PATH_NOT_FOUND (no such folder) as last error. One thread at a time.
#pragma once

#include <string>
#include <vector>

#include "platform/core/cobject.h"
#include "platform/core/cstring.h"
#include "platform/core/fileapi.h"
#include "platform/core/wintypes.h"

class CFileFind : public CObject {
  DECLARE_DYNAMIC(CFileFind)

 public:
  CFileFind() = default;
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  virtual BOOL FindFile(LPCSTR name = nullptr, DWORD flags = 0);
  virtual BOOL FindNextFile();
  void Close();

  // Of the current entry (empty, zero or FALSE before the first FindNextFile):
  CString GetFileName() const;
  CString GetFilePath() const;  // the folder part of the FindFile argument joined with the name
  CString GetFileTitle() const;  // the name without its extension
  CString GetRoot() const;       // the folder part of the FindFile argument, ending with '/' (or empty)
  ULONGLONG GetLength() const;
  BOOL GetLastWriteTime(FILETIME* time) const;
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
  BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
  BOOL IsDots() const;
  // TRUE when the current entry has any of the FILE_ATTRIBUTE_* bits.
  BOOL MatchesMask(DWORD mask) const;

 private:
  struct Entry {
    std::string name;
    DWORD attributes = 0;
    ULONGLONG length = 0;
    FILETIME lastWrite{};
  };
  const Entry* current() const;

  std::string root_;
  std::vector<Entry> entries_;
  std::size_t next_ = 0;  // entries_[next_ - 1] is current
};
