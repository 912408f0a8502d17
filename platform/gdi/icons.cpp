// Icons over two device bitmaps each.
#include "platform/gdi/icons.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/core/lasterror.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"

namespace {

// Keeps each icon as private copies of its bitmaps in a mutex-guarded table keyed by handle, and
// draws it by blitting those copies onto a DC. CreateIconIndirect copies the caller's bitmaps and
// enters the record; later calls find it by handle. The lock covers only the table access: a
// lookup answers a shared pointer, so copying and drawing go on without the lock, and an icon
// destroyed meanwhile keeps its bitmaps until the last such pointer goes.
struct Icon {
  BOOL isIcon = TRUE;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  HBITMAP mask = nullptr;
  HBITMAP colour = nullptr;
  ~Icon() {
    if (mask != nullptr) DeleteObject(mask);
    if (colour != nullptr) DeleteObject(colour);
  }
};

struct IconTable {
  std::mutex lock;
  std::unordered_map<HICON, std::shared_ptr<Icon>> icons;
};

IconTable& table() {
  static IconTable icons;
  return icons;
}

std::shared_ptr<Icon> findIcon(HICON handle) {
  std::lock_guard guard(table().lock);
  auto found = table().icons.find(handle);
  return found != table().icons.end() ? found->second : nullptr;
}

// A copy of a bitmap: monochrome stays monochrome, anything else becomes a 32-bit colour one.
HBITMAP copyBitmap(HBITMAP source) {
  BITMAP info{};
  if (source == nullptr || GetObject(source, sizeof info, &info) == 0) return nullptr;
  // With no initial bits given, the contents come from the BitBlt below. A 24-bit source gets a
  // 32-bit copy; a 1-bit one stays 1-bit, so DrawIconEx can set its colours through the DC.
  HBITMAP copy = CreateBitmap(info.bmWidth, info.bmHeight, 1, info.bmBitsPixel == 1 ? 1 : 32, nullptr);
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HGDIOBJ previousFrom = SelectObject(from, source);
  HGDIOBJ previousTo = SelectObject(to, copy);
  BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
  SelectObject(from, previousFrom);
  SelectObject(to, previousTo);
  DeleteDC(from);
  DeleteDC(to);
  return copy;
}

SIZE bitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  return SIZE{info.bmWidth, info.bmHeight};
}

SIZE sizeOf(const Icon& icon) {
  if (icon.colour != nullptr) return bitmapSize(icon.colour);
  // Without a colour image both halves share the mask bitmap: a 32 x 64 mask gives a 32 x 32 icon.
  const SIZE mask = bitmapSize(icon.mask);
  return SIZE{mask.cx, mask.cy / 2};
}

// Stretches a part of a bitmap onto the target with a raster operation.
void blitPart(HDC target, int x, int y, int cx, int cy, HBITMAP bitmap, int sourceTop, SIZE part, DWORD rop) {
  HDC source = CreateCompatibleDC(target);
  HGDIOBJ previous = SelectObject(source, bitmap);
  StretchBlt(target, x, y, cx, cy, source, 0, sourceTop, part.cx, part.cy, rop);
  SelectObject(source, previous);
  DeleteDC(source);
}

}  // namespace

HICON CreateIconIndirect(PICONINFO info) {
  if (info == nullptr || info->hbmMask == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto icon = std::make_shared<Icon>();
  icon->isIcon = info->fIcon;
  icon->xHotspot = info->xHotspot;
  icon->yHotspot = info->yHotspot;
  icon->mask = copyBitmap(info->hbmMask);
  icon->colour = info->hbmColor != nullptr ? copyBitmap(info->hbmColor) : nullptr;
  // A copy is null when its source handle is unknown. Returning here drops the only reference, and
  // ~Icon deletes whichever copy did succeed.
  if (icon->mask == nullptr || (info->hbmColor != nullptr && icon->colour == nullptr)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The handle is the record's address, read before the pointer is moved into the table; it is
  // unique while the record lives.
  auto handle = reinterpret_cast<HICON>(icon.get());
  std::lock_guard guard(table().lock);
  table().icons.emplace(handle, std::move(icon));
  return handle;
}

BOOL GetIconInfo(HICON handle, PICONINFO info) {
  auto icon = findIcon(handle);
  if (icon == nullptr || info == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  info->fIcon = icon->isIcon;
  info->xHotspot = icon->xHotspot;
  info->yHotspot = icon->yHotspot;
  info->hbmMask = copyBitmap(icon->mask);
  info->hbmColor = icon->colour != nullptr ? copyBitmap(icon->colour) : nullptr;
  return TRUE;
}

BOOL DestroyIcon(HICON handle) {
  std::shared_ptr<Icon> icon;
  {
    std::lock_guard guard(table().lock);
    auto found = table().icons.find(handle);
    if (found != table().icons.end()) {
      // Moved out so that the record outlives the lock: its bitmaps are deleted after the table is
      // unlocked, not while other threads wait for it.
      icon = std::move(found->second);
      table().icons.erase(found);
    }
  }
  if (icon == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int cx, int cy, UINT, HBRUSH, UINT flags) {
  auto icon = findIcon(handle);
  if (icon == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const SIZE size = sizeOf(*icon);
  // Each zero is replaced on its own: a 32 x 32 icon with cx 16 and cy 0 is drawn 16 x 32.
  if (cx == 0) cx = size.cx;
  if (cy == 0) cy = size.cy;
  const int saved = SaveDC(dc);
  SetTextColor(dc, RGB(0, 0, 0));  // monochrome sources: 0 black, 1 white
  SetBkColor(dc, RGB(255, 255, 255));
  // With both parts the mask is ANDed first and the image XORed second: a black mask pixel makes
  // the target 0, and 0 XOR image is the image. A part drawn alone is copied instead.
  const bool both = (flags & DI_NORMAL) == DI_NORMAL;
  if ((flags & DI_MASK) != 0) blitPart(dc, x, y, cx, cy, icon->mask, 0, size, both ? SRCAND : SRCCOPY);
  if ((flags & DI_IMAGE) != 0) {
    HBITMAP image = icon->colour != nullptr ? icon->colour : icon->mask;
    const int top = icon->colour != nullptr ? 0 : size.cy;
    blitPart(dc, x, y, cx, cy, image, top, size, both ? SRCINVERT : SRCCOPY);
  }
  RestoreDC(dc, saved);
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

// For an unknown icon `size` is left untouched and no last error is set.
bool platform::iconSize(HICON handle, SIZE& size) {
  auto icon = findIcon(handle);
  if (icon == nullptr) return false;
  size = sizeOf(*icon);
  return true;
}
