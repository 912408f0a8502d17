// Control containment: the switch, the container's sites, property calls and the event-sink search.
#include "platform/win/controlcontainer.h"

#include <atomic>
#include <cstdarg>
#include <cstring>

#include "platform/core/cstring.h"
#include "platform/core/trace.h"

namespace {

// Connects a control window with the dialog object that hosts it, in both directions. Property
// calls go down: CWnd packs the variadic argument into a ControlValue and hands it to the dispatch
// pointer kept as a window property on the control. Events go up: the parent's container turns the
// window handle into a site, whose id travels through OnCmdMsg to the sink maps that
// CCmdTarget::OnEvent walks. The first path needs a dispatch set on the window, the second a site
// holding its handle.
constexpr char kDispatchProperty[] = "PlatformControlDispatch";

std::atomic<bool> containmentOn{false};

// Whether the arguments fit a VTS_ list.
bool argumentsFit(const char* vtsParams, std::span<const platform::ControlValue> arguments) {
  // A VTS_ list has one character per parameter, so its length is the parameter count: "\x03"
  // wants one argument, "" wants none.
  if (std::strlen(vtsParams) != arguments.size()) return false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (vtsParams[i] != VT_I4 || !arguments[i].isInteger()) return false;
  }
  return true;
}

platform::ControlValue valueFromArguments(VARTYPE vt, va_list arguments) {
  platform::ControlValue value;
  value.vt = vt;
  switch (vt) {
    case VT_I2:
    case VT_I4:
      // A short is promoted when passed through "...", so VT_I2 cannot be fetched as a short.
      value.number = va_arg(arguments, LONG);
      break;
    case VT_BOOL:
      value.number = va_arg(arguments, BOOL) != FALSE ? TRUE : FALSE;
      break;
    case VT_R8:
      value.real = va_arg(arguments, double);
      break;
    case VT_BSTR: {
      const char* text = va_arg(arguments, const char*);
      value.text = text != nullptr ? text : "";
      break;
    }
    default:
      // An unlisted type reads no argument; SetProperty takes VT_EMPTY as a refusal.
      value.vt = VT_EMPTY;
      break;
  }
  return value;
}

