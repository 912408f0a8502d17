/*
 * Tests how a full file is enlarged, from the file id and the stored question to the bytes of the
 * register, data and key files. SetUp writes a generated suite and installs offerFileGrowth as the
 * hook through which an add to a full file reaches the offer. Most tests answer with an
 * AnsweringDialog, while one goes through the real dialogs. The results are read from the files'
 * bytes and not through the engine, so a register and a file that disagree show up. Requested and
 * grown-to capacity must be equal again after a growth and after a refusal.
 */
#include "brimla/dialog/filegrowth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/data/errorhooks.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/recordop.h"
#include "brimla/dialog/dialoghooks.h"
#include "platform/core/cformat.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/support/workstationclient.h"
#include "platform/win/cursor.h"
#include "tools/suitegen/btreecheck.h"
#include "tools/suitegen/description.h"

namespace {

constexpr std::size_t kRegisterLength = 148;
constexpr std::size_t kDataLength = 32;
constexpr std::size_t kKeyLength = 128;

// Module JXEW company 01: data file 1 full (capacity 4, four rows) with key file 3 (one node), file 2 its
// related file (capacity 100, empty), file 4 asking for a size whose end mark no record number reaches, file 5
// on a path number no path table resolves. The
// question of file 1 has three lines, the middle one blank; file 2 has none. Module JXIN: files 1 and 2, the
// question of file 1 naming no related file.
constexpr char kSuite[] = R"(
register user/JXEW01FR.DAT
  record 1
    text 0 2 "01"
  define 1 kind M length 32 capacity 4
    keys 3 P
    set 2
      field 1 T 6 P
      field 2 T 20
    row 1 1 "A00001" 2 "first"
    row 2 1 "A00002" 2 "second"
    row 3 1 "A00003" 2 "third"
    row 4 1 "A00004" 2 "fourth"
  define 2 kind M length 32 capacity 100
    set 2
      field 1 T 6
    data
  define 3 kind K length 128 capacity 1
    set 1
      field 1 T 6
    index keys-per-node 4
  define 4 kind M length 32 capacity 2147483646 grown 5
    set 2
      field 1 T 6
    data
  define 5 kind M length 32 capacity 10 grown 5 path 1
    set 2
      field 1 T 6
    data
register user/JXIN01FR.DAT
  record 1
    text 0 2 "01"
  define 1 kind M length 32 capacity 10
    set 2
      field 1 T 6
    data
  define 2 kind M length 32 capacity 20
    set 2
      field 1 T 6
    data
file AFILES/JXQUESTS.DAT length 88 capacity 4
  record 1
    text 0 4 "JXEW"
    u8 4 1
    u8 5 2
    ztext 24 64 "How many records?"
  record 2
    text 0 4 "JXEW"
    u8 4 1
    u8 5 2
  record 3
    text 0 4 "JXEW"
    u8 4 1
    u8 5 2
    text 7 1 "Y"
    i32 12 5000
    ztext 24 64 "The file keeps one line per employee."
  record 4
    text 0 4 "JXIN"
    u8 4 1
    text 7 1 "Y"
    ztext 24 64 "Invoices?"
)";

// The blank middle record of the question adds no empty line: each line that has text is followed
// by one newline. The maximum of 5000 comes from the question's last record.
constexpr char kQuestion[] = "How many records?\nThe file keeps one line per employee.\n";

// The dialog as the user answers it: the size given (0 cancels), with every setup it was shown.
class AnsweringDialog final : public FileExpansionDialog {
 public:
  // Puts itself in place of the current dialog for its own lifetime and puts that one back at the
  // end, so several of these must be destroyed in reverse order of creation.
  explicit AnsweringDialog(std::int32_t answer) : answer_(answer) { previous_ = setFileExpansionDialog(this); }
  ~AnsweringDialog() override { setFileExpansionDialog(previous_); }
  std::int32_t runModal(const FileExpansionSetup& setup) override {
    shown.push_back(setup);
    return answer_;
  }
  std::vector<FileExpansionSetup> shown;

 private:
  std::int32_t answer_;
  FileExpansionDialog* previous_ = nullptr;
};

