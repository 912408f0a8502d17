// The window layer's display sink: what a backend reads of a top-level window, and input delivered through
// the sink arriving as the window messages a real display's input makes.
#include "platform/win/displaysink.h"

#include <gtest/gtest.h>

#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "tests/platform/win/spy.h"

using platform::display::inputSink;
using platform::display::MouseButton;
using wintest::Spy;

namespace {

class DisplaySink : public ::testing::Test {
 protected:
  void SetUp() override { platform::win::displayBackend(); }

  static void pump() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }

  Spy spy;
};

TEST_F(DisplaySink, ALookSaysWhetherTheWindowIsAPopUpWithACaption) {
  struct Case {
    const char* name;
    DWORD style;
    bool popup;
    bool captioned;
  };
  const Case cases[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW, false, true},
      {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, true, true},
      {"menu", WS_POPUP | WS_BORDER, true, false},
      {"border only", WS_POPUP | WS_DLGFRAME, true, false},  // half of WS_CAPTION draws no caption
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = spy.create(c.name, c.style, RECT{10, 10, 200, 100});
    platform::display::WindowLook look = inputSink().lookOf(window);
    EXPECT_EQ(look.popup, c.popup);
    EXPECT_EQ(look.captioned, c.captioned);
    EXPECT_EQ(look.title, c.name);
    DestroyWindow(window);
    EXPECT_EQ(inputSink().lookOf(window).title, "");  // a gone window has no look
  }
}

TEST_F(DisplaySink, InputThroughTheSinkArrivesAsWindowMessages) {
  HWND top = spy.create("top", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300});
  SetFocus(top);
  pump();
  spy.clear();

  const MouseButton buttons[] = {MouseButton::left, MouseButton::right, MouseButton::middle};
  for (MouseButton button : buttons) {
    inputSink().mouseButton(button, true, POINT{150, 150});
    inputSink().mouseButton(button, false, POINT{150, 150});
  }
  inputSink().key('A', true);
  inputSink().key('A', false);
  inputSink().character(0xE9);  // é, which no key of the US layout types
  inputSink().wheel(-2, POINT{150, 150});
  pump();
  EXPECT_EQ(spy.trace({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP,
                       WM_KEYDOWN, WM_KEYUP}),
            (std::vector<std::string>{"top:WM_LBUTTONDOWN", "top:WM_LBUTTONUP", "top:WM_RBUTTONDOWN",
                                      "top:WM_RBUTTONUP", "top:WM_MBUTTONDOWN", "top:WM_MBUTTONUP", "top:WM_KEYDOWN",
                                      "top:WM_KEYUP"}));
  auto characters = spy.log({WM_CHAR});
  ASSERT_EQ(characters.size(), 2u);  // 'a' from the key, then the character itself
  EXPECT_EQ(characters[0].wParam, static_cast<WPARAM>('a'));
  EXPECT_EQ(characters[1].wParam, 0xE9u);
  auto wheel = spy.log({WM_MOUSEWHEEL});
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(static_cast<short>(HIWORD(wheel[0].wParam)), -2 * WHEEL_DELTA);

  EXPECT_EQ(inputSink().keyFor('A'), 0x0141);  // Shift and the A key
  EXPECT_EQ(inputSink().keyFor(0xE9), -1);
  inputSink().closeRequested(top);
  pump();
  auto commands = spy.log({WM_SYSCOMMAND});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
}

}  // namespace
