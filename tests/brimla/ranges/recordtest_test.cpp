// The record test and the values in record form, over a generated dictionary and a data file holding a field
// of each type letter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/ranges/superranges.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/brimla/ranges/rangesfixture.h"
#include "tools/suitegen/encoding.h"

namespace {

// Fields of the data file and the dictionary.
constexpr std::int16_t kText = 10;       // T 5, left-justified
constexpr std::int16_t kAmount = 11;     // D, 2 decimals
constexpr std::int16_t kFixed = 12;      // F, 4 decimals
constexpr std::int16_t kShort = 13;      // I
constexpr std::int16_t kLong = 14;       // L
constexpr std::int16_t kByte = 15;       // Y
constexpr std::int16_t kDate = 16;       // J
constexpr std::int16_t kRightText = 17;  // T 5, right-justified
constexpr std::int16_t kNotInFile = 18;  // T 5, in the dictionary only
// Not a field of the data file: its value reaches TestRecord as the second argument.
constexpr std::int16_t kRecordNumber = 0;

std::int32_t day(int year, int month, int dayOfMonth) { return suitegen::dayNumber(year, month, dayOfMonth); }

class RecordTestTest : public enginetest::EngineTest {
 protected:
  // The dictionary and the register files must be written and AUSER set before openFileSet, which
  // is given just the module and company texts.
  void SetUp() override {
    EngineTest::SetUp();
    rangestest::writeDictionary(folder(), rangestest::dictionaryOf({
                                              {.number = kRecordNumber, .type = 'L', .length = 8},
                                              {.number = kText, .type = 'T', .length = 5},
                                              {.number = kAmount, .decimals = 2, .type = 'D', .length = 13},
                                              {.number = kFixed, .decimals = 4, .type = 'F', .length = 9},
                                              {.number = kShort, .type = 'I', .length = 6},
                                              {.number = kLong, .type = 'L', .length = 10},
                                              {.number = kByte, .type = 'Y', .length = 3},
                                              {.number = kDate, .type = 'J', .length = 8},
                                              {.number = kRightText, .type = 'T', .length = 5, .justification = 'R'},
                                              {.number = kNotInFile, .type = 'T', .length = 5},
                                          }));
    suitegen::RegisterFiles files = enginetest::moduleRegister("");
    // Field 18 is left out here though the dictionary has it, which gives the tests an item with
    // no value in the record.
    files.define({.file = 1,
                  .kind = 'M',
                  .recordLength = 64,
                  .capacity = 4,
                  .recordSet2 = {{kText, 'T', 5},
                                 {kAmount, 'D', 8},
                                 {kFixed, 'F', 4},
                                 {kShort, 'I', 2},
                                 {kLong, 'L', 4},
                                 {kByte, 'Y', 1},
                                 {kDate, 'J', 4},
                                 {kRightText, 'T', 5}}});
    // No row is filled: the tests put their values into the record buffer and call TestRecord on
    // that.
    files.data(1);
    files.write(folder());
    setenv("AUSER", folder().c_str(), 1);
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 1, 0), 0);
    ASSERT_EQ(clearRecord(2, slot), FS_OK);
  }
  void TearDown() override {
    // Closed while the engine fixture is still set up; the base tear-down comes last.
    closeFileList(requests);
    EngineTest::TearDown();
  }

  // Loads the ranges and hides every item but the one of field.
  static void onlyField(SuperRanges& ranges, std::int16_t field) {
    // A failed load leaves just this helper, so a test that depends on the item checks for it
    // again.
    ASSERT_EQ(ranges.LoadDictionary("JXPR", 'A', "Test", nullptr), 1);
    for (std::int16_t number :
         {kRecordNumber, kText, kAmount, kFixed, kShort, kLong, kByte, kDate, kRightText, kNotInFile}) {
      // Hiding the rest, the record number included, lets one item alone decide the result.
      // ShowField can bring another back.
      if (number != field) ranges.HideField(number);
    }
  }

  std::int16_t slot = -1;
  // The first request carries the address of slot, which openFileSet fills in; the entry with file
  // 0 ends the list.
  FileRequest requests[2] = {{1, 0, &slot}, {0, 0, nullptr}};
};

