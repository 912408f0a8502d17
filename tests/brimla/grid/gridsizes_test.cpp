/*
 * Checks how a grid keeps, sums, measures and stretches its row heights and column widths. The
 * plain tests work on grids without a window, while the GridStretch tests place the grid in a host
 * window with a client area of 300 by 150 pixels, since stretching needs an area to fill and
 * autosizing needs a window to measure text in. The expected sizes follow from integer division of
 * the spare pixels, with the remainder given out one pixel at a time from the left or the top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimla/grid/gridctrl.h"
#include "tests/brimla/grid/gridfixture.h"
#include "tests/brimla/grid/gridlayout.h"

namespace {

std::vector<int> columnWidths(const CGridCtrl& grid) {
  std::vector<int> widths;
  for (int col = 0; col < grid.GetColumnCount(); ++col) widths.push_back(grid.GetColumnWidth(col));
  return widths;
}

std::vector<int> rowHeights(const CGridCtrl& grid) {
  std::vector<int> heights;
  for (int row = 0; row < grid.GetRowCount(); ++row) heights.push_back(grid.GetRowHeight(row));
  return heights;
}

// Used in failure messages alone, where the blank after the last size does not matter.
std::string show(const std::vector<int>& sizes) {
  std::string text;
  for (int size : sizes) text += std::to_string(size) + " ";
  return text;
}

TEST(GridSizes, SizesOutsideTheGridOrBelowZeroAreRefusedAndZeroHides) {
  CGridCtrl grid(4, 3, 1, 1);
  struct Case {
    const char* what;
    bool row;
    int index, size;
    BOOL answer;
  };
  const Case cases[] = {
      {"row", true, 2, 33, TRUE},
      {"hidden row", true, 3, 0, TRUE},
      {"row -1", true, -1, 10, FALSE},
      {"row past the end", true, 4, 10, FALSE},
      {"negative height", true, 1, -1, FALSE},
      {"column", false, 1, 77, TRUE},
      {"hidden column", false, 2, 0, TRUE},
      {"column past the end", false, 3, 10, FALSE},
      {"negative width", false, 0, -5, FALSE},
  };
  for (const Case& c : cases) {
    // The size is read first so that a refused call can be shown to leave it as it was. For an
    // index outside the grid the getter answers -1 both before and after.
    const int before = c.row ? grid.GetRowHeight(c.index) : grid.GetColumnWidth(c.index);
    const BOOL answer = c.row ? grid.SetRowHeight(c.index, c.size) : grid.SetColumnWidth(c.index, c.size);
    EXPECT_EQ(answer, c.answer) << c.what;
    const int after = c.row ? grid.GetRowHeight(c.index) : grid.GetColumnWidth(c.index);
    EXPECT_EQ(after, c.answer ? c.size : before) << c.what;
  }
  // A size of -1 stands for an index outside the grid and so differs from 0, the size of a hidden
  // row or column.
  EXPECT_EQ(grid.GetRowHeight(-1), -1);
  EXPECT_EQ(grid.GetColumnWidth(3), -1);
}

TEST(GridSizes, FixedAndVirtualSizesSumTheirRowsAndColumns) {
  CGridCtrl grid(4, 3, 2, 1);
  const int heights[] = {10, 11, 12, 0};
  const int widths[] = {40, 50, 60};
  for (int row = 0; row < 4; ++row) grid.SetRowHeight(row, heights[row]);
  for (int col = 0; col < 3; ++col) grid.SetColumnWidth(col, widths[col]);
  // The two fixed rows give 10 + 11 = 21, and all four rows 10 + 11 + 12 + 0 = 33: the virtual
  // sizes include the fixed part, and a hidden row adds nothing. The widths give 40 for the fixed
  // column and 40 + 50 + 60 = 150 in all.
  EXPECT_EQ(grid.GetFixedRowHeight(), 21);
  EXPECT_EQ(grid.GetVirtualHeight(), 33);
  EXPECT_EQ(grid.GetFixedColumnWidth(), 40);
  EXPECT_EQ(grid.GetVirtualWidth(), 150);
}

TEST(GridSizes, AutosizingNeedsAWindowAndAShownColumnOrRow) {
  CGridCtrl grid(3, 3, 1, 1);
  EXPECT_FALSE(grid.AutoSizeColumn(1));
  EXPECT_FALSE(grid.AutoSizeRow(1));
}

class GridStretch : public gridtest::GridTest {
 protected:
  // One fixed row and column, `widths` for the columns, 20-pixel rows, in a 300 by 150 client.
  void build(const std::vector<int>& widths, int rows = 3) {
    grid.SetColumnCount(static_cast<int>(widths.size()));
    grid.SetRowCount(rows);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    place(grid);
    // Three rows of 20 make 60 pixels, well under the client's 150, so the rows call for no
    // vertical scroll bar that would take width from the 300 pixels the column tests count on.
    for (int row = 0; row < rows; ++row) grid.SetRowHeight(row, 20);
    gridtest::setClientSize(grid, 300, 150);
    // The widths are set last, once the grid has its window and its client size, so a test starts
    // from exactly these values.
    for (std::size_t col = 0; col < widths.size(); ++col) grid.SetColumnWidth(static_cast<int>(col), widths[col]);
  }

  void useFixedMetricFont() {
    const LOGFONT wanted = gridtest::fixedMetricFont();
    // A failed ASSERT leaves this function only. The calling test runs on with the grid's earlier
    // font.
    ASSERT_TRUE(font.CreateFontIndirect(&wanted));
    grid.SetFont(&font);
  }

  CFont font;  // outlives the grid that was given it
  // Declared after the font because members are destroyed in reverse order: the grid goes first,
  // while its font still exists.
  CGridCtrl grid;
};

TEST_F(GridStretch, ColumnsShareTheSpareWidthAndTheRemainderGoesToTheLeftmost) {
  struct Case {
    const char* what;
    std::vector<int> widths;
    BOOL withFixed;
    std::vector<int> expected;
  };
  // In the first case 251 pixels are used and 49 are spare: 24 for each of two columns and the odd
  // one for the left, so 100 + 25 and 101 + 24. With the fixed column 49 splits into 16 each and
  // one more for column 0. A hidden column uses up the turn for the odd pixel without growing, so
  // that case ends at 299 and not 300. In the last case 160 too many means 80 off each, but the
  // 10-pixel column stops at 1 and the total stays at 371, wider than the client.
  const Case cases[] = {
      {"49 spare over two columns", {50, 100, 101}, FALSE, {50, 125, 125}},
      {"the fixed column takes its share", {50, 100, 101}, TRUE, {67, 116, 117}},
      {"91 too many: each gives 30 and the first one more", {50, 140, 141, 0, 60}, FALSE, {50, 109, 111, 0, 30}},
      {"a hidden column among the first takes its turn but nothing", {50, 0, 100, 101}, FALSE, {50, 0, 124, 125}},
      {"a shrunk column stops at one pixel", {50, 10, 400}, FALSE, {50, 1, 320}},
  };
  for (const Case& c : cases) {
    // A grid of its own for each case, set up with the same steps as `build`, so no width or count
    // carries over from the case before.
    CGridCtrl own;
    own.SetColumnCount(static_cast<int>(c.widths.size()));
    own.SetRowCount(3);
    own.SetFixedRowCount(1);
    own.SetFixedColumnCount(1);
    place(own);
    for (int row = 0; row < 3; ++row) own.SetRowHeight(row, 20);
    gridtest::setClientSize(own, 300, 150);
    for (std::size_t col = 0; col < c.widths.size(); ++col) own.SetColumnWidth(static_cast<int>(col), c.widths[col]);
    own.ExpandColumnsToFit(c.withFixed);
    EXPECT_EQ(columnWidths(own), c.expected) << c.what << ": " << show(columnWidths(own));
    own.DestroyWindow();
  }
}

TEST_F(GridStretch, RowsShareTheSpareHeight) {
  build({50, 100, 100});
  grid.SetRowHeight(1, 30);
  grid.SetRowHeight(2, 31);
  grid.ExpandRowsToFit(FALSE);
  // The rows take 20 + 30 + 31 = 81 of 150 pixels. The spare 69 is split into 34 each with the odd
  // pixel for the upper row: 30 + 35 and 31 + 34. The fixed row keeps its 20 because the argument
  // is FALSE.
  EXPECT_EQ(rowHeights(grid), (std::vector<int>{20, 65, 65})) << show(rowHeights(grid));
}

TEST_F(GridStretch, ExpandingToFitFillsTheClientBothWays) {
  build({40, 60, 70}, 4);
  grid.ExpandToFit(TRUE);
  CRect client;
  grid.GetClientRect(&client);
  EXPECT_EQ(grid.GetVirtualWidth(), client.Width());
  EXPECT_EQ(grid.GetVirtualHeight(), client.Height());
  // A shown scroll bar would shrink the client rectangle, and the sums above could still match the
  // smaller one. The bars are therefore checked on their own.
  EXPECT_FALSE(gridtest::barShown(grid, SB_HORZ));
  EXPECT_FALSE(gridtest::barShown(grid, SB_VERT));
}

TEST_F(GridStretch, TheLastShownColumnTakesTheSpareWidth) {
  build({50, 100, 60, 0});
  grid.ExpandLastColumn();
  // The columns use 210 pixels, so the 90 spare ones go to column 2: 60 + 90 = 150. Column 3 is
  // hidden and passed over, although it is the last one.
  EXPECT_EQ(columnWidths(grid), (std::vector<int>{50, 100, 150, 0}));
  grid.ExpandLastColumn();  // nothing is left to take
  EXPECT_EQ(columnWidths(grid), (std::vector<int>{50, 100, 150, 0}));
}

TEST_F(GridStretch, ALoneFirstColumnIsNotExpanded) {
  build({50, 0, 0});
  grid.ExpandLastColumn();
  // Column 0 is the sole shown column and keeps its 50 pixels, although 250 are free.
  EXPECT_EQ(columnWidths(grid), (std::vector<int>{50, 0, 0}));
}

TEST_F(GridStretch, AutosizingMeasuresTheRowsOfItsStyleWithTheFixedOnesAPixelWider) {
  // Liberation Mono: 8 pixels a character, so widths differ by 8 per character whatever the margins.
  struct Case {
    const char* what;
    UINT style;
    int firstMinusSecond;  // column 1's width less column 2's
  };
  // With all rows measured, column 1 is as wide as its 12 characters in a normal row and column 2
  // as its 8 in the heading, which get one pixel more: 96 - 65 = 31. With the fixed rows alone
  // both columns get that pixel and it cancels out, leaving 16 - 64 = -48. The other rows give 96
  // - 8 = 88.
  const Case cases[] = {
      {"all rows: 12 characters against a fixed 8", autoSizeAllRows, 4 * 8 - 1},
      {"fixed rows: 2 against 8", autoSizeFixedRows, -6 * 8},
      {"other rows: 12 against 1", autoSizeOtherRows, 11 * 8},
  };
  build({50, 100, 100});
  useFixedMetricFont();
  grid.SetItemText(0, 1, "AB");
  grid.SetItemText(0, 2, "ABCDEFGH");
  grid.SetItemText(1, 1, "ABCDEFGHIJKL");
  grid.SetItemText(1, 2, "A");
  for (const Case& c : cases) {
    ASSERT_TRUE(grid.AutoSizeColumn(1, c.style));
    ASSERT_TRUE(grid.AutoSizeColumn(2, c.style));
    EXPECT_EQ(grid.GetColumnWidth(1) - grid.GetColumnWidth(2), c.firstMinusSecond) << c.what;
  }
}

TEST_F(GridStretch, AutoSizeLeavesHiddenRowsHiddenAndUnmeasured) {
  build({50, 100, 100}, 4);
  useFixedMetricFont();
  grid.SetItemText(1, 1, "ABCD");
  grid.SetItemText(1, 2, "ABCD");
  grid.SetItemText(2, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  grid.SetRowHeight(2, 0);
  grid.AutoSize();
  EXPECT_EQ(grid.GetRowHeight(2), 0);
  // Both columns hold "ABCD" in the shown row 1. Had the 26 letters in the hidden row 2 been
  // measured, column 1 would be far wider than column 2.
  EXPECT_EQ(grid.GetColumnWidth(1), grid.GetColumnWidth(2));
  EXPECT_GT(grid.GetRowHeight(1), 1);
}

TEST_F(GridStretch, AHiddenColumnIsNotAutosizedAndStaysHidden) {
  build({50, 0, 100});
  EXPECT_FALSE(grid.AutoSizeColumn(1));
  // Index 3 is one past the last of the three columns, so FALSE is the answer for a missing column
  // as well as for a hidden one.
  EXPECT_FALSE(grid.AutoSizeColumn(3));
  grid.AutoSizeColumns();
  EXPECT_EQ(grid.GetColumnWidth(1), 0);
  grid.SetRowHeight(2, 0);
  EXPECT_FALSE(grid.AutoSizeRow(2));
  EXPECT_EQ(grid.GetRowHeight(2), 0);
}

TEST_F(GridStretch, AutoFillMakesAsManyCellsAsTheClientHoldsAndStretchesThem) {
  build({50, 100});
  grid.AutoFill();
  const CGridCellBase* normal = grid.GetDefaultCell(FALSE, FALSE);
  const auto* defaults = static_cast<const CGridDefaultCell*>(normal);
  // The integer division gives the whole columns of default width that fit in the 300 pixels, and
  // the 1 is the fixed column. The columns are then stretched, which is why the sum of their
  // widths matches the client exactly further down.
  EXPECT_EQ(grid.GetColumnCount(), 300 / defaults->GetWidth() + 1);
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
  EXPECT_EQ(grid.GetFixedColumnCount(), 1);
  CRect client;
  grid.GetClientRect(&client);
  EXPECT_EQ(grid.GetVirtualWidth(), client.Width());
  EXPECT_EQ(grid.GetVirtualHeight(), client.Height());
}

}  // namespace
