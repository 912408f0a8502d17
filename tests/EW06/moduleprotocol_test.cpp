// The module protocol through the test host: EW06.so loaded with dlopen and driven through its seven exports
// as the launcher drives it, its framework apart from the host's, its load, unload and load again. The main
// dialog is the module's own; a job that runs on is a statement run of the demo company while another
// workstation holds the first employee's record, which the run waits for.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EW06/ew06resources.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/rights.h"
#include "brimla/report/destinationmenu.h"
#include "platform/core/trace.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"
#include "tests/EW06/modulehost.h"
#include "brimla/dialog/jexdialog.h"
#include "platform/win/cwnd.h"
#include "platform/win/testinput.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/support/programoutput.h"
#include "tests/support/workstationclient.h"

namespace {

using ew06test::ModuleHost;

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A 2048-byte init block holding the text.
std::vector<char> initBlock(const std::string& text) {
  std::vector<char> block(2048, 0);
  std::memcpy(block.data(), text.data(), std::min(text.size(), block.size()));
  return block;
}

// The names the library defines in its dynamic symbol table, demangled.
std::vector<std::string> exportedNames(const testsupport::TempDir& folder) {
  const std::string listing =
      testsupport::programOutput({"nm", "-D", "--defined-only", "-C", EW06_LIBRARY_PATH}, folder);
  std::vector<std::string> names;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // "<address> <type> <name>"
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second != std::string::npos) names.push_back(line.substr(second + 1));
  }
  return names;
}

bool isErrorDialogSymbol(const std::string& name) {
  for (const char* start : {"Cerrprocdlg1::", "non-virtual thunk to Cerrprocdlg1::"}) {
    if (name.rfind(start, 0) == 0) return true;
  }
  return name == "vtable for Cerrprocdlg1" || name == "typeinfo for Cerrprocdlg1" ||
         name == "typeinfo name for Cerrprocdlg1";
}

constexpr int kCompanyCombo = 1027;
// The demo company's employee file and its record length.
constexpr const char* kEmployeeFile = "AUSER/JXPR0101.DAT";
constexpr std::size_t kEmployeeRecordLength = 320;

class ModuleProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(host_.load()); }

  // The module's main dialog object, read through the platform's window map (the object is the module's).
  const jexDialog* dialogObject() {
    return static_cast<const jexDialog*>(CWnd::FromHandlePermanent(host_.mainDialog()));
  }
  std::string dialogInitData() {
    const jexDialog* dialog = dialogObject();
    return dialog == nullptr ? std::string() : std::string(dialog->initData);
  }
  // A WM_MODULE_INITDATA waiting for the dialog: its lParam, or 0 when none waits.
  LPARAM waitingInitData() {
    MSG message{};
    if (!PeekMessage(&message, host_.mainDialog(), 0x807F, 0x807F, PM_NOREMOVE)) return 0;
    return message.lParam;
  }
  // The demo company chosen on the General page, as a user.
  void chooseCompany() {
    HWND combo = host_.dialogControl(kCompanyCombo);
    ASSERT_NE(combo, nullptr);
    ::SetFocus(combo);
    platform::testinput::pressKey(VK_HOME);
    platform::testinput::waitUntilIdle();
    host_.pump();
  }
  // Another workstation holds the first employee, then the run starts from the destination command (by
  // default the clipboard, which opens no window of its own) and waits for it with its wait dialog up.
  void startJob(UINT command = clipboardCommand) {
    ASSERT_NO_FATAL_FAILURE(chooseCompany());
    holdEmployee();
    PostMessage(host_.mainDialog(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    ASSERT_TRUE(host_.pumpUntil([&] { return host_.waitDialog() != nullptr; }));
  }
  // The workstation lets go; the run ends and the dialog handles its finish (enabled, the wait dialog gone).
  void endJob() {
    releaseEmployee();
    ASSERT_TRUE(host_.pumpUntil([&] {
      return host_.waitDialog() == nullptr && IsWindowEnabled(host_.mainDialog()) && host_.module().kill() == 0;
    }));
  }
  void holdEmployee() {
    const std::string opened = other_.send("open " + host_.folder().file(kEmployeeFile) + " 1");
    ASSERT_EQ(opened.substr(0, 3), "ok ");
    heldFile_ = opened.substr(3);
    ASSERT_EQ(other_.send("lock " + heldFile_ + " " + enginetest::recordRange(1, kEmployeeRecordLength)), "ok");
  }
  void releaseEmployee() {
    if (heldFile_.empty()) return;
    EXPECT_EQ(other_.send("unlock " + heldFile_ + " " + enginetest::recordRange(1, kEmployeeRecordLength)), "ok");
    EXPECT_EQ(other_.send("close " + heldFile_), "ok");
    heldFile_.clear();
  }
  void waitForClosed(std::size_t count) {
    ASSERT_TRUE(host_.pumpUntil([&] { return host_.launcher().closed.size() == count; }));
  }
  int mainDialogCount() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM counter) -> BOOL {
          if (GetDlgItem(window, ew06TabControl) != nullptr) ++*reinterpret_cast<int*>(counter);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
  }

  ModuleHost host_;
  testsupport::WorkstationClient other_;
  std::string heldFile_;
};

