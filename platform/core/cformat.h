// printf-style formatting and number parsing in the "C" locale, whatever locale the process runs in:
// numbers in files, reports and controls never follow the user's locale.
#pragma once

#include <cstdarg>
#include <string>

namespace platform {

// The text that vsnprintf would produce under the "C" locale.
std::string formatV(const char* format, va_list args);
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// vsnprintf into a caller buffer under the "C" locale; answers vsnprintf's result.
int formatInto(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// strtod under the "C" locale.
double parseDouble(const char* text, char** end = nullptr);
// strtol under the "C" locale.
long parseLong(const char* text, char** end = nullptr, int base = 10);

}  // namespace platform
