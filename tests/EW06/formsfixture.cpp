/*
 * Builds small payroll companies as suite description text, prints their W-2 forms and reads the
 * spool file back as pages for the tests to check. In FormsTest the calls run in order:
 * writeCompany, start, any number of emitStatements, then end, which closes the run and returns
 * the pages; printStatements does all of it. StatementRunTest instead drives the whole run through
 * runW2Forms, and expectGolden compares its spool file with a stored one. Both work through
 * program globals such as selectedLayout, reportSpoolFile and reportPageCount, so each SetUp
 * resets what the last test may have left.
 */
#include "tests/EW06/formsfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>

#include "EW06/moduledata.h"
#include "EW06/statementrun.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordop.h"
#include "brimla/data/session.h"
#include "brimla/data/systemtables.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/spoolfiles.h"
#include "tests/support/tempdir.h"
#include "tools/suitegen/description.h"

namespace ew06test {

namespace {

const std::filesystem::path kTestFolder = std::filesystem::path(__FILE__).parent_path();
const std::filesystem::path kLayoutSource = kTestFolder / "../../tools/suitegen/payroll/w2forms.sgd";

std::string money(double amount) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

// A history line of an employee: "line <employee>" and the pairs given.
std::string historyLine(int employee, const std::string& pairs) {
  std::string line = "    line ";
  line.append(std::to_string(employee)).append(" ").append(pairs).append("\n");
  return line;
}
std::string payLine(int employee, int payType, double amount) {
  std::string pairs = "309 ";
  pairs.append(std::to_string(payType)).append(" 323 ").append(money(amount));
  return historyLine(employee, pairs);
}
// The employee's and the employer's halves go on one line, fields 299 and 300. A deduction that
// only the employer pays passes 0 as withheld, as the GTL 50K line of goldenCompanyLines does.
std::string deductionLine(int employee, int deduction, double withheld, double employer = 0) {
  std::string pairs = "294 ";
  pairs.append(std::to_string(deduction)).append(" 299 ").append(money(withheld)).append(" 300 ");
  pairs.append(money(employer));
  return historyLine(employee, pairs);
}

// Starts from oneEmployee and replaces what the golden file shows, so fields not named here keep
// the values oneEmployee gave.
Employee goldenEmployee(std::int32_t record, const char* number, const char* ssn, const char* first, const char* middle,
                        const char* last, const char* suffix, const char* street) {
  Employee employee = oneEmployee(record);
  employee.number = number;
  employee.ssn = ssn;
  employee.first = first;
  employee.middle = middle;
  employee.last = last;
  employee.suffix = suffix;
  employee.address[0] = street;
  employee.stateNumber = "NJ-EMP-";
  // Skips the first four characters of the number, so "000010" gives "NJ-EMP-10". The number must
  // be at least four characters long.
  employee.stateNumber.append(number + 4);
  return employee;
}

// Pay types and deductions of the company: number, name, and the further fields of the row.
struct TableRow {
  int number;
  const char* name;
  // Pasted unchanged into the description, so it must already be field numbers with their values,
  // the texts in quotes.
  const char* fields;
};
constexpr TableRow kPayTypes[] = {
    {1, "REGULAR", "116 \"N\" 331 2"}, {3, "TIPS", "116 \"Y\" 331 2"}, {6, "DEP CARE", "116 \"N\" 331 2"}};
// goldenDeductions builds the run's table from these same rows, which keeps the numbers and names
// in the files and in the settings equal.
constexpr TableRow kDeductions[] = {
    {1, "FED W/H", "333 1"},       {2, "OASDI", "333 2"},         {3, "MEDICARE", "333 9"},
    {7, "401K", "333 0"},          {9, "HSA", "333 0"},           {11, "GTL 50K", "333 0"},
    {12, "ROTH 401K", "333 0"},    {13, "NJ W/H", "331 2 333 6"}, {14, "NJ SUI", "331 2 333 4"},
    {15, "NJ SDI", "331 2 333 5"}, {17, "COVERAGE", "333 0"}};

// The name's field number differs per file: 108 in file 5 and 147 in file 6. The first pay type
// becomes: row 1 108 "REGULAR" 116 "N" 331 2.
std::string tableRows(int file, int nameField, std::span<const TableRow> rows) {
  std::string text = "  data-for ";
  text.append(std::to_string(file)).append("\n");
  for (const TableRow& row : rows) {
    text.append("    row ").append(std::to_string(row.number)).append(" ").append(std::to_string(nameField));
    text.append(" \"").append(row.name).append("\" ").append(row.fields).append("\n");
  }
  return text;
}

// Nothing is escaped, so the text must not contain a quote itself.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  out.append(text).append("\"");
  return out;
}

// The leading space lets calls be chained after a row number: field(16, "000001") adds 16 "000001"
// with a space before it.
std::string field(int number, const std::string& text) {
  std::string out = " ";
  out.append(std::to_string(number)).append(" ").append(quoted(text));
  return out;
}

}  // namespace

