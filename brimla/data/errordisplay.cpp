/*
 * Composes a numbered message from the message file, lays the user's override lines over it, fills
 * in the caller's text, publishes the result in process-wide buffers and has it displayed.
 * showError runs this path, and the other show functions wrap it. What follows the display depends
 * on the message: a fatal one leaves by an exception, a file-full one goes on to the offer to
 * enlarge the file, and the rest return their number. displayGuard covers composing, display and
 * repeat memory; the list of recent calls has its own lock, so reading it does not wait for an
 * open message.
 */
#include "brimla/data/errordisplay.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>

#include "brimla/data/configlookup.h"
#include "brimla/data/errorhooks.h"
#include "brimla/data/filetable.h"
#include "brimla/data/holdguards.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/data/rights.h"
#include "brimla/data/session.h"
#include "brimla/data/stopmessages.h"
#include "brimla/data/systemtables.h"
#include "platform/core/cformat.h"
#include "platform/win/cursor.h"
#include "platform/win/cwnd.h"
#include "platform/win/dialog.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"

char errorHeader[errorHeaderSize] = {};
char errorTitle[errorTitleSize] = {};
char errorBody[errorBodySize] = {};
char errorType = 0;
std::int16_t errorNumber = 0;

namespace {

// These numbers bypass the repeat check in showError and lead to the enlarging offer. The search
// is linear, so their order does not matter.
constexpr std::int16_t fileFullMessages[] = {31,  106, 107, 115, 119, 120, 121, 122, 131, 139,
                                             179, 202, 224, 225, 244, 245, 246, 276, 277, 278,
                                             283, 285, 286, 291, 292, 304, 363, 713};
constexpr std::int16_t listedMessages[] = {11, 13, 24, 34, 37, 49, 68, 69, 682, 683};

constexpr char headerFormat[] = "Message Number:%3d/%3d%c:   Program:%s%02d:    Version:%s:";
constexpr char fallbackHeaderFormat[] = "Message Number:%3d/%3dR:   Program:%s%02d:    Version:%s:";
constexpr char fallbackTitle[] = "Unable To Display Error Description";
constexpr char fallbackBody[] =
    "Error messages will not display if the JXMESSAG.DAT file is\r\n"
    "not available (file is missing or located in the wrong\r\n"
    "directory) or if it cannot be opened because the number of\r\n"
    "files that may be opened at one time is at the limit. In the\r\n"
    "latter case only, error messages may be printed in System\r\n"
    "Administrator program 15, Error Messages";

// Offsets inside the two files' records.
constexpr std::size_t storedLineWidth = 61;
// countOffset applies to record 0 of the message file, the next four to its message and line
// records, the last four to the user's file. A text field is 61 bytes wide and ends where the next
// field starts: 3 + 61 = 64 and 8 + 61 = 69.
constexpr std::size_t countOffset = 12;
constexpr std::size_t typeOffset = 0;
constexpr std::size_t lineCountOffset = 2;
constexpr std::size_t lineTextOffset = 3;
constexpr std::size_t firstBodyLineOffset = 64;
constexpr std::size_t overrideNumberOffset = 4;
constexpr std::size_t groupStartOffset = 6;
constexpr std::size_t overrideTextOffset = 8;
constexpr std::size_t overrideModeOffset = 69;

constexpr std::size_t textLimit(std::size_t bufferSize) { return bufferSize - 1; }

// Composing, the display and the repeat memory; recursive for a message shown from within the display.
std::recursive_mutex displayGuard;

// The resting number 0 matches no call, because showError returns for numbers below 1 before it
// looks here. Read and written under displayGuard.
struct RepeatMemory {
  std::int64_t time = 0;
  std::int16_t number = 0;  // 0: nothing remembered
  std::string text;
};
RepeatMemory repeatMemory;

std::atomic<ErrorClock> installedClock{nullptr};

std::int64_t clockSeconds() {
  // Loaded once, so that a clock removed by another thread between the test and the call cannot
  // turn into a call through null.
  ErrorClock clock = installedClock.load();
  return clock != nullptr ? clock() : static_cast<std::int64_t>(std::time(nullptr));
}

void remember(std::int16_t number, const char* text) {
  repeatMemory = {clockSeconds(), number, text};
}

// Within one second of the last remembered call with the same number and text.
bool isRepeat(std::int16_t number, const char* text) {
  // A clock set back gives a negative difference, which counts as no repeat. With whole seconds, a
  // message remembered at 100 is held back at 101 and shown again at 102.
  const std::int64_t elapsed = clockSeconds() - repeatMemory.time;
  return repeatMemory.number == number && repeatMemory.text == text && elapsed >= 0 && elapsed <= 1;
}

std::mutex shownGuard;
std::deque<ShownError> shownErrors;

void recordCall(std::int16_t routine, std::int16_t message, const char* text, std::int32_t available,
                std::int32_t needed) {
  std::lock_guard guard(shownGuard);
  // The oldest entry makes room, so the list holds at most shownErrorLimit calls.
  if (shownErrors.size() == shownErrorLimit) shownErrors.pop_front();
  shownErrors.push_back({routine, message, text, available, needed});
}

// bounded texts

void appendBounded(std::string& text, std::string_view part, std::size_t limit) {
  // The size test comes first because limit - text.size() is unsigned and would wrap for a text
  // already past the limit.
  if (text.size() < limit) text.append(part.substr(0, limit - text.size()));
}

// The text of a stored line: up to its NUL, at most the field's width.
std::string_view storedLine(const unsigned char* field) {
  const char* characters = reinterpret_cast<const char*>(field);
  return {characters, strnlen(characters, storedLineWidth)};
}

// Every "%s" of the source replaced by the text as it stands; the result cut to the limit.
std::string substituted(std::string_view source, std::string_view text, std::size_t limit) {
  std::string result;
  for (std::size_t at = 0; at < source.size() && result.size() < limit;) {
    // The search runs over the source alone, so a "%s" inside the inserted text stays as it is:
    // "File %s" with "A%s" gives "File A%s". When no mark is left, min turns npos into the end of
    // the source.
    const std::size_t mark = std::min(source.find("%s", at), source.size());
    appendBounded(result, source.substr(at, mark - at), limit);
    if (mark == source.size()) break;
    appendBounded(result, text, limit);
    at = mark + 2;
  }
  return result;
}

void copyInto(char* buffer, std::size_t size, const std::string& text) {
  const std::size_t length = std::min(text.size(), textLimit(size));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

std::string headerText(std::int16_t routine, std::int16_t number, char type) {
  return platform::format(headerFormat, routine, number, type, modulePrefix, static_cast<int>(programNumber),
                          programVersion);
}

std::string fallbackHeaderText(std::int16_t routine, std::int16_t number) {
  return platform::format(fallbackHeaderFormat, routine, number, modulePrefix, static_cast<int>(programNumber),
                          programVersion);
}

// reading the files

// What the message file gave: a status, or a number beyond the count, or the message.
struct MessageRead {
  FileStatus status = FS_OK;
  bool beyondCount = false;
};

std::string bodyLines(std::int16_t slot, std::int64_t firstLine, int lineCount) {
  std::string body;
  unsigned char record[messageRecordLength];
  // The stored line count includes the title, which has a record of its own: a count of 4 reads
  // three body records from firstLine on.
  for (int k = 0; k < lineCount - 1; ++k) {
    // Added in 64 bits, so a first line near the top of the 32-bit range cannot overflow before
    // the range test.
    const std::int64_t number = firstLine + k;
    if (number < 0 || number > INT32_MAX) break;
    // A body line that cannot be read is left out.
    if (readRecord(record, static_cast<std::int32_t>(number), messageRecordLength, slot, false) != FS_OK) continue;
    appendBounded(body, storedLine(record + lineTextOffset), textLimit(errorBodySize));
    appendBounded(body, "\r\n", textLimit(errorBodySize));
  }
  return body;
}

MessageRead readMessage(std::int16_t number, ComposedError& message) {
  OpenFileHold file(systemFilePath(messageFileName).c_str(), 0);
  if (!file.isOpen()) return {file.status()};
  unsigned char record[messageRecordLength];
  if (FileStatus status = readRecord(record, 0, messageRecordLength, file.slot(), false); status != FS_OK) {
    return {status};
  }
  // Reported apart from a failed read, because showError then answers the message number instead
  // of a file status.
  if (number > static_cast<std::int32_t>(loadBig32(record + countOffset))) return {FS_OK, true};
  if (FileStatus status = readRecord(record, number, messageRecordLength, file.slot(), false); status != FS_OK) {
    return {status};
  }
  message.type = static_cast<char>(record[typeOffset]);
  message.title = std::string(storedLine(record + lineTextOffset));
  // bodyLines reads into a buffer of its own, so the line count and first line taken from this
  // record stay intact.
  message.body = bodyLines(file.slot(), static_cast<std::int32_t>(loadBig32(record + firstBodyLineOffset)),
                           record[lineCountOffset]);
  return {};
}

// The user's override lines of the message: the first group that has any, and its mode.
void applyOverrides(std::int16_t number, std::string& body) {
  OpenFileHold file(systemFilePath(userMessageFileName).c_str(), 0);
  unsigned char record[userMessageRecordLength];
  // A user file that is absent or unreadable leaves the body as the message file gave it.
  if (!file.isOpen() || readRecord(record, 0, userMessageRecordLength, file.slot(), false) != FS_OK) return;
  std::string lines;
  char mode = 0;
  bool taken = false;
  // The 64-bit counter lets the loop end at INT32_MAX without overflowing; normally the first
  // failed read ends it, such as the one past the last record.
  for (std::int64_t n = 1; n <= INT32_MAX; ++n) {
    if (readRecord(record, static_cast<std::int32_t>(n), userMessageRecordLength, file.slot(), false) != FS_OK) break;
    // Once a line has matched, the next record marked as a group start ends the search, so later
    // groups for the same number are ignored. Records of other numbers inside the group are
    // skipped.
    if (taken && record[groupStartOffset] == 1) break;
    if (loadBig16(record + overrideNumberOffset) != static_cast<std::uint16_t>(number)) continue;
    appendBounded(lines, storedLine(record + overrideTextOffset), overrideTextLimit);
    appendBounded(lines, "\r\n", overrideTextLimit);
    // Each matching line sets the mode again, so the last one of the group decides.
    mode = static_cast<char>(record[overrideModeOffset]);
    taken = true;
  }
  if (!taken) return;
  // R replaces the body, P puts the lines before it and A after it; with another mode the body
  // stays unchanged. The cut below then drops the end of the joined text, which for A means the
  // override lines go first.
  if (mode == 'R') body = lines;
  if (mode == 'P') body = lines + body;
  if (mode == 'A') body += lines;
  body.resize(std::min(body.size(), textLimit(errorBodySize)));
}

// showing

void publish(const ComposedError& message) {
  // Callers hold displayGuard, since these buffers are shared by the whole process and are filled
  // one after the other.
  copyInto(errorHeader, errorHeaderSize, message.header);
  copyInto(errorTitle, errorTitleSize, message.title);
  copyInto(errorBody, errorBodySize, message.body);
  errorType = message.type;
  errorNumber = message.number;
}

void showFallback(std::int16_t routine, std::int16_t number) {
  ComposedError message{routine, number, 'R', true, fallbackHeaderText(routine, number),
                        fallbackTitle, fallbackBody};
  // The header is cut here because its prefix and version vary in length; the title and body are
  // constants.
  message.header.resize(std::min(message.header.size(), textLimit(errorHeaderSize)));
  publish(message);
  displayComposedError(message);
}

// Runs after applyOverrides, so a "%s" in the user's own lines is filled in too. Each part is cut
// to its buffer again, as the inserted text can lengthen it.
void substituteText(ComposedError& message, const char* text) {
  message.body = substituted(message.body, text, textLimit(errorBodySize));
  message.header = substituted(message.header, text, textLimit(errorHeaderSize));
  message.title = substituted(message.title, text, textLimit(errorTitleSize));
}

bool isFatal(char type) { return type == 'F' || type == 'f'; }

// The launcher's own programs stop the application; every other program stops its main dialog.
bool stopsTheApplication() {
  auto is = [](const char* prefix) { return std::strcmp(modulePrefix, prefix) == 0; };
  // Program 12 of JXSA is the exception in its group: its stop goes to the session window.
  return is("JXVA") || is("MAIN") || (is("JXSA") && programNumber != 12);
}

// Posting returns at once, so the caller can still unwind before the window handles the stop.
// Without a window nothing is posted.
void postStop() {
  if (stopsTheApplication()) {
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr) {
      ::PostMessage(main->m_hWnd, WM_FATAL_ERROR, 0, 0);
    }
  } else if (sessionWindow != nullptr && sessionWindow->m_hWnd != nullptr) {
    ::PostMessage(sessionWindow->m_hWnd, WM_PROCESS_ABORT, 0, 0);
  }
}

// The end of a job after a fatal message: the count goes down, the wait dialog closes and the stop is posted.
// Made when the last copy of the exception that carries it goes, at the job's thread entry once every guard
// on the way gave back what it took, so the main dialog never closes files the job is still releasing. Being a
// destructor it only posts (the wait-dialog closer posts too) and never reaches a cancellation point.
struct JobStop {
  JobStop() = default;
  // Not copyable, so that the destructor's lowering of the busy count happens once per fatal
  // message.
  JobStop(const JobStop&) = delete;
  JobStop& operator=(const JobStop&) = delete;
  ~JobStop() {
    lowerBusyCount();
    closeWaitDialog();
    postStop();
  }
};

// Throwing and catching may copy the exception; the copies share one JobStop through the pointer,
// and the last to go runs it. A copy taken as plain JobAbort does not keep it alive.
struct FatalJobAbort final : JobAbort {
  FatalJobAbort() : JobAbort{true} {}
  std::shared_ptr<JobStop> stop = std::make_shared<JobStop>();
};

[[noreturn]] void stopAfterFatalMessage() {
  // A job worker posts nothing yet, since its JobStop does so after unwinding. On other threads
  // the post must come before the throw, which does not return.
  if (isJobWorker()) throw FatalJobAbort{};
  postStop();
  AfxThrowUserException();
}

// Security off, full access or special right 101; otherwise a supervisor may allow it.
bool mayEnlargeFiles() {
  // Any one of the three is enough. Otherwise a supervisor prompt may follow, which is why
  // showError gives up its lock before coming here.
  if (sessionLogin.securityOn == 0 || sessionLogin.fullAccess != 0 || sessionLogin.specialRight101 != 0) return true;
  // Special right 101 is asked for as right 1.
  return askSupervisorPermission(1, modulePrefix, companyCode, programNumber, enlargeFilesRight - 100) != 0;
}

// The file-full set after the display: the right to enlarge files, then the offer for a data file.
std::int16_t offerEnlarging(std::int16_t message, const char* text, std::int32_t available, std::int32_t needed) {
  // A refusal answers the message number, as if no offer existed. A text that does not start with
  // "JX" answers 0 without an offer.
  if (!mayEnlargeFiles()) return message;
  if (std::strncmp(text, "JX", 2) != 0) return 0;  // also a blank text
  return static_cast<std::int16_t>(OfferFileExpansion(text, available, needed));
}

}  // namespace

