// CCmdTarget's message map search and command routing, and CCmdUI's update.
#include "platform/win/msgmap.h"

namespace {

// Finds the handler for a message or command by walking a class's map chain from the most derived
// map to the root and taking the first entry that a predicate accepts. FindMessageEntry and
// FindReflectedEntry hand that entry back, while OnCmdMsg also runs its thunk unless the caller
// passed a handler record to fill. CCmdUI::DoUpdate builds on OnCmdMsg.
const AFX_MSGMAP_ENTRY* findEntry(const AFX_MSGMAP* map, bool (*matches)(const AFX_MSGMAP_ENTRY&, UINT, UINT),
                                  UINT a, UINT b) {
  for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != platform::kMapEnd; ++entry) {
      if (matches(*entry, a, b)) return entry;
    }
    if (map->pfnGetBaseMap == nullptr) break;
  }
  return nullptr;
}

bool matchesMessage(const AFX_MSGMAP_ENTRY& e, UINT message, UINT) {
  // In a range entry nLastID is a message number, so ON_WM_CTLCOLOR's entry takes
  // WM_CTLCOLORMSGBOX through WM_CTLCOLORSTATIC, both ends included.
  return (e.nSig == platform::kMapMessage && e.nMessage == message) ||
         (e.nSig == platform::kMapMessageRange && message >= e.nMessage && message <= e.nLastID);
}

// a: the entry kind, b: the message or code.
bool matchesReflected(const AFX_MSGMAP_ENTRY& e, UINT kind, UINT code) {
  if (e.nSig != kind) return false;
  switch (kind) {
    case platform::kMapReflectCommand: return static_cast<WORD>(e.nCode) == static_cast<WORD>(code);
    case platform::kMapReflectNotify: return e.nCode == code;
    case platform::kMapReflectCtlColor: return true;
    default: return e.nMessage == code;
  }
}

struct CommandKey {
  platform::MapEntryKind kind;
  UINT code;
  UINT id;
};
// Carries the third value that a predicate's two UINTs cannot. It is read only during the search,
// so a handler may re-enter OnCmdMsg and overwrite it.
thread_local CommandKey commandKey{};

bool matchesCommand(const AFX_MSGMAP_ENTRY& e, UINT, UINT) {
  if (e.nSig != commandKey.kind || commandKey.id < e.nID || commandKey.id > e.nLastID) return false;
  // MAKELONG kept just the low word of the code: MCN_SELECT, 0xFFFFFD16, arrives as 0xFD16, so a
  // full comparison would fail.
  if (commandKey.kind == platform::kMapNotify) return static_cast<WORD>(e.nCode) == static_cast<WORD>(commandKey.code);
  if (commandKey.kind == platform::kMapUpdateUI) return true;
  return e.nCode == commandKey.code;
}

}  // namespace

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The root map holds only the end marker and has no base, which is where each chain stops.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, platform::kMapEnd, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const {
  return findEntry(GetMessageMap(), &matchesMessage, message, 0);
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindReflectedEntry(platform::MapEntryKind kind, UINT messageOrCode) const {
  return findEntry(GetMessageMap(), &matchesReflected, kind, messageOrCode);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == CN_EVENT) return OnEvent(nID, static_cast<AFX_EVENT*>(pExtra), pHandlerInfo);
  CommandKey key{platform::kMapCommand, static_cast<UINT>(nCode), nID};
  AFX_NOTIFY* notify = nullptr;
  if (nCode == CN_UPDATE_COMMAND_UI) {
    key.kind = platform::kMapUpdateUI;
  } else if (HIWORD(static_cast<UINT>(nCode)) == WM_NOTIFY) {
    key.kind = platform::kMapNotify;
    key.code = LOWORD(static_cast<UINT>(nCode));
    notify = static_cast<AFX_NOTIFY*>(pExtra);
  }
  commandKey = key;
  const AFX_MSGMAP_ENTRY* entry = findEntry(GetMessageMap(), &matchesCommand, 0, 0);
  if (entry == nullptr) return FALSE;
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pmf = entry->pfn;
    return TRUE;
  }
  LRESULT ignored = 0;
  platform::MessageCall call;
  call.message = key.kind == platform::kMapNotify ? WM_NOTIFY : WM_COMMAND;
  call.id = nID;
  call.code = nCode;
  call.extra = notify != nullptr ? notify->pNMHDR : pExtra;
  // Thunks and handlers may write through result, so it must point somewhere even when the sender
  // wants no answer.
  call.result = notify != nullptr && notify->pResult != nullptr ? notify->pResult : &ignored;
  return entry->pfn(this, call);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (target == nullptr) return FALSE;
  // Cleared first so that a set flag afterwards proves the update handler called Enable itself.
  m_bEnableChanged = FALSE;
  BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  if (disableIfNoHandler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{};
    // Passing info makes this a lookup: the command handler is found but not run, and the item is
    // enabled exactly when one exists.
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return handled;
}
