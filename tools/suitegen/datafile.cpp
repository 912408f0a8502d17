/*
 * Builds the records of a data file in memory and derives index keys from them. A value goes from
 * a Row setter, which encodes it into stored bytes, through DataFile::put(), which tests it
 * against the definition, into the RecordFile. A record is described once, by row(), markDeleted()
 * or markNeverUsed(); a second description throws, and only numbers entered in rows_ by row() can
 * be written to. key() and keys() read the stored bytes back, and bytes() tests the finished rows
 * before it gives out the whole file.
 */
#include "tools/suitegen/datafile.h"

#include <cmath>

namespace suitegen {

namespace {

int recordSetOf(std::uint32_t number) { return number == 0 ? 1 : 2; }

std::string fieldName(int field, std::uint32_t number) {
  return "field " + std::to_string(field) + " of record " + std::to_string(number);
}

// A cleared field: blanks for a text, zero bytes for every other type.
std::string clearedField(const FieldEntry& entry) {
  return std::string(static_cast<std::size_t>(entry.length), entry.type == 'T' ? ' ' : '\0');
}

long long checkedInteger(long long value, long long lowest, long long highest, const std::string& what) {
  if (value < lowest || value > highest) {
    throw Error(what + ": " + std::to_string(value) + " is outside " + std::to_string(lowest) + ".." +
                std::to_string(highest));
  }
  return value;
}

}  // namespace

Row& Row::text(int field, std::string_view utf8) { return textBytes(field, windows1252(utf8)); }

Row& Row::textBytes(int field, std::string_view windows1252Text) {
  // The field is looked up here because its length sets the padding. The type is tested only in
  // put(), which refuses every field that is not T.
  const PlacedField placed = file_.field(number_, field);
  file_.put(number_, field, "T", padded(windows1252Text, static_cast<std::size_t>(placed.entry.length)));
  return *this;
}

Row& Row::number(int field, double value) {
  const PlacedField placed = file_.field(number_, field);
  if (!std::isfinite(value)) throw Error(fieldName(field, number_) + " cannot hold a value that is not finite");
  // Any type but F takes the double form here, and put() then lets only D and F through. An F
  // field given 1.5 stores 15000 units, the bytes 00 00 3A 98.
  const std::string stored = placed.entry.type == 'F' ? big32(fixedUnits(value)) : littleDouble(value);
  file_.put(number_, field, "DF", stored);
  return *this;
}

Row& Row::integer(int field, long long value) {
  const PlacedField placed = file_.field(number_, field);
  const std::string what = fieldName(field, number_);
  const std::string stored = placed.entry.type == 'I' ? big16(checkedInteger(value, -32768, 32767, what))
                                                      : big32(checkedInteger(value, -2147483648LL, 2147483647LL, what));
  file_.put(number_, field, "IL", stored);
  return *this;
}

Row& Row::day(int field, std::int32_t dayNumber) {
  file_.put(number_, field, "J", big32(dayNumber));
  return *this;
}

Row& Row::bytes(int field, std::string_view stored) {
  // The empty type list switches off the type test in put(); row, field and length are still
  // tested.
  file_.put(number_, field, "", stored);
  return *this;
}

DataFile::DataFile(const FileDefinition& definition)
    : definition_(definition), file_(definition.recordLength, definition.fileCapacity()) {
  if (definition.kind != 'M') {
    throw Error("file " + std::to_string(definition.file) + " is a key file; its records are not rows");
  }
}

PlacedField DataFile::field(std::uint32_t number, int field) const {
  const int recordSet = recordSetOf(number);
  const std::optional<PlacedField> placed = definition_.findField(recordSet, field);
  if (!placed) {
    throw Error("file " + std::to_string(definition_.file) + " has no field " + std::to_string(field) +
                " in record set " + std::to_string(recordSet));
  }
  return *placed;
}

// All Row setters end here. Every test comes before the single write, so a refused value leaves
// the record as it was. expectedTypes lists the accepted type letters, "DF" for instance.
void DataFile::put(std::uint32_t number, int fieldNumber, std::string_view expectedTypes, std::string_view stored) {
  if (rows_.count(number) == 0) {
    throw Error("record " + std::to_string(number) + " is not a row of file " + std::to_string(definition_.file));
  }
  const PlacedField placed = field(number, fieldNumber);
  if (!expectedTypes.empty() && expectedTypes.find(placed.entry.type) == std::string_view::npos) {
    throw Error(fieldName(fieldNumber, number) + " has the type " + std::string(1, placed.entry.type) +
                ", which takes no such value");
  }
  // The length must match exactly: a shorter value would leave old bytes at the field's end, a
  // longer one would run into the bytes behind it.
  if (stored.size() != static_cast<std::size_t>(placed.entry.length)) {
    throw Error(fieldName(fieldNumber, number) + " is " + std::to_string(placed.entry.length) + " bytes long, not " +
                std::to_string(stored.size()));
  }
  file_.record(number).putBytes(placed.offset, stored);
}

Row DataFile::row(std::uint32_t number) {
  if (number > definition_.fileCapacity()) {
    throw Error("row " + std::to_string(number) + " lies beyond the capacity " +
                std::to_string(definition_.fileCapacity()));
  }
  // Asked before the record is touched, so that one described earlier is refused and not cleared
  // again.
  checkUndescribed(number);
  Record& record = file_.record(number);
  for (const PlacedField& placed : definition_.placedFields(recordSetOf(number))) {
    // Fields of record 0 that start inside the file header are left alone, since clearing them
    // would wipe header bytes. Fields that run past the record's end are skipped too: offset 60
    // with length 8 ends at 68 and does not fit a record of 64 bytes.
    const bool inHeader = number == 0 && placed.offset < kFileHeaderLength;
    const bool fits = placed.offset + static_cast<std::size_t>(placed.entry.length) <= definition_.recordLength;
    if (!inHeader && fits) record.putBytes(placed.offset, clearedField(placed.entry));
  }
  // put() and existingRow() accept the number only from here on.
  rows_.insert(number);
  return Row(*this, number);
}

Row DataFile::existingRow(std::uint32_t number) {
  if (rows_.count(number) == 0) {
    throw Error("record " + std::to_string(number) + " is not a row of file " + std::to_string(definition_.file));
  }
  return Row(*this, number);
}

void DataFile::checkUndescribed(std::uint32_t number) const {
  if (file_.findRecord(number) != nullptr) throw Error("record " + std::to_string(number) + " is already described");
}

void DataFile::markDeleted(std::uint32_t number, FreeMark mark) {
  checkUndescribed(number);
  file_.markDeleted(number, mark);
}

void DataFile::markNeverUsed(std::uint32_t number, FreeMark mark) {
  checkUndescribed(number);
  file_.markNeverUsed(number, mark);
}

std::string DataFile::storedField(std::uint32_t number, int fieldNumber) const {
  const Record* record = file_.findRecord(number);
  // Record 0 is not asked whether it is free, because it begins with the file header and not with
  // row data. This return comes before the field lookup, so a field the definition lacks throws
  // only for a record in use.
  if (record == nullptr || (number != 0 && record->isFree())) return "";
  const PlacedField placed = field(number, fieldNumber);
  return record->bytes().substr(placed.offset, static_cast<std::size_t>(placed.entry.length));
}

// The length is the sum of the segment lengths plus 4: segments of 10 and 2 bytes give a key of
// 16, and record 258 ends it with 00 00 01 02. The record must be in use, because storedField()
// answers "" for a free one and the segments would be missing; keys() filters for that.
std::string DataFile::key(const FileDefinition& keyFile, std::uint32_t number) const {
  std::string key;
  for (const FieldEntry& segment : keyFile.recordSet1) {
    const PlacedField data = field(number, segment.number);
    if (data.entry.type != segment.type || data.entry.length != segment.length) {
      throw Error("the key takes field " + std::to_string(segment.number) + " as " + std::string(1, segment.type) +
                  " of " + std::to_string(segment.length) + " bytes; file " + std::to_string(definition_.file) +
                  " has it as " + std::string(1, data.entry.type) + " of " + std::to_string(data.entry.length));
    }
    key += storedField(number, segment.number);
  }
  return key + big32(number);
}

std::vector<std::string> DataFile::keys(const FileDefinition& keyFile) const {
  std::vector<std::string> keys;
  // Starts at 1 because record 0 holds the header and has no key. The result is not sorted by key.
  for (std::uint32_t number = 1; number <= definition_.fileCapacity(); ++number) {
    const Record* record = file_.findRecord(number);
    if (record != nullptr && !record->isFree()) keys.push_back(key(keyFile, number));
  }
  return keys;
}

std::string DataFile::bytes() const {
  // This test waits until the bytes are wanted, because setters may still change a row's first
  // bytes after row() has cleared it. The pointer needs no null test: each number in rows_ had its
  // record made by row().
  for (const std::uint32_t number : rows_) {
    if (number != 0 && file_.findRecord(number)->isFree()) {
      throw Error("row " + std::to_string(number) + " reads as free: its first six bytes are a free mark");
    }
  }
  return file_.bytes();
}

}  // namespace suitegen
