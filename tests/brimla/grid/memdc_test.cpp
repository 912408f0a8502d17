/*
 * Draws red through a CMemDC onto a small white bitmap and reads pixels back to check what
 * arrives. Each test opens the buffer in an inner scope, because its destructor is what delivers
 * the off-screen picture to the target. Three colours tell the zones apart: red was drawn, kBack
 * is the rectangle's background, and white was left untouched.
 */
#include "brimla/grid/memdc.h"

#include <gtest/gtest.h>

#include "platform/gdi/bitmaps.h"
#include "platform/win/paint.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBack = RGB(10, 20, 30);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A 40 by 30 white bitmap in a memory DC whose background colour is kBack.
class Target {
 public:
  explicit Target(BOOL printing) {
    screen.Attach(::GetDC(nullptr));
    dc.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, 40, 30);
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 40, 30, kWhite);
    // Set after the fill, because FillSolidRect in MFC leaves its own colour behind as the
    // background colour; the other way round kBack would be lost.
    dc.SetBkColor(kBack);
    dc.m_bPrinting = printing;
  }
  ~Target() {
    // A bitmap can't be deleted while it is selected, and bitmap is destroyed before dc, so the
    // old one goes back in first. The screen handle came from GetDC, so it is detached and
    // released instead of being left for the CDC destructor to delete.
    dc.SelectObject(old);
    ::ReleaseDC(nullptr, screen.Detach());
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  CDC screen;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

TEST(MemDC, DrawingReachesTheTargetOnlyInsideTheRectangleAndWhenTheBufferGoesUnlessPrinting) {
  struct Case {
    const char* what;
    BOOL printing;
    COLORREF drawnWhileOpen;  // the target at the drawn point before the buffer goes
  };
  const Case cases[] = {
      {"off screen", FALSE, kWhite},
      {"printing draws straight through", TRUE, kRed},
  };
  for (const Case& c : cases) {
    Target target(c.printing);
    const CRect area(10, 10, 30, 20);
    {
      CMemDC buffer(&target.dc, &area);
      buffer.FillSolidRect(12, 12, 5, 5, kRed);
      EXPECT_EQ(buffer.GetPixel(13, 13), kRed) << c.what;
      EXPECT_EQ(target.dc.GetPixel(13, 13), c.drawnWhileOpen) << c.what;
    }
    EXPECT_EQ(target.dc.GetPixel(13, 13), kRed) << c.what;
    EXPECT_EQ(target.dc.GetPixel(11, 11), kBack) << c.what << ": the rectangle starts in the background colour";
    // The last pixel inside: right 30 and bottom 20 are exclusive, so x = 30 is already outside.
    EXPECT_EQ(target.dc.GetPixel(29, 19), kBack) << c.what;
    EXPECT_EQ(target.dc.GetPixel(5, 5), kWhite) << c.what << ": outside the rectangle";
    EXPECT_EQ(target.dc.GetPixel(30, 15), kWhite) << c.what << ": right of the rectangle";
  }
}

TEST(MemDC, WithoutARectangleTheTargetsClipBoxIsBuffered) {
  Target target(FALSE);
  target.dc.IntersectClipRect(0, 0, 20, 10);
  {
    CMemDC buffer(&target.dc);
    buffer.FillSolidRect(0, 0, 40, 30, kRed);
  }
  // GetPixel answers CLR_INVALID outside the clip region, so the clip has to go before (20, 9) and
  // (5, 10) can be read.
  target.dc.SelectClipRgn(nullptr);
  EXPECT_EQ(target.dc.GetPixel(19, 9), kRed);
  EXPECT_EQ(target.dc.GetPixel(20, 9), kWhite);
  EXPECT_EQ(target.dc.GetPixel(5, 10), kWhite);
}

TEST(MemDC, TheBufferTakesTheTargetsMappingSoLogicalPointsLandWhereTheTargetHasThem) {
  struct Case {
    const char* what;
    POINT windowOrigin;  // of the target
    int scale;           // device pixels per logical unit (MM_ANISOTROPIC when above 1)
    CRect area;          // logical
    POINT drawn;         // logical, inside the area
    POINT outside;       // logical, outside the area
  };
  // In the last case logical (5, 4) maps to device ((5 + 4) * 2, (4 + 2) * 2) = (18, 12), so the
  // drawn unit covers pixels 18 to 19 by 12 to 13.
  const Case cases[] = {
      {"a scrolled view", {100, 50}, 1, CRect(110, 60, 130, 70), {112, 62}, {105, 55}},
      {"twice the size", {0, 0}, 2, CRect(2, 2, 12, 10), {3, 3}, {14, 3}},
      {"scrolled and scaled", {-4, -2}, 2, CRect(0, 0, 8, 6), {5, 4}, {9, 4}},
  };
  for (const Case& c : cases) {
    Target target(FALSE);
    if (c.scale > 1) {
      // The mode comes first, as MM_TEXT ignores attempts to set the extents.
      target.dc.SetMapMode(MM_ANISOTROPIC);
      target.dc.SetWindowExt(1, 1);
      target.dc.SetViewportExt(c.scale, c.scale);
    }
    target.dc.SetWindowOrg(c.windowOrigin.x, c.windowOrigin.y);
    {
      CMemDC buffer(&target.dc, &c.area);
      buffer.FillSolidRect(c.drawn.x, c.drawn.y, 1, 1, kRed);
    }
    EXPECT_EQ(target.dc.GetPixel(c.drawn.x, c.drawn.y), kRed) << c.what;
    EXPECT_EQ(target.dc.GetPixel(c.area.left, c.area.top), kBack) << c.what;
    EXPECT_EQ(target.dc.GetPixel(c.area.right - 1, c.area.bottom - 1), kBack) << c.what;
    EXPECT_EQ(target.dc.GetPixel(c.outside.x, c.outside.y), kWhite) << c.what;
    // In device pixels the drawn unit covers scale by scale pixels from its mapped place.
    POINT device = c.drawn;
    // Converted while the case's mapping is still set; after the reset below, logical and device
    // points are equal.
    target.dc.LPtoDP(&device);
    target.dc.SetMapMode(MM_TEXT);
    target.dc.SetWindowOrg(0, 0);
    EXPECT_EQ(target.dc.GetPixel(device.x + c.scale - 1, device.y + c.scale - 1), kRed) << c.what;
    EXPECT_NE(target.dc.GetPixel(device.x + c.scale, device.y), kRed) << c.what;
  }
}

}  // namespace
