/*
 * Runs insertKey and deleteKey on small hand-laid trees and compares the stored file with the
 * bytes expected. Most tests take the same path: build the file from a shape, a header and nodes,
 * open it into a slot, pass a KeyBuffer to the engine, then read the file again from disk. The
 * later tests make updates fail, through bad trees, a full file or a refused write, and expect the
 * damage flag in the header to stay set. The last two open the same file through a second slot to
 * show that the lock on record 0 keeps updates apart.
 */
#include "brimla/data/keyinsert.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "brimla/data/keyfile.h"
#include "brimla/data/lockwait.h"
#include "brimla/data/recordio.h"
#include "platform/core/thread.h"
#include "tests/brimla/data/keyfixture.h"

namespace {

using enginetest::shownMessages;
using keytest::HeaderSpec;
using keytest::KeyBuffer;
using keytest::KeyShape;
using keytest::NodeSpec;
using keytest::headerBytes;
using keytest::key;
using keytest::keyFileBytes;
using keytest::nodeBytes;

class KeyUpdateTest : public keytest::KeyFileTest {
 protected:
  // A released node is 0xFF over its whole record, unlike the 0x1A of a node never used, so a test
  // can tell the two apart.
  std::string released() const { return std::string(static_cast<std::size_t>(shape_.recordSize()), '\xFF'); }
};

// One worked update on a tree of 4 keys per node (minimum fill 2): the tree before, the operation, and the
// nodes and header after. Nodes not listed in `after` or `released` keep their bytes.
struct UpdateCase {
  const char* name;
  // The values read in the order next free node, nodes in use, root, levels: {4, 3, 1, 2} is a
  // two-level tree of three nodes rooted at record 1, with the search for a free node starting at
  // 4.
  HeaderSpec before;
  std::vector<NodeSpec> nodes;
  char operation;  // 'I' insert, 'D' delete
  int value;
  HeaderSpec after;
  std::vector<NodeSpec> expected;
  // In the order of release, which matters for the header: the next free node becomes the one
  // released last. Releasing 3 and then 4 leaves 4 there, although 3 is lower.
  std::vector<std::int32_t> released;
  // It stays the deleted key when a leaf borrows or the root collapses at once. It becomes the
  // successor when an inner key is deleted, and the separator when a merge takes one out of a
  // parent that lives on.
  int keyAfter;  // delete: the key the caller's buffer holds afterwards
};

// A split shares out five keys: 10, 20, 25, 30, 40 send 25 up and leave two on each side, just the
// minimum fill. A root at record 1 needs two new nodes, because both halves move out of it, so the
// count goes from 1 to 3 and the next free node from 2 to 4. A root elsewhere keeps its lower half
// and takes one node for the upper half and one for the new root.
const std::vector<UpdateCase>& updateCases() {
  // The climbing merge, traced: deleting 10 leaves 20 alone in node 4, which joins separator 100
  // and node 5 as 20, 100, 110, 120. Node 2 is then down to 200, so it joins 500 and node 3 as
  // 200, 500, 600, 700. That empties the one-key root, and the merged keys move into record 1.
  // Nodes 5, 3 and 2 are released, which takes the count from 9 to 6.
  static const std::vector<UpdateCase> cases = {
      {"an insert into an empty file makes a root leaf",
       {}, {}, 'I', 10,
       {2, 1, 1, 1}, {{1, {10}}}, {}, 0},
      {"a full root leaf splits: 25 moves up into the root, which stays at record 1; 30 and 40 go to the new node, "
       "10 and 20 to the next",
       {2, 1, 1, 1}, {{1, {10, 20, 30, 40}}}, 'I', 25,
       {4, 3, 1, 2}, {{1, {25}, {3, 2}}, {2, {30, 40}}, {3, {10, 20}}}, {}, 0},
      {"a full root leaf away from record 1 splits as it is: the new root is the next free node",
       {3, 1, 2, 1}, {{2, {10, 20, 30, 40}}}, 'I', 25,
       {5, 3, 4, 2}, {{2, {10, 20}}, {3, {30, 40}}, {4, {25}, {2, 3}}}, {}, 0},
      {"a full leaf passes its smallest key through the parent into the left sibling",
       {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50, 60, 70}}}, 'I', 45,
       {4, 3, 1, 2}, {{1, {40}, {2, 3}}, {2, {10, 20, 30}}, {3, {45, 50, 60, 70}}}, {}, 0},
      {"with room on both sides the left sibling takes the key",
       {5, 4, 1, 2}, {{1, {30, 60}, {2, 3, 4}}, {2, {10, 20}}, {3, {40, 45, 50, 55}}, {4, {70, 80}}}, 'I', 42,
       {5, 4, 1, 2}, {{1, {40, 60}, {2, 3, 4}}, {2, {10, 20, 30}}, {3, {42, 45, 50, 55}}, {4, {70, 80}}}, {}, 0},
      {"a full leaf without a left sibling passes its largest key into the right sibling",
       {4, 3, 1, 2}, {{1, {40}, {2, 3}}, {2, {10, 20, 30, 35}}, {3, {50, 60}}}, 'I', 25,
       {4, 3, 1, 2}, {{1, {35}, {2, 3}}, {2, {10, 20, 25, 30}}, {3, {40, 50, 60}}}, {}, 0},
      {"a full leaf between full siblings splits and its middle key goes up",
       {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20, 25, 27}}, {3, {40, 50, 60, 70}}}, 'I', 45,
       {5, 4, 1, 2}, {{1, {30, 50}, {2, 3, 4}}, {3, {40, 45}}, {4, {60, 70}}}, {}, 0},
      {"a split leaf overflows its parent, which rotates a key and a child into its left sibling",
       {12, 11, 1, 3},
       {{1, {500}, {2, 3}}, {2, {100, 200}, {4, 5, 6}}, {3, {600, 700, 800, 900}, {7, 8, 9, 10, 11}},
        {4, {10, 20}}, {5, {110, 120}}, {6, {210, 220}}, {7, {510, 520}}, {8, {610, 620}}, {9, {710, 720}},
        {10, {810, 820, 830, 840}}, {11, {910, 920, 930, 940}}},
       'I', 950,
       {13, 12, 1, 3},
       {{1, {600}, {2, 3}}, {2, {100, 200, 500}, {4, 5, 6, 7}}, {3, {700, 800, 900, 930}, {8, 9, 10, 11, 12}},
        {11, {910, 920}}, {12, {940, 950}}},
       {}, 0},
      {"deleting an inner key puts its successor in its place",
       {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50, 60}}}, 'D', 30,
       {4, 3, 1, 2}, {{1, {40}, {2, 3}}, {3, {50, 60}}}, {}, 40},
      {"deleting the last key empties the tree",
       {2, 1, 1, 1}, {{1, {10}}}, 'D', 10,
       {1, 0, 0, 0}, {}, {1}, 10},
      {"a leaf below the minimum borrows from its right sibling through the separator",
       {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50, 60}}}, 'D', 10,
       {4, 3, 1, 2}, {{1, {40}, {2, 3}}, {2, {20, 30}}, {3, {50, 60}}}, {}, 10},
      {"with both siblings above the minimum the right one lends",
       {5, 4, 1, 2}, {{1, {30, 60}, {2, 3, 4}}, {2, {10, 20, 25}}, {3, {40, 50}}, {4, {70, 80, 90}}}, 'D', 40,
       {5, 4, 1, 2}, {{1, {30, 70}, {2, 3, 4}}, {2, {10, 20, 25}}, {3, {50, 60}}, {4, {80, 90}}}, {}, 40},
      {"the last leaf borrows from its left sibling",
       {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20, 25}}, {3, {40, 50}}}, 'D', 50,
       {4, 3, 1, 2}, {{1, {25}, {2, 3}}, {2, {10, 20}}, {3, {30, 40}}}, {}, 50},
      {"a left sibling at the minimum takes the leaf's keys and the separator",
       {5, 4, 1, 2}, {{1, {20, 50}, {2, 3, 4}}, {2, {10, 15}}, {3, {30, 40}}, {4, {60, 70, 80}}}, 'D', 30,
       {3, 3, 1, 2}, {{1, {50}, {2, 4}}, {2, {10, 15, 20, 40}}}, {3}, 20},
      {"a merge with the right sibling under a one-key root at record 1 moves the merged keys into the root",
       {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50}}}, 'D', 10,
       {2, 1, 1, 1}, {{1, {20, 30, 40, 50}}}, {3, 2}, 10},
      {"a merge under a one-key root away from record 1 makes the merged node the root",
       {5, 3, 4, 2}, {{4, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50}}}, 'D', 10,
       {4, 1, 2, 1}, {{2, {20, 30, 40, 50}}}, {3, 4}, 10},
      {"merges climb the tree, handing each removed separator back",
       {10, 9, 1, 3},
       {{1, {500}, {2, 3}}, {2, {100, 200}, {4, 5, 6}}, {3, {600, 700}, {7, 8, 9}}, {4, {10, 20}},
        {5, {110, 120}}, {6, {210, 220}}, {7, {510, 520}}, {8, {610, 620}}, {9, {710, 720}}},
       'D', 10,
       {2, 6, 1, 2}, {{1, {200, 500, 600, 700}, {4, 6, 7, 8, 9}}, {4, {20, 100, 110, 120}}}, {5, 3, 2}, 100},
  };
  return cases;
}

