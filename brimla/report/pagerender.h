// Drawing one page of a finished report on a printer or preview DC: the layout's pictures, the page's spool
// lines (or, in a labels layout, its grid of labels), then the page's barcodes from the side file, drawn by
// the barcode control of the job's dialog and played back from its metafile picture.
//
// The DC comes in MM_HIENGLISH (a thousandth of an inch a unit, y growing upward: positions down the page are
// negative) with the text font selected. Margins are thousandths of an inch; the nudges hundredths of an inch,
// as the module takes them, scaled here and nowhere else.
//
//  - Text lines: line i (from 1) of page p is spool record (p - 1) x linesPerPage + i - 1 of min(lineWidth,
//    reportLineCapacity) + 2 bytes, drawn at (left, -(top + (i - 1) x the font's height)); linesPerPage
//    below 1 draws reportLineTotal lines from the first. A failed read or a record starting with a zero
//    byte ends the page.
//  - Margins count from the paper's edge (the device's physical offsets taken off) unless
//    usePhysicalMargins; a layout of page length 0 has zero margins. Pictures and labels always count from
//    the paper's edge.
//  - Pictures: the layout's picture entries in order up to the first blank name, "<name>.BMP" from the AUSER
//    folder, else the PIC_PATH folder; a file missing, unreadable or not a valid bitmap is skipped.
//  - Labels: one spool line of sectionWidth x labelsAcross + 2 bytes holds a text line of a row of labels.
//  - Barcodes: only when the job's dialog reaches a barcode control (control 20505, jexDialog::
//    getBarcodeControl); a barcode the control refuses is counted in the dialog's barcodeErrors. A layout
//    whose lines per page (or, for labels, section lines) are 0 places no barcode.
//
// A job keeps its PageSetup from when it was stored, so a preview (and a print from it) draws with the
// offsets and label geometry of its own run whatever the globals hold later. The layout's picture table
// is read as it stands.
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

  // The nudges, the page length, the line total, the last section's lines and width and the label geometry
  // as the globals hold them now, with the dialog given.
  static PageSetup capture(jexDialog* dialog);
};

// Draws page `page` (from 1) of the spool file; answers 0 (a null DC draws nothing).
int printPage(int page, CDC* dc, const char* spoolFile, short linesPerPage, short lineWidth, short leftMargin,
              short topMargin, LOGFONT* labelFontBase, bool usePhysicalMargins, const PageSetup& setup);
