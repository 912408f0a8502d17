// The Print dialog over a fixed printer list: the chosen printer's DEVNAMES and DEVMODE, copies and
// collation in PRINTDLG or in the DEVMODE, the page range and its checks, the flags that disable or hide
// parts, print to file and Cancel, the printer passed in and its DC, PD_RETURNDEFAULT and CPrintDialog's
// getters.
#include "platform/print/printdialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/globalmem.h"
#include "platform/gdi/dc.h"
#include "platform/print/printerdc.h"
#include "tests/platform/win/commondialogtesting.h"

namespace {

using namespace commondialogtest;
using platform::print::PrinterEntry;

// Each entry has a name, whether it is the default, and the attributes the dialog draws its texts
// from. "Front Desk" is the default without being first, so picking the default differs from
// picking the first. In IPP, printer-state 5 means stopped, which the dialog shows as "Paused" for
// "Payroll".
std::vector<PrinterEntry> officePrinters() {
  return {
      {"Labels", false, {{"device-uri", "usb://Zebra/LP2844"}, {"printer-make-and-model", "Zebra EPL2"}}},
      {"Front Desk",
       true,
       {{"device-uri", "socket://10.0.0.9:9100"},
        {"printer-make-and-model", "HP LaserJet 4250"},
        {"printer-info", "Laser by the door"},
        {"printer-location", "Lobby"},
        {"queued-job-count", "2"}}},
      {"Payroll",
       false,
       {{"device-uri", "ipp://hq.example/printers/payroll"},
        {"printer-make-and-model", "Generic PCL Laser"},
        {"printer-state", "5"}}},
  };
}

// A test fills pd through prepare(), runs PrintDlg on it while a User types the keys, and then
// reads the answer from pd and its two memory blocks. Whatever blocks pd still holds at the end
// are freed by TearDown().
class PrintDialog : public ::testing::Test {
 protected:
  void SetUp() override { platform::print::useFixedPrinters(officePrinters()); }
  void TearDown() override {
    // Freeing a null handle does nothing, so tests without an answer need no special case. A test
    // that frees the blocks itself must clear pd, or they would be freed twice. The printer list
    // is set outside the fixture and has to be put back too.
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
    platform::print::useSystemPrinters();
  }
  // Leaves hDevMode, hDevNames and hDC as they are, so a test can pass in a printer of its own.
  // The document has pages 1 to 9 unless the test changes them after this call.
  void prepare(DWORD flags) {
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner.m_hWnd;
    pd.Flags = flags;
    pd.nMinPage = 1;
    pd.nMaxPage = 9;
    pd.nFromPage = 1;
    pd.nToPage = 9;
    pd.nCopies = 1;
  }
  // The member pointer chooses which of the three offsets to follow. An offset counts characters
  // from the start of the block, which are bytes here, so it is added to a char pointer. The text
  // is copied before the block is unlocked.
  std::string deviceNameText(WORD DEVNAMES::*offset) const {
    const auto* names = static_cast<const char*>(GlobalLock(pd.hDevNames));
    if (names == nullptr) return "(none)";
    std::string text = names + reinterpret_cast<const DEVNAMES*>(names)->*offset;
    GlobalUnlock(pd.hDevNames);
    return text;
  }
  // Gives a copy, so nothing stays locked. Without a block it is all zeros, which makes a
  // comparison with a real setting fail instead of reading through null.
  DEVMODE devMode() const {
    DEVMODE copy{};
    if (const auto* data = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode))) {
      copy = *data;
      GlobalUnlock(pd.hDevMode);
    }
    return copy;
  }

  Owner owner;
  PRINTDLG pd{};
};

struct CopiesCase {
  const char* name;
  DWORD flags;
  WORD nCopies;
  bool collateFlag;
  short dmCopies;
  short dmCollate;
};

