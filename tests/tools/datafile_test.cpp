// Data files from rows: each type letter's stored form against bytes worked out by hand, cleared fields,
// record 0, the keys built from rows, and the values a field refuses.
#include "tools/suitegen/datafile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/hexbytes.h"

namespace {

using suitegen::DataFile;
using suitegen::Error;
using suitegen::FileDefinition;
using testbytes::fromHex;
using testbytes::toHex;

// 40-byte records, room for 4: record 0 has a text at 16 behind the header; the data records hold one
// field of every type letter and a two-byte plain field.
FileDefinition everyType() {
  FileDefinition file;
  file.file = 3;
  file.recordLength = 40;
  file.capacity = 4;
  file.recordSet1 = {{1, 'L', 4, ' '}, {2, 'L', 4, ' '}, {3, 'L', 4, ' '}, {4, 'L', 4, ' '}, {5, 'T', 4, ' '}};
  file.recordSet2 = {{1, 'T', 5, 'P'}, {2, 'D', 8, ' '}, {3, 'F', 4, ' '}, {4, 'I', 2, 'S'},
                     {5, 'L', 4, ' '}, {6, 'J', 4, ' '}, {7, 'X', 2, ' '}};
  return file;
}

std::string recordOf(const std::string& bytes, std::size_t number) { return bytes.substr(number * 40, 40); }

TEST(DataFile, EachTypeLetterHasItsStoredForm) {
  DataFile data(everyType());
  data.row(0).text(5, "HDR");
  data.row(1)
      .text(1, "AB")
      .number(2, 2.5)
      .number(3, 12.3456)
      .integer(4, -2)
      .integer(5, -100000)
      .day(6, 60)
      .bytes(7, fromHex("ab cd"));
  data.row(2).text(1, "Caf\u00e9");
  data.markDeleted(3);
  const std::string bytes = data.bytes();
  ASSERT_EQ(bytes.size(), 5u * 40u);
  // header: next-free 3, 2 in use, capacity 4, high-water 2; then the text of record set 1 field 5
  EXPECT_EQ(toHex(recordOf(bytes, 0).substr(0, 20)), toHex(fromHex("00 00 00 03 00 00 00 02 00 00 00 04 00 00 00 02"
                                                                   "48 44 52 20")));
  const std::string golden = fromHex(
      "41 42 20 20 20"           // T, padded with blanks
      "00 00 00 00 00 00 04 40"  // D 2.5, least significant byte first
      "00 01 e2 40"              // F 12.3456 as 123456
      "ff fe"                    // I -2
      "ff fe 79 60"              // L -100000
      "00 00 00 3c"              // J day 60, 1900-02-29
      "ab cd"                    // plain bytes
      "00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(toHex(recordOf(bytes, 1)), toHex(golden));
  // a row starts cleared: the other text blank, every other byte zero
  EXPECT_EQ(toHex(recordOf(bytes, 2)), toHex("Caf\xe9 " + std::string(35, '\0')));
  EXPECT_EQ(recordOf(bytes, 3), std::string(40, '\xff'));
  EXPECT_EQ(recordOf(bytes, 4), std::string(40, '\x1a'));
  EXPECT_EQ(data.storedField(1, 4), fromHex("ff fe"));
  EXPECT_EQ(data.storedField(3, 4), "");
}

TEST(DataFile, KeysAreTheKeyFieldsInKeyOrderThenTheRecordNumber) {
  DataFile data(everyType());
  data.row(1).text(1, "B").integer(4, 7);
  data.row(2).text(1, "A").integer(4, 7);
  data.markNeverUsed(3);
  data.row(4).text(1, "C").integer(4, 258);
  FileDefinition byCodeAndName;
  byCodeAndName.file = 4;
  byCodeAndName.kind = 'K';
  byCodeAndName.recordLength = 64;
  byCodeAndName.recordSet1 = {{4, 'I', 2, ' '}, {1, 'T', 5, ' '}};
  const std::vector<std::string> keys = data.keys(byCodeAndName);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(toHex(keys[0]), toHex(fromHex("00 07 42 20 20 20 20 00 00 00 01")));
  EXPECT_EQ(toHex(keys[1]), toHex(fromHex("00 07 41 20 20 20 20 00 00 00 02")));
  EXPECT_EQ(toHex(keys[2]), toHex(fromHex("01 02 43 20 20 20 20 00 00 00 04")));

  byCodeAndName.recordSet1[0].length = 4;
  EXPECT_THROW(data.keys(byCodeAndName), Error);  // the data file's field 4 is 2 bytes long
  byCodeAndName.recordSet1[0] = {9, 'T', 2, ' '};
  EXPECT_THROW(data.keys(byCodeAndName), Error);  // no field 9
}

TEST(DataFile, ValuesAFieldCannotHoldAreRefused) {
  DataFile data(everyType());
  suitegen::Row row = data.row(1);
  struct Case {
    const char* name;
    void (*put)(suitegen::Row&);
    const char* error;
  };
  const Case cases[] = {
      {"text into D", [](suitegen::Row& r) { r.text(2, "x"); },
       "field 2 of record 1 has the type D, which takes no such value"},
      {"number into T", [](suitegen::Row& r) { r.number(1, 1); },
       "field 1 of record 1 has the type T, which takes no such value"},
      {"long text", [](suitegen::Row& r) { r.text(1, "ABCDEF"); }, "a text of 6 characters does not fit in 5"},
      {"I out of range", [](suitegen::Row& r) { r.integer(4, 32768); },
       "field 4 of record 1: 32768 is outside -32768..32767"},
      {"L out of range", [](suitegen::Row& r) { r.integer(5, 2147483648LL); },
       "field 5 of record 1: 2147483648 is outside -2147483648..2147483647"},
      {"F out of range", [](suitegen::Row& r) { r.number(3, 300000.0); },
       "the fixed-point value does not fit in 32 bits of ten-thousandths"},
      {"bytes of another length", [](suitegen::Row& r) { r.bytes(7, "abc"); },
       "field 7 of record 1 is 2 bytes long, not 3"},
      {"no such field", [](suitegen::Row& r) { r.day(8, 1); }, "file 3 has no field 8 in record set 2"},
  };
  for (const Case& bad : cases) {
    try {
      bad.put(row);
      ADD_FAILURE() << "accepted: " << bad.name;
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), bad.error) << bad.name;
    }
  }
  EXPECT_EQ(toHex(recordOf(data.bytes(), 1)), toHex(std::string(5, ' ') + std::string(35, '\0')));
  EXPECT_THROW(data.row(1), Error);  // described once
  EXPECT_THROW(data.row(5), Error);  // beyond the capacity
  EXPECT_THROW(data.markDeleted(1), Error);
  EXPECT_THROW(data.row(0).integer(1, 5), Error);  // record set 1 field 1 lies in the header
  FileDefinition keys = everyType();
  keys.kind = 'K';
  EXPECT_THROW(DataFile{keys}, Error);
}

TEST(DataFile, ARowThatReadsAsFreeIsRefused) {
  FileDefinition file;
  file.file = 1;
  file.recordLength = 16;
  file.capacity = 2;
  file.recordSet2 = {{1, 'X', 6, ' '}};
  DataFile data(file);
  data.row(1).bytes(1, std::string(6, '\x1a'));
  EXPECT_THROW(data.bytes(), Error);
}

}  // namespace
