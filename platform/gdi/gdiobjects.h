// GDI objects: pens, brushes and the stock objects, and the calls common to every GDI object (DeleteObject,
// GetObject, GetObjectType). Fonts are created in platform/gdi/text.h, bitmaps in platform/gdi/bitmaps.h,
// regions in platform/gdi/region.h; all of them live in one process-wide, thread-safe handle table.
//
// An object belongs to whoever created it until DeleteObject. Deleting an object that a DC still has
// selected (or keeps in a SaveDC state) is harmless: the handle stays valid until the last DC lets go of
// it, then it goes. Stock objects and system colour brushes are never deleted (DeleteObject answers TRUE
// and does nothing). A call handed an unknown handle answers failure with ERROR_INVALID_HANDLE.
#pragma once

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"

// Object types (GetObjectType, GetCurrentObject).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// Pen styles. A cosmetic pen of width 0 or 1 draws one device pixel wide; wider pens are in logical units.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

// Brush styles and hatches.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

#define GDI_ERROR 0xFFFFFFFFu
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(-1)))

#define CLR_INVALID 0xFFFFFFFFu
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width; y is unused
  COLORREF lopnColor;
};
using LPLOGPEN = LOGPEN*;

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;  // the hatch (BS_HATCHED) or the HBITMAP (BS_PATTERN)
};
using LPLOGBRUSH = LOGBRUSH*;

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// The brush copies the bitmap's pixels: the bitmap may be deleted afterwards. A monochrome pattern
// draws its black pixels in the DC's text colour and its white ones in the background colour.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// A stock object (WHITE_BRUSH ... DC_PEN); null for an unknown index. Shared by the whole process.
HGDIOBJ GetStockObject(int index);
// FALSE for an unknown handle or for a DC (DCs go with DeleteDC).
BOOL DeleteObject(HGDIOBJ object);
// Copies the object's description into `buffer`: LOGPEN, LOGBRUSH, LOGFONT, BITMAP (or DIBSECTION for a
// DIB section when `size` allows). With a null buffer answers the size needed; otherwise the bytes
// written (at most `size`); 0 for an unknown handle or a region.
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
// OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_DC or OBJ_MEMDC; 0 for an unknown handle.
DWORD GetObjectType(HGDIOBJ object);
// Nothing to unrealize here; TRUE for a known object.
BOOL UnrealizeObject(HGDIOBJ object);
