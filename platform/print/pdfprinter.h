// The virtual PDF printer: a printer in every printer list (EnumPrinters, the print dialog, the fixed test
// lists too), so that printing works on a machine without printers. It is local, never shared, prints on
// Letter paper with no unprintable border, and is the default printer only when it is the only printer.
//
// Its jobs are PDF files:
//  - with an output file (DOCINFO's lpszOutput), the job is written to that file;
//  - otherwise into the PDF folder, named after the job title (pdfFileName): the folder set with
//    setPdfFolder (the framework hands it its configuration value PDFDIR, else AUSER), else the
//    environment's PDFDIR, else the environment's AUSER;
// an existing file of that name is replaced. No folder at all answers ERROR_PATH_NOT_FOUND.
//
// Any thread may call these; the folder setting is process-wide.
#pragma once

#include <string>

#include "platform/core/wintypes.h"
#include "platform/print/printers.h"

namespace platform::print {

inline constexpr const char* kPdfPrinterName = "PDF Printer";
inline constexpr const char* kPdfPrinterPort = "PDF:";

// The printer as a destination of the printer list.
PrinterEntry pdfPrinterEntry(bool isDefault);
bool isPdfPrinter(const std::string& name);

// The folder for jobs without an output file; empty: the environment decides.
void setPdfFolder(std::string folder);
// The folder jobs without an output file go to (ending with '/'); empty when none is set.
std::string pdfFolder();
// A file name made from a job title: path separators, control and reserved characters become '_',
// surrounding blanks and dots go, ".pdf" is added unless the title ends with it; "Document.pdf" for a
// title with nothing left.
std::string pdfFileName(const std::string& title);

// Writes the finished PDF read from the open file `pdf` (from its start; the caller keeps it) where a job
// titled `title` belongs: `output` when not empty, else the PDF folder. FALSE with the last error when
// it cannot be written (a partly written file is removed).
BOOL deliverPdfJob(int pdf, const std::string& title, const std::string& output);

}  // namespace platform::print
