/*
 * Opens and closes sets of files through a module's register and checks what ends up in the global
 * fileTable. A test usually describes a register with its data and key files in memory, has
 * writeFiles() put them on disk, and only then calls open() with a request list that ends in file
 * number 0. The list works both ways: opening writes slot numbers through its pointers, and
 * closeFileList takes the same list to give those uses back. Failures come back as negative
 * statuses, and the tests also check which messages were shown and that no entry stays open.
 */
#include "brimla/data/fileregister.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "brimla/data/datapath.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/recordio.h"
#include "tests/brimla/data/enginefixture.h"
#include "tools/suitegen/recordfile.h"
#include "tools/suitegen/registerfiles.h"

namespace {

using enginetest::defineEmpty;
using enginetest::EngineTest;
using enginetest::moduleRegister;
using enginetest::shownMessages;
using suitegen::FieldEntry;
using suitegen::FileDefinition;
using suitegen::RegisterFiles;

// A data file of 64-byte records with room for 20, its record layout the fields given.
FileDefinition dataFile(int number, std::vector<FieldEntry> fields) {
  // The layout goes into record set 2; set 1 stays empty unless a test fills it, as payroll()
  // does.
  return {.file = number, .kind = 'M', .recordLength = 64, .capacity = 20, .recordSet2 = std::move(fields)};
}

// A key file of 128-byte records with room for 20 nodes, its key the fields given.
FileDefinition keyFile(int number, std::vector<FieldEntry> key) {
  // A key file's fields go into record set 1, unlike those of a data file. Their order is the
  // order of the key's segments.
  return {.file = number, .kind = 'K', .recordLength = 128, .capacity = 20, .recordSet1 = std::move(key)};
}

class FileRegisterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::filesystem::create_directories(path("user"));
    std::filesystem::create_directories(path("system"));
    // Both values end in a slash, which matters because file names are appended directly and
    // getDataPath(0) is expected to return the user folder with its slash. The last argument makes
    // setenv replace the value a previous test in the process has set.
    setenv("AUSER", (folder() + "user/").c_str(), 1);
    setenv("AFILES", (folder() + "system/").c_str(), 1);
  }
  std::string userFolder() const { return folder() + "user/"; }
  // Covers registers in the user folder only; the one test that puts its register in the system
  // folder cannot use it.
  std::string registerPath(const std::string& company = "01") const {
    return userFolder() + "JXPR" + company + "FR.DAT";
  }

  // File 3: a data file with a primary key file 4 and a secondary key file 5, in the folder of the register.
  static RegisterFiles payroll(const std::string& folder = "user/", const std::string& company = "01") {
    RegisterFiles files = moduleRegister(folder, company);
    // The fields take 4 + 20 + 10 + 4 = 38 of the 64 bytes, and the two key segments 4 + 10 bytes
    // of hold area. The opening test derives its expected offsets from this layout, so a change
    // here must be carried over there.
    FileDefinition employees = dataFile(3, {{1, 'L', 4, 'P'}, {2, 'T', 20}, {3, 'T', 10, 'S'}, {4, 'F', 4}});
    // This list ties the key files to the data file. The definitions added below must agree with
    // it, since a listed number without a key file's definition makes the whole set unusable.
    employees.keyFiles = {{4, 'P'}, {5, 'S'}};
    employees.recordSet1 = {{1, 'L', 4}};
    defineEmpty(files, employees);
    defineEmpty(files, keyFile(4, {{1, 'L', 4}}));
    // Field 1 follows field 3 in the key, so records with the same text in field 3 still get
    // different keys as long as field 1 differs.
    defineEmpty(files, keyFile(5, {{3, 'T', 10}, {1, 'L', 4}}));
    return files;
  }
  // The register and its files, each in its folder of the test's.
  void writeFiles(const RegisterFiles& files) { files.write(folder()); }

  // Returns 0 or a negated status. The defaults ask for no exception and no report; the 0 passed
  // between report and allowTemplate keeps the index check on, so a test that wants to skip it
  // calls openFileSet directly.
  std::int16_t open(FileRequest* requests, BYTE noThrow = 1, BYTE report = 0, BYTE allowTemplate = 0,
                    const char* company = "01") {
    return openFileSet("JXPR", company, requests, noThrow, report, 0, allowTemplate);
  }

  // Counts reserved entries and files opened outside a set as well, so a result of 0 means the
  // whole table is free.
  int openEntries() const {
    int count = 0;
    for (const FileTableEntry& entry : fileTable) count += entry.isFree() ? 0 : 1;
    return count;
  }
};

