/*
 * Tries the in-place editor twice over: first alone, in a grid that merely records what reaches
 * it, and then as the real grid opens and commits it. The path is the same in both: an editor
 * opens over a cell with its text and the key or click that started it, takes keys, and when it
 * ends sends the grid one record with the final text and the last key. The owner of the grid is
 * told of a change, if there was one, and then of the end of the edit. The global `fileIoReady`
 * decides whether a loss of focus ends an edit, so a test that clears it sets it again. Closing
 * takes effect through messages, which is why `pump` runs before a test looks at the outcome.
 */
#include "brimla/grid/inplaceedit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "brimla/data/filetable.h"
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridcell.h"
#include "brimla/grid/gridctrl.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/brimla/grid/gridfixture.h"

namespace {

using gridtest::GridTest;
using gridtest::Notice;
namespace input = platform::testinput;

// What reached the grid from its editor: the end-of-edit records and the keys handed on.
struct EndRecord {
  int row = -1;
  int col = -1;
  std::string text;
  LPARAM lastKey = 0;
  bool operator==(const EndRecord&) const = default;
};

// The grid an editor is tried in. It stands in for the grid's own editing: it records the end-of-edit record
// and the keys the editor hands on instead of committing or navigating, and opens no editor of its own.
class EditorGrid : public CGridCtrl {
 public:
  std::vector<EndRecord> ends;
  std::vector<std::pair<UINT, WPARAM>> keys;
  // Runs where the grid would commit the end-of-edit record.
  std::function<void(HWND editor)> onEnd;

  void OnEditCell(int, int, CPoint, UINT) override {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* info = reinterpret_cast<const GridDispInfo*>(lParam);
      if (info->hdr.code == GRIDN_ENDLABELEDIT) {
        EXPECT_EQ(info->hdr.idFrom, inPlaceEditId);
        EXPECT_EQ(info->item.mask, GRIDIF_TEXT | GRIDIF_PARAM);
        // The record is copied before `onEnd` runs, because that function may end the edit again
        // or destroy the editor that sent it.
        ends.push_back(EndRecord{info->item.row, info->item.col, info->item.strText.GetString(), info->item.lParam});
        if (onEnd) onEnd(info->hdr.hwndFrom);
        return 0;
      }
    }
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
      // The keys are noted and swallowed. Passed on to the base class, a Tab or an arrow could
      // move the focus cell and change what the test is looking at.
      keys.emplace_back(message, wParam);
      return 0;
    }
    return CGridCtrl::WindowProc(message, wParam, lParam);
  }
};

class InPlaceEditTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    buildRangeGrid(grid);
    place(grid);
    // Notices sent while the grid was being built and placed are dropped, so a test finds only
    // what its own steps cause.
    host.notices.clear();
  }

  // Opens an editor over the cell's rectangle as a cell would.
  CInPlaceEdit* open(int row, int col, const char* text, UINT firstChar, GridKeyFilter filter = nullptr,
                     CRect area = CRect(40, 20, 100, 38)) {
    auto* editor = CInPlaceEdit::Open(&grid, area, 0, inPlaceEditId, row, col, text, firstChar, filter);
    // The handle is kept beside the pointer because it can still be asked about after the edit has
    // ended, when the editor object may be gone. It always names the editor opened last through
    // this function.
    editorWindow = editor->GetSafeHwnd();
    pump();
    return editor;
  }
  bool isOpen() const { return IsWindow(editorWindow) != FALSE; }
  std::string shown() const { return input::controlText(editorWindow); }
  std::pair<int, int> selection() const {
    auto* edit = static_cast<CEdit*>(CWnd::FromHandle(editorWindow));
    int start = -1;
    int end = -1;
    edit->GetSel(start, end);
    return {start, end};
  }
  // The notices the editor sends the owner, in order (the grid's own, as its focus cell moves, left out).
  std::vector<Notice> editorNotices() const {
    std::vector<Notice> sent;
    for (const Notice& n : host.notices) {
      if (n.code == GRIDN_TEXTCHANGED || n.code == GRIDN_EDITDONE) sent.push_back(n);
    }
    return sent;
  }
  std::vector<Notice> doneNotices(int row, int col, bool changed) const {
    std::vector<Notice> expected;
    // A change is announced before the end of the edit. An unchanged text sends the end alone, so
    // the owner can count on one GRIDN_EDITDONE for each finished edit.
    if (changed) expected.push_back(Notice{GRIDN_TEXTCHANGED, row, col});
    expected.push_back(Notice{GRIDN_EDITDONE, row, col});
    return expected;
  }

  EditorGrid grid;
  HWND editorWindow = nullptr;
};

