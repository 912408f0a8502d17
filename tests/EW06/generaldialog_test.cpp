// The General page in the test program, on the demo suite and on generated companies: its fresh defaults,
// the employee ranges grid without the status field, and choosing a company (its set opened, the range
// cells linked to its files, the statement tables built with locked records left out, a company without
// deductions, a company whose set cannot be opened).
#include "EW06/generaldialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "EW06/ew06resources.h"
#include "EW06/listdialog.h"
#include "EW06/moduledata.h"
#include "EW06/runsettings.h"
#include "brimla/grid/gridcellbase.h"
#include "brimla/grid/gridctrl.h"
#include "brimla/ranges/superranges.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/button.h"
#include "platform/win/dialogmanager.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "tests/EW06/pagesfixture.h"
#include "tests/support/workstationclient.h"

namespace {

using ew06test::generatedCompany;

// Text past 255 characters is cut, as the buffer keeps its last place for the terminator; a window
// without text gives an empty string, because the buffer starts zeroed.
std::string windowText(HWND window) {
  char text[256] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

// Takes off blanks only, not tabs or line ends. A text of nothing but blanks is emptied by the
// first loop, and the second then stops at once.
std::string trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Twelve deductions, number 12 the 401K, in a file with room for more.
const char* const kTwelveDeductions = R"(  data-for 5
    row 1 108 "REGULAR" 116 "N"
    row 2 108 "TIPS" 116 "Y"
  data-for 6
    row 1 147 "FED W/H" 333 1
    row 2 147 "OASDI" 333 2
    row 3 147 "MEDICARE" 333 9
    row 4 147 "STATE" 333 6
    row 5 147 "LOCAL" 333 7
    row 6 147 "SUI" 333 4
    row 7 147 "SDI" 333 5
    row 8 147 "SEC125" 333 0
    row 9 147 "HSA" 333 0
    row 10 147 "DEP CARE" 333 0
    row 11 147 "GTL 50K" 333 0
    row 12 147 "401K" 333 0
)";

class GeneralPageTest : public ew06test::PagesFixture {};

TEST_F(GeneralPageTest, AFreshPageHasItsDefaults) {
  // A fatal assertion inside openPages only returns from openPages itself. This wrapper ends the
  // test as well, so the lines below do not reach for controls of pages that failed to open.
  ASSERT_NO_FATAL_FAILURE(openPages());
  const struct {
    int control;
    const char* text;
  } texts[] = {{nudgeRightEdit, "0"},
               {nudgeDownEdit, "0"},
               {tipsPercentEdit, "8.00"},
               {oasdiLimitEdit, "113700.00"},
               {hospitalizationLimitEdit, "999999999.99"},
               {stateReferenceEdit, ""},
               {localReferenceEdit, ""},
               {stateNameEdit, ""},
               {stateIdEdit, ""},
               {localNameEdit, ""},
               {w3ContactNameEdit, ""},
               {w3ContactEmailEdit, ""},
               {w3ContactPhoneEdit, ""},
               {w3ContactFaxEdit, ""},
               {printOrderCombo, "Employee Number"}};
  for (const auto& expected : texts) {
    EXPECT_EQ(trimmed(windowText(control(expected.control))), expected.text) << expected.control;
  }
  const struct {
    int control;
    int check;
  } checks[] = {{w2FormsRadio, BST_CHECKED},
                {w3SummaryRadio, BST_UNCHECKED},
                {separateSuiSdiCheck, BST_UNCHECKED},
                {stateLocalSpecificCheck, BST_UNCHECKED},
                {1142, BST_UNCHECKED},
                {1143, BST_UNCHECKED},
                {1144, BST_UNCHECKED},
                {1145, BST_UNCHECKED},
                {1146, BST_CHECKED}};
  for (const auto& expected : checks) {
    // The state is asked of the button itself by message, so the check covers what the control
    // holds and not a variable of the dialog.
    EXPECT_EQ(SendMessage(control(expected.control), BM_GETCHECK, 0, 0), expected.check) << expected.control;
  }
  // The limits the fields take: a reference holds at most 255 and 3 characters, a nudge 5.
  EXPECT_EQ(general().stateReference.maxValue, 255);
  // Length and maximum limit different things: 999 fits into three characters and is still above
  // 255, so both are checked.
  EXPECT_EQ(general().stateReference.length, 3);
  EXPECT_EQ(general().nudgeRight.maxValue, 32767);
  EXPECT_EQ(general().tipsPercent.maxValue, 100);
  EXPECT_EQ(general().stateId.length, 15);
  EXPECT_EQ(general().w3ContactEmail.length, 45);
  // The companies with a payroll register, none chosen; the layouts with the first chosen.
  EXPECT_EQ(general().companies.GetCurSel(), CB_ERR);
  ASSERT_GE(companyEntry("01"), 0);
  CString entry;
  general().companies.GetLBText(companyEntry("01"), entry);
  EXPECT_EQ(trimmed(static_cast<const char*>(entry)), "01-Harbour Freight Company");
  EXPECT_EQ(general().reportFormat.GetCurSel(), 0);
  EXPECT_EQ(windowText(control(reportFormatCombo)), "1-W-2 and W-3, Plain Paper (ID 1)");
  EXPECT_EQ(companyOpen, 0);
  EXPECT_FALSE(deductionTable.exists());
  savePicture("ew06_general_fresh");
}

TEST_F(GeneralPageTest, TheRangesGridShowsEveryEmployeeRangeButTheStatus) {
  ASSERT_NO_FATAL_FAILURE(openPages());
  CGridCtrl* grid = general().rangesGrid;
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(GetDlgItem(general().m_hWnd, rangesGridId), grid->m_hWnd);
  // It takes the placeholder's place in the tab order: after the kind of employer, the last of the page.
  EXPECT_EQ(GetNextDlgTabItem(general().m_hWnd, control(companyCombo), TRUE), grid->m_hWnd);
  EXPECT_EQ(GetNextDlgTabItem(general().m_hWnd, grid->m_hWnd, FALSE), control(companyCombo));
  EXPECT_EQ(GetWindow(grid->m_hWnd, GW_HWNDNEXT), control(rangesPlaceholder));
  const SuperRanges& ranges = *general().employeeRanges;
  ASSERT_NE(ranges.GetItem(employeeStatusField), nullptr);
  // Row 0 marks a range that is not shown. The status item stays in the ranges, so a look-up by
  // its field still finds it, but it gets no row in the grid.
  EXPECT_EQ(ranges.GetItem(employeeStatusField)->row, 0);
  const std::string status = ranges.GetItem(employeeStatusField)->caption;
  // Row 0 of the grid is no range's row, so the grid has one row more than the highest row an item
  // holds.
  EXPECT_EQ(grid->GetRowCount(), ranges.GetMaxRow() + 1);
  int shown = 0;
  for (const auto& [field, item] : ranges.GetItems()) {
    if (item.row == 0) continue;
    ++shown;
    EXPECT_EQ(ew06test::PagesFixture::cellText(grid, item.row, 0), item.caption) << field;
  }
  EXPECT_GT(shown, 3);
  for (int row = 1; row < grid->GetRowCount(); ++row) {
    EXPECT_NE(ew06test::PagesFixture::cellText(grid, row, 0), status) << row;
  }
  // The grid's place and widths follow the dialog font.
  CRect placed;
  grid->GetWindowRect(&placed);
  general().ScreenToClient(&placed);
  const RECT wanted = scaledForFont(&general(), RECT{40, 285, 580, 395});
  EXPECT_EQ(placed.left, wanted.left);
  EXPECT_EQ(placed.top, wanted.top);
  EXPECT_EQ(placed.right, wanted.right);
  EXPECT_EQ(placed.bottom, wanted.bottom);
  const int widths[] = {140, 126, 126, 126};
  for (int column = 0; column < 4; ++column) {
    EXPECT_EQ(grid->GetColumnWidth(column), scaledWidth(&general(), widths[column])) << column;
  }
  EXPECT_EQ(grid->GetGridBkColor(), GetSysColor(COLOR_WINDOW));
}

TEST_F(GeneralPageTest, ChoosingTheDemoCompanyOpensItsSetLinksTheRangesAndBuildsTheTables) {
  ASSERT_NO_FATAL_FAILURE(openPages());
  // chooseCompany takes a place in the list, so 01 has to be the first entry for the 0 below to
  // mean the demo company.
  ASSERT_EQ(companyEntry("01"), 0);
  chooseCompany(0);
  ASSERT_EQ(companyOpen, 1);
  for (std::int16_t file : payrollFileNumbers) EXPECT_GE(payrollSlot(file), 0) << file;
  ASSERT_EQ(deductionTable.count(), 16u);
  ASSERT_EQ(payTypeTable.count(), 8u);
  EXPECT_STREQ(deductionTable.entries()[6].name, "401K");
  // Entries count from 0 and records from 1: with no record left out, entry 6 holds number 7.
  EXPECT_EQ(deductionTable.entries()[6].number, 7);
  EXPECT_STREQ(deductionTable.entries()[15].name, "UNION DUES");
  // The block has one entry more than count() tells. With 16 deductions, block()[16] is the ending
  // entry, and its number 0 is where a look-up stops.
  EXPECT_EQ(deductionTable.block()[16].number, 0);
  EXPECT_STREQ(payTypeTable.entries()[2].name, "TIPS");
  // Building the tables brings numbers and names but no marks: all flags are 0 right after a
  // company is chosen.
  for (const DeductionEntry& entry : deductionTable.entries()) {
    for (std::uint8_t flag : entry.flags) EXPECT_EQ(flag, 0);
  }
  EXPECT_EQ(deductionsGrid->GetRowCount(), 16);
  EXPECT_EQ(payTypesGrid->GetRowCount(), 8);

  // The range cells of the employee number look up employees by their number key and open their notes.
  const SuperRanges& ranges = *general().employeeRanges;
  const struct {
    std::int16_t field;
    std::int16_t file;
    std::int16_t key;
  } links[] = {{16, 1, 2}, {17, 1, 3}, {72, 5, 0}};
  for (const auto& link : links) {
    const RangeItem* item = ranges.GetItem(link.field);
    ASSERT_NE(item, nullptr) << link.field;
    // A hidden item has row 0, which would give a cell that belongs to no range, so the row is
    // checked before the cell is fetched.
    ASSERT_GT(item->row, 0) << link.field;
    auto* from = general().rangesGrid->GetCell(item->row, rangeFromColumn);
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->fileNumber, link.file) << link.field;
    EXPECT_EQ(from->keyFileNumber, link.key) << link.field;
    EXPECT_EQ(from->notesFileNumber, 19) << link.field;
    EXPECT_STREQ(from->filePrefix, "JXPR") << link.field;
    EXPECT_STREQ(from->fileCompany, "01") << link.field;
  }
  savePicture("ew06_general_demo");
  const RangeItem* number = ranges.GetItem(16);
  EXPECT_EQ(general().rangesGrid->GetCell(number->row, rangeFromColumn)->hasLookup, 1);
}

