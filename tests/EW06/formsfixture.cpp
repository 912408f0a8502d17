#include "tests/EW06/formsfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "EW06/moduledata.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "brimla/data/systemtables.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/spoolfiles.h"
#include "tests/support/tempdir.h"
#include "tools/suitegen/description.h"

namespace ew06test {

namespace {

const std::filesystem::path kLayoutSource =
    std::filesystem::path(__FILE__).parent_path() / "../../tools/suitegen/payroll/w2forms.sgd";

std::string quoted(const std::string& text) {
  std::string out = "\"";
  out.append(text).append("\"");
  return out;
}

std::string field(int number, const std::string& text) {
  std::string out = " ";
  out.append(std::to_string(number)).append(" ").append(quoted(text));
  return out;
}

}  // namespace

Employee oneEmployee(std::int32_t record) {
  Employee employee;
  employee.record = record;
  char text[32];
  std::snprintf(text, sizeof text, "%06d", record);
  employee.number = text;
  std::snprintf(text, sizeof text, "142-%d0-%04d", record % 10, record);
  employee.ssn = text;
  employee.stateNumber = "NJ-EMP-";
  employee.stateNumber.append(std::to_string(record));
  return employee;
}

std::string employeeRows(const std::vector<Employee>& employees) {
  std::string rows = "  data-for 1\n    row 0 370 \"N\"\n";
  for (const Employee& e : employees) {
    rows.append("    row ").append(std::to_string(e.record));
    rows.append(field(16, e.number)).append(field(17, e.last + " " + e.first)).append(field(34, e.ssn));
    rows.append(field(632, e.first)).append(field(633, e.middle)).append(field(634, e.last));
    rows.append(field(635, e.suffix));
    for (int line = 0; line < 3; ++line) rows.append(field(29 + line, e.address[line]));
    rows.append(field(32, e.stateNumber)).append(field(39, "N")).append(field(43, "A")).append("\n");
  }
  return rows;
}

std::string companyLines(const std::string& lines) {
  std::string text = "  company \"";
  text.append(kFormsCompany).append("\" \"Pine Street Diner\" \"12 Pine Street\" \"\" \"Camden, NJ 08102\"\n");
  text.append("  identification \"Pine Street Diner LLC\" \"NJ 123-456-789/000\" \"\" \"22-7654321\" \"\" \"\"\n");
  text.append(lines);
  return text;
}

std::string formsLayout() { return testsupport::readFile(kLayoutSource.string()); }

std::vector<Page> readSpoolPages(const std::string& spoolFile, int lineWidth, int pageLength) {
  const std::string text = testsupport::readFile(spoolFile);
  std::vector<Page> pages;
  const std::size_t lineSize = static_cast<std::size_t>(lineWidth) + 2;
  EXPECT_EQ(text.size() % (lineSize * static_cast<std::size_t>(pageLength)), 0u) << "whole pages";
  for (std::size_t offset = 0; offset + lineSize <= text.size(); offset += lineSize) {
    if (pages.empty() || pages.back().size() == static_cast<std::size_t>(pageLength) + 1) pages.push_back({""});
    EXPECT_EQ(text.substr(offset + lineSize - 2, 2), "\r\n") << "line end at " << offset;
    pages.back().push_back(text.substr(offset, static_cast<std::size_t>(lineWidth)));
  }
  return pages;
}

std::string at(const Page& page, Place place) {
  if (place.line < 1 || static_cast<std::size_t>(place.line) >= page.size()) {
    ADD_FAILURE() << "no line " << place.line;
    return "";
  }
  std::string text = page[static_cast<std::size_t>(place.line)].substr(
      static_cast<std::size_t>(place.first - 1), static_cast<std::size_t>(place.last - place.first + 1));
  text.erase(0, text.find_first_not_of(' '));
  const std::size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

std::string printedAmount(double amount) {
  if (amount == 0) return "";
  char text[40];
  std::snprintf(text, sizeof text, amount < 0 ? "%.2f-" : "%.2f", amount < 0 ? -amount : amount);
  return text;
}

RunSettings formsSettings() {
  RunSettings settings;
  settings.printW2Forms = 1;
  setSettingText(settings.stateName, "NJ");
  setSettingText(settings.stateId, "NJ-1234567");
  setSettingText(settings.localName, "CAMDEN");
  setSettingText(settings.w3ContactName, "Dana Wu");
  setSettingText(settings.w3ContactEmail, "dana@pinestreet.example");
  setSettingText(settings.w3ContactPhone, "856-555-0100");
  setSettingText(settings.w3ContactFax, "856-555-0101");
  return settings;
}

W2Amounts fullStatement() {
  W2Amounts amounts;
  amounts.federalWages = 52000;
  amounts.federalTax = 7188;
  amounts.ssWages = 51000;
  amounts.ssTax = 3162;
  amounts.medicareWages = 52000;
  amounts.medicareTax = 754;
  amounts.ssTips = 1000;
  amounts.allocatedTips = 250;
  amounts.dependentCare = 400;
  amounts.stateWages = 50100;
  amounts.stateTax = 1500;
  amounts.localWages = 40000;
  amounts.localTax = 400;
  amounts.suiTax = 50;
  std::strcpy(amounts.box13Mark, "XX");
  return amounts;
}

void FormsTest::SetUp() {
  PayrollFixture::SetUp();
  std::filesystem::create_directories(path("AUSER/"));
  setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
  std::strcpy(companyCode, kFormsCompany);
  terminalNumber = 3;
  reportPageCount = 0;
}

void FormsTest::TearDown() {
  output_.reset();
  closeLayout();
  closeReport();
  PayrollFixture::TearDown();
}

void FormsTest::writeCompany(const std::vector<Employee>& employees, const std::string& layout) {
  suitegen::Suite layouts;
  layouts.addDescription(layout, "layout");
  for (const suitegen::Diagnostic& error : layouts.errors()) ADD_FAILURE() << error.text();
  layouts.write(folder());
  writeAndOpen(payrollRegister(kFormsCompany, companyLines(employeeRows(employees))), kFormsCompany);
  ASSERT_EQ(loadCompanyInfo("JXPR", kFormsCompany), 0);
}

W2FormOutput& FormsTest::start() {
  selectedLayout = 1;
  EXPECT_EQ(openLayout(), 0);
  EXPECT_EQ(createSpoolFiles(reportSpoolFile), 0);
  output_ = std::make_unique<W2FormOutput>(settings, slots.employees);
  output_->bindVariables();
  return *output_;
}

std::vector<Page> FormsTest::end() {
  output_->finish();
  const int lineWidth = reportLineWidth;
  const int pageLength = reportPageLength;
  closeLayout();
  closeReport();
  EXPECT_TRUE(enginetest::shownMessages().empty())
      << "a message was shown, the first " << enginetest::shownMessages().front();
  return readSpoolPages(reportSpoolFile, lineWidth, pageLength);
}

std::vector<Page> FormsTest::printStatements(const std::vector<W2Amounts>& statements, const std::string& layout) {
  std::vector<Employee> employees;
  for (std::size_t index = 0; index < statements.size(); ++index) {
    employees.push_back(oneEmployee(static_cast<std::int32_t>(index + 1)));
  }
  writeCompany(employees, layout);
  W2FormOutput& out = start();
  for (std::size_t index = 0; index < statements.size(); ++index) {
    readEmployee(static_cast<std::int32_t>(index + 1));
    out.emitStatements(statements[index]);
  }
  return end();
}

}  // namespace ew06test
