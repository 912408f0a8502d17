/*
 * Holds the device context object and the handle-based calls that read and change its state. A
 * call turns its HDC into a shared DeviceContext through findDC, mostly inside withDC, then reads
 * or writes `state`, which SaveDC and RestoreDC copy as a whole. Coordinates pass through mapAxis
 * in both directions, driven by the origins and extents in that state. What can be drawn is the
 * device area cut by the system clip and the caller's clip; visible() caches it, so code that
 * changes one of these or the selected bitmap must call clipChanged. A bitmap's `owner` mark ties
 * it to the one memory DC it is selected into.
 */
#include "platform/gdi/dc.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/lasterror.h"
#include "platform/gdi/bitmapimpl.h"
#include "platform/gdi/dcimpl.h"
#include "platform/gdi/rastercanvas.h"
#include "platform/gdi/vectorcanvas.h"
#include "platform/gdi/fontimpl.h"
#include "platform/gdi/syscolors.h"

namespace platform::gdi {

namespace {

// Maps one coordinate between the two spaces; swapping the from and to arguments gives the reverse
// mapping. It works in double and rounds halves away from zero: 25 units with extents 100 to 96
// give 24, and to -96 give -24. A zero source extent answers the target origin instead of dividing
// by zero.
LONG mapAxis(LONG value, LONG fromOrigin, LONG fromExtent, LONG toExtent, LONG toOrigin) {
  if (fromExtent == 0) return toOrigin;
  double scaled = static_cast<double>(value - fromOrigin) * toExtent / fromExtent;
  return static_cast<LONG>(std::llround(scaled)) + toOrigin;
}

// Puts the corners back in left-top, right-bottom order, because a negative extent flips an axis.
// With extents 100 to -96, top 0 and bottom 100 map to 0 and -96, and come out as top -96, bottom
// 0.
RECT ordered(POINT a, POINT b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Logical units per inch of the fixed mapping modes.
int unitsPerInch(int mode) {
  switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    // The 0 for MM_TEXT, MM_ISOTROPIC and MM_ANISOTROPIC tells applyMapMode that the mode has no
    // fixed unit.
    default: return 0;
  }
}

// Zero counts as positive, so a product with the sign never loses its magnitude.
int sign(LONG value) { return value < 0 ? -1 : 1; }

}  // namespace

// A memory DC starts on the shared stock bitmap, so surface() has a target before the caller
// selects a bitmap. Selecting it through selectBitmap also marks the cached visible region as out
// of date.
DeviceContext::DeviceContext(const DeviceCaps& caps)
    : GdiObject(OBJ_MEMDC), caps_(caps), canvas_(std::make_unique<RasterCanvas>(*this)) {
  selectDefaults();
  selectBitmap(Selection(stockBitmap()));
}

// Takes its own reference to the surface, which the destructor gives back, so the caller keeps its
// own. Image surfaces draw through the raster canvas and other kinds of surface through the vector
// one. The origin must be set before setSystemClip runs, since the clip is shifted by it.
DeviceContext::DeviceContext(cairo_surface_t* surface, POINT origin, const RegionValue* clip, HWND window,
                             const DeviceCaps& caps)
    : GdiObject(OBJ_DC), surface_(cairo_surface_reference(surface)), origin_(origin), window_(window), caps_(caps) {
  if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
    canvas_ = std::make_unique<RasterCanvas>(*this);
  } else {
    canvas_ = std::make_unique<VectorCanvas>(*this);
  }
  selectDefaults();
  setSystemClip(clip);
}

DeviceContext::~DeviceContext() {
  // The canvas was built on this DC, so it goes first, while the state and the surface still
  // exist.
  canvas_.reset();
  if (Bitmap* current = bitmap()) {
    const void* self = this;
    // The mark is cleared only if it still names this DC; the stock bitmap, which is never marked
    // by selectBitmap, is left as it is. The exchange writes to `self` when it fails, hence the
    // local copy.
    current->owner.compare_exchange_strong(self, nullptr);
  }
  if (surface_ != nullptr) {
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
  }
}

