#include "platform/shell/desktopopener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/lasterror.h"
#include "tests/platform/shell/standins.h"

namespace {

using Vector = std::vector<std::string>;

class DesktopOpenerTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test writes its files into
  // some other current folder.
  void SetUp() override { ASSERT_EQ(chdir(standIns_.scratch().path().c_str()), 0); }
  std::string scratchFile(const std::string& name) {
    const std::string path = standIns_.scratch().file(name);
    testsupport::writeFile(path, "x");
    return path;
  }
  shelltest::StandIns standIns_;
};

// A target is passed on byte for byte, shell syntax included. The exception is a name with a
// leading dash, which would read as an option: "-n" arrives as "./-n".
TEST_F(DesktopOpenerTest, TheTargetReachesTheOpenerAsOneArgumentAndIsNeverRun) {
  standIns_.addRecorder("xdg-open");
  struct Case {
    std::string target;  // a file of that name is made first when it is no URL
    std::string argument;
  };
  const Case cases[] = {
      {"report copy 'a' \"b\"; $(touch RAN) `touch RAN`.txt", "report copy 'a' \"b\"; $(touch RAN) `touch RAN`.txt"},
      {"-n", "./-n"},
      {"https://example.org/a b?q=$(touch RAN)&x;y", "https://example.org/a b?q=$(touch RAN)&x;y"},
      {"mailto:someone@example.org", "mailto:someone@example.org"},
  };
  for (const Case& c : cases) {
    if (!platform::shell::isUrl(c.target)) scratchFile(c.target);
    // Without this, a call that started nothing could be judged by the previous case's arguments.
    // Removing a record that isn't there yet is no error.
    std::filesystem::remove(standIns_.folder().file("xdg-open.args"));
    EXPECT_TRUE(platform::shell::openWithDesktop(c.target)) << c.target;
    EXPECT_EQ(standIns_.argumentsOf("xdg-open"), Vector{c.argument});
  }
  const std::string absolute = scratchFile("with space.htm");
  std::filesystem::remove(standIns_.folder().file("xdg-open.args"));
  EXPECT_TRUE(platform::shell::openWithDesktop(absolute));
  EXPECT_EQ(standIns_.argumentsOf("xdg-open"), Vector{absolute});
  EXPECT_FALSE(std::filesystem::exists(standIns_.scratch().file("RAN")));
}