std::int16_t showError(std::int16_t routine, std::int16_t message, const char* text, std::int32_t available,
                       std::int32_t needed) {
  // The text is later compared and copied as a C string, which null would not allow.
  if (text == nullptr) text = "";
  if (message < 1) return message;
  // Recorded before the beep and repeat checks, so the list also holds calls that displayed
  // nothing.
  recordCall(routine, message, text, available, needed);
  if (message == beepMessage) {
    MessageBeep(MB_ICONEXCLAMATION);
    return message;
  }
  const bool fileFull = IsFileFullMessage(message);
  std::unique_lock guard(displayGuard);
  // File-full messages are exempt because the caller needs the answer to the offer. Remembering a
  // repeat again renews its time, so a steady stream, each within a second of the one before,
  // stays hidden throughout.
  if (!fileFull && isRepeat(message, text)) {
    remember(message, text);
    return message;
  }
  ComposedError composed;
  composed.routine = routine;
  composed.number = message;
  const MessageRead read = readMessage(message, composed);
  if (read.status != FS_OK || read.beyondCount) {
    // This path returns before the fatal test, so a message whose type could not be read never
    // stops the program.
    showFallback(routine, message);
    remember(message, text);
    return read.status != FS_OK ? read.status : message;
  }
  composed.header = headerText(routine, message, composed.type);
  applyOverrides(message, composed.body);
  substituteText(composed, text);
  publish(composed);
  displayComposedError(composed);
  if (isFatal(composed.type)) {
    // Released before the stop is posted or thrown. Fatal messages leave here, so they get no
    // enlarging offer even when their number is in the file-full list.
    guard.unlock();
    stopAfterFatalMessage();
  }
  if (!fileFull) {
    remember(message, text);
    return message;
  }
  // The supervisor prompt and the offer may wait for the user, so this call's hold on the lock is
  // given up meanwhile and taken back for the repeat memory.
  guard.unlock();
  const std::int16_t answer = offerEnlarging(message, text, available, needed);
  guard.lock();
  remember(message, text);
  return answer;
}

