// Key files loaded in bulk: the bytes of small trees worked out by hand, the shape of larger ones read back
// from their bytes, the checker's verdict on every shape, and the patches that break a file on purpose.
#include "tools/suitegen/keyfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/tools/hexbytes.h"
#include "tools/suitegen/btreecheck.h"

namespace {

using suitegen::Error;
using suitegen::IndexField;
using suitegen::KeyFile;
using suitegen::KeyFileShape;
using testbytes::fromHex;
using testbytes::toHex;

KeyFileShape shape(std::size_t keyLength, std::size_t keysPerNode, std::uint32_t capacity, std::size_t fill = 0) {
  KeyFileShape result;
  result.keyLength = keyLength;
  result.keysPerNode = keysPerNode;
  result.capacity = capacity;
  result.fill = fill;
  return result;
}

// The keys of records 1 to count, each the record number as zero-padded decimal segments.
std::vector<std::string> numberedKeys(std::uint32_t count, std::size_t segmentLength) {
  std::vector<std::string> keys;
  for (std::uint32_t number = 1; number <= count; ++number) {
    std::string digits = std::to_string(number);
    digits.insert(0, segmentLength - digits.size(), '0');
    keys.push_back(digits + suitegen::big32(number));
  }
  return keys;
}

std::uint32_t big32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// One node as read back from the file's bytes.
struct NodeView {
  std::size_t count = 0;
  std::vector<std::uint32_t> children;
  std::vector<std::string> segments;
};

NodeView readNode(const std::string& file, std::size_t recordLength, std::size_t keyLength, std::uint32_t number) {
  const std::string node = file.substr(number * recordLength, recordLength);
  NodeView view;
  view.count = static_cast<std::size_t>(static_cast<unsigned char>(node[0]) << 8 | static_cast<unsigned char>(node[1]));
  for (std::size_t i = 0; i <= view.count; ++i) view.children.push_back(big32At(node, 2 + i * (keyLength + 4)));
  for (std::size_t i = 1; i <= view.count; ++i) {
    view.segments.push_back(node.substr(6 + (i - 1) * (keyLength + 4), keyLength - 4));
  }
  return view;
}

// 4 keys per node, the keys 10, 20, 30 and 40 and then 25: the full leaf splits into (10, 20) and (30, 40)
// with 25 above them. Two-byte segments, so 6-byte keys and 46-byte nodes.
TEST(KeyFile, TheSplitOfAFullLeafHasTheGoldenBytes) {
  KeyFile file(shape(6, 4, 3));
  file.addKey("10", 1);
  file.addKey("20", 2);
  file.addKey("30", 3);
  file.addKey("40", 4);
  file.addKey("25", 5);
  const std::string golden = fromHex(
      // record 0: next-free 4, active 3, capacity 3, high-water 3, root 1, levels 2, key length 6,
      // keys per node 4, maximum levels 8, "N"
      "00 00 00 04 00 00 00 03 00 00 00 03 00 00 00 03"
      "00 00 00 01 00 02 00 06 00 04 00 08 4e 00 00 00"
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      // node 1, the root: one key, 25 of record 5, between nodes 2 and 3
      "00 01 00 00 00 02 32 35 00 00 00 05 00 00 00 03"
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      // node 2: 10 and 20, a leaf
      "00 02 00 00 00 00 31 30 00 00 00 01 00 00 00 00"
      "32 30 00 00 00 02 00 00 00 00 00 00 00 00 00 00"
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      // node 3: 30 and 40
      "00 02 00 00 00 00 33 30 00 00 00 03 00 00 00 00"
      "34 30 00 00 00 04 00 00 00 00 00 00 00 00 00 00"
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(toHex(file.bytes()), toHex(golden));
  const KeyFile::Tree tree = file.tree();
  EXPECT_EQ(tree.nodes, 3u);
  EXPECT_EQ(tree.root, 1u);
  EXPECT_EQ(tree.levels, 2u);
}

TEST(KeyFile, AnEmptyKeyFileHasNoRootAndNoLevels) {
  KeyFileShape empty = shape(10, 4, 2);
  empty.recordLength = 64;
  const std::string bytes = KeyFile(empty).bytes();
  ASSERT_EQ(bytes.size(), 3u * 64u);
  EXPECT_EQ(toHex(bytes.substr(0, 32)), toHex(fromHex("00 00 00 01 00 00 00 00 00 00 00 02 00 00 00 00"
                                                      "00 00 00 00 00 00 00 0a 00 04 00 08 4e 00 00 00")));
  EXPECT_EQ(bytes.substr(32, 32), std::string(32, '\0'));
  EXPECT_EQ(bytes.substr(64), std::string(128, '\x1a'));
}

TEST(KeyFile, NodesAreNumberedBreadthFirstAndLevelsSpreadTheirKeysEvenly) {
  // 17 keys, 2 a node: six leaves of two keys, five separators, two nodes of two keys and the root.
  KeyFile file(shape(6, 2, 12));
  for (const std::string& key : numberedKeys(17, 2)) file.addKey(key);
  const std::string bytes = file.bytes();
  const std::size_t length = file.shape().record();
  const NodeView root = readNode(bytes, length, 6, 1);
  EXPECT_EQ(root.segments, (std::vector<std::string>{"09"}));
  EXPECT_EQ(root.children, (std::vector<std::uint32_t>{2, 3}));
  const NodeView left = readNode(bytes, length, 6, 2);
  EXPECT_EQ(left.segments, (std::vector<std::string>{"03", "06"}));
  EXPECT_EQ(left.children, (std::vector<std::uint32_t>{4, 5, 6}));
  const NodeView right = readNode(bytes, length, 6, 3);
  EXPECT_EQ(right.segments, (std::vector<std::string>{"12", "15"}));
  EXPECT_EQ(right.children, (std::vector<std::uint32_t>{7, 8, 9}));
  const std::vector<std::vector<std::string>> leaves = {{"01", "02"}, {"04", "05"}, {"07", "08"},
                                                        {"10", "11"}, {"13", "14"}, {"16", "17"}};
  for (std::uint32_t number = 4; number <= 9; ++number) {
    const NodeView leaf = readNode(bytes, length, 6, number);
    EXPECT_EQ(leaf.segments, leaves[number - 4]) << "node " << number;
    EXPECT_EQ(leaf.children, (std::vector<std::uint32_t>{0, 0, 0})) << "node " << number;
  }
  EXPECT_EQ(bytes.substr(10 * length), std::string(3 * length, '\x1a'));
  EXPECT_EQ(big32At(bytes, 0), 10u);  // next-free
  EXPECT_EQ(big32At(bytes, 4), 9u);   // active
}

TEST(KeyFile, AFillBelowTheKeysPerNodeLeavesRoomInEveryNode) {
  // 10 keys at 2 of 4 a node: four leaves of at most 2 would hold 7 keys, spread 2, 2, 2, 1, below the
  // minimum fill of 2; so the level packs them into three leaves of 3, 3 and 2.
  KeyFile loose(shape(6, 4, 10, 2));
  for (const std::string& key : numberedKeys(10, 2)) loose.addKey(key);
  const std::string bytes = loose.bytes();
  const std::size_t length = loose.shape().record();
  EXPECT_EQ(readNode(bytes, length, 6, 1).segments, (std::vector<std::string>{"04", "08"}));
  EXPECT_EQ(readNode(bytes, length, 6, 2).segments, (std::vector<std::string>{"01", "02", "03"}));
  EXPECT_EQ(readNode(bytes, length, 6, 3).segments, (std::vector<std::string>{"05", "06", "07"}));
  EXPECT_EQ(readNode(bytes, length, 6, 4).segments, (std::vector<std::string>{"09", "10"}));

  // 11 keys at 2 of 4: four leaves of 2 keys and a root of 3.
  KeyFile spread(shape(6, 4, 10, 2));
  for (const std::string& key : numberedKeys(11, 2)) spread.addKey(key);
  const std::string more = spread.bytes();
  EXPECT_EQ(readNode(more, length, 6, 1).segments, (std::vector<std::string>{"03", "06", "09"}));
  EXPECT_EQ(readNode(more, length, 6, 5).segments, (std::vector<std::string>{"10", "11"}));
}

TEST(KeyFile, KeysSortAsUnsignedBytesWhateverTheOrderGiven) {
  KeyFile file(shape(5, 4, 1));
  file.addKey(fromHex("80 00 00 00 01"));
  file.addKey(fromHex("7f 00 00 00 02"));
  file.addKey(fromHex("00 00 00 00 03"));
  const NodeView root = readNode(file.bytes(), file.shape().record(), 5, 1);
  EXPECT_EQ(toHex(root.segments[0] + root.segments[1] + root.segments[2]), "00 7f 80");
}

TEST(KeyFile, EveryLoadedShapePassesTheCheckerWithItsKeysInOrder) {
  for (std::size_t keysPerNode = 2; keysPerNode <= suitegen::kMaxKeysPerNode; ++keysPerNode) {
    for (std::size_t fill = suitegen::minimumFill(keysPerNode); fill <= keysPerNode; ++fill) {
      for (const std::uint32_t count : {0u, 1u, 2u, 5u, 11u, 12u, 13u, 57u, 200u, 1000u}) {
        KeyFile file(shape(8, keysPerNode, std::max(count, 1u), fill));  // a node holds a key at least
        std::vector<std::string> keys = numberedKeys(count, 4);
        std::reverse(keys.begin(), keys.end());
        for (const std::string& key : keys) file.addKey(key);
        const suitegen::KeyFileCheck check = suitegen::checkKeyFileBytes(file.bytes());
        const std::string where =
            std::to_string(count) + " keys, " + std::to_string(keysPerNode) + " a node, fill " + std::to_string(fill);
        ASSERT_TRUE(check.ok()) << where << ": " << check.error;
        ASSERT_EQ(check.keys.size(), count) << where;
        for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(check.keys[i].record, i + 1) << where;
        EXPECT_EQ(check.nodes, file.tree().nodes) << where;
      }
    }
  }
}

TEST(KeyFile, ShapesAndKeySetsThatCannotBeWrittenAreRefused) {
  struct Case {
    const char* name;
    KeyFileShape shape;
    const char* error;
  };
  KeyFileShape tight = shape(10, 4, 5);
  tight.recordLength = 61;
  const Case shapes[] = {
      {"key too short", shape(4, 4, 5), "the key length 4 is outside 5..80"},
      {"key too long", shape(81, 4, 5), "the key length 81 is outside 5..80"},
      {"too few keys a node", shape(10, 1, 5), "the keys per node 1 is outside 2..11"},
      {"too many keys a node", shape(10, 12, 5), "the keys per node 12 is outside 2..11"},
      {"fill too low", shape(10, 4, 5, 1), "the fill 1 is outside 2..4"},
      {"record too short for a node", tight,
       "a record of 61 bytes cannot hold a node of 4 keys of 10 bytes and the header (62 bytes)"},
  };
  for (const Case& bad : shapes) {
    try {
      KeyFile file(bad.shape);
      ADD_FAILURE() << bad.name << " accepted: " << bad.error;
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), bad.error) << bad.name;
    }
  }
  KeyFileShape shallow = shape(6, 2, 10);
  shallow.maxLevels = 1;
  KeyFile deep(shallow);
  for (const std::string& key : numberedKeys(3, 2)) deep.addKey(key);
  try {
    deep.bytes();
    ADD_FAILURE() << "three keys of two a node fit one level";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "the 3 keys need 2 levels, more than the maximum 1");
  }
  KeyFile small(shape(6, 2, 2));
  for (const std::string& key : numberedKeys(3, 2)) small.addKey(key);
  EXPECT_THROW(small.tree(), Error);

  KeyFile keys(shape(6, 4, 5));
  keys.addKey("01", 1);
  EXPECT_THROW(keys.addKey("01", 1), Error);
  EXPECT_THROW(keys.addKey("001", 1), Error);
  EXPECT_THROW(keys.addKey("02", 0), Error);
  EXPECT_THROW(keys.addKey(std::string("02\0\0\0\0", 6)), Error);
  EXPECT_EQ(keys.keyCount(), 1u);
}

