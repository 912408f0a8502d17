#include "brimla/report/reporthooks.h"

#include "brimla/data/session.h"
#include "brimla/report/printlayout.h"
#include "brimla/report/reportdialogs.h"
#include "brimla/report/reportlines.h"

void resetReportState() {
  closeLayout();
  resetReportLines();
}

void installReportHooks() {
  setReportStateReset(resetReportState);
  setDialogReports(&reportDialogs());
}
