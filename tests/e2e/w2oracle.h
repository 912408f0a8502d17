// The W-2s and the W-3 the demo company should get, worked out from its description alone: the employee walk
// in employee-number order over every employee (status C skipped), each employee's pay and deduction lines
// summed by the wage-statement rules, the box-12 list, box 13 and box 14, allocated tips by the gross-receipts
// method, and the W-3 totals. Amounts are exact cents; only allocated tips are a division, rounded to the cent.
// A plain function of its inputs; any thread.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/democompany.h"

namespace e2e {

// What the user sets on the two pages before the run.
struct RunChoices {
  int stateReference = 0;
  int localReference = 0;
  Cents tipsPercentCents = 800;  // 8.00 %
  Cents oasdiLimit = 11'370'000;
  Cents hospitalizationLimit = 99'999'999'999;
  bool separateSuiSdi = false;
  bool insuranceToStateLocal = false;
  bool hsaIncludeEmployee = false;
  // The deductions checked in each column of the Lists page, and the dependent-care pay types.
  std::set<int> ficaOasdi, ficaHospital, insuranceOver50k, dependentCare, healthSavings, healthCoverage;
  std::set<int> dependentCarePay;
};

// The amounts of boxes 1 to 8, 10 and 16 to 19.
struct WageBoxes {
  Cents federalWages = 0, federalTax = 0, ssWages = 0, ssTax = 0, medicareWages = 0, medicareTax = 0;
  Cents ssTips = 0, allocatedTips = 0, dependentCare = 0;
  Cents stateWages = 0, stateTax = 0, localWages = 0, localTax = 0;

  void add(const WageBoxes& other);
  // The nonzero ones, in box order.
  std::vector<Cents> nonzero() const;
};

struct ExpectedStatement {
  std::string employeeNumber;  // field 16
  std::string ssn;             // field 34
  std::string firstName, middleInitial, lastName, suffix;
  std::string addressLine1;  // upper case
  WageBoxes boxes;
  Cents box14Amount1 = 0, box14Amount2 = 0;
  std::string box14Label1, box14Label2;
  bool retirementPlan = false;                       // box 13
  std::vector<std::pair<std::string, Cents>> box12;  // at most four codes a statement

  // Every nonzero amount the statement prints, in no particular order.
  std::vector<Cents> printedAmounts() const;
};

struct ExpectedW3 {
  int statements = 0;
  WageBoxes totals;                // of the first statement of each employee
  Cents deferredCompensation = 0;  // box 12a

  std::vector<Cents> printedAmounts() const;
};

struct ExpectedForms {
  std::vector<ExpectedStatement> statements;  // in printing order
  ExpectedW3 w3;
};

// The statements of the company, with the sales company's file set open (allocated tips from sales) when
// `salesFileOpen`, else with each employee's own allocated tips.
ExpectedForms expectedForms(const DemoCompany& company, const RunChoices& choices, bool salesFileOpen);

// "1234.50", "-3.00": the amount as the forms print it.
std::string amountText(Cents amount);

}  // namespace e2e
