// Drawing one page of a finished report on a printer or preview DC: the layout's pictures, the page's spool
// lines (or, in a labels layout, its grid of labels), then the page's barcodes from the side file, drawn by
// the barcode control of the job's dialog and played back from its metafile picture.
//
// The DC comes in MM_HIENGLISH (a thousandth of an inch a unit, y growing upward: positions down the page are
// negative) with the text font selected. Margins are thousandths of an inch; the nudges hundredths of an inch,
// as the module takes them, scaled here and nowhere else.
//
// A job keeps its PageSetup from when it was stored, so a preview (and a print from it) draws with the
// offsets and label geometry of its own run whatever the globals hold later.
//
// Threads: the window thread, inside the print or preview loop. The spool and side files are opened and
// closed within each page.
#pragma once

#include <cstdint>

#include "brimla/report/reportlines.h"
#include "platform/core/wintypes.h"
#include "platform/gdi/fonts.h"

class CDC;
class jexDialog;

// Page offsets the module's run sets, hundredths of an inch.
extern std::int16_t printNudgeRight;
extern std::int16_t printNudgeDown;

// What a job's pages are drawn with, taken from the globals when the job is stored.
struct PageSetup {
  jexDialog* dialog = nullptr;  // whose barcode control draws the barcodes; null: none drawn
  std::int16_t nudgeRight = 0;  // hundredths of an inch
  std::int16_t nudgeDown = 0;
  BYTE pageLength = 0;         // reportPageLength
  std::int32_t lineTotal = 0;  // reportLineTotal
  BYTE sectionLines = 0;       // of the section last printed
  BYTE sectionWidth = 0;
  LabelGeometry labels;

  static PageSetup capture(jexDialog* dialog);
};

// Draws page `page` (from 1) of the spool file; answers 0.
int printPage(int page, CDC* dc, const char* spoolFile, short linesPerPage, short lineWidth, short leftMargin,
              short topMargin, LOGFONT* labelFontBase, bool usePhysicalMargins, const PageSetup& setup);
