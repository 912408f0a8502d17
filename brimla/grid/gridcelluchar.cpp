#include "brimla/grid/gridcelluchar.h"

#include "platform/gdi/text.h"

IMPLEMENT_DYNCREATE(GridCellUChar, CGridCell)

GridCellUChar::GridCellUChar() {
  SetType(CT_CELL_UCHAR);
  minValue = 0.0;
  maxValue = 255.0;
  length = 3;
  justification = 'R';
  showZero = 1;
  allowNegative = 1;
  SetFormat(GetFormat() | DT_RIGHT);
}

GridCellUChar::~GridCellUChar() = default;

BOOL GridCellUChar::Edit(int, int, CRect, CPoint, UINT, UINT) {
  // Pending: the editor opened with the type's alignment and limit.
  return FALSE;
}

BOOL GridCellUChar::ValidateEdit(const char*) {
  // Pending: the text normalised for the type.
  return TRUE;
}

void GridCellUChar::EndEdit() { CGridCell::EndEdit(); }
