#include "brimla/data/keyfile.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/recordio.h"
#include "brimla/data/workmemory.h"
#include "platform/core/thread.h"

IndexHeader IndexHeader::fromBytes(const unsigned char* bytes) {
  IndexHeader header;
  static_cast<FileHeader&>(header) = FileHeader::fromBytes(bytes);
  header.root = static_cast<std::int32_t>(loadBig32(bytes + 16));
  header.levels = loadBig16(bytes + 20);
  header.keyLength = loadBig16(bytes + 22);
  header.keysPerNode = loadBig16(bytes + 24);
  header.maxLevels = loadBig16(bytes + 26);
  header.damageFlag = static_cast<char>(bytes[indexDamageFlagOffset]);
  return header;
}

void IndexHeader::toBytes(unsigned char* bytes) const {
  FileHeader::toBytes(bytes);
  storeBig32(bytes + 16, static_cast<std::uint32_t>(root));
  storeBig16(bytes + 20, levels);
  storeBig16(bytes + 22, keyLength);
  storeBig16(bytes + 24, keysPerNode);
  storeBig16(bytes + 26, maxLevels);
  bytes[indexDamageFlagOffset] = static_cast<unsigned char>(damageFlag);
}

std::size_t indexNodeLength(int keyLength, int keysPerNode) {
  return 2 + static_cast<std::size_t>(keysPerNode + 1) * recordNumberSize +
         static_cast<std::size_t>(keysPerNode) * static_cast<std::size_t>(keyLength);
}

int registeredKeyLength(std::int16_t keySlot) {
  if (!isValidSlot(keySlot) || fileTable[keySlot].fieldTable == nullptr) return 0;
  int length = 0;
  for (const FieldDescriptor* field = fileTable[keySlot].fieldTable.get(); !field->isEnd(); ++field) {
    if (field->recordSet == 1) length += field->length;
  }
  return length == 0 ? 0 : length + recordNumberSize;
}

bool isUsableIndexHeader(const IndexHeader& header, std::int16_t keySlot) {
  if (!isValidSlot(keySlot)) return false;
  if (header.damageFlag != indexUsableFlag) return false;
  if (header.keyLength < minKeyLength || header.keyLength > maxKeyLength) return false;
  if (header.keysPerNode < minKeysPerNode || header.keysPerNode > maxKeysPerNode) return false;
  if (header.maxLevels < 1 || header.maxLevels > maxIndexLevels || header.levels > header.maxLevels) return false;
  if (header.capacity < 1 || header.activeCount < 0 || header.activeCount > header.capacity) return false;
  if (header.levels == 0 ? header.root != 0 : header.root < 1 || header.root > header.capacity) return false;
  const std::size_t recordLength = fileTable[keySlot].recordLength;
  if (recordLength < indexHeaderSize || recordLength < indexNodeLength(header.keyLength, header.keysPerNode)) {
    return false;
  }
  const int registered = registeredKeyLength(keySlot);
  return registered == 0 || registered == header.keyLength;
}

FileStatus readIndexHeader(IndexHeader& header, unsigned char* raw, std::int16_t keySlot) {
  FileStatus status = readRecord(raw, 0, indexHeaderSize, keySlot, false);
  if (status == FS_OK) header = IndexHeader::fromBytes(raw);
  return status;
}

FileStatus readIndexHead(IndexHeader& header, unsigned char* head, bool& rootRead, std::int16_t keySlot) {
  rootRead = false;
  if (!isValidSlot(keySlot)) return FS_FILE_ERROR;
  const std::uint16_t recordLength = fileTable[keySlot].recordLength;
  const std::uint32_t both = 2u * recordLength;
  if (both > UINT16_MAX) return readIndexHeader(header, head, keySlot);
  FileStatus status = readRecord(head, 0, static_cast<std::uint16_t>(both), keySlot, false);
  if (status == FS_SHORT_READ) return readIndexHeader(header, head, keySlot);
  if (status != FS_OK) return status;
  header = IndexHeader::fromBytes(head);
  rootRead = true;
  return FS_OK;
}

FileStatus IndexLock::held(FileStatus status) {
  held_ = status == FS_OK;
  return status;
}

FileStatus IndexLock::acquireWaiting() { return held(lockFileRecord(0, slot_, true)); }

