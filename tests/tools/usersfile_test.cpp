// The users file as suitegen writes it: the login codes against the format's golden bytes, the layout of the
// header, slots and chains worked out by offset, the damaged forms asked for, reading a file back, the users
// block, and the `user` command making an installation's first user that the framework then lets in.
#include "tools/suitegen/usersfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/data/filetable.h"
#include "brimla/data/recordio.h"
#include "brimla/data/rights.h"
#include "tests/support/tempdir.h"
#include "tests/tools/hexbytes.h"
#include "tests/tools/suitegenrun.h"
#include "tools/suitegen/description.h"
#include "tools/suitegen/usercommand.h"
#include "tools/suitegen/usersblock.h"

namespace {

using suitegen::ChainFault;
using suitegen::Error;
using suitegen::UsersFile;
using testbytes::fromHex;
using testbytes::toHex;

// Checks the users file from its single codes up to a real login. The code functions are held
// against fixed bytes, and twoUsers() builds a model whose written bytes are then examined by
// offset, damaged, read back and compared with the same users given as a text block. The offsets
// are written out by hand here, so a change of layout shows up even if writer and reader change
// together. The last group runs the user command on a file in a temporary folder and lets the
// framework's own verifyLogin and readMasterLogin read the result.
constexpr std::size_t kLength = 232;
const std::string kSalt = fromHex("00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f");

// Record 0 is the header, so record n starts at n * 232. A number beyond the end makes substr
// throw, which fails the test.
std::string recordOf(const std::string& bytes, std::size_t number) { return bytes.substr(number * kLength, kLength); }
// Returns hex text with a blank between bytes, not the bytes themselves. Two fields can therefore
// be joined with " " and compared with one longer value.
std::string at(const std::string& record, std::size_t offset, std::size_t width) {
  return toHex(record.substr(offset, width));
}
// Gives hex text to match at(), unlike suitegen::big32, which gives the four bytes: 28 becomes "00
// 00 00 1c".
std::string big32(std::uint32_t value) { return toHex(suitegen::big32(value)); }

// Where two files first differ (-1 when they are the same), so a failure shows a place, not two dumps.
long firstDifference(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] != b[i]) return static_cast<long>(i);
  }
  // When one file is the beginning of the other, the place is the shorter length: 232 against 464
  // bytes gives 232.
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

// The format's golden bytes, the same the framework's decoder is pinned to.
TEST(LoginCodes, GoldenBytes) {
  EXPECT_EQ(toHex(suitegen::nameValue("ADMIN")), "7b a1 94 26 8a 14 0c 40 7b a1 f4 ed 4e 0a 1d 40");
  EXPECT_EQ(toHex(suitegen::nameValue("SMITHJ  ")), "7b a1 54 b7 d9 f3 0a 40 7b a1 f4 ec 4d 69 1d 40");
  EXPECT_EQ(toHex(suitegen::passwordValue("SECRET", "ADMIN", kSalt)),
            "0c fc 21 35 bc 17 11 3b 6e 2b bb 3a 33 96 ab 65");
  const std::string admin = suitegen::nameValue("ADMIN");
  EXPECT_EQ(toHex(suitegen::heldSpecialRight(admin, 101)), "81 7f 38 c2 ea b6 ff 3f");
  EXPECT_EQ(toHex(suitegen::heldSpecialRight(admin, 107)), "38 d7 6e 96 2f 51 f7 3f");
  std::string values(56, '\0');
  // The 56 bytes are seven values of eight bytes for the special rights 101 to 107, so right 104
  // sits at (104 - 101) * 8 = 24. The check value is worked out over all seven, those not held
  // staying zero.
  values.replace(24, 8, suitegen::heldSpecialRight(admin, 104));
  EXPECT_EQ(toHex(suitegen::specialCheckValue(admin, values)), "9a cc c7 6e f9 9d 0a 40");
  std::string rights;
  // The bytes 0 to 199 add up to 199 * 200 / 2 = 19900. Those from 128 on are negative where char
  // is signed, so the sum is right only if they are counted as unsigned.
  for (int i = 0; i < 200; ++i) rights += static_cast<char>(i);
  EXPECT_EQ(suitegen::rightsSum(rights), 19900u);
  const std::string scrambled = suitegen::scrambledRights(admin, 0x5A, rights);
  EXPECT_EQ(toHex(scrambled.substr(0, 16)), "60 34 e8 ef 66 fb 6d 10 0f 8a f7 ac e8 2e 34 5f");
  EXPECT_EQ(toHex(scrambled.substr(192, 8)), "b8 cd 8c fb f5 83 ae 7f");
  // Scrambling twice with the same name value and scramble byte gives the plain rights back, so
  // one function serves both directions.
  EXPECT_EQ(suitegen::scrambledRights(admin, 0x5A, scrambled), rights);
}

