// Printing a spool file straight onto a printer DC: the page range on the default printer, the print dialog's
// Cancel, and the spool files that print nothing.
#include "brimla/report/printspooldirect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/data/session.h"
#include "host/resources/hostresources.h"
#include "platform/gdi/pagedc.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printdialog.h"
#include "platform/print/printerdc.h"
#include "platform/win/barcodectrl.h"
#include "platform/win/testinput.h"
#include "platform/win/filedialog.h"
#include "tests/brimla/report/printersettingstest.h"
#include "tests/brimla/report/printfixture.h"
#include "tests/support/programoutput.h"
#include "tests/support/tempdir.h"

namespace {

// The printer DC maker is a plain function pointer and cannot carry the fixture with it, so the
// path of the PDF is kept at namespace scope. SetUp sets it before a test prints.
std::string pdfPath;

// The printer's pages go into a PDF file the test reads back.
HDC pdfPrinter(const PRINTDLG&) { return platform::createPdfDC(pdfPath, docviewtest::letterAt600()); }

// Lets the tests judge a print job by the PDF it leaves: printedPages reads the pages back, and a
// missing file at pdfPath shows that no printer DC was made. A test that needs another printer
// puts in its own maker after SetUp.
class PrintSpoolDirect : public printtest::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    pdfPath = pdfFolder.file("direct.pdf");
    // The maker stays in force until another one is set, so it is put back here for the tests that
    // run after one with a maker of its own.
    platform::print::setPrinterDCMaker(&pdfPrinter);
  }
  // The first line of each printed page.
  std::vector<std::string> printedPages() {
    std::vector<std::string> firstLines;
    const std::string text = testsupport::programOutput({"pdftotext", "-layout", pdfPath, "-"}, tools);
    std::size_t start = 0;
    // pdftotext ends a page with a form feed, so the loop takes the text before a feed as one
    // page. Text after the last feed is not a page and is dropped.
    for (std::size_t feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
      const std::string page = text.substr(start, feed - start);
      const std::size_t first = page.find("Page ");
      // A page without a "Page " line still adds an empty string, so a blank page shows up as a
      // wrong count or entry instead of vanishing. If no newline follows, the length is very large
      // and substr stops at the end of the page.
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
  // A bound of -1 leaves that end of the range open: of three pages, 2 to -1 prints pages 2 and 3,
  // while 2 to 2 prints page 2 alone.
  const Case cases[] = {
      {-1, -1, {"Page 1 line 1", "Page 2 line 1", "Page 3 line 1"}},
      {2, -1, {"Page 2 line 1", "Page 3 line 1"}},
      {2, 2, {"Page 2 line 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    // The spool file is written again on each pass, because a successful print removes it.
    writeSpool(3, 10, 40);
    EXPECT_EQ(printSpoolDirect(*dialog, spool.c_str(), 10, 40, 3, true, c.from, c.to), 0);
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
  // Two copies of three pages come out as 1 2 3 1 2 3 when collated and as 1 1 2 2 3 3 when not,
  // so the order of the pages tells whether the check box was obeyed.
  const Case cases[] = {
      {"two collated", "2", true, nullptr, nullptr, {1, 2, 3, 1, 2, 3}},
      {"two not collated", "2", false, nullptr, nullptr, {1, 1, 2, 2, 3, 3}},
      {"pages 2 to 3", "1", false, "2", "3", {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSpool(3, 10, 40);
    // The print dialog is modal and holds printSpoolDirect until it is answered, so the reactions
    // must be in place before the call.
    modaltest::User user({{modaltest::captioned("Print"), [&c](HWND window) {
                             ::SetDlgItemText(window, edt3, c.copies);
                             // chx2 is the Collate check box. A click toggles it, so the cases
                             // rely on a new dialog opening with it clear.
                             if (c.collate) modaltest::clickItem(window, chx2);
                             if (c.from != nullptr) {
                               // rad3 chooses a page range instead of the whole document; edt1 and
                               // edt2 then take its first and last page.
                               modaltest::clickItem(window, rad3);
                               ::SetDlgItemText(window, edt1, c.from);
                               ::SetDlgItemText(window, edt2, c.to);
                             }
                             modaltest::clickItem(window, IDOK);
                           }}});
    // The false asks for the dialog where the tests on the default printer pass true. With both
    // bounds at -1 the range comes from the dialog.
    const short answer = printSpoolDirect(*dialog, spool.c_str(), 10, 40, 3, false, -1, -1);
    user.join();
    EXPECT_EQ(answer, 0);
    std::vector<std::string> expected;
    for (int page : c.pages) expected.push_back("Page " + std::to_string(page) + " line 1");
    EXPECT_EQ(printedPages(), expected);
  }
}

// Ticking chx1, Print to file, leads from the print dialog to a Save As dialog. Cancelling that
// one still answers 0, prints nothing and keeps the spool file.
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
                           // The file type list has to be read before the click, since the
                           // cancelled dialog takes its controls with it.
                           filter = modaltest::itemText(window, cmb1);
                           modaltest::clickItem(window, IDCANCEL);
                         }}});
  EXPECT_EQ(printSpoolDirect(*dialog, spool.c_str(), 10, 40, 2, false, -1, -1), 0);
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
  // The three ways to print nothing differ in what the caller learns: a one-character name answers
  // 1 without a message, an empty spool file answers 1 and shows message 790, and Cancel answers 0
  // because it is no error.
  const Case cases[] = {
      {"a one-character name", "x", 1, 1, {}},
      {"an empty spool file", nullptr, 0, 1, {790}},
      {"cancelled", nullptr, 2, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearShownErrors();
    // The passes share one fixture, so a PDF or a shown error left by an earlier pass would be
    // taken for this one's. Removing a file that does not exist is no error here.
    std::filesystem::remove(pdfPath);
    writeSpool(c.pages, 10, 40);
    const std::string name = c.spoolName != nullptr ? c.spoolName : spool;
    // No case expects -1, so an answer that was never set cannot pass.
    short answer = -1;
    // The other two cases pass true and bring up no print dialog, so a user waiting for one would
    // have nothing to answer.
    if (std::string(c.name) == "cancelled") {
      modaltest::User user({{modaltest::captioned("Print"), [](HWND w) { modaltest::clickItem(w, IDCANCEL); }}});
      answer = printSpoolDirect(*dialog, name.c_str(), 10, 40, c.pages, false, -1, -1);
      user.join();
    } else {
      answer = printSpoolDirect(*dialog, name.c_str(), 10, 40, c.pages, true, -1, -1);
    }
    EXPECT_EQ(answer, c.answer);
    std::vector<std::int16_t> shown;
    for (const ShownError& error : recentShownErrors()) shown.push_back(error.message);
    EXPECT_EQ(shown, c.messages);
    EXPECT_FALSE(std::filesystem::exists(pdfPath));
    // The spool file written above survives only when another name was passed. The empty one and
    // the cancelled one are removed although nothing was printed.
    EXPECT_EQ(std::filesystem::exists(spool), c.spoolName != nullptr);
  }
}

// Words pdftotext finds between the printable area's corner and the page margin (half an inch), page by page.
std::vector<int> cornerWordsPerPage(const std::string& pdf, const testsupport::TempDir& tools) {
  // With -bbox, pdftotext writes a page element for each page and a word element with its position
  // in points, measured from the page's top left corner.
  const std::string boxes = testsupport::programOutput({"pdftotext", "-bbox", pdf, "-"}, tools);
  std::vector<int> counts;
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)")re");
  std::size_t page = boxes.find("<page ");
  while (page != std::string::npos) {
    const std::size_t next = boxes.find("<page ", page + 1);
    // The slice ends where the next page element begins, or at the end of the text for the last
    // page, so a word is counted for its own page.
    const std::string text = boxes.substr(page, next == std::string::npos ? std::string::npos : next - page);
    int count = 0;
    for (std::sregex_iterator at(text.begin(), text.end(), word), end; at != end; ++at) {
      const double x = std::stod((*at)[1]);
      const double y = std::stod((*at)[2]);
      // The upper bounds are exclusive: a word at 18 points counts, while report text that starts
      // right at the 36 point margin does not.
      if (x >= 18 && x < 36 && y >= 18 && y < 36) ++count;  // points: a quarter inch to half an inch
    }
    counts.push_back(count);
    page = next;
  }
  return counts;
}