FileStatus IndexLock::acquireRetrying() {
  FileStatus status = lockFileRecord(0, slot_, false);
  while (status == FS_LOCKED) {
    Sleep(keySearchRetryMilliseconds);
    status = lockFileRecord(0, slot_, false);
  }
  return held(status);
}

void IndexLock::release() {
  if (held_) unlockFileRecord(0, slot_);
  held_ = false;
}

int IndexNode::count() const { return loadBig16(bytes_); }

void IndexNode::setCount(int count) { storeBig16(bytes_, static_cast<std::uint16_t>(count)); }

std::int32_t IndexNode::child(int index) const {
  return static_cast<std::int32_t>(loadBig32(bytes_ + childOffset(index)));
}

void IndexNode::setChild(int index, std::int32_t child) {
  storeBig32(bytes_ + childOffset(index), static_cast<std::uint32_t>(child));
}

// buildKey

namespace {

constexpr std::int16_t routineBuildKey = 53;

FileStatus refuseKey(FileStatus message, std::int16_t slot) {
  return showError(routineBuildKey, message, getFileName(slot).GetString(), 0, 0);
}

// The bytes a key segment takes from the field: its current value, or for a key as read its hold copy.
const unsigned char* segmentBytes(const FieldDescriptor& field, bool asRead) {
  if (asRead && field.keyFlag != 'P' && field.hold != nullptr) return field.hold;
  return field.data;
}

}  // namespace

FileStatus buildKey(unsigned char* key, std::int32_t recordNumber, std::int16_t dataSlot, std::int16_t keySlot,
                    std::int16_t& keyLength) {
  keyLength = 0;
  const FieldDescriptor* keyField = findField(1, 0, keySlot);
  if (keyField == nullptr) return refuseKey(FS_NO_FIELD, keySlot);
  const int expected = registeredKeyLength(keySlot);
  if (expected > maxKeyLength) return refuseKey(FS_INDEX_DAMAGED, keySlot);
  const int segmentsRoom = expected - recordNumberSize;
  int length = 0;
  for (; !keyField->isEnd(); ++keyField) {
    if (keyField->recordSet != 1) continue;
    const FieldDescriptor* field = findField(2, keyField->fieldNumber, dataSlot);
    if (field == nullptr) return refuseKey(FS_NO_FIELD, dataSlot);
    if (length + field->length > segmentsRoom) return refuseKey(FS_INDEX_DAMAGED, keySlot);
    std::memcpy(key + length, segmentBytes(*field, recordNumber < 0), field->length);
    length += field->length;
  }
  if (length != segmentsRoom) return refuseKey(FS_INDEX_DAMAGED, keySlot);
  storeBig32(key + length, static_cast<std::uint32_t>(std::llabs(std::int64_t{recordNumber})));
  keyLength = static_cast<std::int16_t>(length + recordNumberSize);
  return FS_OK;
}

// searchKey

namespace {

enum class Direction { Exact, Next, Previous };

// One search's walk through the tree, under the caller's lock on record 0. It keeps the node it read at each
// level for the length of the search: a later descent of the same search that reaches the same node at that
// level uses it again instead of reading it again (record 0 is held, so it is as stored).
class KeySearch {
 public:
  // nodes: one record length of bytes for each of the header's levels; rootBytes: record 1 as read with the
  // header, or null.
  KeySearch(const IndexHeader& header, std::int16_t slot, unsigned char* nodes, const unsigned char* rootBytes);

  // Descends from the root for the key at or after (exact), after (next) or before (previous) target; found
  // receives it, or zero bytes when there is none. FS_OK or FS_INDEX_DAMAGED.
  FileStatus descend(const unsigned char* target, Direction direction, unsigned char* found);

  // After a descent: the leaf it ended in and the index there of the key found (0: found came from above, or
  // the descent ended before the leaf).
  const IndexNode& leaf() const { return path_[header_.levels].node; }
  int leafIndex() const { return leafIndex_; }
  int leafCount() const { return path_[header_.levels].count; }

 private:
  // The node read last at one level.
  struct Level {
    std::int32_t number = 0;  // 0: none read, or its read failed
    IndexNode node{nullptr, 0};
    int count = 0;  // its key count, at most keys per node
  };

  FileStatus readNode(int level, std::int32_t number);
  // The index of the key that stops the scan of the level's node (count + 1 when none does); found and
  // foundIndex follow the keys the direction takes.
  int scan(const Level& at, const unsigned char* target, Direction direction, unsigned char* found,
           int& foundIndex, bool& exact) const;

