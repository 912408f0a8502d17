// Users and rights over users files that suitegen writes from the format alone: logins with security off and
// on, the master, the rights blocks of a module and its companies, damaged records and chains, the refusals
// without a users file, reloads, and the rights questions with and without a supervisor.
#include "brimla/data/rights.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "platform/win/cwnd.h"
#include "platform/win/messages.h"
#include "platform/win/msgqueue.h"
#include "tests/brimla/data/enginefixture.h"
#include "tools/suitegen/recordfile.h"
#include "tools/suitegen/usersfile.h"

namespace {

using enginetest::shownMessages;
using Held = std::vector<std::pair<int, int>>;  // (program, right)

// SetUp puts this into users_.salt before a test adds anyone, since addUser and setMaster hash
// passwords with it. MasterLoginGetsEverythingFromTheHeader reads it back from the file.
const std::string kSalt = "0123456789abcdef";

// Every right the record holds, in program and right order.
Held heldRights(const LoginRecord& record) {
  // Both loops climb, so the pairs come out sorted by program and then by right. Expected lists
  // must be written in that order, because the tests compare the vectors element by element.
  Held held;
  for (int program = 0; program < 100; ++program) {
    for (int right = 1; right <= 16; ++right) {
      if (testRightsBit(record, static_cast<std::int16_t>(program), static_cast<std::int16_t>(right)) != 0) {
        held.emplace_back(program, right);
      }
    }
  }
  return held;
}

// 100 programs times 16 rights makes 1600, and heldRights visits each pair once, so the count
// alone proves that none is missing.
bool holdsEveryRight(const LoginRecord& record) { return heldRights(record).size() == 1600; }

// The seven special-right bytes in the order of the codes 101-107.
std::vector<int> specialRights(LoginRecord record) {
  // The record is taken by value because specialRightByte hands out a writable pointer and the
  // callers' records must stay as they are.
  std::vector<int> bytes;
  // The pointer needs no null check within 101 to 107; the neighbours 100 and 108 do give null.
  // Code 101 lands at index 0, so a user holding 102 and 105 reads as {0, 1, 0, 0, 1, 0, 0}.
  for (int code = 101; code <= 107; ++code) bytes.push_back(*specialRightByte(record, code));
  return bytes;
}
// Round brackets matter here: they ask for seven elements of one value, where braces would make a
// two-element list.
const std::vector<int> kNoSpecialRights(7, 0);
const std::vector<int> kEverySpecialRight(7, 1);

// The count of 4 keeps the read inside the field even when the prefix fills it without a
// terminator. Going through c_str then cuts at the first zero byte, so a cleared field compares
// equal to "" and not to four zero characters.
std::string prefixOf(const LoginRecord& record) { return std::string(record.modulePrefix, 4).c_str(); }
std::string companyOf(const LoginRecord& record) { return std::string(record.company, 2).c_str(); }

// Fixture for the tests that need a users file. A test describes its users in users_, writeUsers
// turns that description into the file, and login reads the file into record_. Changes to users_
// have no effect on a login until writeUsers runs again.
class RightsTest : public enginetest::EngineTest {
 protected:
  // The base fixture goes first here and last in TearDown, so the folder and the engine's state
  // enclose everything this class sets.
  void SetUp() override {
    EngineTest::SetUp();
    // The folder has to exist before writeUsers or a test puts a file in it.
    std::filesystem::create_directories(afiles());
    setenv("AFILES", afiles().c_str(), 1);
    setenv("AUSER", folder().c_str(), 1);
    sessionLogin = LoginRecord{};
    // Prefix, company and the number 7 come back in the supervisor's questions: checkSecurity
    // called with program -1 asks about program 7, as in "1 JXPR 02 7 5".
    setModuleIdentity("Rights test", "JXPR", "1.0", 7);
    // Three bytes take the terminator along with the two digits.
    std::memcpy(companyCode, "02", 3);
    users_.salt = kSalt;
  }
  // The prompts, the session window and the session login are globals that outlive a test. A
  // prompt may hold references to the test's locals or to the fixture, and the window may be a
  // local of the test, so neither may be left behind for the next one.
  void TearDown() override {
    setSupervisorPrompts({});
    sessionWindow = nullptr;
    sessionLogin = LoginRecord{};
    EngineTest::TearDown();
  }

  // The reference points into the users_.users vector, so a later addUser may move the users and
  // leave it dangling. Finish setting up one user before adding the next.
  suitegen::User& addUser(const std::string& name, const std::string& password, std::uint8_t level = 1) {
    suitegen::User user;
    user.nameValue = suitegen::nameValue(name);
    // The stored password depends on the name and the salt as well as the password, so the same
    // password gives different values for two users.
    user.passwordValue = suitegen::passwordValue(password, name, users_.salt);
    // After the level, these bytes come back in a login as option, user244, user245 and user246.
    // Their values all differ, so a mix-up of two fields shows.
    user.bytes = {level, 0x21, 0x44, 0x45, 0x46};
    users_.users.push_back(user);
    return users_.users.back();
  }
  // The master is kept apart from users_.users and takes no user slot. The level of 120 is at or
  // above 100, which is why user244 reads 0 after a master login although 0x54 is stored.
  void setMaster(const std::string& name, const std::string& password) {
    users_.master = suitegen::Master{suitegen::nameValue(name), suitegen::passwordValue(password, name, users_.salt),
                                     {120, 0x31, 0x54, 0x55, 0x56}};
  }
  // This writes the file whole from users_. Tests that damage bytes by hand do so afterwards, as
  // another call would put the sound contents back.
  void writeUsers() { testsupport::writeFile(usersPath(), users_.bytes()); }
  // The closing slash is needed because file names are appended directly.
  std::string afiles() const { return path("AFILES/"); }
  std::string usersPath() const { return afiles() + "JXSYSTEM.DAT"; }

