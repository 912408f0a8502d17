/*
 * Checks how buildKey assembles a key from a data record and how searchKey finds keys in the node
 * tree of a key file. The buildKey tests need no file and fill table entries in memory; the search
 * tests write a key file, either in bulk or node by node, open it and compare the answers with a
 * sorted set or with known keys. A key ends in its record number as four bytes, high byte first,
 * so records with equal segments still have distinct, ordered keys. searchKey answers a record
 * number, or the number of keys fetched, and a negated status on failure. It works under a lock on
 * record 0, which must be given back on failure too.
 */
#include "brimla/data/keyfile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "brimla/data/fields.h"
#include "brimla/data/recordio.h"
#include "tests/brimla/data/keyfixture.h"
#include "tests/support/workstationclient.h"
#include "tools/suitegen/keyfile.h"

namespace {

using keytest::HeaderSpec;
using keytest::KeyBuffer;
using keytest::KeyShape;
using keytest::NodeSpec;
using keytest::key;
using keytest::keyFileBytes;
using keytest::keyWithRecord;
using keytest::recordOf;

// buildKey

struct FieldSpec {
  // The number links a key file's segment to the data file's field; the position in the list only
  // sets where the bytes lie.
  std::int16_t number;
  // In these tests the data file's fields are in set 2 and a key file's segments in set 1. A key
  // file whose fields are all in set 2 counts as having no key fields.
  unsigned char recordSet;
  unsigned char length;
  char key;  // 'P', 'S' or ' '
};

// Gives a slot an identity and a field table over a record block laid out by hand; key segments take hold
// copies in order, secondary ones flagged 'N'.
void installFields(std::int16_t slot, int fileNumber, char kind, const std::vector<FieldSpec>& specs) {
  FileTableEntry& entry = fileTable[slot];
  // Marks the entry as taken although no file is open behind it; buildKey is tested on memory
  // alone.
  entry.fileMark = fileReservedMark;
  std::strcpy(entry.modulePrefix, "JXPR");
  std::strcpy(entry.company, "01");
  entry.fileNumber = static_cast<unsigned char>(fileNumber);
  entry.kind = kind;
  entry.recordLength = 64;
  // The first 64 bytes hold the record and the last 64 the hold copies, all zero at first. In
  // installData the fields start at 0, 6 and 8, and the hold copies of fields 1 and 3 at 64 and
  // 70.
  entry.recordBlock.reset(new unsigned char[128]());
  entry.fieldTable.reset(new FieldDescriptor[specs.size() + 1]);
  int data = 0;
  int hold = 0;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const FieldSpec& spec = specs[i];
    FieldDescriptor& field = entry.fieldTable[i];
    field = {spec.number, spec.recordSet, 'T', entry.recordBlock.get() + data, nullptr, spec.length, 'X'};
    data += spec.length;
    if (spec.key != ' ') {
      field.keyFlag = spec.key == 'P' ? 'P' : 'N';
      field.hold = entry.recordBlock.get() + 64 + hold;
      hold += spec.length;
    }
  }
}

// Copies the text without a closing zero byte, which would otherwise overwrite the first byte of
// the next field.
void setBytes(unsigned char* destination, const std::string& text) {
  std::memcpy(destination, text.data(), text.size());
}

class BuildKeyTest : public enginetest::EngineTest {
 protected:
  static constexpr std::int16_t dataSlot = 4;
  static constexpr std::int16_t keySlot = 5;

  // The data file 03: field 1 "P" text 6, field 2 not a key, field 3 "S" text 4; its record reads
  // "ABCDEF" "zz" "wxyz", with "WXYZ" as field 3 was read.
  void installData() {
    installFields(dataSlot, 3, 'M', {{1, 2, 6, 'P'}, {2, 2, 2, ' '}, {3, 2, 4, 'S'}});
    setBytes(findField(2, 1, dataSlot)->data, "ABCDEF");
    // The hold copy of the primary field differs from its data on purpose: if buildKey ever took
    // it, the key would show "abcdef".
    setBytes(findField(2, 1, dataSlot)->hold, "abcdef");
    setBytes(findField(2, 2, dataSlot)->data, "zz");
    setBytes(findField(2, 3, dataSlot)->data, "wxyz");
    setBytes(findField(2, 3, dataSlot)->hold, "WXYZ");
  }
  std::string built(std::int32_t record, std::int16_t& length) {
    unsigned char buffer[maxKeyLength];
    // The dots make untouched bytes visible. The returned string runs one byte past the key, so
    // its last character must still be a dot.
    std::memset(buffer, '.', sizeof buffer);
    EXPECT_EQ(buildKey(buffer, record, dataSlot, keySlot, length), FS_OK);
    return std::string(reinterpret_cast<const char*>(buffer), length > 0 ? length + 1 : 1);
  }
};

