// CDummyView: the hidden view a print or preview job of a jexDialog runs on. A dialog has no view of its own,
// so each job makes a hidden frame holding one of these; its print callbacks go to the owner dialog's print
// operations (reportprinting.h), and startPreview runs the print preview with CMyPreviewView in the frame.
//
// Forwarding, each doing nothing more without an owner (OnPreparePrinting then answers FALSE):
// OnPreparePrinting the owner's; OnBeginPrinting the owner's, then CView's; OnPrepareDC and OnPrint the
// owner's only; OnEndPrinting sets `done`, then the owner's, then CView's.
//
// The view belongs to its frame (it deletes itself with its window); the owner and the job are not owned.
// Window thread only.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/print/view.h"

class jexDialog;
struct PrintJobState;

class CDummyView : public CView {
  DECLARE_DYNCREATE(CDummyView)

 public:
  CDummyView() = default;

  void setOwner(jexDialog* dialog) { owner = dialog; }
  // The job whose frame holds this view.
  void setJob(PrintJobState* printJob) { job = printJob; }
  // Shows the print preview of the owner's job in this view's frame (the frame is shown once it runs).
  void startPreview();

  void OnDraw(CDC* dc) override;
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  // Ends the preview: the frame hidden, the owner given the focus and its job ended (endPrintJob); the frame
  // goes; WM_PREVIEW_DONE is posted to sessionWindow.
  void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) override;

  BYTE done = 0;  // set once OnEndPrinting has run
  jexDialog* owner = nullptr;
  PrintJobState* job = nullptr;
};
