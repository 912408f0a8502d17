// CtrlComboBox: the data-bound combo box: a combo box window (CComboBox) carrying the field description (OmniCtrl, type
// CT_COMBO, length 255, left-justified). Registered as the runtime class "CtrlComboBox".
//
// The field has no file form (SaveToFile and SetFromFile answer false) and no key filter. Its two focus handlers are
// registered for the reflected notification codes 0x100 and 0x200 (EN_SETFOCUS and EN_KILLFOCUS), which a combo box
// never sends (it sends CBN_SETFOCUS and CBN_KILLFOCUS), so a focused combo box leaves the dialog's toolbar as it was.
// GetWnd answers the control itself once it has its window, SetFocus gives it the keyboard focus; SetLength stores the
// length only. Threads: the dialog's window thread.
#pragma once

#include "brimla/dialog/omnictrl.h"
#include "platform/win/combobox.h"

class CtrlComboBox : public CComboBox, public OmniCtrl {
  DECLARE_DYNAMIC(CtrlComboBox)

 public:
  CtrlComboBox();
  ~CtrlComboBox() override;

  CWnd* GetWnd() override;
  void SetFocus() override;

  // Whether the selected item's text is `text` (no selection reads as an empty text).
  bool IsSelectedText(const char* wanted) const;

 protected:
  // Reflected notifications 0x100 and 0x200; FALSE, so the dialog is told as well.
  virtual BOOL OnEditSetFocus();
  virtual BOOL OnEditKillFocus();

  DECLARE_MESSAGE_MAP()
};
