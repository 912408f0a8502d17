/*
 * Exercises the thread layer from creation to exit code: suspension, termination, waits, copied
 * handles, thread objects, and the threads and stack frames that belong to a loaded library. The
 * shared thread routines receive a Probe by address; where they raise started, the test waits for
 * it before acting, then opens the gate or terminates the thread. Results are read after a wait on
 * the thread's handle, and the Probe must outlive the thread that uses it. The library tests load
 * two copies of one shared object, to tell what belongs to one from what belongs to the other.
 */
#include "platform/core/thread.h"

#include <atomic>
#include <chrono>
#include <semaphore>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/core/libraryloader.h"
#include "tests/support/tempdir.h"

namespace {

// Bounds the waits that should succeed, so a stuck thread becomes a failed check instead of a
// hang. Waits that are expected to time out use 100 ms or less.
constexpr DWORD kPatience = 10000;  // ms: long enough for a loaded machine, short of the test's time-out

// A one-way signal between threads that does not go through the layer.
class Signal {
 public:
  // The permit stays until it is taken, so a raise that comes before the matching awaited() is not
  // lost.
  void raise() { semaphore_.release(); }
  // Answers false when the patience runs out. As this is no call into the layer, a suspended
  // thread is not paused in it.
  bool awaited() { return semaphore_.try_acquire_for(std::chrono::milliseconds(kPatience)); }

 private:
  std::counting_semaphore<> semaphore_{0};
};

// What a thread under test reports back.
struct Probe {
  Signal started;
  Signal proceed;
  std::atomic<bool> unwound{false};  // a local's destructor ran
  std::atomic<bool> ran{false};
  // Stays 0 until the thread has stored its id.
  std::atomic<DWORD> seenId{0};
};

Probe& probeOf(LPVOID parameter) { return *static_cast<Probe*>(parameter); }

// Sets the probe's flag when the thread's stack unwinds past it.
class UnwindMarker {
 public:
  explicit UnwindMarker(Probe& probe) : probe_(probe) {}
  // Only runs if the stack is really unwound; a thread cut off without unwinding would leave the
  // flag false.
  ~UnwindMarker() { probe_.unwound = true; }
  UnwindMarker(const UnwindMarker&) = delete;
  UnwindMarker& operator=(const UnwindMarker&) = delete;

