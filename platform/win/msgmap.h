// MFC message maps: CCmdTarget, the map records and the macros that fill them, with argument cracking.
//
// A class declares DECLARE_MESSAGE_MAP() and defines its map with BEGIN_MESSAGE_MAP(Class, Base) ...
// END_MESSAGE_MAP(). Each entry holds a small cracking function (a "thunk") made by the macro inside the
// class's scope: it unpacks wParam/lParam the way MFC's handler signature expects and calls the handler
// as a virtual call on the object, so handlers may be protected and a wrong signature fails to compile.
// Maps chain to the base class's map; the most derived entry that matches wins.
//
// Entry kinds (AFX_MSGMAP_ENTRY::nSig): a window message; WM_COMMAND by notification code and control-id
// range (ON_COMMAND is code 0 = CN_COMMAND, so button clicks and menu commands meet there); WM_NOTIFY by
// code and id range; CN_UPDATE_COMMAND_UI; and the reflected kinds that a control's own map holds for
// what its parent receives (ON_CONTROL_REFLECT, ON_NOTIFY_REFLECT, ON_WM_CTLCOLOR_REFLECT, ...). Reflection
// never uses a message number: the parent's CWnd::OnCommand/OnNotify/OnCtlColor/OnDrawItem offer the
// message to the child's OnChildNotify, which looks only at reflected entries. _EX handlers answer BOOL:
// FALSE lets the search (or the parent) go on.
//
// Maps are constant tables: any thread may read them. A handler runs on the thread that dispatches to it.
//
// CCmdTarget's automation part (its dispatch and interface maps, EnableAutomation, the reference count and
// OnFinalRelease) is declared here with the class and described in platform/win/automation.h.
#pragma once

#include "platform/core/cobject.h"
#include "platform/core/geometry.h"
#include "platform/win/messages.h"

class CCmdTarget;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;
class CCmdUI;
struct AFX_EVENT;
struct AFX_EVENTSINKMAP;
struct AFX_DISPMAP;
struct AFX_INTERFACEMAP;
struct GUID;
using REFIID = const GUID&;
using DISPID = LONG;
namespace platform {
struct ControlValue;
}

// OnCmdMsg codes besides the WM_COMMAND notification codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<int>(0xFFFFFFFF))
#define CN_EVENT (static_cast<int>(0xFFFFFFFE))  // a control's event; pExtra an AFX_EVENT*

// MFC's standard edit command ids.
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B

namespace platform {

// Everything a thunk may need of the message it cracks.
struct MessageCall {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  UINT id = 0;            // command or notification id
  int code = 0;           // command or notification code
  void* extra = nullptr;  // NMHDR* for notifications, CCmdUI* for CN_UPDATE_COMMAND_UI
  LRESULT* result = nullptr;
};

// Calls the handler; answers whether it handled the message (always TRUE except for _EX handlers).
using MessageThunk = BOOL (*)(CCmdTarget* target, MessageCall& call);

enum MapEntryKind : UINT_PTR {
  kMapEnd = 0,
  kMapMessage,          // nMessage
  kMapMessageRange,     // nMessage .. nLastID as message numbers (WM_CTLCOLOR*)
  kMapCommand,          // WM_COMMAND: nCode, nID..nLastID
  kMapNotify,           // WM_NOTIFY: nCode, nID..nLastID
  kMapUpdateUI,         // CN_UPDATE_COMMAND_UI: nID..nLastID
  kMapReflectCommand,   // a WM_COMMAND notification the parent got, by nCode
  kMapReflectNotify,    // a WM_NOTIFY the parent got, by nCode
  kMapReflectMessage,   // another message the parent got (WM_DRAWITEM, WM_HSCROLL, ...), by nMessage
  kMapReflectCtlColor,  // WM_CTLCOLOR* the parent got
};

// The CDC, CMenu and CWnd objects for handles (CDC::FromHandle, CMenu::FromHandle, CWnd::FromHandle):
// temporary ones live until the thread's next idle time; null for null. Used by the thunks.
// menuFromHandle comes with the menu classes: a map using ON_WM_INITMENUPOPUP links only with them.
CDC* dcFromHandle(HDC dc);
CMenu* menuFromHandle(HMENU menu);
CWnd* windowFromHandle(HWND window);

}  // namespace platform

