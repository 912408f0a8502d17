// Message queues: SendMessage across threads (blocking, re-entrant, to an ended thread), PostMessage order
// and wake-up from any thread, the priorities of what a thread takes, waits and cancellation.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

#include "platform/core/lasterror.h"
#include "platform/core/thread.h"
#include "platform/win/defwindowproc.h"
#include "platform/win/input.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/threadqueue.h"
#include "platform/win/window.h"
#include "tests/platform/win/spy.h"

using wintest::Spy;

namespace {

// An upper limit for waits that normally end almost at once: a lost wake-up then fails the test
// where it would otherwise hang.
constexpr auto kPatience = std::chrono::seconds(10);

// A thread that owns a window and runs a message loop until WM_QUIT.
class WindowThread {
 public:
  // The window is created inside the new thread because a window belongs to the thread that
  // creates it. The constructor returns after ready_ is released, so window_ and threadId_ are
  // written before anyone reads them.
  explicit WindowThread(Spy& spy, const std::string& name) {
    // The thread is started in the body, not in the initializer list: thread_ is declared first,
    // and the thread uses ready_, window_ and threadId_, which must be constructed by then.
    thread_ = std::thread([this, &spy, name] {
      window_ = spy.create(name, WS_POPUP, RECT{0, 0, 50, 50});
      threadId_ = GetCurrentThreadId();
      ready_.release();
      MSG message;
      while (GetMessage(&message, nullptr, 0, 0) > 0) DispatchMessage(&message);
    });
    EXPECT_TRUE(ready_.try_acquire_for(kPatience));
  }
  // WM_QUIT makes GetMessage return 0 and ends the loop, so the join can finish. The Spy is used
  // by the thread until then and must outlive this object, hence its declaration first in the
  // tests.
  ~WindowThread() {
    PostThreadMessage(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }
  DWORD threadId() const { return threadId_; }

 private:
  std::thread thread_;
  std::binary_semaphore ready_{0};
  HWND window_ = nullptr;
  DWORD threadId_ = 0;
};

TEST(SendMessageAcrossThreads, BlocksUntilTheOwnerHandlesItAndAnswersItsResult) {
  Spy spy;
  WindowThread worker(spy, "worker");
  // Atomic because the worker's handler writes it and the test's thread reads it.
  std::atomic<DWORD> handledOn{0};
  spy.react(worker.window(), [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_USER) return std::nullopt;
    handledOn = GetCurrentThreadId();
    return static_cast<LRESULT>(wParam * 2);
  });
  EXPECT_EQ(SendMessage(worker.window(), WM_USER, 21, 0), 42);
  EXPECT_EQ(handledOn.load(), worker.threadId());
  // Within one thread SendMessage calls the procedure directly.
  HWND local = spy.create("local", WS_POPUP, RECT{0, 0, 5, 5});
  spy.react(local, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_USER) return std::nullopt;
    handledOn = GetCurrentThreadId();
    return 7;
  });
  EXPECT_EQ(SendMessage(local, WM_USER, 0, 0), 7);
  EXPECT_EQ(handledOn.load(), GetCurrentThreadId());
}

// The messages nest: 4 goes to the worker, which sends 40 back to the waiting thread, gets 41 and
// answers 4100.
TEST(SendMessageAcrossThreads, AThreadWaitingInSendMessageHandlesWhatIsSentToIt) {
  Spy spy;
  HWND mine = spy.create("mine", WS_POPUP, RECT{0, 0, 5, 5});
  WindowThread worker(spy, "worker");
  spy.react(mine, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_USER + 1) return std::nullopt;
    return static_cast<LRESULT>(wParam + 1);
  });
  spy.react(worker.window(), [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_USER) return std::nullopt;
    // Back to the sender while it waits: it must handle this, or both threads would wait for ever.
    LRESULT inner = SendMessage(mine, WM_USER + 1, wParam * 10, 0);
    return inner * 100;
  });
  EXPECT_EQ(SendMessage(worker.window(), WM_USER, 4, 0), 4100);
  EXPECT_EQ(spy.trace({WM_USER, WM_USER + 1}),
            (std::vector<std::string>{"worker:WM_USER", "mine:WM_USER+1"}));
}

TEST(SendMessageAcrossThreads, AnswersZeroWhenTheOwnerThreadEndsFirst) {
  Spy spy;
  HWND window = nullptr;
  std::binary_semaphore created{0};
  std::thread owner([&] {
    window = spy.create("short-lived", WS_POPUP, RECT{0, 0, 5, 5});
    created.release();
    // Ends as soon as a message has been sent to it, without ever handling it.
    while ((GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE) == 0) std::this_thread::yield();
  });
  ASSERT_TRUE(created.try_acquire_for(kPatience));
  // The owner leaves its loop on seeing the message in its queue status and ends. That must
  // release the waiting sender with 0; the checks below show that the window went with its thread
  // and that its procedure never saw the message.
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
  owner.join();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(spy.log({WM_USER}).empty());
}