 private:
  Probe& probe_;
};

// A failed query is reported as a test failure, but the caller still gets a value, 0.
DWORD exitCodeOf(HANDLE thread) {
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  return code;
}

// Sits one frame below the thread routine, so ExitThread has to unwind through a caller to reach
// that caller's marker.
[[noreturn]] void exitFromNestedCall(DWORD code) { ExitThread(code); }

DWORD returnsSeventeen(LPVOID parameter) {
  UnwindMarker marker(probeOf(parameter));
  probeOf(parameter).started.raise();
  return 17;
}

DWORD exitsWithTwentyThree(LPVOID parameter) {
  UnwindMarker marker(probeOf(parameter));
  probeOf(parameter).started.raise();
  exitFromNestedCall(23);
}

// The 1 after the endless call is a code that no case expects, so a Sleep that came back by itself
// would be noticed. The next two routines do the same.
DWORD sleepsForever(LPVOID parameter) {
  UnwindMarker marker(probeOf(parameter));
  probeOf(parameter).started.raise();
  Sleep(INFINITE);
  return 1;
}

// A thread cannot end while it waits for its own end, so only termination gets it out of here.
DWORD waitsForItself(LPVOID parameter) {
  UnwindMarker marker(probeOf(parameter));
  probeOf(parameter).started.raise();
  WaitForSingleObject(GetCurrentThread(), INFINITE);
  return 1;
}

// Nobody resumes this thread, so termination has to reach one that is suspended.
DWORD suspendsItself(LPVOID parameter) {
  UnwindMarker marker(probeOf(parameter));
  probeOf(parameter).started.raise();
  SuspendThread(GetCurrentThread());
  return 1;
}

// Keeps a thread alive for as long as the test needs it. The 77 comes back even if the gate was
// never opened, so the tests also check ran, which is true only if the signal arrived.
DWORD waitsForTheGate(LPVOID parameter) {
  Probe& probe = probeOf(parameter);
  probe.seenId = GetCurrentThreadId();
  probe.started.raise();
  probe.ran = probe.proceed.awaited();
  return 77;
}

// Does not raise started, so a test that uses this routine must wait for its handle instead.
DWORD marksThatItRan(LPVOID parameter) {
  probeOf(parameter).ran = true;
  probeOf(parameter).seenId = GetCurrentThreadId();
  return 5;
}

struct EndingCase {
  const char* name;
  LPTHREAD_START_ROUTINE routine;
  bool terminate;
  // For a terminated case this is also the code handed to TerminateThread.
  DWORD expectedCode;
};

TEST(ThreadTest, ExitCodeAndUnwindingFollowHowTheThreadEnds) {
  const EndingCase cases[] = {
      {"returns", returnsSeventeen, false, 17},
      {"ExitThread in a nested call", exitsWithTwentyThree, false, 23},
      {"terminated in Sleep", sleepsForever, true, 42},
      {"terminated in WaitForSingleObject", waitsForItself, true, 43},
      {"terminated while suspending itself", suspendsItself, true, 44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Probe probe;
    HANDLE thread = CreateThread(nullptr, 0, c.routine, &probe, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The routines build their marker before raising this, so even a termination that comes at
    // once has something to unwind.
    ASSERT_TRUE(probe.started.awaited());
    if (c.terminate) {
      // Gives the thread time to reach its blocking call and shows that it does not end by itself.
      EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
      EXPECT_EQ(exitCodeOf(thread), STILL_ACTIVE);
      EXPECT_TRUE(TerminateThread(thread, c.expectedCode));
    }
    EXPECT_EQ(WaitForSingleObject(thread, kPatience), WAIT_OBJECT_0);
    EXPECT_EQ(exitCodeOf(thread), c.expectedCode);
    // Holds for the terminated cases as well: the layer unwinds the stack there, whereas
    // TerminateThread on Windows runs no destructors.
    EXPECT_TRUE(probe.unwound);
    EXPECT_TRUE(CloseHandle(thread));
  }
}

TEST(ThreadTest, TerminationRequestedStopsALoopAndItsCodeWins) {
  // Static because a lambda that becomes a thread routine, a plain function pointer, cannot
  // capture. Other tests here use static variables for the same reason.
  static std::atomic<bool> looping{false};
  auto loopUntilAsked = [](LPVOID) -> DWORD {
    looping = true;
    while (!platform::terminationRequested()) std::this_thread::yield();
    // The loop does end by returning 9, yet the exit code must be the 5 of the first termination
    // request.
    return 9;
  };
  HANDLE thread = CreateThread(nullptr, 0, loopUntilAsked, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  while (!looping) std::this_thread::yield();
  // The question concerns the calling thread, and nobody has asked this one to stop.
  EXPECT_FALSE(platform::terminationRequested());
  EXPECT_TRUE(TerminateThread(thread, 5));
  EXPECT_TRUE(TerminateThread(thread, 6));  // the first request stands
  EXPECT_EQ(WaitForSingleObject(thread, kPatience), WAIT_OBJECT_0);
  EXPECT_EQ(exitCodeOf(thread), 5u);
  EXPECT_TRUE(TerminateThread(thread, 7));  // an ended thread keeps its code
  EXPECT_EQ(exitCodeOf(thread), 5u);
  CloseHandle(thread);
}

TEST(ThreadTest, CreatedSuspendedStartsWhenItsCountFallsToZero) {
  Probe probe;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, marksThatItRan, &probe, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(GetThreadId(thread), id);
  EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
  EXPECT_EQ(exitCodeOf(thread), STILL_ACTIVE);
  // Both calls answer the count as it was before them. Created with 1, the thread goes to 2 here
  // (answer 1), back to 1 at the first resume (answer 2), and to 0 at the second (answer 1), which
  // starts it.
  EXPECT_EQ(SuspendThread(thread), 1u);
  EXPECT_EQ(ResumeThread(thread), 2u);
  EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
  EXPECT_FALSE(probe.ran);
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, kPatience), WAIT_OBJECT_0);
  EXPECT_TRUE(probe.ran);
  EXPECT_EQ(probe.seenId.load(), id);
  EXPECT_EQ(exitCodeOf(thread), 5u);
  // An ended thread answers 0, meaning not suspended; the failure value would be DWORD(-1).
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
}

TEST(ThreadTest, TerminatedBeforeItsStartNeverRuns) {
  Probe probe;
  HANDLE thread = CreateThread(nullptr, 0, marksThatItRan, &probe, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  // The suspend count is still 1. Termination must signal the handle without any resume and
  // without entering the routine.
  EXPECT_TRUE(TerminateThread(thread, 6));
  EXPECT_EQ(WaitForSingleObject(thread, kPatience), WAIT_OBJECT_0);
  EXPECT_EQ(exitCodeOf(thread), 6u);
  EXPECT_FALSE(probe.ran);
  CloseHandle(thread);
}

TEST(ThreadTest, SuspendingARunningThreadPausesItAtItsNextLayerCall) {
  static Probe probe;
  auto pausesAfterTheGate = [](LPVOID) -> DWORD {
    probe.started.raise();
    probe.proceed.awaited();
    // The layer call at which a pending suspension takes hold. Between the gate and this line the
    // thread runs on, suspended or not.
    Sleep(0);
    probe.ran = true;
    return 3;
  };
  HANDLE thread = CreateThread(nullptr, 0, pausesAfterTheGate, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(probe.started.awaited());
  // The thread is waiting at the gate, outside the layer, so the request is merely noted; 0 is the
  // count before it.
  EXPECT_EQ(SuspendThread(thread), 0u);
  probe.proceed.raise();
  // The gate is open now, so the thread gets as far as Sleep(0) and stops there, before it sets
  // ran.
  EXPECT_EQ(WaitForSingleObject(thread, 100), WAIT_TIMEOUT);
  EXPECT_FALSE(probe.ran);
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, kPatience), WAIT_OBJECT_0);
  EXPECT_TRUE(probe.ran);
  EXPECT_EQ(exitCodeOf(thread), 3u);
  CloseHandle(thread);
}

TEST(ThreadTest, WaitsTimeOutWhileThreadsRunAndSucceedOnceTheyEnd) {
  Probe blocked;
  Probe quick;
  HANDLE threads[2] = {CreateThread(nullptr, 0, waitsForTheGate, &blocked, 0, nullptr),
                       CreateThread(nullptr, 0, marksThatItRan, &quick, 0, nullptr)};
  ASSERT_NE(threads[0], nullptr);
  ASSERT_NE(threads[1], nullptr);
  ASSERT_TRUE(blocked.started.awaited());
  EXPECT_EQ(WaitForSingleObject(threads[0], 30), WAIT_TIMEOUT);
  EXPECT_EQ(exitCodeOf(threads[0]), STILL_ACTIVE);
  // Waiting for any one: the answer is WAIT_OBJECT_0 plus the index of the ended thread, here 1
  // for quick.
  EXPECT_EQ(WaitForMultipleObjects(2, threads, FALSE, kPatience), WAIT_OBJECT_0 + 1);
  // Waiting for all: the one ended thread is not enough while the other stands at its gate.
  EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, 30), WAIT_TIMEOUT);
  blocked.proceed.raise();
  EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, kPatience), WAIT_OBJECT_0);
  // The end of a thread stays signalled, so the successful wait before this one has not used it
  // up.
  EXPECT_EQ(WaitForSingleObject(threads[0], 0), WAIT_OBJECT_0);
  EXPECT_EQ(exitCodeOf(threads[0]), 77u);
  EXPECT_TRUE(blocked.ran);
  for (HANDLE thread : threads) CloseHandle(thread);
}

