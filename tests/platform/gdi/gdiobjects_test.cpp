/*
 * Checks the life of GDI objects and the arithmetic of regions. The object tests create pens,
 * brushes, fonts and regions, read their records with GetObject, and follow a handle through
 * selection and deletion until GetObjectType answers 0. The region tests combine, move and query
 * rectangles, comparing them as text through rectsOf or describe. Painting on a MemoryCanvas shows
 * that an object still works when its handle or its source bitmap has already been deleted.
 */
#include "platform/gdi/gdiobjects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "pixels.h"
#include "platform/core/lasterror.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/region.h"

using gditest::describe;
using gditest::MemoryCanvas;

namespace {

// Keeps the order in which regionRects lists the rectangles, so the expected texts fix that order
// too. An empty region gives an empty string.
std::string rectsOf(HRGN region) {
  std::string out;
  for (const RECT& rect : platform::regionRects(region)) {
    out += '(';
    out += describe(rect);
    out += ')';
  }
  return out;
}

}  // namespace

TEST(GdiObjectTest, ObjectsDescribeThemselves) {
  HPEN pen = CreatePen(PS_DOT, 3, RGB(1, 2, 3));
  LOGPEN logPen{};
  ASSERT_EQ(GetObject(pen, sizeof logPen, &logPen), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(logPen.lopnWidth.x, 3);
  EXPECT_EQ(logPen.lopnColor, RGB(1, 2, 3));
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));

  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
  LOGBRUSH logBrush{};
  ASSERT_EQ(GetObject(hatch, sizeof logBrush, &logBrush), static_cast<int>(sizeof(LOGBRUSH)));
  EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_HATCHED));
  EXPECT_EQ(logBrush.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
  // A null buffer asks for the size of the record, so nothing is written.
  EXPECT_EQ(GetObject(hatch, 0, nullptr), static_cast<int>(sizeof(LOGBRUSH)));
  EXPECT_EQ(GetObject(hatch, 4, &logBrush), 4) << "only what fits";

  HRGN region = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(GetObjectType(region), static_cast<DWORD>(OBJ_REGION));
  // Regions have no record that GetObject could copy, hence 0 even with a valid handle and a large
  // enough buffer.
  EXPECT_EQ(GetObject(region, sizeof logBrush, &logBrush), 0);

  // Deletion takes effect at once here because none of the three is selected in a DC. A second
  // deletion then finds a dead handle and reports it through the last error.
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(hatch), static_cast<HGDIOBJ>(region)}) {
    EXPECT_TRUE(DeleteObject(object));
    EXPECT_EQ(GetObjectType(object), 0u);
    EXPECT_FALSE(DeleteObject(object));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  EXPECT_EQ(CreatePen(9, 1, 0), nullptr);
  EXPECT_EQ(CreateHatchBrush(9, 0), nullptr);
}

TEST(GdiObjectTest, StockObjectsAreSharedAndNeverDeleted) {
  const int brushes[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, DC_BRUSH};
  const COLORREF colors[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0)};
  for (int i = 0; i < 7; ++i) {
    HGDIOBJ stock = GetStockObject(brushes[i]);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock, GetStockObject(brushes[i]));
    // Deleting a stock object reports success but has no effect, which the record read afterwards
    // confirms.
    EXPECT_TRUE(DeleteObject(stock));
    LOGBRUSH log{};
    ASSERT_EQ(GetObject(stock, sizeof log, &log), static_cast<int>(sizeof log)) << "still there";
    // The first five brushes have a fixed colour to compare. NULL_BRUSH and DC_BRUSH have no entry
    // in colors, so the check also keeps the index inside that array.
    if (i < 5) {
      EXPECT_EQ(log.lbColor, colors[i]);
    }
  }
  for (int index : {WHITE_PEN, BLACK_PEN, NULL_PEN, DC_PEN})
    EXPECT_EQ(GetObjectType(GetStockObject(index)), static_cast<DWORD>(OBJ_PEN));
  for (int index : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT,
                    DEFAULT_GUI_FONT}) {
    EXPECT_EQ(GetObjectType(GetStockObject(index)), static_cast<DWORD>(OBJ_FONT)) << index;
  }
  EXPECT_EQ(GetStockObject(DEFAULT_PALETTE), nullptr);
  EXPECT_EQ(GetStockObject(42), nullptr);

  MemoryCanvas canvas(1, 1);
  SelectObject(canvas.dc(), GetStockObject(DC_BRUSH));
  // The colour belongs to the DC, not to the shared stock brush, and may be set after the brush is
  // selected.
  SetDCBrushColor(canvas.dc(), RGB(7, 8, 9));
  PatBlt(canvas.dc(), 0, 0, 1, 1, PATCOPY);
  EXPECT_EQ(canvas.at(0, 0), RGB(7, 8, 9)) << "DC_BRUSH paints in the DC's brush colour";
}

