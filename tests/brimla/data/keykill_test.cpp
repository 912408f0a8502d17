// Workstations killed in the middle of key updates: the workstation child inserts or deletes one key (or adds
// or deletes one record) and ends at its first write, then at its second, and so on, until it finishes.
// Every file it leaves is the tree as it was, the tree as the update makes it, or a file flagged damaged,
// which searches, inserts and file sets then refuse; the checker is the oracle for a tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/keyinsert.h"
#include "tests/brimla/data/keyfixture.h"
#include "tests/support/killedrun.h"
#include "tests/support/workstationclient.h"
#include "tools/suitegen/btreecheck.h"
#include "tools/suitegen/encoding.h"

namespace {

using keytest::HeaderSpec;
using keytest::KeyBuffer;
using keytest::KeyShape;
using keytest::NodeSpec;
using keytest::key;
using keytest::keyFileBytes;
using testsupport::KilledRun;
using testsupport::toHex;

using Keys = std::vector<std::string>;

constexpr int damageFlagOffset = 28;

// What a killed update left in one key file: "damaged" (flagged), "old" or "new" (a sound tree holding the
// keys before or after the update), or what else the checker found.
std::string outcomeOf(const std::string& bytes, std::size_t recordLength, const Keys& before, const Keys& after) {
  if (bytes.size() > damageFlagOffset && bytes[damageFlagOffset] == 'Y') return "damaged";
  suitegen::KeyFileCheckOptions options;
  options.recordLength = recordLength;
  const suitegen::KeyFileCheck check = suitegen::checkKeyFileBytes(bytes, options);
  if (!check.ok()) return "a torn tree flagged usable: " + check.error;
  Keys keys;
  for (const suitegen::IndexKey& each : check.keys) keys.push_back(each.key);
  if (keys == before) return "old";
  if (keys == after) return "new";
  return "a sound tree holding " + std::to_string(keys.size()) + " keys, neither before nor after";
}

// one key inserted or deleted

struct KeyUpdate {
  const char* name;
  HeaderSpec header;
  std::vector<NodeSpec> nodes;
  char operation;  // 'I' insert, 'D' delete
  int value;
};

// Trees of 4 keys a node (minimum fill 2) whose update splits, rotates, grows, borrows or merges.
const std::vector<KeyUpdate>& keyUpdates() {
  static const std::vector<KeyUpdate> updates = {
      {"an insert into an empty file makes the root", {}, {}, 'I', 10},
      {"a full root leaf splits and the tree grows a level", {2, 1, 1, 1}, {{1, {10, 20, 30, 40}}}, 'I', 25},
      {"a full leaf passes a key into its left sibling",
       {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50, 60, 70}}}, 'I', 45},
      {"a leaf between full siblings splits",
       {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20, 25, 27}}, {3, {40, 50, 60, 70}}}, 'I', 45},
      {"a split leaf overflows its parent, which passes a key and a child into its sibling",
       {12, 11, 1, 3},
       {{1, {500}, {2, 3}}, {2, {100, 200}, {4, 5, 6}}, {3, {600, 700, 800, 900}, {7, 8, 9, 10, 11}},
        {4, {10, 20}}, {5, {110, 120}}, {6, {210, 220}}, {7, {510, 520}}, {8, {610, 620}}, {9, {710, 720}},
        {10, {810, 820, 830, 840}}, {11, {910, 920, 930, 940}}},
       'I', 950},
      {"splits climb to a full root, which splits and gives the tree a third level",
       {7, 6, 1, 2},
       {{1, {100, 200, 300, 400}, {2, 3, 4, 5, 6}}, {2, {10, 20, 30, 40}}, {3, {110, 120, 130, 140}},
        {4, {210, 220, 230, 240}}, {5, {310, 320, 330, 340}}, {6, {410, 420, 430, 440}}},
       'I', 125},
      {"deleting an inner key puts its successor in its place",
       {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50, 60}}}, 'D', 30},
      {"a leaf borrows from its right sibling", {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50, 60}}},
       'D', 10},
      {"the last leaf borrows from its left sibling",
       {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20, 25}}, {3, {40, 50}}}, 'D', 50},
      {"a left sibling at the minimum takes the leaf's keys",
       {5, 4, 1, 2}, {{1, {20, 50}, {2, 3, 4}}, {2, {10, 15}}, {3, {30, 40}}, {4, {60, 70, 80}}}, 'D', 30},
      {"a merge under a one-key root makes the merged node the root",
       {4, 3, 1, 2}, {{1, {30}, {2, 3}}, {2, {10, 20}}, {3, {40, 50}}}, 'D', 10},
      {"merges climb the tree and it loses a level",
       {10, 9, 1, 3},
       {{1, {500}, {2, 3}}, {2, {100, 200}, {4, 5, 6}}, {3, {600, 700}, {7, 8, 9}}, {4, {10, 20}},
        {5, {110, 120}}, {6, {210, 220}}, {7, {510, 520}}, {8, {610, 620}}, {9, {710, 720}}},
       'D', 10},
      {"deleting the last key empties the tree", {2, 1, 1, 1}, {{1, {10}}}, 'D', 10},
  };
  return updates;
}

