// The DEVMODE and DEVNAMES of a printer by name, for a job that prints on it without the print dialog.
//
// GetPrinterDevice opens the printer and reads its level-2 information; devMode becomes a moveable,
// zero-filled global block holding a copy of the printer's DEVMODE (its fixed part and its driver bytes),
// devNames a moveable global DEVNAMES block with the driver, printer and port names after its header (default
// flag 0). The caller owns both blocks (a CPrintInfo frees those put into its print dialog). False, with no
// block made, when the printer does not open or its information does not read. Any thread.
#pragma once

#include "platform/core/wintypes.h"

bool GetPrinterDevice(const char* printerName, HGLOBAL* devNames, HGLOBAL* devMode);
