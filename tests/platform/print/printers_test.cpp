// Printers of the print system over a fixed destination list: the level 1, 2 and 4 layouts, the local,
// connection and default selections, buffers too small, the default printer, opening printers by name
// and by share, and the list from the PLATFORM_PRINTERS file.
#include "platform/print/printers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/lasterror.h"
#include "tests/support/tempdir.h"

namespace {

using platform::print::PrinterEntry;
using Names = std::vector<std::string>;

// Payroll stands first but is not the default, so a test can tell sorting from list order. It is a
// queue on another server, Accounting is a shared local printer with its own settings, and Labels
// has almost no options and so shows the defaults. Option values are strings, numbers and booleans
// included.
std::vector<PrinterEntry> officePrinters() {
  return {
      {"Payroll",
       false,
       {{"printer-type", "2"},
        {"printer-uri-supported", "ipp://hq-print.example:631/printers/payroll"},
        {"device-uri", "ipp://hq-print.example:631/printers/payroll"},
        {"printer-info", "Payroll on HQ"},
        {"printer-make-and-model", "HP LaserJet 4250"},
        {"printer-state", "4"}}},
      {"Accounting",
       true,
       {{"device-uri", "socket://10.0.0.9:9100"},
        {"printer-info", "Accounting LaserJet"},
        {"printer-location", "Room 12"},
        {"printer-make-and-model", "Generic PCL Laser"},
        {"printer-is-shared", "true"},
        {"printer-state", "3"},
        {"printer-state-reasons", "media-empty-warning,offline-report"},
        {"copies", "2"},
        {"collate", "false"},
        {"media", "iso_a4_210x297mm"},
        {"orientation-requested", "4"},
        {"queued-job-count", "3"}}},
      {"Labels", false, {{"device-uri", "usb://Zebra/LP2844"}, {"printer-state", "5"}}},
  };
}

class Printers : public ::testing::Test {
 protected:
  void SetUp() override { platform::print::useFixedPrinters(officePrinters()); }
  void TearDown() override { platform::print::useSystemPrinters(); }

