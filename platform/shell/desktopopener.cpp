/*
 * Sorts a target into URL or path, checks that a path exists, and hands it as a single argument to
 * the desktop's opener. The inner functions answer an OpenOutcome and leave the cause in the last
 * error. The BOOL functions reduce that outcome to success or not, while ShellExecuteA turns it
 * into the numeric codes its callers compare with 32.
 */
#include "platform/shell/desktopopener.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "platform/core/lasterror.h"
#include "platform/shell/programstarter.h"

namespace platform::shell {
namespace {

enum class OpenOutcome { opened, noTarget, noOpener, notStarted };

bool isSchemeCharacter(unsigned char ch) { return std::isalnum(ch) || ch == '+' || ch == '-' || ch == '.'; }

bool pathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The path as the opener's argument: never one that starts with '-' or reads as a URL.
std::string pathArgument(const std::string& path) { return path.starts_with('-') || isUrl(path) ? "./" + path : path; }

bool isUnreserved(unsigned char ch) { return std::isalnum(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~'; }

// Each byte is encoded by itself: a space, 0x20, becomes %20. The slash is kept for paths but
// encoded in a fragment.
void appendEncoded(std::string& url, std::string_view text, bool keepSlash) {
  static constexpr char digits[] = "0123456789ABCDEF";
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (isUnreserved(byte) || (keepSlash && byte == '/')) {
      url += ch;
    } else {
      url += '%';
      url += digits[byte >> 4];
      url += digits[byte & 0x0F];
    }
  }
}

// Sets no last error itself, so the one left by startProgram is what callers see.
OpenOutcome startOpener(const std::string& argument) {
  const ProgramStart start = startProgram({desktopOpenerProgram, argument});
  if (start.started()) return OpenOutcome::opened;
  return start.error == ENOENT ? OpenOutcome::noOpener : OpenOutcome::notStarted;
}

OpenOutcome openTarget(const std::string& target) {
  if (target.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return OpenOutcome::noTarget;
  }
  if (isUrl(target)) return startOpener(target);
  if (!pathExists(target)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return OpenOutcome::noTarget;
  }
  return startOpener(pathArgument(target));
}

HINSTANCE shellAnswer(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

bool isUrl(std::string_view target) {
  const std::size_t colon = target.find(':');
  // A colon at index 1 is a drive letter, so "C:\a.txt" counts as a path, while "https:" has its
  // colon at 5.
  if (colon == std::string_view::npos || colon < 2) return false;
  if (!std::isalpha(static_cast<unsigned char>(target.front()))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    if (!isSchemeCharacter(static_cast<unsigned char>(target[i]))) return false;
  }
  return true;
}

std::string fileUrl(const std::string& path, std::string_view fragment) {
  std::string url = "file://";
  std::error_code noFolder;  // no current folder: the path as it is
  const std::filesystem::path absolute = std::filesystem::absolute(path, noFolder);
  appendEncoded(url, (noFolder ? std::filesystem::path(path) : absolute).lexically_normal().string(), true);
  if (!fragment.empty()) {
    url += '#';
    appendEncoded(url, fragment, false);
  }
  return url;
}

BOOL openWithDesktop(const std::string& target) { return openTarget(target) == OpenOutcome::opened; }

// The target is taken as a path even when it reads as a URL: an existing file "ab:c" is opened as
// "./ab:c", whereas openWithDesktop would pass it on as a URL.
BOOL openFileWithDesktop(const std::string& path, std::string_view fragment) {
  if (path.empty() || !pathExists(path)) {
    SetLastError(path.empty() ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (fragment.empty()) return startOpener(pathArgument(path)) == OpenOutcome::opened;
  return startOpener(fileUrl(path, fragment)) == OpenOutcome::opened;
}

}  // namespace platform::shell

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT) {
  using platform::shell::OpenOutcome;
  const std::string verb = operation == nullptr ? "open" : operation;
  // An empty verb counts as "open".
  if ((verb != "open" && !verb.empty()) || (parameters != nullptr && *parameters != '\0')) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return platform::shell::shellAnswer(SE_ERR_NOASSOC);
  }
  std::string target = file == nullptr ? "" : file;
  if (directory != nullptr && *directory != '\0' && !target.empty() && !platform::shell::isUrl(target) &&
      !target.starts_with('/')) {
    // Only a relative path is joined: "a.htm" in "/docs" becomes "/docs/a.htm". An empty file
    // stays empty, so it fails rather than opening the directory.
    target = (std::filesystem::path(directory) / target).string();
  }
  switch (platform::shell::openTarget(target)) {
    case OpenOutcome::opened:
      // The smallest value that callers read as success.
      return platform::shell::shellAnswer(33);
    case OpenOutcome::noTarget:
      return platform::shell::shellAnswer(SE_ERR_FNF);
    case OpenOutcome::noOpener:
      return platform::shell::shellAnswer(SE_ERR_NOASSOC);
    case OpenOutcome::notStarted:
      break;
  }
  // The last error is passed on only if it fits the failure range: 5 stays 5, while 0 or 1000
  // becomes SE_ERR_OOM, since a larger value would read as success.
  const DWORD error = GetLastError();
  return platform::shell::shellAnswer(error != 0 && error <= 32 ? static_cast<INT_PTR>(error) : SE_ERR_OOM);
}
