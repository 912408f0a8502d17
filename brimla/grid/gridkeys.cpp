// The grid's keyboard, focus cell, selection, validated text changes and clipboard.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "brimla/data/configlookup.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "platform/core/clipboard.h"
#include "platform/core/globalmem.h"
#include "platform/gdi/cdc.h"
#include "platform/win/edit.h"
#include "platform/win/input.h"
#include "platform/win/msgmap.h"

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

namespace {

bool keyDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// The cells of a selection map, taken out first so that the map may change while they are visited.
std::vector<CCellID> cellsOf(const CMap<DWORD, DWORD, CCellID, CCellID&>& map) {
  std::vector<CCellID> cells;
  cells.reserve(static_cast<std::size_t>(map.GetCount()));
  DWORD key = 0;
  CCellID cell;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    map.GetNextAssoc(pos, key, cell);
    cells.push_back(cell);
  }
  return cells;
}

// The clipboard held open for the scope.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : opened(OpenClipboard(owner) != FALSE) {}
  ~OpenedClipboard() {
    if (opened) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool isOpen() const { return opened; }

 private:
  bool opened;
};

// Whether the cell's in-place editor is open (taking the focus may already have opened it).
bool editorOpenAt(CGridCtrl& grid, const CCellID& cell) {
  const CGridCellBase* object = grid.GetCell(cell.row, cell.col);
  return object != nullptr && object->IsEditing();
}

std::string_view trimmed(std::string_view text) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// The fields of a pasted line: every tab or comma ends one; nothing after a last separator adds no field.
std::vector<std::string_view> pastedFields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const std::size_t end = line.find_first_of("\t,");
    fields.push_back(line.substr(0, end));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  return fields;
}

}  // namespace

CCellID CGridCtrl::SetFocusCell(CCellID cell) {
  const CCellID previous = focusCell;
  if (cell.row >= 0 && cell.row < fixedRowCount) cell.row = fixedRowCount;
  if (cell.col >= 0 && cell.col < fixedColumnCount) cell.col = fixedColumnCount;
  focusCell = cell;
  const bool rowChanged = cell.row != previous.row;
  const bool colChanged = cell.col != previous.col;

  if (rowHighlight && rowChanged) {
    for (int col = fixedColumnCount; col < columnCount; ++col) {
      if (IsValid(previous.row, col)) {
        SetItemBkColour(previous.row, col, GetCellStateColour(previous.row, col, FALSE));
        RedrawCell(previous.row, col);
      }
      if (IsValid(cell.row, col)) {
        SetItemBkColour(cell.row, col, GetEnterStateColour(colourStateHighlight));
        RedrawCell(cell.row, col);
      }
    }
  } else if (columnHighlight && colChanged) {
    for (int row = fixedRowCount; row < rowCount; ++row) {
      if (IsValid(row, previous.col)) {
        SetItemBkColour(row, previous.col, GetCellStateColour(row, previous.col, FALSE));
        RedrawCell(row, previous.col);
      }
      if (IsValid(row, cell.col)) {
        SetItemBkColour(row, cell.col, GetEnterStateColour(colourStateHighlight));
        RedrawCell(row, cell.col);
      }
    }
  }

  if (IsValid(cell)) {
    CGridCellBase* object = GetCell(cell.row, cell.col);
    if (object != nullptr) object->SetReadOnly(1);
    if (CWnd* parent = GetParent()) fieldHooks().setupToolbar(parent, object);
  }

  const bool hasKeyboardFocus = GetSafeHwnd() != nullptr && ::GetFocus() == m_hWnd;
  if (!(cell == previous) || !hasKeyboardFocus) {
    auto redrawHeadings = [this, rowChanged, colChanged](const CCellID& of) {
      if (!trackFocusHeaders) return;
      if (colChanged) {
        for (int row = 0; row < fixedRowCount; ++row) RedrawCell(row, of.col);
      }
      if (rowChanged) {
        for (int col = 0; col < fixedColumnCount; ++col) RedrawCell(of.row, col);
      }
    };
    if (IsValid(previous)) {
      SetItemState(previous.row, previous.col, GetItemState(previous.row, previous.col) & ~GRIDS_FOCUSED);
      RedrawCell(previous);
      redrawHeadings(previous);
    }
    if (IsValid(cell)) {
      SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GRIDS_FOCUSED);
      RedrawCell(cell);
      const BYTE mode = scrollFocusMode;
      scrollFocusMode = 5;
      EnsureVisible(cell);
      scrollFocusMode = mode;
      if (GetSafeHwnd() != nullptr && ::GetFocus() != m_hWnd) SetFocus();
      redrawHeadings(cell);
    }
    if (rowChanged || colChanged || modified) {
      const CCellID announced = IsValid(cell) ? cell : CCellID(-1, -1);
      SendMessageToParent(announced.row, announced.col, static_cast<int>(GRIDN_SELCHANGED));
    }
  }
  return previous;
}

