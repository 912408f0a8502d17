// Input: key messages with their Win32 parameters, TranslateMessage, GetKeyState as of the current
// message, mouse messages in client coordinates, capture, double clicks, disabled windows, the wheel,
// mouse leave and transparent hit tests.
#include <gtest/gtest.h>

#include "platform/gdi/syscolors.h"
#include "platform/win/cursor.h"
#include "platform/win/defwindowproc.h"
#include "platform/win/input.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/platform/win/spy.h"

using wintest::Spy;
namespace input = platform::testinput;

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTestClock(100000);
    top = spy.create("top", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300});
    left = spy.create("left", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, top, 1);
    right = spy.create("right", WS_CHILD | WS_VISIBLE, RECT{150, 0, 250, 100}, top, 2);
    SetFocus(left);
    pump();
    spy.clear();
  }

  // The thread's message loop, translating keys.
  static void pump() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }

  Spy spy;
  HWND top = nullptr;
  HWND left = nullptr;
  HWND right = nullptr;
};

// Pins rows of the layer's scan-code table, with the state bits every key message carries.
TEST_F(Input, KeyMessagesCarryTheScanCodeOfTheTableAndTheStateBits) {
  struct Case {
    const char* name;
    UINT vk;
    UINT scan;
    bool extended;
  };
  const Case cases[] = {{"F1", VK_F1, 0x3B, false},        {"F10", VK_F10, 0x44, false},
                        {"F11", VK_F11, 0x57, false},      {"F12", VK_F12, 0x58, false},
                        {"Return", VK_RETURN, 0x1C, false}, {"Escape", VK_ESCAPE, 0x01, false},
                        {"Tab", VK_TAB, 0x0F, false},      {"Backspace", VK_BACK, 0x0E, false},
                        {"A", 'A', 0x1E, false},           {"Left", VK_LEFT, 0x4B, true},
                        {"Home", VK_HOME, 0x47, true},     {"Delete", VK_DELETE, 0x53, true},
                        {"Page Down", VK_NEXT, 0x51, true}, {"Space", VK_SPACE, 0x39, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spy.clear();
    input::pressKey(c.vk);
    pump();
    auto keys = spy.log({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
    ASSERT_EQ(keys.size(), 2u);
    const UINT down = c.vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN;  // F10 is the menu key
    EXPECT_EQ(keys[0].message, down);
    EXPECT_EQ(keys[0].window, "left");
    EXPECT_EQ(keys[0].wParam, c.vk);
    auto bits = static_cast<DWORD>(keys[0].lParam);
    EXPECT_EQ(bits & 0xFFFF, 1u);  // repeat count
    EXPECT_EQ((bits >> 16) & 0xFF, c.scan);
    EXPECT_EQ((bits >> 24) & 1, c.extended ? 1u : 0u);
    EXPECT_EQ(bits >> 30, 0u);  // was up, goes down
    EXPECT_EQ(static_cast<DWORD>(keys[1].lParam) >> 30, 3u);  // was down, goes up
  }
  // A key pressed again while down is an auto-repeat: the previous-state bit is set.
  spy.clear();
  input::keyDown('B');
  input::keyDown('B');
  input::keyUp('B');
  pump();
  auto keys = spy.log({WM_KEYDOWN});
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ((static_cast<DWORD>(keys[1].lParam) >> 30) & 1, 1u);
}

TEST_F(Input, TranslateMessageMakesCharactersFromKeysAndModifiers) {
  input::typeText("aZ!\t\n\b");
  input::pressKey('C', input::kControl);
  input::pressKey('X', input::kAlt);
  pump();
  std::vector<std::pair<UINT, WPARAM>> chars;
  for (auto& entry : spy.log({WM_CHAR, WM_SYSCHAR})) chars.emplace_back(entry.message, entry.wParam);
  EXPECT_EQ(chars, (std::vector<std::pair<UINT, WPARAM>>{{WM_CHAR, 'a'},
                                                         {WM_CHAR, 'Z'},
                                                         {WM_CHAR, '!'},
                                                         {WM_CHAR, 9},
                                                         {WM_CHAR, 13},
                                                         {WM_CHAR, 8},
                                                         {WM_CHAR, 3},
                                                         {WM_SYSCHAR, 'x'}}));
  // A character no key makes arrives as WM_CHAR alone.
  spy.clear();
  input::typeText("\xE9");
  pump();
  auto log = spy.log({WM_CHAR, WM_KEYDOWN});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].wParam, 0xE9u);
}

TEST_F(Input, GetKeyStateAnswersTheStateAsOfTheMessageBeingHandled) {
  struct Seen {
    WPARAM key;
    bool shift;
    bool control;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  spy.react(left, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN) seen.push_back(Seen{wParam, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0});
    return std::nullopt;
  });
  // All of it is queued before any is handled: the live state at handling time is "Shift up".
  input::pressKey('A', input::kShift);
  input::pressKey('B');
  EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
  pump();
  EXPECT_EQ(seen, (std::vector<Seen>{{VK_SHIFT, true, false}, {'A', true, false}, {'B', false, false}}));
  // A key message the program sends itself (as an editor forwards Tab to its grid) sees the state of the
  // input message taken last, not the live state.
  input::keyDown(VK_CONTROL);
  pump();
  input::keyUp(VK_CONTROL);
  seen.clear();
  SendMessage(left, WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(seen, (std::vector<Seen>{{VK_TAB, false, true}}));
  EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
  pump();
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  // Caps Lock toggles.
  input::pressKey(VK_CAPITAL);
  pump();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
}

TEST_F(Input, MouseMessagesArriveInClientCoordinatesWithKeyFlags) {
  input::click(POINT{120, 130});  // left child at (20, 30)
  input::keyDown(VK_SHIFT);
  input::click(POINT{260, 150}, input::Button::right);  // right child at (10, 50)
  input::keyUp(VK_SHIFT);
  pump();
  auto log = spy.log({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP});
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].window, "left");
  EXPECT_EQ(log[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(log[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(GET_X_LPARAM(log[0].lParam), 20);
  EXPECT_EQ(GET_Y_LPARAM(log[0].lParam), 30);
  EXPECT_EQ(log[1].wParam, 0u);  // the button is up in its own up message
  EXPECT_EQ(log[2].window, "right");
  EXPECT_EQ(log[2].wParam, static_cast<WPARAM>(MK_RBUTTON | MK_SHIFT));
  EXPECT_EQ(GET_X_LPARAM(log[2].lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(log[2].lParam), 50);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 260);
  EXPECT_EQ(WindowFromPoint(POINT{260, 150}), right);
  EXPECT_EQ(WindowFromPoint(POINT{230, 150}), top);
}

TEST_F(Input, CaptureGetsEveryMouseMessageInItsOwnCoordinatesAndHearsWhenItLosesIt) {
  EXPECT_EQ(SetCapture(left), nullptr);
  EXPECT_EQ(GetCapture(), left);
  input::click(POINT{300, 250});  // over the parent, far outside `left`
  input::moveMouse(POINT{50, 50});  // outside every window
  pump();
  auto log = spy.log({WM_LBUTTONDOWN, WM_MOUSEMOVE});
  ASSERT_GE(log.size(), 2u);
  for (auto& entry : log) EXPECT_EQ(entry.window, "left");
  EXPECT_EQ(GET_X_LPARAM(log[1].lParam), 200);  // (300, 250) in left's client coordinates
  EXPECT_EQ(GET_Y_LPARAM(log[1].lParam), 150);
  EXPECT_EQ(GET_X_LPARAM(log.back().lParam), -50);
  spy.clear();
  EXPECT_EQ(SetCapture(right), left);
  auto changed = spy.log({WM_CAPTURECHANGED});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].window, "left");
  EXPECT_EQ(reinterpret_cast<HWND>(changed[0].lParam), right);
  ReleaseCapture();
  changed = spy.log({WM_CAPTURECHANGED});
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[1].window, "right");
  EXPECT_EQ(changed[1].lParam, 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, TwoClicksMakeADoubleClickOnlyWithinTimeDistanceAndForDoubleClickClasses) {
  struct Case {
    const char* name;
    unsigned pause;
    int dx;
    UINT expected;
  };
  const Case cases[] = {{"quick and close", 100, 1, WM_LBUTTONDBLCLK},
                        {"too slow", 600, 0, WM_LBUTTONDOWN},
                        {"too far", 100, 4, WM_LBUTTONDOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::advanceTestClock(5000);
    input::click(POINT{120, 120});
    pump();
    platform::advanceTestClock(c.pause);
    spy.clear();
    input::click(POINT{120 + c.dx, 120});
    pump();
    auto log = spy.log({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, c.expected);
  }
  // A class without CS_DBLCLKS gets two plain clicks.
  WNDCLASS wc{0, &DefWindowProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Plain"};
  RegisterClass(&wc);
  HWND plain = CreateWindowEx(0, "Plain", "", WS_CHILD | WS_VISIBLE, 0, 150, 50, 50, top, nullptr, nullptr, nullptr);
  std::vector<UINT> seen;
  SetWindowLongPtr(plain, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen));
  SetWindowLongPtr(plain, GWLP_WNDPROC,
                   reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                     if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK)
                       reinterpret_cast<std::vector<UINT>*>(GetWindowLongPtr(w, GWLP_USERDATA))->push_back(m);
                     return DefWindowProc(w, m, wp, lp);
                   }));
  input::doubleClick(POINT{110, 260});
  pump();
  EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(Input, DisabledWindowsAndTheirChildrenGetNoInputAndAClickOnADisabledTopLevelBeeps) {
  EnableWindow(left, FALSE);
  input::click(POINT{120, 130});  // falls through the disabled child to its parent
  pump();
  auto clicks = spy.log({WM_LBUTTONDOWN});
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].window, "top");
  spy.clear();
  EnableWindow(left, TRUE);
  SetFocus(left);
  EnableWindow(top, FALSE);
  platform::resetBeepCount();
  input::click(POINT{120, 130});
  input::pressKey('A');
  pump();
  EXPECT_TRUE(spy.log({WM_LBUTTONDOWN, WM_KEYDOWN}).empty());
  EXPECT_EQ(platform::beepCount(), 1);
}