// Everything is derived from the record number, so employees with different records differ on the
// printed page. Record 12 gets number "000012", SSN "142-20-0012" and state number "NJ-EMP-12".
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

// Row 0 of file 1 is the company's own record and takes companyFields; the employees follow under
// their record numbers, so no employee may have record 0.
std::string employeeRows(const std::vector<Employee>& employees, const std::string& companyFields) {
  std::string rows = "  data-for 1\n    row 0 ";
  rows.append(companyFields).append("\n");
  for (const Employee& e : employees) {
    rows.append("    row ").append(std::to_string(e.record));
    rows.append(field(16, e.number)).append(field(17, e.last + " " + e.first)).append(field(34, e.ssn));
    rows.append(field(632, e.first)).append(field(633, e.middle)).append(field(634, e.last));
    rows.append(field(635, e.suffix));
    // The three address lines fill fields 29 to 31; field 32 is already the state number, so a
    // fourth line would collide with it.
    for (int line = 0; line < 3; ++line) rows.append(field(29 + line, e.address[line]));
    rows.append(field(32, e.stateNumber)).append(field(39, e.retirementPlan)).append(field(43, e.status));
    // These go in raw and last, as pairs of field number and value, for example "110 250.00".
    if (!e.moreFields.empty()) rows.append(" ").append(e.moreFields);
    rows.append("\n");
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
  return pagesOf(testsupport::readFile(spoolFile), lineWidth, pageLength);
}

// Cuts the text into lines of lineWidth characters plus CR LF. With a width of 80 and 66 lines, a
// page is 82 * 66 = 5412 bytes. The size check doesn't stop the reading: a short last page is
// still returned, but an incomplete last line is dropped. pageLength must be above 0.
std::vector<Page> pagesOf(const std::string& text, int lineWidth, int pageLength) {
  std::vector<Page> pages;
  const std::size_t lineSize = static_cast<std::size_t>(lineWidth) + 2;
  EXPECT_EQ(text.size() % (lineSize * static_cast<std::size_t>(pageLength)), 0u) << "whole pages";
  for (std::size_t offset = 0; offset + lineSize <= text.size(); offset += lineSize) {
    // Each page starts with an empty entry at index 0, so that page[1] is the first printed line.
    // A full page therefore holds pageLength + 1 entries.
    if (pages.empty() || pages.back().size() == static_cast<std::size_t>(pageLength) + 1) pages.push_back({""});
    EXPECT_EQ(text.substr(offset + lineSize - 2, 2), "\r\n") << "line end at " << offset;
    pages.back().push_back(text.substr(offset, static_cast<std::size_t>(lineWidth)));
  }
  return pages;
}

// Lines and columns count from 1 and the last column is included: first 5 and last 8 read four
// characters from offset 4. The blanks around the text are removed, and a field of blanks gives
// "".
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

// Gives an amount as the form prints it: 0 is blank, 12.5 is "12.50" and -12.5 is "12.50-", with
// the sign behind. Only an exact 0 is blank.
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

// The amounts agree with each other where a form would: social security wages and tips, 51000 +
// 1000, make the 52000 of the Medicare wages.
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

// After end() the layout and the report are closed here a second time, so both closes must accept
// having nothing open. They are repeated for tests that stop before end().
void FormsTest::TearDown() {
  output_.reset();
  closeLayout();
  closeReport();
  PayrollFixture::TearDown();
}

// The layout is a suite of its own, written before the register is written and opened. A failed
// check ends only this function, and the caller goes on.
void FormsTest::writeCompany(const std::vector<Employee>& employees, const std::string& layout) {
  suitegen::Suite layouts;
  layouts.addDescription(layout, "layout");
  for (const suitegen::Diagnostic& error : layouts.errors()) ADD_FAILURE() << error.text();
  layouts.write(folder());
  writeAndOpen(payrollRegister(kFormsCompany, companyLines(employeeRows(employees))), kFormsCompany);
  ASSERT_EQ(loadCompanyInfo("JXPR", kFormsCompany), 0);
}

// Needs writeCompany first, for the layout file and the open employee file. The checks are EXPECTs
// because an ASSERT can't be used in a function that returns a value. The reference stays good
// until the next start() or TearDown.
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
  // Copied before the closes, so that cutting the pages doesn't depend on what closing leaves in
  // these globals.
  const int lineWidth = reportLineWidth;
  const int pageLength = reportPageLength;
  closeLayout();
  closeReport();
  // The streamed part is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(enginetest::shownMessages().empty())
      << "a message was shown, the first " << enginetest::shownMessages().front();
  return readSpoolPages(reportSpoolFile, lineWidth, pageLength);
}

