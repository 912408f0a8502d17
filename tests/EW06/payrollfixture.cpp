/*
 * Writes a generated company into the test's folder and opens its files through the engine into
 * the fixture's slots. writeAndOpen comes first, since readEmployee uses the employee slot it
 * fills, and TearDown closes both file sets before the engine goes.
 */
#include "tests/EW06/payrollfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "brimla/data/recordop.h"
#include "tools/suitegen/description.h"

namespace ew06test {

void PayrollFixture::SetUp() {
  EngineTest::SetUp();
  setenv("AUSER", (folder() + "AUSER/").c_str(), 1);
}

void PayrollFixture::TearDown() {
  closeFileList(payrollSet_);
  closeFileList(salesSet_);
  EngineTest::TearDown();
}

void PayrollFixture::writeAndOpen(const std::string& description, const std::string& company, bool withSales) {
  suitegen::Suite suite;
  suite.addDescription(description, "company");
  for (const suitegen::Diagnostic& error : suite.errors()) ADD_FAILURE() << error.text();
  ASSERT_TRUE(suite.ok());
  suite.write(folder());
  ASSERT_EQ(openFileSet("JXPR", company.c_str(), payrollSet_, 1, 1, 0, 0), 0);
  if (withSales) {
    ASSERT_EQ(openFileSet("JXAR", company.c_str(), salesSet_, 1, 1, 0, 0), 0);
  }
  // Record 0 of the employee file is the company record; employees start at 1.
  std::int32_t company0 = 0;
  ASSERT_EQ(recordOp(1, company0, slots.employees, 'G'), FS_OK);
}

void PayrollFixture::readEmployee(std::int32_t employee) {
  ASSERT_EQ(recordOp(2, employee, slots.employees, 'G'), FS_OK) << employee;
}

// The lines follow the heading unchanged, so they carry their own indentation.
std::string payrollRegister(const std::string& company, const std::string& lines) {
  std::string block = "register AUSER/JXPR";
  block.append(company).append("FR.DAT payroll\n").append(lines).append("\n");
  return block;
}

// The rows continue the definition of file 9 and must be indented to fit under it; a row gives its
// amount in field 33.
std::string salesRegister(const std::string& company, const std::string& rows) {
  std::string block = "register AUSER/JXAR";
  block.append(company)
      .append("FR.DAT\n  define 9 kind M length 64 capacity 20\n    set 2\n      field 31 T 25\n")
      .append("      field 33 D 8\n")
      .append(rows)
      .append("\n");
  return block;
}

}  // namespace ew06test
