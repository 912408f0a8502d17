// GridCellDate: a date cell: type CT_CELL_DATE. Its editor is aligned by the cell format and limited to 8 characters;
// the commit completes the first 8 characters with normalizeDateText and the user's date settings. Created by the grid
// from its runtime class (CGridCtrl::SetCellType). Ownership and threads: the grid's.
#pragma once

#include "brimla/grid/gridcell.h"

class GridCellDate : public CGridCell {
  DECLARE_DYNCREATE(GridCellDate)

 public:
  GridCellDate();
  ~GridCellDate() override;

  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT character) override;
  BOOL ValidateEdit(const char* text) override;
  void EndEdit() override;
};
