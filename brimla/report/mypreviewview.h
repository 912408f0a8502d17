// CMyPreviewView: the preview view of a jexDialog's preview job. Its Print button prints the job the dialog
// stored (the same spool file) and then closes the preview; its Close button closes it. Both mark the job's
// preview as closed by the user, so that its hidden frame goes as the preview ends.
//
// The view belongs to its frame; the owner and the job are not owned. Window thread only.
#pragma once

#include "platform/print/previewview.h"

class jexDialog;
struct PrintJobState;

class CMyPreviewView : public CPreviewView {
  DECLARE_DYNCREATE(CMyPreviewView)

 public:
  CMyPreviewView() = default;

  void setOwner(jexDialog* dialog) { owner = dialog; }
  void setJob(PrintJobState* previewJob) { job = previewJob; }

  // AFX_ID_PREVIEW_CLOSE and AFX_ID_PREVIEW_PRINT.
  void OnPreviewClose();
  void OnPreviewPrint();

  jexDialog* owner = nullptr;
  PrintJobState* job = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
};
