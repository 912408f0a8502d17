/*
 * Turns a DC's brush, pen and rectangles into device-level paints, strokes and boxes, and does the
 * per-pixel arithmetic for combining them with what is already drawn. Brushes become either one
 * solid word or a small cairo image that is tiled by position, and raster operations are treated
 * as eight-entry truth tables. Image copies read their pixels through a source that is loaded and
 * flushed first. The canvas base keeps a stack of clips, one per open call, so a nested call
 * cannot disturb the clip of the call around it.
 */
#include "platform/gdi/canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/bitmapimpl.h"

namespace platform::gdi {

namespace {

// Takes over the caller's reference; copies of a Fill then share the surface, and the last one
// destroys it.
std::shared_ptr<cairo_surface_t> ownSurface(cairo_surface_t* surface) {
  return std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
}

// Fills an 8 x 8 surface with `paint(x, y, pixel)`; answering false leaves a pixel see-through.
template <class Paint>
std::shared_ptr<cairo_surface_t> makePattern(int width, int height, bool seeThrough, Paint paint) {
  cairo_surface_t* surface =
      cairo_image_surface_create(seeThrough ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
  // cairo needs a flush before its pixels are touched directly and a mark_dirty afterwards, or it
  // may work from stale contents.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(stride) * y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = 0;
      // The top byte separates opaque black (0xFF000000) from a see-through pixel (0), which
      // pixelAt tests on ARGB32 patterns.
      row[x] = paint(x, y, pixel) ? (pixel | 0xFF000000u) : 0;
    }
  }
  cairo_surface_mark_dirty(surface);
  return ownSurface(surface);
}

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

// Bits 4-7 of the byte are the results with the pattern bit set, bits 0-3 those with it clear;
// equal halves mean the pattern has no effect. 0xCC compares C with C and gives false, 0xF0
// compares F with 0 and gives true.
bool ropUsesPattern(std::uint8_t rop) { return (((rop >> 4) ^ rop) & 0x0F) != 0; }
// The same test for the source, whose bit pairs lie two apart, hence the mask 0x33.
bool ropUsesSource(std::uint8_t rop) { return (((rop >> 2) ^ rop) & 0x33) != 0; }

std::uint8_t ropFromMix(int mix) {
  // Mix modes count from 1, so mode less one is the four-entry table. R2_COPYPEN (13) gives 12,
  // binary 1100: set wherever the pattern is 1, which spreads to 0xF0. The source bit of i is
  // ignored, so both of its values get the same result.
  auto table = static_cast<unsigned>(mix - 1) & 0x0F;  // bit (pattern * 2 + destination)
  std::uint8_t rop = 0;
  for (int i = 0; i < 8; ++i) {
    unsigned pattern = (i >> 2) & 1;
    unsigned destination = i & 1;
    if (((table >> (pattern * 2 + destination)) & 1) != 0) rop = static_cast<std::uint8_t>(rop | (1 << i));
  }
  return rop;
}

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
      // Each set bit i adds the pixel bits where pattern, source and destination match the 4, 2
      // and 1 bits of i; the cases above are shortcuts for the same result.
      for (int i = 0; i < 8; ++i) {
        if (((rop >> i) & 1) == 0) continue;
        result |=
            ((i & 4) != 0 ? pattern : ~pattern) & ((i & 2) != 0 ? source : ~source) & ((i & 1) != 0 ? dest : ~dest);
      }
  }
  // The complements set the unused top byte, so it is cleared to keep words comparable.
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
  // The remainder is negative left of the origin, so width is added before the second one: x -
  // origin.x = -1 with width 8 gives 7.
  int px = ((x - origin.x) % width + width) % width;
  int py = ((y - origin.y) % height + height) % height;
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(surface)) * py;
  std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[px];
  if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 && (value >> 24) == 0) return false;
  out = value & 0x00FFFFFFu;
  return true;
}

Fill solidFill(COLORREF color) {
  Fill fill;
  fill.kind = Fill::Kind::Solid;
  fill.pixel = pixelFromColor(plainColor(color));
  fill.color = plainColor(color);
  return fill;
}

Fill ditherFill(COLORREF first, const COLORREF* second) {
  Fill fill;
  fill.kind = Fill::Kind::Pattern;
  fill.color = plainColor(first);
  std::uint32_t even = pixelFromColor(plainColor(first));
  std::uint32_t odd = second != nullptr ? pixelFromColor(plainColor(*second)) : 0;
  fill.pattern = makePattern(2, 2, second == nullptr, [&](int x, int y, std::uint32_t& pixel) {
    bool isEven = (x + y) % 2 == 0;
    pixel = isEven ? even : odd;
    return isEven || second != nullptr;
  });
  return fill;
}