TEST_F(PrintSpoolDirect, InsertPageBreakDrawsItsTextAtTheCornerOfEachPage) {
  struct Case {
    std::int32_t insertPageBreak;
    bool drawn;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.insertPageBreak);
    printtest::writePrinterSettings({{"InsertPageBreak", c.insertPageBreak}});
    writeSpool(2, 10, 40);
    EXPECT_EQ(printSpoolDirect(*dialog, spool.c_str(), 10, 40, 2, true, -1, -1), 0);
    const std::vector<int> corner = cornerWordsPerPage(pdfPath, tools);
    // Without this check, a job that printed no pages would pass, as the loop below would have
    // nothing to compare.
    ASSERT_EQ(corner.size(), 2u);
    for (int words : corner) EXPECT_EQ(words > 0, c.drawn);
  }
}

TEST_F(PrintSpoolDirect, TheDocumentIsNamedHvtReport) {
  // The virtual PDF printer, the only printer, files the job under its document name.
  platform::print::useFixedPrinters({});
  // Clearing the fixture's maker lets the platform make the DC itself; otherwise the job would go
  // to direct.pdf and its document name would not become a file name.
  platform::print::setPrinterDCMaker(nullptr);
  platform::print::setPdfFolder(pdfFolder.path());
  writeSpool(1, 10, 40);
  EXPECT_EQ(printSpoolDirect(*dialog, spool.c_str(), 10, 40, 1, true, -1, -1), 0);
  // The folder setting outlives the test, so it is put back before the ASSERT below, which may
  // return early.
  platform::print::setPdfFolder("");
  const std::string printed = pdfFolder.file("HVT Report.pdf");
  ASSERT_TRUE(std::filesystem::exists(printed));
  const std::string info = testsupport::programOutput({"pdfinfo", printed}, tools);
  // The newline belongs to the searched text, so a longer title that merely begins with HVT Report
  // does not match.
  EXPECT_NE(info.find("Title:           HVT Report\n"), std::string::npos) << info;
}

