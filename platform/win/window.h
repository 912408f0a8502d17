// Windows: creation and destruction, the window tree, styles, text, geometry, visibility, enabled state,
// activation, focus and capture, with the Win32 functions and their messages.
//
//   - A window belongs to the thread that created it (any thread may create windows). Queries (IsWindow,
//     GetParent, GetWindowRect, GetWindowLong, ...) may be called from any thread. Functions that send messages
//     to a window of another thread send them across threads (see msgqueue.h) and so wait until that thread
//     handles them.
//   - Focus, the active window and GetKeyState are per thread, as on Windows: GetFocus answers the calling
//     thread's focus window (null when the focus is in another thread's window); SetFocus and SetActiveWindow
//     accept only windows of the calling thread. The capture and the foreground window are one for the whole
//     process (one virtual desktop).
//   - Failures answer null/FALSE/0 with GetLastError set: ERROR_INVALID_WINDOW_HANDLE for a handle that names no
//     window, ERROR_CANNOT_FIND_WND_CLASS, ERROR_CLASS_ALREADY_EXISTS, ERROR_CLASS_HAS_WINDOWS,
//     ERROR_ACCESS_DENIED for a window of another thread where only the owner may act.
//   - CreateWindowEx sends, in order: WM_GETMINMAXINFO (top-level windows with a frame that can be sized),
//     WM_NCCREATE (FALSE fails), WM_NCCALCSIZE, WM_CREATE (-1 fails: the window is destroyed again, with
//     WM_DESTROY and WM_NCDESTROY, and CreateWindowEx answers null), WM_SIZE and WM_MOVE, WM_PARENTNOTIFY to the
//     parents (unless WS_EX_NOPARENTNOTIFY); then when WS_VISIBLE was given the window is shown (WM_SHOWWINDOW,
//     WM_WINDOWPOSCHANGING/CHANGED, activation of a top-level window).
//   - DestroyWindow: owned windows are destroyed first; a visible window is hidden; when the focus is in the
//     window or below it, the focus moves first, while the window is still whole: a child's focus goes to its
//     parent, a top-level window's to the window activated in its place (or to none), so WM_KILLFOCUS is
//     delivered to the focused window before WM_DESTROY; a capture inside it is released (WM_CAPTURECHANGED);
//     WM_PARENTNOTIFY; then WM_DESTROY to the window and then to its descendants (parents first), WM_NCDESTROY to
//     the descendants and then to the window (children first).
//   - The handle stops being valid after its WM_NCDESTROY; messages still queued for it are dropped, its timers
//     are killed.
#pragma once

#include "platform/core/geometry.h"
#include "platform/win/defwindowproc.h"
#include "platform/win/messages.h"
#include "platform/win/windowclass.h"

class CWnd;

#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_WINDOW_OF_OTHER_THREAD 1408L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_NOT_CHILD_WINDOW 1442L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#define ERROR_INVALID_THREAD_ID 1444L

// Creation and destruction

// x/y/width/height CW_USEDEFAULT place a top-level window on the virtual screen. A WS_CHILD window needs a
// parent (ERROR_TLW_WITH_WSCHILD otherwise); for other windows `parent` is the owner (its top-level window).
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID parameter);
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID parameter) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                        parameter);
}
// Only the owning thread may destroy a window (ERROR_ACCESS_DENIED otherwise).
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);

// The tree
HWND GetParent(HWND window);  // the parent of a child, the owner of a pop-up
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND window, UINT flags);
HWND GetWindow(HWND window, UINT relation);
HWND GetTopWindow(HWND window);
HWND GetNextWindow(HWND window, UINT relation);
BOOL IsChild(HWND parent, HWND window);
HWND GetDesktopWindow();
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
using WNDENUMPROC = BOOL (*)(HWND window, LPARAM parameter);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM parameter);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM parameter);
BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter);

// Window record

// GWL_STYLE and GWL_EXSTYLE send WM_STYLECHANGING and WM_STYLECHANGED; the frame and the client area follow
// only at the next SetWindowPos with SWP_FRAMECHANGED (CWnd::ModifyStyle with swpFlags does it), which
// sends WM_SIZE when the client area changed.
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
// Sends WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH; DefWindowProc keeps the text.
BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int bufferSize);
int GetWindowTextLength(HWND window);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferSize);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// BM_SETCHECK / BM_GETCHECK on the dialog's button; CheckRadioButton checks one of the ids first..last
// and unchecks the others.
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
BOOL SetProp(HWND window, LPCSTR name, HANDLE data);
HANDLE GetProp(HWND window, LPCSTR name);
HANDLE RemoveProp(HWND window, LPCSTR name);

