// The error display over message files written by suitegen: composition, overrides, the fallback, repeat
// suppression, the file-full answers, fatal stops on the window thread and on a job worker, bounded texts.
#include "brimla/data/errordisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "brimla/data/errorhooks.h"
#include "brimla/data/filetable.h"
#include "brimla/data/holdguards.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/data/rights.h"
#include "brimla/data/session.h"
#include "brimla/data/stopmessages.h"
#include "platform/core/thread.h"
#include "platform/win/cursor.h"
#include "platform/win/cwnd.h"
#include "platform/win/dialog.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "tests/brimla/data/suitefixture.h"
#include "tests/support/tempdir.h"
#include "tools/suitegen/description.h"
#include "tools/suitegen/messagefile.h"
#include "tools/suitegen/recordfile.h"

namespace {

// The time the error display sees, in whole seconds. It moves only when a test sets it, so calls
// made without touching it all fall in the same second.
std::int64_t testSeconds = 1000;
std::int64_t testClock() { return testSeconds; }

// Keeps every composed message and checks that the globals agree with it while it is shown.
class CapturingDisplay final : public ErrorDisplay {
 public:
  // The mutex stays held while duringShow runs, so a hook must not call messages(), which would
  // wait for the same non-recursive mutex.
  void show(const ComposedError& message) override {
    std::lock_guard guard(mutex);
    // The result is accumulated with &&, so one disagreement in any call leaves the flag false for
    // the rest of the test.
    globalsAgreed = globalsAgreed && message.header == errorHeader && message.title == errorTitle &&
                    message.body == errorBody && message.number == errorNumber && message.type == errorType;
    shown.push_back(message);
    if (duringShow) duringShow(message);
  }
  // Returns a copy made under the lock, so the caller's list stays unchanged while other messages
  // are shown.
  std::vector<ComposedError> messages() {
    std::lock_guard guard(mutex);
    return shown;
  }

  std::mutex mutex;
  std::vector<ComposedError> shown;
  bool globalsAgreed = true;
  std::function<void(const ComposedError&)> duringShow;
};

using suitetest::openEntries;

// Joins the arguments of a supervisor prompt into one string that is easy to compare: mode 1,
// JXEW, company 03, program 6, right 1 gives "1 JXEW 03 6 1".
std::string askedText(std::int16_t mode, const char* prefix, const char* company, std::int16_t program,
                      std::int16_t right) {
  return std::to_string(mode) + " " + prefix + " " + company + " " + std::to_string(program) + " " +
         std::to_string(right);
}

// Whether the call abandoned the command with the platform's user exception.
bool abandonsTheCommand(const std::function<void()>& call) {
  try {
    call();
  } catch (CUserException* exception) {
    // The exception is thrown as a pointer and the catcher owns it, so it is released with Delete.
    // Exceptions of other types pass through to the test.
    exception->Delete();
    return true;
  }
  return false;
}

// Unlike a body composed from message records, this text has no line break at its end.
constexpr char kFallbackBody[] =
    "Error messages will not display if the JXMESSAG.DAT file is\r\nnot available (file is missing or located in "
    "the wrong\r\ndirectory) or if it cannot be opened because the number of\r\nfiles that may be opened at one "
    "time is at the limit. In the\r\nlatter case only, error messages may be printed in System\r\nAdministrator "
    "program 15, Error Messages";

// One message for each path: 31 is a file-full message, 100 has a body of two lines, 101 has none,
// 120 is fatal and 200 takes the caller's text twice in its title. 200 is the highest number, so
// 201 lies beyond the count.
constexpr char kMessages[] = R"(
messages JXMESSAG.DAT
  message 31 E "Data File Is Full"
    line "File %s is full."
  message 100 W "Title of %s"
    line "First line."
    line "Second line with %s."
  message 101 E "No body"
  message 120 F "Fatal message"
    line "The module stops."
  message 200 E "Double %s and %s"
    line "Body %s"
)";

