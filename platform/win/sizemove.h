// The move and size loop of WM_SYSCOMMAND SC_MOVE and SC_SIZE: DefWindowProc runs it on the window's own
// thread, for a press on the caption or on a sizing border (SC_MOVE | HTCAPTION, SC_SIZE + WMSZ_*) and for
// the system menu's Move and Size (SC_MOVE, SC_SIZE: the keyboard moves or sizes).
//
// The loop holds the mouse capture and keeps the thread's other messages flowing (they are dispatched
// while it runs). It sends WM_ENTERSIZEMOVE first and WM_EXITSIZEMOVE last; for each step WM_MOVING (wParam
// 0) or WM_SIZING (wParam the WMSZ_ edge) with a RECT* in screen coordinates that the handler may change,
// then moves or sizes the window there at once (SetWindowPos, full drag). Sizing keeps the window within
// WM_GETMINMAXINFO's ptMinTrackSize and ptMaxTrackSize (asked once, when the loop starts) before
// WM_SIZING sees the rectangle. A mouse loop ends when the left button goes up; a keyboard loop with Enter
// or a click; the arrows move or size by 8 pixels (sizing: the first arrow picks the edge, an arrow across
// it adds the corner). Escape puts the window back where it was and ends either; a lost capture, a
// destroyed window and WM_QUIT (posted again for the loop outside) end it where the window is. The mouse
// does not move a window in a keyboard loop.
//
// Nothing happens for a minimised or maximised window, nor for SC_SIZE of a window without WS_THICKFRAME.
#pragma once

#include "platform/win/messages.h"

namespace platform::win {

// Runs the loop for a WM_SYSCOMMAND of SC_MOVE or SC_SIZE (the low four bits as above). `lParam` is the
// screen point of the press (MAKELPARAM(x, y)); 0 takes the position of the message the thread took last.
// Returns when the loop ends.
void trackSizeMove(HWND window, WPARAM command, LPARAM lParam);

}  // namespace platform::win
