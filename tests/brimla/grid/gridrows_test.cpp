#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridcellint.h"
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

namespace {

TEST(GridCells, ReplacingACellsClassKeepsItsAttributesButNotItsEnterState) {
  CGridCtrl grid(3, 3, 1, 1);
  ASSERT_TRUE(grid.SetItemText(1, 2, "1200"));
  grid.SetItemBkColour(1, 2, 0x00FF00);
  grid.SetItemState(1, 2, GRIDS_SELECTED);
  grid.GetCell(1, 2)->SetEnterState(0);
  ASSERT_TRUE(grid.SetCellType(1, 2, RUNTIME_CLASS(GridCellInt)));
  CGridCellBase* cell = grid.GetCell(1, 2);
  ASSERT_TRUE(cell->IsKindOf(RUNTIME_CLASS(GridCellInt)));
  EXPECT_STREQ(cell->GetText(), "1200");
  EXPECT_EQ(cell->GetBackClr(), 0x00FF00u);
  EXPECT_TRUE(grid.IsCellSelected(1, 2));
  EXPECT_EQ(cell->GetEnterState(), 1);
  EXPECT_EQ(cell->GetGrid(), &grid);

  struct Refusal {
    const char* what;
    int row, col;
    CRuntimeClass* cellClass;
  };
  const Refusal refusals[] = {
      {"not a cell class", 1, 1, RUNTIME_CLASS(CGridCtrl)},
      {"no class", 1, 1, nullptr},
      {"outside the grid", 3, 0, RUNTIME_CLASS(CGridCell)},
  };
  for (const Refusal& r : refusals) EXPECT_FALSE(grid.SetCellType(r.row, r.col, r.cellClass)) << r.what;
  EXPECT_FALSE(grid.SetDefaultCellType(RUNTIME_CLASS(CGridCtrl)));

  ASSERT_TRUE(grid.SetDefaultCellType(RUNTIME_CLASS(GridCellInt)));
  ASSERT_TRUE(grid.SetRowCount(4));
  EXPECT_TRUE(grid.GetCell(3, 1)->IsKindOf(RUNTIME_CLASS(GridCellInt)));
  EXPECT_FALSE(grid.GetCell(2, 1)->IsKindOf(RUNTIME_CLASS(GridCellInt)));
}

TEST(GridCells, AttributeSettersStoreAndMarkAsTheirTableSays) {
  struct Case {
    const char* what;
    std::function<BOOL(CGridCtrl&)> set;
    std::function<bool(CGridCtrl&)> stored;
    bool marksModified;
  };
  const Case cases[] = {
      {"data", [](CGridCtrl& g) { return g.SetItemData(1, 1, 77); },
       [](CGridCtrl& g) { return g.GetItemData(1, 1) == 77; }, true},
      {"image", [](CGridCtrl& g) { return g.SetItemImage(1, 1, 4); },
       [](CGridCtrl& g) { return g.GetItemImage(1, 1) == 4; }, true},
      {"text by format", [](CGridCtrl& g) { return g.SetItemTextFmt(1, 1, "%03d-%s", 7, "A"); },
       [](CGridCtrl& g) { return std::string(g.GetCell(1, 1)->GetText()) == "007-A"; }, true},
      {"format", [](CGridCtrl& g) { return g.SetItemFormat(1, 1, DT_RIGHT); },
       [](CGridCtrl& g) { return g.GetItemFormat(1, 1) == DT_RIGHT; }, false},
      {"back colour", [](CGridCtrl& g) { return g.SetItemBkColour(1, 1, 0x112233); },
       [](CGridCtrl& g) { return g.GetItemBkColour(1, 1) == 0x112233u; }, false},
      {"text colour", [](CGridCtrl& g) { return g.SetItemFgColour(1, 1, 0x445566); },
       [](CGridCtrl& g) { return g.GetItemFgColour(1, 1) == 0x445566u; }, false},
      {"font",
       [](CGridCtrl& g) {
         LOGFONT font = gridtest::fixedMetricFont();
         return g.SetItemFont(1, 1, &font);
       },
       [](CGridCtrl& g) { return std::string(g.GetItemFont(1, 1)->lfFaceName) == "Courier New"; }, false},
  };
  for (const Case& c : cases) {
    CGridCtrl grid(2, 2, 1, 1);
    grid.SetModified(FALSE);
    ASSERT_TRUE(c.set(grid)) << c.what;
    EXPECT_TRUE(c.stored(grid)) << c.what;
    EXPECT_EQ(grid.GetModified(1, 1) != FALSE, c.marksModified) << c.what;
  }

  CGridCtrl grid(2, 2, 1, 1);
  EXPECT_FALSE(grid.SetItemData(5, 5, 1));
  EXPECT_EQ(grid.GetItemData(5, 5), 0);
  EXPECT_EQ(grid.GetItemImage(5, 5), -1);
  EXPECT_EQ(grid.GetItemFormat(5, 5), 0u);
  EXPECT_EQ(grid.GetItemFont(5, 5), grid.GetDefaultCell(FALSE, FALSE)->GetFont());
  EXPECT_EQ(grid.GetItemFont(0, 5), grid.GetDefaultCell(TRUE, FALSE)->GetFont());
}

TEST(GridCells, SetItemAppliesWhatTheMaskNamesAndGetItemReadsItBack) {
  CGridCtrl grid(3, 3, 1, 1);
  GridItem item;
  item.row = 2;
  item.col = 1;
  item.mask = GRIDIF_PARAM | GRIDIF_STATE | GRIDIF_BKCLR | GRIDIF_MARGIN;
  item.lParam = 42;
  item.nState = GRIDS_SELECTED;
  item.crBkClr = 0xABCDEF;
  item.crFgClr = 0x000001;  // not in the mask
  item.nMargin = 6;
  ASSERT_TRUE(grid.SetItem(&item));
  EXPECT_TRUE(grid.IsCellSelected(2, 1));
  EXPECT_TRUE(grid.GetModified());  // the state from the mask replaced the cell's modified bit
  EXPECT_EQ(grid.GetItemFgColour(2, 1), CLR_DEFAULT);

  GridItem read;
  read.row = 2;
  read.col = 1;
  read.mask = GRIDIF_PARAM | GRIDIF_BKCLR | GRIDIF_MARGIN | GRIDIF_STATE;
  ASSERT_TRUE(grid.GetItem(&read));
  EXPECT_EQ(read.lParam, 42);
  EXPECT_EQ(read.crBkClr, 0xABCDEFu);
  EXPECT_EQ(read.nMargin, 6u);
  EXPECT_NE(read.nState & GRIDS_SELECTED, 0u);
  EXPECT_FALSE(grid.SetItem(nullptr));
  read.row = 9;
  EXPECT_FALSE(grid.GetItem(&read));
}

}  // namespace