std::int16_t ShowErrorKeepFocus(std::int16_t routine, std::int16_t message, const char* text,
                                std::int32_t available, std::int32_t needed) {
  HWND focus = ::GetFocus();
  const std::int16_t answer = showError(routine, message, text, available, needed);
  // The window may have been destroyed while the message was up, hence the test. After a fatal
  // message showError throws and the focus is not put back.
  if (focus != nullptr && ::IsWindow(focus)) ::SetFocus(focus);
  return answer;
}

std::int16_t showErrorForFile(std::int16_t routine, std::int16_t message, std::int16_t slot, std::int32_t available,
                              std::int32_t needed) {
  // The name's characters are used within this one expression, so a temporary answered by
  // getFileName lives until showError is done.
  return showError(routine, message, getFileName(slot).GetString(), available, needed);
}

std::int16_t showErrorForFileKeepFocus(std::int16_t routine, std::int16_t message, std::int16_t slot,
                                       std::int32_t available, std::int32_t needed) {
  return ShowErrorKeepFocus(routine, message, getFileName(slot).GetString(), available, needed);
}

void clearErrorRepeatText() {
  std::lock_guard guard(displayGuard);
  // With the number back at 0, the next call shows its message even within the same second.
  repeatMemory = {};
}

bool IsFileFullMessage(std::int16_t message) {
  return std::find(std::begin(fileFullMessages), std::end(fileFullMessages), message) != std::end(fileFullMessages);
}

bool IsListedMessage(std::int16_t message) {
  return std::find(std::begin(listedMessages), std::end(listedMessages), message) != std::end(listedMessages);
}

// Answers the previous clock, so a caller can put it back; null returns to the system time.
ErrorClock setErrorClock(ErrorClock clock) { return installedClock.exchange(clock); }

std::vector<ShownError> recentShownErrors() {
  std::lock_guard guard(shownGuard);
  // The copy is made while the lock is held, oldest call first, so later calls do not change the
  // caller's list.
  return {shownErrors.begin(), shownErrors.end()};
}

void clearShownErrors() {
  std::lock_guard guard(shownGuard);
  shownErrors.clear();
}
