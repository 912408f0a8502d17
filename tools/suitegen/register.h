// The file register "PPPPCCFR.DAT" of a module and company, built from file definitions: a record file of
// 148-byte records whose record 0 holds the header and the validity mark "!" at offset 111, whose records
// 1 and 2 are the company records, and whose records from 3 on are, per file, its FileDefinition followed
// by its field-definition records (record set 1, then record set 2; up to 23 six-byte field entries each),
// sorted ascending by file number and record set.
//
// The layout of a definition's fields (their offsets in the record) follows from their order: each field
// starts where the one before it in its record set ended. Every rule a register keeps can be broken on
// purpose for negative tests: a missing or other validity mark, unsorted records, a record length, field
// count, hold length or used count that lies, and (unchecked) fields whose lengths disagree with their type
// letters or overrun the record.
//
// Plain values owned by the caller; one thread at a time. Misuse throws suitegen::Error and changes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/suitegen/recordfile.h"

namespace suitegen {

constexpr std::size_t kRegisterRecordLength = 148;
constexpr std::size_t kValidityMarkOffset = 111;
constexpr char kValidityMark = '!';
constexpr std::uint32_t kFirstDefinitionRecord = 3;
constexpr std::size_t kFieldsPerRecord = 23;
constexpr std::size_t kFieldEntryLength = 6;
constexpr std::size_t kMaxKeyFiles = 7;
constexpr int kMaxFieldNumber = 32767;

// One field entry of a field-definition record.
struct FieldEntry {
  int number = 0;      // 1..32767
  char type = 'T';     // the type letter: D F I J L T, any other letter is plain bytes
  int length = 0;      // 1..255
  char keyKind = ' ';  // 'P' primary-key segment, 'S' secondary-key segment, ' ' none
};

// A field entry with the offset it takes in its record.
struct PlacedField {
  FieldEntry entry;
  std::size_t offset = 0;
};

// One of a data file's key files.
struct KeyFileLink {
  int file = 0;     // 1..254
  char kind = 'P';  // 'P' primary, 'S' secondary
};

struct FileDefinition {
  int file = 0;                                    // 1..254
  char kind = 'M';                                 // 'M' data file, 'K' key file
  std::size_t recordLength = 0;                    // 16..65535
  std::uint32_t capacity = 0;                      // the requested capacity (offset 4)
  std::optional<std::uint32_t> grownCapacity{};    // offset 16: what the file has been grown to; the capacity if unset
  std::uint32_t growthDone = 0;                    // offset 8: a completed growth writes 1
  std::uint32_t growthOpen = 0;                    // offset 12: a completed growth writes 0
  int pathNumber = 0;                              // 0: the AUSER folder; 1..255 a path-table folder
  std::vector<KeyFileLink> keyFiles{};             // up to 7
  std::vector<FieldEntry> recordSet1{};            // a data file's record 0 layout; a key file's key, in key order
  std::vector<FieldEntry> recordSet2{};            // a data file's record layout, records 1 on
  // Written as given instead of computed (to write a register that lies).
  std::optional<int> storedRecordLength{};  // offset 2, instead of the record length the files have
  std::optional<int> fieldCount{};
  std::optional<int> holdLength{};
  std::map<std::pair<int, int>, int> usedCounts{};  // (record set, sequence) -> used count
  // Fields are written as given: lengths that disagree with their type letters, record sets longer than
  // the record, a field number twice in a record set.
  bool unchecked = false;

  // The capacity the file on disk has: the grown-to capacity, or the requested one.
  std::uint32_t fileCapacity() const { return grownCapacity.value_or(capacity); }
  // Record set 1 or 2.
  const std::vector<FieldEntry>& fields(int recordSet) const;
  // The fields of a record set with their offsets.
  std::vector<PlacedField> placedFields(int recordSet) const;
  // The field of the record set with the number; none when it has none.
  std::optional<PlacedField> findField(int recordSet, int number) const;
  // Every field of both record sets.
  int computedFieldCount() const;
  // The larger record set's total of key-segment ('P' and 'S') field lengths: both sets overlay one hold area.
  int computedHoldLength() const;
  // Throws for a definition the register cannot hold, or one that breaks the rules unless unchecked.
  void check() const;
};

// The record bytes of a definition: its FileDefinition record, then its field-definition records.
std::string definitionRecord(const FileDefinition& definition);
std::vector<std::string> fieldDefinitionRecords(const FileDefinition& definition);

enum class RegisterOrder { Sorted, AsWritten };

class Register {
 public:
  Register();

  // The register as a record file: its records 1 and 2 (the company records, zero bytes unless written),
  // and explicit header fields. Records from 3 on are the definitions'.
  RecordFile& file() { return file_; }

  // Adds a definition (checked); a file number defined twice throws.
  void define(const FileDefinition& definition);
  const std::vector<FileDefinition>& definitions() const { return definitions_; }
  const FileDefinition* find(int file) const;

  // The byte at offset 111 of record 0; none writes a zero byte.
  void setValidityMark(std::optional<char> mark) { validityMark_ = mark; }
  void setOrder(RegisterOrder order) { order_ = order; }
  // The register's capacity: the last record by default; a larger one leaves never-used records behind.
  void setCapacity(std::optional<std::uint32_t> capacity) { capacity_ = capacity; }

  RecordFile recordFile() const;
  std::string bytes() const { return recordFile().bytes(); }

 private:
  RecordFile file_;
  std::vector<FileDefinition> definitions_;
  std::optional<char> validityMark_ = kValidityMark;
  RegisterOrder order_ = RegisterOrder::Sorted;
  std::optional<std::uint32_t> capacity_;
};

}  // namespace suitegen
