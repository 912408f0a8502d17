// The W-2 module's print layouts (tools/suitegen/payroll/w2forms.sgd) load as the statement run loads them
// and carry every variable the run binds, each of the type its data has, with every entry of a line inside
// the line width and a blank column away from the others, each value below or beside its caption.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "brimla/report/printlayout.h"
#include "brimla/report/printsection.h"
#include "brimla/report/reportlines.h"
#include "tests/brimla/report/layoutfixture.h"
#include "tests/support/tempdir.h"

namespace {

// Built from this source file's own path, so the test finds the layouts from any working
// directory.
const std::filesystem::path kForms =
    std::filesystem::path(__FILE__).parent_path() / "../../../tools/suitegen/payroll/w2forms.sgd";

// The variables of the W-2 page (position 0; position 1 adds 50) and of the W-3 page with their type letters.
std::map<int, char> statementVariables() {
  // Numbers run from 2 to 44, so the copy shifted by 50 runs from 52 to 94 and meets neither the
  // first set nor 199. For example, variable 16 of the upper statement is 66 in the lower one.
  std::map<int, char> variables = {{2, 'T'}, {25, 'T'}, {26, 'T'}, {27, 'T'}, {30, 'T'}, {31, 'T'}, {36, 'T'}};
  for (int k = 8; k <= 15; ++k) variables[k] = 'T';
  for (int k = 16; k <= 24; ++k) variables[k] = 'D';
  for (int k : {28, 29, 32, 33, 34, 35}) variables[k] = 'D';
  for (int k = 37; k <= 40; ++k) variables[k] = 'T';
  for (int k = 41; k <= 44; ++k) variables[k] = 'D';
  return variables;
}
const std::map<int, char> kOncePerPage = {{1, 'T'}, {3, 'T'}, {4, 'T'}, {5, 'T'}, {6, 'T'}, {7, 'T'}, {199, 'T'}};
std::map<int, char> summaryVariables() {
  // Numbers may repeat those of the W-2 page, such as 16, because a variable is bound by section
  // and number together.
  std::map<int, char> variables = {{1, 'T'}, {3, 'T'},  {4, 'T'},  {5, 'T'},  {6, 'T'},
                                   {7, 'T'}, {30, 'T'}, {31, 'T'}, {41, 'D'}, {155, 'L'}};
  for (int k = 16; k <= 24; ++k) variables[k] = 'D';
  for (int k = 32; k <= 35; ++k) variables[k] = 'D';
  for (int k = 151; k <= 154; ++k) variables[k] = 'T';
  for (int k = 156; k <= 160; ++k) variables[k] = 'T';
  return variables;
}

class W2FormsTest : public reporttest::LayoutTest {
 public:
  void SetUp() override {
    // The base fixture is set up first, then the layout text is handed over, and only then can it
    // be loaded.
    LayoutTest::SetUp();
    describe(testsupport::readFile(kForms.string()));
    load(1);
  }

