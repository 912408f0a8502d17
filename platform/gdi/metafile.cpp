// Enhanced metafiles over the recording DC.
#include "platform/gdi/metafile.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/pagedc.h"
#include "platform/gdi/text.h"

namespace platform::gdi {
namespace {

// Records drawing calls once and replays them, scaled, onto other DCs. CreateEnhMetaFile opens a
// recording DC and files its resolution and optional frame in the table; CloseEnhMetaFile takes
// that entry back, reads the records, deletes the DC and stores a finished Metafile under a new
// handle. PlayEnhMetaFile maps the recorded device points from the source rectangle onto the
// target and reissues the records in order. One mutex guards both maps, and a stored metafile is
// not changed again, so it can be read after the lock is released.
constexpr int kRecordingExtent = 32767;
constexpr double kHundredthsOfMmPerInch = 2540.0;

struct Recorder {
  int dpiX = 96;
  int dpiY = 96;
  bool hasFrame = false;
  RECT frame{0, 0, 0, 0};  // 0.01 mm
};

struct Metafile {
  ENHMETAHEADER header;
  RecordedPage records;
  // Stays all zero when nothing was recorded and no frame was given; Placement::valid then answers
  // false and playing draws nothing.
  RECT source{0, 0, 0, 0};  // the frame in device units, half-open
};

class MetafileTable {
 public:
  void addRecorder(HDC dc, Recorder recorder) {
    std::lock_guard lock(mutex_);
    recorders_[dc] = recorder;
  }
  // Finds and erases under a single lock, so of two closes of the same DC only the first gets the
  // recorder.
  bool takeRecorder(HDC dc, Recorder& recorder) {
    std::lock_guard lock(mutex_);
    auto found = recorders_.find(dc);
    if (found == recorders_.end()) return false;
    recorder = found->second;
    recorders_.erase(found);
    return true;
  }
  HENHMETAFILE add(std::shared_ptr<const Metafile> metafile) {
    std::lock_guard lock(mutex_);
    // Handles come from a counter, not from an address, so a deleted one is not given out again
    // before the 32-bit counter wraps.
    const auto handle = reinterpret_cast<HENHMETAFILE>(static_cast<std::uintptr_t>(nextHandle_));
    nextHandle_ += 4;
    metafiles_[handle] = std::move(metafile);
    return handle;
  }
  std::shared_ptr<const Metafile> find(HENHMETAFILE handle) const {
    std::lock_guard lock(mutex_);
    auto found = metafiles_.find(handle);
    return found == metafiles_.end() ? nullptr : found->second;
  }
  bool remove(HENHMETAFILE handle) {
    std::lock_guard lock(mutex_);
    return metafiles_.erase(handle) == 1;
  }

 private:
  mutable std::mutex mutex_;
  std::map<HDC, Recorder> recorders_;
  std::map<HENHMETAFILE, std::shared_ptr<const Metafile>> metafiles_;
  std::uint32_t nextHandle_ = 0x6E000004;
};

MetafileTable& table() {
  static MetafileTable instance;
  return instance;
}

RECT boundsOf(const RecordedPage& records) {
  RECT bounds{0, 0, 0, 0};
  bool first = true;
  for (const DrawingRecord& record : records) {
    if (record.device.empty()) continue;
    RECT box = record.deviceBounds();
    // Rectangles and fills are half-open on the device; the header's bounds are inclusive.
    if (record.kind != DrawingKind::Line && record.kind != DrawingKind::Polygon && record.kind != DrawingKind::Text) {
      // A rectangle from 10 to 20 covers units 10 to 19, so its inclusive right edge is 19.
      box.right -= 1;
      box.bottom -= 1;
    }
    // The first box replaces the zero rectangle instead of being merged with it; merging would
    // stretch the bounds to the origin.
    if (first) {
      bounds = box;
      first = false;
      continue;
    }
    bounds.left = std::min(bounds.left, box.left);
    bounds.top = std::min(bounds.top, box.top);
    bounds.right = std::max(bounds.right, box.right);
    bounds.bottom = std::max(bounds.bottom, box.bottom);
  }
  return bounds;
}

// At 96 dpi, 96 units are one inch and give 2540; toDeviceUnits turns 2540 back into 96.
LONG toHundredthsOfMm(LONG units, int dpi) {
  return static_cast<LONG>(std::lround(units * kHundredthsOfMmPerInch / dpi));
}
LONG toDeviceUnits(LONG hundredths, int dpi) {
  return static_cast<LONG>(std::lround(hundredths * dpi / kHundredthsOfMmPerInch));
}

std::shared_ptr<Metafile> metafileOf(const Recorder& recorder, RecordedPage records) {
  auto metafile = std::make_shared<Metafile>();
  ENHMETAHEADER& header = metafile->header;
  // Bounds and count are read here because the records are moved into the metafile at the end.
  header.rclBounds = boundsOf(records);
  header.nRecords = static_cast<DWORD>(records.size());
  header.szlDevice = SIZE{kRecordingExtent, kRecordingExtent};
  header.szlMillimeters = SIZE{static_cast<LONG>(kRecordingExtent * 25.4 / recorder.dpiX),
                               static_cast<LONG>(kRecordingExtent * 25.4 / recorder.dpiY)};
  if (recorder.hasFrame) {
    header.rclFrame = recorder.frame;
    // The frame is inclusive and the source half-open, hence the + 1: at 96 dpi a frame from 0 to
    // 2539 ends at 2540 * 96 / 2540 = 96 units.
    metafile->source =
        RECT{toDeviceUnits(recorder.frame.left, recorder.dpiX), toDeviceUnits(recorder.frame.top, recorder.dpiY),
             toDeviceUnits(recorder.frame.right + 1, recorder.dpiX),
             toDeviceUnits(recorder.frame.bottom + 1, recorder.dpiY)};
  } else if (!records.empty()) {
    const RECT& bounds = header.rclBounds;
    // The reverse conversion: bounds from 0 to 95 at 96 dpi end at 2540 and, made inclusive again,
    // at 2539.
    header.rclFrame = RECT{toHundredthsOfMm(bounds.left, recorder.dpiX), toHundredthsOfMm(bounds.top, recorder.dpiY),
                           toHundredthsOfMm(bounds.right + 1, recorder.dpiX) - 1,
                           toHundredthsOfMm(bounds.bottom + 1, recorder.dpiY) - 1};
    metafile->source = RECT{bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1};
  }
  metafile->records = std::move(records);
  return metafile;
}

// Maps the metafile's device units onto the target rectangle.
class Placement {
 public:
  Placement(const RECT& source, const RECT& target) : source_(source), target_(target) {}
  // Must hold before map or scaleY is used, since both divide by the source's extent.
  bool valid() const { return source_.right != source_.left && source_.bottom != source_.top; }
  double scaleY() const { return static_cast<double>(target_.bottom - target_.top) / (source_.bottom - source_.top); }
  POINT map(POINT point) const {
    return POINT{along(point.x, source_.left, source_.right, target_.left, target_.right),
                 along(point.y, source_.top, source_.bottom, target_.top, target_.bottom)};
  }