TEST_F(InPlaceEditTest, OpensOverTheCellWithTheGridsFontAndTheFocus) {
  open(1, gridtest::kFromColumn, "abc", VK_LBUTTON);
  ASSERT_TRUE(isOpen());
  CWnd* editor = CWnd::FromHandle(editorWindow);
  EXPECT_EQ(editor->GetParent(), &grid);
  EXPECT_EQ(static_cast<UINT>(editor->GetDlgCtrlID()), inPlaceEditId);
  // The platform's edits draw WS_BORDER as the sunken client edge.
  EXPECT_EQ(editor->GetStyle() & 0x50000080u, 0x50000080u);
  EXPECT_NE(editor->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
  EXPECT_EQ(CWnd::GetFocus()->GetSafeHwnd(), editorWindow);
  EXPECT_EQ(editor->SendMessage(WM_GETFONT), grid.SendMessage(WM_GETFONT));
  CRect placed;
  editor->GetWindowRect(&placed);
  // GetWindowRect answers in screen coordinates, while the rectangle given to `open` is in the
  // grid's client coordinates, so it is converted before the comparison.
  grid.ScreenToClient(&placed);
  EXPECT_EQ(placed, CRect(40, 20, 100, 38));
  // Asking for all keys keeps the dialog from using Tab, Return, Escape and the arrows for its own
  // navigation; they would not reach the editor otherwise.
  EXPECT_EQ(editor->SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTALLKEYS));
  EXPECT_EQ(shown(), "abc");
}

TEST_F(InPlaceEditTest, TheFirstCharacterDecidesSelectionAndReplay) {
  struct Case {
    const char* what;
    UINT firstChar;
    BYTE selectAll;
    const char* text;
    std::pair<int, int> selection;
  };
  // The starting text is "1234" in all cases. The cell's select-all setting counts for a click,
  // while Tab, space and Down select everything even with it off. Backspace takes off one
  // character, giving "123" with the caret at 3, even with it on. A typed character replaces the
  // whole text and leaves the caret behind it.
  const Case cases[] = {
      {"click, select-all off: caret at the end", VK_LBUTTON, 0, "1234", {4, 4}},
      {"click, select-all on: all selected", VK_LBUTTON, 1, "1234", {0, 4}},
      {"Return, select-all off", VK_RETURN, 0, "1234", {4, 4}},
      {"Backspace deletes the last character", VK_BACK, 1, "123", {3, 3}},
      {"Tab selects all", VK_TAB, 0, "1234", {0, 4}},
      {"space selects all", ' ', 0, "1234", {0, 4}},
      {"Down selects all", VK_DOWN, 0, "1234", {0, 4}},
      {"a typed character replaces the text", '7', 0, "7", {1, 1}},
  };
  for (const Case& c : cases) {
    // Set before the editor opens, because the selection is made while it opens.
    grid.GetCell(1, gridtest::kFromColumn)->SetSelectAll(c.selectAll);
    CInPlaceEdit* editor = open(1, gridtest::kFromColumn, "1234", c.firstChar);
    EXPECT_EQ(shown(), c.text) << c.what;
    EXPECT_EQ(selection(), c.selection) << c.what;
    editor->EndEdit();
    pump();
    EXPECT_FALSE(isOpen()) << c.what;
  }
}

TEST_F(InPlaceEditTest, ReturnEndsWithOneRecordAndTheChangeReported) {
  struct Case {
    const char* what;
    const char* typed;
    const char* finalText;
    bool changed;
  };
  // Typing replaces the starting text "ab" in both cases. In the second the user types "ab" again,
  // and no change is reported: the texts are compared, not the fact that keys were pressed.
  const Case cases[] = {
      {"a new text", "xyz", "xyz", true},
      {"the same text typed again", "ab", "ab", false},
  };
  for (const Case& c : cases) {
    grid.ends.clear();
    host.notices.clear();
    open(2, gridtest::kFromColumn, "ab", VK_RETURN);
    type(c.typed);
    press(VK_RETURN);
    EXPECT_FALSE(isOpen()) << c.what;
    // The record carries the key that ended the edit, so the grid can tell Return from an arrow or
    // from a lost focus.
    EXPECT_EQ(grid.ends, (std::vector<EndRecord>{{2, gridtest::kFromColumn, c.finalText, VK_RETURN}})) << c.what;
    EXPECT_EQ(editorNotices(), doneNotices(2, gridtest::kFromColumn, c.changed)) << gridtest::describe(host.notices);
  }
}