TEST_F(KeyUpdateTest, WorkedUpdatesLeaveTheseExactBytes) {
  KeyShape shape;
  for (const UpdateCase& update : updateCases()) {
    SCOPED_TRACE(update.name);
    resetFileTable();
    std::int16_t slot = openKeyFile(shape, keyFileBytes(shape, update.before, update.nodes));
    KeyBuffer buffer(key(update.value));
    const FileStatus status =
        update.operation == 'I' ? insertKey(buffer.data(), slot) : deleteKey(buffer.data(), slot);
    ASSERT_EQ(status, FS_OK);
    EXPECT_EQ(storedHeader(), headerBytes(shape, update.after));
    for (const NodeSpec& node : update.expected) {
      EXPECT_EQ(storedNode(node.number), nodeBytes(shape, node)) << "node " << node.number;
    }
    for (std::int32_t number : update.released) EXPECT_EQ(storedNode(number), released()) << "node " << number;
    if (update.operation == 'D') {
      // A delete writes into the caller's buffer, so the key passed in cannot be relied on
      // afterwards.
      EXPECT_EQ(buffer.slot(0, shape.keyLength), key(update.keyAfter));
    }
    // The comparisons above cover only the listed nodes; the checker judges the tree as a whole,
    // with its free nodes and active count.
    EXPECT_TRUE(check().ok()) << check().error;
    EXPECT_TRUE(shownMessages().empty());
  }
}

