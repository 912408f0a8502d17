// Internal to platform/gdi: the raster canvas, drawing pixel-exact GDI on a cairo image surface (a window's part
// of its top-level surface, or a memory DC's bitmap).
//  - Lines of a one-pixel pen are Bresenham lines without their end point, dashed for styled pens (gaps
//    in the background colour when OPAQUE), mixed through the DC's ROP2 mode; wider pens are cairo
//    strokes with round caps.
//  - Fills and image copies apply any ROP3 byte pixel by pixel; a copy samples the nearest source pixel
//    for each destination pixel, with GDI's monochrome conversions.
//  - A memory DC's bitmap is loaded before each call and stored back after it.
// Only the platform/gdi sources include this header.
#pragma once

#include "platform/gdi/cairocanvas.h"

namespace platform::gdi {

class RasterCanvas : public CairoCanvas {
 public:
  using CairoCanvas::CairoCanvas;

  void fill(const Box& area, const Fill& paint, std::uint8_t rop = ropPatCopy) override;
  void lines(const Points& points, const Stroke& stroke) override;
  void copyImage(const ImageCopy& copy) override;

 protected:
  cairo_surface_t* target() const override { return dc().surface(); }
  void opened() override;
  void closing() override;

 private:
  // Whether the target's pixels can be combined one by one.
  bool hasPixels() const;
  std::uint32_t* pixelRow(int y) const;
  template <class PerPixel>
  void forEachPixel(const RECT& device, PerPixel perPixel);
  void line(POINT a, POINT b, const Stroke& stroke);
};

}  // namespace platform::gdi
