#include "brimla/ranges/rangenumbers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

const char* skipBlanks(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

}  // namespace

double leadingDouble(const char* text) {
  const char* start = skipBlanks(text);
  if (*start == '+') ++start;
  double value = 0.0;
  const auto [end, error] = std::from_chars(start, start + std::strlen(start), value);
  if (error == std::errc::result_out_of_range)
    return *start == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
  return error == std::errc() ? value : 0.0;
}

std::int32_t leadingLong(const char* text) {
  const char* start = skipBlanks(text);
  if (*start == '+') ++start;
  long long value = 0;
  const auto [end, error] = std::from_chars(start, start + std::strlen(start), value);
  if (error == std::errc::result_out_of_range) {
    return *start == '-' ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  }
  if (error != std::errc()) return 0;
  return static_cast<std::int32_t>(
      std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void formatFixed(double value, int decimals, char* destination, std::size_t size) {
  if (size == 0) return;
  char digits[400];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, std::clamp(decimals, 0, 7));
  const std::size_t length = error == std::errc() ? static_cast<std::size_t>(end - digits) : 0;
  const std::size_t kept = std::min(length, size - 1);
  std::memcpy(destination, digits, kept);
  destination[kept] = '\0';
}
