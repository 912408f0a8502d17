// The grid's mouse handling: presses, moves, releases, double clicks, the right button and the wheel.
#include <algorithm>
#include <cstdlib>

#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "platform/core/trace.h"
#include "platform/gdi/cdc.h"
#include "platform/win/cursor.h"
#include "platform/win/window.h"

namespace {

// Windows reports a wheel turn in units of 120 for one notch, so OnMouseWheel divides by this to
// get whole steps.
constexpr int wheelNotch = 120;
constexpr int resizeLineWidth = 2;

void setCursor(LPCSTR id) { SetCursor(LoadCursor(nullptr, id)); }

// A cell the mouse may act on: valid, with an enter state other than 0.
CGridCellBase* enterableCellAt(CGridCtrl& grid, const CCellID& cell) {
  // IsValid comes first, so GetCell is asked only for a cell the grid accepts. Callers get null
  // both off the cells and over a cell with enter state 0, and cannot tell the two apart.
  if (!grid.IsValid(cell)) return nullptr;
  CGridCellBase* found = grid.GetCell(cell.row, cell.col);
  return found != nullptr && found->GetEnterState() != 0 ? found : nullptr;
}

// Whether `point` lies in the text area of the cell.
BOOL pointInCellText(CGridCtrl& grid, CGridCellBase& cell, const CCellID& id, CPoint point) {
  CRect textRect;
  // One rectangle serves both calls: it goes into the cell's GetTextRect as the cell's area and
  // comes back as the text area. PtInRect then leaves out its right and bottom edges.
  if (!grid.GetCellRect(id, &textRect) || !cell.GetTextRect(&textRect)) return FALSE;
  return textRect.PtInRect(point);
}

// Inverts the resize line: a band of resizeLineWidth across the client area at x (vertical) or y.
void invertResizeLine(CWnd& grid, int at, bool vertical) {
  CRect client;
  grid.GetClientRect(&client);
  CRect band = vertical ? CRect(at, client.top, at + resizeLineWidth, client.bottom)
                        : CRect(client.left, at, client.right, at + resizeLineWidth);
  if (CDC* dc = grid.GetDC()) {
    // Inverting the same band twice restores the pixels, so this one function both draws and
    // erases. The erasing call must pass the exact position of the last drawing, which the
    // handlers keep in lastMousePoint.
    dc->InvertRect(&band);
    grid.ReleaseDC(dc);
  }
}

// One direction of the grid for the divider operations: columns (x, widths) or rows (y, heights).
struct Axis {
  CGridCtrl& grid;
  bool columns;

