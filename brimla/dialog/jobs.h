// Background jobs: a dialog's job on a worker thread (startProcess, endProcess), the synchronous wait behind
// the wait dialog (runWithWait, the record layer's lock-wait hook) and the message pump they share.
//
// A startProcess job: the dialog is disabled (WM_PROCESS_ENABLE 0, sent), the wait dialog shows, the job
// function runs on a new worker thread, marked as a job worker (jobstate.h) and counted in busyCount. The
// thread's entry ends every job, however it ends:
//   - a normal end: busyCount goes down, then WM_PROCESS_ENABLE 1 and the finish message the job named with
//     endProcess are posted to processWindow, in that order, so the dialog is enabled and the wait dialog
//     gone before the finish handler runs;
//   - a cancelled end (the job saw the cancel flag, or a lock wait threw JobAbort for it): the same without
//     the finish message;
//   - after a fatal message (JobAbort with stopTakenOver): nothing, the error display has lowered the count,
//     closed the wait dialog and posted the stop.
// The dialog's WM_PROCESS_ABORT handler (jexDialog::OnProcessAbort) calls stopWorkerJob: it sets the cancel
// flag and waits for the worker's end while the window thread keeps dispatching messages, with no time-out;
// the thread is never terminated. The finish handler calls jobFinishWanted first and ignores the finish when
// it answers false, then closeWorkerThread.
// With the configuration value IN_HOUSE non-blank (getConfigValue) and no forced thread, or when no thread
// can be created, the job runs in place on the calling thread and endProcess posts WM_PROCESS_ENABLE 1 and
// the finish message itself; a run in place after a failed thread creation counts in busyCount while it runs.
//
// Threads: startProcess, stopWorkerJob, closeWorkerThread, jobFinishWanted and the wait-dialog helpers on the
// window thread of the starting dialog; endProcess on the job's thread; runWithWait on any thread.
// One worker job at a time: a second startProcess while a worker job runs is refused.
#pragma once

#include <atomic>
#include <cstdint>

#include "brimla/data/filestatus.h"
#include "brimla/data/lockwait.h"
#include "platform/core/thread.h"
#include "platform/win/cwnd.h"

class SimpleWaitDlg;

// The job messages (fixed numbers). WM_PROCESS_ENABLE: wParam 0 disables the starting dialog, 1 enables it.
// WM_PROCESS_ABORT: stop the job and close the dialog. WM_RUN_FINISHED: the report run's finish message.
inline constexpr UINT WM_RUN_FINISHED = 0x80C8;
inline constexpr UINT WM_PROCESS_ENABLE = 0x80CC;
#ifndef WM_PROCESS_ABORT
inline constexpr UINT WM_PROCESS_ABORT = 0x80CD;
#endif

// The dialog of the current startProcess job; the job's messages go to it.
extern HWND processWindow;
// The modeless wait dialog of the current startProcess job, or null. It deletes itself when its window goes.
extern std::atomic<SimpleWaitDlg*> waitDialog;
// The current worker thread, or null; cleared whenever its handle is closed.
extern HANDLE workerThread;
// The thread that called startProcess for the current worker job.
extern DWORD workerCallerThreadId;

// A job function: takes a pointer-sized argument (null from startProcess), answers a 32-bit code. It works as
// a thread's start routine and called in place alike; its last action is endProcess.
using JobFunction = DWORD (*)(LPVOID parameter);

// Starts `job` for `dialog` (see above). waitText null shows no wait dialog; a blank one keeps the template's
// title. Answers: the job's code when it ran in place; the worker's handle as an integer when a thread
// started; a null dialog: showError's answer for message 217, nothing else happens; a worker job already
// running: 0 after message 62 (the beep), nothing started.
INT_PTR startProcess(CWnd* dialog, const char* waitText, bool disable, JobFunction job, bool forceThread);

