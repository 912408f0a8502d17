// The wait for a record that another workstation holds.
//
// When a read, a lock or a free-record test is refused by another process and its caller asked to wait, the
// record layer hands the refused request to the lock-wait hook. The request carries everything the repeat
// needs (its own arguments through `context`), so concurrent waits never share state. The hook repeats the
// request until it answers anything but FS_LOCKED and answers that status. There is no time-out.
//
// Hook: installed by the background-job runner (runWithWait) through the dialog room's installDialogHooks; it
// shows the wait dialog with the request's text and runs retryWhileLocked in a second thread while the
// user-interface thread keeps dispatching messages, or runs it in place inside a running job. The default,
// until one is installed and after installDataHooks (datahooks.h), is retryWhileLocked on the calling thread,
// exactly as a worker thread waits.
//
// Threads: any thread may wait; the hook is installed once at start-up, before waits happen.
#pragma once

#include <atomic>

#include "brimla/data/filestatus.h"
#include "platform/core/wintypes.h"

inline constexpr DWORD lockRetryMilliseconds = 200;

struct LockWaitRequest {
  const char* text = "";                           // the wait dialog's text
  FileStatus (*attempt)(void* context) = nullptr;  // repeats the refused request once, answers its status
  void* context = nullptr;                         // the request's own arguments
  // When set, the wait's owner asks the retry to give up: the retry answers FS_LOCKED at its next round.
  const std::atomic<bool>* stop = nullptr;
};

using LockWaitHook = FileStatus (*)(const LockWaitRequest& request);

// Installs the hook; nullptr restores the default. Answers the previous hook (never nullptr).
LockWaitHook setLockWaitHook(LockWaitHook hook);

// Hands a refused request to the installed hook and answers its final status.
FileStatus waitWhileLocked(const LockWaitRequest& request);

// The wait itself: sleeps 200 ms (platform Sleep, a cancellation point: a terminated thread unwinds from
// here) and repeats the attempt, while it answers FS_LOCKED. Answers the first other status, or FS_LOCKED
// once the request's stop flag is set. Before each round, on a job worker whose cancel flag is set
// (jobstate.h), it throws JobAbort, so the job ends and its guards give back what it holds.
FileStatus retryWhileLocked(const LockWaitRequest& request);

// retryWhileLocked as a thread routine: parameter is a const LockWaitRequest*, the exit code the final status.
DWORD lockWaitThreadRoutine(LPVOID parameter);
