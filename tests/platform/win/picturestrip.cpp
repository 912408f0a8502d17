/*
 * Fills a row-major 16 x 12 array of 0x00RRGGBB pixels and hands it to CreateBitmap, which copies
 * it into a 32-bit bitmap.
 */
#include "tests/platform/win/picturestrip.h"

#include <cstddef>
#include <vector>

namespace commctrltest {

HBITMAP twoPictures() {
  std::vector<DWORD> pixels(16 * 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) pixels[static_cast<std::size_t>(y * 16 + x)] = x < 8 ? 0x00FF0000 : 0x000000FF;
  }
  pixels[0] = 0x00FFFFFF;
  return CreateBitmap(16, 12, 1, 32, pixels.data());
}

}  // namespace commctrltest
