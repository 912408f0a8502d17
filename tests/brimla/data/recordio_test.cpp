/*
 * Checks numbered record transfers, counted record locks, lock waits, file headers and sorted-file
 * searches against real files on disk. A test writes a small file, opens it to get a slot, and
 * hands that slot to the engine calls; the lock table and the file table are state shared by the
 * slots of the process. Contention comes from a WorkstationClient driven by text commands, from a
 * second slot, or from a forked child. Results are checked three ways: the status answered, the
 * bytes stored in the file, and whether someone else can then lock the same byte range.
 */
#include "brimla/data/recordio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "brimla/data/lockwait.h"
#include "platform/core/fileapi.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/support/workstationclient.h"
#include "tools/suitegen/recordfile.h"

namespace {

using enginetest::EngineTest;
using enginetest::openOrFail;
using enginetest::recordRange;
using enginetest::shownMessages;
using enginetest::storedRecord;
using testsupport::WorkstationClient;

// Record n starts at byte n * 32, because record 0, the header, takes the first 32 bytes. Record
// 2, for example, covers bytes 64 to 95.
constexpr std::uint16_t kLength = 32;

class RecordIoTest : public EngineTest {
 protected:
  // A file of 32-byte records 0 to 10; record n (1-5) holds "record n" at offset 0.
  std::string dataFile(const std::string& name = "DATA.DAT") {
    // The capacity of 10 gives a file of 11 * 32 = 352 bytes. Records 6 to 10 stay free, which the
    // hover tests and the end-of-file tests depend on.
    suitegen::RecordFile file(kLength, 10);
    for (std::uint32_t n = 1; n <= 5; ++n) file.record(n).putTextBytes(0, 16, "record " + std::to_string(n));
    file.write(path(name));
    return path(name);
  }
  // Makes the other workstation open the file for writing and lock one record exclusively. The
  // client answers an open with "ok " and an id, so substr(3) leaves the id; callers need it to
  // unlock the record or lock further ones through the same open file.
  std::string held(WorkstationClient& other, const std::string& file, std::uint32_t record) {
    std::string id = other.send("open " + file + " 1").substr(3);
    EXPECT_EQ(other.send("lock " + id + " " + recordRange(record, kLength)), "ok");
    return id;
  }
};

// Record bytes carry no terminator, so the length has to be given. A plain C-string conversion
// would run on past the field.
std::string text(const unsigned char* bytes, std::size_t length) {
  return std::string(reinterpret_cast<const char*>(bytes), length);
}

// Covers both ways to address a record: by number, and by a negative number that stands for the
// current file position.
TEST_F(RecordIoTest, RecordsAreReadAndWrittenByNumber) {
  std::string file = dataFile();
  std::int16_t slot = openOrFail(file, 1);
  unsigned char record[kLength];
  ASSERT_EQ(readRecord(record, 3, kLength, slot, false), FS_OK);
  EXPECT_EQ(text(record, 8), "record 3");

  std::memset(record, 'w', kLength);
  ASSERT_EQ(writeRecord(record, 7, kLength, slot), FS_OK);
  EXPECT_EQ(storedRecord(file, kLength, 7), std::string(kLength, 'w'));

  // Reading record 2 leaves the position at byte 96, so the -1 read gets record 3 and moves on to
  // byte 128. The write with -5 therefore lands in record 4; the size of the negative number plays
  // no part.
  ASSERT_EQ(readRecord(record, 2, kLength, slot, false), FS_OK);
  ASSERT_EQ(readRecord(record, -1, kLength, slot, false), FS_OK) << "-1 reads on from the current position";
  EXPECT_EQ(text(record, 8), "record 3");
  std::memset(record, 'v', kLength);
  ASSERT_EQ(writeRecord(record, -5, kLength, slot), FS_OK) << "a negative number writes at the current position";
  EXPECT_EQ(storedRecord(file, kLength, 4), std::string(kLength, 'v'));
}

// Record 11 would start at byte 352, exactly the end of the file, so nothing can be read. With a
// length of 33, record 10 starts at byte 330 and would end at 363, so only 22 of the 33 bytes
// exist; a partial read gets the same answer as an empty one.
TEST_F(RecordIoTest, AReadAtTheEndOfTheFileAnswers5) {
  std::int16_t slot = openOrFail(dataFile(), 0);
  unsigned char record[kLength];
  EXPECT_EQ(readRecord(record, 11, kLength, slot, false), FS_SHORT_READ);
  EXPECT_EQ(readRecord(record, 10, kLength + 1, slot, false), FS_SHORT_READ);
}

// Two different refusals are told apart here. A slot opened with mode 0 refuses a write with
// FS_LOCKED, while the file's read-only attribute turns the same refusal into FS_READ_ONLY.
TEST_F(RecordIoTest, WritesToAReadOnlyFileAnswer17AndToAReadOpenAnswer6) {
  std::string file = dataFile();
  std::int16_t reading = openOrFail(file, 0);
  unsigned char record[kLength] = {};
  EXPECT_EQ(writeRecord(record, 1, kLength, reading), FS_LOCKED);
  closeFile(reading);

  ASSERT_TRUE(SetFileAttributes(file.c_str(), FILE_ATTRIBUTE_READONLY));
  // Opening for writing fails on a read-only file, so the write below has to go through a slot
  // opened for reading. The open mode is the same as in the first half; only the attribute
  // differs.
  std::int16_t slot = -1;
  EXPECT_EQ(openFile(file.c_str(), 1, slot), FS_LOCKED);
  std::int16_t readOnly = openOrFail(file, 0);
  EXPECT_EQ(writeRecord(record, 1, kLength, readOnly), FS_READ_ONLY);
  EXPECT_EQ(storedRecord(file, kLength, 1).substr(0, 8), "record 1");
  // Puts the attribute back so that it does not outlast the test.
  SetFileAttributes(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// One table entry per slot and record carries a count, and the byte range is given up only when
// the count reaches 0. The other workstation's attempts show the state of the range itself, which
// the count alone could not prove.
TEST_F(RecordIoTest, LocksAreCountedPerSlotAndRecord) {
  std::string file = dataFile();
  std::int16_t slot = openOrFail(file, 1);
  WorkstationClient other;
  std::string id = other.send("open " + file + " 1").substr(3);
  const std::string lockThree = "lock " + id + " " + recordRange(3, kLength);

  EXPECT_EQ(unlockRecord(3, kLength, slot), FS_OK) << "unlocking a record never locked";
  ASSERT_EQ(lockRecord(3, kLength, slot), FS_OK);
  ASSERT_EQ(lockRecord(3, kLength, slot), FS_OK);
  EXPECT_EQ(heldLockCount(slot, 3), 2);
  ASSERT_EQ(unlockRecord(3, kLength, slot), FS_OK);
  EXPECT_NE(other.send(lockThree), "ok") << "one count remains, the range stays locked";
  // The length of 1 does not narrow the unlock. The other workstation can lock the full 32 bytes
  // afterwards, so the range released is the one that was locked, not the one named in this call.
  ASSERT_EQ(unlockRecord(3, 1, slot), FS_OK) << "entries match on slot and record, whatever the length";
  EXPECT_EQ(heldLockCount(slot, 3), 0);
  EXPECT_EQ(other.send(lockThree), "ok");
}

// A lock needs both a table entry and a byte range. When no entry is left the call must not keep
// the range, because no later unlock could find it.
TEST_F(RecordIoTest, AFullLockTableAnswers15AndLeavesTheRangeUnlocked) {
  std::string file = dataFile();
  std::int16_t slot = openOrFail(file, 1);
  // Uses up the entries with one-byte records, whose ranges do not overlap. The next check needs a
  // record number this loop has not used, so lockTableSize must not exceed 200.
  for (int record = 0; record < lockTableSize; ++record) ASSERT_EQ(lockRecord(record, 1, slot), FS_OK);
  EXPECT_EQ(lockRecord(200, kLength, slot), FS_LOCK_TABLE_FULL);
  EXPECT_EQ(lockRecord(5, 1, slot), FS_OK) << "a record held already only gains a count";

  // The other workstation's lock would be refused if the failed call had left record 200 locked.
  WorkstationClient other;
  std::string id = other.send("open " + file + " 1").substr(3);
  EXPECT_EQ(other.send("lock " + id + " " + recordRange(200, kLength)), "ok");
}

// With the wait argument false, a read, a write, a lock and a hover on a record held elsewhere
// come back at once with FS_LOCKED.
TEST_F(RecordIoTest, AnotherWorkstationsLockRefusesWithoutWaiting) {
  std::string file = dataFile();
  WorkstationClient other;
  held(other, file, 2);
  std::int16_t slot = openOrFail(file, 1);
  unsigned char record[kLength] = {};
  EXPECT_EQ(readRecord(record, 2, kLength, slot, false), FS_LOCKED);
  EXPECT_EQ(writeRecord(record, 2, kLength, slot), FS_LOCKED);
  EXPECT_EQ(lockRecordWait(2, kLength, slot, false), FS_LOCKED);
  EXPECT_EQ(hoverRecord(2, kLength, slot, false), FS_LOCKED);
  // A refused lock must not leave a count behind, or a later unlock would try to release a range
  // this slot never had.
  EXPECT_EQ(heldLockCount(slot, 2), 0);
  EXPECT_EQ(storedRecord(file, kLength, 2).substr(0, 8), "record 2");

  // Records 1 and 3 border on the held bytes 64 to 95, so an off-by-one range on either side would
  // show up here.
  EXPECT_EQ(readRecord(record, 3, kLength, slot, false), FS_OK) << "the neighbours are free";
  EXPECT_EQ(lockRecord(1, kLength, slot), FS_OK);
}

// Reads and hovers get along with another workstation's shared lock, while a write and a record
// lock need the range to themselves. This is what lets several workstations read one record at the
// same moment.
TEST_F(RecordIoTest, ARecordAnotherWorkstationIsReadingReadsAtOnceButIsNotWrittenOrLocked) {
  std::string file = dataFile();
  WorkstationClient other;
  std::string id = other.send("open " + file + " 1").substr(3);
  ASSERT_EQ(other.send("lockshared " + id + " " + recordRange(2, kLength)), "ok");  // as its read holds it
  std::int16_t slot = openOrFail(file, 1);
  unsigned char record[kLength] = {};
  ASSERT_EQ(readRecord(record, 2, kLength, slot, false), FS_OK);
  EXPECT_EQ(text(record, 8), "record 2");
  EXPECT_EQ(hoverRecord(2, kLength, slot, false), FS_RECORD_USED);
  EXPECT_EQ(writeRecord(record, 2, kLength, slot), FS_LOCKED);
  EXPECT_EQ(lockRecord(2, kLength, slot), FS_LOCKED);
  // An exclusive lock left over from one of the calls above would make this shared request fail.
  EXPECT_EQ(other.send("lockshared " + id + " " + recordRange(2, kLength)), "ok") << "the read left nothing behind";
}

// Reads record 3 through the engine in a tight loop; after each read a second open file of this process takes
// a shared lock on the record without retrying, which another workstation's exclusive lock would refuse.
// Answers the reads and locks refused.
int readTightly(const std::string& file, int rounds) {
  // Each caller opens the file for itself, so parent and child do not share an open file and their
  // locks can really meet.
  std::int16_t slot = openOrFail(file, 0);
  // The probe needs its own handle because locks belong to an open file: a request through the
  // engine's own handle would not stand for a stranger.
  HANDLE probe = CreateFile(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  OVERLAPPED at{};
  // LockFileEx takes the start of the range from the OVERLAPPED structure: 3 * 32 = byte 96, the
  // start of record 3.
  at.Offset = 3 * kLength;
  int refused = 0;
  unsigned char record[kLength] = {};
  for (int round = 0; round < rounds; ++round) {
    // A read that succeeds but brings the wrong text counts as refused too, so 0 means that the
    // contents were right in every round.
    if (readRecord(record, 3, kLength, slot, false) != FS_OK || text(record, 8) != "record 3") ++refused;
    // Without LOCKFILE_EXCLUSIVE_LOCK the request is for a shared lock, and
    // LOCKFILE_FAIL_IMMEDIATELY makes a conflict visible instead of waiting it out.
    if (!LockFileEx(probe, LOCKFILE_FAIL_IMMEDIATELY, 0, kLength, 0, &at)) {
      ++refused;
      // Skips the unlock, since this round got no lock to give back.
      continue;
    }
    UnlockFileEx(probe, 0, kLength, 0, &at);
  }
  CloseHandle(probe);
  return refused;
}

// If a read locked its record exclusively even for a moment, the other process would be refused
// sooner or later in 5000 rounds of a read and a probe.
TEST_F(RecordIoTest, TwoWorkstationsReadingOneRecordInATightLoopNeverRefuseEachOther) {
  std::string file = dataFile();
  constexpr int rounds = 5000;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit so that it does not return into the test runner, tear down the
  // fixture or flush the parent's buffered output a second time. Its exit code carries the result:
  // 0 for no refusal, 1 otherwise.
  if (child == 0) _exit(readTightly(file, rounds) == 0 ? 0 : 1);
  EXPECT_EQ(readTightly(file, rounds), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WIFEXITED comes first because a child ended by a signal has no exit status to compare.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation was refused";
}

// Lock ownership goes by slot, not by process, so two parts of one program that open the same file
// are kept apart like two workstations.
TEST_F(RecordIoTest, TwoOpenFilesOfOneProcessExcludeEachOther) {
  std::string file = dataFile();
  std::int16_t owner = openOrFail(file, 1);
  std::int16_t stranger = openOrFail(file, 1);
  ASSERT_EQ(lockRecord(4, kLength, owner), FS_OK);
  unsigned char record[kLength] = {};
  EXPECT_EQ(readRecord(record, 4, kLength, stranger, false), FS_LOCKED);
  EXPECT_EQ(lockRecord(4, kLength, stranger), FS_LOCKED);

  // A transfer by the holder must not put a short lock over its own range and then release it,
  // because that would give the record away in the middle of the caller's work.
  std::memset(record, 'o', kLength);
  EXPECT_EQ(writeRecord(record, 4, kLength, owner), FS_OK) << "the holder writes its own record";
  EXPECT_EQ(readRecord(record, 4, kLength, owner, false), FS_OK);
  EXPECT_EQ(heldLockCount(owner, 4), 1) << "transfers over a held range leave the lock as it was";
  // The count of 1 speaks for the table alone; this refusal shows that the byte range is still
  // locked as well.
  EXPECT_EQ(lockRecord(4, kLength, stranger), FS_LOCKED);
}

// Only a key file's transfers while this very open file holds its record 0 go without a short lock and a
// lock check (no other workstation writes a node then); every other transfer meets another workstation's lock.
// What the slot did with its record locks before the transfers.
enum class Record0 {
  none,
  held,
  heldWithAnother,        // record 0 and record 7
  heldTwiceUnlockedOnce,  // still held once
  heldAndUnlocked,
  heldThenTableReset,     // the session start's reset of the lock table
};

// Brings the slot into the wanted state; apart from none, the states start from one lock on record
// 0. An ASSERT in here returns from this helper only, so the calling test goes on and its own
// checks report the rest.
void takeLocks(Record0 locks, std::int16_t slot) {
  if (locks == Record0::none) return;
  ASSERT_EQ(lockRecord(0, kLength, slot), FS_OK);
  switch (locks) {
    case Record0::heldWithAnother: ASSERT_EQ(lockRecord(7, kLength, slot), FS_OK); break;
    case Record0::heldTwiceUnlockedOnce:
      ASSERT_EQ(lockRecord(0, kLength, slot), FS_OK);
      ASSERT_EQ(unlockRecord(0, kLength, slot), FS_OK);
      break;
    case Record0::heldAndUnlocked: ASSERT_EQ(unlockRecord(0, kLength, slot), FS_OK); break;
    case Record0::heldThenTableReset: resetLockTable(); break;
    // Record0::held ends here, as the lock taken above is already the whole state.
    default: break;
  }
}

// The other workstation keeps record 3 locked throughout, which makes the status a probe: FS_OK
// means that the transfer went past the lock check, FS_LOCKED that it met the lock. The cases vary
// one condition at a time: the file kind, whether record 0 is held, and who holds it.
TEST_F(RecordIoTest, OnlyAKeyFileHoldingItsOwnRecord0TransfersWithoutTheLockCheck) {
  struct Case {
    const char* name;
    char kind;
    Record0 locks;             // what this slot did with record 0
    bool otherSlotHolds;       // another open file of this process locks record 0
    bool reopened;             // the slot held record 0 for a file closed since
    FileStatus expected;
  };
  const Case cases[] = {
      {"a key file holding its record 0", 'K', Record0::held, false, false, FS_OK},
      {"a key file holding its record 0 and another record", 'K', Record0::heldWithAnother, false, false, FS_OK},
      {"a key file holding its record 0 once of twice", 'K', Record0::heldTwiceUnlockedOnce, false, false, FS_OK},
      {"a key file that gave its record 0 back", 'K', Record0::heldAndUnlocked, false, false, FS_LOCKED},
      {"a key file after the lock table's reset", 'K', Record0::heldThenTableReset, false, false, FS_LOCKED},
      {"a data file holding its record 0", 'M', Record0::held, false, false, FS_LOCKED},
      {"a plain file holding its record 0", 0, Record0::held, false, false, FS_LOCKED},
      {"a key file without record 0", 'K', Record0::none, false, false, FS_LOCKED},
      {"a key file whose record 0 another open file holds", 'K', Record0::none, true, false, FS_LOCKED},
      {"a key file in a slot whose earlier file held record 0", 'K', Record0::none, false, true, FS_LOCKED},
  };
  readRetries = 1;
  const std::string file = dataFile();
  WorkstationClient other;
  // Locks record 3, not record 0, so the cases can still lock record 0 while the transfers run
  // into a foreign lock.
  held(other, file, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int16_t slot = openOrFail(file, 1);
    if (c.reopened) {
      ASSERT_EQ(lockRecord(0, kLength, slot), FS_OK);
      ASSERT_EQ(closeFile(slot), FS_OK);
      // The same slot number must come back, or the case would not show that a new file does not
      // inherit its predecessor's hold on record 0.
      ASSERT_EQ(openOrFail(file, 1), slot) << "the slot is taken again";
    }
    const std::int16_t sibling = c.otherSlotHolds ? openOrFail(file, 1) : -1;
    // The files are opened by path, so kind and record length are set by hand here. The kind is
    // what separates a key file from a data file holding the same lock.
    fileTable[slot].kind = c.kind;
    fileTable[slot].recordLength = kLength;
    takeLocks(c.locks, slot);
    // Taken after takeLocks; the case that uses it has Record0::none, so record 0 is still free
    // for the sibling.
    if (c.otherSlotHolds) {
      ASSERT_EQ(lockRecord(0, kLength, sibling), FS_OK);
    }
    unsigned char record[kLength] = {};
    EXPECT_EQ(readRecord(record, 3, kLength, slot, false), c.expected);
    // Record 3 holds text, so a hover that gets through answers FS_RECORD_USED rather than FS_OK.
    EXPECT_EQ(hoverRecord(3, kLength, slot, false), c.expected == FS_OK ? FS_RECORD_USED : FS_LOCKED);
    std::memcpy(record, "rewritten", 9);
    EXPECT_EQ(writeRecord(record, 3, kLength, slot), c.expected);
    // Shows that the refusals above come from the lock on record 3 and not from a slot that cannot
    // read at all.
    EXPECT_EQ(readRecord(record, 2, kLength, slot, false), FS_OK) << "a record nobody holds";
    if (sibling >= 0) closeFile(sibling);
    closeFile(slot);
  }
  EXPECT_EQ(storedRecord(file, kLength, 3).substr(0, 9), "rewritten") << "the key file's write went through";
}

// A batch may be read in runs of neighbouring records, but the caller must see the same result as
// from single reads, in the order requested. Unlike readRecord, which takes -1 as the current
// position, the batch refuses numbers below 1.
TEST_F(RecordIoTest, RecordsReadTogetherAnswerAsEachReadAlone) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> records;
    std::int32_t otherHolds;  // 0: none
    std::int32_t slotHolds;   // 0: none
    FileStatus expected;
  };
  const Case cases[] = {
      {"a rising run", {1, 2, 3, 4, 5}, 0, 0, FS_OK},
      {"a falling run", {5, 4, 3}, 0, 0, FS_OK},
      {"runs both ways, scattered and repeated", {2, 5, 1, 2, 3, 7, 6}, 0, 0, FS_OK},
      {"a run beside a record another workstation holds", {1, 2, 4, 5}, 3, 0, FS_OK},
      {"a run over a record another workstation holds", {2, 3, 4}, 3, 0, FS_LOCKED},
      {"a run over a record this slot holds", {2, 3, 4}, 0, 3, FS_OK},
      {"a run past the end of the file", {9, 10, 11, 12, 13}, 0, 0, FS_SHORT_READ},
      {"a record number below 1", {1, 0}, 0, 0, FS_FILE_ERROR},
  };
  readRetries = 1;
  const std::string file = dataFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client for each case: the case after the run over a foreign record 3 locks that record
    // itself, so the earlier lock must be gone.
    WorkstationClient other;
    if (c.otherHolds != 0) held(other, file, static_cast<std::uint32_t>(c.otherHolds));
    const std::int16_t slot = openOrFail(file, 1);
    if (c.slotHolds != 0) {
      ASSERT_EQ(lockRecord(c.slotHolds, kLength, slot), FS_OK);
    }
    // The 0xAA fill differs from the stored records, so a place in the buffer that was never
    // filled cannot pass the comparison.
    std::vector<unsigned char> records(c.records.size() * kLength, 0xAA);
    EXPECT_EQ(readRecords(c.records.data(), static_cast<int>(c.records.size()), records.data(), kLength, slot, false),
              c.expected);
    if (c.expected == FS_OK) {
      // Result i belongs at byte i * 32 whatever the record number. For {5, 4, 3}, record 5 goes
      // to byte 0, record 4 to 32 and record 3 to 64, although they lie the other way round in the
      // file.
      for (std::size_t i = 0; i < c.records.size(); ++i) {
        EXPECT_EQ(text(&records[i * kLength], kLength), storedRecord(file, kLength, c.records[i])) << "record " << i;
      }
    }
    // Checked after failed batches as well. One lock of 5 * 32 = 160 bytes from byte 32 covers
    // records 1 to 5, so a lock left on one of them would refuse it.
    if (c.otherHolds == 0 && c.slotHolds == 0) {
      const std::string id = other.send("open " + file + " 1").substr(3);
      EXPECT_EQ(other.send("lock " + id + " " + std::to_string(kLength) + " " + std::to_string(5 * kLength)), "ok")
          << "no lock is left behind";
    }
    closeFile(slot);
  }
}

// Read, write and hover work on different records so that a leftover lock points to the operation
// that left it. The client asks for exclusive locks, which a leftover shared lock would refuse
// too.
TEST_F(RecordIoTest, TransfersLeaveNoLockBehind) {
  std::string file = dataFile();
  std::int16_t slot = openOrFail(file, 1);
  unsigned char record[kLength] = {};
  ASSERT_EQ(readRecord(record, 5, kLength, slot, false), FS_OK);
  ASSERT_EQ(writeRecord(record, 6, kLength, slot), FS_OK);
  ASSERT_EQ(hoverRecord(7, kLength, slot, false), FS_OK);
  WorkstationClient other;
  std::string id = other.send("open " + file + " 1").substr(3);
  for (std::uint32_t n : {5u, 6u, 7u}) EXPECT_EQ(other.send("lock " + id + " " + recordRange(n, kLength)), "ok") << n;
}

// A lock-wait hook that lets the other workstation go once and then waits as the default does.
struct ReleasingWait {
  // The hook receives nothing but the request, so the client, the release command and the recorded
  // texts have to be static.
  static WorkstationClient* other;
  static std::string release;
  static std::vector<std::string> texts;
  // Proves that the record is still locked, lets the holder go, and only then retries. The status
  // returned here becomes the answer of the engine call that is waiting.
  static FileStatus wait(const LockWaitRequest& request) {
    texts.emplace_back(request.text);
    EXPECT_EQ(request.attempt(request.context), FS_LOCKED) << "still held when the wait starts";
    EXPECT_EQ(other->send(release), "ok");
    return retryWhileLocked(request);
  }
};
WorkstationClient* ReleasingWait::other = nullptr;
std::string ReleasingWait::release;
std::vector<std::string> ReleasingWait::texts;

TEST_F(RecordIoTest, WaitsRepeatTheirOwnRequestUntilTheHolderLetsGo) {
  std::string file = dataFile();
  WorkstationClient other;
  std::string id = held(other, file, 2);
  ReleasingWait::other = &other;
  // The texts are static and would otherwise still hold those of an earlier use.
  ReleasingWait::texts.clear();
  setLockWaitHook(ReleasingWait::wait);
  std::int16_t slot = openOrFail(file, 1);

  // The other workstation changes the record under its own lock. The waiting read must therefore
  // bring "changed!", which shows that the read is repeated after the release and not answered
  // from before it.
  ASSERT_EQ(other.send("write " + id + " " + std::to_string(2 * kLength) + " " + testsupport::toHex("changed!")), "ok");
  ReleasingWait::release = "unlock " + id + " " + recordRange(2, kLength);
  unsigned char record[kLength] = {};
  EXPECT_EQ(readRecord(record, 2, kLength, slot, true), FS_OK);
  EXPECT_EQ(text(record, 8), "changed!");

  ASSERT_EQ(other.send("lock " + id + " " + recordRange(3, kLength)), "ok");
  ReleasingWait::release = "unlock " + id + " " + recordRange(3, kLength);
  EXPECT_EQ(lockRecordWait(3, kLength, slot, true), FS_OK);
  // The lock was attempted several times during the wait, but only the attempt that succeeded may
  // count.
  EXPECT_EQ(heldLockCount(slot, 3), 1);

  ASSERT_EQ(other.send("lock " + id + " " + recordRange(4, kLength)), "ok");
  ReleasingWait::release = "unlock " + id + " " + recordRange(4, kLength);
  EXPECT_EQ(hoverRecord(4, kLength, slot, true), FS_RECORD_USED);
  ASSERT_EQ(other.send("lock " + id + " " + recordRange(8, kLength)), "ok");
  ReleasingWait::release = "unlock " + id + " " + recordRange(8, kLength);
  // hoverFileRecord takes no length argument and relies on the table's record length, which is set
  // here because the file was opened by path.
  fileTable[slot].recordLength = kLength;
  EXPECT_EQ(hoverFileRecord(-8, slot, true), FS_OK) << "the sign is ignored; record 8 was never used";

  // Four operations, four texts in order: each one waited exactly once and named its own kind of
  // request.
  EXPECT_EQ(ReleasingWait::texts, (std::vector<std::string>{"Locked File, Read is Queued", "Attempting To Lock File",
                                                            "Locked File, Hovering", "Locked File, Hovering"}));
}

TEST_F(RecordIoTest, TheDefaultWaitRetriesInPlaceUntilTheLockGoes) {
  std::string file = dataFile();
  WorkstationClient other;
  std::string id = held(other, file, 1);
  std::int16_t slot = openOrFail(file, 1);
  // The clock starts before the releasing thread does, so the 300 ms of sleep lie wholly inside
  // the measured time. Only a lower bound is checked, since a busy machine may take longer.
  auto start = std::chrono::steady_clock::now();
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.send("unlock " + id + " " + recordRange(1, kLength));
  });
  EXPECT_EQ(lockRecordWait(1, kLength, slot, true), FS_OK);
  // The join also ends the other thread's use of the client and of id before they go out of scope.
  releaser.join();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(heldLockCount(slot, 1), 1);
}