CCellID CGridCtrl::SetFocusCell(int row, int col) { return SetFocusCell(CCellID(row, col)); }

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint, BOOL selectCells) {
  if (!enableSelection) return;
  std::unique_ptr<CClientDC> dc;
  if (forceRepaint && GetSafeHwnd() != nullptr) dc = std::make_unique<CClientDC>(this);
  const CCellRange visible = GetVisibleNonFixedCellRange();
  if (minRow >= 0) minRow = std::max(minRow, fixedRowCount);
  if (maxRow >= 0) maxRow = std::max(maxRow, fixedRowCount);
  if (minCol >= 0) minCol = std::max(minCol, fixedColumnCount);
  if (maxCol >= 0) maxCol = std::max(maxCol, fixedColumnCount);
  const CCellRange range(minRow, minCol, maxRow, maxCol);
  const bool boundsGiven = minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0;
  auto repaint = [this, &dc](int row, int col) {
    if (dc != nullptr) {
      RedrawCell(row, col, dc.get());
    } else {
      InvalidateCellRect(row, col);
    }
  };

  if (selectCells) {
    for (const CCellID& cell : cellsOf(selectedCellMap)) {
      if (IsValid(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GRIDS_SELECTED);
        if (!range.InRange(cell) && visible.InRange(cell)) repaint(cell.row, cell.col);
      }
      selectedCellMap.RemoveKey(selectionKey(cell.row, cell.col));
    }
    if (!GetSingleRowSelection() && boundsGiven) {
      for (const CCellID& cell : cellsOf(prevSelectedCellMap)) {
        if (!IsValid(cell)) continue;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GRIDS_SELECTED);
        if (visible.InRange(cell)) repaint(cell.row, cell.col);
      }
    }
  }

  if (boundsGiven && maxRow < rowCount && maxCol < columnCount && maxRow >= minRow && maxCol >= minCol) {
    for (int row = minRow; row <= maxRow; ++row) {
      for (int col = minCol; col <= maxCol; ++col) {
        if ((IsCellSelected(row, col) != FALSE) == (selectCells != FALSE)) continue;
        const UINT state = GetItemState(row, col);
        SetItemState(row, col, selectCells ? (state | GRIDS_SELECTED) : (state & ~GRIDS_SELECTED));
        if (visible.InRange(row, col)) repaint(row, col);
      }
    }
  }
}

void CGridCtrl::SetSelectedRange(const CCellRange& range, BOOL forceRepaint, BOOL selectCells) {
  SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(), forceRepaint,
                   selectCells);
}

void CGridCtrl::SelectAllCells() {
  if (!enableSelection) return;
  SetSelectedRange(fixedRowCount, fixedColumnCount, rowCount - 1, columnCount - 1, FALSE, TRUE);
}

void CGridCtrl::SelectRows(CCellID cell, BOOL forceRepaint, BOOL selectCells) {
  if (!enableSelection || !IsValid(cell) || cell.row < fixedRowCount) return;
  if (GetSingleRowSelection()) {
    SetSelectedRange(cell.row, fixedColumnCount, cell.row, columnCount - 1, forceRepaint, selectCells);
  } else {
    SetSelectedRange(std::min(selectionStartCell.row, cell.row), fixedColumnCount,
                     std::max(selectionStartCell.row, cell.row), columnCount - 1, forceRepaint, selectCells);
  }
}