TEST_F(KeyUpdateTest, NewNodesComeFromTheHintUpAndThenFromTheStart) {
  // Nodes 4 and 5 are in use outside the tree; the free nodes are 1 and 2.
  KeyShape shape{10, 2, 5};
  // The hint is 4 and the root is node 3. Nodes 4 and 5 count as active but hang from no parent,
  // so this file is compared by bytes and not given to the checker.
  std::string bytes = keyFileBytes(shape, {4, 3, 3, 1}, {{3, {10, 20}}, {4, {1}}, {5, {2}}});
  // Node 1 gets the fill of a released node while node 2 keeps that of a never-used one, so the
  // insert has to accept both as free.
  bytes.replace(1 * shape.recordSize(), shape.recordSize(), std::string(shape.recordSize(), '\xFF'));
  std::int16_t slot = openKeyFile(shape, bytes);
  KeyBuffer buffer(key(30));
  ASSERT_EQ(insertKey(buffer.data(), slot), FS_OK);
  EXPECT_EQ(storedNode(3), nodeBytes(shape, {3, {10}}));
  EXPECT_EQ(storedNode(1), nodeBytes(shape, {1, {30}})) << "the split takes node 1 after 4 and 5";
  EXPECT_EQ(storedNode(2), nodeBytes(shape, {2, {20}, {3, 1}})) << "the new root is the next free node";
  // The hint is just one past the node taken last. Node 3 is in use and nothing is free any more,
  // but the hint only says where the next search starts.
  EXPECT_EQ(storedHeader(), headerBytes(shape, {3, 5, 2, 2}));
}