TEST_F(DesktopOpenerTest, AMissingFileOrOpenerIsAFailure) {
  standIns_.addRecorder("xdg-open");
  // Cleared so that the code read next must come from this call.
  SetLastError(0);
  EXPECT_FALSE(platform::shell::openWithDesktop(standIns_.scratch().file("absent.txt")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(platform::shell::openFileWithDesktop(standIns_.scratch().file("absent.htm"), "131073"));
  EXPECT_FALSE(platform::shell::openWithDesktop(""));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(standIns_.hasRun("xdg-open"));

  std::filesystem::remove(standIns_.folder().file("xdg-open"));
  standIns_.hideOtherPrograms();
  SetLastError(0);
  EXPECT_FALSE(platform::shell::openWithDesktop(scratchFile("present.txt")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(platform::shell::openWithDesktop("https://example.org/"));
}

// A URL starts with a letter and has letters, digits, '+', '-' or '.' up to the colon. So "1ab:c"
// and "a b:c" are paths, and "c:/temp/a.txt" is one too, although "c:" has the form of a scheme.
TEST(IsUrlTest, TellsUrlsFromPaths) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org", true}, {"file:///tmp/a", true}, {"mailto:a@b", true}, {"x-y.z+w:rest", true},
      {"c:/temp/a.txt", false},      {"/tmp/a:b", false},     {"a b:c", false},     {"1ab:c", false},
      {"plain.txt", false},          {":x", false},           {"", false},
  };
  for (const auto& [target, url] : cases) EXPECT_EQ(platform::shell::isUrl(target), url) << target;
}

// Bytes are encoded as they stand: \xE9 gives %E9, with no conversion to UTF-8. A slash stays in
// the path but becomes %2F in the fragment, and "sub/.." is resolved although no folder "sub"
// exists.
TEST_F(DesktopOpenerTest, FileUrlsEncodeThePathAndTheFragment) {
  const std::string folder = standIns_.scratch().path();  // absolute, of safe characters
  struct Case {
    std::string path;
    std::string fragment;
    std::string url;
  };
  const Case cases[] = {
      {folder + "help.htm", "131073", "file://" + folder + "help.htm#131073"},
      {folder + "a b#c%d?.htm", "", "file://" + folder + "a%20b%23c%25d%3F.htm"},
      {folder + "sub/../\xE9.htm", "x/y z", "file://" + folder + "%E9.htm#x%2Fy%20z"},
      {"rel.htm", "", "file://" + folder + "rel.htm"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::shell::fileUrl(c.path, c.fragment), c.url) << c.path;
}

// A plain path has no place for a fragment, so the opener gets the URL instead. The exact encoding
// is pinned by the fileUrl test.
TEST_F(DesktopOpenerTest, AFileWithAFragmentOpensAsItsFileUrl) {
  standIns_.addRecorder("xdg-open");
  const std::string help = scratchFile("help file.htm");
  EXPECT_TRUE(platform::shell::openFileWithDesktop(help, "131085"));
  EXPECT_EQ(standIns_.argumentsOf("xdg-open"), Vector{platform::shell::fileUrl(help, "131085")});
}

// Here the name is known to be a file, so "mailto:x.htm" must not pass for a URL. The "./" in
// front settles that, as it does for the leading dash.
TEST_F(DesktopOpenerTest, AFileWithoutAFragmentReachesTheOpenerAsAPath) {
  standIns_.addRecorder("xdg-open");
  const std::pair<std::string, std::string> cases[] = {
      {"help.htm", "help.htm"},
      {"mailto:x.htm", "./mailto:x.htm"},
      {"-n.htm", "./-n.htm"},
  };
  for (const auto& [name, argument] : cases) {
    scratchFile(name);
    std::filesystem::remove(standIns_.folder().file("xdg-open.args"));
    EXPECT_TRUE(platform::shell::openFileWithDesktop(name)) << name;
    EXPECT_EQ(standIns_.argumentsOf("xdg-open"), Vector{argument}) << name;
  }
}

TEST_F(DesktopOpenerTest, ShellExecuteOpensWithTheOpenVerbOnly) {
  standIns_.addRecorder("xdg-open");
  scratchFile("doc.txt");
  struct Case {
    const char* verb;
    std::string file;
    const char* parameters;
    const char* directory;
    INT_PTR answer;  // 33: opened
  };
  // An existing file is still refused with SE_ERR_NOASSOC for another verb or for parameters. A
  // missing file, a missing directory or an empty name gives SE_ERR_FNF.
  const Case cases[] = {
      {"edit", "doc.txt", nullptr, nullptr, SE_ERR_NOASSOC},
      {"print", "doc.txt", nullptr, nullptr, SE_ERR_NOASSOC},
      {"open", "doc.txt", "/x", nullptr, SE_ERR_NOASSOC},
      {"open", "absent.txt", nullptr, nullptr, SE_ERR_FNF},
      {"open", "doc.txt", nullptr, "/nonexistent-folder", SE_ERR_FNF},
      {"open", "", nullptr, nullptr, SE_ERR_FNF},
  };
  for (const Case& c : cases) {
    const HINSTANCE answer = ShellExecuteA(nullptr, c.verb, c.file.c_str(), c.parameters, c.directory, SW_SHOWNORMAL);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(answer), c.answer) << c.verb << " " << c.file;
  }
  // Must come before the successful call below, which does run the opener.
  EXPECT_FALSE(standIns_.hasRun("xdg-open"));
  // A null verb means open and empty parameters count as none. The relative name is resolved
  // against the directory given, hence the full path in the record.
  const HINSTANCE opened = ShellExecuteA(nullptr, nullptr, "doc.txt", "", standIns_.scratch().path().c_str(), 1);
  EXPECT_GT(reinterpret_cast<INT_PTR>(opened), 32);
  EXPECT_EQ(standIns_.argumentsOf("xdg-open"), Vector{standIns_.scratch().file("doc.txt")});

  // No opener at all is reported as a missing association, not as a missing file.
  std::filesystem::remove(standIns_.folder().file("xdg-open"));
  standIns_.hideOtherPrograms();
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", "https://example.org/", nullptr, nullptr, 1)),
            SE_ERR_NOASSOC);
}

}  // namespace
