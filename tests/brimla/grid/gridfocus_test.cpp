// Focus sequences through the whole room: the range grid in its host dialog, edited by the user while the
// focus goes to a modal dialog, to another control, or follows a scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "brimla/dialog/fieldhooks.h"
#include "brimla/dialog/jexmessbox.h"
#include "brimla/grid/gridcellint.h"
#include "brimla/grid/gridctrl.h"
#include "brimla/grid/inplaceedit.h"
#include "platform/win/testinput.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/grid/focusprobe.h"
#include "tests/brimla/grid/gridfixture.h"

namespace {

namespace input = platform::testinput;
using gridtest::cellName;
using gridtest::GridTest;
using gridtest::kCountColumn;
using gridtest::Notice;

// Far more rows than the grid's area can show, so that there is room to scroll by pages.
constexpr int kRows = 30;
constexpr const char* kBoxCaption = "Range check";

// The toolbar glue in the order the grid called it: "setup r,c" (the field's cell) and "update".
std::vector<std::string>& glue() {
  static std::vector<std::string> calls;
  return calls;
}
CGridCtrl* gluedGrid = nullptr;

// The hook receives the field as an OmniCtrl, so its cell is found by comparing addresses over the
// whole grid, with each cell cast to that base first. A control that is no cell of gluedGrid, or a
// call while gluedGrid is null, is logged as "setup ?".
void recordSetup(CWnd*, OmniCtrl* control) {
  std::string cell = "?";
  for (int row = 0; gluedGrid != nullptr && row < gluedGrid->GetRowCount(); ++row) {
    for (int col = 0; col < gluedGrid->GetColumnCount(); ++col) {
      if (static_cast<OmniCtrl*>(gluedGrid->GetCell(row, col)) == control) cell = cellName(CCellID(row, col));
    }
  }
  glue().push_back("setup " + cell);
}
void recordUpdate(CWnd*) { glue().push_back("update"); }

// The calls with each run of repeats (the same field set up again as the focus settles) counted once.
std::vector<std::string> runsOf(std::vector<std::string> calls) {
  // std::unique drops adjacent repeats: update, setup 1,2, setup 1,2 becomes update, setup 1,2,
  // while a setup that returns after an update stays. The parameter is a copy, so the log itself
  // is untouched.
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  return calls;
}

// The in-place editors open in the grid.
std::vector<CInPlaceEdit*> editorsIn(const CGridCtrl& grid) {
  std::vector<CInPlaceEdit*> editors;
  // Walks the grid's direct children. A handle with no permanent CWnd gives null, and so does a
  // child of another class, so neither is counted.
  for (HWND child = ::GetWindow(grid.m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (auto* editor = dynamic_cast<CInPlaceEdit*>(CWnd::FromHandlePermanent(child))) editors.push_back(editor);
  }
  return editors;
}

// The range grid stretched to 30 rows, with a log that keeps setup and update calls in one
// sequence; the base fixture's log holds them apart and can't show their order.
class GridFocusSequenceTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    buildRangeGrid(grid);
    grid.SetRowCount(kRows);
    for (int row = gridtest::kRangeRows; row < kRows; ++row) {
      grid.SetCellType(row, kCountColumn, RUNTIME_CLASS(GridCellInt));
    }
    place(grid);
    // Set after place, and the hooks after that, so that what the grid calls while it is being
    // placed isn't in this log; until then the hooks of GridTest::SetUp are in force.
    gluedGrid = &grid;
    FieldHooks hooks;
    hooks.setupToolbar = recordSetup;
    hooks.updateToolbar = recordUpdate;
    setFieldHooks(hooks);
    platform::advanceTestClock(10'000);
  }
  void TearDown() override {
    gluedGrid = nullptr;
    glue().clear();
    GridTest::TearDown();
  }

  // Clicks (1, Count), types "42" over its text, and clears the records.
  void editCount() {
    clickCell(grid, 1, kCountColumn);
    ASSERT_TRUE(grid.IsItemEditing(1, kCountColumn));
    type("42");
    // Cleared last, so a test sees just what follows the typing. At this point "42" is in the
    // editor, and the cell gets it when the edit ends.
    host.notices.clear();
    glue().clear();
  }
  int noticesOf(UINT code, int row, int col) const {
    return static_cast<int>(std::count(host.notices.begin(), host.notices.end(), Notice{code, row, col}));
  }
  // The one editor is open on the focus cell, over that cell, with the focus.
  void expectOneEditorOnTheFocusCell() {
    const std::vector<CInPlaceEdit*> editors = editorsIn(grid);
    ASSERT_EQ(editors.size(), 1u) << "one editor";
    const CCellID focus = grid.GetFocusCell();
    EXPECT_EQ(cellName(CCellID(editors[0]->GetRow(), editors[0]->GetColumn())), cellName(focus));
    EXPECT_TRUE(grid.IsItemEditing(focus.row, focus.col));
    EXPECT_EQ(::GetFocus(), editors[0]->m_hWnd);
    CRect placed;
    editors[0]->GetWindowRect(&placed);
    grid.ScreenToClient(&placed);
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(focus.row, focus.col, &cell));
    EXPECT_TRUE(cell.PtInRect(placed.CenterPoint()))
        << "editor at " << placed.left << "," << placed.top << ", cell at " << cell.left << "," << cell.top;
  }