  int count() const { return columns ? grid.GetColumnCount() : grid.GetRowCount(); }
  int sizeOf(int index) const { return columns ? grid.GetColumnWidth(index) : grid.GetRowHeight(index); }
  int along(POINT point) const { return columns ? point.x : point.y; }
  int& indexOf(CCellID& cell) const { return columns ? cell.col : cell.row; }
  // The leading edge (left or top) of a column or row; false when it has none.
  bool edgeOf(int index, int* edge) const {
    CPoint origin;
    // The other coordinate is 0, so where the grid has fixed rows and columns only `index` itself
    // can be scrolled out of view. On failure `edge` is left untouched.
    if (index < 0 || !grid.GetCellOrigin(columns ? 0 : index, columns ? index : 0, &origin)) return false;
    *edge = along(origin);
    return true;
  }
  int fixedSize() const { return columns ? grid.GetFixedColumnWidth() : grid.GetFixedRowHeight(); }
  BOOL setSize(int index, int size) const {
    return columns ? grid.SetColumnWidth(index, size) : grid.SetRowHeight(index, size);
  }
};

// A divider drag begins at `point`: the column (row) `down` that it sizes is settled, the resize line drawn and
// the cursor clipped to the sizes it can reach. False when there is nothing to size: then nothing is drawn or
// clipped and `down` is left as it was.
bool startDividerDrag(const Axis& axis, CPoint point, int captureRange, BOOL hiddenResize, int& down) {
  const int last = axis.count() - 1;
  int sized = down;
  CRect visible;
  axis.grid.GetVisibleNonFixedCellRange(&visible);
  const int visibleEnd = axis.columns ? visible.right : visible.bottom;
  // A last column that is narrow or has size 0 offers little to grab, so a press near the end of
  // the shown cells counts as one on it. With a range of 5 and the cells ending at 300, a press at
  // 297 picks it.
  if (axis.sizeOf(last) < captureRange && std::abs(axis.along(point) - visibleEnd) < captureRange) sized = last;

  int edge = 0;
  if (!axis.edgeOf(sized, &edge)) return false;
  // The first pixels of a column belong to the divider of the column before it. With the edge at
  // 100 and a range of 5, a press at 103 sizes the previous column and one at 105 the column
  // itself.
  const bool nearEdge = axis.along(point) < edge + captureRange;
  // Without hidden resizing the walk steps back past columns of size 0, so that a drag does not
  // open them. Near the left edge of column 4, with column 3 hidden and column 2 shown, `sized`
  // stops at 3 and the step below makes it 2.
  if (!hiddenResize && !(sized == last && !nearEdge)) {
    for (;;) {
      const int checked = nearEdge ? sized - 1 : sized;
      if (checked < 0) return false;
      if (axis.sizeOf(checked) != 0) break;
      --sized;
    }
  }
  if (nearEdge) {
    // A narrow last column stays the target even near its leading edge, because the whole of it
    // lies within the capture range.
    if (!(sized == last && axis.sizeOf(sized) < captureRange)) --sized;
    // The edge is read again because `sized` may have changed. It fails when the column before the
    // first scrolled one is out of view, and then no drag starts.
    if (!axis.edgeOf(sized, &edge)) return false;
  }
  invertResizeLine(axis.grid, axis.along(point), axis.columns);
  down = sized;

  CRect client;
  axis.grid.GetClientRect(&client);
  CRect clip = client;
  if (axis.columns) {
    // The cursor can reach sizes from 1 up to the extent of the scrolling area. With the edge at
    // 100, a client width of 500 and 60 fixed pixels, the clip runs from 101 to 541, so the last x
    // is 540 and the size 440.
    clip.left = edge + 1;
    clip.right = clip.left + client.Width() - axis.fixedSize();
  } else {
    clip.top = edge + 1;
    clip.bottom = clip.top + client.Height() - axis.fixedSize();
  }
  // ClipCursor works in screen coordinates. The clip holds until OnLButtonUp or OnCaptureChanged
  // lifts it.
  axis.grid.ClientToScreen(&clip);
  ClipCursor(&clip);
  return true;
}

// The release of a divider drag: the line erased and, when the mouse moved, the size set to reach the point.
void endDividerDrag(const Axis& axis, CPoint point, CPoint downPoint, CPoint lastPoint, int index, BOOL mayHide) {
  // The line is erased before the early returns, since a release that changes no size must remove
  // it too.
  invertResizeLine(axis.grid, axis.along(lastPoint), axis.columns);
  if (point == downPoint || (point.x == 0 && point.y == 0)) return;
  int edge = 0;
  if (!axis.edgeOf(index, &edge)) return;
  // A point at or before the leading edge gives a size of 0 when hiding is allowed and 1
  // otherwise: edge 100 and point 96 make -4, which is raised to this minimum.
  const int least = mayHide ? 0 : 1;
  axis.setSize(index, std::max(axis.along(point) - edge, least));
  // The changed size alters the total extent, so the scroll ranges are worked out again and the
  // cached top-left cell is dropped before the repaint.
  axis.grid.ResetScrollBars();
  axis.grid.Invalidate();
}

// A double click on a divider autosizes the column (row) before it, skipping those of size 0.
void autoSizeAtDivider(const Axis& axis, CPoint point, int index, int captureRange, int autoSizeStyle) {
  int edge = 0;
  if (!axis.edgeOf(index, &edge)) return;
  // Close to the leading edge the divider is that of the previous column; elsewhere in the cell it
  // is the cell's own far divider, and the index stays.
  if (std::abs(axis.along(point) - edge) < captureRange) --index;
  while (index >= 0 && axis.sizeOf(index) == 0) --index;
  if (index < 0) return;
  if (axis.columns) {
    axis.grid.AutoSizeColumn(index, static_cast<UINT>(autoSizeStyle));
  } else {
    axis.grid.AutoSizeRow(index);
  }
  axis.grid.Invalidate();
}

// The pointer rests over an enterable cell: its hover hook, and its title tip when its text does not fit.
void hoverOver(CGridCtrl& grid, CTitleTip& titleTip, CGridCellBase& cell, const CCellID& cellId, BOOL rightButtonDown) {
  const BOOL titleTips = grid.GetTitleTips();
  // In virtual mode the hover hook runs only while title tips are on; otherwise it runs for each
  // hover.
  if (!grid.GetVirtualMode() || titleTips) cell.OnMouseOver();
  if (!titleTips) return;
  const char* tip = cell.GetTipText();
  if (tip == nullptr || tip[0] == '\0' || rightButtonDown || cell.IsEditing()) return;
  CRect cellRect;
  if (!grid.GetCellRect(cellId, &cellRect)) return;
  // The tip needs two rectangles: the cell's own, and a copy that GetTipTextRect turns into the
  // area of the text.
  CRect tipRect = cellRect;
  cell.GetTipTextRect(&tipRect);
  titleTip.Show(tipRect, tip, 0, &cellRect, cell.GetFont(), grid.GetTitleTipTextClr(), grid.GetTitleTipBackClr());
}

}  // namespace

