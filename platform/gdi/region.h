// Regions: sets of pixels made of half-open rectangles, as HRGN handles, over cairo_region_t.
// A region belongs to the GDI object table (platform/gdi/gdiobjects.h): DeleteObject frees it. Regions are
// plain values behind their handles; any thread may call, but one region is not to be changed by two
// threads at once. Functions handed an unknown handle answer ERROR (or FALSE) and set
// ERROR_INVALID_HANDLE.
#pragma once

#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"

// Region kinds answered by the combining and clipping functions.
#define ERROR 0
#define RGN_ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

// CombineRgn modes.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// A new rectangular region; a rectangle with right < left or bottom < top is normalised first, an empty
// one gives an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// Makes `region` the given rectangle (normalised as above).
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// destination = a <mode> b (b is ignored for RGN_COPY); destination may be a or b. Answers the kind of
// the result.
int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
// TRUE when any pixel of the half-open rectangle lies in the region.
BOOL RectInRegion(HRGN region, const RECT* rect);
// The bounding box ((0,0,0,0) for an empty region) and the region's kind.
int GetRgnBox(HRGN region, LPRECT box);
BOOL EqualRgn(HRGN a, HRGN b);

namespace platform {

// The region's rectangles, top to bottom and left to right within a band, non-overlapping. Empty for an
// unknown handle.
std::vector<RECT> regionRects(HRGN region);

}  // namespace platform
