// MFC's control containment, as far as a dialog hosts a control with properties and events: the switch
// (AfxEnableControlContainer), the container a dialog keeps of its control sites, the property calls
// (CWnd::SetProperty / GetProperty) and the event-sink maps through which a control's events reach the
// dialog.
//
//   - Once AfxEnableControlContainer has been called, every CDialog created from a template gets a container
//     (CWnd::m_pCtrlCont) before its controls: one site per control the template creates, in template order,
//     with the control's id and window handle (a control left out under DS_NOFAILCREATE has none). The
//     container lives until the dialog's WM_NCDESTROY; a dialog created before the call, a dialog made by the
//     Win32 functions and any other window has none.
//   - A site's m_hWnd may be given another window (a window put in a placeholder's place): the site then
//     stands for that window, and the events of the window it held no longer reach the dialog.
//   - Properties: a hosted control answers a ControlDispatch (set on its window with setControlDispatch).
//     CWnd::SetProperty(dispid, vt, value) puts a value of the VARTYPE given (VT_I2 and VT_I4 take a LONG
//     argument, VT_BOOL a BOOL, VT_R8 a double, VT_BSTR a const char*); GetProperty(dispid, vt, out) reads into
//     a short*, LONG*, BOOL*, double* or CString*. A window without a dispatch, a property the control does
//     not have or a value it refuses changes nothing (a trace line says so); a control reports a refused value
//     through an event of its own.
//   - Events: fireControlEvent, called by a control on its window's thread, finds the site of the control in
//     its parent's container and routes the event through the parent object's OnCmdMsg(site id, CN_EVENT,
//     AFX_EVENT*), where the event-sink maps (BEGIN_EVENTSINK_MAP ... ON_EVENT ... END_EVENTSINK_MAP) are
//     searched from the most derived class's map down; the first entry with the site's id, the event's dispid
//     and parameters the arguments fit calls its handler. A handler answering void handles the event; one
//     answering BOOL handles it when it answers TRUE, else the search goes on in the base maps.
//   - Parameters: VTS_NONE and VTS_I4 (one 32-bit integer; an I2, I4 or BOOL argument fits and is converted to
//     the handler's integer parameter). The number of the handler's parameters is checked against the
//     VTS_ list when the map is compiled.
//   - Everything runs on the dialog's thread, which is its controls'. The switch is process-wide.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/win/cwnd.h"

#define VT_EMPTY 0
#define VT_I2 2
#define VT_I4 3
#define VT_R8 5
#define VT_BSTR 8
#define VT_BOOL 11

#define VTS_NONE ""
#define VTS_I4 "\x03"

#define DISPID_UNKNOWN (-1)
#define DISPID_FORECOLOR (-513)
#define DISPID_PICTURE (-523)

class COccManager;

namespace platform {

// A property value or an event argument.
struct ControlValue {
  VARTYPE vt = VT_EMPTY;
  LONG number = 0;   // VT_I2, VT_I4, VT_BOOL (TRUE / FALSE)
  double real = 0;   // VT_R8
  std::string text;  // VT_BSTR, Windows-1252

  static ControlValue ofLong(LONG value) { return ControlValue{VT_I4, value, 0, {}}; }
  static ControlValue ofText(std::string value) { return ControlValue{VT_BSTR, 0, 0, std::move(value)}; }
  bool isInteger() const { return vt == VT_I2 || vt == VT_I4 || vt == VT_BOOL; }
};

// What a hosted control answers to the calls its container makes on it; the control owns it.
class ControlDispatch {
 public:
  virtual ~ControlDispatch() = default;
  // Takes a property value; false when the control has no such property or refuses the value.
  virtual bool putProperty(DISPID id, const ControlValue& value) = 0;
  // Reads a property; false when the control has no such property.
  virtual bool getProperty(DISPID id, ControlValue& value) const = 0;
};

// Sets (null: removes) the dispatch of a control window; the control removes it before its state goes.
void setControlDispatch(HWND control, ControlDispatch* dispatch);
ControlDispatch* controlDispatchOf(HWND control);

// Fires an event of `control` to its container; answers whether a handler took it.
BOOL fireControlEvent(HWND control, DISPID event, std::span<const ControlValue> arguments);

bool controlContainmentEnabled();

}  // namespace platform

// An event as OnCmdMsg(CN_EVENT) and CCmdTarget::OnEvent see it.
struct AFX_EVENT {
  DISPID m_dispid = DISPID_UNKNOWN;
  std::span<const platform::ControlValue> m_arguments;
};

// Turns control containment on for the process (the manager argument: the default one, the only kind).
void AfxEnableControlContainer(COccManager* manager = nullptr);

