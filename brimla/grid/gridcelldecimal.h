// GridCellDecimal: a cell for an amount: type CT_CELL_DECIMAL, limits -999999999.99 to 999999999.99, length 13, 2
// decimals, rounding 'N', right-justified, zero shown, negative input on, DT_RIGHT. Its editor is always right-aligned
// and limited to the length; every commit normalises the text.
// Created by the grid from its runtime class (CGridCtrl::SetCellType). Ownership and threads: the grid's.
#pragma once

#include "brimla/grid/gridcell.h"

class GridCellDecimal : public CGridCell {
  DECLARE_DYNCREATE(GridCellDecimal)

 public:
  GridCellDecimal();
  ~GridCellDecimal() override;

  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT character) override;
  BOOL ValidateEdit(const char* text) override;
  void EndEdit() override;
};