 private:
  // Scales the offset from the source edge, then rounds: with source 0 to 96 and target 100 to 292
  // the scale is 2, and 48 lands on 196. A target whose far edge lies before its near edge gives a
  // negative scale and mirrors the positions.
  static LONG along(LONG value, LONG from, LONG to, LONG targetFrom, LONG targetTo) {
    const double scale = static_cast<double>(targetTo - targetFrom) / (to - from);
    return static_cast<LONG>(std::lround(targetFrom + (value - from) * scale));
  }
  RECT source_;
  RECT target_;
};

std::vector<POINT> mapped(const Placement& placement, const std::vector<POINT>& points) {
  std::vector<POINT> out;
  out.reserve(points.size());
  for (const POINT& point : points) out.push_back(placement.map(point));
  return out;
}

// The pen and brush of a record selected into the DC for one shape (RAII).
class ShapeTools {
 public:
  ShapeTools(HDC dc, const DrawingRecord& record) : dc_(dc) {
    // CLR_INVALID marks a shape without outline or without fill; the stock null pen or brush is
    // then selected, so that the DC's own one is not used. A recorded width of 0 becomes 1.
    pen_ =
        record.penColor == CLR_INVALID ? nullptr : CreatePen(PS_SOLID, std::max(record.penWidth, 1), record.penColor);
    brush_ = record.brushColor == CLR_INVALID ? nullptr : CreateSolidBrush(record.brushColor);
    oldPen_ = SelectObject(dc, pen_ != nullptr ? HGDIOBJ(pen_) : GetStockObject(NULL_PEN));
    oldBrush_ = SelectObject(dc, brush_ != nullptr ? HGDIOBJ(brush_) : GetStockObject(NULL_BRUSH));
  }
  ShapeTools(const ShapeTools&) = delete;
  ShapeTools& operator=(const ShapeTools&) = delete;
  ~ShapeTools() {
    // The old objects go back first: DeleteObject on one that is still selected only marks it, and
    // the handle stays until the DC lets go.
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    if (pen_ != nullptr) DeleteObject(pen_);
    if (brush_ != nullptr) DeleteObject(brush_);
  }

