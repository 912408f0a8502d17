// The range grid: FillGrid's typed cells per type letter, the values written back and taken in, the lookup links
// handed on, and a scan that a cell changed after its start does not reach. Over generated dictionaries, in the
// grid room's host dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brimla/grid/gridcell.h"
#include "brimla/grid/gridcelldate.h"
#include "brimla/grid/gridcelldatewildcard.h"
#include "brimla/grid/gridcelldecimal.h"
#include "brimla/grid/gridcellint.h"
#include "brimla/grid/gridcelllong.h"
#include "brimla/grid/gridcelltext.h"
#include "brimla/grid/gridcelluchar.h"
#include "brimla/grid/gridctrl.h"
#include "brimla/ranges/superranges.h"
#include "platform/gdi/syscolors.h"
#include "tests/brimla/grid/gridfixture.h"
#include "tests/brimla/ranges/rangesfixture.h"

namespace {

using rangestest::dictionaryOf;
using rangestest::writeDictionary;

// One field of each type letter, lookup file 10 + its number.
constexpr std::int16_t kAmount = 1, kFixed = 2, kShort = 3, kByte = 4, kLong = 5, kText = 6, kDate = 7;

// The fixture's own grid and item list. The list keeps a pointer to the grid once it is filled
// (GetGrid returns it, and TakeGridValues and LinkGridCells take no grid argument), so the grid is
// declared first: members are destroyed in reverse order, and the list goes while the grid it
// points to still exists.
class RangeGridTest : public gridtest::GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    place(grid);
  }
  // Loads one item of each type letter and gives every one a lookup link, including the types
  // whose cells are expected to show none. It returns nothing because a fatal gtest check may only
  // stand in a void function.
  void loadEachType() {
    writeDictionary(folder(),
                    dictionaryOf({
                        {.number = kAmount,
                         .decimals = 2,
                         .description = "Amount",
                         .type = 'D',
                         .length = 14,
                         .from = "-5",
                         .to = "5"},
                        {.number = kFixed, .decimals = 4, .description = "Hours", .type = 'F', .length = 9},
                        {.number = kShort, .description = "Department", .type = 'I', .length = 5},
                        {.number = kByte, .description = "Frequency", .type = 'Y', .length = 3},
                        {.number = kLong, .description = "Employee", .type = 'L', .length = 8},
                        {.number = kText, .description = "Name", .type = 'T', .length = 12, .justification = 'R'},
                        {.number = kDate, .description = "Hired", .type = 'J', .length = 8},
                    }));
    ASSERT_EQ(ranges.LoadDictionary("JXPR", 'A', "Employees", nullptr), 1);
    // A From other than the default, so that a cell showing "B" must have taken its text from the
    // item.
    ranges.SetFrom(kText, "B");
    for (const auto& [number, item] : ranges.GetItems()) {
      // The file number depends on the field, so a link handed to the wrong row shows: field 3
      // gets file 13, field 6 gets file 16. Key 2 and notes file 19 are the same for all.
      ranges.SetLookup(number, static_cast<std::int16_t>(10 + number), 2, 19, 0, "JXPR", "01");
    }
  }
  CGridCellBase* cell(int row, int col) { return grid.GetCell(row, col); }

  CGridCtrl grid;
  SuperRanges ranges;
};

