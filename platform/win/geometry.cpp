// Window geometry: frames and client areas, SetWindowPos and ShowWindow with their messages, z-order,
// coordinate mapping and finding the window under a point.
#include <algorithm>

#include "platform/core/lasterror.h"
#include "platform/gdi/metrics.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::win {
namespace {

// Computes window frames and client areas, carries out moves, sizing, showing and z-order changes,
// and finds the window under a point. SetWindowPos, MoveWindow and ShowWindow all end in
// setWindowPos, which asks the window by message, stores the new geometry under windowLock(), then
// repaints, activates and reports. A window's `rect` is relative to its parent's client area, or
// to the screen for a top-level window, and its `client` is relative to its own top left corner.
// Lists of handles are copied under the lock and walked after it is released wherever messages are
// sent. Sibling lists run from the top of the z-order down.
int frameWidth(DWORD style, DWORD exStyle) {
  int width = 0;
  // One frame kind is chosen, the sizing frame first. WS_CAPTION contains the WS_DLGFRAME bit, so
  // a captioned window without a sizing frame gets the fixed frame.
  if ((style & WS_THICKFRAME) != 0) {
    width = metrics::kSizingFrame;
  } else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
    width = metrics::kFixedFrame;
  } else if ((style & WS_BORDER) != 0) {
    width = metrics::kBorder;
  }
  // The edge styles add to whichever frame was chosen, and to each other.
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) width += metrics::kEdge;
  if ((exStyle & WS_EX_STATICEDGE) != 0) width += metrics::kStaticEdge;
  return width;
}

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be compared; a plain non-zero
// test would give bordered windows a caption.
bool hasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// For a window without a parent, a non-zero id stands for a menu; for a child it is merely the
// control's number.
bool hasMenuBar(const Window& window) {
  return window.parent == nullptr && (window.style & WS_CHILD) == 0 && window.id != 0;
}

// Z-order

bool isTopmost(HWND window) {
  auto record = findWindow(window);
  return record != nullptr && (record->exStyle & WS_EX_TOPMOST) != 0;
}

void placeInSiblings(const WindowPtr& window, HWND insertAfter) {
  // The caller holds the lock. The handle is taken out first so that it is listed once, wherever
  // it goes.
  auto& siblings = siblingsOf(*window);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window->handle), siblings.end());
  // The two topmost requests change the style bit first and then count as HWND_TOP, so the
  // placement below already sees the new state.
  if (insertAfter == HWND_TOPMOST) {
    window->exStyle |= WS_EX_TOPMOST;
    insertAfter = HWND_TOP;
  } else if (insertAfter == HWND_NOTOPMOST) {
    window->exStyle &= ~WS_EX_TOPMOST;
    insertAfter = HWND_TOP;
  }
  if (insertAfter == HWND_BOTTOM) {
    siblings.push_back(window->handle);
    return;
  }
  auto position = siblings.begin();
  if (insertAfter == HWND_TOP) {
    if (window->parent == nullptr && (window->exStyle & WS_EX_TOPMOST) == 0) {
      // An ordinary top-level window goes beneath the topmost ones. With T topmost, raising B in
      // T, A, B gives T, B, A.
      position = std::find_if(siblings.begin(), siblings.end(), [](HWND h) { return !isTopmost(h); });
    }
  } else {
    position = std::find(siblings.begin(), siblings.end(), insertAfter);
    // A window that is not among the siblings cannot be followed, so the front is used instead.
    position = position == siblings.end() ? siblings.begin() : position + 1;
  }
  siblings.insert(position, window->handle);
}

// Owned pop-ups stay above their owner: after `owner` moved, its owned windows go right above it.
void raiseOwned(HWND owner) {
  auto& top = topLevelWindows();
  // Collected before anything moves, because erasing and inserting would disturb a walk over the
  // same list.
  std::vector<HWND> owned;
  for (HWND h : top) {
    auto w = findWindow(h);
    if (w != nullptr && w->owner == owner) owned.push_back(h);
  }
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    top.erase(std::remove(top.begin(), top.end(), *it), top.end());
    auto ownerAt = std::find(top.begin(), top.end(), owner);
    top.insert(ownerAt, *it);
  }
  // Owned windows can own others, so each level is lifted above its own owner in turn.
  for (HWND h : owned) raiseOwned(h);
}

