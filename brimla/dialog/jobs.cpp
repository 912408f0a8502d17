#include "brimla/dialog/jobs.h"

#include <memory>
#include <optional>

#include "brimla/data/configlookup.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/dialog/simplewaitdlg.h"
#include "platform/core/cformat.h"
#include "platform/core/ctime.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"

HWND processWindow = nullptr;
std::atomic<SimpleWaitDlg*> waitDialog{nullptr};
HANDLE workerThread = nullptr;
DWORD workerCallerThreadId = 0;

namespace {

constexpr std::int16_t startRoutine = 1;
constexpr std::int16_t noDialogMessage = 217;
constexpr int pumpBatch = 100;

std::atomic<std::uint64_t> wakeups{0};

HANDLE createThreadNow(LPTHREAD_START_ROUTINE start, LPVOID parameter) {
  return ::CreateThread(nullptr, 0, start, parameter, 0, nullptr);
}
std::atomic<JobThreadCreator> threadCreator{createThreadNow};

// The finish message the job on this worker named with endProcess (0: none yet).
thread_local UINT namedFinish = 0;
// Whether the job running in place on the window thread holds a count in busyCount.
bool inPlaceCounted = false;
// Whether a wait for the worker's end (stopWorkerJob, closeWorkerThread) is running.
bool awaitingWorker = false;

bool inHouse() { return isBlank(getConfigValue("IN_HOUSE")) == 0; }

bool workerRunning() { return workerThread != nullptr && ::WaitForSingleObject(workerThread, 0) == WAIT_TIMEOUT; }

void forgetWorkerThread() {
  if (workerThread == nullptr) return;
  ::CloseHandle(workerThread);
  workerThread = nullptr;
}

// What is left of a wait of `timeout` milliseconds that began at `start`.
DWORD remainingWait(DWORD start, DWORD timeout) {
  if (timeout == INFINITE) return INFINITE;
  const DWORD waited = ::GetTickCount() - start;
  return waited >= timeout ? 0 : timeout - waited;
}

// Sleeps until a message arrives or `thread` ends, dispatching batches of messages in between, for at most
// `timeout` milliseconds. A WM_QUIT taken sets *stop, waits for the thread without dispatching and answers
// the quit's exit code.
std::optional<int> waitForThreadEnd(HANDLE thread, std::atomic<bool>* stop, DWORD timeout = INFINITE) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    const DWORD remaining = remainingWait(start, timeout);
    const DWORD woke = ::MsgWaitForMultipleObjects(1, &thread, FALSE, remaining, QS_ALLINPUT);
    ++wakeups;
    // The thread ended, the time is up (or the handle is unusable).
    if (woke != WAIT_OBJECT_0 + 1) return std::nullopt;
    if (remaining == 0) return std::nullopt;  // messages keep coming, the time is up all the same
    int quitCode = 0;
    if (!pumpMessages(&quitCode)) {
      if (stop != nullptr) *stop = true;
      ::WaitForSingleObject(thread, remainingWait(start, timeout));
      return quitCode;
    }
  }
}

// Waits for the current worker's end, at most `timeout` milliseconds, and closes its handle; nested calls
// (from a message dispatched meanwhile) return at once and leave it to the outer one.
void awaitAndCloseWorker(DWORD timeout = INFINITE) {
  if (workerThread == nullptr || awaitingWorker) return;
  awaitingWorker = true;
  const std::optional<int> quit = waitForThreadEnd(workerThread, nullptr, timeout);
  awaitingWorker = false;
  forgetWorkerThread();
  if (quit) ::PostQuitMessage(*quit);
}

// The end of a worker job, however the job function leaves: the count goes down, then the enable and, for a
// job that was not cancelled, its finish are posted. Skipped when the error display has taken the stop over.
class WorkerEnd {
 public:
  WorkerEnd() = default;
  WorkerEnd(const WorkerEnd&) = delete;
  WorkerEnd& operator=(const WorkerEnd&) = delete;
  ~WorkerEnd() {
    markJobWorker(false);
    if (stopTakenOver_) return;
    lowerBusyCount();
    ::PostMessage(processWindow, WM_PROCESS_ENABLE, 1, 0);
    if (namedFinish != 0 && !jobCancelRequested()) ::PostMessage(processWindow, namedFinish, 0, 0);
  }
  void stopTakenOver() { stopTakenOver_ = true; }

