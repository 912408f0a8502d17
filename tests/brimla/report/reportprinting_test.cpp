// Printing a finished report from a jexDialog: the print loop's calls in order on recording printer DCs, the
// end of a job (dialog restored, spool files deleted, reportPending, message 805), named printers that are not
// there or refuse the job, and a three-page report printed to the virtual PDF printer and read back.
#include "brimla/report/reportprinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/data/moduleidentity.h"
#include "host/resources/hostresources.h"
#include "platform/core/registry.h"
#include "platform/print/pdfprinter.h"
#include "platform/win/testinput.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/report/printersettingstest.h"
#include "tests/brimla/report/printfixture.h"
#include "tests/support/programoutput.h"
#include "tests/support/tempdir.h"

namespace {

using printtest::PrintTest;
using Calls = std::vector<std::string>;

// Keeps the order and any duplicates, so comparing the result with a whole list also catches a
// message too many; callers run clearShownErrors() first, or an earlier case's numbers would count
// too.
std::vector<std::int16_t> messages() {
  std::vector<std::int16_t> numbers;
  for (const ShownError& shown : recentShownErrors()) numbers.push_back(shown.message);
  return numbers;
}

// The framework's message box with its text, answered with OK; `text` receives what it said.
modaltest::Step answerMessageBox(std::string* text) {
  // A window counts as the message box when it holds the kMessageText control, so no caption is
  // needed and other windows are passed over. `text` must outlive the modaltest::User that runs
  // this step.
  return {[](HWND window) { return ::GetDlgItem(window, hostresources::kMessageText) != nullptr; },
          [text](HWND window) {
            *text = modaltest::itemText(window, hostresources::kMessageText);
            // The click comes after the text is read, because OK closes the box and its text goes
            // with it.
            modaltest::clickItem(window, IDOK);
          }};
}

// Checks the full call log of a successful print, then the state the job must leave behind. Each
// case goes through the print dialog, as no destination is set.
TEST_F(PrintTest, APrintJobCallsThePrintOperationsInOrderPageByPageAndEndsTheJob) {
  struct Case {
    const char* name;
    int pages;
    int refusedBarcodes;
    std::vector<std::int16_t> messages;
  };
  // A refused barcode does not fail the job: the third case still prints both pages and clears
  // reportPending, and message 805 appears once on top of that.
  const Case cases[] = {
      {"one page", 1, 0, {}},
      {"three pages", 3, 0, {}},
      {"barcodes refused", 2, 1, {805}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log, the shown errors and the dialog are shared by all cases of the loop, so what one
    // case left must be cleared before the next is measured.
    log = {};
    clearShownErrors();
    dialog->refusedBarcodes = c.refusedBarcodes;
    writeSpool(c.pages, 6, 40);
    reportPending = 1;
    answeringThePrintDialog([&] { dialog->printReport(spool.c_str(), 6, 40, c.pages); });

    // For two pages this becomes prepare, begin, dc 1, print 1, dc 2, print 2, end, done print:
    // the DC is set up anew before each page.
    Calls expected{"prepare", "begin"};
    for (int page = 1; page <= c.pages; ++page) {
      expected.push_back("dc " + std::to_string(page));
      expected.push_back("print " + std::to_string(page));
    }
    expected.insert(expected.end(), {"end", "done print"});
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(log.pages.size(), static_cast<std::size_t>(c.pages));
    // Together with the next check this pins down when the spool goes: it is still there when
    // printing ends and gone once printReport has returned.
    EXPECT_TRUE(log.spoolPresentAtEnd);
    EXPECT_TRUE(spoolFilesGone());
    EXPECT_EQ(reportPending, 0);
    EXPECT_EQ(messages(), c.messages);
    EXPECT_TRUE(dialog->IsWindowEnabled());
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(dialog->printJob, nullptr);
  }
}

// Covers two ways to fail. A printer that cannot be found stops the job before "begin"; one that
// refuses goes through the whole page loop and fails only then. In both, the user is told and
// reportPending stays 1, so the report still counts as not printed.
TEST_F(PrintTest, ANamedPrinterThatIsNotThereOrRefusesTheJobIsNeverReportedAsPrinted) {
  struct Case {
    const char* name;
    const char* printer;
    bool recordingDC;  // false: the printer's own DC, which sends to a print system that is not running
    Calls calls;
    const char* said;
  };
  const Case cases[] = {
      {"not there",
       "Gone Printer",
       true,
       {"prepare", "done print"},
       "The printer \"Gone Printer\" could not be found or opened.\nThe report was not printed."},
      {"refuses the job",
       "Front Desk",
       false,
       {"prepare", "begin", "print 1", "end", "done print"},
       "The report was not printed on \"Front Desk\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log = {};
    // The DC maker is global, so each case sets its own; null makes the job use the printer's own
    // DC, which is what lets the second case be refused.
    platform::print::setPrinterDCMaker(c.recordingDC ? &docviewtest::recordingPrinter : nullptr);
    writeSpool(1, 6, 40);
    reportPending = 1;
    std::snprintf(dialog->destination, sizeof dialog->destination, "%s", c.printer);
    std::string said;
    {
      // printReport does not come back until its box is answered, so the User has to be in place
      // before the call. join() comes before `said` is read, as the User's step writes it.
      modaltest::User user({answerMessageBox(&said)});
      dialog->printReport(spool.c_str(), 6, 40, 1);
      user.join();
    }
    EXPECT_EQ(said, c.said);
    // mainCalls() is the log without its "dc" entries, which is why "print 1" follows "begin"
    // directly here.
    EXPECT_EQ(mainCalls(), c.calls);
    EXPECT_EQ(reportPending, 1);
    // The job uses up the named destination even when it fails; otherwise the next report would go
    // to the same failing printer without asking.
    EXPECT_STREQ(dialog->destination, "");
    EXPECT_TRUE(spoolFilesGone());
    EXPECT_TRUE(dialog->IsWindowEnabled());
  }
  // The destination is gone: the next job asks for its printer in the print dialog.
  log = {};
  // The last case left the maker null, so the recording printer is put back before the follow-up
  // job.
  platform::print::setPrinterDCMaker(&docviewtest::recordingPrinter);
  writeSpool(1, 6, 40);
  bool asked = false;
  {
    modaltest::User user({{modaltest::captioned("Print"), [&](HWND window) {
                             asked = true;
                             modaltest::clickItem(window, IDCANCEL);
                           }}});
    dialog->printReport(spool.c_str(), 6, 40, 1);
    user.join();
  }
  EXPECT_TRUE(asked);
  // Cancelling the print dialog ends the job right after "prepare": no "begin" and no "end", but
  // "done print" still comes.
  EXPECT_EQ(mainCalls(), (Calls{"prepare", "done print"}));
  EXPECT_EQ(reportPending, 1);
}

// Answers every framework message box shown while it watches, keeping what each said.
class MessageBoxWatcher {
 public:
  // Unlike a modaltest::User, which is given the windows to expect, the watcher also copes with no
  // box at all. Should one appear, it is clicked away, so the test fails on its text instead of
  // hanging in a modal loop.
  MessageBoxWatcher() : thread_([this] { watch(); }) {}
  ~MessageBoxWatcher() { stop(); }
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  // May be called twice: the test calls it for the result and the destructor calls it again, when
  // joinable() is false. said_ has no lock; joining first makes sure the thread has finished
  // writing before the list is copied.
  std::vector<std::string> stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    return said_;
  }

 private:
  void watch() {
    while (!stopping_) {
      // Looks only at the foreground window, once every 5 ms, so stopping takes about one such
      // pause.
      HWND shown = ::GetForegroundWindow();
      if (shown != nullptr && ::IsWindowVisible(shown) && ::GetDlgItem(shown, hostresources::kMessageText) != nullptr) {
        said_.push_back(modaltest::itemText(shown, hostresources::kMessageText));
        modaltest::clickItem(shown, IDOK);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::atomic<bool> stopping_{false};
  std::vector<std::string> said_;
  // Must stay the last member: members are initialised in the order they are declared, and the
  // thread uses stopping_ and said_ as soon as it starts.
  std::thread thread_;
};

// A cancel is the user's own choice, so unlike a refused job it brings no message, even with a
// named printer. The job still closes in order: page 2 is not printed, but "end" and "done print"
// follow and the spool files go.
TEST_F(PrintTest, ACancelInThePrintingDialogSaysNothingAndLeavesTheReportPending) {
  struct Case {
    const char* name;
    const char* printer;  // null: the print dialog's
  };
  const Case cases[] = {
      {"an ordinary print", nullptr},
      {"a named printer", "Front Desk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log = {};
    writeSpool(2, 6, 40);
    reportPending = 1;
    dialog->cancelAtPage = 1;
    MessageBoxWatcher boxes;
    if (c.printer != nullptr) {
      std::snprintf(dialog->destination, sizeof dialog->destination, "%s", c.printer);
      dialog->printReport(spool.c_str(), 6, 40, 2);
    } else {
      answeringThePrintDialog([&] { dialog->printReport(spool.c_str(), 6, 40, 2); });
    }
    EXPECT_EQ(boxes.stop(), std::vector<std::string>{});
    EXPECT_EQ(mainCalls(), (Calls{"prepare", "begin", "print 1", "end", "done print"}));
    EXPECT_EQ(reportPending, 1);
    EXPECT_TRUE(spoolFilesGone());
  }
  // Put back so that the dialog's later prints are not cancelled at page 1.
  dialog->cancelAtPage = 0;
}

// Prints one page per group of settings and reads font and position from the first text record of
// the recorded page.
TEST_F(PrintTest, ThePrinterSettingsGiveThePrintedLinesTheirFontAndPlace) {
  struct Case {
    const char* name;
    std::vector<printtest::RegistryValue> values;
    const char* face;  // null: the device's own font
    // At 600 dpi, 10 points are 83.3 pixels, rounded to 83, which is 138 thousandths of an inch;
    // 12 points are exactly 100 pixels, or 167. The sign is negative because the height is that of
    // the characters, not of the line cell.
    LONG height;       // thousandths of an inch, as the 600 dpi printer rounds the point size
    LONG weight;
    bool italic;
    // y is negative because it grows upwards in this mapping, so lines further down the page have
    // lower values. By default 250 plus the quarter inch outside the printable area puts the text
    // half an inch from the paper's edge.
    POINT firstLine;  // from the printable area's corner, a quarter inch in from the paper's edge
  };
  const Case cases[] = {
      {"defaults", {}, "Courier New", -138, FW_NORMAL, false, {250, -250}},
      {"Courier, bold italic",
       {{"Font", std::string("Courier")}, {"FontWeight", 700}, {"FontItalic", 1}},
       "Courier New",
       -138,
       FW_BOLD,
       true,
       {250, -250}},
      {"Arial 12 with margins",
       {{"Font", std::string("Arial")}, {"PointSize", 12}, {"MarginOffset", 100}, {"PointSizeOffset", 75}},
       "Arial",
       -167,
       FW_NORMAL,
       false,
       {750, -500}},
      {"physical margins", {{"UsePhysicalMargins", 1}}, "Courier New", -138, FW_NORMAL, false, {500, -500}},
      {"RAW10", {{"Font", std::string("RAW10")}}, nullptr, 0, 0, false, {250, -250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log = {};
    printtest::writePrinterSettings(c.values);
    writeSpool(1, 6, 40);
    std::snprintf(dialog->destination, sizeof dialog->destination, "Front Desk");
    dialog->printReport(spool.c_str(), 6, 40, 1);
    ASSERT_EQ(log.pages.size(), 1U);
    const platform::RecordedPage& page = log.pages[0];
    // Other kinds of drawing may be recorded before the text, so the first text record is searched
    // for rather than taken from index 0.
    auto first = std::find_if(page.begin(), page.end(),
                              [](const platform::DrawingRecord& r) { return r.kind == platform::DrawingKind::Text; });
    ASSERT_NE(first, page.end());
    EXPECT_EQ(first->text.substr(0, 13), "Page 1 line 1");
    EXPECT_EQ(first->logical.at(0).x, c.firstLine.x);
    EXPECT_EQ(first->logical.at(0).y, c.firstLine.y);
    // The device's own font has no fixed name to compare with, so it is enough that neither the
    // setting's word nor the default face was used; size and weight are then skipped.
    if (c.face == nullptr) {
      EXPECT_NE(first->fontFace, "RAW10");
      EXPECT_NE(first->fontFace, "Courier New");
      continue;
    }
    EXPECT_EQ(first->fontFace, c.face);
    EXPECT_EQ(first->fontHeight, c.height);
    EXPECT_EQ(first->fontWeight, c.weight);
    EXPECT_EQ(first->italic, c.italic);
  }
}

TEST_F(PrintTest, AThreePageReportOnThePdfPrinterIsOnePdfOfThreePagesInTheConfiguredFolder) {
  struct Case {
    const char* name;
    bool pdfFolderConfigured;  // PDFDIR in the user's configuration key, else the AUSER folder
  };
  const Case cases[] = {{"PDFDIR", true}, {"AUSER", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir pdfFolder;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Halvertone Software\\WinJex", &key), ERROR_SUCCESS);
    if (c.pdfFolderConfigured) {
      // The size of a REG_SZ value includes the terminating null, hence the + 1.
      RegSetValueEx(key, "PDFDIR", 0, REG_SZ, reinterpret_cast<const BYTE*>(pdfFolder.path().c_str()),
                    static_cast<DWORD>(pdfFolder.path().size() + 1));
    } else {
      // The first case's value is still in the registry and names a temporary folder that is gone
      // by now; without the delete the AUSER fallback would not be reached.
      RegDeleteValue(key, "PDFDIR");
    }
    RegCloseKey(key);
    // Null selects the printer's own DC; on the recording one no PDF file would be written.
    platform::print::setPrinterDCMaker(nullptr);
    writeSpool(3, 50, 60);
    std::snprintf(dialog->destination, sizeof dialog->destination, "%s", platform::print::kPdfPrinterName);
    reportPending = 1;
    dialog->printReport(spool.c_str(), 50, 60, 3);

    const std::string pdf = (c.pdfFolderConfigured ? pdfFolder.path() : path("AUSER/")) + programName + ".pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(reportPending, 0);
    testsupport::TempDir tools;
    const std::string info = testsupport::programOutput({"pdfinfo", pdf}, tools);
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    EXPECT_NE(info.find(std::string("Title:           ") + programName), std::string::npos) << info;
    for (int page = 1; page <= 3; ++page) {
      SCOPED_TRACE(page);
      // Giving the same number for -f and -l extracts a single page, so a line that slipped onto a
      // neighbouring page is noticed.
      const std::string text = testsupport::programOutput(
          {"pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"}, tools);
      EXPECT_NE(text.find("Page " + std::to_string(page) + " line 1"), std::string::npos) << text;
      EXPECT_NE(text.find("Page " + std::to_string(page) + " line 50"), std::string::npos) << text;
    }
    // The first page as a picture, to be looked at.
    testsupport::programOutput(
        {"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", pdf, std::string(PRINT_PNG_DIR) + "/report-page"},
        tools);
    std::filesystem::remove(pdf);
  }
}

}  // namespace