// SetWindowPos

struct Change {
  // The state before the change. Both rectangles are in the parent's coordinates, as WM_NCCALCSIZE
  // passes them on and clientFlags compares them.
  RECT oldRect;
  RECT oldClient;
  bool wasVisible;
};

// Shifts the client area by the window's position: a window at 100,50 whose client area starts at
// 4,23 has it at 104,73 in the parent.
RECT clientInParent(const Window& w) {
  RECT r = w.client;
  OffsetRect(&r, w.rect.left, w.rect.top);
  return r;
}

// Replaces values that the flags say to ignore with the current ones, so later steps can use the
// position and size without looking at the flags. Negative sizes become 0.
void normalise(const Window& w, WINDOWPOS& pos) {
  if ((pos.flags & SWP_NOMOVE) != 0) {
    pos.x = w.rect.left;
    pos.y = w.rect.top;
  }
  if ((pos.flags & SWP_NOSIZE) != 0) {
    pos.cx = w.rect.right - w.rect.left;
    pos.cy = w.rect.bottom - w.rect.top;
  }
  pos.cx = std::max(pos.cx, 0);
  pos.cy = std::max(pos.cy, 0);
}

// Lets the window decide its client area through WM_NCCALCSIZE and turns the answer back into
// window coordinates. For a new rectangle starting at 100,50, an answer starting at 104,73 is
// stored as 4,23. Call it without the lock, as a handler runs.
RECT newClientArea(HWND window, const RECT& newRect, const Change& change, WINDOWPOS& pos) {
  NCCALCSIZE_PARAMS params{};
  params.rgrc[0] = newRect;
  params.rgrc[1] = change.oldRect;
  params.rgrc[2] = change.oldClient;
  params.lppos = &pos;
  SendMessage(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
  RECT client = params.rgrc[0];
  OffsetRect(&client, -newRect.left, -newRect.top);
  return client;
}

void applyVisibility(const WindowPtr& w, UINT flags) {
  if ((flags & SWP_SHOWWINDOW) != 0) w->style |= WS_VISIBLE;
  if ((flags & SWP_HIDEWINDOW) != 0) w->style &= ~WS_VISIBLE;
}

// Repaints what a change uncovered and what it moved.
void repaintAfter(const WindowPtr& w, const Change& change, UINT flags) {
  bool visibleNow;
  HWND parent;
  RECT rect;
  {
    WindowGuard guard(windowLock());
    visibleNow = isVisibleChain(*w);
    parent = w->parent;
    rect = w->rect;
  }
  if (change.wasVisible != visibleNow) visibilityChanged(w->handle);
  // SWP_NOREDRAW stops the painting, but the change of visibility has been reported by then.
  if ((flags & SWP_NOREDRAW) != 0) return;
  bool geometry = !EqualRect(&rect, &change.oldRect);
  if (parent != nullptr && (change.wasVisible || visibleNow) && (geometry || change.wasVisible != visibleNow)) {
    // The parent repaints the place the window left as well as the one it now covers.
    InvalidateRect(parent, &change.oldRect, TRUE);
    if (visibleNow) InvalidateRect(parent, &rect, TRUE);
  }
  if (visibleNow && (geometry || !change.wasVisible || (flags & SWP_FRAMECHANGED) != 0)) {
    invalidateWindowTree(w->handle);
  }
}

void activateIfShown(HWND window, UINT flags, bool wasVisible) {
  // Only a window that was hidden and is now shown takes activation; moving or showing a visible
  // one does not.
  if (wasVisible || (flags & SWP_SHOWWINDOW) == 0 || (flags & SWP_NOACTIVATE) != 0) return;
  auto record = findWindow(window);
  if (record == nullptr || record->parent != nullptr || (record->style & WS_CHILD) != 0) return;
  if (record->threadId == GetCurrentThreadId()) {
    SetActiveWindow(window);
  } else {
    // SetActiveWindow refuses another thread's window, so only the foreground can be given to it.
    SetForegroundWindow(window);
  }
}

// Tells the receiver of WM_WINDOWPOSCHANGED what happened to the client area. Moving a window from
// 10,10 to 30,10 at the same size sets SWP_NOCLIENTSIZE but not SWP_NOCLIENTMOVE.
UINT clientFlags(const RECT& oldClientInParent, const RECT& newClientInParent) {
  UINT flags = 0;
  if (oldClientInParent.right - oldClientInParent.left == newClientInParent.right - newClientInParent.left &&
      oldClientInParent.bottom - oldClientInParent.top == newClientInParent.bottom - newClientInParent.top)
    flags |= SWP_NOCLIENTSIZE;
  if (oldClientInParent.left == newClientInParent.left && oldClientInParent.top == newClientInParent.top)
    flags |= SWP_NOCLIENTMOVE;
  return flags;
}

// Performs the whole change. `pos` is a copy because the handlers may write to it, and the lock is
// dropped around each message.
BOOL setWindowPos(const WindowPtr& w, WINDOWPOS pos) {
  HWND window = w->handle;
  Change change;
  {
    WindowGuard guard(windowLock());
    normalise(*w, pos);
    change = Change{w->rect, clientInParent(*w), (w->style & WS_VISIBLE) != 0};
  }
  // Requests that change nothing are dropped here, so the later steps see SWP_SHOWWINDOW or
  // SWP_HIDEWINDOW only for a real transition, unless a handler adds one.
  if ((pos.flags & SWP_SHOWWINDOW) != 0 && change.wasVisible) pos.flags &= ~SWP_SHOWWINDOW;
  if ((pos.flags & SWP_HIDEWINDOW) != 0 && !change.wasVisible) pos.flags &= ~SWP_HIDEWINDOW;
  if ((pos.flags & SWP_NOSENDCHANGING) == 0) {
    SendMessage(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The handler may have destroyed the window.
    if (!IsWindow(window)) return FALSE;
    WindowGuard guard(windowLock());
    // Repeated because the handler may have altered the position, size or flags.
    normalise(*w, pos);
  }
  RECT newRect{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  const bool resized = newRect.right - newRect.left != change.oldRect.right - change.oldRect.left ||
                       newRect.bottom - newRect.top != change.oldRect.bottom - change.oldRect.top;
  RECT client;
  {
    WindowGuard guard(windowLock());
    client = w->client;
  }
  // A mere move keeps the old client area, which is relative to the window. SWP_FRAMECHANGED
  // forces a new calculation at an unchanged size.
  if (resized || (pos.flags & SWP_FRAMECHANGED) != 0) client = newClientArea(window, newRect, change, pos);
  RECT newClientInParent = client;
  OffsetRect(&newClientInParent, newRect.left, newRect.top);
  {
    WindowGuard guard(windowLock());
    // WM_NCCALCSIZE also runs a handler, so the window may be gone by now; nothing is stored in
    // that case.
    if (w->life == Life::destroyed) return FALSE;
    w->rect = newRect;
    w->client = client;
    // Remembers the place to restore to. ShowWindow sets the maximized state before it resizes,
    // otherwise the full-screen rectangle would be saved here.
    if (!w->minimized && !w->maximized) w->normalRect = newRect;
    if ((pos.flags & SWP_NOZORDER) == 0) {
      placeInSiblings(w, pos.hwndInsertAfter);
      if (w->parent == nullptr) raiseOwned(window);
    }
    applyVisibility(w, pos.flags);
  }
  // The window is already marked hidden, and the lock is free for the activation messages.
  if ((pos.flags & SWP_HIDEWINDOW) != 0) leaveActivation(window);
  repaintAfter(w, change, pos.flags);
  topLevelChanged(window);
  activateIfShown(window, pos.flags, change.wasVisible);
  // Worked out from the final geometry, after the activation step and just before the report.
  pos.flags |= clientFlags(change.oldClient, newClientInParent);
  SendMessage(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return TRUE;
}

// ShowWindow

void setShowState(const WindowPtr& w, bool minimized, bool maximized) {
  WindowGuard guard(windowLock());
  w->minimized = minimized;
  w->maximized = maximized;
  // Keeps the style bits in step with the two fields; other code reads one or the other.
  w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | (minimized ? WS_MINIMIZE : 0) | (maximized ? WS_MAXIMIZE : 0);
}

BOOL showAt(HWND window, const RECT& rect, UINT flags) {
  return SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
}

// Hit testing

bool containsScreenPoint(const Window& w, POINT screen) {
  // Works from the origin on the screen, so it serves children and top-level windows alike. As
  // PtInRect does, it leaves out the right and bottom edges.
  POINT origin = windowOrigin(w);
  RECT r{origin.x, origin.y, origin.x + (w.rect.right - w.rect.left), origin.y + (w.rect.bottom - w.rect.top)};
  return PtInRect(&r, screen) != FALSE;
}

bool clientContains(const Window& w, POINT screen) {
  POINT origin = clientOrigin(w);
  RECT r{origin.x, origin.y, origin.x + (w.client.right - w.client.left), origin.y + (w.client.bottom - w.client.top)};
  return PtInRect(&r, screen) != FALSE;
}

// The children of `parent` under the point, top of the z-order first, that the mouse can reach.
std::vector<HWND> reachableChildrenAt(const Window& parent, POINT screen) {
  std::vector<HWND> found;
  // Children are cut off at the parent's client area, so a point on the parent's frame or scroll
  // bar reaches none of them.
  if (!clientContains(parent, screen)) return found;
  for (HWND h : parent.children) {
    auto child = findWindow(h);
    // Disabled children are passed over, which leaves the point to whatever lies beneath them or
    // to the parent.
    if (child == nullptr || (child->style & WS_VISIBLE) == 0 || (child->style & WS_DISABLED) != 0) continue;
    if (containsScreenPoint(*child, screen)) found.push_back(h);
  }
  return found;
}

// Sizing border

// Which edge of a sizing frame a window point is on: the frame's width along the sides, a caption's height
// into the sides near a corner counting as the corner, as on Windows. HTNOWHERE inside the frame.
LRESULT sizingBorderHit(POINT p, int width, int height) {
  const int frame = metrics::kSizingFrame;
  // If the frame were 4 and the caption 18, the corner would reach 22 along each side: in a large
  // window 10,1 is the top left corner, while 30,1 is just the top.
  const int corner = frame + metrics::kCaption;
  const bool left = p.x < frame, right = p.x >= width - frame, top = p.y < frame, bottom = p.y >= height - frame;
  if (!left && !right && !top && !bottom) return HTNOWHERE;
  const bool nearLeft = p.x < corner, nearRight = p.x >= width - corner;
  const bool nearTop = p.y < corner, nearBottom = p.y >= height - corner;
  // Corners are tested before sides, since a corner point also satisfies a side's test.
  if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
  if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
  if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
  if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  return top ? HTTOP : HTBOTTOM;
}

int hitTest(HWND window, POINT screen, bool send) {
  // Without `send` the answer comes from geometry alone and no window procedure runs.
  if (!send) return static_cast<int>(defaultHitTest(window, screen));
  return static_cast<int>(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
}

// The deepest window within `window` that answers the point, or null when every candidate is transparent.
HWND descend(HWND window, POINT screen, int* hit, bool send) {
  // Children are asked before the window itself. Their handles are copied so that the lock is free
  // while WM_NCHITTEST handlers run.
  std::vector<HWND> candidates;
  {
    WindowGuard guard(windowLock());
    auto record = findWindow(window);
    if (record == nullptr) return nullptr;
    candidates = reachableChildrenAt(*record, screen);
  }
  for (HWND child : candidates) {
    if (HWND found = descend(child, screen, hit, send)) return found;
  }
  int code = hitTest(window, screen, send);
  // Null sends the caller on to the next sibling beneath, and finally to the parent. `hit` is
  // written only by the window that accepts the point.
  if (code == HTTRANSPARENT) return nullptr;
  *hit = code;
  return window;
}

}  // namespace

MINMAXINFO defaultMinMaxInfo(const Window&) {
  RECT screen = screenRect();
  MINMAXINFO info{};
  info.ptMaxSize = POINT{screen.right - screen.left, screen.bottom - screen.top};
  info.ptMaxPosition = POINT{0, 0};
  info.ptMinTrackSize = POINT{112, 27};
  // Dragging may exceed the screen by one sizing frame on either side, so the frame can lie
  // outside it.
  info.ptMaxTrackSize = POINT{screen.right - screen.left + 2 * metrics::kSizingFrame,
                              screen.bottom - screen.top + 2 * metrics::kSizingFrame};
  return info;
}

// Tests from the most common area outwards: client area, sizing border, caption, scroll bars. What
// is left, such as a menu bar or the corner between two scroll bars, answers HTBORDER.
LRESULT defaultHitTest(HWND window, POINT screen) {
  auto record = findWindow(window);
  if (record == nullptr) return HTNOWHERE;
  WindowGuard guard(windowLock());
  const Window& w = *record;
  if (!containsScreenPoint(w, screen)) return HTNOWHERE;
  if (clientContains(w, screen)) return HTCLIENT;
  POINT origin = windowOrigin(w);
  POINT p{screen.x - origin.x, screen.y - origin.y};
  const int width = w.rect.right - w.rect.left;
  const int frame = frameWidth(w.style, w.exStyle);
  if ((w.style & WS_THICKFRAME) != 0) {
    if (LRESULT border = sizingBorderHit(p, width, w.rect.bottom - w.rect.top); border != HTNOWHERE) return border;
  }
  if (hasCaption(w.style) && p.y >= frame && p.y < frame + metrics::kCaption) {
    // The button sits 2 pixels inside the frame. With a width of 200, a frame of 4 and a button of
    // 16 it would start at 200 - 4 - 2 - 16 = 178.
    int closeLeft = width - frame - 2 - metrics::kCaptionButton;
    if ((w.style & WS_SYSMENU) != 0 && p.x >= closeLeft && p.x < closeLeft + metrics::kCaptionButton) return HTCLOSE;
    return HTCAPTION;
  }
  RECT client = w.client;
  // The scroll bars lie just outside the client area, to its right and below it.
  if ((w.style & WS_VSCROLL) != 0 && p.x >= client.right && p.x < client.right + metrics::kScrollBar &&
      p.y >= client.top && p.y < client.bottom)
    return HTVSCROLL;
  if ((w.style & WS_HSCROLL) != 0 && p.y >= client.bottom && p.y < client.bottom + metrics::kScrollBar &&
      p.x >= client.left && p.x < client.right)
    return HTHSCROLL;
  return HTBORDER;
}

WindowPtr topLevelAt(POINT screen) {
  // Considers the windows of all threads, and disabled ones too.
  WindowGuard guard(windowLock());
  for (HWND h : topLevelWindows()) {
    auto w = findWindow(h);
    if (w != nullptr && (w->style & WS_VISIBLE) != 0 && !w->minimized && containsScreenPoint(*w, screen)) return w;
  }
  return nullptr;
}

// Finds the window of the calling thread that takes the point, with its hit code. Null and
// HTNOWHERE mean that there is none, or that another thread's window is in front.
HWND windowAtPoint(POINT screen, int* hit, bool sendHitTest) {
  std::vector<HWND> tops;
  {
    WindowGuard guard(windowLock());
    for (HWND h : topLevelWindows()) {
      auto w = findWindow(h);
      if (w != nullptr && (w->style & WS_VISIBLE) != 0 && !w->minimized && containsScreenPoint(*w, screen) &&
          w->threadId == GetCurrentThreadId())
        tops.push_back(h);
      if (w != nullptr && (w->style & WS_VISIBLE) != 0 && containsScreenPoint(*w, screen) &&
          w->threadId != GetCurrentThreadId())
        break;  // another thread's window covers the rest
    }
  }
  for (HWND top : tops) {
    // A top-level window that is transparent at the point lets the next one beneath it answer.
    if (HWND found = descend(top, screen, hit, sendHitTest)) return found;
  }
  *hit = HTNOWHERE;
  return nullptr;
}

}  // namespace platform::win

using namespace platform::win;

// The widths that frame, caption, menu and scroll bars take from each side. With WS_CAPTION and
// WS_VSCROLL the fixed frame goes all round, the caption is added at the top and a scroll bar at
// the right.
RECT platform::nonClientInsets(DWORD style, DWORD exStyle, bool hasMenu) {
  int frame = frameWidth(style, exStyle);
  RECT insets{frame, frame, frame, frame};
  if (hasCaption(style)) insets.top += (exStyle & WS_EX_TOOLWINDOW) != 0 ? metrics::kSmallCaption : metrics::kCaption;
  if (hasMenu) insets.top += metrics::kMenuBar;
  if ((style & WS_VSCROLL) != 0) insets.right += metrics::kScrollBar;
  if ((style & WS_HSCROLL) != 0) insets.bottom += metrics::kScrollBar;
  return insets;
}

namespace platform::win {
RECT clientFromWindowRect(const Window& w, const RECT& windowRect) {
  RECT insets = platform::nonClientInsets(w.style, w.exStyle, hasMenuBar(w));
  RECT client{windowRect.left + insets.left, windowRect.top + insets.top, windowRect.right - insets.right,
              windowRect.bottom - insets.bottom};
  // A window smaller than its frame gets an empty client area, not a negative one: 6 wide with
  // insets of 4 runs from 4 to 2, and the right edge is set back to 4.
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return client;
}
}  // namespace platform::win

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) return FALSE;
  // Scroll bars are masked out, as on Windows; a caller that has them must add their size itself.
  RECT insets = platform::nonClientInsets(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, menu != FALSE);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL GetWindowRect(HWND window, LPRECT rect) {
  auto record = windowOrError(window);
  if (record == nullptr || rect == nullptr) return FALSE;
  WindowGuard guard(windowLock());
  // The stored rectangle is relative to the parent, so a child's must be moved to its place on the
  // screen.
  POINT origin = windowOrigin(*record);
  *rect = RECT{origin.x, origin.y, origin.x + (record->rect.right - record->rect.left),
               origin.y + (record->rect.bottom - record->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  auto record = windowOrError(window);
  if (record == nullptr || rect == nullptr) return FALSE;
  WindowGuard guard(windowLock());
  *rect = RECT{0, 0, record->client.right - record->client.left, record->client.bottom - record->client.top};
  return TRUE;
}

namespace {
// Moves a point by the window's client origin on the screen, forwards (+1) or back (-1).
BOOL moveByClientOrigin(HWND window, LPPOINT point, int direction) {
  auto record = windowOrError(window);
  if (record == nullptr || point == nullptr) return FALSE;
  WindowGuard guard(windowLock());
  POINT origin = clientOrigin(*record);
  point->x += direction * origin.x;
  point->y += direction * origin.y;
  return TRUE;
}
}  // namespace

BOOL ClientToScreen(HWND window, LPPOINT point) { return moveByClientOrigin(window, point, 1); }
BOOL ScreenToClient(HWND window, LPPOINT point) { return moveByClientOrigin(window, point, -1); }

// A null window stands for the screen. From a client origin of 100,50 to one of 40,20 the shift is
// 60,30, so the point 5,5 becomes 65,35. The points are left untouched if either window fails.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT origin{0, 0};
  POINT destination{0, 0};
  if (from != nullptr && !ClientToScreen(from, &origin)) return 0;
  if (to != nullptr && !ClientToScreen(to, &destination)) return 0;
  int dx = origin.x - destination.x;
  int dy = origin.y - destination.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The result packs the shift and may rightly be 0; the cleared error marks that as a success.
  SetLastError(0);
  return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  auto record = windowOrError(window);
  if (record == nullptr) return FALSE;
  if (window == GetDesktopWindow()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // These two flags are results. setWindowPos only adds them, so a caller's own would survive and
  // misreport the change.
  flags &= ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE);
  return setWindowPos(record, WINDOWPOS{window, insertAfter, x, y, width, height, flags});
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) {
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Answers whether the window was visible before, not whether the command worked.
BOOL ShowWindow(HWND window, int command) {
  auto record = windowOrError(window);
  if (record == nullptr) return FALSE;
  bool wasVisible;
  bool child;
  RECT normal;
  bool minimized;
  bool maximized;
  {
    WindowGuard guard(windowLock());
    wasVisible = (record->style & WS_VISIBLE) != 0;
    child = (record->style & WS_CHILD) != 0;
    // Copied now because the position changes below may overwrite the stored one.
    normal = record->normalRect;
    minimized = record->minimized;
    maximized = record->maximized;
  }
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  // Showing a child must not activate anything.
  const UINT noActivate = child ? SWP_NOACTIVATE : 0;
  auto show = [&](UINT extra) {
    // Sent only when a hidden window appears, and ahead of the position messages.
    if (!wasVisible) SendMessage(window, WM_SHOWWINDOW, TRUE, 0);
    return SetWindowPos(window, nullptr, 0, 0, 0, 0, keep | SWP_SHOWWINDOW | noActivate | extra);
  };
  switch (command) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SendMessage(window, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(window, nullptr, 0, 0, 0, 0, keep | SWP_HIDEWINDOW | SWP_NOACTIVATE);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      if (minimized || maximized) {
        // The state is cleared before the resize so that setWindowPos accepts the restored
        // rectangle as the normal one.
        setShowState(record, false, false);
        if (!wasVisible) SendMessage(window, WM_SHOWWINDOW, TRUE, 0);
        showAt(window, normal, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED | noActivate);
      } else {
        show(0);
      }
      break;
    case SW_SHOW: show(0); break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE: show(SWP_NOACTIVATE); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      // Minimizing leaves the rectangle as it is. setWindowPos therefore sees no change of size,
      // and WM_SIZE is sent by hand below.
      setShowState(record, true, false);
      show(SWP_NOACTIVATE);
      // Comes after the window is marked minimized. The other two commands leave activation where
      // it is.
      if (command == SW_MINIMIZE) leaveActivation(window);
      SendMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    case SW_SHOWMAXIMIZED: {
      setShowState(record, false, true);
      RECT screen = platform::win::screenRect();
      if (!wasVisible) SendMessage(window, WM_SHOWWINDOW, TRUE, 0);
      // SWP_FRAMECHANGED has the client area worked out again even if the window already had the
      // size of the screen.
      showAt(window, screen, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
      break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  // The ancestors count too: a child with WS_VISIBLE inside a hidden parent is not visible.
  return readWindow(window, [](const Window& w) { return isVisibleChain(w) ? TRUE : FALSE; }, FALSE);
}

BOOL IsIconic(HWND window) {
  return readWindow(window, [](const Window& w) { return w.minimized ? TRUE : FALSE; }, FALSE);
}

BOOL IsZoomed(HWND window) {
  return readWindow(window, [](const Window& w) { return w.maximized ? TRUE : FALSE; }, FALSE);
}

// Minimizes the window; it does not destroy it.
BOOL CloseWindow(HWND window) { return IsWindow(window) && (ShowWindow(window, SW_MINIMIZE), TRUE); }

HWND WindowFromPoint(POINT screenPoint) {
  auto top = topLevelAt(screenPoint);
  if (top == nullptr) return nullptr;
  int hit = HTNOWHERE;
  if (top->threadId == GetCurrentThreadId()) {
    // The thread's own windows are asked by message. If all of them decline, the search by
    // geometry below starts from the topmost window.
    HWND found = windowAtPoint(screenPoint, &hit, true);
    if (found != nullptr) return found;
  }
  HWND found = top->handle;
  // Another thread's windows are found by their geometry alone.
  for (;;) {
    std::vector<HWND> children;
    {
      WindowGuard guard(windowLock());
      auto record = findWindow(found);
      if (record == nullptr) return nullptr;
      children = reachableChildrenAt(*record, screenPoint);
    }
    if (children.empty()) return found;
    // The front entry is the topmost child there; the loop goes one level deeper each time and
    // ends at a window with no reachable child under the point.
    found = children.front();
  }
}

// Looks at direct children only. A point outside the client area gives null, and one that hits no
// child gives the parent itself.
HWND ChildWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags) {
  auto record = windowOrError(parent);
  if (record == nullptr) return nullptr;
  WindowGuard guard(windowLock());
  RECT client{0, 0, record->client.right - record->client.left, record->client.bottom - record->client.top};
  if (!PtInRect(&client, clientPoint)) return nullptr;
  for (HWND h : record->children) {
    auto child = findWindow(h);
    if (child == nullptr) continue;
    if ((flags & CWP_SKIPINVISIBLE) != 0 && (child->style & WS_VISIBLE) == 0) continue;
    if ((flags & CWP_SKIPDISABLED) != 0 && (child->style & WS_DISABLED) != 0) continue;
    if ((flags & CWP_SKIPTRANSPARENT) != 0 && (child->exStyle & WS_EX_TRANSPARENT) != 0) continue;
    // A child's rectangle is already in the parent's client coordinates, so it needs no
    // conversion.
    if (PtInRect(&child->rect, clientPoint)) return h;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  // CWP_ALL skips nothing, so hidden and disabled children are found as well.
  return ChildWindowFromPointEx(parent, clientPoint, CWP_ALL);
}