TEST(LoginCodes, NamesReadBackAndOtherBytesAreRefused) {
  // A name comes back filled with blanks to eight characters, whatever length went in.
  EXPECT_EQ(suitegen::nameOfValue(suitegen::nameValue("ANN")), "ANN     ");
  EXPECT_EQ(suitegen::nameOfValue(suitegen::nameValue("\xff\xff\x01")), "\xff\xff\x01     ");
  // Not every 16 bytes are a name value: zeros and a password's value are refused instead of
  // yielding a garbled name.
  EXPECT_THROW(suitegen::nameOfValue(std::string(16, '\0')), Error);
  EXPECT_THROW(suitegen::nameOfValue(suitegen::passwordValue("X", "ANN", kSalt)), Error);
  EXPECT_THROW(suitegen::nameValue("NINECHARS"), Error);
}

// Two users, the second placed in slot 2 of record 3, and a master.
UsersFile twoUsers() {
  UsersFile file;
  file.salt = kSalt;
  // The password value depends on the name and the salt as well as on the password, so the same
  // name has to be given to both calls.
  file.master = suitegen::Master{suitegen::nameValue("BOSS"), suitegen::passwordValue("TOP", "BOSS", kSalt),
                                 {100, 1, 2, 3, 4}};
  suitegen::User ann;
  ann.nameValue = suitegen::nameValue("ANN");
  ann.passwordValue = suitegen::passwordValue("SECRET", "ANN", kSalt);
  // In the order of the users block these are level, option, byte244, byte245 and byte246.
  ann.bytes = {7, 8, 9, 10, 11};
  ann.specialRights = {101, 107};
  // block() hands out a reference into ann, making the rights block when there is none yet. The
  // grants and the scramble byte have to be set before ann is copied into the file below.
  suitegen::RightsBlock& block = ann.block("JXPR", "02");
  block.grant(3, 1);
  block.grant(3, 9);
  block.scrambleByte = 0x33;
  file.users.push_back(ann);
  // BEN starts as a copy of ANN and so shares her five bytes and her rights block. His name and
  // password values must be made anew, because both depend on the name.
  suitegen::User ben = ann;
  ben.nameValue = suitegen::nameValue("BEN");
  ben.passwordValue = suitegen::passwordValue("SECRET", "BEN", kSalt);
  // Without a special record BEN's chain consists of his rights block alone, one record against
  // ANN's two.
  ben.specialRecord = false;
  ben.specialRights.clear();
  ben.place = std::pair{3, 2};
  file.users.push_back(ben);
  return file;
}