  // A login comparing the password, for the module and company, into a fresh record.
  std::int16_t login(const char* name, const char* password, const char* prefix = "JXPR", const char* company = "02") {
    // Starting from a cleared record keeps the results of an earlier login from passing as results
    // of this one. Tests that need something in the record beforehand call verifyLogin themselves.
    record_ = LoginRecord{};
    // The last argument is false for a login that compares the password; reloads pass true and a
    // null password.
    return verifyLogin(name, password, prefix, company, &record_, false);
  }

  suitegen::UsersFile users_;
  LoginRecord record_;
};

// A user with the special rights 102 and 105, rights for module JXPR's "00" block and company 02, and a block of
// another module.
suitegen::User& makePayrollClerk(suitegen::User& user) {
  // The blocks are added in a fixed order: "00", "02", then the other module's. Together with the
  // special rights record they take four records in a row, and the tests that cut or overwrite the
  // file by record number count on that.
  user.specialRights = {102, 105};
  suitegen::RightsBlock& defaults = user.block("JXPR", "00");
  // The grants touch the edges: right 1 opens the first group of eight, right 9 the second, right
  // 16 is the last right and 99 the last program.
  defaults.grant(1, 1);
  defaults.grant(1, 9);
  suitegen::RightsBlock& company02 = user.block("JXPR", "02");
  company02.grant(3, 16);
  company02.grant(99, 2);
  company02.scrambleByte = 0x9C;
  user.block("JXAP", "02").grant(5, 5);
  return user;
}

TEST_F(RightsTest, SecurityOffLetsAnyKnownNameInWithEveryRightButNotFullAccess) {
  users_.securityCode = suitegen::kSecurityOffCode;
  addUser("ANN", "SECRET");
  writeUsers();
  EXPECT_EQ(isSecurityOn(), 0);
  // Asserted rather than expected, because the fields checked below mean nothing after a refused
  // login.
  ASSERT_EQ(login("ANN", "wrong"), loginAccepted);
  EXPECT_EQ(record_.securityOn, 0);
  EXPECT_EQ(record_.fullAccess, 0);
  EXPECT_EQ(specialRights(record_), kEverySpecialRight);
  EXPECT_TRUE(holdsEveryRight(record_));
  EXPECT_EQ(prefixOf(record_), "JXPR");
  EXPECT_EQ(companyOf(record_), "02");
  // The password is ANN's own, so the refusal comes from the name alone: security off still needs
  // a known user.
  EXPECT_EQ(login("NOBODY", "SECRET"), loginUnknownUser);
  // A refused login reports through its result and shows no message itself.
  EXPECT_TRUE(shownMessages().empty());
}

TEST_F(RightsTest, SecurityOffLetsTheMasterInWithAnyPasswordAndFullAccess) {
  users_.securityCode = suitegen::kSecurityOffCode;
  setMaster("BOSS", "TOPSECR");
  writeUsers();
  ASSERT_EQ(login("BOSS", "WRONG"), loginAccepted);
  EXPECT_EQ(record_.securityOn, 0);
  // This flag is what sets the master apart while security is off, since an ordinary user then
  // gets the same rights but not full access.
  EXPECT_EQ(record_.fullAccess, 1);
  EXPECT_EQ(record_.level, 120);
}

TEST_F(RightsTest, SecurityOnNeedsTheRightPassword) {
  // BEN comes first so that ANN lands in slot 1 of record 1. A login that reported slot 0 for
  // everyone would fail here.
  addUser("BEN", "PASS1", 7);
  makePayrollClerk(addUser("ANN", "SECRET", 100));
  writeUsers();
  EXPECT_EQ(isSecurityOn(), 1);
  // A password that merely begins with the right one is refused, as are an empty password and a
  // name in the wrong case.
  EXPECT_EQ(login("ANN", "SECRET2"), loginUnknownUser);
  EXPECT_EQ(login("ANN", ""), loginUnknownUser);
  EXPECT_EQ(login("ann", "SECRET"), loginUnknownUser);
  // Name and password padded with blanks to eight characters are the same login as the short
  // forms.
  ASSERT_EQ(login("ANN     ", "SECRET  "), loginAccepted);
  EXPECT_EQ(record_.securityOn, 1);
  EXPECT_EQ(record_.usersRecord, 1);
  EXPECT_EQ(record_.usersSlot, 1);
  EXPECT_EQ(record_.level, 100);
  EXPECT_EQ(record_.user244, 0);  // cleared at level 100 and above
  EXPECT_EQ(record_.option, 0x21);
  EXPECT_EQ(record_.user245, 0x45);
  EXPECT_EQ(record_.user246, 0x46);
  ASSERT_EQ(login("BEN", "PASS1"), loginAccepted);
  EXPECT_EQ(record_.usersSlot, 0);
  // BEN's level is 7, below 100, so the stored 0x44 survives where ANN's was cleared.
  EXPECT_EQ(record_.user244, 0x44);
}

TEST_F(RightsTest, MasterLoginGetsEverythingFromTheHeader) {
  setMaster("BOSS", "TOPSECR");
  addUser("ANN", "SECRET");
  writeUsers();
  EXPECT_EQ(login("BOSS", "WRONG"), loginUnknownUser);
  // Nothing in the file grants rights for JXAP or company 05, so what the record holds afterwards
  // comes from being the master.
  ASSERT_EQ(login("BOSS", "TOPSECR", "JXAP", "05"), loginAccepted);
  EXPECT_EQ(record_.securityOn, 1);
  EXPECT_EQ(record_.fullAccess, 1);
  EXPECT_EQ(specialRights(record_), kEverySpecialRight);
  EXPECT_TRUE(holdsEveryRight(record_));
  // Record 0 is the header, where the master's login is kept.
  EXPECT_EQ(record_.usersRecord, 0);
  EXPECT_EQ(record_.level, 120);
  EXPECT_EQ(record_.user244, 0);
  EXPECT_EQ(record_.option, 0x31);
  EXPECT_EQ(record_.user245, 0x55);
  EXPECT_EQ(prefixOf(record_), "JXAP");
  EXPECT_EQ(companyOf(record_), "05");

  MasterLogin master;
  ASSERT_EQ(readMasterLogin(master), 1);
  EXPECT_EQ(master.name, encodeLoginText("BOSS"));
  EXPECT_EQ(std::string(master.salt.begin(), master.salt.end()), kSalt);
}

TEST_F(RightsTest, CompanyBlocksDefaultToTheModulesZeroZeroBlock) {
  makePayrollClerk(addUser("ANN", "SECRET"));
  writeUsers();
  const struct {
    const char* name;
    const char* prefix;
    const char* company;
    Held held;
  } cases[] = {
      {"its own company block", "JXPR", "02", {{3, 16}, {99, 2}}},
      {"another company takes the \"00\" block", "JXPR", "03", {{1, 1}, {1, 9}}},
      {"no company takes the \"00\" block", "JXPR", "", {{1, 1}, {1, 9}}},
      {"other module's own block", "JXAP", "02", {{5, 5}}},
      {"no \"00\" block of that module", "JXAP", "03", {}},
      {"module without rights", "JXGL", "02", {}},
      {"no module: special rights only", "", "02", {}},
  };
  // The lookup prefers the block of the module and company, falls back to that module's "00" block
  // and otherwise leaves the program rights empty. It does not borrow from another module: JXAP
  // has a block for 02 only, so company 03 gets nothing there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(login("ANN", "SECRET", c.prefix, c.company), loginAccepted) << c.prefix << c.company;
    EXPECT_EQ(heldRights(record_), c.held) << c.prefix << " " << c.company;
    // The special rights belong to the user, not to a module, so codes 102 and 105 are held in
    // each case, even with no module named.
    EXPECT_EQ(specialRights(record_), (std::vector<int>{0, 1, 0, 0, 1, 0, 0})) << c.prefix << c.company;
    EXPECT_EQ(record_.fullAccess, 0);
  }
  EXPECT_TRUE(shownMessages().empty());
}

