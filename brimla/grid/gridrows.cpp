// The grid's rows, columns, cells and cell attributes, and its whole-grid switches.
#include <cstdarg>
#include <new>
#include <vector>

#include "brimla/dialog/jexmessbox.h"
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "brimla/grid/griddefaultcell.h"
#include "brimla/grid/inplaceedit.h"

namespace {

constexpr DWORD fixedRowBits = GRIDS_FIXED | GRIDS_FIXEDROW;
constexpr DWORD fixedColBits = GRIDS_FIXED | GRIDS_FIXEDCOL;

void addState(CGridCellBase* cell, DWORD bits) {
  if (cell != nullptr) cell->SetState(cell->GetState() | bits);
}

// Takes the bits away; with `defaultColours` the cell takes its default cell's colours again.
void removeState(CGridCellBase* cell, DWORD bits, bool defaultColours) {
  if (cell == nullptr) return;
  cell->SetState(cell->GetState() & ~bits);
  if (!defaultColours) return;
  cell->SetBackClr(CLR_DEFAULT);
  cell->SetTextClr(CLR_DEFAULT);
}

}  // namespace

BOOL CGridCtrl::IsCellFixed(int row, int col) const { return row < fixedRowCount || col < fixedColumnCount; }

void CGridCtrl::destroyRowCells(int row) {
  for (int col = 0; col < columnCount; ++col) {
    if (GetCell(row, col) != nullptr) DestroyCell(row, col);
  }
}

void CGridCtrl::afterShapeChange() {
  SetModified(TRUE, -1, -1);
  ResetScrollBars();
  Refresh();
}

BOOL CGridCtrl::SetRowCount(int count) {
  if (count < 0) return FALSE;
  if (count == rowCount) return TRUE;
  endOpenEdit();
  topLeftCellCache = CCellID();
  if (fixedRowCount > count) fixedRowCount = count;
  if (focusCell.row >= count) SetFocusCell(-1, -1);
  if (count < rowCount) {
    if (!virtualMode) {
      for (int row = count; row < rowCount; ++row) destroyRowCells(row);
      rows.resize(static_cast<std::size_t>(count));
    }
    rowCount = count;
  }
  BOOL answer = TRUE;
  const UINT height = static_cast<UINT>(defaultCells[defaultNormal].GetHeight());
  try {
    if (virtualMode) {
      rowHeights.resize(static_cast<std::size_t>(count), height);
      rowCount = count;
    } else {
      rowHeights.resize(static_cast<std::size_t>(rowCount));
      for (int row = rowCount; row < count; ++row) {
        rowHeights.push_back(height);
        rows.push_back(std::make_unique<GridRow>(static_cast<std::size_t>(columnCount), nullptr));
        ++rowCount;
        for (int col = 0; col < columnCount; ++col)
          (*rows.back())[static_cast<std::size_t>(col)] = CreateCell(row, col);
      }
    }
  } catch (const std::bad_alloc&) {
    rowHeights.resize(static_cast<std::size_t>(rowCount));
    reportOutOfMemory();
    answer = FALSE;
  }
  afterShapeChange();
  return answer;
}

BOOL CGridCtrl::SetColumnCount(int cols) {
  if (cols < 0) return FALSE;
  if (cols == columnCount) return TRUE;
  endOpenEdit();
  topLeftCellCache = CCellID();
  if (fixedColumnCount > cols) fixedColumnCount = cols;
  if (focusCell.col >= cols) SetFocusCell(-1, -1);
  if (cols < columnCount) {
    if (!virtualMode) {
      for (int row = 0; row < rowCount; ++row) {
        for (int col = cols; col < columnCount; ++col) {
          if (GetCell(row, col) != nullptr) DestroyCell(row, col);
        }
        if (rows[static_cast<std::size_t>(row)] != nullptr)
          rows[static_cast<std::size_t>(row)]->resize(static_cast<std::size_t>(cols));
      }
    }
    columnCount = cols;
    columnWidths.resize(static_cast<std::size_t>(cols));
  }
  BOOL answer = TRUE;
  const UINT width = static_cast<UINT>(defaultCells[defaultFixedCol].GetWidth());
  const int oldCount = columnCount;
  try {
    columnWidths.resize(static_cast<std::size_t>(cols), width);
    if (!virtualMode) {
      for (int row = 0; row < rowCount; ++row) {
        GridRow* cells = rows[static_cast<std::size_t>(row)].get();
        if (cells == nullptr) continue;
        cells->resize(static_cast<std::size_t>(cols), nullptr);
        for (int col = oldCount; col < cols; ++col) (*cells)[static_cast<std::size_t>(col)] = CreateCell(row, col);
      }
    }
    columnCount = cols;
  } catch (const std::bad_alloc&) {
    dropColumnsFrom(oldCount);
    reportOutOfMemory();
    answer = FALSE;
  }
  afterShapeChange();
  return answer;
}

