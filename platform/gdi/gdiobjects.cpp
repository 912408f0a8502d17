/*
 * Keeps the process-wide table from handle values to shared GDI objects and implements the pen,
 * brush, stock object and general object calls on top of it. Creation functions check their input,
 * build an object and add it to the table, which assigns the handle. Selection values count how
 * often an object is in use; deletion of a selected object is put off until the last of them is
 * released. The counts, the pending marks and the map change under one mutex, and removed objects
 * are destroyed only after it is unlocked.
 */
#include "platform/gdi/gdiobjects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/core/lasterror.h"
#include "platform/gdi/bitmapimpl.h"
#include "platform/gdi/fontimpl.h"
#include "platform/gdi/gdiobject.h"
#include "platform/gdi/syscolors.h"

namespace platform::gdi {

// Owns one reference to each object with a live handle. The mutex is not recursive, so no object
// may be destroyed while it is held.
class ObjectTable {
 public:
  static ObjectTable& instance() {
    static ObjectTable* table = new ObjectTable;  // lives as long as the process: objects outlive statics
    return *table;
  }

  HGDIOBJ add(std::shared_ptr<GdiObject> object, bool stock) {
    std::lock_guard lock(mutex_);
    // Handles go up by 4 from 0x10000, so the first is 0x10004, and a removed value is not handed
    // out again. The low values stay free for the colour numbers brushFromHandle accepts. `object`
    // must not be null.
    next_ += 4;
    auto handle = reinterpret_cast<HGDIOBJ>(next_);
    object->handle_ = handle;
    object->stock_ = stock;
    objects_.emplace(next_, std::move(object));
    return handle;
  }

  // Returns a reference of its own, so the object outlives a removal that happens right after the
  // lookup.
  std::shared_ptr<GdiObject> find(HGDIOBJ handle) {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    return found != objects_.end() ? found->second : nullptr;
  }

  bool remove(HGDIOBJ handle) {
    // Declared before the lock so that it is destroyed after it. An object that holds Selection
    // values, as a DC does, calls deselect while being destroyed and would deadlock on the mutex.
    std::shared_ptr<GdiObject> removed;  // released after the lock
    std::lock_guard lock(mutex_);
    auto found = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == objects_.end()) return false;
    GdiObject& object = *found->second;
    // Deleting a stock object reports success and changes nothing.
    if (object.stock_) return true;
    if (object.selections_ > 0) {
      // The handle stays valid and can still be found until deselect drops the last count.
      object.deletePending_ = true;
      return true;
    }
    removed = std::move(found->second);
    objects_.erase(found);
    return true;
  }

  void select(GdiObject& object) {
    std::lock_guard lock(mutex_);
    ++object.selections_;
  }

  // Drops one count, and at zero finishes a deletion that was put off. For an object selected
  // twice and then deleted, the first call goes from 2 to 1 and leaves it; the second reaches 0
  // and erases the handle.
  void deselect(const std::shared_ptr<GdiObject>& object) {
    std::shared_ptr<GdiObject> removed;
    std::lock_guard lock(mutex_);
    if (--object->selections_ > 0 || !object->deletePending_) return;
    auto found = objects_.find(reinterpret_cast<std::uintptr_t>(object->handle_));
    if (found == objects_.end()) return;
    removed = std::move(found->second);
    objects_.erase(found);
  }

 private:
  std::mutex mutex_;
  std::uintptr_t next_ = 0x10000;
  std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects_;
};

// Types that don't override this have nothing to copy out, so GetObject answers 0 for them.
int GdiObject::describe(int, void*) const { return 0; }

HGDIOBJ addObject(std::shared_ptr<GdiObject> object, bool stock) {
  return ObjectTable::instance().add(std::move(object), stock);
}

std::shared_ptr<GdiObject> findObject(HGDIOBJ handle) {
  if (handle == nullptr) return nullptr;
  return ObjectTable::instance().find(handle);
}

bool removeObject(HGDIOBJ handle) { return handle != nullptr && ObjectTable::instance().remove(handle); }

Selection::Selection(std::shared_ptr<GdiObject> object) : object_(std::move(object)) {
  if (object_) ObjectTable::instance().select(*object_);
}

// Goes through the counting constructor, so each copy holds its own count.
Selection::Selection(const Selection& other) : Selection(other.object_) {}

Selection& Selection::operator=(const Selection& other) {
  if (this != &other) {
    // The new object is counted before the old one is let go. When both are the same object its
    // count goes from 2 to 3 and back to 2, never to zero, so a pending deletion is not triggered
    // early. The move empties `copy`, whose destructor then releases nothing.
    Selection copy(other);  // holds the new selection's count, handed over with the object
    release();
    object_ = std::move(copy.object_);
  }
  return *this;
}

Selection::~Selection() { release(); }

void Selection::release() {
  if (!object_) return;
  // deselect runs while object_ still holds a reference, so the object can't die under the table's
  // lock; clearing object_ afterwards may destroy it.
  ObjectTable::instance().deselect(object_);
  object_ = nullptr;
}