// Sets no bitmap, because a DC on a given surface has none; the memory constructor adds its own.
void DeviceContext::selectDefaults() {
  state.pen = Selection(findObject(GetStockObject(BLACK_PEN)));
  state.brush = Selection(findObject(GetStockObject(WHITE_BRUSH)));
  state.font = Selection(findObject(GetStockObject(SYSTEM_FONT)));
}

Bitmap* DeviceContext::bitmap() const { return state.bitmap.as<Bitmap>(); }
Pen* DeviceContext::pen() const { return state.pen.as<Pen>(); }
Brush* DeviceContext::brush() const { return state.brush.as<Brush>(); }
Font* DeviceContext::font() const { return state.font.as<Font>(); }

// For a memory DC the target is the selected bitmap's surface, so the answer changes with each
// selectBitmap and should not be kept across one. For other DCs it is the surface held by the DC,
// handed out without a new reference.
cairo_surface_t* DeviceContext::surface() const {
  if (isMemory()) return bitmap() != nullptr ? bitmap()->surface() : nullptr;
  return surface_;
}

bool DeviceContext::monochrome() const { return isMemory() && bitmap() != nullptr && bitmap()->monochrome(); }

POINT DeviceContext::toDevice(POINT logical) const {
  return {mapAxis(logical.x, state.windowOrg.x, state.windowExt.cx, state.viewportExt.cx, state.viewportOrg.x),
          mapAxis(logical.y, state.windowOrg.y, state.windowExt.cy, state.viewportExt.cy, state.viewportOrg.y)};
}

// The inverse of toDevice, with window and viewport swapped. Both directions round, so a round
// trip can lose detail: with extents 2540 to 96, logical 10 becomes device 0 and comes back as 0.
POINT DeviceContext::toLogical(POINT device) const {
  return {mapAxis(device.x, state.viewportOrg.x, state.viewportExt.cx, state.windowExt.cx, state.windowOrg.x),
          mapAxis(device.y, state.viewportOrg.y, state.viewportExt.cy, state.windowExt.cy, state.windowOrg.y)};
}

RECT DeviceContext::toDevice(const RECT& logical) const {
  return ordered(toDevice(POINT{logical.left, logical.top}), toDevice(POINT{logical.right, logical.bottom}));
}

RECT DeviceContext::toLogical(const RECT& device) const {
  return ordered(toLogical(POINT{device.left, device.top}), toLogical(POINT{device.right, device.bottom}));
}

// Device pixels per logical unit without the direction of the axis. The window extent is the
// divisor: setExtent refuses zero, and adjustIsotropic rewrites only the viewport extent.
double DeviceContext::scaleX() const {
  return std::abs(static_cast<double>(state.viewportExt.cx) / state.windowExt.cx);
}

double DeviceContext::scaleY() const {
  return std::abs(static_cast<double>(state.viewportExt.cy) / state.windowExt.cy);
}

// Scales a length by the horizontal scale, whatever direction it is used in. In MM_TWIPS at 96
// dots per inch, 20 units are 1.33 pixels and give 1; 5 units round to 0, so a minimum of 1 lifts
// them to 1.
int DeviceContext::deviceWidth(int logical, int minimum) const {
  return std::max(minimum, static_cast<int>(std::lround(std::abs(logical) * scaleX())));
}

// The area in the DC's own device coordinates, where (0,0) lies at origin_ on the surface. An
// image 800 pixels wide at surfaceScale 2 counts as 400, and with origin x 10 it spans -10 to 390.
// A memory DC without a surface gets an empty area.
RegionValue DeviceContext::deviceArea() const {
  RECT bounds{0, 0, 0, 0};
  cairo_surface_t* target = surface();
  if (target != nullptr && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
    bounds = {0, 0, static_cast<LONG>(cairo_image_surface_get_width(target) / caps_.surfaceScale),
              static_cast<LONG>(cairo_image_surface_get_height(target) / caps_.surfaceScale)};
  } else if (target != nullptr || !isMemory()) {
    // Here the surface is not an image and has no pixel size to ask for, so the size comes from
    // the caps, and from the screen where the caps give none.
    SIZE screen = platform::screenSize();
    bounds = {0, 0, caps_.width > 0 ? caps_.width : screen.cx, caps_.height > 0 ? caps_.height : screen.cy};
  }
  OffsetRect(&bounds, -origin_.x, -origin_.y);
  RegionValue area(bounds);
  if (systemClip_) area.intersect(*systemClip_);
  return area;
}