TEST_F(ModuleProtocolTest, ExportsTheSevenFunctionsAndTheErrorDialogClassOnly) {
  testsupport::TempDir folder;
  const std::vector<std::string> names = exportedNames(folder);
  std::set<std::string> functions;
  for (const std::string& name : names) {
    if (isErrorDialogSymbol(name)) continue;
    functions.insert(name);
  }
  EXPECT_EQ(functions, std::set<std::string>(std::begin(ew06test::exportNames), std::end(ew06test::exportNames)));
  for (const char* member :
       {"Cerrprocdlg1::Cerrprocdlg1(CWnd*)", "Cerrprocdlg1::~Cerrprocdlg1()", "vtable for Cerrprocdlg1",
        "typeinfo for Cerrprocdlg1", "Cerrprocdlg1::OnBtnDetails()", "Cerrprocdlg1::GetThisMessageMap()"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), member), names.end()) << member;
  }
  // The framework's globals and functions stay inside.
  for (const char* inner : {"programName", "modulePrefix", "sessionLogin", "busyCount", "fileTable", "theModule",
                            "moduleInstance", "_Z16installDataHooksv", "_Z7initfioP4CWnd"}) {
    EXPECT_EQ(dlsym(host_.library(), inner), nullptr) << inner;
  }
}

TEST_F(ModuleProtocolTest, TheModulesFrameworkIsApartFromTheHosts) {
  const char* name = host_.module().getProgramName();
  EXPECT_STREQ(name, "Paper W2s");
  EXPECT_NE(name, programName);
  Dl_info place{};
  ASSERT_NE(dladdr(name, &place), 0);
  EXPECT_NE(std::string(place.dli_fname).find("EW06.so"), std::string::npos) << place.dli_fname;
  // The module's identity and login went into its own copy; the host's stays as it was (blank here, apart
  // from the record its own login left). The module's session found its user's right and its company.
  sessionLogin = LoginRecord{};
  host_.start();
  EXPECT_STREQ(programName, "");
  EXPECT_EQ(programNumber, 0);
  EXPECT_EQ(sessionLogin.name[0], 0);
  ASSERT_NE(host_.mainDialog(), nullptr);
  EXPECT_TRUE(IsWindowVisible(host_.mainDialog()));
  char title[128] = {};
  GetWindowText(host_.mainDialog(), title, sizeof title);
  EXPECT_EQ(trimmed(title), "Paper W2s (5.05) 01 - Harbour Freight Company");
  // A job counts in the module's busyCount only.
  startJob();
  EXPECT_EQ(busyCount.load(), 0);
  EXPECT_EQ(host_.module().kill(), 1);
  endJob();
  EXPECT_EQ(host_.module().kill(), 0);
  waitForClosed(1);
}

