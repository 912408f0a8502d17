#include "brimla/ranges/notechain.h"

#include <cstring>
#include <functional>
#include <vector>

#include "brimla/data/recordop.h"
#include "brimla/data/texthelpers.h"
#include "brimla/ranges/noterecord.h"
#include "brimla/ranges/recordlink.h"

namespace {

constexpr std::int16_t dataRecordSet = 2;

// Visits the owner's records of the chain in order (notetext.h's walk, stopping at a circle and at another
// owner's record); visit answers whether to go on. False for a notes file without the note layout, after a
// failed read or a failed visit.
bool walkChain(std::int16_t notesSlot, std::int32_t first, std::int16_t ownerFile, std::int32_t ownerRecord,
               const std::function<bool(const NoteChainRecord& note)>& visit) {
  if (first != 0 && checkNoteLayout(notesSlot) != FS_OK) return false;
  return walkNoteChain(notesSlot, first, true, [&](const NoteChainRecord& note) {
    if (note.ownerFile != ownerFile || note.ownerRecord != ownerRecord) return NoteWalkStep::stop;
    return visit(note) ? NoteWalkStep::next : NoteWalkStep::fail;
  });
}

void deleteRecords(std::int16_t notesSlot, const std::vector<std::int32_t>& records) {
  for (std::int32_t number : records) recordOp(dataRecordSet, number, notesSlot, 'D');
}

}  // namespace

bool readNoteChain(std::int16_t notesSlot, std::int32_t first, std::int16_t ownerFile, std::int32_t ownerRecord,
                   std::string& text) {
  text.clear();
  return walkChain(notesSlot, first, ownerFile, ownerRecord, [&](const NoteChainRecord& note) {
    char piece[noteTextLength + 1] = {};
    std::memcpy(piece, note.text, strnlen(note.text, noteTextLength));
    if (note.next == 0) stripTrailingBlanks(piece);
    text.append(piece);
    return true;
  });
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
  return walkChain(notesSlot, first, ownerFile, ownerRecord, [&](const NoteChainRecord& note) {
    std::int32_t number = note.number;
    return recordOp(dataRecordSet, number, notesSlot, 'D') == FS_OK;
  });
}