// A control's place in its container.
class COleControlSite {
 public:
  COleControlSite(COleControlContainer* container, UINT id, HWND window)
      : m_pCtrlCont(container), m_nID(id), m_hWnd(window) {}
  COleControlSite(const COleControlSite&) = delete;
  COleControlSite& operator=(const COleControlSite&) = delete;

  COleControlContainer* m_pCtrlCont;
  UINT m_nID;
  HWND m_hWnd;
};

// The sites of a window's controls, in template order; owned by the window's object (CWnd::m_pCtrlCont).
class COleControlContainer {
 public:
  explicit COleControlContainer(CWnd* window) : m_pWnd(window) {}
  COleControlContainer(const COleControlContainer&) = delete;
  COleControlContainer& operator=(const COleControlContainer&) = delete;

  // Appends a site; answers it (owned by the container).
  COleControlSite* AddSite(UINT id, HWND window);
  const std::vector<std::unique_ptr<COleControlSite>>& GetControlSites() const { return sites_; }
  // The first site with that id / that window, or null.
  COleControlSite* FindItem(UINT id) const;
  COleControlSite* FindSite(HWND window) const;
  // Puts `window` in the place of control `id`: its site takes the window's handle, and the window goes in
  // the z-order (so the tab order) right after the window of the site before, or to the top for the first
  // site. FALSE when no site has that id.
  BOOL PlaceInSite(UINT id, HWND window);
  // Routes an event of the control in `site` to the window's object; answers whether a handler took it.
  BOOL OnEvent(COleControlSite* site, AFX_EVENT* event);

  CWnd* m_pWnd;

 private:
  std::vector<std::unique_ptr<COleControlSite>> sites_;
};

// Event-sink maps

namespace platform {

using EventThunk = BOOL (*)(CCmdTarget* target, const AFX_EVENT& event);

template <class Parameter>
Parameter eventArgument(const AFX_EVENT& event, std::size_t index) {
  static_assert(std::is_integral_v<Parameter>, "VTS_I4 handlers take integer parameters");
  return static_cast<Parameter>(event.m_arguments[index].number);
}

template <class Self, class Owner, class Result, class... Parameters, std::size_t... Index>
BOOL invokeEventHandler(Self* self, Result (Owner::*handler)(Parameters...), const AFX_EVENT& event,
                        std::index_sequence<Index...>) {
  if constexpr (std::is_void_v<Result>) {
    (self->*handler)(eventArgument<Parameters>(event, Index)...);
    return TRUE;
  } else {
    return (self->*handler)(eventArgument<Parameters>(event, Index)...) ? TRUE : FALSE;
  }
}

// Calls an ON_EVENT handler with the event's arguments; `Count` is the length of the entry's VTS_ list.
template <std::size_t Count, class Self, class Owner, class Result, class... Parameters>
BOOL callEventHandler(Self* self, Result (Owner::*handler)(Parameters...), const AFX_EVENT& event) {
  static_assert(sizeof...(Parameters) == Count, "the handler's parameters do not match the VTS_ list");
  return invokeEventHandler(self, handler, event, std::index_sequence_for<Parameters...>{});
}

}  // namespace platform

struct AFX_EVENTSINKMAP_ENTRY {
  UINT nCtlID;
  DISPID dispid;
  const char* vtsParams;  // null ends the map
  platform::EventThunk pfn;
};

struct AFX_EVENTSINKMAP {
  const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
  const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

#define DECLARE_EVENTSINK_MAP()                             \
 protected:                                                 \
  static const AFX_EVENTSINKMAP* GetThisEventSinkMap();     \
  const AFX_EVENTSINKMAP* GetEventSinkMap() const override; \
                                                            \
 private:

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                              \
  const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
  const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap() {                                   \
    using TheBaseSinkClass = baseClass;                                                       \
    static const AFX_EVENTSINKMAP_ENTRY eventSinkEntries[] = {

// memberFxn(the VTS_ list's parameters), answering void or BOOL.
#define ON_EVENT(theClass, id, dispid, memberFxn, vtsParams)                                                        \
  {static_cast<UINT>(id), static_cast<DISPID>(dispid), vtsParams,                                                   \
   [](CCmdTarget* target, const AFX_EVENT& event) -> BOOL {                                                         \
     return platform::callEventHandler<sizeof(vtsParams) - 1>(static_cast<theClass*>(target), &theClass::memberFxn, \
                                                              event);                                               \
   }},

#define END_EVENTSINK_MAP()                                                                                    \
  { 0, 0, nullptr, nullptr }                                                                                   \
  }                                                                                                            \
  ;                                                                                                            \
  static const AFX_EVENTSINKMAP eventSinkMap = {&TheBaseSinkClass::GetThisEventSinkMap, &eventSinkEntries[0]}; \
  return &eventSinkMap;                                                                                        \
  }
