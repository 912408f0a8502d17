/*
 * Decides where a finished PDF job goes and copies its bytes there. deliverPdfJob takes an
 * explicit output path as it stands, without adding a folder or ".pdf"; otherwise it joins
 * pdfFolder and pdfFileName. The configured folder is the shared state: it is read and written
 * under folderMutex and handed out as a copy, so no file is written while the lock is held.
 */
#include "platform/print/pdfprinter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/core/lasterror.h"
#include "platform/print/printjob.h"

namespace {

std::mutex folderMutex;
std::string configuredFolder;

std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// An unset variable and an empty one come out the same, so pdfFolder moves on to the next name for
// both.
std::string environmentFolder(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
// count as control characters.
bool reservedInFileName(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
         c == '<' || c == '>' || c == '|';
}

bool endsWithPdf(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".pdf";
}

bool copyInto(int pdf, const std::string& target) {
  const int file = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file < 0) {
    SetLastError(platform::windowsErrorFromErrno(errno, target.c_str()));
    return false;
  }
  const bool copied = platform::print::copyFileData(pdf, file);
  // The close counts as part of the writing, since some errors show up only there. The last error
  // is set here just for that case; after a failed copy it is left as copyFileData ended.
  const bool closed = ::close(file) == 0;
  if (copied && closed) return true;
  if (copied) SetLastError(ERROR_WRITE_FAULT);
  ::unlink(target.c_str());
  return false;
}

}  // namespace

namespace platform::print {

PrinterEntry pdfPrinterEntry(bool isDefault) {
  return PrinterEntry{kPdfPrinterName,
                      isDefault,
                      {{"device-uri", kPdfPrinterPort},
                       {"printer-make-and-model", "PDF file writer"},
                       {"printer-info", "Writes each document to a PDF file"},
                       {"printer-state", "3"},
                       {"media", "na_letter_8.5x11in"}}};
}

bool isPdfPrinter(const std::string& name) {
  std::string lowered = name;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Must stay the lower-case form of kPdfPrinterName; a change to one needs the other changed too.
  return lowered == "pdf printer";
}

void setPdfFolder(std::string folder) {
  std::lock_guard lock(folderMutex);
  configuredFolder = std::move(folder);
}

std::string pdfFolder() {
  {
    std::lock_guard lock(folderMutex);
    if (!configuredFolder.empty()) return withSlash(configuredFolder);
  }
  for (const char* name : {"PDFDIR", "AUSER"}) {
    if (std::string folder = environmentFolder(name); !folder.empty()) return withSlash(folder);
  }
  return {};
}

// "Report: Q1/Q2 " becomes "Report_ Q1_Q2.pdf". The trimming runs before the suffix test, so
// ".pdf" loses its dot and ends as "pdf.pdf".
std::string pdfFileName(const std::string& title) {
  std::string name;
  for (const char c : title) name += reservedInFileName(static_cast<unsigned char>(c)) ? '_' : c;
  const std::size_t first = name.find_first_not_of(" .");
  const std::size_t last = name.find_last_not_of(" .");
  name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
  if (name.empty()) name = "Document";
  return endsWithPdf(name) ? name : name + ".pdf";
}

BOOL deliverPdfJob(int pdf, const std::string& title, const std::string& output) {
  std::string target = output;
  if (target.empty()) {
    const std::string folder = pdfFolder();
    if (folder.empty()) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    target = folder + pdfFileName(title);
  }
  return copyInto(pdf, target) ? TRUE : FALSE;
}

}  // namespace platform::print
