// CWnd: handle map, creation hook, dispatch, routing, reflection, modal loop and the thin Win32 wrappers.
#include "platform/win/cwnd.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "platform/core/cformat.h"
#include "platform/core/trace.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/win/controlcontainer.h"
#include "platform/win/cursor.h"
#include "platform/win/defwindowproc.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/modalloops.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/threadqueue.h"
#include "platform/win/tooltip.h"

namespace {

// The calling thread's temporary objects for windows that have no permanent one.
struct TempMap {
  std::unordered_map<HWND, std::unique_ptr<CWnd>> objects;
  TempMap() = default;
  TempMap(const TempMap&) = delete;
  TempMap& operator=(const TempMap&) = delete;
  ~TempMap() { clear(); }
  void clear() {
    for (auto& [handle, object] : objects) object->m_hWnd = nullptr;  // never destroys the window
    objects.clear();
  }
};
// Thread-local, so two threads asking for the same unmapped window get two different temporary
// objects and no lock is needed. When the thread ends, the destructor clears the map.
thread_local TempMap tempMap;

// The object whose CreateEx is running on this thread, attached by the creation hook.
thread_local CWnd* objectBeingCreated = nullptr;

// Called through the window creation hook while ::CreateWindowEx runs inside CreateEx. It ties the
// new window to the object waiting in objectBeingCreated, then puts AfxWndProc in front of the
// class's own procedure. Windows made without a CWnd find the pointer null and are left as they
// are.
void attachOnCreate(HWND window) {
  CWnd* object = objectBeingCreated;
  if (object == nullptr) return;
  // Cleared before anything else runs, because PreSubclassWindow or a later creation message may
  // create further windows, and those must not be attached to this object. CreateEx also reads the
  // null as proof that the hook ran.
  objectBeingCreated = nullptr;
  object->Attach(window);
  object->PreSubclassWindow();
  auto previous =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // The replaced procedure becomes the one DefWindowProc forwards to. If it is AfxWndProc itself
  // it is not stored, since forwarding to it would bring the message straight back to this object
  // and recurse without end.
  if (previous != &AfxWndProc) object->m_pfnSuper = previous;
}

// Installs the creation hook when the library loads.
struct CreateHookInstaller {
  // Static construction sets the hook, so it is in place before code that runs after this
  // library's initialisers creates a window.
  CreateHookInstaller() { platform::setWindowCreateHook(&attachOnCreate); }
} createHookInstaller;

// Asks for the same style and cursor on each call, so AfxRegisterWndClass answers the name it
// already keeps after the first one.
LPCSTR defaultClassName() { return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW)); }

// Relies on the WM_CTLCOLOR* messages having consecutive values, from WM_CTLCOLORMSGBOX up to
// WM_CTLCOLORSTATIC.
bool isCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

// CWnd: handles and objects

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CWnd::CWnd() = default;

// An object that dies before its window takes the window with it. By the time this body runs the
// derived part is already gone, so messages sent during the destruction reach CWnd's own virtual
// functions and not the derived overrides. A class that needs its overrides to see WM_DESTROY has
// to destroy the window earlier.
CWnd::~CWnd() {
  if (m_hWnd == nullptr) return;
  platform::win::NoCancellation shield;  // a destructor never unwinds
  // Two conditions guard the destruction: the object must be the window's permanent one, because a
  // temporary object merely refers to a window, and the current thread must own the window,
  // because Win32 lets no other thread destroy it.
  if (FromHandlePermanent(m_hWnd) == this && ::GetWindowThreadProcessId(m_hWnd, nullptr) == GetCurrentThreadId()) {
    ::DestroyWindow(m_hWnd);
  }
  // After a completed destruction OnNcDestroy has already detached, and this finds a null handle
  // and does nothing. In the other cases it removes the map entry, which would otherwise point at
  // a dead object.
  Detach();
}

// Answers null for a window with no attached object and, unlike FromHandle, creates nothing.
CWnd* CWnd::FromHandlePermanent(HWND window) { return platform::permanentObject(window); }

// Prefers the permanent object and otherwise makes or reuses this thread's temporary one. A
// temporary result lives until DeleteTempMap or until an object is attached to the window on this
// thread, so callers should use it at once and not store it.
CWnd* CWnd::FromHandle(HWND window) {
  if (window == nullptr) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(window)) return permanent;
  // The index operator inserts an empty entry for an unknown handle, which the null test below
  // then fills. Repeated calls therefore answer the same object until the map is cleared.
  auto& slot = tempMap.objects[window];
  if (slot == nullptr) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = window;
  }
  return slot.get();
}

