// A finished report printed from a jexDialog on a real IPP printer (tests/support/ippprinter.h): the job's
// printer DC is the printer's, reached by its URI through the printer-DC maker; the printer keeps one PDF
// titled with the program's name, of the report's pages, with the report's text.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "brimla/data/moduleidentity.h"
#include "brimla/report/reportprinting.h"
#include "platform/print/printerdc.h"
#include "tests/brimla/report/printfixture.h"
#include "tests/support/ippprinter.h"
#include "tests/support/programoutput.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;

std::string printerUri;

HDC ippPrinterDC(const PRINTDLG&) { return CreateDC(nullptr, printerUri.c_str(), nullptr, nullptr); }

class IppReportTest : public printtest::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    printer.start();
    if (IsSkipped() || HasFatalFailure()) return;
    printerUri = printer.uri();
    // The printer of the list that the job names, whose DC is the IPP printer's.
    platform::print::useFixedPrinters({{"Payroll Laser", false, {{"device-uri", printerUri}}}});
    platform::print::setPrinterDCMaker(&ippPrinterDC);
  }

  testsupport::IppPrinter printer;
};

TEST_F(IppReportTest, AReportPrintedOnTheIppPrinterIsKeptAsOnePdfTitledWithTheProgram) {
  writeSpool(3, 30, 50);
  std::snprintf(dialog->destination, sizeof dialog->destination, "Payroll Laser");
  reportPending = 1;
  dialog->printReport(spool.c_str(), 30, 50, 3);
  EXPECT_EQ(reportPending, 0) << printer.logText();
  EXPECT_TRUE(spoolFilesGone());

  ASSERT_TRUE(testsupport::waitFor(
      [&] {
        return printer.keptDocuments().size() == 1 && printer.info(printer.keptDocuments()[0], "Pages") != "(none)";
      },
      20s))
      << printer.logText();
  const std::string kept = printer.keptDocuments().front();
  EXPECT_EQ(printer.info(kept, "Title"), programName);
  EXPECT_EQ(printer.info(kept, "Pages"), "3");
  testsupport::TempDir tools;
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const std::string text = testsupport::programOutput(
        {"pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page), kept, "-"}, tools);
    EXPECT_NE(text.find("Page " + std::to_string(page) + " line 30"), std::string::npos) << text;
  }
}

}  // namespace
