// A recording DC keeps what the drawing calls of the controls and of a printed page draw. Each case draws
// as a control or a report does and lists the records it must leave, written out by `describe`.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/pagedc.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"

using platform::DrawingKind;
using platform::DrawingRecord;

namespace {

// A letter page at 600 dots per inch with quarter-inch unprintable margins.
platform::DeviceDescription letterPrinter() {
  // In inches the paper is 8.5 by 11 and the printable area 8 by 10.5. The offsets of 150 dots are
  // the quarter inch at the left and top, and the same remains at the right and bottom: 5100 - 150
  // - 4800 = 150.
  platform::DeviceDescription printer;
  printer.technology = DT_RASPRINTER;
  printer.dpiX = 600;
  printer.dpiY = 600;
  printer.width = 4800;
  printer.height = 6300;
  printer.physicalWidth = 5100;
  printer.physicalHeight = 6600;
  printer.offsetX = 150;
  printer.offsetY = 150;
  return printer;
}

// Writes red, green, blue in that order, whatever their order inside a COLORREF. The buffer holds
// exactly '#', six digits and the terminator.
std::string colour(COLORREF color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

std::string points(const std::vector<POINT>& list) {
  std::string text;
  for (POINT point : list) {
    char one[32];
    // The casts make the arguments match %ld whatever type the coordinates have. Two 32-bit values
    // with signs need at most 26 bytes with the terminator, so 32 are enough.
    std::snprintf(one, sizeof one, "(%ld,%ld)", static_cast<long>(point.x), static_cast<long>(point.y));
    text += one;
  }
  return text;
}

const char* kindName(DrawingKind kind) {
  // There is no default label, so a compiler can warn when a new kind is left out; until it is
  // added, such a record reads as "?".
  switch (kind) {
    case DrawingKind::Text: return "Text";
    case DrawingKind::Line: return "Line";
    case DrawingKind::Rectangle: return "Rectangle";
    case DrawingKind::Ellipse: return "Ellipse";
    case DrawingKind::RoundRect: return "RoundRect";
    case DrawingKind::Polygon: return "Polygon";
    case DrawingKind::Fill: return "Fill";
    case DrawingKind::Bitmap: return "Bitmap";
  }
  return "?";
}

// "Kind logical at device", then what the kind carries.
std::string describe(const DrawingRecord& record) {
  // Logical points are in the units of the drawing call, device points in pixels. Showing both
  // lets a case check the mapping as well as the drawing.
  std::string text = std::string(kindName(record.kind)) + " " + points(record.logical) + " at " + points(record.device);
  if (record.kind == DrawingKind::Text) {
    text += " \"" + record.text + "\" " + record.fontFace + " " + std::to_string(record.fontHeight) + " " +
            std::to_string(record.fontWeight) + (record.italic ? " italic " : " ") + colour(record.textColor);
  }
  // CLR_INVALID marks a pen or brush that took no part, and its words are left out. A hollow
  // rectangle therefore shows no brush, and an inverted one shows neither.
  if (record.penColor != CLR_INVALID) text += " pen " + colour(record.penColor) + " " + std::to_string(record.penWidth);
  if (record.brushColor != CLR_INVALID) text += " brush " + colour(record.brushColor);
  if (record.kind == DrawingKind::Fill || record.kind == DrawingKind::Rectangle || record.kind == DrawingKind::Bitmap) {
    char rop[8];
    // The buffer fits " rop ", two hex digits and the terminator exactly. A longer value would be
    // cut off, so the text shows one byte only.
    std::snprintf(rop, sizeof rop, " rop %02X", record.rop);
    text += rop;
  }
  if (record.kind == DrawingKind::Bitmap) {
    // The source is written as two corners, the second lying just outside the part copied.
    text += " bitmap " + std::to_string(record.bitmapSize.cx) + "x" + std::to_string(record.bitmapSize.cy) + " from " +
            points({POINT{record.source.left, record.source.top}, POINT{record.source.right, record.source.bottom}});
  }
  return text;
}

std::vector<std::string> describe(const platform::RecordedPage& page) {
  std::vector<std::string> lines;
  for (const DrawingRecord& record : page) lines.push_back(describe(record));
  return lines;
}

// Selects a new GDI object into a DC for a scope, then puts the old one back and deletes the new one.
class Selected {
 public:
  // Takes over `object`, which must be newly made for this scope. The DC has to outlive the guard,
  // because the destructor selects into it again.
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  ~Selected() {
    // The old object goes back first, since GDI objects should not be deleted while a DC still has
    // them selected.
    SelectObject(dc_, previous_);
    DeleteObject(object_);
  }

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ previous_;
};

HFONT testFont(int height) {
  return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, platform::testFontFace);
}

// A memory DC holding a colour bitmap of the size, for blits.
class Picture {
 public:
  // The members are initialised in the order they are declared, and `previous_` needs both the DC
  // and the bitmap, so it has to stay last.
  Picture(int width, int height)
      : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap(width, height, 1, 32, nullptr)),
        previous_(SelectObject(dc_, bitmap_)) {}
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() {
    // Deselects the bitmap before the DC and then the bitmap itself are deleted.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

// A recording DC with its first page open.
class RecordingTest : public ::testing::Test {
 protected:
  // Tests begin with page one open. The loops below rely on this, as each round starts by ending a
  // page.
  void SetUp() override {
    dc_ = platform::createRecordingDC(letterPrinter());
    ASSERT_NE(dc_, nullptr);
    ASSERT_TRUE(platform::startPage(dc_));
  }
  void TearDown() override { DeleteDC(dc_); }

  // What the open page holds so far.
  std::vector<std::string> page() const {
    std::vector<platform::RecordedPage> pages = platform::recordedPages(dc_);
    // A DC without pages gives an empty list, since `back()` may not be called on an empty vector.
    return pages.empty() ? std::vector<std::string>{} : describe(pages.back());
  }

  HDC dc_ = nullptr;
};

// One drawing and the exact records it must leave, in order. `mapMode` is set before `draw` runs,
// so the coordinates in `draw` are in that mode's units.
struct DrawCase {
  const char* name;
  int mapMode;
  std::function<void(HDC)> draw;
  std::vector<std::string> records;
};

}  // namespace

// Compares whole pages of records, so an extra, missing or reordered record fails a case just as a
// wrong value does.
TEST_F(RecordingTest, EachDrawingCallLeavesWhatItDrewWhere) {
  const std::string face = platform::testFontFace;
  const DrawCase cases[] = {
      {"FillRect keeps the rectangle and the brush colour", MM_TEXT,
       [](HDC dc) {
         HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
         RECT area{10, 20, 110, 70};
         FillRect(dc, &area, red);
         // The brush is gone before the page is read, so the record must hold the colour and not
         // the handle.
         DeleteObject(red);
       },
       {"Fill (10,20)(110,70) at (10,20)(110,70) brush #FF0000 rop F0"}},
      {"a fill in thousandths of an inch keeps its logical corners beside the device ones", MM_HIENGLISH,
       [](HDC dc) {
         // A thousandth of an inch is 0.6 dots at 600 dots per inch, and y grows upward in this
         // mode. So 1000,-1000 lands on 600,600 and 2000,-2500 on 1200,1500.
         RECT area{1000, -1000, 2000, -2500};
         FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       },
       {"Fill (1000,-1000)(2000,-2500) at (600,600)(1200,1500) brush #000000 rop F0"}},
      {"a line keeps its ends, in the order drawn, and its pen", MM_TEXT,
       [](HDC dc) {
         // A pen of width 0 is drawn one pixel wide, which is what the record shows.
         Selected pen(dc, CreatePen(PS_SOLID, 0, RGB(0, 0, 255)));
         MoveToEx(dc, 100, 50, nullptr);
         LineTo(dc, 0, 0);
       },
       {"Line (100,50)(0,0) at (100,50)(0,0) pen #0000FF 1"}},
      {"a wide pen keeps its width in device pixels", MM_HIENGLISH,
       [](HDC dc) {
         // Pen widths scale with the mapping mode: 20 thousandths of an inch make 12 dots.
         Selected pen(dc, CreatePen(PS_SOLID, 20, RGB(0, 0, 0)));
         MoveToEx(dc, 1000, -1000, nullptr);
         LineTo(dc, 3000, -1000);
       },
       {"Line (1000,-1000)(3000,-1000) at (600,600)(1800,600) pen #000000 12"}},
      {"a polyline is one line through its points", MM_TEXT,
       [](HDC dc) {
         POINT path[] = {{0, 0}, {10, 0}, {10, 10}};
         Polyline(dc, path, 3);
       },
       {"Line (0,0)(10,0)(10,10) at (0,0)(10,0)(10,10) pen #000000 1"}},
      {"a hollow rectangle has a pen and no brush", MM_TEXT,
       [](HDC dc) {
         Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(0, 255, 0)));
         // A stock brush is not this code's to delete, so it is selected and put back by hand
         // instead of through `Selected`.
         HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
         Rectangle(dc, 5, 5, 50, 40);
         SelectObject(dc, brush);
       },
       {"Rectangle (5,5)(50,40) at (5,5)(50,40) pen #00FF00 1 rop F0"}},
      {"a rectangle without a pen has only its brush", MM_TEXT,
       [](HDC dc) {
         HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
         Rectangle(dc, 0, 0, 8, 8);
         SelectObject(dc, pen);
       },
       {"Rectangle (0,0)(8,8) at (0,0)(8,8) brush #FFFFFF rop F0"}},
      {"an ellipse with a hatched brush keeps the hatch colour", MM_TEXT,
       [](HDC dc) {
         Selected brush(dc, CreateHatchBrush(HS_CROSS, RGB(255, 0, 0)));
         Ellipse(dc, 0, 0, 30, 20);
       },
       {"Ellipse (0,0)(30,20) at (0,0)(30,20) pen #000000 1 brush #FF0000"}},
      {"a rounded rectangle", MM_TEXT, [](HDC dc) { RoundRect(dc, 2, 2, 40, 30, 6, 6); },
       {"RoundRect (2,2)(40,30) at (2,2)(40,30) pen #000000 1 brush #FFFFFF"}},
      {"a polygon keeps its points", MM_HIENGLISH,
       [](HDC dc) {
         // The tip at y -500 is below the base, and becomes 300 dots down once the sign is turned.
         POINT arrow[] = {{0, 0}, {1000, 0}, {500, -500}};
         Polygon(dc, arrow, 3);
       },
       {"Polygon (0,0)(1000,0)(500,-500) at (0,0)(600,0)(300,300) pen #000000 1 brush #FFFFFF"}},
      {"TextOut keeps its point, text and font", MM_HIENGLISH,
       [](HDC dc) {
         // The record keeps the font height as it was asked for, -138, though the text's point is
         // mapped to 300,600.
         Selected font(dc, CreateFont(-138, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New"));
         // Transparent mode keeps the text's background from being laid, which would add a Fill
         // record.
         SetBkMode(dc, TRANSPARENT);
         SetTextColor(dc, RGB(0, 0, 255));
         TextOut(dc, 500, -1000, "Ann Ruiz", 8);
       },
       {"Text (500,-1000) at (300,600) \"Ann Ruiz\" Courier New -138 700 #0000FF"}},
      {"opaque text lays its background first", MM_TEXT,
       [](HDC dc) {
         Selected font(dc, testFont(-20));
         // A new DC draws text opaquely. Three characters of 10 units make a background 30 wide
         // and 20 high, from 10,10 to 40,30, and it must come first or it would cover the text.
         SetBkColor(dc, RGB(255, 255, 0));
         TextOut(dc, 10, 10, "W-2", 3);
       },
       {"Fill (10,10)(40,30) at (10,10)(40,30) brush #FFFF00 rop F0",
        "Text (10,10) at (10,10) \"W-2\" " + face + " -20 400 #000000"}},
      {"right-aligned text is placed by its reference point", MM_TEXT,
       [](HDC dc) {
         Selected font(dc, testFont(-20));
         SetBkMode(dc, TRANSPARENT);
         // The eight characters are 80 units wide, so the device point is 100 - 80 = 20, while the
         // logical point stays the reference point 100 that the caller gave.
         SetTextAlign(dc, TA_RIGHT);
         TextOut(dc, 100, 0, "1,250.00", 8);
       },
       {"Text (100,0) at (20,0) \"1,250.00\" " + face + " -20 400 #000000"}},
      {"DrawText centres its line in the rectangle", MM_TEXT,
       [](HDC dc) {
         Selected font(dc, testFont(-20));
         SetBkMode(dc, TRANSPARENT);
         RECT area{0, 0, 100, 40};
         // Five characters take 50 of 100 units across and one line takes 20 of 40 down. Half of
         // what is left gives 25,10.
         DrawText(dc, "Forms", -1, &area, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
       },
       {"Text (25,10) at (25,10) \"Forms\" " + face + " -20 400 #000000"}},
      {"DrawText draws a prefixed letter's underline after the text", MM_TEXT,
       [](HDC dc) {
         Selected font(dc, testFont(-20));
         SetBkMode(dc, TRANSPARENT);
         RECT area{0, 0, 100, 20};
         // The '&' is dropped from the recorded text. The underline is a separate one-unit fill,
         // as wide as the P alone, 0 to 10.
         DrawText(dc, "&Print", -1, &area, DT_SINGLELINE);
       },
       {"Text (0,0) at (0,0) \"Print\" " + face + " -20 400 #000000",
        "Fill (0,16)(10,17) at (0,16)(10,17) brush #000000 rop F0"}},
      {"DrawEdge lays its stripes in the system colours, outer pass first", MM_TEXT,
       [](HDC dc) {
         RECT area{0, 0, 4, 4};
         // EDGE_SUNKEN draws two rings, each in the order top, left, bottom, right. The top and
         // left stripes stop one unit short, so the bottom and right ones hold the far corners.
         DrawEdge(dc, &area, EDGE_SUNKEN, BF_RECT);
       },
       {"Fill (0,0)(3,1) at (0,0)(3,1) brush " + colour(GetSysColor(COLOR_BTNSHADOW)) + " rop F0",
        "Fill (0,0)(1,3) at (0,0)(1,3) brush " + colour(GetSysColor(COLOR_BTNSHADOW)) + " rop F0",
        "Fill (0,3)(4,4) at (0,3)(4,4) brush " + colour(GetSysColor(COLOR_BTNHIGHLIGHT)) + " rop F0",
        "Fill (3,0)(4,4) at (3,0)(4,4) brush " + colour(GetSysColor(COLOR_BTNHIGHLIGHT)) + " rop F0",
        "Fill (1,1)(2,2) at (1,1)(2,2) brush " + colour(GetSysColor(COLOR_3DDKSHADOW)) + " rop F0",
        "Fill (1,1)(2,2) at (1,1)(2,2) brush " + colour(GetSysColor(COLOR_3DDKSHADOW)) + " rop F0",
        "Fill (1,2)(3,3) at (1,2)(3,3) brush " + colour(GetSysColor(COLOR_3DLIGHT)) + " rop F0",
        "Fill (2,1)(3,3) at (2,1)(3,3) brush " + colour(GetSysColor(COLOR_3DLIGHT)) + " rop F0"}},
      {"FrameRect lays the four sides with the brush", MM_TEXT,
       [](HDC dc) {
         RECT area{0, 0, 6, 4};
         // Top and bottom run the full width, and the sides fit between them from row 1 to 3, so
         // no corner is painted twice.
         FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
       },
       {"Fill (0,0)(6,1) at (0,0)(6,1) brush #808080 rop F0", "Fill (0,3)(6,4) at (0,3)(6,4) brush #808080 rop F0",
        "Fill (0,1)(1,3) at (0,1)(1,3) brush #808080 rop F0", "Fill (5,1)(6,3) at (5,1)(6,3) brush #808080 rop F0"}},
      {"ExtTextOut fills its opaque rectangle and keeps its text clipped to it", MM_TEXT,
       [](HDC dc) {
         Selected font(dc, testFont(-20));
         RECT box{0, 0, 25, 20};
         // The six characters run from 5 to 65, past the box's right edge at 25. The record still
         // holds the entire text, and only the background has the size of the box.
         ExtTextOut(dc, 5, 0, ETO_OPAQUE | ETO_CLIPPED, &box, "Box 12", 6, nullptr);
       },
       {"Fill (0,0)(25,20) at (0,0)(25,20) brush #FFFFFF rop F0",
        "Text (5,0) at (5,0) \"Box 12\" " + face + " -20 400 #000000"}},
      {"text clipped away entirely is not kept", MM_TEXT,
       [](HDC dc) {
         Selected font(dc, testFont(-20));
         // The text covers y 0 to 20 and the box begins at 100. The background is clipped away
         // with the text, so not even a Fill remains.
         RECT box{0, 100, 50, 120};
         ExtTextOut(dc, 0, 0, ETO_CLIPPED, &box, "Gone", 4, nullptr);
       },
       {}},
      {"DrawFocusRect inverts the four sides of its dotted frame", MM_TEXT,
       [](HDC dc) {
         RECT area{0, 0, 10, 5};
         // The sides must not overlap here: the operation is an exclusive or, and a corner drawn
         // twice would return to its old colour.
         DrawFocusRect(dc, &area);
       },
       {"Fill (0,0)(10,1) at (0,0)(10,1) brush #FFFFFF rop 5A", "Fill (0,4)(10,5) at (0,4)(10,5) brush #FFFFFF rop 5A",
        "Fill (0,1)(1,4) at (0,1)(1,4) brush #FFFFFF rop 5A", "Fill (9,1)(10,4) at (9,1)(10,4) brush #FFFFFF rop 5A"}},
      {"InvertRect has no brush", MM_TEXT,
       [](HDC dc) {
         RECT area{1, 1, 5, 5};
         // The inversion depends on the destination alone, so the record has an operation but no
         // colour.
         InvertRect(dc, &area);
       },
       {"Fill (1,1)(5,5) at (1,1)(5,5) rop 55"}},
      {"BitBlt keeps the source bitmap's size and the part copied", MM_TEXT,
       [](HDC dc) {
         Picture picture(4, 3);
         // Copying 3 x 2 pixels from 1,1 gives the source corners 1,1 and 4,3, while the bitmap's
         // own size stays 4x3.
         BitBlt(dc, 10, 20, 3, 2, picture.dc(), 1, 1, SRCCOPY);
       },
       {"Bitmap (10,20)(13,22) at (10,20)(13,22) rop CC bitmap 4x3 from (1,1)(4,3)"}},
      {"a picture stretched in thousandths of an inch, y growing upward", MM_HIENGLISH,
       [](HDC dc) {
         Picture picture(144, 50);
         // The extents are added to the origin: 1000 + 1999 = 2999 and -500 - 694 = -1194. In dots
         // these are 1799.4 and 716.4, rounded to 1799 and 716.
         StretchBlt(dc, 1000, -500, 1999, -694, picture.dc(), 0, 0, 144, 50, SRCCOPY);
       },
       {"Bitmap (1000,-500)(2999,-1194) at (600,300)(1799,716) rop CC bitmap 144x50 from (0,0)(144,50)"}},
      {"StretchDIBits, as a report draws its pictures, keeps the DIB's size", MM_HIENGLISH,
       [](HDC dc) {
         BITMAPINFO info{};
         info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
         info.bmiHeader.biWidth = 3;
         info.bmiHeader.biHeight = 2;
         info.bmiHeader.biPlanes = 1;
         info.bmiHeader.biBitCount = 24;
         // Rows of a DIB are padded to a multiple of four bytes: three pixels of 24 bits take 9
         // bytes, so each row has 12.
         const unsigned char rows[2][12] = {};
         StretchDIBits(dc, 0, 0, 500, -250, 0, 0, 3, 2, rows, &info, DIB_RGB_COLORS, SRCCOPY);
       },
       {"Bitmap (0,0)(500,-250) at (0,0)(300,150) rop CC bitmap 3x2 from (0,0)(3,2)"}},
      {"TransparentBlt is a copy", MM_TEXT,
       [](HDC dc) {
         Picture picture(2, 2);
         // The record has the same form as a plain copy, and the colour to be left out is not part
         // of its description.
         TransparentBlt(dc, 0, 0, 4, 4, picture.dc(), 0, 0, 2, 2, RGB(255, 0, 255));
       },
       {"Bitmap (0,0)(4,4) at (0,0)(4,4) rop CC bitmap 2x2 from (0,0)(2,2)"}},
      {"PatBlt fills with the DC's brush through its raster operation", MM_TEXT,
       [](HDC dc) { PatBlt(dc, 0, 0, 6, 2, PATINVERT); },
       {"Fill (0,0)(6,2) at (0,0)(6,2) brush #FFFFFF rop 5A"}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the page of the previous case, or the one from SetUp, and opens a new one, so `page()`
    // returns this case's records alone.
    ASSERT_TRUE(platform::endPage(dc_));
    ASSERT_TRUE(platform::startPage(dc_));
    // Saving before the map mode is set lets RestoreDC undo that mode and the text colours,
    // alignment and modes a case changes, which would otherwise reach the next case.
    int saved = SaveDC(dc_);
    SetMapMode(dc_, c.mapMode);
    c.draw(dc_);
    RestoreDC(dc_, saved);
    EXPECT_EQ(page(), c.records);
  }
}

// Controls are checked by properties and not by exact records: there are only fills, all lie
// within the box, and at least one has the colour typical of the control.
TEST_F(RecordingTest, TheClassicControlsLeaveOnlyFillsInsideTheirRectangle) {
  struct Case {
    const char* name;
    UINT type;   // DrawFrameControl's; 0: DrawState's disabled text
    UINT state;
    int colorIndex;  // a system colour one of the fills has
  };
  const Case cases[] = {
      {"push button", DFC_BUTTON, DFCS_BUTTONPUSH, COLOR_BTNFACE},
      {"checked check box", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, COLOR_WINDOWTEXT},
      {"check box", DFC_BUTTON, DFCS_BUTTONCHECK, COLOR_WINDOW},
      {"checked radio button", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, COLOR_WINDOWTEXT},
      {"scroll arrow", DFC_SCROLL, DFCS_SCROLLDOWN, COLOR_BTNTEXT},
      {"disabled text", 0, 0, COLOR_BTNSHADOW},
  };
  // The box is 16 x 16 and away from the origin, so a control that ignored its rectangle's
  // position would be noticed.
  const RECT box{20, 30, 36, 46};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::endPage(dc_));
    ASSERT_TRUE(platform::startPage(dc_));
    // Each control gets a copy, because the call takes a pointer it could write through and `box`
    // is still needed for the limits below.
    RECT area = box;
    if (c.type != 0) {
      DrawFrameControl(dc_, &area, c.type, c.state);
    } else {
      // Text is not drawn by DrawFrameControl, so type 0 goes another way. At height 8 two letters
      // have room in the box, and the zero width and height leave DrawState to measure the text.
      Selected font(dc_, testFont(-8));
      DrawState(dc_, nullptr, nullptr, reinterpret_cast<LPARAM>("OK"), 0, box.left, box.top, 0, 0,
                DST_TEXT | DSS_DISABLED);
    }
    platform::RecordedPage drawn = platform::recordedPages(dc_).back();
    ASSERT_FALSE(drawn.empty());
    bool hasColor = false;
    for (const DrawingRecord& record : drawn) {
      SCOPED_TRACE(describe(record));
      EXPECT_EQ(record.kind, DrawingKind::Fill);
      // Compares device pixels. In the default mapping mode these are the same as the units of
      // `box`.
      RECT bounds = record.deviceBounds();
      EXPECT_GE(bounds.left, box.left);
      EXPECT_GE(bounds.top, box.top);
      EXPECT_LE(bounds.right, box.right);
      EXPECT_LE(bounds.bottom, box.bottom);
      // One matching fill is enough; the other parts of a control may have other colours.
      hasColor = hasColor || record.brushColor == GetSysColor(c.colorIndex);
    }
    EXPECT_TRUE(hasColor);
  }
}

// Tries each reason for dropping a drawing on one page: outside the printable area, outside the
// clip region, or made while no page is open. Only the first fill may remain.
TEST_F(RecordingTest, OnlyWhatReachesThePrintableAreaOfAnOpenPageIsKept) {
  // The printable area ends at 4800,6300. A drawing that reaches into it is recorded with its full
  // corners and is not cut down to the visible part.
  RECT inside{4700, 6200, 4900, 6400};   // reaches over the bottom right corner
  // Its left edge is 4800, the first column past the printable width, so no pixel of it is
  // visible.
  RECT outside{4800, 0, 4900, 100};      // right of the printable width
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FillRect(dc_, &inside, black);
  FillRect(dc_, &outside, black);
  // The whole line lies at negative x, left of the printable area.
  MoveToEx(dc_, -10, 10, nullptr);
  LineTo(dc_, -1, 10);
  IntersectClipRect(dc_, 0, 0, 100, 100);
  RECT clipped{200, 200, 300, 300};
  FillRect(dc_, &clipped, black);
  // A null region removes the clip, so the fill made after the page ends is dropped for want of a
  // page and not because of clipping.
  SelectClipRgn(dc_, nullptr);
  ASSERT_TRUE(platform::endPage(dc_));
  RECT between{0, 0, 10, 10};
  FillRect(dc_, &between, black);
  std::vector<platform::RecordedPage> pages = platform::recordedPages(dc_);
  // The fill made between pages must neither start a page of its own nor join the finished one.
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(describe(pages[0]),
            std::vector<std::string>{"Fill (4700,6200)(4900,6400) at (4700,6200)(4900,6400) brush #000000 rop F0"});
}

// Runs three pages, the middle one left empty, and puts calls out of turn between them. A refused
// call must not add, end or lose a page.
TEST_F(RecordingTest, PagesAreKeptInOrderAndPageCallsOutOfTurnAreRefused) {
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT first{0, 0, 1, 1};
  FillRect(dc_, &first, black);
  // A page is already open from SetUp, so a second start is refused and the fill made before stays
  // on page one.
  EXPECT_FALSE(platform::startPage(dc_));
  EXPECT_TRUE(platform::endPage(dc_));
  EXPECT_FALSE(platform::endPage(dc_));
  EXPECT_TRUE(platform::startPage(dc_));
  EXPECT_TRUE(platform::endPage(dc_));
  EXPECT_TRUE(platform::startPage(dc_));
  RECT third{2, 2, 3, 3};
  FillRect(dc_, &third, black);
  // Read while page three is still open: it already counts as a page and shows its record.
  std::vector<platform::RecordedPage> open = platform::recordedPages(dc_);
  ASSERT_EQ(open.size(), 3u);
  EXPECT_EQ(open[2].size(), 1u);
  // Closing the document succeeds with page three still open and keeps that page. Afterwards
  // neither a second close nor a new page is accepted.
  EXPECT_TRUE(platform::closeDocument(dc_));
  EXPECT_FALSE(platform::closeDocument(dc_));
  EXPECT_FALSE(platform::startPage(dc_));
  std::vector<platform::RecordedPage> pages = platform::recordedPages(dc_);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(describe(pages[0]), std::vector<std::string>{"Fill (0,0)(1,1) at (0,0)(1,1) brush #000000 rop F0"});
  // A page with nothing drawn on it keeps its place, so the third page does not move up.
  EXPECT_TRUE(pages[1].empty());
  EXPECT_EQ(describe(pages[2]), std::vector<std::string>{"Fill (2,2)(3,3) at (2,2)(3,3) brush #000000 rop F0"});
}

TEST_F(RecordingTest, ARecordingDCIsAPrinterWithoutPixels) {
  EXPECT_EQ(GetDeviceCaps(dc_, TECHNOLOGY), DT_RASPRINTER);
  // HORZRES gives the printable width, 4800, and not the paper's 5100.
  EXPECT_EQ(GetDeviceCaps(dc_, HORZRES), 4800);
  EXPECT_EQ(GetDeviceCaps(dc_, PHYSICALOFFSETY), 150);
  RECT box;
  // With no clip set, the clip box is the printable area, a single rectangle starting at its own
  // corner and not at the paper's.
  EXPECT_EQ(GetClipBox(dc_, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 4800);
  EXPECT_EQ(box.bottom, 6300);
  // Only records are kept, so there is no pixel to read, even at a point inside the page.
  EXPECT_EQ(GetPixel(dc_, 1, 1), CLR_INVALID);
  HDC memory = CreateCompatibleDC(nullptr);
  SetLastError(0);
  // For the same reason the DC cannot be the source of a blit. The last error is cleared first, so
  // the code checked is this call's own.
  EXPECT_FALSE(BitBlt(memory, 0, 0, 1, 1, dc_, 0, 0, SRCCOPY));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  SetLastError(0);
  // A memory DC is a valid DC but no page device: the page call fails with an invalid handle
  // error, and asking for its pages gives an empty list.
  EXPECT_FALSE(platform::startPage(memory));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(platform::recordedPages(memory).empty());
  DeleteDC(memory);
}
