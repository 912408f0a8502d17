/*
 * Drives recordOp through its letters, A to add, D to delete, G and g to read, P and p to rewrite,
 * on a data file indexed by two key files. The tests put fields into the data slot's record
 * buffer, run the operation and then compare three things that must agree: the stored record, the
 * counts in the header and the keys in the index trees. Record 0 is the lock that adds and deletes
 * share, so many tests also check that it is given back, above all before a message is shown.
 * Failures are provoked with edited headers, damaged or closed key files, locks from another
 * process and a forked second workstation.
 */
#include "brimla/data/recordop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "brimla/data/errorhooks.h"
#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "brimla/data/keyinsert.h"
#include "brimla/data/lockwait.h"
#include "brimla/data/recordio.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/support/workstationclient.h"
#include "tools/suitegen/btreecheck.h"
#include "tools/suitegen/encoding.h"
#include "tools/suitegen/registerfiles.h"

namespace {

using enginetest::defineEmpty;
using enginetest::EngineTest;
using enginetest::shownMessages;
using enginetest::storedRecord;

// The fields take 38 of the 64 bytes: employee at 0, name at 4, department at 24 and pay at 34.
constexpr std::uint16_t kLength = 64;

// The keys of a key file in key order (each as stored, record number last), after the checker found the tree
// sound; a fault fails the test.
std::vector<std::string> keysOf(const std::string& path) {
  suitegen::KeyFileCheck check = suitegen::checkKeyFile(path);
  EXPECT_TRUE(check.ok()) << path << ": " << check.error;
  std::vector<std::string> keys;
  for (const suitegen::IndexKey& key : check.keys) keys.push_back(key.key);
  return keys;
}

// Builds the 8-byte key as stored. Big-endian numbers make byte order agree with numeric order for
// numbers that are not negative, and the record number at the end keeps equal employees apart.
// Employee 50 in record 1 gives 00 00 00 32 00 00 00 01.
std::string primaryKey(std::int32_t employee, std::int32_t record) {
  return suitegen::big32(employee) + suitegen::big32(record);
}
// The department is filled with blanks to its fixed 10 bytes, so the key always has 18 bytes and
// the employee number starts at byte 10. Without the fill, the parts behind a short name would
// move forward and break the order.
std::string secondaryKey(const std::string& department, std::int32_t employee, std::int32_t record) {
  return suitegen::padded(department, 10) + primaryKey(employee, record);
}

// An error display that notes, for every message, how often this process then held record 0 of the data file:
// no message may wait on the user while other workstations wait for the file.
class Record0AtEachMessage : public ErrorDisplay {
 public:
  // Installs itself for as long as it lives, and the destructor puts the display back to none. It
  // must go out of scope before the slot it watches is used for something else.
  explicit Record0AtEachMessage(std::int16_t slot) : slot_(slot) { setErrorDisplay(this); }
  ~Record0AtEachMessage() override { setErrorDisplay(nullptr); }
  // Samples the count at the moment of the message, because by the time the operation returns the
  // lock is gone in any case.
  void show(const ComposedError&) override { counts.push_back(heldLockCount(slot_, 0)); }
  std::vector<int> counts;

 private:
  std::int16_t slot_;
};

// Employees: file 3 (employee number L, primary; name T20; department T10, secondary; pay F) with the key
// files 4 (employee) and 5 (department, employee).
class RecordOpTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    // Done after the base set-up, whose folder it names; the 1 replaces a value already in the
    // environment.
    setenv("AUSER", folder().c_str(), 1);
  }

  // Writes the register and empty files without opening them, so a test can fork first or open
  // them in its own way. The damage flag applies to the secondary key file alone.
  void writeSuite(std::uint32_t capacity = 20, char secondaryDamage = 'N') {
    // The key files keep at least 20 nodes even when the data file gets a capacity of 2 or 0, so
    // in the file-full tests it is the data file that runs out.
    const std::uint32_t nodes = std::max<std::uint32_t>(capacity, 20);
    suitegen::RegisterFiles files = enginetest::moduleRegister("");
    defineEmpty(files, {.file = 3,
                        .kind = 'M',
                        .recordLength = kLength,
                        .capacity = capacity,
                        .keyFiles = {{4, 'P'}, {5, 'S'}},
                        .recordSet2 = {{1, 'L', 4, 'P'}, {2, 'T', 20}, {3, 'T', 10, 'S'}, {4, 'F', 4}}});
    defineEmpty(files, {.file = 4, .kind = 'K', .recordLength = 128, .capacity = nodes, .recordSet1 = {{1, 'L', 4}}});
    // The segments are listed in key order: field 3, the department, before field 1, the employee
    // number. secondaryKey must build its bytes in the same order.
    defineEmpty(
        files,
        {.file = 5, .kind = 'K', .recordLength = 128, .capacity = nodes, .recordSet1 = {{3, 'T', 10}, {1, 'L', 4}}},
        secondaryDamage);
    files.write(folder());
  }
  void openSuite(std::uint32_t capacity = 20, char secondaryDamage = 'N') {
    writeSuite(capacity, secondaryDamage);
    // An ASSERT in here leaves only this helper. The slots then stay at their old values, and the
    // test fails at its next check.
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 1, 0), 0);
  }

  // Fills the record buffer and nothing on disk; a recordOp has to follow. Clearing first matters,
  // since bytes left from the previous record would otherwise be stored with the new one.
  void fill(std::int32_t employee, const char* name, const char* department, double pay = 0) {
    ASSERT_EQ(clearRecord(2, data), FS_OK);
    ASSERT_EQ(putField(2, 1, &employee, data), FS_OK);
    ASSERT_EQ(putField(2, 2, name, data), FS_OK);
    ASSERT_EQ(putField(2, 3, department, data), FS_OK);
    ASSERT_EQ(putField(2, 4, &pay, data), FS_OK);
  }
  // Adds a record and answers the number it was given, which recordOp puts into record.
  std::int32_t add(std::int32_t employee, const char* name, const char* department) {
    fill(employee, name, department);
    std::int32_t record = 0;
    EXPECT_EQ(recordOp(2, record, data, 'A'), FS_OK) << employee;
    return record;
  }
  // Reads the header from the file again, so it shows what the last operation stored and not a
  // copy in memory.
  FileHeader header() {
    FileHeader h;
    EXPECT_EQ(readFileHeader(h, data), FS_OK);
    return h;
  }
  // The file names end in the register's file number: 04 holds the primary keys, 05 the secondary
  // keys, 03 the data.
  std::vector<std::string> primaryKeys() { return keysOf(path("JXPR0104.DAT")); }
  std::vector<std::string> secondaryKeys() { return keysOf(path("JXPR0105.DAT")); }
  std::string stored(std::int32_t record) { return storedRecord(path("JXPR0103.DAT"), kLength, record); }

  // The keys the records in use among 1 to capacity call for, each list in key order, as the records read.
  struct IndexOfRecords {
    std::vector<std::string> primary, secondary;
    std::int32_t inUse = 0, highest = 0;
  };
  // Works out from the records alone what the index and the header should say, so the tests can
  // hold both against it. The reads go through the data slot and replace the contents of its
  // record buffer.
  IndexOfRecords indexOfRecords(std::int32_t capacity) {
    IndexOfRecords index;
    for (std::int32_t record = 1; record <= capacity; ++record) {
      // Free records have no keys, and their old field contents must not be taken for data.
      if (hoverFileRecord(record, data, false) != FS_RECORD_USED) continue;
      ++index.inUse;
      // The loop runs upward, so the last record in use is the highest.
      index.highest = record;
      EXPECT_EQ(recordOp(2, record, data, 'G'), FS_OK);
      std::int32_t employee = 0;
      // Ten characters and the terminator.
      char department[11];
      getField(2, 1, &employee, data);
      getField(2, 3, department, data);
      index.primary.push_back(primaryKey(employee, record));
      index.secondary.push_back(secondaryKey(department, employee, record));
    }
    // The keys were collected by record number. Sorting the strings compares them as unsigned
    // bytes, the order in which the key files list them.
    std::sort(index.primary.begin(), index.primary.end());
    std::sort(index.secondary.begin(), index.secondary.end());
    return index;
  }

  std::int16_t data = -1, primary = -1, secondary = -1;
  // The opening stores the slots through these pointers into data, primary and secondary. The
  // entry with file number 0 ends the list.
  FileRequest requests[4] = {{3, 1, &data}, {4, 1, &primary}, {5, 1, &secondary}, {0, 0, nullptr}};
};

