// Running a program from a test with an argument vector (no shell) and reading what it wrote.
#pragma once

#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace testsupport {

// What the program writes on its standard output (kept in a file of `folder`); empty when it cannot run
// or does not exit with 0.
std::string programOutput(const std::vector<std::string>& command, const TempDir& folder);

}  // namespace testsupport