// Two reads wait at the same time on different slots, buffers and records. If the waits shared one
// pending request, a thread would finish with the other's record or never finish.
TEST_F(RecordIoTest, ConcurrentWaitsEachCompleteTheirOwnRequest) {
  std::string file = dataFile();
  WorkstationClient other;
  std::string id = held(other, file, 2);
  ASSERT_EQ(other.send("lock " + id + " " + recordRange(3, kLength)), "ok");
  std::int16_t first = openOrFail(file, 0);
  std::int16_t second = openOrFail(file, 0);
  unsigned char two[kLength] = {};
  unsigned char three[kLength] = {};
  // Both start as errors, so a read that never stored its status cannot pass as FS_OK.
  FileStatus twoStatus = FS_FILE_ERROR;
  FileStatus threeStatus = FS_FILE_ERROR;
  std::thread readerTwo([&] { twoStatus = readRecord(two, 2, kLength, first, true); });
  std::thread readerThree([&] { threeStatus = readRecord(three, 3, kLength, second, true); });
  // Gives both readers time to reach their wait. Record 3 is then released before record 2, so the
  // waits end one at a time and independently of each other.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  other.send("unlock " + id + " " + recordRange(3, kLength));
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  other.send("unlock " + id + " " + recordRange(2, kLength));
  // The results are looked at only after the joins, which make the threads' writes visible here.
  readerTwo.join();
  readerThree.join();
  EXPECT_EQ(twoStatus, FS_OK);
  EXPECT_EQ(threeStatus, FS_OK);
  EXPECT_EQ(text(two, 8), "record 2");
  EXPECT_EQ(text(three, 8), "record 3");
}