TEST_F(BuildKeyTest, KeysAreTheSegmentsInKeyOrderThenTheRecordNumber) {
  installData();
  // The key file lists field 3 before field 1, so the key starts with "wxyz" although field 1
  // comes first in the record.
  installFields(keySlot, 4, 'K', {{3, 1, 4, ' '}, {1, 1, 6, ' '}});
  std::int16_t length = 0;
  // The key is 4 + 6 segment bytes plus 4 for the record number, 14 in all; 258 is 0x0102. The
  // literal contains zero bytes, so its length of 15, dot included, has to be given.
  EXPECT_EQ(built(258, length), std::string("wxyzABCDEF\0\0\x01\x02.", 15));
  EXPECT_EQ(length, 14);
  // A negative record number asks for the key as the record was read. The number stored in the key
  // is still the positive 258.
  EXPECT_EQ(built(-258, length), std::string("WXYZABCDEF\0\0\x01\x02.", 15))
      << "as read: secondary segments from their hold copies, primary ones as they are";
}

TEST_F(BuildKeyTest, KeysThatCannotBeBuiltAreRefusedWithTheirMessage) {
  struct Refusal {
    const char* name;
    std::vector<FieldSpec> keyFields;
    FileStatus message;
    const char* file;
  };
  // The data file's fields 3 and 1 give 4 + 6 = 10 segment bytes, which the key file's 4 + 5 and 4
  // + 7 miss by one either way. The message names the file at fault: 03 is the data file that
  // lacks field 9, 04 is the key file.
  const Refusal refusals[] = {
      {"a key file without key fields", {{1, 2, 6, ' '}}, FS_NO_FIELD, "JXPR0104.DAT"},
      {"a key field the data file lacks", {{1, 1, 6, ' '}, {9, 1, 2, ' '}}, FS_NO_FIELD, "JXPR0103.DAT"},
      {"a key longer than the key file's", {{3, 1, 4, ' '}, {1, 1, 5, ' '}}, FS_INDEX_DAMAGED, "JXPR0104.DAT"},
      {"a key shorter than the key file's", {{3, 1, 4, ' '}, {1, 1, 7, ' '}}, FS_INDEX_DAMAGED, "JXPR0104.DAT"},
      {"a key beyond the longest key", {{1, 1, 6, ' '}, {2, 1, 80, ' '}}, FS_INDEX_DAMAGED, "JXPR0104.DAT"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    // Both resets are needed in each round, because the checks below expect exactly one shown
    // error and entries filled from scratch.
    resetFileTable();
    clearShownErrors();
    installData();
    installFields(keySlot, 4, 'K', refusal.keyFields);
    // Eight bytes beyond the longest key act as a guard area, which the last check of the loop
    // counts.
    unsigned char buffer[maxKeyLength + 8];
    std::memset(buffer, '.', sizeof buffer);
    std::int16_t length = 99;
    EXPECT_EQ(buildKey(buffer, 7, dataSlot, keySlot, length), refusal.message);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(recentShownErrors().size(), 1u);
    EXPECT_EQ(recentShownErrors()[0].routine, 53);
    EXPECT_EQ(recentShownErrors()[0].message, refusal.message);
    EXPECT_EQ(recentShownErrors()[0].text, refusal.file);
    EXPECT_EQ(std::count(buffer + maxKeyLength, buffer + sizeof buffer, '.'), 8) << "nothing past the key";
  }
}

// searchKey against an ordered set

class KeySearchTest : public keytest::KeyFileTest {
 protected:
  // Keys of 300 records in groups of three that share their six key bytes ("000000", "000010", ...), the record
  // numbers 1 to 300, loaded in bulk.
  void fill(const KeyShape& shape) {
    // The file is written by the suitegen tool's bulk loader, while keys_ receives the same keys
    // and serves as the model for the expected answers.
    suitegen::KeyFileShape bulk;
    bulk.keyLength = static_cast<std::size_t>(shape.keyLength);
    bulk.keysPerNode = static_cast<std::size_t>(shape.keysPerNode);
    bulk.capacity = static_cast<std::uint32_t>(shape.capacity);
    bulk.recordLength = static_cast<std::size_t>(shape.recordSize());
    suitegen::KeyFile file(bulk);
    for (std::uint32_t record = 1; record <= 300; ++record) {
      keys_.insert(keyOfRecord(record));
      file.addKey(keyOfRecord(record));
    }
    slot_ = openKeyFile(shape, file.bytes());
    // With three levels or more a search has to pass through inner nodes that are neither root nor
    // leaf.
    ASSERT_GE(file.tree().levels, 3u);
  }
  static std::string segmentsOf(std::uint32_t group) {
    char text[8];
    // Multiplying by 10 leaves gaps between groups, so a probe such as "000015" falls between
    // "000010" and "000020" without matching either.
    std::snprintf(text, sizeof text, "%06u", group * 10);
    return text;
  }
  // Integer division puts records 1 and 2 in group 0, records 3 to 5 in group 1, and record 300
  // alone in group 100.
  static std::string keyOfRecord(std::uint32_t record) { return keyWithRecord(segmentsOf(record / 3), record); }

  // Every stored key, and keys before, between and after them.
  std::vector<std::string> probes() const {
    std::vector<std::string> all(keys_.begin(), keys_.end());
    // Group 101 lies one past the last stored group, so some probes fall after the last key.
    // Within a group, record 0 sorts before its stored keys and 0xFFFFFFFF after them, since
    // strings compare their bytes as unsigned values.
    for (std::uint32_t group = 0; group <= 101; ++group) {
      all.push_back(keyWithRecord(segmentsOf(group), 0));
      all.push_back(keyWithRecord(segmentsOf(group), 0xFFFFFFFF));
      all.push_back(keyWithRecord(segmentsOf(group).substr(0, 5) + "5", 500));
    }
    return all;
  }

  std::int32_t answerOf(std::set<std::string>::const_iterator found) const {
    return found == keys_.end() ? -FS_KEY_NOT_FOUND : static_cast<std::int32_t>(recordOf(*found));
  }
  // Finds the largest key strictly below the probe. When there is none it returns end(), which
  // answerOf turns into the not-found answer; stepping back from begin() would be undefined.
  std::set<std::string>::const_iterator before(const std::string& probe) const {
    auto found = keys_.lower_bound(probe);
    return found == keys_.begin() ? keys_.end() : std::prev(found);
  }

  void expectSingleSearches(const std::string& probe) {
    SCOPED_TRACE(testsupport::toHex(probe));
    const int length = shape_.keyLength;
    // Each search gets a buffer of its own, because searchKey writes the key it finds over the
    // search key.
    KeyBuffer exact(probe);
    EXPECT_EQ(searchKey(exact.data(), length, searchExact, slot_), answerOf(keys_.find(probe)));

    KeyBuffer next(probe);
    auto following = keys_.upper_bound(probe);
    EXPECT_EQ(searchKey(next.data(), length, searchNext, slot_), answerOf(following));
    if (following != keys_.end()) {
      EXPECT_EQ(next.slot(0, length), *following);
    }

    KeyBuffer previous(probe);
    auto preceding = before(probe);
    EXPECT_EQ(searchKey(previous.data(), length, searchPrevious, slot_), answerOf(preceding));
    if (preceding != keys_.end()) {
      EXPECT_EQ(previous.slot(0, length), *preceding);
    }

    const std::string prefix = probe.substr(0, 6);
    // Only six bytes are passed as the key length, so the question marks must have no influence.
    // The expected answer is the lowest stored key with that prefix: for "000010" this is record
    // 3.
    KeyBuffer partial(prefix + "????");
    auto first = keys_.lower_bound(keyWithRecord(prefix, 0));
    const bool starts = first != keys_.end() && first->compare(0, 6, prefix) == 0;
    EXPECT_EQ(searchKey(partial.data(), 6, searchExact, slot_), starts ? answerOf(first) : -FS_KEY_NOT_FOUND);
  }

  void expectFetch(const std::string& probe, int count) {
    SCOPED_TRACE(testsupport::toHex(probe) + " fetching " + std::to_string(count));
    const int length = shape_.keyLength;
    const std::vector<std::string> expected = keytest::fetchedFrom(keys_, probe, count);
    // A positive count fetches the keys after the probe, a negative one those before it, so the
    // number of slots is the absolute value. The answer is the number of keys found, which may be
    // smaller.
    KeyBuffer buffer(probe, std::abs(count));
    ASSERT_EQ(searchKey(buffer.data(), length, static_cast<std::int16_t>(count), slot_),
              static_cast<std::int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(buffer.slot(static_cast<int>(i), length), expected[i]);
    // A short fetch writes one more slot, whose last four bytes hold the negated not-found status
    // instead of a record number. A full fetch has no slot left for it.
    if (static_cast<int>(expected.size()) < std::abs(count)) {
      EXPECT_EQ(recordOf(buffer.slot(static_cast<int>(expected.size()), length)),
                static_cast<std::uint32_t>(-FS_KEY_NOT_FOUND))
          << "the slot after the last key marks the end of the index";
    }
  }

  std::int16_t slot_ = -1;
  // Must hold exactly the keys in the open file, so it is cleared before a second fill in the same
  // test.
  std::set<std::string> keys_;
};

TEST_F(KeySearchTest, EveryModeAtEveryPositionMatchesTheOrderedSet) {
  // Four keys per node make a deep tree, and 11, the most that a node may have, a flatter one. A
  // count of 23 is more than two full leaves of either shape.
  for (const KeyShape& shape : {KeyShape{10, 4, 400}, KeyShape{10, 11, 100}}) {
    SCOPED_TRACE("keys per node " + std::to_string(shape.keysPerNode));
    resetFileTable();
    keys_.clear();
    fill(shape);
    for (const std::string& probe : probes()) {
      expectSingleSearches(probe);
      for (int count : {2, 5, 23, -2, -5, -23}) expectFetch(probe, count);
    }
  }
}

// Pages of every size from every position, and the whole index in one fetch: each page crosses leaves and
// inner keys at another point of the tree.
TEST_F(KeySearchTest, FetchesAcrossManyLeavesMatchTheOrderedSet) {
  fill(KeyShape{10, 4, 400});
  const std::vector<std::string> ordered(keys_.begin(), keys_.end());
  // Record numbers start at 1, so record 0 in the lowest group sorts before every stored key.
  const std::string beforeFirst = keyWithRecord("000000", 0);
  const std::string afterLast = keyWithRecord("999999", 0);
  const int all = static_cast<int>(ordered.size());
  // Asks for three keys more than exist, so that the fetch also has to write its end marker.
  expectFetch(beforeFirst, all + 3);
  expectFetch(afterLast, -(all + 3));
  for (int page : {2, 3, 7, 17}) {
    for (int first = 0; first < all; first += page) {
      // A fetch leaves out the probe itself, so each page starts from the last key of the one
      // before. With pages of 7, the second starts from ordered[6] and returns ordered[7] to
      // ordered[13].
      expectFetch(first == 0 ? beforeFirst : ordered[first - 1], page);
      // Mirrors the forward pages from the far end. With 300 keys and first at 7, last is 292, and
      // the fetch runs downwards from ordered[293].
      const int last = all - 1 - first;
      expectFetch(last == all - 1 ? afterLast : ordered[last + 1], -page);
    }
  }
}

TEST_F(KeySearchTest, AnEmptyIndexAnswers33AndTouchesNoKeyBytes) {
  KeyShape shape;
  slot_ = openEmptyKeyFile(shape);
  KeyBuffer buffer(key(5) + "tail");
  // A length of 3 would call for zero padding after the third byte. The unchanged 14 bytes show
  // that an empty index is answered before the buffer is padded.
  EXPECT_EQ(searchKey(buffer.data(), 3, searchExact, slot_), -FS_KEY_NOT_FOUND);
  EXPECT_EQ(buffer.slot(0, 14), key(5) + "tail");
}

TEST_F(KeySearchTest, TheSearchKeyIsPaddedWithZeroBytesToTheKeyLength) {
  KeyShape shape;
  slot_ = openKeyFile(shape, keyFileBytes(shape, {2, 1, 1, 1}, {{1, {10, 20}}}));
  KeyBuffer buffer(key(10).substr(0, 4) + "junkjunk!");
  // Only four bytes are given. The answer 10 needs a start below key 10 itself, which zero bytes
  // in place of the junk provide, being the lowest that can follow.
  EXPECT_EQ(searchKey(buffer.data(), 4, searchNext, slot_), 10);
  KeyBuffer probe(key(10).substr(0, 4) + "junkjunk!", 7);
  searchKey(probe.data(), 4, 7, slot_);
  EXPECT_EQ(probe.slot(0, 10), key(10));
  EXPECT_EQ(probe.slot(1, 10), key(20));
  // The index has two keys for seven slots, so the third is the end marker: six zero bytes, then
  // -33 as four bytes, FF FF FF DF.
  EXPECT_EQ(probe.slot(2, 10), std::string(6, '\0') + "\xFF\xFF\xFF\xDF");
}

// The leaf below holds 45 out of order: keys copied from the leaf show it, a new descent would not.
TEST_F(KeySearchTest, AFetchTakesTheFoundKeysNeighboursFromItsLeafWithoutANewDescent) {
  KeyShape shape;
  slot_ = openKeyFile(shape, keyFileBytes(shape, {4, 3, 1, 2},
                                          {{1, {50}, {2, 3}}, {2, {10, 20, 45, 30}}, {3, {60, 70}}}));
  KeyBuffer following(key(10), 3);
  // The descent finds 20 in node 2, and the other two keys are copied from the places after it, in
  // stored order.
  ASSERT_EQ(searchKey(following.data(), 10, 3, slot_), 3);
  EXPECT_EQ(following.slot(1, 10), key(45));
  EXPECT_EQ(following.slot(2, 10), key(30)) << "a new descent from 45 would have found 50";

  KeyBuffer preceding(key(30), 2);
  ASSERT_EQ(searchKey(preceding.data(), 10, -2, slot_), 2);
  // A backward fetch puts the nearest key in slot 0, so its slots run in descending order.
  EXPECT_EQ(preceding.slot(0, 10), key(20));
  EXPECT_EQ(preceding.slot(1, 10), key(10));
}

// damaged key files answer -32

struct Damage {
  const char* name;
  // The values are key length, keys per node, capacity, maximum levels and record size; those left
  // out keep their defaults.
  KeyShape shape;
  // The second value counts the nodes in use, the third is the root, the fourth the number of
  // levels, and an optional fifth the damage flag.
  HeaderSpec header;
  // Each node is given as its record number, its keys and, above the leaves, its children, one
  // more than the keys.
  std::vector<NodeSpec> nodes;
  std::int32_t answer;
};

class DamagedKeyFileTest : public keytest::KeyFileTest {};

TEST_F(DamagedKeyFileTest, DamagedHeadersAndNodesAnswer32) {
  const std::vector<NodeSpec> tree = {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50}}};
  // The search is for the key after 45, which leads from the root's key 30 to the right-hand
  // child. Damage in a node therefore has to lie on that side to be met. Cases without nodes must
  // be refused from the header or the shape alone. In the last case the damage flag outranks the
  // empty index, which would otherwise answer not found.
  const Damage damages[] = {
      {"the damage flag", {}, {4, 3, 1, 2, 'Y'}, tree, -FS_INDEX_DAMAGED},
      {"a flag that is neither N nor Y", {}, {4, 3, 1, 2, '?'}, tree, -FS_INDEX_DAMAGED},
      {"no root", {}, {4, 3, 0, 2}, tree, -FS_INDEX_DAMAGED},
      {"a root above the capacity", {}, {4, 3, 41, 2}, tree, -FS_INDEX_DAMAGED},
      {"more nodes in use than the capacity", {}, {4, 41, 1, 2}, tree, -FS_INDEX_DAMAGED},
      {"more levels than the maximum", {10, 4, 40, 1}, {4, 3, 1, 2}, tree, -FS_INDEX_DAMAGED},
      {"a key length of 81", {81, 4, 40}, {4, 3, 1, 2}, {}, -FS_INDEX_DAMAGED},
      {"a key length of 4", {4, 4, 40}, {4, 3, 1, 2}, {}, -FS_INDEX_DAMAGED},
      {"12 keys per node", {10, 12, 40}, {4, 3, 1, 2}, tree, -FS_INDEX_DAMAGED},
      {"1 key per node", {10, 1, 40}, {4, 3, 1, 2}, {}, -FS_INDEX_DAMAGED},
      {"9 maximum levels", {10, 4, 40, 9}, {4, 3, 1, 2}, tree, -FS_INDEX_DAMAGED},
      {"records too short for a node", {10, 4, 40, 8, 60}, {4, 3, 1, 2}, {}, -FS_INDEX_DAMAGED},
      {"a child above the capacity", {}, {4, 3, 1, 2}, {{1, {30}, {2, 41}}, {2, {10, 20}}}, -FS_INDEX_DAMAGED},
      {"a child 0 above the leaves", {}, {4, 3, 1, 2}, {{1, {30}, {2, 0}}, {2, {10, 20}}}, -FS_INDEX_DAMAGED},
      {"a free node in the tree", {}, {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}}, -FS_INDEX_DAMAGED},
      {"a node without keys", {}, {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {}}}, -FS_INDEX_DAMAGED},
      {"an empty index", {}, {1, 0, 0, 0}, {}, -FS_KEY_NOT_FOUND},
      {"an empty index flagged damaged", {}, {1, 0, 0, 0, 'Y'}, {}, -FS_INDEX_DAMAGED},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    resetFileTable();
    std::int16_t slot = openKeyFile(damage.shape, keyFileBytes(damage.shape, damage.header, damage.nodes));
    KeyBuffer buffer(key(45));
    EXPECT_EQ(searchKey(buffer.data(), 10, searchNext, slot), damage.answer);
    // The search takes the lock on record 0, and a failure must release it like a success, or
    // other users of the index would be kept waiting.
    EXPECT_EQ(heldLockCount(slot, 0), 0);
  }
}

