#include "brimla/grid/gridcelltext.h"

#include "platform/gdi/text.h"

IMPLEMENT_DYNCREATE(GridCellText, CGridCell)

GridCellText::GridCellText() {
  SetType(CT_CELL_TEXT);
  length = 1;
  justification = 'L';
}

GridCellText::~GridCellText() = default;

BOOL GridCellText::Edit(int, int, CRect, CPoint, UINT, UINT) {
  // Pending: the editor opened with the type's alignment and limit.
  return FALSE;
}

BOOL GridCellText::ValidateEdit(const char*) { return TRUE; }