TEST_F(InPlaceEditTest, EscapeShowsTheInitialTextSelectedAndKeepsTheEditOpen) {
  // The starting key replaces "12" by "3", and "45" makes it "345". Escape brings back the text
  // the edit was opened with, not the "3" it showed first.
  open(1, gridtest::kCountColumn, "12", '3');
  type("45");
  EXPECT_EQ(shown(), "345");
  press(VK_ESCAPE);
  ASSERT_TRUE(isOpen());
  EXPECT_EQ(shown(), "12");
  EXPECT_EQ(selection(), std::make_pair(0, 2));
  // Escape only restores the text. The owner hears nothing until Return ends the edit, and then of
  // the end alone, since "12" is the starting text again.
  EXPECT_TRUE(editorNotices().empty()) << gridtest::describe(host.notices);
  press(VK_RETURN);
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(grid.ends, (std::vector<EndRecord>{{1, gridtest::kCountColumn, "12", VK_RETURN}}));
  EXPECT_EQ(editorNotices(), doneNotices(1, gridtest::kCountColumn, false)) << gridtest::describe(host.notices);
}

TEST_F(InPlaceEditTest, EscapeOnAnEmptyStartShowsNothingEvenInANumberCell) {
  open(1, gridtest::kCountColumn, "", '5');
  EXPECT_EQ(shown(), "5");
  press(VK_ESCAPE);
  // An empty start must come back as empty and not as a zero, or the Return below would report a
  // change the user never made.
  EXPECT_EQ(shown(), "");
  press(VK_RETURN);
  EXPECT_EQ(editorNotices(), doneNotices(1, gridtest::kCountColumn, false)) << gridtest::describe(host.notices);
}

// A filter answers TRUE for the characters it lets through, so this one admits everything but the
// ten digits.
BOOL refuseDigits(UINT character) { return character < '0' || character > '9'; }

TEST_F(InPlaceEditTest, TypedKeysAreFilteredByTheCellsFieldOrItsOwnFilter) {
  struct Case {
    const char* what;
    int col;
    GridKeyFilter filter;
    const char* typed;
    const char* shown;
  };
  // From "4x2." the integer cell drops the letter and the point. The third case types into the
  // same column as the second, where digits are allowed, yet loses them: the cell's filter takes
  // the place of the field's and is not added to it.
  const Case cases[] = {
      {"an integer cell takes digits only", gridtest::kCountColumn, nullptr, "4x2.", "42"},
      {"a text cell takes letters and digits", gridtest::kFromColumn, nullptr, "a1b", "a1b"},
      {"the cell's own filter replaces the field's", gridtest::kFromColumn, refuseDigits, "a1b2", "ab"},
  };
  for (const Case& c : cases) {
    CInPlaceEdit* editor = open(3, c.col, "", VK_LBUTTON, c.filter);
    type(c.typed);
    EXPECT_EQ(shown(), c.shown) << c.what;
    editor->EndEdit();
    pump();
  }
}

TEST_F(InPlaceEditTest, TheFieldDescriptionIsTheCellsCopy) {
  CGridCellBase* cell = grid.GetCell(1, gridtest::kFromColumn);
  CInPlaceEdit* editor = open(1, gridtest::kFromColumn, "ab", VK_LBUTTON);
  EXPECT_EQ(editor->GetType(), cell->GetType());
  // The field is 10 characters long, so "ab" is filled up with 8 blanks: behind the text for 'L',
  // and in front of it once the justification is 'R'.
  EXPECT_EQ(editor->length, 10);
  EXPECT_EQ(editor->justification, 'L');
  EXPECT_STREQ(editor->GetJustifiedText(), "ab        ");
  editor->justification = 'R';
  char justified[OmniCtrl::textSize];
  // This form writes into the caller's buffer, which is OmniCtrl::textSize characters long.
  EXPECT_STREQ(editor->GetJustifiedText(justified), "        ab");
  editor->EndEdit();
  pump();

  CInPlaceEdit* count = open(1, gridtest::kCountColumn, "", VK_LBUTTON);
  count->SetValue(42);
  EXPECT_EQ(shown(), "42");
  count->SetText("0017");
  // The text goes through the number field, so the leading zeros are lost. The window and the
  // `text` member must show the same "17".
  EXPECT_EQ(shown(), "17");
  EXPECT_STREQ(count->text, "17");
  count->EndEdit();
  pump();
}

