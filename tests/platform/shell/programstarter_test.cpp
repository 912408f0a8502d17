/*
 * Starts real child processes and checks what the child received, how its end is reported and what
 * a failed start answers. Bare names such as "held" are scripts that a StandIns object writes to a
 * folder at the front of PATH, so that object has to exist before the start that searches for
 * them. A successful start gives a process id, and both the end handle and the wait are asked for
 * by that id. The wait takes the end away: after it, neither a second wait nor a new end handle is
 * answered for the same id.
 */
#include "platform/shell/programstarter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "platform/core/lasterror.h"
#include "platform/core/thread.h"
#include "tests/platform/shell/standins.h"

namespace {

using platform::shell::ProgramEnd;
using platform::shell::ProgramStart;

// Texts a shell would split, expand or run; each must arrive as one argument, as written.
const std::vector<std::string> awkwardArguments{
    "two words", "'single' \"double\"", "a;touch RAN", "$(touch RAN)", "`touch RAN`",    "x && touch RAN", "*",
    "",          "tab\there",           "line\nbreak", "-n",           "\x80\xE9 bytes",
};

TEST(ProgramStarterTest, EveryArgumentArrivesVerbatimAndNoneIsRun) {
  shelltest::StandIns standIns;
  standIns.addRecorder("recorder", 0);
  // A shell that ran one of the arguments would create RAN in the working directory, so that
  // directory is made the scratch folder, where the check further down looks for it.
  ASSERT_EQ(chdir(standIns.scratch().path().c_str()), 0);
  std::vector<std::string> vector{"recorder"};
  vector.insert(vector.end(), awkwardArguments.begin(), awkwardArguments.end());

  const ProgramStart start = platform::shell::startProgram(vector);
  ASSERT_TRUE(start.started()) << start.error;
  const std::optional<ProgramEnd> end = platform::shell::waitForStartedProgram(start.process);
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->succeeded());
  // The record leaves out the program's name, so it must equal the list without the "recorder" put
  // in front, including the empty argument and the bytes that are not UTF-8.
  EXPECT_EQ(standIns.argumentsOf("recorder"), awkwardArguments);
  EXPECT_FALSE(std::filesystem::exists(standIns.scratch().file("RAN")));
  EXPECT_FALSE(platform::shell::waitForStartedProgram(start.process).has_value()) << "an end is answered once";
}