TEST_F(GeneralPageTest, ARecordAnotherWorkstationHoldsIsLeftOutOfItsTable) {
  describe(generatedCompany("03", "Lakeside Grill", kTwelveDeductions));
  ASSERT_NO_FATAL_FAILURE(openPages());
  // The client stands for the other workstation and holds its lock across the choice of the
  // company, so the table is built while record 5 cannot be had.
  testsupport::WorkstationClient other;
  const std::string opened = other.send("open " + folder() + "AUSER/JXPR0306.DAT 1");
  ASSERT_EQ(opened.substr(0, 3), "ok ");
  // An answer is "ok " followed by the id of the opened file, which the lock and unlock commands
  // need: from "ok 3" the id is "3".
  const std::string id = opened.substr(3);
  ASSERT_EQ(other.send("lock " + id + " " + enginetest::recordRange(5, 64)), "ok");
  chooseCompany(companyEntry("03"));
  ASSERT_EQ(companyOpen, 1);
  // Twelve deductions less the held one leave 11, and the later ones move up without a gap: number
  // 6 stands at entry 4 and number 12 at entry 10. A deduction must therefore be found by its
  // number and not by its place.
  ASSERT_EQ(deductionTable.count(), 11u);
  for (const DeductionEntry& entry : deductionTable.entries()) EXPECT_NE(entry.number, 5);
  EXPECT_EQ(deductionTable.entries()[4].number, 6);
  EXPECT_STREQ(deductionTable.entries()[10].name, "401K");
  EXPECT_EQ(deductionTable.entries()[10].number, 12);
  EXPECT_EQ(payTypeTable.count(), 2u);
  ASSERT_EQ(other.send("unlock " + id + " " + enginetest::recordRange(5, 64)), "ok");
}

