/*
 * Runs real print and preview jobs against a dialog that records what happens to it, with no
 * physical printer involved. SetUp installs the fixed printer list and the recording DC maker,
 * then creates the dialog and makes it the session window. A test writes a spool file, starts a
 * job and reads the shared log, which the dialog's overrides fill before or after they call the
 * base class. TearDown takes the pieces away again, the dialog before the printer hooks.
 */
#include "tests/brimla/report/printfixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "brimla/data/errordisplay.h"
#include "brimla/data/session.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/reportprinting.h"
#include "brimla/report/spoolfiles.h"
#include "platform/print/view.h"
#include "platform/win/barcodectrl.h"
#include "platform/win/resources.h"
#include "platform/win/testinput.h"

namespace printtest {
namespace {

constexpr UINT kDialogTemplate = 910;

constexpr platform::DialogControl kControls[] = {
    platform::pushButton("Print", 1001, {10, 10, 50, 14}, WS_TABSTOP),
};
constexpr platform::DialogControl kBarcodeControls[] = {
    platform::control("", barcodeControlId, BARCODE_CLASS, 0, {7, 7, 60, 25}),
};
constexpr platform::DialogTemplate kDialogs[] = {
    platform::DialogTemplate{.id = kDialogTemplate,
                             .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             .cx = 120,
                             .cy = 40,
                             .caption = "Reports",
                             .controls = kControls},
    platform::DialogTemplate{.id = kBarcodeDialogTemplate,
                             .style = WS_POPUP | WS_CAPTION,
                             .cx = 100,
                             .cy = 50,
                             .caption = "Forms",
                             .controls = kBarcodeControls},
};
// After the host's table, so that it answers only while the host's resources are away.
constexpr platform::StringResource kStrings[] = {{AFX_IDP_COMMAND_FAILURE, kCommandFailureText}};
constexpr platform::ResourceTable kResources{.dialogs = kDialogs, .strings = kStrings};

// The static is initialised once per process, so the table is registered by the first test only.
// Later calls check the remembered result.
void addDialogTemplate() {
  static const bool added = platform::addResourceModule(platform::moduleOfAddress(&kResources), &kResources) != FALSE;
  ASSERT_TRUE(added);
}

}  // namespace

LoggingDialog::LoggingDialog(PrintLog& log) : jexDialog(kDialogTemplate, nullptr), log_(log) {}

// The window is destroyed while this class is still whole, because virtual calls no longer reach
// its overrides once this destructor has finished.
LoggingDialog::~LoggingDialog() {
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL LoggingDialog::OnPreparePrinting(CPrintInfo* info) {
  log_.calls.push_back("prepare");
  // The call is logged before the refusal, so a refused preview still leaves "prepare" in the log.
  if (refusePreview && info->m_bPreview) return FALSE;
  return jexDialog::OnPreparePrinting(info);
}

void LoggingDialog::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  log_.calls.push_back("begin");
  jexDialog::OnBeginPrinting(dc, info);
}

void LoggingDialog::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  log_.calls.push_back("dc " + std::to_string(info->m_nCurPage));
  jexDialog::OnPrepareDC(dc, info);
}

void LoggingDialog::OnPrint(CDC* dc, CPrintInfo* info) {
  log_.calls.push_back("print " + std::to_string(info->m_nCurPage));
  if (!info->m_bPreview && printJob != nullptr) log_.nudges.push_back(printJob->setup.nudgeRight);
  jexDialog::OnPrint(dc, info);
  // Added after the base has drawn the page, on previewed pages as well as printed ones. With
  // refusedBarcodes at 2, a job of three pages adds 6.
  barcodeErrors += refusedBarcodes;
  // The Cancel click comes from inside the page's own print call, so the job meets it after this
  // page is drawn. The default of 0 matches no page when pages count from 1.
  if (!info->m_bPreview && info->m_nCurPage == cancelAtPage) {
    HWND printing = platform::testinput::findWindowByText("Printing...");
    if (printing != nullptr) platform::testinput::clickWindow(::GetDlgItem(printing, IDCANCEL));
  }
}

