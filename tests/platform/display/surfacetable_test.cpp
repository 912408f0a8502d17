// The backends' surface table: a window's surface follows its size, keeps its drawing, and each answer is
// a reference of the caller's own.
#include "platform/display/surfacetable.h"

#include <gtest/gtest.h>

namespace {

using platform::display::SurfaceTable;

HWND windowNumber(UINT_PTR n) { return reinterpret_cast<HWND>(n); }

// The pixel at (x, y) of an RGB24 image surface.
uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0x00FFFFFF;
}

TEST(SurfaceTable, ASurfaceFollowsTheWindowsSizeAndKeepsItsDrawing) {
  SurfaceTable<> table;
  cairo_surface_t* first = table.surfaceFor(windowNumber(1), SIZE{20, 10});
  cairo_t* cr = cairo_create(first);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 0, 0, 4, 4);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(first);

  struct Case {
    const char* name;
    SIZE size;
    int width;
    int height;
  };
  const Case cases[] = {{"larger", {40, 30}, 40, 30}, {"same", {40, 30}, 40, 30}, {"empty", {0, -5}, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cairo_surface_t* surface = table.surfaceFor(windowNumber(1), c.size);
    EXPECT_EQ(cairo_image_surface_get_width(surface), c.width);
    EXPECT_EQ(cairo_image_surface_get_height(surface), c.height);
    EXPECT_EQ(pixelAt(surface, 0, 0), 0xFF0000u);  // the drawing stays at the top-left corner
    cairo_surface_destroy(surface);
  }
}

TEST(SurfaceTable, SnapshotsAnswerOnlyForWindowsWithASurface) {
  SurfaceTable<> table;
  table.at(windowNumber(2)).visible = true;  // placed, never drawn
  EXPECT_EQ(table.snapshot(windowNumber(2)), nullptr);
  EXPECT_EQ(table.snapshot(windowNumber(3)), nullptr);

  cairo_surface_destroy(table.surfaceFor(windowNumber(2), SIZE{5, 5}));
  cairo_surface_t* shot = table.snapshot(windowNumber(2));
  ASSERT_NE(shot, nullptr);
  table.erase(windowNumber(2));
  EXPECT_EQ(table.snapshot(windowNumber(2)), nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(shot), 5);  // the caller's reference outlives the entry
  cairo_surface_destroy(shot);
}

}  // namespace