TEST_F(RightsTest, DamagedRightsBlockShows588AndClearsThatModulesRights) {
  suitegen::User& ann = makePayrollClerk(addUser("ANN", "SECRET"));
  // The stored sum is one more than the rights add up to, while the rights themselves are
  // unchanged.
  ann.block("JXPR", "02").checksum = suitegen::rightsSum(ann.block("JXPR", "02").rights) + 1;
  writeUsers();
  ASSERT_EQ(login("ANN", "SECRET", "JXPR", "02"), loginAccepted);
  // A damaged company block does not fall back to the sound "00" block, which would have given {1,
  // 1} and {1, 9}.
  EXPECT_EQ(heldRights(record_), Held{});
  EXPECT_EQ(shownMessages(), std::vector<std::int16_t>{588});
  // The other blocks are sound.
  clearShownErrors();
  // For company 03 the walk passes the damaged 02 block on its way, but the sum counts against the
  // block that is used, so no message appears.
  ASSERT_EQ(login("ANN", "SECRET", "JXPR", "03"), loginAccepted);
  EXPECT_EQ(heldRights(record_), (Held{{1, 1}, {1, 9}}));
  EXPECT_TRUE(shownMessages().empty());
}

TEST_F(RightsTest, SpecialRightsNeedTheirCheckAndTheUsersOwnValues) {
  makePayrollClerk(addUser("ANN", "SECRET"));  // records 26 to 29
  suitegen::User& ben = addUser("BEN", "PASS");  // records 30 and 31
  // BEN's own special right is 101, so neither his rights nor ANN's 102 and 105 may turn up after
  // the swap below.
  ben.specialRights = {101};
  ben.block("JXPR", "02").grant(4, 4);
  suitegen::User& carol = addUser("CAROL", "PASS");
  carol.specialRights = {101, 102, 103, 104, 105, 106, 107};
  carol.badSpecialCheck = true;
  carol.block("JXPR", "02").grant(6, 6);
  writeUsers();
  // BEN's special rights record replaced by ANN's values and check.
  std::string bytes = testsupport::readFile(usersPath());
  // At 232 bytes a record, this copies 64 bytes from offset 6048 to offset 6976. The length stays
  // the same, so the later records keep their places. The copied check fits the copied values but
  // not the user they now belong to.
  bytes.replace(30 * 232 + 16, 64, bytes.substr(26 * 232 + 16, 64));
  testsupport::writeFile(usersPath(), bytes);

  ASSERT_EQ(login("ANN", "SECRET"), loginAccepted);
  EXPECT_EQ(specialRights(record_), (std::vector<int>{0, 1, 0, 0, 1, 0, 0}));
  EXPECT_TRUE(shownMessages().empty());
  for (const char* name : {"BEN", "CAROL"}) {
    // Cleared for each user, so that each must cause exactly one 588.
    clearShownErrors();
    ASSERT_EQ(login(name, "PASS"), loginAccepted) << name;
    EXPECT_EQ(specialRights(record_), kNoSpecialRights) << name;
    EXPECT_EQ(shownMessages(), std::vector<std::int16_t>{588}) << name;
  }
  // record_ holds the last login, CAROL's, so her module block is what is checked here.
  EXPECT_EQ(heldRights(record_), (Held{{6, 6}}));  // the module's rights are still read
}

