// Geometry: frames and client areas, WM_SIZE/WM_MOVE whenever the client area changes (and only then),
// ShowWindow's messages, coordinate mapping, timers on the test clock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/gdi/metrics.h"
#include "platform/win/cwnd.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "tests/platform/win/spy.h"

using wintest::Spy;
namespace metrics = platform::metrics;

namespace {

// Makes windows through the spy or CWnd, changes them with Win32 calls and compares rectangles,
// logged messages and timer firings with worked numbers. The size and ShowWindow tests clear the
// spy's log between steps, so a trace holds only what came since the last clear; the first timer
// test lets the log grow and compares running counts. Both timer tests set the test clock before
// SetTimer, because due times count from it, and then move time by hand. Timer messages reach a
// window or a timer procedure only once the test's own loop takes and dispatches them.
TEST(WindowGeometry, TheFrameTakesItsPartOfTheWindowRectangle) {
  struct Case {
    const char* name;
    DWORD style;
    DWORD exStyle;
    // Thicknesses, not a rectangle. The bordered child with both bars loses 1 on the left and 1 +
    // 17 on the right, so 200 pixels of width leave 181 for the client area.
    RECT insets;  // left, top, right, bottom
  };
  const int caption = metrics::kCaption;
  const Case cases[] = {
      {"plain child", WS_CHILD, 0, {0, 0, 0, 0}},
      {"bordered child", WS_CHILD | WS_BORDER, 0, {1, 1, 1, 1}},
      {"client edge", WS_CHILD, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
      {"border and scroll bars", WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, {1, 1, 1 + 17, 1 + 17}},
      {"caption", WS_POPUP | WS_CAPTION, 0, {3, 3 + caption, 3, 3}},
      {"sizing frame and caption", WS_OVERLAPPEDWINDOW, 0, {4, 4 + caption, 4, 4}},
      {"modal frame", WS_POPUP, WS_EX_DLGMODALFRAME, {3, 3, 3, 3}},
      {"tool window caption", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {3, 3 + metrics::kSmallCaption, 3, 3}},
  };
  Spy spy;
  HWND parent = spy.create("parent", WS_POPUP, RECT{0, 0, 400, 400});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The outer rectangle is 200 by 150 in all cases, so the expected client sizes differ only by
    // the insets. Children need the parent and an id; popups get neither.
    HWND window = spy.create(c.name, c.style, RECT{10, 20, 210, 170}, (c.style & WS_CHILD) ? parent : nullptr,
                             (c.style & WS_CHILD) ? 1 : 0, c.exStyle);
    ASSERT_NE(window, nullptr);
    RECT client;
    GetClientRect(window, &client);
    // A client rectangle starts at (0, 0), so right and bottom are its width and height.
    EXPECT_EQ(client.right, 200 - c.insets.left - c.insets.right);
    EXPECT_EQ(client.bottom, 150 - c.insets.top - c.insets.bottom);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT outer;
    GetWindowRect(window, &outer);
    // Client origin less outer corner gives the left and top insets alone; the right and bottom
    // ones then follow from the sizes checked above.
    EXPECT_EQ(origin.x - outer.left, c.insets.left);
    EXPECT_EQ(origin.y - outer.top, c.insets.top);
    RECT adjusted{0, 0, client.right, client.bottom};
    // AdjustWindowRectEx does not allow for scroll bars, so their bits are masked out and the way
    // back is compared only for cases without them. With the sizing frame the client width 192
    // grows by 4 + 4 to 200 again.
    AdjustWindowRectEx(&adjusted, c.style & ~(WS_VSCROLL | WS_HSCROLL), FALSE, c.exStyle);
    if ((c.style & (WS_VSCROLL | WS_HSCROLL)) == 0) {
      EXPECT_EQ(adjusted.right - adjusted.left, 200);
    }
    DestroyWindow(window);
  }
}

TEST(WindowGeometry, SizeComesSynchronouslyWheneverTheClientAreaChangesAndOnlyThen) {
  Spy spy;
  HWND parent = spy.create("parent", WS_POPUP, RECT{0, 0, 400, 400});
  HWND child = spy.create("child", WS_CHILD | WS_BORDER, RECT{10, 10, 110, 60}, parent, 1);
  const std::vector<UINT> sizes = {WM_SIZE, WM_MOVE};
  // Answers (-1, -1) when no WM_SIZE was logged, so a missing message fails the comparison instead
  // of reading the back of an empty log.
  auto lastSize = [&] {
    auto log = spy.log({WM_SIZE});
    return log.empty() ? std::make_pair(-1, -1)
                       : std::make_pair(GET_X_LPARAM(log.back().lParam), GET_Y_LPARAM(log.back().lParam));
  };
  // Drops what creating the windows logged.
  spy.clear();
  MoveWindow(child, 20, 10, 100, 50, TRUE);  // moved only
  EXPECT_EQ(spy.trace(sizes), (std::vector<std::string>{"child:WM_MOVE"}));
  spy.clear();
  MoveWindow(child, 20, 10, 120, 50, TRUE);  // resized only
  EXPECT_EQ(spy.trace(sizes), (std::vector<std::string>{"child:WM_SIZE"}));
  // WM_SIZE carries the client size, not the outer one: 120 - 2 and 50 - 2 for the one-pixel
  // borders.
  EXPECT_EQ(lastSize(), std::make_pair(118, 48));
  spy.clear();
  MoveWindow(child, 20, 10, 120, 50, TRUE);  // nothing changed
  // The log is empty here, so the style change below needs no clear before its trace.
  EXPECT_TRUE(spy.trace(sizes).empty());
  // A scroll bar that comes makes the client area smaller: WM_SIZE at once.
  CWnd::ModifyStyle(child, 0, WS_VSCROLL, SWP_FRAMECHANGED);
  EXPECT_EQ(spy.trace(sizes), (std::vector<std::string>{"child:WM_SIZE"}));
  // The outer width stays 120; the bar takes its width from the client area and leaves the height
  // alone.
  EXPECT_EQ(lastSize(), std::make_pair(118 - metrics::kScrollBar, 48));
  spy.clear();
  CWnd::ModifyStyle(child, WS_VSCROLL, 0, SWP_FRAMECHANGED);
  EXPECT_EQ(lastSize(), std::make_pair(118, 48));
  // A window that takes WM_WINDOWPOSCHANGED itself hears of no WM_SIZE.
  spy.react(child, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Answering here keeps the message from DefWindowProc, which is what turns it into WM_SIZE and
    // WM_MOVE. The nullopt below leaves other messages to their usual handling.
    if (message == WM_WINDOWPOSCHANGED) return 0;
    return std::nullopt;
  });
  spy.clear();
  MoveWindow(child, 20, 10, 150, 80, TRUE);
  EXPECT_EQ(spy.trace({WM_WINDOWPOSCHANGED, WM_SIZE}), (std::vector<std::string>{"child:WM_WINDOWPOSCHANGED"}));
}

