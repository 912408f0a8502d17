// Device contexts: memory DCs, the DC state (selected objects, colours, modes, mapping, clipping) and
// SaveDC/RestoreDC. Window DCs come from the window system through platform/gdi/surfacedc.h, the DCs of
// printed pages (a PDF file, a recording) from platform/gdi/pagedc.h.
//
// Logical coordinates map to device pixels through the window and viewport origins and extents:
// device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg, rounded to the nearest pixel.
// MM_TEXT is one pixel per unit with y down; MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH and
// MM_TWIPS are fixed units of length with y up (at the device's dots per inch); MM_ISOTROPIC keeps the
// two axes at one scale; MM_ANISOTROPIC takes the extents as given. Clip regions are in device
// coordinates; GetClipBox answers logical ones. SaveDC keeps the selected objects, colours, modes,
// mapping, brush origin, current position and clip region; RestoreDC brings them back.
//
// A DC is used by one thread at a time; calls with an unknown DC answer failure (0, FALSE, CLR_INVALID
// or ERROR) with ERROR_INVALID_HANDLE.
#pragma once

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/region.h"

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Mix modes for pens and brush interiors (SetROP2).
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Mapping modes.
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Polygon fill modes.
#define ALTERNATE 1
#define WINDING 2

// GetDeviceCaps indexes and answers.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define SHADEBLENDCAPS 45
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SCALINGFACTORX 114
#define SCALINGFACTORY 115
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define BLTALIGNMENT 119

#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6

#define CP_NONE 0
#define CP_RECTANGLE 1
#define CP_REGION 2

#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

// A memory DC with the device of `dc` (the screen for null), holding a 1 x 1 monochrome bitmap until a
// bitmap is selected. Works with no window at all.
HDC CreateCompatibleDC(HDC dc);
// Ends a memory DC (or a DC of createDeviceDC); selected objects are let go, not deleted.
BOOL DeleteDC(HDC dc);

// Pushes the state; answers its level (1 for the first), 0 on failure.
int SaveDC(HDC dc);
// Pops back to the state of `level`, or with a negative value that many levels back (-1: the last).
BOOL RestoreDC(HDC dc, int level);

// Selects a pen, brush, font or bitmap and answers the one it replaces (null on failure: a bitmap
// into a DC that is not a memory DC, a bitmap selected elsewhere, or a monochrome DC's wrong format).
// A region becomes the clip region (a copy) and the answer is its kind cast to a handle.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// OBJ_PEN, OBJ_BRUSH, OBJ_FONT or OBJ_BITMAP.
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF GetDCBrushColor(HDC dc);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
COLORREF GetDCPenColor(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);

int SetMapMode(HDC dc, int mode);  // the previous mode
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
// Extents change only in MM_ISOTROPIC and MM_ANISOTROPIC (elsewhere the call is ignored and answers TRUE).
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous);
BOOL GetWindowExtEx(HDC dc, LPSIZE extent);
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous);
BOOL GetViewportExtEx(HDC dc, LPSIZE extent);
BOOL ScaleWindowExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous);
BOOL ScaleViewportExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous);
BOOL LPtoDP(HDC dc, LPPOINT points, int count);
BOOL DPtoLP(HDC dc, LPPOINT points, int count);
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetBrushOrgEx(HDC dc, LPPOINT origin);
// Where the DC's device (0,0) lies on its surface.
BOOL GetDCOrgEx(HDC dc, LPPOINT origin);

// The clip region (device coordinates; null removes it); the answer is the kind of the new clip.
int SelectClipRgn(HDC dc, HRGN region);
// Combines the clip region with `region` by RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY; a DC with
// no clip region counts as clipped to its whole device area.
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
// The bounding box, in logical coordinates, of what can be drawn (the clip region within the device's
// visible part), and its kind.
int GetClipBox(HDC dc, LPRECT box);
// Copies the clip region into `region`: 1, or 0 when the DC has none, -1 on failure.
int GetClipRgn(HDC dc, HRGN region);
// Logical rectangles (half-open) taken into or out of the clip region.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);  // logical units
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);

int GetDeviceCaps(HDC dc, int index);
// Drawing reaches the surfaces as each call returns; TRUE.
BOOL GdiFlush();
