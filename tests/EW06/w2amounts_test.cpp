// The statement's data model: the box-12 codes of the plan types, and the plan table copied from the company
// record of a generated company.
#include <gtest/gtest.h>

#include <string>

#include "EW06/w2amounts.h"
#include "tests/EW06/payrollfixture.h"

namespace {

// Plan types 1 to 7 map to a code; 0, 8, a blank and the box-12 letter D itself must be refused
// through the return value.
TEST(W2AmountsTest, EachPlanTypeNamesItsBox12Code) {
  const struct {
    char planType;
    const char* code;  // null: none
  } cases[] = {{'1', "D"},  {'2', "E"},     {'3', "F"},     {'4', "S"},     {'5', "K"},    {'6', "AA"},
               {'7', "BB"}, {'0', nullptr}, {'8', nullptr}, {' ', nullptr}, {'D', nullptr}};
  for (const auto& c : cases) {
    // Starts at DD, which no row expects, so a call that returns true without setting the code
    // fails the name check below.
    Box12Code code = codeDD;
    const bool found = planTypeCode(c.planType, code);
    EXPECT_EQ(found, c.code != nullptr) << c.planType;
    if (found && c.code != nullptr) {
      EXPECT_STREQ(box12CodeNames[code], c.code) << c.planType;
    }
  }
}

// Each entry takes a pair of fields, number first and flags right after. Entries 0 to 9 count up
// from 371, so entry 9 is 371 + 2 * 9 = 389. From entry 10 the count restarts at 500, so entry 69
// is 500 + 2 * 59 = 618.
TEST(W2AmountsTest, ThePlanPairsTakeTheirFieldNumbersInTwoRuns) {
  const struct {
    std::size_t entry;
    std::int16_t numberField;
  } cases[] = {{0, 371}, {1, 373}, {9, 389}, {10, 500}, {11, 502}, {69, 618}};
  for (const auto& c : cases) {
    EXPECT_EQ(planNumberField(c.entry), c.numberField) << c.entry;
    EXPECT_EQ(planFlagsField(c.entry), c.numberField + 1) << c.entry;
  }
}

class CompanyPlansTest : public ew06test::PayrollFixture {};

// The plan type is the character of field 630 at the entry's own index; a text too short for the
// entry gives a blank, as for entry 69. The flags are read as hexadecimal, and the entries are
// filled even when field 370 is not Y.
TEST_F(CompanyPlansTest, ThePlanTableIsCopiedFromTheCompanyRecord) {
  const struct {
    const char* row;
    bool plansOn;
    std::size_t entry;
    std::int16_t number;
    std::uint8_t flags;
    char planType;
  } cases[] = {
      {"row 0 370 \"Y\" 371 7 372 02 630 \"1\"", true, 0, 7, 0x02, '1'},
      {"row 0 370 \"N\" 389 12 390 81 630 \"         7\"", false, 9, 12, 0x81, '7'},
      {"row 0 370 \"Y\" 500 30 501 64 630 \"          5\"", true, 10, 30, 0x64, '5'},
      {"row 0 370 \"Y\" 618 44 619 06 630 \"1\"", true, 69, 44, 0x06, ' '},
      {"row 0 370 \" \" 371 3 372 80", false, 0, 3, 0x80, ' '},
  };
  int company = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string code = std::to_string(company++);
    std::string lines = "  data-for 1\n    ";
    lines.append(c.row);
    writeAndOpen(ew06test::payrollRegister(code, lines), code);
    const CompanyPlans plans = readCompanyPlans(slots.employees);
    EXPECT_EQ(plans.plansOn, c.plansOn);
    EXPECT_EQ(plans.entries[c.entry].number, c.number);
    EXPECT_EQ(plans.entries[c.entry].flags, c.flags);
    EXPECT_EQ(plans.entries[c.entry].planType, c.planType);
    // Every other entry stays empty.
    for (std::size_t entry = 0; entry < planEntryCount; ++entry) {
      if (entry != c.entry) {
        EXPECT_EQ(plans.entries[entry].number, 0) << entry;
      }
    }
    // The fixture is restarted by hand to give each row a fresh company. SetUp must come last,
    // because the framework runs TearDown once more after the body.
    TearDown();
    SetUp();
  }
}

}  // namespace
