// Page pictures an end-to-end run leaves (PNG files), looked at as a reader would: their size and shape,
// how much of them is ink, and how far they differ from a reference picture. Plain functions; any thread.
#pragma once

#include <string>

namespace e2e {

struct PagePicture {
  bool loaded = false;
  int width = 0;
  int height = 0;
  double inkShare = 0;  // the share of pixels darker than mid grey
};

PagePicture lookAt(const std::string& pngPath);

// The share of pixels whose darkness differs by more than a quarter between the two pictures; 1 when they
// differ in size or one cannot be read.
double differenceShare(const std::string& pngPath, const std::string& referencePath);

}  // namespace e2e