// Pointers to temporary objects obtained from FromHandle on this thread are dead after this call;
// permanent objects are untouched.
void CWnd::DeleteTempMap() { tempMap.clear(); }

// Makes this object the window's permanent one. It fails for a null handle or when
// setPermanentObject refuses, and m_hWnd is then unchanged. The window's procedure is not changed
// here, so messages reach the object only after SubclassWindow or the creation hook installs
// AfxWndProc.
BOOL CWnd::Attach(HWND window) {
  if (window == nullptr || !platform::setPermanentObject(window, this)) return FALSE;
  // The window's temporary object on this thread is dropped, so that FromHandle has a single
  // answer from now on. Its handle is set to null first, which makes its destructor return at
  // once. A pointer kept from an earlier FromHandle is invalid afterwards.
  if (auto found = tempMap.objects.find(window); found != tempMap.objects.end()) {
    found->second->m_hWnd = nullptr;
    tempMap.objects.erase(found);
  }
  m_hWnd = window;
  return TRUE;
}

// Breaks the tie without destroying the window or restoring its procedure, and hands the handle
// back to the caller. The comparison with this keeps a temporary object from removing the
// permanent object's map entry.
HWND CWnd::Detach() {
  HWND window = m_hWnd;
  if (window != nullptr && FromHandlePermanent(window) == this) platform::setPermanentObject(window, nullptr);
  m_hWnd = nullptr;
  return window;
}

// Takes over an existing window. Attach comes first so that PreSubclassWindow can already use
// m_hWnd, and the procedure is swapped last, so messages sent from PreSubclassWindow still go to
// the old procedure. FALSE means that nothing was changed.
BOOL CWnd::SubclassWindow(HWND window) {
  if (!Attach(window)) return FALSE;
  PreSubclassWindow();
  auto previous =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (previous != &AfxWndProc) m_pfnSuper = previous;
  return TRUE;
}

// Answers FALSE when the parent is null or has no such item, as well as when SubclassWindow fails.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND control = parent != nullptr ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
  return control != nullptr && SubclassWindow(control);
}

// The procedure has to be restored while m_hWnd is still set, so Detach comes last. The caller
// receives a live window that no longer reaches this object. With a null m_pfnSuper there is no
// earlier procedure to put back.
HWND CWnd::UnsubclassWindow() {
  if (m_pfnSuper != nullptr) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

// Creation and destruction

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context) {
  // WS_CHILD is added whatever style the caller passes. For a child window Win32 reads the menu
  // argument as the control id, which is why the id travels as an HMENU.
  return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  // Turns the edges into a size: a rect of (10, 20, 110, 70) becomes position 10, 20 with width
  // 100 and height 50.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

// The other creation functions end here. PreCreateWindow may edit the parameters, the hook
// attaches the object while ::CreateWindowEx runs, and PostNcDestroy is called on the failures
// that come before attachment. Since PostNcDestroy may delete the object, a caller must not touch
// a self-deleting object after FALSE.
BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  // The fields follow CREATESTRUCT's own order, in which height precedes width and y precedes x.
  // Swapping them to the usual order would still compile and would transpose the window.
  CREATESTRUCT cs{param, nullptr, idOrMenu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                  className, exStyle};
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Set directly before the call, after PreCreateWindow, so that a window created inside
  // PreCreateWindow is not taken for this object's.
  objectBeingCreated = this;
  HWND window = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // The hook sets the pointer to null when it attaches, so finding this object still there means
  // no window reached the hook. The pointer must be cleared, or the next window created on this
  // thread would be attached to this object. No WM_NCDESTROY will come for it, so PostNcDestroy is
  // called by hand.
  if (objectBeingCreated == this) {  // the window never came to be: the object was never attached
    objectBeingCreated = nullptr;
    PostNcDestroy();
    return FALSE;
  }
  return window != nullptr;  // on failure the object has been through OnNcDestroy and may be gone
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // An override that names no class and calls this one gets a plain class with the arrow cursor
  // and double-click messages. Answering FALSE from an override stops the creation before a window
  // exists.
  if (cs.lpszClass == nullptr) cs.lpszClass = defaultClassName();
  return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow() {
  // Handle and ownership are read before the call, because destroying the window runs OnNcDestroy
  // and PostNcDestroy, which may delete this object. For a permanent object no member is touched
  // after that.
  HWND window = m_hWnd;
  if (window == nullptr) return FALSE;
  const bool permanent = FromHandlePermanent(window) == this;
  BOOL destroyed = ::DestroyWindow(window);
  if (!permanent) Detach();  // a permanent object detached itself in OnNcDestroy and may be gone
  return destroyed;
}

// Messages

// A framework exception that leaves a handler abandons the message: a user exception silently (the user has
// been told already), any other with a trace line. WM_CREATE then answers -1, so the creation fails.
LRESULT AfxCallWndProc(CWnd* object, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  // The exceptions are thrown as pointers, so the handler has to release them through Delete.
  // Types other than CException pass through to the caller.
  try {
    return object->WindowProc(message, wParam, lParam);
  } catch (CException* failure) {
    if (!failure->IsKindOf(RUNTIME_CLASS(CUserException))) {
      char text[256] = {};
      failure->GetErrorMessage(text, sizeof text);
      TRACE("message 0x%04X abandoned by an exception: %s\n", message, text);
    }
    failure->Delete();
    return message == WM_CREATE ? -1 : 0;
  }
}

// Installed by the creation hook and by SubclassWindow as the window's procedure. It looks for a
// permanent object only, so temporary objects receive no messages. Once the object has detached,
// what still arrives gets the system default.
LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object = CWnd::FromHandlePermanent(window);
  if (object == nullptr) return ::DefWindowProc(window, message, wParam, lParam);
  return AfxCallWndProc(object, window, message, wParam, lParam);
}

