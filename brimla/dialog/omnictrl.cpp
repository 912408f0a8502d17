/*
 * Converts the text of one data field between its window, a number and a field of the current
 * record, and filters the keys typed into it. SetFromFile hands the raw bytes to showRead, which
 * goes through SetValue or SetJustifiedText to storeFieldText, here SetText, and that shows what
 * FormatText makes of the text. In the other direction SaveToFile writes back the bytes kept from
 * the read or lets storeValue convert the current text; the changed mark decides which. Type,
 * length, decimals and limits steer these conversions, so they must be set before a value is
 * shown, the order Setup follows.
 */
#include "brimla/dialog/omnictrl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "brimla/data/amounts.h"
#include "brimla/data/datetext.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/texthelpers.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/dialog/numberformat.h"
#include "platform/win/cwnd.h"
#include "platform/win/edit.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"

namespace {

constexpr double tolerance = 1e-6;
// Keeps printFixed within its buffer: the largest double has 309 digits, so with a sign, the point
// and 100 decimals it takes 411 characters, below textSize.
constexpr int maxPrintedDecimals = 100;
constexpr std::size_t keyTextSize = 80;
constexpr std::size_t wildcardCopySize = 100;
constexpr UINT backspace = 8;
constexpr UINT firstFunctionKey = 0x70;
constexpr UINT lastFunctionKey = 0x7B;
constexpr UINT firstFunctionScanCode = 0x3B;
constexpr UINT lastFunctionScanCode = 0x58;

bool isDateType(std::int16_t type) { return type == CT_DATE || type == CT_CELL_DATE; }
bool isTextType(std::int16_t type) { return type == CT_TEXT || type == CT_CELL_TEXT; }
bool isDecimalType(std::int16_t type) { return type == CT_DECIMAL || type == CT_FLOAT || type == CT_CELL_DECIMAL; }
// Relies on the order of ControlType: the codes from CT_CHAR to CT_LONG and from CT_CELL_UCHAR to
// CT_CELL_LONG must stay contiguous, with whole-number kinds alone between them.
bool isWholeNumberType(std::int16_t type) {
  return (type >= CT_CHAR && type <= CT_LONG) || (type >= CT_CELL_UCHAR && type <= CT_CELL_LONG);
}
bool isNumberType(std::int16_t type) { return isWholeNumberType(type) || isDecimalType(type); }
bool isByteType(std::int16_t type) { return type == CT_CHAR || type == CT_CELL_UCHAR; }
bool isShortType(std::int16_t type) { return type == CT_INT || type == CT_CELL_INT; }
bool hasNumberText(std::int16_t type) { return isTextType(type) || isNumberType(type) || type == CT_STATIC; }
bool isStoredType(std::int16_t type) { return isDateType(type) || isTextType(type) || isNumberType(type); }
// A CT_STATIC field can be filled from a record but has no stored form, so SetFromFile takes it
// and SaveToFile refuses it.
bool isReadType(std::int16_t type) { return isStoredType(type) || type == CT_STATIC; }

bool isControlOrBlank(char ch) { return static_cast<unsigned char>(ch) <= ' '; }

// Copies at most size - 1 characters and the NUL; the areas may overlap.
void copyBounded(char* destination, const char* source, std::size_t size) {
  if (source == nullptr) source = "";
  const std::size_t length = std::min(std::strlen(source), size - 1);
  std::memmove(destination, source, length);
  destination[length] = '\0';
}

void cutAt(char* text, std::size_t limit) {
  if (std::strlen(text) > limit) text[limit] = '\0';
}

void removeTrailingSpaces(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
}

void removeLeadingControls(char* text) {
  const char* first = text;
  while (*first != '\0' && isControlOrBlank(*first)) ++first;
  std::memmove(text, first, std::strlen(first) + 1);
}

void removeTrailingControls(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && isControlOrBlank(text[length - 1])) text[--length] = '\0';
}

