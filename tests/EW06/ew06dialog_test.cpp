// The main dialog in the test program, on the demo suite: a run takes every setting from its page control
// and the check marks into the tables, a Preview run leaves the spool file of its pages (two W-2s a page,
// or the one W-3 page) with the offsets back at 0, the Print button and the Lists tab refuse without a
// company, Enter does nothing, Escape closes as the close box does, closing the company's files and telling
// the launcher "JXEW" and 6, and the General page looks as its reference picture. Through the test host, in
// EW06.so: a user without the right to run the program sees the dialog close at once.
#include "EW06/ew06dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "EW06/ew06resources.h"
#include "EW06/generaldialog.h"
#include "EW06/listdialog.h"
#include "EW06/moduledata.h"
#include "EW06/runsettings.h"
#include "brimla/data/jobstate.h"
#include "brimla/grid/gridcellcheck.h"
#include "brimla/grid/gridctrl.h"
#include "brimla/report/pagerender.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/spoolfiles.h"
#include "platform/win/button.h"
#include "platform/win/cursor.h"
#include "platform/win/msgqueue.h"
#include "platform/win/tabctrl.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/EW06/modulehost.h"
#include "tests/EW06/pagesfixture.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/support/referencepng.h"

namespace {

namespace input = platform::testinput;

class MainDialogTest : public ew06test::PagesFixture {
 protected:
  HWND main() { return dialog().m_hWnd; }
  HWND lists(int id) { return GetDlgItem(listsPage->m_hWnd, id); }

  // Clicks the middle of a window, as a user.
  static void clickMiddle(HWND window) {
    input::clickWindow(window);
    input::waitUntilIdle();
    ew06test::dispatchWaiting();
  }
  // Replaces an edit's text as a user: a click selects it all, the typing replaces it, Tab leaves.
  static void typeInto(HWND edit, const std::string& text) {
    clickMiddle(edit);
    input::typeText(text);
    input::pressKey(VK_TAB);
    input::waitUntilIdle();
    ew06test::dispatchWaiting();
  }
  void clickTab(int index) {
    RECT item{};
    ASSERT_TRUE(dialog().tabs.GetItemRect(index, &item));
    POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(dialog().tabs.m_hWnd, &middle);
    input::click(middle);
    input::waitUntilIdle();
    ew06test::dispatchWaiting();
  }
  // Clicks Preview and waits until the run has finished (the dialog enabled again, no worker left).
  void preview() {
    clickMiddle(GetDlgItem(main(), ew06PreviewButton));
    ASSERT_TRUE(ew06test::dispatchUntil([&] { return busyCount.load() == 0 && IsWindowEnabled(main()); }));
    ew06test::dispatchWaiting();
  }
  static void check(CGridCtrl* grid, int row, int column) {
    auto* cell = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, column));
    ASSERT_NE(cell, nullptr);
    cell->SetCheck(TRUE);
  }
};

