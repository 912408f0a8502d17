/*
 * Runs the document/view printing of a view: it registers with its document, paints, prints page
 * by page and opens or closes a preview. A print command builds a CPrintInfo that carries the
 * printer DC, the page range and the continue flag through the whole job, and the overridable
 * hooks read and change it. OnBeginPrinting and OnEndPrinting come as a pair, so a job refused
 * before the first calls neither. A preview borrows the frame until OnEndPrintPreview gives it
 * back.
 */
#include "platform/print/view.h"

#include "platform/core/trace.h"
#include "platform/gdi/syscolors.h"
#include "platform/print/document.h"
#include "platform/print/framewnd.h"
#include "platform/print/previewview.h"
#include "platform/print/printerdc.h"
#include "platform/print/printingdialog.h"
#include "platform/win/afxmessagebox.h"
#include "platform/win/cursor.h"
#include "platform/win/filedialog.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

// Enables the main window again when the job ends, however it ends.
class MainWindowDisabled {
 public:
  MainWindowDisabled() : main_(AfxGetMainWnd()) {
    // A main window that is already disabled is forgotten here, so the destructor does not enable
    // a window that something else disabled.
    if (main_ != nullptr && main_->IsWindowEnabled()) {
      main_->EnableWindow(FALSE);
    } else {
      main_ = nullptr;
    }
  }
  ~MainWindowDisabled() {
    if (main_ != nullptr && ::IsWindow(main_->m_hWnd)) main_->EnableWindow(TRUE);
  }
  MainWindowDisabled(const MainWindowDisabled&) = delete;
  MainWindowDisabled& operator=(const MainWindowDisabled&) = delete;

 private:
  CWnd* main_;
};

// The printer DC of the job, lent to a CDC for the job's calls (CPrintInfo deletes the DC).
class JobDC : public CDC {
 public:
  explicit JobDC(HDC dc) {
    Attach(dc);
    m_bPrinting = TRUE;
  }
  // Detaching leaves the CDC base nothing to delete; the DC would otherwise be deleted a second
  // time with the CPrintInfo.
  ~JobDC() override { Detach(); }
  JobDC(const JobDC&) = delete;
  JobDC& operator=(const JobDC&) = delete;
};

