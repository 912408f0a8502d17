// The module object in the test program itself (no dlopen): what the launcher hears when a start makes no
// dialog, the close that waits for a job's worker still leaving the library, and the whole copies of the login
// record and the init data.
#include "EW06/ew06module.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <semaphore>
#include <thread>
#include <vector>

#include "EW06/ew06resources.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/rights.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/jobs.h"
#include "platform/core/thread.h"
#include "platform/win/window.h"
#include "tests/EW06/modulehost.h"
#include "tests/platform/win/dialogtesting.h"

namespace {

constexpr UINT kClosingTemplate = 711;
constexpr platform::DialogControl kClosingControls[] = {
    platform::pushButton("Print", IDOK, {7, 7, 50, 14}, WS_TABSTOP),
};
constexpr platform::DialogTemplate kTemplates[] = {{.id = kClosingTemplate,
                                                    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                                    .cx = 160,
                                                    .cy = 60,
                                                    .caption = "W-2 Forms",
                                                    .controls = kClosingControls}};
constexpr platform::ResourceTable kResources{.dialogs = kTemplates};

std::atomic<bool> dialogGone{false};

// A main dialog as the module's are: it owns itself, closes on WM_CLOSE and tells the module object when gone.
// Its finish is left unhandled, as when the launcher's kill comes before the dialog handles it.
class ClosingDialog : public jexDialog {
 public:
  ClosingDialog() : jexDialog(kClosingTemplate, nullptr) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) {
      DestroyWindow();
      return 0;
    }
    return jexDialog::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override {
    dialogGone = true;
    delete this;
    moduleInstance->mainDialogDestroyed();
  }
};

DWORD finishingJob(LPVOID) {
  endProcess(WM_RUN_FINISHED, true);
  return 0;
}

// A worker thread held after the job runner's entry has returned (busyCount down, its messages posted), until
// the hold is released: the code a real worker still runs on its way out.
LPTHREAD_START_ROUTINE heldStart = nullptr;
LPVOID heldParameter = nullptr;
std::binary_semaphore* endHold = nullptr;
std::atomic<bool> workerLeft{false};

DWORD heldWorker(LPVOID) {
  heldStart(heldParameter);
  endHold->acquire();
  workerLeft = true;
  return 0;
}

HANDLE createHeldWorker(LPTHREAD_START_ROUTINE start, LPVOID parameter) {
  heldStart = start;
  heldParameter = parameter;
  return ::CreateThread(nullptr, 0, heldWorker, nullptr, 0, nullptr);
}

class ModuleObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("IN_HOUSE");
    platform::attachWinThread(&thread_);
    launcher_.CreateEx(0, AfxRegisterWndClass(0), "Launcher", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, nullptr);
    thread_.m_pMainWnd = &launcher_;
    busyCount = 0;
  }
  void TearDown() override {
    closeWorkerThread();
    setJobThreadCreator(nullptr);
    if (theModule.mainDialog != nullptr) theModule.mainDialog->DestroyWindow();
    pump();
    ew06Extension.bInitialized = FALSE;
    launcher_.DestroyWindow();
    thread_.m_pMainWnd = nullptr;
    platform::attachWinThread(nullptr);
  }

  static void pump() { ew06test::dispatchWaiting(); }
  static bool pumpUntil(const std::function<bool()>& condition) { return ew06test::dispatchUntil(condition); }

  CWinThread thread_;
  ew06test::LauncherWindow launcher_;
};

TEST_F(ModuleObjectTest, AStartThatMakesNoDialogTellsTheLauncherTheModuleClosed) {
  const struct {
    const char* why;
    BOOL resourcesInChain;
  } cases[] = {
      {"the resources are not in the chain", FALSE},
      {"the template is not found, so Create fails before any window", TRUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    launcher_.closed.clear();
    ew06Extension.bInitialized = c.resourcesInChain;
    theModule.startDialog();
    EXPECT_EQ(theModule.mainDialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !launcher_.closed.empty(); }));
    pump();
    ASSERT_EQ(launcher_.closed.size(), 1u);
    EXPECT_EQ(launcher_.closed[0].prefix, "JXEW");
    EXPECT_EQ(launcher_.closed[0].number, 6);
  }
}