// A header whose capacity runs past the file's end: the split's search for a free node goes no further than the
// file's last whole record in either direction, finds none and answers 31, writing no node.
TEST_F(KeyUpdateTest, TheFreeNodeSearchEndsAtTheFilesLastWholeRecord) {
  const struct Case {
    const char* name;
    std::uint32_t headerCapacity;
    std::size_t keptBytesOfNode2;  // how much of the never-used node 2 the file still holds
  } cases[] = {
      {"a capacity of two billion over a file of one node", 2000000000u, 0},
      {"a free mark in a node cut short", 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetFileTable();
    const KeyShape shape{10, 2, 3};
    std::string bytes = keyFileBytes(shape, {2, 1, 1, 1}, {{1, {10, 20}}});
    // Records are 34 bytes here, so 68 bytes hold record 0 and node 1. The second case leaves 10
    // more bytes, which look like the start of a never-used node but are no whole record.
    bytes.resize(2 * static_cast<std::size_t>(shape.recordSize()) + c.keptBytesOfNode2);
    // The capacity is patched into its header field at offset 8 afterwards, because keyFileBytes
    // would otherwise build a string of two billion records.
    for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<char>(c.headerCapacity >> (24 - 8 * i));
    std::int16_t slot = openKeyFile(shape, bytes);
    KeyBuffer buffer(key(30));
    EXPECT_EQ(insertKey(buffer.data(), slot), FS_FILE_FULL);
    const std::string after = stored();
    EXPECT_EQ(after.size(), bytes.size()) << "nothing written past the last whole record";
    // Offset 28 is the damage flag. It is raised even though no node was written, since the update
    // had already begun when the search came up empty.
    EXPECT_EQ(after[28], 'Y');
    EXPECT_EQ(storedNode(1), nodeBytes(shape, {1, {10, 20}}));
  }
}

TEST_F(KeyUpdateTest, RefusalsLeaveTheFileAsItWas) {
  KeyShape shape;
  const std::vector<NodeSpec> tree = {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50, 60}}};
  struct Refusal {
    const char* name;
    char flag;
    char operation;
    int value;
    FileStatus answer;
  };
  // Inserting a key that is already there counts as success and changes nothing. Both the value
  // and the record number match, as key(40) carries record 40.
  const Refusal refusals[] = {
      {"a key that is not there", 'N', 'D', 35, FS_KEY_NOT_FOUND},
      {"a key that is there already", 'N', 'I', 40, FS_OK},
      {"an insert into a damaged file", 'Y', 'I', 35, FS_INDEX_DAMAGED},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    resetFileTable();
    HeaderSpec header{4, 3, 1, 2, refusal.flag};
    const std::string before = keyFileBytes(shape, header, tree);
    std::int16_t slot = openKeyFile(shape, before);
    KeyBuffer buffer(key(refusal.value));
    const FileStatus status =
        refusal.operation == 'I' ? insertKey(buffer.data(), slot) : deleteKey(buffer.data(), slot);
    EXPECT_EQ(status, refusal.answer);
    // The whole file is compared, header included, so a refusal may not leave the damage flag
    // behind either.
    EXPECT_EQ(stored(), before);
  }
}

