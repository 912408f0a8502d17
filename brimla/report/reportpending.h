// Whether a finished report still waits for its destination.
#pragma once

#include "platform/core/wintypes.h"

// 1 from outputReport until a destination has finished with the report (a print job's end, a copy made, a
// message mailed, the port written); process-wide, window thread.
extern BYTE reportPending;