TEST_F(RecordIoTest, TheLockTableKeepsItsCountsBetweenThreads) {
  std::string file = dataFile();
  std::int16_t slot = openOrFail(file, 1);
  ASSERT_EQ(lockRecord(6, kLength, slot), FS_OK);  // held throughout, so the byte range never changes hands
  // Each round adds one count and takes one away. With three threads above the base lock the count
  // moves between 1 and 4, so a lost update would show in the final count or in a failed unlock.
  auto churn = [slot] {
    for (int i = 0; i < 2000; ++i) {
      EXPECT_EQ(lockRecord(6, kLength, slot), FS_OK);
      EXPECT_EQ(unlockRecord(6, kLength, slot), FS_OK);
    }
  };
  std::thread a(churn), b(churn), c(churn);
  a.join();
  b.join();
  c.join();
  EXPECT_EQ(heldLockCount(slot, 6), 1);
  // Gives back the base lock. The other workstation can then lock the record only if the 6000
  // pairs left the byte range in step with the count.
  ASSERT_EQ(unlockRecord(6, kLength, slot), FS_OK);
  WorkstationClient other;
  std::string id = other.send("open " + file + " 1").substr(3);
  EXPECT_EQ(other.send("lock " + id + " " + recordRange(6, kLength)), "ok");
}

