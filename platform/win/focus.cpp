// Activation, focus, capture and the enabled state.
#include <algorithm>

#include "platform/core/lasterror.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::win {
namespace {

// Moves activation, focus and mouse capture between windows and tells the windows concerned. The
// active window and the focus belong to a thread's queue, while the capture and the foreground
// window are shared by all threads and live in this struct. State is read and written under
// windowLock(), and the lock is let go before a message is sent, because handlers may call back
// into these functions. Activation and focus therefore carry generation counters: a caller that
// finds its number outdated after a message stops and leaves the nested call's result standing.
struct GlobalInput {
  HWND capture = nullptr;
  HWND foreground = nullptr;
};

// Guarded by windowLock().
GlobalInput& globalInput() {
  // Allocated once and not deleted, so it can still be used while static objects are being
  // destroyed.
  static auto* instance = new GlobalInput;
  return *instance;
}

// Windows owned by the leaving one are refused, directly or through a chain: with a main window
// leaving, its own dialog cannot succeed it.
bool canTakeActivation(const WindowPtr& w, HWND leaving) {
  return w != nullptr && w->handle != leaving && w->parent == nullptr && (w->style & WS_VISIBLE) != 0 &&
         (w->style & WS_DISABLED) == 0 && !w->minimized && w->life == Life::alive &&
         !isOwnedBy(w->handle, leaving);
}

// The window that takes activation when `leaving` hides or goes: its owner, else the topmost suitable
// top-level window (of the same thread first).
WindowPtr successorOf(const WindowPtr& leaving) {
  // The owner comes first, so closing a dialog returns to the window that opened it. That works
  // only if the owner is already enabled again; a disabled owner fails the test and the z-order
  // decides instead.
  WindowGuard guard(windowLock());
  auto owner = findWindow(leaving->owner);
  if (canTakeActivation(owner, leaving->handle)) return owner;
  WindowPtr otherThread;
  for (HWND h : topLevelWindows()) {
    auto w = findWindow(h);
    if (!canTakeActivation(w, leaving->handle)) continue;
    if (w->threadId == leaving->threadId) return w;
    // The list runs from the top down, so the first one remembered is the topmost of the other
    // threads' windows.
    if (otherThread == nullptr) otherThread = w;
  }
  return otherThread;
}

void sendActivation(HWND window, WORD state, HWND other) {
  // The caption's message goes before WM_ACTIVATE. The high word of WM_ACTIVATE's wParam tells
  // whether the window is minimized.
  SendMessage(window, WM_NCACTIVATE, state != WA_INACTIVE, 0);
  SendMessage(window, WM_ACTIVATE, MAKEWPARAM(state, IsIconic(window) ? 1 : 0), reinterpret_cast<LPARAM>(other));
}

// Whether a top-level window is already above every other window it may be above (the topmost ones
// excepted), owned pop-ups above it not counting.
bool isOnTop(HWND window) {
  // Walks down from the top until it meets the window. With the order topmost T, pop-up P owned by
  // W, then W, both T and P are passed over and W counts as on top.
  WindowGuard guard(windowLock());
  auto record = findWindow(window);
  for (HWND h : topLevelWindows()) {
    if (h == window) return true;
    auto other = findWindow(h);
    if (other == nullptr || isOwnedBy(h, window)) continue;
    if ((other->exStyle & WS_EX_TOPMOST) != 0 && (record->exStyle & WS_EX_TOPMOST) == 0) continue;
    return false;
  }
  return false;
}

// Makes the top-level window of `window` active, or none for null, and answers the previously
// active one. Null also comes back when the window is unknown, disabled or another thread's.
HWND activate(HWND window, WORD state) {
  ThreadQueue& queue = *currentQueue();
  HWND old;
  unsigned generation;
  {
    WindowGuard guard(windowLock());
    if (window != nullptr) {
      auto record = findWindow(window);
      if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      if (record->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
      }
      window = topLevelOf(record)->handle;
      if ((findWindow(window)->style & WS_DISABLED) != 0) return nullptr;
    }
    old = queue.active;
    if (old == window) return old;
    // Numbers this change. If the WM_ACTIVATE handler of the old window activates a third window,
    // the counter moves on and the test after the message gives up, so the third window stays
    // active.
    generation = ++queue.activeGeneration;
  }
  if (old != nullptr && IsWindow(old)) {
    sendActivation(old, WA_INACTIVE, window);
    WindowGuard guard(windowLock());
    if (queue.activeGeneration != generation) return old;
  }
  {
    WindowGuard guard(windowLock());
    queue.active = window;
    // A null activation leaves the foreground alone; leaveActivation settles it afterwards.
    if (window != nullptr) globalInput().foreground = window;
  }
  if (window == nullptr) {
    SetFocus(nullptr);
    return old;
  }
  // A window already in place is not repositioned, which spares it the position messages.
  if (!isOnTop(window)) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  sendActivation(window, state, IsWindow(old) ? old : nullptr);
  HWND focus;
  {
    WindowGuard guard(windowLock());
    if (queue.activeGeneration != generation) return old;
    // Read again after the messages, since a WM_ACTIVATE handler commonly sets the focus itself.
    focus = queue.focus;
  }
  if (focus != nullptr && !isSelfOrAncestor(window, focus)) SetFocus(nullptr);  // the focus stays in the active window
  return old;
}

// Call this after the capture has been changed and the lock released. A window of another thread
// is notified without waiting for it, so a busy thread cannot hold up this one.
void announceCaptureChange(HWND loser, HWND winner) {
  if (loser == nullptr || !IsWindow(loser)) return;
  if (GetWindowThreadProcessId(loser, nullptr) == GetCurrentThreadId()) {
    SendMessage(loser, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(winner));
  } else {
    SendNotifyMessage(loser, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(winner));
  }
}

}  // namespace

