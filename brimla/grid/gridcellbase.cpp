#include "brimla/grid/gridcellbase.h"

#include "brimla/grid/gridctrl.h"
#include "brimla/grid/griddefaultcell.h"
#include "platform/core/trace.h"
#include "platform/win/cursor.h"

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)

CGridCellBase::CGridCellBase() = default;

CGridCellBase::~CGridCellBase() = default;

void CGridCellBase::SetState(DWORD newState) { state = newState; }

DWORD CGridCellBase::GetState() const { return state; }

const char* CGridCellBase::GetTipText() const { return GetText(); }

CGridDefaultCell* CGridCellBase::GetDefaultCell() const {
  CGridCtrl* owner = GetGrid();
  if (owner == nullptr) return nullptr;
  return static_cast<CGridDefaultCell*>(owner->GetDefaultCell(IsFixedRow(), IsFixedCol()));
}

void CGridCellBase::OnKeyPress(int, int, UINT) {}

CGridCellBase& CGridCellBase::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  SetGrid(cell.GetGrid());
  SetText(cell.GetText());
  SetImage(cell.GetImage());
  SetData(cell.GetData());
  SetState(cell.GetState());
  SetFormat(cell.GetFormat());
  SetTextClr(cell.GetTextClr());
  SetBackClr(cell.GetBackClr());
  SetFont(cell.IsDefaultFont() ? nullptr : cell.GetFont());
  SetMargin(cell.GetMargin());
  return *this;
}

void CGridCellBase::Reset() {
  state = 0;
  enterState = enterStateEnterable;
}

BOOL CGridCellBase::Draw(CDC*, int, int, CRect, BOOL) {
  // Pending: the cell's background, focus, border, image, sort mark and text.
  return FALSE;
}

BOOL CGridCellBase::GetTextRect(LPRECT) {
  // Pending: the left edge moved past the image.
  return TRUE;
}

BOOL CGridCellBase::GetTipTextRect(LPRECT rect) { return GetTextRect(rect); }

CSize CGridCellBase::GetTextExtent(const char*, CDC*) {
  // Pending: the text measured in the cell's font with its margins.
  return CSize(0, 0);
}

CSize CGridCellBase::GetCellExtent(CDC*) {
  // Pending: the text and image extent.
  return CSize(0, 0);
}

BOOL CGridCellBase::Edit(int, int, CRect, CPoint, UINT, UINT) { return FALSE; }

BOOL CGridCellBase::ValidateEdit(const char*) { return TRUE; }

void CGridCellBase::EndEdit() {}

BOOL CGridCellBase::PrintCell(CDC*, int, int, CRect) { return FALSE; }

void CGridCellBase::OnEndEdit() {}

void CGridCellBase::OnMouseEnter() { TRACE0("Mouse entered cell\n"); }

void CGridCellBase::OnMouseOver() {}

void CGridCellBase::OnMouseLeave() { TRACE0("Mouse left cell\n"); }

void CGridCellBase::OnClick(CPoint pointInCell) {
  TRACE("Mouse Left btn up in cell at x=%i y=%i\n", pointInCell.x, pointInCell.y);
}

void CGridCellBase::OnClickDown(CPoint pointInCell) {
  TRACE("Mouse Left btn down in cell at x=%i y=%i\n", pointInCell.x, pointInCell.y);
}

void CGridCellBase::OnRClick(CPoint pointInCell) {
  TRACE("Mouse right-clicked in cell at x=%i y=%i\n", pointInCell.x, pointInCell.y);
}

void CGridCellBase::OnDblClick(CPoint pointInCell) {
  TRACE("Mouse double-clicked in cell at x=%i y=%i\n", pointInCell.x, pointInCell.y);
}

BOOL CGridCellBase::OnSetCursor() {
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

void CGridCellBase::SetFocusColours(int backIndex, int textIndex) {
  focusBackIndex = backIndex;
  focusTextIndex = textIndex;
}

LRESULT CGridCellBase::SendMessageToParent(int row, int col, int code) const {
  CGridCtrl* owner = GetGrid();
  return owner != nullptr ? owner->SendMessageToParent(row, col, code) : 0;
}
