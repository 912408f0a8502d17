// The grid's painting, geometry and scrolling.
#include <algorithm>

#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "brimla/grid/memdc.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/cursor.h"
#include "platform/win/scrollbar.h"

namespace {

// The last row (column) of a run of sizes from `first` that starts at `start` and is cut at `limit`, the
// edge the run reached (at most `limit`) and whether the last one reaches past `limit`.
struct Run {
  int last = -1;
  int end = 0;
  bool cutOff = false;
};

template <class SizeOf>
Run runUntil(int first, int count, int start, int limit, SizeOf sizeOf) {
  // These values stand when the sizes end before the limit. With `first` at or past `count` the
  // result is an empty run: `last` lies before `first` and `end` equals `start`.
  Run run{count - 1, start, false};
  for (int index = first; index < count; ++index) {
    run.end += sizeOf(index);
    // Sizes of 50 from 20 reach 70, 120 and 170. A limit of 130 gives index 2, end 130 and cutOff;
    // a limit of 120 is met exactly by index 1, which is not cut off.
    if (run.end >= limit) {
      run.cutOff = run.end > limit;
      run.end = limit;
      run.last = index;
      return run;
    }
  }
  return run;
}

// The rows and the columns shown from the top-left cell to the client's bottom and right.
struct ShownRuns {
  CCellID topLeft;
  Run rows;
  Run cols;
};

ShownRuns shownRuns(CGridCtrl& grid, BOOL force) {
  CRect client;
  grid.GetClientRect(&client);
  // `force` makes GetTopLeftCell work from the scroll positions instead of its cache. Both runs
  // start after the fixed part, because the scrolling cells are laid out from there.
  const CCellID topLeft = grid.GetTopLeftCell(force);
  return {topLeft,
          runUntil(topLeft.row, grid.GetRowCount(), grid.GetFixedRowHeight(), client.bottom,
                   [&grid](int r) { return grid.GetRowHeight(r); }),
          runUntil(topLeft.col, grid.GetColumnCount(), grid.GetFixedColumnWidth(), client.right,
                   [&grid](int c) { return grid.GetColumnWidth(c); })};
}

// The cells of `block` painted from `origin`, hidden rows and columns taking no pixels; rows and columns
// wholly outside `clip` are left out when a clip is given.
void paintBlock(CGridCtrl& grid, CDC* dc, const CCellRange& block, CPoint origin, const CRect* clip) {
  int y = origin.y;
  for (int row = block.GetMinRow(); row <= block.GetMaxRow(); ++row) {
    const int height = grid.GetRowHeight(row);
    if (height <= 0) continue;
    // Positions only grow, so once a row starts below the clip the rest can be dropped. Rows above
    // it are skipped further down, after `y` has been advanced past them.
    if (clip != nullptr && y > clip->bottom) break;
    const int top = y;
    y += height;
    if (clip != nullptr && y - 1 < clip->top) continue;
    int x = origin.x;
    for (int col = block.GetMinCol(); col <= block.GetMaxCol(); ++col) {
      const int width = grid.GetColumnWidth(col);
      if (width <= 0) continue;
      if (clip != nullptr && x > clip->right) break;
      const int left = x;
      x += width;
      if (clip != nullptr && x - 1 < clip->left) continue;
      CGridCellBase* cell = grid.GetCell(row, col);
      if (cell == nullptr) continue;
      cell->SetCoords(row, col);
      // The rectangle includes its last pixel: a column of width 50 at 100 gets a right of 149.
      // The last argument is FALSE here, where OnDraw has already filled the backgrounds, and TRUE
      // in RedrawCell, which does not fill them.
      cell->Draw(dc, row, col, CRect(left, top, x - 1, y - 1), FALSE);
    }
  }
}

// The sizes of the columns (rows) before `index`, from `from`.
template <class SizeOf>
int sumBetween(int from, int index, SizeOf sizeOf) {
  // `index` itself is not counted, so equal bounds give 0.
  int total = 0;
  for (int i = from; i < index; ++i) total += sizeOf(i);
  return total;
}

// The row (column) whose span from `start` holds `pos`, walking from `first`; -1 past `count`.
template <class SizeOf>
int indexAt(int pos, int start, int first, int count, SizeOf sizeOf) {
  int edge = start;
  for (int index = first; index < count; ++index) {
    edge += sizeOf(index);
    // A size of 0 leaves the edge where it was, so a hidden column is never found. From 60 with
    // sizes 40, 0 and 50, position 99 gives the first and 100 the third.
    if (pos < edge) return index;
  }
  return -1;
}

}  // namespace

// ---- painting

void CGridCtrl::OnPaint() {
  CPaintDC dc(this);
  if (doubleBuffering) {
    // The block makes memDC end before dc, on which it was built.
    CMemDC memDC(&dc);
    OnDraw(&memDC);
  } else {
    OnDraw(&dc);
  }
}

