#include "brimla/dialog/notetext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "brimla/data/fileregister.h"
#include "tests/brimla/data/enginefixture.h"
#include "tools/suitegen/description.h"

namespace {

using enginetest::EngineTest;

const std::string kFirstPiece(100, 'A');
const std::string kSecondPiece(100, 'B');
const std::string kLastPiece = std::string(49, 'C') + "!";
const std::string kNote = kFirstPiece + kSecondPiece + kLastPiece;  // 250 characters, records 4, 2, 6

// The notes file 90 of JXPR company 01: the note of file 1 record 1 in records 4, 2 and 6; a one-piece note of
// record 3 in record 8; a chain whose second record lies beyond the file (10 -> 25); a chain that runs in a
// circle (12 -> 13 -> 12). File 91 keeps its owner file as text, not as a number.
std::string notesSuite() {
  return "register JXPR01FR.DAT\n"
         "  define 90 kind M length 128 capacity 20\n"
         "    set 2\n"
         "      field 5 I 2\n"
         "      field 6 L 4\n"
         "      field 7 L 4\n"
         "      field 8 L 4\n"
         "      field 9 T 100\n"
         "    note 4,2,6 1 1 \"" + kNote + "\"\n"
         "    note 8 1 3 \"one short line\"\n"
         "    row 10 5 1 6 5 7 25 8 0 9 \"first of a broken chain\"\n"
         "    row 12 5 1 6 7 7 13 8 13 9 \"round\"\n"
         "    row 13 5 1 6 7 7 12 8 12 9 \"and round\"\n"
         "  define 91 kind M length 128 capacity 5\n"
         "    set 2\n"
         "      field 5 T 2\n"
         "      field 6 L 4\n"
         "      field 7 L 4\n"
         "      field 8 L 4\n"
         "      field 9 T 100\n"
         "    row 1 5 \"01\" 6 1 7 0 8 0 9 \"owner as text\"\n";
}

class NoteTextTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("AUSER", folder().c_str(), 1);
    suitegen::Suite suite;
    suite.addDescription(notesSuite(), "notes");
    ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
    suite.write(folder());
    FileRequest requests[] = {{90, 0, &notes}, {91, 0, &textOwners}, {0, 0, nullptr}};
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 1, 0), 0);
  }

  // Collects into a buffer of `size` bytes filled with 'x' beforehand; the text is what stands before the
  // first NUL, which must lie inside the buffer.
  struct Collected {
    bool answer;
    std::string text;
    BYTE overflow;
  };
  Collected collect(unsigned size, std::int32_t first, std::int32_t last, short ownerFile = 0,
                    std::int32_t ownerRecord = 0, short slot = -1) {
    std::vector<char> buffer(size, 'x');
    BYTE overflow = 0;
    const bool answer = collectNoteText(buffer.data(), size, slot < 0 ? notes : slot, &overflow, first, last,
                                        ownerFile, ownerRecord);
    const void* end = std::memchr(buffer.data(), '\0', size);
    EXPECT_NE(end, nullptr) << "the text is not terminated inside its " << size << " bytes";
    const std::size_t length = end == nullptr ? size : static_cast<const char*>(end) - buffer.data();
    return {answer, std::string(buffer.data(), length), overflow};
  }

  std::int16_t notes = -1;
  std::int16_t textOwners = -1;
};

TEST_F(NoteTextTest, ChainTextFitsTheBufferOrStopsWithTheOverflowFlag) {
  struct Case {
    unsigned size;
    std::int32_t last;
    std::string text;
    BYTE overflow;
  };
  const std::string blanks(50, ' ');
  const Case cases[] = {
      {250, 6, kFirstPiece + kSecondPiece, 1},             // two texts copied, the third does not fit
      {300, 6, kFirstPiece + kSecondPiece, 1},             // 100 bytes left leave no room for the terminator
      {301, 6, kNote, 0},                                  // the last text without its trailing blanks
      {301, 0, kNote + blanks, 0},                         // no last record named: its blanks stay
      {301, 2, kFirstPiece + kSecondPiece + kLastPiece + blanks, 0},  // only the named record is trimmed
      {100, 6, "", 1},                                     // not even one text and its terminator
      {101, 6, kFirstPiece, 1},
  };
  for (const Case& c : cases) {
    const Collected collected = collect(c.size, 4, c.last);
    EXPECT_TRUE(collected.answer) << c.size << " bytes, last " << c.last;
    EXPECT_EQ(collected.text, c.text) << c.size << " bytes, last " << c.last;
    EXPECT_EQ(collected.overflow, c.overflow) << c.size << " bytes, last " << c.last;
  }
}

