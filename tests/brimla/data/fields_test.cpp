/*
 * Checks how single fields are found, read, written and cleared in a record held in memory, and
 * how number texts and raw bytes are converted and compared. The FieldsTest cases first call
 * install(), which builds one entry of the global fileTable by hand; getField, putField and their
 * relatives then work on that slot. Results are compared both as values read back and as the raw
 * bytes that stored() and held() fetch through the field's descriptor. The two plain suites at the
 * end pass their own buffers and need no slot.
 */
#include "brimla/data/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "brimla/data/recordio.h"
#include "tests/brimla/data/enginefixture.h"
#include "tools/suitegen/encoding.h"

namespace {

using enginetest::EngineTest;
using enginetest::shownMessages;

// One row of the table install() builds. The rows are brace-initialised by position, so reordering
// the members would change the meaning of each list. A key of 'P' or 'S' gives the field a hold
// copy; a blank gives it none and leaves its flag at 'X'.
struct FieldSpec {
  std::int16_t number;
  unsigned char recordSet;
  char type;
  unsigned char length;
  char key;  // 'P', 'S' or ' '
};

// Gives slot 3 the identity JXPR/01 file 3 and a field table laid out over a record block by hand: each record
// set starts at the buffer's first byte, key segments take their hold copies in order.
class FieldsTest : public EngineTest {
 protected:
  // Slot 4 has to stay without a field table, because the lookup test uses it as its empty slot.
  static constexpr std::int16_t slot = 3;

  // The rows must fit by themselves: nothing here checks that a set's lengths stay within
  // recordLength or that its key segments stay within the 64 bytes of hold area.
  void install(const std::vector<FieldSpec>& specs, std::uint16_t recordLength = 64) {
    FileTableEntry& entry = fileTable[slot];
    entry.fileMark = fileReservedMark;
    std::strcpy(entry.modulePrefix, "JXPR");
    std::strcpy(entry.company, "01");
    entry.fileNumber = 3;
    entry.kind = 'M';
    entry.recordLength = recordLength;
    // The record buffer and the hold area share one block, with the hold area starting at offset
    // recordLength. The trailing parentheses zero the block, which the fill test relies on when it
    // expects byte 20 to be 0.
    entry.recordBlock.reset(new unsigned char[recordLength + 64]());
    // One descriptor more than there are rows. The extra one is left as constructed and serves as
    // the end marker that loops over isEnd() stop at.
    entry.fieldTable.reset(new FieldDescriptor[specs.size() + 1]);
    int data = 0;
    int hold = 0;
    unsigned char set = 0;
    for (std::size_t i = 0; i < specs.size(); ++i) {
      const FieldSpec& spec = specs[i];
      // Sets overlay each other, so the offsets restart when the set number changes. In the
      // clearing test, field 1 of set 1 and field 1 of set 2 both start at offset 0. The rows of a
      // set must therefore be adjacent; a set resumed later would overlap its own earlier fields.
      if (spec.recordSet != set) data = hold = 0;
      set = spec.recordSet;
      FieldDescriptor& field = entry.fieldTable[i];
      field = {spec.number, spec.recordSet, spec.type, entry.recordBlock.get() + data, nullptr, spec.length, 'X'};
      data += spec.length;
      if (spec.key == 'P' || spec.key == 'S') {
        field.keyFlag = spec.key == 'P' ? 'P' : 'N';
        // With a record length of 64 and two key segments of 4 bytes, the hold copies lie at
        // offsets 64 and 68.
        field.hold = entry.recordBlock.get() + recordLength + hold;
        hold += spec.length;
      }
    }
  }
  // Looks in record set 2 only and dereferences the result at once, so the number must be one that
  // install() put in set 2.
  FieldDescriptor& field(std::int16_t number) { return *findField(2, number, slot); }
  // Takes exactly the field's length, so zero bytes inside the value and trailing blanks show up
  // in the comparison.
  std::string stored(std::int16_t number) {
    const FieldDescriptor& f = field(number);
    return std::string(reinterpret_cast<const char*>(f.data), f.length);
  }
  // Usable for key segments only, since other fields have a null hold pointer.
  std::string held(std::int16_t number) {
    const FieldDescriptor& f = field(number);
    return std::string(reinterpret_cast<const char*>(f.hold), f.length);
  }
};

// Ordered comparisons with this value are false, so a range check of the form "below low or above
// high" would let it through. The fixed-field cases use it to require a refusal.
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// The first match in table order wins. Field 1 exists in both sets, so asking for set 2 must skip
// entry 0 and give entry 2, while field 7 is found through any set but not through set 1.
TEST_F(FieldsTest, FindFieldMatchesRecordSetAndNumberWithZeroAsAny) {
  install({{1, 1, 'L', 4, ' '}, {2, 1, 'I', 2, ' '}, {1, 2, 'T', 10, ' '}, {7, 2, 'D', 8, ' '}});
  FieldDescriptor* table = fileTable[slot].fieldTable.get();
  EXPECT_EQ(findField(0, 0, slot), &table[0]);
  EXPECT_EQ(findField(2, 0, slot), &table[2]);
  EXPECT_EQ(findField(0, 7, slot), &table[3]);
  EXPECT_EQ(findField(2, 1, slot), &table[2]);
  EXPECT_EQ(findField(1, 7, slot), nullptr);
  EXPECT_EQ(findField(3, 0, slot), nullptr);
  EXPECT_EQ(findField(0, 0, 4), nullptr) << "a slot without a field table";
}

TEST_F(FieldsTest, UnknownFieldsAreShownWithTheFileNameAndAnswer35) {
  install({{1, 2, 'L', 4, ' '}});
  std::int32_t value = 5;
  EXPECT_EQ(getField(2, 9, &value, slot), FS_NO_FIELD);
  // Field 1 does exist, but in set 2, so the pair as a whole has to match.
  EXPECT_EQ(putField(1, 1, &value, slot), FS_NO_FIELD);
  std::vector<ShownError> shown = recentShownErrors();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].routine, 51);
  EXPECT_EQ(shown[0].message, FS_NO_FIELD);
  // The name is made of the prefix JXPR, company 01 and file number 3 as two digits; the
  // parentheses hold the record set and field that were asked for.
  EXPECT_EQ(shown[0].text, "JXPR0103.DAT (2-9)");
  EXPECT_EQ(shown[1].routine, 70);
  EXPECT_EQ(shown[1].text, "JXPR0103.DAT (1-1)");
}

