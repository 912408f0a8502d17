/*
 * Builds the dictionary file as one string of equal-length records: a header derived from the list
 * of fields, then the fields themselves. Adding a field encodes it once just to have its values
 * checked, and bytes encodes everything again from the stored list, so the header matches the list
 * at the time of that call unless numbers were set by hand. payrollDictionary fills such a file
 * from built-in tables through the same add.
 */
#include "tools/suitegen/dictionaryfile.h"

#include <algorithm>

namespace suitegen {

namespace {

constexpr std::size_t kLastRecordOffset = 8;
constexpr std::size_t kFirstRecordsOffset = 16;

std::string nulPadded(const std::string& text, std::size_t width, const char* what) {
  if (text.size() > width) throw Error(std::string(what) + " is longer than " + std::to_string(width) + " bytes");
  return text + std::string(width - text.size(), '\0');
}

// The bytes must fit between offset and the record's end: replace then overwrites in place, but
// past the end it would lengthen the string and shift every record after it.
void put(std::string& record, std::size_t offset, const std::string& bytes) {
  record.replace(offset, bytes.size(), bytes);
}

// Throws, by way of big16 and nulPadded, for a number or text that does not fit; the single
// characters are stored as given. Each text slot abuts what follows it (8 + 62 = 70, 74 + 31 =
// 105, 105 + 31 = 136), so a width cannot grow without moving the later offsets.
std::string fieldRecord(const DictionaryField& field) {
  std::string record(kDictionaryRecordLength, '\0');
  record[0] = field.fileId;
  put(record, 2, big16(field.inUse));
  put(record, 4, big16(field.number));
  put(record, 6, big16(field.decimals));
  put(record, 8, nulPadded(field.description, kDictionaryDescriptionWidth, "a description"));
  record[70] = field.type;
  record[71] = field.decimalsClass;
  put(record, 72, big16(field.length));
  put(record, 74, nulPadded(field.from, kDictionaryDefaultWidth, "a default From"));
  put(record, 105, nulPadded(field.to, kDictionaryDefaultWidth, "a default To"));
  record[136] = field.justification;
  return record;
}

// A number field's default range as wide as any value: the loader cuts the texts to the type's limits.
DictionaryField withOpenRange(DictionaryField field) {
  // Other types, such as T, J and B in the tables below, keep the range they came with, which is
  // empty there.
  if (field.type == 'D' || field.type == 'F' || field.type == 'I' || field.type == 'L' || field.type == 'Y') {
    // Field number 0 is the record's own number in both tables below, so its range starts at 0 and
    // not at a negative value.
    field.from = field.number == 0 ? "0" : "-99999999999";
    field.to = "99999999999";
  }
  return field;
}

}  // namespace

void DictionaryFile::add(const DictionaryField& field) {
  // Must come before push_back: a throw here leaves fields_ as it was, and bytes then meets no
  // field it cannot encode.
  fieldRecord(field);  // checks the field
  fields_.push_back(field);
}

void DictionaryFile::setFirstRecord(char letter, std::int32_t record) {
  if (letter < 'A' || letter > 'Z') throw Error("a file id letter is one of A to Z");
  firstRecords_[letter] = record;
}

std::string DictionaryFile::bytes() const {
  const auto count = static_cast<std::int32_t>(fields_.size());
  std::string header(kDictionaryRecordLength, '\0');
  // A given last record changes this number alone; count still decides the default below. With 36
  // fields and the last record set to 10, a letter without fields still gets 37.
  put(header, kLastRecordOffset, big32(lastRecord_.value_or(count)));
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::int32_t first = count + 1;
    const auto found = std::find_if(fields_.begin(), fields_.end(),
                                    [letter](const DictionaryField& field) { return field.fileId == letter; });
    // The list index plus one, since record 0 is the header: the field at index 33 is record 34.
    if (found != fields_.end()) first = static_cast<std::int32_t>(found - fields_.begin()) + 1;
    if (const auto given = firstRecords_.find(letter); given != firstRecords_.end()) first = given->second;
    // Slots are four bytes apart: A at 16, B at 20, Z at 116.
    put(header, kFirstRecordsOffset + 4 * static_cast<std::size_t>(letter - 'A'), big32(first));
  }
  std::string file = header;
  for (const DictionaryField& field : fields_) file += fieldRecord(field);
  return file;
}

