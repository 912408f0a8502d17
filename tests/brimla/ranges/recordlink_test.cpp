// Linking records into a chain: at the front, in the middle, at the end and into an empty chain, read back
// from the stored bytes; a neighbour that another workstation holds is waited for through the lock wait.
#include "brimla/ranges/recordlink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "brimla/data/filetable.h"
#include "brimla/data/lockwait.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"
#include "brimla/ranges/noterecord.h"
#include "tests/brimla/ranges/notesfixture.h"
#include "tests/support/workstationclient.h"

namespace {

using notestest::kNote;
using notestest::NotesTest;
using notestest::StoredChain;

constexpr std::int32_t kNew = -1;  // stands for the added record in a case's order

// The piece may have at most 100 characters: the subtraction is unsigned, so a longer one would
// ask for an enormous run of blanks.
std::string padded(const std::string& piece) { return piece + std::string(100 - piece.size(), ' '); }

// The note's pieces and "new" in the order given, as the stored chain reads.
std::string chainText(const std::vector<std::int32_t>& order) {
  // The generated note runs through records 4, 2 and 6, in that order, so the chain order differs
  // from the record order and a reader going by record number would get the text wrong.
  std::string text;
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::string piece;
    switch (order[i]) {
      case 4: piece = kNote.substr(0, 100); break;
      case 2: piece = kNote.substr(100, 100); break;
      case 6: piece = kNote.substr(200); break;
      default: piece = "new"; break;
    }
    // Each piece but the last fills its 100 characters. With the order 4, new, 2, 6 the text "new"
    // takes places 100 to 199, and the piece of record 2 starts at 200.
    text += i + 1 < order.size() ? padded(piece) : piece;
  }
  return text;
}

class RecordLinkTest : public NotesTest {
 protected:
  // Needs an open company, as notes is the slot of the note file. The record number keeps its
  // default: linkRecord fills it in when it adds, and a test that links an existing record sets
  // it.
  RecordLink noteLink(std::int32_t neighbour, std::int32_t first, std::int32_t last) const {
    RecordLink link;
    link.neighbour = neighbour;
    link.first = first;
    link.last = last;
    link.slot = notes;
    link.nextField = noteRecordField::next;
    link.previousField = noteRecordField::previous;
    return link;
  }

  // The record buffer as a new note record of owner 1/1.
  void putNewPiece() {
    NoteRecord piece;
    piece.ownerFile = notestest::kOwnerFile;
    piece.ownerRecord = 1;
    std::snprintf(piece.text, sizeof piece.text, "new");
    // A failure here marks the test as failed but leaves just this helper; the test itself goes
    // on.
    ASSERT_EQ(piece.put(notes), FS_OK);
  }

  // Works on a copy of the order, so the case keeps kNew and chainText can still find the place of
  // the new text.
  static std::vector<std::int32_t> withNew(std::vector<std::int32_t> order, std::int32_t added) {
    for (std::int32_t& number : order) {
      if (number == kNew) number = added;
    }
    return order;
  }
};

TEST_F(RecordLinkTest, TheCheckerReadsTheGeneratedChain) {
  openCompany();
  const StoredChain chain = ownerChain(1);
  EXPECT_TRUE(chain.linked);
  EXPECT_EQ(chain.records, (std::vector<std::int32_t>{4, 2, 6}));
  EXPECT_EQ(chain.first, 4);
  EXPECT_EQ(chain.last, 6);
  EXPECT_EQ(chain.text, kNote);
}

