// Threads, waits and cooperative cancellation: the Win32 thread functions and MFC's CWinThread.
//
// A thread HANDLE names a kernel object (handles.h): it is signalled once the thread has ended, answers its
// exit code, and stays valid until CloseHandle whatever the thread does; closing it never stops the thread.
// Every function here may be called from any thread.
//
// Cancellation is cooperative. ExitThread unwinds the calling thread to its start routine by throwing a private
// exception (not derived from std::exception), so destructors of the thread's locals run; TerminateThread
// marks the target, and the target unwinds the same way at its next cancellation point. The cancellation points
// are the layer's blocking and yielding calls: Sleep, SwitchToThread, WaitForSingleObject,
// WaitForMultipleObjects, SuspendThread of the calling thread, platform::cancellationPoint and the message
// functions of the window layer. Consequences for callers:
//   - the unwinding must never pass through a noexcept function, a destructor or a C callback (the process ends
//     there), so those never call a cancellation point; a `catch (...)` in a thread must rethrow (an unwinding
//     swallowed there starts again at the next cancellation point);
//   - while the thread is already unwinding (destructors running), cancellation points do not throw again;
//   - a thread blocked outside layer calls does not stop: long loops call a cancellation point now and then or
//     test platform::terminationRequested.
// A thread's exit code is its start routine's answer, ExitThread's code, or, once TerminateThread has been
// accepted for it, TerminateThread's code (also when the thread then returns on its own after testing
// terminationRequested). Threads not started by this layer (the main thread, std::thread) cannot be
// terminated or suspended by others; ExitThread on them is pthread_exit.
//
// SuspendThread is cooperative too: a thread created with CREATE_SUSPENDED does not start its routine until
// its suspend count falls to 0; a running thread whose count is raised pauses at its next cancellation point
// (not at once, as Windows would) until ResumeThread brings the count back to 0 or it is terminated.
#pragma once

#include <functional>

#include "platform/core/handles.h"
#include "platform/core/wintypes.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);
using PTHREAD_START_ROUTINE = LPTHREAD_START_ROUTINE;
using AFX_THREADPROC = UINT (*)(LPVOID parameter);
using LPHANDLE = HANDLE*;

#define MAXIMUM_WAIT_OBJECTS 64
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

namespace platform {

// A kernel object that WaitForSingleObject and WaitForMultipleObjects can wait on. Its signal state is guarded
// by the process's one wait lock: both members are only called with that lock held, and any change of the
// state goes through changeWaitState so that waiters look again.
class WaitableObject : public KernelObject {
 public:
  virtual bool isSignaled() const = 0;
  // Takes the object for a wait it satisfied (an auto-reset event resets, a mutex gets its owner).
  virtual void acquire() {}
};

// Runs `change` with the wait lock held, then wakes every waiter. `change` must not block or wait.
void changeWaitState(const std::function<void()>& change);

// Unwinds the calling thread when TerminateThread has marked it (and pauses it while it is suspended);
// otherwise returns at once. Never throws on a thread not started by this layer.
void cancellationPoint();

// Whether TerminateThread has marked the calling thread and it has not yet ended; never throws.
bool terminationRequested();

// The threads this layer started for a library that have not ended: those whose start routine lies in it
// (for a CWinThread, its worker function, or else the class of the object, whose type the library defines).
// A thread stops counting once it has run its last code outside this layer (its routine, its CWinThread's
// deletion), before its handle is signalled. Threads of the main program and of this layer count for no
// library, nor do threads this layer did not start. `library` is a dlopen handle or the address a library is
// loaded at (an HMODULE); a handle must be open. 0 for null. Any thread.
int liveThreadsOf(const void* library);

// Whether a frame of the calling thread's stack lies in a library: a return address on it in the library's
// code (so unmapping the library now would pull code from under a caller). `library` is named as for
// liveThreadsOf; false for null. Any thread.
bool stackHoldsFrameIn(const void* library);

// A new handle to the thread that `thread` names (GetCurrentThread's pseudo-handle gives a real handle to the
// calling thread); the caller closes it. Null with ERROR_INVALID_HANDLE when `thread` is no thread handle.
// Lets a caller wait on an auto-deleting CWinThread, whose own m_hThread closes with the object.
HANDLE duplicateThreadHandle(HANDLE thread);

}  // namespace platform

// Starts a thread running start(parameter). The stack size is a minimum (the system default when larger);
// the security attributes are ignored. CREATE_SUSPENDED holds the routine until ResumeThread. Answers the
// new handle (and the thread id in *threadId when given), or null with GetLastError set.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId);

// Waits until the object is signalled or `milliseconds` pass (INFINITE: no limit, 0: only a test). Answers
// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED with ERROR_INVALID_HANDLE. A cancellation point.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Waits for any one (answering WAIT_OBJECT_0 + its index, the lowest signalled) or for all of the objects at
// once (answering WAIT_OBJECT_0). WAIT_FAILED with ERROR_INVALID_PARAMETER for 0 or more than
// MAXIMUM_WAIT_OBJECTS handles, with ERROR_INVALID_HANDLE when one is not waitable. A cancellation point.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// STILL_ACTIVE while the thread runs, then its exit code. FALSE with ERROR_INVALID_HANDLE for a bad handle.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

// Both answer the previous suspend count, or (DWORD)-1 with GetLastError set: ERROR_INVALID_HANDLE, or
// ERROR_NOT_SUPPORTED for SuspendThread of another thread that this layer did not start.
DWORD ResumeThread(HANDLE thread);
DWORD SuspendThread(HANDLE thread);

