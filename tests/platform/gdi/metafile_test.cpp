// Metafiles: what a metafile DC records, its header, and the records played scaled onto a recording DC and a
// raster DC.
#include "platform/gdi/metafile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/pagedc.h"
#include "tests/platform/gdi/pixels.h"

using platform::DrawingKind;
using platform::DrawingRecord;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// The brush is deleted as soon as the fill is made, so whoever reads the colour back later depends
// on the drawing having kept the colour itself, not the handle.
void fill(HDC dc, RECT area, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

// Two red bars, 20 and 10 units wide and 20 high, 20 units apart: the bounds are 10,20 to 59,39.
HENHMETAFILE twoBars(const RECT* frame = nullptr) {
  // Without a file name the metafile is held in memory. A null `frame` leaves the frame to be
  // worked out from what is drawn.
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, frame, nullptr);
  EXPECT_NE(dc, nullptr);
  fill(dc, RECT{10, 20, 30, 40}, kRed);
  fill(dc, RECT{50, 20, 60, 40}, kRed);
  // Closing ends the DC and yields the metafile handle, which the caller must delete.
  return CloseEnhMetaFile(dc);
}

ENHMETAHEADER headerOf(HENHMETAFILE metafile) {
  ENHMETAHEADER header;
  // A call with size 0 and no buffer only asks how large the header is; the second call fills it.
  // Both must give the same size.
  EXPECT_EQ(GetEnhMetaFileHeader(metafile, 0, nullptr), sizeof(ENHMETAHEADER));
  EXPECT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof(ENHMETAHEADER));
  return header;
}

int screenDpi() {
  HDC screen = CreateCompatibleDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  DeleteDC(screen);
  return dpi;
}

platform::DeviceDescription page() {
  platform::DeviceDescription device;
  device.technology = DT_RASPRINTER;
  device.dpiX = device.dpiY = 600;
  device.width = device.physicalWidth = 2000;
  device.height = device.physicalHeight = 2000;
  return device;
}

// Reads the last page only and expects one to have been started, since `back()` needs an element.
// Each record must be a red fill, and its two logical corners are joined into a RECT.
std::vector<RECT> fillsOn(HDC recording) {
  std::vector<RECT> out;
  const std::vector<platform::RecordedPage> pages = platform::recordedPages(recording);
  for (const DrawingRecord& record : pages.back()) {
    EXPECT_EQ(record.kind, DrawingKind::Fill);
    EXPECT_EQ(record.brushColor, kRed);
    out.push_back(RECT{record.logical[0].x, record.logical[0].y, record.logical[1].x, record.logical[1].y});
  }
  return out;
}

TEST(Metafiles, HeaderBoundsAndFrameFollowWhatWasDrawn) {
  HENHMETAFILE metafile = twoBars();
  ASSERT_NE(metafile, nullptr);
  const ENHMETAHEADER header = headerOf(metafile);
  EXPECT_EQ(header.iType, static_cast<DWORD>(EMR_HEADER));
  // The count covers the two fills alone; the header adds nothing to it.
  EXPECT_EQ(header.nRecords, 2u);
  // RECTs exclude their right and bottom edges but metafile bounds include them, so 60 and 40 come
  // out as 59 and 39.
  EXPECT_EQ(gditest::describe(header.rclBounds), "10,20,59,39");
  const int dpi = screenDpi();
  // The frame is the bounds in hundredths of a millimetre, inclusive.
  EXPECT_EQ(header.rclFrame.left, static_cast<LONG>(std::lround(10 * 2540.0 / dpi)));
  // The right edge is converted from the exclusive 60 and then reduced by one. At 96 dots per
  // inch, 60 units make 1587.5, rounded to 1588, so the last hundredth inside is 1587.
  EXPECT_EQ(header.rclFrame.right, static_cast<LONG>(std::lround(60 * 2540.0 / dpi)) - 1);
  EXPECT_TRUE(DeleteEnhMetaFile(metafile));
}

TEST(Metafiles, PlayScalesTheBoundsOntoTheRectangleOfARecordingDC) {
  HENHMETAFILE metafile = twoBars();
  HDC recording = platform::createRecordingDC(page());
  ASSERT_TRUE(platform::startPage(recording));
  // 50 x 20 units onto 500 x 200, moved to 100, 300.
  const RECT target{100, 300, 600, 500};
  ASSERT_TRUE(PlayEnhMetaFile(recording, metafile, &target));
  const std::vector<RECT> fills = fillsOn(recording);
  ASSERT_EQ(fills.size(), 2u);
  // Both axes grow tenfold from the bounds' corner 10,20. The first bar spans 0 to 20 from there,
  // so 100 to 300; the second spans 40 to 50, so 500 to 600.
  EXPECT_EQ(gditest::describe(fills[0]), "100,300,300,500");
  EXPECT_EQ(gditest::describe(fills[1]), "500,300,600,500");
  DeleteDC(recording);
  DeleteEnhMetaFile(metafile);
}

TEST(Metafiles, PlayScalesOntoARasterDCAndAGivenFrameIsWhatFills) {
  const int dpi = screenDpi();
  // A frame from the origin to 120 units across and 40 down: the bars land in its middle and lower half.
  const RECT frame{0, 0, static_cast<LONG>(std::lround(120 * 2540.0 / dpi)) - 1,
                   static_cast<LONG>(std::lround(40 * 2540.0 / dpi)) - 1};
  // The given frame replaces the one taken from the bounds, so the empty space around the bars is
  // scaled too. Had the bounds been used, the bars would touch the edges of the target.
  HENHMETAFILE metafile = twoBars(&frame);
  gditest::MemoryCanvas canvas(12, 4);
  const RECT target{0, 0, 12, 4};  // a tenth
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &target));
  // At a tenth, the bars at 10 to 30 and 50 to 60 cover columns 1 to 2 and column 5, and the
  // heights 20 to 40 cover rows 2 and 3.
  EXPECT_EQ(canvas.picture(kRed),
            "............\n"
            "............\n"
            ".##..#......\n"
            ".##..#......\n");
  DeleteEnhMetaFile(metafile);
}

// Follows one handle through its life: an empty metafile is valid and can be played, and after its
// deletion each call that takes it must fail.
TEST(Metafiles, UnknownAndDeletedHandlesAndAnEmptyMetafile) {
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
  HENHMETAFILE empty = CloseEnhMetaFile(dc);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(gditest::describe(headerOf(empty).rclBounds), "0,0,0,0");
  gditest::MemoryCanvas canvas(4, 4);
  const RECT target{0, 0, 4, 4};
  EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), empty, &target));
  // Empty bounds give no size to scale by, yet playing succeeds and leaves all 4 x 4 pixels in the
  // white background.
  EXPECT_EQ(canvas.count(gditest::white), 16);
  EXPECT_EQ(CloseEnhMetaFile(dc), nullptr);  // already closed
  EXPECT_TRUE(DeleteEnhMetaFile(empty));
  // The second delete must find the handle gone and set the last error, which is read before
  // another call can change it.
  EXPECT_FALSE(DeleteEnhMetaFile(empty));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(PlayEnhMetaFile(canvas.dc(), empty, &target));
  EXPECT_EQ(GetEnhMetaFileHeader(empty, 0, nullptr), 0u);
  // A metafile written to a named file is refused when the DC is created, with an error of its
  // own, not later on closing.
  EXPECT_EQ(CreateEnhMetaFile(nullptr, "picture.emf", nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

}  // namespace