// Asks for the file a print-to-file job writes; empty when the user cancels.
CString askPrintFile(CWnd* parent) {
  CFileDialog dialog(FALSE, "prn", "output.prn", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Printer Files (*.prn)|*.prn|All Files (*.*)|*.*||", parent);
  dialog.m_ofn.lpstrTitle = "Print to File";
  return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

// The frame's caption comes first, the document's title only when there is no frame or its caption
// is empty; the result can still be empty.
CString jobTitle(CView* view) {
  CString title;
  if (CFrameWnd* frame = view->GetParentFrame()) frame->GetWindowText(title);
  if (title.IsEmpty() && view->GetDocument() != nullptr) title = view->GetDocument()->GetTitle();
  return title;
}

}  // namespace

CView::~CView() {
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

// The search starts at the parent and climbs through any windows between, so the nearest enclosing
// frame wins; null when there is none.
CFrameWnd* CView::GetParentFrame() const {
  for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) return frame;
  }
  return nullptr;
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

int CView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The creation parameter is cast unchecked: whoever creates a view must pass a CCreateContext or
  // null. With null the view stays without a document.
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  if (context != nullptr && context->m_pCurrentDoc != nullptr) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

// Views must therefore be allocated with new, and nothing may touch one after its window is
// destroyed.
void CView::PostNcDestroy() { delete this; }

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

// With the maximum at 0xFFFF, page 1 leaves the flag set and page 2 clears it, so the print loop
// stops before a second StartPage. An override that finds the end itself must set the flag after
// calling this. Painting on screen passes no info.
void CView::OnPrepareDC(CDC*, CPrintInfo* info) {
  if (info != nullptr && info->GetMaxPage() == 0xFFFF) info->m_bContinuePrinting = info->m_nCurPage == 1;
}

void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
  CPrintDialog* dialog = info->m_pPD;
  dialog->m_pd.hwndOwner = GetSafeHwnd();
  if (info->m_bPreview || info->m_bDirect) {
    // A DC or device names already present are kept; the default printer is asked for only when
    // both are absent.
    if (dialog->m_pd.hDC == nullptr && dialog->m_pd.hDevNames == nullptr && !dialog->GetDefaults()) {
      if (!info->m_bPreview) AfxMessageBox("No printer is installed.", MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
  } else {
    dialog->m_pd.nFromPage = static_cast<WORD>(info->GetMinPage());
    dialog->m_pd.nToPage = static_cast<WORD>(info->GetMaxPage());
    if (dialog->DoModal() != IDOK) return FALSE;
  }
  // The DC goes into the print dialog's structure, where runPrintJob takes it from.
  if (dialog->m_pd.hDC == nullptr) dialog->m_pd.hDC = platform::print::makePrinterDC(dialog->m_pd);
  return dialog->m_pd.hDC != nullptr ? TRUE : FALSE;
}

// The info lives here, outside runPrintJob, so the DC it deletes outlasts the JobDC that borrows
// it.
void CView::OnFilePrint() {
  CPrintInfo info;
  runPrintJob(info);
}

void CView::OnFilePrintDirect() {
  CPrintInfo info;
  info.m_bDirect = TRUE;
  runPrintJob(info);
}

void CView::runPrintJob(CPrintInfo& info) {
  if (!OnPreparePrinting(&info)) return;
  CString output;
  if (info.m_pPD->PrintToFile()) {
    output = askPrintFile(this);
    // OnBeginPrinting has not run yet, so leaving here owes no OnEndPrinting.
    if (output.IsEmpty()) return;
  }
  const CString title = jobTitle(this);
  DOCINFO document;
  // DOCINFO holds bare pointers into title and output, which must stay alive and unchanged through
  // StartDoc. A null output means the printer rather than a file.
  document.lpszDocName = title;
  document.lpszOutput = output.IsEmpty() ? nullptr : static_cast<LPCSTR>(output);

  JobDC dc(info.m_pPD->m_pd.hDC);
  OnBeginPrinting(&dc, &info);
  MainWindowDisabled mainDisabled;
  CPrintingDialog status(this, title, info.m_pPD->GetDeviceName(), info.m_pPD->GetPortName());
  const int job = StartDoc(dc.m_hDC, &document);
  if (job == SP_ERROR) {
    // The status window goes before the message box, and OnEndPrinting still runs because
    // OnBeginPrinting did.
    status.DestroyWindow();
    AfxMessageBox("Could not start the print job.", MB_OK | MB_ICONEXCLAMATION);
    OnEndPrinting(&dc, &info);
    return;
  }
  info.m_nJobNumber = static_cast<UINT>(job);

  // The requested range is cut to the document's: pages 2 to 9 of a document with 1 to 5 print 2
  // to 5. A request for 7 to 9 gives 7 to 5, and the loop runs no page.
  const UINT from = std::max(info.GetFromPage(), info.GetMinPage());
  const UINT to = std::min(info.GetToPage(), info.GetMaxPage());
  bool failed = false;
  for (info.m_nCurPage = from; info.m_nCurPage <= to && info.m_bContinuePrinting; ++info.m_nCurPage) {
    OnPrepareDC(&dc, &info);
    // Tested before StartPage, so stopping here leaves no empty page behind.
    if (!info.m_bContinuePrinting) break;
    status.showPage(info.m_nCurPage);
    status.pumpMessages();
    if (status.cancelled()) break;
    // Worked out anew for each page, after OnPrepareDC, because the conversion to logical units
    // depends on the mapping that hook may have set.
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    dc.DPtoLP(&info.m_rectDraw);
    if (StartPage(dc.m_hDC) < 0) {
      failed = true;
      break;
    }
    OnPrint(&dc, &info);
    if (EndPage(dc.m_hDC) < 0) {
      failed = true;
      break;
    }
    status.pumpMessages();
    if (status.cancelled()) break;
  }
  // A cancel noticed after the last page still aborts the whole document, and m_bDocumentSent is
  // then left untouched.
  if (failed || status.cancelled()) {
    AbortDoc(dc.m_hDC);
  } else {
    info.m_bDocumentSent = EndDoc(dc.m_hDC) > 0 ? TRUE : FALSE;
  }
  status.DestroyWindow();
  OnEndPrinting(&dc, &info);
}

void CView::OnFilePrintPreview() {
  if (ownPreviewState_ != nullptr) return;  // a preview of this view is showing
  ownPreviewState_ = std::make_unique<CPrintPreviewState>();
  if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), ownPreviewState_.get())) {
    TRACE0("Error: DoPrintPreview failed.\n");
    // Without this reset the check at the top would refuse every later preview.
    ownPreviewState_.reset();
    AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
  }
}