TEST(WindowGeometry, ShowWindowSendsShowWindowAndPositionMessagesAndAnswersThePreviousState) {
  Spy spy;
  HWND window = spy.create("shown", WS_POPUP, RECT{0, 0, 40, 40});
  // The answer is the visibility before the call, and the window was created without WS_VISIBLE.
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(window));
  // The trace keeps the order of arrival whatever the order of the filter: activation comes before
  // WM_WINDOWPOSCHANGED although it is listed last.
  EXPECT_EQ(spy.trace({WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_ACTIVATE}),
            (std::vector<std::string>{"shown:WM_SHOWWINDOW", "shown:WM_ACTIVATE", "shown:WM_WINDOWPOSCHANGED"}));
  spy.clear();
  EXPECT_TRUE(ShowWindow(window, SW_SHOW));  // already visible: nothing but the position round
  EXPECT_TRUE(spy.trace({WM_SHOWWINDOW}).empty());
  EXPECT_TRUE(ShowWindow(window, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(ShowWindow(window, SW_HIDE));
  auto shows = spy.log({WM_SHOWWINDOW});
  // Three ShowWindow calls ran since the clear, but only the first hide changed the visibility, so
  // only that one sent WM_SHOWWINDOW.
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].wParam, static_cast<WPARAM>(FALSE));
  // A child is visible only while its parent is.
  HWND child = spy.create("child", WS_CHILD | WS_VISIBLE, RECT{0, 0, 5, 5}, window, 1);
  // The child has WS_VISIBLE itself, but its parent was hidden above. Showing the parent is enough
  // to make it visible, without a call for the child.
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(window, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(IsWindowVisible(child));
}

TEST(WindowGeometry, PointsMapBetweenClientAreasAndTheScreen) {
  Spy spy;
  HWND top = spy.create("top", WS_POPUP | WS_BORDER, RECT{100, 50, 300, 250});
  HWND child = spy.create("child", WS_CHILD, RECT{10, 20, 60, 70}, top, 1);
  POINT p{0, 0};
  ClientToScreen(child, &p);
  // A child's position counts from its parent's client area, so the parent's one-pixel border
  // comes between the two offsets.
  EXPECT_EQ(p.x, 100 + 1 + 10);
  EXPECT_EQ(p.y, 50 + 1 + 20);
  // The point is still (111, 71) on the screen; less the client origin of `top`, (101, 51), that
  // is (10, 20).
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  POINT points[2] = {{1, 2}, {3, 4}};
  MapWindowPoints(top, child, points, 2);
  // The child's origin (10, 20) is taken from both points: (1, 2) becomes (-9, -18) and (3, 4)
  // becomes (-7, -16).
  EXPECT_EQ(points[0].x, -9);
  EXPECT_EQ(points[1].y, -16);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 25}), child);
  // A point inside the parent but over no child answers the parent itself, not null.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{5, 5}), top);
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(desktop.right, metrics::kScreenWidth);
  EXPECT_EQ(desktop.bottom, metrics::kScreenHeight);
}

