// A bitmap of test pictures for the image-list and header-row tests.
#pragma once

#include "platform/gdi/bitmaps.h"

namespace commctrltest {

// Two 8 x 12 pictures side by side: red with a white (transparent) corner, then blue. The caller owns the
// bitmap (DeleteObject).
HBITMAP twoPictures();

}  // namespace commctrltest
