// Combo boxes: the items and texts a program fills and reads, the window keeping the field's height and
// the list dropping into the rest, dropping by click, F4 and Alt+Down, choosing in the list by mouse and
// keyboard with the notifications in order, closing without a choice, keyboard selection without
// dropping, the dialog manager leaving Enter and Escape to a dropped list, a caller's font, and the edit of
// CBS_DROPDOWN.
#include "platform/win/combobox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/cgdiobject.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/edit.h"
#include "platform/win/listbox.h"
#include "tests/platform/win/attached.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;
using namespace dialogtest;

namespace {

// The id the test combo box is created with; codes() keeps only the notifications that carry it,
// so another control in the same parent must use a different one.
constexpr int kComboId = 50;
constexpr int kFontHeight = 16;  // the test font below
// The field's closed height follows the font: 16 + 8 = 24 pixels. The same 8 is added to the
// 20-pixel italic font further down, which makes that field 28.
constexpr int kComboHeight = kFontHeight + 8;

LRESULT send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessage(window, message, wParam, lParam);
}
LRESULT sendText(HWND window, UINT message, WPARAM wParam, const char* text) {
  return SendMessage(window, message, wParam, reinterpret_cast<LPARAM>(text));
}

using Attached = wintest::Attached<CComboBox>;

// The drop-down list of a combo box: the thread's visible or hidden "ComboLBox" owned by its top-level window.
HWND listOf(HWND combo) {
  // The callback is passed as a plain function pointer and so cannot capture; owner and result
  // travel through its LPARAM in this struct.
  struct Search {
    HWND owner;
    HWND found;
  } search{GetAncestor(combo, GA_ROOT), nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        char name[32];
        GetClassName(window, name, sizeof name);
        // For an owned pop-up GetParent returns the owner, so this compares top-level windows, not
        // combo boxes: two combo boxes in one parent both have lists that match.
        if (std::string(name) == WC_COMBOLBOX && GetParent(window) == s->owner) s->found = window;
        // FALSE ends the enumeration, so the first match is the one returned; with no match the
        // result stays null.
        return s->found == nullptr;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string textOf(HWND window) { return input::controlText(window); }

class ComboBoxes : public testing::Test {
 protected:
  void SetUp() override {
    // Time stands still unless a test advances it, so the gap between two clicks is set by clickAt
    // and not by how fast the machine runs.
    platform::setTestClock(7'000'000);
    ASSERT_TRUE(parent.make());
    ASSERT_TRUE(input::waitUntilIdle());
  }
  void TearDown() override {
    platform::useRealClock();
    DeleteObject(font);
  }

  // A combo box with the test font; `height` is the field with the room for the list.
  HWND makeCombo(DWORD style, const std::vector<const char*>& items = {},
                 int height = kComboHeight + 6 * kFontHeight + 2) {
    // The height passed here is not the height the window keeps. By default it is 24 + 6 * 16 + 2
    // = 122: the field, six rows of the list and the list's two border lines.
    HWND combo =
        CreateWindowEx(0, "COMBOBOX", "", style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 20, 150, height,
                       parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kComboId)), nullptr, nullptr);
    // The pixel expectations below rest on this font, so a combo box made without this helper has
    // to avoid fixed row heights.
    send(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    for (const char* item : items) sendText(combo, CB_ADDSTRING, 0, item);
    input::waitUntilIdle();
    // Whatever creation and filling caused is handled and then dropped, so the first codes() in a
    // test starts with the test's own actions.
    parent.notices.clear();
    return combo;
  }

  // A screen point in the field, 30 pixels from the left and clear of the button. In a
  // CBS_DROPDOWN box the same point lies on the edit.
  POINT fieldPoint(HWND combo) {
    RECT window;
    GetWindowRect(combo, &window);
    return POINT{window.left + 30, (window.top + window.bottom) / 2};
  }
  POINT buttonPoint(HWND combo) {
    RECT window;
    GetWindowRect(combo, &window);
    return POINT{window.right - 8, (window.top + window.bottom) / 2};
  }
  // A screen point on an item of the list. The rectangle comes in the list's client coordinates
  // and moves with scrolling, so call this again after a scroll instead of keeping the point.
  POINT itemPoint(HWND combo, int index) {
    HWND list = listOf(combo);
    RECT item;
    send(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    POINT point{item.left + 20, (item.top + item.bottom) / 2};
    ClientToScreen(list, &point);
    return point;
  }
  void clickAt(POINT point) {
    // A second between clicks keeps two on the same spot from counting as a double click.
    platform::advanceTestClock(1000);
    input::click(point);
    // A fatal assertion in a helper leaves only the helper: the test is marked failed but goes on
    // after the call.
    ASSERT_TRUE(input::waitUntilIdle());
  }
  // Returns the combo box's notification codes in order and empties the record, so each call
  // covers only what came since the last one. Some tests call it just to discard what they don't
  // examine.
  std::vector<int> codes() {
    std::vector<int> own;
    for (const Notice& n : parent.notices)
      if (n.id == kComboId) own.push_back(static_cast<short>(n.code));
    parent.notices.clear();
    return own;
  }

  RecordingParent parent;
  // A member initializer, so each test gets a font of its own, which TearDown deletes. The
  // negative height asks for a character height of 16 rather than a cell height.
  HFONT font = CreateFont(-kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                          platform::testFontFace);
};

// Already in sorted order, so an item has the same index with and without CBS_SORT. Tests rely on
// the positions 0 to 3 and on every item beginning with '0'.
const std::vector<const char*> kCompanies{"02-Birch Mills", "03-Cobalt Works", "05-Dunmore Farms", "07-Elm Street Co"};

TEST_F(ComboBoxes, AProgramFillsSelectsAndReadsTheItemsAsTheListBoxDoes) {
  HWND combo = makeCombo(CBS_DROPDOWNLIST | CBS_SORT);
  Attached box(combo);
  EXPECT_EQ(send(combo, CB_RESETCONTENT), CB_OKAY);
  // Added out of order on purpose: that "02-Birch Mills" is found at index 0 below shows that
  // CBS_SORT placed it.
  for (const char* item : {"07-Elm Street Co", "02-Birch Mills", "05-Dunmore Farms", "03-Cobalt Works"})
    box->AddString(item);
  EXPECT_EQ(box->GetCount(), 4);
  EXPECT_EQ(box->GetCurSel(), CB_ERR);
  EXPECT_EQ(textOf(combo), "");
  EXPECT_EQ(box->SetCurSel(0), 0);
  CString text;
  box->GetLBText(box->GetCurSel(), text);
  EXPECT_EQ(std::string(text.GetString()), "02-Birch Mills");
  char buffer[64];
  // The returned length leaves out the terminating null: "05-Dunmore Farms" has 16 characters and
  // takes 17 bytes of the buffer.
  EXPECT_EQ(box->GetLBText(2, buffer), 16);
  EXPECT_STREQ(buffer, "05-Dunmore Farms");
  EXPECT_EQ(box->GetLBTextLen(3), 16);
  EXPECT_EQ(textOf(combo), "02-Birch Mills");  // WM_GETTEXT: the selected item
  // A start of -1 searches from the first item. FindString accepts a prefix, while FindStringExact
  // needs the whole text but ignores case, hence 1 for the capitals and CB_ERR for the bare "03".
  EXPECT_EQ(box->FindString(-1, "05"), 2);
  EXPECT_EQ(box->FindStringExact(-1, "03-COBALT WORKS"), 1);
  EXPECT_EQ(box->FindStringExact(-1, "03"), CB_ERR);
  EXPECT_EQ(box->SelectString(-1, "07"), 3);
  EXPECT_EQ(textOf(combo), "07-Elm Street Co");
  EXPECT_EQ(box->SetItemData(1, 42), TRUE);
  EXPECT_EQ(box->GetItemData(1), 42u);
  // WM_SETTEXT selects the first item beginning with the text, or changes nothing.
  EXPECT_EQ(sendText(combo, WM_SETTEXT, 0, "03"), TRUE);
  EXPECT_EQ(box->GetCurSel(), 1);
  EXPECT_EQ(sendText(combo, WM_SETTEXT, 0, "99"), CB_ERR);
  EXPECT_EQ(box->GetCurSel(), 1);
  // An index past the end is not ignored: it returns CB_ERR and also clears the selection, which
  // had been 1.
  EXPECT_EQ(box->SetCurSel(9), CB_ERR);
  EXPECT_EQ(box->GetCurSel(), CB_ERR);
  EXPECT_EQ(box->GetLBText(9, buffer), CB_ERR);
  EXPECT_EQ(box->DeleteString(9), CB_ERR);
  // The result is the number of items left, not the index deleted.
  EXPECT_EQ(box->DeleteString(0), 3);
  EXPECT_EQ(box->LimitText(10), CB_ERR);  // no edit
  EXPECT_EQ(box->GetEditSel(), static_cast<DWORD>(CB_ERR));
  EXPECT_TRUE(codes().empty());  // a program's changes are not told
}

TEST_F(ComboBoxes, TheWindowKeepsTheFieldHeightAndTheListDropsIntoTheRestBelowIt) {
  HWND combo = makeCombo(CBS_DROPDOWNLIST, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
  RECT window;
  GetWindowRect(combo, &window);
  EXPECT_EQ(window.bottom - window.top, kComboHeight);
  // Index -1 asks for the field's own item height, 16 + 2 = 18, and index 0 for a row of the list,
  // 16.
  EXPECT_EQ(send(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), kFontHeight + 2);
  EXPECT_EQ(send(combo, CB_GETITEMHEIGHT, 0), kFontHeight);
  RECT dropped;
  EXPECT_TRUE(send(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
  // The dropped rectangle spans field and list together, 24 + 98 = 122 pixels, which is the height
  // given at creation, although the window itself is only 24 high.
  EXPECT_EQ(CRect(dropped),
            CRect(window.left, window.top, window.right, window.top + kComboHeight + 6 * kFontHeight + 2));
  Attached box(combo);
  box->ShowDropDown(TRUE);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_TRUE(box->GetDroppedState());
  HWND list = listOf(combo);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  RECT place;
  GetWindowRect(list, &place);
  // The list begins where the field ends and is 6 * 16 + 2 = 98 pixels high. Ten items would need
  // 162, so it has to scroll.
  EXPECT_EQ(CRect(place), CRect(window.left, window.bottom, window.right, window.bottom + 6 * kFontHeight + 2));
  EXPECT_NE(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL, 0);  // ten items, six show
  box->ShowDropDown(FALSE);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(codes(), (std::vector<int>{CBN_DROPDOWN, CBN_CLOSEUP}));
  box->SetCurSel(0);
  SetFocus(combo);
  press(VK_NEXT);  // a page of the dropped list, undropped
  // A page moves one row less than the six that show: from 0 to 5.
  EXPECT_EQ(box->GetCurSel(), 5);
  codes();
  // Few items: the list is as high as they need.
  HWND few = makeCombo(CBS_DROPDOWNLIST, {"x", "y"});
  // Moved aside because makeCombo puts every combo box at the same place. Of the 200 pixels asked
  // for, 24 stay with the field and 176 become room for the list.
  MoveWindow(few, 200, 20, 150, 200, TRUE);
  GetWindowRect(few, &window);
  EXPECT_EQ(window.bottom - window.top, kComboHeight);  // the new height went to the list's room
  send(few, CB_SHOWDROPDOWN, TRUE);
  GetWindowRect(listOf(few), &place);
  // Two rows and the border, 2 * 16 + 2 = 34 pixels, far below the room available.
  EXPECT_EQ(place.bottom - place.top, 2 * kFontHeight + 2);
  send(few, CB_SHOWDROPDOWN, FALSE);
  // The scroll bars a combo box is made with go to its list: the field shows none.
  HWND scrolling = makeCombo(CBS_DROPDOWNLIST | WS_VSCROLL | WS_HSCROLL, {"x"});
  EXPECT_EQ(GetWindowLongPtr(scrolling, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
  RECT client;
  GetClientRect(scrolling, &client);
  GetWindowRect(scrolling, &window);
  // A scroll bar lies outside the client area, so a client as wide as the window shows that none
  // takes up space, beyond the style bits being clear.
  EXPECT_EQ(client.right, window.right - window.left);
}

TEST_F(ComboBoxes, TheDroppedListShowsItsItemsInABorderWithTheSelectionHighlighted) {
  HWND combo = makeCombo(CBS_DROPDOWNLIST, kCompanies);
  send(combo, CB_SETCURSEL, 2);
  send(combo, CB_SHOWDROPDOWN, TRUE);
  ASSERT_TRUE(input::waitUntilIdle());
  WindowImage image(listOf(combo));
  ASSERT_TRUE(image.valid());
  EXPECT_TRUE(isDark(image.at(0, 0)));  // WS_BORDER
  // The image includes the border, so rows start at y = 1. Item 2 covers 33 to 48 and y = 41 is
  // its middle; x = 140 lies beyond the text, so the pixel shows the background.
  EXPECT_EQ(image.at(140, 1 + 2 * kFontHeight + kFontHeight / 2), GetSysColor(COLOR_HIGHLIGHT));  // past the text
  EXPECT_EQ(image.at(140, 1 + kFontHeight / 2), GetSysColor(COLOR_WINDOW));
  // The searched box starts inside the border, whose dark pixels would otherwise count as ink. Row
  // 0 is not selected, so its text is dark on the window colour.
  RECT ink = image.boxOf(RECT{1, 1, 149, 1 + kFontHeight}, [](COLORREF c) { return isDark(c); });
  EXPECT_EQ(ink.left, 1 + 2);  // "02-Birch Mills" from the list's margin
  send(combo, CB_SHOWDROPDOWN, FALSE);
}

TEST_F(ComboBoxes, AClickDropsTheListAndAClickOnAnItemChoosesItWithTheNotificationsInOrder) {
  HWND combo = makeCombo(CBS_DROPDOWNLIST, kCompanies);
  clickAt(fieldPoint(combo));
  EXPECT_EQ(GetFocus(), combo);
  EXPECT_TRUE(send(combo, CB_GETDROPPEDSTATE));
  EXPECT_EQ(GetCapture(), listOf(combo));
  EXPECT_EQ(codes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN}));
  // Moving over an item changes what CB_GETCURSEL returns but tells the parent nothing: the codes
  // checked after the next click hold no CBN_SELCHANGE for item 1.
  input::moveMouse(itemPoint(combo, 1));  // the mouse highlights
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(send(combo, CB_GETCURSEL), 1);
  clickAt(itemPoint(combo, 2));
  EXPECT_FALSE(send(combo, CB_GETDROPPEDSTATE));
  EXPECT_FALSE(IsWindowVisible(listOf(combo)));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(send(combo, CB_GETCURSEL), 2);
  EXPECT_EQ(textOf(combo), "05-Dunmore Farms");
  // With the mouse CBN_SELCHANGE comes last, after the list has closed. With the keyboard it comes
  // at each move, before CBN_SELENDOK.
  EXPECT_EQ(codes(), (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  // Pressing on the field, dragging into the list and releasing on an item chooses it at once.
  platform::advanceTestClock(1000);
  input::pressButton(fieldPoint(combo));
  ASSERT_TRUE(input::waitUntilIdle());
  input::moveMouse(itemPoint(combo, 0));
  input::releaseButton(itemPoint(combo, 0));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(send(combo, CB_GETCURSEL), 0);
  EXPECT_EQ(codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

TEST_F(ComboBoxes, TheDroppedListsScrollBarScrollsItAndKeepsItDropped) {
  HWND combo = makeCombo(CBS_DROPDOWNLIST, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
  clickAt(fieldPoint(combo));
  HWND list = listOf(combo);
  RECT window;
  GetWindowRect(list, &window);
  clickAt(POINT{window.right - 5, window.bottom - 5});  // the bar's down arrow
  // One line down: rows 1 to 6 now show, so item 6, which was below the edge before, can be
  // clicked.
  EXPECT_EQ(send(list, LB_GETTOPINDEX), 1);
  EXPECT_TRUE(send(combo, CB_GETDROPPEDSTATE));
  EXPECT_EQ(GetCapture(), list);
  clickAt(itemPoint(combo, 6));  // shown since the scroll
  EXPECT_FALSE(send(combo, CB_GETDROPPEDSTATE));
  EXPECT_EQ(textOf(combo), "g");
  // The click on the scroll bar adds no code of its own; the sequence is that of a plain drop and
  // choice.
  EXPECT_EQ(codes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

TEST_F(ComboBoxes, AClickOutsideOrEscapeClosesWithoutAChoiceAndTheToldSelectionComesBack) {
  HWND combo = makeCombo(CBS_DROPDOWNLIST, kCompanies);
  // The program's selection is the one to come back to. Hovering moves the current selection to 3,
  // and closing without a choice restores 1.
  send(combo, CB_SETCURSEL, 1);
  clickAt(buttonPoint(combo));
  input::moveMouse(itemPoint(combo, 3));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(send(combo, CB_GETCURSEL), 3);
  clickAt(POINT{400, 300});  // on the parent, away from both
  EXPECT_FALSE(send(combo, CB_GETDROPPEDSTATE));
  EXPECT_EQ(send(combo, CB_GETCURSEL), 1);
  EXPECT_TRUE(parent.mouseDowns.empty());  // the closing click went nowhere else
  // No CBN_SELCHANGE: the selection the parent last knew is in force again.
  EXPECT_EQ(codes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // Escape; a click on the combo box itself closes it too.
  press(VK_F4);
  EXPECT_TRUE(send(combo, CB_GETDROPPEDSTATE));
  press(VK_ESCAPE);
  EXPECT_FALSE(send(combo, CB_GETDROPPEDSTATE));
  clickAt(fieldPoint(combo));
  clickAt(fieldPoint(combo));
  EXPECT_FALSE(send(combo, CB_GETDROPPEDSTATE));
  // Two full rounds, F4 with Escape and then click with click. Closing by a click on the field is
  // a cancel too, not a choice.
  EXPECT_EQ(codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_DROPDOWN, CBN_SELENDCANCEL,
                                       CBN_CLOSEUP}));
  EXPECT_EQ(send(combo, CB_GETCURSEL), 1);
}

TEST_F(ComboBoxes, KeysSelectWithoutDroppingAndF4AndAltDownDropAndClose) {
  HWND combo = makeCombo(CBS_DROPDOWNLIST, kCompanies);
  SetFocus(combo);
  ASSERT_TRUE(input::waitUntilIdle());
  // Drops the CBN_SETFOCUS, so the final comparison holds only what the steps cause.
  codes();
  struct Step {
    const char* name;
    // Zero means that the step types `typed` instead of pressing a key.
    UINT key;
    UINT modifiers;
    char typed;
    int selection;
    bool dropped;
  };
  // The steps are one continuous session: each starts from the selection and dropped state the
  // previous one left, so inserting or reordering one changes the expectations after it. The typed
  // '0' goes from 0 to 1 because the search starts after the current item.
  const Step steps[] = {
      {"Down selects the first", VK_DOWN, input::kNone, 0, 0, false},
      {"Down: the next", VK_DOWN, input::kNone, 0, 1, false},
      {"End: the last", VK_END, input::kNone, 0, 3, false},
      {"Up: the one before", VK_UP, input::kNone, 0, 2, false},
      {"Home: the first", VK_HOME, input::kNone, 0, 0, false},
      {"a typed character: the next item beginning with it", 0, 0, '0', 1, false},
      {"F4 drops the list", VK_F4, input::kNone, 0, 1, true},
      {"Down in the dropped list", VK_DOWN, input::kNone, 0, 2, true},
      {"Enter chooses and closes", VK_RETURN, input::kNone, 0, 2, false},
      {"Alt+Down drops the list", VK_DOWN, input::kAlt, 0, 2, true},
      {"Up in the dropped list", VK_UP, input::kNone, 0, 1, true},
      {"Alt+Up closes with the choice", VK_UP, input::kAlt, 0, 1, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.key != 0) {
      press(s.key, s.modifiers);
    } else {
      input::typeText(std::string(1, s.typed));
      ASSERT_TRUE(input::waitUntilIdle());
    }
    EXPECT_EQ(send(combo, CB_GETCURSEL), s.selection);
    EXPECT_EQ(send(combo, CB_GETDROPPEDSTATE) != 0, s.dropped);
  }
  // Six undropped steps give one CBN_SELCHANGE each. In the dropped list the arrow key has already
  // told the change, so Enter and Alt+Up add only CBN_SELENDOK and CBN_CLOSEUP.
  EXPECT_EQ(codes(), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE,
                                       CBN_SELCHANGE,                                           // '0'
                                       CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP,  // F4, Down, Enter
                                       CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  // The wheel moves the selection too.
  input::turnWheel(1, fieldPoint(combo));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(send(combo, CB_GETCURSEL), 0);
  EXPECT_EQ(send(combo, WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ComboBoxes, FocusComingAndGoingIsToldAndClosesTheList) {
  HWND combo = makeCombo(CBS_DROPDOWNLIST, kCompanies);
  HWND other = CreateWindowEx(0, "BUTTON", "other", WS_CHILD | WS_VISIBLE, 200, 200, 60, 20, parent.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(60)), nullptr, nullptr);
  SetFocus(combo);
  send(combo, CB_SHOWDROPDOWN, TRUE);
  SetFocus(other);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_FALSE(send(combo, CB_GETDROPPEDSTATE));
  // The list is cancelled and closed before CBN_KILLFOCUS is told, so a parent handling the loss
  // of focus finds the combo box closed.
  EXPECT_EQ(codes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
}

TEST_F(ComboBoxes, ACallersItalicFontDrawsTheFieldAndTheList) {
  HWND combo = makeCombo(CBS_DROPDOWNLIST, kCompanies);
  HFONT italic =
      CreateFont(-20, 10, 0, 0, FW_NORMAL, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, platform::testFontFace);
  Attached box(combo);
  CFont* caller = CFont::FromHandle(italic);
  box->SetFont(caller);
  box->ResetContent();
  box->AddString("Abc");
  box->SetCurSel(0);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(box->GetFont()->GetSafeHandle(), italic);
  EXPECT_EQ(reinterpret_cast<HFONT>(send(listOf(combo), WM_GETFONT)), italic);
  // Rows take the new font's height of 20, and the list has the same font handle as the field.
  EXPECT_EQ(send(listOf(combo), LB_GETITEMHEIGHT), 20);
  RECT window;
  GetWindowRect(combo, &window);
  EXPECT_EQ(window.bottom - window.top, 20 + 8);
  LOGFONT log{};
  GetObject(italic, sizeof log, &log);
  EXPECT_EQ(log.lfItalic, TRUE);  // still the caller's
  // Unfocused, the field draws "Abc" dark on the window colour, ten pixels a character from its margin.
  WindowImage image(combo);
  // The box leaves out the frame and the button, whose dark pixels would count as ink: its right
  // edge is 150 - 2 - 17 = 131 and its bottom 28 - 3 = 25.
  RECT ink = image.boxOf(RECT{3, 3, 150 - 2 - 17, 28 - 3}, [](COLORREF c) { return isDark(c); });
  EXPECT_EQ(ink.left, 4);
  EXPECT_EQ(ink.right, 4 + 3 * 10 - 1);
  // Beyond the text, which ends at 33, the background is the window colour: without the focus the
  // selected item is not drawn highlighted.
  EXPECT_EQ(image.at(60, 14), GetSysColor(COLOR_WINDOW));
  DeleteObject(italic);
}

TEST_F(ComboBoxes, TheEditOfADropDownTellsTheUsersChangesAndShowsChosenItems) {
  HWND combo = makeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, kCompanies);
  // 1001 is the id Windows gives the edit inside a CBS_DROPDOWN combo box.
  HWND edit = GetDlgItem(combo, 1001);
  ASSERT_NE(edit, nullptr);
  Attached box(combo);
  SetFocus(combo);
  ASSERT_TRUE(input::waitUntilIdle());
  // The combo box hands the focus on to its edit, so typed characters arrive there; the parent is
  // still told CBN_SETFOCUS once.
  EXPECT_EQ(GetFocus(), edit);
  input::typeText("03");
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(textOf(combo), "03");
  // Each character brings the pair CBN_EDITUPDATE and CBN_EDITCHANGE, so "03" gives two pairs.
  EXPECT_EQ(codes(), (std::vector<int>{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
  press(VK_F4);  // the list highlights what the edit begins
  EXPECT_EQ(box->GetCurSel(), 1);
  press(VK_DOWN);
  EXPECT_EQ(textOf(combo), "05-Dunmore Farms");
  press(VK_RETURN);
  EXPECT_FALSE(box->GetDroppedState());
  EXPECT_EQ(box->GetCurSel(), 2);
  // Start in the low word and end in the high word: 0 to 16 covers all of "05-Dunmore Farms". The
  // typing after the next F4 depends on this, since it replaces the text instead of adding to it.
  EXPECT_EQ(box->GetEditSel(), static_cast<DWORD>(MAKELONG(0, 16)));  // the chosen text is selected
  // Matching "03" on the drop sends no CBN_SELCHANGE; the one listed is from the Down key. Filling
  // the edit from an item sends no edit codes either.
  EXPECT_EQ(codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  press(VK_F4);
  input::typeText("07");  // replaces the selected text; the dropped list follows
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(box->GetCurSel(), 3);
  press(VK_ESCAPE);
  EXPECT_EQ(box->GetCurSel(), 2);  // back to the selection told last; the typed text stays
  EXPECT_EQ(textOf(combo), "07");
  codes();
  EXPECT_EQ(box->SetEditSel(1, 2), TRUE);
  EXPECT_EQ(box->GetEditSel(), static_cast<DWORD>(MAKELONG(1, 2)));
  EXPECT_EQ(box->LimitText(4), TRUE);
  // Empties the edit first, so that the limit of 4 alone decides how much of "abcdef" is kept.
  sendText(combo, WM_SETTEXT, 0, "");
  input::typeText("abcdef");
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(textOf(combo), "abcd");
  EXPECT_EQ(send(combo, WM_GETTEXTLENGTH), 4);
  box->SetCurSel(0);
  EXPECT_EQ(textOf(edit), "02-Birch Mills");
  box->ResetContent();
  EXPECT_EQ(textOf(edit), "");
  // How many edit notifications come is left open, but any list notification fails: SetCurSel and
  // ResetContent change the edit without telling a CBN_SELCHANGE.
  for (int code : codes()) EXPECT_TRUE(code == CBN_EDITUPDATE || code == CBN_EDITCHANGE) << code;
}

TEST_F(ComboBoxes, AButtonClickDropsTheListOfADropDownAndAChosenItemFillsTheEdit) {
  HWND combo = makeCombo(CBS_DROPDOWN, kCompanies);
  clickAt(fieldPoint(combo));  // on the edit: no drop
  EXPECT_FALSE(send(combo, CB_GETDROPPEDSTATE));
  EXPECT_EQ(GetFocus(), GetDlgItem(combo, 1001));
  clickAt(buttonPoint(combo));
  EXPECT_TRUE(send(combo, CB_GETDROPPEDSTATE));
  clickAt(itemPoint(combo, 3));
  EXPECT_EQ(textOf(combo), "07-Elm Street Co");
  // CBN_SETFOCUS appears once, from the click on the edit; the later click on the button finds the
  // focus already within the combo box.
  EXPECT_EQ(codes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

// The notification is sent, not posted, so the window is destroyed while its own code is still
// waiting for the parent to return. Whatever follows CBN_SELENDOK must cope with the window being
// gone.
TEST_F(ComboBoxes, AParentMayDestroyTheComboBoxWhileItTellsAChoice) {
  class Destroying : public RecordingParent {
   protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
      // The base class goes first so that the notification is recorded before the window
      // disappears. For a control's WM_COMMAND, lParam is the control's handle.
      const BOOL handled = RecordingParent::OnCommand(wParam, lParam);
      if (HIWORD(wParam) == CBN_SELENDOK) ::DestroyWindow(reinterpret_cast<HWND>(lParam));
      return handled;
    }
  };
  Destroying destroying;
  ASSERT_TRUE(destroying.make(RECT{600, 100, 900, 400}));
  // Made directly because makeCombo uses the fixture's parent. It has no id and no test font, so
  // the test reads the notices itself and takes its click points from the actual rectangles.
  HWND combo = CreateWindowEx(0, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, 10, 10, 150, 120,
                              destroying.m_hWnd, nullptr, nullptr, nullptr);
  for (const char* item : kCompanies) sendText(combo, CB_ADDSTRING, 0, item);
  clickAt(fieldPoint(combo));
  // Fetched while the combo box exists, since listOf starts from its handle.
  HWND list = listOf(combo);
  clickAt(itemPoint(combo, 1));
  EXPECT_FALSE(IsWindow(combo));
  // The list is owned by the top-level window, which is still there, so it goes only if the combo
  // box takes it along.
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(GetCapture(), nullptr);
  std::vector<int> told;
  for (const Notice& n : destroying.notices) told.push_back(n.code);
  // After CBN_SELENDOK neither CBN_CLOSEUP nor CBN_SELCHANGE is told; CBN_KILLFOCUS comes from
  // destroying the window that had the focus.
  EXPECT_EQ(told, (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_KILLFOCUS}));
}

// In a dialog

constexpr int kPrintOrder = 28022;
// The order matters: the dialog test selects index 0 and expects Down to reach "Employee Name".
const char* const kOrders[] = {"Employee Number", "Employee Name", "Social Security Number", "Custom Key"};
const platform::DialogControl kOrderControls[] = {
    platform::comboBox(kPrintOrder, {7, 7, 120, 60}, CBS_DROPDOWNLIST, kOrders),
    platform::defPushButton("OK", IDOK, {140, 7, 50, 14}, WS_GROUP),
    platform::pushButton("Cancel", IDCANCEL, {140, 24, 50, 14}),
};
const platform::DialogTemplate kOrderDialog{.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE,
                                            .cx = 200,
                                            .cy = 80,
                                            .caption = "Print Order",
                                            .fontFace = "MS Sans Serif",
                                            .pointSize = 8,
                                            .controls = kOrderControls};

// Records OK and Cancel without passing them to CDialog, which would end the dialog. It therefore
// stays open and one test can check both keys. Other commands, the combo box's notifications
// included, take the normal path.
class OrderDialog : public CDialog {
 public:
  std::vector<int> commands;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
      commands.push_back(LOWORD(wParam));
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
};

TEST(ComboBoxInADialog, EnterAndEscapeCloseADroppedListAndOtherwiseGoToTheDialog) {
  OrderDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(&kOrderDialog));
  ASSERT_TRUE(input::waitUntilIdle());
  HWND combo = dialog.GetDlgItem(kPrintOrder)->m_hWnd;
  EXPECT_EQ(send(combo, CB_GETCOUNT), 4);
  send(combo, CB_SETCURSEL, 0);
  SetFocus(combo);
  press(VK_F4);
  press(VK_DOWN);
  press(VK_RETURN);
  EXPECT_FALSE(send(combo, CB_GETDROPPEDSTATE));
  EXPECT_EQ(textOf(combo), "Employee Name");
  press(VK_F4);
  press(VK_ESCAPE);
  EXPECT_FALSE(send(combo, CB_GETDROPPEDSTATE));
  // Enter and Escape were each pressed once with the list dropped, and neither became a command.
  // The next two presses find the list closed and give IDOK and IDCANCEL.
  EXPECT_TRUE(dialog.commands.empty());
  press(VK_RETURN);
  press(VK_ESCAPE);
  EXPECT_EQ(dialog.commands, (std::vector<int>{IDOK, IDCANCEL}));
  dialog.DestroyWindow();
}

// The array order is the tab order: A (11), the combo box (12), B (13).
const platform::DialogControl kTabControls[] = {
    platform::pushButton("A", 11, {7, 7, 50, 14}, WS_GROUP),
    platform::comboBox(12, {7, 30, 120, 60}, CBS_DROPDOWN),
    platform::pushButton("B", 13, {140, 7, 50, 14}),
};
const platform::DialogTemplate kTabDialog{
    .style = WS_POPUP | WS_CAPTION | WS_VISIBLE, .cx = 200, .cy = 80, .caption = "Tab", .controls = kTabControls};

TEST(ComboBoxInADialog, TabAndShiftTabFromTheEditOfADropDownGoToTheControlsBesideTheComboBox) {
  CDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(&kTabDialog));
  ASSERT_TRUE(input::waitUntilIdle());
  HWND combo = dialog.GetDlgItem(12)->m_hWnd;
  HWND edit = GetDlgItem(combo, 1001);
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), edit);
  // The focus is in the edit, a child of the combo box and not of the dialog, so the dialog
  // manager has to step from the combo box as a whole: forward to 13, and back to 11 rather than
  // to the combo box itself.
  press(VK_TAB);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 13);
  SetFocus(combo);
  press(VK_TAB, input::kShift);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 11);
  dialog.DestroyWindow();
}

}  // namespace
