/*
 * Checks a registry kept in text files of the REGEDIT4 form, one file for each root key, through
 * the Win32 registry functions. The fixture directs the user and machine hives to files in a
 * temporary folder by environment variables. From there the tests go both ways: they set values
 * and compare the file's text, or write a file by hand and read it through the functions. Keys and
 * values are found without regard to case, but keep the spelling they were first given. Other
 * programs may change a hive at any time, so an open key has to follow its file, and changes by
 * two processes must not undo each other.
 */
#include "platform/core/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/tempdir.h"

namespace {

using namespace std::string_literals;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

// "p<process>v<i>", built by appends (an insertion in front draws a false overlap warning from the optimiser).
std::string valueNameOf(int process, int i) {
  std::string name = "p";
  name += std::to_string(process);
  name += 'v';
  name += std::to_string(i);
  return name;
}


// The starting status and type are not valid answers, so a field that no call has filled stands
// out in a failed comparison.
struct Read {
  LSTATUS status = -1;
  DWORD type = 0xFFFF;
  std::string data;
};

// Reads a value in two steps, as callers do: the size, then the data.
Read readValue(HKEY key, const char* name) {
  Read result;
  DWORD size = 0;
  // Without a buffer the call succeeds and gives only the type and the size.
  result.status = RegQueryValueEx(key, name, nullptr, &result.type, nullptr, &size);
  if (result.status != ERROR_SUCCESS) return result;
  result.data.assign(size, '\0');
  result.status = RegQueryValueEx(key, name, nullptr, &result.type,
                                  reinterpret_cast<BYTE*>(result.data.data()), &size);
  // The second call writes back the size it used. Had the value grown between the calls, status
  // would be ERROR_MORE_DATA.
  result.data.resize(size);
  return result;
}

// Opens the key for this one read, so it needs no handle from the test. If the key can't be
// opened, the status is that of the opening.
Read readValue(HKEY root, const char* subKey, const char* name) {
  HKEY key = nullptr;
  Read result;
  result.status = RegOpenKeyEx(root, subKey, 0, KEY_READ, &key);
  if (result.status != ERROR_SUCCESS) return result;
  result = readValue(key, name);
  RegCloseKey(key);
  return result;
}

// Passes the bytes exactly as given. Tests write "\0"s where the terminator is part of the data
// and leave it out to see that one is added to a REG_SZ.
LSTATUS setValue(HKEY key, const char* name, DWORD type, const std::string& bytes) {
  return RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
}

// Gives the hives of one test their own files.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    userHive_ = dir_.file("user.reg");
    machineHive_ = dir_.file("machine.reg");
    // The variables name this test's own files, so the real hives aren't touched. The files
    // themselves aren't created here; a hive without a file counts as empty. Since the paths
    // change from test to test, the registry has to look the variables up again.
    setenv("PLATFORM_REGISTRY_HKCU", userHive_.c_str(), 1);
    setenv("PLATFORM_REGISTRY_HKLM", machineHive_.c_str(), 1);
  }

  // Creates the key and any missing parents, or opens it if it exists. The caller closes the
  // handle; on failure the test is marked as failed and gets null.
  HKEY createUserKey(const char* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }

  TempDir dir_;
  std::string userHive_;
  std::string machineHive_;
};

