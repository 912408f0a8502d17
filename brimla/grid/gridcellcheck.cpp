#include "brimla/grid/gridcellcheck.h"

#include "brimla/grid/gridctrl.h"

IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCell)

CGridCellCheck::CGridCellCheck() = default;

CGridCellCheck::~CGridCellCheck() = default;

BOOL CGridCellCheck::SetCheck(BOOL check) {
  const BOOL previous = checked;
  checked = check;
  CGridCtrl* owner = GetGrid();
  if (!cellRect.IsRectEmpty() && owner != nullptr && owner->GetSafeHwnd() != nullptr) owner->InvalidateRect(&cellRect);
  return previous;
}

void CGridCellCheck::OnKeyPress(int row, int col, UINT) {
  if (GetEnterState() == 0 || !checkEnabled) return;
  SetCheck(!checked);
  SendMessageToParent(row, col, static_cast<int>(GRIDN_CHECKCHANGED));
}

BOOL CGridCellCheck::Edit(int, int, CRect, CPoint, UINT, UINT) {
  readOnly = 0;
  OnGainFocus();
  return TRUE;
}

void CGridCellCheck::OnClickDown(CPoint) {
  if (GetEnterState() != 0 && checkEnabled) SetState(GetState() | GRIDS_READONLY);
}

BOOL CGridCellCheck::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd) {
  // Pending: the box drawn after the base drawing, the rectangle kept.
  return CGridCell::Draw(dc, row, col, rect, eraseBkgnd);
}

BOOL CGridCellCheck::GetTextRect(LPRECT rect) {
  // Pending: the text right of the box.
  return CGridCell::GetTextRect(rect);
}

CSize CGridCellCheck::GetCellExtent(CDC* dc) {
  // Pending: the extent widened by the box.
  return CGridCell::GetCellExtent(dc);
}

void CGridCellCheck::OnClick(CPoint) {
  // Pending: the toggle of a click inside the box, the grid's keyboard focus.
}

CRect CGridCellCheck::GetCheckPlacement(int, int) {
  // Pending: the box inside the cell rectangle by the format.
  return CRect(0, 0, 0, 0);
}
