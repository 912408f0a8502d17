// The main job end to end, headless: the launcher on a fresh demo suite plays the demo macro from the login to
// the W-2s and the W-3 printed to PDF files. The files are read back with pdftotext and held against the
// statements worked out from the demo company's description; the preview's page pictures are looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/childprocess.h"
#include "tests/e2e/democompany.h"
#include "tests/e2e/demosuite.h"
#include "tests/e2e/formtext.h"
#include "tests/e2e/pagepicture.h"
#include "tests/e2e/w2oracle.h"
#include "tests/support/tempdir.h"

namespace {

using e2e::Cents;

// The whole macro, sanitizers included, is far quicker; this is the bound on a launcher that hangs.
constexpr auto macroPatience = std::chrono::minutes(4);

// What the demo macro sets on the two pages (scripts/demo.macro): Pennsylvania (state reference 1) and
// the city of Erie (local reference 1), the taxes and benefits marked on the Lists page, the rest as the
// pages start.
e2e::RunChoices demoMacroChoices() {
  e2e::RunChoices choices;
  choices.stateReference = 1;
  choices.localReference = 1;
  choices.ficaOasdi = {2};
  choices.ficaHospital = {3};
  choices.insuranceOver50k = {11};
  choices.dependentCare = {10};
  choices.healthSavings = {9};
  choices.healthCoverage = {8};
  choices.dependentCarePay = {6};
  return choices;
}

e2e::ExpectedForms demoForms() {
  const std::string description = testsupport::readFile(std::string(SOURCE_ROOT) + "/tools/suitegen/demo/demo.sgd");
  return e2e::expectedForms(e2e::readDemoCompany(description, "01"), demoMacroChoices(), true);
}

std::vector<Cents> sorted(std::vector<Cents> amounts) {
  std::sort(amounts.begin(), amounts.end());
  return amounts;
}

std::vector<Cents> nonzero(std::initializer_list<Cents> amounts) {
  std::vector<Cents> kept;
  for (Cents amount : amounts)
    if (amount != 0) kept.push_back(amount);
  return kept;
}

// The amounts printed on the line under a row of box captions: the boxes' values, left to right.
::testing::AssertionResult boxRowShows(const std::string& form, const std::string& caption,
                                       const std::vector<Cents>& expected) {
  const std::vector<Cents> printed = e2e::printedAmounts(e2e::lineAfter(form, caption));
  if (printed == expected) return ::testing::AssertionSuccess();
  std::string text;
  for (Cents amount : expected) text.append(" ").append(e2e::amountText(amount));
  return ::testing::AssertionFailure() << "under \"" << caption << "\" expected" << text << " in:\n" << form;
}

// Whether a line of the text holds both words, as a box's code or label and its amount.
bool lineHoldsBoth(const std::string& text, const std::string& first, const std::string& second) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (e2e::holdsWord(line, first) && e2e::holdsWord(line, second)) return true;
    start = end + 1;
  }
  return false;
}

// One W-2 statement of the PDF against the one expected at its place.
void checkStatement(const std::string& form, const e2e::ExpectedStatement& expected) {
  SCOPED_TRACE("employee " + expected.employeeNumber + ", SSN " + expected.ssn);
  EXPECT_TRUE(e2e::holdsWord(form, expected.ssn)) << form;
  EXPECT_TRUE(e2e::holdsWord(form, expected.employeeNumber)) << form;
  EXPECT_TRUE(e2e::holdsWord(form, expected.lastName)) << form;
  EXPECT_NE(e2e::lineWith(form, expected.addressLine1), "") << form;
  EXPECT_NE(e2e::lineWith(form, "HARBOUR FREIGHT COMPANY"), "") << form;
  EXPECT_NE(e2e::lineWith(form, "25-1234567"), "") << form;
  const e2e::WageBoxes& b = expected.boxes;
  EXPECT_TRUE(boxRowShows(form, "1 Wages, tips", nonzero({b.federalWages, b.federalTax})));
  EXPECT_TRUE(boxRowShows(form, "3 Soc. sec. wages", nonzero({b.ssWages, b.ssTax})));
  EXPECT_TRUE(boxRowShows(form, "5 Medicare wages", nonzero({b.medicareWages, b.medicareTax})));
  EXPECT_TRUE(boxRowShows(form, "7 Soc. sec. tips", nonzero({b.ssTips, b.allocatedTips})));
  EXPECT_TRUE(boxRowShows(form, "10 Dependent care", nonzero({b.dependentCare})));
  EXPECT_TRUE(boxRowShows(form, "16 State wages", nonzero({b.stateWages, b.stateTax, b.localWages, b.localTax})));
  for (const auto& [code, amount] : expected.box12) {
    EXPECT_TRUE(lineHoldsBoth(form, code, e2e::amountText(amount)))
        << "box 12 " << code << " " << e2e::amountText(amount) << " in:\n"
        << form;
  }
  EXPECT_EQ(e2e::holdsWord(form, "XX"), expected.retirementPlan) << form;
  if (!expected.box14Label1.empty()) {
    EXPECT_TRUE(lineHoldsBoth(form, expected.box14Label1, e2e::amountText(expected.box14Amount1))) << form;
  }
  EXPECT_EQ(sorted(e2e::printedAmounts(form)), sorted(expected.printedAmounts())) << form;
}

