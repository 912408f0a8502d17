// One key file shared by two workstations (processes): one inserts and deletes keys so that nodes split,
// rotate, borrow and merge all the time, the other searches in every mode, multi-key fetches across leaves
// among them, and updates keys of its own. Record 0 keeps them apart, so every search answer is the index as
// it stood at one moment: the keys nobody else touches are all there, in order, and every other key is one
// that a workstation may have put there. Afterwards the checker finds the tree sound and holding exactly the
// keys both left.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/keyinsert.h"
#include "brimla/data/lockwait.h"
#include "brimla/data/recordio.h"
#include "tests/brimla/data/keyfixture.h"
#include "tests/support/workstationclient.h"

namespace {

using keytest::KeyBuffer;
using keytest::KeyShape;
using keytest::keyWithRecord;
using keytest::recordOf;

// Record numbers tell whose a key is: the untouched keys, the other workstation's, this one's.
constexpr std::uint32_t stableRecords = 150;
constexpr std::uint32_t otherFirst = 100000;
constexpr std::uint32_t ownFirst = 200000;

// Every key's segment follows from its record number, so a key read back can be told from a torn one.
std::string keyOf(std::uint32_t record) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%06u", (record * 2654435761u >> 7) % 4000u);
  return keyWithRecord(digits, record);
}

bool isStable(std::uint32_t record) { return record >= 1 && record <= stableRecords; }
bool isOthers(std::uint32_t record) { return record >= otherFirst && record < ownFirst; }

// A key some workstation may have stored: a known owner and the segment its record number gives.
bool isWellFormed(const std::string& key) {
  const std::uint32_t record = recordOf(key);
  return (isStable(record) || record >= otherFirst) && key == keyOf(record);
}

// One workstation's own keys, by steps: grows to the peak with three inserts to one delete, shrinks to the
// rest with the opposite mix, and grows again.
class UpdateRun {
 public:
  UpdateRun(unsigned seed, std::uint32_t firstRecord, int peak, int rest)
      : random_(seed), next_(firstRecord), peak_(peak), rest_(rest) {}

  const std::set<std::string>& keys() const { return keys_; }

  // The next step: insert (true) or delete the key; the run's keys change as if it succeeded.
  bool step(std::string& key) {
    const int size = static_cast<int>(keys_.size());
    if (size >= peak_) shrinking_ = true;
    if (size <= rest_) shrinking_ = false;
    const bool inserting = keys_.empty() || (random_() % 4 != 0) != shrinking_;
    if (inserting) {
      key = keyOf(next_++);
      keys_.insert(key);
    } else {
      auto it = keys_.begin();
      std::advance(it, static_cast<long>(random_() % keys_.size()));
      key = *it;
      keys_.erase(it);
    }
    return inserting;
  }

 private:
  std::mt19937 random_;
  std::uint32_t next_;
  int peak_;
  int rest_;
  bool shrinking_ = false;
  std::set<std::string> keys_;
};

// One step of the run through the engine; false when it did not answer FS_OK.
bool applyStep(UpdateRun& run, std::int16_t slot) {
  std::string key;
  const bool inserting = run.step(key);
  KeyBuffer buffer(key);
  return (inserting ? insertKey(buffer.data(), slot) : deleteKey(buffer.data(), slot)) == FS_OK;
}

// The other workstation's run and this one's.
UpdateRun othersRun() { return UpdateRun(21, otherFirst, 700, 100); }
UpdateRun ownRun() { return UpdateRun(22, ownFirst, 150, 30); }

class SharedKeyFileTest : public keytest::KeyFileTest {
 protected:
  // The key file with the stable keys, closed again: each workstation opens it for itself.
  void writeStableKeys() {
    const std::int16_t slot = openEmptyKeyFile(KeyShape{10, 4, 3000});
    for (std::uint32_t record = 1; record <= stableRecords; ++record) {
      KeyBuffer buffer(keyOf(record));
      ASSERT_EQ(insertKey(buffer.data(), slot), FS_OK);
      stable_.insert(keyOf(record));
    }
    ASSERT_EQ(closeFile(slot), FS_OK);
  }

