// The grid's enter states, keyboard navigation between enterable cells and the keyboard focus.
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "platform/gdi/syscolors.h"

COLORREF CGridCtrl::GetEnterStateColour(BYTE colourState) {
  if (colourState == colourStateWhite) return 0xFFFFFF;
  if (colourState == colourStateHighlight) return 0xFF9696;
  return GetSysColor(COLOR_BTNFACE);
}

LRESULT CGridCtrl::NotifyFocusCell() {
  return SendMessageToParent(focusCell.row, focusCell.col, static_cast<int>(GRIDN_TEXTCHANGED));
}

// Every body below is pending: each answers a neutral value and changes nothing.

void CGridCtrl::SetEnterState(int, short, short) {}

COLORREF CGridCtrl::GetCellStateColour(int, int, BOOL) { return GetEnterStateColour(colourStateButtonFace); }

BOOL CGridCtrl::FindNextEnterableCell(CCellID*, short, short, BOOL) { return FALSE; }

BOOL CGridCtrl::GetFirstEnterableCell(CCellID*) { return FALSE; }

BOOL CGridCtrl::IsCellEnterable(CCellID) { return FALSE; }

BOOL CGridCtrl::IsCellEnterableVisible(CCellID) { return FALSE; }

BOOL CGridCtrl::IsCellFullyVisible(int, int) { return FALSE; }

BOOL CGridCtrl::GetVisibleCornerCell(CCellID* cell, BOOL) {
  if (cell != nullptr) *cell = CCellID();
  return FALSE;
}

BOOL CGridCtrl::FindVisibleEnterableCell(CCellID* cell, BOOL) {
  if (cell != nullptr) *cell = CCellID();
  return FALSE;
}

void CGridCtrl::FocusAfterScroll(CCellID, short, short) {}

void CGridCtrl::OnSetFocus(CWnd* oldWindow) { CWnd::OnSetFocus(oldWindow); }

void CGridCtrl::OnKillFocus(CWnd* newWindow) { CWnd::OnKillFocus(newWindow); }