TEST_F(FileRegisterTest, OpensAFileSetWithFieldTablesRecordBlocksAndKeyFiles) {
  writeFiles(payroll());
  // Preset to 99 because 0 is a valid slot: the first result could not be told from an unwritten
  // variable otherwise.
  std::int16_t data = 99, primary = 99, secondary = 99;
  // Each request gives a file number, an open mode and the place for the slot. The slots are
  // expected in request order, starting at the first free one.
  FileRequest requests[] = {{3, 1, &data}, {4, 1, &primary}, {5, 1, &secondary}, {0, 0, nullptr}};
  ASSERT_EQ(open(requests), 0);
  EXPECT_EQ(data, 0);
  EXPECT_EQ(primary, 1);
  EXPECT_EQ(secondary, 2);

  const FileTableEntry& entry = fileTable[data];
  EXPECT_EQ(entry.kind, 'M');
  EXPECT_EQ(entry.recordLength, 64);
  EXPECT_EQ(entry.fileNumber, 3);
  EXPECT_STREQ(entry.modulePrefix, "JXPR");
  EXPECT_STREQ(entry.company, "01");
  EXPECT_EQ(entry.openMode, 1);
  EXPECT_EQ(entry.useCount, 1);
  EXPECT_EQ(entry.currentRecord, -1);
  EXPECT_EQ(entry.keyFiles[0].fileNumber, 4);
  EXPECT_EQ(entry.keyFiles[0].kind, 'P');
  EXPECT_EQ(entry.keyFiles[1].fileNumber, 5);
  EXPECT_EQ(entry.keyFiles[1].kind, 'S');
  // File number 0 ends the list of key files, just as it ends a request list.
  EXPECT_EQ(entry.keyFiles[2].fileNumber, 0);
  EXPECT_STREQ(getFileName(data).GetString(), "JXPR0103.DAT");

  const FieldDescriptor* table = entry.fieldTable.get();
  unsigned char* buffer = entry.recordBlock.get();
  // The hold copies follow the 64-byte record within the same block.
  unsigned char* hold = buffer + 64;
  // Both sets begin at the buffer's first byte. Within set 2 the offsets are running sums of the
  // lengths: 0, 4, 24 and 34. Hold copies are packed separately, so field 3 has its copy at 4,
  // behind the 4 bytes of field 1.
  struct Expected {
    const char* name;
    std::int16_t number;
    unsigned char set;
    char type;
    unsigned char length;
    unsigned char* data;
    unsigned char* hold;
    char flag;
  } expected[] = {
      {"field 1 of set 1", 1, 1, 'L', 4, buffer, nullptr, 'X'},
      {"field 1 of set 2, held", 1, 2, 'L', 4, buffer, hold, 'P'},
      {"field 2", 2, 2, 'T', 20, buffer + 4, nullptr, 'X'},
      {"field 3, held", 3, 2, 'T', 10, buffer + 24, hold + 4, 'N'},
      {"field 4", 4, 2, 'F', 4, buffer + 34, nullptr, 'X'},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(table[i].fieldNumber, expected[i].number) << i;
    EXPECT_EQ(table[i].recordSet, expected[i].set) << i;
    EXPECT_EQ(table[i].type, expected[i].type) << i;
    EXPECT_EQ(table[i].length, expected[i].length) << i;
    EXPECT_EQ(table[i].data, expected[i].data) << i;
    EXPECT_EQ(table[i].hold, expected[i].hold) << i;
    EXPECT_EQ(table[i].keyFlag, expected[i].flag) << i;
  }
  // The entry behind the last field is the end marker, recognisable by number -1 and by 255 as
  // type and length.
  EXPECT_TRUE(table[5].isEnd());
  EXPECT_EQ(table[5].fieldNumber, -1);
  EXPECT_EQ(static_cast<unsigned char>(table[5].type), 255);
  EXPECT_EQ(table[5].length, 255);

  const FieldDescriptor* keyTable = fileTable[secondary].fieldTable.get();
  EXPECT_EQ(fileTable[secondary].kind, 'K');
  // A key file gets a field table but no record block, so its table serves to name the key's
  // segments in order.
  EXPECT_EQ(fileTable[secondary].recordBuffer(), nullptr);
  EXPECT_EQ(keyTable[0].fieldNumber, 3);
  EXPECT_EQ(keyTable[1].fieldNumber, 1);
  EXPECT_TRUE(keyTable[2].isEnd());
  EXPECT_TRUE(recentShownErrors().empty());
}

