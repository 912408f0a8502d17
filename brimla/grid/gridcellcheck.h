// CGridCellCheck: a cell with a check box left of its text, toggled by a click inside the box or by the space
// bar on the focus cell when its enter state is nonzero and the check is enabled; each such toggle sends
// GRIDN_CHECKCHANGED to the grid's owner. It never opens an in-place editor: its first press or click marks it
// GRIDS_READONLY for good. SetCheck from the program sends nothing and answers the previous state; it
// invalidates the cell only once the cell has been drawn. The box is SM_CXHSCROLL wide, drawn with
// DrawFrameControl.
//
// Ownership and threads: as every cell, the grid's; its window thread.
#pragma once

#include "brimla/grid/gridcell.h"

class CGridCellCheck : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCheck)

 public:
  CGridCellCheck();
  ~CGridCellCheck() override;

  void OnKeyPress(int row, int col, UINT key) override;
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE) override;
  BOOL GetTextRect(LPRECT rect) override;
  CSize GetCellExtent(CDC* dc) override;
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT character) override;
  void OnClickDown(CPoint pointInCell) override;
  void OnClick(CPoint pointInCell) override;

  BOOL SetCheck(BOOL check = TRUE);
  BOOL GetCheck() const { return checked; }
  void SetCheckEnabled(BOOL enabled) { checkEnabled = enabled; }
  BOOL GetCheckEnabled() const { return checkEnabled; }
  // The box in the grid's client coordinates, inside the rectangle the cell was drawn in last.
  CRect GetCheckPlacement(int row, int col);

 private:
  BOOL checkEnabled = TRUE;
  BOOL checked = FALSE;
  CRect cellRect;
};