TEST_F(MainDialogTest, TheRunTakesEachSettingFromItsControlAndTheMarksIntoTheTables) {
  ASSERT_NO_FATAL_FAILURE(openPages());
  chooseCompany(companyEntry("01"));
  ASSERT_EQ(companyOpen, 1);
  typeInto(control(nudgeRightEdit), "25");
  typeInto(control(nudgeDownEdit), "40");
  typeInto(control(tipsPercentEdit), "12.5");
  typeInto(control(oasdiLimitEdit), "118500");
  typeInto(control(hospitalizationLimitEdit), "250000.5");
  typeInto(control(stateNameEdit), "NJ");
  typeInto(control(stateReferenceEdit), "2");
  typeInto(control(stateIdEdit), "NJ-123");
  typeInto(control(localNameEdit), "CAMDEN");
  typeInto(control(localReferenceEdit), "3");
  typeInto(control(w3ContactNameEdit), "Ann Payroll");
  typeInto(control(w3ContactEmailEdit), "ann@example.com");
  typeInto(control(w3ContactPhoneEdit), "814-555-0100");
  typeInto(control(w3ContactFaxEdit), "814-555-0199");
  clickMiddle(control(w3SummaryRadio));
  clickMiddle(control(separateSuiSdiCheck));
  clickMiddle(control(stateLocalSpecificCheck));
  clickMiddle(control(1145));
  ::SetFocus(control(printOrderCombo));
  input::pressKey(VK_DOWN);
  input::pressKey(VK_DOWN);
  input::waitUntilIdle();
  ew06test::dispatchWaiting();
  clickTab(1);
  ASSERT_TRUE(IsWindowVisible(listsPage->m_hWnd));
  clickMiddle(lists(insuranceToStateLocalCheck));
  clickMiddle(lists(hsaIncludeEmployeeCheck));
  // Deduction 7 (401K, row 6): FICA OASDI and Dependent Care; pay type 6 (DEP CARE, row 5): Dependent Care.
  check(deductionsGrid, 6, 1);
  check(deductionsGrid, 6, 4);
  check(payTypesGrid, 5, 1);
  clickTab(0);
  preview();

  const RunSettings& run = jobSettings();
  const struct {
    const char* setting;
    bool holds;
  } settings[] = {
      {"printOrderKey 25 (Social Security Number)", run.printOrderKey == 25},
      {"printNudgeRight 25", run.printNudgeRight == 25},
      {"printNudgeDown 40", run.printNudgeDown == 40},
      {"printW2Forms 0 (the W-3)", run.printW2Forms == 0},
      {"separateSuiSdi 1", run.separateSuiSdi == 1},
      {"stateLocalSpecific 1", run.stateLocalSpecific == 1},
      {"tipsPercent 12.5", run.tipsPercent == 12.5},
      {"oasdiLimit 118500", run.oasdiLimit == 118500.0},
      {"hospitalizationLimit 250000.50", run.hospitalizationLimit == 250000.5},
      {"stateName \"NJ \"", std::strcmp(run.stateName, "NJ ") == 0},
      {"stateReference 2", run.stateReference == 2},
      {"stateId justified to 15", std::strcmp(run.stateId, "NJ-123         ") == 0},
      {"localName justified to 10", std::strcmp(run.localName, "CAMDEN    ") == 0},
      {"localReference 3", run.localReference == 3},
      {"w3ContactName", std::strncmp(run.w3ContactName, "Ann Payroll ", 12) == 0},
      {"w3ContactEmail", std::strncmp(run.w3ContactEmail, "ann@example.com ", 16) == 0},
      {"w3ContactPhone", std::strncmp(run.w3ContactPhone, "814-555-0100 ", 13) == 0},
      {"w3ContactFax", std::strncmp(run.w3ContactFax, "814-555-0199 ", 13) == 0},
      {"kindOfEmployer 2 (State & Local Tax Exempt)", run.kindOfEmployer == 2},
      {"insuranceToStateLocal 1", run.insuranceToStateLocal == 1},
      {"hsaIncludeEmployee 1", run.hsaIncludeEmployee == 1},
      {"tipsEnabled 1 (the sales company 01 opens)", run.tipsEnabled == 1},
  };
  for (const auto& expected : settings) EXPECT_TRUE(expected.holds) << expected.setting;
  EXPECT_EQ(std::strlen(run.w3ContactEmail), w3ContactEmailLength);
  // The marks went to the entries of their rows, and only there.
  ASSERT_EQ(run.deductions.count(), 16u);
  for (const DeductionEntry& entry : run.deductions.entries()) {
    for (std::size_t flag = 0; flag < deductionFlagCount; ++flag) {
      const bool marked = entry.number == 7 && (flag == ficaOasdiFlag || flag == dependentCareFlag);
      EXPECT_EQ(entry.flags[flag], marked ? 1 : 0) << entry.number << " " << deductionFlagNames[flag];
    }
  }
  for (const PayTypeEntry& entry : run.payTypes.entries()) {
    EXPECT_EQ(entry.dependentCare, entry.number == 6 ? 1 : 0) << entry.number;
  }
  // The worker closed the sales set; the offsets are back to 0 once the output has its own.
  EXPECT_EQ(salesSlot(), -1);
  EXPECT_EQ(printNudgeRight, 0);
  EXPECT_EQ(printNudgeDown, 0);
}

// Company 06: employees 1 to 5 active, employee 6 closed.
std::string sixEmployees() {
  std::string rows;
  for (int record = 3; record <= 6; ++record) {
    const std::string number = std::to_string(record);
    rows.append("    row ").append(number).append(" 16 \"00000").append(number).append("\" 17 \"EMPLOYEE ");
    rows.append(number).append("\" 34 \"100-00-000").append(number).append("\" 43 \"");
    rows.append(record == 6 ? "C" : "A").append("\"\n");
  }
  return ew06test::generatedCompany("06", "Six Seats Diner", rows);
}

TEST_F(MainDialogTest, APreviewRunLeavesTheSpoolFileOfItsPagesAndTheOffsetsAtZero) {
  const struct {
    const char* form;
    int radio;
    int pages;
  } runs[] = {
      {"W2s: five statements, two a page", w2FormsRadio, 3},
      {"W3 (Summary Form): the one summary page", w3SummaryRadio, 1},
  };
  describe(sixEmployees());
  for (const auto& run : runs) {
    SCOPED_TRACE(run.form);
    ASSERT_NO_FATAL_FAILURE(openPages());
    chooseCompany(companyEntry("06"));
    ASSERT_EQ(companyOpen, 1);
    typeInto(control(nudgeRightEdit), "15");
    typeInto(control(nudgeDownEdit), "20");
    clickMiddle(control(run.radio));
    clickMiddle(GetDlgItem(main(), ew06PreviewButton));
    ASSERT_TRUE(ew06test::dispatchUntil([&] { return busyCount.load() == 0 && dialog().printJob != nullptr; }));
    ew06test::dispatchWaiting();

    EXPECT_EQ(static_cast<int>(reportPageCount), run.pages);
    // The preview shows the spool file: whole pages of the layout's lines, each with its CR LF.
    const auto lineBytes = static_cast<std::uintmax_t>(spoolLineLength() + 2);
    ASSERT_TRUE(std::filesystem::exists(reportSpoolFile)) << reportSpoolFile;
    EXPECT_EQ(std::filesystem::file_size(reportSpoolFile),
              static_cast<std::uintmax_t>(run.pages) * reportPageLength * lineBytes);
    EXPECT_EQ(jobSettings().printNudgeRight, 15);
    EXPECT_EQ(jobSettings().printNudgeDown, 20);
    EXPECT_EQ(printNudgeRight, 0);
    EXPECT_EQ(printNudgeDown, 0);
    // The close ends the preview and the session; the spool files go with the preview.
    const std::string spoolFile = reportSpoolFile;
    closePages();
    EXPECT_FALSE(std::filesystem::exists(spoolFile));
  }
}