TEST_F(FileRegisterTest, FilesOpenForTheModuleAndCompanyAreSharedWithoutReadingTheRegister) {
  writeFiles(payroll());
  std::int16_t a = -1, b = -1;
  FileRequest first[] = {{3, 1, &a}, {4, 1, &b}, {0, 0, nullptr}};
  ASSERT_EQ(open(first), 0);
  // With the register gone, the second call can only succeed by reusing the entries that are
  // already open.
  std::filesystem::remove(registerPath());
  std::int16_t c = -1, d = -1;
  // The files are listed in the opposite order and with another mode, so entries must be matched
  // by file number and not by position.
  FileRequest second[] = {{4, 0, &c}, {3, 0, &d}, {0, 0, nullptr}};
  ASSERT_EQ(open(second), 0);
  EXPECT_EQ(c, b);
  EXPECT_EQ(d, a);
  EXPECT_EQ(fileTable[a].useCount, 2);
  EXPECT_EQ(fileTable[b].useCount, 2);

  // Closing gives back one use per listed file and sets the caller's slot variables to -1. The
  // entries go from 2 uses to 1 and stay open for the second list.
  ASSERT_EQ(closeFileList(first), 0);
  EXPECT_EQ(a, -1);
  EXPECT_FALSE(fileTable[d].isFree()) << "still used by the second set";
  EXPECT_EQ(fileTable[d].useCount, 1);
  ASSERT_EQ(closeFileList(second), 0);
  EXPECT_EQ(openEntries(), 0);
}

TEST_F(FileRegisterTest, AFileListedTwiceIsOpenedOnce) {
  writeFiles(payroll());
  std::int16_t a = -1, b = -1;
  FileRequest requests[] = {{3, 1, &a}, {3, 1, &b}, {0, 0, nullptr}};
  ASSERT_EQ(open(requests), 0);
  EXPECT_EQ(a, b);
  // Each listing counts as a use of its own, so the entry is released only after two uses are
  // given back; closing this same list does both.
  EXPECT_EQ(fileTable[a].useCount, 2);
  EXPECT_EQ(openEntries(), 1);
}

TEST_F(FileRegisterTest, ClosingTheLastUseGivesBackTheSlotsLocks) {
  writeFiles(payroll());
  std::int16_t a = -1, b = -1;
  FileRequest requests[] = {{3, 1, &a}, {3, 1, &b}, {0, 0, nullptr}};
  ASSERT_EQ(open(requests), 0);
  // Kept apart because closing the list resets a and b to -1, while the lock count is still asked
  // for afterwards.
  const std::int16_t slot = a;
  ASSERT_EQ(lockFileRecord(2, slot, false), FS_OK);
  // The same slot may lock a record again; the lock is then held twice, and closing has to give
  // back both holds.
  ASSERT_EQ(lockFileRecord(2, slot, false), FS_OK);
  std::int16_t other = -1;
  // A second slot on the same file, opened without the register, makes the lock visible: its
  // attempt is refused while the first slot holds record 2.
  ASSERT_EQ(openFile((userFolder() + "JXPR0103.DAT").c_str(), 1, other), FS_OK);
  EXPECT_EQ(lockRecord(2, 64, other), FS_LOCKED);
  ASSERT_EQ(closeFileList(requests), 0);
  EXPECT_EQ(heldLockCount(slot, 2), 0);
  EXPECT_EQ(lockRecord(2, 64, other), FS_OK);
}

