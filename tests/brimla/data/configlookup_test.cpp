/*
 * Checks configuration lookup, folder probing, path splitting and copying to the clipboard against
 * real files, environment variables and the platform clipboard. The lookup fixture points both
 * registry hives at files in its own temporary folder; a case writes those files and the
 * environment variable first and then asks for the value. The folder tests also list the directory
 * afterwards, to see that a probe leaves nothing behind. Environment and clipboard belong to the
 * whole process, so what one step leaves there is visible to the next.
 */
#include "brimla/data/configlookup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "platform/core/clipboard.h"
#include "platform/core/globalmem.h"
#include "tests/support/tempdir.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// Serves both as the value name in the hives and as the environment variable's name, so one lookup
// can fall through all three sources.
constexpr const char* kKey = "BRIMLA_LOOKUP_KEY";

// A registry value as it appears after the name in a hive file, e.g. "\"text\"" or "dword:00000031".
using HiveData = std::optional<std::string>;

// Adds the quotes only: a backslash or quote inside the text would have to be escaped by the
// caller, as .reg files require.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The key's section is written even without data, which gives a key that exists but lacks the
// value.
std::string hiveText(const char* root, const char* path, const HiveData& data) {
  std::string text = std::string("REGEDIT4\n\n[") + root + "\\" + path + "]\n";
  if (data) text += std::string("\"") + kKey + "\"=" + *data + "\n";
  return text;
}

// The order of directory_iterator is unspecified, so comparing the whole list suits folders with
// at most one entry.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

class ConfigLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("PLATFORM_REGISTRY_HKCU", dir_.file("user.reg").c_str(), 1);
    setenv("PLATFORM_REGISTRY_HKLM", dir_.file("machine.reg").c_str(), 1);
    // A value inherited from the environment would otherwise answer the cases that expect none.
    unsetenv(kKey);
  }
  void TearDown() override { unsetenv(kKey); }

  // Writes both hives; a missing value leaves the key without it, a missing key leaves the hive empty.
  void writeHives(const HiveData& user, const HiveData& machine, bool keysExist = true) {
    writeFile(dir_.file("user.reg"),
              keysExist ? hiveText("HKEY_CURRENT_USER", "Software\\Halvertone Software\\WinJex", user) : "REGEDIT4\n");
    writeFile(dir_.file("machine.reg"),
              keysExist ? hiveText("HKEY_LOCAL_MACHINE", "SOFTWARE\\Halvertone\\Rampstead", machine) : "REGEDIT4\n");
  }

  TempDir dir_;
};

TEST_F(ConfigLookupTest, UserKeyThenMachineKeyThenEnvironment) {
  const std::string hundred(100, 'h');  // 101 bytes with its terminator: more than the answer holds
  const std::string sixty(60, 'm');
  // The answer holds 99 characters and a terminator. A registry value that is blank or too long
  // passes the search on to the next source. The sixty-character row follows a two-blank user
  // value: it would fail if the length of the first read limited the second. The dword 0x31 is
  // stored as the bytes 31 00 00 00, which read as text give "1".
  struct Case {
    const char* what;
    HiveData user;
    HiveData machine;
    std::optional<std::string> environment;
    std::string expected;
  } cases[] = {
      {"user first", quoted("/u/"), quoted("/m/"), "/e/", "/u/"},
      {"machine when the user has none", std::nullopt, quoted("/m/"), "/e/", "/m/"},
      {"environment when neither has it", std::nullopt, std::nullopt, "/e/", "/e/"},
      {"empty when found nowhere", std::nullopt, std::nullopt, std::nullopt, ""},
      {"blank user value falls through", quoted("   "), quoted("/m/"), "/e/", "/m/"},
      {"high bytes are blank too", quoted("\xE9\xA0"), quoted("/m/"), std::nullopt, "/m/"},
      {"blank user value, no machine value", quoted(" "), std::nullopt, "/e/", "/e/"},
      {"blank machine value", quoted(" "), quoted("  "), "/e/", "/e/"},
      {"machine value longer than the blank user value", quoted("  "), quoted(sixty), std::nullopt, sixty},
      {"too long for the answer falls through", quoted(hundred), quoted("/m/"), "/e/", "/m/"},
      {"too long everywhere", quoted(hundred), quoted(hundred), "/e/", "/e/"},
      {"99 characters fit", quoted(std::string(99, 'n')), std::nullopt, "/e/", std::string(99, 'n')},
      {"type not checked", "dword:00000031", quoted("/m/"), std::nullopt, "1"},
      {"unterminated 100 bytes cut to 99", "hex(1):" + [] {
         // hex(1) gives the raw bytes of a string value, so no terminator is stored. These 100
         // bytes of 'A' are accepted and cut to 99, whereas 100 quoted characters take 101 bytes
         // and are passed over.
         std::string bytes;
         for (int i = 0; i < 100; ++i) bytes += (i ? ",41" : "41");
         return bytes;
       }(),
       std::nullopt, std::nullopt, std::string(99, 'A')},
  };
  for (const Case& c : cases) {
    writeHives(c.user, c.machine);
    if (c.environment) {
      setenv(kKey, c.environment->c_str(), 1);
    } else {
      // Without this the variable set by an earlier row would still be found.
      unsetenv(kKey);
    }
    const char* answer = getConfigValue(kKey);
    // Must stop the test on null, since the next line compares the pointer's text with a
    // std::string.
    ASSERT_NE(answer, nullptr) << c.what;
    EXPECT_EQ(answer, c.expected) << c.what;
  }
}

