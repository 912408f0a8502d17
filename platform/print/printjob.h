// Print jobs to CUPS: a finished document (a PDF, or raw bytes for the printer) submitted as one job.
//  - submitToQueue: a queue of the local scheduler ("name" or "name/instance"); the printers of
//    platform/print/printers.h that CUPS lists.
//  - submitToHostQueue: a queue on another host's scheduler (a network share "\\host\queue"), usually
//    raw.
//  - submitToPrinterUri: a printer given by its URI ("ipp://host:port/path", "ipps://..."), with no
//    scheduler between: the job goes to the device itself. Never used for a queue.
// The document is read from an open file from its start (the caller keeps the file). The job is named
// `title` (Windows-1252, sent as UTF-8); the options carry the copies, the collation and the pages.
// Failures answer FALSE with the last error: ERROR_INVALID_PRINTER_NAME for a queue or URI that names
// no printer, ERROR_NOT_READY when the scheduler or printer cannot be reached, ERROR_PRINT_CANCELLED when
// it refuses or fails the job (or the document cannot be read); lastJobError() tells CUPS's words.
// A printer busy with another job is asked again, once a second, for up to a minute.
// Each call blocks until the document is sent; any thread may call (each call has its own connection).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/wintypes.h"

#define ERROR_PRINT_CANCELLED 63L

namespace platform::print {

inline constexpr const char* kFormatPdf = "application/pdf";
inline constexpr const char* kFormatRaw = "application/vnd.cups-raw";

struct JobOptions {
  int copies = 1;
  bool collate = true;     // with several copies: each copy whole, in turn
  std::string pageRanges;  // "1-3,5"; empty: every page
  std::string format = kFormatPdf;
};

BOOL submitToQueue(const std::string& queue, int document, const std::string& title, const JobOptions& options);
BOOL submitToHostQueue(const std::string& host, const std::string& queue, int document, const std::string& title,
                       const JobOptions& options);
BOOL submitToPrinterUri(const std::string& uri, int document, const std::string& title, const JobOptions& options);
// A network share's raw job: "\\host\queue" (or "//host/queue") and a file of the printer's own bytes.
BOOL submitRawToShare(const std::string& share, const std::string& path, const std::string& title);

// CUPS's text for the calling thread's last failed submission.
std::string lastJobError();

// Reads the open file `from` from its start, handing each piece read to `take` until the end or until
// `take` answers false; false then, or with the last error when reading fails.
bool forEachChunk(int from, const std::function<bool(const char*, std::size_t)>& take);
// Writes every byte to the open file; false with the last error.
bool writeAll(int to, const char* data, std::size_t size);
// Copies the whole of `from` (from its start) into `to`; false with the last error.
bool copyFileData(int from, int to);

}  // namespace platform::print
