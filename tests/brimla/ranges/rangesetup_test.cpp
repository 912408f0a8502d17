// The per-application set-up over generated dictionaries: the payroll row on the payroll dictionary, the company
// rules, and rows of other modules on small dictionaries of their fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "brimla/data/session.h"
#include "brimla/ranges/superranges.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/brimla/ranges/rangesfixture.h"
#include "tools/suitegen/description.h"

namespace {

using suitegen::DictionaryField;
using suitegen::DictionaryFile;

// "file/key/notes/link prefix company" of an item's lookup link; "none" when it has none.
std::string linkOf(const SuperRanges& ranges, std::int16_t field) {
  const RangeItem* item = ranges.GetItem(field);
  if (item == nullptr) return "missing";
  // All three must be -1. A link without a notes file, such as "1/4/0/0", is still written out.
  if (item->lookupFile == -1 && item->lookupKey == -1 && item->notesFile == -1) return "none";
  return rangestest::joined({std::to_string(item->lookupFile), "/", std::to_string(item->lookupKey), "/",
                             std::to_string(item->notesFile), "/", std::to_string(item->linkValue), " ",
                             item->filePrefix, " ", item->company});
}

// Every item's row, caption, values, limits and link, to compare whole states.
std::string stateOf(const SuperRanges& ranges) {
  std::string state;
  for (const auto& [number, item] : ranges.GetItems()) {
    state +=
        rangestest::joined({std::to_string(number), ":", std::to_string(item.row), ":", std::to_string(item.active),
                            ":", item.caption, ":", item.from, ":", item.to, ":", std::to_string(item.lowLimit), ":",
                            std::to_string(item.highLimit), ":", linkOf(ranges, number), "\n"});
  }
  return state;
}

// A dictionary of 'I' fields of the numbers, each with the caption "F<number>" and open ranges.
DictionaryFile numberedFields(const std::vector<int>& numbers) {
  DictionaryFile dictionary;
  for (int number : numbers) {
    // The range is wide open so that any limit a set-up row applies shows in From and To.
    dictionary.add({.number = number,
                    .description = rangestest::numbered("F", number),
                    .type = 'I',
                    .length = 6,
                    .from = "-32767",
                    .to = "32767"});
  }
  return dictionary;
}

// Runs each test with "07" as the session's company. companyCode is shared by the whole process,
// so the former value is saved and put back for the tests that follow.
class RangeSetupTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Copies three bytes, two characters and the terminator, which is also what the strcpy below
    // writes.
    std::memcpy(savedCompany, companyCode, sizeof savedCompany);
    std::strcpy(companyCode, "07");
  }
  void TearDown() override {
    // Put back before the base class takes down its part, the reverse of the set-up order.
    std::memcpy(companyCode, savedCompany, sizeof savedCompany);
    EngineTest::TearDown();
  }
  void load(SuperRanges& ranges, const DictionaryFile& dictionary, const char* prefix = "JXPR") {
    rangestest::writeDictionary(folder(), dictionary, prefix);
    ASSERT_EQ(ranges.LoadDictionary(prefix, 'A', "Ranges", nullptr), 1);
  }

  char savedCompany[3] = {};
};

