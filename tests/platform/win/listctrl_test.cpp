// The list view in report view: keyboard and mouse selection with LVN_ITEMCHANGING / LVN_ITEMCHANGED
// (and the veto), the click notifications, columns and sub-items, searching, scrolling with hidden
// scroll bars, the header row's clicks and divider drags, and how the selection is drawn.
#include "platform/win/listctrl.h"

#include "platform/core/cformat.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/imagelist.h"
#include "platform/win/scrollbar.h"
#include "tests/platform/win/commctrltesting.h"
#include "tests/platform/win/dialogtesting.h"
#include "tests/platform/win/picturestrip.h"

namespace input = platform::testinput;
using namespace commctrltest;

namespace {

constexpr int kListId = 1002;

// Turns a notification into a short text, so that a test can compare a whole sequence of them with
// a list of strings. The code decides which larger structure the NMHDR is the start of, so each
// cast must match its case.
std::string describeList(const NMHDR* header) {
  switch (header->code) {
    case LVN_ITEMCHANGING:
    // Item changes read as "kind item:old>new" with the state bits as numbers. LVIS_FOCUSED is 1
    // and LVIS_SELECTED is 2, so "changed 0:3>0" means that item 0 lost both the focus and the
    // selection.
    case LVN_ITEMCHANGED: {
      const auto* n = reinterpret_cast<const NMLISTVIEW*>(header);
      return platform::format("%s %d:%u>%u", header->code == LVN_ITEMCHANGING ? "changing" : "changed", n->iItem,
                              n->uOldState, n->uNewState);
    }
    case NM_CLICK: return platform::format("click %d", reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
    case NM_DBLCLK: return platform::format("dblclk %d", reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
    case LVN_KEYDOWN: return platform::format("key %u", reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey);
    case LVN_COLUMNCLICK: return platform::format("column %d", reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
    case LVN_ITEMACTIVATE: return "activate";
    case NM_RETURN: return "return";
    case NM_SETFOCUS: return "setfocus";
    case NM_KILLFOCUS: return "killfocus";
    case HDN_BEGINTRACK: return platform::format("begintrack %d", reinterpret_cast<const NMHEADER*>(header)->iItem);
    case HDN_TRACK: return "track";
    case HDN_ITEMCLICK: return platform::format("itemclick %d", reinterpret_cast<const NMHEADER*>(header)->iItem);
    case HDN_ITEMCHANGING: return "hdchanging";
    case HDN_ITEMCHANGED: return "hdchanged";
    case HDN_ENDTRACK:
      return platform::format("endtrack %d", reinterpret_cast<const NMHEADER*>(header)->pitem->cxy);
    // The common control codes are negative numbers held in a UINT. The cast prints them as such
    // instead of as values above four thousand million.
    default: return platform::format("code %d", static_cast<int>(header->code));
  }
}

// The fixture for the list tests. SetUp() attaches the describer, make() builds the list and
// empties the log, and the tests then act on the list and compare seen(), selected() and the
// list's own answers. The list has no window until a test calls make().
class Lists : public ControlTest {
 public:
  void SetUp() override {
    ControlTest::SetUp();
    // The text made here is what seen() later returns as each notification's detail.
    parent.describe = &describeList;
  }
  // A report list of `count` rows ("Row n", "Sub n") in two columns, about five rows high.
  void make(DWORD style, int count, DWORD exStyle = LVS_EX_FULLROWSELECT) {
    // The rectangle is 300 wide and 116 high: five rows of 18 and 26 more. Tests that depend on
    // the page size ask GetCountPerPage() instead of counting on exactly five.
    ASSERT_TRUE(list.Create(style | LVS_REPORT | WS_VISIBLE | WS_BORDER, RECT{10, 10, 310, 10 + 5 * 18 + 26}, &parent,
                            kListId));
    list.SetExtendedStyle(exStyle);
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Code", LVCFMT_RIGHT, 80);
    for (int i = 0; i < count; ++i) {
      list.InsertItem(i, platform::format("Row %d", i).c_str());
      list.SetItemText(i, 1, platform::format("Sub %d", i).c_str());
      // The value tells which row an item was at first, whatever its index later: once row 0 is
      // deleted, the new row 0 still answers 101.
      list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
    }
    // Let whatever the building caused arrive before the log is emptied, or it would turn up among
    // the notifications a test expects from its own actions.
    ASSERT_TRUE(input::waitUntilIdle());
    parent.received.clear();
  }
  // The notifications of one kind family since the last clear.
  std::vector<std::string> seen(std::initializer_list<UINT> codes) const {
    // Keeps the order of arrival, not the order of the codes asked for, so a comparison with the
    // result checks the sequence too. Notifications with other codes are dropped silently; a test
    // that must prove nothing else came uses parent.codes().
    std::vector<std::string> found;
    for (const Notification& n : parent.received) {
      if (std::find(codes.begin(), codes.end(), n.code) != codes.end()) found.push_back(n.detail);
    }
    return found;
  }
  // The middle of a cell's label in the list's client coordinates, as clickAt() takes them with
  // the list's handle. Calls to the input functions that need a screen position pass it through
  // onScreen() first.
  POINT rowPoint(int index, int column = 0) {
    CRect cell;
    list.GetSubItemRect(index, column, LVIR_LABEL, cell);
    return cell.CenterPoint();
  }
  std::vector<int> selected() const {
    std::vector<int> all;
    // The search starts after the given index, so -1 takes in item 0 and passing the last find
    // moves on. It answers -1 when no selected item is left, which ends the loop with the indexes
    // in rising order.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED)) all.push_back(i);
    return all;
  }
  CListCtrl list;
};

TEST_F(Lists, KeysMoveTheFocusAndSelectionAndScrollEvenWithTheBarsHidden) {
  make(LVS_SINGLESEL | LVS_SHOWSELALWAYS, 20);
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ShowScrollBar(list.m_hWnd, SB_BOTH, FALSE);
  list.SetFocus();
  const int rows = list.GetCountPerPage();
  ASSERT_GE(rows, 3);
  struct Step {
    const char* name;
    UINT key;
    int focus;
    int top;
  };
  const std::vector<Step> steps = {
      {"Down: the next row", VK_DOWN, 1, 0},
      {"Page Down: to the last row shown", VK_NEXT, rows - 1, 0},
      {"Page Down again: a page on", VK_NEXT, 2 * rows - 2, rows - 1},
      {"End: the last row", VK_END, 19, 20 - rows},
      {"Page Up: to the first row shown", VK_PRIOR, 20 - rows, 20 - rows},
      {"Home: the first row", VK_HOME, 0, 0},
      {"Up at the first row stays", VK_UP, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    press(step.key);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), step.focus);
    EXPECT_EQ(selected(), std::vector<int>{step.focus});
    EXPECT_EQ(list.GetTopIndex(), step.top);
  }
  parent.received.clear();
  press(VK_DOWN);
  EXPECT_EQ(seen({LVN_KEYDOWN, LVN_ITEMCHANGING, LVN_ITEMCHANGED}),
            (std::vector<std::string>{"key 40", "changing 0:3>0", "changed 0:3>0", "changing 1:0>3", "changed 1:0>3"}));
  parent.received.clear();
  press(VK_RETURN);
  EXPECT_EQ(seen({NM_RETURN, LVN_ITEMACTIVATE}), (std::vector<std::string>{"return", "activate"}));
}

TEST_F(Lists, AVetoedChangeLeavesTheItemAsItWas) {
  make(LVS_SINGLESEL, 5);
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Refuses changes to item 2 alone. The code is tested before iItem is read, because other
  // notifications need not carry an NMLISTVIEW.
  parent.answer = [](const NMHDR* header) -> LRESULT {
    const auto* n = reinterpret_cast<const NMLISTVIEW*>(header);
    return header->code == LVN_ITEMCHANGING && n->iItem == 2 ? TRUE : FALSE;
  };
  parent.received.clear();
  clickAt(list.m_hWnd, rowPoint(2));
  EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED), 0u);
  EXPECT_TRUE(selected().empty());  // the old selection went first
  // Item 0 was let go before item 2 was asked about, so its change is reported and stays done,
  // while the refused one brings no LVN_ITEMCHANGED.
  EXPECT_EQ(seen({LVN_ITEMCHANGED}), std::vector<std::string>{"changed 0:3>0"});
  // The list has items 0 to 4, so a state for item 9 is turned down.
  EXPECT_FALSE(list.SetItemState(9, LVIS_SELECTED, LVIS_SELECTED));
}

TEST_F(Lists, TheMouseSelectsAndTellsClicks) {
  make(0, 6);
  struct Case {
    const char* name;
    int row;        // -1: below the items
    UINT modifiers;
    std::vector<int> selection;
    std::string click;
  };
  const std::vector<Case> cases = {
      {"plain", 1, input::kNone, {1}, "click 1"},
      {"ctrl adds", 3, input::kControl, {1, 3}, "click 3"},
      {"ctrl removes", 1, input::kControl, {3}, "click 1"},
      {"shift extends from the mark", 5, input::kShift, {1, 2, 3, 4, 5}, "click 5"},
      {"below the items", -1, input::kNone, {}, "click -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parent.received.clear();
    POINT at = c.row >= 0 ? rowPoint(c.row) : POINT{20, list.GetCountPerPage() * 18 + 24};
    if (c.row < 0) {
      CRect client;
      list.GetClientRect(&client);
      at.y = client.bottom - 3;
    }
    if ((c.modifiers & input::kControl) != 0) input::keyDown(VK_CONTROL);
    if ((c.modifiers & input::kShift) != 0) input::keyDown(VK_SHIFT);
    clickAt(list.m_hWnd, at);
    if ((c.modifiers & input::kControl) != 0) input::keyUp(VK_CONTROL);
    if ((c.modifiers & input::kShift) != 0) input::keyUp(VK_SHIFT);
    settle();
    EXPECT_EQ(selected(), c.selection);
    EXPECT_EQ(seen({NM_CLICK}), std::vector<std::string>{c.click});
    if (c.row >= 0) {
      EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), c.row);
    }
  }
  parent.received.clear();
  input::doubleClick(onScreen(list.m_hWnd, rowPoint(2)));
  settle();
  EXPECT_EQ(seen({NM_CLICK, NM_DBLCLK, LVN_ITEMACTIVATE}),
            (std::vector<std::string>{"click 2", "dblclk 2", "activate"}));
  EXPECT_EQ(selected(), std::vector<int>{2});
}