 private:
  HDC dc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_;
  HGDIOBJ oldBrush_;
};

void playFill(HDC dc, const DrawingRecord& record, const std::vector<POINT>& points) {
  if (record.brushColor == CLR_INVALID || points.size() < 2) return;
  const RECT area{points[0].x, points[0].y, points[1].x, points[1].y};
  HBRUSH brush = CreateSolidBrush(record.brushColor);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

void playText(HDC dc, const DrawingRecord& record, const std::vector<POINT>& points, double scaleY) {
  if (points.empty()) return;
  // Only the size is scaled; the sign is kept, because a negative font height means character
  // height and a positive one cell height. A height of -12 at scale 2 becomes -24, and a mirrored
  // target does not flip the sign.
  const int height = static_cast<int>(std::lround(std::abs(record.fontHeight * scaleY)));
  HFONT font = CreateFont(record.fontHeight < 0 ? -height : height, 0, 0, 0, record.fontWeight, record.italic, FALSE,
                          FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                          record.fontFace.c_str());
  const HGDIOBJ oldFont = SelectObject(dc, font);
  // The recorded point is used as the text's top left corner, so the DC's own alignment is set
  // aside here and put back afterwards.
  const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, record.textColor);
  TextOut(dc, points[0].x, points[0].y, record.text.c_str(), static_cast<int>(record.text.size()));
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SetTextAlign(dc, oldAlign);
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

void playRecord(HDC dc, const DrawingRecord& record, const Placement& placement) {
  const std::vector<POINT> points = mapped(placement, record.device);
  switch (record.kind) {
    case DrawingKind::Fill:
      playFill(dc, record, points);
      return;
    case DrawingKind::Text:
      playText(dc, record, points, placement.scaleY());
      return;
    case DrawingKind::Bitmap:
      return;
    default:
      break;
  }
  // Built only after fills, text and bitmaps have returned, as those take no pen or brush from
  // here. Its destructor restores the DC at the end of each record.
  ShapeTools tools(dc, record);
  const int count = static_cast<int>(points.size());
  switch (record.kind) {
    case DrawingKind::Line:
      Polyline(dc, points.data(), count);
      break;
    case DrawingKind::Polygon:
      Polygon(dc, points.data(), count);
      break;
    case DrawingKind::Rectangle:
    case DrawingKind::RoundRect:
      if (count >= 2) Rectangle(dc, points[0].x, points[0].y, points[1].x, points[1].y);
      break;
    case DrawingKind::Ellipse:
      if (count >= 2) Ellipse(dc, points[0].x, points[0].y, points[1].x, points[1].y);
      break;
    default:
      break;
  }
}

}  // namespace
}  // namespace platform::gdi

using platform::gdi::table;

HDC CreateEnhMetaFile(HDC reference, LPCSTR fileName, const RECT* frame, LPCSTR /*description*/) {
  if (fileName != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  platform::gdi::Recorder recorder;
  HDC screen = reference == nullptr ? CreateCompatibleDC(nullptr) : nullptr;
  HDC measured = reference != nullptr ? reference : screen;
  // At least 1, because the resolution is later a divisor.
  recorder.dpiX = std::max(GetDeviceCaps(measured, LOGPIXELSX), 1);
  recorder.dpiY = std::max(GetDeviceCaps(measured, LOGPIXELSY), 1);
  if (screen != nullptr) DeleteDC(screen);
  if (frame != nullptr) {
    recorder.hasFrame = true;
    recorder.frame = *frame;
  }
  platform::DeviceDescription device;
  device.dpiX = recorder.dpiX;
  device.dpiY = recorder.dpiY;
  device.width = device.physicalWidth = platform::gdi::kRecordingExtent;
  device.height = device.physicalHeight = platform::gdi::kRecordingExtent;
  HDC dc = platform::createRecordingDC(device);
  if (dc == nullptr) return nullptr;
  platform::startPage(dc);
  // Entered last, so a failed creation leaves no entry; CloseEnhMetaFile accepts only DCs that
  // have one.
  table().addRecorder(dc, recorder);
  return dc;
}

HENHMETAFILE CloseEnhMetaFile(HDC dc) {
  platform::gdi::Recorder recorder;
  // Comes before anything else, so a DC not made by CreateEnhMetaFile is refused rather than
  // deleted.
  if (!table().takeRecorder(dc, recorder)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  std::vector<platform::RecordedPage> pages = platform::recordedPages(dc);
  DeleteDC(dc);
  platform::RecordedPage records = pages.empty() ? platform::RecordedPage{} : std::move(pages.back());
  return table().add(platform::gdi::metafileOf(recorder, std::move(records)));
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
  // The shared pointer keeps the metafile alive for the whole replay, even if another thread
  // deletes the handle meanwhile.
  const auto found = table().find(metafile);
  if (found == nullptr || rect == nullptr) {
    SetLastError(found == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const platform::gdi::Placement placement(found->source, *rect);
  if (!placement.valid()) return TRUE;
  for (const platform::DrawingRecord& record : found->records) platform::gdi::playRecord(dc, record, placement);
  return TRUE;
}

UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header) {
  const auto found = table().find(metafile);
  if (found == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (header == nullptr) return sizeof(ENHMETAHEADER);
  // A smaller buffer gets the leading part: 8 bytes hold iType and nSize alone.
  const UINT copied = std::min<UINT>(size, sizeof(ENHMETAHEADER));
  std::memcpy(header, &found->header, copied);
  return copied;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
  if (!table().remove(metafile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
