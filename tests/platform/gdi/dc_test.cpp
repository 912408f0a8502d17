/*
 * Checks device contexts by calling GDI and reading the state back: save and restore, setters that
 * answer the old value, device capabilities, mapping between logical and device units, and
 * clipping. The save tests flatten a DC into one text with stateOf, disturb it with
 * changeEverything and compare texts after restoring. The mapping tests send points through
 * toDevice and toLogical, and the clip tests read boxes back in logical units. Within a test the
 * steps build on the DC state left by the earlier ones, so moving a call changes the numbers
 * expected after it.
 */
#include "platform/gdi/dc.h"

#include <gtest/gtest.h>

#include <string>

#include "pixels.h"
#include "platform/core/lasterror.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"

using gditest::black;
using gditest::describe;
using gditest::MemoryCanvas;

namespace {

// The point comes in by value and is converted in place, so the caller's point stays as it was and
// the result can be used directly in an expectation.
POINT toDevice(HDC dc, POINT point) {
  LPtoDP(dc, &point, 1);
  return point;
}

POINT toLogical(HDC dc, POINT point) {
  DPtoLP(dc, &point, 1);
  return point;
}

// Everything SaveDC keeps, as one comparable text.
std::string stateOf(HDC dc) {
  POINT windowOrg{};
  POINT viewportOrg{};
  POINT position{};
  POINT brushOrg{};
  SIZE windowExt{};
  GetWindowOrgEx(dc, &windowOrg);
  GetViewportOrgEx(dc, &viewportOrg);
  GetCurrentPositionEx(dc, &position);
  GetBrushOrgEx(dc, &brushOrg);
  GetWindowExtEx(dc, &windowExt);
  // The box comes back in logical units, so this part of the text reacts to the origins and
  // mapping mode as well as to the clip region.
  RECT clip{};
  int clipKind = GetClipBox(dc, &clip);
  // Handles are compared by value: two states match when the very same objects are selected, not
  // merely objects that look alike.
  auto handle = [](HGDIOBJ object) { return std::to_string(reinterpret_cast<std::uintptr_t>(object)); };
  return handle(GetCurrentObject(dc, OBJ_PEN)) + " " + handle(GetCurrentObject(dc, OBJ_BRUSH)) + " " +
         handle(GetCurrentObject(dc, OBJ_FONT)) + " " + std::to_string(GetTextColor(dc)) + " " +
         std::to_string(GetBkColor(dc)) + " " + std::to_string(GetBkMode(dc)) + " " + std::to_string(GetROP2(dc)) +
         " " + std::to_string(GetMapMode(dc)) + " " + std::to_string(GetTextAlign(dc)) + " " +
         std::to_string(windowOrg.x) + "," + std::to_string(windowOrg.y) + " " + std::to_string(viewportOrg.x) + "," +
         std::to_string(viewportOrg.y) + " " + std::to_string(windowExt.cx) + " " + std::to_string(position.x) + " " +
         std::to_string(brushOrg.x) + " " + std::to_string(clipKind) + ":" + describe(clip);
}

void changeEverything(HDC dc, HGDIOBJ pen, HGDIOBJ brush, HGDIOBJ font) {
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SelectObject(dc, font);
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkColor(dc, RGB(4, 5, 6));
  SetBkMode(dc, TRANSPARENT);
  SetROP2(dc, R2_XORPEN);
  // The scalable mode has to come before the window extent. In MM_TEXT SetWindowExtEx reports
  // success but changes nothing, so the extent of 7 would be lost.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 7, 7, nullptr);
  SetTextAlign(dc, TA_RIGHT);
  SetWindowOrgEx(dc, 10, 20, nullptr);
  SetViewportOrgEx(dc, 3, 4, nullptr);
  MoveToEx(dc, 9, 9, nullptr);
  SetBrushOrgEx(dc, 2, 2, nullptr);
  // The rectangle is logical, so it depends on the origins set above: its corner 10,20 equals the
  // window origin and lands on the viewport origin, device 3,4. Clipping before the origins moved
  // would cut out another part of the bitmap.
  IntersectClipRect(dc, 10, 20, 80, 90);
}

}  // namespace

