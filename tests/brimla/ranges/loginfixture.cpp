/*
 * Prepares what the login tests log in against and reads back what they were shown. The global
 * sessionLogin is cleared both before and after a test, so no login carries over to the next. The
 * users file is described as text to the suite fixture, while the installed master login is set or
 * removed by calling the suitegen command in-process with string streams, its error text becoming
 * the failure message.
 */
#include "tests/brimla/ranges/loginfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "brimla/data/errordisplay.h"
#include "tools/suitegen/machine/masterlogincommand.h"

namespace logintest {

void LoginTest::SetUp() {
  SuiteTest::SetUp();
  sessionLogin = LoginRecord{};
  // Agrees with the 03 in the log name that logPath() builds.
  setenv("TERMNO", "3", 1);
}

void LoginTest::TearDown() {
  sessionLogin = LoginRecord{};
  SuiteTest::TearDown();
}

void LoginTest::writeUsersFile(Security security) {
  describe(std::string("users system/JXSYSTEM.DAT security ") + (security == Security::on ? "on" : "off") +
           "\n"
           "  master BOSS \"TOPSECR\"\n"
           "  user ANN \"SECRET\" level 5\n"
           "    special none\n"
           "    rights JXSA 00\n"
           "      grant 3 1-2\n"
           "    rights JXEW 00\n"
           "      grant 6 1\n"
           "  user SUP \"SUPPASS\" level 9\n"
           "    special 104\n"
           "    rights JXEW 00\n"
           "      grant 6 1-3\n"
           "    rights JXEW 02\n"
           "      grant 6 4\n");
}

void LoginTest::installMasterLogin(const std::string& name, const std::string& password) {
  const std::vector<std::string> words{name, "password", password};
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream errors;
  ASSERT_EQ(suitegen::masterLoginCommand(words, in, out, errors), 0) << errors.str();
}

void LoginTest::removeMasterLogin() {
  const std::vector<std::string> words{"--remove"};
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream errors;
  ASSERT_EQ(suitegen::masterLoginCommand(words, in, out, errors), 0) << errors.str();
}

std::vector<int> messagesShown() {
  std::vector<int> numbers;
  for (const ShownError& shown : recentShownErrors()) numbers.push_back(shown.message);
  return numbers;
}

std::vector<std::string> messageTextsShown() {
  std::vector<std::string> texts;
  for (const ShownError& shown : recentShownErrors()) texts.push_back(shown.text);
  return texts;
}

// The result is eight characters long whatever the name's length, so compare it with a name filled
// out to that width.
std::string nameOf(const LoginRecord& record) { return std::string(record.name, 8); }

}  // namespace logintest