HDC noPrinter(const PRINTDLG&) { return nullptr; }

// A printer DC whose document has already started: the job's StartDoc fails.
HDC busyPrinter(const PRINTDLG&) {
  HDC dc = platform::createRecordingDC(docviewtest::letterAt600());
  DOCINFO earlier;
  earlier.lpszDocName = "Earlier";
  StartDoc(dc, &earlier);
  return dc;
}

TEST_F(PrintSpoolDirect, WithoutAPrinterOrADocumentABoxTitledErrorSaysSo) {
  struct Case {
    const char* name;
    platform::print::PrinterDCMaker maker;
    const char* text;
  };
  const Case cases[] = {
      {"no printer DC", &noPrinter, "No Printer Found"},
      {"a document that does not start", &busyPrinter, "Printer Did Not Initalize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::print::setPrinterDCMaker(c.maker);
    writeSpool(1, 10, 40);
    std::string title;
    std::string text;
    short answer = -1;
    {
      // The box is found by its message control and not by its caption, because the caption is one
      // of the things under test.
      modaltest::User user({{[](HWND window) { return ::GetDlgItem(window, hostresources::kMessageText) != nullptr; },
                             [&](HWND window) {
                               title = platform::testinput::controlText(window);
                               text = modaltest::itemText(window, hostresources::kMessageText);
                               modaltest::clickItem(window, IDOK);
                             }}});
      answer = printSpoolDirect(*dialog, spool.c_str(), 10, 40, 1, true, -1, -1);
      // The reaction fills title and text, so they are compared only after join.
      user.join();
    }
    // Both failures answer 1 and keep the spool file, unlike an empty spool file, which is
    // removed.
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(std::filesystem::exists(spool));
  }
}

TEST_F(PrintSpoolDirect, TheDialogsBarcodeControlDrawsTheBarcodes) {
  jexDialog forms(printtest::kBarcodeDialogTemplate, nullptr);
  ASSERT_TRUE(forms.Create(printtest::kBarcodeDialogTemplate));
  // sessionWindow is pointed at the dialog that owns the barcode control for the length of the
  // print.
  sessionWindow = &forms;
  writeSpool(1, 10, 40);
  // The record has the side file's fixed size of 272 bytes: the line number in the first 4, the
  // text from byte 4, the barcode type at 260, the bar height at 264 and the repetition at 271.
  // The zeros that remain also end the text.
  std::string record(272, '\0');  // line 0, Code 39, half an inch of bars
  record.replace(4, 4, "A123");
  record[260] = 3;
  record[264] = 8;
  record[271] = 1;
  testsupport::writeFile(sideFile(), record);
  EXPECT_EQ(printSpoolDirect(forms, spool.c_str(), 10, 40, 1, true, -1, -1), 0);
  CString text;
  // The control keeps the text it was last given, so reading it back after the print shows that
  // the record reached this control.
  forms.GetDlgItem(barcodeControlId)->GetProperty(BARCODE_DISPID_TEXT, VT_BSTR, &text);
  // forms is a local object, so sessionWindow must stop pointing at it before it is destroyed.
  sessionWindow = dialog;
  EXPECT_STREQ(text, "A123");
  EXPECT_EQ(forms.barcodeErrors, 0);
  forms.DestroyWindow();
}

}  // namespace