TEST(UsersFileLayout, HeaderSlotsAndChainsByOffset) {
  const std::string bytes = twoUsers().bytes();
  // Record 0 is the header and 1 to 25 hold the slots, so chains start at record 26: ANN has 26
  // and 27, BEN has 28. Capacity and high-water mark both name the last record, 28, not the number
  // of records.
  ASSERT_EQ(bytes.size(), 29 * kLength);  // records 0-25 and three chain records
  const std::string header = recordOf(bytes, 0);
  EXPECT_EQ(at(header, 8, 8), big32(28) + " " + big32(28));  // capacity, high-water
  EXPECT_EQ(at(header, 28, 4), big32(1));
  EXPECT_EQ(at(header, 80, 16), toHex(kSalt));
  const std::string boss = suitegen::nameValue("BOSS");
  // The two halves of a 16-byte value are stored apart. For the master's name the first half is at
  // 40 and the second at 16, so reading them in file order would give them swapped.
  EXPECT_EQ(at(header, 40, 8) + " " + at(header, 16, 8), toHex(boss));
  const std::string top = suitegen::passwordValue("TOP", "BOSS", kSalt);
  EXPECT_EQ(at(header, 32, 8) + " " + at(header, 48, 8), toHex(top));
  EXPECT_EQ(at(header, 60, 5), "64 01 02 03 04");

  const std::string first = recordOf(bytes, 1);
  const std::string ann = suitegen::nameValue("ANN");
  // A slot record interleaves its two slots: slot 1 has the halves of the name at 0 and 32, slot 2
  // has them at 16 and 48.
  EXPECT_EQ(at(first, 0, 8) + " " + at(first, 32, 8), toHex(ann));
  EXPECT_EQ(at(first, 64, 8) + " " + at(first, 96, 8), toHex(suitegen::passwordValue("SECRET", "ANN", kSalt)));
  // The slot holds the number of the first record of the user's chain; 0 in that place marks the
  // slot as free.
  EXPECT_EQ(at(first, 128, 4), big32(26));
  EXPECT_EQ(toHex(std::string{first[144], first[148], first[152], first[156], first[160]}), "07 08 09 0a 0b");
  EXPECT_EQ(at(first, 136, 4), big32(0));  // slot 2 is free

  const std::string third = recordOf(bytes, 3);
  const std::string ben = suitegen::nameValue("BEN");
  EXPECT_EQ(at(third, 16, 8) + " " + at(third, 48, 8), toHex(ben));
  EXPECT_EQ(at(third, 136, 4), big32(28));
  // The single bytes of slot 2 lie two behind those of slot 1, so BEN's level is at 146 where
  // ANN's is at 144.
  EXPECT_EQ(third[146], 7);

  const std::string special = recordOf(bytes, 26);
  // The first byte of a chain record tells its kind, 1 for special rights and 2 for a rights
  // block, and offset 4 holds the number of the next record.
  EXPECT_EQ(special[0], 1);
  EXPECT_EQ(at(special, 4, 4), big32(27));
  std::string values(56, '\0');
  values.replace(0, 8, suitegen::heldSpecialRight(ann, 101));
  values.replace(48, 8, suitegen::heldSpecialRight(ann, 107));
  EXPECT_EQ(at(special, 16, 56), toHex(values));
  EXPECT_EQ(at(special, 72, 8), toHex(suitegen::specialCheckValue(ann, values)));

  const std::string rights = recordOf(bytes, 27);
  EXPECT_EQ(rights[0], 2);
  // A link of 0 ends the chain.
  EXPECT_EQ(at(rights, 4, 4), big32(0));
  EXPECT_EQ(rights.substr(16, 6), "JXPR02");
  EXPECT_EQ(rights[22], 0x33);
  // The sum is taken over the plain rights, before scrambling. Option 3 has rights 1 to 8 in byte
  // 3 and rights 9 to 16 in byte 103, so rights 1 and 9 both set bit 0 and the two bytes add up to
  // 2.
  EXPECT_EQ(at(rights, 24, 4), big32(2));  // bit 0 of byte 3 and of byte 103
  std::string plain(200, '\0');
  plain[3] = 1;
  plain[103] = 1;
  // The 200 scrambled bytes start at 32 and fill the record exactly to its end at 232.
  EXPECT_EQ(at(rights, 32, 200), toHex(suitegen::scrambledRights(ann, 0x33, plain)));
  EXPECT_EQ(recordOf(bytes, 28).substr(0, 1), "\x02");  // BEN's chain: his rights block alone
}

TEST(UsersFileLayout, DamagedFormsOnRequest) {
  const struct {
    const char* name;
    ChainFault fault;
    std::size_t lastRecord;  // of ANN's chain
    std::uint32_t link;      // written in it
    std::uint32_t highWater;
  } cases[] = {
      {"a chain into itself", ChainFault::Loop, 27, 27, 28},
      {"a chain into the slots", ChainFault::IntoSlots, 27, 1, 28},
      {"a chain beyond the high water mark", ChainFault::BeyondHighWater, 28, 0, 27},  // written after BEN's chain
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UsersFile file = twoUsers();
    file.users[0].fault = c.fault;
    const std::string bytes = file.bytes();
    EXPECT_EQ(at(recordOf(bytes, c.lastRecord), 4, 4), big32(c.link)) << int(c.fault);
    EXPECT_EQ(at(recordOf(bytes, 0), 12, 4), big32(c.highWater)) << int(c.fault);
  }
  UsersFile file = twoUsers();
  file.users[0].badSpecialCheck = true;
  // A checksum set by hand is stored in place of the computed 2, so the file can contradict its
  // own rights. The special check value is just required to differ from the sound file's.
  file.users[0].blocks[0].checksum = 77;
  const std::string bytes = file.bytes();
  EXPECT_NE(at(recordOf(bytes, 26), 72, 8), at(recordOf(twoUsers().bytes(), 26), 72, 8));
  EXPECT_EQ(at(recordOf(bytes, 27), 24, 4), big32(77));
}

