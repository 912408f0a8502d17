// From Print to the PDF: the statement run (runW2Forms, as the job runs it in place) writing the W-2 pages
// into the spool file, then the finished report sent to the PDF printer as the destination menu's named
// printer sends it (outputReport with OUT_PRINTER: the print loop without the print dialog, the PDF delivered
// to its folder), for the demo company and for the large company of 10,000 employees. Beside it the floor:
// the report room alone drawing the same spool file, page by page with printPage, onto a PDF DC of the PDF
// printer's page with the print loop's mapping, font and margins. The run alone into the spool file is
// measured too, to tell the two parts of Print apart.
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMLA_BENCH=ON
//   cmake --build build/release -j8 --target bench_w2print_bench && build/release/bench/bench_w2print_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "EW06/moduledata.h"
#include "EW06/statementrun.h"
#include "bench/support/largecompany.h"
#include "bench/support/windowedbench.h"
#include "brimla/data/errorhooks.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordop.h"
#include "brimla/data/session.h"
#include "brimla/data/systemtables.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/outputmode.h"
#include "brimla/ranges/rangeshooks.h"
#include "brimla/ranges/superranges.h"
#include "brimla/report/pagerender.h"
#include "brimla/report/printersettings.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/reporthooks.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/reportpending.h"
#include "brimla/report/spoolfiles.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/pagedc.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printers.h"
#include "tools/suitegen/description.h"

namespace {

namespace fs = std::filesystem;

const fs::path sourceFolder = BENCH_SOURCE_DIR;

// The PDF printer's page: Letter at 600 dots per inch, no unprintable border, drawn in points.
constexpr int pdfDots = 600;
platform::DeviceDescription pdfPrinterPage() {
  platform::DeviceDescription device;
  device.technology = DT_RASPRINTER;
  device.dpiX = device.dpiY = pdfDots;
  device.physicalWidth = device.width = pdfDots * 85 / 10;
  device.physicalHeight = device.height = pdfDots * 11;
  device.bitsPerPixel = 24;
  device.surfaceScale = 72.0 / pdfDots;
  return device;
}

void writeDescriptions(const fs::path& folder, std::initializer_list<fs::path> descriptions) {
  suitegen::Suite suite;
  for (const fs::path& description : descriptions) suite.addDescriptionFile(description);
  if (!suite.ok()) throw std::runtime_error(suite.errors().front().text());
  suite.write(folder);
}

// A suite folder with its AUSER and AFILES folders, removed at exit.
class SuiteFolder {
 public:
  explicit SuiteFolder(const char* stem) : root_(benchsupport::temporaryFolder(stem)) {
    fs::create_directories(user());
    fs::create_directories(files());
  }
  ~SuiteFolder() { fs::remove_all(root_); }
  SuiteFolder(const SuiteFolder&) = delete;
  SuiteFolder& operator=(const SuiteFolder&) = delete;

  const std::string& root() const { return root_; }
  std::string user() const { return root_ + "AUSER/"; }
  std::string files() const { return root_ + "AFILES/"; }

 private:
  std::string root_;
};

// The demo suite as scripts/demo writes it: the demo descriptions, the W-2 layouts and the messages.
const SuiteFolder& demoSuite() {
  static const SuiteFolder suite("w2printdemo");
  static const bool written = [] {
    writeDescriptions(suite.root(), {sourceFolder / "tools/suitegen/demo/demo.sgd",
                                     sourceFolder / "tools/suitegen/payroll/w2forms.sgd"});
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceFolder / "tools/suitegen/messages")) {
      writeDescriptions(suite.files(), {entry.path()});
    }
    return true;
  }();
  (void)written;
  return suite;
}

// The large company with the W-2 layouts.
const SuiteFolder& largeSuite() {
  static const SuiteFolder suite("w2printlarge");
  static const bool written = [] {
    benchsupport::writeLargeCompany(suite.user(), suite.files());
    writeDescriptions(suite.root(), {sourceFolder / "tools/suitegen/payroll/w2forms.sgd"});
    return true;
  }();
  (void)written;
  return suite;
}