CPoint CGridCtrl::GetPointClicked(int row, int col, const CPoint& point) {
  CPoint origin;
  // A cell without an origin, invalid or scrolled out of view, yields (0, 0), which callers cannot
  // tell from a click on the cell's corner.
  if (!GetCellOrigin(row, col, &origin)) return CPoint(0, 0);
  return CPoint(point.x - origin.x, point.y - origin.y);
}

void CGridCtrl::OnLButtonDown(UINT flags, CPoint point) {
  leftButtonDown = TRUE;
  leftClickDownPoint = point;
  leftClickDownCell = GetCellFromPt(point);
  CGridCellBase* cell = enterableCellAt(*this, leftClickDownCell);
  if (cell == nullptr) return;

  // Without Shift the press becomes the new anchor of the selection. With Shift the old anchor
  // stays, and the focus cell stands in when there is none.
  if ((flags & MK_SHIFT) == 0) {
    selectionStartCell = leftClickDownCell;
  } else if (!IsValid(selectionStartCell)) {
    selectionStartCell = focusCell;
  }
  cell->OnClickDown(GetPointClicked(leftClickDownCell.row, leftClickDownCell.col, point));
  const BOOL inText = pointInCellText(*this, *cell, leftClickDownCell, point);

  // A plain press on the text of the cell that already has the focus only prepares an edit, which
  // OnLButtonUp opens. It returns before the capture and the timer are set up.
  if (leftClickDownCell == focusCell && (flags & MK_CONTROL) == 0 && inText && IsCellEditable(leftClickDownCell)) {
    mouseMode = mousePrepareEdit;
    return;
  }
  if (IsCellSelected(leftClickDownCell)) {
    SetFocusCell(leftClickDownCell);
    if ((flags & MK_CONTROL) != 0) {
      SetFocusCell(leftClickDownCell);
      if (GetListMode()) {
        SelectRows(leftClickDownCell);
      } else {
        SelectCells(leftClickDownCell);
      }
      return;
    }
  } else if (mouseMode != mouseOverColumnDivider && mouseMode != mouseOverRowDivider) {
    if (leftClickDownCell.row >= fixedRowCount && leftClickDownCell.col >= fixedColumnCount) {
      SetFocusCell(leftClickDownCell);
    } else {
      SetFocusCell(-1, -1);
    }
  }

  SetCapture();
  // The mode normally comes from an earlier OnMouseMove. When it is still mouseNothing, the
  // dividers are tested here for the press itself.
  if (mouseMode == mouseNothing) {
    if (allowColumnResize && IsOverColumnDivider(point)) {
      setCursor(IDC_SIZEWE);
      mouseMode = mouseOverColumnDivider;
    } else if (allowRowResize && IsOverRowDivider(point)) {
      setCursor(IDC_SIZENS);
      mouseMode = mouseOverRowDivider;
    }
  }

  if (mouseMode == mouseOverColumnDivider || mouseMode == mouseOverRowDivider) {
    const bool columns = mouseMode == mouseOverColumnDivider;
    // This is a reference into leftClickDownCell: startDividerDrag replaces the pressed column or
    // row with the one to be sized, and OnLButtonUp later reads it from there.
    int& down = columns ? leftClickDownCell.col : leftClickDownCell.row;
    const BOOL hiddenResize = columns ? hiddenColumnResize : hiddenRowResize;
    // A drag that cannot start leaves no line and no mode behind: the release is a plain click.
    if (!startDividerDrag(Axis{*this, columns}, point, resizeCaptureRange, hiddenResize, down)) {
      mouseMode = mouseNothing;
      return;
    }
    mouseMode = columns ? mouseSizingColumn : mouseSizingRow;
  } else {
    SendMessageToParent(leftClickDownCell.row, leftClickDownCell.col, static_cast<int>(GRIDN_SELCHANGING));
    // prevSelectedCellMap holds the selection from before the press when Ctrl is down, and is
    // empty otherwise.
    prevSelectedCellMap.RemoveAll();
    if ((flags & MK_CONTROL) != 0) {
      POSITION position = selectedCellMap.GetStartPosition();
      while (position != nullptr) {
        DWORD key = 0;
        CCellID selected;
        selectedCellMap.GetNextAssoc(position, key, selected);
        prevSelectedCellMap.SetAt(key, selected);
      }
    }
    // The row is tested first, so a cell in the fixed corner counts as a fixed row click.
    if (leftClickDownCell.row < fixedRowCount) {
      OnFixedRowClick(leftClickDownCell);
    } else if (leftClickDownCell.col < fixedColumnCount) {
      OnFixedColumnClick(leftClickDownCell);
    } else {
      mouseMode = listMode ? mouseSelectRows : mouseSelectCells;
      OnSelecting(leftClickDownCell);
      timerId = SetTimer(WM_LBUTTONDOWN, static_cast<UINT>(timerInterval), nullptr);
    }
  }
  lastMousePoint = point;
}

