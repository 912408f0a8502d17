#include <gtest/gtest.h>

#include <string>

#include "brimla/grid/gridctrl.h"
#include "platform/win/cursor.h"
#include "platform/win/testinput.h"
#include "tests/brimla/grid/gridfixture.h"
#include "tests/brimla/grid/gridlayout.h"

namespace {

namespace input = platform::testinput;
using gridtest::barShown;
using gridtest::scrollInfo;

// A grid of `rows` rows and 5 columns, one fixed row and column, 50 by 20 pixel cells, in a 200 by 100 client:
// fixed width 50, fixed height 20.
class GridScroll : public gridtest::GridTest {
 protected:
  void build(int rows, int cols = 5) {
    grid.SetColumnCount(cols);
    grid.SetRowCount(rows);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    place(grid);
    gridtest::setUniformSizes(grid, 50, 20);
    gridtest::setClientSize(grid, 200, 100);
  }
  void scroll(UINT message, UINT code) {
    grid.SendMessage(message, code, 0);
    pump();
  }
  CCellID topLeft() { return grid.GetTopLeftCell(TRUE); }

  CGridCtrl grid;
};

TEST_F(GridScroll, TheBarsComeWithRowsAndColumnsThatDoNotFitAndTheAlwaysShownOneStays) {
  struct Case {
    const char* what;
    int rows, cols;
    BOOL alwaysShowVert;
    bool vertShown, horzShown;
    int vertMax, horzMax;
  };
  // Non-fixed sizes: rows x 20 - 20 high, cols x 50 - 50 wide; the client below and right of the fixed
  // cells is 150 by 80 before any bar takes its share.
  const Case cases[] = {
      {"everything fits", 4, 4, FALSE, false, false, 0, 0},
      {"everything fits, vertical bar always shown", 4, 4, TRUE, true, false, 0, 0},
      {"rows overflow", 10, 3, FALSE, true, false, 179, 0},
      {"columns overflow", 3, 6, FALSE, false, true, 0, 249},
      {"both overflow", 10, 6, FALSE, true, true, 179, 249},
      {"the vertical bar's width makes the columns overflow", 10, 4, FALSE, true, true, 179, 149},
  };
  for (const Case& c : cases) {
    CGridCtrl own;
    own.SetAlwaysShowVertScroll(c.alwaysShowVert);
    own.SetColumnCount(c.cols);
    own.SetRowCount(c.rows);
    own.SetFixedRowCount(1);
    own.SetFixedColumnCount(1);
    place(own);
    gridtest::setUniformSizes(own, 50, 20);
    gridtest::setClientSize(own, 200, 100);
    EXPECT_EQ(barShown(own, SB_VERT), c.vertShown) << c.what;
    EXPECT_EQ(barShown(own, SB_HORZ), c.horzShown) << c.what;
    EXPECT_EQ(own.IsVisibleVScroll() != FALSE, c.vertShown) << c.what;
    EXPECT_EQ(own.IsVisibleHScroll() != FALSE, c.horzShown) << c.what;
    EXPECT_EQ(scrollInfo(own, SB_VERT).nMax, c.vertMax) << c.what;
    EXPECT_EQ(scrollInfo(own, SB_HORZ).nMax, c.horzMax) << c.what;
    if (c.vertMax == 0) {
      EXPECT_EQ(scrollInfo(own, SB_VERT).nPage, 0U) << c.what;
    }
    own.DestroyWindow();
  }
}

TEST_F(GridScroll, FewerRowsBringTheScrolledPositionBackWithinTheNewRange) {
  struct Case {
    const char* what;
    int rowsAfter;
    bool vertShown;
    int topRow;  // the top-left row after the change
  };
  const Case cases[] = {
      {"all rows fit: back to the top, no bar", 3, false, 1},
      {"still too many: the last page of the shorter grid", 7, true, 4},
  };
  for (const Case& c : cases) {
    build(20);
    scroll(WM_VSCROLL, SB_BOTTOM);
    ASSERT_GT(grid.GetScrollPos32(SB_VERT), 0) << c.what;
    grid.SetRowCount(c.rowsAfter);
    pump();
    const SCROLLINFO info = scrollInfo(grid, SB_VERT);
    EXPECT_EQ(barShown(grid, SB_VERT), c.vertShown) << c.what;
    if (c.vertShown) {
      EXPECT_EQ(info.nPos, info.nMax - static_cast<int>(info.nPage) + 1) << c.what;
    } else {
      EXPECT_EQ(info.nPos, 0) << c.what;
    }
    EXPECT_EQ(topLeft().row, c.topRow) << c.what;
    EXPECT_TRUE(grid.IsCellVisible(c.rowsAfter - 1, 1)) << c.what << ": the last row is in view";
  }
}

TEST_F(GridScroll, TheLastPageStopsAtTheWin32ClampWithTheLastRowInView) {
  build(10);
  scroll(WM_VSCROLL, SB_BOTTOM);
  const SCROLLINFO info = scrollInfo(grid, SB_VERT);
  EXPECT_EQ(info.nPos, info.nMax - static_cast<int>(info.nPage) + 1);
  EXPECT_EQ(grid.GetScrollPos32(SB_VERT), info.nPos);
  const CCellRange visible = grid.GetVisibleNonFixedCellRange();
  EXPECT_EQ(visible.GetMaxRow(), 9);
  EXPECT_TRUE(grid.IsCellVisible(9, 1));
  EXPECT_FALSE(grid.IsCellVisible(1, 1));
  scroll(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(grid.GetScrollPos32(SB_VERT), 0);
  EXPECT_EQ(topLeft(), CCellID(1, 1));
}

TEST_F(GridScroll, LineAndPageStepsMoveByRowsSkippingHiddenOnes) {
  struct Step {
    UINT code;
    int position;  // the vertical position after the step
    int topRow;    // the top-left row after it
  };
  struct Case {
    const char* what;
    std::vector<int> hiddenRows;
    std::vector<Step> steps;
  };
  // 10 rows; the client shows 20-pixel rows below the fixed row in 63 pixels (the horizontal bar is shown).
  const Case cases[] = {
      {"line steps", {}, {{SB_LINEDOWN, 20, 2}, {SB_LINEDOWN, 40, 3}, {SB_LINEUP, 20, 2}, {SB_LINEUP, 0, 1}}},
      {"a hidden top row is passed over", {1}, {{SB_LINEDOWN, 20, 3}, {SB_LINEUP, 0, 2}}},
      {"hidden rows in the middle", {3, 4}, {{SB_LINEDOWN, 20, 2}, {SB_LINEDOWN, 40, 5}, {SB_LINEUP, 20, 2}}},
      {"line up at the top changes nothing", {}, {{SB_LINEUP, 0, 1}}},
      {"page steps", {}, {{SB_PAGEDOWN, 62, 5}, {SB_PAGEUP, 0, 1}}},
  };
  for (const Case& c : cases) {
    CGridCtrl own;
    own.SetColumnCount(6);
    own.SetRowCount(10);
    own.SetFixedRowCount(1);
    own.SetFixedColumnCount(1);
    place(own);
    gridtest::setUniformSizes(own, 50, 20);
    for (int row : c.hiddenRows) own.SetRowHeight(row, 0);
    gridtest::setClientSize(own, 200, 100);
    for (const Step& step : c.steps) {
      own.SendMessage(WM_VSCROLL, step.code, 0);
      pump();
      EXPECT_EQ(own.GetScrollPos32(SB_VERT), step.position) << c.what << " code " << step.code;
      EXPECT_EQ(own.GetTopLeftCell(TRUE).row, step.topRow) << c.what << " code " << step.code;
    }
    own.DestroyWindow();
  }
}

TEST_F(GridScroll, TheFocusCellFollowsAScrollThatTakesItOutOfView) {
  build(10);
  struct Case {
    const char* what;
    CCellID focus;
    UINT message;
    UINT code;
    CCellID after;
  };
  const Case cases[] = {
      {"the top row scrolled off: the row below", {1, 1}, WM_VSCROLL, SB_LINEDOWN, {2, 1}},
      {"a focus cell still in view stays", {3, 2}, WM_VSCROLL, SB_LINEDOWN, {3, 2}},
      {"the first column scrolled off: the column right of it", {2, 1}, WM_HSCROLL, SB_LINERIGHT, {2, 2}},
      {"no focus cell: none after", {-1, -1}, WM_VSCROLL, SB_LINEDOWN, {-1, -1}},
  };
  for (const Case& c : cases) {
    scroll(WM_VSCROLL, SB_TOP);
    scroll(WM_HSCROLL, SB_LEFT);
    grid.SetFocusCell(c.focus);
    scroll(c.message, c.code);
    EXPECT_EQ(grid.GetFocusCell(), c.after) << c.what;
  }
}

TEST_F(GridScroll, ALineDownAtTheEndLeavesThePositionAsItWas) {
  build(10);
  scroll(WM_VSCROLL, SB_BOTTOM);
  const int bottom = grid.GetScrollPos32(SB_VERT);
  const CCellID corner = topLeft();
  scroll(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(grid.GetScrollPos32(SB_VERT), bottom);
  EXPECT_EQ(topLeft(), corner);
}

TEST_F(GridScroll, ColumnStepsMoveByTheTopLeftColumnsWidth) {
  build(4, 8);
  grid.SetColumnWidth(2, 0);
  grid.SetColumnWidth(3, 70);
  // Widths after the fixed column: 50, 0, 70, 50, 50, 50, 50 (320 pixels in 150).
  scroll(WM_HSCROLL, SB_LINERIGHT);
  EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), 50);
  EXPECT_EQ(topLeft().col, 2);
  scroll(WM_HSCROLL, SB_LINERIGHT);  // column 2 is hidden: the step is column 3's
  EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), 120);
  EXPECT_EQ(topLeft().col, 4);
  scroll(WM_HSCROLL, SB_LINELEFT);
  EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), 50);
  scroll(WM_HSCROLL, SB_PAGERIGHT);  // 50 + 150, clamped at 320 - 150
  EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), 170);
  scroll(WM_HSCROLL, SB_LEFT);
  EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), 0);
  scroll(WM_HSCROLL, SB_RIGHT);
  const SCROLLINFO info = scrollInfo(grid, SB_HORZ);
  EXPECT_EQ(info.nPos, info.nMax - static_cast<int>(info.nPage) + 1);
}