// The demo's settings: Pennsylvania (state reference 1) and Erie (local reference 1), tips allocated at 8% of
// the cafe's sales, the Lists page's marks of the demo's deductions and pay types.
RunSettings demoSettings() {
  RunSettings settings;
  settings.oasdiLimit = 168600.00;
  settings.hospitalizationLimit = 999999999.99;
  settings.stateReference = 1;
  settings.localReference = 1;
  settings.tipsPercent = 8;
  setSettingText(settings.stateName, "PA");
  setSettingText(settings.stateId, "PA UC 0123456");
  setSettingText(settings.localName, "ERIE");
  setSettingText(settings.w3ContactName, "Margaret Lindqvist");
  settings.deductions = DeductionTable(5);
  settings.deductions.entries()[0] = {2, "OASDI", {1, 0, 0, 0, 0, 0}};
  settings.deductions.entries()[1] = {3, "MEDICARE", {0, 1, 0, 0, 0, 0}};
  settings.deductions.entries()[2] = {9, "HSA", {0, 0, 0, 0, 1, 0}};
  settings.deductions.entries()[3] = {10, "DEP CARE", {0, 0, 0, 1, 0, 0}};
  settings.deductions.entries()[4] = {11, "GTL 50K", {0, 0, 1, 0, 0, 0}};
  settings.payTypes = PayTypeTable(1);
  settings.payTypes.entries()[0] = {6, "DEP CARE", 1};
  return settings;
}

// The process's windows, hooks, printers and module, set once.
void setUpProgram() {
  static const bool done = [] {
    benchsupport::setUpWindows("w2printregistry");
    installReportHooks();
    installRangesHooks();
    setErrorDisplay(nullptr);               // messages to stderr: nobody answers a dialog here
    platform::print::useFixedPrinters({});  // the PDF printer alone
    setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
    terminalNumber = 1;
    resetReportLines();
    return true;
  }();
  (void)done;
}

// The dialog that prints: the session window, as the module's main dialog is.
class PrintingDialog : public jexDialog {
 public:
  PrintingDialog() : jexDialog(UINT{0}, nullptr) {
    if (!CreateIndirect(&benchsupport::printDialogTemplate())) throw std::runtime_error("no dialog");
    ShowWindow(SW_SHOW);
    sessionWindow = this;
  }
  ~PrintingDialog() override {
    sessionWindow = nullptr;
    releasePrinting();
    DestroyWindow();
  }
  PrintingDialog(const PrintingDialog&) = delete;
  PrintingDialog& operator=(const PrintingDialog&) = delete;
};

enum class Company { demo, large };

// A company opened as the General page and runReport leave it: the payroll set in the module's slots, the
// company record in the employee file's set-1 buffer, the company's texts, the sales set when the company has
// a sales company, the employee ranges over every employee and the job's copy of the settings.
class OpenCompany {
 public:
  explicit OpenCompany(Company company) {
    setUpProgram();
    const SuiteFolder& suite = company == Company::demo ? demoSuite() : largeSuite();
    setenv("AUSER", suite.user().c_str(), 1);
    setenv("AFILES", suite.files().c_str(), 1);
    RunSettings settings = company == Company::demo ? demoSettings() : benchsupport::largeCompanySettings();
    if (openFileSet("JXPR", "01", payrollFiles, 1, 1, 0, 0) != 0) throw std::runtime_error("cannot open the files");
    std::int32_t companyRecord = 0;
    if (recordOp(1, companyRecord, payrollSlot(1), 'G') != FS_OK) throw std::runtime_error("no company record");
    if (loadCompanyInfo("JXPR", "01") != 0) throw std::runtime_error("no company texts");
    if (company == Company::demo) {
      if (openFileSet("JXAR", "01", salesFiles, 1, 1, 0, 0) != 0) throw std::runtime_error("no sales file");
      settings.tipsEnabled = 1;
    }
    if (!setJobSettings(settings, settings.deductions, settings.payTypes)) throw std::runtime_error("job settings");
    if (ranges.LoadDictionary("JXPR", 'A', "Employees", nullptr) != 1) throw std::runtime_error("no dictionary");
    ranges.HideField(0);
    selectedLayout = 1;
    pdf_ = suite.user() + platform::print::pdfFileName(programName);
  }
  ~OpenCompany() {
    closeFileList(salesFiles);
    closeFileList(payrollFiles);
  }
  OpenCompany(const OpenCompany&) = delete;
  OpenCompany& operator=(const OpenCompany&) = delete;

