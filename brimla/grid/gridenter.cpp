// The grid's enter states, keyboard navigation between enterable cells and the keyboard focus.
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/dialogmanager.h"
#include "platform/win/input.h"

// A COLORREF holds its bytes as blue, green, red, so 0xFF9696 is a light blue (red 150, green 150,
// blue 255). Other states take the system's button face, which follows the user's colour scheme.
COLORREF CGridCtrl::GetEnterStateColour(BYTE colourState) {
  if (colourState == colourStateWhite) return 0xFFFFFF;
  if (colourState == colourStateHighlight) return 0xFF9696;
  return GetSysColor(COLOR_BTNFACE);
}

LRESULT CGridCtrl::NotifyFocusCell() {
  return SendMessageToParent(focusCell.row, focusCell.col, static_cast<int>(GRIDN_TEXTCHANGED));
}

// A row or column with its top bit set, thus a negative one, stands for all of them: row -1 and
// column 2 in a grid of 10 rows cover rows 0 to 9 of column 2. Fixed rows and columns are
// included.
void CGridCtrl::SetEnterState(int state, short row, short col) {
  const bool allRows = (static_cast<unsigned short>(row) & 0x8000) != 0;
  const bool allCols = (static_cast<unsigned short>(col) & 0x8000) != 0;
  const int firstRow = allRows ? 0 : row;
  const int lastRow = allRows ? rowCount - 1 : row;
  const int firstCol = allCols ? 0 : col;
  const int lastCol = allCols ? columnCount - 1 : col;
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstCol; c <= lastCol; ++c) {
      CGridCellBase* cell = GetCell(r, c);
      if (cell == nullptr || cell->GetEnterState() == state) continue;
      cell->SetEnterState(state);
      // The colour depends on the enter state, so it must be asked for after the state is set.
      // Fixed cells keep their background.
      if (!IsCellFixed(r, c)) cell->SetBackClr(GetCellStateColour(r, c, TRUE));
    }
  }
}

// White wins over the highlight: a writable cell with a nonzero enter state in an editable grid
// stays white even in the focus row. The highlight reaches only the remaining cells, and a missing
// cell gets the button face.
COLORREF CGridCtrl::GetCellStateColour(int row, int col, BOOL considerHighlight) {
  const CGridCellBase* cell = IsValid(row, col) ? GetCell(row, col) : nullptr;
  BYTE colourState = colourStateButtonFace;
  if (cell == nullptr) {
    colourState = colourStateButtonFace;
  } else if ((cell->GetState() & GRIDS_READONLY) == 0 && editable && cell->GetEnterState() != 0) {
    colourState = colourStateWhite;
  } else if (considerHighlight) {
    const bool inFocusRow = rowHighlight && row == focusCell.row;
    const bool inFocusCol = columnHighlight && col == focusCell.col;
    const bool isFocusCell = cellHighlight && focusCell == CCellID(row, col);
    if (inFocusRow || inFocusCol || isFocusCell) colourState = colourStateHighlight;
  }
  return GetEnterStateColour(colourState);
}

namespace {

// Where a walk by `step` over [fixed, count) ends: one past the far side, or -1 without a step.
int walkEnd(short step, int count, int fixedCount) {
  // With 10 columns, 2 of them fixed, step 1 ends at 10 and step -1 at 1, so the last cells
  // visited are 9 and 2. A step of 0 would never arrive, which is why FindNextEnterableCell rules
  // it out before each walk.
  if (step > 0) return count;
  if (step < 0) return fixedCount - 1;
  return -1;
}

// Whether a walk by `step` at `value` has not yet reached `end`.
bool before(int value, int end, short step) { return step > 0 ? value < end : value > end; }

}  // namespace

// Looks for the next cell after the given one, which is never tested itself, and writes the result
// into the same argument; on FALSE the argument keeps its value. Without wrap the walk stays in
// one row or column, and a nonzero colStep makes rowStep irrelevant.
BOOL CGridCtrl::FindNextEnterableCell(CCellID* cell, short colStep, short rowStep, BOOL wrap) {
  if (cell == nullptr || cell->row < 0 || cell->col < 0) return FALSE;
  const CCellID start = *cell;
  const int colEnd = walkEnd(colStep, columnCount, fixedColumnCount);
  const int rowEnd = walkEnd(rowStep, rowCount, fixedRowCount);
  auto qualifies = [this](int row, int col) { return IsCellEnterable(CCellID(row, col)); };

  if (wrap) {
    if (rowStep == 0 || colStep == 0) return FALSE;
    int col = cell->col + colStep;
    for (int row = cell->row; before(row, rowEnd, rowStep); row += rowStep) {
      // Only the starting row continues from the given column; later rows start at their near
      // edge. With 5 columns, 1 fixed, and steps of 1, a start at row 2, column 4 finds that row
      // used up and goes on at row 3, column 1. The walk stops at the last row and doesn't return
      // to the first.
      if (row != start.row) col = colStep > 0 ? fixedColumnCount : columnCount - 1;
      for (; before(col, colEnd, colStep); col += colStep) {
        if (qualifies(row, col)) {
          *cell = CCellID(row, col);
          return TRUE;
        }
      }
    }
    *cell = start;
    return FALSE;
  }
  if (colStep != 0) {
    for (int col = cell->col + colStep; before(col, colEnd, colStep); col += colStep) {
      if (qualifies(cell->row, col)) {
        cell->col = col;
        return TRUE;
      }
    }
    return FALSE;
  }
  if (rowStep != 0) {
    for (int row = cell->row + rowStep; before(row, rowEnd, rowStep); row += rowStep) {
      if (qualifies(row, cell->col)) {
        cell->row = row;
        return TRUE;
      }
    }
  }
  return FALSE;
}

