// CCmdTarget's automation part, in the MFC way but without a COM runtime: interface ids, the dispatch map
// (the members an object exposes by name), the interface map (which interface ids an object implements and
// with which of its parts), EnableAutomation, and the reference count that ends in OnFinalRelease.
//
//   - Interface maps: DECLARE_INTERFACE_MAP() in the class, BEGIN_INTERFACE_MAP(Class, Base)
//     INTERFACE_PART(Class, iid, Part) ... END_INTERFACE_MAP() in its source; an entry maps an IID (an object
//     with static storage) to the member m_xPart of the object. GetInterface(iid) searches the maps from the
//     most derived class's down, so a derived entry for an id hides the base's; CCmdTarget's own map answers
//     IID_IDispatch with the dispatch part m_xDispatch. The dispatch part is answered, under any id, only
//     once the object has called EnableAutomation (usually in its constructor); before that, and for an id
//     no map names, GetInterface answers null. Nothing is registered anywhere: there are no class factories.
//   - Dispatch maps: DECLARE_DISPATCH_MAP(), BEGIN_DISPATCH_MAP(Class, Base) DISP_PROPERTY(...) ...
//     END_DISPATCH_MAP(). Each map knows its entry count (_dispatchEntryCount) and the stock properties it
//     implements (_dwStockPropMask, one bit each; no entry kind here declares one, so it is 0). DISPIDs are
//     1, 2, ... over the chain from CCmdTarget's map up, so a base's members keep their ids in every derived
//     class; names are looked up most derived first (a derived member hides a base's of the same name).
//     DISP_PROPERTY(Class, "Name", member, vt) exposes a data member: VT_I4 a LONG, VT_BOOL a BOOL, VT_R8 a
//     double, VT_BSTR a CString (checked when the map is compiled). A put takes a value of the property's
//     kind; an integer (VT_I2, VT_I4, VT_BOOL) fits VT_I4, VT_BOOL and VT_R8.
//   - References: the count starts at 1, the reference of whoever constructed the object. ExternalAddRef
//     adds one for each holder the object is handed to; each holder and, last, the creator give theirs back
//     with ExternalRelease. The release that brings the count to 0 calls OnFinalRelease, whose CCmdTarget
//     version deletes the object. So an object is deleted only when its creator released its own
//     reference, which only the creator of an object made with new may do: an object on the stack or a
//     member is never released by its creator, and however holders add and release, it is never deleted.
//     A release at a count of 0 does nothing. The count is atomic; OnFinalRelease runs on the releasing
//     thread.
//   - Maps are constant tables: any thread may read them. The dispatch part's calls run on the caller's
//     thread and touch the object's members without a lock: call them on the object's own thread.
#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>

#include "platform/core/cstring.h"
#include "platform/win/controlcontainer.h"
#include "platform/win/msgmap.h"

// An interface id.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i) {
      if (a.Data4[i] != b.Data4[i]) return false;
    }
    return true;
  }
};
using IID = GUID;

// {00020400-0000-0000-C000-000000000046}
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace platform {

using PropertyGetThunk = BOOL (*)(const CCmdTarget* target, ControlValue& value);
using PropertyPutThunk = BOOL (*)(CCmdTarget* target, const ControlValue& value);
using InterfacePartThunk = void* (*)(CCmdTarget* target);

template <VARTYPE Kind, class Member>
constexpr void checkPropertyMember() {
  if constexpr (Kind == VT_I4) {
    static_assert(std::is_same_v<Member, LONG>, "a VT_I4 property is a LONG");
  } else if constexpr (Kind == VT_BOOL) {
    static_assert(std::is_same_v<Member, BOOL>, "a VT_BOOL property is a BOOL");
  } else if constexpr (Kind == VT_R8) {
    static_assert(std::is_same_v<Member, double>, "a VT_R8 property is a double");
  } else {
    static_assert(Kind == VT_BSTR && std::is_same_v<Member, CString>, "a VT_BSTR property is a CString");
  }
}

template <VARTYPE Kind, class Member>
BOOL readProperty(const Member& member, ControlValue& value) {
  checkPropertyMember<Kind, Member>();
  value = ControlValue{};
  value.vt = Kind;
  if constexpr (Kind == VT_BSTR) {
    value.text = member.str();
  } else if constexpr (Kind == VT_R8) {
    value.real = member;
  } else {
    value.number = member;
  }
  return TRUE;
}

template <VARTYPE Kind, class Member>
BOOL writeProperty(Member& member, const ControlValue& value) {
  checkPropertyMember<Kind, Member>();
  if constexpr (Kind == VT_BSTR) {
    if (value.vt != VT_BSTR) return FALSE;
    member = CString(value.text);
  } else if constexpr (Kind == VT_R8) {
    if (value.vt != VT_R8 && !value.isInteger()) return FALSE;
    member = value.vt == VT_R8 ? value.real : static_cast<double>(value.number);
  } else {
    if (!value.isInteger()) return FALSE;
    member = Kind == VT_BOOL ? (value.number != 0 ? TRUE : FALSE) : value.number;
  }
  return TRUE;
}

}  // namespace platform

