/*
 * Builds a file register, and the empty files it describes, from specs collected beforehand.
 * RegisterWriter::write turns each spec into one definition record followed by the field records
 * of its two record sets, and writes the matching .DAT file in the same pass. The register itself
 * is sized only afterwards, when the number of records is known. Definition and field records
 * start as zero bytes that put overwrites at fixed offsets, so a part that isn't set stays zero.
 */
#include "tests/brimla/data/registerwriter.h"

#include <algorithm>

#include "tools/suitegen/encoding.h"
#include "tools/suitegen/recordfile.h"

namespace enginetest {

namespace {

constexpr std::size_t kRegisterRecordLength = 148;
constexpr std::uint32_t kFirstDefinition = 3;
// 23 entries of 6 bytes from offset 4 end at 142, clear of the count stored at 146.
constexpr std::size_t kFieldsPerRecord = 23;

// Adds up the lengths of the 'P' and 'S' fields of both sets: lengths 8 ('P'), 30 (' ') and 4
// ('S') give 12.
int holdOf(const FileDefinitionSpec& spec) {
  int hold = 0;
  for (const auto* set : {&spec.headerFields, &spec.dataFields}) {
    for (const FieldEntry& field : *set) hold += (field.key == 'P' || field.key == 'S') ? field.length : 0;
  }
  return hold;
}

// Overwrites in place. The bytes must end within the record, or replace would make it longer than
// its fixed length.
void put(std::string& record, std::size_t at, const std::string& bytes) { record.replace(at, bytes.size(), bytes); }

std::string definitionRecord(const FileDefinitionSpec& spec) {
  std::string record(kRegisterRecordLength, '\0');
  put(record, 0, suitegen::byteValue(spec.number));
  put(record, 2, suitegen::big16(spec.recordLength));
  put(record, 4, suitegen::big32(spec.capacity));
  put(record, 16, suitegen::big32(spec.capacity));
  int fields = static_cast<int>(spec.headerFields.size() + spec.dataFields.size());
  put(record, 20, suitegen::big16(spec.fieldCount.value_or(fields)));
  put(record, 24, suitegen::big16(spec.holdLength.value_or(holdOf(spec))));
  put(record, 28, suitegen::byteValue(spec.pathNumber));
  put(record, 31, std::string(1, spec.kind));
  for (std::size_t k = 0; k < spec.keyFiles.size(); ++k) {
    put(record, 34 + 2 * k, suitegen::byteValue(spec.keyFiles[k].first) + spec.keyFiles[k].second);
  }
  return record;
}

// Splits the fields into records of at most 23, numbered from 0: 30 fields give one record with 23
// and one with 7. An empty list adds none.
void appendFieldRecords(std::vector<std::string>& records, unsigned char number, int recordSet,
                        const std::vector<FieldEntry>& fields) {
  for (std::size_t first = 0, sequence = 0; first < fields.size(); first += kFieldsPerRecord, ++sequence) {
    std::string record(kRegisterRecordLength, '\0');
    put(record, 0,
        suitegen::byteValue(number) + suitegen::byteValue(recordSet) +
            suitegen::byteValue(static_cast<long long>(sequence)));
    std::size_t used = std::min(kFieldsPerRecord, fields.size() - first);
    for (std::size_t i = 0; i < used; ++i) {
      const FieldEntry& field = fields[first + i];
      put(record, 4 + 6 * i, suitegen::big16(field.number) + field.key + field.type + suitegen::byteValue(field.length));
    }
    put(record, 146, suitegen::big16(static_cast<long long>(used)));
    records.push_back(record);
  }
}

// An empty index: root 0, levels 0, the key length of the key segments, and the damage flag.
void writeIndexHeader(suitegen::Record& record0, const FileDefinitionSpec& spec) {
  int keyLength = 4;
  for (const FieldEntry& field : spec.headerFields) keyLength += field.length;
  record0.putI32(16, 0).putI16(20, 0).putI16(22, keyLength).putI16(24, spec.keysPerNode).putI16(26, 8);
  record0.putBytes(28, std::string(1, spec.damageFlag));
}

void writeFile(const FileDefinitionSpec& spec, const std::string& path) {
  if (spec.recordLength < suitegen::kFileHeaderLength) return;  // a register fault: no file to go with it
  suitegen::RecordFile file(spec.recordLength, spec.capacity);
  if (spec.kind == 'K') writeIndexHeader(file.record(0), spec);
  file.write(path);
}

std::string twoDigits(unsigned number) { return (number < 10 ? "0" : "") + std::to_string(number); }

}  // namespace

// dataFolder is joined to the prefix as it stands, so it has to end with a separator.
void RegisterWriter::write(const std::string& registerPath, const std::string& dataFolder, const std::string& prefix,
                           const std::string& company) const {
  std::vector<std::string> records;
  for (const FileDefinitionSpec& spec : files_) {
    records.push_back(definitionRecord(spec));
    appendFieldRecords(records, spec.number, 1, spec.headerFields);
    appendFieldRecords(records, spec.number, 2, spec.dataFields);
    writeFile(spec, dataFolder + prefix + company + twoDigits(spec.number) + ".DAT");
  }
  // The collected records start at number 3, so 4 of them fill 3 to 6, and the highest number is 4
  // + 2 = 6.
  suitegen::RecordFile reg(kRegisterRecordLength, static_cast<std::uint32_t>(records.size() + 2));
  if (validityMark) reg.record(0).putBytes(111, "!");
  reg.record(1).putTextBytes(0, 2, company).putTextBytes(2, 30, "Test Company");
  reg.record(2);
  for (std::size_t i = 0; i < records.size(); ++i) {
    reg.record(static_cast<std::uint32_t>(i + kFirstDefinition)).putBytes(0, records[i]);
  }
  if (highWater) reg.setHighWater(*highWater);
  reg.write(registerPath);
}

}  // namespace enginetest
