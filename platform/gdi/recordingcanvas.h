// Internal to platform/gdi: the recording canvas, keeping pages of what each call drew where, as the records of
// platform/gdi/pagedc.h. Nothing is drawn and no pixel can be read; an image copy records the copy
// whatever its raster operation. An operation is kept when some of it lies inside the call's clip.
// Only the platform/gdi sources include this header.
#pragma once

#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/pagedc.h"

namespace platform::gdi {

class RecordingCanvas : public Canvas {
 public:
  using Canvas::Canvas;

  void fill(const Box& area, const Fill& paint, std::uint8_t rop = ropPatCopy) override;
  void lines(const Points& points, const Stroke& stroke) override;
  void rectangle(const Box& box, const Stroke& stroke, const Fill& inside, std::uint8_t rop) override;
  void rounded(const Box& box, SIZE corner, bool ellipse, const Stroke& stroke, const Fill& inside) override;
  void polygon(const Points& points, int fillMode, const Stroke& stroke, const Fill& inside) override;
  void text(const TextRun& run) override;
  void copyImage(const ImageCopy& copy) override;

  bool startPage() override;
  bool endPage() override;
  bool closeDocument() override;
  // The finished pages, then the open one.
  std::vector<RecordedPage> pages() const;

 protected:
  bool drawable() const override { return inPage_; }

 private:
  // Keeps the record when its device bounds reach into the clip.
  void keep(DrawingRecord record);
  DrawingRecord shape(DrawingKind kind, const Box& box, const Stroke& stroke, const Fill& inside) const;

  std::vector<RecordedPage> pages_;
  bool inPage_ = false;
  bool closed_ = false;
};

}  // namespace platform::gdi
