/*
 * Starts sessions with initfio on a small suite written to disk, then checks the global state,
 * messages and status that are left. The fixture lays down a configuration, an application table,
 * company registers and a users file; a test changes environment keys, files or the module
 * identity, calls start() and reads globals such as terminalNumber, companyCode and sessionLogin.
 * TERMNO selects the configuration record and the company, and the company selects the register
 * and the block of rights. Globals outlive a start, so several tests preset them to a wrong value
 * that a working start must replace. A table of broken suites runs through one parameterized test
 * at the end.
 */
#include "brimla/data/session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "brimla/data/datetext.h"
#include "brimla/data/decimalplaces.h"
#include "brimla/data/filetable.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/data/rights.h"
#include "brimla/data/systemtables.h"
#include "platform/core/cformat.h"
#include "platform/win/dialog.h"
#include "tests/brimla/data/suitefixture.h"
#include "tools/suitegen/usersfile.h"

namespace {

using suitetest::displayAnswer;
using suitetest::openEntries;
using suitetest::shownMessageTexts;

// The three terminals carry different dates, so the session date tells which record was read:
// terminal 0 gives 01.02.26, terminal 7 gives 12.31.26 and terminal 99 gives 05/05/99.
constexpr const char* kConfig = R"(
config system/JXCONFIG.DAT terminals 100
  options date-order 2 date-separator 2
  terminal 0 date 2026-01-02
  terminal 7 date 2026-12-31 bar "!" dash "="
  terminal 99 date 1999-05-05
)";

// Under JXEW, terminal 7 has its own company "03" beside the module's "01". Tests that set TERMNO
// to 7 rely on this difference to see that the terminal's entry wins.
constexpr const char* kApplications = R"(
applications system/JXAPPLTB.DAT
  module "JXPR" company "01"
  module "JXEW" company "01"
    terminal 7 "03"
)";

// The two registers hold different names, so companyInfo.name shows which company's file was
// opened.
constexpr const char* kRegister = R"(
register user/JXEW03FR.DAT
  company "03" "Riverside Clinic" "12 Main Street" "Suite 4" "Springfield"
  identification "12-3456789" "State 998" "A" "B" "C" "D"
register user/JXEW01FR.DAT
  company "01" "Harbour Freight"
)";

// Collects names only, not sizes or contents. A set makes two listings comparable whatever order
// the directory is walked in.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// The users file with ANN, who holds right 2 of program 6 in module JXEW for company 03 only.
void writeUsers(const std::string& folder) {
  suitegen::UsersFile users;
  suitegen::User ann;
  ann.nameValue = suitegen::nameValue("ANN");
  ann.passwordValue = suitegen::passwordValue("SECRET", "ANN", users.salt);
  ann.block("JXEW", "03").grant(6, 2);
  // A decoy: a session for company 03 must not pick up this right, which is granted for company
  // 01.
  ann.block("JXEW", "01").grant(6, 3);
  users.users.push_back(ann);
  testsupport::writeFile(folder + "JXSYSTEM.DAT", users.bytes());
}

// Builds a login with every right granted, so a right missing after a start proves the record was
// reloaded, and one still present proves it was kept.
LoginRecord launcherLogin(const char* name) {
  LoginRecord login;
  login.securityOn = 1;
  // Copies eight characters and the terminating null, so callers must pass a name padded with
  // blanks to exactly eight, such as "ANN" with five blanks. A shorter literal would be read past
  // its end.
  std::memcpy(login.name, name, 9);
  setAllRightsBits(true, &login);
  return login;
}

class SessionTest : public suitetest::SuiteTest {
 public:
  void SetUp() override {
    SuiteTest::SetUp();
    describe(std::string(kConfig) + kApplications + kRegister);
    writeUsers(systemFolder());
  }
  void TearDown() override {
    // The hook is global. Removing it here keeps a test that stopped early from leaving its
    // counter installed for the next one.
    setReportStateReset(nullptr);
    SuiteTest::TearDown();
  }

  // Runs initfio and answers the status it threw, or 0.
  std::int32_t start() {
    // Only initfioExcept becomes a status. Any other exception, such as the CUserException of a
    // fatal message, passes through to the caller, and one test depends on that.
    try {
      EXPECT_EQ(initfio(nullptr), 0);
      return 0;
    } catch (const initfioExcept& failure) {
      return failure.status();
    }
  }