// Message maps are tried first. Only when OnWndMsg reports the message as unhandled does the
// default procedure run and supply the result, so a handler that wants default behaviour has to
// call Default itself.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A subclassed window's default is the procedure it had before, such as a standard control's
  // own. ::CallWindowProc is used for it, and the system default serves windows without one.
  if (m_pfnSuper != nullptr) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Commands and notifications leave the ordinary map lookup here, because they are matched by id
// and code and may be routed on to other command targets. For the rest, one map entry is sought by
// message number. FALSE sends the message on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // A notification without a record or without a sending window is treated as unhandled, which
    // lets OnNotify use both pointers.
    if (header == nullptr || header->hwndFrom == nullptr || !OnNotify(wParam, lParam, &result)) return FALSE;
    *pResult = result;
    return TRUE;
  }
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
  if (entry == nullptr) return FALSE;
  return dispatchMapEntry(entry, message, wParam, lParam, pResult);
}

// Packs the raw parameters for the entry's thunk, which unpacks them for the typed handler. The
// thunk's return value decides whether the message counts as handled, while the message's own
// answer goes through pResult.
BOOL CWnd::dispatchMapEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* pResult) {
  platform::MessageCall call;
  call.message = message;
  call.wParam = wParam;
  call.lParam = lParam;
  call.result = pResult;
  return entry->pfn(this, call);  // the object may be gone when this returns
}

// Splits wParam into id and code: 0x030003E9 from a control gives id 1001 and code 0x0300. The
// control's own object is offered the message first, and when it handles it the parent's maps are
// not consulted.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  auto control = reinterpret_cast<HWND>(lParam);
  int code = HIWORD(wParam);
  if (control == nullptr) {
    code = CN_COMMAND;  // menus and accelerators
  } else {
    if (ReflectLastMsg(control)) return TRUE;
    // An id of 0 identifies no control, so the command is left to the default procedure. The
    // reflection above has already had its chance, since it goes by handle and not by id.
    if (id == 0) return FALSE;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

// Follows the same order as OnCommand: the sender's object first, then this window's maps through
// OnCmdMsg.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (ReflectLastMsg(header->hwndFrom, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, header};
  // The id is the sending window's own, as MFC takes it: a tooltip's TTN_NEEDTEXT (idFrom a tool's handle)
  // and a list view header's HDN_* reach entries for id 0.
  const auto id = static_cast<UINT>(header->hwndFrom != nullptr ? ::GetDlgCtrlID(header->hwndFrom) : header->idFrom);
  // The code and WM_NOTIFY are packed into one int so that a notification cannot be confused with
  // a command code. NM_CLICK, which is -2, keeps its low word and becomes 0x004EFFFE. The notify
  // pointer refers to a local, valid only until OnCmdMsg returns.
  return OnCmdMsg(id, static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify, nullptr);
}

// Runs on the child's object with a message that was sent to its parent. Answering TRUE keeps the
// parent from handling it.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Answers FALSE both when the map has no reflected entry and when the entry declines, so the
// parent carries on in either case.
BOOL CWnd::routeReflected(platform::MapEntryKind kind, UINT messageOrCode, platform::MessageCall& call) {
  const AFX_MSGMAP_ENTRY* entry = FindReflectedEntry(kind, messageOrCode);
  return entry != nullptr && entry->pfn(this, call);
}

