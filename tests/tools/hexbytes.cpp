/*
 * Converts between raw bytes and hex text; a bad digit or an unpaired last one throws, so a
 * mistyped expectation fails its test.
 */
#include "tests/tools/hexbytes.h"

#include <stdexcept>

namespace testbytes {

namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("not a hex digit");
}

}  // namespace

std::string fromHex(std::string_view digits) {
  std::string bytes;
  // -1 means no first digit is waiting. Blanks leave it alone, so "4 1" also makes one byte.
  int high = -1;
  for (const char c : digits) {
    if (c == ' ' || c == '\n') continue;
    if (high < 0) {
      high = digitValue(c);
    } else {
      bytes += static_cast<char>(high * 16 + digitValue(c));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd number of hex digits");
  return bytes;
}

std::string toHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    // Without the unsigned step, bytes from 80 up could index kDigits negatively.
    const auto byte = static_cast<unsigned char>(c);
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

}  // namespace testbytes
