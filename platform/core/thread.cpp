#include "platform/core/thread.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/core/libraryloader.h"

namespace platform {
namespace {

// The unwinding of ExitThread and TerminateThread; only the thread's start wrappers catch it.
struct ThreadExit {
  DWORD code;
};

// The one lock and condition behind every signal state, suspend count and cancellation request.
struct WaitLock {
  std::mutex mutex;
  std::condition_variable changed;
};

WaitLock& waitLock() {
  static WaitLock* instance = new WaitLock;  // lives past static destructors: the main thread ends last
  return *instance;
}

class ThreadObject final : public WaitableObject {
 public:
  explicit ThreadObject(bool ownThread) : id(nextId()), startedHere(ownThread) {}
  bool isSignaled() const override { return ended; }

  const DWORD id;
  const bool startedHere;     // false for the main thread and other threads this layer did not start
  HMODULE library = nullptr;  // the library the thread is counted for; set before it starts
  // Atomic because SetThreadPriority and GetThreadPriority use it without the wait lock.
  std::atomic<int> priority{THREAD_PRIORITY_NORMAL};

  // Guarded by the wait lock.
  int suspendCount = 0;
  // Set by TerminateThread or by the thread's own ExitThread and not cleared again; `ending` is
  // what makes it lose its effect.
  bool cancelRequested = false;
  DWORD cancelCode = 0;
  bool ending = false;  // past its body: cancellation no longer applies
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;

  // Whether the thread must pause or unwind at its next cancellation point; read without the lock.
  std::atomic<bool> attention{false};
  // Call this under the wait lock after changing `ending`, `suspendCount` or `cancelRequested`;
  // otherwise cancellationPoint takes its lock-free way out and misses the change.
  void updateAttention() { attention.store(!ending && (suspendCount > 0 || cancelRequested)); }

 private:
  // Ids are counted within this process and start at 1, so GetThreadId can answer 0 for a bad
  // handle. They are not the system's thread ids.
  static DWORD nextId() {
    static std::atomic<DWORD> next{1};
    return next.fetch_add(1);
  }
};

// The live threads of each library, by the address it is loaded at.
struct LibraryThreads {
  std::mutex lock;
  std::map<HMODULE, int> live;
};

LibraryThreads& libraryThreads() {
  static LibraryThreads* instance = new LibraryThreads;  // threads may end after static destructors
  return *instance;
}

// The library a thread running the code at `code` counts for: null for the program and this layer.
HMODULE countedLibraryOf(const void* code) {
  static const HMODULE program = objectBaseOfHandle(dlopen(nullptr, RTLD_NOW));
  static const HMODULE layer = objectBaseOf(reinterpret_cast<const void*>(&countedLibraryOf));
  const HMODULE library = objectBaseOf(code);
  return library == program || library == layer ? nullptr : library;
}

void countThread(HMODULE library, int change) {
  if (library == nullptr) return;
  LibraryThreads& threads = libraryThreads();
  std::lock_guard guard(threads.lock);
  if ((threads.live[library] += change) == 0) threads.live.erase(library);
}

// Sets the flag and the code in one locked step, so a waiter woken by `ended` cannot still read
// STILL_ACTIVE from GetExitCodeThread.
void markEnded(ThreadObject& object, DWORD code) {
  changeWaitState([&] {
    object.ending = true;
    object.ended = true;
    object.exitCode = code;
    object.updateAttention();
  });
}

// The calling thread's kernel object and CWinThread. A thread this layer did not start gets its object on
// first use and is marked ended when it exits.
struct ThisThread {
  std::shared_ptr<ThreadObject> object;
  CWinThread* winThread = nullptr;
  DWORD foreignExitCode = 0;

