// The form output of a statement run: the data bound to the W-2/W-3 layout's variables, the statements put
// into the two positions of the W-2 page, the voided lower form, and the W-3 page.
//
// Section 1 of the layout is the W-2 page with two statement positions (p = 0 upper, 1 lower); section 2 is
// the W-3 page. The company variables 1 and 3 to 7 and the void mark 199 exist once per page; every other
// statement variable k once per position, as variable 50 x p + k. In W-2 mode (printW2Forms set) every
// statement fills the next free position and every full page goes to the spool file; in W-3 mode the
// statements are only counted and summed, and finish() writes one W-3 page.
//
// W2FormOutput owns every value the layout prints: bindVariables() links the variables to it once per run, so
// it is neither copied nor moved. The company texts are its own copies of the session's companyInfo, the name,
// the address lines and identification field 1 upper-cased in the copy. The employee's texts are read from the
// employee buffer (record set 2 of the employee slot) when a statement is emitted; every copy is cut to its
// variable's length. Pages are printed with flag 0 (the sign of the amount as it is, a trailing '-') and
// counted in reportPageCount.
//
// Threads: the run's worker, with the layout loaded and the spool file created (printlayout.h, spoolfiles.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "EW06/runsettings.h"
#include "EW06/w2amounts.h"

// The layout's sections: the W-2 page and the W-3 page.
inline constexpr std::int16_t w2PageSection = 1;
inline constexpr std::int16_t w3PageSection = 2;

inline constexpr std::size_t box12ListSize = 100;
inline constexpr std::size_t box12CodeSize = 3;  // up to 2 characters and NUL
inline constexpr std::size_t box12PerStatement = 4;
inline constexpr std::size_t box14LabelSize = 6;  // up to 5 characters and NUL
inline constexpr std::size_t voidMarkSize = 3;

// One entry of an employee's box-12 list.
struct Box12Entry {
  char code[box12CodeSize] = {};
  double amount = 0;
};

// The texts of one statement position, each with room for its variable's length and NUL.
struct StatementTexts {
  char ssn[20] = {};                  // 2: employee field 34
  char controlNumber[7] = {};         // 8: field 16
  char firstNames[20] = {};           // 9: fields 632 and 633, trimmed, joined by one blank
  char lastName[20] = {};             // 10: field 634
  char address[3][26] = {};           // 11 to 13: fields 29 to 31, upper case
  char suffix[6] = {};                // 14: field 635
  char stateEmployeeNumber[15] = {};  // 15: field 32
  char box13Mark[box13MarkSize] = {};
  char box14Label1[box14LabelSize] = {};
  char box14Label2[box14LabelSize] = {};
  char stateName[stateNameLength + 1] = {};
  char stateId[stateIdLength + 1] = {};
  char localName[localNameLength + 1] = {};
  char box12Codes[box12PerStatement][box12CodeSize] = {};
};

// The amounts of one statement position (variables 16 to 24, 28, 29, 32 to 35, 41 to 44).
struct StatementBoxes {
  double federalWages = 0, federalTax = 0, ssWages = 0, ssTax = 0, medicareWages = 0, medicareTax = 0;
  double ssTips = 0, allocatedTips = 0, dependentCare = 0;
  double suiTax = 0, sdiTax = 0;
  double stateWages = 0, stateTax = 0, localWages = 0, localTax = 0;
  double box12Amounts[box12PerStatement] = {};
};

// The company's texts of the page (variables 1 and 3 to 7 of both sections).
struct CompanyTexts {
  char identification4[21] = {};  // 1
  char name[31] = {};             // 3, upper case
  char address[3][31] = {};       // 4 to 6, upper case
  char identification1[31] = {};  // 7, upper case
};

// The W-3 page's own data: the totals of section 2 and its marks and contacts.
struct SummaryData {
  StatementBoxes totals;                     // 16 to 24, 32 to 35
  double deferredCompensation = 0;           // 41: box-12 amounts of the codes D, E, F, S, AA and BB
  char stateName[stateNameLength + 1] = {};  // 30
  char stateId[stateIdLength + 1] = {};      // 31
  char contactName[w3ContactNameLength + 1] = {};
  char contactEmail[w3ContactEmailLength + 1] = {};
  char contactPhone[w3ContactPhoneLength + 1] = {};
  char contactFax[w3ContactFaxLength + 1] = {};
  std::int32_t formCount = 0;         // 155
  char employerKindMarks[5][3] = {};  // 156 to 160: "XX" or two blanks
};

class W2FormOutput {
 public:
  // The output of a run with the job's settings, reading the employee from employeeSlot. Copies the session's
  // company texts and the settings' texts; binds nothing yet.
  W2FormOutput(const RunSettings& settings, std::int16_t employeeSlot);
  W2FormOutput(const W2FormOutput&) = delete;
  W2FormOutput& operator=(const W2FormOutput&) = delete;

  // Binds every variable of both sections to this object (a variable the layout lacks is reported by the
  // layout code) and sets the W-3 totals and formCount to 0.
  void bindVariables();

  // One employee's statements from its amounts after the W-2 rules: the box-12 list in the order C, W, D, E,
  // F, K, S, AA, BB, DD (positive amounts only), the box-14 labels, emitW2(0), and the further statements
  // that carry only entries 5 to 8, 9 to 12, 13 to 16 with every other amount 0.
  void emitStatements(const W2Amounts& amounts);

  // Appends (code, amount) to the box-12 list when the amount is positive (and the list has room).
  void addBox12(double amount, const char* code);
  // Every entry of the box-12 list to an empty code and 0.0, box12Count to 0.
  void clearBox12();
  std::size_t box12Count() const { return box12Count_; }
  const Box12Entry& box12Entry(std::size_t index) const { return box12List_[index]; }

  // The statement's amounts and marks that emitW2 puts into the next position.
  W2Amounts& statement() { return statement_; }
  const char* box14Label1() const { return box14Label1_; }
  const char* box14Label2() const { return box14Label2_; }

  // Puts one statement into position w2Slot: the employee's texts from the employee buffer, the amounts, the
  // marks and box-12 entries start to start + 3. W-2 mode: a lower statement prints the page; W-3 mode: the
  // statement is counted and summed.
  void emitW2(std::size_t start);

  // The end of the walk: in W-2 mode a page whose upper statement waits gets a voided, empty lower form; in
  // W-3 mode with statements the W-3 page is printed.
  void finish();

  std::int16_t w2Slot() const { return w2Slot_; }
  const SummaryData& summary() const { return summary_; }

 private:
  void bindSection1();
  void bindSection2();
  void readEmployeeTexts(StatementTexts& texts) const;
  void addToSummary(const StatementBoxes& boxes, std::size_t start);
  void printPage(std::int16_t section);

  const RunSettings& settings_;
  std::int16_t employeeSlot_;
  CompanyTexts company_;
  StatementTexts texts_[2];
  StatementBoxes boxes_[2];
  char voidMark_[voidMarkSize] = {};
  SummaryData summary_;
  W2Amounts statement_;
  char box14Label1_[box14LabelSize] = {};
  char box14Label2_[box14LabelSize] = {};
  Box12Entry box12List_[box12ListSize];
  std::size_t box12Count_ = 0;
  std::int16_t w2Slot_ = 0;
};
