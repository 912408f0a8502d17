// A window's own scroll bars: state, showing and hiding, and tracking a press.
#include "platform/win/scrollbar.h"

#include <algorithm>

#include "platform/core/lasterror.h"
#include "platform/win/metrics.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::win {
namespace {

bool isWindowBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }
DWORD styleBits(int bar) {
  return bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

int lastPosition(const ScrollState& s) { return s.max - std::max(static_cast<int>(s.page) - 1, 0); }
int clampPosition(const ScrollState& s, int position) {
  return std::clamp(position, s.min, std::max(s.min, lastPosition(s)));
}
bool scrollingNeeded(const ScrollState& s) {
  if (s.max <= s.min) return false;
  return s.page == 0 || static_cast<long long>(s.page) <= static_cast<long long>(s.max) - s.min;
}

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
    if (wanted == record->style) return;
    record->style = wanted;
  }
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Runs `change` on a bar's state under the lock; false for an unknown window or bar.
template <class Change>
bool changeBar(HWND window, int bar, Change change) {
  auto record = windowOrError(window);
  if (record == nullptr) return false;
  if (!isWindowBar(bar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  WindowGuard guard(windowLock());
  change(record->scroll[bar]);
  return true;
}

// ---- Tracking a press ----

struct BarGeometry {
  int start;   // screen coordinate where the bar begins along its length
  int length;  // the bar's length, arrows included
};

BarGeometry geometryOf(HWND window, int bar) {
  auto record = findWindow(window);
  WindowGuard guard(windowLock());
  POINT origin = windowOrigin(*record);
  const RECT& client = record->client;
  if (bar == SB_VERT) return BarGeometry{origin.y + client.top, client.bottom - client.top};
  return BarGeometry{origin.x + client.left, client.right - client.left};
}

enum class Part { lineUp, lineDown, pageUp, pageDown, thumb };

ScrollState stateOf(HWND window, int bar) {
  ScrollState s;
  changeBar(window, bar, [&](ScrollState& state) { s = state; });
  return s;
}

Part partAt(HWND window, int bar, int along, int trackLength, int* grab) {
  const int arrow = metrics::kScrollBar;
  if (along < arrow) return Part::lineUp;
  if (along >= arrow + trackLength) return Part::lineDown;
  int offset = 0;
  int length = 0;
  {
    auto record = findWindow(window);
    WindowGuard guard(windowLock());
    thumbOf(*record, bar, trackLength, &offset, &length);
  }
  int inTrack = along - arrow;
  if (length == 0 || inTrack < offset) return length == 0 && inTrack >= trackLength / 2 ? Part::pageDown : Part::pageUp;
  if (inTrack >= offset + length) return Part::pageDown;
  *grab = inTrack - offset;
  return Part::thumb;
}

void sendScroll(HWND window, int bar, WORD code, int position) {
  SendMessage(window, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)), 0);
}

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
  int room = trackLength - thumbLength;
  int positions = lastPosition(s) - s.min;
  if (room <= 0 || positions <= 0) return s.min;
  offset = std::clamp(offset, 0, room);
  return s.min + (offset * positions + room / 2) / room;
}

void dragThumb(HWND window, int bar, const MSG& move, const BarGeometry& geometry, int trackLength, int grab) {
  int along = (bar == SB_VERT ? move.pt.y : move.pt.x) - geometry.start;
  ScrollState s = stateOf(window, bar);
  int offset = 0;
  int length = 0;
  {
    auto record = findWindow(window);
    WindowGuard guard(windowLock());
    thumbOf(*record, bar, trackLength, &offset, &length);
  }
  int position = positionForThumb(s, along - metrics::kScrollBar - grab, trackLength, length);
  if (position == s.trackPos) return;
  changeBar(window, bar, [&](ScrollState& state) { state.trackPos = position; });
  invalidateFrame(window);
  sendScroll(window, bar, SB_THUMBTRACK, position);
}

bool isMouseMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

}  // namespace