// `out` must point to the type that `vt` implies. Integer kinds convert among themselves and to
// double, but a double or a text is not turned into an integer. On false nothing has been written.
bool storeValue(const platform::ControlValue& value, VARTYPE vt, void* out) {
  switch (vt) {
    case VT_I2:
      if (!value.isInteger()) return false;
      *static_cast<short*>(out) = static_cast<short>(value.number);
      return true;
    case VT_I4:
      if (!value.isInteger()) return false;
      *static_cast<LONG*>(out) = value.number;
      return true;
    case VT_BOOL:
      if (!value.isInteger()) return false;
      *static_cast<BOOL*>(out) = value.number != 0 ? TRUE : FALSE;
      return true;
    case VT_R8:
      if (value.vt != VT_R8 && !value.isInteger()) return false;
      *static_cast<double*>(out) = value.vt == VT_R8 ? value.real : value.number;
      return true;
    case VT_BSTR:
      if (value.vt != VT_BSTR) return false;
      *static_cast<CString*>(out) = value.text.c_str();
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace platform {

void setControlDispatch(HWND control, ControlDispatch* dispatch) {
  if (dispatch != nullptr) {
    ::SetProp(control, kDispatchProperty, dispatch);
  } else {
    ::RemoveProp(control, kDispatchProperty);
  }
}

ControlDispatch* controlDispatchOf(HWND control) {
  return control != nullptr ? static_cast<ControlDispatch*>(::GetProp(control, kDispatchProperty)) : nullptr;
}

BOOL fireControlEvent(HWND control, DISPID event, std::span<const ControlValue> arguments) {
  CWnd* container = CWnd::FromHandlePermanent(::GetParent(control));
  if (container == nullptr || container->m_pCtrlCont == nullptr) return FALSE;
  COleControlSite* site = container->m_pCtrlCont->FindSite(control);
  if (site == nullptr) return FALSE;
  // The event lives on this stack frame and its span points at the caller's arguments, so a
  // handler must not keep either after it returns.
  AFX_EVENT fired{event, arguments};
  return container->m_pCtrlCont->OnEvent(site, &fired);
}

bool controlContainmentEnabled() { return containmentOn.load(); }

}  // namespace platform

void AfxEnableControlContainer(COccManager*) { containmentOn.store(true); }

// The container

COleControlSite* COleControlContainer::AddSite(UINT id, HWND window) {
  // Each site is a separate allocation, so pointers handed out earlier stay valid when the vector
  // grows.
  sites_.push_back(std::make_unique<COleControlSite>(this, id, window));
  return sites_.back().get();
}

COleControlSite* COleControlContainer::FindItem(UINT id) const {
  for (const auto& site : sites_) {
    if (site->m_nID == id) return site.get();
  }
  return nullptr;
}

COleControlSite* COleControlContainer::FindSite(HWND window) const {
  for (const auto& site : sites_) {
    if (site->m_hWnd == window) return site.get();
  }
  return nullptr;
}

BOOL COleControlContainer::PlaceInSite(UINT id, HWND window) {
  for (std::size_t i = 0; i < sites_.size(); ++i) {
    if (sites_[i]->m_nID != id) continue;
    sites_[i]->m_hWnd = window;
    // The first site has no predecessor to go behind, hence HWND_TOP; the site at index 2 goes
    // behind the window of index 1.
    HWND after = i > 0 ? sites_[i - 1]->m_hWnd : HWND_TOP;
    ::SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
  }
  return FALSE;
}

BOOL COleControlContainer::OnEvent(COleControlSite* site, AFX_EVENT* event) {
  if (site == nullptr || m_pWnd == nullptr) return FALSE;
  return m_pWnd->OnCmdMsg(site->m_nID, CN_EVENT, event, nullptr);
}

// Event-sink maps

const AFX_EVENTSINKMAP* CCmdTarget::GetThisEventSinkMap() {
  // The root of every chain: an empty entry list and a null base getter, which stops the walk in
  // OnEvent.
  static const AFX_EVENTSINKMAP_ENTRY entries[] = {{0, 0, nullptr, nullptr}};
  static const AFX_EVENTSINKMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const { return GetThisEventSinkMap(); }

BOOL CCmdTarget::OnEvent(UINT idCtrl, AFX_EVENT* pEvent, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (pEvent == nullptr) return FALSE;
  for (const AFX_EVENTSINKMAP* map = GetEventSinkMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    // The end is told by the null list, not by a zero id; VTS_NONE is an empty string, not null,
    // so such entries are still searched.
    for (const AFX_EVENTSINKMAP_ENTRY* entry = map->lpEntries; entry->vtsParams != nullptr; ++entry) {
      if (entry->nCtlID != idCtrl || entry->dispid != pEvent->m_dispid) continue;
      if (!argumentsFit(entry->vtsParams, pEvent->m_arguments)) continue;
      // With pHandlerInfo the call is only a query: the target is filled in and TRUE answered
      // without running the handler, even one that would have declined the event.
      if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = nullptr;
        return TRUE;
      }
      // After a FALSE the remaining entries of this same map are tried before the base map.
      if (entry->pfn(this, *pEvent)) return TRUE;
    }
    if (map->pfnGetBaseMap == nullptr) break;
  }
  return FALSE;
}

// Property calls

void CWnd::SetProperty(DISPID id, VARTYPE vt, ...) {
  va_list arguments;
  va_start(arguments, vt);
  const platform::ControlValue value = valueFromArguments(vt, arguments);
  va_end(arguments);
  platform::ControlDispatch* dispatch = platform::controlDispatchOf(m_hWnd);
  if (dispatch == nullptr) {
    TRACE("SetProperty: window %p hosts no control\n", static_cast<void*>(m_hWnd));
  } else if (value.vt == VT_EMPTY || !dispatch->putProperty(id, value)) {
    TRACE("SetProperty: property %d was not taken\n", static_cast<int>(id));
  }
}

void CWnd::GetProperty(DISPID id, VARTYPE vt, void* value) const {
  platform::ControlDispatch* dispatch = platform::controlDispatchOf(m_hWnd);
  platform::ControlValue held;
  // The tests run left to right, so storeValue writes only after the control has supplied a value.
  // On failure the caller's variable keeps its old content, and only the trace tells.
  if (value == nullptr || dispatch == nullptr || !dispatch->getProperty(id, held) || !storeValue(held, vt, value)) {
    TRACE("GetProperty: property %d was not read\n", static_cast<int>(id));
  }
}
