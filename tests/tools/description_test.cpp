// Reading descriptions: the files they make and the "source:line: message" of every bad line.
#include "tools/suitegen/description.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/tempdir.h"
#include "tests/tools/hexbytes.h"

namespace {

using testbytes::fromHex;
using testbytes::toHex;

constexpr const char* kExample = R"(# a payroll data file
file JXPR01.DAT length 64 capacity 20
header next-free 3          # optional explicit header fields; otherwise computed
record 1
  text 0 6 "000001"
  i16 6 12
  i32 8 123456
  double 12 2.5
  day 20 2026-12-31
  fixed 24 12.3456
deleted 2
)";

// Record 0 is the file header, so record N starts at N * length without any correction: record 2
// of 64-byte records begins at byte 128. The number must lie inside the file, since substr throws
// when the start is past the end.
std::string recordBytes(const suitegen::SuiteFile& file, std::size_t length, std::size_t number) {
  return file.bytes.substr(number * length, length);
}

// Keeps the order in which the suite holds its errors, so tests can compare the whole list at
// once. The list is empty when nothing was reported; the tests call front() on it only in a
// failure message, which is evaluated only when the assertion has failed.
std::vector<std::string> errorTexts(const suitegen::Suite& suite) {
  std::vector<std::string> texts;
  for (const suitegen::Diagnostic& error : suite.errors()) texts.push_back(error.text());
  return texts;
}

TEST(Description, TheExampleMakesItsRecordFile) {
  suitegen::Suite suite;
  suite.addDescription(kExample, "example.sgd");
  ASSERT_TRUE(suite.ok()) << errorTexts(suite).front();
  ASSERT_EQ(suite.files().size(), 1u);
  const suitegen::SuiteFile& file = suite.files().front();
  EXPECT_EQ(file.name, "JXPR01.DAT");
  EXPECT_EQ(file.origin, "example.sgd:2");
  // Capacity 20 does not count the header, so the file has 20 + 1 records.
  ASSERT_EQ(file.bytes.size(), 21u * 64u);
  // next-free as given; active, capacity and high-water computed
  EXPECT_EQ(toHex(file.bytes.substr(0, 16)), "00 00 00 03 00 00 00 01 00 00 00 14 00 00 00 01");
  // Integers, days and fixed values are big-endian, while the double at offset 12 is
  // little-endian. Day 2026-12-31 is number 46387, or b5 33, and fixed 12.3456 is stored as 123456
  // ten-thousandths, the same four bytes as the i32 at offset 8.
  EXPECT_EQ(toHex(recordBytes(file, 64, 1).substr(0, 28)),
            toHex(fromHex("30 30 30 30 30 31 00 0c 00 01 e2 40 00 00 00 00 00 00 04 40 00 00 b5 33 00 01 e2 40")));
  // The last field ends at byte 28, and bytes of a described record that no field covers are zero.
  EXPECT_EQ(recordBytes(file, 64, 1).substr(28), std::string(36, '\0'));
  // A plain "deleted" marks the whole record with ff, unlike the six-byte form tested further
  // down.
  EXPECT_EQ(recordBytes(file, 64, 2), std::string(64, '\xff'));
  // Records the description never mentions are filled with 1a up to the capacity.
  for (std::size_t number = 3; number <= 20; ++number) {
    EXPECT_EQ(recordBytes(file, 64, number), std::string(64, '\x1a')) << "record " << number;
  }
}

