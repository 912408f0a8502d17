/*
 * Checks how a grid takes text from the clipboard and gives it back: pasting, copying, cutting,
 * deleting and the enabling of the edit commands. Most tests build a windowless 4 by 4 grid with
 * one heading row and column, fill its cells with "x", act, and compare all the cells as one
 * string, so that a change in the wrong cell shows up too. Paste tests hand the grid a memory
 * block directly, while the command tests go through the real clipboard. The clipboard is shared
 * by the whole process, so each of those tests puts its own text there before relying on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brimla/data/configlookup.h"
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "platform/core/clipboard.h"
#include "platform/core/globalmem.h"
#include "platform/win/msgmap.h"

namespace {

// A global block holding exactly `bytes`, no terminator added; freed with the object.
class TextBlock {
 public:
  // The block gets the characters of the string and nothing after them: "7,8" makes a block of
  // three bytes. GlobalLock gives the address of the movable block, which may be used until the
  // matching unlock.
  explicit TextBlock(const std::string& bytes) : block(GlobalAlloc(GMEM_MOVEABLE, bytes.size())) {
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  ~TextBlock() { GlobalFree(block); }
  // A copy would hold the same handle, and both destructors would free it.
  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;
  // The block still belongs to this object, so the handle may not outlive it.
  HANDLE handle() const { return block; }

 private:
  HGLOBAL block;
};

std::string clipboardText() {
  // The marker text keeps a clipboard that could not be opened apart from one without text, which
  // gives an empty string.
  if (!OpenClipboard(nullptr)) return "<not open>";
  std::string text;
  if (HGLOBAL block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
    // The characters are copied into the string while the block is locked. The block belongs to
    // the clipboard, so it is unlocked but not freed here.
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

// The texts of the non-fixed cells, rows separated by " / ", cells by "|".
std::string texts(CGridCtrl& grid) {
  std::string all;
  for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) {
    if (!all.empty()) all += " / ";
    for (int col = grid.GetFixedColumnCount(); col < grid.GetColumnCount(); ++col) {
      if (col > grid.GetFixedColumnCount()) all += "|";
      all += grid.GetItemText(row, col);
    }
  }
  return all;
}

// A 3 by 3 grid of cells under one heading row and column, every cell holding "x".
void fill(CGridCtrl& grid) {
  // Starting at 1 skips the headings, so this fits grids with exactly one heading row and one
  // heading column.
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    for (int col = 1; col < grid.GetColumnCount(); ++col) grid.SetItemText(row, col, "x");
  }
}

// Each case gives the text, the cell it is pasted at, the cells afterwards and the selection the
// paste leaves. That selection runs from the target to the furthest row and column reached inside
// the grid: "a,b,c" at (1,2) reaches columns 2 and 3 and drops "c", so it is (1,2) to (1,3).
TEST(GridClipboard, PastedTextSplitsAtLinesTabsAndCommas) {
  struct Case {
    const char* what;
    const char* text;
    CCellID at;
    const char* cells;
    CCellRange selected;
  };
  const Case cases[] = {
      {"two lines, comma and tab, CR LF trimmed", "1,2\r\n3\t4", CCellID(1, 1), "1|2|x / 3|4|x / x|x|x",
       CCellRange(1, 1, 2, 2)},
      {"fields beyond the last column are dropped", "a,b,c", CCellID(1, 2), "x|a|b / x|x|x / x|x|x",
       CCellRange(1, 2, 1, 3)},
      {"lines beyond the last row are dropped", "a\nb\nc", CCellID(2, 1), "x|x|x / a|x|x / b|x|x",
       CCellRange(2, 1, 3, 1)},
      {"an empty field between separators clears its cell", "a,,c", CCellID(1, 1), "a||c / x|x|x / x|x|x",
       CCellRange(1, 1, 1, 3)},
      {"a separator ending the line adds no field", "a,", CCellID(1, 1), "a|x|x / x|x|x / x|x|x",
       CCellRange(1, 1, 1, 1)},
      {"an empty line pastes nothing and still takes a row", "a\n\nb", CCellID(1, 1), "a|x|x / x|x|x / b|x|x",
       CCellRange(1, 1, 3, 1)},
      {"blanks around a field are trimmed", "  a \t b  ", CCellID(1, 1), "a|b|x / x|x|x / x|x|x",
       CCellRange(1, 1, 1, 2)},
  };
  for (const Case& c : cases) {
    // A fresh grid per case keeps one paste from showing in the next.
    CGridCtrl grid(4, 4, 1, 1);
    fill(grid);
    grid.SetItemState(3, 3, GRIDS_SELECTED);  // an earlier selection the pasted block replaces
    const TextBlock block(c.text);
    EXPECT_TRUE(grid.PasteTextToGrid(c.at, block.handle())) << c.what;
    EXPECT_EQ(texts(grid), c.cells) << c.what;
    EXPECT_EQ(grid.GetSelectedCellRange(), c.selected) << c.what;
  }
}

TEST(GridClipboard, PastedLinesAndFieldsStepOverHiddenRowsAndColumns) {
  CGridCtrl grid(5, 5, 1, 1);
  fill(grid);
  // A height or width of 0 is what hides a row or column here.
  grid.SetRowHeight(2, 0);
  grid.SetColumnWidth(2, 0);
  const TextBlock block("a,b\nc,d\ne");
  EXPECT_TRUE(grid.PasteTextToGrid(CCellID(1, 1), block.handle()));
  // Row 2 and column 2 are hidden: the second line goes to row 3, the second field to column 3.
  EXPECT_EQ(texts(grid), "a|x|b|x / x|x|x|x / c|x|d|x / e|x|x|x");
}

TEST(GridClipboard, ClearingARangeLeavesHiddenCellsAlone) {
  CGridCtrl grid(4, 4, 1, 1);
  fill(grid);
  grid.SetColumnWidth(2, 0);
  // The range covers six cells in rows 1 and 2; the four in columns 1 and 3 are emptied and the
  // two in hidden column 2 keep their "x".
  grid.ClearCells(CCellRange(1, 1, 2, 3));
  EXPECT_EQ(texts(grid), "|x| / |x| / x|x|x");
}

TEST(GridClipboard, APasteReadsNoFurtherThanItsBlock) {
  CGridCtrl grid(4, 4, 1, 1);
  fill(grid);
  // No terminator in the block: only its bytes are pasted (the sanitizer sees any read beyond it).
  const TextBlock block("7,8");
  EXPECT_TRUE(grid.PasteTextToGrid(CCellID(1, 1), block.handle()));
  EXPECT_EQ(texts(grid), "7|8|x / x|x|x / x|x|x");

  // A terminator inside the block ends the text.
  const TextBlock shorter(std::string("5\0,6", 4));
  // The length 4 was passed to the string because the literal alone would end at its zero byte.
  // The block thus holds "5", a zero, a comma and "6", and the paste stops after "5".
  EXPECT_TRUE(grid.PasteTextToGrid(CCellID(2, 1), shorter.handle()));
  EXPECT_EQ(texts(grid), "7|8|x / 5|x|x / x|x|x");
}

TEST(GridClipboard, APasteIsRefusedWhereNothingMayChange) {
  struct Case {
    const char* what;
    BOOL editable;
    UINT targetState;
    CCellID at;
    bool withBlock;
  };
  const Case cases[] = {
      {"a read-only cell", TRUE, GRIDS_READONLY, CCellID(1, 1), true},
      {"a grid without editing", FALSE, 0, CCellID(1, 1), true},
      {"outside the grid", TRUE, 0, CCellID(7, 1), true},
      {"no text on the clipboard", TRUE, 0, CCellID(1, 1), false},
  };
  for (const Case& c : cases) {
    CGridCtrl grid(4, 4, 1, 1);
    fill(grid);
    grid.SetEditable(c.editable);
    // The case outside the grid has no state to set, so its row 7 is not addressed here.
    if (c.targetState != 0) grid.SetItemState(c.at.row, c.at.col, c.targetState);
    const TextBlock block("1,2");
    EXPECT_FALSE(grid.PasteTextToGrid(c.at, c.withBlock ? block.handle() : nullptr)) << c.what;
    // A refusal must leave the whole grid as it was, not just the target cell.
    EXPECT_EQ(texts(grid), "x|x|x / x|x|x / x|x|x") << c.what;
  }
}

TEST(GridClipboard, ARefusedCellKeepsItsTextWhileTheOthersTakeTheirs) {
  CGridCtrl grid(4, 4, 1, 1);
  fill(grid);
  // Only the middle target refuses. Its field "2" is used up rather than moved on, so "3" still
  // lands in column 3 and the paste as a whole succeeds.
  grid.SetItemState(1, 2, GRIDS_READONLY);
  const TextBlock block("1,2,3");
  EXPECT_TRUE(grid.PasteTextToGrid(CCellID(1, 1), block.handle()));
  EXPECT_EQ(texts(grid), "1|x|3 / x|x|x / x|x|x");
  EXPECT_TRUE(grid.GetModified(1, 1));
  EXPECT_FALSE(grid.GetModified(1, 2));
}

TEST(GridClipboard, CopyTakesTheFocusCellAloneAndCutLeavesItsText) {
  CGridCtrl grid(4, 4, 1, 1);
  grid.SetItemText(1, 1, "first");
  grid.SetItemText(2, 2, "focused");
  // A known text is put there first, so that a failed copy can be seen to leave the clipboard
  // alone.
  copyToClipboard("before");
  EXPECT_FALSE(grid.CopyTextFromGrid()) << "no focus cell, nothing to copy";
  EXPECT_EQ(clipboardText(), "before");

  // Nine cells are selected, yet the copy takes just the text of the focus cell (2,2), without
  // separators or the "first" of (1,1).
  grid.SetSelectedRange(1, 1, 3, 3);
  grid.SetFocusCell(2, 2);
  grid.OnEditCopy();
  EXPECT_EQ(clipboardText(), "focused");

  grid.SetItemText(2, 2, "cut");
  grid.OnEditCut();
  EXPECT_EQ(clipboardText(), "cut");
  EXPECT_STREQ(grid.GetItemText(2, 2), "cut");
}

TEST(GridClipboard, PasteGoesToTheSelectionCornerOrElseTheFocusCell) {
  CGridCtrl grid(4, 4, 1, 1);
  fill(grid);
  grid.SetFocusCell(3, 3);
  copyToClipboard("p");
  grid.OnEditPaste();
  EXPECT_EQ(texts(grid), "x|x|x / x|x|x / x|x|p");

  grid.SetSelectedRange(2, 2, 3, 3);
  // Both a focus cell at (3,3) and a selection exist now, and the selection's top left corner
  // (2,2) wins. The two fields fill (2,2) and (2,3), and the selection shrinks to those.
  copyToClipboard("q,r");
  grid.OnEditPaste();
  EXPECT_EQ(texts(grid), "x|x|x / x|q|r / x|x|p");
  EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(2, 2, 2, 3));
}

TEST(GridClipboard, DeleteEmptiesTheSelectedCellsOfAnEditableGrid) {
  CGridCtrl grid(4, 4, 1, 1);
  fill(grid);
  // The read-only state is set before the range is selected and must survive the selecting, or the
  // cell would be emptied below.
  grid.SetItemState(2, 2, GRIDS_READONLY);
  grid.SetSelectedRange(1, 2, 2, 3);
  grid.CutSelectedText();
  // Of the four selected cells three are emptied; the read-only (2,2) keeps its "x".
  EXPECT_EQ(texts(grid), "x|| / x|x| / x|x|x");

  grid.SetEditable(FALSE);
  // Setting a text from code works even with editing switched off, whereas deleting the selection
  // is refused.
  grid.SetItemText(1, 2, "kept");
  grid.CutSelectedText();
  EXPECT_EQ(texts(grid), "x|kept| / x|x| / x|x|x");
}

// Asks the grid's update handler of `command` whether the command is enabled.
class UpdateProbe : public CCmdUI {
 public:
  // The command id is what DoUpdate uses to find the handler in the grid's message map.
  explicit UpdateProbe(UINT command) { m_nID = command; }
  bool enabled(CGridCtrl& grid) {
    // Cleared before each query so that an answer left from an earlier one cannot count. The check
    // on DoUpdate makes sure that a handler was found at all.
    m_bEnabled = FALSE;
    EXPECT_TRUE(DoUpdate(&grid, FALSE));
    return m_bEnabled != FALSE;
  }
};

TEST(GridClipboard, TheEditCommandsAreEnabledByTheSelectionEditingAndClipboard) {
  CGridCtrl grid(4, 4, 1, 1);
  UpdateProbe copy(ID_EDIT_COPY), cut(ID_EDIT_CUT), paste(ID_EDIT_PASTE), selectAll(ID_EDIT_SELECT_ALL);
  // With text on the clipboard, the first refusal of paste can only come from the grid's own
  // state.
  copyToClipboard("text");
  EXPECT_FALSE(copy.enabled(grid));
  EXPECT_FALSE(cut.enabled(grid));
  EXPECT_FALSE(paste.enabled(grid)) << "no focus cell";
  EXPECT_TRUE(selectAll.enabled(grid));

  grid.SetFocusCell(1, 1);
  grid.SetSelectedRange(1, 1, 1, 2);
  EXPECT_TRUE(copy.enabled(grid));
  EXPECT_TRUE(cut.enabled(grid));
  EXPECT_TRUE(paste.enabled(grid));

  // The flag is added to the present state, so the cell's other flags stay as they are.
  grid.SetItemState(1, 1, grid.GetItemState(1, 1) | GRIDS_READONLY);
  EXPECT_FALSE(paste.enabled(grid)) << "a read-only focus cell";
  grid.SetEditable(FALSE);
  EXPECT_FALSE(cut.enabled(grid));
  // Copying changes nothing in the grid, so it stays enabled where cutting is not.
  EXPECT_TRUE(copy.enabled(grid));
}

}  // namespace