TEST_F(RegistryTest, EachTypeRoundTripsThroughTheFile) {
  // A string goes out quoted, with backslashes and quotes escaped and the byte E9 as it is. One
  // with a line feed would break the line format, so it is written as hex(1). A DWORD's bytes are
  // stored low byte first, so 1f 00 00 00 appears as 0000001f. The empty name stands for the key's
  // default value, written as @.
  struct Case {
    const char* name;
    DWORD type;
    std::string data;
    const char* line;  // how the value appears in the hive file
  } cases[] = {
      {"Folder", REG_SZ, "C:\\data \"x\"\xE9\0"s, "\"Folder\"=\"C:\\\\data \\\"x\\\"\xE9\"\n"},
      {"", REG_SZ, "default\0"s, "@=\"default\"\n"},
      {"Count", REG_DWORD, "\x1f\0\0\0"s, "\"Count\"=dword:0000001f\n"},
      {"Bin", REG_BINARY, "\x01\x02"s, "\"Bin\"=hex:01,02\n"},
      {"Path", REG_EXPAND_SZ, "%HOME%\0"s, "\"Path\"=hex(2):25,48,4f,4d,45,25,00\n"},
      {"List", REG_MULTI_SZ, "a\0b\0\0"s, "\"List\"=hex(7):61,00,62,00,00\n"},
      {"Nothing", REG_NONE, std::string(), "\"Nothing\"=hex(0):\n"},
      {"Lines", REG_SZ, "a\nb\0"s, "\"Lines\"=hex(1):61,0a,62,00\n"},
  };
  HKEY key = createUserKey("Software\\Halvertone Software\\WinJex");
  for (const Case& c : cases) ASSERT_EQ(setValue(key, c.name, c.type, c.data), ERROR_SUCCESS) << c.name;
  RegCloseKey(key);

  std::string file = readFile(userHive_);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // file begins with the header.
  EXPECT_EQ(file.rfind("REGEDIT4\n\n", 0), 0u);
  EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Halvertone Software\\WinJex]\n"), std::string::npos);
  for (const Case& c : cases) {
    EXPECT_NE(file.find(c.line), std::string::npos) << c.line;
    Read got = readValue(HKEY_CURRENT_USER, "Software\\Halvertone Software\\WinJex", c.name);
    EXPECT_EQ(got.status, ERROR_SUCCESS) << c.name;
    EXPECT_EQ(got.type, c.type) << c.name;
    EXPECT_EQ(got.data, c.data) << c.name;
  }
}

TEST_F(RegistryTest, ReadsAHandWrittenHiveWithoutRegardToCase) {
  // What a person or another editor may write: CR LF line ends, other capitals, and a hex value
  // continued on a second line after a backslash.
  writeFile(userHive_,
            "REGEDIT4\r\n\r\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\halvertone software\\WINJEX]\r\n"
            "\"AUSER\"=\"/data/\"\r\n"
            "\"Long\"=hex:00,01,02,03,\\\r\n"
            "  04,05\r\n"
            "\"\xC9t\xE9\"=dword:00000010\r\n");
  Read folder = readValue(HKEY_CURRENT_USER, "Software\\Halvertone Software\\WinJex", "auser");
  EXPECT_EQ(folder.status, ERROR_SUCCESS);
  EXPECT_EQ(folder.type, REG_SZ);
  // The file holds no terminator, but the data read does: six characters and a zero byte.
  EXPECT_EQ(folder.data, "/data/\0"s);
  Read joined = readValue(HKEY_CURRENT_USER, "software\\HALVERTONE SOFTWARE\\winjex", "LONG");
  EXPECT_EQ(joined.data, "\0\1\2\3\4\5"s);
  // C9 and E9 are the capital and small form of one accented letter in the Windows code page, so
  // ignoring case has to reach beyond ASCII.
  Read accented = readValue(HKEY_CURRENT_USER, "Software\\Halvertone Software\\WinJex", "\xE9T\xC9");
  EXPECT_EQ(accented.status, ERROR_SUCCESS);
  EXPECT_EQ(accented.data, "\x10\0\0\0"s);

  // A change keeps the spelling the key already has.
  HKEY key = createUserKey("software\\HALVERTONE SOFTWARE\\winjex");
  ASSERT_EQ(setValue(key, "auser", REG_SZ, "/other/\0"s), ERROR_SUCCESS);
  RegCloseKey(key);
  std::string file = readFile(userHive_);
  // The value's name keeps its spelling as well: set as auser, it stays AUSER. The file is now
  // written with plain LF line ends.
  EXPECT_NE(file.find("[HKEY_CURRENT_USER\\SOFTWARE\\halvertone software\\WINJEX]\n\"AUSER\"=\"/other/\""),
            std::string::npos)
      << file;
}

