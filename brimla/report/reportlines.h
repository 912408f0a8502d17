// The report run's line and spool state that the layout loader resets and the section geometry reads. One
// report at a time, process-wide; the report's worker thread writes it while the run lasts (the loader and
// the formatter run on that thread), other threads only before or after the run.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"

// The most characters a report line holds.
inline constexpr int reportLineCapacity = 245;

// Lines written on the current page.
extern BYTE lineOnPage;
// Lines written to the spool file since the layout was loaded.
extern std::int32_t reportLineTotal;
// The barcode side file: its file-table slot (-1 none) and path (empty none).
extern std::int16_t barcodeSlot;
inline constexpr int barcodeFileNameSize = 256;
extern char barcodeFileName[barcodeFileNameSize];
// 1 while some note text waits to be printed over further lines.
extern BYTE memoPending;
// The optional routine that prints a page's header lines; null for none. Loading and freeing a layout clear it.
using PageHeaderHook = void (*)();
extern PageHeaderHook pageHeaderHook;

// The spool state of a new run: no lines written (reportLineTotal 0) and no barcode side file (slot -1, empty
// name). Neither file is closed here: that is the run's end.
void resetSpoolState();