TEST_F(RightsTest, AChainWithoutItsSpecialRecordGrantsNothing) {
  suitegen::User& ann = makePayrollClerk(addUser("ANN", "SECRET"));
  // The chain now starts with a module's rights block. The login succeeds, but the blocks that
  // follow are not used either, although JXPR 02 is among them.
  ann.specialRecord = false;
  writeUsers();
  // Full access in the record passed in (a launcher's record reloaded, say) is not kept either.
  record_ = LoginRecord{};
  // Set before a direct verifyLogin call, because the login helper would clear the record first.
  record_.fullAccess = 1;
  ASSERT_EQ(verifyLogin("ANN", "SECRET", "JXPR", "02", &record_, false), loginAccepted);
  EXPECT_EQ(record_.fullAccess, 0);
  EXPECT_EQ(specialRights(record_), kNoSpecialRights);
  EXPECT_EQ(heldRights(record_), Held{});
  EXPECT_EQ(prefixOf(record_), "JXPR");
}

TEST_F(RightsTest, DamagedChainsEndTheWalkWithoutRights) {
  const struct {
    suitegen::ChainFault fault;
    const char* name;
  } cases[] = {
      {suitegen::ChainFault::Loop, "loop"},
      {suitegen::ChainFault::IntoSlots, "into the slot records"},
      {suitegen::ChainFault::BeyondHighWater, "beyond the high-water mark"},
  };
  for (const auto& c : cases) {
    // users_ lives through the whole test, so users of the previous case would otherwise pile up
    // in the file.
    users_.users.clear();
    suitegen::User& ann = makePayrollClerk(addUser("ANN", "SECRET"));
    // The "00" block last: a walk that ran on past the fault would take it.
    const suitegen::RightsBlock defaults = ann.blocks.front();
    // The copy is taken before the erase. The chain then runs JXPR 02, JXAP 02, JXPR 00 after the
    // special rights.
    ann.blocks.erase(ann.blocks.begin());
    ann.blocks.push_back(defaults);
    ann.fault = c.fault;
    addUser("BEN", "PASS").block("JXPR", "05").grant(2, 2);
    writeUsers();
    clearShownErrors();
    // Company 03 has no block of its own, so the walk cannot stop early and has to run into the
    // fault. The login itself is still accepted; it is the rights that are withheld.
    ASSERT_EQ(login("ANN", "SECRET", "JXPR", "03"), loginAccepted) << c.name;
    EXPECT_EQ(heldRights(record_), Held{}) << c.name;
    EXPECT_EQ(shownMessages(), std::vector<std::int16_t>{588}) << c.name;
    // The special rights record comes ahead of the fault and has been read by then, so its rights
    // stand.
    EXPECT_EQ(specialRights(record_), (std::vector<int>{0, 1, 0, 0, 1, 0, 0})) << c.name;
    // Another user's sound chain is not affected.
    ASSERT_EQ(login("BEN", "PASS", "JXPR", "05"), loginAccepted) << c.name;
    EXPECT_EQ(heldRights(record_), (Held{{2, 2}})) << c.name;
  }
}

TEST_F(RightsTest, UnreadableChainRecordEndsTheWalkWithoutRights) {
  makePayrollClerk(addUser("ANN", "SECRET"));  // records 26 to 29: special rights, JXPR 00, JXPR 02, JXAP 02
  writeUsers();
  // The file ends inside the last record of the chain, below the high-water mark: a walk that took the failed
  // read for the chain's end would take the "00" block it met before.
  const std::string bytes = testsupport::readFile(usersPath());
  // This checks the assumed layout before cutting: records 0 to 29 at 232 bytes make 6960.
  ASSERT_EQ(bytes.size(), 30u * 232);
  // 6860 bytes remain, which is 29 whole records and 132 bytes of the last one.
  testsupport::writeFile(usersPath(), bytes.substr(0, bytes.size() - 100));
  ASSERT_EQ(login("ANN", "SECRET", "JXPR", "03"), loginAccepted);
  EXPECT_EQ(heldRights(record_), Held{});
  EXPECT_EQ(shownMessages(), std::vector<std::int16_t>{588});
  EXPECT_EQ(specialRights(record_), (std::vector<int>{0, 1, 0, 0, 1, 0, 0}));
}