// Recomputed only while visibleValid_ is false. The reference points at the DC's own member, whose
// content is replaced by the next recomputation, so copy it before changing a clip or the bitmap.
// Changes of mapping need no recomputation, because clips are kept in device coordinates.
const RegionValue& DeviceContext::visible() {
  if (!visibleValid_) {
    visible_ = deviceArea();
    if (state.clip) visible_.intersect(*state.clip);
    visibleValid_ = true;
  }
  return visible_;
}

// The clip comes in surface coordinates and is kept relative to the origin, as deviceArea expects.
// The DC shifts its own copy, so the caller's region does not move; null removes the limit.
void DeviceContext::setSystemClip(const RegionValue* clip) {
  if (clip != nullptr) {
    systemClip_ = *clip;
    systemClip_->offset(-origin_.x, -origin_.y);
  } else {
    systemClip_.reset();
  }
  clipChanged();
}

// Sets extents only, leaving the origins alone. MM_ISOTROPIC and MM_ANISOTROPIC match neither
// branch and keep the extents they find. The negative viewport height makes y grow upwards in the
// fixed modes.
void DeviceContext::applyMapMode() {
  int units = unitsPerInch(state.mapMode);
  if (state.mapMode == MM_TEXT) {
    state.windowExt = {1, 1};
    state.viewportExt = {1, 1};
  } else if (units > 0) {
    state.windowExt = {units, units};
    state.viewportExt = {caps_.dpiX, -caps_.dpiY};
  }
}

// Shrinks the viewport axis whose unit is physically longer until both match, keeping its sign and
// leaving the window extent alone. At equal dots per inch, window 100 x 100 with viewport 200 x
// 100 has x twice as long as y, so the viewport becomes 100 x 100.
void DeviceContext::adjustIsotropic() {
  if (state.mapMode != MM_ISOTROPIC) return;
  SIZE& window = state.windowExt;
  SIZE& viewport = state.viewportExt;
  double inchesPerUnitX = std::abs(static_cast<double>(viewport.cx) / window.cx) / caps_.dpiX;
  double inchesPerUnitY = std::abs(static_cast<double>(viewport.cy) / window.cy) / caps_.dpiY;
  if (inchesPerUnitX < inchesPerUnitY) {
    double height = std::abs(static_cast<double>(viewport.cx)) * std::abs(window.cy) / std::abs(window.cx) *
                    caps_.dpiY / caps_.dpiX;
    viewport.cy = sign(viewport.cy) * static_cast<LONG>(std::lround(height));
  } else {
    double width = std::abs(static_cast<double>(viewport.cy)) * std::abs(window.cx) / std::abs(window.cy) *
                   caps_.dpiX / caps_.dpiY;
    viewport.cx = sign(viewport.cx) * static_cast<LONG>(std::lround(width));
  }
}

// Lets go of the old bitmap before claiming the new one, so selecting the same bitmap again ends
// with it still marked as this DC's. It does not check for another owner; SelectObject does that
// first.
void DeviceContext::selectBitmap(Selection next) {
  const void* self = this;
  if (Bitmap* current = bitmap()) current->owner.compare_exchange_strong(self, nullptr);
  // The stock bitmap is never marked, which lets many memory DCs hold it at once.
  if (auto* incoming = next.as<Bitmap>(); incoming != nullptr && incoming != stockBitmap().get()) {
    incoming->owner.store(this);
  }
  state.bitmap = std::move(next);
  // The device area of a memory DC follows the bitmap's size, so the cached region is out of date
  // now.
  clipChanged();
}

