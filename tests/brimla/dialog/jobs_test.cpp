// Background jobs as a dialog runs them: the job on a worker with the wait dialog up and the messages it
// sends back, running in place, the refusals, the stop while the job waits for a record another workstation
// holds, a fatal message on the worker, and the lock wait of the window thread with its wait dialog.
#include "brimla/dialog/jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <semaphore>
#include <span>
#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/data/holdguards.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/lockwait.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/data/session.h"
#include "brimla/dialog/dialoghooks.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/simplewaitdlg.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/platform/win/dialogtesting.h"
#include "tests/support/workstationclient.h"
#include "tools/suitegen/description.h"

namespace {

namespace input = platform::testinput;
using testsupport::WorkstationClient;

constexpr std::uint16_t kRecordLength = 32;
constexpr DWORD kInPlaceCode = 42;

// The suite: the messages the runner shows and a data file of the module with two records.
constexpr char kSuite[] = R"(
messages JXMESSAG.DAT
  message 62 I "Beep"
  message 120 F "Fatal message"
    line "The module stops."
  message 217 E "Job Not Started"
    line "The background job could not be started. %s"
file JXEW0101.DAT length 32 capacity 4
  record 1
    text 0 6 "A00001"
  record 2
    text 0 6 "A00002"
)";

// The starting dialog

constexpr UINT kStartTemplate = 710;

constexpr platform::DialogControl kStartControls[] = {
    platform::pushButton("Print", IDOK, {7, 7, 50, 14}, WS_TABSTOP),
};

constexpr platform::DialogTemplate kTemplates[] = {{.id = kStartTemplate,
                                                    .name = nullptr,
                                                    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                                    .exStyle = 0,
                                                    .x = 0,
                                                    .y = 0,
                                                    .cx = 160,
                                                    .cy = 60,
                                                    .caption = "W-2 Forms",
                                                    .fontFace = "MS Sans Serif",
                                                    .pointSize = 8,
                                                    .controls = kStartControls}};

constexpr platform::ResourceTable kResources{.dialogs = kTemplates};

// Logs the job messages as they arrive; its finish handler checks whether the finish is wanted. WM_CLOSE is
// logged and kept from closing the window, so that later messages can still be seen.
class StartingDialog : public jexDialog {
 public:
  StartingDialog() : jexDialog(kStartTemplate, nullptr) {}
  bool make() {
    if (!Create(kStartTemplate)) return false;
    ShowWindow(SW_SHOW);
    SetActiveWindow();
    return true;
  }
  std::vector<std::string> log;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PROCESS_ENABLE:
        log.push_back("enable " + std::to_string(wParam));
        break;
      case WM_PROCESS_ABORT:
        log.emplace_back("abort");
        break;
      case WM_CLOSE:
        log.emplace_back("close");
        return 0;
      case WM_RUN_FINISHED:
        if (!jobFinishWanted()) {
          log.emplace_back("finish ignored");
          return 0;
        }
        closeWorkerThread();
        log.emplace_back(IsWindowEnabled() && waitDialog.load() == nullptr ? "finish" : "finish while disabled");
        return 0;
      default:
        break;
    }
    return jexDialog::WindowProc(message, wParam, lParam);
  }
};

// What a job saw, and how the test holds it at its start.

struct JobSeen {
  std::atomic<DWORD> threadId{0};
  std::atomic<int> busyDuring{-1};
  std::atomic<bool> worker{false};
  std::atomic<int> runs{0};
  std::atomic<bool> started{false};
  std::atomic<bool> pastTheWait{false};
  std::atomic<bool> lockHeld{false};
};

JobSeen* seen = nullptr;
std::binary_semaphore* gate = nullptr;  // when set, the job waits for it before it ends
bool jobForced = false;
std::int16_t jobSlot = -1;

void noteStart() {
  seen->threadId = ::GetCurrentThreadId();
  seen->busyDuring = busyCount.load();
  seen->worker = isJobWorker();
  ++seen->runs;
  seen->started = true;
}

DWORD finishingJob(LPVOID) {
  noteStart();
  if (gate != nullptr) gate->acquire();
  endProcess(WM_RUN_FINISHED, jobForced);
  return kInPlaceCode;
}

