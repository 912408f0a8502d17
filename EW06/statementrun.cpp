#include "EW06/statementrun.h"

#include "EW06/moduledata.h"
#include "EW06/w2forms.h"
#include "brimla/data/amounts.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/keyfile.h"
#include "brimla/ranges/superranges.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/spoolfiles.h"

namespace {

// Whether a deduction's or pay type's references match the run's.
bool referencesMatch(const RunSettings& settings, std::int16_t state, std::int16_t local) {
  if (settings.stateReference == 0) return settings.localReference != 0 && local == settings.localReference;
  return state == settings.stateReference && (settings.localReference == 0 || local == settings.localReference);
}

// Whether a line of the chain (from the employee's head field) names a record of the table file whose
// references match; stops at the first match.
bool chainMatches(const StatementContext& run, std::int16_t headField, std::int16_t historySlot,
                  std::int16_t numberField, std::int16_t tableSlot) {
  const std::int32_t limit = chainLimit(historySlot);
  std::int32_t line = longField(run.slots.employees, headField);
  for (std::int32_t walked = 0; line > 0 && walked < limit; ++walked) {
    if (!readChainedRecord(line, historySlot)) return false;
    readTableRecord(shortField(historySlot, numberField), tableSlot);
    if (referencesMatch(run.settings, shortField(tableSlot, stateReferenceField),
                        shortField(tableSlot, localReferenceField))) {
      return true;
    }
    line = longField(historySlot, nextLineField);
  }
  return false;
}

void floorNegative(double& amount) {
  if (amountNegative(amount)) amount = 0;
}

void applyW2Rules(const RunSettings& settings, W2Amounts& amounts) {
  if (amountGreater(amounts.dependentCare, dependentCareExclusion)) {
    const double excess = amounts.dependentCare - dependentCareExclusion;
    amounts.federalWages += excess;
    amounts.ssWages += excess;
  }
  const double uncappedTips = amounts.tipPay;
  if (amountGreater(amounts.tipPay, settings.oasdiLimit)) amounts.tipPay = settings.oasdiLimit;
  amounts.ssTips = amounts.tipPay;

  amounts.federalWages -= amounts.federalExemptPay;
  floorNegative(amounts.federalWages);
  amounts.medicareWages = amounts.ssWages - amounts.medicareExemptPay;
  amounts.ssWages = amounts.ssWages - (uncappedTips + amounts.oasdiExemptPay);
  floorNegative(amounts.ssWages);

  if (amounts.ssWages > settings.oasdiLimit) amounts.ssWages = settings.oasdiLimit;
  if (amountGreater(amounts.ssWages + amounts.ssTips, settings.oasdiLimit)) {
    amounts.ssWages = settings.oasdiLimit - amounts.ssTips;
  }
  floorNegative(amounts.medicareWages);
  if (amountGreater(amounts.medicareWages, settings.hospitalizationLimit)) {
    amounts.medicareWages = settings.hospitalizationLimit;
  }
  floorNegative(amounts.stateTax);
  floorNegative(amounts.stateWages);
  floorNegative(amounts.localTax);
  floorNegative(amounts.localWages);
}

// The slot of the print order's key file in the employee file's set; -1 when it is not open.
std::int16_t printOrderSlot(const StatementContext& run) {
  const std::int16_t employees = run.slots.employees;
  if (!isValidSlot(employees)) return -1;
  const FileTableEntry& entry = fileTable[employees];
  return findOpenFile(entry.modulePrefix, entry.company, run.settings.printOrderKey);
}

// The key of the empty employee record for the key file into the walk's buffer; false when the key file's
// key does not fit it or cannot be built.
bool emptyRecordKey(std::int16_t employees, std::int16_t keySlot, char (&key)[walkKeyBufferSize]) {
  const int length = registeredKeyLength(keySlot);
  if (length < minKeyLength || length > maxKeyLength || static_cast<std::size_t>(length) > sizeof key) return false;
  clearRecord(2, employees);
  std::int16_t keyLength = 0;
  return buildKey(reinterpret_cast<unsigned char*>(key), 0, employees, keySlot, keyLength) == FS_OK;
}

// The routine number of the run's own messages.
constexpr std::int16_t statementRunRoutine = 0;

// The end of every run: the layout and the spool files closed; a run that did not reach its end removes its
// spool files and counts no pages.
void endRun(bool completed) {
  closeLayout();
  closeReport();
  if (completed) return;
  if (reportSpoolFile[0] != '\0') deleteSpoolFiles(reportSpoolFile);
  reportPageCount = 0;
}

// Asks the layout about both sections, so that a layout lacking one reports it now.
void checkSections() {
  std::int16_t usableLines = 0, onPage = 0, sectionLines = 0, repeats = 0;
  for (const std::int16_t section : {w2PageSection, w3PageSection}) {
    getSectionInfo(section, &usableLines, &onPage, &sectionLines, &repeats);
  }
}

// The run from the binding of the form output to its last page, with the layout loaded and the spool file
// created; false when the job was stopped.
bool writeStatements(SuperRanges& employeeRanges) {
  StatementContext run{jobSettings(), modulePayrollSlots(), {}, {}};
  W2FormOutput output(run.settings, run.slots.employees);  // w2Slot 0, no void mark
  output.bindVariables();                                  // the W-3 totals and formCount 0
  checkSections();
  run.plans = readCompanyPlans(run.slots.employees);
  if (!totalSalesAndTips(run, run.tips)) return false;
  if (!walkEmployees(run, employeeRanges, [&output](W2Amounts& amounts) { output.emitStatements(amounts); })) {
    return false;
  }
  output.finish();
  return true;
}

}  // namespace

