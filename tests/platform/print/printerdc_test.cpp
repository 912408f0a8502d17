// Printer DCs over a fixed printer list: the device each printer's paper makes, a document's pages as the
// PDF printer writes them (read back with pdfinfo and pdftotext), where its files go, AbortDoc, and the
// failures of calls out of turn and of printers that have gone or cannot be reached.
#include "platform/print/printerdc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/text.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printjob.h"
#include "tests/support/programoutput.h"
#include "tests/support/tempdir.h"

namespace {

using platform::print::PrinterEntry;

// Two destinations chosen for what they leave out as much as for what they say. Accounting carries
// its own paper and orientation, so a DC on it must take both from the options; Labels has a
// device but no paper, so a test can hand in the paper by DEVMODE. The PDF printer is not listed
// here, yet the tests open it by name.
std::vector<PrinterEntry> officePrinters() {
  return {
      {"Accounting", true, {{"media", "iso_a4_210x297mm"}, {"orientation-requested", "4"}}},
      {"Labels", false, {{"device-uri", "usb://Zebra/LP2844"}}},
  };
}

class PrinterDC : public ::testing::Test {
 protected:
  // The folder and both variables can each decide where a PDF goes, so they are cleared first;
  // otherwise the environment the tests run in could change the result.
  void SetUp() override {
    platform::print::useFixedPrinters(officePrinters());
    platform::print::setPdfFolder("");
    unsetenv("PDFDIR");
    unsetenv("AUSER");
  }
  // The folder and the printer list are set through free functions and outlive the fixture object,
  // so they are put back here for tests that follow in the same process.
  void TearDown() override {
    platform::print::setPdfFolder("");
    platform::print::useSystemPrinters();
  }
  std::string run(std::vector<std::string> command) { return testsupport::programOutput(command, tools_); }
  // A field of pdfinfo's answer ("Pages", "Title", "Page size").
  std::string info(const std::string& pdf, const std::string& field) {
    // The text needs a name of its own because the match holds iterators into it. The field goes
    // into the pattern unescaped, so it must hold no regex characters. "(none)" tells a missing
    // field, or a file pdfinfo could not read, from a field that is there but empty.
    const std::string text = run({"pdfinfo", pdf});
    std::smatch match;
    const std::regex line(field + ": *([^\n]*)");
    return std::regex_search(text, match, line) ? match[1].str() : "(none)";
  }
  // Gives names without their folder, in whatever order the directory yields them; the tests here
  // compare the result with an empty list, so order does not matter.
  std::vector<std::string> filesIn(const std::string& where) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(where)) names.push_back(entry.path().filename());
    return names;
  }

  testsupport::TempDir folder;
  testsupport::TempDir tools_;
};

// Writes one line of text at a position in thousandths of an inch from the printable area's top left.
void printLine(HDC dc, int x, int y, const char* text) {
  // The mapping mode comes first because the font height and the position are both in its units.
  // Its y axis points up, so a distance down the page is passed as -y.
  SetMapMode(dc, MM_HIENGLISH);
  // 139 thousandths of an inch are 10 points (0.139 x 72 = 10.0); the minus sign asks for the
  // height of the characters, not of the whole cell.
  HFONT font = CreateFont(-139, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
  HGDIOBJ previous = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, x, -y, text, static_cast<int>(std::strlen(text)));
  // A font must not be deleted while a DC still has it selected, so the previous one goes back
  // first.
  SelectObject(dc, previous);
  DeleteObject(font);
}

// Prints one page a text; false at the first call that fails.
bool printDocument(HDC dc, const DOCINFO& doc, const std::vector<const char*>& pages) {
  // On failure the function returns at once and leaves the document as it stands, so the caller
  // can read GetLastError from the call that failed. Cleaning up is left to the caller's DeleteDC.
  if (StartDoc(dc, &doc) <= 0) return false;
  for (const char* page : pages) {
    if (StartPage(dc) <= 0) return false;
    printLine(dc, 1000, 1000, page);
    if (EndPage(dc) <= 0) return false;
  }
  return EndDoc(dc) > 0;
}

