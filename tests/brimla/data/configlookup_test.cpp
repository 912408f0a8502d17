/*
 * Exercises the lookup of settings in the user's registry key, the machine's key and the
 * environment, and the helpers for folder probing, path splitting and clipboard copying. The
 * lookup tests write hive files into a temporary folder, to which two environment variables direct
 * the registry, then ask for a key and check which source answered. The folder tests look at the
 * answer, at the text edited in the caller's buffer and at what is left on disk. Environment,
 * trace switch and clipboard are shared by the whole process, so tests set the state they depend
 * on before they use it.
 */
#include "brimla/data/configlookup.h"

#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/core/trace.h"
#include "tests/support/tempdir.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

constexpr const char* kKey = "BRIMLA_LOOKUP_KEY";

// A registry value as it appears after the name in a hive file, e.g. "\"text\"" or "dword:00000031".
using HiveData = std::optional<std::string>;

// The text goes in as it is, without escapes.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string hiveText(const char* root, const char* path, const HiveData& data, const char* key) {
  std::string text = std::string("REGEDIT4\n\n[") + root + "\\" + path + "]\n";
  if (data) text += std::string("\"") + key + "\"=" + *data + "\n";
  return text;
}

// 100 bytes of 'A' as an unterminated registry string.
std::string unterminatedHundred() {
  // The hex form spells out each byte, so no terminating zero is among them; 41 is 'A'.
  std::string bytes = "hex(1):";
  for (int i = 0; i < 100; ++i) bytes += (i ? ",41" : "41");
  return bytes;
}

// The order of a directory listing is unspecified, so callers compare only with no name or a
// single one.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// Gives each test its own folder and hive paths. The hives themselves are written by the test,
// through writeHives or place, before the lookup.
class ConfigLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("PLATFORM_REGISTRY_HKCU", dir_.file("user.reg").c_str(), 1);
    setenv("PLATFORM_REGISTRY_HKLM", dir_.file("machine.reg").c_str(), 1);
    // A variable inherited from the surrounding shell would otherwise answer when a case expects
    // nothing.
    unsetenv(kKey);
  }
  void TearDown() override { unsetenv(kKey); }

  // Writes both hives; a missing value leaves the key without it, a missing key leaves the hive empty.
  void writeHives(const HiveData& user, const HiveData& machine, bool keysExist = true, const char* key = kKey) {
    // The two hives use different paths below their roots, so a value put under the wrong root is
    // not found.
    writeFile(dir_.file("user.reg"), keysExist ? hiveText("HKEY_CURRENT_USER", "Software\\Halvertone Software\\WinJex",
                                                          user, key)
                                               : "REGEDIT4\n");
    writeFile(
        dir_.file("machine.reg"),
        keysExist ? hiveText("HKEY_LOCAL_MACHINE", "SOFTWARE\\Halvertone\\Rampstead", machine, key) : "REGEDIT4\n");
  }
  void setEnvironment(const char* key, const std::optional<std::string>& value) {
    // No value removes the variable, which is a different state from a variable set to an empty
    // string.
    if (value) {
      setenv(key, value->c_str(), 1);
    } else {
      unsetenv(key);
    }
  }

  // Where the test key is set: the user's key, the machine's key and the environment (none: not there).
  struct Sources {
    HiveData user;
    HiveData machine;
    std::optional<std::string> environment;
  };
  // Sets all three sources at once, clearing those a case leaves out, so nothing from the previous
  // case can answer.
  void place(const Sources& sources) {
    writeHives(sources.user, sources.machine);
    setEnvironment(kKey, sources.environment);
  }

  TempDir dir_;
};