// Chooses the kind of reflected entry by message: commands and notifications are matched by their
// code, colour requests and the remaining messages by message number.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT ignored = 0;
  platform::MessageCall call;
  call.message = message;
  call.wParam = wParam;
  call.lParam = lParam;
  // Callers that have no use for the answer pass null; the thunk still needs somewhere to write
  // it.
  call.result = pResult != nullptr ? pResult : &ignored;
  if (message == WM_COMMAND) {
    call.id = LOWORD(wParam);
    call.code = HIWORD(wParam);
    return routeReflected(platform::kMapReflectCommand, HIWORD(wParam), call);
  }
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr) return FALSE;
    call.id = static_cast<UINT>(header->idFrom);
    call.code = static_cast<int>(header->code);
    call.extra = header;
    return routeReflected(platform::kMapReflectNotify, header->code, call);
  }
  if (isCtlColor(message)) return routeReflected(platform::kMapReflectCtlColor, message, call);
  return routeReflected(platform::kMapReflectMessage, message, call);
}

// Offers the parent's current message to the child, provided the child has a permanent object.
// Standard controls without one answer FALSE here and the parent goes on.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* pResult) {
  CWnd* object = FromHandlePermanent(child);
  return object != nullptr && object->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  // The parameters come from the message this thread is handling now and not from the caller, so
  // reflection works only from within the handling of the message to be reflected.
  const MSG& message = platform::currentMessage();
  return OnChildNotify(message.message, message.wParam, message.lParam, pResult);
}

BOOL CWnd::offerToControl(HWND control, LRESULT* pResult) {
  return control != nullptr && ReflectLastMsg(control, pResult);
}

// Lets the tooltip host look at the message but does not consume it. An override that leaves out
// the base call cuts this window's tooltips off from its input.
BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  if ((m_nFlags & WF_TOOLTIPS) != 0 && m_toolTips != nullptr) m_toolTips->filter(*pMsg);
  return FALSE;
}

// The host is made on the first enable and is tied to m_hWnd, so the window must exist by then.
// Disabling keeps the host for a later enable, and the answer is the state before the call.
BOOL CWnd::EnableToolTips(BOOL enable) {
  const BOOL before = (m_nFlags & WF_TOOLTIPS) != 0 ? TRUE : FALSE;
  if (enable && m_toolTips == nullptr) m_toolTips = std::make_unique<platform::ToolTipHost>(m_hWnd);
  if (m_toolTips != nullptr) m_toolTips->enable(enable != FALSE);
  m_nFlags = enable ? (m_nFlags | WF_TOOLTIPS) : (m_nFlags & ~static_cast<UINT>(WF_TOOLTIPS));
  return before;
}

// Climbs from the window the message is addressed to through its parents and gives each permanent
// object a look. The stop window is included, since the test for it follows its turn. TRUE means
// that some object consumed the message and it should not be dispatched.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* pMsg) {
  for (HWND window = pMsg->hwnd; window != nullptr; window = ::GetParent(window)) {
    CWnd* object = FromHandlePermanent(window);
    if (object != nullptr && object->PreTranslateMessage(pMsg)) return TRUE;
    if (window == stop) break;
  }
  return FALSE;
}

// Repeats the message being handled with its original parameters. Changing a handler's unpacked
// arguments before calling the base version therefore has no effect on what the default procedure
// sees.
LRESULT CWnd::Default() {
  const MSG& message = platform::currentMessage();
  return DefWindowProc(message.message, message.wParam, message.lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendNotifyMessage(m_hWnd, message, wParam, lParam);
}

// A child with a permanent object gets the message through it, others directly unless
// onlyPermanent is set. The message goes to a child before its own children, and a deep walk also
// passes through children that have no permanent object, so objects below them are still reached.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (CWnd* object = FromHandlePermanent(child)) {
      object->SendMessage(message, wParam, lParam);
    } else if (!onlyPermanent) {
      ::SendMessage(child, message, wParam, lParam);
    }
    if (deep && ::GetWindow(child, GW_CHILD) != nullptr) {
      // The recursion needs a CWnd for the child, so an unmapped child gets a temporary object
      // even when onlyPermanent is set; that flag limits who receives the message.
      FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, deep, onlyPermanent);
    }
  }
}

// Modal loop