TEST_F(ModuleProtocolTest, UnloadsAndLoadsAgainWithFreshState) {
  const std::vector<char> block = initBlock("first load");
  host_.start(block.data());
  EXPECT_EQ(dialogInitData(), "first load");
  HMODULE module = platform::moduleOfAddress(host_.module().getProgramName());
  HMODULE holder = nullptr;
  ASSERT_NE(platform::findDialogTemplate(MAKEINTRESOURCE(ew06MainDialogTemplate), &holder), nullptr);
  EXPECT_EQ(holder, module);
  startJob();
  endJob();
  EXPECT_EQ(host_.module().kill(), 0);
  waitForClosed(1);
  EXPECT_EQ(host_.launcher().closed[0].prefix, "JXEW");

  ASSERT_TRUE(host_.unload()) << "the library stayed loaded";
  EXPECT_EQ(platform::findDialogTemplate(MAKEINTRESOURCE(ew06MainDialogTemplate)), nullptr);

  // Loaded again and started without a login: the module knows no user, so the right to run is put to the
  // supervisor; refused, the dialog closes at once. The login of the first load did not survive.
  ASSERT_NO_FATAL_FAILURE(host_.load());
  modaltest::User supervisor(
      {{modaltest::captioned("Supervisor Permission"), [](HWND) { modaltest::press(VK_ESCAPE); }}});
  host_.start(nullptr, false);
  supervisor.join();
  waitForClosed(2);
  EXPECT_EQ(host_.mainDialog(), nullptr);
  EXPECT_EQ(host_.launcher().closed[1].number, 6);
  EXPECT_TRUE(host_.unload());
}

TEST_F(ModuleProtocolTest, TheLoadAndUnloadFunctionsRunWithTheLibrary) {
  platform::setTraceEnabled(true);
  ::testing::internal::CaptureStderr();
  const bool gone = host_.unload();
  const std::string unloadTrace = ::testing::internal::GetCapturedStderr();
  ::testing::internal::CaptureStderr();
  host_.load();
  const std::string loadTrace = ::testing::internal::GetCapturedStderr();
  platform::setTraceEnabled(false);
  EXPECT_TRUE(gone);
  EXPECT_EQ(unloadTrace, "EW06.DLL Terminating!\n");
  EXPECT_EQ(loadTrace, "EW06.DLL Initializing!\n");
  HMODULE holder = nullptr;
  ASSERT_NE(platform::findDialogTemplate(MAKEINTRESOURCE(ew06MainDialogTemplate), &holder), nullptr);
  EXPECT_EQ(holder, platform::moduleOfAddress(host_.module().getProgramName()));
}

TEST_F(ModuleProtocolTest, StartsOneDialogAndTellsTheLauncherWhenItIsGone) {
  host_.start();
  HWND dialog = host_.mainDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));
  host_.module().startDialog();
  EXPECT_EQ(mainDialogCount(), 1);
  EXPECT_EQ(host_.mainDialog(), dialog);

  EXPECT_EQ(host_.module().kill(), 0);
  waitForClosed(1);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(host_.launcher().closed[0].prefix, "JXEW");
  EXPECT_EQ(host_.launcher().closed[0].number, 6);
  Dl_info place{};
  ASSERT_NE(dladdr(host_.launcher().closed[0].prefixAddress, &place), 0);
  EXPECT_NE(std::string(place.dli_fname).find("EW06.so"), std::string::npos) << place.dli_fname;

  // Without a dialog nothing is sent and nothing closes again.
  EXPECT_EQ(host_.module().kill(), 0);
  EXPECT_EQ(host_.module().forceKill(), 0);
  host_.module().showDialog();
  const std::vector<char> block = initBlock("while closed");
  host_.module().setInitData(block.data());
  host_.pump();
  EXPECT_EQ(host_.launcher().closed.size(), 1u);
  EXPECT_EQ(mainDialogCount(), 0);

  // A start before the unload makes a fresh dialog, with the init data stored meanwhile, in a new session.
  host_.module().startDialog();
  ASSERT_NE(host_.mainDialog(), nullptr);
  EXPECT_TRUE(IsWindowVisible(host_.mainDialog()));
  EXPECT_EQ(dialogInitData(), "while closed");
  EXPECT_EQ(waitingInitData(), 0);
}

