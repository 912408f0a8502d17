// Edit controls driven as a user would: typing, keyboard and mouse selection, the clipboard, password
// edits that never give their text away, limits and EN_MAXTEXT, character filters, the notifications in
// order, multi-line lines, wrapping and scrolling, the colours asked of the parent, and Tab-in in a dialog.
// The test font makes every character 8 pixels wide and every line 16 pixels high.
#include "platform/win/edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/clipboard.h"
#include "platform/core/globalmem.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/caret.h"
#include "platform/win/scrollbar.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;
using namespace dialogtest;

namespace {

// Base of the child ids: make() derives an edit's vertical place from how far its id lies above
// this one, so edits that are to stand side by side in a test need different ids.
constexpr int kEditId = 40;
constexpr int kCell = 8;
constexpr int kLine = 16;
// Columns of the client area left free before the first character, so column n of an unscrolled,
// left-aligned line starts at x = 1 + 8 * n.
constexpr int kMargin = 1;

// A parent that records its edits' notifications, lets a test look at each as it comes, and answers the
// colour requests with its own brush when it has one.
class Parent : public CWnd {
 public:
  // Filled in order of arrival and not emptied by the class; a test clears it right before the
  // steps whose notices it compares.
  std::vector<Notice> notices;
  std::vector<UINT> colourRequests;
  // Runs inside the edit's WM_COMMAND, before the edit goes on, so it sees the state exactly as it
  // is at that notification and may even destroy the edit.
  std::function<void(UINT code)> onNotice;
  HBRUSH brush = nullptr;