class ErrorDisplayTest : public ::testing::Test {
 protected:
  // The file table, lock table, session globals and hooks outlive a single test, so each one is
  // put into a known state here.
  void SetUp() override {
    resetFileTable();
    resetLockTable();
    clearShownErrors();
    clearErrorRepeatText();
    // The display finds its message files through AFILES, so every test reads only what it wrote
    // to its own folder.
    setenv("AFILES", folder_.path().c_str(), 1);
    // These values appear in the expected headers as "Program:JXEW06:" and "Version:5.05:".
    // Program 6 also decides which window a fatal message stops.
    setModuleIdentity("Paper W2s", "JXEW", "5.05", 6);
    // The display is registered by address and belongs to the fixture, so TearDown has to
    // unregister it before the fixture is destroyed.
    setErrorDisplay(&display_);
    setErrorClock(&testClock);
    testSeconds = 1000;
    sessionLogin = LoginRecord{};
    sessionWindow = nullptr;
    busyCount = 0;
  }
  // The hooks set by tests refer to local variables of the test body, which are gone by now.
  // Clearing them keeps a later test from calling into them.
  void TearDown() override {
    setErrorDisplay(nullptr);
    setErrorClock(nullptr);
    setFileExpansionHook(nullptr);
    setSupervisorPrompts({});
    setWaitDialogCloser(nullptr);
    sessionWindow = nullptr;
    resetLockTable();
    resetFileTable();
  }

  // Generates the files a description names in the test's folder. A description with errors fails
  // the test and writes nothing.
  void describe(const std::string& text) {
    suitegen::Suite suite;
    suite.addDescription(text, "test");
    ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
    suite.write(folder_.path());
  }
  // The overrides are appended to the same description, so a text that begins with a user-messages
  // line produces the second file along with the first.
  void writeMessages(const std::string& overrides = "") { describe(kMessages + overrides); }
  std::vector<ComposedError> shown() { return display_.messages(); }

  testsupport::TempDir folder_;
  CapturingDisplay display_;
};

TEST_F(ErrorDisplayTest, AMessageIsComposedFromItsRecordsWithTheHeaderAndTheCallersText) {
  writeMessages();
  EXPECT_EQ(showError(7, 100, "PAYROLL", 0, 0), 100);
  ASSERT_EQ(shown().size(), 1u);
  // The first argument is padded to line up: 7 has two blanks before it, -3 and 12 have one. The
  // letter after the message number is the message's type, and the program number is written with
  // two digits.
  EXPECT_STREQ(errorHeader, "Message Number:  7/100W:   Program:JXEW06:    Version:5.05:");
  EXPECT_STREQ(errorTitle, "Title of PAYROLL");
  EXPECT_STREQ(errorBody, "First line.\r\nSecond line with PAYROLL.\r\n");
  EXPECT_EQ(errorType, 'W');
  EXPECT_EQ(errorNumber, 100);
  EXPECT_FALSE(shown()[0].fallback);
  EXPECT_TRUE(display_.globalsAgreed);

  EXPECT_EQ(showError(-3, 101, "", 0, 0), 101);
  EXPECT_STREQ(errorHeader, "Message Number: -3/101E:   Program:JXEW06:    Version:5.05:");
  EXPECT_STREQ(errorBody, "") << "a message of one line has no body";
  EXPECT_EQ(openEntries(), 0) << "both message files are closed again";
}

TEST_F(ErrorDisplayTest, TheCallersTextIsPutInLiterallyAndNeverExpandedAgain) {
  writeMessages();
  // The caller's text holds placeholders of its own. Were it used as a format, or expanded a
  // second time, the %s and %d inside it would be taken for arguments.
  showError(1, 200, "a%sb%d", 0, 0);
  EXPECT_STREQ(errorTitle, "Double a%sb%d and a%sb%d");
  EXPECT_STREQ(errorBody, "Body a%sb%d\r\n");
}

struct OverrideCase {
  const char* name;
  const char* overrides;
  const char* body;
};