TEST_F(ModuleProtocolTest, KillIsRefusedWhileAJobRunsAndAgreedAfter) {
  host_.start();
  startJob();
  EXPECT_EQ(host_.module().kill(), 1);
  EXPECT_EQ(host_.module().kill(), 1);
  host_.pump();
  EXPECT_NE(host_.mainDialog(), nullptr);
  EXPECT_TRUE(host_.launcher().closed.empty());

  // While the wait dialog is up, showDialog brings it forward, and new init data is stored without a message.
  SetForegroundWindow(host_.launcher().m_hWnd);
  host_.module().showDialog();
  EXPECT_EQ(GetForegroundWindow(), host_.waitDialog());
  const std::vector<char> block = initBlock("during the job");
  host_.module().setInitData(block.data());
  EXPECT_EQ(waitingInitData(), 0);

  endJob();
  EXPECT_EQ(host_.module().kill(), 0);
  waitForClosed(1);
  EXPECT_EQ(host_.mainDialog(), nullptr);
  // The block was stored: the next dialog receives it.
  host_.module().startDialog();
  EXPECT_EQ(dialogInitData(), "during the job");
}

TEST_F(ModuleProtocolTest, ForceKillEndsARunningJobAndCloses) {
  host_.start();
  startJob();
  HWND dialog = host_.mainDialog();
  EXPECT_EQ(host_.module().forceKill(), 0);
  waitForClosed(1);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(host_.waitDialog(), nullptr);
  EXPECT_EQ(host_.launcher().closed[0].number, 6);
  // The job ended with the dialog: nothing refuses any more.
  EXPECT_EQ(host_.module().kill(), 0);
  releaseEmployee();
}

TEST_F(ModuleProtocolTest, InitDataReachesTheDialog) {
  // Before the start the block is stored, and the dialog keeps its first 255 bytes.
  const std::string longText(300, 'x');
  const std::vector<char> first = initBlock(longText);
  host_.start(first.data());
  EXPECT_EQ(dialogInitData(), longText.substr(0, 255));
  EXPECT_EQ(waitingInitData(), 0);

  // With the dialog up, it is told, with the launcher's own block.
  const std::vector<char> second = initBlock("later data");
  host_.module().setInitData(second.data());
  EXPECT_EQ(waitingInitData(), reinterpret_cast<LPARAM>(second.data()));
}

TEST_F(ModuleProtocolTest, ShowDialogBringsTheMainDialogForwardWhenNoJobRuns) {
  host_.start();
  SetForegroundWindow(host_.launcher().m_hWnd);
  ASSERT_EQ(GetForegroundWindow(), host_.launcher().m_hWnd);
  host_.module().showDialog();
  EXPECT_EQ(GetForegroundWindow(), host_.mainDialog());

  // A hidden dialog is shown again.
  ShowWindow(host_.mainDialog(), SW_HIDE);
  ASSERT_FALSE(IsWindowVisible(host_.mainDialog()));
  SetForegroundWindow(host_.launcher().m_hWnd);
  host_.module().showDialog();
  EXPECT_TRUE(IsWindowVisible(host_.mainDialog()));
  EXPECT_EQ(GetForegroundWindow(), host_.mainDialog());
}

TEST_F(ModuleProtocolTest, TheLoadFunctionInstallsTheModulesOwnHooks) {
  // A destination chosen from the print menu reaches the dialog base as a command, which hands it to the
  // report operations; only the report room's, installed at the library's load, run the dialog's report.
  // The host's own hooks are no help: the module's dialog base is its own copy.
  std::size_t closings = 0;
  for (const UINT command : {textFileCommand, reformCommand}) {
    host_.start();
    ASSERT_NE(host_.mainDialog(), nullptr);
    startJob(command);
    EXPECT_EQ(host_.module().kill(), 1) << "destination command " << command << " ran no report";
    // Ended before its output: the destination asks nothing.
    EXPECT_EQ(host_.module().forceKill(), 0);
    waitForClosed(++closings);
    releaseEmployee();
  }
}

}  // namespace