  // The window is shown at once because the tests read drawn pixels and send the mouse to screen
  // points inside its children.
  BOOL make() {
    return CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400, 300, nullptr,
                    nullptr);
  }
  // Drops the control ids, which is enough where one edit is under test; tests with two edits
  // compare the notices themselves.
  std::vector<int> codes() const {
    std::vector<int> result;
    for (const Notice& notice : notices) result.push_back(notice.code);
    return result;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // A control's notification carries its window handle in lParam; menu and accelerator commands
    // carry 0 and are not recorded.
    if (lParam != 0) {
      // Recorded before the callback runs, so the notice is kept even when the callback destroys
      // its sender.
      notices.push_back(Notice{LOWORD(wParam), HIWORD(wParam)});
      if (onNotice) onNotice(HIWORD(wParam));
    }
    return CWnd::OnCommand(wParam, lParam);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The request is recorded whether or not a brush is set. With a brush the answer ends here and
    // CWnd's default handling is skipped; without one the default colours apply.
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
      colourRequests.push_back(message);
      if (brush != nullptr) return reinterpret_cast<LRESULT>(brush);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Asks through the pointers and not by the packed return value, which has 16 bits for each end and
// cannot tell a selection such as 2 to 70000. The lower end comes first, whichever way the
// selection was made.
std::pair<int, int> selectionOf(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

// An end of -1 stands for the end of the text, and equal ends just place the caret.
void select(HWND edit, int start, int end) { SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(start), end); }

// The screen point of a character boundary in an edit using the test font.
POINT screenAt(HWND edit, int column, int line = 0) {
  POINT point{kMargin + kCell * column, kLine * line + kLine / 2};
  ClientToScreen(edit, &point);
  return point;
}

// A client point of an edit as its top-level window's snapshot has it.
COLORREF pixelAt(HWND edit, int x, int y) {
  // The image is indexed from the corner of the edit's own window, not of its client area. Going
  // through screen coordinates adds the frame: with a sunken edge of 2 pixels, client point (0, 0)
  // is read at (2, 2).
  POINT client{x, y};
  ClientToScreen(edit, &client);
  RECT own;
  GetWindowRect(edit, &own);
  WindowImage image(edit);
  return image.at(client.x - own.left, client.y - own.top);
}

// Whether the test font's box of the character in `column` is drawn.
bool inkedCell(HWND edit, int column) { return isDark(pixelAt(edit, kMargin + kCell * column + kCell / 2, kLine / 2)); }

// The wait lets the edit handle the keys before the caller looks at it. A failed ASSERT in a
// helper leaves the helper alone, not the test that called it.
void type(const std::string& text) {
  input::typeText(text);
  ASSERT_TRUE(input::waitUntilIdle());
}

// Gives "<busy>" when the clipboard cannot be opened and an empty string when it holds no text, so
// a failed comparison tells the two apart. The memory still belongs to the clipboard: it is locked
// and unlocked here but not freed.
std::string clipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "<busy>";
  if (auto memory = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
    text = static_cast<const char*>(GlobalLock(memory));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text;
}

void putOnClipboard(const std::string& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The clipboard needs movable memory, and one byte more than the text for the terminating zero.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  // From here the memory is the clipboard's, which is why it is not freed.
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
}

// The default lets a table write a plain key as {VK_HOME}; modifiers are bits and combine with |,
// as in Ctrl+Shift.
struct Key {
  UINT vk;
  UINT modifiers = input::kNone;
};

// Waits once, after the last key, so a test sees the result of the whole sequence and not the
// steps between.
void pressAll(const std::vector<Key>& keys) {
  for (const Key& key : keys) input::pressKey(key.vk, key.modifiers);
  ASSERT_TRUE(input::waitUntilIdle());
}

// Gives each test a visible parent, the fixed-size font and a clock that the test moves itself.
// The edits are children of the parent and end with it.
class Edits : public testing::Test {
 protected:
  void SetUp() override {
    // Double clicks and the scrolling of a held mouse depend on time; with the test clock they
    // follow advanceTestClock and not the speed of the machine.
    platform::setTestClock(1'000'000);
    platform::setTestFontMode(true);
    // A negative height asks for the character height itself, without internal leading, so the
    // lines come out at the 16 pixels the tests count with.
    font = CreateFont(-kLine, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, platform::testFontFace);
    ASSERT_TRUE(parent.make());
    ASSERT_TRUE(input::waitUntilIdle());
  }
  void TearDown() override {
    // Destroying the parent destroys the edits that a test left open. It comes before DeleteObject
    // because those edits still use the font.
    parent.DestroyWindow();
    DeleteObject(font);
    platform::setTestFontMode(false);
    platform::useRealClock();
  }

  // An edit of the test font whose client area is `width` by `height` (plus any frame its styles add).
  HWND make(DWORD style, int width = 200, int height = kLine + 4, int id = kEditId, DWORD exStyle = 0) {
    // An id of 41 goes to y = 50 and 42 to y = 90, so edits of the default height do not overlap.
    // Width and height are those of the whole window: a frame is taken out of them, and a bordered
    // edit of 100 has a client width of 96.
    HWND edit =
        CreateWindowEx(exStyle, WC_EDIT, "", style | WS_CHILD | WS_VISIBLE, 10, 10 + (id - kEditId) * 40, width, height,
                       parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    // The pixel positions in the tests hold for this font alone, so it is set before a test does
    // anything with the edit.
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return edit;
  }

  Parent parent;
  HFONT font = nullptr;
};

TEST_F(Edits, TypingInsertsAtTheCaretAndEachChangeTellsUpdateBeforeItIsDrawnAndChangeAfter) {
  HWND edit = make(ES_AUTOHSCROLL);
  SetFocus(edit);
  ASSERT_TRUE(input::waitUntilIdle());
  // Getting the focus has already told EN_SETFOCUS, which is not part of what is compared.
  parent.notices.clear();
  // The cell that a change newly fills is the last one of the longer text.
  std::vector<std::pair<int, bool>> seen;
  parent.onNotice = [&](UINT code) {
    // At EN_UPDATE the text already has its new length while the screen still shows the old one.
    // For "a", "b" and then "X" in front, the cells looked at are 0, 1 and 2; the last is where
    // "b" moves to.
    const int last = GetWindowTextLength(edit) - 1;
    seen.emplace_back(static_cast<int>(code), inkedCell(edit, last));
  };
  type("ab");
  // Moving the caret changes no text and tells nothing, so the three characters give exactly six
  // entries.
  input::pressKey(VK_HOME);
  type("X");
  EXPECT_EQ(input::controlText(edit), "Xab");
  EXPECT_EQ(selectionOf(edit), std::make_pair(1, 1));
  const std::vector<std::pair<int, bool>> expected = {{EN_UPDATE, false}, {EN_CHANGE, true},  {EN_UPDATE, false},
                                                      {EN_CHANGE, true},  {EN_UPDATE, false}, {EN_CHANGE, true}};
  EXPECT_EQ(seen, expected);
  // The callback holds references to locals of this test, while the parent lives on until
  // TearDown; it must also not record the notices of the WM_SETTEXT below.
  parent.onNotice = nullptr;
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  // WM_SETTEXT replaces everything, clears the modify flag and puts the caret at the start.
  SetWindowText(edit, "new");
  EXPECT_EQ(input::controlText(edit), "new");
  EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  EXPECT_EQ(selectionOf(edit), std::make_pair(0, 0));
  // A single-line edit tells EN_CHANGE for WM_SETTEXT too; a multi-line one stops at EN_UPDATE.
  EXPECT_EQ(parent.codes().back(), EN_CHANGE);
}

TEST_F(Edits, ATextAProgramSetsIsDrawnWithTheNextPaintAndTypingAtOnce) {
  HWND edit = make(ES_AUTOHSCROLL);
  SetFocus(edit);
  ASSERT_TRUE(input::waitUntilIdle());
  // Two texts in a row without a wait between them: both only mark the edit for painting.
  SetWindowText(edit, "abc");
  SetWindowText(edit, "abcd");
  EXPECT_FALSE(inkedCell(edit, 3)) << "not drawn yet";
  RECT pending{};
  // A pending update region proves that the missing character is still owed by WM_PAINT. Passing
  // FALSE leaves the background alone, so the check does not erase anything.
  EXPECT_TRUE(GetUpdateRect(edit, &pending, FALSE));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_TRUE(inkedCell(edit, 3)) << "drawn by WM_PAINT";
  EXPECT_FALSE(GetUpdateRect(edit, &pending, FALSE));
  std::vector<bool> drawnAtChange;
  parent.onNotice = [&](UINT code) {
    if (code == EN_CHANGE) drawnAtChange.push_back(inkedCell(edit, 4));
  };
  // WM_SETTEXT left the caret at 0. From the end of "abcd" the typed "e" lands in cell 4, which
  // the callback reads.
  input::pressKey(VK_END);
  type("e");
  parent.onNotice = nullptr;
  EXPECT_EQ(drawnAtChange, std::vector<bool>{true}) << "a typed character shows before EN_CHANGE";
}

TEST_F(Edits, KeysMoveAndExtendTheSelectionAndEditAsWindowsDoes) {
  // Each row is a key sequence with the selection and text it must leave; the name appears in the
  // failure message.
  struct Case {
    const char* name;
    std::vector<Key> keys;  // from the caret at the end of "one two three"
    std::pair<int, int> selection;
    const char* text;
  };
  // The words start at 0, 4 and 8 and the text ends at 13. Taking the selection with Backspace,
  // for example: Ctrl+Left goes from 13 to 8, Ctrl+Shift+Left selects 4 to 8, and removing "two "
  // leaves "one three" with the caret at 4. The key 'Z' without Shift types a small z.
  const Case cases[] = {
      {"Home goes to the start", {{VK_HOME}}, {0, 0}, "one two three"},
      {"Shift+End selects to the end", {{VK_HOME}, {VK_END, input::kShift}}, {0, 13}, "one two three"},
      {"Ctrl+Left goes to the word's start", {{VK_LEFT, input::kControl}}, {8, 8}, "one two three"},
      {"Ctrl+Left twice goes a word further",
       {{VK_LEFT, input::kControl}, {VK_LEFT, input::kControl}}, {4, 4}, "one two three"},
      {"Ctrl+Shift+Right selects a word",
       {{VK_HOME}, {VK_RIGHT, input::kControl}, {VK_RIGHT, input::kControl | input::kShift}}, {4, 8}, "one two three"},
      {"Ctrl+Shift+Left selects back to the word's start",
       {{VK_LEFT, input::kShift | input::kControl}}, {8, 13}, "one two three"},
      {"Left drops a selection at its lower end",
       {{VK_LEFT, input::kShift}, {VK_LEFT, input::kShift}, {VK_LEFT}}, {11, 11}, "one two three"},
      {"Right drops a selection at its higher end",
       {{VK_HOME}, {VK_RIGHT, input::kShift}, {VK_RIGHT, input::kShift}, {VK_RIGHT}}, {2, 2}, "one two three"},
      {"a single line: Up is Left", {{VK_UP}}, {12, 12}, "one two three"},
      {"a single line: Shift+Down is Shift+Right", {{VK_HOME}, {VK_DOWN, input::kShift}}, {0, 1}, "one two three"},
      {"Delete takes the character after the caret", {{VK_HOME}, {VK_DELETE}}, {0, 0}, "ne two three"},
      {"Backspace takes the character before the caret", {{VK_BACK}}, {12, 12}, "one two thre"},
      {"Delete takes the selection",
       {{VK_LEFT, input::kControl}, {VK_END, input::kShift}, {VK_DELETE}}, {8, 8}, "one two "},
      {"Backspace takes the selection",
       {{VK_LEFT, input::kControl}, {VK_LEFT, input::kShift | input::kControl}, {VK_BACK}}, {4, 4}, "one three"},
      {"typing replaces the selection", {{VK_HOME}, {VK_RIGHT, input::kShift}, {'Z'}}, {1, 1}, "zne two three"},
  };
  HWND edit = make(ES_AUTOHSCROLL);
  SetFocus(edit);
  for (const Case& c : cases) {
    // Starts every row from the same text whatever the row before did. The caret has to be moved
    // to 13 separately, as setting the text leaves it at 0.
    SetWindowText(edit, "one two three");
    select(edit, 13, 13);
    pressAll(c.keys);
    EXPECT_EQ(selectionOf(edit), c.selection) << c.name;
    EXPECT_EQ(input::controlText(edit), c.text) << c.name;
  }
}

TEST_F(Edits, TheMousePlacesTheCaretDragsAndExtendsTheSelectionAndADoubleClickTakesAWord) {
  HWND edit = make(ES_AUTOHSCROLL);
  HWND other = make(ES_AUTOHSCROLL, 200, kLine + 4, kEditId + 1);
  SetWindowText(edit, "one two three");
  // Puts the focus elsewhere, so that the click has to bring it to the edit as well as place the
  // caret.
  SetFocus(other);
  input::click(screenAt(edit, 4));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(selectionOf(edit), std::make_pair(4, 4));

  // A second passes so that the next press does not pair with the click before it into a double
  // click; the same goes for the other steps of 1000 below.
  platform::advanceTestClock(1000);
  input::pressButton(screenAt(edit, 4));
  input::moveMouse(screenAt(edit, 6));
  input::moveMouse(screenAt(edit, 7));
  input::releaseButton(screenAt(edit, 7));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(selectionOf(edit), std::make_pair(4, 7));
  // The edit captures the mouse for the drag and has to give it back on release, or other windows
  // would get no mouse input.
  EXPECT_EQ(GetCapture(), nullptr);

  platform::advanceTestClock(1000);
  input::keyDown(VK_SHIFT);
  // Shift keeps the anchor at 4, where the last drag began, and moves the other end from 7 to 10.
  input::click(screenAt(edit, 10));
  input::keyUp(VK_SHIFT);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(selectionOf(edit), std::make_pair(4, 10));

  // Dragging backwards past the start selects from the press to the start.
  platform::advanceTestClock(1000);
  input::pressButton(screenAt(edit, 3));
  // This is client x = -29, outside the edit and its parent. The moves still arrive through the
  // capture, and the position is held at character 0.
  input::moveMouse(POINT{screenAt(edit, 0).x - 30, screenAt(edit, 0).y});
  input::releaseButton(POINT{screenAt(edit, 0).x - 30, screenAt(edit, 0).y});
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(selectionOf(edit), std::make_pair(0, 3));

  platform::advanceTestClock(1000);
  input::doubleClick(screenAt(edit, 5));
  ASSERT_TRUE(input::waitUntilIdle());
  // Position 5 is inside "two": the word alone is taken, without the space after it.
  EXPECT_EQ(selectionOf(edit), std::make_pair(4, 7));

  // Held after the double click, the drag takes whole words either way.
  platform::advanceTestClock(1000);
  // The click and the press follow each other with no time between, which makes a double click
  // whose button stays down.
  input::click(screenAt(edit, 5));
  input::pressButton(screenAt(edit, 5));
  input::moveMouse(screenAt(edit, 9));
  ASSERT_TRUE(input::waitUntilIdle());
  // The word of the double click, 4 to 7, stays selected throughout. Position 9 is in "three", so
  // the selection grows to 13; going back to position 1 in "one" turns it round to 0 to 7.
  EXPECT_EQ(selectionOf(edit), std::make_pair(4, 13));
  input::moveMouse(screenAt(edit, 1));
  input::releaseButton(screenAt(edit, 1));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(selectionOf(edit), std::make_pair(0, 7));
}

TEST_F(Edits, AMouseHeldBeyondTheTextKeepsExtendingTheSelectionAndScrolling) {
  // Room for 8 of the 12 characters, so the end of the text can come into view only by scrolling.
  HWND edit = make(ES_AUTOHSCROLL, 8 * kCell + 2 * kMargin, kLine);
  SetWindowText(edit, "abcdefghijkl");
  RECT rect;
  GetWindowRect(edit, &rect);
  // Two pixels right of the window, level with the text, so nothing but the horizontal distance
  // can drive the scrolling.
  const POINT beyond{rect.right + 2, screenAt(edit, 0).y};
  input::pressButton(screenAt(edit, 2));
  input::moveMouse(beyond);
  ASSERT_TRUE(input::waitUntilIdle());
  // How far the move itself reaches is read and not fixed in advance; the ticks are measured from
  // there.
  const int reached = selectionOf(edit).second;
  EXPECT_EQ(selectionOf(edit).first, 2);
  // The mouse does not move any more: each 100 ms on the clock must bring exactly one more
  // character.
  for (int tick = 1; tick <= 2; ++tick) {
    platform::advanceTestClock(100);
    ASSERT_TRUE(input::waitUntilIdle());
    EXPECT_EQ(selectionOf(edit), std::make_pair(2, reached + tick));
  }
  // For a single-line edit this message gives the first visible character, so more than 0 means it
  // has scrolled sideways.
  EXPECT_GT(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  input::releaseButton(beyond);
  ASSERT_TRUE(input::waitUntilIdle());
  // Long enough for several more ticks; an unchanged selection shows that the release stopped
  // them.
  platform::advanceTestClock(500);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(selectionOf(edit), std::make_pair(2, reached + 2));
}

TEST_F(Edits, CopyCutPasteAndUndoGoThroughTheClipboardWithOneLevelOfUndo) {
  HWND edit = make(ES_AUTOHSCROLL);
  SetWindowText(edit, "one two three");
  SetFocus(edit);
  select(edit, 4, 7);
  pressAll({{'C', input::kControl}});
  EXPECT_EQ(clipboardText(), "two");
  EXPECT_EQ(input::controlText(edit), "one two three");

  pressAll({{'X', input::kControl}});
  // Both spaces around the word stay, which is why two of them show in the texts that follow.
  EXPECT_EQ(input::controlText(edit), "one  three");
  EXPECT_EQ(selectionOf(edit), std::make_pair(4, 4));

  pressAll({{VK_END}, {'V', input::kControl}});
  EXPECT_EQ(input::controlText(edit), "one  threetwo");
  pressAll({{'Z', input::kControl}});
  // Undoing swaps the text with the one before the last change, so the same key brings the paste
  // back next.
  EXPECT_EQ(input::controlText(edit), "one  three");
  pressAll({{'Z', input::kControl}});  // undoing the undo
  EXPECT_EQ(input::controlText(edit), "one  threetwo");

  select(edit, 0, 3);
  pressAll({{VK_DELETE, input::kShift}});
  EXPECT_EQ(input::controlText(edit), "  threetwo");
  EXPECT_EQ(clipboardText(), "one");
  pressAll({{VK_END}, {VK_INSERT, input::kShift}});
  EXPECT_EQ(input::controlText(edit), "  threetwoone");

  // Typing is one undo step; a single-line paste stops at the first line break.
  type("xyz");
  // A single Ctrl+Z takes away all three characters, not just the "z".
  pressAll({{'Z', input::kControl}});
  EXPECT_EQ(input::controlText(edit), "  threetwoone");
  putOnClipboard("first\r\nsecond");
  // The paste replaces the whole text, so what is left shows exactly how much of the clipboard
  // went in.
  select(edit, 0, -1);
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(input::controlText(edit), "first");
  // Characters 1 and 2 of "first" go, leaving "fst". WM_CLEAR does not touch the clipboard, but it
  // can be undone.
  select(edit, 1, 3);
  SendMessage(edit, WM_CLEAR, 0, 0);
  EXPECT_EQ(input::controlText(edit), "fst");
  EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
  // A text set by the program is not an edit by the user: it leaves nothing to undo.
  SetWindowText(edit, "reset");
  EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
}

TEST_F(Edits, TheContextMenuOffersWhatTheSelectionAllowsAndDoesIt) {
  HWND edit = make(ES_AUTOHSCROLL);
  SetWindowText(edit, "one two three");
  select(edit, 4, 7);
  input::click(screenAt(edit, 5), input::Button::right);
  // With the menu open, a letter chooses the command it stands for: C copies, A selects all and T
  // cuts.
  input::pressKey('C');
  ASSERT_TRUE(input::waitUntilIdle());
  // The edit had no focus before, so the right click must have brought it.
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(clipboardText(), "two");
  EXPECT_EQ(selectionOf(edit), std::make_pair(4, 7));  // a right click leaves the selection

  input::click(screenAt(edit, 5), input::Button::right);
  input::pressKey('A');
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(selectionOf(edit), std::make_pair(0, 13));

  // Read-only: Cut is greyed, so its letter chooses nothing and Escape closes the menu.
  SendMessage(edit, EM_SETREADONLY, TRUE, 0);
  input::click(screenAt(edit, 5), input::Button::right);
  input::pressKey('T');
  // The greyed command leaves the menu open; without Escape the next click would meet the menu and
  // not the edit.
  input::pressKey(VK_ESCAPE);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(input::controlText(edit), "one two three");
  SendMessage(edit, EM_SETREADONLY, FALSE, 0);
  input::click(screenAt(edit, 5), input::Button::right);
  // The selection from "select all" has lasted through the right clicks, so Cut takes the entire
  // text.
  input::pressKey('T');
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(input::controlText(edit), "");
}

TEST_F(Edits, CEditWrapsTheEditMessages) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, RECT{10, 10, 210, 30}, &parent, kEditId));
  EXPECT_TRUE(edit.IsKindOf(RUNTIME_CLASS(CEdit)));
  edit.SetFont(CFont::FromHandle(font));
  // The text stays the same seven letters through the first steps, which go through CEdit's
  // methods and check the results by way of the plain messages as well.
  edit.SetWindowText("payroll");
  edit.SetSel(1, 3);
  int start = 0;
  int end = 0;
  edit.GetSel(start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 3));
  // The packed form has the start in the low word and the end in the high one.
  EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(1, 3)));
  // Characters 1 and 2, "ay", are replaced. TRUE makes the replacement one that Undo below can
  // take back.
  edit.ReplaceSel("AY", TRUE);
  EXPECT_EQ(input::controlText(edit), "pAYroll");
  EXPECT_TRUE(edit.GetModify());
  EXPECT_TRUE(edit.CanUndo());
  EXPECT_TRUE(edit.Undo());
  EXPECT_EQ(input::controlText(edit), "payroll");
  edit.SetModify(FALSE);
  EXPECT_FALSE(edit.GetModify());
  edit.SetSel(0, 3);
  edit.Cut();
  EXPECT_EQ(clipboardText(), "pay");
  // After the cut the text is "roll", so 4 is its end and the paste gives "rollpay".
  edit.SetSel(MAKELONG(4, 4));
  edit.Paste();
  EXPECT_EQ(input::controlText(edit), "rollpay");
  edit.SetSel(0, 4);
  edit.Copy();
  edit.Clear();
  EXPECT_EQ(input::controlText(edit), "pay");
  EXPECT_EQ(clipboardText(), "roll");
  edit.LimitText(4);
  EXPECT_EQ(edit.GetLimitText(), 4u);
  edit.SetLimitText(9);
  EXPECT_EQ(edit.GetLimitText(), 9u);
  EXPECT_TRUE(edit.SetReadOnly());
  EXPECT_NE(edit.GetStyle() & ES_READONLY, 0u);
  edit.SetPasswordChar('#');
  EXPECT_EQ(edit.GetPasswordChar(), '#');
  EXPECT_EQ(edit.GetLineCount(), 1);
  // Without an argument the length is that of the caret's line, here all of "pay".
  EXPECT_EQ(edit.LineLength(), 3);
  // x is 1 + 2 * 8 = 17. The echo character set above changes nothing here, as the font draws
  // every character 8 pixels wide.
  const CPoint second = edit.PosFromChar(2);
  EXPECT_EQ(second, CPoint(kMargin + 2 * kCell, 0));
  // The low word is the character's index; the high word would be its line.
  EXPECT_EQ(LOWORD(edit.CharFromPos(second)), 2);
  edit.SetMargins(5, 7);
  EXPECT_EQ(edit.GetMargins(), static_cast<DWORD>(MAKELONG(5, 7)));
  RECT format{};
  edit.GetRect(&format);
  EXPECT_EQ(format.left, 5);
  // A formatting rectangle of one's own replaces the one made from the margins: the text now
  // starts at its corner (20, 2).
  const RECT own{20, 2, 100, 18};
  edit.SetRect(&own);
  edit.GetRect(&format);
  EXPECT_EQ(CRect(format), CRect(own));
  EXPECT_EQ(edit.PosFromChar(0), CPoint(20, 2));
  // A null rectangle goes back to the default one, which still has the left margin of 5 set
  // before.
  edit.SetRectNP(nullptr);
  EXPECT_EQ(edit.PosFromChar(0), CPoint(5, 0));
  edit.DestroyWindow();
}