TEST_F(GridScroll, ClickingTheBarsArrowScrollsOneRow) {
  build(10);
  CRect client;
  grid.GetClientRect(&client);
  // The vertical bar's lower arrow lies right of the client, just above the horizontal bar.
  POINT arrow{client.right + 8, client.bottom - 8};
  grid.ClientToScreen(&arrow);
  input::click(arrow);
  pump();
  EXPECT_EQ(grid.GetScrollPos32(SB_VERT), 20);
  EXPECT_EQ(topLeft().row, 2);
}

TEST_F(GridScroll, DraggingTheThumbToTheEndShowsTheLastPage) {
  build(10);
  CRect client;
  grid.GetClientRect(&client);
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  POINT thumb{client.right + 8, arrow + 2};
  POINT end{client.right + 8, client.bottom - 1};
  grid.ClientToScreen(&thumb);
  grid.ClientToScreen(&end);
  input::pressButton(thumb);
  input::moveMouse(end);
  input::releaseButton(end);
  pump();
  const SCROLLINFO info = scrollInfo(grid, SB_VERT);
  EXPECT_EQ(info.nPos, info.nMax - static_cast<int>(info.nPage) + 1);
  EXPECT_GT(topLeft().row, 1);
  EXPECT_TRUE(grid.IsCellVisible(9, 1));
}

