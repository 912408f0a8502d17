/*
 * Describes the combo box as a field in its constructor and answers questions about its window,
 * its focus and its selected text.
 */
#include "brimla/dialog/ctrlcombobox.h"

#include <cstring>

#include "brimla/data/filetable.h"
#include "platform/core/cstring.h"

IMPLEMENT_DYNAMIC(CtrlComboBox, CComboBox)

namespace {
constexpr UINT editSetFocusCode = 0x100;
constexpr UINT editKillFocusCode = 0x200;
}  // namespace

BEGIN_MESSAGE_MAP(CtrlComboBox, CComboBox)
ON_CONTROL_REFLECT_EX(editSetFocusCode, OnEditSetFocus)
ON_CONTROL_REFLECT_EX(editKillFocusCode, OnEditKillFocus)
END_MESSAGE_MAP()

CtrlComboBox::CtrlComboBox() {
  SetType(CT_COMBO);
  length = 255;
  justification = 'L';
}

CtrlComboBox::~CtrlComboBox() = default;

// Null until the window exists, so a caller must test the answer before using it.
CWnd* CtrlComboBox::GetWnd() { return m_hWnd != nullptr ? this : nullptr; }

void CtrlComboBox::SetFocus() { CWnd::SetFocus(); }

bool CtrlComboBox::IsSelectedText(const char* wanted) const {
  CString selected;
  const int index = GetCurSel();
  // Without a selection there is no item to read, so selected keeps its initial empty text. The
  // comparison below covers the whole text and is case-sensitive.
  if (index != CB_ERR) GetLBText(index, selected);
  return std::strcmp(selected.GetString(), wanted != nullptr ? wanted : "") == 0;
}

BOOL CtrlComboBox::OnEditSetFocus() {
  if (fileIoReady != 0) OnGainFocus();
  return FALSE;
}

BOOL CtrlComboBox::OnEditKillFocus() { return FALSE; }
