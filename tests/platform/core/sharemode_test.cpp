// Windows share modes between two processes and between two opens of one process.
#include <array>
#include <future>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/cfile.h"
#include "platform/core/fileapi.h"
#include "tests/support/tempdir.h"
#include "tests/support/workstationclient.h"

using testsupport::recordOpenFlags;
using testsupport::TempDir;
using testsupport::WorkstationClient;

namespace {
// The name only labels failure messages; the flags are what gets passed to CFile::Open.
struct Opener {
  const char* name;
  UINT flags;
};
// Order matters: entry i below 4 holds mode i, so a mode number doubles as a column of the table
// below. A new entry also needs a value in each row there, because a column left out of the
// initializer silently becomes false.
const Opener openers[] = {
    {"mode 0", recordOpenFlags(0)},
    {"mode 1", recordOpenFlags(1)},
    {"mode 2", recordOpenFlags(2)},
    {"mode 3", recordOpenFlags(3)},
    {"read, deny write", CFile::modeRead | CFile::shareDenyWrite},
};

// allowed[holder's mode][opener]: the new access must be shared by the holder, and the new sharing must
// cover the holder's access.
constexpr bool allowed[4][std::size(openers)] = {
    {true, true, true, false, true},
    {true, true, false, false, false},
    {true, false, false, false, false},
    {false, false, false, false, false},
};

// Opens in this process and checks the result against the table.
void expectOpen(const std::string& path, int holderMode, const Opener& opener) {
  // A successful open ends with this local, so it cannot get in the way of the next opener tried
  // against the same holder.
  CFile file;
  CFileException failure;
  const BOOL opened = file.Open(path.c_str(), opener.flags, &failure);
  // The column comes from pointer subtraction, so the argument must be a reference into openers
  // and not a copy. With holder mode 1 and the entry "mode 2" this reads allowed[1][2], which is
  // false.
  const bool expected = allowed[holderMode][&opener - openers];
  EXPECT_EQ(opened != FALSE, expected) << "holder mode " << holderMode << ", opener " << opener.name;
  // A refusal has to come from sharing; a missing file or a bad path would fail these two checks.
  if (!opened) {
    EXPECT_EQ(failure.m_cause, CFileException::sharingViolation) << opener.name;
    EXPECT_EQ(failure.m_lOsError, ERROR_SHARING_VIOLATION) << opener.name;
  }
}

// Nothing is left behind by refused opens: an exclusive open succeeds once the holder is gone.
void expectFileFree(const std::string& path) {
  // Column 3 of the table is false in every row, so a leftover open in any of the four modes would
  // make this one fail.
  CFile file;
  EXPECT_TRUE(file.Open(path.c_str(), recordOpenFlags(3)));
}
}  // namespace

TEST(ShareModeTest, OtherProcessHoldingEachModeAdmitsOpensByTheWindowsRule) {
  TempDir dir;
  const std::string path = dir.file("SHARE.DAT");
  testsupport::writeFile(path, "0123456789");
  WorkstationClient other;
  for (int holder = 0; holder < 4; ++holder) {
    const std::string opened = other.send("open " + path + " " + std::to_string(holder));
    // A successful reply is "ok " plus the number of the open file. rfind with position 0 tests
    // just the prefix, and substr(3) later turns "ok 1" into "1" for the close command.
    ASSERT_EQ(opened.rfind("ok ", 0), 0u) << opened;
    for (const Opener& opener : openers) expectOpen(path, holder, opener);
    // Fatal on failure, since a file still held would falsify the exclusive open that follows and
    // the next holder's round.
    ASSERT_EQ(other.send("close " + opened.substr(3)), "ok");
    expectFileFree(path);
  }
}

TEST(ShareModeTest, OtherProcessIsRefusedByTheModeThisProcessHolds) {
  TempDir dir;
  const std::string path = dir.file("SHARE.DAT");
  testsupport::writeFile(path, "0123456789");
  WorkstationClient other;
  for (int holder = 0; holder < 4; ++holder) {
    // Closed at the end of each round, so the next holder mode starts on a free file.
    CFile held(path.c_str(), recordOpenFlags(holder));
    for (int mode = 0; mode < 4; ++mode) {
      const std::string answer = other.send("open " + path + " " + std::to_string(mode));
      // The client's command takes a mode number, so only the first four columns are reached here.
      if (allowed[holder][mode]) {
        EXPECT_EQ(answer.rfind("ok ", 0), 0u) << "holder " << holder << ", mode " << mode << ": " << answer;
        // Without this close the client would remain a second holder, and later modes would be
        // judged against two opens.
        other.send("close " + answer.substr(3));
      } else {
        // 32 is the numeric value of ERROR_SHARING_VIOLATION.
        EXPECT_EQ(answer, "error 32") << "holder " << holder << ", mode " << mode;
      }
    }
  }
}

