// The identity of the module this copy of the framework is linked into: written once, by the module object's
// constructor before anything else of the framework runs, and read everywhere after (data-file names, the
// rights check, the error display, window titles). Until then the texts are empty and the number 0.
#pragma once

#include <cstdint>

inline constexpr std::size_t programNameSize = 52;    // up to 51 characters and NUL
inline constexpr std::size_t modulePrefixSize = 8;    // 4 characters and NUL
inline constexpr std::size_t programVersionSize = 8;  // up to 7 characters and NUL

extern char programName[programNameSize];
extern char modulePrefix[modulePrefixSize];
extern char programVersion[programVersionSize];
extern std::uint8_t programNumber;

// Sets the four globals, each text cut to its buffer and terminated.
void setModuleIdentity(const char* name, const char* prefix, const char* version, std::uint8_t number);