// A successful add touches the record, the header, both indexes and the hold copies. Employee 1002
// comes second by record and by primary key but first in the secondary index, because ADMIN sorts
// before SALES.
TEST_F(RecordOpTest, AnAddClaimsAFreeRecordAndIndexesIt) {
  openSuite();
  std::int32_t first = add(1001, "Ada", "SALES");
  std::int32_t second = add(1002, "Bob", "ADMIN");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  FileHeader h = header();
  EXPECT_EQ(h.activeCount, 2);
  EXPECT_EQ(h.highWater, 2);
  EXPECT_EQ(h.nextFree, 3);
  EXPECT_EQ(h.capacity, 20);
  EXPECT_EQ(stored(2).substr(0, 38),
            suitegen::big32(1002) + suitegen::padded("Bob", 20) + suitegen::padded("ADMIN", 10) + suitegen::big32(0));
  EXPECT_EQ(primaryKeys(), (std::vector<std::string>{primaryKey(1001, 1), primaryKey(1002, 2)}));
  EXPECT_EQ(secondaryKeys(),
            (std::vector<std::string>{secondaryKey("ADMIN", 1002, 2), secondaryKey("SALES", 1001, 1)}));
  EXPECT_EQ(fileTable[data].currentRecord, 2);
  // The hold copy keeps the key field as it was stored, filled with blanks; later rewrites need it
  // to find the old key.
  EXPECT_EQ(std::memcmp(findField(2, 3, data)->hold, "ADMIN     ", 10), 0);
  EXPECT_EQ(heldLockCount(data, 0), 0);
  EXPECT_EQ(heldLockCount(data, 2), 0);
}

// Record 2 is the only free one and the hint says 3, so the search has to go 3, 4, then round to 1
// and 2. Records in use that it passes are locked and released on the way, and record 4, already
// held by this slot, must come out with its count unchanged.
TEST_F(RecordOpTest, AnAddStartsAtTheNextFreeHintAndWrapsAround) {
  openSuite(4);
  for (std::int32_t e = 1; e <= 4; ++e) add(e, "x", "D");
  std::int32_t record = 2;
  ASSERT_EQ(recordOp(2, record, data, 'D'), FS_OK);
  FileHeader h = header();
  h.nextFree = 3;  // a stale hint past the only free record
  ASSERT_EQ(saveFileHeader(h, data), FS_OK);
  ASSERT_EQ(lockFileRecord(4, data, false), FS_OK);  // this process's own lock on a record in use
  EXPECT_EQ(add(9, "y", "D"), 2);
  EXPECT_EQ(header().nextFree, 3);
  EXPECT_EQ(heldLockCount(data, 3), 0) << "records in use on the way are let go";
  EXPECT_EQ(heldLockCount(data, 4), 1) << "a lock held before keeps its count";
  EXPECT_EQ(unlockFileRecord(4, data), FS_OK);
  // The counts describe this process's table only; a foreign lock on records 1, 3 and 4 shows that
  // their byte ranges are free as well.
  testsupport::WorkstationClient other;
  std::string id = other.send("open " + path("JXPR0103.DAT") + " 1").substr(3);
  for (std::uint32_t n : {1u, 3u, 4u})
    EXPECT_EQ(other.send("lock " + id + " " + enginetest::recordRange(n, kLength)), "ok");
}