void CGridCtrl::dropColumnsFrom(int col) {
  for (auto& cells : rows) {
    if (cells == nullptr || cells->size() <= static_cast<std::size_t>(col)) continue;
    for (std::size_t slot = static_cast<std::size_t>(col); slot < cells->size(); ++slot) delete (*cells)[slot];
    cells->resize(static_cast<std::size_t>(col));
  }
  columnWidths.resize(static_cast<std::size_t>(col));
  columnCount = col;
}

BOOL CGridCtrl::SetFixedRowCount(int fixedRows) {
  if (fixedRows < 0) return FALSE;
  if (fixedRows == fixedRowCount) return TRUE;
  ResetSelectedRange();
  topLeftCellCache = CCellID();
  if (fixedRows > rowCount && !SetRowCount(fixedRows)) return FALSE;
  if (focusCell.IsValid() && focusCell.row < fixedRows) SetFocusCell(-1, -1);
  if (!virtualMode) {
    for (int row = fixedRowCount; row < fixedRows; ++row) {
      for (int col = 0; col < columnCount; ++col) {
        CGridCellBase* cell = GetCell(row, col);
        addState(cell, fixedRowBits);
        if (cell != nullptr) {
          cell->SetBackClr(CLR_DEFAULT);
          cell->SetTextClr(CLR_DEFAULT);
        }
      }
    }
    for (int row = fixedRows; row < fixedRowCount; ++row) {
      for (int col = 0; col < columnCount; ++col) {
        if (col < fixedColumnCount) {
          removeState(GetCell(row, col), GRIDS_FIXEDROW, false);
        } else {
          removeState(GetCell(row, col), fixedRowBits, true);
        }
      }
    }
  }
  fixedRowCount = fixedRows;
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int fixedCols) {
  if (fixedCols < 0) return FALSE;
  if (fixedCols == fixedColumnCount) return TRUE;
  if (fixedCols > columnCount && !SetColumnCount(fixedCols)) return FALSE;
  if (focusCell.IsValid() && focusCell.col < fixedCols) SetFocusCell(-1, -1);
  ResetSelectedRange();
  topLeftCellCache = CCellID();
  if (!virtualMode) {
    for (int row = 0; row < rowCount; ++row) {
      for (int col = fixedColumnCount; col < fixedCols; ++col) {
        CGridCellBase* cell = GetCell(row, col);
        addState(cell, fixedColBits);
        if (cell != nullptr) {
          cell->SetBackClr(CLR_DEFAULT);
          cell->SetTextClr(CLR_DEFAULT);
        }
      }
      for (int col = fixedCols; col < fixedColumnCount; ++col) {
        if (row < fixedRowCount) {
          removeState(GetCell(row, col), GRIDS_FIXEDCOL, false);
        } else {
          removeState(GetCell(row, col), fixedColBits, true);
        }
      }
    }
  }
  fixedColumnCount = fixedCols;
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::DeleteAllItems() {
  if (!endingEdit) endOpenEdit();
  ResetSelectedRange();
  if (!virtualMode) {
    for (int row = 0; row < rowCount; ++row) destroyRowCells(row);
  }
  rows.clear();
  rowHeights.clear();
  columnWidths.clear();
  focusCell = CCellID();
  rowCount = 0;
  columnCount = 0;
  fixedRowCount = 0;
  fixedColumnCount = 0;
  ResetScrollBars();
  SetModified(TRUE, -1, -1);
  return TRUE;
}

CGridCellBase* CGridCtrl::CreateCell(int row, int col) {
  if (virtualMode || defaultCellClass == nullptr || !defaultCellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) {
    return nullptr;
  }
  auto* cell = static_cast<CGridCellBase*>(defaultCellClass->CreateObject());
  if (cell == nullptr) return nullptr;
  cell->SetGrid(this);
  cell->SetCoords(row, col);
  if (col < fixedColumnCount) addState(cell, fixedColBits);
  if (row < fixedRowCount) addState(cell, fixedRowBits);
  if (const CGridDefaultCell* defaults = cell->GetDefaultCell()) cell->SetFormat(defaults->GetFormat());
  return cell;
}

void CGridCtrl::DestroyCell(int row, int col) {
  if (virtualMode) return;
  SetItemState(row, col, 0);
  delete GetCell(row, col);
}

BOOL CGridCtrl::SetItemText(int row, int col, const char* text) {
  CGridCellBase* cell = virtualMode ? nullptr : GetCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetText(text);
  SetModified(TRUE, row, col);
  return TRUE;
}

void CGridCtrl::SetVirtualMode(BOOL on) {
  DeleteAllItems();
  virtualMode = on;
  if (!on) return;
  SetEditable(FALSE);
  headerSort = FALSE;
  autoSizeStyle = autoSizeFixedRows;
  fixedColumnSelection = FALSE;
  fixedRowSelection = FALSE;
}

void CGridCtrl::SetEditable(BOOL on) {
  const BOOL wasEditable = editable;
  editable = on;
  if (GetSafeHwnd() != nullptr) ModifyStyle(on ? 0 : WS_TABSTOP, on ? WS_TABSTOP : 0);
  if (!virtualMode) {
    for (int row = fixedRowCount; row < rowCount; ++row) {
      for (int col = fixedColumnCount; col < columnCount; ++col) {
        if (CGridCellBase* cell = GetCell(row, col)) cell->SetBackClr(GetCellStateColour(row, col, TRUE));
      }
    }
  }
  if (wasEditable && !on && IsItemEditing(focusCell.row, focusCell.col)) EndEditing();
  Refresh();
}

void CGridCtrl::SetListMode(BOOL on) {
  ResetSelectedRange();
  SetSortColumn(-1);
  listMode = on;
  fixedRowSelection = FALSE;
  Refresh();
}

void CGridCtrl::SetSortColumn(int column) {
  if (sortColumn >= 0) InvalidateCellRect(0, sortColumn);
  sortColumn = column;
  if (column >= 0) InvalidateCellRect(0, column);
}

void CGridCtrl::SetModified(BOOL on, int row, int col) {
  if (col < 0 || col == sortColumn) SetSortColumn(-1);
  if (row >= 0 && col >= 0) {
    CGridCellBase* cell = virtualMode ? nullptr : GetCell(row, col);
    if (on) {
      addState(cell, GRIDS_MODIFIED);
      modified = TRUE;
    } else {
      removeState(cell, GRIDS_MODIFIED, false);
    }
  } else {
    modified = on;
  }
  if (modified || virtualMode) return;
  for (int r = 0; r < rowCount; ++r) {
    for (int c = 0; c < columnCount; ++c) removeState(GetCell(r, c), GRIDS_MODIFIED, false);
  }
}

BOOL CGridCtrl::GetModified(int row, int col) {
  if (row < 0 || col < 0) return modified;
  const CGridCellBase* cell = GetCell(row, col);
  return cell != nullptr && cell->IsModified();
}

void CGridCtrl::endOpenEdit() {
  if (IsItemEditing(focusCell.row, focusCell.col)) EndEditing();
}

void CGridCtrl::endEditBeforeCellsMove() {
  if (GetSafeHwnd() == nullptr) return;
  // The editor is found among the windows, as the focus cell may have moved on while it stays open.
  std::vector<HWND> editors;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (dynamic_cast<CInPlaceEdit*>(CWnd::FromHandlePermanent(child)) != nullptr) editors.push_back(child);
  }
  const BOOL kept = keepEditorClosed;
  keepEditorClosed = TRUE;
  for (HWND window : editors) {
    if (auto* editor = dynamic_cast<CInPlaceEdit*>(CWnd::FromHandlePermanent(window))) editor->EndEdit();
  }
  keepEditorClosed = kept;
}