TEST(SendMessageAcrossThreads, SendMessageTimeoutGivesUp) {
  Spy spy;
  HWND window = nullptr;
  std::binary_semaphore created{0};
  std::binary_semaphore finish{0};
  std::thread owner([&] {
    window = spy.create("busy", WS_POPUP, RECT{0, 0, 5, 5});
    created.release();
    // The owner stays blocked on the semaphore and takes no messages, so the 30 milliseconds of
    // the send must run out. It is released only after that, before the join.
    EXPECT_TRUE(finish.try_acquire_for(kPatience));
  });
  ASSERT_TRUE(created.try_acquire_for(kPatience));
  DWORD_PTR result = 99;
  EXPECT_EQ(SendMessageTimeout(window, WM_USER, 0, 0, SMTO_NORMAL, 30, &result), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  finish.release();
  owner.join();
}

TEST(PostMessage, PostsFromManyThreadsArriveInOrderPerSenderAndWakeTheOwner) {
  Spy spy;
  HWND window = spy.create("target", WS_POPUP, RECT{0, 0, 5, 5});
  constexpr int kSenders = 4;
  constexpr int kEach = 200;
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([=] {
      // wParam names the sender and lParam is its running number, which lets the receiver check
      // each sender's order while the senders interleave freely.
      for (int i = 0; i < kEach; ++i) PostMessage(window, WM_USER, static_cast<WPARAM>(s), i);
    });
  }
  std::vector<int> next(kSenders, 0);
  int received = 0;
  MSG message;
  while (received < kSenders * kEach && GetMessage(&message, nullptr, 0, 0) > 0) {
    // Other messages may turn up in the queue; they are skipped and not counted towards the 800.
    if (message.message != WM_USER) continue;
    auto sender = static_cast<int>(message.wParam);
    EXPECT_EQ(message.lParam, next[sender]) << "sender " << sender;
    // Continues from the number received, not from the one expected, so that a single lost message
    // is reported once and not again for every later one.
    next[sender] = static_cast<int>(message.lParam) + 1;
    ++received;
  }
  for (auto& t : senders) t.join();
  EXPECT_EQ(received, kSenders * kEach);
}