void thumbOf(const Window& window, int bar, int trackLength, int* offset, int* length) {
  *offset = 0;
  *length = 0;
  const ScrollState& s = window.scroll[bar];
  if ((s.disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH || s.max <= s.min || (window.style & WS_DISABLED) != 0) return;
  long long count = static_cast<long long>(s.max) - s.min + 1;
  int thumb = s.page == 0 ? metrics::kScrollBar : static_cast<int>(trackLength * static_cast<long long>(s.page) / count);
  thumb = std::max(thumb, 8);
  if (thumb > trackLength) return;
  int positions = lastPosition(s) - s.min;
  int position = (s.tracking ? s.trackPos : s.pos) - s.min;
  *length = thumb;
  *offset = positions > 0 ? static_cast<int>(static_cast<long long>(trackLength - thumb) * position / positions) : 0;
}

void trackScrollBar(HWND window, int hit, POINT screen) {
  const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  ScrollState s = stateOf(window, bar);
  if ((s.disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH || !IsWindowEnabled(window)) return;
  BarGeometry geometry = geometryOf(window, bar);
  const int trackLength = std::max(geometry.length - 2 * metrics::kScrollBar, 0);
  int grab = 0;
  const int along = (bar == SB_VERT ? screen.y : screen.x) - geometry.start;
  const Part part = partAt(window, bar, along, trackLength, &grab);
  if (part == Part::thumb) {
    changeBar(window, bar, [&](ScrollState& state) {
      state.tracking = true;
      state.trackPos = state.pos;
    });
  } else {
    sendScroll(window, bar, codeOf(part), 0);
  }
  SetCapture(window);
  MSG message;
  bool quit = false;
  while (GetCapture() == window) {
    if (!GetMessage(&message, nullptr, 0, 0)) {
      quit = true;
      break;
    }
    if (message.message == WM_LBUTTONUP) break;
    if (message.message == WM_MOUSEMOVE && part == Part::thumb) {
      dragThumb(window, bar, message, geometry, trackLength, grab);
      continue;
    }
    if (isMouseMessage(message.message)) continue;  // the bar has the mouse while it is pressed
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  if (part == Part::thumb) {
    int position = stateOf(window, bar).trackPos;
    changeBar(window, bar, [](ScrollState& state) { state.tracking = false; });
    sendScroll(window, bar, SB_THUMBPOSITION, position);
  }
  sendScroll(window, bar, SB_ENDSCROLL, 0);
  if (GetCapture() == window) ReleaseCapture();
  invalidateFrame(window);
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
}

}  // namespace platform::win

using namespace platform::win;

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(window, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ScrollState after;
  bool applied = changeBar(window, bar, [&](ScrollState& s) {
    if ((info->fMask & SIF_RANGE) != 0) {
      s.min = info->nMin;
      s.max = info->nMax;
    }
    if ((info->fMask & SIF_PAGE) != 0) s.page = info->nPage;
    clampPage(s);
    if ((info->fMask & SIF_POS) != 0) s.pos = info->nPos;
    s.pos = clampPosition(s, s.pos);
    if ((info->fMask & (SIF_RANGE | SIF_PAGE)) != 0) {
      bool needed = scrollingNeeded(s);
      s.disabled = !needed && (info->fMask & SIF_DISABLENOSCROLL) != 0 ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH;
    }
    after = s;
  });
  if (!applied) return 0;
  if ((info->fMask & (SIF_RANGE | SIF_PAGE)) != 0) {
    setVisible(window, bar, scrollingNeeded(after) || (info->fMask & SIF_DISABLENOSCROLL) != 0);
  }
  if (redraw) invalidateFrame(window);
  return stateOf(window, bar).pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return changeBar(window, bar, [&](ScrollState& s) {
    if ((info->fMask & SIF_RANGE) != 0) {
      info->nMin = s.min;
      info->nMax = s.max;
    }
    if ((info->fMask & SIF_PAGE) != 0) info->nPage = s.page;
    if ((info->fMask & SIF_POS) != 0) info->nPos = s.pos;
    if ((info->fMask & SIF_TRACKPOS) != 0) info->nTrackPos = s.tracking ? s.trackPos : s.pos;
  });
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(window, SBM_SETPOS, static_cast<WPARAM>(position), redraw));
  int previous = 0;
  if (!changeBar(window, bar, [&](ScrollState& s) {
        previous = s.pos;
        s.pos = clampPosition(s, position);
      }))
    return 0;
  if (redraw) invalidateFrame(window);
  return previous;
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
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  setVisible(window, bar, show != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND window, int bar, UINT arrows) {
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(window, SBM_ENABLE_ARROWS, arrows, 0));
  auto apply = [&](int one) { return changeBar(window, one, [&](ScrollState& s) { s.disabled = arrows; }); };
  bool done = bar == SB_BOTH ? (apply(SB_HORZ) && apply(SB_VERT)) : apply(bar);
  if (done) invalidateFrame(window);
  return done;
}
