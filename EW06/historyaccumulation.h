// The history accumulation of the statement run: the flag look-ups in the statement tables, the pay and
// deduction history of one employee into its W-2 amounts, the allocated tips (box 8) and the sales totals
// they need.
//
// Everything reads the job's copy of the settings and tables (StatementContext::settings), never the
// module's, and the payroll and sales files through the context's slots. The employee is the one in the
// employee buffer. Pay-type, deduction and sales records are tested without waiting (readTableRecord): a
// missing, free or locked one counts as a cleared record. Chains are walked while the line number is above
// 0, at most as many lines as the history file holds. Worker thread of the run (or any one thread).
#pragma once

#include <cstdint>

#include "EW06/payrollrecords.h"
#include "EW06/runsettings.h"
#include "EW06/statementtables.h"
#include "EW06/w2amounts.h"

// What the run's routines share: the job's settings, the open files, the company's plans and the tips totals.
struct StatementContext {
  const RunSettings& settings;
  PayrollSlots slots;
  CompanyPlans plans;
  AllocatedTipsTotals tips;
};

// The flag of the first entry with the number, walking from the first entry while the number is above 0; an
// unknown number or a table without a block answers 0.
std::uint8_t dedFicaOasdi(const DeductionTable& table, std::int32_t deduction);
std::uint8_t dedFicaHosp(const DeductionTable& table, std::int32_t deduction);
std::uint8_t dedInsuranceOver50k(const DeductionTable& table, std::int32_t deduction);
std::uint8_t dedDependentCare(const DeductionTable& table, std::int32_t deduction);
std::uint8_t dedHealthSavings(const DeductionTable& table, std::int32_t deduction);
std::uint8_t dedHealthCoverage(const DeductionTable& table, std::int32_t deduction);
std::uint8_t payTypeDependentCare(const PayTypeTable& table, std::int32_t payType);

// The pay history (employee field 10 on) into the wages, dependent care, tip pay and the exempt pays, which
// it sets to 0 first.
void accumulatePay(const StatementContext& run, W2Amounts& amounts);

// The box-13 mark, then the deduction history (employee field 8 on) into the taxes, the box-12 amounts, the
// benefits and the plans' reductions of the wages.
void accumulateDeductions(const StatementContext& run, W2Amounts& amounts);

// The sales totals over every employee in employee-number order (no range or status test), when tips are
// enabled and the percentage is not zero; otherwise all 0. Checks the job's cancel flag before each employee:
// a stopped pre-pass answers false and its totals are not to be used.
bool totalSalesAndTips(const StatementContext& run, AllocatedTipsTotals& totals);

// Box 8 of the employee: its own field 110 without tips enabled; otherwise its share of the establishment's
// shortfall when it reported less than the percentage of its sales.
void computeAllocatedTips(const StatementContext& run, W2Amounts& amounts);