TEST(WindowGeometry, CenterWindowCentersOverTheOwnerTheParentOrTheScreen) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
  CWnd popup;
  ASSERT_TRUE(popup.CreateEx(0, nullptr, "popup", WS_POPUP, 0, 0, 100, 50, owner.m_hWnd, nullptr));
  popup.CenterWindow();
  CRect rect;
  popup.GetWindowRect(&rect);
  // 100 + (400 - 100) / 2 across and 100 + (300 - 50) / 2 down, in screen coordinates.
  EXPECT_EQ(rect.left, 250);
  EXPECT_EQ(rect.top, 225);
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, "child", 0, RECT{0, 0, 40, 20}, &owner, 1));
  child.CenterWindow();
  child.GetWindowRect(&rect);
  // Back to the owner's client coordinates, where centring gives (400 - 40) / 2 = 180 and (300 -
  // 20) / 2 = 140.
  owner.ScreenToClient(&rect);
  EXPECT_EQ(rect.left, 180);
  EXPECT_EQ(rect.top, 140);
  CWnd alone;
  ASSERT_TRUE(alone.CreateEx(0, nullptr, "alone", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  alone.CenterWindow();
  alone.GetWindowRect(&rect);
  EXPECT_EQ(rect.left, (metrics::kScreenWidth - 200) / 2);
  EXPECT_EQ(rect.top, (metrics::kScreenHeight - 100) / 2);
}

TEST(Timers, TimersFireOnTheTestClockOncePerPeriodAndStopWhenKilled) {
  Spy spy;
  HWND window = spy.create("timed", WS_POPUP, RECT{0, 0, 5, 5});
  platform::setTestClock(5000);
  ASSERT_EQ(SetTimer(window, 7, 100, nullptr), 7u);
  MSG message;
  // Takes and dispatches until nothing is left. The spy sees a WM_TIMER only after both steps, so
  // each clock move below is followed by a drain before the log is read.
  auto drain = [&] {
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  };
  drain();
  EXPECT_TRUE(spy.log({WM_TIMER}).empty());
  // One short of the period: the clock stands at 5099 and the timer is due at 5100.
  platform::advanceTestClock(99);
  drain();
  EXPECT_TRUE(spy.log({WM_TIMER}).empty());
  platform::advanceTestClock(1);
  drain();
  ASSERT_EQ(spy.log({WM_TIMER}).size(), 1u);
  EXPECT_EQ(spy.log({WM_TIMER})[0].wParam, 7u);
  // The clock goes from 5100 to 5450, past three due times, yet the count rises only from 1 to 2.
  platform::advanceTestClock(350);  // however late, one WM_TIMER
  drain();
  EXPECT_EQ(spy.log({WM_TIMER}).size(), 2u);
  EXPECT_TRUE(KillTimer(window, 7));
  platform::advanceTestClock(1000);
  drain();
  EXPECT_EQ(spy.log({WM_TIMER}).size(), 2u);
  EXPECT_FALSE(KillTimer(window, 7));
}

TEST(Timers, AWaitingThreadWakesWhenTheTestClockReachesItsTimerAndTimerProcsAreCalled) {
  Spy spy;
  spy.create("keeps the thread counted", WS_POPUP, RECT{0, 0, 5, 5});
  platform::setTestClock(0);
  // Static, because the timer procedure must be a lambda without captures to convert to a plain
  // function pointer.
  static std::atomic<int> calls{0};
  static std::atomic<DWORD> lastTime{0};
  // Without a window the id passed in is ignored and SetTimer returns a new one, which the message
  // later carries in wParam.
  UINT_PTR id = SetTimer(nullptr, 0, 50, [](HWND window, UINT message, UINT_PTR, DWORD time) {
    if (message == WM_TIMER && window == nullptr) ++calls;
    lastTime = time;
  });
  ASSERT_NE(id, 0u);
  // The clock moves only once the queues are idle, so GetMessage has to be woken from its wait
  // rather than find the timer already due.
  std::thread clockMover([] {
    while (!platform::queuesIdle()) std::this_thread::yield();  // the main thread waits in GetMessage
    platform::advanceTestClock(50);
  });
  MSG message;
  ASSERT_TRUE(GetMessage(&message, nullptr, 0, 0));
  clockMover.join();
  EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(message.wParam, id);
  DispatchMessage(&message);  // a thread timer's procedure is called through the message's lParam
  EXPECT_EQ(calls.load(), 1);
  // The procedure gets the clock's time at the call: 0 + 50.
  EXPECT_EQ(lastTime.load(), 50u);
}

}  // namespace