// Holds record 1, then waits for record 2, which another workstation holds.
DWORD lockingJob(LPVOID) {
  noteStart();
  RecordLockHold mine(jobSlot, 1, kRecordLength);
  seen->lockHeld = mine.isHeld() && heldLockCount(jobSlot, 1) == 1;
  RecordLockHold theirs(jobSlot, 2, kRecordLength, LockWaiting::wait);
  seen->pastTheWait = true;
  endProcess(WM_RUN_FINISHED, false);
  return 1;
}

DWORD fatalJob(LPVOID) {
  noteStart();
  RecordLockHold mine(jobSlot, 1, kRecordLength);
  seen->lockHeld = mine.isHeld();
  showError(3, 120, "", 0, 0);
  seen->pastTheWait = true;
  endProcess(WM_RUN_FINISHED, false);
  return 1;
}

// Works in units until the cancel flag is up, then names its finish all the same.
std::atomic<int> unitsDone{0};
DWORD unitJob(LPVOID) {
  noteStart();
  while (!jobCancelRequested()) {
    ++unitsDone;
    ::Sleep(1);
  }
  endProcess(WM_RUN_FINISHED, false);
  return 0;
}

HANDLE failingThreadCreation(LPTHREAD_START_ROUTINE, LPVOID) { return nullptr; }

class JobsTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    suitegen::Suite suite;
    suite.addDescription(kSuite, "jobs");
    ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
    suite.write(folder());
    setenv("AFILES", folder().c_str(), 1);
    unsetenv("IN_HOUSE");
    setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
    setLockWaitHook(waitForLockWithDialog);
    busyCount = 0;
    seen = &seen_;
    gate = nullptr;
    jobForced = false;
    ASSERT_TRUE(dialog.make());
    sessionWindow = &dialog;
  }
  void TearDown() override {
    if (gate != nullptr) gate->release();
    closeWorkerThread();
    setJobThreadCreator(nullptr);
    sessionWindow = nullptr;
    dialog.DestroyWindow();
    unsetenv("IN_HOUSE");
    seen = nullptr;
    gate = nullptr;
    EngineTest::TearDown();
  }

  bool finished() const {
    for (const std::string& entry : dialog.log) {
      if (entry.starts_with("finish")) return true;
    }
    return false;
  }
  bool waitShown() const { return waitDialog.load() != nullptr && waitDialog.load()->IsWindowVisible(); }

  std::vector<std::int16_t> shownNumbers() const {
    std::vector<std::int16_t> numbers;
    for (const ShownError& error : recentShownErrors()) numbers.push_back(error.message);
    return numbers;
  }

  dialogtest::LauncherResources resources{&kResources};
  StartingDialog dialog;
  JobSeen seen_;
};

TEST_F(JobsTest, AWorkerJobShowsTheWaitDialogAndTheDialogIsEnabledBeforeItsFinish) {
  const struct Case {
    const char* waitText;
    bool disable;
    bool waitDialogShown;
    const char* title;
  } cases[] = {
      {"Printing W-2s", true, true, "Printing W-2s"},
      {"", true, true, "Please Wait"},  // a blank text keeps the template's title
      {nullptr, true, false, ""},
      {nullptr, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waitText != nullptr ? c.waitText : "no wait text");
    dialog.log.clear();
    seen_.started = false;
    std::binary_semaphore held{0};
    gate = &held;
    const INT_PTR answer = startProcess(&dialog, c.waitText, c.disable, finishingJob, false);
    ASSERT_TRUE(dialogtest::pumpUntil([&] { return seen_.started.load(); }));
    EXPECT_EQ(answer, reinterpret_cast<INT_PTR>(workerThread));
    EXPECT_NE(seen_.threadId.load(), ::GetCurrentThreadId());
    EXPECT_TRUE(seen_.worker.load());
    EXPECT_EQ(seen_.busyDuring.load(), 1);
    EXPECT_EQ(workerCallerThreadId, ::GetCurrentThreadId());
    EXPECT_EQ(dialog.IsWindowEnabled() == FALSE, c.disable);
    ASSERT_EQ(waitShown(), c.waitDialogShown);
    HWND shownWait = c.waitDialogShown ? waitDialog.load()->m_hWnd : nullptr;
    if (c.waitDialogShown) {
      EXPECT_EQ(input::controlText(shownWait), c.title);
      EXPECT_EQ(::GetParent(shownWait), dialog.m_hWnd);
    }

    held.release();
    ASSERT_TRUE(dialogtest::pumpUntil([&] { return finished(); }));
    gate = nullptr;
    std::vector<std::string> expected = {"enable 1", "finish"};
    if (c.disable) expected.insert(expected.begin(), "enable 0");
    EXPECT_EQ(dialog.log, expected);
    EXPECT_EQ(busyCount.load(), 0);
    EXPECT_EQ(workerThread, nullptr);
    EXPECT_EQ(waitDialog.load(), nullptr);
    if (shownWait != nullptr) {
      EXPECT_FALSE(::IsWindow(shownWait));
    }
  }
}

