/*
 * Implements the GDI line, shape and fill calls on top of a Canvas. Each drawing function finds
 * the DeviceContext of its handle, turns logical coordinates into boxes or point lists, derives
 * stroke and fill from the DC's state or a given brush, and draws through a CanvasCall; PatBlt
 * instead hands over to BitBlt. The current position in the DC's state links MoveToEx, LineTo and
 * PolylineTo, and it is kept in logical units.
 */
#include "platform/gdi/drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/canvas.h"

namespace {

using platform::gdi::Box;
using platform::gdi::Canvas;
using platform::gdi::CanvasCall;
using platform::gdi::DeviceContext;
using platform::gdi::Fill;
using platform::gdi::findDC;
using platform::gdi::Points;

// Gives the canvas each point in both coordinate systems, in the same order, so that index i means
// the same point in both lists.
Points placed(const DeviceContext& dc, const POINT* points, std::size_t count) {
  Points placed;
  placed.logical.assign(points, points + count);
  placed.device.reserve(count);
  for (POINT point : placed.logical) placed.device.push_back(dc.toDevice(point));
  return placed;
}

Fill interiorOf(const DeviceContext& dc) { return platform::gdi::brushFill(dc, dc.brush()); }

// Shared by Ellipse and RoundRect; Ellipse passes zero corners and sets the flag.
BOOL drawRounded(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight, bool ellipse) {
  auto context = findDC(dc);
  if (!context) return FALSE;
  Box box = platform::gdi::boxOfLogical(*context, RECT{left, top, right, bottom});
  // The corner is a size, not a position, so it is scaled without the origins. scaleY() is a
  // magnitude and the height's sign is dropped: -10 at a scale of 1.5 gives 15 pixels.
  SIZE corner{context->deviceWidth(cornerWidth),
              static_cast<LONG>(std::lround(std::abs(cornerHeight) * context->scaleY()))};
  CanvasCall call(*context);
  call.canvas().rounded(box, corner, ellipse, platform::gdi::strokeOf(*context), interiorOf(*context));
  return TRUE;
}

// Fills a device rectangle worked out by the call.
void fillDevice(Canvas& canvas, const RECT& device, const Fill& paint, std::uint8_t rop) {
  canvas.fill(platform::gdi::boxOfDevice(canvas.dc(), device), paint, rop);
}

}  // namespace

// Only stores the point. It is mapped when a line is drawn, so changing the mapping in between
// moves the start of that line on the device.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  auto context = findDC(dc);
  if (!context) return FALSE;
  if (previous != nullptr) *previous = context->state.position;
  context->state.position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  auto context = findDC(dc);
  if (!context) return FALSE;
  // The start is read before the position is overwritten below.
  POINT ends[] = {context->state.position, POINT{x, y}};
  {
    CanvasCall call(*context);
    call.canvas().lines(placed(*context, ends, 2), platform::gdi::strokeOf(*context));
  }
  // The position moves after the CanvasCall's scope has closed, and only when the DC was found.
  context->state.position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
  auto context = findDC(dc);
  if (!context || position == nullptr) return FALSE;
  *position = context->state.position;
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  auto context = findDC(dc);
  // Refusing counts below 2 also keeps a negative count from becoming a huge size in the cast
  // below.
  if (!context || points == nullptr || count < 2) return FALSE;
  CanvasCall call(*context);
  call.canvas().lines(placed(*context, points, static_cast<std::size_t>(count)), platform::gdi::strokeOf(*context));
  return TRUE;
}

// A single point is enough here, unlike in Polyline, because the current position is put in front
// as the start.
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count) {
  auto context = findDC(dc);
  if (!context || points == nullptr || count == 0) return FALSE;
  std::vector<POINT> logical{context->state.position};
  logical.insert(logical.end(), points, points + count);
  {
    CanvasCall call(*context);
    call.canvas().lines(placed(*context, logical.data(), logical.size()), platform::gdi::strokeOf(*context));
  }
  // The last point becomes the start of the next LineTo or PolylineTo. The index is valid because
  // a count of 0 was refused above.
  context->state.position = points[count - 1];
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  auto context = findDC(dc);
  if (!context || points == nullptr || count < 2) return FALSE;
  CanvasCall call(*context);
  // The interior uses the DC's selected brush and its ALTERNATE or WINDING mode.
  call.canvas().polygon(placed(*context, points, static_cast<std::size_t>(count)), context->state.polyFillMode,
                        platform::gdi::strokeOf(*context), interiorOf(*context));
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  auto context = findDC(dc);
  if (!context) return FALSE;
  Box box = platform::gdi::boxOfLogical(*context, RECT{left, top, right, bottom});
  CanvasCall call(*context);
  // The DC's drawing mode is converted to a ROP3 byte and passed on explicitly, which the polygon
  // and rounded calls do not do.
  call.canvas().rectangle(box, platform::gdi::strokeOf(*context), interiorOf(*context),
                          platform::gdi::ropFromMix(context->state.rop2));
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return drawRounded(dc, left, top, right, bottom, 0, 0, true);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  return drawRounded(dc, left, top, right, bottom, cornerWidth, cornerHeight, false);
}

