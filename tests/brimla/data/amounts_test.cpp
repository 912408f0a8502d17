/*
 * Checks the rounding and comparison of double amounts against tables of expected answers. The
 * rounding functions change the double behind their pointer, so the table loops hand them a copy
 * and keep the input for the failure message. Results are compared exactly, without a tolerance.
 * One expected value per comparison row also fixes the answers of the boolean helpers.
 */
#include "brimla/data/amounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>

namespace {

struct RoundCase {
  double value;
  std::int16_t decimals;
  char mode;
  double expected;
};

void expectRoundings(std::span<const RoundCase> cases) {
  for (const RoundCase& c : cases) {
    double value = c.value;
    roundDecimal(&value, c.decimals, c.mode);
    EXPECT_EQ(value, c.expected) << c.value << " at " << c.decimals << " '" << c.mode << "'";
  }
}

TEST(RoundDecimalTest, RoundsThroughTheFixedPointText) {
  // Mode 'U' looks at the first dropped digit only: 2.341 becomes 2.35, but 2.3401 gives 2.34. A
  // mode such as 'x' cuts like 'T'. At seven decimals even 'T' gives 1.2345679, because the text
  // is already rounded to seven decimals.
  const RoundCase cases[] = {
      {2.345, 2, 'N', 2.35},
      {2.344, 2, 'N', 2.34},
      {2.341, 2, 'U', 2.35},
      {2.3401, 2, 'U', 2.34},
      {2.349, 2, 'T', 2.34},
      {2.349, 2, 'x', 2.34},
      {0.5, 0, 'N', 1.0},
      {-0.5, 0, 'N', -1.0},
      {-2.341, 2, 'U', -2.35},
      {-2.349, 2, 'T', -2.34},
      {1234.5678, 1, 'N', 1234.6},
      {1.23456789, 7, 'N', 1.2345679},
      {1.23456789, 7, 'T', 1.2345679},
      {0.0, 2, 'N', 0.0},
  };
  expectRoundings(cases);
}

TEST(RoundDecimalTest, CarriesPastTheFirstDigitAndTheSign) {
  // The double nearest to 9.995 lies slightly below it, yet its seven-decimal text reads
  // 9.9950000, so 'N' rounds up and the carry adds a digit.
  const RoundCase cases[] = {
      {9.995, 2, 'N', 10.0},
      {-9.995, 2, 'N', -10.0},
      {99999999999.5, 0, 'N', 100000000000.0},
      {-9999999999.5, 0, 'N', -10000000000.0},
      {-9999999999.1, 0, 'U', -10000000000.0},
      {999.9999999, 6, 'U', 1000.0},
      {1e15 + 0.5, 0, 'N', 1e15 + 1.0},
  };
  expectRoundings(cases);
}

TEST(RoundDecimalTest, DecimalsAreClampedToZeroThroughSeven) {
  const RoundCase cases[] = {
      {2.5, -1, 'N', 3.0},
      {2.5, -300, 'T', 2.0},
      {1.23456789, 8, 'N', 1.2345679},
      {1.23456789, 30000, 'U', 1.2345679},
  };
  expectRoundings(cases);
}

TEST(RoundDecimalTest, NanAndInfinityPassThrough) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  roundDecimal(&nan, 2, 'N');
  // NaN is unequal to itself, so EXPECT_EQ would fail here.
  EXPECT_TRUE(std::isnan(nan));
  for (double infinite : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    double value = infinite;
    roundDecimal(&value, 2, 'N');
    EXPECT_EQ(value, infinite);
  }
}

// Unlike mode 'U', a nonzero digit anywhere through the seventh decimal raises the result:
// 2.0000001 becomes 2.01, while 2.00000001 gives 2.0.
TEST(RoundUpStepwiseTest, AnyDigitUpToTheSeventhRoundsUp) {
  struct Case {
    double value;
    std::int16_t decimals;
    double expected;
  } cases[] = {{2.0000001, 2, 2.01}, {2.001, 2, 2.01}, {2.0, 2, 2.0},  {1.23, 2, 1.23},
               {-2.0000001, 2, -2.01}, {0.0000001, 0, 1.0}, {2.00000001, 2, 2.0}, {2.0000001, 7, 2.0000001}};
  for (const auto& c : cases) {
    double value = c.value;
    roundUpStepwise(&value, c.decimals);
    EXPECT_EQ(value, c.expected) << c.value << " at " << c.decimals;
  }
}

// A difference of 1e-6 itself counts, as 1e-6 against 0.0 shows. 1.000001 against 1.0 answers 0
// because the subtraction in doubles gives slightly less than 1e-6.
TEST(CompareAmountsTest, DifferencesBelowOneMillionthAreEqual) {
  struct Case {
    double a;
    double b;
    std::int16_t result;
  } cases[] = {{1.0000005, 1.0, 0}, {1.000002, 1.0, 1}, {1.0, 1.000002, -1}, {1.000001, 1.0, 0},
               {0.0, 0.0, 0},       {-5.0, 5.0, -1},    {5.0, -5.0, 1},      {1e-6, 0.0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(compareAmounts(c.a, c.b), c.result) << c.a << " vs " << c.b;
    EXPECT_EQ(amountsEqual(c.a, c.b), c.result == 0);
    EXPECT_EQ(amountGreater(c.a, c.b), c.result == 1);
    EXPECT_EQ(amountLess(c.a, c.b), c.result == -1);
  }
}

TEST(CompareAmountsTest, SignOfASingleAmount) {
  struct Case {
    double x;
    bool positive;
    bool negative;
  } cases[] = {{1e-6, true, false}, {9e-7, false, false}, {-1e-6, false, true}, {-9e-7, false, false},
               {0.0, false, false}, {100.0, true, false}, {-0.01, false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(amountPositive(c.x), c.positive) << c.x;
    EXPECT_EQ(amountNegative(c.x), c.negative) << c.x;
    EXPECT_EQ(amountZero(c.x), !c.positive && !c.negative) << c.x;
  }
}

}  // namespace
