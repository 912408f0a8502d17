// MFC's print preview: CPreviewView, the view a frame shows instead of its print view while a preview
// runs, with its toolbar, and CPreviewDC, the DC the print view draws a page on.
//
//  - Pages: the preview shows the print view's pages from its current page, one or two side by side (two
//    when OnPreparePrinting set m_nNumPreviewPages to 2 and the document has more than one page), each
//    a white sheet of the printer's paper size with a frame and a shadow on the application-workspace
//    grey. For each sheet the print view gets OnPrepareDC and OnPrint with m_nCurPage set, on a
//    CPreviewDC whose attribute DC is the printer DC and whose output is the window, scaled so that the
//    printer's pixels fit the sheet; a page for which OnPrepareDC clears m_bContinuePrinting is not
//    drawn and ends the document there (its page count becomes the maximum page).
//  - Zoom: out (the whole sheets fit the window), middle and in (one sheet at half and at full size on
//    the screen, scrolled with the window's scroll bars).
//  - The toolbar: a bar docked at the top of the frame (AFX_IDW_PREVIEW_BAR) holding the controls of the
//    dialog-bar template given to DoPrintPreview, whose commands go to the frame and from there to this
//    view: AFX_ID_PREVIEW_PRINT, NEXT, PREV, NUMPAGE (its text "One Page" while two show, "Two Page"
//    otherwise), ZOOMIN, ZOOMOUT and CLOSE, enabled as they apply (updated after each change and on
//    WM_IDLEUPDATECMDUI).
//  - Close (the command, the frame's close box, or Escape in the view) calls the print view's
//    OnEndPrintPreview, which ends the preview: the frame shows its print view again and this view is
//    destroyed (it deletes itself, its DCs and its print info). Print closes the preview and then sends
//    ID_FILE_PRINT to the print view.
//  - Used on its frame's thread.
#pragma once

#include <vector>

#include "platform/gdi/cdc.h"
#include "platform/print/view.h"

#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304
#define AFX_ID_PREVIEW_ZOOMIN 0xE305
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306
#define AFX_IDW_PREVIEW_BAR 0xE805
#define AFX_IDW_PANE_SAVE 0xEA21

// What a frame keeps of itself while it previews (CFrameWnd::OnSetPreviewMode); the caller of
// DoPrintPreview owns it and frees it once the preview has ended.
struct CPrintPreviewState {
  UINT nIDMainPane = AFX_IDW_PANE_FIRST;     // the print view's pane id, given back at the end
  CView* pViewActiveOld = nullptr;           // the view active before the preview
  std::vector<HWND> hiddenWindows;           // the frame's children the preview hid
  void (*lpfnCloseProc)(CFrameWnd*) = nullptr;  // the frame's close procedure before the preview
};

// A DC drawing the printer's pages into a preview sheet: the mapping is set on the attribute DC (the
// printer's, which answers every measure) and mirrored onto the output DC scaled by the sheet (objects
// are selected into both), so what a page draws lands on the sheet as it would on the paper. The preview view owns it;
// the two DCs it uses belong to others.
class CPreviewDC : public CDC {
 public:
  CPreviewDC() = default;
  ~CPreviewDC() override;

  // The output DC and where the printer's device pixel (0, 0) lies on it, with the scale numerator and
  // denominator from printer pixels to output pixels.
  void SetOutput(HDC output, POINT sheetOrigin, int scaleNum, int scaleDenom);
  void SetOutputDC(HDC dc) override;
  void ReleaseOutputDC() override;

  int SaveDC() override;
  BOOL RestoreDC(int level) override;
  int SetMapMode(int mode) override;
  CPoint SetWindowOrg(int x, int y) override;
  CPoint SetViewportOrg(int x, int y) override;
  CPoint OffsetViewportOrg(int dx, int dy) override;
  CSize SetWindowExt(int x, int y) override;
  CSize SetViewportExt(int x, int y) override;
  CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) override;
  CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) override;

 private:
  // Gives the output DC the attribute DC's mapping, scaled and moved onto the sheet.
  void mirrorMapping();
  // Gives the output DC the attribute DC's text colour, background colour and background mode, so a page
  // starts on the sheet as it starts on the paper (whatever the sheet's frame was drawn with).
  void mirrorAttributes();

  POINT origin_{0, 0};
  int scaleNum_ = 1;
  int scaleDenom_ = 1;
  // Output DC levels of the attribute DC's SaveDC levels, in order.
  std::vector<std::pair<int, int>> savedLevels_;
};

class CPreviewView : public CView {
  DECLARE_DYNCREATE(CPreviewView)

 public:
  enum ZoomState { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

  CPreviewView() = default;
  ~CPreviewView() override;

  // Takes the print view's job: a preview CPrintInfo, OnPreparePrinting (FALSE: the preview cannot show),
  // the preview DC over the printer DC and OnBeginPrinting.
  virtual BOOL SetPrintView(CView* printView);
  // Builds the toolbar on `frame` from the dialog-bar template; FALSE when the template is missing.
  BOOL CreateToolBar(CFrameWnd* frame, UINT templateId);

  void OnDraw(CDC* dc) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // The toolbar commands (the message map's).
  void OnPreviewClose();
  void OnPreviewPrint();
  void OnNextPage();
  void OnPrevPage();
  void OnNumPageChange();
  void OnZoomIn();
  void OnZoomOut();

  void SetCurrentPage(UINT page, BOOL redraw);
  UINT GetCurrentPage() const { return m_nCurrentPage; }
  UINT GetPagesShown() const { return m_nPages; }
  ZoomState GetZoomState() const { return m_nZoomState; }
  HWND GetToolBarWindow() const { return m_hToolBar; }
  // The sheets' rectangles in the client area, as last drawn.
  const std::vector<CRect>& sheetRects() const { return m_sheets; }

  CPrintPreviewState* m_pPreviewState = nullptr;
  CView* m_pOrigView = nullptr;
  CView* m_pPrintView = nullptr;
  CPreviewDC* m_pPreviewDC = nullptr;
  CPrintInfo* m_pPreviewInfo = nullptr;

 protected:
  void OnUpdateNextPage(CCmdUI* ui);
  void OnUpdatePrevPage(CCmdUI* ui);
  void OnUpdateNumPageChange(CCmdUI* ui);
  void OnUpdateZoomIn(CCmdUI* ui);
  void OnUpdateZoomOut(CCmdUI* ui);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  // The printer's paper in its device pixels and where its printable area starts on it.
  CSize paperSize() const;
  CPoint printableOffset() const;
  // Output pixels per printer pixel for the zoom state, as numerator / denominator.
  std::pair<int, int> scale() const;
  void layoutSheets();
  void updateScrollBars();
  void updateToolBar();
  void scrollBy(int bar, UINT code, UINT position);
  void drawSheet(CDC* dc, const CRect& sheet, UINT page, std::pair<int, int> scale);

  UINT m_nCurrentPage = 1;
  UINT m_nPages = 1;            // sheets shown
  UINT m_nMaxPages = 1;         // what OnPreparePrinting asked for (1 or 2)
  ZoomState m_nZoomState = ZOOM_OUT;
  CPoint m_scroll{0, 0};
  std::vector<CRect> m_sheets;
  HWND m_hToolBar = nullptr;
  HFONT m_toolBarFont = nullptr;
};
