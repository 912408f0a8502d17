/*
 * Draws fills, rectangles, rounded shapes, polygons, text and image copies for a device context
 * through cairo. opened makes a cairo context with the DC's origin, scale and clip, the drawing
 * methods work on it, and closing destroys it and flushes the surface. The drawing methods share
 * that context's path and source: a shape adds its path, sets a source and fills, which empties
 * the path again. fill and copyImage add their rectangle without clearing first, so no method may
 * leave a path behind.
 */
#include "platform/gdi/cairocanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gdi/fontimpl.h"

namespace platform::gdi {

namespace {

// Reads the pixel as 0xRRGGBB and ignores the top byte: 0xFF8000 gives red 1.0, green 128/255 and
// blue 0.
void setSourcePixel(cairo_t* cr, std::uint32_t pixel) {
  cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
}

// The ellipse (or rounded rectangle) path through the pixel centres of [l, r-1] x [t, b-1].
void roundedPath(cairo_t* cr, const RECT& box, double inset, double cornerWidth, double cornerHeight) {
  double left = box.left + inset;
  double top = box.top + inset;
  double right = box.right - inset;
  double bottom = box.bottom - inset;
  // Radii stop at half the box, so opposite corners meet at most and never overlap. A corner size
  // equal to the box therefore gives an ellipse.
  double rx = std::min(cornerWidth / 2, (right - left) / 2);
  double ry = std::min(cornerHeight / 2, (bottom - top) / 2);
  cairo_new_path(cr);
  // A zero radius would make the scale below singular and put the cairo context into an error
  // state.
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    return;
  }
  // The path survives cairo_restore while the scale does not, so a later stroke keeps an even
  // width. cairo_arc joins each quarter to the previous one with a line, which draws the straight
  // edges.
  auto corner = [&](double cx, double cy, double from) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
    cairo_restore(cr);
  };
  corner(right - rx, top + ry, -M_PI / 2);
  corner(right - rx, bottom - ry, 0);
  corner(left + rx, bottom - ry, M_PI / 2);
  corner(left + rx, top + ry, M_PI);
  cairo_close_path(cr);
}

// Takes over the caller's reference; the last shared_ptr copy destroys the surface.
std::shared_ptr<cairo_surface_t> ownSurface(cairo_surface_t* surface) {
  return std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
}

// The source rectangle of a copy as an image of its own: monochrome pixels in the destination's text
// and background colours, the transparent colour and pixels outside the source see-through.
std::shared_ptr<cairo_surface_t> sourceImage(const ImageCopy& copy, const RECT& area, const DeviceContext& dest) {
  int width = area.right - area.left;
  int height = area.bottom - area.top;
  auto image = ownSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  int stride = cairo_image_surface_get_stride(image.get());
  bool fromMonochrome = copy.source.monochrome && !dest.monochrome();
  std::uint32_t foreground = pixelFromColor(plainColor(dest.state.textColor));
  std::uint32_t background = pixelFromColor(plainColor(dest.state.bkColor));
  std::uint32_t key = copy.transparent != nullptr ? pixelFromColor(plainColor(*copy.transparent)) : 0;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(stride) * y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = 0;
      // The transparent colour is compared with the source's own pixel, before monochrome pixels
      // are recoloured.
      if (!copy.source.read(area.left + x, area.top + y, pixel) || (copy.transparent != nullptr && pixel == key)) {
        row[x] = 0;
        continue;
      }
      if (fromMonochrome) pixel = pixel == 0 ? foreground : background;
      // Alpha is only ever 0 or 255 here, so the premultiplied format needs no scaling of the
      // colours.
      row[x] = pixel | 0xFF000000u;
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

}  // namespace

// Frees the contexts of any openings that closing has not ended.
CairoCanvas::~CairoCanvas() {
  for (cairo_t* cr : contexts_) cairo_destroy(cr);
}

// Maps x to origin.x + surfaceScale * x: with origin 10 and scale 2, x = 5 lands on 20. The origin
// itself is not scaled.
void CairoCanvas::place(cairo_t* cr) const {
  cairo_translate(cr, dc().origin().x, dc().origin().y);
  cairo_scale(cr, dc().caps().surfaceScale, dc().caps().surfaceScale);
}

