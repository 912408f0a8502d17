// The grid's edit hooks, heading clicks and the typed comparison of its sort.
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"

// Every body below is pending: each answers a neutral value and changes nothing.

void CGridCtrl::OnEditCell(int, int, CPoint, UINT) {}

void CGridCtrl::OnEndEditCell(int, int, CString) {}

BOOL CGridCtrl::ValidateEdit(int, int, const char*) { return TRUE; }

void CGridCtrl::EndEditing() {}

void CGridCtrl::OnFixedRowClick(CCellID&) {}

void CGridCtrl::OnFixedColumnClick(CCellID&) {}

CString CGridCtrl::GetItemText(int, int) { return CString(); }

CSize CGridCtrl::GetTextExtent(int, int, const char*) { return CSize(0, 0); }

int CGridCtrl::CellTypedCompare(LPARAM, LPARAM, LPARAM) { return 0; }
