// Word wrap of a text into display lines of a fixed width, one line a call, for memo fields and notes.
//
// Plain function over the caller's buffers; any thread.
#pragma once

#include "platform/core/wintypes.h"

// Builds the line that starts at text[*position], never reading at or beyond index end:
//   - the zero byte, or reaching end, ends the line and the text (used up);
//   - a line feed ends the line and is not copied; a line that would be empty is a single blank;
//   - a single blank at the very start of a line (not the text's last character, with no blank right before
//     or after it) is skipped, and *position moves past it;
//   - when maxLength characters are in the line in the middle of a word (the last one copied and the next are
//     printable, 33 to 126) and a blank was copied into the line, the line is cut back to its last blank and
//     the next line starts after that blank; a word longer than the line is cut at maxLength.
// *position becomes the index where the line's text starts. Answers the index where the next line starts, or
// 0 when the text is used up (so also for a null text or one used up at *position; dst is then empty).
// dst, when not null, receives the line and its terminator: maxLength + 1 bytes, at least 2. A maxLength below
// 1 is taken as 1.
unsigned nextWrapLine(char* dst, short maxLength, const char* text, unsigned* position, unsigned end);