TEST(UsersFileRead, ReadsBackWhatItWroteAndRefusesDamage) {
  const std::string bytes = twoUsers().bytes();
  UsersFile read = UsersFile::read(bytes);
  // Equal bytes show that reading keeps the things a rewrite could otherwise choose afresh: salt,
  // slot places, scramble bytes and the order of the chains.
  EXPECT_EQ(firstDifference(read.bytes(), bytes), -1);
  ASSERT_EQ(read.users.size(), 2u);
  EXPECT_EQ(read.users[0].specialRights, (std::set<int>{101, 107}));
  EXPECT_TRUE(read.users[1].blocks.at(0).holds(3, 9));
  EXPECT_FALSE(read.users[1].blocks.at(0).holds(3, 2));
  for (ChainFault fault : {ChainFault::Loop, ChainFault::IntoSlots, ChainFault::BeyondHighWater}) {
    UsersFile damaged = twoUsers();
    damaged.users[0].fault = fault;
    EXPECT_THROW(UsersFile::read(damaged.bytes()), Error) << int(fault);
  }
  UsersFile damaged = twoUsers();
  // The rights add up to 2, so a stored 1 must be refused.
  damaged.users[1].blocks[0].checksum = 1;
  EXPECT_THROW(UsersFile::read(damaged.bytes()), Error);
  // Twenty records end inside the slot area, which runs to record 25.
  EXPECT_THROW(UsersFile::read(bytes.substr(0, 20 * kLength)), Error);
}

TEST(UsersFileLayout, Misuse) {
  UsersFile file = twoUsers();
  file.users[0].place = std::pair{3, 2};
  EXPECT_THROW(file.bytes(), Error);  // two users in one slot
  file = twoUsers();
  // BEN has no special record either, so without blocks there is nothing left for his slot to
  // point to.
  file.users[1].blocks.clear();
  EXPECT_THROW(file.bytes(), Error);  // a user without a chain record
  suitegen::RightsBlock block;
  // Options run from 0 to 99 and rights from 1 to 16; both values here are the first ones past the
  // end.
  EXPECT_THROW(block.grant(100, 1), Error);
  EXPECT_THROW(block.grant(0, 17), Error);
}

// The users block, fed line by line.
std::string blockBytes(const std::string& description) {
  std::istringstream lines(description);
  std::string text;
  std::unique_ptr<suitegen::Block> block;
  for (int number = 1; std::getline(lines, text); ++number) {
    const suitegen::Line line{number, suitegen::splitLine(text)};
    // The raw strings below open with a line break, so their first line is empty and is skipped,
    // though it still counts in the line numbers. The first line with words opens the block and
    // the rest are directives, so a description needs at least one such line before finish() is
    // called.
    if (line.words.empty()) continue;
    if (!block) {
      block = suitegen::openUsersBlock(line);
    } else {
      block->directive(line);
    }
  }
  return block->finish().at(0).bytes;
}

TEST(UsersBlock, MakesWhatTheFileModelMakes) {
  // The text spells out what twoUsers() sets, including BEN's place and the scramble byte, so
  // equal bytes are possible. The rights are given once as "1 9" and once as "1,9", and both forms
  // have to mean the same. The master's level is left out and has to come out as 100.
  const std::string bytes = blockBytes(R"(
users AFILES/JXSYSTEM.DAT salt "000102030405060708090a0b0c0d0e0f"
  master BOSS TOP option 1 byte244 2 byte245 3 byte246 4
  user ANN SECRET level 7 option 8 byte244 9 byte245 10 byte246 11
    special 101,107
    rights JXPR 02 scramble-byte 0x33
      grant 3 1 9
  user BEN SECRET level 7 option 8 byte244 9 byte245 10 byte246 11 record 3 slot 2
    no-special
    rights JXPR 02 scramble-byte 0x33
      grant 3 1,9
)");
  EXPECT_EQ(firstDifference(bytes, twoUsers().bytes()), -1);
}

