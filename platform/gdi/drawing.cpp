/*
 * Implements the line, shape, fill and control drawing calls on device contexts. The public
 * functions look the handle up, map logical coordinates to device pixels, turn the selected pen
 * and brush into a stroke and a fill, and paint through a Canvas. The helpers in the unnamed
 * namespaces mostly work in device pixels already, so mapping happens once at the entry. Pens of
 * one pixel are rasterised here and painted as runs, while wider pens and curves go through cairo.
 * The current position stays in the DC state in logical units. DrawState renders into a temporary
 * memory DC when an effect needs the pixels.
 */
#include "platform/gdi/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/bitmapimpl.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/fontimpl.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"

namespace {

using platform::gdi::Canvas;
using platform::gdi::DeviceContext;
using platform::gdi::Fill;
using platform::gdi::findDC;
using platform::gdi::solidFill;

// The DC's pen as it draws.
struct Stroke {
  bool visible = false;
  COLORREF color = 0;
  int width = 1;  // device pixels
  UINT style = PS_SOLID;
};

// Resolves the selected pen against the DC at the moment of the call, so later changes to the DC
// pen colour or the mapping need a new Stroke.
Stroke strokeOf(const DeviceContext& dc) {
  Stroke stroke;
  const platform::gdi::Pen* pen = dc.pen();
  stroke.style = pen->style();
  stroke.visible = stroke.style != PS_NULL;
  stroke.color = pen->followsDC ? dc.state.dcPenColor : pen->log.lopnColor;
  // Widths of 0 and 1 mean one device pixel whatever the scale. Larger widths are scaled but never
  // fall below one pixel.
  stroke.width = pen->log.lopnWidth.x <= 1 ? 1 : dc.deviceWidth(pen->log.lopnWidth.x, 1);
  // Dash patterns apply to one-pixel lines, so a wide dashed pen becomes solid. PS_INSIDEFRAME
  // survives because Rectangle tests for it to place the frame.
  if (stroke.width > 1 && stroke.style != PS_INSIDEFRAME) stroke.style = PS_SOLID;
  return stroke;
}

// Dash lengths in pixels, on and off in turn; empty for a solid line.
std::vector<int> dashes(UINT style) {
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// Entries at even positions are drawn and those at odd positions are gaps. With {18, 6} the period
// is 24: index 20 leaves 2 after the first entry and falls in the gap, and index 24 starts over.
bool dashOn(const std::vector<int>& pattern, int index) {
  // A solid line has no pattern; leaving here also avoids a remainder by zero.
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

// Collects line pixels into horizontal or vertical runs and fills each run once.
class PixelRuns {
 public:
  PixelRuns(Canvas& canvas, Fill on, Fill gap, std::uint8_t rop)
      : canvas_(canvas), on_(std::move(on)), gap_(std::move(gap)), rop_(rop) {}
  // Not copyable because the destructor paints: a copy would paint the pending run a second time,
  // which shows with inverting mixes.
  PixelRuns(const PixelRuns&) = delete;
  PixelRuns& operator=(const PixelRuns&) = delete;
  // Paints the last run, so the canvas must outlive this object and the line is complete only once
  // it is destroyed.
  ~PixelRuns() { flush(); }

  void add(int x, int y, bool on) {
    // A pixel joins the open run only if it is of the same kind, drawn or gap, and touches one of
    // its ends; otherwise the run is painted and a new one begins.
    if (open_ && on == on_run_ && extends(x, y)) {
      run_ = RECT{std::min(run_.left, x), std::min(run_.top, y), std::max(run_.right, x + 1), std::max(run_.bottom, y + 1)};
      return;
    }
    flush();
    run_ = RECT{x, y, x + 1, y + 1};
    on_run_ = on;
    open_ = true;
  }

 private:
  bool extends(int x, int y) const {
    // A single pixel can grow in either direction. Once it is two pixels wide the column test
    // fails, and once two high the row test fails, so a run stays one pixel thick.
    bool row = run_.bottom - run_.top == 1 && y == run_.top && (x == run_.right || x == run_.left - 1);
    bool column = run_.right - run_.left == 1 && x == run_.left && (y == run_.bottom || y == run_.top - 1);
    return row || column;
  }
  void flush() {
    if (!open_) return;
    canvas_.fill(run_, on_run_ ? on_ : gap_, rop_);
    open_ = false;
  }

  Canvas& canvas_;
  Fill on_;
  Fill gap_;
  std::uint8_t rop_;
  RECT run_{0, 0, 0, 0};
  bool on_run_ = true;
  bool open_ = false;
};

// Calls plot(x, y, index) for each pixel of the line from a towards b, b left out.
template <class Plot>
void rasterLine(POINT a, POINT b, Plot plot) {
  // Integer error stepping along the longer axis. From (0,0) to (4,2) it plots (0,0), (1,0),
  // (2,1), (3,1) and stops short of the end. Equal points give zero steps and plot nothing.
  int dx = std::abs(b.x - a.x);
  int dy = std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1;
  int sy = a.y < b.y ? 1 : -1;
  int error = dx - dy;
  int x = a.x;
  int y = a.y;
  int steps = std::max(dx, dy);
  for (int i = 0; i < steps; ++i) {
    plot(x, y, i);
    // Taken once before both tests, so that the x step does not influence the decision on y; a
    // diagonal move takes both branches.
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

void strokeLine(Canvas& canvas, const Stroke& stroke, POINT a, POINT b) {
  if (!stroke.visible) return;
  DeviceContext& dc = canvas.dc();
  if (stroke.width > 1) {
    cairo_t* cr = canvas.cairo();
    cairo_set_source_rgb(cr, GetRValue(stroke.color) / 255.0, GetGValue(stroke.color) / 255.0,
                         GetBValue(stroke.color) / 255.0);
    cairo_set_line_width(cr, stroke.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Half a pixel is added because a device coordinate names the top left corner of a pixel,
    // while the stroke should run through its middle.
    cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
    cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
    cairo_stroke(cr);
    return;
  }
  // The dash index counts from the start of this line, so the pattern begins anew at each segment
  // of a polyline.
  std::vector<int> pattern = dashes(stroke.style);
  // In opaque mode the gaps of a dashed line are painted in the background colour; otherwise their
  // fill is left empty.
  Fill gap = dc.state.bkMode == OPAQUE ? solidFill(dc.state.bkColor) : Fill{};
  PixelRuns runs(canvas, solidFill(stroke.color), gap, platform::gdi::ropFromMix(dc.state.rop2));
  // The collected runs reach the canvas as they close, and the last one when `runs` goes out of
  // scope at the end of the function.
  rasterLine(a, b, [&](int x, int y, int index) { runs.add(x, y, dashOn(pattern, index)); });
}

// With one-pixel pens each segment leaves out its end point and the next one starts there, so
// joints are plotted once and the very last point is not plotted. Fewer than two points draw
// nothing.
void strokePolyline(Canvas& canvas, const Stroke& stroke, const std::vector<POINT>& points) {
  for (std::size_t i = 1; i < points.size(); ++i) strokeLine(canvas, stroke, points[i - 1], points[i]);
}

std::vector<POINT> toDevice(const DeviceContext& dc, const POINT* points, std::size_t count) {
  std::vector<POINT> device(count);
  for (std::size_t i = 0; i < count; ++i) device[i] = dc.toDevice(points[i]);
  return device;
}

Fill interiorOf(const DeviceContext& dc) { return platform::gdi::brushFill(dc, dc.brush()); }

COLORREF system(int index) { return GetSysColor(index); }

void fillSolid(Canvas& canvas, const RECT& device, COLORREF color) { canvas.fill(device, solidFill(color)); }

// Outline stripes of `width` just inside `outer`, then the inside with the brush.
void frameAndFill(Canvas& canvas, RECT outer, int width, const Stroke& stroke, const Fill& inside, std::uint8_t rop) {
  // The pen's stripes and the inside share no pixel, as inverting mixes require. A 10 x 10 outer
  // box with width 2 leaves the inside from 2 to 8.
  RECT inner = outer;
  InflateRect(&inner, -width, -width);
  if (stroke.visible) {
    Fill pen = solidFill(stroke.color);
    canvas.fill(RECT{outer.left, outer.top, outer.right, inner.top}, pen, rop);
    canvas.fill(RECT{outer.left, inner.bottom, outer.right, outer.bottom}, pen, rop);
    // The side stripes run between the top and bottom ones, which already own the corners.
    canvas.fill(RECT{outer.left, inner.top, inner.left, inner.bottom}, pen, rop);
    canvas.fill(RECT{inner.right, inner.top, outer.right, inner.bottom}, pen, rop);
  }
  canvas.fill(inner, inside, rop);
}

// The ellipse (or rounded rectangle) path through the pixel centres of [l, r-1] x [t, b-1].
void roundedPath(cairo_t* cr, const RECT& box, double inset, double cornerWidth, double cornerHeight) {
  double left = box.left + inset;
  double top = box.top + inset;
  double right = box.right - inset;
  double bottom = box.bottom - inset;
  // Radii are limited to half the box. An ellipse passes the whole box size as its corner size, so
  // the four quarter arcs meet and no straight side remains.
  double rx = std::min(cornerWidth / 2, (right - left) / 2);
  double ry = std::min(cornerHeight / 2, (bottom - top) / 2);
  cairo_new_path(cr);
  // Without a radius the corners are square. Leaving here also keeps a zero scale away from cairo,
  // which would put the context into an error state.
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    return;
  }
  // Each corner is a quarter of the unit circle, stretched by the transformation to the two radii.
  // The matrix is restored at once, so the outline is later stroked with a pen of even width.
  auto corner = [&](double cx, double cy, double from) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
    cairo_restore(cr);
  };
  // The corners run clockwise from the top right. cairo_arc joins each arc to the previous one
  // with a straight line, which supplies the sides.
  corner(right - rx, top + ry, -M_PI / 2);
  corner(right - rx, bottom - ry, 0);
  corner(left + rx, bottom - ry, M_PI / 2);
  corner(left + rx, top + ry, M_PI);
  cairo_close_path(cr);
}

BOOL drawRounded(HDC dc, int left, int top, int right, int bottom, double cornerWidth, double cornerHeight,
                 bool ellipse) {
  auto context = findDC(dc);
  if (!context) return FALSE;
  RECT box = context->toDevice(RECT{left, top, right, bottom});
  Stroke stroke = strokeOf(*context);
  Canvas canvas(*context);
  cairo_t* cr = canvas.cairo();
  // The ellipse takes its corner sizes from the mapped box and ignores the arguments; a rounded
  // rectangle scales its own corner sizes to device pixels.
  double w = ellipse ? box.right - box.left : context->deviceWidth(static_cast<int>(cornerWidth));
  double h = ellipse ? box.bottom - box.top : std::lround(std::abs(cornerHeight) * context->scaleY());
  roundedPath(cr, box, 0, w, h);
  canvas.fillPath(interiorOf(*context));
  if (!stroke.visible) return TRUE;
  double inset = stroke.width / 2.0;
  // The path is built again for the outline, half a pen width further in, so that the stroke stays
  // inside the box. For width 3 the inset is 1.5 and the corner diameters shrink by 3, which keeps
  // the outline parallel to the edge.
  roundedPath(cr, box, inset, w - stroke.width, h - stroke.width);
  cairo_set_source_rgb(cr, GetRValue(stroke.color) / 255.0, GetGValue(stroke.color) / 255.0,
                       GetBValue(stroke.color) / 255.0);
  cairo_set_line_width(cr, stroke.width);
  cairo_stroke(cr);
  return TRUE;
}

// A one-colour pixel picture: 'X' marks a pixel.
struct Glyph {
  int width;
  int height;
  // All rows joined into one string without separators. Each literal below must be exactly `width`
  // characters long, or the later rows shift.
  const char* rows;
  // Not bounds-checked; drawGlyph keeps both coordinates within the picture.
  bool at(int x, int y) const { return rows[y * width + x] == 'X'; }
};

constexpr Glyph checkGlyph{7, 7,
                           "......X"
                           ".....XX"
                           "X...XXX"
                           "XX.XXX."
                           "XXXXX.."
                           ".XXX..."
                           "..X...."};
constexpr Glyph closeGlyph{8, 7,
                           "XX....XX"
                           ".XX..XX."
                           "..XXXX.."
                           "...XX..."
                           "..XXXX.."
                           ".XX..XX."
                           "XX....XX"};
constexpr Glyph minimizeGlyph{6, 2,
                              "XXXXXX"
                              "XXXXXX"};
constexpr Glyph maximizeGlyph{9, 8,
                              "XXXXXXXXX"
                              "XXXXXXXXX"
                              "X.......X"
                              "X.......X"
                              "X.......X"
                              "X.......X"
                              "X.......X"
                              "XXXXXXXXX"};
constexpr Glyph restoreGlyph{8, 8,
                             "..XXXXXX"
                             "..XXXXXX"
                             "..X....X"
                             "XXXXXX.X"
                             "XXXXXX.X"
                             "X....XXX"
                             "X....X.."
                             "XXXXXX.."};
constexpr Glyph helpGlyph{6, 9,
                          ".XXXX."
                          "XX..XX"
                          "....XX"
                          "...XX."
                          "..XX.."
                          "..XX.."
                          "......"
                          "..XX.."
                          "..XX.."};
constexpr Glyph bulletGlyph{4, 4,
                            ".XX."
                            "XXXX"
                            "XXXX"
                            ".XX."};

// Draws a glyph scaled (nearest pixel) into `box`.
void drawGlyph(Canvas& canvas, const Glyph& glyph, const RECT& box, COLORREF color) {
  int width = box.right - box.left;
  int height = box.bottom - box.top;
  Fill ink = solidFill(color);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Maps each target pixel back to a glyph cell. A 7-wide glyph in a 14-pixel box uses each
      // column twice, and x < width keeps the result below glyph.width. An empty box never reaches
      // the division.
      if (glyph.at(x * glyph.width / width, y * glyph.height / height)) {
        canvas.fill(RECT{box.left + x, box.top + y, box.left + x + 1, box.top + y + 1}, ink);
      }
    }
  }
}

// A glyph at its own size in the middle of `area`, moved by `shift`.
void drawGlyphCentred(Canvas& canvas, const Glyph& glyph, const RECT& area, int shift, COLORREF color) {
  // The halved remainder is cut towards zero: an 8-wide glyph in a 13-wide area starts 2 pixels
  // in. A glyph larger than the area hangs over on both sides.
  int left = area.left + (area.right - area.left - glyph.width) / 2 + shift;
  int top = area.top + (area.bottom - area.top - glyph.height) / 2 + shift;
  drawGlyph(canvas, glyph, RECT{left, top, left + glyph.width, top + glyph.height}, color);
}

// Inactive glyphs are embossed: highlight one pixel down and right, then the shadow.
void drawStateGlyph(Canvas& canvas, const Glyph& glyph, const RECT& area, int shift, bool inactive, COLORREF color) {
  if (inactive) {
    drawGlyphCentred(canvas, glyph, area, shift + 1, system(COLOR_BTNHIGHLIGHT));
    color = system(COLOR_BTNSHADOW);
  }
  drawGlyphCentred(canvas, glyph, area, shift, color);
}

struct EdgeColors {
  COLORREF topLeft;
  COLORREF bottomRight;
};

// One pass of an edge: top and left lines, then bottom and right ones over the corners; the rectangle
// shrinks by the sides drawn.
void edgePass(Canvas& canvas, RECT& rect, EdgeColors colors, UINT sides) {
  // Once the first pass has used up a small rectangle, the next has nothing to draw and leaves it
  // unchanged.
  if (IsRectEmpty(&rect)) return;
  // The top line stops one pixel early if there is a right side, and the left line likewise above
  // a bottom side, so those corners take the bottom-right colour.
  int rightGap = (sides & BF_RIGHT) != 0 ? 1 : 0;
  int bottomGap = (sides & BF_BOTTOM) != 0 ? 1 : 0;
  if ((sides & BF_TOP) != 0) fillSolid(canvas, RECT{rect.left, rect.top, rect.right - rightGap, rect.top + 1}, colors.topLeft);
  if ((sides & BF_LEFT) != 0) fillSolid(canvas, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - bottomGap}, colors.topLeft);
  if ((sides & BF_BOTTOM) != 0) fillSolid(canvas, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, colors.bottomRight);
  if ((sides & BF_RIGHT) != 0) fillSolid(canvas, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, colors.bottomRight);
  // Shrinking waits until all four lines are drawn, since they share the original rectangle. The
  // caller's rectangle is changed, which places the next pass directly inside this one.
  if ((sides & BF_LEFT) != 0) ++rect.left;
  if ((sides & BF_TOP) != 0) ++rect.top;
  if ((sides & BF_RIGHT) != 0) --rect.right;
  if ((sides & BF_BOTTOM) != 0) --rect.bottom;
}

// Mono overrides flat, and flat overrides the raised or sunken look. BF_SOFT changes only the
// top-left colour. An edge without the raised bit is treated as sunken.
EdgeColors outerColors(UINT edge, UINT flags) {
  bool soft = (flags & BF_SOFT) != 0;
  if ((flags & BF_MONO) != 0) return {system(COLOR_WINDOWFRAME), system(COLOR_WINDOWFRAME)};
  if ((flags & BF_FLAT) != 0) return {system(COLOR_BTNSHADOW), system(COLOR_BTNSHADOW)};
  if ((edge & BDR_RAISEDOUTER) != 0) {
    return {system(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), system(COLOR_3DDKSHADOW)};
  }
  return {system(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), system(COLOR_BTNHIGHLIGHT)};
}

// Follows the same precedence as outerColors. In the raised case BF_SOFT swaps the two light
// top-left colours between the passes: highlight moves to the outer line and 3DLIGHT to the inner
// one.
EdgeColors innerColors(UINT edge, UINT flags) {
  bool soft = (flags & BF_SOFT) != 0;
  if ((flags & BF_MONO) != 0) return {system(COLOR_WINDOW), system(COLOR_WINDOW)};
  if ((flags & BF_FLAT) != 0) return {system(COLOR_BTNFACE), system(COLOR_BTNFACE)};
  if ((edge & BDR_RAISEDINNER) != 0) {
    return {system(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), system(COLOR_BTNSHADOW)};
  }
  return {system(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), system(COLOR_3DLIGHT)};
}

// DrawEdge in device coordinates; answers the inside.
RECT drawEdge(Canvas& canvas, RECT rect, UINT edge, UINT flags) {
  // The outer pass must come first because it shrinks the rectangle for the inner one. With both
  // passes on all sides, a 16-pixel box leaves 12 pixels inside, and the middle fill covers just
  // that remainder.
  if ((edge & BDR_OUTER) != 0) edgePass(canvas, rect, outerColors(edge, flags), flags & BF_RECT);
  if ((edge & BDR_INNER) != 0) edgePass(canvas, rect, innerColors(edge, flags), flags & BF_RECT);
  if ((flags & BF_MIDDLE) != 0) fillSolid(canvas, rect, system((flags & BF_MONO) != 0 ? COLOR_WINDOW : COLOR_BTNFACE));
  return rect;
}

void ditherInside(Canvas& canvas, const RECT& rect) {
  COLORREF face = system(COLOR_BTNFACE);
  canvas.fill(rect, platform::gdi::ditherFill(system(COLOR_BTNHIGHLIGHT), &face));
}

UINT edgeFlagsOf(UINT state) {
  UINT flags = BF_RECT;
  if ((state & DFCS_FLAT) != 0) flags |= BF_FLAT;
  if ((state & DFCS_MONO) != 0) flags |= BF_MONO;
  return flags;
}

// A push button face; answers the inside.
RECT drawButtonFace(Canvas& canvas, const RECT& rect, UINT state) {
  // A checked button looks pressed in as well. The dithered face then marks a button that is
  // checked but not held down at the moment.
  bool down = (state & (DFCS_PUSHED | DFCS_CHECKED)) != 0;
  UINT flags = edgeFlagsOf(state) | BF_MIDDLE | (down ? 0 : BF_SOFT);
  RECT inside = drawEdge(canvas, rect, down ? EDGE_SUNKEN : EDGE_RAISED, flags);
  if ((state & DFCS_CHECKED) != 0 && (state & DFCS_PUSHED) == 0) ditherInside(canvas, inside);
  return inside;
}

// Centres the square by halving the spare space: a side of 13 in a 20 x 13 rectangle begins 3
// pixels from the left.
RECT centredSquare(const RECT& rect, int side) {
  int left = rect.left + (rect.right - rect.left - side) / 2;
  int top = rect.top + (rect.bottom - rect.top - side) / 2;
  return RECT{left, top, left + side, top + side};
}

void drawCheckBox(Canvas& canvas, const RECT& rect, UINT state) {
  int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
  if (side <= 0) return;
  RECT box = centredSquare(rect, side);
  bool inactive = (state & DFCS_INACTIVE) != 0;
  // The third state is a three-state button that is also checked; without the check it is drawn
  // like an ordinary empty box.
  bool threeState = (state & DFCS_BUTTON3STATE) != 0 && (state & DFCS_CHECKED) != 0;
  RECT inside = drawEdge(canvas, box, EDGE_SUNKEN, edgeFlagsOf(state));
  if (threeState) {
    ditherInside(canvas, inside);
  } else {
    bool face = inactive || (state & DFCS_PUSHED) != 0;
    fillSolid(canvas, inside, system(face ? COLOR_BTNFACE : COLOR_WINDOW));
  }
  if ((state & DFCS_CHECKED) == 0) return;
  RECT mark = inside;
  // A 13-pixel box loses 2 pixels per side to the sunken edge and 1 more here, leaving 7, the
  // exact size of the check glyph. Other sizes scale it, and very small boxes end without a mark.
  InflateRect(&mark, -1, -1);
  if (IsRectEmpty(&mark)) return;
  drawGlyph(canvas, checkGlyph, mark, system(inactive || threeState ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
}

// The classic radio button, drawn by distance from the middle: an outer and an inner ring, each dark
// towards the top left and light towards the bottom right, the inside and the dot.
void drawRadio(Canvas& canvas, const RECT& rect, UINT state) {
  int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
  if (side <= 0) return;
  RECT box = centredSquare(rect, side);
  bool inactive = (state & DFCS_INACTIVE) != 0;
  bool mask = (state & DFCS_BUTTONRADIOMASK) != 0;
  bool checked = (state & DFCS_CHECKED) != 0;
  double radius = side / 2.0;
  // Pixel positions run from 0 to side - 1, so their middle is half a pixel less than the radius:
  // 5.5 against 6 for a side of 12.
  double middle = (side - 1) / 2.0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      double distance = std::hypot(x - middle, y - middle);
      if (distance > radius) {
        // A mask paints the outside white and the disc black. The other forms leave pixels outside
        // the circle as they were.
        if (mask) fillSolid(canvas, RECT{box.left + x, box.top + y, box.left + x + 1, box.top + y + 1}, RGB(255, 255, 255));
        continue;
      }
      // Splits the disc along the diagonal from bottom left to top right. Pixels on that diagonal
      // count as top left in its upper right half and as bottom right in the other.
      bool topLeft = x + y < side - 1 || (x + y == side - 1 && x > y);
      COLORREF color = 0;
      if (mask) {
        color = RGB(0, 0, 0);
      } else if (distance > radius - 1) {
        color = system(topLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
      } else if (distance > radius - 2) {
        color = system(topLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
      } else if (checked && distance <= radius - 4) {
        color = system(inactive ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
      } else {
        color = system(inactive || (state & DFCS_PUSHED) != 0 ? COLOR_BTNFACE : COLOR_WINDOW);
      }
      fillSolid(canvas, RECT{box.left + x, box.top + y, box.left + x + 1, box.top + y + 1}, color);
    }
  }
}

// A filled triangle pointing in `direction` (DFCS_SCROLLUP ... DFCS_SCROLLRIGHT) in the middle of `area`,
// sized by it: a 16-pixel button holds an arrow 7 pixels wide and 4 deep.
void drawArrow(Canvas& canvas, const RECT& area, UINT direction, int shift, COLORREF color) {
  int size = std::min(area.right - area.left, area.bottom - area.top);
  // For a 16-pixel area the depth is (16 - 4) / 3 = 4 and the span 2 * 4 - 1 = 7. Tiny areas still
  // get a single pixel.
  int depth = std::max(1, (size - 4) / 3);
  int span = 2 * depth - 1;
  bool vertical = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLDOWN;
  int across = vertical ? span : depth;
  int along = vertical ? depth : span;
  int left = area.left + (area.right - area.left - across) / 2 + shift;
  int top = area.top + (area.bottom - area.top - along) / 2 + shift;
  Fill ink = solidFill(color);
  for (int row = 0; row < depth; ++row) {
    // The level is the distance from the tip. Up and left arrows start at the tip, so the level
    // grows with the row; down and right arrows start at the base. With depth 4, level 0 is 1
    // pixel long and level 3 is 7.
    int level = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLLEFT ? row : depth - 1 - row;
    int from = depth - 1 - level;
    int length = 2 * level + 1;
    // Up and down arrows are built from horizontal strips and left and right arrows from vertical
    // ones, with the same numbers on swapped axes.
    RECT part = vertical ? RECT{left + from, top + row, left + from + length, top + row + 1}
                         : RECT{left + row, top + from, left + row + 1, top + from + length};
    canvas.fill(part, ink);
  }
}

void drawScrollControl(Canvas& canvas, const RECT& rect, UINT state) {
  UINT kind = state & 0x1F;
  if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
    fillSolid(canvas, rect, system(COLOR_BTNFACE));
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) {
        // Counts diagonals from the bottom right corner, which is 0. Of each four, the first stays
        // face-coloured, the next is highlight and two are shadow; stopping at 12 leaves three
        // ridges.
        int step = (rect.right - 1 - x) + (rect.bottom - 1 - y);
        if (step >= 12 || step % 4 == 0) continue;
        fillSolid(canvas, RECT{x, y, x + 1, y + 1}, system(step % 4 == 1 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
      }
    }
    return;
  }
  bool pushed = (state & DFCS_PUSHED) != 0;
  // A pressed scroll button has a single flat outline instead of the two-line button edge, and its
  // arrow moves by one pixel.
  if (pushed) {
    drawEdge(canvas, rect, BDR_OUTER, BF_RECT | BF_FLAT | BF_MIDDLE);
  } else {
    drawButtonFace(canvas, rect, state);
  }
  UINT direction = kind == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : kind;
  // A kind without an arrow keeps the plain button face drawn above.
  if (direction > DFCS_SCROLLRIGHT) return;
  int shift = pushed ? 1 : 0;
  if ((state & DFCS_INACTIVE) != 0) {
    // The highlight goes first, one pixel down and right, so that the shadow arrow covers it where
    // they overlap.
    drawArrow(canvas, rect, direction, shift + 1, system(COLOR_BTNHIGHLIGHT));
    drawArrow(canvas, rect, direction, shift, system(COLOR_BTNSHADOW));
    return;
  }
  drawArrow(canvas, rect, direction, shift, system(COLOR_BTNTEXT));
}

void drawCaptionControl(Canvas& canvas, const RECT& rect, UINT state) {
  // The checked bit is removed so that the caption button does not get the dithered, sunken look.
  RECT inside = drawButtonFace(canvas, rect, state & ~DFCS_CHECKED);
  int shift = (state & DFCS_PUSHED) != 0 ? 1 : 0;
  bool inactive = (state & DFCS_INACTIVE) != 0;
  COLORREF ink = system(COLOR_BTNTEXT);
  switch (state & 0x0F) {
    case DFCS_CAPTIONCLOSE: drawStateGlyph(canvas, closeGlyph, inside, shift, inactive, ink); break;
    case DFCS_CAPTIONMIN: {
      RECT low = inside;
      // Places the bar near the bottom instead of the middle. The strip is 2 * 2 + 1 = 5 pixels
      // high, and centring the 2-pixel glyph in it leaves 2 rows free below.
      low.top = low.bottom - 2 * minimizeGlyph.height - 1;
      drawStateGlyph(canvas, minimizeGlyph, low, shift, inactive, ink);
      break;
    }
    case DFCS_CAPTIONMAX: drawStateGlyph(canvas, maximizeGlyph, inside, shift, inactive, ink); break;
    case DFCS_CAPTIONRESTORE: drawStateGlyph(canvas, restoreGlyph, inside, shift, inactive, ink); break;
    case DFCS_CAPTIONHELP: drawStateGlyph(canvas, helpGlyph, inside, shift, inactive, ink); break;
    default: break;
  }
}

// Menu glyphs are black on white, as masks for the menu's own colours.
void drawMenuControl(Canvas& canvas, const RECT& rect, UINT state) {
  fillSolid(canvas, rect, RGB(255, 255, 255));
  COLORREF black = RGB(0, 0, 0);
  switch (state & 0x0F) {
    case DFCS_MENUCHECK: drawGlyphCentred(canvas, checkGlyph, rect, 0, black); break;
    case DFCS_MENUBULLET: drawGlyphCentred(canvas, bulletGlyph, rect, 0, black); break;
    // Despite the constant's name, this arrow points left. The one pointing right is the default
    // case, which also takes unrecognised values.
    case DFCS_MENUARROWRIGHT: drawArrow(canvas, rect, DFCS_SCROLLLEFT, 0, black); break;
    default: drawArrow(canvas, rect, DFCS_SCROLLRIGHT, 0, black); break;
  }
}

// A weighted grey value. The weights add up to 1000, so the result runs from 0 for black to 255
// for white.
int luminance(std::uint32_t pixel) {
  return static_cast<int>((299 * ((pixel >> 16) & 0xFF) + 587 * ((pixel >> 8) & 0xFF) + 114 * (pixel & 0xFF)) / 1000);
}

// An image drawn into a temporary white memory DC, for DrawState's effects.
class ScratchImage {
 public:
  ScratchImage(HDC model, int width, int height)
      : dc_(CreateCompatibleDC(model)), bitmap_(CreateCompatibleBitmap(model, width, height)), width_(width), height_(height) {
    // The old bitmap is kept so that the destructor can put it back. The bitmap is created from
    // the model DC because a new memory DC still holds a monochrome one.
    previous_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    // Pixels the image never touches stay white, and ink() then compares them with the button face
    // like any others.
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ScratchImage(const ScratchImage&) = delete;
  ScratchImage& operator=(const ScratchImage&) = delete;
  ~ScratchImage() {
    // The order matters: a bitmap that is still selected into a DC cannot be deleted.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  // The pixels darker than the button face.
  std::vector<bool> ink() const {
    auto bitmap = platform::gdi::findAs<platform::gdi::Bitmap>(bitmap_);
    // Pending cairo drawing must reach the memory before the rows are read directly.
    cairo_surface_flush(bitmap->surface());
    int threshold = luminance(platform::gdi::pixelFromColor(system(COLOR_BTNFACE)));
    std::vector<bool> marks(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
      const std::uint32_t* row = bitmap->pixelRow(y);
      for (int x = 0; x < width_; ++x) {
        // The comparison is strict, so pixels exactly as bright as the button face are not ink.
        // The result is stored row by row, the layout that paintMask reads.
        marks[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
            luminance(row[x] & 0xFFFFFF) < threshold;
      }
    }
    return marks;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  int width_;
  int height_;
};

// Paints the marked pixels of a mask at a device point with a paint.
void paintMask(Canvas& canvas, const std::vector<bool>& mask, int width, int height, POINT at, const Fill& paint,
               bool dither) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]) continue;
      // Keeps the pixels with an odd coordinate sum, a chequerboard counted from the corner of the
      // image, so what lies beneath shows through.
      if (dither && (x + y) % 2 == 0) continue;
      canvas.fill(RECT{at.x + x, at.y + y, at.x + x + 1, at.y + y + 1}, paint);
    }
  }
}

// Used for measuring and for drawing alike, so that the measured size fits what is drawn. For
// DST_TEXT an ampersand is an ordinary character; DST_PREFIXTEXT lets it mark a shortcut.
UINT textFormatOf(UINT type, UINT flags) {
  UINT format = DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOCLIP;
  if (type == DST_TEXT) format |= DT_NOPREFIX;
  if ((flags & DSS_HIDEPREFIX) != 0) format |= DT_HIDEPREFIX;
  if ((flags & DSS_PREFIXONLY) != 0) format |= DT_PREFIXONLY;
  if ((flags & DSS_RIGHT) != 0) format |= DT_RIGHT;
  return format;
}

// The natural size of a DrawState image in logical units; false when it cannot be known.
bool naturalSize(HDC dc, UINT type, LPARAM data, WPARAM wData, UINT flags, SIZE& size) {
  if (type == DST_BITMAP) {
    BITMAP bitmap{};
    if (GetObject(reinterpret_cast<HGDIOBJ>(data), sizeof bitmap, &bitmap) == 0) return false;
    size = SIZE{bitmap.bmWidth, bitmap.bmHeight};
    return true;
  }
  if (type == DST_TEXT || type == DST_PREFIXTEXT) {
    RECT measured{0, 0, 0, 0};
    // A length of 0 means zero-terminated text, passed on as -1. DT_CALCRECT only fills in the
    // rectangle, and as it starts at the origin its right and bottom are the size.
    DrawText(dc, reinterpret_cast<LPCSTR>(data), wData == 0 ? -1 : static_cast<int>(wData), &measured,
             textFormatOf(type, flags) | DT_CALCRECT);
    size = SIZE{measured.right, measured.bottom};
    return true;
  }
  // A DST_COMPLEX image exists only in its callback, so its caller has to give both sizes.
  return false;
}

// Draws at the target's logical origin. DrawState therefore either moves that origin first or
// passes a scratch DC.
bool renderImage(HDC target, UINT type, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int cx, int cy, UINT flags) {
  switch (type) {
    case DST_BITMAP: {
      HDC source = CreateCompatibleDC(target);
      // Selection fails for a handle that is no usable bitmap, and nothing is copied then. After a
      // successful copy the bitmap is taken out again, so the caller can go on using its handle.
      HGDIOBJ previous = SelectObject(source, reinterpret_cast<HGDIOBJ>(data));
      bool drawn = previous != nullptr && BitBlt(target, 0, 0, cx, cy, source, 0, 0, SRCCOPY) != FALSE;
      if (previous != nullptr) SelectObject(source, previous);
      DeleteDC(source);
      return drawn;
    }
    case DST_TEXT:
    case DST_PREFIXTEXT: {
      RECT area{0, 0, cx, cy};
      DrawText(target, reinterpret_cast<LPCSTR>(data), wData == 0 ? -1 : static_cast<int>(wData), &area,
               textFormatOf(type, flags));
      return true;
    }
    case DST_COMPLEX: return callback != nullptr && callback(target, data, wData, cx, cy) != FALSE;
    default: return false;
  }
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  auto context = findDC(dc);
  if (!context) return FALSE;
  if (previous != nullptr) *previous = context->state.position;
  // Stored in logical units and mapped when a line is drawn, so a change of mapping in between
  // also moves the start of the next line.
  context->state.position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  auto context = findDC(dc);
  if (!context) return FALSE;
  {
    Canvas canvas(*context);
    strokeLine(canvas, strokeOf(*context), context->toDevice(context->state.position), context->toDevice(POINT{x, y}));
  }
  // The position moves even if the pen is PS_NULL and nothing was drawn.
  context->state.position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
  auto context = findDC(dc);
  if (!context || position == nullptr) return FALSE;
  *position = context->state.position;
  return TRUE;
}

// Neither starts from the current position nor changes it, unlike PolylineTo.
BOOL Polyline(HDC dc, const POINT* points, int count) {
  auto context = findDC(dc);
  if (!context || points == nullptr || count < 2) return FALSE;
  Canvas canvas(*context);
  strokePolyline(canvas, strokeOf(*context), toDevice(*context, points, static_cast<std::size_t>(count)));
  return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count) {
  auto context = findDC(dc);
  if (!context || points == nullptr || count == 0) return FALSE;
  // The current position becomes the first vertex, which is why a single point is enough here
  // while Polyline needs two.
  std::vector<POINT> device{context->toDevice(context->state.position)};
  for (POINT point : toDevice(*context, points, count)) device.push_back(point);
  {
    Canvas canvas(*context);
    strokePolyline(canvas, strokeOf(*context), device);
  }
  context->state.position = points[count - 1];
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  auto context = findDC(dc);
  if (!context || points == nullptr || count < 2) return FALSE;
  std::vector<POINT> device = toDevice(*context, points, static_cast<std::size_t>(count));
  Canvas canvas(*context);
  cairo_t* cr = canvas.cairo();
  cairo_new_path(cr);
  // After cairo_new_path there is no current point, so the first cairo_line_to only sets the
  // start.
  for (POINT point : device) cairo_line_to(cr, point.x, point.y);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, context->state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  // The interior is painted first so that the outline lies on top of it.
  canvas.fillPath(interiorOf(*context));
  // Repeating the first point closes the outline. The closing segment leaves its end out, but that
  // pixel was already plotted as the start of the first segment.
  device.push_back(device.front());
  strokePolyline(canvas, strokeOf(*context), device);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  auto context = findDC(dc);
  if (!context) return FALSE;
  RECT box = context->toDevice(RECT{left, top, right, bottom});
  Stroke stroke = strokeOf(*context);
  std::uint8_t rop = platform::gdi::ropFromMix(context->state.rop2);
  Canvas canvas(*context);
  if (!stroke.visible) {
    // Without a pen the fill also gives up the last column and row: a box from 0 to 10 is filled
    // from 0 to 8, both included.
    canvas.fill(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, interiorOf(*context), rop);
    return TRUE;
  }
  if (stroke.width > 1) {
    RECT outer = box;
    if (stroke.style != PS_INSIDEFRAME) {
      // Centres a wide frame on the pixels a thin outline would use. Width 3 reaches 1 pixel out
      // on every side; width 4 reaches 2 at the top and left and 1 at the bottom and right.
      // PS_INSIDEFRAME keeps the frame within the box.
      int before = stroke.width / 2;
      int after = stroke.width - before - 1;
      outer = RECT{box.left - before, box.top - before, box.right + after, box.bottom + after};
    }
    frameAndFill(canvas, outer, stroke.width, stroke, interiorOf(*context), rop);
    return TRUE;
  }
  // Fills only what lies inside the one-pixel outline, so no pixel passes through the mix twice.
  canvas.fill(RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, interiorOf(*context), rop);
  // The right and bottom of the box are exclusive, so the outline runs at right - 1 and bottom -
  // 1. The first corner is repeated to close it.
  POINT corners[] = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1},
                     {box.left, box.top}};
  strokePolyline(canvas, stroke, std::vector<POINT>(std::begin(corners), std::end(corners)));
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return drawRounded(dc, left, top, right, bottom, 0, 0, true);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  return drawRounded(dc, left, top, right, bottom, cornerWidth, cornerHeight, false);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto context = findDC(dc);
  auto paint = platform::gdi::brushFromHandle(brush);
  // A bad DC, a bad brush and a null rectangle are reported with the same error code.
  if (!context || !paint || rect == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  Canvas canvas(*context);
  canvas.fill(context->toDevice(*rect), platform::gdi::brushFill(*context, paint.get()));
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto context = findDC(dc);
  auto paint = platform::gdi::brushFromHandle(brush);
  if (!context || !paint || rect == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  RECT box = context->toDevice(*rect);
  // An empty rectangle has no frame to draw and still counts as success.
  if (IsRectEmpty(&box)) return 1;
  // The frame is one logical unit thick, rounded to pixels separately for each axis and at least
  // one pixel: a vertical scale of 2.4 gives 2.
  int thickX = context->deviceWidth(1, 1);
  int thickY = std::max(1, static_cast<int>(std::lround(context->scaleY())));
  Fill fill = platform::gdi::brushFill(*context, paint.get());
  Canvas canvas(*context);
  canvas.fill(RECT{box.left, box.top, box.right, box.top + thickY}, fill);
  canvas.fill(RECT{box.left, box.bottom - thickY, box.right, box.bottom}, fill);
  canvas.fill(RECT{box.left, box.top + thickY, box.left + thickX, box.bottom - thickY}, fill);
  canvas.fill(RECT{box.right - thickX, box.top + thickY, box.right, box.bottom - thickY}, fill);
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  auto context = findDC(dc);
  if (!context || rect == nullptr) return FALSE;
  Canvas canvas(*context);
  // The raster operation uses only the destination, so an empty fill is enough.
  canvas.fill(context->toDevice(*rect), Fill{}, platform::gdi::ropDstInvert);
  return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  // Only operations that need no source are let through, since BitBlt is called with a null source
  // DC.
  switch (rop) {
    case PATCOPY:
    case PATINVERT:
    case DSTINVERT:
    case BLACKNESS:
    case WHITENESS: return BitBlt(dc, x, y, width, height, nullptr, 0, 0, rop);
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

namespace {

// Fills each rectangle of a region (logical coordinates) with a paint through a ROP3 byte.
BOOL paintRegion(HDC dc, HRGN region, const Fill* paint, std::uint8_t rop) {
  auto context = findDC(dc);
  auto found = platform::gdi::findAs<platform::gdi::Region>(region);
  if (!context || !found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A null pointer selects the DC's own brush, which differs from a pointer to an empty Fill.
  Fill fill = paint != nullptr ? *paint : interiorOf(*context);
  Canvas canvas(*context);
  for (int i = 0; i < found->value.rectCount(); ++i) canvas.fill(context->toDevice(found->value.rect(i)), fill, rop);
  return TRUE;
}

}  // namespace

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  auto context = findDC(dc);
  auto paint = platform::gdi::brushFromHandle(brush);
  if (!context || !paint) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Fill fill = platform::gdi::brushFill(*context, paint.get());
  return paintRegion(dc, region, &fill, platform::gdi::ropPatCopy);
}

BOOL PaintRgn(HDC dc, HRGN region) {
  auto context = findDC(dc);
  if (!context) return FALSE;
  // Unlike FillRgn, this combines the selected brush with the destination according to the DC's
  // mix mode.
  return paintRegion(dc, region, nullptr, platform::gdi::ropFromMix(context->state.rop2));
}

BOOL InvertRgn(HDC dc, HRGN region) {
  Fill none;
  // Passes the address of an empty fill; a null pointer would make paintRegion fetch the selected
  // brush.
  return paintRegion(dc, region, &none, platform::gdi::ropDstInvert);
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  auto context = findDC(dc);
  if (!context || rect == nullptr) return FALSE;
  RECT box = context->toDevice(*rect);
  if (IsRectEmpty(&box)) return TRUE;
  Fill dots = platform::gdi::ditherFill(RGB(255, 255, 255), nullptr);
  // Exclusive-or with the pattern: drawing the same rectangle a second time restores the pixels.
  // This works only if one call touches each pixel once.
  constexpr std::uint8_t patternInvert = 0x5A;
  Canvas canvas(*context);
  canvas.fill(RECT{box.left, box.top, box.right, box.top + 1}, dots, patternInvert);
  // In a box one pixel high the bottom line would fall on the top one and cancel it. The right
  // side below is guarded in the same way, and the sides leave out the corner rows.
  if (box.bottom - 1 > box.top) canvas.fill(RECT{box.left, box.bottom - 1, box.right, box.bottom}, dots, patternInvert);
  canvas.fill(RECT{box.left, box.top + 1, box.left + 1, box.bottom - 1}, dots, patternInvert);
  if (box.right - 1 > box.left) canvas.fill(RECT{box.right - 1, box.top + 1, box.right, box.bottom - 1}, dots, patternInvert);
  return TRUE;
}

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  auto context = findDC(dc);
  // Diagonal edges are refused before anything is drawn.
  if (!context || rect == nullptr || (flags & BF_DIAGONAL) != 0) return FALSE;
  RECT inside;
  {
    Canvas canvas(*context);
    inside = drawEdge(canvas, context->toDevice(*rect), edge, flags);
  }
  // The caller's rectangle changes only on request, and the inside is mapped back because the
  // caller works in logical units.
  if ((flags & BF_ADJUST) != 0) *rect = context->toLogical(inside);
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  auto context = findDC(dc);
  if (!context || rect == nullptr) return FALSE;
  RECT box = context->toDevice(*rect);
  Canvas canvas(*context);
  switch (type) {
    case DFC_BUTTON:
      // The push bit is tested first and the radio bits next; whatever remains, including
      // three-state buttons, is drawn as a check box. Of these forms only the push button can hand
      // back its inside.
      if ((state & DFCS_BUTTONPUSH) != 0) {
        RECT inside = drawButtonFace(canvas, box, state);
        if ((state & DFCS_ADJUSTRECT) != 0) *rect = context->toLogical(inside);
      } else if ((state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) != 0) {
        drawRadio(canvas, box, state);
      } else {
        drawCheckBox(canvas, box, state);
      }
      return TRUE;
    case DFC_SCROLL: drawScrollControl(canvas, box, state); return TRUE;
    case DFC_CAPTION: drawCaptionControl(canvas, box, state); return TRUE;
    case DFC_MENU:
    case DFC_POPUPMENU: drawMenuControl(canvas, box, state); return TRUE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

BOOL DrawState(HDC dc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int x, int y, int cx, int cy,
               UINT flags) {
  auto context = findDC(dc);
  if (!context) return FALSE;
  UINT type = flags & 0x000F;
  if (type == DST_ICON) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  SIZE natural{cx, cy};
  if ((cx == 0 || cy == 0) && !naturalSize(dc, type, data, wData, flags, natural)) return FALSE;
  // Each missing size is filled in separately, so a caller may fix the width and take the natural
  // height.
  if (cx == 0) cx = natural.cx;
  if (cy == 0) cy = natural.cy;
  if (cx <= 0 || cy <= 0) return TRUE;
  UINT effect = flags & (DSS_DISABLED | DSS_MONO | DSS_UNION);
  // Text and callbacks without an effect draw straight onto the DC. Bitmaps and all effects take
  // the longer way through a scratch image.
  if (effect == 0 && type != DST_BITMAP) {
    int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    POINT origin = context->toDevice(POINT{x, y});
    // Moves the viewport by the device distance between (0,0) and (x,y), so that an image drawn at
    // the logical origin lands at the requested place. In an unshifted MM_TEXT DC, (20,30) gives
    // an offset of 20 and 30.
    OffsetViewportOrgEx(dc, origin.x - context->toDevice(POINT{0, 0}).x, origin.y - context->toDevice(POINT{0, 0}).y, nullptr);
    bool drawn = renderImage(dc, type, callback, data, wData, cx, cy, flags);
    // Undoes the offset and the background mode, together with state changes a callback made and
    // left behind.
    RestoreDC(dc, saved);
    return drawn ? TRUE : FALSE;
  }
  // The scratch image is measured in device pixels, so a width of 50 units at two pixels per unit
  // needs 100 columns and the mask matches the target pixel for pixel.
  RECT device = context->toDevice(RECT{x, y, x + cx, y + cy});
  int width = device.right - device.left;
  int height = device.bottom - device.top;
  ScratchImage image(dc, width, height);
  if (type == DST_TEXT || type == DST_PREFIXTEXT) {
    // The new memory DC has its own default font, so the caller's must be selected for the text to
    // look the same.
    SelectObject(image.dc(), context->state.font.handle());
    SetBkMode(image.dc(), TRANSPARENT);
  }
  if (!renderImage(image.dc(), type, callback, data, wData, width, height, flags)) return FALSE;
  // Only a bitmap gets here without an effect, and it is finished after the copy. DSS_UNION alone
  // copies the image first and then lays dithered highlight over its ink.
  if (effect == 0 || effect == DSS_UNION) {
    BitBlt(dc, x, y, cx, cy, image.dc(), 0, 0, SRCCOPY);
    if (effect == 0) return TRUE;
  }
  std::vector<bool> ink = image.ink();
  POINT at{device.left, device.top};
  Canvas canvas(*context);
  if (effect == DSS_UNION) {
    paintMask(canvas, ink, width, height, at, solidFill(system(COLOR_HIGHLIGHT)), true);
  } else if ((effect & DSS_MONO) != 0) {
    auto paint = platform::gdi::brushFromHandle(brush);
    Fill fill = paint ? platform::gdi::brushFill(*context, paint.get()) : solidFill(context->state.textColor);
    paintMask(canvas, ink, width, height, at, fill, false);
  } else {
    // The embossed look needs this order: the highlight one pixel down and right, then the shadow
    // at the true position over it.
    paintMask(canvas, ink, width, height, POINT{at.x + 1, at.y + 1}, solidFill(system(COLOR_BTNHIGHLIGHT)), false);
    paintMask(canvas, ink, width, height, at, solidFill(system(COLOR_BTNSHADOW)), false);
  }
  return TRUE;
}
