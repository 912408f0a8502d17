// A data file of a register's file definition, its records written field by field with the stored form of
// each field's type letter: D a double in the machine's (little-endian) order, F ten-thousandths and J day
// numbers and L integers as big-endian 32-bit, I big-endian 16-bit, T blank-padded Windows-1252 text, any
// other letter plain bytes. Record 0 takes the fields of record set 1 (behind its 16-byte header), records
// 1 to the capacity those of record set 2. A row starts cleared: T fields blank, every other byte zero.
//
// The keys of a key file are built from the rows as the engine builds them: the key file's record-set-1
// fields, in order, taken from the data record (record set 2), followed by the big-endian record number.
//
// A DataFile copies its definition; one thread at a time. Misuse (a field the definition lacks, a value of
// another type or outside its range, a row whose bytes would read as free) throws suitegen::Error.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/suitegen/recordfile.h"
#include "tools/suitegen/register.h"

namespace suitegen {

class DataFile;

// One record of a data file being written; a handle that lives no longer than its DataFile.
class Row {
 public:
  Row(DataFile& file, std::uint32_t number) : file_(file), number_(number) {}

  // T fields: UTF-8 text, or Windows-1252 bytes as they are; padded with blanks.
  Row& text(int field, std::string_view utf8);
  Row& textBytes(int field, std::string_view windows1252Text);
  // D and F fields (F rounded half away from zero to ten-thousandths).
  Row& number(int field, double value);
  // I fields (-32768..32767) and L fields (-2147483648..2147483647).
  Row& integer(int field, long long value);
  // J fields: a day number (0 for none).
  Row& day(int field, std::int32_t dayNumber);
  // Any field: its stored form as given, exactly the field's length.
  Row& bytes(int field, std::string_view stored);

 private:
  DataFile& file_;
  std::uint32_t number_;
};

class DataFile {
 public:
  // A kind-'M' definition; the file gets its record length and its grown-to capacity.
  explicit DataFile(const FileDefinition& definition);

  const FileDefinition& definition() const { return definition_; }
  // Records in the file (capacity + 1 unless more are asked for).
  void setRecordCount(std::uint32_t count) { file_.setRecordCount(count); }

  // Record number, in use from now on and cleared; 0 to the capacity, each once.
  Row row(std::uint32_t number);
  // A row made before, to change its fields; throws when the record is not a row.
  Row existingRow(std::uint32_t number);
  void markDeleted(std::uint32_t number, FreeMark mark = FreeMark::WholeRecord);
  void markNeverUsed(std::uint32_t number, FreeMark mark = FreeMark::WholeRecord);

  // The stored bytes of a field of a record; "" for a free or undescribed record.
  std::string storedField(std::uint32_t number, int field) const;
  // The key of a record in the key file of the definition; throws when the data file lacks a key field,
  // or has it with another type letter or length.
  std::string key(const FileDefinition& keyFile, std::uint32_t number) const;
  // The keys of every record in use, 1 to the capacity, in record order.
  std::vector<std::string> keys(const FileDefinition& keyFile) const;

  const RecordFile& file() const { return file_; }
  // The whole file; throws when a row reads as free.
  std::string bytes() const;

 private:
  friend class Row;
  void put(std::uint32_t number, int field, std::string_view expectedTypes, std::string_view stored);
  PlacedField field(std::uint32_t number, int field) const;
  void checkUndescribed(std::uint32_t number) const;

  FileDefinition definition_;
  RecordFile file_;
  std::set<std::uint32_t> rows_;
};

}  // namespace suitegen