bool isOwnedBy(HWND window, HWND owner) {
  // Without this test a null owner would match the end of every owner chain.
  if (owner == nullptr) return false;
  for (auto w = findWindow(window); w != nullptr; w = findWindow(w->owner)) {
    if (w->owner == owner) return true;
  }
  return false;
}

HWND captureWindow() {
  WindowGuard guard(windowLock());
  return globalInput().capture;
}

HWND foregroundWindow() {
  WindowGuard guard(windowLock());
  return globalInput().foreground;
}

// Hands activation and foreground on when a top-level window is hidden or minimized. Its messages
// can run handlers, so it must be called without the lock.
void leaveActivation(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr || record->parent != nullptr) return;
  bool wasActive;
  bool wasForeground;
  {
    WindowGuard guard(windowLock());
    wasActive = record->queue->active == window;
    wasForeground = globalInput().foreground == window;
  }
  if (!wasActive && !wasForeground) return;
  WindowPtr next = successorOf(record);
  if (wasActive && record->threadId == GetCurrentThreadId()) {
    // A successor on another thread cannot be activated from here. This thread is then left with
    // no active window, and the successor becomes the foreground window below.
    activate(next != nullptr && next->threadId == record->threadId ? next->handle : nullptr, WA_ACTIVE);
  }
  WindowGuard guard(windowLock());
  // Checked again because the activation may already have moved the foreground; such a newer
  // choice is kept.
  if (globalInput().foreground == window || globalInput().foreground == nullptr) {
    globalInput().foreground = next != nullptr ? next->handle : nullptr;
  }
}

// Clears the handle from every queue and from the shared state without sending messages, unlike
// SetFocus or ReleaseCapture.
void forgetInputState(HWND window) {
  WindowGuard guard(windowLock());
  for (const QueuePtr& queue : allQueues()) {
    if (queue->focus == window) queue->focus = nullptr;
    if (queue->active == window) queue->active = nullptr;
    if (queue->trackedLeave == window) queue->trackedLeave = nullptr;
  }
  if (globalInput().capture == window) globalInput().capture = nullptr;
  if (globalInput().foreground == window) globalInput().foreground = nullptr;
}

void activateByClick(HWND topLevel) { activate(topLevel, WA_CLICKACTIVE); }

}  // namespace platform::win

using namespace platform::win;

HWND SetActiveWindow(HWND window) { return activate(window, WA_ACTIVE); }

HWND GetActiveWindow() {
  ThreadQueue& queue = *currentQueue();
  WindowGuard guard(windowLock());
  return queue.active;
}

BOOL SetForegroundWindow(HWND window) {
  auto record = windowOrError(window);
  if (record == nullptr) return FALSE;
  auto top = topLevelOf(record);
  if (top->threadId == GetCurrentThreadId()) {
    activate(top->handle, WA_ACTIVE);
    return TRUE;
  }
  WindowGuard guard(windowLock());
  globalInput().foreground = top->handle;  // the other thread keeps its own active window and focus
  return TRUE;
}

HWND GetForegroundWindow() { return foregroundWindow(); }

