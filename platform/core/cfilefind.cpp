#include "platform/core/cfilefind.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <strings.h>
#include <sys/stat.h>

#include "platform/core/lasterror.h"

namespace {
char lowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// '*' any run of characters, '?' one character, others equal without regard to ASCII case.
bool wildcardMatch(const char* mask, const char* name) {
  // Remembers only the last '*' and where its run ends; on a mismatch the run grows by one
  // character and matching restarts behind the star. With "*ab" and "aab", 'b' fails against the
  // second 'a', so the star takes the first 'a' and "ab" then matches.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*mask == '*') {
      star = mask++;
      resume = name;
    } else if (*mask == '?' || (*mask != '\0' && lowerAscii(*mask) == lowerAscii(*name))) {
      ++mask;
      ++name;
    } else if (star != nullptr) {
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  return *mask == '\0';
}

bool matchesMask(const std::string& mask, const std::string& name) {
  if (wildcardMatch(mask.c_str(), name.c_str())) return true;
  // "*.*" fails on "README" in the plain match for want of a dot; with ".*" cut off, the remaining
  // "*" matches it.
  const bool anyExtension = mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0;
  return anyExtension && name.find('.') == std::string::npos &&
         wildcardMatch(mask.substr(0, mask.size() - 2).c_str(), name.c_str());
}

bool isDots(const std::string& name) { return name == "." || name == ".."; }

bool listedBefore(const std::string& a, const std::string& b) {
  // Names equal but for case fall back to byte order, so "A" and "a" still have a fixed order.
  if (isDots(a) != isDots(b)) return isDots(a);
  int order = ::strcasecmp(a.c_str(), b.c_str());
  return order != 0 ? order < 0 : a < b;
}

FILETIME fileTimeOf(const struct timespec& time) {
  constexpr ULONGLONG secondsFrom1601To1970 = 11644473600ULL;
  // FILETIME counts 100-nanosecond ticks from 1601, so the start of 1970 becomes
  // 116444736000000000. A negative tv_sec wraps as unsigned, and adding the offset wraps it back.
  ULONGLONG ticks = (static_cast<ULONGLONG>(time.tv_sec) + secondsFrom1601To1970) * 10000000ULL +
                    static_cast<ULONGLONG>(time.tv_nsec) / 100;
  return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
}  // namespace

IMPLEMENT_DYNAMIC(CFileFind, CObject)

BOOL CFileFind::FindFile(LPCSTR name, DWORD) {
  Close();
  std::string spec = name != nullptr && *name != '\0' ? name : "*.*";
  auto slash = spec.find_last_of('/');
  root_ = slash == std::string::npos ? "" : spec.substr(0, slash + 1);
  const std::string mask = spec.substr(root_.size());
  const bool listDots = mask.find_first_of("*?") != std::string::npos && root_ != "/";

  std::unique_ptr<DIR, DirCloser> dir(::opendir(root_.empty() ? "." : root_.c_str()));
  if (dir == nullptr) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : platform::windowsErrorFromErrno(errno));
    return FALSE;
  }
  while (const dirent* item = ::readdir(dir.get())) {
    std::string entryName = item->d_name;
    if ((isDots(entryName) && !listDots) || !matchesMask(mask, entryName)) continue;
    Entry entry{entryName};
    std::string path = root_ + entryName;
    entry.attributes = GetFileAttributes(path.c_str());
    struct stat info {};
    if (entry.attributes == INVALID_FILE_ATTRIBUTES || ::stat(path.c_str(), &info) != 0) {
      entry.attributes = FILE_ATTRIBUTE_NORMAL;  // a dangling link, or gone meanwhile
    } else {
      entry.length = S_ISDIR(info.st_mode) ? 0 : static_cast<ULONGLONG>(info.st_size);
      entry.lastWrite = fileTimeOf(info.st_mtim);
    }
    entries_.push_back(std::move(entry));
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return listedBefore(a.name, b.name); });
  if (entries_.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  // With two entries the first call answers TRUE, the second FALSE with the last entry current,
  // and further calls FALSE without moving.
  if (next_ >= entries_.size()) return FALSE;
  ++next_;
  return next_ < entries_.size();
}

void CFileFind::Close() {
  root_.clear();
  entries_.clear();
  next_ = 0;
}

// The pointer lasts only until the next FindFile or Close, which clear entries_.
const CFileFind::Entry* CFileFind::current() const { return next_ == 0 ? nullptr : &entries_[next_ - 1]; }

CString CFileFind::GetFileName() const { return current() != nullptr ? CString(current()->name) : CString(); }

CString CFileFind::GetFilePath() const { return current() != nullptr ? CString(root_ + current()->name) : CString(); }

CString CFileFind::GetFileTitle() const {
  return current() != nullptr ? CString(platform::fileTitleOf(current()->name.c_str())) : CString();
}

CString CFileFind::GetRoot() const { return CString(root_); }

ULONGLONG CFileFind::GetLength() const { return current() != nullptr ? current()->length : 0; }

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const {
  if (current() == nullptr || time == nullptr) return FALSE;
  *time = current()->lastWrite;
  return TRUE;
}

BOOL CFileFind::IsDots() const { return current() != nullptr && isDots(current()->name); }

BOOL CFileFind::MatchesMask(DWORD mask) const { return current() != nullptr && (current()->attributes & mask) != 0; }