TEST_F(JobsTest, JobsRunInPlaceUnderInHouseUnlessForcedAndWhenNoThreadStarts) {
  const struct Case {
    const char* what;
    const char* inHouse;
    bool force;
    bool threadFails;
    bool inPlace;
    int busyDuring;
  } cases[] = {
      {"a worker by default", nullptr, false, false, false, 1},
      {"IN_HOUSE runs it in place, uncounted", "Y", false, false, true, 0},
      {"any text counts for IN_HOUSE", "no", false, false, true, 0},
      {"a blank IN_HOUSE is none", "  ", false, false, false, 1},
      {"a forced thread under IN_HOUSE", "Y", true, false, false, 1},
      {"no thread: in place, counted while it runs", nullptr, false, true, true, 1},
      {"no forced thread either", "Y", true, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.inHouse != nullptr) {
      setenv("IN_HOUSE", c.inHouse, 1);
    } else {
      unsetenv("IN_HOUSE");
    }
    setJobThreadCreator(c.threadFails ? failingThreadCreation : nullptr);
    dialog.log.clear();
    jobForced = c.force;
    const INT_PTR answer = startProcess(&dialog, "", true, finishingJob, c.force);
    if (c.inPlace) {
      EXPECT_EQ(answer, static_cast<INT_PTR>(kInPlaceCode));
      EXPECT_EQ(seen_.threadId.load(), ::GetCurrentThreadId());
      EXPECT_FALSE(seen_.worker.load());
      EXPECT_EQ(dialog.log, std::vector<std::string>{"enable 0"}) << "nothing arrives before the job has run";
    } else {
      EXPECT_NE(answer, static_cast<INT_PTR>(kInPlaceCode));
    }
    ASSERT_TRUE(dialogtest::pumpUntil([&] { return finished(); }));
    if (!c.inPlace) {
      EXPECT_NE(seen_.threadId.load(), ::GetCurrentThreadId());
    }
    EXPECT_EQ(seen_.busyDuring.load(), c.busyDuring);
    EXPECT_EQ(busyCount.load(), 0) << "balanced";
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"enable 0", "enable 1", "finish"}));
    EXPECT_EQ(waitDialog.load(), nullptr);
  }
}

TEST_F(JobsTest, ASecondStartWhileAWorkerJobRunsIsRefusedWithTheBeep) {
  std::binary_semaphore held{0};
  gate = &held;
  busyCount = 1;  // a lock wait of the window thread is counted, but it is no job
  ASSERT_NE(startProcess(&dialog, nullptr, false, finishingJob, false), 0);
  ASSERT_TRUE(dialogtest::pumpUntil([&] { return seen_.started.load(); }));
  HANDLE first = workerThread;
  clearShownErrors();
  EXPECT_EQ(startProcess(&dialog, "Again", true, finishingJob, true), 0);
  EXPECT_EQ(shownNumbers(), std::vector<std::int16_t>{beepMessage});
  EXPECT_EQ(workerThread, first);
  EXPECT_EQ(busyCount.load(), 2);
  EXPECT_TRUE(dialog.IsWindowEnabled()) << "the refused start sent nothing";
  EXPECT_EQ(waitDialog.load(), nullptr);
  held.release();
  ASSERT_TRUE(dialogtest::pumpUntil([&] { return finished(); }));
  gate = nullptr;
  EXPECT_EQ(seen_.runs.load(), 1);
  EXPECT_EQ(busyCount.load(), 1);

  // Once it has ended, the next job starts.
  dialog.log.clear();
  EXPECT_NE(startProcess(&dialog, nullptr, false, finishingJob, false), 0);
  ASSERT_TRUE(dialogtest::pumpUntil([&] { return finished(); }));
  EXPECT_EQ(seen_.runs.load(), 2);
}