HWND SetFocus(HWND window) {
  ThreadQueue& queue = *currentQueue();
  WindowPtr record;
  if (window != nullptr) {
    record = windowOrError(window);
    if (record == nullptr) return nullptr;
    WindowGuard guard(windowLock());
    if (record->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    // A window that is disabled, or lies within a disabled one, is refused without changing
    // anything.
    if (!isEnabledChain(*record)) return nullptr;
  }
  HWND old;
  {
    WindowGuard guard(windowLock());
    old = queue.focus;
    // Counted even if the focus is already there. Say SetFocus(B) has reached number 2 and A's
    // WM_KILLFOCUS handler calls SetFocus(A): A still holds the focus, but the counter becomes 3,
    // so the outer call stops and A keeps it.
    ++queue.focusGeneration;
    if (old == window) return old;
  }
  if (record != nullptr) {
    auto top = topLevelOf(record);
    // Activation comes before the focus moves, because activating may itself change the focus.
    if (top != nullptr && GetActiveWindow() != top->handle) activate(top->handle, WA_ACTIVE);
  }
  unsigned generation;
  {
    WindowGuard guard(windowLock());
    old = queue.focus;  // activation may have moved it
    if (old == window) return old;
    generation = ++queue.focusGeneration;
  }
  // A handler of WM_KILLFOCUS that sets the focus elsewhere does not get the same message a second
  // time.
  if (old != nullptr && IsWindow(old) && queue.killingFocus != old) {
    HWND outer = queue.killingFocus;
    queue.killingFocus = old;
    // Restores the outer value on the early return as well, so nested calls unwind in order.
    struct Restore {
      ThreadQueue& queue;
      HWND outer;
      ~Restore() { queue.killingFocus = outer; }
    } restore{queue, outer};
    SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    WindowGuard guard(windowLock());
    if (queue.focusGeneration != generation) return old;  // a nested SetFocus took over
  }
  {
    WindowGuard guard(windowLock());
    // The WM_KILLFOCUS handler may have destroyed the target; the focus is then empty and no
    // WM_SETFOCUS follows. It is stored before that message so that GetFocus in the handler gives
    // the new window.
    queue.focus = IsWindow(window) ? window : nullptr;
    if (queue.focus == nullptr) return old;
  }
  SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(IsWindow(old) ? old : nullptr), 0);
  return old;
}

HWND GetFocus() {
  ThreadQueue& queue = *currentQueue();
  WindowGuard guard(windowLock());
  return queue.focus;
}

// Takes the capture even from another thread's window, but answers the previous holder only if it
// belongs to the calling thread.
HWND SetCapture(HWND window) {
  auto record = windowOrError(window);
  if (record == nullptr) return nullptr;
  HWND old;
  {
    WindowGuard guard(windowLock());
    old = globalInput().capture;
    globalInput().capture = window;
  }
  if (old != window) announceCaptureChange(old, window);
  return old != nullptr && GetWindowThreadProcessId(old, nullptr) == GetCurrentThreadId() ? old : nullptr;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    WindowGuard guard(windowLock());
    old = globalInput().capture;
    // Emptied before the loser is told, so a handler that calls ReleaseCapture again finds nothing
    // to release.
    globalInput().capture = nullptr;
  }
  announceCaptureChange(old, nullptr);
  return TRUE;
}

HWND GetCapture() {
  HWND capture = captureWindow();
  if (capture == nullptr || GetWindowThreadProcessId(capture, nullptr) != GetCurrentThreadId()) return nullptr;
  return capture;
}

// Answers whether the window was disabled before the call, not whether the call succeeded.
BOOL EnableWindow(HWND window, BOOL enable) {
  auto record = windowOrError(window);
  if (record == nullptr) return FALSE;
  bool wasDisabled;
  {
    WindowGuard guard(windowLock());
    wasDisabled = (record->style & WS_DISABLED) != 0;
  }
  // Nothing to change, so no messages: enabling an enabled window compares true with true and
  // returns FALSE.
  if ((enable != FALSE) == !wasDisabled) return wasDisabled;
  // Sent while the window is still enabled, so it can end a drag or similar mode first.
  if (!enable) SendMessage(window, WM_CANCELMODE, 0, 0);
  {
    WindowGuard guard(windowLock());
    if (enable) {
      record->style &= ~WS_DISABLED;
    } else {
      record->style |= WS_DISABLED;
    }
  }
  if (!enable) {
    ThreadQueue* queue = currentQueueIfAny();
    // Only the disabled window's own focus goes, as on Windows: a child keeps it until the activation of the
    // window that disabled it (a modal dialog) moves it, so that the dialog remembers the child to give it back.
    if (record->threadId == GetCurrentThreadId() && queue != nullptr && GetFocus() == window) SetFocus(nullptr);
    HWND capture = captureWindow();
    // Capture held by a descendant is dropped too, since input must not keep flowing into a
    // disabled window.
    if (capture != nullptr && isSelfOrAncestor(window, capture)) ReleaseCapture();
  }
  SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  return readWindow(window, [](const Window& w) { return (w.style & WS_DISABLED) == 0 ? TRUE : FALSE; }, FALSE);
}
