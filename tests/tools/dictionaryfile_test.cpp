// The data dictionary writer and its description block: the bytes of the header and of a field record, the
// computed and the given header, and the errors of bad lines.
#include "tools/suitegen/dictionaryfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tools/suitegen/description.h"

namespace {

using suitegen::DictionaryFile;
using suitegen::kDictionaryRecordLength;

// Pins the bytes the data dictionary writer produces. Most tests build a DictionaryFile with add()
// and compare its bytes() with offsets worked out by hand, or with what a Suite writes for the
// same dictionary given as description text. Record 0 is the header and field records follow in
// the order they were added, so recordOf and big32At work from plain record numbers and byte
// offsets. The last tests look at the payroll start and at description lines that must be refused.
std::string recordOf(const std::string& bytes, std::size_t number) {
  return bytes.substr(number * kDictionaryRecordLength, kDictionaryRecordLength);
}

// Reads through unsigned char so that a byte of 0x80 or more is not sign-extended before the
// shift: FF FF FF FE comes back as 0xFFFFFFFE.
std::uint32_t big32At(const std::string& bytes, std::size_t offset) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// Every value differs from its neighbours and the numbers have two distinct bytes, so a swapped
// byte order or a shifted field shows up. Number 0x1234 must be stored as 12 34 and decimals -1 as
// FF FF.
TEST(DictionaryFile, AFieldRecordHoldsEachValueAtItsOffset) {
  DictionaryFile dictionary;
  dictionary.add({.fileId = 'B',
                  .inUse = 1,
                  .number = 0x1234,
                  .decimals = -1,
                  .description = "Pay",
                  .type = 'D',
                  .decimalsClass = 'P',
                  .length = 0x010E,
                  .from = "-5",
                  .to = std::string(31, 't'),
                  .justification = 'R'});
  const std::string bytes = dictionary.bytes();
  // One added field gives two records, the header and the field itself.
  ASSERT_EQ(bytes.size(), 2 * kDictionaryRecordLength);
  // Starting from all zeros makes the comparison cover the padding too: any byte not replaced
  // below must be zero in the record.
  std::string expected(kDictionaryRecordLength, '\0');
  // The explicit length keeps the zero bytes, at which a plain literal would end. The bytes are
  // the file letter, a zero, then in-use, number and decimals in two bytes each.
  expected.replace(0, 8, std::string("B\0\0\x01\x12\x34\xFF\xFF", 8));
  expected.replace(8, 3, "Pay");
  expected.replace(70, 4, std::string("DP\x01\x0E", 4));
  expected.replace(74, 2, "-5");
  // 31 characters fill the field from 105 to 135 with no terminator, and the justification follows
  // directly at 136.
  expected.replace(105, 31, std::string(31, 't'));
  expected[136] = 'R';
  EXPECT_EQ(recordOf(bytes, 1), expected);
}

// The header keeps the last record number at offset 8 and, from offset 16, four bytes for each
// letter A to Z, so a letter's entry is at 16 + 4 * (letter - 'A') and the table ends at 120.
TEST(DictionaryFile, TheHeaderNamesTheLastRecordAndTheFirstOfEachLetter) {
  DictionaryFile dictionary;
  dictionary.add({.fileId = 'A', .number = 1, .type = 'T', .length = 1});
  dictionary.add({.fileId = 'A', .number = 2, .type = 'T', .length = 1});
  dictionary.add({.fileId = 'C', .number = 3, .type = 'T', .length = 1});
  std::string bytes = dictionary.bytes();
  EXPECT_EQ(big32At(bytes, 8), 3u);
  EXPECT_EQ(big32At(bytes, 16), 1u);           // A
  EXPECT_EQ(big32At(bytes, 20), 4u);           // B: none, the last + 1
  EXPECT_EQ(big32At(bytes, 24), 3u);           // C
  EXPECT_EQ(big32At(bytes, 16 + 4 * 25), 4u);  // Z
  EXPECT_EQ(bytes.substr(120, kDictionaryRecordLength - 120), std::string(kDictionaryRecordLength - 120, '\0'));

  // Given values replace the computed ones without being checked against the fields: 900 is
  // written though only three records follow, and -2 is stored in two's complement.
  dictionary.setLastRecord(900);
  dictionary.setFirstRecord('B', -2);
  bytes = dictionary.bytes();
  EXPECT_EQ(big32At(bytes, 8), 900u);
  EXPECT_EQ(big32At(bytes, 20), 0xFFFFFFFEu);
}

TEST(DictionaryFile, TextsLongerThanTheirFieldsAreRefused) {
  DictionaryFile dictionary;
  // The description has the 62 bytes from offset 8 to 69, so 63 characters are one too many. From
  // and To hold 31 each, and the length must fit two bytes, which 70000 does not.
  EXPECT_THROW(dictionary.add({.description = std::string(63, 'd'), .type = 'T', .length = 1}), suitegen::Error);
  EXPECT_THROW(dictionary.add({.type = 'T', .length = 1, .from = std::string(32, 'f')}), suitegen::Error);
  EXPECT_THROW(dictionary.add({.type = 'T', .length = 70000}), suitegen::Error);
  // A refused field must leave nothing behind, or the record numbers of later fields would shift.
  EXPECT_TRUE(dictionary.fields().empty());
  EXPECT_NO_THROW(dictionary.add({.description = std::string(62, 'd'), .type = 'T', .length = 1}));
}

TEST(DictionaryFile, TheDescriptionBlockWritesTheSameBytes) {
  suitegen::Suite suite;
  // The C entry is given although no field has that letter; computed, it would be 3, the last
  // record + 1.
  suite.addDescription(R"(dictionary AFILES/JXARDICT.DAT
  field A 7 D 14 "Balance" decimals 2 class P from "-5" to "5" justify R
  field B 8 T 10 "Name" in-use 0
  first C 9
  last 2
)",
                       "test");
  ASSERT_TRUE(suite.ok());
  DictionaryFile dictionary;
  // The file letter and in-use are left at their defaults here, so the byte comparison also shows
  // that those defaults agree with the block's "field A" without an in-use.
  dictionary.add({.number = 7,
                  .decimals = 2,
                  .description = "Balance",
                  .type = 'D',
                  .decimalsClass = 'P',
                  .length = 14,
                  .from = "-5",
                  .to = "5",
                  .justification = 'R'});
  dictionary.add({.fileId = 'B', .inUse = 0, .number = 8, .description = "Name", .type = 'T', .length = 10});
  dictionary.setFirstRecord('C', 9);
  dictionary.setLastRecord(2);
  const std::vector<suitegen::SuiteFile> files = suite.files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "AFILES/JXARDICT.DAT");
  EXPECT_EQ(files[0].bytes, dictionary.bytes());
}