int CWnd::RunModalLoop(DWORD flags) {
  bool idle = true;
  LONG idleCount = 0;
  bool showOnIdle = (flags & MLF_SHOWONIDLE) != 0 && (GetStyle() & WS_VISIBLE) == 0;
  HWND parent = ::GetParent(m_hWnd);
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  // Peeking writes to the shared pumped message, which is also what the tests after AfxPumpMessage
  // examine.
  MSG* message = &platform::pumpedMessage();
  platform::ModalLoopScope loop;
  auto showNow = [&] {
    ShowWindow(SW_SHOWNORMAL);
    UpdateWindow();
    showOnIdle = false;
  };
  for (;;) {
    // Runs while the queue is empty and idle work is wanted. WM_ENTERIDLE goes to the parent on
    // the first pass, and WM_KICKIDLE repeats with a rising count until it is answered with 0.
    // Answers of 1, 1, 0 give counts 0, 1 and 2, after which the loop falls through to the pump.
    while (idle && !::PeekMessage(message, nullptr, 0, 0, PM_NOREMOVE)) {
      if (showOnIdle) showNow();
      if ((flags & MLF_NOIDLEMSG) == 0 && parent != nullptr && idleCount == 0) {
        ::SendMessage(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
      }
      if ((flags & MLF_NOKICKIDLE) != 0 || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++)) idle = false;
    }
    // The body runs at least once even with an empty queue, so that after idle work the thread
    // waits in AfxPumpMessage instead of spinning.
    do {
      // A due cancellation is delivered as a press of Cancel, so the window's normal closing code
      // runs. It comes just before the continue test, which then sees the effect without another
      // message being pumped.
      if (loop.cancelDue()) SendMessage(WM_COMMAND, IDCANCEL, 0);
      if (!ContinueModal() || !::IsWindow(m_hWnd)) {
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        return m_nModalResult;
      }
      // The pump has taken WM_QUIT off the queue. It is posted again so that the loops outside
      // this one end as well, and -1 tells the caller that no result was chosen.
      if (!AfxPumpMessage()) {
        AfxPostQuitMessage(0);
        return -1;
      }
      // Shows a window still waiting for idle time at once after these messages, without waiting
      // for the queue to empty.
      if (showOnIdle && (message->message == 0x0118 || message->message == WM_SYSKEYDOWN)) showNow();
      // Messages that AfxIsIdleMessage rejects leave the idle state alone, so they do not start a
      // new round of idle work. Accepted ones restart the count at 0, which also allows
      // WM_ENTERIDLE again.
      if (AfxIsIdleMessage(message)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessage(message, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

// The result is stored before the flag is cleared, and the loop picks it up at its next test.
// Without the posted message the loop could stay blocked waiting for input. A repeated call
// replaces the result but posts nothing more.
void CWnd::EndModalLoop(int result) {
  m_nModalResult = result;
  if ((m_nFlags & WF_CONTINUEMODAL) != 0) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);  // wakes the loop
  }
}

// Styles and tree

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

namespace {
// Bits are removed before others are added, so a bit named in both ends up set: style 5 with
// remove 4 and add 2 becomes 3. FALSE means that the style already had the wanted value and
// nothing was written.
BOOL modifyStyleAt(HWND window, int index, DWORD remove, DWORD add, UINT swpFlags) {
  auto style = static_cast<DWORD>(::GetWindowLongPtr(window, index));
  DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongPtr(window, index, static_cast<LONG_PTR>(changed));
  // With swpFlags the window is also told to reposition itself without moving, resizing or
  // changing its z-order. Callers pass SWP_FRAMECHANGED here when the change affects the frame.
  if (swpFlags != 0) {
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  }
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(HWND window, DWORD remove, DWORD add, UINT swpFlags) {
  return modifyStyleAt(window, GWL_STYLE, remove, add, swpFlags);
}
BOOL CWnd::ModifyStyleEx(HWND window, DWORD remove, DWORD add, UINT swpFlags) {
  return modifyStyleAt(window, GWL_EXSTYLE, remove, add, swpFlags);
}
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) { return ModifyStyle(m_hWnd, remove, add, swpFlags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
  return ModifyStyleEx(m_hWnd, remove, add, swpFlags);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* newParent) {
  return FromHandle(::SetParent(m_hWnd, newParent != nullptr ? newParent->m_hWnd : nullptr));
}

// An explicitly set owner wins; otherwise the parent stands in.
CWnd* CWnd::GetOwner() const {
  if (m_hWndOwner != nullptr) return FromHandle(m_hWndOwner);
  return GetParent();
}

// Climbs while the window at hand has WS_CHILD, so it stops at the first popup or overlapped
// window and does not continue to that window's owner; GetTopLevelOwner does. A child without a
// parent is its own answer.
CWnd* CWnd::GetTopLevelParent() const {
  HWND top = m_hWnd;
  for (HWND parent = top; parent != nullptr && (::GetWindowLongPtr(parent, GWL_STYLE) & WS_CHILD) != 0;) {
    parent = ::GetParent(parent);
    if (parent != nullptr) top = parent;
  }
  return FromHandle(top);
}

CWnd* CWnd::GetTopLevelOwner() const {
  HWND owner = ::GetAncestor(m_hWnd, GA_ROOTOWNER);
  return FromHandle(owner);
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, id)); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetNextWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }

// Searches depth first: a child is tested, then its descendants, then the next sibling. With equal
// ids the earlier branch therefore wins, even if its match lies deeper. onlyPermanent skips
// matches without a permanent object but still searches below them.
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(child) == id && (!onlyPermanent || FromHandlePermanent(child) != nullptr)) {
      return FromHandle(child);
    }
    if (CWnd* found = FromHandle(child)->GetDescendantWindow(id, onlyPermanent)) return found;
  }
  return nullptr;
}