 private:
  bool stopTakenOver_ = false;
};

// The worker's start routine; parameter is a heap JobFunction, which it takes over.
DWORD workerEntry(LPVOID parameter) {
  const JobFunction job = *std::unique_ptr<JobFunction>(static_cast<JobFunction*>(parameter));
  markJobWorker(true);
  namedFinish = 0;
  WorkerEnd end;
  try {
    return job(nullptr);
  } catch (const JobAbort& abort) {
    if (abort.stopTakenOver) end.stopTakenOver();
  }
  return 0;
}

// The in-place run's count, given back by the job's endProcess or, when the job leaves without it, here.
class InPlaceCount {
 public:
  InPlaceCount() {
    ++busyCount;
    inPlaceCounted = true;
  }
  InPlaceCount(const InPlaceCount&) = delete;
  InPlaceCount& operator=(const InPlaceCount&) = delete;
  ~InPlaceCount() { giveBack(); }
  static void giveBack() {
    if (!inPlaceCounted) return;
    inPlaceCounted = false;
    lowerBusyCount();
  }
};

void showWaitDialog(CWnd* dialog, const char* waitText) {
  SimpleWaitDlg* shown = SimpleWaitDlg::open(dialog);
  if (shown == nullptr) return;
  if (isBlank(waitText) == 0) shown->SetWindowText(waitText);
  shown->ShowWindow(SW_SHOW);
  waitDialog = shown;
}

// runWithWait's pieces, each giving back what it took.

class BusyCall {
 public:
  BusyCall() { ++busyCount; }
  BusyCall(const BusyCall&) = delete;
  BusyCall& operator=(const BusyCall&) = delete;
  ~BusyCall() { lowerBusyCount(); }
};

// The calling thread's active top-level window (or the top-level window of its focus), or null.
HWND callingTopLevel() {
  HWND active = ::GetActiveWindow();
  if (active == nullptr && ::GetFocus() != nullptr) active = ::GetAncestor(::GetFocus(), GA_ROOT);
  return active;
}

// A window disabled while the object lives, when it was enabled.
class DisabledTopLevel {
 public:
  explicit DisabledTopLevel(HWND window) {
    if (window != nullptr && ::IsWindowEnabled(window)) {
      window_ = window;
      ::EnableWindow(window_, FALSE);
    }
  }
  DisabledTopLevel(const DisabledTopLevel&) = delete;
  DisabledTopLevel& operator=(const DisabledTopLevel&) = delete;
  ~DisabledTopLevel() {
    if (window_ != nullptr && ::IsWindow(window_)) ::EnableWindow(window_, TRUE);
  }

 private:
  HWND window_ = nullptr;
};

// The wait dialog of a runWithWait call, destroyed with the call.
class CallWaitDialog {
 public:
  CallWaitDialog(bool show, const char* text) {
    if (!show) return;
    dialog_ = SimpleWaitDlg::open(nullptr);
    if (dialog_ == nullptr) return;
    dialog_->SetWindowText(platform::format("%s%i - Processing", modulePrefix, programNumber).c_str());
    dialog_->setText(text != nullptr ? text : "");
    dialog_->ShowWindow(SW_SHOW);
  }
  CallWaitDialog(const CallWaitDialog&) = delete;
  CallWaitDialog& operator=(const CallWaitDialog&) = delete;
  ~CallWaitDialog() {
    if (dialog_ != nullptr) dialog_->DestroyWindow();  // it deletes itself
  }
  void hide() {
    if (dialog_ != nullptr) dialog_->ShowWindow(SW_HIDE);
  }

 private:
  SimpleWaitDlg* dialog_ = nullptr;
};

}  // namespace

