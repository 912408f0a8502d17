/*
 * Handles the Print and Close commands of a preview. Both mark the job as closed by the user
 * before the base class ends the preview, and printing also runs through the close handler. Owner
 * and job may each be null, in which case their step is skipped.
 */
#include "brimla/report/mypreviewview.h"

#include "brimla/dialog/jexdialog.h"
#include "brimla/report/reportprinting.h"
#include "platform/print/framewnd.h"

IMPLEMENT_DYNCREATE(CMyPreviewView, CPreviewView)

BEGIN_MESSAGE_MAP(CMyPreviewView, CPreviewView)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
END_MESSAGE_MAP()

void CMyPreviewView::OnPreviewPrint() {
  // Hidden before printing starts, since the frame is closed only after printReport returns.
  if (CFrameWnd* frame = GetParentFrame()) frame->ShowWindow(SW_HIDE);
  if (job != nullptr) job->previewClosed = 1;
  if (owner != nullptr) {
    // Page length, width and page count come from the values the dialog stored with the job, so
    // the print matches the preview.
    owner->printReport(owner->jobSpoolFile, static_cast<short>(owner->jobLinesPerPage),
                       static_cast<short>(owner->jobLineWidth), owner->jobPages);
  }
  // Must come last: the view does not outlive it, so no member may be used after it.
  OnPreviewClose();
}

void CMyPreviewView::OnPreviewClose() {
  if (job != nullptr) job->previewClosed = 1;
  CPreviewView::OnPreviewClose();  // this view is gone afterwards
}
