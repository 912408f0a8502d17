/*
 * Holds the installed display and the file-expansion hook for the whole process and forwards each
 * request to the one in place, falling back to stderr and to the answer 0.
 */
#include "brimla/data/errorhooks.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// Writes the message to stderr.
class StandardErrorDisplay final : public ErrorDisplay {
 public:
  void show(const ComposedError& message) override {
    std::fprintf(stderr, "%s\n%s\n%s", message.header.c_str(), message.title.c_str(), message.body.c_str());
    if (message.body.empty() || message.body.back() != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
  }
};

StandardErrorDisplay defaultDisplay;
std::atomic<ErrorDisplay*> installedDisplay{&defaultDisplay};

std::mutex expansionGuard;
FileExpansionHook expansionHook;

}  // namespace

ErrorDisplay* setErrorDisplay(ErrorDisplay* display) {
  // Null is turned into &defaultDisplay, so the stored pointer is never null and
  // displayComposedError needs no check.
  return installedDisplay.exchange(display != nullptr ? display : &defaultDisplay);
}

void displayComposedError(const ComposedError& message) { installedDisplay.load()->show(message); }

FileExpansionHook setFileExpansionHook(FileExpansionHook hook) {
  std::lock_guard guard(expansionGuard);
  FileExpansionHook previous = std::move(expansionHook);
  expansionHook = std::move(hook);
  return previous;
}

int OfferFileExpansion(const char* fileId, std::int32_t available, std::int32_t needed) {
  FileExpansionHook hook;
  {
    // The hook is copied under the lock and called after its release, so it may run long or
    // install another hook without blocking on expansionGuard.
    std::lock_guard guard(expansionGuard);
    hook = expansionHook;
  }
  return hook ? hook(fileId, available, needed) : 0;
}
