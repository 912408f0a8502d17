// suitegen rebuild-keys: every damage that check finds is mended (check passes, the engine finds every
// record through both key files), the key files keep their shape and capacity where their headers tell
// them, a set that anyone else has open is refused, and a rebuild that cannot be built writes nothing.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/recordop.h"
#include "tests/support/workstationclient.h"
#include "tests/tools/repair/companyfixture.h"
#include "tools/suitegen/btreecheck.h"

namespace {

using repairtest::CompanyTest;
using repairtest::Damage;
using testsuitegen::Outcome;

// Runs the rebuild-keys command on small file sets in a temporary folder and judges it by its exit
// code and text, by the check command, and by searches through the engine itself. A test writes a
// company, damages it through key file settings or patched bytes, runs the command and reads the
// files back. Where a rebuild must fail, allBytes() is taken before and after and the two have to
// be equal. The engine's files are closed again before suitegen is run on the same set, because a
// file held open elsewhere makes the rebuild refuse.
const std::vector<std::string> kFiles = {"JXPR01FR.DAT", "JXPR0101.DAT", "JXPR0102.DAT", "JXPR0103.DAT"};

class RebuildTest : public CompanyTest {
 protected:
  // Takes the files in the fixed order of kFiles, the register among them, so that comparing two
  // snapshots covers keys, data and register at once. A file that is not listed in kFiles could
  // change unnoticed.
  std::vector<std::string> allBytes() const {
    std::vector<std::string> bytes;
    for (const std::string& name : kFiles) bytes.push_back(bytesOf(name));
    return bytes;
  }

  // Opens the company's set through the engine, damage check included, and searches every record in use
  // by its number (key file 2) and its name (key file 3).
  void expectEngineFindsEveryRecord() {
    // openFileSet fills these slots in through the pointers of the request list; the searches are
    // then given the slot, not the file number. An ASSERT that fails in here leaves this helper
    // alone, and the calling test goes on.
    std::int16_t data = -1;
    std::int16_t primary = -1;
    std::int16_t secondary = -1;
    // The entry with file number 0 and a null pointer ends the list. The same list is handed to
    // closeFileList at the end, so it has to live until then. The middle value is 0 here, where
    // nothing is written, and 1 in the test that adds and deletes.
    FileRequest requests[] = {{1, 0, &data}, {2, 0, &primary}, {3, 0, &secondary}, {0, 0, nullptr}};
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 0, 0, 0), 0);
    for (const repairtest::Row& row : repairtest::rowsInUse()) {
      unsigned char key[2 * maxKeyLength] = {};
      std::memcpy(key, row.number.data(), row.number.size());
      EXPECT_EQ(searchKey(key, 6, searchExact, primary), static_cast<std::int32_t>(row.record)) << row.number;
      // The name key is 10 bytes filled up with blanks, so the blanks go in first; they also wipe
      // the six digits of the number left in the buffer. With zeros behind a shorter name the
      // exact search would look for a different key.
      std::memset(key, ' ', 10);
      std::memcpy(key, row.name.data(), row.name.size());
      EXPECT_EQ(searchKey(key, 10, searchExact, secondary), static_cast<std::int32_t>(row.record)) << row.name;
    }
    closeFileList(requests);
  }
};

class RebuildDamage : public RebuildTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(RebuildDamage, MendsItSoThatCheckPassesAndTheEngineFindsEveryRecord) {
  const Damage& damage = GetParam();
  writeCompany(damage.primaryKeys, damage.secondaryIndex);
  // An empty file name means that the damage lies wholly in the key file descriptions given to
  // writeCompany, and there are no bytes to patch.
  if (!damage.patchedFile.empty()) patch(damage.patchedFile, damage.offset, damage.bytes);
  const Outcome rebuild = suitegen({"rebuild-keys", "JXPR", "01"});
  ASSERT_EQ(rebuild.exitCode, 0) << rebuild.errors;
  EXPECT_EQ(rebuild.errors, "");
  const Outcome check = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_EQ(repairtest::faultLines(check.output), std::vector<std::string>{});
  expectEngineFindsEveryRecord();
}