TEST_F(JobsTest, ABoundedWaitForTheWorkerGivesUpAfterItsTimeAndTheJobStillEnds) {
  std::binary_semaphore held{0};
  gate = &held;
  ASSERT_NE(startProcess(&dialog, nullptr, false, finishingJob, false), 0);
  ASSERT_TRUE(dialogtest::pumpUntil([&] { return seen_.started.load(); }));
  // A message waiting meanwhile is handled during the wait.
  ::PostMessage(dialog.m_hWnd, WM_CLOSE, 0, 0);
  closeWorkerThread(50);
  EXPECT_EQ(workerThread, nullptr);
  EXPECT_EQ(busyCount.load(), 1) << "the job is still running";
  EXPECT_EQ(dialog.log, std::vector<std::string>{"close"});

  held.release();
  ASSERT_TRUE(dialogtest::pumpUntil([&] { return finished() && busyCount.load() == 0; }));
  gate = nullptr;
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"close", "enable 1", "finish"}));
}

TEST_F(JobsTest, AStartWithoutADialogShowsMessage217AndRunsNothing) {
  EXPECT_EQ(startProcess(nullptr, "Printing", true, finishingJob, false), 217);
  EXPECT_EQ(shownNumbers(), std::vector<std::int16_t>{217});
  EXPECT_EQ(seen_.runs.load(), 0);
  EXPECT_EQ(busyCount.load(), 0);
  EXPECT_EQ(waitDialog.load(), nullptr);
}

TEST_F(JobsTest, AnAbortWhileTheJobWaitsForAHeldRecordEndsItAndItsLocksAreGivenBack) {
  const std::string file = path("JXEW0101.DAT");
  WorkstationClient other;
  const std::string id = other.send("open " + file + " 1").substr(3);
  ASSERT_EQ(other.send("lock " + id + " " + enginetest::recordRange(2, kRecordLength)), "ok");
  jobSlot = enginetest::openOrFail(file, 1);

  ASSERT_NE(startProcess(&dialog, "Printing", true, lockingJob, false), 0);
  ASSERT_TRUE(dialogtest::pumpUntil([&] { return seen_.lockHeld.load(); }));
  EXPECT_NE(other.send("lock " + id + " " + enginetest::recordRange(1, kRecordLength)), "ok")
      << "the job holds record 1";
  HANDLE worker = platform::duplicateThreadHandle(workerThread);

  EXPECT_EQ(dialog.SendMessage(WM_PROCESS_ABORT), 0);
  EXPECT_EQ(::WaitForSingleObject(worker, 0), WAIT_OBJECT_0) << "the dialog closes only after the job ended";
  ::CloseHandle(worker);
  EXPECT_EQ(workerThread, nullptr);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_FALSE(seen_.pastTheWait.load());
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"enable 0", "abort", "enable 1", "close"}));
  EXPECT_EQ(busyCount.load(), 0);
  EXPECT_EQ(waitDialog.load(), nullptr);
  EXPECT_EQ(heldLockCount(jobSlot, 1), 0);
  EXPECT_EQ(other.send("lock " + id + " " + enginetest::recordRange(1, kRecordLength)), "ok");
  EXPECT_TRUE(recentShownErrors().empty()) << "a stopped job shows no message";
}

