// The test input API over the window layer's input entry points.
#include "platform/win/testinput.h"

#include <chrono>
#include <thread>

#include "platform/win/cwnd.h"
#include "platform/win/displaysink.h"
#include "platform/win/input.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::testinput {
namespace {

// Turns simple actions such as clicks, key presses and wheel turns into calls of the inject
// functions, and reads window state back through ordinary window calls. Mouse actions move the
// pointer to their point before pressing, and key actions put modifier presses and releases around
// the key. Injected input is only queued, so a caller runs waitUntilIdle between acting and
// reading results. The picture functions work on surface snapshots from the display backend and
// cut or compose them in screen coordinates.
void withModifiers(UINT modifiers, bool down) {
  if ((modifiers & kShift) != 0) injectKey(VK_SHIFT, down);
  if ((modifiers & kControl) != 0) injectKey(VK_CONTROL, down);
  if ((modifiers & kAlt) != 0) injectKey(VK_MENU, down);
}

// Handles what is waiting for the calling thread, as its message loop would.
void pumpOwnMessages() {
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // left for the thread's own loop
      return;
    }
    // The pre-translation chain goes first, and a message it eats must not be dispatched as well,
    // or it would be handled twice.
    CWinThread* thread = AfxGetThread();
    bool eaten = thread != nullptr ? thread->PreTranslateMessage(&message)
                                   : CWnd::WalkPreTranslateTree(nullptr, &message);
    if (!eaten) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
}

// The class name is compared exactly, so a button class registered under another name is not
// treated as a button.
bool isButton(HWND window) {
  char name[32];
  return GetClassName(window, name, sizeof name) > 0 && std::string(name) == "Button";
}

// Searches depth first: a window is tested before its children, and a child's whole subtree before
// the next sibling.
HWND findInTree(HWND window, const std::string& text) {
  if (controlText(window) == text) return window;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (HWND found = findInTree(child, text)) return found;
  }
  return nullptr;
}

}  // namespace

void moveMouse(POINT screen) { injectMouseMove(screen); }

void pressButton(POINT screen, Button button) {
  injectMouseMove(screen);
  injectMouseButton(win::downMessageOf(button), true, screen);
}

// Does not move the pointer, so a drag is pressButton, moveMouse, then releaseButton at the end
// point.
void releaseButton(POINT screen, Button button) { injectMouseButton(win::downMessageOf(button), false, screen); }

void click(POINT screen, Button button) {
  pressButton(screen, button);
  releaseButton(screen, button);
}

void doubleClick(POINT screen) {
  click(screen);
  click(screen);
}

bool clickWindow(HWND window, Button button) {
  RECT rect;
  if (!GetClientRect(window, &rect)) return false;
  POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  // An empty client area has no middle to click, so the window rectangle is used; it is already in
  // screen coordinates and needs no conversion.
  if (IsRectEmpty(&rect)) {
    GetWindowRect(window, &rect);
    middle = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  } else {
    ClientToScreen(window, &middle);
  }
  click(middle, button);
  return true;
}

void keyDown(UINT virtualKey) { injectKey(virtualKey, true); }
void keyUp(UINT virtualKey) { injectKey(virtualKey, false); }

void pressKey(UINT virtualKey, UINT modifiers) {
  withModifiers(modifiers, true);
  injectKey(virtualKey, true);
  injectKey(virtualKey, false);
  withModifiers(modifiers, false);
}

void typeText(const std::string& text) {
  for (char c : text) {
    char typed = c == '\n' ? '\r' : c;
    SHORT key = VkKeyScan(typed);
    // VkKeyScan answers the virtual key in the low byte and the shift state above it. 'A' gives
    // 0x0141: key 0x41 with Shift. Characters needing Control or Alt (0x0600), or having no key
    // (-1), are injected as characters instead.
    if (key == -1 || (key & 0x0600) != 0) {
      injectCharacter(static_cast<BYTE>(c));
      continue;
    }
    pressKey(static_cast<UINT>(key & 0xFF), (key & 0x0100) != 0 ? kShift : kNone);
  }
}

