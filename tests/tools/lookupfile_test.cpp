// The lookups block: the bytes of a definition file as the format lays them out, and the errors of bad lines.
#include "tools/suitegen/lookupfile.h"

#include <gtest/gtest.h>

#include "tests/tools/hexbytes.h"
#include "tools/suitegen/description.h"

namespace {

using testbytes::toHex;
using namespace std::string_literals;

constexpr std::size_t kLength = 566;

const suitegen::SuiteFile& onlyFile(suitegen::Suite& suite, const std::string& text) {
  suite.addDescription(text, "l.sgd");
  EXPECT_TRUE(suite.ok()) << (suite.ok() ? "" : suite.errors().front().text());
  EXPECT_EQ(suite.files().size(), 1u);
  return suite.files().front();
}

TEST(LookupFile, TheHeaderAndADefinitionAsTheFormatLaysThemOut) {
  suitegen::Suite suite;
  const suitegen::SuiteFile& file = onlyFile(suite, R"(lookups AFILES/JXLOOKUP.DAT version "4.10"
  definition "JXPR" 8 L owner 7 next-link 40 first-link 300 dialog-width 515
    key 42 T R 6 5 "Code" index 2 pixels 77
    key 300 I L 3 2 "Second"
    display 1234 D R 12 8 "Amount" decimals 2 pixels 130
  definition "JXAR" 9 R
)");
  EXPECT_EQ(file.name, "AFILES/JXLOOKUP.DAT");
  ASSERT_EQ(file.bytes.size(), 3 * kLength);
  const std::string header = file.bytes.substr(0, kLength);
  EXPECT_EQ(toHex(header.substr(8, 4)), "00 00 00 02");
  EXPECT_EQ(header.substr(72, 5), "4.10\0"s);
  EXPECT_EQ(header,
            std::string(8, '\0') + "\0\0\0\x02"s + std::string(60, '\0') + "4.10"s + std::string(kLength - 76, '\0'));

  const std::string d = file.bytes.substr(kLength, kLength);
  EXPECT_EQ(d.substr(0, 5), "JXPR\0"s);
  EXPECT_EQ(toHex(d.substr(5, 2)), "08 4c");
  EXPECT_EQ(toHex(d.substr(7, 5)), "02 00 00 00 00");
  EXPECT_EQ(toHex(d.substr(12, 10)), "00 2a 01 2c 00 00 00 00 00 00");
  EXPECT_EQ(d.substr(22, 5), "TI\0\0\0"s);
  EXPECT_EQ(d.substr(27, 5), "RL\0\0\0"s);
  EXPECT_EQ(toHex(d.substr(32, 10)), "06 03 00 00 00 05 02 00 00 00");
  EXPECT_EQ(d.substr(47, 26), "Code" + std::string(22, '\0'));
  EXPECT_EQ(d.substr(73, 26), "Second" + std::string(20, '\0'));
  EXPECT_EQ(toHex(d.substr(178, 2)), "04 d2");
  EXPECT_EQ(d[198], 'D');
  EXPECT_EQ(d[208], 'R');
  EXPECT_EQ(toHex(d.substr(218, 1) + d.substr(228, 1) + d.substr(248, 1)), "0c 08 02");
  EXPECT_EQ(d.substr(258, 26), "Amount" + std::string(20, '\0'));
  EXPECT_EQ(toHex(d.substr(518, 6)), "07 00 00 28 01 2c");
  EXPECT_EQ(toHex(d.substr(524, 4)), "00 4d 00 00");
  EXPECT_EQ(toHex(d.substr(534, 2)), "00 82");
  EXPECT_EQ(toHex(d.substr(554, 2)), "02 03");
  EXPECT_EQ(d.substr(556), std::string(10, '\0'));

  const std::string second = file.bytes.substr(2 * kLength, kLength);
  EXPECT_EQ(second, "JXAR\0\x09R"s + std::string(kLength - 7, '\0'));
}

TEST(LookupFile, FullFieldsHaveNoTerminatorAndTheLastRecordMayBeGiven) {
  suitegen::Suite suite;
  const suitegen::SuiteFile& file = onlyFile(suite, R"(lookups LU.DAT last 40
  definition "JXPRX" 1 K
    key 16 T L 6 6 "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
)");
  ASSERT_EQ(file.bytes.size(), 2 * kLength);
  EXPECT_EQ(toHex(file.bytes.substr(8, 4)), "00 00 00 28");
  EXPECT_EQ(file.bytes.substr(72, 5), "4.01\0"s);
  EXPECT_EQ(file.bytes.substr(kLength, 5), "JXPRX");
  EXPECT_EQ(file.bytes.substr(kLength + 47, 27), "ABCDEFGHIJKLMNOPQRSTUVWXYZ\0"s);
}

TEST(LookupFile, BadLinesAreReported) {
  struct ErrorCase {
    const char* text;
    const char* error;
  };
  const ErrorCase cases[] = {
      {"lookups L.DAT\n  key 1 T L 6 6 \"A\"\n", "l.sgd:2: a column comes before any definition"},
      {"lookups L.DAT\n  definition \"JXPRXX\" 1 K\n", "l.sgd:2: the prefix is longer than 5 bytes"},
      {"lookups L.DAT version \"4.0100\"\n", "l.sgd:1: the version '4.0100' is longer than 5 bytes"},
      {"lookups L.DAT\n  definition \"JXPR\" 1 K\n    key 1 T L 6 6 \"ABCDEFGHIJKLMNOPQRSTUVWXYZ1\"\n",
       "l.sgd:3: the title is longer than 26 bytes"},
      {"lookups L.DAT\n  definition \"JXPR\" 1 K\n    key 1 T L 6 6\n",
       "l.sgd:3: usage: key FIELD TYPE JUST WIDTH LENGTH \"TITLE\" [index I] [pixels P]"},
      {"lookups L.DAT\n  definition \"JXPR\" 1 K\n    key 1 T L 6 6 \"A\"\n    key 2 T L 6 6 \"B\"\n"
       "    key 3 T L 6 6 \"C\"\n    key 4 T L 6 6 \"D\"\n    key 5 T L 6 6 \"E\"\n    key 6 T L 6 6 \"F\"\n",
       "l.sgd:8: a definition has at most five keys"},
      {"lookups L.DAT\n  definition \"JXPR\" 256 K\n", "l.sgd:2: the data file 256 is outside 0..255"},
      {"lookups L.DAT\n  rows 1\n", "l.sgd:2: unknown directive 'rows' in a lookups block"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    suitegen::Suite suite;
    suite.addDescription(c.text, "l.sgd");
    ASSERT_FALSE(suite.ok());
    EXPECT_EQ(suite.errors().front().text(), c.error);
  }
}

}  // namespace
