// Focus and activation: the order of WM_KILLFOCUS and WM_SETFOCUS, GetFocus inside them, the no-op onto
// the focus window, nested SetFocus calls, destroying and disabling the focus window, activation.
#include <gtest/gtest.h>

#include <thread>

#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "tests/platform/win/spy.h"

using wintest::Spy;

namespace {

// Selects which messages the spy reports. The results keep the order of arrival, not the order of
// this list.
const std::vector<UINT> kFocus = {WM_SETFOCUS, WM_KILLFOCUS};

// Gives each test a top-level window with three sibling controls, the focus on a and an empty log.
class Focus : public ::testing::Test {
 protected:
  void SetUp() override {
    top = spy.create("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200});
    a = spy.create("a", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 60, 30}, top, 1);
    b = spy.create("b", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 40, 60, 60}, top, 2);
    c = spy.create("c", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 70, 60, 90}, top, 3);
    // Creating and showing the windows produces focus messages of its own, so the log is cleared
    // once a has the focus.
    SetFocus(a);
    spy.clear();
  }

  Spy spy;
  HWND top = nullptr;
  HWND a = nullptr;
  HWND b = nullptr;
  HWND c = nullptr;
};

TEST_F(Focus, KillFocusNamesTheNewWindowThenSetFocusNamesTheOldOneAndGetFocusFollows) {
  HWND focusDuringKill = nullptr;
  HWND focusDuringSet = nullptr;
  spy.react(a, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Read inside the handler, because the point is what GetFocus answers halfway through the
    // change: still a during WM_KILLFOCUS, already b during WM_SETFOCUS.
    if (message == WM_KILLFOCUS) focusDuringKill = GetFocus();
    return std::nullopt;
  });
  spy.react(b, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_SETFOCUS) focusDuringSet = GetFocus();
    return std::nullopt;
  });
  // SetFocus returns the window that had the focus before the call.
  EXPECT_EQ(SetFocus(b), a);
  auto log = spy.log(kFocus);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].window, "a");
  EXPECT_EQ(log[0].message, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(reinterpret_cast<HWND>(log[0].wParam), b);
  EXPECT_EQ(log[1].window, "b");
  EXPECT_EQ(log[1].message, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(reinterpret_cast<HWND>(log[1].wParam), a);
  EXPECT_EQ(focusDuringKill, a);
  EXPECT_EQ(focusDuringSet, b);
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(Focus, SettingTheFocusOntoTheFocusWindowSendsNothing) {
  EXPECT_EQ(SetFocus(a), a);
  EXPECT_TRUE(spy.log(kFocus).empty());
}

TEST_F(Focus, ANestedSetFocusInsideTheHandlersWinsAsTheLastCall) {
  struct Case {
    const char* where;
    bool inKill;  // nested call made in the old window's WM_KILLFOCUS (else in the new one's WM_SETFOCUS)
  };
  for (Case test : {Case{"kill", true}, Case{"set", false}}) {
    SCOPED_TRACE(test.where);
    SetFocus(a);
    spy.clear();
    bool nested = false;
    HWND reactor = test.inKill ? a : b;
    UINT trigger = test.inKill ? WM_KILLFOCUS : WM_SETFOCUS;
    spy.react(reactor, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == trigger && !nested) {
        nested = true;
        SetFocus(c);
      }
      return std::nullopt;
    });
    SetFocus(b);
    EXPECT_EQ(GetFocus(), c);
    auto trace = spy.trace(kFocus);
    if (test.inKill) {
      // The old window hears of its loss once; the outer call stops where the nested one took over.
      EXPECT_EQ(trace, (std::vector<std::string>{"a:WM_KILLFOCUS", "c:WM_SETFOCUS"}));
    } else {
      EXPECT_EQ(trace,
                (std::vector<std::string>{"a:WM_KILLFOCUS", "b:WM_SETFOCUS", "b:WM_KILLFOCUS", "c:WM_SETFOCUS"}));
    }
    spy.react(reactor, [](HWND, UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(); });
  }
}

// The handler sets the focus onto its own window while losing it. The outer call must give way, so
// b receives no WM_SETFOCUS.
TEST_F(Focus, AWindowRefusingToLoseTheFocusKeepsIt) {
  spy.react(a, [&](HWND self, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KILLFOCUS) SetFocus(self);  // the no-op call still counts as the last one
    return std::nullopt;
  });
  SetFocus(b);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(spy.trace(kFocus), (std::vector<std::string>{"a:WM_KILLFOCUS"}));
}

