/*
 * Turns a layout field into report text in two stages. fetchFieldValue reads the value into a
 * FieldValue, from a bound variable or a dictionary field, and prints it into the shared
 * fieldText. applyFieldFormat later works on a printed text alone: it parses the amount or date
 * back out of the characters and writes it again in the field's styles, so it sees the already
 * rounded value. formatDate does the date part of that second stage and pads its result to a
 * minimum length per style.
 */
#include "brimla/report/fieldformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "brimla/data/amounts.h"
#include "brimla/data/datetext.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/texthelpers.h"
#include "brimla/dialog/numberformat.h"
#include "brimla/report/printlayout.h"

char fieldText[fieldTextSize] = {};

namespace {

constexpr std::int16_t dictionaryRoutine = 38;
constexpr std::int16_t fileNotOpenMessage = 12;
constexpr int maxFieldWidth = fieldTextSize - 1;
constexpr std::size_t dateTextSize = 19;

// Entry 0 is empty, so a month number is the index itself and an unusable month prints as no name.
const char* const monthNames[] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                  "July", "August",  "September", "October", "November", "December"};

// A field's value, whichever type it has.
struct FieldValue {
  // D and F use amount; I, L, J and Y use whole; T uses text. The zero defaults are what gets
  // printed when a variable has no storage behind it.
  double amount = 0;
  std::int32_t whole = 0;
  char text[fieldTextSize] = {};
};

// Copies text into fieldText, cut to what it holds.
void setFieldText(const char* text) {
  std::snprintf(fieldText, sizeof fieldText, "%.*s", fieldTextSize - 1, text);
}

std::int32_t dayOf(double value) {
  // Written as a negated comparison so that NaN also becomes 0. The upper limit is tested before
  // the cast, because converting a double outside the 32-bit range is undefined; 12.7 gives day
  // 12.
  if (!(value > 0)) return 0;
  return value >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(value);
}

// The bound variable's value, read by the field's type letter.
std::int16_t readVariable(const LayoutEntry& field, FieldValue& value) {
  void* ref = nullptr;
  if (const std::int16_t answer = getVariableRef(field.section, static_cast<std::int16_t>(field.variableNumber()), &ref);
      answer != 0) {
    return answer;
  }
  // A look-up that succeeds with a null reference is no error: the field prints as zero or as an
  // empty text.
  if (ref == nullptr) return 0;
  switch (field.typeLetter()) {
    case 'D':
    case 'F':
      // The bytes are copied rather than read through a cast pointer, so the variable's storage
      // needs no particular alignment.
      std::memcpy(&value.amount, ref, sizeof value.amount);
      break;
    case 'J': {
      double day = 0;
      std::memcpy(&day, ref, sizeof day);
      value.whole = dayOf(day);
      break;
    }
    case 'I': {
      std::int16_t number = 0;
      std::memcpy(&number, ref, sizeof number);
      value.whole = number;
      break;
    }
    case 'L':
      std::memcpy(&value.whole, ref, sizeof value.whole);
      break;
    case 'Y':
      value.whole = *static_cast<const unsigned char*>(ref);
      break;
    case 'T':
      std::snprintf(value.text, sizeof value.text, "%s", static_cast<const char*>(ref));
      break;
    default:
      break;
  }
  return 0;
}

// The dictionary field's value from the current record of its open file set.
std::int16_t readDictionaryField(const LayoutEntry& field, FieldValue& value) {
  char prefix[6];
  field.modulePrefix(prefix);
  const std::int16_t slot = findOpenFile(prefix, "00", field.fileNumber());
  if (slot < 0) {
    char name[32];
    // Prefix "AB" and file number 3 give "ABxx03.DAT" in the message.
    std::snprintf(name, sizeof name, "%sxx%02d.DAT", prefix, field.fileNumber());
    return showError(dictionaryRoutine, fileNotOpenMessage, name, 0, 0);
  }
  const auto number = static_cast<std::int16_t>(field.variableNumber());
  FileStatus status = FS_OK;
  switch (field.typeLetter()) {
    case 'D':
    case 'F':
      status = getField(field.recordSet(), number, &value.amount, slot);
      break;
    case 'I': {
      // Read into a 16-bit local and then widened, so that a negative number keeps its sign in the
      // 32-bit whole.
      std::int16_t whole = 0;
      status = getField(field.recordSet(), number, &whole, slot);
      value.whole = whole;
      break;
    }
    // A dictionary J is read straight into the 32-bit whole, unlike a bound J, which is a double
    // and goes through dayOf.
    case 'J':
    case 'L':
      status = getField(field.recordSet(), number, &value.whole, slot);
      break;
    case 'T':
      status = getField(field.recordSet(), number, value.text, slot);  // the field's length and a NUL
      break;
    default:
      break;
  }
  return status;
}