TEST_F(RightsTest, UnreadableSlotRecordHoldsNoUser) {
  // With security off the password plays no part, so BEN's refusal below can come only from his
  // slot record.
  users_.securityCode = suitegen::kSecurityOffCode;
  // Each user gets a slot record of their own, so that damage to record 2 leaves ANN in record 1
  // untouched.
  addUser("ANN", "SECRET").place = std::pair{1, 0};
  addUser("BEN", "PASS").place = std::pair{2, 0};
  writeUsers();
  // Record 2 ends after BEN's name and chain link: a short read, whose bytes must not count.
  const std::string bytes = testsupport::readFile(usersPath());
  // The cut leaves 596 bytes: records 0 and 1 whole and 132 bytes of record 2.
  testsupport::writeFile(usersPath(), bytes.substr(0, 2 * 232 + 132));
  EXPECT_EQ(login("BEN", "PASS"), loginUnknownUser);
  EXPECT_EQ(login("ANN", "SECRET"), loginAccepted);
}

TEST_F(RightsTest, NoUsersFileRefusesEveryLoginAndNoOtherFileStandsIn) {
  // The message file, then the question file alone, whose header holds ANN's name and password pairs where a
  // fallback login would look.
  const std::string name = suitegen::nameValue("ANN");
  // Both values are 16 bytes long and go into the header below as two halves of 8.
  const std::string password = suitegen::nameValue("SECRET");
  const struct {
    const char* file;
    std::size_t recordLength;
    std::size_t nameAt;  // the first value; the second follows, then the password's two
  } standIns[] = {{"JXMESSAG.DAT", 68, 32}, {"JXQUESTS.DAT", 88, 24}};
  for (const auto& c : standIns) {
    // In the second round this takes away the first round's file, leaving the question file alone.
    // In the first round there may be nothing to remove, which is not an error.
    std::filesystem::remove(afiles() + "JXMESSAG.DAT");
    suitegen::RecordFile file(c.recordLength, 1);
    file.record(0).putBytes(c.nameAt, name.substr(0, 8)).putBytes(c.nameAt + 8, name.substr(8, 8));
    file.record(0).putBytes(c.nameAt + 16, password.substr(0, 8)).putBytes(c.nameAt + 24, password.substr(8, 8));
    file.write(afiles() + c.file);
    clearShownErrors();
    record_ = LoginRecord{};
    // A mark that shows whether the refused calls touched the record: level must still be 9 after
    // both.
    record_.level = 9;
    EXPECT_EQ(verifyLogin("ANN", "SECRET", "JXPR", "02", &record_, false), loginNoUsersFile) << c.file;
    EXPECT_EQ(verifyLogin("ANN", nullptr, "JXPR", "02", &record_, true), loginNoUsersFile) << c.file;
    EXPECT_EQ(shownMessages(), (std::vector<std::int16_t>{580, 580})) << c.file;
    EXPECT_EQ(record_.level, 9) << c.file;
    EXPECT_EQ(record_.fullAccess, 0) << c.file;
    EXPECT_EQ(heldRights(record_), Held{}) << c.file;
    // Without a users file the answer is that security is on, so a missing file does not open the
    // program up.
    EXPECT_EQ(isSecurityOn(), 1) << c.file;
    MasterLogin master;
    EXPECT_EQ(readMasterLogin(master), 0) << c.file;
    EXPECT_TRUE(master.name.isZero()) << c.file;
  }

  // A users file that opens but cannot be read: refused, with the message for a file that exists.
  std::filesystem::create_directory(usersPath());
  // A directory now stands at the users file's path. The result is the same as for a missing file,
  // but the message is 591 instead of 580.
  clearShownErrors();
  EXPECT_EQ(login("ANN", "SECRET"), loginNoUsersFile);
  EXPECT_EQ(shownMessages(), std::vector<std::int16_t>{591});
  EXPECT_EQ(isSecurityOn(), 1);
}

TEST_F(RightsTest, ReportWrongPasswordTellsAMissingFileFromARefusal) {
  // Called once before the users file exists and once after, which gives 580 and then 591.
  reportWrongPassword();
  writeUsers();
  reportWrongPassword();
  EXPECT_EQ(shownMessages(), (std::vector<std::int16_t>{580, 591}));
  ASSERT_EQ(recentShownErrors().size(), 2u);
  EXPECT_EQ(recentShownErrors()[1].routine, 0);
  EXPECT_EQ(recentShownErrors()[1].text, "");
}