// Searches row by row, left to right. A null argument merely asks whether such a cell exists.
BOOL CGridCtrl::GetFirstEnterableCell(CCellID* cell) {
  for (int row = fixedRowCount; row < rowCount; ++row) {
    for (int col = fixedColumnCount; col < columnCount; ++col) {
      if (!IsCellEnterable(CCellID(row, col))) continue;
      if (cell != nullptr) *cell = CCellID(row, col);
      return TRUE;
    }
  }
  return FALSE;
}

// The state must be exactly enterStateEnterable, while GetCellStateColour paints white for other
// nonzero states too. Columns or rows of size 0 are hidden and can't be entered.
BOOL CGridCtrl::IsCellEnterable(CCellID cell) {
  if (cell.row < 0 || cell.col < 0) return FALSE;
  const CGridCellBase* object = GetCell(cell.row, cell.col);
  return object != nullptr && object->GetEnterState() == enterStateEnterable && GetColumnWidth(cell.col) > 0 &&
         GetRowHeight(cell.row) > 0 && cell.row >= fixedRowCount && cell.col >= fixedColumnCount;
}

BOOL CGridCtrl::IsCellEnterableVisible(CCellID cell) { return IsCellEnterable(cell) && IsCellVisible(cell); }

BOOL CGridCtrl::IsCellFullyVisible(int row, int col) {
  if (GetSafeHwnd() == nullptr || !IsValid(row, col)) return FALSE;
  const CCellID topLeft = GetTopLeftCell();
  const bool corner = row < fixedRowCount && col < fixedColumnCount;
  const bool colInView = col < fixedColumnCount || col >= topLeft.col;
  const bool rowInView = row < fixedRowCount || row >= topLeft.row;
  if (!corner && !(colInView && rowInView)) return FALSE;
  CRect client;
  GetClientRect(&client);
  // Sums sizes up to the cell's far edge: with fixed columns 50 wide, topLeft.col 3 and columns of
  // 80, column 4 ends at 50 + 80 + 80 = 210 and fits if the client is at least that wide. The near
  // edge needs no test, because cells before the top left one were turned away above.
  int right = col < fixedColumnCount ? 0 : GetFixedColumnWidth();
  for (int c = col < fixedColumnCount ? 0 : topLeft.col; c <= col; ++c) right += GetColumnWidth(c);
  int bottom = row < fixedRowCount ? 0 : GetFixedRowHeight();
  for (int r = row < fixedRowCount ? 0 : topLeft.row; r <= row; ++r) bottom += GetRowHeight(r);
  return right <= client.right && bottom <= client.bottom;
}

BOOL CGridCtrl::GetVisibleCornerCell(CCellID* cell, BOOL bottom) {
  const CCellRange visible = GetVisibleNonFixedCellRange();
  const CCellID corner(bottom ? visible.GetMaxRow() : visible.GetMinRow(), visible.GetMinCol());
  const BOOL valid = IsValid(corner);
  if (cell != nullptr) *cell = valid ? corner : CCellID();
  return valid;
}

// The direction applies to rows only; columns run left to right either way. Rows 5 to 8 from the
// bottom are tried as 8, 7, 6, 5, and the loop stops at 4.
BOOL CGridCtrl::FindVisibleEnterableCell(CCellID* cell, BOOL fromBottom) {
  const CCellRange visible = GetVisibleNonFixedCellRange();
  if (IsValid(visible)) {
    const int firstRow = fromBottom ? visible.GetMaxRow() : visible.GetMinRow();
    const int lastRow = fromBottom ? visible.GetMinRow() : visible.GetMaxRow();
    const int step = fromBottom ? -1 : 1;
    for (int row = firstRow; row != lastRow + step; row += step) {
      for (int col = visible.GetMinCol(); col <= visible.GetMaxCol(); ++col) {
        if (!IsCellEnterableVisible(CCellID(row, col))) continue;
        if (cell != nullptr) *cell = CCellID(row, col);
        return TRUE;
      }
    }
  }
  // On failure the argument still receives the top left visible cell, so the return value must
  // decide whether it can be entered.
  GetVisibleCornerCell(cell, FALSE);
  return FALSE;
}