// The number at the start of a text as atof reads it in the "C" locale: blanks, a sign, digits; 0 without one.
double leadingNumber(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // from_chars takes a minus sign of its own, so without this test "--5" would be read as a
  // number; a second sign makes the text no number, which gives 0.
  if (*text == '+' || *text == '-') return 0.0;
  double number = 0.0;
  const char* last = text + std::strlen(text);
  const auto [end, error] = std::from_chars(text, last, number, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves number untouched when the value is out of range, so the sign of the
    // exponent picks the result: "1e-400" becomes 0 and "1e400" becomes infinity, which the limits
    // can then reject.
    const char* exponent = std::find_if(text, end, [](char ch) { return ch == 'e' || ch == 'E'; });
    number = exponent + 1 < end && exponent[1] == '-' ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (error != std::errc()) {
    number = 0.0;
  }
  return negative ? -number : number;
}

// A number text with a trailing minus sign is negative.
double signedNumber(const char* text) {
  // leadingNumber stops at the trailing minus, so "12.50-" is first read as 12.5 and then negated
  // to -12.5.
  const std::size_t length = std::strlen(text);
  const double number = leadingNumber(text);
  return length > 0 && text[length - 1] == '-' ? -number : number;
}

// "%.*f" of number into a buffer of textSize bytes, locale-free; false when it does not fit.
bool printFixed(char* buffer, double number, int places) {
  const auto [end, error] =
      std::to_chars(buffer, buffer + OmniCtrl::textSize - 1, number, std::chars_format::fixed, places);
  if (error != std::errc()) return false;
  *end = '\0';
  return true;
}

// Drops the fraction. Converting a double outside the 64-bit range, or a NaN, to an integer is
// undefined in C++, so NaN becomes 0 and the rest is first clamped to a limit just inside the
// range.
std::int64_t cutToInteger(double number) {
  if (std::isnan(number)) return 0;
  constexpr double limit = 9.2e18;
  return static_cast<std::int64_t>(std::clamp(number, -limit, limit));
}

std::int32_t cutToInt32(double number) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(cutToInteger(number), INT32_MIN, INT32_MAX));
}

bool isWildcardDateChar(char ch) { return ch == '?' || (ch >= '0' && ch <= '9'); }
bool isWildcardSeparator(char ch) { return ch == '.' || ch == '/' || ch == '?'; }

bool isWildcardDate(const char* text) {
  char copy[wildcardCopySize];
  copyBounded(copy, text, sizeof copy);
  if (std::strlen(copy) != 8) return false;
  for (int i = 0; i < 8; ++i) {
    const bool separatorPlace = i == 2 || i == 5;
    if (separatorPlace ? !isWildcardSeparator(copy[i]) : !isWildcardDateChar(copy[i])) return false;
  }
  return true;
}

std::int16_t boundedWidth(std::int16_t width, std::size_t limit) {
  return static_cast<std::int16_t>(std::clamp<int>(width, 0, static_cast<int>(limit)));
}

}  // namespace

// A non-const OmniCtrl selects this conversion even where the buffer is just read, so a plain
// GetText() allocates text. The pointer stays the same for the life of the TextBuffer.
OmniCtrl::TextBuffer::operator char*() {
  if (bytes == nullptr) bytes = std::make_unique<char[]>(textSize);
  return bytes.get();
}

OmniCtrl::TextBuffer::operator const char*() const { return bytes != nullptr ? bytes.get() : ""; }

OmniCtrl::OmniCtrl() = default;

OmniCtrl::~OmniCtrl() = default;

// With a window, each call overwrites text, so a pointer from an earlier GetText() shows the newer
// content. Callers here that go on to change buffers copy the answer into a local array first.
const char* OmniCtrl::GetText(char* dst) {
  if (CWnd* window = GetWnd()) window->GetWindowText(text, static_cast<int>(textSize));
  if (dst == nullptr) return text;
  copyBounded(dst, text, textSize);
  return dst;
}