Keys keysOfNodes(const std::vector<NodeSpec>& nodes) {
  Keys keys;
  for (const NodeSpec& node : nodes) {
    for (int value : node.keys) keys.push_back(key(value));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

Keys keysAfter(const KeyUpdate& update) {
  Keys keys = keysOfNodes(update.nodes);
  if (update.operation == 'I') {
    keys.push_back(key(update.value));
    std::sort(keys.begin(), keys.end());
  } else {
    keys.erase(std::find(keys.begin(), keys.end(), key(update.value)));
  }
  return keys;
}

class KilledKeyUpdateTest : public keytest::KeyFileTest {};

TEST_F(KilledKeyUpdateTest, AKilledUpdateLeavesTheOldTreeTheNewTreeOrAFileFlaggedDamaged) {
  const KeyShape shape;
  for (const KeyUpdate& update : keyUpdates()) {
    SCOPED_TRACE(update.name);
    resetFileTable();
    const std::int16_t slot = openKeyFile(shape, keyFileBytes(shape, update.header, update.nodes));
    const std::string name = file_.substr(folder().size());
    const Keys before = keysOfNodes(update.nodes);
    const Keys after = keysAfter(update);
    const std::vector<std::string> commands = {
        "keyfile " + file_ + " " + std::to_string(shape.recordSize()),
        std::string(update.operation == 'I' ? "insertkey" : "deletekey") + " 0 " + toHex(key(update.value))};
    int damaged = 0;
    const int writes = testsupport::forEachKillPoint(commands, folder(), [&](int killAt, const KilledRun& run) {
      SCOPED_TRACE("killed at write " + std::to_string(killAt));
      const std::string outcome = outcomeOf(run.files.at(name), shape.recordSize(), before, after);
      if (!run.killed) {
        EXPECT_EQ(run.answers, (std::vector<std::string>{"ok 0", "ok 0"}));
        EXPECT_EQ(outcome, "new");
        return;
      }
      EXPECT_TRUE(outcome == "old" || outcome == "new" || outcome == "damaged") << outcome;
      if (outcome != "damaged") return;
      ++damaged;
      KeyBuffer probe(key(update.value));
      EXPECT_EQ(searchKey(probe.data(), 10, searchExact, slot), -FS_INDEX_DAMAGED);
      EXPECT_EQ(insertKey(probe.data(), slot), FS_INDEX_DAMAGED);
    });
    EXPECT_GE(writes, 3) << "the damage mark, a node and the header";
    EXPECT_EQ(damaged, writes - 1) << "every kill between the first write and the last leaves the mark";
  }
}

// one record added or deleted

constexpr std::uint16_t recordLength = 64;
const char* const dataFileName = "JXPR0103.DAT";

std::string departmentOf(int employee) {
  const char* departments[] = {"NORTH", "SOUTH", "EAST", "WEST"};
  return departments[employee % 4];
}

// Employee n's record as stored: number L, name T20, department T10, zero bytes to the record length.
std::string employeeRecord(int employee) {
  std::string bytes =
      suitegen::big32(employee) + suitegen::padded("worker", 20) + suitegen::padded(departmentOf(employee), 10);
  bytes.resize(recordLength, '\0');
  return bytes;
}

// Employee n's key in key file 4 (number) and 5 (department, number), with its record number.
std::string numberKey(int employee, int record) { return suitegen::big32(employee) + suitegen::big32(record); }
std::string departmentKey(int employee, int record) {
  return suitegen::padded(departmentOf(employee), 10) + numberKey(employee, record);
}

// A record operation on the employees whose key files are loaded from records 1 to `records` (employee n in
// record n), fill keys a node of 4.
struct RecordUpdate {
  const char* name;
  int records;
  int fill;
  char operation;  // 'A' adds the next employee into the first free record, 'D' deletes record `deleted`
  int deleted;
};

const RecordUpdate recordUpdates[] = {
    {"an add that splits full root leaves", 4, 4, 'A', 0},
    {"an add into two-level trees of full leaves", 12, 4, 'A', 0},
    {"a delete that merges two leaves into the root", 4, 2, 'D', 1},
    {"a delete from two-level trees at the minimum fill", 12, 2, 'D', 6},
};

struct KeyFileOutcome {
  std::string name;
  Keys before;
  Keys after;
};

class KilledRecordUpdateTest : public keytest::KeyFileTest {
 protected:
  void SetUp() override {
    KeyFileTest::SetUp();
    setenv("AUSER", folder().c_str(), 1);
  }

  // The register, the data file 3 and its key files 4 and 5.
  void writeEmployees(const RecordUpdate& update) {
    suitegen::RegisterFiles files = enginetest::moduleRegister("");
    files.define({.file = 3,
                  .kind = 'M',
                  .recordLength = recordLength,
                  .capacity = 40,
                  .keyFiles = {{4, 'P'}, {5, 'S'}},
                  .recordSet2 = {{1, 'L', 4, 'P'}, {2, 'T', 20}, {3, 'T', 10, 'S'}}});
    files.define({.file = 4, .kind = 'K', .recordLength = 128, .capacity = 40, .recordSet1 = {{1, 'L', 4}}});
    files.define(
        {.file = 5, .kind = 'K', .recordLength = 128, .capacity = 40, .recordSet1 = {{3, 'T', 10}, {1, 'L', 4}}});
    suitegen::DataFile& employees = files.data(3);
    for (int employee = 1; employee <= update.records; ++employee) {
      employees.row(static_cast<std::uint32_t>(employee))
          .integer(1, employee)
          .text(2, "worker")
          .text(3, departmentOf(employee));
    }
    for (int keyFile : {4, 5}) files.index(keyFile, {.keysPerNode = 4, .fill = static_cast<std::size_t>(update.fill)});
    files.write(folder());
  }

  // The keys of a key file as written, which the checker finds sound.
  Keys storedKeys(const std::string& name) {
    const suitegen::KeyFileCheck check = suitegen::checkKeyFile(path(name));
    EXPECT_TRUE(check.ok()) << name << ": " << check.error;
    Keys keys;
    for (const suitegen::IndexKey& each : check.keys) keys.push_back(each.key);
    return keys;
  }

  // Both key files with their keys before and after the update of employee `employee` in `record`.
  std::vector<KeyFileOutcome> keyFiles(char operation, int employee, int record) {
    std::vector<KeyFileOutcome> outcomes = {{"JXPR0104.DAT", storedKeys("JXPR0104.DAT"), {}},
                                            {"JXPR0105.DAT", storedKeys("JXPR0105.DAT"), {}}};
    const std::string keys[] = {numberKey(employee, record), departmentKey(employee, record)};
    for (std::size_t index = 0; index < outcomes.size(); ++index) {
      Keys& after = outcomes[index].after = outcomes[index].before;
      if (operation == 'A') {
        after.push_back(keys[index]);
        std::sort(after.begin(), after.end());
      } else {
        after.erase(std::remove(after.begin(), after.end(), keys[index]), after.end());
      }
    }
    return outcomes;
  }

  // A file set of the data file and its key files, checked for damage as a dialog opens it.
  std::int16_t openEmployees() {
    std::int16_t data = -1, number = -1, department = -1;
    FileRequest requests[] = {{3, 1, &data}, {4, 1, &number}, {5, 1, &department}, {0, 0, nullptr}};
    const std::int16_t status = openFileSet("JXPR", "01", requests, 1, 0, 0, 0);
    if (status == 0) closeFileList(requests);
    return status;
  }
};

TEST_F(KilledRecordUpdateTest, AKilledAddOrDeleteLeavesEachKeyFileOldNewOrFlaggedDamaged) {
  for (const RecordUpdate& update : recordUpdates) {
    SCOPED_TRACE(update.name);
    resetFileTable();
    writeEmployees(update);
    const bool adding = update.operation == 'A';
    const int employee = adding ? update.records + 1 : update.deleted;
    const std::vector<KeyFileOutcome> keyFileOutcomes = keyFiles(update.operation, employee, employee);
    const std::vector<std::string> commands = {
        "fileset JXPR 01 3 4 5",
        adding ? "add 0 " + toHex(employeeRecord(employee)) : "delete 0 " + std::to_string(employee)};
    int damagedRuns = 0;
    const int writes = testsupport::forEachKillPoint(commands, folder(), [&](int killAt, const KilledRun& run) {
      SCOPED_TRACE("killed at write " + std::to_string(killAt));
      bool damaged = false;
      for (const KeyFileOutcome& keyFile : keyFileOutcomes) {
        const std::string outcome = outcomeOf(run.files.at(keyFile.name), 128, keyFile.before, keyFile.after);
        EXPECT_TRUE(outcome == "old" || outcome == "new" || outcome == "damaged") << keyFile.name << ": " << outcome;
        EXPECT_TRUE(run.killed || outcome == "new") << keyFile.name << ": " << outcome;
        damaged = damaged || outcome == "damaged";
      }
      if (!run.killed) {
        const std::string done = adding ? "ok 0 " + std::to_string(employee) : "ok 0";
        EXPECT_EQ(run.answers, (std::vector<std::string>{"ok 0 1 2", done}));
      }
      if (!damaged) return;
      ++damagedRuns;
      EXPECT_EQ(openEmployees(), -FS_INDEX_DAMAGED) << "a file set refuses a key file flagged damaged";
    });
    EXPECT_GT(writes, 0);
    EXPECT_GT(damagedRuns, 0);
  }
}

}  // namespace