BOOL CWnd::IsChild(const CWnd* window) const { return window != nullptr && ::IsChild(m_hWnd, window->m_hWnd); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

// Text

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR buffer, int bufferSize) const { return ::GetWindowText(m_hWnd, buffer, bufferSize); }

// The copy is given length + 1 because the count includes the terminator, for which a CString
// buffer keeps room beyond its length. ReleaseBuffer then sets the length from the terminator,
// which matters if the text copied is shorter than announced.
void CWnd::GetWindowText(CString& text) const {
  int length = GetWindowTextLength();
  char* buffer = text.GetBufferSetLength(length);
  ::GetWindowText(m_hWnd, buffer, length + 1);
  text.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, LPSTR buffer, int bufferSize) const {
  return static_cast<int>(::GetDlgItemText(m_hWnd, id, buffer, bufferSize));
}

// Empties the string first, so a missing item leaves an empty text and answers 0.
int CWnd::GetDlgItemText(int id, CString& text) const {
  text.Empty();
  CWnd* item = GetDlgItem(id);
  if (item == nullptr) return 0;
  item->GetWindowText(text);
  return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  // The same bits print differently by sign: 0xFFFFFFFF gives -1 when signed and 4294967295 when
  // not.
  std::string text = isSigned ? platform::format("%d", static_cast<int>(value)) : platform::format("%u", value);
  ::SetDlgItemText(m_hWnd, id, text.c_str());
}

// Accepts one decimal number with spaces around it: " 42 " gives 42, while "12x" and an empty
// field fail. Failure answers 0, which is also a valid number, so only translated tells them
// apart. A signed -1 comes back as 0xFFFFFFFF and has to be cast to int.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  char buffer[64];
  if (translated != nullptr) *translated = FALSE;
  if (::GetDlgItemText(m_hWnd, id, buffer, sizeof buffer) == 0) return 0;
  const char* text = buffer;
  while (*text == ' ') ++text;
  char* end = nullptr;
  // strtoll reports overflow only through errno and does not clear it on success, so an old ERANGE
  // would make a good number look bad.
  errno = 0;
  long long value = std::strtoll(text, &end, 10);
  while (end != nullptr && *end == ' ') ++end;
  // The end pointer equals the start when no digits were found. The number is parsed as 64 bits so
  // that the 32-bit limits can be checked: 4294967295 passes as unsigned but is out of range as
  // signed.
  bool bad = end == text || *end != '\0' || errno == ERANGE || (!isSigned && (value < 0 || value > 0xFFFFFFFFLL)) ||
             (isSigned && (value < INT32_MIN || value > INT32_MAX));
  if (bad) return 0;
  if (translated != nullptr) *translated = TRUE;
  return static_cast<UINT>(value);
}

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}

// A null font sends a null handle, which asks the control for its default font. The control is
// handed just the handle, so the font has to exist for as long as the control uses it.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  HFONT handle = font != nullptr ? static_cast<HFONT>(font->m_hObject) : nullptr;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(handle), redraw);
}

// Null means that the control reports no font of its own, as when it draws with the default one.
CFont* CWnd::GetFont() const {
  auto handle = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  return handle != nullptr ? CFont::FromHandle(handle) : nullptr;
}

// State and geometry

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
  // The special z-order handles (HWND_TOPMOST, ...) arrive as CWnd pointers, as in MFC's wndTopMost.
  HWND after = insertAfter == nullptr ? nullptr : insertAfter->m_hWnd;
  return ::SetWindowPos(m_hWnd, after, x, y, width, height, flags);
}

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
// A RECT is laid out as two consecutive points, left-top and right-bottom, so both corners are
// mapped in one call.
void CWnd::ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2); }
void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2); }
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
  ::MapWindowPoints(m_hWnd, to != nullptr ? to->m_hWnd : nullptr, points, count);
}
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, to != nullptr ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

