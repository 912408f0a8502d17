// Internal to platform/gdi: what the raster and the vector canvas share, drawing with cairo in device coordinates.
//  - Each call gets its own cairo context on the target surface, placed so that one unit is one device
//    pixel, clipped to the call's clip, without anti-aliasing; calls may nest.
//  - Fills are cairo rectangles: PATCOPY, BLACKNESS and WHITENESS as such; another raster operation is
//    drawn as its paint (there are no pixels to combine with here).
//  - Rounded shapes and polygon interiors are cairo paths; rectangles are an interior fill and four
//    lines (or stripes for a wide pen); text is drawn by the font face; an image copy paints the source
//    pixels scaled into the destination.
// Only the platform/gdi sources include this header.
#pragma once

#include <cairo.h>

#include <vector>

#include "platform/gdi/canvas.h"

namespace platform::gdi {

class CairoCanvas : public Canvas {
 public:
  using Canvas::Canvas;
  ~CairoCanvas() override;

  void fill(const Box& area, const Fill& paint, std::uint8_t rop = ropPatCopy) override;
  void rectangle(const Box& box, const Stroke& stroke, const Fill& inside, std::uint8_t rop) override;
  void rounded(const Box& box, SIZE corner, bool ellipse, const Stroke& stroke, const Fill& inside) override;
  void polygon(const Points& points, int fillMode, const Stroke& stroke, const Fill& inside) override;
  void text(const TextRun& run) override;
  void copyImage(const ImageCopy& copy) override;

 protected:
  // The surface a call draws on (null: nothing to draw on).
  virtual cairo_surface_t* target() const = 0;
  // Places device coordinates on the target: the DC's origin and surface scale.
  virtual void place(cairo_t* cr) const;
  void opened() override;
  void closing() override;
  void clipChanged() override;

  // The current call's cairo context.
  cairo_t* cairo() const { return contexts_.back(); }
  void setSource(const Fill& paint);
  // Fills the current path with a paint, then clears the path.
  void fillPath(const Fill& paint);
  void setStrokeColor(COLORREF color);

 private:
  void applyClip();
  std::vector<cairo_t*> contexts_;
};

}  // namespace platform::gdi
