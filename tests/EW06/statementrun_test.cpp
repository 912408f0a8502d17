// The employee walk and the W-2 rules over generated companies: each box against an independent computation
// from the pay of the case, the floors, the state/local filter, the statement decision, and the walk in each
// print order over ranges, with closed employees, state/local mode and a stop; whole runs into the spool file
// against the hand-computed golden pages, and the runs that end early.
#include "EW06/statementrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "EW06/moduledata.h"
#include "EW06/payrollrecords.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/jobstate.h"
#include "brimla/ranges/superranges.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/spoolfiles.h"
#include "tests/EW06/formsfixture.h"
#include "tests/EW06/payrollfixture.h"

namespace {

using ew06test::payrollRegister;

// Pay types: 1 regular (state 2, local 3), 2 tips (state 2), 3 exempt from federal income tax, 4 from OASDI,
// 5 from Medicare, 6 from both (OASDI and the second Medicare type), 7 tips exempt from OASDI, 8 tips exempt
// from Medicare, 9 of state 1 and local 4, 10 of local 3 alone.
// Deductions: 1 federal, 2 OASDI, 3 and 4 Medicare, 5 state 2 income tax, 6 local 3 income tax, 7 dependent care,
// 8 a plan reducing all wages (code D), 9 deleted, 10 of state 2 without tax, 11 of local 3 without tax, 12 SUI of
// state 2.
const char* const kTables = R"(  data-for 5
    row 1 108 "REGULAR" 116 "N" 331 2 332 3
    row 2 108 "TIPS" 116 "Y" 331 2
    row 3 108 "FED EX" 116 "N" 121 1
    row 4 108 "OASDI EX" 116 "N" 121 2
    row 5 108 "MED EX" 116 "N" 121 3
    row 6 108 "BOTH EX" 116 "N" 121 2 122 4
    row 7 108 "TIPS OAS" 116 "Y" 121 2
    row 8 108 "TIPS MED" 116 "Y" 121 3
    row 9 108 "PA PAY" 116 "N" 331 1 332 4
    row 10 108 "CITY PAY" 116 "N" 332 3
  data-for 6
    row 1 147 "FED" 333 1
    row 2 147 "OASDI" 333 2
    row 3 147 "MEDICARE" 333 9
    row 4 147 "MEDICARE2" 333 10
    row 5 147 "NJ W/H" 331 2 333 6
    row 6 147 "CITY W/H" 331 2 332 3 333 7
    row 7 147 "DEPCARE" 333 0
    row 8 147 "ALL PLAN" 333 0
    deleted 9
    row 10 147 "NJ OTHER" 331 2 333 0
    row 11 147 "CITY OTH" 332 3 333 0
    row 12 147 "NJ SUI" 331 2 333 4
)";

// The values are the record numbers of the pay types under data-for 5 in kTables, since payLine
// writes them straight into the history line. Inserting or moving an enumerator without moving its
// row would give every later kind the wrong exemptions.
enum PayType {
  regular = 1,
  tips,
  federalExempt,
  oasdiExempt,
  medicareExempt,
  bothExempt,
  tipsOasdiExempt,
  tipsMedicareExempt,
  otherStatePay,
  localOnlyPay
};

// Two decimals keep cents exact in the text, so 5000.01 is written as 5000.01, and a negative
// amount keeps its sign, which the refund lines need.
std::string amountText(double amount) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

std::string payLine(int employee, int payType, double amount) {
  std::string line = "    line ";
  line.append(std::to_string(employee)).append(" 309 ").append(std::to_string(payType)).append(" 323 ");
  return line.append(amountText(amount)).append("\n");
}

// A history line of file 16: field 299 takes the amount withheld and field 300 the employer's
// amount, which is 0 unless given. The employee is again a record number, and a negative amount
// withheld stands for a refund.
std::string deductionLine(int employee, int deduction, double withheld, double employer = 0) {
  std::string line = "    line ";
  line.append(std::to_string(employee)).append(" 294 ").append(std::to_string(deduction)).append(" 299 ");
  return line.append(amountText(withheld)).append(" 300 ").append(amountText(employer)).append("\n");
}

// Tests here set the settings, write a company with writeCompany, make an employee current with
// readEmployee, and then hand context() to the code under test. That order matters, because the
// rules work on whichever employee record was read last.
class StatementRunTest : public ew06test::PayrollFixture {
 protected:
  void SetUp() override {
    PayrollFixture::SetUp();
    // restart() runs SetUp again on the same object, so the settings are rebuilt from nothing
    // here; otherwise the limits or references of one case would carry over into the next.
    settings = RunSettings{};
    settings.oasdiLimit = 113700.00;
    // High enough that box 5 is not capped unless a case sets a lower limit.
    settings.hospitalizationLimit = 999999999.99;
    settings.stateReference = 2;
    settings.localReference = 3;
    // The table has one entry for each of the four marks below; a further mark needs a larger
    // table, as the loop writes by index.
    settings.deductions = DeductionTable(4);
    const std::pair<std::int32_t, DeductionFlag> marks[] = {
        {2, ficaOasdiFlag}, {3, ficaHospitalFlag}, {4, ficaHospitalFlag}, {7, dependentCareFlag}};
    // Every mark fills an entry of its own with one flag. Deductions 3 and 4 share the Medicare
    // flag, so a pay type exempt from either one is meant to leave box 5.
    for (std::size_t index = 0; index < std::size(marks); ++index) {
      settings.deductions.entries()[index].number = marks[index].first;
      settings.deductions.entries()[index].flags[marks[index].second] = 1;
    }
  }