TEST_F(InPlaceEditTest, ArrowsEndAKeyStartedEditAndMoveTheCaretInAClickStartedOne) {
  struct Case {
    const char* what;
    UINT firstChar;
    UINT key;
    UINT modifiers;
    bool ends;
    int caret;  // where the caret is after the key when the edit stays open
  };
  // Started by a click, the edit belongs to the caret: Left moves it from 4 to 3 in "abcd", and
  // Ctrl is needed to leave the cell. Started by a key, Left, Up and Page Down end the edit, while
  // Home still moves the caret, to 0. Where the edit ends, the caret value is not looked at.
  const Case cases[] = {
      {"click-started, Left", VK_LBUTTON, VK_LEFT, input::kNone, false, 3},
      {"click-started, Ctrl+Left", VK_LBUTTON, VK_LEFT, input::kControl, true, 0},
      {"key-started, Left", VK_RETURN, VK_LEFT, input::kNone, true, 0},
      {"key-started, Up", VK_RETURN, VK_UP, input::kNone, true, 0},
      {"key-started, Page Down", VK_RETURN, VK_NEXT, input::kNone, true, 0},
      {"key-started, Home moves the caret", VK_RETURN, VK_HOME, input::kNone, false, 0},
  };
  for (const Case& c : cases) {
    grid.ends.clear();
    // With select-all off a click leaves the caret at the end with nothing selected, which the
    // caret positions in the table rely on.
    grid.GetCell(1, gridtest::kFromColumn)->SetSelectAll(0);
    CInPlaceEdit* editor = open(1, gridtest::kFromColumn, "abcd", c.firstChar);
    press(c.key, c.modifiers);
    EXPECT_EQ(!isOpen(), c.ends) << c.what;
    if (c.ends) {
      // Asserted and not just expected, since the next line reads the first record and there might
      // be none.
      ASSERT_EQ(grid.ends.size(), 1u) << c.what;
      EXPECT_EQ(grid.ends[0].lastKey, static_cast<LPARAM>(c.key)) << c.what;
    } else {
      EXPECT_EQ(selection(), std::make_pair(c.caret, c.caret)) << c.what;
      editor->EndEdit();
      pump();
    }
  }
}

TEST_F(InPlaceEditTest, TabGoesToTheGridAsAKeyAndIsNotInserted) {
  open(1, gridtest::kFromColumn, "ab", VK_LBUTTON);
  // Keys that reached the grid while the editor opened are dropped, so the list holds the Tab
  // alone.
  grid.keys.clear();
  press(VK_TAB);
  EXPECT_EQ(shown(), "ab");
  // Both halves of the key press are handed on, in order. The text still reads "ab", so no tab
  // character was put in.
  const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_KEYDOWN, VK_TAB}, {WM_KEYUP, VK_TAB}};
  EXPECT_EQ(grid.keys, expected);
}

TEST_F(InPlaceEditTest, AltEndsTheEdit) {
  open(1, gridtest::kFromColumn, "ab", VK_LBUTTON);
  input::keyDown(VK_MENU);
  pump();
  // The edit is over as soon as Alt goes down. The release further down keeps the key from staying
  // pressed for what follows.
  EXPECT_FALSE(isOpen());
  input::keyUp(VK_MENU);
  pump();
  EXPECT_EQ(editorNotices(), doneNotices(1, gridtest::kFromColumn, false)) << gridtest::describe(host.notices);
}

TEST_F(InPlaceEditTest, LosingTheFocusEndsTheEditOnlyWhileFileIoIsReady) {
  open(1, gridtest::kFromColumn, "ab", VK_LBUTTON);
  // With file access not ready, the editor stays open when the focus leaves, and the owner is told
  // nothing.
  fileIoReady = 0;
  host.GetDlgItem(gridtest::kAfterId)->SetFocus();
  pump();
  EXPECT_TRUE(isOpen());
  EXPECT_TRUE(editorNotices().empty());

  fileIoReady = 1;
  CWnd::FromHandle(editorWindow)->SetFocus();
  // End puts the caret behind the text after the focus has come back, so "c" is added and gives
  // "abc" whatever was selected.
  press(VK_END);
  type("c");
  host.GetDlgItem(gridtest::kBeforeId)->SetFocus();
  pump();
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(CWnd::GetFocus(), host.GetDlgItem(gridtest::kBeforeId)) << "the closing editor keeps the focus away";
  // The last key is 0 because no key ended this edit.
  EXPECT_EQ(grid.ends, (std::vector<EndRecord>{{1, gridtest::kFromColumn, "abc", 0}}));
  EXPECT_EQ(editorNotices(), doneNotices(1, gridtest::kFromColumn, true)) << gridtest::describe(host.notices);
}