// Customizes the full payroll dictionary without a company and checks the hidden record number,
// the links and the row numbering.
TEST_F(RangeSetupTest, PayrollRowHidesTheRecordNumberAndLinksTheTenLookupFields) {
  SuperRanges ranges;
  load(ranges, suitegen::payrollDictionary());
  const std::string before = stateOf(ranges);
  ranges.Customize("PR", 'A', nullptr);

  ASSERT_NE(ranges.GetItem(0), nullptr);
  // A hidden item stays in the list, with active and row both 0.
  EXPECT_EQ(ranges.GetItem(0)->active, 0);
  EXPECT_EQ(ranges.GetItem(0)->row, 0);
  struct Link {
    std::int16_t field;
    const char* link;
  };
  const Link links[] = {
      {16, "1/2/19/0 JXPR 07"}, {17, "1/3/19/0 JXPR 07"},   {48, "11/12/19/0 JXPR 07"}, {49, "9/10/19/0 JXPR 07"},
      {72, "5/0/19/0 JXPR 07"}, {77, "5/0/19/0 JXPR 07"},   {80, "5/0/19/0 JXPR 07"},   {83, "5/0/19/0 JXPR 07"},
      {85, "5/0/19/0 JXPR 07"}, {290, "9/10/19/0 JXPR 07"},
  };
  for (const Link& link : links) EXPECT_EQ(linkOf(ranges, link.field), link.link) << link.field;
  // Counts the links over all items, so that a link on an eleventh field fails the test although
  // the table does not name it.
  int linked = 0;
  for (const auto& [number, item] : ranges.GetItems()) linked += item.lookupFile != -1 ? 1 : 0;
  EXPECT_EQ(linked, static_cast<int>(std::size(links)));
  // The rows stay dense: the item in row 1 before is gone and every other moved up one.
  EXPECT_EQ(ranges.GetMaxRow(), static_cast<std::int16_t>(ranges.GetItems().size() - 1));
  EXPECT_NE(stateOf(ranges), before);
}

// A null company stands for the session's "07". An empty text, blanks or a leading '!' give links
// with an empty company, and of a longer text the first two characters count: "123" gives "12".
TEST_F(RangeSetupTest, TheCompanyOfTheLinks) {
  struct Case {
    const char* given;
    const char* link;
  };
  const Case cases[] = {
      {nullptr, "1/2/19/0 JXPR 07"}, {"!", "1/2/19/0 JXPR "},    {"!05", "1/2/19/0 JXPR "},   {"  ", "1/2/19/0 JXPR "},
      {"", "1/2/19/0 JXPR "},        {"05", "1/2/19/0 JXPR 05"}, {"123", "1/2/19/0 JXPR 12"},
  };
  for (const Case& c : cases) {
    // A new list for every case, so no link of the case before can satisfy the check.
    SuperRanges ranges;
    load(ranges, suitegen::payrollDictionary());
    ranges.Customize("PR", 'A', c.given);
    EXPECT_EQ(linkOf(ranges, 16), c.link) << (c.given != nullptr ? c.given : "null");
  }
}

// The code must match whole and in its case, and so must the letter: "pr", "P" and "PRX" all miss
// the "PR" row. A null code is accepted and does nothing.
TEST_F(RangeSetupTest, ACodeOrLetterWithoutARowChangesNothing) {
  for (const auto& [code, letter] : std::vector<std::pair<const char*, char>>{
           {"pr", 'A'}, {"PR", 'a'}, {"PR", 'B'}, {"PRX", 'A'}, {"P", 'A'}, {nullptr, 'A'}, {"EW", 'A'}}) {
    SuperRanges ranges;
    load(ranges, suitegen::payrollDictionary());
    const std::string before = stateOf(ranges);
    ranges.Customize(code, letter, "01");
    EXPECT_EQ(stateOf(ranges), before) << (code != nullptr ? code : "null") << letter;
  }
}

// Leaves out field 0, which the payroll row hides, and field 290, which it links. Customize must
// neither create them nor stop at them, so field 85 still gets its link.
TEST_F(RangeSetupTest, FieldsTheDictionaryDidNotOfferAreSkipped) {
  DictionaryFile dictionary;
  const DictionaryFile payroll = suitegen::payrollDictionary();
  for (const DictionaryField& field : payroll.fields()) {
    if (field.number != 290 && field.number != 0) dictionary.add(field);
  }
  SuperRanges ranges;
  load(ranges, dictionary);
  ranges.Customize("PR", 'A', "03");
  EXPECT_EQ(ranges.GetItem(290), nullptr);
  EXPECT_EQ(ranges.GetItem(0), nullptr);
  EXPECT_EQ(linkOf(ranges, 85), "5/0/19/0 JXPR 03");
}