TEST_F(Lists, OnlyTheFirstColumnHitsWithoutFullRowSelect) {
  // The last argument leaves LVS_EX_FULLROWSELECT out, so a row takes clicks at its first column
  // and not over its sub-items.
  make(LVS_SINGLESEL, 3, 0);
  clickAt(list.m_hWnd, rowPoint(1, 1));
  EXPECT_TRUE(selected().empty());
  LVHITTESTINFO hit{};
  hit.pt = rowPoint(1, 1);
  // SubItemHitTest() finds row 1 and column 1 at the very point where HitTest() finds no item. The
  // first looks at cells, the second at what a click would select.
  EXPECT_EQ(list.SubItemHitTest(&hit), 1);
  EXPECT_EQ(hit.iSubItem, 1);
  EXPECT_EQ(list.HitTest(CPoint(rowPoint(1, 1))), -1);
  clickAt(list.m_hWnd, rowPoint(1, 0));
  EXPECT_EQ(selected(), std::vector<int>{1});
}

TEST_F(Lists, ColumnsCarryTheirSubItemsAndAPlaceholderFirstColumnCanGo) {
  make(0, 0);
  // From the back, so that the index of the column still to go does not shift.
  list.DeleteColumn(1);
  list.DeleteColumn(0);
  // A column inserted at index 0 is made left aligned whatever it asks for. Putting "Number" in
  // behind a placeholder and then deleting the placeholder gives a first column that is right
  // aligned.
  list.InsertColumn(0, "dummy", LVCFMT_LEFT, 10);
  list.InsertColumn(1, "Number", LVCFMT_RIGHT, 60);
  list.InsertColumn(2, "Name", LVCFMT_LEFT, 100);
  list.DeleteColumn(0);
  LVCOLUMN column{};
  column.mask = LVCF_FMT | LVCF_WIDTH;
  ASSERT_TRUE(list.GetColumn(0, &column));
  EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);  // kept, though first now
  EXPECT_EQ(column.cx, 60);
  EXPECT_EQ(list.InsertColumn(0, "Again", LVCFMT_RIGHT, 30), 0);
  ASSERT_TRUE(list.GetColumn(0, &column));
  EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);  // inserted first: left aligned
  list.DeleteColumn(0);

  for (const char* name : {"Baker", "adams", "Clark"}) {
    // Inserting at the current count appends, and the returned index is the row that the sub-item
    // text is then set on.
    const int row = list.InsertItem(list.GetItemCount(), "7");
    list.SetItemText(row, 1, name);
  }
  EXPECT_EQ(list.GetItemText(1, 1), CString("adams"));
  char cut[4];
  // Four bytes hold three characters and the closing zero, and the answer counts the characters
  // without the zero.
  EXPECT_EQ(list.GetItemText(0, 1, cut, sizeof cut), 3);
  EXPECT_STREQ(cut, "Bak");
  // A new column in the middle pushes the sub-item texts along with their columns: "Clark" goes
  // from 1 to 2 and the new cell is empty. Deleting the column moves it back to 1.
  list.InsertColumn(1, "Middle", LVCFMT_LEFT, 40);
  EXPECT_EQ(list.GetItemText(2, 2), CString("Clark"));
  EXPECT_EQ(list.GetItemText(2, 1), CString(""));
  list.DeleteColumn(1);
  EXPECT_EQ(list.GetItemText(2, 1), CString("Clark"));

  list.SetColumnWidth(1, LVSCW_AUTOSIZE);
  const int fitted = list.GetColumnWidth(1);
  // The automatic width is that of the widest text in the column, here "Baker", plus 12 pixels.
  EXPECT_EQ(fitted, list.GetStringWidth("Baker") + 12);
  EXPECT_GT(fitted, list.GetStringWidth("adams"));
  list.SetItemText(0, 0, "Baker");
  list.SetItemText(1, 0, "baker two");
  list.SetItemData(2, 55);
  struct Find {
    UINT flags;
    const char* text;
    LPARAM value;
    int start;
    int expected;
  };
  // The rows now read "Baker", "baker two" and "7". The search ignores case and begins after the
  // start index, so from 0 the partial search meets row 1. The whole-string search from 0 finds
  // nothing unless it may wrap round to row 0. LVFI_PARAM compares the item's value and needs no
  // text.
  for (const Find& f : std::vector<Find>{{LVFI_STRING, "BAKER", 0, -1, 0},
                                         {LVFI_STRING | LVFI_PARTIAL, "baker", 0, 0, 1},
                                         {LVFI_STRING, "baker", 0, 0, -1},
                                         {LVFI_STRING | LVFI_WRAP, "baker", 0, 0, 0},
                                         {LVFI_PARAM, nullptr, 55, -1, 2}}) {
    LVFINDINFO info{};
    info.flags = f.flags;
    info.psz = f.text;
    info.lParam = f.value;
    EXPECT_EQ(list.FindItem(&info, f.start), f.expected) << f.flags << " " << (f.text ? f.text : "");
  }
}

