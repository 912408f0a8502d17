#include "brimla/data/datahooks.h"
#include "brimla/dialog/dialoghooks.h"
#include "tests/support/programhooks.h"

namespace testsupport {

void installTestProgramHooks() {
  installDataHooks();
  installDialogHooks();
}

}  // namespace testsupport
