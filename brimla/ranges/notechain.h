// Note chains: a note's text kept as a chain of note records (noterecord.h) of one notes file, linked first
// to last through fields 7 and 8 (recordlink.h); the owner record names the first and the last.
//
// Every walk over a chain (walkNoteChain, notetext.h) checks the notes file's layout (noterecord.h), starts
// at its first record, reads each record with the lock wait (recordOp 'G'), and ends at a next link of 0, at a record it has already met (a chain that runs in a circle), at a record
// that belongs to another owner (a damaged link never reaches another note) or at a failed read (shown by
// the record layer).
//
// Threads: the thread that uses the notes slot's record buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct NoteChainEnds {
  std::int32_t first = 0;
  std::int32_t last = 0;
};

// The note's whole text ("\n" line ends), its pieces one after another, the last one without its trailing
// blanks (the blanks a stored piece is padded with). False after a failed read, with the text read so far.
bool readNoteChain(std::int16_t notesSlot, std::int32_t first, std::int16_t ownerFile, std::int32_t ownerRecord,
                   std::string& text);

// Writes the text ("\n" line ends) as a new chain of pieces of 100 characters, each added to the notes file and
// linked after the one before; *ends names it ({0, 0} for an empty text, which adds nothing). When an add or
// a link fails, the records added so far are deleted again, *ends is {0, 0} and the answer is false: the file
// holds what it held before.
bool writeNoteChain(std::int16_t notesSlot, std::int16_t ownerFile, std::int32_t ownerRecord, std::string_view text,
                    NoteChainEnds* ends);

// Deletes the chain from first (recordOp 'D'), record by record as the walk meets them. False when a read or
// a delete failed; the records before it are gone.
bool deleteNoteChain(std::int16_t notesSlot, std::int32_t first, std::int16_t ownerFile, std::int32_t ownerRecord);
