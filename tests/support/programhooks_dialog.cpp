#include "brimla/data/datahooks.h"
#include "brimla/dialog/dialoghooks.h"
#include "host/resources/hostresources.h"
#include "tests/support/programhooks.h"

namespace testsupport {

void installTestProgramHooks() {
  installDataHooks();
  installDialogHooks();
  hostresources::registerHostResources();
}

}  // namespace testsupport
