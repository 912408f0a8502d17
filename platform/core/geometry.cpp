/*
 * Does rectangle arithmetic on plain RECT values, then builds the point, size and rectangle
 * operators on top of it. The free functions answer FALSE for a null argument, except the
 * emptiness test, and share one idea of empty: no positive width or no positive height. Set
 * operations compute their result before writing the destination, so it may be one of the inputs.
 * Binary operators that yield a rectangle work on a copy or a fresh object and leave their
 * operands unchanged.
 */
#include "platform/core/geometry.h"

#include <algorithm>
#include <utility>

namespace {

RECT emptyRect() { return RECT{0, 0, 0, 0}; }

// Strict comparison makes reversed edges count as empty too, not just zero width or height.
bool hasArea(const RECT& rect) { return rect.right > rect.left && rect.bottom > rect.top; }

}  // namespace

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
  if (rect == nullptr) return FALSE;
  *rect = emptyRect();
  return TRUE;
}

BOOL CopyRect(LPRECT destination, const RECT* source) {
  if (destination == nullptr || source == nullptr) return FALSE;
  *destination = *source;
  return TRUE;
}

// A null pointer counts as empty, so here it answers TRUE.
BOOL IsRectEmpty(const RECT* rect) { return rect == nullptr || !hasArea(*rect); }

BOOL PtInRect(const RECT* rect, POINT point) {
  if (rect == nullptr) return FALSE;
  // Left and top edges belong to the rectangle, right and bottom do not: {0,0,10,10} holds (9,9)
  // but not (10,10).
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

// Negative amounts shrink, and edges may cross: {0,0,10,10} by -6 becomes {6,6,4,4}, which then
// counts as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (destination == nullptr || a == nullptr || b == nullptr) return FALSE;
  const RECT common{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                    std::min(a->bottom, b->bottom)};
  // Rectangles that merely touch do not intersect: {0,0,10,10} and {10,0,20,10} give left 10 and
  // right 10.
  if (!hasArea(common)) {
    *destination = emptyRect();
    return FALSE;
  }
  *destination = common;
  return TRUE;
}

BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (destination == nullptr || a == nullptr || b == nullptr) return FALSE;
  const bool aEmpty = !hasArea(*a);
  const bool bEmpty = !hasArea(*b);
  if (aEmpty && bEmpty) {
    *destination = emptyRect();
    return FALSE;
  }
  // An empty input is ignored, so its coordinates cannot stretch the result.
  if (aEmpty || bEmpty) {
    *destination = aEmpty ? *b : *a;
    return TRUE;
  }
  *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                      std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (a == nullptr || b == nullptr) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL SubtractRect(LPRECT destination, const RECT* from, const RECT* part) {
  if (destination == nullptr || from == nullptr || part == nullptr) return FALSE;
  RECT common;
  RECT rest = *from;
  if (IntersectRect(&common, from, part)) {
    // A cut happens only where the overlap spans one full dimension and reaches an edge, since the
    // remainder must be one rectangle. From {0,0,100,50}, part {60,-10,200,80} leaves {0,0,60,50},
    // while the middle strip {40,0,60,50} leaves everything.
    const bool fullWidth = common.left == from->left && common.right == from->right;
    const bool fullHeight = common.top == from->top && common.bottom == from->bottom;
    if (fullWidth && common.top == from->top) rest.top = common.bottom;
    else if (fullWidth && common.bottom == from->bottom) rest.bottom = common.top;
    else if (fullHeight && common.left == from->left) rest.left = common.right;
    else if (fullHeight && common.right == from->right) rest.right = common.left;
  }
  // Full coverage moves top down to bottom above, and this turns that into all zeros.
  if (!hasArea(rest)) rest = emptyRect();
  *destination = rest;
  return hasArea(rest) ? TRUE : FALSE;
}

// The SHORT casts keep the sign of each half: 0xFFFF0005 gives x 5 and y -1.
CPoint::CPoint(LPARAM packed)
    : POINT{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))} {}

CSize CPoint::operator-(POINT point) const { return CSize(x - point.x, y - point.y); }

CRect CPoint::operator+(LPCRECT rect) const { return CRect(rect) + *this; }

// Moves the rectangle by the negated point, so the operand order does not matter.
CRect CPoint::operator-(LPCRECT rect) const { return CRect(rect) - *this; }

CSize::CSize(DWORD packed) : SIZE{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))} {}

CRect CSize::operator+(LPCRECT rect) const { return CRect(rect) + *this; }

CRect CSize::operator-(LPCRECT rect) const { return CRect(rect) - *this; }

void CRect::InflateRect(int l, int t, int r, int b) {
  left -= l;
  top -= t;
  right += r;
  bottom += b;
}

// Puts crossed edges back in order, without which the rectangle would count as empty.
void CRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

void CRect::SwapLeftRight(LPRECT rect) { std::swap(rect->left, rect->right); }

CRect& CRect::operator=(const RECT& rect) {
  ::CopyRect(this, &rect);
  return *this;
}

CRect CRect::operator+(POINT point) const {
  CRect moved(*this);
  moved.OffsetRect(point);
  return moved;
}

CRect CRect::operator-(POINT point) const {
  CRect moved(*this);
  moved -= point;
  return moved;
}

CRect CRect::operator+(SIZE size) const {
  CRect moved(*this);
  moved.OffsetRect(size);
  return moved;
}

CRect CRect::operator-(SIZE size) const {
  CRect moved(*this);
  moved -= size;
  return moved;
}

// Here the operand holds an amount for each side and changes the size, whereas a POINT or SIZE
// moves the rectangle.
CRect CRect::operator+(LPCRECT sides) const {
  CRect grown(*this);
  grown.InflateRect(sides);
  return grown;
}

CRect CRect::operator-(LPCRECT sides) const {
  CRect shrunk(*this);
  shrunk.DeflateRect(sides);
  return shrunk;
}

// The BOOL answer is dropped; no overlap shows as an all-zero rectangle.
CRect CRect::operator&(const RECT& rect) const {
  CRect common;
  ::IntersectRect(&common, this, &rect);
  return common;
}

CRect CRect::operator|(const RECT& rect) const {
  CRect both;
  ::UnionRect(&both, this, &rect);
  return both;
}