TEST_F(RightsTest, ReloadRebuildsTheSessionUsersRightsWithoutThePassword) {
  makePayrollClerk(addUser("ANN", "SECRET"));
  writeUsers();
  ASSERT_EQ(verifyLogin("ANN", "SECRET", "JXAP", "02", &sessionLogin, false), loginAccepted);
  std::memcpy(sessionLogin.name, "ANN     ", 9);
  // The name passed in lies inside the record being rebuilt, so verifyLogin must not lose it while
  // it resets the rights. The null password is allowed because the last argument turns the
  // comparison off.
  ASSERT_EQ(verifyLogin(sessionLogin.name, nullptr, "JXPR", "03", &sessionLogin, true), loginAccepted);
  // These come from JXPR's "00" block; the {5, 5} from the earlier JXAP login must be gone.
  EXPECT_EQ(heldRights(sessionLogin), (Held{{1, 1}, {1, 9}}));
  EXPECT_EQ(prefixOf(sessionLogin), "JXPR");
  EXPECT_EQ(companyOf(sessionLogin), "03");
  EXPECT_STREQ(sessionLogin.name, "ANN     ");
}

TEST_F(RightsTest, FailedReloadLeavesNoRightOfAnyKind) {
  addUser("ANN", "SECRET");
  writeUsers();
  const struct {
    const char* name;
    bool usersFile;
    std::int16_t result;
  } cases[] = {{"the user is gone from the file", true, loginUnknownUser},
               {"the users file is gone", false, loginNoUsersFile}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case with the file goes first, since nothing writes it again after this removal.
    if (!c.usersFile) std::filesystem::remove(usersPath());
    // The launcher's master rights for another module.
    grantAllRights(&sessionLogin, "JXSA", "00");
    // The record starts in its most permissive state: security off, full access and all rights. A
    // failed reload has to undo each of these, as either of the first two alone would let
    // checkSecurity say yes.
    sessionLogin.securityOn = 0;
    std::memcpy(sessionLogin.name, "GONE    ", 9);
    EXPECT_EQ(verifyLogin(sessionLogin.name, nullptr, "JXPR", "02", &sessionLogin, true), c.result);
    EXPECT_EQ(sessionLogin.securityOn, 1);
    EXPECT_EQ(sessionLogin.fullAccess, 0);
    EXPECT_EQ(specialRights(sessionLogin), kNoSpecialRights);
    EXPECT_EQ(heldRights(sessionLogin), Held{});
    EXPECT_EQ(prefixOf(sessionLogin), "JXPR");
    EXPECT_EQ(checkSecurity(1, 0, 1), 0);
  }
}

TEST_F(RightsTest, CompanyRegisterCannotGrantEveryRight) {
  // A register of company 02 with the byte that once gave every user all rights.
  suitegen::RecordFile fileRegister(148, 2);
  // ANN is given no rights blocks below, so a right found after her login could come only from
  // this register.
  fileRegister.record(0).putU8(28, 24).putBytes(111, "!");
  fileRegister.write(path("JXPR02FR.DAT"));
  addUser("ANN", "SECRET");
  writeUsers();
  EXPECT_FALSE(companyFileGrantsAll("JXPR", "02"));
  ASSERT_EQ(login("ANN", "SECRET", "JXPR", "02"), loginAccepted);
  EXPECT_EQ(heldRights(record_), Held{});
}

TEST_F(RightsTest, TestRightsBitPlanes) {
  LoginRecord record;
  // rights[0] holds rights 1 to 8 and rights[1] holds 9 to 16, with the program as the second
  // index. The bit is the right less 1 within its group: right 9 is bit 0 of the second group,
  // right 16 its bit 7.
  record.rights[1][4] = 0x01;  // right 9 of program 4
  record.rights[0][4] = 0x80;  // right 8
  record.rights[1][99] = 0x80;  // right 16 of program 99
  EXPECT_EQ(heldRights(record), (Held{{4, 8}, {4, 9}, {99, 16}}));
  // With all bits set, a 0 below can come only from the range checks: programs run from 0 to 99
  // and rights from 1 to 16.
  setAllRightsBits(true, &record);
  EXPECT_EQ(testRightsBit(record, 100, 1), 0);
  EXPECT_EQ(testRightsBit(record, -1, 1), 0);
  EXPECT_EQ(testRightsBit(record, 0, 0), 0);
  EXPECT_EQ(testRightsBit(record, 0, 17), 0);
  EXPECT_NE(testRightsBit(record, 0, 16), 0);
  setAllRightsBits(false, &record);
  EXPECT_EQ(heldRights(record), Held{});
}

TEST_F(RightsTest, GrantAllRightsFillsTheRecord) {
  LoginRecord record;
  // These start away from zero so that the checks below see them being cleared.
  record.clearedByte = 5;
  record.usersRecord = 3;
  record.usersSlot = 2;
  grantAllRights(&record, "", "");
  EXPECT_EQ(record.fullAccess, 1);
  EXPECT_EQ(specialRights(record), kEverySpecialRight);
  EXPECT_EQ(record.clearedByte, 0);
  EXPECT_EQ(record.usersRecord, 0);
  EXPECT_EQ(record.usersSlot, 0);
  EXPECT_EQ(record.modulePrefix[0], '\0');
  EXPECT_EQ(record.company[0], '\0');
  EXPECT_TRUE(holdsEveryRight(record));
}

