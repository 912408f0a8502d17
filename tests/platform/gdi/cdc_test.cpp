/*
 * Exercises the CDC, CGdiObject and window DC wrappers by drawing on in-memory canvases and
 * comparing pixels, return values and the raw handles behind them. Much of it turns on ownership:
 * an attached object deletes its handle when it goes out of scope, while a temporary one from
 * FromHandle only borrows it until DeleteTempMap. The window tests replace the window system with
 * hooks that hand out a canvas DC and count the calls. In a picture, # marks the requested colour,
 * a dot the canvas's starting colour and ? any other colour.
 */
#include "platform/gdi/cdc.h"

#include <gtest/gtest.h>

#include "pixels.h"
#include "platform/gdi/syscolors.h"

using gditest::black;
using gditest::MemoryCanvas;
using gditest::white;

TEST(CdcTest, FillSolidRectLeavesItsColourAsTheBackground) {
  MemoryCanvas canvas(4, 3);
  CDC* dc = CDC::FromHandle(canvas.dc());
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc, CDC::FromHandle(canvas.dc())) << "one temporary object per handle";
  dc->FillSolidRect(1, 1, 2, 1, RGB(1, 2, 3));
  EXPECT_EQ(canvas.picture(RGB(1, 2, 3)), "....\n.##.\n....\n");
  EXPECT_EQ(dc->GetBkColor(), RGB(1, 2, 3));
  // Drops the temporary wrappers, so dc must not be used below this point; the check goes through
  // the raw handle.
  CDC::DeleteTempMap();
  EXPECT_EQ(GetObjectType(canvas.dc()), static_cast<DWORD>(OBJ_MEMDC)) << "a temporary object never deletes its DC";
}

TEST(CdcTest, Draw3dRectFramesInTwoColours) {
  MemoryCanvas canvas(5, 4);
  CDC* dc = CDC::FromHandle(canvas.dc());
  CRect rect(0, 0, 4, 3);
  dc->Draw3dRect(&rect, black, RGB(128, 128, 128));
  // The second colour covers the whole right column and bottom row, so it takes the corners (3,0)
  // and (0,2). The first keeps only three pixels of the top row and two of the left column.
  EXPECT_EQ(canvas.picture(black), "###?.\n#..?.\n????.\n.....\n");
  CDC::DeleteTempMap();
}

TEST(CdcTest, SelectingAnswersThePreviousObjects) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(6, 2, 1, 32, nullptr));
  // The returned pointer is a temporary wrapper that is needed again for the restore below, so
  // DeleteTempMap has to wait until after that.
  CBitmap* previousBitmap = dc.SelectObject(&bitmap);
  ASSERT_NE(previousBitmap, nullptr);
  EXPECT_TRUE(previousBitmap->IsKindOf(RUNTIME_CLASS(CBitmap)));
  CPen pen(PS_SOLID, 1, RGB(200, 0, 0));
  CPen* previousPen = dc.SelectObject(&pen);
  EXPECT_EQ(previousPen->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc.GetCurrentPen(), &pen) << "the attached object, not a temporary one";
  CBrush brush(RGB(0, 0, 200));
  dc.SelectObject(&brush);
  dc.Rectangle(0, 0, 6, 2);
  // At two pixels high the rectangle is outline only, so the pen colour shows and the brush has no
  // interior to fill.
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(200, 0, 0));
  dc.MoveTo(0, 1);
  CGdiObject* previousStock = dc.SelectStockObject(NULL_PEN);
  EXPECT_EQ(previousStock->m_hObject, pen.m_hObject);
  // The original pen and bitmap go back in before pen and bitmap leave scope, because their
  // destructors delete the handles.
  dc.SelectObject(previousPen);
  dc.SelectObject(previousBitmap);
  CGdiObject::DeleteTempMap();
  LOGPEN log{};
  EXPECT_EQ(pen.GetLogPen(&log), static_cast<int>(sizeof log));
  EXPECT_EQ(log.lopnColor, RGB(200, 0, 0));
}

TEST(CdcTest, ObjectsOwnTheirHandles) {
  // Declared outside the block so the raw value outlives the brush and can show that the
  // destructor deleted it.
  HGDIOBJ handle = nullptr;
  {
    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(1, 1, 1)));
    EXPECT_FALSE(brush.CreateSolidBrush(RGB(2, 2, 2))) << "already holds a brush";
    handle = brush.m_hObject;
    EXPECT_EQ(CGdiObject::FromHandle(handle), &brush);
  }
  EXPECT_EQ(GetObjectType(handle), 0u) << "deleted with its object";
  CRgn region;
  region.CreateRectRgn(0, 0, 10, 10);
  // Detach hands the region to the caller, which is why the test ends with its own DeleteObject.
  HGDIOBJ kept = region.Detach();
  EXPECT_EQ(region.m_hObject, nullptr);
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_REGION));
  CRgn* temporary = CRgn::FromHandle(static_cast<HRGN>(kept));
  EXPECT_TRUE(temporary->IsKindOf(RUNTIME_CLASS(CRgn)));
  // The far edges are exclusive, so (9,9) is the last point inside a 10 by 10 region.
  EXPECT_TRUE(temporary->PtInRegion(9, 9));
  CGdiObject::DeleteTempMap();
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_REGION));
  DeleteObject(kept);
}

