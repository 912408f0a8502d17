// Scroll bars: a window's own and the scroll bar controls' state, showing and hiding, tracking a press and
// drawing.
#include "platform/win/scrollbar.h"

#include <algorithm>

#include "platform/core/lasterror.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/scrollbarctrl.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::win {
namespace {

// Keeps one ScrollState per bar in the window's record and builds the scroll functions, the
// tracking of a press and the drawing on it. Calls reach that state through changeBar, which holds
// the window lock while the state is read or written; scroll codes, SetWindowPos and redraws come
// after the lock is released, so this code never runs a handler under it. A press runs a message
// loop inside trackBar, which returns when the press is over. Hit testing, dragging and drawing
// share arrowLength, trackLengthOf and thumbIn, so they agree on where the parts lie. With SB_CTL
// the global functions use SBM_ messages or ShowWindow, and the control calls back into setBarInfo
// and its siblings.
bool isWindowBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }
bool isBar(int bar) { return isWindowBar(bar) || bar == SB_CTL; }
// Any value but SB_BOTH and SB_VERT yields WS_HSCROLL, so the callers of setVisible turn SB_CTL
// away first.
DWORD styleBits(int bar) {
  return bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// The highest position that still fills the last page: 0..100 with a page of 10 gives 100 - 9 =
// 91. Pages of 0 and 1 both give max. For an inverted range the result lies below min, so
// clampPosition raises the upper bound to min; std::clamp needs its bounds in order.
int lastPosition(const ScrollState& s) { return s.max - std::max(static_cast<int>(s.page) - 1, 0); }
int clampPosition(const ScrollState& s, int position) {
  return std::clamp(position, s.min, std::max(s.min, lastPosition(s)));
}
// The range holds max - min + 1 positions, so 0..100 still scrolls with a page of 100 but not with
// 101. The sums are done in long long because max - min can exceed an int.
bool scrollingNeeded(const ScrollState& s) {
  if (s.max <= s.min) return false;
  return s.page == 0 || static_cast<long long>(s.page) <= static_cast<long long>(s.max) - s.min;
}

// Must run before lastPosition is used on new values: a page of 50 on 0..9 becomes 10, which makes
// the last position 0. An inverted range has no positions and gets page 0.
void clampPage(ScrollState& s) {
  long long count = static_cast<long long>(s.max) - s.min + 1;
  if (count <= 0) {
    s.page = 0;
  } else if (static_cast<long long>(s.page) > count) {
    s.page = static_cast<UINT>(count);
  }
}

// Shows or hides bars by their style bits; a change recomputes the client area (WM_SIZE).
void setVisible(HWND window, int bar, bool show) {
  auto record = findWindow(window);
  if (record == nullptr) return;
  {
    WindowGuard guard(windowLock());
    DWORD wanted = show ? (record->style | styleBits(bar)) : (record->style & ~styleBits(bar));
    // Without a change of style there is no frame recalculation, so setting the same kind of range
    // repeatedly sends no further WM_SIZE from here.
    if (wanted == record->style) return;
    record->style = wanted;
  }
  // The position and size arguments are ignored; SWP_FRAMECHANGED alone forces the new client
  // area. The call sends messages to the window, so it has to stay outside the guard's scope.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Runs `change` on a bar's state under the lock; false for an unknown window or bar.
template <class Change>
bool changeBar(HWND window, int bar, Change change) {
  auto record = windowOrError(window);
  if (record == nullptr) return false;
  // `bar` is about to index the scroll array. SB_BOTH is refused too, which is why EnableScrollBar
  // splits it into two calls.
  if (!isBar(bar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  WindowGuard guard(windowLock());
  // `change` runs with the lock held, so it should only copy or assign fields, and never send a
  // message.
  change(record->scroll[bar]);
  return true;
}

// Tracking a press

struct BarGeometry {
  int start;   // screen coordinate where the bar begins along its length
  int length;  // the bar's length, arrows included
};

// SBS_VERT is read only for SB_CTL, because the low style bits mean something else in other window
// classes.
bool isVertical(const Window& window, int bar) {
  return bar == SB_VERT || (bar == SB_CTL && (window.style & SBS_VERT) != 0);
}

// A window's own bars run along its client area's edges; a control's bar is its whole client area.
BarGeometry geometryOf(HWND window, int bar, bool* vertical) {
  auto record = findWindow(window);
  WindowGuard guard(windowLock());
  *vertical = isVertical(*record, bar);
  // For a window's own bars the client rectangle is an offset from the window's corner: a window
  // at y 200 with client.top 30 has its vertical bar start at 230. For a control the rectangle is
  // shifted to 0,0, so the bar starts at the client origin itself.
  const POINT origin = bar == SB_CTL ? clientOrigin(*record) : windowOrigin(*record);
  RECT client = record->client;
  if (bar == SB_CTL) OffsetRect(&client, -client.left, -client.top);
  if (*vertical) return BarGeometry{origin.y + client.top, client.bottom - client.top};
  return BarGeometry{origin.x + client.left, client.right - client.left};
}

// The arrows are square, shorter only on a bar too short for two.
int arrowLength(int barLength) { return std::min(metrics::kScrollBar, std::max(barLength, 0) / 2); }
// The two arrows and the track add up to the bar's length. A bar 9 pixels long has arrows of 4 and
// a track of 1, provided kScrollBar is at least 4.
int trackLengthOf(int barLength) { return std::max(barLength - 2 * arrowLength(barLength), 0); }

// The thumb of a bar whose track is trackLength long: offset from the track's start and length, in
// pixels; both 0 when the bar shows none (disabled, nothing to scroll, or too short).
void thumbIn(const Window& window, int bar, int trackLength, int* offset, int* length) {
  *offset = 0;
  *length = 0;
  const ScrollState& s = window.scroll[bar];
  // Both arrows must be disabled for the thumb to go; with only one disabled it stays.
  if ((s.disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH || s.max <= s.min || (window.style & WS_DISABLED) != 0)
    return;
  long long count = static_cast<long long>(s.max) - s.min + 1;
  // The thumb takes the page's share of the track: on a track of 200, a page of 25 in 0..99 gives
  // 200 * 25 / 100 = 50. A page of 0 has no share, so it gets a fixed length.
  int thumb =
      s.page == 0 ? metrics::kScrollBar : static_cast<int>(trackLength * static_cast<long long>(s.page) / count);
  // A small page in a large range would shrink the thumb to nothing; it stays at 8 pixels or more,
  // and a track shorter than that shows none.
  thumb = std::max(thumb, 8);
  if (thumb > trackLength) return;
  int positions = lastPosition(s) - s.min;
  // During a drag the thumb follows trackPos, even if the window has not moved pos. With the thumb
  // of 50 above, position 30 of 75 lies at 150 * 30 / 75 = 60.
  int position = (s.tracking ? s.trackPos : s.pos) - s.min;
  *length = thumb;
  *offset = positions > 0 ? static_cast<int>(static_cast<long long>(trackLength - thumb) * position / positions) : 0;
}

void redrawBar(HWND window, int bar) {
  if (bar == SB_CTL) {
    // No erase is asked for, since drawScrollBar fills the whole area with the track brush first.
    InvalidateRect(window, nullptr, FALSE);
  } else {
    invalidateFrame(window);
  }
}

enum class Part { lineUp, lineDown, pageUp, pageDown, thumb };

// A snapshot taken under the lock. For an unknown window or bar it is a default ScrollState, with
// the last error left set by changeBar.
ScrollState stateOf(HWND window, int bar) {
  ScrollState s;
  changeBar(window, bar, [&](ScrollState& state) { s = state; });
  return s;
}

Part partAt(HWND window, int bar, int along, int barLength, int* grab) {
  const int arrow = arrowLength(barLength);
  const int trackLength = trackLengthOf(barLength);
  // A point before the bar counts as the first arrow, and one past its end as the last.
  if (along < arrow) return Part::lineUp;
  if (along >= arrow + trackLength) return Part::lineDown;
  int offset = 0;
  int length = 0;
  {
    auto record = findWindow(window);
    WindowGuard guard(windowLock());
    thumbIn(*record, bar, trackLength, &offset, &length);
  }
  int inTrack = along - arrow;
  // Without a thumb the track is split in the middle: on a track of 100, a press at 40 pages up
  // and one at 60 pages down.
  if (length == 0 || inTrack < offset) return length == 0 && inTrack >= trackLength / 2 ? Part::pageDown : Part::pageUp;
  if (inTrack >= offset + length) return Part::pageDown;
  *grab = inTrack - offset;
  return Part::thumb;
}

bool verticalBar(HWND window, int bar) {
  return readWindow(window, [&](const Window& w) { return isVertical(w, bar); }, false);
}

// The horizontal codes have the same values (SB_LINELEFT is SB_LINEUP), so one table serves both
// directions. The thumb never gets here, as trackBar sends its codes separately.
WORD codeOf(Part part) {
  switch (part) {
    case Part::lineUp: return SB_LINEUP;
    case Part::lineDown: return SB_LINEDOWN;
    case Part::pageUp: return SB_PAGEUP;
    default: return SB_PAGEDOWN;
  }
}

// The position the thumb's new place stands for.
int positionForThumb(const ScrollState& s, int offset, int trackLength, int thumbLength) {
  // Reverses thumbIn's offset, rounding to the nearest position: with room 150 and 75 positions,
  // offset 61 gives (4575 + 75) / 150 = 31. A thumb that fills the track has no room, and the
  // early return avoids dividing by zero.
  int room = trackLength - thumbLength;
  int positions = lastPosition(s) - s.min;
  if (room <= 0 || positions <= 0) return s.min;
  offset = std::clamp(offset, 0, room);
  return s.min + (offset * positions + room / 2) / room;
}

void dragThumb(HWND window, int bar, const MSG& move, const BarGeometry& geometry, bool vertical, int grab) {
  const int along = (vertical ? move.pt.y : move.pt.x) - geometry.start;
  const int trackLength = trackLengthOf(geometry.length);
  ScrollState s = stateOf(window, bar);
  int offset = 0;
  int length = 0;
  {
    auto record = findWindow(window);
    WindowGuard guard(windowLock());
    thumbIn(*record, bar, trackLength, &offset, &length);
  }
  // Taking off the arrow and `grab` turns the mouse's place into the thumb's new offset, so the
  // thumb does not jump to put its start under the mouse.
  int position = positionForThumb(s, along - arrowLength(geometry.length) - grab, trackLength, length);
  if (position == s.trackPos) return;
  // Stored before the message goes out, so a handler that asks for SIF_TRACKPOS gets this
  // position. `pos` is left for the window to change.
  changeBar(window, bar, [&](ScrollState& state) { state.trackPos = position; });
  redrawBar(window, bar);
  sendScrollCode(window, bar, SB_THUMBTRACK, position);
}

bool isMouseMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

}  // namespace

void sendScrollCode(HWND window, int bar, WORD code, int position) {
  const bool vertical = verticalBar(window, bar);
  // Only the low 16 bits of the position fit: 70000 arrives as 4464. During a drag, GetScrollInfo
  // with SIF_TRACKPOS gives the full value.
  const WPARAM wParam = MAKEWPARAM(code, static_cast<WORD>(position));
  if (bar == SB_CTL) {
    HWND parent = GetParent(window);
    if (parent != nullptr)
      SendMessage(parent, vertical ? WM_VSCROLL : WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(window));
  } else {
    SendMessage(window, vertical ? WM_VSCROLL : WM_HSCROLL, wParam, 0);
  }
}

void trackScrollBar(HWND window, int hit, POINT screen) {
  trackBar(window, hit == HTVSCROLL ? SB_VERT : SB_HORZ, screen);
}

void trackBar(HWND window, int bar, POINT screen) {
  ScrollState s = stateOf(window, bar);
  if ((s.disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH || !IsWindowEnabled(window)) return;
  bool vertical = false;
  const BarGeometry geometry = geometryOf(window, bar, &vertical);
  int grab = 0;
  const int along = (vertical ? screen.y : screen.x) - geometry.start;
  const Part part = partAt(window, bar, along, geometry.length, &grab);
  if (part == Part::thumb) {
    // trackPos starts at the current position, so a press released without moving reports that
    // position unchanged.
    changeBar(window, bar, [&](ScrollState& state) {
      state.tracking = true;
      state.trackPos = state.pos;
    });
  } else {
    // Sent once, before the loop; holding the button sends nothing more until SB_ENDSCROLL.
    sendScrollCode(window, bar, codeOf(part), 0);
  }
  SetCapture(window);
  MSG message;
  bool quit = false;
  // The capture is also the loop's condition. If a dispatched handler releases it or another
  // window takes it, the press finishes as it does on a release.
  while (GetCapture() == window) {
    if (!GetMessage(&message, nullptr, 0, 0)) {
      quit = true;
      break;
    }
    if (message.message == WM_LBUTTONUP) break;
    if (message.message == WM_MOUSEMOVE && part == Part::thumb) {
      dragThumb(window, bar, message, geometry, vertical, grab);
      continue;
    }
    if (isMouseMessage(message.message)) continue;  // the bar has the mouse while it is pressed
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  if (part == Part::thumb) {
    int position = stateOf(window, bar).trackPos;
    // Tracking ends before SB_THUMBPOSITION is sent. From here the thumb is drawn at `pos`, so it
    // stays where it was dropped only if the window has stored that position.
    changeBar(window, bar, [](ScrollState& state) { state.tracking = false; });
    sendScrollCode(window, bar, SB_THUMBPOSITION, position);
  }
  sendScrollCode(window, bar, SB_ENDSCROLL, 0);
  if (GetCapture() == window) ReleaseCapture();
  redrawBar(window, bar);
  // GetMessage has taken WM_QUIT off the queue, so it is posted again with its exit code for the
  // loop outside.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
}

void drawScrollBar(HDC dc, const Window& w, int bar, const RECT& area, HBRUSH track) {
  const bool vertical = isVertical(w, bar);
  const int barLength = vertical ? area.bottom - area.top : area.right - area.left;
  const int arrow = arrowLength(barLength);
  const UINT disabled = w.scroll[bar].disabled;
  const bool whole = (w.style & WS_DISABLED) != 0;
  FillRect(dc, &area, track);
  RECT first = area;
  RECT last = area;
  if (vertical) {
    first.bottom = first.top + arrow;
    last.top = last.bottom - arrow;
  } else {
    first.right = first.left + arrow;
    last.left = last.right - arrow;
  }
  // ESB_DISABLE_UP and ESB_DISABLE_LEFT are the same bit, as are DOWN and RIGHT, so these tests
  // hold for both directions.
  UINT inactiveFirst = whole || (disabled & ESB_DISABLE_UP) != 0 ? DFCS_INACTIVE : 0;
  UINT inactiveLast = whole || (disabled & ESB_DISABLE_DOWN) != 0 ? DFCS_INACTIVE : 0;
  DrawFrameControl(dc, &first, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactiveFirst);
  DrawFrameControl(dc, &last, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactiveLast);
  int offset = 0;
  int length = 0;
  thumbIn(w, bar, trackLengthOf(barLength), &offset, &length);
  if (length == 0) return;
  RECT thumb = area;
  if (vertical) {
    thumb.top = area.top + arrow + offset;
    thumb.bottom = thumb.top + length;
  } else {
    thumb.left = area.left + arrow + offset;
    thumb.right = thumb.left + length;
  }
  FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

int setBarInfo(HWND window, int bar, const SCROLLINFO& info, bool redraw) {
  ScrollState after;
  bool applied = changeBar(window, bar, [&](ScrollState& s) {
    if ((info.fMask & SIF_RANGE) != 0) {
      s.min = info.nMin;
      s.max = info.nMax;
    }
    if ((info.fMask & SIF_PAGE) != 0) s.page = info.nPage;
    // The order matters: the position's limit depends on the range and the clamped page. The
    // position is clamped even if only the range is new: 80 becomes 41 when the range shrinks to
    // 0..50 with a page of 10.
    clampPage(s);
    if ((info.fMask & SIF_POS) != 0) s.pos = info.nPos;
    s.pos = clampPosition(s, s.pos);
    if ((info.fMask & (SIF_RANGE | SIF_PAGE)) != 0) {
      bool needed = scrollingNeeded(s);
      // A new range or page also enables arrows again that enableBarArrows had disabled.
      s.disabled = !needed && (info.fMask & SIF_DISABLENOSCROLL) != 0 ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH;
    }
    after = s;
  });
  if (!applied) return 0;
  if (bar != SB_CTL && (info.fMask & (SIF_RANGE | SIF_PAGE)) != 0) {
    setVisible(window, bar, scrollingNeeded(after) || (info.fMask & SIF_DISABLENOSCROLL) != 0);
  }
  if (redraw) redrawBar(window, bar);
  // Read again instead of taken from `after`, because a WM_SIZE handler run by setVisible may have
  // moved the position.
  return stateOf(window, bar).pos;
}

bool getBarInfo(HWND window, int bar, SCROLLINFO* info) {
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return changeBar(window, bar, [&](ScrollState& s) {
    if ((info->fMask & SIF_RANGE) != 0) {
      info->nMin = s.min;
      info->nMax = s.max;
    }
    if ((info->fMask & SIF_PAGE) != 0) info->nPage = s.page;
    if ((info->fMask & SIF_POS) != 0) info->nPos = s.pos;
    // Outside a drag the tracking position is simply the current one.
    if ((info->fMask & SIF_TRACKPOS) != 0) info->nTrackPos = s.tracking ? s.trackPos : s.pos;
  });
}

// Answers the position before the change, read under the same lock as the write. 0 can also mean
// an unknown window or bar.
int setBarPos(HWND window, int bar, int position, bool redraw) {
  int previous = 0;
  if (!changeBar(window, bar, [&](ScrollState& s) {
        previous = s.pos;
        s.pos = clampPosition(s, position);
      }))
    return 0;
  if (redraw) redrawBar(window, bar);
  return previous;
}

bool enableBarArrows(HWND window, int bar, UINT arrows) {
  if (!changeBar(window, bar, [&](ScrollState& s) { s.disabled = arrows; })) return false;
  redrawBar(window, bar);
  return true;
}

}  // namespace platform::win

using namespace platform::win;

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (bar == SB_CTL)
    return static_cast<int>(SendMessage(window, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return setBarInfo(window, bar, *info, redraw != FALSE);
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  if (bar == SB_CTL)
    return static_cast<BOOL>(SendMessage(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  return getBarInfo(window, bar, info) ? TRUE : FALSE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  // The cast extends the sign and the control casts back through INT_PTR, so a negative position
  // survives the trip.
  if (bar == SB_CTL) return static_cast<int>(SendMessage(window, SBM_SETPOS, static_cast<WPARAM>(position), redraw));
  return setBarPos(window, bar, position, redraw != FALSE);
}

int GetScrollPos(HWND window, int bar) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(window, SBM_GETPOS, 0, 0));
  return stateOf(window, bar).pos;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  if (bar == SB_CTL) {
    SendMessage(window, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minimum), maximum);
    return TRUE;
  }
  // Only SIF_RANGE is set, so the zeros for page and position are ignored; the old ones are kept
  // and clamped to the new range.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return IsWindow(window);
}

BOOL GetScrollRange(HWND window, int bar, LPINT minimum, LPINT maximum) {
  if (minimum == nullptr || maximum == nullptr) return FALSE;
  if (bar == SB_CTL) {
    SendMessage(window, SBM_GETRANGE, reinterpret_cast<WPARAM>(minimum), reinterpret_cast<LPARAM>(maximum));
    return TRUE;
  }
  ScrollState s = stateOf(window, bar);
  *minimum = s.min;
  *maximum = s.max;
  return IsWindow(window);
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  if (bar == SB_CTL) {
    ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  // setVisible returns silently for an unknown window, so the error is set here.
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  setVisible(window, bar, show != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND window, int bar, UINT arrows) {
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(window, SBM_ENABLE_ARROWS, arrows, 0));
  // The vertical bar is touched only if the horizontal one succeeded.
  if (bar == SB_BOTH) return enableBarArrows(window, SB_HORZ, arrows) && enableBarArrows(window, SB_VERT, arrows);
  return enableBarArrows(window, bar, arrows);
}