void CGridCtrl::SelectColumns(CCellID cell, BOOL forceRepaint, BOOL selectCells) {
  if (!enableSelection || !IsValid(cell) || cell.col < fixedColumnCount) return;
  if (GetSingleColSelection()) {
    SetSelectedRange(fixedRowCount, cell.col, rowCount - 1, cell.col, forceRepaint, selectCells);
  } else {
    SetSelectedRange(fixedRowCount, std::min(selectionStartCell.col, cell.col), rowCount - 1,
                     std::max(selectionStartCell.col, cell.col), forceRepaint, selectCells);
  }
}

void CGridCtrl::SelectCells(CCellID cell, BOOL forceRepaint, BOOL selectCells) {
  if (!enableSelection || !IsValid(cell) || cell.row < fixedRowCount || cell.col < fixedColumnCount) return;
  SetSelectedRange(std::min(selectionStartCell.row, cell.row), std::min(selectionStartCell.col, cell.col),
                   std::max(selectionStartCell.row, cell.row), std::max(selectionStartCell.col, cell.col), forceRepaint,
                   selectCells);
}

void CGridCtrl::ResetSelectedRange() {
  if (!IsValid(focusCell)) return;
  prevSelectedCellMap.RemoveAll();
  SetSelectedRange(-1, -1, -1, -1, FALSE, TRUE);
  SetFocusCell(-1, -1);
}

CCellRange CGridCtrl::GetSelectedCellRange() const {
  CCellRange range(rowCount, columnCount, -1, -1);
  for (const CCellID& cell : cellsOf(selectedCellMap)) {
    range.SetMinRow(std::min(range.GetMinRow(), cell.row));
    range.SetMinCol(std::min(range.GetMinCol(), cell.col));
    range.SetMaxRow(std::max(range.GetMaxRow(), cell.row));
    range.SetMaxCol(std::max(range.GetMaxCol(), cell.col));
  }
  return range;
}

void CGridCtrl::ValidateAndSetItemText(int row, int col, const char* text) {
  if (!IsValid(row, col) || !IsCellEditable(row, col)) return;
  if (SendMessageToParent(row, col, static_cast<int>(GRIDN_BEGINLABELEDIT)) < 0) return;
  const char* newText = text != nullptr ? text : "";
  const CString oldText = GetItemText(row, col);
  if (std::strcmp(oldText, newText) == 0) return;
  SetItemText(row, col, newText);
  if (ValidateEdit(row, col, newText) && SendMessageToParent(row, col, static_cast<int>(GRIDN_ENDLABELEDIT)) >= 0) {
    SetModified(TRUE, row, col);
    RedrawCell(row, col);
  } else {
    SetItemText(row, col, oldText);
  }
}

void CGridCtrl::ClearCells(CCellRange range) {
  if (!IsValid(range)) return;
  for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
    for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
      if (GetRowHeight(row) != 0 && GetColumnWidth(col) != 0) ValidateAndSetItemText(row, col, "");
    }
  }
  Refresh();
}

CCellID CGridCtrl::GetNextItem(CCellID cell, UINT flags) const {
  UINT wanted = flags & (GRIDNI_FOCUSED | GRIDNI_SELECTED | GRIDNI_DROPHILITED | GRIDNI_READONLY | GRIDNI_FIXED);
  if ((flags & GRIDNI_MODIFIED) != 0) wanted |= GRIDS_MODIFIED;
  auto matches = [this, wanted](int row, int col) { return (GetItemState(row, col) & wanted) != 0; };
  const int firstRow = cell.row <= 0 ? fixedRowCount : cell.row;

  if ((flags & GRIDNI_ALL) == GRIDNI_ALL) {
    int col = cell.col <= 0 ? fixedColumnCount : cell.col + 1;
    for (int row = firstRow; row < rowCount; ++row, col = fixedColumnCount) {
      for (; col < columnCount; ++col) {
        if (matches(row, col)) return CCellID(row, col);
      }
    }
  } else if ((flags & GRIDNI_AREA) == GRIDNI_AREA) {
    const int firstCol = cell.col < 0 ? fixedColumnCount : cell.col + 1;
    for (int row = firstRow; row < rowCount; ++row) {
      for (int col = firstCol; col < columnCount; ++col) {
        if (matches(row, col)) return CCellID(row, col);
      }
    }
  } else if ((flags & GRIDNI_ABOVE) != 0) {
    for (int row = cell.row - 1; row >= fixedRowCount; --row) {
      if (matches(row, cell.col)) return CCellID(row, cell.col);
    }
  } else if ((flags & GRIDNI_BELOW) != 0) {
    for (int row = cell.row + 1; row < rowCount; ++row) {
      if (matches(row, cell.col)) return CCellID(row, cell.col);
    }
  } else if ((flags & GRIDNI_TOLEFT) != 0) {
    for (int col = cell.col - 1; col >= fixedColumnCount; --col) {
      if (matches(cell.row, col)) return CCellID(cell.row, col);
    }
  } else if ((flags & GRIDNI_TORIGHT) != 0) {
    for (int col = cell.col + 1; col < columnCount; ++col) {
      if (matches(cell.row, col)) return CCellID(cell.row, col);
    }
  }
  return CCellID(-1, -1);
}

