/*
 * Paints rectangles, paths and blocks of source pixels onto a DC's cairo surface, in device
 * coordinates and inside the DC's visible region. A Canvas spans one drawing operation: its
 * constructor loads a memory DC's bitmap and sets up the cairo context, and its destructor flushes
 * the surface and stores the bitmap. Plain copies and constant fills go through cairo, while other
 * raster operations are worked out word by word in forEachPixel with applyRop. Brushes are first
 * turned into Fill values, which both routes read.
 */
#include "platform/gdi/canvas.h"

#include <cstring>

#include "platform/gdi/bitmapimpl.h"

namespace platform::gdi {

namespace {

// The high nibble of a ROP3 byte holds the results for pattern bit 1, the low nibble those for
// pattern bit 0, so the pattern matters only when they differ: 0x5A has 5 and A, 0x55 has 5 twice.
bool usesPattern(std::uint8_t rop) { return (((rop >> 4) ^ rop) & 0x0F) != 0; }
// The same test for the source: bits 2-3 and 6-7 (source 1) are compared with the pairs two places
// below them (source 0). 0xCC differs, 0xF0 does not.
bool usesSource(std::uint8_t rop) { return (((rop >> 2) ^ rop) & 0x33) != 0; }

void setSourceColor(cairo_t* cr, std::uint32_t pixel) {
  cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
}

std::shared_ptr<cairo_surface_t> ownSurface(cairo_surface_t* surface) {
  return std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
}

// Fills an 8 x 8 surface with `paint(x, y, pixel)`; answering false leaves a pixel see-through.
template <class Paint>
std::shared_ptr<cairo_surface_t> makePattern(int width, int height, bool seeThrough, Paint paint) {
  // The size is the caller's: 2 x 2 for dithers, 8 x 8 for hatches, the bitmap's own size for
  // pattern brushes.
  cairo_surface_t* surface =
      cairo_image_surface_create(seeThrough ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(stride) * y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = 0;
      // A see-through pixel is a whole zero word, as premultiplied ARGB32 requires, and its zero
      // alpha is what Fill::pixelAt tests for.
      row[x] = paint(x, y, pixel) ? (pixel | 0xFF000000u) : 0;
    }
  }
  cairo_surface_mark_dirty(surface);
  return ownSurface(surface);
}

// With y growing downwards, x == y falls to the right and x + y == 7 rises to the right; the
// default case joins both diagonals.
bool hatchCovers(ULONG_PTR hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 0 || y == 0;
    default: return x == y || x + y == 7;
  }
}

}  // namespace

// Spreads the four results of a two-operand mix over the eight entries of a ROP3 table, giving the
// same result for source 0 and 1. Mix 13 (R2_COPYPEN) gives table 1100, set for pattern 1 only,
// hence 0xF0; mix 7 (R2_XORPEN) gives 0110, hence 0x5A.
std::uint8_t ropFromMix(int mix) {
  auto table = static_cast<unsigned>(mix - 1) & 0x0F;  // bit (pattern * 2 + destination)
  std::uint8_t rop = 0;
  for (int i = 0; i < 8; ++i) {
    unsigned pattern = (i >> 2) & 1;
    unsigned destination = i & 1;
    if (((table >> (pattern * 2 + destination)) & 1) != 0) rop = static_cast<std::uint8_t>(rop | (1 << i));
  }
  return rop;
}