using AFX_PMSG = platform::MessageThunk;

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;
  UINT nID;
  UINT nLastID;
  UINT_PTR nSig;
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

// The root of everything that takes commands: owns the message map search.
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Routes a command (nCode CN_COMMAND or a control notification code), a notification (nCode
  // MAKELONG(code, WM_NOTIFY), pExtra an AFX_NOTIFY*) or a CN_UPDATE_COMMAND_UI (pExtra the CCmdUI*)
  // through this object's map. With pHandlerInfo the handler is only found, not called. Answers whether
  // it was handled.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // The map entry for a window message, or null.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;
  // The reflected entry of `kind` for a message or code, or null.
  const AFX_MSGMAP_ENTRY* FindReflectedEntry(platform::MapEntryKind kind, UINT messageOrCode) const;
  // A control's event (OnCmdMsg's CN_EVENT) through the event-sink maps (platform/win/controlcontainer.h).
  virtual BOOL OnEvent(UINT idCtrl, AFX_EVENT* pEvent, AFX_CMDHANDLERINFO* pHandlerInfo);

  // Automation (platform/win/automation.h).
  void EnableAutomation();
  // The part of this object that implements `iid`, through the interface maps, most derived first; null
  // when no map names it, or when it is the dispatch part and automation is not enabled.
  void* GetInterface(REFIID iid);
  // Add or give back a reference; each answers the count after it. See automation.h for who may release.
  DWORD ExternalAddRef();
  DWORD ExternalRelease();
  // Runs when a release gives back the last reference; CCmdTarget's deletes the object.
  virtual void OnFinalRelease();

  // The dispatch interface part: the members of the object's dispatch maps by name and DISPID.
  class XDispatch {
   public:
    // The DISPID of the member named `name` (compared without case), DISPID_UNKNOWN when none has it.
    DISPID GetIDOfName(const char* name) const;
    // Reads / puts a property; FALSE for an unknown DISPID or a value the property cannot take.
    BOOL GetProperty(DISPID id, platform::ControlValue& value) const;
    BOOL PutProperty(DISPID id, const platform::ControlValue& value);

   private:
    friend class CCmdTarget;
    CCmdTarget* m_pOwner = nullptr;  // set by EnableAutomation
  };

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_EVENTSINKMAP* GetThisEventSinkMap();
  virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;
  static const AFX_DISPMAP* GetThisDispatchMap();
  virtual const AFX_DISPMAP* GetDispatchMap() const;
  static const AFX_INTERFACEMAP* GetThisInterfaceMap();
  virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;

  XDispatch m_xDispatch;

 private:
  LONG m_dwRef = 1;  // the creator's reference
};

// What ON_UPDATE_COMMAND_UI handlers change for a command's user-interface item.
class CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL on = TRUE) {
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
  }
  virtual void SetCheck(int check = 1) { m_nCheck = check; }
  virtual void SetRadio(BOOL on = TRUE) { m_nCheck = on ? 1 : 0; }
  virtual void SetText(LPCSTR) {}
  // Sends this to the target's update handler; answers whether one ran. With disableIfNoHandler an item
  // without one is disabled.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;
  CWnd* m_pOther = nullptr;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
};

// Declaring and defining maps

#define DECLARE_MESSAGE_MAP()                      \
 protected:                                        \
  static const AFX_MSGMAP* GetThisMessageMap();    \
  const AFX_MSGMAP* GetMessageMap() const override; \
                                                   \
 private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                    \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }               \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                               \
    using ThisClass = theClass;                                                                   \
    using TheBaseClass = baseClass;                                                               \
    static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                                         \
  {0, 0, 0, 0, platform::kMapEnd, nullptr}                                                        \
  }                                                                                               \
  ;                                                                                               \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]};    \
  return &messageMap;                                                                             \
  }

// The thunk helpers: `self` is the object as ThisClass, `call` the message.
#define PLATFORM_THUNK(body)                                                            \
  [](CCmdTarget* target, [[maybe_unused]] platform::MessageCall& call) -> BOOL {                         \
    [[maybe_unused]] auto* self = static_cast<ThisClass*>(target);                      \
    body                                                                                \
  }