TEST_F(ConfigLookupTest, MissingKeysAndLongEnvironmentValues) {
  writeHives(std::nullopt, std::nullopt, false);
  setenv(kKey, std::string(150, 'e').c_str(), 1);
  // An overlong environment value is cut to 99 characters, not passed over like an overlong
  // registry value: there is no further source.
  EXPECT_EQ(std::string(getConfigValue(kKey)), std::string(99, 'e'));
  std::filesystem::remove(dir_.file("user.reg"));
  std::filesystem::remove(dir_.file("machine.reg"));
  setenv(kKey, "/env/", 1);
  EXPECT_STREQ(getConfigValue(kKey), "/env/");
  EXPECT_STREQ(getConfigValue("BRIMLA_NOT_SET_ANYWHERE"), "");
}

TEST_F(ConfigLookupTest, EachThreadHasItsOwnAnswer) {
  writeHives(quoted("/mine/"), std::nullopt);
  const char* mine = getConfigValue(kKey);
  std::string theirs;
  std::thread other([&] {
    setenv("BRIMLA_OTHER_KEY", "/other/", 1);
    const char* answer = getConfigValue("BRIMLA_OTHER_KEY");
    EXPECT_NE(answer, mine);
    // Copied while the thread still runs, because its answer may not outlive it.
    theirs = answer;
  });
  other.join();
  unsetenv("BRIMLA_OTHER_KEY");
  // Read only after the other thread's lookup, so an answer buffer shared by the threads would
  // show "/other/" here.
  EXPECT_STREQ(mine, "/mine/");
  EXPECT_EQ(theirs, "/other/");
}

class FolderProbeTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(FolderProbeTest, TrimsAndAppendsTheSeparator) {
  char folder[300];
  // The fixture's path ends with '/', which is cut off here so that the call has to put it back
  // after trimming the blanks. The buffer is rewritten in place and needs room for the added
  // separator.
  std::snprintf(folder, sizeof folder, "  %s\t ", dir_.path().substr(0, dir_.path().size() - 1).c_str());
  EXPECT_EQ(isFolderWritable(folder, 0), 1);
  EXPECT_EQ(std::string(folder), dir_.path());
  EXPECT_EQ(isFolderWritable(folder, 0), 1);  // already ends with '/'
  EXPECT_EQ(std::string(folder), dir_.path());
  EXPECT_TRUE(namesIn(dir_.path()).empty());
}

TEST_F(FolderProbeTest, BlankFoldersAnswerTheBlankAnswer) {
  for (const char* blank : {"", "   ", "\t\xA0 "}) {
    char folder[16];
    std::strcpy(folder, blank);
    EXPECT_EQ(isFolderWritable(folder, 1), 1) << '"' << blank << '"';
    // Filled again because the call may have edited the buffer.
    std::strcpy(folder, blank);
    EXPECT_EQ(isFolderWritable(folder, 0), 0) << '"' << blank << '"';
  }
}

TEST_F(FolderProbeTest, FoldersThatCannotBeWrittenAnswerZeroAndKeepNothing) {
  std::string locked = dir_.file("locked");
  ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);  // no write bit: refused even for root
  char folder[300];
  std::strcpy(folder, locked.c_str());
  // The blank answer passed is 1, so a 0 can only come from the refused folder. The separator is
  // appended even on refusal.
  EXPECT_EQ(isFolderWritable(folder, 1), 0);
  EXPECT_EQ(std::string(folder), locked + "/");
  chmod(locked.c_str(), 0755);
  EXPECT_TRUE(namesIn(locked).empty());

  std::strcpy(folder, dir_.file("missing/folder").c_str());
  EXPECT_EQ(isFolderWritable(folder, 1), 0);
}

