// A printer's DEVMODE and DEVNAMES blocks by its name, from a fixed printer list.
#include "brimla/report/printerdevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/globalmem.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printdialog.h"
#include "platform/print/printers.h"

namespace {

// The fixture replaces the system's printers with a list of one, so the blocks asked for depend on
// these attributes alone. TearDown must bring the system's printers back, or later tests in the
// process would still see the fixed list.
class PrinterDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::print::useFixedPrinters({{"Front Desk",
                                        true,
                                        {{"printer-make-and-model", "HP LaserJet 4250"},
                                         {"device-uri", "socket://10.0.0.9:9100"},
                                         {"media", "na_legal_8.5x14in"}}}});
  }
  void TearDown() override { platform::print::useSystemPrinters(); }
};

// The DEVNAMES offsets count from the start of the block, so the text is found by adding the
// chosen member to the block's first byte. It is copied before the unlock, because the pointer is
// valid only while the block is locked.
std::string namesText(HGLOBAL names, WORD DEVNAMES::*offset) {
  const auto* block = static_cast<const char*>(GlobalLock(names));
  std::string text = block + reinterpret_cast<const DEVNAMES*>(block)->*offset;
  GlobalUnlock(names);
  return text;
}

TEST_F(PrinterDevice, ANamedPrinterGivesItsBlocksAndAnUnknownOneNone) {
  struct Case {
    const char* name;
    bool found;
    const char* driver;
    const char* port;
    short paper;
  };
  const Case cases[] = {
      {"Front Desk", true, "HP LaserJet 4250", "socket://10.0.0.9:9100", DMPAPER_LEGAL},
      {platform::print::kPdfPrinterName, true, "PDF file writer", platform::print::kPdfPrinterPort, DMPAPER_LETTER},
      {"Gone Printer", false, nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL names = nullptr;
    HGLOBAL mode = nullptr;
    ASSERT_EQ(GetPrinterDevice(c.name, &names, &mode), c.found);
    if (!c.found) {
      // An unknown name must leave both handles null, so there is nothing to lock or free.
      EXPECT_EQ(names, nullptr);
      EXPECT_EQ(mode, nullptr);
      continue;
    }
    EXPECT_EQ(namesText(names, &DEVNAMES::wDeviceOffset), c.name);
    EXPECT_EQ(namesText(names, &DEVNAMES::wDriverOffset), c.driver);
    EXPECT_EQ(namesText(names, &DEVNAMES::wOutputOffset), c.port);
    const auto* header = static_cast<const DEVNAMES*>(GlobalLock(names));
    // The driver's text comes first, directly behind the fixed header.
    EXPECT_EQ(header->wDriverOffset, sizeof(DEVNAMES));
    EXPECT_EQ(header->wDefault, 0);
    GlobalUnlock(names);
    const auto* devMode = static_cast<const DEVMODE*>(GlobalLock(mode));
    EXPECT_STREQ(devMode->dmDeviceName, c.name);
    EXPECT_EQ(devMode->dmSize, sizeof(DEVMODE));
    EXPECT_EQ(devMode->dmPaperSize, c.paper);
    // A driver's private data follows the public structure, so the block holds both parts and no
    // more.
    EXPECT_EQ(GlobalSize(mode), std::size_t{devMode->dmSize} + devMode->dmDriverExtra);
    GlobalUnlock(mode);
    // The caller owns both blocks and frees them, once unlocked.
    GlobalFree(names);
    GlobalFree(mode);
  }
}

}  // namespace