// The first source with a usable value wins. Usable means not blank, where bytes such as E9 and A0
// count as blank too, and at most 99 characters, as the answer holds 100 bytes with its
// terminator. An unusable value hands over to the next source. The registry type is not looked at:
// dword 00000031 is stored as the bytes 31 00 00 00 and reads as the text "1".
TEST_F(ConfigLookupTest, UserKeyThenMachineKeyThenEnvironment) {
  const std::string hundred(100, 'h');  // 101 bytes with its terminator: more than the answer holds
  // One case puts this behind a user value of two blanks, so the second read has to take in more
  // bytes than the first.
  const std::string sixty(60, 'm');
  struct Case {
    const char* name;
    Sources sources;
    std::string expected;
  } cases[] = {
      {"user first", {quoted("/u/"), quoted("/m/"), "/e/"}, "/u/"},
      {"machine when the user has none", {std::nullopt, quoted("/m/"), "/e/"}, "/m/"},
      {"environment when neither has it", {std::nullopt, std::nullopt, "/e/"}, "/e/"},
      {"empty when found nowhere", {std::nullopt, std::nullopt, std::nullopt}, ""},
      {"blank user value falls through", {quoted("   "), quoted("/m/"), "/e/"}, "/m/"},
      {"high bytes are blank too", {quoted("\xE9\xA0"), quoted("/m/"), std::nullopt}, "/m/"},
      {"blank user value, no machine value", {quoted(" "), std::nullopt, "/e/"}, "/e/"},
      {"blank machine value", {quoted(" "), quoted("  "), "/e/"}, "/e/"},
      {"machine value longer than the blank user value", {quoted("  "), quoted(sixty), std::nullopt}, sixty},
      {"too long for the answer falls through", {quoted(hundred), quoted("/m/"), "/e/"}, "/m/"},
      {"too long in both keys", {quoted(hundred), quoted(hundred), "/e/"}, "/e/"},
      {"too long in every source", {quoted(hundred), quoted(hundred), hundred}, ""},
      {"99 characters fit", {quoted(std::string(99, 'n')), std::nullopt, "/e/"}, std::string(99, 'n')},
      {"type not checked", {"dword:00000031", quoted("/m/"), std::nullopt}, "1"},
      {"unterminated 100 bytes are too long, not cut", {unterminatedHundred(), std::nullopt, std::nullopt}, ""},
      {"unterminated 100 bytes fall through", {unterminatedHundred(), quoted("/m/"), std::nullopt}, "/m/"},
  };
  for (const Case& c : cases) {
    place(c.sources);
    const char* answer = getConfigValue(kKey);
    // Nothing found is an empty string, not null. The check stops the test here because comparing
    // a null pointer with a std::string is undefined.
    ASSERT_NE(answer, nullptr) << c.name;
    EXPECT_EQ(answer, c.expected) << c.name;
  }
}

// Covers three degrees of absence: hives without the key, no hive files at all, and a name that is
// set nowhere.
TEST_F(ConfigLookupTest, MissingKeysAndLongEnvironmentValues) {
  writeHives(std::nullopt, std::nullopt, false);
  setenv(kKey, std::string(150, 'e').c_str(), 1);
  EXPECT_EQ(std::string(getConfigValue(kKey)), "") << "too long to use, never cut";
  setenv(kKey, std::string(99, 'e').c_str(), 1);
  EXPECT_EQ(std::string(getConfigValue(kKey)), std::string(99, 'e'));
  // From here on the registry variables point to files that do not exist, and the environment
  // still has to answer.
  std::filesystem::remove(dir_.file("user.reg"));
  std::filesystem::remove(dir_.file("machine.reg"));
  setenv(kKey, "/env/", 1);
  EXPECT_STREQ(getConfigValue(kKey), "/env/");
  EXPECT_STREQ(getConfigValue("BRIMLA_NOT_SET_ANYWHERE"), "");
}

