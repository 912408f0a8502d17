// Internal to platform/gdi: the device context object, its state and its coordinate mapping.
// Only the platform/gdi sources include this header.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/gdi/regionimpl.h"

namespace platform {
struct DeviceDescription;
}

namespace platform::gdi {

class Bitmap;
class Brush;
class Canvas;
class Font;
class Pen;

// What GetDeviceCaps reports, and how device pixels sit on the surface.
struct DeviceCaps {
  int technology = DT_RASDISPLAY;
  int dpiX = 96;
  int dpiY = 96;
  int width = 0;   // HORZRES; 0 follows the screen
  int height = 0;  // VERTRES; 0 follows the screen
  int bitsPerPixel = 32;
  int physicalWidth = 0;
  int physicalHeight = 0;
  int offsetX = 0;
  int offsetY = 0;
  double surfaceScale = 1.0;  // surface units per device pixel (points on a PDF surface)
};

// The state SaveDC keeps.
struct DCState {
  Selection pen;
  Selection brush;
  Selection font;
  Selection bitmap;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = 0;
  int charExtra = 0;
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  POINT viewportOrg{0, 0};
  SIZE windowExt{1, 1};
  SIZE viewportExt{1, 1};
  POINT position{0, 0};
  POINT brushOrg{0, 0};
  std::optional<RegionValue> clip;  // device coordinates
};

class DeviceContext : public GdiObject {
 public:
  // A memory DC.
  explicit DeviceContext(const DeviceCaps& caps);
  // A DC over a surface (referenced while the DC lives): raster on an image surface, vector on another.
  DeviceContext(cairo_surface_t* surface, POINT origin, const RegionValue* clip, HWND window, const DeviceCaps& caps);
  // A page device's DC drawing on the canvas `makeCanvas` makes for it (null: the DC is not made).
  template <class MakeCanvas>
  DeviceContext(const DeviceCaps& caps, MakeCanvas makeCanvas) : GdiObject(OBJ_DC), caps_(caps) {
    selectDefaults();
    canvas_ = makeCanvas(*this);
  }
  ~DeviceContext() override;

  bool isMemory() const { return type() == OBJ_MEMDC; }
  Bitmap* bitmap() const;
  Pen* pen() const;
  Brush* brush() const;
  Font* font() const;
  // The surface drawn on: the selected bitmap's for a memory DC.
  cairo_surface_t* surface() const;
  POINT origin() const { return origin_; }
  HWND window() const { return window_; }
  const DeviceCaps& caps() const { return caps_; }
  // What the DC draws on.
  Canvas& canvas() const { return *canvas_; }
  bool hasCanvas() const { return canvas_ != nullptr; }
  // Whether the target is monochrome (a memory DC holding a 1-bit bitmap).
  bool monochrome() const;

  POINT toDevice(POINT logical) const;
  POINT toLogical(POINT device) const;
  // Both corners mapped, then ordered so that left <= right and top <= bottom.
  RECT toDevice(const RECT& logical) const;
  RECT toLogical(const RECT& device) const;
  // Device pixels per logical unit along each axis (magnitudes).
  double scaleX() const;
  double scaleY() const;
  // A logical length along x as device pixels (at least `minimum`).
  int deviceWidth(int logical, int minimum = 0) const;

  // What can be drawn, in device coordinates: the surface, the window's visible part and the clip region.
  const RegionValue& visible();
  // The whole device area: the surface (or the device's size) within the window's visible part.
  RegionValue deviceArea() const;
  void setSystemClip(const RegionValue* clip);
  void clipChanged() { visibleValid_ = false; }
  // Sets the mapping mode's extents (fixed modes) or keeps the isotropic scale.
  void applyMapMode();
  void adjustIsotropic();
  void selectBitmap(Selection bitmap);

  DCState state;
  std::vector<DCState> saved;

 private:
  void selectDefaults();
  cairo_surface_t* surface_ = nullptr;
  POINT origin_{0, 0};
  HWND window_ = nullptr;
  DeviceCaps caps_;
  std::optional<RegionValue> systemClip_;
  RegionValue visible_;
  bool visibleValid_ = false;
  std::unique_ptr<Canvas> canvas_;  // last: it refers to the DC
};

// The DC of a handle; null (with ERROR_INVALID_HANDLE) for an unknown one.
std::shared_ptr<DeviceContext> findDC(HDC dc);
HDC addDC(std::shared_ptr<DeviceContext> dc);
// The screen's capabilities at its current size.
DeviceCaps screenCaps();
// The capabilities of a described device.
DeviceCaps capsOf(const platform::DeviceDescription& device);

}  // namespace platform::gdi
