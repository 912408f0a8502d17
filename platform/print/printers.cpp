/*
 * Printers are gathered as name and option entries from one of three sources, turned into
 * PrinterDetails, and served through the Windows spooler calls. The source is a fixed list if one
 * is set, else the file named by PLATFORM_PRINTERS, else CUPS; a virtual PDF printer is added to
 * it. Nothing is cached: each lookup or enumeration reads the source again, while an open printer
 * handle keeps the details found when it was opened. Structures for callers are laid out by
 * InfoPacker, and fixedMutex guards only the fixed list.
 */
#include "platform/print/printers.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/handles.h"
#include "platform/core/lasterror.h"
#include "platform/print/infopacker.h"
#include "platform/print/pdfprinter.h"

namespace {

using platform::print::PrinterEntry;

// Where the destinations come from

std::mutex fixedMutex;
// An empty optional means no override. An empty vector is still an override, which leaves just the
// PDF printer.
std::optional<std::vector<PrinterEntry>> fixedPrinters;

std::vector<PrinterEntry> cupsDestinations() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests(&dests);
  std::vector<PrinterEntry> entries;
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& dest = dests[i];
    PrinterEntry entry;
    // CUPS keeps an instance apart from its queue; the two are joined as "queue/instance", so each
    // instance is listed as a printer of its own.
    entry.name = dest.instance != nullptr ? std::string(dest.name) + "/" + dest.instance : dest.name;
    entry.isDefault = dest.is_default != 0;
    for (int o = 0; o < dest.num_options; ++o) entry.options[dest.options[o].name] = dest.options[o].value;
    entries.push_back(std::move(entry));
  }
  // The entries hold their own copies of the strings, so the CUPS array can be freed before they
  // are returned.
  cupsFreeDests(count, dests);
  return entries;
}

// One line of a printer list file: "[*]name" and tab-separated "option=value" pairs.
std::optional<PrinterEntry> parsePrinterLine(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // The test is <= so that an empty line still gives one empty field, which makes fields.front()
  // valid below. For "*Office\tcopies=2" the fields are "*Office" and "copies=2", giving the
  // default printer "Office" with copies set to 2.
  while (start <= line.size()) {
    std::size_t end = line.find('\t', start);
    if (end == std::string::npos) end = line.size();
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  PrinterEntry entry;
  entry.name = fields.front();
  if (entry.name.starts_with("*")) {
    entry.isDefault = true;
    entry.name.erase(0, 1);
  }
  if (entry.name.empty()) return std::nullopt;
  for (std::size_t i = 1; i < fields.size(); ++i) {
    // The split is at the first '=', so a value may contain more of them. A field without one is
    // skipped, and a repeated option keeps its last value.
    const std::size_t equals = fields[i].find('=');
    if (equals != std::string::npos) entry.options[fields[i].substr(0, equals)] = fields[i].substr(equals + 1);
  }
  return entry;
}

std::vector<PrinterEntry> fileDestinations(const char* path) {
  std::vector<PrinterEntry> entries;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    // Files with Windows line ends would otherwise leave a carriage return on the last value, or
    // on the name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto entry = parsePrinterLine(line)) entries.push_back(std::move(*entry));
  }
  return entries;
}

std::vector<PrinterEntry> listedDestinations() {
  {
    std::lock_guard lock(fixedMutex);
    // Returns a copy made under the lock, so the caller can go through it while another thread
    // replaces the list.
    if (fixedPrinters) return *fixedPrinters;
  }
  // The variable is read on each call. Once it names a file, CUPS is not asked, even if the file
  // cannot be opened and gives no entries.
  if (const char* file = std::getenv("PLATFORM_PRINTERS"); file != nullptr && *file != '\0') {
    return fileDestinations(file);
  }
  return cupsDestinations();
}

// The listed destinations and, last, the virtual PDF printer (unless a destination takes its name).
std::vector<PrinterEntry> destinations() {
  std::vector<PrinterEntry> entries = listedDestinations();
  const bool taken = std::any_of(entries.begin(), entries.end(),
                                 [](const PrinterEntry& entry) { return platform::print::isPdfPrinter(entry.name); });
  // The argument is true when the source listed nothing and the PDF printer is the only one.
  if (!taken) entries.push_back(platform::print::pdfPrinterEntry(entries.empty()));
  return entries;
}

