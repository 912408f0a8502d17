// The edit control's text model without a window: wrapping, a change laid out again against a whole new
// layout, tabs, words, the places a caret may take, and undo.
#include "platform/win/edittext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::controls::EditText;

// Runs the edit control's layout and caret logic through a subclass that measures every character
// as 10 wide, so expected results can be worked out by hand. set() lays out a whole text, while
// change() edits it and lays out again from the span the edit reports; one test holds the second
// path to the first. Positions are character offsets in which CR and LF count one each. The device
// context can be null because the measuring override ignores it.
constexpr int kPitch = 10;  // every character is this wide

// A text measured in a fixed pitch, with the options an edit window would give.
class FixedPitchText final : public EditText {
 public:
  FixedPitchText(bool multiLine, bool wraps, int width) : multiLine_(multiLine), wraps_(wraps), width_(width) {}

  // Writes text_ directly instead of going through replaceText, so it saves no undo state and
  // leaves the selection alone. A new object therefore still has its caret at 0 afterwards, which
  // the undo test relies on.
  void set(const std::string& text) {
    text_ = text;
    lines_ = layOut(nullptr, text_);
  }
  void change(int start, int end, const std::string& insert) {
    const ChangedSpan span = replaceText(start, end, insert);
    // The last argument is the net growth in characters, negative when the text shrinks: replacing
    // 10 to 40 with "x" gives 1 - 30 = -29. The span has to come from the replaceText call just
    // before, as it describes that edit.
    layOutChange(nullptr, span, static_cast<int>(insert.size()) - (end - start));
  }
  std::pair<int, int> selection() const { return {anchor_, caret_}; }

  using EditText::aveWidth_;
  using EditText::passwordChar_;
  using EditText::tabStops_;

 protected:
  bool multiLine() const override { return multiLine_; }
  bool wraps() const override { return wraps_; }
  bool password() const override { return passwordChar_ != 0; }
  int formatWidth() const override { return width_; }
  void measureRun(HDC, const std::string&, int from, int to, std::vector<int>& x) const override {
    // Extents accumulate from x[from], which the caller must have filled, and x needs at least to
    // + 1 entries. A run after a tab therefore continues from the stop: with x[2] = 64, x[3]
    // becomes 74.
    for (int i = from; i < to; ++i) x[static_cast<std::size_t>(i) + 1] = x[static_cast<std::size_t>(i)] + kPitch;
  }

 private:
  bool multiLine_;
  bool wraps_;
  int width_;
};

// Each line as "start+length".
std::vector<std::string> shape(const std::vector<EditText::Line>& lines) {
  std::vector<std::string> out;
  for (const EditText::Line& line : lines) {
    out.push_back(std::to_string(line.start) + "+" + std::to_string(line.length));
  }
  return out;
}