  CGridCtrl grid;
};

TEST_F(GridFocusSequenceTest, AModalDialogOpenedWhileACellEditsCommitsOnceAndTheEditGoesOnAfter) {
  editCount();
  std::string focusWhileShown;
  // The action is registered before the box opens, since showMessageBox doesn't return until the
  // box is closed. It reads the cell while the box is still up, which shows that the commit came
  // with the loss of focus and not with the return.
  modaltest::User user({{modaltest::captioned(kBoxCaption), [&](HWND) {
                           focusWhileShown = grid.GetItemText(1, kCountColumn).GetString();
                           modaltest::press(VK_RETURN);
                         }}});
  EXPECT_EQ(showMessageBox("The range is not closed.", kBoxCaption, MB_OK, &host), IDOK);
  user.join();
  pump();

  EXPECT_EQ(focusWhileShown, "42") << "committed as the dialog took the focus";
  EXPECT_EQ(grid.GetItemText(1, kCountColumn), CString("42"));
  EXPECT_EQ(noticesOf(GRIDN_TEXTCHANGED, 1, kCountColumn), 1) << gridtest::describe(host.notices);
  EXPECT_EQ(noticesOf(GRIDN_EDITDONE, 1, kCountColumn), 1) << gridtest::describe(host.notices);
  EXPECT_EQ(gridtest::focusedControlId(grid), gridtest::kGridId) << "the focus comes back to the grid";
  EXPECT_EQ(cellName(grid.GetFocusCell()), "1,2");
  expectOneEditorOnTheFocusCell();
  EXPECT_EQ(input::controlText(::GetFocus()), "42") << "the text is kept";
  // The toolbar: refreshed as the edit ended, then given the cell again as its editor opened.
  EXPECT_EQ(runsOf(glue()), (std::vector<std::string>{"update", "setup 1,2"}));

  // The reopened editor still holds "42", so ending it changes nothing: the count of 1 is the
  // change from when the box opened.
  press(VK_RETURN);
  EXPECT_EQ(grid.GetItemText(1, kCountColumn), CString("42"));
  EXPECT_EQ(noticesOf(GRIDN_TEXTCHANGED, 1, kCountColumn), 1)
      << "no second change: " << gridtest::describe(host.notices);
}