TEST(CdcTest, PointFontsConvertTenthsOfAPoint) {
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(100, "Courier New"));
  LOGFONT log{};
  font.GetLogFont(&log);
  // 100 tenths are 10 points, and 10 * 96 / 72 = 13.3 rounds to 13. The minus sign asks for
  // character height rather than cell height.
  EXPECT_EQ(log.lfHeight, -13) << "10 points at 96 dots per inch";
  EXPECT_STREQ(log.lfFaceName, "Courier New");
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SetMapMode(MM_HIENGLISH);
  CFont scaled;
  // Passing the DC converts the height to its logical units: 72 points are one inch, or 1000 units
  // in this mode.
  scaled.CreatePointFont(720, "Arial", &dc);
  scaled.GetLogFont(&log);
  EXPECT_EQ(log.lfHeight, -1000) << "an inch in thousandths";
}

TEST(CdcTest, MappingAndTextGoThroughTheWrappers) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SetMapMode(MM_HIENGLISH);
  CPoint point(1000, -500);
  dc.LPtoDP(&point);
  EXPECT_EQ(point.x, 96);
  // Y grows upwards in this mode, so -500 thousandths become +48 pixels.
  EXPECT_EQ(point.y, 48);
  // A size is converted as a length, so its height stays positive where a point's y changes sign.
  CSize size(1000, 1000);
  dc.LPtoDP(&size);
  EXPECT_EQ(size.cx, 96);
  EXPECT_EQ(size.cy, 96);
  EXPECT_EQ(dc.SetWindowOrg(5, 5), CPoint(0, 0));
  EXPECT_EQ(dc.GetWindowOrg(), CPoint(5, 5));
  // Back to pixels, so that the font height of -10 and the measured extent are in device units.
  dc.SetMapMode(MM_TEXT);
  CFont font;
  font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, platform::testFontFace);
  dc.SelectObject(&font);
  EXPECT_EQ(dc.GetTextExtent(CString("abc")), CSize(15, 10));
  CString face;
  dc.GetTextFace(face);
  EXPECT_EQ(face, CString(platform::testFontFace));
  // Takes font out of the DC before its destructor deletes the handle.
  dc.SelectStockObject(SYSTEM_FONT);
  CGdiObject::DeleteTempMap();
}

namespace {

// Stands in for a window: a handle value that is only compared, a canvas as its surface, and
// counters the hooks raise.
struct FakeWindow {
  HWND handle = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x4242));
  MemoryCanvas canvas{8, 8};
  int begun = 0;
  int ended = 0;
  int released = 0;
};

// The hook lambdas capture nothing, so they reach the window through this pointer; it must be set
// before a hook runs.
FakeWindow* fake = nullptr;

}  // namespace

TEST(CdcTest, WindowDCsComeThroughTheWindowHooks) {
  FakeWindow window;
  fake = &window;
  platform::WindowDCHooks hooks;
  hooks.handleOf = [](const CWnd* object) { return object != nullptr ? fake->handle : nullptr; };
  hooks.beginPaint = [](HWND hwnd, PAINTSTRUCT* paint) {
    ++fake->begun;
    *paint = PAINTSTRUCT{};
    paint->hdc = hwnd == fake->handle ? fake->canvas.dc() : nullptr;
    paint->rcPaint = RECT{0, 0, 8, 8};
    return paint->hdc;
  };
  hooks.endPaint = [](HWND hwnd, const PAINTSTRUCT* paint) {
    // A call with the wrong handle or DC adds 100 instead of 1, so the final check for exactly 1
    // tells it from a correct call.
    fake->ended += hwnd == fake->handle && paint->hdc == fake->canvas.dc() ? 1 : 100;
    return TRUE;
  };
  hooks.getDC = [](HWND hwnd) { return hwnd == fake->handle ? fake->canvas.dc() : nullptr; };
  hooks.releaseDC = [](HWND, HDC dc) {
    fake->released += dc == fake->canvas.dc() ? 1 : 100;
    return 1;
  };
  platform::setWindowDCHooks(hooks);
  // Only the address matters: the handleOf hook compares it with null and does not look inside.
  auto* someWindow = reinterpret_cast<CWnd*>(&window);
  {
    // The constructor runs beginPaint and the end of the block runs endPaint, so the counters are
    // read after both blocks.
    CPaintDC paint(someWindow);
    EXPECT_EQ(paint.m_hDC, window.canvas.dc());
    EXPECT_EQ(paint.m_ps.rcPaint.right, 8);
    paint.FillSolidRect(0, 0, 2, 2, black);
  }
  {
    CClientDC client(someWindow);
    // Both DC classes receive the same canvas DC, so the pixels painted above are visible here.
    EXPECT_EQ(client.GetPixel(1, 1), black);
  }
  EXPECT_EQ(window.begun, 1);
  EXPECT_EQ(window.ended, 1);
  EXPECT_EQ(window.released, 1);
  EXPECT_EQ(GetObjectType(window.canvas.dc()), static_cast<DWORD>(OBJ_MEMDC)) << "the window system keeps its DC";
  EXPECT_EQ(window.canvas.at(2, 2), white);
}