// Returning TRUE tells Windows that the background is done. EraseBkgnd paints it during OnDraw
// instead, into the same device context as the cells.
BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridCtrl::EraseBkgnd(CDC* dc) {
  CBrush cornerBrush(defaultCells[defaultFixedCorner].GetBackClr());
  CBrush fixedRowBrush(defaultCells[defaultFixedRow].GetBackClr());
  CBrush fixedColBrush(defaultCells[defaultFixedCol].GetBackClr());
  CBrush cellBrush(defaultCells[defaultNormal].GetBackClr());
  CBrush backBrush(gridBkColour);
  CRect clip;
  if (dc->GetClipBox(&clip) == ERROR) return;
  CRect visible;
  // The rectangle starts at (0, 0) and so covers the fixed cells too; its right and bottom are
  // where the shown cells end.
  GetVisibleNonFixedCellRange(&visible);
  const int fixedWidth = GetFixedColumnWidth();
  const int fixedHeight = GetFixedRowHeight();
  if (clip.left < fixedWidth && clip.top < fixedHeight) {
    dc->FillRect(CRect(clip.left, clip.top, fixedWidth, fixedHeight), &cornerBrush);
  }
  if (clip.left < fixedWidth && clip.top < visible.bottom) {
    dc->FillRect(CRect(clip.left, clip.top, fixedWidth, visible.bottom), &fixedColBrush);
  }
  if (clip.top < fixedHeight && clip.right > fixedWidth && clip.left < visible.right) {
    dc->FillRect(CRect(fixedWidth - 1, clip.top, visible.right, fixedHeight), &fixedRowBrush);
  }
  CRect cells;
  if (cells.IntersectRect(&visible, &clip)) {
    // The visible rectangle includes the fixed area, so the fill is moved in to where the
    // scrolling cells start.
    cells.left = std::max<int>(cells.left, fixedWidth);
    cells.top = std::max<int>(cells.top, fixedHeight);
    dc->FillRect(cells, &cellBrush);
  }
  if (visible.right < clip.right) dc->FillRect(CRect(visible.right, clip.top, clip.right, clip.bottom), &backBrush);
  // The strip to the right of the cells was filled over the whole clip height, so this one under
  // the cells stops at visible.right.
  if (visible.bottom < clip.bottom && clip.left < visible.right) {
    dc->FillRect(CRect(clip.left, visible.bottom, visible.right, clip.bottom), &backBrush);
  }
}

