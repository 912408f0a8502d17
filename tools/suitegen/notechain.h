// Note chains in a notes file: a note's text cut into pieces of 100 characters (the last holding the rest,
// blank-padded as its T field stores it), each piece one record of the notes data file, linked first to last.
// A note record (record set 2) has field 5 the owner file number (I), 6 the owner record number (L), 7 the
// next note record (L, 0 for the last), 8 the previous one (L, 0 for the first) and 9 the text piece (T 100).
// The owner record points at the chain with its fields 620 (first) and 621 (last), written by the owner's row.
//
// Plain functions; misuse throws suitegen::Error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/suitegen/datafile.h"

namespace suitegen {

inline constexpr std::size_t kNotePieceLength = 100;

// The pieces of a Windows-1252 text; none for an empty text.
std::vector<std::string> notePieces(std::string_view windows1252Text);

// Writes the note as the records given, in chain order (one per piece; each record not described yet).
// Throws for an empty text, when the notes file lacks a note field or has it with another type or length, or
// when the count of records is not the count of pieces.
void writeNoteChain(DataFile& notes, const std::vector<std::uint32_t>& records, int ownerFile,
                    std::int32_t ownerRecord, std::string_view windows1252Text);

}  // namespace suitegen
