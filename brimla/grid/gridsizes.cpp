// The grid's row heights and column widths, autosizing, stretching and sorting.
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"

// Every body below is pending: each answers a neutral value and changes nothing.

int CGridCtrl::GetRowHeight(int) const { return -1; }

int CGridCtrl::GetColumnWidth(int) const { return -1; }

BOOL CGridCtrl::SetRowHeight(int, int) { return FALSE; }

BOOL CGridCtrl::SetColumnWidth(int, int) { return FALSE; }

int CGridCtrl::GetFixedRowHeight() const { return 0; }

int CGridCtrl::GetFixedColumnWidth() const { return 0; }

int CGridCtrl::GetVirtualHeight() const { return 0; }

int CGridCtrl::GetVirtualWidth() const { return 0; }

BOOL CGridCtrl::AutoSizeColumn(int, UINT, BOOL) { return FALSE; }

BOOL CGridCtrl::AutoSizeRow(int, BOOL) { return FALSE; }

void CGridCtrl::AutoSizeColumns(UINT) {}

void CGridCtrl::AutoSizeRows() {}

void CGridCtrl::AutoSize(UINT) {}

void CGridCtrl::ExpandColumnsToFit(BOOL) {}

void CGridCtrl::ExpandRowsToFit(BOOL) {}

void CGridCtrl::ExpandToFit(BOOL) {}

void CGridCtrl::ExpandLastColumn() {}

BOOL CGridCtrl::AutoFill() { return FALSE; }

BOOL CGridCtrl::SortItems(int, BOOL, LPARAM) { return FALSE; }

BOOL CGridCtrl::SortItems(GridCompareFunction, int, BOOL, LPARAM) { return FALSE; }

BOOL CGridCtrl::SortTextItems(int, BOOL, LPARAM) { return FALSE; }

int CGridCtrl::CellTextCompare(LPARAM, LPARAM, LPARAM) { return 0; }

int CGridCtrl::CellNumericCompare(LPARAM, LPARAM, LPARAM) { return 0; }
