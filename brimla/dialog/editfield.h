// EditField: what the five data-bound edit controls (CtrlChar, CtrlText, CtrlDecimal, CtrlFloat, CtrlInt) share:
// an edit window (CEdit) carrying the field description (OmniCtrl), the key filter, and the handlers their
// message maps name. Each control class lists the handlers it uses in its own map, in its own order, and gives
// the base the few ways it differs (EditBehaviour).
//
//  - OnChar (WM_CHAR): the edit's selection recorded into selStart and selEnd, the key asked of keyFilter when it
//    is set, else of IsValidKey (with the message's flags or 0); accepted keys go to the edit, refused ones beep
//    (MessageBeep(0)) and are dropped.
//  - OnKeyDown (WM_KEYDOWN): F1 to F12 offered to IsValidKey with the key's scan code, whose answer is not used
//    (F6 opens the field's lookup), then the edit's own handling.
//  - OnPaste (WM_PASTE, which the edit also sends itself for Ctrl+V and Shift+Insert): into a numeric field the
//    whole clipboard text is refused, with the beep, when typing would refuse any of its characters (keyFilter's
//    answer for each when it is set); an accepted paste marks the field changed.
//  - OnEditChange (reflected EN_CHANGE): every change of the window's text marks the field changed, by key or
//    command; SetFromFile and Reformat put the mark back as they found it.
//  - OnSetFocus, OnLButtonUp, OnLButtonDblClk: the edit's own handling, then the field's select-all on a click.
//  - OnEditSetFocus and OnEditKillFocus (reflected EN_SETFOCUS and EN_KILLFOCUS), only while fileIoReady is set:
//    gaining the focus sets up the dialog's toolbar (the numeric controls first format the text again and select
//    all of it); losing it formats the text again, updates the toolbar before or after that or not at all, then
//    the base kill-focus handling. Both answer FALSE, so the dialog is told as well.
//
// GetWnd answers the control once it has its window (null before, so the field keeps its texts in its buffers);
// SetLength sets only the edit's text limit (SetTextAndFormat stores the length); SetFocus takes the keyboard
// focus. SetReadOnly is in both bases: OmniCtrl::SetReadOnly sets the field's mark, CEdit::SetReadOnly the
// window's. Threads: the dialog's window thread.
#pragma once

#include <cstdint>

#include "brimla/dialog/omnictrl.h"
#include "platform/win/edit.h"

// How one edit control class differs from the others.
struct EditBehaviour {
  // The typed character's flags word goes to IsValidKey (else 0).
  bool charFlagsToKeyFilter = false;
  // Function keys reach IsValidKey only with a function key's scan code (0x3B to 0x58).
  bool functionScanCodesOnly = false;
  // Gaining the focus formats the text again and selects all of it before the toolbar is set up.
  bool selectAllOnGainFocus = false;
  enum class Toolbar { afterReformat, beforeReformat, untouched };
  // Where losing the focus updates the dialog's toolbar.
  Toolbar toolbarOnLeave = Toolbar::afterReformat;
};

class EditField : public CEdit, public OmniCtrl {
 public:
  // A control's own key filter: whether the typed character may go in.
  using KeyFilter = bool (*)(UINT ch);

  ~EditField() override;

  CWnd* GetWnd() override;
  void SetLength(std::int16_t newLength) override;
  void SetFocus() override;

  // Asked instead of IsValidKey for every typed character; null asks IsValidKey.
  KeyFilter keyFilter = nullptr;

 protected:
  // `behaviour` must outlive the control (a class's constant).
  EditField(const EditBehaviour& behaviour, KeyFilter filter);

  virtual void OnChar(UINT ch, UINT repeat, UINT flags);
  virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnLButtonDblClk(UINT flags, CPoint point);
  virtual void OnSetFocus(CWnd* oldWindow);
  virtual BOOL OnEditSetFocus();
  virtual BOOL OnEditKillFocus();
  virtual BOOL OnEditChange();
  virtual LRESULT OnPaste(WPARAM, LPARAM);

 private:
  void recordSelection();
  bool pasteAccepted(const char* pasted);
  void updateParentToolbar();

  const EditBehaviour& behaviour_;
};