// The damage's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Rebuild, RebuildDamage, ::testing::ValuesIn(repairtest::companyDamages()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Three damages at once: key file 2 lacks the key of record 5, key file 3 carries the damage flag,
// and the data header has next-free 0 and active count 9. The expected text gives the old header
// values after "was". Six records in use up to high-water mark 7 leave one free, record 3, which
// next-free has to name again. Six keys do not fit one node of four, hence a root with two nodes
// below it: 3 nodes, 2 levels.
TEST_F(RebuildTest, OfOneDataFileSaysWhatItWrote) {
  writeCompany(repairtest::primaryKeyFile("keys-per-node 4", {5}), "damage-flag \"Y\"");
  patch("JXPR0101.DAT", 0, repairtest::big32(0));
  patch("JXPR0101.DAT", 4, repairtest::big32(9));
  const Outcome rebuild = suitegen({"rebuild-keys", "JXPR", "01", "1"});
  EXPECT_EQ(rebuild.exitCode, 0) << rebuild.errors;
  EXPECT_EQ(rebuild.output,
            "JXPR0102.DAT: rebuilt from JXPR0101.DAT: 6 keys in 3 nodes, 2 levels (4 keys a node, 8 levels at most, "
            "capacity 8)\n"
            "JXPR0103.DAT: rebuilt from JXPR0101.DAT: 6 keys in 3 nodes, 2 levels (4 keys a node, 8 levels at most, "
            "capacity 8)\n"
            "JXPR0101.DAT: header next-free 3, active count 6, capacity 12, high-water mark 7 (was next-free 0, "
            "active count 9, capacity 12, high-water mark 7)\n");
  // The data header is four big-endian 32-bit values: next-free at 0, active count at 4, capacity
  // at 8 and high-water mark at 12. Comparing the bytes proves that the header was written as the
  // output says.
  const std::string data = bytesOf("JXPR0101.DAT");
  EXPECT_EQ(data.substr(0, 16), repairtest::big32(3) + repairtest::big32(6) + repairtest::big32(12) +
                                    repairtest::big32(7));
}

TEST_F(RebuildTest, LeavesFilesThatTheEngineAddsToAndDeletesFromInStep) {
  writeCompany(repairtest::primaryKeyFile("keys-per-node 4", {5}), "damage-flag \"Y\"");
  // Lowers the high-water mark to 2, below records 4, 5 and 6, which hold rows. The adds that
  // follow work on the header as the rebuild left it, so a mark still at 2 would no longer agree
  // with the records in use.
  patch("JXPR0101.DAT", 12, repairtest::big32(2));
  ASSERT_EQ(suitegen({"rebuild-keys", "JXPR", "01"}).exitCode, 0);
  std::int16_t data = -1;
  std::int16_t primary = -1;
  std::int16_t secondary = -1;
  FileRequest requests[] = {{1, 1, &data}, {2, 1, &primary}, {3, 1, &secondary}, {0, 0, nullptr}};
  ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 0, 0, 0), 0);
  std::vector<std::int32_t> added;
  // Sixteen bytes are copied: six digits and a name filled with blanks to ten, without the
  // string's closing zero. The last number, 000005, is lower than the three before it, so the keys
  // do not arrive in ascending order.
  for (const char* fields : {"000080GUS       ", "000090HAL       ", "000100IDA       ", "000005ABE       "}) {
    std::memcpy(fileTable[data].recordBuffer(), fields, 16);
    // recordOp takes the record number by reference and, for an add, puts the number it chose
    // there; that is why it is collected afterwards. The delete below names its record in the same
    // argument.
    std::int32_t record = 0;
    ASSERT_EQ(recordOp(2, record, data, 'A'), FS_OK) << fields;
    added.push_back(record);
  }
  std::int32_t deleted = 2;
  ASSERT_EQ(recordOp(2, deleted, data, 'D'), FS_OK);
  unsigned char key[2 * maxKeyLength] = {};
  std::memcpy(key, "000005", 6);
  // The number 000005 was added last, so its record is the last one collected. Number 000020
  // belonged to the deleted record 2, and -33 is the search's answer for a key that is gone.
  EXPECT_EQ(searchKey(key, 6, searchExact, primary), added.back());
  std::memcpy(key, "000020", 6);
  EXPECT_EQ(searchKey(key, 6, searchExact, primary), -33);
  closeFileList(requests);
  const Outcome check = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  // Six rows, four adds and one delete make 9, both in the header's count and in the records
  // themselves.
  EXPECT_NE(check.output.find("ok    JXPR0101.DAT active count 9, records in use 9\n"), std::string::npos)
      << check.output;
}

// The shape a rebuilt key file 2 gets from a header that was loaded with 3 keys a node and 5 levels at most.
struct Shape {
  const char* name;
  std::size_t offset;  // a patch of key file 2's header; 0: none
  std::string bytes;
  // From here on the fields are what the rebuilt header must hold, not what is patched in.
  std::size_t keysPerNode;
  std::size_t maxLevels;
  std::uint32_t capacity;
};

