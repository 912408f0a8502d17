// Stored forms of the values in suite files, encoded from their definitions alone: big-endian integers,
// doubles in the machine's little-endian order, blank-padded Windows-1252 texts, day numbers and
// fixed-point counts of ten-thousandths. Every function is pure and may be called from any thread; a
// value that has no stored form throws suitegen::Error with a message fit to show a user.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace suitegen {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One byte; value in -128..255.
std::string byteValue(long long value);
// Two bytes, most significant first; value in -32768..65535 (a negative one in two's complement).
std::string big16(long long value);
// Four bytes, most significant first; value in -2147483648..4294967295.
std::string big32(long long value);
// The eight bytes of an IEEE 754 double, least significant first (the suite's machines are little-endian).
std::string littleDouble(double value);

// UTF-8 text converted to Windows-1252; a character the code page lacks, or bad UTF-8, throws.
std::string windows1252(std::string_view utf8);
// A Windows-1252 text filled up to the width with the pad byte; a longer text throws.
std::string padded(std::string_view text, std::size_t width, char pad = ' ');

// The suite's day number of a calendar date: 1 is 1 January 1900 and 73050 is 31 December 2099; every year
// divisible by 4 is a leap year, 1900 included. A date that does not exist or lies outside 1900-2099 throws.
std::int32_t dayNumber(int year, int month, int day);

// A fixed-point value as its count of ten-thousandths, rounded half away from zero; beyond 32 bits throws.
std::int32_t fixedUnits(double value);

}  // namespace suitegen