// Each case shows one item, sets its three texts, puts one value where TestRecord looks for that
// field, and compares the answer. Texts compare as padded to the field's length: To "D" counts as
// D and four blanks, so "D    " passes and "DA   " lies above it. A right-justified "5" becomes
// four blanks and 5, so "    7" passes while "7    " sorts above "    9".
TEST_F(RecordTestTest, EachTypeComparesItsFromToAndWildcard) {
  struct Case {
    const char* what;
    std::int16_t field;
    const char *from, *to, *wildcard;  // null keeps the default
    double number;                     // D, F, I, Y, L, J (a day number) and field 0 (the record number)
    const char* text;                  // T
    bool passes;
  };
  // Numbers are read as far as they go: "abc" gives 0, so the value 0 passes, and "2x" gives 2, so
  // 1 is too low. Bytes count as unsigned; a signed 200 would be -56 and fall below From. Dates of
  // 1900-1999 are written with slashes and those of 2000-2099 with dots, so 15 June 2099 does not
  // match a wildcard that asks for slashes and 99. The backslashes before the question marks keep
  // two of them and a slash from being read as a trigraph.
  const Case cases[] = {
      {"text inside", kText, "B", "D", nullptr, 0, "C    ", true},
      {"text above To", kText, "B", "D", nullptr, 0, "E    ", false},
      {"text below From", kText, "B", "D", nullptr, 0, "A    ", false},
      {"text equal to padded To", kText, "B", "D", nullptr, 0, "D    ", true},
      {"text longer than To", kText, "B", "D", nullptr, 0, "DA   ", false},
      {"wildcard matches", kText, "B", "D", "?X???", 0, "CX   ", true},
      {"wildcard differs", kText, "B", "D", "?X???", 0, "CY   ", false},
      {"empty wildcard passes only blanks", kText, nullptr, nullptr, "", 0, "     ", true},
      {"empty wildcard fails a letter", kText, nullptr, nullptr, "", 0, "C    ", false},
      {"short wildcard padded with blanks", kText, nullptr, nullptr, "C", 0, "CA   ", false},
      {"right text From padded on the left", kRightText, "5", "9", nullptr, 0, "    7", true},
      {"right text below", kRightText, "5", "9", nullptr, 0, "    4", false},
      {"right text, a left-justified value sorts above", kRightText, "5", "9", nullptr, 0, "7    ", false},
      {"amount just below From", kAmount, "10.00", "20.00", nullptr, 9.9999995, nullptr, true},
      {"amount 1.1 millionths below From", kAmount, "10.00", "20.00", nullptr, 9.9999989, nullptr, false},
      {"amount below From", kAmount, "10.00", "20.00", nullptr, 9.99, nullptr, false},
      {"amount just above To", kAmount, " 10.00 ", " 20.00", nullptr, 20.0000004, nullptr, true},
      {"amount 1.1 millionths above To", kAmount, "10.00", "20.00", nullptr, 20.0000011, nullptr, false},
      {"amount above To", kAmount, "10.00", "20.00", nullptr, 20.01, nullptr, false},
      {"amount ignores the wildcard", kAmount, "0", "5", "9", 3, nullptr, true},
      {"fixed at To", kFixed, "1.5", "2.5", nullptr, 2.5, nullptr, true},
      {"fixed above To", kFixed, "1.5", "2.5", nullptr, 2.5001, nullptr, false},
      {"short inside, trimmed", kShort, " 3 ", "7 ", nullptr, 3, nullptr, true},
      {"short above", kShort, "3", "7", nullptr, 8, nullptr, false},
      {"short below", kShort, "-3", "7", nullptr, -4, nullptr, false},
      {"short, unparsable From reads 0", kShort, "abc", "7", nullptr, 0, nullptr, true},
      {"short, number cut at its end", kShort, "2x", "7", nullptr, 1, nullptr, false},
      {"byte at the top", kByte, "0", "200", nullptr, 200, nullptr, true},
      {"byte above", kByte, "0", "200", nullptr, 255, nullptr, false},
      {"long inside", kLong, "-100000", "100000", nullptr, 99999, nullptr, true},
      {"long above", kLong, "-100000", "100000", nullptr, 100001, nullptr, false},
      {"record number 9", kRecordNumber, "10", "20", nullptr, 9, nullptr, false},
      {"record number 10", kRecordNumber, "10", "20", nullptr, 10, nullptr, true},
      {"record number 20", kRecordNumber, "10", "20", nullptr, 20, nullptr, true},
      {"record number 21", kRecordNumber, "10", "20", nullptr, 21, nullptr, false},
      {"date of 1999 by the wildcard", kDate, nullptr, nullptr, "\?\?/\?\?/99", double(day(1999, 6, 15)), nullptr,
       true},
      {"date of 2099: another separator", kDate, nullptr, nullptr, "\?\?/\?\?/99", double(day(2099, 6, 15)), nullptr,
       false},
      {"date of 1998", kDate, nullptr, nullptr, "\?\?/\?\?/99", double(day(1998, 6, 15)), nullptr, false},
      {"date, wildcard of 7 characters", kDate, nullptr, nullptr, "\?\?/\?\?/9", double(day(1999, 6, 15)), nullptr,
       false},
      {"date inside From and To", kDate, "01/01/99", "12/31/99", nullptr, double(day(1999, 12, 31)), nullptr, true},
      {"date after To", kDate, "01/01/99", "12/31/99", nullptr, double(day(2000, 1, 1)), nullptr, false},
      {"date before From", kDate, "01/01/99", "12/31/99", nullptr, double(day(1998, 12, 31)), nullptr, false},
      {"date From in 2000-2099", kDate, "01.01.00", nullptr, nullptr, double(day(1999, 12, 31)), nullptr, false},
      {"field not in the data file", kNotInFile, "x", "x", "x", 0, nullptr, true},
  };
  for (const Case& c : cases) {
    // New ranges for each case, so no text or hidden state is carried over from the case before.
    SuperRanges ranges;
    onlyField(ranges, c.field);
    // Stops the test if the dictionary did not load, since the ASSERT inside onlyField cannot do
    // that.
    ASSERT_NE(ranges.GetItem(c.field), nullptr) << c.what;
    // Null goes to the three setters as it is and leaves the default in place, so a case can test
    // the wildcard with From and To open, or the other way round.
    ranges.SetFrom(c.field, c.from);
    ranges.SetTo(c.field, c.to);
    ranges.SetWildcard(c.field, c.wildcard);
    ASSERT_EQ(clearRecord(2, slot), FS_OK);
    std::int32_t recordNumber = 1;
    // putField takes the value by address, so it must lie in a variable of the field's own width:
    // two bytes for I, four for L and J, one for Y.
    const std::int16_t whole = static_cast<std::int16_t>(c.number);
    const std::int32_t wide = static_cast<std::int32_t>(c.number);
    const auto byte = static_cast<unsigned char>(c.number);
    switch (c.field) {
      case kText:
      case kRightText:
        ASSERT_EQ(putField(2, c.field, c.text, slot), FS_OK) << c.what;
        break;
      // Amounts have a margin of about a millionth: against From 10.00, 9.9999995 passes and
      // 9.9999989 fails. Rounding to 6 places would make the second 9.999999 and blur the distance
      // the case is meant to test.
      case kAmount:
        // The double as it is: putField would round it to 6 places first.
        std::memcpy(findField(2, c.field, slot)->data, &c.number, sizeof c.number);
        break;
      case kFixed:
        // An F field takes four bytes in the record but is handed over as a double; the conversion
        // is left to putField.
        ASSERT_EQ(putField(2, c.field, &c.number, slot), FS_OK) << c.what;
        break;
      case kShort:
        ASSERT_EQ(putField(2, c.field, &whole, slot), FS_OK) << c.what;
        break;
      case kByte:
        ASSERT_EQ(putField(2, c.field, &byte, slot), FS_OK) << c.what;
        break;
      case kLong:
      case kDate:
        ASSERT_EQ(putField(2, c.field, &wide, slot), FS_OK) << c.what;
        break;
      case kRecordNumber:
        recordNumber = wide;
        break;
      // The field that is not in the data file ends up here. There is nothing to put, and the item
      // must pass whatever its texts say.
      default:
        break;
    }
    EXPECT_EQ(ranges.TestRecord(slot, recordNumber) != FALSE, c.passes) << c.what;
  }
}

