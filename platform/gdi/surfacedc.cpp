/*
 * Hands out device contexts that draw on a cairo surface and holds the table of window services
 * the DC classes call. Both create functions check the surface first, then register a
 * DeviceContext and return its handle. Later calls go from the handle back to the object through
 * findSurfaceDC, which turns memory DCs away. The hook table starts out filled with failure
 * answers and installing replaces only the members given, so its entries can be called without a
 * null check.
 */
#include "platform/gdi/surfacedc.h"

#include "platform/core/lasterror.h"
#include "platform/gdi/dcimpl.h"

namespace {

using platform::gdi::DeviceContext;
using platform::gdi::Region;

HWND noHandle(const CWnd*) { return nullptr; }
HDC noDC(HWND) { return nullptr; }
int noRelease(HWND, HDC) { return 0; }
HDC noPaint(HWND, PAINTSTRUCT* paint) {
  // Clears the record so that a caller who gets no DC finds an empty rcPaint and a null hdc
  // instead of leftover stack data.
  if (paint != nullptr) *paint = PAINTSTRUCT{};
  return nullptr;
}
BOOL noEndPaint(HWND, const PAINTSTRUCT*) { return FALSE; }

// Built on first use, so an installer that runs during static initialization finds the failure
// answers already in place.
platform::WindowDCHooks& installedHooks() {
  static platform::WindowDCHooks hooks{noHandle, noDC, noDC, noRelease, noPaint, noEndPaint};
  return hooks;
}

template <class Hook>
void replace(Hook& slot, Hook with) {
  // A null leaves whatever the slot holds, which after an earlier install is that hook and not the
  // failure answer.
  if (with != nullptr) slot = with;
}

bool usable(cairo_surface_t* surface) {
  if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

std::shared_ptr<DeviceContext> findSurfaceDC(HDC dc) {
  auto found = platform::gdi::findAs<DeviceContext>(dc);
  // A memory DC counts as not found, so releasing or clipping one through this interface leaves it
  // untouched.
  return found && !found->isMemory() ? found : nullptr;
}

}  // namespace

namespace platform {

gdi::DeviceCaps gdi::capsOf(const DeviceDescription& device) {
  DeviceCaps caps;
  caps.technology = device.technology;
  caps.dpiX = device.dpiX;
  caps.dpiY = device.dpiY;
  caps.width = device.width;
  caps.height = device.height;
  caps.physicalWidth = device.physicalWidth;
  caps.physicalHeight = device.physicalHeight;
  caps.offsetX = device.offsetX;
  caps.offsetY = device.offsetY;
  caps.bitsPerPixel = device.bitsPerPixel;
  caps.surfaceScale = device.surfaceScale;
  return caps;
}

HDC createSurfaceDC(cairo_surface_t* surface, POINT origin, HRGN clip, HWND window) {
  if (!usable(surface)) return nullptr;
  std::shared_ptr<Region> region;
  // A handle that is not a region fails the call; going on would give a DC with no clip at all.
  if (clip != nullptr && !(region = gdi::findAs<Region>(clip))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return gdi::addDC(std::make_shared<DeviceContext>(surface, origin, region ? &region->value : nullptr, window,
                                                    gdi::screenCaps()));
}

HDC createDeviceDC(cairo_surface_t* surface, const DeviceDescription& device) {
  if (!usable(surface)) return nullptr;
  return gdi::addDC(std::make_shared<DeviceContext>(surface, POINT{0, 0}, nullptr, nullptr, gdi::capsOf(device)));
}

void releaseSurfaceDC(HDC dc) {
  if (findSurfaceDC(dc)) gdi::removeObject(dc);
}

BOOL setSurfaceDCClip(HDC dc, HRGN clip) {
  auto found = findSurfaceDC(dc);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (clip == nullptr) {
    found->setSystemClip(nullptr);
    return TRUE;
  }
  auto region = gdi::findAs<Region>(clip);
  if (!region) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  found->setSystemClip(&region->value);
  return TRUE;
}

void setWindowDCHooks(const WindowDCHooks& hooks) {
  WindowDCHooks& installed = installedHooks();
  replace(installed.handleOf, hooks.handleOf);
  replace(installed.getDC, hooks.getDC);
  replace(installed.getWindowDC, hooks.getWindowDC);
  replace(installed.releaseDC, hooks.releaseDC);
  replace(installed.beginPaint, hooks.beginPaint);
  replace(installed.endPaint, hooks.endPaint);
}

const WindowDCHooks& windowDCHooks() { return installedHooks(); }

}  // namespace platform

HWND WindowFromDC(HDC dc) {
  auto found = findSurfaceDC(dc);
  return found ? found->window() : nullptr;
}
