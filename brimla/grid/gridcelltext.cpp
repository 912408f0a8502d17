/*
 * Edits plain text: Edit builds the editor's style from justification and case mode, and
 * ValidateEdit accepts whatever was typed.
 */
#include "brimla/grid/gridcelltext.h"

#include "platform/gdi/text.h"
#include "platform/win/edit.h"

IMPLEMENT_DYNCREATE(GridCellText, CGridCell)

GridCellText::GridCellText() {
  SetType(CT_CELL_TEXT);
  length = 1;
  justification = 'L';
}

GridCellText::~GridCellText() = default;

BOOL GridCellText::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT character) {
  startFieldEdit();
  if (feedOpenEditor(character)) return TRUE;
  DWORD style = editorStyleFromJustification();
  // Any mode other than 1 and -1 adds no style, so typing keeps its case.
  if (caseMode == 1) style |= ES_UPPERCASE;
  if (caseMode == -1) style |= ES_LOWERCASE;
  openEditor(row, col, rect, style, id, character, length);
  return TRUE;
}

BOOL GridCellText::ValidateEdit(const char*) { return TRUE; }