// Paints with the brush passed in; the DC's selected brush and pen play no part. A null rectangle
// is reported as ERROR_INVALID_HANDLE too.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto context = findDC(dc);
  auto paint = platform::gdi::brushFromHandle(brush);
  if (!context || !paint || rect == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  CanvasCall call(*context);
  call.canvas().fill(platform::gdi::boxOfLogical(*context, *rect), platform::gdi::brushFill(*context, paint.get()));
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto context = findDC(dc);
  auto paint = platform::gdi::brushFromHandle(brush);
  if (!context || !paint || rect == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Works in device pixels from here on. The mapping orders the corners, so the strips below can
  // count on left <= right and top <= bottom even when an axis is flipped.
  RECT box = context->toDevice(*rect);
  if (IsRectEmpty(&box)) return 1;
  // The border is one logical unit thick but never thinner than a pixel: a scale of 2.5 gives 3
  // pixels, a scale of 0.2 gives 1.
  int thickX = context->deviceWidth(1, 1);
  int thickY = std::max(1, static_cast<int>(std::lround(context->scaleY())));
  Fill fill = platform::gdi::brushFill(*context, paint.get());
  CanvasCall call(*context);
  Canvas& canvas = call.canvas();
  fillDevice(canvas, RECT{box.left, box.top, box.right, box.top + thickY}, fill, platform::gdi::ropPatCopy);
  fillDevice(canvas, RECT{box.left, box.bottom - thickY, box.right, box.bottom}, fill, platform::gdi::ropPatCopy);
  // The side strips run between the top and bottom ones. For a box 6 pixels high with a one-pixel
  // border they cover rows 1 to 4, so the corners are not painted twice.
  fillDevice(canvas, RECT{box.left, box.top + thickY, box.left + thickX, box.bottom - thickY}, fill,
             platform::gdi::ropPatCopy);
  fillDevice(canvas, RECT{box.right - thickX, box.top + thickY, box.right, box.bottom - thickY}, fill,
             platform::gdi::ropPatCopy);
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  auto context = findDC(dc);
  if (!context || rect == nullptr) return FALSE;
  CanvasCall call(*context);
  // An empty Fill is enough, since inverting the destination uses no pattern.
  call.canvas().fill(platform::gdi::boxOfLogical(*context, *rect), Fill{}, platform::gdi::ropDstInvert);
  return TRUE;
}

// Accepts just the listed operations, none of which reads a source; that is why BitBlt can be
// given a null source DC.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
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
  // A null paint selects the DC's own brush, which is how PaintRgn uses it.
  Fill fill = paint != nullptr ? *paint : interiorOf(*context);
  CanvasCall call(*context);
  // Each rectangle is mapped on its own, so the region follows the DC's current mapping. An empty
  // region draws nothing and still succeeds.
  for (int i = 0; i < found->value.rectCount(); ++i) {
    call.canvas().fill(platform::gdi::boxOfLogical(*context, found->value.rect(i)), fill, rop);
  }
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
  // The region handle is checked inside paintRegion. PATCOPY makes the result independent of the
  // DC's drawing mode, which PaintRgn follows instead.
  return paintRegion(dc, region, &fill, platform::gdi::ropPatCopy);
}

BOOL PaintRgn(HDC dc, HRGN region) {
  auto context = findDC(dc);
  if (!context) return FALSE;
  return paintRegion(dc, region, nullptr, platform::gdi::ropFromMix(context->state.rop2));
}

BOOL InvertRgn(HDC dc, HRGN region) {
  // Passing an empty Fill, not null, keeps paintRegion from building one from the DC's brush.
  Fill none;
  return paintRegion(dc, region, &none, platform::gdi::ropDstInvert);
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  auto context = findDC(dc);
  if (!context || rect == nullptr) return FALSE;
  RECT box = context->toDevice(*rect);
  if (IsRectEmpty(&box)) return TRUE;
  Fill dots = platform::gdi::ditherFill(RGB(255, 255, 255), nullptr);
  // PATINVERT is an exclusive-or, so drawing the same rectangle a second time removes it. For the
  // same reason no pixel may be covered twice within one call, and the strips below are laid out
  // accordingly.
  constexpr std::uint8_t invert = platform::gdi::ropPatInvert;
  CanvasCall call(*context);
  Canvas& canvas = call.canvas();
  fillDevice(canvas, RECT{box.left, box.top, box.right, box.top + 1}, dots, invert);
  // In a box one pixel high the bottom row is the top row, and a second pass would erase it.
  if (box.bottom - 1 > box.top) {
    fillDevice(canvas, RECT{box.left, box.bottom - 1, box.right, box.bottom}, dots, invert);
  }
  // The frame is one device pixel wide at any scale, and the sides leave out the corner pixels. A
  // 4x3 box inverts through 4 + 4 + 1 + 1 = 10 pixels, its exact outline.
  fillDevice(canvas, RECT{box.left, box.top + 1, box.left + 1, box.bottom - 1}, dots, invert);
  // The same guard for a box one pixel wide, whose left and right sides coincide.
  if (box.right - 1 > box.left) {
    fillDevice(canvas, RECT{box.right - 1, box.top + 1, box.right, box.bottom - 1}, dots, invert);
  }
  return TRUE;
}