  ThisThread() = default;
  ThisThread(const ThisThread&) = delete;
  ThisThread& operator=(const ThisThread&) = delete;
  // Threads started here are marked by threadMain; for the others the end of their thread-local
  // storage is the signal that they are gone.
  ~ThisThread() {
    if (object != nullptr && !object->startedHere) markEnded(*object, foreignExitCode);
  }
};
thread_local ThisThread thisThread;

const std::shared_ptr<ThreadObject>& currentObject() {
  if (thisThread.object == nullptr) thisThread.object = std::make_shared<ThreadObject>(false);
  return thisThread.object;
}

// The pseudo handle is tested first because it stands for whichever thread calls, not for an entry
// of the handle table. Sets the last error on failure, so callers only need to return their
// failure value.
std::shared_ptr<ThreadObject> threadFor(HANDLE handle) {
  if (handle == GetCurrentThread()) return currentObject();
  auto object = lookupHandleAs<ThreadObject>(handle);
  if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// Unlike threadFor, leaves the last error to the caller.
std::shared_ptr<WaitableObject> waitableFor(HANDLE handle) {
  if (handle == GetCurrentThread()) return currentObject();
  return lookupHandleAs<WaitableObject>(handle);
}

// With the wait lock held: whether `self` must unwind now. Never while it is already unwinding.
bool cancelActive(const ThreadObject* self) {
  return self != nullptr && self->cancelRequested && !self->ending && std::uncaught_exceptions() == 0;
}

// Copies the code while the lock still guards it, then unlocks before throwing, so destructors run
// by the unwinding can take the wait lock themselves; the mutex is not recursive.
[[noreturn]] void unwind(std::unique_lock<std::mutex>& lock, const ThreadObject& self) {
  DWORD code = self.cancelCode;
  lock.unlock();
  throw ThreadExit{code};
}

// With the wait lock held: waits until `ready` or the time is up; answers whether `ready` holds.
template <class Ready>
bool waitUntil(std::unique_lock<std::mutex>& lock, DWORD milliseconds, Ready ready) {
  auto& changed = waitLock().changed;
  if (milliseconds == INFINITE) {
    changed.wait(lock, ready);
    return true;
  }
  return changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
}

// Ends the calling thread's cancellable part; answers its exit code, TerminateThread's once accepted.
DWORD beginEnding(DWORD code) {
  ThreadObject& self = *thisThread.object;
  changeWaitState([&] {
    if (self.cancelRequested) code = self.cancelCode;
    self.ending = true;
    self.updateAttention();
  });
  return code;
}

// Runs a thread's body, stopping an ExitThread or TerminateThread unwinding there.
template <class Body>
DWORD runToEnd(Body body) {
  DWORD code = 0;
  try {
    cancellationPoint();  // a thread created suspended waits here for its ResumeThread
    code = body();
  } catch (const ThreadExit& exit) {
    code = exit.code;
  }
  return beginEnding(code);
}

struct StartBlock {
  std::shared_ptr<ThreadObject> object;
  LPTHREAD_START_ROUTINE start;
  LPVOID parameter;
  void (*unstarted)(LPVOID parameter);  // when terminated before its start; may be null
};

void* threadMain(void* raw) {
  std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(raw));
  thisThread.object = block->object;
  bool started = false;
  DWORD code = runToEnd([&] {
    started = true;
    return block->start(block->parameter);
  });
  if (!started && block->unstarted != nullptr) block->unstarted(block->parameter);
  countThread(thisThread.object->library, -1);  // before the handle is signalled: a waiter sees it gone
  markEnded(*thisThread.object, code);
  return nullptr;
}

// On true the block belongs to the new thread; on false the caller still owns it. Threads are
// detached since nobody joins them: waiting goes through ThreadObject instead.
bool startNativeThread(SIZE_T stackSize, StartBlock* block) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  std::size_t defaultSize = 0;
  pthread_attr_getstacksize(&attributes, &defaultSize);
  // Requests up to the default keep the default. Larger ones are rounded up to whole pages: with
  // 4096-byte pages, 8388609 becomes 8392704.
  if (stackSize > defaultSize) {
    auto page = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
    pthread_attr_setstacksize(&attributes, (stackSize + page - 1) / page * page);
  }
  pthread_t native;
  bool started = pthread_create(&native, &attributes, threadMain, block) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

// `code` is what the thread runs (its start routine, or its class's type for a CWinThread): the library
// holding it counts the thread while it lives.
HANDLE createThread(SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId, void (*unstarted)(LPVOID), const void* code) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_shared<ThreadObject>(true);
  object->suspendCount = (creationFlags & CREATE_SUSPENDED) != 0 ? 1 : 0;  // no other thread sees it yet
  object->updateAttention();
  object->library = countedLibraryOf(code);
  countThread(object->library, +1);
  HANDLE handle = registerHandle(object);
  auto* block = new StartBlock{object, start, parameter, unstarted};
  if (!startNativeThread(stackSize, block)) {
    countThread(object->library, -1);
    delete block;
    releaseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId != nullptr) *threadId = object->id;
  return handle;
}

bool isPriorityLevel(int priority) {
  static constexpr int levels[] = {
      THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
      THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
  return std::find(std::begin(levels), std::end(levels), priority) != std::end(levels);
}

constexpr DWORD kFailedCount = static_cast<DWORD>(-1);

}  // namespace

// `change` runs with the non-recursive wait lock held, so it must not wait, reach a cancellation
// point or call changeWaitState. All waiters are notified because they share one condition
// variable while waiting for different things.
void changeWaitState(const std::function<void()>& change) {
  auto& wait = waitLock();
  {
    std::lock_guard lock(wait.mutex);
    change();
  }
  wait.changed.notify_all();
}

// The usual case costs one atomic load. A suspended thread blocks here until its count is 0, but a
// termination request also ends the pause, so a suspended thread can be terminated without being
// resumed.
void cancellationPoint() {
  ThreadObject* self = thisThread.object.get();
  if (self == nullptr || !self->attention.load()) return;
  std::unique_lock lock(waitLock().mutex);
  waitUntil(lock, INFINITE, [&] { return self->suspendCount == 0 || self->cancelRequested || self->ending; });
  if (cancelActive(self)) unwind(lock, *self);
}

// Lets a thread poll for termination without being paused or unwound; a mere suspension answers
// false.
bool terminationRequested() {
  ThreadObject* self = thisThread.object.get();
  if (self == nullptr || !self->attention.load()) return false;
  std::lock_guard lock(waitLock().mutex);
  return self->cancelRequested && !self->ending;
}

// Given the pseudo handle, this yields a real handle that other threads can use. It is a further
// handle to the same object and must be closed separately.
HANDLE duplicateThreadHandle(HANDLE thread) {
  auto object = threadFor(thread);
  return object == nullptr ? nullptr : registerHandle(object);
}

namespace {

// The load address of a library named by its dlopen handle or by that address itself; null for null.
HMODULE libraryBase(const void* library) {
  if (library == nullptr) return nullptr;
  const HMODULE base = objectBaseOf(library);
  return base == library ? base : objectBaseOfHandle(const_cast<void*>(library));
}

// The return addresses on the calling thread's stack, innermost first.
std::vector<void*> returnAddresses() {
  std::vector<void*> frames(128);
  for (;;) {
    const int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
    if (depth < static_cast<int>(frames.size())) {
      frames.resize(static_cast<std::size_t>(std::max(depth, 0)));
      return frames;
    }
    frames.resize(frames.size() * 2);
  }
}

}  // namespace

int liveThreadsOf(const void* library) {
  const HMODULE base = libraryBase(library);
  if (base == nullptr) return 0;
  LibraryThreads& threads = libraryThreads();
  std::lock_guard guard(threads.lock);
  const auto found = threads.live.find(base);
  return found == threads.live.end() ? 0 : found->second;
}

bool stackHoldsFrameIn(const void* library) {
  const HMODULE base = libraryBase(library);
  if (base == nullptr) return false;
  // A return address follows its call; the byte before it is the call's, in the caller's object even when the
  // call ends that object's code.
  const std::vector<void*> frames = returnAddresses();
  return std::any_of(frames.begin(), frames.end(),
                     [&](void* address) { return objectBaseOf(static_cast<const char*>(address) - 1) == base; });
}

// Null detaches. An existing m_hThread is kept, so attaching again does not lose a handle that
// ~CWinThread has to close.
void attachWinThread(CWinThread* thread) {
  thisThread.winThread = thread;
  if (thread == nullptr) return;
  thread->m_nThreadID = GetCurrentThreadId();
  if (thread->m_hThread == nullptr) thread->m_hThread = duplicateThreadHandle(GetCurrentThread());
}

}  // namespace platform

