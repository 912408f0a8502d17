// Printers of the print system: EnumPrinters (levels 1, 2 and 4), GetDefaultPrinter, OpenPrinter /
// GetPrinter / ClosePrinter, and the DEVMODE a printer's settings travel in. Printers are the CUPS
// destinations (cupsGetDests) of the local machine.
//
// A destination becomes a printer thus: pPrinterName its name ("name/instance" for an instance); for a
// printer shared from another server (a remote destination, CUPS's remote bit in "printer-type", whose
// "printer-uri-supported" names the queue; or one whose "device-uri" is an ipp:, ipps:, http: or https:
// address ".../printers/queue" or ".../classes/queue" of a host other than localhost) pServerName
// "\\host" and pShareName the queue's name,
// Attributes PRINTER_ATTRIBUTE_NETWORK; otherwise no server, pShareName its name when
// "printer-is-shared" is "true" (PRINTER_ATTRIBUTE_SHARED), Attributes PRINTER_ATTRIBUTE_LOCAL; both with
// PRINTER_ATTRIBUTE_QUEUED, and PRINTER_ATTRIBUTE_DEFAULT for the default destination. pPortName is
// "device-uri", pDriverName "printer-make-and-model", pComment "printer-info", pLocation
// "printer-location" (empty texts when the option is missing). Status from "printer-state" (4 printing:
// PRINTER_STATUS_PRINTING, 5 stopped: PRINTER_STATUS_PAUSED) and "printer-state-reasons" (offline:
// PRINTER_STATUS_OFFLINE, media-empty: PRINTER_STATUS_PAPER_OUT, media-jam: PRINTER_STATUS_PAPER_JAM; each
// as it is or with "-error" or "-report", not with "-warning").
// pDevMode: dmDeviceName the name (cut to 31 characters), dmCopies from "copies" (1), dmCollate from
// "collate" (DMCOLLATE_TRUE unless "false"), dmOrientation from "orientation-requested" (4 or 5:
// landscape), dmPaperSize from "media" (names with "letter", "legal", "a4", "a3", "a5", "executive";
// letter when missing or unknown), dmFields naming those four.
//
// Every list ends with the virtual PDF printer (platform/print/pdfprinter.h), the default only when it is
// alone.
//
// Enumeration order: the default printer first, then by name (as cupsGetDests answers them). Flags:
// PRINTER_ENUM_DEFAULT the default printer alone; PRINTER_ENUM_LOCAL the local printers (with a null or
// empty name, PRINTER_ENUM_NAME too); PRINTER_ENUM_CONNECTIONS the printers from other servers; both
// together, all. Buffers: structures first, then their texts and DEVMODEs; a buffer too small answers
// FALSE with ERROR_INSUFFICIENT_BUFFER and the bytes needed; an unknown level ERROR_INVALID_LEVEL.
//
// The printer list for tests: CUPS does not run everywhere, so the list may come from elsewhere:
//  - platform::print::useFixedPrinters(list) makes the calling process see that list (in its order) until
//    platform::print::useSystemPrinters(); each entry stands for one destination, with its options;
//  - the environment variable PLATFORM_PRINTERS names a file with such a list, read at each enumeration,
//    for child processes: one printer a line, "name" or "*name" for the default, then tab-separated
//    "option=value" pairs (e.g. "*Accounting\tprinter-info=HP LaserJet\tdevice-uri=socket://10.0.0.9").
//    An unreadable file is an empty list.
// A fixed list in the process goes before the environment variable.
//
// Every function may be called from any thread (CUPS is asked afresh at each call).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

#define ERROR_INVALID_LEVEL 124L
#define ERROR_INVALID_PRINTER_NAME 1801L

#define PRINTER_ENUM_DEFAULT 0x00000001
#define PRINTER_ENUM_LOCAL 0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
#define PRINTER_ENUM_FAVORITE 0x00000004
#define PRINTER_ENUM_NAME 0x00000008
#define PRINTER_ENUM_REMOTE 0x00000010
#define PRINTER_ENUM_SHARED 0x00000020
#define PRINTER_ENUM_NETWORK 0x00000040
#define PRINTER_ENUM_ICON8 0x00800000

#define PRINTER_ATTRIBUTE_QUEUED 0x00000001
#define PRINTER_ATTRIBUTE_DIRECT 0x00000002
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004
#define PRINTER_ATTRIBUTE_SHARED 0x00000008
#define PRINTER_ATTRIBUTE_NETWORK 0x00000010
#define PRINTER_ATTRIBUTE_HIDDEN 0x00000020
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040

#define PRINTER_STATUS_PAUSED 0x00000001
#define PRINTER_STATUS_ERROR 0x00000002
#define PRINTER_STATUS_PENDING_DELETION 0x00000004
#define PRINTER_STATUS_PAPER_JAM 0x00000008
#define PRINTER_STATUS_PAPER_OUT 0x00000010
#define PRINTER_STATUS_OFFLINE 0x00000080
#define PRINTER_STATUS_BUSY 0x00000200
#define PRINTER_STATUS_PRINTING 0x00000400

