/*
 * Checks which cells the user may enter, how that shows in their colours, and where the focus goes
 * by key, by Tab between controls and after scrolling. An enter state of 0 blocks a cell and 1
 * opens it; state, read-only flag and the grid's editing switch together decide the colour. The
 * navigation tests share one small grid with a blocked cell and a hidden row and column. The focus
 * tests place a grid between two other controls in a host window and send it real key presses, so
 * the message queue has to run before the result is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/testinput.h"
#include "tests/brimla/grid/focusprobe.h"
#include "tests/brimla/grid/gridfixture.h"

namespace {

namespace input = platform::testinput;
using gridtest::cellName;
using gridtest::GridTest;

constexpr COLORREF kWhite = 0xFFFFFF;
// A COLORREF holds blue, green and red from the high byte down, so this is blue 255, green 150 and
// red 150, a light blue.
constexpr COLORREF kHighlight = 0xFF9696;
// A colour unlike the others here, given to a cell to find out whether a later call repaints it.
constexpr COLORREF kMarker = 0x123456;
// A function and not a constant, because the system colour is known only at run time.
COLORREF buttonFace() { return GetSysColor(COLOR_BTNFACE); }

TEST(GridEnterStates, TheStateColourFollowsEditingEnterStateAndHighlight) {
  // A case switches on one of the three highlights at most; the enumerators are compared below to
  // set all three switches.
  enum Highlight { none, row, column, cell };
  struct Case {
    const char* what;
    BOOL editable;
    UINT state;
    int enterState;
    Highlight highlight;
    CCellID at;
    BOOL consider;
    COLORREF colour;
  };
  const Case cases[] = {
      {"enterable", TRUE, 0, 1, none, CCellID(1, 1), TRUE, kWhite},
      {"blocked", TRUE, 0, 0, none, CCellID(1, 1), TRUE, buttonFace()},
      {"read-only", TRUE, GRIDS_READONLY, 1, none, CCellID(1, 1), TRUE, buttonFace()},
      {"grid not editable", FALSE, 0, 1, none, CCellID(1, 1), TRUE, buttonFace()},
      {"outside the grid", TRUE, 0, 1, none, CCellID(9, 1), TRUE, buttonFace()},
      {"blocked in the focus row", TRUE, 0, 0, row, CCellID(2, 1), TRUE, kHighlight},
      {"blocked in the focus row, highlight not asked", TRUE, 0, 0, row, CCellID(2, 1), FALSE, buttonFace()},
      {"enterable in the focus row stays white", TRUE, 0, 1, row, CCellID(2, 1), TRUE, kWhite},
      {"blocked in another row", TRUE, 0, 0, row, CCellID(1, 1), TRUE, buttonFace()},
      {"blocked in the focus column", TRUE, 0, 0, column, CCellID(1, 2), TRUE, kHighlight},
      {"blocked focus cell", TRUE, 0, 0, cell, CCellID(2, 2), TRUE, kHighlight},
      {"blocked beside the focus cell", TRUE, 0, 0, cell, CCellID(2, 1), TRUE, buttonFace()},
  };
  for (const Case& c : cases) {
    CGridCtrl grid(4, 4, 1, 1);
    grid.SetFocusCell(2, 2);
    grid.SetRowHighlight(c.highlight == row);
    grid.SetColumnHighlight(c.highlight == column);
    grid.SetCellHighlight(c.highlight == cell);
    grid.SetEditable(c.editable);
    // The cell at (9, 1) does not exist, so its preparation is skipped while its colour is still
    // asked for.
    if (CGridCellBase* target = grid.GetCell(c.at.row, c.at.col)) {
      target->SetState(target->GetState() | c.state);
      target->SetEnterState(c.enterState);
    }
    // White takes an existing, enterable cell that is not read-only in an editable grid, and it
    // wins over the highlight. A blocked cell gets the highlight if the focus at (2,2) shares its
    // highlighted row, column or cell and the caller asks for it. Otherwise it has the button
    // face: (2,1) is light blue with row highlight, but button face with cell highlight.
    EXPECT_EQ(grid.GetCellStateColour(c.at.row, c.at.col, c.consider), c.colour) << c.what;
  }
}

// The enter states of every cell, row by row, as "1111 / 1101".
std::string enterStates(CGridCtrl& grid) {
  std::string map;
  // Headings are included, unlike in the colour strings further down, because a whole-column or
  // whole-row call reaches them too.
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    if (row > 0) map += " / ";
    for (int col = 0; col < grid.GetColumnCount(); ++col)
      map += std::to_string(grid.GetCell(row, col)->GetEnterState());
  }
  return map;
}

TEST(GridEnterStates, EnterStatesAddressOneCellAWholeColumnARowOrAll) {
  struct Case {
    const char* what;
    short row, col;
    const char* states;
  };
  const Case cases[] = {
      {"one cell", 2, 3, "1111 / 1111 / 1110"},
      {"a whole column, its heading too", enterStateAll, 3, "1110 / 1110 / 1110"},
      {"a whole row", 1, enterStateAll, "1111 / 0000 / 1111"},
      {"every cell", enterStateAll, enterStateAll, "0000 / 0000 / 0000"},
  };
  for (const Case& c : cases) {
    CGridCtrl grid(3, 4, 1, 1);
    // The state comes first, then row and column. With enterStateAll as the row and 3 as the
    // column, the last digit of each row turns to 0, the heading row's too.
    grid.SetEnterState(0, c.row, c.col);
    EXPECT_EQ(enterStates(grid), c.states) << c.what;
  }
}

TEST(GridEnterStates, ABlockedColumnShowsItsCellsInTheButtonFaceAndAgainChangesNothing) {
  CGridCtrl grid(3, 4, 1, 1);
  // Painted before the column is blocked, so that a repainted heading would be noticed.
  grid.GetCell(0, 3)->SetBackClr(kMarker);
  grid.SetEnterState(0, enterStateAll, 3);
  EXPECT_EQ(grid.GetCell(1, 3)->GetBackClr(), buttonFace());
  EXPECT_EQ(grid.GetCell(2, 3)->GetBackClr(), buttonFace());
  EXPECT_EQ(grid.GetCell(0, 3)->GetBackClr(), kMarker) << "a heading keeps its colour";
  // CLR_DEFAULT shows that the cell still has no back colour of its own.
  EXPECT_EQ(grid.GetCell(1, 2)->GetBackClr(), CLR_DEFAULT) << "other columns are untouched";

  // With the button face still in place a second repaint could not be seen, so the cell is painted
  // differently first.
  grid.GetCell(1, 3)->SetBackClr(kMarker);
  grid.SetEnterState(0, enterStateAll, 3);
  EXPECT_EQ(grid.GetCell(1, 3)->GetBackClr(), kMarker) << "the same state again recolours nothing";

  grid.SetEnterState(1, 2, 3);
  // The cell does not go back to CLR_DEFAULT, which it had before it was blocked; it now holds
  // white as its own colour.
  EXPECT_EQ(grid.GetCell(2, 3)->GetBackClr(), kWhite) << "made enterable again it turns white";
}

// The back colours of a row's (or a column's) non-fixed cells, as W (white), F (button face), H (highlight).
std::string colours(CGridCtrl& grid, int row, int col) {
  std::string shown;
  // Any colour other than the three expected ones becomes "?", so a mismatch shows in the string
  // at the cell where it occurs.
  auto letter = [](COLORREF colour) {
    if (colour == kWhite) return 'W';
    if (colour == kHighlight) return 'H';
    return colour == buttonFace() ? 'F' : '?';
  };
  // A row of 0 or more chooses that row and ignores the column; callers pass -1 as the row to read
  // a column.
  if (row >= 0) {
    for (int c = grid.GetFixedColumnCount(); c < grid.GetColumnCount(); ++c)
      shown += letter(grid.GetItemBkColour(row, c));
  } else {
    for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r) shown += letter(grid.GetItemBkColour(r, col));
  }
  return shown;
}

TEST(GridEnterStates, TheFocusRowOrColumnIsHighlightedAndGivesItBackWhenTheFocusLeaves) {
  struct Case {
    const char* what;
    bool rows;
    const char* left;  // the row (column) the focus left
    const char* entered;
  };
  const Case cases[] = {
      {"row highlight", true, "WFW", "HHH"},
      {"column highlight", false, "WFW", "HHH"},
  };
  for (const Case& c : cases) {
    CGridCtrl grid(4, 4, 1, 1);
    // One blocked cell in the middle makes the row and the column mixed, so giving the colours
    // back means more than painting everything white.
    grid.SetEnterState(0, 2, 2);
    grid.SetRowHighlight(c.rows);
    grid.SetColumnHighlight(!c.rows);
    grid.SetFocusCell(2, 2);
    // Here the enterable cells turn to the highlight as well, while the state colour tested above
    // stays white for them. The first focus move colours row or column 2; the second must restore
    // it to "WFW" and colour number 3.
    EXPECT_EQ(c.rows ? colours(grid, 2, -1) : colours(grid, -1, 2), "HHH") << c.what;
    grid.SetFocusCell(3, 3);
    EXPECT_EQ(c.rows ? colours(grid, 2, -1) : colours(grid, -1, 2), c.left) << c.what;
    EXPECT_EQ(c.rows ? colours(grid, 3, -1) : colours(grid, -1, 3), c.entered) << c.what;
  }
}

// Five columns and rows under one heading row and column; (1,2) blocked, column 3 and row 3 hidden.
void buildNavigationGrid(CGridCtrl& grid) {
  // With headings counted, rows run from 0 to 5 and columns from 0 to 4. Once row 3 and column 3
  // are hidden, the focus can reach rows 1, 2, 4 and 5 and columns 1, 2 and 4, except for (1,2).
  grid.SetRowCount(6);
  grid.SetColumnCount(5);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.SetEnterState(0, 1, 2);
  grid.SetColumnWidth(3, 0);
  grid.SetRowHeight(3, 0);
}

// With wrapping, the search walks along the row and takes the row step at its end: from (2,4) it
// runs out of columns, passes hidden row 3 and stops at (4,1). Without wrapping it keeps to the
// line it started on: up from (2,2) meets the blocked (1,2), then the heading row, and gives up.
TEST(GridNavigation, TheNextEnterableCellSkipsBlockedHiddenAndFixedCells) {
  struct Case {
    const char* what;
    CCellID from;
    short colStep, rowStep;
    BOOL wrap;
    BOOL found;
    const char* to;
  };
  const Case cases[] = {
      {"tab skips a blocked cell and a hidden column", CCellID(1, 1), 1, 1, TRUE, TRUE, "1,4"},
      {"tab goes on at the first column of the next row", CCellID(1, 4), 1, 1, TRUE, TRUE, "2,1"},
      {"tab skips a hidden row", CCellID(2, 4), 1, 1, TRUE, TRUE, "4,1"},
      {"tab from the last cell finds nothing", CCellID(5, 4), 1, 1, TRUE, FALSE, "5,4"},
      {"shift+tab goes back a row to the last column", CCellID(2, 1), -1, -1, TRUE, TRUE, "1,4"},
      {"shift+tab from the first cell finds nothing", CCellID(1, 1), -1, -1, TRUE, FALSE, "1,1"},
      {"shift+tab from a heading cell", CCellID(4, 0), -1, -1, TRUE, TRUE, "2,4"},
      {"down skips a hidden row", CCellID(2, 1), 0, 1, FALSE, TRUE, "4,1"},
      {"down from the last row keeps the row", CCellID(5, 1), 0, 1, FALSE, FALSE, "5,1"},
      {"up onto a blocked cell finds nothing", CCellID(2, 2), 0, -1, FALSE, FALSE, "2,2"},
      {"up never reaches the heading row", CCellID(1, 1), 0, -1, FALSE, FALSE, "1,1"},
      {"right in the same row", CCellID(1, 1), 1, 0, FALSE, TRUE, "1,4"},
      {"left never reaches the heading column", CCellID(2, 1), -1, 0, FALSE, FALSE, "2,1"},
      {"no step", CCellID(1, 1), 0, 0, FALSE, FALSE, "1,1"},
      {"a cell outside the grid", CCellID(-1, 1), 1, 1, TRUE, FALSE, "-1,1"},
  };
  CGridCtrl grid;
  buildNavigationGrid(grid);
  for (const Case& c : cases) {
    // The search writes its result through the pointer, so it works on a copy. If nothing is found
    // the copy must still hold the starting cell, even one outside the grid.
    CCellID cell = c.from;
    EXPECT_EQ(grid.FindNextEnterableCell(&cell, c.colStep, c.rowStep, c.wrap), c.found) << c.what;
    EXPECT_EQ(cellName(cell), c.to) << c.what;
  }
  EXPECT_FALSE(grid.FindNextEnterableCell(nullptr, 1, 1, TRUE));
}

TEST(GridNavigation, TheFirstEnterableCellIsSoughtRowByRow) {
  CGridCtrl grid;
  buildNavigationGrid(grid);
  CCellID cell;
  ASSERT_TRUE(grid.GetFirstEnterableCell(&cell));
  EXPECT_EQ(cellName(cell), "1,1");
  // Blocking all of row 1 moves the answer down to row 2; blocking everything leaves none.
  grid.SetEnterState(0, 1, enterStateAll);
  ASSERT_TRUE(grid.GetFirstEnterableCell(&cell));
  EXPECT_EQ(cellName(cell), "2,1");
  grid.SetEnterState(0, enterStateAll, enterStateAll);
  EXPECT_FALSE(grid.GetFirstEnterableCell(&cell));
}

class GridFocusTest : public GridTest {
 protected:
  int focusedId() const { return gridtest::focusedControlId(grid); }
  void focusControl(int id) {
    // The focus change can leave messages waiting, and they are handled before the test goes on.
    host.GetDlgItem(id)->SetFocus();
    pump();
  }

  CGridCtrl grid;
};

TEST_F(GridFocusTest, AGridWithNothingToEnterPassesTheFocusOnInTheDirectionItCameFrom) {
  buildRangeGrid(grid);
  // With every cell blocked the grid has no place for the focus, so Tab has to carry on to the
  // next control instead of stopping in it.
  grid.SetEnterState(0, enterStateAll, enterStateAll);
  place(grid);
  focusControl(gridtest::kBeforeId);
  press(VK_TAB);
  EXPECT_EQ(focusedId(), gridtest::kAfterId) << "Tab goes on forwards";
  press(VK_TAB, input::kShift);
  EXPECT_EQ(focusedId(), gridtest::kBeforeId) << "Shift+Tab goes on backwards";
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
}

TEST_F(GridFocusTest, TakingTheFocusOpensTheFirstVisibleEnterableCell) {
  buildRangeGrid(grid);
  grid.SetEnterState(0, 1, enterStateAll);
  place(grid);
  focusControl(gridtest::kAfterId);
  // The grid is entered from behind, yet the focus goes to its first enterable cell, not its last.
  // Row 1 is blocked, which makes that (2,1).
  press(VK_TAB, input::kShift);
  EXPECT_EQ(cellName(grid.GetFocusCell()), "2,1");
  EXPECT_EQ(focusedId(), gridtest::kGridId);
  EXPECT_TRUE(grid.IsItemEditing(2, 1));
}

TEST_F(GridFocusTest, LosingTheFocusGivesEveryCellTheWindowFocusColours) {
  buildRangeGrid(grid);
  place(grid);
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    // The starting values 1 and 2 differ from the 5 and 8 expected later, so those can only have
    // been set on the way. Heading cells take part as well.
    for (int col = 0; col < grid.GetColumnCount(); ++col) grid.GetCell(row, col)->SetFocusColours(1, 2);
  }
  focusControl(gridtest::kBeforeId);
  press(VK_TAB);
  // If the grid did not have the focus now, there would be none to lose and the checks below would
  // mean nothing.
  ASSERT_EQ(focusedId(), gridtest::kGridId);
  focusControl(gridtest::kAfterId);
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
      EXPECT_EQ(grid.GetCell(row, col)->GetFocusBackIndex(), 5) << row << "," << col;
      EXPECT_EQ(grid.GetCell(row, col)->GetFocusTextIndex(), 8) << row << "," << col;
    }
  }
  EXPECT_EQ(grid.GetItemState(1, 1) & GRIDS_FOCUSED, 0u);
}

TEST_F(GridFocusTest, AfterAScrollTheFocusFollowsByTheScrollFocusMode) {
  grid.SetRowCount(40);
  grid.SetColumnCount(4);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  place(grid);
  // A page down from the top with the focus at (1,1), under the given mode; answers the focus cell after.
  auto pageDownUnder = [this](BYTE mode) {
    // Mode 5 leaves the focus cell alone, so it is set for the way back to the top. The mode under
    // test comes last, just before the page down, and so acts on that one scroll from the same
    // starting point each time.
    grid.SetScrollFocusMode(5);
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    grid.SetFocusCell(1, 1);
    grid.SetScrollFocusMode(mode);
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    pump();
    return cellName(grid.GetFocusCell());
  };
  EXPECT_EQ(pageDownUnder(5), "1,1") << "mode 5 never moves the focus cell";
  // The grid is still scrolled after the mode 5 run, so this is the first visible row after a page
  // down. It must be more than 2, so that (1,1) has really gone out of view.
  const int top = grid.GetTopLeftCell().row;
  ASSERT_GT(top, 2);
  // Blocking the first visible cell of column 1 separates the modes. If top were 10, going down
  // the column would give (11,1), while going through the visible rows would give (10,2).
  grid.SetEnterState(0, static_cast<short>(top), 1);

  struct Case {
    BYTE mode;
    std::string to;
  };
  const Case cases[] = {
      {2, std::to_string(top + 1) + ",1"},  // down the column to the first enterable visible cell
      {3, std::to_string(top + 1) + ",1"},
      {4, std::to_string(top) + ",2"},  // the first enterable cell of the visible rows
      {5, "1,1"},
      {0, "1,1"},  // only the old cell again, which is out of view
  };
  for (const Case& c : cases) EXPECT_EQ(pageDownUnder(c.mode), c.to) << "mode " << static_cast<int>(c.mode);
}

}  // namespace