TEST(UsersBlock, FaultsAndRanges) {
  const std::string bytes = blockBytes(R"(
users JXSYSTEM.DAT security off
  user ANN ""
    rights JXPR 00 checksum bad
      grant all 16
    chain loop
)");
  EXPECT_EQ(at(recordOf(bytes, 0), 28, 4), big32(59));
  const std::string rights = recordOf(bytes, 27);
  // Right 16 is bit 7 of the second byte of an option, 0x80. Granted for all 100 options it adds
  // up to 12800, and "checksum bad" stores one more. The block is in record 27 because a special
  // record comes first even when no special line is given.
  EXPECT_EQ(at(rights, 24, 4), big32(100 * 0x80 + 1));
  EXPECT_EQ(at(rights, 4, 4), big32(27));

  EXPECT_THROW(blockBytes("users F\n  grant 1 1\n"), Error);
  EXPECT_THROW(blockBytes("users F\n  user A B\n    grant 1 1\n"), Error);  // no rights line
  // Special rights end at 107. The lines after it try a one-character number where two are needed,
  // a user entered twice, a second master and a salt of one byte.
  EXPECT_THROW(blockBytes("users F\n  user A B\n    special 108\n"), Error);
  EXPECT_THROW(blockBytes("users F\n  user A B\n    rights JXPR 0\n"), Error);
  EXPECT_THROW(blockBytes("users F\n  user A B\n  user A C\n"), Error);
  EXPECT_THROW(blockBytes("users F\n  master A B\n  master C D\n"), Error);
  EXPECT_THROW(blockBytes("users F salt \"00\"\n"), Error);
  EXPECT_EQ(suitegen::numberList("1,3-5", 1, 16, "right"), (std::vector<int>{1, 3, 4, 5}));
  EXPECT_THROW(suitegen::numberList("5-3", 1, 16, "right"), Error);
  EXPECT_THROW(suitegen::numberList("1,,2", 1, 16, "right"), Error);
}

TEST(UsersBlock, IsADescriptionBlockWithItsErrorsByLine) {
  suitegen::Suite suite;
  suite.addDescription("users AFILES/JXSYSTEM.DAT\n  user ANN SECRET\n    rights JXPR 02\n      grant 1 17\n",
                       "users.sgd");
  ASSERT_EQ(suite.errors().size(), 1u);
  EXPECT_EQ(suite.errors()[0].text(), "users.sgd:4: right 17 is outside 1..16");
  suitegen::Suite good;
  good.addDescription("users AFILES/JXSYSTEM.DAT\n  user ANN SECRET\n", "users.sgd");
  ASSERT_TRUE(good.ok());
  ASSERT_EQ(good.files().size(), 1u);
  EXPECT_EQ(good.files()[0].name, "AFILES/JXSYSTEM.DAT");
  // Header, 25 slot records and one chain record make 27: a user without rights still gets a
  // special record.
  EXPECT_EQ(good.files()[0].bytes.size(), 27 * kLength);
}

// The command makes an installation's first user, and the framework lets that user in.
class UserCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    resetFileTable();
    resetLockTable();
    clearShownErrors();
    // The framework finds the users file through AFILES, so the variable has to name the same
    // folder that the command writes to. Its tables are reset first, so that nothing carries over
    // from an earlier test.
    setenv("AFILES", dir_.path().c_str(), 1);
  }
  void TearDown() override { resetFileTable(); }

  testsuitegen::Outcome user(std::vector<std::string> words) {
    words.insert(words.begin(), {"user", file_});
    return testsuitegen::runSuitegen(dir_, words);
  }

  // The folder must be declared before the path, since members are initialised in this order and
  // file_ asks dir_ for its name.
  testsupport::TempDir dir_;
  std::string file_ = dir_.file("JXSYSTEM.DAT");
};

