/*
 * Draws small shapes on a MemoryCanvas and compares the pixels with a text picture, a colour count
 * or single colours. Lines, fills, outlines, mix modes, clipping and focus rectangles are covered,
 * with the stress on which edge pixels belong to a shape. A test selects a pen or brush into the
 * canvas DC, draws, and reads the result through picture, count or at. Pens made for a test are
 * replaced in the DC before they are deleted, because a selected object stays alive until it is
 * let go.
 */
#include "platform/gdi/drawing.h"

#include <gtest/gtest.h>

#include "pixels.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/syscolors.h"

using gditest::black;
using gditest::MemoryCanvas;
using gditest::white;

namespace {

// Stock objects are shared, so callers pass this on freely and have nothing to delete.
HBRUSH blackBrush() { return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }

}  // namespace

TEST(DrawingTest, LinesLeaveOutTheirEndPoint) {
  struct Case {
    const char* name;
    POINT from;
    POINT to;
    const char* picture;
  };
  const Case cases[] = {
      {"rightwards", {1, 1}, {5, 1}, "......\n.####.\n......\n......\n......\n"},
      {"leftwards", {4, 1}, {0, 1}, "......\n.####.\n......\n......\n......\n"},
      {"downwards", {2, 0}, {2, 4}, "..#...\n..#...\n..#...\n..#...\n......\n"},
      {"a diagonal down", {0, 0}, {4, 4}, "#.....\n.#....\n..#...\n...#..\n......\n"},
      {"a diagonal down and left", {4, 0}, {0, 4}, "....#.\n...#..\n..#...\n.#....\n......\n"},
      {"a shallow slope", {0, 0}, {5, 2}, "##....\n..##..\n....#.\n......\n......\n"},
      {"a line of no length draws nothing", {3, 3}, {3, 3}, "......\n......\n......\n......\n......\n"},
  };
  for (const Case& c : cases) {
    MemoryCanvas canvas(6, 5);
    MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
    ASSERT_TRUE(LineTo(canvas.dc(), c.to.x, c.to.y));
    EXPECT_EQ(canvas.picture(), c.picture) << c.name;
    POINT position{};
    GetCurrentPositionEx(canvas.dc(), &position);
    EXPECT_EQ(position.x, c.to.x) << c.name;
    EXPECT_EQ(position.y, c.to.y) << c.name;
  }
}

TEST(DrawingTest, PenWidthZeroAndOneDrawOnePixelAndTheNullPenNothing) {
  for (int width : {0, 1}) {
    MemoryCanvas canvas(5, 3);
    HPEN pen = CreatePen(PS_SOLID, width, black);
    HGDIOBJ previous = SelectObject(canvas.dc(), pen);
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    // The end is one past the last column; since it is left out, columns 0 to 4 fill the row
    // exactly.
    LineTo(canvas.dc(), 5, 1);
    EXPECT_EQ(canvas.picture(), ".....\n#####\n.....\n") << width;
    SelectObject(canvas.dc(), previous);
    DeleteObject(pen);
  }
  MemoryCanvas canvas(5, 3);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  LineTo(canvas.dc(), 5, 1);
  EXPECT_EQ(canvas.count(black), 0);
}