// Geometry
BOOL GetWindowRect(HWND window, LPRECT rect);  // screen coordinates
BOOL GetClientRect(HWND window, LPRECT rect);  // (0, 0, width, height)
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
// Maps points from one window's client coordinates to another's (null: the screen). Answers the offset,
// low word x, high word y.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// SetWindowPos sends WM_WINDOWPOSCHANGING (unless SWP_NOSENDCHANGING), WM_NCCALCSIZE when the size or the
// frame changes, and WM_WINDOWPOSCHANGED, whose DefWindowProc sends WM_MOVE when the client area moved and
// WM_SIZE when its size changed, synchronously, before SetWindowPos returns. SWP_SHOWWINDOW and
// SWP_HIDEWINDOW show and hide (WM_SHOWWINDOW comes from ShowWindow only); a top-level window shown without
// SWP_NOACTIVATE is activated.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND window);
// WM_SHOWWINDOW then SetWindowPos. Answers whether the window was visible before. Hiding a top-level
// window gives its activation to the window that takes its place (its owner first); hiding a child leaves
// the focus where it is, as on Windows.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);  // the window and all its ancestors
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
// The window rectangle for a client rectangle with these styles (the frame the layer draws).
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
HWND WindowFromPoint(POINT screenPoint);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
#define CWP_ALL 0x0000
#define CWP_SKIPINVISIBLE 0x0001
#define CWP_SKIPDISABLED 0x0002
#define CWP_SKIPTRANSPARENT 0x0004
HWND ChildWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags);

// Enabled state

// Sends WM_ENABLE when the state changes; disabling a window that holds the focus (or whose descendant
// does) takes the focus away (SetFocus(null)), and a capture inside it is released. Answers TRUE when the
// window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// Activation and focus

// SetActiveWindow: WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE, new) to the old active window, then
// WM_NCACTIVATE(TRUE) and WM_ACTIVATE(WA_ACTIVE, old) to the new one, whose DefWindowProc gives itself the
// focus. The window comes to the top of the z-order with the pop-ups it owns above it, and becomes the
// foreground window.
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
// SetFocus(new): WM_KILLFOCUS(new) to the old focus window, then WM_SETFOCUS(old) to the new one, both
// synchronous. GetFocus answers the old window during WM_KILLFOCUS and the new one during WM_SETFOCUS. Onto
// the focus window it does nothing and sends nothing. A SetFocus called inside those handlers takes over:
// the last call made wins and the outer call stops where it is (it sends nothing more). A window of a
// top-level window that is not active activates it first. Refused (null) for a disabled window, a window
// of another thread and an invalid handle. Answers the window that had the focus.
HWND SetFocus(HWND window);
HWND GetFocus();
// SetCapture: WM_CAPTURECHANGED(new) to the window that loses the capture. ReleaseCapture:
// WM_CAPTURECHANGED(null). While a window has the capture, every mouse message goes to it, in its client
// coordinates, wherever the mouse is.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// Life-cycle helpers
BOOL CloseWindow(HWND window);  // minimises, as on Windows
BOOL IsWindowUnicode(HWND window);

namespace platform {
// The window being created by the calling thread's CreateWindowEx is handed to `hook` right after its
// handle exists and before WM_NCCREATE (MFC attaches its CWnd there). One hook for the process, installed
// by the CWnd layer (cwnd.cpp) when libplatform.so loads; without one a new window has no CWnd.
void setWindowCreateHook(void (*hook)(HWND window));
// The CWnd attached to a window (the permanent map), or null. Any thread.
CWnd* permanentObject(HWND window);
// Attaches (or with null detaches) the permanent CWnd of a window. FALSE when the handle names no window.
BOOL setPermanentObject(HWND window, CWnd* object);
// Frame insets of a window with these styles: the client area of a window rectangle shrunk by them.
RECT nonClientInsets(DWORD style, DWORD exStyle, bool hasMenu);
}  // namespace platform
