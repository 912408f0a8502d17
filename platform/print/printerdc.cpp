/*
 * Each printer DC draws into a nameless temporary PDF, and a map from DC to its Job remembers
 * where that PDF goes. CreateDC resolves the printer, sizes the device and registers the Job;
 * StartDoc, StartPage and EndPage check the Job's state before they reach the drawing layer;
 * EndDoc closes the PDF and passes its descriptor on for delivery. Calls on a DC without a Job go
 * to the document functions of platform/gdi instead. The mutex guards the map and the id counter
 * but not a Job's fields, which rely on one thread using a DC at a time.
 */
#include "platform/print/printerdc.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/codepage.h"
#include "platform/core/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/pagedc.h"
#include "platform/gdi/printdoc.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printjob.h"

namespace {

constexpr int kDotsPerInch = 600;
constexpr int kBorderThousandths = 250;

enum class Target { PdfPrinter, Queue, Uri };

// The printer a DC prints on.
struct PrinterChoice {
  Target target = Target::Queue;
  std::string name;  // the queue, or the URI
  DEVMODE devMode{};
};

// A DC's document. The PDF is written into a file without a name, read back through `pdf`.
struct Job {
  // The two flags allow one pass only: not started, started, ended. Neither is ever set back, so a
  // DC prints at most one document.
  PrinterChoice printer;
  int pdf = -1;
  bool started = false;
  bool ended = false;
  int id = 0;
  std::string title;
  std::string output;
  std::string pageRanges;

