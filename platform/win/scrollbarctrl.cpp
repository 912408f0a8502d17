// The SCROLLBAR class and CScrollBar.
#include "platform/win/scrollbarctrl.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/controlkit.h"
#include "platform/win/msgqueue.h"
#include "platform/win/windowtable.h"

namespace platform::controls {
namespace {

using win::Window;

// Implements the control as a thin layer over the SB_CTL functions of platform::win: its range,
// page and position live in the window's record, not in an object of its own. scrollBarProcedure
// receives the messages; SBM_ ones go to barMessage, presses to trackBar, and keys become scroll
// codes for the parent. None of these moves the position by itself; that takes a call from the
// program. CScrollBar goes the long way round, through the global functions, which send the SBM_
// messages back to the procedure.
bool isVertical(HWND bar) { return (styleOf(bar) & SBS_VERT) != 0; }

// The standard thickness at the edge an alignment style names.
void align(HWND bar, const CREATESTRUCT& cs) {
  const DWORD style = static_cast<DWORD>(cs.style);
  const int thickness = metrics::kScrollBar;
  RECT place{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  const bool vertical = (style & SBS_VERT) != 0;
  // The horizontal and vertical names share bits, so the direction decides which edge moves. A
  // vertical bar created at x 10, 100 wide, with SBS_RIGHTALIGN gets left = 110 - thickness and
  // keeps its height. If both bits are set the top or left edge wins.
  if ((style & SBS_TOPALIGN) != 0) {  // SBS_LEFTALIGN for a vertical bar
    (vertical ? place.right : place.bottom) = (vertical ? place.left : place.top) + thickness;
  } else if ((style & SBS_BOTTOMALIGN) != 0) {  // SBS_RIGHTALIGN
    (vertical ? place.left : place.top) = (vertical ? place.right : place.bottom) - thickness;
  } else {
    return;
  }
  SetWindowPos(bar, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void create(HWND bar, const CREATESTRUCT& cs) {
  // Replaces ScrollState's default range; with max equal to min, thumbIn shows no thumb until the
  // program sets a range.
  const SCROLLINFO empty{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  win::setBarInfo(bar, SB_CTL, empty, false);
  align(bar, cs);
}

void paint(HWND bar) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(bar, &ps);
  if (dc != nullptr) {
    Window copy;
    const bool found = win::readWindow(
        bar,
        [&](const Window& w) {
          // Style and the SB_CTL state are all that drawScrollBar reads. If it comes to read
          // another field, that field must be copied here too.
          copy.style = w.style;
          copy.scroll[SB_CTL] = w.scroll[SB_CTL];
          return true;
        },
        false);
    RECT client;
    GetClientRect(bar, &client);
    if (found) win::drawScrollBar(dc, copy, SB_CTL, client, parentBrush(bar, dc, WM_CTLCOLORSCROLLBAR));
  }
  // Called even when BeginPaint gave no dc, so the two stay paired.
  EndPaint(bar, &ps);
}

void pressed(HWND bar, LPARAM lParam) {
  if ((styleOf(bar) & WS_TABSTOP) != 0 && GetFocus() != bar) SetFocus(bar);
  POINT screen = pointOf(lParam);
  ClientToScreen(bar, &screen);
  // SetFocus runs focus handlers, and one of them may destroy the bar before tracking starts.
  if (IsWindow(bar)) win::trackBar(bar, SB_CTL, screen);
}

// The scroll code a key tells; 0xFFFF for a key that tells none.
WORD codeOfKey(HWND bar, WPARAM key) {
  const bool vertical = isVertical(bar);
  // Arrow keys across the bar's direction tell no code, so they go on to DefWindowProc; the
  // paging, Home and End keys work in both directions.
  switch (key) {
    case VK_UP: return vertical ? SB_LINEUP : 0xFFFF;
    case VK_DOWN: return vertical ? SB_LINEDOWN : 0xFFFF;
    case VK_LEFT: return vertical ? 0xFFFF : SB_LINELEFT;
    case VK_RIGHT: return vertical ? 0xFFFF : SB_LINERIGHT;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return 0xFFFF;
  }
}

bool key(HWND bar, WPARAM key, bool down) {
  const WORD code = codeOfKey(bar, key);
  if (code == 0xFFFF) return false;
  // A held key repeats WM_KEYDOWN and so repeats its code, while its release sends a single
  // SB_ENDSCROLL.
  win::sendScrollCode(bar, SB_CTL, down ? code : static_cast<WORD>(SB_ENDSCROLL), 0);
  return true;
}

LRESULT setRange(HWND bar, WPARAM minimum, LPARAM maximum, bool redraw) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  // The old position is fetched first because setBarInfo answers the new one, which the new range
  // may have clamped.
  win::getBarInfo(bar, SB_CTL, &info);
  const SCROLLINFO range{sizeof(SCROLLINFO), SIF_RANGE, static_cast<int>(static_cast<INT_PTR>(minimum)),
                         static_cast<int>(maximum), 0, 0, 0};
  win::setBarInfo(bar, SB_CTL, range, redraw);
  return info.nPos;
}

LRESULT getRange(HWND bar, WPARAM minimum, LPARAM maximum) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  win::getBarInfo(bar, SB_CTL, &info);
  // Either pointer may be null, and is then skipped.
  if (minimum != 0) *reinterpret_cast<LPINT>(minimum) = info.nMin;
  if (maximum != 0) *reinterpret_cast<LPINT>(maximum) = info.nMax;
  return 0;
}

LRESULT barMessage(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case SBM_SETPOS: return win::setBarPos(bar, SB_CTL, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam != 0);
    case SBM_GETPOS: {
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
      win::getBarInfo(bar, SB_CTL, &info);
      return info.nPos;
    }
    case SBM_SETRANGE: return setRange(bar, wParam, lParam, false);
    case SBM_SETRANGEREDRAW: return setRange(bar, wParam, lParam, true);
    case SBM_GETRANGE: return getRange(bar, wParam, lParam);
    case SBM_ENABLE_ARROWS: return win::enableBarArrows(bar, SB_CTL, static_cast<UINT>(wParam)) ? TRUE : FALSE;
    case SBM_SETSCROLLINFO: {
      const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      // Unlike the position and range messages, this one answers the position after the change; a
      // null pointer gives 0.
      return info != nullptr ? win::setBarInfo(bar, SB_CTL, *info, wParam != 0) : 0;
    }
    case SBM_GETSCROLLINFO: return win::getBarInfo(bar, SB_CTL, reinterpret_cast<SCROLLINFO*>(lParam)) ? TRUE : FALSE;
    default: return 0;
  }
}

// The span also takes in 0xE5, 0xE7 and 0xE8, which have no case in barMessage and so answer 0
// without reaching DefWindowProc.
bool isBarMessage(UINT message) { return message >= SBM_SETPOS && message <= SBM_GETSCROLLINFO; }

LRESULT scrollBarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  if (isBarMessage(message)) return barMessage(bar, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: create(bar, *reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_PAINT: paint(bar); return 0;
    // Reported as erased because painting covers the whole client area; erasing first would only
    // flicker.
    case WM_ERASEBKGND: return TRUE;
    // The disabled style greys both arrows and removes the thumb, so the bar has to be drawn
    // again.
    case WM_ENABLE: InvalidateRect(bar, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as a press of its own, so quick clicks on an arrow
    // are not lost.
    case WM_LBUTTONDBLCLK: pressed(bar, lParam); return 0;
    case WM_KEYDOWN:
      if (key(bar, wParam, true)) return 0;
      break;
    case WM_KEYUP:
      if (key(bar, wParam, false)) return 0;
      break;
    default: break;
  }
  return DefWindowProc(bar, message, wParam, lParam);
}

// The constructor of the one static object registers the class during static initialisation,
// before any code can create a control.
struct ClassInstaller {
  ClassInstaller() { registerControlClass(WC_SCROLLBAR, &scrollBarProcedure, 0); }
} classInstaller;

}  // namespace
}  // namespace platform::controls

// CScrollBar

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CScrollBar::~CScrollBar() = default;

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_SCROLLBAR, nullptr, style | WS_CHILD, rect, parent, id);
}