// The shared pointer keeps the DC alive for the length of the call, even if its handle is removed
// meanwhile. The handle of another kind of object counts as unknown.
std::shared_ptr<DeviceContext> findDC(HDC dc) {
  auto found = findAs<DeviceContext>(dc);
  if (!found) SetLastError(ERROR_INVALID_HANDLE);
  return found;
}

HDC addDC(std::shared_ptr<DeviceContext> dc) { return static_cast<HDC>(addObject(std::move(dc))); }

DeviceCaps screenCaps() { return DeviceCaps{}; }

}  // namespace platform::gdi

using platform::gdi::DeviceContext;
using platform::gdi::findDC;
using platform::gdi::RegionValue;
using platform::gdi::Selection;

namespace {

// Runs `change` on the DC's state and answers its result, or `failure` for an unknown DC.
template <class Result, class Change>
Result withDC(HDC dc, Result failure, Change change) {
  // Result is deduced from `failure` alone, which is why callers cast ERROR to int or write
  // HGDIOBJ{nullptr} to fix the type of the answer.
  auto found = findDC(dc);
  return found ? change(*found) : failure;
}

template <class T>
T exchange(T& slot, T value) {
  T previous = slot;
  slot = value;
  return previous;
}

// A null `out` means the caller does not want the value, so the calls built on this succeed
// without it.
void store(LPPOINT out, POINT value) {
  if (out != nullptr) *out = value;
}

void store(LPSIZE out, SIZE value) {
  if (out != nullptr) *out = value;
}

// One body for the window, viewport and brush origins, picked by the member pointer. The old value
// goes out before the slot changes. No clipChanged is needed, since clips do not follow the
// mapping.
BOOL movePoint(HDC dc, POINT platform::gdi::DCState::*member, int x, int y, LPPOINT previous, bool relative) {
  return withDC(dc, FALSE, [&](DeviceContext& context) {
    POINT& slot = context.state.*member;
    store(previous, slot);
    slot = relative ? POINT{slot.x + x, slot.y + y} : POINT{x, y};
    return TRUE;
  });
}

BOOL readPoint(HDC dc, POINT platform::gdi::DCState::*member, LPPOINT out) {
  return withDC(dc, FALSE, [&](DeviceContext& context) {
    store(out, context.state.*member);
    return TRUE;
  });
}

// The previous extent is reported even when the call is then ignored or refused. In MM_ISOTROPIC
// each call fits the viewport to the window extent in force, so set the window extent first and
// read the viewport back if its exact size matters.
BOOL setExtent(HDC dc, SIZE platform::gdi::DCState::*member, int x, int y, LPSIZE previous) {
  return withDC(dc, FALSE, [&](DeviceContext& context) {
    store(previous, context.state.*member);
    int mode = context.state.mapMode;
    if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    context.state.*member = {x, y};
    context.adjustIsotropic();
    return TRUE;
  });
}

BOOL scaleExtent(HDC dc, SIZE platform::gdi::DCState::*member, int xNum, int xDenom, int yNum, int yDenom,
                 LPSIZE previous) {
  auto found = findDC(dc);
  if (!found || xDenom == 0 || yDenom == 0) return FALSE;
  SIZE current = found->state.*member;
  // Multiplies before dividing so that a fraction survives whole-number arithmetic: 100 * 2 / 3 is
  // 66, while 2 / 3 alone would be 0. A result that truncates to 0 is refused by setExtent in the
  // two modes with free extents.
  return setExtent(dc, member, current.cx * xNum / xDenom, current.cy * yNum / yDenom, previous);
}

BOOL readExtent(HDC dc, SIZE platform::gdi::DCState::*member, LPSIZE out) {
  return withDC(dc, FALSE, [&](DeviceContext& context) {
    store(out, context.state.*member);
    return TRUE;
  });
}

// Sets the clip region to `combined` and answers the kind of what can now be drawn.
int setClip(DeviceContext& context, const RegionValue& combined) {
  context.state.clip = combined;
  context.clipChanged();
  return context.visible().kind();
}

int combineClip(DeviceContext& context, const RegionValue& with, int mode) {
  // Without a clip the current device area is the starting point, and the result then stays as the
  // clip. On the 1 x 1 stock bitmap an intersection leaves at most one pixel, even after a larger
  // bitmap is selected, so select the bitmap before clipping.
  RegionValue current = context.state.clip ? *context.state.clip : context.deviceArea();
  RegionValue combined;
  if (!platform::gdi::combineRegions(combined, current, with, mode)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  // RGN_COPY keeps the region as given, including parts outside the present device area, which
  // count again if that area grows.
  return setClip(context, mode == RGN_COPY ? with : combined);
}

}  // namespace

// Takes over only the device's caps from `dc`; its colours, mapping, clip and selected objects are
// not copied.
HDC CreateCompatibleDC(HDC dc) {
  platform::gdi::DeviceCaps caps = platform::gdi::screenCaps();
  if (dc != nullptr) {
    auto model = findDC(dc);
    if (!model) return nullptr;
    caps = model->caps();
  }
  return platform::gdi::addDC(std::make_shared<DeviceContext>(caps));
}

BOOL DeleteDC(HDC dc) {
  // Looking the handle up as a DC first keeps the handle of a pen or bitmap from being removed
  // here.
  auto found = findDC(dc);
  if (!found) return FALSE;
  return platform::gdi::removeObject(dc) ? TRUE : FALSE;
}

int SaveDC(HDC dc) {
  return withDC(dc, 0, [](DeviceContext& context) {
    context.saved.push_back(context.state);
    // The level is the depth of the stack after the push, which is what RestoreDC accepts as a
    // positive level.
    return static_cast<int>(context.saved.size());
  });
}

BOOL RestoreDC(HDC dc, int level) {
  return withDC(dc, FALSE, [level](DeviceContext& context) {
    int depth = static_cast<int>(context.saved.size());
    // With three saved states, -1 gives level 3 and -3 gives level 1; 0 and -4 fall outside the
    // range and are refused with the stack untouched.
    int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // Copied out first, because the resize drops this level along with those above it: restoring
    // level 1 of 3 leaves nothing saved.
    platform::gdi::DCState restored = context.saved[static_cast<std::size_t>(target - 1)];
    context.saved.resize(static_cast<std::size_t>(target - 1));
    // The current bitmap stays selected until selectBitmap hands over to the restored one.
    Selection bitmap = restored.bitmap;
    restored.bitmap = context.state.bitmap;
    context.state = restored;
    // Moves the ownership mark between the bitmaps, and its clipChanged also covers the clip
    // region that came back with the state. It must therefore run even if the bitmap is the same
    // or there is none.
    context.selectBitmap(bitmap);
    return TRUE;
  });
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto context = findDC(dc);
  auto incoming = platform::gdi::findObject(object);
  if (!context || !incoming) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  platform::gdi::DCState& state = context->state;
  auto swap = [&](Selection& slot) {
    HGDIOBJ previous = slot.handle();
    slot = Selection(incoming);
    return previous;
  };
  switch (incoming->type()) {
    case OBJ_PEN: return swap(state.pen);
    case OBJ_BRUSH: return swap(state.brush);
    case OBJ_FONT: return swap(state.font);
    // Works like SelectClipRgn: the region's value is copied, so later changes to the region
    // object do not reach the DC.
    case OBJ_REGION: {
      auto region = std::static_pointer_cast<platform::gdi::Region>(incoming);
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(setClip(*context, region->value)));
    }
    case OBJ_BITMAP: {
      auto bitmap = std::static_pointer_cast<platform::gdi::Bitmap>(incoming);
      const void* owner = bitmap->owner.load();
      // A bitmap belongs to at most one DC at a time, but selecting it again into its present DC
      // is allowed. The stock bitmap passes for any memory DC, as selectBitmap leaves it unmarked.
      if (!context->isMemory() || (owner != nullptr && owner != context.get())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      HGDIOBJ previous = state.bitmap.handle();
      context->selectBitmap(Selection(incoming));
      return previous;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  return withDC(dc, HGDIOBJ{nullptr}, [type](DeviceContext& context) -> HGDIOBJ {
    switch (type) {
      case OBJ_PEN: return context.state.pen.handle();
      case OBJ_BRUSH: return context.state.brush.handle();
      case OBJ_FONT: return context.state.font.handle();
      case OBJ_BITMAP: return context.state.bitmap.handle();
      // Regions answer null too, because the clip is kept as a copy with no handle behind it.
      default: return nullptr;
    }
  });
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return withDC(dc, CLR_INVALID, [color](DeviceContext& c) { return exchange(c.state.textColor, color); });
}
COLORREF GetTextColor(HDC dc) {
  return withDC(dc, CLR_INVALID, [](DeviceContext& c) { return c.state.textColor; });
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
  return withDC(dc, CLR_INVALID, [color](DeviceContext& c) { return exchange(c.state.bkColor, color); });
}
COLORREF GetBkColor(HDC dc) {
  return withDC(dc, CLR_INVALID, [](DeviceContext& c) { return c.state.bkColor; });
}
COLORREF SetDCBrushColor(HDC dc, COLORREF color) {
  return withDC(dc, CLR_INVALID, [color](DeviceContext& c) { return exchange(c.state.dcBrushColor, color); });
}
COLORREF GetDCBrushColor(HDC dc) {
  return withDC(dc, CLR_INVALID, [](DeviceContext& c) { return c.state.dcBrushColor; });
}
COLORREF SetDCPenColor(HDC dc, COLORREF color) {
  return withDC(dc, CLR_INVALID, [color](DeviceContext& c) { return exchange(c.state.dcPenColor, color); });
}
COLORREF GetDCPenColor(HDC dc) {
  return withDC(dc, CLR_INVALID, [](DeviceContext& c) { return c.state.dcPenColor; });
}

int SetBkMode(HDC dc, int mode) {
  // The mode is checked before the DC, so a wrong mode reports ERROR_INVALID_PARAMETER even with
  // an unknown DC. The valid modes start at 1, which leaves 0 free to mean failure.
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return withDC(dc, 0, [mode](DeviceContext& c) { return exchange(c.state.bkMode, mode); });
}
int GetBkMode(HDC dc) {
  return withDC(dc, 0, [](DeviceContext& c) { return c.state.bkMode; });
}

int SetROP2(HDC dc, int mode) {
  // The mix modes run without a gap from 1 to 16, so a range check is enough.
  if (mode < R2_BLACK || mode > R2_WHITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return withDC(dc, 0, [mode](DeviceContext& c) { return exchange(c.state.rop2, mode); });
}
int GetROP2(HDC dc) {
  return withDC(dc, 0, [](DeviceContext& c) { return c.state.rop2; });
}

int SetPolyFillMode(HDC dc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return withDC(dc, 0, [mode](DeviceContext& c) { return exchange(c.state.polyFillMode, mode); });
}
int GetPolyFillMode(HDC dc) {
  return withDC(dc, 0, [](DeviceContext& c) { return c.state.polyFillMode; });
}

int SetMapMode(HDC dc, int mode) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return withDC(dc, 0, [mode](DeviceContext& context) {
    int previous = context.state.mapMode;
    // applyMapMode leaves MM_ISOTROPIC extents alone, so entering the mode first loads those of
    // MM_LOMETRIC as a start: at 96 dots per inch, window 254 x 254 and viewport 96 x -96. Setting
    // MM_ISOTROPIC again keeps the extents in use, and MM_ANISOTROPIC carries on with those of the
    // mode before it.
    if (mode == MM_ISOTROPIC && previous != MM_ISOTROPIC) {
      context.state.mapMode = MM_LOMETRIC;
      context.applyMapMode();
    }
    context.state.mapMode = mode;
    context.applyMapMode();
    return previous;
  });
}
int GetMapMode(HDC dc) {
  return withDC(dc, 0, [](DeviceContext& c) { return c.state.mapMode; });
}

using platform::gdi::DCState;

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return movePoint(dc, &DCState::windowOrg, x, y, previous, false);
}
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) { return readPoint(dc, &DCState::windowOrg, origin); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  return movePoint(dc, &DCState::windowOrg, dx, dy, previous, true);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return movePoint(dc, &DCState::viewportOrg, x, y, previous, false);
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) { return readPoint(dc, &DCState::viewportOrg, origin); }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  return movePoint(dc, &DCState::viewportOrg, dx, dy, previous, true);
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return movePoint(dc, &DCState::brushOrg, x, y, previous, false);
}
BOOL GetBrushOrgEx(HDC dc, LPPOINT origin) { return readPoint(dc, &DCState::brushOrg, origin); }

BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous) {
  return setExtent(dc, &DCState::windowExt, x, y, previous);
}
BOOL GetWindowExtEx(HDC dc, LPSIZE extent) { return readExtent(dc, &DCState::windowExt, extent); }
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous) {
  return setExtent(dc, &DCState::viewportExt, x, y, previous);
}
BOOL GetViewportExtEx(HDC dc, LPSIZE extent) { return readExtent(dc, &DCState::viewportExt, extent); }
BOOL ScaleWindowExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous) {
  return scaleExtent(dc, &DCState::windowExt, xNum, xDenom, yNum, yDenom, previous);
}
BOOL ScaleViewportExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous) {
  return scaleExtent(dc, &DCState::viewportExt, xNum, xDenom, yNum, yDenom, previous);
}

BOOL LPtoDP(HDC dc, LPPOINT points, int count) {
  return withDC(dc, FALSE, [&](DeviceContext& context) {
    // Converts in place, point by point. The two corners of a rectangle passed this way are not
    // put back in order, unlike in the RECT form of toDevice. A null array or a count of 0 or less
    // changes nothing and still answers TRUE.
    for (int i = 0; points != nullptr && i < count; ++i) points[i] = context.toDevice(points[i]);
    return TRUE;
  });
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count) {
  return withDC(dc, FALSE, [&](DeviceContext& context) {
    for (int i = 0; points != nullptr && i < count; ++i) points[i] = context.toLogical(points[i]);
    return TRUE;
  });
}