// With one lock-table entry left, record 0 takes it and the free record cannot be claimed: the add answers
// 15 and leaves no lock, no record and no key behind.
TEST_F(RecordOpTest, AnAddThatCannotLockItsRecordAnswers15AndLeavesNothingBehind) {
  openSuite();
  add(1, "a", "D");
  const std::string before = testsupport::readFile(path("JXPR0103.DAT"));
  // The filler is a separate slot on another file, so its entries use up the table without
  // matching any record of the data slot.
  std::int16_t filler = enginetest::openOrFail(path("JXPR0104.DAT"), 0);
  for (int entry = 0; entry < lockTableSize - 1; ++entry) ASSERT_EQ(lockRecord(100 + entry, 1, filler), FS_OK);
  fill(2, "b", "D");
  std::int32_t record = 0;
  EXPECT_EQ(recordOp(2, record, data, 'A'), FS_LOCK_TABLE_FULL);
  EXPECT_EQ(heldLockCount(data, 0), 0);
  EXPECT_EQ(heldLockCount(data, 2), 0);
  // Comparing the whole file covers the header too: no count may have moved for an add that did
  // not happen.
  EXPECT_EQ(testsupport::readFile(path("JXPR0103.DAT")), before);
  EXPECT_EQ(primaryKeys().size(), 1u);
  // The client and its checks come after the filler's locks are gone, so only locks left by the
  // add could still refuse them.
  releaseSlotLocks(filler);
  testsupport::WorkstationClient other;
  const std::string id = other.send("open " + path("JXPR0103.DAT") + " 1").substr(3);
  for (std::uint32_t n : {0u, 2u})
    EXPECT_EQ(other.send("lock " + id + " " + enginetest::recordRange(n, kLength)), "ok");
}

// fillRecordBuffer leaves a buffer whose first bytes look like those of a free record. Stored like
// that, the record would be counted and indexed, yet the next add would take it as free and
// overwrite it.
TEST_F(RecordOpTest, AnAddWhoseRecordWouldReadAsFreeIsRefused) {
  openSuite();
  fillRecordBuffer(data);
  std::int32_t record = 0;
  EXPECT_EQ(recordOp(2, record, data, 'A'), FS_FILE_ERROR);
  EXPECT_EQ(shownMessages(), std::vector<std::int16_t>{FS_FILE_ERROR});
  EXPECT_EQ(recentShownErrors()[0].text, "JXPR0103.DAT");
  EXPECT_EQ(header().activeCount, 0);
  EXPECT_TRUE(primaryKeys().empty());
}

// The primary key goes in before the damaged secondary file refuses its own. By then the record
// has been written too, so the add must undo the key, the record and the header counts, and leave
// record at 0.
TEST_F(RecordOpTest, AFailedKeyInsertTakesTheAddBack) {
  writeSuite(20, 'Y');
  ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 1, 0), 0);  // opened without the index check
  const FileHeader before = header();
  fill(1001, "Ada", "SALES");
  std::int32_t record = 0;
  EXPECT_EQ(recordOp(2, record, data, 'A'), FS_INDEX_DAMAGED);
  EXPECT_EQ(record, 0);
  FileHeader after = header();
  EXPECT_EQ(after.activeCount, before.activeCount);
  EXPECT_EQ(after.highWater, before.highWater);
  EXPECT_EQ(after.nextFree, before.nextFree);
  EXPECT_TRUE(primaryKeys().empty()) << "the primary key it inserted is gone again";
  EXPECT_EQ(hoverFileRecord(1, data, false), FS_OK) << "the record is free again";
  EXPECT_EQ(heldLockCount(data, 0), 0);
  EXPECT_EQ(heldLockCount(data, 1), 0);
}

// A full file leads to one offer to enlarge it. The hook answers 0 for no, so the add ends with
// FS_FILE_FULL and a second message. Capacity 0 checks that an empty range of records counts as
// full.
TEST_F(RecordOpTest, AFullFileOffersEnlargingOnceThenAnswers31) {
  const struct Case {
    const char* name;
    std::uint32_t capacity;
  } cases[] = {{"every record in use", 2}, {"a file of capacity 0", 0}};
  for (const Case& c : cases) {
    openSuite(c.capacity);
    for (std::uint32_t e = 1; e <= c.capacity; ++e) add(static_cast<std::int32_t>(e), "a", "D");
    clearShownErrors();
    int offers = 0;
    setFileExpansionHook([&](const char* fileId, std::int32_t, std::int32_t) {
      EXPECT_STREQ(fileId, "JXPR0103.DAT") << c.name;
      ++offers;
      return 0;
    });
    fill(3, "c", "D");
    std::int32_t record = 0;
    // Lives for one round of the loop, so it is uninstalled before the next round opens the files
    // again.
    Record0AtEachMessage display(data);
    EXPECT_EQ(recordOp(2, record, data, 'A'), FS_FILE_FULL) << c.name;
    // Two messages were shown, and record 0 was free at both.
    EXPECT_EQ(display.counts, (std::vector<int>{0, 0})) << c.name;
    EXPECT_EQ(offers, 1) << c.name;
    EXPECT_EQ(shownMessages(), (std::vector<std::int16_t>{FS_FILE_FULL, MSG_ADD_FAILED})) << c.name;
    EXPECT_EQ(heldLockCount(data, 0), 0) << c.name;
    // The next case writes new files under the same names, so this set has to be closed first.
    closeFileList(requests);
  }
}

TEST_F(RecordOpTest, AnAddSucceedsOnTheRetryAfterTheFileWasEnlarged) {
  openSuite(2);
  add(1, "a", "D");
  add(2, "b", "D");
  setFileExpansionHook([&](const char*, std::int32_t, std::int32_t) {  // grows the file as the offer would
    unsigned char free[kLength];
    // A record of 0x1A bytes counts as free. Records 3 and 4 need this content before the raised
    // capacity lets the search reach them.
    std::memset(free, 0x1A, kLength);
    for (std::int32_t n : {3, 4}) EXPECT_EQ(writeRecord(free, n, kLength, data), FS_OK);
    FileHeader h = header();
    h.capacity = 4;
    EXPECT_EQ(saveFileHeader(h, data), FS_OK);
    // A result other than 0 tells the add that the file was enlarged. It must then read the header
    // again, since the capacity it saw before was 2.
    return 1;
  });
  fill(3, "c", "D");
  std::int32_t record = 0;
  ASSERT_EQ(recordOp(2, record, data, 'A'), FS_OK);
  EXPECT_EQ(record, 3);
  EXPECT_EQ(shownMessages(), std::vector<std::int16_t>{FS_FILE_FULL});
}