// A key file's entry, as the register opens it: a field table naming the data file's fields, no record block.
TEST_F(FieldsTest, ASlotWithoutARecordBlockAnswers11) {
  install({{1, 1, 'L', 4, ' '}, {3, 1, 'T', 10, ' '}});
  FileTableEntry& entry = fileTable[slot];
  entry.kind = 'K';
  entry.recordBlock.reset();
  // The descriptors must drop their pointers too, since the block they point into has just been
  // released.
  for (FieldDescriptor* f = entry.fieldTable.get(); !f->isEnd(); ++f) f->data = nullptr;
  // Large and aligned enough for any of the field types used below, so the test does not depend on
  // how far a call gets before it answers.
  alignas(double) char value[16] = "TEXT";
  // The calls run in the listed order while the array is initialised; the loop only compares their
  // answers.
  const struct Case {
    const char* call;
    FileStatus answer;
  } cases[] = {
      {"getField", getField(1, 1, value, slot)},
      {"getField of any field", getField(0, 0, value, slot)},
      {"putField", putField(1, 3, value, slot)},
      {"clearRecord", clearRecord(1, slot)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, FS_FILE_ERROR) << c.call;
  // This answer is given silently, unlike the one for an unknown field, which shows a message.
  EXPECT_TRUE(recentShownErrors().empty());
}

// Rounding happens on the way in, so the stored bytes already are those of the rounded value:
// 0.0000004 is 0.4 millionths and becomes 0. The bytes keep the machine's order, in contrast to
// the big-endian integer and fixed fields.
TEST_F(FieldsTest, DoubleFieldsKeepTheMachinesBytesRoundedToSixPlaces) {
  install({{1, 2, 'D', 8, ' '}});
  const std::pair<double, double> cases[] = {
      {1.23456789, 1.234568}, {-2.5, -2.5}, {0.0000004, 0.0}, {123456789.0000005, 123456789.000001}};
  for (const auto& [put, kept] : cases) {
    ASSERT_EQ(putField(2, 1, &put, slot), FS_OK);
    double expected = kept;
    EXPECT_EQ(stored(1), std::string(reinterpret_cast<const char*>(&expected), 8)) << put;
    double back = 0;
    ASSERT_EQ(getField(2, 1, &back, slot), FS_OK);
    EXPECT_EQ(back, kept);
  }
}

// The field holds the value times 10000 as a signed big-endian 32-bit count. 12.34565 gives
// 123456.5, rounded to 123457, which is 00 01 E2 41; -1.5 gives -15000, which is FF FF C5 68. The
// limits of the count set the limits of the value.
TEST_F(FieldsTest, FixedFieldsStoreTenThousandthsAndRefuseWhatDoesNotFit) {
  install({{1, 2, 'F', 4, ' '}});
  struct Case {
    const char* name;
    double put;
    FileStatus status;
    std::string bytes;  // the stored count afterwards
    double read;
  } cases[] = {
      {"rounds to four places", 12.34565, FS_OK, std::string("\x00\x01\xE2\x41", 4), 12.3457},
      {"negative", -1.5, FS_OK, std::string("\xFF\xFF\xC5\x68", 4), -1.5},
      {"largest", 214748.3647, FS_OK, std::string("\x7F\xFF\xFF\xFF", 4), 214748.3647},
      {"over the largest refused", 214748.3648, FS_BAD_NUMBER, std::string("\x7F\xFF\xFF\xFF", 4), 214748.3647},
      {"smallest", -214748.3648, FS_OK, std::string("\x80\x00\x00\x00", 4), -214748.3648},
      {"under the smallest refused", -214748.3649, FS_BAD_NUMBER, std::string("\x80\x00\x00\x00", 4), -214748.3648},
      {"not a number refused", kNotANumber, FS_BAD_NUMBER, std::string("\x80\x00\x00\x00", 4), -214748.3648},
      {"below half a unit is zero", 0.00004, FS_OK, std::string("\x00\x00\x00\x00", 4), 0.0},
      {"half a unit rounds up", 0.00005, FS_OK, std::string("\x00\x00\x00\x01", 4), 0.0001},
  };
  // The rows share one field and depend on their order: a refused put must leave the bytes of the
  // row before it, so both refusals after "smallest" expect 80 00 00 00.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(putField(2, 1, &c.put, slot), c.status) << c.put;
    EXPECT_EQ(stored(1), c.bytes) << c.put;
    double back = 0;
    ASSERT_EQ(getField(2, 1, &back, slot), FS_OK);
    EXPECT_DOUBLE_EQ(back, c.read) << c.put;
  }
}