void CGridCtrl::CutSelectedText() {
  if (!editable) return;
  for (const CCellID& cell : cellsOf(selectedCellMap)) ValidateAndSetItemText(cell.row, cell.col, "");
}

BOOL CGridCtrl::CopyTextFromGrid() {
  if (!IsValid(focusCell)) return FALSE;
  copyToClipboard(GetItemText(focusCell.row, focusCell.col));
  return TRUE;
}

BOOL CGridCtrl::PasteTextToGrid(CCellID cell, HANDLE textBlock, BOOL selectPastedCells) {
  if (!IsValid(cell) || !IsCellEditable(cell) || textBlock == nullptr) return FALSE;
  std::string text;
  {
    auto* block = static_cast<HGLOBAL>(textBlock);
    const auto* data = static_cast<const char*>(GlobalLock(block));
    if (data == nullptr) return FALSE;
    try {
      text.assign(data, strnlen(data, GlobalSize(block)));
    } catch (const std::bad_alloc&) {
      GlobalUnlock(block);
      return FALSE;
    }
    GlobalUnlock(block);
  }

  CCellRange pasted(cell.row, cell.col, -1, -1);
  std::string_view rest(text);
  int row = cell.row;
  for (bool more = true; more; ++row) {
    const std::size_t lineEnd = rest.find('\n');
    const std::string_view line = rest.substr(0, lineEnd);
    more = lineEnd != std::string_view::npos;
    if (more) rest.remove_prefix(lineEnd + 1);
    while (row < rowCount && GetRowHeight(row) == 0) ++row;
    if (row >= rowCount) break;
    int col = cell.col;
    for (std::string_view field : pastedFields(line)) {
      while (col < columnCount && GetColumnWidth(col) == 0) ++col;
      if (col >= columnCount) break;
      ValidateAndSetItemText(row, col, std::string(trimmed(field)).c_str());
      SetItemState(row, col, GetItemState(row, col) & ~GRIDS_SELECTED);
      pasted.SetMaxRow(std::max(pasted.GetMaxRow(), row));
      pasted.SetMaxCol(std::max(pasted.GetMaxCol(), col));
      ++col;
    }
  }

  if (selectPastedCells) {
    SetSelectedRange(pasted, TRUE, TRUE);
  } else {
    ResetSelectedRange();
    Refresh();
  }
  return TRUE;
}

void CGridCtrl::OnEditCut() {
  if (editable) CopyTextFromGrid();
}

void CGridCtrl::OnEditCopy() { CopyTextFromGrid(); }

void CGridCtrl::OnEditPaste() {
  if (!editable) return;
  const CCellRange selected = GetSelectedCellRange();
  CCellID target = IsValid(selected) ? selected.GetTopLeft() : focusCell;
  if (!IsValid(target)) target = GetTopLeftCell();
  if (!IsValid(target)) return;
  const CGridCellBase* cell = GetCell(target.row, target.col);
  if (cell != nullptr && cell->IsEditing()) {
    if (auto* editor = dynamic_cast<CEdit*>(cell->GetEditWnd()); editor != nullptr && editor->GetSafeHwnd()) {
      editor->Paste();
      return;
    }
  }
  const OpenedClipboard clipboard(m_hWnd);
  if (!clipboard.isOpen()) return;
  PasteTextToGrid(target, GetClipboardData(CF_TEXT), TRUE);
}

