// CSuperPermisDlg: the supervisor's permission (template 171), asked when the logged-in user may not do
// something (rights.h: askSupervisorPermission). Another user types a name and password; the dialog ends with
// IDOK when that user logs in and holds the right asked for, checked in a record of its own (sessionLogin is
// not changed).
//
//   - Mode 1 asks for a special right: permissionRight 1 to 7 is special right 100 + right, 99 full access;
//     any other value is never granted. The supervisor is checked without a module or company.
//   - Mode 2 asks for right permissionRight (1-16) of program permissionProgram (0-99) in the module and
//     company given, for which the supervisor's rights are loaded.
//   - OK (and Enter): a blank name beeps (message 62) and keeps the dialog. A name or password the users
//     file refuses shows 585, a supervisor without the right 590; either ends the dialog with IDCANCEL.
//   - Cancel, Escape and the Close box end it with IDCANCEL.
// The typed password is wiped from the dialog and the edit before OK returns; nothing shows or logs it.
//
// Window thread only; runs modally on the calling thread. The module prefix and company texts are the
// caller's and must outlive the dialog.
#pragma once

#include <cstdint>

#include "brimla/data/rights.h"
#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/ctrltext.h"
#include "brimla/dialog/jexdialog.h"

class CSuperPermisDlg : public jexDialog {
  DECLARE_DYNAMIC(CSuperPermisDlg)

 public:
  static constexpr std::size_t loginTextSize = 10;

  CSuperPermisDlg(std::int16_t mode, const char* prefixText, const char* company, std::int16_t program,
                  std::int16_t right);
  explicit CSuperPermisDlg(CWnd* parent);
  ~CSuperPermisDlg() override;

  char loginName[loginTextSize] = {};
  char loginPassword[loginTextSize] = {};
  std::int16_t permissionMode = 0;
  const char* permissionPrefix = "";
  const char* permissionCompany = "";
  std::int16_t permissionProgram = 0;
  std::int16_t permissionRight = 0;
  CtrlText passwordEdit;
  CtrlText nameEdit;
  CtrlButton okButton;
  CtrlButton cancelButton;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Answers FALSE: the focus is on the name field.
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void OnOkButton();
  void OnCancelButton();
  void OnClose();

  DECLARE_MESSAGE_MAP()

 private:
  // Empties the password field and ends the dialog with IDCANCEL.
  void cancelPermission();
  // Whether the supervisor's record holds what the dialog asks for.
  bool grants(const LoginRecord& supervisor) const;
};
