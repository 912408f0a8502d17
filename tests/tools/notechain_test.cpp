// The register block's note chains: the bytes of the note records they write, and the bad lines they refuse.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/hexbytes.h"
#include "tools/suitegen/description.h"

namespace {

using testbytes::fromHex;
using testbytes::toHex;

constexpr std::size_t kLength = 120;  // 2 + 4 + 4 + 4 + 100 and six spare bytes

std::string notesFile(const std::string& directives, const std::string& layout = "") {
  const std::string fields = layout.empty() ? "      field 5 I 2\n"
                                              "      field 6 L 4\n"
                                              "      field 7 L 4\n"
                                              "      field 8 L 4\n"
                                              "      field 9 T 100\n"
                                            : layout;
  return "register JXPR01FR.DAT\n"
         "  define 90 kind M length 120 capacity 9\n"
         "    set 2\n" +
         fields + directives;
}

suitegen::Suite described(const std::string& text) {
  suitegen::Suite suite;
  suite.addDescription(text, "notes");
  return suite;
}

std::string record(const suitegen::Suite& suite, std::size_t number) {
  for (const suitegen::SuiteFile& file : suite.files()) {
    if (file.name == "JXPR0190.DAT") return file.bytes.substr(number * kLength, kLength);
  }
  ADD_FAILURE() << "no notes file";
  return {};
}

// Owner file, owner record, next, previous (big-endian), the text blank-padded to 100, six zero bytes.
std::string noteRecord(const std::string& links, const std::string& text) {
  return fromHex(links) + text + std::string(100 - text.size(), ' ') + std::string(6, '\0');
}

TEST(NoteChainTest, TheTextGoesInPiecesOfAHundredLinkedInTheOrderGiven) {
  const std::string text = std::string(100, 'a') + std::string(100, 'b') + "end";
  const suitegen::Suite suite = described(notesFile("    note 7,2,5 3 -2 \"" + text + "\"\n"));
  ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
  EXPECT_EQ(toHex(record(suite, 7)), toHex(noteRecord("0003 fffffffe 00000002 00000000", std::string(100, 'a'))));
  EXPECT_EQ(toHex(record(suite, 2)), toHex(noteRecord("0003 fffffffe 00000005 00000007", std::string(100, 'b'))));
  EXPECT_EQ(toHex(record(suite, 5)), toHex(noteRecord("0003 fffffffe 00000000 00000002", "end")));
  EXPECT_EQ(toHex(record(suite, 0).substr(4, 4)), toHex(fromHex("00000003"))) << "three records in use";
}

TEST(NoteChainTest, ExactlyAHundredCharactersAreOneRecord) {
  const suitegen::Suite suite = described(notesFile("    note 1 1 1 \"" + std::string(100, 'x') + "\"\n"));
  ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
  EXPECT_EQ(toHex(record(suite, 1)), toHex(noteRecord("0001 00000001 00000000 00000000", std::string(100, 'x'))));
}

TEST(NoteChainTest, BadNotesAreRefused) {
  const struct {
    std::string name;
    std::string message;
  } cases[] = {
      {notesFile("    note 1,2 1 1 \"short\"\n"), "notes:9: the text takes 1 records of 100 characters, 2 are given"},
      {notesFile("    note 1 1 1 \"\"\n"), "notes:9: a note needs a text"},
      {notesFile("    note 10 1 1 \"x\"\n"), "notes:9: note record 10 is outside 1..9"},
      {notesFile("    note 1 1 1 x\n"), ""},
      {notesFile("    note 1 1 \"x\"\n"), "notes:9: usage: note RECORDS OWNER-FILE OWNER-RECORD \"TEXT\""},
      {notesFile("    note 3 1 1 \"x\"\n", "      field 5 L 4\n      field 6 L 4\n      field 7 L 4\n"
                                         "      field 8 L 4\n      field 9 T 100\n"),
       "notes:9: a notes file needs field 5 I 2 in record set 2"},
      {notesFile("    row 2\n    note 2 1 1 \"x\"\n"), ""},
  };
  for (const auto& c : cases) {
    const suitegen::Suite suite = described(c.name);
    ASSERT_FALSE(suite.ok()) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(suite.errors().front().text(), c.message) << c.name;
    }
  }
}

}  // namespace
