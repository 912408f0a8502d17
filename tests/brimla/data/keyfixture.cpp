#include "tests/brimla/data/keyfixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "brimla/data/filetable.h"

namespace keytest {

namespace {

void putBig(std::string& bytes, std::size_t offset, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes[offset + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
  }
}

std::uint32_t getBig(std::string_view bytes, std::size_t offset, int width) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

std::size_t entryLength(int keyLength) { return static_cast<std::size_t>(keyLength) + 4; }
std::size_t keyAt(int keyLength, int index) { return 6 + (index - 1) * entryLength(keyLength); }
std::size_t childAt(int keyLength, int index) { return 2 + index * entryLength(keyLength); }

}  // namespace

int KeyShape::recordSize() const {
  if (recordLength != 0) return recordLength;
  return std::max(32, 2 + (keysPerNode + 1) * 4 + keysPerNode * keyLength);
}

std::string keyWithRecord(const std::string& segments, std::uint32_t record) {
  std::string bytes = segments + std::string(4, '\0');
  putBig(bytes, segments.size(), record, 4);
  return bytes;
}

std::string key(int value, std::uint32_t record) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06d", value);
  return keyWithRecord(digits, record == 0 ? static_cast<std::uint32_t>(value) : record);
}

std::uint32_t recordOf(const std::string& key) { return getBig(key, key.size() - 4, 4); }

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
  std::string bytes((static_cast<std::size_t>(shape.capacity) + 1) * length, '\x1A');
  std::string record0(length, '\0');
  record0.replace(0, 32, headerBytes(shape, header));
  bytes.replace(0, length, record0);
  for (const NodeSpec& node : nodes) bytes.replace(node.number * length, length, nodeBytes(shape, node));
  return bytes;
}

// ---- the checker

namespace {

class TreeChecker {
 public:
  TreeChecker(const std::string& bytes, int recordLength) : bytes_(bytes), length_(recordLength) {}

  TreeCheck run() {
    TreeCheck result;
    try {
      readHeader();
      result.keys.reserve(bytes_.size() / length_ * static_cast<std::size_t>(keysPerNode_));
      if (levels_ > 0) walk(root_, 1, result.keys);
      checkOutside();
      result.nodes = static_cast<int>(nodes_);
    } catch (const std::runtime_error& fault) {
      result.error = fault.what();
      result.keys.clear();
    }
    return result;
  }

 private:
  [[noreturn]] static void fail(const std::string& text) { throw std::runtime_error(text); }

  std::string_view record(std::uint32_t number) const {
    const std::size_t start = static_cast<std::size_t>(number) * length_;
    if (start + length_ > bytes_.size()) fail("node " + std::to_string(number) + " lies past the end of the file");
    return std::string_view(bytes_).substr(start, length_);
  }
  static bool isFree(std::string_view node) {
    return node.substr(0, 6) == std::string_view("\xFF\xFF\xFF\xFF\xFF\xFF", 6) ||
           node.substr(0, 6) == std::string_view("\x1A\x1A\x1A\x1A\x1A\x1A", 6);
  }

  void readHeader() {
    if (length_ < 32 || bytes_.size() < static_cast<std::size_t>(length_)) fail("no header");
    const std::string_view header = std::string_view(bytes_).substr(0, 32);
    active_ = getBig(header, 4, 4);
    capacity_ = getBig(header, 8, 4);
    root_ = getBig(header, 16, 4);
    levels_ = static_cast<int>(getBig(header, 20, 2));
    keyLength_ = static_cast<int>(getBig(header, 22, 2));
    keysPerNode_ = static_cast<int>(getBig(header, 24, 2));
    const int maxLevels = static_cast<int>(getBig(header, 26, 2));
    if (header[28] != 'N') fail("damage flag is not N");
    if (keyLength_ < 5 || keyLength_ > 80 || keysPerNode_ < 2 || keysPerNode_ > 11) fail("bad shape");
    if (levels_ > maxLevels || maxLevels > 8) fail("too many levels");
    if (2 + (keysPerNode_ + 1) * 4 + keysPerNode_ * keyLength_ > length_) fail("a node does not fit a record");
    if (levels_ == 0 && root_ != 0) fail("an empty tree with a root");
    if (levels_ > 0 && (root_ < 1 || root_ > capacity_)) fail("root out of range");
    seen_.assign(static_cast<std::size_t>(capacity_) + 1, false);
  }

  void walk(std::uint32_t number, int level, std::vector<std::string>& keys) {
    const std::string where = "node " + std::to_string(number);
    if (seen_[number]) fail(where + " is reached twice");
    seen_[number] = true;
    ++nodes_;
    const std::string_view node = record(number);
    if (isFree(node)) fail(where + " is free");
    const int count = static_cast<int>(getBig(node, 0, 2));
    const int least = level == 1 ? 1 : keysPerNode_ / 2;
    if (count < least || count > keysPerNode_) fail(where + " holds " + std::to_string(count) + " keys");
    const bool leaf = level == levels_;
    for (int index = 0; index <= count; ++index) {
      const std::uint32_t child = getBig(node, childAt(keyLength_, index), 4);
      if (leaf && child != 0) fail(where + ": a leaf with child " + std::to_string(index));
      if (!leaf && (child < 1 || child > capacity_)) fail(where + ": child " + std::to_string(index) + " out of range");
      if (!leaf) walk(child, level + 1, keys);
      if (index == count) break;
      const std::string_view key = node.substr(keyAt(keyLength_, index + 1), keyLength_);
      if (!keys.empty() && !(std::string_view(keys.back()) < key)) {
        fail(where + ": key " + std::to_string(index + 1) + " out of order");
      }
      if (key.substr(key.size() - 4) == std::string_view("\0\0\0\0", 4)) {
        fail(where + ": key " + std::to_string(index + 1) + " names record 0");
      }
      keys.emplace_back(key);
    }
  }

  void checkOutside() {
    for (std::uint32_t number = 1; number <= capacity_; ++number) {
      if (!seen_[number] && !isFree(record(number))) {
        fail("node " + std::to_string(number) + " is outside the tree but not free");
      }
    }
    if (active_ != nodes_) fail("active count " + std::to_string(active_) + " for " + std::to_string(nodes_) + " nodes");
  }

  const std::string& bytes_;
  int length_;
  std::uint32_t active_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint32_t root_ = 0;
  int levels_ = 0;
  int keyLength_ = 0;
  int keysPerNode_ = 0;
  std::vector<bool> seen_;
  std::uint32_t nodes_ = 0;
};

}  // namespace

TreeCheck checkTree(const std::string& bytes, int recordLength) { return TreeChecker(bytes, recordLength).run(); }

// ---- the test base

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
  return start < bytes.size() ? bytes.substr(start, length) : std::string();
}

KeyBuffer::KeyBuffer(const std::string& key, int slots)
    : bytes(static_cast<std::size_t>(std::max<int>(80, static_cast<int>(key.size())) * (slots + 1)), 0) {
  std::memcpy(bytes.data(), key.data(), key.size());
}

std::string KeyBuffer::slot(int index, int keyLength) const {
  return std::string(reinterpret_cast<const char*>(bytes.data()) + index * keyLength, keyLength);
}

}  // namespace keytest