int CGridCtrl::InsertColumn(const char* heading, UINT format, int column) {
  if (column >= 0 && column < fixedColumnCount) return -1;
  if (column > columnCount) return -1;
  if (column < 0) column = columnCount;
  endOpenEdit();
  topLeftCellCache = CCellID();
  ResetSelectedRange();
  if (rowCount == 0 && !SetRowCount(1)) return -1;
  const auto at = static_cast<std::ptrdiff_t>(column);
  try {
    columnWidths.insert(columnWidths.begin() + at, 0);
    if (!virtualMode) {
      for (int row = 0; row < rowCount; ++row) {
        GridRow* cells = rows[static_cast<std::size_t>(row)].get();
        if (cells == nullptr) return -1;
        cells->insert(cells->begin() + at, CreateCell(row, column));
      }
    }
  } catch (const std::bad_alloc&) {
    reportOutOfMemory();
    return -1;
  }
  ++columnCount;
  SetItemText(0, column, heading);
  for (int row = 0; row < rowCount; ++row) SetItemFormat(row, column, format);
  columnWidths[static_cast<std::size_t>(column)] =
      GetCell(0, column) != nullptr ? static_cast<UINT>(GetTextExtent(0, column, heading).cx) : 0;
  if (focusCell.col > column) ++focusCell.col;
  ResetScrollBars();
  SetModified(TRUE, -1, -1);
  return column;
}