TEST(PostMessage, MessagesAreTakenSentFirstThenPostedThenInputThenPaintThenTimers) {
  Spy spy;
  HWND window = spy.create("prio", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
  SetFocus(window);
  // With the test clock, the 10 millisecond timer becomes due through the advance by 20 below and
  // not through the speed of the test.
  platform::setTestClock(1000);
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  SetTimer(window, 5, 10, nullptr);
  platform::advanceTestClock(20);
  InvalidateRect(window, nullptr, TRUE);
  platform::injectKey(VK_SPACE, true);
  // Posted after the paint, the key and the timer were made pending, yet it must be taken before
  // them: the order comes from the kind of message, not from its age.
  PostMessage(window, WM_USER, 0, 0);
  // Another thread has to send this, since within one thread SendMessage would call the procedure
  // directly and bypass the queue.
  std::thread sender([&] { SendMessage(window, WM_USER + 3, 0, 0); });
  // The sent message is handled inside PeekMessage before anything is returned.
  while (spy.log({WM_USER + 3}).empty()) {
    // PM_NOREMOVE leaves the posted message and the rest in place for the check below, while the
    // call still handles what was sent.
    PeekMessage(&message, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE);
    std::this_thread::yield();
  }
  sender.join();
  spy.clear();
  std::vector<UINT> order;
  for (int i = 0; i < 4 && PeekMessage(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    order.push_back(message.message);
    // Dispatching is needed for the order to go on: WM_PAINT would be returned again as long as
    // the window is invalid, and the timer would never be reached.
    DispatchMessage(&message);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST(PostMessage, QuitComesAfterThePostedMessagesBeforeIt) {
  PostThreadMessage(GetCurrentThreadId(), WM_USER, 1, 0);
  // The quit is held back until no posted message is left, so even the one posted after it comes
  // first. GetMessage then returns 0 and the exit code 3 is in wParam.
  PostQuitMessage(3);
  PostThreadMessage(GetCurrentThreadId(), WM_USER, 2, 0);
  MSG message;
  ASSERT_TRUE(GetMessage(&message, nullptr, 0, 0));
  EXPECT_EQ(message.wParam, 1u);
  ASSERT_TRUE(GetMessage(&message, nullptr, 0, 0));
  EXPECT_EQ(message.wParam, 2u);
  EXPECT_FALSE(GetMessage(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 3u);
}

TEST(MessageWaits, MsgWaitForMultipleObjectsWakesForAMessageOrAThreadsEnd) {
  // Created suspended, so the thread cannot end, and its handle cannot be signalled, before
  // ResumeThread.
  HANDLE thread = CreateThread(
      nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &thread, FALSE, 0, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
  PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0);
  // An answer of WAIT_OBJECT_0 plus the number of handles, here 1, stands for a message; a smaller
  // index names the handle that was signalled.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &thread, FALSE, 10000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  MSG message;
  // Takes the message out, so that the next wait is left with the thread's end to wake it.
  PeekMessage(&message, nullptr, 0, 0, PM_REMOVE);
  ResumeThread(thread);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &thread, FALSE, 10000, QS_ALLINPUT), WAIT_OBJECT_0);
  CloseHandle(thread);
}

TEST(MessageWaits, MsgWaitForMultipleObjectsWakesWhenATimerComesDue) {
  HANDLE thread = CreateThread(
      nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  // Without a window the requested id is ignored and a new one is returned. WM_TIMER carries it in
  // wParam, and KillTimer needs it.
  const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, nullptr);
  // Without a wake at the timer's time the wait would run out.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &thread, FALSE, 60000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(message.wParam, timer);
  KillTimer(nullptr, timer);
  // The thread served only as a handle that stays unsignalled; it is now allowed to run to its end
  // before the handle is closed.
  ResumeThread(thread);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

TEST(MessageWaits, AThreadTerminatedWhileWaitingInGetMessageUnwinds) {
  struct Probe {
    std::binary_semaphore waiting{0};
    std::atomic<bool> unwound{false};
  } probe;
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID parameter) -> DWORD {
        auto& p = *static_cast<Probe*>(parameter);
        // Its destructor runs only if the stack is unwound, which is how the test tells unwinding
        // from a thread that simply stops.
        struct Marker {
          Probe& p;
          ~Marker() { p.unwound = true; }
        } marker{p};
        p.waiting.release();
        MSG message;
        GetMessage(&message, nullptr, 0, 0);
        return 1;
      },
      &probe, 0, nullptr);
  ASSERT_TRUE(probe.waiting.try_acquire_for(kPatience));
  TerminateThread(thread, 77);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  // The thread function would have returned 1, so 77 shows that the code given to TerminateThread
  // was kept.
  EXPECT_EQ(code, 77u);
  EXPECT_TRUE(probe.unwound);
  CloseHandle(thread);
}

}  // namespace

namespace {

// Sends to another thread's window from its destructor, as a CWnd's destruction may.
struct SendsWhenDestroyed {
  HWND target;
  ~SendsWhenDestroyed() {
    // While the shield lives, the send does not act as a cancellation point. Unwinding out of a
    // destructor, which is noexcept by default, would end the whole process.
    platform::win::NoCancellation shield;
    SendMessage(target, WM_USER + 2, 0, 0);
  }
};

TEST(MessageWaits, AShieldedDestructorOfATerminatedThreadStillSendsAndTheThreadEndsAfterIt) {
  Spy spy;
  HWND mine = spy.create("mine", WS_POPUP, RECT{0, 0, 5, 5});
  struct Shared {
    HWND target;
    std::atomic<bool> marked{false};
    std::binary_semaphore started{0};
  } shared{mine};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID parameter) -> DWORD {
        auto& s = *static_cast<Shared*>(parameter);
        {
          SendsWhenDestroyed sender{s.target};
          s.started.release();
          while (!s.marked) std::this_thread::yield();  // busy outside the layer when terminated
        }
        MSG message;
        GetMessage(&message, nullptr, 0, 0);  // the next cancellation point unwinds the thread here
        return 1;
      },
      &shared, 0, nullptr);
  ASSERT_TRUE(shared.started.try_acquire_for(kPatience));
  TerminateThread(thread, 55);
  // Set only after TerminateThread, so the termination is already pending when the thread leaves
  // its loop and the destructor sends.
  shared.marked = true;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // The terminated thread sends to a window of this thread, so messages must be handled while
  // waiting; a plain wait would leave both threads waiting for each other. The deadline bounds the
  // loop.
  while (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0 && std::chrono::steady_clock::now() < deadline) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    // Wakes for the sent message or the thread's end, and after 100 milliseconds at the latest, so
    // that the deadline is looked at again.
    MsgWaitForMultipleObjects(1, &thread, FALSE, 100, QS_ALLINPUT);
  }
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  // 55 and not 1: the thread was unwound in GetMessage, after the destructor's message had been
  // delivered exactly once.
  EXPECT_EQ(code, 55u);
  EXPECT_EQ(spy.log({WM_USER + 2}).size(), 1u);
  CloseHandle(thread);
}

}  // namespace
