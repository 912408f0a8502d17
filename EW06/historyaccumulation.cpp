/*
 * Turns one employee's payroll history into W-2 amounts, and the sales records of the staff into
 * the totals behind allocated tips. The pay and deduction passes share one chain walk: each
 * history line read brings its pay type or deduction record into that file's buffer, and the
 * line's money is then added to or taken from the caller's W2Amounts. totalSalesAndTips loads
 * employees one after another into the same employee buffer the other passes rely on, so it has to
 * run before an employee is loaded for them, and its result must be in the context's tips when
 * computeAllocatedTips runs.
 */
#include "EW06/historyaccumulation.h"

#include <cstring>

#include "brimla/data/amounts.h"
#include "brimla/data/fields.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/keyfile.h"

namespace {

// The walk has no length check, so a block must end with an entry whose number is 0 or less. Where
// a number occurs twice, the first entry decides.
template <typename Entry, typename Flag>
std::uint8_t lookUpFlag(const StatementTable<Entry>& table, std::int32_t number, Flag flag) {
  const Entry* entry = table.block();
  if (entry == nullptr) return 0;
  for (; entry->number > 0; ++entry) {
    if (entry->number == number) return flag(*entry);
  }
  return 0;
}

// The enumerator is itself the index into the entry's flags, so DeductionFlag and that array must
// keep the same order.
std::uint8_t deductionFlag(const DeductionTable& table, std::int32_t deduction, DeductionFlag flag) {
  return lookUpFlag(table, deduction, [flag](const DeductionEntry& entry) { return entry.flags[flag]; });
}

// Whether a reference of the settings (not 0) equals the record's.
bool referenceMatches(std::uint8_t setting, std::int16_t record) { return setting != 0 && setting == record; }

// Walks a history chain from the employee's head field: visit(line) for each line read.
template <typename Visit>
void walkChain(const StatementContext& run, std::int16_t headField, std::int16_t historySlot, Visit visit) {
  // The limit ends the walk even where the links lead back to an earlier line; without it such a
  // chain would never finish.
  const std::int32_t limit = chainLimit(historySlot);
  std::int32_t line = longField(run.slots.employees, headField);
  for (std::int32_t walked = 0; line > 0 && walked < limit; ++walked) {
    // A line that cannot be read also hides the link to the next one, so the walk ends there; the
    // lines visited before it stay counted.
    if (!readChainedRecord(line, historySlot)) return;
    visit();
    // The link comes from the history buffer after the visit, so a visit may load other files'
    // records but must leave this slot's record in place.
    line = longField(historySlot, nextLineField);
  }
}

// What an active deduction of a pay type's exempt list tells about the pay line.
struct ExemptDeduction {
  std::int16_t taxType = 0;
  std::int16_t stateReference = 0;
  std::int16_t localReference = 0;
};

// The pay line's exemptions: each rule applies at most once per line, for the first listed deduction that
// qualifies.
void applyExemptions(const StatementContext& run, const ExemptDeduction* listed, std::size_t count, double amount,
                     bool tipsLine, std::int16_t payState, std::int16_t payLocal, W2Amounts& amounts) {
  const RunSettings& settings = run.settings;
  // Each flag closes one rule for the rest of the line. A pay line of 500 that lists two federal
  // income tax deductions adds 500 to federalExemptPay, not 1000.
  bool tipsDone = false, oasdiDone = false, medicareDone = false, federalDone = false, stateDone = false,
       localDone = false;
  for (std::size_t index = 0; index < count; ++index) {
    const ExemptDeduction& deduction = listed[index];
    const std::int16_t type = deduction.taxType;
    // One OASDI deduction can meet both this rule and the next: on a tips line of 200 it takes the
    // 200 out of tipPay again and also adds it to oasdiExemptPay.
    if (!tipsDone && tipsLine && type == oasdiTaxType) {
      amounts.tipPay -= amount;
      tipsDone = true;
    }
    if (!oasdiDone && type == oasdiTaxType) {
      amounts.oasdiExemptPay += amount;
      oasdiDone = true;
    }
    if (!medicareDone && isMedicareTaxType(type)) {
      amounts.medicareExemptPay += amount;
      medicareDone = true;
    }
    if (!federalDone && type == federalIncomeTaxType) {
      amounts.federalExemptPay += amount;
      federalDone = true;
    }
    // Both the pay type and the listed deduction must carry the selected state. The first of these
    // tests is the one under which accumulatePayLine added the amount, so the subtraction only
    // takes back what this line put in. The local rule below works the same way.
    if (!stateDone && type == stateIncomeTaxType && referenceMatches(settings.stateReference, payState) &&
        referenceMatches(settings.stateReference, deduction.stateReference)) {
      amounts.stateWages -= amount;
      stateDone = true;
    }
    if (!localDone && type == localIncomeTaxType && referenceMatches(settings.localReference, payLocal) &&
        referenceMatches(settings.localReference, deduction.localReference)) {
      amounts.localWages -= amount;
      localDone = true;
    }
  }
}

// The first and the last field both belong to the list, hence the 1 added.
inline constexpr std::size_t exemptListSize = lastExemptDeductionField - firstExemptDeductionField + 1;

// The active deductions of the pay type's exempt list (in the pay-type buffer), in list order; their count.
std::size_t readExemptList(const PayrollSlots& slots, ExemptDeduction (&listed)[exemptListSize]) {
  std::int16_t numbers[exemptListSize] = {};
  for (std::size_t index = 0; index < exemptListSize; ++index) {
    numbers[index] = shortField(slots.payTypes, static_cast<std::int16_t>(firstExemptDeductionField + index));
  }
  std::size_t count = 0;
  for (const std::int16_t number : numbers) {
    // Empty places and unreadable deductions leave no gap: for 5, 0, 7 where 7 cannot be read, the
    // list holds one element and the count is 1. Each read replaces the record in the deductions
    // buffer, so its fields are copied out at once.
    if (number == 0 || !readTableRecord(number, slots.deductions)) continue;
    listed[count++] = {shortField(slots.deductions, taxTypeField), shortField(slots.deductions, stateReferenceField),
                       shortField(slots.deductions, localReferenceField)};
  }
  return count;
}

void accumulatePayLine(const StatementContext& run, W2Amounts& amounts) {
  const PayrollSlots& slots = run.slots;
  const RunSettings& settings = run.settings;
  const std::int16_t payType = shortField(slots.payHistory, linePayTypeField);
  const double amount = doubleField(slots.payHistory, payAmountField);
  // The result is not tested. With a cleared record the references are 0 and the tips flag is not
  // 'Y', so the amount still enters federal wages or dependent care, but no state wages, local
  // wages or tip pay.
  readTableRecord(payType, slots.payTypes);
  const std::int16_t payState = shortField(slots.payTypes, stateReferenceField);
  const std::int16_t payLocal = shortField(slots.payTypes, localReferenceField);
  const bool tipsLine = firstCharacter(slots.payTypes, tipsFlagField) == 'Y';

  if (referenceMatches(settings.stateReference, payState)) amounts.stateWages += amount;
  if (referenceMatches(settings.localReference, payLocal)) amounts.localWages += amount;
  // The mark is looked up by number in the job's table, not in the record. It diverts the amount
  // from federal wages only; the state and local wages above keep it.
  if (payTypeDependentCare(settings.payTypes, payType) == 1) {
    amounts.dependentCare += amount;
  } else {
    amounts.federalWages += amount;
  }
  if (tipsLine) amounts.tipPay += amount;

  ExemptDeduction listed[exemptListSize];
  const std::size_t count = readExemptList(slots, listed);
  applyExemptions(run, listed, count, amount, tipsLine, payState, payLocal, amounts);
}

// The plan of the deduction, when plans are on and the table lists it (from entry 0 while the number is at
// least 1); null otherwise.
const PlanEntry* planOf(const CompanyPlans& plans, std::int16_t deduction) {
  if (!plans.plansOn) return nullptr;
  for (const PlanEntry& plan : plans.entries) {
    // The first number below 1 ends the list: with entries 12, 0, 15 a search for 15 finds
    // nothing.
    if (plan.number < 1) return nullptr;
    if (plan.number == deduction) return &plan;
  }
  return nullptr;
}

// A deduction line's record: the deduction number, tax type and references.
struct DeductionLine {
  std::int16_t number = 0;
  double withheld = 0;
  double employer = 0;
  std::int16_t taxType = 0;
  std::int16_t stateReference = 0;
  std::int16_t localReference = 0;
};

void applyPlan(const StatementContext& run, const PlanEntry& plan, const DeductionLine& line, W2Amounts& amounts) {
  const RunSettings& settings = run.settings;
  const double withheld = line.withheld;
  Box12Code code = codeD;
  // planTypeCode decides whether the plan type has a box 12 code at all; codeD above is just the
  // variable's starting value.
  if (planTypeCode(plan.planType, code)) amounts.box12[code] += withheld;
  if ((plan.flags & planReducesFederal) != 0) amounts.federalWages -= withheld;
  if ((plan.flags & planReducesSocialSecurity) != 0) amounts.ssWages -= withheld;
  // A line without a state reference reduces the state wages whichever state is selected; one with
  // a reference has to match, which it cannot while the setting is 0. Lines with a tax type are
  // left out. The local test follows the same pattern.
  if ((plan.flags & planReducesState) != 0 && line.taxType == 0 &&
      (line.stateReference == 0 || referenceMatches(settings.stateReference, line.stateReference))) {
    amounts.stateWages -= withheld;
  }
  if ((plan.flags & planReducesLocal) != 0 && line.taxType == 0 &&
      (line.localReference == 0 || referenceMatches(settings.localReference, line.localReference))) {
    amounts.localWages -= withheld;
  }
  // Bit 0 is masked out and the remaining bits must equal planReducesAll exactly. Unlike the state
  // and local tests above, this branch looks at neither the tax type nor the references.
  if ((plan.flags & ~std::uint8_t{1}) == planReducesAll) {
    amounts.federalWages -= withheld;
    amounts.ssWages -= withheld;
    amounts.stateWages -= withheld;
    amounts.localWages -= withheld;
  }
}

void applyTaxes(const StatementContext& run, const DeductionLine& line, W2Amounts& amounts) {
  const RunSettings& settings = run.settings;
  const double withheld = line.withheld;
  const bool stateMatches = referenceMatches(settings.stateReference, line.stateReference);
  // OASDI and Medicare withholding counts only if the deduction is marked in the job's table, and
  // the state and local kinds only if the reference matches. A line with another tax type adds
  // nothing here.
  switch (line.taxType) {
    case federalIncomeTaxType:
      amounts.federalTax += withheld;
      break;
    case oasdiTaxType:
      if (dedFicaOasdi(settings.deductions, line.number) == 1) amounts.ssTax += withheld;
      break;
    case suiTaxType:
      if (stateMatches) amounts.suiTax += withheld;
      break;
    case sdiTaxType:
      if (stateMatches) amounts.sdiTax += withheld;
      break;
    case medicareTaxType:
    case medicareTaxTypeAlso:
      if (dedFicaHosp(settings.deductions, line.number) == 1) amounts.medicareTax += withheld;
      break;
    case stateIncomeTaxType:
      if (stateMatches) amounts.stateTax += withheld;
      break;
    case localIncomeTaxType:
      if (referenceMatches(settings.localReference, line.localReference)) amounts.localTax += withheld;
      break;
    default:
      break;
  }
}

void applyBenefits(const StatementContext& run, const DeductionLine& line, W2Amounts& amounts) {
  const RunSettings& settings = run.settings;
  const DeductionTable& table = settings.deductions;
  const double employer = line.employer;
  // The marks are tested one by one, so a deduction may count under several. With an employer part
  // of 100 and 40 withheld, the health savings mark adds 100 to its box 12 code, or 140 when the
  // employee's part is included, and the health coverage mark adds 140 to its own.
  if (dedDependentCare(table, line.number) != 0) amounts.dependentCare += employer;
  if (dedInsuranceOver50k(table, line.number) != 0) {
    amounts.federalWages += employer;
    amounts.ssWages += employer;
    amounts.box12[codeC] += employer;
    if (settings.insuranceToStateLocal != 0) {
      if (referenceMatches(settings.stateReference, line.stateReference)) amounts.stateWages += employer;
      if (referenceMatches(settings.localReference, line.localReference)) amounts.localWages += employer;
    }
  }
  if (dedHealthSavings(table, line.number) != 0) {
    amounts.box12[codeW] += employer;
    if (settings.hsaIncludeEmployee != 0) amounts.box12[codeW] += line.withheld;
  }
  if (dedHealthCoverage(table, line.number) != 0) amounts.box12[codeDD] += employer + line.withheld;
}

void accumulateDeductionLine(const StatementContext& run, W2Amounts& amounts) {
  const PayrollSlots& slots = run.slots;
  DeductionLine line;
  line.number = shortField(slots.deductionHistory, lineDeductionField);
  line.withheld = doubleField(slots.deductionHistory, amountWithheldField);
  line.employer = doubleField(slots.deductionHistory, employerContributionField);
  // As with pay types, a failed read goes on with a cleared record: the number from the history
  // line still finds the table marks and the plan, while the tax type and both references are 0.
  readTableRecord(line.number, slots.deductions);
  line.taxType = shortField(slots.deductions, taxTypeField);
  line.stateReference = shortField(slots.deductions, stateReferenceField);
  line.localReference = shortField(slots.deductions, localReferenceField);

  applyBenefits(run, line, amounts);
  if (const PlanEntry* plan = planOf(run.plans, line.number)) applyPlan(run, *plan, line, amounts);
  applyTaxes(run, line, amounts);
}

// The employee's sales (the sales record of its salesperson number) when it has an active one.
bool employeeSales(const StatementContext& run, double& sales) {
  const std::int16_t salesperson = shortField(run.slots.employees, salespersonField);
  // On false, sales keeps the value the caller gave it.
  if (salesperson <= 0 || !readTableRecord(salesperson, run.slots.sales)) return false;
  sales = doubleField(run.slots.sales, salesAmountField);
  return true;
}

// At 8 percent, sales of 1000 give a quota of 80.
double tipsQuota(const RunSettings& settings, double sales) { return settings.tipsPercent / 100 * sales; }

}  // namespace

