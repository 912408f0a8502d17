#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "brimla/grid/gridcell.h"
#include "brimla/grid/gridctrl.h"
#include "tests/brimla/grid/gridfixture.h"

namespace {

using gridtest::GridTest;
using gridtest::Notice;
using gridtest::toolbarLog;

// A cell whose validation refuses the text "bad" and counts how often it is asked.
class RefusingCell : public CGridCell {
 public:
  BOOL ValidateEdit(const char* newText) override {
    ++validations;
    return std::strcmp(newText, "bad") != 0;
  }
  int validations = 0;
};

// Puts a RefusingCell at (row, col) of the grid, which then owns it.
RefusingCell& refusingCellAt(CGridCtrl& grid, int row, int col) {
  CGridCellBase* old = grid.GetCell(row, col);
  auto* cell = new RefusingCell;
  cell->SetGrid(&grid);
  cell->SetState(old->GetState());
  grid.SetCell(row, col, cell);
  delete old;
  return *cell;
}

class GridEditTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    place(grid);
    grid.SetItemText(1, 1, "old");
    grid.SetModified(FALSE);
    host.notices.clear();
  }

  CGridCtrl grid{4, 4, 1, 1};
};

TEST_F(GridEditTest, AValidatedChangeAsksTheOwnerBeforeAndAfter) {
  const UINT begin = GRIDN_BEGINLABELEDIT;
  const UINT end = GRIDN_ENDLABELEDIT;
  struct Case {
    const char* what;
    const char* text;
    LRESULT beginAnswer, endAnswer;
    UINT cellState;
    const char* kept;
    std::optional<bool> modified;  // unset: the restored text may leave the cell marked
    std::vector<Notice> notices;
  };
  const Case cases[] = {
      {"accepted", "new", 0, 0, 0, "new", true, {{begin, 1, 1}, {end, 1, 1}}},
      {"refused before", "new", -1, 0, 0, "old", false, {{begin, 1, 1}}},
      {"refused after", "new", 0, -1, 0, "old", {}, {{begin, 1, 1}, {end, 1, 1}}},
      {"the same text", "old", 0, 0, 0, "old", false, {{begin, 1, 1}}},
      {"refused by the cell", "bad", 0, 0, 0, "old", {}, {{begin, 1, 1}}},
      {"a read-only cell", "new", 0, 0, GRIDS_READONLY, "old", false, {}},
  };
  RefusingCell& cell = refusingCellAt(grid, 1, 1);
  for (const Case& c : cases) {
    grid.SetItemText(1, 1, "old");
    grid.SetModified(FALSE);
    cell.SetState((cell.GetState() & ~GRIDS_READONLY) | c.cellState);
    host.beginLabelEditAnswer = c.beginAnswer;
    host.endLabelEditAnswer = c.endAnswer;
    host.notices.clear();
    grid.ValidateAndSetItemText(1, 1, c.text);
    EXPECT_STREQ(grid.GetItemText(1, 1), c.kept) << c.what;
    if (c.modified) {
      EXPECT_EQ(grid.GetModified(1, 1) != FALSE, *c.modified) << c.what;
    }
    EXPECT_EQ(host.notices, c.notices) << c.what << ": " << gridtest::describe(host.notices);
  }
}

TEST_F(GridEditTest, TheEndOfAnEditCommitsAChangedTextAndTellsTheOwnerAndToolbar) {
  struct Case {
    const char* what;
    const char* text;
    const char* kept;
    std::optional<bool> modified;  // unset: the restored text may leave the cell marked
    int validations;
  };
  const Case cases[] = {
      {"changed", "new", "new", true, 1},
      {"unchanged: neither set nor validated", "old", "old", false, 0},
      {"refused by the cell", "bad", "old", {}, 1},
  };
  for (const Case& c : cases) {
    RefusingCell& cell = refusingCellAt(grid, 1, 1);
    grid.SetItemText(1, 1, "old");
    grid.SetModified(FALSE);
    grid.SetItemState(1, 1, grid.GetItemState(1, 1) | GRIDS_FOCUSED);
    host.notices.clear();
    const int updates = toolbarLog().updates;
    grid.OnEndEditCell(1, 1, c.text);
    EXPECT_STREQ(grid.GetItemText(1, 1), c.kept) << c.what;
    if (c.modified) {
      EXPECT_EQ(grid.GetModified(1, 1) != FALSE, *c.modified) << c.what;
    }
    EXPECT_EQ(cell.validations, c.validations) << c.what;
    EXPECT_EQ(grid.GetItemState(1, 1) & GRIDS_FOCUSED, 0u) << c.what;
    EXPECT_EQ(host.notices, (std::vector<Notice>{{GRIDN_ENDLABELEDIT, 1, 1}})) << c.what;
    EXPECT_EQ(toolbarLog().updates, updates + 1) << c.what;
  }
}

TEST_F(GridEditTest, EndingEditsFromOutsideRefreshesTheToolbarOnlyWithAFocusCell) {
  int updates = toolbarLog().updates;
  grid.EndEditing();
  EXPECT_EQ(toolbarLog().updates, updates) << "no focus cell";

  grid.SetEditable(FALSE);  // so that taking the focus opens no editor
  grid.SetFocusCell(2, 2);
  updates = toolbarLog().updates;
  grid.EndEditing();
  EXPECT_EQ(toolbarLog().updates, updates + 1) << "no edit open, the toolbar still refreshed";
}

TEST(GridEdit, ItemTextOutsideTheGridIsEmpty) {
  CGridCtrl grid(3, 3, 1, 1);
  grid.SetItemText(2, 2, "last");
  struct Case {
    int row, col;
    const char* text;
  };
  const Case cases[] = {{2, 2, "last"}, {-1, 2, ""}, {3, 2, ""}, {2, 3, ""}, {2, -1, ""}};
  for (const Case& c : cases) EXPECT_STREQ(grid.GetItemText(c.row, c.col), c.text) << c.row << "," << c.col;
}

TEST(GridEdit, TheTypedComparisonOfNoCellIsEqual) {
  CGridCtrl grid(2, 2);
  const auto cell = reinterpret_cast<LPARAM>(grid.GetCell(1, 1));
  EXPECT_EQ(CGridCtrl::CellTypedCompare(0, cell, 0), 0);
  EXPECT_EQ(CGridCtrl::CellTypedCompare(cell, 0, 0), 0);
}

}  // namespace
