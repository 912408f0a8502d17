/*
 * Pins down how doubles are rounded to a number of decimals and compared with a tolerance of one
 * millionth. Tables of named cases run through the rounding functions, which change the value in
 * place, and through the comparison functions, which have to agree with each other. A second
 * rounding, done on printed text in printf_rounding, then serves as the reference: generated
 * values and hand-picked edges go through both, and the results have to match bit for bit.
 */
#include "brimla/data/amounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

// Mode 'N' is nearest and 'U' is up; any other letter truncates, as the cases with 'T' and 'x'
// show.
struct RoundCase {
  const char* name;
  double value;
  std::int16_t decimals;
  char mode;
  double expected;
};

void expectRoundings(std::span<const RoundCase> cases) {
  for (const RoundCase& c : cases) {
    double value = c.value;
    roundDecimal(&value, c.decimals, c.mode);
    // Exact equality is meant: the result has to be the very double that the expected literal
    // denotes, not one close to it. The sign of a zero goes unnoticed here, since 0.0 == -0.0; the
    // bitwise tests further down catch that.
    EXPECT_EQ(value, c.expected) << c.name << ": " << c.value << " at " << c.decimals << " '" << c.mode << "'";
  }
}

TEST(RoundDecimalTest, RoundsThroughTheFixedPointText) {
  // Digits are taken from the value printed with seven decimals. At two places 'U' turns 2.341
  // into 2.35 because the third digit is 1, but leaves 2.3401 at 2.34 because the third digit is
  // 0. 1.23456789 prints as 1.2345679, so at seven places even truncation gives the raised last
  // digit.
  const RoundCase cases[] = {
      {"half rounds up", 2.345, 2, 'N', 2.35},
      {"below half rounds down", 2.344, 2, 'N', 2.34},
      {"up on a nonzero next digit", 2.341, 2, 'U', 2.35},
      {"up looks only at the next digit", 2.3401, 2, 'U', 2.34},
      {"truncate drops digits", 2.349, 2, 'T', 2.34},
      {"unknown mode truncates", 2.349, 2, 'x', 2.34},
      {"half to a whole", 0.5, 0, 'N', 1.0},
      {"negative half away from zero", -0.5, 0, 'N', -1.0},
      {"negative up away from zero", -2.341, 2, 'U', -2.35},
      {"negative truncate toward zero", -2.349, 2, 'T', -2.34},
      {"one place", 1234.5678, 1, 'N', 1234.6},
      {"seven places nearest", 1.23456789, 7, 'N', 1.2345679},
      {"seven places truncate keeps the text", 1.23456789, 7, 'T', 1.2345679},
      {"zero stays zero", 0.0, 2, 'N', 0.0},
  };
  expectRoundings(cases);
}

TEST(RoundDecimalTest, CarriesPastTheFirstDigitAndTheSign) {
  // The text is at least 19 characters wide, padded with blanks on the left. 9.995 has blanks to
  // carry into, while 99999999999.5 fills the width exactly (11 digits, the point, 7 decimals), so
  // its carry needs a new character in front. With a minus sign, ten digits already fill it.
  const RoundCase cases[] = {
      {"carry into a new digit", 9.995, 2, 'N', 10.0},
      {"carry past the sign", -9.995, 2, 'N', -10.0},
      {"carry at the text width", 99999999999.5, 0, 'N', 100000000000.0},
      {"negative carry at the width", -9999999999.5, 0, 'N', -10000000000.0},
      {"negative up carry", -9999999999.1, 0, 'U', -10000000000.0},
      {"up carry through nines", 999.9999999, 6, 'U', 1000.0},
      {"beyond the width", 1e15 + 0.5, 0, 'N', 1e15 + 1.0},
  };
  expectRoundings(cases);
}

TEST(RoundDecimalTest, DecimalsAreClampedToZeroThroughSeven) {
  // At seven places no further digit is left to look at, so 30000 decimals with 'U' gives the same
  // 1.2345679 as nearest does.
  const RoundCase cases[] = {
      {"negative decimals are zero", 2.5, -1, 'N', 3.0},
      {"very negative decimals truncate", 2.5, -300, 'T', 2.0},
      {"eight decimals are seven", 1.23456789, 8, 'N', 1.2345679},
      {"huge decimals are seven", 1.23456789, 30000, 'U', 1.2345679},
  };
  expectRoundings(cases);
}

TEST(RoundDecimalTest, NanAndInfinityPassThrough) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  roundDecimal(&nan, 2, 'N');
  // NaN compares unequal even to itself, so the table helper with its EXPECT_EQ could not check
  // this.
  EXPECT_TRUE(std::isnan(nan));
  for (double infinite : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    double value = infinite;
    roundDecimal(&value, 2, 'N');
    EXPECT_EQ(value, infinite);
  }
}