// GoogleTest finds this overload through the parameter's namespace and prints the name for a
// failing case; without it the report would show the struct's raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class RebuildShape : public RebuildTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(RebuildShape, ComesFromTheHeaderWhereItReadsElseFromTheRegister) {
  const Shape& shape = GetParam();
  writeCompany(repairtest::primaryKeyFile("keys-per-node 3 max-levels 5", {5}));
  // Offset 0 stands for "no patch", so a case cannot damage the first field of the header.
  if (shape.offset != 0) patch("JXPR0102.DAT", shape.offset, shape.bytes);
  const std::string endMark(64, '\x1a');
  // Adds two records behind what the encoder wrote, one starting with six 0xFF bytes and one full
  // of 0x1A. The rebuild has to keep the file's length and leave that last record in place, even
  // when the capacity it settles on is smaller than the file.
  append("JXPR0102.DAT", std::string(6, '\xff') + std::string(58, '\0') + endMark);
  const std::size_t size = bytesOf("JXPR0102.DAT").size();
  ASSERT_EQ(suitegen({"rebuild-keys", "JXPR", "01"}).exitCode, 0);
  const std::string rebuilt = bytesOf("JXPR0102.DAT");
  EXPECT_EQ(rebuilt.size(), size);
  EXPECT_EQ(rebuilt.substr(rebuilt.size() - 64), endMark);
  suitegen::KeyFileCheckOptions options;
  options.recordLength = 64;
  // The header and eight records make 9 * 64 = 576 bytes; the records appended above are kept out
  // of the tree check.
  const suitegen::KeyFileCheck check = suitegen::checkKeyFileBytes(rebuilt.substr(0, 9 * 64), options);
  ASSERT_TRUE(check.ok()) << check.error;
  EXPECT_EQ(check.header.keysPerNode, shape.keysPerNode);
  EXPECT_EQ(check.header.maxLevels, shape.maxLevels);
  EXPECT_EQ(check.header.capacity, shape.capacity);
  EXPECT_EQ(check.header.damageFlag, 'N');
  // The description left out record 5, so a full count shows that the keys came from the data file
  // and not from the old tree.
  EXPECT_EQ(check.keys.size(), repairtest::rowsInUse().size());
  expectEngineFindsEveryRecord();
}