TEST_F(FieldsTest, AFixedCountOf123456ReadsAs12Point3456) {
  install({{1, 2, 'F', 4, ' '}});
  std::memcpy(field(1).data, suitegen::big32(123456).data(), 4);
  double value = 0;
  ASSERT_EQ(getField(2, 1, &value, slot), FS_OK);
  // The comparison is exact, so the count must turn into the very double that the literal 12.3456
  // denotes; a result one rounding step away fails.
  EXPECT_EQ(value, 12.3456);
}

// The value pointer carries no type, so the caller's variable must match the field letter: 16 bits
// for 'I', 32 bits for 'J' and 'L'. For example 1234 is stored as 04 D2.
TEST_F(FieldsTest, IntegerFieldsAreBigEndian) {
  install({{1, 2, 'I', 2, ' '}, {2, 2, 'J', 4, ' '}, {3, 2, 'L', 4, ' '}});
  const std::pair<std::int16_t, std::string> shorts[] = {
      {1234, "\x04\xD2"}, {-2, "\xFF\xFE"}, {32767, "\x7F\xFF"}, {-32768, std::string("\x80\x00", 2)}};
  for (const auto& [value, bytes] : shorts) {
    ASSERT_EQ(putField(2, 1, &value, slot), FS_OK);
    EXPECT_EQ(stored(1), bytes);
    std::int16_t back = 0;
    ASSERT_EQ(getField(2, 1, &back, slot), FS_OK);
    EXPECT_EQ(back, value);
  }
  // The explicit length is needed where the bytes contain a zero; without it the string for 36526
  // would end before its first byte.
  const std::pair<std::int32_t, std::string> longs[] = {{36526, std::string("\x00\x00\x8E\xAE", 4)},
                                                        {-1, "\xFF\xFF\xFF\xFF"},
                                                        {0x12345678, "\x12\x34\x56\x78"}};
  for (std::int16_t number : {2, 3}) {
    for (const auto& [value, bytes] : longs) {
      ASSERT_EQ(putField(2, number, &value, slot), FS_OK);
      EXPECT_EQ(stored(number), bytes);
      std::int32_t back = 0;
      ASSERT_EQ(getField(2, number, &back, slot), FS_OK);
      EXPECT_EQ(back, value);
    }
  }
}

