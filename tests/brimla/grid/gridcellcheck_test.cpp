/*
 * Checks where a check cell places its box, how it draws and measures it, and which input toggles
 * it. The geometry tests draw on a recording DC, since the placement is known only from the last
 * drawing. The input tests place a grid in the fixture's host and paint it where a box position is
 * needed. They then click or press keys and compare the check state with the notices the owner
 * received. Toggling by the user sends a notice; setting the check from the program does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brimla/grid/gridcellcheck.h"
#include "brimla/grid/gridctrl.h"
#include "platform/gdi/classiclook.h"
#include "platform/gdi/syscolors.h"
#include "tests/brimla/grid/celldrawing.h"
#include "platform/win/testinput.h"
#include "tests/brimla/grid/gridfixture.h"

namespace {

using gridtest::GridTest;
using gridtest::Notice;
using gridtest::RecordingSurface;

constexpr int kMargin = 2;

// A grid of check cells below a heading row, the one at (1, 1) with a margin of 2.
class CheckCell : public ::testing::Test {
 protected:
  void SetUp() override {
    // The box is as large as a scroll bar arrow is wide, and the rectangles below are written out
    // for 17 pixels. Another metric stops the tests here instead of failing them one by one.
    ASSERT_EQ(GetSystemMetrics(SM_CXHSCROLL), 17);
    ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellCheck)));
    check().SetMargin(kMargin);
  }
  CGridCellCheck& check() { return *static_cast<CGridCellCheck*>(grid.GetCell(1, 1)); }

  CGridCtrl grid{2, 2, 1, 0};
  RecordingSurface surface;
};

TEST_F(CheckCell, TheBoxSitsInTheLastDrawnRectangleByTheCellsFormat) {
  struct Case {
    const char* what;
    UINT format;
    CRect drawnIn;
    CRect box;
  };
  // Centred across, the box has 42 pixels on its left and 41 on its right; centred down, 7 above
  // and 6 below. A height of 15 cannot hold the box with two margins (21), so it ends one pixel
  // below the rectangle, at 9..26, and DT_VCENTER makes no difference.
  const Case cases[] = {
      {"top left, inside the margin", DT_LEFT, CRect(10, 10, 110, 40), CRect(12, 12, 29, 29)},
      {"centred across", DT_CENTER, CRect(10, 10, 110, 40), CRect(52, 12, 69, 29)},
      {"centred down", DT_VCENTER, CRect(10, 10, 110, 40), CRect(12, 17, 29, 34)},
      {"a cell lower than the box and its margins", DT_LEFT, CRect(10, 10, 110, 25), CRect(12, 9, 29, 26)},
      {"lower, centred down as well", DT_VCENTER, CRect(10, 10, 110, 25), CRect(12, 9, 29, 26)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(grid.SetItemFormat(1, 1, c.format));
    // Drawing has to come first: GetCheckPlacement answers for the rectangle drawn last, not for
    // the cell's place in the grid.
    ASSERT_TRUE(check().Draw(surface.dc(), 1, 1, c.drawnIn, TRUE)) << c.what;
    EXPECT_EQ(check().GetCheckPlacement(1, 1), c.box) << c.what;
  }
}

TEST_F(CheckCell, TheBoxIsDrawnLastShowingTheCheckAndWhetherItIsEnabled) {
  struct Case {
    BOOL enabled, checked;
    UINT state;
  };
  const Case cases[] = {
      {TRUE, FALSE, DFCS_BUTTONCHECK},
      {TRUE, TRUE, DFCS_BUTTONCHECK | DFCS_CHECKED},
      {FALSE, FALSE, DFCS_BUTTONCHECK | DFCS_INACTIVE},
      {FALSE, TRUE, DFCS_BUTTONCHECK | DFCS_INACTIVE | DFCS_CHECKED},
  };
  ASSERT_TRUE(grid.SetItemFormat(1, 1, DT_LEFT));
  for (const Case& c : cases) {
    // Disabling comes before setting the check, so the last case also shows that the program can
    // still check a disabled box.
    check().SetCheckEnabled(c.enabled);
    check().SetCheck(c.checked);
    RecordingSurface expected;
    CRect box(12, 12, 29, 29);
    expected.dc()->DrawFrameControl(&box, DFC_BUTTON, c.state);
    const std::vector<std::string> boxDrawn = expected.drawn();
    surface.clear();
    ASSERT_TRUE(check().Draw(surface.dc(), 1, 1, CRect(10, 10, 110, 40), TRUE));
    const std::vector<std::string> drawn = surface.drawn();
    // The box must be preceded by other drawing. The assertion also guards the iterator arithmetic
    // below, which steps back from the end by the length of the box's own operations.
    ASSERT_GT(drawn.size(), boxDrawn.size());
    EXPECT_EQ(std::vector<std::string>(drawn.end() - static_cast<std::ptrdiff_t>(boxDrawn.size()), drawn.end()),
              boxDrawn)
        << c.enabled << c.checked;
  }
}

TEST_F(CheckCell, TheTextStartsRightOfTheBoxButNotBeyondTheCell) {
  struct Case {
    CRect rect;
    LONG left;
  };
  // The box and two margins take 17 + 4 = 21 pixels. In the cell 40..50 that would put the text at
  // 61, so the left side stops at the right edge, 50, and the rectangle is empty rather than
  // reversed.
  const Case cases[] = {{CRect(0, 0, 100, 20), 17 + 2 * kMargin}, {CRect(40, 0, 50, 20), 50}};
  for (const Case& c : cases) {
    CRect rect = c.rect;
    EXPECT_TRUE(check().GetTextRect(&rect));
    EXPECT_EQ(rect.left, c.left);
    EXPECT_EQ(rect.right, c.rect.right);
  }
}

TEST_F(CheckCell, TheCellExtentMakesRoomForTheBox) {
  check().SetText("abc");
  // A plain cell with the same grid, margin and text supplies the extent without a box.
  CGridCell plain;
  plain.SetGrid(&grid);
  plain.SetMargin(kMargin);
  plain.SetText("abc");
  const CSize text = plain.GetCellExtent(surface.dc());
  const CSize extent = check().GetCellExtent(surface.dc());
  EXPECT_EQ(extent.cx, text.cx + 17 + 2 * kMargin);
  EXPECT_EQ(extent.cy, std::max<LONG>(text.cy, 17 + 2 * kMargin));
  LOGFONT tiny = gridtest::fixedMetricFont();
  // With a font 4 pixels high the box and its margins, 21 pixels, are taller than the text and
  // decide the height.
  tiny.lfHeight = -4;
  check().SetFont(&tiny);
  EXPECT_EQ(check().GetCellExtent(surface.dc()).cy, 17 + 2 * kMargin);
}

TEST_F(GridTest, TheSpaceBarHookTogglesAnEnterableEnabledCheckAndTellsTheOwner) {
  struct Case {
    const char* what;
    int enterState;
    BOOL enabled;
    BOOL checkedAfter;
    std::vector<Notice> notices;
  };
  const Case cases[] = {
      {"enterable and enabled", 1, TRUE, TRUE, {{GRIDN_CHECKCHANGED, 2, 1}}},
      {"any nonzero enter state", 3, TRUE, TRUE, {{GRIDN_CHECKCHANGED, 2, 1}}},
      {"not enterable", 0, TRUE, FALSE, {}},
      {"disabled", 1, FALSE, FALSE, {}},
  };
  for (const Case& c : cases) {
    CGridCtrl grid;
    buildCheckGrid(grid, 3);
    place(grid);
    auto* check = static_cast<CGridCellCheck*>(grid.GetCell(2, 1));
    check->SetEnterState(c.enterState);
    check->SetCheckEnabled(c.enabled);
    // Cleared after the setup, so only notices caused by the key are compared.
    host.notices.clear();
    check->OnKeyPress(2, 1, VK_SPACE);
    EXPECT_EQ(check->GetCheck(), c.checkedAfter) << c.what;
    EXPECT_EQ(host.notices, c.notices) << c.what << ": " << gridtest::describe(host.notices);
  }
}

TEST_F(GridTest, TheProgramsSetCheckAnswersThePreviousStateAndTellsNoOne) {
  CGridCtrl grid;
  buildCheckGrid(grid, 2);
  place(grid);
  auto* check = static_cast<CGridCellCheck*>(grid.GetCell(1, 0));
  host.notices.clear();
  EXPECT_FALSE(check->SetCheck(TRUE));
  EXPECT_TRUE(check->SetCheck(FALSE));
  // Repeating the call separates the previous state from the mere fact of a change: the box was
  // already clear, so the answer is FALSE.
  EXPECT_FALSE(check->SetCheck(FALSE));
  EXPECT_FALSE(check->GetCheck());
  EXPECT_TRUE(host.notices.empty()) << gridtest::describe(host.notices);
}

TEST(CheckCellPress, APressOnACheckCellMarksItReadOnlySoNoEditorOpens) {
  struct Case {
    int enterState;
    BOOL enabled;
    bool readOnly;
  };
  // Only a press that could toggle the box marks the cell. The other two presses leave the mark as
  // it was.
  const Case cases[] = {{1, TRUE, true}, {0, TRUE, false}, {1, FALSE, false}};
  for (const Case& c : cases) {
    CGridCellCheck check;
    check.SetEnterState(c.enterState);
    check.SetCheckEnabled(c.enabled);
    check.OnClickDown(CPoint(3, 3));
    EXPECT_EQ(check.IsReadOnly() != FALSE, c.readOnly) << c.enterState << c.enabled;
  }
}

TEST_F(GridTest, EditingACheckCellOpensNoEditorButSetsUpTheToolbar) {
  CGridCtrl grid;
  buildCheckGrid(grid, 2);
  place(grid);
  auto* check = static_cast<CGridCellCheck*>(grid.GetCell(1, 1));
  // Stands in for the mark a press leaves behind. Edit has to take it back, or the cell would stay
  // read-only.
  check->readOnly = 1;
  EXPECT_TRUE(check->Edit(1, 1, CRect(0, 0, 50, 20), CPoint(1, 1), inPlaceEditId, VK_LBUTTON));
  EXPECT_EQ(check->readOnly, 0);
  EXPECT_FALSE(check->IsEditing());
  EXPECT_EQ(check->GetEditWnd(), nullptr);
  EXPECT_EQ(grid.GetDlgItem(static_cast<int>(inPlaceEditId)), nullptr);
  ASSERT_EQ(gridtest::toolbarLog().setups.size(), 1u);
  EXPECT_EQ(gridtest::toolbarLog().setups[0], static_cast<OmniCtrl*>(check));
}

}  // namespace

namespace {

// A screen point inside the check box of a drawn cell, or on its text.
POINT onBox(CGridCtrl& grid, int row, int col) {
  auto* check = static_cast<CGridCellCheck*>(grid.GetCell(row, col));
  // Needs a cell that has been painted, as the placement comes from the last drawing. The click
  // takes screen coordinates, hence the conversion.
  POINT point = check->GetCheckPlacement(row, col).CenterPoint();
  grid.ClientToScreen(&point);
  return point;
}
POINT onText(CGridCtrl& grid, int row, int col) {
  CRect rect;
  grid.GetCellRect(row, col, &rect);
  // Three pixels in from the right edge lies beyond the box only if the column is wide enough.
  POINT point{rect.right - 3, (rect.top + rect.bottom) / 2};
  grid.ClientToScreen(&point);
  return point;
}

// The check notices among what the owner heard.
std::vector<Notice> toggles(const std::vector<Notice>& notices) {
  std::vector<Notice> found;
  for (const Notice& n : notices) {
    // A click also causes notices about other things, which would make an exact comparison fail.
    if (n.code == GRIDN_CHECKCHANGED) found.push_back(n);
  }
  return found;
}

TEST_F(GridTest, AClickInsideTheBoxTogglesItAndTellsTheOwnerAClickOnTheTextDoesNot) {
  CGridCtrl grid;
  buildCheckGrid(grid, 3);
  place(grid);
  // Widened so that box and text lie well apart, then painted so that onBox has a placement to
  // read.
  grid.SetColumnWidth(0, 120);
  grid.Invalidate();
  grid.UpdateWindow();
  pump();
  auto* check = static_cast<CGridCellCheck*>(grid.GetCell(2, 0));
  struct Step {
    const char* what;
    bool onTheBox;
    BOOL checkedAfter;
  };
  const Step steps[] = {
      {"on the box", true, TRUE},
      {"on the text", false, TRUE},
      {"on the box again", true, FALSE},
  };
  // The steps build on one another: the check carries over, so the third click clears what the
  // first one set.
  for (const Step& s : steps) {
    host.notices.clear();
    platform::testinput::click(s.onTheBox ? onBox(grid, 2, 0) : onText(grid, 2, 0));
    pump();
    EXPECT_EQ(check->GetCheck(), s.checkedAfter) << s.what;
    const std::vector<Notice> expected =
        s.onTheBox ? std::vector<Notice>{{GRIDN_CHECKCHANGED, 2, 0}} : std::vector<Notice>{};
    EXPECT_EQ(toggles(host.notices), expected) << s.what << ": " << gridtest::describe(host.notices);
    EXPECT_TRUE(check->IsReadOnly()) << s.what;
    EXPECT_FALSE(check->IsEditing()) << s.what;
  }
}

TEST_F(GridTest, ACheckCellThatCannotBeEnteredOrIsDisabledIgnoresClicks) {
  for (bool disable : {false, true}) {
    CGridCtrl grid;
    buildCheckGrid(grid, 3);
    place(grid);
    auto* check = static_cast<CGridCellCheck*>(grid.GetCell(1, 1));
    if (disable) {
      check->SetCheckEnabled(FALSE);
    } else {
      // Arguments are the state, then row and column.
      grid.SetEnterState(0, 1, 1);
    }
    grid.Invalidate();
    grid.UpdateWindow();
    pump();
    host.notices.clear();
    platform::testinput::click(onBox(grid, 1, 1));
    pump();
    EXPECT_FALSE(check->GetCheck()) << disable;
    EXPECT_TRUE(toggles(host.notices).empty()) << disable << ": " << gridtest::describe(host.notices);
  }
}

TEST_F(GridTest, TheSpaceBarTogglesTheFocusedCheckWhereverTheMouseIs) {
  CGridCtrl grid;
  buildCheckGrid(grid, 3);
  place(grid);
  clickCell(grid, 3, 1);
  auto* check = static_cast<CGridCellCheck*>(grid.GetCell(3, 1));
  // Read after the click that moves the focus, so the comparison holds whatever that click did to
  // the check.
  const BOOL before = check->GetCheck();
  host.notices.clear();
  press(VK_SPACE);
  EXPECT_NE(check->GetCheck(), before);
  EXPECT_EQ(toggles(host.notices), (std::vector<Notice>{{GRIDN_CHECKCHANGED, 3, 1}}))
      << gridtest::describe(host.notices);
}

}  // namespace
