// The demo company as its description gives it: the payroll register's employees, pay types, deductions,
// company record and history lines, and the receivables' sales records, read from the description text
// (tools/suitegen/demo/demo.sgd) with suitegen's word splitter, not through the record layer. Amounts are
// kept as exact counts of cents. A plain value; any thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace e2e {

using Cents = std::int64_t;

// One data record: its field values as the description writes them (quoted texts unquoted).
struct DescribedRecord {
  std::map<int, std::string> fields;

  // The field's text, "" when the description leaves it out.
  std::string text(int field) const;
  // The field as a whole number, 0 when left out.
  long number(int field) const;
  // The field as an amount in cents, 0 when left out.
  Cents cents(int field) const;
};

struct PayLine {
  int payType = 0;
  Cents amount = 0;
};

struct DeductionLine {
  int deduction = 0;
  Cents withheld = 0;
  Cents employerPart = 0;
};

struct DescribedEmployee {
  int record = 0;
  DescribedRecord fields;
  std::vector<PayLine> pay;
  std::vector<DeductionLine> deductions;
};

struct DemoCompany {
  DescribedRecord companyRecord;               // record 0 of the employee file
  std::vector<DescribedEmployee> employees;    // in record order
  std::map<int, DescribedRecord> payTypes;     // by record number
  std::map<int, DescribedRecord> deductions;   // by record number
  std::map<int, DescribedRecord> salespeople;  // the sales file, by salesperson number
};

// Reads the company `code` (the registers AUSER/JXPR<code>FR.DAT and AUSER/JXAR<code>FR.DAT) from a
// description's text; throws std::runtime_error naming the line of a directive it cannot read.
DemoCompany readDemoCompany(const std::string& description, const std::string& code);

// An amount written as a decimal ("5500.00", "-0.5") in cents; throws std::runtime_error past two decimals.
Cents parseCents(const std::string& text);

}  // namespace e2e