// A record is free when its first six bytes are all 0xFF or all 0x1A. Records 1 and 5 break the
// pattern in the sixth byte alone, and record 4 shows that the bytes after the sixth do not
// matter.
TEST_F(RecordIoTest, HoverTellsFreeRecordsByTheirFirstSixBytes) {
  suitegen::RecordFile file(kLength, 6);
  file.record(1).putBytes(0, std::string(5, '\xFF') + "A");
  file.markDeleted(2, suitegen::FreeMark::FirstSix);
  file.markNeverUsed(3, suitegen::FreeMark::FirstSix);
  file.record(4).putBytes(0, std::string(6, '\x1A') + "tail");
  file.record(5).putBytes(0, "\x1A\x1A\x1A\x1A\x1A\xFF");
  file.write(path("HOVER.DAT"));
  std::int16_t slot = openOrFail(path("HOVER.DAT"), 0);
  // Record 6 was never filled and counts as free. Record 7 lies past the capacity of 6, so the
  // hover finds no bytes and answers a short read instead of free.
  const std::pair<std::int32_t, FileStatus> cases[] = {
      {1, FS_RECORD_USED}, {2, FS_OK}, {3, FS_OK}, {4, FS_OK}, {5, FS_RECORD_USED}, {6, FS_OK}, {7, FS_SHORT_READ}};
  for (const auto& [record, status] : cases) EXPECT_EQ(hoverRecord(record, kLength, slot, false), status) << record;
}

