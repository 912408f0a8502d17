/*
 * Drives the global fileTable through real files: a test writes a file into the fixture's folder,
 * opens it into a slot, then looks at the returned status, the entry itself or the bytes on disk.
 * Many expectations are literal slot numbers, so they need a table that starts out empty and hands
 * out its first free entry. Where a second workstation must hold or try a file, a
 * WorkstationClient takes text commands such as "open PATH 3" and answers "ok" with a number that
 * its "close" command needs.
 */
#include "brimla/data/filetable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "brimla/data/recordio.h"
#include "platform/core/fileapi.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/support/workstationclient.h"

namespace {

using enginetest::EngineTest;
using enginetest::openOrFail;
using testsupport::WorkstationClient;

class FileTableTest : public EngineTest {
 protected:
  // Returns the full path, ready to pass to an open. The default of 32 bytes serves tests that
  // need the file to exist but never look at its contents.
  std::string plainFile(const std::string& name, const std::string& bytes = std::string(32, 'a')) {
    testsupport::writeFile(path(name), bytes);
    return path(name);
  }
};

// Writes the identity straight into an entry that is already open, because openFile by itself
// leaves a plain file that getFileName cannot name. snprintf cuts text that is too long and still
// ends it with a zero byte.
void giveIdentity(std::int16_t slot, const char* prefix, const char* company, unsigned char number, char kind) {
  FileTableEntry& entry = fileTable[slot];
  std::snprintf(entry.modulePrefix, sizeof entry.modulePrefix, "%s", prefix);
  std::snprintf(entry.company, sizeof entry.company, "%s", company);
  entry.fileNumber = number;
  entry.kind = kind;
}

TEST_F(FileTableTest, TheTableHoldsTwoHundredFilesAndRefusesTheNextWithoutKeepingItOpen) {
  std::string shared = plainFile("SHARED.DAT");
  // Mode 0 shares with other mode 0 opens, so one file can fill slots 0 to 199.
  for (int i = 0; i < fileTableSize; ++i) {
    ASSERT_EQ(openOrFail(shared, 0), i);
  }
  std::string extra = plainFile("EXTRA.DAT");
  // Starts at a value that is neither -1 nor a likely answer, so the check below proves that the
  // refused open wrote -1 itself.
  std::int16_t slot = 7;
  EXPECT_EQ(openFile(extra.c_str(), 3, slot), FS_TOO_MANY_FILES);
  EXPECT_EQ(slot, -1);

  // Mode 3 is exclusive and succeeds only if no handle is left on the file, which makes it a probe
  // for a handle that the refused open failed to close.
  WorkstationClient other;
  EXPECT_EQ(other.send("open " + extra + " 3").substr(0, 2), "ok") << "the refused open still holds the file";

  ASSERT_EQ(closeFile(42), FS_OK);
  EXPECT_EQ(openOrFail(shared, 0), 42) << "the first free entry is taken";
}

// An entry can be taken without having a file open: the reserved mark alone makes the open skip
// slot 0 and use slot 1. Closing such an entry still answers FS_OK and frees it.
TEST_F(FileTableTest, AReservedEntryIsNotTakenByAnOpen) {
  fileTable[0].fileMark = fileReservedMark;
  EXPECT_EQ(openOrFail(plainFile("A.DAT"), 0), 1);
  EXPECT_EQ(closeFile(0), FS_OK);
  EXPECT_TRUE(fileTable[0].isFree());
}

TEST_F(FileTableTest, OpenAnswersTheCauseOfAFailure) {
  struct Case {
    const char* name;
    std::string path;
    FileStatus status;
  } cases[] = {
      {"empty path", "", FS_NOT_FOUND},
      {"blank path", "   ", FS_NOT_FOUND},
      {"missing file", path("MISSING.DAT"), FS_NOT_FOUND},
      {"missing folder", path("NOFOLDER/A.DAT"), FS_BAD_PATH},
      {"mode outside 0-3", plainFile("A.DAT"), FS_FILE_ERROR},
  };
  for (const Case& c : cases) {
    std::int16_t slot = 3;
    // Only the last case asks for mode 4. Its file exists, so the error can come from nothing but
    // the mode.
    std::int16_t mode = std::string(c.name) == "mode outside 0-3" ? 4 : 0;
    EXPECT_EQ(openFile(c.path.c_str(), mode, slot), c.status) << c.name;
    EXPECT_EQ(slot, -1) << c.name;
  }
  // A failed open must not leave an entry claimed, or repeated failures would use up the table.
  for (const FileTableEntry& entry : fileTable) EXPECT_TRUE(entry.isFree());
}

TEST_F(FileTableTest, CreateWithoutOverwriteLeavesAnExistingFileAlone) {
  std::string file = plainFile("KEEP.DAT", "contents");
  std::int16_t slot = 9;
  EXPECT_EQ(createFile(file.c_str(), false, 1, slot), FS_EXISTS);
  EXPECT_EQ(slot, -1);
  EXPECT_EQ(testsupport::readFile(file), "contents");

  // The same call with overwrite allowed empties the file. It gets slot 0, which shows that the
  // refused create above used up no entry.
  EXPECT_EQ(createFile(file.c_str(), true, 1, slot), FS_OK);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(testsupport::readFile(file), "");
  EXPECT_EQ(fileTable[0].openMode, 1);

  std::int16_t second = -1;
  EXPECT_EQ(createFile(path("NEW.DAT").c_str(), false, 3, second), FS_OK);
  EXPECT_EQ(second, 1);
}

TEST_F(FileTableTest, CreateOverAFileAnotherWorkstationHoldsAnswers7) {
  std::string file = plainFile("HELD.DAT", "contents");
  WorkstationClient other;
  // The client holds the file exclusively, and this must be in place before createFile runs. The
  // unchanged contents afterwards show that the refusal comes before anything is cut off.
  ASSERT_EQ(other.send("open " + file + " 3"), "ok 1");
  std::int16_t slot = 0;
  EXPECT_EQ(createFile(file.c_str(), true, 1, slot), FS_CREATE_LOCKED);
  EXPECT_EQ(testsupport::readFile(file), "contents");
}

TEST_F(FileTableTest, ASharedEntryStaysOpenUntilItsLastClose) {
  std::int16_t slot = openOrFail(plainFile("JXPR0103.DAT"), 1);
  giveIdentity(slot, "JXPR", "01", 3, 'M');
  // Stands for two users of one entry. The first close only lowers the count from 2 to 1 and keeps
  // the identity; the second one closes the file and resets the entry.
  fileTable[slot].useCount = 2;

  EXPECT_EQ(closeFile(slot), FS_OK);
  EXPECT_FALSE(fileTable[slot].isFree());
  EXPECT_EQ(fileTable[slot].useCount, 1);
  EXPECT_STREQ(getFileName(slot).GetString(), "JXPR0103.DAT");

  EXPECT_EQ(closeFile(slot), FS_OK);
  const FileTableEntry& entry = fileTable[slot];
  EXPECT_TRUE(entry.isFree());
  EXPECT_EQ(entry.file, nullptr);
  // A free entry is not all zeros: file number, record length and the key file references go back
  // to 255, while kind and mode go back to 0.
  EXPECT_EQ(entry.fileNumber, 255);
  EXPECT_EQ(entry.recordLength, 255);
  EXPECT_EQ(entry.kind, 0);
  EXPECT_EQ(entry.openMode, 0);
  EXPECT_STREQ(entry.modulePrefix, "");
  for (const KeyFileRef& key : entry.keyFiles) EXPECT_EQ(key.fileNumber, 255);
}

// The use count matters only for an entry with an identity. This one has none, so a single close
// frees it although the count says 3.
TEST_F(FileTableTest, APlainFileClosesAtOnceWhateverItsCount) {
  std::int16_t slot = openOrFail(plainFile("PLAIN.DAT"), 1);
  fileTable[slot].useCount = 3;
  EXPECT_EQ(closeFile(slot), FS_OK);
  EXPECT_TRUE(fileTable[slot].isFree());
}

TEST_F(FileTableTest, ClosingGivesBackTheSlotsRecordLocks) {
  std::string file = plainFile("LOCKS.DAT", std::string(400, 'x'));
  std::int16_t slot = openOrFail(file, 1);
  ASSERT_EQ(lockRecord(2, 100, slot), FS_OK);
  // Locking the same record twice leaves more than one hold to give back, so a close that released
  // just one would still show in the count below.
  ASSERT_EQ(lockRecord(2, 100, slot), FS_OK);
  ASSERT_EQ(closeFile(slot), FS_OK);
  std::int16_t again = openOrFail(file, 1);
  // The reopened file has to land in the same slot, because lock counts are looked up by slot and
  // record number.
  ASSERT_EQ(again, slot);
  EXPECT_EQ(heldLockCount(again, 2), 0) << "a new file in the slot must not inherit the old locks";
}

TEST_F(FileTableTest, FindOpenFileWithCompany00MatchesAnyCompany) {
  std::string file = plainFile("F.DAT");
  std::int16_t first = openOrFail(file, 0);
  std::int16_t second = openOrFail(file, 0);
  std::int16_t third = openOrFail(file, 0);
  giveIdentity(first, "JXPR", "02", 5, 'M');
  giveIdentity(second, "JXPR", "01", 5, 'M');
  giveIdentity(third, "JXAR", "01", 5, 'M');

  // Slots first and second both match here, and the lower slot wins. With company "01" the first
  // slot, which has "02", is passed over.
  EXPECT_EQ(findOpenFile("JXPR", "00", 5), first);
  EXPECT_EQ(findOpenFile("JXPR", "01", 5), second);
  EXPECT_EQ(findOpenFile("JXAR", "00", 5), third);
  EXPECT_EQ(findOpenFile("JXPR", "03", 5), -1);
  EXPECT_EQ(findOpenFile("JXPR", "01", 6), -1);
}

TEST_F(FileTableTest, FileNamesAreMadeFreshForEachCall) {
  std::int16_t a = openOrFail(plainFile("A.DAT"), 0);
  std::int16_t b = openOrFail(plainFile("B.DAT"), 0);
  giveIdentity(a, "JXPR", "01", 7, 'M');
  giveIdentity(b, "JXAR", "12", 42, 'K');
  // Both names are fetched before either is compared, so a buffer shared between calls would show
  // up as the second name in the first string. The file number fills two digits: 7 gives "07" in
  // JXPR0107.DAT.
  CString first = getFileName(a);
  CString second = getFileName(b);
  EXPECT_STREQ(first.GetString(), "JXPR0107.DAT");
  EXPECT_STREQ(second.GetString(), "JXAR1242.DAT");
  std::int16_t plain = openOrFail(plainFile("C.DAT"), 0);
  EXPECT_STREQ(getFileName(plain).GetString(), "Unknown File");
  EXPECT_STREQ(getFileName(-1).GetString(), "Unknown File");
}

TEST_F(FileTableTest, SlotsOutsideTheTableAnswer11FromEveryOperation) {
  unsigned char buffer[64] = {};
  FileHeader header;
  using Operation = std::function<FileStatus(std::int16_t)>;
  const std::pair<const char*, Operation> operations[] = {
      {"closeFile", [](std::int16_t s) { return closeFile(s); }},
      {"seekFile", [](std::int16_t s) { return seekFile(s, 0); }},
      {"readRecord", [&](std::int16_t s) { return readRecord(buffer, 1, 16, s, true); }},
      {"writeRecord", [&](std::int16_t s) { return writeRecord(buffer, 1, 16, s); }},
      {"lockRecord", [](std::int16_t s) { return lockRecord(1, 16, s); }},
      {"unlockRecord", [](std::int16_t s) { return unlockRecord(1, 16, s); }},
      {"lockRecordWait", [](std::int16_t s) { return lockRecordWait(1, 16, s, true); }},
      {"lockFileRecord", [](std::int16_t s) { return lockFileRecord(1, s, true); }},
      {"unlockFileRecord", [](std::int16_t s) { return unlockFileRecord(1, s); }},
      {"hoverRecord", [](std::int16_t s) { return hoverRecord(1, 16, s, true); }},
      {"hoverFileRecord", [](std::int16_t s) { return hoverFileRecord(1, s, true); }},
      {"readFileHeader", [&](std::int16_t s) { return readFileHeader(header, s); }},
      {"saveFileHeader", [&](std::int16_t s) { return saveFileHeader(header, s); }},
      {"writeFileHeader", [&](std::int16_t s) { return writeFileHeader(header, s); }},
  };
  // The two values lie just outside the valid range of 0 to 199, one on each side.
  for (std::int16_t slot : {std::int16_t{-1}, std::int16_t{200}}) {
    for (const auto& [name, operation] : operations) {
      EXPECT_EQ(operation(slot), FS_FILE_ERROR) << name << " slot " << slot;
    }
  }
}

TEST_F(FileTableTest, FileExceptionCausesMapToStatuses) {
  // Access denied, a sharing violation and a lock violation share FS_LOCKED, so a caller cannot
  // tell them apart by status. Causes without a status of their own become FS_FILE_ERROR.
  const std::pair<int, FileStatus> causes[] = {
      {CFileException::none, FS_FILE_ERROR},
      {CFileException::genericException, FS_FILE_ERROR},
      {CFileException::fileNotFound, FS_NOT_FOUND},
      {CFileException::badPath, FS_BAD_PATH},
      {CFileException::tooManyOpenFiles, FS_TOO_MANY_FILES},
      {CFileException::accessDenied, FS_LOCKED},
      {CFileException::invalidFile, FS_FILE_ERROR},
      {CFileException::badSeek, FS_FILE_ERROR},
      {CFileException::hardIO, FS_FILE_ERROR},
      {CFileException::sharingViolation, FS_LOCKED},
      {CFileException::lockViolation, FS_LOCKED},
      {CFileException::diskFull, FS_DISK_FULL},
      {CFileException::endOfFile, FS_SHORT_READ},
  };
  for (const auto& [cause, status] : causes) EXPECT_EQ(mapFileExceptionCause(cause), status) << cause;
}

TEST_F(FileTableTest, SeekAndRemove) {
  std::string file = plainFile("SEEK.DAT", "0123456789");
  std::int16_t slot = openOrFail(file, 1);
  ASSERT_EQ(seekFile(slot, 6), FS_OK);
  char bytes[3] = {};
  // Record number -1 reads from the current position, here byte 6, where the seek left it. The
  // third byte of the buffer stays zero and ends the string.
  ASSERT_EQ(readRecord(bytes, -1, 2, slot, false), FS_OK);
  EXPECT_EQ(std::string(bytes), "67");
  EXPECT_EQ(seekFile(slot, -1), FS_FILE_ERROR);

  EXPECT_EQ(removeFile(path("MISSING.DAT").c_str()), FS_NOT_FOUND);
  // The file is closed before it is removed, since an open handle could make the removal fail.
  ASSERT_EQ(closeFile(slot), FS_OK);
  EXPECT_EQ(removeFile(file.c_str()), FS_OK);
  EXPECT_EQ(GetFileAttributes(file.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Open modes of two workstations on one file: the second open succeeds or answers 6 as Windows' share
// rules decide (0 read sharing all; 1 read-write sharing all; 2 read-write sharing reading; 3 exclusive).
TEST_F(FileTableTest, OpenModesShareAsWindowsDoesAcrossWorkstations) {
  // A pair is allowed only if each side's sharing permits the other's access. Held 2 and opened 0
  // works, as the second open only reads; held 1 and opened 2 fails, as the holder can write while
  // mode 2 lets others only read. The table is therefore symmetric.
  const bool allowed[4][4] = {
      // second open in mode:  0      1      2      3        first held in mode
      {true, true, true, false},     // 0
      {true, true, false, false},    // 1
      {true, false, false, false},   // 2
      {false, false, false, false},  // 3
  };
  std::string file = plainFile("SHARE.DAT");
  WorkstationClient other;
  for (int held = 0; held < 4; ++held) {
    std::string opened = other.send("open " + file + " " + std::to_string(held));
    ASSERT_EQ(opened.substr(0, 3), "ok ");
    for (int mode = 0; mode < 4; ++mode) {
      std::int16_t slot = -1;
      FileStatus status = openFile(file.c_str(), static_cast<std::int16_t>(mode), slot);
      EXPECT_EQ(status, allowed[held][mode] ? FS_OK : FS_LOCKED) << "held " << held << ", opened " << mode;
      // Closed at once, so the next mode is tried against the client's handle alone.
      if (slot >= 0) closeFile(slot);
    }
    ASSERT_EQ(other.send("close " + opened.substr(3)), "ok");
  }
}

TEST_F(FileTableTest, OpenModesShareTheSameWayBetweenTwoOpensOfOneProcess) {
  std::string file = plainFile("SELF.DAT");
  std::int16_t exclusive = openOrFail(file, 3);
  std::int16_t slot = -1;
  EXPECT_EQ(openFile(file.c_str(), 0, slot), FS_LOCKED);
  closeFile(exclusive);
  std::int16_t reading = openOrFail(file, 2);
  EXPECT_EQ(openFile(file.c_str(), 0, slot), FS_OK);
  // The reader must go first; then only the handle in mode 2 can cause the refusal of mode 1
  // below.
  closeFile(slot);
  EXPECT_EQ(openFile(file.c_str(), 1, slot), FS_LOCKED);
  closeFile(reading);
}

TEST_F(FileTableTest, HeaderBytesAreBigEndian) {
  // Each field has bytes that reveal a wrong order or a lost sign: 0x01020304 must be stored as 1,
  // 2, 3, 4, and -2 as FF FF FF FE.
  FileHeader header{1, 0x01020304, 0x7FFFFFFF, -2};
  unsigned char bytes[fileHeaderSize];
  header.toBytes(bytes);
  const unsigned char expected[fileHeaderSize] = {0,    0,    0,    1,    1,    2,    3,    4,
                                                  0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE};
  EXPECT_EQ(std::memcmp(bytes, expected, fileHeaderSize), 0);
  FileHeader back = FileHeader::fromBytes(expected);
  EXPECT_EQ(back.nextFree, 1);
  EXPECT_EQ(back.activeCount, 0x01020304);
  EXPECT_EQ(back.capacity, 0x7FFFFFFF);
  EXPECT_EQ(back.highWater, -2);
}

}  // namespace