// The lines end in CRLF here, so the carriage return must not become part of the last word. Only
// record 6 counts as active: 1, 2 and 4 are deleted, 3 is never used, 5 is not mentioned and 7 is
// out of range. That gives active 1 and high-water 6, with next-free pointing at record 1.
TEST(Description, FreeRecordsRangesAndRecordsBehindTheCapacity) {
  suitegen::Suite suite;
  suite.addDescription(
      "file A.DAT length 16 capacity 6 records 8\r\n"
      "deleted 1-2 six\r\n"
      "never-used 3\r\n"
      "record 4 deleted\r\n"
      "  text 6 4 \"OLD\"\r\n"
      "record 6\r\n"
      "  hex 0 \"01 02\"\r\n"
      "record 7\r\n"
      "  fill 0 16 0x20\r\n",
      "free.sgd");
  ASSERT_TRUE(suite.ok()) << errorTexts(suite).front();
  const suitegen::SuiteFile& file = suite.files().front();
  // The records setting is the total including the header: 8 records are numbers 0 to 7, one more
  // than capacity 6 needs.
  ASSERT_EQ(file.bytes.size(), 8u * 16u);
  // record 7 lies behind the capacity and does not count
  EXPECT_EQ(toHex(file.bytes.substr(0, 16)), "00 00 00 01 00 00 00 01 00 00 00 06 00 00 00 06");
  // With "six" only the first six bytes carry the free mark and the rest is zero.
  EXPECT_EQ(toHex(recordBytes(file, 16, 1)), toHex(fromHex("ff ff ff ff ff ff 00 00 00 00 00 00 00 00 00 00")));
  EXPECT_EQ(recordBytes(file, 16, 2), recordBytes(file, 16, 1));
  EXPECT_EQ(recordBytes(file, 16, 3), std::string(16, '\x1a'));
  // A record deleted through its own record line also gets the six-byte mark, which leaves the
  // bytes from 6 on free for fields. The three-letter text is padded to its width of 4 with a
  // blank.
  EXPECT_EQ(toHex(recordBytes(file, 16, 4)), toHex(fromHex("ff ff ff ff ff ff 4f 4c 44 20 00 00 00 00 00 00")));
  EXPECT_EQ(recordBytes(file, 16, 5), std::string(16, '\x1a'));
  EXPECT_EQ(toHex(recordBytes(file, 16, 6).substr(0, 3)), "01 02 00");
  EXPECT_EQ(recordBytes(file, 16, 7), std::string(16, ' '));
}

TEST(Description, TextsEscapesAndRecordZero) {
  suitegen::Suite suite;
  suite.addDescription(
      "file B.DAT length 40 capacity 1   # comment after a block line\n"
      "record 0\n"
      "  ztext 16 8 \"a#b\"\n"
      "record 1\n"
      "  text 0 8 \"\\\"\u00e9\u20ac\\\\\\x1a\"\n"
      "  day 8 none\n"
      "  day 12 1900-01-01\n"
      "  fixed 16 -0.5\n"
      "  fixed 20 +7\n"
      "  i16 24 -32768\n"
      "  u8 26 255\n"
      "  double 27 -1e-1\n",
      "text.sgd");
  ASSERT_TRUE(suite.ok()) << errorTexts(suite).front();
  const std::string& bytes = suite.files().front().bytes;
  // Record 0 can take fields from byte 16 on, behind the header. The ztext is filled up with NULs,
  // not blanks.
  EXPECT_EQ(toHex(bytes.substr(16, 8)), "61 23 62 00 00 00 00 00");
  // Record 1 starts at byte 40, and its fields cover 27 + 8 = 35 bytes. Day "none" is stored as 0
  // and 1900-01-01 as 1; fixed -0.5 is -5000, or ff ff ec 78, and +7 is 70000, or 00 01 11 70.
  EXPECT_EQ(toHex(bytes.substr(40, 35)),
            toHex(fromHex("22 e9 80 5c 1a 20 20 20 00 00 00 00 00 00 00 01 ff ff ec 78 00 01 11 70 80 00 ff"
                          "9a 99 99 99 99 99 b9 bf")));
}

