/*
 * Edits a short date: Edit offers the key to an editor already open and opens one only if that
 * fails, and ValidateEdit rewrites the cell's own text, not the text passed in.
 */
#include "brimla/grid/gridcelldate.h"

#include <cstring>

#include "brimla/data/datetext.h"
#include "platform/gdi/text.h"

namespace {

// A date text: two digits, a separator, two digits, a separator, two digits.
constexpr int dateTextLength = 8;

}  // namespace

IMPLEMENT_DYNCREATE(GridCellDate, CGridCell)

GridCellDate::GridCellDate() { SetType(CT_CELL_DATE); }

GridCellDate::~GridCellDate() = default;

BOOL GridCellDate::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT character) {
  startFieldEdit();
  if (feedOpenEditor(character)) return TRUE;
  openEditor(row, col, rect, editorStyleFromFormat(), id, character, dateTextLength);
  return TRUE;
}

BOOL GridCellDate::ValidateEdit(const char*) {
  char date[textSize];
  std::strncpy(date, GetText(), dateTextLength);
  // strncpy writes no terminator when the text has eight characters or more.
  date[dateTextLength] = '\0';
  normalizeDateText(date, 1);
  SetText(date);
  return TRUE;
}

void GridCellDate::EndEdit() { CGridCell::EndEdit(); }