TEST_F(ErrorDisplayTest, OverridesReplacePrecedeOrFollowTheBodyFromTheFirstMatchingGroup) {
  // R puts the override lines in place of the body, P before it and A after it. The lines of the
  // first matching group are collected first and the mode is taken from the last of them: "one"
  // under A followed by "two" with mode R replaces the body with both lines.
  const OverrideCase cases[] = {
      {"replace", "group 100 R\n line \"Ask the office.\"\n", "Ask the office.\r\n"},
      {"put before", "group 100 P\n line \"Note:\"\n line \"%s first.\"\n",
       "Note:\r\nX first.\r\nFirst line.\r\nSecond line with X.\r\n"},
      {"append", "group 100 A\n line \"Then call.\"\n", "First line.\r\nSecond line with X.\r\nThen call.\r\n"},
      {"other numbers are passed over",
       "group 99 R\n line \"not this\"\n group 100 A\n line \"this\"\n group 101 R\n line \"nor this\"\n",
       "First line.\r\nSecond line with X.\r\nthis\r\n"},
      {"a later group of the same number is not read",
       "group 100 A\n line \"one\"\n group 100 R\n line \"two\"\n", "First line.\r\nSecond line with X.\r\none\r\n"},
      {"lines of a group without a group start are read on",
       "group 100 A\n line \"one\"\n line \"two\" start 0\n", "First line.\r\nSecond line with X.\r\none\r\ntwo\r\n"},
      {"the last matching line's mode counts", "group 100 A\n line \"one\"\n line \"two\" mode R\n",
       "one\r\ntwo\r\n"},
      {"no match leaves the body", "group 7 R\n line \"seven\"\n", "First line.\r\nSecond line with X.\r\n"},
  };
  for (const OverrideCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case shows message 100 with the text X in the same second, so without this the second
    // case onwards would be suppressed as a repeat and errorBody would keep its old text.
    clearErrorRepeatText();
    writeMessages(std::string("user-messages JXUSMESS.DAT\n") + c.overrides);
    showError(1, 100, "X", 0, 0);
    EXPECT_STREQ(errorBody, c.body);
  }
}

TEST_F(ErrorDisplayTest, AnUnusableMessageFileShowsTheFallbackAndAnswersTheStatus) {
  // The answer is the file status when a read or open failed, and the message number itself when
  // the file was readable but the number lies beyond its count.
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::int16_t message;
    std::int16_t answer;
  };
  // The last case claims 300 records in a file made with only two, so number 100 passes the count
  // check and the read of its record then runs past the end of the file.
  const Case cases[] = {
      {"missing file", [] {}, 100, FS_NOT_FOUND},
      {"number beyond the count", [this] { writeMessages(); }, 201, 201},
      {"count below a message that exists",
       [this] { describe("messages JXMESSAG.DAT count 50\n message 100 E \"Hidden\"\n"); }, 100,
       100},
      {"record 0 unreadable", [this] { testsupport::writeFile(folder_.file("JXMESSAG.DAT"), "short"); },
       100, FS_SHORT_READ},
      {"message record unreadable",
       [this] {
         suitegen::RecordFile file(suitegen::kMessageRecordLength, 2);
         file.setHighWater(300);
         testsupport::writeFile(folder_.file("JXMESSAG.DAT"), file.bytes());
       },
       100, FS_SHORT_READ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case needs the file to be missing, and a file left by one case must not serve the
    // next. A failed remove is ignored because there may be nothing to delete.
    std::remove(folder_.file("JXMESSAG.DAT").c_str());
    c.prepare();
    clearErrorRepeatText();
    // The display keeps the messages of all the cases, so each case checks that exactly one was
    // added.
    const std::size_t before = shown().size();
    EXPECT_EQ(showError(12, c.message, "TEXT", 0, 0), c.answer);
    ASSERT_EQ(shown().size(), before + 1);
    EXPECT_TRUE(shown().back().fallback);
    // The type letter is R here, whatever type the message itself was described with.
    EXPECT_EQ(std::string(errorHeader), "Message Number: 12/" + std::to_string(c.message) +
                                             "R:   Program:JXEW06:    Version:5.05:");
    EXPECT_STREQ(errorTitle, "Unable To Display Error Description");
    EXPECT_STREQ(errorBody, kFallbackBody);
    EXPECT_EQ(errorNumber, c.message);
    EXPECT_EQ(openEntries(), 0);
  }
}