TEST(DcStateTest, RestoreDCBringsBackEverySavedPart) {
  MemoryCanvas canvas(50, 50);
  HDC dc = canvas.dc();
  HPEN pen = CreatePen(PS_DASH, 1, RGB(9, 9, 9));
  HBRUSH brush = CreateSolidBrush(RGB(8, 8, 8));
  HFONT font = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  std::string first = stateOf(dc);
  EXPECT_EQ(SaveDC(dc), 1);
  changeEverything(dc, pen, brush, font);
  std::string second = stateOf(dc);
  // Guards the comparison itself: if the changes left the text as it was, the later match with the
  // first state would prove nothing.
  EXPECT_NE(second, first);
  EXPECT_EQ(SaveDC(dc), 2);
  // Makes the third saved state differ from the second, so that stopping one level too early would
  // show up in the text.
  SelectObject(dc, GetStockObject(NULL_PEN));
  SetMapMode(dc, MM_TEXT);
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(SaveDC(dc), 3);
  // Minus one means the most recent save. The first call pops level 3, the second pops level 2,
  // which holds the state recorded in second.
  ASSERT_TRUE(RestoreDC(dc, -1));
  ASSERT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(stateOf(dc), second);
  // A positive number names a level outright. Going back to it also uses it up, so the stack is
  // empty afterwards and both calls below fail.
  ASSERT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(stateOf(dc), first);
  EXPECT_FALSE(RestoreDC(dc, 1)) << "level 1 is gone";
  EXPECT_FALSE(RestoreDC(dc, -1));
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(font);
}

// Relies on the rule that a bitmap can be selected into one memory DC at a time. A second DC
// serves as the probe: it is refused the bitmap while the canvas holds it and gets it once the
// restore has put the canvas's own bitmap back.
TEST(DcStateTest, RestoringBringsBackTheSelectedBitmap) {
  MemoryCanvas canvas(4, 4);
  HBITMAP other = CreateBitmap(2, 2, 1, 32, nullptr);
  int level = SaveDC(canvas.dc());
  SelectObject(canvas.dc(), other);
  HDC second = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(second, other), nullptr) << "selected in another DC";
  RestoreDC(canvas.dc(), level);
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BITMAP), canvas.bitmap());
  EXPECT_NE(SelectObject(second, other), nullptr) << "free again after the restore";
  // The second DC now holds the bitmap, so it goes first and the bitmap can then be deleted
  // unselected.
  DeleteDC(second);
  DeleteObject(other);
}

TEST(DcStateTest, ModesAndColoursAnswerWhatTheyReplace) {
  MemoryCanvas canvas(2, 2);
  HDC dc = canvas.dc();
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  // 7 is neither OPAQUE nor TRANSPARENT, and the refusal is answered with 0, which cannot be
  // mistaken for a previous mode.
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(SetBkColor(dc, RGB(1, 1, 1)), RGB(255, 255, 255));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(dc, RGB(2, 2, 2)), RGB(0, 0, 0));
  // Mix modes are numbered from 1, so 0 is out of range as an argument and free to mean failure as
  // a result.
  EXPECT_EQ(SetROP2(dc, 0), 0);
  EXPECT_EQ(GetTextColor(nullptr), CLR_INVALID);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_FALSE(DeleteObject(dc)) << "DCs go with DeleteDC";
}

TEST(DcStateTest, ANewMemoryDCHoldsAOnePixelMonochromeBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAP bitmap{};
  ASSERT_EQ(GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof bitmap, &bitmap), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(bitmap.bmWidth, 1);
  EXPECT_EQ(bitmap.bmHeight, 1);
  EXPECT_EQ(bitmap.bmBitsPixel, 1);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  RECT clip{};
  EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
  // Without a clip region the box is the whole surface, here the single pixel of the default
  // bitmap.
  EXPECT_EQ(describe(clip), "0,0,1,1");
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
}

TEST(DcCapsTest, TheScreenIsNinetySixDotsPerInch) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
  // Compared with the system metrics instead of fixed numbers, so the check holds whatever screen
  // size is in force at this point.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), GetSystemMetrics(SM_CYSCREEN));
  platform::setScreenSize(1024, 768);
  // 1024 / 96 * 25.4 is 270.9 millimetres, which rounds to 271. The DC was created before the size
  // changed, so the capability has to follow the current screen.
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 271) << "1024 pixels at 96 per inch";
  EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHBLT, 0);
  DeleteDC(dc);
}