TEST(LoginRecordTest, SpecialRightBytesSitWhereTheRecordKeepsThem) {
  const struct {
    const char* name;
    int code;
    std::size_t offset;
  } cases[] = {
      {"right 101", 101, 9},
      {"right 102", 102, 7},
      {"right 103", 103, 8},
      {"right 104", 104, 3},
      {"right 105", 105, 4},
      {"right 106", 106, 5},
      {"right 107", 107, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoginRecord record;
    *specialRightByte(record, c.code) = 1;
    // The record is read as raw bytes because its layout is the point: the seven bytes do not
    // follow the order of the codes, with 101 at offset 9 and 104 at offset 3.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&record)[c.offset], 1) << c.code;
  }
  LoginRecord record;
  EXPECT_EQ(specialRightByte(record, 100), nullptr);
  EXPECT_EQ(specialRightByte(record, 108), nullptr);
}

// The questions, with a supervisor prompt that records what it was asked and answers as told.
class CheckSecurityTest : public RightsTest {
 protected:
  void SetUp() override {
    RightsTest::SetUp();
    // This must follow the base SetUp, which clears sessionLogin. With security off checkSecurity
    // allows everything and asks nobody.
    sessionLogin.securityOn = 1;
    SupervisorPrompts prompts;
    prompts.askPermission = [this](std::int16_t mode, const char* prefix, const char* company, std::int16_t program,
                                   std::int16_t right) {
      // The question is flattened to one string, so a case can state mode, prefix, company,
      // program and right at once, as "1 JXPR 02 7 5".
      asked_.push_back(std::to_string(mode) + " " + prefix + " " + company + " " + std::to_string(program) + " " +
                       std::to_string(right));
      return supervisorAllows_;
    };
    setSupervisorPrompts(prompts);
  }

  std::vector<std::string> asked_;
  bool supervisorAllows_ = false;
};

TEST_F(CheckSecurityTest, ProgramRightsSpecialRightsAndSupervisorCodesAnswerAsHeldOrAsTheSupervisorSays) {
  sessionLogin.specialRight104 = 1;
  sessionLogin.specialRight101 = 1;
  sessionLogin.rights[0][7] = 0x04;   // right 3 of program 7, this module's program
  sessionLogin.rights[1][12] = 0x01;  // right 9 of program 12
  const struct {
    const char* name;
    std::int16_t code;
    std::uint8_t ask;
    std::int16_t program;
    bool allows;
    std::int16_t answer;
    const char* asked;  // the supervisor's question, or "" for none
  } cases[] = {
      {"special right 104 held", 104, 0, -1, false, 1, ""},
      {"special right 101 held", 101, 0, -1, false, 1, ""},
      {"special right 105 not held, not asked", 105, 0, -1, false, 0, ""},
      {"special right 105 refused by the supervisor", 105, 1, -1, false, 0, "1 JXPR 02 7 5"},
      {"special right 105 granted by the supervisor", 105, 1, -1, true, 1, "1 JXPR 02 7 5"},
      {"code 199 without asking", 199, 0, -1, true, 0, ""},
      {"code 199 granted by the supervisor for program 12", 199, 1, 12, true, 1, "1 JXPR 02 12 99"},
      {"code 150 refused by the supervisor", 150, 1, -1, false, 0, "1 JXPR 02 7 50"},
      {"right 3 of this module's program", 3, 0, -1, false, 1, ""},
      {"right 3 of program 7 by number", 3, 0, 7, false, 1, ""},
      {"right 3 of another program", 3, 0, 8, false, 0, ""},
      {"right 9 of program 12", 9, 0, 12, false, 1, ""},
      {"right 9 not held in program 7", 9, 0, 7, false, 0, ""},
      {"right 4 refused by the supervisor", 4, 1, -1, false, 0, "2 JXPR 02 7 4"},
      {"right 4 of program 30 granted by the supervisor", 4, 1, 30, true, 1, "2 JXPR 02 30 4"},
      {"code 17 is past the program rights", 17, 1, 7, false, 0, "2 JXPR 02 7 17"},
      {"code 0 names no right", 0, 0, -1, false, 0, ""},
  };
  // Codes above 100 are asked with mode 1 and 100 taken off, so 105 becomes 5 and 199 becomes 99.
  // Lower codes are asked with mode 2 unchanged. A right that is held is answered without a
  // question, and with ask at 0 a willing supervisor makes no difference.
  for (const auto& c : cases) {
    asked_.clear();
    supervisorAllows_ = c.allows;
    EXPECT_EQ(checkSecurity(c.code, c.ask, c.program), c.answer) << c.name;
    EXPECT_EQ(asked_, c.asked[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.asked})
        << c.name;
  }
}

TEST_F(CheckSecurityTest, EachSpecialCodeReadsItsOwnByte) {
  for (int held = 101; held <= 107; ++held) {
    // Clearing the record also clears securityOn, so it has to be set again before the questions.
    sessionLogin = LoginRecord{};
    sessionLogin.securityOn = 1;
    *specialRightByte(sessionLogin, held) = 1;
    // All 49 pairings are tried, so two codes that read each other's byte would show up.
    for (int code = 101; code <= 107; ++code) {
      EXPECT_EQ(checkSecurity(static_cast<std::int16_t>(code), 0, -1), code == held ? 1 : 0) << held << " " << code;
    }
  }
  EXPECT_TRUE(asked_.empty());
}

TEST_F(CheckSecurityTest, SecurityOffOrFullAccessAllowsEverything) {
  // The first round has security off without full access, the second full access with security on,
  // so each is shown to be enough alone. No right is held, and asking is allowed, yet the
  // supervisor must not be asked.
  for (int setting = 0; setting < 2; ++setting) {
    sessionLogin.securityOn = setting == 0 ? 0 : 1;
    sessionLogin.fullAccess = setting == 0 ? 0 : 1;
    for (std::int16_t code : {1, 16, 60, 101, 107, 199}) EXPECT_EQ(checkSecurity(code, 1, 50), 1) << code;
  }
  EXPECT_TRUE(asked_.empty());
}

TEST_F(RightsTest, SupervisorPermissionDefaultsToNoAndFocusesAHiddenSessionWindow) {
  // No prompt has been set at this point, and the answer without one is no.
  EXPECT_EQ(askSupervisorPermission(1, "JXPR", "02", 7, 1), 0);
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "session", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  sessionWindow = &window;
  SupervisorPrompts prompts;
  prompts.askPermission = [](std::int16_t, const char*, const char*, std::int16_t, std::int16_t) { return true; };
  setSupervisorPrompts(prompts);
  EXPECT_EQ(askSupervisorPermission(2, "JXPR", "02", 7, 1), 1);
  // The message is removed as it is found, so the check after ShowWindow cannot pick up this one
  // again.
  MSG message;
  EXPECT_TRUE(PeekMessage(&message, window.GetSafeHwnd(), WM_SETFOCUS, WM_SETFOCUS, PM_REMOVE));
  window.ShowWindow(SW_SHOW);
  EXPECT_EQ(askSupervisorPermission(2, "JXPR", "02", 7, 1), 1);
  EXPECT_FALSE(PeekMessage(&message, window.GetSafeHwnd(), WM_SETFOCUS, WM_SETFOCUS, PM_REMOVE));
  // The window is a local, so the global pointer is cleared before it is destroyed.
  sessionWindow = nullptr;
  window.DestroyWindow();
}

TEST_F(RightsTest, VerifySupervisorComparesTheTypedLoginWithTheMasters) {
  int prompted = 0;
  std::string typedName, typedPassword;
  SupervisorPrompts prompts;
  prompts.collectLogin = [&](char (&name)[9], char (&password)[9]) {
    ++prompted;
    // name is a reference to an array, not a pointer, so sizeof gives 9: eight characters and the
    // terminator.
    std::snprintf(name, sizeof name, "%s", typedName.c_str());
    std::snprintf(password, sizeof password, "%s", typedPassword.c_str());
    // An empty name stands for a cancelled prompt, which ends in a no without a message.
    return !typedName.empty();
  };
  setSupervisorPrompts(prompts);
  EXPECT_EQ(verifySupervisor(), 0);  // no users file: no master, no prompt
  EXPECT_EQ(prompted, 0);
  setMaster("BOSS", "TOPSECR");
  addUser("ANN", "SECRET");
  writeUsers();
  const struct {
    const char* name;
    const char* password;
    std::int16_t answer;
    std::vector<std::int16_t> messages;
  } cases[] = {
      {"", "", 0, {}},  // cancelled
      {"BOSS", "TOPSECR", 1, {}},
      {"BOSS    ", "TOPSECR ", 1, {}},
      {"BOSS", "topsecr", 0, {590}},
      {"BOSS", "", 0, {590}},
      {"ANN", "SECRET", 0, {590}},
  };
  for (const auto& c : cases) {
    typedName = c.name;
    typedPassword = c.password;
    clearShownErrors();
    EXPECT_EQ(verifySupervisor(), c.answer) << c.name << " " << c.password;
    EXPECT_EQ(shownMessages(), c.messages) << c.name << " " << c.password;
  }
  // Each of the six cases prompts exactly once, the cancelled one included; a wrong login is not
  // asked for again.
  EXPECT_EQ(prompted, 6);
}

TEST_F(RightsTest, MasterLoginIsMatchedByItsEncodingAndHash) {
  setMaster("BOSS", "TOPSECR");
  writeUsers();
  MasterLogin master;
  ASSERT_EQ(readMasterLogin(master), 1);
  EXPECT_TRUE(isMasterLogin(master, "BOSS", "TOPSECR"));
  EXPECT_FALSE(isMasterLogin(master, "BOSS", "TOPSECR2"));
  EXPECT_FALSE(isMasterLogin(master, "ANN", "TOPSECR"));
  // Another installation's salt gives another hash of the same password.
  master.salt[0] ^= 1;
  EXPECT_FALSE(isMasterLogin(master, "BOSS", "TOPSECR"));
  // A login record that was never filled is refused even when the typed name and password are
  // empty.
  EXPECT_FALSE(isMasterLogin(MasterLogin{}, "", ""));
}

TEST_F(RightsTest, SetSessionLoginCopiesTheWholeRecord) {
  LoginRecord record;
  // Filling all bytes, padding too, makes a field that was not copied stand out in the memcmp.
  std::memset(static_cast<void*>(&record), 0x5A, sizeof record);
  setSessionLogin(&record);
  EXPECT_EQ(std::memcmp(&sessionLogin, &record, sizeof record), 0);
}

}  // namespace
