// The private report copies: each in a folder of its own that only the user may enter, the copy's name kept,
// the folder's lock held while the session lives; and the clearing at a later session start, which removes
// only the folders whose lock is free.
#include "brimla/report/privatecopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "brimla/report/reporthooks.h"
#include "brimla/report/reportmail.h"
#include "platform/core/lasterror.h"
#include "tests/brimla/report/destinationfixture.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using desttest::copyFolders;

// Gives a test a runtime folder of its own as the root for copies and a small source file to copy.
// The source lies in a second folder, so that listing the root finds nothing but what the test put
// there.
class PrivateCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    source_ = scratch_.file("EW06pr03.tmp");
    testsupport::writeFile(source_, "W-2 LIST\r\n000101 ADAMS\r\n");
  }
  void TearDown() override {
    // The session's locks belong to the process and not to the fixture, so they are released here
    // before the next test starts.
    releaseSessionCopies();
    unsetenv("XDG_RUNTIME_DIR");
  }

  static unsigned modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    // The mask keeps the set-user, set-group and sticky bits along with the permissions, so a
    // comparison with 0700 also shows that none of them is set.
    return info.st_mode & 07777;
  }
  // Whether another open of the folder's lock file may lock it: the session that made it has ended.
  static bool lockIsFree(const std::string& folder) {
    const int fd = ::open((folder + ".lock").c_str(), O_RDWR);
    // A lock file that cannot be opened counts as not free, so a true answer also proves that the
    // folder and its lock file are still there.
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    // An F_OFD_SETLK lock belongs to the open file and not to the process, so this second open
    // collides with the session's lock even within one process. A plain F_SETLK would succeed
    // here, and closing fd would then drop the process's own plain locks on the file. A lock
    // gained here goes with the close.
    const bool free = ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    ::close(fd);
    return free;
  }

  testsupport::TempDir runtime_;
  testsupport::TempDir scratch_;
  std::string source_;
};

TEST_F(PrivateCopies, EachCopyHasItsOwnPrivateFolderLockedWhileTheSessionLives) {
  // Both copies ask for the same file name, so they can exist together only in different folders.
  const std::string first = makePrivateCopy(source_.c_str(), "EW06pr03.txt");
  const std::string second = makePrivateCopy(source_.c_str(), "EW06pr03.txt");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  const std::vector<std::string> folders = copyFolders(runtime_.path());
  ASSERT_EQ(folders.size(), 2u);
  for (const std::string& copy : {first, second}) {
    SCOPED_TRACE(copy);
    // The slash is put back because lockIsFree appends the lock file's name directly.
    const std::string folder = fs::path(copy).parent_path().string() + "/";
    EXPECT_EQ(fs::path(copy).filename(), "EW06pr03.txt");
    // With its closing slash, the first parent_path only strips the slash and the second one gives
    // the root, so the copy's folder lies directly below the root.
    EXPECT_EQ(fs::path(folder).parent_path().parent_path().string() + "/", runtime_.path());
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(copy), 0600u);
    EXPECT_EQ(testsupport::readFile(copy), testsupport::readFile(source_));
    EXPECT_FALSE(lockIsFree(folder));
  }
  EXPECT_NE(first, second);
  releaseSessionCopies();
  // Releasing gives up the locks but leaves the folders, since a folder that was gone would not
  // count as free.
  for (const std::string& folder : folders) EXPECT_TRUE(lockIsFree(folder));
}

TEST_F(PrivateCopies, ADiscardedCopyGoesWithItsFolderAndOnlyIt) {
  const std::string kept = makePrivateCopy(source_.c_str(), "EW06pr03.txt");
  const std::string job = makePrivateFile("EWport.prn", "W-2 LIST\r\r\n");
  ASSERT_EQ(copyFolders(runtime_.path()).size(), 2u);
  EXPECT_EQ(testsupport::readFile(job), "W-2 LIST\r\r\n");
  discardPrivateCopy(job);
  discardPrivateCopy(source_);  // not a copy: nothing happens to it
  EXPECT_EQ(copyFolders(runtime_.path()), std::vector<std::string>{fs::path(kept).parent_path().string() + "/"});
  EXPECT_TRUE(fs::exists(source_));
  // Discarding one copy must not let go of the lock on another, or a later clearing would remove a
  // copy still in use.
  EXPECT_FALSE(lockIsFree(fs::path(kept).parent_path().string() + "/"));
}