Fill brushFill(const DeviceContext& dc, const Brush* brush) {
  if (brush == nullptr || brush->log.lbStyle == BS_NULL) return Fill{};
  // Tested before the style, so such a brush takes the DC's current colour whatever its log holds.
  if (brush->followsDC) return solidFill(dc.state.dcBrushColor);
  if (brush->log.lbStyle == BS_SOLID) return solidFill(brush->log.lbColor);
  Fill fill;
  fill.kind = Fill::Kind::Pattern;
  fill.origin = dc.state.brushOrg;
  if (brush->log.lbStyle == BS_HATCHED) fill.color = plainColor(brush->log.lbColor);
  // Colours are read from the DC now and baked into the tile; a later change to the DC does not
  // alter a Fill already made.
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
  Bitmap& image = *brush->pattern;
  image.load();
  if (image.monochrome()) fill.color = plainColor(dc.state.textColor);
  std::uint32_t foreground = pixelFromColor(plainColor(dc.state.textColor));
  fill.pattern = makePattern(image.width(), image.height(), false, [&](int x, int y, std::uint32_t& pixel) {
    pixel = image.pixelRow(y)[x] & 0x00FFFFFFu;
    // In a monochrome bitmap, zero pixels take the text colour and all others the background
    // colour.
    if (image.monochrome()) pixel = pixel == 0 ? foreground : background;
    return true;
  });
  return fill;
}

Stroke strokeOf(const DeviceContext& dc) {
  Stroke stroke;
  const Pen* pen = dc.pen();
  stroke.style = pen->style();
  // Must be worked out before the style is rewritten below: a null pen 5 pixels wide ends up as
  // PS_SOLID but stays invisible.
  stroke.visible = stroke.style != PS_NULL;
  stroke.color = pen->followsDC ? dc.state.dcPenColor : pen->log.lopnColor;
  stroke.width = pen->log.lopnWidth.x <= 1 ? 1 : dc.deviceWidth(pen->log.lopnWidth.x, 1);
  if (stroke.width > 1 && stroke.style != PS_INSIDEFRAME) stroke.style = PS_SOLID;
  return stroke;
}

std::vector<int> penDashes(UINT style) {
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

Box boxOfLogical(const DeviceContext& dc, const RECT& logical) { return Box{logical, dc.toDevice(logical)}; }

Box boxOfDevice(const DeviceContext& dc, const RECT& device) { return Box{dc.toLogical(device), device}; }

bool PixelSource::read(int x, int y, std::uint32_t& pixel) const {
  int sx = x + origin.x;
  int sy = y + origin.y;
  // Positions off the surface are refused and leave pixel untouched, so a copy may reach past the
  // source's edges.
  if (sx < 0 || sy < 0 || sx >= cairo_image_surface_get_width(surface) ||
      sy >= cairo_image_surface_get_height(surface)) {
    return false;
  }
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(surface)) * sy;
  pixel = reinterpret_cast<const std::uint32_t*>(row)[sx] & 0x00FFFFFFu;
  return true;
}

PixelSource pixelSourceOf(DeviceContext& dc) {
  PixelSource source;
  if (dc.isMemory() && dc.bitmap() != nullptr) dc.bitmap()->load();
  source.surface = dc.surface();
  source.origin = dc.origin();
  source.monochrome = dc.monochrome();
  source.background = pixelFromColor(plainColor(dc.state.bkColor));
  // Lets pending cairo drawing reach the image memory that read() looks at directly.
  if (source.surface != nullptr) cairo_surface_flush(source.surface);
  return source;
}

// A mirrored copy with from.x 30 and to.x 10 still yields left 10 and right 30.
RECT ImageCopy::device() const {
  return RECT{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
}

void Canvas::begin() {
  // A clip is pushed even when nothing can be drawn, so that end() has one to pop; the empty
  // region makes nothingVisible() true. It comes before opened(), which may rely on clip().
  clips_.push_back(drawable() ? dc_.visible() : RegionValue());
  opened();
}

void Canvas::end() {
  // Runs while the call's clip is still on the stack.
  closing();
  clips_.pop_back();
}

void Canvas::clipTo(const RECT& device) {
  // Changes the innermost clip alone and can only shrink it; needs an open call, since the stack
  // must not be empty.
  clips_.back().intersect(device);
  clipChanged();
}

bool Canvas::startPage() { return false; }
bool Canvas::endPage() { return false; }
bool Canvas::closeDocument() { return false; }

}  // namespace platform::gdi
