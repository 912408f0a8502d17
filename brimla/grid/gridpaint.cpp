// The grid's painting, geometry and scrolling.
#include "brimla/grid/gridctrl.h"
#include "brimla/grid/memdc.h"

// Every body below is pending: each answers a neutral value and paints, measures and scrolls nothing.

void CGridCtrl::OnPaint() { CWnd::OnPaint(); }

BOOL CGridCtrl::OnEraseBkgnd(CDC* dc) {
  static_cast<void>(dc);
  return TRUE;
}

void CGridCtrl::EraseBkgnd(CDC* dc) { static_cast<void>(dc); }

void CGridCtrl::OnDraw(CDC* dc) { static_cast<void>(dc); }

BOOL CGridCtrl::RedrawCell(int row, int col, CDC* dc) {
  static_cast<void>(row);
  static_cast<void>(col);
  static_cast<void>(dc);
  return FALSE;
}

BOOL CGridCtrl::RedrawCell(const CCellID& cell, CDC* dc) { return RedrawCell(cell.row, cell.col, dc); }

BOOL CGridCtrl::RedrawRow(int row) {
  static_cast<void>(row);
  return FALSE;
}

BOOL CGridCtrl::RedrawColumn(int col) {
  static_cast<void>(col);
  return FALSE;
}

BOOL CGridCtrl::InvalidateCellRect(int row, int col) {
  static_cast<void>(row);
  static_cast<void>(col);
  return FALSE;
}

BOOL CGridCtrl::InvalidateCellRect(const CCellID& cell) { return InvalidateCellRect(cell.row, cell.col); }

BOOL CGridCtrl::InvalidateCellRect(const CCellRange& range) {
  static_cast<void>(range);
  return FALSE;
}

void CGridCtrl::Refresh() {}

void CGridCtrl::SetRedraw(BOOL allow, BOOL resetScrollBars) {
  static_cast<void>(resetScrollBars);
  allowDraw = allow;
}

BOOL CGridCtrl::GetCellOrigin(int row, int col, LPPOINT origin) {
  static_cast<void>(row);
  static_cast<void>(col);
  static_cast<void>(origin);
  return FALSE;
}

BOOL CGridCtrl::GetCellOrigin(const CCellID& cell, LPPOINT origin) { return GetCellOrigin(cell.row, cell.col, origin); }

BOOL CGridCtrl::GetCellRect(int row, int col, LPRECT rect) {
  static_cast<void>(row);
  static_cast<void>(col);
  static_cast<void>(rect);
  return FALSE;
}

BOOL CGridCtrl::GetCellRect(const CCellID& cell, LPRECT rect) { return GetCellRect(cell.row, cell.col, rect); }

BOOL CGridCtrl::GetTextRect(int row, int col, LPRECT rect) {
  static_cast<void>(row);
  static_cast<void>(col);
  static_cast<void>(rect);
  return FALSE;
}

BOOL CGridCtrl::GetTextRect(const CCellID& cell, LPRECT rect) { return GetTextRect(cell.row, cell.col, rect); }

BOOL CGridCtrl::GetCellRangeRect(const CCellRange& range, LPRECT rect) {
  static_cast<void>(range);
  static_cast<void>(rect);
  return FALSE;
}

CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL allowFixedCells) {
  static_cast<void>(point);
  static_cast<void>(allowFixedCells);
  return CCellID();
}

CCellID CGridCtrl::GetTopLeftCell(BOOL force) {
  static_cast<void>(force);
  return topLeftCellCache;
}

CCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT rect, BOOL force) {
  static_cast<void>(rect);
  static_cast<void>(force);
  return CCellRange();
}

CCellRange CGridCtrl::GetFullyVisibleCellRange(BOOL force) {
  static_cast<void>(force);
  return CCellRange();
}

CCellRange CGridCtrl::GetCellRange() const { return CCellRange(0, 0, rowCount - 1, columnCount - 1); }

BOOL CGridCtrl::IsCellVisible(int row, int col) {
  static_cast<void>(row);
  static_cast<void>(col);
  return FALSE;
}

BOOL CGridCtrl::IsCellVisible(const CCellID& cell) { return IsCellVisible(cell.row, cell.col); }

BOOL CGridCtrl::IsOverRowDivider(CPoint point) {
  static_cast<void>(point);
  return FALSE;
}

BOOL CGridCtrl::IsOverColumnDivider(CPoint point) {
  static_cast<void>(point);
  return FALSE;
}

void CGridCtrl::ResetScrollBars() { topLeftCellCache = CCellID(-1, -1); }

void CGridCtrl::EnableScrollBars(int bar, BOOL show) {
  static_cast<void>(bar);
  static_cast<void>(show);
}

int CGridCtrl::GetScrollPos32(int bar, BOOL trackPosition) {
  static_cast<void>(bar);
  static_cast<void>(trackPosition);
  return 0;
}

BOOL CGridCtrl::SetScrollPos32(int bar, int position, BOOL redraw) {
  static_cast<void>(bar);
  static_cast<void>(position);
  static_cast<void>(redraw);
  return FALSE;
}

void CGridCtrl::EnsureVisible(int row, int col) {
  static_cast<void>(row);
  static_cast<void>(col);
}

void CGridCtrl::OnHScroll(UINT code, UINT position, CScrollBar* scrollBar) {
  static_cast<void>(code);
  static_cast<void>(position);
  static_cast<void>(scrollBar);
}

void CGridCtrl::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) {
  static_cast<void>(code);
  static_cast<void>(position);
  static_cast<void>(scrollBar);
}

void CGridCtrl::OnSize(UINT type, int cx, int cy) { CWnd::OnSize(type, cx, cy); }

void CGridCtrl::OnTimer(UINT_PTR id) { static_cast<void>(id); }

BOOL CGridCtrl::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  return CWnd::OnSetCursor(window, hitTest, message);
}

void CGridCtrl::OnSysColorChange() { CWnd::OnSysColorChange(); }

void CGridCtrl::OnCaptureChanged(CWnd* window) { static_cast<void>(window); }

LRESULT CGridCtrl::OnSetFont(WPARAM font, LPARAM redraw) {
  static_cast<void>(font);
  static_cast<void>(redraw);
  return Default();
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) { return 0; }