// The job's last action. On a worker it names the finish message, which the thread's entry posts after the
// job has ended (unless the job was cancelled). In place: posts WM_PROCESS_ENABLE 1 and then message
// (wParam 0, lParam 0) to processWindow, and gives back the run's count when it was counted. forcedThread
// is the job's forceThread; the count itself is kept by the runner, so it cannot be lowered twice.
void endProcess(UINT message, bool forcedThread);

// Whether the current job's finish is to be handled: false once an abort was asked for it (the finish may
// have been posted before the job saw the cancel flag; its output is not to be used).
bool jobFinishWanted();

// Stops the current worker job: when a worker thread exists, sets the cancel flag (its finish is then
// ignored), waits until the thread has ended while dispatching this thread's messages, closes its handle and
// dispatches what the job posted at its end. A job that has already ended is only forgotten (after its
// messages are handled). Called while another such wait runs, it only sets the flag.
void stopWorkerJob();

// Waits until the current worker thread has ended, dispatching messages meanwhile, at most timeoutMs
// milliseconds, and closes its handle (a thread still running then goes on without it); nothing when there
// is none. The finish handler calls it.
void closeWorkerThread(DWORD timeoutMs = INFINITE);

// The wait dialog of the current job: hidden, destroyed and forgotten (the dialog's enable handler); put at
// the top of the z-order without moving or sizing it (the dialog's focus handler). Nothing without one.
void destroyJobWaitDialog();
void raiseJobWaitDialog();

// The wait-dialog closer of the data room (jobstate.h): forgets the wait dialog and posts WM_CLOSE to its
// parent, the job's dialog. Any thread.
void closeJobWaitDialogFromAnyThread();

// Runs function(param) in a second thread and waits for its end, keeping this thread's messages flowing:
//   - on a job worker (isJobWorker) it runs in place instead, shows nothing and leaves busyCount alone;
//   - otherwise busyCount + 1 for the call; the calling thread's active top-level window is disabled for
//     the wait (and enabled again after, when it was enabled); with showWait 1 a wait dialog without parent
//     shows "<modulePrefix><programNumber> - Processing" and `text`;
//   - the thread sleeps until a message arrives or the second thread ends, then dispatches at most 100
//     messages (pumpMessages) and waits again; there is no time-out;
//   - a WM_QUIT taken meanwhile sets *stopOnQuit (the second thread's cue to give up), waits for the thread
//     without dispatching, and is posted again once the call is done;
//   - when no thread can start, the function runs in place.
// *exitCode receives the function's answer, which is also answered.
DWORD runWithWait(short showWait, DWORD* exitCode, AFX_THREADPROC function, void* param, const char* text, int priority,
                  UINT stackSize, DWORD createFlags, LPSECURITY_ATTRIBUTES security,
                  std::atomic<bool>* stopOnQuit = nullptr);

// Dispatches up to 100 waiting messages of the calling thread (translated), stopping early when none waits.
// Answers false when it took WM_QUIT, which is then out of the queue (its exit code in *quitCode).
bool pumpMessages(int* quitCode = nullptr);

// The record layer's lock-wait hook (lockwait.h): runWithWait with the wait dialog and the request's text over
// the retry loop, which a WM_QUIT stops (the wait then answers FS_LOCKED). On a worker the retry runs in
// place; a cancelled job's wait throws JobAbort there.
FileStatus waitForLockWithDialog(const LockWaitRequest& request);

// How often the waits above woke up since the process started (for tests of the wait's sleeping).
std::uint64_t jobWaitWakeups();

// The creation of a worker thread (start routine, parameter; answers the handle or null). The default is
// CreateThread with the default security and stack size, running at once. Tests install a failing one;
// nullptr restores the default. Answers the previous one (never nullptr). Window thread, while no job runs.
using JobThreadCreator = HANDLE (*)(LPTHREAD_START_ROUTINE start, LPVOID parameter);
JobThreadCreator setJobThreadCreator(JobThreadCreator creator);