void turnWheel(int notches, POINT screen) {
  injectMouseMove(screen);
  injectWheel(notches * WHEEL_DELTA, screen);
}

// The deadline is tested only between rounds, so a long handler on this thread can overrun it, and
// 0 milliseconds answers false without handling anything.
bool waitUntilIdle(DWORD milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  int idleRounds = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    pumpOwnMessages();
    if (queuesIdle()) {
      // One idle look is not enough, because work may pass between threads around it; any busy
      // look starts the count again.
      if (++idleRounds == 2) return true;
    } else {
      idleRounds = 0;
    }
    // Wake on anything for this thread, else look again shortly (other threads' work ends unseen).
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
  }
  return false;
}

std::string controlText(HWND window) {
  int length = GetWindowTextLength(window);
  // One extra character leaves room for the terminator; the resize below then cuts the string to
  // what was really copied, or to empty on failure.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  int got = GetWindowText(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

ControlState controlState(HWND window) {
  ControlState state;
  state.exists = IsWindow(window) != FALSE;
  if (!state.exists) return state;
  state.visible = IsWindowVisible(window) != FALSE;
  state.enabled = IsWindowEnabled(window) != FALSE;
  {
    auto record = win::findWindow(window);
    // The focus field is guarded by the window lock. The block ends before the text and button
    // queries, which may need the window's own thread to answer.
    win::WindowGuard guard(win::windowLock());
    state.focused = record != nullptr && record->queue != nullptr && record->queue->focus == window;
  }
  state.text = controlText(window);
  if (isButton(window)) {
    state.check = static_cast<int>(SendMessage(window, BM_GETCHECK, 0, 0));
    state.buttonState = static_cast<UINT>(SendMessage(window, BM_GETSTATE, 0, 0));
  }
  GetWindowRect(window, &state.screenRect);
  return state;
}

// Top-level windows are all tested before any descendant, so a dialog's title wins over an equal
// label inside another window. An empty text matches the first window without text.
HWND findWindowByText(const std::string& text) {
  std::vector<HWND> tops;
  for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) tops.push_back(top);
  for (HWND top : tops) {
    if (controlText(top) == text) return top;
  }
  for (HWND top : tops) {
    if (HWND found = findInTree(top, text)) return found;
  }
  return nullptr;
}

bool saveWindowPng(HWND window, const std::string& path) {
  HWND top = GetAncestor(window, GA_ROOT);
  if (top == nullptr) return false;
  cairo_surface_t* surface = win::displayBackend().snapshot(top);
  if (surface == nullptr) return false;
  RECT topRect;
  RECT own;
  GetWindowRect(top, &topRect);
  GetWindowRect(window, &own);
  // The snapshot starts at the top-level window's corner, so the rectangle is shifted to it: a
  // child at (120, 90) in a window at (100, 50) is cut out at (20, 40).
  OffsetRect(&own, -topRect.left, -topRect.top);
  bool written = display::writePng(surface, own, path);
  cairo_surface_destroy(surface);
  return written;
}

bool saveScreenPng(const std::string& path) {
  RECT screen = win::displayBackend().screen();
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, screen.right, screen.bottom);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 0.0, 0.5, 0.5);  // the classic desktop colour
  cairo_paint(cr);
  std::vector<HWND> tops;
  for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) tops.push_back(top);
  // GetTopWindow starts with the topmost window, so the list is walked backwards and upper windows
  // paint over lower ones.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (!IsWindowVisible(*it) || IsIconic(*it)) continue;
    cairo_surface_t* surface = win::displayBackend().snapshot(*it);
    if (surface == nullptr) continue;
    RECT rect;
    GetWindowRect(*it, &rect);
    cairo_set_source_surface(cr, surface, rect.left, rect.top);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
  }
  cairo_destroy(cr);
  bool written = display::writePng(image, screen, path);
  cairo_surface_destroy(image);
  return written;
}

}  // namespace platform::testinput