// Fills the grid once and holds each item's three value cells against a table: cell class, enter
// state, link and text in all three columns, and limits, decimals and length in From and To alone.
TEST_F(RangeGridTest, CellsPerTypeLetter) {
  loadEachType();
  ASSERT_TRUE(ranges.FillGrid(&grid));
  EXPECT_EQ(ranges.GetGrid(), &grid);

  struct Case {
    std::int16_t field;
    CRuntimeClass* valueClass;
    CRuntimeClass* wildcardClass;
    int wildcardEnterState;
    // Both stay 0 for text and date, and a maximum of 0 skips the checks of the limits, the
    // rounding and the zero display.
    double minimum, maximum;  // From and To, numeric types
    int decimals;             // -1: the cell's own
    int length;
    bool linkedValues, linkedWildcard;
    const char *from, *to, *wildcard;
  };
  // The length is not always the dictionary's: the amount goes from 14 to 13, the width of
  // "-999999999.99", and the 'I' field from 5 to 6, the width of "-32767". The others whose length
  // is compared keep theirs. Only text and date have a wildcard cell that can be entered and
  // starts with question marks; the numeric types have a plain, empty CGridCell there.
  const Case cases[] = {
      {kAmount, RUNTIME_CLASS(GridCellDecimal), RUNTIME_CLASS(CGridCell), 0, -999999999.99, 999999999.99, 2, 13, false,
       false, "-5", "5", ""},
      {kFixed, RUNTIME_CLASS(GridCellDecimal), RUNTIME_CLASS(CGridCell), 0, -9999.9999, 9999.9999, 4, 9, false, false,
       "", "", ""},
      {kShort, RUNTIME_CLASS(GridCellInt), RUNTIME_CLASS(CGridCell), 0, -32767, 32767, -1, 6, true, false, "", "", ""},
      {kByte, RUNTIME_CLASS(GridCellUChar), RUNTIME_CLASS(CGridCell), 0, 0, 255, -1, 3, true, false, "", "", ""},
      {kLong, RUNTIME_CLASS(GridCellLong), RUNTIME_CLASS(CGridCell), 0, -2147483647.0, 2147483647.0, -1, 8, true, false,
       "", "", ""},
      {kText, RUNTIME_CLASS(GridCellText), RUNTIME_CLASS(GridCellText), 1, 0, 0, -1, 12, true, true, "B",
       "zzzzzzzzzzzz", "????????????"},
      {kDate, RUNTIME_CLASS(GridCellDate), RUNTIME_CLASS(GridCellDateWildcard), 1, 0, 0, -1, -1, false, false,
       "00/00/00", "12.31.99", "????????"},
  };
  // The heading row and the seven items.
  ASSERT_EQ(grid.GetRowCount(), 8);
  for (const Case& c : cases) {
    const RangeItem& item = *ranges.GetItem(c.field);
    // The row comes from the item, so the table need not be in the grid's row order.
    const int row = item.row;
    const std::string what = item.caption;
    EXPECT_EQ(std::string(grid.GetItemText(row, 0)), what);
    for (int col = rangeFromColumn; col <= rangeWildcardColumn; ++col) {
      CGridCellBase* shown = cell(row, col);
      ASSERT_NE(shown, nullptr) << what << " column " << col;
      const bool isWildcard = col == rangeWildcardColumn;
      EXPECT_EQ(shown->GetRuntimeClass(), isWildcard ? c.wildcardClass : c.valueClass) << what << " column " << col;
      EXPECT_EQ(shown->GetEnterState(), isWildcard ? c.wildcardEnterState : 1) << what << " column " << col;
      const bool linked = isWildcard ? c.linkedWildcard : c.linkedValues;
      // The amount, fixed and date items hold links too, yet their cells must stay at -1; for the
      // 'I' field, From and To show 13 and only the wildcard cell shows -1.
      EXPECT_EQ(shown->fileNumber, linked ? 10 + c.field : -1) << what << " column " << col;
      EXPECT_EQ(shown->keyFileNumber, linked ? 2 : -1) << what << " column " << col;
      EXPECT_EQ(shown->notesFileNumber, linked ? 19 : -1) << what << " column " << col;
      EXPECT_STREQ(shown->filePrefix, linked ? "JXPR" : "") << what << " column " << col;
      EXPECT_STREQ(shown->fileCompany, linked ? "01" : "") << what << " column " << col;
      const char* text = col == rangeFromColumn ? c.from : col == rangeToColumn ? c.to : c.wildcard;
      EXPECT_EQ(std::string(grid.GetItemText(row, col)), text) << what << " column " << col;
    }
    for (int col : {rangeFromColumn, rangeToColumn}) {
      CGridCellBase* value = cell(row, col);
      if (c.maximum != 0.0) {
        EXPECT_DOUBLE_EQ(value->minValue, c.minimum) << what;
        EXPECT_DOUBLE_EQ(value->maxValue, c.maximum) << what;
        EXPECT_EQ(value->roundMode, 'N') << what;
        EXPECT_EQ(value->showZero, 1) << what;
      }
      // -1 leaves the integer, text and date cells out here; the integer cell's decimals are
      // compared after the loop with those of a newly built cell.
      if (c.decimals >= 0) {
        EXPECT_EQ(value->decimals, c.decimals) << what;
      }
      if (c.length >= 0) {
        EXPECT_EQ(value->length, c.length) << what;
      }
    }
  }
  // Only the text field has a justification in the dictionary, and it must reach the wildcard cell
  // as well as From and To.
  for (int col = rangeFromColumn; col <= rangeWildcardColumn; ++col) {
    EXPECT_EQ(cell(ranges.GetItem(kText)->row, col)->justification, 'R');
  }
  // The cell's own decimals stay on an integer cell.
  EXPECT_EQ(cell(ranges.GetItem(kShort)->row, rangeFromColumn)->decimals, GridCellInt().decimals);
}

