// Test helpers for drawing: a memory DC on a 32-bit bitmap, read back as pixel pictures.
#pragma once

#include <string>

#include "platform/core/geometry.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"

namespace gditest {

inline constexpr COLORREF white = RGB(255, 255, 255);
inline constexpr COLORREF black = RGB(0, 0, 0);

// "left,top,right,bottom".
std::string describe(const RECT& rect);

// A memory DC holding a width x height colour bitmap filled with `background`; both go with the canvas.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, COLORREF background = white);
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;
  ~MemoryCanvas();

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  COLORREF at(int x, int y) const;
  // The rows of `area` (the whole bitmap by default), one line each: '#' for `ink`, '.' for the
  // background and '?' for any other colour.
  std::string picture(COLORREF ink = black) const;
  std::string picture(const RECT& area, COLORREF ink = black) const;
  // How many pixels of the whole bitmap have the colour.
  int count(COLORREF color) const;

 private:
  int width_;
  int height_;
  COLORREF background_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

}  // namespace gditest
