// Internal to the window layer: the records behind HWNDs and window classes, and the one lock that guards
// them. Not for use outside platform/win and platform/display.
//
// Every window record lives in the process-wide table while its HWND is valid; code that keeps a record
// across a window procedure call holds a shared_ptr, so a destruction during the call never pulls the
// record away. The table, every record's fields and every thread's input state (focus, active window) are
// guarded by windowLock(). That lock is never held while a window procedure runs or while a thread waits,
// and it is taken before the wait lock of platform/core/thread.h, never after it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/win/messages.h"

class CWnd;

namespace platform::win {

class ThreadQueue;

struct WindowClass {
  std::string name;  // as registered; looked up without regard to case
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  std::vector<BYTE> extraBytes;
  int windowCount = 0;  // live windows of the class: a class with windows cannot be unregistered
};

enum class Life { creating, alive, destroying, destroyed };

// One of a window's own scroll bars, or a scroll bar control's (platform/win/scrollbar.h).
struct ScrollState {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool tracking = false;  // the thumb is being dragged: trackPos is what shows
  UINT disabled = 0;      // ESB_DISABLE_* arrows
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  std::shared_ptr<ThreadQueue> queue;  // the owning thread's queue
  DWORD threadId = 0;
  Life life = Life::creating;

  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // null for top-level windows (children of the desktop)
  HWND owner = nullptr;
  std::vector<HWND> children;  // top of the z-order first; also the tab order
  RECT rect{};                 // in the parent's client coordinates (the screen's for top-level windows)
  RECT client{};               // relative to the window's own top-left corner
  UINT_PTR id = 0;             // a child's control id; a top-level window's menu handle
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  std::vector<BYTE> extraBytes;
  std::string text;
  HINSTANCE instance = nullptr;
  CWnd* object = nullptr;  // the permanent CWnd attached to the window
  bool minimized = false;
  bool maximized = false;
  bool redraw = true;  // WM_SETREDRAW
  RECT normalRect{};   // where a minimised or maximised window goes back to
  ScrollState scroll[3];  // SB_HORZ, SB_VERT, and SB_CTL for a scroll bar control
  std::vector<std::pair<std::string, HANDLE>> props;

  // Painting: the part of the client area to repaint (client coordinates), null when nothing is to be
  // painted; whether it is to be erased first; whether the frame is to be drawn again.
  HRGN update = nullptr;
  bool erasePending = false;
  bool framePending = false;
};

using WindowPtr = std::shared_ptr<Window>;

// The virtual screen (the display backend's, 1280x1024 until one answers).
RECT screenRect();

// The lock over windows, classes and every thread's input state.
std::recursive_mutex& windowLock();
using WindowGuard = std::lock_guard<std::recursive_mutex>;

// The live record of a handle (also while its WM_NCCREATE..WM_NCDESTROY run), or null.
WindowPtr findWindow(HWND window);
// findWindow that sets ERROR_INVALID_WINDOW_HANDLE when it answers null.
WindowPtr windowOrError(HWND window);

// Reads a live window's fields under the lock: `read(const Window&)`, or `otherwise` for a handle that
// names no window.
template <class Read, class Answer>
Answer readWindow(HWND window, Read read, Answer otherwise) {
  auto record = findWindow(window);
  if (record == nullptr) return otherwise;
  WindowGuard guard(windowLock());
  return read(*record);
}

// A copy of the top-level list, for walking it without the lock.
std::vector<HWND> topLevelSnapshot();

// The top-level windows, top of the z-order first. With the window lock held.
std::vector<HWND>& topLevelWindows();
// The sibling list holding `window` (its parent's children, or the top-level list). With the lock held.
std::vector<HWND>& siblingsOf(const Window& window);

// A window and its descendants, parents before children. With the lock held.
std::vector<WindowPtr> subtree(const WindowPtr& root);

// Whether `window` (with the lock held) and all its ancestors are visible.
bool isVisibleChain(const Window& window);
// Whether `window` and all its ancestors are enabled.
bool isEnabledChain(const Window& window);
// The top-level window above `window` (itself when it is one).
WindowPtr topLevelOf(const WindowPtr& window);
// Whether `ancestor` is `window` or one of its ancestors.
bool isSelfOrAncestor(HWND ancestor, HWND window);

// The window's top-left corner on the screen, and its client area's.
POINT windowOrigin(const Window& window);
POINT clientOrigin(const Window& window);

// Frees a destroyed window's record: out of the table, out of its class's count.
void removeWindow(const WindowPtr& window);

// Attaches the CWnd being created on this thread to a new window (installed by the CWnd layer); null hook
// when none is installed.
using CreateHook = void (*)(HWND window);
void setCreateHook(CreateHook hook);
CreateHook createHook();

}  // namespace platform::win
