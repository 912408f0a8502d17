/*
 * Drives a placed grid with simulated wheel turns, clicks and drags and checks what comes of them:
 * scroll requests, notices to the owner, focus and editing, row and column sizes, the cursor, and
 * the pixels shown. Both fixtures build the range grid and place it in the host window before the
 * test body starts. Input then goes in at screen positions, pump() lets the grid act on it, and
 * the result is read last. The host's notice list and the test clock carry over from step to step,
 * so tests empty the list before the step they measure and advance the clock between clicks that
 * must not pair up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brimla/grid/gridctrl.h"
#include "brimla/grid/inplaceedit.h"
#include "platform/win/cursor.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "tests/brimla/grid/gridfixture.h"
#include "tests/brimla/grid/gridlayout.h"
#include "tests/platform/win/dialogtesting.h"

namespace {

using gridtest::GridTest;
namespace input = platform::testinput;

// A grid that records the scroll requests it receives.
class ScrollRecordingGrid : public CGridCtrl {
 public:
  // Low words of the WM_VSCROLL messages in order of arrival; it keeps growing until a test clears
  // it.
  std::vector<UINT> scrolls;

 protected:
  // Records first and then hands the message on, so the grid still scrolls as usual. The low word
  // alone is kept because the high word of WM_VSCROLL can hold a thumb position. WM_HSCROLL is not
  // recorded.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL) scrolls.push_back(LOWORD(wParam));
    return CGridCtrl::WindowProc(message, wParam, lParam);
  }
};

class GridWheelTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    buildRangeGrid(grid);
    place(grid);
  }

  ScrollRecordingGrid grid;
};

// With a line count the expected number of requests is lines times delta over 120, the fraction
// dropped: 3 lines at 60 make 1.5, so one. In page mode whole notches count: 200 makes one page
// and 60 none. The cases share one grid, and the counts leave no room for a remainder from the
// case before, since the half line left by 60 would be completed by the 20 that follows.
TEST_F(GridWheelTest, EachWholeNotchScrollsByTheGridsWheelLines) {
  struct Case {
    UINT lines;
    int delta;
    std::vector<UINT> scrolls;
  };
  // All bits set, the value Windows uses for scrolling by a page per notch; the failure message
  // casts it to int and so prints it as -1.
  const UINT page = static_cast<UINT>(-1);
  const Case cases[] = {
      {3, 120, {SB_LINEUP, SB_LINEUP, SB_LINEUP}},
      {3, -120, {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}},
      {3, 60, {SB_LINEUP}},
      {3, 20, {}},
      {1, 240, {SB_LINEUP, SB_LINEUP}},
      {page, 120, {SB_PAGEUP}},
      {page, -360, {SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN}},
      {page, 60, {}},
      {page, 200, {SB_PAGEUP}},
  };
  // Windows sends wheel messages to the window that has the focus.
  grid.SetFocus();
  for (const Case& c : cases) {
    grid.SetWheelScrollLines(c.lines);
    grid.scrolls.clear();
    wheel(grid, c.delta);
    EXPECT_EQ(grid.scrolls, c.scrolls) << "lines " << static_cast<int>(c.lines) << ", delta " << c.delta;
  }
}

TEST_F(GridWheelTest, TheWheelScrollsTheGridWhileItsEditorHasTheFocus) {
  auto* editor = CInPlaceEdit::Open(&grid, CRect(40, 20, 100, 38), 0, inPlaceEditId, 1, 1, "", VK_LBUTTON, nullptr);
  pump();
  // Without the focus in the editor the turn would be the plain case of the test above and prove
  // nothing about passing it on.
  ASSERT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(editor));
  grid.SetWheelScrollLines(2);
  grid.scrolls.clear();
  wheel(grid, -120);
  EXPECT_EQ(grid.scrolls, (std::vector<UINT>{SB_LINEDOWN, SB_LINEDOWN}));
  // The edit is ended and its messages are handled before the fixture goes away; the pointer is
  // not used after this.
  editor->EndEdit();
  pump();
}

using gridtest::Notice;

// The notices the mouse handlers send (and the posted click), leaving out those of the focus and edit steps.
std::vector<Notice> mouseNotices(const std::vector<Notice>& notices) {
  std::vector<Notice> found;
  for (const Notice& n : notices) {
    // Order and repeats are kept, because callers compare the result with an exact sequence.
    // GRIDN_SELCHANGED, GRIDN_ENDLABELEDIT and GRIDN_EDITDONE are among the codes dropped, so a
    // test that needs them reads host.notices itself.
    const bool mouse = n.code == GRIDN_SELCHANGING || n.code == static_cast<UINT>(NM_CLICK) ||
                       n.code == static_cast<UINT>(NM_DBLCLK) || n.code == static_cast<UINT>(NM_RCLICK) ||
                       n.code == BN_CLICKED;
    if (mouse) found.push_back(n);
  }
  return found;
}

class GridMouseTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    buildRangeGrid(grid);
    place(grid);
    // Building and placing may already have sent notices; the tests start from an empty list.
    host.notices.clear();
  }
  // A click well apart in time from the one before, so never part of a double click.
  void clickApart(int row, int col, input::Button button = input::Button::left) {
    platform::advanceTestClock(10'000);
    input::click(cellCentre(grid, row, col), button);
    pump();
  }
  // A point on the divider at the right of a column, in the heading row, in client coordinates.
  CPoint dividerRightOf(int col) {
    CRect heading;
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(grid.GetCellRect(0, col, &heading));
    // The right edge of a cell rectangle is its last pixel, so one less is still inside this
    // column: for a cell from 50 to 99 the point is at 98.
    return CPoint(heading.right - 1, (heading.top + heading.bottom) / 2);
  }
  // The input functions take screen coordinates, so client points pass through here first; results
  // of cellCentre() go to them as they are.
  POINT onScreen(CPoint client) const {
    POINT point{client.x, client.y};
    grid.ClientToScreen(&point);
    return point;
  }
  // What the grid's client area shows, row by row.
  std::vector<COLORREF> clientPixels() {
    // Paints still pending are carried out first, so two readings differ only by what the test did
    // between them.
    pump();
    POINT origin{0, 0};
    grid.ClientToScreen(&origin);
    CRect window;
    grid.GetWindowRect(&window);
    CRect client;
    grid.GetClientRect(&client);
    // The image is of the whole window, frame included, so each client point is shifted by the
    // distance from the window's corner to the client's. With a frame of 2 pixels client point (0,
    // 0) is read at (2, 2).
    const dialogtest::WindowImage image(grid.GetSafeHwnd());
    std::vector<COLORREF> pixels;
    // Pixel (x, y) ends up at index y * width + x. Readings can be compared only while the client
    // size stays the same.
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) pixels.push_back(image.at(origin.x - window.left + x, origin.y - window.top + y));
    }
    return pixels;
  }
  // Cursors are compared by their standard id and not by handle.
  static int cursorNow() { return platform::standardCursorId(GetCursor()); }
  static int standard(LPCSTR id) { return platform::standardCursorId(LoadCursor(nullptr, id)); }

  CGridCtrl grid;
};

TEST_F(GridMouseTest, LeftClicksNotifyTheOwnerInOrder) {
  const int count = gridtest::kCountColumn;
  const int pattern = gridtest::kPatternColumn;
  struct Case {
    const char* what;
    int row;
    int col;
    BOOL editable;
    std::vector<Notice> notices;
  };
  const std::vector<Notice> nothing;
  // One single click is expected to give this whole sequence, NM_DBLCLK included, although
  // clickApart() rules out a double click. BN_CLICKED names no cell, hence -1, -1.
  auto clicked = [](int row, int col) {
    return std::vector<Notice>{{GRIDN_SELCHANGING, row, col},
                               {static_cast<UINT>(NM_CLICK), row, col},
                               {static_cast<UINT>(NM_DBLCLK), row, col},
                               {BN_CLICKED, -1, -1}};
  };
  // No case clicks a cell that an earlier one clicked. A click on the text of the cell that
  // already has the grid's focus gives a shorter list, as the next test shows, and would not match
  // clicked().
  const Case cases[] = {
      {"an enterable cell", 1, count, TRUE, clicked(1, count)},
      {"a cell that cannot be entered", 2, pattern, TRUE, nothing},
      {"a column heading", 0, count, TRUE, clicked(0, count)},
      {"a row heading", 3, 0, TRUE, clicked(3, 0)},
      {"a cell of a grid that cannot be edited", 4, count, FALSE, clicked(4, count)},
  };
  for (const Case& c : cases) {
    grid.SetEditable(c.editable);
    // Emptied after SetEditable(), so that only the click can add to the list.
    host.notices.clear();
    clickApart(c.row, c.col);
    EXPECT_EQ(mouseNotices(host.notices), c.notices) << c.what << ": " << gridtest::describe(host.notices);
  }
}

TEST_F(GridMouseTest, AClickOnACellsTextFocusesItAndOpensItsEditor) {
  clickApart(1, gridtest::kCountColumn);
  EXPECT_EQ(grid.GetFocusCell(), CCellID(1, gridtest::kCountColumn));
  EXPECT_TRUE(grid.GetCell(1, gridtest::kCountColumn)->IsEditing());

  // The click is refused as a whole: the focus cell stays the one clicked before.
  clickApart(2, gridtest::kPatternColumn);
  EXPECT_EQ(grid.GetFocusCell(), CCellID(1, gridtest::kCountColumn)) << "a cell that cannot be entered";

  // The focus cell's editor closed (the focus elsewhere), a press on its text prepares the edit and the
  // release opens it: no selection is begun and no click reported.
  host.GetDlgItem(gridtest::kAfterId)->SetFocus();
  pump();
  ASSERT_EQ(CWnd::GetFocus(), host.GetDlgItem(gridtest::kAfterId));
  // The grid remembers its focus cell while another control has the keyboard focus; the shorter
  // click sequence below depends on that.
  ASSERT_EQ(grid.GetFocusCell(), CCellID(1, gridtest::kCountColumn));
  ASSERT_FALSE(grid.GetCell(1, gridtest::kCountColumn)->IsEditing());
  host.notices.clear();
  clickApart(1, gridtest::kCountColumn);
  EXPECT_TRUE(grid.GetCell(1, gridtest::kCountColumn)->IsEditing());
  const std::vector<Notice> expected = {{static_cast<UINT>(NM_DBLCLK), 1, gridtest::kCountColumn},
                                        {BN_CLICKED, -1, -1}};
  EXPECT_EQ(mouseNotices(host.notices), expected) << gridtest::describe(host.notices);
}

TEST_F(GridMouseTest, ARightClickEndsTheEditFocusesTheCellAndOpensItsEditor) {
  clickApart(1, gridtest::kFromColumn);
  ASSERT_TRUE(grid.GetCell(1, gridtest::kFromColumn)->IsEditing());

  host.notices.clear();
  clickApart(2, gridtest::kPatternColumn, input::Button::right);
  // The unfiltered list is checked here: a right click on a cell that cannot be entered sends
  // nothing at all and leaves the open editor alone.
  EXPECT_TRUE(host.notices.empty()) << gridtest::describe(host.notices);
  EXPECT_TRUE(grid.GetCell(1, gridtest::kFromColumn)->IsEditing());

  clickApart(3, gridtest::kCountColumn, input::Button::right);
  EXPECT_FALSE(grid.GetCell(1, gridtest::kFromColumn)->IsEditing());
  EXPECT_EQ(grid.GetFocusCell(), CCellID(3, gridtest::kCountColumn));
  EXPECT_TRUE(grid.GetCell(3, gridtest::kCountColumn)->IsEditing());
  const Notice ended{GRIDN_EDITDONE, 1, gridtest::kFromColumn};
  // Asserted first because front() and end() - 2 below are valid only when there are enough
  // entries.
  ASSERT_GE(host.notices.size(), 3u);
  // The order is pinned at both ends: the old edit ends first, and the change of selection and the
  // right click come last. GRIDN_EDITDONE has only to occur somewhere, so other notices in between
  // do not fail the test.
  EXPECT_EQ(host.notices.front().code, GRIDN_ENDLABELEDIT) << gridtest::describe(host.notices);
  EXPECT_NE(std::find(host.notices.begin(), host.notices.end(), ended), host.notices.end());
  const std::vector<Notice> tail(host.notices.end() - 2, host.notices.end());
  const std::vector<Notice> expectedTail = {{GRIDN_SELCHANGED, 3, gridtest::kCountColumn},
                                            {static_cast<UINT>(NM_RCLICK), 3, gridtest::kCountColumn}};
  EXPECT_EQ(tail, expectedTail) << gridtest::describe(host.notices);
}

TEST_F(GridMouseTest, DraggingADividerSetsTheSizeToThePointerWithinTheClip) {
  grid.SetColumnResize(TRUE);
  grid.SetRowResize(TRUE);
  struct Case {
    const char* what;
    bool columns;
    int moveBy;  // along the axis, from the press on the divider
    int size;    // -1: unchanged, -2: the pointer less the leading edge, else at most this
  };
  const Case cases[] = {
      {"a column divider released without moving", true, 0, -1},
      {"a column divider dragged right", true, 30, -2},
      {"a column divider dragged left", true, -20, -2},
      {"a column divider dragged past the column's left edge", true, -400, 0},
      {"a row divider dragged down", false, 12, -2},
      {"a row divider dragged up", false, -5, -2},
      {"a row divider released without moving", false, 0, -1},
  };
  const int col = gridtest::kFromColumn;
  const int row = 2;
  for (const Case& c : cases) {
    // Reads the live size each time it is called, so it serves both before and after the drag.
    auto sizeNow = [&] { return c.columns ? grid.GetColumnWidth(col) : grid.GetRowHeight(row); };
    const int before = sizeNow();
    CRect heading;
    // The rectangle comes from the heading row or column, where dividers can be grabbed.
    ASSERT_TRUE(c.columns ? grid.GetCellRect(0, col, &heading) : grid.GetCellRect(row, 0, &heading));
    const int leading = c.columns ? heading.left : heading.top;
    const CPoint press = c.columns ? CPoint(heading.right - 1, heading.CenterPoint().y)
                                   : CPoint(heading.CenterPoint().x, heading.bottom - 1);
    const CPoint release = c.columns ? CPoint(press.x + c.moveBy, press.y) : CPoint(press.x, press.y + c.moveBy);
    input::moveMouse(onScreen(press));
    input::pressButton(onScreen(press));
    pump();
    RECT clip{};
    GetClipCursor(&clip);
    // Only the coordinate along the drag axis is compared, so using the leading edge for both x
    // and y does no harm. The clip is expected to start one pixel past that edge, which is what
    // stops a long drag to the left.
    const POINT clipStart = onScreen(CPoint(leading + 1, leading + 1));
    EXPECT_EQ(c.columns ? clip.left : clip.top, c.columns ? clipStart.x : clipStart.y) << c.what;
    input::moveMouse(onScreen(release));
    input::releaseButton(onScreen(release));
    pump();
    RECT freed{};
    GetClipCursor(&freed);
    // The clip belongs to the whole desktop, so one left behind would hold the pointer in later
    // cases too.
    EXPECT_NE(c.columns ? freed.left : freed.top, c.columns ? clip.left : clip.top) << c.what << ": the clip is freed";

    if (c.size == 0) {
      // The cursor stops at the clip, just past the leading edge; a hideable column may reach 0.
      EXPECT_LE(sizeNow(), 1) << c.what;
    } else {
      // For a column from 100 to 179 the press is at 178; 30 to the right releases at 208 and
      // gives a width of 108. Measured the same way, a release without moving would give 78, but
      // there the old width of 80 has to stay.
      const int expected = c.size == -1 ? before : (c.columns ? release.x : release.y) - leading;
      EXPECT_EQ(sizeNow(), expected) << c.what;
    }
    // Each case starts from the same size again, as its divider position is worked out from it.
    if (c.columns) {
      grid.SetColumnWidth(col, before);
    } else {
      grid.SetRowHeight(row, before);
    }
    platform::advanceTestClock(10'000);
  }
}

TEST_F(GridMouseTest, DoubleClickingADividerAutosizesTheColumnBeforeIt) {
  grid.SetColumnResize(TRUE);
  const int col = gridtest::kFromColumn;
  grid.SetItemText(2, col, "a text wider than its column");
  const int before = grid.GetColumnWidth(col);
  const POINT divider = onScreen(dividerRightOf(col));
  input::moveMouse(divider);
  pump();
  input::doubleClick(divider);
  pump();
  const int autosized = grid.GetColumnWidth(col);
  EXPECT_GT(autosized, before);
  // Autosizing once more by call must change nothing, which shows that the double click gave the
  // full automatic width and not just a larger one.
  grid.AutoSizeColumn(col);
  EXPECT_EQ(grid.GetColumnWidth(col), autosized);

  // A hidden column is skipped: the divider at its place belongs to the visible column before it.
  grid.SetColumnWidth(col, before);
  grid.SetItemText(2, col - 1, "a heading column text wider than its column");
  const int headingBefore = grid.GetColumnWidth(col - 1);
  grid.SetColumnWidth(col, 0);
  // Taken after the column was hidden, when the right edge of the column before it is also where
  // the hidden one would end.
  const POINT hiddenDivider = onScreen(dividerRightOf(col - 1));
  platform::advanceTestClock(10'000);
  input::moveMouse(hiddenDivider);
  pump();
  input::doubleClick(hiddenDivider);
  pump();
  EXPECT_EQ(grid.GetColumnWidth(col), 0);
  EXPECT_GT(grid.GetColumnWidth(col - 1), headingBefore);
}

TEST_F(GridMouseTest, AReleaseOverACellThatCannotBeEnteredOnlyEndsTheDrag) {
  grid.SetColumnResize(TRUE);
  grid.SetRowResize(TRUE);
  struct Case {
    const char* what;
    bool columns;
  };
  const Case cases[] = {
      {"a column divider", true},
      {"a row divider", false},
  };
  const int row = 1;
  const int col = gridtest::kCountColumn;
  for (const Case& c : cases) {
    const int widthBefore = grid.GetColumnWidth(col);
    const int heightBefore = grid.GetRowHeight(row);
    CRect heading;
    ASSERT_TRUE(c.columns ? grid.GetCellRect(0, col, &heading) : grid.GetCellRect(row, 0, &heading));
    const CPoint divider = c.columns ? CPoint(heading.right - 1, heading.CenterPoint().y)
                                     : CPoint(heading.CenterPoint().x, heading.bottom - 1);
    platform::advanceTestClock(10'000);
    input::moveMouse(onScreen(divider));
    pump();
    // Taken with the pointer already on the divider, so that the press alone accounts for any
    // difference.
    const std::vector<COLORREF> before = clientPixels();
    host.notices.clear();
    input::pressButton(onScreen(divider));
    pump();
    // Had no line been drawn, the later check that it is erased would pass without testing
    // anything.
    ASSERT_NE(clientPixels(), before) << c.what << ": the resize line is drawn";
    const POINT blocked = cellCentre(grid, gridtest::kBlockedRows.front(), gridtest::kPatternColumn);
    input::moveMouse(blocked);
    input::releaseButton(blocked);
    pump();

    EXPECT_EQ(grid.GetColumnWidth(col), widthBefore) << c.what;
    EXPECT_EQ(grid.GetRowHeight(row), heightBefore) << c.what;
    EXPECT_EQ(cursorNow(), standard(IDC_ARROW)) << c.what << ": the size cursor ends with the drag";
    EXPECT_TRUE(clientPixels() == before) << c.what << ": the resize line is erased";
    EXPECT_TRUE(mouseNotices(host.notices).empty()) << c.what << ": " << gridtest::describe(host.notices);
  }
}

TEST_F(GridMouseTest, APressOnADividerWhoseColumnIsScrolledOffDrawsNothing) {
  grid.SetColumnResize(TRUE);
  gridtest::setUniformSizes(grid, 80, 20);
  gridtest::setClientSize(grid, 200, 150);
  grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  pump();
  // Confirms that the scroll took place; otherwise the point below would lie on a divider that can
  // be dragged.
  ASSERT_EQ(grid.GetTopLeftCell().col, 2);
  // The left edge of the first column shown: the divider of a column scrolled off to the left.
  const CPoint divider(grid.GetFixedColumnWidth() + 1, 10);
  // The grid does count this point as a divider, so the press takes the divider path and has to
  // give up there for want of a visible column.
  ASSERT_TRUE(grid.IsOverColumnDivider(divider));
  std::vector<int> widths;
  for (int c = 0; c < grid.GetColumnCount(); ++c) widths.push_back(grid.GetColumnWidth(c));

  input::moveMouse(onScreen(divider));
  pump();
  // The clip in force beforehand is the yardstick, so nothing is assumed about the size of the
  // screen.
  RECT clipBefore{};
  GetClipCursor(&clipBefore);
  const std::vector<COLORREF> before = clientPixels();
  input::pressButton(onScreen(divider));
  pump();
  EXPECT_TRUE(clientPixels() == before) << "no resize line";
  RECT clip{};
  GetClipCursor(&clip);
  EXPECT_TRUE(EqualRect(&clip, &clipBefore)) << "the cursor is not clipped";
  const CPoint moved(divider.x + 30, divider.y);
  input::moveMouse(onScreen(moved));
  pump();
  EXPECT_TRUE(clientPixels() == before) << "no resize line follows the pointer";
  input::releaseButton(onScreen(moved));
  pump();
  // The whole set of columns is compared, so a drag that took hold of the wrong column would show
  // as well.
  for (int c = 0; c < grid.GetColumnCount(); ++c) EXPECT_EQ(grid.GetColumnWidth(c), widths[c]) << "column " << c;
}

TEST_F(GridMouseTest, TheCursorOverADividerIsItsSizeCursorAndElsewhereTheCells) {
  struct Case {
    const char* what;
    BOOL resize;  // column and row resizing
    CPoint point;
    LPCSTR cursor;
  };
  CRect heading;
  ASSERT_TRUE(grid.GetCellRect(0, gridtest::kFromColumn, &heading));
  CRect rowHeading;
  ASSERT_TRUE(grid.GetCellRect(2, 0, &rowHeading));
  const CPoint columnDivider(heading.right - 1, heading.CenterPoint().y);
  const CPoint rowDivider(rowHeading.CenterPoint().x, rowHeading.bottom - 1);
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(3, gridtest::kCountColumn, &cell));
  const Case cases[] = {
      {"a column divider", TRUE, columnDivider, IDC_SIZEWE},
      {"a row divider", TRUE, rowDivider, IDC_SIZENS},
      {"a cell", TRUE, cell.CenterPoint(), IDC_ARROW},
      {"a heading's middle", TRUE, heading.CenterPoint(), IDC_ARROW},
      {"a column divider that cannot be dragged", FALSE, columnDivider, IDC_ARROW},
      {"a row divider that cannot be dragged", FALSE, rowDivider, IDC_ARROW},
  };
  for (const Case& c : cases) {
    grid.SetColumnResize(c.resize);
    grid.SetRowResize(c.resize);
    // Two moves: the second asks for the cursor in the mode the first one left.
    input::moveMouse(onScreen(CPoint(c.point.x, c.point.y - 1)));
    input::moveMouse(onScreen(c.point));
    pump();
    EXPECT_EQ(cursorNow(), standard(c.cursor)) << c.what;

    // A cursor that no case expects, so the check below passes only if WM_SETCURSOR itself sets
    // the right one and not because of what the moves left.
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // A nonzero answer tells Windows that the cursor has been set and ends further processing of
    // the message.
    const LRESULT answer = grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(grid.GetSafeHwnd()),
                                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_TRUE(answer) << c.what;
    EXPECT_EQ(cursorNow(), standard(c.cursor)) << c.what << ": asked again";
  }
}

}  // namespace
