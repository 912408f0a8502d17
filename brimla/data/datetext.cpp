/*
 * Converts between date texts and day numbers and splits or joins their calendar parts. The day
 * number is the common middle: rewriting a text from one form to the other reads it with
 * dateTextToDay and writes it with dayToDateText, and the apply flag of each half picks the form.
 * UserSettingsScope holds the user's options in the thread's active settings during such a half.
 * normalizeDateText stays off this path and checks the typed fields directly.
 */
#include "brimla/data/datetext.h"

#include <cstring>
#include <utility>

#include "platform/core/cformat.h"

unsigned char dateOrderOption = 1;
unsigned char dateSeparatorOption = 1;

thread_local unsigned char activeDateOrder = 0;
thread_local char activeDateSeparator = '.';

namespace {

constexpr int kDateTextSize = 9;
constexpr int kDateTextLength = kDateTextSize - 1;
// Both limits count a leap year every fourth year from 1900 on: 100 * 365 + 25 = 36525 for one
// century, 200 * 365 + 50 = 73050 for two.
constexpr std::int32_t kLastDay = 73050;
constexpr std::int32_t kLastDayOf1900s = 36525;

// Entry 0 is a filler, so a month 1-12 indexes both tables directly; February stands at 28 days
// and the code using the tables adds the leap day.
constexpr int kDaysBeforeMonth[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kDaysInMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

char sessionDate[kDateTextSize] = "00/00/00";
thread_local char dayText[kDateTextSize];

bool isLeapYear(int year) { return year % 4 == 0; }

int monthLength(int month, int year) { return month == 2 && isLeapYear(year) ? 29 : kDaysInMonth[month]; }

bool isMonth(int month) { return month >= 1 && month <= 12; }
bool isDayOfMonth(int day) { return day >= 1 && day <= 31; }

bool isDateSeparator(char ch) { return ch == '.' || ch == '/'; }

char otherSeparator() { return activeDateSeparator == '.' ? '/' : '.'; }

bool dayFirst() { return activeDateOrder == 2; }

// The number in the leading digits of text[begin, end); a non-digit ends it.
int leadingNumber(const char* text, std::size_t begin, std::size_t end) {
  int value = 0;
  // A begin at or past end gives 0 without reading text, so a field that a short text lacks counts
  // as 0.
  for (std::size_t i = begin; i < end && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// The active settings with the user's options while a conversion given the apply flag runs; on every way out they
// return to their resting state (month first, '.').
class UserSettingsScope {
 public:
  explicit UserSettingsScope(unsigned char applySettings) : applied_(applySettings != 0) {
    if (!applied_) return;
    activeDateOrder = dateOrderOption;
    activeDateSeparator = dateSeparatorOption == 2 ? '/' : '.';
  }
  // Goes back to fixed resting values, not to those found on entry, so scopes must follow each
  // other and never nest.
  ~UserSettingsScope() {
    if (!applied_) return;
    activeDateOrder = 0;
    activeDateSeparator = '.';
  }
  UserSettingsScope(const UserSettingsScope&) = delete;
  UserSettingsScope& operator=(const UserSettingsScope&) = delete;

 private:
  bool applied_;
};

// "%02d%c%02d%c%02d" with the two fields in the active order.
void writeDateText(char* text, int month, int day, char separator, int year) {
  if (dayFirst()) std::swap(month, day);
  platform::formatInto(text, kDateTextSize, "%02d%c%02d%c%02d", month, separator, day, separator, year);
}

void writeNoDate(char* text) {
  platform::formatInto(text, kDateTextSize, "00%c00%c00", otherSeparator(), otherSeparator());
}

// Day number of a year counted from 1900 (0-199), a month 1-12 and a day.
std::int32_t dayNumberOf(int year, int month, int day) {
  // For a later year, (year - 1) / 4 counts the leap years after 1900 that are already over and
  // the + 1 is 1900 itself. 1 January 2000 is year 100: 36500 + 24 + 1, plus day 1, gives 36526.
  std::int32_t days = year == 0 ? 0 : year * 365 + (year - 1) / 4 + 1;
  days += day + kDaysBeforeMonth[month];
  if (month >= 3 && isLeapYear(year)) ++days;
  return days;
}

void copyDateText(char* destination, const char* source) {
  std::memcpy(destination, source, kDateTextLength);
  destination[kDateTextLength] = '\0';
}

}  // namespace

const char* sessionDateText() { return sessionDate; }

void setSessionDateText(const char* text) {
  std::size_t length = strnlen(text, kDateTextLength);
  std::memset(sessionDate, 0, sizeof sessionDate);
  std::memcpy(sessionDate, text, length);
}

std::int32_t dateTextToDay(const char* text, unsigned char applySettings) {
  UserSettingsScope settings(applySettings);
  std::size_t length = strnlen(text, kDateTextLength);
  int first = leadingNumber(text, 0, length);
  int second = leadingNumber(text, 3, length);
  int year = leadingNumber(text, 6, length);
  if (first == 0 || second == 0) return 0;
  // Years count from 1900 here: at rest "01.01.00" becomes year 100, while "12/31/99" stays 99.
  if (length > 2 && text[2] == activeDateSeparator) year += 100;
  int month = second;
  int day = first;
  if (!dayFirst()) std::swap(month, day);
  // The day is held against 31, not against the month's length, so a surplus runs on: "02/30/99"
  // gives the day number of 2 March 1999.
  if (!isMonth(month) || !isDayOfMonth(day)) return 0;
  return dayNumberOf(year, month, day);
}

const char* dayToDateText(std::int32_t day, unsigned char applySettings) {
  UserSettingsScope settings(applySettings);
  if (day >= kLastDay) {
    writeDateText(dayText, 12, 31, activeDateSeparator, 99);
    return dayText;
  }
  if (day <= 0) {
    writeNoDate(dayText);
    return dayText;
  }
  char separator = otherSeparator();
  std::int32_t remaining = day;
  // From here on the count is within one century and the separator alone tells which: day 36526
  // becomes 1 with the 2000-2099 separator.
  if (remaining > kLastDayOf1900s) {
    remaining -= kLastDayOf1900s;
    separator = activeDateSeparator;
  }
  int year = 0;
  for (;;) {
    int yearLength = isLeapYear(year) ? 366 : 365;
    if (remaining <= yearLength) break;
    remaining -= yearLength;
    ++year;
  }
  int month = 1;
  while (remaining > monthLength(month, year)) {
    remaining -= monthLength(month, year);
    ++month;
  }
  writeDateText(dayText, month, static_cast<int>(remaining), separator, year);
  return dayText;
}

// The inner call reads with the active settings, the stored form at rest, and ends before the
// outer one applies the user's options. The result passes through dayText, so an earlier answer of
// dayToDateText is overwritten.
char* dateTextToDisplay(char* text) {
  copyDateText(text, dayToDateText(dateTextToDay(text, 0), 1));
  return text;
}

char* dateTextToStored(char* text) {
  copyDateText(text, dayToDateText(dateTextToDay(text, 1), 0));
  return text;
}

void dateTextToParts(const char* text, std::int16_t* month, std::int16_t* day, std::int16_t* year,
                     unsigned char fullYear) {
  std::size_t length = strnlen(text, kDateTextLength);
  int first = leadingNumber(text, 0, length);
  int second = leadingNumber(text, 3, length);
  int twoDigitYear = leadingNumber(text, 6, length);
  // Uses the options directly, since the active settings describe the stored form at rest. The
  // fields are not checked, so "00/00/00" gives zeros.
  if (dateOrderOption == 2) std::swap(first, second);
  *month = static_cast<std::int16_t>(first);
  *day = static_cast<std::int16_t>(second);
  if (fullYear == 0) {
    *year = static_cast<std::int16_t>(twoDigitYear);
    return;
  }
  char separatorOf2000s = dateSeparatorOption == 2 ? '/' : '.';
  bool in2000s = length > 2 && text[2] == separatorOf2000s;
  *year = static_cast<std::int16_t>((in2000s ? 2000 : 1900) + twoDigitYear);
}

void dayToParts(std::int32_t dayNumber, std::int16_t* month, std::int16_t* day, std::int16_t* year,
                unsigned char fullYear) {
  char text[kDateTextSize];
  // Written with the user's options because dateTextToParts reads the display form. A day number
  // of 0 or less ends as month 0, day 0 and year 0, or 1900 as a full year.
  copyDateText(text, dayToDateText(dayNumber, 1));
  dateTextToParts(text, month, day, year, fullYear);
}

char* partsToDateText(std::int16_t month, std::int16_t day, std::int16_t year, char* destination,
                      unsigned char fullYear) {
  bool yearInRange = fullYear != 0 ? year >= 1900 && year <= 2099 : year >= 0 && year <= 99;
  if (!isMonth(month) || !isDayOfMonth(day) || !yearInRange) {
    copyDateText(destination, "00/00/00");
    return dateTextToDisplay(destination);
  }
  // The text is first built in stored form: 1999 becomes '/' and 99, 2024 becomes '.' and 24, and
  // a two-digit year keeps the '.'.
  char separator = '.';
  int twoDigitYear = year;
  if (fullYear != 0) {
    separator = year < 2000 ? '/' : '.';
    twoDigitYear = year < 2000 ? year - 1900 : year - 2000;
  }
  platform::formatInto(destination, kDateTextSize, "%02d%c%02d%c%02d", month, separator, day, separator, twoDigitYear);
  return dateTextToDisplay(destination);
}

std::int32_t partsToDay(std::int16_t month, std::int16_t day, std::int16_t year, std::int32_t* dayNumber,
                        unsigned char fullYear) {
  char text[kDateTextSize];
  std::int32_t days = dateTextToDay(partsToDateText(month, day, year, text, fullYear), 1);
  if (dayNumber != nullptr) *dayNumber = days;
  return days;
}

namespace {

// The typed text replaced by the session date in the active settings.
void takeSessionDate(char* text, bool sessionIn2000s) {
  copyDateText(text, sessionDate);
  // The stored separators are replaced by the active ones, then the digit pairs change places:
  // with day first and '/' for 2000-2099, "12.31.24" becomes "31/12/24".
  text[2] = text[5] = sessionIn2000s ? activeDateSeparator : otherSeparator();
  if (dayFirst()) {
    std::swap(text[0], text[3]);
    std::swap(text[1], text[4]);
  }
}

struct TypedDate {
  bool valid = false;
  int first = 0;
  int second = 0;
  bool yearKnown = false;
  int year = 0;
  char separator = '/';
};

// The fields of a typed text by its length; the separator marks 2000-2099 when the session date (four and six
// digits) or the typed separator (five and eight characters) says so.
TypedDate readTypedDate(const char* text, bool sessionIn2000s) {
  TypedDate typed;
  typed.separator = otherSeparator();
  // The bound is nine, not eight, so a longer text counts as nine and is refused instead of
  // passing as a full date.
  std::size_t length = strnlen(text, kDateTextSize);
  typed.first = leadingNumber(text, 0, 2);
  switch (length) {
    case 4:
    case 6:
      typed.second = leadingNumber(text, 2, 4);
      if (length == 6) {
        typed.yearKnown = true;
        typed.year = leadingNumber(text, 4, 6);
      }
      if (sessionIn2000s) typed.separator = activeDateSeparator;
      break;
    case 5:
    case 8:
      if (!isDateSeparator(text[2]) || (length == 8 && !isDateSeparator(text[5]))) return typed;
      typed.second = leadingNumber(text, 3, 5);
      if (length == 8) {
        typed.yearKnown = true;
        typed.year = leadingNumber(text, 6, 8);
      }
      if (text[2] == activeDateSeparator) typed.separator = activeDateSeparator;
      break;
    default:
      return typed;
  }
  typed.valid = true;
  return typed;
}

}  // namespace

void normalizeDateText(char* text, unsigned char applySettings) {
  UserSettingsScope settings(applySettings);
  bool sessionIn2000s = sessionDate[2] == '.';
  if (text[0] == '.') takeSessionDate(text, sessionIn2000s);
  TypedDate typed = readTypedDate(text, sessionIn2000s);
  int month = typed.first;
  int day = typed.second;
  if (dayFirst()) std::swap(month, day);
  int year = typed.yearKnown ? typed.year : leadingNumber(sessionDate, 6, strnlen(sessionDate, kDateTextLength));
  // isMonth must come before monthLength, which indexes a table with the month. Unlike
  // dateTextToDay, this refuses a day the month lacks: "0230" typed month first becomes no date.
  if (!typed.valid || !isMonth(month) || day < 1 || day > monthLength(month, year)) {
    writeNoDate(text);
    return;
  }
  writeDateText(text, month, day, typed.separator, year);
}
