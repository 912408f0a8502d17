/*
 * Draws the classic 3-D look of Windows controls: DrawEdge for borders, DrawFrameControl for
 * buttons, scroll arrows, caption and menu glyphs, and DrawState for images with disabled, mono or
 * selected effects. The public functions look up the DC's context, and the first two turn the
 * caller's logical rectangle into device pixels before handing a Canvas to the helpers, which work
 * in device coordinates throughout. Borders, arrows and pixel glyphs all end as solid or dithered
 * rectangle fills in system colours read at the time of drawing. DrawState instead renders the
 * image either straight onto the target or into a white ScratchImage, whose dark pixels become a
 * mask painted in the effect's colours.
 */
#include "platform/gdi/classiclook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/bitmapimpl.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"

namespace {

using platform::gdi::Canvas;
using platform::gdi::CanvasCall;
using platform::gdi::Fill;
using platform::gdi::findDC;
using platform::gdi::solidFill;

COLORREF system(int index) { return GetSysColor(index); }

// Fills a device rectangle with a paint (PATCOPY).
void fillDevice(Canvas& canvas, const RECT& device, const Fill& paint) {
  canvas.fill(platform::gdi::boxOfDevice(canvas.dc(), device), paint);
}

void fillSolid(Canvas& canvas, const RECT& device, COLORREF color) { fillDevice(canvas, device, solidFill(color)); }

// A one-colour pixel picture: 'X' marks a pixel.
struct Glyph {
  // The rows are joined into one string without separators, so it must hold exactly width * height
  // characters; at() does no range check. In the 7 by 7 check mark, x = 2, y = 6 reads character
  // 44, the single X of the last row.
  int width;
  int height;
  const char* rows;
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
  // An empty or inverted box gives a width or height of zero or less, so the loops never run and
  // the divisions by them are not reached.
  int width = box.right - box.left;
  int height = box.bottom - box.top;
  Fill ink = solidFill(color);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Maps each target pixel back to a source pixel, rounding down, so the source index stays
      // below the glyph's size. A 7-wide glyph in a 14-wide box reads column 0 for x = 0 and 1,
      // and column 6 for x = 12 and 13.
      if (glyph.at(x * glyph.width / width, y * glyph.height / height)) {
        fillDevice(canvas, RECT{box.left + x, box.top + y, box.left + x + 1, box.top + y + 1}, ink);
      }
    }
  }
}

// A glyph at its own size in the middle of `area`, moved by `shift`.
void drawGlyphCentred(Canvas& canvas, const Glyph& glyph, const RECT& area, int shift, COLORREF color) {
  // With an odd amount of spare room the extra pixel falls to the right and below: an 8-wide glyph
  // in a 13-wide area starts at offset 2 and leaves 3. A glyph larger than the area is not reduced
  // and sticks out of it.
  int left = area.left + (area.right - area.left - glyph.width) / 2 + shift;
  int top = area.top + (area.bottom - area.top - glyph.height) / 2 + shift;
  drawGlyph(canvas, glyph, RECT{left, top, left + glyph.width, top + glyph.height}, color);
}

// Inactive glyphs are embossed: highlight one pixel down and right, then the shadow.
void drawStateGlyph(Canvas& canvas, const Glyph& glyph, const RECT& area, int shift, bool inactive, COLORREF color) {
  if (inactive) {
    drawGlyphCentred(canvas, glyph, area, shift + 1, system(COLOR_BTNHIGHLIGHT));
    // The caller's colour counts for active glyphs only; an inactive one always ends in the shadow
    // colour.
    color = system(COLOR_BTNSHADOW);
  }
  drawGlyphCentred(canvas, glyph, area, shift, color);
}

// The two colours of one line-wide ring: light falls from the top left, so a raised ring has its
// light colour in topLeft and a sunken one in bottomRight.
struct EdgeColors {
  COLORREF topLeft;
  COLORREF bottomRight;
};