// A deleted object lives on as long as a DC holds it, either as its current selection or in a
// saved state. The test lets go of these holds one by one and asks for the object type in between.
TEST(GdiObjectTest, DeletingASelectedObjectWaitsUntilItIsLetGo) {
  MemoryCanvas canvas(3, 1);
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  HGDIOBJ previous = SelectObject(canvas.dc(), brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH)) << "kept while selected";
  PatBlt(canvas.dc(), 0, 0, 1, 1, PATCOPY);
  EXPECT_EQ(canvas.at(0, 0), RGB(10, 20, 30));
  // The saved state takes its own hold on the brush, so selecting the previous one below does not
  // yet end its life.
  int level = SaveDC(canvas.dc());
  EXPECT_EQ(SelectObject(canvas.dc(), previous), brush);
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH)) << "a saved state still holds it";
  // Selects the deleted brush again, and the second PatBlt proves that it still paints.
  RestoreDC(canvas.dc(), level);
  PatBlt(canvas.dc(), 1, 0, 1, 1, PATCOPY);
  EXPECT_EQ(canvas.at(1, 0), RGB(10, 20, 30));
  // No saved level remains, so this releases the last hold and the pending deletion is carried
  // out.
  SelectObject(canvas.dc(), previous);
  EXPECT_EQ(GetObjectType(brush), 0u) << "gone once no DC holds it";

  HFONT font = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  DeleteObject(font);
  DeleteDC(dc);
  EXPECT_EQ(GetObjectType(font), 0u) << "deleting the DC lets go of it";
}

// Four threads create and destroy brushes at the same time, each with a DC of its own, so what
// they share is the handle bookkeeping. The workers merely count failures in an atomic, and the
// main thread judges the total.
TEST(GdiObjectTest, HandlesAreSafeAcrossThreads) {
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&failures] {
      HDC dc = CreateCompatibleDC(nullptr);
      for (int i = 0; i < 200; ++i) {
        HBRUSH brush = CreateSolidBrush(RGB(i, 0, 0));
        HGDIOBJ previous = SelectObject(dc, brush);
        LOGBRUSH log{};
        // The loop index goes into the red channel, 0 to 199, so a record belonging to a different
        // brush is likely to show a wrong colour.
        if (GetObject(brush, sizeof log, &log) == 0 || log.lbColor != RGB(i, 0, 0)) ++failures;
        DeleteObject(brush);
        SelectObject(dc, previous);
        // The deletion above was pending while the brush was selected and completes when previous
        // is put back. The check also needs the freed handle value not to be reissued to another
        // thread straight away.
        if (GetObjectType(brush) != 0) ++failures;
      }
      DeleteDC(dc);
    });
  }
  // The threads hold a reference to failures, so they must have ended before it is read or goes
  // out of scope.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST(GdiObjectTest, PatternBrushesKeepTheirOwnCopy) {
  HBITMAP pattern = CreateBitmap(2, 1, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, pattern);
  // Makes the pattern black, white: pixel 0 stays as created and pixel 1 is set.
  SetPixel(dc, 1, 0, RGB(255, 255, 255));
  SelectObject(dc, previous);
  DeleteDC(dc);
  HBRUSH brush = CreatePatternBrush(pattern);
  // The source goes before anything is painted, so the brush can work only from its own copy.
  DeleteObject(pattern);
  MemoryCanvas canvas(4, 1);
  SelectObject(canvas.dc(), brush);
  SetTextColor(canvas.dc(), RGB(255, 0, 0));
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  PatBlt(canvas.dc(), 0, 0, 4, 1, PATCOPY);
  EXPECT_EQ(canvas.at(0, 0), RGB(255, 0, 0)) << "black pattern pixels take the text colour";
  EXPECT_EQ(canvas.at(1, 0), RGB(0, 0, 255)) << "white ones the background colour";
  EXPECT_EQ(canvas.at(2, 0), RGB(255, 0, 0));
  // Pattern pixel 0 now falls on x = 1, so x = 0 takes pixel 1 of the two-pixel pattern, the white
  // one.
  SetBrushOrgEx(canvas.dc(), 1, 0, nullptr);
  PatBlt(canvas.dc(), 0, 0, 4, 1, PATCOPY);
  EXPECT_EQ(canvas.at(0, 0), RGB(0, 0, 255)) << "aligned to the brush origin";
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