TEST_F(RecordIoTest, TheHeaderIsReadAndWrittenBigEndianAndWritingReleasesRecordZero) {
  // With records 1 and 4 in use the header must say: next free 2, the first gap; active 2;
  // capacity 10; high-water mark 4, the highest record in use.
  suitegen::RecordFile file(kLength, 10);
  file.record(1);
  file.record(4);
  file.write(path("HEAD.DAT"));
  std::int16_t slot = openOrFail(path("HEAD.DAT"), 1);
  FileHeader header;
  ASSERT_EQ(readFileHeader(header, slot), FS_OK);
  EXPECT_EQ(header.nextFree, 2);
  EXPECT_EQ(header.activeCount, 2);
  EXPECT_EQ(header.capacity, 10);
  EXPECT_EQ(header.highWater, 4);

  ASSERT_EQ(lockRecord(0, kLength, slot), FS_OK);
  // The bytes of 0x01020304 and 0x0A0B0C0D all differ, so a swapped byte order cannot go
  // unnoticed.
  header = {0x01020304, 7, 10, 0x0A0B0C0D};
  ASSERT_EQ(writeFileHeader(header, slot), FS_OK);
  EXPECT_EQ(heldLockCount(slot, 0), 0);
  // The expected string contains zero bytes, so its length of 16, four fields of 4 bytes, is given
  // explicitly.
  EXPECT_EQ(storedRecord(path("HEAD.DAT"), kLength, 0).substr(0, 16),
            std::string("\x01\x02\x03\x04\0\0\0\x07\0\0\0\x0A\x0A\x0B\x0C\x0D", 16));

  ASSERT_EQ(lockRecord(0, kLength, slot), FS_OK);
  ASSERT_EQ(saveFileHeader(header, slot), FS_OK);
  EXPECT_EQ(heldLockCount(slot, 0), 1) << "saving keeps the lock";
}

