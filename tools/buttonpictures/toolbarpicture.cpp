/*
 * Paints the toolbar's pictures from simple GDI shapes and returns them as BMP bytes through
 * drawnPictureFile. For a tool, the face and the state's edge are drawn first, then drawSymbol
 * picks the function that draws the symbol through a Painter. The Painter carries the pressed
 * shift and the greying, so each symbol is described once, in unshifted coordinates and full
 * colours. Later shapes cover earlier ones, so the order of calls within a symbol matters.
 */
#include "tools/buttonpictures/toolbarpicture.h"

#include <algorithm>
#include <initializer_list>

#include "platform/gdi/classiclook.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"

namespace buttonpictures {

namespace {

// Draws a symbol's shapes in their colours, or greyed for the disabled picture; (dx, dy) shifts them.
class Painter {
 public:
  // The DC stays the caller's. Each drawing method puts back the pen, brush or font it found, but
  // the text colour and background mode set by text() remain.
  Painter(HDC dc, int dx, int dy, bool greyed) : dc_(dc), dx_(dx), dy_(dy), greyed_(greyed) {}

  // As in GDI, right and bottom lie just outside the shape: box(7, 3, 26, 29) paints columns 7 to
  // 25 and rows 3 to 28.
  void box(int left, int top, int right, int bottom, COLORREF fill, COLORREF line) {
    withTools(fill, line, [&] { Rectangle(dc_, left + dx_, top + dy_, right + dx_, bottom + dy_); });
  }
  void round(int left, int top, int right, int bottom, COLORREF fill, COLORREF line) {
    withTools(fill, line, [&] { Ellipse(dc_, left + dx_, top + dy_, right + dx_, bottom + dy_); });
  }
  void polygon(std::initializer_list<POINT> corners, COLORREF fill, COLORREF line) {
    // The elements of an initializer_list are const, so the corners are copied before they are
    // shifted.
    std::vector<POINT> moved(corners);
    for (POINT& p : moved) p = POINT{p.x + dx_, p.y + dy_};
    withTools(fill, line, [&] { Polygon(dc_, moved.data(), static_cast<int>(moved.size())); });
  }
  void line(int x1, int y1, int x2, int y2, COLORREF colour, int width = 1) {
    HPEN pen = CreatePen(PS_SOLID, width, shade(colour));
    HGDIOBJ old = SelectObject(dc_, pen);
    MoveToEx(dc_, x1 + dx_, y1 + dy_, nullptr);
    // LineTo leaves out the end point with a one-pixel pen: a line from x 6 to 19 paints 6 to 18.
    LineTo(dc_, x2 + dx_, y2 + dy_);
    SelectObject(dc_, old);
    DeleteObject(pen);
  }
  void text(const char* characters, int left, int top, int right, int bottom, COLORREF colour, int height, int weight) {
    // The negative height asks for the height of the characters themselves, without the font's
    // internal leading.
    HFONT font = CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    HGDIOBJ old = SelectObject(dc_, font);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, shade(colour));
    RECT area{left + dx_, top + dy_, right + dx_, bottom + dy_};
    DrawText(dc_, characters, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc_, old);
    DeleteObject(font);
  }

 private:
  // A greyed colour keeps a little of its brightness, lightened towards the face.
  COLORREF shade(COLORREF colour) const {
    if (!greyed_) return colour;
    // The weights add up to 100, so grey stays within 0 to 255 and light within 128 to 255. kRed
    // (200, 30, 30) gives grey 81 and light 128 + 40 = 168; black becomes 128 and white 255.
    const int grey = (GetRValue(colour) * 30 + GetGValue(colour) * 59 + GetBValue(colour) * 11) / 100;
    const int light = std::min(255, 128 + grey / 2);
    return RGB(light, light, light);
  }
  // Runs draw with a brush and a one-pixel pen in the shaded colours selected, so that the shape
  // methods share the creating, restoring and deleting.
  template <typename Draw>
  void withTools(COLORREF fill, COLORREF line, Draw draw) {
    HBRUSH brush = CreateSolidBrush(shade(fill));
    HPEN pen = CreatePen(PS_SOLID, 1, shade(line));
    HGDIOBJ oldBrush = SelectObject(dc_, brush);
    HGDIOBJ oldPen = SelectObject(dc_, pen);
    draw();
    // The old objects go back first, because GDI objects must not be deleted while a DC has them
    // selected.
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }

  HDC dc_;
  int dx_;
  int dy_;
  bool greyed_;
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDarkGrey = RGB(96, 96, 96);
constexpr COLORREF kGrey = RGB(160, 160, 160);
constexpr COLORREF kLightGrey = RGB(212, 208, 200);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kBlue = RGB(30, 90, 200);
constexpr COLORREF kRed = RGB(200, 30, 30);
constexpr COLORREF kGreen = RGB(40, 150, 60);
constexpr COLORREF kPaleGreen = RGB(200, 230, 190);
constexpr COLORREF kYellow = RGB(255, 240, 130);
constexpr COLORREF kOrange = RGB(230, 140, 30);

void drawCalculator(Painter& p) {
  p.box(7, 3, 26, 29, kLightGrey, kDarkGrey);
  p.box(9, 5, 24, 11, kPaleGreen, kDarkGrey);
  p.text("123", 9, 5, 24, 11, kBlack, 7, FW_NORMAL);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Keys of 4 x 3 pixels at steps of 5 and 4 leave a one-pixel gap both ways. The last one,
      // the red key, starts at (19, 25) and ends before (23, 28), inside the case.
      const int left = 9 + col * 5;
      const int top = 13 + row * 4;
      p.box(left, top, left + 4, top + 3, col == 2 && row == 3 ? kRed : kWhite, kDarkGrey);
    }
  }
}