// Reads four bytes with the highest first: 00 00 00 96 gives 150. The cast matters where char is
// signed, since 0x96 would otherwise be negative and set all the higher bits. The caller makes
// sure that offset + 4 lies within the bytes.
std::uint32_t big32(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// A file that cannot be opened gives an empty string, so check that it exists before reading
// numbers at fixed offsets.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the register says of a file, read from its bytes.
struct Definition {
  // The size asked for, which the suite description calls capacity. A growth that is refused sets
  // it back to grown.
  std::uint32_t requested = 0;
  // The size the file has reached. Where the description gives no grown value, it starts equal to
  // the capacity.
  std::uint32_t grown = 0;
  // Holds 1 after a finished growth.
  std::uint32_t done = 0;
  // Holds 0 after a finished growth.
  std::uint32_t open = 0;
};

class FileGrowthTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setFileExpansionHook(offerFileGrowth);  // the engine fixture's tear-down removes it
    // Both variables must point into this test's folder before the first offer, because the
    // register, the data files and the questions are found through them.
    setenv("AUSER", path("user/").c_str(), 1);
    setenv("AFILES", path("AFILES/").c_str(), 1);
    suitegen::Suite suite;
    suite.addDescription(kSuite, "growth");
    ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
    suite.write(folder());
  }

  std::string dataPath(const char* prefix, int file) const {
    return path(platform::format("user/%s01%02d.DAT", prefix, file));
  }

  Definition definition(const char* prefix, int file) const {
    const std::string bytes = fileBytes(path(platform::format("user/%s01FR.DAT", prefix)));
    // Definitions are looked for from the fourth register record on, at byte 444, in steps of 148.
    // An incomplete record at the end is not examined.
    for (std::size_t at = 3 * kRegisterLength; at + kRegisterLength <= bytes.size(); at += kRegisterLength) {
      if (static_cast<unsigned char>(bytes[at]) == file && bytes[at + 1] == 0) {
        return {big32(bytes, at + 4), big32(bytes, at + 16), big32(bytes, at + 8), big32(bytes, at + 12)};
      }
    }
    // Marks the test as failed but lets it go on with zeros, so the comparisons that follow may
    // fail as well.
    ADD_FAILURE() << "no definition of file " << file;
    return {};
  }

  // Data and key files both keep their capacity in bytes 8 to 11 of the header, which is record 0.
  std::uint32_t headerCapacity(const char* prefix, int file) const {
    return big32(fileBytes(dataPath(prefix, file)), 8);
  }

  // Each file's requested and grown-to capacities are equal and its header and length hold that capacity.
  void expectRegisterAgreesWithFiles(const char* prefix, std::size_t recordLength, int file) const {
    const Definition stored = definition(prefix, file);
    EXPECT_EQ(stored.requested, stored.grown) << prefix << " file " << file;
    // One test removes a data file; for a missing file the register's two capacities are all there
    // is to compare.
    if (!std::filesystem::exists(dataPath(prefix, file))) return;
    EXPECT_EQ(headerCapacity(prefix, file), stored.grown) << prefix << " file " << file;
    // The header and the records up to the capacity must fit: capacity 4 at 32 bytes needs 160.
    // More is allowed, since a grown file also has a spare record and the end mark.
    EXPECT_GE(std::filesystem::file_size(dataPath(prefix, file)), (stored.grown + 1) * recordLength);
  }

  // Records old + 1 to new + 1 free (six 0xFF bytes, then zeros), the end mark as record new + 2, nothing behind.
  void expectGrownRecords(const char* prefix, int file, std::size_t length, std::uint32_t from,
                          std::uint32_t to) const {
    const std::string free = std::string(6, '\xFF') + std::string(length - 6, '\0');
    // Growing from 4 to 150 must leave records 5 to 151 free, the last of them being the spare
    // one. The assertion ends the loop at the first wrong record, so one fault does not give
    // hundreds of messages.
    for (std::uint32_t number = from + 1; number <= to + 1; ++number) {
      ASSERT_EQ(enginetest::storedRecord(dataPath(prefix, file), length, number), free) << "record " << number;
    }
    EXPECT_EQ(enginetest::storedRecord(dataPath(prefix, file), length, to + 2), std::string(length, '\x1A'));
    // Record 0 is the header and the end mark is record to + 2, which makes to + 3 records: 153
    // for a size of 150, or 4896 bytes at 32 each.
    EXPECT_EQ(std::filesystem::file_size(dataPath(prefix, file)), (to + 3) * length);
  }

  // Gives each error as routine/message:text, for example 89/6:JXEW0102.DAT, so that one
  // comparison covers number, order and text.
  std::vector<std::string> shown() const {
    std::vector<std::string> texts;
    for (const ShownError& error : recentShownErrors()) {
      texts.push_back(std::to_string(error.routine) + "/" + std::to_string(error.message) + ":" + error.text);
    }
    return texts;
  }
};

