// The stored forms suitegen writes, against values worked out by hand.
#include "tools/suitegen/encoding.h"

#include <gtest/gtest.h>

#include "tests/tools/hexbytes.h"

namespace {

using suitegen::Error;
using testbytes::fromHex;
using testbytes::toHex;

// Checks the encoders against tables of hand-worked values, with a loop that names the failing
// case, and expects Error for input that has no stored form. An IntegerCase carries the encoder as
// a function pointer, so one loop covers all three integer widths. Bytes are compared as hex text,
// which makes a failure read like a dump.
struct IntegerCase {
  const char* name;
  std::string (*encode)(long long);
  long long value;
  const char* bytes;
};

// Each width takes both its signed and its unsigned range, so different values can share bytes: -1
// as a byte gives ff, and 65535 in 16 bits gives the ff ff that -1 would have.
TEST(Encoding, IntegersAreBigEndianWithNegativesInTwosComplement) {
  const IntegerCase cases[] = {
      {"u8", suitegen::byteValue, 0x7F, "7f"},
      {"u8", suitegen::byteValue, -1, "ff"},
      {"i16", suitegen::big16, 12, "00 0c"},
      {"i16", suitegen::big16, 0x1234, "12 34"},
      {"i16", suitegen::big16, -2, "ff fe"},
      {"i16", suitegen::big16, -32768, "80 00"},
      {"i16", suitegen::big16, 65535, "ff ff"},
      {"i32", suitegen::big32, 123456, "00 01 e2 40"},
      {"i32", suitegen::big32, -100000, "ff fe 79 60"},
      {"i32", suitegen::big32, -2147483648LL, "80 00 00 00"},
      {"i32", suitegen::big32, 4294967295LL, "ff ff ff ff"},
  };
  for (const IntegerCase& c : cases) {
    // The expected text goes through fromHex and back so that its spacing cannot matter.
    EXPECT_EQ(toHex(c.encode(c.value)), toHex(fromHex(c.bytes))) << c.name << " " << c.value;
  }
}

// Each pair lies just outside the accepted range, for example 65536 and -32769 for 16 bits.
TEST(Encoding, IntegersOutsideTheirWidthAreRefused) {
  EXPECT_THROW(suitegen::byteValue(256), Error);
  EXPECT_THROW(suitegen::byteValue(-129), Error);
  EXPECT_THROW(suitegen::big16(65536), Error);
  EXPECT_THROW(suitegen::big16(-32769), Error);
  EXPECT_THROW(suitegen::big32(4294967296LL), Error);
  EXPECT_THROW(suitegen::big32(-2147483649LL), Error);
}

TEST(Encoding, DoublesAreLittleEndianIeee) {
  // 2.5 is 1.25 * 2, which is 0x4004000000000000, and the lowest byte comes first.
  EXPECT_EQ(toHex(suitegen::littleDouble(2.5)), "00 00 00 00 00 00 04 40");
  EXPECT_EQ(toHex(suitegen::littleDouble(1.0)), "00 00 00 00 00 00 f0 3f");
  EXPECT_EQ(toHex(suitegen::littleDouble(-0.1)), "9a 99 99 99 99 99 b9 bf");
}

// The extra day moves every date from March 1900 on: 1 March is 31 + 29 + 1 = 61, and 1901 starts
// at 367 instead of 366.
TEST(Encoding, DayNumbersCountFromFirstJanuary1900WithA1900LeapDay) {
  struct DayCase {
    const char* name;
    int year, month, day;
    std::int32_t number;
  };
  const DayCase cases[] = {
      {"first day", 1900, 1, 1, 1},
      {"end of January", 1900, 1, 31, 31},
      {"end of February 1900", 1900, 2, 28, 59},
      {"the 1900 leap day", 1900, 2, 29, 60},
      {"after it", 1900, 3, 1, 61},
      {"end of 1900", 1900, 12, 31, 366},
      {"start of 1901", 1901, 1, 1, 367},
      {"end of 1999", 1999, 12, 31, 36525},
      {"start of 2000", 2000, 1, 1, 36526},
      {"the 2000 leap day", 2000, 2, 29, 36585},
      {"end of 2026", 2026, 12, 31, 46387},
      {"last day", 2099, 12, 31, 73050},
  };
  for (const DayCase& c : cases) {
    EXPECT_EQ(suitegen::dayNumber(c.year, c.month, c.day), c.number)
        << c.name << ": " << c.year << "-" << c.month << "-" << c.day;
  }
}

// February 29 is accepted for 1900 but not for 1901, so the exception must stay tied to that
// single year.
TEST(Encoding, DatesThatDoNotExistOrLieOutsideTheRangeAreRefused) {
  const struct {
    const char* name;
    int year, month, day;
  } cases[] = {
      {"before 1900", 1899, 12, 31}, {"after 2099", 2100, 1, 1}, {"no leap day in 1901", 1901, 2, 29},
      {"April 31", 2026, 4, 31},     {"month 13", 2026, 13, 1},  {"month 0", 2026, 0, 1},
      {"day 0", 2026, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(suitegen::dayNumber(c.year, c.month, c.day), Error)
        << c.name << ": " << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(Encoding, FixedValuesCountTenThousandthsRoundedHalfAwayFromZero) {
  EXPECT_EQ(suitegen::fixedUnits(12.3456), 123456);
  EXPECT_EQ(suitegen::fixedUnits(-1.5), -15000);
  // 0.00004 is 0.4 units and becomes 0, while -0.00006 is -0.6 units and becomes -1.
  EXPECT_EQ(suitegen::fixedUnits(0.00004), 0);
  EXPECT_EQ(suitegen::fixedUnits(-0.00006), -1);
  EXPECT_EQ(suitegen::fixedUnits(214748.3647), 2147483647);
  // The units must fit a signed 32-bit number; this value would be 2147483648, one more than the
  // highest.
  EXPECT_THROW(suitegen::fixedUnits(214748.3648), Error);
  EXPECT_THROW(suitegen::fixedUnits(-214748.3649), Error);
}

TEST(Encoding, TextsBecomeWindows1252) {
  EXPECT_EQ(toHex(suitegen::windows1252("AZ az")), "41 5a 20 61 7a");
  EXPECT_EQ(toHex(suitegen::windows1252("Caf\u00e9 \u00a0\u00ff")), "43 61 66 e9 20 a0 ff");
  // These characters lie above U+00FF, yet Windows-1252 gives them bytes between 80 and 9f, so
  // they need a mapping; é above keeps its code e9.
  EXPECT_EQ(toHex(suitegen::windows1252("\u20ac\u201c\u201d\u2122\u0178")), "80 93 94 99 9f");
  EXPECT_THROW(suitegen::windows1252("\u4e2d"), Error);
  EXPECT_THROW(suitegen::windows1252("\xe9"), Error);          // Latin-1 byte, not UTF-8
  EXPECT_THROW(suitegen::windows1252("\xc3"), Error);          // cut short
  EXPECT_THROW(suitegen::windows1252("\xc0\xa9"), Error);      // overlong
}

TEST(Encoding, TextsArePaddedToTheirWidthAndNeverCut) {
  EXPECT_EQ(suitegen::padded("AB", 5), "AB   ");
  // The length is given because the plain literal would end at its first zero byte.
  EXPECT_EQ(suitegen::padded("AB", 4, '\0'), std::string("AB\0\0", 4));
  EXPECT_EQ(suitegen::padded("ABCDE", 5), "ABCDE");
  EXPECT_THROW(suitegen::padded("ABCDEF", 5), Error);
}

}  // namespace