// Types into the From cell as a user would and reads back what it keeps. A digit that would take
// the value past the limit is dropped and the digits before it stay.
TEST_F(RangeGridTest, AFromTypedIntoAnAmountCellKeepsToTheItemsLimitsOrTheCellsOwn) {
  // One row a case: 4 decimals have limits in the limit table, 7 none.
  struct Case {
    const char* what;
    int decimals;
    const char* typed;
    const char* stored;
  };
  // With 4 decimals the limit is 9999999.9999, so the eighth digit of "10000000" is refused and
  // 1000000 remains. With 7 decimals the cell's own limit holds: eight digits pass, and the tenth
  // digit of "1000000000" is refused, which leaves nine.
  const Case cases[] = {
      {"within the item's limits", 4, "12.5", "12.5000"},
      {"the digit past the item's limits refused", 4, "10000000", "1000000.0000"},
      {"without limits, within the cell's own", 7, "10000000", "10000000.0000000"},
      {"without limits, negative", 7, "-12.5", "-12.5000000"},
      {"the digit past the cell's own limits refused", 7, "1000000000", "100000000.0000000"},
  };
  suitegen::DictionaryFile dictionary;
  for (const Case& c : cases) {
    // Field numbers count from 1 in the order of the cases; the loop further down relies on this
    // when it raises the field by one for each case.
    dictionary.add({.number = static_cast<int>(dictionary.fields().size()) + 1,
                    .decimals = c.decimals,
                    .description = c.what,
                    .type = 'D',
                    .length = 20});
  }
  writeDictionary(folder(), dictionary);
  ASSERT_EQ(ranges.LoadDictionary("JXPR", 'A', "Amounts", nullptr), 1);
  ASSERT_TRUE(ranges.FillGrid(&grid));
  // A cell as constructed supplies the expected limits for 7 decimals, so the test follows the
  // class if its defaults change.
  const GridCellDecimal own;
  std::int16_t field = 0;
  for (const Case& c : cases) {
    const int row = ranges.GetItem(++field)->row;
    const CGridCellBase* from = cell(row, rangeFromColumn);
    const bool limited = c.decimals == 4;
    EXPECT_DOUBLE_EQ(from->minValue, limited ? -9999999.9999 : own.minValue) << c.what;
    EXPECT_DOUBLE_EQ(from->maxValue, limited ? 9999999.9999 : own.maxValue) << c.what;
    // The click selects the cell that receives the keys, and the text is compared only after
    // Return has ended the entry, when it has its full decimals.
    clickCell(grid, row, rangeFromColumn);
    type(c.typed);
    press(VK_RETURN);
    EXPECT_EQ(std::string(grid.GetItemText(row, rangeFromColumn)), c.stored) << c.what;
  }
}

