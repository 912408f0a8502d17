// The grid's row heights and column widths, autosizing, stretching and sorting.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"

namespace {

// The rows an autosize style measures, both ends included.
struct MeasuredRows {
  // The defaults describe an empty range, so a loop from first to last runs no pass.
  int first = 0;
  int last = -1;
};

// With 1 fixed row of 10, the fixed flag alone gives 0 to 0, the other flag alone 1 to 9, and both
// together 0 to 9. With neither flag the range is 1 to 0, so nothing is measured.
MeasuredRows measuredRows(UINT style, int fixedRows, int rows) {
  return {(style & autoSizeFixedRows) != 0 ? 0 : fixedRows,
          (style & autoSizeOtherRows) != 0 ? rows - 1 : fixedRows - 1};
}

// `count` must not exceed the number of sizes; callers clamp it first.
int sumOf(const std::vector<UINT>& sizes, std::size_t count) {
  return static_cast<int>(std::accumulate(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(count), 0U));
}

// Spreads `spare` pixels over the shown sizes from `first`: each gets spare / n, the first (|spare| mod n)
// one pixel more (or less when shrinking); hidden sizes keep 0, and a shrunk one stops at 1. False when
// none from `first` is shown.
bool spreadOver(std::vector<UINT>& sizes, std::size_t first, int spare) {
  // The count covers shown sizes alone, because hidden ones take no share and must not dilute the
  // others' share.
  const auto shown = std::count_if(sizes.begin() + static_cast<std::ptrdiff_t>(first), sizes.end(),
                                   [](UINT size) { return size > 0; });
  const int n = static_cast<int>(shown);
  if (n == 0) return false;
  // The sum is done in int because `by` can be negative and would wrap in unsigned arithmetic. The
  // floor of 1 matters because 0 means hidden: a shown size squeezed to 0 would drop out of later
  // stretching and autosizing.
  const auto grow = [](UINT& size, int by) { size = static_cast<UINT>(std::max(1, static_cast<int>(size) + by)); };
  // The division truncates toward zero. With seven sizes of 100 and spare -60, each is -8 and the
  // remainder 4, so four sizes end at 91 and three at 92, 640 in all.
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

// The cell itself must not be null; a null text becomes "", so callers can hand the result
// straight to strcmp.
const char* textOf(const CGridCellBase* cell) {
  const char* text = cell->GetText();
  return text != nullptr ? text : "";
}

// Accepts digits and punctuation in any arrangement, so "-1,250.50" passes, while "1e5" and "12
// kg" fail on the letter and the space. An empty text passes too. The bytes are read as unsigned
// char because the cctype functions are undefined for negative values.
bool isNumericText(const char* text) {
  for (const auto* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
    if (std::isalpha(*c) != 0 || (std::isalnum(*c) == 0 && std::ispunct(*c) == 0)) return false;
  }
  return true;
}

// How many rows ahead the sort's passes over the cells ask for them, so that their memory is at hand.
constexpr int prefetchDistance = 8;

// One row of a sort: the sort column's cell, its text when the sort compares texts (an offset into the
// sort's text store, -1 for none), and the row it came from.
struct SortSlot {
  // Kept as LPARAM, the form the compare callback takes; 0 stands for a row without a cell.
  LPARAM cell = 0;
  // An offset rather than a pointer, because the text store may reallocate while it is still being
  // filled.
  std::ptrdiff_t text = -1;
  // This is a grid row number, not an index into the slots: it already includes the fixed rows
  // above.
  int from = 0;
};

// The grid's quicksort over slots: the pivot is the middle slot's value while slots move, rows that compare
// equal are not swapped, and `order` answers as the compare callback would for two slots. Not stable.
template <class Order>
void quicksortSlots(std::vector<SortSlot>& slots, int low, int high, bool ascending, const Order& order) {
  if (low >= high) return;
  // The pivot is copied, since a swap may move another row into the middle slot during
  // partitioning. For 3, 1, 2 the pivot is 1: the first pass swaps 3 and 1, then the right part 3,
  // 2 is sorted to give 1, 2, 3.
  const SortSlot pivot = slots[static_cast<std::size_t>((low + high) / 2)];
  const auto directed = [&](const SortSlot& slot) {
    const int answer = order(slot, pivot);
    // Reducing the answer to -1, 0 or 1 first makes the negation for descending order valid for
    // any int a callback returns, even the smallest one.
    const int sign = (answer > 0) - (answer < 0);
    return ascending ? sign : -sign;
  };
  int lo = low;
  int hi = high;
  while (lo <= hi) {
    while (lo < high && directed(slots[static_cast<std::size_t>(lo)]) < 0) ++lo;
    while (hi > low && directed(slots[static_cast<std::size_t>(hi)]) > 0) --hi;
    // Both scans stop at values equal to the pivot, and both are bounded by low and high, so an
    // inconsistent callback cannot run them off the slots.
    if (lo <= hi) {
      SortSlot& first = slots[static_cast<std::size_t>(lo)];
      SortSlot& second = slots[static_cast<std::size_t>(hi)];
      if (order(first, second) != 0) std::swap(first, second);
      // Both ends step on even when nothing was swapped; otherwise two values equal to the pivot
      // would hold the loop forever.
      ++lo;
      --hi;
    }
  }
  if (low < hi) quicksortSlots(slots, low, hi, ascending, order);
  if (lo < high) quicksortSlots(slots, lo, high, ascending, order);
}

// The slots of rows `low` to `high` in `column`; for CellTextCompare, `texts` receives the cells' texts side by
// side, so the sort compares them without going back to the cells.
std::vector<SortSlot> sortSlotsOf(CGridCtrl& grid, int column, int low, int high, GridCompareFunction compare,
                                  std::string* texts) {
  // The callback's address picks the fast path. Another callback gets no copied texts, and every
  // slot's text stays -1.
  const bool byText = compare == &CGridCtrl::CellTextCompare;
  std::vector<SortSlot> slots(static_cast<std::size_t>(high - low + 1));
  for (int row = low; row <= high; ++row) {
    // The look-ahead stops at `high`, so no row past the sorted range is asked for.
    if (row + prefetchDistance <= high) __builtin_prefetch(grid.GetCell(row + prefetchDistance, column));
    CGridCellBase* cell = grid.GetCell(row, column);
    SortSlot& slot = slots[static_cast<std::size_t>(row - low)];
    slot.cell = reinterpret_cast<LPARAM>(cell);
    slot.from = row;
    if (byText && cell != nullptr) {
      // The offset is taken before appending, and the closing zero lets strcmp stop at this cell's
      // end. Texts "ab" and "c" get offsets 0 and 3.
      slot.text = static_cast<std::ptrdiff_t>(texts->size());
      texts->append(textOf(cell));
      texts->push_back('\0');
    }
  }
  return slots;
}

// Sorts the slots as `compare` orders their cells; a text sort compares the copied texts as CellTextCompare
// compares the cells' own (null cells equal to any).
void sortSlots(std::vector<SortSlot>& slots, const std::string& texts, GridCompareFunction compare, LPARAM data,
               bool ascending) {
  const int last = static_cast<int>(slots.size()) - 1;
  if (compare == &CGridCtrl::CellTextCompare) {
    // The pointer can be taken here because the store is complete and does not grow during the
    // sort.
    const char* store = texts.data();
    quicksortSlots(slots, 0, last, ascending, [store](const SortSlot& a, const SortSlot& b) {
      return a.text < 0 || b.text < 0 ? 0 : std::strcmp(store + a.text, store + b.text);
    });
  } else {
    quicksortSlots(slots, 0, last, ascending,
                   [compare, data](const SortSlot& a, const SortSlot& b) { return compare(a.cell, b.cell, data); });
  }
}

}  // namespace

// ---- sizes

int CGridCtrl::GetRowHeight(int row) const {
  // A result of -1 means there is no such row, while 0 is a hidden row. Setters and autosizing
  // depend on that difference. The vector's own length is checked too, as it may be shorter than
  // the row count.
  if (row < 0 || row >= rowCount || static_cast<std::size_t>(row) >= rowHeights.size()) return -1;
  return static_cast<int>(rowHeights[static_cast<std::size_t>(row)]);
}

int CGridCtrl::GetColumnWidth(int col) const {
  if (col < 0 || col >= columnCount || static_cast<std::size_t>(col) >= columnWidths.size()) return -1;
  return static_cast<int>(columnWidths[static_cast<std::size_t>(col)]);
}

BOOL CGridCtrl::SetRowHeight(int row, int height) {
  // GetRowHeight doubles as the index check. A height of 0 is accepted and hides the row.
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
  // The clamp keeps the sum inside the vector when it holds fewer heights than there are fixed
  // rows.
  return sumOf(rowHeights, std::min(rowHeights.size(), static_cast<std::size_t>(fixedRowCount)));
}

int CGridCtrl::GetFixedColumnWidth() const {
  return sumOf(columnWidths, std::min(columnWidths.size(), static_cast<std::size_t>(fixedColumnCount)));
}

int CGridCtrl::GetVirtualHeight() const { return sumOf(rowHeights, rowHeights.size()); }

int CGridCtrl::GetVirtualWidth() const { return sumOf(columnWidths, columnWidths.size()); }

// ---- autosizing

BOOL CGridCtrl::AutoSizeColumn(int col, UINT style, BOOL resetScroll) {
  // A hidden column is refused, so autosizing cannot bring it back; measuring also needs a window
  // to supply the device context.
  if (GetColumnWidth(col) <= 0 || GetSafeHwnd() == nullptr) return FALSE;
  CDC* dc = GetDC();
  if (dc == nullptr) return FALSE;
  // A style of 0 selects the grid's own autoSizeStyle.
  const MeasuredRows measured = measuredRows(style == 0 ? autoSizeStyle : style, fixedRowCount, rowCount);
  if (virtualMode) SendCacheHintToParent(CCellRange(measured.first, col, measured.last, col));
  CSize extent(0, 0);
  int width = 0;
  for (int row = measured.first; row <= measured.last; ++row) {
    // A missing cell leaves the previous extent in place, which is harmless because the maximum
    // already includes it.
    if (CGridCellBase* cell = GetCell(row, col)) extent = cell->GetCellExtent(dc);
    width = std::max<int>(width, extent.cx);
  }
  columnWidths[static_cast<std::size_t>(col)] = static_cast<UINT>(width);
  if (virtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  ReleaseDC(dc);
  // AutoSizeColumns passes FALSE here, so that the scroll bars are recomputed once after the last
  // column rather than after each one.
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
  // The height is taken over all columns, hidden ones included, whereas AutoSize passes over
  // hidden columns.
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

// Fits rows and columns in a single pass, so each cell is measured once for both its width and its
// height. Rows outside the measured range keep their heights.
void CGridCtrl::AutoSize(UINT style) {
  if (GetSafeHwnd() == nullptr) return;
  CDC* dc = GetDC();
  if (dc == nullptr) return;
  const MeasuredRows measured = measuredRows(style == 0 ? autoSizeStyle : style, fixedRowCount, rowCount);
  if (virtualMode) SendCacheHintToParent(CCellRange(measured.first, 0, measured.last, columnCount));
  for (int row = measured.first; row <= measured.last; ++row) {
    // Heights restart at 1 so that rows can shrink as well as grow. Starting at 0 would mark them
    // hidden, and the measuring loop below would skip them.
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
      // A negative extent is raised to 0 before the conversion, since as a UINT it would turn into
      // a huge size and win the maximum.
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
  // The bar is turned off before the client area is read, because a visible bar takes space from
  // it.
  EnableScrollBars(gridHorzBar, FALSE);
  CRect client;
  GetClientRect(&client);
  const auto first = static_cast<std::size_t>(expandFixed ? 0 : fixedColumnCount);
  // The total includes fixed columns even when they are not stretched, so the spare is what the
  // others can really take. It is negative when the columns are too wide, and they then shrink.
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
  // Fitting the rows turns off the vertical bar, which can change the client width, so the columns
  // are fitted a second time.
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
  // This one only widens: unlike ExpandColumnsToFit, it leaves columns that already overflow as
  // they are.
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
  // One column more than fits whole is asked for, then ExpandToFit adjusts them to the client
  // area: 640 pixels at a default width of 100 gives 7 columns. The lower bound of 1 avoids
  // dividing by zero.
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
  // Sort column and direction are recorded, and selection and focus dropped, before the checks
  // below, so these changes stay even when the call returns FALSE.
  SetSortColumn(column);
  SetSortAscending(ascending);
  ResetSelectedRange();
  SetFocusCell(-1, -1);
  if (column < 0 || column >= columnCount || virtualMode || compare == nullptr) return FALSE;
  // Fixed rows stay in place; sorting starts below them.
  const int low = fixedRowCount;
  const int high = rowCount - 1;
  if (low >= high) return FALSE;

  // The sort runs on the column's cells alone and moves each row once at the end.
  std::string texts;
  // The slots point at the grid's own cells, so rows must not be changed until sorting is done.
  std::vector<SortSlot> slots = sortSlotsOf(*this, column, low, high, compare, &texts);
  sortSlots(slots, texts, compare, data, ascending != FALSE);
  // Each row moves once, with its height; its cells learn their new places through SetCell.
  std::vector<std::unique_ptr<GridRow>> sortedRows(slots.size());
  std::vector<UINT> sortedHeights(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto from = static_cast<std::size_t>(slots[i].from);
    // All rows are taken out before any is put back. Writing straight into place would overwrite
    // rows that a later slot still needs.
    sortedRows[i] = std::move(rows[from]);
    sortedHeights[i] = rowHeights[from];
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const int row = low + static_cast<int>(i);
    rows[static_cast<std::size_t>(row)] = std::move(sortedRows[i]);
    rowHeights[static_cast<std::size_t>(row)] = sortedHeights[i];
    const std::size_t ahead = i + static_cast<std::size_t>(prefetchDistance);
    // Rows ahead of i are still in sortedRows, as only those up to i have been moved out.
    if (ahead < slots.size() && sortedRows[ahead] != nullptr) {
      for (CGridCellBase* cell : *sortedRows[ahead]) __builtin_prefetch(cell);
    }
    // A row that landed where it started needs no update of its cells.
    if (slots[i].from == row) continue;
    for (int col = 0; col < columnCount; ++col) SetCell(row, col, GetCell(row, col));
  }
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SortTextItems(int column, BOOL ascending, LPARAM data) {
  return SortItems(&CGridCtrl::CellTextCompare, column, ascending, data);
}

// Compares bytes, so case counts and "10" sorts before "9". The text branch of sortSlots repeats
// this rule on copied texts, so a change here must be made there too.
int CGridCtrl::CellTextCompare(LPARAM first, LPARAM second, LPARAM) {
  const auto* cell1 = reinterpret_cast<const CGridCellBase*>(first);
  const auto* cell2 = reinterpret_cast<const CGridCellBase*>(second);
  if (cell1 == nullptr || cell2 == nullptr) return 0;
  return std::strcmp(textOf(cell1), textOf(cell2));
}

// Ascending order puts non-numeric texts first, compared as texts among themselves, and then
// numeric ones by GetValue: "b" comes before "5", and "9" before "10".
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