#define PLATFORM_RESULT(expression) *call.result = static_cast<LRESULT>(expression)
#define PLATFORM_POINT_LPARAM CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam))
#define PLATFORM_WND(handle) platform::windowFromHandle(reinterpret_cast<HWND>(handle))
#define PLATFORM_MESSAGE_ENTRY(message, body) \
  {static_cast<UINT>(message), 0, 0, 0, platform::kMapMessage, PLATFORM_THUNK(body)},

// Generic entries

// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) \
  PLATFORM_MESSAGE_ENTRY(message, PLATFORM_RESULT(self->memberFxn(call.wParam, call.lParam)); return TRUE;)
#define ON_REGISTERED_MESSAGE(messageVariable, memberFxn) ON_MESSAGE(messageVariable, memberFxn)
#define ON_THREAD_MESSAGE(message, memberFxn) \
  PLATFORM_MESSAGE_ENTRY(message, self->memberFxn(call.wParam, call.lParam); return TRUE;)

// void memberFxn()
#define ON_COMMAND(theId, memberFxn)                                                       \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(theId), static_cast<UINT>(theId), platform::kMapCommand, \
   PLATFORM_THUNK(self->memberFxn(); return TRUE;)},
// BOOL memberFxn(UINT id)
#define ON_COMMAND_EX(theId, memberFxn)                                                    \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(theId), static_cast<UINT>(theId), platform::kMapCommand, \
   PLATFORM_THUNK(return self->memberFxn(call.id);)},
// void memberFxn(UINT id)
#define ON_COMMAND_RANGE(theId, theLastId, memberFxn)                                                \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(theId), static_cast<UINT>(theLastId), platform::kMapCommand, \
   PLATFORM_THUNK(self->memberFxn(call.id); return TRUE;)},
#define ON_COMMAND_EX_RANGE(theId, theLastId, memberFxn)                                             \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(theId), static_cast<UINT>(theLastId), platform::kMapCommand, \
   PLATFORM_THUNK(return self->memberFxn(call.id);)},
// void memberFxn()
#define ON_CONTROL(wNotifyCode, theId, memberFxn)                                                           \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(theId), static_cast<UINT>(theId),            \
   platform::kMapCommand, PLATFORM_THUNK(self->memberFxn(); return TRUE;)},
// void memberFxn(UINT id)
#define ON_CONTROL_RANGE(wNotifyCode, theId, theLastId, memberFxn)                                             \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(theId), static_cast<UINT>(theLastId),        \
   platform::kMapCommand, PLATFORM_THUNK(self->memberFxn(call.id); return TRUE;)},
// void memberFxn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(theId, memberFxn)                                                       \
  {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(theId), static_cast<UINT>(theId), \
   platform::kMapUpdateUI, PLATFORM_THUNK(self->memberFxn(static_cast<CCmdUI*>(call.extra)); return TRUE;)},
#define ON_UPDATE_COMMAND_UI_RANGE(theId, theLastId, memberFxn)                                             \
  {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(theId), static_cast<UINT>(theLastId), \
   platform::kMapUpdateUI, PLATFORM_THUNK(self->memberFxn(static_cast<CCmdUI*>(call.extra)); return TRUE;)},
// void memberFxn(NMHDR*, LRESULT*)
#define ON_NOTIFY(wNotifyCode, theId, memberFxn)                                                     \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(theId), static_cast<UINT>(theId),      \
   platform::kMapNotify,                                                                         \
   PLATFORM_THUNK(self->memberFxn(static_cast<NMHDR*>(call.extra), call.result); return TRUE;)},
// void memberFxn(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(wNotifyCode, theId, theLastId, memberFxn)                                       \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(theId), static_cast<UINT>(theLastId),  \
   platform::kMapNotify,                                                                         \
   PLATFORM_THUNK(self->memberFxn(call.id, static_cast<NMHDR*>(call.extra), call.result); return TRUE;)},
