/*
 * Builds a small company of owner, index and notes files from a text description and reads its
 * note chains back for the tests. openCompany writes the files and opens them through the engine,
 * while chainFrom, ownerChain and noteRecordFree read the stored bytes directly, so a check does
 * not rely on the code under test. The field offsets used for reading must agree with the field
 * list in the description.
 */
#include "tests/brimla/ranges/notesfixture.h"

#include <cstdlib>
#include <set>

#include "brimla/data/fileregister.h"
#include "tools/suitegen/description.h"

namespace notestest {

// 250 characters without a line break, which fill two records and half of a third. The differing
// letters show pieces joined in the wrong order, and the "!" marks the true end.
const std::string kNote = std::string(100, 'A') + std::string(100, 'B') + std::string(49, 'C') + "!";

namespace {

// Chains of owners that the owner file does not hold: 10 leads beyond the file (owner record 7), 12 and 13
// run in a circle (owner record 9), 14 leads on into owner 3's record 8 (owner record 11).
std::string damagedChains() {
  // Each row gives field numbers with their values: 5 and 6 name the owner, 7 is the next record,
  // 8 the previous and 9 the text. Row 10 leads to record 25, beyond the default capacity of 20.
  return "    row 10 5 1 6 7 7 25 8 0 9 \"beyond\"\n"
         "    row 12 5 1 6 9 7 13 8 13 9 \"round\"\n"
         "    row 13 5 1 6 9 7 12 8 12 9 \"and round\"\n"
         "    row 14 5 1 6 11 7 8 8 0 9 \"mine\"\n";
}

// Owner 1 links to records 4 and 6, the ends of the note 4,2,6, and owner 3 to record 8 at both
// ends. The damaged rows go up to 14 and are left out of a file with fewer than 20 records.
std::string companyDescription(int notesCapacity) {
  return "register JXPR01FR.DAT\n"
         "  define 1 kind M length 64 capacity 20\n"
         "    keys 2 P 3 S\n"
         "    set 2\n"
         "      field 1 T 6 P\n"
         "      field 620 L 4\n"
         "      field 621 L 4\n"
         "      field 2 T 10 S\n"
         "    row 1 1 \"000010\" 620 4 621 6\n"
         "    row 2 1 \"000020\"\n"
         "    row 3 1 \"000030\" 620 8 621 8\n"
         "    deleted 5\n"
         "  define 2 kind K length 128 capacity 10\n"
         "    set 1\n"
         "      field 1 T 6\n"
         "    index keys-per-node 4\n"
         "  define 3 kind K length 128 capacity 10\n"
         "    set 1\n"
         "      field 2 T 10\n"
         "    index keys-per-node 4\n"
         "  define 90 kind M length 128 capacity " + std::to_string(notesCapacity) + "\n"
         "    set 2\n"
         "      field 5 I 2\n"
         "      field 6 L 4\n"
         "      field 7 L 4\n"
         "      field 8 L 4\n"
         "      field 9 T 100\n"
         "    note 4,2,6 1 1 \"" + kNote + "\"\n"
         "    note 8 1 3 \"one short line\"\n" +
         (notesCapacity >= 20 ? damagedChains() : std::string());
}

// Bytes too short for the field give -1, which cannot be mistaken for the 0 that ends a chain. The
// cast to unsigned char keeps a byte such as FF from spreading its sign over the others.
std::int32_t big32(const std::string& bytes, std::size_t at) {
  if (bytes.size() < at + 4) return -1;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
  return static_cast<std::int32_t>((byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3));
}

std::int32_t big16(const std::string& bytes, std::size_t at) {
  if (bytes.size() < at + 2) return -1;
  return static_cast<std::int16_t>((static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]));
}

// Offsets of the stored fields: the notes record 5 at 0, 6 at 2, 7 at 6, 8 at 10, 9 at 14; the owner's 620
// at 6 and 621 at 10.
constexpr std::size_t kOwnerFileAt = 0;
constexpr std::size_t kOwnerRecordAt = 2;
constexpr std::size_t kNextAt = 6;
constexpr std::size_t kPreviousAt = 10;
constexpr std::size_t kTextAt = 14;
constexpr std::size_t kFirstLinkAt = 6;
constexpr std::size_t kLastLinkAt = 10;

}  // namespace