TEST(PasswordEdit, ShowsOnlyTheEchoCharacterAndNeverCopiesTheText) {
  platform::setTestClock(1'000'000);
  Parent parent;
  ASSERT_TRUE(parent.make());
  // A real proportional font is used on purpose: the test font draws characters as equal boxes,
  // which could not show whether the letters or the stars are on the screen.
  HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  auto make = [&](DWORD style, const char* text, int y) {
    HWND edit = CreateWindowEx(0, WC_EDIT, text, style | ES_AUTOHSCROLL | WS_CHILD | WS_VISIBLE, 10, y, 150, 20,
                               parent.m_hWnd, nullptr, nullptr, nullptr);
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return edit;
  };
  HWND password = make(ES_PASSWORD, "se cret", 10);
  // As many stars as the password has characters, in a plain edit of the same size, is the picture
  // the password edit has to match pixel for pixel.
  HWND stars = make(0, "*******", 40);
  HWND plain = make(0, "se cret", 70);
  ASSERT_TRUE(input::waitUntilIdle());
  // No edit has the focus yet, so neither a caret nor a selection can make the images differ.
  auto sameScreen = [](HWND a, HWND b) {
    WindowImage first(a);
    WindowImage second(b);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 150; ++x) {
        if (first.at(x, y) != second.at(x, y)) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(sameScreen(password, stars));
  // Shows that the comparison can fail, so that the match above means something.
  EXPECT_FALSE(sameScreen(password, plain));

  EXPECT_EQ(input::controlText(password), "se cret");
  EXPECT_EQ(SendMessage(password, EM_GETPASSWORDCHAR, 0, 0), '*');
  // A known text on the clipboard shows any copy that gets through, since it would be replaced.
  putOnClipboard("sentinel");
  SetFocus(password);
  select(password, 0, -1);
  // Both key pairs for copy and cut, followed by the messages themselves, so that no way in is
  // left out. The text must stay as well: a cut that copies nothing must not delete either.
  pressAll({{'C', input::kControl}, {'X', input::kControl}, {VK_INSERT, input::kControl}, {VK_DELETE, input::kShift}});
  SendMessage(password, WM_COPY, 0, 0);
  SendMessage(password, WM_CUT, 0, 0);
  EXPECT_EQ(clipboardText(), "sentinel");
  EXPECT_EQ(input::controlText(password), "se cret");
  // The text is one word: the space inside is not given away by Ctrl+arrows or a double click.
  pressAll({{VK_END}, {VK_LEFT, input::kControl}});
  EXPECT_EQ(selectionOf(password), std::make_pair(0, 0));
  pressAll({{VK_RIGHT, input::kControl}});
  EXPECT_EQ(selectionOf(password), std::make_pair(7, 7));

  // Without the echo character it is an ordinary edit again.
  SendMessage(password, EM_SETPASSWORDCHAR, 0, 0);
  // The style bit goes with the echo character, so code that looks at the style agrees with what
  // is drawn.
  EXPECT_EQ(GetWindowLongPtr(password, GWL_STYLE) & ES_PASSWORD, 0);
  select(password, 0, -1);
  SendMessage(password, WM_COPY, 0, 0);
  EXPECT_EQ(clipboardText(), "se cret");
  parent.DestroyWindow();
  DeleteObject(font);
  platform::useRealClock();
}

TEST_F(Edits, InsertionsStopAtTheLimitTheWidthOrTheHeightAndTellMaxText) {
  struct Case {
    const char* name;
    DWORD style;
    int width;
    int height;
    // How many of the typed characters were refused is counted in maxTexts: one EN_MAXTEXT for
    // each.
    UINT limit;  // 0: the default
    const char* typed;
    const char* expected;
    int maxTexts;
  };
  const Case cases[] = {
      {"the text limit", ES_AUTOHSCROLL, 200, kLine, 5, "abcdefg", "abcde", 2},
      {"no ES_AUTOHSCROLL: the visible width", 0, 4 * kCell + 2 * kMargin, kLine, 0, "abcdef", "abcd", 2},
      {"no ES_AUTOVSCROLL: the visible lines", ES_MULTILINE, 200, 2 * kLine, 0, "a\nb\nc", "a\r\nbc", 1},
      {"ES_AUTOVSCROLL: no line limit", ES_MULTILINE | ES_AUTOVSCROLL, 200, 2 * kLine, 0, "a\nb\nc", "a\r\nb\r\nc", 0},
  };
  for (const Case& c : cases) {
    HWND edit = make(c.style, c.width, c.height);
    if (c.limit != 0) SendMessage(edit, EM_LIMITTEXT, c.limit, 0);
    SetFocus(edit);
    parent.notices.clear();
    type(c.typed);
    EXPECT_EQ(input::controlText(edit), c.expected) << c.name;
    const std::vector<int> codes = parent.codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), c.maxTexts) << c.name;
    // The next row's edit takes the same id and place.
    DestroyWindow(edit);
  }

  HWND edit = make(ES_AUTOHSCROLL);
  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 5);
  SetWindowText(edit, "abcde");
  putOnClipboard("xyz");
  // Five characters less the two selected leave 3, so "xy" goes in and "z" is cut off.
  select(edit, 1, 3);  // room for two of the three
  parent.notices.clear();
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(input::controlText(edit), "axyde");
  // The refusal is told first, and the part that fitted then goes through the usual pair.
  EXPECT_EQ(parent.codes(), (std::vector<int>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
  // The text is full and nothing is selected any more, so there is no room and the whole insertion
  // is dropped.
  SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("more"));
  EXPECT_EQ(input::controlText(edit), "axyde");
  SetWindowText(edit, "0123456789");  // the limit is for the user only
  EXPECT_EQ(input::controlText(edit), "0123456789");
  // A limit of 0 means the highest one, not that nothing may be typed.
  SendMessage(edit, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
  // Past 65535 EM_GETSEL's packed answer gives up; its pointers still tell.
  SetWindowText(edit, std::string(70000, 'x').c_str());
  // Puts the end of the selection at 70000, past what a 16-bit half of the packed answer can hold.
  select(edit, 2, -1);
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), -1);
  EXPECT_EQ(selectionOf(edit), std::make_pair(2, 70000));
}