TEST_F(ModuleObjectTest, TheCloseWaitsForAWorkerStillLeavingAfterTheCountWentDown) {
  dialogtest::LauncherResources resources(&kResources);
  std::binary_semaphore hold{0};
  endHold = &hold;
  workerLeft = false;
  dialogGone = false;
  auto* dialog = new ClosingDialog;
  ASSERT_TRUE(dialog->Create(kClosingTemplate, nullptr));
  theModule.mainDialog = dialog;

  setJobThreadCreator(createHeldWorker);
  ASSERT_NE(startProcess(dialog, nullptr, false, finishingJob, true), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (busyCount.load() != 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(busyCount.load(), 0);

  // The worker is let go a while after the dialog has gone.
  std::thread releaser([&] {
    while (!dialogGone.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    hold.release();
  });
  bool leftWhenTold = false;
  bool handleClosedWhenTold = false;
  launcher_.whenClosed = [&] {
    leftWhenTold = workerLeft.load();
    handleClosedWhenTold = workerThread == nullptr;
  };
  EXPECT_EQ(theModule.kill(), 0);
  const bool told = pumpUntil([&] { return !launcher_.closed.empty(); });
  releaser.join();
  launcher_.whenClosed = nullptr;
  ASSERT_TRUE(told);
  EXPECT_TRUE(leftWhenTold) << "the launcher was told while the worker still ran";
  EXPECT_TRUE(handleClosedWhenTold) << "the worker's handle was left open";
  EXPECT_EQ(theModule.mainDialog, nullptr);
  endHold = nullptr;
}

// A block of the size with distinct bytes, a NUL early on and a non-zero last byte.
std::vector<char> patternedBlock(std::size_t size) {
  std::vector<char> block(size);
  for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<char>('A' + i % 26);
  block[4] = 0;
  block[size - 1] = 'Z';
  return block;
}

TEST_F(ModuleObjectTest, TheLoginRecordIsCopiedWholePastItsTexts) {
  static_assert(sizeof(LoginRecord) == 248);
  const struct {
    const char* copy;
    void (*hand)(const LoginRecord*);
  } copies[] = {
      {"the module object's setSecurity", [](const LoginRecord* record) { theModule.setSecurity(record); }},
      {"setSessionLogin, the export's", setSessionLogin},
  };
  const std::vector<char> bytes = patternedBlock(sizeof(LoginRecord));
  LoginRecord record;
  std::memcpy(&record, bytes.data(), sizeof record);
  for (const auto& c : copies) {
    SCOPED_TRACE(c.copy);
    sessionLogin = LoginRecord{};
    c.hand(&record);
    EXPECT_EQ(std::memcmp(&sessionLogin, bytes.data(), sizeof sessionLogin), 0);
    EXPECT_EQ(reinterpret_cast<const char*>(&sessionLogin)[5], bytes[5]);
    EXPECT_EQ(reinterpret_cast<const char*>(&sessionLogin)[sizeof sessionLogin - 1], 'Z');
  }
  sessionLogin = LoginRecord{};
}

TEST_F(ModuleObjectTest, TheInitDataIsCopiedWholeAndStaysTerminated) {
  const std::vector<char> block = patternedBlock(moduleInitDataSize);
  std::vector<char> withMore = block;
  withMore.push_back('!');  // past the block: never taken
  theModule.setInitData(withMore.data());
  EXPECT_EQ(std::memcmp(theModule.initData, block.data(), moduleInitDataSize), 0);
  EXPECT_EQ(theModule.initData[5], block[5]);
  EXPECT_EQ(theModule.initData[moduleInitDataSize - 1], 'Z');
  EXPECT_EQ(theModule.initData[moduleInitDataSize], 0);
}

}  // namespace
