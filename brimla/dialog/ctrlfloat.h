// CtrlFloat: the data-bound edit control of a number with 4 decimals (within +-9999999.9999, thirteen places, right-
// justified, "0.0000" at first): an edit window (CEdit) carrying the field description (OmniCtrl, type CT_FLOAT).
//
// Typed keys go to keyFilter when it is set, else to OmniCtrl::IsValidKey; a refused key beeps and is dropped. It has
// no key-down handling, so F6 opens no lookup. A paste is refused whole, with the beep, when typing would refuse one of
// its characters. Entered with a click, the whole text is selected. While fileIoReady is set, gaining the focus formats
// the text again, selects all of it and sets up the dialog's toolbar, and losing it formats the text again (the toolbar
// stays as it was); while it is 0 the focus changes neither.
//
// The edit window, the key filter and the handlers are EditField's (editfield.h); a dialog binds the control to
// its template's edit control (DDX_Control), then describes the field with Setup, SetTextAndFormat and
// SetFileLink. Threads: the dialog's window thread.
#pragma once

#include "brimla/dialog/editfield.h"

class CtrlFloat : public EditField {
 public:
  CtrlFloat();
  explicit CtrlFloat(KeyFilter filter);
  ~CtrlFloat() override;

 protected:
  DECLARE_MESSAGE_MAP()
};