TEST_F(FileGrowthTest, TextsThatNameNoFileOrNoQuestionAnswerZeroWithoutTheDialog) {
  const std::string registerBefore = fileBytes(path("user/JXEW01FR.DAT"));
  // In order: file number 0, letters for a number, an id cut short, an empty id, a company without
  // a register, a file the register does not define, and two defined files that have no question.
  for (const char* fileId :
       {"JXEW0100.DAT", "JXEW01AB.DAT", "JXEW01", "", "JXEW0201.DAT", "JXEW0109.DAT", "JXEW0102.DAT", "JXIN0102.DAT"}) {
    // The dialog would answer 150, so an offer that wrongly came to ask would also change the
    // register compared at the end.
    AnsweringDialog dialog(150);
    EXPECT_EQ(OfferFileExpansion(fileId, 0, 0), 0) << fileId;
    EXPECT_TRUE(dialog.shown.empty()) << fileId;
  }
  // Now the id is a good one and it is the question file that is missing.
  std::filesystem::remove(path("AFILES/JXQUESTS.DAT"));
  AnsweringDialog dialog(150);
  EXPECT_EQ(OfferFileExpansion("JXEW0101.DAT", 0, 0), 0);
  EXPECT_TRUE(dialog.shown.empty());
  EXPECT_EQ(fileBytes(path("user/JXEW01FR.DAT")), registerBefore);
}

TEST_F(FileGrowthTest, TheDialogShowsTheQuestionTheSizeAndTheCountsWhenNeeded) {
  struct Case {
    std::int32_t available, needed;
    const char* neededText;
    const char* availableText;
  };
  // With nothing needed, both count texts stay empty, even though the last case has 3 records
  // available.
  for (const Case& c : {Case{0, 1, "Records Needed=1", "Records Available=0"},
                        Case{7, 12, "Records Needed=12", "Records Available=7"}, Case{3, 0, "", ""}}) {
    // The answer 0 cancels, so every case finds the capacity of 4 unchanged.
    AnsweringDialog dialog(0);
    EXPECT_EQ(OfferFileExpansion("JXEW0101.DAT", c.available, c.needed), 0);
    ASSERT_EQ(dialog.shown.size(), 1u);
    const FileExpansionSetup& setup = dialog.shown.front();
    EXPECT_EQ(setup.sizeText, "Current Size=4");
    EXPECT_EQ(setup.question, kQuestion);
    EXPECT_EQ(setup.maxRecords, 5000);
    EXPECT_EQ(setup.currentRecords, 4);
    EXPECT_EQ(setup.neededText, c.neededText);
    EXPECT_EQ(setup.availableText, c.availableText);
  }
}

TEST_F(FileGrowthTest, ACancelledOfferChangesNoFile) {
  const std::string registerBefore = fileBytes(path("user/JXEW01FR.DAT"));
  const std::string dataBefore = fileBytes(dataPath("JXEW", 1));
  AnsweringDialog dialog(0);
  EXPECT_EQ(OfferFileExpansion("JXEW0101.DAT", 0, 1), 0);
  EXPECT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(fileBytes(path("user/JXEW01FR.DAT")), registerBefore);
  EXPECT_EQ(fileBytes(dataPath("JXEW", 1)), dataBefore);
}

