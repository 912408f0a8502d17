// Internal to platform/gdi: the object table behind every GDI handle, and the pen and brush objects.
// Only the platform/gdi sources include this header.
//
// The table maps handles to shared objects under one mutex. A DC holds the objects it has selected (and
// those in its SaveDC states) through Selection values; while any exists, DeleteObject only marks the
// object, and the last Selection to go takes the handle out of the table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdiobjects.h"

namespace platform::gdi {

class GdiObject {
 public:
  explicit GdiObject(DWORD type) : type_(type) {}
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  virtual ~GdiObject() = default;

  DWORD type() const { return type_; }
  HGDIOBJ handle() const { return handle_; }
  bool isStock() const { return stock_; }
  // What GetObject copies out; the size needed for a null buffer.
  virtual int describe(int size, void* buffer) const;

 private:
  friend class ObjectTable;
  DWORD type_;
  HGDIOBJ handle_ = nullptr;
  bool stock_ = false;
  int selections_ = 0;
  bool deletePending_ = false;
};

// Adds an object and answers its new handle. Stock objects are never deleted.
HGDIOBJ addObject(std::shared_ptr<GdiObject> object, bool stock = false);
std::shared_ptr<GdiObject> findObject(HGDIOBJ handle);
template <class T>
std::shared_ptr<T> findAs(HGDIOBJ handle) {
  return std::dynamic_pointer_cast<T>(findObject(handle));
}
// Takes a handle out of the table (DeleteObject, DeleteDC); deferred while the object is selected.
// False for an unknown handle.
bool removeObject(HGDIOBJ handle);

// A DC's hold on a selected object.
class Selection {
 public:
  Selection() = default;
  explicit Selection(std::shared_ptr<GdiObject> object);
  Selection(const Selection& other);
  Selection& operator=(const Selection& other);
  ~Selection();

  GdiObject* get() const { return object_.get(); }
  const std::shared_ptr<GdiObject>& shared() const { return object_; }
  template <class T>
  T* as() const {
    return static_cast<T*>(object_.get());
  }
  HGDIOBJ handle() const { return object_ ? object_->handle() : nullptr; }

 private:
  void release();
  std::shared_ptr<GdiObject> object_;
};

class Pen : public GdiObject {
 public:
  explicit Pen(const LOGPEN& pen) : GdiObject(OBJ_PEN), log(pen) {}
  int describe(int size, void* buffer) const override;
  UINT style() const { return log.lopnStyle & PS_STYLE_MASK; }
  LOGPEN log;
  bool followsDC = false;  // DC_PEN: drawn in the DC's pen colour
};

class Bitmap;

class Brush : public GdiObject {
 public:
  explicit Brush(const LOGBRUSH& brush) : GdiObject(OBJ_BRUSH), log(brush) {}
  int describe(int size, void* buffer) const override;
  LOGBRUSH log;
  bool followsDC = false;  // DC_BRUSH: drawn in the DC's brush colour
  // The brush's own copy of a pattern bitmap (BS_PATTERN).
  std::shared_ptr<Bitmap> pattern;
};

// The brush a handle names, including the system colour brushes given as (HBRUSH)(COLOR_* + 1); null for
// an unknown handle.
std::shared_ptr<Brush> brushFromHandle(HBRUSH handle);

}  // namespace platform::gdi
