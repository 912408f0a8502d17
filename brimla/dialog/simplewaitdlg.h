// SimpleWaitDlg: the small modeless wait dialog of background jobs and lock waits, from the host's template
// 176, its text in a CtrlStatic on control 1136. Enter, Escape and the Close box do nothing, so the user
// cannot end it; only its owner destroys it.
//
// Ownership: an instance lives on the heap, made by open, and deletes itself once its window is destroyed
// (PostNcDestroy). Window thread of its window only.
#pragma once

#include "brimla/dialog/ctrlstatic.h"
#include "platform/win/dialog.h"

class SimpleWaitDlg : public CDialog {
 public:
  static constexpr UINT templateId = 176;
  static constexpr int textId = 1136;

  // A new wait dialog, its window made modeless from template 176 with `parent` (null: none), not shown yet;
  // null, with nothing left behind, when the window cannot be made.
  static SimpleWaitDlg* open(CWnd* parent);
  // Sets the wait text.
  void setText(const char* text);

  CtrlStatic waitText;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnClose() {}
  void PostNcDestroy() override;

  DECLARE_MESSAGE_MAP()

 private:
  SimpleWaitDlg() = default;

  bool* deletedMark_ = nullptr;  // set when the object deletes itself
};
