// Report field values and formats: values by type letter from bound variables and from dictionary fields of
// an open file set, widths, decimals, the zero and sign styles under every print flag, the separator, sign
// and currency options of amounts, and the date styles.
#include "brimla/report/fieldformat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "brimla/data/datetext.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/recordop.h"
#include "brimla/report/printlayout.h"
#include "tests/brimla/data/suitefixture.h"
#include "tests/brimla/report/layoutfixture.h"

namespace {

using reporttest::LayoutTest;

// Print flags come as small numbers (0 to 7) or as letters such as 'N'; both pass through the same
// signed char into printFlagMode, which answers the mode that fetchFieldValue takes.
constexpr std::int16_t flag(int printFlag) { return printFlagMode(static_cast<signed char>(printFlag)); }

// The tests share one route: load a layout of a single field, bind the address of a value as
// variable 1, call fetchFieldValue and read the global fieldText. Each load and each fetch
// replaces what the one before left, so results are returned as string copies.
class FieldFormatTest : public LayoutTest {
 protected:
  // Loads a layout whose section 1 holds one field (the text after "field 1 1 ") and answers that field.
  const LayoutEntry* loadField(const std::string& field) {
    // The layout is 6 1 because the base fixture sets the module identity of program 6; the field
    // text is appended as it stands, so a case can add any setting the description knows.
    companyLayouts("  layout 6 1 type N page 66 width 250\n    section 1 type N lines 1 width 250\n      field 1 1 " +
                   field + "\n");
    // openLayout takes no argument and loads the layout that selectedLayout names, so the number
    // has to be set first.
    selectedLayout = 1;
    if (openLayout() != 0) {
      ADD_FAILURE() << "the layout did not load: " << field;
      return nullptr;
    }
    // Index 2 is the field, after the entries of the layout and its section. The pointer leads
    // into the shared table and is good until the next load.
    return &layoutEntries[2];
  }

