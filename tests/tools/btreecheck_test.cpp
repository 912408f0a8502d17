// The B-tree checker: the keys of sound files in key order, and the exact fault text for each way a key
// file can be broken; then the check-keys command.
#include "tools/suitegen/btreecheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"
#include "tests/tools/hexbytes.h"
#include "tests/tools/suitegenrun.h"
#include "tools/suitegen/keyfile.h"

namespace {

using suitegen::IndexField;
using suitegen::KeyFile;
using suitegen::KeyFileCheck;
using suitegen::KeyFileCheckOptions;

// The number in two digits.
std::string twoDigits(std::uint32_t number) {
  std::string text = number < 10 ? "0" : "";
  text += std::to_string(number);
  return text;
}

// Two-byte segments (6-byte keys, 46-byte nodes), 4 keys a node, room for 10 nodes, and the keys of
// records 1 to 17 ("01" to "17"): the root (05, 10, 14) is node 1 over the leaves (01-04), (06-09),
// (11-13) and (15-17), nodes 2 to 5.
KeyFile seventeenKeys() {
  suitegen::KeyFileShape shape;
  shape.keyLength = 6;
  shape.keysPerNode = 4;
  shape.capacity = 10;
  KeyFile file(shape);
  for (std::uint32_t number = 1; number <= 17; ++number) {
    file.addKey(twoDigits(number), number);
  }
  return file;
}

// A whole key is its segment text followed by the record number, so key("05", 5) fills the 6 bytes
// that the shape gives a key.
std::string key(const std::string& segments, std::uint32_t record) { return segments + suitegen::big32(record); }

TEST(BTreeCheck, ASoundFileAnswersItsKeysInKeyOrder) {
  const KeyFileCheck check = suitegen::checkKeyFileBytes(seventeenKeys().bytes());
  ASSERT_TRUE(check.ok()) << check.error;
  EXPECT_EQ(check.nodes, 5u);
  EXPECT_EQ(check.recordLength, 46u);
  EXPECT_EQ(check.header.root, 1u);
  EXPECT_EQ(check.header.levels, 2u);
  EXPECT_EQ(check.header.keyLength, 6u);
  EXPECT_EQ(check.header.keysPerNode, 4u);
  EXPECT_EQ(check.header.activeCount, 5u);
  ASSERT_EQ(check.keys.size(), 17u);
  for (std::uint32_t i = 0; i < 17; ++i) {
    const std::string segments = twoDigits(i + 1);
    EXPECT_EQ(check.keys[i].record, i + 1);
    EXPECT_EQ(check.keys[i].segments(), segments);
    EXPECT_EQ(check.keys[i].key, key(segments, i + 1));
  }
}

// Depth first here means that the root is followed by its four leaves from left to right, which
// are nodes 2 to 5.
TEST(BTreeCheck, WithNodesTheTreeIsAnsweredRootFirstThenDepthFirst) {
  KeyFileCheckOptions options;
  options.withNodes = true;
  const KeyFileCheck check = suitegen::checkKeyFileBytes(seventeenKeys().bytes(), options);
  ASSERT_TRUE(check.ok()) << check.error;
  ASSERT_EQ(check.tree.size(), 5u);
  const suitegen::TreeNode& root = check.tree[0];
  EXPECT_EQ(root.number, 1u);
  EXPECT_EQ(root.level, 1u);
  EXPECT_EQ(root.keys, (std::vector<std::string>{key("05", 5), key("10", 10), key("14", 14)}));
  EXPECT_EQ(root.children, (std::vector<std::uint32_t>{2, 3, 4, 5}));
  const std::vector<std::vector<std::string>> leaves = {{key("01", 1), key("02", 2), key("03", 3), key("04", 4)},
                                                        {key("06", 6), key("07", 7), key("08", 8), key("09", 9)},
                                                        {key("11", 11), key("12", 12), key("13", 13)},
                                                        {key("15", 15), key("16", 16), key("17", 17)}};
  // The root takes tree[0], so leaf i is at i + 1, and its node number is i + 2: the first leaf is
  // tree[1] and node 2.
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    const suitegen::TreeNode& leaf = check.tree[i + 1];
    EXPECT_EQ(leaf.number, i + 2);
    EXPECT_EQ(leaf.level, 2u);
    EXPECT_EQ(leaf.keys, leaves[i]);
    // A node has one more child than it has keys, and in a leaf they are all 0; the leaf with "11"
    // to "13" therefore answers four zeros.
    EXPECT_EQ(leaf.children, std::vector<std::uint32_t>(leaves[i].size() + 1, 0));
  }
  // Without withNodes a sound file still leaves the tree empty, so callers have to ask for the
  // nodes.
  EXPECT_TRUE(suitegen::checkKeyFileBytes(seventeenKeys().bytes()).tree.empty());
}

