// Internal to platform/gdi: a region value over cairo_region_t, and the region object behind an HRGN.
// Only the platform/gdi sources include this header.
#pragma once

#include <cairo.h>

#include "platform/core/geometry.h"
#include "platform/gdi/gdiobject.h"

namespace platform::gdi {

// An owned cairo region with value semantics; never null.
class RegionValue {
 public:
  RegionValue() : region_(cairo_region_create()) {}
  explicit RegionValue(const RECT& rect);
  RegionValue(const RegionValue& other) : region_(cairo_region_copy(other.region_)) {}
  RegionValue& operator=(const RegionValue& other);
  ~RegionValue() { cairo_region_destroy(region_); }

  cairo_region_t* get() const { return region_; }
  bool empty() const { return cairo_region_is_empty(region_) != 0; }
  RECT box() const;
  int rectCount() const { return cairo_region_num_rectangles(region_); }
  RECT rect(int index) const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int kind() const;
  void intersect(const RegionValue& other) { cairo_region_intersect(region_, other.region_); }
  void intersect(const RECT& rect);
  void unite(const RegionValue& other) { cairo_region_union(region_, other.region_); }
  void subtract(const RegionValue& other) { cairo_region_subtract(region_, other.region_); }
  void exclusiveOr(const RegionValue& other) { cairo_region_xor(region_, other.region_); }
  void offset(int dx, int dy) { cairo_region_translate(region_, dx, dy); }
  bool contains(int x, int y) const { return cairo_region_contains_point(region_, x, y) != 0; }
  bool overlaps(const RECT& rect) const;
  bool operator==(const RegionValue& other) const { return cairo_region_equal(region_, other.region_) != 0; }

 private:
  cairo_region_t* region_;
};

class Region : public GdiObject {
 public:
  Region() : GdiObject(OBJ_REGION) {}
  explicit Region(const RECT& rect) : GdiObject(OBJ_REGION), value(rect) {}
  RegionValue value;
};

// Combines `mode` (RGN_AND ... RGN_COPY) of a and b into target; answers false for an unknown mode.
bool combineRegions(RegionValue& target, const RegionValue& a, const RegionValue& b, int mode);

}  // namespace platform::gdi
