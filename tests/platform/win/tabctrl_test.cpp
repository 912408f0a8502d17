// The tab control: user changes of the selection by mouse and keys with TCN_SELCHANGING (and its veto)
// before TCN_SELCHANGE, silent TCM_SETCURSEL, the selection across inserts and deletes, item records,
// the display area and hit testing, and the raised selected tab.
#include "platform/win/tabctrl.h"

#include "platform/gdi/syscolors.h"
#include "tests/platform/win/commctrltesting.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;
using namespace commctrltest;

namespace {

constexpr int kTabId = 29011;

// Each test starts with three tabs, General at 0, Pay/Deduction Lists at 1 and Third at 2, and
// with the first one selected. Tests that count on these indexes, such as the expected values in
// the tables below, have to be reworked if the names or their order change.
class Tabs : public ControlTest {
 public:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(tab.Create(WS_TABSTOP | WS_VISIBLE, RECT{10, 10, 410, 260}, &parent, kTabId));
    tabs = tab.m_hWnd;
    for (const char* name : {"General", "Pay/Deduction Lists", "Third"}) {
      TCITEM item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<LPSTR>(name);
      // Index 99 lies past the end, so each item is appended and the tabs keep the order of the
      // list.
      SendMessage(tabs, TCM_INSERTITEM, 99, reinterpret_cast<LPARAM>(&item));
    }
    // Settles the queues before a test starts to look at what the parent receives.
    ASSERT_TRUE(input::waitUntilIdle());
  }
  int selection() const { return static_cast<int>(SendMessage(tabs, TCM_GETCURSEL, 0, 0)); }
  // The item rectangle is in client coordinates of the tab control, so the centre goes to clickAt
  // together with the handle of the tab control and not with that of the parent.
  POINT tabCentre(int index) const {
    RECT rect{};
    SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return centreOf(rect);
  }
  CTabCtrl tab;
  HWND tabs = nullptr;
};

// Each row is one user action. The codes must match in full and in order, so a missing, extra or
// swapped notification fails the row. A veto stops the sequence after TCN_SELCHANGING, and a row
// in which nothing can change, such as left at the first tab, has no TCN_SELCHANGING at all.
TEST_F(Tabs, UserChangesAskFirstAndAVetoKeepsTheSelection) {
  struct Case {
    const char* name;
    int startAt;
    std::function<void(Tabs&)> act;
    bool veto;
    int expected;
    std::vector<UINT> codes;
  };
  // A lambda that returns a lambda: the outer one fixes the tab index when the table is built, the
  // inner one looks up the centre only when the row runs.
  auto clickTab = [](int index) { return [index](Tabs& t) { t.clickAt(t.tabs, t.tabCentre(index)); }; };
  auto key = [](UINT vk, UINT modifiers) {
    return [vk, modifiers](Tabs& t) {
      // Keys go to the window with the focus, so the tab control has to take it before the press.
      SetFocus(t.tabs);
      // Drops whatever taking the focus made the control send, so that the row's record starts
      // with the key itself.
      t.parent.received.clear();
      t.press(vk, modifiers);
    };
  };
  const std::vector<Case> cases = {
      {"click", 0, clickTab(2), false, 2, {TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}},
      {"click vetoed", 0, clickTab(1), true, 0, {TCN_SELCHANGING, NM_CLICK}},
      {"click on the selected tab", 1, clickTab(1), false, 1, {NM_CLICK}},
      {"right", 0, key(VK_RIGHT, input::kNone), false, 1, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}},
      {"right vetoed", 0, key(VK_RIGHT, input::kNone), true, 0, {TCN_KEYDOWN, TCN_SELCHANGING}},
      {"left at the first", 0, key(VK_LEFT, input::kNone), false, 0, {TCN_KEYDOWN}},
      {"left", 2, key(VK_LEFT, input::kNone), false, 1, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}},
      {"ctrl+tab wraps", 2, key(VK_TAB, input::kControl), false, 0, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}},
      {"ctrl+shift+tab", 0, key(VK_TAB, input::kControl | input::kShift), false, 2,
       {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the row's starting tab without a notification, which makes the rows independent of
    // where the previous one ended.
    SendMessage(tabs, TCM_SETCURSEL, static_cast<WPARAM>(c.startAt), 0);
    // -2 stands for "never asked". -1 would not do, because TCM_GETCURSEL returns it when no tab
    // is selected.
    int selectionSeenAtChanging = -2;
    parent.answer = [&](const NMHDR* header) -> LRESULT {
      if (header->code != TCN_SELCHANGING) return 0;
      // Reads the selection while the control is still asking. The old tab must be reported here,
      // since an owner uses this moment to check the page it is about to leave.
      selectionSeenAtChanging = selection();
      return c.veto ? TRUE : FALSE;
    };
    // Stores the virtual key of a TCN_KEYDOWN as text in the notification's detail, so that the
    // loop below can tell a modifier key from the key under test.
    parent.describe = [](const NMHDR* header) {
      if (header->code != TCN_KEYDOWN) return std::string();
      return std::to_string(reinterpret_cast<const NMTCKEYDOWN*>(header)->wVKey);
    };
    parent.received.clear();
    c.act(*this);
    std::vector<UINT> tabCodes;
    for (const Notification& n : parent.received) {
      // Holding a modifier sends a TCN_KEYDOWN of its own. Ctrl+Tab gives one with detail "17" for
      // VK_CONTROL and then one with "9" for VK_TAB, and only the second belongs to the expected
      // codes.
      const bool modifier = n.detail == std::to_string(VK_CONTROL) || n.detail == std::to_string(VK_SHIFT);
      // Focus notifications are left out as well, because a click may or may not move the focus,
      // depending on the row before it.
      if (n.code == NM_SETFOCUS || n.code == NM_KILLFOCUS || modifier) continue;
      EXPECT_EQ(n.from, tabs);
      EXPECT_EQ(n.id, static_cast<UINT_PTR>(kTabId));
      tabCodes.push_back(n.code);
    }
    EXPECT_EQ(tabCodes, c.codes);
    EXPECT_EQ(selection(), c.expected);
    // Rows without a TCN_SELCHANGING leave the marker at -2 and have nothing to compare.
    if (selectionSeenAtChanging != -2) {
      EXPECT_EQ(selectionSeenAtChanging, c.startAt);
    }
    // The focused item has to go with the selection, and after a veto it has to stay on the old
    // tab too.
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURFOCUS, 0, 0), c.expected);
  }
}

