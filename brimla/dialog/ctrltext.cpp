/*
 * Gives the shared edit field the settings of a text and lets fileIoReady decide whether SetFocus
 * acts.
 */
#include "brimla/dialog/ctrltext.h"

#include "brimla/data/filetable.h"

// The runtime class chain leads from CtrlText straight to CEdit; EditField does not appear in it.
IMPLEMENT_DYNAMIC(CtrlText, CEdit)

namespace {
constexpr EditBehaviour behaviour{.charFlagsToKeyFilter = true,
                                  .functionScanCodesOnly = true,
                                  .toolbarOnLeave = EditBehaviour::Toolbar::beforeReformat};
}  // namespace

// The class's entries in its order, then EN_CHANGE and WM_PASTE, which keep the changed mark.
BEGIN_MESSAGE_MAP(CtrlText, EditField)
  ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, OnEditKillFocus)
  ON_CONTROL_REFLECT_EX(EN_SETFOCUS, OnEditSetFocus)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETFOCUS()
  ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEditChange)
  ON_MESSAGE(WM_PASTE, OnPaste)
END_MESSAGE_MAP()

CtrlText::CtrlText() : CtrlText(nullptr) {}

CtrlText::CtrlText(KeyFilter filter) : EditField(behaviour, filter) {
  SetType(CT_TEXT);
  length = 1;
  justification = 'L';
}

CtrlText::~CtrlText() = default;

void CtrlText::SetFocus() {
  // Holds back only calls made through this method; a click or the dialog's tab order can still
  // focus the window.
  if (fileIoReady != 0) CWnd::SetFocus();
}
