/*
 * Checks text measuring, DrawText layout, text output, font mapping and the conversion to UTF-8.
 * Many tests use a test font whose characters are plain boxes, so extents and pixels can be worked
 * out by hand; MemoryCanvas then gives the drawn pixels as a picture, a count or a single colour.
 * Tests with real faces mostly compare widths with each other, since exact values depend on the
 * font. Fonts follow one order: create, select, use, select another object in their place, and
 * only then delete.
 */
#include "platform/gdi/text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pixels.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"

using gditest::black;
using gditest::describe;
using gditest::MemoryCanvas;
using gditest::white;

namespace {

// The test font with a 10-pixel cell: ascent 8, descent 2, every character 5 pixels wide.
HFONT testFont(int height = -10, int width = 0) {
  // A negative height asks for the character height without internal leading. The test font has no
  // such leading, so -10 also gives a cell of 10.
  return CreateFont(height, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, platform::testFontFace);
}

// Gives each test its own canvas with the test font selected. The canvas is a member, so its DC
// still exists in TearDown when the font has to be taken out of it.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = testFont();
    previous_ = SelectObject(canvas_.dc(), font_);
    // Keeps the cells behind the characters white, so that pixel counts measure the boxes alone.
    SetBkMode(canvas_.dc(), TRANSPARENT);
  }
  void TearDown() override {
    // The font must leave the DC before it is deleted.
    SelectObject(canvas_.dc(), previous_);
    DeleteObject(font_);
  }
  HDC dc() const { return canvas_.dc(); }

  MemoryCanvas canvas_{60, 40};
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace

TEST_F(TextTest, TheTestFontMeasuresExactly) {
  TEXTMETRIC metrics{};
  ASSERT_TRUE(GetTextMetrics(dc(), &metrics));
  EXPECT_EQ(metrics.tmHeight, 10);
  EXPECT_EQ(metrics.tmAscent, 8);
  EXPECT_EQ(metrics.tmDescent, 2);
  EXPECT_EQ(metrics.tmInternalLeading, 0);
  EXPECT_EQ(metrics.tmAveCharWidth, 5);
  EXPECT_EQ(metrics.tmMaxCharWidth, 5);
  EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "fixed pitch clears the bit";
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32(dc(), "Hello", 5, &size));
  EXPECT_EQ(size.cx, 25);
  EXPECT_EQ(size.cy, 10);
  // The extra space follows every character, the last one included: 5 * (5 + 2) = 35.
  SetTextCharacterExtra(dc(), 2);
  GetTextExtentPoint32(dc(), "Hello", 5, &size);
  EXPECT_EQ(size.cx, 35);
  int fit = 0;
  int dx[5] = {};
  // The extents are now 7, 14, 21, 28 and 35. A limit of 20 lets two characters fit, yet the array
  // is filled for all five.
  GetTextExtentExPoint(dc(), "Hello", 5, 20, &fit, dx, &size);
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(dx[4], 35);
  char face[LF_FACESIZE] = {};
  EXPECT_EQ(GetTextFace(dc(), LF_FACESIZE, face), static_cast<int>(std::strlen(platform::testFontFace)));
  EXPECT_STREQ(face, platform::testFontFace);
}