// The items are joined by "and": one shown item that fails is enough to refuse the record.
TEST_F(RecordTestTest, EveryShownItemMustPassAndHiddenOnesDoNotCount) {
  SuperRanges ranges;
  onlyField(ranges, kText);
  ranges.ShowField(kShort);
  ranges.SetFrom(kText, "B");
  ranges.SetTo(kText, "D");
  ranges.SetFrom(kShort, "1");
  ranges.SetTo(kShort, "5");
  const std::int16_t inside = 3;
  const std::int16_t outside = 9;
  ASSERT_EQ(putField(2, kText, "C", slot), FS_OK);
  ASSERT_EQ(putField(2, kShort, &inside, slot), FS_OK);
  EXPECT_TRUE(ranges.TestRecord(slot, 1));
  // The text still passes, so the refusal can come only from the short value 9, which lies above
  // To 5.
  ASSERT_EQ(putField(2, kShort, &outside, slot), FS_OK);
  EXPECT_FALSE(ranges.TestRecord(slot, 1));
  // The buffer still holds 9, so the record passes because the item no longer counts, not because
  // its value changed.
  ranges.HideField(kShort);
  EXPECT_TRUE(ranges.TestRecord(slot, 1));
  ASSERT_EQ(putField(2, kText, "E", slot), FS_OK);
  EXPECT_FALSE(ranges.TestRecord(slot, 1));
}

