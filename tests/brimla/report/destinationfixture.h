// Common ground for the output destination tests: a report dialog window that records the report operations
// it is asked for, the spool file of terminal 3 (AUSER/EW06pr03.tmp) written by hand, a private runtime
// folder for the report copies, and a user on another thread for the modal windows.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "brimla/dialog/jexdialog.h"
#include "tests/brimla/report/layoutfixture.h"
#include "tests/platform/win/commondialogtesting.h"
#include "tests/platform/win/dialogtesting.h"
#include "tests/support/tempdir.h"

namespace desttest {

// A user on another thread working the modal windows that the test's thread runs; when done, whatever
// modal window other than the report dialog is left in front is cancelled (a failure), so a failing test
// never hangs. The destructor keeps the test thread's messages flowing until the user is done.
class User {
 public:
  explicit User(std::function<void()> work);
  ~User();
  User(const User&) = delete;
  User& operator=(const User&) = delete;

  // The window never cancelled: the report dialog, in front between the modal windows.
  static HWND spared;

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// What reached the dialog: the report run (mode and destination at the time), the print and preview jobs
// and the report-done calls, in order, as short texts ("run 8 LPT1:", "print 66 80 3", "done preview").
class ReportDialog : public jexDialog {
 public:
  ReportDialog();
  bool make();

  std::vector<std::string> calls;

  bool runReport() override;
  void printReport(const char* spoolFile, short linesPerPage, short lineWidth, int pages) override;
  void previewReport(const char* spoolFile, short linesPerPage, short lineWidth, int pages) override;
  void OnReportDone(bool preview) override;
};

// The resource table holding the report dialog's template.
const platform::ResourceTable* reportResources();

class DestinationTest : public reporttest::LayoutTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the spool file: each line padded or cut to the line length, with CR LF; and the side file, empty
  // or holding one barcode record.
  void writeSpool(const std::vector<std::string>& lines, bool withBarcode = false);
  // The spool text as a destination should pass it on: the lines as written, with CR LF.
  std::string spoolText() const;
  bool spoolFilesExist() const;
  // The message numbers shown since the test began, oldest first.
  std::vector<std::int16_t> messages() const;
  // The texts shown with them.
  std::vector<std::string> messageTexts() const;

  std::string spool;
  std::string sideFile;
  testsupport::TempDir runtime;  // XDG_RUNTIME_DIR
  dialogtest::LauncherResources resources{reportResources()};
  ReportDialog dialog;

 private:
  std::vector<std::string> written_;
};

// The framework message box (jexMessBox) once it is in front; null after ten seconds.
HWND waitForFrameworkBox();
// Its caption and text as "caption|text".
std::string boxContents(HWND box);
// A user who answers the next framework message box with Enter, keeping what it showed in `seen`.
void answerBox(std::string& seen);

// The folders made for report copies below a root.
std::vector<std::string> copyFolders(const std::string& root);

}  // namespace desttest
