/*
 * Checks which command lines WinExec accepts, what it passes to the installed open-with entry
 * point and how that entry's failure becomes its answer. recordingEntry stands in for the entry
 * point: it notes the path and fails with entryFailure unless that is 0. The last test installs
 * openWithDesktop instead, with a recorder in place of xdg-open. The installed entry outlives a
 * fixture object, so TearDown removes it.
 */
#include "platform/shell/winexec.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/lasterror.h"
#include "platform/shell/desktopopener.h"
#include "tests/platform/shell/standins.h"

namespace {

std::vector<std::string> entryCalls;
DWORD entryFailure = 0;  // 0: the entry point succeeds

BOOL recordingEntry(const std::string& path) {
  entryCalls.push_back(path);
  if (entryFailure == 0) return TRUE;
  // The error has to be set before returning FALSE, because WinExec builds its answer from the
  // last error.
  SetLastError(entryFailure);
  return FALSE;
}

class WinExecTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::shell::setOpenWithEntry(nullptr); }
  shelltest::StandIns standIns_;
};

std::string openWith(const std::string& path) { return std::string(platform::shell::openWithCommandPrefix) + path; }

TEST_F(WinExecTest, OnlyTheOpenWithCommandLineIsAccepted) {
  platform::shell::setOpenWithEntry(recordingEntry);
  // The lines come close to the accepted one and differ in letter case, spacing, leading text,
  // entry name or a missing path, so the prefix has to match exactly and something must follow it.
  const char* refused[] = {
      "",
      "notepad.exe C:\\temp\\a.txt",
      "rundll32.exe shell32.dll,OpenAs_RunDLL ",
      "rundll32.exe shell32.dll,OpenAs_RunDLL",
      "RUNDLL32.EXE SHELL32.DLL,OpenAs_RunDLL /tmp/a.txt",
      "rundll32.exe  shell32.dll,OpenAs_RunDLL /tmp/a.txt",
      "cmd /c rundll32.exe shell32.dll,OpenAs_RunDLL /tmp/a.txt",
      "rundll32.exe shell32.dll,Control_RunDLL /tmp/a.txt",
      " rundll32.exe shell32.dll,OpenAs_RunDLL /tmp/a.txt",
  };
  for (const char* commandLine : refused) {
    SetLastError(0);
    EXPECT_EQ(WinExec(commandLine, SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND)) << commandLine;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
  EXPECT_EQ(WinExec(nullptr, SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(entryCalls.empty());

  const std::string path = "/tmp/EW06pr03 'x' \"y\"; $(touch RAN).txt";
  // WinExec reports success by a value above 31, so 31 is the highest answer that can mean an
  // error.
  EXPECT_GT(WinExec(openWith(path).c_str(), SW_SHOWNORMAL), 31u);
  EXPECT_EQ(entryCalls, std::vector<std::string>{path});
}

TEST_F(WinExecTest, AFailingEntryPointAnswersItsErrorUpTo31) {
  platform::shell::setOpenWithEntry(recordingEntry);
  // Codes up to 31 are answered as they are. ERROR_INVALID_PARAMETER (87) and ERROR_TIMEOUT (1460)
  // would read as success, so they become 0.
  const std::pair<DWORD, UINT> cases[] = {
      {ERROR_FILE_NOT_FOUND, 2},    {ERROR_ACCESS_DENIED, 5}, {ERROR_GEN_FAILURE, 31},
      {ERROR_INVALID_PARAMETER, 0}, {ERROR_TIMEOUT, 0},
  };
  for (const auto& [error, answer] : cases) {
    entryFailure = error;
    EXPECT_EQ(WinExec(openWith("/tmp/a.txt").c_str(), SW_SHOWNORMAL), answer) << error;
  }
  entryFailure = 0;
}

TEST_F(WinExecTest, TheDesktopOpenerAsEntryPointRunsXdgOpen) {
  standIns_.addRecorder("xdg-open");
  const std::string file = standIns_.scratch().file("EW06pr03 (copy); $(touch RAN).txt");
  testsupport::writeFile(file, "report\r\n");
  // Setting an entry returns the one it replaces: null at first, then recordingEntry.
  EXPECT_EQ(platform::shell::setOpenWithEntry(recordingEntry), nullptr);
  EXPECT_EQ(platform::shell::setOpenWithEntry(platform::shell::openWithDesktop), &recordingEntry);

  EXPECT_GT(WinExec(openWith(file).c_str(), SW_SHOWNORMAL), 31u);
  EXPECT_EQ(standIns_.argumentsOf("xdg-open"), std::vector<std::string>{file});
  EXPECT_FALSE(std::filesystem::exists(standIns_.scratch().file("RAN")));

  EXPECT_EQ(WinExec(openWith(standIns_.scratch().file("absent.txt")).c_str(), SW_SHOWNORMAL),
            static_cast<UINT>(ERROR_FILE_NOT_FOUND));
  // Deleting the recorder is not enough, as an xdg-open installed on the machine could be found
  // further along PATH; narrowing PATH rules that out.
  std::filesystem::remove(standIns_.folder().file("xdg-open"));
  standIns_.hideOtherPrograms();
  EXPECT_EQ(WinExec(openWith(file).c_str(), SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