TEST(DictionaryFile, ThePayrollStartHoldsTheModulesFieldsAndTakesMore) {
  suitegen::Suite suite;
  suite.addDescription("dictionary JXPRDICT.DAT payroll\n  field C 1 T 4 \"Extra\"\n", "test");
  ASSERT_TRUE(suite.ok());
  DictionaryFile expected = suitegen::payrollDictionary();
  // The added field comes after the preset ones, so equal bytes show that the block appends to the
  // payroll start.
  expected.add({.fileId = 'C', .number = 1, .description = "Extra", .type = 'T', .length = 4});
  EXPECT_EQ(suite.files().at(0).bytes, expected.bytes());
  for (int field : {0, 16, 17, 43, 48, 49, 72, 77, 80, 83, 85, 290}) {
    bool found = false;
    for (const suitegen::DictionaryField& entry : expected.fields())
      found |= entry.fileId == 'A' && entry.number == field;
    EXPECT_TRUE(found) << field;
  }
}

TEST(DictionaryFile, ThePayrollNameFieldsAreCaptionedByWhatTheyHold) {
  // The wage statement prints first name and middle initial together, then the last name and the suffix.
  const struct {
    int field;
    const char* caption;
  } names[] = {{632, "First Name"}, {633, "Middle Initial"}, {634, "Last Name"}, {635, "Name Suffix"}};
  const DictionaryFile dictionary = suitegen::payrollDictionary();
  for (const auto& name : names) {
    // Counting instead of stopping at the first match also catches a field number that is listed
    // twice.
    int found = 0;
    for (const suitegen::DictionaryField& entry : dictionary.fields()) {
      if (entry.fileId != 'A' || entry.number != name.field) continue;
      EXPECT_EQ(entry.description, name.caption) << name.field;
      ++found;
    }
    EXPECT_EQ(found, 1) << name.field;
  }
}

TEST(DictionaryFile, ThePayrollNumberFieldsOfferRangesOverEveryValueTheirTypeHolds) {
  // The lowest and highest value of each type as stored; a default range narrower than that leaves records out
  // of a run made with the defaults.
  const struct {
    char type;
    double lowest, highest;
  } types[] = {{'I', -32768, 32767},
               {'L', -2147483648.0, 2147483647.0},
               {'Y', 0, 255},
               {'F', -214748.3648, 214748.3647},
               {'D', -999999999.99, 999999999.99}};
  const DictionaryFile dictionary = suitegen::payrollDictionary();
  int checked = 0;
  for (const suitegen::DictionaryField& field : dictionary.fields()) {
    for (const auto& type : types) {
      if (field.type != type.type) continue;
      const std::string what = std::string(1, field.fileId) + " field " + std::to_string(field.number);
      // Field number 0 may start its range at 1; any other field must reach down to the type's
      // lowest value, such as -32768 for I.
      const double lowest = field.number == 0 ? 1 : type.lowest;
      EXPECT_LE(std::strtod(field.from.c_str(), nullptr), lowest) << what << " From " << field.from;
      EXPECT_GE(std::strtod(field.to.c_str(), nullptr), type.highest) << what << " To " << field.to;
      ++checked;
    }
  }
  // Without this the test would pass when no field had one of the listed types.
  EXPECT_GT(checked, 10);
}

TEST(DictionaryFile, BadLinesAreReported) {
  // In turn: a lower-case file letter, no description, a letter outside A to Z, no number after
  // last, an unknown word, and class without its value.
  for (const char* line : {"  field a 1 T 4 \"x\"", "  field A 1 T 4", "  first @ 3", "  last", "  colour red",
                           "  field A 1 T 4 \"x\" class"}) {
    // A new suite for each line, so that an error from one line cannot make the next one look
    // refused.
    suitegen::Suite suite;
    suite.addDescription(std::string("dictionary JXPRDICT.DAT\n").append(line).append("\n"), "test");
    EXPECT_FALSE(suite.ok()) << line;
  }
  suitegen::Suite suite;
  suite.addDescription("dictionary JXPRDICT.DAT other\n", "test");
  EXPECT_FALSE(suite.ok());
}

}  // namespace