  // Both ends are included, and %02d pads the number, so 3 gives TERM03.LOG. The files are empty
  // because their existence alone marks a number as taken.
  void writeTerminalLogs(int first, int last) {
    for (int number = first; number <= last; ++number) {
      testsupport::writeFile(systemFolder() + platform::format("TERM%02d.LOG", number), "");
    }
  }
};

TEST_F(SessionTest, StartsTheSessionOfTheTerminalsCompany) {
  setenv("TERMNO", "7", 1);
  // Starts from a count other than zero, so the zero expected below must come from the start
  // itself.
  busyCount = 2;
  decimalPlaces = DecimalPlaces{};
  const std::set<std::string> before[] = {namesIn(userFolder()), namesIn(programsFolder()), namesIn(systemFolder())};

  EXPECT_EQ(start(), 0);

  EXPECT_EQ(terminalNumber, 7);
  EXPECT_EQ(getTermLogNumber(), 7);
  EXPECT_EQ(readRetries, 20);
  EXPECT_STREQ(companyCode, "03");
  EXPECT_STREQ(companyInfo.name, "Riverside Clinic              ");
  EXPECT_STREQ(companyInfo.address[2], "Springfield                   ");
  EXPECT_STREQ(sessionDateText(), "12.31.26");
  EXPECT_EQ(terminalConfig.bytes[TerminalConfig::lineCharacterOffset], '!');
  EXPECT_EQ(terminalConfig.bytes[TerminalConfig::lineCharacterOffset + 1], '=');
  // The options keep the file's numbers while the active values are translated: option 2 becomes
  // active order 1 (month, day, year) and separator '.', hence 12.31.26 for 2026-12-31.
  EXPECT_EQ(dateOrderOption, 2);
  EXPECT_EQ(dateSeparatorOption, 2);
  EXPECT_EQ(activeDateOrder, 1);
  EXPECT_EQ(activeDateSeparator, '.');
  EXPECT_EQ(busyCount.load(), 0);
  EXPECT_EQ(decimalPlaces.C + decimalPlaces.P + decimalPlaces.Q + decimalPlaces.W + decimalPlaces.T, 0);
  EXPECT_EQ(fileIoReady, 1);
  EXPECT_EQ(openEntries(), 0);
  EXPECT_TRUE(shownMessageTexts().empty());
  const std::set<std::string> after[] = {namesIn(userFolder()), namesIn(programsFolder()), namesIn(systemFolder())};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], before[i]) << "the folder probes leave nothing behind";
}

TEST_F(SessionTest, ReadRetriesOutsideOneToTwoHundredBecomeTwenty) {
  // The cases sit on both sides of each limit: 0 and 201 fall back to 20, while 1 and 200 are
  // kept.
  const struct {
    const char* name;
    const char* value;  // null: no key
    std::int16_t retries;
  } cases[] = {{"no key", nullptr, 20}, {"empty", "", 20},     {"zero", "0", 20},
               {"one", "1", 1},         {"200", "200", 200}, {"201", "201", 20}};
  for (const auto& c : cases) {
    if (c.value != nullptr) {
      setenv("ARETRIES", c.value, 1);
    } else {
      unsetenv("ARETRIES");
    }
    // No case expects 7, so a start that left the old value in place would be noticed.
    readRetries = 7;
    EXPECT_EQ(start(), 0) << c.name;
    EXPECT_EQ(readRetries, c.retries) << c.name;
  }
}