  const IndexHeader& header_;
  std::int16_t slot_;
  Level path_[maxIndexLevels + 1];  // levels 1 to header levels
  int leafIndex_ = 0;
  const unsigned char* rootBytes_;
};

KeySearch::KeySearch(const IndexHeader& header, std::int16_t slot, unsigned char* nodes,
                     const unsigned char* rootBytes)
    : header_(header), slot_(slot), rootBytes_(rootBytes) {
  const std::size_t recordLength = fileTable[slot].recordLength;
  for (int level = 1; level <= header.levels; ++level) {
    path_[level].node = IndexNode(nodes + static_cast<std::size_t>(level - 1) * recordLength, header.keyLength);
  }
}

FileStatus KeySearch::readNode(int level, std::int32_t number) {
  Level& at = path_[level];
  if (at.number != 0 && number == at.number) return FS_OK;
  at.number = 0;
  if (number < 1 || number > header_.capacity) return FS_INDEX_DAMAGED;
  const std::uint16_t recordLength = fileTable[slot_].recordLength;
  if (number == rootRecord && rootBytes_ != nullptr) {
    std::memcpy(at.node.bytes(), rootBytes_, recordLength);
  } else if (readRecord(at.node.bytes(), number, recordLength, slot_, false) != FS_OK) {
    return FS_INDEX_DAMAGED;
  }
  if (isFreeRecord(at.node.bytes()) || at.node.count() == 0) return FS_INDEX_DAMAGED;
  at.count = at.node.count() < header_.keysPerNode ? at.node.count() : header_.keysPerNode;
  at.number = number;
  return FS_OK;
}

int KeySearch::scan(const Level& at, const unsigned char* target, Direction direction, unsigned char* found,
                    int& foundIndex, bool& exact) const {
  const int keyLength = header_.keyLength;
  for (int index = 1; index <= at.count; ++index) {
    const unsigned char* key = at.node.key(index);
    const int order = std::memcmp(key, target, static_cast<std::size_t>(keyLength));
    if (direction == Direction::Previous) {
      if (order >= 0) return index;
      std::memcpy(found, key, static_cast<std::size_t>(keyLength));
      foundIndex = index;
      continue;
    }
    if (order > 0 || (order == 0 && direction == Direction::Exact)) {
      std::memcpy(found, key, static_cast<std::size_t>(keyLength));
      foundIndex = index;
      exact = order == 0;
      return index;
    }
  }
  return at.count + 1;
}

FileStatus KeySearch::descend(const unsigned char* target, Direction direction, unsigned char* found) {
  std::memset(found, 0, header_.keyLength);
  leafIndex_ = 0;
  std::int32_t number = header_.root;
  for (int level = 1; level <= header_.levels; ++level) {
    if (FileStatus status = readNode(level, number); status != FS_OK) return status;
    int foundIndex = 0;
    bool exact = false;
    const int stop = scan(path_[level], target, direction, found, foundIndex, exact);
    if (exact) return FS_OK;
    if (level == header_.levels) {
      leafIndex_ = foundIndex;
      return FS_OK;
    }
    number = path_[level].node.child(stop - 1);
  }
  return FS_OK;
}

Direction directionOf(std::int16_t mode) {
  if (mode == searchExact) return Direction::Exact;
  return mode > 0 ? Direction::Next : Direction::Previous;
}

int fetchCountOf(std::int16_t mode) {
  if (mode >= 2) return mode;
  if (mode <= -2) return -static_cast<int>(mode);
  return 1;
}

// The record number a found key names: -33 for none (a zero record number, or for exact a key that does not
// start with the significant bytes), -32 for one that no record can have.
std::int32_t recordOf(const unsigned char* found, const unsigned char* target, int keyLength,
                      int significantLength, Direction direction) {
  const std::uint32_t record = loadBig32(found + keyLength - recordNumberSize);
  if (record == 0) return -FS_KEY_NOT_FOUND;
  if (record > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return -FS_INDEX_DAMAGED;
  if (direction == Direction::Exact && std::memcmp(found, target, static_cast<std::size_t>(significantLength)) != 0) {
    return -FS_KEY_NOT_FOUND;
  }
  return static_cast<std::int32_t>(record);
}

// The walk of steps: one descent per key not taken from the leaf the previous descent reached; a descent reads
// only the nodes where its path leaves the previous one's.
class KeyFetch {
 public:
  KeyFetch(KeySearch& search, unsigned char* keys, int keyLength, Direction direction, int fetchCount)
      : search_(search), keys_(keys), keyLength_(keyLength), direction_(direction), fetchCount_(fetchCount) {}

  // Answers the record number (one key) or the count of keys fetched, or a negated status.
  std::int32_t run(int significantLength);

 private:
  unsigned char* slot(int index) const { return keys_ + static_cast<std::size_t>(index) * keyLength_; }
  // Takes the keys beside the one found from the leaf, in the direction, while more are wanted.
  void takeFromLeaf();

  KeySearch& search_;
  unsigned char* keys_;
  int keyLength_;
  Direction direction_;
  int fetchCount_;
  int counted_ = 0;
};

void KeyFetch::takeFromLeaf() {
  int index = search_.leafIndex();
  if (index == 0) return;
  const int step = direction_ == Direction::Previous ? -1 : 1;
  for (index += step; index >= 1 && index <= search_.leafCount() && counted_ < fetchCount_; index += step) {
    std::memcpy(slot(counted_), search_.leaf().key(index), static_cast<std::size_t>(keyLength_));
    ++counted_;
  }
}

std::int32_t KeyFetch::run(int significantLength) {
  unsigned char found[maxKeyLength];
  unsigned char target[maxKeyLength];
  std::memcpy(target, keys_, static_cast<std::size_t>(keyLength_));
  for (;;) {
    if (FileStatus status = search_.descend(target, direction_, found); status != FS_OK) return -status;
    const std::int32_t record = recordOf(found, target, keyLength_, significantLength, direction_);
    if (record == -FS_INDEX_DAMAGED) return record;
    std::memcpy(slot(counted_), found, static_cast<std::size_t>(keyLength_));
    if (fetchCount_ == 1) return record;
    if (record < 0) {
      storeBig32(slot(counted_) + keyLength_ - recordNumberSize, static_cast<std::uint32_t>(record));
      return counted_;
    }
    ++counted_;
    takeFromLeaf();
    if (counted_ >= fetchCount_) return counted_;
    std::memcpy(target, slot(counted_ - 1), static_cast<std::size_t>(keyLength_));
  }
}

}  // namespace

// The path's nodes of most key files fit on the stack, and so do records 0 and 1.
constexpr std::size_t searchMemoryInline = 4096;
constexpr std::size_t headMemoryInline = 2048;

std::int32_t searchKey(unsigned char* key, std::int16_t significantLength, std::int16_t mode, std::int16_t keySlot) {
  if (!isValidSlot(keySlot) || fileTable[keySlot].recordLength < indexHeaderSize) return -FS_FILE_ERROR;
  IndexLock lock(keySlot);
  if (FileStatus status = lock.acquireRetrying(); status != FS_OK) return -status;
  const std::uint16_t recordLength = fileTable[keySlot].recordLength;
  WorkMemory<headMemoryInline> headMemory;
  unsigned char* head = headMemory.reserve(2 * std::size_t{recordLength});
  if (head == nullptr) return -FS_NO_MEMORY;
  IndexHeader header;
  bool rootRead = false;
  if (FileStatus status = readIndexHead(header, head, rootRead, keySlot); status != FS_OK) return -status;
  // A flag other than 'N' counts before an empty tree: an insert into an empty file that did not finish
  // leaves levels 0 and 'Y'.
  if (header.damageFlag != indexUsableFlag) return -FS_INDEX_DAMAGED;
  if (header.levels == 0) return -FS_KEY_NOT_FOUND;
  if (!isUsableIndexHeader(header, keySlot)) return -FS_INDEX_DAMAGED;

  int significant = significantLength < 0 ? 0 : significantLength;
  if (significant > header.keyLength) significant = header.keyLength;
  std::memset(key + significant, 0, static_cast<std::size_t>(header.keyLength - significant));

  WorkMemory<searchMemoryInline> memory;
  unsigned char* nodes = memory.reserve(std::size_t{header.levels} * recordLength);
  if (nodes == nullptr) return -FS_NO_MEMORY;
  KeySearch search(header, keySlot, nodes, rootRead ? head + recordLength : nullptr);
  KeyFetch fetch(search, key, header.keyLength, directionOf(mode), fetchCountOf(mode));
  return fetch.run(significant);
}
