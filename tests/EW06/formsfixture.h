// Common ground for the form-output tests: a payroll company of a few employees generated with suitegen
// (company 01 with its register's company records), the module's default W-2/W-3 layout, the spool file read
// back as pages of lines, and the text at a place of a page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EW06/runsettings.h"
#include "EW06/w2amounts.h"
#include "EW06/w2forms.h"
#include "brimla/ranges/superranges.h"
#include "tests/EW06/payrollfixture.h"
#include "tests/brimla/report/printfixture.h"

namespace ew06test {

// The company of the tests and its texts as its register holds them.
inline constexpr const char* kFormsCompany = "01";

// An employee's identity fields.
struct Employee {
  std::int32_t record = 1;
  std::string number;  // 16
  std::string ssn;     // 34
  std::string first = "Ann";
  std::string middle = "Q";
  std::string last = "Ruiz";
  std::string suffix = "JR";
  std::string address[3] = {"12 Pine Street", "", "Camden, NJ 08102"};
  std::string stateNumber;           // 32
  std::string retirementPlan = "N";  // 39
  std::string status = "A";          // 43
  std::string moreFields;            // further "number value" pairs of the row
};
// Employee n: number "00000n", social security number "142-n0-000n", state number "NJ-EMP-n".
Employee oneEmployee(std::int32_t record);

// The data-for-1 rows: the company record (record 0) with its fields given, then the employees.
std::string employeeRows(const std::vector<Employee>& employees, const std::string& companyFields = "370 \"N\"");
// The register lines of the company: its company records, then the lines given.
std::string companyLines(const std::string& lines);

// The module's default layout file (the W-2 and W-3 layouts) as suitegen describes it.
std::string formsLayout();

// The spool file as pages; line l of a page (from 1) is page[l].
using Page = std::vector<std::string>;
std::vector<Page> pagesOf(const std::string& spoolText, int lineWidth, int pageLength);
std::vector<Page> readSpoolPages(const std::string& spoolFile, int lineWidth, int pageLength);

// A place of a page: a line (from 1) and columns first to last (from 1).
struct Place {
  int line, first, last;
};
// The text at the place, trimmed of blanks on both sides.
std::string at(const Page& page, Place place);
// An amount as a field of two decimals and style F prints it with flag 0: empty for 0, the trailing '-' for a
// negative one.
std::string printedAmount(double amount);

// Settings and amounts of a statement with every box filled: wages of 52000.00, state NJ, local CAMDEN.
RunSettings formsSettings();
W2Amounts fullStatement();

class FormsTest : public PayrollFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the layout file and the company, opens the payroll set and loads the company's texts.
  void writeCompany(const std::vector<Employee>& employees, const std::string& layout = formsLayout());
  // Loads layout 1, creates the spool files and binds a new output of the settings.
  W2FormOutput& start();
  // Finishes the output, closes the layout and the spool file, and answers its pages; no message was shown.
  std::vector<Page> end();
  // The statements of employees 1, 2, ... of a company of as many employees, each of its amounts, printed with
  // the layout given.
  std::vector<Page> printStatements(const std::vector<W2Amounts>& statements,
                                    const std::string& layout = formsLayout());

  RunSettings settings = formsSettings();
  std::unique_ptr<W2FormOutput> output_;
};

// A small company for whole runs: Ann Ruiz (1) with tips and a 401K plan, Ben Okafor (2) with dependent care
// over the limit and five box-12 codes, Carl Dietz (3) closed. Its history's amounts and what the statements
// carry, computed from them by hand.
namespace golden {
inline constexpr double annRegular = 1500.00;  // twice
inline constexpr double annTips = 450.00;
inline constexpr double annFederalTax = 200.00, annOasdiTax = 213.90, annMedicareTax = 50.03;
inline constexpr double ann401k = 100.00, annStateTax = 60.00, annSui = 5.00, annSdi = 3.00;
inline constexpr double annAllocatedTips = 25.50;
inline constexpr double benRegular = 2000.00;  // twice
inline constexpr double benDependentCarePay = 5200.00;
inline constexpr double benFederalTax = 300.00, benOasdiTax = 260.40, benMedicareTax = 60.90;
inline constexpr double ben401k = 150.00, benHsaEmployee = 200.00, benHsaEmployer = 300.00;
inline constexpr double benLifeInsurance = 100.00, benRoth = 50.00, benStateTax = 80.00;
inline constexpr double benCoverageEmployee = 40.00, benCoverageEmployer = 360.00;
inline constexpr double carlRegular = 900.00, carlFederalTax = 90.00;
}  // namespace golden

// The register lines of that company (company records, employees, pay types, deductions, plans, history).
std::string goldenCompanyLines();
// The run's settings over it (state NJ, reference 2) and its statement tables with the check marks.
RunSettings goldenSettings();
DeductionTable goldenDeductions();
PayTypeTable goldenPayTypes();
// The amounts of Ann's and Ben's statements after the W-2 rules, from the constants above.
W2Amounts goldenAnn();
W2Amounts goldenBen();

// A golden file of the tests' folder, as bytes.
std::string goldenFile(const std::string& name);
// The spool file reportSpoolFile equals the golden file; with GOLDEN_OUTPUT_DIR set, the spool file is also
// copied there.
void expectGolden(const char* name);

// Whole runs over the module's own file set (payrollFiles), with the report fixture's session window and
// dialog for printing.
class StatementRunTest : public printtest::PrintTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the payroll dictionary, the layout file and the company of the register lines, opens the payroll
  // set into the module's slots, reads the company record and loads the company's texts.
  void writeCompany(const std::string& registerLines, const std::string& layout = formsLayout());
  // A whole run of the layout over every employee with the job's copy of the settings (and their tables).
  bool runStatements(const RunSettings& settings, std::uint8_t layout = 1);
};

}  // namespace ew06test
