/*
 * Accepts one fixed command line and passes the path after it to a replaceable function pointer,
 * whose outcome becomes WinExec's numeric answer; the pointer is atomic because it is the only
 * state the threads share.
 */
#include "platform/shell/winexec.h"

#include <atomic>
#include <cstring>

#include "platform/core/lasterror.h"
#include "platform/shell/openwith.h"

namespace platform::shell {
namespace {

std::atomic<OpenWithEntry> installedEntry{nullptr};

constexpr UINT startedAnswer = 33;

}  // namespace

OpenWithEntry setOpenWithEntry(OpenWithEntry entry) { return installedEntry.exchange(entry); }

}  // namespace platform::shell

UINT WinExec(LPCSTR commandLine, UINT) {
  const std::size_t prefixLength = std::strlen(platform::shell::openWithCommandPrefix);
  if (commandLine == nullptr || std::strncmp(commandLine, platform::shell::openWithCommandPrefix, prefixLength) != 0 ||
      commandLine[prefixLength] == '\0') {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return ERROR_FILE_NOT_FOUND;
  }
  // Loaded once into a local, so a hook swapped between the null test and the call has no effect
  // here.
  const platform::shell::OpenWithEntry installed = platform::shell::installedEntry.load();
  const platform::shell::OpenWithEntry entry = installed == nullptr ? platform::shell::openWithChooser : installed;
  if (entry(commandLine + prefixLength)) return platform::shell::startedAnswer;
  const DWORD error = GetLastError();
  // A last error of 5 is answered as 5; 1155 would read as success, being above 31, so it becomes
  // 0.
  return error >= 1 && error <= 31 ? static_cast<UINT>(error) : 0;
}
