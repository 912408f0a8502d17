// GridCellUChar: a cell for a byte: type CT_CELL_UCHAR, limits 0 to 255, length 3, right-justified, zero shown,
// negative input on, DT_RIGHT. Its editor is aligned by the justification and limited to the length; every commit
// normalises the text (out of range gives 0).
// Created by the grid from its runtime class (CGridCtrl::SetCellType). Ownership and threads: the grid's.
#pragma once

#include "brimla/grid/gridcell.h"

class GridCellUChar : public CGridCell {
  DECLARE_DYNCREATE(GridCellUChar)

 public:
  GridCellUChar();
  ~GridCellUChar() override;

  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT character) override;
  BOOL ValidateEdit(const char* text) override;
  void EndEdit() override;
};
