/*
 * Moves single values between a program's variables and an open file's record buffer, converting
 * by the field's type letter. getField and putField look the field up with findField and refuse
 * one shorter than its letter's stored width before they touch its bytes. putField builds the
 * stored form aside, so the buffer and the key flag change only after the conversion has
 * succeeded. The copy and add helpers are a getField followed by a putField, with no lock held
 * over the pair. The text converters work apart from the file table.
 */
#include "brimla/data/fields.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "brimla/data/amounts.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/texthelpers.h"
#include "platform/core/cformat.h"

namespace {

// Measured after the outer blanks are cut but with sign and decimal point still in place: 29
// characters pass, 30 answer FS_BAD_NUMBER.
constexpr std::size_t maxNumberText = 29;

// The bytes a program value of the type letter occupies in its stored form; 0 for texts and raw bytes.
std::size_t storedWidth(char type) {
  switch (type) {
    case 'D': return sizeof(double);
    case 'F':
    case 'J':
    case 'L': return 4;
    case 'I': return 2;
    // A width of 0 lets any field length pass the check in getField and putField, since these
    // letters copy exactly the field's length.
    default: return 0;
  }
}

// The caller's number for showError comes in as routine (51 from getField, 70 from putField). The
// text is the file name followed by the request, for example " (2-14)" for record set 2, field 14.
FileStatus missingField(std::int16_t routine, std::int16_t recordSet, std::int16_t fieldNumber, std::int16_t slot) {
  CString text = getFileName(slot);
  text.AppendFormat(" (%d-%d)", recordSet, fieldNumber);
  showError(routine, FS_NO_FIELD, text.GetString(), 0, 0);
  return FS_NO_FIELD;
}

// Divides by 100 twice and rounds to 4 places after each step, so binary residue does not build
// up: a stored 12345 becomes 123.45 and then 1.2345.
double fixedFromStored(std::int32_t count) {
  double value = count;
  value *= 0.01;
  roundDecimal(&value, 4, 'N');
  value *= 0.01;
  roundDecimal(&value, 4, 'N');
  return value;
}

template <class Integer>
bool cutToRange(double value, Integer& result) {
  // NaN would fail both comparisons below and reach the integer cast, so it has to be refused
  // first.
  if (!std::isfinite(value)) return false;
  // The fraction goes before the range test: for 16 bits 32767.9 is accepted as 32767, while 32768
  // is refused.
  double cut = std::trunc(value);
  if (cut < static_cast<double>(std::numeric_limits<Integer>::min()) ||
      cut > static_cast<double>(std::numeric_limits<Integer>::max())) {
    return false;
  }
  result = static_cast<Integer>(cut);
  return true;
}

// The count of ten-thousandths that an F field stores for value.
bool fixedToStored(double value, std::int32_t& count) {
  // Rounding follows each step because cutToRange drops fractions: 1.2345 becomes 123.45, then
  // 12345, where an unrounded product just under 12345 would be stored as 12344. The count must
  // fit 32 signed bits, so 214748.3647 is the largest value that can be stored.
  roundDecimal(&value, 4, 'N');
  value *= 100;
  roundDecimal(&value, 4, 'N');
  value *= 100;
  roundDecimal(&value, 4, 'N');
  return cutToRange(value, count);
}

// The stored form of value for the field, in stored (field length bytes); false for a value out of range.
bool storedFormOf(const FieldDescriptor& field, const void* value, unsigned char* stored) {
  switch (field.type) {
    case 'D': {
      double number = 0;
      std::memcpy(&number, value, sizeof number);
      roundDecimal(&number, 6, 'N');
      std::memcpy(stored, &number, sizeof number);
      return true;
    }
    case 'F': {
      double number = 0;
      std::memcpy(&number, value, sizeof number);
      std::int32_t count = 0;
      if (!fixedToStored(number, count)) return false;
      storeBig32(stored, static_cast<std::uint32_t>(count));
      return true;
    }
    case 'I': {
      std::int16_t number = 0;
      std::memcpy(&number, value, sizeof number);
      storeBig16(stored, static_cast<std::uint16_t>(number));
      return true;
    }
    case 'J':
    case 'L': {
      std::int32_t number = 0;
      std::memcpy(&number, value, sizeof number);
      storeBig32(stored, static_cast<std::uint32_t>(number));
      return true;
    }
    case 'T': {
      const char* text = static_cast<const char*>(value);
      // The search for the NUL stops at the field length, so a longer text is cut and a
      // full-length one needs no terminator. "AB" in a 5-byte field is stored as "AB" and three
      // blanks.
      std::size_t length = strnlen(text, field.length);
      std::memcpy(stored, text, length);
      std::memset(stored + length, ' ', field.length - length);
      return true;
    }
    default: std::memcpy(stored, value, field.length); return true;
  }
}

void emptyField(const FieldDescriptor& field, unsigned char* bytes) {
  std::memset(bytes, field.type == 'T' ? ' ' : 0, field.length);
}

// A slot whose fields have no record buffer to live in: a key file, whose field table only names the data
// file's fields.
bool lacksRecordBlock(std::int16_t slot) {
  // An invalid slot answers false here. It is then caught by findField, so it ends in the
  // missing-field message and not in a silent FS_FILE_ERROR.
  return isValidSlot(slot) && fileTable[slot].fieldTable != nullptr && fileTable[slot].recordBlock == nullptr;
}

// Flag 'P' counts here but not in putField: such a field has its hold copy emptied by clearRecord,
// while its flag is never changed by a put.
bool holdsKeyCopy(const FieldDescriptor& field) {
  return field.hold != nullptr && (field.keyFlag == 'N' || field.keyFlag == 'Y' || field.keyFlag == 'P');
}

// The number text without blanks around it and its sign; false when it does not start as a number.
bool splitNumberText(const char* text, std::string& digits, bool& negative) {
  digits = text != nullptr ? text : "";
  std::size_t first = 0;
  while (first < digits.size() && isBlankChar(digits[first])) ++first;
  std::size_t end = digits.size();
  while (end > first && isBlankChar(digits[end - 1])) --end;
  digits = digits.substr(first, end - first);
  if (digits.size() > maxNumberText) return false;
  if (digits.empty()) {
    negative = false;
    return true;
  }
  char lead = digits.front();
  if (lead != '+' && lead != '-' && lead != '.' && (lead < '0' || lead > '9')) return false;
  // The minus may stand at either end, and at both ends it still counts once: "12-" and "-12-"
  // both give "12" with negative true. A leading '+' stays in digits.
  negative = lead == '-' || digits.back() == '-';
  if (lead == '-') digits.erase(0, 1);
  if (!digits.empty() && digits.back() == '-') digits.pop_back();
  return true;
}

}  // namespace