using platform::thisThread;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
  return platform::createThread(stackSize, start, parameter, creationFlags, threadId, nullptr,
                                reinterpret_cast<const void*>(start));
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // Holding shared pointers keeps the objects alive for the whole wait, even if another thread
  // closes a handle meanwhile.
  std::vector<std::shared_ptr<platform::WaitableObject>> objects;
  for (DWORD i = 0; i < count; ++i) {
    objects.push_back(platform::waitableFor(handles[i]));
    if (objects.back() == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
  }
  platform::cancellationPoint();
  const platform::ThreadObject* self = thisThread.object.get();
  auto signaled = [](const auto& object) { return object->isSignaled(); };
  auto satisfied = [&] {
    return waitAll ? std::all_of(objects.begin(), objects.end(), signaled)
                   : std::any_of(objects.begin(), objects.end(), signaled);
  };
  std::unique_lock lock(platform::waitLock().mutex);
  bool ready = platform::waitUntil(lock, milliseconds, [&] { return platform::cancelActive(self) || satisfied(); });
  // Cancellation wins over signaled objects, and it unwinds before any acquire, so no object is
  // consumed by a thread that is ending.
  if (platform::cancelActive(self)) platform::unwind(lock, *self);
  if (!ready) return WAIT_TIMEOUT;
  // Testing and acquiring happen under one hold of the lock, so no other waiter can take an object
  // in between. With waitAll nothing is acquired until all are signaled.
  if (waitAll) {
    for (auto& object : objects) object->acquire();
    return WAIT_OBJECT_0;
  }
  // The lowest signaled index wins: with handles 1 and 3 signaled, only 1 is acquired and the
  // answer is WAIT_OBJECT_0 + 1.
  auto first = std::find_if(objects.begin(), objects.end(), signaled);
  (*first)->acquire();
  return WAIT_OBJECT_0 + static_cast<DWORD>(first - objects.begin());
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = platform::threadFor(thread);
  if (object == nullptr) return FALSE;
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(platform::waitLock().mutex);
  *exitCode = object->exitCode;
  return TRUE;
}