TEST_F(Lists, StatesAndValuesAnswerAsSetAndDeletesNotify) {
  make(0, 4);
  // Index -1 applies the state to all the items at once.
  list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list.GetSelectedCount(), 4u);
  list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
  list.SetItemState(3, LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(list.GetItemState(1, LVIS_FOCUSED), 0u);  // one focused item
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 3);
  // Upwards from row 3 the nearest selected row is 2. Below the last row there is nothing, hence
  // -1 in the next check.
  EXPECT_EQ(list.GetNextItem(3, LVNI_ABOVE | LVNI_SELECTED), 2);
  EXPECT_EQ(list.GetNextItem(3, LVNI_BELOW), -1);
  EXPECT_EQ(list.GetItemData(2), 102u);
  parent.received.clear();
  list.DeleteItem(0);
  EXPECT_EQ(list.GetItemData(0), 101u);
  // The deleted row was selected, yet its removal is told as a deletion and not as a state change
  // as well.
  EXPECT_EQ(parent.codes(), std::vector<UINT>{LVN_DELETEITEM});
  parent.received.clear();
  // Answering TRUE to LVN_DELETEALLITEMS does not stop the deletion. It spares the parent one
  // LVN_DELETEITEM for each of the three rows left.
  parent.answer = [](const NMHDR* header) -> LRESULT { return header->code == LVN_DELETEALLITEMS ? TRUE : FALSE; };
  list.DeleteAllItems();
  EXPECT_EQ(parent.codes(), std::vector<UINT>{LVN_DELETEALLITEMS});
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(Lists, TheHeaderTellsColumnClicksAndDividerDrags) {
  make(0, 3);
  CRect first;
  list.GetSubItemRect(0, 0, LVIR_LABEL, first);
  // The header row lies in the list's own client area above the first item, so half of that item's
  // top is the middle of the header.
  const int headerMiddle = first.top / 2;
  clickAt(list.m_hWnd, POINT{first.left + 40, headerMiddle});
  clickAt(list.m_hWnd, POINT{first.right + 40, headerMiddle});
  // Each click is told twice, first as the header's HDN_ITEMCLICK and then as the list's
  // LVN_COLUMNCLICK.
  EXPECT_EQ(seen({LVN_COLUMNCLICK, HDN_ITEMCLICK}),
            (std::vector<std::string>{"itemclick 0", "column 0", "itemclick 1", "column 1"}));

  parent.received.clear();
  input::pressButton(onScreen(list.m_hWnd, POINT{first.right, headerMiddle}));
  // Both distances are measured from where the button went down, not from the last position: the
  // width goes from 120 to 135 and then to 150.
  for (int by : {15, 30}) {
    input::moveMouse(onScreen(list.m_hWnd, POINT{first.right + by, headerMiddle}));
    ASSERT_TRUE(input::waitUntilIdle());  // each move handled before the next
  }
  input::releaseButton(onScreen(list.m_hWnd, POINT{first.right + 30, headerMiddle}));
  settle();
  EXPECT_EQ(list.GetColumnWidth(0), 150);
  // Each move brings a track and a pair of change notifications, and the release at the same place
  // as the last move adds only the end. LVN_COLUMNCLICK is among the codes asked for to show that
  // a drag does not also count as a column click.
  EXPECT_EQ(seen({HDN_BEGINTRACK, HDN_TRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED, HDN_ENDTRACK, LVN_COLUMNCLICK}),
            (std::vector<std::string>{"begintrack 0", "track", "hdchanging", "hdchanged", "track", "hdchanging",
                                      "hdchanged", "endtrack 150"}));
  for (const Notification& n : parent.received) {
    if (n.code == HDN_TRACK) {
      // Tracking is sent in the name of the header window, whose id is 0, and not in that of the
      // list with kListId.
      EXPECT_EQ(n.from, list.GetHeaderCtrl()->m_hWnd);
      EXPECT_EQ(n.id, 0u);
    }
  }
}

