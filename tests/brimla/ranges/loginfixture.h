// A suite for the login and supervisor dialogs: the configured folders of suitetest::SuiteTest, a users file
// written by suitegen from the users below (or none), the installed master login set by the suitegen command
// in the test's own machine hive, and the terminal log's place. The ranges room's hooks are installed, so the
// record layer's supervisor prompts are the dialogs.
//
//   master BOSS "TOPSECR"                         the users file's master (all rights)
//   user ANN "SECRET"   no special right; JXSA 00 program 3 rights 1-2, JXEW 00 program 6 right 1
//   user SUP "SUPPASS"  special 104; JXEW 00 program 6 rights 1-3, JXEW 02 program 6 right 4
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brimla/data/rights.h"
#include "tests/brimla/data/suitefixture.h"

namespace logintest {

enum class Security { on, off };

class LoginTest : public suitetest::SuiteTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes system/JXSYSTEM.DAT with the users above.
  void writeUsersFile(Security security);
  // Sets the installed master login through `suitegen master-login`; fails the test when it answers other
  // than 0.
  static void installMasterLogin(const std::string& name, const std::string& password);
  // Takes it away again (`suitegen master-login --remove`).
  static void removeMasterLogin();
  // The terminal log the login dialog is given.
  std::string logPath() const { return systemFolder() + "WINTRM03.LOG"; }
};

// The message numbers shown since the test began, oldest first.
std::vector<int> messagesShown();
// The texts the shown messages carried.
std::vector<std::string> messageTextsShown();

// The name of a record, its eight characters.
std::string nameOf(const LoginRecord& record);

}  // namespace logintest