TEST_F(FileGrowthTest, AnAcceptedSizeGrowsTheFileItsRelatedFileAndItsKeyFiles) {
  struct Case {
    std::int32_t newSize;
    std::uint32_t keyCapacity;
  };
  // The key file needs fewer records than the data file. The sizes tested here fit a fifth of the
  // data capacity plus one: 150 gives 31, 1000 gives 201, and the 10 used further down gives 3.
  for (const Case& c : {Case{150, 31}, Case{1000, 201}}) {
    SCOPED_TRACE(c.newSize);
    // Writes the suite anew for each case; otherwise the second would start from files already
    // grown to 150 and not from 4, 100 and 1.
    SetUp();
    AnsweringDialog dialog(c.newSize);
    ASSERT_EQ(OfferFileExpansion("JXEW0101.DAT", 0, 1), 1);
    const auto size = static_cast<std::uint32_t>(c.newSize);
    // The question of file 1 names file 2 as related, so both get the size that was answered.
    for (int file : {1, 2}) {
      const Definition stored = definition("JXEW", file);
      EXPECT_EQ(stored.requested, size);
      EXPECT_EQ(stored.grown, size);
      EXPECT_EQ(stored.done, 1u);
      EXPECT_EQ(stored.open, 0u);
      EXPECT_EQ(headerCapacity("JXEW", file), size);
    }
    expectGrownRecords("JXEW", 1, kDataLength, 4, size);
    expectGrownRecords("JXEW", 2, kDataLength, 100, size);
    EXPECT_EQ(definition("JXEW", 3).grown, c.keyCapacity);
    // The key file had room for one node. Its new records are free in the same form as data
    // records, only 128 bytes long.
    expectGrownRecords("JXEW", 3, kKeyLength, 1, c.keyCapacity);
    const suitegen::KeyFileCheck check = suitegen::checkKeyFile(dataPath("JXEW", 3), {.recordLength = kKeyLength});
    EXPECT_TRUE(check.ok()) << check.error;
    EXPECT_EQ(check.header.capacity, c.keyCapacity);
    // Growing must keep the index intact: the four keys of the four rows are still found.
    EXPECT_EQ(check.keys.size(), 4u);
    // The last old row lies directly before the new free records, so a growth that began one
    // record too early would overwrite it.
    EXPECT_EQ(std::string(enginetest::storedRecord(dataPath("JXEW", 1), kDataLength, 4), 0, 6), "A00004");
  }
}

TEST_F(FileGrowthTest, FileOneOfJxinGrowsFileTwoWhateverItsQuestionSays) {
  AnsweringDialog dialog(40);
  ASSERT_EQ(OfferFileExpansion("JXIN0101.DAT", 0, 0), 1);
  EXPECT_EQ(dialog.shown.front().question, "Invoices?\n");
  // The question of JXIN names no related file, yet file 2 goes from 20 to 40 along with file 1.
  for (int file : {1, 2}) {
    EXPECT_EQ(definition("JXIN", file).grown, 40u) << file;
    EXPECT_EQ(headerCapacity("JXIN", file), 40u) << file;
  }
  expectGrownRecords("JXIN", 2, kDataLength, 20, 40);
}

TEST_F(FileGrowthTest, AnAddThatFoundTheFileFullSucceedsAfterTheOffer) {
  std::int16_t data = -1;
  std::int16_t keys = -1;
  FileRequest requests[] = {{1, 1, &data}, {3, 1, &keys}, {0, 0, nullptr}};
  ASSERT_EQ(openFileSet("JXEW", "01", requests, 1, 1, 0, 0), 0);
  // The first add finds four of four records in use, which brings up the offer. With the answer 10
  // the file grows inside recordOp, and the same call then adds the record.
  AnsweringDialog dialog(10);
  for (const char* key : {"A00005", "A00006"}) {
    // Blanks clear what the buffer held before; the six characters of the key then fill field 1.
    std::memset(fileTable[data].recordBuffer(), ' ', kDataLength);
    std::memcpy(fileTable[data].recordBuffer(), key, 6);
    std::int32_t added = 0;
    ASSERT_EQ(recordOp(2, added, data, 'A'), FS_OK) << key;
    EXPECT_EQ(std::string(enginetest::storedRecord(dataPath("JXEW", 1), kDataLength, added), 0, 6), key);
  }
  EXPECT_EQ(dialog.shown.size(), 1u);  // the second add found room
  EXPECT_EQ(dialog.shown.front().sizeText, "Current Size=4");
  // The files are closed first, so the checks below read them as the finished session leaves them.
  closeFileList(requests);
  EXPECT_EQ(headerCapacity("JXEW", 1), 10u);
  const suitegen::KeyFileCheck check =
      suitegen::checkKeyFile(dataPath("JXEW", 3), {.recordLength = kKeyLength, .highestRecord = 10});
  EXPECT_TRUE(check.ok()) << check.error;
  EXPECT_EQ(check.keys.size(), 6u);
  EXPECT_EQ(check.header.capacity, 3u);
  for (int file : {1, 2, 3}) expectRegisterAgreesWithFiles("JXEW", file == 3 ? kKeyLength : kDataLength, file);
}

