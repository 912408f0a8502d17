#include "brimla/report/destinations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "brimla/data/configlookup.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/holdguards.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/data/session.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/jexmessbox.h"
#include "brimla/dialog/outputmode.h"
#include "brimla/report/destinationmenu.h"
#include "brimla/report/privatecopies.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/reportmail.h"
#include "brimla/report/reportpending.h"
#include "brimla/report/spoolfiles.h"
#include "platform/core/fileapi.h"
#include "platform/core/lasterror.h"
#include "platform/print/ports.h"
#include "platform/print/printjob.h"
#include "platform/shell/mapi.h"
#include "platform/shell/winexec.h"
#include "platform/win/filedialog.h"

namespace {

constexpr std::int16_t routine = 0;
constexpr std::int16_t readMode = 0;
constexpr std::int16_t writeMode = 1;

void show(std::int16_t message, const char* text = "") { showError(routine, message, text, 0, 0); }

// The destination's own text for a mail that did not go, after the beep.
void reportMailFailure(jexDialog& dialog, ULONG result) {
  show(beepMessage);
  const char* text =
      "The report was not mailed: the mail program could not be started or did not take "
      "the message.";
  if (result == MAPI_E_TEXT_TOO_LARGE) {
    text =
        "The report was not mailed: it is too long to be sent as the text of a message.\n"
        "Send it as an attachment instead.";
  } else if (result == MAPI_E_UNKNOWN_RECIPIENT) {
    text = "The report was not mailed: the recipient is not an e-mail address.";
  }
  showMessageBox(text, "Email", MB_OK, &dialog);
}

void mailed(jexDialog& dialog, ULONG result) {
  if (mailSucceeded(result)) {
    reportPending = 0;
  } else {
    reportMailFailure(dialog, result);
  }
}

// The text of a spool record: up to its first zero byte.
std::string lineText(const char* record, std::size_t length) { return std::string(record, strnlen(record, length)); }

// Replaces every `from` in text by `to`.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The system's text of the last error as a port's, without its line end: "Port" for "File", "port" for
// "file".
std::string portErrorText(DWORD error) {
  char buffer[512] = "";
  std::string text = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                   buffer, sizeof buffer, nullptr) > 0
                         ? buffer
                         : "The file could not be written.";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  replaceAll(text, "File", "Port");
  replaceAll(text, "file", "port");
  return text;
}

// The network printer item a name stands for, if it is one of the enumerated ones.
bool isNetworkPrinterItem(const std::string& name) {
  PrinterItems items;
  if (!enumeratePrinterItems(items)) return false;
  return std::find(items.network.begin(), items.network.end(), name) != items.network.end();
}

// Writes the stream to the destination: a listed port, or an enumerated share as one raw job (read from a
// private file removed once the job is sent or refused); FALSE with the last error otherwise
// (ERROR_FILE_NOT_FOUND for a name that is neither).
BOOL writeToDestination(const std::string& destination, const std::string& stream) {
  if (platform::print::portDevicePath(destination)) {
    return platform::print::writeToPort(destination, stream.data(), stream.size());
  }
  if (!isNetworkPrinterItem(destination)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  const std::string job = makePrivateFile(std::string(moduleCode()) + "port.prn", stream);
  if (job.empty()) return FALSE;
  const BOOL sent = platform::print::submitRawToShare(destination, job, programName);
  const DWORD error = GetLastError();
  discardPrivateCopy(job);
  SetLastError(error);
  return sent;
}

// The REFORMDIR folder when blank or writable, else AUSER when writable; false when neither.
bool reformFolder(char* folder, std::size_t size) {
  std::snprintf(folder, size, "%s", getConfigValue("REFORMDIR"));
  if (isFolderWritable(folder, 1) != 0) return true;
  std::snprintf(folder, size, "%s", getConfigValue("AUSER"));
  return isFolderWritable(folder, 0) != 0;
}

enum class ReformName { claimed, allTaken, failed };

// The first reform name that can be created new (the new file closed); only a name that exists moves on to
// the next number. Any other failure answers `failed` with the last error set.
ReformName claimReformName(const char* folder, char* name, std::size_t size) {
  for (int n = 1; n <= 999; ++n) {
    std::snprintf(name, size, "%sREFORM%02d.%03d", folder, terminalNumber, n);
    std::int16_t slot = -1;
    const FileStatus status = createFile(name, false, writeMode, slot);
    if (status == FS_OK) {
      closeFile(slot);
      return ReformName::claimed;
    }
    if (status != FS_EXISTS) return ReformName::failed;
  }
  return ReformName::allTaken;
}

}  // namespace

