/*
 * Checks a grid cell from three sides: what it paints, how large it says it is, and how its field
 * interface stores text. The drawing and measuring tests use a grid without a window and hand the
 * cell a recording DC, then compare the list of operations or a size worked out from a
 * fixed-metric font. The field tests call helpers on cells of several classes and read back text,
 * change mark and, where an editor is open, the editor's window text. Tests that need focus,
 * painting or an editor first place the grid in the fixture's host and pump messages.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "brimla/data/fileregister.h"
#include "brimla/data/recordop.h"

#include "brimla/grid/gridcell.h"
#include "brimla/grid/gridcelldate.h"
#include "brimla/grid/gridcellint.h"
#include "brimla/grid/gridcelltext.h"
#include "brimla/grid/gridctrl.h"
#include "platform/gdi/classiclook.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/edit.h"
#include "tests/brimla/grid/celldrawing.h"
#include "tests/brimla/grid/gridfixture.h"
#include "tools/suitegen/description.h"

namespace {

using gridtest::colourName;
using gridtest::GridTest;
using gridtest::RecordingSurface;
using Drawn = std::vector<std::string>;

// Expected colours are looked up when the test runs, so the expectations name a role such as the
// window background and hold under whatever system colours are set.
std::string sys(int index) { return colourName(GetSysColor(index)); }

// A grid of one heading row and column and two rows and columns of plain cells.
class CellDrawing : public ::testing::Test {
 protected:
  // The grid is never given a window. Draw is called directly with a DC and a rectangle, so the
  // results depend on neither layout nor painting.
  CGridCtrl grid{3, 3, 1, 1};
  RecordingSurface surface;
  // Background fills are expected to end at (61,31), one pixel beyond this rectangle to the right
  // and below. Keep that in mind when changing these numbers.
  const CRect rect{10, 10, 60, 30};

  CGridCellBase& cell(int row, int col) { return *grid.GetCell(row, col); }
  CGridDefaultCell& defaults() { return *static_cast<CGridDefaultCell*>(grid.GetDefaultCell(FALSE, FALSE)); }
};

TEST_F(CellDrawing, TheCellsStateDecidesItsBackgroundFrameAndTextColours) {
  struct Case {
    const char* what;
    DWORD state;
    COLORREF back;
    BOOL erase;
    int gridLines;
    Drawn drawn;
  };
  const std::string text = "'abc' x=13";
  // Without erase a plain cell gets no fill, while a back colour of its own or the selection
  // brings one anyway. The frame is four strips one pixel thick, top, bottom, left, right; the
  // side strips start below the top one and stop above the bottom one, so no pixel is painted
  // twice. A COLORREF keeps red in its low byte, so 0x0000FF is expected as "#FF0000".
  const Case cases[] = {
      {"plain",
       0,
       CLR_DEFAULT,
       TRUE,
       gridLinesBoth,
       {"fill " + sys(COLOR_WINDOW) + " (10,10)-(61,31)", "text " + sys(COLOR_WINDOWTEXT) + " " + text}},
      {"plain, not erased", 0, CLR_DEFAULT, FALSE, gridLinesBoth, {"text " + sys(COLOR_WINDOWTEXT) + " " + text}},
      {"own back colour, erased anyway",
       0,
       0x00FF00,
       FALSE,
       gridLinesBoth,
       {"fill #00FF00 (10,10)-(61,31)", "text " + sys(COLOR_WINDOWTEXT) + " " + text}},
      {"selected, in the focus colours from the start",
       GRIDS_SELECTED,
       CLR_DEFAULT,
       FALSE,
       gridLinesBoth,
       {"fill " + sys(gridFocusBackIndex) + " (10,10)-(61,31)", "text " + sys(gridFocusTextIndex) + " " + text}},
      {"focused, framed in the cell",
       GRIDS_FOCUSED,
       CLR_DEFAULT,
       TRUE,
       gridLinesBoth,
       {"fill " + sys(COLOR_WINDOW) + " (10,10)-(61,31)", "fill #000000 (10,10)-(60,11)",
        "fill #000000 (10,29)-(60,30)", "fill #000000 (10,11)-(11,29)", "fill #000000 (59,11)-(60,29)",
        "text " + sys(COLOR_WINDOWTEXT) + " " + text}},
      {"focused without grid lines, framed one wider",
       GRIDS_FOCUSED,
       CLR_DEFAULT,
       FALSE,
       gridLinesNone,
       {"fill #000000 (10,10)-(61,11)", "fill #000000 (10,30)-(61,31)", "fill #000000 (10,11)-(11,30)",
        "fill #000000 (60,11)-(61,30)", "text " + sys(COLOR_WINDOWTEXT) + " " + text}},
      {"drop-highlighted as focused",
       GRIDS_DROPHILITED,
       0x0000FF,
       FALSE,
       gridLinesNone,
       {"fill #FF0000 (10,10)-(61,31)", "fill #000000 (10,10)-(61,11)", "fill #000000 (10,30)-(61,31)",
        "fill #000000 (10,11)-(11,30)", "fill #000000 (60,11)-(61,30)", "text " + sys(COLOR_WINDOWTEXT) + " " + text}},
  };
  for (const Case& c : cases) {
    // One cell serves all cases, so whatever a case varies is set again here; a value left out
    // would leak in from the case before. Clearing comes last, so that only the output of Draw is
    // compared.
    grid.SetGridLines(c.gridLines);
    cell(1, 1).SetText("abc");
    cell(1, 1).SetState(c.state);
    cell(1, 1).SetBackClr(c.back);
    surface.clear();
    EXPECT_TRUE(cell(1, 1).Draw(surface.dc(), 1, 1, rect, c.erase)) << c.what;
    EXPECT_EQ(surface.drawn(), c.drawn) << c.what;
  }
}

TEST_F(CellDrawing, AFocusedSelectedCellTakesTheFocusColoursForBothFillAndFrame) {
  cell(1, 1).SetText("abc");
  cell(1, 1).SetState(GRIDS_FOCUSED | GRIDS_SELECTED);
  // Focus colours are given as system colour indexes, not as COLORREF values. The first colours
  // the fill, the second both the text and the frame, which is black for a cell that is focused
  // but not selected.
  cell(1, 1).SetFocusColours(COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT);
  ASSERT_TRUE(cell(1, 1).Draw(surface.dc(), 1, 1, rect, FALSE));
  const Drawn drawn = surface.drawn();
  // One fill, four frame strips and the text make six. The count is asserted because the lines
  // below index into the list, up to drawn[5].
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_EQ(drawn[0], "fill " + sys(COLOR_HIGHLIGHT) + " (10,10)-(61,31)");
  EXPECT_EQ(drawn[1], "fill " + sys(COLOR_HIGHLIGHTTEXT) + " (10,10)-(60,11)");
  EXPECT_EQ(drawn[5], "text " + sys(COLOR_HIGHLIGHTTEXT) + " 'abc' x=13");
}

TEST_F(CellDrawing, ACellLeftAtItsDefaultsDrawsExactlyLikeItsDefaultCell) {
  // The grid's cells take their default cell's format when made; this one keeps
  // every marker.
  CGridCell atDefaults;
  // A cell made on its own belongs to no grid, and Draw refuses such a cell. The grid is also its
  // way to the default cell whose values it has to use.
  atDefaults.SetGrid(&grid);
  atDefaults.SetText("abc");
  defaults().SetText("abc");
  // Only the default cell receives the format. The loose cell must pick it up at drawing time, so
  // a value copied earlier would show in the second round, where the text moves to the right.
  for (DWORD format : {CGridDefaultCell::defaultFormat, static_cast<DWORD>(DT_RIGHT | DT_SINGLELINE)}) {
    defaults().SetFormat(format);
    surface.clear();
    ASSERT_TRUE(atDefaults.Draw(surface.dc(), 1, 1, rect, TRUE));
    const Drawn byCell = surface.drawn();
    surface.clear();
    ASSERT_TRUE(defaults().Draw(surface.dc(), 1, 1, rect, TRUE));
    EXPECT_EQ(surface.drawn(), byCell) << format;
  }
}

TEST_F(CellDrawing, AHeadingCellIsRaisedWhenTheGridDrawsLines) {
  cell(0, 2).SetText("H");
  const CRect heading(10, 40, 80, 60);
  // Highlight lines run along the top and left, dark shadow lines along the right and bottom, all
  // on the coordinates of the rectangle itself: x 80 and y 60 lie inside the fill that ends at
  // (81,61). The raised border moves the text from x=13 to x=14, as the run without grid lines
  // shows.
  const Drawn raised = {
      "fill " + sys(COLOR_BTNFACE) + " (10,40)-(81,61)",    "line " + sys(COLOR_3DHIGHLIGHT) + " (80,40)(10,40)",
      "line " + sys(COLOR_3DHIGHLIGHT) + " (10,40)(10,60)", "line " + sys(COLOR_3DDKSHADOW) + " (80,40)(80,60)",
      "line " + sys(COLOR_3DDKSHADOW) + " (80,60)(10,60)",  "text " + sys(COLOR_WINDOWTEXT) + " 'H' x=14"};
  ASSERT_TRUE(cell(0, 2).Draw(surface.dc(), 0, 2, heading, TRUE));
  EXPECT_EQ(surface.drawn(), raised);
  grid.SetGridLines(gridLinesNone);
  surface.clear();
  ASSERT_TRUE(cell(0, 2).Draw(surface.dc(), 0, 2, heading, TRUE));
  EXPECT_EQ(surface.drawn(),
            (Drawn{"fill " + sys(COLOR_BTNFACE) + " (10,40)-(81,61)", "text " + sys(COLOR_WINDOWTEXT) + " 'H' x=13"}));
}

TEST_F(CellDrawing, AHeadingOfTheFocusCellsRowOrColumnIsSunkWhileTracked) {
  // What a sunken inner edge around the heading and one pixel wider leaves.
  const auto sunken = [](const CRect& heading) {
    // The expected lines come from DrawEdge on a recorder of its own, so the test states which
    // edge is wanted without listing how DrawEdge breaks it into lines. For the heading used here
    // the widened rectangle is (10,40)-(81,61).
    RecordingSurface edge;
    CRect widened(heading.left, heading.top, heading.right + 1, heading.bottom + 1);
    edge.dc()->DrawEdge(&widened, BDR_SUNKENINNER, BF_RECT);
    return edge.drawn();
  };
  // The drawing between the background fill and the text.
  const auto border = [](const Drawn& drawn) { return Drawn(drawn.begin() + 1, drawn.end() - 1); };
  struct Case {
    const char* what;
    BOOL tracking;
    int row, col;
    bool sunk;
  };
  const Case cases[] = {
      {"the focus cell's column", TRUE, 0, 2, true},
      {"the focus cell's row", TRUE, 2, 0, true},
      {"another column", TRUE, 0, 1, false},
      {"not tracking", FALSE, 0, 2, false},
  };
  grid.SetFocusCell(2, 2);
  ASSERT_EQ(grid.GetFocusCell(), CCellID(2, 2));
  const CRect heading(10, 40, 80, 60);
  for (const Case& c : cases) {
    grid.SetTrackFocusHeaders(c.tracking);
    // The border helper drops the last operation on the understanding that it is the text, so each
    // heading under test is given some.
    cell(c.row, c.col).SetText("H");
    surface.clear();
    ASSERT_TRUE(cell(c.row, c.col).Draw(surface.dc(), c.row, c.col, heading, TRUE)) << c.what;
    const Drawn drawn = border(surface.drawn());
    if (c.sunk) {
      EXPECT_EQ(drawn, sunken(heading)) << c.what;
    } else {
      // A heading that is not sunk keeps the raised border of four lines. Its first line, in the
      // highlight colour along the top, is enough to tell the two apart.
      ASSERT_EQ(drawn.size(), 4u) << c.what;
      EXPECT_EQ(drawn[0], "line " + sys(COLOR_3DHIGHLIGHT) + " (80,40)(10,40)") << c.what;
    }
  }
}

TEST_F(CellDrawing, TheSortMarkIsDrawnOnlyInRowZeroOfTheSortColumnWhenItFits) {
  // The shadow outlines of the mark, from its first point.
  const auto markLines = [](const Drawn& drawn) {
    Drawn lines;
    for (const std::string& one : drawn) {
      // Searching backwards from position 0 can match only at the start of the string, so this is
      // a prefix test.
      if (one.rfind("line " + sys(COLOR_3DSHADOW), 0) == 0) lines.push_back(one);
    }
    return lines;
  };
  struct Case {
    const char* what;
    int row, col;
    CRect rect;
    BOOL ascending;
    Drawn lines;
  };
  // The heading (10,40)-(80,60) leaves (14,44)-(77,57) inside its border and
  // margin; the mark is 8 high.
  const std::string shadow = "line " + sys(COLOR_3DSHADOW) + " ";
  // The mark spans x 69 to 77 and y 47 to 55, 8 pixels each way, flush with the right end of the
  // inner area at 77 and with its point halfway at 73. With the same insets the narrow heading
  // (10..20) has only 14..17 left, 3 pixels, so no mark is drawn.
  const Case cases[] = {
      {"ascending: point up",
       0,
       2,
       CRect(10, 40, 80, 60),
       TRUE,
       {shadow + "(73,47)(77,55)", shadow + "(77,55)(69,55)", shadow + "(69,55)(73,47)"}},
      {"descending: point down",
       0,
       2,
       CRect(10, 40, 80, 60),
       FALSE,
       {shadow + "(69,47)(77,47)", shadow + "(77,47)(73,55)", shadow + "(73,55)(69,47)"}},
      {"another row of the sort column", 1, 2, CRect(10, 40, 80, 60), TRUE, {}},
      {"another column", 0, 1, CRect(10, 40, 80, 60), TRUE, {}},
      {"a heading narrower than the mark", 0, 2, CRect(10, 40, 20, 60), TRUE, {}},
  };
  grid.SetSortColumn(2);
  for (const Case& c : cases) {
    grid.SetSortAscending(c.ascending);
    surface.clear();
    ASSERT_TRUE(cell(c.row, c.col).Draw(surface.dc(), c.row, c.col, c.rect, TRUE)) << c.what;
    EXPECT_EQ(markLines(surface.drawn()), c.lines) << c.what;
  }
}

TEST_F(CellDrawing, NothingIsDrawnWithoutAGridOrInAnEmptyRectangle) {
  CGridCell loose;
  loose.SetText("abc");
  EXPECT_FALSE(loose.Draw(surface.dc(), 1, 1, rect, TRUE));
  EXPECT_FALSE(cell(1, 1).Draw(nullptr, 1, 1, rect, TRUE));
  EXPECT_FALSE(cell(1, 1).Draw(surface.dc(), 1, 1, CRect(10, 10, 10, 30), TRUE));
  EXPECT_FALSE(cell(1, 1).Draw(surface.dc(), 1, 1, CRect(10, 10, 60, 10), TRUE));
  // The recorder is not cleared between the calls, so this one check covers all four: no grid, no
  // DC, no width, no height.
  EXPECT_TRUE(surface.drawn().empty());
}

// Measuring in the fixed-metric font: every character one width, every line one
// height.
class CellMeasuring : public CellDrawing {
 protected:
  void SetUp() override {
    mono = gridtest::fixedMetricFont();
    CFont font;
    font.CreateFontIndirect(&mono);
    // The earlier font is selected back before the local CFont is destroyed, because a GDI font
    // must not be deleted while a DC still has it selected.
    CFont* previous = surface.dc()->SelectObject(&font);
    character = surface.dc()->GetTextExtent("X", 1);
    surface.dc()->SelectObject(previous);
    cell(1, 1).SetFont(&mono);
    cell(1, 1).SetMargin(margin);
  }

  // Kept as a member so that a test can alter it and apply it again, as the vertical text test
  // does with the escapement.
  LOGFONT mono{};
  CSize character;
  const int margin = 2;
};

TEST_F(CellMeasuring, TheTextExtentIsTheTextInTheCellsFontWithItsMargins) {
  struct Case {
    const char* what;
    DWORD format;
    const char* text;
    int chars, lines;
  };
  const Case cases[] = {
      {"one line", DT_SINGLELINE, "abcd", 4, 1},
      {"word break on a single line", DT_SINGLELINE | DT_WORDBREAK, "ab cdef", 7, 1},
      {"word break: the widest line, line by line", DT_WORDBREAK, "ab\ncdef", 4, 2},
      {"word break, three lines", DT_WORDBREAK, "abcde\nf\ngh", 5, 3},
  };
  for (const Case& c : cases) {
    cell(1, 1).SetFormat(c.format);
    const CSize size = cell(1, 1).GetTextExtent(c.text, surface.dc());
    // For "ab\ncdef" the second line is the widest: 4 characters plus 4 pixels for the two margins
    // of 2, and a height of two lines plus 4. With DT_SINGLELINE the word break flag is ignored,
    // so "ab cdef" counts all 7 characters, the blank included, on one line.
    EXPECT_EQ(size.cx, c.chars * character.cx + 2 * margin) << c.what;
    EXPECT_EQ(size.cy, c.lines * character.cy + 2 * margin) << c.what;
  }
}

TEST_F(CellMeasuring, WithoutTextTheExtentIsTheDefaultCellsSizeWithoutMargins) {
  defaults().SetWidth(77);
  defaults().SetHeight(19);
  // The cell has a margin of 2, yet the width stays 77 and does not become 81: margins belong to
  // measured text, not to the fallback size.
  const CSize size = cell(1, 1).GetTextExtent(nullptr, surface.dc());
  EXPECT_EQ(size.cx, 77);
  EXPECT_EQ(size.cy, 19);
  // A grid without a window has no DC to lend.
  const CSize unmeasured = cell(1, 1).GetTextExtent("abc");
  EXPECT_EQ(unmeasured.cx, 77);
  EXPECT_EQ(unmeasured.cy, 19);
}

TEST_F(CellMeasuring, VerticalTextSwapsTheExtentAndPadsItsHeight) {
  // Escapement is counted in tenths of a degree, so 900 turns the text by 90 degrees.
  mono.lfEscapement = 900;
  cell(1, 1).SetFont(&mono);
  const CSize size = cell(1, 1).GetTextExtent("abc", surface.dc());
  CFont font;
  font.CreateFontIndirect(&mono);
  CFont* previous = surface.dc()->SelectObject(&font);
  const CSize drawn = surface.dc()->GetTextExtent("abc", 3);
  surface.dc()->SelectObject(previous);
  // The DC reports the length of the string in cx, and the cell turns it into its height. With a
  // margin of 2 the width gains 4 pixels and the height 12, since four further margins are added
  // along the text.
  EXPECT_EQ(size.cx, drawn.cy + 2 * margin);
  EXPECT_EQ(size.cy, drawn.cx + 2 * margin + 4 * margin);
}

TEST_F(CellMeasuring, TheCellExtentAddsOnePixelAndOneMoreForAHeading) {
  cell(1, 1).SetText("abc");
  cell(0, 1).SetFont(&mono);
  cell(0, 1).SetMargin(margin);
  cell(0, 1).SetText("abc");
  // Both cells have the same font, margin and text, so the extra pixel of the heading is the only
  // difference left between them.
  const CSize text(3 * character.cx + 2 * margin, character.cy + 2 * margin);
  const CSize plain = cell(1, 1).GetCellExtent(surface.dc());
  EXPECT_EQ(plain.cx, text.cx + 1);
  EXPECT_EQ(plain.cy, text.cy + 1);
  const CSize heading = cell(0, 1).GetCellExtent(surface.dc());
  EXPECT_EQ(heading.cx, text.cx + 2);
  EXPECT_EQ(heading.cy, text.cy + 2);
}

TEST_F(CellMeasuring, ADefaultCellTakesItsMarginAndSizeFromItsFont) {
  defaults().SetFont(&mono);
  EXPECT_EQ(defaults().GetMargin(), character.cx);
  // Width and height are derived from the font when it is set. The height multiplies before the
  // integer division, so a character height of 13 gives 39 / 2 = 19; dividing first would give 13
  // or 18 depending on the order.
  EXPECT_EQ(defaults().GetWidth(), 14 * character.cx);
  EXPECT_EQ(defaults().GetHeight(), character.cy * 3 / 2);
  LOGFONT made{};
  defaults().GetFontObject()->GetObject(sizeof made, &made);
  EXPECT_STREQ(made.lfFaceName, mono.lfFaceName);
  EXPECT_EQ(made.lfHeight, mono.lfHeight);
}

TEST(GridCellCopy, ACellTakesAnothersAttributesButNotItsEnterStateOrField) {
  CGridCtrl grid(2, 2, 1, 1);
  CGridCell source;
  source.SetGrid(&grid);
  source.SetText("copied");
  source.SetData(77);
  source.SetState(GRIDS_MODIFIED);
  source.SetFormat(DT_RIGHT);
  source.SetTextClr(0x010203);
  source.SetBackClr(0x040506);
  source.SetMargin(9);
  source.SetEnterState(0);
  // Gives the source a field length of 12 and a right justification, so that the check on the
  // length further down can tell a copied length from the target's own 6.
  source.SetTextAndFormat(12, "copied", 'R');
  GridCellInt target;
  target.SetEnterState(1);
  // Assigning through the base reference allows a source of another cell class. The target remains
  // a GridCellInt, with its own type, enter state and field length.
  CGridCellBase& copy = target;
  copy = source;
  EXPECT_EQ(target.GetGrid(), &grid);
  EXPECT_STREQ(target.GetText(), "copied");
  EXPECT_EQ(target.GetData(), 77);
  EXPECT_EQ(target.GetState(), static_cast<DWORD>(GRIDS_MODIFIED));
  EXPECT_EQ(target.GetFormat() & (DT_RIGHT | DT_CENTER), static_cast<DWORD>(DT_RIGHT));
  EXPECT_EQ(target.GetTextClr(), 0x010203u);
  EXPECT_EQ(target.GetBackClr(), 0x040506u);
  EXPECT_EQ(target.GetMargin(), 9);
  EXPECT_TRUE(target.IsDefaultFont());
  EXPECT_EQ(target.GetEnterState(), 1);
  EXPECT_EQ(target.GetType(), CT_CELL_INT);
  EXPECT_EQ(target.length, 6);
  // Self-assignment must leave the text and the attributes as they are, so the copy may not
  // release the old text before reading it.
  copy = target;
  EXPECT_STREQ(target.GetText(), "copied");
  EXPECT_EQ(target.GetMargin(), 9);
}

// The field interface of a cell.
TEST(GridCellField, TheFieldStoreCutsTo99CharactersAndNormalisesForTheType) {
  struct Case {
    const char* what;
    CRuntimeClass* cellClass;
    std::string text;
    std::string stored;
  };
  const Case cases[] = {
      {"a long text", RUNTIME_CLASS(GridCellText), std::string(150, 'a'), std::string(99, 'a')},
      {"an integer beyond its limits", RUNTIME_CLASS(GridCellInt), "40000", "0"},
      {"an integer", RUNTIME_CLASS(GridCellInt), " 12", "12"},
  };
  for (const Case& c : cases) {
    CGridCtrl grid(2, 2, 1, 1);
    ASSERT_TRUE(grid.SetCellType(1, 1, c.cellClass));
    auto* cell = static_cast<CGridCell*>(grid.GetCell(1, 1));
    // Raises the field length to 200 so that it cannot be what shortens the text: 150 characters
    // must come out as 99 because of the store's own limit.
    if (c.cellClass == RUNTIME_CLASS(GridCellText)) cell->SetTextAndFormat(200, "", 'L');
    cell->SetFieldText(c.text.c_str());
    EXPECT_EQ(std::string(cell->GetText()), c.stored) << c.what;
  }
}

TEST(GridCellField, ValuesReadAndWriteThroughTheCellsType) {
  CGridCtrl grid(2, 3, 1, 1);
  ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(GridCellInt)));
  ASSERT_TRUE(grid.SetCellType(1, 2, RUNTIME_CLASS(GridCellDate)));
  auto* number = static_cast<CGridCell*>(grid.GetCell(1, 1));
  auto* date = static_cast<CGridCell*>(grid.GetCell(1, 2));
  number->SetValue(-42.0);
  EXPECT_STREQ(number->GetText(), "-42");
  EXPECT_DOUBLE_EQ(number->GetValue(), -42.0);
  // SetText keeps the text as given, so the fraction survives and GetValue returns 17.9. The field
  // helpers would have normalised it for an integer cell.
  number->SetText("17.9");
  EXPECT_DOUBLE_EQ(number->GetValue(), 17.9);
  // Day numbers, not the numbers of the texts: consecutive days differ by one.
  date->SetText("02.01.00");
  // The texts are month, day, year, so 02.01.00 directly follows 01.31.00. Two days on either side
  // of a month's end show that real day counts are compared.
  const double february = date->GetValue();
  date->SetText("01.31.00");
  EXPECT_DOUBLE_EQ(february - date->GetValue(), 1.0);
  EXPECT_GT(february, 1000.0);
}

TEST(GridCellField, JustifiedTextIsRightOnlyForRightJustification) {
  struct Case {
    char justification;
    const char* justified;
  };
  // A field of 6 holding "ab" leaves 4 blanks to place. Centred text is padded on the right like
  // left-justified text; only 'R' puts the blanks in front.
  const Case cases[] = {{'R', "    ab"}, {'L', "ab    "}, {'C', "ab    "}};
  for (const Case& c : cases) {
    CGridCell cell;
    cell.SetTextAndFormat(6, "ab", c.justification);
    char justified[16];
    EXPECT_STREQ(cell.GetJustifiedText(justified), c.justified) << c.justification;
  }
}

TEST(GridCellField, TheAlignmentSettersAlignTheCellFormatByTheJustification) {
  struct Case {
    const char* what;
    char justification;
    DWORD textAndFormat;  // the alignment bits after SetTextAndFormat
    DWORD setup;          // and after Setup with the same justification
  };
  const Case cases[] = {
      {"left keeps the format", 'L', 0, 0},
      {"right", 'R', DT_RIGHT, DT_RIGHT},
      {"centre", 'C', DT_CENTER, DT_CENTER | DT_RIGHT},
  };
  for (const Case& c : cases) {
    CGridCtrl grid(2, 2, 1, 1);
    auto* cell = static_cast<CGridCell*>(grid.GetCell(1, 1));
    cell->SetFormat(DT_VCENTER);
    cell->SetTextAndFormat(4, "x", c.justification);
    EXPECT_EQ(cell->GetFormat() & (DT_RIGHT | DT_CENTER), c.textAndFormat) << c.what;
    // Takes the alignment bits out again, so what is seen next was put there by Setup. The
    // justification itself stays in the cell from SetTextAndFormat, which is why identical Setup
    // arguments give different results per case. For 'C' both the centre and the right bit are
    // expected.
    cell->SetFormat(DT_VCENTER);
    cell->Setup(0.0, -1.0, -1.0, 1, -1, -1, 'N');
    EXPECT_EQ(cell->GetFormat() & (DT_RIGHT | DT_CENTER), c.setup) << c.what;
    EXPECT_NE(cell->GetFormat() & DT_VCENTER, 0u) << c.what;
  }
}

// A record the field helpers read from: file 1 of JXPR company 01, record 1 holding a text of trailing blanks
// and a 16-bit number.
class CellFieldHelpers : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // The description is written into the same folder, and the variable is set before the file set
    // is opened from it. A failed assertion in SetUp keeps the test body from running on a record
    // that was not read.
    setenv("AUSER", folder().c_str(), 1);
    suitegen::Suite suite;
    suite.addDescription("register JXPR01FR.DAT\n"
                         "  define 1 kind M length 100 capacity 5\n"
                         "    set 2\n"
                         "      field 1 T 10\n"
                         "      field 2 I 2\n"
                         "    row 1 1 \"Jones\" 2 -300\n",
                         "fields");
    ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
    suite.write(folder());
    FileRequest requests[] = {{1, 0, &slot}, {0, 0, nullptr}};
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 1, 0), 0);
    std::int32_t record = 1;
    // Reads record 1 through the slot that openFileSet filled in, so that SetFromFile finds its
    // values: field 1 of set 2 is "Jones", field 2 is -300.
    ASSERT_EQ(recordOp(2, record, slot, 'G'), FS_OK);
  }
  std::int16_t slot = -1;
};

TEST_F(CellFieldHelpers, EachHelperStoresThroughTheFieldStoreOrLeavesTheStoredTextAlone) {
  struct Case {
    const char* what;
    CRuntimeClass* cellClass;
    std::int16_t length;  // the cell's field length
    const char* stored;   // the cell's text before, set by the grid
    bool changedBefore;
    std::function<void(CGridCell& cell, std::int16_t recordSlot)> helper;
    const char* storedAfter;
    bool changedAfter;
  };
  // The stored text shows which rule applied: "0042" loses its zeros, "7.6" is cut to 7 and not
  // rounded to 8, 40000 becomes 0, and "Jones" in a field of 3 becomes "Jon". Helpers that store a
  // new value set the change mark, loading from the file clears it, and Reformat leaves it as it
  // was.
  const Case cases[] = {
      {"SetJustifiedText normalises", RUNTIME_CLASS(GridCellInt), 6, "1", false,
       [](CGridCell& cell, std::int16_t) { cell.SetJustifiedText("0042"); }, "42", true},
      {"SetTrimmedText normalises", RUNTIME_CLASS(GridCellInt), 6, "1", false,
       [](CGridCell& cell, std::int16_t) {
         char typed[] = "  40000 ";
         cell.SetTrimmedText(typed);
       },
       "0", true},
      {"SetTextAligned normalises", RUNTIME_CLASS(GridCellInt), 6, "1", false,
       [](CGridCell& cell, std::int16_t) { cell.SetTextAligned("7.6"); }, "7", true},
      {"SetTextAndFormat cuts to the new length", RUNTIME_CLASS(GridCellText), 10, "x", false,
       [](CGridCell& cell, std::int16_t) { cell.SetTextAndFormat(4, "abcdefgh", 'L'); }, "abcd", true},
      {"Setup shows its value", RUNTIME_CLASS(GridCellInt), 6, "1", false,
       [](CGridCell& cell, std::int16_t) { cell.Setup(-12.0, -1.0, -1.0, 1, -1, -1, 'N'); }, "-12", true},
      {"SetValue", RUNTIME_CLASS(GridCellInt), 6, "1", false,
       [](CGridCell& cell, std::int16_t) { cell.SetValue(300.0); }, "300", true},
      {"Reformat normalises and keeps a clear mark", RUNTIME_CLASS(GridCellInt), 6, "0017", false,
       [](CGridCell& cell, std::int16_t) { cell.Reformat(); }, "17", false},
      {"Reformat keeps a set mark", RUNTIME_CLASS(GridCellInt), 6, "0017", true,
       [](CGridCell& cell, std::int16_t) { cell.Reformat(); }, "17", true},
      {"SetFromFile reads a text cut to the length and clears the mark", RUNTIME_CLASS(GridCellText), 3, "x", true,
       [](CGridCell& cell, std::int16_t recordSlot) { EXPECT_TRUE(cell.SetFromFile(2, 1, recordSlot)); }, "Jon", false},
      {"SetFromFile reads a number", RUNTIME_CLASS(GridCellInt), 6, "1", true,
       [](CGridCell& cell, std::int16_t recordSlot) { EXPECT_TRUE(cell.SetFromFile(2, 2, recordSlot)); }, "-300", false},
      {"GetTrimmedText into the field's own buffer only reads", RUNTIME_CLASS(GridCellText), 10, "  ab  ", false,
       [](CGridCell& cell, std::int16_t) {
         // With a null buffer the trimmed text goes into the cell's own field buffer. The stored
         // text keeps its blanks, and no change is recorded.
         cell.GetTrimmedText(nullptr);
         EXPECT_STREQ(cell.text, "ab");
       },
       "  ab  ", false},
  };
  // All cases run twice, because with an editor open a helper has to bring the editor's window
  // into line with the stored text as well.
  for (const bool editing : {false, true}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (editing ? ", editor open" : "");
      CGridCtrl grid(3, 3, 1, 1);
      place(grid);
      ASSERT_TRUE(grid.SetCellType(1, 1, c.cellClass)) << what;
      auto* cell = static_cast<CGridCell*>(grid.GetCell(1, 1));
      // The length is set directly and the text through the grid, which does not normalise it;
      // "0017" has to reach Reformat with its zeros still there.
      cell->length = c.length;
      grid.SetItemText(1, 1, c.stored);
      if (editing) {
        clickCell(grid, 1, 1);
        ASSERT_NE(cell->GetEditWnd(), nullptr) << what;
      }
      // Set right before the helper runs, so the check afterwards shows what the helper itself did
      // to the mark.
      if (c.changedBefore) cell->MarkChanged();
      c.helper(*cell, slot);
      EXPECT_STREQ(cell->GetText(), c.storedAfter) << what;
      EXPECT_EQ(cell->IsChanged(), c.changedAfter) << what;
      if (editing) {
        CString shown;
        cell->GetEditWnd()->GetWindowText(shown);
        EXPECT_STREQ(shown.GetString(), c.storedAfter) << what;
      }
    }
  }
}

TEST_F(GridTest, ACellThatIsOnlyFilledAndDrawnCarriesNoFieldBuffers) {
  CGridCtrl grid(3, 3, 1, 1);
  place(grid);
  ASSERT_TRUE(grid.SetCellType(1, 2, RUNTIME_CLASS(GridCellInt)));
  grid.SetItemText(1, 1, "plain");
  grid.SetItemText(1, 2, "12");
  // Forces a real paint, since drawing is the step that might allocate the buffers. They are meant
  // to exist only once the field interface is used, which keeps large grids small.
  grid.Invalidate();
  grid.UpdateWindow();
  pump();
  for (const int col : {1, 2}) {
    const CGridCellBase* cell = grid.GetCell(1, col);
    EXPECT_FALSE(cell->text.IsAllocated()) << col;
    EXPECT_FALSE(cell->shownText.IsAllocated()) << col;
  }
  EXPECT_STREQ(grid.GetCell(1, 2)->GetText(), "12");
}

TEST_F(GridTest, AFocusedCellAnnouncesItsFieldToTheDialogsToolbar) {
  CGridCtrl grid(3, 3, 1, 1);
  place(grid);
  auto* cell = static_cast<CGridCell*>(grid.GetCell(2, 2));
  cell->OnGainFocus();
  ASSERT_EQ(gridtest::toolbarLog().setups.size(), 1u);
  // The log holds pointers to the OmniCtrl part of the cell. The cast converts to that base before
  // comparing, and GetCell leads back from it to the cell.
  EXPECT_EQ(gridtest::toolbarLog().setups[0], static_cast<OmniCtrl*>(cell));
  EXPECT_EQ(static_cast<OmniCtrl*>(cell)->GetCell(), cell);
  cell->SetFocus();
  pump();
  // At least two, not exactly two: an editor opened on gaining the focus may announce itself after
  // the cell.
  ASSERT_GE(gridtest::toolbarLog().setups.size(), 2u);
  EXPECT_EQ(gridtest::toolbarLog().setups[1], static_cast<OmniCtrl*>(cell));
  // The grid, or the editor it opens while it has the focus.
  CWnd* focus = CWnd::GetFocus();
  EXPECT_TRUE(focus == &grid || (focus != nullptr && focus->GetParent() == &grid));
}

TEST_F(GridTest, APlainCellsEditorIsAlignedByItsFormatAndTakesFurtherKeys) {
  struct Case {
    UINT format;
    DWORD alignment;
  };
  // When both alignment bits are set, right wins over centre. ES_LEFT is 0, so the left case
  // passes only if neither of the masked style bits is present.
  const Case cases[] = {
      {DT_LEFT, ES_LEFT}, {DT_CENTER, ES_CENTER}, {DT_RIGHT, ES_RIGHT}, {DT_RIGHT | DT_CENTER, ES_RIGHT}};
  for (const Case& c : cases) {
    CGridCtrl grid(3, 3, 1, 1);
    place(grid);
    grid.SetItemFormat(1, 1, c.format | DT_VCENTER | DT_SINGLELINE);
    grid.SetItemText(1, 1, "abc");
    clickCell(grid, 1, 1);
    CGridCellBase* cell = grid.GetCell(1, 1);
    ASSERT_TRUE(cell->IsEditing()) << c.format;
    CWnd* editor = cell->GetEditWnd();
    ASSERT_NE(editor, nullptr) << c.format;
    EXPECT_EQ(editor->GetStyle() & (ES_RIGHT | ES_CENTER), c.alignment) << c.format;
    // Open already: the character goes to the editor, which keeps its window.
    CRect rect;
    grid.GetCellRect(1, 1, &rect);
    EXPECT_TRUE(cell->Edit(1, 1, rect, CPoint(1, 1), inPlaceEditId, 'z'));
    pump();
    EXPECT_EQ(cell->GetEditWnd(), editor);
    CString shown;
    editor->GetWindowText(shown);
    // The editor held "abc" before; the typed character replaces the whole text instead of being
    // added to it.
    EXPECT_STREQ(shown.GetString(), "z") << c.format;
  }
}

TEST_F(GridTest, AFileLinkReachesTheOpenEditorsFieldToo) {
  CGridCtrl grid;
  buildRangeGrid(grid);
  place(grid);
  clickCell(grid, 1, gridtest::kCountColumn);
  auto* cell = static_cast<CGridCell*>(grid.GetCell(1, gridtest::kCountColumn));
  // The editor is reached as a CWnd but carries its own field interface. The cross-cast yields
  // null if the open editor has none, and the test then stops.
  auto* editor = dynamic_cast<OmniCtrl*>(cell->GetEditWnd());
  ASSERT_NE(editor, nullptr);
  // The link is set after the editor opened, so values taken over at opening time cannot satisfy
  // the checks; the cell has to pass them on.
  cell->SetFileLink(7, 2, 0, 4, "PR", "01");
  EXPECT_EQ(cell->fileNumber, 7);
  EXPECT_EQ(editor->fileNumber, 7);
  EXPECT_EQ(editor->keyFileNumber, 2);
  EXPECT_EQ(editor->linkField, 4);
  EXPECT_STREQ(editor->filePrefix, "PR");
  EXPECT_NE(cell->GetFormat() & DT_RIGHT, 0u);
}

TEST(GridCellEdit, AnEditorThatCannotOpenLeavesNoCellEditing) {
  // A grid without a window cannot hold an editor window.
  const CRuntimeClass* classes[] = {RUNTIME_CLASS(CGridCell), RUNTIME_CLASS(GridCellText), RUNTIME_CLASS(GridCellInt),
                                    RUNTIME_CLASS(GridCellDate)};
  for (const CRuntimeClass* cellClass : classes) {
    CGridCtrl grid(2, 2, 1, 1);
    ASSERT_TRUE(grid.SetCellType(1, 1, const_cast<CRuntimeClass*>(cellClass)));
    CGridCellBase* cell = grid.GetCell(1, 1);
    // Edit still answers TRUE when no window could be made, so the return value does not tell
    // whether an editor is open. Callers have to ask IsEditing or GetEditWnd, and both must agree.
    EXPECT_TRUE(cell->Edit(1, 1, CRect(0, 0, 40, 20), CPoint(1, 1), inPlaceEditId, 'a')) << cellClass->m_lpszClassName;
    EXPECT_FALSE(cell->IsEditing()) << cellClass->m_lpszClassName;
    EXPECT_EQ(cell->GetEditWnd(), nullptr) << cellClass->m_lpszClassName;
  }
}

}  // namespace
