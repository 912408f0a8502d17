/*
 * Edits an amount: the constructor sets the field's limits and format, Edit opens the editor, and
 * ValidateEdit hands the typed text to storeFormatted.
 */
#include "brimla/grid/gridcelldecimal.h"

#include "platform/gdi/text.h"
#include "platform/win/edit.h"

IMPLEMENT_DYNCREATE(GridCellDecimal, CGridCell)

GridCellDecimal::GridCellDecimal() {
  SetType(CT_CELL_DECIMAL);
  minValue = -999999999.99;
  maxValue = 999999999.99;
  // Fits the longest value within the limits: -999999999.99 has 13 characters.
  length = 13;
  justification = 'R';
  showZero = 1;
  allowNegative = 1;
  decimals = 2;
  roundMode = 'N';
  SetFormat(GetFormat() | DT_RIGHT);
}

GridCellDecimal::~GridCellDecimal() = default;

BOOL GridCellDecimal::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT character) {
  startFieldEdit();
  if (feedOpenEditor(character)) return TRUE;
  // Set again at each opening, so a format changed since construction regains right alignment.
  SetFormat(GetFormat() | DT_RIGHT);
  openEditor(row, col, rect, ES_RIGHT, id, character, length);
  return TRUE;
}

BOOL GridCellDecimal::ValidateEdit(const char* newText) {
  storeFormatted(newText, editedTextLimit);
  return TRUE;
}

void GridCellDecimal::EndEdit() { CGridCell::EndEdit(); }