void NotesTest::SetUp() {
  EngineTest::SetUp();
  // Must follow the base SetUp, which provides the folder.
  setenv("AUSER", folder().c_str(), 1);
}

void NotesTest::TearDown() {
  closeCompany();
  EngineTest::TearDown();
}

void NotesTest::openCompany(int notesCapacity) {
  // Open files are closed before new ones are written over them.
  closeCompany();
  suitegen::Suite suite;
  suite.addDescription(companyDescription(notesCapacity), "notes company");
  ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
  suite.write(folder());
  FileRequest requests[] = {{kOwnerFile, 1, &owner}, {kIndexFile, 1, &index}, {kSecondaryIndexFile, 1, &secondaryIndex},
                           {kNotesFile, 1, &notes}, {0, 0, nullptr}};
  ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 0, 0), 0);
}

void NotesTest::closeCompany() {
  // A negative handle means that no company is open, so openCompany can call this before its first
  // open.
  if (owner < 0) return;
  FileRequest requests[] = {{kOwnerFile, 1, &owner}, {kIndexFile, 1, &index}, {kSecondaryIndexFile, 1, &secondaryIndex},
                           {kNotesFile, 1, &notes}, {0, 0, nullptr}};
  closeFileList(requests);
}

StoredChain NotesTest::chainFrom(std::int32_t first, std::int32_t ownerRecord) const {
  StoredChain chain;
  chain.first = first;
  chain.linked = true;
  std::set<std::int32_t> met;
  std::int32_t previous = 0;
  // The walk ends at a link of 0 or less, or at a number already met, so a circle such as 12, 13,
  // 12 stops after two records.
  for (std::int32_t number = first; number > 0 && met.insert(number).second;) {
    const std::string bytes = enginetest::storedRecord(notesPath(), kNotesRecordLength, static_cast<std::uint32_t>(number));
    if (bytes.size() != kNotesRecordLength) {
      chain.linked = false;
      break;
    }
    chain.records.push_back(number);
    // A wrong back link or owner marks the chain as not linked, but the walk goes on so that a
    // failing test can still show the text.
    if (big32(bytes, kPreviousAt) != previous || big16(bytes, kOwnerFileAt) != kOwnerFile ||
        big32(bytes, kOwnerRecordAt) != ownerRecord) {
      chain.linked = false;
    }
    std::string piece = bytes.substr(kTextAt, 100);
    const std::int32_t next = big32(bytes, kNextAt);
    // Padding is cut from the last piece only, since blanks at the end of an earlier piece belong
    // to the text.
    if (next == 0) piece.erase(piece.find_last_not_of(' ') + 1);
    chain.text += piece;
    previous = number;
    number = next;
  }
  chain.last = previous;
  return chain;
}

StoredChain NotesTest::ownerChain(std::int32_t ownerRecord) const {
  const std::string bytes = enginetest::storedRecord(ownerPath(), kOwnerRecordLength, static_cast<std::uint32_t>(ownerRecord));
  StoredChain chain = chainFrom(big32(bytes, kFirstLinkAt), ownerRecord);
  // The record where the walk ended is kept to compare with the owner's stored last link; for
  // owner 1 both are 6.
  const std::int32_t walkedLast = chain.last;
  chain.first = big32(bytes, kFirstLinkAt);
  chain.last = big32(bytes, kLastLinkAt);
  if (walkedLast != chain.last) chain.linked = false;
  return chain;
}

bool NotesTest::noteRecordFree(std::int32_t number) const {
  // The first six bytes hold the owner's file and record number, so a record in use does not have
  // them all FF or all 1A. A record past the end of the file counts as free.
  const std::string bytes = enginetest::storedRecord(notesPath(), kNotesRecordLength, static_cast<std::uint32_t>(number));
  if (bytes.size() < 6) return true;
  return bytes.substr(0, 6) == std::string(6, '\xFF') || bytes.substr(0, 6) == std::string(6, '\x1A');
}

}  // namespace notestest