TEST_F(Lists, TheSelectionShowsInTheHighlightWithTheFocusAndGreyWithout) {
  make(LVS_SHOWSELALWAYS, 3);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  CRect row;
  list.GetItemRect(1, &row, LVIR_BOUNDS);
  // Reads one pixel near the right end of row 1, after the pending painting is done. The image
  // takes in the window's one-pixel border while the row's rectangle is in client coordinates, so
  // the border is added on both axes.
  auto colourInRow = [&] {
    UpdateWindow(parent.m_hWnd);
    EXPECT_TRUE(input::waitUntilIdle());
    dialogtest::WindowImage image(list.m_hWnd);
    const int border = 1;
    return image.at(row.right - 5 + border, row.top + 2 + border);
  };
  SetFocus(parent.m_hWnd);
  EXPECT_EQ(colourInRow(), GetSysColor(COLOR_BTNFACE));
  list.SetFocus();
  EXPECT_EQ(colourInRow(), GetSysColor(COLOR_HIGHLIGHT));
  // An empty state under the LVIS_SELECTED mask clears that one bit and leaves the others alone.
  list.SetItemState(1, 0, LVIS_SELECTED);
  EXPECT_EQ(colourInRow(), GetSysColor(COLOR_WINDOW));
}

}  // namespace

