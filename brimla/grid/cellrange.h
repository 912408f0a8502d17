// CCellRange: a rectangle of grid cells by its minimum and maximum row and column, both ends included;
// (-1, -1, -1, -1), the default, is the empty range. A plain value: any thread, no failure.
#pragma once

#include "brimla/grid/cellid.h"

class CCellRange {
 public:
  constexpr CCellRange() = default;
  constexpr CCellRange(int minRow, int minCol, int maxRow, int maxCol)
      : minRow_(minRow), minCol_(minCol), maxRow_(maxRow), maxCol_(maxCol) {}

  void Set(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1);

  // All four bounds 0 or more, the maxima not below the minima.
  bool IsValid() const;
  bool InRange(int row, int col) const;
  bool InRange(const CCellID& cell) const;
  // The larger minima and the smaller maxima of the two.
  CCellRange Intersect(const CCellRange& other) const;

  CCellID GetTopLeft() const { return CCellID(minRow_, minCol_); }
  int GetMinRow() const { return minRow_; }
  void SetMinRow(int row) { minRow_ = row; }
  int GetMinCol() const { return minCol_; }
  void SetMinCol(int col) { minCol_ = col; }
  int GetMaxRow() const { return maxRow_; }
  void SetMaxRow(int row) { maxRow_ = row; }
  int GetMaxCol() const { return maxCol_; }
  void SetMaxCol(int col) { maxCol_ = col; }

  bool operator==(const CCellRange& other) const = default;

 private:
  int minRow_ = -1;
  int minCol_ = -1;
  int maxRow_ = -1;
  int maxCol_ = -1;
};