TEST_F(InPlaceEditTest, EndEditRunsOnceHoweverTheCommitReachesItAgain) {
  struct Case {
    const char* what;
    std::function<void(HWND)> commit;
  };
  // All three commits run inside the grid's handling of the record, while the first EndEdit is
  // still at work. Without a guard the second end, the lost focus or the destroyed window would
  // send another record or a second pair of notices. The permanent lookup gives the editor object
  // itself and never a temporary wrapper, so the cast holds.
  const Case cases[] = {
      {"the commit ends the edit again",
       [](HWND editor) { static_cast<CInPlaceEdit*>(CWnd::FromHandlePermanent(editor))->EndEdit(); }},
      {"the commit moves the focus away", [this](HWND) { host.GetDlgItem(gridtest::kAfterId)->SetFocus(); }},
      {"the commit closes the editor", [](HWND editor) { DestroyWindow(editor); }},
  };
  for (const Case& c : cases) {
    grid.ends.clear();
    host.notices.clear();
    grid.onEnd = c.commit;
    open(1, gridtest::kFromColumn, "ab", VK_LBUTTON);
    type("x");
    press(VK_RETURN);
    EXPECT_FALSE(isOpen()) << c.what;
    EXPECT_EQ(grid.ends.size(), 1u) << c.what;
    EXPECT_EQ(editorNotices(), doneNotices(1, gridtest::kFromColumn, true))
        << c.what << ": " << gridtest::describe(host.notices);
  }
  // Taken off again so that an edit ended later does not run the last commit.
  grid.onEnd = nullptr;
}

TEST_F(InPlaceEditTest, TheChangeIsJudgedAgainstThisEditsOwnStartingText) {
  // Two editors open one after the other: the second's start must not replace the first's.
  CInPlaceEdit* first = open(1, gridtest::kFromColumn, "one", VK_LBUTTON);
  // Only the newest editor's handle is kept by the fixture, and this test needs the first one's to
  // ask whether it is still open.
  const HWND firstWindow = editorWindow;
  fileIoReady = 0;  // the first stays open while the second takes the focus
  auto* second = CInPlaceEdit::Open(&grid, CRect(40, 60, 100, 78), 0, inPlaceEditId, 2, gridtest::kFromColumn, "two",
                                    VK_LBUTTON, nullptr);
  pump();
  // Set back before either edit is ended, so both end under normal conditions.
  fileIoReady = 1;
  host.notices.clear();
  ASSERT_TRUE(IsWindow(firstWindow));
  EXPECT_EQ(first->GetInitialText(), "one");
  EXPECT_EQ(second->GetInitialText(), "two");
  second->EndEdit();
  pump();
  // Ending the second editor must not take the first with it. The assertion also guards the
  // pointer used next, which would be dangling if the first window had closed.
  ASSERT_TRUE(IsWindow(firstWindow));
  first->EndEdit();
  pump();
  // The editors end in the reverse of the order they were opened in, so the notices of row 2 come
  // first. Neither reports a change: "one" judged against the start "two" would have done so.
  std::vector<Notice> expected = doneNotices(2, gridtest::kFromColumn, false);
  for (const Notice& n : doneNotices(1, gridtest::kFromColumn, false)) expected.push_back(n);
  EXPECT_EQ(editorNotices(), expected) << gridtest::describe(host.notices);
}

TEST_F(InPlaceEditTest, TypingPastTheCellWidensTheEditorUpToTheGridsEdge) {
  grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCell));
  CRect client;
  grid.GetClientRect(&client);
  struct Case {
    const char* what;
    std::string typed;
    bool wider;
    bool atEdge;
  };
  const Case cases[] = {
      {"a text that fits", "ab", false, false},
      {"a text wider than the cell", std::string(12, 'w'), true, false},
      {"a text wider than the grid", std::string(80, 'w'), true, true},
  };
  for (const Case& c : cases) {
    // The cell is 40 pixels wide, from 40 to 80, so any right edge beyond 80 means the editor has
    // grown.
    CInPlaceEdit* editor = open(1, 1, "", VK_LBUTTON, nullptr, CRect(40, 20, 80, 38));
    type(c.typed);
    CRect placed;
    editor->GetWindowRect(&placed);
    grid.ScreenToClient(&placed);
    EXPECT_EQ(placed.left, 40) << c.what;
    EXPECT_EQ(placed.right > 80, c.wider) << c.what << " right " << placed.right;
    EXPECT_LE(placed.right, client.right) << c.what;
    // Growth stops exactly at the client's right edge. Twelve letters stay short of it, while
    // eighty would run past it and are held there.
    EXPECT_EQ(placed.right == client.right, c.atEdge) << c.what << " right " << placed.right;
    editor->EndEdit();
    pump();
  }
}

