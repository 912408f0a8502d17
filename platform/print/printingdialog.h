// The dialog a print job shows while it prints: caption "Printing...", the document's name, the printer
// ("on the <printer> on <port>"), the page being printed ("Page n") and Cancel. Modeless, owned by the
// job's window; Cancel (the button, Escape or the close box) marks the job cancelled, which the job reads
// between its page calls. The job calls pumpMessages to let the dialog (and the thread's other windows)
// handle what is queued. Used on the job's thread; the window goes with the object.
#pragma once

#include "platform/win/dialog.h"

inline constexpr int IDC_PRINTING_DOCNAME = 0xE1F3;
inline constexpr int IDC_PRINTING_PRINTER = 0xE1F4;
inline constexpr int IDC_PRINTING_PAGE = 0xE1F5;

class CPrintingDialog : public CDialog {
 public:
  // Creates and shows the dialog.
  CPrintingDialog(CWnd* parent, const CString& documentName, const CString& printer, const CString& port);
  ~CPrintingDialog() override;
  CPrintingDialog(const CPrintingDialog&) = delete;
  CPrintingDialog& operator=(const CPrintingDialog&) = delete;

  void showPage(UINT page);
  bool cancelled() const { return cancelled_; }
  // Handles the calling thread's queued messages (the dialog's through IsDialogMessage).
  void pumpMessages();

 protected:
  void OnCancel() override;

 private:
  bool cancelled_ = false;
};
