/*
 * Draws fills, lines and image copies so that raster operations can combine single pixels with
 * what is already there. Work that needs no such mixing, or a target whose pixels cannot be
 * reached, goes through cairo; the rest runs through forEachPixel, which cuts the area to the clip
 * and hands each pixel to a callback. Thin lines are stepped pixel by pixel, gathered into runs
 * and sent through fill, so they share its raster operation handling. Image copies are first
 * sampled into a buffer of destination size and then painted or combined.
 */
#include "platform/gdi/rastercanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/gdi/bitmapimpl.h"

namespace platform::gdi {

namespace {

// Tells whether pixel `index` of a line falls on a dash; even entries of the pattern are dashes,
// odd ones gaps. With {3, 1}, index 7 becomes 7 % 4 = 3, passes the dash of 3 and lands at 0 in
// the gap, so the answer is false. A pattern that is not empty must have a sum above 0, since the
// index is taken modulo that sum.
bool dashOn(const std::vector<int>& pattern, int index) {
  if (pattern.empty()) return true;
  int total = 0;
  for (int length : pattern) total += length;
  int at = index % total;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (at < pattern[i]) return i % 2 == 0;
    at -= pattern[i];
  }
  return true;
}

using RunFill = std::function<void(const RECT&, const Fill&)>;

// Collects line pixels into horizontal or vertical runs and fills each run once.
class PixelRuns {
 public:
  PixelRuns(RunFill fill, Fill on, Fill gap) : fill_(std::move(fill)), on_(std::move(on)), gap_(std::move(gap)) {}
  // A copy would fill the open run a second time from its own destructor, which an inverting
  // raster operation would show.
  PixelRuns(const PixelRuns&) = delete;
  PixelRuns& operator=(const PixelRuns&) = delete;
  // The last run is still open when the line ends and is filled here, so whatever the fill
  // callback refers to must outlive this object.
  ~PixelRuns() { flush(); }

  void add(int x, int y, bool on) {
    if (open_ && on == onRun_ && extends(x, y)) {
      run_ = RECT{std::min(run_.left, x), std::min(run_.top, y), std::max(run_.right, x + 1),
                  std::max(run_.bottom, y + 1)};
      return;
    }
    flush();
    run_ = RECT{x, y, x + 1, y + 1};
    onRun_ = on;
    open_ = true;
  }

 private:
  // A single pixel may grow along its row or its column, in either direction; from two pixels on,
  // the run keeps its axis. After (5,5) and (6,5), the pixel (7,5) extends the row, while (6,6)
  // starts a new run.
  bool extends(int x, int y) const {
    bool row = run_.bottom - run_.top == 1 && y == run_.top && (x == run_.right || x == run_.left - 1);
    bool column = run_.right - run_.left == 1 && x == run_.left && (y == run_.bottom || y == run_.top - 1);
    return row || column;
  }
  void flush() {
    if (!open_) return;
    fill_(run_, onRun_ ? on_ : gap_);
    open_ = false;
  }

