/*
 * Passes the print callbacks of one job to its owner dialog and carries a preview from start to
 * teardown. startPreview and OnEndPrintPreview share the job's starting flag: while it is set, an
 * ending preview leaves the frame and the job to startPreview; otherwise OnEndPrintPreview
 * disposes of both itself. Destroying the frame also deletes this view, so the teardown paths work
 * on locals from then on.
 */
#include "brimla/report/dummyview.h"

#include "brimla/data/errordisplay.h"
#include "brimla/data/session.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/report/mypreviewview.h"
#include "brimla/report/reportprinting.h"
#include "platform/core/trace.h"
#include "platform/print/framewnd.h"
#include "platform/win/afxmessagebox.h"
#include "platform/win/msgqueue.h"

IMPLEMENT_DYNCREATE(CDummyView, CView)

void CDummyView::OnDraw(CDC*) {}

BOOL CDummyView::OnPreparePrinting(CPrintInfo* info) {
  if (owner == nullptr) return FALSE;
  return owner->OnPreparePrinting(info);
}

void CDummyView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  if (owner == nullptr) return;
  owner->OnBeginPrinting(dc, info);
  CView::OnBeginPrinting(dc, info);
}

void CDummyView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  if (owner != nullptr) owner->OnPrepareDC(dc, info);
}

void CDummyView::OnPrint(CDC* dc, CPrintInfo* info) {
  if (owner != nullptr) owner->OnPrint(dc, info);
}

void CDummyView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
  if (owner == nullptr) return;
  done = 1;
  owner->OnEndPrinting(dc, info);
  CView::OnEndPrinting(dc, info);
}

void CDummyView::startPreview() {
  // Destroying the frame destroys this view: what follows that works on copies.
  jexDialog* dialog = owner;
  PrintJobState* previewJob = job;
  CFrameWnd* frame = GetParentFrame();
  const HWND frameWindow = frame != nullptr ? frame->m_hWnd : nullptr;
  if (dialog == nullptr || previewJob == nullptr || frame == nullptr) return;

  // The job holds the state because a successful DoPrintPreview returns while the preview is still
  // on screen and using it; a local would be gone by then.
  previewJob->previewState = std::make_unique<CPrintPreviewState>();
  previewJob->starting = true;
  const BOOL started =
      DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CMyPreviewView), previewJob->previewState.get());
  previewJob->starting = false;
  if (!started) {
    TRACE0("Error: DoPrintPreview failed.\n");
    AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    previewJob->previewState.reset();
    // The dialog's job is ended first, then the frame goes, and finishPrintJob comes last, using
    // saved pointers because this view is gone by then.
    endPrintJob(*dialog);
    ::DestroyWindow(frameWindow);
    finishPrintJob(*dialog, previewJob);
    return;
  }
  // OnEndPrinting sets done, so a nonzero value here means that printing ended before
  // DoPrintPreview returned.
  if (done != 0) {
    // The preview ended while it started (OnEndPrintPreview has restored the dialog).
    done = 0;
    showError(0, 798, "", 0, 0);
    ::DestroyWindow(frameWindow);
    finishPrintJob(*dialog, previewJob);
    return;
  }
  frame->ShowWindow(SW_SHOW);
  if (auto* preview = dynamic_cast<CMyPreviewView*>(frame->GetActiveView())) {
    preview->setOwner(dialog);
    preview->setJob(previewJob);
  }
}

void CDummyView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) {
  jexDialog* dialog = owner;
  PrintJobState* previewJob = job;
  CFrameWnd* frame = GetParentFrame();
  const HWND frameWindow = frame != nullptr ? frame->m_hWnd : nullptr;
  CView::OnEndPrintPreview(dc, info, point, view);
  bool closedByUser = false;
  // Without a live dialog window the focus change and endPrintJob are skipped.
  if (dialog != nullptr && ::IsWindow(dialog->m_hWnd)) {
    if (frame != nullptr) frame->ShowWindow(SW_HIDE);
    dialog->SetFocus();
    endPrintJob(*dialog);
    if (previewJob != nullptr && previewJob->previewClosed != 0) {
      previewJob->previewClosed = 0;
      closedByUser = true;
    }
  }
  // Posted before the early return, so the session window also hears of a preview that ended
  // during its start.
  if (sessionWindow != nullptr) sessionWindow->PostMessage(WM_PREVIEW_DONE, 0, 0);
  if (previewJob == nullptr || previewJob->starting) return;  // startPreview finishes it
  // The frame goes with its job; closed another way (its close box), it is closed once this call is over.
  if (closedByUser) {
    ::DestroyWindow(frameWindow);
  } else if (frameWindow != nullptr) {
    ::PostMessage(frameWindow, WM_CLOSE, 0, 0);
  }
  if (dialog != nullptr) finishPrintJob(*dialog, previewJob);
}
