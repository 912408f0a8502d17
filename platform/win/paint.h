// Window painting: update regions, WM_PAINT, BeginPaint/EndPaint and the window DCs.
//
// Every top-level window draws into its own surface of the display (platform/display/display.h); a child
// draws into its top-level window's surface at its place. A window DC is clipped to the part of the window
// that shows: its ancestors' client areas, less the children when the window has WS_CLIPCHILDREN and the
// siblings above it when it has WS_CLIPSIBLINGS; BeginPaint's DC is clipped to the update region as well.
//
// Invalidation (coordinates are client coordinates):
//   - a window that is not visible (it or an ancestor hidden) takes no invalidation; showing, moving or
//     resizing a window invalidates it whole, its frame included;
//   - invalidating a window without WS_CLIPCHILDREN also invalidates the parts of its children it covers
//     (RDW_ALLCHILDREN / RDW_NOCHILDREN decide for RedrawWindow);
//   - while a window of a thread has a non-empty update region, that thread's queue makes WM_PAINT for it
//     (parents before children) once nothing else is waiting but timers.
// BeginPaint sends WM_NCPAINT when the frame is due and WM_ERASEBKGND when an erase is due (fErase is TRUE
// when WM_ERASEBKGND answered 0), empties the update region and answers a DC whose rcPaint is the bounding
// box of what was invalid. EndPaint releases it and shows the drawing. Only the window's own thread paints
// it; the other functions here may be called from any thread.
#pragma once

#include "platform/core/geometry.h"
#include "platform/gdi/surfacedc.h"
#include "platform/win/messages.h"

#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

#define DCX_WINDOW 0x00000001L
#define DCX_CACHE 0x00000002L
#define DCX_CLIPCHILDREN 0x00000008L
#define DCX_CLIPSIBLINGS 0x00000010L
#define DCX_PARENTCLIP 0x00000020L
#define DCX_EXCLUDERGN 0x00000040L
#define DCX_INTERSECTRGN 0x00000080L

// A null rectangle means the whole client area.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL ValidateRgn(HWND window, HRGN region);
// The bounding box of the update region (empty when nothing is to be painted); answers whether it is
// non-empty. With `erase` a due WM_ERASEBKGND is sent first.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND window, HRGN region, BOOL erase);
// Sends WM_PAINT at once when the window has something to paint (and then for its children).
BOOL UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A DC over the client area (GetDC(null): the whole screen, for measuring and screen-wide drawing).
HDC GetDC(HWND window);
HDC GetDCEx(HWND window, HRGN clip, DWORD flags);
// A DC over the whole window, frame included, (0, 0) at the window's top-left corner.
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

namespace platform::win {
// The defaults DefWindowProc uses: WM_PAINT validates by BeginPaint/EndPaint; WM_ERASEBKGND fills the
// update area with the class brush (answering whether it did); WM_CTLCOLOR* set the DC's text and back
// colours and answer the system brush for that kind of control; a frame repaint is due.
void validateByPainting(HWND window);
LRESULT eraseWithClassBrush(HWND window, HDC dc);
LRESULT defaultControlColor(HDC dc, UINT message);
void invalidateFrame(HWND window);
}  // namespace platform::win