  // The variable fields of a section: variable number -> type letters of its fields.
  static std::map<int, std::string> fieldsOf(int section) {
    // The entries of a section lie next to each other, so the walk ends at the first one of
    // another section, at the terminator, or at once when the section does not exist.
    std::map<int, std::string> fields;
    for (const LayoutEntry* entry = findSectionStart(static_cast<std::int16_t>(section));
         entry != nullptr && !entry->isTerminator() && entry->section == section; ++entry) {
      if (entry->kind == 3 && entry->byteAt(17) == 'V') {
        // The variable number is stored high byte first: bytes 0 and 199 give 199, bytes 1 and 0
        // give 256. A variable may have several fields, so letters are appended; two text fields
        // give "TT".
        fields[entry->byteAt(8) << 8 | entry->byteAt(9)] += static_cast<char>(entry->byteAt(19));
      }
    }
    return fields;
  }
};

// The lines of a section as the formatter fills them (flag 0, as the statement run prints), numbered from 1.
std::vector<std::string> sectionText(int section, int lines) {
  // One element more than there are lines, so that a line number is its own index; element 0 stays
  // empty.
  std::vector<std::string> text(static_cast<std::size_t>(lines) + 1);
  for (int line = 1; line <= lines; ++line) {
    // reportLine is one shared buffer that formatEntry writes into, so it is blanked before each
    // line; otherwise text of the previous line would show through.
    std::memset(reportLine, ' ', reportLineWidth);
    reportLine[reportLineWidth] = '\0';
    // The section is walked anew for each line, so its entries need not be sorted by line.
    for (const LayoutEntry* entry = findSectionStart(static_cast<std::int16_t>(section));
         entry != nullptr && !entry->isTerminator() && entry->section == section; ++entry) {
      if (entry->line == line) formatEntry(*entry, 0, reportLineWidth, 0);
    }
    text[static_cast<std::size_t>(line)] = std::string(reportLine, reportLineWidth);
  }
  return text;
}

// The trimmed text at columns first to last (from 1) of a line.
std::string columns(const std::string& line, int first, int last) {
  // Both ends are included: columns 3 to 32 become 30 characters from index 2. The line must reach
  // at least to column first - 1, or substr throws.
  std::string text = line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
  // On an all-blank range the search finds nothing and the erase empties the string; the next line
  // then erases from npos + 1, which is 0. The result is "", which the table below uses to check
  // for blank boxes.
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Binds sample values, formats both sections and compares column ranges with the expected text.
// Variables left unbound are not compared.
TEST_F(W2FormsTest, EachValuePrintsBelowOrBesideItsCaptionAndAZeroAmountLeavesItsBoxBlank) {
  char ssn[20] = "181-52-3390", ein[21] = "25-1234567", name[31] = "HARBOUR FREIGHT COMPANY", voidMark[3] = "XX";
  double upperWages = 52000.0, lowerWages = 1234.5, zero = 0.0;
  std::int32_t forms = 13;
  ASSERT_EQ(bindLayoutVariable(1, 2, ssn), 0);
  ASSERT_EQ(bindLayoutVariable(1, 1, ein), 0);
  ASSERT_EQ(bindLayoutVariable(1, 3, name), 0);
  ASSERT_EQ(bindLayoutVariable(1, 16, &upperWages), 0);
  ASSERT_EQ(bindLayoutVariable(1, 17, &zero), 0);
  // Variable 66 is 50 + 16, the lower statement's counterpart of the wages bound just above as 16.
  ASSERT_EQ(bindLayoutVariable(1, 66, &lowerWages), 0);
  ASSERT_EQ(bindLayoutVariable(1, 199, voidMark), 0);
  ASSERT_EQ(bindLayoutVariable(2, 155, &forms), 0);
  ASSERT_EQ(bindLayoutVariable(2, 16, &upperWages), 0);
  const std::vector<std::string> page = sectionText(1, 66);
  const struct {
    int line, first, last;
    std::string text;
  } placed[] = {
      {3, 1, 16, "a Employee's SSN"},
      {3, 19, 37, "181-52-3390"},
      {5, 1, 19, "b Employer ID (EIN)"},
      {5, 21, 40, "25-1234567"},
      {5, 42, 61, "1 Wages, tips"},
      {6, 42, 55, "52000.00"},
      {6, 62, 75, ""},
      {8, 3, 32, "HARBOUR FREIGHT COMPANY"},
      {41, 3, 32, "HARBOUR FREIGHT COMPANY"},
      {39, 42, 55, "1234.50"},
      {36, 40, 43, "Void"},
      {36, 45, 46, "XX"},
      {3, 40, 46, ""},
  };
  for (const auto& p : placed) {
    EXPECT_EQ(columns(page[static_cast<std::size_t>(p.line)], p.first, p.last), p.text) << "line " << p.line;
  }
  const std::vector<std::string> summary = sectionText(2, 40);
  EXPECT_EQ(columns(summary[4], 42, 49), "0000013") << "an L field prints zero-padded";
  EXPECT_EQ(columns(summary[7], 42, 55), "52000.00");
}

// Compares the layouts with the variable tables in both directions: each listed variable must have
// a field, and no field may use a number that is not listed.
TEST_F(W2FormsTest, TheW2PageHasBothStatementsVariablesAndTheW3PageItsOwn) {
  EXPECT_EQ(reportPageLength, 66);
  EXPECT_EQ(reportLineWidth, 80);
  std::map<int, char> page = kOncePerPage;
  for (const auto& [k, type] : statementVariables()) {
    page[k] = type;
    page[50 + k] = type;
  }
  const struct {
    int section;
    std::map<int, char> variables;
  } sections[] = {{1, page}, {2, summaryVariables()}};
  for (const auto& expected : sections) {
    const std::map<int, std::string> fields = fieldsOf(expected.section);
    for (const auto& [variable, type] : expected.variables) {
      const auto found = fields.find(variable);
      // Has to be an ASSERT, since the next check reads through the iterator.
      ASSERT_NE(found, fields.end()) << "section " << expected.section << " variable " << variable;
      // The expected string repeats the letter once per field, so "TT" passes for a text variable
      // and "TD" does not.
      EXPECT_EQ(found->second, std::string(found->second.size(), type))
          << "section " << expected.section << " variable " << variable;
    }
    for (const auto& [variable, types] : fields) {
      EXPECT_EQ(expected.variables.count(variable), 1u)
          << "section " << expected.section << " has variable " << variable << ", which the run does not bind";
    }
    std::int16_t usable = 0, onPage = 0, lines = 0, repeats = 0;
    EXPECT_EQ(getSectionInfo(static_cast<std::int16_t>(expected.section), &usable, &onPage, &lines, &repeats), 0);
  }
  double amount = 0;
  char text[64] = {};
  EXPECT_EQ(bindLayoutVariable(1, 66, &amount), 0) << "box 1 of the lower statement";
  EXPECT_EQ(bindLayoutVariable(1, 199, text), 0);
  EXPECT_EQ(bindLayoutVariable(2, 155, &amount), 0);
}

// Works out the last column of each entry and marks the columns it covers, line by line, in a
// table of its own for each section.
TEST_F(W2FormsTest, EveryEntryLiesInsideItsLineWithABlankColumnToTheNext) {
  for (const int section : {1, 2}) {
    std::map<int, std::vector<bool>> taken;  // line -> columns used
    for (const LayoutEntry* entry = findSectionStart(static_cast<std::int16_t>(section));
         entry != nullptr && !entry->isTerminator() && entry->section == section; ++entry) {
      int last = 0;
      if (entry->kind == 1) {
        // The caption starts at data[2] and ends at a null or after 24 bytes, whichever comes
        // first. One of 4 characters starting at column 5 ends at column 8.
        last = entry->startColumn + static_cast<int>(strnlen(reinterpret_cast<const char*>(&entry->data[2]), 24)) - 1;
      } else if (entry->kind == 2) {
        // This kind stores its last column itself, while a kind 3 field stores a width: starting
        // at 42 with width 14, it ends at 55.
        last = entry->byteAt(11);
      } else if (entry->kind == 3) {
        last = entry->startColumn + entry->byteAt(18) - 1;
      } else {
        continue;
      }
      const std::string where = "section " + std::to_string(section) + " line " + std::to_string(entry->line) +
                                " column " + std::to_string(entry->startColumn);
      // These two must stop the test, as they keep the indexes below in range: with a width of 80
      // the loops touch columns 0 to 81, exactly the 82 elements made by the resize.
      ASSERT_GE(entry->startColumn, 1) << where;
      ASSERT_LE(last, reportLineWidth) << where;
      std::vector<bool>& columns = taken[entry->line];
      columns.resize(reportLineWidth + 2);
      // A blank column on each side, so that no two entries run together on paper.
      for (int column = entry->startColumn - 1; column <= last + 1; ++column) {
        // Only an entry's own columns are marked, but one more is checked on each side. After an
        // entry ending at 18, one starting at 19 fails and one starting at 20 passes. Marking
        // comes after the check, or the entry would meet itself.
        EXPECT_FALSE(columns[static_cast<std::size_t>(column)]) << where << " meets another entry at column " << column;
      }
      for (int column = entry->startColumn; column <= last; ++column) columns[static_cast<std::size_t>(column)] = true;
    }
  }
}

}  // namespace