TEST_F(Focus, DestroyingTheFocusWindowDeliversKillFocusAndGivesTheFocusToItsParent) {
  // A value that is neither null nor a window of the test, so the check fails if the WM_DESTROY
  // handler does not run.
  HWND focusAtDestroy = reinterpret_cast<HWND>(1);
  spy.react(a, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_DESTROY) focusAtDestroy = GetFocus();
    return std::nullopt;
  });
  DestroyWindow(a);
  // The focus has already moved to the parent when WM_DESTROY arrives, so a handler there no
  // longer sees its own window focused.
  EXPECT_EQ(spy.trace({WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY}),
            (std::vector<std::string>{"a:WM_KILLFOCUS", "top:WM_SETFOCUS", "a:WM_DESTROY"}));
  EXPECT_EQ(focusAtDestroy, top);
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(Focus, AWindowDestroyedWhileItLosesTheFocusLetsTheFocusGoWhereItWasGoing) {
  spy.react(a, [&](HWND self, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KILLFOCUS) DestroyWindow(self);
    return std::nullopt;
  });
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(spy.trace(kFocus), (std::vector<std::string>{"a:WM_KILLFOCUS", "b:WM_SETFOCUS"}));
}

TEST_F(Focus, DisablingTheFocusWindowTakesTheFocusAwayAndDisabledWindowsRefuseIt) {
  EnableWindow(a, FALSE);
  EXPECT_EQ(spy.trace({WM_KILLFOCUS, WM_ENABLE}), (std::vector<std::string>{"a:WM_KILLFOCUS", "a:WM_ENABLE"}));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(a), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_TRUE(EnableWindow(a, TRUE));   // it was disabled
  EXPECT_FALSE(EnableWindow(a, TRUE));  // no change: no message
  EXPECT_EQ(spy.log({WM_ENABLE}).size(), 2u);
  SetFocus(a);
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(Focus, DisablingTheFocusWindowsParentLeavesTheFocusWhereItIs) {
  // As a modal dialog disables its owner: the owner's control keeps the focus until the dialog's activation
  // moves it, so that the owner remembers that control to give the focus back to.
  EnableWindow(top, FALSE);
  EXPECT_EQ(spy.trace({WM_KILLFOCUS, WM_ENABLE}), (std::vector<std::string>{"top:WM_ENABLE"}));
  EXPECT_EQ(GetFocus(), a);
  EXPECT_TRUE(EnableWindow(top, TRUE));
  EXPECT_EQ(GetFocus(), a);
}

// The focus changes through SetFocus and not through the message: a posted WM_SETFOCUS arrives
// with its wParam intact, but GetFocus still answers a.
TEST_F(Focus, APostedSetFocusReachesTheHandlerAsItIsAndMovesNothing) {
  PostMessage(b, WM_SETFOCUS, reinterpret_cast<WPARAM>(a), 0);
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  auto log = spy.log(kFocus);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].window, "b");
  EXPECT_EQ(reinterpret_cast<HWND>(log[0].wParam), a);
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(Focus, AnotherThreadsWindowCannotTakeTheFocusAndFocusIsPerThread) {
  HWND foreign = nullptr;
  // A window belongs to the thread that creates it, so it has to be created inside the worker to
  // be foreign to the test's thread.
  std::thread worker([&] {
    foreign = spy.create("foreign", WS_POPUP | WS_VISIBLE, RECT{400, 0, 500, 100});
    SetFocus(foreign);
    EXPECT_EQ(GetFocus(), foreign);
  });
  // Joining first makes it sound to read the handle that the worker wrote.
  worker.join();
  EXPECT_EQ(GetFocus(), a);  // the worker's focus is its own
  EXPECT_EQ(SetFocus(foreign), nullptr);
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(Focus, ActivationSendsActivateToBothWindowsAndGivesTheNewOneTheFocus) {
  // No activation call is needed: showing a new top-level window activates it, which gives the two
  // messages below.
  HWND second = spy.create("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 50, 250, 150});
  auto log = spy.log({WM_ACTIVATE});
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].window, "top");
  // The low word holds the activation state and the high word the minimized flag, so the low word
  // is compared alone. lParam names the other window of the pair.
  EXPECT_EQ(LOWORD(log[0].wParam), WA_INACTIVE);
  EXPECT_EQ(reinterpret_cast<HWND>(log[0].lParam), second);
  EXPECT_EQ(log[1].window, "second");
  EXPECT_EQ(LOWORD(log[1].wParam), WA_ACTIVE);
  EXPECT_EQ(reinterpret_cast<HWND>(log[1].lParam), top);
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(GetForegroundWindow(), second);
  EXPECT_EQ(GetFocus(), second);
  // Focusing a control of the other top-level window activates that window first.
  SetFocus(b);
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), b);
  // Destroying the active window gives the activation to the next one.
  SetActiveWindow(second);
  DestroyWindow(second);
  EXPECT_EQ(GetActiveWindow(), top);
}

}  // namespace