// A destination as a printer

using Printer = platform::print::PrinterDetails;

// A missing option reads as empty text, so callers need no separate test: strtol and strtoul turn
// it into 0, and comparisons with a keyword fail.
std::string option(const PrinterEntry& entry, const char* name) {
  const auto found = entry.options.find(name);
  return found != entry.options.end() ? found->second : std::string();
}

std::string lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for the negative values that plain
  // char can give for accented letters.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

struct QueueAddress {
  std::string host;
  std::string queue;
};

// The host and queue of "ipp://host[:port]/printers/queue" (also ipps, http, https, and /classes/).
std::optional<QueueAddress> queueAddress(const std::string& uri) {
  const std::string scheme = lower(uri.substr(0, uri.find("://")));
  if (scheme != "ipp" && scheme != "ipps" && scheme != "http" && scheme != "https") return std::nullopt;
  const std::size_t hostStart = uri.find("://") + 3;
  const std::size_t pathStart = uri.find('/', hostStart);
  if (pathStart == std::string::npos) return std::nullopt;
  std::string host = uri.substr(hostStart, pathStart - hostStart);
  // Drops a user name and then a port: "user@host:631" becomes "host:631" and then "host". A
  // bracketed IPv6 address ending in ']' has no port, so its last colon must stay.
  if (const std::size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  if (const std::size_t colon = host.rfind(':'); colon != std::string::npos && host.back() != ']') {
    host.erase(colon);
  }
  const std::string path = uri.substr(pathStart);
  for (const char* folder : {"/printers/", "/classes/"}) {
    if (const std::size_t at = path.find(folder); at != std::string::npos) {
      const std::string queue = path.substr(at + std::strlen(folder));
      // The queue must be the last part of the path. "/printers/office" gives "office", while
      // "/printers/office/jobs" gives nothing.
      if (!queue.empty() && queue.find('/') == std::string::npos && !host.empty()) return QueueAddress{host, queue};
    }
  }
  return std::nullopt;
}

// A bit of the "printer-type" option, which arrives as decimal text.
constexpr unsigned long kCupsPrinterRemote = 0x0002;

std::optional<QueueAddress> remoteQueue(const PrinterEntry& entry) {
  const bool remote = (std::strtoul(option(entry, "printer-type").c_str(), nullptr, 10) & kCupsPrinterRemote) != 0;
  if (remote) {
    if (auto address = queueAddress(option(entry, "printer-uri-supported"))) return address;
  }
  const auto address = queueAddress(option(entry, "device-uri"));
  if (!address || lower(address->host) == "localhost" || address->host == "127.0.0.1") return std::nullopt;
  return address;
}

// Looks for a paper word anywhere in the media name, so "iso_a4_210x297mm" gives A4 and
// "na_legal_8.5x14in" Legal. The first match in the list's order wins; an empty or unknown name
// gives Letter.
short paperSizeOf(const std::string& media) {
  const std::string name = lower(media);
  struct Paper {
    const char* word;
    short size;
  };
  for (const Paper& paper :
       {Paper{"letter", DMPAPER_LETTER}, Paper{"legal", DMPAPER_LEGAL}, Paper{"executive", DMPAPER_EXECUTIVE},
        Paper{"a4", DMPAPER_A4}, Paper{"a3", DMPAPER_A3}, Paper{"a5", DMPAPER_A5}}) {
    if (name.find(paper.word) != std::string::npos) return paper.size;
  }
  return DMPAPER_LETTER;
}

DEVMODE devModeOf(const PrinterEntry& entry) {
  DEVMODE devMode{};
  // At most CCHDEVICENAME - 1 characters are copied into a zeroed structure, so the name stays
  // terminated; a longer one is cut.
  std::strncpy(devMode.dmDeviceName, entry.name.c_str(), CCHDEVICENAME - 1);
  devMode.dmSize = sizeof(DEVMODE);
  devMode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE;
  const std::string orientation = option(entry, "orientation-requested");
  // In IPP, 4 is landscape and 5 reverse landscape; portrait, reverse portrait and a missing value
  // all become portrait.
  devMode.dmOrientation = orientation == "4" || orientation == "5" ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  devMode.dmPaperSize = paperSizeOf(option(entry, "media"));
  const long copies = std::strtol(option(entry, "copies").c_str(), nullptr, 10);
  // The range check comes before the cast to short: 9999 fits, while 0, a missing value or 10000
  // gives 1.
  devMode.dmCopies = static_cast<short>(copies >= 1 && copies <= 9999 ? copies : 1);
  devMode.dmCollate = lower(option(entry, "collate")) == "false" ? DMCOLLATE_FALSE : DMCOLLATE_TRUE;
  return devMode;
}

// Whether the comma-separated state reasons hold `keyword` as it is or with "-error" or "-report"
// ("-warning" reasons do not stop the printer).
bool hasReason(const std::string& reasons, const std::string& keyword) {
  std::size_t start = 0;
  while (start <= reasons.size()) {
    std::size_t end = reasons.find(',', start);
    if (end == std::string::npos) end = reasons.size();
    const std::string reason = reasons.substr(start, end - start);
    // The whole reason must match, so "media-empty-error" counts as "media-empty" but
    // "media-empty-warning" does not.
    if (reason == keyword || reason == keyword + "-error" || reason == keyword + "-report") return true;
    start = end + 1;
  }
  return false;
}

DWORD statusOf(const PrinterEntry& entry) {
  DWORD status = 0;
  const std::string state = option(entry, "printer-state");
  // IPP printer states: 4 is processing and 5 stopped. An idle printer (3) adds no bit, and
  // reasons may add theirs to any state.
  if (state == "4") status |= PRINTER_STATUS_PRINTING;
  if (state == "5") status |= PRINTER_STATUS_PAUSED;
  const std::string reasons = option(entry, "printer-state-reasons");
  if (hasReason(reasons, "offline")) status |= PRINTER_STATUS_OFFLINE;
  if (hasReason(reasons, "media-empty")) status |= PRINTER_STATUS_PAPER_OUT;
  if (hasReason(reasons, "media-jam")) status |= PRINTER_STATUS_PAPER_JAM;
  return status;
}

Printer printerOf(const PrinterEntry& entry) {
  Printer printer;
  printer.name = entry.name;
  printer.port = option(entry, "device-uri");
  printer.driver = option(entry, "printer-make-and-model");
  printer.comment = option(entry, "printer-info");
  printer.location = option(entry, "printer-location");
  printer.attributes = PRINTER_ATTRIBUTE_QUEUED;
  // The server name is set only in this branch, and isNetwork relies on that to tell connections
  // from local printers. A local printer can still have a share name, which is its own name.
  if (const auto remote = remoteQueue(entry)) {
    printer.server = "\\\\" + remote->host;
    printer.share = remote->queue;
    printer.attributes |= PRINTER_ATTRIBUTE_NETWORK;
  } else {
    printer.attributes |= PRINTER_ATTRIBUTE_LOCAL;
    if (lower(option(entry, "printer-is-shared")) == "true") {
      printer.share = entry.name;
      printer.attributes |= PRINTER_ATTRIBUTE_SHARED;
    }
  }
  if (entry.isDefault) printer.attributes |= PRINTER_ATTRIBUTE_DEFAULT;
  printer.status = statusOf(entry);
  printer.jobs = static_cast<DWORD>(std::strtoul(option(entry, "queued-job-count").c_str(), nullptr, 10));
  printer.devMode = devModeOf(entry);
  return printer;
}

}  // namespace

