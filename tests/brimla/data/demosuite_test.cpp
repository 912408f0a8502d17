// The demo suite (tools/suitegen/demo and the framework's messages) is a suite the framework can work in:
// its users log in, a session of the W-2 module starts on it and finds its company.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "brimla/data/errordisplay.h"
#include "brimla/data/rights.h"
#include "brimla/data/session.h"
#include "brimla/data/systemtables.h"
#include "tests/brimla/data/suitefixture.h"
#include "tools/suitegen/description.h"

namespace {

// Built from __FILE__, so the descriptions are looked for relative to this source file as the
// compiler was given its path, whatever folder the test runs in.
const std::filesystem::path kSuitegen = std::filesystem::path(__FILE__).parent_path() / "../../../tools/suitegen";

// SetUp generates the whole suite afresh for each test and then points the environment at it, so
// the login and session calls below work on generated files alone.
class DemoSuiteTest : public suitetest::SuiteTest {
 public:
  void SetUp() override {
    SuiteTest::SetUp();
    write(kSuitegen / "demo/demo.sgd", folder());
    write(kSuitegen / "messages/framework.sgd", folder() + "AFILES/");
    // No description is written to this folder; it is created so that APROGS names a folder that
    // exists.
    std::filesystem::create_directories(folder() + "APROGS/");
    setenv("AUSER", (folder() + "AUSER/").c_str(), 1);
    setenv("AFILES", (folder() + "AFILES/").c_str(), 1);
    setenv("APROGS", (folder() + "APROGS/").c_str(), 1);
  }

 private:
  // A description with errors has each of them reported and is not written. ASSERT_TRUE leaves
  // only this helper, so SetUp goes on to its next step even then.
  static void write(const std::filesystem::path& description, const std::string& into) {
    suitegen::Suite suite;
    suite.addDescriptionFile(description);
    for (const suitegen::Diagnostic& error : suite.errors()) ADD_FAILURE() << error.text();
    ASSERT_TRUE(suite.ok());
    suite.write(into);
  }
};

}  // namespace

// User and password are passed blank-padded to eight characters. A match answers 0 and fills the
// login record, a wrong password answers 2, and neither shows a message.
TEST_F(DemoSuiteTest, ItsClerkLogsInWithTheRightsOfTheW2Module) {
  LoginRecord login{};
  ASSERT_EQ(verifyLogin("PAYROLL ", "W2DEMO  ", "JXEW", "01", &login, false), 0);
  EXPECT_NE(testRightsBit(login, 6, 1), 0);
  EXPECT_NE(testRightsBit(login, 6, 16), 0);
  LoginRecord refused{};
  EXPECT_EQ(verifyLogin("PAYROLL ", "WRONG   ", "JXEW", "01", &refused, false), 2);
  EXPECT_TRUE(recentShownErrors().empty());
}

TEST_F(DemoSuiteTest, TheW2ModulesSessionStartsOnTheDemoCompany) {
  LoginRecord login{};
  ASSERT_EQ(verifyLogin("PAYROLL ", "W2DEMO  ", "JXEW", "01", &login, false), 0);
  // initfio is not handed the login, so the session's global record is filled before the call.
  std::memcpy(&sessionLogin, &login, sizeof login);
  ASSERT_EQ(initfio(nullptr), 0);
  EXPECT_STREQ(companyCode, "01");
  std::string name = companyInfo.name;
  // For an all-blank name find_last_not_of gives npos, and npos + 1 is 0, so the whole string is
  // erased.
  name.erase(name.find_last_not_of(' ') + 1);  // stored blank-padded
  EXPECT_EQ(name, "Harbour Freight Company");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(terminalConfig.bytes + TerminalConfig::sessionDateOffset)),
            "12.31.26");
  EXPECT_TRUE(recentShownErrors().empty());
}