TEST_F(RegistryTest, MalformedLinesAreSkippedAndTheRestIsKept) {
  // One kind of damage per line: a value before any section, a missing closing quote, nine hex
  // digits where a DWORD has eight. A section of another root must not lend its values to this
  // hive. The header without its bracket is skipped, and the second section for App adds to the
  // first.
  writeFile(userHive_,
            "REGEDIT4\n\n"
            "\"Orphan\"=\"before any section\"\n"
            "[HKEY_CURRENT_USER\\App]\n"
            "\"Good\"=\"yes\"\n"
            "\"Open\"=\"no closing quote\n"
            "\"BadDword\"=dword:xyz\n"
            "\"TooLong\"=dword:123456789\n"
            "\"BadHex\"=hex:01,zz\n"
            "\"NoEquals\" \"x\"\n"
            "garbage \x01\xFF line\n"
            "[HKEY_LOCAL_MACHINE\\App]\n"
            "\"Foreign\"=\"other root\"\n"
            "[HKEY_CURRENT_USER\\App\n"
            "[HKEY_CURRENT_USER\\App]\n"
            "\"AlsoGood\"=dword:00000002\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "App", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  EXPECT_EQ(readValue(key, "Good").data, "yes\0"s);
  EXPECT_EQ(readValue(key, "AlsoGood").data, "\2\0\0\0"s);
  for (const char* bad : {"Orphan", "Open", "BadDword", "TooLong", "BadHex", "NoEquals", "Foreign"}) {
    EXPECT_EQ(readValue(key, bad).status, ERROR_FILE_NOT_FOUND) << bad;
  }
  // The count also catches a damaged line that was stored under some name the loop above doesn't
  // ask for.
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, 2u);

  // A write keeps the good values and leaves a clean file.
  ASSERT_EQ(setValue(key, "New", REG_SZ, "n"), ERROR_SUCCESS);
  RegCloseKey(key);
  // The whole text is compared: the two App sections have become one, and nothing of the skipped
  // lines or the foreign root is written back.
  EXPECT_EQ(readFile(userHive_),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\App]\n\"Good\"=\"yes\"\n\"AlsoGood\"=dword:00000002\n\"New\"=\"n\"\n\n");
}