TEST_F(RangeGridTest, RowsFollowTheItemsRowOrderUnderTheHeadings) {
  // Thirty characters, the last an 'M'. The caption comes back as the 29 before it, whereas the
  // shorter caption of field 4, which ends in an 'M' too, keeps it.
  const std::string lastM = rangestest::joined({std::string(29, 'x'), "M"});
  writeDictionary(folder(), dictionaryOf({
                                {.number = 1, .description = "First", .type = 'T', .length = 4},
                                {.number = 2, .description = "Hidden", .type = 'T', .length = 4},
                                {.number = 3, .description = lastM, .type = 'T', .length = 4},
                                {.number = 4, .description = "Name ending in M  M", .type = 'T', .length = 4},
                                {.number = 5, .description = "Moved up", .type = 'T', .length = 4},
                            }));
  ASSERT_EQ(ranges.LoadDictionary("JXPR", 'A', "Employees", nullptr), 1);
  // Hiding field 2 and then raising field 5 leaves the order 5, 1, 3, 4. The hidden item leaves no
  // gap, so the grid has five rows with the heading.
  ranges.HideField(2);
  ranges.MoveToTop(5);
  ASSERT_TRUE(ranges.FillGrid(&grid));

  EXPECT_EQ(grid.GetColumnCount(), 4);
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
  EXPECT_EQ(grid.GetFixedColumnCount(), 1);
  EXPECT_TRUE(grid.GetListMode());
  EXPECT_FALSE(grid.GetRowResize());
  EXPECT_FALSE(grid.GetColumnResize());
  EXPECT_EQ(grid.GetGridBkColor(), GetSysColor(COLOR_WINDOW));
  const std::vector<std::string> headings = {"Employees", "From", "To", "Wildcard"};
  for (int col = 0; col < 4; ++col) EXPECT_EQ(std::string(grid.GetItemText(0, col)), headings[col]);
  const std::vector<std::string> rows = {"Moved up", "First", std::string(29, 'x'), "Name ending in M  M"};
  ASSERT_EQ(grid.GetRowCount(), 5);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(std::string(grid.GetItemText(row, 0)), rows[row - 1]) << row;
  // The shortened caption is in the item itself, not only in the grid's text.
  EXPECT_STREQ(ranges.GetItem(3)->caption, std::string(29, 'x').c_str());
  EXPECT_TRUE(grid.IsWindowEnabled());
}

// Follows values both ways: UpdateGrid carries the items' values to the cells, and TakeGridValues
// carries the cells' texts to the items. Neither side changes until its call is made.
TEST_F(RangeGridTest, UpdateGridWritesTheItemsValuesAndTakeGridValuesReadsTheCells) {
  loadEachType();
  ASSERT_TRUE(ranges.FillGrid(&grid));
  const int textRow = ranges.GetItem(kText)->row;
  const int longRow = ranges.GetItem(kLong)->row;

  ranges.SetFrom(kText, "C");
  ranges.SetWildcard(kText, "??X");
  ranges.SetTo(kLong, "77");
  // A long field has no wildcard to enter, so this text must not appear in its cell, and the
  // item's wildcard must be empty once the grid's values are taken.
  ranges.SetWildcard(kLong, "never shown");
  ASSERT_TRUE(ranges.UpdateGrid(&grid));
  EXPECT_EQ(std::string(grid.GetItemText(textRow, rangeFromColumn)), "C");
  EXPECT_EQ(std::string(grid.GetItemText(textRow, rangeWildcardColumn)), "??X");
  EXPECT_EQ(std::string(grid.GetItemText(longRow, rangeToColumn)), "77");
  EXPECT_EQ(std::string(grid.GetItemText(longRow, rangeWildcardColumn)), "");

  // Ten characters more than an item's wildcard keeps; after the take 50 are left.
  const std::string long60(60, 'w');
  grid.SetItemText(textRow, rangeFromColumn, "D");
  grid.SetItemText(textRow, rangeWildcardColumn, long60.c_str());
  grid.SetItemText(longRow, rangeFromColumn, "12");
  // Until they are taken, the items keep their own values.
  std::int32_t from = 0;
  // 'F' asks for the From value as a number. The cell already reads "12", but the item still gives
  // 0.
  ranges.GetValue(kLong, &from, 'F');
  EXPECT_EQ(from, 0);
  ranges.TakeGridValues();
  EXPECT_STREQ(ranges.GetItem(kText)->from, "D");
  EXPECT_EQ(std::string(ranges.GetItem(kText)->wildcard), std::string(50, 'w'));
  EXPECT_STREQ(ranges.GetItem(kLong)->wildcard, "");
  ranges.GetValue(kLong, &from, 'F');
  EXPECT_EQ(from, 12);
}

