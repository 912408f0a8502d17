/*
 * Sends diagnostic text to stderr: trace formats its arguments and passes the result to
 * OutputDebugString, which writes it unbuffered with write(2); both test traceEnabled first, and
 * the only state they share is one atomic flag.
 */
#include "platform/core/trace.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/cformat.h"

namespace platform {
namespace {
std::atomic<bool> switchedOn{false};

void writeAll(int descriptor, const char* text, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::write(descriptor, text, length);
    // A signal that arrives before a byte is written is no failure, so the write is tried again.
    // Another error, or an answer of 0, drops the rest of the text.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}
}  // namespace

bool traceEnabled() {
  if (switchedOn.load()) return true;
  const char* variable = std::getenv("PLATFORM_TRACE");
  return variable != nullptr && *variable != '\0';
}

void setTraceEnabled(bool enabled) { switchedOn.store(enabled); }

void trace(const char* format, ...) {
  if (!traceEnabled()) return;
  va_list args;
  va_start(args, format);
  std::string text = formatV(format, args);
  va_end(args);
  OutputDebugString(text.c_str());
}

}  // namespace platform

void OutputDebugString(const char* text) {
  if (text == nullptr || !platform::traceEnabled()) return;
  platform::writeAll(STDERR_FILENO, text, std::strlen(text));
}