void CGridCtrl::OnDraw(CDC* dc) {
  if (!allowDraw) return;
  CRect clip;
  if (dc->GetClipBox(&clip) == ERROR) return;
  EraseBkgnd(dc);
  const int fixedHeight = GetFixedRowHeight();
  const int fixedWidth = GetFixedColumnWidth();
  const CCellID topLeft = GetTopLeftCell();
  CRect visibleRect;
  const CCellRange visible = GetVisibleNonFixedCellRange(&visibleRect);
  // The owner hears which range is coming before the cells are painted. The empty range sent at
  // the end of the drawing tells it that reading is over.
  if (virtualMode) SendCacheHintToParent(visible);
  const int lastRow = visible.GetMaxRow();
  const int lastCol = visible.GetMaxCol();
  // The four blocks are the corner, the fixed columns, the fixed rows and the scrolling cells. The
  // fixed columns still start at the top-left row and the fixed rows at the top-left column, so
  // they scroll along with the cells beside them.
  paintBlock(*this, dc, CCellRange(0, 0, fixedRowCount - 1, fixedColumnCount - 1), CPoint(0, 0), nullptr);
  paintBlock(*this, dc, CCellRange(topLeft.row, 0, lastRow, fixedColumnCount - 1), CPoint(0, fixedHeight), &clip);
  paintBlock(*this, dc, CCellRange(0, topLeft.col, fixedRowCount - 1, lastCol), CPoint(fixedWidth, 0), &clip);
  paintBlock(*this, dc, CCellRange(topLeft.row, topLeft.col, lastRow, lastCol), CPoint(fixedWidth, fixedHeight), &clip);
  // A pen of width 0 draws one pixel wide whatever the mapping mode.
  CPen pen(PS_SOLID, 0, gridLineColour);
  CPen* oldPen = dc->SelectObject(&pen);
  if (gridLines == gridLinesVertical || gridLines == gridLinesBoth) {
    int x = fixedWidth;
    for (int col = topLeft.col; col <= lastCol; ++col) {
      const int width = GetColumnWidth(col);
      if (width <= 0) continue;
      x += width;
      // The line runs on the last pixel of the column: 60 fixed pixels and a width of 40 put it at
      // x 99. It is drawn after the cells, which cover that pixel.
      dc->MoveTo(x - 1, fixedHeight);
      dc->LineTo(x - 1, visibleRect.bottom);
    }
  }
  if (gridLines == gridLinesHorizontal || gridLines == gridLinesBoth) {
    int y = fixedHeight;
    for (int row = topLeft.row; row <= lastRow; ++row) {
      const int height = GetRowHeight(row);
      if (height <= 0) continue;
      y += height;
      dc->MoveTo(fixedWidth, y - 1);
      dc->LineTo(visibleRect.right, y - 1);
    }
  }
  // The old pen goes back before `pen` is destroyed, as a GDI object must not be deleted while it
  // is selected.
  dc->SelectObject(oldPen);
  dc->SelectStockObject(NULL_PEN);
  if (virtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
}

BOOL CGridCtrl::RedrawCell(int row, int col, CDC* dc) {
  if (!allowDraw || !IsCellVisible(row, col)) return FALSE;
  CRect rect;
  if (!GetCellRect(row, col, &rect)) return FALSE;
  CDC* borrowed = nullptr;
  // `borrowed` is set only when the caller passed no context, so a caller's own context is never
  // released here.
  if (dc == nullptr) dc = borrowed = GetDC();
  // Without a device context the cell is left to the next paint, and that counts as success.
  if (dc == nullptr) {
    InvalidateRect(rect, TRUE);
    return TRUE;
  }
  BOOL drawn = FALSE;
  if (CGridCellBase* cell = GetCell(row, col)) {
    cell->SetCoords(row, col);
    drawn = cell->Draw(dc, row, col, rect, TRUE);
    // Drawing the cell covers the grid lines on its last pixels, so they are drawn again. LineTo
    // leaves out its end point, hence the extra 1.
    if (!IsCellFixed(row, col)) {
      CPen pen(PS_SOLID, 0, gridLineColour);
      CPen* oldPen = dc->SelectObject(&pen);
      if (gridLines == gridLinesHorizontal || gridLines == gridLinesBoth) {
        dc->MoveTo(rect.left, rect.bottom);
        dc->LineTo(rect.right + 1, rect.bottom);
      }
      if (gridLines == gridLinesVertical || gridLines == gridLinesBoth) {
        dc->MoveTo(rect.right, rect.top);
        dc->LineTo(rect.right, rect.bottom + 1);
      }
      dc->SelectObject(oldPen);
    }
  }
  if (borrowed != nullptr) ReleaseDC(borrowed);
  return drawn;
}

BOOL CGridCtrl::RedrawCell(const CCellID& cell, CDC* dc) { return RedrawCell(cell.row, cell.col, dc); }

BOOL CGridCtrl::RedrawRow(int row) {
  CDC* dc = GetSafeHwnd() != nullptr ? GetDC() : nullptr;
  BOOL all = TRUE;
  // RedrawCell stands to the left of `&&`, so the remaining cells are still drawn after one fails.
  // A cell out of view gives FALSE, and so does the whole row then.
  for (int col = 0; col < columnCount; ++col) all = RedrawCell(row, col, dc) && all;
  if (dc != nullptr) ReleaseDC(dc);
  return all;
}

BOOL CGridCtrl::RedrawColumn(int col) {
  CDC* dc = GetSafeHwnd() != nullptr ? GetDC() : nullptr;
  BOOL all = TRUE;
  // One device context serves the whole column, and a failure does not end the loop, as in
  // RedrawRow.
  for (int row = 0; row < rowCount; ++row) all = RedrawCell(row, col, dc) && all;
  if (dc != nullptr) ReleaseDC(dc);
  return all;
}

BOOL CGridCtrl::InvalidateCellRect(int row, int col) {
  if (GetSafeHwnd() == nullptr || !allowDraw) return FALSE;
  if (!IsValid(row, col) || !IsCellVisible(row, col)) return FALSE;
  CRect rect;
  if (!GetCellRect(row, col, &rect)) return FALSE;
  // GetCellRect includes the last pixel while InvalidateRect leaves out the right and bottom
  // edges, so both grow by 1.
  rect.right++;
  rect.bottom++;
  InvalidateRect(rect, TRUE);
  return TRUE;
}

BOOL CGridCtrl::InvalidateCellRect(const CCellID& cell) { return InvalidateCellRect(cell.row, cell.col); }

BOOL CGridCtrl::InvalidateCellRect(const CCellRange& range) {
  if (GetSafeHwnd() == nullptr || !allowDraw || !IsValid(range)) return FALSE;
  // The range is cut to the shown scrolling cells, because GetCellRangeRect fails when a corner
  // lies above or left of the top-left cell.
  const CCellRange shown = GetVisibleNonFixedCellRange().Intersect(range);
  CRect rect;
  if (!GetCellRangeRect(shown, &rect)) return FALSE;
  rect.right++;
  rect.bottom++;
  InvalidateRect(rect, TRUE);
  return TRUE;
}

void CGridCtrl::Refresh() {
  if (GetSafeHwnd() != nullptr && allowDraw) Invalidate(TRUE);
}

void CGridCtrl::SetRedraw(BOOL allow, BOOL resetScrollBars) {
  // This is worked out before allowDraw is overwritten: only a change from off to on repaints, and
  // a repeated TRUE does not.
  const BOOL switchedOn = allow && !allowDraw;
  allowDraw = allow;
  if (switchedOn) Refresh();
  if (resetScrollBars) ResetScrollBars();
}

// ---- geometry

BOOL CGridCtrl::GetCellOrigin(int row, int col, LPPOINT origin) {
  if (!IsValid(row, col)) return FALSE;
  const auto width = [this](int c) { return GetColumnWidth(c); };
  const auto height = [this](int r) { return GetRowHeight(r); };
  CCellID topLeft;
  // The scroll position matters only to a cell that scrolls in at least one direction; a cell in
  // the fixed corner needs no top-left cell.
  if (row >= fixedRowCount || col >= fixedColumnCount) topLeft = GetTopLeftCell();
  // A cell scrolled off above or to the left has no origin, and `origin` is left as it was. One
  // beyond the bottom or right still gets an origin, outside the client.
  if (row >= fixedRowCount && row < topLeft.row) return FALSE;
  if (col >= fixedColumnCount && col < topLeft.col) return FALSE;
  // Fixed columns add up from 0, the others from the top-left column after the fixed width. With
  // 60 fixed pixels, top-left column 5 and widths of 40, column 7 starts at 60 + 80 = 140.
  origin->x =
      col < fixedColumnCount ? sumBetween(0, col, width) : GetFixedColumnWidth() + sumBetween(topLeft.col, col, width);
  origin->y =
      row < fixedRowCount ? sumBetween(0, row, height) : GetFixedRowHeight() + sumBetween(topLeft.row, row, height);
  return TRUE;
}

BOOL CGridCtrl::GetCellOrigin(const CCellID& cell, LPPOINT origin) { return GetCellOrigin(cell.row, cell.col, origin); }

BOOL CGridCtrl::GetCellRect(int row, int col, LPRECT rect) {
  CPoint origin;
  if (!GetCellOrigin(row, col, &origin)) return FALSE;
  rect->left = origin.x;
  rect->top = origin.y;
  // The last pixel is included: a width of 40 at 60 gives a right of 99. A hidden column of width
  // 0 gets a right one less than its left.
  rect->right = origin.x + GetColumnWidth(col) - 1;
  rect->bottom = origin.y + GetRowHeight(row) - 1;
  return TRUE;
}

BOOL CGridCtrl::GetCellRect(const CCellID& cell, LPRECT rect) { return GetCellRect(cell.row, cell.col, rect); }

BOOL CGridCtrl::GetTextRect(int row, int col, LPRECT rect) {
  CGridCellBase* cell = GetCell(row, col);
  if (cell == nullptr || !GetCellRect(row, col, rect)) return FALSE;
  return cell->GetTextRect(rect);
}

BOOL CGridCtrl::GetTextRect(const CCellID& cell, LPRECT rect) { return GetTextRect(cell.row, cell.col, rect); }

BOOL CGridCtrl::GetCellRangeRect(const CCellRange& range, LPRECT rect) {
  CPoint minOrigin;
  CPoint maxOrigin;
  // Both corners need an origin, so an invalid or partly scrolled-off range fails before `rect` is
  // written.
  if (!GetCellOrigin(range.GetMinRow(), range.GetMinCol(), &minOrigin)) return FALSE;
  if (!GetCellOrigin(range.GetMaxRow(), range.GetMaxCol(), &maxOrigin)) return FALSE;
  rect->left = minOrigin.x;
  rect->top = minOrigin.y;
  rect->right = maxOrigin.x + GetColumnWidth(range.GetMaxCol()) - 1;
  rect->bottom = maxOrigin.y + GetRowHeight(range.GetMaxRow()) - 1;
  return TRUE;
}

CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL allowFixedCells) {
  const CCellID topLeft = GetTopLeftCell();
  if (!allowFixedCells && !IsValid(topLeft)) return CCellID(-1, -1);
  const auto width = [this](int c) { return GetColumnWidth(c); };
  const auto height = [this](int r) { return GetRowHeight(r); };
  const int fixedWidth = GetFixedColumnWidth();
  const int fixedHeight = GetFixedRowHeight();
  int col = -1;
  // A negative coordinate, possible while the mouse is captured, matches neither branch and leaves
  // -1.
  if (point.x >= 0 && point.x < fixedWidth) {
    if (allowFixedCells) col = indexAt(point.x, 0, 0, fixedColumnCount, width);
  } else if (point.x >= fixedWidth) {
    // The walk starts at the top-left column, since the ones scrolled off take no pixels.
    col = indexAt(point.x, fixedWidth, topLeft.col, columnCount, width);
  }
  int row = -1;
  if (point.y >= 0 && point.y < fixedHeight) {
    if (allowFixedCells) row = indexAt(point.y, 0, 0, fixedRowCount, height);
  } else if (point.y >= fixedHeight) {
    row = indexAt(point.y, fixedHeight, topLeft.row, rowCount, height);
  }
  // One coordinate can be -1 while the other is found, as for a point below the last row, so
  // callers check the cell with IsValid.
  return CCellID(row, col);
}

