// Icons: an image with a mask, as Windows draws them. An icon holds an AND mask and a colour image; drawing
// ANDs the mask onto the target (its black pixels clear, its white pixels keep what is there) and then XORs the
// colour image over it, so the image shows where the mask is black and the target where it is white (under
// black image pixels). An icon without a colour image has a monochrome mask twice its height: the upper half
// is the AND mask, the lower half the XOR image.
//
// CreateIconIndirect copies the bitmaps it is given (the caller keeps its own); GetIconInfo answers new copies,
// which the caller deletes (DeleteObject). An icon lives until DestroyIcon. Null or unknown handles answer null
// or FALSE with ERROR_INVALID_HANDLE (ERROR_INVALID_PARAMETER for a record without a mask). Any thread.
#pragma once

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"

struct ICONINFO {
  BOOL fIcon;  // TRUE for an icon, FALSE for a cursor (then the hot spot counts)
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;  // null for a monochrome icon
};
using PICONINFO = ICONINFO*;

// DrawIconEx's parts.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

HICON CreateIconIndirect(PICONINFO info);
BOOL GetIconInfo(HICON icon, PICONINFO info);
BOOL DestroyIcon(HICON icon);
// Draws at (x, y) stretched to cx x cy (0: the icon's own size). `step` and `flickerFree` are not used.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

namespace platform {
// The icon's size in pixels (from its colour image, or half its mask's height); false for an unknown icon.
bool iconSize(HICON icon, SIZE& size);
}  // namespace platform
