/*
 * Paints push-button pictures and a small key marker with GDI and hands them back as BMP bytes in
 * memory. Both go through drawnPictureFile, which makes a 24-bit bitmap, selects it into a memory
 * DC, runs the caller's drawing function on it and copies the finished rows behind the two BMP
 * headers. A button is painted in layers, face, then caption, then corner pixels, so the order of
 * those calls decides what stays visible. Nothing is kept between calls.
 */
#include "tools/buttonpictures/buttonpicture.h"

#include <cstring>
#include <functional>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/classiclook.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"

namespace buttonpictures {

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 0);

void drawFace(HDC dc, State state, int width) {
  RECT face{0, 0, width, kHeight};
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  // The hover frame takes the outermost ring of pixels, so the face shrinks by one on each side
  // before the button is drawn; otherwise the button would paint over the frame.
  if (state == State::hover) {
    FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&face, -1, -1);
  }
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (state == State::pressed ? DFCS_PUSHED : 0u));
}

void drawCaption(HDC dc, const char* caption, State state, int width) {
  RECT content{3, 3, width - 3, kHeight - 3};
  // The caption follows the face down: at width 75 its area moves from (3, 3)-(72, 20) to (4,
  // 4)-(73, 21).
  if (state == State::pressed) OffsetRect(&content, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (state != State::disabled) {
    DrawText(dc, caption, -1, &content, format);
    return;
  }
  // DrawState takes a position and does no centring, so the text is measured first; DT_CALCRECT
  // only resizes extent and draws nothing. At width 75 the area is 69 wide, so a caption 31 wide
  // starts at x = 3 + (69 - 31) / 2 = 22.
  RECT extent = content;
  DrawText(dc, caption, -1, &extent, format | DT_CALCRECT);
  const int x = content.left + (content.right - content.left - (extent.right - extent.left)) / 2;
  const int y = content.top + (content.bottom - content.top - (extent.bottom - extent.top)) / 2;
  DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(caption), 0, x, y, extent.right - extent.left,
            extent.bottom - extent.top, DST_PREFIXTEXT | DSS_DISABLED);
}

// Has to run after the face is drawn, since the button's edges cover the same four pixels.
void markCorners(HDC dc, int width) {
  for (int x : {0, width - 1}) {
    for (int y : {0, kHeight - 1}) SetPixel(dc, x, y, kTransparent);
  }
}

BITMAPINFOHEADER pictureHeader(int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // bottom-up, as a BMP file keeps its rows
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // BMP rows are padded to a multiple of 4 bytes: 75 pixels take 225 bytes, padded to 228, and 23
  // rows make 5244.
  header.biSizeImage = static_cast<DWORD>(((width * 3 + 3) / 4) * 4 * height);
  return header;
}

// A file header, the bitmap header and the rows.
std::vector<unsigned char> bmpFile(const BITMAPINFOHEADER& header, const void* rows) {
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The rows start right behind the two headers, at 14 + 40 = 54.
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + header.biSizeImage;
  std::vector<unsigned char> bytes(file.bfSize);
  std::memcpy(bytes.data(), &file, sizeof file);
  std::memcpy(bytes.data() + sizeof file, &header, sizeof header);
  std::memcpy(bytes.data() + file.bfOffBits, rows, header.biSizeImage);
  return bytes;
}

}  // namespace

std::vector<unsigned char> drawnPictureFile(int width, int height, const std::function<void(HDC dc)>& draw) {
  BITMAPINFO info{};
  info.bmiHeader = pictureHeader(width, height);
  void* rows = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &rows, nullptr, 0);
  // The empty answer is what main's writeFile takes as a failure.
  if (bitmap == nullptr) return {};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  draw(dc);
  // GDI may hold drawing calls back in a batch; the rows are read directly from memory next, so
  // they must be flushed first.
  GdiFlush();
  SelectObject(dc, oldBitmap);
  // rows points into memory the bitmap owns, so the bytes are copied before DeleteObject releases
  // it.
  std::vector<unsigned char> bytes = bmpFile(info.bmiHeader, rows);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return bytes;
}

std::vector<unsigned char> pictureFile(const char* caption, State state, int width) {
  return drawnPictureFile(width, kHeight, [&](HDC dc) {
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
    // drawCaption measures and draws with whatever font the DC holds, so this comes before it.
    HGDIOBJ oldFont = SelectObject(dc, font);
    drawFace(dc, state, width);
    drawCaption(dc, caption, state, width);
    markCorners(dc, width);
    SelectObject(dc, oldFont);
    DeleteObject(font);
  });
}

std::vector<unsigned char> keyMarkerFile() {
  return drawnPictureFile(kKeyMarkerWidth, kKeyMarkerHeight, [](HDC dc) {
    RECT all{0, 0, kKeyMarkerWidth, kKeyMarkerHeight};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    // A key standing on its bit: a ring of 6 x 5 at the top, the shaft down the middle, two teeth to the right.
    const COLORREF metal = RGB(128, 96, 0);
    for (int x = 1; x <= 6; ++x) {
      SetPixel(dc, x, 0, metal);
      SetPixel(dc, x, 4, metal);
    }
    for (int y = 1; y <= 3; ++y) {
      SetPixel(dc, 1, y, metal);
      SetPixel(dc, 6, y, metal);
    }
    for (int y = 5; y <= 11; ++y) {
      SetPixel(dc, 3, y, metal);
      SetPixel(dc, 4, y, metal);
    }
    // The upper tooth, row 8, ends at column 5; rows 10 and 11 go on to column 6, which makes the
    // lower tooth longer.
    for (int y : {8, 10, 11}) SetPixel(dc, 5, y, metal);
    for (int y : {10, 11}) SetPixel(dc, 6, y, metal);
  });
}

}  // namespace buttonpictures