TEST_F(TextTest, DrawTextMeasuresRectanglesByItsFlags) {
  // The width goes in with a rectangle of no height; rect is what DT_CALCRECT makes of it and
  // height is what DrawText returns.
  struct Case {
    const char* name;
    const char* text;
    UINT format;
    int width;
    const char* rect;
    int height;
  };
  // Expected sizes follow from 5 pixels a character and 10 a line. At width 40 "one two" takes 35
  // and the next word goes to a second line; at 20 each word has its own line and "three" widens
  // the result to 25. With an end ellipsis "abc..." fills 30 exactly, while 29 leaves room only
  // for "ab...", which is 25. The tab moves to the stop at 40, eight characters in, so the "b"
  // after it ends at 45.
  const Case cases[] = {
      {"one line", "abc", DT_SINGLELINE, 100, "0,0,15,10", 10},
      {"centring does not change the size", "abc", DT_SINGLELINE | DT_CENTER | DT_VCENTER, 100, "0,0,15,10", 10},
      {"words broken to fit 40", "one two three", DT_WORDBREAK, 40, "0,0,35,20", 20},
      {"words broken to fit 20", "one two three", DT_WORDBREAK, 20, "0,0,25,30", 30},
      {"no word break: one line however narrow", "one two three", 0, 20, "0,0,65,10", 10},
      {"a word longer than the width stays whole", "aaaaaaaaaa bb", DT_WORDBREAK, 20, "0,0,50,20", 20},
      {"spaces at a break are dropped", "a   b", DT_WORDBREAK, 10, "0,0,5,20", 20},
      {"a line feed starts a line", "a\nbc", 0, 100, "0,0,10,20", 20},
      {"a carriage return, alone or before a line feed, starts a line", "a\r\nbc\rd", 0, 100, "0,0,10,30", 30},
      {"DT_SINGLELINE draws a line feed as a character", "a\nbc", DT_SINGLELINE, 100, "0,0,20,10", 10},
      {"an '&' takes no room", "&File", DT_SINGLELINE, 100, "0,0,20,10", 10},
      {"DT_NOPREFIX shows the '&'", "&File", DT_SINGLELINE | DT_NOPREFIX, 100, "0,0,25,10", 10},
      {"\"&&\" shows one '&'", "A&&B", DT_SINGLELINE, 100, "0,0,15,10", 10},
      {"an end ellipsis at the full width", "abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 30, "0,0,30,10", 10},
      {"an end ellipsis one pixel narrower", "abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 29, "0,0,25,10", 10},
      {"an end ellipsis that is not needed", "abc", DT_SINGLELINE | DT_END_ELLIPSIS, 30, "0,0,15,10", 10},
      {"a word ellipsis", "abc de fgh", DT_SINGLELINE | DT_WORD_ELLIPSIS, 45, "0,0,45,10", 10},
      {"a path ellipsis", "C:\\dir\\sub\\file.txt", DT_SINGLELINE | DT_PATH_ELLIPSIS, 80, "0,0,80,10", 10},
      {"a tab expanded", "a\tb", DT_SINGLELINE | DT_EXPANDTABS, 100, "0,0,45,10", 10},
      {"an empty text", "", DT_SINGLELINE, 100, "0,0,0,0", 0},
  };
  for (const Case& c : cases) {
    RECT rect{0, 0, c.width, 0};
    int height = DrawText(dc(), c.text, -1, &rect, c.format | DT_CALCRECT);
    EXPECT_EQ(describe(rect), c.rect) << c.name;
    EXPECT_EQ(height, c.height) << c.name;
  }
  // The canvas is shared by all the cases, so one check after the loop covers them together.
  EXPECT_EQ(canvas_.count(white), 60 * 40) << "DT_CALCRECT draws nothing";
}

TEST_F(TextTest, DrawTextPlacesLinesByAlignment) {
  // x and y are the expected top left of the text, and answer is the distance from the rectangle's
  // top to the text's bottom. Centred both ways, the text would start at 5 + (40 - 10) / 2 = 20
  // across and 5 + (20 - 10) / 2 = 10 down; the vertical case therefore answers 5 + 10 = 15.
  struct Case {
    const char* name;
    UINT format;
    int x;
    int y;
    int answer;
  };
  // "ab" is 10 x 10 in a 40 x 20 rectangle at (5, 5).
  const Case cases[] = {
      {"top left", DT_SINGLELINE, 5, 5, 10},
      {"centred", DT_SINGLELINE | DT_CENTER, 20, 5, 10},
      {"right", DT_SINGLELINE | DT_RIGHT, 35, 5, 10},
      {"centred vertically", DT_SINGLELINE | DT_VCENTER, 5, 10, 15},
      {"bottom right", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 35, 15, 20},
      {"DT_VCENTER needs DT_SINGLELINE", DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX, 5, 5, 10},
  };
  for (const Case& c : cases) {
    // A new canvas for each case, or the pixels of the case before would be counted again.
    MemoryCanvas canvas(60, 40);
    HFONT font = testFont();
    SelectObject(canvas.dc(), font);
    RECT rect{5, 5, 45, 25};
    EXPECT_EQ(DrawText(canvas.dc(), "ab", 2, &rect, c.format), c.answer) << c.name;
    // Each character is a box one column narrower than its advance, from the row below the cell top
    // down to the baseline.
    EXPECT_EQ(canvas.picture(RECT{c.x - 1, c.y, c.x + 11, c.y + 10}),
              "............\n"
              ".####.####..\n"
              ".####.####..\n"
              ".####.####..\n"
              ".####.####..\n"
              ".####.####..\n"
              ".####.####..\n"
              ".####.####..\n"
              "............\n"
              "............\n")
        << c.format;
    // Counts over the whole canvas, which catches pixels outside the window compared above: two
    // boxes of 4 x 7.
    EXPECT_EQ(canvas.count(black), 2 * 4 * 7) << c.format;
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

TEST_F(TextTest, PrefixesUnderlineTheirCharacter) {
  RECT rect{0, 0, 60, 10};
  DrawText(dc(), "a&bc", -1, &rect, DT_SINGLELINE);
  // Row 8 is the first below the baseline, where no box reaches. The line spans the full advance
  // of the "b", columns 5 to 9, and not just the 4 columns of its box.
  EXPECT_EQ(canvas_.picture(RECT{0, 8, 16, 9}), ".....#####......\n");
  MemoryCanvas hidden(60, 10);
  HFONT font = testFont();
  SelectObject(hidden.dc(), font);
  DrawText(hidden.dc(), "a&bc", -1, &rect, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_EQ(hidden.picture(RECT{0, 8, 16, 9}), "................\n");
  // Three boxes and nothing more: the "&" is still taken as a prefix and not drawn, only its
  // underline is left out.
  EXPECT_EQ(hidden.count(black), 3 * 4 * 7);
  SelectObject(hidden.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(TextTest, TextIsClippedToTheRectangleUnlessNoClip) {
  RECT rect{0, 0, 7, 10};
  DrawText(dc(), "ab", 2, &rect, DT_SINGLELINE);
  // The "b" box covers columns 5 to 8, and a rectangle 7 wide keeps columns 5 and 6 of it.
  EXPECT_EQ(canvas_.count(black), 4 * 7 + 2 * 7);
  // Lies wholly outside the first rectangle, so the count also shows that the first call's
  // clipping did not stay on the DC.
  RECT free{0, 20, 7, 30};
  DrawText(dc(), "ab", 2, &free, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(canvas_.count(black), 4 * 7 + 2 * 7 + 2 * 4 * 7);
}

TEST_F(TextTest, TextOutFollowsTheAlignmentAndTheBackground) {
  // Overrides the fixture's transparent mode, so the 5 x 10 cell is filled around the box of 4 x
  // 7, leaving 22 blue pixels.
  SetBkMode(dc(), OPAQUE);
  SetBkColor(dc(), RGB(0, 0, 255));
  ASSERT_TRUE(TextOut(dc(), 10, 0, "a", 1));
  EXPECT_EQ(canvas_.count(RGB(0, 0, 255)), 5 * 10 - 4 * 7) << "the cell behind the text";
  EXPECT_EQ(canvas_.at(10, 0), RGB(0, 0, 255));
  EXPECT_EQ(canvas_.at(10, 1), black);

  MemoryCanvas aligned(60, 40);
  HFONT font = testFont();
  SelectObject(aligned.dc(), font);
  SetBkMode(aligned.dc(), TRANSPARENT);
  // The reference point is now the right end of the baseline. Text 10 wide ending at x 20 starts
  // at column 10, and a baseline at y 20 puts the cell top at row 12, so the boxes fill rows 13 to
  // 19.
  SetTextAlign(aligned.dc(), TA_RIGHT | TA_BASELINE);
  TextOut(aligned.dc(), 20, 20, "ab", 2);
  EXPECT_EQ(aligned.at(10, 13), black) << "cell top at baseline - ascent";
  EXPECT_EQ(aligned.at(9, 13), white);
  EXPECT_EQ(aligned.at(18, 19), black);
  EXPECT_EQ(aligned.at(19, 19), white);
  EXPECT_EQ(aligned.at(18, 20), white);

  // The current position now replaces the coordinates passed, hence the 999s that would miss the
  // canvas. As TA_LEFT and TA_TOP are 0, this also undoes the alignment set above. The position
  // moves by 10 and then by 5, ending at x 15 with y unchanged.
  SetTextAlign(aligned.dc(), TA_UPDATECP);
  MoveToEx(aligned.dc(), 0, 30, nullptr);
  TextOut(aligned.dc(), 999, 999, "ab", 2);
  TextOut(aligned.dc(), 999, 999, "c", 1);
  POINT position{};
  GetCurrentPositionEx(aligned.dc(), &position);
  EXPECT_EQ(position.x, 15);
  EXPECT_EQ(position.y, 30);
  EXPECT_EQ(aligned.at(10, 31), black) << "the second call continues where the first ended";
  SelectObject(aligned.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(TextTest, ExtTextOutFillsAndClipsItsRectangle) {
  SetBkColor(dc(), RGB(0, 255, 0));
  RECT rect{0, 0, 7, 12};
  // ETO_OPAQUE fills the rectangle although the background mode is transparent. Of its 84 pixels
  // the clipped boxes cover 42: 4 columns of "a" and 2 of "b", 7 rows each.
  ASSERT_TRUE(ExtTextOut(dc(), 0, 0, ETO_OPAQUE | ETO_CLIPPED, &rect, "ab", 2, nullptr));
  EXPECT_EQ(canvas_.count(RGB(0, 255, 0)), 7 * 12 - (4 + 2) * 7);
  // This pixel would belong to the "b" box if the text were not clipped.
  EXPECT_EQ(canvas_.at(7, 1), white);
  // The advances given replace the font's own 5: the first box takes columns 0 to 8, column 9
  // stays empty, and the second starts at 10.
  const INT dx[] = {10, 10};
  MemoryCanvas spaced(60, 10);
  HFONT font = testFont();
  SelectObject(spaced.dc(), font);
  ExtTextOut(spaced.dc(), 0, 0, 0, nullptr, "ab", 2, dx);
  // Each box spans its given advance less one column.
  EXPECT_EQ(spaced.at(8, 1), black);
  EXPECT_EQ(spaced.at(9, 1), white);
  EXPECT_EQ(spaced.at(10, 1), black);
  SelectObject(spaced.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(TextMappingTest, HeightsAreLogicalUnitsOfTheDC) {
  MemoryCanvas canvas(100, 100);
  SetMapMode(canvas.dc(), MM_HIENGLISH);
  HFONT font = testFont(-250);
  SelectObject(canvas.dc(), font);
  TEXTMETRIC metrics{};
  GetTextMetrics(canvas.dc(), &metrics);
  EXPECT_EQ(metrics.tmHeight, 250) << "24 pixels at 96 dots per inch, back in thousandths of an inch";
  SIZE size{};
  GetTextExtentPoint32(canvas.dc(), "ab", 2, &size);
  // Each character is half the height wide, 12 pixels, so two make 24 pixels, which is again 250
  // thousandths of an inch.
  EXPECT_EQ(size.cx, 250);
  // Drawn in logical units but checked in device pixels, where rows count downwards from 0.
  TextOut(canvas.dc(), 0, 0, "a", 1);
  EXPECT_EQ(canvas.at(0, 1), black);
  EXPECT_EQ(canvas.at(0, 18), black);
  EXPECT_EQ(canvas.at(0, 20), white) << "ascent of 24 - 24 / 5 = 20 pixels";
  SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(TextModeTest, TheTestFontModeTurnsEveryFaceIntoTheTestFont) {
  MemoryCanvas canvas(10, 10);
  HFONT font = CreateFont(-20, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(canvas.dc(), font);
  SIZE proportional{};
  GetTextExtentPoint32(canvas.dc(), "iiii", 4, &proportional);
  // The font stays selected while the mode changes, so the mode must act on a font already in use.
  // It is a global switch and has to be off again before other tests measure real faces.
  platform::setTestFontMode(true);
  SIZE fixed{};
  GetTextExtentPoint32(canvas.dc(), "iiii", 4, &fixed);
  platform::setTestFontMode(false);
  // Four characters of half the height of 20 each; the bold and italic asked for add nothing.
  EXPECT_EQ(fixed.cx, 40);
  EXPECT_EQ(fixed.cy, 20);
  EXPECT_LT(proportional.cx, 40) << "Liberation Sans has narrow i's";
  SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(FontFaceTest, WindowsFacesMapToTheLiberationFamilies) {
  struct Case {
    const char* name;
    const char* face;
    BYTE pitchAndFamily;
    const char* family;
  };
  // A known face decides by its name, whatever its letter case. Without a face, the pitch or
  // family bits choose.
  const Case cases[] = {
      {"the dialog face is sans", "MS Sans Serif", DEFAULT_PITCH, "Liberation Sans"},
      {"Arial is sans", "Arial", DEFAULT_PITCH, "Liberation Sans"},
      {"shell dialog face in lower case", "ms shell dlg", DEFAULT_PITCH, "Liberation Sans"},
      {"Courier New is mono", "Courier New", DEFAULT_PITCH, "Liberation Mono"},
      {"Times New Roman is serif", "Times New Roman", DEFAULT_PITCH, "Liberation Serif"},
      {"no face, fixed pitch", "", FIXED_PITCH, "Liberation Mono"},
      {"no face, roman family", "", FF_ROMAN, "Liberation Serif"},
      {"no face, swiss family", "", FF_SWISS, "Liberation Sans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::resolvedFontFamily(c.face, c.pitchAndFamily), c.family) << c.face;
  }
  HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
  EXPECT_EQ(platform::resolvedFontFamily(font), "Liberation Mono");
  MemoryCanvas canvas(10, 10);
  SelectObject(canvas.dc(), font);
  TEXTMETRIC metrics{};
  GetTextMetrics(canvas.dc(), &metrics);
  EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  EXPECT_GE(metrics.tmHeight, 13);
  // The font was asked for with a character height of 13, so whatever the cell has beyond that is
  // internal leading.
  EXPECT_EQ(metrics.tmInternalLeading, metrics.tmHeight - 13);
  SIZE narrow{};
  SIZE wide{};
  GetTextExtentPoint32(canvas.dc(), "iiii", 4, &narrow);
  GetTextExtentPoint32(canvas.dc(), "WWWW", 4, &wide);
  EXPECT_EQ(narrow.cx, wide.cx) << "a fixed-pitch face";
  SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(FontFaceTest, LogFontsRoundTripAndStockFontsExist) {
  // Zeroed first, because the comparison below covers every byte, including those after the face
  // name's terminator.
  LOGFONT asked{};
  asked.lfHeight = -11;
  asked.lfWeight = FW_BOLD;
  asked.lfItalic = TRUE;
  std::strcpy(asked.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&asked);
  LOGFONT answered{};
  ASSERT_EQ(GetObject(font, sizeof answered, &answered), static_cast<int>(sizeof(LOGFONT)));
  EXPECT_EQ(std::memcmp(&asked, &answered, sizeof asked), 0);
  DeleteObject(font);
  LOGFONT gui{};
  ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui), static_cast<int>(sizeof(LOGFONT)));
  EXPECT_EQ(gui.lfHeight, -11);
  EXPECT_EQ(platform::resolvedFontFamily(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))), "Liberation Sans");
  EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

TEST(TextEncodingTest, Windows1252BecomesUtf8) {
  // A length of -1 reads up to the terminator. The bytes 0x80 and 0x9F show that this is not
  // Latin-1: they become U+20AC, three bytes long, and U+0178, two bytes long. 0xE9 and 0xFF keep
  // their value as code points.
  EXPECT_EQ(platform::utf8FromWindows1252("A\x80\xE9\x9F\xFF", -1), "A\xE2\x82\xAC\xC3\xA9\xC5\xB8\xC3\xBF");
  // Windows-1252 assigns no character to 0x81, so it passes through as the code point U+0081.
  EXPECT_EQ(platform::utf8FromWindows1252("\x81", 1), "\xC2\x81");
  EXPECT_EQ(platform::utf8FromWindows1252("ab", 1), "a");
}

TEST(TextThreadTest, ThreadsMeasureAndDrawTheSameFontAlike) {
  HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  // Packs both findings in one number: the width times 1000, plus 1 if any pixel is no longer
  // white. A width of 70 with text drawn gives 70001. Every call has its own canvas, so the
  // threads share only the font.
  auto measure = [font] {
    MemoryCanvas canvas(80, 20);
    SelectObject(canvas.dc(), font);
    SIZE size{};
    GetTextExtentPoint32(canvas.dc(), "Payroll W-2", 11, &size);
    RECT rect{0, 0, 80, 20};
    DrawText(canvas.dc(), "Payroll W-2", -1, &rect, DT_SINGLELINE);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    return size.cx * 1000 + (canvas.count(white) < 80 * 20 ? 1 : 0);
  };
  // Taken on this thread before the others start, as the value they must all reproduce.
  const long expected = measure();
  std::atomic<int> differing{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) differing += measure() != expected ? 1 : 0;
    });
  }
  // The threads use measure and differing by reference and the font by its handle, so all must end
  // before the count is read and the font deleted.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(differing.load(), 0);
  EXPECT_EQ(expected % 1000, 1) << "the text was drawn";
  DeleteObject(font);
}

TEST(TextMeasureTest, TheSameTextMeasuresByTheFontSelectedEvenWhenFontsComeAndGo) {
  // Small and large come back after other fonts were used and deleted, so a width remembered for
  // the wrong font, or for a handle used again, would show.
  const struct Case {
    const char* what;
    int height;
    int weight;
  } cases[] = {
      {"small", -11, FW_NORMAL}, {"large", -22, FW_NORMAL}, {"small again", -11, FW_NORMAL},
      {"bold", -11, FW_BOLD},    {"large again", -22, FW_NORMAL},
  };
  const char* text = "Employee 1234.50";
  const int length = static_cast<int>(std::strlen(text));
  std::vector<long> widths;
  for (const Case& c : cases) {
    HFONT font = CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    MemoryCanvas canvas(10, 10);
    SelectObject(canvas.dc(), font);
    std::vector<int> after(static_cast<std::size_t>(length));
    SIZE extent{};
    // No fit count is asked for, so the limit of 0 must not keep the extents from being filled in
    // for every character.
    ASSERT_TRUE(GetTextExtentExPoint(canvas.dc(), text, length, 0, nullptr, after.data(), &extent)) << c.what;
    SIZE whole{};
    GetTextExtentPoint32(canvas.dc(), text, length, &whole);
    EXPECT_EQ(after.back(), whole.cx) << c.what << ": the last extent is the width";
    for (int i = 1; i < length; ++i) EXPECT_GT(after[i], after[i - 1]) << c.what << " at " << i;
    SIZE prefix{};
    GetTextExtentPoint32(canvas.dc(), text, 8, &prefix);
    EXPECT_EQ(after[7], prefix.cx) << c.what << ": the extent after a prefix is the prefix's width";
    widths.push_back(whole.cx);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  // The height doubles, but the test asks only for more than one and a half times the width,
  // leaving room for rounding of the advances.
  EXPECT_GT(widths[1], widths[0] * 3 / 2);
  EXPECT_EQ(widths[2], widths[0]);
  EXPECT_GT(widths[3], widths[0]);
  EXPECT_EQ(widths[4], widths[1]);
}