// One pass of an edge: top and left lines, then bottom and right ones over the corners; the rectangle
// shrinks by the sides drawn.
void edgePass(Canvas& canvas, RECT& rect, EdgeColors colors, UINT sides) {
  if (IsRectEmpty(&rect)) return;
  // The top and left lines stop one pixel short only where the right or bottom side will be drawn;
  // without that side they run to the end. For a 10 by 10 rectangle with all sides, top and left
  // cover 0 to 8, bottom and right own the corners at 9, and the rectangle left over is 1, 1, 9,
  // 9.
  int rightGap = (sides & BF_RIGHT) != 0 ? 1 : 0;
  int bottomGap = (sides & BF_BOTTOM) != 0 ? 1 : 0;
  if ((sides & BF_TOP) != 0)
    fillSolid(canvas, RECT{rect.left, rect.top, rect.right - rightGap, rect.top + 1}, colors.topLeft);
  if ((sides & BF_LEFT) != 0)
    fillSolid(canvas, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - bottomGap}, colors.topLeft);
  if ((sides & BF_BOTTOM) != 0)
    fillSolid(canvas, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, colors.bottomRight);
  if ((sides & BF_RIGHT) != 0)
    fillSolid(canvas, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, colors.bottomRight);
  // Only sides that were drawn shrink the rectangle, so a second pass lies directly inside the
  // first, and on an omitted side the content reaches the border.
  if ((sides & BF_LEFT) != 0) ++rect.left;
  if ((sides & BF_TOP) != 0) ++rect.top;
  if ((sides & BF_RIGHT) != 0) --rect.right;
  if ((sides & BF_BOTTOM) != 0) --rect.bottom;
}

// Colours of the outer ring. BF_MONO wins over BF_FLAT, and both win over the raised or sunken
// look. BF_SOFT changes the top left colour alone: for a raised edge it trades places with the one
// innerColors uses, so the brightest line moves to the outside.
EdgeColors outerColors(UINT edge, UINT flags) {
  bool soft = (flags & BF_SOFT) != 0;
  if ((flags & BF_MONO) != 0) return {system(COLOR_WINDOWFRAME), system(COLOR_WINDOWFRAME)};
  if ((flags & BF_FLAT) != 0) return {system(COLOR_BTNSHADOW), system(COLOR_BTNSHADOW)};
  if ((edge & BDR_RAISEDOUTER) != 0) {
    return {system(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), system(COLOR_3DDKSHADOW)};
  }
  return {system(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), system(COLOR_BTNHIGHLIGHT)};
}

// The inner counterpart of outerColors, with the same precedence of flags. A flat edge gets the
// button face colour here, so its inner ring merges with the face and only the outer line shows.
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
  // The outer ring must come first, since edgePass shrinks `rect` for the inner one. EDGE_RAISED
  // has both rings, so a 20 by 20 rectangle with all sides answers 2, 2, 18, 18. The mask keeps
  // the four side bits and drops the style bits.
  if ((edge & BDR_OUTER) != 0) edgePass(canvas, rect, outerColors(edge, flags), flags & BF_RECT);
  if ((edge & BDR_INNER) != 0) edgePass(canvas, rect, innerColors(edge, flags), flags & BF_RECT);
  // Fills only what the rings left over, so the lines already drawn stay intact.
  if ((flags & BF_MIDDLE) != 0) fillSolid(canvas, rect, system((flags & BF_MONO) != 0 ? COLOR_WINDOW : COLOR_BTNFACE));
  return rect;
}

void ditherInside(Canvas& canvas, const RECT& rect) {
  COLORREF face = system(COLOR_BTNFACE);
  fillDevice(canvas, rect, platform::gdi::ditherFill(system(COLOR_BTNHIGHLIGHT), &face));
}

// Carries the flat and mono bits of a frame control state over to DrawEdge flags, with all four
// sides on.
UINT edgeFlagsOf(UINT state) {
  UINT flags = BF_RECT;
  if ((state & DFCS_FLAT) != 0) flags |= BF_FLAT;
  if ((state & DFCS_MONO) != 0) flags |= BF_MONO;
  return flags;
}