// The slot is open for reading, so it can lock record 0 but not write it. The lock must go even
// when the write fails, or other workstations would be kept off the header.
TEST_F(RecordIoTest, AFailedHeaderWriteIsShownAsAFileErrorAndStillReleasesTheLock) {
  std::int16_t slot = openOrFail(dataFile(), 0);
  ASSERT_EQ(lockRecord(0, kLength, slot), FS_OK);
  FileHeader header{1, 1, 10, 1};
  EXPECT_EQ(writeFileHeader(header, slot), FS_LOCKED);
  EXPECT_EQ(heldLockCount(slot, 0), 0);
  // Stops the test here if nothing was shown, as the lines below index the first entry.
  ASSERT_EQ(recentShownErrors().size(), 1u);
  EXPECT_EQ(recentShownErrors()[0].routine, 58);
  EXPECT_EQ(recentShownErrors()[0].message, FS_LOCKED);
  EXPECT_EQ(recentShownErrors()[0].text, "Unknown File");
}

// Searches files whose records are sorted by a key field, using small files in which a list of
// keys gives the record order.
class SortedSearchTest : public RecordIoTest {
 protected:
  // Records 1 to 12 of keys at offset 4; an empty key leaves the record free.
  std::int16_t sortedFile(const std::vector<std::string>& keys) {
    suitegen::RecordFile file(kLength, 12);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      auto number = static_cast<std::uint32_t>(i + 1);
      if (keys[i].empty()) {
        file.markDeleted(number);
      } else {
        // The label goes in before the key. "rec10" is five bytes long and reaches into offset 4,
        // so the key written second replaces its last character; the other way round the label
        // would damage the key.
        file.record(number).putBytes(0, "rec" + std::to_string(number)).putBytes(4, keys[i]);
      }
    }
    file.write(path("SORTED.DAT"));
    return openOrFail(path("SORTED.DAT"), 0);
  }
  // Fixes the key offset at 4 and the routine number at 7, so a test gives only the range, the key
  // and, where it matters, the message. Message 0 keeps a failed search silent.
  std::int32_t search(std::int16_t slot, std::int32_t low, std::int32_t high, const std::string& key,
                      std::int16_t message = 99) {
    return searchSortedFile(low, high, key.data(), static_cast<std::int16_t>(key.size()), buffer, kLength, 4, slot, 7,
                            message);
  }
  // Receives the records read during a search; after a hit it holds the record found.
  unsigned char buffer[kLength] = {};
};

