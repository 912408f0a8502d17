// The grid's edit hooks, heading clicks and the typed comparison of its sort.
#include <cstring>

#include "brimla/dialog/fieldhooks.h"
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "platform/core/trace.h"
#include "platform/win/cursor.h"

namespace {

// The fixed cells heading the cell's column (unless it is column 0) and row (unless row 0), redrawn with
// focus-header tracking off while each is drawn.
void redrawHeadingsOf(CGridCtrl& grid, int row, int col) {
  // Past this return tracking is known to be on, so setting TRUE after each redraw puts back the
  // value that was there.
  if (!grid.GetTrackFocusHeaders()) return;
  auto redrawUntracked = [&grid](int r, int c) {
    grid.SetTrackFocusHeaders(FALSE);
    grid.RedrawCell(r, c);
    grid.SetTrackFocusHeaders(TRUE);
  };
  if (col != 0) {
    for (int r = 0; r < grid.GetFixedRowCount(); ++r) redrawUntracked(r, col);
  }
  if (row != 0) {
    for (int c = 0; c < grid.GetFixedColumnCount(); ++c) redrawUntracked(row, c);
  }
}

// A grid without a parent window skips the hook.
void updateParentToolbar(CGridCtrl& grid) {
  if (CWnd* parent = grid.GetParent()) fieldHooks().updateToolbar(parent);
}

// strcmp promises only a negative, zero or positive result; this brings it to -1, 0 or 1, so 17
// becomes 1.
int sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

// A missing cell reads as an empty string, so callers can't tell it from an empty cell.
CString CGridCtrl::GetItemText(int row, int col) {
  const CGridCellBase* cell = GetCell(row, col);
  return cell != nullptr ? CString(cell->GetText()) : CString();
}

// Scrolling comes before the rectangle is read, because EnsureVisible can move the cell and an
// earlier rectangle would place the editor wrongly. A cell still out of view afterwards is not
// edited.
void CGridCtrl::OnEditCell(int row, int col, CPoint point, UINT character) {
  titleTip.Hide();
  if (!IsValid(row, col) || !IsCellEditable(row, col)) return;
  EnsureVisible(row, col);
  CRect rect;
  if (!IsCellVisible(row, col) || !GetCellRect(row, col, &rect)) return;
  // A negative answer from the parent vetoes the edit before the cell hears of it.
  if (SendMessageToParent(row, col, static_cast<int>(GRIDN_BEGINLABELEDIT)) < 0) return;
  if (CGridCellBase* cell = GetCell(row, col)) cell->Edit(row, col, rect, point, inPlaceEditId, character);
}

// The new text is stored before it is validated, so a validator that reads the cell already finds
// the new value; a refusal writes the old text back. Only accepted, changed text marks the cell as
// modified. The clean-up below runs in all these cases.
void CGridCtrl::OnEndEditCell(int row, int col, CString text) {
  const CString current = GetItemText(row, col);
  if (std::strcmp(text, current) != 0) {
    SetItemText(row, col, text);
    if (ValidateEdit(row, col, text)) {
      SetModified(TRUE, row, col);
    } else {
      SetItemText(row, col, current);
    }
  }
  if (CGridCellBase* cell = GetCell(row, col)) cell->OnEndEdit();
  SetItemState(row, col, GetItemState(row, col) & ~GRIDS_FOCUSED);
  RedrawCell(row, col);
  redrawHeadingsOf(*this, row, col);
  // Sent once the text is settled and the cell redrawn; the parent's answer is ignored, so it
  // can't refuse the edit here.
  SendMessageToParent(row, col, static_cast<int>(GRIDN_ENDLABELEDIT));
  updateParentToolbar(*this);
}

// Without a cell there is nobody to object, and the text counts as valid.
BOOL CGridCtrl::ValidateEdit(int row, int col, const char* text) {
  CGridCellBase* cell = GetCell(row, col);
  return cell != nullptr ? cell->ValidateEdit(text) : TRUE;
}

// The toolbar is updated even when no editor turns out to be open; the headings are redrawn only
// after an edit was ended or when the focus cell has no object.
void CGridCtrl::EndEditing() {
  if (!IsValid(focusCell)) return;
  updateParentToolbar(*this);
  if (CGridCellBase* cell = GetCell(focusCell.row, focusCell.col)) {
    if (!cell->IsEditing()) return;
    cell->EndEdit();
  }
  redrawHeadingsOf(*this, focusCell.row, focusCell.col);
}

void CGridCtrl::OnFixedRowClick(CCellID& cell) {
  if (!IsValid(cell)) return;
  if (headerSort) {
    const CWaitCursor wait;
    // A second click on the sorted column reverses it, another column starts ascending: with
    // column 2 sorted ascending, a click on 2 sorts it descending and a click on 5 sorts 5
    // ascending.
    SortItems(cell.col, cell.col == sortColumn ? !sortAscending : TRUE);
    Invalidate();
  }
  // Not an alternative to sorting: with both options on, one click sorts and selects. A click
  // above the fixed columns hits the corner and selects everything.
  if (fixedColumnSelection) {
    mouseMode = cell.col < fixedColumnCount ? mouseSelectAll : mouseSelectColumns;
    OnSelecting(cell);
  }
}

void CGridCtrl::OnFixedColumnClick(CCellID& cell) {
  if (!IsValid(cell) || !fixedRowSelection) return;
  mouseMode = cell.row < fixedRowCount ? mouseSelectAll : mouseSelectRows;
  OnSelecting(cell);
}

CSize CGridCtrl::GetTextExtent(int row, int col, const char* text) {
  CGridCellBase* cell = GetCell(row, col);
  return cell != nullptr ? cell->GetTextExtent(text, nullptr) : CSize(0, 0);
}

// The sort values are cell pointers, and a null on either side compares as equal. Cells of
// different types are only traced; the first cell's type then picks the comparison for both.
int CGridCtrl::CellTypedCompare(LPARAM first, LPARAM second, LPARAM sortData) {
  auto* one = reinterpret_cast<CGridCellBase*>(first);
  auto* other = reinterpret_cast<CGridCellBase*>(second);
  if (one == nullptr || other == nullptr) return 0;
  if (one->type != other->type) {
    const CGridCtrl* grid = one->GetGrid();
    TRACE("Cell Comparison Type Mismatch  %d vs. %d - column %d\r\n", one->type, other->type,
          grid != nullptr ? grid->GetSortColumn() : -1);
  }
  switch (one->type) {
    case CT_CELL_UCHAR:
    case CT_CELL_INT:
    case CT_CELL_LONG:
    case CT_CELL_DECIMAL:
    case CT_UNFORMATTED:
      return CellNumericCompare(first, second, sortData);
    case CT_CELL_DATE: {
      const double a = one->GetValue();
      const double b = other->GetValue();
      // Compared rather than subtracted, since a difference of 0.25 cast to int would count as
      // equal.
      return a < b ? -1 : (a > b ? 1 : 0);
    }
    case CT_CELL_TEXT:
      // Only the first cell's justification is looked at; both texts are then fetched in justified
      // form and compared byte by byte, so case matters.
      if (one->justification == 'R') {
        char a[OmniCtrl::textSize];
        char b[OmniCtrl::textSize];
        one->GetJustifiedText(a);
        other->GetJustifiedText(b);
        return sign(std::strcmp(a, b));
      }
      return CellTextCompare(first, second, sortData);
    default:
      return CellTextCompare(first, second, sortData);
  }
}
