#include "brimla/grid/gridcellint.h"

#include "platform/gdi/text.h"

IMPLEMENT_DYNCREATE(GridCellInt, CGridCell)

GridCellInt::GridCellInt() {
  SetType(CT_CELL_INT);
  minValue = -32767.0;
  maxValue = 32767.0;
  length = 6;
  justification = 'R';
  showZero = 1;
  allowNegative = 1;
  SetFormat(GetFormat() | DT_RIGHT);
}

GridCellInt::~GridCellInt() = default;

BOOL GridCellInt::Edit(int, int, CRect, CPoint, UINT, UINT) {
  // Pending: the editor opened with the type's alignment and limit.
  return FALSE;
}

BOOL GridCellInt::ValidateEdit(const char*) {
  // Pending: the text normalised for the type.
  return TRUE;
}

void GridCellInt::EndEdit() { CGridCell::EndEdit(); }
