/*
 * Builds the frame's window, its view and their layout, and switches the frame in and out of
 * preview. The creation context travels from LoadFrame through CreateEx to OnCreate, which hands
 * it to OnCreateClient to make the view. m_pViewActive ties the rest together: creation fills it,
 * leaving the preview puts the former view back, and command routing and the document lookup read
 * it. OnSetPreviewMode(FALSE) needs the state object that the TRUE call filled, since that object
 * holds what is to be restored.
 */
#include "platform/print/framewnd.h"

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/print/document.h"
#include "platform/print/previewview.h"
#include "platform/print/view.h"
#include "platform/win/cursor.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"
#include "platform/win/toolbar.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// Goes by the control id alone, both ends of the range included. A hidden bar therefore still gets
// WM_SIZEPARENT and has to decide itself to take no room.
bool isBar(HWND window) {
  const int id = ::GetDlgCtrlID(window);
  return id >= AFX_IDW_CONTROLBAR_FIRST && id <= AFX_IDW_CONTROLBAR_LAST;
}

// Shown by its own style, whether or not the frame is.
bool hasVisibleStyle(HWND window) { return (::GetWindowLong(window, GWL_STYLE) & WS_VISIBLE) != 0; }

}  // namespace

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  char title[256] = "";
  ::LoadString(nullptr, resourceId, title, sizeof title);
  m_nIDHelp = resourceId;
  LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE));
  // FWS_ADDTOTITLE is a framework flag and no window style, so it is taken out here.
  // WS_CLIPCHILDREN keeps the frame's own painting off the bars and the view.
  return CreateEx(0, className, title, (style & ~FWS_ADDTOTITLE) | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 640,
                  480, parent != nullptr ? parent->m_hWnd : nullptr, nullptr, context);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  return OnCreateClient(cs, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (context == nullptr || context->m_pNewViewClass == nullptr) return TRUE;
  CObject* made = context->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CView*>(made);
  // Covers both a failed CreateObject and a class that is no CView; deleting null does nothing.
  if (view == nullptr) {
    delete made;
    return FALSE;
  }
  if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST, context)) {
    return FALSE;  // the view deleted itself with its window, or was never a window
  }
  if (m_pViewActive == nullptr) m_pViewActive = view;
  RecalcLayout();
  return TRUE;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
  // The views are updated before the frame is shown, so its first painting finds them ready. The
  // next sibling is read from the child afterwards, so OnInitialUpdate must leave that window
  // alive.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (auto* view = dynamic_cast<CView*>(CWnd::FromHandlePermanent(child))) view->OnInitialUpdate();
  }
  if (makeVisible) {
    ShowWindow(SW_SHOW);
    UpdateWindow();
  }
}

void CFrameWnd::SetActiveView(CView* view, BOOL) { m_pViewActive = view; }

CDocument* CFrameWnd::GetActiveDocument() const {
  return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL) {
  if (m_hWnd == nullptr) return;
  AFX_SIZEPARENTPARAMS layout{};
  ::GetClientRect(m_hWnd, &layout.rect);
  layout.bStretch = TRUE;
  // The pane is placed after the loop, because the rectangle is final once every bar has taken its
  // share. With one 30 pixel bar at the top of an 800 x 600 client area, the pane gets 800 x 570
  // at (0, 30).
  HWND pane = nullptr;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (isBar(child)) {
      ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    } else if (::GetDlgCtrlID(child) == AFX_IDW_PANE_FIRST) {
      pane = child;
    }
  }
  if (pane == nullptr) return;
  const RECT& rest = layout.rect;
  ::MoveWindow(pane, rest.left, rest.top, std::max<LONG>(0, rest.right - rest.left),
               std::max<LONG>(0, rest.bottom - rest.top), TRUE);
}

void CFrameWnd::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state) {
  if (preview) {
    state->lpfnCloseProc = m_lpfnCloseProc;
    state->hiddenWindows.clear();
    // Windows hidden before the preview stay off the list, so leaving the preview does not bring
    // them up.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (hasVisibleStyle(child) && ::GetDlgCtrlID(child) != AFX_IDW_PREVIEW_BAR) {
        state->hiddenWindows.push_back(child);
      }
    }
    for (HWND window : state->hiddenWindows) ::ShowWindow(window, SW_HIDE);
    // The print view gives up the pane's id while the preview view holds it.
    if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != nullptr) {
      state->nIDMainPane = static_cast<UINT>(m_pViewActive->SetDlgCtrlID(AFX_IDW_PANE_SAVE));
      state->pViewActiveOld = m_pViewActive;
    }
  } else {
    m_lpfnCloseProc = state->lpfnCloseProc;
    if (state->pViewActiveOld != nullptr && ::IsWindow(state->pViewActiveOld->m_hWnd)) {
      state->pViewActiveOld->SetDlgCtrlID(static_cast<int>(state->nIDMainPane));
      m_pViewActive = state->pViewActiveOld;
    }
    for (HWND window : state->hiddenWindows) {
      if (::IsWindow(window)) ::ShowWindow(window, SW_SHOW);
    }
    state->hiddenWindows.clear();
  }
  RecalcLayout();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized frame has no useful client area; a layout then would shrink the pane to nothing.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnClose() {
  if (m_lpfnCloseProc != nullptr) {
    m_lpfnCloseProc(this);
    return;
  }
  DestroyWindow();
}

void CFrameWnd::PostNcDestroy() { delete this; }