// BOOL memberFxn(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_EX(wNotifyCode, theId, memberFxn)                                                  \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(theId), static_cast<UINT>(theId),      \
   platform::kMapNotify,                                                                         \
   PLATFORM_THUNK(return self->memberFxn(call.id, static_cast<NMHDR*>(call.extra), call.result);)},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, theId, theLastId, memberFxn)                                    \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(theId), static_cast<UINT>(theLastId),  \
   platform::kMapNotify,                                                                         \
   PLATFORM_THUNK(return self->memberFxn(call.id, static_cast<NMHDR*>(call.extra), call.result);)},

// Reflected entries (in the control's own map)

// void memberFxn()
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                  \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), 0, 0, platform::kMapReflectCommand, \
   PLATFORM_THUNK(self->memberFxn(); return TRUE;)},
// BOOL memberFxn(): FALSE lets the parent handle the notification too
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                               \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), 0, 0, platform::kMapReflectCommand, \
   PLATFORM_THUNK(return self->memberFxn();)},
// void memberFxn(NMHDR*, LRESULT*)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                 \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0, platform::kMapReflectNotify, \
   PLATFORM_THUNK(self->memberFxn(static_cast<NMHDR*>(call.extra), call.result); return TRUE;)},
// BOOL memberFxn(NMHDR*, LRESULT*)
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                              \
  {WM_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0, platform::kMapReflectNotify, \
   PLATFORM_THUNK(return self->memberFxn(static_cast<NMHDR*>(call.extra), call.result);)},
// HBRUSH CtlColor(CDC*, UINT nCtlColor): a null brush lets the parent answer
#define ON_WM_CTLCOLOR_REFLECT()                                                                        \
  {WM_CTLCOLORMSGBOX, 0, 0, 0, platform::kMapReflectCtlColor,                                          \
   PLATFORM_THUNK(HBRUSH brush = self->CtlColor(platform::dcFromHandle(reinterpret_cast<HDC>(call.wParam)), \
                                                call.message - WM_CTLCOLORMSGBOX);                     \
                  PLATFORM_RESULT(reinterpret_cast<LRESULT>(brush)); return brush != nullptr;)},
// void DrawItem(LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT()                                                    \
  {WM_DRAWITEM, 0, 0, 0, platform::kMapReflectMessage,                             \
   PLATFORM_THUNK(self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)); \
                  PLATFORM_RESULT(TRUE); return TRUE;)},
// void HScroll(UINT nSBCode, UINT nPos) / VScroll
#define ON_WM_HSCROLL_REFLECT()                                                                  \
  {WM_HSCROLL, 0, 0, 0, platform::kMapReflectMessage,                                           \
   PLATFORM_THUNK(self->HScroll(LOWORD(call.wParam), HIWORD(call.wParam)); PLATFORM_RESULT(0); return TRUE;)},
#define ON_WM_VSCROLL_REFLECT()                                                                  \
  {WM_VSCROLL, 0, 0, 0, platform::kMapReflectMessage,                                           \
   PLATFORM_THUNK(self->VScroll(LOWORD(call.wParam), HIWORD(call.wParam)); PLATFORM_RESULT(0); return TRUE;)},

// Window messages (ON_WM_*), with MFC's handler names and signatures

#define PLATFORM_VOID_ENTRY(message, invocation) \
  PLATFORM_MESSAGE_ENTRY(message, self->invocation; PLATFORM_RESULT(0); return TRUE;)
#define PLATFORM_VALUE_ENTRY(message, invocation) \
  PLATFORM_MESSAGE_ENTRY(message, PLATFORM_RESULT(self->invocation); return TRUE;)
#define PLATFORM_KEY_ARGS \
  static_cast<UINT>(call.wParam), static_cast<UINT>(LOWORD(call.lParam)), static_cast<UINT>(HIWORD(call.lParam))
#define PLATFORM_MOUSE_ARGS static_cast<UINT>(call.wParam), PLATFORM_POINT_LPARAM

