// The grid's row heights and column widths, autosizing, stretching and sorting.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>

#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"

namespace {

// The rows an autosize style measures, both ends included.
struct MeasuredRows {
  int first = 0;
  int last = -1;
};

MeasuredRows measuredRows(UINT style, int fixedRows, int rows) {
  return {(style & autoSizeFixedRows) != 0 ? 0 : fixedRows,
          (style & autoSizeOtherRows) != 0 ? rows - 1 : fixedRows - 1};
}

int sumOf(const std::vector<UINT>& sizes, std::size_t count) {
  return static_cast<int>(std::accumulate(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(count), 0U));
}

// Spreads `spare` pixels over the shown sizes from `first`: each gets spare / n, the first (|spare| mod n)
// one pixel more (or less when shrinking); hidden sizes keep 0, and a shrunk one stops at 1. False when
// none from `first` is shown.
bool spreadOver(std::vector<UINT>& sizes, std::size_t first, int spare) {
  const auto shown = std::count_if(sizes.begin() + static_cast<std::ptrdiff_t>(first), sizes.end(),
                                   [](UINT size) { return size > 0; });
  const int n = static_cast<int>(shown);
  if (n == 0) return false;
  const auto grow = [](UINT& size, int by) { size = static_cast<UINT>(std::max(1, static_cast<int>(size) + by)); };
  const int each = spare / n;
  for (std::size_t i = first; i < sizes.size(); ++i) {
    if (sizes[i] > 0) grow(sizes[i], each);
  }
  const int remainder = spare >= 1 ? spare % n : (-spare) % n;
  const int extra = spare >= 1 ? 1 : -1;
  for (std::size_t i = first; i < first + static_cast<std::size_t>(remainder) && i < sizes.size(); ++i) {
    if (sizes[i] > 0) grow(sizes[i], extra);
  }
  return true;
}

const char* textOf(const CGridCellBase* cell) {
  const char* text = cell->GetText();
  return text != nullptr ? text : "";
}

bool isNumericText(const char* text) {
  for (const auto* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
    if (std::isalpha(*c) != 0 || (std::isalnum(*c) == 0 && std::ispunct(*c) == 0)) return false;
  }
  return true;
}

}  // namespace

// ---- sizes

int CGridCtrl::GetRowHeight(int row) const {
  if (row < 0 || row >= rowCount || static_cast<std::size_t>(row) >= rowHeights.size()) return -1;
  return static_cast<int>(rowHeights[static_cast<std::size_t>(row)]);
}

int CGridCtrl::GetColumnWidth(int col) const {
  if (col < 0 || col >= columnCount || static_cast<std::size_t>(col) >= columnWidths.size()) return -1;
  return static_cast<int>(columnWidths[static_cast<std::size_t>(col)]);
}

