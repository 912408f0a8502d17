// A printer DC's job sent over IPP to a real printer on the loopback address (tests/support/ippprinter.h).
// The printer keeps each document it receives; the kept PDF is read back with pdfinfo and pdftotext, and
// the job attributes the DEVMODE and the page ranges give are asked of the printer.
#include <cups/cups.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/text.h"
#include "platform/print/printerdc.h"
#include "tests/support/ippprinter.h"
#include "tests/support/programoutput.h"

namespace {

using namespace std::chrono_literals;
using testsupport::waitFor;

// gtest builds a new fixture for each test, so each test gets a freshly started printer with no
// documents and its own job numbering. The small forwarding methods keep the test bodies short;
// the state itself sits in printer_, which jobAttribute() also asks for the port.
class IppPrinter : public ::testing::Test {
 protected:
  void SetUp() override { printer_.start(); }
  std::string logText() const { return printer_.logText(); }
  std::string uri() const { return printer_.uri(); }
  std::vector<std::string> keptDocuments() const { return printer_.keptDocuments(); }
  std::string info(const std::string& pdf, const std::string& field) const { return printer_.info(pdf, field); }
  void stopPrinter() { printer_.stop(); }
  // The printer's value of a job attribute, as text ("(none)" when it has none).
  std::string jobAttribute(int job, const char* name) const {
    // Get-Job-Attributes finds its job by the pair of printer URI and job number, both of which go
    // in the operation group. Naming one requested attribute keeps the answer to that value.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri().c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
    // Each query opens its own connection and closes it again before returning. The call blocks,
    // and the connection attempt is given up after 10000 ms, so a printer that has gone cannot
    // hang the test.
    http_t* http =
        httpConnect2("localhost", printer_.port(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
    // cupsDoRequest frees the request itself, so the code below releases just the response and the
    // connection. Deleting the request here as well would free it twice.
    ipp_t* response = cupsDoRequest(http, request, "/ipp/print");
    std::string value = "(none)";
    // IPP_TAG_ZERO matches a value of whatever type, so one method reads names, numbers, keywords
    // and ranges. A null response also finds nothing and ends as "(none)".
    if (ipp_attribute_t* found = ippFindAttribute(response, name, IPP_TAG_ZERO)) {
      char text[256];
      // Turns the typed value into text, such as the integer 3 into "3" or a range into "2-3",
      // which lets the tests compare plain strings.
      ippAttributeString(found, text, sizeof text);
      value = text;
    }
    ippDelete(response);
    httpClose(http);
    return value;
  }

  testsupport::IppPrinter printer_;
  testsupport::TempDir tools_;
};

void printLine(HDC dc, const char* text) {
  // In this mode a unit is 0.001 inch and y grows upwards. The text at (500, -500) therefore
  // starts half an inch right of the origin and half an inch below it, and the font height of 139
  // units is about 10 points (0.139 * 72).
  SetMapMode(dc, MM_HIENGLISH);
  HFONT font = CreateFont(-139, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
  HGDIOBJ previous = SelectObject(dc, font);
  TextOut(dc, 500, -500, text, static_cast<int>(std::strlen(text)));
  // The font has to leave the DC before it is deleted, as GDI does not delete an object that is
  // still selected.
  SelectObject(dc, previous);
  DeleteObject(font);
}

TEST_F(IppPrinter, AJobByUriIsKeptAsOnePdfWithItsTitlePagesAndText) {
  HDC dc = CreateDC("WINSPOOL", uri().c_str(), nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  // 5100 device pixels are 8.5 inches at 600 dots per inch, the width of Letter paper.
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 5100);
  DOCINFO doc;
  doc.lpszDocName = "W-2 Wage Statements";
  ASSERT_GT(StartDoc(dc, &doc), 0);
  const char* const pages[] = {"Employee Abbott", "Employee Barlow", "Employee Castillo"};
  for (const char* page : pages) {
    ASSERT_GT(StartPage(dc), 0);
    printLine(dc, page);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0) << "error " << GetLastError() << "\n" << logText();
  DeleteDC(dc);

  // The printer may still be storing the document when EndDoc returns, so the test polls for up to
  // 20 seconds. The size is tested first, which keeps index 0 valid, and a page count from pdfinfo
  // shows that the file can already be read as a whole PDF.
  ASSERT_TRUE(waitFor([&] { return keptDocuments().size() == 1 && !info(keptDocuments()[0], "Pages").empty(); }, 20s))
      << logText();
  const std::string kept = keptDocuments().front();
  EXPECT_EQ(info(kept, "Title"), "W-2 Wage Statements");
  EXPECT_EQ(info(kept, "Pages"), "3");
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    // Giving the same number as first and last page limits the extraction to that page, so text
    // landing on the wrong sheet is noticed. The final "-" sends the text to standard output.
    const std::string text = testsupport::programOutput(
        {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), kept, "-"}, tools_);
    // Compares the first line alone, because pdftotext adds line ends and a form feed after the
    // page's text. Without a newline, find() gives npos and substr() keeps the whole text.
    EXPECT_EQ(text.substr(0, text.find('\n')), pages[page - 1]);
  }
}

TEST_F(IppPrinter, TheDevModesCopiesAndCollationAndThePagesGoWithTheJob) {
  struct Case {
    short copies;
    short collate;
    // An empty text stands for a job without page ranges, for which the printer should report no
    // such attribute.
    const char* pages;
    const char* expectedCopies;
    const char* expectedHandling;
  };
  const Case cases[] = {
      {3, DMCOLLATE_FALSE, "2-3", "3", "separate-documents-uncollated-copies"},
      {2, DMCOLLATE_TRUE, "", "2", "separate-documents-collated-copies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedHandling);
    DEVMODE devMode{};
    // dmFields tells which DEVMODE members count. Without these two bits the copies and the
    // collation set below would not be marked as given.
    devMode.dmFields = DM_COPIES | DM_COLLATE;
    devMode.dmCopies = c.copies;
    devMode.dmCollate = c.collate;
    HDC dc = CreateDC(nullptr, uri().c_str(), nullptr, &devMode);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(platform::print::setJobPageRanges(dc, c.pages));
    DOCINFO doc;
    doc.lpszDocName = "Copies";
    // This number is checked for being positive and nothing more. The queries below use the
    // printer's own job number, which is counted separately.
    const int job = StartDoc(dc, &doc);
    // Three pages are drawn, so the range "2-3" of the first case lies within the document.
    for (int page = 0; page < 3; ++page) {
      StartPage(dc);
      printLine(dc, "Copy");
      EndPage(dc);
    }
    ASSERT_GT(EndDoc(dc), 0) << logText();
    DeleteDC(dc);
    ASSERT_GT(job, 0);
    // A printer started for the test numbers its jobs from 1.
    const int printerJob = static_cast<int>(&c - cases) + 1;
    EXPECT_EQ(jobAttribute(printerJob, "job-name"), "Copies");
    EXPECT_EQ(jobAttribute(printerJob, "copies"), c.expectedCopies);
    EXPECT_EQ(jobAttribute(printerJob, "multiple-document-handling"), c.expectedHandling);
    EXPECT_EQ(jobAttribute(printerJob, "page-ranges"), *c.pages != '\0' ? c.pages : "(none)");
  }
}

// The printer is up while the DC, the document and the page are started, so those steps must
// succeed. The failure has to surface in EndDoc, with the reason left in the last error.
TEST_F(IppPrinter, APrinterThatIsStoppedRefusesTheJob) {
  HDC dc = CreateDC(nullptr, uri().c_str(), nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFO doc;
  doc.lpszDocName = "Refused";
  ASSERT_GT(StartDoc(dc, &doc), 0);
  ASSERT_GT(StartPage(dc), 0);
  printLine(dc, "Never kept");
  stopPrinter();  // the printer goes before the document is sent
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  // Read straight after EndDoc, before DeleteDC or another call can change the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  DeleteDC(dc);
  EXPECT_EQ(keptDocuments(), std::vector<std::string>{});
}

}  // namespace