TEST_F(UserCommand, AddsTheFirstUserAndChangesUsers) {
  const testsuitegen::Outcome added =
      user({"ANN", "password", "SECRET", "level", "5", "special", "101,104", "grant", "JXPR", "00", "1-2", "1,9"});
  ASSERT_EQ(added.exitCode, 0) << added.errors;
  EXPECT_EQ(added.output, file_ + ": user ANN added\n");
  LoginRecord record;
  // The rights were granted for number 00, yet the login is to 03: with no block of its own for 03
  // the user gets those of 00. Option 2 with right 9 is therefore held and option 3 is not.
  ASSERT_EQ(verifyLogin("ANN", "SECRET", "JXPR", "03", &record, false), loginAccepted);
  EXPECT_EQ(record.level, 5);
  EXPECT_EQ(record.specialRight101, 1);
  EXPECT_EQ(record.specialRight104, 1);
  EXPECT_EQ(record.specialRight102, 0);
  EXPECT_NE(testRightsBit(record, 2, 9), 0);
  EXPECT_EQ(testRightsBit(record, 3, 9), 0);
  // A wrong password gets the same answer as an unknown user.
  EXPECT_EQ(verifyLogin("ANN", "WRONG", "JXPR", "03", &record, false), loginUnknownUser);

  // A change touches what is named and leaves the rest: the special rights 101 and 104 and the
  // block for 00 must still be there after the password is replaced and a block for 03 is added.
  const testsuitegen::Outcome changed =
      user({"ANN", "password", "NEWPASS", "grant", "JXPR", "03", "7", "all", "security", "off"});
  ASSERT_EQ(changed.exitCode, 0) << changed.errors;
  EXPECT_EQ(changed.output, file_ + ": user ANN changed\n");
  ASSERT_EQ(user({"BOSS", "password", "TOP", "master"}).exitCode, 0);
  UsersFile file = UsersFile::read(testsupport::readFile(file_));
  EXPECT_EQ(file.securityCode, suitegen::kSecurityOffCode);
  // ANN and BOSS make two, so the command enters a master as a user as well as in the header.
  ASSERT_EQ(file.users.size(), 2u);
  EXPECT_EQ(file.users[0].passwordValue, suitegen::passwordValue("NEWPASS", "ANN", file.salt));
  EXPECT_EQ(file.users[0].specialRights, (std::set<int>{101, 104}));
  EXPECT_TRUE(file.users[0].block("JXPR", "00").holds(1, 9));
  EXPECT_TRUE(file.users[0].block("JXPR", "03").holds(7, 16));
  ASSERT_TRUE(file.master.has_value());
  EXPECT_EQ(file.master->nameValue, suitegen::nameValue("BOSS"));
  MasterLogin master;
  ASSERT_EQ(readMasterLogin(master), 1);
  EXPECT_EQ(master.name, encodeLoginText("BOSS"));
}

TEST_F(UserCommand, ReadsThePasswordFromStandardInputAndNeverShowsIt) {
  // The words start at the file because userCommand is called directly, without the leading
  // "user"; "-" asks for the password from the input stream.
  const std::vector<std::string> words{file_, "ANN", "password", "-", "level", "3"};
  // The line end is not part of the password: the login below succeeds with S3CRET without the
  // carriage return.
  std::istringstream in("S3CRET\r\n");
  std::ostringstream out, errors;
  ASSERT_EQ(suitegen::userCommand(words, in, out, errors), 0) << errors.str();
  LoginRecord record;
  EXPECT_EQ(verifyLogin("ANN", "S3CRET", "JXPR", "00", &record, false), loginAccepted);
  EXPECT_EQ(record.level, 3);

  std::istringstream empty;
  // Input that ends before a password was read is a usage error, exit code 2.
  EXPECT_EQ(suitegen::userCommand(words, empty, out, errors), 2);
  const struct {
    const char* name;
    std::string password;
    // The text must not leak in part or as a code either: the second password ends in the UTF-8
    // bytes of U+4E2D, so a message quoting that code would give a character away.
    std::string shown;  // a part of it that must not appear
  } refused[] = {{"too long", "TOOLONGPW", "TOOLONG"}, {"no Windows-1252 byte", "PW\xe4\xb8\xad", "4E2D"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const testsuitegen::Outcome outcome = user({"BEN", "password", c.password});
    EXPECT_EQ(outcome.exitCode, 2) << c.shown;
    EXPECT_EQ(outcome.errors.find(c.shown), std::string::npos) << outcome.errors;
  }
}

TEST_F(UserCommand, Refusals) {
  // Exit code 1 is for a request that is well formed but cannot be carried out, 2 for words that
  // are wrong in themselves. A refused first user must not leave a new file behind.
  EXPECT_EQ(user({"ANN"}).exitCode, 1);  // a new user needs a password
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_EQ(user({"ANN", "password"}).exitCode, 2);
  EXPECT_EQ(user({"ANN", "level", "300", "password", "X"}).exitCode, 2);
  EXPECT_EQ(user({"NINECHARS", "password", "X"}).exitCode, 2);
  EXPECT_EQ(user({"ANN", "grant", "JXPR", "00", "100", "1", "password", "X"}).exitCode, 2);
  EXPECT_EQ(testsuitegen::runSuitegen(dir_, {"user"}).exitCode, 2);
  // Five bytes are not a users file, so the command fails with code 1 and names the file in its
  // message.
  testsupport::writeFile(file_, "short");
  const testsuitegen::Outcome damaged = user({"ANN", "password", "X"});
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_NE(damaged.errors.find("suitegen: " + file_ + ": "), std::string::npos) << damaged.errors;
}

}  // namespace
