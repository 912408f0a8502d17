// The destination menu from a fixed printer list and port devices the test makes: its items, ids and
// submenus, each id range capped, what a highlighted item chooses (WM_MENUSELECT through the dialog's
// message map), and a choice by keyboard that runs the report.
#include "brimla/report/destinationmenu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "brimla/dialog/outputmode.h"
#include "platform/print/ports.h"
#include "platform/print/printers.h"
#include "platform/win/menu.h"
#include "tests/brimla/report/destinationfixture.h"

namespace {

using Lines = std::vector<std::string>;
using platform::print::PrinterEntry;
namespace input = platform::testinput;

// A menu as lines: "<id> <text>" for an item, "><text>" for a submenu followed by its items indented.
void addMenuLines(HMENU menu, const std::string& indent, Lines& lines) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[256] = "";
    GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (HMENU submenu = GetSubMenu(menu, i)) {
      lines.push_back(indent + ">" + text);
      addMenuLines(submenu, indent + "  ", lines);
    } else {
      lines.push_back(indent + std::to_string(GetMenuItemID(menu, i)) + " " + text);
    }
  }
}

Lines menuLines(HMENU menu) {
  Lines lines;
  addMenuLines(menu, "", lines);
  return lines;
}

// A printer shared from another host, a local one with a "\\" port, and two plain local ones; the default
// (Accounting) is listed first.
std::vector<PrinterEntry> menuPrinters() {
  return {
      {"Payroll",
       false,
       {{"printer-type", "2"},
        {"printer-uri-supported", "ipp://hq-print.example:631/printers/payroll"},
        {"device-uri", "ipp://hq-print.example:631/printers/payroll"}}},
      {"Accounting", true, {{"device-uri", "socket://192.0.2.9:9100"}, {"printer-is-shared", "true"}}},
      {"Plotter", false, {{"device-uri", "\\\\office\\plotter"}}},
      {"Labels", false, {{"device-uri", "usb://Zebra/LP2844"}}},
  };
}

class DestinationMenu : public desttest::DestinationTest {
 protected:
  void SetUp() override {
    DestinationTest::SetUp();
    platform::print::setPortDeviceFolder(devices_.path());
    std::filesystem::create_directories(devices_.file("usb"));
  }
  void TearDown() override {
    platform::print::setPortDeviceFolder("");
    DestinationTest::TearDown();
  }
  void devices(const Lines& names) {
    for (const std::string& name : names) testsupport::writeFile(devices_.file(name), "");
  }

  testsupport::TempDir devices_;
};

TEST_F(DestinationMenu, TheItemsAndSubmenusInTheirOrderWithTheirIds) {
  devices({"lp0", "lp1", "ttyS0", "usb/lp0"});
  platform::print::useFixedPrinters(menuPrinters());
  HMENU menu = buildPrintMenu();
  const Lines expected = {
      "33156 Copy to Clipboard",
      "33157 Open Report With...",
      "33158 Print to File...",
      "33161 DOS-Reform",
      "33159 Email as Attachment",
      "33160 Email as Body",
      ">Print to LPT Port",
      "  33163 LPT1:",
      "  33164 LPT2:",
      ">Print to COM Port",
      "  33173 COM1:",
      ">Print to USB Port",
      "  33183 USB1:",
      ">Print to Network Printer",
      "  33193 \\\\hq-print.example\\payroll",
      "  33194 \\\\office\\plotter",
      ">Include Graphics",
      "  33241 \\\\hq-print.example\\payroll",
      "  33242 \\\\office\\plotter",
      "  33243 Accounting",
      "  33244 Payroll",
      "  33245 Plotter",
      "  33246 Labels",
      "  33247 PDF Printer",
  };
  EXPECT_EQ(menuLines(menu), expected);
  DestroyMenu(menu);
}