FieldDescriptor* findField(std::int16_t recordSet, std::int16_t fieldNumber, std::int16_t slot) {
  if (!isValidSlot(slot) || fileTable[slot].fieldTable == nullptr) return nullptr;
  // The end mark is the only stop besides a match, so every field table must finish with one. When
  // several entries match, the first is answered.
  for (FieldDescriptor* field = fileTable[slot].fieldTable.get();; ++field) {
    bool setMatches = recordSet == 0 || recordSet == field->recordSet;
    bool numberMatches = fieldNumber == 0 || fieldNumber == field->fieldNumber;
    if (field->isEnd()) return nullptr;
    if (setMatches && numberMatches) return field;
  }
}

FileStatus getField(std::int16_t recordSet, std::int16_t fieldNumber, void* destination, std::int16_t slot) {
  if (lacksRecordBlock(slot)) return FS_FILE_ERROR;
  FieldDescriptor* field = findField(recordSet, fieldNumber, slot);
  if (field == nullptr) return missingField(51, recordSet, fieldNumber, slot);
  // A field shorter than its letter needs would make the fixed-size reads below run into the
  // neighbouring field's bytes.
  if (field->length < storedWidth(field->type)) return FS_FILE_ERROR;
  const unsigned char* data = field->data;
  switch (field->type) {
    case 'D': std::memcpy(destination, data, sizeof(double)); break;
    case 'F': {
      // The cast to signed brings back negative counts: the bytes FF FF FF FF are -1 and give
      // -0.0001.
      double value = fixedFromStored(static_cast<std::int32_t>(loadBig32(data)));
      std::memcpy(destination, &value, sizeof value);
      break;
    }
    case 'I': {
      auto value = static_cast<std::int16_t>(loadBig16(data));
      std::memcpy(destination, &value, sizeof value);
      break;
    }
    case 'J':
    case 'L': {
      auto value = static_cast<std::int32_t>(loadBig32(data));
      std::memcpy(destination, &value, sizeof value);
      break;
    }
    case 'T':
      std::memcpy(destination, data, field->length);
      // The NUL goes one past the field's characters, so the destination needs length + 1 bytes.
      // Padding blanks are kept.
      static_cast<char*>(destination)[field->length] = '\0';
      break;
    default: std::memcpy(destination, data, field->length); break;
  }
  return FS_OK;
}