  // EnumPrinters into a buffer of the size it asks for.
  std::vector<BYTE> enumerate(DWORD flags, DWORD level, DWORD* count) {
    // The first call has no room and is made for the size it reports. The extra byte keeps data()
    // non-null if that size were zero; it is not offered to the second call. The structures point
    // into the buffer, so it is returned whole and the caller must keep it while reading them.
    DWORD needed = 0;
    EnumPrinters(flags, nullptr, level, nullptr, 0, &needed, count);
    std::vector<BYTE> buffer(needed + 1);
    EXPECT_TRUE(EnumPrinters(flags, nullptr, level, buffer.data(), needed, &needed, count));
    return buffer;
  }
  Names namesAtLevel4(DWORD flags) {
    DWORD count = 0;
    // The names are copied into strings because the pointers in the entries end with this buffer.
    std::vector<BYTE> buffer = enumerate(flags, 4, &count);
    const auto* info = reinterpret_cast<const PRINTER_INFO_4*>(buffer.data());
    Names names;
    for (DWORD i = 0; i < count; ++i) names.emplace_back(info[i].pPrinterName);
    return names;
  }
};

// Keeps null apart from empty: a printer that is not shared has a null share name, while a missing
// comment is an empty string.
std::string text(LPCSTR value) { return value == nullptr ? "(null)" : value; }

TEST_F(Printers, LevelTwoTellsServerShareportDriverAndSettingsOfEachPrinter) {
  DWORD count = 0;
  std::vector<BYTE> buffer = enumerate(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, 2, &count);
  // Three destinations and the PDF printer, which the print system adds itself.
  ASSERT_EQ(count, 4u);  // the PDF printer last
  const auto* info = reinterpret_cast<const PRINTER_INFO_2*>(buffer.data());

  // Accounting is second in the list given and comes first here; the others keep their order
  // behind it.
  const PRINTER_INFO_2& accounting = info[0];  // the default comes first
  EXPECT_EQ(text(accounting.pPrinterName), "Accounting");
  EXPECT_EQ(text(accounting.pServerName), "(null)");
  // A shared local printer has no option for its share name, so its own name serves.
  EXPECT_EQ(text(accounting.pShareName), "Accounting");
  EXPECT_EQ(text(accounting.pPortName), "socket://10.0.0.9:9100");
  EXPECT_EQ(text(accounting.pDriverName), "Generic PCL Laser");
  EXPECT_EQ(text(accounting.pComment), "Accounting LaserJet");
  EXPECT_EQ(text(accounting.pLocation), "Room 12");
  EXPECT_EQ(accounting.Attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_LOCAL |
                                                      PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_DEFAULT));
  // State "3" adds no bit, and of the two reasons only the offline one does: a paper warning is no
  // reason to report the printer as out of paper. The other two printers show "4" as printing and
  // "5" as paused.
  EXPECT_EQ(accounting.Status, static_cast<DWORD>(PRINTER_STATUS_OFFLINE));
  EXPECT_EQ(accounting.cJobs, 3u);
  ASSERT_NE(accounting.pDevMode, nullptr);
  EXPECT_EQ(std::string(accounting.pDevMode->dmDeviceName), "Accounting");
  EXPECT_EQ(accounting.pDevMode->dmSize, sizeof(DEVMODE));
  EXPECT_EQ(accounting.pDevMode->dmCopies, 2);
  EXPECT_EQ(accounting.pDevMode->dmCollate, DMCOLLATE_FALSE);
  EXPECT_EQ(accounting.pDevMode->dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(accounting.pDevMode->dmOrientation, DMORIENT_LANDSCAPE);
  // Exact equality, so a setting filled in without its flag, or a flag without a setting, fails
  // here.
  EXPECT_EQ(accounting.pDevMode->dmFields, static_cast<DWORD>(DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE));

  const PRINTER_INFO_2& payroll = info[1];
  // Server and share come from the printer's URI: the host without its port gets two backslashes
  // in front, and the last part of the path is the share.
  EXPECT_EQ(text(payroll.pServerName), "\\\\hq-print.example");
  EXPECT_EQ(text(payroll.pShareName), "payroll");
  EXPECT_EQ(payroll.Attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_NETWORK));
  EXPECT_EQ(payroll.Status, static_cast<DWORD>(PRINTER_STATUS_PRINTING));
  // Payroll names no copies, collation, paper or orientation, so these four are the defaults.
  EXPECT_EQ(payroll.pDevMode->dmCopies, 1);
  EXPECT_EQ(payroll.pDevMode->dmCollate, DMCOLLATE_TRUE);
  EXPECT_EQ(payroll.pDevMode->dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(payroll.pDevMode->dmOrientation, DMORIENT_PORTRAIT);

  const PRINTER_INFO_2& labels = info[2];
  EXPECT_EQ(text(labels.pShareName), "(null)");
  EXPECT_EQ(text(labels.pComment), "");
  EXPECT_EQ(labels.Status, static_cast<DWORD>(PRINTER_STATUS_PAUSED));
  // Everything lies inside the buffer the call asked for.
  for (DWORD i = 0; i < count; ++i) {
    // Callers keep or free the buffer as one block. A DEVMODE held elsewhere would read correctly
    // in the checks above and fail only here.
    const auto* devMode = reinterpret_cast<const BYTE*>(info[i].pDevMode);
    EXPECT_GE(devMode, buffer.data());
    EXPECT_LE(devMode + sizeof(DEVMODE), buffer.data() + buffer.size());
  }
}

TEST_F(Printers, FlagsSelectLocalConnectedOrDefaultPrinters) {
  struct Case {
    const char* name;
    DWORD flags;
    Names names;
  };
  // The PDF printer counts as local and so is missing from the connections. The default flag
  // selects a single printer, and a search by name without a name answers like a local one.
  const Case cases[] = {
      {"local", PRINTER_ENUM_LOCAL, {"Accounting", "Labels", "PDF Printer"}},
      {"connections", PRINTER_ENUM_CONNECTIONS, {"Payroll"}},
      {"local and connections",
       PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS,
       {"Accounting", "Payroll", "Labels", "PDF Printer"}},
      {"the default", PRINTER_ENUM_DEFAULT, {"Accounting"}},
      {"by name, without one: the local ones", PRINTER_ENUM_NAME, {"Accounting", "Labels", "PDF Printer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(namesAtLevel4(c.flags), c.names);
  }
}

TEST_F(Printers, ThePdfPrinterIsInEveryListAndTheDefaultOnlyAlone) {
  struct Case {
    const char* name;
    std::vector<PrinterEntry> list;
    Names names;
    const char* defaultPrinter;  // null: none
  };
  // The PDF printer becomes the default when it is the only one; "Labels" without the default mark
  // leaves the system with none. In the last row the destination is matched without regard to case
  // and takes the built-in printer's place, so the list has one entry, not two.
  const Case cases[] = {
      {"with a default printer", officePrinters(), {"Accounting", "Payroll", "Labels", "PDF Printer"}, "Accounting"},
      {"without a default printer", {{"Labels", false, {}}}, {"Labels", "PDF Printer"}, nullptr},
      {"alone", {}, {"PDF Printer"}, "PDF Printer"},
      {"a destination of its name stands for it", {{"pdf printer", false, {}}}, {"pdf printer"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::print::useFixedPrinters(c.list);
    EXPECT_EQ(namesAtLevel4(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS), c.names);
    char name[64] = "";
    // The size goes in as the room in the buffer and comes back as the length of the name, so it
    // is set again for each case.
    DWORD size = sizeof name;
    EXPECT_EQ(GetDefaultPrinter(name, &size), c.defaultPrinter != nullptr);
    if (c.defaultPrinter != nullptr) {
      EXPECT_EQ(std::string(name), c.defaultPrinter);
    }
  }
  const auto pdf = platform::print::findPrinter("PDF Printer");
  ASSERT_TRUE(pdf);
  // The mask picks the three bits that tell where a printer lives and leaves the others, such as
  // the queue bit, out of the comparison.
  EXPECT_EQ(pdf->attributes & (PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_NETWORK),
            static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL));
  EXPECT_EQ(pdf->devMode.dmPaperSize, DMPAPER_LETTER);
}

TEST_F(Printers, LevelOneDescribesAndUnknownLevelsAreRefused) {
  DWORD count = 0;
  std::vector<BYTE> buffer = enumerate(PRINTER_ENUM_DEFAULT, 1, &count);
  ASSERT_EQ(count, 1u);
  const auto* info = reinterpret_cast<const PRINTER_INFO_1*>(buffer.data());
  // The description joins name, driver and location with commas.
  EXPECT_EQ(text(info->pDescription), "Accounting,Generic PCL Laser,Room 12");
  EXPECT_EQ(text(info->pName), "Accounting");
  EXPECT_EQ(text(info->pComment), "Accounting LaserJet");
  DWORD needed = 0;
  // The size of 0 would also be too small, so the error shows that the level is checked before the
  // buffer.
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 3, buffer.data(), 0, &needed, &count));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
}

TEST_F(Printers, ABufferTooSmallAnswersTheBytesNeededAndNothingReturned) {
  DWORD needed = 0;
  // A count that starts at 7 shows that the failing call itself writes the zero.
  DWORD count = 7;
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(count, 0u);
  // A lower bound that leaves room for strings of any length; the exact size is tested by the
  // calls below.
  EXPECT_GT(needed, 2 * sizeof(PRINTER_INFO_2) + 2 * sizeof(DEVMODE));
  std::vector<BYTE> buffer(needed);
  // One byte short gives nothing at all, not a shorter list. The call writes needed again, and the
  // next call relies on it still being the full size.
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed - 1, &needed, &count));
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count));
  EXPECT_EQ(count, 3u);
}