CCellID CGridCtrl::GetTopLeftCell(BOOL force) {
  // The cache holds until SetScrollPos32 or ResetScrollBars sets it to -1. Code that moves the
  // scroll position by another way must clear it or pass `force`.
  if (!force && topLeftCellCache.row >= 0 && topLeftCellCache.col >= 0) return topLeftCellCache;
  const int horzPos = GetScrollPos32(SB_HORZ);
  const int vertPos = GetScrollPos32(SB_VERT);
  int col = fixedColumnCount;
  // The view starts at a whole column: with widths of 40 and a position of 50, the first two
  // columns are passed and the third leads. The bound keeps at least the last column.
  for (int right = 0; right < horzPos && col < columnCount - 1; ++col) right += GetColumnWidth(col);
  int row = fixedRowCount;
  for (int bottom = 0; row < rowCount - 1; ++row) {
    // Rows of height 0 are passed over as well, so the top row is a visible one unless the walk
    // runs to the last row.
    if (bottom >= vertPos && GetRowHeight(row) != 0) break;
    bottom += GetRowHeight(row);
  }
  topLeftCellCache = CCellID(row, col);
  return topLeftCellCache;
}

CCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT rect, BOOL force) {
  if (GetSafeHwnd() == nullptr) return CCellRange(-1, -1, -1, -1);
  const ShownRuns shown = shownRuns(*this, force);
  // The rectangle starts at the client's corner, so it includes the fixed rows and columns
  // although the returned range does not.
  if (rect != nullptr) *rect = CRect(0, 0, shown.cols.end, shown.rows.end);
  return CCellRange(shown.topLeft.row, shown.topLeft.col, shown.rows.last, shown.cols.last);
}