TEST_F(DamagedKeyFileTest, UnreadableNodesAndRecordNumbersOutOfRangeAnswer32) {
  KeyShape shape;
  const std::string bytes = keyFileBytes(shape, {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50}}});
  // Keeps records 0 to 2 and cuts off node 3, although the header still counts three nodes in use.
  std::int16_t slot = openKeyFile(shape, bytes.substr(0, 3 * shape.recordSize()));
  KeyBuffer beyond(key(45));
  EXPECT_EQ(searchKey(beyond.data(), 10, searchNext, slot), -FS_INDEX_DAMAGED) << "node 3 lies past the end";

  resetFileTable();
  std::string huge = bytes;
  // Node 2 is record 2, and its first key starts 6 bytes into the record. The number 0x80000001 is
  // negative as a signed 32-bit value, so returning it would look like an error status.
  huge.replace(2 * shape.recordSize() + 6, 10, keyWithRecord("000010", 0x80000001u));
  slot = openKeyFile(shape, huge);
  KeyBuffer first(key(5));
  EXPECT_EQ(searchKey(first.data(), 10, searchNext, slot), -FS_INDEX_DAMAGED) << "a record number no record has";

  resetFileTable();
  // A header cut short answers FS_SHORT_READ rather than damage, so a failed read can be told from
  // a bad index.
  slot = openKeyFile(shape, bytes.substr(0, 20));
  EXPECT_EQ(searchKey(first.data(), 10, searchNext, slot), -FS_SHORT_READ) << "a header that cannot be read";
}