// Reading writes one byte more than the field's length, so a field of 5 needs a buffer of 6. A
// longer text is cut to the field without an error: "ABCDEFG" is kept as "ABCDE".
TEST_F(FieldsTest, TextFieldsArePaddedWithBlanksAndReadWithATerminator) {
  install({{1, 2, 'T', 5, ' '}});
  const std::pair<const char*, const char*> cases[] = {{"AB", "AB   "}, {"ABCDEFG", "ABCDE"}, {"", "     "}};
  for (const auto& [put, kept] : cases) {
    ASSERT_EQ(putField(2, 1, put, slot), FS_OK);
    EXPECT_EQ(stored(1), kept);
    char back[6];
    // Filled with a letter so that a missing terminator or an unwritten blank would be seen.
    std::memset(back, 'z', sizeof back);
    ASSERT_EQ(getField(2, 1, back, slot), FS_OK);
    EXPECT_EQ(std::string(back, 6), std::string(kept) + '\0');
  }
}

// Unlike text, such a field does not stop at a zero byte and gets no terminator on reading: the
// fourth byte of the caller's buffer keeps its 'q'.
TEST_F(FieldsTest, OtherLettersCopyTheirBytes) {
  install({{1, 2, 'B', 3, ' '}});
  ASSERT_EQ(putField(2, 1, "x\0z", slot), FS_OK);
  EXPECT_EQ(stored(1), std::string("x\0z", 3));
  char back[4] = {'q', 'q', 'q', 'q'};
  ASSERT_EQ(getField(2, 1, back, slot), FS_OK);
  EXPECT_EQ(std::string(back, 4), std::string("x\0zq", 4));
}

// Each put compares the new bytes with the hold copy and sets the flag to 'Y' when they differ and
// 'N' when they agree, so putting the old value back withdraws the change. The put itself must
// leave the hold copy alone, or the comparison would lose its reference.
TEST_F(FieldsTest, SecondaryKeySegmentsTellWhetherTheyChangedSinceRead) {
  install({{1, 2, 'L', 4, 'P'}, {2, 2, 'T', 4, 'S'}});
  // Plays the part of a record read, after which the hold copy has the key as it is on file.
  std::memcpy(field(2).hold, "KEEP", 4);
  ASSERT_EQ(putField(2, 2, "KEEP", slot), FS_OK);
  EXPECT_EQ(field(2).keyFlag, 'N');
  ASSERT_EQ(putField(2, 2, "MOVE", slot), FS_OK);
  EXPECT_EQ(field(2).keyFlag, 'Y');
  ASSERT_EQ(putField(2, 2, "KEEP", slot), FS_OK);
  EXPECT_EQ(field(2).keyFlag, 'N');
  EXPECT_EQ(held(2), "KEEP") << "the hold copy is the record's value as read";

  // The primary segment's hold copy is still zero and differs from 9, yet its flag stays 'P',
  // because only secondary segments record a change.
  std::int32_t primary = 9;
  ASSERT_EQ(putField(2, 1, &primary, slot), FS_OK);
  EXPECT_EQ(field(1).keyFlag, 'P');
}

