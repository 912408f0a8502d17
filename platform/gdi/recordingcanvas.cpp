/*
 * Turns each drawing call into a DrawingRecord and appends it to the last page if it reaches into
 * the clip. Most calls build their record through shape or directly and leave the visibility test
 * to keep; text makes its own test, because its record holds a single point. Two flags order the
 * page calls: a page must be open to be ended, and a closed document takes no new one. The pages
 * stay readable after closing.
 */
#include "platform/gdi/recordingcanvas.h"

#include <algorithm>
#include <numeric>

#include "platform/gdi/bitmapimpl.h"
#include "platform/gdi/fontimpl.h"

namespace platform::gdi {

namespace {

std::vector<POINT> corners(const RECT& rect) { return {POINT{rect.left, rect.top}, POINT{rect.right, rect.bottom}}; }

// Right and bottom are the largest coordinates themselves, not one past them, so a single point or
// a straight horizontal line gives an empty RECT.
RECT boundsOf(const std::vector<POINT>& points) {
  if (points.empty()) return RECT{0, 0, 0, 0};
  RECT bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (POINT point : points) {
    bounds.left = std::min(bounds.left, point.x);
    bounds.top = std::min(bounds.top, point.y);
    bounds.right = std::max(bounds.right, point.x);
    bounds.bottom = std::max(bounds.bottom, point.y);
  }
  return bounds;
}

}  // namespace

void RecordingCanvas::keep(DrawingRecord record) {
  if (nothingVisible()) return;
  RECT reach = record.deviceBounds();
  // Lines and outlines cover their last row and column too.
  if (record.kind == DrawingKind::Line || record.kind == DrawingKind::Polygon) {
    // A line from (0,5) to (9,5) has the bounds 0, 5, 9, 5, which count as empty; widened to 0, 5,
    // 10, 6 it can be tested against the clip. The record itself keeps its points unchanged.
    reach.right += 1;
    reach.bottom += 1;
  }
  if (IsRectEmpty(&reach) || !clip().overlaps(reach)) return;
  // Needs a page in the list: back() on an empty vector is undefined, so nothing may get this far
  // before the first startPage.
  pages_.back().push_back(std::move(record));
}

DrawingRecord RecordingCanvas::shape(DrawingKind kind, const Box& box, const Stroke& stroke, const Fill& inside) const {
  DrawingRecord record;
  record.kind = kind;
  record.logical = corners(box.logical);
  record.device = corners(box.device);
  // Without a visible pen the record keeps its defaults, CLR_INVALID and width 0.
  if (stroke.visible) {
    record.penColor = plainColor(stroke.color);
    record.penWidth = stroke.width;
  }
  record.brushColor = inside.color;
  return record;
}

void RecordingCanvas::fill(const Box& area, const Fill& paint, std::uint8_t rop) {
  // The same test as in RasterCanvas::fill, so a fill that would change nothing there leaves no
  // record here.
  if (rop == ropNop || (paint.none() && ropUsesPattern(rop))) return;
  DrawingRecord record = shape(DrawingKind::Fill, area, Stroke{}, paint);
  // These two operations give black and white whatever the brush, so the record names the colour
  // that results.
  if (rop == 0x00) record.brushColor = RGB(0, 0, 0);
  if (rop == 0xFF) record.brushColor = RGB(255, 255, 255);
  record.rop = rop;
  keep(std::move(record));
}

void RecordingCanvas::lines(const Points& points, const Stroke& stroke) {
  if (!stroke.visible || points.device.size() < 2) return;
  DrawingRecord record;
  record.kind = DrawingKind::Line;
  record.logical = points.logical;
  record.device = points.device;
  record.penColor = plainColor(stroke.color);
  record.penWidth = stroke.width;
  keep(std::move(record));
}

void RecordingCanvas::rectangle(const Box& box, const Stroke& stroke, const Fill& inside, std::uint8_t rop) {
  DrawingRecord record = shape(DrawingKind::Rectangle, box, stroke, inside);
  record.rop = rop;
  keep(std::move(record));
}

void RecordingCanvas::rounded(const Box& box, SIZE, bool ellipse, const Stroke& stroke, const Fill& inside) {
  keep(shape(ellipse ? DrawingKind::Ellipse : DrawingKind::RoundRect, box, stroke, inside));
}

void RecordingCanvas::polygon(const Points& points, int, const Stroke& stroke, const Fill& inside) {
  // The empty box is a placeholder; its corners are replaced by the polygon's points below.
  DrawingRecord record = shape(DrawingKind::Polygon, Box{}, stroke, inside);
  record.logical = points.logical;
  record.device = points.device;
  keep(std::move(record));
}

void RecordingCanvas::text(const TextRun& run) {
  const FontFace& face = *run.face;
  // Advances given by the caller replace the font's own widths: {7, 7, 10} makes a cell 24 pixels
  // wide.
  int width = run.advances != nullptr ? std::accumulate(run.advances->begin(), run.advances->end(), 0)
                                      : face.width(run.text);
  DrawingRecord record;
  record.kind = DrawingKind::Text;
  record.logical = {run.logical};
  record.device = {run.device};
  record.text = std::string(run.text);
  const LOGFONT& font = dc().font()->log;
  // A face name may fill the whole array without a terminating zero, so the length is bounded.
  record.fontFace = std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
  record.fontHeight = font.lfHeight;
  record.fontWeight = face.weight;
  record.italic = face.italic;
  record.textColor = plainColor(run.color);
  // The cell stands in for the bounds, since one point would count as empty in keep. Width and
  // height are at least 1, so that text of no width can still meet the clip.
  RECT cell{run.device.x, run.device.y, run.device.x + std::max(width, 1), run.device.y + std::max(face.height, 1)};
  if (nothingVisible() || !clip().overlaps(cell)) return;
  pages_.back().push_back(std::move(record));
}

void RecordingCanvas::copyImage(const ImageCopy& copy) {
  DrawingRecord record;
  record.kind = DrawingKind::Bitmap;
  record.logical = corners(copy.logical);
  RECT device = copy.device();
  record.device = corners(device);
  record.rop = copy.rop;
  record.bitmapSize = copy.bitmapSize;
  // Orders the corners, so a mirrored copy from (8,0) to (0,8) is kept as 0, 0, 8, 8.
  record.source = RECT{std::min(copy.sourceFrom.x, copy.sourceTo.x), std::min(copy.sourceFrom.y, copy.sourceTo.y),
                       std::max(copy.sourceFrom.x, copy.sourceTo.x), std::max(copy.sourceFrom.y, copy.sourceTo.y)};
  keep(std::move(record));
}

bool RecordingCanvas::startPage() {
  if (inPage_ || closed_) return false;
  // The page is added when it opens, so one that draws nothing still appears as an empty entry.
  pages_.emplace_back();
  inPage_ = true;
  return true;
}

bool RecordingCanvas::endPage() {
  if (!inPage_) return false;
  inPage_ = false;
  return true;
}

bool RecordingCanvas::closeDocument() {
  if (closed_) return false;
  // Ends an open page too; its records are already in the list, so nothing has to be moved.
  inPage_ = false;
  closed_ = true;
  return true;
}

// Returns a copy, which later drawing does not change.
std::vector<RecordedPage> RecordingCanvas::pages() const { return pages_; }

}  // namespace platform::gdi

namespace platform {

RECT DrawingRecord::deviceBounds() const { return gdi::boundsOf(device); }

}  // namespace platform