BOOL CView::DoPrintPreview(UINT toolbarId, CView* printView, CRuntimeClass* previewViewClass,
                           CPrintPreviewState* state) {
  CFrameWnd* frame = GetParentFrame();
  if (frame == nullptr || previewViewClass == nullptr || printView == nullptr || state == nullptr) return FALSE;
  CObject* made = previewViewClass->CreateObject();
  auto* preview = dynamic_cast<CPreviewView*>(made);
  if (preview == nullptr) {
    // Reached for an object of another class too, which would leak; deleting null does nothing.
    delete made;
    return FALSE;
  }
  preview->m_pPreviewState = state;
  preview->m_pOrigView = this;
  // Preview mode is entered before the toolbar is made, so each failure below must leave it again
  // with the same state.
  frame->OnSetPreviewMode(TRUE, state);
  if (!preview->CreateToolBar(frame, toolbarId)) {
    frame->OnSetPreviewMode(FALSE, state);
    delete preview;  // never a window
    return FALSE;
  }
  CCreateContext context;
  context.m_pCurrentDoc = GetDocument();
  context.m_pCurrentFrame = frame;
  // A view's creation fails only before its window exists (its WM_CREATE never refuses).
  if (!preview->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST,
                       &context)) {
    ::DestroyWindow(preview->GetToolBarWindow());
    frame->OnSetPreviewMode(FALSE, state);
    delete preview;
    return FALSE;
  }
  // The lambda captures nothing, as a plain function pointer requires, and finds the preview
  // through the frame's active view when called.
  frame->m_lpfnCloseProc = [](CFrameWnd* previewFrame) {
    if (auto* shown = dynamic_cast<CPreviewView*>(previewFrame->GetActiveView())) shown->OnPreviewClose();
  };
  frame->SetActiveView(preview);
  if (!preview->SetPrintView(printView)) {
    // The preview has a window by now and ends through its own closing path. TRUE keeps
    // OnFilePrintPreview from reporting a failure and resetting the state a second time.
    preview->OnPreviewClose();
    return TRUE;
  }
  frame->RecalcLayout();
  preview->SetCurrentPage(preview->m_pPreviewInfo->GetMinPage(), TRUE);
  return TRUE;
}

void CView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT, CPreviewView* view) {
  // Runs first, while the DC and print info still exist; they go with the preview view.
  OnEndPrinting(dc, info);
  CFrameWnd* frame = view->GetParentFrame();
  if (frame != nullptr) frame->OnSetPreviewMode(FALSE, view->m_pPreviewState);
  if (frame != nullptr) frame->SetActiveView(view->m_pOrigView);
  ::DestroyWindow(view->GetToolBarWindow());
  // Copied out because the view is gone after DestroyWindow; the frame was fetched early for the
  // same reason.
  CPrintPreviewState* state = view->m_pPreviewState;
  view->DestroyWindow();  // the preview view deletes itself
  if (frame != nullptr) frame->RecalcLayout();
  // Only a state made by OnFilePrintPreview is freed; one passed in by another caller of
  // DoPrintPreview stays theirs.
  if (state == ownPreviewState_.get()) ownPreviewState_.reset();
}
