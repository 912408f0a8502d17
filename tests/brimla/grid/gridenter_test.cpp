#include <gtest/gtest.h>

#include <string>

#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "platform/gdi/syscolors.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kHighlight = 0xFF9696;
constexpr COLORREF kMarker = 0x123456;
COLORREF buttonFace() { return GetSysColor(COLOR_BTNFACE); }

TEST(GridEnterStates, TheStateColourFollowsEditingEnterStateAndHighlight) {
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
    if (CGridCellBase* target = grid.GetCell(c.at.row, c.at.col)) {
      target->SetState(target->GetState() | c.state);
      target->SetEnterState(c.enterState);
    }
    EXPECT_EQ(grid.GetCellStateColour(c.at.row, c.at.col, c.consider), c.colour) << c.what;
  }
}

// The enter states of every cell, row by row, as "1111 / 1101".
std::string enterStates(CGridCtrl& grid) {
  std::string map;
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    if (row > 0) map += " / ";
    for (int col = 0; col < grid.GetColumnCount(); ++col) map += std::to_string(grid.GetCell(row, col)->GetEnterState());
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
    grid.SetEnterState(0, c.row, c.col);
    EXPECT_EQ(enterStates(grid), c.states) << c.what;
  }
}

TEST(GridEnterStates, ABlockedColumnShowsItsCellsInTheButtonFaceAndAgainChangesNothing) {
  CGridCtrl grid(3, 4, 1, 1);
  grid.GetCell(0, 3)->SetBackClr(kMarker);
  grid.SetEnterState(0, enterStateAll, 3);
  EXPECT_EQ(grid.GetCell(1, 3)->GetBackClr(), buttonFace());
  EXPECT_EQ(grid.GetCell(2, 3)->GetBackClr(), buttonFace());
  EXPECT_EQ(grid.GetCell(0, 3)->GetBackClr(), kMarker) << "a heading keeps its colour";
  EXPECT_EQ(grid.GetCell(1, 2)->GetBackClr(), CLR_DEFAULT) << "other columns are untouched";

  grid.GetCell(1, 3)->SetBackClr(kMarker);
  grid.SetEnterState(0, enterStateAll, 3);
  EXPECT_EQ(grid.GetCell(1, 3)->GetBackClr(), kMarker) << "the same state again recolours nothing";

  grid.SetEnterState(1, 2, 3);
  EXPECT_EQ(grid.GetCell(2, 3)->GetBackClr(), kWhite) << "made enterable again it turns white";
}

// The back colours of a row's (or a column's) non-fixed cells, as W (white), F (button face), H (highlight).
std::string colours(CGridCtrl& grid, int row, int col) {
  std::string shown;
  auto letter = [](COLORREF colour) {
    if (colour == kWhite) return 'W';
    if (colour == kHighlight) return 'H';
    return colour == buttonFace() ? 'F' : '?';
  };
  if (row >= 0) {
    for (int c = grid.GetFixedColumnCount(); c < grid.GetColumnCount(); ++c) shown += letter(grid.GetItemBkColour(row, c));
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
    grid.SetEnterState(0, 2, 2);
    grid.SetRowHighlight(c.rows);
    grid.SetColumnHighlight(!c.rows);
    grid.SetFocusCell(2, 2);
    EXPECT_EQ(c.rows ? colours(grid, 2, -1) : colours(grid, -1, 2), "HHH") << c.what;
    grid.SetFocusCell(3, 3);
    EXPECT_EQ(c.rows ? colours(grid, 2, -1) : colours(grid, -1, 2), c.left) << c.what;
    EXPECT_EQ(c.rows ? colours(grid, 3, -1) : colours(grid, -1, 3), c.entered) << c.what;
  }
}

}  // namespace
