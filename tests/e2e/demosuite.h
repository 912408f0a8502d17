// A fresh demo suite for an end-to-end run, made as scripts/demo makes it: the demo descriptions and the
// W-2 layouts written by suitegen into the folder, the message file into AFILES, the module library copied
// into APROGS, and registry files of the suite's own (registry/user.reg with the folders and terminal 1,
// registry/classes.reg with the barcode control registered by `suitegen barcode-control`). Owned by the test
// that makes it; the folder is the caller's.
#pragma once

#include <string>
#include <vector>

namespace e2e {

class DemoSuite {
 public:
  // Writes the suite into `folder` (ending with '/'); throws std::runtime_error when a step fails.
  explicit DemoSuite(const std::string& folder);

  const std::string& folder() const { return folder_; }
  std::string output() const { return folder_ + "output/"; }
  // The environment entries that point a program at the suite's registry files, with the tests' leak
  // suppressions for a sanitized build (the system libraries' allocations kept for the process's life).
  std::vector<std::string> programEnvironment() const;
  // The demo macro copied into the suite, so that its relative paths start from the suite folder.
  std::string installMacro() const;
  // The launcher's command line on the suite: the W-2 module, with the macro when one is given.
  std::vector<std::string> launcherCommand(const std::string& macro = "") const;

 private:
  std::string folder_;
};

}  // namespace e2e
