/*
 * Edits a large integer: Edit feeds the key to an open editor or opens a new one, and ValidateEdit
 * leaves the stored form to storeFormatted.
 */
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

BOOL GridCellLong::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT character) {
  startFieldEdit();
  if (feedOpenEditor(character)) return TRUE;
  // The 0 means no text limit, so length does not restrict typing here.
  openEditor(row, col, rect, editorStyleFromJustification(), id, character, 0);
  return TRUE;
}

BOOL GridCellLong::ValidateEdit(const char* newText) {
  storeFormatted(newText, editedTextLimit);
  return TRUE;
}

void GridCellLong::EndEdit() { CGridCell::EndEdit(); }