void CGridCtrl::OnEditSelectAll() {
  SendMessageToParent(leftClickDownCell.row, leftClickDownCell.col, static_cast<int>(GRIDN_SELCHANGING));
  SelectAllCells();
  SendMessageToParent(focusCell.row, focusCell.col, static_cast<int>(GRIDN_SELCHANGED));
}

void CGridCtrl::OnUpdateEditCut(CCmdUI* commandUI) { commandUI->Enable(editable && GetSelectedCount() > 0); }

void CGridCtrl::OnUpdateEditCopy(CCmdUI* commandUI) { commandUI->Enable(GetSelectedCount() > 0); }

void CGridCtrl::OnUpdateEditPaste(CCmdUI* commandUI) {
  commandUI->Enable(IsValid(focusCell) && IsCellEditable(focusCell) && IsClipboardFormatAvailable(CF_TEXT));
}

void CGridCtrl::OnUpdateEditSelectAll(CCmdUI* commandUI) { commandUI->Enable(enableSelection); }

UINT CGridCtrl::OnGetDlgCode() {
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (wantsTab && !keyDown(VK_CONTROL)) code |= DLGC_WANTTAB;
  return code;
}

void CGridCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  handlingKey = TRUE;
  struct KeyHandling {
    BOOL& flag;
    ~KeyHandling() { flag = FALSE; }
  } keyHandling{handlingKey};

  if (!IsValid(focusCell)) {
    CWnd::OnKeyDown(key, repeat, flags);
    return;
  }
  const bool ctrl = keyDown(VK_CONTROL);
  const bool shift = keyDown(VK_SHIFT);
  if (ctrl) {
    if (key == VK_INSERT || key == 'C') OnEditCopy();
    if (key == 'A') OnEditSelectAll();
    if (key == 'V') OnEditPaste();
    if (key == 'X') OnEditCut();
  }
  if (key == VK_SPACE && IsValid(focusCell)) {
    if (CGridCellBase* cell = GetCell(focusCell.row, focusCell.col))
      cell->OnKeyPress(focusCell.row, focusCell.col, key);
  }
  if (shift && key == VK_INSERT) OnEditPaste();

  CCellID next = focusCell;
  bool hScrolled = false;
  bool vScrolled = false;
  auto vScroll = [this, &vScrolled](UINT code) {
    SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    vScrolled = true;
  };
  auto hScroll = [this, &hScrolled](UINT code) {
    SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), 0);
    hScrolled = true;
  };
  auto leaveGrid = [&](BOOL backwards) {
    CWnd::OnKeyDown(key, repeat, flags);
    SendMessageToParent(next.row, next.col, static_cast<int>(GRIDN_SELCHANGING));
    SetFocusCell(-1, -1);
    passFocusOut(backwards);
  };

  const bool forwardStep = key == VK_RIGHT || (key == VK_TAB && !shift);
  const bool backwardStep = key == VK_LEFT || (key == VK_TAB && shift);
  if (key == VK_DELETE) {
    CutSelectedText();
  } else if (key == VK_DOWN || key == VK_UP) {
    FindNextEnterableCell(&next, 0, key == VK_DOWN ? 1 : -1, FALSE);
  } else if (forwardStep || backwardStep) {
    if (!FindNextEnterableCell(&next, forwardStep ? 1 : -1, forwardStep ? 1 : -1, TRUE)) {
      leaveGrid(backwardStep);
      return;
    }
  } else if (key == VK_NEXT || key == VK_PRIOR) {
    const int topBefore = GetTopLeftCell().row;
    vScroll(key == VK_NEXT ? SB_PAGEDOWN : SB_PAGEUP);
    const int topAfter = GetTopLeftCell().row;
    const int moved = topAfter - topBefore;
    if (key == VK_NEXT) {
      next.row = moved != 0 ? std::min(next.row + moved, rowCount - 1) : rowCount - 1;
    } else {
      next.row = moved != 0 ? std::max(next.row + moved, fixedRowCount) : topAfter;
    }
  } else if (key == VK_HOME) {
    if (ctrl) {
      vScroll(SB_TOP);
      hScroll(SB_LEFT);
      next = CCellID(fixedRowCount, fixedColumnCount);
    } else {
      hScroll(SB_LEFT);
      next.col = fixedColumnCount;
    }
    while (next.col < columnCount - 1 && GetColumnWidth(next.col) == 0) ++next.col;
    while (next.row < rowCount - 1 && GetRowHeight(next.row) == 0) ++next.row;
  } else if (key == VK_END) {
    if (ctrl) {
      vScroll(SB_BOTTOM);
      hScroll(SB_RIGHT);
      next = CCellID(rowCount - 1, columnCount - 1);
    } else {
      hScroll(SB_RIGHT);
      next.col = columnCount - 1;
    }
    while (next.col > fixedColumnCount + 1 && GetColumnWidth(next.col) == 0) --next.col;
    while (next.row > fixedRowCount + 1 && GetRowHeight(next.row) == 0) --next.row;
  } else if (key == VK_F2) {
    OnEditCell(focusCell.row, focusCell.col, CPoint(-1, -1), VK_LBUTTON);
  } else {
    CWnd::OnKeyDown(key, repeat, flags);
    return;
  }

  if (next == focusCell) return;
  if (mouseMode == mouseNothing) {
    prevSelectedCellMap.RemoveAll();
    if (!shift || key == VK_TAB) selectionStartCell = next;
  }
  if (!IsCellFullyVisible(next.row, next.col)) {
    if (key == VK_TAB) hScroll(shift ? SB_LINELEFT : SB_LINERIGHT);
    if (key == VK_LEFT) hScroll(SB_LINELEFT);
    if (key == VK_RIGHT) hScroll(SB_LINERIGHT);
    if (key == VK_UP) vScroll(SB_LINEUP);
    if (key == VK_DOWN) vScroll(SB_LINEDOWN);
    EnsureVisible(next);
    Invalidate();
  }
  EnsureVisible(next);
  if (hScrolled) SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  if (vScrolled) SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  SendMessageToParent(next.row, next.col, static_cast<int>(GRIDN_SELCHANGING));
  OnSelecting(next);
  SetFocusCell(next);
  if (!editorOpenAt(*this, focusCell)) OnSetFocus(this);
  SendMessageToParent(next.row, next.col, static_cast<int>(GRIDN_SELCHANGED));
}