void CairoCanvas::opened() {
  cairo_t* cr = cairo_create(target());
  place(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  contexts_.push_back(cr);
  applyClip();
}

// Ends the most recent opening. The flush completes pending drawing, so that the surface's pixels
// can then be read directly.
void CairoCanvas::closing() {
  cairo_destroy(contexts_.back());
  contexts_.pop_back();
  cairo_surface_flush(target());
}

void CairoCanvas::clipChanged() { applyClip(); }

// cairo_clip can only shrink the current clip, hence the reset first. The rectangles form one path
// and so clip to their union; a region without rectangles leaves an empty path, which blocks all
// drawing.
void CairoCanvas::applyClip() {
  cairo_t* cr = cairo();
  cairo_reset_clip(cr);
  cairo_new_path(cr);
  for (int i = 0; i < clip().rectCount(); ++i) {
    RECT area = clip().rect(i);
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
  }
  cairo_clip(cr);
}

void CairoCanvas::setSource(const Fill& paint) {
  cairo_t* cr = cairo();
  if (paint.kind == Fill::Kind::Solid) {
    setSourcePixel(cr, paint.pixel);
    return;
  }
  cairo_pattern_t* tiles = cairo_pattern_create_for_surface(paint.pattern.get());
  cairo_pattern_set_extend(tiles, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(tiles, CAIRO_FILTER_NEAREST);
  cairo_matrix_t matrix;
  // A pattern matrix maps from drawing to pattern coordinates, so the offset is negative: with
  // origin 3 and a tile 8 wide, x = 3 and x = 11 both read tile column 0.
  cairo_matrix_init_translate(&matrix, -paint.origin.x, -paint.origin.y);
  cairo_pattern_set_matrix(tiles, &matrix);
  cairo_set_source(cr, tiles);
  // The context holds its own reference to the pattern.
  cairo_pattern_destroy(tiles);
}

// Uses up the current path in either case; with no paint it is dropped, or it would join the next
// shape.
void CairoCanvas::fillPath(const Fill& paint) {
  if (paint.none()) {
    cairo_new_path(cairo());
    return;
  }
  setSource(paint);
  cairo_fill(cairo());
}

void CairoCanvas::setStrokeColor(COLORREF color) {
  cairo_set_source_rgb(cairo(), GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

void CairoCanvas::fill(const Box& area, const Fill& paint, std::uint8_t rop) {
  const RECT& device = area.device;
  if (IsRectEmpty(&device) || rop == ropNop || (paint.none() && ropUsesPattern(rop))) return;
  cairo_t* cr = cairo();
  cairo_rectangle(cr, device.left, device.top, device.right - device.left, device.bottom - device.top);
  // Black and white are constant results, so these two codes ignore the paint and work without
  // one.
  if (rop == 0x00 || rop == 0xFF) {
    setSourcePixel(cr, rop == 0 ? 0 : 0xFFFFFF);
    cairo_fill(cr);
    return;
  }
  fillPath(paint);
}

void CairoCanvas::rectangle(const Box& area, const Stroke& stroke, const Fill& inside, std::uint8_t rop) {
  const RECT& box = area.device;
  // Without a pen the last column and row stay unpainted: a 10 x 10 box fills 9 x 9 pixels.
  if (!stroke.visible) {
    fill(boxOfDevice(dc(), RECT{box.left, box.top, box.right - 1, box.bottom - 1}), inside, rop);
    return;
  }
  if (stroke.width > 1) {
    // Outline stripes of the pen's width just inside the outer edge, then the inside.
    RECT outer = box;
    // Other styles centre the pen on the edge pixels. For a box from 10 to 20 and width 3, outer
    // runs from 9 to 21 and the side stripes cover 9 to 12 and 18 to 21, around pixels 10 and 19.
    if (stroke.style != PS_INSIDEFRAME) {
      int before = stroke.width / 2;
      int after = stroke.width - before - 1;
      outer = RECT{box.left - before, box.top - before, box.right + after, box.bottom + after};
    }
    RECT inner = outer;
    InflateRect(&inner, -stroke.width, -stroke.width);
    Fill pen = solidFill(stroke.color);
    fill(boxOfDevice(dc(), RECT{outer.left, outer.top, outer.right, inner.top}), pen, rop);
    fill(boxOfDevice(dc(), RECT{outer.left, inner.bottom, outer.right, outer.bottom}), pen, rop);
    // The side stripes run only between the top and bottom ones, so the corners are not painted
    // twice.
    fill(boxOfDevice(dc(), RECT{outer.left, inner.top, inner.left, inner.bottom}), pen, rop);
    fill(boxOfDevice(dc(), RECT{inner.right, inner.top, outer.right, inner.bottom}), pen, rop);
    fill(boxOfDevice(dc(), inner), inside, rop);
    return;
  }
  fill(boxOfDevice(dc(), RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}), inside, rop);
  // The box is half-open, so its last pixels lie at right - 1 and bottom - 1. The first corner is
  // repeated to close the outline.
  Points outline;
  outline.device = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                    {box.left, box.bottom - 1}, {box.left, box.top}};
  for (POINT corner : outline.device) outline.logical.push_back(dc().toLogical(corner));
  lines(outline, stroke);
}

void CairoCanvas::rounded(const Box& area, SIZE corner, bool ellipse, const Stroke& stroke, const Fill& inside) {
  const RECT& box = area.device;
  cairo_t* cr = cairo();
  double w = ellipse ? box.right - box.left : corner.cx;
  double h = ellipse ? box.bottom - box.top : corner.cy;
  roundedPath(cr, box, 0, w, h);
  fillPath(inside);
  if (!stroke.visible) return;
  // The stroke straddles its path, so an inset of half the width puts its outer edge on the box.
  // Corner diameters shrink by the full width: 20 with a pen of 4 strokes along 16, and the outer
  // edge still curves at 20.
  double inset = stroke.width / 2.0;
  roundedPath(cr, box, inset, w - stroke.width, h - stroke.width);
  setStrokeColor(stroke.color);
  cairo_set_line_width(cr, stroke.width);
  cairo_stroke(cr);
}

void CairoCanvas::polygon(const Points& points, int fillMode, const Stroke& stroke, const Fill& inside) {
  cairo_t* cr = cairo();
  cairo_new_path(cr);
  for (POINT point : points.device) cairo_line_to(cr, point.x, point.y);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  fillPath(inside);
  // The outline needs its closing edge spelled out in both point lists. Neither may be empty, as
  // front() is read from each.
  Points closed = points;
  closed.device.push_back(points.device.front());
  closed.logical.push_back(points.logical.front());
  lines(closed, stroke);
}

void CairoCanvas::text(const TextRun& run) {
  run.face->draw(cairo(), run.device.x, run.device.y, run.text, plainColor(run.color), run.advances);
}

void CairoCanvas::copyImage(const ImageCopy& copy) {
  RECT destination = copy.device();
  // Puts the source corners in order, so a mirrored copy still gets an image of positive size; the
  // direction survives in the signs of the scales below.
  RECT area{std::min(copy.sourceFrom.x, copy.sourceTo.x), std::min(copy.sourceFrom.y, copy.sourceTo.y),
            std::max(copy.sourceFrom.x, copy.sourceTo.x), std::max(copy.sourceFrom.y, copy.sourceTo.y)};
  if (IsRectEmpty(&destination) || IsRectEmpty(&area)) return;
  auto image = sourceImage(copy, area, dc());
  cairo_t* cr = cairo();
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.get());
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  // Destination to source: corners map to corners, so swapped corners mirror.
  double scaleX = static_cast<double>(copy.sourceTo.x - copy.sourceFrom.x) / (copy.to.x - copy.from.x);
  double scaleY = static_cast<double>(copy.sourceTo.y - copy.sourceFrom.y) / (copy.to.y - copy.from.y);
  cairo_matrix_t matrix;
  // Copying source 0 to 10 onto 100 to 120 gives scale 0.5 and offset -50, so 100 reads 0 and 120
  // reads 10. With the source corners swapped they are -0.5 and 60, so 100 reads 10 and 120 reads
  // 0.
  cairo_matrix_init(&matrix, scaleX, 0, 0, scaleY, copy.sourceFrom.x - area.left - scaleX * copy.from.x,
                    copy.sourceFrom.y - area.top - scaleY * copy.from.y);
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_rectangle(cr, destination.left, destination.top, destination.right - destination.left,
                  destination.bottom - destination.top);
  // Image pixels with zero alpha leave the destination as it was.
  cairo_fill(cr);
}

}  // namespace platform::gdi
