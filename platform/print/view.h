// MFC's CView: a frame's pane showing a document, and the document/view print architecture.
//
// Printing (OnFilePrint, the ID_FILE_PRINT command; ID_FILE_PRINT_DIRECT prints without the dialog):
//   1. OnPreparePrinting(info): the view sets the page range and answers DoPreparePrinting (the print
//      dialog, or the default printer without one for a direct job or a preview) and the printer DC
//      (platform/print/printinfo.h's maker); FALSE ends the job here, with nothing called after it.
//   2. Print to file: the Save As dialog "Print to File" names the file (Cancel ends the job).
//   3. OnBeginPrinting(dc, info); then StartDoc with the frame's title as document name (a failure:
//      AbortDoc, the message "Could not start the print job.", then OnEndPrinting).
//   4. For each page from GetFromPage to GetToPage while m_bContinuePrinting: OnPrepareDC(dc, info),
//      which may clear m_bContinuePrinting to stop before the page; StartPage; m_rectDraw = the printable
//      area in logical units; OnPrint(dc, info); EndPage.
//   5. EndDoc, or AbortDoc when a page call failed or the user cancelled; then OnEndPrinting(dc, info),
//      with m_bDocumentSent set when EndDoc sent the document.
//   While it prints the printing dialog "Printing..." is shown (the document, the printer and the page
//   number) and the main window disabled; the dialog's messages are handled between the page calls, and
//   its Cancel stops the job before the next page (AbortDoc).
// Preview (OnFilePrintPreview, ID_FILE_PRINT_PREVIEW): DoPrintPreview with the toolbar template
//   AFX_IDD_PREVIEW_TOOLBAR and CPreviewView; when it fails, the trace "Error: DoPrintPreview failed.\n"
//   and the message AFX_IDP_COMMAND_FAILURE. The preview calls OnPreparePrinting (with m_bPreview),
//   OnBeginPrinting on its preview DC, OnPrepareDC and OnPrint for each page it shows, and when it closes
//   OnEndPrintPreview, whose default runs OnEndPrinting, ends the frame's preview mode and destroys the
//   preview view (with its DC and print info: an override uses them before calling it), and frees the
//   preview state when OnFilePrintPreview made it.
// Defaults: OnPreparePrinting answers DoPreparePrinting; OnPrepareDC clears m_bContinuePrinting after the
// first page when the maximum page is unknown (0xFFFF); OnPrint calls OnDraw. The view deletes itself
// when its window is destroyed. Everything runs on the view's thread.
#pragma once

#include <memory>

#include "platform/print/printinfo.h"
#include "platform/win/cwnd.h"

#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define AFX_IDD_PREVIEW_TOOLBAR 30723
#define AFX_IDP_COMMAND_FAILURE 61705

class CDocument;
class CFrameWnd;
class CPreviewView;
struct CPrintPreviewState;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  CFrameWnd* GetParentFrame() const;

  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

  virtual BOOL OnPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view);

  // The print dialog (or, for a direct job or a preview, the default printer) and the printer DC into
  // info->m_pPD; FALSE when the user cancels or there is no printer DC.
  BOOL DoPreparePrinting(CPrintInfo* info);
  // Shows the preview in the frame: a `previewViewClass` view over `printView`'s pages with the toolbar
  // of template `toolbarId`; `state` (the caller's) keeps the frame's state until the preview ends.
  // FALSE when the toolbar or the preview view cannot be made; TRUE also when the preview ended while it
  // started (OnPreparePrinting refused: OnEndPrintPreview has run).
  BOOL DoPrintPreview(UINT toolbarId, CView* printView, CRuntimeClass* previewViewClass, CPrintPreviewState* state);

  // The print loop above; ID_FILE_PRINT and ID_FILE_PRINT_DIRECT.
  void OnFilePrint();
  void OnFilePrintPreview();

 protected:
  CView() = default;

  void PostNcDestroy() override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnPaint();
  void OnFilePrintDirect();

  CDocument* m_pDocument = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  friend class CDocument;
  void runPrintJob(CPrintInfo& info);

  // The state of the preview OnFilePrintPreview started, until OnEndPrintPreview.
  std::unique_ptr<CPrintPreviewState> ownPreviewState_;
};
