// The preloaded kill point (killatwrite.h): write, pwrite and pwrite64 pass through to the next definition
// (the C library, or a sanitizer runtime that comes first) until the chosen write to a regular file.
#include "tests/support/killatwrite.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

long chosenWrite() {
  static const long chosen = [] {
    const char* text = std::getenv(killAtWriteVariable);
    return text == nullptr ? 0L : std::strtol(text, nullptr, 10);
  }();
  return chosen;
}

bool isRegularFile(int fd) {
  struct stat status{};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// Ends the process when this write to fd is the chosen one.
void countWrite(int fd) {
  static std::atomic<long> writes{0};
  const long chosen = chosenWrite();
  if (chosen <= 0 || fd <= STDERR_FILENO || !isRegularFile(fd)) return;
  if (writes.fetch_add(1) + 1 == chosen) _exit(killAtWriteExitCode);
}

template <class Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  countWrite(fd);
  return real(fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  countWrite(fd);
  return real(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  countWrite(fd);
  return real(fd, buffer, count, offset);
}

}  // extern "C"
