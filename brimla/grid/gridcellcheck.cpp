/*
 * Draws a check box over an ordinary grid cell and turns clicks and key presses into a changed
 * check state. Draw records the cell's rectangle, and GetCheckPlacement works out the box from
 * that record both for painting and for the hit test in OnClick, so what is seen and what reacts
 * agree. GetTextRect and GetCellExtent make room for the same box. A key toggles through SetCheck,
 * while a click toggles the state itself once the point is known to lie in the box.
 */
#include "brimla/grid/gridcellcheck.h"

#include <algorithm>

#include "brimla/grid/gridctrl.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/classiclook.h"
#include "platform/gdi/syscolors.h"

IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCell)

namespace {

// The side of the check box: the arrow of a horizontal scroll bar.
int checkWidth() { return GetSystemMetrics(SM_CXHSCROLL); }

}  // namespace

CGridCellCheck::CGridCellCheck() = default;

CGridCellCheck::~CGridCellCheck() = default;

BOOL CGridCellCheck::SetCheck(BOOL check) {
  const BOOL previous = checked;
  checked = check;
  CGridCtrl* owner = GetGrid();
  // The rectangle stays empty until the first Draw, so a state set earlier needs no repaint: that
  // Draw shows it.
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
  const BOOL drawn = CGridCell::Draw(dc, row, col, rect, eraseBkgnd);
  if (dc == nullptr) return drawn;
  // Must be stored before GetCheckPlacement is called, which reads it.
  cellRect = rect;
  CRect box = GetCheckPlacement(row, col);
  UINT boxState = DFCS_BUTTONCHECK;
  if (!checkEnabled) boxState |= DFCS_INACTIVE;
  if (checked) boxState |= DFCS_CHECKED;
  dc->DrawFrameControl(&box, DFC_BUTTON, boxState);
  return drawn;
}

BOOL CGridCellCheck::GetTextRect(LPRECT rect) {
  const BOOL answer = CGridCell::GetTextRect(rect);
  // The text starts after the box and a margin on either side of it, but never past the right
  // edge: with side 17 and margin 3, a rectangle from 10 to 30 would start at 33 and is cut to an
  // empty one at 30.
  rect->left = std::min<LONG>(rect->left + checkWidth() + 2 * GetMargin(), rect->right);
  return answer;
}

CSize CGridCellCheck::GetCellExtent(CDC* dc) {
  CSize extent = CGridCell::GetCellExtent(dc);
  const int boxExtent = checkWidth() + 2 * GetMargin();
  extent.cx += boxExtent;
  extent.cy = std::max<int>(extent.cy, boxExtent);
  return extent;
}

void CGridCellCheck::OnClick(CPoint pointInCell) {
  CGridCtrl* owner = GetGrid();
  if (owner == nullptr) return;
  // The point comes relative to the cell; the cell lookup and the box test both need grid client
  // coordinates.
  const CPoint point = pointInCell + cellRect.TopLeft();
  const CCellID cell = owner->GetCellFromPt(point);
  if (GetEnterState() != 0 && checkEnabled) {
    SetState(GetState() | GRIDS_READONLY);
    if (GetCheckPlacement(cell.row, cell.col).PtInRect(point)) {
      checked = !checked;
      owner->InvalidateRect(&cellRect);
      SendMessageToParent(cell.row, cell.col, static_cast<int>(GRIDN_CHECKCHANGED));
    }
  }
  owner->SetFocus();
}

CRect CGridCellCheck::GetCheckPlacement(int row, int col) {
  const int side = checkWidth();
  const int cellMargin = GetMargin();
  CGridCtrl* owner = GetGrid();
  const UINT cellFormat = owner != nullptr ? owner->GetItemFormat(row, col) : 0;
  int left = cellRect.left + cellMargin;
  int top = cellRect.top + cellMargin;
  if ((cellFormat & DT_CENTER) != 0) left = cellRect.left + cellMargin - 2 + (cellRect.Width() / 2 - side / 2);
  if ((cellFormat & DT_VCENTER) != 0) top = cellRect.top + cellMargin - 2 + (cellRect.Height() / 2 - side / 2);
  // A cell too low for the box and both margins overrides either vertical placement: with side 17,
  // margin 3 and height 20, 20 is below 23, so the box starts (20 - 17) / 2 = 1 pixel down.
  if (cellRect.Height() < side + 2 * cellMargin) top = cellRect.top + (cellRect.Height() - side) / 2;
  return CRect(left, top, left + side, top + side);
}
