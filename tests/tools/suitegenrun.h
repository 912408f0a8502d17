// Runs the built suitegen command as a user would, for the command-line tests.
#pragma once

#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace testsuitegen {

struct Outcome {
  int exitCode = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs suitegen (env SUITEGEN_PROGRAM) with the arguments, its output kept in files of the folder while it
// runs; throws std::runtime_error when it cannot be started.
Outcome runSuitegen(const testsupport::TempDir& dir, const std::vector<std::string>& arguments);

}  // namespace testsuitegen
