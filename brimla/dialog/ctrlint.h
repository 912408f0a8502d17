// CtrlInt: the data-bound edit control of a 16-bit integer (within +-32767, six places with one kept for the sign,
// right-justified, zero shown empty): an edit window (CEdit) carrying the field description (OmniCtrl, type CT_INT).
//
// Typed keys go to keyFilter when it is set, else to OmniCtrl::IsValidKey; a refused key beeps and is dropped. F1 to
// F12 reach IsValidKey (F6 opens the field's lookup). A paste is refused whole, with the beep, when typing would refuse
// one of its characters. Entered with a click, the whole text is selected. While fileIoReady is set, gaining the focus
// formats the text again, selects all of it and sets up the dialog's toolbar, and losing it formats the text again and
// then updates the toolbar; while it is 0 the focus changes neither.
//
// The edit window, the key filter and the handlers are EditField's (editfield.h); a dialog binds the control to
// its template's edit control (DDX_Control), then describes the field with Setup, SetTextAndFormat and
// SetFileLink. Threads: the dialog's window thread.
#pragma once

#include "brimla/dialog/editfield.h"

class CtrlInt : public EditField {
 public:
  CtrlInt();
  explicit CtrlInt(KeyFilter filter);
  ~CtrlInt() override;

 protected:
  DECLARE_MESSAGE_MAP()
};