// The header claims room, so the add cannot stop at the counts. It walks the three records, finds
// record 1 in use and 2 and 3 locked elsewhere, and must give up after one full round instead of
// circling until a lock goes.
TEST_F(RecordOpTest, AFullPassWithoutAUsableFreeRecordAnswersFileFull) {
  openSuite(3);
  add(1, "a", "D");
  FileHeader h = header();
  h.activeCount = 0;  // the counts say there is room, but every free record is held by another workstation
  ASSERT_EQ(saveFileHeader(h, data), FS_OK);
  testsupport::WorkstationClient other;
  std::string id = other.send("open " + path("JXPR0103.DAT") + " 1").substr(3);
  for (std::uint32_t n : {2u, 3u})
    ASSERT_EQ(other.send("lock " + id + " " + enginetest::recordRange(n, kLength)), "ok");
  fill(2, "b", "D");
  std::int32_t record = 0;
  Record0AtEachMessage display(data);
  EXPECT_EQ(recordOp(2, record, data, 'A'), FS_FILE_FULL);
  EXPECT_EQ(display.counts, (std::vector<int>{0, 0})) << "the file-full offer waits on no one";
  EXPECT_EQ(shownMessages(), (std::vector<std::int16_t>{FS_FILE_FULL, MSG_ADD_FAILED}));
  EXPECT_EQ(heldLockCount(data, 0), 0);
}

// A file that ends before its capacity (its last records cut off): records 4 to the capacity read short, so
// they are not free; the walk from the hint at 4 goes on round to record 1, also past a capacity of two billion.
TEST_F(RecordOpTest, RecordsPastTheEndOfTheFileAreNotFreeAndTheWalkGoesOn) {
  // Cutting the file to 4 * 64 = 256 bytes leaves records 0 to 3. The case with two billion
  // records also checks that the walk does not try each missing number in turn, and that byte
  // positions beyond 32 bits are handled: 2000000000 * 64 is 128 billion.
  const struct Case {
    const char* name;
    std::int32_t capacity;
    bool firstFree;
    FileStatus answer;
    std::int32_t record;
    std::vector<std::int16_t> shown;
  } cases[] = {
      {"a free record below the hint", 6, true, FS_OK, 1, {}},
      {"none free within the file", 6, false, FS_FILE_FULL, 0, {FS_FILE_FULL, MSG_ADD_FAILED}},
      {"a free record below the hint, a capacity of two billion", 2000000000, true, FS_OK, 1, {}},
      {"none free, a capacity of two billion", 2000000000, false, FS_FILE_FULL, 0, {FS_FILE_FULL, MSG_ADD_FAILED}},
  };
  for (const Case& c : cases) {
    openSuite(6);
    for (std::int32_t e = 1; e <= 3; ++e) add(e, "x", "D");
    if (c.firstFree) {
      std::int32_t first = 1;
      ASSERT_EQ(recordOp(2, first, data, 'D'), FS_OK);
    }
    // The header is changed after the delete, which writes a header of its own and would replace
    // these values.
    FileHeader h = header();
    h.nextFree = 4;
    h.capacity = c.capacity;
    ASSERT_EQ(saveFileHeader(h, data), FS_OK);
    std::filesystem::resize_file(path("JXPR0103.DAT"), 4 * kLength);
    clearShownErrors();
    fill(9, "new", "D");
    std::int32_t record = 0;
    EXPECT_EQ(recordOp(2, record, data, 'A'), c.answer) << c.name;
    EXPECT_EQ(record, c.record) << c.name;
    EXPECT_EQ(shownMessages(), c.shown) << c.name;
    // Records 4 to 6 could be locked on the way although they do not exist, so their counts are
    // checked along with the others.
    for (std::int32_t n = 0; n <= 6; ++n) EXPECT_EQ(heldLockCount(data, n), 0) << c.name << " record " << n;
    // A write to a record past the end would make the file longer, so an unchanged size shows that
    // none was tried.
    EXPECT_EQ(std::filesystem::file_size(path("JXPR0103.DAT")), 4u * kLength)
        << c.name << ": nothing written past the end";
    closeFileList(requests);
  }
}

// A record in use that the active count lacks, as an add killed before its header write leaves one: its delete
// keeps the count at 0, and the file serves on.
TEST_F(RecordOpTest, ADeleteNeverLowersTheActiveCountBelow0) {
  openSuite(4);
  add(1, "a", "D");
  FileHeader h = header();
  // The next delete would bring the count to -1. An add or delete refuses a header with a negative
  // active count, so that one step would shut the file to both of them.
  h.activeCount = 0;
  ASSERT_EQ(saveFileHeader(h, data), FS_OK);
  std::int32_t record = 1;
  EXPECT_EQ(recordOp(2, record, data, 'D'), FS_OK);
  EXPECT_EQ(header().activeCount, 0);
  fill(2, "b", "D");
  record = 0;
  EXPECT_EQ(recordOp(2, record, data, 'A'), FS_OK);
  EXPECT_EQ(header().activeCount, 1);
  EXPECT_TRUE(recentShownErrors().empty());
}