std::int16_t copyErrorMessage(DWORD lastError) {
  switch (lastError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return 1;
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_DRIVE:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return 7;
    case ERROR_NOT_READY:
      return 9;
    case ERROR_READ_FAULT:
      return 8;
    case ERROR_HANDLE_EOF:
      return 5;
    case ERROR_HANDLE_DISK_FULL:
      return 4;
    case ERROR_FILE_EXISTS:
      return 2;
    default:
      return beepMessage;
  }
}

void reportCopyError(const char* name) {
  const std::int16_t message = copyErrorMessage(GetLastError());
  show(message, message == beepMessage || name == nullptr ? "" : name);
}

std::string reportCopyName(const char* spoolFile) {
  const std::size_t length = std::strlen(spoolFile);
  const std::string last12(spoolFile + (length > 12 ? length - 12 : 0));
  return last12.substr(0, 8) + ".txt";
}

bool readSpoolText(const char* spoolFile, std::string& text, std::int16_t* status) {
  text.clear();
  OpenFileHold spool(spoolFile, readMode);
  if (status != nullptr) *status = spool.status();
  if (!spool.isOpen()) return false;
  const auto recordLength = static_cast<std::uint16_t>(spoolLineLength() + 2);
  std::vector<char> record(recordLength);
  for (std::int32_t n = 0; readRecord(record.data(), n, recordLength, spool.slot(), false) == FS_OK; ++n) {
    text += lineText(record.data(), record.size());
  }
  return true;
}

std::string portStream(const std::string& spoolText) {
  std::string stream;
  stream.reserve(spoolText.size() + spoolText.size() / 16);
  for (const char ch : spoolText) {
    if (ch == '\n') stream += '\r';
    stream += ch;
  }
  return stream;
}

void barcodeWarning(jexDialog& dialog, const char* spoolFile) {
  if (dialog.getBarcodeControl() != nullptr) return;
  const std::string sideFile = barcodeFilePath(spoolFile);
  if (sideFile.empty()) return;
  const OpenFileHold side(sideFile.c_str(), readMode);
  char first[5];
  if (!side.isOpen() || readRecord(first, 0, sizeof first, side.slot(), false) != FS_OK) return;
  showMessageBox(barcodeWarningText, barcodeWarningTitle, MB_OK, &dialog);
}

void copyReport(const char* spoolFile) {
  std::string text;
  readSpoolText(spoolFile, text);
  deleteSpoolFiles(spoolFile);
  copyToClipboard(text.c_str());
  reportPending = 0;
}

void openReportWith(const char* spoolFile) {
  const std::string name = reportCopyName(spoolFile);
  const std::string copy = makePrivateCopy(spoolFile, name);
  if (copy.empty()) reportCopyError(name.c_str());
  reportPending = 0;
  deleteSpoolFiles(spoolFile);
  if (copy.empty()) return;
  const std::string command = platform::shell::openWithCommandPrefix + copy;
  WinExec(command.c_str(), SW_SHOWNORMAL);
}

std::string textFileDefaultName() {
  const auto* date = reinterpret_cast<const char*>(terminalConfig.bytes + TerminalConfig::sessionDateOffset);
  char name[256];
  std::snprintf(name, sizeof name, "%.2s%02d-%s-%.*s.txt", moduleCode(), programNumber, programName,
                static_cast<int>(strnlen(date, TerminalConfig::sessionDateSize)), date);
  std::replace_if(
      name, name + std::strlen(name), [](char ch) { return ch == '/' || ch == '\\'; }, '-');
  return name;
}