TEST_F(FileRegisterTest, TheTemplateCompanyNeedsTheAllowFlag) {
  // The register for company 00 is on disk in the user folder, so with allowTemplate at 0 the
  // request is turned down although there is a register to find.
  writeFiles(payroll("user/", "00"));
  std::int16_t slot = -1;
  FileRequest requests[] = {{3, 1, &slot}, {0, 0, nullptr}};
  EXPECT_EQ(open(requests, 1, 0, 0, "00"), -FS_NOT_REGISTERED);
  EXPECT_TRUE(recentShownErrors().empty()) << "no-throw without report shows nothing";
  EXPECT_EQ(slot, -1);
}

TEST_F(FileRegisterTest, TheTemplateSetReservesEntriesWithoutFilesAndSkipsTheValidityMark) {
  RegisterFiles files = payroll("system/", "00");
  // For an ordinary company a missing mark fails the open with MSG_REGISTER_UNMARKED; the template
  // set must open without it.
  files.fileRegister().setValidityMark(std::nullopt);
  writeFiles(files);
  // Slot 0 is occupied, so the set has to start at slot 1. At the end this entry must still be
  // reserved, which shows that closing touches only the slots in the list.
  fileTable[0].fileMark = fileReservedMark;  // taken by someone else
  std::int16_t data = -1, key = -1;
  FileRequest requests[] = {{3, 1, &data}, {4, 1, &key}, {0, 0, nullptr}};
  ASSERT_EQ(open(requests, 1, 0, 1, "00"), 0);
  EXPECT_EQ(data, 1);
  EXPECT_EQ(key, 2);
  EXPECT_TRUE(fileTable[data].isReserved());
  // The entry is taken but has no file behind it, so fields can be put and read in memory without
  // a disk file being opened.
  EXPECT_EQ(fileTable[data].file, nullptr);
  std::int32_t value = 42;
  EXPECT_EQ(putField(2, 1, &value, data), FS_OK) << "the record block is there";
  ASSERT_EQ(closeFileList(requests), 0);
  EXPECT_TRUE(fileTable[1].isFree());
  EXPECT_TRUE(fileTable[0].isReserved());
}

TEST_F(FileRegisterTest, ARegisterWithoutItsValidityMarkAnswers708) {
  RegisterFiles files = payroll();
  files.fileRegister().setValidityMark(std::nullopt);
  writeFiles(files);
  std::int16_t slot = -1;
  FileRequest requests[] = {{3, 1, &slot}, {0, 0, nullptr}};
  // With report switched on the failure is shown as well as returned: the answer is the negated
  // number, the message the positive one.
  EXPECT_EQ(open(requests, 1, 1), -MSG_REGISTER_UNMARKED);
  ASSERT_EQ(recentShownErrors().size(), 1u);
  EXPECT_EQ(recentShownErrors()[0].message, MSG_REGISTER_UNMARKED);
  EXPECT_EQ(recentShownErrors()[0].routine, 102);
  EXPECT_EQ(recentShownErrors()[0].text, "JXPR01FR.DAT");
  EXPECT_EQ(openEntries(), 0);
}

