// Internal to platform/display: the in-memory surfaces that backends keep for top-level windows.
#pragma once

#include <cairo.h>

#include "platform/core/geometry.h"

namespace platform::display {

// A new RGB image surface of `size` (at least 1 x 1).
cairo_surface_t* newImage(SIZE size);

// `surface` when it has `size` already; otherwise a new surface of `size` holding its drawing at the
// top-left corner, the old one released. Either way the caller owns the answer's reference.
cairo_surface_t* resizedImage(cairo_surface_t* surface, SIZE size);

}  // namespace platform::display
