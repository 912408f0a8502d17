// GridCellDateWildcard: a date pattern cell: type CT_CELL_DATE_WILDCARD. Its editor is aligned by the cell format and
// limited to 8 characters; the commit stores the first 8 characters normalised by FormatText (digits or '?' with '.',
// '/' or '?' separators, else eight '?') through the field interface. Created by the grid from its runtime class
// (CGridCtrl::SetCellType). Ownership and threads: the grid's.
#pragma once

#include "brimla/grid/gridcell.h"

class GridCellDateWildcard : public CGridCell {
  DECLARE_DYNCREATE(GridCellDateWildcard)

 public:
  GridCellDateWildcard();
  ~GridCellDateWildcard() override;

  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT character) override;
  BOOL ValidateEdit(const char* text) override;
  void EndEdit() override;
};