int CGridCtrl::InsertRow(const char* heading, int row) {
  if (row >= 0 && row < fixedRowCount) return -1;
  if (row >= rowCount) return -1;
  if (row < 0) row = rowCount;
  endOpenEdit();
  topLeftCellCache = CCellID();
  ResetSelectedRange();
  if (columnCount == 0 && !SetColumnCount(1)) return -1;
  const auto at = static_cast<std::ptrdiff_t>(row);
  try {
    rowHeights.insert(rowHeights.begin() + at, 0);
    if (!virtualMode) {
      rows.insert(rows.begin() + at, std::make_unique<GridRow>(static_cast<std::size_t>(columnCount), nullptr));
    }
  } catch (const std::bad_alloc&) {
    reportOutOfMemory();
    return -1;
  }
  ++rowCount;
  if (!virtualMode) {
    GridRow* cells = rows[static_cast<std::size_t>(row)].get();
    if (cells == nullptr) return -1;
    for (int col = 0; col < columnCount; ++col) (*cells)[static_cast<std::size_t>(col)] = CreateCell(row, col);
  }
  SetItemText(row, 0, heading);
  const bool hasHeading = heading != nullptr && heading[0] != '\0';
  rowHeights[static_cast<std::size_t>(row)] =
      static_cast<UINT>(hasHeading ? GetTextExtent(row, 0, heading).cy : defaultCells[defaultFixedRow].GetHeight());
  if (focusCell.row > row) ++focusCell.row;
  ResetScrollBars();
  SetModified(TRUE, -1, -1);
  return row;
}

BOOL CGridCtrl::DeleteColumn(int column) {
  if (column < 0 || column >= columnCount) return FALSE;
  endOpenEdit();
  ResetSelectedRange();
  if (!virtualMode) {
    for (int row = 0; row < rowCount; ++row) {
      GridRow* cells = rows[static_cast<std::size_t>(row)].get();
      if (cells == nullptr) return FALSE;
      if (GetCell(row, column) != nullptr) DestroyCell(row, column);
      cells->erase(cells->begin() + column);
    }
  }
  columnWidths.erase(columnWidths.begin() + column);
  --columnCount;
  if (column < fixedColumnCount) --fixedColumnCount;
  if (focusCell.col == column) {
    focusCell = CCellID();
  } else if (focusCell.col > column) {
    --focusCell.col;
  }
  ResetScrollBars();
  SetModified(TRUE, -1, -1);
  return TRUE;
}

