// GridCellText: a text cell: type CT_CELL_TEXT, length 1, left-justified (the range grid sets the real length and
// justification). Its editor is aligned by the justification (a right or centre one adds DT_RIGHT to the
// format), upper- or lower-cases typing by the case mode (0 after construction, nothing changes it) and is
// limited to the length. The commit keeps the text as typed.
// Created by the grid from its runtime class (CGridCtrl::SetCellType). Ownership and threads: the grid's.
#pragma once

#include "brimla/grid/gridcell.h"

class GridCellText : public CGridCell {
  DECLARE_DYNCREATE(GridCellText)

 public:
  GridCellText();
  ~GridCellText() override;

  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT character) override;
  BOOL ValidateEdit(const char* text) override;

  std::int32_t GetCaseMode() const { return caseMode; }

 private:
  // 1 upper-cases typing, -1 lower-cases it.
  std::int32_t caseMode = 0;
};
