// The report run's line and spool state, and the writing of lines and pages into the spool file.
//
// A run writes fixed-width text lines into the spool file (spoolfiles.h creates it): every line that a section
// writes is the line length L (reportLineWidth, or reportLineWidth x labels across in a labels layout) of
// characters and CR LF; every page has reportPageLength lines, the last one padded by closeReport. Line k
// (from 1) of page p (from 1) is line index (p - 1) x reportPageLength + k - 1, at byte offset index x (L + 2).
// printsection.h fills reportLine from a layout's sections.
//
// One report at a time, process-wide; the report's worker thread writes it while the run lasts (the loader and
// the formatter run on that thread), other threads only before or after the run. No locks.
#pragma once

#include <cstdint>

#include "platform/core/wintypes.h"

// The most characters a report line holds: the lines of a wider layout are cut at it, and a labels line holds
// as many labels across as fit. Readers of the spool file step by spoolLineLength() + 2 bytes.
inline constexpr int reportLineCapacity = 245;
inline constexpr int reportLineSize = 248;  // the characters, CR, LF and the terminator

// The line being built.
extern char reportLine[reportLineSize];
// Lines written on the current page.
extern BYTE lineOnPage;
// Lines written to the spool file since the layout was loaded.
extern std::int32_t reportLineTotal;
// The spool file's file-table slot, -1 while none is open.
extern std::int16_t spoolSlot;
// The barcode side file: its file-table slot (-1 none) and path (empty none).
extern std::int16_t barcodeSlot;
inline constexpr int barcodeFileNameSize = 256;
extern char barcodeFileName[barcodeFileNameSize];
// The line index that the barcodes of the section being printed carry.
extern std::int32_t barcodeLine;
// The repetition being filled in a repeating section, from 0; it carries over between calls until a line of
// repetitions is complete.
extern std::int16_t repeatIndex;
// Line count and width of the section last started (its header bytes 13 and 14).
extern BYTE sectionLines;
extern BYTE sectionWidth;

// The labels record of the section last started (bytes 8-35 of the repeat record, the 16-bit lengths in
// native order, thousandths of an inch), all zero when it has none. labelsAcross is what the report line
// holds of the record's count (at most reportLineCapacity / reportLineWidth).
struct LabelGeometry {
  BYTE labelsAcross = 0;
  BYTE labelsDown = 0;
  std::uint16_t labelWidth = 0;
  std::uint16_t labelHeight = 0;
  std::uint16_t topMargin = 0;
  std::uint16_t leftMargin = 0;
  std::uint16_t verticalGap = 0;
  std::uint16_t horizontalGap = 0;
  std::uint16_t lineSpacing = 0;
  BYTE fontPoints = 0;
  BYTE reserved[10] = {};
  char labelsMark = 0;  // 'L' in a labels layout

  bool isLabels() const { return labelsMark == 'L'; }
};
extern LabelGeometry labelGeometry;

// What the layout's '|' and '~' print as; '|' and '-' after the session start, then the terminal
// configuration's bytes 826 and 827 when they are printable.
extern char verticalLineChar;
extern char horizontalLineChar;

// 1 while some note text waits to be printed over further lines.
extern BYTE memoPending;
// The optional routine that prints a page's header lines; null for none. Loading and freeing a layout clear it.
using PageHeaderHook = void (*)();
extern PageHeaderHook pageHeaderHook;
// 1 while the page-header routine runs.
extern BYTE inPageHeader;

// The length of a spool line: reportLineWidth, or reportLineWidth x labels across while the section last
// started is a labels section; never more than reportLineCapacity.
int spoolLineLength();

// Sets n characters of a line buffer (reportLineSize bytes) from the start to blanks (n cut to the capacity)
// and terminates it there.
void blankLine(char* line, int n);

// Every '|' of the line becomes verticalLineChar and every '~' horizontalLineChar, up to the first character
// outside codes 1 to 127.
void replaceLineCharacters(char* line);

// Appends CR LF to the line and writes it to the spool file with one write at its current position (a failure
// is shown as the status's message, routine 66, and counting goes on); lineOnPage and reportLineTotal count
// it; then the line becomes spoolLineLength() blanks. line is reportLine or a buffer of reportLineSize bytes.
void writeReportLine(char* line);

// Pads the current page with blank lines of spoolLineLength() characters up to reportPageLength (each counted)
// and starts a new page (lineOnPage 0).
void finishPage();

// Finishes a partly written page and closes the spool and side files when they are open (both slots -1).
// Answers 0 when it padded a page, -1 when the last page was already complete.
std::int16_t closeReport();

// The spool state of a new run: no lines written (reportLineTotal 0) and no barcode side file (slot -1, empty
// name). Neither file is closed here: that is the run's end.
void resetSpoolState();

// The session start's state: no spool or side file (slots -1, neither closed), nothing written, no note text
// pending, no page-header routine, the line characters '|' and '-'.
void resetReportLines();