namespace {

// Copies at most sizeof(T) bytes, or fewer when `size` is smaller, and returns the count. A null
// buffer returns the full size whatever `size` is.
template <class T>
int copyOut(const T& value, int size, void* buffer) {
  if (buffer == nullptr) return static_cast<int>(sizeof(T));
  int count = std::min(size, static_cast<int>(sizeof(T)));
  if (count <= 0) return 0;
  std::memcpy(buffer, &value, static_cast<std::size_t>(count));
  return count;
}

HGDIOBJ addPen(const LOGPEN& log, bool stock = false) { return addObject(std::make_shared<Pen>(log), stock); }

HGDIOBJ addBrush(const LOGBRUSH& log, bool stock = false) {
  return addObject(std::make_shared<Brush>(log), stock);
}

// Makes a new object on each call, so GetStockObject calls it once per index and keeps the
// handles. Indexes without a case give null.
HGDIOBJ makeStockObject(int index) {
  switch (index) {
    case WHITE_BRUSH: return addBrush({BS_SOLID, RGB(255, 255, 255), 0}, true);
    case LTGRAY_BRUSH: return addBrush({BS_SOLID, RGB(192, 192, 192), 0}, true);
    case GRAY_BRUSH: return addBrush({BS_SOLID, RGB(128, 128, 128), 0}, true);
    case DKGRAY_BRUSH: return addBrush({BS_SOLID, RGB(64, 64, 64), 0}, true);
    case BLACK_BRUSH: return addBrush({BS_SOLID, RGB(0, 0, 0), 0}, true);
    case NULL_BRUSH: return addBrush({BS_NULL, 0, 0}, true);
    case WHITE_PEN: return addPen({PS_SOLID, {0, 0}, RGB(255, 255, 255)}, true);
    case BLACK_PEN: return addPen({PS_SOLID, {0, 0}, RGB(0, 0, 0)}, true);
    case NULL_PEN: return addPen({PS_NULL, {0, 0}, 0}, true);
    case DC_BRUSH: {
      // Built here rather than through addBrush so that followsDC is set before the object gets
      // its handle.
      auto brush = std::make_shared<Brush>(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0});
      brush->followsDC = true;
      return addObject(brush, true);
    }
    case DC_PEN: {
      auto pen = std::make_shared<Pen>(LOGPEN{PS_SOLID, {0, 0}, RGB(0, 0, 0)});
      pen->followsDC = true;
      return addObject(pen, true);
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: return makeStockFont(index);
    default: return nullptr;
  }
}

// Relies on DC_PEN being the highest stock index; a higher one would need a larger table.
constexpr int stockObjectCount = DC_PEN + 1;

}  // namespace

int Pen::describe(int size, void* buffer) const { return copyOut(log, size, buffer); }
int Brush::describe(int size, void* buffer) const { return copyOut(log, size, buffer); }

std::shared_ptr<Brush> brushFromHandle(HBRUSH handle) {
  auto value = reinterpret_cast<std::uintptr_t>(handle);
  // Small values are colour numbers plus one, so 1 means colour index 0. They are swapped for the
  // real brush handle before the lookup.
  if (value >= 1 && value <= systemColorCount) {
    handle = GetSysColorBrush(static_cast<int>(value) - 1);
  }
  return findAs<Brush>(handle);
}

}  // namespace platform::gdi

using namespace platform::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN log{static_cast<UINT>(style), {width, 0}, color};
  return CreatePenIndirect(&log);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  // Only the bits under PS_STYLE_MASK are checked.
  if (pen == nullptr || (pen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGPEN log = *pen;
  // A negative width becomes 0, and y is cleared so GetObject returns a predictable value.
  log.lopnWidth.x = std::max<LONG>(log.lopnWidth.x, 0);
  log.lopnWidth.y = 0;
  return static_cast<HPEN>(addPen(log));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH log{BS_SOLID, color, 0};
  return CreateBrushIndirect(&log);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  // A negative hatch turns into a huge unsigned value and fails the range check in
  // CreateBrushIndirect.
  LOGBRUSH log{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
  return CreateBrushIndirect(&log);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  LOGBRUSH log{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
  return CreateBrushIndirect(&log);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (brush == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_shared<Brush>(*brush);
  switch (brush->lbStyle) {
    case BS_SOLID:
    case BS_NULL: break;
    case BS_HATCHED:
      if (brush->lbHatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      break;
    case BS_PATTERN: {
      // Here lbHatch carries a bitmap handle. A handle of another type fails the cast and is
      // refused like an unknown one.
      auto source = findAs<Bitmap>(reinterpret_cast<HGDIOBJ>(brush->lbHatch));
      if (!source) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      // The copy makes the brush independent of the source bitmap, which may be changed or deleted
      // afterwards.
      object->pattern = source->copy();
      break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
  return static_cast<HBRUSH>(addObject(object));
}

HGDIOBJ GetStockObject(int index) {
  // Filled on the first call, exactly once even when threads race, so an index gives the same
  // handle for the life of the process.
  static const std::array<HGDIOBJ, stockObjectCount> stock = [] {
    std::array<HGDIOBJ, stockObjectCount> objects{};
    for (int i = 0; i < stockObjectCount; ++i) objects[static_cast<std::size_t>(i)] = makeStockObject(i);
    return objects;
  }();
  if (index < 0 || index >= stockObjectCount) return nullptr;
  return stock[static_cast<std::size_t>(index)];
}

BOOL DeleteObject(HGDIOBJ object) {
  auto found = findObject(object);
  // DCs are refused here, since they are removed through DeleteDC.
  if (!found || found->type() == OBJ_DC || found->type() == OBJ_MEMDC) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Also TRUE for stock objects and for objects still selected, whose removal is put off.
  return removeObject(object) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
  auto found = findObject(object);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The object's own type decides what is copied; a 0 from describe leaves the last error as it
  // was.
  return found->describe(size, buffer);
}

DWORD GetObjectType(HGDIOBJ object) {
  auto found = findObject(object);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return found->type();
}

// Only reports whether the handle is known; the object is left unchanged.
BOOL UnrealizeObject(HGDIOBJ object) { return findObject(object) ? TRUE : FALSE; }