// A bad key length, node size or level count discards the whole shape: with keys per node 0 the
// intact level count 5 is dropped too, and the register's 4 and 8 are used. A bad capacity is
// replaced alone, by the register's 8, while 3 and 5 stay. Eleven keys of 10 bytes are 110 bytes
// and cannot fit a 64-byte record, and 0xFFFFFFF0 is -16 when read as signed. A capacity of 6 is
// smaller than the register's but fits the file, so it is kept.
INSTANTIATE_TEST_SUITE_P(
    Rebuild, RebuildShape,
    ::testing::Values(Shape{"HeaderThatReads", 0, "", 3, 5, 8},
                      Shape{"KeysPerNodeZero", 24, repairtest::big16(0), 4, 8, 8},
                      Shape{"KeysPerNodeAboveEleven", 24, repairtest::big16(12), 4, 8, 8},
                      Shape{"KeysPerNodeWhoseNodeOverrunsTheRecord", 24, repairtest::big16(11), 4, 8, 8},
                      Shape{"MaxLevelsAboveEight", 26, repairtest::big16(9), 4, 8, 8},
                      Shape{"MaxLevelsZero", 26, repairtest::big16(0), 4, 8, 8},
                      Shape{"KeyLengthNotTheRegisters", 22, repairtest::big16(14), 4, 8, 8},
                      Shape{"CapacityZero", 8, repairtest::big32(0), 3, 5, 8},
                      Shape{"CapacityBeyondTheFile", 8, repairtest::big32(100), 3, 5, 8},
                      Shape{"CapacityNegative", 8, repairtest::big32(0xFFFFFFF0u), 3, 5, 8},
                      Shape{"SmallerCapacityThatFits", 8, repairtest::big32(6), 3, 5, 6}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RebuildTest, OfAKeyFileCutShortTakesItsShapeAndCapacityFromTheRegister) {
  writeCompany(repairtest::primaryKeyFile("keys-per-node 3"));
  // Twenty bytes end before the key length at offset 22, so the header has no shape left to read.
  // The rebuilt file therefore has 4 keys a node, not the 3 it was written with, and grows to a
  // header and eight records.
  testsupport::writeFile(userFile("JXPR0102.DAT"), bytesOf("JXPR0102.DAT").substr(0, 20));
  const Outcome before = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(before.exitCode, 1);
  ASSERT_EQ(suitegen({"rebuild-keys", "JXPR", "01"}).exitCode, 0);
  const std::string rebuilt = bytesOf("JXPR0102.DAT");
  EXPECT_EQ(rebuilt.size(), 9u * 64u);
  const suitegen::KeyFileCheck check = suitegen::checkKeyFileBytes(rebuilt);
  ASSERT_TRUE(check.ok()) << check.error;
  EXPECT_EQ(check.header.keysPerNode, 4);
  EXPECT_EQ(check.header.capacity, 8u);
  EXPECT_EQ(suitegen({"check", "JXPR", "01"}).exitCode, 0);
  expectEngineFindsEveryRecord();
}

TEST_F(RebuildTest, OfThreeHundredRecordsGivesTreesTheEngineSearches) {
  std::string description =
      "register user/JXPR02FR.DAT\n"
      "  define 1 kind M length 32 capacity 320\n"
      "    keys 2 P\n"
      "    set 2\n"
      "      field 1 L 4 P\n";
  for (int record = 1; record <= 300; ++record) {
    // Multiplying by 7 modulo 1000 gives 300 different keys, since 7 and 1000 share no factor, and
    // the keys do not follow the record order: record 142 gets 994 and record 143 gets 1.
    description += "    row " + std::to_string(record) + " 1 " + std::to_string(record * 7 % 1000) + "\n";
  }
  // The key file is described without a single key, so all 300 that check counts must have come
  // from the data file. At 3 keys a node they need at least 100 nodes, within the capacity of 200.
  description +=
      "  define 2 kind K length 64 capacity 200\n"
      "    set 1\n"
      "      field 1 L 4\n"
      "    index keys-per-node 3 damage-flag \"Y\"\n";
  describe(description);
  ASSERT_EQ(suitegen({"rebuild-keys", "JXPR", "02"}).exitCode, 0);
  const Outcome check = suitegen({"check", "JXPR", "02"});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("ok    JXPR0202.DAT keys: 300 keys, one for each record in use\n"), std::string::npos);
  std::int16_t data = -1;
  std::int16_t numbers = -1;
  FileRequest requests[] = {{1, 0, &data}, {2, 0, &numbers}, {0, 0, nullptr}};
  ASSERT_EQ(openFileSet("JXPR", "02", requests, 1, 0, 0, 0), 0);
  for (std::uint32_t record = 1; record <= 300; ++record) {
    unsigned char key[2 * maxKeyLength] = {};
    // The key is searched as the four big-endian bytes that the data field holds, not as digits.
    const std::string number = repairtest::big32(record * 7 % 1000);
    std::memcpy(key, number.data(), 4);
    ASSERT_EQ(searchKey(key, 4, searchExact, numbers), static_cast<std::int32_t>(record));
  }
  closeFileList(requests);
}

TEST_F(RebuildTest, ThatCannotBeBuiltWritesNothing) {
  // Three keys fill one level; the six records in use need two, more than this header allows.
  writeCompany(repairtest::primaryKeyFile("keys-per-node 4 max-levels 1", {4, 5, 6}), "damage-flag \"Y\"");
  // The wrong active count and the flag on key file 3 could both be mended although key file 2
  // cannot. Unchanged bytes therefore prove that the whole set is worked out before anything is
  // written.
  patch("JXPR0101.DAT", 4, repairtest::big32(9));
  const std::vector<std::string> before = allBytes();
  const Outcome rebuild = suitegen({"rebuild-keys", "JXPR", "01"});
  EXPECT_EQ(rebuild.exitCode, 1);
  EXPECT_EQ(rebuild.output, "");
  EXPECT_EQ(rebuild.errors, "suitegen: JXPR0102.DAT: the 6 keys need 2 levels, more than the maximum 1; nothing was "
                            "rebuilt\n");
  EXPECT_EQ(allBytes(), before);
}

// A register whose record length of one file cannot hold what the file must.
struct ShortRecord {
  const char* name;
  std::uint32_t definitionRecord;  // 3: data file 1, 5: key file 2
  std::uint16_t recordLength;
  // The part of the message between the program's name and the closing "nothing was rebuilt".
  std::string error;
};

void PrintTo(const ShortRecord& bad, std::ostream* out) { *out << bad.name; }

class RebuildShortRecord : public RebuildTest, public ::testing::WithParamInterface<ShortRecord> {};

TEST_P(RebuildShortRecord, IsAFailureThatWritesNothing) {
  const ShortRecord& bad = GetParam();
  writeCompany(repairtest::soundPrimaryKeys(), "damage-flag \"Y\"");
  // The register has 148-byte records with the record length at offset 2, so definition record 3
  // is patched at 446 and record 5 at 742.
  patch("JXPR01FR.DAT", 148 * bad.definitionRecord + 2, repairtest::big16(bad.recordLength));
  const std::vector<std::string> before = allBytes();
  const Outcome rebuild = suitegen({"rebuild-keys", "JXPR", "01"});
  EXPECT_EQ(rebuild.exitCode, 1);
  EXPECT_EQ(rebuild.errors, "suitegen: " + bad.error + "; nothing was rebuilt\n");
  EXPECT_EQ(allBytes(), before);
}

