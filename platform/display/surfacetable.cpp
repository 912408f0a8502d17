/*
 * Makes and resizes the cairo image surfaces that windows draw into, with each side clamped to at
 * least one pixel.
 */
#include "platform/display/surfacetable.h"

#include <algorithm>

namespace platform::display {

cairo_surface_t* newImage(SIZE size) {
  return cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1));
}

cairo_surface_t* resizedImage(cairo_surface_t* surface, SIZE size) {
  // Clamped as in newImage, so a size of 0 x 0 matches an existing 1 x 1 surface.
  if (cairo_image_surface_get_width(surface) == std::max<LONG>(size.cx, 1) &&
      cairo_image_surface_get_height(surface) == std::max<LONG>(size.cy, 1)) {
    return surface;
  }
  cairo_surface_t* fresh = newImage(size);
  cairo_t* cr = cairo_create(fresh);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return fresh;
}

}  // namespace platform::display