// Works in the parent's client coordinates for a child window and in screen coordinates otherwise.
// area is what to centre on and bounds is what the window must stay inside; they differ once
// another window serves as the centre.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  const DWORD style = GetStyle();
  RECT area;
  RECT bounds;
  HWND center = alternateOwner != nullptr ? alternateOwner->m_hWnd : nullptr;
  if ((style & WS_CHILD) != 0) {
    HWND parent = ::GetParent(m_hWnd);
    ::GetClientRect(parent, &bounds);
    area = bounds;
    if (center != nullptr) {
      ::GetWindowRect(center, &area);
      ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&area), 2);
    }
  } else {
    if (center == nullptr) center = ::GetWindow(m_hWnd, GW_OWNER);
    ::GetWindowRect(::GetDesktopWindow(), &bounds);
    area = bounds;
    // A hidden or minimised owner has no useful place on the screen, so the desktop stays the area
    // to centre on.
    if (center != nullptr && ::IsWindowVisible(center) && !::IsIconic(center)) ::GetWindowRect(center, &area);
  }
  RECT self;
  GetWindowRect(&self);
  if ((style & WS_CHILD) != 0) ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&self), 2);
  const int width = self.right - self.left;
  const int height = self.bottom - self.top;
  int x = (area.left + area.right) / 2 - width / 2;
  int y = (area.top + area.bottom) / 2 - height / 2;
  // With bounds from 0 to 800, a window 200 wide centred on 780 would start at 680 and is pulled
  // back to 600. The lower limit is applied last, so a window wider than the bounds starts at
  // their left edge and keeps its caption's start in view.
  x = std::max<int>(bounds.left, std::min<int>(x, bounds.right - width));
  y = std::max<int>(bounds.top, std::min<int>(y, bounds.bottom - height));
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

// Focus, activation, capture

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

// Painting and timers

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc != nullptr ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT paint) { return CDC::FromHandle(::BeginPaint(m_hWnd, paint)); }
void CWnd::EndPaint(LPPAINTSTRUCT paint) { ::EndPaint(m_hWnd, paint); }
void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, redraw); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) { return ::RedrawWindow(m_hWnd, rect, region, flags); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  return ::SetTimer(m_hWnd, id, elapse, procedure);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// Default handlers

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }

// Ends the tie between window and object, in a fixed order: the default procedure still needs
// m_hWnd and m_pfnSuper, so Detach follows it, and PostNcDestroy comes last. An override has to
// call this version, or the map would keep an entry for a dead window.
void CWnd::OnNcDestroy() {
  CWinThread* thread = AfxGetThread();
  // Losing the thread's main window ends its message loop. The pointer is cleared so that
  // AfxGetMainWnd does not answer an object that may soon be deleted.
  if (thread != nullptr && thread->m_pMainWnd == this) {
    AfxPostQuitMessage(0);
    thread->m_pMainWnd = nullptr;
  }
  // Read before the default processing, which may itself change the procedure. The old procedure
  // is put back only if AfxWndProc was in front at that moment, so a procedure installed over it
  // later is not overwritten.
  auto procedure = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC));
  Default();
  if (procedure == &AfxWndProc && m_pfnSuper != nullptr) {
    ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  // Both helpers are released while the object is still attached to its window.
  m_toolTips.reset();
  m_pCtrlCont.reset();
  m_nFlags &= ~static_cast<UINT>(WF_TOOLTIPS);
  Detach();
  PostNcDestroy();  // may delete the object: nothing after this
}

void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
// move and size
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnEnterSizeMove() { Default(); }
void CWnd::OnExitSizeMove() { Default(); }

void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
  // lParam holds the scroll bar control's handle and is null for the window's own scroll bar, in
  // which case there is nobody to reflect to and the default runs.
  if (!offerToControl(reinterpret_cast<HWND>(platform::currentMessage().lParam), nullptr)) Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
  if (!offerToControl(reinterpret_cast<HWND>(platform::currentMessage().lParam), nullptr)) Default();
}

UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }

// Lets the control choose its own brush first. When its object handles the message its answer is
// returned as it is; otherwise the default procedure supplies the colours.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* window, UINT) {
  LRESULT result = 0;
  if (window != nullptr && offerToControl(window->m_hWnd, &result)) return reinterpret_cast<HBRUSH>(result);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item) {
  if (item == nullptr || !offerToControl(item->hwndItem, nullptr)) Default();
}