// Unlike mode 'U', which looks at the next digit alone, this rounding goes up for a nonzero digit
// anywhere between the last kept place and the seventh: 2.0000001 at two places becomes 2.01. An
// eighth digit no longer counts, so 2.00000001 stays 2.0.
TEST(RoundUpStepwiseTest, AnyDigitUpToTheSeventhRoundsUp) {
  struct Case {
    const char* name;
    double value;
    std::int16_t decimals;
    double expected;
  } cases[] = {{"seventh digit rounds up", 2.0000001, 2, 2.01},
               {"third digit rounds up", 2.001, 2, 2.01},
               {"whole stays", 2.0, 2, 2.0},
               {"exact cents stay", 1.23, 2, 1.23},
               {"negative away from zero", -2.0000001, 2, -2.01},
               {"to a whole", 0.0000001, 0, 1.0},
               {"eighth digit is ignored", 2.00000001, 2, 2.0},
               {"seven places stay", 2.0000001, 7, 2.0000001}};
  for (const auto& c : cases) {
    double value = c.value;
    roundUpStepwise(&value, c.decimals);
    EXPECT_EQ(value, c.expected) << c.name << ": " << c.value << " at " << c.decimals;
  }
}

// A difference of exactly 1e-6 already counts, as 1e-6 against 0.0 shows. 1.000001 against 1.0 is
// equal all the same, because the subtraction in doubles comes out slightly below 1e-6.
TEST(CompareAmountsTest, DifferencesBelowOneMillionthAreEqual) {
  struct Case {
    const char* name;
    double a;
    double b;
    std::int16_t result;
  } cases[] = {{"half a millionth is equal", 1.0000005, 1.0, 0},
               {"two millionths greater", 1.000002, 1.0, 1},
               {"two millionths less", 1.0, 1.000002, -1},
               {"about one millionth is equal", 1.000001, 1.0, 0},
               {"zeros equal", 0.0, 0.0, 0},
               {"negative less", -5.0, 5.0, -1},
               {"positive greater", 5.0, -5.0, 1},
               {"one millionth over zero greater", 1e-6, 0.0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compareAmounts(c.a, c.b), c.result) << c.a << " vs " << c.b;
    // The three yes-or-no functions must follow from the same result, so exactly one of them holds
    // for each pair.
    EXPECT_EQ(amountsEqual(c.a, c.b), c.result == 0);
    EXPECT_EQ(amountGreater(c.a, c.b), c.result == 1);
    EXPECT_EQ(amountLess(c.a, c.b), c.result == -1);
  }
}

