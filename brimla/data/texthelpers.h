// Trimming, upper-casing and justifying of NUL-terminated single-byte texts, in place unless a destination is named.
//
// A blank is a character whose signed 8-bit code is at most 32: the control characters, the space and every byte
// from 128 to 255. Only stripTrailingBlanks looks at spaces alone.
// Widths are capacities: a destination of width w holds w characters and the NUL, so it needs w + 1 bytes. The
// in-place justifiers work through a 255-byte temporary, so their width is at most 254 (a larger one is taken as
// 254); a negative width is 0. No helper writes past width + 1 bytes of its destination.
// Plain functions without state; any thread may call them on its own buffers.
#pragma once

#include <cstdint>

bool isBlankChar(char ch);

char* trimLeft(char* text);   // removes leading blanks; answers text
char* trimRight(char* text);  // removes trailing blanks; answers text
char* trimBoth(char* text);   // trimLeft, then trimRight; answers text

// Upper-cases the letters a-z as the C library does in the "C" locale, whatever the process locale; every other
// byte stays. Answers text.
char* upperCase(char* text);

// Writes source into destination justified to width by mode and answers destination:
//   'C': trims source on both sides in place and centres it in width blanks at offset (width - length) / 2; a source
//        at least as long as the width is cut to the width.
//   'L': trims source on the left in place; left-justified, blank-padded, cut to the width.
//   'R': trims source on the right in place; right-justified, blank-padded, cut to the width.
//   any other letter: left-justified, blank-padded, cut to the width, without trimming.
// destination and source must not overlap.
char* justifyText(char* destination, char* source, std::int16_t width, char mode);

// justifyText with mode 'L', 'R' or a padding mode (no trimming) through a temporary, copied back into text.
char* leftJustify(char* text, std::int16_t width);
char* rightJustify(char* text, std::int16_t width);
char* padText(char* text, std::int16_t width);

// Removes trailing spaces (' ' only); answers text.
char* stripTrailingBlanks(char* text);