double OmniCtrl::GetValue() {
  // Dates skip the rounding below, and their day number comes from dateTextToDay. For the other
  // types a text that textToDouble rejects counts as 0, so callers cannot tell it from a typed
  // zero.
  if (isDateType(type)) {
    value = dateTextToDay(GetText(), 1);
    return value;
  }
  double number = 0.0;
  if (textToDouble(GetText(), &number) != FS_OK) number = 0.0;
  roundDecimal(&number, static_cast<std::int16_t>(std::clamp(decimals, 0, 7)), roundMode);
  value = number;
  return value;
}

char* OmniCtrl::GetJustifiedText(char* dst) {
  char source[textSize];
  // The local copy keeps the source apart from the target, which may be text or shownText itself.
  copyBounded(source, GetText(), sizeof source);
  char* target = dst != nullptr ? dst : static_cast<char*>(shownText);
  return justifyText(target, source, boundedWidth(length, textSize - 1), justification);
}

void OmniCtrl::GetTrimmedText(char* dst) {
  char* target = dst != nullptr ? dst : static_cast<char*>(text);
  GetText(dst);
  removeLeadingControls(target);
  removeTrailingControls(target);
}

void OmniCtrl::SetValue(double number) { storeFieldText(NumberToText(number)); }

void OmniCtrl::SetText(const char* newText) {
  copyBounded(shownText, newText, textSize);
  changed = true;
  // FormatText edits shownText in place, and just when there is a window; without one, shownText
  // keeps the text as it was passed in.
  if (CWnd* window = GetWnd()) window->SetWindowText(FormatText(shownText));
}

void OmniCtrl::SetJustifiedText(const char* newText) {
  char source[textSize];
  copyBounded(source, newText, sizeof source);
  char justified[textSize];
  justifyText(justified, source, static_cast<std::int16_t>(std::strlen(source)), justification);
  storeFieldText(justified);
}

void OmniCtrl::SetTrimmedText(char* newText) {
  if (newText != nullptr) {
    removeLeadingControls(newText);
    removeTrailingControls(newText);
  }
  storeFieldText(newText);
}

bool OmniCtrl::outsideLimits(double number) const {
  // The limits are inclusive with a small margin for binary fractions: with maxValue 100,
  // 100.0000005 is still inside and 100.00001 is outside. A NaN fails both comparisons and counts
  // as inside.
  return number < minValue - tolerance || number > maxValue + tolerance;
}

void OmniCtrl::formatNumber(char* buffer) {
  // This changes the field itself, not a local copy: once a whole-number field has been formatted,
  // GetValue rounds it with 0 decimals too.
  if (isWholeNumberType(type)) decimals = 0;
  const int places = std::clamp(decimals, 0, maxPrintedDecimals);
  double number = signedNumber(buffer);
  // The limits come before the minimum, so a rejected number can end as the minimum. With minValue
  // 5, maxValue 99 and 2 decimals, "150" becomes 0, then 5, and prints as "5.00". With minValue 0
  // the same text prints as "0.00".
  if (outsideLimits(number)) number = 0.0;
  const bool positiveMinimum = minValue >= tolerance;
  if (amountZero(number) && positiveMinimum) number = minValue;
  if (isDecimalType(type)) {
    roundDecimal(&number, static_cast<std::int16_t>(std::min(places, 7)), roundMode);
  } else {
    roundDecimal(&number, 0, 'T');
  }
  if (number == 0.0) number = 0.0;  // no "-0" for a negative value that rounds to zero
  // A number longer than the field is replaced by zero rather than cut, since its first digits
  // would read as another value. With length 5 and 2 decimals, 1234.5 prints as "1234.50", seven
  // characters, and so becomes "0.00".
  if (!printFixed(buffer, number, places) || std::strlen(buffer) > static_cast<std::size_t>(std::max<int>(length, 0))) {
    printFixed(buffer, 0.0, places);
  }
  if (amountZero(number) && positiveMinimum) printFixed(buffer, minValue, places);
  if (amountZero(number) && showZero == 0) buffer[0] = '\0';
}