TEST_F(InPlaceEditTest, DestroyingTheGridWhileEditingSendsNothingMore) {
  // On the heap, so that the grid can be destroyed in mid-edit while the host that receives its
  // notices lives on.
  auto doomed = std::make_unique<EditorGrid>();
  buildRangeGrid(*doomed);
  ASSERT_TRUE(doomed->Create(CRect(0, 0, 200, 100), &host, gridtest::kGridId));
  CInPlaceEdit::Open(doomed.get(), CRect(40, 20, 100, 38), 0, inPlaceEditId, 1, 1, "ab", VK_LBUTTON, nullptr);
  pump();
  // Dropped after the editor has opened, so whatever is found at the end was sent by the
  // destruction itself.
  host.notices.clear();
  doomed.reset();
  pump();
  EXPECT_TRUE(host.notices.empty()) << gridtest::describe(host.notices);
}

TEST_F(InPlaceEditTest, TheFieldFocusGivesTheGridTheFocusAndTheCell) {
  CInPlaceEdit* editor = open(3, gridtest::kCountColumn, "5", VK_LBUTTON);
  fileIoReady = 0;
  // Called as the field and not as a window: this SetFocus leads to the grid and makes the
  // editor's cell, row 3 of the Count column, the focus cell. It does not put the focus into the
  // editor's own window.
  static_cast<OmniCtrl*>(editor)->SetFocus();
  pump();
  EXPECT_EQ(CWnd::GetFocus()->GetSafeHwnd(), editorWindow) << "nothing while file access is not ready";
  fileIoReady = 1;
  static_cast<OmniCtrl*>(editor)->SetFocus();
  pump();
  EXPECT_EQ(CWnd::GetFocus(), &grid);
  EXPECT_EQ(grid.GetFocusCell(), CCellID(3, gridtest::kCountColumn));
}

TEST(InPlaceEditOpen, AnEditorWhoseWindowCannotBeMadeIsNotAnswered) {
  // A grid without a window cannot hold an editor window; the failed editor leaves nothing behind.
  CGridCtrl windowless(2, 2, 1, 1);
  // A click and a typed character are both tried, since a character is also replayed into the new
  // editor, which must not happen when there is no window. The caller has to check the answer for
  // null.
  for (UINT firstChar : {static_cast<UINT>(VK_LBUTTON), static_cast<UINT>('x')}) {
    EXPECT_EQ(CInPlaceEdit::Open(&windowless, CRect(0, 0, 40, 20), 0, inPlaceEditId, 1, 1, "ab", firstChar, nullptr),
              nullptr)
        << firstChar;
  }
  EXPECT_EQ(CInPlaceEdit::Open(nullptr, CRect(0, 0, 40, 20), 0, inPlaceEditId, 1, 1, "ab", 'x', nullptr), nullptr);
}

// The in-place editors open in the grid: its child windows of the edit class.
int editorsIn(const CGridCtrl& grid) {
  int editors = 0;
  for (HWND child = ::GetWindow(grid.m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // FromHandlePermanent answers null for a window without an object of its own, and dynamic_cast
    // passes null through, so other child windows are simply not counted.
    if (dynamic_cast<CInPlaceEdit*>(CWnd::FromHandlePermanent(child)) != nullptr) ++editors;
  }
  return editors;
}

// The editor as the grid opens it and commits it.
class GridEditingTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    buildRangeGrid(grid);
    place(grid);
    platform::advanceTestClock(10'000);
  }
  CGridCtrl grid;
};

