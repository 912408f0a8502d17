// The grid's edit hooks, heading clicks and the typed comparison of its sort.
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"

CString CGridCtrl::GetItemText(int row, int col) {
  const CGridCellBase* cell = GetCell(row, col);
  return cell != nullptr ? CString(cell->GetText()) : CString();
}

// Every body below is pending: each answers a neutral value and changes nothing.

void CGridCtrl::OnEditCell(int, int, CPoint, UINT) {}

void CGridCtrl::OnEndEditCell(int, int, CString) {}

BOOL CGridCtrl::ValidateEdit(int, int, const char*) { return TRUE; }

void CGridCtrl::EndEditing() {}

void CGridCtrl::OnFixedRowClick(CCellID&) {}

void CGridCtrl::OnFixedColumnClick(CCellID&) {}

CSize CGridCtrl::GetTextExtent(int, int, const char*) { return CSize(0, 0); }

int CGridCtrl::CellTypedCompare(LPARAM, LPARAM, LPARAM) { return 0; }
