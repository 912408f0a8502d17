// The grid's mouse handling: presses, moves, releases, double clicks, the right button and the wheel.
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"

// Every body below is pending: each answers a neutral value and changes nothing.

CPoint CGridCtrl::GetPointClicked(int, int, const CPoint&) { return CPoint(0, 0); }

void CGridCtrl::OnLButtonDown(UINT, CPoint) {}

void CGridCtrl::OnLButtonUp(UINT, CPoint) {}

void CGridCtrl::OnLButtonDblClk(UINT, CPoint) {}

void CGridCtrl::OnRButtonDown(UINT, CPoint) {}

void CGridCtrl::OnRButtonUp(UINT, CPoint) {}

void CGridCtrl::OnMouseMove(UINT, CPoint) {}

BOOL CGridCtrl::OnMouseWheel(UINT, short, CPoint) { return FALSE; }
