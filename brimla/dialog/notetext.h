// Notes as memo fields: the notes-link table that tells which notes file keeps the notes of a data file and
// which fields of its records link them, and the gathering of a note chain's text.
//
// A note is a chain of note records (record set 2 of the notes file): field 5 the owner file number (I),
// field 6 the owner record number (L), field 7 the next note record (L, 0 at the end), field 9 100
// characters of text (T). The owner record holds the first note record in field 620 and the last in 621.
//
// Threads: the table is constant; collectNoteText uses the notes file's record buffer, so one thread at a time
// per notes file, as every record operation.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/wintypes.h"

// One row of the notes-link table: 12 bytes.
struct NotesLink {
  char moduleCode[4];           // two-letter module code, zero-terminated
  std::int16_t dataFile;        // data-file number in that module
  std::int16_t notesFile;       // the notes file that keeps its notes
  std::int16_t firstLinkField;  // field of the data record with the first note's record number
  std::int16_t lastLinkField;   // field with the last note's record number
};
static_assert(sizeof(NotesLink) == 12);

inline constexpr int notesLinkRows = 53;
inline constexpr std::int16_t firstNoteLinkField = 620;
inline constexpr std::int16_t lastNoteLinkField = 621;
inline constexpr unsigned noteTextLength = 100;

// The 53 rows, then a row of zeros. The rows are configuration of the suite (notetext.cpp lists them).
extern const NotesLink NotesLinkTable[notesLinkRows + 1];

// One note record as walkNoteChain reads it.
struct NoteChainRecord {
  std::int32_t number = 0;
  std::int16_t ownerFile = 0;
  std::int32_t ownerRecord = 0;
  std::int32_t next = 0;
  char text[256] = {};  // a T field of up to 255 characters and its terminator
};

// What a visitor of walkNoteChain answers: go on to the next record, end the walk, or end it as failed.
enum class NoteWalkStep { next, stop, fail };

// Reads the chain from firstRecord (field 7 leads on, 0 ends it) record by record with recordOp 'G' from record
// set 2 of notesSlot and hands each record to visit. False after a failed read (shown by the record layer), a
// notes file without the note fields of these types, or a visit answering fail; true at a next link of 0, a
// visit answering stop, and, with stopAtCircle, at a record the walk has already met (a chain in a circle).
bool walkNoteChain(short notesSlot, std::int32_t firstRecord, bool stopAtCircle,
                   const std::function<NoteWalkStep(const NoteChainRecord&)>& visit);

// Appends the 100-character text of every note record of the chain from firstRecord (field 7 leads on, 0
// ends it) to buffer, read with recordOp 'G' from record set 2 of notesSlot; the text of the record numbered
// lastRecord without its trailing blanks (trimRight). The buffer is terminated after every text, so it
// always holds a terminated text ("" for an empty chain); a buffer of 0 bytes is left alone.
//   - fewer than 101 bytes left (a text and the terminator): *overflow := 1 (when given), stop, answer true;
//   - a failed read (shown by the record layer), or a notes file without the note fields of these types,
//     answers false;
//   - when ownerFile and ownerRecord are both nonzero, a record whose owner file or owner record differs
//     answers false (the chain belongs to another record).
// What was appended before a false answer stays in the buffer. *overflow is only ever set, never cleared.
bool collectNoteText(char* buffer, unsigned bufferSize, short notesSlot, BYTE* overflow, std::int32_t firstRecord,
                     std::int32_t lastRecord, short ownerFile, std::int32_t ownerRecord);

// The first row of the table whose module code is moduleCode, data file dataFile and first link field
// linkField: *notesFile := its notes file, *lastLinkField := its last link field (each when given), TRUE.
// No such row: both (when given) 0, FALSE.
BOOL findNoteLinkFields(const char* moduleCode, BYTE dataFile, short linkField, short* notesFile, short* lastLinkField);
