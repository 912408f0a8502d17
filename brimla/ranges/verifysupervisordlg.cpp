/*
 * Collects a login in two fixed buffers that outlive the window, so the caller can fetch them with
 * takeLogin after DoModal has returned. The Verify button and Enter meet in OnVerify, Escape and
 * the Close box in OnClose. Both ways out wipe the password edit before EndDialog, while the
 * control still exists.
 */
#include "brimla/ranges/verifysupervisordlg.h"

#include <cstring>

#include "brimla/data/fields.h"
#include "brimla/ranges/typedlogin.h"
#include "platform/core/passwordhash.h"

namespace {

constexpr UINT verifyTemplate = 465;

constexpr int nameEditId = 1064;
constexpr int passwordEditId = 1065;
constexpr int verifyButtonId = 1066;

}  // namespace

IMPLEMENT_DYNAMIC(VerifySupervisorDlg, jexDialog)

BEGIN_MESSAGE_MAP(VerifySupervisorDlg, jexDialog)
ON_COMMAND(verifyButtonId, OnVerify)
ON_WM_CLOSE()
END_MESSAGE_MAP()

VerifySupervisorDlg::VerifySupervisorDlg(CWnd* parent) : jexDialog(verifyTemplate, parent) {}

VerifySupervisorDlg::~VerifySupervisorDlg() { platform::wipeSecret(loginPassword, sizeof loginPassword); }

void VerifySupervisorDlg::takeLogin(char (&name)[loginTextLength + 1], char (&password)[loginTextLength + 1]) {
  std::memcpy(name, loginName, sizeof name);
  std::memcpy(password, loginPassword, sizeof password);
  platform::wipeSecret(loginPassword, sizeof loginPassword);
}

void VerifySupervisorDlg::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, nameEditId, nameEdit);
  DDX_Control(dx, passwordEditId, passwordEdit);
  DDX_Control(dx, verifyButtonId, verifyButton);
}

BOOL VerifySupervisorDlg::OnInitDialog() {
  jexDialog::OnInitDialog();
  verifyButton.SetBitmaps(253, 254, 255, 252);
  verifyButton.SizeToContent();
  nameEdit.SetTextAndFormat(static_cast<std::int16_t>(loginTextLength), "", 'L');
  passwordEdit.SetTextAndFormat(static_cast<std::int16_t>(loginTextLength), "", 'L');
  return TRUE;
}

void VerifySupervisorDlg::OnOK() { OnVerify(); }

// Goes through OnClose so that Escape wipes the password edit too.
void VerifySupervisorDlg::OnCancel() { PostMessage(WM_CLOSE); }

void VerifySupervisorDlg::OnClose() {
  wipeLoginField(passwordEdit, &passwordEdit);
  EndDialog(IDCANCEL);
}

void VerifySupervisorDlg::OnVerify() {
  // Mode 'P' keeps leading blanks: " ab" is stored as " ab" followed by five blanks.
  readLoginText(nameEdit, loginName, 'P');
  readLoginText(passwordEdit, loginPassword, 'P');
  // The name is tested first, so with both blank the focus goes there. Only the copy is wiped; the
  // edit keeps the typed password for the next try.
  if (isBlank(loginName) != 0) {
    platform::wipeSecret(loginPassword, sizeof loginPassword);
    GotoDlgCtrl(&nameEdit);
    return;
  }
  if (isBlank(loginPassword) != 0) {
    GotoDlgCtrl(&passwordEdit);
    return;
  }
  wipeLoginField(passwordEdit, &passwordEdit);
  EndDialog(IDOK);
}