bool matchesStateLocal(const StatementContext& run) {
  const RunSettings& settings = run.settings;
  if (settings.stateReference == 0 && settings.localReference == 0) return false;
  const PayrollSlots& slots = run.slots;
  return chainMatches(run, firstDeductionLineField, slots.deductionHistory, lineDeductionField, slots.deductions) ||
         chainMatches(run, firstPayLineField, slots.payHistory, linePayTypeField, slots.payTypes);
}

void computeEmployeeW2(const StatementContext& run, W2Amounts& amounts) {
  amounts = {};
  accumulatePay(run, amounts);
  amounts.ssWages = amounts.federalWages;
  accumulateDeductions(run, amounts);
  computeAllocatedTips(run, amounts);
  applyW2Rules(run.settings, amounts);
}

bool getsStatement(const RunSettings& settings, const W2Amounts& amounts) {
  if (settings.stateLocalSpecific == 0) return true;
  return amounts.stateTax != 0.0 || amounts.stateWages != 0.0 || amounts.localTax != 0.0 || amounts.localWages != 0.0 ||
         amounts.suiTax != 0.0 || amounts.sdiTax != 0.0;
}

bool walkEmployees(const StatementContext& run, SuperRanges& employeeRanges,
                   const std::function<void(W2Amounts&)>& statement) {
  const std::int16_t employees = run.slots.employees;
  const std::int16_t keySlot = printOrderSlot(run);
  char key[walkKeyBufferSize] = {};
  if (keySlot < 0 || !emptyRecordKey(employees, keySlot, key)) return true;
  std::int32_t record = -1;
  for (;;) {
    if (jobCancelRequested()) return false;
    if (!employeeRanges.NextInRange(&record, key, sizeof key, keySlot, employees)) return true;
    if (firstCharacter(employees, statusField) == 'C') continue;
    if (run.settings.stateLocalSpecific != 0 && !matchesStateLocal(run)) continue;
    W2Amounts amounts;
    computeEmployeeW2(run, amounts);
    if (getsStatement(run.settings, amounts)) statement(amounts);
  }
}

bool runW2Forms(SuperRanges& employeeRanges) {
  reportPageCount = 0;
  reportSpoolFile[0] = '\0';
  if (openLayout() != 0) return false;
  const std::int16_t status = createSpoolFiles(reportSpoolFile);
  if (status > 0) {
    showError(statementRunRoutine, status, "", 0, 0);
    endRun(false);
    return false;
  }
  bool completed = false;
  try {
    completed = writeStatements(employeeRanges);
  } catch (...) {  // JobAbort or the thread's unwinding: the files are closed on the way out
    endRun(false);
    throw;
  }
  endRun(completed);
  return completed;
}
