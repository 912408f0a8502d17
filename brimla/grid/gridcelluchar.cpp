/*
 * Edits a number from 0 to 255, using the constructor's settings for both the editor and the
 * commit through storeFormatted.
 */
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
  // A minus can be typed, but -5 lies below minValue and is committed as 0.
  allowNegative = 1;
  SetFormat(GetFormat() | DT_RIGHT);
}

GridCellUChar::~GridCellUChar() = default;

BOOL GridCellUChar::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT character) {
  startFieldEdit();
  if (feedOpenEditor(character)) return TRUE;
  openEditor(row, col, rect, editorStyleFromJustification(), id, character, length);
  return TRUE;
}

BOOL GridCellUChar::ValidateEdit(const char* newText) {
  storeFormatted(newText, editedTextLimit);
  return TRUE;
}

void GridCellUChar::EndEdit() { CGridCell::EndEdit(); }
