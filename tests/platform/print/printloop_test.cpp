// The view's print loop on recording printer DCs: the calls in order with the pages, what each page
// draws where, the printing dialog and its Cancel (AbortDoc before the next page), a page range from the
// print dialog, Cancel in the print dialog, and the commands reaching the view through its frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>

#include "platform/print/pdfprinter.h"
#include "platform/print/printingdialog.h"
#include "tests/platform/print/docviewfixture.h"
#include "tests/platform/win/commondialogtesting.h"
#include "tests/support/programoutput.h"
#include "tests/support/tempdir.h"

namespace {

using namespace docviewtest;
using namespace commondialogtest;
using Phase = platform::PrintDocumentState::Phase;
using Calls = std::vector<std::string>;

// Gives the texts in the order they were drawn; fills and other records are left out.
std::vector<std::string> pageTexts(const platform::RecordedPage& page) {
  std::vector<std::string> texts;
  for (const auto& record : page) {
    if (record.kind == platform::DrawingKind::Text) texts.push_back(record.text);
  }
  return texts;
}

class PrintLoop : public DocViewTest {
 protected:
  // SendMessage returns when the command has been handled, so the job is over and the log complete
  // when this returns. The message goes to the frame, which has to pass it on to the view.
  void printThroughFrame() { ::SendMessage(frameWindow, WM_COMMAND, ID_FILE_PRINT, 0); }
};

TEST_F(PrintLoop, CallsTheViewInOrderForEachPageAndEndsTheDocument) {
  struct Case {
    const char* name;
    UINT pages;
    Calls calls;
  };
  const Case cases[] = {
      {"three pages", 3, {"prepare", "begin", "dc 1", "print 1", "dc 2", "print 2", "dc 3", "print 3", "end"}},
      {"one page", 1, {"prepare", "begin", "dc 1", "print 1", "end"}},
      // Without a maximum page the view's default OnPrepareDC ends the job after the first page.
      {"pages not said", 0, {"prepare", "begin", "dc 1", "print 1", "dc 2", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log adds up over jobs, so each case starts with a fresh one.
    log = JobLog{};
    PagesView::pageCount = c.pages;
    printThroughFrame();
    EXPECT_EQ(log.calls, c.calls);
    EXPECT_FALSE(log.previewSeen);
    EXPECT_EQ(log.document.phase, Phase::ended);
    EXPECT_EQ(log.document.name, "Quarterly report");
    // With no page count one page is still printed: page 2 gets its "dc" call, which ends the job
    // before "print 2".
    const std::size_t printed = c.pages == 0 ? 1 : c.pages;
    ASSERT_EQ(log.pages.size(), printed);
    EXPECT_EQ(log.document.pagesEnded, static_cast<int>(printed));
    for (std::size_t page = 0; page < printed; ++page) {
      EXPECT_EQ(pageTexts(log.pages[page]), Calls{"Page " + std::to_string(page + 1)});
    }
  }
}

TEST_F(PrintLoop, PagesAreDrawnInThePrinterSPixelsFromTheLogicalInches) {
  PagesView::pageCount = 1;
  printThroughFrame();
  ASSERT_EQ(log.pages.size(), 1U);
  const platform::RecordedPage& page = log.pages[0];
  // The checks sit inside conditions, so without these flags a page with nothing on it would pass.
  bool sawText = false;
  bool sawSquare = false;
  for (const auto& record : page) {
    if (record.kind == platform::DrawingKind::Text) {
      sawText = true;
      // 1 inch right, half an inch down at 600 dpi.
      EXPECT_EQ(record.device.at(0).x, 600);
      EXPECT_EQ(record.device.at(0).y, 300);
      EXPECT_EQ(record.fontFace, "Arial");
      // 24 points are a third of an inch: 333 thousandths.
      EXPECT_EQ(record.fontHeight, -333);
    }
    // The colour picks the square out from any other fill on the page. It runs from 1 to 2 inches
    // both ways, which is 600 to 1200 dots.
    if (record.kind == platform::DrawingKind::Fill && record.brushColor == RGB(0, 0, 0)) {
      sawSquare = true;
      const RECT bounds = record.deviceBounds();
      EXPECT_EQ(bounds.left, 600);
      EXPECT_EQ(bounds.top, 600);
      EXPECT_EQ(bounds.right, 1200);
      EXPECT_EQ(bounds.bottom, 1200);
    }
  }
  EXPECT_TRUE(sawText);
  EXPECT_TRUE(sawSquare);
}

// The page hook below captures nothing and leaves what it read here. The list outlives the test,
// so it is cleared before the job.
struct Printing {
  static inline std::vector<std::string> shown;
};

TEST_F(PrintLoop, CancelInThePrintingDialogAbortsBeforeTheNextPage) {
  PagesView::pageCount = 5;
  Printing::shown.clear();
  // The hook runs while page 2 is being drawn, when the printing dialog is up and already names
  // that page.
  PagesView::onPage = [](UINT page) {
    if (page != 2) return;
    HWND status = input::findWindowByText("Printing...");
    ASSERT_NE(status, nullptr);
    for (int id : {IDC_PRINTING_DOCNAME, IDC_PRINTING_PRINTER, IDC_PRINTING_PAGE}) {
      Printing::shown.push_back(windowText(GetDlgItem(status, id)));
    }
    // The click comes in the middle of page 2. That page is still finished, and the loop sees the
    // cancel before page 3, so no "dc 3" follows.
    ASSERT_TRUE(input::clickWindow(GetDlgItem(status, IDCANCEL)));
  };
  printThroughFrame();
  EXPECT_EQ(Printing::shown,
            (Calls{"Quarterly report", "on the Front Desk on socket://10.0.0.9:9100", "Page 2"}));
  // "end" comes after an abort too, so the view can release what it made in "begin".
  EXPECT_EQ(log.calls, (Calls{"prepare", "begin", "dc 1", "print 1", "dc 2", "print 2", "end"}));
  EXPECT_EQ(log.document.phase, Phase::aborted);
  EXPECT_EQ(log.document.pagesStarted, 2);
  EXPECT_EQ(input::findWindowByText("Printing..."), nullptr);
}

TEST_F(PrintLoop, ThePrintDialogChoosesTheRangeOrCancelsTheJob) {
  struct Case {
    const char* name;
    bool cancel;
    Calls calls;
  };
  // The range limits the "dc" calls as well as the "print" calls. A cancelled dialog stops the job
  // before "begin", so there is no "end" either.
  const Case cases[] = {
      {"pages 2 to 3", false, {"prepare", "begin", "dc 2", "print 2", "dc 3", "print 3", "end"}},
      {"cancelled", true, {"prepare"}},
  };
  // With direct off the job goes through the print dialog.
  PagesView::direct = FALSE;
  PagesView::pageCount = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log = JobLog{};
    {
      // The dialog keeps printThroughFrame from returning until someone answers it, so the
      // keystrokes must be arranged before the command is sent. The inner block ends the helper's
      // life before the log is checked.
      User user([&] {
        HWND box = waitForDialog("Print");
        ASSERT_NE(box, nullptr);
        if (c.cancel) {
          press(VK_ESCAPE);
          return;
        }
        // Alt+F and Alt+T lead to the first and last page of the range, here 2 and 3 out of 4.
        press('F', input::kAlt);
        type("2");
        press('T', input::kAlt);
        type("3");
        press(VK_RETURN);
      });
      printThroughFrame();
    }
    EXPECT_EQ(log.calls, c.calls);
    if (!c.cancel) {
      // The log holds printed pages only, so its first entry is page 2.
      ASSERT_EQ(log.pages.size(), 2U);
      EXPECT_EQ(pageTexts(log.pages[0]), Calls{"Page 2"});
      EXPECT_EQ(pageTexts(log.pages[1]), Calls{"Page 3"});
    }
  }
}

TEST_F(PrintLoop, NoPrinterDCEndsTheJobAfterPreparing) {
  // Without a DC there is nothing to begin, so the job stops at the same point as a cancelled
  // dialog.
  platform::print::setPrinterDCMaker([](const PRINTDLG&) -> HDC { return nullptr; });
  printThroughFrame();
  EXPECT_EQ(log.calls, Calls{"prepare"});
}

// The printer DC the print system makes for the default printer, here the virtual PDF printer.
TEST_F(PrintLoop, PrintsOnThePrintSystemSPrinterDCByDefault) {
  // With an empty list the PDF printer is the default, and a null maker brings back the print
  // system's own DCs in place of the recording ones.
  platform::print::useFixedPrinters({});
  platform::print::setPrinterDCMaker(nullptr);
  testsupport::TempDir folder;
  testsupport::TempDir tools;
  // The folder is shared by the whole process. It is put back right after printing, before the
  // assertion that could leave the test early.
  const std::string previousFolder = platform::print::pdfFolder();
  // The path ends in a slash because the file name is appended directly; the folder itself must
  // exist before the job starts.
  platform::print::setPdfFolder(folder.file("pdf/"));
  std::filesystem::create_directories(folder.file("pdf"));
  printThroughFrame();
  platform::print::setPdfFolder(previousFolder);
  EXPECT_EQ(log.calls, (Calls{"prepare", "begin", "dc 1", "print 1", "dc 2", "print 2", "dc 3", "print 3", "end"}));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.file("pdf"))) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1U);
  // The search text includes the padding pdfinfo puts after the label, so the spaces matter.
  EXPECT_NE(testsupport::programOutput({"pdfinfo", files[0]}, tools).find("Pages:           3"), std::string::npos);
  const std::string text = testsupport::programOutput({"pdftotext", "-layout", files[0], "-"}, tools);
  for (const char* page : {"Page 1", "Page 2", "Page 3"}) EXPECT_NE(text.find(page), std::string::npos) << text;
}

}  // namespace
