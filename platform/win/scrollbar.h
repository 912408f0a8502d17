// A window's own scroll bars (SB_HORZ, SB_VERT): range, page, position, showing and hiding, and the messages a
// user's clicks and drags send (WM_HSCROLL / WM_VSCROLL).
//
//   - The position is kept within [nMin, nMax - max(nPage - 1, 0)]; a page is clamped to nMax - nMin + 1. The
//     default range is 0..100.
//   - Every new range or page (SetScrollInfo, SetScrollRange) decides whether the bar is needed: it is when the
//     range is more than one page (more than one position for a page of 0). A bar that is not needed is hidden,
//     or shown disabled with SIF_DISABLENOSCROLL; a needed one is shown. Showing or hiding a bar changes the
//     client area and so sends WM_SIZE before the call returns.
//   - DefWindowProc handles a press on a bar: on an arrow it sends SB_LINEUP/SB_LINEDOWN (SB_LINELEFT/
//     SB_LINERIGHT), on the track SB_PAGEUP/SB_PAGEDOWN, on the thumb it follows the mouse with SB_THUMBTRACK
//     (GetScrollInfo's SIF_TRACKPOS answers the dragged position) and ends with SB_THUMBPOSITION; every press
//     ends with SB_ENDSCROLL when the button is released. No auto-repeat while a button is held.
//   - The window itself moves the position (SetScrollPos) as it scrolls.
//   - Arrows are SM_CXVSCROLL long, shorter on a bar too short for two.
//   - SB_CTL is for scroll bar controls (platform/win/scrollbarctrl.h): it is passed to the control as SBM_*
//     messages, which the control answers with the same rules, its bar being its whole client area.
//   - The functions here may be called from any thread.
#pragma once

#include "platform/win/messages.h"

#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
#define ESB_DISABLE_LEFT 0x0001
#define ESB_DISABLE_RIGHT 0x0002
#define ESB_DISABLE_UP 0x0001
#define ESB_DISABLE_DOWN 0x0002

#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// Answers the position after the change.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
// Answers the previous position.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, LPINT minimum, LPINT maximum);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);
BOOL EnableScrollBar(HWND window, int bar, UINT arrows);

// For the frame (paint.cpp) and the scroll bar control (scrollbarctrl.cpp)

// `bar` is SB_HORZ or SB_VERT for a window's own bars, SB_CTL for a scroll bar control's; the control
// calls these on its own thread.
namespace platform::win {
struct Window;
// DefWindowProc's press on a scroll bar (hit HTVSCROLL or HTHSCROLL at a screen point).
void trackScrollBar(HWND window, int hit, POINT screen);
// Follows a press on a bar at a screen point until the button is released, sending the scroll codes.
void trackBar(HWND window, int bar, POINT screen);
// WM_HSCROLL / WM_VSCROLL with a code: to the window for its own bars, to the control's parent (with the
// control's handle) for SB_CTL.
void sendScrollCode(HWND window, int bar, WORD code, int position);
// SetScrollInfo, GetScrollInfo, SetScrollPos and EnableScrollBar on one bar. Only a window's own bars
// are shown or hidden as they become needed or not.
int setBarInfo(HWND window, int bar, const SCROLLINFO& info, bool redraw);
bool getBarInfo(HWND window, int bar, SCROLLINFO* info);
int setBarPos(HWND window, int bar, int position, bool redraw);
bool enableBarArrows(HWND window, int bar, UINT arrows);
// Draws a bar of a copy of a window's record in `area`: arrows at both ends, the track filled with
// `track`, the thumb where the position (or the dragged position) puts it.
void drawScrollBar(HDC dc, const Window& window, int bar, const RECT& area, HBRUSH track);
}  // namespace platform::win
