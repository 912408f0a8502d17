// The notes file's layout as a note record reads and writes it: the fields 5 to 9 of their types and lengths,
// the text at least a piece long; any other layout is refused before a field is touched.
#include "brimla/ranges/noterecord.h"

#include <gtest/gtest.h>

#include <string>

#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "brimla/ranges/notechain.h"
#include "tests/brimla/ranges/notesfixture.h"
#include "tools/suitegen/description.h"

namespace {

class NoteLayoutTest : public notestest::NotesTest {
 protected:
  // A company of only notes file 90 whose record set 2 has the fields given (description lines).
  void openNotesFile(const std::string& fields) {
    suitegen::Suite suite;
    suite.addDescription("register JXPR01FR.DAT\n"
                         "  define 90 kind M length 256 capacity 4\n"
                         "    set 2\n" + fields + "    data\n",
                         "notes layout");
    ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
    suite.write(folder());
    requests[0] = {notestest::kNotesFile, 1, &slot};
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 0, 0), 0);
  }
  void TearDown() override {
    if (slot >= 0) closeFileList(requests);
    NotesTest::TearDown();
  }

  std::int16_t slot = -1;
  FileRequest requests[2] = {{0, 0, nullptr}, {0, 0, nullptr}};
};

TEST_F(NoteLayoutTest, OnlyTheNoteFieldsOfTheirTypesAndLengthsAreAccepted) {
  const std::string links = "      field 6 L 4\n      field 7 L 4\n      field 8 L 4\n";
  struct Case {
    const char* what;
    std::string fields;
    bool accepted;
  };
  const Case cases[] = {
      {"the text a piece long", "      field 5 I 2\n" + links + "      field 9 T 100\n", true},
      {"the text longer than a piece", "      field 5 I 2\n" + links + "      field 9 T 120\n", true},
      {"the text a character short", "      field 5 I 2\n" + links + "      field 9 T 99\n", false},
      {"the text half a piece", "      field 5 I 2\n" + links + "      field 9 T 50\n", false},
      {"the text a number", "      field 5 I 2\n" + links + "      field 9 L 4\n", false},
      {"the owner file 4 bytes", "      field 5 L 4\n" + links + "      field 9 T 100\n", false},
      {"no previous link", "      field 5 I 2\n      field 6 L 4\n      field 7 L 4\n      field 9 T 100\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (slot >= 0) closeFileList(requests);
    ASSERT_NO_FATAL_FAILURE(openNotesFile(c.fields));
    const FileStatus expected = c.accepted ? FS_OK : FS_NO_FIELD;
    EXPECT_EQ(checkNoteLayout(slot), expected);
    NoteRecord note;
    note.ownerFile = 1;
    note.ownerRecord = 1;
    note.text[0] = 'x';
    EXPECT_EQ(note.put(slot), expected);
    EXPECT_EQ(note.get(slot), expected);
    NoteChainEnds ends;
    EXPECT_EQ(writeNoteChain(slot, 1, 1, "a note", &ends), c.accepted);
    if (!c.accepted) continue;
    std::string text;
    EXPECT_TRUE(readNoteChain(slot, ends.first, 1, 1, text));
    EXPECT_EQ(text, "a note");
  }
}

}  // namespace