TEST_F(Input, TheWheelGoesToTheFocusWindowAndDefWindowProcPassesItUp) {
  input::turnWheel(-2, POINT{260, 150});  // the mouse over `right`; the focus is in `left`
  pump();
  auto log = spy.log({WM_MOUSEWHEEL});
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].window, "left");
  EXPECT_EQ(log[1].window, "top");
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(log[0].wParam), -2 * WHEEL_DELTA);
  EXPECT_EQ(GET_X_LPARAM(log[0].lParam), 260);  // screen coordinates
}

TEST_F(Input, TrackMouseEventPostsOneMouseLeaveWhenTheMouseGoes) {
  input::moveMouse(POINT{120, 120});
  pump();
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, left, 0};
  ASSERT_TRUE(TrackMouseEvent(&track));
  input::moveMouse(POINT{130, 130});
  pump();
  EXPECT_TRUE(spy.log({WM_MOUSELEAVE}).empty());
  input::moveMouse(POINT{260, 150});
  pump();  // moves still waiting are merged into the last one: the leave needs this one taken
  input::moveMouse(POINT{120, 120});
  pump();
  auto leaves = spy.log({WM_MOUSELEAVE});
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0].window, "left");
}

TEST_F(Input, TrackMouseEventPostsOneMouseHoverOnceTheMouseRestsLongEnough) {
  input::moveMouse(POINT{120, 120});
  pump();
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER, left, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&track));
  platform::advanceTestClock(300);
  input::moveMouse(POINT{121, 121});  // within the hover box: the rest goes on
  pump();
  platform::advanceTestClock(99);
  pump();
  EXPECT_TRUE(spy.log({WM_MOUSEHOVER}).empty());
  platform::advanceTestClock(1);
  pump();
  auto hovers = spy.log({WM_MOUSEHOVER});
  ASSERT_EQ(hovers.size(), 1u);
  EXPECT_EQ(hovers[0].window, "left");
  EXPECT_EQ(GET_X_LPARAM(hovers[0].lParam), 21);
  EXPECT_EQ(GET_Y_LPARAM(hovers[0].lParam), 21);
  platform::advanceTestClock(1000);
  pump();
  EXPECT_EQ(spy.log({WM_MOUSEHOVER}).size(), 1u);  // the tracking ended with its message
  // A move out of the box starts the rest again.
  ASSERT_TRUE(TrackMouseEvent(&track));
  platform::advanceTestClock(300);
  input::moveMouse(POINT{140, 140});
  pump();
  platform::advanceTestClock(300);
  pump();
  EXPECT_EQ(spy.log({WM_MOUSEHOVER}).size(), 1u);
  platform::advanceTestClock(100);
  pump();
  EXPECT_EQ(spy.log({WM_MOUSEHOVER}).size(), 2u);
}

