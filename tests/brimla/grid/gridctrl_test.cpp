/*
 * Checks the grid's own state and its dealings with the window system: defaults, default cells,
 * the shared font object, wheel lines, window creation and notices to the owner. The first tests
 * need no window and work on a bare grid object. The last two use a host window from the fixture,
 * which records the notices it gets and gives back answers chosen by the test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "brimla/grid/gridcell.h"
#include "brimla/grid/gridctrl.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/windowclass.h"
#include "tests/brimla/grid/gridfixture.h"

namespace {

using gridtest::GridTest;
using gridtest::Notice;

TEST(GridModel, AnEmptyGridStartsWithTheDefaultsOfItsTable) {
  CGridCtrl grid;
  // One sum stands for four counts, each of which should be 0 in a grid built without sizes.
  EXPECT_EQ(grid.GetRowCount() + grid.GetColumnCount() + grid.GetFixedRowCount() + grid.GetFixedColumnCount(), 0);
  // Even (0, 0) lies outside a grid without cells, so callers have to expect a null pointer.
  EXPECT_EQ(grid.GetCell(0, 0), nullptr);
  EXPECT_EQ(grid.GetCell(-1, 0), nullptr);
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
  EXPECT_FALSE(grid.GetModified());
  EXPECT_TRUE(grid.GetListMode());
  EXPECT_TRUE(grid.GetSingleRowSelection());
  EXPECT_EQ(grid.GetGridLineColor(), 0x000000u);
  EXPECT_EQ(grid.GetGridBkColor(), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(grid.GetGridLines(), gridLinesBoth);
  EXPECT_EQ(grid.GetTitleTipBackClr(), CLR_DEFAULT);
  EXPECT_EQ(grid.GetTitleTipTextClr(), CLR_DEFAULT);
  EXPECT_EQ(grid.GetSortColumn(), -1);
  EXPECT_EQ(grid.GetScrollFocusMode(), 2);
  EXPECT_EQ(grid.GetAutoSizeStyle(), autoSizeAllRows);
  EXPECT_TRUE(grid.IsEditable());
  EXPECT_FALSE(grid.GetVirtualMode());
}

TEST(GridModel, EachPositionTakesItsOwnDefaultCellWithTheSystemColours) {
  CGridCtrl grid;
  struct Case {
    BOOL fixedRow;
    BOOL fixedCol;
    COLORREF back;
  };
  const Case cases[] = {
      {FALSE, FALSE, GetSysColor(COLOR_WINDOW)},
      {TRUE, FALSE, GetSysColor(COLOR_BTNFACE)},
      {FALSE, TRUE, GetSysColor(COLOR_BTNFACE)},
      {TRUE, TRUE, GetSysColor(COLOR_BTNFACE)},
  };
  // Each new cell is compared with those seen before it, so the four positions are shown to have
  // four distinct cells, though three of them share one colour.
  std::vector<const CGridCellBase*> seen;
  for (const Case& c : cases) {
    const CGridCellBase* cell = grid.GetDefaultCell(c.fixedRow, c.fixedCol);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetBackClr(), c.back) << c.fixedRow << c.fixedCol;
    EXPECT_EQ(cell->GetTextClr(), GetSysColor(COLOR_WINDOWTEXT)) << c.fixedRow << c.fixedCol;
    EXPECT_EQ(cell->GetGrid(), &grid);
    // The default cells carry the read-only flag themselves.
    EXPECT_NE(cell->GetState() & GRIDS_READONLY, 0u);
    for (const CGridCellBase* other : seen) EXPECT_NE(cell, other);
    seen.push_back(cell);
  }
}

TEST(GridModel, CellsWithTheirOwnFontsShareTheGridsOneFontObject) {
  CGridCtrl grid;
  CGridCell first;
  CGridCell second;
  // The cells are tied to their grid first, since the font object they hand out is the grid's.
  first.SetGrid(&grid);
  second.SetGrid(&grid);
  LOGFONT arial{};
  arial.lfHeight = -12;
  std::strcpy(arial.lfFaceName, "Arial");
  LOGFONT courier = gridtest::fixedMetricFont();
  first.SetFont(&arial);
  second.SetFont(&courier);
  CFont* firstObject = first.GetFontObject();
  ASSERT_NE(firstObject, nullptr);
  CFont* secondObject = second.GetFontObject();
  // Both cells get the same pointer, and the object behind it holds the font asked for last. After
  // the second call the first cell's pointer therefore describes Courier's replacement face, not
  // Arial: a caller must use the object before another cell asks for its own.
  EXPECT_EQ(firstObject, secondObject);
  LOGFONT made{};
  firstObject->GetObject(sizeof made, &made);
  EXPECT_STREQ(made.lfFaceName, courier.lfFaceName);
  // A second grid keeps its own object.
  CGridCtrl other;
  CGridCell third;
  third.SetGrid(&other);
  third.SetFont(&arial);
  EXPECT_NE(third.GetFontObject(), secondObject);
}

TEST(GridModel, TheWheelLinesComeFromTheSystemParameter) {
  for (UINT lines : {5u, 1u, static_cast<UINT>(-1)}) {  // -1: a page per notch
    // The setting is changed before the grid is built, so both the static reading and the new
    // grid's value must follow it.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0));
    EXPECT_EQ(CGridCtrl::GetMouseScrollLines(), lines);
    CGridCtrl grid;
    EXPECT_EQ(grid.GetWheelScrollLines(), lines);
  }
}

TEST_F(GridTest, CreatingTheWindowUsesTheGridClassWithAClientEdgeInPlace) {
  CGridCtrl grid;
  // The rectangle is in the host's client coordinates, 300 wide and 160 high.
  const CRect area(10, 40, 310, 200);
  ASSERT_TRUE(grid.Create(area, &host, gridtest::kGridId));
  char className[32] = {};
  GetClassName(grid.GetSafeHwnd(), className, sizeof className);
  EXPECT_STREQ(className, "MFCGridCtrl");
  EXPECT_NE(grid.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
  CRect placed;
  grid.GetWindowRect(&placed);
  // GetWindowRect answers in screen coordinates, so the rectangle is converted back before it can
  // be compared with the one asked for.
  host.ScreenToClient(&placed);
  EXPECT_EQ(placed, area);
  grid.DestroyWindow();
}

TEST_F(GridTest, NotificationsReachTheOwnerAsRecordsWithTheGridsIdAndAnswer) {
  CGridCtrl unplaced;
  EXPECT_EQ(unplaced.SendMessageToParent(1, 1, NM_CLICK), 0);  // no window: nothing sent

  CGridCtrl grid;
  place(grid);
  // Placing the grid may itself send notices; the list is emptied so that it holds just those sent
  // below.
  host.notices.clear();
  // Only the second case uses this notice code, so it alone expects -1 back from the sending call;
  // the others expect 0.
  host.beginLabelEditAnswer = -1;
  struct Case {
    int row;
    int col;
    UINT code;
    LRESULT answer;
  };
  const Case cases[] = {
      {2, 3, static_cast<UINT>(NM_CLICK), 0},
      {1, 1, GRIDN_BEGINLABELEDIT, -1},
      {-1, -1, GRIDN_SELCHANGED, 0},
      {4, 0, GRIDN_CHECKCHANGED, 0},
  };
  std::vector<Notice> expected;
  for (const Case& c : cases) {
    // The sending call returns the owner's answer, and the row, column and code must arrive
    // unchanged, also for the pair (-1, -1).
    EXPECT_EQ(grid.SendMessageToParent(c.row, c.col, static_cast<int>(c.code)), c.answer) << c.code;
    expected.push_back(Notice{c.code, c.row, c.col});
  }
  EXPECT_EQ(host.notices, expected) << gridtest::describe(host.notices);

  host.notices.clear();
  grid.SendCacheHintToParent(CCellRange(1, 0, 5, 3));
  GridDispInfo request;
  request.item.row = 2;
  request.item.col = 1;
  grid.SendDisplayRequestToParent(&request);
  // Stops the test if a notice is lacking, as the next lines index both entries.
  ASSERT_EQ(host.notices.size(), 2u);
  EXPECT_EQ(host.notices[0].code, GRIDN_ODCACHEHINT);
  EXPECT_EQ(host.notices[1].code, GRIDN_GETDISPINFO);
  // The caller filled in just the row and column. The header with window and id is written into
  // the caller's own record by the send.
  EXPECT_EQ(request.hdr.hwndFrom, grid.GetSafeHwnd());
  EXPECT_EQ(request.hdr.idFrom, static_cast<UINT_PTR>(gridtest::kGridId));
}

}  // namespace
