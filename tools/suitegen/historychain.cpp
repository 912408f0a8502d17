/*
 * Follows and extends linked lists of records that span two data files. chainLines walks a chain
 * from the owner's head field and validates each step; ChainWriter::append makes that walk once
 * per owner, then remembers the end and links new records onto it. The writer keeps its search
 * position and the remembered ends between calls, so one writer must be given the same two files
 * each time.
 */
#include "tools/suitegen/historychain.h"

#include <optional>
#include <set>
#include <string>

namespace suitegen {

namespace {

void checkLinkField(const FileDefinition& file, int field, const char* role) {
  const std::optional<PlacedField> placed = file.findField(2, field);
  // Four bytes are what storedRecordNumber can gather into 32 bits; a longer field would lose its
  // leading bytes.
  if (!placed || placed->entry.type != 'L' || placed->entry.length != 4) {
    throw Error(std::string(role) + " field " + std::to_string(field) + " of file " + std::to_string(file.file) +
                " must be an L field of 4 bytes in record set 2");
  }
}

std::uint32_t storedRecordNumber(const DataFile& file, std::uint32_t record, int field) {
  const std::string stored = file.storedField(record, field);
  std::uint32_t value = 0;
  // Most significant byte first: 00 00 01 02 gives 258. The cast keeps a byte of 0x80 or more from
  // being sign-extended over the bits already gathered.
  for (const char byte : stored) value = value << 8 | static_cast<unsigned char>(byte);
  return value;
}

bool isRow(const DataFile& file, std::uint32_t record) {
  const Record* found = file.file().findRecord(record);
  return record != 0 && found != nullptr && !found->isFree();
}

// The lowest record from `from` on that is not described yet.
std::uint32_t lowestUndescribed(const DataFile& file, std::uint32_t from) {
  const std::uint32_t capacity = file.definition().fileCapacity();
  for (std::uint32_t record = from; record <= capacity; ++record) {
    // A record marked free counts as described, so it is not taken.
    if (file.file().findRecord(record) == nullptr) return record;
  }
  throw Error("file " + std::to_string(file.definition().file) + " has no record left for a line (capacity " +
              std::to_string(capacity) + ")");
}

}  // namespace

void checkChainLink(const FileDefinition& lines, const FileDefinition& owners, const ChainLink& link) {
  checkLinkField(owners, link.headField, "the head");
  checkLinkField(lines, link.nextField, "the next-line");
}

std::vector<std::uint32_t> chainLines(const DataFile& lines, const DataFile& owners, const ChainLink& link,
                                      std::uint32_t ownerRecord) {
  checkChainLink(lines.definition(), owners.definition(), link);
  if (!isRow(owners, ownerRecord)) {
    throw Error("record " + std::to_string(ownerRecord) + " of file " + std::to_string(owners.definition().file) +
                " is not a row");
  }
  std::vector<std::uint32_t> chain;
  std::set<std::uint32_t> passed;
  for (std::uint32_t line = storedRecordNumber(owners, ownerRecord, link.headField); line != 0;
       line = storedRecordNumber(lines, line, link.nextField)) {
    // Must pass before the loop step reads this record's next-line field.
    if (!isRow(lines, line)) {
      throw Error("the chain of record " + std::to_string(ownerRecord) + " names record " + std::to_string(line) +
                  ", which is not a row of file " + std::to_string(lines.definition().file));
    }
    // A chain 5, 7, 5 stops here at the second 5; without this the walk would never end.
    if (!passed.insert(line).second) {
      throw Error("the chain of record " + std::to_string(ownerRecord) + " comes back to line " + std::to_string(line));
    }
    chain.push_back(line);
  }
  return chain;
}

Row ChainWriter::append(DataFile& lines, DataFile& owners, std::uint32_t ownerRecord) {
  auto last = lastLines_.find(ownerRecord);
  if (last == lastLines_.end()) {
    const std::vector<std::uint32_t> chain = chainLines(lines, owners, link_, ownerRecord);
    last = lastLines_.emplace(ownerRecord, chain.empty() ? 0 : chain.back()).first;
  }
  lowestFree_ = lowestUndescribed(lines, lowestFree_);
  Row line = lines.row(lowestFree_);
  if (last->second == 0) {
    owners.existingRow(ownerRecord).integer(link_.headField, lowestFree_);
  } else {
    lines.existingRow(last->second).integer(link_.nextField, lowestFree_);
  }
  last->second = lowestFree_;
  return line;
}

}  // namespace suitegen
