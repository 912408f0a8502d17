/*
 * Asks a second user for a name and password and ends with IDOK only when that login is accepted
 * and its record holds the right asked for. The constructor stores the request, OnOkButton reads
 * and checks the login, and grants compares the returned record with the request. Cancel, Escape
 * and the Close box meet in cancelPermission, which empties the password field first.
 */
#include "brimla/ranges/csuperpermisdlg.h"

#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/rights.h"
#include "brimla/ranges/typedlogin.h"
#include "platform/core/passwordhash.h"

namespace {

constexpr UINT permissionTemplate = 171;

constexpr int nameEditId = 1002;
constexpr int passwordEditId = 1007;

constexpr std::int16_t permissionRoutine = 0;
constexpr std::int16_t messageUnknownUser = 585;
constexpr std::int16_t messageNotSupervisor = 590;

constexpr std::int16_t specialRightMode = 1;
constexpr std::int16_t programRightMode = 2;
constexpr std::int16_t fullAccessRight = 99;

void showPermissionMessage(std::int16_t message) { showError(permissionRoutine, message, "", 0, 0); }

}  // namespace

IMPLEMENT_DYNAMIC(CSuperPermisDlg, jexDialog)

BEGIN_MESSAGE_MAP(CSuperPermisDlg, jexDialog)
ON_COMMAND(IDOK, OnOkButton)
ON_COMMAND(IDCANCEL, OnCancelButton)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CSuperPermisDlg::CSuperPermisDlg(std::int16_t mode, const char* prefixText, const char* company, std::int16_t program,
                                 std::int16_t right)
    : jexDialog(permissionTemplate, nullptr),
      permissionMode(mode),
      permissionPrefix(prefixText != nullptr ? prefixText : ""),
      permissionCompany(company != nullptr ? company : ""),
      permissionProgram(program),
      permissionRight(right) {}

// The mode stays 0 here, and grants refuses any request until permissionMode is set to 1 or 2.
CSuperPermisDlg::CSuperPermisDlg(CWnd* parent) : jexDialog(permissionTemplate, parent) {}

CSuperPermisDlg::~CSuperPermisDlg() { platform::wipeSecret(loginPassword, sizeof loginPassword); }

void CSuperPermisDlg::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, passwordEditId, passwordEdit);
  DDX_Control(dx, nameEditId, nameEdit);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, IDCANCEL, cancelButton);
}

BOOL CSuperPermisDlg::OnInitDialog() {
  jexDialog::OnInitDialog();
  okButton.SetBitmaps(253, 254, 255, 252);
  okButton.SizeToContent();
  cancelButton.SetBitmaps(229, 251, 230, 250);
  cancelButton.SizeToContent();
  nameEdit.SetTextAndFormat(static_cast<std::int16_t>(loginTextLength), "", 'L');
  passwordEdit.SetTextAndFormat(static_cast<std::int16_t>(loginTextLength), "", 'L');
  GotoDlgCtrl(&nameEdit);
  return FALSE;
}

// Enter through the base dialog and the button's own command run the same check.
void CSuperPermisDlg::OnOK() { OnOkButton(); }

void CSuperPermisDlg::OnCancel() { cancelPermission(); }

void CSuperPermisDlg::OnClose() { cancelPermission(); }

void CSuperPermisDlg::OnCancelButton() {
  GotoDlgCtrl(&cancelButton);
  cancelPermission();
}

void CSuperPermisDlg::cancelPermission() {
  wipeLoginField(passwordEdit, &passwordEdit);
  EndDialog(IDCANCEL);
}

void CSuperPermisDlg::OnOkButton() {
  GotoDlgCtrl(&okButton);
  readLoginText(nameEdit, loginName, 'L');
  // A blank name keeps the dialog as it is, the typed password with it.
  if (isBlank(loginName) != 0) {
    showPermissionMessage(beepMessage);
    GotoDlgCtrl(&nameEdit);
    return;
  }
  readLoginText(passwordEdit, loginPassword, 'L');
  // The edit is emptied as soon as its text is copied, so it is blank whichever way the check
  // ends.
  wipeLoginField(passwordEdit, &passwordEdit);
  const bool programRight = permissionMode == programRightMode;
  LoginRecord supervisor{};
  const std::int16_t answer = verifyLogin(loginName, loginPassword, programRight ? permissionPrefix : "",
                                          programRight ? permissionCompany : "", &supervisor, false);
  // Wiped before the answer is looked at, so both refusals and the IDOK ending leave with an empty
  // buffer.
  platform::wipeSecret(loginPassword, sizeof loginPassword);
  if (answer != loginAccepted) {
    showPermissionMessage(messageUnknownUser);
    EndDialog(IDCANCEL);
    return;
  }
  if (!grants(supervisor)) {
    showPermissionMessage(messageNotSupervisor);
    EndDialog(IDCANCEL);
    return;
  }
  EndDialog(IDOK);
}

bool CSuperPermisDlg::grants(const LoginRecord& supervisor) const {
  if (permissionMode == programRightMode) {
    return testRightsBit(supervisor, permissionProgram, permissionRight) != 0;
  }
  if (permissionMode != specialRightMode) return false;
  if (permissionRight == fullAccessRight) return supervisor.fullAccess != 0;
  // The lookup works on a local copy of the record. Right 3, for example, asks for special right
  // 103; a null answer means there is no such right and counts as not held.
  LoginRecord copy = supervisor;
  const std::uint8_t* held = specialRightByte(copy, 100 + permissionRight);
  return held != nullptr && *held != 0;
}