namespace {

// The texts of column 0 (or of row 0 with `ofRow`), joined by '|'.
std::string headings(CGridCtrl& grid, bool ofRow = false) {
  std::string joined;
  const int count = ofRow ? grid.GetColumnCount() : grid.GetRowCount();
  for (int i = 0; i < count; ++i) {
    const CGridCellBase* cell = ofRow ? grid.GetCell(0, i) : grid.GetCell(i, 0);
    if (i > 0) joined += "|";
    joined += cell != nullptr ? cell->GetText() : "?";
  }
  return joined;
}

TEST(GridShape, InsertingRowsAndColumnsByPosition) {
  struct Case {
    const char* what;
    bool column;
    int position;
    int answer;
    const char* headingsAfter;
  };
  const Case cases[] = {
      {"row in the middle", false, 2, 2, "H|a|New|b"},
      {"row at the count", false, 4, -1, "H|a|b"},
      {"row appended", false, -1, 3, "H|a|b|New"},
      {"row among the fixed rows", false, 0, -1, "H|a|b"},
      {"column at the count appends", true, 3, 3, "H|x|y|New"},
      {"column in the middle", true, 1, 1, "H|New|x|y"},
      {"column beyond the count", true, 4, -1, "H|x|y"},
  };
  for (const Case& c : cases) {
    CGridCtrl grid(3, 3, 1, 1);
    grid.SetItemText(0, 0, "H");
    grid.SetItemText(1, 0, "a");
    grid.SetItemText(2, 0, "b");
    grid.SetItemText(0, 1, "x");
    grid.SetItemText(0, 2, "y");
    const int answer = c.column ? grid.InsertColumn("New", DT_CENTER, c.position) : grid.InsertRow("New", c.position);
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(headings(grid, c.column), c.headingsAfter) << c.what;
    if (answer < 0) continue;
    for (int i = 0; i < (c.column ? grid.GetRowCount() : grid.GetColumnCount()); ++i) {
      EXPECT_NE(c.column ? grid.GetCell(i, answer) : grid.GetCell(answer, i), nullptr) << c.what;
    }
    if (c.column) {
      EXPECT_EQ(grid.GetItemFormat(1, answer), static_cast<UINT>(DT_CENTER)) << c.what;
    }
  }
}

TEST(GridShape, AColumnInsertedIntoAGridWithoutRowsMakesTheRowForItsHeading) {
  CGridCtrl grid;
  EXPECT_EQ(grid.InsertColumn("Code"), 0);
  EXPECT_EQ(grid.GetRowCount(), 1);
  EXPECT_STREQ(grid.GetCell(0, 0)->GetText(), "Code");
  EXPECT_EQ(grid.InsertRow("First"), 1);
  EXPECT_STREQ(grid.GetCell(1, 0)->GetText(), "First");
}

TEST(GridShape, DeletingRowsAndColumnsMovesOrDropsTheFocusAndTheFixedCounts) {
  CGridCtrl grid(4, 4, 1, 1);
  grid.SetItemText(3, 0, "last");
  grid.SetFocusCell(3, 2);
  ASSERT_TRUE(grid.DeleteRow(1));
  EXPECT_EQ(grid.GetRowCount(), 3);
  EXPECT_STREQ(grid.GetCell(2, 0)->GetText(), "last");
  ASSERT_TRUE(grid.DeleteColumn(2));
  EXPECT_EQ(grid.GetColumnCount(), 3);
  EXPECT_FALSE(grid.GetFocusCell().IsValid());  // the focus column went
  ASSERT_TRUE(grid.DeleteColumn(0));
  EXPECT_EQ(grid.GetFixedColumnCount(), 0);
  EXPECT_FALSE(grid.DeleteRow(3));
  EXPECT_FALSE(grid.DeleteColumn(-1));
  ASSERT_TRUE(grid.DeleteNonFixedRows());
  EXPECT_EQ(grid.GetRowCount(), 1);
}

}  // namespace