TEST_F(PrintDialog, AnswersThePrinterPagesCopiesAndCollation) {
  // The same keys ask for 3 collated copies in both cases; the flag decides where the answer goes.
  // Without it, nCopies is 3 with PD_COLLATE set and the DEVMODE stays at 1. With it, the DEVMODE
  // holds 3 and the collation, and nCopies is 1. Both places saying 3 could make a program print
  // nine.
  const CopiesCase cases[] = {
      {"copies by the program", 0, 3, true, 1, DMCOLLATE_FALSE},
      {"copies by the printer", PD_USEDEVMODECOPIESANDCOLLATE, 1, false, 3, DMCOLLATE_TRUE},
  };
  for (const CopiesCase& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(PD_NOSELECTION | c.flags);
    std::vector<std::string> shown;
    BOOL printed = FALSE;
    {
      // PrintDlg does not return until the dialog closes, so the keys have to come from this
      // script. The inner block ends the User's lifetime before the variables it fills by
      // reference are read.
      User user([&] {
        HWND box = waitForDialog("Print");
        ASSERT_NE(box, nullptr);
        // The order of the ids is the order of the expected texts below: printer name, status,
        // type, place and comment.
        for (int id : {cmb4, stc12, stc11, stc14, stc13}) shown.push_back(windowText(GetDlgItem(box, id)));
        press('N', input::kAlt);
        // End goes to the last entry, the PDF printer that the dialog adds to the fixed list; one
        // step up from there is the printer wanted.
        press(VK_END);
        press(VK_UP);  // Payroll, above the PDF printer
        shown.push_back(windowText(GetDlgItem(box, stc12)));
        // No key chooses the page range itself. Typing into its fields must do so, as the
        // PD_PAGENUMS check below confirms.
        press('F', input::kAlt);
        type("2");
        press('T', input::kAlt);
        type("4");
        press('C', input::kAlt);
        type("3");
        press('O', input::kAlt);  // collate
        press(VK_RETURN);
      });
      printed = PrintDlg(&pd);
    }
    ASSERT_TRUE(printed);
    EXPECT_EQ(shown, (std::vector<std::string>{"Front Desk", "Default printer; Ready; 2 documents waiting",
                                               "HP LaserJet 4250", "Lobby", "Laser by the door", "Paused"}));
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION), static_cast<DWORD>(PD_PAGENUMS));
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 4);
    EXPECT_EQ(pd.nCopies, c.nCopies);
    EXPECT_EQ((pd.Flags & PD_COLLATE) != 0, c.collateFlag);
    EXPECT_EQ(deviceNameText(&DEVNAMES::wDeviceOffset), "Payroll");
    EXPECT_EQ(deviceNameText(&DEVNAMES::wDriverOffset), "Generic PCL Laser");
    EXPECT_EQ(deviceNameText(&DEVNAMES::wOutputOffset), "ipp://hq.example/printers/payroll");
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    ASSERT_NE(names, nullptr);
    // The texts start directly behind the structure, the driver name first, so its offset equals
    // the structure's size.
    EXPECT_EQ(names->wDriverOffset, sizeof(DEVNAMES));
    // DN_DEFAULTPRN is not set, because the chosen printer is not the default one.
    EXPECT_EQ(names->wDefault, 0);
    GlobalUnlock(pd.hDevNames);
    EXPECT_EQ(std::string(devMode().dmDeviceName), "Payroll");
    EXPECT_EQ(devMode().dmCopies, c.dmCopies);
    EXPECT_EQ(devMode().dmCollate, c.dmCollate);
    // No DC was asked for with PD_RETURNDC, so none may be made that the caller would not know to
    // delete.
    EXPECT_EQ(pd.hDC, nullptr);
    // The next round must start without a printer passed in, and TearDown() must not find these
    // handles again. Hence both are freed and pd is emptied.
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
    pd = PRINTDLG{};
  }
}

TEST_F(PrintDialog, PagesOutsideTheDocumentAreRefusedUntilMended) {
  prepare(PD_NOSELECTION | PD_PAGENUMS);
  // Set after prepare(), which would put back 9. The document now ends at page 5, so the 9 typed
  // below is out of range.
  pd.nMaxPage = 5;
  pd.nToPage = 5;
  std::string refusal;
  std::string refusalCaption;
  bool focusOnTo = false;
  BOOL printed = FALSE;
  {
    User user([&] {
      HWND box = waitForDialog("Print");
      ASSERT_NE(box, nullptr);
      press('T', input::kAlt);
      // The newline is the Enter key, which presses the default button and so starts the check of
      // the range.
      type("9\n");
      HWND message = waitForMessageBox();
      ASSERT_NE(message, nullptr);
      refusal = messageText(message);
      refusalCaption = windowText(message);
      press(VK_RETURN);
      // The same window must still be there: the refusal keeps the dialog open with its contents
      // and does not start a new one.
      ASSERT_EQ(waitForDialog("Print"), box);
      // The focus has to return to the field that was wrong, the To page, so that typing replaces
      // the bad number at once.
      focusOnTo = input::controlState(GetDlgItem(box, edt2)).focused;
      type("3\n");  // the text was selected: it becomes "3"
    });
    printed = PrintDlg(&pd);
  }
  ASSERT_TRUE(printed);
  EXPECT_EQ(refusal, "This value is not within the page range.\nEnter a number between 1 and 5.");
  EXPECT_EQ(refusalCaption, "Print");
  EXPECT_TRUE(focusOnTo);
  EXPECT_EQ(pd.nFromPage, 1);
  EXPECT_EQ(pd.nToPage, 3);
}