TEST_F(SortedSearchTest, FindsEveryKeyAndStepsOverFreeRecords) {
  // Record 6 is free and is also where halving the range 3 to 10 first lands, (3 + 10) / 2 rounded
  // down, so the search has to step aside before it can compare anything.
  std::int16_t slot = sortedFile({"", "", "aa", "bb", "cc", "", "dd", "ee", "ff", "gg"});
  const char* keys[] = {"aa", "bb", "cc", "dd", "ee", "ff", "gg"};
  const std::int32_t records[] = {3, 4, 5, 7, 8, 9, 10};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(search(slot, 3, 10, keys[i]), records[i]) << keys[i];
    EXPECT_EQ(text(buffer + 4, 2), keys[i]);
  }
  EXPECT_TRUE(recentShownErrors().empty());
}

// The middle of 1 to 5 is record 3, and stepping up from there passes only free records until the
// range ends. The search must then carry on in records 1 and 2; for the range 3 to 5 nothing is
// left and the answer is 0.
TEST_F(SortedSearchTest, GoesOnBelowAFreeMiddleWhoseStepPassesTheTop) {
  std::int16_t slot = sortedFile({"aa", "bb", "", "", ""});
  EXPECT_EQ(search(slot, 1, 5, "bb"), 2);
  EXPECT_EQ(search(slot, 1, 5, "aa"), 1);
  EXPECT_EQ(search(slot, 3, 5, "aa", 0), 0);
}