  RunFill fill_;
  Fill on_;
  Fill gap_;
  RECT run_{0, 0, 0, 0};
  bool onRun_ = true;
  bool open_ = false;
};

// Calls plot(x, y, index) for each pixel of the line from a towards b, b left out.
template <class Plot>
void rasterLine(POINT a, POINT b, Plot plot) {
  int dx = std::abs(b.x - a.x);
  int dy = std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1;
  int sy = a.y < b.y ? 1 : -1;
  int error = dx - dy;
  int x = a.x;
  int y = a.y;
  // Each step advances along the longer axis, so this many steps arrive at b without plotting it.
  // From (0,0) to (4,2), error starts at 2 and the pixels are (0,0), (1,0), (2,1) and (3,1). Equal
  // points plot nothing.
  int steps = std::max(dx, dy);
  for (int i = 0; i < steps; ++i) {
    plot(x, y, i);
    int twice = 2 * error;
    if (twice > -dy) {
      error -= dy;
      x += sx;
    }
    if (twice < dx) {
      error += dx;
      y += sy;
    }
  }
}

// Source pixels laid over a destination rectangle, one per destination pixel.
struct SourcePixels {
  RECT area{0, 0, 0, 0};              // device coordinates covered
  std::vector<std::uint32_t> pixels;  // row by row, area width per row
  std::vector<bool> skip;             // pixels left out (transparent); empty for none
};

// Samples the copy's source into its destination within `limit`, one nearest pixel per destination
// pixel, with the monochrome conversions and the transparent colour.
SourcePixels sample(const ImageCopy& copy, const RECT& limit, const DeviceContext& dest) {
  SourcePixels out;
  RECT area = copy.device();
  // Only the part inside the limit is sampled, but positions are still worked out from the full
  // copy, so clipping does not shift the image.
  IntersectRect(&out.area, &area, &limit);
  if (IsRectEmpty(&out.area)) return out;
  int width = out.area.right - out.area.left;
  int height = out.area.bottom - out.area.top;
  out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  out.skip.assign(out.pixels.size(), false);
  bool anySkipped = false;
  std::uint32_t foreground = pixelFromColor(plainColor(dest.state.textColor));
  std::uint32_t background = pixelFromColor(plainColor(dest.state.bkColor));
  bool toMonochrome = dest.monochrome() && !copy.source.monochrome;
  bool fromMonochrome = copy.source.monochrome && !dest.monochrome();
  const COLORREF* transparent = copy.transparent;
  std::uint32_t key = transparent != nullptr ? pixelFromColor(plainColor(*transparent)) : 0;
  POINT s1 = copy.sourceFrom;
  POINT s2 = copy.sourceTo;
  POINT d1 = copy.from;
  POINT d2 = copy.to;
  for (int y = 0; y < height; ++y) {
    // The half takes the centre of the destination pixel. With source 0 to 2 laid over destination
    // 10 to 14, pixel 11 gives 1.5 / 4 * 2 = 0.75, so source 0, and pixel 12 gives 1.25, so source
    // 1. End points in reverse order mirror the image by the same formula.
    double ty = (out.area.top + y + 0.5 - d1.y) / static_cast<double>(d2.y - d1.y);
    int sy = static_cast<int>(std::floor(s1.y + ty * (s2.y - s1.y)));
    for (int x = 0; x < width; ++x) {
      double tx = (out.area.left + x + 0.5 - d1.x) / static_cast<double>(d2.x - d1.x);
      int sx = static_cast<int>(std::floor(s1.x + tx * (s2.x - s1.x)));
      std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      std::uint32_t pixel = 0;
      bool inside = copy.source.read(sx, sy, pixel);
      // Pixels outside the source are skipped like transparent ones. The key is compared with the
      // source pixel before any monochrome conversion.
      if (!inside || (transparent != nullptr && pixel == key)) {
        out.skip[index] = true;
        anySkipped = true;
        continue;
      }
      // From monochrome, 0 takes the destination's text colour and anything else its background
      // colour. To monochrome, the source's background colour becomes white and every other colour
      // black.
      if (fromMonochrome) pixel = pixel == 0 ? foreground : background;
      if (toMonochrome) pixel = pixel == copy.source.background ? 0xFFFFFF : 0;
      out.pixels[index] = pixel;
    }
  }
  if (!anySkipped) out.skip.clear();
  return out;
}

}  // namespace

void RasterCanvas::opened() {
  if (Bitmap* bitmap = dc().bitmap(); dc().isMemory() && bitmap != nullptr) bitmap->load();
  CairoCanvas::opened();
}

void RasterCanvas::closing() {
  CairoCanvas::closing();
  // Mirrors opened: the bitmap is loaded before the base class opens and stored after it has
  // closed.
  if (Bitmap* bitmap = dc().bitmap(); dc().isMemory() && bitmap != nullptr) bitmap->store();
}

bool RasterCanvas::hasPixels() const {
  cairo_surface_t* surface = target();
  // Direct access takes one 32-bit word per device pixel, hence the image surface, the scale of 1
  // and the two formats.
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || dc().caps().surfaceScale != 1.0) return false;
  cairo_format_t format = cairo_image_surface_get_format(surface);
  return format == CAIRO_FORMAT_RGB24 || format == CAIRO_FORMAT_ARGB32;
}

std::uint32_t* RasterCanvas::pixelRow(int y) const {
  cairo_surface_t* surface = target();
  unsigned char* data = cairo_image_surface_get_data(surface);
  auto stride = static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(surface));
  // The origin is added in both directions, so callers index the row with a device x. With origin
  // (100,50), device pixel (3,2) is column 103 of surface row 52.
  return reinterpret_cast<std::uint32_t*>(data + stride * (y + dc().origin().y)) + dc().origin().x;
}

template <class PerPixel>
void RasterCanvas::forEachPixel(const RECT& device, PerPixel perPixel) {
  // Works on a copy of the clip, leaving the DC's own unchanged. The rectangles of a region do not
  // overlap, so each pixel is visited once and an inverting operation cannot undo itself.
  RegionValue area(clip());
  area.intersect(device);
  if (area.empty()) return;
  cairo_surface_t* surface = target();
  // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
  // without them it may work from stale contents.
  cairo_surface_flush(surface);
  // The callbacks produce colours without alpha, so on an ARGB32 surface the written pixels are
  // made opaque here.
  std::uint32_t alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 ? 0xFF000000u : 0;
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
  cairo_surface_mark_dirty(surface);
}