DictionaryFile payrollDictionary() {
  // Members left out take the DictionaryField defaults, among them file id A and in-use 1. The
  // initializers must follow the struct's declaration order to compile.
  const DictionaryField employees[] = {
      {.number = 0, .description = "Record Number", .type = 'L', .length = 8, .justification = 'R'},
      {.inUse = 0, .number = 8, .description = "First Deduction Line", .type = 'L', .length = 8},
      {.inUse = 0, .number = 10, .description = "First Pay Line", .type = 'L', .length = 8},
      {.number = 16, .description = "Employee Number", .type = 'T', .length = 6, .justification = 'R'},
      {.number = 17, .description = "Employee Name", .type = 'T', .length = 20},
      {.number = 29, .description = "Address Line 1", .type = 'T', .length = 25},
      {.number = 30, .description = "Address Line 2", .type = 'T', .length = 25},
      {.number = 31, .description = "Address Line 3", .type = 'T', .length = 25},
      {.number = 32, .description = "State Employee Number", .type = 'T', .length = 14},
      {.number = 34, .description = "Social Security Number", .type = 'T', .length = 19},
      {.number = 39, .description = "Retirement Plan (Y/N)", .type = 'T', .length = 1},
      {.number = 42, .description = "Salesperson Number", .type = 'I', .length = 5, .justification = 'R'},
      {.number = 43, .description = "Employee Status", .type = 'T', .length = 1},
      {.number = 44, .description = "Pay Frequency", .type = 'Y', .length = 3, .justification = 'R'},
      {.number = 48, .description = "Department", .type = 'I', .length = 5, .justification = 'R'},
      {.number = 49, .description = "Work Location", .type = 'I', .length = 5, .justification = 'R'},
      {.number = 50, .description = "Date Hired", .type = 'J', .length = 8},
      {.number = 51, .description = "Date Terminated", .type = 'J', .length = 8},
      {.number = 60, .decimals = 2, .description = "Standard Hours", .type = 'F', .length = 9, .justification = 'R'},
      {.number = 72, .description = "Pay Type 1", .type = 'I', .length = 3, .justification = 'R'},
      {.number = 77, .description = "Pay Type 2", .type = 'I', .length = 3, .justification = 'R'},
      {.number = 80, .description = "Pay Type 3", .type = 'I', .length = 3, .justification = 'R'},
      {.number = 83, .description = "Pay Type 4", .type = 'I', .length = 3, .justification = 'R'},
      {.number = 85, .description = "Pay Type 5", .type = 'I', .length = 3, .justification = 'R'},
      {.number = 106,
       .decimals = 2,
       .description = "Reported Tips",
       .type = 'D',
       .decimalsClass = 'P',
       .length = 14,
       .justification = 'R'},
      {.number = 110,
       .decimals = 2,
       .description = "Allocated Tips",
       .type = 'D',
       .decimalsClass = 'P',
       .length = 14,
       .justification = 'R'},
      {.number = 290, .description = "Home Location", .type = 'I', .length = 5, .justification = 'R'},
      {.number = 620, .description = "Notes", .type = 'L', .length = 8},
      {.number = 632, .description = "First Name", .type = 'T', .length = 15},
      {.number = 633, .description = "Middle Initial", .type = 'T', .length = 20},
      {.number = 634, .description = "Last Name", .type = 'T', .length = 19},
      {.number = 635, .description = "Name Suffix", .type = 'T', .length = 5},
      {.number = 700, .description = "Photograph", .type = 'B', .length = 40},
  };
  const DictionaryField payTypes[] = {
      {.fileId = 'B', .number = 0, .description = "Pay Type Number", .type = 'L', .length = 8},
      {.fileId = 'B', .number = 108, .description = "Pay Type Name", .type = 'T', .length = 10},
      {.fileId = 'B', .number = 116, .description = "Tips (Y/N)", .type = 'T', .length = 1},
  };
  DictionaryFile dictionary;
  // The order of the two loops fixes the header: the 33 employee fields become records 1 to 33 and
  // the 3 pay-type fields 34 to 36, so A starts at 1, B at 34, and the letters without fields at
  // 37.
  for (const DictionaryField& field : employees) dictionary.add(withOpenRange(field));
  for (const DictionaryField& field : payTypes) dictionary.add(withOpenRange(field));
  return dictionary;
}

}  // namespace suitegen
