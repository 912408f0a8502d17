/*
 * Takes one snapshot of an open slot and writes it back through the same walk of the field table.
 * The saving walk appends flags and hold bytes to two flat vectors, and the restoring walk
 * consumes them in the same order. That works only while the table has the saved layout, so the
 * layout is compared before the first byte is written.
 */
#include "brimla/data/recordreadstate.h"

#include <cstring>

std::vector<RecordReadState::FieldPlace> RecordReadState::layoutOf(const FileTableEntry& entry) {
  std::vector<FieldPlace> places;
  const unsigned char* record = entry.recordBuffer();
  if (entry.fieldTable == nullptr || record == nullptr) return places;
  for (const FieldDescriptor* field = entry.fieldTable.get(); !field->isEnd(); ++field) {
    // The place is kept as an offset, so a record buffer at another address still compares equal.
    places.push_back({field->fieldNumber, field->recordSet, field->type, field->length, field->data - record,
                      field->hold != nullptr});
  }
  return places;
}

bool RecordReadState::save(std::int16_t fromSlot) {
  *this = RecordReadState{};
  if (!isValidSlot(fromSlot)) return false;
  const FileTableEntry& entry = fileTable[fromSlot];
  const unsigned char* record = entry.recordBuffer();
  if (entry.fieldTable == nullptr || record == nullptr || entry.recordLength == 0) return false;
  slot = fromSlot;
  saved = true;
  layout = layoutOf(entry);
  recordLength = entry.recordLength;
  currentRecord = entry.currentRecord;
  buffer.assign(record, record + recordLength);
  for (const FieldDescriptor* field = entry.fieldTable.get(); !field->isEnd(); ++field) {
    keyFlags.push_back(field->keyFlag);
    if (field->hold != nullptr) holdCopies.insert(holdCopies.end(), field->hold, field->hold + field->length);
  }
  return true;
}

bool RecordReadState::restore() const {
  if (!isSaved() || !isValidSlot(slot)) return false;
  FileTableEntry& entry = fileTable[slot];
  unsigned char* record = entry.recordBuffer();
  if (record == nullptr || entry.recordLength != recordLength || layoutOf(entry) != layout) return false;
  std::memcpy(record, buffer.data(), recordLength);
  entry.currentRecord = currentRecord;
  // Moves on only past fields with a hold copy: after a held field of 4 bytes and an unheld one of
  // 2, the next held copy starts at byte 4.
  std::size_t held = 0;
  std::size_t index = 0;
  for (FieldDescriptor* field = entry.fieldTable.get(); !field->isEnd(); ++field, ++index) {
    field->keyFlag = keyFlags[index];
    if (field->hold == nullptr) continue;
    std::memcpy(field->hold, holdCopies.data() + held, field->length);
    held += field->length;
  }
  return true;
}
