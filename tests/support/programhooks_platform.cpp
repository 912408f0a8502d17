#include "tests/support/programhooks.h"

namespace testsupport {

// Linking no room, the program has no hook of its own to install.
void installTestProgramHooks() {}

}  // namespace testsupport
