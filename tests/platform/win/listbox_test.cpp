// List boxes: adding in order without regard to case, finding and selecting, the selection following
// inserts and deletes, keyboard and mouse selection with their notifications, whole-item heights, the
// scroll bar's range and page, scrolling, and the selected item's colours.
#include "platform/win/listbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/scrollbar.h"
#include "tests/platform/win/attached.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;
using namespace dialogtest;

namespace {

// Drives LISTBOX windows with messages and simulated input, then compares items, selection, scroll
// position, parent notices and painted pixels with expected values. The fixture supplies a frozen
// test clock, a parent that records notices and a font whose rows are kItemHeight high, so
// positions can be worked out as multiples of it. Simulated input is queued, so a test lets the
// queue run dry before it reads the result. Notices pile up from the start of a test, and the
// expected lists give the whole history in order.
constexpr int kItemHeight = 16;  // the test font below
// Shared by the lists that makeList creates, so notices from two lists in one test come out as a
// single sequence.
constexpr int kListId = 40;

LRESULT send(HWND list, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessage(list, message, wParam, lParam);
}
LRESULT sendText(HWND list, UINT message, WPARAM wParam, const char* text) {
  return SendMessage(list, message, wParam, reinterpret_cast<LPARAM>(text));
}

using Attached = wintest::Attached<CListBox>;

// Reads the items back in list order through CListBox itself, so GetCount and GetText are
// exercised along with the messages that filled the list.
std::vector<std::string> itemsOf(HWND list) {
  Attached box(list);
  std::vector<std::string> items;
  for (int i = 0; i < box->GetCount(); ++i) {
    CString text;
    box->GetText(i, text);
    items.emplace_back(text.GetString());
  }
  return items;
}

class ListBoxes : public testing::Test {
 protected:
  void SetUp() override {
    // The clock is fixed before any window exists, so double-click timing depends only on how far
    // a test advances it.
    platform::setTestClock(3'000'000);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on the parent
    // window.
    ASSERT_TRUE(parent.make());
    ASSERT_TRUE(input::waitUntilIdle());
  }
  void TearDown() override {
    // Gives the real clock back, so the fixed time does not carry over into later tests.
    platform::useRealClock();
    DeleteObject(font);
  }

  // A list with the test font; the height asked for is the client height (borders add to it).
  HWND makeList(DWORD style, int clientHeight, const std::vector<const char*>& items = {}) {
    HWND list =
        CreateWindowEx(0, "LISTBOX", "", style | WS_CHILD | WS_VISIBLE, 10, 10, 120, clientHeight, parent.m_hWnd,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), nullptr, nullptr);
    // The font comes before the items and sets the row height. A list without LBS_NOINTEGRALHEIGHT
    // also fits its height to whole rows of it.
    send(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    for (const char* item : items) sendText(list, LB_ADDSTRING, 0, item);
    input::waitUntilIdle();
    return list;
  }