// A failed copy answers an empty string and leaves the reason in GetLastError. A name with a
// folder in it would put the copy outside its private folder, and .lock would collide with the
// folder's own lock file, so both are refused as invalid names.
TEST_F(PrivateCopies, AFailedCopyLeavesNoFolderAndSaysWhy) {
  const struct {
    const char* what;
    std::string source;
    const char* name;
    DWORD error;
  } cases[] = {
      {"no source file", scratch_.file("absent.tmp"), "EW06pr03.txt", ERROR_FILE_NOT_FOUND},
      {"a name with a folder", source_, "../EW06pr03.txt", ERROR_INVALID_NAME},
      {"the lock file's name", source_, ".lock", ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the error first makes sure that the value read below was set by this call and not
    // by an earlier pass.
    SetLastError(0);
    EXPECT_EQ(makePrivateCopy(c.source.c_str(), c.name), "");
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_TRUE(copyFolders(runtime_.path()).empty());
  }
}

// A runtime folder is used only if it is an absolute path to an existing folder. Unset, missing or
// relative, it gives way to TMPDIR.
TEST_F(PrivateCopies, TheRootIsTheRuntimeFolderElseTheTemporaryFolder) {
  testsupport::TempDir temporary;
  setenv("TMPDIR", temporary.path().c_str(), 1);
  const struct {
    const char* what;
    const char* runtime;  // null: unset
    std::string root;
  } cases[] = {
      {"the runtime folder", runtime_.path().c_str(), runtime_.path()},
      {"none", nullptr, temporary.path()},
      {"one that is no folder", "/nonexistent/runtime", temporary.path()},
      {"a relative one", "relative", temporary.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.runtime != nullptr) {
      setenv("XDG_RUNTIME_DIR", c.runtime, 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_EQ(privateCopyRoot(), c.root);
  }
  unsetenv("TMPDIR");
}

TEST_F(PrivateCopies, ClearingRemovesOnlyTheFoldersOfEndedSessions) {
  const std::string ended = fs::path(makePrivateCopy(source_.c_str(), "EW06pr03.txt")).parent_path().string();
  // Releasing the lock while the folder stays leaves what an ended session leaves behind.
  releaseSessionCopies();
  // Another session's folder: its lock held by another open file.
  const std::string other = fs::path(makePrivateCopy(source_.c_str(), "EW06pr04.txt")).parent_path().string();
  // What is no copy folder of an ended session, or not ours to remove.
  const std::string making = runtime_.file("jexcopy-making");
  // This folder has the copy prefix but no lock file, so nothing tells that its session has ended,
  // and it must stay.
  fs::create_directory(making);
  const std::string target = scratch_.file("target");
  fs::create_directory(target);
  testsupport::writeFile(target + "/.lock", "");
  // The link has the right prefix and its target holds a free lock, so following it would remove a
  // folder outside the root.
  fs::create_directory_symlink(target, runtime_.file("jexcopy-link"));
  testsupport::writeFile(runtime_.file("jexcopy-file"), "");
  const std::string unrelated = runtime_.file("unrelated");
  fs::create_directory(unrelated);
  // A free lock is not enough either: this folder's name lacks the prefix.
  testsupport::writeFile(unrelated + "/.lock", "");

  const int otherLock = ::open((other + "/.lock").c_str(), O_RDWR);
  ASSERT_GE(otherLock, 0);
  // The session's own lock on the other folder must go first, or the test's descriptor could not
  // take it and stand in for another session.
  releaseSessionCopies();
  struct flock lock {};
  lock.l_type = F_WRLCK;
  ASSERT_EQ(::fcntl(otherLock, F_OFD_SETLK, &lock), 0);
  // This session's copy stays locked.
  const std::string ours = fs::path(makePrivateCopy(source_.c_str(), "EW06pr03.txt")).parent_path().string();

  // Of the entries in the root, only the first folder has the prefix, is a real folder and holds a
  // lock file that nobody has locked, which makes the count 1.
  EXPECT_EQ(clearFreeCopies(), 1);
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_TRUE(fs::exists(other + "/EW06pr04.txt"));
  EXPECT_TRUE(fs::exists(ours + "/EW06pr03.txt"));
  EXPECT_TRUE(fs::is_directory(making));
  EXPECT_TRUE(fs::is_symlink(runtime_.file("jexcopy-link")));
  EXPECT_TRUE(fs::exists(target + "/.lock"));
  EXPECT_TRUE(fs::exists(runtime_.file("jexcopy-file")));
  EXPECT_TRUE(fs::exists(unrelated + "/.lock"));
  ::close(otherLock);
}

TEST_F(PrivateCopies, TheSessionStartClearsTheEarlierSessionsCopiesAndTheRecipient) {
  const std::string earlier = fs::path(makePrivateCopy(source_.c_str(), "EW06pr03.txt")).parent_path().string();
  setMailRecipient("payroll@example.org");
  // The earlier copy was made by this same process and is still locked, so it can be cleared only
  // if the reset releases the session's locks before it looks for free folders.
  resetReportState();
  EXPECT_FALSE(fs::exists(earlier));
  EXPECT_STREQ(mailRecipient, "");
  // A reset must leave the session able to make new copies.
  const std::string next = makePrivateCopy(source_.c_str(), "EW06pr03.txt");
  EXPECT_TRUE(fs::exists(next));
}

}  // namespace