// Answers the count before the call: from 2 it answers 2 and the thread stays suspended, from 1 it
// answers 1 and the thread may run, and 0 stays 0.
DWORD ResumeThread(HANDLE thread) {
  auto object = platform::threadFor(thread);
  if (object == nullptr) return platform::kFailedCount;
  DWORD previous = 0;
  platform::changeWaitState([&] {
    previous = static_cast<DWORD>(object->suspendCount);
    if (object->suspendCount > 0) --object->suspendCount;
    object->updateAttention();
  });
  return previous;
}

// Another thread does not stop at once but at its next cancellation point, so it may still be
// running when this returns. Suspending oneself blocks inside this call until a ResumeThread or a
// termination.
DWORD SuspendThread(HANDLE thread) {
  auto object = platform::threadFor(thread);
  if (object == nullptr) return platform::kFailedCount;
  bool self = object == thisThread.object;
  if (!object->startedHere && !self) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return platform::kFailedCount;
  }
  DWORD previous = 0;
  platform::changeWaitState([&] {
    previous = static_cast<DWORD>(object->suspendCount++);
    object->updateAttention();
  });
  if (self) platform::cancellationPoint();
  return previous;
}

DWORD GetCurrentThreadId() { return platform::currentObject()->id; }

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

DWORD GetThreadId(HANDLE thread) {
  auto object = platform::threadFor(thread);
  return object == nullptr ? 0 : object->id;
}

