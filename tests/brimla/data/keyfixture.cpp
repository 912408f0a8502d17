/*
 * Builds key files as plain byte strings, opens them through the engine's file table and reads
 * them back for comparison. The builders stack up: putBig writes the numbers, nodeBytes turns
 * values into keys for nodeBytesOfKeys, and keyFileBytes joins header and nodes into one file.
 * KeyFileTest remembers the shape and path of the file it opened last, so openKeyFile has to run
 * before stored, storedNode or check.
 */
#include "tests/brimla/data/keyfixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "brimla/data/filetable.h"
#include "tools/suitegen/btreecheck.h"

namespace keytest {

namespace {

// Writes the low `width` bytes of the value, highest first: 258 in width 2 gives 01 02. Higher
// bytes are dropped silently, and the string must already reach offset + width.
void putBig(std::string& bytes, std::size_t offset, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes[offset + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
  }
}

std::uint32_t getBig(const std::string& bytes, std::size_t offset, int width) {
  std::uint32_t value = 0;
  // The cast to unsigned char keeps a byte such as 0xFF from being sign-extended over the bytes
  // gathered before it.
  for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

std::size_t entryLength(int keyLength) { return static_cast<std::size_t>(keyLength) + 4; }
// Keys count from 1 and children from 0, because child 0 stands before key 1. With 10-byte keys,
// child 0 is at 2, key 1 at 6, child 1 at 16 and key 2 at 20.
std::size_t keyAt(int keyLength, int index) { return 6 + (index - 1) * entryLength(keyLength); }
std::size_t childAt(int keyLength, int index) { return 2 + index * entryLength(keyLength); }

}  // namespace

int KeyShape::recordSize() const {
  if (recordLength != 0) return recordLength;
  // A node is a 2-byte count, one more child than keys, and the keys: 2 + 5 * 4 + 4 * 10 = 62 for
  // the default shape. The floor of 32 leaves room for the header in record 0.
  return std::max(32, 2 + (keysPerNode + 1) * 4 + keysPerNode * keyLength);
}

std::string keyWithRecord(const std::string& segments, std::uint32_t record) {
  std::string bytes = segments + std::string(4, '\0');
  putBig(bytes, segments.size(), record, 4);
  return bytes;
}

// Zero padding makes byte order agree with numeric order: key(25) is 000025 followed by 00 00 00
// 19. A value of more than six digits gives a key too long for the default shape, and a record
// number of 0 needs keyWithRecord.
std::string key(int value, std::uint32_t record) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06d", value);
  return keyWithRecord(digits, record == 0 ? static_cast<std::uint32_t>(value) : record);
}

std::uint32_t recordOf(const std::string& key) { return getBig(key, key.size() - 4, 4); }

// Each key has to be keyLength bytes long, since a longer one runs into the child number behind
// it.
std::string nodeBytesOfKeys(const KeyShape& shape, const std::vector<std::string>& keys,
                            const std::vector<std::int32_t>& children) {
  std::string bytes(static_cast<std::size_t>(shape.recordSize()), '\0');
  putBig(bytes, 0, keys.size(), 2);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    bytes.replace(keyAt(shape.keyLength, static_cast<int>(i) + 1), keys[i].size(), keys[i]);
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    putBig(bytes, childAt(shape.keyLength, static_cast<int>(i)), static_cast<std::uint32_t>(children[i]), 4);
  }
  return bytes;
}

std::string nodeBytes(const KeyShape& shape, const NodeSpec& node) {
  std::vector<std::string> keys;
  for (int value : node.keys) keys.push_back(key(value));
  return nodeBytesOfKeys(shape, keys, node.children);
}

std::string headerBytes(const KeyShape& shape, const HeaderSpec& header) {
  std::string bytes(32, '\0');
  putBig(bytes, 0, static_cast<std::uint32_t>(header.nextFree), 4);
  putBig(bytes, 4, static_cast<std::uint32_t>(header.activeCount), 4);
  putBig(bytes, 8, static_cast<std::uint32_t>(shape.capacity), 4);
  putBig(bytes, 16, static_cast<std::uint32_t>(header.root), 4);
  putBig(bytes, 20, static_cast<std::uint32_t>(header.levels), 2);
  putBig(bytes, 22, static_cast<std::uint32_t>(shape.keyLength), 2);
  putBig(bytes, 24, static_cast<std::uint32_t>(shape.keysPerNode), 2);
  putBig(bytes, 26, static_cast<std::uint32_t>(shape.maxLevels), 2);
  bytes[28] = header.damageFlag;
  return bytes;
}

