/*
 * Draws classic edges, buttons, scroll arrows and disabled images on small canvases and compares
 * the pixels with system colours or text pictures. Expected colours come from GetSysColor and not
 * from fixed values, so the checks hold for whatever scheme it reports. Canvases often start in a
 * colour that the drawing does not use, which makes untouched pixels visible.
 */
#include "platform/gdi/classiclook.h"

#include <gtest/gtest.h>

#include "pixels.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"

using gditest::black;
using gditest::MemoryCanvas;
using gditest::white;

TEST(ClassicLookTest, EdgesUseTheClassicColours) {
  MemoryCanvas canvas(6, 6);
  RECT rect{0, 0, 6, 6};
  // The edge is two pixels thick, so BF_ADJUST moves each side in by two: 0 to 6 becomes 2 to 4.
  ASSERT_TRUE(DrawEdge(canvas.dc(), &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
  EXPECT_EQ(rect.left, 2);
  EXPECT_EQ(rect.top, 2);
  EXPECT_EQ(rect.right, 4);
  EXPECT_EQ(rect.bottom, 4);
  struct Probe {
    const char* name;
    int x;
    int y;
    int color;
  };
  // The bottom and right sides own the shared corners: (5, 0) and (0, 5) are light although they
  // also lie on the top and left sides. The inner ring follows the same rule at (4, 1) and (1, 4).
  const Probe probes[] = {
      {"top left corner", 0, 0, COLOR_BTNSHADOW},
      {"top edge before the corner", 4, 0, COLOR_BTNSHADOW},
      {"top right corner", 5, 0, COLOR_BTNHIGHLIGHT},
      {"bottom left corner", 0, 5, COLOR_BTNHIGHLIGHT},
      {"bottom right corner", 5, 5, COLOR_BTNHIGHLIGHT},
      {"inner top left", 1, 1, COLOR_3DDKSHADOW},
      {"inner top right", 4, 1, COLOR_3DLIGHT},
      {"inner bottom left", 1, 4, COLOR_3DLIGHT},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.name);
    EXPECT_EQ(canvas.at(probe.x, probe.y), GetSysColor(probe.color)) << probe.x << "," << probe.y;
  }
  EXPECT_EQ(canvas.at(2, 2), white) << "no middle without BF_MIDDLE";

  MemoryCanvas raised(4, 4);
  RECT area{0, 0, 4, 4};
  // Two rings use up all four pixels each way, so BF_MIDDLE has nothing left to fill, and (1, 1)
  // and (2, 2) belong to the inner ring.
  DrawEdge(raised.dc(), &area, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  EXPECT_EQ(raised.at(0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(raised.at(3, 3), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(raised.at(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(raised.at(2, 2), GetSysColor(COLOR_BTNSHADOW));

  MemoryCanvas partial(4, 3, RGB(1, 2, 3));
  RECT bottom{0, 0, 4, 3};
  // One outer edge and one side give a single line in the last row. No shadow colour may appear,
  // as that belongs to the top and left.
  DrawEdge(partial.dc(), &bottom, BDR_SUNKENOUTER, BF_BOTTOM);
  EXPECT_EQ(partial.picture(GetSysColor(COLOR_BTNHIGHLIGHT)), "....\n....\n####\n");
  EXPECT_EQ(partial.count(GetSysColor(COLOR_BTNSHADOW)), 0);
}

TEST(ClassicLookTest, CheckBoxesShowTheirState) {
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  MemoryCanvas canvas(13, 13, RGB(1, 2, 3));
  RECT box{0, 0, 13, 13};
  ASSERT_TRUE(DrawFrameControl(canvas.dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
  RECT mark{3, 3, 10, 10};
  // In the picture '#' is ink. Each of the seven columns holds three ink pixels in a row, stepping
  // down to the third column and then up to the right.
  EXPECT_EQ(canvas.picture(mark, ink),
            "??????#\n?????##\n#???###\n##?###?\n#####??\n?###???\n??#????\n");
  EXPECT_EQ(canvas.at(2, 2), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(canvas.at(0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(canvas.at(12, 12), GetSysColor(COLOR_BTNHIGHLIGHT));

  MemoryCanvas inactive(13, 13);
  DrawFrameControl(inactive.dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
  // This is the top right pixel of the mark, column 6 of the picture at 3 + 6 = 9. Inactive boxes
  // show it in the shadow colour on the button face.
  EXPECT_EQ(inactive.at(9, 3), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(inactive.at(4, 3), GetSysColor(COLOR_BTNFACE));

  MemoryCanvas unchecked(13, 13);
  DrawFrameControl(unchecked.dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK);
  EXPECT_EQ(unchecked.count(ink), 0);
}

TEST(ClassicLookTest, RadioButtonsAndPushButtons) {
  MemoryCanvas radio(12, 12, RGB(1, 2, 3));
  RECT box{0, 0, 12, 12};
  DrawFrameControl(radio.dc(), &box, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_EQ(radio.picture(RECT{0, 0, 12, 1}, GetSysColor(COLOR_BTNSHADOW)), "....####....\n");
  // The dot is a 4 x 4 square without its corners, centred in the 12 pixels.
  EXPECT_EQ(radio.picture(RECT{4, 4, 8, 8}, GetSysColor(COLOR_WINDOWTEXT)), "?##?\n####\n####\n?##?\n");
  EXPECT_EQ(radio.at(11, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(radio.at(1, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(radio.at(0, 0), RGB(1, 2, 3)) << "corners untouched";

  MemoryCanvas push(10, 8);
  RECT face{0, 0, 10, 8};
  DrawFrameControl(push.dc(), &face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
  EXPECT_EQ(face.left, 2);
  EXPECT_EQ(face.bottom, 6);
  // The highlight is outermost on a push button, unlike EDGE_RAISED above, which has COLOR_3DLIGHT
  // there and the highlight inside.
  EXPECT_EQ(push.at(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(push.at(9, 7), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(push.at(5, 4), GetSysColor(COLOR_BTNFACE));
  RECT pressed{0, 0, 10, 8};
  // This is drawn over the raised button, so the corner has to change from highlight to shadow.
  DrawFrameControl(push.dc(), &pressed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  EXPECT_EQ(push.at(0, 0), GetSysColor(COLOR_BTNSHADOW));
}

TEST(ClassicLookTest, ScrollArrowsPointTheirWay) {
  const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  MemoryCanvas up(16, 16);
  RECT box{0, 0, 16, 16};
  DrawFrameControl(up.dc(), &box, DFC_SCROLL, DFCS_SCROLLUP);
  // The arrow is seven pixels wide and four high, growing by two a row: 1, 3, 5, 7. The right
  // arrow is the same shape turned a quarter.
  EXPECT_EQ(up.picture(RECT{4, 6, 11, 10}, ink), "???#???\n??###??\n?#####?\n#######\n");
  MemoryCanvas right(16, 16);
  DrawFrameControl(right.dc(), &box, DFC_SCROLL, DFCS_SCROLLRIGHT);
  EXPECT_EQ(right.picture(RECT{6, 4, 10, 11}, ink), "#???\n##??\n###?\n####\n###?\n##??\n#???\n");
  MemoryCanvas grey(16, 16);
  DrawFrameControl(grey.dc(), &box, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE);
  EXPECT_EQ(grey.count(ink), 0);
  EXPECT_EQ(grey.at(4, 6), GetSysColor(COLOR_BTNSHADOW));
  // An inactive arrow has a highlight copy one pixel right and down: the shadow's top row ends at
  // (10, 6), so its copy shows at (11, 7).
  EXPECT_EQ(grey.at(11, 7), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST(ClassicLookTest, DisabledImagesAreEmbossed) {
  // A 3 x 2 bitmap: black, white and the face colour in the top row, dark grey below.
  HBITMAP image = CreateBitmap(3, 2, 1, 32, nullptr);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(source, image);
  SetPixel(source, 0, 0, black);
  SetPixel(source, 1, 0, white);
  SetPixel(source, 2, 0, GetSysColor(COLOR_BTNFACE));
  for (int x = 0; x < 3; ++x) SetPixel(source, x, 1, RGB(64, 64, 64));
  // The bitmap is taken out of this DC before DrawState gets it, since a bitmap can be selected
  // into only one DC at a time.
  SelectObject(source, previous);
  DeleteDC(source);

  const COLORREF field = RGB(9, 9, 9);
  MemoryCanvas canvas(5, 4, field);
  // Size 0 by 0 means the bitmap's own size. Drawn at (1, 1) with a copy one pixel further, the 3
  // x 2 image just fits the 5 x 4 canvas.
  ASSERT_TRUE(DrawState(canvas.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(image), 0, 1, 1, 0, 0,
                        DST_BITMAP | DSS_DISABLED));
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Black and dark grey count as ink, while white and the face colour leave the field alone. The
  // shadow lies over the highlight: both reach (2, 2), and shadow wins there.
  const COLORREF expected[4][5] = {
      {field, field, field, field, field},
      {field, shadow, field, field, field},
      {field, shadow, shadow, shadow, field},
      {field, field, light, light, light},
  };
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.at(x, y), expected[y][x]) << x << "," << y;
  }
  MemoryCanvas plain(5, 4, field);
  DrawState(plain.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(image), 0, 1, 1, 0, 0, DST_BITMAP);
  // Without DSS_DISABLED the white and face pixels are copied as they are.
  EXPECT_EQ(plain.at(2, 1), white);
  EXPECT_EQ(plain.at(3, 1), GetSysColor(COLOR_BTNFACE));
  DeleteObject(image);
}