char* OmniCtrl::FormatText(char* buffer) {
  if (buffer == nullptr) return nullptr;
  if (type == CT_CELL_DATE_WILDCARD) {
    if (!isWildcardDate(buffer)) std::strcpy(buffer, "????????");
    return buffer;
  }
  if (isDateType(type)) {
    // The date is normalised in a copy, so a text that gives no day (dateTextToDay answers 0)
    // stays in the buffer as typed, unless showZero is 0, which blanks it.
    char completed[textSize];
    copyBounded(completed, buffer, sizeof completed);
    normalizeDateText(completed, 1);
    if (dateTextToDay(completed, 1) != 0) {
      std::strcpy(buffer, completed);
    } else if (showZero == 0) {
      buffer[0] = '\0';
    }
  } else if (isTextType(type)) {
    cutAt(buffer, static_cast<std::size_t>(boundedWidth(length, textSize - 1)));
    if (justification == 'L') removeTrailingSpaces(buffer);
    if (justification == 'R') removeLeadingControls(buffer);
  } else if (type == CT_STATIC) {
    cutAt(buffer, static_cast<std::size_t>(boundedWidth(length, textSize - 1)));
    removeTrailingSpaces(buffer);
  } else if (isNumberType(type)) {
    formatNumber(buffer);
  }
  // Padding comes last because it must see the finished text. It fills on the right up to length
  // and cuts anything longer: with length 5 and '*', "12" becomes "12***", and a zero blanked by
  // showZero becomes "*****". Wildcard dates have returned before this point.
  if (fillChar != 0) {
    const std::size_t width = static_cast<std::size_t>(boundedWidth(length, textSize - 1));
    std::size_t current = std::strlen(buffer);
    while (current < width) buffer[current++] = fillChar;
    buffer[width] = '\0';
  }
  return buffer;
}

const char* OmniCtrl::NumberToText(double number) {
  if (isDateType(type)) {
    copyBounded(text, dayToDateText(cutToInt32(number), 1), textSize);
  } else if (hasNumberText(type)) {
    // formatDecimal takes the width as a byte and writes up to width + 2 bytes, so 255 is the
    // widest field here and stays well within text.
    const BYTE width = static_cast<BYTE>(boundedWidth(length, 255));
    BYTE decimalByte = static_cast<BYTE>(std::clamp<std::int32_t>(decimals, 0, decimalPlacesMask));
    if (allowNegative == 0) decimalByte |= noSignPosition;
    // A number beyond the limits that is too wide for the field would show as nines, which may read as a
    // value within them: it shows as FormatText shows every number beyond the limits.
    if (formatDecimal(number, text, width, decimalByte, roundMode, 0) != 0 && isNumberType(type) &&
        outsideLimits(number)) {
      formatDecimal(0.0, text, width, decimalByte, roundMode, 0);
    }
    if (justification == 'L') leftJustify(text, width);
  }
  // For a number type this parses the printed text again in formatNumber, which applies the
  // limits, the minimum and showZero; formatDecimal knows none of them.
  return FormatText(text);
}

void OmniCtrl::OnGainFocus() {
  CWnd* window = GetWnd();
  if (window == nullptr) return;
  // Both a disabled window and the edit style count as read-only. The field is brought up to date
  // before the hook receives it.
  readOnly = !window->IsWindowEnabled() || (window->GetStyle() & ES_READONLY) != 0;
  if (CWnd* parent = window->GetParent()) fieldHooks().setupToolbar(parent, this);
}