struct AFX_DISPMAP_ENTRY {
  const char* lpszName;  // null ends the map
  VARTYPE vt;
  platform::PropertyGetThunk pfnGet;
  platform::PropertyPutThunk pfnPut;
};

struct AFX_DISPMAP {
  const AFX_DISPMAP* (*pfnGetBaseMap)();
  const AFX_DISPMAP_ENTRY* lpEntries;
  const UINT* lpEntryCount;
  const DWORD* lpStockPropMask;
};

struct AFX_INTERFACEMAP_ENTRY {
  const IID* piid;  // null ends the map
  platform::InterfacePartThunk pfnPart;
};

struct AFX_INTERFACEMAP {
  const AFX_INTERFACEMAP* (*pfnGetBaseMap)();
  const AFX_INTERFACEMAP_ENTRY* pEntry;
};

// Dispatch maps

#define DECLARE_DISPATCH_MAP()                        \
 protected:                                           \
  static const AFX_DISPMAP* GetThisDispatchMap();     \
  const AFX_DISPMAP* GetDispatchMap() const override; \
                                                      \
 private:

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                     \
  const AFX_DISPMAP* theClass::GetDispatchMap() const { return GetThisDispatchMap(); } \
  const AFX_DISPMAP* theClass::GetThisDispatchMap() {                               \
    using TheDispatchBaseClass = baseClass;                                         \
    static const AFX_DISPMAP_ENTRY _dispatchEntries[] = {

#define END_DISPATCH_MAP()                                                                               \
  {nullptr, VT_EMPTY, nullptr, nullptr}                                                                  \
  }                                                                                                      \
  ;                                                                                                      \
  static const UINT _dispatchEntryCount = static_cast<UINT>(std::size(_dispatchEntries) - 1);            \
  static const DWORD _dwStockPropMask = 0;                                                               \
  static const AFX_DISPMAP dispatchMap = {&TheDispatchBaseClass::GetThisDispatchMap, &_dispatchEntries[0], \
                                          &_dispatchEntryCount, &_dwStockPropMask};                      \
  return &dispatchMap;                                                                                   \
  }

#define DISP_PROPERTY(theClass, szExternalName, memberName, vtPropType)                                     \
  {szExternalName, vtPropType,                                                                              \
   [](const CCmdTarget* target, platform::ControlValue& value) -> BOOL {                                    \
     return platform::readProperty<vtPropType>(static_cast<const theClass*>(target)->memberName, value);    \
   },                                                                                                       \
   [](CCmdTarget* target, const platform::ControlValue& value) -> BOOL {                                    \
     return platform::writeProperty<vtPropType>(static_cast<theClass*>(target)->memberName, value);         \
   }},

// Interface maps

#define DECLARE_INTERFACE_MAP()                             \
 protected:                                                 \
  static const AFX_INTERFACEMAP* GetThisInterfaceMap();     \
  const AFX_INTERFACEMAP* GetInterfaceMap() const override; \
                                                            \
 private:

#define BEGIN_INTERFACE_MAP(theClass, baseClass)                                               \
  const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return GetThisInterfaceMap(); } \
  const AFX_INTERFACEMAP* theClass::GetThisInterfaceMap() {                                    \
    using TheInterfaceBaseClass = baseClass;                                                   \
    static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[] = {

// The object's member m_x<localClass> implements `iid`.
#define INTERFACE_PART(theClass, iid, localClass)                                                  \
  {&(iid), [](CCmdTarget* target) -> void* {                                                       \
     return static_cast<void*>(&static_cast<theClass*>(target)->m_x##localClass);                  \
   }},

#define END_INTERFACE_MAP()                                                                       \
  {nullptr, nullptr}                                                                              \
  }                                                                                               \
  ;                                                                                               \
  static const AFX_INTERFACEMAP interfaceMap = {&TheInterfaceBaseClass::GetThisInterfaceMap,     \
                                                &_interfaceEntries[0]};                           \
  return &interfaceMap;                                                                           \
  }