DWORD GetCurrentThreadId();
// A pseudo-handle that means "the calling thread" to the functions here; it needs no CloseHandle.
HANDLE GetCurrentThread();
// The thread's id, or 0 with ERROR_INVALID_HANDLE.
DWORD GetThreadId(HANDLE thread);

// The priority is kept and answered but has no effect on scheduling. FALSE with ERROR_INVALID_PARAMETER for a
// value that is not one of the THREAD_PRIORITY_* levels.
BOOL SetThreadPriority(HANDLE thread, int priority);
// THREAD_PRIORITY_ERROR_RETURN with ERROR_INVALID_HANDLE for a bad handle.
int GetThreadPriority(HANDLE thread);

// Suspends the caller for at least `milliseconds` (INFINITE: until it is terminated); Sleep(0) yields. Ends
// early when TerminateThread marks the caller, which then unwinds. A cancellation point.
void Sleep(DWORD milliseconds);
// Yields the processor; answers TRUE. A cancellation point.
BOOL SwitchToThread();

// Ends the calling thread with `exitCode` (see the cancellation notes above).
[[noreturn]] void ExitThread(DWORD exitCode);
// Marks the thread to end with `exitCode` at its next cancellation point and wakes it from a layer wait;
// answers TRUE at once without waiting for the end. On the calling thread it is ExitThread. TRUE without
// effect for a thread that has already ended or is ending; FALSE with ERROR_NOT_SUPPORTED for a thread
// this layer did not start, ERROR_INVALID_HANDLE for a bad handle.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);

class CWnd;
struct MSG;

// MFC's thread object. A worker thread (AfxBeginThread with a function, or the constructor taking one) runs
// m_pfnThreadProc(m_pThreadParams); otherwise the thread runs InitInstance, then Run when it answered TRUE and
// ExitInstance when it answered FALSE, and that answer is the exit code.
// With m_bAutoDelete (the default) the object deletes itself in its thread when the thread ends, however it
// ends (return, AfxEndThread, ExitThread, TerminateThread), and its m_hThread is closed with it: code that
// must wait for such a thread either clears m_bAutoDelete before the thread runs (create it suspended) or
// waits on platform::duplicateThreadHandle. Without it, the owner deletes the object after the thread has
// ended. The thread's handle is signalled only after the deletion.
class CWinThread {
 public:
  CWinThread() = default;
  CWinThread(AFX_THREADPROC threadProc, LPVOID parameter) : m_pThreadParams(parameter), m_pfnThreadProc(threadProc) {}
  virtual ~CWinThread();
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;

  // Starts the object's thread (see ::CreateThread for the arguments); FALSE when no thread could start.
  BOOL CreateThread(DWORD createFlags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);
  DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
  DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
  BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
  int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
  operator HANDLE() const { return m_hThread; }  // NOLINT: as in MFC

  // Called in the new thread. InitInstance answers FALSE here: a thread class overrides it.
  virtual BOOL InitInstance() { return FALSE; }
  // The thread's exit code; 0 here.
  virtual int ExitInstance() { return 0; }
  // The thread's body after a successful InitInstance: the message loop (platform/win/cwnd.h). While
  // the queue is empty it calls OnIdle with a growing count until that answers FALSE; then it pumps
  // messages until WM_QUIT and answers ExitInstance().
  virtual int Run();
  // Takes, pre-translates, translates and dispatches one message; FALSE on WM_QUIT.
  virtual BOOL PumpMessage();
  // Offers a message to the windows' PreTranslateMessage chain up to the main window; TRUE eats it.
  virtual BOOL PreTranslateMessage(MSG* message);
  // Idle work: the WM_IDLEUPDATECMDUI round and the temporary CWnd objects; answers whether more idle
  // work is wanted (never here).
  virtual BOOL OnIdle(LONG count);
  virtual BOOL IsIdleMessage(MSG* message);
  // Deletes the object when m_bAutoDelete is set; called in the thread when it ends.
  virtual void Delete();

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;
  CWnd* m_pMainWnd = nullptr;
  LPVOID m_pThreadParams = nullptr;
  AFX_THREADPROC m_pfnThreadProc = nullptr;

 private:
  static DWORD threadEntry(LPVOID object);
  DWORD runBody();
};

// Creates a CWinThread for fn(parameter), sets its priority and starts it (suspended with CREATE_SUSPENDED);
// null when no thread could start. With auto-deletion the answer may already be deleted when the caller looks.
CWinThread* AfxBeginThread(AFX_THREADPROC fn, LPVOID parameter, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);

// Ends the calling thread with `exitCode`; with deleteObject FALSE its CWinThread is kept (its m_bAutoDelete
// is cleared and the owner deletes it). On a thread without a CWinThread it is ExitThread.
[[noreturn]] void AfxEndThread(UINT exitCode, BOOL deleteObject = TRUE);

// The CWinThread of the calling thread, or null when it has none.
CWinThread* AfxGetThread();

namespace platform {
// Makes `thread` the calling thread's CWinThread (the application object does so on the main thread):
// AfxGetThread answers it there and its m_nThreadID and m_hThread name the calling thread (m_hThread a handle
// of its own, closed by the object's destructor). Null detaches the current object.
void attachWinThread(CWinThread* thread);
}  // namespace platform
