/*
 * Installs the data room's hooks and nothing else.
 */
#include "brimla/data/datahooks.h"
#include "tests/support/programhooks.h"

namespace testsupport {

void installTestProgramHooks() { installDataHooks(); }

}  // namespace testsupport
