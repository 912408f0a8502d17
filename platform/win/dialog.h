// Dialogs from templates: the Win32 creation functions (CreateDialog*, DialogBox*, EndDialog, dialog units) and
// MFC's CDialog with data exchange (CDataExchange, DDX_*).
//
//   - Creating a dialog (modeless or modal): the template's font is made (the dialog owns it) and gives the
//     dialog base units; the dialog window ("#32770", platform/win/dialogmanager.h) is created hidden with the
//     template's styles (DS_MODALFRAME adds WS_EX_DLGMODALFRAME, DS_CONTROL makes a child dialog that is part of
//     its parent: WS_EX_CONTROLPARENT, no caption), its client area the template's size in dialog units, placed
//     at the template's position in the owner's client area (the parent's for a child dialog, the screen with
//     DS_ABSALIGN; centred with DS_CENTER); it gets WM_SETFONT.
//   - Then every control is created in template order (z-order and tab order) with the module's instance,
//     WS_CHILD and WS_EX_NOPARENTNOTIFY, and gets WM_SETFONT. The first BS_DEFPUSHBUTTON is the default button.
//     A control that cannot be created fails the whole dialog unless DS_NOFAILCREATE.
//   - Then WM_INITDIALOG(first tab stop, parameter); a TRUE answer puts the focus on that control (when the
//     dialog shows).
//   - A template with WS_VISIBLE shows the dialog at the end of a modeless creation; a modal dialog shows once
//     its loop first goes idle.
//   - Modal (DialogBox*, CDialog::DoModal): the owner (the top-level window of the parent given) is disabled for
//     the dialog's life; a nested message loop runs the dialog (idle work: WM_ENTERIDLE to the owner,
//     WM_KICKIDLE, ContinueModal) until EndDialog; then the owner is enabled again and activated when the dialog
//     was active, and the dialog is destroyed.
//   - A modal dialog may run on any thread, which then serves it while other threads go on.
//   - A dialog belongs to the thread that created it; CDialog objects are used on that thread. The template must
//     stay valid while the dialog is being created.
#pragma once

#include "platform/core/cfile.h"
#include "platform/win/cwnd.h"
#include "platform/win/dialogmanager.h"
#include "platform/win/dialogtemplate.h"
#include "platform/win/resources.h"

// Win32

// Modeless. Null when the template cannot be found or a control cannot be created.
HWND CreateDialogIndirectParam(HINSTANCE instance, const platform::DialogTemplate* dialogTemplate, HWND parent,
                               DLGPROC procedure, LPARAM parameter);
// The template by name or id from `instance`'s resources (null: through the chain).
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter);
// Modal: answers EndDialog's result, -1 when the dialog could not be made.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const platform::DialogTemplate* dialogTemplate, HWND parent,
                               DLGPROC procedure, LPARAM parameter);
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter);
// Ends a dialog with a result: a modal dialog's loop ends (any thread may call); a modeless dialog is
// hidden (not destroyed). FALSE for a window that is not a dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// Dialog units to pixels with the dialog's base units.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of the system's dialog font: low word the width, high word the height.
LONG GetDialogBaseUnits();

// MFC

// Thrown by CDataExchange::Fail; UpdateData answers FALSE for it.
class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)

 public:
  CUserException() = default;
};
[[noreturn]] void AfxThrowUserException();

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate);

  // The control with that id, remembered as the one a failure returns to; Fail when there is none.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Puts the focus back on the last prepared control (its text selected for an edit) and throws
  // CUserException.
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  int m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
};

// Binds the control `id` to `control` by subclassing it (once: a bound object is left as it is).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// A control's text to or from a string.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A check box's state (BST_*) to or from an int.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The checked radio button of the group starting at `id`, as its index in the group (-1 for none).
void DDX_Radio(CDataExchange* dx, int id, int& value);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);
  ~CDialog() override;

  // Modeless, from the resource chain (the module holding the template gives the controls' instance).
  virtual BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  // Modeless from a template in memory; `instance` null: the module holding the template.
  virtual BOOL CreateIndirect(const platform::DialogTemplate* dialogTemplate, CWnd* parent = nullptr,
                              HINSTANCE instance = nullptr);
  // Makes DoModal use this template instead of the one named at construction.
  BOOL InitModalIndirect(const platform::DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
  // Runs the dialog modally; answers EndDialog's result (IDOK, IDCANCEL, ...), -1 when it could not be made.
  virtual INT_PTR DoModal();
  void EndDialog(int result);

  // WM_INITDIALOG: the combo and list boxes get their template strings, then UpdateData(FALSE). Answers
  // TRUE: the focus goes to the first tab stop.
  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont* font);
  // IDOK: UpdateData(TRUE) and, when it succeeds, EndDialog(IDOK). IDCANCEL: EndDialog(IDCANCEL).
  virtual void OnOK();
  virtual void OnCancel();

  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* dx);
  // Keys for the dialog or its controls go through IsDialogMessage.
  BOOL PreTranslateMessage(MSG* message) override;
  BOOL IsDialogMessage(LPMSG message);

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  void SetDefID(UINT id);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT rect) const;
  CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  LPCSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  const platform::DialogTemplate* m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;

 protected:
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);
  // Whether the dialog is to be centred on its owner: a top-level template at (0, 0) without DS_CENTER,
  // DS_CENTERMOUSE or DS_ABSALIGN.
  BOOL CheckAutoCenter();

  DECLARE_MESSAGE_MAP()

 private:
  const platform::DialogTemplate* resolveTemplate(HMODULE* module) const;
  BOOL createFrom(const platform::DialogTemplate* dialogTemplate, HWND parent, HINSTANCE instance, bool modal);
  void executeDlgInit();

  const platform::DialogTemplate* createdFrom_ = nullptr;  // the template of the running dialog
};