// Where the focus cell stays after the scroll has moved it, an open editor no longer lies over it: the edit
// ends into the cell, and typing opens the cell again.
void CGridCtrl::FocusAfterScroll(CCellID oldFocus, short colStep, short rowStep) {
  if (!IsValid(oldFocus)) return;
  if (IsCellFullyVisible(oldFocus.row, oldFocus.col)) {
    SetFocusCell(oldFocus);
    return;
  }
  CCellID chosen;
  // Modes 2 and 3 first walk from the old focus cell in the direction of the steps, diagonally if
  // both are nonzero, and take the first enterable cell in view.
  const bool walks = scrollFocusMode == 2 || scrollFocusMode == 3;
  bool found = false;
  if (walks && (colStep != 0 || rowStep != 0)) {
    for (CCellID step(oldFocus.row + rowStep, oldFocus.col + colStep); IsValid(step);
         step = CCellID(step.row + rowStep, step.col + colStep)) {
      if (IsCellEnterableVisible(step)) {
        chosen = step;
        found = true;
        break;
      }
    }
  }
  if (!found) {
    switch (scrollFocusMode) {
      case 2:
        // With rowStep 0 this mode takes the bottom corner, whereas modes 3 and 4 then search from
        // the top.
        GetVisibleCornerCell(&chosen, rowStep > 0 ? FALSE : TRUE);
        break;
      case 3:
      case 4:
        FindVisibleEnterableCell(&chosen, rowStep < 0 ? TRUE : FALSE);
        break;
      case 5:
        endEditBeforeCellsMove();
        return;
      default:
        // The old cell may still be partly in view; the test below then lets it keep the focus.
        chosen = oldFocus;
        break;
    }
  }
  // The fallbacks can deliver a cell that isn't enterable, so the choice is tested once more
  // before it gets the focus.
  if (IsCellEnterableVisible(chosen)) {
    SetFocusCell(chosen);
  } else {
    endEditBeforeCellsMove();
  }
}

void CGridCtrl::passFocusOut(BOOL previous) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  HWND next = ::GetNextDlgTabItem(parent->m_hWnd, m_hWnd, previous);
  // GetNextDlgTabItem can hand back the grid itself when there is no other tab stop; the focus
  // then stays here.
  if (next != nullptr && next != m_hWnd) ::SetFocus(next);
}

void CGridCtrl::OnSetFocus(CWnd*) {
  // While this flag is set, gaining the focus neither moves the focus cell nor opens an editor.
  if (keepEditorClosed) return;
  CCellID cell = focusCell;
  if (!IsCellEnterableVisible(cell) && !FindVisibleEnterableCell(&cell, FALSE)) {
    // Entered backwards (Shift+Tab) the focus goes on backwards.
    passFocusOut((GetKeyState(VK_SHIFT) & 0x8000) != 0);
    return;
  }
  // The focus cell is set first, then its editor opens at once; OnEditCell makes its own checks
  // and may still decline.
  SetFocusCell(cell);
  OnEditCell(cell.row, cell.col, CPoint(-1, -1), VK_LBUTTON);
}

void CGridCtrl::OnKillFocus(CWnd* newWindow) {
  CWnd::OnKillFocus(newWindow);
  // Visits every cell of the grid, not just the visible ones; virtual mode skips it.
  if (!virtualMode) {
    for (int row = 0; row < rowCount; ++row) {
      for (int col = 0; col < columnCount; ++col) {
        if (CGridCellBase* cell = GetCell(row, col)) cell->SetFocusColours(gridFocusBackIndex, gridFocusTextIndex);
      }
    }
  }
  if (!IsValid(focusCell)) {
    focusCell = CCellID(-1, -1);
    Refresh();
    return;
  }
  const BOOL tracking = trackFocusHeaders;
  // Header tracking stays off while the visible cells are redrawn, and the saved value is put back
  // at the end.
  trackFocusHeaders = FALSE;
  const CCellRange visible = GetVisibleNonFixedCellRange();
  // The tests for row and col >= 0 end the loops at once if the visible range starts at -1.
  for (int row = visible.GetMinRow(); row >= 0 && row <= visible.GetMaxRow(); ++row) {
    for (int col = visible.GetMinCol(); col >= 0 && col <= visible.GetMaxCol(); ++col) {
      // With cellHighlight on, the focus cell keeps its GRIDS_FOCUSED bit and remains marked while
      // the focus is elsewhere.
      if (cellHighlight && focusCell == CCellID(row, col)) continue;
      SetItemState(row, col, GetItemState(row, col) & ~GRIDS_FOCUSED);
      RedrawCell(row, col);
    }
  }
  trackFocusHeaders = tracking;
}
