// The move and size loop.
#include "platform/win/sizemove.h"

#include <algorithm>

#include "platform/win/msgqueue.h"
#include "platform/win/window.h"

namespace platform::win {
namespace {

// Runs one move or size of a window as a modal message loop until a key, a button, a lost capture
// or the window's end stops it. trackSizeMove reads the command and hands over to a SizeMoveLoop,
// whose run() takes the thread's messages; onKey and onMouse turn them into a total offset, which
// passes through follow, trackedRect and place. Sizes and positions are worked out from the
// starting rectangle plus the total offset, not from the last step, so clamping or a handler's
// changes do not add up. Sent messages run the window's own code, so IsWindow is asked again after
// them.
constexpr int kKeyStep = 8;

// Which sides follow the mouse: -1 the left (top) side, 1 the right (bottom) one, 0 neither. Moving is
// the whole window following.
struct Edges {
  int horizontal = 0;
  int vertical = 0;
};

// Indexed by the WMSZ_ value: WMSZ_TOPRIGHT (5) gives {1, -1}, the right side and the top. 0 and
// values past WMSZ_BOTTOMRIGHT give no edge, so no side moves.
Edges edgesOf(UINT wmsz) {
  static constexpr Edges kEdges[] = {{0, 0},  {-1, 0}, {1, 0},  {0, -1}, {-1, -1},
                                     {1, -1}, {0, 1},  {-1, 1}, {1, 1}};
  return wmsz <= WMSZ_BOTTOMRIGHT ? kEdges[wmsz] : Edges{};
}

// The inverse of edgesOf, found by search; no edge at all gives 0.
UINT wmszOf(Edges edges) {
  for (UINT wmsz = WMSZ_LEFT; wmsz <= WMSZ_BOTTOMRIGHT; ++wmsz) {
    Edges e = edgesOf(wmsz);
    if (e.horizontal == edges.horizontal && e.vertical == edges.vertical) return wmsz;
  }
  return 0;
}

// Moves one side pair by `delta`, keeping the length within [low, high] by holding the far side.
void moveSide(LONG* first, LONG* second, int side, int delta, int low, int high) {
  // With sides at 100 and 300, low 50 and high 400, a delta of 180 asks for 280 but stops at 250,
  // where the length is 50. std::clamp needs low <= high.
  if (side < 0) *first = std::clamp(*first + delta, *second - high, *second - low);
  if (side > 0) *second = std::clamp(*second + delta, *first + low, *first + high);
}

// Serves a single gesture: the constructor notes the starting rectangle and run() is called once.
// The handlers only set ended_; the loop's condition acts on it.
class SizeMoveLoop {
 public:
  SizeMoveLoop(HWND window, bool sizing, UINT wmsz, bool byKeyboard, POINT start)
      : window_(window), sizing_(sizing), edges_(edgesOf(wmsz)), byKeyboard_(byKeyboard), start_(start) {
    GetWindowRect(window, &startRect_);
    current_ = startRect_;
  }

  void run();

 private:
  void begin();
  void finish();
  bool onKey(const MSG& message);
  bool onMouse(const MSG& message);
  void chooseEdgeByKey(int horizontal, int vertical);
  void step(int horizontal, int vertical);
  void follow(POINT offset);
  RECT trackedRect(POINT offset) const;
  void place(const RECT& screenRect);

  HWND window_;
  bool sizing_;
  Edges edges_;
  bool byKeyboard_;
  POINT start_;
  RECT startRect_{};
  // Where the window really is, read back after each placement.
  RECT current_{};
  // The total offset last applied: the pointer's distance from start_, or the sum of the arrow
  // steps.
  POINT offset_{0, 0};
  MINMAXINFO limits_{};
  bool ended_ = false;
};

void SizeMoveLoop::begin() {
  SetCapture(window_);
  SendMessage(window_, WM_ENTERSIZEMOVE, 0, 0);
  if (!sizing_) return;
  // These limits stand when the window leaves the fields alone: any size from 0 to 32767.
  limits_.ptMinTrackSize = POINT{0, 0};
  limits_.ptMaxTrackSize = POINT{0x7FFF, 0x7FFF};
  SendMessage(window_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits_));
}

void SizeMoveLoop::run() {
  begin();
  // Tested before each message, because a dispatched one may destroy the window or take the
  // capture.
  while (!ended_ && IsWindow(window_) && GetCapture() == window_) {
    MSG message;
    if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // for the loop outside
      break;
    }
    if (onKey(message) || onMouse(message)) continue;
    DispatchMessage(&message);
  }
  finish();
}

void SizeMoveLoop::finish() {
  // A destroyed window gets no WM_EXITSIZEMOVE, and a capture that another window took meanwhile
  // is left alone.
  if (!IsWindow(window_)) return;
  if (GetCapture() == window_) ReleaseCapture();
  SendMessage(window_, WM_EXITSIZEMOVE, 0, 0);
}

// The loop's keys; answers whether the message was one (keys are the loop's while it runs).
bool SizeMoveLoop::onKey(const MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  // Key releases and characters are swallowed too, so they do not reach the window.
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return true;
  switch (message.wParam) {
    case VK_ESCAPE:
      if (!EqualRect(&current_, &startRect_)) place(startRect_);
      ended_ = true;
      break;
    case VK_RETURN: ended_ = true; break;
    case VK_LEFT: step(-kKeyStep, 0); break;
    case VK_RIGHT: step(kKeyStep, 0); break;
    case VK_UP: step(0, -kKeyStep); break;
    case VK_DOWN: step(0, kKeyStep); break;
    default: break;
  }
  return true;
}