// Counts that an add or delete cannot compute with are file error 11 (routine 58, the file's name): nothing is
// written, no lock stays and the keys are as they were.
TEST_F(RecordOpTest, HeaderCountsOutOfRangeAreRefusedWithFileError11) {
  const struct Case {
    const char* name;
    FileHeader header;  // next free, active, capacity, high-water mark
  } cases[] = {
      {"negative capacity", {2, 1, -1, 1}},
      {"negative active count", {2, -1, 4, 1}},
      {"active count at the most negative", {2, std::numeric_limits<std::int32_t>::min(), 4, 1}},
      {"active count above the capacity", {2, 5, 4, 1}},
      {"negative high-water mark", {2, 1, 4, -1}},
      {"high-water mark above the capacity", {2, 1, 4, 5}},
  };
  // One set of files serves all the cases, because a refused operation changes nothing but the
  // header that the loop itself sets.
  openSuite(4);
  add(1, "a", "D");
  const std::vector<std::string> keys = primaryKeys();
  for (const Case& c : cases) {
    for (char letter : {'A', 'D'}) {
      ASSERT_EQ(saveFileHeader(c.header, data), FS_OK);
      const std::string before = testsupport::readFile(path("JXPR0103.DAT"));
      fill(2, "b", "D");
      clearShownErrors();
      clearErrorRepeatText();  // each case's message is shown, not taken as a repeat of the last
      // The add picks its own record, while the delete needs one in use; record 1 was added above.
      std::int32_t record = letter == 'A' ? 0 : 1;
      // Built anew for each operation, so its list has one entry per message of that operation.
      Record0AtEachMessage display(data);
      EXPECT_EQ(recordOp(2, record, data, letter), FS_FILE_ERROR) << c.name << ' ' << letter;
      EXPECT_EQ(display.counts, std::vector<int>{0}) << c.name << ' ' << letter;
      const std::vector<ShownError> shown = recentShownErrors();
      ASSERT_EQ(shown.size(), 1u) << c.name << ' ' << letter;
      EXPECT_EQ(shown[0].routine, 58) << c.name << ' ' << letter;
      EXPECT_EQ(shown[0].message, FS_FILE_ERROR) << c.name << ' ' << letter;
      EXPECT_EQ(shown[0].text, "JXPR0103.DAT") << c.name << ' ' << letter;
      EXPECT_EQ(testsupport::readFile(path("JXPR0103.DAT")), before) << c.name << ' ' << letter;
      EXPECT_EQ(primaryKeys(), keys) << c.name << ' ' << letter;
      EXPECT_EQ(heldLockCount(data, 0), 0) << c.name << ' ' << letter;
    }
  }
}

// The next-free hint only says where the search starts: one outside 1 to the capacity starts it at record 1.
TEST_F(RecordOpTest, AnyNextFreeHintStartsTheSearch) {
  openSuite(4);
  add(1, "a", "D");
  for (std::int32_t hint :
       {5, 0, -7, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
    FileHeader h = header();
    h.nextFree = hint;
    ASSERT_EQ(saveFileHeader(h, data), FS_OK);
    fill(2, "b", "D");
    std::int32_t record = 0;
    EXPECT_EQ(recordOp(2, record, data, 'A'), FS_OK) << hint;
    EXPECT_EQ(record, 2) << hint;
    EXPECT_EQ(header().nextFree, 3) << hint;
    // Frees record 2 again so that the next hint meets the same file.
    ASSERT_EQ(recordOp(2, record, data, 'D'), FS_OK) << hint;
  }
  EXPECT_TRUE(recentShownErrors().empty());
}

// Deleting record 4 leaves the high-water mark at 5 and lowers the next-free hint to 4. Deleting 5
// then takes the mark past the free record 4 down to 3, while the hint stays at 4 because 5 is not
// lower.
TEST_F(RecordOpTest, ADeleteFreesTheRecordLowersTheMarksAndRemovesItsKeys) {
  openSuite();
  for (std::int32_t e = 1; e <= 5; ++e) add(100 + e, "n", e % 2 == 0 ? "EVEN" : "ODD");
  std::int32_t record = 4;
  ASSERT_EQ(recordOp(2, record, data, 'D'), FS_OK);
  record = 5;
  ASSERT_EQ(recordOp(2, record, data, 'D'), FS_OK);
  FileHeader h = header();
  EXPECT_EQ(h.activeCount, 3);
  EXPECT_EQ(h.highWater, 3) << "past the free record 4 to the next in use";
  EXPECT_EQ(h.nextFree, 4);
  EXPECT_EQ(stored(5).substr(0, 6), std::string(6, '\xFF'));
  // The slot has no current record any more, so nothing can be taken to refer to the deleted one.
  EXPECT_EQ(fileTable[data].currentRecord, -1);
  EXPECT_EQ(primaryKeys(), (std::vector<std::string>{primaryKey(101, 1), primaryKey(102, 2), primaryKey(103, 3)}));
  EXPECT_EQ(secondaryKeys(), (std::vector<std::string>{secondaryKey("EVEN", 102, 2), secondaryKey("ODD", 101, 1),
                                                       secondaryKey("ODD", 103, 3)}));
  // Record 2 lies below both marks: the high-water mark is not affected, but the hint drops from 4
  // to 2.
  record = 2;
  ASSERT_EQ(recordOp(2, record, data, 'D'), FS_OK);
  EXPECT_EQ(header().nextFree, 2) << "lowered to the deleted record";
}

// Deleting twice must not count twice. Record 7 was never used, so the operation ends before the
// header, the keys or the caller's buffer are touched.
TEST_F(RecordOpTest, DeletingAFreeRecordAnswers0AndChangesNothing) {
  openSuite();
  add(1, "a", "D");
  std::string before = testsupport::readFile(path("JXPR0103.DAT"));
  // Puts recognisable contents into the buffer, since a delete reads the record it removes and
  // could overwrite them.
  fill(2, "in the buffer", "KEPT");
  const std::string buffered(reinterpret_cast<const char*>(fileTable[data].recordBuffer()), kLength);
  std::int32_t record = 7;
  EXPECT_EQ(recordOp(2, record, data, 'D'), FS_OK);
  EXPECT_EQ(testsupport::readFile(path("JXPR0103.DAT")), before);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(fileTable[data].recordBuffer()), kLength), buffered)
      << "the record buffer is left as it was";
  EXPECT_EQ(heldLockCount(data, 0), 0);
  EXPECT_TRUE(recentShownErrors().empty());
}

