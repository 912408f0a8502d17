// Modal loops and user-interface threads: RunModalLoop with idle processing and EndModalLoop, the owner
// kept disabled, a modal loop on a worker thread while the first thread goes on, the loops above a depth
// cancelled on request, CWinThread::Run.
#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>
#include <thread>

#include "platform/win/cwnd.h"
#include "platform/win/modalloops.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"

namespace input = platform::testinput;

namespace {

constexpr auto kPatience = std::chrono::seconds(10);

// Handles the calling thread's messages until `done` (another thread may be sending to it meanwhile).
template <class Done>
bool pumpUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

#define WM_FINISH (WM_APP + 1)

// A window running a modal loop: WM_FINISH ends it with wParam; Escape ends it with IDCANCEL.
class ModalWindow : public CWnd {
 public:
  std::atomic<int> kicks{0};
  std::atomic<int> keys{0};
  int finishOnIdle = 0;

 protected:
  // Asks for more idle work twice; the third round finishes the loop when finishOnIdle is set.
  LRESULT OnKickIdle(WPARAM, LPARAM count) {
    ++kicks;
    if (count == 2 && finishOnIdle != 0) PostMessage(WM_FINISH, static_cast<WPARAM>(finishOnIdle));
    return count < 2;
  }
  LRESULT OnFinish(WPARAM result, LPARAM) {
    EndModalLoop(static_cast<int>(result));
    return 0;
  }
  void OnKeyDown(UINT key, UINT, UINT) {
    ++keys;
    if (key == VK_ESCAPE) EndModalLoop(IDCANCEL);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ModalWindow, CWnd)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
  ON_MESSAGE(WM_FINISH, OnFinish)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// Counts what the first thread's window gets while the modal loop runs elsewhere.
class CountingWindow : public CWnd {
 public:
  std::atomic<int> posted{0};
  std::atomic<int> enables{0};