void drawCalendar(Painter& p) {
  p.box(4, 5, 28, 29, kWhite, kDarkGrey);
  p.box(4, 5, 28, 11, kRed, kDarkGrey);
  // Drawn after the red band, so that the binding rings lie over it.
  for (int x : {9, 16, 23}) p.line(x, 3, x, 8, kDarkGrey, 2);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 5; ++col) {
      // The columns after the first move one pixel right, so the days start at x 6, 11, 15, 19 and
      // 23. The marked day, row 1 and column 2, is at (15, 17).
      const int left = 6 + col * 4 + (col > 0 ? 1 : 0);
      const int top = 13 + row * 4;
      p.box(left, top, left + 3, top + 3, row == 1 && col == 2 ? kBlue : kLightGrey,
            row == 1 && col == 2 ? kNavy : kGrey);
    }
  }
}

void drawLookup(Painter& p) {
  p.box(3, 4, 22, 27, kWhite, kDarkGrey);
  for (int y : {8, 12, 16, 20, 24}) p.line(6, y, 19, y, kGrey);
  // The handle starts inside the rim's circle, so the rim drawn next covers its inner end and the
  // two join without a gap. The lens also hides the text lines beneath it.
  p.line(19, 21, 28, 29, kDarkGrey, 3);
  p.round(11, 9, 25, 23, kPaleGreen, kNavy);
  p.round(13, 11, 23, 21, RGB(225, 240, 255), kBlue);
}

void drawNotes(Painter& p) {
  p.box(5, 4, 25, 29, kYellow, kDarkGrey);
  p.box(5, 4, 25, 8, kOrange, kDarkGrey);
  for (int y : {12, 16, 20, 24}) p.line(8, y, 22, y, kBlue);
  // The corner at x 30 becomes 31 in the pressed picture, the last column of the 32; a symbol
  // reaching further right would be cut off there.
  p.polygon({{20, 24}, {28, 10}, {30, 11}, {22, 25}}, kOrange, kDarkGrey);
  // The tip shares the edge (20, 24)-(22, 25) with the shaft, so the two must be moved together.
  p.polygon({{20, 24}, {22, 25}, {19, 27}}, kBlack, kBlack);
}

void drawHelp(Painter& p) {
  p.round(4, 4, 28, 28, kBlue, kNavy);
  p.text("?", 4, 4, 28, 28, kWhite, 20, FW_BOLD);
}

void drawSymbol(Tool tool, Painter& p) {
  // There is no default case: a Tool added without one here would give a picture of the bare face.
  switch (tool) {
    case Tool::calculator:
      drawCalculator(p);
      break;
    case Tool::calendar:
      drawCalendar(p);
      break;
    case Tool::lookup:
      drawLookup(p);
      break;
    case Tool::notes:
      drawNotes(p);
      break;
    case Tool::help:
      drawHelp(p);
      break;
  }
}

void fillFace(HDC dc, int width, int height) {
  RECT face{0, 0, width, height};
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

std::vector<unsigned char> toolPictureFile(Tool tool, State state) {
  return drawnPictureFile(kToolSize, kToolSize, [&](HDC dc) {
    fillFace(dc, kToolSize, kToolSize);
    RECT edge{0, 0, kToolSize, kToolSize};
    if (state == State::hover) DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    if (state == State::pressed) DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    // Shifts the symbol only; the face and edge drawn above stay where they are.
    const int shift = state == State::pressed ? 1 : 0;
    Painter painter(dc, shift, shift, state == State::disabled);
    drawSymbol(tool, painter);
  });
}

std::vector<unsigned char> websitePictureFile() {
  return drawnPictureFile(kWebsiteWidth, kToolSize, [](HDC dc) {
    fillFace(dc, kWebsiteWidth, kToolSize);
    Painter p(dc, 0, 0, false);
    // The globe comes first, then the land, then the equator and meridian crossing over both at
    // (15, 16).
    p.round(2, 3, 28, 29, RGB(120, 180, 240), kNavy);
    p.polygon({{7, 9}, {13, 7}, {15, 12}, {11, 17}, {8, 15}}, kGreen, kGreen);
    p.polygon({{16, 16}, {23, 14}, {25, 20}, {19, 25}, {16, 21}}, kGreen, kGreen);
    p.line(3, 16, 27, 16, kNavy);
    p.line(15, 4, 15, 28, kNavy);
  });
}

std::vector<unsigned char> stripPictureFile() {
  return drawnPictureFile(kStripWidth, kStripHeight, [](HDC dc) {
    fillFace(dc, kStripWidth, kStripHeight);
    // An etched line is two pixels thick, so the rectangle covers just the last two rows, 34 and
    // 35, and BF_TOP draws the line along them.
    RECT bottom{0, kStripHeight - 2, kStripWidth, kStripHeight};
    DrawEdge(dc, &bottom, EDGE_ETCHED, BF_TOP);
  });
}

}  // namespace buttonpictures