// Sets byte `offset` of file `number`'s definition record in the written register.
void patchDefinition(const std::string& registerPath, int number, std::size_t offset, unsigned char byte) {
  std::string bytes = testsupport::readFile(registerPath);
  // Starts at record 3, the place of the first definition, and skips an incomplete record at the
  // end of the file.
  for (std::size_t at = 3 * registerRecordLength; at + registerRecordLength <= bytes.size();
       at += registerRecordLength) {
    // The file number is matched as two bytes, low byte first, and the high byte must be 0, so
    // this works for numbers up to 255. The first record that matches is the one changed.
    if (static_cast<unsigned char>(bytes[at]) != number || bytes[at + 1] != 0) continue;
    bytes[at + offset] = static_cast<char>(byte);
    testsupport::writeFile(registerPath, bytes);
    return;
  }
  // Reached when no record matched. It marks the test as failed, since otherwise the case would
  // run against an unchanged register.
  ADD_FAILURE() << "no definition of file " << number;
}

// Definitions that make no usable set (a file of another kind than 'M' or 'K', a key-file list naming a file
// that is no key file) fail it with 11, shown with routine 102 and the register's name, before any file opens.
TEST_F(FileRegisterTest, DefinitionsOfOtherKindsAndKeyFileListsNamingNoKeyFileAreRefusedWith11) {
  constexpr std::size_t kindOffset = 31;
  // The entries of the list are two bytes apart, so keyFilesOffset + 2 turns the second one from 5
  // into 9, a number the register does not define.
  constexpr std::size_t keyFilesOffset = 34;
  const struct Case {
    const char* name;
    int file;
    std::size_t offset;
    unsigned char byte;
  } cases[] = {
      {"a data file of kind 'X'", 3, kindOffset, 'X'},
      {"a data file of kind 0", 3, kindOffset, 0},
      {"a requested key file of kind 'S'", 4, kindOffset, 'S'},
      {"a listed key file that is a data file", 5, kindOffset, 'M'},
      {"a listed key file with no definition", 3, keyFilesOffset + 2, 9},
      {"a data file listing itself", 3, keyFilesOffset, 3},
  };
  for (const Case& c : cases) {
    // Written afresh for each case, so that the byte changed by the case before is undone.
    writeFiles(payroll());
    patchDefinition(registerPath(), c.file, c.offset, c.byte);
    // Needed for the count below: exactly one message must come from this case alone.
    clearShownErrors();
    std::int16_t data = -1, primary = -1;
    // File 5 is not requested, yet giving it another kind still refuses the set, because file 3
    // lists it as a key file.
    FileRequest requests[] = {{3, 1, &data}, {4, 1, &primary}, {0, 0, nullptr}};
    EXPECT_EQ(open(requests, 1, 1), -FS_FILE_ERROR) << c.name;
    ASSERT_EQ(recentShownErrors().size(), 1u) << c.name;
    EXPECT_EQ(recentShownErrors()[0].message, FS_FILE_ERROR) << c.name;
    EXPECT_EQ(recentShownErrors()[0].routine, 102) << c.name;
    EXPECT_EQ(recentShownErrors()[0].text, "JXPR01FR.DAT") << c.name;
    EXPECT_EQ(openEntries(), 0) << c.name;
    EXPECT_EQ(data, -1) << c.name;
  }
}

TEST_F(FileRegisterTest, ADamagedKeyFileRefusesTheSetAndClosesWhatItOpened) {
  RegisterFiles files = moduleRegister("user/");
  FileDefinition indexed = dataFile(3, {{1, 'L', 4, 'P'}});
  indexed.keyFiles = {{4, 'P'}};
  defineEmpty(files, indexed);
  // The 'Y' marks file 4 as damaged. File 3 comes first in the request and is in order, so the
  // refusal also has to undo an entry that is not at fault.
  defineEmpty(files, keyFile(4, {{1, 'L', 4}}), 'Y');
  writeFiles(files);
  std::int16_t data = -1, key = -1;
  FileRequest requests[] = {{3, 1, &data}, {4, 1, &key}, {0, 0, nullptr}};
  EXPECT_EQ(open(requests, 1, 1), -FS_INDEX_DAMAGED);
  EXPECT_EQ(openEntries(), 0);
  // The message names the damaged key file and not the register or the data file.
  EXPECT_EQ(recentShownErrors().back().text, "JXPR0104.DAT");
  EXPECT_EQ(data, -1);

  // The same list can be used again after the failure. The sixth argument, 1, skips the index
  // check, and the set opens although the file is still marked damaged.
  EXPECT_EQ(openFileSet("JXPR", "01", requests, 1, 0, 1, 0), 0) << "skipping the index check opens it";
}

