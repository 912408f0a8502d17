// DefWindowProc: what a window does with a message its procedure does not handle. Called on the window's own
// thread, from its window procedure; any message not named here answers 0.
//
//   - WM_NCCREATE keeps the window text of CREATESTRUCT, gives a top-level window without a menu its class's
//     menu, and answers TRUE; WM_NCCALCSIZE takes the layer's frame (borders, caption, scroll bars) off the
//     rectangle.
//   - WM_NCHITTEST answers HTCLIENT, HTCAPTION, HTCLOSE, HTBORDER, the sizing borders HTLEFT..HTBOTTOMRIGHT
//     (WS_THICKFRAME), HTVSCROLL, HTHSCROLL, HTMENU over a menu bar, or HTNOWHERE.
//   - WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH keep the text; WM_CLOSE destroys the window.
//   - WM_SYSCOMMAND: SC_CLOSE sends WM_CLOSE; SC_MINIMIZE, SC_MAXIMIZE and SC_RESTORE show the window so; SC_MOVE
//     and SC_SIZE run the move and size loop (platform/win/sizemove.h); SC_KEYMENU and SC_MOUSEMENU run the menu
//     loop (platform/win/menu.h; Alt+Space: the system menu).
//   - Alt+F4 (WM_SYSKEYDOWN) sends SC_CLOSE to the top-level window; a click on the close box (WM_NCLBUTTONDOWN
//     then WM_NCLBUTTONUP on HTCLOSE) sends SC_CLOSE; both do nothing while the system menu's SC_CLOSE is greyed
//     or disabled.
//   - Alt pressed and released alone or F10 (WM_SYSKEYUP) and Alt+letter (WM_SYSCHAR) send SC_KEYMENU to the
//     top-level window; a press on the menu bar sends SC_MOUSEMENU.
//   - A press on a scroll bar (WM_NCLBUTTONDOWN on HTVSCROLL/HTHSCROLL) is tracked until the button goes up,
//     sending WM_VSCROLL/WM_HSCROLL (platform/win/scrollbar.h).
//   - A press on the caption (WM_NCLBUTTONDOWN on HTCAPTION) sends SC_MOVE | HTCAPTION, one on a sizing border of
//     a WS_THICKFRAME window SC_SIZE + WMSZ_LEFT.. (hit - HTLEFT + 1).
//   - WM_WINDOWPOSCHANGED sends WM_MOVE when the client area moved and WM_SIZE when its size changed.
//   - WM_ACTIVATE gives an activated window the focus; WM_MOUSEACTIVATE asks a child's parent first, then answers
//     MA_ACTIVATE.
//   - WM_SETCURSOR asks a child's parent first (a TRUE answer ends it), sets the class cursor over the client
//     area, the sizing arrows over sizing borders (the arrow elsewhere) and beeps on a click for HTERROR.
//   - WM_MOUSEWHEEL and WM_CONTEXTMENU go up to a child's parent; WM_RBUTTONUP sends WM_CONTEXTMENU.
//   - WM_CANCELMODE releases a capture the window holds; WM_SETREDRAW turns drawing on and off.
//   - WM_PAINT validates (BeginPaint and EndPaint); WM_ERASEBKGND fills with the class brush; WM_NCPAINT draws
//     the frame; WM_NCACTIVATE redraws the caption and answers TRUE; WM_CTLCOLOR* answer the system brushes (and
//     set the DC's colours).
//   - WM_GETMINMAXINFO gives the screen's limits; WM_QUERYUISTATE answers 0.
//   - WM_NCDESTROY destroys the window's menu bar and its system menu copy.
#pragma once

#include "platform/win/messages.h"

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
