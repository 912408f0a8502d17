#include "brimla/grid/gridcelldate.h"

#include "platform/gdi/text.h"

IMPLEMENT_DYNCREATE(GridCellDate, CGridCell)

GridCellDate::GridCellDate() {
  SetType(CT_CELL_DATE);
}

GridCellDate::~GridCellDate() = default;

BOOL GridCellDate::Edit(int, int, CRect, CPoint, UINT, UINT) {
  // Pending: the editor opened with the type's alignment and limit.
  return FALSE;
}

BOOL GridCellDate::ValidateEdit(const char*) {
  // Pending: the text normalised for the type.
  return TRUE;
}

void GridCellDate::EndEdit() { CGridCell::EndEdit(); }
