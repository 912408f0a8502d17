// Every test program starts here: before any test runs, the process gets its own registry files and
// temporary root, the headless display and the paths of the helper programs, so tests can run in
// parallel without meeting, and then the hooks of the rooms it links.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/programhooks.h"
#include "tests/support/tempdir.h"

int main(int argc, char** argv) {
  const std::string& root = testsupport::processTempRoot();
  setenv("PLATFORM_REGISTRY_HKCU", (root + "hkcu.reg").c_str(), 1);
  setenv("PLATFORM_REGISTRY_HKLM", (root + "hklm.reg").c_str(), 1);
  setenv("PLATFORM_REGISTRY_HKCR", (root + "hkcr.reg").c_str(), 1);
  setenv("PLATFORM_DISPLAY", "headless", 1);
  setenv("WORKSTATION_PROGRAM", WORKSTATION_PROGRAM_PATH, 0);
  setenv("SUITEGEN_PROGRAM", SUITEGEN_PROGRAM_PATH, 0);
  unsetenv("DISPLAY");
  testsupport::installTestProgramHooks();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
