// Internal to platform/gdi: the vector canvas, drawing with cairo's vector operations: on a surface given to
// createDeviceDC that is not an image, or on the pages of a PDF file it writes itself.
//  - Lines and rectangle outlines are strokes along the pixel centres (dashed for styled pens), fills
//    are rectangles, text stays text (with its font embedded), an image copy embeds the source pixels
//    at their own resolution, scaled into the destination.
//  - Raster operations that combine with the destination cannot be applied: a fill draws its paint, an
//    image copy the source (DSTINVERT draws nothing).
//  - PDF pages: startPage opens a page and endPage finishes it; drawing between pages goes nowhere. A
//    page has the device's physical size (PHYSICALWIDTH x PHYSICALHEIGHT, or HORZRES x VERTRES when
//    they are 0); device (0,0) lies at PHYSICALOFFSETX, PHYSICALOFFSETY on it. closeDocument (or the
//    canvas's end) ends an open page and completes the file.
// Only the platform/gdi sources include this header.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/gdi/cairocanvas.h"

namespace platform::gdi {

class VectorCanvas : public CairoCanvas {
 public:
  // Drawing on the DC's own surface, without pages.
  explicit VectorCanvas(DeviceContext& dc);
  ~VectorCanvas() override;
  // A PDF file at `path` for the pages of `dc`; null with the last error set when it cannot be made.
  static std::unique_ptr<VectorCanvas> openPdf(DeviceContext& dc, const std::string& path);

  void lines(const Points& points, const Stroke& stroke) override;
  void rectangle(const Box& box, const Stroke& stroke, const Fill& inside, std::uint8_t rop) override;

  bool startPage() override;
  bool endPage() override;
  bool closeDocument() override;
  // The PDF's metadata title; false when the canvas writes no PDF or the document is complete.
  bool setTitle(const std::string& title);

 protected:
  cairo_surface_t* target() const override;
  void place(cairo_t* cr) const override;
  bool drawable() const override;

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  void strokePath(const Stroke& stroke);

  std::unique_ptr<std::FILE, FileCloser> file_;
  cairo_surface_t* document_ = nullptr;  // the PDF surface; null when drawing on the DC's surface
  bool inPage_ = false;
  bool closed_ = false;
};

}  // namespace platform::gdi