// Statement index 0 belongs to employee record 1, index 1 to record 2, and so on. The register has
// no history lines: the amounts come from the caller, and the employee records supply the rest.
std::vector<Page> FormsTest::printStatements(const std::vector<W2Amounts>& statements, const std::string& layout) {
  std::vector<Employee> employees;
  for (std::size_t index = 0; index < statements.size(); ++index) {
    employees.push_back(oneEmployee(static_cast<std::int32_t>(index + 1)));
  }
  writeCompany(employees, layout);
  W2FormOutput& out = start();
  for (std::size_t index = 0; index < statements.size(); ++index) {
    // The output works on the employee file's current record, so the read must come before the
    // statement is emitted.
    readEmployee(static_cast<std::int32_t>(index + 1));
    out.emitStatements(statements[index]);
  }
  return end();
}

// The input side of the golden run. goldenAnn and goldenBen work out the expected boxes from the
// same constants by hand, so a line added or changed here needs the same change there.
std::string goldenCompanyLines() {
  using namespace golden;
  Employee ann = goldenEmployee(1, "000010", "142-10-5550", "Ann", "", "Ruiz", "", "12 Pine Street");
  ann.retirementPlan = "Y";
  ann.moreFields = "110 " + money(annAllocatedTips);
  Employee ben = goldenEmployee(2, "000020", "142-20-6661", "Ben", "T", "Okafor", "Jr", "48 Cooper Street");
  ben.address[1] = "Apt 2";
  Employee carl = goldenEmployee(3, "000030", "142-30-7772", "Carl", "", "Dietz", "", "7 Market Street");
  carl.status = "C";
  // Plans: entry 0 the 401K (flags 0x02, code D), entry 1 the Roth 401K (no flags, code BB).
  std::string lines = employeeRows({ann, ben, carl}, "370 \"Y\" 371 7 372 02 373 12 374 00 630 \"17\"");
  lines.append(tableRows(5, 108, kPayTypes)).append(tableRows(6, 147, kDeductions));
  lines.append("  data-for 17\n");
  // Regular pay comes in two equal lines, so the run has to add up history; goldenAnn counts it as
  // 2 * annRegular.
  lines.append(payLine(1, 1, annRegular)).append(payLine(1, 1, annRegular)).append(payLine(1, 3, annTips));
  lines.append(payLine(2, 1, benRegular)).append(payLine(2, 1, benRegular));
  lines.append(payLine(2, 6, benDependentCarePay)).append(payLine(3, 1, carlRegular));
  lines.append("  data-for 16\n");
  lines.append(deductionLine(1, 1, annFederalTax)).append(deductionLine(1, 2, annOasdiTax));
  lines.append(deductionLine(1, 3, annMedicareTax)).append(deductionLine(1, 7, ann401k));
  lines.append(deductionLine(1, 13, annStateTax)).append(deductionLine(1, 14, annSui));
  lines.append(deductionLine(1, 15, annSdi));
  lines.append(deductionLine(2, 1, benFederalTax)).append(deductionLine(2, 2, benOasdiTax));
  lines.append(deductionLine(2, 3, benMedicareTax)).append(deductionLine(2, 7, ben401k));
  lines.append(deductionLine(2, 9, benHsaEmployee, benHsaEmployer)).append(deductionLine(2, 11, 0, benLifeInsurance));
  lines.append(deductionLine(2, 12, benRoth)).append(deductionLine(2, 13, benStateTax));
  lines.append(deductionLine(2, 17, benCoverageEmployee, benCoverageEmployer));
  lines.append(deductionLine(3, 1, carlFederalTax));
  return companyLines(lines);
}

