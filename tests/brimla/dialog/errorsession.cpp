/*
 * Prepares the state that error dialog tests start from. SetUp writes the suite, adds a users
 * file, fills the global login record and starts file access before the dialog hooks go in.
 */
#include "tests/brimla/dialog/errorsession.h"

#include <cstring>

#include "brimla/data/errordisplay.h"
#include "brimla/data/rights.h"
#include "brimla/data/session.h"
#include "brimla/dialog/dialoghooks.h"
#include "tools/suitegen/logincodes.h"
#include "tools/suitegen/usersfile.h"

namespace errorsession {

namespace {

constexpr char kSuite[] = R"(
config system/JXCONFIG.DAT terminals 10
  terminal 0 date 2026-12-31
applications system/JXAPPLTB.DAT
  module "JXEW" company "01"
register user/JXEW01FR.DAT
  company "01" "Harbour Freight"
messages system/JXMESSAG.DAT
  message 31 E "Data File Is Full"
    line "The data file %s has no free record left."
  message 41 W "Employee %s Not Found"
    line "No employee %s is on file for this company."
    line "Check the number and try again."
  message 42 I "The Year Is Closed"
  message 43 F "Payroll Files Are Damaged"
    line "Run the file check before going on."
)";

}  // namespace

void ErrorSessionTest::SetUp() {
  SuiteTest::SetUp();
  describe(kSuite);
  suitegen::UsersFile users;
  // The password value is derived from the salt of this same object, so a salt changed after this
  // line would no longer match it.
  users.master =
      suitegen::Master{suitegen::nameValue("SUPER"), suitegen::passwordValue("DEMOSUP", "SUPER", users.salt)};
  testsupport::writeFile(systemFolder() + "JXSYSTEM.DAT", users.bytes());
  sessionLogin = LoginRecord{};
  // The blanks pad the name to eight characters. The copy takes as many bytes as the field has, so
  // the field may not exceed the literal's nine, its terminator included.
  std::memcpy(sessionLogin.name, "SUPER   ", sizeof sessionLogin.name);
  ASSERT_EQ(initfio(nullptr), 0);
  installDialogHooks();
  clearErrorRepeatText();
}

}  // namespace errorsession
