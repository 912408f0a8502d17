// Starting other programs from an argument vector. The first argument names the program, looked for
// through PATH when it holds no '/'; every argument reaches the program exactly as given. No shell is ever
// involved, so no text is split, expanded or interpreted.
//
// The child gets the caller's environment and standard streams, every other open descriptor closed, no
// blocked signals and every signal at its default action. startProgram does not wait: a background thread
// collects the child's end, so no finished child lingers as a zombie; waitForStartedProgram lets a caller
// that wants to know the end have it. runProgram starts and waits.
//
// A failure to start (no such program, not executable, out of resources) answers the errno value and sets
// the calling thread's last error to the Windows code closest to it (ERROR_FILE_NOT_FOUND for a missing
// program, ERROR_ACCESS_DENIED for one that may not run, ERROR_INVALID_PARAMETER for an empty vector).
// A program that starts and then fails is a start that succeeded; its exit code tells the rest.
//
// Threads: every function may be called from any thread.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace platform::shell {

struct ProgramStart {
  pid_t process = -1;  // the child's id; -1 when it did not start
  int error = 0;       // errno of a failed start, 0 when it started

  bool started() const { return error == 0; }
};

// How a program ended: its exit code, or the signal that ended it.
struct ProgramEnd {
  bool exited = false;
  int exitCode = -1;  // when exited
  int signal = 0;     // when not exited

  bool succeeded() const { return exited && exitCode == 0; }
};

// Starts the program and answers at once.
ProgramStart startProgram(const std::vector<std::string>& arguments);

// Waits until a program that startProgram started has ended and answers how (once: a second wait for the
// same child answers none). None for a process that startProgram did not start.
std::optional<ProgramEnd> waitForStartedProgram(pid_t process);

// A handle that is signalled once a program startProgram started has ended, for WaitForSingleObject and
// MsgWaitForMultipleObjects; the caller closes it. Null with ERROR_INVALID_PARAMETER for a process that
// startProgram did not start or whose end waitForStartedProgram has already answered.
HANDLE openProgramEndHandle(pid_t process);

// Starts the program and waits for its end. None when it did not start (the error as for startProgram,
// kept in `start` when given).
std::optional<ProgramEnd> runProgram(const std::vector<std::string>& arguments, ProgramStart* start = nullptr);

}  // namespace platform::shell
