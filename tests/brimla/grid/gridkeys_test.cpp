/*
 * Checks how keys move the focus cell, leave the grid and change cells, in a range grid whose
 * cells open editors and in a check-box grid that opens none. Both fixtures share one grid member:
 * range tests build and place it themselves, while the check-box fixture does so in its SetUp,
 * tabs in and clears the notices of arrival. The tests then press keys and read the focus cell,
 * the focused control, the recorded notices or the cells' contents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimla/data/configlookup.h"
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridcellcheck.h"
#include "brimla/grid/gridctrl.h"
#include "platform/core/clipboard.h"
#include "platform/core/globalmem.h"
#include "platform/win/testinput.h"
#include "tests/brimla/grid/focusprobe.h"
#include "tests/brimla/grid/gridfixture.h"

namespace {

namespace input = platform::testinput;
using gridtest::cellName;
using gridtest::GridTest;
using gridtest::kAfterId;
using gridtest::kBeforeId;
using gridtest::Notice;

class GridKeysTest : public GridTest {
 protected:
  int focusedId() const { return gridtest::focusedControlId(grid); }
  // Tab from the edit before the grid lands on the first enterable cell. The grid must have been
  // placed already, or it isn't in the tab order to be entered.
  void enterFromBefore() {
    host.GetDlgItem(kBeforeId)->SetFocus();
    pump();
    press(VK_TAB);
  }

  CGridCtrl grid;
};

TEST_F(GridKeysTest, TabWalksTheEnterableCellsRowByRowAndThenLeavesTheGrid) {
  buildRangeGrid(grid);
  place(grid);
  enterFromBefore();
  // Rows 2 and 4 of the pattern column may not be entered.
  const std::vector<std::string> walk = {"1,1", "1,2", "1,3", "2,1", "2,2", "3,1", "3,2",
                                         "3,3", "4,1", "4,2", "5,1", "5,2", "5,3"};
  // The cell is checked before the key is pressed, so the 13th Tab, pressed on 5,3, is the one
  // that leaves the grid.
  for (std::size_t step = 0; step < walk.size(); ++step) {
    EXPECT_EQ(cellName(grid.GetFocusCell()), walk[step]) << "step " << step;
    EXPECT_EQ(focusedId(), gridtest::kGridId) << "step " << step;
    press(VK_TAB);
  }
  EXPECT_EQ(focusedId(), kAfterId);
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
}

TEST_F(GridKeysTest, ShiftTabWalksBackAndLeavesForThePreviousControl) {
  buildRangeGrid(grid);
  place(grid);
  enterFromBefore();
  press(VK_TAB);
  press(VK_TAB);
  press(VK_TAB);
  ASSERT_EQ(cellName(grid.GetFocusCell()), "2,1");
  const std::vector<std::string> walk = {"1,3", "1,2", "1,1"};
  for (const std::string& cell : walk) {
    press(VK_TAB, input::kShift);
    EXPECT_EQ(cellName(grid.GetFocusCell()), cell);
  }
  press(VK_TAB, input::kShift);
  EXPECT_EQ(focusedId(), kBeforeId);
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
}

TEST_F(GridKeysTest, ArrowsWithCtrlLeaveTheEditorAndMoveBetweenEnterableCells) {
  // The editor opened by the focus moves its caret with plain arrows; with Ctrl they end it and move the grid.
  buildRangeGrid(grid);
  place(grid);
  struct Case {
    const char* what;
    CCellID from;
    UINT key;
    const char* to;  // the focus cell after, or the control that took the focus
  };
  const Case cases[] = {
      {"down skips a blocked cell", CCellID(1, 3), VK_DOWN, "3,3"},
      {"down at the last row stays", CCellID(5, 1), VK_DOWN, "5,1"},
      {"up at the first row stays", CCellID(1, 2), VK_UP, "1,2"},
      {"right goes on in the next row", CCellID(2, 2), VK_RIGHT, "3,1"},
      {"left goes back a row", CCellID(3, 1), VK_LEFT, "2,2"},
      {"right at the last cell leaves forwards", CCellID(5, 3), VK_RIGHT, "after"},
      {"left at the first cell leaves backwards", CCellID(1, 1), VK_LEFT, "before"},
  };
  for (const Case& c : cases) {
    // The focus is taken first, because an earlier case may have left it in another control; then
    // the starting cell is set.
    grid.SetFocus();
    pump();
    grid.SetFocusCell(c.from);
    pump();
    ASSERT_EQ(cellName(grid.GetFocusCell()), cellName(c.from)) << c.what;
    ASSERT_EQ(focusedId(), gridtest::kGridId) << c.what;
    press(c.key, input::kControl);
    std::string now = cellName(grid.GetFocusCell());
    // Once the focus is outside the grid, the control's name replaces the cell's, so one string
    // covers both outcomes: Ctrl+Right from 2,2 gives "3,1", as 2,3 is closed, and from 5,3 it
    // gives "after".
    if (focusedId() == kAfterId) now = "after";
    if (focusedId() == kBeforeId) now = "before";
    EXPECT_EQ(now, c.to) << c.what;
  }
}

TEST_F(GridKeysTest, AKeyThatCannotMoveSendsNoNotification) {
  buildRangeGrid(grid);
  place(grid);
  enterFromBefore();
  host.notices.clear();
  press(VK_UP);
  EXPECT_EQ(cellName(grid.GetFocusCell()), "1,1");
  EXPECT_TRUE(host.notices.empty()) << gridtest::describe(host.notices);
}

TEST_F(GridKeysTest, AKeyboardMoveIsAnnouncedBeforeAndAfterAroundTheEndOfTheEdit) {
  buildRangeGrid(grid);
  place(grid);
  enterFromBefore();
  host.notices.clear();
  press(VK_TAB);
  // SELCHANGING names the target 1,2 while the edit in 1,1 is still open. Nothing was typed, so
  // the edit ends without GRIDN_TEXTCHANGED. The comparison is exact, so both SELCHANGED notices
  // are expected.
  const std::vector<Notice> expected = {
      {GRIDN_SELCHANGING, 1, 2},    {GRIDN_ENDLABELEDIT, 1, 1}, {GRIDN_EDITDONE, 1, 1},
      {GRIDN_BEGINLABELEDIT, 1, 2}, {GRIDN_SELCHANGED, 1, 2},   {GRIDN_SELCHANGED, 1, 2},
  };
  EXPECT_EQ(host.notices, expected) << gridtest::describe(host.notices);
}

// The check-box grid opens no editor: the grid itself keeps the keyboard focus and takes the keys.
class CheckGridKeysTest : public GridKeysTest {
 protected:
  void SetUp() override {
    GridKeysTest::SetUp();
    buildCheckGrid(grid, kRows);
    place(grid);
    enterFromBefore();
    ASSERT_EQ(::GetFocus(), grid.m_hWnd);
    host.notices.clear();
  }
  // The cast is unchecked, so call this for rows 1 to kRows and columns 0 and 1, which
  // buildCheckGrid made check cells.
  bool checked(int row, int col) { return static_cast<CGridCellCheck*>(grid.GetCell(row, col))->GetCheck() != FALSE; }

  static constexpr int kRows = 30;
};

TEST_F(CheckGridKeysTest, SpaceTogglesTheFocusCellAndTellsTheOwner) {
  ASSERT_EQ(cellName(grid.GetFocusCell()), "1,0");
  press(VK_SPACE);
  EXPECT_TRUE(checked(1, 0));
  ASSERT_FALSE(host.notices.empty());
  EXPECT_EQ(host.notices.front(), (Notice{GRIDN_CHECKCHANGED, 1, 0})) << gridtest::describe(host.notices);
  press(VK_SPACE);
  EXPECT_FALSE(checked(1, 0));
  EXPECT_FALSE(checked(1, 1));
}

TEST_F(CheckGridKeysTest, TheFocusCellIsAnnouncedToTheToolbarAndOnlyAMoveIsNotified) {
  const OmniCtrl* first = grid.GetCell(1, 0);
  ASSERT_FALSE(gridtest::toolbarLog().setups.empty());
  EXPECT_EQ(gridtest::toolbarLog().setups.back(), first);

  // SetUp left no notices, so the empty list shows that setting the cell already focused sends
  // nothing.
  grid.SetFocusCell(1, 0);
  EXPECT_TRUE(host.notices.empty()) << "the same cell while focused: " << gridtest::describe(host.notices);
  grid.SetFocusCell(2, 1);
  EXPECT_EQ(host.notices, (std::vector<Notice>{{GRIDN_SELCHANGED, 2, 1}})) << gridtest::describe(host.notices);
  EXPECT_EQ(gridtest::toolbarLog().setups.back(), static_cast<OmniCtrl*>(grid.GetCell(2, 1)));
}

TEST_F(CheckGridKeysTest, PageAndEndKeysMoveTheFocusFarAndHomeBringsItBack) {
  struct Case {
    const char* what;
    UINT key;
    UINT modifiers;
    std::string to;
  };
  const Case cases[] = {
      {"end goes to the last column", VK_END, input::kNone, "1,1"},
      {"home to the first", VK_HOME, input::kNone, "1,0"},
      {"ctrl+end to the last cell", VK_END, input::kControl, std::to_string(kRows) + ",1"},
      {"page up moves up by what scrolled", VK_PRIOR, input::kNone, ""},
      {"ctrl+home to the first cell", VK_HOME, input::kControl, "1,0"},
      {"page down moves down by what scrolled", VK_NEXT, input::kNone, ""},
  };
  // The cases form one chain, each starting where the last one ended: page up needs the ctrl+end
  // before it and page down the ctrl+home, or there would be nothing to scroll.
  for (const Case& c : cases) {
    const CCellID before = grid.GetFocusCell();
    const int topBefore = grid.GetTopLeftCell().row;
    press(c.key, c.modifiers);
    std::string expected = c.to;
    if (expected.empty()) {
      // An empty target stands for a move by the rows scrolled: if the top row goes from 20 to 10,
      // moved is -10 and focus row 30 becomes 20.
      const int moved = grid.GetTopLeftCell().row - topBefore;
      ASSERT_NE(moved, 0) << c.what;
      expected = cellName(CCellID(before.row + moved, before.col));
    }
    EXPECT_EQ(cellName(grid.GetFocusCell()), expected) << c.what;
    EXPECT_TRUE(grid.IsCellVisible(grid.GetFocusCell())) << c.what;
  }
}

TEST_F(CheckGridKeysTest, CtrlCCopiesTheFocusCellAndDeleteEmptiesTheSelection) {
  // The selection covers 2,0 and 3,0 and leaves out the focus cell 1,0, which tells apart what a
  // key works on: Ctrl+C takes D1, Delete empties D2 and D3.
  grid.SetSelectedRange(2, 0, 3, 0);
  press('C', input::kControl);
  ASSERT_TRUE(OpenClipboard(nullptr));
  const auto* text = static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))));
  EXPECT_STREQ(text, "D1") << "the focus cell, whatever is selected";
  GlobalUnlock(static_cast<HGLOBAL>(GetClipboardData(CF_TEXT)));
  CloseClipboard();

  press(VK_DELETE);
  EXPECT_STREQ(grid.GetItemText(1, 0), "D1");
  EXPECT_STREQ(grid.GetItemText(2, 0), "");
  EXPECT_STREQ(grid.GetItemText(3, 0), "");
  EXPECT_STREQ(grid.GetItemText(4, 0), "D4");
}

TEST_F(CheckGridKeysTest, CtrlVPastesAtTheFocusCellAndSelectsWhatItPasted) {
  // A comma starts a new column and CR LF a new row: p and q fill row 1, r goes to 2,0. The short
  // second line leaves 2,1 empty, yet the selection is the full rectangle from 1,0 to 2,1.
  copyToClipboard("p,q\r\nr");
  press('V', input::kControl);
  EXPECT_STREQ(grid.GetItemText(1, 0), "p");
  EXPECT_STREQ(grid.GetItemText(1, 1), "q");
  EXPECT_STREQ(grid.GetItemText(2, 0), "r");
  EXPECT_STREQ(grid.GetItemText(2, 1), "");
  EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 0, 2, 1));
}

TEST_F(CheckGridKeysTest, TabWithoutAFocusCellGoesToTheFirstOrTheLastEnterableCell) {
  struct Case {
    const char* what;
    UINT modifiers;
    std::string to;
  };
  const Case cases[] = {
      {"tab", input::kNone, "1,0"},
      {"shift+tab", input::kShift, std::to_string(kRows) + ",1"},
  };
  for (const Case& c : cases) {
    // Clears the focus cell while the window keeps the keyboard focus. Tab then comes in at the
    // front and Shift+Tab at the back, giving 1,0 and 30,1, instead of leaving the grid.
    grid.SetFocusCell(-1, -1);
    ASSERT_EQ(::GetFocus(), grid.m_hWnd) << c.what;
    press(VK_TAB, c.modifiers);
    EXPECT_EQ(cellName(grid.GetFocusCell()), c.to) << c.what;
    EXPECT_EQ(::GetFocus(), grid.m_hWnd) << c.what;
  }
}

TEST_F(CheckGridKeysTest, TheGridAsksForArrowsCharactersAndTabUnlessTabIsLeftToTheDialog) {
  // A dialog sends WM_GETDLGCODE to learn which keys a control handles itself. Without
  // DLGC_WANTTAB, Tab is left to the dialog's own walk through its controls.
  EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB));
  grid.SetWantsTab(FALSE);
  EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS));
}

}  // namespace
