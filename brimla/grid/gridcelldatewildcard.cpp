/*
 * Edits a date pattern: Edit reuses an open editor or opens a limited one, and ValidateEdit passes
 * at most eight characters of the new text to SetFieldText.
 */
#include "brimla/grid/gridcelldatewildcard.h"

#include <cstring>

#include "platform/gdi/text.h"

namespace {

// A date text: two digits, a separator, two digits, a separator, two digits.
constexpr int dateTextLength = 8;

}  // namespace

IMPLEMENT_DYNCREATE(GridCellDateWildcard, CGridCell)

GridCellDateWildcard::GridCellDateWildcard() { SetType(CT_CELL_DATE_WILDCARD); }

GridCellDateWildcard::~GridCellDateWildcard() = default;

BOOL GridCellDateWildcard::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT character) {
  startFieldEdit();
  if (feedOpenEditor(character)) return TRUE;
  openEditor(row, col, rect, editorStyleFromFormat(), id, character, dateTextLength);
  return TRUE;
}

BOOL GridCellDateWildcard::ValidateEdit(const char* newText) {
  char pattern[dateTextLength + 1];
  // A null text counts as empty; a longer one is cut, and the terminator has to be added by hand.
  std::strncpy(pattern, newText != nullptr ? newText : "", dateTextLength);
  pattern[dateTextLength] = '\0';
  SetFieldText(pattern);
  return TRUE;
}

void GridCellDateWildcard::EndEdit() { CGridCell::EndEdit(); }