TEST_F(Tabs, SetCurSelIsSilentAndInsertsAndDeletesKeepTheSelectedTab) {
  parent.received.clear();
  // The return value is the index selected before the call, here the first tab.
  EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 1, 0), 0);
  // With three tabs, index 7 does not exist: the call reports -1 and leaves tab 1 selected.
  EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 7, 0), -1);
  EXPECT_EQ(selection(), 1);
  EXPECT_TRUE(parent.received.empty());

  // Reads the text of whichever tab is selected now, which shows that the index still points at
  // the same tab after the others have moved.
  auto selectedText = [&] {
    char text[50] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessage(tabs, TCM_GETITEM, static_cast<WPARAM>(selection()), reinterpret_cast<LPARAM>(&item));
    return std::string(text);
  };
  struct Step {
    const char* name;
    std::function<void()> act;
    int expected;
    std::string text;
  };
  // The steps build on each other and can't be reordered. From tab 1 of three, an insert at 0
  // moves the selection to 2 and deleting that item brings it back to 1. Deleting index 2 removes
  // Third and changes nothing, and deleting index 1 removes the selected tab and leaves none
  // selected although General remains. The first tab put into an empty control becomes selected by
  // itself.
  const std::vector<Step> steps = {
      {"insert before", [&] { tab.InsertItem(0, "Zero"); }, 2,
       "Pay/Deduction Lists"},
      {"delete before", [&] { SendMessage(tabs, TCM_DELETEITEM, 0, 0); }, 1, "Pay/Deduction Lists"},
      {"delete after", [&] { SendMessage(tabs, TCM_DELETEITEM, 2, 0); }, 1, "Pay/Deduction Lists"},
      {"delete the selected", [&] { SendMessage(tabs, TCM_DELETEITEM, 1, 0); }, -1, ""},
      {"delete all", [&] { SendMessage(tabs, TCM_DELETEALLITEMS, 0, 0); }, -1, ""},
      {"insert into none", [&] {
         TCITEM item{};
         item.mask = TCIF_TEXT;
         item.pszText = const_cast<LPSTR>("Only");
         SendMessage(tabs, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
       }, 0, "Only"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(selection(), step.expected);
    // With -1 there is no item whose text could be read.
    if (step.expected >= 0) {
      EXPECT_EQ(selectedText(), step.text);
    }
  }
  // Changes made by the program are silent throughout, even when they remove the selected tab.
  EXPECT_TRUE(parent.received.empty());
}

TEST_F(Tabs, ItemRecordsKeepTextParamAndImageAndCutTheTextToTheBuffer) {
  EXPECT_EQ(tab.InsertItem(TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM, 1, "Extra", 4, 0x1234), 1);
  // Room for three characters and the terminating null, so "Extra" comes back as "Ext".
  char text[4] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(tab.GetItem(1, &item));
  EXPECT_STREQ(text, "Ext");
  EXPECT_EQ(item.iImage, 4);
  EXPECT_EQ(item.lParam, 0x1234);
  // The mask now names only the parameter, so the stale text and image fields of the record are
  // ignored by the calls that follow.
  item.mask = TCIF_PARAM;
  item.lParam = 77;
  ASSERT_TRUE(tab.SetItem(1, &item));
  // Cleared so that the 77 checked below can only have come from the control.
  item.lParam = 0;
  ASSERT_TRUE(tab.GetItem(1, &item));
  EXPECT_EQ(item.lParam, 77);
  EXPECT_FALSE(tab.GetItem(9, &item));
  EXPECT_EQ(tab.GetItemCount(), 4);
}

TEST_F(Tabs, TheDisplayAreaLiesBelowTheTabsAndAdjustRectGoesBothWays) {
  RECT window;
  GetClientRect(tabs, &window);
  RECT display = window;
  // FALSE turns a window rectangle into the display area inside it; TRUE, further down, is the way
  // back.
  SendMessage(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (int i = 0; i < 3; ++i) {
    RECT item{};
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
    EXPECT_LE(item.bottom, display.top);
    if (i > 0) {
      RECT before{};
      SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i - 1), reinterpret_cast<LPARAM>(&before));
      // Neighbouring tabs share an edge, with no gap and no overlap.
      EXPECT_EQ(before.right, item.left);
      EXPECT_GT(item.right - item.left, 0);
    }
    TCHITTESTINFO hit{centreOf(item), 0};
    EXPECT_EQ(SendMessage(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), i);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEM));
  }
  // The middle of the page area belongs to no tab, so the index is -1 and the flag says nowhere.
  TCHITTESTINFO below{centreOf(display), 0};
  EXPECT_EQ(SendMessage(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&below)), -1);
  EXPECT_EQ(below.flags, static_cast<UINT>(TCHT_NOWHERE));
  EXPECT_GT(display.left, window.left);
  EXPECT_LT(display.right, window.right);
  EXPECT_LT(display.bottom, window.bottom);
  // Feeding the display area back must give exactly the rectangle it came from, so both directions
  // have to use the same margins.
  SendMessage(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
  EXPECT_TRUE(EqualRect(&display, &window));
  // The wider text makes the wider tab.
  RECT first{};
  RECT second{};
  SendMessage(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  EXPECT_GT(second.right - second.left, first.right - first.left);
}

TEST_F(Tabs, TheSelectedTabStandsAboveTheOthers) {
  SendMessage(tabs, TCM_SETCURSEL, 1, 0);
  // The new selection has to be painted before the picture is taken.
  UpdateWindow(parent.m_hWnd);
  ASSERT_TRUE(input::waitUntilIdle());
  dialogtest::WindowImage image(tabs);
  ASSERT_TRUE(image.valid());
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  RECT unselected{};
  RECT selected{};
  SendMessage(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&unselected));
  SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&selected));
  const int midUnselected = (unselected.left + unselected.right) / 2;
  const int midSelected = (selected.left + selected.right) / 2;
  // Two pixels above its item rectangle the selected tab already shows its highlight, while an
  // unselected tab still shows the face colour there and starts its highlight at the rectangle's
  // top.
  EXPECT_EQ(image.at(midSelected, selected.top - 2), highlight);  // the raised top edge
  EXPECT_EQ(image.at(midUnselected, unselected.top - 2), face);
  EXPECT_EQ(image.at(midUnselected, unselected.top), highlight);
  // The frame's top edge runs under the unselected tab and not under the selected one.
  EXPECT_EQ(image.at(midUnselected, unselected.bottom), highlight);
  EXPECT_EQ(image.at(midSelected, selected.bottom), face);
}

