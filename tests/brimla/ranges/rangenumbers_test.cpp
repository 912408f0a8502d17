// The range number readers against the C library's own, and the fixed-point writer.
#include "brimla/ranges/rangenumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Each text goes through both readers and through strtod and strtol, so the expected values are
// computed and not written down. The texts cover signs, blanks, unfinished exponents, underflow,
// overflow, hexadecimal, infinities and NaN.
TEST(RangeNumbers, ReadLikeStrtodAndStrtolInTheCLocale) {
  // The oracle is the C library in the process's own locale, which a test program leaves at "C".
  ASSERT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
  const char* const texts[] = {
      "",
      "abc",
      "12",
      "  12.5",
      "\n\v\f\r\t 7.25",
      "+5",
      "-5",
      "+-5",
      "-+5",
      "- 5",
      "12abc",
      "1,5",
      "1 2",
      "007",
      ".5",
      "5.",
      "-.5e1",
      "1e",
      "1e+",
      "1.5e3x",
      "1e-400",
      "-1e-400",
      "1e-310",
      "4.9e-324",
      "1e400",
      "-1e400",
      "0x1A",
      "0x",
      "0x1p-2",
      "inf",
      "-Infinity",
      "nan",
      "nan(123)",
      "2147483647",
      "2147483648",
      "-2147483648",
      "-2147483649",
      "99999999999",
      "-99999999999",
      "9223372036854775808",
      "-9223372036854775809",
  };
  for (const char* text : texts) {
    const double expectedDouble = std::strtod(text, nullptr);
    // Bits are compared because == would take the -0.0 of "-1e-400" for 0.0 and would never find a
    // NaN equal to itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(leadingDouble(text)), std::bit_cast<std::uint64_t>(expectedDouble))
        << '"' << text << "\" reads " << leadingDouble(text) << ", strtod " << expectedDouble;
    // long has 32 bits on some platforms and 64 on others; the clamp gives one expectation for
    // both, so "2147483648" reads 2147483647.
    const long expectedLong = std::clamp<long>(std::strtol(text, nullptr, 10), std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(leadingLong(text), expectedLong) << '"' << text << '"';
  }
}

TEST(RangeNumbers, FixedPointTextHasTheClampedDecimalsAndFitsItsBuffer) {
  struct Case {
    double value;
    int decimals;
    std::size_t size;
    const char* text;
  };
  // Nine decimals are cut to 7 and -1 is raised to 0. A size of 4 leaves room for "123" and the
  // terminator, a size of 1 for the terminator alone.
  const Case cases[] = {
      {999999999.99, 2, 51, "999999999.99"}, {-7.6, 0, 51, "-8"},   {1.5, 9, 51, "1.5000000"},
      {-7.6, -1, 51, "-8"},                  {123.456, 2, 4, "123"}, {5, 1, 1, ""},
  };
  for (const Case& c : cases) {
    char text[64];
    // The filling holds no terminator, so the comparison succeeds only if formatFixed writes its
    // own.
    std::fill(std::begin(text), std::end(text), '#');
    formatFixed(c.value, c.decimals, text, c.size);
    EXPECT_STREQ(text, c.text) << c.value << " with " << c.decimals << " in " << c.size;
  }
}

}  // namespace