// The common codes are shortcuts for the general case, which ORs one AND term for each set bit i
// of the code, with i read as pattern * 4 + source * 2 + destination. For 0x11, bits 0 and 4 leave
// ~source & ~dest whatever the pattern. The top byte is cleared at the end because the inversions
// set it.
std::uint32_t applyRop(std::uint8_t rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest) {
  std::uint32_t result = 0;
  switch (rop) {
    case 0x00: result = 0; break;
    case 0xFF: result = 0xFFFFFFFFu; break;
    case ropPatCopy: result = pattern; break;
    case ropSrcCopy: result = source; break;
    case ropDstInvert: result = ~dest; break;
    case ropNop: result = dest; break;
    case 0x5A: result = pattern ^ dest; break;
    case 0x66: result = source ^ dest; break;
    case 0x88: result = source & dest; break;
    case 0xEE: result = source | dest; break;
    default:
      for (int i = 0; i < 8; ++i) {
        if (((rop >> i) & 1) == 0) continue;
        result |= ((i & 4) != 0 ? pattern : ~pattern) & ((i & 2) != 0 ? source : ~source) & ((i & 1) != 0 ? dest : ~dest);
      }
  }
  return result & 0x00FFFFFFu;
}

bool Fill::pixelAt(int x, int y, std::uint32_t& out) const {
  if (kind == Kind::Solid) {
    out = pixel;
    return true;
  }
  if (kind != Kind::Pattern) return false;
  cairo_surface_t* surface = pattern.get();
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  // The second modulo keeps positions left of the origin inside the tile: for width 8, an offset
  // of -3 gives -3, then 5.
  int px = ((x - origin.x) % width + width) % width;
  int py = ((y - origin.y) % height + height) % height;
  const unsigned char* row = cairo_image_surface_get_data(surface) + static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(surface)) * py;
  std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[px];
  if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 && (value >> 24) == 0) return false;
  out = value & 0x00FFFFFFu;
  return true;
}

Fill solidFill(COLORREF color) {
  Fill fill;
  fill.kind = Fill::Kind::Solid;
  fill.pixel = pixelFromColor(plainColor(color));
  return fill;
}

Fill ditherFill(COLORREF first, const COLORREF* second) {
  Fill fill;
  fill.kind = Fill::Kind::Pattern;
  std::uint32_t even = pixelFromColor(plainColor(first));
  std::uint32_t odd = second != nullptr ? pixelFromColor(plainColor(*second)) : 0;
  // The origin stays at (0, 0), so the checker is fixed to device coordinates and ignores the
  // brush origin.
  fill.pattern = makePattern(2, 2, second == nullptr, [&](int x, int y, std::uint32_t& pixel) {
    bool isEven = (x + y) % 2 == 0;
    pixel = isEven ? even : odd;
    return isEven || second != nullptr;
  });
  return fill;
}

// The DC's colours and brush origin are baked into the Fill here, so one made before a colour
// change keeps the old colours.
Fill brushFill(const DeviceContext& dc, const Brush* brush) {
  if (brush == nullptr || brush->log.lbStyle == BS_NULL) return Fill{};
  if (brush->followsDC) return solidFill(dc.state.dcBrushColor);
  if (brush->log.lbStyle == BS_SOLID) return solidFill(brush->log.lbColor);
  Fill fill;
  fill.kind = Fill::Kind::Pattern;
  fill.origin = dc.state.brushOrg;
  std::uint32_t background = pixelFromColor(plainColor(dc.state.bkColor));
  if (brush->log.lbStyle == BS_HATCHED) {
    std::uint32_t line = pixelFromColor(plainColor(brush->log.lbColor));
    bool opaque = dc.state.bkMode == OPAQUE;
    fill.pattern = makePattern(8, 8, !opaque, [&](int x, int y, std::uint32_t& pixel) {
      bool covered = hatchCovers(brush->log.lbHatch, x, y);
      pixel = covered ? line : background;
      return covered || opaque;
    });
    return fill;
  }
  // The remaining styles are drawn from brush->pattern, which must not be null here.
  Bitmap& image = *brush->pattern;
  image.load();
  std::uint32_t foreground = pixelFromColor(plainColor(dc.state.textColor));
  fill.pattern = makePattern(image.width(), image.height(), false, [&](int x, int y, std::uint32_t& pixel) {
    pixel = image.pixelRow(y)[x] & 0x00FFFFFFu;
    if (image.monochrome()) pixel = pixel == 0 ? foreground : background;
    return true;
  });
  return fill;
}