bool OmniCtrl::storeValue(std::int16_t recordSet, std::int16_t fieldNumber, std::int16_t slot) {
  if (isTextType(type)) {
    char justified[textSize];
    GetJustifiedText(justified);
    justified[textFieldSize - 1] = '\0';
    return putField(recordSet, fieldNumber, justified, slot) == FS_OK;
  }
  if (isDecimalType(type)) {
    const double number = GetValue();
    return putField(recordSet, fieldNumber, &number, slot) == FS_OK;
  }
  // Whole numbers wider than their stored type differ by size: a byte or 16-bit field keeps the
  // low bits (300 is stored as 44, 40000 as -25536), while the 32-bit case stops at the ends of
  // its range (3000000000 is stored as 2147483647). Dates take the 32-bit case with their day
  // number.
  const std::int64_t whole = cutToInteger(GetValue());
  if (isByteType(type)) {
    const auto byte = static_cast<unsigned char>(whole & 0xFF);
    return putField(recordSet, fieldNumber, &byte, slot) == FS_OK;
  }
  if (isShortType(type)) {
    const auto shortValue = static_cast<std::int16_t>(static_cast<std::uint16_t>(whole & 0xFFFF));
    return putField(recordSet, fieldNumber, &shortValue, slot) == FS_OK;
  }
  const std::int32_t longValue = cutToInt32(static_cast<double>(whole));
  return putField(recordSet, fieldNumber, &longValue, slot) == FS_OK;
}

bool OmniCtrl::SaveToFile(std::int16_t recordSet, std::int16_t fieldNumber, std::int16_t slot) {
  if (!isStoredType(type)) {
    fieldHooks().developerTrace("SaveToFile encountered unknown control type");
    return false;
  }
  const bool sameField =
      kept != nullptr && kept->recordSet == recordSet && kept->fieldNumber == fieldNumber && kept->slot == slot;
  // The target must match as well as the mark, because the kept bytes belong to one field of one
  // record slot. Saving does not clear changed or refresh kept, so after an edit further saves
  // convert the text again until the next SetFromFile.
  if (!changed && sameField) return putField(recordSet, fieldNumber, kept->bytes, slot) == FS_OK;
  return storeValue(recordSet, fieldNumber, slot);
}

void OmniCtrl::showRead(const unsigned char* bytes) {
  if (isTextType(type) || type == CT_STATIC) {
    char read[textFieldSize];
    copyBounded(read, reinterpret_cast<const char*>(bytes), sizeof read);
    SetJustifiedText(read);
  } else if (isDecimalType(type)) {
    double number = 0.0;
    // memcpy reads the number out of the raw bytes without breaking the aliasing rules. The types
    // must mirror those storeValue hands to putField; dates share the 32-bit case at the end.
    std::memcpy(&number, bytes, sizeof number);
    SetValue(number);
  } else if (isByteType(type)) {
    SetValue(bytes[0]);
  } else if (isShortType(type)) {
    std::int16_t number = 0;
    std::memcpy(&number, bytes, sizeof number);
    SetValue(number);
  } else {
    std::int32_t number = 0;
    std::memcpy(&number, bytes, sizeof number);
    SetValue(number);
  }
}

bool OmniCtrl::SetFromFile(std::int16_t recordSet, std::int16_t fieldNumber, std::int16_t slot) {
  if (!isReadType(type)) {
    fieldHooks().developerTrace("SetFromFile encountered unknown control type");
    return false;
  }
  // Reading into a fresh object leaves the field and the earlier kept bytes untouched when
  // getField fails. The order after that matters: showRead ends in SetText, which sets the changed
  // mark, so the mark can be cleared only afterwards.
  auto read = std::make_unique<KeptField>();
  if (getField(recordSet, fieldNumber, read->bytes, slot) != FS_OK) return false;
  showRead(read->bytes);
  read->recordSet = recordSet;
  read->fieldNumber = fieldNumber;
  read->slot = slot;
  kept = std::move(read);
  changed = false;
  return true;
}

