#include "brimla/grid/gridcelldatewildcard.h"

#include "platform/gdi/text.h"

IMPLEMENT_DYNCREATE(GridCellDateWildcard, CGridCell)

GridCellDateWildcard::GridCellDateWildcard() {
  SetType(CT_CELL_DATE_WILDCARD);
}

GridCellDateWildcard::~GridCellDateWildcard() = default;

BOOL GridCellDateWildcard::Edit(int, int, CRect, CPoint, UINT, UINT) {
  // Pending: the editor opened with the type's alignment and limit.
  return FALSE;
}

BOOL GridCellDateWildcard::ValidateEdit(const char*) {
  // Pending: the text normalised for the type.
  return TRUE;
}

void GridCellDateWildcard::EndEdit() { CGridCell::EndEdit(); }
