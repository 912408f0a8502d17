#include "brimla/grid/gridcelldecimal.h"

#include "platform/gdi/text.h"

IMPLEMENT_DYNCREATE(GridCellDecimal, CGridCell)

GridCellDecimal::GridCellDecimal() {
  SetType(CT_CELL_DECIMAL);
  minValue = -999999999.99;
  maxValue = 999999999.99;
  length = 13;
  justification = 'R';
  showZero = 1;
  allowNegative = 1;
  decimals = 2;
  roundMode = 'N';
  SetFormat(GetFormat() | DT_RIGHT);
}

GridCellDecimal::~GridCellDecimal() = default;

BOOL GridCellDecimal::Edit(int, int, CRect, CPoint, UINT, UINT) {
  // Pending: the editor opened with the type's alignment and limit.
  return FALSE;
}

BOOL GridCellDecimal::ValidateEdit(const char*) {
  // Pending: the text normalised for the type.
  return TRUE;
}

void GridCellDecimal::EndEdit() { CGridCell::EndEdit(); }