void OmniCtrl::Reformat() {
  const bool wasChanged = changed;
  char copy[textSize];
  // The copy is needed because GetText answers the field's own buffer, which storing may
  // overwrite. Storing also sets the changed mark, hence the saved state put back below.
  copyBounded(copy, GetText(), sizeof copy);
  storeFieldText(copy);
  changed = wasChanged;
}

std::int16_t OmniCtrl::GetType() { return type; }

void OmniCtrl::SetType(std::int16_t newType) {
  type = newType;
  if (isDateType(newType)) isDate = 1;
  if (isNumberType(newType)) isNumeric = 1;
}

bool OmniCtrl::numberKeyAllowed(UINT ch, const char* current, int start, int end) const {
  if (ch == backspace) return true;
  if (!(ch >= '0' && ch <= '9') && ch != '-' && ch != '.') return false;
  if (ch == '.' && (isWholeNumberType(type) || decimals == 0)) return false;
  if (ch == '-' && allowNegative == 0) return false;

  // candidate is the text with the selection taken out, as it will be when the key arrives. The
  // tests below therefore let a selected '-' or '.' be typed over. An unset selection of -1 is
  // clamped to the start of the text.
  char candidate[keyTextSize];
  copyBounded(candidate, current, sizeof candidate);
  const int candidateLength = static_cast<int>(std::strlen(candidate));
  start = std::clamp(start, 0, candidateLength);
  end = std::clamp(end, start, candidateLength);
  std::memmove(candidate + start, candidate + end, static_cast<std::size_t>(candidateLength - end) + 1);
  const int size = static_cast<int>(std::strlen(candidate));

  if (std::strchr(candidate, static_cast<int>(ch)) != nullptr) {
    if (ch == '-' || ch == '.') return false;
  }
  // A minus may stand at either end, as signedNumber reads both forms, but not inside. The next
  // two tests keep other characters outside it: with "5-" nothing goes in at the end, with "-5"
  // nothing at the front. A lone "-" still accepts a digit on either side.
  if (ch == '-' && start > 0 && start < size) return false;
  if (size > 1 && candidate[size - 1] == '-' && start >= size) return false;
  if (size > 1 && candidate[0] == '-' && start == 0) return false;

  char result[keyTextSize + 1];
  std::memcpy(result, candidate, static_cast<std::size_t>(start));
  result[start] = static_cast<char>(ch);
  std::memcpy(result + start + 1, candidate + start, static_cast<std::size_t>(size - start) + 1);

  if (result[0] == '0' && result[1] == '0') return false;
  // Only the maximum is tested while typing. A number below the minimum may still grow, as "1"
  // does on the way to "15" with minValue 10, so formatNumber deals with that limit later.
  if (signedNumber(result) > maxValue) return false;
  // Keeps one place free for the minus: with length 6 a sixth digit is refused in "12345", but '-'
  // still goes in.
  if (allowNegative != 0 && std::strchr(result, '-') == nullptr && static_cast<int>(std::strlen(result)) >= length) {
    return false;
  }
  return true;
}

bool OmniCtrl::keyAllowedByType(UINT ch, const char* current, int start, int end) const {
  if (type == CT_CELL_DATE_WILDCARD) {
    // The ch < 256 test is needed because strchr looks at the low byte alone: 0x12A would
    // otherwise pass as '*'.
    return ch == 0 || ch == backspace || (ch < 256 && std::strchr("*0123456789?/.", static_cast<int>(ch)));
  }
  if (isNumberType(type)) return numberKeyAllowed(ch, current, start, end);
  return true;
}

