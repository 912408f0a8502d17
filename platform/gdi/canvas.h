// Internal to platform/gdi: the seam between the GDI calls and what they draw on. A drawing call works out, from
// the DC's state, what to draw in device coordinates (keeping the logical ones it was given) and hands
// it to the DC's canvas as text runs, lines, rectangles, rounded shapes, polygons, fills and image
// copies, with the paints (solid colours, brush patterns) and raster operations they apply.
//  - Three canvases: RasterCanvas (pixel-exact GDI on cairo image surfaces: windows and bitmaps),
//    VectorCanvas (cairo vector output: PDF pages) and RecordingCanvas (keeps what was drawn where).
//  - Each DC owns one canvas; a drawing call opens it with a CanvasCall and draws inside that call's
//    clip (the DC's visible part, narrowed by clipTo for this call only). Calls may nest.
//  - A canvas is used by its DC's thread; it outlives no DC.
// Only the platform/gdi sources include this header.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gdi/dcimpl.h"

namespace platform::gdi {

class FontFace;

// Pixels are 0x00RRGGBB words.
inline std::uint32_t pixelFromColor(COLORREF color) {
  return (color & 0xFF) << 16 | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
inline COLORREF colorFromPixel(std::uint32_t pixel) {
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}
// The plain colour of a COLORREF (palette flags dropped).
inline COLORREF plainColor(COLORREF color) { return color & 0x00FFFFFF; }

// The ROP3 truth table bytes the framework's operations use.
inline constexpr std::uint8_t ropPatCopy = 0xF0;
inline constexpr std::uint8_t ropSrcCopy = 0xCC;
inline constexpr std::uint8_t ropDstInvert = 0x55;
inline constexpr std::uint8_t ropPatInvert = 0x5A;
inline constexpr std::uint8_t ropNop = 0xAA;
// A mix mode (R2_*) as the ROP3 byte with the pen or brush as the pattern.
std::uint8_t ropFromMix(int mix);
// The result of a ROP3 byte on pattern, source and destination words.
std::uint32_t applyRop(std::uint8_t rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest);
bool ropUsesPattern(std::uint8_t rop);
bool ropUsesSource(std::uint8_t rop);

// A paint: nothing, a solid colour or a tiled pattern aligned to the brush origin.
struct Fill {
  enum class Kind { None, Solid, Pattern };
  Kind kind = Kind::None;
  std::uint32_t pixel = 0;
  std::shared_ptr<cairo_surface_t> pattern;  // RGB24, or ARGB32 with see-through pixels
  POINT origin{0, 0};
  // The colour the paint is named by: the solid one, a hatch's lines, a dither's first colour, the text
  // colour of a monochrome pattern; CLR_INVALID for none and for a colour pattern.
  COLORREF color = CLR_INVALID;

  bool none() const { return kind == Kind::None; }
  // The paint's pixel at a device position; false where a pattern lets the destination through.
  bool pixelAt(int x, int y, std::uint32_t& pixel) const;
};

Fill solidFill(COLORREF color);
// A 2 x 2 checker: `first` where x + y is even, `second` (see-through when null) where it is odd.
Fill ditherFill(COLORREF first, const COLORREF* second);
// The DC's brush (or another) as a paint: DC_BRUSH colour, hatches over the background colour (or see-
// through when TRANSPARENT), monochrome patterns in the text and background colours.
Fill brushFill(const DeviceContext& dc, const Brush* brush);

// The DC's pen as it draws.
struct Stroke {
  bool visible = false;
  COLORREF color = 0;
  int width = 1;  // device pixels
  UINT style = PS_SOLID;
};
Stroke strokeOf(const DeviceContext& dc);
// A styled pen's dash lengths in device pixels, on and off in turn; empty for a solid line.
std::vector<int> penDashes(UINT style);

// A rectangle as the call gave it (logical, corners as given) and where it lies on the device
// (half-open, ordered).
struct Box {
  RECT logical{0, 0, 0, 0};
  RECT device{0, 0, 0, 0};
};
Box boxOfLogical(const DeviceContext& dc, const RECT& logical);
// A device rectangle the call worked out itself; its logical form is mapped back.
Box boxOfDevice(const DeviceContext& dc, const RECT& device);

// The points of a line or polygon, as given and on the device.
struct Points {
  std::vector<POINT> logical;
  std::vector<POINT> device;
};

// One run of text with its cell's top left at `device`; `logical` is the point the call placed it by.
struct TextRun {
  POINT logical{0, 0};
  POINT device{0, 0};
  std::string_view text;  // Windows-1252
  const FontFace* face = nullptr;
  const std::vector<int>* advances = nullptr;  // device advance of each character; null: the font's spacing
  COLORREF color = 0;
};

// Pixels readable from a DC's surface, and where device (0,0) of that DC lies on it.
struct PixelSource {
  cairo_surface_t* surface = nullptr;
  POINT origin{0, 0};
  bool monochrome = false;
  std::uint32_t background = 0;  // the source DC's background colour (colour to monochrome)

  bool readable() const { return surface != nullptr && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE; }
  bool read(int x, int y, std::uint32_t& pixel) const;
};
// The pixels of a DC (a memory DC's bitmap is brought up to date first).
PixelSource pixelSourceOf(DeviceContext& dc);

// A blit: the source rectangle [sourceFrom, sourceTo) onto the destination [from, to), corners in any
// order (swapped corners mirror), one nearest source pixel per destination pixel.
struct ImageCopy {
  RECT logical{0, 0, 0, 0};  // the destination as the call gave it: x, y, x + width, y + height
  POINT from{0, 0};
  POINT to{0, 0};
  PixelSource source;
  POINT sourceFrom{0, 0};
  POINT sourceTo{0, 0};
  SIZE bitmapSize{0, 0};  // the source DC's bitmap (its device size for another DC)
  std::uint8_t rop = ropSrcCopy;
  const Fill* paint = nullptr;             // the pattern of a ROP that uses one
  const COLORREF* transparent = nullptr;   // source pixels of this colour are left out
  RECT device() const;                     // the destination, ordered
};

class Canvas {
 public:
  explicit Canvas(DeviceContext& dc) : dc_(dc) {}
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  virtual ~Canvas() = default;

  DeviceContext& dc() const { return dc_; }

  // A drawing call: begin takes the DC's visible part as the call's clip, end drops it.
  void begin();
  void end();
  // Narrows the current call's clip to a device rectangle.
  void clipTo(const RECT& device);
  const RegionValue& clip() const { return clips_.back(); }
  bool nothingVisible() const { return clips_.empty() || clips_.back().empty(); }

  // Fills a half-open device rectangle with a paint through a ROP3 byte.
  virtual void fill(const Box& area, const Fill& paint, std::uint8_t rop = ropPatCopy) = 0;
  // Lines through the points with the pen, each without its end point.
  virtual void lines(const Points& points, const Stroke& stroke) = 0;
  // Rectangle: the outline on [left, right - 1] x [top, bottom - 1] (a wide pen centred on it unless
  // PS_INSIDEFRAME), the inside with `inside`; both through the ROP3 byte.
  virtual void rectangle(const Box& box, const Stroke& stroke, const Fill& inside, std::uint8_t rop) = 0;
  // Ellipse (`corner` ignored) or rounded rectangle with corner ellipses of `corner` device pixels.
  virtual void rounded(const Box& box, SIZE corner, bool ellipse, const Stroke& stroke, const Fill& inside) = 0;
  // A closed outline, the inside filled by ALTERNATE or WINDING.
  virtual void polygon(const Points& points, int fillMode, const Stroke& stroke, const Fill& inside) = 0;
  virtual void text(const TextRun& run) = 0;
  virtual void copyImage(const ImageCopy& copy) = 0;

  // Pages, for page devices: false on other canvases, or out of turn.
  virtual bool startPage();
  virtual bool endPage();
  virtual bool closeDocument();

 protected:
  // Around each call, with the call's clip in place; clipChanged after clipTo.
  virtual void opened() {}
  virtual void closing() {}
  virtual void clipChanged() {}
  // Whether anything drawn now lands anywhere (a page device between pages: no).
  virtual bool drawable() const { return true; }

 private:
  DeviceContext& dc_;
  std::vector<RegionValue> clips_;
};

// One drawing call on a DC's canvas (RAII).
class CanvasCall {
 public:
  explicit CanvasCall(DeviceContext& dc) : canvas_(dc.canvas()) { canvas_.begin(); }
  CanvasCall(const CanvasCall&) = delete;
  CanvasCall& operator=(const CanvasCall&) = delete;
  ~CanvasCall() { canvas_.end(); }
  Canvas& canvas() const { return canvas_; }

 private:
  Canvas& canvas_;
};

}  // namespace platform::gdi