// Values are compared as raw bytes with an explicit size, so zero bytes inside a number do not cut
// the comparison short.
std::string bytesOf(const void* value, std::size_t size) { return {static_cast<const char*>(value), size}; }
std::string asDouble(double value) { return bytesOf(&value, sizeof value); }
std::string asShort(std::int16_t value) { return bytesOf(&value, sizeof value); }
std::string asLong(std::int32_t value) { return bytesOf(&value, sizeof value); }
std::string asByte(unsigned char value) { return bytesOf(&value, 1); }
// The view of length 1 takes in the literal's closing zero, so the expected text includes the
// terminator and GetValue has to write one.
std::string asText(const std::string& text) { return rangestest::joined({text, std::string_view("", 1)}); }

// The letter chooses the text: F for From, T for To, W for the wildcard. The result has the type's
// binary form, except that an F field comes back as a double, and a date's wildcard stays text
// because it is a pattern and not a day.
TEST_F(RecordTestTest, GetValueGivesEachTypeInRecordForm) {
  struct Case {
    const char* what;
    std::int16_t field;
    char which;
    const char* text;
    std::string expected;
  };
  // Numbers beyond the type stop at its limit and do not wrap: "40000" gives 32767 as a short,
  // "300" gives 255 as a byte and "-1" gives 0. A minus may also follow the number, so "7.25-" is
  // -7.25. Texts are trimmed, then padded on the side their justification asks for, or cut: " ab"
  // becomes "ab   ", and "abcdefg" becomes "abcde". The lowest long is written as a subtraction
  // because 2147483648 does not fit an int.
  const Case cases[] = {
      {"amount From", kAmount, 'F', " 12.5 ", asDouble(12.5)},
      {"amount To, trailing minus", kAmount, 'T', "7.25-", asDouble(-7.25)},
      {"amount, not a number", kAmount, 'F', "abc", asDouble(0)},
      {"amount, number then letters", kAmount, 'T', "12abc", asDouble(12)},
      {"fixed", kFixed, 'F', "1.2345", asDouble(1.2345)},
      {"short", kShort, 'F', "-5", asShort(-5)},
      {"short beyond 16 bits", kShort, 'T', "40000", asShort(32767)},
      {"long", kLong, 'T', "2000000000", asLong(2000000000)},
      {"long beyond 32 bits", kLong, 'F', "-9999999999", asLong(-2147483647 - 1)},
      {"byte", kByte, 'F', "200", asByte(200)},
      {"byte beyond 255", kByte, 'T', "300", asByte(255)},
      {"byte below 0", kByte, 'F', "-1", asByte(0)},
      {"date From", kDate, 'F', "06/15/99", asLong(day(1999, 6, 15))},
      {"date To in 2000-2099", kDate, 'T', "06.15.01", asLong(day(2001, 6, 15))},
      {"date wildcard as text", kDate, 'W', "\?\?/\?\?/99", asText("\?\?/\?\?/99")},
      {"text left", kText, 'F', " ab", asText("ab   ")},
      {"text right", kRightText, 'T', "ab ", asText("   ab")},
      {"text cut to the length", kText, 'W', "abcdefg", asText("abcde")},
      {"text empty", kText, 'F', "", asText("     ")},
      {"record number", kRecordNumber, 'T', "77", asLong(77)},
  };
  for (const Case& c : cases) {
    SuperRanges ranges;
    onlyField(ranges, c.field);
    // The text goes only to the part that is asked for, so a result such as 12.5 cannot have come
    // from one of the other two.
    ranges.SetFrom(c.field, c.which == 'F' ? c.text : "");
    ranges.SetTo(c.field, c.which == 'T' ? c.text : "");
    ranges.SetWildcard(c.field, c.which == 'W' ? c.text : "");
    // Aligned because GetValue may store a double here, which a plain char array does not
    // guarantee room for on the right boundary. The extra byte is for a text's terminator.
    alignas(double) char out[rangeValueLength + 1];
    // Filled with a visible character, so a byte GetValue fails to write, such as the terminator,
    // does not match by chance.
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(ranges.GetValue(c.field, out, c.which), 0) << c.what;
    // Compares just the bytes the type takes; what lies behind them is not checked.
    EXPECT_EQ(bytesOf(out, c.expected.size()), c.expected) << c.what;
  }
}

TEST_F(RecordTestTest, GetValueOfAHiddenItemUsesItsStoredTexts) {
  SuperRanges ranges;
  onlyField(ranges, kText);
  // onlyField has hidden this item, yet its text can be set and read. Hiding takes an item out of
  // the record test, not out of the ranges.
  ranges.SetFrom(kShort, "42");
  std::int16_t value = 0;
  ASSERT_EQ(ranges.GetValue(kShort, &value, 'F'), 0);
  EXPECT_EQ(value, 42);
}

TEST_F(RecordTestTest, GetValueOfAnUnknownFieldOrLetter) {
  SuperRanges ranges;
  onlyField(ranges, kText);
  char out[8] = "xxxxxxx";
  // An unknown field is not an error: the answer is 0 with an empty text. An unknown letter for a
  // known field answers -1, and the output is emptied as well.
  EXPECT_EQ(ranges.GetValue(99, out, 'F'), 0);
  EXPECT_EQ(out[0], '\0');
  // Set again, so that the last check proves the second call cleared it and not the first.
  out[0] = 'x';
  EXPECT_EQ(ranges.GetValue(kText, out, 'X'), -1);
  EXPECT_EQ(out[0], '\0');
}

}  // namespace