TEST(ThreadTest, BadHandlesAndArgumentsFail) {
  HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x7FFFF0));
  DWORD code = 0;
  EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(GetExitCodeThread(bogus, &code));
  // Failure looks different from call to call: DWORD(-1) here, 0 for an id,
  // THREAD_PRIORITY_ERROR_RETURN for a priority, null for a copied handle.
  EXPECT_EQ(ResumeThread(bogus), static_cast<DWORD>(-1));
  EXPECT_EQ(GetThreadId(bogus), 0u);
  EXPECT_EQ(GetThreadPriority(bogus), THREAD_PRIORITY_ERROR_RETURN);
  EXPECT_FALSE(TerminateThread(bogus, 1));
  EXPECT_EQ(platform::duplicateThreadHandle(bogus), nullptr);
  // The handle in the array is a valid one, so the failure below is due to the count of 0.
  HANDLE none[1] = {GetCurrentThread()};
  EXPECT_EQ(WaitForMultipleObjects(0, none, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

TEST(ThreadTest, ClosingTheHandleLeavesTheThreadRunning) {
  Probe probe;
  HANDLE thread = CreateThread(nullptr, 0, waitsForTheGate, &probe, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // Made while the first handle is still open; after that one is closed, the copy is the test's
  // only way to wait for the thread and read its code.
  HANDLE copy = platform::duplicateThreadHandle(thread);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(probe.started.awaited());
  EXPECT_TRUE(CloseHandle(thread));
  // The thread is still at its gate, so the failure concerns the closed handle and not the thread.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  probe.proceed.raise();
  EXPECT_EQ(WaitForSingleObject(copy, kPatience), WAIT_OBJECT_0);
  EXPECT_TRUE(probe.ran);
  EXPECT_EQ(exitCodeOf(copy), 77u);
  EXPECT_EQ(GetThreadId(copy), probe.seenId.load());
  CloseHandle(copy);
}

TEST(ThreadTest, PriorityIsKeptAndCheckedButSchedulesNothing) {
  Probe probe;
  // Created suspended, so that the priority can be read and changed before the thread runs to its
  // end.
  HANDLE thread = CreateThread(nullptr, 0, marksThatItRan, &probe, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));
  // 7 is not an accepted level. The refusal must leave the stored THREAD_PRIORITY_HIGHEST as it
  // was, which the last query confirms.
  EXPECT_FALSE(SetThreadPriority(thread, 7));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_HIGHEST);
  ResumeThread(thread);
  EXPECT_EQ(WaitForSingleObject(thread, kPatience), WAIT_OBJECT_0);
  CloseHandle(thread);
}

TEST(ThreadTest, ThreadsTheLayerDidNotStartCanOnlyEndThemselves) {
  // GetCurrentThread means whichever thread uses it. The copy keeps meaning this thread, even when
  // another one passes it to the layer.
  HANDLE mainThread = platform::duplicateThreadHandle(GetCurrentThread());
  ASSERT_NE(mainThread, nullptr);
  EXPECT_EQ(GetThreadId(mainThread), GetCurrentThreadId());
  EXPECT_EQ(GetThreadId(GetCurrentThread()), GetCurrentThreadId());

  static HANDLE target;
  target = mainThread;
  auto triesToStopTheMainThread = [](LPVOID) -> DWORD {
    BOOL terminated = TerminateThread(target, 1);
    // Read at once, since the next call may replace the last error.
    DWORD terminateError = GetLastError();
    DWORD suspended = SuspendThread(target);
    DWORD suspendError = GetLastError();
    bool refused = !terminated && terminateError == ERROR_NOT_SUPPORTED && suspended == static_cast<DWORD>(-1) &&
                   suspendError == ERROR_NOT_SUPPORTED;
    // The verdict travels as the exit code: 1 if termination and suspension were both refused with
    // ERROR_NOT_SUPPORTED.
    return refused ? 1 : 0;
  };
  HANDLE thread = CreateThread(nullptr, 0, triesToStopTheMainThread, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, kPatience), WAIT_OBJECT_0);
  EXPECT_EQ(exitCodeOf(thread), 1u);
  EXPECT_NE(GetThreadId(thread), GetCurrentThreadId());
  CloseHandle(thread);
  // The main thread's own handle is not signalled, so it still counts as running after the
  // attempt.
  EXPECT_EQ(WaitForSingleObject(mainThread, 0), WAIT_TIMEOUT);

  Probe probe;
  HANDLE foreign = nullptr;
  // A std::thread did not come from CreateThread, yet it may end itself: ExitThread unwinds its
  // marker, join returns, and the copied handle delivers the code 3.
  std::thread plain([&] {
    UnwindMarker marker(probe);
    foreign = platform::duplicateThreadHandle(GetCurrentThread());
    ExitThread(3);
  });
  plain.join();
  EXPECT_TRUE(probe.unwound);
  ASSERT_NE(foreign, nullptr);
  EXPECT_EQ(WaitForSingleObject(foreign, 0), WAIT_OBJECT_0);
  EXPECT_EQ(exitCodeOf(foreign), 3u);
  CloseHandle(foreign);
  CloseHandle(mainThread);
}

