// JEXLogin: the suite's login prompt (template 165), which the host runs at its start and whenever the user
// logs in again. DoLogin claims the workstation's terminal log and runs the dialog modally: a name and, while
// user security is on, a password (ES_PASSWORD), checked against the users file for the system
// administration module "JXSA" and company "00" (rights.h: verifyLogin). A success leaves the user's record
// in sessionLogin, from where the host copies it into the terminal log and every module it starts.
//
//   - Opening: a terminal log left at the path by an earlier session is reported (message 592) and removed;
//     then the log is created anew (replacing, read and write). When either fails the record layer's status
//     is shown with the text "WINTRM%02d.LOG" (the session's terminal-log number) and the dialog runs
//     without a log. With a log the password row shows only while security is on.
//   - Log In (IDOK): a blank name beeps (message 62) and keeps the dialog. Otherwise the name and password,
//     blank-padded to eight, are checked. When the users file refuses them and they are the installed master
//     login (masterloginsetting.h), the user logs in with full access under that name. A missing users file
//     otherwise shows 591 after verifyLogin's 580 and cancels the login; an unknown name or wrong password
//     shows 585, clears both edits and puts the focus on the name. The first Log In closes the log whatever
//     its outcome; a success ends the dialog with IDOK.
//   - Exit (IDCANCEL), Escape and the Close box close the log, remove its file and end with IDCANCEL.
//   - Tool tips name the name and password edits and the two buttons.
// The typed password lives only in loginPassword and the edit while it is checked: both are wiped before
// Log In returns; nothing shows or logs it.
//
// Window thread only; the dialog runs modally on the thread that calls DoLogin.
#pragma once

#include <cstdint>
#include <string>

#include "brimla/data/rights.h"
#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/jexdialog.h"
#include "platform/win/edit.h"
#include "platform/win/staticctrl.h"

class JEXLogin : public jexDialog {
  DECLARE_DYNAMIC(JEXLogin)

 public:
  static constexpr std::size_t loginTextSize = 10;

  explicit JEXLogin(CWnd* parent);
  ~JEXLogin() override;

  // Remembers the terminal log's path and runs the dialog: IDOK after a successful login, else IDCANCEL.
  int DoLogin(const char* logPath);
  // The record a successful login filled: sessionLogin.
  LoginRecord* getLoginRecord();
  // The typed name, blank-padded to eight.
  char* getLoginName();

  CStatic passwordLabel;
  CEdit passwordEdit;
  CEdit nameEdit;
  CtrlButton okButton;
  CtrlButton cancelButton;
  std::string logPath;
  char loginName[loginTextSize] = {};
  char loginPassword[loginTextSize] = {};
  std::int16_t logSlot = -1;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  void OnOkButton();
  void OnCancelButton();
  void OnClose();
  BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);

  DECLARE_MESSAGE_MAP()

 private:
  void setUpLog();
  void showLogFailure(std::int16_t status);
  void closeLog();
  void clearTyped();
  void endLogin(const LoginRecord& record);
};
