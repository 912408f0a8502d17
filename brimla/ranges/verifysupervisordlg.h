// VerifySupervisorDlg: the master login's prompt (template 465) behind rights.h's verifySupervisor. It only
// collects a name and a password; its caller compares them with the master login.
//
//   - Verify (control 1066, and Enter): a blank name puts the focus on the name field, a blank password on
//     the password field, and the dialog stays; otherwise both are read, blank-padded to eight, into
//     loginName and loginPassword and the dialog ends with IDOK.
//   - Escape posts WM_CLOSE; the Close box ends the dialog with IDCANCEL.
// After IDOK the caller takes the texts with takeLogin, which wipes the dialog's password; the destructor
// wipes it too. The password edit is ES_PASSWORD and is emptied once read.
//
// Window thread only; runs modally on the calling thread.
#pragma once

#include "brimla/data/logincode.h"
#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/ctrltext.h"
#include "brimla/dialog/jexdialog.h"

class VerifySupervisorDlg : public jexDialog {
  DECLARE_DYNAMIC(VerifySupervisorDlg)

 public:
  explicit VerifySupervisorDlg(CWnd* parent);
  ~VerifySupervisorDlg() override;

  // Copies the typed name and password out and wipes the dialog's password.
  void takeLogin(char (&name)[loginTextLength + 1], char (&password)[loginTextLength + 1]);

  char loginName[loginTextLength + 1] = {};
  char loginPassword[loginTextLength + 1] = {};
  CtrlText nameEdit;
  CtrlText passwordEdit;
  CtrlButton verifyButton;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void OnVerify();
  void OnClose();

  DECLARE_MESSAGE_MAP()
};