// The two key file lengths fail at different steps: 20 bytes are too few for the header, while 32
// get past that and fail on the room for two keys. The data file's 8 bytes are less than its
// 16-byte header, and that failure already comes from opening the set.
INSTANTIATE_TEST_SUITE_P(
    Rebuild, RebuildShortRecord,
    ::testing::Values(ShortRecord{"KeyFileRecordBelowTheHeader", 5, 20,
                                  "JXPR0102.DAT: a record of 20 bytes cannot hold the header"},
                      ShortRecord{"KeyFileRecordBelowTwoKeys", 5, 32,
                                  "JXPR0102.DAT: a record of 32 bytes holds fewer than two keys of 10 bytes"},
                      ShortRecord{"DataFileRecordBelowItsHeader", 3, 8,
                                  "JXPR0101.DAT: its file set does not open: file error (11)"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RebuildTest, OfADataFileShorterThanItsCapacityWritesNothing) {
  writeCompany(repairtest::soundPrimaryKeys(), "damage-flag \"Y\"");
  // Leaves 778 bytes: 12 whole records and a rest that does not count. Capacity 12 needs 13
  // records, because the header takes one, so neither source of the capacity can be used.
  testsupport::writeFile(userFile("JXPR0101.DAT"), bytesOf("JXPR0101.DAT").substr(0, 12 * 64 + 10));
  const std::vector<std::string> before = allBytes();
  const Outcome rebuild = suitegen({"rebuild-keys", "JXPR", "01"});
  EXPECT_EQ(rebuild.exitCode, 1);
  EXPECT_EQ(rebuild.errors, "suitegen: JXPR0101.DAT: neither its header's capacity 12 nor the register's 12 fits the "
                            "file of 12 records; nothing was rebuilt\n");
  EXPECT_EQ(allBytes(), before);
}

// A file of the set open in another process, read-only or for writing.
struct OpenElsewhere {
  const char* name;
  const char* file;
  // 0 opens the file for reading and 1 for writing; either is enough to have the rebuild refused.
  int mode;
};

void PrintTo(const OpenElsewhere& open, std::ostream* out) { *out << open.name; }

class RebuildBesideAnotherWorkstation : public RebuildTest, public ::testing::WithParamInterface<OpenElsewhere> {};

TEST_P(RebuildBesideAnotherWorkstation, IsRefusedAndChangesNothingUntilTheFileIsClosed) {
  const OpenElsewhere& open = GetParam();
  writeCompany(repairtest::soundPrimaryKeys(), "damage-flag \"Y\"");
  const std::vector<std::string> before = allBytes();
  testsupport::WorkstationClient other;
  const std::string opened = other.send("open " + userFile(open.file) + " " + std::to_string(open.mode));
  // The number in the answer is the handle that "close 1" below refers to.
  ASSERT_EQ(opened, "ok 1");
  const Outcome refused = suitegen({"rebuild-keys", "JXPR", "01"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(refused.errors, std::string("suitegen: ") + open.file +
                                " cannot be opened exclusively: open or locked by another workstation (6); nothing "
                                "was rebuilt\n");
  EXPECT_EQ(allBytes(), before);
  // check still runs while the other process holds the file, and reports just the flag this test
  // set itself. After the close the same rebuild command succeeds, so the open file was the sole
  // obstacle.
  const Outcome check = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(repairtest::faultLines(check.output), std::vector<std::string>{"FAULT JXPR0103.DAT damage flag \"Y\""})
      << check.output << check.errors;
  ASSERT_EQ(other.send("close 1"), "ok");
  EXPECT_EQ(suitegen({"rebuild-keys", "JXPR", "01"}).exitCode, 0);
  EXPECT_EQ(suitegen({"check", "JXPR", "01"}).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Rebuild, RebuildBesideAnotherWorkstation,
                         ::testing::Values(OpenElsewhere{"DataFileForWriting", "JXPR0101.DAT", 1},
                                           OpenElsewhere{"DataFileForReading", "JXPR0101.DAT", 0},
                                           OpenElsewhere{"PrimaryKeyFileForReading", "JXPR0102.DAT", 0},
                                           OpenElsewhere{"SecondaryKeyFileForWriting", "JXPR0103.DAT", 1}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
