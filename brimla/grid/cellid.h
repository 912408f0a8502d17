// CCellID: the position of one grid cell, row then column. (-1, -1), the default, is no cell; a position is
// valid when both parts are 0 or more (whether the grid has such a cell is the grid's question, IsValid).
// A plain value: any thread, no failure.
#pragma once

class CCellID {
 public:
  constexpr CCellID() = default;
  constexpr CCellID(int newRow, int newCol) : row(newRow), col(newCol) {}

  constexpr bool IsValid() const { return row >= 0 && col >= 0; }
  constexpr bool operator==(const CCellID& other) const { return row == other.row && col == other.col; }

  int row = -1;
  int col = -1;
};
