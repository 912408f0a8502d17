// A module's data dictionary "PPPPDICT.DAT": fixed 252-byte records, integers big-endian. Record 0 is the
// header: offset 8 (32-bit) the number of the last field record, offset 16 + 4 x (letter - 'A') (32-bit) the
// first field record of each file id letter 'A' to 'Z'; the rest zero. Records from 1 on are field records,
// written in the order added: 0 the file id letter, 2 (16-bit) the in-use flag, 4 (16-bit) the field number,
// 6 (16-bit) the decimals, 8 the description (62 bytes, NUL-padded), 70 the type letter, 71 the decimals class,
// 72 (16-bit) the length, 74 the default From (31 bytes, NUL-padded), 105 the default To (31), 136 the
// justification; the rest zero.
//
// Computed header: the last record is the number of fields; a letter's first record is the first field of
// that letter, or the last record + 1 when it has none. Either may be set as given instead, to write a header
// that lies. A text as long as its field is written without a terminator.
//
// Plain values owned by the caller; one thread at a time. Misuse throws suitegen::Error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/suitegen/encoding.h"

namespace suitegen {

constexpr std::size_t kDictionaryRecordLength = 252;
constexpr std::size_t kDictionaryDescriptionWidth = 62;
constexpr std::size_t kDictionaryDefaultWidth = 31;

struct DictionaryField {
  char fileId = 'A';
  int inUse = 1;   // 16-bit; 0: not offered
  int number = 0;  // 16-bit field number
  int decimals = 0;
  std::string description{};  // Windows-1252, at most 62 bytes
  char type = 'T';
  char decimalsClass = ' ';
  int length = 0;      // 16-bit
  std::string from{};  // at most 31 bytes
  std::string to{};
  char justification = 'L';
};

class DictionaryFile {
 public:
  // Adds the next field record; throws for a text longer than its field or a value beyond 16 bits.
  void add(const DictionaryField& field);
  const std::vector<DictionaryField>& fields() const { return fields_; }
  void setLastRecord(std::int32_t record) { lastRecord_ = record; }
  void setFirstRecord(char letter, std::int32_t record);

  std::string bytes() const;

 private:
  std::vector<DictionaryField> fields_;
  std::optional<std::int32_t> lastRecord_;
  std::map<char, std::int32_t> firstRecords_;
};

// The payroll module's dictionary (JXPRDICT.DAT): the employee record type 'A' with the fields the W-2 module
// selects employees by, looks up and prints, and the pay-type record type 'B'. Each number field's default
// range takes in every value its type holds.
DictionaryFile payrollDictionary();

}  // namespace suitegen