// Changes the links of a filled grid. LinkGridCells must renew the links alone: the typed text
// stays in its cell, and the item still has "B" because nothing has taken the grid's values.
TEST_F(RangeGridTest, LinkGridCellsHandsTheCurrentLinksOnAndLeavesTheTexts) {
  loadEachType();
  ASSERT_TRUE(ranges.FillGrid(&grid));
  const int textRow = ranges.GetItem(kText)->row;
  const int dateRow = ranges.GetItem(kDate)->row;
  grid.SetItemText(textRow, rangeFromColumn, "typed");
  // File, key and company all differ from the 16, 2 and "01" that loadEachType set, so a link left
  // from the fill would be noticed.
  ranges.SetLookup(kText, 30, 4, 19, 0, "JXPR", "05");
  ranges.SetLookup(kDate, 31, 4, 19, 0, "JXPR", "05");
  ranges.LinkGridCells();
  for (int col = rangeFromColumn; col <= rangeWildcardColumn; ++col) {
    EXPECT_EQ(cell(textRow, col)->fileNumber, 30) << col;
    EXPECT_EQ(cell(textRow, col)->keyFileNumber, 4) << col;
    EXPECT_STREQ(cell(textRow, col)->fileCompany, "05") << col;
    // The date item has been given file 31, but its cells take no link even now.
    EXPECT_EQ(cell(dateRow, col)->fileNumber, -1) << col;
  }
  EXPECT_EQ(std::string(grid.GetItemText(textRow, rangeFromColumn)), "typed");
  EXPECT_STREQ(ranges.GetItem(kText)->from, "B");
}

// Starts a scan over the range 10 to 20, widens the cells to 1 to 60 after the first hit and lets
// the scan run out. Only the items' values, taken before the start, may decide what is found.
TEST_F(RangeGridTest, ACellChangedAfterTheJobStartedChangesNothingTheScanSees) {
  std::vector<rangestest::Employee> employees;
  for (int number = 1; number <= 60; ++number) {
    // Departments run through 0, 1 and 2. The expected list has no gaps, so the department range,
    // From "0", must let all three through.
    employees.push_back({number, rangestest::numbered("E", number), static_cast<std::int16_t>(number % 3), 1.0});
  }
  writeDictionary(folder(), rangestest::employeeDictionary());
  rangestest::EmployeeFiles files(folder(), employees, 3);
  ASSERT_EQ(files.opened, 0);
  ASSERT_EQ(ranges.LoadDictionary("JXPR", 'A', "Employees", nullptr), 1);
  ranges.HideField(0);
  ranges.SetFrom(rangestest::kDepartmentField, "0");
  ASSERT_TRUE(ranges.FillGrid(&grid));
  const int row = ranges.GetItem(rangestest::kNumberField)->row;
  grid.SetItemText(row, rangeFromColumn, "10");
  grid.SetItemText(row, rangeToColumn, "20");
  ranges.TakeGridValues();

  std::vector<std::int32_t> found;
  // -1 and an empty key start the scan. Both are handed back unchanged to each further call, which
  // goes on from the record and key the last one left there.
  std::int32_t record = -1;
  char key[rangeKeyBufferSize] = {};
  ASSERT_TRUE(ranges.NextInRange(&record, key, sizeof key, files.byNumber, files.data));
  found.push_back(record);
  // No TakeGridValues follows, and that is the point: if the scan read the cells, it would run on
  // past 20.
  grid.SetItemText(row, rangeFromColumn, "1");
  grid.SetItemText(row, rangeToColumn, "60");
  while (ranges.NextInRange(&record, key, sizeof key, files.byNumber, files.data)) found.push_back(record);

  // The scan returns record numbers, so this list relies on employee n being stored in record n.
  std::vector<std::int32_t> expected;
  for (std::int32_t number = 10; number <= 20; ++number) expected.push_back(number);
  EXPECT_EQ(found, expected);
}

}  // namespace
