/*
 * Tests and intersects rectangles of cells by plain comparison of inclusive bounds; nothing is
 * checked on storing, so a caller asks IsValid itself.
 */
#include "brimla/grid/cellrange.h"

#include <algorithm>

void CCellRange::Set(int minRow, int minCol, int maxRow, int maxCol) {
  minRow_ = minRow;
  minCol_ = minCol;
  maxRow_ = maxRow;
  maxCol_ = maxCol;
}

bool CCellRange::IsValid() const {
  return minRow_ >= 0 && minCol_ >= 0 && maxRow_ >= 0 && maxCol_ >= 0 && minRow_ <= maxRow_ && minCol_ <= maxCol_;
}

bool CCellRange::InRange(int row, int col) const {
  return row >= minRow_ && row <= maxRow_ && col >= minCol_ && col <= maxCol_;
}

bool CCellRange::InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }

// Ranges without a common cell cross over: rows 0 to 2 and 5 to 7 give 5 to 2, which fails
// IsValid.
CCellRange CCellRange::Intersect(const CCellRange& other) const {
  return CCellRange(std::max(minRow_, other.minRow_), std::max(minCol_, other.minCol_),
                    std::min(maxRow_, other.maxRow_), std::min(maxCol_, other.maxCol_));
}
