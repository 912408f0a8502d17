// MFC's CFrameWnd as the print and preview work uses it: a top-level frame holding one view (its pane,
// AFX_IDW_PANE_FIRST) below the control bars docked on it, routing commands to its active view first.
//
//  - LoadFrame creates the frame with the resource id's string as its title (when the resources hold
//    one) and, from the context, the view of the context's view class showing its document.
//  - Layout: the bars dock along the top and bottom (platform/win/toolbar.h); RecalcLayout, run after each
//    WM_SIZE, gives the rest of the client area to the visible pane.
//  - Commands: OnCmdMsg offers a command to the active view, then to the frame itself.
//  - Preview mode: OnSetPreviewMode(TRUE) hides the frame's other bars and its pane and keeps which were
//    shown in the preview state; FALSE shows them again. While a close procedure is set (the preview's),
//    WM_CLOSE calls it instead of closing the frame.
//  - The frame object deletes itself when its window is destroyed (PostNcDestroy), and so do its views.
//    Used on the thread that created it.
#pragma once

#include "platform/print/doctemplate.h"
#include "platform/win/cwnd.h"

#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
#define FWS_ADDTOTITLE 0x00008000L

class CDocument;
class CView;
struct CPrintPreviewState;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd() = default;
  ~CFrameWnd() override = default;

  // Creates the frame window (hidden unless the style has WS_VISIBLE); FALSE when it cannot be created.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                         CCreateContext* context = nullptr);
  // Creates the context's view as the frame's pane; FALSE when it cannot be made.
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  // Sends the initial update to the views and shows the frame when `makeVisible`.
  void InitialUpdateFrame(CDocument* document, BOOL makeVisible);

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  CDocument* GetActiveDocument() const;
  // Docks the bars and places the pane in the area they leave.
  virtual void RecalcLayout(BOOL notify = TRUE);
  virtual void OnSetPreviewMode(BOOL preview, CPrintPreviewState* state);
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // Called by WM_CLOSE instead of closing, while set.
  void (*m_lpfnCloseProc)(CFrameWnd* frame) = nullptr;
  UINT m_nIDHelp = 0;

 protected:
  void PostNcDestroy() override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnClose();

  CView* m_pViewActive = nullptr;

  DECLARE_MESSAGE_MAP()
};