// A delete of a record this file holds locked takes no lock of its own over it, so its end leaves the record
// lock in place; it gives back one count of it.
TEST_F(RecordOpTest, ADeleteOfARecordHeldHereKeepsTheRecordLockLessOneCount) {
  openSuite();
  add(1, "a", "D");
  add(2, "b", "D");
  // Locked twice on purpose: after the delete gives back one count, one must remain, which a
  // single lock could not show.
  ASSERT_EQ(lockFileRecord(2, data, false), FS_OK);
  ASSERT_EQ(lockFileRecord(2, data, false), FS_OK);
  std::int32_t record = 2;
  ASSERT_EQ(recordOp(2, record, data, 'D'), FS_OK);
  EXPECT_EQ(heldLockCount(data, 2), 1);
  EXPECT_EQ(stored(2).substr(0, 6), std::string(6, '\xFF'));
  EXPECT_EQ(primaryKeys(), std::vector<std::string>{primaryKey(1, 1)});
  testsupport::WorkstationClient other;
  const std::string id = other.send("open " + path("JXPR0103.DAT") + " 1").substr(3);
  // The count of 1 has to stand for a real lock, so the other process must still be refused.
  EXPECT_EQ(other.send("lock " + id + " " + enginetest::recordRange(2, kLength)),
            "error " + std::to_string(ERROR_LOCK_VIOLATION))
      << "still held here";
  EXPECT_EQ(unlockFileRecord(2, data), FS_OK);
  EXPECT_EQ(other.send("lock " + id + " " + enginetest::recordRange(2, kLength)), "ok");
}

TEST_F(RecordOpTest, ReadsFillTheBufferAndTheHoldCopies) {
  openSuite();
  add(7, "Grace", "LAB");
  // Fills the buffer with other values, so that the checks below can pass only if the read
  // replaced them.
  fill(8, "other", "ELSEWHERE");
  std::int32_t record = 1;
  ASSERT_EQ(recordOp(2, record, data, 'G'), FS_OK);
  char name[21];
  ASSERT_EQ(getField(2, 2, name, data), FS_OK);
  EXPECT_EQ(std::string(name), suitegen::padded("Grace", 20));
  EXPECT_EQ(std::memcmp(findField(2, 3, data)->hold, "LAB       ", 10), 0);
  // A key flag of N marks the field as unchanged since the read. A rewrite relies on this to
  // decide which key files it has to touch.
  EXPECT_EQ(findField(2, 3, data)->keyFlag, 'N');
  EXPECT_EQ(fileTable[data].currentRecord, 1);

  testsupport::WorkstationClient other;
  std::string id = other.send("open " + path("JXPR0103.DAT") + " 1").substr(3);
  ASSERT_EQ(other.send("lock " + id + " " + enginetest::recordRange(1, kLength)), "ok");
  // The lowercase letter differs in the error display: the status comes back to the caller, and no
  // message is shown.
  EXPECT_EQ(recordOp(2, record, data, 'g'), FS_LOCKED);
  EXPECT_TRUE(recentShownErrors().empty()) << "g answers a locked record silently";
}

// Record set 2 starts at record 1 and ends at the capacity, here 3. Record 0 is the header, so
// letting it through would allow a P or D to overwrite the counts, and a P to record 4 would
// extend the file.
TEST_F(RecordOpTest, RecordNumbersOutsideTheRecordSetAreRefusedWith5) {
  openSuite(3);
  add(1, "a", "D");
  const std::pair<std::int32_t, char> cases[] = {{0, 'G'}, {-1, 'g'}, {0, 'P'}, {0, 'D'}, {4, 'D'}, {4, 'P'}};
  for (const auto& [number, letter] : cases) {
    std::int32_t record = number;
    EXPECT_EQ(recordOp(2, record, data, letter), FS_SHORT_READ) << letter << number;
  }
  std::int32_t record = 1;
  // The same number 1 is valid in record set 2 but not here, so the limits go by record set and
  // not by file.
  EXPECT_EQ(recordOp(1, record, data, 'G'), FS_SHORT_READ) << "record set 1 is record 0 only";
  EXPECT_EQ(recordOp(2, record, data, 'x'), FS_OK) << "other letters do nothing";
  EXPECT_EQ(stored(4), "") << "nothing written above the capacity";
}

// Moving a key costs a delete and an insert in a tree that others share, so a rewrite compares the
// key fields with their hold copies first. Pay is part of no key, and the secondary file must stay
// the same byte for byte.
TEST_F(RecordOpTest, ARewriteUpdatesOnlyTheKeyFilesWhoseSegmentsChanged) {
  openSuite();
  add(1, "a", "SALES");
  add(2, "b", "SALES");
  std::int32_t record = 1;
  ASSERT_EQ(recordOp(2, record, data, 'G'), FS_OK);
  double pay = 99.5;
  ASSERT_EQ(putField(2, 4, &pay, data), FS_OK);
  std::string keysBefore = testsupport::readFile(path("JXPR0105.DAT"));
  ASSERT_EQ(recordOp(2, record, data, 'P'), FS_OK);
  EXPECT_EQ(testsupport::readFile(path("JXPR0105.DAT")), keysBefore) << "no segment changed";

  ASSERT_EQ(putField(2, 3, "ADMIN", data), FS_OK);
  ASSERT_EQ(recordOp(2, record, data, 'P'), FS_OK);
  EXPECT_EQ(secondaryKeys(), (std::vector<std::string>{secondaryKey("ADMIN", 1, 1), secondaryKey("SALES", 2, 2)}));
  // The rewrite must bring the flag and the hold copy up to date. Otherwise the next rewrite would
  // look for the SALES key, which no longer exists.
  EXPECT_EQ(findField(2, 3, data)->keyFlag, 'N');
  EXPECT_EQ(std::memcmp(findField(2, 3, data)->hold, "ADMIN     ", 10), 0);
}

// A rewrite takes no lock of its own: while another workstation holds record 0 for an add or delete, the
// rewrite's capacity check and its write go through.
TEST_F(RecordOpTest, ARewriteGoesThroughWhileAnotherWorkstationHoldsRecord0) {
  openSuite();
  add(1, "a", "SALES");
  testsupport::WorkstationClient other;
  const std::string id = other.send("open " + path("JXPR0103.DAT") + " 1").substr(3);
  ASSERT_EQ(other.send("lock " + id + " " + enginetest::recordRange(0, kLength)), "ok");
  for (const char* letter : {"P", "p"}) {
    std::int32_t record = 1;
    ASSERT_EQ(recordOp(2, record, data, 'G'), FS_OK);
    ASSERT_EQ(putField(2, 2, letter, data), FS_OK);
    EXPECT_EQ(recordOp(2, record, data, letter[0]), FS_OK) << letter;
    EXPECT_EQ(stored(1).substr(4, 20), suitegen::padded(letter, 20)) << letter;
  }
  EXPECT_TRUE(recentShownErrors().empty());
  EXPECT_EQ(primaryKeys(), std::vector<std::string>{primaryKey(1, 1)});
}