std::string keyFileBytes(const KeyShape& shape, const HeaderSpec& header, const std::vector<NodeSpec>& nodes) {
  const std::size_t length = static_cast<std::size_t>(shape.recordSize());
  // The 0x1A fill is what a never-used node holds; the extra record is record 0.
  std::string bytes((static_cast<std::size_t>(shape.capacity) + 1) * length, '\x1A');
  std::string record0(length, '\0');
  record0.replace(0, 32, headerBytes(shape, header));
  bytes.replace(0, length, record0);
  // Node numbers index the records directly, so they run from 1 to the capacity; 0 would overwrite
  // the header.
  for (const NodeSpec& node : nodes) bytes.replace(node.number * length, length, nodeBytes(shape, node));
  return bytes;
}

// the checker

TreeCheck checkTree(const std::string& bytes, int recordLength) {
  suitegen::KeyFileCheckOptions options;
  options.recordLength = static_cast<std::size_t>(recordLength);
  const suitegen::KeyFileCheck verdict = suitegen::checkKeyFileBytes(bytes, options);
  TreeCheck result;
  result.error = verdict.error;
  result.nodes = static_cast<int>(verdict.nodes);
  result.keys.reserve(verdict.keys.size());
  for (const suitegen::IndexKey& each : verdict.keys) result.keys.push_back(each.key);
  return result;
}

// the test base

std::int16_t KeyFileTest::openKeyFile(const KeyShape& shape, const std::string& bytes, int fileNumber) {
  shape_ = shape;
  char name[32];
  std::snprintf(name, sizeof name, "JXPR01%02d.DAT", fileNumber);
  file_ = path(name);
  testsupport::writeFile(file_, bytes);
  std::int16_t slot = enginetest::openOrFail(file_, 1);
  if (slot < 0) return slot;
  FileTableEntry& entry = fileTable[slot];
  entry.kind = 'K';
  // The record length must be the one the bytes were built with, or node numbers would lead to the
  // wrong offsets.
  entry.recordLength = static_cast<std::uint16_t>(shape.recordSize());
  std::strcpy(entry.modulePrefix, "JXPR");
  std::strcpy(entry.company, "01");
  entry.fileNumber = static_cast<unsigned char>(fileNumber);
  return slot;
}

std::int16_t KeyFileTest::openEmptyKeyFile(const KeyShape& shape, int fileNumber) {
  return openKeyFile(shape, keyFileBytes(shape, HeaderSpec{}, {}), fileNumber);
}

// The checks read the file after every update: read it in one call.
std::string KeyFileTest::stored() const {
  std::FILE* file = std::fopen(file_.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot read " + file_);
  std::string bytes;
  char block[1 << 16];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, got);
  std::fclose(file);
  return bytes;
}

std::string KeyFileTest::storedNode(std::int32_t number) const {
  const std::string bytes = stored();
  const std::size_t length = static_cast<std::size_t>(shape_.recordSize());
  const std::size_t start = static_cast<std::size_t>(number) * length;
  // A node past the end gives an empty string and one cut short gives what is left, so a
  // comparison fails instead of throwing.
  return start < bytes.size() ? bytes.substr(start, length) : std::string();
}

KeyBuffer::KeyBuffer(const std::string& key, int slots)
    : bytes(static_cast<std::size_t>(std::max<int>(80, static_cast<int>(key.size())) * (slots + 1)), 0) {
  std::memcpy(bytes.data(), key.data(), key.size());
}

// Slots lie keyLength bytes apart, not the 80 bytes that size the buffer.
std::string KeyBuffer::slot(int index, int keyLength) const {
  return std::string(reinterpret_cast<const char*>(bytes.data()) + index * keyLength, keyLength);
}

// The probe itself is left out both ways: over 10, 20, 30 a probe of 20 gives 30 for count 2 and
// 10 for count -2.
std::vector<std::string> fetchedFrom(const std::set<std::string>& keys, const std::string& probe, int count) {
  std::vector<std::string> fetched;
  const auto wanted = static_cast<std::size_t>(count < 0 ? -count : count);
  if (count > 0) {
    for (auto it = keys.upper_bound(probe); it != keys.end() && fetched.size() < wanted; ++it) fetched.push_back(*it);
  } else {
    // lower_bound stops at the first key not below the probe, so stepping back before reading
    // gives the nearest smaller one. A count of 0 also comes here and takes nothing.
    for (auto it = keys.lower_bound(probe); it != keys.begin() && fetched.size() < wanted;) fetched.push_back(*--it);
  }
  return fetched;
}

}  // namespace keytest
