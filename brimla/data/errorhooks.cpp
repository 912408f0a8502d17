#include "brimla/data/errorhooks.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/core/trace.h"

namespace {

constexpr std::int16_t fileFullMessages[] = {31,  106, 107, 115, 119, 120, 121, 122, 131, 139,
                                             179, 202, 224, 225, 244, 245, 246, 276, 277, 278,
                                             283, 285, 286, 291, 292, 304, 363, 713};

// Shows nothing: keeps the latest messages for inspection and traces each one.
class RecordingDisplay final : public ErrorDisplay {
 public:
  std::int16_t show(std::int16_t routine, std::int16_t message, const char* text, std::int32_t available,
                    std::int32_t needed) override {
    if (message < 1) return message;
    record(ShownError{routine, message, text != nullptr ? text : "", available, needed});
    platform::trace("showError: message %d, routine %d, text \"%s\", available %d, needed %d\n", message, routine,
                    text != nullptr ? text : "", available, needed);
    if (!IsFileFullMessage(message)) return message;
    if (text == nullptr || std::strncmp(text, "JX", 2) != 0) return 0;
    return static_cast<std::int16_t>(OfferFileExpansion(text, available, needed));
  }
  void clearRepeatText() override {}

  std::vector<ShownError> recent() {
    std::lock_guard guard(mutex_);
    return {shown_.begin(), shown_.end()};
  }
  void clear() {
    std::lock_guard guard(mutex_);
    shown_.clear();
  }

 private:
  void record(ShownError shown) {
    std::lock_guard guard(mutex_);
    if (shown_.size() == shownErrorLimit) shown_.pop_front();
    shown_.push_back(std::move(shown));
  }

  std::mutex mutex_;
  std::deque<ShownError> shown_;
};

RecordingDisplay defaultDisplay;
std::atomic<ErrorDisplay*> installedDisplay{&defaultDisplay};

std::mutex expansionGuard;
FileExpansionHook expansionHook;

}  // namespace

ErrorDisplay* setErrorDisplay(ErrorDisplay* display) {
  return installedDisplay.exchange(display != nullptr ? display : &defaultDisplay);
}

std::int16_t showError(std::int16_t routine, std::int16_t message, const char* text, std::int32_t available,
                       std::int32_t needed) {
  return installedDisplay.load()->show(routine, message, text != nullptr ? text : "", available, needed);
}

void clearErrorRepeatText() { installedDisplay.load()->clearRepeatText(); }

bool IsFileFullMessage(std::int16_t message) {
  return std::find(std::begin(fileFullMessages), std::end(fileFullMessages), message) != std::end(fileFullMessages);
}

std::vector<ShownError> recentShownErrors() { return defaultDisplay.recent(); }

void clearShownErrors() { defaultDisplay.clear(); }

FileExpansionHook setFileExpansionHook(FileExpansionHook hook) {
  std::lock_guard guard(expansionGuard);
  FileExpansionHook previous = std::move(expansionHook);
  expansionHook = std::move(hook);
  return previous;
}

int OfferFileExpansion(const char* fileId, std::int32_t available, std::int32_t needed) {
  FileExpansionHook hook;
  {
    std::lock_guard guard(expansionGuard);
    hook = expansionHook;
  }
  return hook ? hook(fileId, available, needed) : 0;
}
