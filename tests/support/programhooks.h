// A test program's hook installation: test_main calls installTestProgramHooks once, before any test runs (the
// workstation child at its start), and it calls the installer of each room the program links, in room order,
// as a product does at its start. Each program links exactly one definition, named in tests/CMakeLists.txt:
//  - programhooks_platform.cpp for programs that link no room: the platform installs its own hooks when
//    libplatform.so loads;
//  - programhooks_<room>.cpp for programs that link the rooms up to <room>, calling their installers
//    (programhooks_data.cpp for the data room's and the tools' programs and the workstation child,
//    programhooks_dialog.cpp for the dialog room's, which leaves the error display at its default, stderr,
//    programhooks_report.cpp for the report room's, likewise, and for the grid room's, which has no hooks).
#pragma once

namespace testsupport {

void installTestProgramHooks();

}  // namespace testsupport
