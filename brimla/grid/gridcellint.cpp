/*
 * Edits a small integer, with the constructor's limits, length and justification steering both the
 * editor Edit opens and the text storeFormatted stores.
 */
#include "brimla/grid/gridcellint.h"

#include "platform/gdi/text.h"

IMPLEMENT_DYNCREATE(GridCellInt, CGridCell)

GridCellInt::GridCellInt() {
  SetType(CT_CELL_INT);
  minValue = -32767.0;
  maxValue = 32767.0;
  // Room for a sign and five digits, as in -32767.
  length = 6;
  justification = 'R';
  showZero = 1;
  allowNegative = 1;
  SetFormat(GetFormat() | DT_RIGHT);
}

GridCellInt::~GridCellInt() = default;

BOOL GridCellInt::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT character) {
  startFieldEdit();
  if (feedOpenEditor(character)) return TRUE;
  openEditor(row, col, rect, editorStyleFromJustification(), id, character, length);
  return TRUE;
}

BOOL GridCellInt::ValidateEdit(const char* newText) {
  storeFormatted(newText, editedTextLimit);
  return TRUE;
}

void GridCellInt::EndEdit() { CGridCell::EndEdit(); }