TEST(DrawingTest, PolylineAndStyledPens) {
  MemoryCanvas canvas(8, 4);
  const POINT points[] = {{0, 0}, {3, 0}, {3, 3}};
  // The corner 3,0 is left out by the first segment and painted as the start of the second. The
  // last point, 3,3, stays empty because nothing follows it.
  ASSERT_TRUE(Polyline(canvas.dc(), points, 3));
  EXPECT_EQ(canvas.picture(), "####....\n...#....\n...#....\n........\n");

  // Blue differs from both the pen and the background colour, so a painted gap cannot be confused
  // with an untouched pixel.
  MemoryCanvas dotted(8, 1, RGB(0, 0, 255));
  HPEN pen = CreatePen(PS_DOT, 1, black);
  SelectObject(dotted.dc(), pen);
  SetBkColor(dotted.dc(), white);
  MoveToEx(dotted.dc(), 0, 0, nullptr);
  LineTo(dotted.dc(), 8, 0);
  // Dots of three on and three off; the gaps take the background colour in OPAQUE mode.
  EXPECT_EQ(dotted.picture(white), "???###??\n") << "opaque gaps";
  EXPECT_EQ(dotted.picture(black), "###???##\n");
  SetBkMode(dotted.dc(), TRANSPARENT);
  RECT all{0, 0, 8, 1};
  // Wipes out the first line with grey. In TRANSPARENT mode the gap at x = 3 must then still show
  // that grey, while x = 6 starts the second dot.
  FillRect(dotted.dc(), &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  MoveToEx(dotted.dc(), 0, 0, nullptr);
  LineTo(dotted.dc(), 8, 0);
  EXPECT_EQ(dotted.at(3, 0), RGB(128, 128, 128));
  EXPECT_EQ(dotted.at(6, 0), black);
  SelectObject(dotted.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(DrawingTest, MixModesCombineThePenWithTheDestination) {
  MemoryCanvas canvas(4, 1, RGB(0x12, 0x34, 0x56));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xFF, 0x00, 0x0F));
  SelectObject(canvas.dc(), pen);
  EXPECT_EQ(SetROP2(canvas.dc(), R2_XORPEN), R2_COPYPEN);
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 2, 0);
  // Channel by channel, 0x12 ^ 0xFF is 0xED, 0x34 ^ 0x00 stays 0x34 and 0x56 ^ 0x0F is 0x59. The
  // line ends at x = 2, which therefore keeps the start colour.
  EXPECT_EQ(canvas.at(0, 0), RGB(0x12 ^ 0xFF, 0x34, 0x56 ^ 0x0F));
  EXPECT_EQ(canvas.at(2, 0), RGB(0x12, 0x34, 0x56));
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 2, 0);
  EXPECT_EQ(canvas.at(0, 0), RGB(0x12, 0x34, 0x56)) << "xor twice restores";
  // R2_NOT ignores the pen and inverts the target: 0x12 becomes 0xED, 0x34 becomes 0xCB and 0x56
  // becomes 0xA9.
  SetROP2(canvas.dc(), R2_NOT);
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 1, 0);
  EXPECT_EQ(canvas.at(0, 0), RGB(0xED, 0xCB, 0xA9));
  SetROP2(canvas.dc(), R2_MASKPEN);
  // Uses x = 3, which no earlier line has touched. R2_MASKPEN ands pen and target, so green
  // vanishes and blue keeps its low four bits, 0x06.
  MoveToEx(canvas.dc(), 3, 0, nullptr);
  LineTo(canvas.dc(), 4, 0);
  EXPECT_EQ(canvas.at(3, 0), RGB(0x12, 0x00, 0x06));
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(DrawingTest, FillsAreHalfOpen) {
  MemoryCanvas canvas(6, 5);
  // Right and bottom are excluded: columns 1 to 3 and rows 1 to 2 are painted.
  RECT rect{1, 1, 4, 3};
  ASSERT_EQ(FillRect(canvas.dc(), &rect, blackBrush()), 1);
  EXPECT_EQ(canvas.picture(), "......\n.###..\n.###..\n......\n......\n");

  MemoryCanvas framed(6, 5);
  RECT frame{0, 0, 5, 4};
  ASSERT_EQ(FrameRect(framed.dc(), &frame, blackBrush()), 1);
  EXPECT_EQ(framed.picture(), "#####.\n#...#.\n#...#.\n#####.\n......\n");

  MemoryCanvas patterned(4, 2);
  SelectObject(patterned.dc(), blackBrush());
  // PatBlt takes a width and a height, not a right and bottom edge as the RECT calls do.
  ASSERT_TRUE(PatBlt(patterned.dc(), 1, 0, 2, 2, PATCOPY));
  EXPECT_EQ(patterned.picture(), ".##.\n.##.\n");
  // Inverts just the first two pixels of the row, turning .##. into #.#. without using the brush.
  ASSERT_TRUE(PatBlt(patterned.dc(), 0, 0, 2, 1, DSTINVERT));
  EXPECT_EQ(patterned.picture(), "#.#.\n.##.\n");
  ASSERT_TRUE(PatBlt(patterned.dc(), 0, 1, 4, 1, WHITENESS));
  EXPECT_EQ(patterned.picture(), "#.#.\n....\n");
  EXPECT_FALSE(PatBlt(patterned.dc(), 0, 0, 1, 1, SRCCOPY)) << "PatBlt takes no source";

  RECT inverted{2, 0, 4, 2};
  ASSERT_TRUE(InvertRect(patterned.dc(), &inverted));
  EXPECT_EQ(patterned.picture(), "#..#\n..##\n");
}

