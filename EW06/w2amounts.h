// The amounts of one wage statement (the boxes of Form W-2) with the working amounts the history fills, the
// company's plan table, and the allocated-tips totals of a run. Plain values, owned by the run on its worker.
#pragma once

#include <cstddef>
#include <cstdint>

// The box-12 amounts, in this order.
enum Box12Code : std::size_t { codeC, codeW, codeD, codeE, codeF, codeK, codeS, codeAA, codeBB, codeDD, box12CodeCount };
inline constexpr const char* box12CodeNames[box12CodeCount] = {"C", "W", "D", "E", "F", "K", "S", "AA", "BB", "DD"};

inline constexpr std::size_t box13MarkSize = 3;  // "XX" or empty, and NUL

// One employee's amounts; value-initialised (every amount 0) before each employee.
struct W2Amounts {
  double federalWages = 0;   // box 1
  double federalTax = 0;     // 2
  double ssWages = 0;        // 3
  double ssTax = 0;          // 4
  double medicareWages = 0;  // 5
  double medicareTax = 0;    // 6
  double ssTips = 0;         // 7
  double allocatedTips = 0;  // 8
  double dependentCare = 0;  // 10
  double stateWages = 0;     // 16
  double stateTax = 0;       // 17
  double localWages = 0;     // 18
  double localTax = 0;       // 19
  double suiTax = 0;         // 14
  double sdiTax = 0;         // 14
  double box12[box12CodeCount] = {};
  char box13Mark[box13MarkSize] = {};
  // Working amounts: pay of tips pay types, and pay exempt from federal income tax, from OASDI and from
  // Medicare tax.
  double tipPay = 0;
  double federalExemptPay = 0;
  double oasdiExemptPay = 0;
  double medicareExemptPay = 0;
};

// The plan table of the company record: entry i from the field pair (371 + 2i, 372 + 2i) for i below 10,
// (500 + 2(i - 10), 501 + 2(i - 10)) after, its type from character i of field 630.
inline constexpr std::size_t planEntryCount = 70;
struct PlanEntry {
  std::int16_t number = 0;  // the deduction; the table ends before the first below 1
  std::uint8_t flags = 0;
  char planType = ' ';
};
inline constexpr std::uint8_t planReducesFederal = 0x02;
inline constexpr std::uint8_t planReducesSocialSecurity = 0x04;
inline constexpr std::uint8_t planReducesState = 0x20;
inline constexpr std::uint8_t planReducesLocal = 0x40;
inline constexpr std::uint8_t planReducesAll = 0x80;  // the flags 0x80 and 0x81
// The field numbers of entry i's deduction number and flags.
std::int16_t planNumberField(std::size_t entry);
inline std::int16_t planFlagsField(std::size_t entry) { return static_cast<std::int16_t>(planNumberField(entry) + 1); }
// The box-12 code of a plan type ('1' D, '2' E, '3' F, '4' S, '5' K, '6' AA, '7' BB); another character has
// none (false).
bool planTypeCode(char planType, Box12Code& code);

// The company's plans as the run copies them before any employee is read through the same buffer.
struct CompanyPlans {
  bool plansOn = false;  // field 370 is 'Y'
  PlanEntry entries[planEntryCount] = {};
};
// Copies field 370 and the plan table from the company record in the slot's record-set-1 buffer.
CompanyPlans readCompanyPlans(std::int16_t employeeSlot);

// The allocated-tips totals, computed once before the walk.
struct AllocatedTipsTotals {
  double allowedTips = 0;
  double totalSales = 0;
  double totalReportedTips = 0;
  double totalShortfall = 0;  // the sum of quota - tips over the employees short of their quota
};