TEST(MappingTest, TextModeMovesOriginsOnly) {
  MemoryCanvas canvas(2, 2);
  HDC dc = canvas.dc();
  POINT previous{};
  SetWindowOrgEx(dc, 100, 50, nullptr);
  SetViewportOrgEx(dc, 10, 20, &previous);
  EXPECT_EQ(previous.x, 0);
  // In MM_TEXT a device point is the logical one minus the window origin plus the viewport origin:
  // 105 - 100 + 10 = 15 and 52 - 50 + 20 = 22. The way back must give the same pair.
  POINT device = toDevice(dc, POINT{105, 52});
  EXPECT_EQ(device.x, 15);
  EXPECT_EQ(device.y, 22);
  POINT logical = toLogical(dc, POINT{15, 22});
  EXPECT_EQ(logical.x, 105);
  EXPECT_EQ(logical.y, 52);
  EXPECT_TRUE(SetWindowExtEx(dc, 5, 5, nullptr)) << "ignored outside the scalable modes";
  SIZE extent{};
  GetWindowExtEx(dc, &extent);
  EXPECT_EQ(extent.cx, 1);
  // Brings the window origin back to 0,0, so the viewport origin of 10 is what remains of the
  // shift.
  OffsetWindowOrgEx(dc, -100, -50, nullptr);
  EXPECT_EQ(toDevice(dc, POINT{0, 0}).x, 10);
}

// In these modes a length becomes pixels as value * 96 / units per inch, and y changes sign
// because logical y grows upwards. In thousandths, 500,250 gives 48,-24. Rounding goes to the
// nearest pixel: 5 is 0.48 and becomes 0, 6 is 0.576 and becomes 1.
TEST(MappingTest, FixedUnitsMeasureLengthWithYUp) {
  struct Case {
    const char* name;
    int mode;
    POINT logical;
    POINT device;
  };
  const Case cases[] = {
      {"an inch in thousandths", MM_HIENGLISH, {1000, -1000}, {96, 96}},
      {"half an inch, y up", MM_HIENGLISH, {500, 250}, {48, -24}},
      {"an inch in hundredths", MM_LOENGLISH, {100, -50}, {96, 48}},
      {"an inch in tenths of a millimetre", MM_LOMETRIC, {254, -254}, {96, 96}},
      {"an inch in hundredths of a millimetre", MM_HIMETRIC, {2540, 0}, {96, 0}},
      {"an inch in twips", MM_TWIPS, {1440, -720}, {96, 48}},
      {"just under half a pixel rounds down", MM_HIENGLISH, {5, 0}, {0, 0}},
      {"just over half a pixel rounds up", MM_HIENGLISH, {6, 0}, {1, 0}},
  };
  for (const Case& c : cases) {
    // A fresh canvas per case keeps the previous mode at MM_TEXT, which the next line expects as
    // the answer.
    MemoryCanvas canvas(2, 2);
    EXPECT_EQ(SetMapMode(canvas.dc(), c.mode), MM_TEXT);
    POINT device = toDevice(canvas.dc(), c.logical);
    EXPECT_EQ(device.x, c.device.x) << c.name;
    EXPECT_EQ(device.y, c.device.y) << c.name;
  }
  MemoryCanvas canvas(200, 200);
  SetMapMode(canvas.dc(), MM_HIENGLISH);
  // The bottom is negative because y points up; with +1000 the square would lie above the bitmap
  // and nothing would be painted.
  RECT inch{0, 0, 1000, -1000};
  FillRect(canvas.dc(), &inch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.count(black), 96 * 96);
  RECT clip{};
  // 200 pixels * 1000 / 96 is 2083.3, hence 2083. The box is put in order after conversion, so the
  // negative value comes first as its top.
  GetClipBox(canvas.dc(), &clip);
  EXPECT_EQ(describe(clip), "0,-2083,2083,0") << "200 pixels down is -2083 thousandths";
}