TEST_F(JobsTest, AJobThatSeesTheCancelFlagBetweenItsUnitsEndsWithoutItsFinish) {
  ASSERT_NE(startProcess(&dialog, "Printing", true, unitJob, false), 0);
  ASSERT_TRUE(dialogtest::pumpUntil([&] { return unitsDone.load() > 2; }));
  EXPECT_EQ(dialog.SendMessage(WM_PROCESS_ABORT), 0);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"enable 0", "abort", "enable 1", "close"}));
  EXPECT_EQ(busyCount.load(), 0);
  EXPECT_EQ(workerThread, nullptr);
  EXPECT_EQ(waitDialog.load(), nullptr);
}

TEST_F(JobsTest, AFinishPostedJustBeforeAnAbortIsIgnored) {
  ASSERT_NE(startProcess(&dialog, "Printing", true, finishingJob, false), 0);
  // The job ends without this thread looking at its messages: enable and finish wait in the queue.
  ASSERT_EQ(::WaitForSingleObject(workerThread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(dialog.SendMessage(WM_PROCESS_ABORT), 0);
  ASSERT_TRUE(dialogtest::pumpUntil([&] { return finished(); }));
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"enable 0", "abort", "enable 1", "finish ignored", "close"}));
  EXPECT_EQ(workerThread, nullptr);
  EXPECT_EQ(busyCount.load(), 0);
}

TEST_F(JobsTest, AFatalMessageOnTheWorkerStopsTheJobAndLowersTheCountOnce) {
  jobSlot = enginetest::openOrFail(path("JXEW0101.DAT"), 1);
  busyCount = 1;  // another wait's count, which must stay
  ASSERT_NE(startProcess(&dialog, "Printing", true, fatalJob, false), 0);
  ASSERT_TRUE(dialogtest::pumpUntil([&] { return workerThread == nullptr; }));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_TRUE(seen_.lockHeld.load());
  EXPECT_FALSE(seen_.pastTheWait.load());
  EXPECT_EQ(busyCount.load(), 1);
  EXPECT_EQ(shownNumbers(), std::vector<std::int16_t>{120});
  // The closer closes the dialog (and forgets the wait dialog); the stop then reaches the session window.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"enable 0", "close", "abort", "close"}));
  EXPECT_EQ(waitDialog.load(), nullptr);
  EXPECT_EQ(heldLockCount(jobSlot, 1), 0);
}

TEST_F(JobsTest, TheDialogRoomInstallsTheLockWaitAndTheWaitDialogCloser) {
  setLockWaitHook(nullptr);
  setWaitDialogCloser(nullptr);
  installDialogHooks();
  EXPECT_EQ(setLockWaitHook(nullptr), &waitForLockWithDialog);
  EXPECT_EQ(setWaitDialogCloser(nullptr), &closeJobWaitDialogFromAnyThread);
  setLockWaitHook(waitForLockWithDialog);
}

// runWithWait

struct HelperSeen {
  std::atomic<DWORD> threadId{0};
  std::atomic<int> busyDuring{-1};
  std::atomic<bool> waitDialogUp{false};
  std::string waitText;
};

HelperSeen* helperSeen = nullptr;

UINT helper(LPVOID) {
  helperSeen->threadId = ::GetCurrentThreadId();
  helperSeen->busyDuring = busyCount.load();
  HWND wait = input::findWindowByText("JXEW6 - Processing");
  helperSeen->waitDialogUp = wait != nullptr && ::IsWindowVisible(wait);
  if (wait != nullptr) helperSeen->waitText = input::controlText(::GetDlgItem(wait, SimpleWaitDlg::textId));
  return 7;
}

struct NestedCase {
  short showWait;
  DWORD callerThread = 0;
  DWORD answer = 0;
  DWORD exitCode = 0;
};
NestedCase* nested = nullptr;

DWORD jobCallingRunWithWait(LPVOID) {
  noteStart();
  nested->callerThread = ::GetCurrentThreadId();
  nested->answer = runWithWait(nested->showWait, &nested->exitCode, helper, nullptr, "Locked File, Read is Queued",
                               THREAD_PRIORITY_NORMAL, 0, 0, nullptr);
  endProcess(WM_RUN_FINISHED, false);
  return 0;
}

