// The record-lock and open-file holds: what each takes it gives back once, on every way out, and a hold whose
// taking failed gives back nothing.
#include "brimla/data/holdguards.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "brimla/data/filetable.h"
#include "brimla/data/recordio.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/brimla/data/suitefixture.h"
#include "tools/suitegen/recordfile.h"

namespace {

using suitetest::openEntries;

constexpr std::uint16_t kLength = 20;

class HoldGuardsTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    testsupport::writeFile(file_, suitegen::RecordFile(kLength, 4).bytes());
  }

  // Set while the fixture is constructed, before SetUp runs, so path() has to work by then.
  std::string file_ = path("HOLDS.DAT");
};

// The count of record 2 goes 1 with outer, 2 with inner, stays 2 over the move, falls to 1 when
// the inner block ends and to 0 on release.
TEST_F(HoldGuardsTest, EachLockHoldGivesBackItsOwnCountOnce) {
  OpenFileHold file(file_.c_str(), 1);
  ASSERT_TRUE(file.isOpen());
  {
    RecordLockHold outer(file.slot(), 2, kLength);
    ASSERT_TRUE(outer.isHeld());
    {
      RecordLockHold inner(file.slot(), 2, kLength);
      EXPECT_EQ(heldLockCount(file.slot(), 2), 2);
      RecordLockHold moved(std::move(inner));
      // The moved-from hold is read on purpose: it must be empty, or its destructor would give the
      // lock back a second time.
      EXPECT_FALSE(inner.isHeld());
      EXPECT_EQ(heldLockCount(file.slot(), 2), 2) << "a move takes nothing more";
    }
    EXPECT_EQ(heldLockCount(file.slot(), 2), 1) << "the outer hold still locks the record";
    EXPECT_EQ(outer.release(), FS_OK);
    EXPECT_EQ(heldLockCount(file.slot(), 2), 0);
  }
  EXPECT_EQ(heldLockCount(file.slot(), 2), 0) << "a released hold gives nothing back again";

  try {
    // Unwinding destroys the hold before the handler is entered. Record 3 is used so that the
    // counts of record 2 play no part.
    RecordLockHold lock(file.slot(), 3, kLength);
    throw std::runtime_error("the work fails");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(heldLockCount(file.slot(), 3), 0) << "an exception gives the lock back";
}

// Locks belong to an open file, not to the process, so two opens of one file here can refuse each
// other.
TEST_F(HoldGuardsTest, ARefusedLockHoldsNothingAndLeavesTheOtherFilesLock) {
  OpenFileHold first(file_.c_str(), 1);
  OpenFileHold second(file_.c_str(), 1);
  RecordLockHold held(first.slot(), 1, kLength);
  ASSERT_TRUE(held.isHeld());
  {
    RecordLockHold refused(second.slot(), 1, kLength);
    EXPECT_FALSE(refused.isHeld());
    EXPECT_EQ(refused.status(), FS_LOCKED);
  }
  EXPECT_EQ(heldLockCount(first.slot(), 1), 1);
  // Tries the range itself, since the count above could be right while the lock underneath was
  // gone.
  EXPECT_EQ(lockRecord(1, kLength, second.slot()), FS_LOCKED) << "the first file's range is still locked";
}

TEST_F(HoldGuardsTest, AnOpenHoldClosesItsSlotOnceAndHandsItOverOnRequest) {
  {
    OpenFileHold missing(path("NONE.DAT").c_str(), 0);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.status(), FS_NOT_FOUND);
    EXPECT_EQ(missing.slot(), -1);
  }
  std::int16_t handed = -1;
  {
    OpenFileHold file(file_.c_str(), 0);
    EXPECT_EQ(file.open(file_, 0), FS_OK);
    EXPECT_EQ(openEntries(), 1) << "opening again closes what the hold had";
    OpenFileHold other(std::move(file));
    EXPECT_FALSE(file.isOpen());
    // The new file is opened before the old one is closed, which mode 0 allows.
    other = OpenFileHold(file_.c_str(), 0);
    EXPECT_EQ(openEntries(), 1) << "an assignment closes the hold's own file";
    // From here the slot belongs to the caller, who has to close it.
    handed = other.release();
    EXPECT_GE(handed, 0);
    EXPECT_FALSE(other.isOpen());
  }
  EXPECT_EQ(openEntries(), 1) << "the handed slot stays open";
  EXPECT_FALSE(fileTable[handed].isFree());
  EXPECT_EQ(closeFile(handed), FS_OK);
  EXPECT_EQ(openEntries(), 0);
}

}  // namespace
