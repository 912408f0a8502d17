// The grid's rows, columns, cells and cell attributes, and its whole-grid switches.
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"

BOOL CGridCtrl::IsCellFixed(int row, int col) const { return row < fixedRowCount || col < fixedColumnCount; }

// Every body below is pending: each answers a neutral value and changes nothing.

BOOL CGridCtrl::SetRowCount(int) { return FALSE; }

BOOL CGridCtrl::SetColumnCount(int) { return FALSE; }

BOOL CGridCtrl::SetFixedRowCount(int) { return FALSE; }

BOOL CGridCtrl::SetFixedColumnCount(int) { return FALSE; }

int CGridCtrl::InsertColumn(const char*, UINT, int) { return -1; }

int CGridCtrl::InsertRow(const char*, int) { return -1; }

BOOL CGridCtrl::DeleteColumn(int) { return FALSE; }

BOOL CGridCtrl::DeleteRow(int) { return FALSE; }

BOOL CGridCtrl::DeleteNonFixedRows() { return FALSE; }

BOOL CGridCtrl::DeleteAllItems() { return FALSE; }

CGridCellBase* CGridCtrl::CreateCell(int, int) { return nullptr; }

void CGridCtrl::DestroyCell(int, int) {}

BOOL CGridCtrl::SetCellType(int, int, CRuntimeClass*) { return FALSE; }

BOOL CGridCtrl::SetCell(int, int, CGridCellBase*) { return FALSE; }

BOOL CGridCtrl::SetDefaultCellType(CRuntimeClass*) { return FALSE; }

BOOL CGridCtrl::SetItem(const GridItem*) { return FALSE; }

BOOL CGridCtrl::GetItem(GridItem*) { return FALSE; }

BOOL CGridCtrl::SetItemText(int, int, const char*) { return FALSE; }

BOOL CGridCtrl::SetItemTextFmt(int, int, const char*, ...) { return FALSE; }

BOOL CGridCtrl::SetItemTextFmtID(int, int, UINT, ...) { return FALSE; }

BOOL CGridCtrl::SetItemData(int, int, LPARAM) { return FALSE; }

LPARAM CGridCtrl::GetItemData(int, int) { return 0; }

BOOL CGridCtrl::SetItemImage(int, int, int) { return FALSE; }

int CGridCtrl::GetItemImage(int, int) { return -1; }

BOOL CGridCtrl::SetItemFormat(int, int, UINT) { return FALSE; }

UINT CGridCtrl::GetItemFormat(int, int) { return 0; }

BOOL CGridCtrl::SetItemBkColour(int, int, COLORREF) { return FALSE; }

COLORREF CGridCtrl::GetItemBkColour(int, int) { return 0; }

BOOL CGridCtrl::SetItemFgColour(int, int, COLORREF) { return FALSE; }

COLORREF CGridCtrl::GetItemFgColour(int, int) { return 0; }

BOOL CGridCtrl::SetItemFont(int, int, const LOGFONT*) { return FALSE; }

const LOGFONT* CGridCtrl::GetItemFont(int, int) { return nullptr; }

BOOL CGridCtrl::IsItemEditing(int, int) { return FALSE; }

void CGridCtrl::SetVirtualMode(BOOL) {}

void CGridCtrl::SetEditable(BOOL) {}

void CGridCtrl::SetListMode(BOOL) {}

void CGridCtrl::SetSortColumn(int) {}

void CGridCtrl::SetModified(BOOL, int, int) {}

BOOL CGridCtrl::GetModified(int, int) { return FALSE; }
