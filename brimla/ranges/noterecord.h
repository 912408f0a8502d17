// NoteRecord: one record of a notes file (record set 2), a piece of a note's text in a chain of such records
// (recordlink.h). Field 5 holds the owner file's number (I 2, the number the open-file table keeps for the
// owner's file; the notes file itself belongs to the owner's module and company), 6 the owner record number,
// 7 the next and 8 the previous note record (0 at the ends), 9 up to 100 characters of the text, stored with
// "\n" line ends.
//
// get and put convert between the struct and the notes slot's record buffer; the text is copied bounded to
// its field and to the 100 characters of a piece. A notes file whose fields 5 to 9 are missing or of other
// types or lengths (5 I 2, 6 to 8 L 4, 9 T of at least 100) is refused before any field is touched
// (checkNoteLayout): FS_NO_FIELD, shown as a file error of the notes slot.
//
// Threads: the thread that uses the notes slot's record buffer.
#pragma once

#include <cstdint>

#include "brimla/data/filestatus.h"
#include "brimla/dialog/notetext.h"

namespace noteRecordField {
inline constexpr std::int16_t ownerFile = 5;
inline constexpr std::int16_t ownerRecord = 6;
inline constexpr std::int16_t next = 7;
inline constexpr std::int16_t previous = 8;
inline constexpr std::int16_t text = 9;
}  // namespace noteRecordField

// FS_OK when the notes slot's record set 2 has the note fields as above; FS_NO_FIELD (shown) when not,
// FS_FILE_ERROR for a slot outside the table.
FileStatus checkNoteLayout(std::int16_t notesSlot);

struct NoteRecord {
  std::int16_t ownerFile = 0;
  std::int32_t ownerRecord = 0;
  std::int32_t next = 0;
  std::int32_t previous = 0;
  char text[noteTextLength + 1] = {};  // the piece, NUL-terminated (a stored piece is blank-padded)

  // From the record buffer of the notes slot.
  FileStatus get(std::int16_t notesSlot);
  // Clears the record buffer (clearRecord) and puts every field into it.
  FileStatus put(std::int16_t notesSlot) const;
  // Whether the record belongs to this owner.
  bool ownedBy(std::int16_t file, std::int32_t record) const { return ownerFile == file && ownerRecord == record; }
};
