// Internal to the window layer: a thread's message queue and input state.
//
// Each thread gets its queue on its first window-layer call that needs one; the queue lives until the
// thread ends (other threads may keep a reference: posting to an ended thread's queue fails). The queue is
// a waitable kernel object, signalled while it holds something its owner waits for, so message waits,
// MsgWaitForMultipleObjects and cancellation share the one wait of platform/core/thread.h. Its message
// lists are guarded by that wait lock (touched only inside platform::changeWaitState or isSignaled); its
// input state (focus, active window, key state of the current message) by windowLock() or, for the
// owner-only fields, by being used on the owning thread alone.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/thread.h"
#include "platform/win/messages.h"

namespace platform::win {

// A message sent from another thread, waiting for the owner to handle it.
struct SentMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool wantsReply = true;  // false for SendNotifyMessage
  // Guarded by the wait lock.
  bool done = false;
  LRESULT result = 0;
};
using SentPtr = std::shared_ptr<SentMessage>;

// A keyboard or mouse event on its way to a window: the raw event as the display delivered it, turned
// into a message when its thread takes it from the queue.
struct InputEvent {
  enum class Kind { key, mouseMove, mouseButton, wheel, character } kind = Kind::key;
  // Keys: virtual key, scan code, extended, down or up, whether the key was down before.
  UINT vk = 0;
  UINT scan = 0;
  bool extended = false;
  bool down = false;
  bool wasDown = false;
  // Mouse: the button's down message (WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN), the screen point,
  // the wheel's turn.
  UINT button = 0;
  POINT screen{};
  int wheelDelta = 0;
  // Characters injected without a key: the Windows-1252 code.
  UINT character = 0;
  DWORD time = 0;
  std::array<BYTE, 256> keys{};  // the key state once the event has happened
};

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  DWORD elapse = 0;
  TIMERPROC proc = nullptr;
  unsigned long long due = 0;  // on the message clock
  bool hover = false;          // TrackMouseEvent's hover: makes WM_MOUSEHOVER once, then goes
};

class ThreadQueue final : public WaitableObject {
 public:
  ThreadQueue();
  bool isSignaled() const override;

  const DWORD threadId;
  HANDLE handle = nullptr;  // the queue as a waitable handle, for MsgWaitForMultipleObjects

  // Guarded by the wait lock
  std::deque<SentPtr> incoming;
  std::deque<MSG> posted;
  std::deque<InputEvent> input;
  std::vector<Timer> timers;
  bool quitPosted = false;
  int quitCode = 0;
  bool ended = false;             // the thread has ended: nothing more is accepted
  UINT wakeMask = 0;              // QS_* bits the owner waits for (0 while it does not wait)
  std::vector<SentPtr> awaited;   // replies the owner waits for in SendMessage, innermost last
  bool waiting = false;           // the owner is blocked in a message wait

  // Windows of this thread waiting for WM_PAINT; changed under the window lock, read anywhere.
  std::atomic<int> paintCount{0};
  std::atomic<int> windowCount{0};

  // Guarded by windowLock()
  HWND focus = nullptr;
  HWND active = nullptr;
  unsigned focusGeneration = 0;
  unsigned activeGeneration = 0;
  HWND trackedLeave = nullptr;  // TrackMouseEvent(TME_LEAVE)
  POINT hoverAnchor{};          // where the mouse rests for TME_HOVER (screen)

  // Owner thread only
  HWND killingFocus = nullptr;  // the window whose WM_KILLFOCUS is running
  std::array<BYTE, 256> keys{};  // GetKeyState: as of the input message last taken
  DWORD lastTime = 0;
  POINT lastPos{};
  MSG current{};  // the message being dispatched (for Default and GetCurrentMessage)
  int sendDepth = 0;  // > 0 while handling a message sent from another thread
  std::vector<SentPtr> handling;  // the sent messages being handled, innermost last
  UINT lastClickMessage = 0;
  HWND lastClickWindow = nullptr;
  DWORD lastClickTime = 0;
  POINT lastClickPoint{};
  HWND ncPressed = nullptr;  // a window whose close box is pressed
  int ncPressedHit = 0;
};

using QueuePtr = std::shared_ptr<ThreadQueue>;

// While one lives, the calling thread's message waits are no cancellation points (they poll instead of
// waiting on the queue): for destructors and other paths that must not unwind.
class NoCancellation {
 public:
  NoCancellation();
  ~NoCancellation();
  NoCancellation(const NoCancellation&) = delete;
  NoCancellation& operator=(const NoCancellation&) = delete;
  static bool active();
};

// The calling thread's queue, created on first use.
const QueuePtr& currentQueue();
// The calling thread's queue when it already has one.
ThreadQueue* currentQueueIfAny();
// The queue of a thread by its id, or null when the thread has none (or has ended).
QueuePtr queueOfThread(DWORD threadId);
// Every live queue.
std::vector<QueuePtr> allQueues();

// Runs `change` on queue state under the wait lock and wakes waiters.
template <class Change>
void withQueues(Change change) {
  changeWaitState(change);
}

// Appends an input event to a thread's queue; mouse moves replace a move still waiting at the end.
bool postInput(const QueuePtr& queue, const InputEvent& event);

// Handles the messages other threads have sent to the calling thread; answers whether it handled any.
bool handleSentMessages();

// Drops queued messages and timers of a window that is being destroyed.
void purgeWindow(const QueuePtr& queue, HWND window);

// TME_HOVER on the calling thread: starts (a null window: ends) the hover timer.
void trackHover(HWND window, DWORD milliseconds, POINT anchor);
// The window whose hover is tracked on the calling thread, or null.
HWND hoverWindow();
// A mouse move of the calling thread: the hover goes when the mouse leaves the window's client area and
// starts again when it moves out of the hover box.
void mouseMovedForHover(HWND target, int hit, POINT screen);

// Marks that a thread's paint count changed, so its waits look again.
void paintChanged(const QueuePtr& queue);

}  // namespace platform::win