namespace {

TEST_F(Lists, TypedCharactersSelectTheNextItemStartingWithThem) {
  make(0, 0);
  for (const char* name : {"Adams", "Baker", "Barnes", "Clark", "Bell"}) list.InsertItem(list.GetItemCount(), name);
  list.SetFocus();
  struct Step {
    const char* name;
    const char* typed;
    unsigned pauseBefore;
    int expected;
    int beeps;
  };
  const std::vector<Step> steps = {
      {"b: Baker", "b", 0, 1, 0},
      {"the same letter again: Barnes", "b", 0, 2, 0},
      {"again: Bell", "b", 0, 4, 0},
      {"round again: Baker", "b", 0, 1, 0},
      {"a new search after a pause: Bell", "be", 1500, 4, 0},
      {"c: Clark", "c", 1500, 3, 0},
      {"nothing starts with z: a beep", "z", 1500, 3, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    platform::advanceTestClock(step.pauseBefore);
    const int beeps = dialogtest::beepsDuring([&] { input::typeText(step.typed); });
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), step.expected);
    EXPECT_EQ(selected(), std::vector<int>{step.expected});
    EXPECT_EQ(beeps, step.beeps);
  }
}

}  // namespace

namespace {

TEST_F(Lists, TheApproximateViewRectShowsEveryRowAndColumn) {
  make(0, 5);
  // The answer is a size for the whole window, border and header included, which is why it can go
  // straight to MoveWindow().
  const CSize needed = list.ApproximateViewRect();
  list.MoveWindow(10, 10, needed.cx, needed.cy);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(list.GetCountPerPage(), 5);
  EXPECT_EQ(GetWindowLongPtr(list.m_hWnd, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
  CRect client;
  list.GetClientRect(&client);
  // The columns, 120 and 80 wide, fill the client area exactly, so no room was set aside for a
  // vertical bar.
  EXPECT_EQ(client.Width(), list.GetColumnWidth(0) + list.GetColumnWidth(1));
  // The -1 values leave the proposed size open, and 3 stands in for the real row count. Two rows
  // fewer make the answer two row heights lower at the same width.
  const CSize fewer = list.ApproximateViewRect(CSize(-1, -1), 3);
  EXPECT_EQ(fewer.cx, needed.cx);
  EXPECT_LT(fewer.cy, needed.cy);
  CRect row;
  list.GetItemRect(0, &row, LVIR_BOUNDS);
  EXPECT_EQ(needed.cy - fewer.cy, 2 * row.Height());
}

}  // namespace

namespace {

TEST_F(Lists, TheScrollBarMovesTheRowsAndTheWheelToo) {
  make(0, 20);
  const int rows = list.GetCountPerPage();
  ASSERT_GE(rows, 3);
  ASSERT_NE(GetWindowLongPtr(list.m_hWnd, GWL_STYLE) & WS_VSCROLL, 0);
  RECT window;
  list.GetWindowRect(&window);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const POINT downArrow{window.right - 1 - bar / 2, window.bottom - 1 - bar / 2};
  const POINT trackBelowThumb{downArrow.x, window.bottom - 1 - bar - 3};
  struct Step {
    const char* name;
    std::function<void()> act;
    int top;
  };
  const std::vector<Step> steps = {
      {"down arrow", [&] { input::click(downArrow); }, 1},
      {"track below the thumb", [&] { input::click(trackBelowThumb); }, 1 + rows},
      {"wheel towards the user", [&] { input::turnWheel(-1, onScreen(list.m_hWnd, POINT{40, 40})); }, 4 + rows},
      {"wheel away", [&] { input::turnWheel(2, onScreen(list.m_hWnd, POINT{40, 40})); }, rows - 2},
      {"to the end", [&] { EXPECT_TRUE(list.EnsureVisible(19, FALSE)); }, 20 - rows},
      {"past the end", [&] { EXPECT_FALSE(list.EnsureVisible(20, FALSE)); }, 20 - rows},
      {"scrolled by pixels", [&] {
         CRect row;
         list.GetItemRect(0, &row, LVIR_BOUNDS);
         list.Scroll(CSize(0, -2 * row.Height()));
       }, 18 - rows},
  };
  list.SetFocus();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    settle();
    EXPECT_EQ(list.GetTopIndex(), step.top);
    EXPECT_EQ(GetScrollPos(list.m_hWnd, SB_VERT), step.top);
  }
}

}  // namespace

namespace {

TEST_F(Lists, AParentMayEndTheListInsideANotification) {
  struct Case {
    const char* name;
    UINT code;
    bool byKey;
  };
  for (const Case& c : std::vector<Case>{{"LVN_ITEMCHANGING of a click", LVN_ITEMCHANGING, false},
                                        {"LVN_ITEMCHANGED of a click", LVN_ITEMCHANGED, false},
                                        {"NM_SETFOCUS of a click", NM_SETFOCUS, false},
                                        {"LVN_KEYDOWN", LVN_KEYDOWN, true},
                                        {"LVN_ITEMCHANGED of a key", LVN_ITEMCHANGED, true}}) {
    SCOPED_TRACE(c.name);
    CListCtrl doomed;
    ASSERT_TRUE(doomed.Create(LVS_REPORT | WS_VISIBLE, RECT{10, 10, 200, 120}, &parent, 7));
    doomed.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    for (int i = 0; i < 4; ++i) doomed.InsertItem(i, "Row");
    doomed.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (c.byKey) doomed.SetFocus();
    HWND handle = doomed.m_hWnd;
    parent.answer = [&, handle](const NMHDR* header) -> LRESULT {
      if (header->hwndFrom == handle && header->code == c.code && IsWindow(handle)) DestroyWindow(handle);
      return 0;
    };
    if (c.byKey) {
      press(VK_DOWN);
    } else {
      CRect row;
      doomed.GetItemRect(2, &row, LVIR_BOUNDS);
      clickAt(handle, row.CenterPoint());
    }
    EXPECT_FALSE(IsWindow(handle));
    parent.answer = nullptr;
  }
}

}  // namespace

namespace {

TEST_F(Lists, TheHeaderWindowTellsTheColumnsAndDrawsTheirPicturesFromItsImageList) {
  make(0, 3);
  LVCOLUMN key{};
  key.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_IMAGE;
  key.fmt = LVCFMT_LEFT | LVCFMT_IMAGE;
  key.cx = 90;
  key.pszText = const_cast<LPSTR>("Key");
  key.iImage = 1;
  ASSERT_EQ(list.InsertColumn(2, &key), 2);

  CHeaderCtrl* header = list.GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(GetParent(header->m_hWnd), list.m_hWnd);
  // The header window exists and answers questions but is not shown. The titles are painted in the
  // list's client area, which is where the pixels below are read.
  EXPECT_FALSE(header->IsWindowVisible());
  EXPECT_EQ(header->GetItemCount(), 3);
  char title[8] = {};
  HDITEM item{};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_IMAGE;
  item.pszText = title;
  item.cchTextMax = sizeof title;
  ASSERT_TRUE(header->GetItem(2, &item));
  EXPECT_STREQ(title, "Key");
  EXPECT_EQ(item.cxy, 90);
  // HDF_STRING was not asked for at the insertion; it comes with the column having a title.
  EXPECT_EQ(item.fmt, HDF_LEFT | HDF_IMAGE | HDF_STRING);
  EXPECT_EQ(item.iImage, 1);
  EXPECT_FALSE(header->GetItem(3, &item));
  CRect keyTitle;
  ASSERT_TRUE(header->GetItemRect(2, &keyTitle));
  // The two columns made by make() come first: 120 + 80 = 200.
  EXPECT_EQ(keyTitle.left, 200);
  EXPECT_EQ(keyTitle.Width(), 90);

  CImageList pictures;
  ASSERT_TRUE(pictures.Create(8, 12, ILC_COLOR24 | ILC_MASK, 2, 1));
  HBITMAP strip = twoPictures();
  // Returns the index of the first picture added. The list keeps its own copy, so the strip can be
  // deleted at once.
  EXPECT_EQ(ImageList_AddMasked(pictures, strip, RGB(255, 255, 255)), 0);
  DeleteObject(strip);
  EXPECT_EQ(pictures.GetImageCount(), 2);
  EXPECT_EQ(header->SetImageList(&pictures), nullptr);
  EXPECT_EQ(header->GetImageList(), &pictures);
  list.UpdateWindow();

  // The picture sits before the title, centred in the row's height; the other columns have none.
  HDC dc = GetDC(list.m_hWnd);
  HDITEM nameItem{};
  nameItem.mask = HDI_FORMAT;
  header->GetItem(0, &nameItem);
  EXPECT_EQ(nameItem.fmt & HDF_IMAGE, 0);
  const int middle = keyTitle.CenterPoint().y;
  // The picture starts 6 pixels into the column and is 8 wide, so 4 more reach its middle. Picture
  // 1 is the blue one.
  EXPECT_EQ(GetPixel(dc, keyTitle.left + 6 + 4, middle), RGB(0, 0, 255));
  EXPECT_NE(GetPixel(dc, 6 + 4, middle), RGB(0, 0, 255));
  // Picture 0 with its white corner left out.
  key.mask = LVCF_IMAGE;
  key.iImage = 0;
  list.SetColumn(2, &key);
  list.UpdateWindow();
  // The top of the 12-pixel-high picture when centred in the header, so the last pixel check hits
  // the picture's white corner, where the header's background must show through.
  const int top = (keyTitle.top + keyTitle.bottom - 12) / 2;
  EXPECT_EQ(GetPixel(dc, keyTitle.left + 6 + 4, middle), RGB(255, 0, 0));
  EXPECT_NE(GetPixel(dc, keyTitle.left + 6, top), RGB(255, 255, 255));
  ReleaseDC(list.m_hWnd, dc);
  // Takes the image list off again before the local object goes, as the list control outlives it.
  // The call hands back the previous one.
  EXPECT_EQ(header->SetImageList(nullptr), &pictures);
}

}  // namespace

namespace {

// A list that takes the scroll-bar styles off before each frame calculation, so its bars never show.
class BarlessList : public CListCtrl {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The styles must go before the base class handles the message, because it is there that room
    // for the bars would be taken from the client area.
    if (message == WM_NCCALCSIZE) ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0);
    return CListCtrl::WindowProc(message, wParam, lParam);
  }
};