  // The middle of the item's row, 20 pixels in, in the screen coordinates the mouse helpers take.
  // For item 1 of an unscrolled list the row is 16 to 32, so y is 24 before the mapping. The
  // rectangle follows the scroll position, so take the point just before using it.
  POINT itemPoint(HWND list, int index) {
    RECT item;
    send(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    POINT point{item.left + 20, (item.top + item.bottom) / 2};
    ClientToScreen(list, &point);
    return point;
  }

  // Keeps only the notices with the lists' id, in the order they arrived.
  std::vector<Notice> noticesOfList() {
    std::vector<Notice> own;
    for (const Notice& n : parent.notices)
      if (n.id == kListId) own.push_back(n);
    return own;
  }

  RecordingParent parent;
  // A negative height asks for the character height rather than the cell height. gtest builds a
  // new fixture for each test, so each has its own font, which TearDown deletes.
  HFONT font = CreateFont(-kItemHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                          platform::testFontFace);
};

TEST_F(ListBoxes, SortedListsOrderWithoutRegardToCaseAndInsertStringKeepsItsPlace) {
  HWND list = makeList(LBS_SORT, 80);
  for (const char* item :
       {"beta", "Alpha", "co-op", "gamma", "ALPHA", "_under", "\xC9mile", "coop", "delta", "10", "cook", "emu"}) {
    // The answer is the index the item landed at; errors are negative.
    EXPECT_GE(sendText(list, LB_ADDSTRING, 0, item), 0) << item;
  }
  // Equal texts keep the order they were added in, as "Alpha" and "ALPHA" do. The hyphen only
  // breaks a tie: "co-op" was added before "coop" but sorts just after it. \xC9 sorts as an e,
  // between "delta" and "emu", and the underscore comes before digits and letters.
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"_under", "10", "Alpha", "ALPHA", "beta", "cook", "coop", "co-op",
                                                     "delta", "\xC9mile", "emu", "gamma"}));
  EXPECT_EQ(sendText(list, LB_INSERTSTRING, 1, "zulu"), 1);  // never sorted
  // Index -1 appends. Twelve sorted items and "zulu" make thirteen, so the new one gets index 13.
  EXPECT_EQ(sendText(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), "aardvark"), 13);
  // With fourteen items the place after the last is 14, so 15 is refused and nothing is inserted.
  EXPECT_EQ(sendText(list, LB_INSERTSTRING, 15, "far"), LB_ERR);
  EXPECT_EQ(itemsOf(list)[1], "zulu");
  EXPECT_EQ(itemsOf(list).back(), "aardvark");

  HWND plain = makeList(0, 80, {"b", "a"});
  EXPECT_EQ(itemsOf(plain), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ListBoxes, FindingSearchesAfterTheStartWrappingRoundWithoutRegardToCase) {
  HWND list = makeList(0, 80, {"Apple", "apricot", "Banana", "apple", "Cherry"});
  struct Case {
    const char* name;
    UINT message;
    // The search begins with the item after this one, and -1 begins with the first. After 3, "ap"
    // tries "Cherry", then wraps to "Apple" at 0; after 1, "AP" passes "Banana" and stops at 3.
    int after;
    const char* text;
    LRESULT found;
  };
  const Case cases[] = {
      {"a prefix from the start", LB_FINDSTRING, -1, "ap", 0},
      {"a prefix after the first", LB_FINDSTRING, 0, "ap", 1},
      {"a prefix without regard to case", LB_FINDSTRING, 1, "AP", 3},
      {"a prefix wraps round", LB_FINDSTRING, 3, "ap", 0},
      {"a start past the end searches them all", LB_FINDSTRING, 99, "b", 2},
      {"no match", LB_FINDSTRING, -1, "x", LB_ERR},
      {"the whole text without regard to case", LB_FINDSTRINGEXACT, -1, "APPLE", 0},
      {"the whole text after the first", LB_FINDSTRINGEXACT, 0, "apple", 3},
      {"the whole text, not a prefix", LB_FINDSTRINGEXACT, -1, "app", LB_ERR},
      {"an empty prefix matches the first", LB_FINDSTRING, -1, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sendText(list, c.message, static_cast<WPARAM>(c.after), c.text), c.found);
  }
  // Searches by prefix like LB_FINDSTRING and also selects what it finds.
  EXPECT_EQ(sendText(list, LB_SELECTSTRING, 0, "CH"), 4);
  EXPECT_EQ(send(list, LB_GETCURSEL), 4);
  EXPECT_EQ(sendText(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), "nothing"), LB_ERR);
  EXPECT_EQ(send(list, LB_GETCURSEL), 4);  // unchanged by a failed search
  EXPECT_TRUE(noticesOfList().empty());     // messages change the selection quietly
}