TEST_F(FieldsTest, ClearRecordEmptiesTheSetAndItsHoldCopies) {
  install({{1, 1, 'L', 4, ' '}, {1, 2, 'T', 4, 'S'}, {2, 2, 'L', 4, 'P'}, {3, 2, 'T', 3, ' '}});
  fileTable[slot].currentRecord = 12;
  // Covers the 64-byte record and the 8 bytes of hold copies in use, so whatever the clearing
  // leaves out still shows an 'x'.
  std::memset(fileTable[slot].recordBlock.get(), 'x', 64 + 8);
  field(1).keyFlag = 'Y';
  ASSERT_EQ(clearRecord(2, slot), FS_OK);
  EXPECT_EQ(stored(1), "    ");
  EXPECT_EQ(stored(2), std::string(4, '\0'));
  EXPECT_EQ(stored(3), "   ");
  EXPECT_EQ(held(1), "    ");
  EXPECT_EQ(held(2), std::string(4, '\0'));
  // Field and hold copy are both blank now, so the key no longer counts as changed.
  EXPECT_EQ(field(1).keyFlag, 'N');
  EXPECT_EQ(fileTable[slot].currentRecord, -1);
  // The fields of set 2 take 4 + 4 + 3 = 11 bytes, which makes offset 11 the first one beyond
  // them.
  EXPECT_EQ(fileTable[slot].recordBlock[11], 'x') << "bytes beyond the set's fields stay";

  // The table has sets 1 and 2 only, so there is nothing to clear and the call is refused with a
  // message.
  EXPECT_EQ(clearRecord(3, slot), FS_NO_RECORD_SET);
  ASSERT_EQ(recentShownErrors().size(), 1u);
  EXPECT_EQ(recentShownErrors()[0].routine, 13);
  EXPECT_EQ(recentShownErrors()[0].message, FS_NO_RECORD_SET);
}

TEST_F(FieldsTest, CopyAndAddWorkThroughGetAndPut) {
  install({{1, 2, 'F', 4, ' '}, {2, 2, 'I', 2, ' '}, {3, 2, 'D', 8, ' '}});
  double amount = 10.25;
  ASSERT_EQ(putField(2, 1, &amount, slot), FS_OK);
  ASSERT_EQ(addToDoubleField(2, 1, 0.5, slot), FS_OK);
  double back = 0;
  ASSERT_EQ(getField(2, 1, &back, slot), FS_OK);
  EXPECT_EQ(back, 10.75);

  // The source is a 4-byte count and the target an 8-byte double, so the copy has to convert the
  // value; moving bytes would not give 10.75.
  ASSERT_EQ(copyField(1, slot, 3, slot), FS_OK);
  ASSERT_EQ(getField(2, 3, &back, slot), FS_OK);
  EXPECT_EQ(back, 10.75);

  std::int16_t count = 32766;
  ASSERT_EQ(putField(2, 2, &count, slot), FS_OK);
  // 32766 + 1 just fits; the next addition would make 32768, which a 16-bit field cannot hold.
  EXPECT_EQ(addToShortField(2, 2, 1, slot), FS_OK);
  EXPECT_EQ(addToShortField(2, 2, 1, slot), FS_BAD_NUMBER);
  ASSERT_EQ(getField(2, 2, &count, slot), FS_OK);
  EXPECT_EQ(count, 32767) << "an overflowing sum leaves the field as it was";
  EXPECT_EQ(copyField(9, slot, 3, slot), FS_NO_FIELD);
}

TEST_F(FieldsTest, FillRecordBufferMarksTheBufferDeleted) {
  // A record length of 20 puts the first hold byte at offset 20, directly behind the buffer being
  // filled.
  install({{1, 2, 'T', 10, ' '}}, 20);
  fillRecordBuffer(slot);
  const unsigned char* buffer = fileTable[slot].recordBuffer();
  EXPECT_EQ(bytesDiffer(buffer, 20, 0xFF), 0);
  EXPECT_EQ(fileTable[slot].recordBlock[20], 0) << "the hold area is not the record buffer";
}

