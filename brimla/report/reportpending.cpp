/*
 * Defines the flag, which starts at 0: no report is waiting.
 */
#include "brimla/report/reportpending.h"

BYTE reportPending = 0;