void checkW2Pdf(const std::string& pdf, const e2e::ExpectedForms& forms) {
  SCOPED_TRACE(pdf);
  const std::vector<std::string> pages = e2e::pdfPageTexts(pdf);
  const std::size_t statements = forms.statements.size();
  ASSERT_EQ(pages.size(), (statements + 1) / 2);
  std::vector<std::string> printed;
  for (const std::string& page : pages) {
    const std::vector<std::string> halves = e2e::statementTexts(page);
    ASSERT_EQ(halves.size(), 2u) << page;
    printed.insert(printed.end(), halves.begin(), halves.end());
  }
  for (std::size_t i = 0; i < statements; ++i) checkStatement(printed[i], forms.statements[i]);
  if (statements % 2 == 1) {
    const std::string& voided = printed.back();
    EXPECT_NE(e2e::lineWith(voided, "Void XX"), "") << voided;
    EXPECT_TRUE(e2e::printedAmounts(voided).empty()) << voided;
  }
}

// The whole number that ends the line (the layout may print it with leading zeros), -1 when none does.
long printedCount(const std::string& line) {
  const std::size_t end = line.find_last_not_of(' ');
  if (end == std::string::npos || line[end] < '0' || line[end] > '9') return -1;
  std::size_t start = end;
  while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9') --start;
  return std::stol(line.substr(start, end - start + 1));
}

void checkW3Pdf(const std::string& pdf, const e2e::ExpectedForms& forms) {
  SCOPED_TRACE(pdf);
  const std::vector<std::string> pages = e2e::pdfPageTexts(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const std::string& w3 = pages.front();
  const e2e::WageBoxes& t = forms.w3.totals;
  EXPECT_EQ(printedCount(e2e::lineAfter(w3, "c Total number of W-2s")), forms.w3.statements) << w3;
  EXPECT_TRUE(boxRowShows(w3, "1 Wages, tips", nonzero({t.federalWages, t.federalTax})));
  EXPECT_TRUE(boxRowShows(w3, "3 Soc. sec. wages", nonzero({t.ssWages, t.ssTax})));
  EXPECT_TRUE(boxRowShows(w3, "5 Medicare wages", nonzero({t.medicareWages, t.medicareTax})));
  EXPECT_TRUE(boxRowShows(w3, "7 Soc. sec. tips", nonzero({t.ssTips, t.allocatedTips})));
  EXPECT_TRUE(boxRowShows(w3, "10 Dependent care", nonzero({t.dependentCare, forms.w3.deferredCompensation})));
  EXPECT_TRUE(boxRowShows(w3, "16 State wages", nonzero({t.stateWages, t.stateTax, t.localWages, t.localTax})));
  EXPECT_TRUE(e2e::holdsWord(e2e::lineAfter(w3, "15 State, ID"), "PA")) << w3;
  EXPECT_NE(e2e::lineWith(w3, "Joan Whitfield"), "") << w3;
  EXPECT_TRUE(e2e::holdsWord(e2e::lineWith(w3, "None apply"), "XX")) << w3;
  EXPECT_EQ(sorted(e2e::printedAmounts(w3)), sorted(forms.w3.printedAmounts())) << w3;
}

// The preview's sheets: one picture a page, each a letter-size sheet (8.5 by 11 inches) with print on it.
void checkPreviewPictures(const std::string& output, std::size_t pages) {
  for (std::size_t page = 1; page <= pages + 1; ++page) {
    const std::string png = output + "w2-preview-" + std::to_string(page) + ".png";
    SCOPED_TRACE(png);
    if (page > pages) {
      EXPECT_FALSE(std::filesystem::exists(png)) << "a picture of a page the W-2s do not have";
      continue;
    }
    const e2e::PagePicture seen = e2e::lookAt(png);
    ASSERT_TRUE(seen.loaded);
    EXPECT_GE(seen.width, 300);
    EXPECT_NEAR(static_cast<double>(seen.height) / seen.width, 11.0 / 8.5, 0.03);
    EXPECT_GT(seen.inkShare, 0.002) << "a blank sheet";
    EXPECT_LT(seen.inkShare, 0.5) << "a sheet mostly dark";
  }
}

TEST(DemoMacro, PrintsEveryStatementAndTheSummaryFromTheLoginOn) {
  testsupport::TempDir folder;
  const e2e::DemoSuite suite(folder.path());
  const std::string log = folder.file("launcher.log");
  const int exit = e2e::runProgram(suite.launcherCommand(suite.installMacro()), suite.programEnvironment(),
                                   suite.folder(), log, macroPatience);
  ASSERT_EQ(exit, 0) << testsupport::readFile(log);
  const std::string said = testsupport::readFile(log);
  EXPECT_NE(said.find("demo: the W-2s are in output/w2.pdf"), std::string::npos) << said;
  EXPECT_NE(said.find("demo: the W-3 is in output/w3.pdf"), std::string::npos) << said;

  const e2e::ExpectedForms forms = demoForms();
  ASSERT_GE(forms.statements.size(), 10u);
  checkW2Pdf(suite.output() + "w2.pdf", forms);
  checkW3Pdf(suite.output() + "w3.pdf", forms);
  checkPreviewPictures(suite.output(), (forms.statements.size() + 1) / 2);
}

}  // namespace