TEST_F(KeySearchTest, TheHeaderComesWithRecord1WhereTheFileHoldsIt) {
  KeyShape shape;
  const std::string bytes = keyFileBytes(shape, {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50}}});
  const std::size_t record = static_cast<std::size_t>(shape.recordSize());
  struct Case {
    const char* name;
    std::size_t stored;  // bytes of the file
    FileStatus status;
    bool rootRead;
  } cases[] = {
      {"records 0 and 1 and more", bytes.size(), FS_OK, true},
      {"records 0 and 1", 2 * record, FS_OK, true},
      {"record 0 and part of record 1", 2 * record - 1, FS_OK, false},
      {"record 0 alone", record, FS_OK, false},
      {"less than a header", 20, FS_SHORT_READ, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetFileTable();
    const std::int16_t slot = openKeyFile(shape, bytes.substr(0, c.stored));
    std::string head(2 * record, '\xAA');
    IndexHeader header;
    // Starts as the opposite of the expected value, so the check proves that readIndexHead sets
    // the flag in both directions.
    bool rootRead = !c.rootRead;
    ASSERT_EQ(readIndexHead(header, reinterpret_cast<unsigned char*>(head.data()), rootRead, slot), c.status);
    EXPECT_EQ(rootRead, c.rootRead);
    if (c.status != FS_OK) continue;
    EXPECT_EQ(header.root, 1);
    EXPECT_EQ(header.levels, 2);
    EXPECT_EQ(head.substr(0, indexHeaderSize), bytes.substr(0, indexHeaderSize));
    if (c.rootRead) {
      EXPECT_EQ(head.substr(record, record), bytes.substr(record, record));
    }
  }
}

