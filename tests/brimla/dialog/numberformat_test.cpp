#include "brimla/dialog/numberformat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <span>
#include <string>

#include "brimla/data/amounts.h"

namespace {

constexpr BYTE kNoSign = noSignPosition;

struct DecimalCase {
  double value;
  BYTE width;
  BYTE decimalByte;
  char mode;
  BYTE trailing;
  const char* text;
  std::int16_t answer;
};

// Each output goes into a buffer of exactly width + 2 bytes, so a longer one is caught by the sanitizer.
void expectDecimals(std::span<const DecimalCase> cases) {
  for (const DecimalCase& c : cases) {
    std::string buffer(static_cast<std::size_t>(c.width) + 2, '#');
    const std::int16_t answer = formatDecimal(c.value, buffer.data(), c.width, c.decimalByte, c.mode, c.trailing);
    const std::string what = std::to_string(c.value) + " width " + std::to_string(c.width) + " decimals 0x" +
                             std::to_string(c.decimalByte) + " trailing " + std::to_string(c.trailing);
    EXPECT_EQ(std::string(buffer.c_str()), c.text) << what;
    EXPECT_EQ(answer, c.answer) << what;
  }
}

TEST(FormatDecimalTest, FitsWithASignPosition) {
  const DecimalCase cases[] = {
      {1234.56, 9, 2, 'N', 1, " 1234.56 ", 0},
      {1234.56, 9, 2, 'N', 0, " 1234.56", 0},     // the sign position narrows the field
      {-3.456, 8, 2, 'N', 0, "  -3.46", 0},
      {-3.456, 8, 2, 'N', 1, "   3.46-", 0},
      {1234.5, 5, 0, 'N', 1, "1235 ", 0},
      {12.0, 5, 2, 'N', 1, "12.00 ", 0},          // one wider than the width: the point is not counted
      {0.0, 4, 2, 'N', 1, "0.00 ", 0},
      {-2147483648.0, 14, 2, 'N', 1, "2147483648.00-", 0},
      {1.5, 15, 10, 'N', 1, "  1.5000000000 ", 0},  // more decimals than rounding keeps
  };
  expectDecimals(cases);
}

TEST(FormatDecimalTest, RoundsByModeAndSymmetricallyForNegativeValues) {
  const DecimalCase cases[] = {
      {2.345, 6, 2, 'N', 1, " 2.35 ", 0},  {-2.345, 6, 2, 'N', 1, " 2.35-", 0},
      {2.349, 6, 2, 'T', 1, " 2.34 ", 0},  {-2.349, 6, 2, 'T', 1, " 2.34-", 0},
      {2.341, 6, 2, 'U', 1, " 2.35 ", 0},  {-2.341, 6, 2, 'U', 0, "-2.35", 0},
      {-0.004, 6, 2, 'N', 1, " 0.00 ", 0},  // rounds to zero: no minus sign is left
      {-0.004, 6, 2, 'N', 0, " 0.00", 0},
      {0.5, 3, 0, 'N', 1, " 1 ", 0},       {-0.5, 3, 0, 'N', 1, " 1-", 0},
  };
  expectDecimals(cases);
}

TEST(FormatDecimalTest, WithoutASignPositionTheWholeWidthIsTheNumbers) {
  const DecimalCase cases[] = {
      {1234.56, 6, kNoSign | 2, 'N', 0, "1234.56", 0},
      {1234.56, 6, kNoSign | 2, 'N', 1, "1234.56", 0},  // no sign character to trail
      {-12.5, 7, kNoSign | 2, 'N', 1, " -12.50", 0},    // the minus counts among the places
      {-12.5, 5, kNoSign | 2, 'N', 0, "-12.50", 0},
      {123456.78, 8, kNoSign | 2, 'N', 0, "123456.78", 0},
      {-123456.78, 8, kNoSign | 2, 'N', 0, "9999.99-", -1},
  };
  expectDecimals(cases);
}

TEST(FormatDecimalTest, ANumberTooWideIsNinesOverTheWidth) {
  const DecimalCase cases[] = {
      {123456.78, 8, 2, 'N', 0, "9999.99 ", -1},
      {123456.78, 8, 2, 'N', 1, "9999.99 ", -1},
      {-123456.78, 8, 2, 'N', 1, "9999.99-", -1},
      {123456.0, 5, 0, 'N', 1, "9999 ", -1},   // without decimals one more nine instead of the point
      {-123456.0, 5, 0, 'N', 0, "9999-", -1},
      {9999.995, 7, 2, 'N', 1, "999.99 ", -1},  // rounds up to five digits
      {1e300, 20, 2, 'N', 1, "9999999999999999.99 ", -1},
      {5.0, 3, 2, 'N', 1, "99 ", -1},           // the decimals leave no room for the point
      {-5.0, 1, 2, 'N', 1, "-", -1},
      {5.0, 0, 0, 'N', 1, "", -1},
      {1.0, 1, 0, 'N', 1, " ", -1},
  };
  expectDecimals(cases);
}

// Whether an amount fits, against the rule as printf states it: the length of "%.0f" of the rounded amount
// (a "-0" counted as "0"), the decimals and the sign position within the width. Amounts of every size, many
// of them ties a rounding to a whole number meets.
TEST(FormatDecimalTest, FitsExactlyWhenTheWholeNumberLeavesRoomForDecimalsAndSign) {
  std::mt19937_64 random(20270103);
  std::uniform_int_distribution<int> exponent(-3, 17);
  std::uniform_int_distribution<int> halves(-4000, 4000);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  for (int i = 0; i < 20000; ++i) {
    const double value = i % 2 == 0 ? mantissa(random) * std::pow(10.0, exponent(random)) : halves(random) / 2.0;
    const BYTE width = static_cast<BYTE>(1 + i % 22);
    const int decimals = i % 5;
    const BYTE decimalByte = static_cast<BYTE>(decimals | (i % 3 == 0 ? noSignPosition : 0));
    double rounded = value;
    roundDecimal(&rounded, static_cast<std::int16_t>(decimals), 'N');
    if (rounded == 0.0) rounded = 0.0;
    char whole[400];
    const int length = std::snprintf(whole, sizeof whole, "%.0f", rounded);
    const bool fits = length + decimals + (i % 3 == 0 ? 0 : 1) <= width;
    std::string buffer(static_cast<std::size_t>(width) + 2, '#');
    EXPECT_EQ(formatDecimal(value, buffer.data(), width, decimalByte, 'N', 1), fits ? 0 : -1)
        << value << " width " << int{width} << " decimals 0x" << std::hex << int{decimalByte};
  }
}

struct IntegerCase {
  long long value;
  BYTE width;
  BYTE decimalByte;
  BYTE trailing;
  const char* text;
};

// formatLong and formatShort with the value in their own width.
using IntegerFormatter = std::int16_t (*)(long long value, char* dst, BYTE width, BYTE decimalByte, BYTE trailing);

void expectIntegers(std::span<const IntegerCase> cases, IntegerFormatter format) {
  for (const IntegerCase& c : cases) {
    char buffer[300];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(format(c.value, buffer, c.width, c.decimalByte, c.trailing), 0);
    EXPECT_STREQ(buffer, c.text) << c.value << " width " << int{c.width} << " trailing " << int{c.trailing};
  }
}

TEST(FormatLongTest, ZeroPaddedWithTheSignTrailingOrLeading) {
  const IntegerCase cases[] = {
      {42, 6, 0, 1, "00042 "},
      {-42, 6, 0, 1, "00042-"},
      {42, 6, 0, 0, "00042"},
      {-42, 6, 0, 0, "-00042"},
      {42, 6, 2, 1, "00042 "},                  // decimals are ignored
      {42, 6, kNoSign, 1, "000042"},
      {-42, 6, kNoSign, 1, "-000042"},
      {INT32_MIN, 12, 0, 1, "02147483648-"},    // the most negative value's magnitude
      {INT32_MIN, 6, 0, 1, "2147483648-"},
      {INT32_MIN, 12, 0, 0, "-02147483648"},
      {INT32_MIN, 4, kNoSign, 0, "-2147483648"},
      {-1, 20, kNoSign, 0, "-00000000000000000001"},  // the minus in front of the width's digits
      {INT32_MAX, 11, 0, 1, "2147483647 "},
      {0, 3, 0, 1, "00 "},
  };
  expectIntegers(cases, [](long long value, char* dst, BYTE width, BYTE decimalByte, BYTE trailing) {
    return formatLong(static_cast<std::int32_t>(value), dst, width, decimalByte, trailing);
  });
}

TEST(FormatShortTest, BlankPaddedWithTheSignTrailingOrLeading) {
  const IntegerCase cases[] = {
      {42, 6, 0, 1, "   42 "},
      {-42, 6, 0, 1, "   42-"},
      {42, 6, 0, 0, "   42"},
      {-42, 6, 0, 0, "  -42"},
      {-32768, 6, 0, 1, "32768-"},
      {-32768, 8, 0, 1, "  32768-"},
      {-32768, 4, 0, 1, "327-"},               // at most the field's width of its digits
      {-32768, 6, 0, 0, "-32768"},
      {-32768, 6, kNoSign, 1, "-32768"},
      {32767, 6, kNoSign, 1, " 32767"},
      {-32767, 6, 0, 1, "32767-"},
      {7, 1, 0, 1, "7 "},
  };
  expectIntegers(cases, [](long long value, char* dst, BYTE width, BYTE decimalByte, BYTE trailing) {
    return formatShort(static_cast<std::int16_t>(value), dst, width, decimalByte, trailing);
  });
}

}  // namespace