TEST(ShareModeTest, TwoOpensInOneProcessFollowTheSameRule) {
  TempDir dir;
  const std::string path = dir.file("SHARE.DAT");
  testsupport::writeFile(path, "0123456789");
  for (int holder = 0; holder < 4; ++holder) {
    {
      // The inner block closes this holder before expectFileFree, whose exclusive open would
      // otherwise be refused.
      CFile held(path.c_str(), recordOpenFlags(holder));
      for (const Opener& opener : openers) expectOpen(path, holder, opener);
    }
    expectFileFree(path);
  }
}

TEST(ShareModeTest, ReadOnlyFileKeepsTheRuleAmongReaders) {
  TempDir dir;
  const std::string path = dir.file("READONLY.DAT");
  testsupport::writeFile(path, "0123456789");
  // Set after the content is written, as the attribute would stand in the way of writing it.
  ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
  WorkstationClient other;
  ASSERT_EQ(other.send("open " + path + " 0"), "ok 1");
  CFile file;
  CFileException failure;
  // Both sides can share reading in principle, but an exclusive open must refuse the access the
  // client already has.
  EXPECT_FALSE(file.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive, &failure));
  EXPECT_EQ(failure.m_cause, CFileException::sharingViolation);
  ASSERT_EQ(other.send("close 1"), "ok");
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
  // The exclusive open made just above is still alive in file, so now the client is the one turned
  // away.
  EXPECT_EQ(other.send("open " + path + " 0"), "error 32");
}

TEST(ShareModeTest, ConcurrentExclusiveOpensLetExactlyOneWin) {
  TempDir dir;
  const std::string path = dir.file("RACE.DAT");
  testsupport::writeFile(path, "x");
  std::array<std::unique_ptr<WorkstationClient>, 2> racers{std::make_unique<WorkstationClient>(),
                                                         std::make_unique<WorkstationClient>()};
  for (int round = 0; round < 40; ++round) {
    std::array<std::future<std::string>, 2> answers;
    for (std::size_t i = 0; i < racers.size(); ++i) {
      // Each request gets its own thread so that the two opens can overlap. The index is captured
      // by value because the loop changes it while the tasks run.
      answers[i] = std::async(std::launch::async, [&, i] { return racers[i]->send("open " + path + " 3"); });
    }
    // Both answers are collected before anything is closed. Closing the first winner earlier could
    // let the other client open the file afterwards and count as a second winner.
    std::array<std::string, 2> results{answers[0].get(), answers[1].get()};
    int winners = 0;
    for (std::size_t i = 0; i < racers.size(); ++i) {
      if (results[i].rfind("ok ", 0) != 0) {
        EXPECT_EQ(results[i], "error 32");
        continue;
      }
      ++winners;
      racers[i]->send("close " + results[i].substr(3));
    }
    ASSERT_EQ(winners, 1) << "round " << round;
  }
}

TEST(ShareModeTest, DeleteAndMoveNeedEveryOtherOpenToShareDelete) {
  TempDir dir;
  const std::string path = dir.file("HELD.DAT");
  const std::string moved = dir.file("MOVED.DAT");
  testsupport::writeFile(path, "data");
  WorkstationClient other;
  ASSERT_EQ(other.send("open " + path + " 0"), "ok 1");
  // The client's open does not share deletion, which blocks removing the name as well as changing
  // it.
  EXPECT_FALSE(DeleteFile(path.c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(MoveFile(path.c_str(), moved.c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  ASSERT_EQ(other.send("close 1"), "ok");

  // This handle shares deletion and stays open through the move and the delete, so both succeed
  // while the file is in use, and the name is gone before the handle is closed.
  HANDLE sharing = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(sharing, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(MoveFile(path.c_str(), moved.c_str()));
  EXPECT_TRUE(DeleteFile(moved.c_str()));
  EXPECT_EQ(GetFileAttributes(moved.c_str()), INVALID_FILE_ATTRIBUTES);
  CloseHandle(sharing);
}