TEST_F(ErrorDisplayTest, AnIdenticalMessageWithinASecondOfTheLastIsNotShownAgain) {
  writeMessages();
  struct Step {
    const char* name;
    std::int64_t second;
    std::int16_t message;
    const char* text;
    bool shows;
  };
  // The time is measured from the last call, shown or not. Second 1002 is two after the first
  // display but only one after the hidden call at 1001, so it is hidden; 1004 is two after 1002
  // and shows. Going back from 1005 to 1002 gives a negative distance, which does not count as a
  // repeat.
  const Step steps[] = {
      {"first shows", 1000, 100, "A", true},
      {"same second hidden", 1000, 100, "A", false},
      {"next second hidden", 1001, 100, "A", false},
      {"each repeat restarts the second", 1002, 100, "A", false},
      {"two seconds on shows", 1004, 100, "A", true},
      {"other text shows", 1004, 100, "B", true},
      {"other number shows", 1004, 101, "B", true},
      {"repeat of that hidden", 1005, 101, "B", false},
      {"a clock gone back is no repeat", 1002, 101, "B", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.name << ": second " << step.second << " message " << step.message
                                    << step.text);
    testSeconds = step.second;
    const std::size_t before = shown().size();
    // A suppressed call answers the message number just as a shown one does, so the caller cannot
    // tell them apart by the answer.
    EXPECT_EQ(showError(1, step.message, step.text, 0, 0), step.message);
    EXPECT_EQ(shown().size(), before + (step.shows ? 1 : 0));
  }
  clearErrorRepeatText();
  EXPECT_EQ(showError(1, 101, "B", 0, 0), 101);
  // Five of the nine steps show and this call makes six. The record counts all nine steps and this
  // call, which makes ten.
  EXPECT_EQ(shown().size(), 6u) << "a cleared memory shows the repeat";
  EXPECT_EQ(recentShownErrors().size(), 10u) << "suppressed calls are recorded too";
}

