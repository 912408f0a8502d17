// Print-layout files PL.DAT as a description block and an encoder: 36-byte records after the file header,
// sorted by their first five bytes (program, layout, section, line, kind), equal keys in the order written.
//   layouts FOLDER/PPPPCCPL.DAT [capacity N]
//     catalogue PROGRAM LAYOUT "NAME" ID            a catalogue entry (kind 255) of the program
//     layout PROGRAM LAYOUT type N|R page L width W [foot F] [slots S] [records R]
//       picture "NAME" LEFT TOP [pages F|S|A]       a picture record (kind 4) of the layout
//       section N type N|R lines L width W          a section header (kind 0)
//         columns START...                          its repeat record of columns (kind 5)
//         labels across A down D width W height H top T left L row-gap V column-gap G spacing E points P
//         text LINE COLUMN "TEXT"                   a literal text (kind 1)
//         fill LINE FIRST LAST "C"                  a fill run (kind 2)
//         field LINE COLUMN V|D NUMBER WIDTH TYPE [setting VALUE]...   a field (kind 3)
//     record PROGRAM LAYOUT SECTION LINE KIND [COLUMN]   any record, written by the field directives after it
//     free                                          a deleted record (all 0xFF) kept right after the one before
// Field settings: decimals, round, style, date, separator, currency, positive, negative, prefix, file, set,
// barcode, parameter, bar-height, flags, right, down. A layout header's record count and value-slot count are
// computed (the layout's records, free ones among them; its distinct pairs of section and variable number,
// numbers above 255 counted as 255) unless slots or records gives them. The field directives u8, i16, i32,
// double, day, fixed, ztext and hex (fielddirectives.h) may follow a record line to overwrite its bytes.
// Pure, one thread at a time; see tools/suitegen/README.md.
#pragma once

#include <memory>

#include "tools/suitegen/block.h"

namespace suitegen {

constexpr std::size_t kLayoutRecordLength = 36;

std::unique_ptr<Block> openLayoutsBlock(const Line& opening);

}  // namespace suitegen
