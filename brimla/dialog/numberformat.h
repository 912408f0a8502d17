// Numbers printed into a fixed width, for the data-bound fields and the report formatter.
//
// The decimal byte: bits 0-6 are the number of decimal places (ignored by the integer functions), bit 7
// (noSignPosition) means no sign position: the number gets the whole width and no place is kept for a sign.
// With a sign position the number takes one place less than the width and its sign character ('-' for a
// negative value, ' ' otherwise) goes after it when trailingSign is set; without trailingSign a negative
// value shows its own leading '-' inside the narrower field instead. Formatting never follows the process
// locale. A value wider than its field is printed whole (the integer functions) or as nines (formatDecimal).
//
// Plain functions over the caller's buffer; any thread.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"

inline constexpr BYTE noSignPosition = 0x80;
inline constexpr BYTE decimalPlacesMask = 0x7F;

// Rounds value to the decimals (roundDecimal with roundMode, amounts.h) and prints it with them:
//   - it fits when the whole number printed with "%.0f" (its minus sign included), the decimals and the sign
//     position take at most width places; the point is not counted, so a fitting number with decimals comes
//     out one character wider than width: dst holds width + 2 bytes. Answers 0.
//   - otherwise dst holds width - decimals - 2 nines, '.' (or one more '9' without decimals), the decimals
//     as nines and the sign character ('-' below -1e-6, else ' '): exactly width characters. When the
//     decimals leave no room for that (decimals + 2 above width) it is width - 1 nines and the sign
//     character. Answers -1.
// A negative value with a sign position is made positive and rounded again, so negative amounts round
// symmetrically.
std::int16_t formatDecimal(double value, char* dst, BYTE width, BYTE decimalByte, char roundMode, BYTE trailingSign);

// With a sign position and trailingSign: the magnitude zero-padded to the width ("%*.*ld"), then the sign
// character; otherwise the value zero-padded with its own leading '-'. The most negative value prints its full
// magnitude. Zero-padding a negative value without a sign position to the width takes width + 1 characters.
// dst holds at least max(width, 10) + 2 bytes. Answers 0.
std::int16_t formatLong(std::int32_t value, char* dst, BYTE width, BYTE decimalByte, BYTE trailingSign);

// With a sign position and trailingSign: the magnitude blank-padded to the width ("%*.0f"), then the sign
// character; -32768, whose magnitude is no 16-bit value, prints as at most width characters of "32768" and '-'.
// Otherwise the value blank-padded with its own leading '-'. dst holds at least max(width, 6) + 1 bytes.
// Answers 0.
std::int16_t formatShort(std::int16_t value, char* dst, BYTE width, BYTE decimalByte, BYTE trailingSign);