std::uint8_t dedFicaOasdi(const DeductionTable& table, std::int32_t deduction) {
  return deductionFlag(table, deduction, ficaOasdiFlag);
}
std::uint8_t dedFicaHosp(const DeductionTable& table, std::int32_t deduction) {
  return deductionFlag(table, deduction, ficaHospitalFlag);
}
std::uint8_t dedInsuranceOver50k(const DeductionTable& table, std::int32_t deduction) {
  return deductionFlag(table, deduction, insuranceOver50kFlag);
}
std::uint8_t dedDependentCare(const DeductionTable& table, std::int32_t deduction) {
  return deductionFlag(table, deduction, dependentCareFlag);
}
std::uint8_t dedHealthSavings(const DeductionTable& table, std::int32_t deduction) {
  return deductionFlag(table, deduction, healthSavingsPlanFlag);
}
std::uint8_t dedHealthCoverage(const DeductionTable& table, std::int32_t deduction) {
  return deductionFlag(table, deduction, healthCoverageFlag);
}
std::uint8_t payTypeDependentCare(const PayTypeTable& table, std::int32_t payType) {
  return lookUpFlag(table, payType, [](const PayTypeEntry& entry) { return entry.dependentCare; });
}

void accumulatePay(const StatementContext& run, W2Amounts& amounts) {
  // Only the exempt pays restart here. Wages, dependent care and tip pay are added to what amounts
  // already holds, so a new employee needs amounts that start from zero.
  amounts.federalExemptPay = 0;
  amounts.oasdiExemptPay = 0;
  amounts.medicareExemptPay = 0;
  walkChain(run, firstPayLineField, run.slots.payHistory, [&] { accumulatePayLine(run, amounts); });
}

