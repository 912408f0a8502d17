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
#include "tests/EW06/payrollfixture.h"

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
  std::string stateNumber;  // 32
};
// Employee n: number "00000n", social security number "142-n0-000n", state number "NJ-EMP-n".
Employee oneEmployee(std::int32_t record);

// The data-for-1 rows of the employees (record 0 first, plans off).
std::string employeeRows(const std::vector<Employee>& employees);
// The register lines of the company: its company records, then the lines given.
std::string companyLines(const std::string& lines);

// The module's default layout file (the W-2 and W-3 layouts) as suitegen describes it.
std::string formsLayout();

// The spool file as pages; line l of a page (from 1) is page[l].
using Page = std::vector<std::string>;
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

}  // namespace ew06test
