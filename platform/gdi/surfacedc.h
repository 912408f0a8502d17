// The seam between the window system and drawing: device contexts over a window's part of a cairo surface,
// the paint record, and the hooks through which the MFC DC classes (CPaintDC, CClientDC, CWindowDC) reach
// the window system.
//
// The window system owns the surfaces (one per top-level window) and decides where each window lies on its
// surface and which part of it may be drawn; drawing owns the DCs. A surface DC keeps a reference on its
// surface for as long as it lives. A DC is used by one thread at a time; the functions here may be called
// from any thread.
#pragma once

#include <cairo.h>

#include "platform/core/geometry.h"
#include "platform/core/wintypes.h"
#include "platform/gdi/region.h"

// What BeginPaint hands the painting code.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

class CWnd;

namespace platform {

// A DC drawing into a window's part of a top-level surface: logical (0,0) maps, in MM_TEXT, to `origin`
// on the surface (the DC's device coordinates are the surface's, moved by `origin`). Every drawing stays
// inside `clip`, given in the surface's own pixel coordinates; the region is copied, the caller keeps its
// handle. A null clip leaves the whole surface drawable. `window` is what WindowFromDC answers (may be
// null). The DC reports a screen device: 96 dots per inch, 32 bits per pixel. Answers null for a null
// surface or a surface in error.
HDC createSurfaceDC(cairo_surface_t* surface, POINT origin, HRGN clip, HWND window);

// Ends a DC made by createSurfaceDC: flushes its drawing into the surface, drops the reference on the
// surface and frees the handle. The objects selected into it are not deleted. A null or unknown handle
// is ignored.
void releaseSurfaceDC(HDC dc);

// Changes the clip of a surface DC (the window's visible part), as createSurfaceDC takes it. The DC's own
// clip region (SelectClipRgn) stays and is intersected with it. FALSE for an unknown DC.
BOOL setSurfaceDCClip(HDC dc, HRGN clip);

// A device that is not the screen (a printer page, a PDF surface), for createDeviceDC.
struct DeviceDescription {
  int technology = 1;                 // DT_RASDISPLAY; DT_RASPRINTER (2) for printers
  int dpiX = 96;                      // LOGPIXELSX
  int dpiY = 96;                      // LOGPIXELSY
  int width = 0;                      // HORZRES in device pixels (drawing is clipped to it); 0: the screen's
  int height = 0;                     // VERTRES in device pixels (drawing is clipped to it); 0: the screen's
  int physicalWidth = 0;              // PHYSICALWIDTH
  int physicalHeight = 0;             // PHYSICALHEIGHT
  int offsetX = 0;                    // PHYSICALOFFSETX
  int offsetY = 0;                    // PHYSICALOFFSETY
  int bitsPerPixel = 32;              // BITSPIXEL
  double surfaceScale = 1.0;          // surface units per device pixel (72.0 / dpi on a PDF surface)
};

// A DC drawing on a whole surface as the described device; DeleteDC (or releaseSurfaceDC) ends it.
// On an image surface it draws pixel by pixel as a window DC does; on another (a PDF or SVG surface the
// caller keeps) with vector operations, where raster operations that combine with the destination draw
// as plain copies and fills. Null for a null surface or a surface in error. The DCs of
// platform/gdi/pagedc.h make their own PDF file or recording, with pages.
HDC createDeviceDC(cairo_surface_t* surface, const DeviceDescription& device);

// The window services the DC classes call. platform/win (paint.cpp) installs them when libplatform.so loads
// (a shared library keeps each of its objects, so a static installer is safe there); until then each
// one answers failure (no DC, nothing painted), so drawing code without windows keeps working on memory
// DCs. `handleOf` answers the HWND of a CWnd (null for null). The others have the Win32 meaning of
// GetDC / GetWindowDC / ReleaseDC / BeginPaint / EndPaint.
struct WindowDCHooks {
  HWND (*handleOf)(const CWnd* window) = nullptr;
  HDC (*getDC)(HWND window) = nullptr;
  HDC (*getWindowDC)(HWND window) = nullptr;
  int (*releaseDC)(HWND window, HDC dc) = nullptr;
  HDC (*beginPaint)(HWND window, PAINTSTRUCT* paint) = nullptr;
  BOOL (*endPaint)(HWND window, const PAINTSTRUCT* paint) = nullptr;
};

// Installs the window services; members left null keep their failure answers. Call before windows exist.
void setWindowDCHooks(const WindowDCHooks& hooks);
// The installed services, every member non-null (failure answers where none was installed).
const WindowDCHooks& windowDCHooks();

}  // namespace platform

// The window a surface DC was made for; null for memory DCs and unknown handles.
HWND WindowFromDC(HDC dc);
