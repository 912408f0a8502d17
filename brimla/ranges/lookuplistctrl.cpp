#include "brimla/ranges/lookuplistctrl.h"

IMPLEMENT_DYNAMIC(LookupListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(LookupListCtrl, CListCtrl)
ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

DWORD LookupListCtrl::hiddenStyles() const {
  switch (hiddenBars) {
    case horizontalBar:
      return WS_HSCROLL;
    case verticalBar:
      return WS_VSCROLL;
    default:
      return WS_HSCROLL | WS_VSCROLL;
  }
}

void LookupListCtrl::HideScrollBars(int type, int which) {
  if (type == 1) mode = regionClip;
  if (type == 2) mode = styleStrip;
  hiddenBars = which;
  if (m_hWnd != nullptr) ModifyStyle(hiddenStyles(), 0, SWP_FRAMECHANGED);
}

void LookupListCtrl::OnNcCalcSize(BOOL validRects, NCCALCSIZE_PARAMS* params) {
  ModifyStyle(hiddenStyles(), 0);
  CListCtrl::OnNcCalcSize(validRects, params);
}