#define ON_WM_CREATE() PLATFORM_VALUE_ENTRY(WM_CREATE, OnCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam)))
#define ON_WM_NCCREATE() PLATFORM_VALUE_ENTRY(WM_NCCREATE, OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam)))
#define ON_WM_DESTROY() PLATFORM_VOID_ENTRY(WM_DESTROY, OnDestroy())
#define ON_WM_NCDESTROY() PLATFORM_VOID_ENTRY(WM_NCDESTROY, OnNcDestroy())
#define ON_WM_CLOSE() PLATFORM_VOID_ENTRY(WM_CLOSE, OnClose())
#define ON_WM_PAINT() PLATFORM_VOID_ENTRY(WM_PAINT, OnPaint())
#define ON_WM_NCPAINT() PLATFORM_VOID_ENTRY(WM_NCPAINT, OnNcPaint())
#define ON_WM_ERASEBKGND() \
  PLATFORM_VALUE_ENTRY(WM_ERASEBKGND, OnEraseBkgnd(platform::dcFromHandle(reinterpret_cast<HDC>(call.wParam))))
#define ON_WM_SIZE()           \
  PLATFORM_VOID_ENTRY(WM_SIZE, \
                      OnSize(static_cast<UINT>(call.wParam), GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)))
#define ON_WM_MOVE() PLATFORM_VOID_ENTRY(WM_MOVE, OnMove(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)))
#define ON_WM_WINDOWPOSCHANGING() \
  PLATFORM_VOID_ENTRY(WM_WINDOWPOSCHANGING, OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(call.lParam)))
#define ON_WM_WINDOWPOSCHANGED() \
  PLATFORM_VOID_ENTRY(WM_WINDOWPOSCHANGED, OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(call.lParam)))
#define ON_WM_GETMINMAXINFO() \
  PLATFORM_VOID_ENTRY(WM_GETMINMAXINFO, OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(call.lParam)))