TEST_F(FileRegisterTest, AFailureInThrowingModeClosesEverythingAndThrows) {
  writeFiles(payroll());
  std::int16_t plain = -1;
  // Opened outside any set, so that the test can tell closing the failed set from closing every
  // file.
  ASSERT_EQ(openFile(registerPath().c_str(), 0, plain), FS_OK);
  fileIoReady = 1;
  std::int16_t data = -1, missing = -1;
  // The register has no definition of file 9, so the call fails on the second request.
  FileRequest requests[] = {{3, 1, &data}, {9, 1, &missing}, {0, 0, nullptr}};
  try {
    open(requests, 0);
    FAIL() << "no exception";
  } catch (const filopnExcept& failure) {
    EXPECT_EQ(failure.status(), -FS_NOT_REGISTERED);
    // The exception carries the caller's own list, by address, so the handler can tell which
    // request failed; the list must outlive the throw.
    EXPECT_EQ(failure.requests(), requests);
  }
  EXPECT_EQ(openEntries(), 0) << "endfio closed every file of the process";
  EXPECT_EQ(fileIoReady, 0);
  std::vector<ShownError> shown = recentShownErrors();
  // The search shows its message first, without a text, and the report follows with the register's
  // name.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].message, FS_NOT_REGISTERED) << "the register search's own message";
  EXPECT_EQ(shown[0].text, "");
  EXPECT_EQ(shown[1].message, FS_NOT_REGISTERED);
  EXPECT_EQ(shown[1].text, "JXPR01FR.DAT");
}

TEST_F(FileRegisterTest, NoThrowModeWithoutReportShowsOnlyTheSearchesMessages) {
  writeFiles(payroll());
  std::int16_t shared = -1;
  FileRequest first[] = {{3, 1, &shared}, {0, 0, nullptr}};
  ASSERT_EQ(open(first), 0);
  std::int16_t data = -1, missing = -1;
  FileRequest requests[] = {{3, 1, &data}, {9, 1, &missing}, {0, 0, nullptr}};
  // The call takes a second use of the already open file 3 before it fails on file 9. Giving that
  // use back must bring the count to 1 and leave the file open for the first list.
  EXPECT_EQ(open(requests), -FS_NOT_REGISTERED);
  // Switching the report off silences only the report; the register search still shows its own
  // message.
  EXPECT_EQ(shownMessages(), std::vector<std::int16_t>{FS_NOT_REGISTERED});
  EXPECT_EQ(data, -1);
  EXPECT_EQ(fileTable[shared].useCount, 1) << "the failed call gives back the use it took";
  EXPECT_EQ(openEntries(), 1);
}

TEST_F(FileRegisterTest, ThirtyFieldsSpanTwoRecordsAndKeepTheirAddresses) {
  FileDefinition wide = dataFile(3, {});
  wide.recordLength = 200;
  // Fields 10, 20 and 30 are secondary key segments. The 30 fields take 150 of the 200 bytes.
  for (int n = 1; n <= 30; ++n) wide.recordSet2.push_back({n, 'T', 5, n % 10 == 0 ? 'S' : ' '});
  RegisterFiles files = moduleRegister("user/");
  defineEmpty(files, wide);
  writeFiles(files);
  std::int16_t slot = -1;
  FileRequest requests[] = {{3, 1, &slot}, {0, 0, nullptr}};
  ASSERT_EQ(open(requests), 0);
  const FileTableEntry& entry = fileTable[slot];
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(entry.fieldTable[i].fieldNumber, i + 1);
    // Field i starts at 5 * i counted from the block the entry has in the end, so pointers set
    // while the first record of fields was read must still be valid after the second.
    EXPECT_EQ(entry.fieldTable[i].data, entry.recordBlock.get() + 5 * i) << i;
  }
  // Hold copies are packed without gaps: the segments before it, fields 10 and 20, take 5 bytes
  // each.
  EXPECT_EQ(entry.fieldTable[29].hold, entry.recordBlock.get() + 200 + 10) << "the third key segment";
  EXPECT_TRUE(entry.fieldTable[30].isEnd());
}

