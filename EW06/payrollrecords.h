// The payroll records the statement run reads: the field numbers of the payroll files it uses (record set 1
// is a file's header record, record 0; set 2 its data records), the slots of the open files, and the reads
// the run makes of them.
//
// Threads: the reads work on the slots' record buffers; the run's worker is their only user while it runs.
#pragma once

#include <cstdint>

// Files of the payroll set (and the sales file of the receivables), by their numbers.
inline constexpr std::int16_t employeeFile = 1;
inline constexpr std::int16_t employeeNumberKeyFile = 2;
inline constexpr std::int16_t payTypeFile = 5;
inline constexpr std::int16_t deductionFile = 6;
inline constexpr std::int16_t deductionHistoryFile = 16;
inline constexpr std::int16_t payHistoryFile = 17;

// File 1, set 1: the company record.
inline constexpr std::int16_t salesCompanyField = 337;  // T 2
inline constexpr std::int16_t plansSwitchField = 370;   // 'Y' = on
inline constexpr std::int16_t planTypesField = 630;     // T 70, character i the type of plan entry i
// File 1, set 2: an employee.
inline constexpr std::int16_t firstDeductionLineField = 8;
inline constexpr std::int16_t firstPayLineField = 10;
inline constexpr std::int16_t retirementPlanField = 39;  // 'Y' = box 13 checked
inline constexpr std::int16_t salespersonField = 42;
inline constexpr std::int16_t statusField = 43;  // 'C' = skipped
inline constexpr std::int16_t reportedTipsField = 106;
inline constexpr std::int16_t allocatedTipsField = 110;
// Files 5 and 6: a pay type, a deduction (record number = its number).
inline constexpr std::int16_t tipsFlagField = 116;            // pay type, 'Y'
inline constexpr std::int16_t firstExemptDeductionField = 121;  // pay type, 121 to 130
inline constexpr std::int16_t lastExemptDeductionField = 130;
inline constexpr std::int16_t stateReferenceField = 331;
inline constexpr std::int16_t localReferenceField = 332;
inline constexpr std::int16_t taxTypeField = 333;  // deduction
// Files 16 and 17: history lines, chained per employee.
inline constexpr std::int16_t nextLineField = 6;
inline constexpr std::int16_t lineDeductionField = 294;
inline constexpr std::int16_t amountWithheldField = 299;
inline constexpr std::int16_t employerContributionField = 300;
inline constexpr std::int16_t linePayTypeField = 309;
inline constexpr std::int16_t payAmountField = 323;
// The receivables' sales file: record number = salesperson number.
inline constexpr std::int16_t salesAmountField = 33;

// Tax types of a deduction (field 333) with a role in the run.
inline constexpr std::int16_t federalIncomeTaxType = 1;
inline constexpr std::int16_t oasdiTaxType = 2;
inline constexpr std::int16_t suiTaxType = 4;
inline constexpr std::int16_t sdiTaxType = 5;
inline constexpr std::int16_t stateIncomeTaxType = 6;
inline constexpr std::int16_t localIncomeTaxType = 7;
inline constexpr std::int16_t medicareTaxType = 9;
inline constexpr std::int16_t medicareTaxTypeAlso = 10;
inline constexpr bool isMedicareTaxType(std::int16_t taxType) {
  return taxType == medicareTaxType || taxType == medicareTaxTypeAlso;
}

// The slots of the files the run reads; -1 where a file is not open (sales: no sales file set for the run).
struct PayrollSlots {
  std::int16_t employees = -1;
  std::int16_t employeeNumberKey = -1;
  std::int16_t payTypes = -1;
  std::int16_t deductions = -1;
  std::int16_t deductionHistory = -1;
  std::int16_t payHistory = -1;
  std::int16_t sales = -1;
};
// The slots of the module's open payroll and sales sets (moduledata.h).
PayrollSlots modulePayrollSlots();

// Reads a pay-type, deduction or sales record into the slot's buffer, testing it without waiting: a number
// below 1, a free record, one outside the file, one another workstation holds locked and a slot that is not
// open leave the buffer cleared (every field 0 or blank) and answer false, showing nothing.
bool readTableRecord(std::int32_t number, std::int16_t slot);

// Reads a history line (or an employee), waiting while another workstation holds it; a failure is shown by
// the record layer and answers false.
bool readChainedRecord(std::int32_t number, std::int16_t slot);

// The most lines a chain of the history file can hold: a walk that goes further is looping.
std::int32_t chainLimit(std::int16_t historySlot);

// Fields of record set 2 (set 1 for the company fields) of the slot's buffer; a field the file lacks reads 0
// or blank (the record layer has reported it).
std::int16_t shortField(std::int16_t slot, std::int16_t field, std::int16_t recordSet = 2);
std::int32_t longField(std::int16_t slot, std::int16_t field, std::int16_t recordSet = 2);
double doubleField(std::int16_t slot, std::int16_t field, std::int16_t recordSet = 2);
// The first character of a text field; blank for an empty one.
char firstCharacter(std::int16_t slot, std::int16_t field, std::int16_t recordSet = 2);