TEST_F(MainDialogTest, WithoutACompanyPreviewAndTheListsTabBeepAndTheGeneralPageStays) {
  ASSERT_NO_FATAL_FAILURE(openPages());
  const int beeps = platform::beepCount();
  clickMiddle(GetDlgItem(main(), ew06PreviewButton));
  EXPECT_EQ(platform::beepCount(), beeps + 1);
  EXPECT_EQ(busyCount.load(), 0);
  EXPECT_EQ(GetFocus(), control(companyCombo));
  clickTab(1);
  EXPECT_EQ(platform::beepCount(), beeps + 2);
  EXPECT_EQ(dialog().tabs.GetCurSel(), 0);
  EXPECT_TRUE(IsWindowVisible(generalPage->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(listsPage->m_hWnd));
  // With a company the tab opens.
  chooseCompany(companyEntry("01"));
  clickTab(1);
  EXPECT_EQ(dialog().tabs.GetCurSel(), 1);
  EXPECT_TRUE(IsWindowVisible(listsPage->m_hWnd));
  EXPECT_EQ(platform::beepCount(), beeps + 2);
}

TEST_F(MainDialogTest, EnterDoesNothingAndEscapeClosesAsTheCloseBoxDoes) {
  const struct {
    const char* name;
    std::function<void(HWND)> close;
  } closings[] = {
      {"Escape", [](HWND) { input::pressKey(VK_ESCAPE); }},
      {"the close box", [](HWND dialog) { ::SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const auto& closing : closings) {
    SCOPED_TRACE(closing.name);
    launcher().closed.clear();
    ASSERT_NO_FATAL_FAILURE(openPages());
    chooseCompany(companyEntry("01"));
    ASSERT_EQ(companyOpen, 1);
    HWND window = main();
    clickMiddle(control(stateNameEdit));
    input::pressKey(VK_RETURN);
    input::waitUntilIdle();
    ew06test::dispatchWaiting();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    closing.close(window);
    input::waitUntilIdle();
    ASSERT_TRUE(ew06test::dispatchUntil([&] { return !launcher().closed.empty(); }));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(launcher().closed[0].prefix, "JXEW");
    EXPECT_EQ(launcher().closed[0].number, 6);
    EXPECT_EQ(companyOpen, 0);
    EXPECT_EQ(payrollSlot(1), -1);
    EXPECT_FALSE(deductionTable.exists());
    EXPECT_EQ(generalPage, nullptr);
    EXPECT_EQ(listsPage, nullptr);
  }
}

TEST_F(MainDialogTest, TheGeneralPageOfTheDemoCompanyAsTheReferencePictureShowsIt) {
  ASSERT_NO_FATAL_FAILURE(openPages());
  chooseCompany(companyEntry("01"));
  ASSERT_EQ(companyOpen, 1);
  dialog().RedrawWindow();
  ew06test::dispatchWaiting();
  input::waitUntilIdle();
  EXPECT_TRUE(testsupport::matchesReferencePng(
      main(), std::filesystem::path(__FILE__).parent_path() / "reference" / "ew06dialog.png"));
}

TEST(MainDialogRightTest, AUserWithoutTheRightSeesTheDialogCloseAtOnce) {
  ew06test::ModuleHost host(false);
  ASSERT_NO_FATAL_FAILURE(host.load());
  // The right is put to the supervisor, who refuses it.
  modaltest::User supervisor(
      {{modaltest::captioned("Supervisor Permission"), [](HWND) { modaltest::press(VK_ESCAPE); }}});
  host.start();
  supervisor.join();
  ASSERT_TRUE(host.pumpUntil([&] { return host.launcher().closed.size() == 1; }));
  EXPECT_EQ(host.mainDialog(), nullptr);
  EXPECT_EQ(host.launcher().closed[0].prefix, "JXEW");
  EXPECT_EQ(host.launcher().closed[0].number, 6);
  EXPECT_EQ(host.module().kill(), 0);
}

}  // namespace