TEST_F(FileGrowthTest, TheUserEnlargesAFullFileThroughTheErrorDialogAndTheSizeTyped) {
  installDialogHooks();  // the error dialog and the file-expansion dialog
  std::int16_t data = -1;
  std::int16_t keys = -1;
  FileRequest requests[] = {{1, 1, &data}, {3, 1, &keys}, {0, 0, nullptr}};
  ASSERT_EQ(openFileSet("JXEW", "01", requests, 1, 1, 0, 0), 0);
  // secondButton and note start with the opposite of what is expected, so a callback that never
  // ran cannot pass the checks.
  struct Seen {
    std::string title, body, sizeText, question;
    bool secondButton = true, note = false;
    int beepsForTheCurrentSize = 0;
  } seen;
  // The steps follow the order in which the dialogs appear: Enter in the error dialog leads on to
  // the one that asks for the size.
  modaltest::User user({{modaltest::captioned("Error Details"),
                         [&](HWND details) {
                           seen.title = modaltest::itemText(details, 1002);
                           seen.body = modaltest::itemText(details, 708);
                           seen.secondButton = modaltest::itemVisible(details, 1001);
                           seen.note = modaltest::itemVisible(details, 1005);
                           modaltest::press(VK_RETURN);
                         }},
                        {modaltest::captioned("Enlarge File"), [&](HWND expand) {
                           seen.sizeText = modaltest::itemText(expand, 1050);
                           seen.question = modaltest::itemText(expand, 1051);
                           const int before = platform::beepCount();
                           // The newline acts as Enter. 4 is the current size and not above it, so
                           // it is refused with one beep and stays in the input.
                           modaltest::type("4\n");
                           seen.beepsForTheCurrentSize = platform::beepCount() - before;
                           // Removes the refused 4; without this the next entry would read 410.
                           modaltest::press(VK_BACK);
                           modaltest::type("10\n");
                         }}});
  // Both dialogs come up inside the first recordOp. The second add finds room and opens none,
  // which matches the user's two steps.
  for (const char* key : {"A00005", "A00006"}) {
    std::memset(fileTable[data].recordBuffer(), ' ', kDataLength);
    std::memcpy(fileTable[data].recordBuffer(), key, 6);
    std::int32_t added = 0;
    ASSERT_EQ(recordOp(2, added, data, 'A'), FS_OK) << key;
  }
  // The values in seen are complete only once the user's steps have ended.
  user.join();
  closeFileList(requests);

  EXPECT_EQ(seen.title, "Data File Is Full");
  EXPECT_NE(seen.body.find("JXEW0101.DAT"), std::string::npos) << seen.body;
  EXPECT_FALSE(seen.secondButton);
  EXPECT_TRUE(seen.note);
  EXPECT_EQ(seen.sizeText, "Current Size=4");
  EXPECT_EQ(seen.question, kQuestion);
  EXPECT_EQ(seen.beepsForTheCurrentSize, 1);
  EXPECT_EQ(definition("JXEW", 1).grown, 10u);
  EXPECT_EQ(definition("JXEW", 2).grown, 100u);  // never shrunk
  EXPECT_EQ(definition("JXEW", 3).grown, 3u);
  for (int file : {1, 2, 3}) expectRegisterAgreesWithFiles("JXEW", file == 3 ? kKeyLength : kDataLength, file);
  const suitegen::KeyFileCheck check =
      suitegen::checkKeyFile(dataPath("JXEW", 3), {.recordLength = kKeyLength, .highestRecord = 10});
  EXPECT_TRUE(check.ok()) << check.error;
  EXPECT_EQ(check.keys.size(), 6u);
  EXPECT_EQ(std::string(enginetest::storedRecord(dataPath("JXEW", 1), kDataLength, 6), 0, 6), "A00006");
}

TEST_F(FileGrowthTest, AGrowthRefusedWhileAnotherWorkstationHasTheFileOpenRestoresTheRegister) {
  // Keeps file 2 open until the end of the test, through all the checks below.
  testsupport::WorkstationClient other;
  // rfind with position 0 tests whether the reply begins with ok.
  ASSERT_EQ(other.send("open " + dataPath("JXEW", 2) + " 1").rfind("ok", 0), 0u);
  const std::string before = fileBytes(dataPath("JXEW", 2));
  AnsweringDialog dialog(150);
  clearShownErrors();
  // The answer 0 says that the growth as a whole failed, not that nothing changed: file 1 comes
  // first and keeps its 150.
  EXPECT_EQ(OfferFileExpansion("JXEW0101.DAT", 0, 1), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{"89/6:JXEW0102.DAT"});
  EXPECT_EQ(fileBytes(dataPath("JXEW", 2)), before);
  EXPECT_EQ(definition("JXEW", 1).grown, 150u);  // grown before its related file was refused
  // Set back from the 150 asked for, so that the register does not promise a size the file lacks.
  EXPECT_EQ(definition("JXEW", 2).requested, 100u);
  // The key file's turn comes after the related file, so it stays at its one record.
  EXPECT_EQ(definition("JXEW", 3).requested, 1u);
  expectRegisterAgreesWithFiles("JXEW", kDataLength, 1);
  expectRegisterAgreesWithFiles("JXEW", kDataLength, 2);
  expectRegisterAgreesWithFiles("JXEW", kKeyLength, 3);
}