CCellRange CGridCtrl::GetFullyVisibleCellRange(BOOL force) {
  if (GetSafeHwnd() == nullptr) return CCellRange(-1, -1, -1, -1);
  ShownRuns shown = shownRuns(*this, force);
  // A row that reaches past the client's bottom is shown but not fully visible, so it is taken off
  // the range; one that ends exactly at the edge stays.
  if (shown.rows.cutOff && shown.rows.last > 0) --shown.rows.last;
  if (shown.cols.cutOff && shown.cols.last > 0) --shown.cols.last;
  return CCellRange(shown.topLeft.row, shown.topLeft.col, shown.rows.last, shown.cols.last);
}

CCellRange CGridCtrl::GetCellRange() const { return CCellRange(0, 0, rowCount - 1, columnCount - 1); }

BOOL CGridCtrl::IsCellVisible(int row, int col) {
  if (GetSafeHwnd() == nullptr) return FALSE;
  CCellID topLeft;
  if (row >= fixedRowCount || col >= fixedColumnCount) topLeft = GetTopLeftCell();
  if (row >= fixedRowCount && row < topLeft.row) return FALSE;
  if (col >= fixedColumnCount && col < topLeft.col) return FALSE;
  CRect client;
  GetClientRect(&client);
  int left = col < fixedColumnCount ? 0 : GetFixedColumnWidth();
  for (int c = col < fixedColumnCount ? 0 : topLeft.col; c <= col; ++c) {
    // Each column is tested by where it starts, before its width is added, so a cell that is
    // partly shown counts as visible.
    if (left >= client.right) return FALSE;
    left += GetColumnWidth(c);
  }
  int top = row < fixedRowCount ? 0 : GetFixedRowHeight();
  for (int r = row < fixedRowCount ? 0 : topLeft.row; r <= row; ++r) {
    if (top >= client.bottom) return FALSE;
    top += GetRowHeight(r);
  }
  return TRUE;
}

BOOL CGridCtrl::IsCellVisible(const CCellID& cell) { return IsCellVisible(cell.row, cell.col); }

BOOL CGridCtrl::IsOverRowDivider(CPoint point) {
  // Row dividers can be grabbed only over the fixed columns, and column dividers only over the
  // fixed rows.
  if (point.x >= GetFixedColumnWidth()) return FALSE;
  const CCellID cell = GetCellFromPt(point);
  CPoint origin;
  if (!GetCellOrigin(cell, &origin)) return FALSE;
  // Row 0 has no row before it, so its top edge does not count. For a row at 100 with height 20
  // and a range of 5, y values of 100 to 104 and 116 to 119 are over a divider.
  if (cell.row != 0 && point.y < origin.y + resizeCaptureRange) return TRUE;
  return point.y > origin.y + GetRowHeight(cell.row) - resizeCaptureRange;
}

BOOL CGridCtrl::IsOverColumnDivider(CPoint point) {
  if (point.y >= GetFixedRowHeight()) return FALSE;
  const CCellID cell = GetCellFromPt(point);
  CPoint origin;
  if (!GetCellOrigin(cell, &origin)) return FALSE;
  // The same two tests as for rows, turned to x: the left edge belongs to the column before, which
  // column 0 lacks.
  if (cell.col != 0 && point.x < origin.x + resizeCaptureRange) return TRUE;
  return point.x > origin.x + GetColumnWidth(cell.col) - resizeCaptureRange;
}

// ---- scrolling

void CGridCtrl::ResetScrollBars() {
  // The cache goes first, so that it is dropped even when the early returns leave the scroll bars
  // as they are.
  topLeftCellCache = CCellID(-1, -1);
  if (!allowDraw || GetSafeHwnd() == nullptr) return;
  CRect rect;
  GetClientRect(&rect);
  if (rect.IsRectEmpty()) return;
  // The client area leaves out the bars now shown. Their space is added back, so the need for bars
  // is judged as if there were none.
  if ((GetStyle() & WS_VSCROLL) != 0) rect.right += GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXBORDER);
  if ((GetStyle() & WS_HSCROLL) != 0) rect.bottom += GetSystemMetrics(SM_CYHSCROLL) + GetSystemMetrics(SM_CYBORDER);
  const int fixedWidth = GetFixedColumnWidth();
  const int fixedHeight = GetFixedRowHeight();
  rect.left += fixedWidth;
  rect.top += fixedHeight;
  if (rect.left >= rect.right || rect.top >= rect.bottom) {
    EnableScrollBars(gridBothBars, FALSE);
    return;
  }
  CRect visible(fixedWidth, fixedHeight, rect.right, rect.bottom);
  const CRect virtualRect(fixedWidth, fixedHeight, GetVirtualWidth(), GetVirtualHeight());
  // Each bar takes room from the other direction. With 400 by 300 visible, content of 390 by 500
  // and bars of 17, the vertical bar cuts the width to 383, and the horizontal bar is then needed
  // too. The flags below are therefore worked out after both cuts.
  if (virtualRect.Height() > visible.Height()) visible.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (virtualRect.Width() > visible.Width()) visible.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  const bool vertical = virtualRect.Height() > visible.Height();
  const bool horizontal = virtualRect.Width() > visible.Width();
  // The scroll range includes its maximum, hence the -1. With a height of 500 and a page of 283
  // the range ends at 499, and Windows allows positions up to 499 - 283 + 1 = 217.
  vertScrollMax = vertical ? virtualRect.Height() - 1 : 0;
  horzScrollMax = horizontal ? virtualRect.Width() - 1 : 0;
  EnableScrollBars(gridVertBar, vertical);
  EnableScrollBars(gridHorzBar, horizontal);

  SCROLLINFO horz{sizeof(SCROLLINFO),
                  SIF_RANGE | SIF_PAGE,
                  0,
                  horzScrollMax,
                  static_cast<UINT>(horizontal ? visible.Width() : 0),
                  0,
                  0};
  // A direction that no longer needs scrolling also goes back to position 0, the nPos given above.
  if (!horizontal) horz.fMask |= SIF_POS;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &horz, TRUE);
  SCROLLINFO vert{sizeof(SCROLLINFO),
                  SIF_RANGE | SIF_PAGE,
                  0,
                  vertScrollMax,
                  static_cast<UINT>(vertical ? visible.Height() : 0),
                  0,
                  0};
  // This flag makes Windows disable a bar that has nothing to scroll instead of removing it.
  if (alwaysShowVertScroll) vert.fMask |= SIF_DISABLENOSCROLL;
  if (!vertical) vert.fMask |= SIF_POS;
  ::SetScrollInfo(m_hWnd, SB_VERT, &vert, TRUE);
  // Setting the ranges can make Windows move the positions, so a top-left cell cached in the
  // meantime may be out of date.
  topLeftCellCache = CCellID(-1, -1);
}