TEST_F(ListBoxes, TheSelectionAndTheItemDataFollowInsertsAndDeletesAndBadIndexesAnswerLbErr) {
  HWND list = makeList(0, 80, {"zero", "one", "two"});
  Attached box(list);
  EXPECT_EQ(box->SetItemData(1, 0xFEED), TRUE);
  EXPECT_EQ(box->SetCurSel(1), 1);
  box->InsertString(0, "first");
  // The insert at 0 pushed "one" from index 1 to 2, and both the selection and its data went
  // along.
  EXPECT_EQ(box->GetCurSel(), 2);
  EXPECT_EQ(box->GetItemData(2), 0xFEEDu);
  // DeleteString answers how many items are left, here three of four.
  EXPECT_EQ(box->DeleteString(0), 3);
  EXPECT_EQ(box->GetCurSel(), 1);
  EXPECT_EQ(box->DeleteString(1), 2);
  EXPECT_EQ(box->GetCurSel(), LB_ERR);  // the selected item went
  // Filled beforehand, so a GetText that wrote nothing would show in the comparison.
  char text[16] = "untouched";
  // The length leaves out the terminating null: "two" is 3.
  EXPECT_EQ(box->GetText(1, text), 3);
  EXPECT_STREQ(text, "two");
  EXPECT_EQ(box->GetTextLen(0), 4);
  // Two items are left, so 0 and 1 are valid: the bad ones are below the range, just past it and
  // far past it.
  for (int bad : {-1, 2, 50}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(box->GetTextLen(bad), LB_ERR);
    EXPECT_EQ(box->GetText(bad, text), LB_ERR);
    // Item data comes back unsigned, so it is cast before the comparison with the negative LB_ERR.
    EXPECT_EQ(static_cast<LRESULT>(box->GetItemData(bad)), LB_ERR);
    EXPECT_EQ(box->SetItemData(bad, 1), LB_ERR);
    EXPECT_EQ(box->DeleteString(static_cast<UINT>(bad)), LB_ERR);
  }
  EXPECT_EQ(box->SetCurSel(1), 1);
  EXPECT_EQ(box->GetSel(1), 1);
  EXPECT_EQ(box->GetSel(0), 0);
  EXPECT_EQ(box->GetSel(2), LB_ERR);
  EXPECT_EQ(box->SetCurSel(7), LB_ERR);
  EXPECT_EQ(box->GetCurSel(), LB_ERR);  // a bad index clears the selection
  // 255 is the greatest item height, so 256 is the first one refused.
  EXPECT_EQ(box->SetItemHeight(0, 256), LB_ERR);
  box->ResetContent();
  EXPECT_EQ(box->GetCount(), 0);
  EXPECT_EQ(box->GetCurSel(), LB_ERR);
}

