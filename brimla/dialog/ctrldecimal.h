// CtrlDecimal: the data-bound edit control of an amount (2 decimals within +-999999999.99, thirteen places, right-
// justified): an edit window (CEdit) carrying the field description (OmniCtrl, type CT_DECIMAL).
//
// Typed keys go to keyFilter when it is set, else to OmniCtrl::IsValidKey; a refused key beeps and is dropped. F1 to
// F12 reach IsValidKey (F6 opens the field's lookup). A paste is refused whole, with the beep, when typing would refuse
// one of its characters. Entered with a click, the whole text is selected. While fileIoReady is set, gaining the focus
// formats the text again, selects all of it and sets up the dialog's toolbar, and losing it formats the text again (the
// toolbar stays as it was); while it is 0 the focus changes neither.
//
// The edit window, the key filter and the handlers are EditField's (editfield.h); a dialog binds the control to
// its template's edit control (DDX_Control), then describes the field with Setup, SetTextAndFormat and
// SetFileLink. Threads: the dialog's window thread.
#pragma once

#include "brimla/dialog/editfield.h"

class CtrlDecimal : public EditField {
 public:
  CtrlDecimal();
  explicit CtrlDecimal(KeyFilter filter);
  ~CtrlDecimal() override;

 protected:
  DECLARE_MESSAGE_MAP()
};