void CGridCtrl::EnableScrollBars(int bar, BOOL show) {
  const auto change = [&](int which) {
    const int bit = 1 << which;
    const bool shown = (shownScrollBars & bit) != 0;
    if (show && !shown) {
      // The bit is set before ShowScrollBar, which changes the client size and can lead back here
      // through OnSize. A bar already in the wanted state is not touched again.
      shownScrollBars |= bit;
      if (GetSafeHwnd() != nullptr) ::ShowScrollBar(m_hWnd, which, TRUE);
    } else if (!show && shown) {
      shownScrollBars &= ~bit;
      if (GetSafeHwnd() != nullptr) ::ShowScrollBar(m_hWnd, which, FALSE);
    }
  };
  if (bar == gridHorzBar || bar == gridBothBars) change(gridHorzBar);
  if (bar == gridVertBar || bar == gridBothBars) change(gridVertBar);
  // Whatever was asked for above, the vertical bar ends up shown when it is always to be visible.
  if (alwaysShowVertScroll) {
    shownScrollBars |= 1 << gridVertBar;
    if (GetSafeHwnd() != nullptr) ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  }
}

int CGridCtrl::GetScrollPos32(int bar, BOOL trackPosition) {
  if (GetSafeHwnd() == nullptr) return 0;
  // The tracking position is the thumb's place during a drag, read here in 32 bits because the
  // scroll message itself carries only 16.
  SCROLLINFO info{sizeof(SCROLLINFO), static_cast<UINT>(trackPosition ? SIF_TRACKPOS : SIF_POS), 0, 0, 0, 0, 0};
  if (!::GetScrollInfo(m_hWnd, bar, &info)) return 0;
  return trackPosition ? info.nTrackPos : info.nPos;
}

BOOL CGridCtrl::SetScrollPos32(int bar, int position, BOOL redraw) {
  // Any change of position makes the cached top-left cell stale. Windows limits the position to
  // the range, so callers that need the result read it back.
  topLeftCellCache = CCellID(-1, -1);
  if (GetSafeHwnd() == nullptr) return FALSE;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
  ::SetScrollInfo(m_hWnd, bar, &info, redraw);
  return TRUE;
}

void CGridCtrl::EnsureVisible(int row, int col) {
  if (!allowDraw) return;
  CWnd* focused = GetFocus();
  // The handle is kept rather than the CWnd pointer, because scrolling can move the focus or end
  // the window that had it. IsWindow checks the handle before the focus goes back.
  const HWND focusWindow = focused != nullptr ? focused->GetSafeHwnd() : nullptr;
  const auto giveFocusBack = [focusWindow] {
    if (focusWindow != nullptr && ::IsWindow(focusWindow)) ::SetFocus(focusWindow);
  };
  const CCellRange visible = GetVisibleNonFixedCellRange();
  // One line step is sent for each column between the shown range and the target. Hidden ones are
  // left out, as a line step passes over them itself: from last shown column 6 to column 9 with 8
  // hidden, two steps are sent.
  for (int c = visible.GetMaxCol() + 1; c <= col; ++c) {
    if (GetColumnWidth(c) > 0) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  }
  for (int c = col; c < visible.GetMinCol(); ++c) {
    if (GetColumnWidth(c) > 0) SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
  }
  for (int r = visible.GetMaxRow() + 1; r <= row; ++r) {
    if (GetRowHeight(r) > 0) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  }
  for (int r = row; r < visible.GetMinRow(); ++r) {
    if (GetRowHeight(r) > 0) SendMessage(WM_VSCROLL, SB_LINEUP, 0);
  }
  CRect client;
  GetClientRect(&client);
  CRect rect;
  // Rectangles include their last pixel, the client excludes its right and bottom. Each step scrolls one
  // line; a step that moves nothing ends the walk.
  const auto stepUntilInside = [&](UINT message, UINT code, int bar, auto pastEdge) {
    while (true) {
      // SendMessage returns after the scroll is done, so the rectangle is read anew for each step.
      // False means that the cell has no rectangle, and the vertical walk is then skipped.
      if (!GetCellRect(row, col, &rect)) return false;
      if (!pastEdge()) return true;
      const int before = GetScrollPos32(bar);
      SendMessage(message, code, 0);
      if (GetScrollPos32(bar) == before) return true;
    }
  };
  const auto pastRight = [&] {
    // The walk ends once the cell is the first scrolling column. A cell wider than the client
    // would otherwise be scrolled past its own start.
    return rect.right >= client.right && rect.left > GetFixedColumnWidth() && IsVisibleHScroll();
  };
  const auto pastBottom = [&] {
    return rect.bottom >= client.bottom && rect.top > GetFixedRowHeight() && IsVisibleVScroll();
  };
  if (stepUntilInside(WM_HSCROLL, SB_LINERIGHT, SB_HORZ, pastRight)) {
    stepUntilInside(WM_VSCROLL, SB_LINEDOWN, SB_VERT, pastBottom);
  }
  giveFocusBack();
}

