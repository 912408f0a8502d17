// Note chains read, written and deleted through the engine and checked against the stored bytes: the walks
// end at a circle and at another owner's record; a chain that cannot be written whole
// leaves nothing behind.
#include "brimla/ranges/notechain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimla/data/errorhooks.h"
#include "tests/brimla/ranges/notesfixture.h"

namespace {

using notestest::kNote;
using notestest::NotesTest;

class NoteChainsTest : public NotesTest {
 protected:
  void SetUp() override {
    NotesTest::SetUp();
    openCompany();
  }
};

TEST_F(NoteChainsTest, AReadEndsAtTheChainsEndACircleOrAnotherOwner) {
  struct Case {
    const char* what;
    std::int32_t first;
    std::int32_t ownerRecord;
    bool whole;
    std::string text;
  };
  const std::string round = "round" + std::string(95, ' ') + "and round" + std::string(91, ' ');
  const Case cases[] = {
      {"the note", 4, 1, true, kNote},
      {"a one-record note", 8, 3, true, "one short line"},
      {"an empty chain", 0, 1, true, ""},
      {"a circle, each record once", 12, 9, true, round},
      {"into another owner's record", 14, 11, true, "mine" + std::string(96, ' ')},
      {"another owner's chain", 4, 2, true, ""},
      {"a record beyond the file", 10, 7, false, "beyond" + std::string(94, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "left over";
    EXPECT_EQ(readNoteChain(notes, c.first, notestest::kOwnerFile, c.ownerRecord, text), c.whole);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(NoteChainsTest, AWrittenChainHoldsTheTextInPiecesOfAHundred) {
  struct Case {
    std::string text;
    std::size_t records;
  };
  const Case cases[] = {{std::string(250, 'w'), 3}, {std::string(200, 'v'), 2}, {"a\nb", 1}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    NoteChainEnds ends{-1, -1};
    ASSERT_TRUE(writeNoteChain(notes, notestest::kOwnerFile, 2, c.text, &ends));
    const notestest::StoredChain chain = chainFrom(ends.first, 2);
    EXPECT_TRUE(chain.linked);
    EXPECT_EQ(chain.records.size(), c.records);
    EXPECT_EQ(chain.text, c.text);
    EXPECT_EQ(ends.last, c.records == 0 ? 0 : chain.records.back());
  }
}

TEST_F(NoteChainsTest, AChainThatDoesNotFitLeavesTheFileAsItWas) {
  openCompany(8);  // four free records
  FileExpansionHook previous = setFileExpansionHook([](const char*, std::int32_t, std::int32_t) { return 0; });
  NoteChainEnds ends{-1, -1};
  EXPECT_FALSE(writeNoteChain(notes, notestest::kOwnerFile, 2, std::string(401, 'f'), &ends));
  setFileExpansionHook(previous);
  EXPECT_EQ(ends.first, 0);
  EXPECT_EQ(ends.last, 0);
  for (std::int32_t number : {1, 3, 5, 7}) EXPECT_TRUE(noteRecordFree(number)) << number;
  EXPECT_EQ(ownerChain(1).text, kNote);
}

TEST_F(NoteChainsTest, ADeleteFreesTheChainButNoRecordOfAnotherOwner) {
  EXPECT_TRUE(deleteNoteChain(notes, 4, notestest::kOwnerFile, 1));
  for (std::int32_t number : {4, 2, 6}) EXPECT_TRUE(noteRecordFree(number)) << number;
  EXPECT_TRUE(deleteNoteChain(notes, 14, notestest::kOwnerFile, 11));
  EXPECT_TRUE(noteRecordFree(14));
  EXPECT_FALSE(noteRecordFree(8)) << "owner 3's record stays";
  EXPECT_TRUE(deleteNoteChain(notes, 12, notestest::kOwnerFile, 9));
  EXPECT_TRUE(noteRecordFree(12));
  EXPECT_TRUE(noteRecordFree(13));
}

}  // namespace