TEST(Description, BadLinesAreReportedWithTheirSourceAndLine) {
  struct BadCase {
    const char* text;
    const char* error;
  };
  const BadCase cases[] = {
      {"record 1\n",
       "bad.sgd:1: 'record' comes before any block (a block starts with file, register, keyfile, messages, "
       "user-messages, config, applications, paths, users, layouts, dictionary or lookups)"},
      {"file A.DAT length 8 capacity 2\n", "bad.sgd:1: length 8 is outside 16..65535"},
      {"file A.DAT capacity 2\n", "bad.sgd:1: usage: file NAME length BYTES capacity RECORDS [records COUNT]"},
      {"file A.DAT length 16 capacity 2 size 3\n",
       "bad.sgd:1: unknown file setting 'size' (file NAME length BYTES capacity RECORDS [records COUNT])"},
      {"file A.DAT length 16 capacity 2 length 20\n", "bad.sgd:1: the file setting 'length' is given twice"},
      {"file ../A.DAT length 16 capacity 2\n",
       "bad.sgd:1: the file name '../A.DAT' must be made of plain folder and file names"},
      {"file /A.DAT length 16 capacity 2\n", "bad.sgd:1: the file name '/A.DAT' is not a relative path"},
      {"file A.DAT length 16 capacity 2 records 2\n", "bad.sgd:1: 2 records cannot hold a capacity of 2"},
      {"file A.DAT length 16 capacity 2 records 0\n", "bad.sgd:1: records 0 is outside 1..4294967295"},
      {"file A.DAT length 16 capacity 2\n  i16 0 1\n", "bad.sgd:2: 'i16' belongs inside a record (record N before it)"},
      {"file A.DAT length 16 capacity 2\nbogus 1\n", "bad.sgd:2: unknown directive 'bogus' in a file block"},
      {"file A.DAT length 16 capacity 2\nrecord 3\n", "bad.sgd:2: record 3 is outside 0..2"},
      {"file A.DAT length 16 capacity 2\nrecord 1 gone\n", "bad.sgd:2: usage: record N [deleted|never-used]"},
      {"file A.DAT length 16 capacity 2\nrecord 0 deleted\n",
       "bad.sgd:2: record 0 holds the file header and cannot be free"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  i16 0 70000\n",
       "bad.sgd:3: i16 value 70000 is outside -32768..65535"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  i32 0 x12\n",
       "bad.sgd:3: i32 value \"x12\" is not a whole number"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  i16 0\n", "bad.sgd:3: usage: i16 OFFSET VALUE"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  i32 14 1\n",
       "bad.sgd:3: bytes 14-17 lie beyond the record length 16"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  text 0 3 \"abcd\"\n",
       "bad.sgd:3: a text of 4 characters does not fit in 3"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  text 0 3 abc\n",
       "bad.sgd:3: the text abc must be in double quotes"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  text 0 3 \"ab\n",
       "bad.sgd:3: the quoted text has no closing quote"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  text 0 3 \"a\\qb\"\n",
       "bad.sgd:3: unknown escape \\q (use \\\", \\\\ or \\xNN)"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  text 0 3 \"\u4e2d\"\n",
       "bad.sgd:3: the character U+4E2D has no Windows-1252 byte"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  ztext 0 3 \"abc\"\n",
       "bad.sgd:3: a NUL-ended text of 3 characters needs a width above 3"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  day 0 1901-02-29\n",
       "bad.sgd:3: there is no day 29 in month 2 of 1901"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  day 0 2100-01-01\n",
       "bad.sgd:3: the year 2100 is outside 1900-2099"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  day 0 31/12/2026\n",
       "bad.sgd:3: date \"31/12/2026\" is not YYYY-MM-DD or none"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  fixed 0 1.23456\n",
       "bad.sgd:3: fixed value 1.23456 has more than four decimals"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  fixed 0 214748.3648\n",
       "bad.sgd:3: fixed value 214748.3648 is outside -214748.3648..214748.3647"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  double 0 1,5\n",
       "bad.sgd:3: double value \"1,5\" is not a finite decimal number"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  hex 0 \"1 2 3\"\n",
       "bad.sgd:3: hex bytes \"1 2 3\" are not whole digit pairs"},
      {"file A.DAT length 16 capacity 2\nrecord 1\n  i16 4 1\n  i32 2 1\n",
       "bad.sgd:4: bytes 2-5 overlap the field of line 3"},
      {"file A.DAT length 16 capacity 2\nrecord 1 deleted\n  i16 4 1\n", "bad.sgd:3: bytes 0-5 hold the free mark"},
      {"file A.DAT length 16 capacity 2\nrecord 0\n  i16 14 1\n",
       "bad.sgd:3: bytes 0-15 of record 0 hold the file header"},
      {"file A.DAT length 16 capacity 2\nrecord 1\ndeleted 1-2\n",
       "bad.sgd:3: record 1 is already described at line 2"},
      {"file A.DAT length 16 capacity 2\ndeleted 0\n", "bad.sgd:2: record 0 is outside 1..2"},
      {"file A.DAT length 16 capacity 2\nnever-used 1 all\n", "bad.sgd:2: usage: never-used N[-M] [six]"},
      {"file A.DAT length 16 capacity 2\nheader next-free\n",
       "bad.sgd:2: usage: header [next-free N] [active N] [capacity N] [high-water N]"},
      {"file A.DAT length 16 capacity 2\nheader size 1\n",
       "bad.sgd:2: unknown header field 'size' (header [next-free N] [active N] [capacity N] [high-water N])"},
      {"file A.DAT length 16 capacity 2\nheader active 1\nheader active 2\n",
       "bad.sgd:3: header active is already set at line 2"},
      {"file A.DAT length 16 capacity 2\nheader high-water 4294967296\n",
       "bad.sgd:2: header high-water 4294967296 is outside -2147483648..4294967295"},
      {"file A.DAT length 16 capacity 2\nfile A.DAT length 16 capacity 2\n",
       "bad.sgd:2: the file A.DAT is already described at bad.sgd:1"},
  };
  for (const BadCase& c : cases) {
    suitegen::Suite suite;
    suite.addDescription(c.text, "bad.sgd");
    EXPECT_EQ(errorTexts(suite), std::vector<std::string>{c.error}) << c.text;
  }
}