void CGridCtrl::OnVScroll(UINT code, UINT, CScrollBar*) {
  // A title tip lies over its cell and would be left in the wrong place after the scroll.
  if (titleTip.GetSafeHwnd() != nullptr) titleTip.Hide();
  const CCellID focus = focusCell;
  const int position = GetScrollPos32(SB_VERT);
  const CCellID topLeft = GetTopLeftCell();
  CRect area;
  GetClientRect(&area);
  // The fixed rows do not move in a vertical scroll, so most cases repaint just the area below
  // them.
  area.top = GetFixedRowHeight();
  const auto focusFollows = [&](short rowStep) {
    // While a key is being handled, the scroll leaves the focus where it is.
    if (!handlingKey) FocusAfterScroll(focus, 0, rowStep);
  };
  // Windows limits the position that was set, so reading it back tells whether the grid really
  // scrolled.
  const auto moved = [&] { return GetScrollPos32(SB_VERT) != position; };
  switch (code) {
    case SB_LINEDOWN: {
      // The step is the height of the top row. A hidden row would make it 0, so the search goes on
      // to the next shown one.
      int row = topLeft.row;
      while (row < rowCount - 1 && GetRowHeight(row) == 0) ++row;
      if (row < 0 || row >= rowCount) return;
      SetScrollPos32(SB_VERT, position + GetRowHeight(row));
      if (!moved()) return;
      focusFollows(1);
      InvalidateRect(area, TRUE);
      return;
    }
    case SB_LINEUP: {
      if (position <= 0 || topLeft.row <= fixedRowCount) return;
      int row = topLeft.row - 1;
      while (row > fixedRowCount && GetRowHeight(row) == 0) --row;
      // Going up uses the height of the shown row above the top one, and never passes position 0.
      SetScrollPos32(SB_VERT, std::max(0, position - GetRowHeight(row)));
      if (!moved()) return;
      focusFollows(-1);
      InvalidateRect(area, TRUE);
      return;
    }
    case SB_PAGEDOWN:
      if (position < vertScrollMax) {
        SetScrollPos32(SB_VERT, std::min(vertScrollMax, position + area.Height() - 1));
        InvalidateRect(area, TRUE);
      }
      focusFollows(1);
      return;
    case SB_PAGEUP:
      if (position > 0) {
        SetScrollPos32(SB_VERT, std::max(0, position - area.Height()));
        InvalidateRect(area, TRUE);
      }
      focusFollows(-1);
      return;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SetScrollPos32(SB_VERT, GetScrollPos32(SB_VERT, TRUE));
      const CCellID newTopLeft = GetTopLeftCell();
      // SetScrollPos32 has cleared the cache, so this cell belongs to the new position. While the
      // thumb stays within one row nothing is repainted and the focus does not move.
      if (newTopLeft != topLeft) {
        focusFollows(newTopLeft.row < topLeft.row ? -1 : 1);
        InvalidateRect(area, TRUE);
      }
      return;
    }
    case SB_TOP:
      if (position > 0) {
        SetScrollPos32(SB_VERT, 0);
        Invalidate(TRUE);
      }
      focusFollows(-1);
      return;
    case SB_BOTTOM:
      if (position < vertScrollMax) {
        SetScrollPos32(SB_VERT, vertScrollMax);
        Invalidate(TRUE);
      }
      focusFollows(1);
      return;
    default:
      focusFollows(-1);
      return;
  }
}