BOOL GetDCOrgEx(HDC dc, LPPOINT origin) {
  return withDC(dc, FALSE, [origin](DeviceContext& context) {
    store(origin, context.origin());
    return TRUE;
  });
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
  auto context = findDC(dc);
  if (!context) return ERROR;
  // A null region can only remove the clip; the other modes need something to combine with. The
  // answer is then the kind of the bare device area.
  if (region == nullptr) {
    if (mode != RGN_COPY) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    context->state.clip.reset();
    context->clipChanged();
    return context->visible().kind();
  }
  auto found = platform::gdi::findAs<platform::gdi::Region>(region);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  return combineClip(*context, found->value, mode);
}

int GetClipBox(HDC dc, LPRECT box) {
  return withDC(dc, static_cast<int>(ERROR), [box](DeviceContext& context) {
    const RegionValue& visible = context.visible();
    // An empty result is answered as zeros without mapping, since mapping would turn it into a
    // point elsewhere, such as (50,50) with the window origin there.
    if (box != nullptr) *box = visible.empty() ? RECT{0, 0, 0, 0} : context.toLogical(visible.box());
    return visible.kind();
  });
}

int GetClipRgn(HDC dc, HRGN region) {
  auto context = findDC(dc);
  auto target = platform::gdi::findAs<platform::gdi::Region>(region);
  if (!context || !target) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  // Only the caller's own clip counts here, not the system clip or the device area. With the
  // answer 0, `region` keeps its old content.
  if (!context->state.clip) return 0;
  target->value = *context->state.clip;
  return 1;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return withDC(dc, static_cast<int>(ERROR), [&](DeviceContext& context) {
    // The rectangle is mapped once, with the mapping in force now; later changes of mapping do not
    // move the clip. In MM_LOENGLISH at 96 dots per inch, (0, 0, 100, -100) becomes the device
    // rectangle (0, 0, 96, 96).
    return combineClip(context, RegionValue(context.toDevice(RECT{left, top, right, bottom})), RGN_AND);
  });
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return withDC(dc, static_cast<int>(ERROR), [&](DeviceContext& context) {
    return combineClip(context, RegionValue(context.toDevice(RECT{left, top, right, bottom})), RGN_DIFF);
  });
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
  return withDC(dc, static_cast<int>(ERROR), [&](DeviceContext& context) {
    if (context.state.clip) {
      // The distance is the difference of two mapped points, so the origins cancel out and only
      // scale and direction remain. With y up at 100 units to 96 pixels, dy 100 moves the clip by
      // -96, towards the top. With no clip there is nothing to move.
      POINT from = context.toDevice(POINT{0, 0});
      POINT to = context.toDevice(POINT{dx, dy});
      context.state.clip->offset(to.x - from.x, to.y - from.y);
      context.clipChanged();
    }
    return context.visible().kind();
  });
}

