/*
 * Draws through cairo on one of two targets, chosen by whether document_ is set: the DC's own
 * surface, or a PDF surface whose bytes stream through writeToFile into file_. openPdf sets both
 * members, startPage and endPage switch inPage_, and for a PDF drawable answers true only between
 * them. closeDocument sets closed_, after which no page can open; the destructor calls it too, so
 * a canvas dropped early still completes its file.
 */
#include "platform/gdi/vectorcanvas.h"

#include <cairo-pdf.h>

#include <cerrno>
#include <vector>

#include "platform/core/lasterror.h"

namespace platform::gdi {

namespace {

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                  : CAIRO_STATUS_WRITE_ERROR;
}

// A page's size in points: the physical size when known, else the printable one.
double pagePoints(int physical, int printable, int dpi) {
  // For example, 5100 dots at 600 dpi give 612 points. A dpi of 0 gives 0, which openPdf refuses.
  return dpi > 0 ? (physical > 0 ? physical : printable) * 72.0 / dpi : 0;
}

}  // namespace

VectorCanvas::VectorCanvas(DeviceContext& dc) : CairoCanvas(dc) {}

VectorCanvas::~VectorCanvas() {
  if (document_ == nullptr) return;
  closeDocument();
  // closeDocument finishes the surface but keeps the reference, which is dropped here.
  cairo_surface_destroy(document_);
}

std::unique_ptr<VectorCanvas> VectorCanvas::openPdf(DeviceContext& dc, const std::string& path) {
  const DeviceCaps& caps = dc.caps();
  double width = pagePoints(caps.physicalWidth, caps.width, caps.dpiX);
  double height = pagePoints(caps.physicalHeight, caps.height, caps.dpiY);
  if (!(width > 0 && height > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    SetLastError(windowsErrorFromErrno(errno, path.c_str()));
    return nullptr;
  }
  // cairo answers an error surface rather than null, so the status is tested and even a failed
  // surface is destroyed. The surface holds the bare FILE pointer, so the file must stay open
  // until the surface is finished or destroyed.
  cairo_surface_t* document = cairo_pdf_surface_create_for_stream(writeToFile, file.get(), width, height);
  if (cairo_surface_status(document) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(document);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto canvas = std::make_unique<VectorCanvas>(dc);
  canvas->file_ = std::move(file);
  canvas->document_ = document;
  return canvas;
}

bool VectorCanvas::setTitle(const std::string& title) {
  if (document_ == nullptr || closed_) return false;
  cairo_pdf_surface_set_metadata(document_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  return true;
}

cairo_surface_t* VectorCanvas::target() const { return document_ != nullptr ? document_ : dc().surface(); }

void VectorCanvas::place(cairo_t* cr) const {
  if (document_ == nullptr) {
    CairoCanvas::place(cr);
    return;
  }
  const DeviceCaps& caps = dc().caps();
  double scaleX = 72.0 / caps.dpiX;
  double scaleY = 72.0 / caps.dpiY;
  // The offset is applied in points before the scale is set; the other way round it would be
  // scaled twice. At 600 dpi the scale is 0.12, so with an offset of 100, device x 600 lands at 12
  // + 72 = 84 points.
  cairo_translate(cr, caps.offsetX * scaleX, caps.offsetY * scaleY);
  cairo_scale(cr, scaleX, scaleY);
}

bool VectorCanvas::drawable() const { return document_ == nullptr || inPage_; }

bool VectorCanvas::startPage() {
  if (document_ == nullptr || inPage_ || closed_) return false;
  inPage_ = true;
  return true;
}

bool VectorCanvas::endPage() {
  // inPage_ becomes true only with a document, so document_ needs no null test.
  if (!inPage_) return false;
  cairo_surface_show_page(document_);
  inPage_ = false;
  return cairo_surface_status(document_) == CAIRO_STATUS_SUCCESS;
}

bool VectorCanvas::closeDocument() {
  if (document_ == nullptr || closed_) return false;
  if (inPage_) endPage();
  closed_ = true;
  // Finishing makes cairo write the rest of the PDF through writeToFile, so it must come before
  // the error flag is read and the file closed.
  cairo_surface_finish(document_);
  // cairo does not always carry a failed write into the surface's status: the file's error flag does.
  std::FILE* file = file_.release();
  bool written = cairo_surface_status(document_) == CAIRO_STATUS_SUCCESS && std::ferror(file) == 0;
  // fclose stands first so that it runs even after a failed write. Its own failure counts too,
  // since buffered bytes may be written only now.
  written = std::fclose(file) == 0 && written;
  if (!written) SetLastError(ERROR_WRITE_FAULT);
  return written;
}

void VectorCanvas::strokePath(const Stroke& stroke) {
  cairo_t* cr = cairo();
  setStrokeColor(stroke.color);
  cairo_set_line_width(cr, stroke.width);
  std::vector<int> dashes = penDashes(stroke.style);
  std::vector<double> pattern(dashes.begin(), dashes.end());
  cairo_set_dash(cr, pattern.data(), static_cast<int>(pattern.size()), 0);
  cairo_stroke(cr);
  // The dash pattern stays set in the cairo context, so it is cleared to keep later strokes solid.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void VectorCanvas::lines(const Points& points, const Stroke& stroke) {
  if (!stroke.visible || points.device.size() < 2) return;
  cairo_t* cr = cairo();
  cairo_new_path(cr);
  cairo_set_line_cap(cr, stroke.width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  // On the empty path the first cairo_line_to only sets the starting point.
  for (POINT point : points.device) cairo_line_to(cr, point.x + 0.5, point.y + 0.5);
  strokePath(stroke);
}

void VectorCanvas::rectangle(const Box& area, const Stroke& stroke, const Fill& inside, std::uint8_t rop) {
  if (!stroke.visible) {
    CairoCanvas::rectangle(area, stroke, inside, rop);
    return;
  }
  // The outline runs along the pixel centres of [left, right - 1] x [top, bottom - 1]; an inside frame
  // keeps a wide pen within the rectangle.
  const RECT& box = area.device;
  // With left 10 and right 20, an inside frame 3 wide has inset 1.5 and runs from 11.5 to 18.5,
  // covering exactly 10 to 20. Other pens run from 10.5 to 19.5, so a wide one reaches past the
  // box.
  double inset = stroke.style == PS_INSIDEFRAME ? stroke.width / 2.0 : 0.5;
  double left = box.left + inset;
  double top = box.top + inset;
  double right = box.right - inset;
  double bottom = box.bottom - inset;
  cairo_t* cr = cairo();
  cairo_new_path(cr);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  fillPath(inside);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  strokePath(stroke);
}

}  // namespace platform::gdi