// A tree without keys is valid and counts 0 nodes, although the file has room for three.
TEST(BTreeCheck, AnEmptyTreeAndRecordsBehindTheCapacityAreSound) {
  suitegen::KeyFileShape shape;
  shape.keyLength = 6;
  shape.keysPerNode = 4;
  shape.capacity = 3;
  const KeyFileCheck empty = suitegen::checkKeyFileBytes(KeyFile(shape).bytes());
  ASSERT_TRUE(empty.ok()) << empty.error;
  EXPECT_TRUE(empty.keys.empty());
  EXPECT_EQ(empty.nodes, 0u);

  // A grown file: free records and a record of junk behind the capacity are not read.
  const std::string grown = seventeenKeys().bytes() + std::string(46, '\xff') + std::string(46, 'x');
  // The length has to be given here: the grown file has 506 + 92 = 598 bytes, which do not divide
  // evenly into the capacity's 10 + 1 = 11 records.
  KeyFileCheckOptions options;
  options.recordLength = 46;
  const KeyFileCheck check = suitegen::checkKeyFileBytes(grown, options);
  ASSERT_TRUE(check.ok()) << check.error;
  EXPECT_EQ(check.keys.size(), 17u);
}

struct Broken {
  const char* name;
  std::function<void(KeyFile&)> breakIt;
  KeyFileCheckOptions options;
  std::string error;
};

// Builds options with one setting changed, so that a table row can state it inline; recordLength
// below does the same for the length.
KeyFileCheckOptions highestRecord(std::uint32_t highest) {
  KeyFileCheckOptions options;
  options.highestRecord = highest;
  return options;
}

KeyFileCheckOptions recordLength(std::size_t length) {
  KeyFileCheckOptions options;
  options.recordLength = length;
  return options;
}

TEST(BTreeCheck, EveryBrokenRuleIsNamedPrecisely) {
  const std::vector<Broken> cases = {
      {"damage flag",
       [](KeyFile& f) { f.setDamageFlag('Y'); },
       {},
       "the key file is marked damaged: its damage flag is \"Y\""},
      {"damage flag of no letter",
       [](KeyFile& f) { f.setDamageFlag('\0'); },
       {},
       "the key file is marked damaged: its damage flag is 0x00"},
      {"key length",
       [](KeyFile& f) { f.setHeaderField(IndexField::KeyLength, 81); },
       {},
       "the key length 81 is outside 5..80"},
      {"keys per node",
       [](KeyFile& f) { f.setHeaderField(IndexField::KeysPerNode, 12); },
       {},
       "the keys per node 12 is outside 1..11"},
      {"maximum levels",
       [](KeyFile& f) { f.setHeaderField(IndexField::MaxLevels, 9); },
       {},
       "the maximum levels 9 is outside 1..8"},
      {"levels over the maximum",
       [](KeyFile& f) {
         f.setHeaderField(IndexField::Levels, 3);
         f.setHeaderField(IndexField::MaxLevels, 2);
       },
       {},
       "the tree's 3 levels are more than its maximum levels 2"},
      {"node larger than the record",
       [](KeyFile& f) { f.setHeaderField(IndexField::KeysPerNode, 5); },
       {},
       "the record length 46 cannot hold a node of 5 keys of 6 bytes and the header (56 bytes)"},
      {"capacity the file cannot divide",
       [](KeyFile& f) { f.setHeaderField(IndexField::Capacity, 11); },
       {},
       "the file's 506 bytes are not capacity + 1 = 12 whole records; give the record length"},
      {"capacity beyond the file", [](KeyFile& f) { f.setHeaderField(IndexField::Capacity, 11); }, recordLength(46),
       "the file's 506 bytes do not hold records 0 to the capacity 11 of 46 bytes"},
      {"empty tree with a root",
       [](KeyFile& f) { f.setHeaderField(IndexField::Levels, 0); },
       {},
       "the empty tree (levels 0) has the root 1"},
      {"no root",
       [](KeyFile& f) { f.setHeaderField(IndexField::Root, 0); },
       {},
       "the root 0 of a tree of 2 levels is outside the nodes 1..10"},
      {"root beyond the capacity",
       [](KeyFile& f) { f.setHeaderField(IndexField::Root, 11); },
       {},
       "the root 11 of a tree of 2 levels is outside the nodes 1..10"},
      {"count over the maximum",
       [](KeyFile& f) { f.setNodeCount(2, 5); },
       {},
       "node 2 holds 5 keys, more than the 4 a node holds"},
      {"count below the minimum fill",
       [](KeyFile& f) { f.setNodeCount(4, 1); },
       {},
       "node 4 holds 1 key, fewer than the minimum fill 2"},
      {"root without a key", [](KeyFile& f) { f.setNodeCount(1, 0); }, {}, "the root node 1 holds no key"},
      {"child out of range",
       [](KeyFile& f) { f.setNodeChild(1, 2, 11); },
       {},
       "child 2 of node 1 (level 1 of 2) is 11, outside the nodes 1..10"},
      {"leaf with a child",
       [](KeyFile& f) { f.setNodeChild(3, 1, 5); },
       {},
       "child 1 of node 3 (level 2 of 2) is 5, but a leaf's children are 0"},
      {"inner node without a child",
       [](KeyFile& f) { f.setNodeChild(1, 3, 0); },
       {},
       "child 3 of node 1 (level 1 of 2) is 0, but the children of a node above the leaves are nodes"},
      {"cycle",
       [](KeyFile& f) { f.setNodeChild(1, 1, 1); },
       {},
       "node 1 is reached twice: as the root and as child 1 of node 1"},
      {"shared node",
       [](KeyFile& f) { f.setNodeChild(1, 1, 2); },
       {},
       "node 2 is reached twice: as child 0 of node 1 and as child 1 of node 1"},
      {"free node in the tree",
       [](KeyFile& f) { f.markNodeFree(5); },
       {},
       "node 5, child 3 of node 1, is a free record (deleted)"},
      {"keys out of order",
       [](KeyFile& f) { f.setNodeKey(2, 1, key("99", 1)); },
       {},
       "key 2 of node 2 is below the key before it, key 1 of node 2"},
      {"separator out of order",
       [](KeyFile& f) { f.setNodeKey(1, 1, key("12", 5)); },
       {},
       "key 1 of node 3 is below the key before it, key 1 of node 1"},
      {"equal keys",
       [](KeyFile& f) { f.setNodeKey(3, 1, key("05", 5)); },
       {},
       "key 1 of node 3 equals the key before it, key 1 of node 1"},
      {"record number 0",
       [](KeyFile& f) { f.setNodeKey(2, 1, key("01", 0)); },
       {},
       "key 1 of node 2 has the record number 0"},
      {"record above the highest", [](KeyFile&) {}, highestRecord(16),
       "key 3 of node 5 names record 17, above the highest record 16"},
      {"node in use outside the tree",
       [](KeyFile& f) { f.setNodeCount(7, 1); },
       {},
       "node 7 is in use but not in the tree"},
      {"active count",
       [](KeyFile& f) { f.setHeaderField(IndexField::ActiveCount, 6); },
       {},
       "the active count 6 differs from the 5 nodes in the tree"},
  };
  for (const Broken& broken : cases) {
    KeyFile file = seventeenKeys();
    broken.breakIt(file);
    KeyFileCheckOptions options = broken.options;
    options.withNodes = true;
    const KeyFileCheck check = suitegen::checkKeyFileBytes(file.bytes(), options);
    EXPECT_EQ(check.error, broken.error) << broken.name;
    EXPECT_TRUE(check.keys.empty()) << broken.name;
    EXPECT_TRUE(check.tree.empty()) << broken.name;
  }
}

