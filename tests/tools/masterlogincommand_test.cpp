// suitegen master-login: what it stores in the machine hive (the password only as the users file's password
// value, checked with the engine's own encoder), a new salt each time, the password from standard input, the
// removal, the other values of the hive kept, wrong command lines and a hive that cannot be written.
#include "tools/suitegen/machine/masterlogincommand.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "brimla/data/logincode.h"
#include "platform/core/registry.h"
#include "tests/support/tempdir.h"

namespace {

constexpr char kKey[] = "SOFTWARE\\Halvertone\\Rampstead\\MasterLogin";
constexpr char kUsage[] =
    "usage: suitegen master-login NAME password TEXT|-\n"
    "       suitegen master-login --remove\n";

struct Outcome {
  int exitCode;
  std::string output;
  std::string errors;
};

Outcome run(const std::vector<std::string>& words, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream errors;
  const int exitCode = suitegen::masterLoginCommand(words, in, out, errors);
  return {exitCode, out.str(), errors.str()};
}

std::string hivePath() { return platform::registryHivePath(HKEY_LOCAL_MACHINE); }

// A value of the key as stored, with its type; "(none)" when it or the key is missing.
std::string value(const char* key, const char* name, DWORD* type = nullptr) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return "(none)";
  unsigned char bytes[128] = {};
  DWORD size = sizeof bytes;
  DWORD storedType = 0;
  const LSTATUS status = RegQueryValueEx(opened, name, nullptr, &storedType, bytes, &size);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return "(none)";
  if (type != nullptr) *type = storedType;
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

// The password value the engine computes for the name and password with the stored salt.
std::string expectedHash(const char* name, const char* password, const std::string& salt) {
  InstallationSalt installation{};
  if (salt.size() != installation.size()) return "(bad salt)";
  std::copy(salt.begin(), salt.end(), installation.begin());
  LoginPair pair;
  if (!encodeLoginPassword(password, name, installation, pair)) return "(no hash)";
  return std::string(pair.first.begin(), pair.first.end()) + std::string(pair.second.begin(), pair.second.end());
}

class MasterLoginCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("PLATFORM_REGISTRY_HKLM", dir_.file("machine.reg").c_str(), 1);
    HKEY launcher = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvertone\\Rampstead", &launcher), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(launcher, "AFILES", 0, REG_SZ, reinterpret_cast<const BYTE*>("/srv/suite/"), 12),
              ERROR_SUCCESS);
    RegCloseKey(launcher);
  }

  testsupport::TempDir dir_;
};

TEST_F(MasterLoginCommand, StoresTheNameASaltAndThePasswordValueAndKeepsTheHivesOtherValues) {
  const Outcome set = run({"ADMIN", "password", "PASS"});
  EXPECT_EQ(set.exitCode, 0) << set.errors;
  EXPECT_EQ(set.output, hivePath() + ": master login ADMIN set\n");
  DWORD type = 0;
  EXPECT_EQ(value(kKey, "Name", &type), std::string("ADMIN\0", 6));
  EXPECT_EQ(type, REG_SZ);
  const std::string salt = value(kKey, "Salt", &type);
  EXPECT_EQ(salt.size(), 16u);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(value(kKey, "Password", &type), expectedHash("ADMIN", "PASS", salt));
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(value("SOFTWARE\\Halvertone\\Rampstead", "AFILES"), std::string("/srv/suite/\0", 12));
  EXPECT_EQ(testsupport::readFile(hivePath()).find("PASS\""), std::string::npos);

  const Outcome again = run({"ADMIN", "password", "OTHER"});
  EXPECT_EQ(again.exitCode, 0) << again.errors;
  const std::string newSalt = value(kKey, "Salt");
  EXPECT_NE(newSalt, salt) << "each setting gets a salt of its own";
  EXPECT_EQ(value(kKey, "Password"), expectedHash("ADMIN", "OTHER", newSalt));
  EXPECT_NE(value(kKey, "Password"), expectedHash("ADMIN", "PASS", newSalt));
}

TEST_F(MasterLoginCommand, ReadsThePasswordFromStandardInputForADash) {
  const Outcome set = run({"BOSS", "password", "-"}, "TOPSECR\r\nnext line\n");
  EXPECT_EQ(set.exitCode, 0) << set.errors;
  EXPECT_EQ(value(kKey, "Name"), std::string("BOSS\0", 5));
  EXPECT_EQ(value(kKey, "Password"), expectedHash("BOSS", "TOPSECR", value(kKey, "Salt")));
}

TEST_F(MasterLoginCommand, RemoveTakesTheLoginAwayAndMayRunWithoutOne) {
  ASSERT_EQ(run({"ADMIN", "password", "PASS"}).exitCode, 0);
  for (int time = 0; time < 2; ++time) {
    const Outcome removal = run({"--remove"});
    EXPECT_EQ(removal.exitCode, 0) << removal.errors;
    EXPECT_EQ(removal.output, hivePath() + ": master login removed\n");
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value("SOFTWARE\\Halvertone\\Rampstead", "AFILES"), std::string("/srv/suite/\0", 12));
  }
}

TEST_F(MasterLoginCommand, AWrongCommandLineAnswers2WritesNothingAndNeverShowsThePassword) {
  const struct Case {
    std::vector<std::string> words;
    std::string input;
    std::string reason;
  } cases[] = {
      {{}, "", "a name and its password are needed"},
      {{"ADMIN"}, "", "a name and its password are needed"},
      {{"ADMIN", "password"}, "", "a name and its password are needed"},
      {{"ADMIN", "pass", "SECRET1"}, "", "a name and its password are needed"},
      {{"ADMIN", "password", "SECRET1", "more"}, "", "a name and its password are needed"},
      {{"--remove", "x"}, "", "a name and its password are needed"},
      {{"ADMINISTR", "password", "SECRET1"}, "", "the login text 'ADMINISTR' is longer than 8 characters"},
      {{"   ", "password", "SECRET1"}, "", "the name is blank"},
      {{"ADMIN", "password", "SECRET123"}, "", "the password is not a Windows-1252 text of up to 8 characters"},
      {{"ADMIN", "password", "-"}, "", "no password on standard input"},
      {{"ADMIN", "password", "-"}, "SECRET123\n", "the password is not a Windows-1252 text of up to 8 characters"},
  };
  for (const Case& c : cases) {
    const Outcome wrong = run(c.words, c.input);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.errors, "suitegen master-login: " + c.reason + "\n" + kUsage);
    EXPECT_EQ(wrong.errors.find("SECRET"), std::string::npos);
    EXPECT_EQ(wrong.output, "");
    EXPECT_EQ(value(kKey, "Name"), "(none)");
  }
}

TEST_F(MasterLoginCommand, AHiveThatCannotBeWrittenAnswers1) {
  const std::string closed = dir_.file("closed");
  std::filesystem::create_directories(closed);
  setenv("PLATFORM_REGISTRY_HKLM", (closed + "/machine.reg").c_str(), 1);
  ASSERT_EQ(chmod(closed.c_str(), 0555), 0);
  const Outcome set = run({"ADMIN", "password", "PASS"});
  chmod(closed.c_str(), 0755);
  EXPECT_EQ(set.exitCode, 1);
  EXPECT_EQ(set.errors.rfind("suitegen: " + closed + "/machine.reg: cannot ", 0), 0u) << set.errors;
  EXPECT_EQ(set.output, "");
  EXPECT_FALSE(std::filesystem::exists(closed + "/machine.reg"));
}

}  // namespace