TEST(KeyFile, PatchesAndHeaderFieldsAreWrittenAsGivenOverTheLoadedTree) {
  KeyFile file(shape(6, 4, 5));
  for (const std::string& key : numberedKeys(5, 2)) file.addKey(key);
  file.setHeaderField(IndexField::Levels, 7);
  file.setHeaderField(IndexField::ActiveCount, 9);
  file.setDamageFlag('Y');
  file.setNodeCount(2, 5);
  file.setNodeChild(1, 1, 99);
  file.setNodeKey(3, 2, std::string("ZZ\0\0\0\x07", 6));
  file.markNodeFree(3);
  file.setNodeCount(3, 1);  // after the free mark: patched over it
  file.setNodeCount(5, 2);  // above the tree: never used but for the count
  const std::string bytes = file.bytes();
  const std::size_t length = file.shape().record();
  EXPECT_EQ(big32At(bytes, 4), 9u);
  EXPECT_EQ(toHex(bytes.substr(20, 2)), "00 07");
  EXPECT_EQ(bytes[28], 'Y');
  EXPECT_EQ(big32At(bytes, 0), 4u);  // not given: what the tree says
  EXPECT_EQ(toHex(bytes.substr(2 * length, 2)), "00 05");
  EXPECT_EQ(big32At(bytes, length + 2 + 10), 99u);
  EXPECT_EQ(toHex(bytes.substr(3 * length, 8)), "00 01 ff ff ff ff ff ff");
  EXPECT_EQ(toHex(bytes.substr(5 * length, 4)), "00 02 1a 1a");
  EXPECT_THROW(file.setNodeChild(1, 5, 1), Error);  // child 5 lies beyond a 46-byte node
  EXPECT_THROW(file.setNodeCount(6, 1), Error);     // above the capacity
  EXPECT_THROW(file.setHeaderField(IndexField::Levels, 70000), Error);
}

}  // namespace