  // The field's text with a bound value.
  template <typename Value>
  std::string printed(const std::string& field, Value value, std::int16_t mode) {
    const LayoutEntry* entry = loadField(field);
    if (entry == nullptr) return "(not loaded)";
    // The address carries no type, so Value has to match the field's type letter: double for D, F
    // and J, 16 bits for I, 32 bits for L, one byte for Y. The parameter dies on return, so the
    // fetch happens within this call.
    EXPECT_EQ(bindLayoutVariable(1, 1, &value), 0);
    EXPECT_EQ(fetchFieldValue(entry, mode), 0);
    return fieldText;
  }
  // The field's text with a bound text.
  std::string printedText(const std::string& field, const char* text) {
    const LayoutEntry* entry = loadField(field);
    if (entry == nullptr) return "(not loaded)";
    // The cast only suits the parameter's type. Callers pass literals and const texts, so nothing
    // may write through this pointer.
    EXPECT_EQ(bindLayoutVariable(1, 1, const_cast<char*>(text)), 0);
    EXPECT_EQ(fetchFieldValue(entry, flag(0)), 0);
    return fieldText;
  }
};

// Flags 4 to 7 repeat the forms of 0 to 3 with the sign turned round: under flag 4, 1234.5 prints
// a minus and -1234.5 prints none. 'N' turns it round as well.
TEST_F(FieldFormatTest, AmountsBySignStyleAndPrintFlag) {
  struct Case {
    const char* settings;
    double value;
    std::int16_t mode;
    const char* text;
  };
  // The field is 10 wide. Without a style the number takes 9 positions and the sign one. Style D
  // right-aligns the number in 8 and appends the sign, so "CR" fills 10, a minus or a blank ends
  // at 9 and flag 3 stops at 8. An amount too large for its positions prints as nines, 999999.99.
  const Case cases[] = {
      {"", -1234.5, flag(1), "  1234.50-"},  // no sign style: the flag is not looked at
      {"style D", -1234.5, flag(0), " 1234.50-"},
      {"style D", -1234.5, flag(1), " 1234.50CR"},
      {"style D", -1234.5, flag(2), "(1234.50)"},
      {"style D", -1234.5, flag(3), " 1234.50"},
      {"style D", 1234.5, flag(0), " 1234.50 "},
      {"style D", 1234.5, flag(4), " 1234.50-"},
      {"style D", 1234.5, flag(5), " 1234.50CR"},
      {"style D", 1234.5, flag(6), "(1234.50)"},
      {"style D", 1234.5, flag(7), " 1234.50"},
      {"style D", -1234.5, flag(4), " 1234.50 "},
      {"style D", 1234.5, flag('N'), " 1234.50-"},
      {"style F", -1234.5, flag(2), "(1234.50)"},
      {"style F", 0.0000001, flag(0), ""},
      {"style Z", 0.0, flag(0), ""},
      {"style D", 0.0, flag(0), "    0.00 "},
      {"style Z", 12.5, testPatternMode, "XXXXXXXXXX"},
      {"", 123456789.0, flag(0), "999999.99 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + " " + std::to_string(c.value) + " mode " + std::to_string(c.mode));
    EXPECT_EQ(printed(std::string("V 1 10 D decimals 2 ") + c.settings, c.value, c.mode), c.text);
  }
}

TEST_F(FieldFormatTest, ValuesByTypeLetter) {
  struct Case {
    const char* field;
    double amount;        // D and F
    std::int32_t whole;   // I, L, Y
    const char* text;     // T
    const char* printed;
  };
  const Case cases[] = {
      {"V 1 8 F decimals 1", 2.25, 0, "", "    2.2 "},  // rounding letter 0 cuts
      {"V 1 8 F decimals 1 round N", 2.25, 0, "", "    2.3 "},
      {"V 1 10 D decimals 130", -1234.5, 0, "", "  -1234.50"},  // no sign position
      {"V 1 6 I", 0, -42, "", "   42-"},
      {"V 1 6 I style Z", 0, 0, "", ""},
      {"V 1 6 I", 0, 0, "", "    0 "},
      {"V 1 8 L", 0, 70000, "", "0070000 "},
      {"V 1 8 L style Z", 0, 0, "", ""},
      {"V 1 4 Y", 0, 200, "", " 200"},
      {"V 1 4 Y style Z", 0, 0, "", ""},
      {"V 1 8 T", 0, 0, "Ann", "Ann     "},
      {"V 1 8 T", 0, 0, "A longer text", "A longer text"},
      {"V 1 8 Q", 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    char type = 0;
    // The starred conversions skip the source letter, the number and the width, so "V 1 8 F
    // decimals 1" yields 'F'; the blank before %c passes over the space.
    std::sscanf(c.field, "%*s %*d %*d %c", &type);
    std::string text;
    // Each letter binds a variable of its own size, since a wrong size would make the fetch read
    // other bytes. The 200 of the Y case fits an unsigned char but not a signed one. F variables
    // are doubles here, unlike the four-byte F field of a file.
    switch (type) {
      case 'I': text = printed(c.field, static_cast<std::int16_t>(c.whole), flag(0)); break;
      case 'L': text = printed(c.field, c.whole, flag(0)); break;
      case 'Y': text = printed(c.field, static_cast<unsigned char>(c.whole), flag(0)); break;
      case 'T': text = printedText(c.field, c.text); break;
      default: text = printed(c.field, c.amount, flag(0)); break;
    }
    EXPECT_EQ(text, c.printed);
  }
}

TEST_F(FieldFormatTest, TextVariablesAndWidthsStayWithinTheFieldText) {
  // 400 characters exceed both the field's width and fieldText. As text is not cut at the width,
  // the buffer sets the limit: fieldTextSize - 1 characters and the terminator.
  const std::string longText(400, 'a');
  const LayoutEntry* entry = loadField("V 1 255 T");
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(bindLayoutVariable(1, 1, const_cast<char*>(longText.c_str())), 0);
  ASSERT_EQ(fetchFieldValue(entry, flag(0)), 0);
  EXPECT_EQ(std::string(fieldText), std::string(fieldTextSize - 1, 'a'));

  // 1e300 has 301 digits before the point, more than the field's 255 positions, so the amount has
  // to stop at the width. The test pattern fills the same width with X whatever the value is.
  const double huge = 1e300;
  EXPECT_EQ(printed("V 1 255 D decimals 7", huge, flag(0)).size(), 255u);
  EXPECT_EQ(printed("V 1 255 D", -1.0, testPatternMode), std::string(255, 'X'));
}

// Day 45000 is 15 March 2023; its eight characters are padded to the width of 10. Day 0 prints
// zeros with slashes instead of dots, unless style Z blanks it.
TEST_F(FieldFormatTest, ADateVariableIsADoubleDayNumber) {
  EXPECT_EQ(printed("V 1 10 J", 45000.0, flag(0)), "03.15.23  ");
  EXPECT_EQ(printed("V 1 10 J style Z", 0.0, flag(0)), "");
  EXPECT_EQ(printed("V 1 10 J", 0.0, flag(0)), "00/00/00  ");
}

TEST_F(FieldFormatTest, AMissingVariableAnswersTheLookUpAndKeepsTheText) {
  const LayoutEntry* entry = loadField("V 1 8 D");
  ASSERT_NE(entry, nullptr);
  // The variable number is changed in a copy, so the loaded table keeps its own entry.
  LayoutEntry stray = *entry;
  stray.setByteAt(9, 2);  // variable 2: not in the layout
  // A known text is planted because a failed look-up has to return before it writes: a blanked or
  // half-filled fieldText would show here.
  std::strcpy(fieldText, "before");
  EXPECT_EQ(fetchFieldValue(&stray, flag(0)), 46);
  EXPECT_STREQ(fieldText, "before");
}

// A file set of JXEW with one record of every type letter.
class DictionaryFieldTest : public FieldFormatTest {
 protected:
  // The base SetUp comes first, since it makes the folders and sets the identity and company "01"
  // that the file's name is built on. The file has to be written before openFileSet can find it.
  void SetUp() override {
    FieldFormatTest::SetUp();
    describe(
        "register AUSER/JXEW01FR.DAT\n"
        "  define 3 kind M length 64 capacity 5\n"
        "    set 2\n"
        "      field 1 T 10\n"
        "      field 2 D 8\n"
        "      field 3 J 4\n"
        "      field 4 I 2\n"
        "      field 5 L 4\n"
        "      field 6 F 4\n"
        "    row 1 1 \"Ann Ruiz\" 2 -1234.5 3 2023-03-15 4 -7 5 123456 6 12.3456\n");
    // The all-zero entry ends the list. The open puts the slot into slot_ through the pointer in
    // the first entry, and the read below uses it.
    FileRequest requests[] = {{3, 0, &slot_}, {0, 0, nullptr}};
    ASSERT_EQ(openFileSet("JXEW", "01", requests, 1, 1, 1, 0), 0);
    std::int32_t record = 1;
    // A dictionary field names a file, a set and a field but no record, so its value comes from
    // the current one. This read makes record 1 current.
    ASSERT_EQ(recordOp(2, record, slot_, 'G'), FS_OK);
  }
  void TearDown() override {
    // The file set is closed before the base class closes the layout and clears up, the reverse of
    // the order in SetUp.
    FileRequest requests[] = {{3, 0, &slot_}, {0, 0, nullptr}};
    closeFileList(requests);
    FieldFormatTest::TearDown();
  }

  // Nothing is bound here: the D source letter makes fetchFieldValue take the value from the open
  // file set.
  std::string dictionary(const std::string& field) {
    const LayoutEntry* entry = loadField(field);
    if (entry == nullptr) return "(not loaded)";
    EXPECT_EQ(fetchFieldValue(entry, flag(0)), 0);
    return fieldText;
  }

  // Stays -1 until openFileSet fills it in.
  std::int16_t slot_ = -1;
};

TEST_F(DictionaryFieldTest, FieldsOfTheCurrentRecord) {
  // Stored values follow the same width and sign rules as variables: 123456 in 8 positions is
  // seven zero-filled digits and a blank sign. Held in four bytes, 12.3456 is about 12.34560013,
  // so cutting at four decimals still gives 12.3456.
  const struct {
    const char* field;
    const char* printed;
  } cases[] = {
      {"D 1 12 T prefix \"JXEW\" file 3 set 2", "Ann Ruiz    "},
      {"D 2 10 D prefix \"JXEW\" file 3 set 2 decimals 2", "  1234.50-"},
      {"D 3 10 J prefix \"JXEW\" file 3 set 2", "03.15.23  "},
      {"D 4 4 I prefix \"JXEW\" file 3 set 2", "  7-"},
      {"D 5 8 L prefix \"JXEW\" file 3 set 2", "0123456 "},
      {"D 6 8 F prefix \"JXEW\" file 3 set 2 decimals 4", "12.3456 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(dictionary(c.field), c.printed);
  }
}

TEST_F(DictionaryFieldTest, AFileSetThatIsNotOpenShowsItsName) {
  // No file set JXPR is open, so the message has to build the name from the field's own prefix and
  // file number, with "xx" where the company code would be.
  const LayoutEntry* entry = loadField("D 2 10 D prefix \"JXPR\" file 7 set 2");
  ASSERT_NE(entry, nullptr);
  clearShownErrors();
  EXPECT_EQ(fetchFieldValue(entry, flag(0)), 12);
  EXPECT_EQ(suitetest::shownMessageTexts(), std::vector<std::string>{"12:JXPRxx07.DAT"});
  EXPECT_EQ(recentShownErrors().at(0).routine, 38);
}

TEST_F(DictionaryFieldTest, AFieldTheFileLacksAnswersGetFieldsStatus) {
  // Definition 3 has fields 1 to 6. The file set is open, so the failure comes from the look-up of
  // field 9 and its status is handed on unchanged.
  const LayoutEntry* entry = loadField("D 9 10 D prefix \"JXEW\" file 3 set 2");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(fetchFieldValue(entry, flag(0)), FS_NO_FIELD);
}

// applyFieldFormat on the text fetchFieldValue left, for a field of width 16.
class AmountOptionsTest : public FieldFormatTest {
 protected:
  std::string formatted(const std::string& settings, double value) {
    // This call also loads the layout, so it has to come before layoutEntries[2] is used below.
    const std::string text = printed("V 1 16 D decimals 2 " + settings, value, flag(0));
    // applyFieldFormat edits the text in place and can lengthen it with separators and a currency
    // sign, so the buffer has the full fieldTextSize rather than the text's own length.
    char buffer[fieldTextSize];
    std::strcpy(buffer, text.c_str());
    applyFieldFormat(buffer, &layoutEntries[2], 16);
    return buffer;
  }
};

TEST_F(AmountOptionsTest, SeparatorsSignsAndCurrency) {
  // Separators and signs use up leading blanks, so results stay 16 wide: "1234567.89" gains two
  // commas and loses two blanks. A currency of 1 prints a dollar sign, while 35 prints the
  // character of that code, '#'. For 123456789012 the text already fills the field, and three
  // commas and the dollar sign push ".00 " off the end.
  const struct {
    const char* settings;
    double value;
    const char* text;
  } cases[] = {
      {"separator 1", 1234567.891, "   1,234,567.89 "},
      {"separator 2", 1234567.891, "   1.234.567,89 "},
      {"separator 1", 123.4, "         123.40 "},
      {"separator 1", 100000, "     100,000.00 "},
      {"separator 3", 1234.5, "        1234.50 "},
      {"separator 1 negative 4 currency 1", -1234, "     $(1,234.00)"},
      {"separator 1 negative 3", -1234, "      1,234.00CR"},
      {"separator 1 positive 1", 1234, "      1,234.00DR"},
      {"separator 1 positive 2", 1234, "      (1,234.00)"},
      {"negative 0", -5, "           5.00-"},
      {"negative 1", -5, "          -5.00 "},
      {"negative 2", -5, "           5.00 "},
      {"currency 35", 5, "          #5.00 "},
      {"separator 1 currency 1", 123456789012.0, "$123,456,789,012"},  // cut at the width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    EXPECT_EQ(formatted(c.settings, c.value), c.text);
  }
}

TEST_F(AmountOptionsTest, ABlankTextAndOtherKindsAreLeftAlone) {
  const LayoutEntry* entry = loadField("V 1 16 D decimals 2 separator 1");
  ASSERT_NE(entry, nullptr);
  // Four blanks in a field of 16 come back as four: a blank text is not even padded.
  char blank[fieldTextSize] = "    ";
  applyFieldFormat(blank, entry, 16);
  EXPECT_STREQ(blank, "    ");
  // The copy still has separator 1, so its kind alone is what keeps the comma out of 1234.00.
  LayoutEntry text = *entry;
  text.kind = literalTextKind;
  char amount[fieldTextSize] = "1234.00 ";
  applyFieldFormat(amount, &text, 16);
  EXPECT_STREQ(amount, "1234.00 ");
}

TEST(FormatDate, EveryStyleForADayAndForNoDate) {
  // The parts go in as month, day, year. The day of 30 September suits the table: two digits, and
  // a month whose short and long names differ.
  const std::int32_t day = partsToDay(9, 30, 2023, nullptr, 1);
  const struct {
    std::int16_t style;
    const char* dated;
    const char* undated;
  } cases[] = {
      {0, "09.30.23", "00/00/00"},
      {1, "Sep 30, 2023", "No Date     "},
      {2, "September 30, 2023", "No Date           "},
      {3, "30 Sep 2023", "No Date    "},
      {4, "30 September 2023", "No Date          "},
      {5, "230930", "000000"},
      {6, "20230930", "00000000"},
      {7, "2023-09-30", "0000-00-00"},
      {8, "09302023", "00000000"},
      {9, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    char text[32];
    // The answer is the length of the text written, 0 for the unknown style 9, which leaves an
    // empty string. "No Date" is padded to the length this date has in the same style, 18
    // characters in style 2.
    EXPECT_EQ(formatDate(text, day, c.style), static_cast<std::int16_t>(std::strlen(c.dated)));
    EXPECT_STREQ(text, c.dated);
    formatDate(text, 0, c.style);
    EXPECT_STREQ(text, c.undated);
  }
  // A one-digit day keeps the length of the style: style 1 adds a blank at the end to reach 12
  // characters, and style 3 puts it in front to reach 11.
  char text[32];
  formatDate(text, partsToDay(7, 4, 1976, nullptr, 1), 1);
  EXPECT_STREQ(text, "Jul 4, 1976 ");
  formatDate(text, partsToDay(1, 2, 2024, nullptr, 1), 3);
  EXPECT_STREQ(text, " 2 Jan 2024");
}

TEST_F(FieldFormatTest, ADateFieldTakesItsStyleAndItsWidth) {
  const struct {
    const char* field;
    double day;
    const char* text;
  } cases[] = {
      {"V 1 20 J date 2", 45199.0, "September 30, 2023  "},
      {"V 1 12 J date 7", 45199.0, "2023-09-30  "},
      {"V 1 8 J date 2", 45199.0, "Septembe"},
      {"V 1 14 J date 1", 0.0, "No Date       "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    char buffer[fieldTextSize];
    std::strcpy(buffer, printed(c.field, c.day, flag(0)).c_str());
    // The width is read from the loaded entry because each case has its own. "September 30, 2023"
    // has 18 characters, so width 20 adds two blanks and width 8 leaves "Septembe".
    applyFieldFormat(buffer, &layoutEntries[2], layoutEntries[2].width());
    EXPECT_STREQ(buffer, c.text);
  }
}

}  // namespace
