// MFC's CWnd: a C++ object attached to a window handle, its message dispatch (window procedure, message
// map, command and notification routing, reflection to the child control, pre-translation), its life cycle
// and its modal loop.
//
// Ownership: a CWnd that created or subclassed its window is the window's permanent object until
// WM_NCDESTROY, where it detaches and calls PostNcDestroy (which a self-deleting class overrides to
// `delete this`; nothing touches the object afterwards). FromHandle answers the permanent object or a
// temporary one owned by the calling thread, deleted at that thread's next idle time (AfxUnlockTempMaps)
// or when the thread ends: never keep a temporary pointer. The permanent map is the process's (any thread
// may look a window up); the object is used on its window's thread.
//
// Dispatch: AfxWndProc finds the permanent object and calls WindowProc, which tries OnWndMsg (WM_COMMAND
// through OnCommand, WM_NOTIFY through OnNotify, then the message map) and else DefWindowProc (the class
// procedure the window had before it was subclassed, or ::DefWindowProc). WM_COMMAND from a control and
// WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM, WM_MEASUREITEM, WM_HSCROLL/WM_VSCROLL from a control are offered
// first to the control's own object (OnChildNotify: its reflected map entries); an answer there ends it,
// except for _EX entries answering FALSE.
#pragma once

#include <memory>

#include "platform/core/cstring.h"
#include "platform/core/geometry.h"
#include "platform/core/thread.h"
#include "platform/win/messagepump.h"
#include "platform/win/msgmap.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

// m_nFlags.
#define WF_TOOLTIPS 0x0001
#define WF_TEMPHIDE 0x0002
#define WF_STAYDISABLED 0x0004
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
#define WF_STAYACTIVE 0x0020
#define WF_NOPOPMSG 0x0040
#define WF_MODALDISABLE 0x0080
// RunModalLoop flags.
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004
// WM_ENTERIDLE / WM_KICKIDLE wParam.
#define MSGF_DIALOGBOX 0
#define MSGF_MENU 2

// CenterWindow and MFC's dialog template helpers need the control id of the top-level frame parts.
#define AFX_IDW_PANE_FIRST 0xE900