// Prints an amount with the field's options and, with a sign style, the sign the mode asks for.
void printAmount(const LayoutEntry& field, double amount, std::int16_t mode) {
  // Rounding comes before the zero test, so styles Z and F judge the rounded amount.
  roundDecimal(&amount, 6, 'N');
  const char style = field.zeroSignStyle();
  if ((style == 'Z' || style == 'F') && amount == 0) return;
  int width = field.width();
  const bool signStyle = (style == 'D' || style == 'F') && mode < -2;
  if (signStyle) {
    // One column is held back because "CR" is a character longer than the '-' it replaces.
    width -= 1;
    // Flags 4 and up arrive as modes -7 and below. Adding 4 maps flag 5 (mode -8) to -4, "CR" on
    // the negated amount. Flag 8 (mode -11) becomes -7, which matches no branch below and so keeps
    // the trailing '-'.
    if (mode < -6) {
      amount = -amount;
      mode = static_cast<std::int16_t>(mode + 4);
    }
  }
  char printed[2 * fieldTextSize];
  formatDecimal(amount, printed, static_cast<BYTE>(std::max(width, 0)), field.decimals(), field.roundingLetter(), 1);
  std::string text = printed;
  if (signStyle && !text.empty() && text.back() == '-') {
    if (mode == -6) {
      text.pop_back();
    } else if (mode == -5) {
      text.pop_back();
      // The opening parenthesis takes the place of the first character, so the length stays the
      // same: " 12.50-" becomes "(12.50)".
      const std::string inner = text.empty() ? text : text.substr(1);
      text.assign(1, '(');
      text.append(inner);
      text.push_back(')');
    } else if (mode == -4) {
      text.pop_back();
      text += "CR";
    }
  }
  setFieldText(text.c_str());
}

}  // namespace

std::int16_t fetchFieldValue(const LayoutEntry* field, std::int16_t mode) {
  const int width = field->width();
  // Answered before any value is read, so a test pattern needs neither a bound variable nor an
  // open file.
  if (mode == testPatternMode) {
    std::memset(fieldText, 'X', static_cast<std::size_t>(std::min(width, maxFieldWidth)));
    fieldText[std::min(width, maxFieldWidth)] = '\0';
    return 0;
  }
  FieldValue value;
  const char type = field->typeLetter();
  const bool dictionary = field->source() == 'D';
  if (const std::int16_t answer = dictionary ? readDictionaryField(*field, value) : readVariable(*field, value);
      answer != 0) {
    return answer;
  }
  fieldText[0] = '\0';
  // Tested after the read, so a failing look-up is reported even for a field of width 0.
  if (width == 0) return 0;
  const bool zeroHidden = field->zeroSignStyle() == 'Z';
  char printed[2 * fieldTextSize];
  switch (type) {
    case 'I':
      if (zeroHidden && value.whole == 0) break;
      formatShort(static_cast<std::int16_t>(value.whole), printed, static_cast<BYTE>(width), field->decimals(), 1);
      setFieldText(printed);
      break;
    case 'L':
      if (zeroHidden && value.whole == 0) break;
      formatLong(value.whole, printed, static_cast<BYTE>(width), field->decimals(), 1);
      setFieldText(printed);
      break;
    case 'D':
    case 'F':
      printAmount(*field, value.amount, mode);
      break;
    case 'Y':
      // readDictionaryField has no case for Y, so there is no value to print from that source.
      if (dictionary || (zeroHidden && value.whole == 0)) break;
      std::snprintf(printed, sizeof printed, "%d", value.whole);
      rightJustify(printed, static_cast<std::int16_t>(width));
      setFieldText(printed);
      break;
    case 'T':
      // The width pads but does not cut: a longer text stays longer than the field, up to what
      // fieldText holds.
      std::snprintf(fieldText, sizeof fieldText, "%-*s", width, value.text);
      break;
    case 'J':
      if (zeroHidden && value.whole == 0) break;
      std::snprintf(fieldText, sizeof fieldText, "%-*s", width, dayToDateText(value.whole, 1));
      break;
    default:
      break;
  }
  return 0;
}