TEST_F(RangeSetupTest, RowsOfOtherModules) {
  // What one field must look like after the set-up; a null or -1 member is skipped, so each case
  // states only what its row is about.
  struct Expectation {
    std::int16_t field;
    const char* link;  // null: not looked at
    int row;           // -1: not looked at; 0 hidden
    const char* caption;
  };
  struct Case {
    const char* what;
    const char* module;
    char letter;
    const char* company;
    std::vector<int> fields;
    std::vector<Expectation> expected;
  };
  // Rows count the visible items only. In the first case 0, 72 and 90 are hidden, so 59, 76, 81,
  // 82, 83 and 87 take rows 1 to 6 and "Sale Type" stands in row 6. The order entry rows are given
  // "05" but link to the session's "07"; there the argument only decides whether links are made at
  // all, and "!" gives none.
  const Case cases[] = {
      {"receivables D with a company",
       "AR",
       'D',
       "03",
       {0, 59, 72, 76, 81, 82, 83, 87, 90},
       {{0, nullptr, 0, nullptr},
        {72, nullptr, 0, nullptr},
        {90, nullptr, 0, nullptr},
        {76, nullptr, -1, "Type-0=Regular 1=Payment (old)"},
        {81, "11/0/24/0 JXAR 03", -1, nullptr},
        {82, "9/0/24/0 JXAR 03", -1, nullptr},
        {83, "12/0/24/0 JXAR 03", -1, "Comm Code OR Tax Code"},
        {87, "none", 6, "Sale Type"}}},
      {"receivables D without one: no lookups, the rest done",
       "AR",
       'D',
       "!",
       {0, 59, 72, 76, 81, 82, 83, 87, 90},
       {{0, nullptr, 0, nullptr}, {81, "none", -1, nullptr}, {83, "none", -1, "Comm Code OR Tax Code"}}},
      {"receivables M: top after the hides",
       "AR",
       'M',
       "",
       {0, 18, 39, 72, 73, 171},
       {{0, nullptr, 0, nullptr},
        {39, nullptr, 0, nullptr},
        {73, nullptr, 1, nullptr},
        {18, nullptr, 2, nullptr},
        {72, nullptr, 3, "Invoice Number"},
        {171, "9/0/24/0 JXAR ", 4, "Other Salesperson"}}},
      {"inventory A: spans hidden, lookups with a company",
       "IC",
       'A',
       "04",
       {5, 6, 177, 178, 181, 184, 185},
       {{177, nullptr, 3, nullptr},
        {178, nullptr, 0, nullptr},
        {181, nullptr, 0, nullptr},
        {184, nullptr, 0, nullptr},
        {185, nullptr, 4, nullptr},
        {5, "1/3/15/0 JXIC 04", 1, nullptr},
        {6, "1/4/0/0 JXIC 04", 2, nullptr}}},
      {"inventory H: lookups into the receivables file set",
       "IC",
       'H',
       "04",
       {0, 41, 48},
       {{41, "1/3/24/0 JXAR 04", 1, nullptr}, {48, "1/2/24/0 JXAR 04", 2, nullptr}}},
      {"order entry I: the session's company",
       "OE",
       'I',
       "05",
       {0, 5, 9, 216, 55},
       {{5, "16/20/13/0 JXOE 07", -1, nullptr},
        {9, "none", -1, nullptr},
        {216, "14/15/13/0 JXOE 07", -1, nullptr},
        {0, nullptr, 0, nullptr}}},
      {"order entry A: its own lookups",
       "OE",
       'A',
       "05",
       {5, 9, 224},
       {{5, "1/10/13/0 JXOE 07", 1, nullptr},
        {9, "1/3/13/0 JXOE 07", 2, nullptr},
        {224, "14/15/13/0 JXOE 07", 3, nullptr}}},
      {"order entry A without a company", "OE", 'A', "!", {5, 9}, {{5, "none", 1, nullptr}, {9, "none", 2, nullptr}}},
      {"order entry E: two tops",
       "OE",
       'E',
       "",
       {0, 100, 123},
       {{0, "none", 1, nullptr}, {123, nullptr, 2, nullptr}, {100, nullptr, 3, nullptr}}},
  };
  for (const Case& c : cases) {
    SuperRanges ranges;
    // Every dictionary is loaded under the payroll prefix, whatever the module. The row is chosen
    // by the arguments of Customize alone.
    load(ranges, numberedFields(c.fields));
    ranges.Customize(c.module, c.letter, c.company);
    for (const Expectation& e : c.expected) {
      const RangeItem* item = ranges.GetItem(e.field);
      ASSERT_NE(item, nullptr) << c.what << " field " << e.field;
      if (e.link != nullptr) {
        EXPECT_EQ(linkOf(ranges, e.field), e.link) << c.what << " field " << e.field;
      }
      if (e.row >= 0) {
        EXPECT_EQ(item->row, e.row) << c.what << " field " << e.field;
      }
      if (e.caption != nullptr) {
        EXPECT_STREQ(item->caption, e.caption) << c.what << " field " << e.field;
      }
    }
  }
}