TEST(MappingTest, IsotropicKeepsOneScaleAndAnisotropicTwo) {
  MemoryCanvas canvas(2, 2);
  HDC dc = canvas.dc();
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 100, 100, nullptr);
  // The window extent must already be set, because the viewport is fitted against it. The scales
  // asked for are 200/100 = 2 and 400/100 = 4; the smaller wins, so the height becomes 200 and
  // keeps its minus sign.
  SetViewportExtEx(dc, 200, -400, nullptr);
  SIZE viewport{};
  GetViewportExtEx(dc, &viewport);
  EXPECT_EQ(viewport.cx, 200);
  EXPECT_EQ(viewport.cy, -200) << "the larger extent shrinks to the smaller scale";
  POINT device = toDevice(dc, POINT{10, 10});
  EXPECT_EQ(device.x, 20);
  EXPECT_EQ(device.y, -20);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetViewportExtEx(dc, 200, 400, nullptr);
  device = toDevice(dc, POINT{10, 10});
  EXPECT_EQ(device.x, 20);
  EXPECT_EQ(device.y, 40);
  // Doubles the horizontal window extent from 100 to 200. The scale drops from 2 to 1, and x = 10
  // now maps to 10.
  ScaleWindowExtEx(dc, 2, 1, 1, 1, nullptr);
  EXPECT_EQ(toDevice(dc, POINT{10, 10}).x, 10);
  // The window extent is the divisor of the scale, so zero is refused.
  EXPECT_FALSE(SetWindowExtEx(dc, 0, 5, nullptr));
}

TEST(ClipTest, ClipRegionsCombineAndAnswerLogicalBoxes) {
  MemoryCanvas canvas(100, 80);
  HDC dc = canvas.dc();
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(describe(box), "0,0,100,80");
  HRGN none = CreateRectRgn(0, 0, 0, 0);
  // 0 means that no clip region has been set, although the clip box already answers the whole
  // bitmap.
  EXPECT_EQ(GetClipRgn(dc, none), 0);
  EXPECT_EQ(IntersectClipRect(dc, 10, 10, 50, 50), SIMPLEREGION);
  EXPECT_EQ(ExcludeClipRect(dc, 20, 20, 30, 30), COMPLEXREGION);
  GetClipBox(dc, &box);
  EXPECT_EQ(describe(box), "10,10,50,50");
  EXPECT_TRUE(PtVisible(dc, 10, 10));
  EXPECT_FALSE(PtVisible(dc, 25, 25));
  EXPECT_FALSE(PtVisible(dc, 50, 10)) << "right edge left out";
  RECT hole{21, 21, 29, 29};
  EXPECT_FALSE(RectVisible(dc, &hole));
  RECT across{5, 5, 11, 11};
  EXPECT_TRUE(RectVisible(dc, &across));
  // Now 1, and the region is copied into the handle passed in. The square with a hole splits into
  // four rectangles: a band above the hole, one piece on either side of it, and a band below.
  EXPECT_EQ(GetClipRgn(dc, none), 1);
  EXPECT_EQ(platform::regionRects(none).size(), 4u);

  // The clip region stays where it is on the device; its logical box moves by the new origin, so
  // 10 reads as 20.
  SetWindowOrgEx(dc, 10, 10, nullptr);
  GetClipBox(dc, &box);
  EXPECT_EQ(describe(box), "20,20,60,60") << "the box follows the window origin";
  OffsetClipRgn(dc, 5, 0);
  GetClipBox(dc, &box);
  EXPECT_EQ(describe(box), "25,20,65,60");

  // A region given here is in device units. The clip covers 15,10 to 55,50 on the device, the
  // union with 0,0,90,15 spans 0,0 to 90,50, and adding the window origin gives 10,10,100,60.
  HRGN wide = CreateRectRgn(0, 0, 90, 15);
  EXPECT_EQ(ExtSelectClipRgn(dc, wide, RGN_OR), COMPLEXREGION);
  GetClipBox(dc, &box);
  EXPECT_EQ(describe(box), "10,10,100,60");
  // A null region with RGN_COPY removes the clip, and the whole 100 x 80 bitmap shows again,
  // shifted by the origin. The other modes need a region to combine with, so RGN_AND fails below.
  EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_COPY), SIMPLEREGION);
  GetClipBox(dc, &box);
  EXPECT_EQ(describe(box), "10,10,110,90");
  EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_AND), ERROR);
  HRGN outside = CreateRectRgn(200, 200, 300, 300);
  EXPECT_EQ(SelectClipRgn(dc, outside), NULLREGION);
  EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
  DeleteObject(none);
  DeleteObject(wide);
  DeleteObject(outside);
}
