// CFileFind: wildcard masks without regard to case, real names, dots, attributes and the MFC protocol.
#include <string>
#include <unistd.h>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/cfilefind.h"
#include "tests/support/tempdir.h"

using testsupport::TempDir;
using testsupport::writeFile;

namespace {
// FindFile only starts the search. FindNextFile makes the next entry current and tells whether
// another follows, so the name is read even when it has just returned FALSE; testing first would
// lose the last entry. Names keep the finder's order.
std::vector<std::string> namesFound(const std::string& pattern) {
  CFileFind finder;
  std::vector<std::string> names;
  BOOL more = finder.FindFile(pattern.c_str());
  while (more) {
    more = finder.FindNextFile();
    names.push_back(finder.GetFileName().GetString());
  }
  return names;
}

// Gives each test a fresh folder with six files of five bytes and one subfolder. With "." and ".."
// that makes the nine entries counted below.
class CFileFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Payroll.DAT", "EMP01.dat", "EMP02.DAT", "notes.txt", "README", ".hidden"}) {
      writeFile(dir.file(name), "12345");
    }
    ::mkdir(dir.file("SUB").c_str(), 0777);
  }
  TempDir dir;
};
}  // namespace

TEST_F(CFileFindTest, MasksMatchWithoutRegardToCaseAndAnswerRealNames) {
  using Names = std::vector<std::string>;
  const struct {
    const char* mask;
    Names names;
  } cases[] = {
      {"*.dat", {"EMP01.dat", "EMP02.DAT", "Payroll.DAT"}},
      {"emp0?.DAT", {"EMP01.dat", "EMP02.DAT"}},
      {"payroll.dat", {"Payroll.DAT"}},
      {"*.*", {".", "..", ".hidden", "EMP01.dat", "EMP02.DAT", "notes.txt", "Payroll.DAT", "README", "SUB"}},
      {"*", {".", "..", ".hidden", "EMP01.dat", "EMP02.DAT", "notes.txt", "Payroll.DAT", "README", "SUB"}},
      {"R*.*", {"README"}},
      {"*.TXT", {"notes.txt"}},
      {"EMP?.DAT", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(namesFound(dir.file(c.mask)), c.names) << c.mask;
}

TEST_F(CFileFindTest, EntriesTellTheirPathsSizesAndAttributes) {
  ::chmod(dir.file("README").c_str(), 0444);
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(dir.file("*").c_str()));
  EXPECT_EQ(finder.GetFileName(), "");  // nothing is current before the first FindNextFile
  int seen = 0;
  BOOL more = TRUE;
  while (more) {
    more = finder.FindNextFile();
    ++seen;
    const std::string name = finder.GetFileName().GetString();
    // The name is appended directly, so dir.path() must end in a separator; GetRoot is expected to
    // keep it.
    EXPECT_EQ(finder.GetFilePath(), (dir.path() + name).c_str());
    EXPECT_EQ(finder.GetRoot(), dir.path().c_str());
    EXPECT_EQ(finder.IsDots() != FALSE, name == "." || name == "..") << name;
    EXPECT_EQ(finder.IsDirectory() != FALSE, name == "." || name == ".." || name == "SUB") << name;
    EXPECT_EQ(finder.IsReadOnly() != FALSE, name == "README") << name;
    EXPECT_EQ(finder.IsHidden() != FALSE, name == ".hidden") << name;
    // Folders report length 0 whatever size the file system gives them; files report their five
    // bytes.
    EXPECT_EQ(finder.GetLength(), finder.IsDirectory() ? 0u : 5u) << name;
    FILETIME written{};
    EXPECT_TRUE(finder.GetLastWriteTime(&written));
    // FILETIME counts 100-nanosecond steps from 1601, so a present-day time always reaches the
    // high half.
    EXPECT_GT(written.dwHighDateTime, 0u);
    if (name == "Payroll.DAT") {
      EXPECT_EQ(finder.GetFileTitle(), "Payroll");
    }
  }
  EXPECT_EQ(seen, 9);
  // Calling again after the last entry goes on answering FALSE.
  EXPECT_FALSE(finder.FindNextFile());
}

// Both searches return FALSE and only the last error tells them apart: the folder exists but
// nothing matches, or the folder itself is missing. GetLastError is read straight after each call,
// before another one can replace it.
TEST_F(CFileFindTest, NothingFoundAndMissingFolderAreTold) {
  CFileFind finder;
  EXPECT_FALSE(finder.FindFile(dir.file("*.XYZ").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(finder.FindFile(dir.file("NONE/*.*").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(finder.FindNextFile());
}

TEST_F(CFileFindTest, RelativeMaskSearchesTheCurrentFolder) {
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  // The current folder belongs to the whole process, so it is restored before the results are
  // checked.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  std::vector<std::string> found = namesFound("emp*.dat");
  std::vector<std::string> all = namesFound("");
  ASSERT_EQ(::chdir(previous), 0);
  EXPECT_EQ(found, (std::vector<std::string>{"EMP01.dat", "EMP02.DAT"}));
  EXPECT_EQ(all.size(), 9u);
}
