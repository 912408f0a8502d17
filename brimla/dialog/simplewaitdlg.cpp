/*
 * Creates the wait dialog and lets it delete itself; open lends it a flag on the stack so that a
 * failed Create never leads to a second delete.
 */
#include "brimla/dialog/simplewaitdlg.h"

BEGIN_MESSAGE_MAP(SimpleWaitDlg, CDialog)
ON_WM_CLOSE()
END_MESSAGE_MAP()

SimpleWaitDlg* SimpleWaitDlg::open(CWnd* parent) {
  bool deleted = false;
  auto* dialog = new SimpleWaitDlg;
  dialog->deletedMark_ = &deleted;
  if (dialog->Create(templateId, parent)) {
    // The flag ends with this call; PostNcDestroy must not write through the pointer later.
    dialog->deletedMark_ = nullptr;
    return dialog;
  }
  // A window that came and went has deleted the object already.
  if (!deleted) delete dialog;
  return nullptr;
}

void SimpleWaitDlg::setText(const char* text) { waitText.SetWindowText(text); }

void SimpleWaitDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, textId, waitText);
}

BOOL SimpleWaitDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void SimpleWaitDlg::PostNcDestroy() {
  if (deletedMark_ != nullptr) *deletedMark_ = true;
  delete this;
}