void CGridCtrl::OnSysKeyDown(UINT key, UINT repeat, UINT flags) { CWnd::OnSysKeyDown(key, repeat, flags); }

void CGridCtrl::OnChar(UINT character, UINT repeat, UINT flags) {
  const bool ctrl = keyDown(VK_CONTROL);
  if (!IsValid(focusCell) && character == VK_TAB) {
    // Entered without a focus cell: Tab goes to the first enterable cell, Shift+Tab to the last.
    const BOOL backwards = keyDown(VK_SHIFT);
    CCellID cell(rowCount - 1, columnCount);
    const BOOL found = backwards ? FindNextEnterableCell(&cell, -1, -1, TRUE) : GetFirstEnterableCell(&cell);
    if (!found) {
      SetFocusCell(-1, -1);
      passFocusOut(backwards);
      return;
    }
    SetFocusCell(cell);
    if (!editorOpenAt(*this, focusCell)) OnSetFocus(this);
    return;
  }
  const bool steersGrid = character == VK_TAB && wantsTab;
  if (!ctrl && mouseMode == mouseNothing && character != VK_ESCAPE && !steersGrid) {
    OnEditCell(focusCell.row, focusCell.col, CPoint(-1, -1), character);
  }
  CWnd::OnChar(character, repeat, flags);
}

LRESULT CGridCtrl::OnImeChar(WPARAM character, LPARAM) {
  if (!keyDown(VK_CONTROL) && mouseMode == mouseNothing && character != VK_ESCAPE) {
    OnEditCell(focusCell.row, focusCell.col, CPoint(-1, -1), static_cast<UINT>(character));
  }
  return 0;
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  if (GetSafeHwnd() == nullptr || header == nullptr) return;
  const auto* info = reinterpret_cast<const GridDispInfo*>(header);
  const auto lastKey = static_cast<UINT>(info->item.lParam);
  OnEndEditCell(info->item.row, info->item.col, info->item.strText);
  if (lastKey == VK_TAB || (lastKey >= VK_PRIOR && lastKey <= VK_DOWN)) OnKeyDown(lastKey, 0, 0);
}
