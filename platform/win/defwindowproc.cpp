// DefWindowProc.
#include "platform/win/defwindowproc.h"

#include <algorithm>
#include <cstring>

#include "platform/win/cursor.h"
#include "platform/win/menu.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/scrollbar.h"
#include "platform/win/sizemove.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::win {
namespace {

// GetParent also answers the owner of a popup, so WS_CHILD is tested first; otherwise messages
// meant to climb to a parent would reach a popup's owner. Null means there is nobody to ask.
HWND childsParent(HWND window) {
  if ((GetWindowLongPtr(window, GWL_STYLE) & WS_CHILD) == 0) return nullptr;
  return GetParent(window);
}

// The text is replaced under the window lock, and the frame is invalidated only after the guard's
// block has ended. Null text is stored as an empty string, and FALSE comes back only for an
// unknown window.
LRESULT setText(HWND window, LPCSTR text) {
  auto record = findWindow(window);
  if (record == nullptr) return FALSE;
  {
    WindowGuard guard(windowLock());
    record->text = text != nullptr ? text : "";
  }
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
  // window with just a border has one of them and no caption to redraw.
  if ((GetWindowLongPtr(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) invalidateFrame(window);
  return TRUE;
}

// The size counts the terminator: for "hello" and size 4 the length is min(5, 3) = 3, the buffer
// gets "hel" and a zero byte, and 3 is returned. Size 0 is turned away first, because size - 1
// would wrap to a huge value.
LRESULT getText(HWND window, WPARAM size, LPSTR buffer) {
  if (buffer == nullptr || size == 0) return 0;
  auto record = findWindow(window);
  if (record == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  WindowGuard guard(windowLock());
  std::size_t length = std::min<std::size_t>(record->text.size(), size - 1);
  std::memcpy(buffer, record->text.data(), length);
  buffer[length] = '\0';
  return static_cast<LRESULT>(length);
}

LRESULT textLength(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr) return 0;
  WindowGuard guard(windowLock());
  return static_cast<LRESULT>(record->text.size());
}

// The rectangle is converted in place, window rectangle in and client rectangle out. A nonzero
// validRects means lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the one to
// convert; otherwise lParam is the RECT itself.
LRESULT calcSize(HWND window, WPARAM validRects, LPARAM lParam) {
  auto record = findWindow(window);
  if (record == nullptr || lParam == 0) return 0;
  RECT* rect = validRects ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  WindowGuard guard(windowLock());
  *rect = clientFromWindowRect(*record, *rect);
  return 0;
}

// The geometry is copied under the lock, and the guard is gone before the sends, because WM_MOVE
// and WM_SIZE handlers may move or destroy the window. Both messages report this snapshot, even if
// the WM_MOVE handler changes the size again.
void windowPosChanged(HWND window, const WINDOWPOS* pos) {
  if (pos == nullptr) return;
  RECT client;
  RECT rect;
  bool minimized;
  bool maximized;
  {
    auto record = findWindow(window);
    if (record == nullptr) return;
    WindowGuard guard(windowLock());
    client = record->client;
    rect = record->rect;
    minimized = record->minimized;
    maximized = record->maximized;
  }
  if ((pos->flags & SWP_NOCLIENTMOVE) == 0) {
    // The client rectangle is relative to the window's corner: a window at left 100 with
    // client.left 4 reports 104.
    SendMessage(window, WM_MOVE, 0, MAKELPARAM(rect.left + client.left, rect.top + client.top));
  }
  if ((pos->flags & SWP_NOCLIENTSIZE) == 0) {
    WPARAM type = minimized ? SIZE_MINIMIZED : maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(window, WM_SIZE, type, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  }
}

LRESULT mouseActivate(HWND window, WPARAM wParam, LPARAM lParam) {
  if (HWND parent = childsParent(window)) {
    LRESULT answer = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam);
    // The MA_* answers start at 1, so 0 means the parent left the choice open.
    if (answer != 0) return answer;
  }
  return MA_ACTIVATE;
}

LPCSTR frameCursor(int hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
  }
}

LRESULT setCursor(HWND window, WPARAM wParam, LPARAM lParam) {
  if (HWND parent = childsParent(window)) {
    if (SendMessage(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  }
  // HTERROR is -2, so the low word must be read as signed; 0xFFFE taken as 65534 would never match
  // it.
  auto hit = static_cast<SHORT>(LOWORD(lParam));
  UINT mouse = HIWORD(lParam);
  if (hit == HTERROR) {
    if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) MessageBeep(0);
    return FALSE;
  }
  if (hit == HTCLIENT) {
    auto cursor = reinterpret_cast<HCURSOR>(GetClassLongPtr(window, GCLP_HCURSOR));
    if (cursor != nullptr) SetCursor(cursor);
    return FALSE;
  }
  SetCursor(LoadCursor(nullptr, frameCursor(hit)));
  return FALSE;
}

// The command a press on the frame starts: SC_MOVE | HTCAPTION on the caption, SC_SIZE + WMSZ_* on a
// sizing border; 0 elsewhere.
WPARAM frameDragCommand(HWND window, int hit) {
  if (hit == HTCAPTION) return SC_MOVE | HTCAPTION;
  const bool sizable = (GetWindowLongPtr(window, GWL_STYLE) & WS_THICKFRAME) != 0;
  // This relies on HTLEFT..HTBOTTOMRIGHT (10 to 17) running in the same order as the WMSZ_* edges
  // (1 to 8). HTBOTTOMRIGHT gives 17 - 10 + 1 = 8, so the command is 0xF008.
  if (sizable && hit >= HTLEFT && hit <= HTBOTTOMRIGHT) return SC_SIZE + static_cast<WPARAM>(hit - HTLEFT + 1);
  return 0;
}

// Press and release are paired through the thread's queue. A press anywhere else on the frame
// clears ncPressed, so a later release on the close box does nothing. The record is also cleared
// before SC_CLOSE is sent, since closing may run code that comes back here.
void closeBoxPress(HWND window, int hit, bool down) {
  ThreadQueue& queue = *currentQueue();
  if (down) {
    queue.ncPressed = hit == HTCLOSE ? window : nullptr;
    queue.ncPressedHit = hit;
    return;
  }
  bool released = queue.ncPressed == window && queue.ncPressedHit == HTCLOSE && hit == HTCLOSE;
  queue.ncPressed = nullptr;
  if (released && closeCommandEnabled(window)) SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

LRESULT sysCommand(HWND window, WPARAM command, LPARAM lParam) {
  // The low four bits carry details such as the hit code: 0xF012 (SC_MOVE | HTCAPTION) is masked
  // to 0xF010 and selects SC_MOVE. trackSizeMove gets the unmasked command, so the edge is not
  // lost.
  switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessage(window, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(window, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(window, SW_RESTORE); break;
    case SC_KEYMENU: trackMenuByKey(window, static_cast<UINT>(lParam)); break;
    case SC_MOUSEMENU: trackMenuByMouse(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); break;
    case SC_MOVE:
    case SC_SIZE: trackSizeMove(window, command, lParam); break;
    default: break;
  }
  return 0;
}

LRESULT sysKeyDown(HWND window, WPARAM key, LPARAM lParam) {
  menuKeyMessage(window, WM_SYSKEYDOWN, key, lParam);
  if (key == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN) != 0) {
    // The key goes to the focused window, often a child control, while the command concerns the
    // whole top-level window.
    HWND top = GetAncestor(window, GA_ROOT);
    if (top != nullptr && closeCommandEnabled(top)) SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return 0;
}

void contextMenuFromClick(HWND window, LPARAM lParam) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(window, &point);
  SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(point.x, point.y));
}

// A parent that leaves the message to DefWindowProc passes it on in turn, so it climbs level by
// level until some window handles it or one that is not a child answers 0.
LRESULT toParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = childsParent(window);
  return parent != nullptr ? SendMessage(parent, message, wParam, lParam) : 0;
}

void setRedraw(HWND window, bool on) {
  auto record = findWindow(window);
  if (record == nullptr) return;
  WindowGuard guard(windowLock());
  record->redraw = on;
}

}  // namespace
}  // namespace platform::win