Canvas::Canvas(DeviceContext& dc) : dc_(dc), surface_(dc.surface()), cr_(nullptr), clip_(dc.visible()) {
  // For a memory DC holding a bitmap, this load pairs with the store in the destructor; all
  // drawing falls between the two.
  if (Bitmap* bitmap = dc.bitmap(); dc.isMemory() && bitmap != nullptr) bitmap->load();
  cr_ = cairo_create(surface_);
  // Translating before scaling leaves the origin in surface units: with origin 10 and scale 2,
  // device x 5 lands on surface x 20.
  cairo_translate(cr_, dc.origin().x, dc.origin().y);
  cairo_scale(cr_, dc.caps().surfaceScale, dc.caps().surfaceScale);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  applyCairoClip();
}

Canvas::~Canvas() {
  // The context goes first and the surface is flushed before store, so that pending cairo drawing
  // has reached the pixels.
  cairo_destroy(cr_);
  cairo_surface_flush(surface_);
  if (Bitmap* bitmap = dc_.bitmap(); dc_.isMemory() && bitmap != nullptr) bitmap->store();
}

void Canvas::applyCairoClip() {
  cairo_reset_clip(cr_);
  cairo_new_path(cr_);
  // An empty region adds no rectangles, and clipping to an empty path makes cairo draw nothing.
  for (int i = 0; i < clip_.rectCount(); ++i) {
    RECT area = clip_.rect(i);
    cairo_rectangle(cr_, area.left, area.top, area.right - area.left, area.bottom - area.top);
  }
  cairo_clip(cr_);
}

// Both clips must change together: forEachPixel consults clip_ alone, while cairo drawing obeys
// only the context's clip.
void Canvas::clipTo(const RECT& device) {
  clip_.intersect(device);
  applyCairoClip();
}

// Direct access needs an image surface with 32-bit words and one surface pixel per device unit.
bool Canvas::hasPixels() const {
  if (cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE || dc_.caps().surfaceScale != 1.0) return false;
  cairo_format_t format = cairo_image_surface_get_format(surface_);
  return format == CAIRO_FORMAT_RGB24 || format == CAIRO_FORMAT_ARGB32;
}

// The pointer is shifted by the origin so that callers index it with a device x. Valid only when
// hasPixels holds.
std::uint32_t* Canvas::pixelRow(int y) {
  unsigned char* data = cairo_image_surface_get_data(surface_);
  auto stride = static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(surface_));
  return reinterpret_cast<std::uint32_t*>(data + stride * (y + dc_.origin().y)) + dc_.origin().x;
}

template <class PerPixel>
void Canvas::forEachPixel(const RECT& device, PerPixel perPixel) {
  // Works on a copy, so clip_ keeps its extent for later calls.
  RegionValue area(clip_);
  area.intersect(device);
  if (area.empty()) return;
  cairo_surface_flush(surface_);
  // ARGB32 targets get full alpha on each written word, because applyRop answers words with a zero
  // top byte.
  std::uint32_t alpha = cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_ARGB32 ? 0xFF000000u : 0;
  for (int i = 0; i < area.rectCount(); ++i) {
    RECT part = area.rect(i);
    for (int y = part.top; y < part.bottom; ++y) {
      std::uint32_t* row = pixelRow(y);
      for (int x = part.left; x < part.right; ++x) {
        std::uint32_t pixel = row[x];
        if (perPixel(x, y, pixel)) row[x] = pixel | alpha;
      }
    }
  }
  cairo_surface_mark_dirty(surface_);
}