// The loop's mouse messages; answers whether the message was one (the loop has the mouse while it runs).
bool SizeMoveLoop::onMouse(const MSG& message) {
  const bool client = message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST;
  const bool nonClient = message.message >= WM_NCMOUSEMOVE && message.message <= WM_NCMBUTTONDBLCLK;
  // The wheel message lies inside the mouse range but is let through to be dispatched.
  if ((!client && !nonClient) || message.message == WM_MOUSEWHEEL) return false;
  const bool move = message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE;
  const bool released = message.message == WM_LBUTTONUP || message.message == WM_NCLBUTTONUP;
  const bool pressed = message.message == WM_LBUTTONDOWN || message.message == WM_NCLBUTTONDOWN ||
                       message.message == WM_RBUTTONDOWN || message.message == WM_NCRBUTTONDOWN;
  if (byKeyboard_) {
    if (pressed) ended_ = true;
    return true;
  }
  // message.pt is in screen coordinates, so it stays right while the window moves under the mouse:
  // a start of (100, 50) and a point of (130, 45) give (30, -5). The release counts as a last
  // move.
  if (move || released) follow(POINT{message.pt.x - start_.x, message.pt.y - start_.y});
  if (released) ended_ = true;
  return true;
}

void SizeMoveLoop::chooseEdgeByKey(int horizontal, int vertical) {
  if (horizontal != 0 && edges_.horizontal == 0) {
    edges_.horizontal = horizontal < 0 ? -1 : 1;
    offset_.x = 0;
  }
  if (vertical != 0 && edges_.vertical == 0) {
    edges_.vertical = vertical < 0 ? -1 : 1;
    offset_.y = 0;
  }
}

void SizeMoveLoop::step(int horizontal, int vertical) {
  if (sizing_) {
    // Worked out before chooseEdgeByKey fills the edges in. Right picks the right side, a second
    // Right widens by 8, and Down then adds the bottom side without moving it.
    const bool picking = (horizontal != 0 && edges_.horizontal == 0) || (vertical != 0 && edges_.vertical == 0);
    chooseEdgeByKey(horizontal, vertical);
    if (picking) return;  // the arrow that picks an edge does not move it
  }
  follow(POINT{offset_.x + horizontal, offset_.y + vertical});
}

RECT SizeMoveLoop::trackedRect(POINT offset) const {
  RECT rect = startRect_;
  if (!sizing_) {
    OffsetRect(&rect, offset.x, offset.y);
    return rect;
  }
  moveSide(&rect.left, &rect.right, edges_.horizontal, offset.x, limits_.ptMinTrackSize.x, limits_.ptMaxTrackSize.x);
  moveSide(&rect.top, &rect.bottom, edges_.vertical, offset.y, limits_.ptMinTrackSize.y, limits_.ptMaxTrackSize.y);
  return rect;
}

void SizeMoveLoop::follow(POINT offset) {
  if (offset.x == offset_.x && offset.y == offset_.y) return;
  offset_ = offset;
  RECT rect = trackedRect(offset);
  if (sizing_) {
    SendMessage(window_, WM_SIZING, wmszOf(edges_), reinterpret_cast<LPARAM>(&rect));
  } else {
    SendMessage(window_, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
  }
  // The handler may have destroyed the window, or changed the rectangle back to where the window
  // already is.
  if (!IsWindow(window_) || EqualRect(&rect, &current_)) return;
  place(rect);
}

// Puts the window at a screen rectangle (a child's in its parent's client coordinates).
void SizeMoveLoop::place(const RECT& screenRect) {
  POINT origin{screenRect.left, screenRect.top};
  if ((GetWindowLongPtr(window_, GWL_STYLE) & WS_CHILD) != 0) MapWindowPoints(nullptr, GetParent(window_), &origin, 1);
  // In a move the size is left out, so a WM_MOVING handler can change only the position.
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (sizing_ ? 0 : SWP_NOSIZE);
  SetWindowPos(window_, nullptr, origin.x, origin.y, screenRect.right - screenRect.left,
               screenRect.bottom - screenRect.top, flags);
  // The window may have altered the request while it was being placed, so the result is read back.
  GetWindowRect(window_, &current_);
}

}  // namespace

// The low four bits tell mouse from keyboard: SC_MOVE | HTCAPTION leaves 2, a mouse loop, and
// plain SC_MOVE leaves 0, a keyboard loop. Only for sizing do they also name the edge.
void trackSizeMove(HWND window, WPARAM command, LPARAM lParam) {
  const bool sizing = (command & 0xFFF0) == SC_SIZE;
  const LONG_PTR style = GetWindowLongPtr(window, GWL_STYLE);
  if (!IsWindow(window) || IsIconic(window) || IsZoomed(window)) return;
  if (sizing && (style & WS_THICKFRAME) == 0) return;
  const UINT low = static_cast<UINT>(command & 0x000F);
  const bool byKeyboard = low == 0;
  DWORD position = lParam != 0 ? static_cast<DWORD>(lParam) : GetMessagePos();
  POINT start{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  SizeMoveLoop loop(window, sizing, sizing ? low : 0, byKeyboard, start);
  loop.run();
}

}  // namespace platform::win
