/*
 * Checks rectangle, point and size arithmetic in its two forms, the Win32 functions on RECT and
 * the classes CRect, CPoint and CSize. Most tests run a table of cases, and where both forms exist
 * the same case goes through each, so that they can't drift apart. Results are compared by
 * sameRect, which relies on EqualRect and prints both rectangles through the stream operator when
 * they differ. The tests share no state, so their order doesn't matter.
 */
#include "platform/core/geometry.h"

#include <gtest/gtest.h>

#include <ostream>

// Found by argument-dependent lookup, so it lives beside RECT in the global namespace.
static std::ostream& operator<<(std::ostream& out, const RECT& rect) {
  return out << "(" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << ")";
}

namespace {

::testing::AssertionResult sameRect(const RECT& actual, const RECT& expected) {
  if (EqualRect(&actual, &expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " instead of " << expected;
}

}  // namespace

TEST(GeometryTest, RectanglesAreHalfOpen) {
  // Left and top belong to the rectangle, right and bottom don't: x runs from 10 to 29 and y from
  // 20 to 39. That is why the width is simply 30 - 10 = 20, with no one added.
  const RECT rect{10, 20, 30, 40};
  struct Case {
    const char* name;
    POINT point;
    BOOL inside;
  };
  const Case cases[] = {
      {"top left corner", {10, 20}, TRUE},
      {"bottom right inside", {29, 39}, TRUE},
      {"centre", {20, 30}, TRUE},
      {"right edge", {30, 30}, FALSE},
      {"bottom edge", {20, 40}, FALSE},
      {"bottom right corner", {30, 40}, FALSE},
      {"left of it", {9, 30}, FALSE},
      {"above it", {20, 19}, FALSE},
      {"bottom left inside", {10, 39}, TRUE},
      {"top right inside", {29, 20}, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PtInRect(&rect, c.point), c.inside) << c.point.x << "," << c.point.y;
    EXPECT_EQ(CRect(rect).PtInRect(c.point), c.inside) << c.point.x << "," << c.point.y;
  }
  EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
  // With left equal to right no x satisfies 5 <= x < 5, so even the rectangle's own top left
  // corner is outside.
  const RECT empty{5, 5, 5, 10};
  EXPECT_FALSE(PtInRect(&empty, POINT{5, 5}));
  EXPECT_EQ(CRect(rect).Width(), 20);
  EXPECT_EQ(CRect(rect).Height(), 20);
}

TEST(GeometryTest, EmptyWhenWidthOrHeightIsNotPositive) {
  struct Case {
    const char* name;
    RECT rect;
    BOOL empty;
  };
  // Only the differences count, not the signs: {-3,-3,-1,-2} is 2 wide and 1 high and so not
  // empty, while {5,0,4,10} has a width of -1 and is.
  const Case cases[] = {
      {"all zero", {0, 0, 0, 0}, TRUE},
      {"one pixel", {0, 0, 1, 1}, FALSE},
      {"zero height", {0, 0, 1, 0}, TRUE},
      {"zero width", {0, 0, 0, 1}, TRUE},
      {"inverted width", {5, 0, 4, 10}, TRUE},
      {"inverted height", {0, 5, 10, 4}, TRUE},
      {"negative coordinates", {-3, -3, -1, -2}, FALSE},
      {"a point", {7, 7, 7, 7}, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsRectEmpty(&c.rect), c.empty) << c.rect;
    EXPECT_EQ(CRect(c.rect).IsRectEmpty(), c.empty) << c.rect;
  }
  EXPECT_TRUE(IsRectEmpty(nullptr));
  // Null is narrower than empty: all four edges must be zero. The point at 7,7 has no area but
  // isn't null.
  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_FALSE(CRect(7, 7, 7, 7).IsRectNull());
}

TEST(GeometryTest, IntersectionIsTheOverlapAndNothingForTouchingEmptyOrInvertedRectangles) {
  struct Case {
    const char* name;
    RECT a;
    RECT b;
    BOOL answer;
    RECT result;
  };
  // The overlap takes the larger left and top and the smaller right and bottom. For {-5,-5,5,5}
  // and {-10,0,0,10} that gives -5, 0, 0, 5. For the inverted source it gives a left of 12 and a
  // right of 8, which is nothing.
  const Case cases[] = {
      {"overlapping corners", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
      {"one inside the other", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
      {"sharing a vertical edge is no overlap", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},
      {"sharing a horizontal edge", {0, 0, 10, 10}, {0, 10, 10, 20}, FALSE, {0, 0, 0, 0}},
      {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}},
      {"an empty source", {0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}},
      {"an inverted source", {0, 0, 10, 10}, {12, 2, 8, 6}, FALSE, {0, 0, 0, 0}},
      {"negative coordinates", {-5, -5, 5, 5}, {-10, 0, 0, 10}, TRUE, {-5, 0, 0, 5}},
  };
  for (const Case& c : cases) {
    // The 99s show that the result is written in the FALSE cases too: it must come back as all
    // zeros, not as it was.
    RECT result{99, 99, 99, 99};
    EXPECT_EQ(IntersectRect(&result, &c.a, &c.b), c.answer) << c.name;
    EXPECT_TRUE(sameRect(result, c.result)) << c.name;
    // The operator gets the operands the other way round, so this also checks that their order
    // makes no difference.
    EXPECT_TRUE(sameRect(CRect(c.b) & c.a, c.result)) << c.name;
    CRect inPlace(c.a);
    inPlace &= c.b;
    EXPECT_TRUE(sameRect(inPlace, c.result)) << c.name;
  }
}

TEST(GeometryTest, UnionSpansBothAndLeavesOutAnEmptyRectangle) {
  struct Case {
    const char* name;
    RECT a;
    RECT b;
    BOOL answer;
    RECT result;
  };
  // The union takes the smallest left and top and the largest right and bottom, so it also covers
  // the gap between rectangles that are apart. An empty one must be dropped first:
  // {100,100,100,200} would otherwise stretch {0,0,10,10} to {0,0,100,200}.
  const Case cases[] = {
      {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {0, 0, 15, 15}},
      {"apart", {0, 0, 10, 10}, {20, 30, 40, 50}, TRUE, {0, 0, 40, 50}},
      {"the empty one is left out", {0, 0, 10, 10}, {100, 100, 100, 200}, TRUE, {0, 0, 10, 10}},
      {"an empty first one is left out", {-50, -50, -50, -50}, {1, 2, 3, 4}, TRUE, {1, 2, 3, 4}},
      {"both empty", {5, 5, 5, 5}, {9, 0, 1, 4}, FALSE, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    RECT result{99, 99, 99, 99};
    EXPECT_EQ(UnionRect(&result, &c.a, &c.b), c.answer) << c.name;
    EXPECT_TRUE(sameRect(result, c.result)) << c.name;
    EXPECT_TRUE(sameRect(CRect(c.b) | c.a, c.result)) << c.name;
    CRect inPlace(c.a);
    inPlace |= c.b;
    EXPECT_TRUE(sameRect(inPlace, c.result)) << c.name;
  }
}

TEST(GeometryTest, SubtractionTakesOnlyWholeStrips) {
  struct Case {
    const char* name;
    RECT from;
    RECT part;
    BOOL answer;
    RECT result;
  };
  // The answer must be one rectangle, so a part is cut off only if the overlap spans the full
  // width or height and lies at an edge. {-5,-5,15,4} overlaps in {0,0,10,4}, which moves the top
  // to 4. A middle strip or a hole leaves the source whole. TRUE means that something remains, not
  // that something was cut.
  const Case cases[] = {
      {"a full-width strip at the top", {0, 0, 10, 10}, {-5, -5, 15, 4}, TRUE, {0, 4, 10, 10}},
      {"a full-width strip at the bottom", {0, 0, 10, 10}, {0, 6, 10, 10}, TRUE, {0, 0, 10, 6}},
      {"a full-height strip at the left", {0, 0, 10, 10}, {-1, -1, 3, 11}, TRUE, {3, 0, 10, 10}},
      {"a full-height strip at the right", {0, 0, 10, 10}, {7, 0, 10, 10}, TRUE, {0, 0, 7, 10}},
      {"a middle strip leaves two pieces", {0, 0, 10, 10}, {0, 3, 10, 6}, TRUE, {0, 0, 10, 10}},
      {"a hole", {0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},
      {"no overlap", {0, 0, 10, 10}, {20, 20, 30, 30}, TRUE, {0, 0, 10, 10}},
      {"all of it", {0, 0, 10, 10}, {-1, -1, 11, 11}, FALSE, {0, 0, 0, 0}},
      {"nothing to start with", {4, 4, 4, 9}, {0, 0, 1, 1}, FALSE, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    RECT result{99, 99, 99, 99};
    EXPECT_EQ(SubtractRect(&result, &c.from, &c.part), c.answer) << c.name;
    EXPECT_TRUE(sameRect(result, c.result)) << c.name;
  }
}

TEST(GeometryTest, Win32FunctionsRefuseNullAndEditInPlace) {
  RECT rect;
  EXPECT_TRUE(SetRect(&rect, 1, 2, 3, 4));
  EXPECT_TRUE(OffsetRect(&rect, 10, -2));
  EXPECT_TRUE(sameRect(rect, RECT{11, 0, 13, 2}));
  // Left 11 - 1 = 10 and right 13 + 1 = 14, while the negative height pulls top and bottom
  // together at 1. The rectangle is now empty, yet keeps its edges.
  EXPECT_TRUE(InflateRect(&rect, 1, -1));
  EXPECT_TRUE(sameRect(rect, RECT{10, 1, 14, 1}));
  RECT copy;
  EXPECT_TRUE(CopyRect(&copy, &rect));
  EXPECT_TRUE(EqualRect(&copy, &rect));
  EXPECT_TRUE(SetRectEmpty(&copy));
  // Both are empty, but equality compares the four edges, not the areas.
  EXPECT_FALSE(EqualRect(&copy, &rect));
  EXPECT_FALSE(EqualRect(&copy, nullptr));
  EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
  EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
  EXPECT_FALSE(InflateRect(nullptr, 1, 1));
  EXPECT_FALSE(CopyRect(&copy, nullptr));
  EXPECT_FALSE(IntersectRect(nullptr, &rect, &rect));
  EXPECT_FALSE(UnionRect(&copy, nullptr, &rect));
}

TEST(GeometryTest, CRectOperators) {
  const CRect base(10, 20, 30, 40);
  EXPECT_TRUE(base == CRect(10, 20, 30, 40));
  EXPECT_TRUE(base != CRect(10, 20, 30, 41));
  EXPECT_TRUE(base.EqualRect(CRect(10, 20, 30, 40)));

  CRect rect = base;
  rect += CPoint(1, 2);
  EXPECT_TRUE(sameRect(rect, RECT{11, 22, 31, 42}));
  rect -= CSize(1, 2);
  EXPECT_TRUE(sameRect(rect, base));
  // Adding a rectangle pointer doesn't move the rectangle: each side goes outward by its own
  // field, so 10 - 1 = 9, 20 - 2 = 18, 30 + 3 = 33 and 40 + 4 = 44. Subtracting brings the sides
  // back in.
  const RECT sides{1, 2, 3, 4};
  rect += &sides;
  EXPECT_TRUE(sameRect(rect, RECT{9, 18, 33, 44}));
  rect -= &sides;
  EXPECT_TRUE(sameRect(rect, base));

  EXPECT_TRUE(sameRect(base + CPoint(5, 5), RECT{15, 25, 35, 45}));
  EXPECT_TRUE(sameRect(base - CPoint(5, 5), RECT{5, 15, 25, 35}));
  EXPECT_TRUE(sameRect(base + CSize(-10, 0), RECT{0, 20, 20, 40}));
  EXPECT_TRUE(sameRect(base - CSize(0, 20), RECT{10, 0, 30, 20}));
  EXPECT_TRUE(sameRect(base + &sides, RECT{9, 18, 33, 44}));
  EXPECT_TRUE(sameRect(base - &sides, RECT{11, 22, 27, 36}));
  // With a point or size on the left the same pointer means something else: the rectangle it
  // points to is moved, not widened.
  EXPECT_TRUE(sameRect(CPoint(1, 1) + &sides, RECT{2, 3, 4, 5}));
  EXPECT_TRUE(sameRect(CSize(1, 1) - &sides, RECT{0, 1, 2, 3}));
}

TEST(GeometryTest, CRectShapingMembers) {
  CRect rect(10, 20, 30, 40);
  // TopLeft and BottomRight give access to the rectangle's own corners, not copies, so assigning
  // or offsetting them changes rect itself.
  rect.TopLeft() = CPoint(0, 5);
  rect.BottomRight().Offset(1, 1);
  EXPECT_TRUE(sameRect(rect, RECT{0, 5, 31, 41}));
  EXPECT_EQ(rect.TopLeft(), CPoint(0, 5));
  EXPECT_EQ(rect.Size(), CSize(31, 36));
  EXPECT_EQ(CRect(0, 0, 5, 7).CenterPoint(), CPoint(2, 3));
  // Halves are cut toward zero: -5 / 2 is -2 and -7 / 2 is -3. Halving by a right shift would give
  // -3 and -4.
  EXPECT_EQ(CRect(-5, -7, 0, 0).CenterPoint(), CPoint(-2, -3));

  rect.SetRect(0, 0, 10, 10);
  rect.InflateRect(1, 2);
  EXPECT_TRUE(sameRect(rect, RECT{-1, -2, 11, 12}));
  rect.DeflateRect(CSize(1, 2));
  EXPECT_TRUE(sameRect(rect, RECT{0, 0, 10, 10}));
  // With two arguments opposite sides move by the same amount; with four, left, top, right and
  // bottom each have their own.
  rect.InflateRect(1, 2, 3, 4);
  EXPECT_TRUE(sameRect(rect, RECT{-1, -2, 13, 14}));
  rect.DeflateRect(1, 2, 3, 4);
  EXPECT_TRUE(sameRect(rect, RECT{0, 0, 10, 10}));
  rect.DeflateRect(2, 3);
  EXPECT_TRUE(sameRect(rect, RECT{2, 3, 8, 7}));

  // The moves set the left or top edge and carry the opposite one along, so the size stays 6 by 4
  // through all three.
  rect.MoveToX(100);
  EXPECT_TRUE(sameRect(rect, RECT{100, 3, 106, 7}));
  rect.MoveToY(-4);
  EXPECT_TRUE(sameRect(rect, RECT{100, -4, 106, 0}));
  rect.MoveToXY(CPoint(1, 1));
  EXPECT_TRUE(sameRect(rect, RECT{1, 1, 7, 5}));

  CRect inverted(10, 10, 0, 0);
  // Normalizing swaps the sides that are the wrong way round. SwapLeftRight swaps without looking,
  // so it inverts the rectangle again.
  inverted.NormalizeRect();
  EXPECT_TRUE(sameRect(inverted, RECT{0, 0, 10, 10}));
  inverted.SwapLeftRight();
  EXPECT_TRUE(sameRect(inverted, RECT{10, 0, 0, 10}));

  ::OffsetRect(rect, 1, 0);  // through operator LPRECT
  // A const object can only use the const conversion, so this reference is what brings operator
  // LPCRECT into the test.
  const CRect& constant = rect;
  EXPECT_TRUE(::EqualRect(constant, CRect(2, 1, 8, 5)));  // through operator LPCRECT
  rect.SetRectEmpty();
  EXPECT_TRUE(rect.IsRectNull());
}

TEST(GeometryTest, PointAndSizeArithmetic) {
  const CPoint a(3, 4);
  const CPoint b(10, 20);
  // The result type depends on the operands: a point less a point is a size, a point plus a point
  // is again a point.
  EXPECT_EQ(b - a, CSize(7, 16));
  EXPECT_EQ(a + b, CPoint(13, 24));
  EXPECT_EQ(a + CSize(1, -1), CPoint(4, 3));
  EXPECT_EQ(a - CSize(1, -1), CPoint(2, 5));
  EXPECT_EQ(-a, CPoint(-3, -4));
  // (3,4) becomes (4,5), then (2,3), then (12,3); a itself must stay as it was.
  CPoint moving = a;
  moving += CSize(1, 1);
  moving -= CPoint(2, 2);
  moving.Offset(CSize(10, 0));
  EXPECT_EQ(moving, CPoint(12, 3));
  EXPECT_NE(moving, a);

  const CSize s(5, 6);
  EXPECT_EQ(s + CSize(1, 1), CSize(6, 7));
  EXPECT_EQ(s - CSize(1, 1), CSize(4, 5));
  EXPECT_EQ(-s, CSize(-5, -6));
  EXPECT_EQ(s + a, CPoint(8, 10));
  EXPECT_EQ(s - a, CPoint(2, 2));

  // Packed coordinates, as mouse messages carry them, are signed 16-bit values.
  EXPECT_EQ(CPoint(MAKELPARAM(-5, 700)), CPoint(-5, 700));
  // The high word holds -2 as 0xFFFE and must be sign-extended; taken as unsigned it would read
  // 65534.
  EXPECT_EQ(CSize(static_cast<DWORD>(MAKELONG(300, -2))), CSize(300, -2));
}