TEST(EditText, LinesWrapAfterTheSpacesAtTheEdgeElseInsideTheWord) {
  struct Case {
    const char* name;
    bool multiLine;
    bool wraps;
    int width;
    std::string text;
    std::vector<std::string> lines;
  };
  // At width 100 ten characters fit, so "alpha beta" fills the line exactly and the space after it
  // hangs, giving 0+11. Line ends are left out of the lengths, yet a final CR LF still opens an
  // empty line, here 10+0. In a single line control CR and LF are ordinary characters, hence 0+8.
  const Case cases[] = {
      {"spaces hang past the edge", true, true, 100, "alpha beta gamma", {"0+11", "11+5"}},
      {"a run of spaces stays on its line", true, true, 30, "ab  cd", {"0+4", "4+2"}},
      {"a long word breaks where it must", true, true, 50, "abcdefghijkl", {"0+5", "5+5", "10+2"}},
      {"a break before the last word", true, true, 80, "one two three", {"0+8", "8+5"}},
      {"paragraphs end at CR LF", true, true, 100, "one\r\ntwo\r\n", {"0+3", "5+3", "10+0"}},
      {"no wrapping without the style", true, false, 30, "alpha beta", {"0+10"}},
      {"a single line is one line", false, false, 30, "one\r\ntwo", {"0+8"}},
      {"an empty text has one line", true, true, 30, "", {"0+0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedPitchText text(c.multiLine, c.wraps, c.width);
    text.set(c.text);
    EXPECT_EQ(shape(text.lines()), c.lines);
  }
}

TEST(EditText, AChangeLaysOutAsTheWholeTextWould) {
  // Paragraphs at 0, 22, 34 (empty) and 36; the text is 60 characters long.
  const std::string before = "first paragraph here\r\nsecond one\r\n\r\nthird and last paragraph";
  struct Case {
    const char* name;
    int start;
    int end;
    std::string insert;
  };
  // Offsets refer to the text before the change. 20 to 22 is the first CR LF, 28 is the end of
  // "second", and 32 to 34 is the CR LF after "second one", whose removal leaves the next pair to
  // end that paragraph.
  const Case cases[] = {
      {"typing inside a wrapped paragraph", 6, 6, "long long "},
      {"joining two paragraphs", 20, 22, ""},
      {"splitting a paragraph", 28, 28, "\r\n"},
      {"replacing across paragraphs", 10, 40, "x"},
      {"emptying everything", 0, 60, ""},
      {"typing at the end", 60, 60, " more words"},
      {"deleting an empty paragraph", 32, 34, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedPitchText text(true, true, 90);
    text.set(before);
    text.change(c.start, c.end, c.insert);
    std::string after = before;
    after.replace(static_cast<std::size_t>(c.start), static_cast<std::size_t>(c.end - c.start), c.insert);
    // Stops the test here on a mismatch, since comparing the layouts of two different texts would
    // tell nothing.
    ASSERT_EQ(text.text(), after);
    FixedPitchText fresh(true, true, 90);
    fresh.set(after);
    EXPECT_EQ(shape(text.lines()), shape(fresh.lines()));
    // The selection must collapse to the end of the inserted text: replacing 10 to 40 with "x"
    // puts both ends at 11.
    const int caret = c.start + static_cast<int>(c.insert.size());
    EXPECT_EQ(text.selection(), std::make_pair(caret, caret));
  }
}

TEST(EditText, TabsGoToTheStopsInDialogUnits) {
  struct Case {
    const char* name;
    std::vector<int> stops;
    std::vector<int> extents;
  };
  // "a\tb\tc" with an average character of 8 pixels: a dialog unit is 2 pixels.
  const Case cases[] = {
      {"every eight average characters", {}, {0, 10, 64, 74, 128, 138}},
      {"given stops", {20, 50}, {0, 10, 40, 50, 100, 110}},
      {"the last interval repeats", {10, 20}, {0, 10, 20, 30, 40, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedPitchText text(true, false, 500);
    text.aveWidth_ = 8;
    text.tabStops_ = c.stops;
    text.set("a\tb\tc");
    EXPECT_EQ(text.lineExtents(nullptr, 0), c.extents);
  }
}

TEST(EditText, WordsCharactersAndCaretPlaces) {
  FixedPitchText text(true, false, 500);
  text.set("one two\r\nthree  four");
  struct Case {
    const char* name;
    int (EditText::*step)(int) const;
    int from;
    int to;
  };
  // "one" starts at 0, "two" at 4, CR LF at 7, "three" at 9, two spaces at 14 and "four" at 16;
  // the text ends at 20. Going left from 16 crosses both spaces and then "three", landing on 9.
  const Case cases[] = {
      {"word right skips the spaces after", &EditText::wordRight, 0, 4},
      {"word right over a line end", &EditText::wordRight, 4, 9},
      {"word left to the word's start", &EditText::wordLeft, 12, 9},
      {"word left over spaces", &EditText::wordLeft, 16, 9},
      {"char right over CR LF", &EditText::charRight, 7, 9},
      {"char left over CR LF", &EditText::charLeft, 9, 7},
      {"char left at the start", &EditText::charLeft, 0, 0},
      {"char right at the end", &EditText::charRight, 20, 20},
      {"a place between CR and LF", &EditText::clampPosition, 8, 7},
      {"a place beyond the end", &EditText::clampPosition, 99, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((text.*c.step)(c.from), c.to);
  }
  EXPECT_EQ(text.wordAround(10), std::make_pair(9, 14));
  EXPECT_EQ(text.wordAround(14), std::make_pair(14, 16));  // the spaces are a word of their own
  // Setting the character is enough to make password() true, with no new layout, so the same text
  // now counts as one word from 0 to 20, across its spaces and line end.
  text.passwordChar_ = '*';
  EXPECT_EQ(text.wordLeft(12), 0);  // a password is one word
  EXPECT_EQ(text.wordRight(2), 20);
  EXPECT_EQ(text.wordAround(5), std::make_pair(0, 20));
}

TEST(EditText, UndoSwapsTheTextAndSelectionWithTheOneBeforeTheChange) {
  FixedPitchText text(false, false, 500);
  text.set("abc");
  EXPECT_FALSE(text.swapUndo());
  // Has to come before the change, because it keeps the text and selection that swapUndo later
  // brings back.
  text.saveUndo();
  text.change(1, 2, "XY");
  ASSERT_EQ(text.text(), "aXYc");
  ASSERT_TRUE(text.swapUndo());
  EXPECT_EQ(text.text(), "abc");
  EXPECT_EQ(text.selection(), std::make_pair(0, 0));
  ASSERT_TRUE(text.swapUndo());  // undo undoes the undo
  EXPECT_EQ(text.text(), "aXYc");
  // The swap also restores the caret the change left behind: start 1 plus two inserted characters
  // is 3.
  EXPECT_EQ(text.selection(), std::make_pair(3, 3));
  text.emptyUndo();
  EXPECT_FALSE(text.swapUndo());
}

}  // namespace
