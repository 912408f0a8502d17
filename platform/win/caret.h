// The caret: the blinking mark a window shows where typed text goes, one per thread, as on Windows.
//
// A thread has at most one caret. CreateCaret makes it for one of the calling thread's windows (replacing
// the thread's previous caret), hidden, at (0, 0), `width` by `height` client pixels (0 means one pixel
// wide, or the height of a line: 16 pixels); a null bitmap gives a solid caret, (HBITMAP)1 a grey one (drawn
// the same here). HideCaret and ShowCaret count: the caret shows when ShowCaret has been called once more
// than HideCaret since creation. SetCaretPos moves it in the owner's client coordinates. DestroyCaret
// removes it. A window or position of another thread's caret is refused (FALSE).
//
// Drawing: the caret does not blink here, so what a window shows is the same at every moment (the blink
// time is only kept for GetCaretBlinkTime). The window that owns the caret draws it as the last step of
// its own painting through platform::paintCaret, which inverts the caret's rectangle; every change of
// the caret's place or visibility invalidates the rectangles it leaves and takes (without erasing), so the
// owner's next WM_PAINT shows the change. Windows that never call paintCaret show no caret.
#pragma once

#include "platform/core/geometry.h"
#include "platform/win/messages.h"

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// A null window stands for the caret's own window (when it is the calling thread's).
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT milliseconds);

namespace platform {

// Inverts the calling thread's caret rectangle in `dc` when the caret belongs to `window` and shows.
// The owner calls it with its paint DC after everything else is drawn.
void paintCaret(HWND window, HDC dc);
// The calling thread's caret rectangle in its owner's client coordinates and whether it shows; false
// when the thread has no caret for `window`.
bool caretOf(HWND window, RECT* rect, bool* visible);

}  // namespace platform