void LoggingDialog::OnEndPrinting(CDC* dc, CPrintInfo* info) {
  log_.calls.push_back("end");
  // Taken before the base ends the job, so the log shows the state the job left and not what the
  // base makes of it. With a DC that records no pages, the pages logged earlier stay.
  if (!info->m_bPreview) {
    if (platform::isPageDC(dc->m_hDC)) log_.pages = platform::recordedPages(dc->m_hDC);
    log_.spoolPresentAtEnd = std::filesystem::exists(jobSpoolFile);
  }
  jexDialog::OnEndPrinting(dc, info);
}

void LoggingDialog::OnReportDone(bool preview) {
  log_.calls.push_back(preview ? "done preview" : "done print");
  jexDialog::OnReportDone(preview);
}

LRESULT LoggingDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PREVIEW_DONE) ++log_.previewsDone;
  return jexDialog::WindowProc(message, wParam, lParam);
}

void confirmPrintDialog(HWND window) { modaltest::clickItem(window, IDOK); }


void PrintTest::SetUp() {
  LayoutTest::SetUp();
  terminalNumber = 3;
  reportPending = 0;
  printNudgeRight = 0;
  printNudgeDown = 0;
  clearShownErrors();
  platform::print::useFixedPrinters({{"Front Desk", true, {{"printer-make-and-model", "HP LaserJet 4250"}}}});
  // The earlier maker is kept, since TearDown has to put it back.
  previousMaker = platform::print::setPrinterDCMaker(&docviewtest::recordingPrinter);
  addDialogTemplate();
  dialog = new LoggingDialog(log);
  ASSERT_TRUE(dialog->Create(kDialogTemplate));
  dialog->ShowWindow(SW_SHOW);
  sessionWindow = dialog;
  platform::testinput::waitUntilIdle();
}

// The session window is cleared first, so it never points to a deleted dialog. The null check
// covers a SetUp that stopped before creating one. Waiting messages are handled before the printer
// hooks go back.
void PrintTest::TearDown() {
  sessionWindow = nullptr;
  if (dialog != nullptr) {
    dialog->releasePrinting();
    delete dialog;
  }
  platform::testinput::waitUntilIdle();
  platform::print::setPrinterDCMaker(previousMaker);
  platform::print::useSystemPrinters();
  LayoutTest::TearDown();
}

std::string PrintTest::writeSpool(int pages, int linesPerPage, int lineWidth) {
  // The length and width are stored in single bytes, so neither may exceed 255. Two pages of 60
  // lines give a line total of 120.
  reportPageLength = static_cast<BYTE>(linesPerPage);
  reportLineWidth = static_cast<BYTE>(lineWidth);
  reportLineTotal = pages * linesPerPage;
  // This must be set before sideFile() is called, which derives its path from it.
  spool = spoolFilePath();
  std::ofstream out(spool, std::ios::binary | std::ios::trunc);
  for (int page = 1; page <= pages; ++page) {
    for (int line = 1; line <= linesPerPage; ++line) {
      std::string text = "Page " + std::to_string(page) + " line " + std::to_string(line);
      text.resize(static_cast<std::size_t>(lineWidth), ' ');
      out << text << "\r\n";
    }
  }
  // The unnamed stream creates the file, or empties an old one, and closes it at the end of the
  // statement.
  std::ofstream(sideFile(), std::ios::binary | std::ios::trunc);
  return spool;
}

std::string PrintTest::sideFile() const { return barcodeFilePath(spool.c_str()); }

bool PrintTest::spoolFilesGone() const {
  return !std::filesystem::exists(spool) && !std::filesystem::exists(sideFile());
}

std::vector<std::string> PrintTest::mainCalls() const {
  std::vector<std::string> calls;
  for (const std::string& call : log.calls) {
    if (!call.starts_with("dc ")) calls.push_back(call);
  }
  return calls;
}

}  // namespace printtest