// DEVMODE fields.
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L
#define DM_COLLATE 0x00008000L
#define DM_FORMNAME 0x00010000L

#define DM_SPECVERSION 0x0401
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_EXECUTIVE 7
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMCOLLATE_FALSE 0
#define DMCOLLATE_TRUE 1
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

// A printer's settings; dmDriverExtra driver bytes may follow dmSize bytes of it.
struct DEVMODE {
  char dmDeviceName[CCHDEVICENAME] = {};
  WORD dmSpecVersion = DM_SPECVERSION;
  WORD dmDriverVersion = 0;
  WORD dmSize = 0;  // sizeof(DEVMODE)
  WORD dmDriverExtra = 0;
  DWORD dmFields = 0;
  short dmOrientation = 0;
  short dmPaperSize = 0;
  short dmPaperLength = 0;
  short dmPaperWidth = 0;
  short dmScale = 0;
  short dmCopies = 0;
  short dmDefaultSource = 0;
  short dmPrintQuality = 0;
  short dmColor = 0;
  short dmDuplex = 0;
  short dmYResolution = 0;
  short dmTTOption = 0;
  short dmCollate = 0;
  char dmFormName[CCHFORMNAME] = {};
  WORD dmLogPixels = 0;
  DWORD dmBitsPerPel = 0;
  DWORD dmPelsWidth = 0;
  DWORD dmPelsHeight = 0;
  DWORD dmNup = 0;
  DWORD dmDisplayFrequency = 0;
};
using PDEVMODE = DEVMODE*;
using LPDEVMODE = DEVMODE*;

struct PRINTER_INFO_1 {
  DWORD Flags;
  LPSTR pDescription;  // "name,driver,location"
  LPSTR pName;
  LPSTR pComment;
};

struct PRINTER_INFO_2 {
  LPSTR pServerName;  // null for a local printer
  LPSTR pPrinterName;
  LPSTR pShareName;  // null when not shared
  LPSTR pPortName;
  LPSTR pDriverName;
  LPSTR pComment;
  LPSTR pLocation;
  LPDEVMODE pDevMode;
  LPSTR pSepFile;
  LPSTR pPrintProcessor;
  LPSTR pDatatype;
  LPSTR pParameters;
  void* pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};

struct PRINTER_INFO_4 {
  LPSTR pPrinterName;
  LPSTR pServerName;
  DWORD Attributes;
};

// Accepted and not used: every opening reads the printer.
struct PRINTER_DEFAULTS {
  LPSTR pDatatype;
  LPDEVMODE pDevMode;
  DWORD DesiredAccess;
};

BOOL EnumPrinters(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed,
                  LPDWORD returned);
// The default printer's name; FALSE with ERROR_INSUFFICIENT_BUFFER (and *size the characters needed,
// the NUL included) when it does not fit, with ERROR_FILE_NOT_FOUND when there is none.
BOOL GetDefaultPrinter(LPSTR buffer, LPDWORD size);
// Opens a printer by name (a local name or "\\server\share"); FALSE with ERROR_INVALID_PRINTER_NAME for
// an unknown one. The handle is closed with ClosePrinter. The printer's information is read when it is
// opened.
BOOL OpenPrinter(LPCSTR name, HANDLE* printer, PRINTER_DEFAULTS* defaults);
// The opened printer's information at level 1, 2 or 4, laid out as EnumPrinters lays out one printer.
BOOL GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed);
BOOL ClosePrinter(HANDLE printer);

namespace platform::print {

// One destination of the fixed list: its name, whether it is the default, and its CUPS options.
struct PrinterEntry {
  std::string name;
  bool isDefault = false;
  std::map<std::string, std::string> options;
};

void useFixedPrinters(std::vector<PrinterEntry> printers);
void useSystemPrinters();

// A printer as level 2 tells it, for the layer's own dialogs.
struct PrinterDetails {
  std::string name;
  std::string server;  // "\\host", empty for a local printer
  std::string share;
  std::string port;
  std::string driver;
  std::string comment;
  std::string location;
  DWORD attributes = 0;
  DWORD status = 0;
  DWORD jobs = 0;
  DEVMODE devMode{};

  bool isDefault() const { return (attributes & PRINTER_ATTRIBUTE_DEFAULT) != 0; }
};

// Every printer (local and connected), the default first.
std::vector<PrinterDetails> printerList();
// The printer a name opens (as OpenPrinter takes it); none for an unknown printer.
std::optional<PrinterDetails> findPrinter(const std::string& name);
// The printer's DEVMODE as pDevMode holds it; false for an unknown printer.
bool printerDevMode(const std::string& name, DEVMODE* devMode);

}  // namespace platform::print