BOOL CGridCtrl::SetRowHeight(int row, int height) {
  if (GetRowHeight(row) < 0 || height < 0) return FALSE;
  rowHeights[static_cast<std::size_t>(row)] = static_cast<UINT>(height);
  ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int col, int width) {
  if (GetColumnWidth(col) < 0 || width < 0) return FALSE;
  columnWidths[static_cast<std::size_t>(col)] = static_cast<UINT>(width);
  ResetScrollBars();
  return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const {
  return sumOf(rowHeights, std::min(rowHeights.size(), static_cast<std::size_t>(fixedRowCount)));
}

int CGridCtrl::GetFixedColumnWidth() const {
  return sumOf(columnWidths, std::min(columnWidths.size(), static_cast<std::size_t>(fixedColumnCount)));
}

int CGridCtrl::GetVirtualHeight() const { return sumOf(rowHeights, rowHeights.size()); }

int CGridCtrl::GetVirtualWidth() const { return sumOf(columnWidths, columnWidths.size()); }

// ---- autosizing

BOOL CGridCtrl::AutoSizeColumn(int col, UINT style, BOOL resetScroll) {
  if (GetColumnWidth(col) <= 0 || GetSafeHwnd() == nullptr) return FALSE;
  CDC* dc = GetDC();
  if (dc == nullptr) return FALSE;
  const MeasuredRows measured = measuredRows(style == 0 ? autoSizeStyle : style, fixedRowCount, rowCount);
  if (virtualMode) SendCacheHintToParent(CCellRange(measured.first, col, measured.last, col));
  CSize extent(0, 0);
  int width = 0;
  for (int row = measured.first; row <= measured.last; ++row) {
    if (CGridCellBase* cell = GetCell(row, col)) extent = cell->GetCellExtent(dc);
    width = std::max<int>(width, extent.cx);
  }
  columnWidths[static_cast<std::size_t>(col)] = static_cast<UINT>(width);
  if (virtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  ReleaseDC(dc);
  if (resetScroll) ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::AutoSizeRow(int row, BOOL resetScroll) {
  if (GetRowHeight(row) <= 0 || GetSafeHwnd() == nullptr) return FALSE;
  CDC* dc = GetDC();
  if (dc == nullptr) return FALSE;
  if (virtualMode) SendCacheHintToParent(CCellRange(row, 0, row, columnCount));
  CSize extent(0, 0);
  int height = 0;
  for (int col = 0; col < columnCount; ++col) {
    if (CGridCellBase* cell = GetCell(row, col)) extent = cell->GetCellExtent(dc);
    height = std::max<int>(height, extent.cy);
  }
  rowHeights[static_cast<std::size_t>(row)] = static_cast<UINT>(height);
  if (virtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  ReleaseDC(dc);
  if (resetScroll) ResetScrollBars();
  return TRUE;
}

void CGridCtrl::AutoSizeColumns(UINT style) {
  for (int col = 0; col < columnCount; ++col) {
    if (GetColumnWidth(col) > 0) AutoSizeColumn(col, style, FALSE);
  }
  ResetScrollBars();
}

void CGridCtrl::AutoSizeRows() {
  for (int row = 0; row < rowCount; ++row) {
    if (GetRowHeight(row) > 0) AutoSizeRow(row, FALSE);
  }
  ResetScrollBars();
}

void CGridCtrl::AutoSize(UINT style) {
  if (GetSafeHwnd() == nullptr) return;
  CDC* dc = GetDC();
  if (dc == nullptr) return;
  const MeasuredRows measured = measuredRows(style == 0 ? autoSizeStyle : style, fixedRowCount, rowCount);
  if (virtualMode) SendCacheHintToParent(CCellRange(measured.first, 0, measured.last, columnCount));
  for (int row = measured.first; row <= measured.last; ++row) {
    if (GetRowHeight(row) > 0) rowHeights[static_cast<std::size_t>(row)] = 1;
  }
  for (int col = 0; col < columnCount; ++col) {
    if (GetColumnWidth(col) <= 0) continue;
    UINT& width = columnWidths[static_cast<std::size_t>(col)];
    width = 0;
    for (int row = measured.first; row <= measured.last; ++row) {
      if (GetRowHeight(row) <= 0) continue;
      CGridCellBase* cell = GetCell(row, col);
      if (cell == nullptr) continue;
      const CSize extent = cell->GetCellExtent(dc);
      UINT& height = rowHeights[static_cast<std::size_t>(row)];
      width = std::max(width, static_cast<UINT>(std::max<int>(0, extent.cx)));
      height = std::max(height, static_cast<UINT>(std::max<int>(0, extent.cy)));
    }
  }
  if (virtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  ReleaseDC(dc);
  ResetScrollBars();
  Refresh();
}

// ---- stretching

void CGridCtrl::ExpandColumnsToFit(BOOL expandFixed) {
  if (GetSafeHwnd() == nullptr) return;
  if (expandFixed ? columnCount <= 0 : columnCount <= fixedColumnCount) return;
  EnableScrollBars(gridHorzBar, FALSE);
  CRect client;
  GetClientRect(&client);
  const auto first = static_cast<std::size_t>(expandFixed ? 0 : fixedColumnCount);
  if (!spreadOver(columnWidths, first, client.Width() - GetVirtualWidth())) return;
  Refresh();
  ResetScrollBars();
}

void CGridCtrl::ExpandRowsToFit(BOOL expandFixed) {
  if (GetSafeHwnd() == nullptr) return;
  if (expandFixed ? rowCount <= 0 : rowCount <= fixedRowCount) return;
  EnableScrollBars(gridVertBar, FALSE);
  CRect client;
  GetClientRect(&client);
  const auto first = static_cast<std::size_t>(expandFixed ? 0 : fixedRowCount);
  if (!spreadOver(rowHeights, first, client.Height() - GetVirtualHeight())) return;
  Refresh();
  ResetScrollBars();
}

void CGridCtrl::ExpandToFit(BOOL expandFixed) {
  ExpandColumnsToFit(expandFixed);
  ExpandRowsToFit(expandFixed);
  ExpandColumnsToFit(expandFixed);
  Refresh();
}

void CGridCtrl::ExpandLastColumn() {
  if (GetSafeHwnd() == nullptr) return;
  int col = columnCount - 1;
  while (col >= 0 && GetColumnWidth(col) <= 0) --col;
  if (col <= 0) return;
  EnableScrollBars(gridHorzBar, FALSE);
  CRect client;
  GetClientRect(&client);
  const int spare = client.Width() - GetVirtualWidth();
  if (spare > 0) {
    columnWidths[static_cast<std::size_t>(col)] += static_cast<UINT>(spare);
    Refresh();
  }
  ResetScrollBars();
}

BOOL CGridCtrl::AutoFill() {
  if (GetSafeHwnd() == nullptr) return FALSE;
  CRect client;
  GetClientRect(&client);
  const CGridDefaultCell& normal = defaultCells[defaultNormal];
  SetColumnCount(client.Width() / std::max(1, normal.GetWidth()) + 1);
  SetRowCount(client.Height() / std::max(1, normal.GetHeight()) + 1);
  SetFixedRowCount(1);
  SetFixedColumnCount(1);
  ExpandToFit(TRUE);
  return TRUE;
}

// ---- sorting

BOOL CGridCtrl::SortItems(int column, BOOL ascending, LPARAM data) {
  return SortItems(compareFunction != nullptr ? compareFunction : &CGridCtrl::CellTextCompare, column, ascending, data);
}

BOOL CGridCtrl::SortItems(GridCompareFunction compare, int column, BOOL ascending, LPARAM data) {
  // An open edit commits into its own cell before the rows move under it.
  endEditBeforeCellsMove();
  SetSortColumn(column);
  SetSortAscending(ascending);
  ResetSelectedRange();
  SetFocusCell(-1, -1);
  if (column < 0 || column >= columnCount || virtualMode || compare == nullptr) return FALSE;
  const auto cellAt = [&](int row) { return reinterpret_cast<LPARAM>(GetCell(row, column)); };
  const auto swapRows = [&](int first, int second) {
    for (int col = 0; col < columnCount; ++col) {
      CGridCellBase* firstCell = GetCell(first, col);
      SetCell(first, col, GetCell(second, col));
      SetCell(second, col, firstCell);
    }
    std::swap(rowHeights[static_cast<std::size_t>(first)], rowHeights[static_cast<std::size_t>(second)]);
  };
  // The comparison's sign in the sort's direction: -1 when `cell` goes before `pivot`.
  const auto orderOf = [&](LPARAM cell, LPARAM pivot) {
    const int order = compare(cell, pivot, data);
    const int sign = (order > 0) - (order < 0);
    return ascending ? sign : -sign;
  };
  const auto sortRange = [&](auto& self, int low, int high) -> BOOL {
    if (low >= high) return FALSE;
    const LPARAM pivot = cellAt((low + high) / 2);
    int lo = low;
    int hi = high;
    while (lo <= hi) {
      while (lo < high && orderOf(cellAt(lo), pivot) < 0) ++lo;
      while (hi > low && orderOf(cellAt(hi), pivot) > 0) --hi;
      if (lo <= hi) {
        if (compare(cellAt(lo), cellAt(hi), data) != 0) swapRows(lo, hi);
        ++lo;
        --hi;
      }
    }
    if (low < hi) self(self, low, hi);
    if (lo < high) self(self, lo, high);
    return TRUE;
  };
  const BOOL sorted = sortRange(sortRange, fixedRowCount, rowCount - 1);
  if (sorted) Refresh();
  return sorted;
}

BOOL CGridCtrl::SortTextItems(int column, BOOL ascending, LPARAM data) {
  return SortItems(&CGridCtrl::CellTextCompare, column, ascending, data);
}

int CGridCtrl::CellTextCompare(LPARAM first, LPARAM second, LPARAM) {
  const auto* cell1 = reinterpret_cast<const CGridCellBase*>(first);
  const auto* cell2 = reinterpret_cast<const CGridCellBase*>(second);
  if (cell1 == nullptr || cell2 == nullptr) return 0;
  return std::strcmp(textOf(cell1), textOf(cell2));
}

int CGridCtrl::CellNumericCompare(LPARAM first, LPARAM second, LPARAM sortData) {
  auto* cell1 = reinterpret_cast<CGridCellBase*>(first);
  auto* cell2 = reinterpret_cast<CGridCellBase*>(second);
  if (cell1 == nullptr || cell2 == nullptr) return 0;
  const bool numeric1 = isNumericText(textOf(cell1));
  const bool numeric2 = isNumericText(textOf(cell2));
  if (!numeric1 && !numeric2) return CellTextCompare(first, second, sortData);
  if (!numeric1) return -1;
  if (!numeric2) return 1;
  const double value1 = cell1->GetValue();
  const double value2 = cell2->GetValue();
  if (value1 < value2) return -1;
  return value1 == value2 ? 0 : 1;
}