// Failures after the update began mark the file damaged: searches answer -32 and inserts 32 from then on.
TEST_F(KeyUpdateTest, FailedUpdatesMarkTheFileDamaged) {
  struct Failure {
    const char* name;
    KeyShape shape;
    HeaderSpec header;
    std::vector<NodeSpec> nodes;
    char operation;
    int value;
    FileStatus answer;
  };
  // The first two cases overfill a root of two keys: one file has a capacity of a single node, the
  // other allows only one level and the split would need a second. In the next two the search
  // turns right at 30, to child 41 beyond the capacity of 40, or to node 3, which still holds its
  // never-used fill.
  const Failure failures[] = {
      {"no free node for a split", {10, 2, 1}, {2, 1, 1, 1}, {{1, {10, 20}}}, 'I', 30, FS_FILE_FULL},
      {"a tree deeper than the maximum", {10, 2, 5, 1}, {2, 1, 1, 1}, {{1, {10, 20}}}, 'I', 30, FS_INDEX_DAMAGED},
      {"an insert meets a child out of range", {}, {4, 3, 1, 2}, {{1, {30}, {2, 41}}, {2, {10, 20}}}, 'I', 35,
       FS_INDEX_DAMAGED},
      {"a delete meets a free node", {}, {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}}, 'D', 40,
       FS_INDEX_DAMAGED},
      {"a delete from a damaged file", {}, {4, 3, 1, 2, 'Y'}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50}}},
       'D', 40, FS_INDEX_DAMAGED},
      {"an inconsistent header: 12 keys per node", {10, 12, 40}, {2, 1, 1, 1}, {{1, {10}}}, 'D', 10,
       FS_INDEX_DAMAGED},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    resetFileTable();
    std::int16_t slot = openKeyFile(failure.shape, keyFileBytes(failure.shape, failure.header, failure.nodes));
    KeyBuffer buffer(key(failure.value));
    const FileStatus status =
        failure.operation == 'I' ? insertKey(buffer.data(), slot) : deleteKey(buffer.data(), slot);
    EXPECT_EQ(status, failure.answer);
    EXPECT_EQ(storedHeader()[28], 'Y');
    // Key 10 is in each of these trees, so the answers below come from the damage flag and not
    // from a missing key. Without the flag, inserting it again would simply answer FS_OK.
    KeyBuffer probe(key(10));
    EXPECT_EQ(searchKey(probe.data(), 10, searchExact, slot), -FS_INDEX_DAMAGED);
    EXPECT_EQ(insertKey(probe.data(), slot), FS_INDEX_DAMAGED);
  }
}

TEST_F(KeyUpdateTest, ANodeWriteThatFailsMarksTheFileDamaged) {
  KeyShape shape;
  std::int16_t slot = openKeyFile(shape, keyFileBytes(shape, {2, 1, 1, 1}, {{1, {10}}}));
  // Writes from node 1 on fail (the file-size limit); record 0 stays writable.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  // The limit is one record, 62 bytes. Record 0 ends exactly there and can still take the damage
  // flag, while node 1 starts at the limit and cannot be written. Only the soft limit is lowered,
  // so it can be raised again.
  limited.rlim_cur = static_cast<rlim_t>(shape.recordSize());
  // A write past the limit also raises SIGXFSZ, which by default ends the process. It has to be
  // ignored before the limit is set, so that the write returns an error instead.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  KeyBuffer buffer(key(20));
  const FileStatus status = insertKey(buffer.data(), slot);
  // The limit is lifted before any expectation runs, as it holds for the whole process and would
  // also stop other files from growing.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_NE(status, FS_OK);
  EXPECT_NE(status, FS_KEY_NOT_FOUND);
  // The counts are still the old ones and only the flag differs, so the header was not brought up
  // to date for a node that never reached the file.
  EXPECT_EQ(storedHeader(), headerBytes(shape, {2, 1, 1, 1, 'Y'}));
  EXPECT_EQ(storedNode(1), nodeBytes(shape, {1, {10}}));
}