TEST_F(JobsTest, RunWithWaitUsesASecondThreadExceptInsideAJob) {
  const struct Case {
    const char* what;
    bool insideJob;
    short showWait;
    std::int16_t busyBefore;
    bool secondThread;
    int busyDuring;
    bool waitDialogUp;
  } cases[] = {
      {"on the window thread with the wait dialog", false, 1, 0, true, 1, true},
      {"without the wait dialog", false, 0, 0, true, 1, false},
      {"while another wait counts, still a second thread", false, 1, 1, true, 2, true},
      {"inside a worker job, in place", true, 1, 0, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HelperSeen seenByHelper;
    helperSeen = &seenByHelper;
    NestedCase call{c.showWait};
    nested = &call;
    dialog.log.clear();
    busyCount = c.busyBefore;
    if (c.insideJob) {
      ASSERT_NE(startProcess(&dialog, nullptr, false, jobCallingRunWithWait, false), 0);
      ASSERT_TRUE(dialogtest::pumpUntil([&] { return finished(); }));
    } else {
      call.callerThread = ::GetCurrentThreadId();
      call.answer = runWithWait(c.showWait, &call.exitCode, helper, nullptr, "Locked File, Read is Queued",
                                THREAD_PRIORITY_NORMAL, 0, 0, nullptr);
    }
    EXPECT_EQ(call.answer, 7u);
    EXPECT_EQ(call.exitCode, 7u);
    EXPECT_EQ(seenByHelper.threadId.load() != call.callerThread, c.secondThread);
    EXPECT_EQ(seenByHelper.busyDuring.load(), c.busyDuring);
    EXPECT_EQ(seenByHelper.waitDialogUp.load(), c.waitDialogUp);
    if (c.waitDialogUp) {
      EXPECT_EQ(seenByHelper.waitText, "Locked File, Read is Queued");
    }
    EXPECT_EQ(busyCount.load(), c.busyBefore);
    EXPECT_EQ(input::findWindowByText("JXEW6 - Processing"), nullptr);
  }
  nested = nullptr;
  helperSeen = nullptr;
}

// Counts the messages it is given.
class CountingWindow : public CWnd {
 public:
  int handled = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP) ++handled;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(JobsTest, APumpHandlesAtMostABatchOfMessagesAndStopsAtAQuit) {
  ASSERT_TRUE(input::waitUntilIdle());
  CountingWindow window;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "counting", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  const struct Case {
    int posted;
    bool quitBehind;  // a WM_QUIT posted behind them
    int handled;
    bool goesOn;
  } cases[] = {
      {0, false, 0, true},     {5, false, 5, true},   {100, false, 100, true},
      {250, false, 100, true}, {10, true, 10, false}, {150, true, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.posted);
    for (int n = 0; n < c.posted; ++n) window.PostMessage(WM_APP);
    if (c.quitBehind) ::PostQuitMessage(9);
    window.handled = 0;
    int quitCode = 0;
    EXPECT_EQ(pumpMessages(&quitCode), c.goesOn);
    EXPECT_EQ(window.handled, c.handled);
    if (!c.goesOn) {
      EXPECT_EQ(quitCode, 9);
    }
    MSG left{};
    while (::PeekMessage(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  window.DestroyWindow();
}

// A lock wait's request that stays refused for a number of attempts, watching the caller's window.
struct ScriptedLock {
  int refusals = 0;
  HWND caller = nullptr;
  std::atomic<int> attempts{0};
  std::atomic<bool> callerDisabled{true};
  std::atomic<bool> callerReturned{false};
  std::atomic<int> attemptsAfterReturn{0};
};

FileStatus scriptedAttempt(void* context) {
  auto* lock = static_cast<ScriptedLock*>(context);
  if (lock->callerReturned) ++lock->attemptsAfterReturn;
  if (::IsWindowEnabled(lock->caller)) lock->callerDisabled = false;
  return ++lock->attempts <= lock->refusals ? FS_LOCKED : FS_OK;
}

TEST_F(JobsTest, ALockWaitDisablesTheCallersWindowAndSleepsUntilTheRetryEnds) {
  ScriptedLock lock{.refusals = 3, .caller = dialog.m_hWnd};
  ASSERT_TRUE(input::waitUntilIdle());
  const std::uint64_t before = jobWaitWakeups();
  EXPECT_EQ(waitWhileLocked(LockWaitRequest{"Attempting To Lock File", scriptedAttempt, &lock}), FS_OK);
  const std::uint64_t wakeups = jobWaitWakeups() - before;
  EXPECT_EQ(lock.attempts.load(), 4);
  EXPECT_TRUE(lock.callerDisabled.load());
  EXPECT_TRUE(dialog.IsWindowEnabled());
  // Four retries of 200 ms: a polling wait wakes thousands of times; this one for the wait dialog's own
  // messages and the helper's end.
  EXPECT_LE(wakeups, 6u);
  EXPECT_EQ(busyCount.load(), 0);
}

TEST_F(JobsTest, AQuitDuringALockWaitStopsAndJoinsTheHelperAndIsPostedAgain) {
  ScriptedLock lock{.refusals = 1000000, .caller = dialog.m_hWnd};
  ::PostQuitMessage(5);
  EXPECT_EQ(waitWhileLocked(LockWaitRequest{"Attempting To Lock File", scriptedAttempt, &lock}), FS_LOCKED);
  lock.callerReturned = true;
  ::Sleep(3 * lockRetryMilliseconds);  // room for retries a helper still running would make
  EXPECT_EQ(lock.attemptsAfterReturn.load(), 0);
  EXPECT_TRUE(dialog.IsWindowEnabled());
  EXPECT_EQ(busyCount.load(), 0);
  MSG message{};
  ASSERT_TRUE(::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 5u);
}

// The wait dialog

TEST_F(JobsTest, EnterEscapeAndTheCloseBoxLeaveTheWaitDialogUp) {
  SimpleWaitDlg* wait = SimpleWaitDlg::open(nullptr);
  ASSERT_NE(wait, nullptr);
  wait->setText("Attempting To Lock File");
  wait->ShowWindow(SW_SHOW);
  wait->SetActiveWindow();
  HWND window = wait->m_hWnd;
  const struct Case {
    const char* what;
    UINT key;
    UINT message;
    WPARAM wParam;
  } cases[] = {
      {"Enter", VK_RETURN, 0, 0},    {"Escape", VK_ESCAPE, 0, 0},
      {"WM_CLOSE", 0, WM_CLOSE, 0},  {"the Close command", 0, WM_SYSCOMMAND, SC_CLOSE},
      {"IDOK", 0, WM_COMMAND, IDOK}, {"IDCANCEL", 0, WM_COMMAND, IDCANCEL},
  };
  for (const Case& c : cases) {
    if (c.key != 0) {
      dialogtest::press(c.key);
    } else {
      ::SendMessage(window, c.message, c.wParam, 0);
      ASSERT_TRUE(input::waitUntilIdle());
    }
    EXPECT_TRUE(::IsWindow(window)) << c.what;
    EXPECT_TRUE(::IsWindowVisible(window)) << c.what;
  }
  EXPECT_EQ(input::controlText(::GetDlgItem(window, SimpleWaitDlg::textId)), "Attempting To Lock File");
  wait->DestroyWindow();  // the object goes with its window
  EXPECT_FALSE(::IsWindow(window));
}

TEST_F(JobsTest, TheDialogGainingTheFocusPutsTheWaitDialogOnTop) {
  std::binary_semaphore held{0};
  gate = &held;
  ASSERT_NE(startProcess(&dialog, "Printing", false, finishingJob, false), 0);
  HWND wait = waitDialog.load()->m_hWnd;
  CWnd other;
  ASSERT_TRUE(
      other.CreateEx(0, AfxRegisterWndClass(0), "Other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
  ::SetWindowPos(other.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_NE(::GetWindow(other.m_hWnd, GW_HWNDNEXT), nullptr);
  dialog.SendMessage(WM_SETFOCUS);
  HWND top = ::GetTopWindow(nullptr);
  EXPECT_EQ(top, wait);
  other.DestroyWindow();
  held.release();
  ASSERT_TRUE(dialogtest::pumpUntil([&] { return finished(); }));
  gate = nullptr;
}

}  // namespace
