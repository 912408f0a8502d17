// Day numbers and date texts.
//
// A day number is a signed 32-bit count: 1 is 1 January 1900, 36525 is 31 December 1999, 36526 is 1 January 2000 and
// 73050 is 31 December 2099; 0 or less is no date. Every year whose number within its century is divisible by 4 is a
// leap year, 1900 included (29 February 1900 is day 60); stored day numbers rely on this.
//
// A date text is eight characters and a NUL: two digits, separator, two digits, separator, two-digit year. The
// separator at offset 2 tells the century: one of '.' and '/' marks 2000-2099, the other 1900-1999.
//   - Stored form: month first, '.' marks 2000-2099 ("12/31/99" is 31 December 1999, "01.01.00" 1 January 2000).
//     Record fields, keys and internal texts use it.
//   - Display form: the user's order and separator (dateOrderOption, dateSeparatorOption).
// A conversion given a nonzero apply-settings flag works in the display form: it copies the user's options into the
// calling thread's active settings and puts them back to their resting state (month first, '.') on return. Without
// the flag it works with the active settings as they are, which at rest describe the stored form.
//
// Threads: the active settings and the text answered by dayToDateText belong to the calling thread, so the report
// worker and the window thread may convert at the same time. The user's options and the session date are
// process-wide; the session start sets them before other threads convert, and they are read-only afterwards.
// Texts are caller buffers of at least nine bytes unless said otherwise; pointers must not be null.
#pragma once

#include <cstdint>

// The user's date options, read by the session start from the terminal configuration (both start at 1).
// dateOrderOption: 2 = day first, any other value month first.
// dateSeparatorOption: 2 = '/' marks 2000-2099 and '.' 1900-1999; any other value '.' marks 2000-2099.
extern unsigned char dateOrderOption;
extern unsigned char dateSeparatorOption;

// The calling thread's active settings, used by every conversion: activeDateOrder 2 = day first (anything else
// month first); activeDateSeparator is the character that marks 2000-2099 (the other of '.' and '/' marks
// 1900-1999). At rest, and in every new thread: order 0 (month first) and '.'.
extern thread_local unsigned char activeDateOrder;
extern thread_local char activeDateSeparator;

// The session date: a stored-form date text (eight characters and a NUL) from the terminal configuration, filled by
// the session start through setSessionDateText. It dates a typed date that lacks a year. Until it is set it is
// "00/00/00". setSessionDateText copies at most eight characters of text.
const char* sessionDateText();
void setSessionDateText(const char* text);

// The day number of a date text; 0 when the first or second field is 0, the month is outside 1-12 or the day is
// outside 1-31.
std::int32_t dateTextToDay(const char* text, unsigned char applySettings);

// The date text of a day number in the calling thread's nine-byte buffer, overwritten by its next call.
// 73050 and above give 12, 31 and 99 joined by the 2000-2099 separator; 0 and below 00, 00 and 00 joined by the
// 1900-1999 separator.
const char* dayToDateText(std::int32_t day, unsigned char applySettings);

// Rewrite a stored-form text in display form, or a display-form text in stored form, in place; a text that is no
// date becomes 00, 00 and 00 joined by the target form's 1900-1999 separator. Answer the text.
char* dateTextToDisplay(char* text);
char* dateTextToStored(char* text);

// Split a display-form text into month, day and two-digit year; with a nonzero fullYear the year becomes 1900 + year
// or 2000 + year by the century separator at offset 2.
void dateTextToParts(const char* text, std::int16_t* month, std::int16_t* day, std::int16_t* year,
                     unsigned char fullYear);

// The calendar month, day and year of a day number (a two-digit year unless fullYear is nonzero).
void dayToParts(std::int32_t dayNumber, std::int16_t* month, std::int16_t* day, std::int16_t* year,
                unsigned char fullYear);

// Write month, day and year into destination in display form and answer destination. With a nonzero fullYear the
// year is 1900-2099; without it a two-digit year 0-99 of 2000-2099. A month outside 1-12, a day outside 1-31 or a
// year out of range writes 00, 00 and 00 joined by the display form's 1900-1999 separator.
char* partsToDateText(std::int16_t month, std::int16_t day, std::int16_t year, char* destination,
                      unsigned char fullYear);

// The day number of month, day and year (as for partsToDateText), also stored in *dayNumber when it is not null.
std::int32_t partsToDay(std::int16_t month, std::int16_t day, std::int16_t year, std::int32_t* dayNumber,
                        unsigned char fullYear);

// Complete a date the user typed, in place: "." is the session date; four digits are month and day, five
// characters month, separator, day; six digits month, day, year; eight characters a full date. A missing year is the
// session date's. A valid date is written in the active order; anything else becomes 00, 00 and 00 joined by the
// 1900-1999 separator.
void normalizeDateText(char* text, unsigned char applySettings);
