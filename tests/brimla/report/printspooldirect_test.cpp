// Printing a spool file straight onto a printer DC: the page range on the default printer, the print dialog's
// Cancel, and the spool files that print nothing.
#include "brimla/report/printspooldirect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "platform/gdi/pagedc.h"
#include "platform/print/printdialog.h"
#include "platform/win/filedialog.h"
#include "tests/brimla/report/printfixture.h"
#include "tests/support/programoutput.h"
#include "tests/support/tempdir.h"

namespace {

std::string pdfPath;

// The printer's pages go into a PDF file the test reads back.
HDC pdfPrinter(const PRINTDLG&) { return platform::createPdfDC(pdfPath, docviewtest::letterAt600()); }

class PrintSpoolDirect : public printtest::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    pdfPath = pdfFolder.file("direct.pdf");
    platform::print::setPrinterDCMaker(&pdfPrinter);
  }
  // The first line of each printed page.
  std::vector<std::string> printedPages() {
    std::vector<std::string> firstLines;
    const std::string text = testsupport::programOutput({"pdftotext", "-layout", pdfPath, "-"}, tools);
    std::size_t start = 0;
    for (std::size_t feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
      const std::string page = text.substr(start, feed - start);
      const std::size_t first = page.find("Page ");
      firstLines.push_back(first == std::string::npos ? "" : page.substr(first, page.find('\n', first) - first));
      start = feed + 1;
    }
    return firstLines;
  }

  testsupport::TempDir pdfFolder;
  testsupport::TempDir tools;
};

TEST_F(PrintSpoolDirect, TheRangeIsPrintedOnTheDefaultPrinterAndTheSpoolFileRemoved) {
  struct Case {
    int from;
    int to;
    std::vector<std::string> pages;
  };
  const Case cases[] = {
      {-1, -1, {"Page 1 line 1", "Page 2 line 1", "Page 3 line 1"}},
      {2, -1, {"Page 2 line 1", "Page 3 line 1"}},
      {2, 2, {"Page 2 line 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    writeSpool(3, 10, 40);
    EXPECT_EQ(printSpoolDirect(spool.c_str(), 10, 40, 3, true, c.from, c.to), 0);
    EXPECT_EQ(printedPages(), c.pages);
    EXPECT_FALSE(std::filesystem::exists(spool));
    EXPECT_TRUE(std::filesystem::exists(sideFile()));  // the side file stays
  }
}

TEST_F(PrintSpoolDirect, ThePrintDialogsCopiesCollationAndRangeArePrintedHere) {
  struct Case {
    const char* name;
    const char* copies;
    bool collate;
    const char* from;  // null: all pages
    const char* to;
    std::vector<int> pages;
  };
  const Case cases[] = {
      {"two collated", "2", true, nullptr, nullptr, {1, 2, 3, 1, 2, 3}},
      {"two not collated", "2", false, nullptr, nullptr, {1, 1, 2, 2, 3, 3}},
      {"pages 2 to 3", "1", false, "2", "3", {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSpool(3, 10, 40);
    modaltest::User user({{modaltest::captioned("Print"), [&c](HWND window) {
                             ::SetDlgItemText(window, edt3, c.copies);
                             if (c.collate) modaltest::clickItem(window, chx2);
                             if (c.from != nullptr) {
                               modaltest::clickItem(window, rad3);
                               ::SetDlgItemText(window, edt1, c.from);
                               ::SetDlgItemText(window, edt2, c.to);
                             }
                             modaltest::clickItem(window, IDOK);
                           }}});
    const short answer = printSpoolDirect(spool.c_str(), 10, 40, 3, false, -1, -1);
    user.join();
    EXPECT_EQ(answer, 0);
    std::vector<std::string> expected;
    for (int page : c.pages) expected.push_back("Page " + std::to_string(page) + " line 1");
    EXPECT_EQ(printedPages(), expected);
  }
}

TEST_F(PrintSpoolDirect, PrintToFileAsksForATextFileAndPrintsNothing) {
  writeSpool(2, 10, 40);
  bool asked = false;
  std::string filter;
  modaltest::User user({{modaltest::captioned("Print"),
                         [](HWND window) {
                           modaltest::clickItem(window, chx1);
                           modaltest::clickItem(window, IDOK);
                         }},
                        {modaltest::captioned("Save As"), [&asked, &filter](HWND window) {
                           asked = true;
                           filter = modaltest::itemText(window, cmb1);
                           modaltest::clickItem(window, IDCANCEL);
                         }}});
  EXPECT_EQ(printSpoolDirect(spool.c_str(), 10, 40, 2, false, -1, -1), 0);
  user.join();
  EXPECT_TRUE(asked);
  EXPECT_EQ(filter, "CText Files (*.txt)");
  EXPECT_FALSE(std::filesystem::exists(pdfPath));
  EXPECT_TRUE(std::filesystem::exists(spool));
}

TEST_F(PrintSpoolDirect, ASpoolThatCannotPrintOrACancelPrintsNothing) {
  struct Case {
    const char* name;
    const char* spoolName;  // null: the spool file written
    int pages;              // 0: an empty spool file
    short answer;
    std::vector<std::int16_t> messages;
  };
  const Case cases[] = {
      {"a one-character name", "x", 1, 1, {}},
      {"an empty spool file", nullptr, 0, 1, {790}},
      {"cancelled", nullptr, 2, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearShownErrors();
    std::filesystem::remove(pdfPath);
    writeSpool(c.pages, 10, 40);
    const std::string name = c.spoolName != nullptr ? c.spoolName : spool;
    short answer = -1;
    if (std::string(c.name) == "cancelled") {
      modaltest::User user({{modaltest::captioned("Print"), [](HWND w) { modaltest::clickItem(w, IDCANCEL); }}});
      answer = printSpoolDirect(name.c_str(), 10, 40, c.pages, false, -1, -1);
      user.join();
    } else {
      answer = printSpoolDirect(name.c_str(), 10, 40, c.pages, true, -1, -1);
    }
    EXPECT_EQ(answer, c.answer);
    std::vector<std::int16_t> shown;
    for (const ShownError& error : recentShownErrors()) shown.push_back(error.message);
    EXPECT_EQ(shown, c.messages);
    EXPECT_FALSE(std::filesystem::exists(pdfPath));
    EXPECT_EQ(std::filesystem::exists(spool), c.spoolName != nullptr);
  }
}

}  // namespace