// Covers the faults that come before any tree is read: fewer bytes than the header needs, and a
// file that does not exist. The last step writes a sound file to disk and checks it there, so the
// path-based check is also seen to succeed.
TEST(BTreeCheck, AFileTooShortOrUnreadableIsAFault) {
  EXPECT_EQ(suitegen::checkKeyFileBytes("abc").error, "the file holds 3 bytes, less than the 32-byte key-file header");
  testsupport::TempDir dir;
  EXPECT_EQ(suitegen::checkKeyFile(dir.file("none.DAT")).error, "cannot read " + dir.file("none.DAT"));
  seventeenKeys().recordFile().write(dir.file("K.DAT"));
  EXPECT_TRUE(suitegen::checkKeyFile(dir.file("K.DAT")).ok());
}

TEST(BTreeCheck, TheCommandListsTheKeysOrNamesTheFault) {
  testsupport::TempDir dir;
  seventeenKeys().recordFile().write(dir.file("K.DAT"));
  KeyFile broken = seventeenKeys();
  broken.setNodeCount(2, 5);
  broken.recordFile().write(dir.file("BAD.DAT"));

  std::ostringstream out;
  std::ostringstream errors;
  const std::vector<std::string> good{"-r", "17", dir.file("K.DAT")};
  EXPECT_EQ(suitegen::checkKeysCommand(good, out, errors), 0);
  std::string expected = dir.file("K.DAT") + ": 17 keys in 5 nodes, 2 levels\n";
  for (int number = 1; number <= 17; ++number) {
    const std::string segments = twoDigits(number);
    expected += testbytes::toHex(segments).erase(2, 1) + " " + std::to_string(number) + "\n";
  }
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(errors.str(), "");

  const testsuitegen::Outcome bad = testsuitegen::runSuitegen(dir, {"check-keys", "-l", "46", dir.file("BAD.DAT")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.output, "");
  EXPECT_EQ(bad.errors, "suitegen: " + dir.file("BAD.DAT") + ": node 2 holds 5 keys, more than the 4 a node holds\n");

  const std::string usage = "usage: suitegen check-keys [-l LENGTH] [-r HIGHEST] FILE\n";
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"check-keys"},
                                                    {"check-keys", "-l"},
                                                    {"check-keys", "-l", "x", dir.file("K.DAT")},
                                                    {"check-keys", dir.file("K.DAT"), dir.file("K.DAT")},
                                                    {"check-keys", "-q", dir.file("K.DAT")}}) {
    const testsuitegen::Outcome run = testsuitegen::runSuitegen(dir, arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.size();
    EXPECT_EQ(run.errors, usage);
  }
}

}  // namespace