TEST_F(GeneralPageTest, ACompanyWithoutDeductionsHasOnlyTheEndingEntry) {
  describe(generatedCompany("04", "Quiet Office", "  data-for 5\n    row 1 108 \"REGULAR\" 116 \"N\"\n"));
  ASSERT_NO_FATAL_FAILURE(openPages());
  chooseCompany(companyEntry("04"));
  ASSERT_EQ(companyOpen, 1);
  // A company without deductions has a table all the same, of just the ending entry, so a walk
  // that stops at number 0 ends at once.
  ASSERT_TRUE(deductionTable.exists());
  EXPECT_EQ(deductionTable.count(), 0u);
  EXPECT_EQ(deductionTable.block()[0].number, 0);
  EXPECT_EQ(payTypeTable.count(), 1u);
  EXPECT_EQ(deductionsGrid->GetRowCount(), 0);
  EXPECT_EQ(payTypesGrid->GetRowCount(), 1);
  // The grey background goes with an empty grid and not with a closed company, as the company is
  // open here.
  EXPECT_EQ(deductionsGrid->GetGridBkColor(), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(GeneralPageTest, ACompanyWhoseSetCannotOpenLeavesNoCompanyChosen) {
  describe(generatedCompany("05", "Broken Books", kTwelveDeductions));
  // Only the deduction file goes; the rest of the set stays, so the opening fails for the lack of
  // a single file.
  std::filesystem::remove(folder() + "AUSER/JXPR0506.DAT");
  ASSERT_NO_FATAL_FAILURE(openPages());
  // First a company that opens, then the broken one: the first is closed, nothing is left chosen.
  chooseCompany(companyEntry("01"));
  ASSERT_EQ(companyOpen, 1);
  // Taken while the first company is open, so that the -1 after the failed choice is known to be a
  // change and not the state the slot had before.
  const std::int16_t slot = payrollSlot(1);
  chooseCompany(companyEntry("05"));
  EXPECT_EQ(companyOpen, 0);
  EXPECT_EQ(general().companies.GetCurSel(), CB_ERR);
  EXPECT_EQ(payrollSlot(1), -1);
  EXPECT_NE(slot, -1);
  // Here the tables are gone altogether, not merely empty as for a company without deductions.
  EXPECT_FALSE(deductionTable.exists());
  EXPECT_FALSE(payTypeTable.exists());
  EXPECT_EQ(deductionsGrid->GetRowCount(), 0);
  EXPECT_EQ(payTypesGrid->GetRowCount(), 0);
  EXPECT_EQ(deductionsGrid->GetGridBkColor(), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(payTypesGrid->GetGridBkColor(), GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace
