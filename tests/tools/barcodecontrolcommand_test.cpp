// suitegen barcode-control: the class key it writes into the classes hive, its removal, a wrong command line
// and a hive that cannot be written.
#include "tools/suitegen/machine/barcodecontrolcommand.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "tests/support/tempdir.h"

namespace {

struct Outcome {
  int exitCode;
  std::string output;
  std::string errors;
};

Outcome run(const std::vector<std::string>& words) {
  std::ostringstream out;
  std::ostringstream errors;
  const int exitCode = suitegen::barcodeControlCommand(words, out, errors);
  return {exitCode, out.str(), errors.str()};
}

// The class key's default value, or "(none)" when the key does not open.
std::string classKeyValue() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "TALBarCd.TALBarCd", 0, KEY_READ, &key) != ERROR_SUCCESS) return "(none)";
  char value[64] = {};
  DWORD size = sizeof value;
  RegQueryValueEx(key, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &size);
  RegCloseKey(key);
  return value;
}

class BarcodeControlCommand : public ::testing::Test {
 protected:
  void SetUp() override { setenv("PLATFORM_REGISTRY_HKCR", hive().c_str(), 1); }
  std::string hive() const { return dir_.file("classes/classes.reg"); }

  testsupport::TempDir dir_;
};

TEST_F(BarcodeControlCommand, RegistersTheClassKeyAndRemovesIt) {
  Outcome outcome = run({});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_EQ(outcome.output, hive() + ": barcode control registered\n");
  EXPECT_EQ(classKeyValue(), "TALBarCd Control");
  EXPECT_EQ(run({}).exitCode, 0) << "registering again keeps the key";
  EXPECT_EQ(classKeyValue(), "TALBarCd Control");

  outcome = run({"--remove"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_EQ(outcome.output, hive() + ": barcode control removed\n");
  EXPECT_EQ(classKeyValue(), "(none)");
  EXPECT_EQ(run({"--remove"}).exitCode, 0) << "removing what is not there";
}

TEST_F(BarcodeControlCommand, AWrongCommandLineAnswers2AndAHiveThatCannotBeWritten1) {
  const Outcome wrong = run({"--register"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.errors.find("usage: suitegen barcode-control"), std::string::npos) << wrong.errors;
  EXPECT_EQ(classKeyValue(), "(none)");

  ASSERT_EQ(mkdir(dir_.file("classes").c_str(), 0555), 0);
  const Outcome refused = run({});
  EXPECT_EQ(refused.exitCode, 1);
  std::string expected = "suitegen: ";
  expected.append(hive());
  expected.append(": cannot register the barcode control");
  EXPECT_EQ(refused.errors.rfind(expected, 0), 0u) << refused.errors;
  chmod(dir_.file("classes").c_str(), 0755);
}

}  // namespace