bool OmniCtrl::TypingAccepts(const char* typed) {
  char current[keyTextSize];
  copyBounded(current, GetText(), sizeof current);
  int size = static_cast<int>(std::strlen(current));
  int start = std::clamp(selStart, 0, size);
  const int end = std::clamp(selEnd, start, size);
  // Takes the selection out once, then plays the typing on this copy, so each character is judged
  // against the text its predecessors leave. Typing "3.5" after "12" tests '3' against "12", '.'
  // against "123" and '5' against "123.".
  std::memmove(current + start, current + end, static_cast<std::size_t>(size - end) + 1);
  size -= end - start;
  for (const char* next = typed != nullptr ? typed : ""; *next != '\0'; ++next) {
    const auto ch = static_cast<UINT>(static_cast<unsigned char>(*next));
    if (!keyAllowedByType(ch, current, start, start)) return false;
    // Once the copy is full, further characters are still checked but no longer inserted, which
    // keeps the writes inside the array.
    if (size + 1 >= static_cast<int>(keyTextSize)) continue;
    std::memmove(current + start + 1, current + start, static_cast<std::size_t>(size - start) + 1);
    current[start++] = *next;
    ++size;
  }
  return true;
}

bool OmniCtrl::IsValidKey(UINT ch, UINT flags) {
  lastLookupRecord = 0;
  if (GetKeyState(VK_CONTROL) < 0) return true;
  // The scan code is needed because function-key codes are also character codes: VK_F6 is 0x75,
  // the letter 'u', whose key has a scan code below this range.
  const bool functionKey = ch >= firstFunctionKey && ch <= lastFunctionKey && flags >= firstFunctionScanCode &&
                           flags <= lastFunctionScanCode;
  if (functionKey && ch == VK_F6 && hasLookup != 0) {
    fieldHooks().runFocusedLookup();
    return true;
  }
  bool accepted = true;
  if (type == CT_CELL_DATE_WILDCARD || isNumberType(type)) {
    char current[keyTextSize];
    copyBounded(current, GetText(), sizeof current);
    accepted = keyAllowedByType(ch, current, selStart, selEnd);
  }
  if (accepted && !functionKey) changed = true;
  return accepted;
}

void OmniCtrl::SetTextAligned(const char* newText) { storeFieldText(newText); }

void OmniCtrl::SetTextAndFormat(std::int16_t newLength, const char* newText, char newJustification) {
  // Setup passes the pointer NumberToText answered, which is text itself; copyBounded allows that
  // overlap. Length and justification must be in place before storeFieldText below, since
  // FormatText cuts and trims by them.
  copyBounded(text, newText, textSize);
  if (newLength != -1) length = newLength;
  if (newJustification != static_cast<char>(-1)) justification = newJustification;
  CWnd* window = GetWnd();
  if (window != nullptr) {
    if (justification == 'L') {
      window->ModifyStyleEx(WS_EX_RIGHT, 0);
    } else {
      window->ModifyStyleEx(0, WS_EX_RIGHT);
    }
  }
  storeFieldText(text);
  if (window != nullptr) SetLength(length);
}

void OmniCtrl::Setup(double newValue, double min, double max, char newShowZero, std::int16_t newDecimals,
                     std::int16_t newLength, char newRoundMode) {
  // Because -1.0 means "keep", a limit of exactly -1 cannot be set here. allowNegative follows
  // from the resulting minimum, even a kept one: -500 admits a minus sign, 0 does not.
  // NumberToText comes last because it uses all these settings.
  if (min != -1.0) minValue = min;
  if (max != -1.0) maxValue = max;
  allowNegative = minValue < 0 ? 1 : 0;
  showZero = static_cast<BYTE>(newShowZero);
  roundMode = newRoundMode;
  if (newDecimals != -1) decimals = newDecimals;
  if (newLength != -1) length = newLength;
  SetTextAndFormat(newLength, NumberToText(newValue), justification);
}

