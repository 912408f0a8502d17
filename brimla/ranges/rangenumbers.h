// The number texts of the selection ranges, read and written without the process locale.
//
// Readers take a text as strtod and strtol (base 10) do in the C locale: white space first is skipped, one
// optional sign, then as much as forms a number; a text that holds none reads as 0. A double too large reads as
// HUGE_VAL with its sign, one too small as 0 or a subnormal; integers beyond 32 bits read as the nearest 32-bit
// limit. Plain functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

double leadingDouble(const char* text);
std::int32_t leadingLong(const char* text);

// The value as fixed-point text with `decimals` places (clamped to 0 to 7) into destination of `size` bytes,
// NUL-terminated; cut to the buffer.
void formatFixed(double value, int decimals, char* destination, std::size_t size);