TEST_F(ListBoxes, KeysMoveTheSelectionAndLbsNotifyTellsEachChange) {
  // Four rows are visible, so a page moves the selection by three: from 1 to 4, then to 7.
  HWND list = makeList(LBS_NOTIFY, 4 * kItemHeight, {"ant", "bee", "cat", "cow", "dog", "eel", "elk", "fox", "gnu"});
  SetFocus(list);
  ASSERT_TRUE(input::waitUntilIdle());
  struct Step {
    const char* name;
    UINT key;
    char typed;
    int selection;
  };
  // The steps build on one another, each starting from the selection the last one left. Typing 'c'
  // searches after the current item: from 0 it finds "cat", from "cat" it finds "cow", and from
  // "cow" it wraps back to "cat".
  const Step steps[] = {
      {"Down selects the first", VK_DOWN, 0, 0},
      {"Down: the next", VK_DOWN, 0, 1},
      {"Page Down: the visible items less one", VK_NEXT, 0, 4},
      {"Page Down again", VK_NEXT, 0, 7},
      {"Up: the one before", VK_UP, 0, 6},
      {"Page Up", VK_PRIOR, 0, 3},
      {"End: the last", VK_END, 0, 8},
      {"End again stays", VK_END, 0, 8},
      {"Home: the first", VK_HOME, 0, 0},
      {"c: cat", 0, 'c', 2},
      {"C again, without regard to case: cow", 0, 'C', 3},
      {"c again wraps round to cat", 0, 'c', 2},
      {"e: eel", 0, 'e', 5},
      {"nothing begins with z", 0, 'z', 5},
      {"Right moves as Down", VK_RIGHT, 0, 6},
      {"Left moves as Up", VK_LEFT, 0, 5},
  };
  int changes = 0;
  // Stands for no selection, so the first Down counts as a change.
  int previous = -1;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.key != 0) {
      press(s.key);
    } else {
      input::typeText(std::string(1, s.typed));
      ASSERT_TRUE(input::waitUntilIdle());
    }
    EXPECT_EQ(send(list, LB_GETCURSEL), s.selection);
    // The second End and the unmatched 'z' leave the selection alone, so the sixteen steps make
    // fourteen changes.
    if (s.selection != previous) ++changes;
    previous = s.selection;
    const int top = static_cast<int>(send(list, LB_GETTOPINDEX));
    // Rows top to top + 3 are visible, and the selection has to be one of them after each step.
    EXPECT_TRUE(s.selection >= top && s.selection < top + 4) << "top " << top;  // kept in view
  }
  std::vector<Notice> expected{{kListId, LBN_SETFOCUS}};
  // One LBN_SELCHANGE for each counted change, after the focus notice from SetFocus; a notice for
  // a key that changed nothing would make the list too long.
  expected.insert(expected.end(), static_cast<std::size_t>(changes), Notice{kListId, LBN_SELCHANGE});
  EXPECT_EQ(noticesOfList(), expected);
  // Tells a dialog to leave the arrow keys and characters to the list instead of using them to
  // move between controls.
  EXPECT_EQ(send(list, WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ListBoxes, ClicksSelectAtTheReleaseAndADoubleClickIsTold) {
  HWND list = makeList(LBS_NOTIFY, 5 * kItemHeight, {"one", "two", "three"});
  HWND quiet = makeList(0, 5 * kItemHeight, {"one", "two"});
  // makeList puts both lists at the same place, so this one is moved aside for the clicks to reach
  // the list they mean.
  MoveWindow(quiet, 200, 10, 120, 5 * kItemHeight, TRUE);
  input::pressButton(itemPoint(list, 1));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(GetCapture(), list);
  // The press already selects and takes focus and capture, but the parent hears of the selection
  // only at the release. The whole drag from item 1 to item 2 therefore gives one LBN_SELCHANGE.
  EXPECT_EQ(send(list, LB_GETCURSEL), 1);
  input::moveMouse(itemPoint(list, 2));  // dragging moves the selection
  input::releaseButton(itemPoint(list, 2));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(send(list, LB_GETCURSEL), 2);
  // Item 0 is two rows from the last release, too far to pair with it. The first click selects and
  // gives LBN_SELCHANGE, the second gives LBN_DBLCLK.
  input::doubleClick(itemPoint(list, 0));
  ASSERT_TRUE(input::waitUntilIdle());
  // Lets the double-click time run out, so the next click stands alone.
  platform::advanceTestClock(1000);
  input::click(itemPoint(quiet, 1));  // without LBS_NOTIFY only the focus is told
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(send(quiet, LB_GETCURSEL), 1);
  // The last two come from different lists with the same id: the first loses the focus and `quiet`
  // gains it. The selection change in `quiet` adds nothing.
  EXPECT_EQ(noticesOfList(), (std::vector<Notice>{{kListId, LBN_SETFOCUS},
                                                  {kListId, LBN_SELCHANGE},
                                                  {kListId, LBN_SELCHANGE},
                                                  {kListId, LBN_DBLCLK},
                                                  {kListId, LBN_KILLFOCUS},
                                                  {kListId, LBN_SETFOCUS}}));
}

TEST_F(ListBoxes, WithLbsWantKeyboardInputTheParentDecidesWhatAKeyDoes) {
  // Answers the two questions an LBS_WANTKEYBOARDINPUT list asks and passes the rest on to the
  // recording parent.
  class Deciding : public RecordingParent {
   public:
    std::vector<std::pair<UINT, int>> asked;  // message, caret

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message != WM_VKEYTOITEM && message != WM_CHARTOITEM)
        return RecordingParent::WindowProc(message, wParam, lParam);
      // The key or character is in the low word and the caret's index in the high word.
      asked.emplace_back(message, HIWORD(wParam));
      // An index of 0 or more has the list act on that item, -1 leaves the key to the list's usual
      // handling, and -2 means the parent has dealt with it.
      if (message == WM_CHARTOITEM) return LOWORD(wParam) == 'x' ? 3 : -1;
      return LOWORD(wParam) == VK_DOWN ? -2 : -1;  // Down is the parent's own; the rest as usual
    }
  };
  Deciding deciding;
  ASSERT_TRUE(deciding.make(RECT{600, 100, 900, 300}));
  // Created directly, because makeList would put the list in the fixture's parent, which does not
  // answer these messages.
  HWND list = CreateWindowEx(0, "LISTBOX", "", LBS_WANTKEYBOARDINPUT | WS_CHILD | WS_VISIBLE, 10, 10, 120, 80,
                             deciding.m_hWnd, nullptr, nullptr, nullptr);
  for (const char* item : {"ant", "bee", "cat", "dog"}) sendText(list, LB_ADDSTRING, 0, item);
  SetFocus(list);
  press(VK_END);
  press(VK_DOWN);
  EXPECT_EQ(send(list, LB_GETCURSEL), 3);
  press(VK_HOME);
  input::typeText("xc");
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(send(list, LB_GETCURSEL), 2);  // 'x' went to item 3 as the parent said, 'c' found "cat"
  // At least End, Down, Home and the two characters were asked about.
  ASSERT_GE(deciding.asked.size(), 5u);
  EXPECT_EQ(deciding.asked[1], (std::pair<UINT, int>{WM_VKEYTOITEM, 3}));  // Down, with the caret on "dog"
  // The caret is at 3 when 'c' is asked about because 'x' had just moved it there; the search from
  // 3 then wraps to "cat".
  EXPECT_EQ(deciding.asked.back(), (std::pair<UINT, int>{WM_CHARTOITEM, 3}));
}

