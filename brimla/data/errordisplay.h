// The error display: every part of the framework reports a failure by number through showError, which reads
// the message from the suite's message file, applies the user's overrides, puts in the caller's text, drops an
// identical repeat within a second, hands the message to the display hook (errorhooks.h) and, for a fatal
// message, stops the module.
//
// Message file "JXMESSAG.DAT" in the AFILES folder: 68-byte records, integers big-endian. Record 0: the file
// header, offset 12 (32-bit) the number of the last message (the count). Record n is message n: offset 0 the
// type letter ('F' or 'f' fatal, any other shown only), 2 the line count (unsigned: title plus body lines),
// 3 the title (61 bytes, NUL-terminated), 64 (32-bit) the record of the first body line; body line k is that
// record + k, its text at offset 3. Override file "JXUSMESS.DAT" in the AFILES folder: 70-byte records,
// record 0 a header; from record 1: offset 4 (16-bit) the message number, 6 the group start (1 on a group's
// first line), 8 a text line (61 bytes, NUL-terminated), 69 the mode ('R' the lines replace the body, 'P' go
// before it, 'A' after it; the last matching line's mode counts). Both are read through the record layer and
// closed again before showError goes on; a missing or unreadable override file is skipped.
//
// Texts are bounded: errorHeader at most 511 characters, errorTitle 1023, errorBody 4095 and the override
// lines together 1023; what does not fit is cut, whatever the files hold. The caller's text replaces every
// "%s" of the title, body and header as it stands: it is never a format, and a "%s" inside it stays.
//
// Threads: any thread may call. Composing, the display and the repeat memory are guarded by one lock (a
// nested showError from the display on the same thread is allowed). The display state below is process-wide;
// the error dialogs read it while the display hook runs.
//
// Fatal messages (type 'F' or 'f') do not return. After the display the stop is posted: WM_FATAL_ERROR to
// the application's main window (AfxGetMainWnd) for the module prefixes "JXVA", "MAIN" and "JXSA" (except
// program 12 of "JXSA"), else WM_PROCESS_ABORT to sessionWindow when there is one (stopmessages.h). On a job
// worker (isJobWorker, jobstate.h) a JobAbort is thrown, to be caught at the job's thread entry; every guard on
// the way gives back what it took (holdguards.h), and when the caught exception is done with, busyCount goes
// down by one, the wait dialog is closed and the stop is posted, in that order (so the entry leaves its
// handler by returning, not by ending the thread inside it). On any other thread the stop
// is posted and the current command is abandoned with AfxThrowUserException, which the message dispatch
// discards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t errorHeaderSize = 512;   // up to 511 characters and NUL
inline constexpr std::size_t errorTitleSize = 1024;   // up to 1023 characters and NUL
inline constexpr std::size_t errorBodySize = 4096;    // up to 4095 characters and NUL
inline constexpr std::size_t overrideTextLimit = 1023;

// The message being shown, as the error dialogs read it.
extern char errorHeader[errorHeaderSize];
extern char errorTitle[errorTitleSize];
extern char errorBody[errorBodySize];  // body lines, each followed by CR LF
extern char errorType;                 // the type letter ('R' for the fallback text)
extern std::int16_t errorNumber;

// The message files' names and record lengths.
inline constexpr char messageFileName[] = "JXMESSAG.DAT";
inline constexpr char userMessageFileName[] = "JXUSMESS.DAT";
inline constexpr std::uint16_t messageRecordLength = 68;
inline constexpr std::uint16_t userMessageRecordLength = 70;

// A message and a right with a meaning of their own here.
inline constexpr std::int16_t beepMessage = 62;         // only the exclamation beep
inline constexpr std::int16_t enlargeFilesRight = 101;  // the special right that lets a user enlarge files

// Shows message `message` for the source module `routine` (only displayed), with `text` (never null; "" when
// there is none) in place of "%s"; available and needed go to the file-expansion offer. Answers:
// - a number below 1: the number, nothing shown; 62: the beep, 62;
// - a repeat of the last message (same number and text, within one second of the last call that had it;
//   never for the file-full set): the number, nothing shown;
// - a message file that cannot be opened or whose record 0 or message record cannot be read: that status,
//   after the fallback text was shown; a number above the file's count: the number, after the fallback;
// - a shown message outside the file-full set: the number;
// - the file-full set: when the session's login has security on, no full access and not special right 101,
//   a supervisor is asked for it; refused: the number. Then a text that is blank or does not begin with "JX"
//   answers 0; else the file-expansion offer's answer (OfferFileExpansion, errorhooks.h).
// A fatal message does not return (see above).
std::int16_t showError(std::int16_t routine, std::int16_t message, const char* text, std::int32_t available,
                       std::int32_t needed);
// showError, then the keyboard focus goes back to the window of the calling thread that had it before, when
// that window still exists.
std::int16_t ShowErrorKeepFocus(std::int16_t routine, std::int16_t message, const char* text,
                                std::int32_t available, std::int32_t needed);
// showError with the display name of the open file in the slot (getFileName: "<prefix><company><nn>.DAT", or
// "Unknown File").
std::int16_t showErrorForFile(std::int16_t routine, std::int16_t message, std::int16_t slot, std::int32_t available,
                              std::int32_t needed);
std::int16_t showErrorForFileKeepFocus(std::int16_t routine, std::int16_t message, std::int16_t slot,
                                       std::int32_t available, std::int32_t needed);

// Forgets the repeat memory, so the next message is shown even when it repeats the last.
void clearErrorRepeatText();

// True for the file-full messages 31, 106, 107, 115, 119, 120, 121, 122, 131, 139, 179, 202, 224, 225, 244,
// 245, 246, 276, 277, 278, 283, 285, 286, 291, 292, 304, 363 and 713.
bool IsFileFullMessage(std::int16_t message);
// True for 11, 13, 24, 34, 37, 49, 68, 69, 682 and 683.
bool IsListedMessage(std::int16_t message);

// The clock of the repeat memory, in whole seconds; the default is the system clock. Installed by tests;
// nullptr, and installDataHooks (datahooks.h), restore the default. Answers the previous one (nullptr for the default).
using ErrorClock = std::int64_t (*)();
ErrorClock setErrorClock(ErrorClock clock);

// Every call of showError with a number of 1 or more, as it was made (suppressed repeats too), for
// inspection by tests and diagnostics.
struct ShownError {
  std::int16_t routine = 0;
  std::int16_t message = 0;
  std::string text;
  std::int32_t available = 0;
  std::int32_t needed = 0;
};
inline constexpr std::size_t shownErrorLimit = 16;
// The latest calls, oldest first (at most shownErrorLimit).
std::vector<ShownError> recentShownErrors();
void clearShownErrors();