// A push button face; answers the inside.
RECT drawButtonFace(Canvas& canvas, const RECT& rect, UINT state) {
  // Pushed and checked buttons share the sunken edge; BF_SOFT is used for the raised one alone.
  bool down = (state & (DFCS_PUSHED | DFCS_CHECKED)) != 0;
  UINT flags = edgeFlagsOf(state) | BF_MIDDLE | (down ? 0 : BF_SOFT);
  RECT inside = drawEdge(canvas, rect, down ? EDGE_SUNKEN : EDGE_RAISED, flags);
  // A button that is checked but not held down gets the dither over its plain face. While it is
  // pushed the face stays plain, which tells the two sunken states apart.
  if ((state & DFCS_CHECKED) != 0 && (state & DFCS_PUSHED) == 0) ditherInside(canvas, inside);
  return inside;
}

// The square may be placed only after the caller has taken `side` from the shorter dimension; a
// larger one would reach outside `rect`.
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
  // The third state shows only together with DFCS_CHECKED; a three-state box that is not checked
  // looks like an ordinary empty one.
  bool threeState = (state & DFCS_BUTTON3STATE) != 0 && (state & DFCS_CHECKED) != 0;
  RECT inside = drawEdge(canvas, box, EDGE_SUNKEN, edgeFlagsOf(state));
  if (threeState) {
    ditherInside(canvas, inside);
  } else {
    bool face = inactive || (state & DFCS_PUSHED) != 0;
    fillSolid(canvas, inside, system(face ? COLOR_BTNFACE : COLOR_WINDOW));
  }
  if ((state & DFCS_CHECKED) == 0) return;
  // One pixel of air around the mark. In a 13-pixel box the sunken edge takes 2 on each side and
  // this takes 1, leaving 7 by 7, the check glyph's own size, so it is drawn unscaled. Other box
  // sizes stretch it.
  RECT mark = inside;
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
  // Distances run between pixel centres, hence side - 1 for the middle. With side 12 the middle is
  // 5.5 and the radius 6: pixel (0, 5) lies 5.52 away and falls in the outer ring, while (0, 0) at
  // 7.78 is outside the circle.
  double radius = side / 2.0;
  double middle = (side - 1) / 2.0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      double distance = std::hypot(x - middle, y - middle);
      if (distance > radius) {
        // Outside the circle only the mask paints, in white; for the normal picture the corners
        // keep whatever was there.
        if (mask)
          fillSolid(canvas, RECT{box.left + x, box.top + y, box.left + x + 1, box.top + y + 1}, RGB(255, 255, 255));
        continue;
      }
      // The light and dark halves meet on the diagonal from bottom left to top right. Pixels
      // exactly on it go to the dark half at the upper right end and to the light half at the
      // lower left end.
      bool topLeft = x + y < side - 1 || (x + y == side - 1 && x > y);
      COLORREF color = 0;
      // The tests run from the outside in, so each one may rely on the distance being below the
      // earlier limits; the mask comes first because it is black all over, without rings or dot.
      // With side 12 the dot takes distances up to 2, a 4 by 4 block without its corners.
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
  // At least one row, so a tiny button still shows a single pixel. The base is always odd, which
  // gives the triangle a tip one pixel wide.
  int depth = std::max(1, (size - 4) / 3);
  int span = 2 * depth - 1;
  bool vertical = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLDOWN;
  int across = vertical ? span : depth;
  int along = vertical ? depth : span;
  int left = area.left + (area.right - area.left - across) / 2 + shift;
  int top = area.top + (area.bottom - area.top - along) / 2 + shift;
  Fill ink = solidFill(color);
  for (int row = 0; row < depth; ++row) {
    // Rows run from top to bottom, or columns from left to right. `level` is the distance from the
    // tip: up and left arrows start at the tip, down and right ones at the base. With depth 4, an
    // up arrow's first row has level 0, offset 3 and length 1, its last level 3, offset 0 and
    // length 7.
    int level = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLLEFT ? row : depth - 1 - row;
    int from = depth - 1 - level;
    int length = 2 * level + 1;
    RECT part = vertical ? RECT{left + from, top + row, left + from + length, top + row + 1}
                         : RECT{left + row, top + from, left + row + 1, top + from + length};
    fillDevice(canvas, part, ink);
  }
}

