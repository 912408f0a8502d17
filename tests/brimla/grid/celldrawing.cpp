#include "tests/brimla/grid/celldrawing.h"

#include <cstdio>
#include <string>

namespace gridtest {

namespace {

std::string pointList(const std::vector<POINT>& points, const char* joint) {
  std::string list;
  for (std::size_t i = 0; i < points.size(); ++i) {
    char one[32];
    std::snprintf(one, sizeof one, "%s(%ld,%ld)", i > 0 ? joint : "", static_cast<long>(points[i].x),
                  static_cast<long>(points[i].y));
    list += one;
  }
  return list;
}

std::string describeRecord(const platform::DrawingRecord& record) {
  switch (record.kind) {
    case platform::DrawingKind::Fill:
      return "fill " + colourName(record.brushColor) + " " + pointList(record.device, "-");
    case platform::DrawingKind::Line:
      return "line " + colourName(record.penColor) + " " + pointList(record.device, "");
    case platform::DrawingKind::Text:
      return "text " + colourName(record.textColor) + " '" + record.text +
             "' x=" + std::to_string(record.device.empty() ? 0 : record.device.front().x);
    default:
      return "shape " + pointList(record.device, "-");
  }
}

}  // namespace

std::string colourName(COLORREF colour) {
  char name[8];
  std::snprintf(name, sizeof name, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return name;
}

RecordingSurface::RecordingSurface() {
  platform::DeviceDescription device;
  device.width = 640;
  device.height = 480;
  dc_.Attach(platform::createRecordingDC(device));
  platform::startPage(dc_);
}

std::vector<std::string> RecordingSurface::drawn() const {
  std::vector<std::string> list;
  const std::vector<platform::RecordedPage> pages = platform::recordedPages(dc_);
  if (pages.empty()) return list;
  for (std::size_t i = cleared_; i < pages.back().size(); ++i) list.push_back(describeRecord(pages.back()[i]));
  return list;
}

void RecordingSurface::clear() {
  const std::vector<platform::RecordedPage> pages = platform::recordedPages(dc_);
  cleared_ = pages.empty() ? 0 : pages.back().size();
}

}  // namespace gridtest
