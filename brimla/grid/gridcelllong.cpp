#include "brimla/grid/gridcelllong.h"

#include "platform/gdi/text.h"

IMPLEMENT_DYNCREATE(GridCellLong, CGridCell)

GridCellLong::GridCellLong() {
  SetType(CT_CELL_LONG);
  minValue = -2147483648.0;
  maxValue = 2147483647.0;
  length = 11;
  justification = 'R';
  showZero = 1;
  allowNegative = 0;
  SetFormat(GetFormat() | DT_RIGHT);
}

GridCellLong::~GridCellLong() = default;

BOOL GridCellLong::Edit(int, int, CRect, CPoint, UINT, UINT) {
  // Pending: the editor opened with the type's alignment and limit.
  return FALSE;
}

BOOL GridCellLong::ValidateEdit(const char*) {
  // Pending: the text normalised for the type.
  return TRUE;
}

void GridCellLong::EndEdit() { CGridCell::EndEdit(); }