TEST_F(ListBoxes, TheHeightKeepsWholeItemsUnlessLbsNoIntegralHeight) {
  // 55 pixels are asked for: this list cuts them to three rows, 48, and the one below keeps all
  // 55.
  HWND whole = makeList(0, 3 * kItemHeight + 7);
  HWND exact = makeList(LBS_NOINTEGRALHEIGHT, 3 * kItemHeight + 7);
  RECT client;
  GetClientRect(whole, &client);
  EXPECT_EQ(client.bottom, 3 * kItemHeight);
  GetClientRect(exact, &client);
  EXPECT_EQ(client.bottom, 3 * kItemHeight + 7);
  EXPECT_EQ(send(whole, LB_GETITEMHEIGHT), kItemHeight);
  RECT item;
  send(whole, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
  send(whole, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("y"));
  EXPECT_EQ(send(whole, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), LB_OKAY);
  // Item 1 fills the second row across the full client width, as there is neither border nor
  // scroll bar.
  EXPECT_EQ(CRect(item), CRect(0, kItemHeight, 120, 2 * kItemHeight));
}

TEST_F(ListBoxes, TheScrollBarComesWhenItemsOverflowAndTheTopIndexStopsAtTheLastPage) {
  HWND list = makeList(WS_VSCROLL, 4 * kItemHeight);
  for (const char* item : {"a", "b", "c", "d"}) sendText(list, LB_ADDSTRING, 0, item);
  // WS_VSCROLL at creation only allows the bar; the style bit itself comes and goes with the
  // overflow.
  EXPECT_EQ(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL, 0);  // four fit
  for (const char* item : {"e", "f", "g", "h", "i", "j"}) sendText(list, LB_ADDSTRING, 0, item);
  EXPECT_NE(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL, 0);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(list, SB_VERT, &info);
  // Ten items give the range 0 to 9 with a page of four, so the greatest top index is 9 - 4 + 1 =
  // 6.
  EXPECT_EQ(info.nMax, 9);
  EXPECT_EQ(info.nPage, 4u);
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    int top;
  };
  const Case cases[] = {
      {"set top 3", LB_SETTOPINDEX, 3, 3},
      {"set top 9 stops at max - page + 1", LB_SETTOPINDEX, 9, 6},
      {"line up", WM_VSCROLL, SB_LINEUP, 5},
      {"page up", WM_VSCROLL, SB_PAGEUP, 2},
      {"thumb", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4), 4},
      {"top", WM_VSCROLL, SB_TOP, 0},
      {"bottom", WM_VSCROLL, SB_BOTTOM, 6},
      {"wheel away", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 3},
      {"wheel back", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 6},
  };
  // Each case starts from the top index the one before left. A page up goes from 5 to 2, one less
  // than the four visible rows, and a wheel notch moves three rows, from 6 to 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    send(list, c.message, c.wParam);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), c.top);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), c.top);
  }
  // Index 9 above names an item and was held to 6; index 10 names none, so the call fails.
  EXPECT_EQ(send(list, LB_SETTOPINDEX, 10), LB_ERR);
  send(list, LB_RESETCONTENT);
  // Emptying the list takes the bar away again and puts the top index back to 0.
  EXPECT_EQ(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_EQ(send(list, LB_GETTOPINDEX), 0);
}

