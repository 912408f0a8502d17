/*
 * Drives the grid's selection calls and its search by state bits on grids that get no window. The
 * tests change the selection through ranges, row and column selection, single cells or a reset,
 * then compare the result with a short text such as "1,1 1,2". One helper builds that text from
 * the state bits stored in the cells and the other from the grid's own answer, so a disagreement
 * between the two shows up. In virtual mode no cell stores a state, and only the grid's answer can
 * be used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"

namespace {

// The selected cells as "r,c" in row order, read from the cells' state bits.
std::string selectedByState(CGridCtrl& grid) {
  std::string cells;
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
      if ((grid.GetItemState(row, col) & GRIDS_SELECTED) == 0) continue;
      // The blank goes before an entry and not after it, so no blank trails and an empty selection
      // gives "", which the cases compare with directly.
      if (!cells.empty()) cells += " ";
      cells += std::to_string(row);
      cells += ",";
      cells += std::to_string(col);
    }
  }
  return cells;
}

// The selected cells as the grid answers them (IsCellSelected), in row order.
std::string selectedByGrid(CGridCtrl& grid) {
  std::string cells;
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
      if (!grid.IsCellSelected(row, col)) continue;
      if (!cells.empty()) cells += " ";
      cells += std::to_string(row);
      cells += ",";
      cells += std::to_string(col);
    }
  }
  return cells;
}

TEST(GridSelection, RangesAreRaisedPastTheFixedCellsAndReplaceTheEarlierSelection) {
  struct Case {
    const char* what;
    int minRow, minCol, maxRow, maxCol;
    const char* selected;
  };
  // The grids have rows 0 to 3 and columns 0 to 2 with one heading row and column, so the
  // selectable cells are rows 1 to 3 by columns 1 and 2. Minima of 0 are raised to 1, which turns
  // 0,0 to 1,1 into the single cell 1,1. A maximum row of 4 is one past the last row and is not
  // cut back to 3: nothing is selected, yet the earlier selection is still cleared.
  const Case cases[] = {
      {"one block", 1, 1, 2, 2, "1,1 1,2 2,1 2,2"},
      {"bounds in the headings are raised", 0, 0, 1, 1, "1,1"},
      {"a maximum beyond the grid selects nothing", 1, 1, 4, 1, ""},
      {"maxima below the minima select nothing", 2, 2, 1, 1, ""},
      {"negative bounds only clear", -1, -1, -1, -1, ""},
  };
  for (const Case& c : cases) {
    CGridCtrl grid(4, 3, 1, 1);
    grid.SetSelectedRange(3, 1, 3, 2);  // an earlier selection the new range replaces
    grid.SetSelectedRange(c.minRow, c.minCol, c.maxRow, c.maxCol);
    EXPECT_EQ(selectedByState(grid), c.selected) << c.what;
    EXPECT_EQ(selectedByGrid(grid), c.selected) << c.what;
    // Each cell in the expected text holds exactly one comma, so counting commas gives the number
    // of cells: 4 for "1,1 1,2 2,1 2,2" and 0 for "".
    EXPECT_EQ(grid.GetSelectedCount(),
              static_cast<int>(std::count(c.selected, c.selected + std::strlen(c.selected), ',')))
        << c.what;
  }
}

TEST(GridSelection, DeselectingARangeLeavesTheRestSelected) {
  CGridCtrl grid(4, 3, 1, 1);
  grid.SetSelectedRange(1, 1, 3, 2);
  // With the last argument FALSE the range is taken out of the selection and the rest is not
  // cleared first. Of the six cells selected before, row 2 loses two, which leaves four.
  grid.SetSelectedRange(2, 1, 2, 2, FALSE, FALSE);
  EXPECT_EQ(selectedByState(grid), "1,1 1,2 3,1 3,2");
  EXPECT_EQ(grid.GetSelectedCount(), 4);
}

TEST(GridSelection, DerivedSelectionsSpanFromTheSelectionStart) {
  struct Case {
    const char* what;
    BOOL listMode;
    BOOL singleRow;
    BOOL singleCol;
    // A member pointer lets one table drive SelectRows and SelectColumns, which share this
    // signature.
    void (CGridCtrl::*select)(CCellID, BOOL, BOOL);
    CCellID cell;
    const char* selected;
  };
  // The selection start cell is set by the focus moving; without one only single selections select.
  const Case cases[] = {
      {"one row in list mode", TRUE, TRUE, TRUE, &CGridCtrl::SelectRows, CCellID(2, 1), "2,1 2,2"},
      {"rows need a start without single-row", TRUE, FALSE, TRUE, &CGridCtrl::SelectRows, CCellID(2, 1), ""},
      {"single-row needs list mode", FALSE, TRUE, TRUE, &CGridCtrl::SelectRows, CCellID(2, 1), ""},
      {"a heading row selects nothing", TRUE, TRUE, TRUE, &CGridCtrl::SelectRows, CCellID(0, 1), ""},
      {"one column", TRUE, TRUE, TRUE, &CGridCtrl::SelectColumns, CCellID(1, 2), "1,2 2,2 3,2"},
      {"a heading column selects nothing", TRUE, TRUE, TRUE, &CGridCtrl::SelectColumns, CCellID(1, 0), ""},
  };
  for (const Case& c : cases) {
    CGridCtrl grid(4, 3, 1, 1);
    // The three modes are set before the selecting call, because that call reads them to decide
    // whether a lone row or column may be taken without a start cell.
    grid.SetListMode(c.listMode);
    grid.SetSingleRowSelection(c.singleRow);
    grid.SetSingleColSelection(c.singleCol);
    (grid.*c.select)(c.cell, FALSE, TRUE);
    EXPECT_EQ(selectedByState(grid), c.selected) << c.what;
  }
}

TEST(GridSelection, SelectAllTakesEveryCellOutsideTheHeadings) {
  CGridCtrl grid(3, 3, 1, 1);
  grid.SelectAllCells();
  EXPECT_EQ(selectedByState(grid), "1,1 1,2 2,1 2,2");
  EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 2, 2));
}

TEST(GridSelection, TheSelectedRangeSpansTheSelectedCellsAndIsInvalidWithoutAny) {
  CGridCtrl grid(5, 5, 1, 1);
  EXPECT_FALSE(grid.IsValid(grid.GetSelectedCellRange()));
  // Without a selected cell the minima stay at the row and column counts and the maxima at -1.
  // Such a range has its minima above its maxima, which is why IsValid refuses it.
  EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(5, 5, -1, -1));
  grid.SetItemState(3, 2, GRIDS_SELECTED);
  grid.SetItemState(1, 4, GRIDS_SELECTED);
  // The range is the box around the two cells: rows 1 to 3 from one and the other, columns 2 to 4.
  // It also covers cells that are not selected, such as 2,3, so it must not be read as a list of
  // selected cells.
  EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 2, 3, 4));
  grid.SetItemState(1, 4, 0);
  EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(3, 2, 3, 2));
}

TEST(GridSelection, ResettingNeedsAFocusCellAndThenClearsSelectionAndFocus) {
  CGridCtrl grid(4, 3, 1, 1);
  grid.SetSelectedRange(1, 1, 2, 2);
  grid.ResetSelectedRange();
  EXPECT_EQ(grid.GetSelectedCount(), 4) << "no focus cell: the selection stays";

  grid.SetFocusCell(2, 2);
  grid.ResetSelectedRange();
  EXPECT_EQ(grid.GetSelectedCount(), 0);
  EXPECT_EQ(selectedByState(grid), "");
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
}

TEST(GridSelection, VirtualModeKeepsTheSelectionInTheMapAlone) {
  CGridCtrl grid;
  grid.SetVirtualMode(TRUE);
  grid.SetRowCount(4);
  grid.SetColumnCount(3);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  // FALSE here does not mean that the cell stayed unselected: the next line finds it selected all
  // the same.
  EXPECT_FALSE(grid.SetItemState(1, 1, GRIDS_SELECTED)) << "no stored cell takes the state";
  EXPECT_TRUE(grid.IsCellSelected(1, 1));
  // The new range replaces the single cell 1,1 selected above, so that cell is missing from the
  // expected text.
  grid.SetSelectedRange(2, 1, 3, 2);
  EXPECT_EQ(selectedByGrid(grid), "2,1 2,2 3,1 3,2");
  EXPECT_EQ(grid.GetSelectedCount(), 4);
  EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(2, 1, 3, 2));
}

TEST(GridSelection, TheSearchFindsTheNextCellWithAnyWantedBit) {
  CGridCtrl grid(5, 5, 1, 1);
  grid.SetItemState(1, 3, GRIDS_SELECTED);
  grid.SetItemState(3, 1, GRIDS_MODIFIED);
  grid.SetItemState(3, 3, GRIDS_READONLY);
  struct Case {
    const char* what;
    CCellID from;
    UINT flags;
    CCellID found;
  };
  // A search never answers the cell it starts from: from 1,3 it goes on at column 4 of row 1 and
  // then takes the later rows from column 1, so the selected 1,3 itself is not found. From 2,2
  // both 3,1 and 3,3 carry a wanted bit, and 3,1 comes first in row order. The area search from
  // 1,2 passes over 3,1 because column 1 lies to the left. A search without a hit answers -1,-1.
  const Case cases[] = {
      {"all from the start", CCellID(-1, -1), GRIDNI_ALL | GRIDNI_SELECTED, CCellID(1, 3)},
      {"all goes on in later rows from the first column", CCellID(1, 3), GRIDNI_ALL | GRIDNI_MODIFIED, CCellID(3, 1)},
      {"all starts after the cell's column", CCellID(1, 3), GRIDNI_ALL | GRIDNI_SELECTED, CCellID(-1, -1)},
      {"either of two bits", CCellID(2, 2), GRIDNI_ALL | GRIDNI_READONLY | GRIDNI_MODIFIED, CCellID(3, 1)},
      {"area keeps right of the cell's column", CCellID(1, 2), GRIDNI_AREA | GRIDNI_MODIFIED, CCellID(-1, -1)},
      {"area finds further down", CCellID(1, 2), GRIDNI_AREA | GRIDNI_READONLY, CCellID(3, 3)},
      {"below", CCellID(1, 3), GRIDNI_BELOW | GRIDNI_READONLY, CCellID(3, 3)},
      {"above", CCellID(4, 3), GRIDNI_ABOVE | GRIDNI_SELECTED, CCellID(1, 3)},
      {"above stops at the headings", CCellID(4, 1), GRIDNI_ABOVE | GRIDNI_FIXED, CCellID(-1, -1)},
      {"to the left", CCellID(3, 4), GRIDNI_TOLEFT | GRIDNI_MODIFIED, CCellID(3, 1)},
      {"to the right", CCellID(3, 1), GRIDNI_TORIGHT | GRIDNI_READONLY, CCellID(3, 3)},
      {"to the right finds nothing else", CCellID(3, 3), GRIDNI_TORIGHT | GRIDNI_READONLY, CCellID(-1, -1)},
  };
  for (const Case& c : cases) {
    const CCellID found = grid.GetNextItem(c.from, c.flags);
    EXPECT_TRUE(found == c.found) << c.what << ": " << found.row << "," << found.col;
  }
}

}  // namespace
