// The module's two tab pages in the test program itself, on a suite in the test's folder: the demo suite
// (tools/suitegen/demo), the framework's messages, the module's print layouts and any further payroll
// companies a test describes, with the demo's payroll clerk logged in. The pages are hosted by a small main
// window of the test's own (a tab control, the session started on it), as the module's main dialog hosts
// them, and driven through the platform's injection API. Messages go to standard error (the test program's
// error display), so nothing modal waits for an answer.
//
// One fixture per test, on the test's thread (the pages' window thread).
#pragma once

#include <memory>
#include <string>

#include "brimla/dialog/ctrltab.h"
#include "brimla/dialog/jexdialog.h"
#include "platform/core/thread.h"
#include "tests/brimla/data/enginefixture.h"

class CGridCtrl;
class EW06GeneralDialog;
class EW06ListDialog;

namespace ew06test {

// A main window holding the two pages: its initialisation starts the session, sets the decimals and adds
// the pages as the main dialog does; its close frees the tables and ends the session.
class PageHostDialog : public jexDialog {
 public:
  PageHostDialog();
  CtrlTab tabs;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
};

class PagesFixture : public enginetest::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a further description into the suite (before openPages).
  void describe(const std::string& description);
  // Creates the host with the pages (a failure fails the test).
  void openPages();
  void closePages();

  EW06GeneralDialog& general();
  EW06ListDialog& lists();
  HWND control(int id);

  // Chooses the company combo's entry `index` with the keyboard, as a user: Home, then Down index times.
  void chooseCompany(int index);
  // The index of the company combo's entry that begins with the code, -1 when none does.
  int companyEntry(const char* code);
  // The Lists page's tab selected and its page shown.
  void showListsPage();
  // Saves the host window as <name>.png beside the test programs.
  void savePicture(const std::string& name);
  // The text of a cell of a grid.
  static std::string cellText(CGridCtrl* grid, int row, int column);

 private:
  CWinThread thread_;
  std::unique_ptr<PageHostDialog> host_;
};

// The payroll register block of a generated company: its company record, employees 1 and 2, and the
// further rows given (pay types, deductions).
std::string generatedCompany(const std::string& code, const std::string& name, const std::string& tables);

}  // namespace ew06test