TEST_F(KeySearchTest, ATreeWhoseRootIsNotRecord1ReadsRecord1WhereItLies) {
  KeyShape shape;
  // Record 1 is a leaf here and record 3 the root. A search that took the record read along with
  // the header for the root would start in a leaf and miss 30, 40 and 50.
  slot_ = openKeyFile(shape, keyFileBytes(shape, {4, 3, 3, 2}, {{3, {30}, {1, 2}}, {1, {10, 20}}, {2, {40, 50}}}));
  for (const int value : {10, 20, 30, 40, 50}) {
    KeyBuffer exact(key(value));
    EXPECT_EQ(searchKey(exact.data(), 10, searchExact, slot_), value) << value;
  }
  KeyBuffer next(key(5), 5);
  // The fetch returns 10 and 20 from one leaf, 30 from the root and 40 and 50 from the other leaf.
  EXPECT_EQ(searchKey(next.data(), 10, 5, slot_), 5) << "a fetch through both leaves";
  EXPECT_EQ(next.slot(0, 10), key(10));
  EXPECT_EQ(next.slot(4, 10), key(50));
}

TEST_F(DamagedKeyFileTest, KeyCountsAboveTheKeysPerNodeAreClamped) {
  KeyShape shape;
  std::string bytes = keyFileBytes(shape, {2, 1, 1, 1}, {{1, {10, 20, 30, 40}}});
  // A node starts with its key count, high byte first, so this turns 0x0004 into 0x7F04. Clamping
  // brings it back to 4, the keys per node of this shape; without it the search would read far
  // beyond the node.
  bytes[shape.recordSize()] = '\x7F';  // the count reads 0x7F04
  std::int16_t slot = openKeyFile(shape, bytes);
  KeyBuffer next(key(30));
  EXPECT_EQ(searchKey(next.data(), 10, searchNext, slot), 40);
  KeyBuffer last(key(40));
  EXPECT_EQ(searchKey(last.data(), 10, searchNext, slot), -FS_KEY_NOT_FOUND) << "nothing is read past key 4";
}

