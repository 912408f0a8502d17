#include "platform/shell/mapi.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

// The longest argument the system passes to a program.
constexpr std::size_t longestArgument = 131071;

// RFC 3986's unreserved characters: ASCII letters, digits and "-._~".
bool isUnreserved(unsigned char byte) {
  return (byte < 0x80 && std::isalnum(byte) != 0) || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// RFC 3986 percent-encoding: every byte but the unreserved characters.
std::string percentEncoded(std::string_view bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (isUnreserved(byte)) {
      encoded += ch;
    } else {
      encoded += {'%', hex[byte >> 4], hex[byte & 0x0F]};
    }
  }
  return encoded;
}

// local@domain: one '@' with text on both sides, nothing that ends or splits a mailto field, no option.
bool isMailAddress(std::string_view address) {
  const std::size_t at = address.find('@');
  if (at == 0 || at == std::string_view::npos || at + 1 == address.size()) return false;
  if (address.find('@', at + 1) != std::string_view::npos || address.front() == '-') return false;
  for (const char ch : address) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte <= 0x20 || byte == 0x7F || ch == '?' || ch == '&' || ch == ',') return false;
  }
  return true;
}

// The address a recipient is mailed at, or none when it has none that passes as an address.
std::optional<std::string> addressOf(const MapiRecipDesc& recipient) {
  std::string address = isGiven(recipient.lpszAddress) ? recipient.lpszAddress
                        : isGiven(recipient.lpszName)  ? recipient.lpszName
                                                       : "";
  if (address.size() >= 5 && strncasecmp(address.c_str(), "SMTP:", 5) == 0) address.erase(0, 5);
  if (!isMailAddress(address)) return std::nullopt;
  return cp1252ToUtf8(address);
}

// The mailto URI, or the answer that refuses the message.
using Composed = std::variant<std::string, ULONG>;

class MailtoUri {
 public:
  void addAddressee(const std::string& address) {
    if (!addressees_.empty()) addressees_.push_back(',');
    addressees_.append(percentEncoded(address));
  }
  void addField(const char* name, std::string_view value) {
    fields_.push_back(fields_.empty() ? '?' : '&');
    fields_.append(name);
    fields_.push_back('=');
    fields_.append(percentEncoded(value));
  }
  std::string text() const {
    std::string uri("mailto:");
    uri.append(addressees_);
    uri.append(fields_);
    return uri;
  }

 private:
  std::string addressees_;
  std::string fields_;
};

ULONG addRecipients(const MapiMessage& message, MailtoUri& uri, std::vector<std::string>& cc,
                    std::vector<std::string>& bcc) {
  if (message.nRecipCount > 0 && message.lpRecips == nullptr) return MAPI_E_INVALID_RECIPS;
  for (ULONG i = 0; i < message.nRecipCount; ++i) {
    const MapiRecipDesc& recipient = message.lpRecips[i];
    const ULONG recipientClass = recipient.ulRecipClass;
    if (recipientClass != MAPI_TO && recipientClass != MAPI_CC && recipientClass != MAPI_BCC) {
      return MAPI_E_BAD_RECIPTYPE;
    }
    const std::optional<std::string> address = addressOf(recipient);
    if (!address) return MAPI_E_UNKNOWN_RECIPIENT;
    if (recipientClass == MAPI_TO) {
      uri.addAddressee(*address);
    } else {
      (recipientClass == MAPI_CC ? cc : bcc).push_back(*address);
    }
  }
  return SUCCESS_SUCCESS;
}

Composed compose(const MapiMessage& message) {
  MailtoUri uri;
  std::vector<std::string> cc;
  std::vector<std::string> bcc;
  if (const ULONG refused = addRecipients(message, uri, cc, bcc); refused != SUCCESS_SUCCESS) return refused;
  if (message.nFileCount > 0 && message.lpFiles == nullptr) return ULONG{MAPI_E_ATTACHMENT_NOT_FOUND};
  for (ULONG i = 0; i < message.nFileCount; ++i) {
    if (!isGiven(message.lpFiles[i].lpszPathName)) return ULONG{MAPI_E_ATTACHMENT_NOT_FOUND};
  }
  if (isGiven(message.lpszSubject)) uri.addField("subject", cp1252ToUtf8(message.lpszSubject));
  if (isGiven(message.lpszNoteText)) uri.addField("body", cp1252ToUtf8(message.lpszNoteText));
  for (const std::string& address : cc) uri.addField("cc", address);
  for (const std::string& address : bcc) uri.addField("bcc", address);
  for (ULONG i = 0; i < message.nFileCount; ++i) {
    std::error_code failed;
    const std::filesystem::path path = std::filesystem::absolute(message.lpFiles[i].lpszPathName, failed);
    if (failed) return ULONG{MAPI_E_ATTACHMENT_NOT_FOUND};
    uri.addField("attach", path.native());
  }
  std::string text = uri.text();
  if (text.size() > longestArgument) return ULONG{MAPI_E_TEXT_TOO_LARGE};
  return text;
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
  vector.insert(vector.end(), {"--utf8", std::get<std::string>(composed)});
  const platform::shell::ProgramStart start = platform::shell::startProgram(vector);
  if (!start.started()) return start.error == E2BIG ? ULONG{MAPI_E_TEXT_TOO_LARGE} : ULONG{MAPI_E_FAILURE};
  const std::optional<platform::shell::ProgramEnd> end = platform::shell::waitDispatching(start.process);
  return end ? platform::shell::answerOf(*end) : ULONG{MAPI_E_FAILURE};
}