// A missing paint stops only operations that read the pattern, so DSTINVERT works with an empty
// Fill. Targets without direct pixels take the paint as a plain copy.
void Canvas::fill(const RECT& device, const Fill& paint, std::uint8_t rop) {
  if (IsRectEmpty(&device) || rop == ropNop || (paint.none() && usesPattern(rop))) return;
  bool direct = rop == ropPatCopy || rop == 0x00 || rop == 0xFF;
  if (direct || !hasPixels()) {
    cairo_rectangle(cr_, device.left, device.top, device.right - device.left, device.bottom - device.top);
    if (rop == 0x00 || rop == 0xFF) {
      setSourceColor(cr_, rop == 0 ? 0 : 0xFFFFFF);
      cairo_fill(cr_);
    } else {
      fillPath(paint);
    }
    return;
  }
  forEachPixel(device, [&](int x, int y, std::uint32_t& pixel) {
    std::uint32_t pattern = 0;
    if (!paint.pixelAt(x, y, pattern) && usesPattern(rop)) return false;
    pixel = applyRop(rop, pattern, 0, pixel);
    return true;
  });
}

void Canvas::setSource(const Fill& paint) {
  if (paint.kind == Fill::Kind::Solid) {
    setSourceColor(cr_, paint.pixel);
    return;
  }
  cairo_pattern_t* tiles = cairo_pattern_create_for_surface(paint.pattern.get());
  cairo_pattern_set_extend(tiles, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(tiles, CAIRO_FILTER_NEAREST);
  cairo_matrix_t matrix;
  // A cairo pattern matrix maps drawing coordinates to tile coordinates, hence the minus signs:
  // with origin 3, device x 3 samples tile x 0.
  cairo_matrix_init_translate(&matrix, -paint.origin.x, -paint.origin.y);
  cairo_pattern_set_matrix(tiles, &matrix);
  cairo_set_source(cr_, tiles);
  // The context holds its own reference to the pattern after cairo_set_source.
  cairo_pattern_destroy(tiles);
}

void Canvas::fillPath(const Fill& paint) {
  if (paint.none()) {
    cairo_new_path(cr_);
    return;
  }
  setSource(paint);
  cairo_fill(cr_);
}

void Canvas::combine(const SourcePixels& source, std::uint8_t rop, const Fill* paint) {
  const RECT& area = source.area;
  if (IsRectEmpty(&area) || rop == ropNop) return;
  if (!usesSource(rop)) {
    fill(area, paint != nullptr ? *paint : Fill{}, rop);
    return;
  }
  if ((rop == ropSrcCopy && source.skip.empty()) || !hasPixels()) {
    int width = area.right - area.left;
    // Wraps the pixel vector without copying it; width * 4 is the exact row length of 32-bit
    // pixels.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(source.pixels.data())), CAIRO_FORMAT_RGB24, width,
        area.bottom - area.top, width * 4);
    cairo_set_source_surface(cr_, image, area.left, area.top);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr_, area.left, area.top, width, area.bottom - area.top);
    cairo_fill(cr_);
    cairo_surface_destroy(image);
    return;
  }
  forEachPixel(area, [&](int x, int y, std::uint32_t& pixel) {
    std::size_t index = static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(area.right - area.left) +
                        static_cast<std::size_t>(x - area.left);
    if (!source.skip.empty() && source.skip[index]) return false;
    std::uint32_t pattern = 0;
    if (paint != nullptr) paint->pixelAt(x, y, pattern);
    pixel = applyRop(rop, pattern, source.pixels[index], pixel);
    return true;
  });
}

bool Canvas::readPixel(int x, int y, std::uint32_t& pixel) {
  if (!hasPixels()) return false;
  // The bounds are those of the surface, so the origin is added first; clip_ is not consulted.
  int sx = x + dc_.origin().x;
  int sy = y + dc_.origin().y;
  if (sx < 0 || sy < 0 || sx >= cairo_image_surface_get_width(surface_) || sy >= cairo_image_surface_get_height(surface_)) {
    return false;
  }
  cairo_surface_flush(surface_);
  pixel = pixelRow(y)[x] & 0x00FFFFFFu;
  return true;
}

}  // namespace platform::gdi