// The employee number is the whole of the primary key and the last part of the secondary one, so
// changing it has to move the key in both files.
TEST_F(RecordOpTest, ARewriteThatChangesThePrimaryKeyReindexesIt) {
  openSuite();
  add(1, "a", "SALES");
  std::int32_t record = 1;
  ASSERT_EQ(recordOp(2, record, data, 'G'), FS_OK);
  std::int32_t employee = 50;
  ASSERT_EQ(putField(2, 1, &employee, data), FS_OK);
  ASSERT_EQ(recordOp(2, record, data, 'P'), FS_OK);
  EXPECT_EQ(primaryKeys(), std::vector<std::string>{primaryKey(50, 1)});
  EXPECT_EQ(secondaryKeys(), std::vector<std::string>{secondaryKey("SALES", 50, 1)});
}

TEST_F(RecordOpTest, RewriteWithLowerPInsertsEveryKeyAndAnswersTheFirstFailure) {
  openSuite();
  add(1, "a", "SALES");
  unsigned char key[64];
  std::string lost = secondaryKey("SALES", 1, 1);
  std::memcpy(key, lost.data(), lost.size());
  // Removes a key behind the back of recordOp, which leaves a record that the secondary index does
  // not know.
  ASSERT_EQ(deleteKey(key, secondary), FS_OK);
  std::int32_t record = 1;
  ASSERT_EQ(recordOp(2, record, data, 'G'), FS_OK);
  // No field has changed, so a P would leave the indexes alone. The lowercase p inserts the keys
  // regardless, which restores the lost one, and the primary key that is already there does not
  // appear twice.
  ASSERT_EQ(recordOp(2, record, data, 'p'), FS_OK);
  EXPECT_EQ(secondaryKeys(), std::vector<std::string>{lost});
  EXPECT_EQ(primaryKeys(), std::vector<std::string>{primaryKey(1, 1)});

  // The key is copied into the buffer again before each call, so the test does not rely on what
  // the previous call left in it.
  std::memcpy(key, lost.data(), lost.size());
  ASSERT_EQ(deleteKey(key, secondary), FS_OK);
  ASSERT_EQ(putField(2, 3, "ADMIN", data), FS_OK);
  // The rewrite removes the SALES key and inserts the ADMIN key. The removal fails, but the insert
  // still runs, so the caller gets the failure while the index ends up right for the new contents.
  EXPECT_EQ(recordOp(2, record, data, 'P'), FS_KEY_NOT_FOUND) << "the old key was missing";
  EXPECT_EQ(secondaryKeys(), std::vector<std::string>{secondaryKey("ADMIN", 1, 1)}) << "the new one is in all the same";
}

TEST_F(RecordOpTest, AnAddOrDeleteWithAKeyFileClosedShowsFileError12) {
  openSuite();
  add(1, "a", "D");
  // Closes the secondary key file alone; the data file and the primary key file stay open.
  FileRequest keyOnly[] = {{5, 1, &secondary}, {0, 0, nullptr}};
  ASSERT_EQ(closeFileList(keyOnly), 0);
  std::int32_t record = 1;
  EXPECT_EQ(recordOp(2, record, data, 'D'), FS_INDEX_NOT_OPEN);
  EXPECT_EQ(shownMessages(), std::vector<std::int16_t>{FS_INDEX_NOT_OPEN});
  // One key file being closed does not stop the work on the others, which keeps the open index in
  // step with the data file.
  EXPECT_TRUE(primaryKeys().empty()) << "the open key file lost its key";
}

// Adds and deletes records of its own at random; answers the number of operations that failed.
int addAndDeleteAtRandom(RecordOpTest& test, unsigned seed, std::int32_t firstEmployee, std::int16_t& data) {
  std::mt19937 random(seed);
  std::vector<std::int32_t> mine;
  int failures = 0;
  const char* departments[] = {"NORTH", "SOUTH", "EAST", "WEST"};
  for (int i = 0; i < 300; ++i) {
    if (mine.empty() || random() % 10 < 6) {
      // One number for each round, so a caller uses at most 300 numbers from its first. The two
      // workstations start at 100000 and 200000 and never share an employee.
      std::int32_t employee = firstEmployee + i;
      test.fill(employee, "worker", departments[random() % 4]);
      std::int32_t record = 0;
      if (recordOp(2, record, data, 'A') != FS_OK) ++failures;
      // A failed add stores number 0 here. A later delete of it is refused as well, so one failure
      // may be counted twice, which does no harm when the wanted result is 0.
      mine.push_back(record);
    } else {
      std::size_t pick = random() % mine.size();
      std::int32_t record = mine[pick];
      // Taken off the list before the delete, so no record is deleted twice; the other workstation
      // may have reused the number by then.
      mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(pick));
      if (recordOp(2, record, data, 'D') != FS_OK) ++failures;
    }
  }
  return failures;
}

// Both processes claim records, move the header counts and change the index trees at the same
// time. Two times 300 operations can add at most 600 records, so a capacity of 1000 is never
// reached and a refusal cannot be blamed on a full file.
TEST_F(RecordOpTest, TwoWorkstationsAddingAndDeletingAtOnceKeepFileAndKeysInStep) {
  writeSuite(1000);
  // Set before the fork, so parent and child both wait this way.
  setLockWaitHook(enginetest::quickWait);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child starts with an empty file table and opens the files for itself, so its locks
    // belong to its own open files and can conflict with the parent's.
    resetFileTable();
    int failures =
        openFileSet("JXPR", "01", requests, 1, 0, 0, 0) == 0 ? addAndDeleteAtRandom(*this, 2, 200000, data) : 1;
    endfio();
    // Ends the child without running the fixture's tear-down or the rest of the tests; the exit
    // code tells the parent whether an operation failed.
    _exit(failures == 0 ? 0 : 1);
  }
  ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 0, 0), 0);
  EXPECT_EQ(addAndDeleteAtRandom(*this, 1, 100000, data), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation's operations failed";

  // Compared only after the child has ended, when nothing changes the files any more. The records
  // are the reference: the counts, the high-water mark and both key lists must follow from them.
  IndexOfRecords index = indexOfRecords(1000);
  FileHeader h = header();
  EXPECT_GT(index.inUse, 0);
  EXPECT_EQ(h.activeCount, index.inUse);
  EXPECT_EQ(h.highWater, index.highest);
  EXPECT_EQ(primaryKeys(), index.primary);
  EXPECT_EQ(secondaryKeys(), index.secondary);
}

