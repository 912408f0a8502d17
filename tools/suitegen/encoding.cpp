/*
 * Turns numbers, texts and dates into the byte strings and counts that suite files store. The
 * integer encoders share bigEndian and differ only in width and range; windows1252 decodes one
 * UTF-8 character at a time and looks up its byte. Dates and fixed-point values become plain
 * integers here, which a caller then encodes with big32 or the like. Input without a stored form
 * throws Error before any result is returned.
 */
#include "tools/suitegen/encoding.h"

#include <array>
#include <cmath>
#include <cstring>

namespace suitegen {

namespace {

// The callers' ranges span the signed and the unsigned reading of the width, so two values can
// share one form: -1 and 65535 both give FF FF in two bytes. The cast to unsigned makes the shifts
// yield two's complement.
std::string bigEndian(long long value, int width, long long lowest, long long highest) {
  if (value < lowest || value > highest) {
    throw Error(std::to_string(value) + " does not fit in " + std::to_string(width * 8) + " bits");
  }
  const auto bits = static_cast<unsigned long long>(value);
  std::string bytes(static_cast<std::size_t>(width), '\0');
  for (int i = 0; i < width; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * (width - 1 - i))) & 0xFF);
  }
  return bytes;
}

// The code points of bytes 0x80-0x9F; 0 where the code page leaves the byte undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ASCII and U+00A0 to U+00FF keep their number; other characters are searched in the table, whose
// index plus 0x80 is the byte. U+20AC sits at index 0 and becomes 80. The zero entries cannot
// match by accident, since code 0 has returned before the loop.
char windows1252Byte(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == code) return static_cast<char>(0x80 + i);
  }
  // The five undefined bytes stand for themselves, as Windows converts them.
  if (code >= 0x80 && code <= 0x9F && kHighControls[code - 0x80] == 0) return static_cast<char>(code);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Builds the digits from the lowest up, with at least four of them, so U+0100 is not shown as
  // U+100.
  for (char32_t rest = code; rest != 0 || hex.size() < 4; rest >>= 4) hex.insert(hex.begin(), kDigits[rest & 0xF]);
  throw Error("the character U+" + hex + " has no Windows-1252 byte");
}

// Decodes one UTF-8 character at pos and advances pos past it.
char32_t nextCodePoint(std::string_view utf8, std::size_t& pos) {
  // The lead byte's high bits tell how many bytes follow. E2 82 AC has two: 02 becomes 82 and then
  // 20AC, six bits at a time. The caller must pass a pos inside the text.
  const auto lead = static_cast<unsigned char>(utf8[pos]);
  int extra = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    code = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    throw Error("the text is not valid UTF-8");
  }
  // Checked before the loop so that a character cut off at the end is not read beyond the text.
  if (pos + static_cast<std::size_t>(extra) >= utf8.size()) throw Error("the text is not valid UTF-8");
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(utf8[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) throw Error("the text is not valid UTF-8");
    code = (code << 6) | (next & 0x3F);
  }
  // The lowest code that needs each length, indexed by the number of following bytes. It refuses
  // overlong forms: C0 80 decodes to 0, which is below 80.
  static constexpr std::array<char32_t, 4> kShortest = {0, 0x80, 0x800, 0x10000};
  if (code < kShortest[static_cast<std::size_t>(extra)] || code > 0x10FFFF) {
    throw Error("the text is not valid UTF-8");
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return code;
}

// Without the century rule 1900 gets a 29 February, day number 60, and 1 March 1900 is 61. Within
// 1900-2099 no other year differs from the Gregorian calendar.
bool isLeapYear(int year) { return year % 4 == 0; }

// month must already be within 1..12, as it indexes the table; dayNumber tests it first in the
// same condition.
int daysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kLengths[static_cast<std::size_t>(month - 1)];
}

}  // namespace

std::string byteValue(long long value) { return bigEndian(value, 1, -128, 255); }

std::string big16(long long value) { return bigEndian(value, 2, -32768, 65535); }

std::string big32(long long value) { return bigEndian(value, 4, -2147483648LL, 4294967295LL); }

// Shifting the copied bits puts the low byte first whatever the host's own order is: 1.0 gives six
// zero bytes, then F0 3F.
std::string littleDouble(double value) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  std::string bytes(8, '\0');
  for (std::size_t i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

std::string windows1252(std::string_view utf8) {
  std::string bytes;
  std::size_t pos = 0;
  while (pos < utf8.size()) bytes += windows1252Byte(nextCodePoint(utf8, pos));
  return bytes;
}

// Widths count bytes, so the text must already be converted; in UTF-8 an accented letter would
// count twice.
std::string padded(std::string_view text, std::size_t width, char pad) {
  if (text.size() > width) {
    throw Error("a text of " + std::to_string(text.size()) + " characters does not fit in " +
                std::to_string(width));
  }
  std::string bytes(text);
  bytes.resize(width, pad);
  return bytes;
}

// Adds the days of the full years and full months before the date, then the day itself. 3 February
// 1901 is 366 + 31 + 3 = 400.
std::int32_t dayNumber(int year, int month, int day) {
  if (year < 1900 || year > 2099) throw Error("the year " + std::to_string(year) + " is outside 1900-2099");
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
    throw Error("there is no day " + std::to_string(day) + " in month " + std::to_string(month) + " of " +
                std::to_string(year));
  }
  std::int32_t days = 0;
  for (int y = 1900; y < year; ++y) days += isLeapYear(y) ? 366 : 365;
  for (int m = 1; m < month; ++m) days += daysInMonth(year, m);
  return days + day;
}

std::int32_t fixedUnits(double value) {
  const double units = std::round(value * 10000.0);
  // Must come before the cast, since converting a double outside the target's range is undefined
  // behaviour. isfinite also catches NaN, which would pass both comparisons.
  if (!std::isfinite(units) || units < -2147483648.0 || units > 2147483647.0) {
    throw Error("the fixed-point value does not fit in 32 bits of ten-thousandths");
  }
  return static_cast<std::int32_t>(units);
}

}  // namespace suitegen
