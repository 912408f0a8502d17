// Stand-in programs for the shell's tests: scripts in a private folder put first on PATH (the old PATH
// comes back when the fixture goes) that write their argument vector to a file and exit with a chosen code,
// so a test reads back exactly what a started program received.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace shelltest {

class StandIns {
 public:
  StandIns();
  ~StandIns();
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;

  // A program `name` that records its arguments and exits with `exitCode`.
  void addRecorder(const std::string& name, int exitCode = 0);
  // A program `name` running the shell text `body` (the test's own script, not input under test).
  void addScript(const std::string& name, const std::string& body);
  // PATH holds the stand-ins' folder only, so no other program of that name is found.
  void hideOtherPrograms();

  // The arguments (without the program's name) that `name` received; waits until it has written them.
  std::vector<std::string> argumentsOf(const std::string& name) const;
  // Whether `name` has written its arguments by now.
  bool hasRun(const std::string& name) const;

  const testsupport::TempDir& folder() const { return bin_; }
  // A scratch folder for the test's own files, apart from the programs.
  const testsupport::TempDir& scratch() const { return scratch_; }

 private:
  std::string recordOf(const std::string& name) const { return bin_.file(name + ".args"); }

  testsupport::TempDir bin_;
  testsupport::TempDir scratch_;
  std::optional<std::string> oldPath_;
};

}  // namespace shelltest