  // The keys this workstation knows to be there now: the stable ones and its own.
  std::set<std::string> known(const UpdateRun& own) const {
    std::set<std::string> keys = stable_;
    keys.insert(own.keys().begin(), own.keys().end());
    return keys;
  }

  // A probe between keys (record number 0) or one of the known keys.
  std::string probe(const std::set<std::string>& keys) {
    if (random_() % 3 == 0 && !keys.empty()) {
      auto it = keys.begin();
      std::advance(it, static_cast<long>(random_() % keys.size()));
      return *it;
    }
    return keyOf(static_cast<std::uint32_t>(random_())).substr(0, 6) + std::string(4, '\0');
  }

  // A fetch of count keys (following for count > 0, preceding for count < 0), or with count 1 and -1 the
  // next and previous key, checked against the known keys; answers the first fault, empty when none.
  std::string fetchFault(std::int16_t slot, const std::set<std::string>& keys, const std::string& from, int count) {
    const int wanted = std::abs(count);
    KeyBuffer buffer(from, wanted);
    const std::int16_t mode = static_cast<std::int16_t>(count);
    const std::int32_t answer = searchKey(buffer.data(), 10, mode, slot);
    std::vector<std::string> fetched;
    if (wanted == 1) {
      if (answer != -FS_KEY_NOT_FOUND) {
        if (answer < 1) return "answer " + std::to_string(answer);
        fetched.push_back(buffer.slot(0, 10));
        if (recordOf(fetched[0]) != static_cast<std::uint32_t>(answer)) return "the answer is not the key's record";
      }
    } else {
      if (answer < 0 || answer > wanted) return "answer " + std::to_string(answer);
      for (int i = 0; i < answer; ++i) fetched.push_back(buffer.slot(i, 10));
      if (answer < wanted && recordOf(buffer.slot(answer, 10)) != static_cast<std::uint32_t>(-FS_KEY_NOT_FOUND)) {
        return "a short fetch without the end mark";
      }
    }
    return orderFault(keys, from, count, fetched, answer < wanted || answer == -FS_KEY_NOT_FOUND);
  }

  // The fetched keys are well formed, strictly in the direction from the probe, and hold every known key
  // up to the last one fetched (beyond it too when the index ended).
  static std::string orderFault(const std::set<std::string>& keys, const std::string& from, int count,
                                const std::vector<std::string>& fetched, bool ended) {
    const bool forward = count > 0;
    std::string previous = from;
    std::vector<std::string> knownFetched;
    for (const std::string& key : fetched) {
      if (!isWellFormed(key)) return "a key no workstation stored: " + testsupport::toHex(key);
      if (forward ? key <= previous : key >= previous) return "keys out of order: " + testsupport::toHex(key);
      previous = key;
      if (!isOthers(recordOf(key))) knownFetched.push_back(key);
    }
    std::vector<std::string> expected;
    if (forward) {
      for (auto it = keys.upper_bound(from); it != keys.end() && (ended || *it <= previous); ++it) {
        expected.push_back(*it);
      }
    } else {
      for (auto it = keys.lower_bound(from); it != keys.begin();) {
        --it;
        if (!ended && *it < previous) break;
        expected.push_back(*it);
      }
    }
    if (knownFetched != expected) {
      return "fetched " + std::to_string(knownFetched.size()) + " known keys where " +
             std::to_string(expected.size()) + " are";
    }
    return "";
  }

  // An exact search on the first six bytes of a known key finds the first key with them.
  std::string exactFault(std::int16_t slot, const std::set<std::string>& keys) {
    const std::string wanted = probe(keys);
    const std::string prefix = wanted.substr(0, 6);
    KeyBuffer buffer(prefix);
    const std::int32_t answer = searchKey(buffer.data(), 6, searchExact, slot);
    auto first = keys.lower_bound(prefix + std::string(4, '\0'));
    const bool knownThere = first != keys.end() && first->compare(0, 6, prefix) == 0;
    if (answer == -FS_KEY_NOT_FOUND) return knownThere ? "a known key was not found" : "";
    if (answer < 1) return "answer " + std::to_string(answer);
    const std::string found = buffer.slot(0, 10);
    const bool named = recordOf(found) == static_cast<std::uint32_t>(answer);
    if (!isWellFormed(found) || found.compare(0, 6, prefix) != 0 || !named) {
      return "exact found " + testsupport::toHex(found);
    }
    if (knownThere && *first < found) return "exact passed over a known key";
    return "";
  }

