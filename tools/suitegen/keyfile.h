// A key file loaded in bulk from a set of keys: a record file whose record 0 begins with the 32-byte index
// header (next-free, active, capacity, high-water, root, levels, key length, keys per node, maximum levels,
// damage flag "N") and whose records 1 on are B-tree nodes: key count (2 bytes), child 0 (4), then per key
// the key (key length bytes, the big-endian record number last) and the child after it (4); leaves have
// every child 0 and every key appears once in the tree.
//
// The tree is built level by level from the leaves up, as splits alone would build it: the sorted keys are
// cut into the fewest nodes of at most `fill` keys (the keys per node unless given), the keys between two
// nodes moving up as the level above; the keys of a level are spread evenly over its nodes, so every node
// but the root holds at least the minimum fill (half the keys per node), and a level that `fill` would
// leave below it is packed fuller. Nodes are numbered breadth-first: the root is 1, then each level left to
// right; the nodes above the tree up to the capacity are never used. The header says what the tree is.
//
// Every rule can be broken on purpose after the load: header fields and the damage flag written as given,
// and node patches (a key count, a child, a key, a free mark) applied in the order given.
//
// Plain values owned by the caller; one thread at a time. Misuse throws suitegen::Error and changes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/suitegen/recordfile.h"

namespace suitegen {

constexpr std::size_t kIndexHeaderLength = 32;
constexpr std::size_t kRecordNumberLength = 4;
constexpr std::size_t kMinKeyLength = kRecordNumberLength + 1;
constexpr std::size_t kMaxKeyLength = 80;
constexpr std::size_t kMaxKeysPerNode = 11;
// A node of one key would split into an empty one: loaded files hold at least two a node.
constexpr std::size_t kMinLoadedKeysPerNode = 2;
constexpr std::size_t kMaxLevels = 8;
constexpr char kUsableIndex = 'N';

// Node layout: key i (1..n) and child i (0..n) offsets, and the bytes a node of the shape needs.
std::size_t nodeKeyOffset(std::size_t keyLength, std::size_t index);
std::size_t nodeChildOffset(std::size_t keyLength, std::size_t index);
std::size_t nodeLength(std::size_t keyLength, std::size_t keysPerNode);
// The fewest keys a node but the root holds: half the keys per node, rounded down, and at least one.
std::size_t minimumFill(std::size_t keysPerNode);

struct KeyFileShape {
  std::size_t keyLength = 0;           // key segments + 4-byte record number: 5..80
  std::size_t keysPerNode = 0;         // 1..11
  std::size_t maxLevels = kMaxLevels;  // 1..8
  std::uint32_t capacity = 0;          // the highest node number
  std::size_t recordLength = 0;        // 0: the smallest that holds a node and the header
  std::size_t fill = 0;                // keys per node when loading, minimum fill..keys per node; 0: keys per node

  // The record length in use: the given one or the smallest.
  std::size_t record() const;
  // Throws for a shape a key file cannot have.
  void check() const;
};

enum class IndexField { NextFree, ActiveCount, Capacity, HighWater, Root, Levels, KeyLength, KeysPerNode, MaxLevels };

class KeyFile {
 public:
  explicit KeyFile(const KeyFileShape& shape);

  const KeyFileShape& shape() const { return shape_; }

  // A whole key (key length bytes, its record number last, not 0), or its segments and record number.
  void addKey(std::string_view key);
  void addKey(std::string_view segments, std::uint32_t record);
  std::size_t keyCount() const { return keys_.size(); }

  // Written as given instead of what the tree says.
  void setHeaderField(IndexField field, std::int64_t value);
  void setDamageFlag(char flag) { damageFlag_ = flag; }

  // Patches of node bytes, applied after the load in the order given; a node above the tree starts never used.
  void setNodeCount(std::uint32_t node, std::int64_t count);
  void setNodeChild(std::uint32_t node, std::size_t index, std::int64_t child);
  void setNodeKey(std::uint32_t node, std::size_t index, std::string_view key);
  void markNodeFree(std::uint32_t node);

  struct Tree {
    std::uint32_t nodes = 0;
    std::uint32_t root = 0;  // 0 when empty
    std::size_t levels = 0;  // 0 when empty
  };
  // The loaded tree; throws when the keys need more levels than the maximum or more nodes than the capacity.
  Tree tree() const;
  RecordFile recordFile() const;
  std::string bytes() const { return recordFile().bytes(); }

 private:
  struct NodePatch {
    std::uint32_t node;
    std::size_t offset;
    std::string bytes;  // empty: mark the node free
  };
  struct Loaded;
  Loaded load() const;
  void checkNode(std::uint32_t node) const;
  void patch(std::uint32_t node, std::size_t offset, std::string bytes, const std::string& what);

  KeyFileShape shape_;
  std::set<std::string> keys_;  // std::string orders as unsigned bytes, the order of the key file
  std::map<IndexField, std::int64_t> headerFields_;
  char damageFlag_ = kUsableIndex;
  std::vector<NodePatch> patches_;
};

}  // namespace suitegen
