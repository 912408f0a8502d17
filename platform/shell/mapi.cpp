#include "platform/shell/mapi.h"

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <strings.h>
#include <variant>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/handles.h"
#include "platform/core/libraryloader.h"
#include "platform/shell/programstarter.h"
#include "platform/win/msgqueue.h"

namespace platform::shell {
namespace {

bool isGiven(LPCSTR text) { return text != nullptr && *text != '\0'; }

// The address a recipient reaches xdg-email as, or none when it has none it may take.
std::optional<std::string> addressOf(const MapiRecipDesc& recipient) {
  std::string address = isGiven(recipient.lpszAddress) ? recipient.lpszAddress
                        : isGiven(recipient.lpszName)  ? recipient.lpszName
                                                       : "";
  if (address.size() >= 5 && strncasecmp(address.c_str(), "SMTP:", 5) == 0) address.erase(0, 5);
  if (address.empty() || address.front() == '-') return std::nullopt;
  return cp1252ToUtf8(address);
}

// The arguments after the program's name, or the answer that refuses the message.
using Composed = std::variant<std::vector<std::string>, ULONG>;

ULONG appendRecipients(const MapiMessage& message, std::vector<std::string>& arguments) {
  if (message.nRecipCount > 0 && message.lpRecips == nullptr) return MAPI_E_INVALID_RECIPS;
  std::vector<std::string> addressees;
  for (ULONG i = 0; i < message.nRecipCount; ++i) {
    const MapiRecipDesc& recipient = message.lpRecips[i];
    const ULONG recipientClass = recipient.ulRecipClass;
    if (recipientClass != MAPI_TO && recipientClass != MAPI_CC && recipientClass != MAPI_BCC) {
      return MAPI_E_BAD_RECIPTYPE;
    }
    const std::optional<std::string> address = addressOf(recipient);
    if (!address) return MAPI_E_UNKNOWN_RECIPIENT;
    if (recipientClass == MAPI_TO) {
      addressees.push_back(*address);
    } else {
      arguments.insert(arguments.end(), {recipientClass == MAPI_CC ? "--cc" : "--bcc", *address});
    }
  }
  arguments.insert(arguments.end(), addressees.begin(), addressees.end());
  return SUCCESS_SUCCESS;
}

Composed compose(const MapiMessage& message) {
  std::vector<std::string> arguments{"--utf8"};
  if (isGiven(message.lpszSubject)) arguments.insert(arguments.end(), {"--subject", cp1252ToUtf8(message.lpszSubject)});
  if (isGiven(message.lpszNoteText)) arguments.insert(arguments.end(), {"--body", cp1252ToUtf8(message.lpszNoteText)});
  if (message.nFileCount > 0 && message.lpFiles == nullptr) return ULONG{MAPI_E_ATTACHMENT_NOT_FOUND};
  for (ULONG i = 0; i < message.nFileCount; ++i) {
    if (!isGiven(message.lpFiles[i].lpszPathName)) return ULONG{MAPI_E_ATTACHMENT_NOT_FOUND};
    arguments.insert(arguments.end(), {"--attach", message.lpFiles[i].lpszPathName});
  }
  if (const ULONG refused = appendRecipients(message, arguments); refused != SUCCESS_SUCCESS) return refused;
  return arguments;
}

// What xdg-email's end means for the message.
ULONG answerOf(const ProgramEnd& end) {
  if (!end.exited) return MAPI_E_FAILURE;
  switch (end.exitCode) {
    case 0:
      return SUCCESS_SUCCESS;
    case 2:
      return MAPI_E_ATTACHMENT_NOT_FOUND;
    case 5:
      return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    default:
      return MAPI_E_FAILURE;
  }
}

// Closes a kernel-object handle when it goes.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Dispatches what waits in the calling thread's queue; false when it took a WM_QUIT (its code in quitCode).
bool dispatchWaiting(int& quitCode) {
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quitCode = static_cast<int>(message.wParam);
      return false;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return true;
}

// Waits for the composer's end while the calling thread's messages keep flowing, as a mail system's modal
// compose dialog lets them. A WM_QUIT ends the dispatching (the wait goes on) and is posted again after it.
std::optional<ProgramEnd> waitDispatching(pid_t process) {
  std::optional<int> quitCode;
  {
    const OwnedHandle ended(openProgramEndHandle(process));
    HANDLE handle = ended.get();
    int code = 0;
    while (handle != nullptr &&
           MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
      if (!dispatchWaiting(code)) {
        quitCode = code;
        break;
      }
    }
  }
  std::optional<ProgramEnd> end = waitForStartedProgram(process);
  if (quitCode) PostQuitMessage(*quitCode);
  return end;
}

const std::array<BuiltinExport, 1> mailExports{{
    {"MAPISendMail", reinterpret_cast<FARPROC>(&MAPISendMail)},
}};

// libplatform is one shared library, so this runs once in every process that loads it.
const bool mailLibraryRegistered = addBuiltinLibrary("MAPI32.DLL", mailExports);

}  // namespace
}  // namespace platform::shell

ULONG MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS, ULONG) {
  if (message == nullptr) return MAPI_E_FAILURE;
  const platform::shell::Composed composed = platform::shell::compose(*message);
  if (const ULONG* refused = std::get_if<ULONG>(&composed)) return *refused;
  std::vector<std::string> vector{platform::shell::mailComposerProgram};
  const auto& arguments = std::get<std::vector<std::string>>(composed);
  vector.insert(vector.end(), arguments.begin(), arguments.end());
  const platform::shell::ProgramStart start = platform::shell::startProgram(vector);
  if (!start.started()) return start.error == E2BIG ? ULONG{MAPI_E_TEXT_TOO_LARGE} : ULONG{MAPI_E_FAILURE};
  const std::optional<platform::shell::ProgramEnd> end = platform::shell::waitDispatching(start.process);
  return end ? platform::shell::answerOf(*end) : ULONG{MAPI_E_FAILURE};
}