TEST(DrawingTest, SystemColourIndexesServeAsBrushes) {
  MemoryCanvas canvas(2, 1);
  RECT rect{0, 0, 1, 1};
  // A system colour index plus one may stand in for a brush handle. The one added keeps index 0
  // from looking like a null handle.
  FillRect(canvas.dc(), &rect, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(canvas.at(0, 0), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(canvas.at(1, 0), white);
}

TEST(DrawingTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  MemoryCanvas canvas(6, 5);
  SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
  ASSERT_TRUE(Rectangle(canvas.dc(), 0, 0, 5, 4));
  EXPECT_EQ(canvas.picture(), "#####.\n#???#.\n#???#.\n#####.\n......\n");
  EXPECT_EQ(canvas.at(2, 2), RGB(128, 128, 128));

  MemoryCanvas nullPen(6, 5);
  SelectObject(nullPen.dc(), GetStockObject(NULL_PEN));
  SelectObject(nullPen.dc(), blackBrush());
  // With no outline the right and bottom rows that the pen would have taken stay unpainted, so 5 x
  // 4 shrinks to 4 x 3.
  Rectangle(nullPen.dc(), 0, 0, 5, 4);
  EXPECT_EQ(nullPen.picture(), "####..\n####..\n####..\n......\n......\n") << "one pixel smaller without a pen";

  MemoryCanvas hollow(6, 5);
  SelectObject(hollow.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(hollow.dc(), 1, 1, 4, 4);
  EXPECT_EQ(hollow.picture(), "......\n.###..\n.#.#..\n.###..\n......\n");

  MemoryCanvas thick(9, 9);
  // PS_INSIDEFRAME keeps both pixels of the pen within the rectangle. The box covers 1 to 6, the
  // frame takes 1, 2, 5 and 6, and a 2 x 2 hole is left.
  HPEN pen = CreatePen(PS_INSIDEFRAME, 2, black);
  SelectObject(thick.dc(), pen);
  SelectObject(thick.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(thick.dc(), 1, 1, 7, 7);
  EXPECT_EQ(thick.picture(),
            ".........\n.######..\n.######..\n.##..##..\n.##..##..\n.######..\n.######..\n.........\n.........\n");
  SelectObject(thick.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(DrawingTest, PolygonFillsTheInsideAndOutlinesEveryEdge) {
  MemoryCanvas canvas(6, 6);
  SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
  // Four points suffice, as the closing edge back to the first is added. The outline runs through
  // the vertices themselves, so column 4 and row 4 are painted, unlike with Rectangle.
  const POINT square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  ASSERT_TRUE(Polygon(canvas.dc(), square, 4));
  EXPECT_EQ(canvas.picture(), "#####.\n#???#.\n#???#.\n#???#.\n#####.\n......\n");
}

TEST(DrawingTest, DrawingStaysInsideTheClipRegion) {
  MemoryCanvas canvas(6, 4);
  HRGN left = CreateRectRgn(0, 0, 2, 4);
  HRGN right = CreateRectRgn(4, 1, 6, 3);
  // The destination is also a source; left ends up holding both pieces.
  CombineRgn(left, left, right, RGN_OR);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), left), COMPLEXREGION);
  RECT all{0, 0, 6, 4};
  FillRect(canvas.dc(), &all, blackBrush());
  EXPECT_EQ(canvas.picture(), "##....\n##..##\n##..##\n##....\n");
  // Drops the first clip, otherwise the exclusion would cut into it. What remains is columns 0 and
  // 5, the ones that turn grey.
  SelectClipRgn(canvas.dc(), nullptr);
  ExcludeClipRect(canvas.dc(), 1, 0, 5, 4);
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  EXPECT_EQ(canvas.picture(), "?#...?\n?#..#?\n?#..#?\n?#...?\n");
  DeleteObject(left);
  DeleteObject(right);
}

TEST(DrawingTest, FocusRectanglesInvertEveryOtherPixelAndUndoThemselves) {
  MemoryCanvas canvas(6, 5);
  RECT rect{0, 0, 6, 5};
  ASSERT_TRUE(DrawFocusRect(canvas.dc(), &rect));
  // The border pixels where x + y is even are inverted: 0, 2 and 4 in the first row, then 5 in the
  // second. Inverting the same pixels again brings back all 30 white ones.
  EXPECT_EQ(canvas.picture(), "#.#.#.\n.....#\n#.....\n.....#\n#.#.#.\n");
  DrawFocusRect(canvas.dc(), &rect);
  EXPECT_EQ(canvas.count(white), 30);
}