TEST_F(NoteTextTest, AChainOfAnotherOwnerIsRefused) {
  struct Case {
    short ownerFile;
    std::int32_t ownerRecord;
    bool answer;
  };
  const Case cases[] = {
      {1, 1, true},  {0, 0, true}, {0, 2, true}, {2, 0, true},  // no owner, or only half of it: not checked
      {1, 2, false}, {2, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collect(400, 4, 6, c.ownerFile, c.ownerRecord).answer, c.answer)
        << "owner " << c.ownerFile << "/" << c.ownerRecord;
  }
  EXPECT_EQ(collect(400, 8, 8, 1, 3).text, "one short line");
}

TEST_F(NoteTextTest, AnEmptyChainIsAnEmptyText) {
  const Collected collected = collect(10, 0, 0);
  EXPECT_TRUE(collected.answer);
  EXPECT_EQ(collected.text, "");
  EXPECT_EQ(collected.overflow, 0);
}

TEST_F(NoteTextTest, AFailedReadAnswersFalseKeepingWhatWasRead) {
  const Collected collected = collect(400, 10, 0);
  EXPECT_FALSE(collected.answer);
  EXPECT_EQ(collected.text, "first of a broken chain" + std::string(77, ' '));
  EXPECT_FALSE(enginetest::shownMessages().empty()) << "the record layer shows the failed read";
}

TEST_F(NoteTextTest, AChainInACircleEndsWhenTheBufferIsFull) {
  const Collected collected = collect(1000, 12, 0);
  EXPECT_TRUE(collected.answer);
  EXPECT_EQ(collected.overflow, 1);
  EXPECT_EQ(collected.text.size(), 900u);
}

TEST_F(NoteTextTest, ANotesFileWithoutNumericOwnerFieldIsRefused) {
  EXPECT_FALSE(collect(400, 1, 1, 0, 0, textOwners).answer);
}

TEST_F(NoteTextTest, NoOverflowFlagNeedsNoPlaceForIt) {
  char buffer[150];
  EXPECT_TRUE(collectNoteText(buffer, sizeof buffer, notes, nullptr, 4, 6, 1, 1));
  EXPECT_EQ(std::string(buffer), kFirstPiece);
}

TEST(NotesLinkTableTest, RowsCoverTwentyModulesWithTheLinkFields) {
  std::set<std::string> modules;
  std::set<std::pair<std::string, int>> files;
  for (int row = 0; row < notesLinkRows; ++row) {
    const NotesLink& link = NotesLinkTable[row];
    EXPECT_EQ(std::strlen(link.moduleCode), 2u) << "row " << row;
    EXPECT_EQ(link.firstLinkField, 620) << "row " << row;
    EXPECT_EQ(link.lastLinkField, 621) << "row " << row;
    EXPECT_GT(link.dataFile, 0) << "row " << row;
    EXPECT_TRUE(files.insert({link.moduleCode, link.dataFile}).second) << "row " << row << " repeats a data file";
    modules.insert(link.moduleCode);
  }
  EXPECT_EQ(modules.size(), 20u);
  const NotesLink& end = NotesLinkTable[notesLinkRows];
  EXPECT_EQ(std::string(end.moduleCode, 4), std::string(4, '\0'));
  EXPECT_EQ(end.dataFile | end.notesFile | end.firstLinkField | end.lastLinkField, 0);
}

TEST(FindNoteLinkFieldsTest, FindsTheRowOfModuleFileAndFirstLinkField) {
  struct Case {
    const char* module;
    BYTE dataFile;
    short linkField;
    BOOL answer;
    short notesFile;
    short lastLinkField;
  };
  const Case cases[] = {
      {"PR", 1, 620, TRUE, 90, 621},   {"GL", 3, 620, TRUE, 91, 621},  {"SC", 2, 620, TRUE, 90, 621},
      {"PR", 1, 621, FALSE, 0, 0},     {"PR", 3, 620, FALSE, 0, 0},    {"pr", 1, 620, FALSE, 0, 0},
      {"PRX", 1, 620, FALSE, 0, 0},    {"", 0, 0, FALSE, 0, 0},        {"EW", 1, 620, FALSE, 0, 0},
  };
  for (const Case& c : cases) {
    short notesFile = -7;
    short lastLinkField = -7;
    EXPECT_EQ(findNoteLinkFields(c.module, c.dataFile, c.linkField, &notesFile, &lastLinkField), c.answer)
        << c.module << " " << int{c.dataFile} << " " << c.linkField;
    EXPECT_EQ(notesFile, c.notesFile) << c.module << " " << int{c.dataFile};
    EXPECT_EQ(lastLinkField, c.lastLinkField) << c.module << " " << int{c.dataFile};
  }
  EXPECT_TRUE(findNoteLinkFields("AR", 3, 620, nullptr, nullptr));
}

}  // namespace
