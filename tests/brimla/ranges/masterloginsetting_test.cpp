// The installed master login as the login dialog reads it: set by the suitegen command in the machine hive,
// compared blank-padded with its password by hash, never there when any value is missing or malformed, never
// taken from the user's hive, and gone once removed.
#include "brimla/ranges/masterloginsetting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/registry.h"
#include "tests/brimla/ranges/loginfixture.h"
#include "tests/support/tempdir.h"

namespace {

using MasterLoginSettingTest = logintest::LoginTest;

// A value of the master login's key in a hive, written as is.
void putValue(HKEY root, const char* name, DWORD type, const std::string& bytes) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(root, masterLoginKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(
      RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())),
      ERROR_SUCCESS);
  RegCloseKey(key);
}

void deleteValue(const char* name) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, masterLoginKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key, name), ERROR_SUCCESS);
  RegCloseKey(key);
}

// A value of the machine hive's master login key as stored.
std::string machineValue(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, masterLoginKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "(no key)";
  unsigned char bytes[64] = {};
  DWORD size = sizeof bytes;
  DWORD type = 0;
  const LSTATUS status = RegQueryValueEx(key, name, nullptr, &type, bytes, &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return "(none)";
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

TEST_F(MasterLoginSettingTest, TheSetLoginMatchesItsNameAndPasswordBlankPaddedAndNothingElse) {
  EXPECT_FALSE(readInstalledMasterLogin().has_value());
  EXPECT_FALSE(isInstalledMasterLogin("ADMIN", "MASTERPW"));
  installMasterLogin("ADMIN", "PASS");
  ASSERT_TRUE(readInstalledMasterLogin().has_value());
  const struct Case {
    const char* name;
    const char* password;
    bool matches;
  } cases[] = {
      {"ADMIN", "PASS", true},
      {"ADMIN   ", "PASS    ", true},
      {"ADMIN", "PASS    x", true},  // the first eight
                                     // characters count
      {"ADMIN", "pass", false},
      {"ADMIN", "PASS1", false},
      {"ADMIN", "", false},
      {"admin", "PASS", false},
      {"ADMI", "PASS", false},
      {" ADMIN", "PASS", false},
      {"", "PASS", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isInstalledMasterLogin(c.name, c.password), c.matches) << '"' << c.name << "\" \"" << c.password << '"';
  }
  const std::string hive = testsupport::readFile(platform::registryHivePath(HKEY_LOCAL_MACHINE));
  EXPECT_EQ(hive.find("PASS\""), std::string::npos) << "the password is kept only as its hash";
  removeMasterLogin();
  EXPECT_FALSE(readInstalledMasterLogin().has_value());
  EXPECT_FALSE(isInstalledMasterLogin("ADMIN", "PASS"));
}

TEST_F(MasterLoginSettingTest, AMissingOrMalformedValueMeansNoMasterLogin) {
  const struct Case {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"no name", [] { deleteValue("Name"); }},
      {"no salt", [] { deleteValue("Salt"); }},
      {"no hash", [] { deleteValue("Password"); }},
      {"a blank name", [] { putValue(HKEY_LOCAL_MACHINE, "Name", REG_SZ, std::string("   \0", 4)); }},
      {"a name of nine characters",
       [] { putValue(HKEY_LOCAL_MACHINE, "Name", REG_SZ, std::string("ADMINXYZW\0", 10)); }},
      {"a name that is not a text", [] { putValue(HKEY_LOCAL_MACHINE, "Name", REG_BINARY, "ADMIN"); }},
      {"a salt one byte short",
       [] { putValue(HKEY_LOCAL_MACHINE, "Salt", REG_BINARY, machineValue("Salt").substr(1)); }},
      {"a salt as a text", [] { putValue(HKEY_LOCAL_MACHINE, "Salt", REG_SZ, machineValue("Salt")); }},
      {"a hash one byte too long",
       [] { putValue(HKEY_LOCAL_MACHINE, "Password", REG_BINARY, machineValue("Password") + "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    installMasterLogin("ADMIN", "PASS");
    ASSERT_TRUE(isInstalledMasterLogin("ADMIN", "PASS"));
    c.damage();
    EXPECT_FALSE(readInstalledMasterLogin().has_value());
    EXPECT_FALSE(isInstalledMasterLogin("ADMIN", "PASS"));
    EXPECT_FALSE(isInstalledMasterLogin("   ", "PASS"));
  }
}

TEST_F(MasterLoginSettingTest, TheSameValuesInTheUsersHiveAreNoMasterLogin) {
  installMasterLogin("ADMIN", "PASS");
  const std::string name = machineValue("Name");
  const std::string salt = machineValue("Salt");
  const std::string hash = machineValue("Password");
  removeMasterLogin();
  putValue(HKEY_CURRENT_USER, "Name", REG_SZ, name);
  putValue(HKEY_CURRENT_USER, "Salt", REG_BINARY, salt);
  putValue(HKEY_CURRENT_USER, "Password", REG_BINARY, hash);
  EXPECT_FALSE(isInstalledMasterLogin("ADMIN", "PASS"));
  putValue(HKEY_LOCAL_MACHINE, "Name", REG_SZ, name);
  putValue(HKEY_LOCAL_MACHINE, "Salt", REG_BINARY, salt);
  putValue(HKEY_LOCAL_MACHINE, "Password", REG_BINARY, hash);
  EXPECT_TRUE(isInstalledMasterLogin("ADMIN", "PASS")) << "the values copied back into the machine hive";
}

}  // namespace