TEST_F(GridScroll, EnsureVisibleBringsEitherEndIntoViewAndKeepsTheKeyboardFocus) {
  build(20, 12);
  CWnd* before = host.GetDlgItem(gridtest::kBeforeId);
  before->SetFocus();
  pump();
  grid.EnsureVisible(19, 11);
  pump();
  CRect client;
  grid.GetClientRect(&client);
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(19, 11, &cell));
  EXPECT_LT(cell.right, client.right);
  EXPECT_LT(cell.bottom, client.bottom);
  EXPECT_GE(cell.left, grid.GetFixedColumnWidth());
  EXPECT_GE(cell.top, grid.GetFixedRowHeight());
  EXPECT_EQ(CWnd::GetFocus(), before);
  grid.EnsureVisible(1, 1);
  pump();
  EXPECT_EQ(topLeft(), CCellID(1, 1));
  EXPECT_EQ(grid.GetScrollPos32(SB_VERT), 0);
  EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), 0);
}

TEST_F(GridScroll, EnsureVisibleScrollsInACellCutByOnePixel) {
  struct Case {
    const char* what;
    int row, col;
    bool widen;  // column 2 to 84 pixels (100 to 183), else row 3 to 24 (60 to 83)
    CCellID topLeftAfter;
  };
  const Case cases[] = {
      {"the last column's last pixel", 1, 2, true, {1, 2}},
      {"the last row's last pixel", 3, 1, false, {2, 1}},
  };
  for (const Case& c : cases) {
    CGridCtrl own;
    own.SetColumnCount(8);
    own.SetRowCount(10);
    own.SetFixedRowCount(1);
    own.SetFixedColumnCount(1);
    place(own);
    gridtest::setUniformSizes(own, 50, 20);
    if (c.widen) {
      own.SetColumnWidth(2, 84);
    } else {
      own.SetRowHeight(3, 24);
    }
    gridtest::setClientSize(own, 200, 100);  // 183 by 83 with both bars
    CRect client;
    own.GetClientRect(&client);
    ASSERT_EQ(client, CRect(0, 0, 183, 83)) << c.what;
    own.EnsureVisible(c.row, c.col);
    pump();
    EXPECT_EQ(own.GetTopLeftCell(TRUE), c.topLeftAfter) << c.what;
    own.DestroyWindow();
  }
}

