/*
 * Reads the company's plan table out of the employee slot's record-set-1 buffer and maps plan
 * types to box-12 codes.
 */
#include "EW06/w2amounts.h"

#include "EW06/payrollrecords.h"
#include "brimla/data/fields.h"

std::int16_t planNumberField(std::size_t entry) {
  // The number fields run in two blocks: entry 9 gives 389, entry 10 starts again at 500, entry 12
  // gives 504.
  const std::size_t field = entry < 10 ? 371 + 2 * entry : 500 + 2 * (entry - 10);
  return static_cast<std::int16_t>(field);
}

bool planTypeCode(char planType, Box12Code& code) {
  static constexpr Box12Code codes[] = {codeD, codeE, codeF, codeS, codeK, codeAA, codeBB};
  if (planType < '1' || planType > '7') return false;
  code = codes[planType - '1'];
  return true;
}

CompanyPlans readCompanyPlans(std::int16_t employeeSlot) {
  CompanyPlans plans;
  plans.plansOn = firstCharacter(employeeSlot, plansSwitchField, 1) == 'Y';
  char types[256] = {};
  if (getField(1, planTypesField, types, employeeSlot) != FS_OK) types[0] = 0;
  bool typesEnded = false;
  for (std::size_t entry = 0; entry < planEntryCount; ++entry) {
    PlanEntry& plan = plans.entries[entry];
    plan.number = shortField(employeeSlot, planNumberField(entry), 1);
    std::uint8_t flags = 0;
    if (getField(1, planFlagsField(entry), &flags, employeeSlot) == FS_OK) plan.flags = flags;
    // The first NUL ends the types for good, so every later entry gets a blank, which planTypeCode
    // refuses.
    typesEnded = typesEnded || types[entry] == 0;
    plan.planType = typesEnded ? ' ' : types[entry];
  }
  return plans;
}