FileStatus putField(std::int16_t recordSet, std::int16_t fieldNumber, const void* value, std::int16_t slot) {
  if (lacksRecordBlock(slot)) return FS_FILE_ERROR;
  FieldDescriptor* field = findField(recordSet, fieldNumber, slot);
  if (field == nullptr) return missingField(70, recordSet, fieldNumber, slot);
  if (field->length < storedWidth(field->type)) return FS_FILE_ERROR;
  unsigned char stored[256];
  // Starting from the present bytes keeps the rest of a numeric field that is longer than its
  // letter's width, since storedFormOf writes only that width.
  std::memcpy(stored, field->data, field->length);
  if (!storedFormOf(*field, value, stored)) return FS_BAD_NUMBER;
  if (field->hold != nullptr && (field->keyFlag == 'N' || field->keyFlag == 'Y')) {
    // The flag is worked out anew on each put, not just raised: with "A" held, putting "B" gives
    // 'Y' and putting "A" again gives 'N'.
    field->keyFlag = std::memcmp(stored, field->hold, field->length) != 0 ? 'Y' : 'N';
  }
  std::memcpy(field->data, stored, field->length);
  return FS_OK;
}

FileStatus clearRecord(std::int16_t recordSet, std::int16_t slot) {
  if (lacksRecordBlock(slot)) return FS_FILE_ERROR;
  FieldDescriptor* field = findField(recordSet, 0, slot);
  // An invalid slot also leaves here, before fileTable is indexed with it below.
  if (field == nullptr) {
    showError(13, FS_NO_RECORD_SET, "", 0, 0);
    return FS_NO_RECORD_SET;
  }
  fileTable[slot].currentRecord = -1;
  for (; !field->isEnd(); ++field) {
    // Entries of other sets are skipped and the walk goes on to the end mark, so a set's fields
    // need not lie together. Record set 0 empties them all.
    if (recordSet != 0 && field->recordSet != recordSet) continue;
    emptyField(*field, field->data);
    if (field->keyFlag == 'Y') field->keyFlag = 'N';
    // The hold copy is emptied like the data so that the two agree; otherwise the next put would
    // be compared with the key of the earlier record.
    if (holdsKeyCopy(*field)) emptyField(*field, field->hold);
  }
  return FS_OK;
}

FileStatus copyField(std::int16_t fieldNumber, std::int16_t slot, std::int16_t destinationField,
                     std::int16_t destinationSlot) {
  alignas(double) unsigned char value[257];
  if (FileStatus status = getField(2, fieldNumber, value, slot); status != FS_OK) return status;
  return putField(2, destinationField, value, destinationSlot);
}