  // The PDF printer's file of the report.
  const std::string& pdf() const { return pdf_; }

  SuperRanges ranges;

 private:
  std::string pdf_;
};

// From Print to the PDF: the run into the spool file, then the named PDF printer. One iteration a report.
void BM_PrintToPdf(benchmark::State& state) {
  OpenCompany company(static_cast<Company>(state.range(0)));
  PrintingDialog dialog;
  std::int64_t pages = 0;
  for (auto _ : state) {
    if (!runW2Forms(company.ranges)) state.SkipWithError("the run did not finish");
    const int written = static_cast<int>(reportPageCount);
    dialog.outputMode = OUT_PRINTER;
    dialog.outputReport(reportSpoolFile, reportPageLength, reportLineWidth, written, platform::print::kPdfPrinterName,
                        nullptr);
    if (written < 1 || reportPending != 0 || !fs::exists(company.pdf())) state.SkipWithError("no PDF");
    pages += written;
  }
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
  state.counters["pdf_kB"] = static_cast<double>(fs::file_size(company.pdf())) / 1024;
  state.SetItemsProcessed(pages);
}

// The run alone: the statement run into the spool file, which is then deleted. One iteration a run.
void BM_RunToSpool(benchmark::State& state) {
  OpenCompany company(static_cast<Company>(state.range(0)));
  std::int64_t pages = 0;
  for (auto _ : state) {
    if (!runW2Forms(company.ranges) || reportPageCount < 1) state.SkipWithError("the run did not finish");
    pages += static_cast<std::int64_t>(reportPageCount);
    deleteSpoolFiles(reportSpoolFile);
  }
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(pages);
}

// The floor: the spool file of one run drawn by printPage onto a PDF DC, each page as the print loop draws it.
void BM_RenderSpoolToPdf(benchmark::State& state) {
  OpenCompany company(static_cast<Company>(state.range(0)));
  PrintingDialog dialog;
  if (!runW2Forms(company.ranges)) state.SkipWithError("the run did not finish");
  const int pages = static_cast<int>(reportPageCount);
  const std::string spool = std::string(reportSpoolFile) + ".floor";
  fs::rename(reportSpoolFile, spool);
  const PageSetup setup = PageSetup::capture(&dialog);
  const PrinterSettings settings = readPrinterSettings();
  const ReportFont chosen = reportFont(settings, false, setup.pageLength);
  const std::string pdf = company.pdf() + ".floor.pdf";
  for (auto _ : state) {
    CDC dc;
    dc.Attach(platform::createPdfDC(pdf, pdfPrinterPage()));
    for (int page = 1; page <= pages; ++page) {
      platform::startPage(dc.m_hDC);
      const int saved = dc.SaveDC();
      dc.SetMapMode(MM_HIENGLISH);
      CFont font;
      LOGFONT description{};
      LOGFONT* labelFont = nullptr;
      if (chosen.selected && selectReportFont(&dc, chosen, font, description)) labelFont = &description;
      printPage(page, &dc, spool.c_str(), reportPageLength, reportLineWidth, settings.leftMargin(),
                settings.topMargin(), labelFont, settings.usePhysicalMargins != 0, setup);
      dc.RestoreDC(saved);
      platform::endPage(dc.m_hDC);
    }
    if (!platform::closeDocument(dc.m_hDC)) state.SkipWithError("the PDF was not completed");
  }
  state.counters["pages"] = pages;
  state.counters["pdf_kB"] = static_cast<double>(fs::file_size(pdf)) / 1024;
  state.SetItemsProcessed(state.iterations() * pages);
  fs::remove(spool);
}

}  // namespace

BENCHMARK(BM_PrintToPdf)
    ->ArgName("large")
    ->Arg(static_cast<int>(Company::demo))
    ->Arg(static_cast<int>(Company::large))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RunToSpool)
    ->ArgName("large")
    ->Arg(static_cast<int>(Company::demo))
    ->Arg(static_cast<int>(Company::large))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RenderSpoolToPdf)
    ->ArgName("large")
    ->Arg(static_cast<int>(Company::demo))
    ->Arg(static_cast<int>(Company::large))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