TEST(CompareAmountsTest, SignOfASingleAmount) {
  struct Case {
    const char* name;
    double x;
    bool positive;
    bool negative;
  } cases[] = {{"one millionth positive", 1e-6, true, false},
               {"below a millionth zero", 9e-7, false, false},
               {"minus one millionth negative", -1e-6, false, true},
               {"minus below a millionth zero", -9e-7, false, false},
               {"zero", 0.0, false, false},
               {"hundred positive", 100.0, true, false},
               {"minus a cent negative", -0.01, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(amountPositive(c.x), c.positive) << c.x;
    EXPECT_EQ(amountNegative(c.x), c.negative) << c.x;
    // Zero is whatever is neither positive nor negative, so 9e-7 counts as zero while 1e-6 does
    // not.
    EXPECT_EQ(amountZero(c.x), !c.positive && !c.negative) << c.x;
  }
}

// The rounding as first written, through printf's "%19.7lf" and strtod: the oracle of the one in use.
namespace printf_rounding {

// Adds increment to the digit at position and carries leftwards through the text. Returns how many
// characters were inserted, 0 or 1, so that the caller can move its cut along with the digits.
std::size_t addAndCarry(std::string& text, std::size_t position, int increment) {
  std::size_t i = position;
  for (;;) {
    char& ch = text[i];
    if (ch == '.') {
      if (i == 0) break;
      --i;
      continue;
    }
    // A carry that reaches the sign needs room for a digit. If a padding blank stands before the
    // sign, the sign moves there and its old place becomes a 0 to add to; at the very start of the
    // text the digit is inserted after the sign instead.
    if (ch == '-') {
      if (i == 0) {
        text.insert(1, 1, static_cast<char>('0' + increment));
        return 1;
      }
      text[i - 1] = '-';
      ch = '0';
    }
    // Padding blanks act as leading zeros: the carry out of " 9.995" turns the blank into a 1.
    if (ch == ' ') ch = '0';
    int digit = ch - '0' + increment;
    if (digit <= 9) {
      ch = static_cast<char>('0' + digit);
      return 0;
    }
    ch = static_cast<char>('0' + digit - 10);
    // Only the first digit gets the 5 or 9; from there on a plain 1 is carried.
    increment = 1;
    if (i == 0) break;
    --i;
  }
  // Reached when the carry runs out of the leftmost character, as in 99999999999.5, whose digits
  // fill the whole width.
  text.insert(0, 1, static_cast<char>('0' + increment));
  return 1;
}

double rounded(double value, int decimals, char mode) {
  // Infinity and NaN print without a decimal point, so the search for '.' below would find
  // nothing.
  if (!std::isfinite(value)) return value;
  const int places = std::clamp(decimals, 0, 7);
  // The largest double prints 309 digits before the point; with the sign, point, seven decimals
  // and terminator that is 319 bytes.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%19.7lf", value);
  std::string text = buffer;
  // Index of the first digit to drop, which is also the digit that the increment is added to.
  std::size_t cut = text.find('.') + 1 + static_cast<std::size_t>(places);
  // Adding 5 carries from a digit of 5 or more, adding 9 from a digit of 1 or more.
  const int increment = mode == 'N' ? 5 : mode == 'U' ? 9 : 0;
  // With seven places the cut is the end of the text, where there is no digit to add to.
  if (places < 7 && increment != 0) cut += addAndCarry(text, cut, increment);
  text.resize(cut);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace printf_rounding

// Values of every kind an amount field meets and the ones where text rounding is delicate: cents, halves and
// near-halves at each place, runs of nines that carry, negatives, values up to and beyond 10^11 (the width of
// the text), and doubles of any exponent.
std::vector<double> differentialValues(std::size_t count) {
  // The fixed seed makes a failing value come up again on the next run.
  std::mt19937_64 random(20270103);
  std::uniform_int_distribution<std::int64_t> cents(-100'000'000'000, 100'000'000'000);
  std::uniform_int_distribution<int> place(0, 8);
  std::uniform_int_distribution<int> exponent(-12, 25);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<double> values;
  values.reserve(count);
  while (values.size() < count) {
    const double scale = std::pow(10.0, place(random));
    const double halfStep = 0.5 / scale;
    // Each case appends exactly one value, so the remainder moves on and the six kinds take turns.
    switch (values.size() % 6) {
      case 0: values.push_back(static_cast<double>(cents(random)) / 100.0); break;
      case 1: values.push_back(std::round(unit(random) * 1e9) / scale + halfStep); break;
      // One representable step towards zero from the half, to tell a true tie from a value just
      // short of it.
      case 2: values.push_back(std::nextafter(std::round(unit(random) * 1e6) / scale + halfStep, 0.0)); break;
      // Just below a power of ten, such as 100000 - 0.005 = 99999.995, so that rounding carries
      // through a run of nines.
      case 3: values.push_back(std::copysign(std::pow(10.0, place(random) + 2) - halfStep, unit(random))); break;
      case 4: values.push_back(unit(random) * std::pow(10.0, exponent(random))); break;
      default: {
        // Random bits reach exponents that the other kinds do not; patterns that are NaN or
        // infinite are replaced.
        const double any = std::bit_cast<double>(random());
        values.push_back(std::isfinite(any) ? any : unit(random));
      }
    }
  }
  return values;
}

TEST(RoundDecimalTest, GivesThePrintfRoundingsAnswerForMillionsOfValues) {
  const std::vector<double> values = differentialValues(250'000);
  int mismatches = 0;
  for (const double original : values) {
    for (std::int16_t decimals = 0; decimals <= 7; ++decimals) {
      for (const char mode : {'N', 'U', 'T'}) {
        double value = original;
        roundDecimal(&value, decimals, mode);
        const double expected = printf_rounding::rounded(original, decimals, mode);
        // Comparing bits also tells 0.0 from -0.0, which a small negative value truncated to
        // "-0.00" yields.
        if (std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(expected)) continue;
        ADD_FAILURE() << std::hexfloat << original << " at " << decimals << " '" << mode << "': " << value
                      << " instead of " << expected;
        // Ends the test after twenty mismatches, since a broken rounding could otherwise report
        // millions.
        if (++mismatches == 20) return;
      }
    }
  }
}

TEST(RoundDecimalTest, GivesThePrintfRoundingsAnswerAtTheEdges) {
  const double largest = std::numeric_limits<double>::max();
  // 2.675 is stored slightly below its decimal value, yet prints as 2.6750000 and so rounds to
  // 2.68 at two places; rounding the binary value directly would give 2.67.
  const double edges[] = {0.0,         -0.0,        0.5,          -0.5,        0.05,        -0.05,
                          0.00000005,  -0.00000005, 0.00000015,   0.99999995,  -0.99999995, 9.9999999,
                          -9.9999999,  99999999999.99999, 1e11 - 0.5, -1e11 + 0.5, 1e15 + 0.5, 1e20,
                          -1e20,       largest,     -largest,     std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::min(), 123456789.125, -123456789.125, 2.675};
  for (const double original : edges) {
    // Runs one step past both ends of the 0 to 7 range, so the clamping is compared as well.
    for (std::int16_t decimals = -1; decimals <= 8; ++decimals) {
      for (const char mode : {'N', 'U', 'T', 'x'}) {
        double value = original;
        roundDecimal(&value, decimals, mode);
        const double expected = printf_rounding::rounded(original, decimals, mode);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
            << std::hexfloat << original << " at " << decimals << " '" << mode << "': " << value << " instead of "
            << expected;
      }
    }
  }
}

}  // namespace