// The states are read while the dialog is open and compared after it is closed. The From field has
// no column of its own, because it must be enabled exactly when the page range button is.
TEST_F(PrintDialog, FlagsDisableOrHidePartsAndCancelAnswersFalseWithoutError) {
  struct Case {
    const char* name;
    DWORD flags;
    bool selection;
    bool pages;
    // Hiding and disabling are separate: in the first case the box is hidden but still counts as
    // enabled, and in the second it is visible but disabled.
    bool toFileEnabled;
    bool toFileVisible;
  };
  const Case cases[] = {
      {"no selection, no pages, print to file hidden", PD_NOSELECTION | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE, false,
       false, true, false},
      {"print to file disabled", PD_DISABLEPRINTTOFILE, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(c.flags);
    input::ControlState selection;
    input::ControlState pages;
    input::ControlState from;
    input::ControlState toFile;
    // Starts as TRUE so that the FALSE checked below can come only from PrintDlg.
    BOOL printed = TRUE;
    {
      User user([&] {
        HWND box = waitForDialog("Print");
        ASSERT_NE(box, nullptr);
        selection = input::controlState(GetDlgItem(box, rad2));
        pages = input::controlState(GetDlgItem(box, rad3));
        from = input::controlState(GetDlgItem(box, edt1));
        toFile = input::controlState(GetDlgItem(box, chx1));
        press(VK_ESCAPE);
      });
      printed = PrintDlg(&pd);
    }
    EXPECT_FALSE(printed);
    // PrintDlg answers FALSE both for Cancel and for a failure. The error code tells them apart,
    // and 0 means that the user cancelled.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // Cancel leaves no blocks behind, so the next round can use pd again without freeing or
    // clearing it.
    EXPECT_EQ(pd.hDevNames, nullptr);
    EXPECT_EQ(selection.enabled, c.selection);
    EXPECT_EQ(pages.enabled, c.pages);
    EXPECT_EQ(from.enabled, c.pages);
    EXPECT_EQ(toFile.enabled, c.toFileEnabled);
    EXPECT_EQ(toFile.visible, c.toFileVisible);
  }
}

TEST_F(PrintDialog, SelectionAndPrintToFileAreAnswered) {
  // Starts with the page range chosen, so the test also shows that choosing the selection takes
  // PD_PAGENUMS away again. The two exclude each other in the answer.
  prepare(PD_PAGENUMS);
  BOOL printed = FALSE;
  {
    User user([&] {
      ASSERT_NE(waitForDialog("Print"), nullptr);
      press('S', input::kAlt);
      press('L', input::kAlt);
      press(VK_RETURN);
    });
    printed = PrintDlg(&pd);
  }
  ASSERT_TRUE(printed);
  EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE),
            static_cast<DWORD>(PD_SELECTION | PD_PRINTTOFILE));
  EXPECT_EQ(deviceNameText(&DEVNAMES::wDeviceOffset), "Front Desk");
}

TEST_F(PrintDialog, ThePrinterPassedInIsChosenWithItsSettingsAndItsDCReturned) {
  prepare(PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_RETURNDC);
  pd.hDevNames = platform::print::makeDevNames("Labels");
  pd.hDevMode = platform::print::makeDevMode("Labels");
  ASSERT_NE(pd.hDevMode, nullptr);
  // The settings are changed inside the block the dialog will read. Orientation has no key press
  // in this test, so landscape in the answer shows that the passed settings are carried over and
  // not built anew.
  auto* passed = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
  passed->dmOrientation = DMORIENT_LANDSCAPE;
  passed->dmCopies = 4;
  GlobalUnlock(pd.hDevMode);
  std::string printer;
  std::string copies;
  BOOL printed = FALSE;
  {
    User user([&] {
      HWND box = waitForDialog("Print");
      ASSERT_NE(box, nullptr);
      printer = windowText(GetDlgItem(box, cmb4));
      copies = windowText(GetDlgItem(box, edt3));
      press(VK_RETURN);
    });
    printed = PrintDlg(&pd);
  }
  ASSERT_TRUE(printed);
  EXPECT_EQ(printer, "Labels");
  // The 4 comes from the DEVMODE, not from nCopies, which prepare() set to 1, because
  // PD_USEDEVMODECOPIES makes the DEVMODE the place for copies.
  EXPECT_EQ(copies, "4");
  EXPECT_EQ(devMode().dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(devMode().dmCopies, 4);
  EXPECT_EQ(deviceNameText(&DEVNAMES::wDeviceOffset), "Labels");
  // The DC prints on the chosen printer's Letter paper, turned as its DEVMODE says.
  ASSERT_NE(pd.hDC, nullptr);
  EXPECT_TRUE(platform::print::isPrinterDC(pd.hDC));
  // Letter at 600 dots per inch is 5100 by 6600; landscape swaps the two, so the width is now the
  // 11-inch side.
  EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), 6600);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALHEIGHT), 5100);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), 600);
  // A DC returned through PD_RETURNDC belongs to the caller, and TearDown() does not delete it.
  EXPECT_TRUE(DeleteDC(pd.hDC));
}

