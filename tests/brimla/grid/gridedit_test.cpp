/*
 * Checks how edited text gets into a cell and what happens around it: the questions to the owner,
 * the cell's own validation, the modified mark, the toolbar refresh, and the sorting of the texts.
 * The fixture places a 4 by 4 grid in a host window whose answers to the begin and end notices the
 * test can choose. Where the cell must have a say, an ordinary cell is swapped for one that
 * refuses a given text. Each case first restores the text, marks and notices it depends on,
 * because the grid is reused from case to case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "brimla/data/datetext.h"
#include "brimla/grid/gridcell.h"
#include "brimla/grid/gridcelldate.h"
#include "brimla/grid/gridcelltext.h"
#include "brimla/grid/gridctrl.h"
#include "platform/win/input.h"
#include "platform/win/msgqueue.h"
#include "tests/brimla/grid/gridfixture.h"

namespace {

using gridtest::GridTest;
using gridtest::Notice;
using gridtest::toolbarLog;

// A cell whose validation refuses the text "bad" and counts how often it is asked.
class RefusingCell : public CGridCell {
 public:
  BOOL ValidateEdit(const char* newText) override {
    // Counted before the comparison, so refused texts count as well.
    ++validations;
    return std::strcmp(newText, "bad") != 0;
  }
  int validations = 0;
};

// Puts a RefusingCell at (row, col) of the grid, which then owns it.
RefusingCell& refusingCellAt(CGridCtrl& grid, int row, int col) {
  // The order matters: the old cell's state is read and its slot refilled before it is deleted, so
  // the grid at no time points to a dead cell. The caller of SetCell has to delete the old one
  // here.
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
    // Setting the text may mark the cell as changed, so the mark is cleared after it, not before.
    // The notices go last, as placing the grid may have sent some.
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
    // An answer of -1 means refusal and 0 consent, for both notices.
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
    // Just the read-only flag is replaced; the last case needs it and the rest must run without
    // it.
    cell.SetState((cell.GetState() & ~GRIDS_READONLY) | c.cellState);
    host.beginLabelEditAnswer = c.beginAnswer;
    host.endLabelEditAnswer = c.endAnswer;
    host.notices.clear();
    // Three outcomes leave "old" behind by different ways. A refusal before the change ends it at
    // the first notice. The same text, or one the cell refuses, also ends after the begin notice.
    // A refusal at the end notice comes after both have been sent, and the earlier text has to be
    // put back.
    grid.ValidateAndSetItemText(1, 1, c.text);
    EXPECT_STREQ(grid.GetItemText(1, 1), c.kept) << c.what;
    // This asks whether an expectation is given, not whether it is true; an expected false is
    // still compared below.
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
    // A new cell for each case starts its validation count at 0 again; the previous case's cell is
    // deleted by the swap.
    RefusingCell& cell = refusingCellAt(grid, 1, 1);
    grid.SetItemText(1, 1, "old");
    grid.SetModified(FALSE);
    // The flag is set by hand so that its absence after the call shows that the end of the edit
    // took it away.
    grid.SetItemState(1, 1, grid.GetItemState(1, 1) | GRIDS_FOCUSED);
    host.notices.clear();
    // The count is read just before the call and compared as a difference, so refreshes from
    // earlier work do not matter.
    const int updates = toolbarLog().updates;
    grid.OnEndEditCell(1, 1, c.text);
    EXPECT_STREQ(grid.GetItemText(1, 1), c.kept) << c.what;
    if (c.modified) {
      EXPECT_EQ(grid.GetModified(1, 1) != FALSE, *c.modified) << c.what;
    }
    EXPECT_EQ(cell.validations, c.validations) << c.what;
    EXPECT_EQ(grid.GetItemState(1, 1) & GRIDS_FOCUSED, 0u) << c.what;
    // The end notice goes out in all three cases, even for an unchanged or refused text, and no
    // begin notice joins it.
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
  // Read again, since moving the focus cell may have refreshed the toolbar too.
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
  // Valid indexes are 0 to 2, so 3 is the first one past the end and -1 the last one before the
  // start, tried for rows and columns in turn.
  const Case cases[] = {{2, 2, "last"}, {-1, 2, ""}, {3, 2, ""}, {2, 3, ""}, {2, -1, ""}};
  for (const Case& c : cases) EXPECT_STREQ(grid.GetItemText(c.row, c.col), c.text) << c.row << "," << c.col;
}

TEST(GridEdit, TheTypedComparisonOfNoCellIsEqual) {
  CGridCtrl grid(2, 2);
  // The comparison takes its cells as LPARAM values, the way a sort callback receives its items; 0
  // stands for a null cell.
  const auto cell = reinterpret_cast<LPARAM>(grid.GetCell(1, 1));
  EXPECT_EQ(CGridCtrl::CellTypedCompare(0, cell, 0), 0);
  EXPECT_EQ(CGridCtrl::CellTypedCompare(cell, 0, 0), 0);
}

TEST_F(GridEditTest, AnEditOpensOnlyOnAnEditableCellTheOwnerLetsThrough) {
  struct Case {
    const char* what;
    BOOL gridEditable;
    UINT cellState;
    LRESULT beginAnswer;
    bool opens;
    std::vector<Notice> notices;
  };
  const Case cases[] = {
      {"an editable cell", TRUE, 0, 0, true, {{GRIDN_BEGINLABELEDIT, 2, 2}}},
      {"a read-only cell", TRUE, GRIDS_READONLY, 0, false, {}},
      {"a grid without editing", FALSE, 0, 0, false, {}},
      {"refused by the owner", TRUE, 0, -1, false, {{GRIDN_BEGINLABELEDIT, 2, 2}}},
  };
  for (const Case& c : cases) {
    grid.SetEditable(c.gridEditable);
    // The flag is cleared before the case's state is added, or the read-only cell of the second
    // case would spoil the later ones.
    grid.SetItemState(2, 2, (grid.GetItemState(2, 2) & ~GRIDS_READONLY) | c.cellState);
    host.beginLabelEditAnswer = c.beginAnswer;
    host.notices.clear();
    grid.OnEditCell(2, 2, CPoint(-1, -1), VK_LBUTTON);
    pump();
    EXPECT_EQ(grid.IsItemEditing(2, 2) != FALSE, c.opens) << c.what;
    EXPECT_EQ(host.notices, c.notices) << c.what << ": " << gridtest::describe(host.notices);
    // Closes the editor for the next case. It is also called where none was opened, and must cope
    // with that.
    grid.GetCell(2, 2)->EndEdit();
    pump();
    EXPECT_FALSE(grid.IsItemEditing(2, 2)) << c.what;
  }
}

// The texts of one column's non-fixed rows, top down.
std::vector<std::string> column(CGridCtrl& grid, int col) {
  std::vector<std::string> texts;
  for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
    texts.emplace_back(grid.GetItemText(row, col));
  return texts;
}

TEST_F(GridEditTest, TheTypedComparisonSortsDatesByDayAndRightJustifiedTextsByValue) {
  // Three days whose date texts do not sort as the days do.
  auto textOf = [](std::int32_t day) { return std::string(dayToDateText(day, 1)); };
  // Moves on a day at a time until the text of the day 30 days later no longer sorts after the
  // text of the day itself. The test thus needs no knowledge of the date format. If no such day
  // turns up before 41000, the assertion further down stops the test.
  std::int32_t early = 40000;
  while (early < 41000 && textOf(early + 30) > textOf(early)) ++early;
  // The rows start with the middle day, then the last, then the first, so they are in order in
  // neither direction.
  const std::int32_t days[] = {early + 30, early + 400, early};
  std::vector<std::string> byDay;
  for (std::int32_t day : {early, early + 30, early + 400}) byDay.push_back(textOf(day));
  ASSERT_LT(byDay[1], byDay[0]) << "the texts must not sort as the days do";
  // As plain texts these would sort as "10", "100", "9"; by value the order is 9, 10, 100.
  const char* numbers[] = {"10", "9", "100"};
  for (int row = 1; row <= 3; ++row) {
    // The type is changed before the text is set, so the text goes into the cell of the new type.
    grid.SetCellType(row, 1, RUNTIME_CLASS(GridCellDate));
    grid.SetItemText(row, 1, textOf(days[row - 1]).c_str());
    grid.SetCellType(row, 2, RUNTIME_CLASS(GridCellText));
    grid.GetCell(row, 2)->SetTextAndFormat(5, "", 'R');
    grid.SetItemText(row, 2, numbers[row - 1]);
  }
  ASSERT_TRUE(grid.SortItems(1, TRUE));
  EXPECT_EQ(column(grid, 1), byDay);
  ASSERT_TRUE(grid.SortItems(2, TRUE));
  EXPECT_EQ(column(grid, 2), (std::vector<std::string>{"9", "10", "100"}));
  ASSERT_TRUE(grid.SortItems(2, FALSE));
  EXPECT_EQ(column(grid, 2), (std::vector<std::string>{"100", "10", "9"}));
}

TEST_F(GridEditTest, AHeadingClickSortsAscendingThenTheOtherWay) {
  // The two columns need different row orders: column 1 gives "a" to row 3, while column 2 gives
  // "x" to row 2.
  const char* first[] = {"b", "c", "a"};
  const char* second[] = {"y", "x", "z"};
  for (int row = 1; row <= 3; ++row) {
    grid.SetItemText(row, 1, first[row - 1]);
    grid.SetItemText(row, 2, second[row - 1]);
  }
  grid.SetHeaderSort(TRUE);
  grid.SetEditable(FALSE);  // no editor opens when the click gives the grid the focus
  struct Step {
    int col;
    BOOL ascending;
    std::vector<std::string> texts;
  };
  // The steps build on each other. The second click on column 1 turns the order round, and the
  // first click on column 2 starts ascending again although the last sort was descending.
  const Step steps[] = {
      {1, TRUE, {"a", "b", "c"}},
      {1, FALSE, {"c", "b", "a"}},
      {2, TRUE, {"x", "y", "z"}},
  };
  for (const Step& step : steps) {
    // Without the jump in time, two clicks on the same heading would count as a double click.
    platform::advanceTestClock(GetDoubleClickTime() + 1);  // each click a single one
    clickCell(grid, 0, step.col);
    EXPECT_EQ(grid.GetSortColumn(), step.col);
    EXPECT_EQ(grid.GetSortAscending(), step.ascending) << step.col;
    EXPECT_EQ(column(grid, step.col), step.texts) << step.col;
  }
}

}  // namespace