namespace {

// "%.*f" of the amount, with the style's decimal point and thousands separators.
std::string withSeparators(double amount, int decimals, unsigned char style) {
  char printed[400];
  // to_chars ignores the locale, so the decimal point searched for below is a '.' whatever the
  // process settings.
  const auto result = std::to_chars(printed, printed + sizeof printed, amount, std::chars_format::fixed, decimals);
  std::string text(printed, result.ptr);
  std::size_t point = text.find('.');
  if (point == std::string::npos) point = text.size();
  if (style == 2 && point < text.size()) text[point] = ',';
  if (style == 1 || style == 2) {
    const char separator = style == 1 ? ',' : '.';
    // Works leftwards from the decimal point, so an insertion does not shift the positions still
    // to come. 1234567.89 has its point at 7: separators go in at 4 and then at 1, giving
    // 1,234,567.89. Stopping at 3 avoids a separator in front of 123456. The caller passes the
    // amount without its sign.
    for (std::size_t at = point; at > 3; at -= 3) text.insert(at - 3, 1, separator);
  }
  return text;
}

// Blanks are reserved at the end whether or not a sign is printed, so that right-aligned amounts
// of both signs line up: with negative style 3, -12.50 gives "12.50CR" and 12.50 gives "12.50" and
// two blanks.
void applySignStyle(std::string& text, bool negative, unsigned char negativeStyle, unsigned char positiveStyle) {
  const bool twoBlanks = negativeStyle == 3 || positiveStyle == 1;
  const std::size_t firstBlank = text.size();
  text += twoBlanks ? "  " : " ";
  if (negative) {
    switch (negativeStyle) {
      case 0: text[firstBlank] = '-'; break;
      case 1: text.insert(0, 1, '-'); break;
      case 3: text.replace(firstBlank, 2, "CR"); break;
      // The closing parenthesis is set before the opening one is inserted, because the insertion
      // moves every later position by one.
      case 4: text[firstBlank] = ')'; text.insert(0, 1, '('); break;
      default: break;
    }
  } else if (positiveStyle == 1) {
    text.replace(firstBlank, 2, "DR");
  } else if (positiveStyle == 2) {
    text[firstBlank] = ')';
    text.insert(0, 1, '(');
  }
}

void applyCurrency(std::string& text, unsigned char currency) {
  if (currency == 1) {
    text.insert(0, 1, '$');
  } else if (currency != 0) {
    text.insert(0, 1, static_cast<char>(currency));
  }
}

void reformatAmount(char* text, const LayoutEntry& field, int width) {
  std::string digits;
  bool negative = false;
  // Blanks and other characters are skipped, and a '-' in any position makes the amount negative.
  for (const char* at = text; *at != '\0'; ++at) {
    if ((*at >= '0' && *at <= '9') || *at == '.') digits += *at;
    if (*at == '-') negative = true;
  }
  double amount = 0;
  // With no digits to parse, from_chars leaves amount at 0.
  std::from_chars(digits.data(), digits.data() + digits.size(), amount);
  std::string result = withSeparators(amount, field.decimals() & decimalPlacesMask, field.separatorStyle());
  applySignStyle(result, negative, field.negativeStyle(), field.positiveStyle());
  // Added after the sign, so the currency character comes first, as in "$(12.50)".
  applyCurrency(result, field.currencySign());
  const auto length = static_cast<int>(result.size());
  // "%*c" writes at least one character, so a result that exactly fills the width must take the
  // other branch. That branch keeps the leftmost characters of a longer result.
  if (length < width) {
    std::snprintf(text, static_cast<std::size_t>(width) + 1, "%*c%s", width - length, ' ', result.c_str());
  } else {
    std::memcpy(text, result.data(), static_cast<std::size_t>(width));
    text[width] = '\0';
  }
}

}  // namespace

