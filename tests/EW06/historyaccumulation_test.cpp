// The history accumulation over generated one-employee companies: the flag look-ups, each pay-type and
// deduction rule with its exemptions and plans, the box-13 mark, and the allocated tips against an
// independent computation of the gross-receipts allocation.
#include "EW06/historyaccumulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "brimla/data/jobstate.h"
#include "tests/EW06/payrollfixture.h"
#include "tests/support/workstationclient.h"

namespace {

using ew06test::payrollRegister;
using ew06test::salesRegister;

// --- flag look-ups -----------------------------------------------------------------------------------------

TEST(FlagLookUpTest, TheFirstEntryWithTheNumberAnswersUntilAnEntryOfNumberZero) {
  // The look-ups walk the entries in order and stop at the first number that matches or at number
  // 0. With 3, 5, 3, 0, 7 the second 3 and the 7 are therefore not reached, though both carry
  // marks.
  DeductionTable deductions(5);
  const std::int32_t numbers[] = {3, 5, 3, 0, 7};
  for (std::size_t index = 0; index < 5; ++index) {
    deductions.entries()[index].number = numbers[index];
    // This mark is on all the entries, the ending one and the 7 behind it too, so the answers 0
    // for 7 and for 0 can only come from the stop and not from a missing mark.
    deductions.entries()[index].flags[dependentCareFlag] = 1;
  }
  deductions.entries()[1].flags[ficaOasdiFlag] = 1;
  deductions.entries()[2].flags[ficaHospitalFlag] = 1;  // a second entry of 3 is never reached
  deductions.entries()[1].flags[healthCoverageFlag] = 1;
  // Number 3 answers 0 for hospital although its second entry is marked. A number that is not in
  // the table, 0 and a negative number answer 0 as well, so a 0 does not tell an unmarked
  // deduction from an unknown one.
  const struct {
    std::int32_t number;
    std::uint8_t oasdi, hospital, dependentCare, coverage;
  } cases[] = {{3, 0, 0, 1, 0}, {5, 1, 0, 1, 1}, {7, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {-3, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(dedFicaOasdi(deductions, c.number), c.oasdi) << c.number;
    EXPECT_EQ(dedFicaHosp(deductions, c.number), c.hospital) << c.number;
    EXPECT_EQ(dedDependentCare(deductions, c.number), c.dependentCare) << c.number;
    EXPECT_EQ(dedHealthCoverage(deductions, c.number), c.coverage) << c.number;
    EXPECT_EQ(dedInsuranceOver50k(deductions, c.number), 0) << c.number;
    EXPECT_EQ(dedHealthSavings(deductions, c.number), 0) << c.number;
  }
}

TEST(FlagLookUpTest, EachDeductionLookUpReadsItsOwnColumn) {
  using LookUp = std::uint8_t (*)(const DeductionTable&, std::int32_t);
  // The functions stand in the order of the flag columns, as the loops use one index for both.
  // Marking a single column at a time shows that a look-up answers 1 for its own column and 0 for
  // the others.
  const LookUp lookUps[deductionFlagCount] = {dedFicaOasdi,     dedFicaHosp,      dedInsuranceOver50k,
                                              dedDependentCare, dedHealthSavings, dedHealthCoverage};
  for (std::size_t column = 0; column < deductionFlagCount; ++column) {
    DeductionTable table(1);
    table.entries()[0].number = 9;
    table.entries()[0].flags[column] = 1;
    for (std::size_t other = 0; other < deductionFlagCount; ++other) {
      EXPECT_EQ(lookUps[other](table, 9), other == column ? 1 : 0) << deductionFlagNames[column] << " " << other;
    }
  }
}

// The look-ups take a table that was never given a size and answer 0 for it, so a caller needs no
// check of its own before asking.
TEST(FlagLookUpTest, AMissingTableAnswersZero) {
  EXPECT_EQ(dedFicaOasdi(DeductionTable{}, 1), 0);
  EXPECT_EQ(dedHealthSavings(DeductionTable{}, 1), 0);
  EXPECT_EQ(payTypeDependentCare(PayTypeTable{}, 1), 0);
  PayTypeTable payTypes(2);
  payTypes.entries()[0] = {4, "A", 0};
  payTypes.entries()[1] = {6, "B", 1};
  EXPECT_EQ(payTypeDependentCare(payTypes, 6), 1);
  EXPECT_EQ(payTypeDependentCare(payTypes, 4), 0);
  EXPECT_EQ(payTypeDependentCare(payTypes, 5), 0);
}

// --- the accumulation over a generated company --------------------------------------------------------------

// The amounts compared, by name.
const std::pair<const char*, double W2Amounts::*> amountFields[] = {
    {"federalWages", &W2Amounts::federalWages},
    {"federalTax", &W2Amounts::federalTax},
    {"ssWages", &W2Amounts::ssWages},
    {"ssTax", &W2Amounts::ssTax},
    {"medicareTax", &W2Amounts::medicareTax},
    {"dependentCare", &W2Amounts::dependentCare},
    {"stateWages", &W2Amounts::stateWages},
    {"stateTax", &W2Amounts::stateTax},
    {"localWages", &W2Amounts::localWages},
    {"localTax", &W2Amounts::localTax},
    {"suiTax", &W2Amounts::suiTax},
    {"sdiTax", &W2Amounts::sdiTax},
    {"tipPay", &W2Amounts::tipPay},
    {"federalExemptPay", &W2Amounts::federalExemptPay},
    {"oasdiExemptPay", &W2Amounts::oasdiExemptPay},
    {"medicareExemptPay", &W2Amounts::medicareExemptPay},
    {"allocatedTips", &W2Amounts::allocatedTips}};

// What a case expects, as the non-zero values only: a member pointer or box-12 code with its
// value. Listing the same one twice does not add up, since expectAmounts keeps the last value it
// finds.
struct Expected {
  std::vector<std::pair<double W2Amounts::*, double>> amounts = {};
  std::vector<std::pair<Box12Code, double>> box12 = {};
};

// Every amount and box-12 amount equals the expected one (0 where none is given).
void expectAmounts(const W2Amounts& actual, const Expected& expected) {
  for (const auto& [name, field] : amountFields) {
    double want = 0;
    for (const auto& [expectedField, value] : expected.amounts) {
      if (expectedField == field) want = value;
    }
    EXPECT_NEAR(actual.*field, want, 1e-9) << name;
  }
  for (std::size_t code = 0; code < box12CodeCount; ++code) {
    double want = 0;
    for (const auto& [expectedCode, value] : expected.box12) {
      if (expectedCode == code) want = value;
    }
    EXPECT_NEAR(actual.box12[code], want, 1e-9) << "box 12 " << box12CodeNames[code];
  }
}

// The company's pay types and deductions. State reference 2, local reference 3 are the run's.
const char* const kTables = R"(  data-for 5
    row 1 108 "REGULAR" 116 "N" 331 2 332 3
    row 2 108 "TIPS" 116 "Y" 331 2 332 0
    row 3 108 "FED EX" 116 "N" 121 1 122 11
    row 4 108 "OASDI EX" 116 "N" 121 10 122 2
    row 5 108 "MED EX" 116 "N" 121 3
    row 6 108 "FICA EX" 116 "N" 121 2 122 4
    row 7 108 "TIPS OAS" 116 "Y" 121 2
    row 8 108 "TIPS MED" 116 "Y" 121 3
    row 9 108 "STATE EX" 116 "N" 121 5 331 2
    row 10 108 "LOCAL EX" 116 "N" 121 6 331 2 332 3
    row 11 108 "DEP CARE" 116 "N" 331 2
    row 12 108 "MISSING" 116 "N" 121 30 331 1
    row 13 108 "OTHER ST" 116 "N" 121 9 331 2
    row 14 108 "ALL EX" 116 "Y" 121 1 122 2 123 3 124 5 125 6 126 11 331 2 332 3
  data-for 6
    row 1 147 "FED" 333 1
    row 2 147 "OASDI" 333 2
    row 3 147 "MEDICARE" 333 9
    row 4 147 "MEDICARE2" 333 10
    row 5 147 "NJ W/H" 331 2 333 6
    row 6 147 "LOCAL" 331 2 332 3 333 7
    row 7 147 "NJ SUI" 331 2 333 4
    row 8 147 "NJ SDI" 331 2 333 5
    row 9 147 "PA W/H" 331 1 333 6
    row 10 147 "GTL" 331 2 332 3 333 0
    row 11 147 "FED2" 333 1
    row 12 147 "HSA" 333 0
    row 13 147 "DEPCARE" 333 0
    row 14 147 "COVERAGE" 333 0
    row 15 147 "401K" 333 0
    row 16 147 "SEC125" 333 0
    row 17 147 "PA SUI" 331 1 333 4
    row 18 147 "PA LOCAL" 331 1 332 4 333 7
    row 19 147 "OASDI2" 333 2
    row 20 147 "ODD PLAN" 333 0
    row 21 147 "ALL PLAN" 333 0
    row 22 147 "ALL PLAN1" 333 0
    row 23 147 "LATE PLAN" 333 0
    row 24 147 "STATE PLN" 331 2 333 6
    row 25 147 "LOCAL PLN" 332 3 333 0
    row 26 147 "PA PLAN" 331 1 333 0
)";

// The plans: (deduction, flags, type) for entries 0 to 6, entry 7 empty (the table ends), entry 10 past it.
const char* const kPlans =
    "371 15 372 06 373 16 374 20 375 25 376 40 377 21 378 80 379 22 380 81 381 20 382 02 383 24 384 20 385 26 "
    "386 20 500 23 501 02 630 \"1257496312\"";

class HistoryTest : public ew06test::PayrollFixture {
 protected:
  void SetUp() override {
    PayrollFixture::SetUp();
    settings.stateReference = 2;
    settings.localReference = 3;
    // The size must agree with the seven marks below. Deduction 19 has no mark: its record is of
    // type 2 like that of deduction 2, but what it withholds is then counted in no amount.
    settings.deductions = DeductionTable(7);
    const struct {
      std::int32_t number;
      DeductionFlag flag;
    } marks[] = {{2, ficaOasdiFlag},         {3, ficaHospitalFlag},       {4, ficaHospitalFlag},
                 {10, insuranceOver50kFlag}, {12, healthSavingsPlanFlag}, {13, dependentCareFlag},
                 {14, healthCoverageFlag}};
    for (std::size_t index = 0; index < std::size(marks); ++index) {
      DeductionEntry& entry = settings.deductions.entries()[index];
      entry.number = marks[index].number;
      entry.flags[marks[index].flag] = 1;
    }
    settings.payTypes = PayTypeTable(2);
    settings.payTypes.entries()[0] = {1, "REGULAR", 0};
    settings.payTypes.entries()[1] = {11, "DEP CARE", 1};
  }

  // One employee (record 1) with the employee fields, pay lines and deduction lines given, in a company of its
  // own; its amounts after the pay, the copy of box 1 into box 3, and the deductions, as the walk runs them.
  W2Amounts accumulate(const std::string& employee, const std::string& payLines, const std::string& deductionLines,
                       const std::string& plansSwitch = "Y") {
    // Writing and computing are separate steps so that a test can act between them, as the one
    // that locks records does.
    writeCompany(employee, payLines, deductionLines, plansSwitch);
    return amountsOfEmployee();
  }
  // The company of accumulate; its code.
  std::string writeCompany(const std::string& employee, const std::string& payLines, const std::string& deductionLines,
                           const std::string& plansSwitch = "Y") {
    // The number goes up with each company, so a test that runs many cases gets new files for
    // each. SetUp does not reset it; it starts at 10 again only with a new test, which keeps the
    // codes at two digits: the 16 pay-type cases take 10 to 25.
    const std::string code = std::to_string(nextCompany++);
    // Row 0 is the company record with the plans switch and the plan table, row 1 the employee.
    // Both are rows of data-for 1, so the employee's fields have to follow before the tables of
    // kTables begin their own data-for blocks.
    std::string lines = "  data-for 1\n    row 0 370 \"";
    lines.append(plansSwitch).append("\" ").append(kPlans).append("\n    row 1 16 \"000010\" 17 \"ONE\" ");
    lines.append(employee).append("\n").append(kTables);
    lines.append("  data-for 17\n").append(payLines).append("\n  data-for 16\n").append(deductionLines);
    writeAndOpen(payrollRegister(code, lines), code);
    return code;
  }
  W2Amounts amountsOfEmployee() {
    // The plans come from the company record in the employees file, so they are read before the
    // employee. The accumulation is given no employee; it works on the record readEmployee read
    // last.
    StatementContext run{settings, slots, readCompanyPlans(slots.employees), {}};
    readEmployee(1);
    W2Amounts amounts;
    accumulatePay(run, amounts);
    // The copy has to come before the deductions because they change the two wages separately:
    // insurance over 50k adds its 100.00 to both, while a plan of flags 0x02 takes its 30.00 from
    // box 1 only.
    amounts.ssWages = amounts.federalWages;
    accumulateDeductions(run, amounts);
    return amounts;
  }

  RunSettings settings;
  int nextCompany = 10;
};

// Pay lines of employee 1: pairs of pay type and amount.
std::string payLines(std::initializer_list<std::pair<int, const char*>> lines) {
  std::string text;
  for (const auto& [payType, amount] : lines) {
    text.append("    line 1 309 ").append(std::to_string(payType)).append(" 323 ").append(amount).append("\n");
  }
  return text;
}
std::string payLine(int payType, const char* amount) { return payLines({{payType, amount}}); }

using A = W2Amounts;

TEST_F(HistoryTest, EachPayTypeRuleAddsItsPayAndExemptions) {
  // The pay types' rows in kTables explain the results. Type 3 names two federal deductions, 1 and
  // 11, and its 300.00 is still exempt only once; type 7 is tips but leaves tip pay because it is
  // exempt from OASDI; type 12 belongs to state 1 and names deduction 30, which is not there, so
  // only box 1 grows.
  const struct {
    const char* what;
    std::string lines;
    // For the four lines that add up, box 1 is 1000 + 300 + 20 + 5 = 1325. The state leaves out
    // type 3, which has no state, for 1025, and the local wages also leave out the tips, for 1005.
    Expected expected;
  } cases[] = {
      {"regular pay of the state and local",
       payLine(1, "1000.00"),
       {{{&A::federalWages, 1000}, {&A::stateWages, 1000}, {&A::localWages, 1000}}}},
      {"tips", payLine(2, "200.00"), {{{&A::federalWages, 200}, {&A::tipPay, 200}, {&A::stateWages, 200}}}},
      {"exempt from two federal deductions: once",
       payLine(3, "300.00"),
       {{{&A::federalWages, 300}, {&A::federalExemptPay, 300}}}},
      {"exempt from OASDI (after a deduction of no tax)",
       payLine(4, "400.00"),
       {{{&A::federalWages, 400}, {&A::oasdiExemptPay, 400}}}},
      {"exempt from Medicare", payLine(5, "500.00"), {{{&A::federalWages, 500}, {&A::medicareExemptPay, 500}}}},
      {"exempt from OASDI and Medicare (type 10)",
       payLine(6, "600.00"),
       {{{&A::federalWages, 600}, {&A::oasdiExemptPay, 600}, {&A::medicareExemptPay, 600}}}},
      {"tips exempt from OASDI leave tip pay",
       payLine(7, "700.00"),
       {{{&A::federalWages, 700}, {&A::oasdiExemptPay, 700}}}},
      {"tips exempt from Medicare stay tip pay",
       payLine(8, "800.00"),
       {{{&A::federalWages, 800}, {&A::tipPay, 800}, {&A::medicareExemptPay, 800}}}},
      {"exempt from the state's income tax", payLine(9, "900.00"), {{{&A::federalWages, 900}}}},
      {"exempt from the local income tax", payLine(10, "100.00"), {{{&A::federalWages, 100}, {&A::stateWages, 100}}}},
      {"dependent care never in box 1", payLine(11, "250.00"), {{{&A::dependentCare, 250}, {&A::stateWages, 250}}}},
      {"a missing exempt deduction and another state", payLine(12, "50.00"), {{{&A::federalWages, 50}}}},
      {"exempt from another state's tax", payLine(13, "70.00"), {{{&A::federalWages, 70}, {&A::stateWages, 70}}}},
      {"a missing pay type is ordinary wages", payLine(20, "60.00"), {{{&A::federalWages, 60}}}},
      {"every rule once on one line",
       payLine(14, "10.00"),
       {{{&A::federalWages, 10}, {&A::federalExemptPay, 10}, {&A::oasdiExemptPay, 10}, {&A::medicareExemptPay, 10}}}},
      {"lines add up",
       payLines({{1, "1000.00"}, {3, "300.00"}, {2, "20.00"}, {1, "5.00"}}),
       {{{&A::federalWages, 1325},
         {&A::stateWages, 1025},
         {&A::localWages, 1005},
         {&A::tipPay, 20},
         {&A::federalExemptPay, 300}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    W2Amounts amounts = accumulate("39 \"N\"", c.lines, "");
    // This test is not about box 3; set to 0, the copy needs no line in each case's expected
    // amounts.
    amounts.ssWages = 0;  // the walk's copy of box 1
    expectAmounts(amounts, c.expected);
    // The fixture is taken down and set up by hand between cases, so a case starts with its own
    // files and fresh tables. The SetUp after the last case leaves a state for the framework's own
    // TearDown to take down.
    TearDown();
    SetUp();
  }
}

struct DeductionCase {
  const char* what;
  const char* line;   // deduction, withheld, employer
  Expected expected;  // the changes to the wages of 10000.00 regular pay
  std::uint8_t insuranceToStateLocal = 0;
  // Changes the amount of code W: with 200.00 withheld and 300.00 from the employer, 0 gives 300
  // and 1 gives 500.
  std::uint8_t hsaIncludeEmployee = 0;
  const char* plansSwitch = "Y";
};

TEST_F(HistoryTest, EachDeductionRuleAddsItsTaxOrBenefitAndPlansReduceWages) {
  // A plan's flags choose the wages it lowers: 0x20 lowers the state's, 0x40 the local ones, 0x02
  // box 1 alone, and 0x80 all four. Where the deduction is itself a state tax (24) or belongs to
  // another state (26), 0x20 lowers nothing, but the amount still goes into box 12. Deduction 23
  // stands behind the empty entry 7, so its plan is not found.
  const DeductionCase cases[] = {
      {"federal tax", "294 1 299 100.00 300 0", {{{&A::federalTax, 100}}}},
      {"OASDI marked", "294 2 299 62.00 300 0", {{{&A::ssTax, 62}}}},
      {"OASDI not marked", "294 19 299 62.00 300 0", {}},
      {"Medicare (type 9)", "294 3 299 14.50 300 0", {{{&A::medicareTax, 14.5}}}},
      {"Medicare (type 10)", "294 4 299 14.50 300 0", {{{&A::medicareTax, 14.5}}}},
      {"state tax", "294 5 299 40.00 300 0", {{{&A::stateTax, 40}}}},
      {"another state's tax", "294 9 299 40.00 300 0", {}},
      {"local tax", "294 6 299 10.00 300 0", {{{&A::localTax, 10}}}},
      {"another local tax", "294 18 299 10.00 300 0", {}},
      {"SUI", "294 7 299 5.00 300 0", {{{&A::suiTax, 5}}}},
      {"another state's SUI", "294 17 299 5.00 300 0", {}},
      {"SDI", "294 8 299 3.00 300 0", {{{&A::sdiTax, 3}}}},
      {"insurance over 50k",
       "294 10 299 0 300 100.00",
       {{{&A::federalWages, 100}, {&A::ssWages, 100}}, {{codeC, 100}}}},
      {"insurance over 50k to state and local",
       "294 10 299 0 300 100.00",
       {{{&A::federalWages, 100}, {&A::ssWages, 100}, {&A::stateWages, 100}, {&A::localWages, 100}}, {{codeC, 100}}},
       1},
      {"HSA employer part", "294 12 299 200.00 300 300.00", {{}, {{codeW, 300}}}},
      {"HSA with the employee's part", "294 12 299 200.00 300 300.00", {{}, {{codeW, 500}}}, 0, 1},
      {"dependent care benefits", "294 13 299 0 300 2500.00", {{{&A::dependentCare, 2500}}}},
      {"health coverage", "294 14 299 50.00 300 450.00", {{}, {{codeDD, 500}}}},
      {"plan 0x06 code D",
       "294 15 299 250.00 300 0",
       {{{&A::federalWages, -250}, {&A::ssWages, -250}}, {{codeD, 250}}}},
      {"plan 0x20 code E, no state", "294 16 299 100.00 300 0", {{{&A::stateWages, -100}}, {{codeE, 100}}}},
      {"plan 0x40 code K, the local", "294 25 299 80.00 300 0", {{{&A::localWages, -80}}, {{codeK, 80}}}},
      {"plan 0x80 code BB",
       "294 21 299 120.00 300 0",
       {{{&A::federalWages, -120}, {&A::ssWages, -120}, {&A::stateWages, -120}, {&A::localWages, -120}},
        {{codeBB, 120}}}},
      {"plan 0x81 code S",
       "294 22 299 120.00 300 0",
       {{{&A::federalWages, -120}, {&A::ssWages, -120}, {&A::stateWages, -120}, {&A::localWages, -120}},
        {{codeS, 120}}}},
      {"plan 0x02 of an unknown type", "294 20 299 30.00 300 0", {{{&A::federalWages, -30}}}},
      {"plan 0x20 of a state tax", "294 24 299 40.00 300 0", {{{&A::stateTax, 40}}, {{codeAA, 40}}}},
      {"plan 0x20 of another state", "294 26 299 40.00 300 0", {{}, {{codeF, 40}}}},
      {"plan past the table's end", "294 23 299 40.00 300 0", {}},
      {"plans off", "294 15 299 250.00 300 0", {}, 0, 0, "N"},
      {"a missing deduction", "294 40 299 100.00 300 100.00", {}},
  };
  for (const DeductionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both settings are assigned in each case, because SetUp leaves them as they are and the 1 of
    // an earlier case would otherwise carry over.
    settings.insuranceToStateLocal = c.insuranceToStateLocal;
    settings.hsaIncludeEmployee = c.hsaIncludeEmployee;
    std::string lines = "    line 1 ";
    lines.append(c.line).append("\n");
    const W2Amounts amounts = accumulate("39 \"N\"", payLine(1, "10000.00"), lines, c.plansSwitch);
    Expected expected = c.expected;
    // Turns the changes of the four wages into full values. For code D, box 1 changes by -250 and
    // is expected at 9750, while the state wages have no entry, change by 0 and are expected at
    // 10000.
    for (double W2Amounts::*wages : {&A::federalWages, &A::ssWages, &A::stateWages, &A::localWages}) {
      double change = 0;
      for (const auto& [field, value] : c.expected.amounts) {
        if (field == wages) change += value;
      }
      std::erase_if(expected.amounts, [wages](const auto& entry) { return entry.first == wages; });
      expected.amounts.emplace_back(wages, 10000 + change);
    }
    expectAmounts(amounts, expected);
    TearDown();
    SetUp();
  }
}

TEST_F(HistoryTest, AChainThatLoopsEndsWithinTheHistoryFile) {
  // Pay line 1 names itself as the next line; the pay-history file holds 2000 lines.
  const W2Amounts amounts = accumulate("8 1 10 1", "    row 1 309 1 323 1.00 6 1\n", "    row 1 294 1 299 1.00 6 1\n");
  // At 1.00 a pass, the sums count how often the line was read. At least 1 shows the line was used
  // at all, and the upper bounds show that the walk gives up, for the pay after no more than the
  // 2000 lines of its file.
  EXPECT_GE(amounts.federalWages, 1.0);
  EXPECT_LE(amounts.federalWages, 2000.0);
  EXPECT_GE(amounts.federalTax, 1.0);
  EXPECT_LE(amounts.federalTax, 4000.0);
}

TEST_F(HistoryTest, ADeductionOrPayTypeAnotherWorkstationHoldsCountsAsMissing) {
  const std::string code = writeCompany("39 \"N\"", payLine(1, "300.00"),
                                        "    line 1 294 1 299 100.00 300 0\n    line 1 294 5 299 7.00 300 0\n");
  testsupport::WorkstationClient other;
  std::string ids[2];
  const char* files[2] = {"05", "06"};  // pay type 1, deduction 1
  for (int file = 0; file < 2; ++file) {
    const std::string answer = other.send("open " + folder() + "AUSER/JXPR" + code + files[file] + ".DAT 1");
    ASSERT_EQ(answer.substr(0, 3), "ok ");
    ids[file] = answer.substr(3);
    ASSERT_EQ(other.send("lock " + ids[file] + " " + enginetest::recordRange(1, 64)), "ok");
  }
  // Both count as cleared records: the pay is ordinary wages of no state or locality, the deduction no tax.
  expectAmounts(amountsOfEmployee(), {{{&A::federalWages, 300}, {&A::ssWages, 300}, {&A::stateTax, 7}}});
  // The second computation uses the same open company, so the amounts that come back, state and
  // local wages and the federal tax of 100.00, were missing only because of the locks. The state
  // tax of 7.00 is there both times, as deduction 5 was not held.
  for (const std::string& id : ids) ASSERT_EQ(other.send("unlock " + id + " " + enginetest::recordRange(1, 64)), "ok");
  expectAmounts(amountsOfEmployee(), {{{&A::federalWages, 300},
                                       {&A::ssWages, 300},
                                       {&A::stateWages, 300},
                                       {&A::localWages, 300},
                                       {&A::federalTax, 100},
                                       {&A::stateTax, 7}}});
}

TEST_F(HistoryTest, TheBox13MarkFollowsTheRetirementPlanFieldWithOrWithoutLines) {
  // The mark depends on the employee's field alone: it is there without a single deduction line,
  // and a line does not bring it for "N". A small y or a field that is not given leaves the mark
  // empty.
  const struct {
    const char* employee;
    const char* deductionLines;
    const char* mark;
  } cases[] = {{"39 \"Y\"", "", "XX"},
               {"39 \"Y\"", "    line 1 294 1 299 1.00 300 0\n", "XX"},
               {"39 \"N\"", "    line 1 294 1 299 1.00 300 0\n", ""},
               {"39 \"y\"", "", ""},
               {"", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.employee);
    EXPECT_STREQ(accumulate(c.employee, "", c.deductionLines).box13Mark, c.mark);
    TearDown();
    SetUp();
  }
}

// --- allocated tips ------------------------------------------------------------------------------------------

struct TipsEmployee {
  int salesperson;  // 0 none
  // 0 writes a record with no sales; a negative value writes none at all, and the employee's tips
  // then stay out of the totals too.
  double sales;     // of its sales record; below 0: no record
  double tips;      // field 106
  char status = 'A';
};

// Box 8 of each employee by the gross-receipts method, from the table alone.
std::vector<double> grossReceiptsOracle(const std::vector<TipsEmployee>& staff, double percent) {
  // The totals need a first pass over the whole staff, because a share depends on the shortfall of
  // all. An employee above the quota adds tips to the reported sum but nothing to the shortfall,
  // so one employee's surplus does not cancel another's lack there.
  double sales = 0, reported = 0, shortfall = 0;
  for (const TipsEmployee& e : staff) {
    if (e.salesperson <= 0 || e.sales < 0) continue;
    sales += e.sales;
    reported += e.tips;
    shortfall += std::max(0.0, e.sales * percent / 100 - e.tips);
  }
  const double allowed = sales * percent / 100;
  std::vector<double> box8;
  for (const TipsEmployee& e : staff) {
    const double owed = e.salesperson > 0 && e.sales >= 0 ? e.sales * percent / 100 - e.tips : 0;
    // Nothing is allocated when the staff together reported more than the allowed tips, even to an
    // employee who is short: with 20000 in sales at 8 percent, 1600 is allowed, and 2200 reported
    // gives 0 for both. The test of the shortfall also keeps the division below from dividing by
    // 0.
    const bool allocates = allowed >= reported && sales > 0 && shortfall > 0 && owed > 0;
    // With the closed fourth employee, 4000 is allowed and 1600 reported, so 2400 is spread over
    // shortfalls of 600 + 1200 + 800 = 2600. The first gets 600 / 2600 x 2400 = 553.85.
    box8.push_back(allocates ? owed / shortfall * (allowed - reported) : 0);
  }
  return box8;
}

double cents(double amount) { return std::round(amount * 100) / 100; }

class AllocatedTipsTest : public ew06test::PayrollFixture {
 protected:
  // The company of the staff (employee i + 1, its own salesperson number, own 110 = 11.11 x (i + 1)) and its
  // sales file; the run's totals and each employee's box 8.
  std::vector<double> allocate(const std::vector<TipsEmployee>& staff, RunSettings& settings, bool& finished) {
    const std::string code = std::to_string(nextCompany++);
    std::string employees = "  data-for 1\n    row 0 370 \"N\"\n";
    std::string sales;
    for (std::size_t i = 0; i < staff.size(); ++i) {
      const std::string number = std::to_string(i + 1);
      employees.append("    row ").append(number).append(" 16 \"0000").append(number).append("0\" 42 ");
      employees.append(std::to_string(staff[i].salesperson)).append(" 43 \"").append(1, staff[i].status);
      employees.append("\" 106 ").append(std::to_string(staff[i].tips)).append(" 110 ");
      // Own allocated tips differ from employee to employee, 11.11, 22.22 and so on, so a test can
      // tell whose field was taken when the allocation is not computed.
      employees.append(std::to_string(11.11 * static_cast<double>(i + 1))).append("\n");
      if (staff[i].salesperson > 0 && staff[i].sales >= 0) {
        sales.append("    row ").append(std::to_string(staff[i].salesperson)).append(" 33 ");
        sales.append(std::to_string(staff[i].sales)).append("\n");
      }
    }
    std::string description = payrollRegister(code, employees);
    description.append(salesRegister(code, sales));
    writeAndOpen(description, code, true);
    StatementContext run{settings, slots, readCompanyPlans(slots.employees), {}};
    // This pass fills run.tips and has to finish before a box 8 is computed, since a share is
    // measured against the totals of all employees.
    finished = totalSalesAndTips(run, run.tips);
    std::vector<double> box8;
    for (std::size_t i = 0; i < staff.size(); ++i) {
      readEmployee(static_cast<std::int32_t>(i + 1));
      W2Amounts amounts;
      // No expected result is below 0, so a -1 that comes back shows that computeAllocatedTips did
      // not set the field, even for an employee who gets nothing.
      amounts.allocatedTips = -1;
      computeAllocatedTips(run, amounts);
      box8.push_back(amounts.allocatedTips);
    }
    return box8;
  }
  int nextCompany = 10;
};

TEST_F(AllocatedTipsTest, Box8IsTheShareOfTheShortfallOfEachEmployeeShortOfItsQuota) {
  const struct {
    const char* what;
    std::vector<TipsEmployee> staff;
    double percent;
  } cases[] = {
      {"quota met", {{1, 10000, 900}}, 8},
      {"one short employee", {{1, 10000, 300}}, 8},
      {"two short employees with an over-reporter",
       {{1, 10000, 200}, {2, 20000, 400}, {3, 10000, 1000}, {0, 0, 0}, {9, -1, 0}},
       8},
      {"closed and missing employees count in the totals only by their sales",
       {{1, 10000, 200}, {2, 20000, 400}, {3, 10000, 1000}, {4, 10000, 0, 'C'}},
       8},
      {"reported above the allowed total", {{1, 10000, 200}, {2, 10000, 2000}}, 8},
      {"all sales 0", {{1, 0, 0}, {2, 0, 50}}, 8},
      {"a tips percentage of 0", {{1, 10000, 0}, {2, 20000, 100}}, 0},
      {"a fraction of a percent", {{1, 12345.67, 10}, {2, 7654.33, 400}, {3, 3333.33, 0}}, 7.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunSettings settings;
    settings.tipsEnabled = 1;
    settings.tipsPercent = c.percent;
    bool finished = false;
    const std::vector<double> box8 = allocate(c.staff, settings, finished);
    EXPECT_TRUE(finished);
    const std::vector<double> expected = grossReceiptsOracle(c.staff, c.percent);
    for (std::size_t i = 0; i < box8.size(); ++i) {
      EXPECT_FALSE(std::isnan(box8[i])) << i;
      EXPECT_EQ(cents(box8[i]), cents(expected[i])) << "employee " << i + 1;
    }
    TearDown();
    SetUp();
  }
}

TEST_F(AllocatedTipsTest, WithoutTheSalesFileBox8IsTheEmployeesOwnAllocatedTips) {
  RunSettings settings;
  // The percentage is set all the same and must have no effect: with the allocation on, employee 1
  // would get 8 percent of 10000 = 800 and not 11.11.
  settings.tipsEnabled = 0;
  settings.tipsPercent = 8;
  bool finished = false;
  const std::vector<double> box8 = allocate({{1, 10000, 0}, {0, 0, 0}}, settings, finished);
  EXPECT_TRUE(finished);
  ASSERT_EQ(box8.size(), 2u);
  EXPECT_DOUBLE_EQ(box8[0], 11.11);
  EXPECT_DOUBLE_EQ(box8[1], 22.22);
}

TEST_F(AllocatedTipsTest, TheAllocationNeverExceedsTheEstablishmentsShortfall) {
  RunSettings settings;
  settings.tipsEnabled = 1;
  settings.tipsPercent = 8;
  bool finished = false;
  // Allowed 3200, reported 1600: 1600 to allocate over a shortfall of 1800.
  const std::vector<double> box8 = allocate({{1, 10000, 200}, {2, 20000, 400}, {3, 10000, 1000}}, settings, finished);
  // 600 / 1800 x 1600 = 533.33 and 1200 / 1800 x 1600 = 1066.67. The third employee's quota is 800
  // against 1000 reported, so nothing is owed and the share is 0.
  EXPECT_EQ(cents(box8[0]), 533.33);
  EXPECT_EQ(cents(box8[1]), 1066.67);
  EXPECT_EQ(box8[2], 0);
  EXPECT_NEAR(box8[0] + box8[1], 1600, 1e-6);
}

TEST_F(AllocatedTipsTest, AStopBetweenEmployeesEndsTheSalesPrePass) {
  RunSettings settings;
  settings.tipsEnabled = 1;
  settings.tipsPercent = 8;
  // The request stands before the pass begins, so the pass finds it and ends early. finished
  // starts as true to make sure that the false comes from the call.
  requestJobCancel();
  bool finished = true;
  allocate({{1, 10000, 200}}, settings, finished);
  // The request is part of the job's state and not of the fixture, so it is cleared before
  // anything is checked; otherwise it would also stop the second run.
  clearJobCancel();
  EXPECT_FALSE(finished);
  allocate({{1, 10000, 200}}, settings, finished);
  EXPECT_TRUE(finished);
}

}  // namespace
