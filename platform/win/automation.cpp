// CCmdTarget's automation part: the map searches, the dispatch part and the reference count.
#include "platform/win/automation.h"

#include <strings.h>

#include <atomic>

namespace {

// One step from a map towards CCmdTarget's, whose null pfnGetBaseMap ends the walk. Serves both
// map kinds, which name that field alike.
template <class Map>
const Map* baseOf(const Map* map) {
  return map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr;
}

// The DISPID of the first entry of `map`: the entries of its base maps come before it.
DISPID firstIdOf(const AFX_DISPMAP* map) {
  // With 2 entries in the base maps together, a map of 3 entries starts at 1 + 2 = 3 and holds ids
  // 3 to 5. Adding an entry to a base therefore shifts the ids of the classes derived from it.
  DISPID first = 1;
  for (const AFX_DISPMAP* base = baseOf(map); base != nullptr; base = baseOf(base)) first += *base->lpEntryCount;
  return first;
}

// The maps' id ranges do not overlap, so search order does not matter. Ids below 1 lie under each
// range and give null.
const AFX_DISPMAP_ENTRY* entryOf(const AFX_DISPMAP* map, DISPID id) {
  for (; map != nullptr; map = baseOf(map)) {
    const DISPID first = firstIdOf(map);
    if (id >= first && id < first + static_cast<DISPID>(*map->lpEntryCount)) return &map->lpEntries[id - first];
  }
  return nullptr;
}

}  // namespace

const AFX_DISPMAP* CCmdTarget::GetThisDispatchMap() {
  static const AFX_DISPMAP_ENTRY _dispatchEntries[] = {{nullptr, VT_EMPTY, nullptr, nullptr}};
  // The terminating entry is not counted, so derived ids start at 1.
  static const UINT _dispatchEntryCount = 0;
  static const DWORD _dwStockPropMask = 0;
  static const AFX_DISPMAP dispatchMap = {nullptr, &_dispatchEntries[0], &_dispatchEntryCount, &_dwStockPropMask};
  return &dispatchMap;
}

const AFX_DISPMAP* CCmdTarget::GetDispatchMap() const { return GetThisDispatchMap(); }

const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap() {
  static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[] = {
      {&IID_IDispatch, [](CCmdTarget* target) -> void* { return &target->m_xDispatch; }},
      {nullptr, nullptr}};
  static const AFX_INTERFACEMAP interfaceMap = {nullptr, &_interfaceEntries[0]};
  return &interfaceMap;
}

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const { return GetThisInterfaceMap(); }

void CCmdTarget::EnableAutomation() { m_xDispatch.m_pOwner = this; }

void* CCmdTarget::GetInterface(REFIID iid) {
  for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map != nullptr; map = baseOf(map)) {
    for (const AFX_INTERFACEMAP_ENTRY* entry = map->pEntry; entry->piid != nullptr; ++entry) {
      if (!(*entry->piid == iid)) continue;
      void* part = entry->pfnPart(this);
      // Compares the part, not the id, so a derived entry that names m_xDispatch under its own id
      // is held back too. The null ends the search without trying the base maps.
      if (part == &m_xDispatch && m_xDispatch.m_pOwner == nullptr) return nullptr;
      return part;
    }
  }
  return nullptr;
}

DWORD CCmdTarget::ExternalAddRef() {
  return static_cast<DWORD>(std::atomic_ref<LONG>(m_dwRef).fetch_add(1) + 1);
}

DWORD CCmdTarget::ExternalRelease() {
  std::atomic_ref<LONG> count(m_dwRef);
  LONG before = count.load();
  // A failed exchange reloads `before`, so the zero test is repeated on the new value; a plain
  // decrement could take the count below 0.
  do {
    if (before == 0) return 0;
  } while (!count.compare_exchange_weak(before, before - 1));
  // Just one thread can make the step from 1 to 0. The object may be deleted after this call, so
  // the answer comes from the local, not from m_dwRef.
  if (before == 1) OnFinalRelease();
  return static_cast<DWORD>(before - 1);
}

void CCmdTarget::OnFinalRelease() { delete this; }

DISPID CCmdTarget::XDispatch::GetIDOfName(const char* name) const {
  if (m_pOwner == nullptr || name == nullptr) return DISPID_UNKNOWN;
  for (const AFX_DISPMAP* map = m_pOwner->GetDispatchMap(); map != nullptr; map = baseOf(map)) {
    // Bounded by the count, because the terminator's null name must not reach strcasecmp. Letter
    // case is ignored.
    for (UINT index = 0; index < *map->lpEntryCount; ++index) {
      if (strcasecmp(map->lpEntries[index].lpszName, name) == 0) return firstIdOf(map) + static_cast<DISPID>(index);
    }
  }
  return DISPID_UNKNOWN;
}

BOOL CCmdTarget::XDispatch::GetProperty(DISPID id, platform::ControlValue& value) const {
  if (m_pOwner == nullptr) return FALSE;
  const AFX_DISPMAP_ENTRY* entry = entryOf(m_pOwner->GetDispatchMap(), id);
  return entry != nullptr && entry->pfnGet(m_pOwner, value);
}

BOOL CCmdTarget::XDispatch::PutProperty(DISPID id, const platform::ControlValue& value) {
  if (m_pOwner == nullptr) return FALSE;
  const AFX_DISPMAP_ENTRY* entry = entryOf(m_pOwner->GetDispatchMap(), id);
  return entry != nullptr && entry->pfnPut(m_pOwner, value);
}
