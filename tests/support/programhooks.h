// A test program's hook installation: test_main calls installTestProgramHooks once, before any test runs, and
// it calls the installer of each room the program links, in room order, as a product does at its start.
// A test folder's programs link exactly one definition (tests/CMakeLists.txt names it per folder):
//  - programhooks_platform.cpp for the platform's programs: they link no room, and the platform installs
//    its own hooks when libplatform.so loads;
//  - programhooks_data.cpp for the programs of the data room and of the tools.
#pragma once

namespace testsupport {

void installTestProgramHooks();

}  // namespace testsupport