TEST(ProgramStarterTest, TheEndHandleIsSignalledOnceTheProgramHasEnded) {
  shelltest::StandIns standIns;
  const std::string release = standIns.scratch().file("release");
  // The script loops until the release file exists, so the test decides when the program ends and
  // the WAIT_TIMEOUT check below cannot race with an early end.
  standIns.addScript("held", "while [ ! -e '" + release + "' ]; do sleep 0.01; done");
  const ProgramStart start = platform::shell::startProgram({"held"});
  ASSERT_TRUE(start.started());
  const HANDLE running = platform::shell::openProgramEndHandle(start.process);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(WaitForSingleObject(running, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  testsupport::writeFile(release, "");
  EXPECT_EQ(WaitForSingleObject(running, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  // The process is over but no wait has collected its end, so the id still yields a handle, and
  // that handle is signalled from the start.
  const HANDLE afterEnd = platform::shell::openProgramEndHandle(start.process);
  ASSERT_NE(afterEnd, nullptr) << "an end not yet asked for still answers";
  EXPECT_EQ(WaitForSingleObject(afterEnd, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(CloseHandle(running));
  EXPECT_TRUE(CloseHandle(afterEnd));
  ASSERT_TRUE(platform::shell::waitForStartedProgram(start.process).has_value());
  // Once the end is collected the id yields no handle; neither does the test's own process id,
  // which startProgram never gave out.
  EXPECT_EQ(platform::shell::openProgramEndHandle(start.process), nullptr);
  EXPECT_EQ(platform::shell::openProgramEndHandle(::getpid()), nullptr);
}

TEST(ProgramStarterTest, AFailedStartAnswersErrnoAndTheLastError) {
  shelltest::StandIns standIns;
  // Written without the chmod that addScript does, so the file exists but may not be executed,
  // which gives EACCES.
  testsupport::writeFile(standIns.folder().file("notexecutable"), "#!/bin/sh\n");
  struct Case {
    std::vector<std::string> vector;
    int error;
    DWORD lastError;
  };
  // The first two rows share ENOENT and differ in the last error: a bare name that the search does
  // not find is a missing file, a path through a missing folder is a missing path.
  const Case cases[] = {
      {{"no-such-program-anywhere"}, ENOENT, ERROR_FILE_NOT_FOUND},
      {{standIns.folder().file("missing/program")}, ENOENT, ERROR_PATH_NOT_FOUND},
      {{standIns.folder().file("notexecutable")}, EACCES, ERROR_ACCESS_DENIED},
      {{}, EINVAL, ERROR_INVALID_PARAMETER},
      {{""}, EINVAL, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    const ProgramStart start = platform::shell::startProgram(c.vector);
    EXPECT_FALSE(start.started());
    EXPECT_EQ(start.process, -1);
    EXPECT_EQ(start.error, c.error) << (c.vector.empty() ? "(empty)" : c.vector.front());
    EXPECT_EQ(GetLastError(), c.lastError) << (c.vector.empty() ? "(empty)" : c.vector.front());
    // A failed runProgram has no end to return, so the caller learns the errno through the
    // ProgramStart it passes in.
    ProgramStart kept;
    EXPECT_FALSE(platform::shell::runProgram(c.vector, &kept).has_value());
    EXPECT_EQ(kept.error, c.error);
  }
}

TEST(ProgramStarterTest, RunProgramAnswersTheExitCodeOrTheSignal) {
  shelltest::StandIns standIns;
  // With "signal" the script's shell kills itself with SIGTERM; with another word it exits with
  // that number, so "3" ends with code 3.
  standIns.addScript("ends", "case \"$1\" in signal) kill -TERM $$;; *) exit \"$1\";; esac");
  struct Case {
    const char* how;
    bool exited;
    int exitCode;
    int signal;
  };
  // The two outcomes exclude each other: a normal exit leaves signal at 0, and a death by signal
  // leaves exitCode at -1, which no exit can produce since 255 is the highest code.
  const Case cases[] = {{"0", true, 0, 0}, {"3", true, 3, 0}, {"255", true, 255, 0}, {"signal", false, -1, SIGTERM}};
  for (const Case& c : cases) {
    const std::optional<ProgramEnd> end = platform::shell::runProgram({"ends", c.how});
    ASSERT_TRUE(end.has_value()) << c.how;
    EXPECT_EQ(end->exited, c.exited) << c.how;
    EXPECT_EQ(end->exitCode, c.exitCode) << c.how;
    EXPECT_EQ(end->signal, c.signal) << c.how;
    EXPECT_EQ(end->succeeded(), c.exited && c.exitCode == 0) << c.how;
  }
}

TEST(ProgramStarterTest, TheChildGetsNoOtherOpenFileAndNoBlockedSignal) {
  shelltest::StandIns standIns;
  const int inherited = ::open(standIns.folder().path().c_str(), O_RDONLY);  // no close-on-exec
  ASSERT_GE(inherited, 0);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  // A signal mask survives fork and exec, so the child would begin with SIGUSR1 blocked unless the
  // starter resets it.
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, nullptr), 0);
  // Programs that look at themselves and succeed only when the child is clean (no shell: it would reset them).
  const std::vector<std::string> inspections[] = {
      {"test", "!", "-e", "/proc/self/fd/" + std::to_string(inherited)},
      {"grep", "-q", "^SigBlk:[[:space:]]*0*$", "/proc/self/status"},
  };
  // The first program fails if the descriptor's number is open in the child, the second if the
  // blocked mask in its status holds a digit other than 0.
  for (const std::vector<std::string>& inspection : inspections) {
    const std::optional<ProgramEnd> end = platform::shell::runProgram(inspection);
    ASSERT_TRUE(end.has_value()) << inspection.front();
    EXPECT_TRUE(end->succeeded()) << inspection.back();
  }
  pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
  ::close(inherited);
}

}  // namespace