TEST_F(FileRegisterTest, TheFieldRecordAtTheHighWaterMarkBelongsToTheFile) {
  RegisterFiles files = moduleRegister("user/");
  defineEmpty(files, dataFile(3, {{1, 'L', 4}, {2, 'T', 8}}));
  writeFiles(files);  // definition at 3, its fields at 4 = high-water mark
  std::int16_t slot = -1;
  FileRequest requests[] = {{3, 1, &slot}, {0, 0, nullptr}};
  ASSERT_EQ(open(requests), 0);
  // Both fields sit in the record at the mark itself, so a loop that stops before the mark would
  // find none.
  EXPECT_EQ(fileTable[slot].fieldTable[1].fieldNumber, 2);
  EXPECT_TRUE(fileTable[slot].fieldTable[2].isEnd());
}

// Each case puts one contradiction into an otherwise usable definition. The open must answer with
// a status and leave nothing open, because following the false number would write past the field
// table, the record or the hold area.
TEST_F(FileRegisterTest, BadRegistersAnswerAStatusInsteadOfOverrunning) {
  struct Case {
    const char* name;
    void (*lie)(FileDefinition&);  // applied to a data file 3 of one L field
  } cases[] = {
      {"more fields than counted",
       [](FileDefinition& d) {
         d.recordSet2.push_back({2, 'L', 4});
         // The list has two fields while the count promises one, so a table sized by the count is
         // too small for them.
         d.fieldCount = 1;
       }},
      {"negative field count", [](FileDefinition& d) { d.fieldCount = -2; }},
      {"fields beyond the record",
       [](FileDefinition& d) {
         d.recordLength = 20;
         // A field of 200 bytes in a record of 20.
         d.recordSet2 = {{1, 'T', 200}};
         d.unchecked = true;
       }},
      {"key segments beyond the hold area",
       [](FileDefinition& d) {
         d.recordSet2 = {{1, 'T', 10, 'P'}};
         // The key segment needs 10 bytes for its hold copy, and the definition grants 4.
         d.holdLength = 4;
       }},
      {"record shorter than a header", [](FileDefinition& d) { d.storedRecordLength = 8; }},
  };
  for (const Case& c : cases) {
    FileDefinition lying = dataFile(3, {{1, 'L', 4}});
    c.lie(lying);
    RegisterFiles files = moduleRegister("user/");
    if (lying.storedRecordLength) {
      files.define(lying);  // no data file can have such records
    } else {
      defineEmpty(files, lying);
    }
    writeFiles(files);
    std::int16_t slot = -1;
    FileRequest requests[] = {{3, 1, &slot}, {0, 0, nullptr}};
    EXPECT_EQ(open(requests), -FS_FILE_ERROR) << c.name;
    EXPECT_EQ(openEntries(), 0) << c.name;
  }
}

TEST_F(FileRegisterTest, MoreThanTwentyFiveFilesInOneRequestAreRefused) {
  // Indexed by file number, so element 0 stays unused. The size is fixed before the requests take
  // pointers to the elements; growing the vector later would leave those pointers dangling.
  std::vector<std::int16_t> slots(27, -1);
  std::vector<FileRequest> requests;
  RegisterFiles files = moduleRegister("user/");
  for (int n = 1; n <= 26; ++n) {
    defineEmpty(files, dataFile(n, {{1, 'L', 4}}));
    requests.push_back({static_cast<std::int16_t>(n), 0, &slots[n]});
  }
  writeFiles(files);
  requests.push_back({0, 0, nullptr});
  EXPECT_EQ(open(requests.data()), -FS_TOO_MANY_FILES);
  // The limit refuses the whole request; the first 25 files are not left open.
  EXPECT_EQ(openEntries(), 0);
  // The end marker replaces the 26th request, leaving 25, the largest number accepted.
  requests[25] = {0, 0, nullptr};
  EXPECT_EQ(open(requests.data()), 0) << "25 open";
}