// The squares 0..10 and 5..15 overlap in 5..10. Results are listed as bands from top to bottom,
// and from left to right within a band. For RGN_OR, rows 0 to 5 span 0..10, rows 5 to 10 span
// 0..15, and rows 10 to 15 span 5..15.
TEST(RegionTest, CombiningAnswersTheKindAndTheRectangles) {
  struct Case {
    const char* name;
    int mode;
    int kind;
    const char* rects;
  };
  const Case cases[] = {
      {"RGN_AND", RGN_AND, SIMPLEREGION, "(5,5,10,10)"},
      {"RGN_OR", RGN_OR, COMPLEXREGION, "(0,0,10,5)(0,5,15,10)(5,10,15,15)"},
      {"RGN_XOR", RGN_XOR, COMPLEXREGION, "(0,0,10,5)(0,5,5,10)(10,5,15,10)(5,10,15,15)"},
      {"RGN_DIFF", RGN_DIFF, COMPLEXREGION, "(0,0,10,5)(0,5,5,10)"},
      {"RGN_COPY", RGN_COPY, SIMPLEREGION, "(0,0,10,10)"},
  };
  for (const Case& c : cases) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into an existing region, so the result needs a handle first, even an empty
    // one.
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.kind) << c.name;
    EXPECT_EQ(rectsOf(result), c.rects) << c.name;
    // Uses a as source and destination; the sources must be read completely before the result
    // replaces them.
    EXPECT_EQ(CombineRgn(a, a, b, c.mode), c.kind) << "in place " << c.name;
    EXPECT_TRUE(EqualRgn(a, result)) << c.name;
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(result);
  }
  HRGN a = CreateRectRgn(0, 0, 4, 4);
  HRGN far = CreateRectRgn(10, 10, 12, 12);
  EXPECT_EQ(CombineRgn(a, a, far, RGN_AND), NULLREGION);
  EXPECT_EQ(CombineRgn(a, a, far, 9), ERROR);
  EXPECT_EQ(CombineRgn(nullptr, a, far, RGN_OR), ERROR);
  DeleteObject(a);
  DeleteObject(far);
}

TEST(RegionTest, RegionsAreHalfOpen) {
  // The corners are given in reverse; they are sorted to 0,5 and 10,20 on creation.
  HRGN region = CreateRectRgn(10, 20, 0, 5);
  RECT box{};
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_EQ(describe(box), "0,5,10,20") << "normalised";
  EXPECT_TRUE(PtInRegion(region, 0, 5));
  EXPECT_TRUE(PtInRegion(region, 9, 19));
  EXPECT_FALSE(PtInRegion(region, 10, 10));
  EXPECT_FALSE(PtInRegion(region, 5, 20));
  // Starts at x = 10, the first column outside the region, so sharing an edge is not an overlap.
  // The next rectangle shares exactly one pixel, 9,19.
  RECT touching{10, 5, 20, 20};
  EXPECT_FALSE(RectInRegion(region, &touching));
  RECT overlapping{9, 19, 20, 30};
  EXPECT_TRUE(RectInRegion(region, &overlapping));
  EXPECT_EQ(OffsetRgn(region, 5, -5), SIMPLEREGION);
  GetRgnBox(region, &box);
  EXPECT_EQ(describe(box), "5,0,15,15");
  // Left equals right, so the region is empty whatever its height, and its box collapses to zeros.
  ASSERT_TRUE(SetRectRgn(region, 1, 1, 1, 9));
  EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
  EXPECT_EQ(describe(box), "0,0,0,0");
  HRGN same = CreateRectRgnIndirect(&overlapping);
  SetRectRgn(region, 9, 19, 20, 30);
  EXPECT_TRUE(EqualRgn(region, same));
  DeleteObject(region);
  DeleteObject(same);
  // The handle is dead by now: the box query answers ERROR, which is distinct from NULLREGION for
  // an empty region, and the list of rectangles is empty.
  EXPECT_EQ(GetRgnBox(region, &box), ERROR);
  EXPECT_TRUE(platform::regionRects(region).empty());
}