TEST_F(RegistryTest, SmallBufferAnswersMoreDataWithTheSizeNeeded) {
  HKEY key = createUserKey("App");
  ASSERT_EQ(setValue(key, "Name", REG_SZ, "0123456789"), ERROR_SUCCESS);  // stored with its terminator

  DWORD type = 0;
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 11u);

  char buffer[16];
  // The filler shows below that a refused read leaves the buffer alone, with no part of the value
  // copied.
  std::memset(buffer, '#', sizeof buffer);
  // One byte short: ten digits and the terminator need 11. The call answers with the size to try
  // again with.
  size = 10;
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 11u);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));

  size = 11;
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "0123456789");
  EXPECT_EQ(type, REG_SZ);

  EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryTest, MissingKeysAnswerFileNotFound) {
  // Starts as a non-null value, so that the null below proves a failed open clears the handle.
  HKEY key = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234));
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nowhere", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvertone\\Rampstead", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  // A number that was never given out as a handle must be recognised and refused, not followed as
  // a pointer.
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x777))), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, CreateOpensExistingKeysAndTellsWhichHappened) {
  HKEY first = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvertone\\Rampstead", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &first, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  HKEY second = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "software\\halvertone\\RAMPSTEAD", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &second, &disposition),
            ERROR_SUCCESS);
  // The path differs only in case, so it names the key just created; no second key may appear
  // beside it.
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  ASSERT_EQ(setValue(first, "TERMNO", REG_SZ, "7"), ERROR_SUCCESS);
  // Set through one handle and read through the other: both stand for the same key, not for copies
  // of it.
  EXPECT_EQ(readValue(second, "termno").data, "7\0"s);
  RegCloseKey(first);
  RegCloseKey(second);
  // Creating the path also made its two parents. Each has a section of its own although it holds
  // no value, parents come before children, and the spelling is that of the first call.
  EXPECT_EQ(readFile(machineHive_),
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvertone]\n\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvertone\\Rampstead]\n\"TERMNO\"=\"7\"\n\n");
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
  HKEY app = createUserKey("App");
  HKEY child = createUserKey("App\\Child\\Leaf");
  ASSERT_EQ(setValue(app, "A", REG_SZ, "a"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(app, "a"), ERROR_SUCCESS);
  // The first call already removed the value, under its name in lower case.
  EXPECT_EQ(RegDeleteValue(app, "A"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(readValue(app, "A").status, ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(RegDeleteKey(app, "Child"), ERROR_ACCESS_DENIED);  // it still has a subkey
  // A path of several levels may be given, and only its last key goes; Child stays until it is
  // deleted itself.
  EXPECT_EQ(RegDeleteKey(app, "child\\LEAF"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(app, "Child\\Leaf"), ERROR_FILE_NOT_FOUND);
  // This handle was opened on Leaf, which is gone. It answers ERROR_KEY_DELETED rather than
  // bringing the key back, and still has to be closed.
  EXPECT_EQ(setValue(child, "X", REG_SZ, "x"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteKey(app, "Child"), ERROR_SUCCESS);
  // An empty path means the key itself, here the root, which can't be deleted.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
  RegCloseKey(child);
  RegCloseKey(app);
  EXPECT_EQ(readFile(userHive_), "REGEDIT4\n\n[HKEY_CURRENT_USER\\App]\n\n");
}

TEST_F(RegistryTest, EnumeratesSubkeysByNameAndValuesInOrderSet) {
  HKEY app = createUserKey("App");
  // Created out of order on purpose: subkeys are listed by name, while the values set below keep
  // the order in which they were set.
  for (const char* name : {"zeta", "Alpha", "mid"}) RegCloseKey(createUserKey((std::string("App\\") + name).c_str()));
  ASSERT_EQ(setValue(app, "Second", REG_SZ, "2"), ERROR_SUCCESS);
  ASSERT_EQ(setValue(app, "First", REG_DWORD, "\1\0\0\0"s), ERROR_SUCCESS);

  std::vector<std::string> keys;
  char name[64];
  for (DWORD i = 0;; ++i) {
    // Set anew in each round, because the call replaces the buffer's size with the length of the
    // name, not counting the terminator.
    DWORD length = sizeof name;
    LSTATUS status = RegEnumKeyEx(app, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(status, ERROR_SUCCESS);
    EXPECT_EQ(length, std::strlen(name));
    keys.emplace_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "mid", "zeta"}));
  DWORD small = 4;  // "zeta" needs 5 with its terminator
  EXPECT_EQ(RegEnumKeyEx(app, 2, name, &small, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  DWORD length = sizeof name;
  DWORD type = 0;
  BYTE data[8];
  // The value "2" takes two bytes with its terminator, so one is too few and the call reports 2.
  DWORD size = 1;
  EXPECT_EQ(RegEnumValue(app, 0, name, &length, nullptr, &type, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 2u);
  // Both sizes were used as output by the last call and must be reset before the next.
  length = sizeof name;
  size = sizeof data;
  ASSERT_EQ(RegEnumValue(app, 1, name, &length, nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_STREQ(name, "First");
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(size, 4u);
  length = sizeof name;
  EXPECT_EQ(RegEnumValue(app, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(app);
}

TEST_F(RegistryTest, AKeyOpenedForReadingRefusesChanges) {
  RegCloseKey(createUserKey("App"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "App", 0, KEY_READ, &key), ERROR_SUCCESS);
  // The rights asked for at opening stay with the handle: the file could be written, but this
  // handle may only read. Creating a subkey through it is refused as well.
  EXPECT_EQ(setValue(key, "X", REG_SZ, "x"), ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyEx(key, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
}

TEST_F(RegistryTest, ReadsSeeChangesOtherProgramsMadeToTheFile) {
  // Stays open throughout the test, so the reads below show that an open handle follows its file.
  HKEY key = createUserKey("App");
  ASSERT_EQ(setValue(key, "V", REG_SZ, "old"), ERROR_SUCCESS);
  EXPECT_EQ(readValue(key, "V").data, "old\0"s);

  // Same size, other content: the modification time tells the change.
  writeFile(userHive_, "REGEDIT4\n\n[HKEY_CURRENT_USER\\App]\n\"V\"=\"new\"\n\n");
  // Leaves the access time alone and sets a fixed modification time. Two writes in quick
  // succession might otherwise carry the same time, and the test would depend on the clock's
  // resolution.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, userHive_.c_str(), times, 0), 0);
  EXPECT_EQ(readValue(key, "V").data, "new\0"s);

  std::remove(userHive_.c_str());  // a missing file is an empty hive
  // The key vanished with the file, so the open handle now belongs to a deleted key.
  EXPECT_EQ(readValue(key, "V").status, ERROR_KEY_DELETED);
  RegCloseKey(key);
}

TEST_F(RegistryTest, TwoProcessesWritingOneHiveKeepEachOthersValues) {
  // Created before the fork, so that both children find the key and do nothing but add values.
  RegCloseKey(createUserKey("Shared"));
  constexpr int perProcess = 40;
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      HKEY key = nullptr;
      bool ok = RegOpenKeyEx(HKEY_CURRENT_USER, "Shared", 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS;
      for (int i = 0; ok && i < perProcess; ++i) {
        // The names never clash: p0v0 to p0v39 from one child and p1v0 to p1v39 from the other. A
        // child that saved its own outdated copy of the hive would drop values of the other, and
        // some of the 80 would be missing below.
        const std::string name = valueNameOf(process, i);
        ok = setValue(key, name.c_str(), REG_SZ, name) == ERROR_SUCCESS;
      }
      // The exit status carries the result, since a failure recorded in the child wouldn't reach
      // the parent's copy of the test. _exit leaves without running exit handlers or flushing
      // output buffers copied from the parent.
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    // Both children must have finished before the hive is read and compared.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int process = 0; process < 2; ++process) {
    for (int i = 0; i < perProcess; ++i) {
      const std::string name = valueNameOf(process, i);
      EXPECT_EQ(readValue(HKEY_CURRENT_USER, "Shared", name.c_str()).data, name + '\0') << name;
    }
  }
  EXPECT_EQ(readFile(userHive_).find(".tmp"), std::string::npos);
}

TEST_F(RegistryTest, AHiveInAFolderThatCannotBeWrittenRefusesChanges) {
  std::string folder = dir_.file("locked");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::string hive = folder + "/user.reg";
  writeFile(hive, "REGEDIT4\n\n[HKEY_CURRENT_USER\\App]\n\"V\"=\"kept\"\n");
  // The folder can be read but takes no new files, so the hive can't be replaced by a newly
  // written one.
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  setenv("PLATFORM_REGISTRY_HKCU", hive.c_str(), 1);

  HKEY key = nullptr;
  // Opening for all access still succeeds, because only an actual change touches the folder.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "App", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  EXPECT_EQ(readValue(key, "V").data, "kept\0"s);
  EXPECT_EQ(setValue(key, "V", REG_SZ, "changed"), ERROR_ACCESS_DENIED);
  // A change that couldn't be saved must not linger in memory either: the old value is still the
  // answer.
  EXPECT_EQ(readValue(key, "V").data, "kept\0"s);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyEx(key, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  // Makes the folder writable again; without that the hive inside it couldn't be deleted.
  chmod(folder.c_str(), 0755);
}

TEST_F(RegistryTest, HiveFilesDefaultToTheUsersConfigAndEtc) {
  // HOME belongs to the whole process, so it is put back at the end for the tests that follow.
  std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  // SetUp has just set the first two of these, and they would hide the defaults checked here.
  unsetenv("PLATFORM_REGISTRY_HKCU");
  unsetenv("PLATFORM_REGISTRY_HKLM");
  unsetenv("PLATFORM_REGISTRY_HKCR");
  setenv("XDG_CONFIG_HOME", "/home/someone/conf", 1);
  // Only the path is worked out, so the folders named here don't need to exist. XDG_CONFIG_HOME
  // comes first; without it the path is .config under HOME.
  EXPECT_EQ(platform::registryHivePath(HKEY_CURRENT_USER), "/home/someone/conf/brimla/user.reg");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(platform::registryHivePath(HKEY_CURRENT_USER), "/home/someone/.config/brimla/user.reg");
  EXPECT_EQ(platform::registryHivePath(HKEY_LOCAL_MACHINE), "/etc/brimla/machine.reg");
  EXPECT_EQ(platform::registryHivePath(HKEY_CLASSES_ROOT), "/etc/brimla/classes.reg");
  // A hive's own variable wins over its default path and is taken as a complete file name.
  setenv("PLATFORM_REGISTRY_HKCR", "/tmp/classes.reg", 1);
  EXPECT_EQ(platform::registryHivePath(HKEY_CLASSES_ROOT), "/tmp/classes.reg");
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