TEST_F(GridEditingTest, TheEditorsTextIsCommittedToItsCellOnReturnAndKeptOnEscape) {
  struct Case {
    const char* what;
    int row;
    std::vector<UINT> keys;  // after typing "42"
    const char* stored;
    bool changed;
  };
  // End and Backspace remove the "7" and the typed keys leave "42". In the second case Escape puts
  // "7" back before Return ends the edit, so the cell keeps its text and no change is reported.
  const Case cases[] = {
      {"Return commits", 2, {VK_RETURN}, "42", true},
      {"Escape, then Return, keeps the text", 3, {VK_ESCAPE, VK_RETURN}, "7", false},
  };
  for (const Case& c : cases) {
    grid.SetItemText(c.row, gridtest::kCountColumn, "7");
    clickCell(grid, c.row, gridtest::kCountColumn);
    ASSERT_TRUE(grid.GetCell(c.row, gridtest::kCountColumn)->IsEditing()) << c.what;
    host.notices.clear();
    press(VK_END);
    press(VK_BACK);
    type("42");
    for (UINT key : c.keys) press(key);
    EXPECT_EQ(grid.GetItemText(c.row, gridtest::kCountColumn), CString(c.stored)) << c.what;
    const Notice changed{GRIDN_TEXTCHANGED, c.row, gridtest::kCountColumn};
    const Notice done{GRIDN_EDITDONE, c.row, gridtest::kCountColumn};
    EXPECT_EQ(std::count(host.notices.begin(), host.notices.end(), changed), c.changed ? 1 : 0)
        << c.what << ": " << gridtest::describe(host.notices);
    // Exactly one end of edit, whether or not the text changed.
    EXPECT_EQ(std::count(host.notices.begin(), host.notices.end(), done), 1)
        << c.what << ": " << gridtest::describe(host.notices);
    platform::advanceTestClock(10'000);
  }
}

TEST_F(GridEditingTest, TabInTheEditorMovesToTheNextEnterableCellAndEndsTheEdit) {
  clickCell(grid, 1, gridtest::kPatternColumn);
  ASSERT_TRUE(grid.GetCell(1, gridtest::kPatternColumn)->IsEditing());
  host.notices.clear();
  press(VK_TAB);
  EXPECT_FALSE(grid.GetCell(1, gridtest::kPatternColumn)->IsEditing());
  // The Pattern cell is the last one of its row that can be entered, so Tab goes on to the From
  // cell of row 2 and opens an editor there.
  EXPECT_EQ(grid.GetFocusCell(), CCellID(2, gridtest::kFromColumn));
  EXPECT_TRUE(grid.GetCell(2, gridtest::kFromColumn)->IsEditing());
  const Notice done{GRIDN_EDITDONE, 1, gridtest::kPatternColumn};
  // The notice is matched with its row and column, so the editor just opened in row 2 does not
  // disturb the count.
  EXPECT_EQ(std::count(host.notices.begin(), host.notices.end(), done), 1) << gridtest::describe(host.notices);
}

TEST_F(GridEditingTest, ChangingTheRowOrColumnCountCommitsAnOpenEditToItsCellFirst) {
  struct Case {
    const char* what;
    int row;
    bool rows;   // SetRowCount, else SetColumnCount
    int change;  // added to the count
  };
  // The edited cell outlives each change: when the last row is removed the edit is in row 3, so
  // its text can still be read afterwards.
  const Case cases[] = {{"a row more", 1, true, 1}, {"a column more", 2, false, 1}, {"the last row less", 3, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid.SetItemText(c.row, gridtest::kCountColumn, "7");
    clickCell(grid, c.row, gridtest::kCountColumn);
    ASSERT_TRUE(grid.GetCell(c.row, gridtest::kCountColumn)->IsEditing());
    press(VK_END);
    press(VK_BACK);
    type("42");
    // The count changes while the editor is open and before any Return. If the edit were dropped
    // and not committed, the cell would still read "7" below.
    if (c.rows) {
      grid.SetRowCount(grid.GetRowCount() + c.change);
    } else {
      grid.SetColumnCount(grid.GetColumnCount() + c.change);
    }
    EXPECT_EQ(grid.GetItemText(c.row, gridtest::kCountColumn), CString("42"));
    platform::advanceTestClock(10'000);
  }
}

TEST_F(GridEditingTest, ReplacingTheEditedCellCommitsItsEditFirstAndTheNewCellTakesTheOneEditor) {
  grid.SetItemText(1, gridtest::kCountColumn, "7");
  clickCell(grid, 1, gridtest::kCountColumn);
  ASSERT_TRUE(grid.IsItemEditing(1, gridtest::kCountColumn));
  press(VK_END);
  press(VK_BACK);
  type("42");
  // Replacing the cell has to end the edit first, because the editor works for the old cell. The
  // committed text must then pass to the new cell, as the next line shows.
  ASSERT_TRUE(grid.SetCellType(1, gridtest::kCountColumn, RUNTIME_CLASS(CGridCell)));
  EXPECT_EQ(grid.GetItemText(1, gridtest::kCountColumn), CString("42")) << "committed before the cell went";
  EXPECT_EQ(editorsIn(grid), 1);
  EXPECT_TRUE(grid.IsItemEditing(1, gridtest::kCountColumn)) << "the new cell edits";
  const std::vector<OmniCtrl*>& setups = gridtest::toolbarLog().setups;
  ASSERT_FALSE(setups.empty());
  // The cast turns the cell's address into that of its OmniCtrl part, the kind of pointer the log
  // holds, so the two can be compared.
  EXPECT_EQ(setups.back(), static_cast<OmniCtrl*>(grid.GetCell(1, gridtest::kCountColumn)))
      << "the toolbar's field is the new cell";

  press(VK_END);
  type("x");  // a letter, which the plain cell takes and the integer cell would not
  EXPECT_EQ(editorsIn(grid), 1) << "a typed key opens no second editor";
  press(VK_RETURN);
  EXPECT_EQ(grid.GetItemText(1, gridtest::kCountColumn), CString("42x"));
  // Return may move on and open an editor in another cell, so one is allowed here, but never two.
  EXPECT_LE(editorsIn(grid), 1);
}

// The (From, Count) pairs of the range grid's rows, top down.
std::vector<std::pair<std::string, std::string>> rangeRows(CGridCtrl& grid) {
  std::vector<std::pair<std::string, std::string>> rows;
  // Row 0 holds the headings and is left out.
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    rows.emplace_back(grid.GetItemText(row, gridtest::kFromColumn).GetString(),
                      grid.GetItemText(row, gridtest::kCountColumn).GetString());
  }
  return rows;
}

TEST_F(GridEditingTest, SortingWhileACellEditsCommitsTheEditIntoItsOwnRowFirst) {
  struct Case {
    const char* what;
    bool byHeading;  // a click on the Count heading, else SortItems called while the user types
  };
  const Case cases[] = {{"a heading click", true}, {"a sort while typing", false}};
  const char* counts[] = {"50", "40", "30", "20", "10"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `counts` has five entries, so kRangeRows must not exceed 6. The "r1" to "r5" in the From
    // column show later which row a count ended up in.
    for (int row = 1; row < gridtest::kRangeRows; ++row) {
      std::string from = "r";
      from.append(std::to_string(row));
      grid.SetItemText(row, gridtest::kFromColumn, from.c_str());
      grid.SetItemText(row, gridtest::kCountColumn, counts[row - 1]);
    }
    grid.SetHeaderSort(TRUE);
    // With no sort column remembered, the click on the heading starts an upward sort, the order
    // `sorted` expects.
    grid.SetSortColumn(-1);
    clickCell(grid, 1, gridtest::kCountColumn);
    ASSERT_TRUE(grid.IsItemEditing(1, gridtest::kCountColumn));
    press(VK_END);
    // Two presses, one for each digit of "50".
    press(VK_BACK);
    press(VK_BACK);
    type("35");
    platform::advanceTestClock(10'000);
    if (c.byHeading) {
      clickCell(grid, 0, gridtest::kCountColumn);
    } else {
      // Nothing has taken the focus from the editor here, so the sort itself has to see to the
      // commit.
      ASSERT_TRUE(grid.SortItems(gridtest::kCountColumn, TRUE));
      pump();
    }
    EXPECT_LE(editorsIn(grid), 1);
    host.GetDlgItem(gridtest::kAfterId)->SetFocus();  // whatever is still open ends
    pump();
    // The edited 35 belongs to r1 and sorts between 30 and 40. Had the rows moved before the
    // commit, r1 would have been sorted by its old 50 to the bottom and the 35 written into
    // whichever row had come to its old place.
    const std::vector<std::pair<std::string, std::string>> sorted = {
        {"r5", "10"}, {"r4", "20"}, {"r3", "30"}, {"r1", "35"}, {"r2", "40"}};
    EXPECT_EQ(rangeRows(grid), sorted);
    // The focus has left the grid by now, so an editor that is still there was left behind by the
    // sort.
    EXPECT_EQ(editorsIn(grid), 0);
    platform::advanceTestClock(10'000);
  }
}

}  // namespace
