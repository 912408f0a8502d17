/*
 * Checks with tables of values, no grid or window needed, that a range is ordered and inclusive of
 * both corners, and that a default cell id names no cell.
 */
#include <gtest/gtest.h>

#include "brimla/grid/cellrange.h"

namespace {

TEST(CellRange, ValidityContainmentAndIntersection) {
  struct Case {
    const char* what;
    CCellRange range;
    bool valid;
  };
  const Case validity[] = {
      {"empty", CCellRange(), false},
      {"one cell", CCellRange(2, 3, 2, 3), true},
      {"block", CCellRange(1, 1, 4, 2), true},
      {"rows reversed", CCellRange(4, 1, 1, 2), false},
      {"columns reversed", CCellRange(1, 2, 4, 1), false},
      {"negative maximum", CCellRange(0, 0, -1, 3), false},
  };
  for (const Case& c : validity) EXPECT_EQ(c.range.IsValid(), c.valid) << c.what;

  const CCellRange block(1, 1, 4, 2);
  struct Inside {
    CCellID cell;
    bool inside;
  };
  const Inside inside[] = {{{1, 1}, true}, {{4, 2}, true}, {{0, 1}, false}, {{5, 2}, false}, {{2, 3}, false}};
  for (const Inside& c : inside) {
    EXPECT_EQ(block.InRange(c.cell), c.inside) << c.cell.row << "," << c.cell.col;
    EXPECT_EQ(block.InRange(c.cell.row, c.cell.col), c.inside) << c.cell.row << "," << c.cell.col;
  }

  // Rows 1..4 meet 3..9 in 3..4, and columns 1..2 meet 0..1 in 1..1. Rows 1..4 and 6..9 share
  // nothing, which the caller learns only from the result being invalid.
  EXPECT_EQ(block.Intersect(CCellRange(3, 0, 9, 1)), CCellRange(3, 1, 4, 1));
  EXPECT_FALSE(block.Intersect(CCellRange(6, 0, 9, 9)).IsValid());
}

TEST(CellId, DefaultIsNoCellAndEqualityTakesBothParts) {
  EXPECT_FALSE(CCellID().IsValid());
  EXPECT_EQ(CCellID(), CCellID(-1, -1));
  EXPECT_TRUE(CCellID(0, 0).IsValid());
  EXPECT_FALSE(CCellID(0, -1).IsValid());
  // Swapped parts tell a true comparison from one that merely combines row and column.
  EXPECT_FALSE(CCellID(1, 2) == CCellID(2, 1));
}

}  // namespace
