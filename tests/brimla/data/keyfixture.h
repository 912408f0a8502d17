// Key-file fixtures for the key search and update tests: key files written byte by byte from a description of
// their nodes (independently of the engine, for exact node layouts; suitegen's bulk load makes whole trees),
// opened into the open-file table as key files, and suitegen's B-tree checker on the bytes read back.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/brimla/data/enginefixture.h"

namespace keytest {

struct KeyShape {
  int keyLength = 10;  // 6 key bytes and the record number
  int keysPerNode = 4;
  std::int32_t capacity = 40;
  int maxLevels = 8;
  int recordLength = 0;  // 0: the smallest that holds a node and the header
  int recordSize() const;
};

// A test key: the value as six digits, then the record number (the value unless given) big-endian.
std::string key(int value, std::uint32_t record = 0);
std::string keyWithRecord(const std::string& segments, std::uint32_t record);
std::uint32_t recordOf(const std::string& key);

// One node of a tree to write or expect: its keys by value, and its children (none: a leaf, every child 0).
struct NodeSpec {
  std::int32_t number = 0;
  std::vector<int> keys{};
  std::vector<std::int32_t> children{};
};

// The header fields a test sets; the shape fills key length, keys per node, maximum levels and capacity.
struct HeaderSpec {
  std::int32_t nextFree = 1;
  std::int32_t activeCount = 0;
  std::int32_t root = 0;
  int levels = 0;
  char damageFlag = 'N';
};

// The stored bytes of a node of the shape, zero bytes after its entries up to the record length.
std::string nodeBytes(const KeyShape& shape, const NodeSpec& node);
std::string nodeBytesOfKeys(const KeyShape& shape, const std::vector<std::string>& keys,
                            const std::vector<std::int32_t>& children = {});
// The 32 header bytes.
std::string headerBytes(const KeyShape& shape, const HeaderSpec& header);
// A whole key file: record 0 with the header (then zero bytes), the given nodes, every other node never used.
std::string keyFileBytes(const KeyShape& shape, const HeaderSpec& header, const std::vector<NodeSpec>& nodes);

// What the checker found: the keys in order, or the first fault.
struct TreeCheck {
  std::string error;
  std::vector<std::string> keys;
  int nodes = 0;
  bool ok() const { return error.empty(); }
};
// The verdict of suitegen's B-tree checker on the bytes of a key file of the record length: a usable header,
// every node in the tree reached once, key counts (root 1 to keys per node, others the minimum fill to keys
// per node), children of inner nodes in range and of leaves 0, one depth for every leaf, keys strictly
// ascending, every node outside the tree free, and the active count equal to the nodes in the tree.
TreeCheck checkTree(const std::string& bytes, int recordLength);

// A test with key files in its folder, opened as key files of the module JXPR, company 01.
class KeyFileTest : public enginetest::EngineTest {
 protected:
  // Writes the file and opens it for reading and writing as key file `fileNumber`; answers its slot.
  std::int16_t openKeyFile(const KeyShape& shape, const std::string& bytes, int fileNumber = 2);
  std::int16_t openEmptyKeyFile(const KeyShape& shape, int fileNumber = 2);

  // The key file's bytes as stored, its header, node n and the checker's verdict.
  std::string stored() const;
  std::string storedHeader() const { return stored().substr(0, 32); }
  std::string storedNode(std::int32_t number) const;
  TreeCheck check() const { return checkTree(stored(), shape_.recordSize()); }

  KeyShape shape_;
  std::string file_;
};

// What a multi-key fetch of count (> 0: following, < 0: preceding) from the probe answers over these keys,
// nearest first.
std::vector<std::string> fetchedFrom(const std::set<std::string>& keys, const std::string& probe, int count);

// The key as bytes the engine takes (a buffer of at least maxKeyLength, zero after the key).
struct KeyBuffer {
  explicit KeyBuffer(const std::string& key, int slots = 1);
  unsigned char* data() { return bytes.data(); }
  std::string slot(int index, int keyLength) const;
  std::vector<unsigned char> bytes;
};

}  // namespace keytest