TEST_F(GridScroll, EnsureVisibleDoesNothingWhileDrawingIsOff) {
  build(20, 12);
  grid.SetRedraw(FALSE);
  grid.EnsureVisible(19, 11);
  pump();
  EXPECT_EQ(grid.GetScrollPos32(SB_VERT), 0);
  EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), 0);
  grid.SetRedraw(TRUE);
}

TEST_F(GridScroll, DrawingSwitchedOffLeavesTheBarsAsTheyWereUntilAsked) {
  build(4);
  ASSERT_FALSE(barShown(grid, SB_VERT));
  grid.SetRedraw(FALSE);
  grid.SetRowCount(12);
  gridtest::setUniformSizes(grid, 50, 20);
  EXPECT_FALSE(barShown(grid, SB_VERT));
  grid.SetRedraw(TRUE, TRUE);
  EXPECT_TRUE(barShown(grid, SB_VERT));
  EXPECT_EQ(scrollInfo(grid, SB_VERT).nMax, 219);
}

TEST_F(GridScroll, ResizingTheWindowResetsTheBars) {
  build(10, 4);
  ASSERT_TRUE(barShown(grid, SB_VERT));
  gridtest::setClientSize(grid, 200, 300);  // every row fits now
  EXPECT_FALSE(barShown(grid, SB_VERT));
  EXPECT_EQ(topLeft(), CCellID(1, 1));
}

TEST_F(GridScroll, LosingTheCaptureFreesTheCursorClip) {
  build(4);
  CRect area;
  grid.GetWindowRect(&area);
  ClipCursor(&area);
  grid.SetCapture();
  host.GetDlgItem(gridtest::kAfterId)->SetCapture();
  CRect clip;
  GetClipCursor(&clip);
  EXPECT_NE(clip, area);
  EXPECT_GT(clip.Width(), area.Width());
  ReleaseCapture();
}

}  // namespace