TEST_F(DestinationMenu, EachRangeIsCappedAndNeverSpillsIntoTheNext) {
  Lines many;
  for (int n = 0; n < 12; ++n) many.push_back("lp" + std::to_string(n));
  many.push_back("ttyS0");
  devices(many);
  std::vector<PrinterEntry> printers;
  for (int n = 10; n < 60; ++n) {
    printers.push_back({"Share" + std::to_string(n), false, {{"device-uri", "\\\\srv\\q" + std::to_string(n)}}});
  }
  platform::print::useFixedPrinters(printers);
  HMENU menu = buildPrintMenu();
  const struct {
    int position;
    std::size_t count;
    UINT first;
    UINT last;
    const char* lastText;
  } cases[] = {
      {6, 10, 33163, 33172, "LPT10:"},       {7, 1, 33173, 33173, "COM1:"},     {8, 0, 0, 0, ""},
      {9, 47, 33193, 33239, "\\\\srv\\q56"}, {10, 70, 33241, 33310, "Share29"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    HMENU submenu = GetSubMenu(menu, c.position);
    ASSERT_NE(submenu, nullptr);
    const int count = GetMenuItemCount(submenu);
    ASSERT_EQ(count, static_cast<int>(c.count));
    if (count == 0) continue;
    EXPECT_EQ(GetMenuItemID(submenu, 0), c.first);
    EXPECT_EQ(GetMenuItemID(submenu, count - 1), c.last);
    char text[256] = "";
    GetMenuString(submenu, static_cast<UINT>(count - 1), text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, c.lastText);
  }
  DestroyMenu(menu);
}

TEST_F(DestinationMenu, AHighlightedItemSetsTheModeAndDestination) {
  devices({"lp0"});
  platform::print::useFixedPrinters(menuPrinters());
  HMENU menu = buildPrintMenu();
  const struct {
    const char* what;
    UINT id;
    UINT flags;
    bool withMenu;
    int mode;
    const char* destination;
  } cases[] = {
      {"clipboard", 33156, MF_HILITE, true, OUT_CLIPBOARD, ""},
      {"open with", 33157, MF_HILITE, true, OUT_OPEN_WITH, ""},
      {"text file", 33158, MF_HILITE, true, OUT_TEXT_FILE, ""},
      {"attachment", 33159, MF_HILITE, true, OUT_MAIL_ATTACHMENT, ""},
      {"body", 33160, MF_HILITE, true, OUT_MAIL_BODY, ""},
      {"reform", 33161, MF_HILITE, true, OUT_REFORM, ""},
      {"a port", 33163, MF_HILITE, true, OUT_PORT, "LPT1:"},
      {"a network printer", 33194, MF_HILITE, true, OUT_PORT, "\\\\office\\plotter"},
      {"a printer with graphics", 33243, MF_HILITE | MF_MOUSESELECT, true, OUT_PRINTER, "Accounting"},
      {"an id between the ranges", 33162, MF_HILITE, true, OUT_NONE, ""},
      {"a submenu's item", 6, MF_POPUP | MF_HILITE, true, OUT_NONE, ""},
      {"the menu closing", 0, 0xFFFF, false, 99, "before"},
      {"id 0", 0, MF_HILITE, true, 99, "before"},
      {"no menu", 33156, MF_HILITE, false, 99, "before"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialog.outputMode = 99;
    std::strcpy(dialog.destination, "before");
    dialog.SendMessage(WM_MENUSELECT, MAKEWPARAM(c.id, c.flags), reinterpret_cast<LPARAM>(c.withMenu ? menu : nullptr));
    EXPECT_EQ(dialog.outputMode, c.mode);
    EXPECT_STREQ(dialog.destination, c.destination);
  }
  DestroyMenu(menu);
}

TEST_F(DestinationMenu, AnItemChosenByKeyboardRunsTheReportForItsPort) {
  devices({"lp0", "lp1"});
  platform::print::useFixedPrinters(menuPrinters());
  dialog.outputMode = OUT_PRINT;
  for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}) {
    input::pressKey(key);
  }
  dialog.showPrintMenu();
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(dialog.calls, Lines{"run 8 LPT2:"});
  EXPECT_FALSE(platform::inMenuLoop());
}

}  // namespace
