// Directory listing for the framework's file lists (the companies of a module, found by their registers).
//
// listFiles lists the files of a folder whose names match a pattern ('?' one character, '*' any run, letters
// matched without regard to case) as suite file names: each entry a 13-byte text, an 8.3 name of at most
// twelve characters and its NUL. A name that is not 8.3 (a base of more than eight characters, an extension
// of more than three, more than one dot) or that holds lower-case letters is skipped: suite files are
// spelled in upper case, and on this file system another spelling is another file, so every listed name opens
// the file it names. Folders are not listed.
//
// The caller owns the list and gives it back with freeFileList (or holds it in a FileList).
// Threads: any thread; nothing shared.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"

inline constexpr int fileListEntrySize = 13;

// Lists folder + pattern (folder is used as given, so it ends with '/' or is empty). With sorted set the
// names are in ascending byte order, otherwise in the listing's order. Answers 0 with the names and their
// count; -1 with no list and a count of 0 when nothing matched, or when memory ran out (after message 26 with
// an empty text).
std::int16_t listFiles(const char* folder, const char* pattern, BYTE sorted, char*** names, std::int16_t* count);

// Frees every entry and the array; null names do nothing.
void freeFileList(char** names, std::int16_t count);

// A list that frees itself.
class FileList {
 public:
  FileList() = default;
  ~FileList() { freeFileList(names_, count_); }
  FileList(const FileList&) = delete;
  FileList& operator=(const FileList&) = delete;

  // listFiles into this list (an earlier list is freed first).
  std::int16_t list(const char* folder, const char* pattern, BYTE sorted);
  std::int16_t count() const { return count_; }
  const char* operator[](std::int16_t index) const { return names_[index]; }

 private:
  char** names_ = nullptr;
  std::int16_t count_ = 0;
};
