// The Pay/Deduction Lists page in the test program: a row per table entry with its number and name and
// unchecked check cells, empty grey grids without a company, every mark cleared by choosing a company
// again.
#include "EW06/listdialog.h"

#include <gtest/gtest.h>

#include <string>

#include "EW06/generaldialog.h"
#include "EW06/moduledata.h"
#include "EW06/runsettings.h"
#include "brimla/grid/gridcellcheck.h"
#include "brimla/grid/gridctrl.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/button.h"
#include "tests/EW06/pagesfixture.h"

namespace {

using ew06test::PagesFixture;

// The row numbers have gaps on purpose: data-for 5 fills the pay types with 1 and 3, data-for 6
// the deductions with 3 and 12. A grid row is therefore a position, not a table number: deduction
// 12 is expected at grid row 1.
const char* const kTables = R"(  data-for 5
    row 1 108 "REGULAR" 116 "N"
    row 3 108 "DEP CARE" 116 "N"
  data-for 6
    row 3 147 "MEDICARE" 333 9
    row 12 147 "401K" 333 0
)";

class ListsPageTest : public PagesFixture {
 protected:
  // The check cells of a row: whether each of columns 1 on is one, and how many are checked.
  static void expectUncheckedBoxes(CGridCtrl* grid, int row, int columns) {
    // The expected format comes from the grid's own cell (0, 0), so the grid needs at least one
    // row. XOR drops DT_SINGLELINE only if the name cell has it; a name format of 0x24 gives 0x04,
    // then 0x05 with DT_CENTER.
    const UINT format = (grid->GetItemFormat(0, 0) ^ DT_SINGLELINE) | DT_CENTER;
    for (int column = 1; column < columns; ++column) {
      // A cell of another class gives null here. The ASSERT then leaves this helper only, so the
      // calling test goes on with its next row.
      auto* cell = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, column));
      ASSERT_NE(cell, nullptr) << row << ", " << column;
      EXPECT_FALSE(cell->GetCheck()) << row << ", " << column;
      EXPECT_EQ(grid->GetItemFormat(row, column), format) << row << ", " << column;
    }
  }
};

TEST_F(ListsPageTest, EachEntryIsARowOfItsNumberAndNameAndUncheckedBoxes) {
  describe(ew06test::generatedCompany("03", "Lakeside Grill", kTables));
  // A fatal failure inside openPages returns only from openPages. The wrapper ends the test too,
  // before it uses grids that were not made.
  ASSERT_NO_FATAL_FAILURE(openPages());
  chooseCompany(companyEntry("03"));
  // Fatal, because the lines below read rows 0 and 1.
  ASSERT_EQ(deductionsGrid->GetRowCount(), 2);
  EXPECT_EQ(cellText(deductionsGrid, 0, 0), "3 - MEDICARE");
  EXPECT_EQ(cellText(deductionsGrid, 1, 0), "12 - 401K");
  EXPECT_EQ(deductionsGrid->GetColumnCount(), 7);
  EXPECT_EQ(deductionsGrid->GetFixedRowCount(), 0);
  EXPECT_EQ(deductionsGrid->GetFixedColumnCount(), 0);
  for (int row = 0; row < 2; ++row) expectUncheckedBoxes(deductionsGrid, row, 7);
  const int deductionWidths[] = {100, 63, 63, 62, 62, 64, 64};
  for (int column = 0; column < 7; ++column) {
    EXPECT_EQ(deductionsGrid->GetColumnWidth(column), scaledWidth(&lists(), deductionWidths[column])) << column;
  }
  ASSERT_EQ(payTypesGrid->GetRowCount(), 2);
  EXPECT_EQ(cellText(payTypesGrid, 1, 0), "3 - DEP CARE");
  EXPECT_EQ(payTypesGrid->GetColumnCount(), 2);
  // Two columns mean that just column 1 is checked, since the helper skips the name in column 0.
  expectUncheckedBoxes(payTypesGrid, 1, 2);
  EXPECT_EQ(payTypesGrid->GetColumnWidth(0), scaledWidth(&lists(), 150));
  EXPECT_EQ(payTypesGrid->GetColumnWidth(1), scaledWidth(&lists(), 65));
  showListsPage();
  savePicture("ew06_lists_generated");
  // Grey outside the rows once a company has been chosen.
  EXPECT_EQ(deductionsGrid->GetGridBkColor(), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(ListsPageTest, WithoutACompanyTheGridsAreEmptyAndTheOptionsUnchecked) {
  ASSERT_NO_FATAL_FAILURE(openPages());
  ASSERT_NE(deductionsGrid, nullptr);
  ASSERT_NE(payTypesGrid, nullptr);
  // Ties the grid pointers to the page's own controls: each id must lead to the very window the
  // pointer holds.
  EXPECT_EQ(GetDlgItem(lists().m_hWnd, deductionsGridId), deductionsGrid->m_hWnd);
  EXPECT_EQ(GetDlgItem(lists().m_hWnd, payTypesGridId), payTypesGrid->m_hWnd);
  EXPECT_EQ(deductionsGrid->GetRowCount(), 0);
  EXPECT_EQ(payTypesGrid->GetRowCount(), 0);
  EXPECT_TRUE(deductionsGrid->GetAlwaysShowVertScroll());
  EXPECT_EQ(lists().insuranceToStateLocal.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(lists().hsaIncludeEmployee.GetCheck(), BST_UNCHECKED);
  // Clearing empties and greys both grids and frees the tables.
  chooseCompany(companyEntry("01"));
  // The grid must hold rows first, or the zero counts after refreshLists would prove nothing.
  ASSERT_GT(deductionsGrid->GetRowCount(), 0);
  lists().refreshLists(1);
  EXPECT_EQ(deductionsGrid->GetRowCount(), 0);
  EXPECT_EQ(payTypesGrid->GetRowCount(), 0);
  EXPECT_FALSE(deductionTable.exists());
  EXPECT_FALSE(payTypeTable.exists());
  EXPECT_EQ(payTypesGrid->GetGridBkColor(), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(ListsPageTest, ChoosingTheCompanyAgainClearsEveryMark) {
  describe(ew06test::generatedCompany("03", "Lakeside Grill", kTables));
  ASSERT_NO_FATAL_FAILURE(openPages());
  const int lakeside = companyEntry("03");
  const int harbour = companyEntry("01");
  chooseCompany(lakeside);
  // Marks all six check columns of 401K, the second deduction. The cast is unchecked, so it relies
  // on these being check cells, which the first test establishes.
  for (int column = 1; column < 7; ++column) {
    static_cast<CGridCellCheck*>(deductionsGrid->GetCell(1, column))->SetCheck(TRUE);
  }
  static_cast<CGridCellCheck*>(payTypesGrid->GetCell(0, 1))->SetCheck(TRUE);
  // Going through company 01 makes the return to 03 a new choice that has to fill the lists again.
  chooseCompany(harbour);
  chooseCompany(lakeside);
  ASSERT_EQ(companyOpen, 1);
  ASSERT_EQ(deductionsGrid->GetRowCount(), 2);
  for (int row = 0; row < 2; ++row) expectUncheckedBoxes(deductionsGrid, row, 7);
  expectUncheckedBoxes(payTypesGrid, 0, 2);
  // The entries behind the grid must be clear as well, not just the cells drawn from them.
  for (const DeductionEntry& entry : deductionTable.entries()) {
    for (std::uint8_t flag : entry.flags) EXPECT_EQ(flag, 0);
  }
}

}  // namespace