  Job() = default;
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  // The Job owns the descriptor, which is why it cannot be copied: a second owner would close the
  // same number twice.
  ~Job() {
    if (pdf >= 0) ::close(pdf);
  }
};

std::mutex jobsMutex;
std::map<HDC, std::shared_ptr<Job>> jobs;
int lastJobId = 0;

// The shared pointer keeps the Job alive for the caller even if another thread's CreateDC drops it
// from the map meanwhile. The object type is checked too, because an entry stays in the map after
// its DC is deleted.
std::shared_ptr<Job> jobOf(HDC dc) {
  std::lock_guard lock(jobsMutex);
  const auto found = jobs.find(dc);
  if (found == jobs.end() || GetObjectType(dc) != OBJ_DC) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second;
}

// Forgets the jobs of DCs that were deleted.
void forgetDeletedDCs() {
  // The caller must hold jobsMutex. Erasing the last reference to a Job also closes its PDF
  // descriptor.
  for (auto at = jobs.begin(); at != jobs.end();) {
    at = GetObjectType(at->first) == OBJ_DC ? std::next(at) : jobs.erase(at);
  }
}

bool isUri(const std::string& name) { return name.starts_with("ipp://") || name.starts_with("ipps://"); }

// A URI is taken without a look at the printer list, so its DEVMODE starts zeroed: paper 0 becomes
// Letter in paperSize and 0 copies become 1 in optionsOf. A listed printer is stored under the
// list's spelling of its name.
std::optional<PrinterChoice> choosePrinter(const std::string& device, const DEVMODE* devMode) {
  PrinterChoice choice;
  if (isUri(device)) {
    choice.target = Target::Uri;
    choice.name = device;
  } else {
    const auto printer = platform::print::findPrinter(device);
    if (!printer) return std::nullopt;
    choice.target = platform::print::isPdfPrinter(printer->name) ? Target::PdfPrinter : Target::Queue;
    choice.name = printer->name;
    choice.devMode = printer->devMode;
  }
  // Only fields flagged in dmFields override the printer's settings; the rest of the caller's
  // DEVMODE is ignored.
  if (devMode != nullptr) {
    if ((devMode->dmFields & DM_PAPERSIZE) != 0) choice.devMode.dmPaperSize = devMode->dmPaperSize;
    if ((devMode->dmFields & DM_ORIENTATION) != 0) choice.devMode.dmOrientation = devMode->dmOrientation;
    if ((devMode->dmFields & DM_COPIES) != 0) choice.devMode.dmCopies = devMode->dmCopies;
    if ((devMode->dmFields & DM_COLLATE) != 0) choice.devMode.dmCollate = devMode->dmCollate;
  }
  return choice;
}

// Adding 500 rounds to the nearest dot: A4's width of 8268 gives 4961300 / 1000 = 4961, where
// plain division would give 4960.
int dots(int thousandths) { return (thousandths * kDotsPerInch + 500) / 1000; }

platform::DeviceDescription deviceOf(const PrinterChoice& printer) {
  SIZE paper = platform::print::paperSize(printer.devMode.dmPaperSize);
  if (printer.devMode.dmOrientation == DMORIENT_LANDSCAPE) std::swap(paper.cx, paper.cy);
  const int border = printer.target == Target::PdfPrinter ? 0 : dots(kBorderThousandths);
  platform::DeviceDescription device;
  device.technology = DT_RASPRINTER;
  device.dpiX = kDotsPerInch;
  device.dpiY = kDotsPerInch;
  device.physicalWidth = dots(paper.cx);
  device.physicalHeight = dots(paper.cy);
  device.offsetX = border;
  device.offsetY = border;
  // The border comes off both sides: portrait A4 on a queue is 4961 - 2 * 150 = 4661 dots wide.
  device.width = device.physicalWidth - 2 * border;
  device.height = device.physicalHeight - 2 * border;
  device.bitsPerPixel = 24;
  // PDF units are 1/72 inch, so one dot is 0.12 units.
  device.surfaceScale = 72.0 / kDotsPerInch;
  return device;
}

// A PDF DC writing into a new file that is unlinked at once; `pdf` reads it.
HDC createJobDC(const platform::DeviceDescription& device, int* pdf) {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "printjob-XXXXXX.pdf").string();
  if (error) pattern = "/tmp/printjob-XXXXXX.pdf";
  // The 4 is the length of ".pdf", which mkstemps must leave in place after the X's it replaces.
  const int made = ::mkstemps(pattern.data(), 4);
  if (made < 0) {
    SetLastError(platform::windowsErrorFromErrno(errno));
    return nullptr;
  }
  HDC dc = platform::createPdfDC(pattern, device);
  // Saved before unlink and close run, so that the caller sees the error of createPdfDC.
  const DWORD failure = GetLastError();
  ::unlink(pattern.c_str());
  if (dc == nullptr) {
    ::close(made);
    SetLastError(failure);
    return nullptr;
  }
  *pdf = made;
  return dc;
}

platform::print::JobOptions optionsOf(const Job& job) {
  platform::print::JobOptions options;
  options.copies = job.printer.devMode.dmCopies > 0 ? job.printer.devMode.dmCopies : 1;
  options.collate = job.printer.devMode.dmCollate != DMCOLLATE_FALSE;
  options.pageRanges = job.pageRanges;
  return options;
}