TEST_F(ListBoxes, ThePressedScrollBarScrollsTheList) {
  HWND list = makeList(WS_VSCROLL, 4 * kItemHeight, {"a", "b", "c", "d", "e", "f", "g", "h"});
  RECT window;
  GetWindowRect(list, &window);
  // Five pixels in from the bottom right corner, on the bar's down arrow. Eight items in four rows
  // overflow, so the bar is there.
  const POINT downArrow{window.right - 5, window.bottom - 5};
  input::pressButton(downArrow);
  input::releaseButton(downArrow);
  ASSERT_TRUE(input::waitUntilIdle());
  // One press and release of the arrow scrolls by one line.
  EXPECT_EQ(send(list, LB_GETTOPINDEX), 1);
}

TEST_F(ListBoxes, TheSelectedItemShowsInTheHighlightColours) {
  HWND list = makeList(0, 4 * kItemHeight, {"one", "two", "three"});
  send(list, LB_SETCURSEL, 1);
  // Lets the repaint after the selection change finish before the window's pixels are read.
  ASSERT_TRUE(input::waitUntilIdle());
  WindowImage image(list);
  ASSERT_TRUE(image.valid());
  // The text ends well before x = 100, so this pixel shows the row's background. The height is 16
  // + 8 = 24, the middle of the second row.
  EXPECT_EQ(image.at(100, kItemHeight + kItemHeight / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(image.at(100, kItemHeight / 2), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(image.at(100, 3 * kItemHeight + 4), GetSysColor(COLOR_WINDOW));  // below the items
  // The text: three characters of the test font from the margin, in the highlight text colour.
  RECT ink = image.boxOf(RECT{0, kItemHeight, 120, 2 * kItemHeight},
                         [](COLORREF c) { return c == GetSysColor(COLOR_HIGHLIGHTTEXT); });
  EXPECT_EQ(ink.left, 2);
  // Three characters 8 pixels wide from the margin at 2 give 2 + 24 - 1 = 25.
  EXPECT_EQ(ink.right, 2 + 3 * 8 - 1);
}

}  // namespace