// A value too long for the answer is never used cut; the lookup says when that left it without a value, and a
// trace line says why each such value was passed over.
TEST_F(ConfigLookupTest, ValuesTooLongInEverySourceAreReportedAndTraced) {
  const std::string long100(100, 'x');
  struct Case {
    const char* name;
    Sources sources;
    std::string value;
    bool tooLong;
    std::vector<std::string> traced;  // the sources named by trace lines
  } cases[] = {
      {"user's value too long, none elsewhere", {quoted(long100), std::nullopt, std::nullopt}, "", true,
       {"the current user's key"}},
      {"too long in all three", {quoted(long100), quoted(long100), long100}, "", true,
       {"the current user's key", "the local machine's key", "the environment"}},
      {"too long, then blank", {quoted(long100), quoted("  "), std::nullopt}, "", true, {"the current user's key"}},
      {"too long, then a usable value", {quoted(long100), std::nullopt, "/e/"}, "/e/", false,
       {"the current user's key"}},
      {"only the environment's too long", {std::nullopt, std::nullopt, long100}, "", true, {"the environment"}},
      {"found nowhere", {std::nullopt, std::nullopt, std::nullopt}, "", false, {}},
      {"blank", {quoted(" "), std::nullopt, std::nullopt}, "", false, {}},
  };
  platform::setTraceEnabled(true);
  for (const Case& c : cases) {
    place(c.sources);
    // Capture starts after the sources are written, so only output from the lookup is counted.
    testing::internal::CaptureStderr();
    const ConfigLookup found = lookUpConfigValue(kKey);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(found.value), c.value) << c.name;
    EXPECT_EQ(found.tooLong, c.tooLong) << c.name;
    std::size_t lines = 0;
    for (const std::string& source : c.traced) {
      const std::string line = std::string(kKey) + " from " + source + " is longer than 99 characters";
      EXPECT_NE(trace.find(line), std::string::npos) << c.name << ": " << trace;
      ++lines;
    }
    // Counting the line ends proves that nothing else was traced, for instance for a blank or
    // missing value.
    EXPECT_EQ(static_cast<std::size_t>(std::count(trace.begin(), trace.end(), '\n')), lines) << c.name << ": " << trace;
  }
  // The switch outlives the test, so it is put back. The checks in the loop are EXPECTs, which do
  // not return early, so this line is reached after a failure as well.
  platform::setTraceEnabled(false);
}