void accumulateDeductions(const StatementContext& run, W2Amounts& amounts) {
  const bool retirementPlan = firstCharacter(run.slots.employees, retirementPlanField) == 'Y';
  // The mark needs room for three characters, the ending zero included.
  std::strcpy(amounts.box13Mark, retirementPlan ? "XX" : "");
  walkChain(run, firstDeductionLineField, run.slots.deductionHistory, [&] { accumulateDeductionLine(run, amounts); });
}

bool totalSalesAndTips(const StatementContext& run, AllocatedTipsTotals& totals) {
  // Clearing first means that the early returns below hand back totals of 0.
  totals = {};
  const RunSettings& settings = run.settings;
  if (settings.tipsEnabled != 1 || amountZero(settings.tipsPercent)) return true;
  const PayrollSlots& slots = run.slots;
  // The search starts from the key of a cleared record, which overwrites the employee the buffer
  // held.
  clearRecord(2, slots.employees);
  unsigned char key[2 * maxKeyLength] = {};
  std::int16_t keyLength = 0;
  if (buildKey(key, 0, slots.employees, slots.employeeNumberKey, keyLength) != FS_OK) return true;
  for (std::int32_t employee = searchKey(key, keyLength, searchNext, slots.employeeNumberKey); employee > 0;
       employee = searchKey(key, keyLength, searchNext, slots.employeeNumberKey)) {
    if (jobCancelRequested()) return false;
    if (!readChainedRecord(employee, slots.employees)) continue;
    double sales = 0;
    // An employee without a sales record adds nothing to the totals, not even the tips reported.
    if (!employeeSales(run, sales)) continue;
    const double tips = doubleField(slots.employees, reportedTipsField);
    totals.totalSales += sales;
    totals.totalReportedTips += tips;
    const double quota = tipsQuota(settings, sales);
    // Tips above the quota are not set against the shortfall. At 8 percent, one employee with
    // sales of 1000 and tips of 50 and another with 1000 and 100 give a shortfall of 30, reported
    // tips of 150 and, below, allowed tips of 160.
    if (amountLess(tips, quota)) totals.totalShortfall += quota - tips;
  }
  totals.allowedTips = settings.tipsPercent / 100 * totals.totalSales;
  return true;
}

void computeAllocatedTips(const StatementContext& run, W2Amounts& amounts) {
  amounts.allocatedTips = 0;
  const RunSettings& settings = run.settings;
  const AllocatedTipsTotals& totals = run.tips;
  if (settings.tipsEnabled == 0) {
    amounts.allocatedTips = doubleField(run.slots.employees, allocatedTipsField);
    return;
  }
  if (totals.allowedTips < totals.totalReportedTips) return;
  // Totals that were never gathered are all 0 and end here, with box 8 at 0. The test also keeps
  // the division below from a zero shortfall.
  if (totals.totalSales == 0 || totals.totalShortfall == 0) return;
  double sales = 0;
  if (!employeeSales(run, sales)) return;
  const double tips = doubleField(run.slots.employees, reportedTipsField);
  const double quota = tipsQuota(settings, sales);
  if (!amountLess(tips, quota)) return;
  // With totals of 160 allowed, 150 reported and a shortfall of 30, an employee 30 under quota
  // gets 30 / 30 * (160 - 150) = 10.
  amounts.allocatedTips = (quota - tips) / totals.totalShortfall * (totals.allowedTips - totals.totalReportedTips);
}
