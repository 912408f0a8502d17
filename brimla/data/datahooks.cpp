/*
 * Resets seven hooks by handing each setter null or an empty set, so calling it again drops
 * whatever a later installer put there.
 */
#include "brimla/data/datahooks.h"

#include "brimla/data/errordisplay.h"
#include "brimla/data/errorhooks.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/lockwait.h"
#include "brimla/data/rights.h"
#include "brimla/data/session.h"

void installDataHooks() {
  setLockWaitHook(nullptr);
  setErrorDisplay(nullptr);
  setFileExpansionHook(nullptr);
  setWaitDialogCloser(nullptr);
  setReportStateReset(nullptr);
  setSupervisorPrompts({});
  setErrorClock(nullptr);
}