TEST_F(GridFocusSequenceTest, AClickOnAnotherControlCommitsOnceAndLeavesTheFocusThere) {
  editCount();
  CWnd* after = host.GetDlgItem(gridtest::kAfterId);
  CRect area;
  after->GetWindowRect(&area);
  input::click(area.CenterPoint());
  pump();

  EXPECT_EQ(gridtest::focusedControlId(grid), gridtest::kAfterId);
  EXPECT_EQ(grid.GetItemText(1, kCountColumn), CString("42"));
  // The owner is asked first, then told of the new text, then that the edit is over. The middle
  // notice depends on changed text; an untouched edit ends without it.
  const std::vector<Notice> ended = {
      {GRIDN_ENDLABELEDIT, 1, kCountColumn}, {GRIDN_TEXTCHANGED, 1, kCountColumn}, {GRIDN_EDITDONE, 1, kCountColumn}};
  EXPECT_EQ(host.notices, ended) << gridtest::describe(host.notices);
  EXPECT_EQ(glue(), (std::vector<std::string>{"update"}));
  EXPECT_TRUE(editorsIn(grid).empty()) << "no editor left behind";
  EXPECT_FALSE(grid.IsItemEditing(1, kCountColumn));

  // Back into another cell: its field is set up on the toolbar as its editor opens.
  glue().clear();
  platform::advanceTestClock(10'000);
  clickCell(grid, 3, gridtest::kFromColumn);
  EXPECT_EQ(runsOf(glue()), (std::vector<std::string>{"setup 3,1"}));
  expectOneEditorOnTheFocusCell();
}

TEST_F(GridFocusSequenceTest, ScrollingWhileACellEditsCommitsItAndTheFocusAndEditorFollow) {
  struct Case {
    const char* what;
    std::function<void()> scroll;
    bool byKeyboard;  // the focus moves by the rows scrolled; else it follows the scroll (first visible row)
  };
  const Case cases[] = {
      {"the wheel", [this] { wheel(grid, -120); }, false},
      {"the scroll bar's line down",
       [this] {
         grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
         pump();
       },
       false},
      {"the scroll bar's page down",
       [this] {
         grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
         pump();
       },
       false},
      {"the scroll bar's bottom",
       [this] {
         grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
         pump();
       },
       false},
      {"Ctrl+Page Down", [this] { press(VK_NEXT, input::kControl); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid.SetFocusCell(-1, -1);  // so that the scroll back to the top moves no focus
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    // Emptied so that a "42" found later can't be left over from the previous case.
    grid.SetItemText(1, kCountColumn, "");
    editCount();
    const int topBefore = grid.GetTopLeftCell().row;
    c.scroll();
    const int top = grid.GetTopLeftCell().row;
    ASSERT_GT(top, topBefore) << "the grid scrolled";

    EXPECT_EQ(grid.GetItemText(1, kCountColumn), CString("42")) << "committed into its own cell";
    EXPECT_EQ(noticesOf(GRIDN_EDITDONE, 1, kCountColumn), 1) << gridtest::describe(host.notices);
    // With the keyboard the focus moves by as many rows as the top row: a top going from 1 to 8
    // takes it from row 1 to 1 + (8 - 1) = 8. Otherwise it lands on the new top row.
    const int focusRow = c.byKeyboard ? 1 + (top - topBefore) : top;
    EXPECT_EQ(cellName(grid.GetFocusCell()), cellName(CCellID(focusRow, kCountColumn)));
    expectOneEditorOnTheFocusCell();
    // Moving the focus off the grid closes the open editor, so the next case starts without one.
    host.GetDlgItem(gridtest::kAfterId)->SetFocus();
    pump();
    platform::advanceTestClock(10'000);
  }
}

TEST_F(GridFocusSequenceTest, ScrollingBackWithTheKeyboardBringsTheFocusAndEditorUp) {
  editCount();
  press(VK_NEXT, input::kControl);
  press(VK_NEXT, input::kControl);
  const int top = grid.GetTopLeftCell().row;
  const int focus = grid.GetFocusCell().row;
  ASSERT_GT(top, 1);
  // This goes into the editor that followed the focus down, in a Count cell with no text of its
  // own, so the commit must read exactly "7".
  type("7");
  press(VK_PRIOR, input::kControl);
  // Positive when the grid went up: from top row 15 back to 8 is 7 rows, and the focus must rise
  // by the same 7.
  const int moved = top - grid.GetTopLeftCell().row;
  ASSERT_GT(moved, 0);
  EXPECT_EQ(grid.GetItemText(focus, kCountColumn), CString("7")) << "committed into its own cell";
  EXPECT_EQ(cellName(grid.GetFocusCell()), cellName(CCellID(focus - moved, kCountColumn)));
  expectOneEditorOnTheFocusCell();
}

}  // namespace

namespace {

// Two ways for the focus to stay on 1,2 while the wheel moves its row out of view. The edit must
// then be committed and closed without a new one opening, and the keyboard focus stays with the
// grid so that typing can resume.
TEST_F(GridFocusSequenceTest, AFocusCellLeftOutOfViewByTheScrollEndsItsEditIntoIt) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"scroll-focus mode 5 keeps the focus cell", [this] { grid.SetScrollFocusMode(5); }},
      {"no enterable cell comes into view",
       [this] {
         for (int row = 2; row < kRows; ++row) grid.SetEnterState(0, static_cast<short>(row), enterStateAll);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    editCount();
    wheel(grid, -120);
    ASSERT_GT(grid.GetTopLeftCell().row, 1);
    EXPECT_EQ(cellName(grid.GetFocusCell()), "1,2");
    EXPECT_EQ(grid.GetItemText(1, kCountColumn), CString("42")) << "committed into its own cell";
    EXPECT_TRUE(editorsIn(grid).empty()) << "no editor left over the cells that scrolled under it";
    EXPECT_EQ(gridtest::focusedControlId(grid), gridtest::kGridId);
    // The cell holds "42" by now; the new editor shows "5" alone, so typing replaces the text
    // instead of adding to it.
    type("5");
    EXPECT_EQ(grid.GetTopLeftCell().row, 1) << "typing brings the focus cell back into view";
    expectOneEditorOnTheFocusCell();
    EXPECT_EQ(input::controlText(::GetFocus()), "5");

    host.GetDlgItem(gridtest::kAfterId)->SetFocus();
    pump();
    // The settings outlive a case, so they are undone here; otherwise mode 5 would still hold the
    // focus in the second case and hide what closed rows do. The second call also opens the
    // pattern cells that buildRangeGrid had closed.
    grid.SetScrollFocusMode(2);
    grid.SetEnterState(1, enterStateAll, enterStateAll);
    platform::advanceTestClock(10'000);
  }
}

}  // namespace
