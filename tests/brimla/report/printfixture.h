// Common ground for the printing and preview tests: the report fixture with a session window, a jexDialog that
// logs its print operations, spool files written by the test (page p, line l reads "Page p line l"), printer
// DCs that record their pages (through the printer-DC maker hook) and a fixed printer list.
#pragma once

#include <string>
#include <vector>

#include "brimla/dialog/jexdialog.h"
#include "platform/gdi/pagedc.h"
#include "platform/print/printinfo.h"
#include "platform/print/printers.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/report/layoutfixture.h"
#include "tests/platform/print/docviewfixture.h"

namespace printtest {

// What the dialog saw of its jobs.
struct PrintLog {
  std::vector<std::string> calls;  // "prepare", "begin", "dc 1", "print 1", "end", "done print", "done preview"
  std::vector<platform::RecordedPage> pages;  // the last print job's pages (a recording DC)
  bool spoolPresentAtEnd = false;             // the spool file was there when the last print job ended
  std::vector<int> nudges;                    // the job's right nudge at each printed (not previewed) page
  int previewsDone = 0;                       // WM_PREVIEW_DONE messages the dialog (the session window) got
};

// A jexDialog on its own template that logs every print operation and passes it on to the base. Each page it
// prints counts `refusedBarcodes` barcodes as the renderer counts those the control refused.
class LoggingDialog : public jexDialog {
 public:
  explicit LoggingDialog(PrintLog& log);
  ~LoggingDialog() override;

  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrepareDC(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  void OnReportDone(bool preview) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int refusedBarcodes = 0;
  bool refusePreview = false;  // OnPreparePrinting refuses a preview
  UINT cancelAtPage = 0;       // printing this page, the user presses Cancel in the printing dialog

 private:
  PrintLog& log_;
};

// The fixture's own string AFX_IDP_COMMAND_FAILURE, which the resource chain answers while the host's
// resources are unregistered.
inline constexpr const char* kCommandFailureText = "The command failed.";

// A dialog template whose only control is the barcode control (barcodeControlId); the fixture registers it.
inline constexpr UINT kBarcodeDialogTemplate = 911;

// Printer DCs: docviewtest::letterAt600 (a Letter page at 600 dots per inch with a quarter-inch unprintable
// edge) and docviewtest::recordingPrinter, which the fixture installs as the printer-DC maker.

class PrintTest : public reporttest::LayoutTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets the report globals of such a layout and writes the spool file of `pages` pages of `linesPerPage` lines
  // `lineWidth` wide, and an empty side file; answers the spool file's path.
  std::string writeSpool(int pages, int linesPerPage, int lineWidth);
  std::string sideFile() const;
  bool spoolFilesGone() const;
  // The calls of the log that are not "dc n" (the page calls come as "print n").
  std::vector<std::string> mainCalls() const;
  // Runs a job that shows the print dialog, answering it with OK (the default printer, all pages).
  template <class Job>
  void answeringThePrintDialog(Job job);

  PrintLog log;
  LoggingDialog* dialog = nullptr;
  std::string spool;
  platform::print::PrinterDCMaker previousMaker = nullptr;
};

void confirmPrintDialog(HWND window);

template <class Job>
void PrintTest::answeringThePrintDialog(Job job) {
  modaltest::User user({{modaltest::captioned("Print"), confirmPrintDialog}});
  job();
  user.join();
}

}  // namespace printtest
