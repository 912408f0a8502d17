// Finding a lookup definition over generated definition files: the user's LU.DAT before the shared
// JXLOOKUP.DAT (hiding it even without a definition for the file), the version by text, the first match, the
// linked kind's owner and link, the files that must be open, the request texts that may not become file names,
// bounded texts; and runLookup in test mode, which answers 1 or 0 and writes nothing.
#include "brimla/ranges/lookupdefinition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brimla/data/filetable.h"
#include "brimla/ranges/runlookup.h"
#include "tests/brimla/ranges/lookupfixture.h"
#include "tests/support/tempdir.h"
#include "tools/suitegen/lookupfile.h"

namespace {

using lookuptest::LookupTest;

// One request and the answer it must get. Despite their notes, shared and user carry only a
// version text such as 4.01; the test adds the definitions itself, and an empty text means that
// the file is not written.
struct FindCase {
  const char* what;
  const char* shared;  // a lookups block for system/JXLOOKUP.DAT, "" for none
  const char* user;    // a lookups block for user/JXPR01LU.DAT, "" for none
  const char* prefix;
  const char* company;
  std::int16_t file;
  std::int16_t key;
  std::int16_t link;
  std::int16_t status;
  bool fromUser;
  const char* firstTitle;  // the found definition's first key title
};

// File 1 with two keys, the number through index file 2 and the name through index file 3. Either
// index number selects this definition.
constexpr const char* kKeyed =
    "  definition \"JXPR\" 1 K\n    key 16 T R 6 6 \"Number\" index 2\n    key 17 T L 20 20 \"Name\" index 3\n";
constexpr const char* kKeyedAgain = "  definition \"JXPR\" 1 K\n    key 16 T R 6 6 \"Second\" index 2\n";
// For the linked kind the request's key number is matched with the owner, 7, and its link with
// first-link, 30.
constexpr const char* kLinked =
    "  definition \"JXPR\" 8 L owner 7 next-link 40 first-link 30\n    key 42 T L 6 6 \"Code\"\n";
constexpr const char* kNumbered = "  definition \"JXPR\" 5 R\n    key 0 L R 6 4 \"Record\"\n";
// File 9 is not among the files that openCompany opens, so the definition can be found but not
// used.
constexpr const char* kNoDataFile = "  definition \"JXPR\" 9 R\n    key 0 L R 6 4 \"Unopened\"\n";
// The second key wants index file 4, which is not open, while the first key's file 2 is.
constexpr const char* kNoIndex =
    "  definition \"JXPR\" 1 K\n    key 16 T R 6 6 \"Number\" index 2\n    key 17 T L 20 20 \"Name\" index 4\n";
constexpr const char* kNoOwner =
    "  definition \"JXPR\" 8 L owner 10 next-link 40 first-link 30\n    key 42 T L 6 6 \"Code\"\n";
// Seven characters of key against an index file whose number takes six.
constexpr const char* kTooLongKey = "  definition \"JXPR\" 1 K\n    key 16 T R 6 7 \"Number\" index 2\n";
// Five letters fill the prefix field completely and leave no room for a terminator.
constexpr const char* kFivePrefix = "  definition \"JXPRX\" 1 K\n    key 16 T R 6 6 \"Unterminated\" index 2\n";

// The body is appended as it stands, so it must end in a newline for a further block to follow it.
std::string block(const std::string& name, const std::string& version, const std::string& body) {
  return "lookups " + name + " version \"" + version + "\"\n" + body;
}

class LookupFinding : public LookupTest {
 protected:
  // The company is written before it is opened, and its files stay open during the test, because
  // findLookup checks a definition against the open files.
  void SetUp() override {
    LookupTest::SetUp();
    lookuptest::Company company;
    company.staff = lookuptest::employees(5);
    company.payTypes = {1, 2};
    company.chain = {2, 1};
    writeCompany(company);
    openCompany();
  }
};

TEST_F(LookupFinding, FindsTheDefinitionOfARequestAsTheFilesSay) {
  // The user's file repeats the definition for file 1 under another title. As its first title is
  // also "Number", only fromUserFile tells which of the two files answered.
  const std::string keyedAndSecond = std::string(kKeyed) + kKeyedAgain;
  const std::string all = std::string(kKeyed) + kLinked + kNumbered + kNoDataFile;
  // A key number of 3 selects the definition through its second key, yet the first title remains
  // "Number". Malformed prefixes and companies answer lookupCancelled, just as a request without
  // any definition file does, while a well-formed prefix with no match answers lookupNoDefinition.
  const FindCase cases[] = {
      {"the shared file", "4.01", "", "JXPR", "01", 1, 2, 0, lookupChosen, false, "Number"},
      {"the user's file before the shared one", "4.01", "4.01", "JXPR", "01", 1, 2, 0, lookupChosen, true, "Number"},
      {"no definition file at all", "", "", "JXPR", "01", 1, 2, 0, lookupCancelled, false, ""},
      {"version 4.00 refused", "4.00", "", "JXPR", "01", 1, 2, 0, lookupOldVersion, false, ""},
      {"version 4.10 taken, by text", "4.10", "", "JXPR", "01", 1, 2, 0, lookupChosen, false, "Number"},
      {"the user's version 4.00 refused, not passed over", "4.01", "4.00", "JXPR", "01", 1, 2, 0, lookupOldVersion,
       true, ""},
      {"the second key's index file", "4.01", "", "JXPR", "01", 1, 3, 0, lookupChosen, false, "Number"},
      {"a key number that is no index file", "4.01", "", "JXPR", "01", 1, 25, 0, lookupNoDefinition, false, ""},
      {"the linked kind with its owner and link", "4.01", "", "JXPR", "01", 8, 7, 30, lookupChosen, false, "Code"},
      {"the linked kind with another link", "4.01", "", "JXPR", "01", 8, 7, 31, lookupNoDefinition, false, ""},
      {"the linked kind with another owner", "4.01", "", "JXPR", "01", 8, 10, 30, lookupNoDefinition, false, ""},
      {"by record number", "4.01", "", "JXPR", "01", 5, 0, 0, lookupChosen, false, "Record"},
      {"the data file not open", "4.01", "", "JXPR", "01", 9, 0, 0, lookupNoDataFile, false, "Unopened"},
      {"no definition for the file", "4.01", "", "JXPR", "01", 6, 0, 0, lookupNoDefinition, false, ""},
      {"another prefix", "4.01", "", "JXAR", "01", 1, 2, 0, lookupNoDefinition, false, ""},
      {"a prefix of three letters", "4.01", "", "JXP", "01", 1, 2, 0, lookupCancelled, false, ""},
      {"a prefix of five letters", "4.01", "", "JXPRX", "01", 1, 2, 0, lookupCancelled, false, ""},
      {"a prefix with a digit", "4.01", "", "JX1R", "01", 1, 2, 0, lookupCancelled, false, ""},
      {"a prefix that climbs folders", "4.01", "", "../R", "01", 1, 2, 0, lookupCancelled, false, ""},
      {"a company with a slash", "4.01", "", "JXPR", "0/", 1, 2, 0, lookupCancelled, false, ""},
      {"a company of three characters", "4.01", "", "JXPR", "012", 1, 2, 0, lookupCancelled, false, ""},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case wrote, or a user's file left over would hide the shared one.
    // Removing a file that is not there is no error.
    std::filesystem::remove(systemFolder() + "JXLOOKUP.DAT");
    std::filesystem::remove(userFolder() + "JXPR01LU.DAT");
    std::string description;
    if (*c.shared != '\0') description += block("system/JXLOOKUP.DAT", c.shared, all);
    if (*c.user != '\0') description += block("user/JXPR01LU.DAT", c.user, keyedAndSecond);
    if (!description.empty()) describe(description);
    // Counted after describe() and before the search, so the comparison below covers findLookup
    // alone, on its failing paths as well.
    const int entriesBefore = suitetest::openEntries();

    FoundLookup found;
    const std::int16_t status = findLookup(LookupRequest(c.prefix, c.company, c.file, c.key, c.link), found);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(found.fromUserFile, c.fromUser);
    // A title can be expected without success: the unopened data file case answers
    // lookupNoDataFile but still hands over the definition it found.
    if (*c.firstTitle != '\0') {
      EXPECT_STREQ(found.definition.keys[0].title, c.firstTitle);
    }
    EXPECT_EQ(suitetest::openEntries(), entriesBefore) << "a definition file stayed open";

    // Filled beforehand so that a write would show. The buffer must keep its text even where
    // runLookup answers 1.
    char result[8] = "keep";
    EXPECT_EQ(runLookup(c.prefix, c.company, c.file, c.key, c.link, result, sizeof result, FALSE, nullptr),
              c.status == lookupChosen ? 1 : 0);
    EXPECT_STREQ(result, "keep");
  }
}

TEST_F(LookupFinding, TheUsersFileHidesTheSharedOneAlsoWithoutADefinitionForTheFile) {
  // Only the shared file has a definition for file 5. The user's file knows file 1 alone, and its
  // presence is enough to make the search fail.
  describe(block("system/JXLOOKUP.DAT", "4.01", std::string(kKeyed) + kNumbered) +
           block("user/JXPR01LU.DAT", "4.01", kKeyed));
  FoundLookup found;
  EXPECT_EQ(findLookup(LookupRequest("JXPR", "01", 5, 0, 0), found), lookupNoDefinition);
  EXPECT_TRUE(found.fromUserFile);
  std::filesystem::remove(userFolder() + "JXPR01LU.DAT");
  // The same request succeeds once the user's file is gone, so that file was the sole reason for
  // the failure above.
  EXPECT_EQ(findLookup(LookupRequest("JXPR", "01", 5, 0, 0), found), lookupChosen);
}

TEST_F(LookupFinding, TheFirstOfTwoDefinitionsInRecordOrderWins) {
  // Both definitions fit file 1 with key 2, so the order in the file decides. The titles tell them
  // apart, and definition records count from 1.
  describe(block("system/JXLOOKUP.DAT", "4.01", std::string(kKeyedAgain) + kKeyed));
  FoundLookup found;
  ASSERT_EQ(findLookup(LookupRequest("JXPR", "01", 1, 2, 0), found), lookupChosen);
  EXPECT_STREQ(found.definition.keys[0].title, "Second");
  EXPECT_EQ(found.definitionRecord, 1);
}

TEST_F(LookupFinding, TheFilesOfTheDefinitionMustBeOpenAndFitItsKeys) {
  struct OpenCase {
    const char* what;
    const char* body;
    std::int16_t file, key, link;
    std::int16_t status;
    std::int16_t missing;
  };
  // The request for index file 2 fails over file 4, so a definition needs all of its index files
  // open, not just the requested one. The missing file is named by its number; it is 0 where the
  // definition itself does not fit.
  const OpenCase cases[] = {
      {"an index file not open", kNoIndex, 1, 2, 0, lookupNoIndexFile, 4},
      {"the owner file not open", kNoOwner, 8, 10, 30, lookupNoOwnerFile, 10},
      {"the data file not open", kNoDataFile, 9, 0, 0, lookupNoDataFile, 9},
      {"a key longer than its index file's key", kTooLongKey, 1, 2, 0, lookupNoDefinition, 0},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    describe(block("system/JXLOOKUP.DAT", "4.01", c.body));
    FoundLookup found;
    EXPECT_EQ(findLookup(LookupRequest("JXPR", "01", c.file, c.key, c.link), found), c.status);
    EXPECT_EQ(found.missingFile, c.missing);
    // Leaves the folder without a definition file for the next case.
    std::filesystem::remove(systemFolder() + "JXLOOKUP.DAT");
  }
}

TEST_F(LookupFinding, AKeyedDefinitionNamesItsKeysSlotsAndTheRequestedKey) {
  describe(block("system/JXLOOKUP.DAT", "4.01", kKeyed));
  FoundLookup found;
  ASSERT_EQ(findLookup(LookupRequest("JXPR", "01", 1, 3, 0), found), lookupChosen);
  EXPECT_EQ(found.keyCount, 2);
  // Counts from 0: index file 3 belongs to the second key.
  EXPECT_EQ(found.currentKey, 1);
  EXPECT_EQ(found.dataSlot, slotOf(1));
  EXPECT_EQ(found.indexSlots[0], slotOf(2));
  EXPECT_EQ(found.indexSlots[1], slotOf(3));
  // Four bytes more than the key texts of 6 and 20 characters.
  EXPECT_EQ(found.indexKeyLengths[0], 10);
  EXPECT_EQ(found.indexKeyLengths[1], 24);
}

TEST_F(LookupFinding, AForeignPrefixTakesTheCompanyOfItsOpenFile) {
  // The payroll files are open under company 01: a request for company 02 reads company 01's LU.DAT.
  describe(block("user/JXPR01LU.DAT", "4.01", kKeyed));
  FoundLookup found;
  EXPECT_EQ(findLookup(LookupRequest("JXPR", "02", 1, 2, 0), found), lookupChosen);
  EXPECT_TRUE(found.fromUserFile);
  // The answer reports the company whose file was read, not the 02 that was asked for.
  EXPECT_STREQ(found.company, "01");
}

TEST_F(LookupFinding, TextsOfTheFileAreBoundedToTheirFields) {
  // A five-letter prefix with no terminator is not "JXPR"; a title of 26 letters keeps its 26 and no more.
  const std::string full(26, 'T');
  describe(block("system/JXLOOKUP.DAT", "4.01",
                 std::string(kFivePrefix) + "  definition \"JXPR\" 1 K\n    key 16 T R 6 6 \"" + full +
                     "\" index 2\n    key 17 T L 20 20 \"Name\" index 3\n"));
  FoundLookup found;
  ASSERT_EQ(findLookup(LookupRequest("JXPR", "01", 1, 2, 0), found), lookupChosen);
  // The five-letter definition is record 1. Comparing only its first four letters would have
  // chosen it, with the title "Unterminated".
  EXPECT_EQ(found.definitionRecord, 2);
  // Reading the title as a C string works only if the decoded text has room for a terminator after
  // 26 letters; the next key's title shows that nothing ran over into it.
  EXPECT_EQ(std::string(found.definition.keys[0].title), full);
  EXPECT_STREQ(found.definition.keys[1].title, "Name");
}

TEST_F(LookupFinding, AHeaderNamingRecordsBeyondTheFileEndsTheSearchAtItsEnd) {
  // The header claims 100000 records while a single definition is written.
  describe("lookups system/JXLOOKUP.DAT last 100000\n" + std::string(kNumbered));
  FoundLookup found;
  // File 1 has no definition here, so the search goes on to the end of the file and must finish
  // there with an ordinary answer. The second request shows that the record that does exist is
  // still found.
  EXPECT_EQ(findLookup(LookupRequest("JXPR", "01", 1, 2, 0), found), lookupNoDefinition);
  EXPECT_EQ(findLookup(LookupRequest("JXPR", "01", 5, 0, 0), found), lookupChosen);
}

// The decoder against the generator's record, field by field.
TEST(LookupDefinitionRecord, DecodesEveryFieldAndWritesOnlyTheWidthsBack) {
  // Fills entries 0 and 4 of the keys and entry 9 of the displays, so a wrong offset or entry size
  // shows at the far end. Values such as 300, 1234 and 515 need more than one byte, and -2 checks
  // the sign.
  suitegen::LookupDefinitionSpec spec;
  spec.prefix = "JXPR";
  spec.dataFile = 8;
  spec.kind = 'L';
  spec.indexFiles = {2, 0, 0, 0, 4};
  spec.keys[0] = {
      .field = 42, .type = 'T', .justification = 'R', .width = 6, .length = 5, .title = "Code", .pixels = 77};
  spec.keys[4] = {
      .field = 300, .type = 'I', .justification = 'L', .width = 3, .length = 2, .title = "Last", .pixels = -2};
  spec.displays[9] = {.field = 1234,
                      .type = 'D',
                      .justification = 'R',
                      .width = 12,
                      .length = 8,
                      .decimals = 9,
                      .title = "Amount",
                      .pixels = 130};
  spec.ownerFile = 7;
  spec.nextLinkField = 40;
  spec.firstLinkField = 30;
  spec.dialogWidth = 515;
  const std::string bytes = suitegen::LookupFile::record(spec);
  // Fatal because fromBytes gets a bare pointer and no length.
  ASSERT_EQ(bytes.size(), lookupDefinitionSize);
  const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
  const LookupDefinition d = LookupDefinition::fromBytes(raw);
  EXPECT_STREQ(d.filePrefix, "JXPR");
  EXPECT_EQ(d.dataFile, 8);
  EXPECT_EQ(d.kind, 'L');
  EXPECT_EQ(d.indexFiles[0], 2);
  EXPECT_EQ(d.indexFiles[4], 4);
  EXPECT_EQ(d.keys[0].field, 42);
  EXPECT_EQ(d.keys[0].justification, 'R');
  EXPECT_EQ(d.keys[0].length, 5);
  EXPECT_EQ(d.keys[0].pixelWidth, 77);
  EXPECT_EQ(d.keys[4].field, 300);
  EXPECT_EQ(d.keys[4].type, 'I');
  EXPECT_STREQ(d.keys[4].title, "Last");
  EXPECT_EQ(d.keys[4].pixelWidth, -2);
  EXPECT_EQ(d.displays[9].field, 1234);
  EXPECT_EQ(d.displays[9].width, 12);
  EXPECT_EQ(d.displays[9].decimals, 9);
  EXPECT_STREQ(d.displays[9].title, "Amount");
  EXPECT_EQ(d.displays[9].pixelWidth, 130);
  // An entry that the specification leaves alone decodes as zero.
  EXPECT_EQ(d.displays[0].field, 0);
  EXPECT_EQ(d.ownerFile, 7);
  EXPECT_EQ(d.nextLinkField, 40);
  EXPECT_EQ(d.firstLinkField, 30);
  EXPECT_EQ(d.dialogWidth, 515);

  LookupDefinition widths = d;
  widths.keys[0].pixelWidth = 91;
  widths.displays[9].pixelWidth = 222;
  widths.dialogWidth = 600;
  // Starts from the original bytes, since storeWidths changes a record in place rather than
  // building one.
  std::string written = bytes;
  widths.storeWidths(reinterpret_cast<unsigned char*>(written.data()));
  suitegen::LookupDefinitionSpec expected = spec;
  expected.keys[0].pixels = 91;
  expected.displays[9].pixels = 222;
  expected.dialogWidth = 600;
  // The whole record is compared, so a byte changed outside the widths fails the test, as does
  // losing the untouched -2 of key 4.
  EXPECT_EQ(written, suitegen::LookupFile::record(expected));
}

}  // namespace
