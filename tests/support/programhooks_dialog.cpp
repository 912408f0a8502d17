#include "brimla/data/datahooks.h"
#include "brimla/data/errorhooks.h"
#include "brimla/dialog/dialoghooks.h"
#include "host/resources/hostresources.h"
#include "tests/support/programhooks.h"

namespace testsupport {

void installTestProgramHooks() {
  installDataHooks();
  installDialogHooks();
  // A modal error dialog that no test answers would stop the program: messages go to stderr, and the tests of
  // the error dialogs put it back.
  setErrorDisplay(nullptr);
  hostresources::registerHostResources();
}

}  // namespace testsupport
