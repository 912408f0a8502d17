/*
 * Converts between texts and numbers for the range values, holding results to 32 bits or to the
 * caller's buffer.
 */
#include "brimla/ranges/rangenumbers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "platform/core/cformat.h"

double leadingDouble(const char* text) { return platform::parseDouble(text); }

std::int32_t leadingLong(const char* text) {
  return static_cast<std::int32_t>(std::clamp<long>(platform::parseLong(text), std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

void formatFixed(double value, int decimals, char* destination, std::size_t size) {
  if (size == 0) return;
  // Ample for the largest double: 309 digits, a sign, the point and 7 decimals.
  char digits[400];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, std::clamp(decimals, 0, 7));
  const std::size_t length = error == std::errc() ? static_cast<std::size_t>(end - digits) : 0;
  // Cuts from the right: 1234.5 with 2 decimals and size 5 becomes "1234".
  const std::size_t kept = std::min(length, size - 1);
  std::memcpy(destination, digits, kept);
  destination[kept] = '\0';
}
