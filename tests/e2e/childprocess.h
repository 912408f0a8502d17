// A program an end-to-end test starts: an argument vector (never through a shell), the test's environment
// with further entries, a working folder, and its standard output and error appended to a log file. The
// object owns the process: one still running when the object goes is killed and reaped. One thread.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
 public:
  // Entries of `environment` ("NAME=value") replace the test's own of the same name; an entry "NAME" without
  // a value removes it.
  ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
               const std::string& folder, const std::string& logPath);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0 || ended_; }
  // Its exit code once it ends within the patience (128 + the signal when a signal ended it); -1 when it
  // has not ended by then, and it is killed.
  int wait(std::chrono::milliseconds patience);

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

// Runs the program to its end; its exit code, or -1 when it does not end within the patience.
int runProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment,
               const std::string& folder, const std::string& logPath, std::chrono::milliseconds patience);

}  // namespace e2e