TEST_F(FileRegisterTest, APathNumberPlacesTheFileInThePathTablesFolder) {
  std::filesystem::create_directories(path("elsewhere"));
  // The path number is the record number in this table. Record 1 names a folder that is not
  // created, so choosing the wrong record cannot open the file.
  suitegen::RecordFile table(pathRecordLength, 3);
  table.record(1).putBytes(0, folder() + "nowhere/");
  table.record(2).putBytes(0, folder() + "elsewhere/");
  table.write(folder() + "system/JXPATHTB.DAT");
  RegisterFiles files = moduleRegister("user/");
  FileDefinition placed = dataFile(3, {{1, 'L', 4}});
  placed.pathNumber = 2;
  // The data file is written to the folder the path table names, while the register stays in the
  // user folder. Looking beside the register would not find it.
  defineEmpty(files, placed, 'N', "elsewhere/");
  writeFiles(files);
  std::int16_t slot = -1;
  FileRequest requests[] = {{3, 1, &slot}, {0, 0, nullptr}};
  ASSERT_EQ(open(requests), 0);
  EXPECT_STREQ(fileTable[slot].file->GetFilePath().GetString(), (folder() + "elsewhere/JXPR0103.DAT").c_str());
}

TEST_F(FileRegisterTest, GetDataPathReadsThePathTable) {
  char destination[dataPathSize];
  // Path number 0 means the user folder and is answered before any path table exists.
  EXPECT_EQ(getDataPath(0, destination), FS_OK);
  EXPECT_EQ(std::string(destination), userFolder());
  EXPECT_EQ(getDataPath(1, destination), FS_NOT_FOUND) << "no path table";
  // Even on failure the destination receives a usable folder, so a caller that ignores the status
  // gets the user folder.
  EXPECT_EQ(std::string(destination), userFolder());

  suitegen::RecordFile table(pathRecordLength, 5);
  // Fills the record to its last byte, leaving no terminator in it; the function has to add one,
  // and the destination needs room for it beyond the record's length.
  table.record(1).putBytes(0, std::string(pathRecordLength, 'p'));
  table.record(2).putBytes(0, "/data/two/");
  table.write(folder() + "system/JXPATHTB.DAT");
  EXPECT_EQ(getDataPath(2, destination), FS_OK);
  EXPECT_EQ(std::string(destination), "/data/two/");
  EXPECT_EQ(getDataPath(1, destination), FS_OK);
  EXPECT_EQ(std::string(destination), std::string(pathRecordLength, 'p')) << "an unterminated record is cut at 52";
  // Only records 1 and 2 were written, so number 3 is not in use although the table was made with
  // room for more. This is answered with FS_OK and the user folder, unlike a missing table.
  EXPECT_EQ(getDataPath(3, destination), FS_OK);
  EXPECT_EQ(std::string(destination), userFolder()) << "above the high-water mark";
}

TEST_F(FileRegisterTest, EndfioClosesEveryEntryWhateverItsUseCount) {
  writeFiles(payroll());
  std::int16_t a = -1, b = -1;
  // File 3 is listed twice and so has two uses. A single endfio must free its entry all the same,
  // where giving back one use would leave it open.
  FileRequest requests[] = {{3, 1, &a}, {3, 1, &b}, {4, 1, &b}, {0, 0, nullptr}};
  ASSERT_EQ(open(requests), 0);
  fileIoReady = 1;
  endfio();
  EXPECT_EQ(openEntries(), 0);
  EXPECT_EQ(fileIoReady, 0);
}

}  // namespace