TEST_F(FileGrowthTest, AFailureAtTheLastFileLeavesRegisterAndFilesInAgreement) {
  // The key file is the last to grow. With it gone, files 1 and 2 are already done when the
  // failure comes, and they keep their new size.
  std::filesystem::remove(dataPath("JXEW", 3));
  AnsweringDialog dialog(150);
  clearShownErrors();
  EXPECT_EQ(OfferFileExpansion("JXEW0101.DAT", 0, 1), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{"89/1:JXEW0103.DAT"});
  EXPECT_EQ(definition("JXEW", 3).requested, 1u);
  for (int file : {1, 2}) {
    EXPECT_EQ(definition("JXEW", file).grown, 150u);
    expectRegisterAgreesWithFiles("JXEW", kDataLength, file);
  }
}

TEST_F(FileGrowthTest, GrowFileShowsWhatStopsItWithTheFileName) {
  struct Case {
    const char* company;
    std::int16_t file;
    std::int16_t answer;
    const char* message;
  };
  // Company 02 has no register, so the message names the register file as not found. File 9 is
  // missing from a register that exists, which gives another message with that register's name.
  for (const Case& c :
       {Case{"02", 1, FS_NOT_FOUND, "89/1:JXEW02FR.DAT"}, Case{"01", 9, FS_NOT_REGISTERED, "89/37:JXEW01FR.DAT"}}) {
    clearShownErrors();
    // The list and the repeat text outlast a round, so both are emptied for each case to start
    // alike.
    clearErrorRepeatText();
    EXPECT_EQ(growFile("JXEW", c.company, c.file), c.answer) << c.message;
    EXPECT_EQ(shown(), std::vector<std::string>{c.message});
  }
}

TEST_F(FileGrowthTest, GrowFileRefusesASizeWhoseEndMarkPassesTheLargestRecordNumber) {
  const std::string before = fileBytes(dataPath("JXEW", 4));
  clearShownErrors();
  // File 4 asks for 2147483646 records and has reached 5. Its end mark would be record 2147483648,
  // one more than a signed 32-bit number can hold, so the growth is refused with the data file
  // unchanged and the request goes back to 5.
  EXPECT_EQ(growFile("JXEW", "01", 4), FS_DISK_FULL);
  EXPECT_EQ(shown(), std::vector<std::string>{"89/4:JXEW0104.DAT"});
  EXPECT_EQ(fileBytes(dataPath("JXEW", 4)), before);
  EXPECT_EQ(definition("JXEW", 4).requested, 5u);
}

TEST_F(FileGrowthTest, GrowFileWhoseFolderDoesNotResolveSetsTheRequestedCapacityBack) {
  clearShownErrors();
  EXPECT_EQ(growFile("JXEW", "01", 5), FS_NOT_FOUND);
  // This failure is told by the return value alone, unlike those of the tests above, which also
  // show a message.
  EXPECT_TRUE(shown().empty());
  // The 10 asked for is replaced by the 5 reached; the register would otherwise keep a request
  // that was not carried out.
  EXPECT_EQ(definition("JXEW", 5).requested, 5u);
}

TEST_F(FileGrowthTest, GrowFileWithNothingRequestedWritesOneSpareRecordAndTheEndMark) {
  ASSERT_EQ(growFile("JXEW", "01", 2), 0);  // requested and grown-to both 100
  // Even with no new records due, the end of the file is written: record 101 is the free spare,
  // 102 the end mark, and the length is 103 records or 3296 bytes.
  expectGrownRecords("JXEW", 2, kDataLength, 100, 100);
  EXPECT_EQ(definition("JXEW", 2).done, 1u);
  expectRegisterAgreesWithFiles("JXEW", kDataLength, 2);
}

}  // namespace