TEST_F(RecordLinkTest, AnAddedRecordIsLinkedWhereItsNeighbourSays) {
  struct Case {
    const char* where;
    std::int32_t neighbour;
    std::int32_t first;
    std::int32_t last;
    std::vector<std::int32_t> order;
  };
  // The neighbour is the record the new one follows, and 0 puts it at the front. Neighbour 2 in
  // the chain 4, 2, 6 gives 4, 2, new, 6. An empty chain has 0 for both ends.
  const Case cases[] = {
      {"at the front", 0, 4, 6, {kNew, 4, 2, 6}},
      {"in the middle", 2, 4, 6, {4, 2, kNew, 6}},
      {"after the first", 4, 4, 6, {4, kNew, 2, 6}},
      {"at the end", 6, 4, 6, {4, 2, 6, kNew}},
      {"into an empty chain", 0, 0, 0, {kNew}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Each case relies on openCompany for the chain 4, 2, 6 as generated; a record linked by an
    // earlier case would turn up in the order read below.
    openCompany();
    // With 1 as its second argument linkRecord adds what the record buffer holds, so the buffer is
    // filled first.
    putNewPiece();
    RecordLink link = noteLink(c.neighbour, c.first, c.last);
    ASSERT_EQ(linkRecord(&link, 1), 0);
    ASSERT_GT(link.record, 0);
    const std::vector<std::int32_t> order = withNew(c.order, link.record);
    EXPECT_EQ(link.first, order.front());
    EXPECT_EQ(link.last, order.back());
    const StoredChain chain = chainFrom(link.first, 1);
    EXPECT_TRUE(chain.linked) << "every previous link names the record before";
    EXPECT_EQ(chain.records, order);
    EXPECT_EQ(chain.text, c.first == 0 ? std::string("new") : chainText(c.order));
    EXPECT_EQ(fileTable[notes].currentRecord, link.record) << "the linked record is read again last";
  }
}

TEST_F(RecordLinkTest, ARecordAlreadyInTheFileIsLinkedWithoutAnAdd) {
  openCompany();
  // Record 8 (the one-record note of owner 3) linked at the end of owner 1's chain.
  RecordLink link = noteLink(6, 4, 6);
  // With 0 as the second argument the record to link is the one named here, and its number must
  // come back unchanged.
  link.record = 8;
  std::int32_t number = 8;
  ASSERT_EQ(recordOp(2, number, notes, 'g'), FS_OK);
  ASSERT_EQ(linkRecord(&link, 0), 0);
  EXPECT_EQ(link.record, 8);
  EXPECT_EQ(link.last, 8);
  EXPECT_EQ(chainFrom(4, 1).records, (std::vector<std::int32_t>{4, 2, 6, 8}));
}

TEST_F(RecordLinkTest, EndsOfWhichOnlyOneIsZeroAreRefusedBeforeAnythingIsTouched) {
  struct Case {
    const char* what;
    std::int32_t neighbour;
    std::int32_t first;
    std::int32_t last;
  };
  // The two ends belong together: both 0 for an empty chain, or both set. A valid neighbour does
  // not make up for a missing end, as the third case shows.
  const Case cases[] = {
      {"first 0, last set", 0, 0, 6},
      {"first set, last 0", 0, 4, 0},
      {"first 0, last set, after a neighbour", 6, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openCompany();
    putNewPiece();
    std::vector<std::string> before;
    // Record 0 is kept too, so that a change to it shows as well. Starting at 0 makes the index
    // equal to the record number in the comparison below.
    for (std::uint32_t number = 0; number <= 8; ++number) {
      before.push_back(enginetest::storedRecord(notesPath(), notestest::kNotesRecordLength, number));
    }
    RecordLink link = noteLink(c.neighbour, c.first, c.last);
    EXPECT_EQ(linkRecord(&link, 1), -1);
    EXPECT_EQ(link.record, 0) << "nothing was added";
    EXPECT_EQ(link.first, c.first);
    EXPECT_EQ(link.last, c.last);
    for (std::uint32_t number = 0; number <= 8; ++number) {
      EXPECT_EQ(enginetest::storedRecord(notesPath(), notestest::kNotesRecordLength, number), before[number])
          << "record " << number;
    }
    EXPECT_EQ(heldLockCount(notes, 0), 0) << "record 0 is not locked";
  }
}

// The lock wait in force, with a note of each request it is handed.
std::mutex waitTextsGuard;
std::vector<std::string> waitTexts;
LockWaitHook installedWait = nullptr;
std::atomic<bool> waiting{false};

FileStatus recordingWait(const LockWaitRequest& request) {
  {
    std::lock_guard<std::mutex> lock(waitTextsGuard);
    waitTexts.emplace_back(request.text);
  }
  // Raised before the request is passed on: the installed wait may block until the lock is gone,
  // and the other thread gives the lock up only after it has seen this flag.
  waiting = true;
  return installedWait(request);
}

TEST_F(RecordLinkTest, ANeighbourThatAnotherWorkstationHoldsIsWaitedForThenLinked) {
  openCompany();
  testsupport::WorkstationClient other;
  const std::string opened = other.send("open " + notesPath() + " 1");
  ASSERT_EQ(opened.rfind("ok ", 0), 0u) << opened;
  // The answer is "ok " and then the id, so an answer of "ok 7" would give the id 7.
  const std::string id = opened.substr(3);
  // Built once, so that the lock and the unlock name the same bytes.
  const std::string range = enginetest::recordRange(2, notestest::kNotesRecordLength);
  ASSERT_EQ(other.send("lock " + id + " " + range), "ok");

  // The hook in force is kept for recordingWait to pass requests on to, and has to be stored
  // before any linking starts.
  installedWait = setLockWaitHook(recordingWait);
  std::string nextWhileHeld;
  // The release needs its own thread, because linkRecord holds this one while it waits. The thread
  // writes to locals of the test, so they are read only after the join.
  std::thread release([&] {
    while (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Leaves time for a link made without regard to the lock to reach record 2, so that the bytes
    // read next would show it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    nextWhileHeld = enginetest::storedRecord(notesPath(), notestest::kNotesRecordLength, 2).substr(6, 4);
    other.send("unlock " + id + " " + range);
  });
  putNewPiece();
  RecordLink link = noteLink(2, 4, 6);
  const std::int16_t answer = linkRecord(&link, 1);
  // The join and the return of the old hook come before the first ASSERT, which may leave the test
  // early: destroying a thread that is not joined ends the program, and later tests would inherit
  // the recording hook.
  release.join();
  setLockWaitHook(installedWait);

  ASSERT_EQ(answer, 0);
  EXPECT_FALSE(waitTexts.empty()) << "the held neighbour went through the lock wait";
  // The length is given because the bytes begin with zeros, where a plain C string would end. The
  // number is stored high byte first.
  EXPECT_EQ(nextWhileHeld, std::string("\0\0\0\x06", 4)) << "record 2 still led to 6 while the other held it";
  const StoredChain chain = chainFrom(4, 1);
  EXPECT_TRUE(chain.linked);
  EXPECT_EQ(chain.records, (std::vector<std::int32_t>{4, 2, link.record, 6}));
}

}  // namespace