// A missing key is an answer of 0, which no stored key can have since record 0 is the header.
TEST_F(SortedSearchTest, AMissingKeyShowsTheMessageAndAnswers0) {
  std::int16_t slot = sortedFile({"aa", "cc", "ee"});
  EXPECT_EQ(search(slot, 1, 3, "bb"), 0);
  EXPECT_EQ(search(slot, 1, 3, "zz", 0), 0);
  ASSERT_EQ(recentShownErrors().size(), 1u) << "message 0 searches silently";
  EXPECT_EQ(recentShownErrors()[0].message, 99);
  EXPECT_EQ(recentShownErrors()[0].routine, 7);
  EXPECT_EQ(recentShownErrors()[0].text, "");
}

TEST_F(SortedSearchTest, AReadFailureIsShownAndAnsweredNegated) {
  // The range goes up to 40 but the file ends at record 12, so the search for a high key reads
  // past the end. The negated status cannot be mistaken for a record number or for the 0 of a
  // missing key.
  std::int16_t slot = sortedFile({"aa", "bb"});
  EXPECT_EQ(search(slot, 1, 40, "zz"), -FS_SHORT_READ);
  EXPECT_EQ(shownMessages(), std::vector<std::int16_t>{FS_SHORT_READ});
}

// A halving search may hit any one of records 2 to 4. The first of the run is wanted, and the
// buffer must end up holding that record, not the one hit first.
TEST_F(SortedSearchTest, FindFirstByKeyAnswersTheFirstOfARunOfEqualKeys) {
  std::int16_t slot = sortedFile({"aa", "bb", "bb", "bb", "cc", "dd", "ee"});
  std::string key = "bb";
  std::int32_t found = findFirstByKey(1, 7, key.data(), 2, buffer, kLength, 4, slot, 7, 99);
  EXPECT_EQ(found, 2);
  EXPECT_EQ(text(buffer, 4), "rec2");
  // Record 2 has the same key but lies below the range, so the walk back stops at 3.
  EXPECT_EQ(findFirstByKey(3, 7, key.data(), 2, buffer, kLength, 4, slot, 7, 99), 3) << "never below low";
  key = "aa";
  // Here the run starts at record 1, where the walk back must stop without touching the header.
  EXPECT_EQ(findFirstByKey(1, 7, key.data(), 2, buffer, kLength, 4, slot, 7, 99), 1);
}

}  // namespace
