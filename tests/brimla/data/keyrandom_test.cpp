// Random inserts and deletes of thousands of keys against an ordered set, the tree checked after every
// operation: with few keys per node, splits, rotations, borrowing and merges happen all the time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "brimla/data/keyfile.h"
#include "brimla/data/keyinsert.h"
#include "tests/brimla/data/keyfixture.h"

namespace {

using keytest::KeyBuffer;
using keytest::KeyShape;
using keytest::keyWithRecord;
using keytest::recordOf;

struct Workload {
  KeyShape shape;
  int peak;        // keys held at the turn from growing to shrinking
  unsigned seed;
  int checkEvery;  // operations between two checks of the whole tree
};

void PrintTo(const Workload& workload, std::ostream* out) {
  *out << workload.shape.keysPerNode << " keys of " << workload.shape.keyLength << " bytes per node, up to "
       << workload.peak << " keys";
}

class RandomKeyTest : public keytest::KeyFileTest, public ::testing::WithParamInterface<Workload> {
 protected:
  // Six digits, padded to the key length; the next record number.
  std::string newKey() {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(random_() % 5000));
    std::string segments(digits);
    segments.resize(static_cast<std::size_t>(shape_.keyLength - 4), '-');
    return keyWithRecord(segments, ++lastRecord_);
  }
  std::string anyStoredKey() {
    auto it = keys_.begin();
    std::advance(it, static_cast<long>(random_() % keys_.size()));
    return *it;
  }

  void insert(std::int16_t slot) {
    const std::string key = newKey();
    KeyBuffer buffer(key);
    ASSERT_EQ(insertKey(buffer.data(), slot), FS_OK) << "inserting record " << recordOf(key);
    keys_.insert(key);
    expectFound(slot, key, true);
  }
  // An exact search for the key just inserted or deleted.
  void expectFound(std::int16_t slot, const std::string& key, bool found) {
    KeyBuffer buffer(key);
    EXPECT_EQ(searchKey(buffer.data(), static_cast<std::int16_t>(key.size()), searchExact, slot),
              found ? static_cast<std::int32_t>(recordOf(key)) : -FS_KEY_NOT_FOUND);
  }
  void remove(std::int16_t slot) {
    const bool missing = keys_.empty() || random_() % 20 == 0;
    const std::string key = missing ? newKey() : anyStoredKey();
    KeyBuffer buffer(key);
    ASSERT_EQ(deleteKey(buffer.data(), slot), missing ? FS_KEY_NOT_FOUND : FS_OK)
        << "deleting record " << recordOf(key);
    keys_.erase(key);
    expectFound(slot, key, false);
  }
  void expectTree(int operation) {
    const keytest::TreeCheck verdict = check();
    ASSERT_TRUE(verdict.ok()) << "after operation " << operation << ": " << verdict.error;
    ASSERT_EQ(verdict.keys.size(), keys_.size()) << "after operation " << operation;
    ASSERT_TRUE(std::equal(verdict.keys.begin(), verdict.keys.end(), keys_.begin())) << "after operation " << operation;
    if (!keys_.empty()) {
      ASSERT_EQ(storedHeader().substr(16, 4), std::string("\0\0\0\1", 4))
          << "after operation " << operation << ": a tree grown from an empty file keeps its root at record 1";
    }
  }
  void expectSearch(std::int16_t slot) {
    const std::string probe = newKey();
    KeyBuffer buffer(probe);
    auto next = keys_.upper_bound(probe);
    EXPECT_EQ(searchKey(buffer.data(), static_cast<std::int16_t>(probe.size()), searchNext, slot),
              next == keys_.end() ? -FS_KEY_NOT_FOUND : static_cast<std::int32_t>(recordOf(*next)));
    for (const int count : {fetchCount, -fetchCount}) expectFetch(slot, probe, count);
  }
  // A multi-key fetch from the probe: the keys following (count > 0) or preceding it, nearest first; an empty
  // index answers -33 as a single search does.
  void expectFetch(std::int16_t slot, const std::string& probe, int count) {
    const std::vector<std::string> expected = keytest::fetchedFrom(keys_, probe, count);
    KeyBuffer buffer(probe, std::abs(count));
    const int length = static_cast<int>(probe.size());
    ASSERT_EQ(searchKey(buffer.data(), static_cast<std::int16_t>(length), static_cast<std::int16_t>(count), slot),
              keys_.empty() ? -FS_KEY_NOT_FOUND : static_cast<std::int32_t>(expected.size()))
        << "fetching " << count;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(buffer.slot(static_cast<int>(i), length), expected[i]) << "fetching " << count << ", key " << i;
    }
  }

  static constexpr int fetchCount = 25;  // pages that cross several leaves of the smaller nodes

  std::mt19937 random_;
  std::uint32_t lastRecord_ = 0;
  std::set<std::string> keys_;
};

// KEY_RANDOM_SEED=n runs every workload with its seed plus n (other sequences than the fixed ones).
unsigned seedOffset() {
  const char* offset = std::getenv("KEY_RANDOM_SEED");
  return offset == nullptr ? 0u : static_cast<unsigned>(std::strtoul(offset, nullptr, 10));
}

TEST_P(RandomKeyTest, InsertsAndDeletesKeepTheTreeEqualToTheOrderedSet) {
  const Workload& workload = GetParam();
  random_.seed(workload.seed + seedOffset());
  SCOPED_TRACE("seed " + std::to_string(workload.seed + seedOffset()));
  const std::int16_t slot = openEmptyKeyFile(workload.shape);
  int operation = 0;
  // Grow to the peak with three inserts to one delete, then shrink to empty with the opposite mix.
  for (const bool growing : {true, false}) {
    while (growing ? static_cast<int>(keys_.size()) < workload.peak : !keys_.empty()) {
      const bool inserting = (random_() % 4 != 0) == growing;
      if (inserting) {
        insert(slot);
      } else {
        remove(slot);
      }
      ++operation;
      if (operation % workload.checkEvery == 0) expectTree(operation);
      if (operation % 8 == 0) expectSearch(slot);
      if (HasFatalFailure()) return;
    }
  }
  expectTree(operation);
  EXPECT_EQ(storedHeader().substr(16, 6), std::string(6, '\0')) << "the emptied tree has no root and no levels";
}

INSTANTIATE_TEST_SUITE_P(KeysPerNode, RandomKeyTest,
                         ::testing::Values(Workload{KeyShape{10, 4, 1500}, 1200, 11, 1},
                                           Workload{KeyShape{10, 5, 1200}, 1200, 12, 1},
                                           Workload{KeyShape{10, 10, 600}, 2500, 13, 4},
                                           Workload{KeyShape{24, 11, 600}, 2000, 14, 5}),
                         [](const ::testing::TestParamInfo<Workload>& testCase) {
                           return std::to_string(testCase.param.shape.keysPerNode) + "KeysPerNode";
                         });

}  // namespace