TEST_F(PrintDialog, ReturnDefaultGivesTheDefaultPrinterWithoutADialog) {
  CPrintDialog dialog(FALSE);
  ASSERT_TRUE(dialog.GetDefaults());
  // The flag is set for the one call and taken off again, so a later DoModal on the same object
  // would show its dialog.
  EXPECT_EQ(dialog.m_pd.Flags & PD_RETURNDEFAULT, 0u);
  EXPECT_EQ(std::string(dialog.GetDeviceName()), "Front Desk");
  EXPECT_EQ(std::string(dialog.GetDriverName()), "HP LaserJet 4250");
  EXPECT_EQ(std::string(dialog.GetPortName()), "socket://10.0.0.9:9100");
  EXPECT_EQ(dialog.GetCopies(), 1);
  // True because the answer has neither the page range nor the selection flag set.
  EXPECT_TRUE(dialog.PrintAll());
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(dialog.m_pd.hDevNames));
  EXPECT_EQ(names->wDefault, DN_DEFAULTPRN);
  GlobalUnlock(dialog.m_pd.hDevNames);

  // Blocks already there are refused; no default printer is an error.
  EXPECT_FALSE(dialog.GetDefaults());
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_RETDEFFAILURE));
  GlobalFree(dialog.m_pd.hDevMode);
  GlobalFree(dialog.m_pd.hDevNames);
  // Cleared after freeing. Otherwise the next call would be refused for the old handles again and
  // never reach the search for a default printer.
  dialog.m_pd.hDevMode = dialog.m_pd.hDevNames = nullptr;
  // One printer that is not marked as default: the dialog code must report that and not fall back
  // to the first entry.
  platform::print::useFixedPrinters({{"Labels", false, {}}});
  EXPECT_FALSE(dialog.GetDefaults());
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_NODEFAULTPRN));
  // Without printers the PDF printer is the default.
  platform::print::useFixedPrinters({});
  ASSERT_TRUE(dialog.GetDefaults());
  EXPECT_EQ(std::string(dialog.GetDeviceName()), "PDF Printer");
  GlobalFree(dialog.m_pd.hDevMode);
  GlobalFree(dialog.m_pd.hDevNames);
  prepare(0);
  // Comes after prepare(), which writes the right size. A wrong size must be refused before a
  // dialog is shown, as no User is there to close one.
  pd.lStructSize = 20;
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST_F(PrintDialog, CPrintDialogReadsTheRangeCopiesAndCollationAsMfcDoes) {
  // The dialog has its own PRINTDLG in m_pd; the fixture's pd is not used here. Its page limits
  // are set by hand below, since prepare() does not reach them.
  CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION, &owner);
  dialog.m_pd.nMinPage = 1;
  dialog.m_pd.nMaxPage = 12;
  INT_PTR answer = 0;
  {
    User user([&] {
      ASSERT_NE(waitForDialog("Print"), nullptr);
      press('G', input::kAlt);
      press('F', input::kAlt);
      // From is given the larger number on purpose. Both 7 and 5 lie within 1 to 12, so there is
      // no refusal; the answer comes back in order as 5 and 7.
      type("7");
      press('T', input::kAlt);
      type("5");  // swapped: pages 5 to 7
      press('C', input::kAlt);
      type("2");
      press(VK_RETURN);
    });
    answer = dialog.DoModal();
  }
  ASSERT_EQ(answer, IDOK);
  EXPECT_TRUE(dialog.PrintRange());
  EXPECT_FALSE(dialog.PrintAll());
  EXPECT_FALSE(dialog.PrintToFile());
  EXPECT_EQ(dialog.GetFromPage(), 5);
  EXPECT_EQ(dialog.GetToPage(), 7);
  // With PD_USEDEVMODECOPIES the getter reads the DEVMODE, which holds the 2 that was typed. The
  // plain nCopies member stays at 1, so a program that reads it directly would miss the second
  // copy.
  EXPECT_EQ(dialog.GetCopies(), 2);
  EXPECT_FALSE(dialog.PrintCollate());
  EXPECT_EQ(dialog.m_pd.nCopies, 1);
  EXPECT_EQ(std::string(dialog.GetDeviceName()), "Front Desk");
  // These blocks hang on the dialog's own m_pd, which TearDown() does not know, so the test frees
  // them itself.
  GlobalFree(dialog.m_pd.hDevMode);
  GlobalFree(dialog.m_pd.hDevNames);
}

}  // namespace