void CGridCtrl::OnHScroll(UINT code, UINT, CScrollBar*) {
  if (titleTip.GetSafeHwnd() != nullptr) titleTip.Hide();
  const CCellID focus = focusCell;
  const int position = GetScrollPos32(SB_HORZ);
  const CCellID topLeft = GetTopLeftCell();
  CRect area;
  GetClientRect(&area);
  area.left = GetFixedColumnWidth();
  // Unlike the vertical handler, this one moves the focus along even while a key is being handled.
  const auto focusFollows = [&](short colStep) { FocusAfterScroll(focus, colStep, 0); };
  switch (code) {
    case SB_LINERIGHT:
      if (position < horzScrollMax) {
        int col = topLeft.col;
        while (col < columnCount - 1 && GetColumnWidth(col) == 0) ++col;
        if (col >= 0 && col < columnCount) SetScrollPos32(SB_HORZ, position + GetColumnWidth(col));
        // The position did not change, so neither the repaint nor the focus step below is wanted.
        if (GetScrollPos32(SB_HORZ) == position) return;
        InvalidateRect(area, TRUE);
      }
      Refresh();
      focusFollows(1);
      return;
    case SB_LINELEFT:
      if (position > 0 && topLeft.col > fixedColumnCount) {
        // The step left is the width of the nearest shown column before the first one, found by
        // passing those of width 0.
        int col = topLeft.col - 1;
        while (col > fixedColumnCount && GetColumnWidth(col) == 0) --col;
        SetScrollPos32(SB_HORZ, std::max(0, position - GetColumnWidth(col)));
      }
      InvalidateRect(area, TRUE);
      focusFollows(-1);
      return;
    case SB_PAGERIGHT:
      if (position < horzScrollMax) {
        SetScrollPos32(SB_HORZ, std::min(horzScrollMax, position + area.Width()));
        InvalidateRect(area, TRUE);
      }
      focusFollows(1);
      return;
    case SB_PAGELEFT:
      if (position > 0) {
        SetScrollPos32(SB_HORZ, std::max(0, position - area.Width()));
        InvalidateRect(area, TRUE);
      }
      focusFollows(-1);
      return;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SetScrollPos32(SB_HORZ, GetScrollPos32(SB_HORZ, TRUE));
      const CCellID newTopLeft = GetTopLeftCell();
      // As with the vertical thumb, only a change of the first cell repaints.
      if (newTopLeft != topLeft) {
        focusFollows(newTopLeft.col < topLeft.col ? -1 : 1);
        InvalidateRect(area, TRUE);
      }
      return;
    }
    case SB_LEFT:
      if (position > 0) {
        SetScrollPos32(SB_HORZ, 0);
        Invalidate(TRUE);
      }
      focusFollows(-1);
      return;
    case SB_RIGHT:
      if (position < horzScrollMax) {
        SetScrollPos32(SB_HORZ, horzScrollMax);
        Invalidate(TRUE);
      }
      focusFollows(1);
      return;
    default:
      return;
  }
}

// ---- other window messages

void CGridCtrl::OnSize(UINT type, int cx, int cy) {
  // ResetScrollBars can show or hide a bar, which changes the client size and sends another size
  // message while this one is running. The flag ends that inner call.
  if (sizing) return;
  sizing = TRUE;
  if (GetSafeHwnd() != nullptr) {
    // An open edit is finished before the cells beneath it change place.
    EndEditing();
    CWnd::OnSize(type, cx, cy);
    ResetScrollBars();
  }
  sizing = FALSE;
}

void CGridCtrl::OnTimer(UINT_PTR) {}

BOOL CGridCtrl::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (hitTest != HTCLIENT) return CWnd::OnSetCursor(window, hitTest, message);
  // OnMouseMove has set the mode. Returning TRUE keeps the divider cursor from being replaced by
  // further processing.
  if (mouseMode == mouseOverRowDivider) {
    SetCursor(LoadCursor(nullptr, IDC_SIZENS));
    return TRUE;
  }
  if (mouseMode == mouseOverColumnDivider) {
    SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    return TRUE;
  }
  // In virtual mode the cell under the pointer is not fetched for its cursor, and the arrow is
  // used.
  if (!virtualMode) {
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    const CCellID cell = GetCellFromPt(point);
    if (CGridCellBase* under = IsValid(cell) ? GetCell(cell.row, cell.col) : nullptr) return under->OnSetCursor();
  }
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

void CGridCtrl::OnSysColorChange() {
  CWnd::OnSysColorChange();
  const COLORREF newText = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF newWindow = GetSysColor(COLOR_WINDOW);
  for (int index : {defaultNormal, defaultFixedRow, defaultFixedCol, defaultFixedCorner}) {
    CGridDefaultCell& cell = defaultCells[index];
    // Only a colour still equal to the old system colour follows the change, so one set by the
    // program stays.
    if (cell.GetTextClr() == windowTextColour) cell.SetTextClr(newText);
    if (cell.GetBackClr() == windowColour) cell.SetBackClr(newWindow);
  }
  if (gridBkColour == buttonShadowColour) gridBkColour = GetSysColor(COLOR_BTNSHADOW);
  // This comes last because the comparisons above need the colours from before the change.
  readSystemColours();
}

void CGridCtrl::OnCaptureChanged(CWnd* window) {
  // The capture going to the grid itself ends nothing. When it goes elsewhere no release may
  // arrive, so the timer and the cursor clip are ended here.
  if (window != nullptr && window->GetSafeHwnd() == GetSafeHwnd()) return;
  if (timerId != 0) {
    KillTimer(timerId);
    timerId = 0;
  }
  ClipCursor(nullptr);
}

LRESULT CGridCtrl::OnSetFont(WPARAM font, LPARAM) {
  const LRESULT result = Default();
  LOGFONT logFont{};
  const auto handle = reinterpret_cast<HFONT>(font);
  // GetObject returns 0 for a handle it cannot read, and the cells then keep their fonts.
  if (handle != nullptr && ::GetObject(handle, sizeof(LOGFONT), &logFont) != 0) {
    for (CGridDefaultCell& cell : defaultCells) cell.SetFont(&logFont);
    Refresh();
  }
  return result;
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) {
  CFont* font = defaultCells[defaultNormal].GetFontObject();
  // The font of the normal default cell answers for the whole grid; 0 is the standard reply for
  // the system font.
  return font != nullptr ? reinterpret_cast<LRESULT>(font->GetSafeHandle()) : 0;
}
