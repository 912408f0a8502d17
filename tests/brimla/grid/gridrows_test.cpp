#include <gtest/gtest.h>

#include <string>

#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "tests/brimla/grid/gridfixture.h"

namespace {

using gridtest::GridTest;

// The state bits of every cell, row by row, as "70 30 / 50 00".
std::string stateMap(CGridCtrl& grid) {
  std::string map;
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    if (row > 0) map += " /";
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
      char bits[8];
      std::snprintf(bits, sizeof bits, " %02X", grid.GetItemState(row, col));
      map += bits;
    }
  }
  return map.empty() ? map : map.substr(1);
}

TEST(GridRows, CountsMakeCellsThatCarryTheirFixedBits) {
  struct Case {
    const char* what;
    int rows, cols, fixedRows, fixedCols;
    const char* states;
  };
  const Case cases[] = {
      {"plain", 2, 2, 0, 0, "00 00 / 00 00"},
      {"heading row and column", 3, 3, 1, 1, "70 30 30 / 50 00 00 / 50 00 00"},
      {"two heading rows", 3, 2, 2, 0, "30 30 / 30 30 / 00 00"},
  };
  for (const Case& c : cases) {
    CGridCtrl grid(c.rows, c.cols, c.fixedRows, c.fixedCols);
    EXPECT_EQ(stateMap(grid), c.states) << c.what;
    for (int row = 0; row < c.rows; ++row) {
      for (int col = 0; col < c.cols; ++col) {
        const CGridCellBase* cell = grid.GetCell(row, col);
        ASSERT_NE(cell, nullptr) << c.what;
        EXPECT_EQ(cell->GetGrid(), &grid);
        EXPECT_EQ(cell->GetDefaultCell(), grid.GetDefaultCell(row < c.fixedRows, col < c.fixedCols)) << c.what;
      }
    }
  }
}

TEST(GridRows, ChangingTheFixedCountsMovesTheBitsAndLeavingCellsTakeDefaultColours) {
  CGridCtrl grid(3, 3, 1, 1);
  grid.GetCell(1, 2)->SetBackClr(0x123456);
  ASSERT_TRUE(grid.SetFixedRowCount(2));
  EXPECT_EQ(stateMap(grid), "70 30 30 / 70 30 30 / 50 00 00");
  EXPECT_EQ(grid.GetCell(1, 2)->GetBackClr(), CLR_DEFAULT);
  ASSERT_TRUE(grid.SetFixedColumnCount(0));
  EXPECT_EQ(stateMap(grid), "30 30 30 / 30 30 30 / 00 00 00");
  ASSERT_TRUE(grid.SetFixedRowCount(0));
  EXPECT_EQ(stateMap(grid), "00 00 00 / 00 00 00 / 00 00 00");
}

TEST(GridRows, LoweringTheRowsBelowTheFixedRowsLowersThemToo) {
  CGridCtrl grid(4, 2, 3, 0);
  ASSERT_TRUE(grid.SetRowCount(2));
  EXPECT_EQ(grid.GetFixedRowCount(), 2);
  EXPECT_EQ(grid.GetCell(2, 0), nullptr);
  ASSERT_TRUE(grid.SetColumnCount(1));
  EXPECT_EQ(grid.GetCell(0, 1), nullptr);
  EXPECT_NE(grid.GetCell(1, 0), nullptr);
  EXPECT_FALSE(grid.SetRowCount(-1));
}

TEST(GridRows, TheModifiedFlagFollowsCountsCellsAndTheSortColumn) {
  CGridCtrl grid(4, 4, 1, 1);
  grid.SetModified(FALSE);
  ASSERT_TRUE(grid.SetRowCount(4));  // the same count changes nothing
  EXPECT_FALSE(grid.GetModified());
  ASSERT_TRUE(grid.SetRowCount(5));
  EXPECT_TRUE(grid.GetModified());

  grid.SetModified(FALSE);
  grid.SetModified(TRUE, 2, 3);
  EXPECT_TRUE(grid.GetModified(2, 3));
  EXPECT_TRUE(grid.GetModified());
  grid.SetModified(FALSE, -1, -1);
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    for (int col = 0; col < grid.GetColumnCount(); ++col) EXPECT_FALSE(grid.GetModified(row, col)) << row << col;
  }

  struct Case {
    int col;
    int sortAfter;
  };
  const Case cases[] = {{1, 2}, {2, -1}};
  for (const Case& c : cases) {
    grid.SetSortColumn(2);
    ASSERT_TRUE(grid.SetItemText(1, c.col, "Smith"));
    EXPECT_EQ(grid.GetSortColumn(), c.sortAfter) << c.col;
    EXPECT_TRUE(grid.GetModified(1, c.col));
  }
  EXPECT_STREQ(grid.GetCell(1, 2)->GetText(), "Smith");
}

TEST(GridRows, DeletingEverythingLeavesAnEmptyGrid) {
  CGridCtrl grid(3, 3, 1, 1);
  ASSERT_TRUE(grid.DeleteAllItems());
  EXPECT_EQ(grid.GetRowCount() + grid.GetColumnCount() + grid.GetFixedRowCount() + grid.GetFixedColumnCount(), 0);
  EXPECT_EQ(grid.GetCell(0, 0), nullptr);
  EXPECT_TRUE(grid.GetModified());
}

TEST_F(GridTest, AVirtualGridAsksItsOwnerForEveryCellAndAnswersOneCellObject) {
  CGridCtrl grid;
  place(grid);
  grid.SetVirtualMode(TRUE);
  EXPECT_FALSE(grid.IsEditable());
  EXPECT_EQ(grid.GetAutoSizeStyle(), autoSizeFixedRows);
  grid.SetRowCount(3);
  grid.SetColumnCount(3);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  host.answerDisplay = [](GridItem& item) {
    item.strText.Format("%d-%d", item.row, item.col);
    item.crFgClr = 0x0000FF;
  };
  host.notices.clear();
  struct Case {
    int row, col;
    const char* text;
    UINT fixedBits;
  };
  const Case cases[] = {
      {0, 0, "0-0", GRIDS_FIXED | GRIDS_FIXEDROW | GRIDS_FIXEDCOL},
      {0, 2, "0-2", GRIDS_FIXED | GRIDS_FIXEDROW},
      {2, 0, "2-0", GRIDS_FIXED | GRIDS_FIXEDCOL},
      {2, 2, "2-2", 0},
  };
  const CGridCellBase* first = grid.GetCell(0, 0);
  for (const Case& c : cases) {
    CGridCellBase* cell = grid.GetCell(c.row, c.col);
    ASSERT_EQ(cell, first);
    EXPECT_STREQ(cell->GetText(), c.text);
    EXPECT_EQ(cell->GetState() & (GRIDS_FIXED | GRIDS_FIXEDROW | GRIDS_FIXEDCOL), c.fixedBits) << c.text;
    EXPECT_EQ(cell->GetTextClr(), 0x0000FFu);
  }
  EXPECT_EQ(host.notices.size(), 5u);  // one request per GetCell
  for (const auto& notice : host.notices) EXPECT_EQ(notice.code, GRIDN_GETDISPINFO);
  EXPECT_EQ(grid.GetCell(3, 0), nullptr);
  EXPECT_FALSE(grid.SetItemText(1, 1, "stored"));
}

}  // namespace