RunSettings goldenSettings() {
  RunSettings settings = formsSettings();
  // Matches field 331 of the pay types and of the three NJ deductions, which makes them count for
  // the run's state.
  settings.stateReference = 2;
  settings.oasdiLimit = 113700.00;
  settings.hospitalizationLimit = 999999999.99;
  settings.kindOfEmployer = 4;
  settings.deductions = goldenDeductions();
  settings.payTypes = goldenPayTypes();
  return settings;
}

// Marks are found by deduction number, not by position: number 9 stands at index 4 and gets
// healthSavingsPlanFlag. Rows can be added to kDeductions without moving a mark.
DeductionTable goldenDeductions() {
  DeductionTable table(std::size(kDeductions));
  const struct {
    int number;
    DeductionFlag flag;
  } marks[] = {{2, ficaOasdiFlag},
               {3, ficaHospitalFlag},
               {9, healthSavingsPlanFlag},
               {11, insuranceOver50kFlag},
               {17, healthCoverageFlag}};
  for (std::size_t index = 0; index < std::size(kDeductions); ++index) {
    DeductionEntry& entry = table.entries()[index];
    entry.number = kDeductions[index].number;
    setSettingText(entry.name, kDeductions[index].name);
    for (const auto& mark : marks) {
      if (mark.number == entry.number) entry.flags[mark.flag] = 1;
    }
  }
  return table;
}

PayTypeTable goldenPayTypes() {
  PayTypeTable table(std::size(kPayTypes));
  for (std::size_t index = 0; index < std::size(kPayTypes); ++index) {
    PayTypeEntry& entry = table.entries()[index];
    entry.number = kPayTypes[index].number;
    setSettingText(entry.name, kPayTypes[index].name);
    entry.dependentCare = entry.number == 6 ? 1 : 0;
  }
  return table;
}

W2Amounts goldenAnn() {
  using namespace golden;
  W2Amounts ann;
  const double pay = 2 * annRegular + annTips;
  ann.federalWages = pay - ann401k;  // the plan reduces box 1 only
  ann.federalTax = annFederalTax;
  ann.ssWages = pay - annTips;  // tips go to box 7
  ann.ssTax = annOasdiTax;
  ann.medicareWages = pay;
  ann.medicareTax = annMedicareTax;
  ann.ssTips = annTips;
  ann.allocatedTips = annAllocatedTips;  // no sales file: the employee's own
  // State wages are the full pay, without taking off the 401K as box 1 does.
  ann.stateWages = pay;
  ann.stateTax = annStateTax;
  ann.suiTax = annSui;
  ann.sdiTax = annSdi;
  ann.box12[codeD] = ann401k;
  std::strcpy(ann.box13Mark, "XX");
  return ann;
}

