// CtrlText: the data-bound edit control of a text field (left-justified; one character long until Setup or
// SetTextAndFormat gives the length): an edit window (CEdit) carrying the field description (OmniCtrl, type CT_TEXT).
// Registered as the runtime class "CtrlText".
//
// Typed keys go to keyFilter when it is set, else to OmniCtrl::IsValidKey with the key's flags; a refused key beeps and
// is dropped. F1 to F12 with a function key's scan code reach IsValidKey even when keyFilter refuses everything (F6
// opens the field's lookup). Entered with a click, the whole text is selected. While fileIoReady is set, gaining the
// focus sets up the dialog's toolbar, and losing it updates the toolbar and then formats the text again; while it is 0
// the focus changes neither, and SetFocus does nothing.
//
// The edit window, the key filter and the handlers are EditField's (editfield.h); a dialog binds the control to
// its template's edit control (DDX_Control), then describes the field with Setup, SetTextAndFormat and
// SetFileLink. Threads: the dialog's window thread.
#pragma once

#include "brimla/dialog/editfield.h"

class CtrlText : public EditField {
  DECLARE_DYNAMIC(CtrlText)

 public:
  CtrlText();
  explicit CtrlText(KeyFilter filter);
  ~CtrlText() override;

  // Takes the keyboard focus only while fileIoReady is set.
  void SetFocus() override;

 protected:
  DECLARE_MESSAGE_MAP()
};
