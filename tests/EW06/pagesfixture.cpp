/*
 * Runs the module's main dialog on a suite generated into the test's folder. SetUp writes the
 * files, points the environment at them, sets the identity and logs the clerk in, then registers
 * the extension module; openPages creates the dialog, which tests drive with injected keys. The
 * pages are reached through the module's own globals (theModule, generalPage, listsPage), so the
 * state is shared by the whole program. A company added with describe has to be written before
 * openPages, and TearDown closes the dialog before the extension module and the launcher window
 * go.
 */
#include "tests/EW06/pagesfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "EW06/ew06dialog.h"
#include "EW06/ew06module.h"
#include "EW06/maindialog.h"
#include "EW06/ew06resources.h"
#include "EW06/generaldialog.h"
#include "EW06/listdialog.h"
#include "EW06/moduledata.h"
#include "brimla/data/decimalplaces.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/rights.h"
#include "brimla/data/session.h"
#include "brimla/grid/gridctrl.h"
#include "platform/win/combobox.h"
#include "platform/win/msgqueue.h"
#include "platform/win/tabctrl.h"
#include "platform/win/testinput.h"
#include "tests/EW06/modulehost.h"
#include "tools/suitegen/description.h"

namespace ew06test {

namespace {

namespace input = platform::testinput;

// Follows the path this source file was compiled under, so the source tree has to be present when
// the tests run.
const std::filesystem::path kSuitegen = std::filesystem::path(__FILE__).parent_path() / "../../tools/suitegen";

// Each diagnostic is reported as a failure of its own before the ASSERT returns, so a faulty
// description shows all its errors at once and writes no file.
void writeDescription(suitegen::Suite& suite, const std::string& folder) {
  for (const suitegen::Diagnostic& error : suite.errors()) ADD_FAILURE() << error.text();
  ASSERT_TRUE(suite.ok());
  suite.write(folder);
}

void writeFile(const std::filesystem::path& description, const std::string& folder) {
  suitegen::Suite suite;
  suite.addDescriptionFile(description);
  writeDescription(suite, folder);
}

}  // namespace

void PagesFixture::SetUp() {
  EngineTest::SetUp();
  unsetenv("IN_HOUSE");
  platform::attachWinThread(&thread_);
  launcher_.CreateEx(0, AfxRegisterWndClass(0), "Launcher", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, nullptr);
  thread_.m_pMainWnd = &launcher_;
  writeFile(kSuitegen / "demo/demo.sgd", folder());
  writeFile(kSuitegen / "payroll/w2forms.sgd", folder());
  writeFile(kSuitegen / "messages/framework.sgd", folder() + "AFILES/");
  std::filesystem::create_directories(folder() + "APROGS/");
  setenv("AUSER", (folder() + "AUSER/").c_str(), 1);
  setenv("AFILES", (folder() + "AFILES/").c_str(), 1);
  setenv("APROGS", (folder() + "APROGS/").c_str(), 1);
  setModuleIdentity(ew06ProgramName, ew06ModulePrefix, ew06ProgramVersion, ew06ProgramNumber);
  sessionLogin = LoginRecord{};
  writeHostUsers(folder() + "AFILES/", true);
  // The user file has to exist before this call, and the login record was cleared above so that
  // nothing of an earlier test's login remains. A result of 0 means the login was accepted.
  ASSERT_EQ(verifyLogin(hostUserName, hostPassword, "JXEW", "01", &sessionLogin, false), 0);
  // As the login dialog leaves it: the name the session start reloads the rights of.
  std::snprintf(sessionLogin.name, sizeof sessionLogin.name, "%s", hostUserName);
  // moduleOfAddress finds the binary that holds ew06Extension, which here is the test program, so
  // the module's resources are registered under that handle.
  ASSERT_TRUE(AfxInitExtensionModule(ew06Extension, platform::moduleOfAddress(&ew06Extension)));
}

// Undoes SetUp from the last step back. A test need not close its pages itself, because closePages
// does nothing when no dialog is up.
void PagesFixture::TearDown() {
  closePages();
  AfxTermExtensionModule(ew06Extension);
  // Not the thread's main window any more when it goes, so that no WM_QUIT is left for a later test.
  thread_.m_pMainWnd = nullptr;
  launcher_.DestroyWindow();
  platform::attachWinThread(nullptr);
  EngineTest::TearDown();
}

// Works with a Suite of its own, so only this description's files are written, next to those SetUp
// has already placed in the folder.
void PagesFixture::describe(const std::string& description) {
  suitegen::Suite suite;
  suite.addDescription(description, "company");
  writeDescription(suite, folder());
}

void PagesFixture::openPages() {
  dialog_ = static_cast<EW06Dialog*>(newMainDialog());
  // Set before Create, so that code running during the creation already finds the dialog, and
  // closePages, which goes by this pointer, can close it.
  theModule.mainDialog = dialog_;
  ASSERT_TRUE(dialog_->Create(ew06MainDialogTemplate, nullptr));
  dialog_->ShowWindow(SW_SHOW);
  dispatchWaiting();
  ASSERT_NE(generalPage, nullptr);
  ASSERT_NE(listsPage, nullptr);
}

void PagesFixture::closePages() {
  if (theModule.mainDialog == nullptr) return;
  ::SendMessage(theModule.mainDialog->m_hWnd, WM_CLOSE, 0, 0);
  // Messages the close left waiting have to run before the pointer is dropped and the end of the
  // session is checked.
  dispatchWaiting();
  dialog_ = nullptr;
  EXPECT_EQ(sessionWindow, nullptr);
}

EW06GeneralDialog& PagesFixture::general() { return *generalPage; }
EW06ListDialog& PagesFixture::lists() { return *listsPage; }
HWND PagesFixture::control(int id) { return GetDlgItem(generalPage->m_hWnd, id); }

void PagesFixture::chooseCompany(int index) {
  // Injected keys go to the window with the focus, so the combo takes it first. Home makes the
  // count independent of the earlier selection: for index 2, two Downs lead from entry 0 to entry
  // 2.
  HWND combo = control(companyCombo);
  ::SetFocus(combo);
  input::pressKey(VK_HOME);
  for (int step = 0; step < index; ++step) input::pressKey(VK_DOWN);
  input::waitUntilIdle();
  dispatchWaiting();
}

// Compares only as many characters as the code has, so "01" finds an entry that goes on with the
// company's name. The first match wins, and an empty code matches entry 0.
int PagesFixture::companyEntry(const char* code) {
  const int count = general().companies.GetCount();
  for (int index = 0; index < count; ++index) {
    CString text;
    general().companies.GetLBText(index, text);
    if (std::strncmp(text, code, std::strlen(code)) == 0) return index;
  }
  return -1;
}

void PagesFixture::showListsPage() {
  // Setting the current tab sends no selection notice, so the page itself is switched by the
  // separate SelectPage call.
  dialog_->tabs.SetCurSel(1);
  dialog_->tabs.SelectPage(1);
  dispatchWaiting();
}

void PagesFixture::savePicture(const std::string& name) {
  dialog_->RedrawWindow();
  dispatchWaiting();
  std::string path = EW06_PNG_DIR;
  path.append("/").append(name).append(".png");
  EXPECT_TRUE(input::saveWindowPng(dialog_->m_hWnd, path)) << path;
}

std::string PagesFixture::cellText(CGridCtrl* grid, int row, int column) {
  return static_cast<const char*>(grid->GetItemText(row, column));
}

// With code "02" the block begins "register AUSER/JXPR02FR.DAT payroll". Row 0 belongs to the
// company record and rows 1 and 2 to the employees. The tables text is appended as it stands, so
// it must bring its own indentation and line ends.
std::string generatedCompany(const std::string& code, const std::string& name, const std::string& tables) {
  std::string block = "register AUSER/JXPR";
  block.append(code).append("FR.DAT payroll\n  company \"").append(code).append("\" \"").append(name);
  block.append("\" \"1 Main Street\" \"\" \"Erie, PA 16507\"\n  data-for 1\n    row 0 337 \"00\" 370 \"N\"\n");
  block.append("    row 1 16 \"000001\" 17 \"FIRST EMPLOYEE\" 34 \"100-00-0001\" 43 \"A\"\n");
  block.append("    row 2 16 \"000002\" 17 \"SECOND EMPLOYEE\" 34 \"100-00-0002\" 43 \"A\"\n");
  block.append(tables);
  return block;
}

}  // namespace ew06test