void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT) {
  // The measure record carries a control id but no window handle, so the control is looked up by
  // id, unlike in OnDrawItem.
  if (!offerToControl(::GetDlgItem(m_hWnd, id), nullptr)) Default();
}

void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnSettingChange(UINT, LPCSTR) { Default(); }

void CWnd::OnSysColorChange() {
  const MSG& message = platform::currentMessage();
  // The system sends this message to top-level windows only, so it is passed down here. Only
  // permanent objects receive it, at whatever depth they are.
  SendMessageToDescendants(message.message, message.wParam, message.lParam, TRUE, TRUE);
  Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnChildActivate() { Default(); }

// CWnd's own map: the defaults that reflect to the control and the end of the object's life.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_SYSCOLORCHANGE()
  {WM_CTLCOLORMSGBOX, 0, 0, WM_CTLCOLORSTATIC, platform::kMapMessageRange,
   PLATFORM_THUNK(PLATFORM_RESULT(reinterpret_cast<LRESULT>(
                      self->OnCtlColor(nullptr, PLATFORM_WND(call.lParam), call.message - WM_CTLCOLORMSGBOX)));
                  return TRUE;)},
END_MESSAGE_MAP()

// The helpers

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::mutex lock;
  // The list is not destroyed at exit, and the strings are held by pointer, so they stay in place
  // when the vector grows. A returned name therefore remains valid for the life of the process.
  static auto* names = new std::vector<std::unique_ptr<std::string>>;
  std::string name =
      platform::format("Afx:%x:%lx:%lx:%lx", classStyle, reinterpret_cast<unsigned long>(cursor),
                       reinterpret_cast<unsigned long>(background), reinterpret_cast<unsigned long>(icon));
  // Held over both the search and the registration, so two threads asking for the same combination
  // cannot both register it.
  std::lock_guard guard(lock);
  for (auto& known : *names) {
    if (*known == name) return known->c_str();
  }
  WNDCLASS wc{classStyle | CS_GLOBALCLASS, &::DefWindowProc, 0, 0, nullptr, icon, cursor, background, nullptr,
              name.c_str()};
  ::RegisterClass(&wc);
  names->push_back(std::make_unique<std::string>(name));
  return names->back()->c_str();
}

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread != nullptr ? thread->m_pMainWnd : nullptr;
}

void AfxPostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

// Drops the temporary wrappers for windows, menus, device contexts and GDI objects together. It
// belongs at a point where no caller still holds a pointer from one of the FromHandle functions.
void AfxUnlockTempMaps() {
  CWnd::DeleteTempMap();
  CMenu::DeleteTempMap();
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
}

CWnd* platform::windowFromHandle(HWND window) { return CWnd::FromHandle(window); }

// CWnd: menus

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu != nullptr ? menu->m_hMenu : nullptr); }
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

CDC* platform::dcFromHandle(HDC dc) { return CDC::FromHandle(dc); }

// ModalOwnerScope

platform::ModalOwnerScope::ModalOwnerScope(HWND owner) : owner_(owner) {
  // An owner that was already disabled is left alone and not marked, so with nested modal windows
  // the inner scope does not enable an owner that the outer one disabled.
  if (owner_ != nullptr && ::IsWindowEnabled(owner_)) {
    ::EnableWindow(owner_, FALSE);
    disabledHere_ = true;
  }
}

// Covers the paths on which release was not called, such as an exception. Without a modal window
// to compare with, activation goes back only if no window is active.
platform::ModalOwnerScope::~ModalOwnerScope() {
  platform::win::NoCancellation shield;  // a destructor never unwinds
  release(nullptr);
}

// Meant to be called with the modal window before that is destroyed: an enabled owner can then
// take the activation, which a disabled one could not. The first call does the work and later
// ones, including the destructor's, return at once.
void platform::ModalOwnerScope::release(HWND modal) {
  if (released_) return;
  released_ = true;
  if (!disabledHere_ || !::IsWindow(owner_)) return;
  ::EnableWindow(owner_, TRUE);
  HWND active = ::GetActiveWindow();
  // Activation is returned only if nothing is active or the modal window or one of its children
  // has it. If the user or a handler has moved on to another window, that choice stands.
  bool giveBack = active == nullptr || (modal != nullptr && (active == modal || ::IsChild(modal, active)));
  if (!giveBack) return;
  // SetActiveWindow works on windows of the calling thread, so an owner that belongs to another
  // thread is brought forward with SetForegroundWindow.
  if (::GetWindowThreadProcessId(owner_, nullptr) == GetCurrentThreadId()) {
    ::SetActiveWindow(owner_);
  } else {
    ::SetForegroundWindow(owner_);
  }
}
