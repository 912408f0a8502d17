// The module's main dialog and its two tab pages in the test program itself, on a suite in the test's
// folder: the demo suite (tools/suitegen/demo), the framework's messages, the module's print layouts and any
// further payroll companies a test describes, with the host's clerk logged in (modulehost.h) and a launcher window
// that records WM_MODULE_CLOSED. The dialog is made as the module object makes it (newMainDialog, template
// 29014, no parent) and driven through the platform's injection API. Messages go to standard error (the
// test program's error display), so nothing modal waits for an answer.
//
// One fixture per test, on the test's thread (the pages' window thread).
#pragma once

#include <string>

#include "platform/core/thread.h"
#include "tests/brimla/data/enginefixture.h"

#include "tests/EW06/modulehost.h"

class CGridCtrl;
class EW06Dialog;
class EW06GeneralDialog;
class EW06ListDialog;

namespace ew06test {

class PagesFixture : public enginetest::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a further description into the suite (before openPages).
  void describe(const std::string& description);
  // Creates the main dialog with its pages (a failure fails the test); closes it through WM_CLOSE.
  void openPages();
  void closePages();

  EW06Dialog& dialog() { return *dialog_; }
  LauncherWindow& launcher() { return launcher_; }
  EW06GeneralDialog& general();
  EW06ListDialog& lists();
  HWND control(int id);

  // Chooses the company combo's entry `index` with the keyboard, as a user: Home, then Down index times.
  void chooseCompany(int index);
  // The index of the company combo's entry that begins with the code, -1 when none does.
  int companyEntry(const char* code);
  // The Lists page's tab selected and its page shown.
  void showListsPage();
  // Saves the main dialog as <name>.png beside the test programs.
  void savePicture(const std::string& name);
  // The text of a cell of a grid.
  static std::string cellText(CGridCtrl* grid, int row, int column);

 private:
  CWinThread thread_;
  LauncherWindow launcher_;
  EW06Dialog* dialog_ = nullptr;
};

// The payroll register block of a generated company: its company record, employees 1 and 2, and the
// further rows given (pay types, deductions).
std::string generatedCompany(const std::string& code, const std::string& name, const std::string& tables);

}  // namespace ew06test
