// Points, sizes and rectangles of the Win32 programming model: the POINT, SIZE and RECT records, the Win32
// rectangle functions and the MFC value classes CPoint, CSize and CRect built on them.
//
// Rectangles are half-open: a rectangle contains the points with left <= x < right and top <= y < bottom,
// so Width() is right - left, and a rectangle whose width or height is zero or negative is empty.
// The Win32 functions answer FALSE (and change nothing) when handed a null pointer.
// All of it is plain value code with no shared state; any thread may call.
#pragma once

#include "platform/core/wintypes.h"

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

using LPPOINT = POINT*;
using PPOINT = POINT*;
using LPSIZE = SIZE*;
using PSIZE = SIZE*;
using LPRECT = RECT*;
using PRECT = RECT*;
using LPCRECT = const RECT*;

// Win32 rectangle functions.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT destination, const RECT* source);
// TRUE for a null pointer and for a rectangle whose width or height is <= 0.
BOOL IsRectEmpty(const RECT* rect);
// Includes the left and top edges, excludes the right and bottom ones.
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// Grows each side outwards by dx (left and right) and dy (top and bottom); negative values shrink.
BOOL InflateRect(LPRECT rect, int dx, int dy);
// The common part; when the two do not overlap (or either is empty) the destination becomes (0,0,0,0)
// and the answer is FALSE.
BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b);
// The smallest rectangle holding both; an empty source is ignored. FALSE (destination (0,0,0,0)) when
// both are empty.
BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b);
// All four coordinates equal.
BOOL EqualRect(const RECT* a, const RECT* b);
// What remains of `from` after taking away `part`, when that remainder is a rectangle (`part` spans the
// full width or the full height of `from` on one side); otherwise `from` unchanged. TRUE when the
// result is not empty.
BOOL SubtractRect(LPRECT destination, const RECT* from, const RECT* part);

class CSize;
class CRect;

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int initX, int initY) : POINT{initX, initY} {}
  CPoint(POINT point) : POINT(point) {}  // NOLINT: implicit as in MFC
  explicit CPoint(SIZE size) : POINT{size.cx, size.cy} {}
  // The packed point of a mouse message: x in the low word, y in the high word, both signed.
  explicit CPoint(LPARAM packed);

  void Offset(int dx, int dy) { x += dx; y += dy; }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }
  void SetPoint(int newX, int newY) { x = newX; y = newY; }

  bool operator==(POINT point) const { return x == point.x && y == point.y; }
  bool operator!=(POINT point) const { return !(*this == point); }
  void operator+=(SIZE size) { Offset(size); }
  void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
  void operator+=(POINT point) { Offset(point); }
  void operator-=(POINT point) { Offset(-point.x, -point.y); }

  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
  // The distance between two points.
  CSize operator-(POINT point) const;
  // The rectangle moved by this point.
  CRect operator+(LPCRECT rect) const;
  CRect operator-(LPCRECT rect) const;
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
  CSize(SIZE size) : SIZE(size) {}  // NOLINT: implicit as in MFC
  explicit CSize(POINT point) : SIZE{point.x, point.y} {}
  // cx from the low word, cy from the high word, both signed.
  explicit CSize(DWORD packed);

  void SetSize(int newCX, int newCY) { cx = newCX; cy = newCY; }

  bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
  bool operator!=(SIZE size) const { return !(*this == size); }
  void operator+=(SIZE size) { cx += size.cx; cy += size.cy; }
  void operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; }

  CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const { return CSize(-cx, -cy); }
  CPoint operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
  CPoint operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
  CRect operator+(LPCRECT rect) const;
  CRect operator-(LPCRECT rect) const;
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& rect) : RECT(rect) {}  // NOLINT: implicit as in MFC
  CRect(LPCRECT rect) : RECT(*rect) {}     // NOLINT
  CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  // References into the rectangle: writing through them moves that corner.
  CPoint& TopLeft() { return reinterpret_cast<CPoint*>(this)[0]; }
  CPoint& BottomRight() { return reinterpret_cast<CPoint*>(this)[1]; }
  const CPoint& TopLeft() const { return reinterpret_cast<const CPoint*>(this)[0]; }
  const CPoint& BottomRight() const { return reinterpret_cast<const CPoint*>(this)[1]; }
  // The middle, rounded towards zero as integer division does.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  operator LPRECT() { return this; }               // NOLINT: as in MFC
  operator LPCRECT() const { return this; }        // NOLINT

  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  // All four coordinates zero.
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
  BOOL EqualRect(LPCRECT rect) const { return ::EqualRect(this, rect); }

  void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
  void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() { ::SetRectEmpty(this); }
  void CopyRect(LPCRECT source) { ::CopyRect(this, source); }

  // Inflate grows outwards, Deflate shrinks inwards; the four-value forms give each side its own amount.
  void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  void InflateRect(LPCRECT sides) { InflateRect(sides->left, sides->top, sides->right, sides->bottom); }
  void InflateRect(int l, int t, int r, int b);
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
  void DeflateRect(LPCRECT sides) { DeflateRect(sides->left, sides->top, sides->right, sides->bottom); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

  void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  // Moves the rectangle keeping its size so that its left (top) edge lies at the given coordinate.
  void MoveToX(int x) { OffsetRect(x - left, 0); }
  void MoveToY(int y) { OffsetRect(0, y - top); }
  void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
  void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
  // Swaps the coordinates so that left <= right and top <= bottom.
  void NormalizeRect();
  void SwapLeftRight() { SwapLeftRight(this); }
  static void SwapLeftRight(LPRECT rect);

  BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
  BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
  BOOL SubtractRect(LPCRECT from, LPCRECT part) { return ::SubtractRect(this, from, part); }

  CRect& operator=(const RECT& rect);
  bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
  bool operator!=(const RECT& rect) const { return !(*this == rect); }
  void operator+=(POINT point) { OffsetRect(point); }
  void operator+=(SIZE size) { OffsetRect(size); }
  void operator+=(LPCRECT sides) { InflateRect(sides); }
  void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
  void operator-=(LPCRECT sides) { DeflateRect(sides); }
  void operator&=(const RECT& rect) { ::IntersectRect(this, this, &rect); }
  void operator|=(const RECT& rect) { ::UnionRect(this, this, &rect); }

  CRect operator+(POINT point) const;
  CRect operator-(POINT point) const;
  CRect operator+(SIZE size) const;
  CRect operator-(SIZE size) const;
  CRect operator+(LPCRECT sides) const;
  CRect operator-(LPCRECT sides) const;
  CRect operator&(const RECT& rect) const;
  CRect operator|(const RECT& rect) const;
};