TEST_F(PrinterDC, TheDeviceIsThePrintersPaperAt600DotsPerInch) {
  DEVMODE legal{};
  // dmFields says which members count; only the paper is marked, so the zeros in the rest of the
  // structure must not be taken as settings.
  legal.dmFields = DM_PAPERSIZE;
  legal.dmPaperSize = DMPAPER_LEGAL;
  struct Case {
    const char* driver;
    const char* printer;
    const DEVMODE* devMode;
    int width, height, offset;
  };
  // Sizes are inches times 600: Letter is 8.5 x 600 = 5100 by 11 x 600 = 6600, and Legal is 14 x
  // 600 = 8400 high. A4 is 210 / 25.4 x 600 = 4961 by 297 / 25.4 x 600 = 7016, rounded, with the
  // two swapped when turned. A quarter inch is 150 dots.
  const Case cases[] = {
      {"WINSPOOL", "PDF Printer", nullptr, 5100, 6600, 0},  // Letter, no border
      {nullptr, "accounting", nullptr, 7016, 4961, 150},    // A4 turned, a quarter inch border
      {"Generic", "Labels", &legal, 5100, 8400, 150},       // the DEVMODE passed decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    // The driver name takes three forms here, one of them null, and none changes the result; the
    // printer is found by name whatever its case, as "accounting" shows.
    HDC dc = CreateDC(c.driver, c.printer, nullptr, c.devMode);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.width);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.height);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), c.offset);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), c.offset);
    // The printable area loses the border on both sides: for the turned A4 sheet 7016 - 300 = 6716
    // dots across and 4961 - 300 = 4661 down.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width - 2 * c.offset);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height - 2 * c.offset);
    // A thousandth of an inch a unit.
    SetMapMode(dc, MM_HIENGLISH);
    // 1000 units are one inch, 600 dots; -2000 is two inches down, 1200 dots. The answer is the
    // same for printers with and without a border, because device coordinates start at the
    // printable area's corner and not at the paper's.
    POINT point{1000, -2000};
    LPtoDP(dc, &point, 1);
    EXPECT_EQ(point.x, 600);
    EXPECT_EQ(point.y, 1200);
    EXPECT_TRUE(DeleteDC(dc));
  }
}

TEST_F(PrinterDC, ADocumentOnThePdfPrinterIsOnePdfWithItsPagesTitleAndText) {
  HDC dc = CreateDC("WINSPOOL", "PDF Printer", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  // DOCINFO keeps bare pointers, so this string must live at least until the document has ended.
  const std::string output = folder.file("w2.pdf");
  DOCINFO doc;
  doc.lpszDocName = "W-2 Forms \xE9t\xE9";  // Windows-1252
  doc.lpszOutput = output.c_str();
  ASSERT_TRUE(printDocument(dc, doc, {"Employee one", "Employee two", "Employee three"}));
  DeleteDC(dc);
  EXPECT_EQ(info(output, "Pages"), "3");
  EXPECT_EQ(info(output, "Title"), "W-2 Forms \xC3\xA9t\xC3\xA9");
  // PDF sizes are in points: 8.5 x 72 = 612 and 11 x 72 = 792. The cut after 13 characters drops
  // any paper name pdfinfo adds.
  EXPECT_EQ(info(output, "Page size").substr(0, 13), "612 x 792 pts");
  const char* const texts[] = {"Employee one", "Employee two", "Employee three"};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    // Reading one page at a time shows that each text landed on its own page; the cut at the first
    // line end drops what pdftotext puts after the text.
    const std::string text = run({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), output, "-"});
    EXPECT_EQ(text.substr(0, text.find('\n')), texts[page - 1]);
  }
  // The text stands an inch from the page's corner: 72 points.
  const std::string boxes = run({"pdftotext", "-bbox", "-f", "1", "-l", "1", output, "-"});
  std::smatch word;
  ASSERT_TRUE(std::regex_search(boxes, word, std::regex("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Employee")));
  // The PDF printer has no border, so the inch that printLine counts from the printable area is
  // also an inch from the paper's corner. The top of the word's box follows from font metrics,
  // hence the wider tolerance in y.
  EXPECT_NEAR(std::stod(word[1]), 72.0, 1.0);
  EXPECT_NEAR(std::stod(word[2]), 72.0, 4.0);
}