TEST_F(Edits, CharacterStylesFilterAndConvertWhatIsTyped) {
  struct Case {
    const char* name;
    DWORD style;
    const char* typed;
    const char* expected;
    int beeps;
  };
  // Every refused character beeps once: "a" and "-" for the digits, and all three keys, Backspace
  // included, for the read-only edit. The conversions reach beyond A to Z, and not by a fixed
  // distance: E9 becomes C9, but FF becomes 9F.
  const Case cases[] = {
      {"ES_NUMBER refuses what is not a digit", ES_NUMBER, "12a3-", "123", 2},
      {"ES_UPPERCASE", ES_UPPERCASE, "abc\xE9\xFF", "ABC\xC9\x9F", 0},
      {"ES_LOWERCASE", ES_LOWERCASE, "AbC\xC9", "abc\xE9", 0},
      {"ES_READONLY refuses every change", ES_READONLY, "ab\b", "", 3},
  };
  for (const Case& c : cases) {
    HWND edit = make(c.style | ES_AUTOHSCROLL);
    SetFocus(edit);
    const int beeps = beepsDuring([&] { input::typeText(c.typed); });
    EXPECT_EQ(input::controlText(edit), c.expected) << c.name;
    EXPECT_EQ(beeps, c.beeps) << c.name;
    DestroyWindow(edit);
  }
  // ES_NUMBER checks typing only, as Windows does; a paste goes in as it is.
  HWND number = make(ES_NUMBER | ES_AUTOHSCROLL);
  // Has a letter in it, so the paste shows that the digit check is not applied.
  putOnClipboard("4x");
  SendMessage(number, WM_PASTE, 0, 0);
  EXPECT_EQ(input::controlText(number), "4x");
  // A character replayed as WM_IME_CHAR goes in as typed.
  SendMessage(number, WM_IME_CHAR, '7', 0);
  // The caret stood after the pasted text, so the character is added at its end.
  EXPECT_EQ(input::controlText(number), "4x7");
}