void drawScrollControl(Canvas& canvas, const RECT& rect, UINT state) {
  // The low bits are compared as a number rather than tested one by one, because DFCS_SCROLLUP is
  // zero.
  UINT kind = state & 0x1F;
  if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
    fillSolid(canvas, rect, system(COLOR_BTNFACE));
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) {
        // Counts diagonals from the bottom right corner. Of every four, the first keeps the face
        // colour, the next is highlight and two are shadow; stopping at 12 gives three ridges.
        // Both grip kinds get this same picture.
        int step = (rect.right - 1 - x) + (rect.bottom - 1 - y);
        if (step >= 12 || step % 4 == 0) continue;
        fillSolid(canvas, RECT{x, y, x + 1, y + 1}, system(step % 4 == 1 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
      }
    }
    return;
  }
  bool pushed = (state & DFCS_PUSHED) != 0;
  if (pushed) {
    // A pushed scroll button is a single flat shadow line around the face, not a sunken edge, and
    // its arrow moves one pixel down and right.
    drawEdge(canvas, rect, BDR_OUTER, BF_RECT | BF_FLAT | BF_MIDDLE);
  } else {
    drawButtonFace(canvas, rect, state);
  }
  UINT direction = kind == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : kind;
  // Kinds that are no direction leave the button without an arrow.
  if (direction > DFCS_SCROLLRIGHT) return;
  int shift = pushed ? 1 : 0;
  if ((state & DFCS_INACTIVE) != 0) {
    drawArrow(canvas, rect, direction, shift + 1, system(COLOR_BTNHIGHLIGHT));
    drawArrow(canvas, rect, direction, shift, system(COLOR_BTNSHADOW));
    return;
  }
  drawArrow(canvas, rect, direction, shift, system(COLOR_BTNTEXT));
}