// A CWinThread that reports how it ran and whether it was deleted.
struct WinThreadReport {
  // Kept outside the thread object, so it can still be read after the object has deleted itself.
  std::atomic<bool> deleted{false};
  std::atomic<bool> exitInstanceCalled{false};
  std::atomic<CWinThread*> current{nullptr};
};

// The first four name what happens inside the thread; with TerminatedUnstarted the thread never
// reaches InitInstance.
enum class Ending { RunAnswers, InitInstanceFails, AfxEndThread, AfxEndThreadKeepingObject, TerminatedUnstarted };

class ProbeThread : public CWinThread {
 public:
  ProbeThread(WinThreadReport& report, Ending ending) : report_(report), ending_(ending) {}
  ~ProbeThread() override { report_.deleted = true; }

  BOOL InitInstance() override {
    report_.current = AfxGetThread();
    // AfxEndThread does not return, so neither Run nor ExitInstance follows. The FALSE in the next
    // line keeps the object alive although m_bAutoDelete is set.
    if (ending_ == Ending::AfxEndThread) AfxEndThread(12);
    if (ending_ == Ending::AfxEndThreadKeepingObject) AfxEndThread(13, FALSE);
    // FALSE skips Run and goes straight to ExitInstance, whose 11 then becomes the exit code.
    return ending_ != Ending::InitInstanceFails;
  }
  int ExitInstance() override {
    report_.exitInstanceCalled = true;
    return 11;
  }
  // Replaces the message loop and does not call ExitInstance itself, so a thread that ends here
  // reports 31 and leaves exitInstanceCalled false.
  int Run() override { return 31; }