TEST_F(Printers, TheDefaultPrinterByNameWithItsSize) {
  // "Accounting" has 10 characters and needs 11 bytes with its terminator. Both the failing and
  // the successful call report 11.
  DWORD size = 4;
  char name[32] = "";
  EXPECT_FALSE(GetDefaultPrinter(name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, 11u);
  size = sizeof name;
  ASSERT_TRUE(GetDefaultPrinter(name, &size));
  EXPECT_EQ(std::string(name), "Accounting");
  EXPECT_EQ(size, 11u);

  // The PDF printer is still there but does not step in as default, since another printer is in
  // the list.
  platform::print::useFixedPrinters({{"Labels", false, {}}});
  EXPECT_FALSE(GetDefaultPrinter(name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Printers, PrintersOpenByNameOrByShareAndReadLikeTheEnumeration) {
  // The first name differs from the list in case; the second is the server and share that level 2
  // reports for Payroll.
  for (const char* name : {"accounting", "\\\\hq-print.example\\payroll"}) {
    SCOPED_TRACE(name);
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinter(name, &printer, nullptr));
    DWORD needed = 0;
    // As with EnumPrinters, the call without room fails but reports the size to allocate.
    EXPECT_FALSE(GetPrinter(printer, 2, nullptr, 0, &needed));
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(GetPrinter(printer, 2, buffer.data(), needed, &needed));
    const auto* info = reinterpret_cast<const PRINTER_INFO_2*>(buffer.data());
    EXPECT_EQ(text(info->pPrinterName), name[0] == 'a' ? "Accounting" : "Payroll");
    EXPECT_TRUE(ClosePrinter(printer));
    // The first close ended the handle, so a second one must be refused.
    EXPECT_FALSE(ClosePrinter(printer));
  }
  HANDLE printer = nullptr;
  EXPECT_FALSE(OpenPrinter("Nowhere", &printer, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  // Reads a printer's settings without opening it; an unknown name gives false.
  DEVMODE devMode{};
  EXPECT_TRUE(platform::print::printerDevMode("Accounting", &devMode));
  EXPECT_EQ(devMode.dmCopies, 2);
  EXPECT_FALSE(platform::print::printerDevMode("Nowhere", &devMode));
}

TEST_F(Printers, AChildProcessGetsItsListFromThePrinterFile) {
  testsupport::TempDir folder;
  // One printer a line: the name, then options separated by tabs. A star before the name marks the
  // default and is not part of it. The first line ends in a carriage return as well, and the empty
  // line must not count as a printer.
  testsupport::writeFile(folder.file("printers"),
                         "Labels\tdevice-uri=usb://Zebra/LP2844\r\n"
                         "*Front Desk\tprinter-info=Front desk laser\tprinter-location=Lobby\n"
                         "\n");
  ASSERT_EQ(setenv("PLATFORM_PRINTERS", folder.file("printers").c_str(), 1), 0);
  // The list set by SetUp would hide the file, so the fixed printers are dropped once the variable
  // points to it.
  platform::print::useSystemPrinters();
  DWORD count = 0;
  std::vector<BYTE> buffer = enumerate(PRINTER_ENUM_LOCAL, 2, &count);
  // Two printers from the file and the PDF printer.
  ASSERT_EQ(count, 3u);
  const auto* info = reinterpret_cast<const PRINTER_INFO_2*>(buffer.data());
  EXPECT_EQ(text(info[0].pPrinterName), "Front Desk");
  EXPECT_EQ(text(info[0].pComment), "Front desk laser");
  EXPECT_EQ(text(info[0].pLocation), "Lobby");
  EXPECT_NE(info[0].Attributes & PRINTER_ATTRIBUTE_DEFAULT, 0u);
  // The port equals the text in the file without the carriage return that ended its line.
  EXPECT_EQ(text(info[1].pPortName), "usb://Zebra/LP2844");
  // The file goes with its folder, so the variable must not stay set for later tests that read the
  // system's list.
  unsetenv("PLATFORM_PRINTERS");
}

}  // namespace
