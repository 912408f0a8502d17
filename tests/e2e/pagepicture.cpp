/*
 * Reads PNG files through cairo and measures them by the darkness of their pixels. Both public
 * functions first bring a picture to one opaque pixel format with load, then walk it pixel by
 * pixel with darkness, so the PNG's own format does not matter. A picture that cannot be read ends
 * in a plain result, not an exception.
 */
#include "tests/e2e/pagepicture.h"

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace e2e {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The picture as 32-bit pixels, or null when it cannot be read.
Surface load(const std::string& path) {
  Surface png(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
  // cairo reports a failed read through the status of a surface that is not null, so the pointer
  // alone would not show it.
  if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) return Surface(nullptr, &cairo_surface_destroy);
  const int width = cairo_image_surface_get_width(png.get());
  const int height = cairo_image_surface_get_height(png.get());
  Surface pixels(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
  cairo_t* cr = cairo_create(pixels.get());
  // The white ground makes transparent parts of the PNG count as paper; without it they would come
  // out black.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, png.get(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // cairo requires a flush before the pixel memory is read directly, as darkness does.
  cairo_surface_flush(pixels.get());
  return pixels;
}

// Darkness 0 (white) to 255 (black) of the pixel.
int darkness(const Surface& picture, int x, int y) {
  // The stride is in bytes and may exceed four times the width, so rows are found with it.
  const unsigned char* row = cairo_image_surface_get_data(picture.get()) +
                             static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(picture.get());
  std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
  int red = static_cast<int>((pixel >> 16) & 0xFF), green = static_cast<int>((pixel >> 8) & 0xFF);
  int blue = static_cast<int>(pixel & 0xFF);
  // The weights add up to 100, so white gives 0 and black 255; pure red gives 255 - 76 = 179.
  return 255 - (red * 30 + green * 59 + blue * 11) / 100;
}

}  // namespace

PagePicture lookAt(const std::string& pngPath) {
  PagePicture seen;
  Surface picture = load(pngPath);
  if (!picture) return seen;
  seen.loaded = true;
  seen.width = cairo_image_surface_get_width(picture.get());
  seen.height = cairo_image_surface_get_height(picture.get());
  long ink = 0;
  for (int y = 0; y < seen.height; ++y)
    for (int x = 0; x < seen.width; ++x)
      if (darkness(picture, x, y) > 128) ++ink;
  seen.inkShare = static_cast<double>(ink) / (static_cast<double>(seen.width) * seen.height);
  return seen;
}

double differenceShare(const std::string& pngPath, const std::string& referencePath) {
  Surface picture = load(pngPath);
  Surface reference = load(referencePath);
  if (!picture || !reference) return 1;
  const int width = cairo_image_surface_get_width(picture.get());
  const int height = cairo_image_surface_get_height(picture.get());
  if (width != cairo_image_surface_get_width(reference.get()) ||
      height != cairo_image_surface_get_height(reference.get()))
    return 1;
  long differing = 0;
  // A pixel counts wholly or not at all: darkness 100 against 164 passes, 100 against 165 differs.
  // A result of 0 therefore allows small shifts in shade.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (std::abs(darkness(picture, x, y) - darkness(reference, x, y)) > 64) ++differing;
  return static_cast<double>(differing) / (static_cast<double>(width) * height);
}

}  // namespace e2e
