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
    dc.SetBkColor(kBack);
    dc.m_bPrinting = printing;
  }
  ~Target() {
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
  target.dc.SelectClipRgn(nullptr);
  EXPECT_EQ(target.dc.GetPixel(19, 9), kRed);
  EXPECT_EQ(target.dc.GetPixel(20, 9), kWhite);
  EXPECT_EQ(target.dc.GetPixel(5, 10), kWhite);
}

}  // namespace