W2Amounts goldenBen() {
  using namespace golden;
  W2Amounts ben;
  // Only dependent care above 5000 counts as wages: 5600 would add 600, while box 10 still shows
  // all 5600. The constant must not be below 5000, or this would lower the wages.
  const double excessCare = benDependentCarePay - 5000.00;
  const double wages = 2 * benRegular + benLifeInsurance + excessCare;
  ben.federalWages = wages - ben401k;
  ben.federalTax = benFederalTax;
  ben.ssWages = wages;
  ben.ssTax = benOasdiTax;
  ben.medicareWages = wages;
  ben.medicareTax = benMedicareTax;
  ben.dependentCare = benDependentCarePay;
  // Takes the whole dependent care pay and leaves out the life insurance, unlike the federal
  // wages.
  ben.stateWages = 2 * benRegular + benDependentCarePay;  // the pay type's state is the run's
  ben.stateTax = benStateTax;
  ben.box12[codeC] = benLifeInsurance;
  // Only the employer's half of the HSA line is reported here, while code DD below adds both
  // halves of the coverage.
  ben.box12[codeW] = benHsaEmployer;
  ben.box12[codeD] = ben401k;
  ben.box12[codeBB] = benRoth;
  ben.box12[codeDD] = benCoverageEmployee + benCoverageEmployer;
  return ben;
}

std::string goldenFile(const std::string& name) {
  return testsupport::readFile((kTestFolder / "golden" / name).string());
}

void StatementRunTest::SetUp() {
  PrintTest::SetUp();
  reportPageCount = 0;
  reportSpoolFile[0] = '\0';
}

void StatementRunTest::TearDown() {
  closeLayout();
  closeReport();
  closeFileList(payrollFiles);
  PrintTest::TearDown();
}

// With GOLDEN_OUTPUT_DIR set, the spool file is copied there before the comparison, so the new
// output is kept even when the test fails. The folder must exist, or copy_file throws.
void expectGolden(const char* name) {
  if (const char* folder = std::getenv("GOLDEN_OUTPUT_DIR")) {
    std::filesystem::copy_file(reportSpoolFile, std::filesystem::path(folder) / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Compared as a bool so that a failure prints the name and not both whole files.
  EXPECT_TRUE(testsupport::readFile(reportSpoolFile) == goldenFile(name)) << name;
}

void StatementRunTest::writeCompany(const std::string& registerLines, const std::string& layout) {
  describe("dictionary AFILES/JXPRDICT.DAT payroll\n");
  describe(layout);
  describe(payrollRegister(kFormsCompany, registerLines));
  ASSERT_EQ(openFileSet("JXPR", kFormsCompany, payrollFiles, 1, 1, 0, 0), 0);
  std::int32_t companyRecord = 0;
  // Record 0 of the first payroll file is the company's own row, as employeeRows writes it.
  ASSERT_EQ(recordOp(1, companyRecord, payrollSlot(1), 'G'), FS_OK);
  ASSERT_EQ(loadCompanyInfo("JXPR", kFormsCompany), 0);
}

// Needs writeCompany first. A failed check here is only recorded, and the run still starts; its
// own result is returned for the test to judge.
bool StatementRunTest::runStatements(const RunSettings& settings, std::uint8_t layout) {
  EXPECT_TRUE(setJobSettings(settings, settings.deductions, settings.payTypes));
  SuperRanges employeeRanges;
  EXPECT_EQ(employeeRanges.LoadDictionary("JXPR", 'A', "Employees", nullptr), 1);
  EXPECT_TRUE(employeeRanges.HideField(0));  // the record number's range is 0 to 0 until set
  selectedLayout = layout;
  return runW2Forms(employeeRanges);
}

}  // namespace ew06test