BOOL send(const Job& job) {
  using namespace platform::print;
  // A named output file wins over every kind of printer, so this test has to come first.
  if (!job.output.empty() || job.printer.target == Target::PdfPrinter) {
    return deliverPdfJob(job.pdf, job.title, job.output);
  }
  if (job.printer.target == Target::Uri)
    return submitToPrinterUri(job.printer.name, job.pdf, job.title, optionsOf(job));
  // A printer of the list that has gone since the DC was made is not sent to.
  if (!findPrinter(job.printer.name)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  return submitToQueue(job.printer.name, job.pdf, job.title, optionsOf(job));
}

// The open document of a printer DC, or none (SP_ERROR's last error set).
std::shared_ptr<Job> openDocument(HDC dc) {
  auto job = jobOf(dc);
  if (job != nullptr && (!job->started || job->ended)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return job;
}

}  // namespace

HDC CreateDC(LPCSTR, LPCSTR device, LPCSTR, const DEVMODE* devMode) {
  const auto printer = device != nullptr ? choosePrinter(device, devMode) : std::nullopt;
  if (!printer) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  auto job = std::make_shared<Job>();
  job->printer = *printer;
  HDC dc = createJobDC(deviceOf(*printer), &job->pdf);
  if (dc == nullptr) return nullptr;
  std::lock_guard lock(jobsMutex);
  // Nothing here is told when a DC is deleted, so stale entries are cleared whenever a new one is
  // added.
  forgetDeletedDCs();
  jobs[dc] = std::move(job);
  return dc;
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* devMode) {
  return CreateDC(driver, device, port, devMode);
}

int StartDoc(HDC dc, const DOCINFO* info) {
  const auto job = jobOf(dc);
  // Another page DC (a recording or a plain PDF file) keeps its document in platform/gdi.
  if (job == nullptr) {
    return platform::startDocument(dc, info != nullptr ? info->lpszDocName : nullptr,
                                   info != nullptr ? info->lpszOutput : nullptr);
  }
  if (job->started) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  // Only a queue can have left the list; a URI was never looked up there.
  if (job->printer.target == Target::Queue && !platform::print::findPrinter(job->printer.name)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return SP_ERROR;
  }
  job->title = info != nullptr && info->lpszDocName != nullptr ? info->lpszDocName : "Document";
  job->output = info != nullptr && info->lpszOutput != nullptr ? info->lpszOutput : "";
  platform::setDocumentTitle(dc, platform::cp1252ToUtf8(job->title));
  job->started = true;
  // The lock is for lastJobId, shared by all DCs; the first id is 1.
  std::lock_guard lock(jobsMutex);
  job->id = ++lastJobId;
  return job->id;
}

int StartPage(HDC dc) {
  if (!platform::print::isPrinterDC(dc)) return platform::startDocumentPage(dc);
  return openDocument(dc) != nullptr && platform::startPage(dc) ? 1 : SP_ERROR;
}

int EndPage(HDC dc) {
  if (!platform::print::isPrinterDC(dc)) return platform::endDocumentPage(dc);
  return openDocument(dc) != nullptr && platform::endPage(dc) ? 1 : SP_ERROR;
}

int EndDoc(HDC dc) {
  if (!platform::print::isPrinterDC(dc)) return platform::endDocument(dc);
  const auto job = openDocument(dc);
  if (job == nullptr) return SP_ERROR;
  // Set before closing and sending, so a failure in either still ends the document and a second
  // EndDoc is refused.
  job->ended = true;
  // The PDF has to be complete before send reads it through the Job's own descriptor.
  if (!platform::closeDocument(dc)) return SP_ERROR;
  return send(*job) ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
  if (!platform::print::isPrinterDC(dc)) return platform::abortDocument(dc);
  const auto job = openDocument(dc);
  if (job == nullptr) return SP_ERROR;
  job->ended = true;
  platform::closeDocument(dc);
  return 1;
}

namespace platform::print {

bool isPrinterDC(HDC dc) { return jobOf(dc) != nullptr; }

BOOL setJobPageRanges(HDC dc, const std::string& ranges) {
  const auto job = jobOf(dc);
  if (job == nullptr) return FALSE;
  // Read only when EndDoc sends the job, so it may be set before or after StartDoc; delivery to a
  // file does not use it.
  job->pageRanges = ranges;
  return TRUE;
}

SIZE paperSize(short dmPaperSize) {
  switch (dmPaperSize) {
    case DMPAPER_LEGAL:
      return {8500, 14000};
    case DMPAPER_EXECUTIVE:
      return {7250, 10500};
    case DMPAPER_A3:
      return {11693, 16535};
    case DMPAPER_A4:
      return {8268, 11693};
    case DMPAPER_A5:
      return {5827, 8268};
    default:
      return {8500, 11000};
  }
}

}  // namespace platform::print