TEST_F(Input, ATransparentHitTestPassesTheMouseToTheWindowBeneath) {
  HWND overlay = spy.create("overlay", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, top, 9);
  SetWindowPos(overlay, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  spy.react(overlay, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    return std::nullopt;
  });
  input::click(POINT{120, 130});
  pump();
  auto clicks = spy.log({WM_LBUTTONDOWN});
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].window, "left");
  // The click also set the class cursor through WM_SETCURSOR (the spy class has none: unchanged) and
  // activated nothing new: the window was already active.
  EXPECT_FALSE(spy.log({WM_SETCURSOR}).empty());
}

}  // namespace

TEST_F(Input, ClipCursorKeepsTheCursorAndTheMouseInsideUntilFreed) {
  SetCursorPos(10, 10);
  const RECT clip{250, 100, 350, 200};  // the right child's screen rectangle
  ASSERT_TRUE(ClipCursor(&clip));
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 250);  // moved inside at once
  EXPECT_EQ(cursor.y, 100);
  RECT reported{};
  GetClipCursor(&reported);
  EXPECT_EQ(reported.left, 250);
  EXPECT_EQ(reported.bottom, 200);

  struct Case {
    POINT asked;
    POINT landed;  // the right and bottom edges are outside
  };
  const Case cases[] = {
      {{400, 50}, {349, 100}},
      {{260, 150}, {260, 150}},
      {{0, 300}, {250, 199}},
  };
  for (const Case& c : cases) {
    SetCursorPos(c.asked.x, c.asked.y);
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, c.landed.x) << c.asked.x << "," << c.asked.y;
    EXPECT_EQ(cursor.y, c.landed.y) << c.asked.x << "," << c.asked.y;
  }

  input::moveMouse(POINT{120, 130});  // over the left child, but clipped onto the right one
  pump();
  auto moves = spy.log({WM_MOUSEMOVE});
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().window, "right");
  EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), 0);
  EXPECT_EQ(GET_Y_LPARAM(moves.back().lParam), 30);

  ASSERT_TRUE(ClipCursor(nullptr));
  spy.clear();
  input::moveMouse(POINT{120, 130});
  pump();
  moves = spy.log({WM_MOUSEMOVE});
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().window, "left");
  GetClipCursor(&reported);
  EXPECT_EQ(reported.left, 0);
  EXPECT_EQ(reported.right, GetSystemMetrics(SM_CXSCREEN));
}