// Another workstation's rewrite of record 1 (department SALES to ADMIN) tried while a delete of the record
// holds it from its read to its delete mark. The other process holds the record at first, so the delete's
// read waits; the wait lets the other go, ends with the delete's read and, before the delete goes on, tries
// the rewrite from the other process and from a second open file, which also changes its key as a rewrite
// does once its write has landed.
struct RewriteDuringDelete {
  testsupport::WorkstationClient* other = nullptr;
  std::string otherFile;         // the other process's id of the data file
  std::int16_t secondFile = -1;  // a second open file of the data file in this process
  std::int16_t secondaryKeys = -1;
  std::string rewritten;  // record 1 as the rewrite writes it
  int waits = 0;
  std::string otherAnswer;
  FileStatus secondAnswer = FS_OK;
};
// The wait hook gets no argument of its own for this, so the test passes its data through this
// pointer. It must be set before the hook is installed.
RewriteDuringDelete* rewriteDuringDelete = nullptr;

// Record 1 starts at byte 1 * 64, which is the offset given to the write command.
std::string otherWrite(const RewriteDuringDelete& probe) {
  return "write " + probe.otherFile + " " + std::to_string(kLength) + " " + testsupport::toHex(probe.rewritten);
}

FileStatus rewriteOnceTheDeleteHasRead(const LockWaitRequest& request) {
  RewriteDuringDelete& probe = *rewriteDuringDelete;
  // Further waits retry in the usual way, so the probe runs once; the test then checks that there
  // was no second wait.
  if (++probe.waits > 1) return retryWhileLocked(request);
  // The holder must let go first, or the attempt below would be refused again.
  EXPECT_EQ(probe.other->send("unlock " + probe.otherFile + " " + enginetest::recordRange(1, kLength)), "ok");
  // This attempt is the delete's own read. From here until the hook returns, the delete has read
  // its record but not yet marked it, which is the gap under test.
  FileStatus read = request.attempt(request.context);
  EXPECT_EQ(read, FS_OK) << "the wait ends with the delete's read";
  probe.otherAnswer = probe.other->send(otherWrite(probe));
  probe.secondAnswer = writeRecord(probe.rewritten.data(), 1, kLength, probe.secondFile);
  // Reached only if the write got in. Moving the key as well makes the damage complete: the delete
  // would go on to remove the SALES key it read and leave the ADMIN key behind, which the final
  // comparison of the indexes would catch.
  if (probe.secondAnswer == FS_OK) {  // the rest of the rewrite: its department key
    unsigned char key[64];
    std::string was = secondaryKey("SALES", 1, 1), now = secondaryKey("ADMIN", 1, 1);
    std::memcpy(key, was.data(), was.size());
    EXPECT_EQ(deleteKey(key, probe.secondaryKeys), FS_OK);
    std::memcpy(key, now.data(), now.size());
    EXPECT_EQ(insertKey(key, probe.secondaryKeys), FS_OK);
  }
  // Hands the delete the result of its read, so it goes on as after any other wait.
  return read;
}

TEST_F(RecordOpTest, ARewriteFromElsewhereLandsOnlyAfterTheDeleteOfItsRecord) {
  openSuite();
  add(1, "Ada", "SALES");
  add(2, "Bob", "SALES");
  testsupport::WorkstationClient other;
  RewriteDuringDelete probe;
  probe.other = &other;
  probe.otherFile = other.send("open " + path("JXPR0103.DAT") + " 1").substr(3);
  probe.secondFile = enginetest::openOrFail(path("JXPR0103.DAT"), 1);
  probe.secondaryKeys = secondary;
  // The department starts at byte 4 + 20 = 24. The rest of the record stays as stored, so the
  // rewrite differs in the one field that is part of the secondary key.
  probe.rewritten = stored(1).replace(24, 10, suitegen::padded("ADMIN", 10));
  // With the record held here, the delete's read has to wait, and that wait is what brings the
  // hook into play.
  ASSERT_EQ(other.send("lock " + probe.otherFile + " " + enginetest::recordRange(1, kLength)), "ok");
  rewriteDuringDelete = &probe;
  setLockWaitHook(rewriteOnceTheDeleteHasRead);

  std::int32_t record = 1;
  EXPECT_EQ(recordOp(2, record, data, 'D'), FS_OK);
  // Removed before the pointer is cleared, since a later wait would otherwise run the hook with a
  // null pointer.
  setLockWaitHook(nullptr);
  rewriteDuringDelete = nullptr;
  EXPECT_EQ(probe.waits, 1);
  EXPECT_EQ(probe.otherAnswer, "error " + std::to_string(ERROR_LOCK_VIOLATION)) << "the other process is refused";
  EXPECT_EQ(probe.secondAnswer, FS_LOCKED) << "so is a second open file";
  // The delete mark covers the first six bytes alone. The department at byte 24 is left as it was,
  // so it still shows whether another write came in between.
  EXPECT_EQ(stored(1).substr(0, 6), std::string(6, '\xFF'));
  EXPECT_EQ(stored(1).substr(24, 10), suitegen::padded("SALES", 10)) << "nothing landed between read and mark";
  // Must run before the last write below, which makes record 1 look used again without giving it
  // any keys.
  IndexOfRecords index = indexOfRecords(20);
  EXPECT_EQ(index.inUse, 1);
  EXPECT_EQ(primaryKeys(), index.primary);
  EXPECT_EQ(secondaryKeys(), index.secondary) << "the keys are those of the records in use";
  EXPECT_TRUE(recentShownErrors().empty());

  EXPECT_EQ(other.send(otherWrite(probe)), "ok") << "the rewrite lands once the delete is done";
  EXPECT_EQ(stored(1), probe.rewritten);
}

}  // namespace