TEST_F(Lists, AListWhoseBarStylesAreStrippedKeepsItsWholeClientAreaAndScrollsByKeys) {
  BarlessList barless;
  ASSERT_TRUE(barless.Create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE | WS_BORDER, RECT{10, 10, 200, 120}, &parent, 9));
  // With 30 rows as well, the list has reason to show both bars, so the checks on the client area
  // mean something.
  barless.InsertColumn(0, "Name", LVCFMT_LEFT, 400);  // wider than the list
  for (int i = 0; i < 30; ++i) barless.InsertItem(i, platform::format("Row %d", i).c_str());
  CRect window;
  CRect client;
  barless.GetWindowRect(&window);
  barless.GetClientRect(&client);
  EXPECT_EQ(client.Width(), window.Width() - 2 * GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(client.Height(), window.Height() - 2 * GetSystemMetrics(SM_CYBORDER));
  EXPECT_EQ(barless.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
  barless.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  barless.SetFocus();
  press(VK_END);
  EXPECT_EQ(barless.GetNextItem(-1, LVNI_SELECTED), 29);
  EXPECT_EQ(barless.GetTopIndex(), 30 - barless.GetCountPerPage());
  // Asked again after the scrolling, which may set the bar styles anew, to show that the client
  // area has not shrunk.
  barless.GetClientRect(&client);
  EXPECT_EQ(client.Width(), window.Width() - 2 * GetSystemMetrics(SM_CXBORDER));
}

}  // namespace
