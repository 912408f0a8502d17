// GridCellInt: a cell for a 16-bit integer: type CT_CELL_INT, limits -32767 to 32767, length 6, right-justified, zero
// shown, negative input on, DT_RIGHT. Its editor is aligned by the justification and limited to the length.
// The commit normalises the text (out of range gives 0); with no editor open it normalises as well, so paste
// and Delete are not refused.
// Created by the grid from its runtime class (CGridCtrl::SetCellType). Ownership and threads: the grid's.
#pragma once

#include "brimla/grid/gridcell.h"

class GridCellInt : public CGridCell {
  DECLARE_DYNCREATE(GridCellInt)

 public:
  GridCellInt();
  ~GridCellInt() override;

  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT character) override;
  BOOL ValidateEdit(const char* text) override;
  void EndEdit() override;
};