// Folder values get their closing '/', counted in the 99 characters; blank stays blank; other keys stay as
// they are.
TEST_F(ConfigLookupTest, FolderValuesGetTheirClosingSlash) {
  // Chosen for the limit: 98 characters plus the added slash make 99 and fit. With an "x" appended
  // the value has 99 characters before the slash and would need 100, so it is refused; with its
  // own slash it has 99 and fits.
  const std::string folder98 = "/" + std::string(97, 'f');
  struct Case {
    const char* name;
    const char* key;
    bool fromRegistry;
    std::string stored;
    std::string value;
    bool tooLong;
  } cases[] = {
      {"users folder gets a slash", "AUSER", false, "/data/users", "/data/users/", false},
      {"slash kept", "AFILES", false, "/data/system/", "/data/system/", false},
      {"registry folder gets a slash", "APROGS", true, "/programs", "/programs/", false},
      {"relative folder gets a slash", "PIC_PATH", false, "pictures", "pictures/", false},
      {"report copies folder gets a slash", "REFORMDIR", true, "/reports/copies", "/reports/copies/", false},
      {"blank folder stays blank", "AUSER", false, "   ", "   ", false},
      {"empty folder stays empty", "AFILES", true, "", "", false},
      {"no folder key, no slash", "TERMNO", false, "12", "12", false},
      {"98 characters take the slash", "AUSER", false, folder98, folder98 + "/", false},
      {"99 characters are too long", "AUSER", false, folder98 + "x", "", true},
      {"99 in the registry too long", "AUSER", true, folder98 + "x", "", true},
      {"99 with the slash fit", "AUSER", false, folder98 + "/", folder98 + "/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Just one source holds the value in each case: the user hive or the environment, with the
    // other cleared.
    writeHives(c.fromRegistry ? HiveData(quoted(c.stored)) : std::nullopt, std::nullopt, true, c.key);
    setEnvironment(c.key, c.fromRegistry ? std::nullopt : std::optional<std::string>(c.stored));
    const ConfigLookup found = lookUpConfigValue(c.key);
    EXPECT_EQ(std::string(found.value), c.value) << c.key << " \"" << c.stored << '"';
    EXPECT_EQ(found.tooLong, c.tooLong) << c.key << " \"" << c.stored << '"';
    // TearDown clears only the common test key, so these names have to be removed here.
    unsetenv(c.key);
  }
}

// The answer is returned as a pointer to storage belonging to the calling thread, so a lookup
// elsewhere must not change text that this thread still holds.
TEST_F(ConfigLookupTest, EachThreadHasItsOwnAnswer) {
  writeHives(quoted("/mine/"), std::nullopt);
  const char* mine = getConfigValue(kKey);
  std::string theirs;
  std::thread other([&] {
    setenv("BRIMLA_OTHER_KEY", "/other/", 1);
    const char* answer = getConfigValue("BRIMLA_OTHER_KEY");
    // Compared while both threads exist, so equal addresses could only mean shared storage.
    EXPECT_NE(answer, mine);
    // Copies the text while the thread still runs, as storage owned by a thread ends with it.
    theirs = answer;
  });
  other.join();
  unsetenv("BRIMLA_OTHER_KEY");
  EXPECT_STREQ(mine, "/mine/");
  EXPECT_EQ(theirs, "/other/");
}

class FolderProbeTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(FolderProbeTest, TrimsAndAppendsTheSeparator) {
  char folder[300];
  // Cuts the trailing slash off the folder's path and surrounds it with blanks and a tab. The call
  // edits the buffer in place, so it needs room for the slash to come back.
  std::snprintf(folder, sizeof folder, "  %s\t ", dir_.path().substr(0, dir_.path().size() - 1).c_str());
  EXPECT_EQ(isFolderWritable(folder, 0), 1);
  EXPECT_EQ(std::string(folder), dir_.path());
  EXPECT_EQ(isFolderWritable(folder, 0), 1);  // already ends with '/'
  EXPECT_EQ(std::string(folder), dir_.path());
  // The probe must leave no file behind.
  EXPECT_TRUE(namesIn(dir_.path()).empty());
}

// For a blank folder the second argument is itself the answer, so each text is tried with 1 and
// with 0. The byte A0 counts as blank like space and tab.
TEST_F(FolderProbeTest, BlankFoldersAnswerTheBlankAnswer) {
  for (const char* blank : {"", "   ", "\t\xA0 "}) {
    char folder[16];
    std::strcpy(folder, blank);
    EXPECT_EQ(isFolderWritable(folder, 1), 1) << '"' << blank << '"';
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
  // The blank answer is 1 here, so a 0 can only come from the failed probe.
  EXPECT_EQ(isFolderWritable(folder, 1), 0);
  // The text is tidied even when the folder is refused.
  EXPECT_EQ(std::string(folder), locked + "/");
  chmod(locked.c_str(), 0755);
  EXPECT_TRUE(namesIn(locked).empty());

  std::strcpy(folder, dir_.file("missing/folder").c_str());
  EXPECT_EQ(isFolderWritable(folder, 1), 0);
}

// Both threads probe the same folder 200 times. If they used one file name, one probe could remove
// or block the other's file and a writable folder would be refused.
TEST_F(FolderProbeTest, ProbesAtTheSameTimeDoNotMeet) {
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // The buffer is edited by the call, so each probe gets its own.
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

TEST_F(FolderProbeTest, AFileNamedLikeTheOldProbeIsLeftAlone) {
  writeFile(dir_.file("q2yxtf.fjk"), "someone's data");
  char folder[300];
  std::strcpy(folder, dir_.path().c_str());
  EXPECT_EQ(isFolderWritable(folder, 0), 1);
  // The contents show that the file was not overwritten, the listing below that it was neither
  // removed nor joined by another.
  EXPECT_EQ(testsupport::readFile(dir_.file("q2yxtf.fjk")), "someone's data");
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"q2yxtf.fjk"});
}

// Either slash separates, and the last one ends the folder part, which keeps it. A base name over
// eight characters or a folder over 255 makes the split fail with 0 and both outputs empty.
TEST(SplitPathTest, SplitsAtTheLastSeparatorWithinTheLimits) {
  // 1 + 253 + 1 = 255 characters, the longest folder accepted; appending "x/" gives 257 and is
  // refused.
  const std::string folder255 = "/" + std::string(253, 'f') + "/";
  struct Case {
    const char* name;
    std::string path;
    int answer;
    std::string folder;
    std::string fileName;
  } cases[] = {
      {"eight and three", "/data/company/ABCDEFGH.DAT", 1, "/data/company/", "ABCDEFGH.DAT"},
      {"name over eight", "/data/company/ABCDEFGHI.DAT", 0, "", ""},
      {"no folder", "NAME.DAT", 1, "", "NAME.DAT"},
      {"no file name", "/data/", 1, "/data/", ""},
      {"backslashes", "C:\\DATA\\FILE.DAT", 1, "C:\\DATA\\", "FILE.DAT"},
      {"mixed separators", "/mixed\\dir/LAST", 1, "/mixed\\dir/", "LAST"},
      {"longest folder", folder255 + "A.DAT", 1, folder255, "A.DAT"},
      {"folder over the limit", folder255 + "x/A.DAT", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char folder[splitFolderSize];
    char name[splitFileNameSize];
    // Filled beforehand so that a failed split has to clear the outputs, not just leave them
    // alone.
    std::strcpy(folder, "junk");
    std::strcpy(name, "junk");
    EXPECT_EQ(splitPath(c.path.c_str(), folder, name), c.answer) << c.path;
    EXPECT_EQ(std::string(folder), c.folder) << c.path;
    EXPECT_EQ(std::string(name), c.fileName) << c.path;

    // splitFileName has to give the same answer and name as splitPath, including the refusal for a
    // long folder that it does not return.
    std::strcpy(name, "junk");
    EXPECT_EQ(splitFileName(c.path.c_str(), name), c.answer) << c.path;
    EXPECT_EQ(std::string(name), c.fileName) << c.path;
  }
}

std::string clipboardText() {
  EXPECT_TRUE(OpenClipboard(nullptr));
  auto block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
  // Tells a clipboard without text from one that holds an empty text.
  std::string text = "<none>";
  if (block != nullptr) {
    // Takes the whole block by its size, so the terminating zero is part of the result and the
    // expected strings add one.
    text.assign(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
  }
  EXPECT_TRUE(CloseClipboard());
  return text;
}

TEST(CopyToClipboardTest, ReplacesTheContentsWithTheText) {
  // A second format is put on the clipboard first, to show that copying text removes what was
  // there.
  UINT other = RegisterClipboardFormat("Brimla Test Format");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The clipboard owns the block once it is handed over, so it is not freed here.
  SetClipboardData(other, GlobalAlloc(GMEM_MOVEABLE, 4));
  CloseClipboard();

  copyToClipboard("Employee\t1234\xE9");
  // 14 counts the characters: 8 for the word, the tab, 4 digits and the byte E9, which must arrive
  // unchanged.
  EXPECT_EQ(clipboardText(), std::string("Employee\t1234\xE9", 14) + '\0');
  EXPECT_FALSE(IsClipboardFormatAvailable(other));

  // While another thread has it open, nothing changes.
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::thread copier([] { copyToClipboard("late"); });
  // The clipboard is still held here, so the copy has to give up by itself; if it waited for the
  // release, this join would never return.
  copier.join();
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(clipboardText(), std::string("Employee\t1234\xE9", 14) + '\0');
}

}  // namespace
