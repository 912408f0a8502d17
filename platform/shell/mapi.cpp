#include "platform/shell/mapi.h"

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <strings.h>
#include <variant>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/libraryloader.h"
#include "platform/shell/programstarter.h"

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
    case 0: return SUCCESS_SUCCESS;
    case 2: return MAPI_E_ATTACHMENT_NOT_FOUND;
    case 5: return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    default: return MAPI_E_FAILURE;
  }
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
  platform::shell::ProgramStart start;
  const std::optional<platform::shell::ProgramEnd> end = platform::shell::runProgram(vector, &start);
  if (end) return platform::shell::answerOf(*end);
  return start.error == E2BIG ? ULONG{MAPI_E_TEXT_TOO_LARGE} : ULONG{MAPI_E_FAILURE};
}