void saveReportAs(jexDialog& dialog, const char* spoolFile) {
  if (isBlank(spoolFile)) return;
  const std::string defaultName = textFileDefaultName();
  CFileDialog save(FALSE, "*.*", defaultName.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", &dialog);
  const std::string initialFolder = getConfigValue("AUSER");
  save.m_ofn.lpstrInitialDir = initialFolder.c_str();
  if (save.DoModal() == IDOK) {
    const CString path = save.GetPathName();
    if (CopyFile(spoolFile, path.GetString(), FALSE)) {
      reportPending = 0;
    } else {
      reportCopyError(spoolFile);
    }
  }
  deleteSpoolFiles(spoolFile);
}

void reformCopy(const char* spoolFile) {
  if (isBlank(spoolFile)) return;
  char folder[configValueSize + 2];
  if (!reformFolder(folder, sizeof folder)) {
    show(40);
    return;
  }
  char name[configValueSize + 32];
  switch (claimReformName(folder, name, sizeof name)) {
    case ReformName::claimed:
      break;
    case ReformName::allTaken:
      show(732);
      return;
    case ReformName::failed:
      reportCopyError(name);
      return;
  }
  if (CopyFile(spoolFile, name, FALSE)) {
    reportPending = 0;
  } else {
    reportCopyError(spoolFile);
  }
  deleteSpoolFiles(spoolFile);
}

void mailAttachment(jexDialog& dialog, const char* spoolFile, bool keepSpool) {
  const std::string name = reportCopyName(spoolFile);
  const std::string copy = makePrivateCopy(spoolFile, name);
  if (copy.empty()) {
    const DWORD error = GetLastError();
    deleteSpoolFiles(spoolFile);
    SetLastError(error);
    reportCopyError(name.c_str());
    return;
  }
  if (!keepSpool) deleteSpoolFiles(spoolFile);
  mailed(dialog, sendReportMail("", copy.c_str()));
}

void mailBody(jexDialog& dialog, const char* spoolFile) {
  std::string text;
  std::int16_t status = FS_OK;
  if (!readSpoolText(spoolFile, text, &status)) {
    show(status);
    deleteSpoolFiles(spoolFile);
    return;
  }
  deleteSpoolFiles(spoolFile);
  mailed(dialog, sendReportMail(text.c_str(), ""));
}

void sendToPort(jexDialog& dialog, const char* spoolFile) {
  if (isBlank(spoolFile)) return;
  if (isBlank(dialog.destination)) {
    deleteSpoolFiles(spoolFile);
    return;
  }
  std::string text;
  std::int16_t status = FS_OK;
  if (!readSpoolText(spoolFile, text, &status)) {
    show(status, spoolFile);
    deleteSpoolFiles(spoolFile);
    return;
  }
  if (!writeToDestination(dialog.destination, portStream(text))) {
    const std::string message = portErrorText(GetLastError());
    showMessageBox(message.c_str(), "Error", MB_OK, &dialog);
    deleteSpoolFiles(spoolFile);
    return;
  }
  std::memset(dialog.destination, 0, sizeof dialog.destination);
  deleteSpoolFiles(spoolFile);
  reportPending = 0;
}

void outputReport(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages,
                  const char* destinationName, const char* mailAddress) {
  reportPending = 1;
  if (destinationName != nullptr && !isBlank(destinationName)) {
    std::snprintf(dialog.destination, sizeof dialog.destination, "%s", destinationName);
  }
  if (pages < 1) {
    show(790);
    if (dialog.outputMode == OUT_PRINT) dialog.OnReportDone(false);
    if (dialog.outputMode == OUT_PREVIEW) dialog.OnReportDone(true);
    return;
  }
  const bool withAddress = mailAddress != nullptr && !isBlank(mailAddress);
  if (withAddress) {
    if (setMailRecipient(mailAddress)) {
      mailAttachment(dialog, spoolFile, true);
    } else {
      reportMailFailure(dialog, MAPI_E_UNKNOWN_RECIPIENT);
    }
  }
  switch (dialog.outputMode) {
    case OUT_PRINT:
    case OUT_PRINTER:
      barcodeWarning(dialog, spoolFile);
      dialog.printReport(spoolFile, linesPerPage, lineWidth, pages);
      break;
    case OUT_PREVIEW:
      if (linesPerPage == 0) {
        show(853);
        dialog.OnReportDone(true);
      } else {
        barcodeWarning(dialog, spoolFile);
        dialog.previewReport(spoolFile, linesPerPage, lineWidth, pages);
      }
      break;
    case OUT_CLIPBOARD:
      copyReport(spoolFile);
      break;
    case OUT_OPEN_WITH:
      openReportWith(spoolFile);
      break;
    case OUT_TEXT_FILE:
      saveReportAs(dialog, spoolFile);
      break;
    case OUT_MAIL_ATTACHMENT:
    case OUT_MAIL_BODY:
      if (withAddress) {
        deleteSpoolFiles(spoolFile);
      } else if (dialog.outputMode == OUT_MAIL_ATTACHMENT) {
        mailAttachment(dialog, spoolFile, false);
      } else {
        mailBody(dialog, spoolFile);
      }
      break;
    case OUT_PORT:
      sendToPort(dialog, spoolFile);
      break;
    case OUT_REFORM:
      reformCopy(spoolFile);
      break;
    default:
      break;
  }
}
