// Generated payroll companies for the statement-run tests: a description (the `register NAME payroll` block
// and, for allocated tips, the receivables' sales file) written by suitegen into the test's folder, then
// opened through the engine as the module opens it, into slots of the test's own.
#pragma once

#include <cstdint>
#include <string>

#include "EW06/payrollrecords.h"
#include "brimla/data/fileregister.h"
#include "tests/brimla/data/enginefixture.h"

namespace ew06test {

class PayrollFixture : public enginetest::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the description (fails the test on suitegen's diagnostics) and opens the payroll set of the
  // company, and its sales set when the description has one (JXAR<company>FR.DAT).
  void writeAndOpen(const std::string& description, const std::string& company, bool withSales = false);
  // Reads the employee (record number) into the employee buffer.
  void readEmployee(std::int32_t employee);

  PayrollSlots slots;
  // The other print orders' key files: employee name (3), custom key (4), social security number (25).
  std::int16_t nameKeySlot = -1;
  std::int16_t customKeySlot = -1;
  std::int16_t socialSecurityKeySlot = -1;

 private:
  FileRequest payrollSet_[10] = {{1, 0, &slots.employees},
                                 {2, 0, &slots.employeeNumberKey},
                                 {3, 0, &nameKeySlot},
                                 {4, 0, &customKeySlot},
                                 {25, 0, &socialSecurityKeySlot},
                                 {5, 0, &slots.payTypes},
                                 {6, 0, &slots.deductions},
                                 {16, 0, &slots.deductionHistory},
                                 {17, 0, &slots.payHistory},
                                 {0, 0, nullptr}};
  FileRequest salesSet_[2] = {{9, 0, &slots.sales}, {0, 0, nullptr}};
};

// A payroll company's register block: "register AUSER/JXPR<company>FR.DAT payroll" and the lines given.
std::string payrollRegister(const std::string& company, const std::string& lines);
// The sales file set of the company: one sales amount (field 33) per salesperson record 1, 2, ...
std::string salesRegister(const std::string& company, const std::string& rows);

}  // namespace ew06test
