/*
 * Turns file definitions into the records of a register file. A definition is checked when it is
 * added, but its records are made only when the register is asked for, so order, capacity and
 * validity mark may be set before or after the definitions. A build puts the definitions in order,
 * lays out the records of each, numbers them on from record 3 and writes them into a copy of the
 * stored file. The checks have two layers: ranges that hold for every definition, and layout rules
 * that an unchecked one may break.
 */
#include "tools/suitegen/register.h"

#include <algorithm>
#include <set>

#include "tools/suitegen/settings.h"

namespace suitegen {

namespace {

constexpr int kMaxFileNumber = 254;

// The stored length of each type letter that has one; plain bytes and texts take any length.
std::optional<int> typeLength(char type) {
  switch (type) {
    case 'D':
      return 8;
    case 'F':
    case 'J':
    case 'L':
      return 4;
    case 'I':
      return 2;
    default:
      return std::nullopt;
  }
}

std::string fileName(int file) { return "file " + std::to_string(file); }

// Runs for unchecked definitions too, since fieldEntry has two bytes for the number and one for
// the length whatever rule the definition is meant to break.
void checkEntry(const FieldEntry& entry, const std::string& where) {
  checkRange(entry.number, 1, kMaxFieldNumber, where + ": the field number");
  checkRange(entry.length, 1, 255, where + ": field " + std::to_string(entry.number) + "'s length");
  if (entry.keyKind != 'P' && entry.keyKind != 'S' && entry.keyKind != ' ') {
    throw Error(where + ": field " + std::to_string(entry.number) + " has the key kind '" +
                std::string(1, entry.keyKind) + "' (P, S or none)");
  }
}

// What an unchecked definition may break: type lengths, a set longer than the record, a number twice.
void checkLayout(const FileDefinition& definition, int recordSet) {
  const std::string where = fileName(definition.file) + " record set " + std::to_string(recordSet);
  std::size_t total = 0;
  // Lives for one call and so for one record set: number 5 may stand in both set 1 and set 2, but
  // not twice in either.
  std::set<int> numbers;
  for (const FieldEntry& entry : definition.fields(recordSet)) {
    const std::optional<int> length = typeLength(entry.type);
    if (length && *length != entry.length) {
      throw Error(where + ": field " + std::to_string(entry.number) + " of type " + std::string(1, entry.type) +
                  " is " + std::to_string(*length) + " bytes long, not " + std::to_string(entry.length));
    }
    if (!numbers.insert(entry.number).second) {
      throw Error(where + ": field " + std::to_string(entry.number) + " is defined twice");
    }
    total += static_cast<std::size_t>(entry.length);
  }
  if (total > definition.recordLength) {
    throw Error(where + ": its fields take " + std::to_string(total) + " bytes, more than the record length " +
                std::to_string(definition.recordLength));
  }
}

int keySegmentLength(const std::vector<FieldEntry>& fields) {
  int total = 0;
  for (const FieldEntry& entry : fields) {
    if (entry.keyKind == 'P' || entry.keyKind == 'S') total += entry.length;
  }
  return total;
}

// Makes the six bytes of kFieldEntryLength: two for the number, one each for key kind, type letter
// and length, and a closing zero. fieldDefinitionRecords steps by that constant, so the two must
// change together.
std::string fieldEntry(const FieldEntry& entry) {
  return big16(entry.number) + std::string(1, entry.keyKind) + std::string(1, entry.type) + byteValue(entry.length) +
         std::string(1, '\0');
}

}  // namespace

const std::vector<FieldEntry>& FileDefinition::fields(int recordSet) const {
  if (recordSet != 1 && recordSet != 2) throw Error("record set " + std::to_string(recordSet) + " is not 1 or 2");
  return recordSet == 1 ? recordSet1 : recordSet2;
}

// Offsets are running sums and are not stored: fields of lengths 2, 8 and 4 land at 0, 2 and 10.
// Inserting or resizing a field moves the fields after it in the set.
std::vector<PlacedField> FileDefinition::placedFields(int recordSet) const {
  std::vector<PlacedField> placed;
  std::size_t offset = 0;
  for (const FieldEntry& entry : fields(recordSet)) {
    placed.push_back({entry, offset});
    offset += static_cast<std::size_t>(entry.length);
  }
  return placed;
}

// Works the offsets out again on each call and returns a copy. An unchecked set may hold a number
// twice; the first in order is then the one found.
std::optional<PlacedField> FileDefinition::findField(int recordSet, int number) const {
  for (const PlacedField& field : placedFields(recordSet)) {
    if (field.entry.number == number) return field;
  }
  return std::nullopt;
}

int FileDefinition::computedFieldCount() const { return static_cast<int>(recordSet1.size() + recordSet2.size()); }

// Key segments of 12 bytes in set 1 and 20 in set 2 give 20, not 32.
int FileDefinition::computedHoldLength() const {
  return std::max(keySegmentLength(recordSet1), keySegmentLength(recordSet2));
}

// Throws at the first broken rule. RegisterBlock calls it after each layout line, so it has to
// accept a definition that is still growing, such as one without fields.
void FileDefinition::check() const {
  checkRange(file, 1, kMaxFileNumber, "the file number");
  const std::string name = fileName(file);
  if (kind != 'M' && kind != 'K') throw Error(name + " has the kind '" + std::string(1, kind) + "' (M or K)");
  checkRange(static_cast<long long>(recordLength), 16, 65535, name + ": the record length");
  checkRange(pathNumber, 0, 255, name + ": the path number");
  if (keyFiles.size() > kMaxKeyFiles) throw Error(name + " lists more than 7 key files");
  for (const KeyFileLink& link : keyFiles) {
    checkRange(link.file, 1, kMaxFileNumber, name + ": the key file number");
    if (link.kind != 'P' && link.kind != 'S') {
      throw Error(name + ": key file " + std::to_string(link.file) + " has the kind '" + std::string(1, link.kind) +
                  "' (P or S)");
    }
  }
  for (int recordSet = 1; recordSet <= 2; ++recordSet) {
    for (const FieldEntry& entry : fields(recordSet))
      checkEntry(entry, name + " record set " + std::to_string(recordSet));
    if (!unchecked) checkLayout(*this, recordSet);
  }
  // Values that may lie are held only to what two bytes can carry, signed or unsigned, hence
  // -32768 to 65535.
  if (storedRecordLength) checkRange(*storedRecordLength, -32768, 65535, name + ": the stored record length");
  if (fieldCount) checkRange(*fieldCount, -32768, 65535, name + ": the field count");
  if (holdLength) checkRange(*holdLength, -32768, 65535, name + ": the hold length");
  for (const auto& [where, count] : usedCounts) {
    const auto [recordSet, sequence] = where;
    // Rounds up: 23 fields need one record and 24 need two. An empty set needs none, so no used
    // count can be given for it. A record set other than 1 or 2 already throws in fields().
    const std::size_t records = (fields(recordSet).size() + kFieldsPerRecord - 1) / kFieldsPerRecord;
    if (sequence < 0 || static_cast<std::size_t>(sequence) >= records) {
      throw Error(name + " has no field-definition record " + std::to_string(sequence) + " of record set " +
                  std::to_string(recordSet));
    }
    checkRange(count, -32768, 65535, name + ": the used count");
  }
}

std::string definitionRecord(const FileDefinition& definition) {
  // Offsets not written below stay zero. Byte 1 is 0 here but holds the record set, 1 or 2, in a
  // field-definition record, which tells the two kinds apart.
  Record record(kRegisterRecordLength, 0);
  record.putU8(0, definition.file)
      .putU8(1, 0)
      .putI16(2, definition.storedRecordLength.value_or(static_cast<int>(definition.recordLength)))
      .putI32(4, definition.capacity)
      .putI32(8, definition.growthDone)
      .putI32(12, definition.growthOpen)
      .putI32(16, definition.fileCapacity())
      .putI16(20, definition.fieldCount.value_or(definition.computedFieldCount()))
      .putI16(24, definition.holdLength.value_or(definition.computedHoldLength()))
      .putU8(28, definition.pathNumber)
      .putBytes(31, std::string(1, definition.kind));
  // Two bytes per key file; check() allows seven, so the list ends before offset 48.
  std::size_t offset = 34;
  for (const KeyFileLink& link : definition.keyFiles) {
    record.putU8(offset, link.file).putBytes(offset + 1, std::string(1, link.kind));
    offset += 2;
  }
  return record.bytes();
}

std::vector<std::string> fieldDefinitionRecords(const FileDefinition& definition) {
  std::vector<std::string> records;
  for (int recordSet = 1; recordSet <= 2; ++recordSet) {
    const std::vector<FieldEntry>& fields = definition.fields(recordSet);
    // An empty record set yields no record. 50 fields yield three, with sequences 0, 1 and 2 and
    // 23, 23 and 4 entries.
    for (std::size_t first = 0; first < fields.size(); first += kFieldsPerRecord) {
      const int sequence = static_cast<int>(first / kFieldsPerRecord);
      const std::size_t used = std::min(kFieldsPerRecord, fields.size() - first);
      Record record(kRegisterRecordLength, 0);
      record.putU8(0, definition.file).putU8(1, recordSet).putU8(2, sequence);
      // A full record's entries end at 4 + 23 * 6 = 142, clear of the used count at 146.
      for (std::size_t i = 0; i < used; ++i) record.putBytes(4 + i * kFieldEntryLength, fieldEntry(fields[first + i]));
      const auto given = definition.usedCounts.find({recordSet, sequence});
      record.putI16(146, given != definition.usedCounts.end() ? given->second : static_cast<int>(used));
      records.push_back(record.bytes());
    }
  }
  return records;
}

Register::Register() : file_(kRegisterRecordLength, kFirstDefinitionRecord - 1) {}

// Both checks come before the push, so a refused definition leaves the register as it was. The
// register keeps its own copy, which later changes to the caller's definition do not reach.
void Register::define(const FileDefinition& definition) {
  definition.check();
  if (find(definition.file) != nullptr) throw Error(fileName(definition.file) + " is already defined");
  definitions_.push_back(definition);
}

// The pointer leads into definitions_, so a later define() may invalidate it when the vector
// grows. Null means the number is not defined.
const FileDefinition* Register::find(int file) const {
  for (const FileDefinition& definition : definitions_) {
    if (definition.file == file) return &definition;
  }
  return nullptr;
}

RecordFile Register::recordFile() const {
  // Pointers are sorted rather than the definitions, so definitions() keeps the order of adding.
  std::vector<const FileDefinition*> ordered;
  for (const FileDefinition& definition : definitions_) ordered.push_back(&definition);
  if (order_ == RegisterOrder::Sorted) {
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const FileDefinition* a, const FileDefinition* b) { return a->file < b->file; });
  }
  std::vector<std::string> records;
  for (const FileDefinition* definition : ordered) {
    records.push_back(definitionRecord(*definition));
    for (std::string& record : fieldDefinitionRecords(*definition)) records.push_back(std::move(record));
  }
  // A record number, not a count: a definition with 1 field in set 1 and 24 in set 2 makes 1 + 1 +
  // 2 = 4 records, numbered 3 to 6. Without definitions it is 2, the second company record.
  const auto last = static_cast<std::uint32_t>(kFirstDefinitionRecord - 1 + records.size());
  const std::uint32_t capacity = capacity_.value_or(last);
  if (capacity < last) {
    throw Error("the register's " + std::to_string(last) + " records do not fit a capacity of " +
                std::to_string(capacity));
  }
  // Works on a copy, so file_ keeps only what callers put there and a later call starts afresh
  // with the definitions of that time.
  RecordFile file = file_;
  file.setCapacity(capacity);
  file.record(1);
  file.record(2);
  file.record(0).putBytes(kValidityMarkOffset, std::string(1, validityMark_.value_or('\0')));
  for (std::size_t i = 0; i < records.size(); ++i) {
    file.record(static_cast<std::uint32_t>(kFirstDefinitionRecord + i)).putBytes(0, records[i]);
  }
  return file;
}

}  // namespace suitegen
