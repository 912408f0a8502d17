// The error display and the file-full offer, as the record layer reaches them.
//
// showError is the one entry through which the framework reports a failure by number: the routine number
// identifies the calling source module (only displayed), the message number names the message (a record-layer
// status is passed unchanged), the text replaces "%s" in the message, and the two counts are the records
// available and needed that a file-full message hands to the file-expansion offer. Numbers below 1 show
// nothing. It forwards to the installed ErrorDisplay.
//
// Hooks, each installed once at start-up before any message is shown (any thread may then call):
// - ErrorDisplay: installed by the error display (message files, the error dialog, fatal messages, repeat
//   suppression). The default shows nothing: it records the call (routine, message, text, counts) in a small
//   inspectable list (recentShownErrors) and writes one line to stderr only while tracing is on
//   (platform/core/trace.h). It answers as the real display does for a message that is shown: the number
//   itself; for a file-full message (IsFileFullMessage) whose text begins with "JX", the answer of
//   OfferFileExpansion; for another file-full message 0.
// - FileExpansionHook: installed by the file-expansion offer (the dialog in which the user enlarges a full
//   data file). The default declines: 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ErrorDisplay {
 public:
  virtual ~ErrorDisplay() = default;
  // Shows the message; answers as showError.
  virtual std::int16_t show(std::int16_t routine, std::int16_t message, const char* text, std::int32_t available,
                            std::int32_t needed) = 0;
  // Forgets the text remembered for repeat suppression, so the next identical message is shown.
  virtual void clearRepeatText() = 0;
};

// Installs the display (not owned; it must outlive its use); nullptr restores the default. Answers the
// previous one.
ErrorDisplay* setErrorDisplay(ErrorDisplay* display);

std::int16_t showError(std::int16_t routine, std::int16_t message, const char* text, std::int32_t available,
                       std::int32_t needed);
// Clears the text of the display's repeat memory.
void clearErrorRepeatText();

// True for the file-full messages 31, 106, 107, 115, 119, 120, 121, 122, 131, 139, 179, 202, 224, 225, 244, 245,
// 246, 276, 277, 278, 283, 285, 286, 291, 292, 304, 363 and 713.
bool IsFileFullMessage(std::int16_t message);

// One message as the default display recorded it.
struct ShownError {
  std::int16_t routine = 0;
  std::int16_t message = 0;
  std::string text;
  std::int32_t available = 0;
  std::int32_t needed = 0;
};
inline constexpr std::size_t shownErrorLimit = 16;
// The default display's latest messages, oldest first (at most shownErrorLimit).
std::vector<ShownError> recentShownErrors();
void clearShownErrors();

// The file-full offer for the data file named by fileId ("<prefix><company><nn>.DAT"): 1 when the user
// enlarged the files, else 0.
using FileExpansionHook = std::function<int(const char* fileId, std::int32_t available, std::int32_t needed)>;
// Installs the offer; an empty hook restores the default. Answers the previous one.
FileExpansionHook setFileExpansionHook(FileExpansionHook hook);
int OfferFileExpansion(const char* fileId, std::int32_t available, std::int32_t needed);