void applyFieldFormat(char* text, const LayoutEntry* field, std::int16_t width) {
  // A zero that the first stage hid is blank and stays blank here.
  if (field->kind != fieldKind || isBlank(text) != 0) return;
  const int bounded = std::clamp<int>(width, 0, maxFieldWidth);
  if (field->typeLetter() == 'D') {
    if (field->separatorStyle() != 0 || field->currencySign() != 0 || field->positiveStyle() != 0 ||
        field->negativeStyle() != 0) {
      reformatAmount(text, *field, bounded);
    }
  } else if (field->typeLetter() == 'J') {
    // Form 1 is the one fetchFieldValue printed the date in; both calls have to use the same form
    // for the day to be read back.
    const std::int32_t day = dateTextToDay(text, 1);
    char date[dateTextSize];
    formatDate(date, day, field->dateStyle());
    std::snprintf(text, static_cast<std::size_t>(bounded) + 1, "%-*s", bounded, date);
  }
}

std::int16_t formatDate(char* text, std::int32_t day, std::int16_t style) {
  struct Style {
    const char* noDate;
    int minimum;
  };
  // Indexed by style. The minimum is the longest text the style's date can have, such as
  // "September 30, 2024" with 18 characters for style 2, so shorter dates are padded to the same
  // length.
  static const Style styles[] = {{"", 8},          {"No Date", 12}, {"No Date", 18}, {"No Date", 11}, {"No Date", 17},
                                 {"000000", 6},    {"00000000", 8}, {"0000-00-00", 10}, {"00000000", 8}};
  text[0] = '\0';
  if (style < 0 || style > 8) return 0;
  const Style& chosen = styles[style];
  char stored[9];
  std::snprintf(stored, sizeof stored, "%s", dayToDateText(day, 0));
  const int month = (stored[0] - '0') * 10 + (stored[1] - '0');
  const int dayOfMonth = (stored[3] - '0') * 10 + (stored[4] - '0');
  const int year = (stored[6] - '0') * 10 + (stored[7] - '0');
  // The stored form carries the century in its first separator: "03.15.24" is March 15, 2024,
  // while any other character there means 19xx.
  const char* century = stored[2] == '.' ? "20" : "19";
  const char* monthName = monthNames[(month >= 1 && month <= 12) ? month : 0];
  char written[64];
  if (day <= 0) {
    if (style == 0) {
      const char separator = dateSeparatorOption == 2 ? '.' : '/';
      std::snprintf(written, sizeof written, "00%c00%c00", separator, separator);
    } else {
      std::snprintf(written, sizeof written, "%s", chosen.noDate);
    }
  } else {
    switch (style) {
      case 0: std::snprintf(written, sizeof written, "%s", dayToDateText(day, 1)); break;
      case 1: std::snprintf(written, sizeof written, "%3.3s %d, %s%02d", monthName, dayOfMonth, century, year); break;
      case 2: std::snprintf(written, sizeof written, "%s %d, %s%02d", monthName, dayOfMonth, century, year); break;
      case 3: std::snprintf(written, sizeof written, "%2d %3.3s %s%02d", dayOfMonth, monthName, century, year); break;
      case 4: std::snprintf(written, sizeof written, "%d %s %s%02d", dayOfMonth, monthName, century, year); break;
      case 5: std::snprintf(written, sizeof written, "%02d%02d%02d", year, month, dayOfMonth); break;
      case 6: std::snprintf(written, sizeof written, "%s%02d%02d%02d", century, year, month, dayOfMonth); break;
      case 7: std::snprintf(written, sizeof written, "%s%02d-%02d-%02d", century, year, month, dayOfMonth); break;
      default: std::snprintf(written, sizeof written, "%02d%02d%s%02d", month, dayOfMonth, century, year); break;
    }
  }
  std::snprintf(text, dateTextSize, "%.18s", written);
  // Padding overwrites the terminator, so it is put back afterwards. The largest minimum is 18,
  // which keeps the terminator within dateTextSize.
  auto length = static_cast<int>(std::strlen(text));
  while (length < chosen.minimum) text[length++] = ' ';
  text[length] = '\0';
  return static_cast<std::int16_t>(length);
}
