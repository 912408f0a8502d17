// A payroll company for the lookup tests, written by suitegen in the suite's folders (AUSER "user/",
// AFILES "system/"): employees in file 1 with key files 2 (number) and 3 (name), pay types in file 5 (looked up
// by record number) and a chain of members in file 8 hanging off record 1 of the owner file 7; lookup
// definitions for all three. The employees' numbers, names and records come in three different orders, so a
// page in key order is never a page in record order by chance. Each test runs in its own process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/brimla/data/suitefixture.h"

namespace lookuptest {

struct Employee {
  std::int32_t record = 0;
  std::string number;  // field 16, T 6, right-justified digits
  std::string name;    // field 17, T 20
  double rate = 0;     // field 45, D
};

// count employees in records 1 to count.
std::vector<Employee> employees(int count);

// The records of the employees ordered by number (key 2) or by name (key 3).
std::vector<std::int32_t> byNumber(const std::vector<Employee>& staff);
std::vector<std::int32_t> byName(const std::vector<Employee>& staff);

// A lookups block with the company's three definitions: JXPR 1 keyed (number right-justified in 6, index 2;
// name, index 3; the rate), JXPR 5 by record number (the pay type's name), JXPR 8 linked (owner 7, next link
// 40, first link 30; the member's code). extra lines are appended inside the block.
std::string lookupsBlock(const std::string& name, const std::string& version = "4.01", const std::string& extra = "");

struct Company {
  std::vector<Employee> staff;
  std::vector<std::int32_t> payTypes;  // records in use in file 5
  std::vector<std::int32_t> chain;     // the members' records in chain order; codes "C01", "C02"... in that order
  // Rows of file 6, one field of each type letter: 60 D, 61 F, 62 I, 63 J, 64 L, 65 P (1 byte), 66 T 10,
  // 67 Y (1 byte); each "N FIELD VALUE..." as a register row line takes it.
  std::vector<std::string> typedRows;
};

class LookupTest : public suitetest::SuiteTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the register and its files for company "01".
  void writeCompany(const Company& company);
  // Opens files 1, 2, 3, 5, 6, 7 and 8 (once: nothing while they are open) in the open mode (filetable.h) and
  // reads the owner record 1; fails the test when they do not open.
  void openCompany(std::int16_t openMode = 0);
  void closeCompany();
  std::int16_t slotOf(int file) const;

  static constexpr int fileCount = 7;
  std::int16_t slots[fileCount] = {-1, -1, -1, -1, -1, -1, -1};
  bool open = false;
};

}  // namespace lookuptest
