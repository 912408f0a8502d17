// The grid's keyboard, focus cell, selection, validated text changes and clipboard.
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"

BOOL CGridCtrl::IsCellSelected(int row, int col) const {
  if (!enableSelection) return FALSE;
  if (virtualMode) {
    CCellID cell;
    return selectedCellMap.Lookup(selectionKey(row, col), cell);
  }
  const CGridCellBase* cell = const_cast<CGridCtrl*>(this)->GetCell(row, col);
  return cell != nullptr && (cell->GetState() & GRIDS_SELECTED) != 0;
}

BOOL CGridCtrl::IsCellSelected(const CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }

void CGridCtrl::OnSelecting(const CCellID&) {}

BOOL CGridCtrl::SetItemState(int row, int col, UINT newState) {
  const BOOL selected = IsCellSelected(row, col);
  const DWORD key = selectionKey(row, col);
  if (selected && (newState & GRIDS_SELECTED) == 0) {
    selectedCellMap.RemoveKey(key);
  } else if (!selected && (newState & GRIDS_SELECTED) != 0) {
    CCellID cell(row, col);
    selectedCellMap.SetAt(key, cell);
  }
  CGridCellBase* cell = virtualMode ? nullptr : GetCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetState(newState);
  return TRUE;
}

UINT CGridCtrl::GetItemState(int row, int col) const {
  const CGridCellBase* cell = const_cast<CGridCtrl*>(this)->GetCell(row, col);
  return cell != nullptr ? cell->GetState() : 0;
}

BOOL CGridCtrl::IsCellEditable(int row, int col) const {
  return editable && (GetItemState(row, col) & GRIDS_READONLY) == 0;
}

BOOL CGridCtrl::IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }

// Every body below is pending: each answers a neutral value and changes nothing.

CCellID CGridCtrl::SetFocusCell(CCellID cell) {
  CCellID previous = focusCell;
  focusCell = cell;
  return previous;
}

CCellID CGridCtrl::SetFocusCell(int row, int col) { return SetFocusCell(CCellID(row, col)); }

void CGridCtrl::SetSelectedRange(int, int, int, int, BOOL, BOOL) {}

void CGridCtrl::SetSelectedRange(const CCellRange& range, BOOL forceRepaint, BOOL selectCells) {
  SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(), forceRepaint,
                   selectCells);
}

void CGridCtrl::SelectAllCells() {}

void CGridCtrl::SelectRows(CCellID, BOOL, BOOL) {}

void CGridCtrl::SelectColumns(CCellID, BOOL, BOOL) {}

void CGridCtrl::SelectCells(CCellID, BOOL, BOOL) {}

void CGridCtrl::ResetSelectedRange() {}

CCellRange CGridCtrl::GetSelectedCellRange() const { return CCellRange(); }

void CGridCtrl::ValidateAndSetItemText(int, int, const char*) {}

void CGridCtrl::ClearCells(CCellRange) {}

CCellID CGridCtrl::GetNextItem(CCellID, UINT) const { return CCellID(); }

void CGridCtrl::CutSelectedText() {}

BOOL CGridCtrl::CopyTextFromGrid() { return FALSE; }

BOOL CGridCtrl::PasteTextToGrid(CCellID, HANDLE, BOOL) { return FALSE; }

void CGridCtrl::OnEditCut() {}

void CGridCtrl::OnEditCopy() {}

void CGridCtrl::OnEditPaste() {}

void CGridCtrl::OnEditSelectAll() {}

void CGridCtrl::OnUpdateEditCut(CCmdUI*) {}

void CGridCtrl::OnUpdateEditCopy(CCmdUI*) {}

void CGridCtrl::OnUpdateEditPaste(CCmdUI*) {}

void CGridCtrl::OnUpdateEditSelectAll(CCmdUI*) {}

UINT CGridCtrl::OnGetDlgCode() { return 0; }

void CGridCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) { CWnd::OnKeyDown(key, repeat, flags); }

void CGridCtrl::OnSysKeyDown(UINT key, UINT repeat, UINT flags) { CWnd::OnSysKeyDown(key, repeat, flags); }

void CGridCtrl::OnChar(UINT character, UINT repeat, UINT flags) { CWnd::OnChar(character, repeat, flags); }

LRESULT CGridCtrl::OnImeChar(WPARAM, LPARAM) { return 0; }

void CGridCtrl::OnEndInPlaceEdit(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
}