TEST_F(SessionTest, TerminalNumbersAreZeroToNinetyNine) {
  const struct {
    const char* name;
    const char* value;
    std::int32_t status;
    // Rejected numbers leave terminal 0, not the previous one: "100" runs straight after "99" and
    // must still end with 0.
    std::int16_t terminal;
    const char* sessionDate;  // of the configuration record read
  } cases[] = {
      {"empty is zero", "", 0, 0, "01.02.26"},
      {"one digit", "7", 0, 7, "12.31.26"},
      {"largest", "99", 0, 99, "05/05/99"},
      {"over 99", "100", 5, 0, nullptr},
      {"negative", "-1", 5, 0, nullptr},
      {"not a number", "x", 5, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("TERMNO", c.value, 1);
    clearShownErrors();
    // The three failing cases show the same message one after another, so each begins with no
    // remembered text and no messages from the case before.
    clearErrorRepeatText();
    EXPECT_EQ(start(), c.status) << c.value;
    EXPECT_EQ(terminalNumber, c.terminal) << c.value;
    if (c.status == 0) {
      EXPECT_STREQ(sessionDateText(), c.sessionDate) << c.value;
      EXPECT_TRUE(shownMessageTexts().empty()) << c.value;
    } else {
      EXPECT_EQ(shownMessageTexts(), std::vector<std::string>{"5:JXCONFIG.DAT"}) << c.value;
      // The successful cases before set this to 1, so a failing start has to take it back.
      EXPECT_EQ(fileIoReady, 0);
    }
  }
}

TEST_F(SessionTest, ATakenTerminalLogGivesTheFirstFreeNumber) {
  setenv("TERMNO", "7", 1);
  writeTerminalLogs(3, 3);
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(getTermLogNumber(), 7) << "its own log is free";

  // Log 3 is taken, so terminal 3 cannot have its own number and the search begins at 0, which is
  // free.
  setenv("TERMNO", "3", 1);
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(getTermLogNumber(), 0);

  // Now 0, 1 and 3 are taken, which leaves 2 as the lowest free number.
  writeTerminalLogs(0, 1);
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(getTermLogNumber(), 2);
  EXPECT_FALSE(std::filesystem::exists(systemFolder() + "TERM02.LOG")) << "the log is not created here";
}

TEST_F(SessionTest, OptionBytesOutsideOneAndTwoGiveOne) {
  const struct {
    const char* name;
    int order, separator;
    unsigned char expectedOrder, expectedSeparator;
  } cases[] = {{"order 0, separator 3: both one", 0, 3, 1, 1},
               {"order 3, separator 0: both one", 3, 0, 1, 1},
               {"order 2 kept", 2, 1, 2, 1},
               {"separator 2 kept", 1, 2, 1, 2},
               {"order 255 gives one", 255, 2, 1, 2}};
  // The two options are corrected independently: order 255 with separator 2 gives 1 and 2, so a
  // bad order does not reset a good separator.
  for (const auto& c : cases) {
    describe(platform::format("config system/JXCONFIG.DAT terminals 1\n  options date-order %d date-separator %d\n",
                              c.order, c.separator));
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(dateOrderOption, c.expectedOrder) << c.name;
    EXPECT_EQ(dateSeparatorOption, c.expectedSeparator) << c.name;
  }
}

TEST_F(SessionTest, WithoutAFilesNoConfigurationIsReadAndTheSessionStarts) {
  setenv("AFILES", "", 1);
  // JXSA gets company zero without the application table, so this start can succeed with no files
  // folder.
  setModuleIdentity("System Administration", "JXSA", "5.05", 1);
  // A marker byte: finding 0 afterwards shows that the configuration record was cleared, not left
  // from an earlier session.
  terminalConfig.bytes[0] = 9;
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(dateOrderOption, 1);
  EXPECT_EQ(dateSeparatorOption, 1);
  EXPECT_EQ(terminalConfig.bytes[0], 0);
  EXPECT_STREQ(companyCode, "00");
  EXPECT_EQ(fileIoReady, 1);
}

TEST_F(SessionTest, ModulesWithoutCompaniesGetCompanyZeroWithoutTheApplicationTable) {
  // With the table gone, a module that needed it would fail with message 25 and status -1, so
  // success proves it was not consulted.
  std::filesystem::remove(systemFolder() + "JXAPPLTB.DAT");
  // XXEW shares its last two letters with JXEW, which does have companies, so the whole prefix
  // must decide. JXSA and JXVA are exempt despite their JX.
  for (const char* prefix : {"ABCD", "XXEW", "JXSA", "JXVA"}) {
    setModuleIdentity("Other", prefix, "1.0", 3);
    std::strcpy(companyCode, "99");
    EXPECT_EQ(start(), 0) << prefix;
    EXPECT_STREQ(companyCode, "00") << prefix;
    EXPECT_STREQ(companyInfo.code, "00") << prefix;
    EXPECT_STREQ(companyInfo.name, "Halvertone Software") << prefix;
  }
  EXPECT_TRUE(shownMessageTexts().empty());
}

TEST_F(SessionTest, ASecondStartClosesTheFilesAndLocksOfThePreviousSession) {
  ASSERT_EQ(start(), 0);
  const std::string path = userFolder() + "JXEW03FR.DAT";
  const std::int16_t slot = enginetest::openOrFail(path, 1);
  ASSERT_EQ(lockRecord(1, 148, slot), FS_OK);
  // The same range is locked a second time on purpose, so the next start must also release a lock
  // taken more than once.
  ASSERT_EQ(lockRecord(1, 148, slot), FS_OK);

  EXPECT_EQ(start(), 0);

  EXPECT_EQ(openEntries(), 0);
  // A slot of -1 marks an unused entry, so the whole table must be free again. The earlier slot
  // number is stale from here on, which is why the file is reopened below.
  for (const LockTableEntry& entry : lockTable) EXPECT_EQ(entry.slot, -1);
  const std::int16_t again = enginetest::openOrFail(path, 1);
  EXPECT_EQ(lockRecord(1, 148, again), FS_OK) << "no range of the earlier session is held";
  closeFile(again);
}

TEST_F(SessionTest, TheUsersRightsAreReloadedForTheModuleAndCompany) {
  setenv("TERMNO", "7", 1);
  sessionLogin = launcherLogin("ANN     ");
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(std::string(sessionLogin.modulePrefix, 4), "JXEW");
  EXPECT_EQ(std::string(sessionLogin.company, 2), "03");
  EXPECT_NE(testRightsBit(sessionLogin, 6, 2), 0);
  EXPECT_EQ(testRightsBit(sessionLogin, 6, 3), 0) << "company 01's right";
  // launcherLogin had set this bit and ANN's entry does not grant it, so only replacing the rights
  // can clear it.
  EXPECT_EQ(testRightsBit(sessionLogin, 5, 2), 0) << "the launcher's rights are not kept";

  sessionLogin = launcherLogin("NOBODY  ");
  EXPECT_EQ(start(), 0) << "the answer of the reload is not needed";
  EXPECT_EQ(testRightsBit(sessionLogin, 6, 2), 0) << "an unknown user holds no right";
  EXPECT_EQ(sessionLogin.securityOn, 1);

  // For JXVA the rights are not reloaded: the same unknown user who just lost everything keeps
  // right 2 of program 5.
  setModuleIdentity("Suite Desktop", "JXVA", "1.0", 0);
  sessionLogin = launcherLogin("NOBODY  ");
  EXPECT_EQ(start(), 0);
  EXPECT_NE(testRightsBit(sessionLogin, 5, 2), 0) << "the desktop keeps the record it has";
}

TEST_F(SessionTest, AFatalMessageOfTheConfigurationLeavesItClosed) {
  // Message 5 is redefined with type F, and eight terminals give records 0 to 7, so reading
  // terminal 8 fails and shows it. The start then ends in a CUserException instead of an
  // initfioExcept.
  describe("messages system/JXMESSAG.DAT\n  message 5 F \"Record Could Not Be Read\"\n"
           "config system/JXCONFIG.DAT terminals 8\n");
  setenv("TERMNO", "8", 1);
  clearErrorRepeatText();
  bool abandoned = false;
  try {
    start();
  } catch (CUserException* exception) {
    // The exception is thrown as a pointer, so the handler that ends its journey has to release
    // it.
    exception->Delete();
    abandoned = true;
  }
  EXPECT_TRUE(abandoned) << "the message stopped the command";
  EXPECT_EQ(openEntries(), 0);
}

// The hook is a plain function without a context argument, so its count has to live outside the
// test.
int resets = 0;
void countReset() { ++resets; }

TEST_F(SessionTest, TheReportOutputIsResetAtEveryStart) {
  // The call answers the hook it replaces: null here shows that none was left installed, and the
  // last line of the test gets countReset back.
  EXPECT_EQ(setReportStateReset(countReset), nullptr);
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(resets, 1);
  setModuleIdentity("Paper W2s", "JXZZ", "5.05", 6);  // not in the application table
  EXPECT_NE(start(), 0);
  EXPECT_EQ(resets, 2) << "also before a failing start";
  EXPECT_EQ(setReportStateReset(nullptr), countReset);
}

// Folders set as a user types them, without the closing '/', serve as they are: the configuration, the
// application table and the company's register are all found.
TEST_F(SessionTest, FoldersWithoutTheirClosingSlashServe) {
  setenv("TERMNO", "7", 1);
  for (const char* key : {"AUSER", "APROGS", "AFILES"}) {
    // The value is copied before setenv replaces it, since the pointer from getenv may not survive
    // that. The fixture must have set all three keys to non-empty text, because neither a null
    // pointer nor an empty string would work here.
    std::string folder = getenv(key);
    folder.pop_back();
    setenv(key, folder.c_str(), 1);
  }
  EXPECT_EQ(start(), 0);
  EXPECT_STREQ(companyCode, "03");
  EXPECT_STREQ(companyInfo.name, "Riverside Clinic              ");
  EXPECT_STREQ(sessionDateText(), "12.31.26");
  EXPECT_TRUE(shownMessageTexts().empty());
}

// One failing start: what the suite lacks, the messages shown, and the status thrown.
struct Failure {
  // Also becomes part of the test's name, so it must be unique and made of letters and digits
  // only.
  const char* name;
  std::function<void(SessionTest&)> arrange;
  std::vector<std::string> messages;
  // A function rather than a number, because some statuses come from displayAnswer, which must run
  // inside the test and not while the static table is being built.
  std::function<std::int32_t()> status;
};

// Lets the test framework print a case by name instead of dumping its bytes. It is found through
// the type's namespace, so it must stay beside Failure.
void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.name; }