// The pages of a tabbed dialog are siblings over the display area; changing tabs repaints only the strip.
TEST_F(Tabs, ChangingTabsLeavesThePagesOverTheDisplayAreaAsTheyWere) {
  RECT display;
  tab.GetClientRect(&display);
  tab.AdjustRect(FALSE, &display);
  // The page is a child of the parent and not of the tab control, so the rectangle moves to the
  // parent's coordinates. A RECT is mapped as two points.
  MapWindowPoints(tabs, parent.m_hWnd, reinterpret_cast<POINT*>(&display), 2);
  HWND page = CreateWindowEx(0, "Static", "", WS_CHILD | SS_WHITERECT, display.left, display.top,
                             display.right - display.left, display.bottom - display.top, parent.m_hWnd, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(page, nullptr);
  // Puts the page above the tab control in the z-order. The position and size arguments are
  // ignored because of the flags.
  SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  UpdateWindow(parent.m_hWnd);
  ASSERT_TRUE(input::waitUntilIdle());
  // SS_WHITERECT fills the page with the window colour, so one pixel inside it tells whether the
  // strip's repaint has run over it.
  auto pageShows = [&] {
    dialogtest::WindowImage image(page);
    return image.valid() && image.at(20, 20) == GetSysColor(COLOR_WINDOW);
  };
  ASSERT_TRUE(pageShows());
  clickAt(tabs, tabCentre(1));
  EXPECT_EQ(selection(), 1);
  EXPECT_TRUE(pageShows());
  // Three more changes without a picture in between: the key goes from tab 1 to 2, the message
  // selects 0, and index 3 appends a fourth tab. The page is checked once they have all been
  // painted.
  press(VK_RIGHT);
  SendMessage(tabs, TCM_SETCURSEL, 0, 0);
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPSTR>("Fourth");
  SendMessage(tabs, TCM_INSERTITEM, 3, reinterpret_cast<LPARAM>(&item));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(selection(), 0);
  EXPECT_TRUE(pageShows());
  DestroyWindow(page);
}

}  // namespace
