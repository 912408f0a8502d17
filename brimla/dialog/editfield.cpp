#include "brimla/dialog/editfield.h"

#include <string>

#include "brimla/data/filetable.h"
#include "brimla/dialog/fieldhooks.h"
#include "platform/core/clipboard.h"
#include "platform/win/cursor.h"

namespace {

constexpr UINT firstFunctionKey = 0x70;  // F1
constexpr UINT lastFunctionKey = 0x7B;   // F12
constexpr UINT firstFunctionScanCode = 0x3B;
constexpr UINT lastFunctionScanCode = 0x58;

}  // namespace

EditField::EditField(const EditBehaviour& behaviour, KeyFilter filter) : keyFilter(filter), behaviour_(behaviour) {}

EditField::~EditField() = default;

CWnd* EditField::GetWnd() { return m_hWnd != nullptr ? this : nullptr; }

void EditField::SetLength(std::int16_t newLength) { LimitText(newLength); }

void EditField::SetFocus() { CWnd::SetFocus(); }

void EditField::recordSelection() {
  int start = 0;
  int end = 0;
  GetSel(start, end);
  selStart = start;
  selEnd = end;
}

void EditField::OnChar(UINT ch, UINT, UINT flags) {
  recordSelection();
  const bool accepted =
      keyFilter != nullptr ? keyFilter(ch) : IsValidKey(ch, behaviour_.charFlagsToKeyFilter ? flags : 0);
  if (accepted) {
    Default();
  } else {
    MessageBeep(0);
  }
}

void EditField::OnKeyDown(UINT key, UINT, UINT flags) {
  const UINT scanCode = flags & 0xFF;
  const bool scanCodeTaken =
      !behaviour_.functionScanCodesOnly || (scanCode >= firstFunctionScanCode && scanCode <= lastFunctionScanCode);
  if (key >= firstFunctionKey && key <= lastFunctionKey && scanCodeTaken) IsValidKey(key, scanCode);
  Default();
}

void EditField::OnLButtonUp(UINT flags, CPoint point) {
  Default();
  HandleLButtonUp(this, flags, point.x, point.y);
}

void EditField::OnLButtonDblClk(UINT, CPoint) {
  Default();
  HandleLButtonDblClk();
}

void EditField::OnSetFocus(CWnd*) {
  Default();
  HandleSetFocus();
}

BOOL EditField::OnEditSetFocus() {
  if (fileIoReady == 0) return FALSE;
  if (behaviour_.selectAllOnGainFocus) {
    Reformat();
    PostMessage(EM_SETSEL, 0, -1);
  }
  OnGainFocus();
  return FALSE;
}

void EditField::updateParentToolbar() {
  if (CWnd* parent = GetParent()) fieldHooks().updateToolbar(parent);
}

BOOL EditField::OnEditKillFocus() {
  if (fileIoReady == 0) return FALSE;
  if (behaviour_.toolbarOnLeave == EditBehaviour::Toolbar::beforeReformat) updateParentToolbar();
  Reformat();
  if (behaviour_.toolbarOnLeave == EditBehaviour::Toolbar::afterReformat) updateParentToolbar();
  CEdit::OnKillFocus(nullptr);
  return FALSE;
}

BOOL EditField::OnEditChange() {
  MarkChanged();
  return FALSE;
}

bool EditField::pasteAccepted(const char* pasted) {
  if (isNumeric == 0) return true;
  if (keyFilter != nullptr) {
    for (const char* next = pasted; *next != '\0'; ++next) {
      if (!keyFilter(static_cast<unsigned char>(*next))) return false;
    }
    return true;
  }
  recordSelection();
  return TypingAccepts(pasted);
}

LRESULT EditField::OnPaste(WPARAM, LPARAM) {
  std::string pasted = platform::clipboardText(m_hWnd);
  // What the edit inserts: a single-line edit takes the text up to its first line break.
  if ((GetStyle() & ES_MULTILINE) == 0) pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
  if (!pasteAccepted(pasted.c_str())) {
    MessageBeep(0);
    return 0;
  }
  MarkChanged();
  return Default();
}
