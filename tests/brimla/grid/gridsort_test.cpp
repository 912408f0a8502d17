/*
 * Checks that sorting by a column puts the rows in the right order and moves them whole, with
 * their texts and heights. `fill` marks the rows with their first position, both in column 0 and
 * in the height, and `expectWholeRows` follows these marks after a sort. The order is compared
 * with lists written out by hand, with std::sort, and, for rows that compare equal, with a
 * quicksort on a plain list that makes the same swaps as the grid. Changing the grid's pivot, its
 * scan or its rule for equal entries breaks that last comparison even when the texts still come
 * out sorted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "brimla/grid/gridcell.h"
#include "brimla/grid/gridctrl.h"

namespace {

// A grid with one fixed row holding "head", then one row per text in column 1; column 0 holds the row's
// first position and each row is (10 + its first position) pixels high, so whole rows can be followed.
void fill(CGridCtrl& grid, const std::vector<std::string>& texts) {
  grid.SetColumnCount(2);
  grid.SetRowCount(static_cast<int>(texts.size()) + 1);
  grid.SetFixedRowCount(1);
  grid.SetItemText(0, 1, "head");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    grid.SetItemText(row, 0, std::to_string(row).c_str());
    grid.SetItemText(row, 1, texts[i].c_str());
    // The height differs for every row, so a sort that moved the cells but left the heights behind
    // would be noticed.
    grid.SetRowHeight(row, 10 + row);
  }
}

std::vector<std::string> column(CGridCtrl& grid, int col) {
  std::vector<std::string> texts;
  // Starts below the fixed rows, so the heading is not part of the list and the expected lists
  // need not name it.
  for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) {
    texts.emplace_back(grid.GetItemText(row, col).GetString());
  }
  return texts;
}

// Every row still carries its own first position, text and height.
void expectWholeRows(CGridCtrl& grid, const std::vector<std::string>& original) {
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    const int first = std::atoi(grid.GetItemText(row, 0).GetString());
    // std::atoi answers 0 for an empty or non-numeric text. Stopping here keeps `first - 1` from
    // becoming an index below zero.
    ASSERT_GE(first, 1);
    EXPECT_EQ(grid.GetItemText(row, 1).GetString(), original[static_cast<std::size_t>(first - 1)]) << row;
    EXPECT_EQ(grid.GetRowHeight(row), 10 + first) << row;
  }
  EXPECT_EQ(grid.GetItemText(0, 1).GetString(), std::string("head"));
}

TEST(GridSort, TextSortsByUnsignedBytesEitherWay) {
  const std::vector<std::string> texts = {"b", "B", "\xE9t\xE9", "a", "A", "z", "ab"};
  struct Case {
    BOOL ascending;
    std::vector<std::string> expected;
  };
  // The byte 0xE9 comes after "z" only when bytes count as unsigned; as a signed char it would be
  // negative and come first. Capitals precede small letters because their codes are lower, and "a"
  // precedes "ab" because it ends first.
  const Case cases[] = {
      {TRUE, {"A", "B", "a", "ab", "b", "z", "\xE9t\xE9"}},
      {FALSE, {"\xE9t\xE9", "z", "b", "ab", "a", "B", "A"}},
  };
  for (const Case& c : cases) {
    CGridCtrl grid;
    fill(grid, texts);
    EXPECT_TRUE(grid.SortTextItems(1, c.ascending));
    EXPECT_EQ(column(grid, 1), c.expected) << c.ascending;
    expectWholeRows(grid, texts);
    EXPECT_EQ(grid.GetSortColumn(), 1);
    EXPECT_EQ(grid.GetSortAscending(), c.ascending);
  }
}

TEST(GridSort, WithoutACompareFunctionTheGridSortsByText) {
  CGridCtrl grid;
  fill(grid, {"delta", "alpha", "charlie", "bravo"});
  grid.SetCompareFunction(nullptr);
  EXPECT_TRUE(grid.SortItems(1, TRUE));
  EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"alpha", "bravo", "charlie", "delta"}));
}

TEST(GridSort, NumericComparePutsTextFirstThenNumbersByValue) {
  const std::vector<std::string> texts = {"10", "9", "abc", " ", "2.5", "-3", "x1"};
  CGridCtrl grid;
  fill(grid, texts);
  EXPECT_TRUE(grid.SortItems(&CGridCtrl::CellNumericCompare, 1, TRUE));
  // The three texts that are no numbers come first in byte order, a blank being lower than any
  // letter. The numbers follow by value: compared as texts, "10" would stand before "9".
  EXPECT_EQ(column(grid, 1), (std::vector<std::string>{" ", "abc", "x1", "-3", "2.5", "9", "10"}));
  expectWholeRows(grid, texts);
}

TEST(GridSort, NullCellsCompareEqual) {
  CGridCell cell;
  // A compare function gets its cells as pointers carried in LPARAM, and 0 stands for a missing
  // cell. Either side is tried as the missing one.
  const auto real = reinterpret_cast<LPARAM>(&cell);
  for (auto compare : {&CGridCtrl::CellTextCompare, &CGridCtrl::CellNumericCompare}) {
    EXPECT_EQ(compare(real, 0, 0), 0);
    EXPECT_EQ(compare(0, real, 0), 0);
  }
}

TEST(GridSort, NothingToSortOrNoSuchColumnAnswersFalseAndMovesNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> texts;
    int column;
  };
  // `fill` makes columns 0 and 1, so 2 is the first index past the end. The case without texts has
  // just the fixed row, and one row more still leaves nothing to reorder.
  const Case cases[] = {
      {"only the fixed row", {}, 1},
      {"one row", {"b"}, 1},
      {"column past the end", {"b", "a"}, 2},
      {"column -1", {"b", "a"}, -1},
  };
  for (const Case& c : cases) {
    CGridCtrl grid;
    fill(grid, c.texts);
    EXPECT_FALSE(grid.SortTextItems(c.column, TRUE)) << c.what;
    EXPECT_EQ(column(grid, 1), c.texts) << c.what;
  }
}

TEST(GridSort, ManyRowsSortAsAnIndependentSortDoes) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter(0, 5);
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) {
    std::string text;
    // The lengths run 1, 2, 3 in turn over an alphabet of six, so the 100 texts of length 1 must
    // repeat, and many rows compare equal. The z ends the hex escape before it; a hex digit in its
    // place would be read as part of the escape.
    for (int length = 1 + i % 3; length > 0; --length) text += static_cast<char>("aAbB\xC0z"[letter(random)]);
    texts.push_back(text);
  }
  for (BOOL ascending : {TRUE, FALSE}) {
    CGridCtrl grid;
    fill(grid, texts);
    ASSERT_TRUE(grid.SortTextItems(1, ascending));
    std::vector<std::string> expected = texts;
    // std::strcmp compares bytes as unsigned char, which is the order the grid uses. Equal texts
    // are identical, so it does not matter here which of them std::sort puts first.
    std::sort(expected.begin(), expected.end(), [ascending](const std::string& a, const std::string& b) {
      const int order = std::strcmp(a.c_str(), b.c_str());
      return ascending ? order < 0 : order > 0;
    });
    EXPECT_EQ(column(grid, 1), expected) << ascending;
    expectWholeRows(grid, texts);
  }
}

// The sort the grid's rows follow, written out on a list of (text, first position) pairs: a quicksort whose
// pivot is the middle entry's value, swapping only entries that compare unequal; not stable.
using Entry = std::pair<std::string, int>;
using EntryOrder = int (*)(const std::string& a, const std::string& b);

void referenceQuicksort(std::vector<Entry>& entries, int low, int high, bool ascending, EntryOrder order) {
  if (low >= high) return;
  // The pivot is copied, because a swap below can move the entry it was taken from.
  const Entry pivot = entries[static_cast<std::size_t>((low + high) / 2)];
  const auto before = [&](const Entry& e) { return ascending ? order(e.first, pivot.first) < 0 : order(e.first, pivot.first) > 0; };
  const auto after = [&](const Entry& e) { return ascending ? order(e.first, pivot.first) > 0 : order(e.first, pivot.first) < 0; };
  int lo = low;
  int hi = high;
  while (lo <= hi) {
    while (lo < high && before(entries[static_cast<std::size_t>(lo)])) ++lo;
    while (hi > low && after(entries[static_cast<std::size_t>(hi)])) --hi;
    if (lo <= hi) {
      // Equal entries stay where they are. Take b1, a2, b3 sorted upwards: the pivot a2 swaps with
      // b1 to give a2, b1, b3, and the second part compares b1 with b3, finds them equal and
      // leaves them. Swapping them would give a2, b3, b1: the same letters but other first
      // positions, and the test compares those.
      if (order(entries[static_cast<std::size_t>(lo)].first, entries[static_cast<std::size_t>(hi)].first) != 0) {
        std::swap(entries[static_cast<std::size_t>(lo)], entries[static_cast<std::size_t>(hi)]);
      }
      ++lo;
      --hi;
    }
  }
  // After the loop `hi` lies below `lo`, so the two parts do not overlap. An entry left between
  // them equals the pivot and is already in its place.
  referenceQuicksort(entries, low, hi, ascending, order);
  referenceQuicksort(entries, lo, high, ascending, order);
}

int byBytes(const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()); }
int byFirstByte(const std::string& a, const std::string& b) {
  // Without the casts 0xC0 could count as negative and come before "b". As unsigned bytes the
  // difference is 192 - 98 = 94, and it cannot overflow an int.
  return static_cast<unsigned char>(a[0]) - static_cast<unsigned char>(b[0]);
}
int cellsByFirstByte(LPARAM first, LPARAM second, LPARAM) {
  const auto* one = reinterpret_cast<const CGridCellBase*>(first);
  const auto* other = reinterpret_cast<const CGridCellBase*>(second);
  return byFirstByte(one->GetText(), other->GetText());
}

TEST(GridSort, RowsThatCompareEqualEndWhereTheGridsQuicksortLeavesThem) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> pick(0, 3);
  std::vector<std::string> texts;
  // Four first letters and three second ones give just 12 different texts for 400 rows. Seen by
  // the first byte alone there are four groups, so where equal rows end is tested hard.
  for (int i = 0; i < 400; ++i) texts.push_back(std::string(1, "bBa\xC0"[pick(random)]) + "xyz"[i % 3]);
  struct Case {
    const char* what;
    GridCompareFunction compare;  // null: SortTextItems
    EntryOrder order;
  };
  const Case cases[] = {
      {"texts", nullptr, &byBytes},
      {"a callback seeing only the first byte", &cellsByFirstByte, &byFirstByte},
  };
  for (const Case& c : cases) {
    for (BOOL ascending : {TRUE, FALSE}) {
      CGridCtrl grid;
      fill(grid, texts);
      ASSERT_TRUE(c.compare == nullptr ? grid.SortTextItems(1, ascending) : grid.SortItems(c.compare, 1, ascending));
      std::vector<Entry> expected;
      for (std::size_t i = 0; i < texts.size(); ++i) expected.emplace_back(texts[i], static_cast<int>(i) + 1);
      referenceQuicksort(expected, 0, static_cast<int>(expected.size()) - 1, ascending != FALSE, c.order);
      std::vector<int> firstPositions;
      std::vector<int> expectedPositions;
      for (int row = 1; row < grid.GetRowCount(); ++row) {
        firstPositions.push_back(std::atoi(grid.GetItemText(row, 0).GetString()));
        // Row 1 answers to entry 0 of the list, because row 0 is the fixed row and is left out of
        // the sort.
        expectedPositions.push_back(expected[static_cast<std::size_t>(row - 1)].second);
      }
      EXPECT_EQ(firstPositions, expectedPositions) << c.what << (ascending ? ", ascending" : ", descending");
      expectWholeRows(grid, texts);
    }
  }
}

}  // namespace