TEST_F(Edits, TheFocusBringsTheCaretAndTheSelectionAndTellsSetFocusAndKillFocus) {
  HWND first = make(ES_AUTOHSCROLL, 200, kLine, kEditId);
  HWND second = make(ES_AUTOHSCROLL, 200, kLine, kEditId + 1);
  SetWindowText(first, "abc");
  select(first, 0, 1);
  ASSERT_TRUE(input::waitUntilIdle());
  // Column 8 of the client: no part of the box of "a" covers it, so its colour is the
  // background's, either the window's or the highlight's.
  const int selectedGap = kMargin + kCell - 1;  // the column a test-font box leaves free in its cell
  EXPECT_EQ(pixelAt(first, selectedGap, kLine / 2), GetSysColor(COLOR_WINDOW));  // hidden without the focus
  parent.notices.clear();

  SetFocus(first);
  ASSERT_TRUE(input::waitUntilIdle());
  RECT caret{};
  bool visible = false;
  ASSERT_TRUE(platform::caretOf(first, &caret, &visible));
  EXPECT_TRUE(visible);
  // The selection runs from 0 to 1 and the caret stands at its end: x = 1 + 8 = 9, one pixel wide
  // and as high as a line.
  EXPECT_EQ(CRect(caret), CRect(kMargin + kCell, 0, kMargin + kCell + 1, kLine));
  EXPECT_EQ(pixelAt(first, selectedGap, kLine / 2), GetSysColor(COLOR_HIGHLIGHT));
  // Moves the caret behind the last character, to x = 25, where no text is drawn and a dark pixel
  // can only be the caret.
  select(first, 3, 3);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_TRUE(isDark(pixelAt(first, kMargin + 3 * kCell, kLine / 2)));  // the caret, inverted on the window colour

  input::pressKey(VK_TAB);  // outside a dialog a single-line edit ignores Tab
  SetFocus(second);
  ASSERT_TRUE(input::waitUntilIdle());
  // There is one caret for all windows, so it has to leave the first edit before the second can
  // show its own.
  EXPECT_FALSE(platform::caretOf(first, nullptr, nullptr));
  EXPECT_TRUE(platform::caretOf(second, nullptr, nullptr));
  EXPECT_FALSE(isDark(pixelAt(first, kMargin + 3 * kCell, kLine / 2)));
  // The edit losing the focus tells it before the next one tells that it has it. The selection
  // changes and the ignored Tab add no notices.
  EXPECT_EQ(parent.notices,
            (std::vector<Notice>{{kEditId, EN_SETFOCUS}, {kEditId, EN_KILLFOCUS}, {kEditId + 1, EN_SETFOCUS}}));
  EXPECT_EQ(input::controlText(first), "abc");
}

