// The error dialogs, which show the message the error display (errordisplay.h) has just composed: they read
// errorHeader, errorTitle, errorBody and errorNumber while they run and change nothing.
//
// Cerrprocdlg1 (template 129) is the summary: the header line (control 707) and the title (1002) over OK and
// Details (1000); Details is greyed for a message without body lines. Details hides the summary and runs the
// details view with the summary as its parent; when that closes, the summary closes with IDOK. For a message
// of the file-full set (IsFileFullMessage) only the details view is shown, without a parent, and the summary
// ends with IDOK before it is ever shown.
//
// Cerrprocdlg2 (template 130) is the details view: header, title and the body (708) in 8.5-point Courier New,
// its top-left corner on its owner's (an unowned one keeps the template's place). For the file-full set the
// second button (1001) is hidden and the note 1005 is shown.
//
// OK ends either dialog with IDOK, Escape and the Close box with IDCANCEL; OnOK and OnCancel outside the
// modal loop do nothing.
//
// Cerrprocdlg1 is the class other modules and the launcher use to show the same dialog. Both dialogs enable
// automation when constructed; Cerrprocdlg1's interface map answers its dispatch interface
// (IID_Ierrprocdlg1) with the dispatch part, Cerrprocdlg2's maps add nothing, and both dispatch maps are
// empty. Their references are their creator's alone, so OnFinalRelease (which calls the base's) never
// deletes a dialog on the stack (platform/win/automation.h).
//
// errorDialogDisplay is the error display's hook (errorhooks.h) that installDialogHooks installs: it runs
// Cerrprocdlg1 modally without a parent on the calling thread, also on a job worker, where the dialog belongs
// to the worker.
//
// Threads: each dialog lives on its caller's stack and is used on the thread that runs it.
#pragma once

#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/jexdialog.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/win/automation.h"

class ErrorDisplay;

// Cerrprocdlg1's dispatch interface: {7D38965E-1CDC-4EBE-B660-1A8C38D1CADC}.
inline constexpr IID IID_Ierrprocdlg1{0x7D38965E, 0x1CDC, 0x4EBE, {0xB6, 0x60, 0x1A, 0x8C, 0x38, 0xD1, 0xCA, 0xDC}};

class __attribute__((visibility("default"))) Cerrprocdlg1 : public jexDialog {
  DECLARE_DYNAMIC(Cerrprocdlg1)

 public:
  explicit Cerrprocdlg1(CWnd* parent = nullptr);
  ~Cerrprocdlg1() override;

  void OnFinalRelease() override;

  CtrlButton okButton;
  CtrlButton detailsButton;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnBtnDetails();

  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()
};

class Cerrprocdlg2 : public jexDialog {
  DECLARE_DYNAMIC(Cerrprocdlg2)

 public:
  explicit Cerrprocdlg2(CWnd* parent);
  ~Cerrprocdlg2() override;

  void OnFinalRelease() override;

  CtrlButton okButton;
  CtrlButton secondButton;
  CFont bodyFont;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // The file-full note's command: nothing.
  void OnFileFullNote();
  void OnClose();

  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  void moveOntoOwner();
};

// The error display that shows Cerrprocdlg1 (see above); lives for the process.
ErrorDisplay& errorDialogDisplay();
