/*
 * Gives drawing tests a bitmap to paint on and ways to look at the result. A MemoryCanvas owns a
 * DC with its bitmap selected; tests draw through the DC, and at, picture and count each fetch the
 * whole bitmap again through readPixels, so they see the current state. That read goes to the
 * bitmap directly and leaves the DC's mapping and clipping out of it.
 */
#include "pixels.h"

#include <vector>

#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"

namespace gditest {

namespace {

// The bitmap's pixels as COLORREFs, top row first, read without any DC state in the way.
std::vector<COLORREF> readPixels(HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks for top-down rows, which lets callers index pixels as y * width + x.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS);
  std::vector<COLORREF> colors;
  // A 32-bit DIB pixel is 0x00RRGGBB while a COLORREF keeps red in the low byte, so 0x112233
  // becomes 0x332211.
  for (std::uint32_t pixel : rows) colors.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
  return colors;
}

}  // namespace

std::string describe(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

// The initialisers depend on the member order: previous_ needs both dc_ and bitmap_ to exist
// already.
MemoryCanvas::MemoryCanvas(int width, int height, COLORREF background)
    : width_(width),
      height_(height),
      background_(background),
      dc_(CreateCompatibleDC(nullptr)),
      bitmap_(CreateBitmap(width, height, 1, 32, nullptr)),
      previous_(SelectObject(dc_, bitmap_)) {
  HBRUSH brush = CreateSolidBrush(background);
  RECT all{0, 0, width, height};
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

MemoryCanvas::~MemoryCanvas() {
  // Puts the DC's first bitmap back so that bitmap_ is no longer selected when it is deleted.
  SelectObject(dc_, previous_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

COLORREF MemoryCanvas::at(int x, int y) const {
  return readPixels(bitmap_, width_, height_)[static_cast<std::size_t>(y * width_ + x)];
}

std::string MemoryCanvas::picture(COLORREF ink) const { return picture(RECT{0, 0, width_, height_}, ink); }

// The area must lie within the bitmap, because a column past the width would index into the next
// row.
std::string MemoryCanvas::picture(const RECT& area, COLORREF ink) const {
  std::vector<COLORREF> pixels = readPixels(bitmap_, width_, height_);
  std::string out;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      COLORREF color = pixels[static_cast<std::size_t>(y * width_ + x)];
      // Ink is tested first, so a pixel shows as '#' even when ink and background are the same
      // colour.
      out += color == ink ? '#' : color == background_ ? '.' : '?';
    }
    out += '\n';
  }
  return out;
}

int MemoryCanvas::count(COLORREF color) const {
  int found = 0;
  for (COLORREF pixel : readPixels(bitmap_, width_, height_)) found += pixel == color ? 1 : 0;
  return found;
}

}  // namespace gditest