 private:
  WinThreadReport& report_;
  Ending ending_;
};

struct WinThreadCase {
  const char* name;
  Ending ending;
  bool autoDelete;
  DWORD expectedCode;
  bool expectDeleted;
  bool expectExitInstance;
};

TEST(WinThreadTest, EndsWithItsCodeAndDeletesItselfWhenAsked) {
  const WinThreadCase cases[] = {
      {"Run answers, auto-delete", Ending::RunAnswers, true, 31, true, false},
      {"Run answers, kept", Ending::RunAnswers, false, 31, false, false},
      {"InitInstance fails", Ending::InitInstanceFails, true, 11, true, true},
      {"AfxEndThread", Ending::AfxEndThread, true, 12, true, false},
      {"AfxEndThread keeping the object", Ending::AfxEndThreadKeepingObject, true, 13, false, false},
      {"terminated before it started", Ending::TerminatedUnstarted, true, 14, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WinThreadReport report;
    // Must come from new, because the object may delete itself.
    auto* thread = new ProbeThread(report, c.ending);
    thread->m_bAutoDelete = c.autoDelete;
    // Suspended, so that the members can be read and the handle copied before the thread could end
    // and take the object with it.
    ASSERT_TRUE(thread->CreateThread(CREATE_SUSPENDED));
    HANDLE own = thread->m_hThread;
    // The object closes its own handle when it goes, so waiting and reading the code need this
    // copy.
    HANDLE copy = platform::duplicateThreadHandle(*thread);
    EXPECT_EQ(GetThreadId(own), thread->m_nThreadID);
    if (c.ending == Ending::TerminatedUnstarted) {
      EXPECT_TRUE(TerminateThread(own, 14));
    } else {
      EXPECT_EQ(thread->ResumeThread(), 1u);
    }
    EXPECT_EQ(WaitForSingleObject(copy, kPatience), WAIT_OBJECT_0);
    EXPECT_EQ(exitCodeOf(copy), c.expectedCode);
    EXPECT_EQ(report.deleted.load(), c.expectDeleted);
    EXPECT_EQ(report.exitInstanceCalled.load(), c.expectExitInstance);
    // A thread that was never started has not run InitInstance, and current is still null.
    // Otherwise the pointer is only compared, as the object may be gone already.
    if (c.ending != Ending::TerminatedUnstarted) {
      EXPECT_EQ(report.current.load(), static_cast<CWinThread*>(thread));
    }
    // Two cases get here, the one without auto-delete and the one that kept its object; there the
    // test is the owner.
    if (!report.deleted) delete thread;
    EXPECT_EQ(WaitForSingleObject(own, 0), WAIT_FAILED);  // closed with its object
    CloseHandle(copy);
  }
}

TEST(WinThreadTest, WorkerThreadWaitedForByItsExitCode) {
  static std::atomic<CWinThread*> seen{nullptr};
  auto worker = [](LPVOID parameter) -> UINT {
    seen = AfxGetThread();
    return *static_cast<UINT*>(parameter);
  };
  UINT answer = 64;
  // Suspended, so that auto-delete can be switched off before the thread runs; otherwise the
  // object might vanish while the loop below still polls it.
  CWinThread* thread = AfxBeginThread(worker, &answer, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
  thread->ResumeThread();
  DWORD code = STILL_ACTIVE;
  // Polls every 5 ms, at most 2000 times. STILL_ACTIVE doubles as the sign that the thread is
  // running, so the worker's own answer has to differ from it, as 64 does.
  for (DWORD waited = 0; code == STILL_ACTIVE && waited < kPatience; waited += 5) {
    Sleep(5);
    GetExitCodeThread(*thread, &code);
  }
  EXPECT_EQ(code, 64u);
  EXPECT_EQ(seen.load(), thread);
  // The main thread has no object attached, and starting a worker must not give it one.
  EXPECT_EQ(AfxGetThread(), nullptr);
  delete thread;
  EXPECT_EQ(AfxBeginThread(nullptr, nullptr), nullptr);
}

TEST(WinThreadTest, AttachedObjectIsTheCallingThreads) {
  // Done on a thread of its own, so that the main thread never has an object attached.
  std::thread plain([] {
    CWinThread application;
    platform::attachWinThread(&application);
    EXPECT_EQ(AfxGetThread(), &application);
    EXPECT_EQ(application.m_nThreadID, GetCurrentThreadId());
    EXPECT_EQ(GetThreadId(application.m_hThread), GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(application.m_hThread, 0), WAIT_TIMEOUT);
    // Detached before application goes out of scope, or the thread would keep a pointer to a
    // destroyed object.
    platform::attachWinThread(nullptr);
    EXPECT_EQ(AfxGetThread(), nullptr);
  });
  plain.join();
}

// Copies of the test library, each loaded apart under a name of its own.
class LibraryThreadsTest : public ::testing::Test {
 protected:
  using StartFunction = HANDLE (*)(int way, std::atomic<int>* order, DWORD flags);
  using CallFunction = int (*)(void (*back)(void*), void* context);
  // The members stay null when loading fails, so the tests check start or call before they use a
  // library.
  struct Library {
    void* handle = nullptr;
    HMODULE base = nullptr;
    StartFunction start = nullptr;
    CallFunction call = nullptr;
  };

  Library load(const std::string& name) {
    // dlopen answers the same handle for a file that is already loaded, so a second library needs
    // a file of its own.
    std::filesystem::copy_file(THREAD_LIBRARY_PATH, folder_.file(name));
    Library library;
    library.handle = dlopen(folder_.file(name).c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library.handle, nullptr) << dlerror();
    if (library.handle == nullptr) return library;
    // Noted before the symbols are looked up, so TearDown closes the library even if one of them
    // is missing.
    opened_.push_back(library.handle);
    library.base = platform::objectBaseOfHandle(library.handle);
    library.start = reinterpret_cast<StartFunction>(dlsym(library.handle, "startLibraryThread"));
    EXPECT_NE(library.start, nullptr);
    library.call = reinterpret_cast<CallFunction>(dlsym(library.handle, "callFromLibrary"));
    EXPECT_NE(library.call, nullptr);
    return library;
  }

  void TearDown() override {
    // dlclose may unmap the library's code, so its threads have to be finished by now.
    for (void* handle : opened_) dlclose(handle);
  }

 private:
  testsupport::TempDir folder_;
  std::vector<void*> opened_;
};

TEST_F(LibraryThreadsTest, ALibrarysThreadCountsForItUntilItEndsHoweverItEnds) {
  enum Way { createThread = 0, afxBeginThread = 1, threadClass = 2 };
  const struct Case {
    const char* what;
    Way way;
    DWORD flags;
    int order;  // 1 return, 2 ExitThread, 0 TerminateThread
  } cases[] = {
      {"CreateThread, returns", createThread, 0, 1},
      {"CreateThread, ExitThread", createThread, 0, 2},
      {"CreateThread, TerminateThread", createThread, 0, 0},
      {"CreateThread suspended, terminated before its start", createThread, CREATE_SUSPENDED, 0},
      {"AfxBeginThread, returns", afxBeginThread, 0, 1},
      {"AfxBeginThread, ExitThread", afxBeginThread, 0, 2},
      {"AfxBeginThread, TerminateThread", afxBeginThread, 0, 0},
      {"thread class, returns", threadClass, 0, 1},
      {"thread class, TerminateThread", threadClass, 0, 0},
      {"thread class suspended, terminated before its start", threadClass, CREATE_SUSPENDED, 0},
  };
  const Library first = load("first.so");
  const Library second = load("second.so");
  ASSERT_NE(first.start, nullptr);
  ASSERT_NE(second.start, nullptr);
  // Two copies at one address could not be told apart by base, and the counts below would prove
  // nothing.
  ASSERT_NE(first.base, second.base);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<int> order{0};
    HANDLE thread = first.start(c.way, &order, c.flags);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(platform::liveThreadsOf(first.handle), 1);
    EXPECT_EQ(platform::liveThreadsOf(first.base), 1) << "by its load address as by its handle";
    EXPECT_EQ(platform::liveThreadsOf(second.handle), 0) << "another copy is another library";
    // Leaves the thread time to start and reach its wait, or shows that a suspended one stays put.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    EXPECT_EQ(platform::liveThreadsOf(first.handle), 1) << "while it waits";
    if (c.order == 0) {
      // In the suspended cases the thread never runs any of the library's code, so the count has
      // to fall without its help.
      EXPECT_TRUE(TerminateThread(thread, 9));
    } else {
      // The waiting thread ends once this is no longer 0: by returning for 1, through ExitThread
      // for 2.
      order = c.order;
    }
    ASSERT_EQ(WaitForSingleObject(thread, kPatience), WAIT_OBJECT_0);
    EXPECT_EQ(platform::liveThreadsOf(first.handle), 0) << "no longer once its handle is signalled";
    EXPECT_EQ(platform::liveThreadsOf(first.base), 0);
    CloseHandle(thread);
  }
}

TEST_F(LibraryThreadsTest, CountsAddUpPerLibraryAndTheProgramsThreadsCountForNone) {
  const Library first = load("first.so");
  const Library second = load("second.so");
  ASSERT_NE(first.start, nullptr);
  ASSERT_NE(second.start, nullptr);
  Probe probe;
  HANDLE programs = CreateThread(nullptr, 0, waitsForTheGate, &probe, 0, nullptr);
  ASSERT_NE(programs, nullptr);
  ASSERT_TRUE(probe.started.awaited());
  std::atomic<int> firstOrder{0};
  std::atomic<int> secondOrder{0};
  // The first argument is the way to start: 0 CreateThread, 1 AfxBeginThread, 2 the thread class.
  // The first library's two threads share one order, so a single store ends both.
  HANDLE threads[] = {first.start(0, &firstOrder, 0), first.start(1, &firstOrder, 0), second.start(2, &secondOrder, 0)};
  for (HANDLE thread : threads) ASSERT_NE(thread, nullptr);
  EXPECT_EQ(platform::liveThreadsOf(first.handle), 2);
  EXPECT_EQ(platform::liveThreadsOf(second.handle), 1);
  // Any function of this program serves to find the base of the object that contains it.
  const HMODULE program = platform::objectBaseOf(reinterpret_cast<const void*>(&waitsForTheGate));
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(platform::liveThreadsOf(program), 0) << "the main program is not counted";
  EXPECT_EQ(platform::liveThreadsOf(nullptr), 0);

  firstOrder = 1;
  // The count of 2 limits the wait to the first library's threads; the third entry has not been
  // told to end.
  ASSERT_EQ(WaitForMultipleObjects(2, threads, TRUE, kPatience), WAIT_OBJECT_0);
  EXPECT_EQ(platform::liveThreadsOf(first.handle), 0);
  EXPECT_EQ(platform::liveThreadsOf(second.handle), 1) << "the other library's thread still runs";
  secondOrder = 2;
  ASSERT_EQ(WaitForSingleObject(threads[2], kPatience), WAIT_OBJECT_0);
  EXPECT_EQ(platform::liveThreadsOf(second.handle), 0);
  probe.proceed.raise();
  ASSERT_EQ(WaitForSingleObject(programs, kPatience), WAIT_OBJECT_0);
  for (HANDLE thread : threads) CloseHandle(thread);
  CloseHandle(programs);
}

TEST_F(LibraryThreadsTest, AFrameOfALibraryIsFoundOnlyOnTheStackOfTheThreadItRunsOn) {
  const Library first = load("first.so");
  const Library second = load("second.so");
  ASSERT_NE(first.call, nullptr);
  struct Seen {
    const Library* first;
    const Library* second;
    // Each default is the opposite of what is expected, so a callback that never ran would fail
    // all four checks.
    bool byHandle = false, byBase = false, other = true, onAnotherThread = true;
  } seen{&first, &second};
  // The callback is a plain function pointer without captures, so everything it needs and reports
  // goes through seen. While it runs, the library's frame lies beneath it on this stack.
  const int calls = first.call(
      [](void* context) {
        Seen& s = *static_cast<Seen*>(context);
        s.byHandle = platform::stackHoldsFrameIn(s.first->handle);
        s.byBase = platform::stackHoldsFrameIn(s.first->base);
        s.other = platform::stackHoldsFrameIn(s.second->handle);
        // Joined inside the callback, so the library's frame is still on the first stack while the
        // second thread looks and finds none on its own.
        std::thread([&] { s.onAnotherThread = platform::stackHoldsFrameIn(s.first->handle); }).join();
      },
      &seen);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(seen.byHandle) << "inside its call";
  EXPECT_TRUE(seen.byBase) << "by its load address as by its handle";
  EXPECT_FALSE(seen.other) << "another copy is another library";
  EXPECT_FALSE(seen.onAnotherThread) << "only the calling thread's stack counts";

  EXPECT_FALSE(platform::stackHoldsFrameIn(first.handle)) << "once its frame has returned";
  EXPECT_FALSE(platform::stackHoldsFrameIn(first.base));
  EXPECT_FALSE(platform::stackHoldsFrameIn(nullptr));
  const HMODULE program = platform::objectBaseOf(reinterpret_cast<const void*>(&waitsForTheGate));
  EXPECT_TRUE(platform::stackHoldsFrameIn(program)) << "the test program runs this test";
}

}  // namespace
