// Amounts: IEEE doubles, rounded through their fixed-point text form and compared with a tolerance of 1e-6.
// Plain functions without state; any thread may call them.
#pragma once

#include <cstdint>

// Round *value in place to decimals places (clamped to 0-7) through its seven-decimal fixed-point text, the digits
// "%19.7lf" gives in the "C" locale (made with std::to_chars, read back with std::from_chars, as strtod reads it).
// Mode 'N' adds 5 to the first dropped digit (half away from zero), 'U' adds 9 (away from zero when that digit is
// not 0; later digits are not looked at), any other letter cuts. A carry runs through every digit and may add one
// in front ("9.995" at 2 'N' is 10.00). With 7 decimals the value becomes its seven-decimal form. NaN and infinities
// are left as they are.
void roundDecimal(double* value, std::int16_t decimals, char mode);

// roundDecimal mode 'U' at 6, 5, ... down to decimals, so that any non-zero digit up to the seventh decimal rounds
// the value away from zero.
void roundUpStepwise(double* value, std::int16_t decimals);

// 1 when a - b is at least 1e-6, -1 when it is at most -1e-6, else 0 (the difference taken in double precision).
std::int16_t compareAmounts(double a, double b);

bool amountsEqual(double a, double b);   // compareAmounts gives 0
bool amountGreater(double a, double b);  // compareAmounts gives 1
bool amountLess(double a, double b);     // amountGreater(b, a)
bool amountPositive(double x);           // x >= 1e-6
bool amountNegative(double x);           // x <= -1e-6
bool amountZero(double x);               // neither positive nor negative
