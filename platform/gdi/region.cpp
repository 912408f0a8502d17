/*
 * Carries out the region calls by turning each HRGN into a shared Region object and working on the
 * RegionValue inside it, which wraps a cairo region. Win32 rectangles hold right and bottom edges
 * while cairo's hold a width and height, so rectangles pass through cairoRect on the way in and
 * winRect on the way out. Calls that change a region replace or alter the value inside the object,
 * so its handle stays the same. The combining, moving and box calls answer a kind worked out from
 * the number of rectangles.
 */
#include "platform/gdi/region.h"

#include <algorithm>

#include "platform/core/lasterror.h"
#include "platform/gdi/regionimpl.h"

namespace platform::gdi {

namespace {

// Sorts the edges first so that width and height never come out negative: {10, 5, 2, 9} becomes x
// 2, y 5, width 8, height 4.
cairo_rectangle_int_t cairoRect(const RECT& rect) {
  int left = std::min(rect.left, rect.right);
  int top = std::min(rect.top, rect.bottom);
  int right = std::max(rect.left, rect.right);
  int bottom = std::max(rect.top, rect.bottom);
  return {left, top, right - left, bottom - top};
}

RECT winRect(const cairo_rectangle_int_t& rect) {
  return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

}  // namespace

RegionValue::RegionValue(const RECT& rect) {
  cairo_rectangle_int_t area = cairoRect(rect);
  region_ = cairo_region_create_rectangle(&area);
}

RegionValue& RegionValue::operator=(const RegionValue& other) {
  if (this != &other) {
    // The copy is taken before the old region is destroyed, so region_ goes straight from one
    // owned region to another.
    cairo_region_t* copy = cairo_region_copy(other.region_);
    cairo_region_destroy(region_);
    region_ = copy;
  }
  return *this;
}

RECT RegionValue::box() const {
  if (empty()) return {0, 0, 0, 0};
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(region_, &extents);
  return winRect(extents);
}

RECT RegionValue::rect(int index) const {
  cairo_rectangle_int_t area;
  cairo_region_get_rectangle(region_, index, &area);
  return winRect(area);
}

int RegionValue::kind() const {
  int count = rectCount();
  return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void RegionValue::intersect(const RECT& rect) {
  cairo_rectangle_int_t area = cairoRect(rect);
  cairo_region_intersect_rectangle(region_, &area);
}

// Full and partial cover both count; only a rectangle wholly outside the region answers false.
bool RegionValue::overlaps(const RECT& rect) const {
  cairo_rectangle_int_t area = cairoRect(rect);
  return cairo_region_contains_rectangle(region_, &area) != CAIRO_REGION_OVERLAP_OUT;
}

bool combineRegions(RegionValue& target, const RegionValue& a, const RegionValue& b, int mode) {
  // Working on a copy of a lets target be the same object as a or b, and leaves target unchanged
  // when the mode is unknown. With a = (0,0,10,10) and b = (0,0,5,10), RGN_DIFF gives (5,0,10,10).
  RegionValue result(a);
  switch (mode) {
    case RGN_AND: result.intersect(b); break;
    case RGN_OR: result.unite(b); break;
    case RGN_XOR: result.exclusiveOr(b); break;
    case RGN_DIFF: result.subtract(b); break;
    case RGN_COPY: break;
    default: return false;
  }
  target = result;
  return true;
}

}  // namespace platform::gdi

using platform::gdi::findAs;
using platform::gdi::Region;

namespace {

std::shared_ptr<Region> findRegion(HRGN handle) {
  auto region = findAs<Region>(handle);
  if (!region) SetLastError(ERROR_INVALID_HANDLE);
  return region;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  RECT rect{left, top, right, bottom};
  return static_cast<HRGN>(platform::gdi::addObject(std::make_shared<Region>(rect)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  auto found = findRegion(region);
  if (!found) return FALSE;
  found->value = platform::gdi::RegionValue(RECT{left, top, right, bottom});
  return TRUE;
}

int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode) {
  auto target = findRegion(destination);
  auto first = findRegion(a);
  // For RGN_COPY the handle b is not looked up, so a null or stale b neither fails the call nor
  // sets an error.
  auto second = mode == RGN_COPY ? first : findRegion(b);
  if (!target || !first || !second) return ERROR;
  if (!platform::gdi::combineRegions(target->value, first->value, second->value, mode)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  return target->value.kind();
}

int OffsetRgn(HRGN region, int dx, int dy) {
  auto found = findRegion(region);
  if (!found) return ERROR;
  found->value.offset(dx, dy);
  return found->value.kind();
}

BOOL PtInRegion(HRGN region, int x, int y) {
  auto found = findRegion(region);
  return found && found->value.contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  auto found = findRegion(region);
  // An empty rectangle holds no pixels. It has to be turned away here, because cairoRect would
  // turn a reversed one into a real area.
  if (!found || rect == nullptr || IsRectEmpty(rect)) return FALSE;
  return found->value.overlaps(*rect) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, LPRECT box) {
  auto found = findRegion(region);
  if (!found || box == nullptr) return ERROR;
  *box = found->value.box();
  return found->value.kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto first = findRegion(a);
  auto second = findRegion(b);
  if (!first || !second) return ERROR;
  return first->value == second->value ? TRUE : FALSE;
}

namespace platform {

std::vector<RECT> regionRects(HRGN region) {
  std::vector<RECT> rects;
  auto found = gdi::findAs<gdi::Region>(region);
  // This lookup bypasses findRegion, so an unknown handle gives an empty list and no error is set
  // here.
  if (!found) return rects;
  for (int i = 0; i < found->value.rectCount(); ++i) rects.push_back(found->value.rect(i));
  return rects;
}

}  // namespace platform
