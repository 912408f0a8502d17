/*
 * Builds an index file as a multiway tree from a collection of distinct keys. Keys, header values
 * and node patches are only collected at first; load then cuts the keys into levels from the
 * leaves up, and recordFile numbers the nodes, writes them with the header and lays the patches on
 * top. Because patches and header values come after the computed content, they can make a file
 * differ from its keys. Each call of tree or recordFile loads afresh, so keys added in between are
 * included.
 */
#include "tools/suitegen/keyfile.h"

#include <algorithm>

#include "tools/suitegen/settings.h"

namespace suitegen {

namespace {

// One node of the tree being loaded; its children index the level below.
struct BuiltNode {
  std::vector<std::string> keys;
  // One more than the keys in an inner node, none in a leaf. The indices count from 0 within the
  // next level and become node numbers only in recordFile.
  std::vector<std::size_t> children;
};

// b must not be 0; 11 by 5 gives 3.
std::size_t ceilingDivide(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

// The nodes a level of count keys takes: the fewest of at most fill keys, unless that leaves a node
// below the minimum fill; then the fewest of at most keys per node.
std::size_t nodesForLevel(std::size_t count, const KeyFileShape& shape, std::size_t fill) {
  // A single node is the root, which may hold fewer keys than the minimum.
  if (count <= fill) return 1;
  // n nodes give n - 1 keys to the level above, so they take up to n * fill + n - 1 keys, hence
  // the added ones. 10 keys at a fill of 4 need 11 / 5, rounded up to 3 nodes, with 8 keys left in
  // them.
  const std::size_t nodes = ceilingDivide(count + 1, fill + 1);
  if ((count - (nodes - 1)) / nodes >= minimumFill(shape.keysPerNode)) return nodes;
  // With 10 keys per node, a fill of 5 and 6 keys, two nodes would hold 2 or 3 each, below the
  // minimum of 5; this gives one node of 6 instead.
  return ceilingDivide(count + 1, shape.keysPerNode + 1);
}

// Cuts the sorted keys into one level's nodes; the keys between the nodes are answered for the level above.
std::vector<std::string> fillLevel(const std::vector<std::string>& keys, std::size_t nodes, bool leaves,
                                   std::vector<BuiltNode>& level) {
  // 10 keys in 3 nodes leave 8 inside, shared out as 3, 3 and 2 with the larger nodes first; the
  // keys at indices 3 and 7 go up as separators.
  const std::size_t inNodes = keys.size() - (nodes - 1);
  std::vector<std::string> separators;
  std::size_t next = 0;
  std::size_t nextChild = 0;
  for (std::size_t j = 0; j < nodes; ++j) {
    BuiltNode node;
    const std::size_t count = inNodes / nodes + (j < inNodes % nodes ? 1 : 0);
    node.keys.assign(keys.begin() + static_cast<std::ptrdiff_t>(next),
                     keys.begin() + static_cast<std::ptrdiff_t>(next + count));
    next += count;
    // A node of count keys takes count + 1 children. Over the level that makes keys.size() + 1,
    // which is exactly the number of nodes below, since these keys are the separators between
    // them.
    for (std::size_t c = 0; !leaves && c <= count; ++c) node.children.push_back(nextChild++);
    if (j + 1 < nodes) separators.push_back(keys[next++]);
    level.push_back(std::move(node));
  }
  return separators;
}

}  // namespace

// A node is a two-byte count, child 0, then key and child in turn. Keys count from 1 and children
// from 0, so index 0 is not valid here. With 10-byte keys, key 1 lies at 6, child 1 at 16 and key
// 2 at 20.
std::size_t nodeKeyOffset(std::size_t keyLength, std::size_t index) {
  return 6 + (index - 1) * (keyLength + kRecordNumberLength);
}

std::size_t nodeChildOffset(std::size_t keyLength, std::size_t index) {
  return 2 + index * (keyLength + kRecordNumberLength);
}

// Two 10-byte keys take 2 + 3 * 4 + 2 * 10 = 34 bytes, where child 2 ends.
std::size_t nodeLength(std::size_t keyLength, std::size_t keysPerNode) {
  return 2 + (keysPerNode + 1) * kRecordNumberLength + keysPerNode * keyLength;
}

// Half the keys rounded down, but at least one: 5 gives 2 and 1 gives 1.
std::size_t minimumFill(std::size_t keysPerNode) { return std::max<std::size_t>(keysPerNode / 2, 1); }

// A recordLength of 0 asks for the smallest that fits. The header shares the nodes' record length
// as record 0, so its length is a lower bound even for small nodes.
std::size_t KeyFileShape::record() const {
  return recordLength != 0 ? recordLength : std::max(nodeLength(keyLength, keysPerNode), kIndexHeaderLength);
}

// The ranges are tested first because the node length is computed from them. A fill of 0 is let
// through and means full nodes, as load reads it.
void KeyFileShape::check() const {
  checkRange(static_cast<long long>(keyLength), kMinKeyLength, kMaxKeyLength, "the key length");
  checkRange(static_cast<long long>(keysPerNode), kMinLoadedKeysPerNode, kMaxKeysPerNode, "the keys per node");
  checkRange(static_cast<long long>(maxLevels), 1, kMaxLevels, "the maximum levels");
  if (fill != 0) checkRange(static_cast<long long>(fill), minimumFill(keysPerNode), keysPerNode, "the fill");
  const std::size_t needed = std::max(nodeLength(keyLength, keysPerNode), kIndexHeaderLength);
  if (recordLength != 0 && recordLength < needed) {
    throw Error("a record of " + std::to_string(recordLength) + " bytes cannot hold a node of " +
                std::to_string(keysPerNode) + " keys of " + std::to_string(keyLength) + " bytes and the header (" +
                std::to_string(needed) + " bytes)");
  }
  static_cast<void>(RecordFile(record(), capacity));  // throws for a file larger than suitegen writes
}

// The outcome of one load: the summary that tree returns and the nodes that recordFile writes.
struct KeyFile::Loaded {
  Tree tree;
  std::vector<std::vector<BuiltNode>> levels;  // the root's level first
};

KeyFile::KeyFile(const KeyFileShape& shape) : shape_(shape) { shape_.check(); }

void KeyFile::addKey(std::string_view key) {
  if (key.size() != shape_.keyLength) {
    throw Error("a key of " + std::to_string(key.size()) + " bytes in a key file of " +
                std::to_string(shape_.keyLength) + "-byte keys");
  }
  // A key ends in its record number, and record 0 is refused. The length test above has to come
  // first for the last bytes to be the number.
  if (key.substr(key.size() - kRecordNumberLength) == std::string(kRecordNumberLength, '\0')) {
    throw Error("a key names record 0");
  }
  // Whole keys are compared, so equal segments with different record numbers are two keys.
  if (!keys_.emplace(key).second) throw Error("a key is given twice");
}

void KeyFile::addKey(std::string_view segments, std::uint32_t record) {
  if (segments.size() + kRecordNumberLength != shape_.keyLength) {
    throw Error("key segments of " + std::to_string(segments.size()) + " bytes in a key file of " +
                std::to_string(shape_.keyLength - kRecordNumberLength) + "-byte segments");
  }
  // Big-endian, so for equal segments the byte order of the keys agrees with the order of the
  // record numbers.
  addKey(std::string(segments) + big32(record));
}

// Stores a value that recordFile writes in place of the computed one; a second call for the same
// field replaces the first. The wide fields take four bytes, the others two, and this choice must
// match the putI32 and putI16 calls there.
void KeyFile::setHeaderField(IndexField field, std::int64_t value) {
  const bool wide = field == IndexField::NextFree || field == IndexField::ActiveCount ||
                    field == IndexField::Capacity || field == IndexField::HighWater || field == IndexField::Root;
  // Throws when the value has no stored form.
  if (wide) {
    big32(value);
  } else {
    big16(value);
  }
  headerFields_[field] = value;
}

// Node 0 is excluded because record 0 is the header.
void KeyFile::checkNode(std::uint32_t node) const {
  if (node < 1 || node > shape_.capacity) {
    throw Error("node " + std::to_string(node) + " is outside the nodes 1.." + std::to_string(shape_.capacity));
  }
}

// Checks the place only against the record length, not against the keys a node will hold, which
// are unknown until load runs. Patches are applied in the order of the calls, so a later one wins
// where two overlap.
void KeyFile::patch(std::uint32_t node, std::size_t offset, std::string bytes, const std::string& what) {
  checkNode(node);
  if (offset + bytes.size() > shape_.record()) {
    throw Error(what + " of node " + std::to_string(node) + " lies beyond the record length " +
                std::to_string(shape_.record()));
  }
  patches_.push_back({node, offset, std::move(bytes)});
}

void KeyFile::setNodeCount(std::uint32_t node, std::int64_t count) { patch(node, 0, big16(count), "the count"); }

void KeyFile::setNodeChild(std::uint32_t node, std::size_t index, std::int64_t child) {
  patch(node, nodeChildOffset(shape_.keyLength, index), big32(child), "child " + std::to_string(index));
}

void KeyFile::setNodeKey(std::uint32_t node, std::size_t index, std::string_view key) {
  // Index 0 would make the unsigned index - 1 in nodeKeyOffset wrap around.
  if (index < 1) throw Error("keys of a node count from 1");
  if (key.size() != shape_.keyLength) {
    throw Error("a key of " + std::to_string(key.size()) + " bytes in a key file of " +
                std::to_string(shape_.keyLength) + "-byte keys");
  }
  patch(node, nodeKeyOffset(shape_.keyLength, index), std::string(key), "key " + std::to_string(index));
}

void KeyFile::markNodeFree(std::uint32_t node) {
  checkNode(node);
  // Empty bytes are the sign for a free node; the other patches carry at least a count, a child or
  // a key.
  patches_.push_back({node, 0, ""});
}

// Each pass makes one level, and the keys between its nodes become the input of the next pass,
// until one node is left as the root. 10 keys at 4 per node give 3 leaves and then a root with 2
// keys: 2 levels, 4 nodes. Without keys there are no levels and the root is 0. The input must come
// sorted out of keys_, as it is cut in that order.
KeyFile::Loaded KeyFile::load() const {
  Loaded loaded;
  const std::size_t fill = shape_.fill != 0 ? shape_.fill : shape_.keysPerNode;
  std::vector<std::string> keys(keys_.begin(), keys_.end());
  std::vector<std::vector<BuiltNode>> fromLeaves;
  while (!keys.empty()) {
    fromLeaves.emplace_back();
    const std::size_t nodes = nodesForLevel(keys.size(), shape_, fill);
    keys = fillLevel(keys, nodes, fromLeaves.size() == 1, fromLeaves.back());
    if (nodes == 1) break;
  }
  // Reversing puts the root's level first for the numbering; the child indices stay right because
  // they are relative to their level.
  loaded.levels.assign(fromLeaves.rbegin(), fromLeaves.rend());
  loaded.tree.levels = loaded.levels.size();
  for (const std::vector<BuiltNode>& level : loaded.levels)
    loaded.tree.nodes += static_cast<std::uint32_t>(level.size());
  loaded.tree.root = loaded.tree.nodes == 0 ? 0 : 1;
  if (loaded.tree.levels > shape_.maxLevels) {
    throw Error("the " + std::to_string(keys_.size()) + " keys need " + std::to_string(loaded.tree.levels) +
                " levels, more than the maximum " + std::to_string(shape_.maxLevels));
  }
  if (loaded.tree.nodes > shape_.capacity) {
    throw Error("the " + std::to_string(keys_.size()) + " keys need " + std::to_string(loaded.tree.nodes) +
                " nodes, more than the capacity " + std::to_string(shape_.capacity));
  }
  return loaded;
}

KeyFile::Tree KeyFile::tree() const { return load().tree; }

// Numbers the nodes level by level from the root, which is always 1. In a tree of a root and 3
// leaves, below is 2 and the root's children 0 to 2 become nodes 2 to 4. below has to be taken
// before the inner loop advances number.
RecordFile KeyFile::recordFile() const {
  const Loaded loaded = load();
  const Tree& tree = loaded.tree;
  RecordFile file(shape_.record(), shape_.capacity);
  std::uint32_t number = 1;
  for (std::size_t depth = 0; depth < loaded.levels.size(); ++depth) {
    // The first node number of the level below: children are consecutive there.
    const std::uint32_t below = number + static_cast<std::uint32_t>(loaded.levels[depth].size());
    for (const BuiltNode& built : loaded.levels[depth]) {
      Record& node = file.record(number++);
      node.putI16(0, static_cast<long long>(built.keys.size()));
      for (std::size_t i = 0; i < built.keys.size(); ++i)
        node.putBytes(nodeKeyOffset(shape_.keyLength, i + 1), built.keys[i]);
      for (std::size_t c = 0; c < built.children.size(); ++c) {
        node.putI32(nodeChildOffset(shape_.keyLength, c), below + built.children[c]);
      }
    }
  }
  // A value set through setHeaderField goes before the computed one.
  auto field = [&](IndexField which, std::int64_t value) {
    const auto given = headerFields_.find(which);
    return given != headerFields_.end() ? given->second : value;
  };
  // By default the first node after the tree, so 5 for a tree of 4 nodes and 1 for an empty one.
  file.setNextFree(field(IndexField::NextFree, std::int64_t{tree.nodes} + 1));
  file.setActiveCount(field(IndexField::ActiveCount, tree.nodes));
  file.setHeaderCapacity(field(IndexField::Capacity, shape_.capacity));
  file.setHighWater(field(IndexField::HighWater, tree.nodes));
  file.record(0)
      .putI32(16, field(IndexField::Root, tree.root))
      .putI16(20, field(IndexField::Levels, static_cast<std::int64_t>(tree.levels)))
      .putI16(22, field(IndexField::KeyLength, static_cast<std::int64_t>(shape_.keyLength)))
      .putI16(24, field(IndexField::KeysPerNode, static_cast<std::int64_t>(shape_.keysPerNode)))
      .putI16(26, field(IndexField::MaxLevels, static_cast<std::int64_t>(shape_.maxLevels)))
      .putBytes(28, std::string(1, damageFlag_));
  // Runs after the nodes and the header are written, so that a patch is not overwritten by the
  // tree's own content.
  for (const NodePatch& patch : patches_) {
    if (patch.bytes.empty()) {
      file.markDeleted(patch.node);
      continue;
    }
    // A node outside the tree gets its unused form before the patch bytes go in. The lookup keeps
    // a further patch of the same node from marking it again over the earlier bytes.
    if (patch.node > tree.nodes && file.findRecord(patch.node) == nullptr) file.markNeverUsed(patch.node);
    file.record(patch.node).putBytes(patch.offset, patch.bytes);
  }
  return file;
}

}  // namespace suitegen
