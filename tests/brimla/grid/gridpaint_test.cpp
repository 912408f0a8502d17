/*
 * Checks the grid's geometry and painting against pixel positions worked out by hand. The fixture
 * gives cells of 50 by 20 in a client of 200 by 100, so while nothing is scrolled or hidden, cell
 * (row, col) starts at (50 * col, 20 * row). Tests build the grid, scroll or change it, pump
 * pending paints and then read rectangles, single pixels of the window image, or the cache hints
 * the owner received. Those hints double as a sign that a virtual grid painted. The last test
 * compares whole pictures with reference files kept beside the source.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridcellcheck.h"
#include "brimla/grid/gridctrl.h"
#include "platform/gdi/cdc.h"
#include "platform/win/testinput.h"
#include "tests/brimla/grid/gridfixture.h"
#include "tests/brimla/grid/gridlayout.h"
#include "tests/platform/win/dialogtesting.h"
#include "tests/support/referencepng.h"

namespace {

using gridtest::Notice;

// A grid of `rows` by `cols` cells, one fixed row and column, 50 by 20 pixels each, in a 200 by 100 client.
class GridPaint : public gridtest::GridTest {
 protected:
  // Placing comes before sizing, because setClientSize() works from the window's rectangle and its
  // parent. A grid too large for the client loses room to the scroll bars: 10 rows by 8 columns
  // need 400 by 200 and so show both.
  void build(int rows, int cols) {
    grid.SetColumnCount(cols);
    grid.SetRowCount(rows);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    place(grid);
    gridtest::setUniformSizes(grid, 50, 20);
    gridtest::setClientSize(grid, 200, 100);
  }
  // The colour at a point of the grid's client area as the window shows it.
  COLORREF pixel(int x, int y) {
    POINT client{0, 0};
    grid.ClientToScreen(&client);
    CRect window;
    grid.GetWindowRect(&window);
    // The image includes the frame, so the client's offset within the window is added to the
    // point.
    const dialogtest::WindowImage image(grid.GetSafeHwnd());
    return image.at(client.x - window.left + x, client.y - window.top + y);
  }
  // The cache hints the owner saw, by the first cell of their range.
  std::vector<Notice> cacheHints() const {
    // Reads the host's list without emptying it; tests clear host.notices before the paint they
    // want to observe.
    std::vector<Notice> hints;
    for (const Notice& n : host.notices) {
      if (n.code == GRIDN_ODCACHEHINT) hints.push_back(n);
    }
    return hints;
  }

  CGridCtrl grid;
};

TEST_F(GridPaint, CellsFindTheirPointsAndRectanglesAsTheGridScrolls) {
  build(10, 8);
  struct Case {
    const char* what;
    int linesDown;
    CPoint point;
    BOOL allowFixed;
    CCellID cell;
  };
  // Row and column are found separately, and each is -1 when it has no match, so a point left of
  // the client still has row 1. After two lines down the fixed row keeps the top 20 pixels and row
  // 3 follows it, which puts y = 30 in row 3; unscrolled, y = 70 is in row 3 as well.
  const Case cases[] = {
      {"fixed corner", 0, {10, 10}, TRUE, {0, 0}},
      {"fixed corner, fixed cells not allowed", 0, {10, 10}, FALSE, {-1, -1}},
      {"last pixel of the corner", 0, {49, 19}, TRUE, {0, 0}},
      {"first pixel of the first cell", 0, {50, 20}, TRUE, {1, 1}},
      {"left of the client", 0, {-1, 30}, TRUE, {1, -1}},
      {"fixed column, fixed cells not allowed", 0, {10, 30}, FALSE, {1, -1}},
      {"a cell further in", 0, {160, 70}, TRUE, {3, 3}},
      {"two lines down", 2, {60, 30}, TRUE, {3, 1}},
      {"two lines down, the fixed row stays", 2, {60, 10}, TRUE, {0, 1}},
  };
  for (const Case& c : cases) {
    // The cases share one grid, so each one first returns to the top.
    grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
    for (int i = 0; i < c.linesDown; ++i) grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.GetCellFromPt(c.point, c.allowFixed), c.cell) << c.what;
  }
}

TEST_F(GridPaint, APointPastTheLastColumnOrRowIsInNoCell) {
  build(3, 3);
  // The cells cover 150 by 60, so x = 170 is past the last column and y = 90 past the last row;
  // the other coordinate still finds its cell.
  EXPECT_EQ(grid.GetCellFromPt(CPoint(170, 30)), CCellID(1, -1));
  EXPECT_EQ(grid.GetCellFromPt(CPoint(60, 90)), CCellID(-1, 1));
}

TEST_F(GridPaint, OriginsAndPointsPassOverHiddenRowsAndColumnsAmongSeveralFixedOnes) {
  // Two fixed rows (20 and 10 high) and two fixed columns (50 and a hidden one); the first row after the fixed
  // ones is hidden, and so is column 3. Fixed width 50, fixed height 30.
  grid.SetColumnCount(8);
  grid.SetRowCount(10);
  grid.SetFixedRowCount(2);
  grid.SetFixedColumnCount(2);
  place(grid);
  // The uniform sizes go first, as they would overwrite the hidden and narrower ones set below.
  gridtest::setUniformSizes(grid, 50, 20);
  grid.SetColumnWidth(1, 0);
  grid.SetColumnWidth(3, 0);
  grid.SetRowHeight(1, 10);
  grid.SetRowHeight(2, 0);
  gridtest::setClientSize(grid, 200, 100);
  // The hidden column adds nothing, 50 + 0, and the rows make 20 + 10; the expected origins rest
  // on these two sums.
  ASSERT_EQ(grid.GetFixedColumnWidth(), 50);
  ASSERT_EQ(grid.GetFixedRowHeight(), 30);

  struct Origin {
    int row, col;
    BOOL has;
    CPoint at;
  };
  struct Point {
    CPoint point;
    CCellID cell;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<UINT, UINT>> scrolls;  // from the top left
    CCellID topLeft;
    std::vector<Origin> origins;
    std::vector<Point> points;
  };
  // A hidden row or column takes no pixels but can still have an origin. At the start column 2
  // covers 50 to 99 and column 4 follows at 100. Once column 3 is the top-left one, columns 3 and
  // 4 share the origin 50, and a point there is in column 4, since column 3 has no width to hold
  // it.
  const Case cases[] = {
      {"at the start: the hidden row at the top is passed over, the top-left column is the first",
       {},
       {3, 2},
       {{3, 2, TRUE, {50, 30}}, {2, 2, FALSE, {}}, {0, 1, TRUE, {50, 0}}, {3, 4, TRUE, {100, 30}}, {1, 0, TRUE, {0, 20}}},
       {{{10, 5}, {0, 0}}, {{60, 25}, {1, 2}}, {{100, 35}, {3, 4}}, {{49, 35}, {3, 0}}, {{60, 29}, {1, 2}}}},
      {"a column right: the hidden column becomes the top-left one",
       {{WM_HSCROLL, SB_LINERIGHT}},
       {3, 3},
       {{3, 2, FALSE, {}}, {3, 3, TRUE, {50, 30}}, {3, 4, TRUE, {50, 30}}, {0, 5, TRUE, {100, 0}}},
       {{{60, 35}, {3, 4}}, {{50, 10}, {0, 4}}, {{20, 50}, {4, 0}}}},
      {"a column right and a row down",
       {{WM_HSCROLL, SB_LINERIGHT}, {WM_VSCROLL, SB_LINEDOWN}},
       {4, 3},
       {{3, 4, FALSE, {}}, {4, 4, TRUE, {50, 30}}, {5, 0, TRUE, {0, 50}}},
       {{{60, 35}, {4, 4}}, {{10, 55}, {5, 0}}}},
  };
  for (const Case& c : cases) {
    // Both directions are reset, because the scrolls listed in a case count from the top left.
    grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
    grid.SendMessage(WM_HSCROLL, SB_LEFT, 0);
    for (const auto& [message, code] : c.scrolls) grid.SendMessage(message, code, 0);
    EXPECT_EQ(grid.GetTopLeftCell(), c.topLeft) << c.what;
    for (const Origin& o : c.origins) {
      CPoint origin;
      EXPECT_EQ(grid.GetCellOrigin(o.row, o.col, &origin), o.has) << c.what << ": " << o.row << "," << o.col;
      // The point is compared only when the cell has an origin; nothing is asked of it otherwise.
      if (o.has) {
        EXPECT_EQ(origin, o.at) << c.what << ": " << o.row << "," << o.col;
      }
    }
    for (const Point& p : c.points) {
      EXPECT_EQ(grid.GetCellFromPt(p.point), p.cell) << c.what << ": " << p.point.x << "," << p.point.y;
    }
  }
}

TEST_F(GridPaint, RectanglesIncludeBothEdgesAndCellsScrolledOffHaveNone) {
  build(10, 8);
  struct Case {
    const char* what;
    int linesDown;
    int row, col;
    BOOL has;
    CRect rect;
  };
  // Right and bottom are the last pixels inside the cell: a cell 50 wide that starts at 50 ends at
  // 99. Width() of such a rectangle is therefore one less than the column's width.
  const Case cases[] = {
      {"corner", 0, 0, 0, TRUE, {0, 0, 49, 19}},
      {"first cell", 0, 1, 1, TRUE, {50, 20, 99, 39}},
      {"inner cell", 0, 2, 3, TRUE, {150, 40, 199, 59}},
      {"outside the grid", 0, 10, 1, FALSE, {}},
      {"scrolled off above", 2, 1, 1, FALSE, {}},
      {"the new top row", 2, 3, 1, TRUE, {50, 20, 99, 39}},
      {"a fixed row cell over the scrolled rows", 2, 0, 2, TRUE, {100, 0, 149, 19}},
  };
  for (const Case& c : cases) {
    grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
    for (int i = 0; i < c.linesDown; ++i) grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    CRect rect;
    EXPECT_EQ(grid.GetCellRect(c.row, c.col, &rect), c.has) << c.what;
    if (c.has) {
      EXPECT_EQ(rect, c.rect) << c.what;
    }
  }
  // Still scrolled two lines down by the last case, so row 3 is the first under the heading. Rows
  // 3 and 4 and columns 1 and 2 then cover 50 to 149 by 20 to 59. A case added at the end with
  // another scroll position would change this.
  CRect range;
  ASSERT_TRUE(grid.GetCellRangeRect(CCellRange(3, 1, 4, 2), &range));
  EXPECT_EQ(range, CRect(50, 20, 149, 59));
}

TEST_F(GridPaint, APartlyShownCellIsVisibleButNotFullyVisible) {
  // Both bars are shown: the client is 183 by 83.
  build(10, 8);
  struct Case {
    int row, col;
    BOOL visible;
  };
  // The numbers hold for scroll bars 17 pixels wide, which leave 183 by 83 of the 200 by 100.
  const Case cases[] = {
      {4, 1, TRUE},   // top at 80 of 83
      {5, 1, FALSE},  // top at 100
      {1, 3, TRUE},   // left at 150 of 183
      {1, 4, FALSE},  // left at 200
      {0, 0, TRUE},
  };
  for (const Case& c : cases) EXPECT_EQ(grid.IsCellVisible(c.row, c.col), c.visible) << c.row << "," << c.col;
  EXPECT_EQ(grid.GetVisibleNonFixedCellRange(), CCellRange(1, 1, 4, 3));
  // Row 4 covers 80 to 99 and column 3 covers 150 to 199, so both are cut off by the client's
  // edge; row 3, ending at 79, and column 2, ending at 149, are the last that fit.
  EXPECT_EQ(grid.GetFullyVisibleCellRange(), CCellRange(1, 1, 3, 2));
  CRect reached;
  grid.GetVisibleNonFixedCellRange(&reached);
  // The rectangle starts at the client's corner, headings included, and stops at the client's edge
  // and not at the end of the last cell.
  EXPECT_EQ(reached, CRect(0, 0, 183, 83));
}

TEST_F(GridPaint, DividersAreFoundOnlyInTheHeadingsNearAnEdge) {
  // Four by four cells need 200 by 80, which fits without scroll bars.
  build(4, 4);
  struct Case {
    CPoint point;
    BOOL overColumnDivider, overRowDivider;
  };
  // An inner edge can be taken from either side: the edge between columns 0 and 1 lies at 50, and
  // both 48 and 51 are near enough. The outer edges at the top and left have no divider.
  const Case cases[] = {
      {{51, 10}, TRUE, FALSE},   // just right of column 1's left edge
      {{48, 10}, TRUE, FALSE},   // just left of column 0's right edge
      {{25, 10}, FALSE, FALSE},  // middle of the corner
      {{1, 10}, FALSE, FALSE},   // column 0 has no left divider
      {{60, 30}, FALSE, FALSE},  // not a heading
      {{10, 21}, FALSE, TRUE},   // just below row 1's top edge
      {{10, 18}, FALSE, TRUE},   // just above row 0's bottom edge
      {{10, 1}, FALSE, FALSE},   // row 0 has no upper divider
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid.IsOverColumnDivider(c.point), c.overColumnDivider) << c.point.x << "," << c.point.y;
    EXPECT_EQ(grid.IsOverRowDivider(c.point), c.overRowDivider) << c.point.x << "," << c.point.y;
  }
}

TEST_F(GridPaint, TheBackgroundAndGridLinesTakeTheirColoursInEveryLineModeAndBuffering) {
  constexpr COLORREF fixedRow = RGB(0, 200, 0);
  constexpr COLORREF fixedCol = RGB(0, 0, 200);
  constexpr COLORREF normal = RGB(250, 250, 210);
  constexpr COLORREF background = RGB(90, 90, 90);
  constexpr COLORREF line = RGB(255, 0, 255);
  struct Case {
    int mode;
    BOOL doubleBuffering;
    COLORREF vertical, horizontal;  // at a vertical and at a horizontal grid line
  };
  // The lines lie on the last pixel of a cell, at x = 99 for column 1 and y = 39 for row 1. In a
  // mode without that line the pixel shows the cell's own background. The cases run on one grid,
  // so the lines of the mode before have to disappear as well.
  const Case cases[] = {
      {gridLinesBoth, TRUE, line, line},         {gridLinesBoth, FALSE, line, line},
      {gridLinesHorizontal, TRUE, normal, line}, {gridLinesVertical, TRUE, line, normal},
      {gridLinesNone, FALSE, normal, normal},
  };
  build(4, 3);  // 150 by 80 pixels of cells in the 200 by 100 client
  // Colours are set on the default cells, one for each kind of heading and one for ordinary cells;
  // the corner's default cell is left as it is and its colour is not checked.
  grid.GetDefaultCell(TRUE, FALSE)->SetBackClr(fixedRow);
  grid.GetDefaultCell(FALSE, TRUE)->SetBackClr(fixedCol);
  grid.GetDefaultCell(FALSE, FALSE)->SetBackClr(normal);
  grid.SetGridBkColor(background);
  grid.SetGridLineColor(line);
  for (const Case& c : cases) {
    grid.SetDoubleBuffering(c.doubleBuffering);
    grid.SetGridLines(c.mode);
    pump();
    const std::string what = "mode " + std::to_string(c.mode) + " buffered " + std::to_string(c.doubleBuffering);
    EXPECT_EQ(pixel(75, 10), fixedRow) << what;
    EXPECT_EQ(pixel(25, 50), fixedCol) << what;
    EXPECT_EQ(pixel(75, 30), normal) << what;
    EXPECT_EQ(pixel(175, 30), background) << what << " right of the last column";
    EXPECT_EQ(pixel(75, 90), background) << what << " below the last row";
    EXPECT_EQ(pixel(99, 30), c.vertical) << what << " at column 1's right edge";
    EXPECT_EQ(pixel(75, 39), c.horizontal) << what << " at row 1's bottom edge";
  }
}

TEST_F(GridPaint, EraseBackgroundMessagesEraseNothing) {
  build(3, 3);
  // Finishes any pending paint, which would otherwise be able to cover the marks drawn next.
  pump();
  CDC* dc = grid.GetDC();
  ASSERT_NE(dc, nullptr);
  // Two marks drawn straight onto the window, one inside cell (1, 1) and one beyond the 150 by 60
  // that the cells cover. They survive only if the message paints over neither place.
  dc->FillSolidRect(CRect(55, 25, 65, 35), RGB(1, 2, 3));
  dc->FillSolidRect(CRect(175, 85, 185, 95), RGB(1, 2, 3));
  const LRESULT answer = grid.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), 0);
  grid.ReleaseDC(dc);
  // A nonzero answer tells Windows that the background has been dealt with.
  EXPECT_TRUE(answer);
  EXPECT_EQ(pixel(60, 30), RGB(1, 2, 3)) << "a cell";
  EXPECT_EQ(pixel(180, 90), RGB(1, 2, 3)) << "past the cells";
}

TEST_F(GridPaint, RedrawingACellDrawsItsOwnGridLinesOnly) {
  constexpr COLORREF first = RGB(255, 0, 255);
  constexpr COLORREF second = RGB(0, 160, 0);
  build(4, 3);
  grid.SetGridLineColor(first);
  // The whole grid is painted in the first colour, so any line redrawn later stands out in the
  // second.
  grid.Refresh();
  pump();
  grid.SetGridLineColor(second);
  // Changing the colour must not repaint by itself, or the neighbours' lines checked below would
  // turn to the second colour too. A cell owns the lines at its right and bottom edges.
  grid.RedrawCell(1, 1);
  pump();
  EXPECT_EQ(pixel(99, 30), second) << "cell (1, 1)'s right edge";
  EXPECT_EQ(pixel(75, 39), second) << "cell (1, 1)'s bottom edge";
  EXPECT_EQ(pixel(149, 30), first) << "cell (1, 2)'s right edge";
  EXPECT_EQ(pixel(75, 59), first) << "cell (2, 1)'s bottom edge";
}

TEST_F(GridPaint, AVirtualGridBracketsEachPaintWithCacheHintsOfTheVisibleRange) {
  grid.SetVirtualMode(TRUE);
  build(50, 4);
  // The paints made while building have sent hints of their own.
  host.notices.clear();
  grid.Refresh();
  pump();
  // The opening hint carries the first visible cell that is not a heading, and the closing one -1,
  // -1.
  EXPECT_EQ(cacheHints(), (std::vector<Notice>{{GRIDN_ODCACHEHINT, 1, 1}, {GRIDN_ODCACHEHINT, -1, -1}}))
      << gridtest::describe(cacheHints());
  host.notices.clear();
  // Two scrolls before a single pump are expected to end in one paint, and so in one pair of
  // hints, starting at row 3.
  grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  pump();
  EXPECT_EQ(cacheHints(), (std::vector<Notice>{{GRIDN_ODCACHEHINT, 3, 1}, {GRIDN_ODCACHEHINT, -1, -1}}))
      << gridtest::describe(cacheHints());
}

TEST_F(GridPaint, WithDrawingOffNothingIsPaintedAndSwitchingItOnPaintsAtOnce) {
  grid.SetVirtualMode(TRUE);
  build(50, 4);
  grid.SetRedraw(FALSE);
  // In virtual mode a paint sends cache hints, so an empty list after the pump means that nothing
  // was painted.
  host.notices.clear();
  grid.Refresh();
  grid.Invalidate();
  pump();
  EXPECT_TRUE(cacheHints().empty()) << gridtest::describe(cacheHints());
  // Cell (1, 1) is in view, so the refusal comes from drawing being off.
  EXPECT_FALSE(grid.InvalidateCellRect(1, 1));
  grid.SetRedraw(TRUE);
  pump();
  // Two hints are one opening and one closing, that is exactly one paint, without a further call
  // to Refresh() or Invalidate().
  EXPECT_EQ(cacheHints().size(), 2U) << gridtest::describe(cacheHints());
}

TEST_F(GridPaint, OnlyVisibleCellsAndValidRangesAreInvalidated) {
  build(10, 8);
  struct Case {
    const char* what;
    int row, col;
    BOOL answer;
  };
  // Row 9 would start at y = 180, far below the client, while headings count as visible cells.
  const Case cases[] = {
      {"visible cell", 1, 1, TRUE},
      {"heading", 0, 2, TRUE},
      {"below the client", 9, 1, FALSE},
      {"outside the grid", -1, 0, FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(grid.InvalidateCellRect(c.row, c.col), c.answer) << c.what;
  EXPECT_TRUE(grid.InvalidateCellRect(CCellRange(1, 1, 2, 2)));
  // The first range has its corners the wrong way round; the second reaches row 10, while the last
  // row is 9.
  EXPECT_FALSE(grid.InvalidateCellRect(CCellRange(2, 2, 1, 1)));
  EXPECT_FALSE(grid.InvalidateCellRect(CCellRange(1, 1, 10, 2)));
  EXPECT_FALSE(grid.RedrawCell(9, 1));
}

TEST_F(GridPaint, AFontSetOnTheWindowGoesToTheFourDefaultCells) {
  build(4, 4);
  const LOGFONT wanted = gridtest::fixedMetricFont();
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&wanted));
  grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
  // The two loops cover the ordinary, row heading, column heading and corner default cells.
  for (BOOL fixedRow : {FALSE, TRUE}) {
    for (BOOL fixedCol : {FALSE, TRUE}) {
      const LOGFONT* cellFont = grid.GetDefaultCell(fixedRow, fixedCol)->GetFont();
      ASSERT_NE(cellFont, nullptr);
      EXPECT_STREQ(cellFont->lfFaceName, wanted.lfFaceName) << fixedRow << fixedCol;
      EXPECT_EQ(cellFont->lfHeight, wanted.lfHeight) << fixedRow << fixedCol;
    }
  }
  const auto answered = reinterpret_cast<HFONT>(grid.SendMessage(WM_GETFONT));
  ASSERT_NE(answered, nullptr);
  LOGFONT got{};
  // The answer is judged by the face name its handle describes, so it need not be the same handle
  // that was sent.
  ASSERT_NE(::GetObject(answered, sizeof(LOGFONT), &got), 0);
  EXPECT_STREQ(got.lfFaceName, wanted.lfFaceName);
}

TEST_F(GridPaint, TheRangeAndCheckBoxGridsLookAsTheirReferencePictures) {
  struct Picture {
    const char* name;
    std::function<void(CGridCtrl&)> fill;
  };
  // The fill functions capture nothing, so a helper called in them has to work without the test
  // object.
  const Picture pictures[] = {
      {"range_grid",
       [](CGridCtrl& shown) {
         buildRangeGrid(shown);
         shown.SetItemText(1, gridtest::kFromColumn, "1000");
         shown.SetItemText(1, gridtest::kCountColumn, "25");
         shown.SetItemText(2, gridtest::kFromColumn, "2000");
         shown.SetItemText(3, gridtest::kPatternColumn, "12/**/2026");
       }},
      {"check_grid",
       [](CGridCtrl& shown) {
         buildCheckGrid(shown, 4);
         // The cast is unchecked and relies on buildCheckGrid() having put check box cells in
         // column 1.
         static_cast<CGridCellCheck*>(shown.GetCell(1, 1))->SetCheck(TRUE);
         static_cast<CGridCellCheck*>(shown.GetCell(3, 1))->SetCheck(TRUE);
       }},
  };
  // Found from this source file's own path, so the source tree must be present where the test
  // runs.
  const std::filesystem::path references = std::filesystem::path(__FILE__).parent_path() / "reference";
  for (const Picture& picture : pictures) {
    // A new grid for each picture, in place of the fixture's, which stays unplaced here because
    // the whole host window is compared.
    CGridCtrl shown;
    picture.fill(shown);
    place(shown);
    // The columns are first fitted to their text, and only then is the last one stretched over the
    // room that is left.
    shown.AutoSizeColumns();
    shown.ExpandLastColumn();
    shown.Invalidate();  // painted at its new sizes
    pump();
    EXPECT_TRUE(testsupport::matchesReferencePng(host.GetSafeHwnd(), references / (std::string(picture.name) + ".png")))
        << picture.name;
    // Removes the grid from the host before the next one is placed, so that it cannot appear in
    // that picture.
    shown.DestroyWindow();
  }
}

}  // namespace