// The fields start at -32767 to 32767. Fields 40 to 43 are drawn in to 0 and 999 and the To of 46
// to 9, while the To of 44 stays as loaded, so the limits touch only the fields they name.
TEST_F(RangeSetupTest, LimitsOfARowClampTheValues) {
  SuperRanges ranges;
  load(ranges, numberedFields({0, 40, 41, 42, 43, 44, 46}));
  ranges.Customize("AR", 'A', "");
  for (std::int16_t field : {40, 41, 42, 43}) {
    EXPECT_STREQ(ranges.GetItem(field)->from, "0") << field;
    EXPECT_STREQ(ranges.GetItem(field)->to, "999") << field;
    EXPECT_EQ(linkOf(ranges, field), "none") << field;
  }
  EXPECT_STREQ(ranges.GetItem(44)->to, "32767");
  EXPECT_STREQ(ranges.GetItem(46)->to, "9");
}

TEST_F(RangeSetupTest, TheDemoSuitesDictionaryGivesTheEmployeeRangesOfTheGeneralPage) {
  suitegen::Suite suite;
  // The path starts from this source file as compiled, so the test needs the source tree in that
  // place when it runs.
  suite.addDescriptionFile(std::filesystem::path(__FILE__).parent_path() / "../../../tools/suitegen/demo/demo.sgd");
  // Reports every error of the description before the check below ends the test.
  for (const suitegen::Diagnostic& error : suite.errors()) ADD_FAILURE() << error.text();
  ASSERT_TRUE(suite.ok());
  suite.write(folder());
  // Declared before the ranges, which are given its address, so it outlives them. P is the only
  // place set to 3, the decimals expected of field 106.
  DecimalPlaces places{.C = 2, .P = 3, .Q = 2, .W = 2, .T = 2};
  SuperRanges ranges("JXPR", 'A', "Employees", &places);
  // The constructor loads the dictionary itself and has no result to test, so a list with items
  // stands for success.
  ASSERT_FALSE(ranges.GetItems().empty());
  ranges.Customize("PR", 'A', nullptr);
  ranges.HideField(43);

  std::vector<std::int16_t> shown;
  // -1 starts the walk; each call moves the field on to the next active item and returns -1 after
  // the last.
  std::int16_t field = -1, length = 0;
  char type = 0;
  while (ranges.NextActiveField(&field, &length, &type) != -1) shown.push_back(field);
  for (std::int16_t hidden : {0, 8, 10, 43, 620, 700}) {
    EXPECT_EQ(std::find(shown.begin(), shown.end(), hidden), shown.end()) << hidden;
  }
  for (std::int16_t linked : {16, 17, 48, 49, 72, 77, 80, 83, 85, 290}) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), linked), shown.end()) << linked;
    // Compares the last seven characters, the prefix and the company; the file numbers are left to
    // the payroll test.
    EXPECT_EQ(linkOf(ranges, linked).substr(linkOf(ranges, linked).size() - 7), "JXPR 07") << linked;
  }
  // The highest row equals the number of fields walked, so the rows have no gaps after all the
  // hiding.
  EXPECT_EQ(ranges.GetMaxRow(), static_cast<std::int16_t>(shown.size()));
  EXPECT_EQ(ranges.GetItem(106)->decimals, 3);
  EXPECT_EQ(ranges.GetItem(106)->length, 13);
  EXPECT_EQ(ranges.GetItem(42)->length, 6);
}

}  // namespace
