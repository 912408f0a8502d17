// Inside the GDI: one drawing operation on a DC's target in device coordinates, clipped to what the DC
// may touch, and the paints (solid colours, brush patterns) and raster operations it applies.
// Only the platform/gdi sources include this header.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "platform/gdi/dcimpl.h"

namespace platform::gdi {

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
inline constexpr std::uint8_t ropNop = 0xAA;
// A mix mode (R2_*) as the ROP3 byte with the pen or brush as the pattern.
std::uint8_t ropFromMix(int mix);
// The result of a ROP3 byte on pattern, source and destination words.
std::uint32_t applyRop(std::uint8_t rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest);

// A paint: nothing, a solid colour or a tiled pattern aligned to the brush origin.
struct Fill {
  enum class Kind { None, Solid, Pattern };
  Kind kind = Kind::None;
  std::uint32_t pixel = 0;
  std::shared_ptr<cairo_surface_t> pattern;  // RGB24, or ARGB32 with see-through pixels
  POINT origin{0, 0};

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

// Source pixels laid over a destination rectangle, one per destination pixel.
struct SourcePixels {
  RECT area{0, 0, 0, 0};  // device coordinates covered
  std::vector<std::uint32_t> pixels;  // row by row, area width per row
  std::vector<bool> skip;  // pixels left out (transparent); empty for none
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(area.right - area.left) +
                  static_cast<std::size_t>(x - area.left)];
  }
};

class Canvas {
 public:
  explicit Canvas(DeviceContext& dc);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  // Narrows the clip to a device rectangle.
  void clipTo(const RECT& device);
  bool nothingVisible() const { return clip_.empty(); }

  // Fills a half-open device rectangle with a paint through a ROP3 byte (PATCOPY by default).
  void fill(const RECT& device, const Fill& paint, std::uint8_t rop = ropPatCopy);
  // Fills the current cairo path with a paint (PATCOPY), then clears the path.
  void fillPath(const Fill& paint);
  // Combines source pixels (and optionally a paint) into the destination through a ROP3 byte.
  void combine(const SourcePixels& source, std::uint8_t rop, const Fill* paint);
  // The cairo context for shapes and text: device coordinates, clipped, no anti-aliasing.
  cairo_t* cairo() { return cr_; }
  DeviceContext& dc() { return dc_; }
  // The destination pixel at a device position (false outside the surface).
  bool readPixel(int x, int y, std::uint32_t& pixel);

 private:
  bool hasPixels() const;
  void applyCairoClip();
  void setSource(const Fill& paint);
  std::uint32_t* pixelRow(int y);
  template <class PerPixel>
  void forEachPixel(const RECT& device, PerPixel perPixel);

  DeviceContext& dc_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  RegionValue clip_;
};

}  // namespace platform::gdi