// For both 'D' and 'F' the result is a plain double; the scaling by 10000 belongs to putField, so
// "-7" gives -7 for type 'F'.
TEST(TextToBinary, ReadsNumberTextsAndRefusesTheRest) {
  struct Case {
    const char* name;
    const char* text;
    char type;
    FileStatus status;
    double value;
  } cases[] = {
      {"trailing minus", " 12.5- ", 'D', FS_OK, -12.5},
      {"leading plus", "+3", 'D', FS_OK, 3},
      {"empty is zero", "", 'D', FS_OK, 0},
      {"blank is zero", "   ", 'F', FS_OK, 0},
      {"fixed negative", "-7", 'F', FS_OK, -7},
      {"no whole part", ".25", 'D', FS_OK, 0.25},
      {"rounded to six places", "1.23456789", 'D', FS_OK, 1.234568},
      {"letters", "abc", 'D', FS_BAD_NUMBER, 0},
      {"currency sign", "$5", 'D', FS_BAD_NUMBER, 0},
      {"text type", "12", 'T', FS_BAD_NUMBER, 0},
      {"too many digits", "1234567890123456789012345678.5", 'D', FS_BAD_NUMBER, 0},
      {"out of range", "1e400", 'D', FS_BAD_NUMBER, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The preset -99 shows that a refused text leaves the caller's variable untouched.
    double value = -99;
    EXPECT_EQ(textToBinary(c.text, &value, c.type), c.status) << c.text;
    EXPECT_EQ(value, c.status == FS_OK ? c.value : -99) << c.text;
  }
}

// Cutting drops the fraction instead of rounding, so "12.9-" gives -12 and not -13.
TEST(TextToBinary, IntegersAreCutTowardZeroWithinTheirRange) {
  const std::pair<const char*, std::int16_t> shorts[] = {
      {"12.9", 12}, {"12.9-", -12}, {"32767", 32767}, {"-32768", -32768}};
  for (const auto& [text, value] : shorts) {
    std::int16_t result = 0;
    EXPECT_EQ(textToShort(text, &result), FS_OK) << text;
    EXPECT_EQ(result, value) << text;
  }
  for (const char* text : {"32768", "-32769", "40000"}) {
    std::int16_t result = 5;
    EXPECT_EQ(textToShort(text, &result), FS_BAD_NUMBER) << text;
    EXPECT_EQ(result, 5);
  }
  std::int32_t value = 0;
  EXPECT_EQ(textToLong("-2147483648", &value), FS_OK);
  EXPECT_EQ(value, INT32_MIN);
  // The range applies to the value after the fraction is cut: 2147483647.9 still fits, while
  // 2147483648 does not.
  EXPECT_EQ(textToLong("2147483647.9", &value), FS_OK);
  EXPECT_EQ(value, INT32_MAX);
  EXPECT_EQ(textToLong("2147483648", &value), FS_BAD_NUMBER);
  EXPECT_EQ(value, INT32_MAX);
  double amount = 0;
  EXPECT_EQ(textToDouble("  1,5", &amount), FS_OK) << "the C library reads up to the comma";
  EXPECT_EQ(amount, 1.0);
}

// The helpers answer -1 for yes and 0 for no, so isBlank("") is -1, and bytesDiffer gives -1 once
// some byte within the count is not the given one.
TEST(RecordHelpers, BytesAndBlanks) {
  EXPECT_EQ(swap16(0x1234), 0x3412);
  EXPECT_EQ(swap32(0x12345678u), 0x78563412u);
  EXPECT_EQ(isBlank(""), -1);
  EXPECT_EQ(isBlank("   "), -1);
  EXPECT_EQ(isBlank(" a"), 0);
  EXPECT_EQ(isBlank("\t\x81"), -1) << "control characters and bytes above 127 are blank";

  unsigned char bytes[8];
  setmem(bytes, 8, 0x1A);
  EXPECT_EQ(bytesDiffer(bytes, 8, 0x1A), 0);
  bytes[7] = 0;
  EXPECT_EQ(bytesDiffer(bytes, 8, 0x1A), -1);
  EXPECT_EQ(bytesDiffer(bytes, 7, 0x1A), 0);

  char text[] = "abcdef";
  // The source comes first, the reverse of memmove, and the ranges overlap. A plain forward copy
  // would read bytes it had already overwritten and give "ababab".
  movmem(text, text + 2, 4);
  EXPECT_STREQ(text, "ababcd");
  // As signed characters FF would be -1 and sort before 01, turning the order round.
  EXPECT_LT(compareBytes("ab\x01", "ab\xFF", 3), 0) << "bytes compare unsigned";
  EXPECT_EQ(compareBytes("abc", "abd", 2), 0);
}

}  // namespace