TEST_F(PrinterDC, WithoutAnOutputFileThePdfGoesToThePdfFolderNamedAfterTheTitle) {
  testsupport::TempDir configured;
  testsupport::TempDir pdfDir;
  testsupport::TempDir user;
  struct Case {
    const char* name;
    std::string setter;
    std::string pdfDirVariable;
    std::string auserVariable;
    std::string expectedFolder;
  };
  // Each row leaves the later choices filled in, so the order is tested too: the folder set wins
  // over PDFDIR, and PDFDIR over AUSER.
  const Case cases[] = {
      {"the folder set", configured.path(), pdfDir.path(), user.path(), configured.path()},
      {"PDFDIR", "", pdfDir.path(), user.path(), pdfDir.path()},
      {"AUSER", "", "", user.path(), user.path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::print::setPdfFolder(c.setter);
    // An empty value still leaves the variable defined, so the last row shows that an empty PDFDIR
    // is passed over like a missing one.
    setenv("PDFDIR", c.pdfDirVariable.c_str(), 1);
    setenv("AUSER", c.auserVariable.c_str(), 1);
    HDC dc = CreateDC(nullptr, "PDF Printer", nullptr, nullptr);
    DOCINFO doc;
    doc.lpszDocName = "W-2/W-3 \\ Forms";
    ASSERT_TRUE(printDocument(dc, doc, {"Totals"}));
    DeleteDC(dc);
    // Slash and backslash in the title each become an underscore. Folder and name are joined
    // directly, so the folder paths must end in a separator.
    const std::string written = c.expectedFolder + "W-2_W-3 _ Forms.pdf";
    EXPECT_EQ(info(written, "Pages"), "1");
    // Removing the expected file lets the check after the loop find any stray copy in the other
    // folders.
    std::filesystem::remove(written);
  }
  for (const std::string& emptied : {configured.path(), pdfDir.path(), user.path()}) {
    EXPECT_EQ(filesIn(emptied), std::vector<std::string>{});
  }
  // No folder at all is a failure of the job.
  platform::print::setPdfFolder("");
  unsetenv("PDFDIR");
  unsetenv("AUSER");
  HDC dc = CreateDC(nullptr, "PDF Printer", nullptr, nullptr);
  DOCINFO doc;
  doc.lpszDocName = "Totals";
  EXPECT_FALSE(printDocument(dc, doc, {"Totals"}));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  DeleteDC(dc);
}

TEST_F(PrinterDC, FileNamesFromTitlesHoldNoPath) {
  // Traced for the path: the slashes of "../../etc/passwd" turn into underscores, giving
  // ".._.._etc_passwd", and the leading dots go. Outer blanks are dropped, an extension already
  // there in any case is not doubled, and a title with nothing left becomes "Document".
  const std::pair<const char*, const char*> cases[] = {
      {"Payroll", "Payroll.pdf"},        {"../../etc/passwd", "_.._etc_passwd.pdf"},
      {" report.PDF ", "report.PDF"},    {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h.pdf"},
      {"...", "Document.pdf"},           {"tab\there", "tab_here.pdf"},
  };
  for (const auto& [title, name] : cases) EXPECT_EQ(platform::print::pdfFileName(title), name) << title;
}

TEST_F(PrinterDC, AbortedOrUnendedDocumentsWriteNothing) {
  platform::print::setPdfFolder(folder.path());
  const std::string output = folder.file("aborted.pdf");
  for (const bool abort : {true, false}) {
    SCOPED_TRACE(abort ? "AbortDoc" : "DeleteDC");
    HDC dc = CreateDC(nullptr, "PDF Printer", nullptr, nullptr);
    DOCINFO doc;
    doc.lpszDocName = "Aborted";
    // The first round names its file, the second leaves the choice to the PDF folder; both lead to
    // the same directory, so one check serves both.
    doc.lpszOutput = abort ? output.c_str() : nullptr;
    ASSERT_GT(StartDoc(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    printLine(dc, 1000, 1000, "Never printed");
    if (abort) {
      EXPECT_GT(AbortDoc(dc), 0);
      // AbortDoc has already closed the document, so there is nothing left for EndDoc to end.
      EXPECT_EQ(EndDoc(dc), SP_ERROR);
    }
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{});
  }
}

TEST_F(PrinterDC, CallsOutOfTurnAndOtherDCsAreRefused) {
  HDC dc = CreateDC(nullptr, "PDF Printer", nullptr, nullptr);
  const std::string output = folder.file("turns.pdf");
  DOCINFO doc;
  doc.lpszOutput = output.c_str();
  EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document yet
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  EXPECT_EQ(AbortDoc(dc), SP_ERROR);
  const int first = StartDoc(dc, &doc);
  EXPECT_GT(first, 0);
  EXPECT_EQ(StartDoc(dc, &doc), SP_ERROR);  // one document a DC
  EXPECT_EQ(EndPage(dc), SP_ERROR);         // no page open
  EXPECT_GT(StartPage(dc), 0);
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  EXPECT_GT(EndDoc(dc), 0);  // ends the open page
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  // One page shows that the refused second StartPage added none and that EndDoc kept the page it
  // had to close itself.
  EXPECT_EQ(info(output, "Pages"), "1");
  EXPECT_EQ(info(output, "Title"), "Document");
  DeleteDC(dc);
  // Another DC's next job has another id.
  HDC next = CreateDC(nullptr, "PDF Printer", nullptr, nullptr);
  // The same output path is reused, so the job is aborted after its id has been read.
  EXPECT_GT(StartDoc(next, &doc), first);
  AbortDoc(next);
  DeleteDC(next);

  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(StartDoc(memory, &doc), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(platform::print::isPrinterDC(memory));
  DeleteDC(memory);
}

TEST_F(PrinterDC, PrintersThatAreNotThereOrCannotBeReachedFailClearly) {
  // Clears the error so that a code left by an earlier test cannot pass for this one.
  SetLastError(0);
  EXPECT_EQ(CreateDC("WINSPOOL", "Nowhere", nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  EXPECT_EQ(CreateDC("WINSPOOL", nullptr, nullptr, nullptr), nullptr);

  struct Case {
    const char* name;
    const char* printer;
    bool removeFromList;
    DWORD error;
  };
  // In all three rows CreateDC succeeds and the failure shows when the document is printed. The
  // first row empties the list between the two steps; in the last the printer is named by URI and
  // need not be in the list.
  const Case cases[] = {
      {"a printer gone from the list", "Labels", true, ERROR_INVALID_PRINTER_NAME},
      {"a printer of the list that CUPS does not have", "Labels", false, ERROR_INVALID_PRINTER_NAME},
      {"a printer by URI where none answers", "ipp://127.0.0.1:9/ipp/print", false, ERROR_NOT_READY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HDC dc = CreateDC(nullptr, c.printer, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    if (c.removeFromList) platform::print::useFixedPrinters({});
    DOCINFO doc;
    doc.lpszDocName = "Totals";
    EXPECT_FALSE(printDocument(dc, doc, {"Totals"}));
    EXPECT_EQ(GetLastError(), c.error);
    DeleteDC(dc);
    // The first row emptied the list, and the next one needs Labels in it again to create its DC.
    platform::print::useFixedPrinters(officePrinters());
  }
  // An output file that cannot be made.
  HDC dc = CreateDC(nullptr, "PDF Printer", nullptr, nullptr);
  // The parent folders do not exist and are not created for the caller.
  const std::string output = folder.file("missing/folder/out.pdf");
  DOCINFO doc;
  doc.lpszOutput = output.c_str();
  EXPECT_FALSE(printDocument(dc, doc, {"Totals"}));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  DeleteDC(dc);
}

}  // namespace