FileStatus addToDoubleField(std::int16_t recordSet, std::int16_t fieldNumber, double amount, std::int16_t slot) {
  // Meant for D and F fields only, as getField writes whatever the field's own letter calls for
  // into this double.
  double value = 0;
  if (FileStatus status = getField(recordSet, fieldNumber, &value, slot); status != FS_OK) return status;
  value += amount;
  return putField(recordSet, fieldNumber, &value, slot);
}

FileStatus addToShortField(std::int16_t recordSet, std::int16_t fieldNumber, std::int16_t amount,
                           std::int16_t slot) {
  std::int16_t value = 0;
  if (FileStatus status = getField(recordSet, fieldNumber, &value, slot); status != FS_OK) return status;
  std::int16_t sum = 0;
  // The sum is formed as a double, so 32767 + 1 is seen as 32768 and refused instead of wrapping;
  // the field then keeps its old value.
  if (!cutToRange(static_cast<double>(value) + amount, sum)) return FS_BAD_NUMBER;
  return putField(recordSet, fieldNumber, &sum, slot);
}

FileStatus textToBinary(const char* text, void* destination, char type) {
  std::string digits;
  bool negative = false;
  if (!splitNumberText(text, digits, negative)) return FS_BAD_NUMBER;
  double value = platform::parseDouble(digits.c_str());
  // The sign was taken off by splitNumberText and is put back here, which is how a trailing minus
  // works: "12.50-" gives -12.5.
  if (negative) value = -value;
  if (!std::isfinite(value)) return FS_BAD_NUMBER;
  switch (type) {
    case 'D':
    case 'F':
      roundDecimal(&value, 6, 'N');
      std::memcpy(destination, &value, sizeof value);
      return FS_OK;
    case 'I': {
      std::int16_t number = 0;
      if (!cutToRange(value, number)) return FS_BAD_NUMBER;
      std::memcpy(destination, &number, sizeof number);
      return FS_OK;
    }
    case 'L': {
      std::int32_t number = 0;
      if (!cutToRange(value, number)) return FS_BAD_NUMBER;
      std::memcpy(destination, &number, sizeof number);
      return FS_OK;
    }
    // J is not accepted, although getField and putField know it. On every failure the destination
    // stays unwritten.
    default: return FS_BAD_NUMBER;
  }
}

FileStatus textToShort(const char* text, std::int16_t* destination) { return textToBinary(text, destination, 'I'); }
FileStatus textToLong(const char* text, std::int32_t* destination) { return textToBinary(text, destination, 'L'); }
FileStatus textToDouble(const char* text, double* destination) { return textToBinary(text, destination, 'D'); }

// The shifts work on a wider int and the cast drops the excess: 0x1234 gives 0x123412, cut to
// 0x3412.
std::uint16_t swap16(std::uint16_t value) { return static_cast<std::uint16_t>((value << 8) | (value >> 8)); }

std::uint32_t swap32(std::uint32_t value) {
  return (value << 24) | ((value << 8) & 0x00FF0000u) | ((value >> 8) & 0x0000FF00u) | (value >> 24);
}

// True is -1 here, not 1, so test the answer against 0. The text must not be null.
int isBlank(const char* text) {
  for (; *text != '\0'; ++text) {
    if (!isBlankChar(*text)) return 0;
  }
  return -1;
}

void setmem(void* buffer, std::size_t length, unsigned char fill) { std::memset(buffer, fill, length); }

// Source comes first, the reverse of memmove's order.
void movmem(const void* source, void* destination, std::size_t length) { std::memmove(destination, source, length); }

// A length of 0 answers 0, as no byte differs.
int bytesDiffer(const void* data, std::size_t length, unsigned char byte) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < length; ++i) {
    if (bytes[i] != byte) return -1;
  }
  return 0;
}

// Only the sign of the answer has a meaning, not its size.
int compareBytes(const void* first, const void* second, std::size_t length) {
  return std::memcmp(first, second, length);
}