#define ON_WM_NCCALCSIZE()           \
  PLATFORM_VOID_ENTRY(WM_NCCALCSIZE, \
                      OnNcCalcSize(static_cast<BOOL>(call.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(call.lParam)))
#define ON_WM_NCHITTEST() PLATFORM_VALUE_ENTRY(WM_NCHITTEST, OnNcHitTest(PLATFORM_POINT_LPARAM))
#define ON_WM_SETFOCUS() PLATFORM_VOID_ENTRY(WM_SETFOCUS, OnSetFocus(PLATFORM_WND(call.wParam)))
#define ON_WM_KILLFOCUS() PLATFORM_VOID_ENTRY(WM_KILLFOCUS, OnKillFocus(PLATFORM_WND(call.wParam)))
#define ON_WM_ACTIVATE() \
  PLATFORM_VOID_ENTRY(WM_ACTIVATE, OnActivate(LOWORD(call.wParam), PLATFORM_WND(call.lParam), HIWORD(call.wParam)))
#define ON_WM_NCACTIVATE() PLATFORM_VALUE_ENTRY(WM_NCACTIVATE, OnNcActivate(static_cast<BOOL>(call.wParam)))
#define ON_WM_MOUSEACTIVATE()            \
  PLATFORM_VALUE_ENTRY(WM_MOUSEACTIVATE, \
                       OnMouseActivate(PLATFORM_WND(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_ENABLE() PLATFORM_VOID_ENTRY(WM_ENABLE, OnEnable(static_cast<BOOL>(call.wParam)))
#define ON_WM_SHOWWINDOW() \
  PLATFORM_VOID_ENTRY(WM_SHOWWINDOW, OnShowWindow(static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam)))
#define ON_WM_TIMER() PLATFORM_VOID_ENTRY(WM_TIMER, OnTimer(static_cast<UINT_PTR>(call.wParam)))
#define ON_WM_KEYDOWN() PLATFORM_VOID_ENTRY(WM_KEYDOWN, OnKeyDown(PLATFORM_KEY_ARGS))
#define ON_WM_KEYUP() PLATFORM_VOID_ENTRY(WM_KEYUP, OnKeyUp(PLATFORM_KEY_ARGS))
#define ON_WM_CHAR() PLATFORM_VOID_ENTRY(WM_CHAR, OnChar(PLATFORM_KEY_ARGS))
#define ON_WM_SYSKEYDOWN() PLATFORM_VOID_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown(PLATFORM_KEY_ARGS))
#define ON_WM_SYSKEYUP() PLATFORM_VOID_ENTRY(WM_SYSKEYUP, OnSysKeyUp(PLATFORM_KEY_ARGS))
#define ON_WM_SYSCHAR() PLATFORM_VOID_ENTRY(WM_SYSCHAR, OnSysChar(PLATFORM_KEY_ARGS))
#define ON_WM_MOUSEMOVE() PLATFORM_VOID_ENTRY(WM_MOUSEMOVE, OnMouseMove(PLATFORM_MOUSE_ARGS))
#define ON_WM_LBUTTONDOWN() PLATFORM_VOID_ENTRY(WM_LBUTTONDOWN, OnLButtonDown(PLATFORM_MOUSE_ARGS))
#define ON_WM_LBUTTONUP() PLATFORM_VOID_ENTRY(WM_LBUTTONUP, OnLButtonUp(PLATFORM_MOUSE_ARGS))
#define ON_WM_LBUTTONDBLCLK() PLATFORM_VOID_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk(PLATFORM_MOUSE_ARGS))
#define ON_WM_RBUTTONDOWN() PLATFORM_VOID_ENTRY(WM_RBUTTONDOWN, OnRButtonDown(PLATFORM_MOUSE_ARGS))
#define ON_WM_RBUTTONUP() PLATFORM_VOID_ENTRY(WM_RBUTTONUP, OnRButtonUp(PLATFORM_MOUSE_ARGS))
#define ON_WM_RBUTTONDBLCLK() PLATFORM_VOID_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk(PLATFORM_MOUSE_ARGS))
#define ON_WM_MBUTTONDOWN() PLATFORM_VOID_ENTRY(WM_MBUTTONDOWN, OnMButtonDown(PLATFORM_MOUSE_ARGS))
#define ON_WM_MBUTTONUP() PLATFORM_VOID_ENTRY(WM_MBUTTONUP, OnMButtonUp(PLATFORM_MOUSE_ARGS))
#define ON_WM_MBUTTONDBLCLK() PLATFORM_VOID_ENTRY(WM_MBUTTONDBLCLK, OnMButtonDblClk(PLATFORM_MOUSE_ARGS))
#define ON_WM_MOUSEWHEEL()                                                                               \
  PLATFORM_VALUE_ENTRY(WM_MOUSEWHEEL, OnMouseWheel(static_cast<UINT>(LOWORD(call.wParam)),               \
                                                   static_cast<short>(HIWORD(call.wParam)), PLATFORM_POINT_LPARAM))
#define ON_WM_MOUSEHOVER() PLATFORM_VOID_ENTRY(WM_MOUSEHOVER, OnMouseHover(PLATFORM_MOUSE_ARGS))
#define ON_WM_MOUSELEAVE() PLATFORM_VOID_ENTRY(WM_MOUSELEAVE, OnMouseLeave())
#define ON_WM_NCLBUTTONDOWN() \
  PLATFORM_VOID_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown(static_cast<UINT>(call.wParam), PLATFORM_POINT_LPARAM))
#define ON_WM_NCLBUTTONUP() \
  PLATFORM_VOID_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp(static_cast<UINT>(call.wParam), PLATFORM_POINT_LPARAM))
#define ON_WM_SETCURSOR() \
  PLATFORM_VALUE_ENTRY(WM_SETCURSOR, OnSetCursor(PLATFORM_WND(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_CAPTURECHANGED() PLATFORM_VOID_ENTRY(WM_CAPTURECHANGED, OnCaptureChanged(PLATFORM_WND(call.lParam)))
#define ON_WM_CANCELMODE() PLATFORM_VOID_ENTRY(WM_CANCELMODE, OnCancelMode())
// move and size
#define ON_WM_MOVING() \
  PLATFORM_VOID_ENTRY(WM_MOVING, OnMoving(static_cast<UINT>(call.wParam), reinterpret_cast<LPRECT>(call.lParam)))
#define ON_WM_SIZING() \
  PLATFORM_VOID_ENTRY(WM_SIZING, OnSizing(static_cast<UINT>(call.wParam), reinterpret_cast<LPRECT>(call.lParam)))
#define ON_WM_ENTERSIZEMOVE() PLATFORM_VOID_ENTRY(WM_ENTERSIZEMOVE, OnEnterSizeMove())
#define ON_WM_EXITSIZEMOVE() PLATFORM_VOID_ENTRY(WM_EXITSIZEMOVE, OnExitSizeMove())

#define ON_WM_HSCROLL()                                                                             \
  PLATFORM_VOID_ENTRY(WM_HSCROLL, OnHScroll(LOWORD(call.wParam), HIWORD(call.wParam),               \
                                            reinterpret_cast<CScrollBar*>(PLATFORM_WND(call.lParam))))
#define ON_WM_VSCROLL()                                                                             \
  PLATFORM_VOID_ENTRY(WM_VSCROLL, OnVScroll(LOWORD(call.wParam), HIWORD(call.wParam),               \
                                            reinterpret_cast<CScrollBar*>(PLATFORM_WND(call.lParam))))
#define ON_WM_GETDLGCODE() PLATFORM_VALUE_ENTRY(WM_GETDLGCODE, OnGetDlgCode())
#define ON_WM_CTLCOLOR()                                                                                        \
  {WM_CTLCOLORMSGBOX, 0, 0, WM_CTLCOLORSTATIC, platform::kMapMessageRange,                                     \
   PLATFORM_THUNK(PLATFORM_RESULT(reinterpret_cast<LRESULT>(self->OnCtlColor(                                  \
                      platform::dcFromHandle(reinterpret_cast<HDC>(call.wParam)), PLATFORM_WND(call.lParam),   \
                      call.message - WM_CTLCOLORMSGBOX)));                                                     \
                  return TRUE;)},
#define ON_WM_DRAWITEM()           \
  PLATFORM_VOID_ENTRY(WM_DRAWITEM, \
                      OnDrawItem(static_cast<int>(call.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)))
#define ON_WM_MEASUREITEM()                                                        \
  PLATFORM_VOID_ENTRY(WM_MEASUREITEM, OnMeasureItem(static_cast<int>(call.wParam), \
                                                    reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam)))
#define ON_WM_SYSCOMMAND() \
  PLATFORM_VOID_ENTRY(WM_SYSCOMMAND, OnSysCommand(static_cast<UINT>(call.wParam), call.lParam))
#define ON_WM_SETTINGCHANGE()           \
  PLATFORM_VOID_ENTRY(WM_SETTINGCHANGE, \
                      OnSettingChange(static_cast<UINT>(call.wParam), reinterpret_cast<LPCSTR>(call.lParam)))
#define ON_WM_SYSCOLORCHANGE() PLATFORM_VOID_ENTRY(WM_SYSCOLORCHANGE, OnSysColorChange())
#define ON_WM_CONTEXTMENU() \
  PLATFORM_VOID_ENTRY(WM_CONTEXTMENU, OnContextMenu(PLATFORM_WND(call.wParam), PLATFORM_POINT_LPARAM))
#define ON_WM_INITMENUPOPUP()                                                                         \
  PLATFORM_VOID_ENTRY(WM_INITMENUPOPUP,                                                               \
                      OnInitMenuPopup(platform::menuFromHandle(reinterpret_cast<HMENU>(call.wParam)), \
                                      LOWORD(call.lParam), static_cast<BOOL>(HIWORD(call.lParam))))
#define ON_WM_MENUSELECT()           \
  PLATFORM_VOID_ENTRY(WM_MENUSELECT, \
                      OnMenuSelect(LOWORD(call.wParam), HIWORD(call.wParam), reinterpret_cast<HMENU>(call.lParam)))
#define ON_WM_PARENTNOTIFY() \
  PLATFORM_VOID_ENTRY(WM_PARENTNOTIFY, OnParentNotify(static_cast<UINT>(call.wParam), call.lParam))
#define ON_WM_STYLECHANGED()           \
  PLATFORM_VOID_ENTRY(WM_STYLECHANGED, \
                      OnStyleChanged(static_cast<int>(call.wParam), reinterpret_cast<LPSTYLESTRUCT>(call.lParam)))
#define ON_WM_CHILDACTIVATE() PLATFORM_VOID_ENTRY(WM_CHILDACTIVATE, OnChildActivate())