// Records the level for GetThreadPriority; no scheduler setting is changed here.
BOOL SetThreadPriority(HANDLE thread, int priority) {
  auto object = platform::threadFor(thread);
  if (object == nullptr) return FALSE;
  if (!platform::isPriorityLevel(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  object->priority.store(priority);
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  auto object = platform::threadFor(thread);
  return object == nullptr ? THREAD_PRIORITY_ERROR_RETURN : object->priority.load();
}

void Sleep(DWORD milliseconds) {
  platform::cancellationPoint();
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  const platform::ThreadObject* self = thisThread.object.get();
  {
    std::unique_lock lock(platform::waitLock().mutex);
    platform::waitUntil(lock, milliseconds, [&] { return platform::cancelActive(self); });
  }
  // The wait above ends early only for a cancellation. This second point unwinds then, and also
  // honours a suspension that arrived during the sleep.
  platform::cancellationPoint();
}

BOOL SwitchToThread() {
  platform::cancellationPoint();
  sched_yield();
  return TRUE;
}

// Does not return. In a thread not started here no wrapper would catch ThreadExit, so pthread_exit
// ends it and ~ThisThread publishes the stored code.
void ExitThread(DWORD exitCode) {
  const auto& self = platform::currentObject();
  if (!self->startedHere) {
    thisThread.foreignExitCode = exitCode;
    pthread_exit(nullptr);
  }
  platform::changeWaitState([&] {
    self->cancelRequested = true;  // an unwinding swallowed by a catch (...) starts again at the next point
    self->cancelCode = exitCode;
    self->updateAttention();
  });
  throw platform::ThreadExit{exitCode};
}

// TRUE means the request was taken, not that the thread has ended; wait on the handle for that.
// The first request counts: code 5 followed by code 7 leaves 5, and a thread already ending keeps
// its own code.
BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  auto object = platform::threadFor(thread);
  if (object == nullptr) return FALSE;
  if (object == thisThread.object) ExitThread(exitCode);
  if (!object->startedHere) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  platform::changeWaitState([&] {
    if (object->ending || object->cancelRequested) return;
    object->cancelRequested = true;
    object->cancelCode = exitCode;
    object->updateAttention();
  });
  return TRUE;
}

CWinThread::~CWinThread() {
  if (m_hThread != nullptr) CloseHandle(m_hThread);
  // Keeps AfxGetThread from answering a deleted object when the thread deletes its own CWinThread.
  if (thisThread.winThread == this) thisThread.winThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD createFlags, UINT stackSize, LPSECURITY_ATTRIBUTES) {
  DWORD id = 0;
  // Suspended until the object knows its handle and id, which the thread may read at once.
  auto deleteUnstarted = [](LPVOID object) { static_cast<CWinThread*>(object)->Delete(); };
  // A worker runs its function; a thread class runs the virtual operations of its own type.
  const void* code = m_pfnThreadProc != nullptr ? reinterpret_cast<const void*>(m_pfnThreadProc)
                                                : static_cast<const void*>(&typeid(*this));
  HANDLE handle = platform::createThread(stackSize, &CWinThread::threadEntry, this, createFlags | CREATE_SUSPENDED, &id,
                                         deleteUnstarted, code);
  if (handle == nullptr) return FALSE;
  m_hThread = handle;
  m_nThreadID = id;
  if ((createFlags & CREATE_SUSPENDED) == 0) ::ResumeThread(handle);
  return TRUE;
}

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

DWORD CWinThread::runBody() {
  if (m_pfnThreadProc != nullptr) return m_pfnThreadProc(m_pThreadParams);
  return static_cast<DWORD>(InitInstance() ? Run() : ExitInstance());
}

DWORD CWinThread::threadEntry(LPVOID object) {
  auto* thread = static_cast<CWinThread*>(object);
  thisThread.winThread = thread;
  DWORD code = platform::runToEnd([&] { return thread->runBody(); });
  // runToEnd has already set `ending`, so waits inside the destructor cannot be cancelled halfway.
  // The object may be gone after this line.
  thread->Delete();
  thisThread.winThread = nullptr;
  return code;
}

CWinThread* AfxBeginThread(AFX_THREADPROC fn, LPVOID parameter, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES security) {
  if (fn == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_unique<CWinThread>(fn, parameter);
  if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, security)) return nullptr;
  CWinThread* started = thread.release();
  // The thread is still suspended, so its priority is set before its body runs and the object
  // cannot yet have deleted itself. After the resume the returned pointer stays valid only if
  // m_bAutoDelete was cleared.
  started->SetThreadPriority(priority);
  if ((createFlags & CREATE_SUSPENDED) == 0) started->ResumeThread();
  return started;
}

// Deletes nothing itself: it clears m_bAutoDelete if the object is to survive, and threadEntry's
// Delete acts on that after the unwinding. The flag must be set first, as ExitThread does not
// return.
void AfxEndThread(UINT exitCode, BOOL deleteObject) {
  if (!deleteObject && thisThread.winThread != nullptr) thisThread.winThread->m_bAutoDelete = FALSE;
  ExitThread(exitCode);
}

CWinThread* AfxGetThread() { return thisThread.winThread; }
