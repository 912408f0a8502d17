// The report-line formatter: prints a section of the loaded layout (printlayout.h) into the spool file
// (reportlines.h). Literal texts, fill runs and fields (fieldformat.h) are put into reportLine at their start
// columns and cut at the line's end; a field with a barcode style also appends a BarcodeRecord to the side file
// (spoolfiles.h); a dictionary field that links notes prints the note as a memo (memofield.h).
//
// Threads: the report's worker, as reportlines.h.
#pragma once

#include <cstdint>

#include "brimla/report/layoutentry.h"

// Prints section `section`; answers 0. A section the layout lacks prints nothing.
//  - startLine: 0 for 'N' sections, which are printed whole, line by line; for 'R' sections the line to fill
//    with this repetition's entries (at the repetition's offset), written after the last repetition.
//  - flag: 'A' writes one blank line; 'Y' every entry left out; 'X' every field a row of 'X' over its width;
//    any other value is the fields' sign style (printFlagMode, fieldformat.h); a statement run passes 'N'.
// First the terminal configuration's bytes 827 and 826, when printable (32 to 126), become horizontalLineChar
// and verticalLineChar. The line is spoolLineLength() long (reportlines.h): reportLineWidth, or with a repeat
// record of labels reportLineWidth x labels across, within reportLineCapacity. A repeat record that gives no
// repetition prints as one.
std::int16_t printSection(std::int16_t section, char startLine, std::int16_t flag);

// Puts one entry of the section into reportLine at offset + its start column; n is the line's length.
void formatEntry(const LayoutEntry& entry, int offset, int n, std::int16_t flag);
