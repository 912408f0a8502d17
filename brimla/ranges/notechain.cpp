#include "brimla/ranges/notechain.h"

#include <cstring>
#include <functional>
#include <unordered_set>
#include <vector>

#include "brimla/data/recordop.h"
#include "brimla/data/texthelpers.h"
#include "brimla/ranges/noterecord.h"
#include "brimla/ranges/recordlink.h"

namespace {

constexpr std::int16_t dataRecordSet = 2;

// Visits the chain's records in order; visit answers whether to go on. False after a failed read or visit.
bool walkChain(std::int16_t notesSlot, std::int32_t first, std::int16_t ownerFile, std::int32_t ownerRecord,
               const std::function<bool(std::int32_t number, const NoteRecord& note)>& visit) {
  std::unordered_set<std::int32_t> met;
  for (std::int32_t number = first; number != 0 && met.insert(number).second;) {
    std::int32_t read = number;
    if (recordOp(dataRecordSet, read, notesSlot, 'G') != FS_OK) return false;
    NoteRecord note;
    if (note.get(notesSlot) != FS_OK) return false;
    if (!note.ownedBy(ownerFile, ownerRecord)) return true;
    if (!visit(number, note)) return false;
    number = note.next;
  }
  return true;
}

void deleteRecords(std::int16_t notesSlot, const std::vector<std::int32_t>& records) {
  for (std::int32_t number : records) recordOp(dataRecordSet, number, notesSlot, 'D');
}

}  // namespace

bool readNoteChain(std::int16_t notesSlot, std::int32_t first, std::int16_t ownerFile, std::int32_t ownerRecord,
                   std::size_t limit, std::string& text) {
  text.clear();
  return walkChain(notesSlot, first, ownerFile, ownerRecord, [&](std::int32_t, const NoteRecord& note) {
    char piece[sizeof note.text];
    std::memcpy(piece, note.text, sizeof piece);
    if (note.next == 0) stripTrailingBlanks(piece);
    text.append(piece, 0, limit - text.size());
    return text.size() < limit;
  }) || text.size() >= limit;
}

bool writeNoteChain(std::int16_t notesSlot, std::int16_t ownerFile, std::int32_t ownerRecord, std::string_view text,
                    NoteChainEnds* ends) {
  *ends = {};
  RecordLink link;
  link.slot = notesSlot;
  link.nextField = noteRecordField::next;
  link.previousField = noteRecordField::previous;
  std::vector<std::int32_t> added;
  for (std::size_t at = 0; at < text.size(); at += noteTextLength) {
    NoteRecord note;
    note.ownerFile = ownerFile;
    note.ownerRecord = ownerRecord;
    const std::string_view piece = text.substr(at, noteTextLength);
    std::memcpy(note.text, piece.data(), piece.size());
    bool linked = note.put(notesSlot) == FS_OK;
    if (linked) {
      linked = linkRecord(&link, 1) == 0;
      if (link.record != 0) added.push_back(link.record);
    }
    if (!linked) {
      deleteRecords(notesSlot, added);
      return false;
    }
    link.neighbour = link.record;
  }
  *ends = {link.first, link.last};
  return true;
}

bool deleteNoteChain(std::int16_t notesSlot, std::int32_t first, std::int16_t ownerFile, std::int32_t ownerRecord) {
  return walkChain(notesSlot, first, ownerFile, ownerRecord, [&](std::int32_t number, const NoteRecord&) {
    return recordOp(dataRecordSet, number, notesSlot, 'D') == FS_OK;
  });
}