BOOL CGridCtrl::DeleteRow(int row) {
  if (row < 0 || row >= rowCount) return FALSE;
  endOpenEdit();
  ResetSelectedRange();
  if (!virtualMode) {
    if (rows[static_cast<std::size_t>(row)] == nullptr) return FALSE;
    destroyRowCells(row);
    rows.erase(rows.begin() + row);
  }
  rowHeights.erase(rowHeights.begin() + row);
  --rowCount;
  if (row < fixedRowCount) --fixedRowCount;
  if (focusCell.row == row) {
    focusCell = CCellID();
  } else if (focusCell.row > row) {
    --focusCell.row;
  }
  const CCellRange visible = GetVisibleNonFixedCellRange();
  for (int r = visible.GetMinRow(); r >= 0 && r <= visible.GetMaxRow(); ++r) {
    for (int c = visible.GetMinCol(); c >= 0 && c <= visible.GetMaxCol(); ++c) RedrawCell(r, c);
  }
  ResetScrollBars();
  SetModified(TRUE, -1, -1);
  return TRUE;
}

BOOL CGridCtrl::DeleteNonFixedRows() {
  endOpenEdit();
  ResetSelectedRange();
  SetRowCount(fixedRowCount);
  return TRUE;
}

CGridCellBase* CGridCtrl::storedCell(int row, int col) { return virtualMode ? nullptr : GetCell(row, col); }

