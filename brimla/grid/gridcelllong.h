// GridCellLong: a cell for a 32-bit integer: type CT_CELL_LONG, limits -2147483648 to 2147483647, length 11,
// right-justified, zero shown, no negative input, DT_RIGHT. Its editor is aligned by the justification and has no text
// limit. The commit normalises the text (FormatText: parsed, limited, printed; out of range gives 0); with no editor
// open it normalises as well, so paste and Delete are not refused.
// Created by the grid from its runtime class (CGridCtrl::SetCellType). Ownership and threads: the grid's.
#pragma once

#include "brimla/grid/gridcell.h"

class GridCellLong : public CGridCell {
  DECLARE_DYNCREATE(GridCellLong)

 public:
  GridCellLong();
  ~GridCellLong() override;

  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT character) override;
  BOOL ValidateEdit(const char* text) override;
  void EndEdit() override;
};