INT_PTR startProcess(CWnd* dialog, const char* waitText, bool disable, JobFunction job, bool forceThread) {
  if (workerRunning()) {
    showError(startRoutine, beepMessage, "", 0, 0);
    return 0;
  }
  forgetWorkerThread();
  if (dialog == nullptr) return showError(startRoutine, noDialogMessage, "", 0, 0);
  processWindow = dialog->m_hWnd;
  clearJobCancel();
  if (disable) dialog->SendMessage(WM_PROCESS_ENABLE, 0, 0);
  waitDialog = nullptr;
  if (waitText != nullptr) showWaitDialog(dialog, waitText);
  if (inHouse() && !forceThread) return static_cast<INT_PTR>(job(nullptr));

  ++busyCount;
  workerCallerThreadId = ::GetCurrentThreadId();
  auto start = std::make_unique<JobFunction>(job);
  HANDLE thread = threadCreator.load()(workerEntry, start.get());
  if (thread != nullptr) {
    start.release();  // the worker's now
    workerThread = thread;
    return reinterpret_cast<INT_PTR>(thread);
  }
  lowerBusyCount();
  InPlaceCount count;
  return static_cast<INT_PTR>(job(nullptr));
}

void endProcess(UINT message, bool /*forcedThread*/) {
  if (isJobWorker()) {
    namedFinish = message;
    return;
  }
  ::PostMessage(processWindow, WM_PROCESS_ENABLE, 1, 0);
  ::PostMessage(processWindow, message, 0, 0);
  InPlaceCount::giveBack();
}

bool jobFinishWanted() { return !jobCancelRequested(); }

void stopWorkerJob() {
  if (workerThread == nullptr) return;
  requestJobCancel();
  if (awaitingWorker) return;
  awaitAndCloseWorker();
  // What the ended job posted (its enable, a finish it posted before it saw the flag) is handled now.
  int quitCode = 0;
  if (!pumpMessages(&quitCode)) ::PostQuitMessage(quitCode);
}

void closeWorkerThread(DWORD timeoutMs) { awaitAndCloseWorker(timeoutMs); }

void destroyJobWaitDialog() {
  SimpleWaitDlg* dialog = waitDialog.exchange(nullptr);
  if (dialog == nullptr) return;
  dialog->ShowWindow(SW_HIDE);
  dialog->DestroyWindow();
}

void raiseJobWaitDialog() {
  if (SimpleWaitDlg* dialog = waitDialog.load()) {
    ::SetWindowPos(dialog->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
}

void closeJobWaitDialogFromAnyThread() {
  if (waitDialog.exchange(nullptr) != nullptr) ::PostMessage(processWindow, WM_CLOSE, 0, 0);
}

DWORD runWithWait(short showWait, DWORD* exitCode, AFX_THREADPROC function, void* param, const char* text, int priority,
                  UINT stackSize, DWORD createFlags, LPSECURITY_ATTRIBUTES security, std::atomic<bool>* stopOnQuit) {
  if (isJobWorker()) return *exitCode = function(param);
  BusyCall busy;
  HWND caller = callingTopLevel();
  CallWaitDialog dialog(showWait == 1, text);
  DisabledTopLevel disabled(caller);  // enabled again before the wait dialog goes
  std::unique_ptr<CWinThread> thread(
      AfxBeginThread(function, param, priority, stackSize, createFlags | CREATE_SUSPENDED, security));
  if (thread == nullptr) return *exitCode = function(param);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  const std::optional<int> quit = waitForThreadEnd(thread->m_hThread, stopOnQuit);
  ::GetExitCodeThread(thread->m_hThread, exitCode);
  if (showWait == 1) dialog.hide();
  if (quit) ::PostQuitMessage(*quit);
  return *exitCode;
}

bool pumpMessages(int* quitCode) {
  MSG message{};
  for (int taken = 0; taken < pumpBatch; ++taken) {
    if (!::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) return true;
    if (message.message == WM_QUIT) {
      if (quitCode != nullptr) *quitCode = static_cast<int>(message.wParam);
      return false;
    }
    ::TranslateMessage(&message);
    ::DispatchMessage(&message);
  }
  return true;
}

FileStatus waitForLockWithDialog(const LockWaitRequest& request) {
  std::atomic<bool> stop{false};
  LockWaitRequest retry = request;
  retry.stop = &stop;
  DWORD code = static_cast<std::uint16_t>(FS_LOCKED);
  runWithWait(1, &code, lockWaitThreadRoutine, &retry, request.text, THREAD_PRIORITY_NORMAL, 0, 0, nullptr, &stop);
  return static_cast<FileStatus>(static_cast<std::uint16_t>(code));
}

std::uint64_t jobWaitWakeups() { return wakeups.load(); }

JobThreadCreator setJobThreadCreator(JobThreadCreator creator) {
  return threadCreator.exchange(creator != nullptr ? creator : createThreadNow);
}