  // A company of its own with the employee rows (data lines of file 1), the tables, and the history lines.
  void writeCompany(const std::string& employees, const std::string& payLines, const std::string& deductionLines) {
    // Each company gets a code of its own, also after restart(), so two companies written within
    // one test do not share a code.
    const std::string code = std::to_string(nextCompany++);
    std::string lines = "  data-for 1\n    row 0 370 \"Y\" 371 8 372 80 630 \"1\"\n";
    // The employee rows must come before kTables: they continue the data-for 1 section opened with
    // row 0, and kTables starts with a heading for another file.
    lines.append(employees).append(kTables);
    // Both headings are written even when there are no lines for them, so an employee without any
    // history is a valid case.
    lines.append("  data-for 17\n").append(payLines).append("  data-for 16\n").append(deductionLines);
    std::string description = "dictionary AFILES/JXPRDICT.DAT payroll\n";
    description.append(payrollRegister(code, lines));
    writeAndOpen(description, code);
    plans = readCompanyPlans(slots.employees);  // before any employee is read through the same buffer
  }

  // The amounts of employee 1 of a one-employee company.
  W2Amounts amountsOf(const std::string& payLines, const std::string& deductionLines) {
    writeCompany("    row 1 16 \"000010\" 17 \"ONE\" 43 \"A\"\n", payLines, deductionLines);
    // computeEmployeeW2 is given no employee number, so the record read here is the one it
    // computes.
    readEmployee(1);
    W2Amounts amounts;
    amounts.federalWages = -1;  // set to 0 first
    // No case that checks this element has a code W amount, so the 7 would show up in the result
    // if the computation only added to what it was given.
    amounts.box12[codeW] = 7;
    computeEmployeeW2(context(), amounts);
    return amounts;
  }

  // Built from the members as they stand at the call. Tests that change the settings or write
  // another company take a new context afterwards.
  StatementContext context() const { return {settings, slots, plans, {}}; }

  // Gives the next case of a loop a fresh fixture within the same test. Settings go back to those
  // of SetUp, so a case must set its own values after this call, while nextCompany keeps counting.
  void restart() {
    TearDown();
    SetUp();
  }

  RunSettings settings;
  CompanyPlans plans;
  int nextCompany = 10;
};

// --- the W-2 rules ---------------------------------------------------------------------------------------------

// The pay of one employee by kind, in cents, and the limits of the run.
struct Pay {
  // Whole cents keep the expected sums exact. The cases use designated initializers, which must
  // follow the order of declaration, so moving a member here means reordering the cases too.
  long long regular = 0, tips = 0, oasdiExempt = 0, medicareExempt = 0, bothExempt = 0, federalExempt = 0,
            tipsOasdiExempt = 0, tipsMedicareExempt = 0, dependentCareBenefits = 0;
  // The same limits as in SetUp, 113700.00 and 999999999.99, in cents.
  long long oasdiLimit = 11370000, hospitalizationLimit = 99999999999;
};

// In cents like Pay; expectedBoxes fills the boxes by position, so the order matters.
struct Boxes {
  long long box1, box3, box5, box7, box10;
};

// The boxes from what each kind of pay is: all pay is wages and dependent care past 5000.00 too; pay exempt from
// federal income tax leaves box 1, from OASDI box 3 (box 7 for tips), from Medicare box 5; tips go to box 7
// instead of box 3; box 3 and box 7 together stay within the OASDI limit, box 5 within the hospitalization limit.
Boxes expectedBoxes(const Pay& pay) {
  // Every kind of pay counts at first, exempt or not; each box then takes out what does not belong
  // in it.
  const long long all = pay.regular + pay.tips + pay.oasdiExempt + pay.medicareExempt + pay.bothExempt +
                        pay.federalExempt + pay.tipsOasdiExempt + pay.tipsMedicareExempt;
  // Only the part above 5000.00 becomes wages, and it enters boxes 1, 3 and 5 alike. With 7500.00
  // of benefits and 20000.00 of pay, wages are 22500.00, while box 10 still shows the whole
  // 7500.00.
  const long long wages = all + std::max(0LL, pay.dependentCareBenefits - 500000);
  // Tips exempt from Medicare still belong here; tips exempt from OASDI do not.
  const long long box7 = std::min(pay.tips + pay.tipsMedicareExempt, pay.oasdiLimit);
  // Both groups of tips in box 7 are taken out, so they are not counted twice, and tips exempt
  // from OASDI are taken out as well, so they end up in neither box 3 nor box 7.
  const long long socialSecurityBase =
      std::max(0LL, wages - pay.tips - pay.tipsMedicareExempt - pay.oasdiExempt - pay.bothExempt - pay.tipsOasdiExempt);
  // Ordinary tips and pay exempt from OASDI alone stay in, because Medicare wages have no separate
  // box for tips.
  const long long medicareBase = std::max(0LL, wages - pay.medicareExempt - pay.bothExempt - pay.tipsMedicareExempt);
  // Tips use up the OASDI limit first and wages get what is left. With 100000.00 of wages and
  // 20000.00 of tips, box 7 is 20000.00 and box 3 is 113700.00 - 20000.00 = 93700.00. Tips at or
  // above the limit leave 0 for box 3.
  return {std::max(0LL, wages - pay.federalExempt), std::min(socialSecurityBase, pay.oasdiLimit - box7),
          std::min(medicareBase, pay.hospitalizationLimit), box7, pay.dependentCareBenefits};
}

