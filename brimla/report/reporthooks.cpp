/*
 * Returns the report room to its starting state between sessions and installs that reset together
 * with the dialog operations.
 */
#include "brimla/report/reporthooks.h"

#include "brimla/data/session.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/privatecopies.h"
#include "brimla/report/reportdialogs.h"
#include "brimla/report/reportlines.h"
#include "brimla/report/reportmail.h"

void resetReportState() {
  closeLayout();
  resetReportLines();
  setMailRecipient("");
  // Released before clearing, which skips folders whose locks are held.
  releaseSessionCopies();
  clearFreeCopies();
}

void installReportHooks() {
  setReportStateReset(resetReportState);
  setDialogReports(&reportDialogs());
}
