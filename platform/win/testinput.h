// The test input API: drives windows as a user would, through the same input path as a real display
// (platform/win/input.h), and reads back what the user would see. Used by tests and by the launcher's
// macro player.
//
// The actions put input in the queues and return at once; waitUntilIdle then lets every thread handle it.
// The calling thread's own messages are handled inside waitUntilIdle (with the thread's pre-translation
// chain, as its message loop would); other threads handle theirs in their loops. Clicks follow Windows's
// double-click rule: two presses on a CS_DBLCLKS window within the double-click time (on the message
// clock) and distance make a double click; tests that want single clicks move the test clock on
// (platform::advanceTestClock) or click elsewhere. Any thread may call.
#pragma once

#include <string>

#include "platform/core/geometry.h"
#include "platform/display/inputsink.h"
#include "platform/win/messages.h"

namespace platform::testinput {

// Modifier keys held around a key press.
enum Modifiers : UINT {
  kNone = 0,
  kShift = 1,
  kControl = 2,
  kAlt = 4,
};

using Button = display::MouseButton;

// Moves the mouse to a screen point.
void moveMouse(POINT screen);
// Moves there, presses and releases the button.
void click(POINT screen, Button button = Button::left);
void doubleClick(POINT screen);
// Clicks the middle of a window's client area (or of its window rectangle when it has no client area).
// False when the handle names no window.
bool clickWindow(HWND window, Button button = Button::left);
void pressButton(POINT screen, Button button = Button::left);
void releaseButton(POINT screen, Button button = Button::left);

// Presses and releases a key with the modifiers held around it.
void pressKey(UINT virtualKey, UINT modifiers = kNone);
void keyDown(UINT virtualKey);
void keyUp(UINT virtualKey);
// Types Windows-1252 text: each character through its key (with Shift where the US layout needs it);
// '\n' is Return, '\t' Tab, '\b' Backspace; a character no key makes is delivered as WM_CHAR alone.
void typeText(const std::string& text);
// Turns the wheel by `notches` (positive away from the user) with the mouse at a screen point.
void turnWheel(int notches, POINT screen);

// Handles the calling thread's messages and waits until every thread's queue is idle (see
// platform::queuesIdle) twice running; false when that does not happen within `milliseconds`.
bool waitUntilIdle(DWORD milliseconds = 10000);

// What a user sees of a window.
struct ControlState {
  bool exists = false;
  bool visible = false;
  bool enabled = false;
  bool focused = false;   // the focus window of the window's thread
  int check = 0;          // BM_GETCHECK for buttons, else 0
  UINT buttonState = 0;   // BM_GETSTATE for buttons, else 0
  std::string text;
  RECT screenRect{};
};

std::string controlText(HWND window);
ControlState controlState(HWND window);
// The first window (top-level windows first, then their descendants) whose text is `text`, or null.
HWND findWindowByText(const std::string& text);

// Writes what the window shows (its whole window rectangle, frame included) as a PNG file. False when
// the window or its surface is missing, or the file cannot be written.
bool saveWindowPng(HWND window, const std::string& path);
// Writes the whole virtual screen, the visible top-level windows drawn bottom to top.
bool saveScreenPng(const std::string& path);

}  // namespace platform::testinput