TEST_F(ErrorDisplayTest, TheFallbackIsSuppressedAsARepeatToo) {
  EXPECT_EQ(showError(1, 100, "A", 0, 0), FS_NOT_FOUND);
  // No message file was written, so the first call answers the status of the failed open. The
  // repeat answers the message number instead.
  EXPECT_EQ(showError(1, 100, "A", 0, 0), 100);
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(ErrorDisplayTest, FileFullMessagesAreNeverSuppressedAndAnswerTheExpansionOffer) {
  writeMessages();
  std::vector<std::string> offers;
  // The hook's answer becomes the answer of showError, and the last two arguments of the call
  // arrive as the available and needed counts.
  setFileExpansionHook([&](const char* file, std::int32_t available, std::int32_t needed) {
    offers.push_back(std::string(file) + " " + std::to_string(available) + " " + std::to_string(needed));
    return 1;
  });
  EXPECT_EQ(showError(58, 31, "JXPR0103.DAT", 4, 9), 1);
  // The same message and text in the same second would be hidden for an ordinary number. Here both
  // calls show and both make the offer.
  EXPECT_EQ(showError(58, 31, "JXPR0103.DAT", 4, 9), 1);
  EXPECT_EQ(shown().size(), 2u);
  EXPECT_STREQ(errorBody, "File JXPR0103.DAT is full.\r\n");
  EXPECT_EQ(offers, (std::vector<std::string>{"JXPR0103.DAT 4 9", "JXPR0103.DAT 4 9"}));
  // The name lacks the JX at its front, so the hook is not called and the answer is 0, as it is
  // for an empty name.
  EXPECT_EQ(showError(58, 31, "PR0103.DAT", 4, 9), 0) << "not a data file of the suite";
  EXPECT_EQ(showError(58, 31, "", 4, 9), 0);
  EXPECT_EQ(offers.size(), 2u);
}

TEST(MessageSets, TheFileFullSetAndTheListedSetHoldTheirNumbersAndNoOthers) {
  const std::set<int> fileFull = {31,  106, 107, 115, 119, 120, 121, 122, 131, 139, 179, 202, 224, 225,
                                  244, 245, 246, 276, 277, 278, 283, 285, 286, 291, 292, 304, 363, 713};
  const std::set<int> listed = {11, 13, 24, 34, 37, 49, 68, 69, 682, 683};
  // Walking the whole range, with -1 and 0 included, also catches a number that is wrongly in a
  // set, which checking only the listed numbers would miss.
  for (int number = -1; number <= 1000; ++number) {
    const auto message = static_cast<std::int16_t>(number);
    EXPECT_EQ(IsFileFullMessage(message), fileFull.count(number) == 1) << number;
    EXPECT_EQ(IsListedMessage(message), listed.count(number) == 1) << number;
  }
}

TEST_F(ErrorDisplayTest, AUserWithoutTheRightToEnlargeFilesNeedsASupervisor) {
  writeMessages();
  int offers = 0;
  // The comma operator counts the offer and then answers 1, the value showError is expected to
  // pass on.
  setFileExpansionHook([&](const char*, std::int32_t, std::int32_t) { return ++offers, 1; });
  std::vector<std::string> asked;
  bool allow = false;
  setSupervisorPrompts({[&](std::int16_t mode, const char* prefix, const char* company, std::int16_t program,
                            std::int16_t right) {
                          asked.push_back(askedText(mode, prefix, company, program, right));
                          return allow;
                        },
                        nullptr});
  std::strcpy(companyCode, "03");
  // With securityOn at 0, as SetUp leaves it, the offer is made without asking a supervisor.
  sessionLogin.securityOn = 1;
  // A refusal answers the message number, 31, and the expansion hook is not reached. With consent
  // the hook's 1 comes back.
  EXPECT_EQ(showError(58, 31, "JXPR0103.DAT", 0, 0), 31) << "the supervisor refused";
  EXPECT_EQ(offers, 0);
  allow = true;
  EXPECT_EQ(showError(58, 31, "JXPR0103.DAT", 0, 0), 1);
  EXPECT_EQ(offers, 1);
  EXPECT_EQ(asked, (std::vector<std::string>{"1 JXEW 03 6 1", "1 JXEW 03 6 1"}));

  allow = false;
  // Steps through the two fields by pointer to member, granting one at a time on a cleared record.
  // The supervisor would refuse now, so an answer of 1 shows that either grant is enough by
  // itself.
  for (std::uint8_t LoginRecord::*grant : {&LoginRecord::fullAccess, &LoginRecord::specialRight101}) {
    sessionLogin = LoginRecord{};
    sessionLogin.securityOn = 1;
    sessionLogin.*grant = 1;
    EXPECT_EQ(showError(58, 31, "JXPR0103.DAT", 0, 0), 1);
  }
  EXPECT_EQ(asked.size(), 2u) << "full access and special right 101 are not asked about";
}

TEST_F(ErrorDisplayTest, NumbersBelowOneShowNothingAnd62OnlyBeeps) {
  writeMessages();
  platform::resetBeepCount();
  // Zero and negative numbers come back unchanged and leave no trace in the record of shown
  // errors.
  EXPECT_EQ(showError(1, 0, "x", 0, 0), 0);
  EXPECT_EQ(showError(1, -31, "x", 0, 0), -31);
  EXPECT_EQ(showError(1, 62, "x", 0, 0), 62);
  // The second call is identical and in the same second, yet it beeps again: repeat suppression
  // does not apply to 62.
  EXPECT_EQ(showError(1, 62, "x", 0, 0), 62);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(platform::beepCount(MB_ICONEXCLAMATION), 2);
  ASSERT_EQ(recentShownErrors().size(), 2u) << "only calls with a message are recorded";
  EXPECT_EQ(recentShownErrors()[0].message, 62);
}

TEST_F(ErrorDisplayTest, TextsAreBoundedWhateverTheFilesHold) {
  // Every stored text fills its 61 bytes without a NUL; 254 body lines; 40 override lines.
  suitegen::RecordFile messages(suitegen::kMessageRecordLength, 300);
  const std::string full(61, 'T');
  // The count of 255 includes the title's own line, which leaves 254 body lines starting at record
  // 10. The title's text is 20 NULs, "%s" and 39 letters, 61 bytes in all, so as a C string it is
  // empty although a placeholder follows the NULs.
  messages.record(1).putU8(0, 'E').putU8(2, 255).putBytes(3, std::string(20, '\0') + "%s" + std::string(39, 'x'))
      .putI32(64, 10);
  messages.record(2).putU8(0, 'E').putU8(2, 1).putBytes(3, full);
  // Each line contributes its 61 bytes and a line break, 63 in all, so 254 lines make 16002
  // characters, far more than the 4095 that are kept.
  for (std::uint32_t n = 10; n < 10 + 254; ++n) messages.record(n).putBytes(3, full);
  messages.setHighWater(2);
  testsupport::writeFile(folder_.file("JXMESSAG.DAT"), messages.bytes());

  const std::string longText(2000, 'L');
  showError(1, 1, longText.c_str(), 0, 0);
  EXPECT_EQ(std::strlen(errorTitle), 0u) << "the title ends at its NUL";
  EXPECT_EQ(std::strlen(errorBody), 4095u);
  EXPECT_EQ(std::string(errorBody, 63), full + "\r\n");

  suitegen::RecordFile overrides(suitegen::kUserMessageRecordLength, 40);
  // The message number is stored at offset 4, the text at 8 and the mode at 69, directly behind
  // the 61 text bytes. Forty lines of 63 characters make 2520, which is cut to 1023 before it
  // replaces the body.
  for (std::uint32_t n = 1; n <= 40; ++n) overrides.record(n).putI16(4, 2).putBytes(8, full).putU8(69, 'R');
  testsupport::writeFile(folder_.file("JXUSMESS.DAT"), overrides.bytes());
  showError(1, 2, "", 0, 0);
  EXPECT_EQ(std::string(errorTitle), full);
  EXPECT_EQ(std::strlen(errorBody), 1023u) << "the override lines together";

  // Here the caller's text causes the overflow: 2000 letters put in twice exceed the title's 1023,
  // and three times the body's 4095.
  describe("messages JXMESSAG.DAT\n message 3 E \"%s%s\"\n line \"%s%s%s\"\n");
  std::remove(folder_.file("JXUSMESS.DAT").c_str());
  showError(1, 3, longText.c_str(), 0, 0);
  EXPECT_EQ(std::strlen(errorTitle), 1023u);
  EXPECT_EQ(std::strlen(errorBody), 4095u);
  EXPECT_LE(std::strlen(errorHeader), 511u);
}

TEST_F(ErrorDisplayTest, TheDefaultDisplayWritesTheMessageToStandardError) {
  writeMessages();
  // Passing null brings back the default display, which writes to standard error.
  setErrorDisplay(nullptr);
  testing::internal::CaptureStderr();
  showError(7, 100, "PAYROLL", 0, 0);
  // Header and title each end with a plain newline, while the body keeps the carriage returns it
  // was composed with.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Message Number:  7/100W:   Program:JXEW06:    Version:5.05:\nTitle of PAYROLL\n"
            "First line.\r\nSecond line with PAYROLL.\r\n");
}