// Inherits the complete working suite from SessionTest, so a row only has to break one thing.
class SessionFailureTest : public SessionTest, public ::testing::WithParamInterface<Failure> {};

std::function<std::int32_t()> is(std::int32_t status) {
  return [status] { return status; };
}

// Folder problems found by probing show no message, while a path that is too long shows message 40
// with the key's name. The AFILES row is a limit case: "/" and 98 letters make 99 characters, and
// the added closing slash makes 100, already too many. The read-only row depends on permission
// checks, which root bypasses.
const Failure failures[] = {
    {"UserFolderMissing", [](SessionTest&) { setenv("AUSER", "/nonexistent-folder/x/", 1); }, {}, is(FS_BAD_PATH)},
    {"ProgramsFolderReadOnly",
     [](SessionTest& test) { chmod(test.programsFolder().c_str(), 0555); },
     {},
     is(FS_CREATE_LOCKED)},
    {"UserFolderTooLong",
     [](SessionTest& test) { setenv("AUSER", (test.userFolder() + std::string(100, 'u') + "/").c_str(), 1); },
     {"40:AUSER"},
     is(FS_BAD_PATH)},
    {"FilesFolderTooLongWithItsClosingSlash",
     [](SessionTest&) { setenv("AFILES", ("/" + std::string(98, 'f')).c_str(), 1); },
     {"40:AFILES"},
     is(FS_BAD_PATH)},
    {"TerminalNumberOutOfRange", [](SessionTest&) { setenv("TERMNO", "100", 1); }, {"5:JXCONFIG.DAT"}, is(5)},
    {"EveryTerminalLogTaken",
     [](SessionTest& test) { test.writeTerminalLogs(0, 99); },
     {"583:"},
     [] { return displayAnswer(11, 583, ""); }},
    {"ConfigurationMissing",
     [](SessionTest& test) { std::filesystem::remove(test.systemFolder() + "JXCONFIG.DAT"); },
     {"1:JXCONFIG.DAT"},
     is(FS_NOT_FOUND)},
    {"ConfigurationRecordZeroShort",
     [](SessionTest& test) { testsupport::writeFile(test.systemFolder() + "JXCONFIG.DAT", std::string(100, '\0')); },
     {"5:JXCONFIG.DAT"},
     [] { return displayAnswer(11, FS_SHORT_READ, "JXCONFIG.DAT"); }},
    {"TerminalBeyondTheConfiguration",
     [](SessionTest& test) {
       // Records 0 to 7 exist, so terminal 8, though a valid number, lies just past the end of the
       // file.
       test.describe("config system/JXCONFIG.DAT terminals 8\n");
       setenv("TERMNO", "8", 1);
     },
     {"5:JXCONFIG.DAT"},
     is(FS_SHORT_READ)},
    {"ApplicationTableMissing",
     [](SessionTest& test) { std::filesystem::remove(test.systemFolder() + "JXAPPLTB.DAT"); },
     {"25:"},
     is(-1)},
    {"ModuleNotInTheApplicationTable",
     [](SessionTest&) { setModuleIdentity("Paper W2s", "JXZZ", "5.05", 6); },
     {"25:"},
     is(-1)},
};

TEST_P(SessionFailureTest, FailsWithItsMessageAndStatusAndLeavesNoFileOpen) {
  GetParam().arrange(*this);
  // Preset to ready, so the zero expected below shows that the failing start cleared it.
  fileIoReady = 1;
  const std::int32_t thrown = start();
  EXPECT_EQ(shownMessageTexts(), GetParam().messages);
  // The status is worked out after the messages are compared, so nothing displayAnswer does can
  // alter the list being checked.
  EXPECT_EQ(thrown, GetParam().status());
  EXPECT_EQ(openEntries(), 0);
  EXPECT_EQ(fileIoReady, 0);
}

INSTANTIATE_TEST_SUITE_P(Session, SessionFailureTest, ::testing::ValuesIn(failures),
                         [](const ::testing::TestParamInfo<Failure>& testCase) {
                           return std::string(testCase.param.name);
                         });

}  // namespace
