// Printer device contexts and their print jobs: CreateDC for a printer, then StartDoc, StartPage,
// EndPage, EndDoc (or AbortDoc). The pages are drawn on the vector canvas into one PDF document, which
// EndDoc hands on as one job.
//  - CreateDC(driver, device, port, devMode): `device` names a printer of the printer list
//    (platform/print/printers.h: its name in any case, or "\\server\share") or a printer by its URI
//    ("ipp://...", "ipps://..."). The driver ("WINSPOOL", null, or the driver name of a DEVNAMES) and the
//    port are not used. Null with ERROR_INVALID_PRINTER_NAME for a printer that is not there. CreateIC
//    makes the same DC (it may print too).
//  - The device: a raster printer of 600 dots per inch both ways; PHYSICALWIDTH and PHYSICALHEIGHT the
//    paper of the DEVMODE passed (dmPaperSize and dmOrientation as far as its dmFields name them), else
//    the printer's, Letter when unknown; PHYSICALOFFSETX/Y a quarter inch (none on the PDF printer);
//    HORZRES and VERTRES the printable area between equal borders. Every mapping mode works on it
//    (MM_HIENGLISH: a thousandth of an inch a unit).
//  - StartDoc: the job's title is lpszDocName ("Document" when null), also the PDF's metadata title;
//    lpszOutput, when given, names a file the PDF goes to instead of the printer. Answers the job's id
//    (above 0); SP_ERROR when the printer has left the list since the DC was made. One document a DC:
//    a second StartDoc answers SP_ERROR.
//  - StartPage / EndPage: above 0, or SP_ERROR out of turn.
//  - EndDoc: completes the PDF and sends it: to the output file; else the PDF printer's file
//    (platform/print/pdfprinter.h); else to the printer by URI; else to the CUPS queue, with the
//    DEVMODE's copies and collation and the pages of setJobPageRanges. Above 0 when sent.
//  - AbortDoc, and DeleteDC of a DC whose document is not ended: nothing is written or sent.
//  - Failures answer SP_ERROR (null for CreateDC) with the last error: ERROR_INVALID_PRINTER_NAME for a
//    printer that has gone, ERROR_NOT_READY for one that cannot be reached, ERROR_PRINT_CANCELLED for one
//    that refuses the job, a file's error for the output file, ERROR_INVALID_HANDLE for a DC that is no
//    printer DC.
//  - The page DCs of platform/gdi/pagedc.h (a recording, a PDF file) take the same calls: their document
//    is kept by platform/gdi/printdoc.h and nothing is sent.
// A DC is used by one thread at a time; different DCs may print on different threads.
#pragma once

#include <string>

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"
#include "platform/print/printers.h"

#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

#define DI_APPBANDING 0x00000001
#define DI_ROPS_READ_DESTINATION 0x00000002

struct DOCINFO {
  int cbSize = sizeof(DOCINFO);
  LPCSTR lpszDocName = nullptr;
  LPCSTR lpszOutput = nullptr;
  LPCSTR lpszDatatype = nullptr;
  DWORD fwType = 0;
};
using LPDOCINFO = DOCINFO*;

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* devMode);
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* devMode);
int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);

namespace platform::print {

// Whether the DC is a printer DC of CreateDC.
bool isPrinterDC(HDC dc);
// The pages the printer prints of the document ("1-3,5"); empty: all. FALSE for another DC.
BOOL setJobPageRanges(HDC dc, const std::string& ranges);
// Paper size in thousandths of an inch for a DMPAPER_ value (Letter for an unknown one), portrait.
SIZE paperSize(short dmPaperSize);

}  // namespace platform::print