// The printers, the default first.
std::vector<Printer> platform::print::printerList() {
  std::vector<Printer> result;
  for (const PrinterEntry& entry : destinations()) result.push_back(printerOf(entry));
  // The order matters to GetDefaultPrinter, which looks only at the first entry. The partition is
  // stable, so the others keep the order of their source.
  std::stable_partition(result.begin(), result.end(),
                        [](const Printer& p) { return (p.attributes & PRINTER_ATTRIBUTE_DEFAULT) != 0; });
  return result;
}

namespace {

bool isNetwork(const Printer& printer) { return !printer.server.empty(); }

bool sameName(const std::string& a, const std::string& b) { return lower(a) == lower(b); }

}  // namespace

// Reads the whole list anew, so the answer shows the printer's present state. A network printer
// also answers to its share: server "\\host" and share "office" match "\\HOST\Office".
std::optional<Printer> platform::print::findPrinter(const std::string& name) {
  for (const Printer& printer : printerList()) {
    if (sameName(printer.name, name)) return printer;
    if (isNetwork(printer) && sameName(printer.server + "\\" + printer.share, name)) return printer;
  }
  return std::nullopt;
}

namespace {

// Laying printers out in a caller's buffer

using platform::print::InfoPacker;

// As in the other levels, the structure is filled on the stack and copied only if the packer gives
// a place for it. The texts go to the packer either way.
void packLevel1(InfoPacker& packer, const Printer& p, std::size_t index) {
  PRINTER_INFO_1 info{};
  info.Flags = PRINTER_ENUM_ICON8;
  info.pDescription = packer.text(p.name + "," + p.driver + "," + p.location);
  info.pName = packer.text(p.name);
  info.pComment = packer.text(p.comment);
  if (auto* place = packer.structure<PRINTER_INFO_1>(index)) *place = info;
}

void packLevel2(InfoPacker& packer, const Printer& p, std::size_t index) {
  PRINTER_INFO_2 info{};
  // Server and share are often empty, so they go through optionalText, unlike the fields that use
  // text even when empty.
  info.pServerName = packer.optionalText(p.server);
  info.pPrinterName = packer.text(p.name);
  info.pShareName = packer.optionalText(p.share);
  info.pPortName = packer.text(p.port);
  info.pDriverName = packer.text(p.driver);
  info.pComment = packer.text(p.comment);
  info.pLocation = packer.text(p.location);
  info.pDevMode = packer.devMode(p.devMode);
  info.pSepFile = packer.text("");
  info.pPrintProcessor = packer.text("");
  info.pDatatype = packer.text("RAW");
  info.pParameters = packer.text("");
  info.Attributes = p.attributes;
  info.Priority = 1;
  info.Status = p.status;
  info.cJobs = p.jobs;
  if (auto* place = packer.structure<PRINTER_INFO_2>(index)) *place = info;
}

void packLevel4(InfoPacker& packer, const Printer& p, std::size_t index) {
  PRINTER_INFO_4 info{};
  info.pPrinterName = packer.text(p.name);
  info.pServerName = packer.optionalText(p.server);
  info.Attributes = p.attributes;
  if (auto* place = packer.structure<PRINTER_INFO_4>(index)) *place = info;
}

// Zero marks a level that is not supported. EnumPrinters and GetPrinter test for it before laying
// out, since pack would silently write nothing for such a level.
std::size_t structureSize(DWORD level) {
  switch (level) {
    case 1:
      return sizeof(PRINTER_INFO_1);
    case 2:
      return sizeof(PRINTER_INFO_2);
    case 4:
      return sizeof(PRINTER_INFO_4);
    default:
      return 0;
  }
}

void pack(InfoPacker& packer, DWORD level, const std::vector<Printer>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (level == 1) packLevel1(packer, list[i], i);
    if (level == 2) packLevel2(packer, list[i], i);
    if (level == 4) packLevel4(packer, list[i], i);
  }
}