TEST(Description, EveryBadLineIsReportedInLineOrderAndABadBlockIsSkipped) {
  suitegen::Suite suite;
  suite.addDescription(
      "file A.DAT length 16 capacity 2\n"
      "record 1\n"
      "  i16 0 99999\n"
      "file B.DAT length 1 capacity 2\n"
      "record 1\n"           // part of the bad block: not reported
      "  i16 0 1\n"
      "file A.DAT length 16 capacity 1\n"
      "record 1\n"
      "  text 0 2 \"abc\"\n",
      "many.sgd");
  EXPECT_EQ(errorTexts(suite), (std::vector<std::string>{
                                   "many.sgd:3: i16 value 99999 is outside -32768..65535",
                                   "many.sgd:4: length 1 is outside 16..65535",
                                   "many.sgd:7: the file A.DAT is already described at many.sgd:1",
                                   "many.sgd:9: a text of 3 characters does not fit in 2",
                               }));
}

// One suite gathers descriptions from disk and from memory, and a single failed one blocks the
// writing of all of them.
TEST(Description, FilesOfSeveralDescriptionsAreWrittenTogetherIntoSubfolders) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("one.sgd"), "file DATA/ONE.DAT length 16 capacity 1\n");
  suitegen::Suite suite;
  suite.addDescriptionFile(dir.file("one.sgd"));
  suite.addDescription("file TWO.DAT length 16 capacity 0\n", "two.sgd");
  suite.addDescriptionFile(dir.file("missing.sgd"));
  // An unreadable description has no line to point at, so the message carries only its path.
  EXPECT_EQ(errorTexts(suite), std::vector<std::string>{dir.file("missing.sgd") + ": cannot read the description"});
  EXPECT_THROW(suite.write(dir.file("out")), suitegen::Error);
  // Not even the output folder may appear, although two of the three descriptions were valid.
  EXPECT_FALSE(std::filesystem::exists(dir.file("out")));

  suitegen::Suite good;
  good.addDescriptionFile(dir.file("one.sgd"));
  good.addDescription("file TWO.DAT length 16 capacity 0\n", "two.sgd");
  ASSERT_TRUE(good.ok());
  // Neither the output folder nor its DATA subfolder exists yet, so write has to create both.
  good.write(dir.file("out"));
  // Capacity 1 gives the header and one record, 2 * 16 bytes.
  EXPECT_EQ(testsupport::readFile(dir.file("out/DATA/ONE.DAT")).size(), 32u);
  // Capacity 0 is allowed and leaves a file of the header alone; next-free is then 1, already
  // beyond the capacity.
  EXPECT_EQ(toHex(testsupport::readFile(dir.file("out/TWO.DAT"))),
            "00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00");
}

}  // namespace