void drawCaptionControl(Canvas& canvas, const RECT& rect, UINT state) {
  // The checked bit is taken out so that a caption button never gets the sunken, dithered look of
  // a checked push button.
  RECT inside = drawButtonFace(canvas, rect, state & ~DFCS_CHECKED);
  int shift = (state & DFCS_PUSHED) != 0 ? 1 : 0;
  bool inactive = (state & DFCS_INACTIVE) != 0;
  COLORREF ink = system(COLOR_BTNTEXT);
  switch (state & 0x0F) {
    case DFCS_CAPTIONCLOSE: drawStateGlyph(canvas, closeGlyph, inside, shift, inactive, ink); break;
    case DFCS_CAPTIONMIN: {
      RECT low = inside;
      // Puts the bar near the bottom instead of the middle. The strip is 5 pixels high, so
      // centring the 2-pixel glyph starts it 1 pixel down and leaves 2 free below it.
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
    // In spite of its name, DFCS_MENUARROWRIGHT is the arrow for right-to-left menus and points
    // left. The ordinary submenu arrow has the value zero and comes through the default case.
    case DFCS_MENUARROWRIGHT: drawArrow(canvas, rect, DFCS_SCROLLLEFT, 0, black); break;
    default: drawArrow(canvas, rect, DFCS_SCROLLRIGHT, 0, black); break;
  }
}

// Brightness from 0 to 255 of a pixel with red in bits 16 to 23, green in 8 to 15 and blue in 0 to
// 7. The weights add up to 1000, so white gives exactly 255.
int luminance(std::uint32_t pixel) {
  return static_cast<int>((299 * ((pixel >> 16) & 0xFF) + 587 * ((pixel >> 8) & 0xFF) + 114 * (pixel & 0xFF)) / 1000);
}

// An image drawn into a temporary white memory DC, for DrawState's effects.
class ScratchImage {
 public:
  ScratchImage(HDC model, int width, int height)
      : dc_(CreateCompatibleDC(model)),
        bitmap_(CreateCompatibleBitmap(model, width, height)),
        width_(width),
        height_(height) {
    previous_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ScratchImage(const ScratchImage&) = delete;
  ScratchImage& operator=(const ScratchImage&) = delete;
  ~ScratchImage() {
    // The bitmap must leave the DC before it is deleted, as GDI does not delete a bitmap that is
    // still selected.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  // The pixels darker than the button face.
  std::vector<bool> ink() const {
    auto bitmap = platform::gdi::findAs<platform::gdi::Bitmap>(bitmap_);
    // Cairo may hold drawing back, so the surface is flushed before its pixels are read directly.
    cairo_surface_flush(bitmap->surface());
    int threshold = luminance(platform::gdi::pixelFromColor(system(COLOR_BTNFACE)));
    std::vector<bool> marks(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
      const std::uint32_t* row = bitmap->pixelRow(y);
      for (int x = 0; x < width_; ++x) {
        // Row by row, the layout paintMask expects. The comparison is strict and no threshold
        // exceeds 255, so the white background is never marked.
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
      // Skips every second pixel in a checkerboard counted from the image's own corner, so the
      // pattern moves with the image.
      if (dither && (x + y) % 2 == 0) continue;
      fillDevice(canvas, RECT{at.x + x, at.y + y, at.x + x + 1, at.y + y + 1}, paint);
    }
  }
}

// DT_ flags for a DrawState text, used for both measuring and drawing so that the two agree. Plain
// DST_TEXT shows ampersands as they are; DST_PREFIXTEXT lets them mark the underlined letter.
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
  if (type == DST_ICON) return platform::iconSize(reinterpret_cast<HICON>(data), size);
  if (type == DST_TEXT || type == DST_PREFIXTEXT) {
    RECT measured{0, 0, 0, 0};
    // A length of zero means the text ends at its null character. DT_CALCRECT only measures and
    // draws nothing.
    DrawText(dc, reinterpret_cast<LPCSTR>(data), wData == 0 ? -1 : static_cast<int>(wData), &measured,
             textFormatOf(type, flags) | DT_CALCRECT);
    size = SIZE{measured.right, measured.bottom};
    return true;
  }
  // An image drawn by a callback has no size of its own, so DrawState fails for it unless both
  // extents are given.
  return false;
}

// Draws the plain image at the origin of `target`, with no effect applied; the caller has to place
// the origin. Bitmaps are copied unscaled, so a smaller cx or cy cuts them off, while icons are
// drawn at the size given.
bool renderImage(HDC target, UINT type, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int cx, int cy, UINT flags) {
  switch (type) {
    case DST_BITMAP: {
      HDC source = CreateCompatibleDC(target);
      HGDIOBJ previous = SelectObject(source, reinterpret_cast<HGDIOBJ>(data));
      // A null `previous` means the handle could not be selected; then there is nothing to copy
      // and nothing to put back.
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
    case DST_ICON:
      return DrawIconEx(target, 0, 0, reinterpret_cast<HICON>(data), cx, cy, 0, nullptr, DI_NORMAL) != FALSE;
    case DST_COMPLEX: return callback != nullptr && callback(target, data, wData, cx, cy) != FALSE;
    default: return false;
  }
}

}  // namespace

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  auto context = findDC(dc);
  if (!context || rect == nullptr || (flags & BF_DIAGONAL) != 0) return FALSE;
  RECT inside;
  {
    CanvasCall call(*context);
    inside = drawEdge(call.canvas(), context->toDevice(*rect), edge, flags);
  }
  // `rect` changes only when BF_ADJUST is set; the inside was worked out in device pixels and has
  // to go back to logical units.
  if ((flags & BF_ADJUST) != 0) *rect = context->toLogical(inside);
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  auto context = findDC(dc);
  if (!context || rect == nullptr) return FALSE;
  RECT box = context->toDevice(*rect);
  CanvasCall call(*context);
  Canvas& canvas = call.canvas();
  switch (type) {
    case DFC_BUTTON:
      // The order of the tests matters: push buttons first, then the radio kinds, and all else is
      // a check box, since DFCS_BUTTONCHECK is zero and cannot be tested as a bit. Only push
      // buttons answer DFCS_ADJUSTRECT.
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
  SIZE natural{cx, cy};
  if ((cx == 0 || cy == 0) && !naturalSize(dc, type, data, wData, flags, natural)) return FALSE;
  // Only a missing extent is replaced: cx = 100 and cy = 0 with a 32 by 16 bitmap give 100 by 16.
  // An image that comes out empty counts as success.
  if (cx == 0) cx = natural.cx;
  if (cy == 0) cy = natural.cy;
  if (cx <= 0 || cy <= 0) return TRUE;
  UINT effect = flags & (DSS_DISABLED | DSS_MONO | DSS_UNION);
  if (effect == 0 && type != DST_BITMAP) {  // drawn straight onto the target: text and icons keep what is under them
    int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    POINT origin = context->toDevice(POINT{x, y});
    // renderImage draws at logical 0, 0, so the viewport is moved by the device distance from
    // there to x, y. If logical 0 lies at device 30 and x at 50, the shift is 20, added to the
    // origin in force. RestoreDC undoes it together with the background mode.
    OffsetViewportOrgEx(dc, origin.x - context->toDevice(POINT{0, 0}).x, origin.y - context->toDevice(POINT{0, 0}).y,
                        nullptr);
    bool drawn = renderImage(dc, type, callback, data, wData, cx, cy, flags);
    RestoreDC(dc, saved);
    return drawn ? TRUE : FALSE;
  }
  // From here on sizes are in device pixels, because the scratch DC starts with one unit per pixel
  // and the mask needs one entry for each pixel.
  RECT device = context->toDevice(RECT{x, y, x + cx, y + cy});
  int width = device.right - device.left;
  int height = device.bottom - device.top;
  ScratchImage image(dc, width, height);
  if (type == DST_TEXT || type == DST_PREFIXTEXT) {
    // A new memory DC has the default font, while the text was measured, and must look, as in the
    // target's font.
    SelectObject(image.dc(), context->state.font.handle());
    SetBkMode(image.dc(), TRANSPARENT);
  }
  if (!renderImage(image.dc(), type, callback, data, wData, width, height, flags)) return FALSE;
  // Without an effect only bitmaps come this far, and the copy is all they need. DSS_UNION alone
  // copies the image first and then dithers the highlight colour over its dark pixels.
  if (effect == 0 || effect == DSS_UNION) {
    BitBlt(dc, x, y, cx, cy, image.dc(), 0, 0, SRCCOPY);
    if (effect == 0) return TRUE;
  }
  std::vector<bool> ink = image.ink();
  POINT at{device.left, device.top};
  CanvasCall call(*context);
  Canvas& canvas = call.canvas();
  if (effect == DSS_UNION) {
    paintMask(canvas, ink, width, height, at, solidFill(system(COLOR_HIGHLIGHT)), true);
  } else if ((effect & DSS_MONO) != 0) {
    auto paint = platform::gdi::brushFromHandle(brush);
    Fill fill = paint ? platform::gdi::brushFill(*context, paint.get()) : solidFill(context->state.textColor);
    paintMask(canvas, ink, width, height, at, fill, false);
  } else {
    // The embossed look of a disabled image: the highlight goes first, one pixel down and right,
    // so that the shadow drawn after it covers the overlap and only a light rim remains.
    paintMask(canvas, ink, width, height, POINT{at.x + 1, at.y + 1}, solidFill(system(COLOR_BTNHIGHLIGHT)), false);
    paintMask(canvas, ink, width, height, at, solidFill(system(COLOR_BTNSHADOW)), false);
  }
  return TRUE;
}