// Lays the printers out; FALSE with ERROR_INSUFFICIENT_BUFFER when they do not fit.
BOOL layOut(DWORD level, const std::vector<Printer>& list, LPBYTE buffer, DWORD bufferSize, LPDWORD needed) {
  return platform::print::layOutInfo(
      structureSize(level) * list.size(), [&](InfoPacker& packer) { pack(packer, level, list); }, buffer,
      bufferSize, needed);
}

std::vector<Printer> selected(DWORD flags, LPCSTR name) {
  std::vector<Printer> all = platform::print::printerList();
  std::vector<Printer> chosen;
  // PRINTER_ENUM_NAME without a name means this machine, so it selects the same printers as
  // PRINTER_ENUM_LOCAL. With a name it selects nothing here.
  const bool byName = (flags & PRINTER_ENUM_NAME) != 0 && (name == nullptr || *name == '\0');
  for (const Printer& printer : all) {
    const bool isDefault = (printer.attributes & PRINTER_ATTRIBUTE_DEFAULT) != 0;
    // PRINTER_ENUM_DEFAULT overrides the other flags: only default printers are taken, local or
    // not.
    if ((flags & PRINTER_ENUM_DEFAULT) != 0) {
      if (isDefault) chosen.push_back(printer);
      continue;
    }
    const bool local = !isNetwork(printer) && ((flags & PRINTER_ENUM_LOCAL) != 0 || byName);
    const bool connection = isNetwork(printer) && (flags & PRINTER_ENUM_CONNECTIONS) != 0;
    if (local || connection) chosen.push_back(printer);
  }
  return chosen;
}

