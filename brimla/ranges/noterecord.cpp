#include "brimla/ranges/noterecord.h"

#include <cstring>

#include "brimla/data/fields.h"
#include "brimla/data/recordop.h"

namespace {

constexpr std::int16_t dataRecordSet = 2;

struct LayoutField {
  std::int16_t number;
  char type;
  unsigned char length;
  bool atLeast;  // the length is the least the field may have
};

constexpr LayoutField noteLayout[] = {
    {noteRecordField::ownerFile, 'I', 2, false},
    {noteRecordField::ownerRecord, 'L', 4, false},
    {noteRecordField::next, 'L', 4, false},
    {noteRecordField::previous, 'L', 4, false},
    {noteRecordField::text, 'T', noteTextLength, true},
};

bool fits(const FieldDescriptor& field, const LayoutField& wanted) {
  if (field.fieldNumber != wanted.number || field.type != wanted.type) return false;
  return wanted.atLeast ? field.length >= wanted.length : field.length == wanted.length;
}

}  // namespace

FileStatus checkNoteLayout(std::int16_t notesSlot) {
  if (!isValidSlot(notesSlot)) return FS_FILE_ERROR;
  for (const LayoutField& wanted : noteLayout) {
    const FieldDescriptor* field = findField(dataRecordSet, wanted.number, notesSlot);
    if (field == nullptr || !fits(*field, wanted)) {
      showFileError(FS_NO_FIELD, notesSlot);
      return FS_NO_FIELD;
    }
  }
  return FS_OK;
}

FileStatus NoteRecord::get(std::int16_t notesSlot) {
  FileStatus status = checkNoteLayout(notesSlot);
  if (status == FS_OK) status = getField(dataRecordSet, noteRecordField::ownerFile, &ownerFile, notesSlot);
  if (status == FS_OK) status = getField(dataRecordSet, noteRecordField::ownerRecord, &ownerRecord, notesSlot);
  if (status == FS_OK) status = getField(dataRecordSet, noteRecordField::next, &next, notesSlot);
  if (status == FS_OK) status = getField(dataRecordSet, noteRecordField::previous, &previous, notesSlot);
  if (status != FS_OK) return status;
  char stored[256] = {};  // a T field is at most 255 characters
  status = getField(dataRecordSet, noteRecordField::text, stored, notesSlot);
  std::memset(text, 0, sizeof text);
  if (status == FS_OK) std::memcpy(text, stored, strnlen(stored, noteTextLength));
  return status;
}

FileStatus NoteRecord::put(std::int16_t notesSlot) const {
  FileStatus status = checkNoteLayout(notesSlot);
  if (status == FS_OK) status = clearRecord(dataRecordSet, notesSlot);
  if (status == FS_OK) status = putField(dataRecordSet, noteRecordField::ownerFile, &ownerFile, notesSlot);
  if (status == FS_OK) status = putField(dataRecordSet, noteRecordField::ownerRecord, &ownerRecord, notesSlot);
  if (status == FS_OK) status = putField(dataRecordSet, noteRecordField::next, &next, notesSlot);
  if (status == FS_OK) status = putField(dataRecordSet, noteRecordField::previous, &previous, notesSlot);
  char piece[noteTextLength + 1] = {};
  std::memcpy(piece, text, strnlen(text, noteTextLength));
  if (status == FS_OK) status = putField(dataRecordSet, noteRecordField::text, piece, notesSlot);
  return status;
}
