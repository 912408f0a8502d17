#include "brimla/ranges/jexlogin.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/session.h"
#include "brimla/ranges/masterloginsetting.h"
#include "brimla/ranges/typedlogin.h"
#include "platform/core/passwordhash.h"
#include "platform/win/tooltip.h"

namespace {

constexpr UINT loginTemplate = 165;

constexpr int nameEditId = 1002;
constexpr int passwordEditId = 1007;
constexpr int passwordLabelId = 1053;

constexpr std::int16_t loginRoutine = 0;
constexpr std::int16_t messageUnknownUser = 585;
constexpr std::int16_t messageLoginRefused = 591;
constexpr std::int16_t messageStaleLog = 592;

constexpr char loginModule[] = "JXSA";
constexpr char loginCompany[] = "00";
constexpr std::int16_t logOpenMode = 1;

constexpr std::size_t tipLength = 79;

struct ControlTip {
  int id;
  const char* text;
};

constexpr ControlTip controlTips[] = {
    {nameEditId, "Type your login name"},
    {passwordEditId, "Type your password"},
    {IDOK, "Enter HVT-Jexmoor"},
    {IDCANCEL, "Exit HVT-Jexmoor"},
};

void showLoginMessage(std::int16_t message, const char* text) { showError(loginRoutine, message, text, 0, 0); }

}  // namespace

IMPLEMENT_DYNAMIC(JEXLogin, jexDialog)

BEGIN_MESSAGE_MAP(JEXLogin, jexDialog)
ON_COMMAND(IDOK, OnOkButton)
ON_COMMAND(IDCANCEL, OnCancelButton)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
ON_WM_CLOSE()
END_MESSAGE_MAP()

JEXLogin::JEXLogin(CWnd* parent) : jexDialog(loginTemplate, parent) {}

JEXLogin::~JEXLogin() {
  closeLog();
  platform::wipeSecret(loginPassword, sizeof loginPassword);
}

int JEXLogin::DoLogin(const char* path) {
  logPath = path != nullptr ? path : "";
  return DoModal() == IDOK ? IDOK : IDCANCEL;
}

LoginRecord* JEXLogin::getLoginRecord() { return &sessionLogin; }

char* JEXLogin::getLoginName() { return loginName; }

void JEXLogin::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, passwordLabelId, passwordLabel);
  DDX_Control(dx, passwordEditId, passwordEdit);
  DDX_Control(dx, nameEditId, nameEdit);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, IDCANCEL, cancelButton);
}

BOOL JEXLogin::OnInitDialog() {
  jexDialog::OnInitDialog();
  okButton.SetBitmaps(363, 364, 365, 362);
  okButton.SizeToContent();
  cancelButton.SetBitmaps(374, 348, 349, 346);
  cancelButton.SizeToContent();
  nameEdit.LimitText(static_cast<int>(loginTextLength));
  passwordEdit.LimitText(static_cast<int>(loginTextLength));
  setUpLog();
  if (logSlot >= 0) {
    const int shown = isSecurityOn() == 1 ? SW_SHOW : SW_HIDE;
    passwordLabel.ShowWindow(shown);
    passwordEdit.ShowWindow(shown);
  }
  return TRUE;
}

void JEXLogin::setUpLog() {
  std::error_code error;
  if (std::filesystem::exists(logPath, error)) {
    showLoginMessage(messageStaleLog, "");
    const FileStatus removal = removeFile(logPath.c_str());
    if (removal != FS_OK) {
      showLogFailure(removal);
      return;
    }
  }
  const FileStatus creation = createFile(logPath.c_str(), true, logOpenMode, logSlot);
  if (creation != FS_OK) {
    logSlot = -1;
    showLogFailure(creation);
  }
}

void JEXLogin::showLogFailure(std::int16_t status) {
  char logName[24] = {};
  std::snprintf(logName, sizeof logName, "WINTRM%02d.LOG", static_cast<int>(getTermLogNumber()));
  showLoginMessage(status, logName);
}

void JEXLogin::closeLog() {
  if (logSlot < 0) return;
  closeFile(logSlot);
  logSlot = -1;
}

void JEXLogin::clearTyped() {
  nameEdit.SetWindowText("");
  wipeLoginField(passwordEdit, nullptr);
  std::memset(loginName, 0, sizeof loginName);
  platform::wipeSecret(loginPassword, sizeof loginPassword);
}

void JEXLogin::OnOkButton() {
  readLoginText(nameEdit, loginName, 'P');
  readLoginText(passwordEdit, loginPassword, 'P');
  if (isBlank(loginName) != 0) {
    platform::wipeSecret(loginPassword, sizeof loginPassword);
    closeLog();
    showLoginMessage(beepMessage, "");
    nameEdit.SetFocus();
    return;
  }
  LoginRecord record{};
  const std::int16_t answer = verifyLogin(loginName, loginPassword, loginModule, loginCompany, &record, false);
  const bool master = answer != loginAccepted && isInstalledMasterLogin(loginName, loginPassword);
  platform::wipeSecret(loginPassword, sizeof loginPassword);
  wipeLoginField(passwordEdit, nullptr);
  if (master) {
    record.fullAccess = 1;
    sessionLogin.fullAccess = 1;
    std::memcpy(record.name, loginName, sizeof record.name);
  } else if (answer == loginNoUsersFile) {
    showLoginMessage(messageLoginRefused, "");
    OnCancelButton();
    return;
  } else if (answer == loginUnknownUser) {
    showLoginMessage(messageUnknownUser, "");
    closeLog();
    clearTyped();
    nameEdit.SetFocus();
    return;
  }
  endLogin(record);
}

void JEXLogin::endLogin(const LoginRecord& record) {
  setSessionLogin(&record);
  std::memcpy(sessionLogin.name, loginName, sizeof sessionLogin.name);
  sessionLogin.name[loginTextLength] = '\0';
  closeLog();
  EndDialog(IDOK);
}

void JEXLogin::OnCancelButton() {
  clearTyped();
  closeLog();
  removeFile(logPath.c_str());
  EndDialog(IDCANCEL);
}

void JEXLogin::OnClose() { OnCancelButton(); }

BOOL JEXLogin::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
  auto* request = reinterpret_cast<NMTTDISPINFOA*>(header);
  if ((request->uFlags & TTF_IDISHWND) == 0) return FALSE;
  const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom));
  char text[toolTipTextSize] = "";
  const ControlTip* tip = nullptr;
  for (const ControlTip& candidate : controlTips) {
    if (candidate.id == id) tip = &candidate;
  }
  if (tip != nullptr) {
    std::strncpy(text, tip->text, sizeof text - 1);
  } else if (id != 0) {
    getToolTipText(static_cast<UINT>(id), text);
  }
  std::strncpy(request->szText, text, tipLength);
  request->szText[tipLength] = '\0';
  request->lpszText = request->szText;
  request->hinst = nullptr;
  *result = 0;
  return id != 0 ? TRUE : FALSE;
}