TEST_F(KeyUpdateTest, AnUpdateWaitsForRecord0AndHoldsItToTheEnd) {
  KeyShape shape;
  const std::string bytes = keyFileBytes(shape, {2, 1, 1, 1}, {{1, {10}}});
  std::int16_t slot = openKeyFile(shape, bytes);
  std::int16_t other = enginetest::openOrFail(file_, 1);
  // openKeyFile fills in the table entry only for the slot it opens, so the second slot gets its
  // record length here.
  fileTable[other].recordLength = static_cast<std::uint16_t>(shape.recordSize());
  // Holding record 0 through the second slot makes the insert below run into a lock and call the
  // wait hook.
  ASSERT_EQ(lockFileRecord(0, other, false), FS_OK);

  // The hook is a lambda without captures, so what it shares with the test is static. The values
  // are assigned separately because a static initializer would run only once if the test is
  // repeated.
  static int attempts;
  static std::int16_t holder;
  attempts = 0;
  holder = other;
  setLockWaitHook([](const LockWaitRequest& request) {
    ++attempts;
    unlockFileRecord(0, holder);  // the other workstation lets go
    // The lock is free by now, so this one attempt succeeds and its status lets the insert go on.
    return request.attempt(request.context);
  });
  KeyBuffer buffer(key(20));
  EXPECT_EQ(insertKey(buffer.data(), slot), FS_OK);
  // A count of 0 would mean the insert never waited for record 0; more than 1 would mean it had to
  // wait again during the update.
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(storedNode(1), nodeBytes(shape, {1, {10, 20}}));
  EXPECT_EQ(heldLockCount(slot, 0), 0) << "record 0 is released at the end";
  EXPECT_EQ(lockFileRecord(0, other, false), FS_OK);
}

// Two open files of one key file, each updated from its own thread: record 0 keeps the updates apart.
TEST_F(KeyUpdateTest, UpdatesThroughTwoOpenFilesAtOnceAreKeptApartByRecord0) {
  // At most 600 keys are stored at once, and with at least two keys in each node below the root
  // they need no more than 300 nodes. Neither thread can therefore run out of space.
  KeyShape shape{10, 4, 600};
  std::int16_t first = openEmptyKeyFile(shape);
  std::int16_t second = enginetest::openOrFail(file_, 1);
  fileTable[second].kind = 'K';
  fileTable[second].recordLength = static_cast<std::uint16_t>(shape.recordSize());
  setLockWaitHook([](const LockWaitRequest& request) {
    // Tries again for as long as the other thread holds record 0; any other status, success or
    // failure, goes back to the caller. The hook runs on both threads, so it keeps no state of its
    // own.
    FileStatus status;
    while ((status = request.attempt(request.context)) == FS_LOCKED) Sleep(1);
    return status;
  });
  // Each thread inserts its own 300 keys and deletes every third of them again.
  auto work = [](std::int16_t slot, int offset, std::vector<FileStatus>* answers) {
    for (int value = 1; value <= 300; ++value) {
      KeyBuffer buffer(key(value * 2 + offset));
      answers->push_back(insertKey(buffer.data(), slot));
    }
    for (int value = 3; value <= 300; value += 3) {
      KeyBuffer buffer(key(value * 2 + offset));
      answers->push_back(deleteKey(buffer.data(), slot));
    }
  };
  std::vector<FileStatus> firstAnswers;
  std::vector<FileStatus> secondAnswers;
  std::thread one(work, first, 0, &firstAnswers);
  std::thread two(work, second, 1, &secondAnswers);
  one.join();
  two.join();

  // 300 inserts and 100 deletes.
  EXPECT_EQ(std::count(firstAnswers.begin(), firstAnswers.end(), FS_OK), 400);
  EXPECT_EQ(std::count(secondAnswers.begin(), secondAnswers.end(), FS_OK), 400);
  std::vector<std::string> expected;
  for (int value = 2; value <= 601; ++value) {
    // Halving gets back the loop value behind a key: 6 and 7 both give 3, which was deleted, while
    // 4 and 5 give 2, which stays. That leaves 400 of the 600 keys, already in ascending order as
    // the checker returns them.
    if ((value / 2) % 3 != 0) expected.push_back(key(value));
  }
  const keytest::TreeCheck verdict = check();
  ASSERT_TRUE(verdict.ok()) << verdict.error;
  EXPECT_EQ(verdict.keys, expected);
}

}  // namespace
