/*
 * Sends a report through whatever Simple MAPI library can be loaded at the time of the call. The
 * recipient is set beforehand in mailRecipient and read when the message is built; the note and
 * attachment come with the call.
 */
#include "brimla/report/reportmail.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "brimla/data/moduleidentity.h"
#include "brimla/data/fields.h"
#include "platform/core/libraryloader.h"
#include "platform/shell/mapi.h"

char mailRecipient[mailRecipientSize] = {};

namespace {

// The library stays loaded, so the pointer can still be called after this returns.
LPMAPISENDMAIL loadSendMail() {
  const HMODULE library = LoadLibraryA("MAPI32.DLL");
  if (library == nullptr) return nullptr;
  return reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(library, "MAPISendMail"));
}

std::string lastPathComponent(const char* path) {
  // "/tmp/a/report.txt" gives "report.txt"; a path without a slash is returned whole.
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

ULONG sendReportMail(const char* noteText, const char* attachmentPath) {
  if (noteText == nullptr || attachmentPath == nullptr) return MAPI_E_FAILURE;
  const LPMAPISENDMAIL sendMail = loadSendMail();
  if (sendMail == nullptr) return MAPI_E_FAILURE;

  // The MAPI structures hold pointers to writable text, so each text is copied into a local string
  // that lives until sendMail returns.
  std::string subject = programName;
  std::string note = noteText;
  std::string name = "Recipient";
  std::string address = std::string("SMTP:") + mailRecipient;
  std::string path = attachmentPath;
  std::string fileName = lastPathComponent(attachmentPath);
  MapiRecipDesc recipient{0, MAPI_TO, name.data(), address.data(), 0, nullptr};
  MapiFileDesc file{0, 0, static_cast<ULONG>(-1), path.data(), fileName.data(), nullptr};

  MapiMessage message;
  message.lpszSubject = subject.data();
  if (!isBlank(noteText)) message.lpszNoteText = note.data();
  if (!isBlank(mailRecipient)) {
    message.nRecipCount = 1;
    message.lpRecips = &recipient;
  }
  if (!isBlank(attachmentPath)) {
    message.nFileCount = 1;
    message.lpFiles = &file;
  }
  return sendMail(0, 0, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
}

bool mailSucceeded(ULONG result) { return result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT; }

bool sendMapiMail(const char* noteText, const char* attachmentPath) {
  return mailSucceeded(sendReportMail(noteText, attachmentPath));
}

bool setMailRecipient(const char* address) {
  if (address == nullptr) address = "";
  // 255 characters fit and 256 do not, since the terminator needs a place. The old recipient is
  // cleared too, so a refused address cannot leave mail going to the previous one.
  if (std::strlen(address) >= sizeof mailRecipient) {
    mailRecipient[0] = '\0';
    return false;
  }
  std::snprintf(mailRecipient, sizeof mailRecipient, "%s", address);
  return true;
}