double dollars(long long cents) { return static_cast<double>(cents) / 100; }

// Each case is written as history lines, computed by the code under test, and compared with
// expectedBoxes, which shares no code with it.
TEST_F(StatementRunTest, EachBoxFollowsTheRulesInTheirOrder) {
  // The last case mixes all kinds: pay of 116100.00 plus 1000.00 of excess dependent care makes
  // wages of 117100.00. Box 1 is 116100.00, box 7 is 15600.00, box 3 is 95000.00 against 98100.00
  // left under the limit, and box 5 is 111500.00.
  const struct {
    const char* what;
    Pay pay;
  } cases[] = {
      {"wages only", {.regular = 3000000}},
      {"dependent care at 5000.00", {.regular = 3000000, .dependentCareBenefits = 500000}},
      {"dependent care at 5000.01", {.regular = 3000000, .dependentCareBenefits = 500001}},
      {"dependent care of 7500.00", {.regular = 2000000, .dependentCareBenefits = 750000}},
      {"tips above the limit", {.tips = 12000000}},
      {"tips a cent above the limit", {.regular = 50000, .tips = 11370001}},
      {"tips at the limit", {.regular = 50000, .tips = 11370000}},
      {"wages and tips together above it", {.regular = 10000000, .tips = 2000000}},
      {"wages above the limit, Medicare not capped by it", {.regular = 15000000}},
      {"Medicare capped by the hospitalization limit", {.regular = 15000000, .hospitalizationLimit = 12500000}},
      {"a lower OASDI limit", {.regular = 5000000, .tips = 1000000, .oasdiLimit = 4000000}},
      {"tips beyond a lower limit", {.regular = 100000, .tips = 5000000, .oasdiLimit = 4000000}},
      {"pay exempt from OASDI only", {.regular = 100000, .oasdiExempt = 50000}},
      {"pay exempt from Medicare only", {.regular = 100000, .medicareExempt = 50000}},
      {"pay exempt from both", {.regular = 100000, .bothExempt = 50000}},
      {"tips exempt from OASDI", {.regular = 100000, .tips = 30000, .tipsOasdiExempt = 20000}},
      {"tips exempt from Medicare", {.regular = 100000, .tipsMedicareExempt = 20000}},
      {"pay exempt from federal income tax", {.regular = 100000, .federalExempt = 200000}},
      {"every kind above the limit",
       {.regular = 9000000,
        .tips = 1500000,
        .oasdiExempt = 400000,
        .medicareExempt = 300000,
        .bothExempt = 200000,
        .federalExempt = 100000,
        .tipsOasdiExempt = 50000,
        .tipsMedicareExempt = 60000,
        .dependentCareBenefits = 600000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Pay& pay = c.pay;
    // The run settings hold dollars, the cases cents. Both limits are set for each case, since
    // restart() puts back the defaults.
    settings.oasdiLimit = dollars(pay.oasdiLimit);
    settings.hospitalizationLimit = dollars(pay.hospitalizationLimit);
    std::string pays;
    // Ties each member of Pay to the pay type that carries it. A new kind needs an entry here, or
    // its amount would count in the expected boxes but never reach the company.
    const std::pair<PayType, long long> kinds[] = {{regular, pay.regular},
                                                   {tips, pay.tips},
                                                   {oasdiExempt, pay.oasdiExempt},
                                                   {medicareExempt, pay.medicareExempt},
                                                   {bothExempt, pay.bothExempt},
                                                   {federalExempt, pay.federalExempt},
                                                   {tipsOasdiExempt, pay.tipsOasdiExempt},
                                                   {tipsMedicareExempt, pay.tipsMedicareExempt}};
    for (const auto& [payType, cents] : kinds) {
      // A kind without an amount gets no history line at all, rather than a line of 0.00.
      if (cents != 0) pays.append(payLine(1, payType, dollars(cents)));
    }
    std::string deductions;
    // The benefit goes in as the employer's amount of deduction 7 with nothing withheld, so box 10
    // has to come from field 300 here.
    if (pay.dependentCareBenefits != 0) deductions = deductionLine(1, 7, 0, dollars(pay.dependentCareBenefits));
    const W2Amounts amounts = amountsOf(pays, deductions);
    const Boxes expected = expectedBoxes(pay);
    // The amounts are sums of doubles, so they are compared within a tolerance far below a cent.
    EXPECT_NEAR(amounts.federalWages, dollars(expected.box1), 1e-6) << "box 1";
    EXPECT_NEAR(amounts.ssWages, dollars(expected.box3), 1e-6) << "box 3";
    EXPECT_NEAR(amounts.medicareWages, dollars(expected.box5), 1e-6) << "box 5";
    EXPECT_NEAR(amounts.ssTips, dollars(expected.box7), 1e-6) << "box 7";
    EXPECT_NEAR(amounts.dependentCare, dollars(expected.box10), 1e-6) << "box 10";
    // Checked apart from the expected values: whatever the split between wages and tips, the two
    // boxes together must not pass the limit.
    EXPECT_LE(amounts.ssWages + amounts.ssTips, settings.oasdiLimit + 1e-6);
    EXPECT_EQ(amounts.box12[codeW], 0) << "every amount set to 0 first";
    restart();
  }
}

// Two companies in one test: the first drives wages below zero with a plan, the second drives
// taxes below zero with refunds.
TEST_F(StatementRunTest, WagesAndStateAndLocalAmountsNeverGoBelowZero) {
  // A plan of 500.00 that reduces every wage against 100.00 of pay, and refunds of withheld taxes.
  const W2Amounts reduced = amountsOf(payLine(1, regular, 100), deductionLine(1, 8, 500));
  // 100.00 of pay less the plan's 500.00 would be -400.00, and regular pay belongs to state 2 and
  // local 3, so all five wage amounts meet the floor.
  EXPECT_EQ(reduced.federalWages, 0);
  EXPECT_EQ(reduced.ssWages, 0);
  EXPECT_EQ(reduced.medicareWages, 0);
  EXPECT_EQ(reduced.stateWages, 0);
  EXPECT_EQ(reduced.localWages, 0);
  // The floor applies to the wages only; the plan amount is reported in full.
  EXPECT_DOUBLE_EQ(reduced.box12[codeD], 500);
  restart();

  // Negative amounts withheld of 50.00 for the state, 20.00 for the local and 10.00 for federal
  // income tax.
  std::string refunds = deductionLine(1, 5, -50);
  refunds.append(deductionLine(1, 6, -20)).append(deductionLine(1, 1, -10));
  const W2Amounts refunded = amountsOf(payLine(1, regular, 1000), refunds);
  EXPECT_EQ(refunded.stateTax, 0);
  EXPECT_EQ(refunded.localTax, 0);
  // Refunds change the taxes, not the wages they were withheld from.
  EXPECT_DOUBLE_EQ(refunded.stateWages, 1000);
  EXPECT_DOUBLE_EQ(refunded.localWages, 1000);
  EXPECT_DOUBLE_EQ(refunded.federalTax, -10) << "no floor for the federal tax";
}

// --- the state/local filter ----------------------------------------------------------------------------------

TEST_F(StatementRunTest, TheFilterMatchesTheFirstLineWhoseReferencesAgree) {
  // A reference of 0 means that side is not compared, and when both are 0 nothing matches, not
  // even a line whose record is deleted or absent. With both set, a single line must agree on
  // both. The case of the pay chain matches only on its second pay line, after two deductions and
  // one pay type without the state.
  const struct {
    const char* what;
    std::uint8_t state, local;
    std::string deductions, pays;
    bool matches;
  } cases[] = {
      {"state only: a deduction of the state", 2, 0, deductionLine(1, 10, 1), "", true},
      {"state only: a deduction of another state", 2, 0, deductionLine(1, 11, 1), payLine(1, otherStatePay, 1), false},
      {"state only: a pay type of the state", 2, 0, "", payLine(1, tips, 1), true},
      {"state only: any local of the state", 1, 0, "", payLine(1, otherStatePay, 1), true},
      {"local only: a deduction of the local", 0, 3, deductionLine(1, 11, 1), "", true},
      {"local only: a deduction of the state alone", 0, 3, deductionLine(1, 10, 1), "", false},
      {"local only: a pay type of the local without state", 0, 3, "", payLine(1, localOnlyPay, 1), true},
      {"both: a deduction of both", 2, 3, deductionLine(1, 6, 1), "", true},
      {"both: a deduction of the state alone", 2, 3, deductionLine(1, 10, 1), "", false},
      {"both: a pay type of the local alone", 2, 3, "", payLine(1, localOnlyPay, 1), false},
      {"both: a pay type of both", 2, 3, "", payLine(1, regular, 1), true},
      {"both: another local of the state", 1, 3, "", payLine(1, otherStatePay, 1), false},
      {"none", 0, 0, deductionLine(1, 6, 1), payLine(1, regular, 1), false},
      {"none, with a cleared record", 0, 0, deductionLine(1, 9, 1), payLine(1, 30, 1), false},
      {"the pay chain after no deduction matched", 2, 0, deductionLine(1, 11, 1) + deductionLine(1, 1, 1),
       payLine(1, federalExempt, 1) + payLine(1, tips, 1), true},
      {"a deleted and a missing deduction", 2, 0, deductionLine(1, 9, 1) + deductionLine(1, 40, 1), "", false},
      {"a missing pay type", 0, 3, "", payLine(1, 30, 1), false},
      {"no lines", 2, 3, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the references 2 and 3 of SetUp, and must come before context() is built.
    settings.stateReference = c.state;
    settings.localReference = c.local;
    writeCompany("    row 1 16 \"000010\" 17 \"ONE\" 43 \"A\"\n", c.pays, c.deductions);
    // The filter follows the history of the current employee, so the record has to be read first.
    readEmployee(1);
    EXPECT_EQ(matchesStateLocal(context()), c.matches);
    restart();
  }
}

// --- the decision ----------------------------------------------------------------------------------------------

TEST(StatementDecisionTest, StateLocalModeDropsOnlyEmployeesWithoutStateOrLocalAmounts) {
  using A = W2Amounts;
  // Each case sets one amount through a pointer to member. The 1e-9 and -5 cases pin the test as a
  // comparison with exactly zero: no rounding to cents, and a negative amount counts too.
  const struct {
    const char* what;
    std::uint8_t stateLocalSpecific;
    double A::*field;
    double value;
    bool gets;
  } cases[] = {
      {"all mode, nothing at all", 0, &A::federalWages, 0, true},
      {"state/local mode, federal wages alone", 1, &A::federalWages, 1000, false},
      {"state/local mode, state tax", 1, &A::stateTax, 0.01, true},
      {"state/local mode, state wages", 1, &A::stateWages, 0.01, true},
      {"state/local mode, local tax", 1, &A::localTax, 0.01, true},
      {"state/local mode, local wages", 1, &A::localWages, 0.01, true},
      {"state/local mode, SUI", 1, &A::suiTax, 0.01, true},
      {"state/local mode, SDI", 1, &A::sdiTax, 0.01, true},
      {"state/local mode, a trace of state wages", 1, &A::stateWages, 1e-9, true},
      {"state/local mode, negative SDI", 1, &A::sdiTax, -5, true},
  };
  for (const auto& c : cases) {
    RunSettings settings;
    settings.stateLocalSpecific = c.stateLocalSpecific;
    W2Amounts amounts;
    amounts.*(c.field) = c.value;
    // Present in every case, so a federal amount alone is shown not to earn a statement in
    // state/local mode.
    amounts.federalTax = 100;
    EXPECT_EQ(getsStatement(settings, amounts), c.gets) << c.what;
  }
}

// --- the walk --------------------------------------------------------------------------------------------------

struct Employee {
  const char* number;  // field 16
  const char* name;    // 17
  const char* custom;  // 18
  const char* ssn;     // 34
  // A is an open employee; C is a closed one, which the walk must pass over.
  char status;
  // Different for each employee, so box 1 shows whether a statement was computed from the right
  // record.
  double pay;
};

// Record i + 1 is employee i.
const Employee kStaff[] = {
    {"000040", "DAVIS", "K4", "333-33-3333", 'A', 4000}, {"000010", "BAKER", "K9", "555-55-5555", 'A', 1000},
    {"000030", "ADAMS", "K2", "111-11-1111", 'C', 3000}, {"000020", "EVANS", "K1", "444-44-4444", 'A', 2000},
    {"000050", "CLARK", "K3", "222-22-2222", 'A', 5000}, {"000060", "BROWN", "K7", "666-66-6666", 'A', 6000},
};

// A null pointer leaves that end of the range open, so an empty Bounds lets every employee
// through.
struct Bounds {
  const char* numberFrom = nullptr;
  const char* numberTo = nullptr;
  const char* nameFrom = nullptr;
  const char* nameTo = nullptr;
};

// Both ends are included and the comparison is by character. That is why an upper bound of "Cz"
// takes in "CLARK", where "C" alone would leave it out.
bool within(const char* value, const char* from, const char* to) {
  const std::string text = value;
  return (from == nullptr || text >= from) && (to == nullptr || text <= to);
}

// The employee numbers the walk must give: the open employees in the bounds, in the order of the key field.
std::vector<std::string> expectedWalk(const Bounds& bounds, const char* Employee::*keyField) {
  // Works the result out from kStaff alone, without the key files or the ranges the walk uses.
  std::vector<const Employee*> walked;
  for (const Employee& employee : kStaff) {
    if (employee.status == 'C') continue;
    if (!within(employee.number, bounds.numberFrom, bounds.numberTo)) continue;
    if (!within(employee.name, bounds.nameFrom, bounds.nameTo)) continue;
    walked.push_back(&employee);
  }
  // Converted to strings because comparing the pointers would order by address. No key value
  // occurs twice in kStaff, so the order is fully determined.
  std::sort(walked.begin(), walked.end(), [keyField](const Employee* a, const Employee* b) {
    return std::string(a->*keyField) < std::string(b->*keyField);
  });
  std::vector<std::string> numbers;
  for (const Employee* employee : walked) numbers.emplace_back(employee->number);
  return numbers;
}

class EmployeeWalkTest : public StatementRunTest {
 protected:
  // The staff with the pay of each of the pay type, and the deduction lines.
  void writeStaff(PayType payType = regular, const std::string& deductions = "") {
    std::string rows;
    std::string pays;
    for (std::size_t i = 0; i < std::size(kStaff); ++i) {
      const Employee& e = kStaff[i];
      // Record 0 holds the company's own row, so the employees start at 1; the history lines refer
      // to them by this number.
      const int record = static_cast<int>(i + 1);
      rows.append("    row ").append(std::to_string(record)).append(" 16 \"").append(e.number).append("\" 17 \"");
      rows.append(e.name).append("\" 18 \"").append(e.custom).append("\" 34 \"").append(e.ssn).append("\" 43 \"");
      rows.append(1, e.status).append("\"\n");
      pays.append(payLine(record, payType, e.pay));
    }
    writeCompany(rows, pays, deductions);
  }

  // Loads the employee ranges and sets the bounds on their items.
  void loadRanges(SuperRanges& ranges, const Bounds& bounds) {
    // The ASSERT macros return from the function they stand in, which must return void, so the
    // ranges are filled through a parameter instead of being returned.
    ASSERT_EQ(ranges.LoadDictionary("JXPR", 'A', "Employees", nullptr), 1);
    // The record number's range is 0 to 0 until it is set, which no employee passes.
    ASSERT_TRUE(ranges.HideField(0));
    // A bound that is not given is left unset, so the field stays open at that end.
    if (bounds.numberFrom != nullptr) {
      ASSERT_TRUE(ranges.SetFrom(16, bounds.numberFrom));
    }
    if (bounds.numberTo != nullptr) {
      ASSERT_TRUE(ranges.SetTo(16, bounds.numberTo));
    }
    if (bounds.nameFrom != nullptr) {
      ASSERT_TRUE(ranges.SetFrom(17, bounds.nameFrom));
    }
    if (bounds.nameTo != nullptr) {
      ASSERT_TRUE(ranges.SetTo(17, bounds.nameTo));
    }
  }

  // The employee numbers of the statements in walk order; each statement's box 1 is checked against the pay of
  // the employee current in the buffer.
  std::vector<std::string> walk(const Bounds& bounds, bool& finished,
                                const std::function<void(std::size_t)>& afterStatement = {}) {
    // New ranges for every walk, so bounds of an earlier one cannot linger.
    SuperRanges ranges;
    loadRanges(ranges, bounds);
    std::vector<std::string> numbers;
    const StatementContext run = context();
    // The callback runs once for each statement while that employee's record is still in the
    // buffer, which lets it read the number from there.
    finished = walkEmployees(run, ranges, [&](W2Amounts& amounts) {
      // Filled with zeros and longer than the six characters taken below.
      char number[8] = {};
      EXPECT_EQ(getField(2, 16, number, slots.employees), FS_OK);
      numbers.emplace_back(number, 6);
      for (const Employee& e : kStaff) {
        if (numbers.back() == e.number) {
          // Box 1 equals the pay only while the staff has no federal exemption, wage-reducing plan
          // or taxable dependent care; a test adding one of these cannot use this helper as it is.
          EXPECT_DOUBLE_EQ(amounts.federalWages, e.pay) << e.number;
        }
      }
      // Passes the number of statements so far, so a test can act after a chosen one.
      if (afterStatement) afterStatement(numbers.size());
    });
    return numbers;
  }
};

TEST_F(EmployeeWalkTest, WalksTheOpenEmployeesInRangeInEachPrintOrder) {
  writeStaff();
  // Pairs each key file with the field it sorts by. The open employees come out in a different
  // order for every key, so a walk along the wrong key file fails.
  const struct {
    std::int16_t keyFile;
    const char* Employee::*field;
  } orders[] = {{2, &Employee::number}, {3, &Employee::name}, {25, &Employee::ssn}, {4, &Employee::custom}};
  // Names from B to Cz give BAKER, BROWN and CLARK. Numbers 000010 to 000040 with names A to Cz
  // leave only 000010, since ADAMS is closed and the others fall outside the numbers.
  const struct {
    const char* what;
    Bounds bounds;
  } ranges[] = {
      {"every employee", {}},
      {"numbers 000020 to 000050", {"000020", "000050"}},
      {"names B to C", {nullptr, nullptr, "B", "Cz"}},
      {"numbers 000010 to 000040 and names A to C", {"000010", "000040", "A", "Cz"}},
      {"only the closed employee", {"000030", "000030"}},
  };
  for (const auto& order : orders) {
    for (const auto& range : ranges) {
      SCOPED_TRACE(std::string(range.what) + ", key file " + std::to_string(order.keyFile));
      settings.printOrderKey = order.keyFile;
      bool finished = false;
      EXPECT_EQ(walk(range.bounds, finished), expectedWalk(range.bounds, order.field));
      // A walk that finds nobody still counts as finished, as with the closed employee alone.
      EXPECT_TRUE(finished);
    }
  }
}

TEST_F(EmployeeWalkTest, StateLocalModeSkipsUnmatchedEmployeesAndThoseWithoutStateAmounts) {
  // Employee 000020 (record 4) has SUI of state 2, 000050 (record 5) a deduction of state 2 without tax; every
  // employee has regular pay of state 2.
  std::string deductions = deductionLine(4, 12, 5);
  deductions.append(deductionLine(5, 10, 25));
  writeStaff(regular, deductions);
  // Regular pay carries state 2 and so do both deductions, so the filter rejects everyone before
  // any amounts matter.
  settings.stateReference = 1;
  settings.localReference = 0;
  settings.stateLocalSpecific = 1;
  bool finished = false;
  // State 1: no employee has a line of it.
  EXPECT_TRUE(walk({}, finished).empty());
  EXPECT_TRUE(finished);

  // Regular pay now both passes the filter and gives state wages, so all five open employees get a
  // statement; 000030 is closed.
  settings.stateReference = 2;
  // State 2: every open employee, through its pay.
  EXPECT_EQ(walk({}, finished), (std::vector<std::string>{"000010", "000020", "000040", "000050", "000060"}));
  restart();

  // Pay of state 1 for everyone: only SUI of state 2 gives 000020 a statement; 000050 matched its deduction of
  // state 2 but has no state amount.
  writeStaff(otherStatePay, deductions);
  // Set again because restart() put the defaults back, including local 3, with which no line here
  // would match.
  settings.stateReference = 2;
  settings.localReference = 0;
  settings.stateLocalSpecific = 1;
  SuperRanges employeeRanges;
  loadRanges(employeeRanges, {});
  std::vector<std::string> numbers;
  const StatementContext run = context();
  EXPECT_TRUE(walkEmployees(run, employeeRanges, [&](W2Amounts& amounts) {
    char number[8] = {};
    getField(2, 16, number, slots.employees);
    numbers.emplace_back(number, 6);
    // The 5.00 withheld under deduction 12 for record 4, the only amount that belongs to state 2.
    EXPECT_DOUBLE_EQ(amounts.suiTax, 5);
  }));
  EXPECT_EQ(numbers, std::vector<std::string>{"000020"});

  // With the mode off, neither the filter nor the check for state amounts drops anyone, although
  // the references are still set.
  settings.stateLocalSpecific = 0;
  SuperRanges allRanges;
  loadRanges(allRanges, {});
  numbers.clear();
  EXPECT_TRUE(walkEmployees(context(), allRanges, [&](W2Amounts&) { numbers.emplace_back("x"); }));
  EXPECT_EQ(numbers.size(), 5u) << "without state/local mode every open employee";
}

TEST_F(EmployeeWalkTest, AStopBetweenEmployeesEndsTheWalk) {
  writeStaff();
  bool finished = true;
  // Requested before the first employee, so no statement is made and the walk reports that it did
  // not finish.
  requestJobCancel();
  EXPECT_TRUE(walk({}, finished).empty());
  EXPECT_FALSE(finished);
  // Cleared so that the request does not stop the next walk as well.
  clearJobCancel();

  // The stop comes during the second statement: that one is kept, and the walk ends before the
  // third.
  const std::vector<std::string> walked = walk({}, finished, [](std::size_t count) {
    if (count == 2) requestJobCancel();
  });
  clearJobCancel();
  EXPECT_FALSE(finished);
  EXPECT_EQ(walked, (std::vector<std::string>{"000010", "000020"}));

  // A stopped walk leaves nothing behind; the next one starts from the first employee and covers
  // all five.
  EXPECT_EQ(walk({}, finished).size(), 5u);
  EXPECT_TRUE(finished);
}

TEST_F(EmployeeWalkTest, AKeyFileThatIsNotOpenWalksNothing) {
  writeStaff();
  // None of the four print orders uses key file 7. The walk gives no statements and still reports
  // that it finished, just like an empty range.
  settings.printOrderKey = 7;
  bool finished = false;
  EXPECT_TRUE(walk({}, finished).empty());
  EXPECT_TRUE(finished);
}

// --- the whole run ---------------------------------------------------------------------------------------------

class RunW2FormsTest : public ew06test::StatementRunTest {
 protected:
  // Nothing of the run is left open.
  void expectClosed() {
    // A null layout pointer and slots of -1 are the closed state, checked after successful runs
    // and early ends alike.
    EXPECT_EQ(layoutEntries, nullptr) << "the layout is closed";
    EXPECT_EQ(spoolSlot, -1) << "the spool file is closed";
    EXPECT_EQ(barcodeSlot, -1);
  }
};

TEST_F(RunW2FormsTest, ARunOverASmallCompanyWritesTheHandComputedPages) {
  const struct {
    std::uint8_t w2Forms;
    const char* golden;
    double pages;
  } modes[] = {{1, "w2pages.txt", 2}, {0, "w3page.txt", 1}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.golden);
    // This fixture derives from the StatementRunTest of ew06test, not the class of that name
    // above, so writeCompany takes complete company lines and, if wanted, a layout.
    writeCompany(ew06test::goldenCompanyLines());
    RunSettings settings = ew06test::goldenSettings();
    settings.printW2Forms = mode.w2Forms;
    // A leftover count that fits neither mode, so the run must set its own: 2 pages of W-2s, or 1
    // for the W-3.
    reportPageCount = 9;
    EXPECT_TRUE(runStatements(settings));
    EXPECT_EQ(reportPageCount, mode.pages);
    EXPECT_EQ(std::string(reportSpoolFile), spoolFilePath());
    ew06test::expectGolden(mode.golden);
    expectClosed();
    EXPECT_TRUE(recentShownErrors().empty());
    // Each mode starts from a fresh fixture, so the second run does not meet the spool file of the
    // first.
    TearDown();
    SetUp();
  }
}

TEST_F(RunW2FormsTest, TheRunReadsTheJobsCopyOfTheSettings) {
  writeCompany(ew06test::goldenCompanyLines());
  runSettings = ew06test::goldenSettings();  // the pages' settings, changed after the copy
  runSettings.printW2Forms = 0;
  // Either change would alter the output if the run read the global settings: no W-2 forms, and
  // social security wages capped at 1.00. The golden pages show that it uses the settings passed
  // in.
  runSettings.oasdiLimit = 1;
  EXPECT_TRUE(runStatements(ew06test::goldenSettings()));
  EXPECT_EQ(reportPageCount, 2);
  ew06test::expectGolden("w2pages.txt");
}

TEST_F(RunW2FormsTest, ALayoutWithoutTheW3SectionIsReportedAtTheStartAndTheW2sStillPrint) {
  std::string layout = ew06test::formsLayout();
  const std::size_t w3 = layout.find("    section 2 ");
  ASSERT_NE(w3, std::string::npos);
  // Cuts the layout from the second section to its end, leaving the W-2 section whole.
  layout.erase(w3);
  writeCompany(ew06test::goldenCompanyLines(), layout);
  // The missing section is reported but does not end the run, since these settings print W-2s.
  EXPECT_TRUE(runStatements(ew06test::goldenSettings()));
  ASSERT_FALSE(recentShownErrors().empty());
  EXPECT_EQ(recentShownErrors().back().message, 52) << "no such section";
  EXPECT_EQ(reportPageCount, 2);
  ew06test::expectGolden("w2pages.txt");
}

TEST_F(RunW2FormsTest, AMissingLayoutEndsTheRunAtOnceWithoutPages) {
  writeCompany(ew06test::goldenCompanyLines());
  // The page count and the file name start with leftovers of an earlier run, to show that a run
  // ending early still clears both.
  reportPageCount = 4;
  std::snprintf(reportSpoolFile, sizeof reportSpoolFile, "%s", "an earlier run's");
  EXPECT_FALSE(runStatements(ew06test::goldenSettings(), 7));
  EXPECT_EQ(reportPageCount, 0);
  EXPECT_STREQ(reportSpoolFile, "");
  EXPECT_FALSE(std::filesystem::exists(spoolFilePath())) << "no spool file";
  EXPECT_FALSE(recentShownErrors().empty()) << "the layout code reported it";
  expectClosed();
}

TEST_F(RunW2FormsTest, ASpoolFileThatCannotBeMadeIsShownAndClosesTheLayout) {
  writeCompany(ew06test::goldenCompanyLines());
  // The folder takes the path itself, so a file cannot be created there.
  std::filesystem::create_directories(spoolFilePath());  // a folder where the spool file goes
  EXPECT_FALSE(runStatements(ew06test::goldenSettings()));
  const std::vector<ShownError> shown = recentShownErrors();
  // Asserted before the elements are used. The failure is shown twice, first with the file name
  // and then by the run with the same message and no text.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_GT(shown[0].message, 0);
  EXPECT_EQ(shown[0].text, spoolFilePath()) << "createSpoolFiles names the file";
  EXPECT_EQ(shown[1].message, shown[0].message) << "the run shows the status again";
  EXPECT_EQ(shown[1].text, "");
  EXPECT_EQ(reportPageCount, 0);
  expectClosed();
}

TEST_F(RunW2FormsTest, AStoppedRunClosesEverythingAndLeavesNoSpoolFile) {
  for (const std::uint8_t tipsEnabled : {0, 1}) {
    // Widened to int because a uint8_t would be printed as a character.
    SCOPED_TRACE(int{tipsEnabled});
    writeCompany(ew06test::goldenCompanyLines());
    RunSettings settings = ew06test::goldenSettings();
    settings.tipsEnabled = tipsEnabled;  // the sales pre-pass stops first
    settings.tipsPercent = 8;
    // Requested before the run begins, so the first pass over the employees meets it: the sales
    // pre-pass when tips are enabled, otherwise the statements.
    requestJobCancel();
    EXPECT_FALSE(runStatements(settings));
    clearJobCancel();
    EXPECT_EQ(reportPageCount, 0);
    // Unlike a finished run, a stopped one must leave neither the spool file nor the barcode file
    // that goes with it.
    EXPECT_FALSE(std::filesystem::exists(spoolFilePath()));
    EXPECT_FALSE(std::filesystem::exists(barcodeFilePath(spoolFilePath().c_str())));
    expectClosed();
    TearDown();
    SetUp();
  }
}

}  // namespace
