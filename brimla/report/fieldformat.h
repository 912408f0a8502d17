// One field entry of a print layout turned into the text the report-line formatter copies into the line:
// fetchFieldValue gets the value (a bound layout variable, or a dictionary field of an open file's current
// record) and prints it by its type letter, width, decimals and zero and sign style; applyFieldFormat then
// applies the thousands separators, sign and currency styles to amounts and the date style to dates.
//
// Type letters: D and F amounts (doubles), I 16-bit, L 32-bit, J day numbers (a bound J variable is a
// double), T texts (a bound one zero-terminated), Y a byte (bound variables only). Other letters, and Y from a
// dictionary field, print nothing.
//
// Every text here stays within fieldTextSize - 1 characters (a width is at most 255), whatever the value.
// Number formatting never follows the process locale.
//
// Threads: fieldText is process-wide and used by the report's worker only, one field at a time.
#pragma once

#include <cstdint>

#include "brimla/report/layoutentry.h"

inline constexpr int fieldTextSize = 256;
extern char fieldText[fieldTextSize];

// The test pattern's mode, and the mode of a print flag (the formatter's flag taken as a signed byte).
inline constexpr std::int16_t testPatternMode = -2;
inline constexpr std::int16_t printFlagMode(signed char flag) { return static_cast<std::int16_t>(-3 - flag); }

// Fills fieldText for the field. Mode -2: width 'X's. Otherwise the value by the type; for D and F fields of
// style 'D' or 'F' the mode gives the sign of negative amounts: print flags 0 to 3 a trailing '-', "CR",
// parentheses, no sign; 4 to 7 the same for the negated amount; larger flags the negated amount with a
// trailing '-'. Style 'Z' prints nothing for 0 (D, F, I, L, J, Y), 'F' nothing for a zero amount.
// Answers 0 (fieldText possibly empty), or the failing look-up's or read's answer with fieldText unchanged:
// a variable the layout lacks (printlayout.h's messages), a dictionary field of a file set that is not open
// (message 12, "%sxx%02d.DAT" of prefix and file number, routine 38), a failed getField.
std::int16_t fetchFieldValue(const LayoutEntry* field, std::int16_t mode);

// Rewrites a non-blank text of a field entry (kind 3) in place, within width (text holds at least
// max(width, 18) + 1 bytes):
//  - type D with any of the separator, currency, positive or negative style bytes nonzero: the amount read
//    back from its digits, '.' and '-', printed with the decimals (bit 7 ignored) and separator style (1
//    "1,234.56", 2 "1.234,56", else none), the sign styles (negative: 0 trailing '-', 1 leading '-', 2 none,
//    3 "CR", 4 parentheses; positive: 1 "DR", 2 parentheses), the currency sign (1 '$', other nonzero values
//    that character) in front, right-aligned in width or cut to it;
//  - type J: the display-form date read back and written in the field's date style, blank-padded or cut to
//    width.
void applyFieldFormat(char* text, const LayoutEntry* field, std::int16_t width);

// Writes the day in one of the date styles 0 to 8 (any other style writes the empty text) and answers the
// length; text holds at least 19 bytes. Day 0 or below is no date.
std::int16_t formatDate(char* text, std::int32_t day, std::int16_t style);
