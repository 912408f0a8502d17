#include "brimla/dialog/errordialogs.h"

#include "brimla/data/errordisplay.h"
#include "brimla/data/errorhooks.h"
#include "platform/win/button.h"

namespace {

constexpr UINT summaryTemplate = 129;
constexpr UINT detailsTemplate = 130;

constexpr int headerId = 707;
constexpr int bodyId = 708;
constexpr int detailsButtonId = 1000;
constexpr int secondButtonId = 1001;
constexpr int titleId = 1002;
constexpr int fileFullNoteId = 1005;

// The body's font: 8.5 points, in tenths.
constexpr int bodyPointSize = 85;
constexpr char bodyFace[] = "Courier New";

void showOkPictures(CtrlButton& button) {
  button.SetBitmaps(253, 254, 255, 252);
  button.SizeToContent();
}

void showDetailsPictures(CtrlButton& button) {
  button.SetBitmaps(326, 327, 328, 325);
  button.SizeToContent();
}

bool inModalLoop(const CWnd& window) { return (window.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) != 0; }

class ErrorDialogDisplay final : public ErrorDisplay {
 public:
  void show(const ComposedError&) override {
    Cerrprocdlg1 dialog(nullptr);
    dialog.DoModal();
  }
};

}  // namespace

// The summary

IMPLEMENT_DYNAMIC(Cerrprocdlg1, jexDialog)

BEGIN_MESSAGE_MAP(Cerrprocdlg1, jexDialog)
ON_CONTROL(BN_CLICKED, detailsButtonId, OnBtnDetails)
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(Cerrprocdlg1, jexDialog)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(Cerrprocdlg1, jexDialog)
INTERFACE_PART(Cerrprocdlg1, IID_Ierrprocdlg1, Dispatch)
END_INTERFACE_MAP()

Cerrprocdlg1::Cerrprocdlg1(CWnd* parent) : jexDialog(summaryTemplate, parent) { EnableAutomation(); }

Cerrprocdlg1::~Cerrprocdlg1() = default;

void Cerrprocdlg1::OnFinalRelease() { jexDialog::OnFinalRelease(); }

void Cerrprocdlg1::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, detailsButtonId, detailsButton);
}

BOOL Cerrprocdlg1::OnInitDialog() {
  jexDialog::OnInitDialog();
  showOkPictures(okButton);
  showDetailsPictures(detailsButton);
  if (errorBody[0] == '\0') detailsButton.EnableWindow(FALSE);
  if (IsFileFullMessage(errorNumber)) {
    Cerrprocdlg2 details(nullptr);
    details.DoModal();
    OnOK();
  }
  SetDlgItemText(headerId, errorHeader);
  SetDlgItemText(titleId, errorTitle);
  return TRUE;
}

void Cerrprocdlg1::OnOK() {
  if (inModalLoop(*this)) EndDialog(IDOK);
}

void Cerrprocdlg1::OnCancel() {
  if (inModalLoop(*this)) EndDialog(IDCANCEL);
}

void Cerrprocdlg1::OnBtnDetails() {
  ShowWindow(SW_HIDE);
  Cerrprocdlg2 details(this);
  details.DoModal();
  OnOK();
}

// The details view

IMPLEMENT_DYNAMIC(Cerrprocdlg2, jexDialog)

BEGIN_MESSAGE_MAP(Cerrprocdlg2, jexDialog)
ON_COMMAND(fileFullNoteId, OnFileFullNote)
ON_WM_CLOSE()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(Cerrprocdlg2, jexDialog)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(Cerrprocdlg2, jexDialog)
END_INTERFACE_MAP()

Cerrprocdlg2::Cerrprocdlg2(CWnd* parent) : jexDialog(detailsTemplate, parent) { EnableAutomation(); }

Cerrprocdlg2::~Cerrprocdlg2() = default;

void Cerrprocdlg2::OnFinalRelease() { jexDialog::OnFinalRelease(); }

void Cerrprocdlg2::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, secondButtonId, secondButton);
}

BOOL Cerrprocdlg2::OnInitDialog() {
  jexDialog::OnInitDialog();
  showOkPictures(okButton);
  showDetailsPictures(secondButton);
  moveOntoOwner();
  if (IsFileFullMessage(errorNumber)) {
    secondButton.ShowWindow(SW_HIDE);
    if (CWnd* note = GetDlgItem(fileFullNoteId)) note->ShowWindow(SW_SHOW);
  }
  SetDlgItemText(headerId, errorHeader);
  SetDlgItemText(titleId, errorTitle);
  SetDlgItemText(bodyId, errorBody);
  bodyFont.CreatePointFont(bodyPointSize, bodyFace);
  if (CWnd* body = GetDlgItem(bodyId)) body->SetFont(&bodyFont, TRUE);
  return TRUE;
}

void Cerrprocdlg2::moveOntoOwner() {
  CWnd* owner = GetParent();
  if (owner == nullptr) return;
  CRect ownerRect;
  owner->GetWindowRect(&ownerRect);
  SetWindowPos(nullptr, ownerRect.left, ownerRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Cerrprocdlg2::OnOK() {
  if (inModalLoop(*this)) EndDialog(IDOK);
}

void Cerrprocdlg2::OnCancel() {
  if (inModalLoop(*this)) EndDialog(IDCANCEL);
}

void Cerrprocdlg2::OnFileFullNote() {}

void Cerrprocdlg2::OnClose() { jexDialog::OnClose(); }

ErrorDisplay& errorDialogDisplay() {
  static ErrorDialogDisplay display;
  return display;
}
