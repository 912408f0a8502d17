#include "brimla/data/amounts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr double kTolerance = 0.000001;
constexpr int kMaxDecimals = 7;
// The longest fixed text of a double with seven decimals: sign, 309 integer digits, point, decimals.
constexpr std::size_t kFixedTextSize = 1 + 309 + 1 + kMaxDecimals;

int roundingIncrement(char mode) {
  if (mode == 'N') return 5;
  if (mode == 'U') return 9;
  return 0;
}

// Adds increment to the digit at position and carries left through the digits of text (which starts at first),
// skipping the point; a carry out of the leftmost digit puts a new digit in front of it, after the minus sign of a
// negative number. The byte before first must be free for that. Answers where the text starts then.
char* addAndCarry(char* first, char* position, int increment) {
  for (char* at = position; at >= first; --at) {
    if (*at == '.') continue;
    if (*at == '-') {
      at[-1] = '-';
      *at = static_cast<char>('0' + increment);
      return first - 1;
    }
    const int digit = *at - '0' + increment;
    if (digit <= 9) {
      *at = static_cast<char>('0' + digit);
      return first;
    }
    *at = static_cast<char>('0' + digit - 10);
    increment = 1;
  }
  first[-1] = static_cast<char>('0' + increment);
  return first - 1;
}

// The value of a fixed-point text; one beyond the doubles reads as an infinity of its sign, as strtod reads it.
double parseFixed(const char* first, const char* last) {
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
  if (error == std::errc::result_out_of_range) return *first == '-' ? -HUGE_VAL : HUGE_VAL;
  return value;
}

}  // namespace

void roundDecimal(double* value, std::int16_t decimals, char mode) {
  if (!std::isfinite(*value)) return;
  const int places = std::clamp<int>(decimals, 0, kMaxDecimals);
  char text[1 + kFixedTextSize];
  char* first = text + 1;  // room for a carry in front
  const char* const end =
      std::to_chars(first, text + sizeof text, *value, std::chars_format::fixed, kMaxDecimals).ptr;
  char* cut = std::find(first, const_cast<char*>(end), '.') + 1 + places;
  const int increment = roundingIncrement(mode);
  if (places < kMaxDecimals && increment != 0) first = addAndCarry(first, cut, increment);
  *value = parseFixed(first, cut);
}

void roundUpStepwise(double* value, std::int16_t decimals) {
  int lowest = std::max<int>(decimals, 0);
  for (int places = kMaxDecimals - 1; places >= lowest; --places) {
    roundDecimal(value, static_cast<std::int16_t>(places), 'U');
  }
}

std::int16_t compareAmounts(double a, double b) {
  double difference = a - b;
  if (difference >= kTolerance) return 1;
  if (difference <= -kTolerance) return -1;
  return 0;
}

bool amountsEqual(double a, double b) { return compareAmounts(a, b) == 0; }
bool amountGreater(double a, double b) { return compareAmounts(a, b) == 1; }
bool amountLess(double a, double b) { return amountGreater(b, a); }
bool amountPositive(double x) { return x >= kTolerance; }
bool amountNegative(double x) { return x <= -kTolerance; }
bool amountZero(double x) { return !amountPositive(x) && !amountNegative(x); }