// What an open printer handle refers to: a copy of the details as they were in OpenPrinter.
// GetPrinter answers from it, so a later change of status or job count shows only after opening
// again.
class PrinterObject : public platform::KernelObject {
 public:
  explicit PrinterObject(Printer p) : printer(std::move(p)) {}
  Printer printer;
};

}  // namespace

BOOL EnumPrinters(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed,
                  LPDWORD returned) {
  // Cleared first, so every failure below leaves a count of 0.
  if (returned != nullptr) *returned = 0;
  if (structureSize(level) == 0) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  const std::vector<Printer> list = selected(flags, name);
  if (!layOut(level, list, buffer, bufferSize, needed)) return FALSE;
  if (returned != nullptr) *returned = static_cast<DWORD>(list.size());
  return TRUE;
}

BOOL GetDefaultPrinter(LPSTR buffer, LPDWORD size) {
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::vector<Printer> list = platform::print::printerList();
  if (list.empty() || (list.front().attributes & PRINTER_ATTRIBUTE_DEFAULT) == 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  const std::string& name = list.front().name;
  // Counts the terminating null: "Office" needs 7. The size is written back on success and when
  // the buffer is missing or too small, so a first call with a null buffer tells how much to
  // allocate.
  const auto length = static_cast<DWORD>(name.size() + 1);
  if (buffer == nullptr || *size < length) {
    *size = length;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), length);
  *size = length;
  return TRUE;
}

BOOL OpenPrinter(LPCSTR name, HANDLE* printer, PRINTER_DEFAULTS*) {
  if (printer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *printer = nullptr;
  // A null name is treated like an unknown printer. The PRINTER_DEFAULTS argument is not used.
  auto found = name != nullptr ? platform::print::findPrinter(name) : std::nullopt;
  if (!found) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  *printer = platform::registerHandle(std::make_shared<PrinterObject>(std::move(*found)));
  return TRUE;
}

BOOL GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed) {
  const auto object = platform::lookupHandleAs<PrinterObject>(printer);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (structureSize(level) == 0) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  // The single printer is passed as a list of one, so it shares the layout code of EnumPrinters.
  return layOut(level, {object->printer}, buffer, bufferSize, needed);
}

BOOL ClosePrinter(HANDLE printer) {
  // The type is checked before releasing, so a handle to another kind of kernel object is refused
  // and stays open.
  if (platform::lookupHandleAs<PrinterObject>(printer) == nullptr || !platform::releaseHandle(printer)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

void platform::print::useFixedPrinters(std::vector<PrinterEntry> list) {
  std::lock_guard lock(fixedMutex);
  // Takes effect at the next lookup and lasts until useSystemPrinters; printer handles already
  // open keep their details.
  fixedPrinters = std::move(list);
}

void platform::print::useSystemPrinters() {
  std::lock_guard lock(fixedMutex);
  fixedPrinters.reset();
}

bool platform::print::printerDevMode(const std::string& name, DEVMODE* devMode) {
  const auto found = findPrinter(name);
  // A null devMode gives false even when the printer exists; on false nothing is written.
  if (!found || devMode == nullptr) return false;
  *devMode = found->devMode;
  return true;
}
