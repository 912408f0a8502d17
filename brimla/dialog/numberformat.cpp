#include "brimla/dialog/numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "brimla/data/amounts.h"
#include "platform/core/cformat.h"

namespace {

bool hasSignPosition(BYTE decimalByte) { return (decimalByte & noSignPosition) == 0; }

// The width the digits get: one place less with a sign position.
int digitWidth(BYTE width, bool signPosition) { return signPosition ? std::max(width - 1, 0) : width; }

void round(double& value, int decimals, char roundMode) {
  roundDecimal(&value, static_cast<std::int16_t>(decimals), roundMode);
  if (value == 0.0) value = 0.0;  // no "-0" for a negative value that rounds to zero
}

// The length of "%.0f" of the value without printing it below 10^15: the minus of a negative value (also of one
// that prints as "-0") and the digits of the value rounded to a whole number, half to even, as printf rounds
// the value's exact binary form.
int wholeNumberLength(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e15) return platform::formatInto(nullptr, 0, "%.0f", value);
  auto magnitude = static_cast<std::uint64_t>(std::fabs(std::nearbyint(value)));
  int length = std::signbit(value) ? 1 : 0;
  do {
    ++length;
    magnitude /= 10;
  } while (magnitude != 0);
  return length;
}

bool fits(double value, BYTE width, int decimals, bool signPosition) {
  return wholeNumberLength(value) + decimals + (signPosition ? 1 : 0) <= width;
}

// The overflow mark: width - 1 nines with the point where the decimals begin (when they leave room for it),
// then the sign.
void writeNines(char* dst, BYTE width, int decimals, bool negative) {
  if (width == 0) {
    dst[0] = '\0';
    return;
  }
  const int nines = width - 1;
  std::memset(dst, '9', static_cast<std::size_t>(nines));
  if (decimals > 0 && decimals + 2 <= width) dst[width - decimals - 2] = '.';
  dst[nines] = negative ? '-' : ' ';
  dst[nines + 1] = '\0';
}

}  // namespace

std::int16_t formatDecimal(double value, char* dst, BYTE width, BYTE decimalByte, char roundMode, BYTE trailingSign) {
  const int decimals = decimalByte & decimalPlacesMask;
  const bool signPosition = hasSignPosition(decimalByte);
  round(value, decimals, roundMode);
  if (!fits(value, width, decimals, signPosition)) {
    writeNines(dst, width, decimals, amountNegative(value));
    return -1;
  }
  const std::size_t size = static_cast<std::size_t>(width) + 2;
  const int field = digitWidth(width, signPosition);
  char sign = ' ';
  if (signPosition && value < 0.0) {
    value = -value;
    round(value, decimals, roundMode);
    sign = '-';
  }
  if (trailingSign != 0 && signPosition) {
    platform::formatInto(dst, size, "%*.*f%c", field, decimals, value, sign);
  } else {
    if (sign == '-') value = -value;
    platform::formatInto(dst, size, "%*.*f", field, decimals, value);
  }
  return 0;
}

std::int16_t formatLong(std::int32_t value, char* dst, BYTE width, BYTE decimalByte, BYTE trailingSign) {
  const bool signPosition = hasSignPosition(decimalByte);
  const int field = digitWidth(width, signPosition);
  const std::size_t size = static_cast<std::size_t>(std::max<int>(width, 10)) + 2;
  if (trailingSign != 0 && signPosition) {
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    platform::formatInto(dst, size, "%*.*lld%c", field, field, magnitude, value < 0 ? '-' : ' ');
  } else {
    platform::formatInto(dst, size, "%*.*ld", field, field, static_cast<long>(value));
  }
  return 0;
}

std::int16_t formatShort(std::int16_t value, char* dst, BYTE width, BYTE decimalByte, BYTE trailingSign) {
  const bool signPosition = hasSignPosition(decimalByte);
  const int field = digitWidth(width, signPosition);
  const std::size_t size = static_cast<std::size_t>(std::max<int>(width, 6)) + 1;
  if (trailingSign != 0 && signPosition) {
    if (value == INT16_MIN) {
      platform::formatInto(dst, size, "%*.*s-", field, field, "32768");
    } else {
      const int magnitude = value < 0 ? -value : value;
      platform::formatInto(dst, size, "%*.0f%c", field, static_cast<double>(magnitude), value < 0 ? '-' : ' ');
    }
  } else {
    platform::formatInto(dst, size, "%*.0f", field, static_cast<double>(value));
  }
  return 0;
}