TEST_F(Edits, MultiLineTextIsInLinesThatTheLineMessagesAndTheArrowsFollow) {
  HWND edit = make(ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, 200, 5 * kLine);
  SetFocus(edit);
  type("first\nsecond\nthird");
  // A typed line break goes into the text as two characters, which all the positions below count.
  EXPECT_EQ(input::controlText(edit), "first\r\nsecond\r\nthird");
  CEdit object;
  ASSERT_TRUE(object.Attach(edit));
  CEdit* wrapper = &object;
  EXPECT_EQ(wrapper->GetLineCount(), 3);
  // The starts follow from the lengths with their breaks: 0, then 5 + 2 = 7, then 7 + 6 + 2 = 15;
  // the text ends at 20.
  EXPECT_EQ(wrapper->LineIndex(0), 0);
  EXPECT_EQ(wrapper->LineIndex(1), 7);
  EXPECT_EQ(wrapper->LineIndex(2), 15);
  EXPECT_EQ(wrapper->LineIndex(3), -1);
  EXPECT_EQ(wrapper->LineIndex(), 15);  // the caret's line
  // The argument is a character index, not a line number: 8 lies in "second".
  EXPECT_EQ(wrapper->LineLength(8), 6);
  EXPECT_EQ(wrapper->LineFromChar(16), 2);
  char buffer[16] = {};
  EXPECT_EQ(wrapper->GetLine(1, buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer, 6), "second");
  char small[4] = {'#', '#', '#', '#'};
  // A buffer of 3 takes the first three characters. The last "#" stays, which shows that no
  // terminating zero is written after the line; callers must use the returned count.
  EXPECT_EQ(wrapper->GetLine(1, small, 3), 3);
  EXPECT_EQ(std::string(small, 4), "sec#");

  struct Step {
    const char* name;
    Key key;
    int caret;
  };
  // The caret keeps the column it came from while it goes up and down: from 13, column 6 of
  // "second", Up has to stop at 5, the end of the shorter "first", and Down is back at 13. The two
  // characters of a line break are passed as one, so Left from 15 gives 13.
  const Step steps[] = {
      {"Ctrl+Home: the start", {VK_HOME, input::kControl}, 0},
      {"Down: the next line", {VK_DOWN}, 7},
      {"End: the line's end", {VK_END}, 13},
      {"Up: the line before", {VK_UP}, 5},
      {"Down: back to the column it came from", {VK_DOWN}, 13},
      {"Down: the last line", {VK_DOWN}, 20},
      {"Home: the line's start", {VK_HOME}, 15},
      {"Left: over the line break at once", {VK_LEFT}, 13},
      {"Ctrl+End: the end", {VK_END, input::kControl}, 20},
  };
  for (const Step& step : steps) {
    pressAll({step.key});
    EXPECT_EQ(selectionOf(edit), std::make_pair(step.caret, step.caret)) << step.name;
  }
  // Backspace at a line's start takes both characters of the break. The caret is then at 5, End
  // takes it to 11, and Delete there joins the last line in the same way.
  select(edit, 7, 7);
  pressAll({{VK_BACK}});
  EXPECT_EQ(input::controlText(edit), "firstsecond\r\nthird");
  pressAll({{VK_END}, {VK_DELETE}});
  EXPECT_EQ(input::controlText(edit), "firstsecondthird");
  // A multi-line edit tells no EN_CHANGE for WM_SETTEXT, as on Windows.
  parent.notices.clear();
  SetWindowText(edit, "one\r\ntwo");
  EXPECT_EQ(parent.codes(), std::vector<int>{EN_UPDATE});
  EXPECT_EQ(wrapper->GetLineCount(), 2);
  // The window belongs to the fixture; without this the CEdit would still be tied to it when it
  // goes out of scope.
  object.Detach();
}

// Each line's start and length.
std::vector<std::pair<int, int>> linesOf(HWND edit) {
  std::vector<std::pair<int, int>> lines;
  const int count = static_cast<int>(SendMessage(edit, EM_GETLINECOUNT, 0, 0));
  for (int line = 0; line < count; ++line) {
    // EM_LINELENGTH wants a character of the line, so the start is asked for first. The length
    // leaves out the characters of a line break, but a wrapped line counts its trailing space.
    const int start = static_cast<int>(SendMessage(edit, EM_LINEINDEX, line, 0));
    lines.emplace_back(start, static_cast<int>(SendMessage(edit, EM_LINELENGTH, start, 0)));
  }
  return lines;
}

TEST_F(Edits, AfterEveryChangeTheLinesAreThoseOfTheWholeTextLaidOutAfresh) {
  struct Change {
    const char* name;
    // Positions in the text as the rows before have left it; the changes build on each other, so
    // their order matters.
    int start;
    int end;
    const char* text;
  };
  // The last two rows make a break out of two insertions, neither of which has a whole one: the
  // layout must look at the characters next to a change and not just at the new ones.
  const Change changes[] = {
      {"a text of two paragraphs", 0, 0, "aaa bbb ccc ddd\r\neee fff"},
      {"a paragraph split", 4, 4, "\r\n"},
      {"a paragraph joined again", 3, 5, ""},
      {"across a line break, with new ones", 12, 19, "x\r\ny\r\nzzzzzzzzzzzz"},
      {"words before", 0, 0, "head "},
      {"words after", 29, 29, " tail words at the end"},
      {"most of it replaced", 2, 40, "-"},
      {"a lone line feed is a character", 0, 0, "ab\ncd"},
      {"a carriage return before the line feed makes a break", 2, 2, "\r"},
  };
  // Eight characters to a line, so most paragraphs wrap and a change in one line can move words in
  // the lines around it.
  HWND edit = make(ES_MULTILINE | ES_AUTOVSCROLL, 8 * kCell + 2 * kMargin, 6 * kLine);
  HWND fresh = make(ES_MULTILINE | ES_AUTOVSCROLL, 8 * kCell + 2 * kMargin, 6 * kLine, kEditId + 1);
  for (const Change& change : changes) {
    select(edit, change.start, change.end);
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(change.text));
    const std::string text = input::controlText(edit);
    // This edit gets the whole text at once and lays it out from nothing, which makes it the
    // measure for the one that was changed piece by piece.
    SetWindowText(fresh, text.c_str());
    EXPECT_EQ(linesOf(edit), linesOf(fresh)) << change.name << ": " << text;
  }
}

TEST_F(Edits, AMultiLineEditWithoutHorizontalScrollingWrapsWordsAtItsWidth) {
  HWND edit = make(ES_MULTILINE, 8 * kCell + 2 * kMargin, 6 * kLine);
  SetWindowText(edit, "aaa bbb ccc dddddddddddd");
  // "aaa bbb " fills the first 8 columns with its space. The word of twelve does not fit behind
  // "ccc ", so it starts a line at 12, and being wider than a line it is broken after 8
  // characters, at 20.
  EXPECT_EQ(linesOf(edit), (std::vector<std::pair<int, int>>{{0, 8}, {8, 4}, {12, 8}, {20, 4}}));
  // End puts the caret at the end of its own line, where the next one starts; Down and Home go on from
  // that line.
  SetFocus(edit);
  struct Step {
    const char* name;
    Key key;
    int caret;
    POINT shown;  // the caret's place: the line's end, not the next line's start
  };
  const Step steps[] = {
      {"Ctrl+Home: the start", {VK_HOME, input::kControl}, 0, {kMargin, 0}},
      {"End: the first line's end", {VK_END}, 8, {kMargin + 8 * kCell, 0}},
      {"Down: on the second line", {VK_DOWN}, 12, {kMargin + 4 * kCell, kLine}},
      {"Home: the second line's start", {VK_HOME}, 8, {kMargin, kLine}},
      {"Up: the first line", {VK_UP}, 0, {kMargin, 0}},
  };
  for (const Step& step : steps) {
    pressAll({step.key});
    RECT caret{};
    ASSERT_TRUE(platform::caretOf(edit, &caret, nullptr));
    EXPECT_EQ(selectionOf(edit), std::make_pair(step.caret, step.caret)) << step.name;
    EXPECT_EQ(CPoint(caret.left, caret.top), CPoint(step.shown)) << step.name;
  }
  // With ES_AUTOHSCROLL the same text stays on one line.
  HWND wide = make(ES_MULTILINE | ES_AUTOHSCROLL, 8 * kCell + 2 * kMargin, 6 * kLine, kEditId + 1);
  SetWindowText(wide, "aaa bbb ccc dddddddddddd");
  EXPECT_EQ(SendMessage(wide, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(Edits, TabsInAMultiLineEditGoToTheTabStops) {
  HWND edit = make(ES_MULTILINE | ES_AUTOHSCROLL, 300, 2 * kLine);
  SetWindowText(edit, "a\tb\tc\td");
  // The coordinate is a signed 16-bit half of the result; the cast keeps a position left of the
  // client area negative.
  auto xOf = [&](int character) { return static_cast<short>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, character, 0))); };
  struct Case {
    const char* name;
    std::vector<int> stops;    // dialog units: four to a character here
    std::vector<int> columns;  // where b, c and d start
  };
  // Four units are one column, so the default of 32 gives every eighth. Stops of 8, 20 and 24 are
  // columns 2, 5 and 6: "b" goes to 2, "c" to 5 and ends at 6, on the last stop, so the next tab
  // adds the last interval of 1 and "d" is at 7.
  const Case cases[] = {
      {"no stops: every 32 dialog units", {}, {8, 16, 24}},
      {"one stop: its interval", {12}, {3, 6, 9}},
      {"c ends on the last stop: the next tab goes one interval on", {8, 20, 24}, {2, 5, 7}},
      {"past the last stop its interval repeats", {8, 12}, {2, 4, 6}},
  };
  for (const Case& c : cases) {
    // The text is not set again, so the new places show that the message lays out the lines anew.
    // A count of 0 goes back to the default stops.
    EXPECT_TRUE(SendMessage(edit, EM_SETTABSTOPS, c.stops.size(), reinterpret_cast<LPARAM>(c.stops.data())))
        << c.name;
    EXPECT_EQ((std::vector<int>{xOf(2), xOf(4), xOf(6)}),
              (std::vector<int>{kMargin + c.columns[0] * kCell, kMargin + c.columns[1] * kCell,
                                kMargin + c.columns[2] * kCell}))
        << c.name;
  }
}

