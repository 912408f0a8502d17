#include "brimla/data/datahooks.h"
#include "brimla/data/errorhooks.h"
#include "brimla/dialog/dialoghooks.h"
#include "brimla/ranges/rangeshooks.h"
#include "brimla/report/reporthooks.h"
#include "host/resources/hostresources.h"
#include "tests/support/programhooks.h"

namespace testsupport {

// The module room declares no hooks: every room's installation up to it, as a launcher makes it.
void installTestProgramHooks() {
  installDataHooks();
  installDialogHooks();
  installReportHooks();
  installRangesHooks();
  // Messages go to stderr, as for the dialog room's programs: no test answers a modal error dialog.
  setErrorDisplay(nullptr);
  hostresources::registerHostResources();
}

}  // namespace testsupport