void RasterCanvas::fill(const Box& area, const Fill& paint, std::uint8_t rop) {
  const RECT& device = area.device;
  if (IsRectEmpty(&device) || rop == ropNop || (paint.none() && ropUsesPattern(rop))) return;
  // These three results do not depend on the destination, so no pixel needs to be read back.
  bool direct = rop == ropPatCopy || rop == 0x00 || rop == 0xFF;
  if (direct || !hasPixels()) {
    CairoCanvas::fill(area, paint, rop);
    return;
  }
  forEachPixel(device, [&](int x, int y, std::uint32_t& pixel) {
    std::uint32_t pattern = 0;
    // Where the paint has no pixel, the destination stays as it is, unless the operation ignores
    // the pattern: 0x55 inverts every pixel whatever the brush.
    if (!paint.pixelAt(x, y, pattern) && ropUsesPattern(rop)) return false;
    pixel = applyRop(rop, pattern, 0, pixel);
    return true;
  });
}

void RasterCanvas::line(POINT a, POINT b, const Stroke& stroke) {
  if (stroke.width > 1) {
    cairo_t* cr = cairo();
    setStrokeColor(stroke.color);
    cairo_set_line_width(cr, stroke.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
    cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
    cairo_stroke(cr);
    return;
  }
  std::vector<int> pattern = penDashes(stroke.style);
  // An empty Fill makes fill return early for operations that use the pattern, which leaves the
  // gaps of a transparent background untouched.
  Fill gap = dc().state.bkMode == OPAQUE ? solidFill(dc().state.bkColor) : Fill{};
  std::uint8_t rop = ropFromMix(dc().state.rop2);
  // The destructor of `runs` calls this lambda once more, so `rop` has to be declared before it.
  PixelRuns runs([&](const RECT& run, const Fill& paint) { fill(Box{run, run}, paint, rop); },
                 solidFill(stroke.color), gap);
  rasterLine(a, b, [&](int x, int y, int index) { runs.add(x, y, dashOn(pattern, index)); });
}

void RasterCanvas::lines(const Points& points, const Stroke& stroke) {
  if (!stroke.visible) return;
  // With a thin pen, each vertex is drawn only by the segment starting there, so it is mixed once.
  // The dash index starts at 0 again for each segment.
  for (std::size_t i = 1; i < points.device.size(); ++i) line(points.device[i - 1], points.device[i], stroke);
}

void RasterCanvas::copyImage(const ImageCopy& copy) {
  // The box only bounds the sampling; on the pixel path, forEachPixel cuts to the exact clip.
  RECT limit = nothingVisible() ? RECT{0, 0, 0, 0} : clip().box();
  SourcePixels source = sample(copy, limit, dc());
  const RECT& area = source.area;
  if (IsRectEmpty(&area) || copy.rop == ropNop) return;
  if ((copy.rop == ropSrcCopy && source.skip.empty()) || !hasPixels()) {
    int width = area.right - area.left;
    // The surface uses the vector's memory without copying it. RGB24 takes four bytes a pixel, so
    // the packed rows already have a stride cairo accepts.
    cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(source.pixels.data()),
                                                                 CAIRO_FORMAT_RGB24, width, area.bottom - area.top,
                                                                 width * 4);
    cairo_t* cr = cairo();
    cairo_set_source_surface(cr, image, area.left, area.top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, area.left, area.top, width, area.bottom - area.top);
    cairo_fill(cr);
    cairo_surface_destroy(image);
    return;
  }
  std::size_t width = static_cast<std::size_t>(area.right - area.left);
  forEachPixel(area, [&](int x, int y, std::uint32_t& pixel) {
    // The buffer starts at the area's corner: with area left 10, top 20 and width 4, device pixel
    // (12,21) is index 1 * 4 + 2 = 6.
    std::size_t index = static_cast<std::size_t>(y - area.top) * width + static_cast<std::size_t>(x - area.left);
    if (!source.skip.empty() && source.skip[index]) return false;
    std::uint32_t pattern = 0;
    if (copy.paint != nullptr) copy.paint->pixelAt(x, y, pattern);
    pixel = applyRop(copy.rop, pattern, source.pixels[index], pixel);
    return true;
  });
}

}  // namespace platform::gdi
