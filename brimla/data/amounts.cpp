#include "brimla/data/amounts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/cformat.h"

namespace {

constexpr double kTolerance = 0.000001;
constexpr int kMaxDecimals = 7;

int roundingIncrement(char mode) {
  if (mode == 'N') return 5;
  if (mode == 'U') return 9;
  return 0;
}

// Add increment to the digit at position and carry left through the digits, skipping the point; blanks become
// digits, a minus sign moves left before the digit it gives way to, and a carry out of the leftmost digit puts a
// new digit in front. Answers the number of characters put in front (0 or 1).
std::size_t addAndCarry(std::string& text, std::size_t position, int increment) {
  std::size_t i = position;
  for (;;) {
    char& ch = text[i];
    if (ch == '.') {
      if (i == 0) break;
      --i;
      continue;
    }
    if (ch == '-') {
      if (i == 0) {
        text.insert(1, 1, static_cast<char>('0' + increment));
        return 1;
      }
      text[i - 1] = '-';
      ch = '0';
    }
    if (ch == ' ') ch = '0';
    int digit = ch - '0' + increment;
    if (digit <= 9) {
      ch = static_cast<char>('0' + digit);
      return 0;
    }
    ch = static_cast<char>('0' + digit - 10);
    increment = 1;
    if (i == 0) break;
    --i;
  }
  text.insert(0, 1, static_cast<char>('0' + increment));
  return 1;
}

}  // namespace

void roundDecimal(double* value, std::int16_t decimals, char mode) {
  if (!std::isfinite(*value)) return;
  int places = std::clamp<int>(decimals, 0, kMaxDecimals);
  std::string text = platform::format("%19.7lf", *value);
  std::size_t cut = text.find('.') + 1 + static_cast<std::size_t>(places);
  int increment = roundingIncrement(mode);
  if (places < kMaxDecimals && increment != 0) cut += addAndCarry(text, cut, increment);
  text.resize(cut);
  *value = platform::parseDouble(text.c_str());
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