// the lock on record 0

TEST_F(KeySearchTest, ASearchSleepsWhileAnotherOpenFileHoldsRecord0) {
  KeyShape shape;
  slot_ = openKeyFile(shape, keyFileBytes(shape, {2, 1, 1, 1}, {{1, {10, 20}}}));
  // Opens the same key file in a second slot. Locks belong to a slot, so this one blocks the
  // search although both are in one process.
  std::int16_t other = enginetest::openOrFail(file_, 1);
  // openFile does not know the record length, and lockFileRecord takes none as an argument, so it
  // has to be set by hand before the lock.
  fileTable[other].recordLength = static_cast<std::uint16_t>(shape.recordSize());
  ASSERT_EQ(lockFileRecord(0, other, false), FS_OK);

  std::thread holder([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    unlockFileRecord(0, other);
  });
  rusage before{};
  // Counts the processor time of the calling thread alone, so the holder's work does not enter the
  // comparison.
  getrusage(RUSAGE_THREAD, &before);
  const auto start = std::chrono::steady_clock::now();
  KeyBuffer buffer(key(10));
  const std::int32_t answer = searchKey(buffer.data(), 10, searchNext, slot_);
  const auto waited = std::chrono::steady_clock::now() - start;
  rusage after{};
  getrusage(RUSAGE_THREAD, &after);
  // Joined before the checks, so the thread is finished whatever they find.
  holder.join();

  EXPECT_EQ(answer, 20);
  // The holder sleeps for 300 ms, but its thread starts before the clock does, so the limit leaves
  // 50 ms of slack.
  EXPECT_GE(waited, std::chrono::milliseconds(250)) << "the search waited for the holder";
  // Adds user and system time, since a loop that keeps retrying the lock would spend much of its
  // time in system calls.
  const auto cpu = std::chrono::seconds(after.ru_utime.tv_sec - before.ru_utime.tv_sec) +
                   std::chrono::microseconds(after.ru_utime.tv_usec - before.ru_utime.tv_usec) +
                   std::chrono::seconds(after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
                   std::chrono::microseconds(after.ru_stime.tv_usec - before.ru_stime.tv_usec);
  EXPECT_LT(cpu, waited / 2) << "the search sleeps between attempts instead of spinning";
  EXPECT_EQ(heldLockCount(slot_, 0), 0);
}

}  // namespace