  std::set<std::string> stable_;
  std::mt19937 random_{23};
};

// Opens the key file written by writeStableKeys for this workstation.
std::int16_t openShared(const std::string& file, const KeyShape& shape) {
  std::int16_t slot = -1;
  if (openFile(file.c_str(), 1, slot) != FS_OK) return -1;
  FileTableEntry& entry = fileTable[slot];
  entry.kind = 'K';
  entry.recordLength = static_cast<std::uint16_t>(shape.recordSize());
  return slot;
}

// The other workstation: its run's steps until its stop pipe closes; then it writes how many steps it took
// (negative after a failed one) to its result pipe and ends.
[[noreturn]] void runOtherWorkstation(const std::string& file, const KeyShape& shape, int stop, int result) {
  const std::int16_t slot = openShared(file, shape);
  UpdateRun run = othersRun();
  long steps = 0;
  bool ok = slot >= 0;
  for (pollfd stopping{stop, POLLIN, 0}; ok && poll(&stopping, 1, 0) == 0; ++steps) ok = applyStep(run, slot);
  if (!ok) steps = -steps;
  const std::string answer = std::to_string(steps);
  const bool told = write(result, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
  _exit(told && closeFile(slot) == FS_OK ? 0 : 1);
}

TEST_F(SharedKeyFileTest, SearchesBesideAnotherWorkstationsUpdatesSeeTheIndexAtOneMoment) {
  writeStableKeys();
  if (HasFatalFailure()) return;
  setLockWaitHook(enginetest::quickWait);
  int stop[2];
  int result[2];
  ASSERT_EQ(pipe(stop), 0);
  ASSERT_EQ(pipe(result), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(stop[1]);
    close(result[0]);
    runOtherWorkstation(file_, shape_, stop[0], result[1]);
  }
  close(stop[0]);
  close(result[1]);
  const std::int16_t slot = openShared(file_, shape_);
  ASSERT_GE(slot, 0);

  UpdateRun own = ownRun();
  std::string fault;
  int search = 0;
  const int counts[] = {1, -1, 2, -2, 5, -5, 13, -13, 30, -30};
  for (; search < 1000 && fault.empty(); ++search) {
    if (search % 3 == 0 && !applyStep(own, slot)) {
      fault = "an update of this workstation failed";
      break;
    }
    const std::set<std::string> keys = known(own);
    const int count = counts[random_() % std::size(counts)];
    fault = random_() % 5 == 0 ? exactFault(slot, keys) : fetchFault(slot, keys, probe(keys), count);
  }
  close(stop[1]);
  char answer[32] = {};
  const ssize_t got = read(result[0], answer, sizeof answer - 1);
  close(result[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(fault.empty()) << "search " << search << ": " << fault;
  ASSERT_TRUE(got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation failed";
  const long steps = std::strtol(answer, nullptr, 10);
  ASSERT_GT(steps, 0) << "the other workstation's update " << -steps << " failed";
  EXPECT_EQ(closeFile(slot), FS_OK);

  UpdateRun others = othersRun();  // what the other workstation did, replayed
  std::string ignored;
  for (long step = 0; step < steps; ++step) others.step(ignored);
  std::set<std::string> expected = known(own);
  expected.insert(others.keys().begin(), others.keys().end());
  const keytest::TreeCheck verdict = check();
  ASSERT_TRUE(verdict.ok()) << verdict.error;
  EXPECT_EQ(std::vector<std::string>(expected.begin(), expected.end()), verdict.keys);
  EXPECT_EQ(storedHeader()[28], 'N');
}

}  // namespace