TEST_F(ErrorDisplayTest, ShowErrorForFileNamesTheOpenFile) {
  writeMessages();
  std::int16_t slot = -1;
  ASSERT_EQ(openFile(folder_.file("JXMESSAG.DAT").c_str(), 0, slot), FS_OK);
  // The file was opened by its path alone and its table entry names no module yet, so the text
  // falls back to "Unknown File".
  EXPECT_EQ(showErrorForFile(5, 100, slot, 0, 0), 100);
  EXPECT_STREQ(errorTitle, "Title of Unknown File");
  EXPECT_EQ(recentShownErrors().back().text, "Unknown File");
  // The name is composed from the entry: prefix JXPR, company 01 and file number 3 written with
  // two digits give JXPR0103.DAT. Since the text differs from the first call, the second one is no
  // repeat although the number and second are the same.
  FileTableEntry& entry = fileTable[slot];
  std::strcpy(entry.modulePrefix, "JXPR");
  std::strcpy(entry.company, "01");
  entry.fileNumber = 3;
  EXPECT_EQ(showErrorForFileKeepFocus(5, 100, slot, 0, 0), 100);
  EXPECT_STREQ(errorTitle, "Title of JXPR0103.DAT");
  closeFile(slot);
}

// windows and threads

class PopupWindow {
 public:
  explicit PopupWindow(const char* title) {
    EXPECT_TRUE(window.CreateEx(0, nullptr, title, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
  }
  ~PopupWindow() {
    // A test may have destroyed the window already, so it is destroyed here only if it still
    // exists.
    if (::IsWindow(window.m_hWnd)) window.DestroyWindow();
  }
  CWnd window;
};

// Whether the calling thread's queue holds the message for the window (taken out).
bool takePosted(HWND window, UINT message) {
  MSG msg{};
  // PM_REMOVE takes the message out, so it cannot satisfy a later check. A null window matches
  // messages for any window of the calling thread.
  return ::PeekMessage(&msg, window, message, message, PM_REMOVE) != FALSE;
}

TEST_F(ErrorDisplayTest, KeepFocusGivesTheFocusBackWhenTheWindowStillExists) {
  writeMessages();
  PopupWindow first("first");
  PopupWindow second("second");
  ::SetFocus(first.window.m_hWnd);
  // Plays the part of a message box that takes the focus while it is open.
  display_.duringShow = [&](const ComposedError&) { ::SetFocus(second.window.m_hWnd); };
  EXPECT_EQ(ShowErrorKeepFocus(1, 100, "", 0, 0), 100);
  EXPECT_EQ(::GetFocus(), first.window.m_hWnd);

  // Now the window that had the focus disappears while the message is shown, so there is nothing
  // to give the focus back to. The call must still return normally.
  display_.duringShow = [&](const ComposedError&) { first.window.DestroyWindow(); };
  clearErrorRepeatText();
  EXPECT_EQ(ShowErrorKeepFocus(1, 100, "", 0, 0), 100);
  EXPECT_FALSE(::IsWindow(first.window.m_hWnd));
}

TEST_F(ErrorDisplayTest, AFatalMessageOnTheWindowThreadPostsTheStopAndAbandonsTheCommand) {
  writeMessages();
  PopupWindow dialog("session");
  PopupWindow main("main");
  CWinThread application;
  // Two targets are possible: the application's main window gets WM_FATAL_ERROR, the session
  // window gets WM_PROCESS_ABORT. Each case checks both, so a stop sent to the wrong window or to
  // both fails.
  application.m_pMainWnd = &main.window;
  platform::attachWinThread(&application);
  sessionWindow = &dialog.window;
  struct Case {
    const char* name;
    const char* prefix;
    std::uint8_t program;
    bool toMainWindow;
  };
  const Case cases[] = {{"program 6 stops its dialog", "JXEW", 6, false},
                        {"program 1 stops the application", "JXVA", 1, true},
                        {"the menu stops the application", "MAIN", 0, true},
                        {"program 3 stops the application", "JXSA", 3, true},
                        {"program 12 stops its dialog", "JXSA", 12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.prefix + std::to_string(c.program));
    setModuleIdentity("", c.prefix, "1.0", c.program);
    clearErrorRepeatText();
    EXPECT_TRUE(abandonsTheCommand([] { showError(1, 120, "", 0, 0); }));
    EXPECT_EQ(takePosted(main.window.m_hWnd, WM_FATAL_ERROR), c.toMainWindow);
    EXPECT_EQ(takePosted(dialog.window.m_hWnd, WM_PROCESS_ABORT), !c.toMainWindow);
  }
  sessionWindow = nullptr;
  setModuleIdentity("", "JXEW", "1.0", 6);
  // The repeat memory is not cleared before this call, so it also shows that repeating a fatal
  // message within the second still abandons the command.
  EXPECT_TRUE(abandonsTheCommand([] { showError(1, 120, "", 0, 0); })) << "without a session window nothing is posted";
  EXPECT_FALSE(takePosted(nullptr, WM_PROCESS_ABORT));
  // The application object is local to this test, so it is detached before it goes out of scope.
  platform::attachWinThread(nullptr);
}

// Atomic because the closer is called on the worker thread while the test reads the count on its
// own.
std::atomic<int> waitDialogsClosed{0};
void countWaitDialogClose() { ++waitDialogsClosed; }

TEST_F(ErrorDisplayTest, AFatalMessageOnAJobWorkerEndsTheJobAndItsGuardsReleaseTheirLocks) {
  writeMessages();
  PopupWindow dialog("session");
  sessionWindow = &dialog.window;
  setWaitDialogCloser(&countWaitDialogClose);
  waitDialogsClosed = 0;
  // Stands for the one job in progress. Ending the job has to bring it back to 0.
  busyCount = 1;
  const std::string data = folder_.file("JXMESSAG.DAT");
  std::int16_t slot = -1;
  ASSERT_EQ(openFile(data.c_str(), 1, slot), FS_OK);

  bool aborted = false;
  bool reachedTheEnd = false;
  bool lockHeldAtTheMessage = false;
  // What the job had done to the session when its first guard gave back what it took.
  struct Unwinding {
    ~Unwinding() { stopped = busyCount.load() != 1 || waitDialogsClosed.load() != 0; }
    bool& stopped;
  };
  // Starts as true, so the check below passes only if the destructor really ran and found the
  // session untouched.
  bool stoppedBeforeTheGuardsUnwound = true;
  std::thread worker([&] {  // the job's thread entry
    // The mark makes a fatal message on this thread throw JobAbort, where the window thread gets
    // the user exception.
    markJobWorker(true);
    try {
      RecordLockHold lock(slot, 3, suitegen::kMessageRecordLength);
      // Locals are destroyed in reverse order, so this look at the session falls between the
      // closing of the second open file and the release of the record lock. Moving the declaration
      // would change what is checked.
      Unwinding unwinding{stoppedBeforeTheGuardsUnwound};
      OpenFileHold other(data.c_str(), 1);
      lockHeldAtTheMessage = lock.isHeld() && heldLockCount(slot, 3) == 1 && other.isOpen();
      showError(1, 120, "", 0, 0);
      reachedTheEnd = true;
    } catch (const JobAbort&) {
      aborted = true;
    }
  });
  worker.join();
  EXPECT_TRUE(lockHeldAtTheMessage);
  EXPECT_FALSE(stoppedBeforeTheGuardsUnwound) << "the job is stopped once its guards are undone";
  EXPECT_TRUE(aborted);
  EXPECT_FALSE(reachedTheEnd);
  EXPECT_EQ(busyCount.load(), 0);
  EXPECT_EQ(waitDialogsClosed.load(), 1);
  // The worker posts to a window created by the test's thread, so the message is found in this
  // thread's queue.
  EXPECT_TRUE(takePosted(dialog.window.m_hWnd, WM_PROCESS_ABORT));
  EXPECT_EQ(heldLockCount(slot, 3), 0);
  // The remaining entry is the slot opened by the test itself before the worker started.
  EXPECT_EQ(openEntries(), 1) << "the worker's own open was closed";
  std::int16_t second = -1;
  ASSERT_EQ(openFile(data.c_str(), 1, second), FS_OK);
  EXPECT_EQ(lockRecord(3, suitegen::kMessageRecordLength, second), FS_OK) << "another open file can lock it now";
  EXPECT_FALSE(isJobWorker()) << "the mark belongs to the worker thread";
}

TEST_F(ErrorDisplayTest, MessagesFromTwoThreadsAreComposedOneAtATime) {
  writeMessages();
  // Holding each message for a millisecond gives the other thread time to overwrite the shared
  // texts if composing and showing were not done under one lock.
  display_.duringShow = [](const ComposedError&) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
  auto show = [](std::int16_t message) {
    for (int i = 0; i < 40; ++i) {
      // Without this a thread's next call could follow its own identical message and be hidden.
      // The other thread can only put a different number in between, so all 2 times 40 calls show.
      clearErrorRepeatText();
      showError(1, message, "", 0, 0);
    }
  };
  std::thread a(show, 100);
  std::thread b(show, 200);
  a.join();
  b.join();
  EXPECT_EQ(shown().size(), 80u);
  EXPECT_TRUE(display_.globalsAgreed) << "another thread changed the texts while one was shown";
}

}  // namespace
