// Internal to the window layer: what its parts (records, geometry, focus, queues, input, painting, the
// display) call of one another. Not for use outside platform/win.
#pragma once

#include <strings.h>

#include <string>

#include "platform/win/threadqueue.h"
#include "platform/win/windowtable.h"

// SetWindowPos tells DefWindowProc's WM_WINDOWPOSCHANGED that the client area kept its size or place.
#define SWP_NOCLIENTSIZE 0x0800
#define SWP_NOCLIENTMOVE 0x1000

namespace platform::win {

// Class and property names compare without regard to case.
inline bool sameName(const std::string& a, LPCSTR b) { return strcasecmp(a.c_str(), b) == 0; }

// window.cpp

// Ends a window whose WM_NCCREATE failed: WM_NCDESTROY only.
void destroyWithoutDestroyMessage(const WindowPtr& window);
// Forgets the windows of a thread that has ended, without messages (its window procedures cannot run).
void dropThreadWindows(const QueuePtr& queue);

// windowclass.cpp

// A class of the module, or a global one, by name or by atom; null when none. With the window lock held.
std::shared_ptr<WindowClass> findClass(LPCSTR name, HINSTANCE instance);

// geometry.cpp

// The client area (same coordinates as the window rectangle) that the layer's frame leaves.
RECT clientFromWindowRect(const Window& window, const RECT& windowRect);
MINMAXINFO defaultMinMaxInfo(const Window& window);
// The hit-test code DefWindowProc answers for a screen point.
LRESULT defaultHitTest(HWND window, POINT screen);
// The deepest window of the calling thread's windows under a screen point, as the mouse finds it: visible,
// enabled children, asking WM_NCHITTEST and passing by HTTRANSPARENT. *hit receives the hit-test code.
HWND windowAtPoint(POINT screen, int* hit, bool sendHitTest);
// The top-level window under a screen point (visible), any thread; null when there is none.
WindowPtr topLevelAt(POINT screen);

// focus.cpp

// Whether `owner` owns `window`, directly or through owned windows in between.
bool isOwnedBy(HWND window, HWND owner);
HWND captureWindow();
// Gives up activation and foreground before a window goes or hides: another window takes them.
void leaveActivation(HWND window);
// Forgets a destroyed window in every thread's focus, activation, capture and mouse tracking.
void forgetInputState(HWND window);
// Activates from a click (WA_CLICKACTIVE).
void activateByClick(HWND topLevel);
HWND foregroundWindow();

// paint.cpp

// Forgets a destroyed window's update region.
void forgetPaint(const WindowPtr& window);
// Invalidates a window and its descendants, frames included (after show, move, reparent).
void invalidateWindowTree(HWND window);
// A window was shown or hidden: the paint counts of the threads owning it and its descendants follow.
void visibilityChanged(HWND window);
// The next window of the calling thread that needs WM_PAINT (parents before children), or null. A
// filter window limits it to that window.
HWND windowNeedingPaint(const ThreadQueue& queue, HWND filter);
// Paints the layer's frame of a window when it is due (WM_NCPAINT's default).
void paintFrame(HWND window);

// display

// Tells the display that a top-level window changed (shown, hidden, moved, resized, destroyed).
void topLevelChanged(HWND window);
void windowGone(HWND window);

// msgqueue.cpp

// Calls a window's procedure on the calling thread (the window must belong to it), keeping the
// current message for the call's duration; 0 for a window that is gone.
LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// input.cpp

// Turns a raw input event into a message for the calling thread. With `commit` the event's side effects
// happen (activation, WM_SETCURSOR, double-click state, mouse leave, the thread's key state); without it
// only the message is computed. Answers false when the event yields no message here (dropped, or passed
// to another thread's queue).
bool inputToMessage(InputEvent& event, MSG* out, bool commit);
// The Windows-1252 character a key makes with the key state, or 0.
UINT characterOfKey(UINT vk, const std::array<BYTE, 256>& keys, bool* system);

}  // namespace platform::win