BOOL PtVisible(HDC dc, int x, int y) {
  return withDC(dc, FALSE, [&](DeviceContext& context) {
    POINT device = context.toDevice(POINT{x, y});
    return context.visible().contains(device.x, device.y) ? TRUE : FALSE;
  });
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  if (rect == nullptr) return FALSE;
  return withDC(dc, FALSE, [rect](DeviceContext& context) {
    RECT device = context.toDevice(*rect);
    // The test runs after mapping, so a rectangle too small for a pixel is not visible: 0 to 10 in
    // MM_HIMETRIC at 96 dots per inch rounds to 0 to 0.
    return !IsRectEmpty(&device) && context.visible().overlaps(device) ? TRUE : FALSE;
  });
}

int GetDeviceCaps(HDC dc, int index) {
  return withDC(dc, 0, [index](DeviceContext& context) {
    const platform::gdi::DeviceCaps& caps = context.caps();
    SIZE screen = platform::screenSize();
    // The size is that of the device, not of the selected bitmap, so a memory DC with a small
    // bitmap still reports the full width.
    int width = caps.width > 0 ? caps.width : screen.cx;
    int height = caps.height > 0 ? caps.height : screen.cy;
    switch (index) {
      case DRIVERVERSION: return 0x4000;
      case TECHNOLOGY: return caps.technology;
      // Pixels over dots per inch give inches, and 25.4 turns them into millimetres: 1920 pixels
      // at 96 are 20 inches, or 508.
      case HORZSIZE: return static_cast<int>(std::lround(width * 25.4 / caps.dpiX));
      case VERTSIZE: return static_cast<int>(std::lround(height * 25.4 / caps.dpiY));
      case HORZRES: return width;
      case VERTRES: return height;
      case BITSPIXEL: return caps.bitsPerPixel;
      case PLANES: return 1;
      case NUMBRUSHES:
      case NUMPENS:
      case NUMCOLORS: return -1;
      case NUMMARKERS:
      case NUMFONTS: return 0;
      case CURVECAPS: return 0x01FF;
      case LINECAPS: return 0x00FE;
      case POLYGONALCAPS: return 0x00FF;
      case TEXTCAPS: return 0x7E07;
      case CLIPCAPS: return CP_RECTANGLE;
      case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
      case ASPECTX:
      case ASPECTY: return 36;
      case ASPECTXY: return 51;
      case LOGPIXELSX: return caps.dpiX;
      case LOGPIXELSY: return caps.dpiY;
      case SIZEPALETTE: return 0;
      case NUMRESERVED: return 20;
      case COLORRES: return 24;
      case PHYSICALWIDTH: return caps.physicalWidth;
      case PHYSICALHEIGHT: return caps.physicalHeight;
      case PHYSICALOFFSETX: return caps.offsetX;
      case PHYSICALOFFSETY: return caps.offsetY;
      case VREFRESH: return caps.technology == DT_RASDISPLAY ? 60 : 0;
      // The desktop size comes from the screen even if the caps describe a page, whereas HORZRES
      // then answers the page's width.
      case DESKTOPHORZRES: return screen.cx;
      case DESKTOPVERTRES: return screen.cy;
      default: return 0;
    }
  });
}

BOOL GdiFlush() { return TRUE; }