void OmniCtrl::SetFileLink(std::int16_t file, std::int16_t keyFile, std::int16_t notesFile, std::int16_t link,
                           const char* prefix, const char* company) {
  fileNumber = file;
  keyFileNumber = keyFile;
  notesFileNumber = notesFile;
  linkField = link;
  copyBounded(filePrefix, prefix, sizeof filePrefix);
  copyBounded(fileCompany, company, sizeof fileCompany);
  char scratch[lookupScratchSize] = "";
  // The lookup hook is asked only for a positive file number, and its scratch text is dropped.
  // Notes need a notes file number, but the file tested for being open is the data file.
  hasLookup = file > 0 && fieldHooks().lookupExists(filePrefix, fileCompany, file, keyFile, link, scratch) != 0;
  hasNotes = notesFile > 0 && findOpenFile(filePrefix, fileCompany, file) >= 0;
}

CWnd* OmniCtrl::GetWnd() { return nullptr; }

void OmniCtrl::SetLength(std::int16_t newLength) { length = newLength; }

void OmniCtrl::SetReadOnly(BYTE newReadOnly) { readOnly = newReadOnly; }

void OmniCtrl::SetFocus() {}

void OmniCtrl::SetSelectAll(BYTE newSelectAll) { selectAll = newSelectAll; }

void OmniCtrl::SetFillChar(char newFillChar) { fillChar = newFillChar; }

CGridCellBase* OmniCtrl::GetCell() { return nullptr; }

void OmniCtrl::storeFieldText(const char* newText) { SetText(newText); }

void OmniCtrl::CopyFrom(OmniCtrl& source) {
  showZero = source.showZero;
  roundMode = source.roundMode;
  allowNegative = source.allowNegative;
  decimals = source.decimals;
  fileNumber = source.fileNumber;
  keyFileNumber = source.keyFileNumber;
  notesFileNumber = source.notesFileNumber;
  linkField = source.linkField;
  std::memcpy(filePrefix, source.filePrefix, sizeof filePrefix);
  std::memcpy(fileCompany, source.fileCompany, sizeof fileCompany);
  // Fetching the text refreshes the source from its window, which is why source is not const. The
  // target's kept bytes and shownText are not replaced.
  copyBounded(text, source.GetText(), textSize);
  isNumeric = source.isNumeric;
  isDate = source.isDate;
  hasLookup = source.hasLookup;
  hasNotes = source.hasNotes;
  type = source.type;
  justification = source.justification;
  minValue = source.minValue;
  maxValue = source.maxValue;
  value = source.value;
  length = source.length;
  readOnly = source.readOnly;
  selectAll = source.selectAll;
}

// Starts the click sequence: clickState 1 lets a following double click be recognised, and
// focusPending lets the next button release select the whole text.
void OmniCtrl::HandleSetFocus() {
  focusPending = 1;
  clickState = 1;
}

void OmniCtrl::HandleLButtonDblClk() {
  if (clickState == 1) clickState = 2;
}

void OmniCtrl::HandleLButtonUp(CWnd* window, UINT flags, int x, int y) {
  if (clickState == 1) {
    clickState = 0;
  } else if (clickState == 2) {
    clickState = 0;
    if (window != nullptr) {
      // A double click while clickState was 1 ends as a posted single click at the same point. The
      // posted release finds clickState and focusPending at 0, so it neither repeats the click nor
      // selects everything.
      window->PostMessage(WM_LBUTTONDOWN, flags | MK_LBUTTON, MAKELPARAM(x, y));
      window->PostMessage(WM_LBUTTONUP, flags, MAKELPARAM(x, y));
    }
  }
  std::int16_t remembered = 0;
  if (window != nullptr) {
    const auto selection = static_cast<DWORD>(window->SendMessage(EM_GETSEL));
    // Equal halves mean an empty selection, so text the user has just dragged over is left alone.
    // After selecting all, clickState returns to 1, so a double click that follows is still
    // caught.
    if (selectAll != 0 && focusPending == 1 && LOWORD(selection) == HIWORD(selection)) {
      window->PostMessage(EM_SETSEL, 0, -1);
      remembered = 1;
    }
  }
  focusPending = 0;
  clickState = remembered;
}