// Both threads probe one folder 200 times each. If they used the same probe file, one could remove
// or block the other's and get a refusal.
TEST_F(FolderProbeTest, ProbesAtTheSameTimeDoNotMeet) {
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        char folder[300];
        std::strcpy(folder, dir_.path().c_str());
        if (isFolderWritable(folder, 0) != 1) ++refused;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(refused.load(), 0);
  EXPECT_TRUE(namesIn(dir_.path()).empty());
}

// A probe must neither overwrite nor delete a file that was there before: both the contents and
// the listing are compared.
TEST_F(FolderProbeTest, AFileNamedLikeTheOldProbeIsLeftAlone) {
  writeFile(dir_.file("q2yxtf.fjk"), "someone's data");
  char folder[300];
  std::strcpy(folder, dir_.path().c_str());
  EXPECT_EQ(isFolderWritable(folder, 0), 1);
  EXPECT_EQ(testsupport::readFile(dir_.file("q2yxtf.fjk")), "someone's data");
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"q2yxtf.fjk"});
}

// A name may have 12 characters: ABCDEFGH.DAT fits, ABCDEFGHI.DAT with 13 does not. A folder may
// have 255 with its separators (1 + 253 + 1); adding "x/" makes 257 and is refused.
TEST(SplitPathTest, SplitsAtTheLastSeparatorWithinTheLimits) {
  const std::string folder255 = "/" + std::string(253, 'f') + "/";
  struct Case {
    std::string path;
    int answer;
    std::string folder;
    std::string name;
  } cases[] = {
      {"/data/company/ABCDEFGH.DAT", 1, "/data/company/", "ABCDEFGH.DAT"},
      {"/data/company/ABCDEFGHI.DAT", 0, "", ""},
      {"NAME.DAT", 1, "", "NAME.DAT"},
      {"/data/", 1, "/data/", ""},
      {"C:\\DATA\\FILE.DAT", 1, "C:\\DATA\\", "FILE.DAT"},
      {"/mixed\\dir/LAST", 1, "/mixed\\dir/", "LAST"},
      {folder255 + "A.DAT", 1, folder255, "A.DAT"},
      {folder255 + "x/A.DAT", 0, "", ""},
  };
  for (const Case& c : cases) {
    char folder[splitFolderSize];
    char name[splitFileNameSize];
    // The junk shows that a refused path leaves both outputs empty rather than untouched.
    std::strcpy(folder, "junk");
    std::strcpy(name, "junk");
    EXPECT_EQ(splitPath(c.path.c_str(), folder, name), c.answer) << c.path;
    EXPECT_EQ(std::string(folder), c.folder) << c.path;
    EXPECT_EQ(std::string(name), c.name) << c.path;

    std::strcpy(name, "junk");
    // The name-only variant is held to the same folder limit, although it returns no folder.
    EXPECT_EQ(splitFileName(c.path.c_str(), name), c.answer) << c.path;
    EXPECT_EQ(std::string(name), c.name) << c.path;
  }
}

std::string clipboardText() {
  EXPECT_TRUE(OpenClipboard(nullptr));
  auto block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
  std::string text = "<none>";
  if (block != nullptr) {
    text.assign(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
  }
  EXPECT_TRUE(CloseClipboard());
  return text;
}

TEST(CopyToClipboardTest, ReplacesTheContentsWithTheText) {
  UINT other = RegisterClipboardFormat("Brimla Test Format");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // A second format is put there first, so that its absence later proves the copy emptied the
  // clipboard and did not just add text.
  SetClipboardData(other, GlobalAlloc(GMEM_MOVEABLE, 4));
  CloseClipboard();

  copyToClipboard("Employee\t1234\xE9");
  // 8 letters, a tab, 4 digits and the byte E9 make 14, and the block adds the terminator.
  EXPECT_EQ(clipboardText(), std::string("Employee\t1234\xE9", 14) + '\0');
  EXPECT_FALSE(IsClipboardFormatAvailable(other));

  // While another thread has it open, nothing changes.
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::thread copier([] { copyToClipboard("late"); });
  // Joined before the clipboard is closed, so the whole attempt falls within the time this thread
  // has it open.
  copier.join();
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(clipboardText(), std::string("Employee\t1234\xE9", 14) + '\0');
}

}  // namespace