int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
int CScrollBar::SetScrollPos(int position, BOOL redraw) { return ::SetScrollPos(m_hWnd, SB_CTL, position, redraw); }
void CScrollBar::GetScrollRange(LPINT minimum, LPINT maximum) const {
  ::GetScrollRange(m_hWnd, SB_CTL, minimum, maximum);
}
void CScrollBar::SetScrollRange(int minimum, int maximum, BOOL redraw) {
  ::SetScrollRange(m_hWnd, SB_CTL, minimum, maximum, redraw);
}
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw) {
  if (info == nullptr) return FALSE;
  // Fills in the size in the caller's own structure, so callers may leave cbSize unset.
  info->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
  return TRUE;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) {
  if (info == nullptr) return FALSE;
  info->cbSize = sizeof(SCROLLINFO);
  // `mask` replaces whatever fMask the caller had set.
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}
int CScrollBar::GetScrollLimit() {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  if (!::GetScrollInfo(m_hWnd, SB_CTL, &info)) return 0;
  // The same limit that clampPosition applies: 0..100 with a page of 10 gives 91, and never less
  // than nMin.
  return std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0));
}
BOOL CScrollBar::EnableScrollBar(UINT arrows) { return ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }
void CScrollBar::ShowScrollBar(BOOL show) { ::ShowScrollBar(m_hWnd, SB_CTL, show); }
