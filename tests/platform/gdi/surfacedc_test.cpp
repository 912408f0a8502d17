/*
 * Tests DCs that draw on a cairo image surface supplied by the caller, either as a window with an
 * origin and a clip or as a device with its own resolution. The fixture makes a fresh white 40 x
 * 30 surface for each test. Drawing goes in through GDI calls and is mostly checked in the
 * surface's own memory, which shows where logical coordinates really landed. Each test gives up
 * its DCs before TearDown destroys the surface.
 */
#include "platform/gdi/surfacedc.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"

namespace {

// Flushes first so that pending cairo drawing has reached the memory. The stride counts bytes, so
// the row is found before the cast to 32-bit pixels, and the mask drops the top byte, which RGB24
// leaves undefined.
std::uint32_t surfacePixel(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* row = cairo_image_surface_get_data(surface) + cairo_image_surface_get_stride(surface) * y;
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

class SurfaceDcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  void TearDown() override { cairo_surface_destroy(surface_); }

  cairo_surface_t* surface_ = nullptr;
};

}  // namespace

TEST_F(SurfaceDcTest, AWindowDrawsFromItsOriginWithinItsClip) {
  HRGN visible = CreateRectRgn(10, 5, 30, 25);
  HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x77));
  HDC dc = platform::createSurfaceDC(surface_, POINT{10, 5}, visible, window);
  ASSERT_NE(dc, nullptr);
  // The region handle can go at once; the clip checks below still hold without it.
  DeleteObject(visible);
  EXPECT_EQ(WindowFromDC(dc), window);
  RECT box{};
  // The clip was given in surface coordinates and is answered in logical ones: (10,5,30,25) less
  // the origin (10,5) is (0,0,20,20).
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 20);
  // Far larger than the window, so the clip alone decides what turns black: columns 10 to 29 and
  // rows 5 to 24 of the surface.
  RECT all{-100, -100, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(surfacePixel(surface_, 10, 5), 0u);
  EXPECT_EQ(surfacePixel(surface_, 29, 24), 0u);
  EXPECT_EQ(surfacePixel(surface_, 30, 24), 0xFFFFFFu);
  EXPECT_EQ(surfacePixel(surface_, 9, 5), 0xFFFFFFu);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "logical (0,0) is the window's corner";

  // Also in surface coordinates: its right edge is 40 - 10 = 30 and its bottom edge 10 - 5 = 5 in
  // logical units.
  HRGN smaller = CreateRectRgn(0, 0, 40, 10);
  ASSERT_TRUE(platform::setSurfaceDCClip(dc, smaller));
  DeleteObject(smaller);
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 5);
  platform::releaseSurfaceDC(dc);
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(platform::createSurfaceDC(nullptr, POINT{0, 0}, nullptr, nullptr), nullptr);
}

TEST_F(SurfaceDcTest, BlitsBetweenAWindowAndAMemoryDC) {
  HDC window = platform::createSurfaceDC(surface_, POINT{0, 0}, nullptr, nullptr);
  HDC memory = CreateCompatibleDC(window);
  HBITMAP bitmap = CreateCompatibleBitmap(window, 4, 4);
  SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, 4, 4, BLACKNESS);
  BitBlt(window, 2, 2, 4, 4, memory, 0, 0, SRCCOPY);
  EXPECT_EQ(surfacePixel(surface_, 2, 2), 0u);
  // The 4 x 4 block copied to (2,2) ends at (5,5), so (6,6) keeps the white of the fixture.
  EXPECT_EQ(surfacePixel(surface_, 6, 6), 0xFFFFFFu);
  SetPixel(window, 20, 20, RGB(0x11, 0x22, 0x33));
  BitBlt(memory, 0, 0, 1, 1, window, 20, 20, SRCCOPY);
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0x11, 0x22, 0x33));
  // The bitmap is still selected, so the DC goes first and lets go of it.
  DeleteDC(memory);
  DeleteObject(bitmap);
  platform::releaseSurfaceDC(window);
}

TEST_F(SurfaceDcTest, ADeviceDCCarriesItsOwnResolution) {
  platform::DeviceDescription printer;
  printer.technology = DT_RASPRINTER;
  printer.dpiX = 300;
  printer.dpiY = 300;
  printer.width = 40;
  printer.height = 30;
  HDC dc = platform::createDeviceDC(surface_, printer);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 40);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  SetMapMode(dc, MM_HIENGLISH);
  // MM_HIENGLISH counts thousandths of an inch with y pointing up. At 300 dots per inch, 1000
  // units are 300 pixels, and y = -1000 lands 300 pixels down.
  POINT inch{1000, -1000};
  LPtoDP(dc, &inch, 1);
  EXPECT_EQ(inch.x, 300);
  EXPECT_EQ(inch.y, 300);
  EXPECT_EQ(WindowFromDC(dc), nullptr);
  EXPECT_TRUE(DeleteDC(dc));
}