void CGridCtrl::OnMouseMove(UINT flags, CPoint point) {
  const CCellID cellId = GetCellFromPt(point);
  CGridCellBase* cell = enterableCellAt(*this, cellId);
  // Nothing is updated here, lastMousePoint included, so a resize line stays where it was drawn
  // and can still be erased at that position.
  if (cell == nullptr) return;

  if (!leftButtonDown || mouseMode == mouseNothing) {
    if (allowColumnResize && IsOverColumnDivider(point)) {
      setCursor(IDC_SIZEWE);
      mouseMode = mouseOverColumnDivider;
    } else if (allowRowResize && IsOverRowDivider(point)) {
      setCursor(IDC_SIZENS);
      mouseMode = mouseOverRowDivider;
    } else if (mouseMode != mouseNothing) {
      setCursor(IDC_ARROW);
      mouseMode = mouseNothing;
    }
    if (mouseMode == mouseNothing) hoverOver(*this, titleTip, *cell, cellId, rightButtonDown);
  } else if (IsValid(leftClickDownCell)) {
    switch (mouseMode) {
      case mouseSelectColumns:
      case mouseSelectRows:
      case mouseSelectCells:
        if (cellId != focusCell) OnSelecting(cellId);
        break;
      case mouseSizingColumn:
        // The first call erases the line at the previous point and the second draws it at the new
        // one.
        invertResizeLine(*this, lastMousePoint.x, true);
        invertResizeLine(*this, point.x, true);
        break;
      case mouseSizingRow:
        invertResizeLine(*this, lastMousePoint.y, false);
        invertResizeLine(*this, point.y, false);
        break;
      default:
        break;
    }
  }
  (void)flags;
  // This must follow the switch, which needs the previous point to erase the resize line.
  lastMousePoint = point;
}

void CGridCtrl::OnLButtonUp(UINT flags, CPoint point) {
  leftButtonDown = FALSE;
  ClipCursor(nullptr);
  if (GetCapture() == this) {
    ReleaseCapture();
    KillTimer(timerId);
    timerId = 0;
  }
  const CCellID cellId = GetCellFromPt(point);
  // enterableCellAt is not used because the two null cases differ here: a release off the cells
  // still completes a divider drag, while one over a cell with enter state 0 drops it.
  CGridCellBase* cell = IsValid(cellId) ? GetCell(cellId.row, cellId.col) : nullptr;
  if (cell != nullptr && cell->GetEnterState() == 0) {
    // Over a cell that cannot be entered the release only ends what the press began.
    if (mouseMode == mouseSizingColumn || mouseMode == mouseSizingRow) {
      invertResizeLine(*this, mouseMode == mouseSizingColumn ? lastMousePoint.x : lastMousePoint.y,
                       mouseMode == mouseSizingColumn);
    }
    mouseMode = mouseNothing;
    setCursor(IDC_ARROW);
    return;
  }

  switch (mouseMode) {
    case mousePrepareEdit:
      OnEditCell(focusCell.row, focusCell.col, GetPointClicked(focusCell.row, focusCell.col, point), VK_LBUTTON);
      break;
    case mouseSizingColumn:
      endDividerDrag(Axis{*this, true}, point, leftClickDownPoint, lastMousePoint, leftClickDownCell.col,
                     allowColumnHide);
      break;
    case mouseSizingRow:
      endDividerDrag(Axis{*this, false}, point, leftClickDownPoint, lastMousePoint, leftClickDownCell.row,
                     allowRowHide);
      break;
    default:
      if (cell != nullptr) {
        cell->OnClick(GetPointClicked(cellId.row, cellId.col, point));
        SendMessageToParent(cellId.row, cellId.col, NM_CLICK);
      }
      break;
  }

  mouseMode = mouseNothing;
  setCursor(IDC_ARROW);
  if (!IsValid(leftClickDownCell)) return;
  CWnd* owner = GetOwner();
  if (owner != nullptr && IsWindow(owner->GetSafeHwnd())) {
    // The message is posted, so the owner sees the click in the form a button would send it, after
    // this handler has returned.
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
  }
  // mouseMode is already mouseNothing, so this call takes the edit branch of OnLButtonDblClk and
  // not the autosize ones.
  OnLButtonDblClk(flags, point);
}

void CGridCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  TRACE("CGridCtrl::OnLButtonDblClk\n");
  CCellID cellId = GetCellFromPt(point);
  CGridCellBase* cell = enterableCellAt(*this, cellId);
  if (cell == nullptr) return;

  if (mouseMode == mouseOverColumnDivider) {
    autoSizeAtDivider(Axis{*this, true}, point, cellId.col, resizeCaptureRange, autoSizeStyle);
  } else if (mouseMode == mouseOverRowDivider) {
    autoSizeAtDivider(Axis{*this, false}, point, cellId.row, resizeCaptureRange, autoSizeStyle);
  } else if (mouseMode == mouseNothing) {
    const BOOL nonFixed = cellId.row >= fixedRowCount && cellId.col >= fixedColumnCount;
    const BOOL downCellValid = IsValid(leftClickDownCell) || listMode;
    // The point is taken before the edit, which may change the layout it is measured against.
    const CPoint inCell = GetPointClicked(cellId.row, cellId.col, point);
    if (nonFixed && downCellValid && pointInCellText(*this, *cell, cellId, point)) {
      OnEditCell(cellId.row, cellId.col, inCell, VK_LBUTTON);
    }
    // The edit may have changed the grid: take the cell again.
    cell = GetCell(cellId.row, cellId.col);
    if (cell != nullptr) cell->OnDblClick(inCell);
    SendMessageToParent(cellId.row, cellId.col, NM_DBLCLK);
  }
  if (cellId != focusCell) SetFocusCell(cellId);
  CWnd::OnLButtonDblClk(flags, point);
}

void CGridCtrl::OnRButtonDown(UINT flags, CPoint point) {
  const CCellID cellId = GetCellFromPt(point);
  // A press over a cell with enter state 0 is swallowed, while one off the cells still reaches the
  // base class. rightButtonDown then keeps title tips from showing until the release.
  if (IsValid(cellId) && enterableCellAt(*this, cellId) == nullptr) return;
  CWnd::OnRButtonDown(flags, point);
  rightButtonDown = TRUE;
}

void CGridCtrl::OnRButtonUp(UINT flags, CPoint point) {
  CWnd::OnRButtonUp(flags, point);
  rightButtonDown = FALSE;
  const CCellID cellId = GetCellFromPt(point);
  if (enterableCellAt(*this, cellId) == nullptr) return;

  EndEditing();
  SetFocusCell(-1, -1);
  // The focus lands on the nearest cell outside the fixed area: a click at row 0, column 3 with
  // one fixed row gives row 1, column 3.
  SetFocusCell(std::max(cellId.row, fixedRowCount), std::max(cellId.col, fixedColumnCount));
  if (CGridCellBase* cell = GetCell(cellId.row, cellId.col)) {
    SetFocusCell(cellId);
    cell->OnRClick(GetPointClicked(cellId.row, cellId.col, point));
    OnEditCell(cellId.row, cellId.col, CPoint(-1, -1), VK_LBUTTON);
  }
  SendMessageToParent(focusCell.row, focusCell.col, static_cast<int>(GRIDN_SELCHANGED));
  SendMessageToParent(cellId.row, cellId.col, NM_RCLICK);
}

BOOL CGridCtrl::OnMouseWheel(UINT flags, short delta, CPoint point) {
  const bool byPage = mouseWheelLines == static_cast<UINT>(-1);
  const int amount = byPage ? delta : delta * static_cast<int>(mouseWheelLines);
  // Multiplying before dividing lets part of a notch count: a delta of 40 at 3 lines gives one
  // step. A delta of -240 at 3 lines gives -6, so six line-down messages are posted.
  const int steps = amount / wheelNotch;
  const UINT up = byPage ? SB_PAGEUP : SB_LINEUP;
  const UINT down = byPage ? SB_PAGEDOWN : SB_LINEDOWN;
  for (int step = 0; step < std::abs(steps); ++step) PostMessage(WM_VSCROLL, MAKEWPARAM(steps > 0 ? up : down, 0), 0);
  return CWnd::OnMouseWheel(flags, delta, point);
}
