#include "platform/print/printingdialog.h"

#include "platform/core/cformat.h"
#include "platform/win/filedialog.h"
#include "platform/win/msgqueue.h"

namespace {

using namespace platform;

constexpr DialogControl kControls[] = {
    cText("", IDC_PRINTING_DOCNAME, {8, 8, 144, 8}),
    cText("", IDC_PRINTING_PRINTER, {8, 20, 144, 16}),
    cText("", IDC_PRINTING_PAGE, {8, 40, 144, 8}),
    defPushButton("Cancel", IDCANCEL, {55, 56, 50, 14}),
};

constexpr DialogTemplate kTemplate = commonDialogTemplate("Printing...", 160, 78, kControls);

}  // namespace

CPrintingDialog::CPrintingDialog(CWnd* parent, const CString& documentName, const CString& printer,
                                 const CString& port) {
  if (!CreateIndirect(&kTemplate, parent)) return;
  SetDlgItemText(IDC_PRINTING_DOCNAME, documentName);
  CString where = "on the ";
  where += printer;
  if (!port.IsEmpty()) {
    where += " on ";
    where += port;
  }
  SetDlgItemText(IDC_PRINTING_PRINTER, where);
  ShowWindow(SW_SHOW);
  UpdateWindow();
}

CPrintingDialog::~CPrintingDialog() {
  if (m_hWnd != nullptr) DestroyWindow();
}

void CPrintingDialog::showPage(UINT page) {
  if (m_hWnd == nullptr) return;
  CString text;
  text.Format("Page %u", page);
  SetDlgItemText(IDC_PRINTING_PAGE, text);
  UpdateWindow();
}

void CPrintingDialog::pumpMessages() {
  MSG message;
  while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      cancelled_ = true;
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (m_hWnd != nullptr && IsDialogMessage(&message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessage(&message);
  }
}

void CPrintingDialog::OnCancel() {
  cancelled_ = true;
  if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
}