class CFont;
class COleControlContainer;
using VARTYPE = unsigned short;
namespace platform {
class ToolTipHost;
}

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)

 public:
  CWnd();
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  // Unlike MFC these must not be called through a null pointer.
  operator HWND() const { return m_hWnd; }  // NOLINT: as in MFC
  HWND GetSafeHwnd() const { return m_hWnd; }
  bool operator==(const CWnd& other) const { return other.m_hWnd == m_hWnd; }

  // Handles and objects
  static CWnd* FromHandle(HWND window);
  static CWnd* FromHandlePermanent(HWND window);
  static void DeleteTempMap();
  BOOL Attach(HWND window);
  HWND Detach();
  // Makes this the window's permanent object and routes its messages here; the window's old procedure
  // becomes the one DefWindowProc calls. Calls PreSubclassWindow first.
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Creation and destruction
  virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                        int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow();
  virtual void PostNcDestroy();

  // Messages
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A message the parent received about this control; answers whether this object handled it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Offers the current message to the child's object; FALSE when the child has none or did not take it.
  static BOOL ReflectLastMsg(HWND child, LRESULT* pResult = nullptr);
  BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Offers a message to PreTranslateMessage of its window and then of each parent (GetParent: the owner
  // for pop-ups) until `stop` has been offered or there is none; TRUE as soon as one takes it.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* pMsg);
  // The current message through the window's DefWindowProc.
  LRESULT Default();
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const;
  // Sends to every child (and with deep to every descendant), top of the z-order first.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                BOOL onlyPermanent = FALSE);

  // Modal loop

  // Pumps messages until EndModalLoop: before waiting it does idle work (WM_ENTERIDLE to the parent unless
  // MLF_NOIDLEMSG, WM_KICKIDLE to itself while it answers TRUE unless MLF_NOKICKIDLE) and with
  // MLF_SHOWONIDLE shows a hidden window once the queue is idle. Answers EndModalLoop's result; -1 on
  // WM_QUIT (posted again for the outer loop).
  virtual int RunModalLoop(DWORD flags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int result);

  // Styles and tree
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
  static BOOL ModifyStyle(HWND window, DWORD remove, DWORD add, UINT swpFlags);
  static BOOL ModifyStyleEx(HWND window, DWORD remove, DWORD add, UINT swpFlags);
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* newParent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner) { m_hWndOwner = owner != nullptr ? owner->m_hWnd : nullptr; }
  CWnd* GetTopLevelParent() const;
  CWnd* GetTopLevelOwner() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  CWnd* GetWindow(UINT relation) const;
  CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const;
  CWnd* GetTopWindow() const;
  CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
  BOOL IsChild(const CWnd* window) const;
  static CWnd* GetDesktopWindow();

  // Text
  void SetWindowText(LPCSTR text);
  int GetWindowText(LPSTR buffer, int bufferSize) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int id, LPCSTR text);
  int GetDlgItemText(int id, LPSTR buffer, int bufferSize) const;
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  // WM_SETFONT / WM_GETFONT; GetFont answers a temporary CFont (null when the window has no font).
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;

  // State and geometry
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
  void MapWindowPoints(CWnd* to, LPRECT rect) const;
  // Centers on `alternateOwner`, else the owner (a child: the parent), else the screen; kept on the screen.
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void BringWindowToTop();

  // Focus, activation, capture
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow();
  CWnd* SetCapture();
  static CWnd* GetCapture();

  // Painting

  // The window DCs as temporary CDC objects (null when there is none); ReleaseDC ends them.
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* dc);
  CDC* BeginPaint(LPPAINTSTRUCT paint);
  void EndPaint(LPPAINTSTRUCT paint);
  // WM_SETREDRAW: drawing (and invalidation) of the window on or off.
  void SetRedraw(BOOL redraw = TRUE);
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void ValidateRect(LPCRECT rect);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr, UINT flags = 0x0001 | 0x0100 | 0x0004);

  // Menus (platform/win/menu.h): temporary CMenu objects
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);
  CMenu* GetSystemMenu(BOOL revert) const;
  void DrawMenuBar();

  // Tool tips (platform/win/tooltip.h)

  // Tips for the child controls under the mouse: the window is asked TTN_NEEDTEXTA with the child's handle
  // as the tool (TTF_IDISHWND); PreTranslateMessage feeds them. Answers whether they were on before.
  BOOL EnableToolTips(BOOL enable = TRUE);

  // Control containment (platform/win/controlcontainer.h)

  // Puts a property of the hosted control this window is; the value's argument as VARTYPE `vt` says.
  void SetProperty(DISPID id, VARTYPE vt, ...);
  // Reads a property of the hosted control into `value` (of the type `vt` says).
  void GetProperty(DISPID id, VARTYPE vt, void* value) const;

  // Timers
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure);
  BOOL KillTimer(UINT_PTR id);

  UINT m_nFlags = 0;
  int m_nModalResult = 0;
  WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before this object subclassed it
  HWND m_hWndOwner = nullptr;    // SetOwner's owner, when not the window's own
  // The sites of a dialog's controls while control containment is on; dropped at WM_NCDESTROY.
  std::unique_ptr<COleControlContainer> m_pCtrlCont;

 protected:
  // Message handlers (the ON_WM_* targets); each does what Windows does by default
  int OnCreate(LPCREATESTRUCT cs);
  BOOL OnNcCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  // Detaches the object (after the default handling) and calls PostNcDestroy. When the object is its
  // thread's main window the thread's loop is told to quit (WM_QUIT).
  void OnNcDestroy();
  void OnClose();
  void OnPaint();
  void OnNcPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnMove(int x, int y);
  void OnWindowPosChanging(WINDOWPOS* pos);
  void OnWindowPosChanged(WINDOWPOS* pos);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnNcCalcSize(BOOL validRects, NCCALCSIZE_PARAMS* params);
  LRESULT OnNcHitTest(CPoint point);
  void OnSetFocus(CWnd* oldWindow);
  void OnKillFocus(CWnd* newWindow);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  BOOL OnNcActivate(BOOL active);
  int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
  void OnEnable(BOOL enable);
  void OnShowWindow(BOOL show, UINT status);
  void OnTimer(UINT_PTR id);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT character, UINT repeat, UINT flags);
  void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
  void OnSysKeyUp(UINT key, UINT repeat, UINT flags);
  void OnSysChar(UINT character, UINT repeat, UINT flags);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnRButtonDblClk(UINT flags, CPoint point);
  void OnMButtonDown(UINT flags, CPoint point);
  void OnMButtonUp(UINT flags, CPoint point);
  void OnMButtonDblClk(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnMouseHover(UINT flags, CPoint point);
  void OnMouseLeave();
  void OnNcLButtonDown(UINT hitTest, CPoint point);
  void OnNcLButtonUp(UINT hitTest, CPoint point);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnCaptureChanged(CWnd* window);
  void OnCancelMode();
  // move and size: the RECT is in screen coordinates, the handler may change it
  void OnMoving(UINT side, LPRECT rect);
  void OnSizing(UINT side, LPRECT rect);
  void OnEnterSizeMove();
  void OnExitSizeMove();

  // Scroll messages from a scroll bar control are offered to the control first.
  void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
  void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
  UINT OnGetDlgCode();
  // Offered to the control first (ON_WM_CTLCOLOR_REFLECT); a null brush there leaves it to the default.
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  // Offered to the control's object first (owner-draw controls draw themselves).
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnSettingChange(UINT flags, LPCSTR section);
  // Passed on to every child (as Windows does not).
  void OnSysColorChange();
  void OnContextMenu(CWnd* window, CPoint point);
  void OnInitMenuPopup(CMenu* menu, UINT index, BOOL systemMenu);
  void OnMenuSelect(UINT item, UINT flags, HMENU menu);
  void OnParentNotify(UINT message, LPARAM lParam);
  void OnStyleChanged(int type, LPSTYLESTRUCT style);
  void OnChildActivate();

  DECLARE_MESSAGE_MAP()

 private:
  BOOL routeReflected(platform::MapEntryKind kind, UINT messageOrCode, platform::MessageCall& call);
  BOOL dispatchMapEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT* pResult);
  BOOL offerToControl(HWND control, LRESULT* pResult);

  std::unique_ptr<platform::ToolTipHost> m_toolTips;  // made by EnableToolTips, dropped at WM_NCDESTROY
};

// The window procedure of every CWnd-attached window.
LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT AfxCallWndProc(CWnd* object, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A class name for CWnd::Create with these attributes (registered once per process, DefWindowProc).
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
CWnd* AfxGetMainWnd();
void AfxPostQuitMessage(int exitCode);
// Deletes the calling thread's temporary CWnd objects.
void AfxUnlockTempMaps();

namespace platform {
// Keeps an owner disabled while a modal window runs: disables it at construction (when it is enabled),
// and at release (or destruction) enables it again and, when the active window is gone or inside the
// modal window, activates the owner. Null owners are allowed.
class ModalOwnerScope {
 public:
  explicit ModalOwnerScope(HWND owner);
  ~ModalOwnerScope();
  ModalOwnerScope(const ModalOwnerScope&) = delete;
  ModalOwnerScope& operator=(const ModalOwnerScope&) = delete;
  // Re-enables now; `modal` is the window whose end gives the owner back its activation.
  void release(HWND modal);

 private:
  HWND owner_;
  bool disabledHere_ = false;
  bool released_ = false;
};
}  // namespace platform