TEST_F(Edits, ScrollingKeepsTheCaretInViewAndFollowsTheScrollBarAndTheWheel) {
  HWND edit = make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 200, 3 * kLine);
  SetWindowText(edit, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
  SetFocus(edit);
  auto firstLine = [&] { return static_cast<int>(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); };
  auto bar = [&] {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(edit, SB_VERT, &info);
    return std::vector<int>{info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos};
  };
  // Ten lines give the range 0 to 9 and three visible ones the page, so the furthest first line is
  // 10 - 3 = 7.
  EXPECT_EQ(bar(), (std::vector<int>{0, 9, 3, 0}));
  pressAll({{VK_END, input::kControl}});
  EXPECT_EQ(firstLine(), 7);
  EXPECT_EQ(bar(), (std::vector<int>{0, 9, 3, 7}));

  struct Step {
    const char* name;
    WPARAM code;
    int first;
  };
  // Each step starts from where the last one ended: 7 to 6, a page of three lines to 3, straight
  // to 5, then the two ends.
  const Step steps[] = {{"SB_LINEUP", SB_LINEUP, 6},
                        {"SB_PAGEUP", SB_PAGEUP, 3},
                        {"SB_THUMBPOSITION", MAKEWPARAM(SB_THUMBPOSITION, 5), 5},
                        {"SB_BOTTOM", SB_BOTTOM, 7},
                        {"SB_TOP", SB_TOP, 0}};
  for (const Step& step : steps) {
    parent.notices.clear();
    SendMessage(edit, WM_VSCROLL, step.code, 0);
    EXPECT_EQ(firstLine(), step.first) << step.name;
    // The bar's position has to move with the text, or the next drag of its thumb would start from
    // a wrong place.
    EXPECT_EQ(bar()[3], step.first) << step.name;
    EXPECT_EQ(parent.codes(), std::vector<int>{EN_VSCROLL}) << step.name;
  }
  // A click on the bar's down arrow and a turn of the wheel.
  RECT window;
  GetWindowRect(edit, &window);
  // Half a bar's width in from the lower right corner is the middle of the down arrow, as the edit
  // has no frame.
  input::click(
      POINT{window.right - platform::metrics::kScrollBar / 2, window.bottom - platform::metrics::kScrollBar / 2});
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(firstLine(), 1);
  input::turnWheel(-1, POINT{window.left + 20, window.top + 10});
  ASSERT_TRUE(input::waitUntilIdle());
  // One notch of the wheel towards the user scrolls three lines, from 1 to 4.
  EXPECT_EQ(firstLine(), 4);

  // A single-line edit scrolls sideways to keep the caret in view.
  HWND line = make(ES_AUTOHSCROLL, 8 * kCell + 2 * kMargin, kLine, kEditId + 1);
  SetFocus(line);
  type("abcdefghijkl");
  EXPECT_GT(SendMessage(line, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // Index 12 is one past the last character: the end of the text, where the caret stands.
  const auto caretX = static_cast<short>(LOWORD(SendMessage(line, EM_POSFROMCHAR, 12, 0)));
  EXPECT_GE(caretX, 0);
  EXPECT_LT(caretX, 8 * kCell + 2 * kMargin);
  pressAll({{VK_HOME}});
  EXPECT_EQ(SendMessage(line, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  select(line, 0, -1);  // the caret goes to the end, and the view with it
  EXPECT_GT(SendMessage(line, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

  // A multi-line edit with WS_HSCROLL keeps its lines whole and scrolls them sideways by its bar.
  HWND wide = make(ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL, 10 * kCell + 2 * kMargin, 4 * kLine, kEditId + 2);
  SetWindowText(wide, "a line of thirty characters ..\r\nshort");
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(wide, SB_HORZ, &info);
  // The horizontal bar counts pixels, not characters: 30 * 8 = 240 for the widest line, with a
  // page of the 80 that show.
  EXPECT_EQ(info.nMax, 30 * kCell);
  EXPECT_EQ(info.nPage, static_cast<UINT>(10 * kCell));
  auto firstX = [&] { return static_cast<short>(LOWORD(SendMessage(wide, EM_POSFROMCHAR, 0, 0))); };
  EXPECT_EQ(firstX(), kMargin);
  SendMessage(wide, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_EQ(firstX(), kMargin - 10 * kCell);
  SendMessage(wide, WM_HSCROLL, SB_RIGHT, 0);  // no further than the widest line's end shows
  // The furthest position is 240 - 80 + 1 = 161, so the first character ends up at 1 - 161 = -160.
  EXPECT_EQ(firstX(), kMargin - (30 * kCell - 10 * kCell + 1));
  EXPECT_EQ(SendMessage(wide, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(Edits, ColoursComeFromTheParentEditColoursWhenEditableStaticOnesWhenReadOnlyOrDisabled) {
  HWND edit = make(ES_AUTOHSCROLL);
  SetWindowText(edit, "ab");
  // Far to the right of "ab", which ends at x = 17, so the pixel shows the background and no text.
  const int background = 150;
  auto repaint = [&] {
    parent.colourRequests.clear();
    InvalidateRect(edit, nullptr, TRUE);
    // Paints at once, before the call returns, so the list holds the requests of exactly one
    // painting.
    UpdateWindow(edit);
  };
  repaint();
  EXPECT_EQ(parent.colourRequests, std::vector<UINT>{WM_CTLCOLOREDIT});
  EXPECT_EQ(pixelAt(edit, background, kLine / 2), GetSysColor(COLOR_WINDOW));

  SendMessage(edit, EM_SETREADONLY, TRUE, 0);
  EXPECT_NE(GetWindowLongPtr(edit, GWL_STYLE) & ES_READONLY, 0);
  repaint();
  EXPECT_EQ(parent.colourRequests, std::vector<UINT>{WM_CTLCOLORSTATIC});
  EXPECT_EQ(pixelAt(edit, background, kLine / 2), GetSysColor(COLOR_BTNFACE));

  SendMessage(edit, EM_SETREADONLY, FALSE, 0);
  parent.brush = CreateSolidBrush(RGB(0, 128, 0));
  repaint();
  EXPECT_EQ(pixelAt(edit, background, kLine / 2), RGB(0, 128, 0));
  // Back to the default answers, so that the disabled edit below is drawn in the system's colours.
  parent.brush = nullptr;

  EnableWindow(edit, FALSE);
  repaint();
  EXPECT_EQ(parent.colourRequests, std::vector<UINT>{WM_CTLCOLORSTATIC});
  // x = 5 is the middle of the box of "a", so this reads the colour of the text itself.
  EXPECT_EQ(pixelAt(edit, kMargin + kCell / 2, kLine / 2), GetSysColor(COLOR_GRAYTEXT));
}

TEST_F(Edits, TextIsAlignedByStyleAndABorderBecomesTheSunkenEdge) {
  struct Case {
    const char* name;
    DWORD style;
    int x;
    DWORD exStyle = 0;
  };
  const int width = 100;
  const int room = width - 2 * kMargin;
  // In the 98 pixels between the margins the 16 of "ab" start at 1 + 82 / 2 = 42 when centred and
  // at 1 + 82 = 83 on the right. The extended style moves the text to the right even though the
  // plain style says left.
  const Case cases[] = {{"ES_LEFT", ES_LEFT, kMargin},
                        {"ES_CENTER", ES_CENTER, kMargin + (room - 2 * kCell) / 2},
                        {"ES_RIGHT", ES_RIGHT, kMargin + room - 2 * kCell},
                        {"WS_EX_RIGHT", ES_LEFT, kMargin + room - 2 * kCell, WS_EX_RIGHT}};
  for (const Case& c : cases) {
    HWND edit = make(c.style | ES_AUTOHSCROLL, width, kLine + 4, kEditId, c.exStyle);
    SetWindowText(edit, "ab");
    EXPECT_EQ(LOWORD(SendMessage(edit, EM_POSFROMCHAR, 0, 0)), c.x) << c.name;
    DestroyWindow(edit);
  }
  // The edit trades WS_BORDER for the extended edge, so code that looks for the border style on a
  // finished edit will not find it. The edge takes 2 pixels from each side.
  HWND bordered = make(WS_BORDER, width, kLine + 4);
  EXPECT_EQ(GetWindowLongPtr(bordered, GWL_STYLE) & WS_BORDER, 0);
  EXPECT_NE(GetWindowLongPtr(bordered, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  RECT client;
  GetClientRect(bordered, &client);
  EXPECT_EQ(client.right, width - 4);
}

// In a dialog

constexpr UINT kEditDialog = 300;
constexpr int kName = 101;
constexpr int kCity = 102;
constexpr int kNotes = 103;

// The order of the entries is the Tab order that the test follows: name, city, notes, OK, Cancel.
constexpr platform::DialogControl kEditControls[] = {
    platform::editText(kName, {7, 7, 100, 12}, ES_AUTOHSCROLL),
    platform::editText(kCity, {7, 23, 100, 12}, ES_AUTOHSCROLL),
    platform::editText(kNotes, {7, 39, 100, 36}, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL),
    platform::defPushButton("OK", IDOK, {120, 7, 50, 14}, WS_GROUP),
    platform::pushButton("Cancel", IDCANCEL, {120, 24, 50, 14}),
};

constexpr platform::DialogTemplate kEditTemplates[] = {{
    .id = kEditDialog,
    .name = nullptr,
    .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    .exStyle = 0,
    .x = 0,
    .y = 0,
    .cx = 180,
    .cy = 84,
    .caption = "Employee",
    .fontFace = "MS Sans Serif",
    .pointSize = 8,
    .controls = kEditControls,
}};

constexpr platform::ResourceTable kEditResources{.dialogs = kEditTemplates};

// Keeps the button commands in a list in place of acting on them, so the dialog stays open and the
// test can go on after Return.
class EditDialog : public CDialog {
 public:
  std::vector<int> commands;
  EditDialog() : CDialog(kEditDialog) {}
  HWND item(int id) const { return ::GetDlgItem(m_hWnd, id); }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Returning here keeps OK and Cancel from CDialog, whose handling would end the dialog;
    // everything else still goes there.
    if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
      commands.push_back(LOWORD(wParam));
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
};

TEST(EditInDialog, TabInSelectsAllAndAMultiLineEditLeavesTabAndReturnToTheDialog) {
  platform::setTestClock(1'000'000);
  // Declared before the dialog, so it is there when the template is looked up and goes away after
  // the dialog object.
  LauncherResources resources(&kEditResources);
  EditDialog dialog;
  ASSERT_TRUE(dialog.Create(kEditDialog));
  dialog.ShowWindow(SW_SHOW);
  ASSERT_TRUE(input::waitUntilIdle());
  SetDlgItemText(dialog.m_hWnd, kName, "alpha");
  SetDlgItemText(dialog.m_hWnd, kCity, "Boston");
  SetDlgItemText(dialog.m_hWnd, kNotes, "note");
  // Showing the dialog gives the focus to its first control, which is where the Tab steps start.
  ASSERT_EQ(GetFocus(), dialog.item(kName));

  press(VK_TAB);
  EXPECT_EQ(GetFocus(), dialog.item(kCity));
  EXPECT_EQ(selectionOf(dialog.item(kCity)), std::make_pair(0, 6));
  type("Salem");  // typing replaces the selected text
  EXPECT_EQ(input::controlText(dialog.item(kCity)), "Salem");

  press(VK_TAB);
  HWND notes = dialog.item(kNotes);
  EXPECT_EQ(GetFocus(), notes);
  EXPECT_EQ(selectionOf(notes), std::make_pair(0, 4));
  // The edit claims every key here, yet the steps below show plain Return and Tab still doing the
  // dialog's work.
  EXPECT_EQ(SendMessage(notes, WM_GETDLGCODE, 0, 0),
            DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
  press(VK_RETURN);  // without ES_WANTRETURN Return is the dialog's
  EXPECT_EQ(dialog.commands, std::vector<int>{IDOK});
  EXPECT_EQ(input::controlText(notes), "note");
  press(VK_RETURN, input::kControl);  // Ctrl+Return breaks the line, Ctrl+Tab types a tab
  press(VK_TAB, input::kControl);
  // The text was still selected from tabbing in, so the line break replaced "note" and the tab
  // followed it: three characters, which is the selection expected when the focus comes back.
  EXPECT_EQ(input::controlText(notes), "\r\n\t");
  EXPECT_EQ(GetFocus(), notes);
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), dialog.item(IDOK));
  press(VK_TAB, input::kShift);
  EXPECT_EQ(GetFocus(), notes);
  EXPECT_EQ(selectionOf(notes), std::make_pair(0, 3));
  // The template entry asks for no edge, but the edit in the dialog has one.
  EXPECT_EQ(GetWindowLongPtr(notes, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
  dialog.DestroyWindow();
  platform::useRealClock();
}

}  // namespace

namespace {

// A parent may end the edit while it is told of a change or of the focus (a cell editor does).
TEST_F(Edits, AParentMayEndTheEditInsideItsNotifications) {
  struct Case {
    UINT code;
    const char* keys;
  };
  for (const Case& c : std::vector<Case>{{EN_UPDATE, "x"},
                                        {EN_CHANGE, "x"},
                                        {EN_MAXTEXT, "xyz"},
                                        {EN_KILLFOCUS, "\t"},
                                        {EN_SETFOCUS, ""}}) {
    SCOPED_TRACE(c.code);
    // Holds the focus first, so that giving it to the other edit is a real change.
    HWND other = make(ES_AUTOHSCROLL, 200, kLine + 4, kEditId + 1);
    SetFocus(other);
    HWND doomed = make(ES_AUTOHSCROLL);
    // Room for two characters, so with "xyz" the first two go in and the third is refused, which
    // tells EN_MAXTEXT.
    SendMessage(doomed, EM_LIMITTEXT, 2, 0);
    parent.onNotice = [&](UINT code) {
      // The edit is destroyed while its own code is still waiting for the notification to return.
      // That code must not touch its window or object afterwards without checking that they still
      // exist. The IsWindow test keeps a further notice with the same code from destroying it
      // twice.
      if (code == c.code && IsWindow(doomed)) DestroyWindow(doomed);
    };
    SetFocus(doomed);
    // Stops as soon as the edit is gone, so no further keys are typed into whatever has the focus
    // then. An empty string means that giving the focus is enough.
    for (const char* key = c.keys; *key != '\0' && IsWindow(doomed); ++key) {
      if (*key == '\t') {
        SetFocus(other);
      } else {
        input::typeText(std::string(1, *key));
        // Each key is handled completely before the loop looks at the window again.
        ASSERT_TRUE(input::waitUntilIdle());
      }
    }
    EXPECT_FALSE(IsWindow(doomed));
    // The callback refers to variables of this round, and destroying the other edit may tell the
    // parent something once more.
    parent.onNotice = nullptr;
    DestroyWindow(other);
  }
}

}  // namespace