BOOL CGridCtrl::SetCellType(int row, int col, CRuntimeClass* cellClass) {
  if (virtualMode || !IsValid(row, col)) return FALSE;
  if (cellClass == nullptr || !cellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  auto* cell = static_cast<CGridCellBase*>(cellClass->CreateObject());
  if (cell == nullptr) return FALSE;
  // The edit of the cell replaced ends first, committed into it; the grid edits the new cell instead.
  CGridCellBase* old = GetCell(row, col);
  const bool wasEditing = old != nullptr && old->IsEditing();
  const bool reopen = wasEditing && focusCell == CCellID(row, col);
  if (wasEditing) endEditBeforeCellsMove();
  if (old != nullptr) {
    *cell = *old;
  } else {
    cell->SetGrid(this);
  }
  if (!SetCell(row, col, cell)) {
    delete cell;
    return FALSE;
  }
  delete old;
  if (reopen && ::GetFocus() == m_hWnd) {
    SetFocusCell(row, col);  // the toolbar's field becomes the new cell
    OnEditCell(row, col, CPoint(-1, -1), VK_LBUTTON);
  }
  return TRUE;
}

BOOL CGridCtrl::SetCell(int row, int col, CGridCellBase* cell) {
  if (virtualMode || !IsValid(row, col) || rows[static_cast<std::size_t>(row)] == nullptr) return FALSE;
  if (cell != nullptr) cell->SetCoords(row, col);
  (*rows[static_cast<std::size_t>(row)])[static_cast<std::size_t>(col)] = cell;
  return TRUE;
}

BOOL CGridCtrl::SetDefaultCellType(CRuntimeClass* cellClass) {
  if (cellClass == nullptr || !cellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  defaultCellClass = cellClass;
  return TRUE;
}

BOOL CGridCtrl::SetItem(const GridItem* item) {
  if (item == nullptr) return FALSE;
  CGridCellBase* cell = storedCell(item->row, item->col);
  if (cell == nullptr) return FALSE;
  SetModified(TRUE, item->row, item->col);
  if (item->mask & GRIDIF_TEXT) cell->SetText(item->strText);
  if (item->mask & GRIDIF_PARAM) cell->SetData(item->lParam);
  if (item->mask & GRIDIF_IMAGE) cell->SetImage(item->iImage);
  if (item->mask & GRIDIF_STATE) SetItemState(item->row, item->col, item->nState);
  if (item->mask & GRIDIF_FORMAT) cell->SetFormat(item->nFormat);
  if (item->mask & GRIDIF_BKCLR) cell->SetBackClr(item->crBkClr);
  if (item->mask & GRIDIF_FGCLR) cell->SetTextClr(item->crFgClr);
  if (item->mask & GRIDIF_FONT) cell->SetFont(&item->lfFont);
  if (item->mask & GRIDIF_MARGIN) cell->SetMargin(static_cast<int>(item->nMargin));
  return TRUE;
}

BOOL CGridCtrl::GetItem(GridItem* item) {
  if (item == nullptr) return FALSE;
  CGridCellBase* cell = GetCell(item->row, item->col);
  if (cell == nullptr) return FALSE;
  if (item->mask & GRIDIF_TEXT) item->strText = GetItemText(item->row, item->col);
  if (item->mask & GRIDIF_PARAM) item->lParam = cell->GetData();
  if (item->mask & GRIDIF_IMAGE) item->iImage = cell->GetImage();
  if (item->mask & GRIDIF_STATE) item->nState = cell->GetState();
  if (item->mask & GRIDIF_FORMAT) item->nFormat = cell->GetFormat();
  if (item->mask & GRIDIF_BKCLR) item->crBkClr = cell->GetBackClr();
  if (item->mask & GRIDIF_FGCLR) item->crFgClr = cell->GetTextClr();
  if ((item->mask & GRIDIF_FONT) && cell->GetFont() != nullptr) item->lfFont = *cell->GetFont();
  if (item->mask & GRIDIF_MARGIN) item->nMargin = static_cast<UINT>(cell->GetMargin());
  return TRUE;
}

BOOL CGridCtrl::SetItemTextFmt(int row, int col, const char* format, ...) {
  CGridCellBase* cell = storedCell(row, col);
  if (cell == nullptr || format == nullptr) return FALSE;
  CString text;
  va_list arguments;
  va_start(arguments, format);
  text.FormatV(format, arguments);
  va_end(arguments);
  cell->SetText(text);
  SetModified(TRUE, row, col);
  return TRUE;
}

BOOL CGridCtrl::SetItemTextFmtID(int row, int col, UINT stringId, ...) {
  CGridCellBase* cell = storedCell(row, col);
  CString format;
  if (cell == nullptr || !format.LoadString(stringId)) return FALSE;
  CString text;
  va_list arguments;
  va_start(arguments, stringId);
  text.FormatV(format, arguments);
  va_end(arguments);
  cell->SetText(text);
  SetModified(TRUE, row, col);
  return TRUE;
}

BOOL CGridCtrl::SetItemData(int row, int col, LPARAM data) {
  CGridCellBase* cell = storedCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetData(data);
  SetModified(TRUE, row, col);
  return TRUE;
}

LPARAM CGridCtrl::GetItemData(int row, int col) {
  const CGridCellBase* cell = GetCell(row, col);
  return cell != nullptr ? cell->GetData() : 0;
}

BOOL CGridCtrl::SetItemImage(int row, int col, int image) {
  CGridCellBase* cell = storedCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetImage(image);
  SetModified(TRUE, row, col);
  return TRUE;
}

int CGridCtrl::GetItemImage(int row, int col) {
  const CGridCellBase* cell = GetCell(row, col);
  return cell != nullptr ? cell->GetImage() : -1;
}

BOOL CGridCtrl::SetItemFormat(int row, int col, UINT format) {
  CGridCellBase* cell = storedCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetFormat(format);
  return TRUE;
}

UINT CGridCtrl::GetItemFormat(int row, int col) {
  const CGridCellBase* cell = GetCell(row, col);
  return cell != nullptr ? cell->GetFormat() : 0;
}

BOOL CGridCtrl::SetItemBkColour(int row, int col, COLORREF colour) {
  CGridCellBase* cell = storedCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetBackClr(colour);
  return TRUE;
}

COLORREF CGridCtrl::GetItemBkColour(int row, int col) {
  const CGridCellBase* cell = GetCell(row, col);
  return cell != nullptr ? cell->GetBackClr() : 0;
}

BOOL CGridCtrl::SetItemFgColour(int row, int col, COLORREF colour) {
  CGridCellBase* cell = storedCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetTextClr(colour);
  return TRUE;
}

COLORREF CGridCtrl::GetItemFgColour(int row, int col) {
  const CGridCellBase* cell = GetCell(row, col);
  return cell != nullptr ? cell->GetTextClr() : 0;
}

BOOL CGridCtrl::SetItemFont(int row, int col, const LOGFONT* font) {
  CGridCellBase* cell = storedCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetFont(font);
  return TRUE;
}

const LOGFONT* CGridCtrl::GetItemFont(int row, int col) {
  const CGridCellBase* cell = GetCell(row, col);
  if (cell != nullptr) return cell->GetFont();
  return GetDefaultCell(row < fixedRowCount, col < fixedColumnCount)->GetFont();
}

BOOL CGridCtrl::IsItemEditing(int row, int col) {
  const CGridCellBase* cell = GetCell(row, col);
  return cell != nullptr && cell->IsEditing();
}