using namespace platform::win;

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // The name can be an integer resource id packed into the pointer, which must not be read as
      // a string.
      if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) setText(window, cs->lpszName);
      attachClassMenu(window);
      return TRUE;
    }
    case WM_NCCALCSIZE: return calcSize(window, wParam, lParam);
    case WM_NCHITTEST: {
      // The coordinates are read as signed, since a monitor left of or above the primary one has
      // negative positions.
      POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      return menuBarHitTest(window, screen, defaultHitTest(window, screen));
    }
    case WM_SETTEXT: return setText(window, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return getText(window, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return textLength(window);
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSCOMMAND: return sysCommand(window, wParam, lParam);
    case WM_SYSKEYDOWN: return sysKeyDown(window, wParam, lParam);
    case WM_SYSKEYUP:
    case WM_SYSCHAR: menuKeyMessage(window, message, wParam, lParam); return 0;
    case WM_NCDESTROY: destroyWindowMenus(window); return 0;
    case WM_NCLBUTTONDOWN:
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
        trackScrollBar(window, static_cast<int>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      }
      if (wParam == HTMENU) {
        SendMessage(window, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return 0;
      }
      closeBoxPress(window, static_cast<int>(wParam), true);
      if (WPARAM command = frameDragCommand(window, static_cast<int>(wParam))) {
        SendMessage(window, WM_SYSCOMMAND, command, lParam);
      }
      return 0;
    case WM_NCLBUTTONUP: closeBoxPress(window, static_cast<int>(wParam), false); return 0;
    case WM_WINDOWPOSCHANGED: windowPosChanged(window, reinterpret_cast<const WINDOWPOS*>(lParam)); return 0;
    case WM_ACTIVATE:
      // The high word of wParam is nonzero for a minimized window, which is not given the focus.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) SetFocus(window);
      return 0;
    case WM_MOUSEACTIVATE: return mouseActivate(window, wParam, lParam);
    case WM_SETCURSOR: return setCursor(window, wParam, lParam);
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU: return toParent(window, message, wParam, lParam);
    case WM_RBUTTONUP: contextMenuFromClick(window, lParam); return 0;
    case WM_CANCELMODE:
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_SETREDRAW: setRedraw(window, wParam != 0); return 0;
    // A window left invalid would be sent WM_PAINT over and over.
    case WM_PAINT: validateByPainting(window); return 0;
    case WM_ERASEBKGND: return eraseWithClassBrush(window, reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT: paintFrame(window); return 0;
    case WM_NCACTIVATE: invalidateFrame(window); return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return defaultControlColor(reinterpret_cast<HDC>(wParam), message);
    case WM_GETMINMAXINFO:
      if (auto record = findWindow(window); record != nullptr && lParam != 0) {
        *reinterpret_cast<MINMAXINFO*>(lParam) = defaultMinMaxInfo(*record);
      }
      return 0;
    default: return 0;
  }
}