 protected:
  LRESULT OnPosted(WPARAM, LPARAM) {
    ++posted;
    return 0;
  }
  void OnEnable(BOOL) { ++enables; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingWindow, CWnd)
  ON_MESSAGE(WM_APP + 2, OnPosted)
  ON_WM_ENABLE()
END_MESSAGE_MAP()

TEST(ModalLoop, RunsIdleWorkUntilItStopsThenPumpsUntilEndModalLoop) {
  CountingWindow owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  ModalWindow modal;
  ASSERT_TRUE(modal.CreateEx(0, nullptr, "modal", WS_POPUP | WS_VISIBLE, 50, 50, 100, 80, owner.m_hWnd, nullptr));
  int result = 0;
  {
    platform::ModalOwnerScope disabled(owner.m_hWnd);
    EXPECT_FALSE(owner.IsWindowEnabled());
    modal.finishOnIdle = 42;
    result = modal.RunModalLoop();
    disabled.release(modal.m_hWnd);
  }
  EXPECT_EQ(result, 42);
  EXPECT_EQ(modal.kicks.load(), 3);  // counts 0, 1 and 2
  EXPECT_FALSE(modal.ContinueModal());
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(owner.enables.load(), 2);
  modal.DestroyWindow();
  EXPECT_EQ(::GetActiveWindow(), owner.m_hWnd);
}

#define WM_RUN_INNER (WM_APP + 3)
#define WM_END_UNCANCELLED (WM_APP + 4)

// Cancel (IDCANCEL) ends its loop with IDCANCEL. WM_RUN_INNER asks for the loops above its own depth to be
// cancelled, runs `inner` modally (ended with -1 by a message posted first, should no cancel come), then
// ends its own loop with 42.
class CancellableWindow : public CWnd {
 public:
  CancellableWindow* inner = nullptr;
  int cancels = 0;
  int innerResult = 0;
  std::size_t innerDepth = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != IDCANCEL) return CWnd::OnCommand(wParam, lParam);
    ++cancels;
    EndModalLoop(IDCANCEL);
    return TRUE;
  }
  LRESULT OnRunInner(WPARAM, LPARAM) {
    innerDepth = platform::modalLoopDepth();
    platform::cancelModalLoopsAbove(innerDepth);
    inner->PostMessage(WM_END_UNCANCELLED);
    innerResult = inner->RunModalLoop(MLF_NOKICKIDLE);
    platform::clearModalCancel();
    EndModalLoop(42);
    return 0;
  }
  LRESULT OnEndUncancelled(WPARAM, LPARAM) {
    EndModalLoop(-1);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CancellableWindow, CWnd)
  ON_MESSAGE(WM_RUN_INNER, OnRunInner)
  ON_MESSAGE(WM_END_UNCANCELLED, OnEndUncancelled)
END_MESSAGE_MAP()

TEST(ModalLoop, LoopsAboveTheRequestedDepthEndAsTheirCancelWould) {
  CancellableWindow outer;
  CancellableWindow inner;
  ASSERT_TRUE(outer.CreateEx(0, nullptr, "outer", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  ASSERT_TRUE(inner.CreateEx(0, nullptr, "inner", WS_POPUP | WS_VISIBLE, 50, 50, 100, 80, nullptr, nullptr));
  outer.inner = &inner;
  outer.PostMessage(WM_RUN_INNER);
  EXPECT_EQ(platform::modalLoopDepth(), 0u);
  EXPECT_EQ(outer.RunModalLoop(MLF_NOKICKIDLE), 42);
  EXPECT_EQ(outer.innerDepth, 1u);
  EXPECT_EQ(outer.innerResult, IDCANCEL) << "the inner loop was not cancelled";
  EXPECT_EQ(inner.cancels, 1);
  EXPECT_EQ(outer.cancels, 0) << "a loop at the requested depth was cancelled";
  EXPECT_EQ(platform::modalLoopDepth(), 0u);
  inner.DestroyWindow();
  outer.DestroyWindow();
}

TEST(ModalLoop, AModalWindowOnAWorkerThreadRunsWhileTheFirstThreadGoesOn) {
  CountingWindow main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
  HWND mainHandle = main.m_hWnd;
  std::binary_semaphore running{0};
  std::atomic<HWND> modalHandle{nullptr};
  std::atomic<int> result{0};
  std::atomic<int> keys{0};
  std::atomic<bool> ownerDisabledInside{false};
  std::thread worker([&] {
    ModalWindow modal;
    ASSERT_TRUE(modal.CreateEx(0, nullptr, "worker modal", WS_POPUP | WS_VISIBLE, 100, 100, 120, 80, mainHandle,
                               nullptr));
    modalHandle = modal.m_hWnd;
    platform::ModalOwnerScope disabled(mainHandle);
    ownerDisabledInside = !::IsWindowEnabled(mainHandle);
    running.release();
    result = modal.RunModalLoop();
    keys = modal.keys.load();
    disabled.release(modal.m_hWnd);
    modal.DestroyWindow();
  });
  ASSERT_TRUE(pumpUntil([&] { return running.try_acquire(); }));  // the worker sends to this thread's window
  EXPECT_TRUE(ownerDisabledInside);
  EXPECT_EQ(::GetWindowThreadProcessId(modalHandle, nullptr) == GetCurrentThreadId(), false);
  // The first thread's own messages go on being handled here while the worker's loop serves its window.
  for (int i = 0; i < 3; ++i) main.PostMessage(WM_APP + 2);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(main.posted.load(), 3);
  // Keys go to the worker's window: it is the foreground window and has the focus in its thread.
  EXPECT_EQ(::GetForegroundWindow(), modalHandle.load());
  input::pressKey('A');
  ASSERT_TRUE(input::waitUntilIdle());
  input::pressKey(VK_ESCAPE);
  std::atomic<bool> finished{false};
  std::thread joiner([&] {
    worker.join();
    finished = true;
  });
  ASSERT_TRUE(pumpUntil([&] { return finished.load(); }));
  joiner.join();
  EXPECT_EQ(result.load(), IDCANCEL);
  EXPECT_EQ(keys.load(), 2);
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(::GetForegroundWindow(), mainHandle);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(main.enables.load(), 2);  // sent across threads by the worker, handled here
}

class UiThread : public CWinThread {
 public:
  std::atomic<int>* idles;
  std::atomic<HWND>* mainWindow;
  UiThread(std::atomic<int>* idleCounter, std::atomic<HWND>* window) : idles(idleCounter), mainWindow(window) {}

  BOOL InitInstance() override {
    auto* window = new SelfDestroyingMain;
    if (!window->CreateEx(0, nullptr, "ui main", WS_POPUP | WS_VISIBLE, 500, 0, 100, 100, nullptr, nullptr))
      return FALSE;
    m_pMainWnd = window;
    *mainWindow = window->m_hWnd;
    return TRUE;
  }
  BOOL OnIdle(LONG count) override {
    ++*idles;
    return CWinThread::OnIdle(count);
  }
  int ExitInstance() override { return 17; }

 private:
  class SelfDestroyingMain : public CWnd {
   protected:
    void PostNcDestroy() override { delete this; }
  };
};

TEST(UiThreads, RunPumpsMessagesUntilTheMainWindowGoesAndAnswersExitInstance) {
  std::atomic<int> idles{0};
  std::atomic<HWND> window{nullptr};
  auto* thread = new UiThread(&idles, &window);
  thread->m_bAutoDelete = FALSE;
  ASSERT_TRUE(thread->CreateThread());
  while (window.load() == nullptr) std::this_thread::yield();
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_GE(idles.load(), 1);
  ::PostMessage(window.load(), WM_CLOSE, 0, 0);  // DefWindowProc destroys it; the loop then ends
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread->m_hThread, &code);
  EXPECT_EQ(code, 17u);
  EXPECT_FALSE(::IsWindow(window.load()));
  delete thread;
}

}  // namespace
