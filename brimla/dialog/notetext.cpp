/*
 * Follows chains of linked note records and looks up which notes file serves a data file.
 * walkNoteChain does the reading and hands each record to a visitor, whose answer decides whether
 * the walk goes on; collectNoteText supplies a visitor that builds the text in the caller's
 * buffer. Each record is copied out of the record layer before the visit, and the next link is
 * taken from that copy. The lookup only scans a constant table and reads no record.
 */
#include "brimla/dialog/notetext.h"

#include <cstring>
#include <unordered_set>

#include "brimla/data/fields.h"
#include "brimla/data/recordop.h"
#include "brimla/data/texthelpers.h"

namespace {

constexpr std::int16_t kNoteRecordSet = 2;
constexpr std::int16_t kOwnerFileField = 5;
constexpr std::int16_t kOwnerRecordField = 6;
constexpr std::int16_t kNextNoteField = 7;
constexpr std::int16_t kTextField = 9;

// The array reference accepts only two letters and their terminator, so a longer literal does not
// compile. The zero padding lets findNoteLinkFields compare the code with strcmp.
constexpr NotesLink link(const char (&code)[3], std::int16_t dataFile, std::int16_t notesFile = 90) {
  return {{code[0], code[1], '\0', '\0'}, dataFile, notesFile, firstNoteLinkField, lastNoteLinkField};
}

// The note fields as walkNoteChain reads them: the integers into their own widths, the text into 256 bytes.
bool hasNoteLayout(std::int16_t slot) {
  auto typed = [slot](std::int16_t field, char type) {
    const FieldDescriptor* descriptor = findField(kNoteRecordSet, field, slot);
    return descriptor != nullptr && descriptor->type == type;
  };
  return typed(kOwnerFileField, 'I') && typed(kOwnerRecordField, 'L') && typed(kNextNoteField, 'L') &&
         typed(kTextField, 'T');
}

bool readNoteRecord(std::int32_t number, std::int16_t slot, NoteChainRecord& record) {
  record.number = number;
  // The types are checked before the first getField because the destinations have fixed widths: an
  // L value does not fit the two bytes of ownerFile.
  if (recordOp(kNoteRecordSet, number, slot, 'G') != FS_OK || !hasNoteLayout(slot)) return false;
  return getField(kNoteRecordSet, kOwnerFileField, &record.ownerFile, slot) == FS_OK &&
         getField(kNoteRecordSet, kOwnerRecordField, &record.ownerRecord, slot) == FS_OK &&
         getField(kNoteRecordSet, kNextNoteField, &record.next, slot) == FS_OK &&
         getField(kNoteRecordSet, kTextField, record.text, slot) == FS_OK;
}

}  // namespace

// The notes of the suite's modules: each module keeps the notes of its data files in its notes file 90, the
// general ledger's journal entries and the receivables' sales in 91. Configuration of the suite: a module or
// data file that gets notes is added here, in the module's order of files.
const NotesLink NotesLinkTable[notesLinkRows + 1] = {
    link("PR", 1), link("PR", 2),     link("PR", 5),     link("PR", 6),  // payroll
    link("GL", 1), link("GL", 3, 91), link("GL", 5),                     // general ledger
    link("AP", 1), link("AP", 2),     link("AP", 4),     link("AP", 6),  // accounts payable
    link("AR", 1), link("AR", 2),     link("AR", 3, 91), link("AR", 5),  // accounts receivable
    link("IC", 1), link("IC", 2),     link("IC", 4),                     // inventory
    link("OE", 1), link("OE", 2),     link("OE", 3),                     // order entry
    link("PO", 1), link("PO", 2),     link("PO", 3),                     // purchasing
    link("JC", 1), link("JC", 2),     link("JC", 4),                     // job cost
    link("FA", 1), link("FA", 2),                                        // fixed assets
    link("BR", 1), link("BR", 2),                                        // bank reconciliation
    link("CM", 1), link("CM", 2),     link("CM", 3),                     // contacts
    link("SV", 1), link("SV", 2),     link("SV", 3),                     // service orders
    link("HR", 1), link("HR", 2),     link("HR", 3),     link("HR", 4),  // human resources
    link("TA", 1), link("TA", 2),                                        // time and attendance
    link("BI", 1), link("BI", 2),                                        // billing
    link("PM", 1), link("PM", 2),                                        // projects
    link("WO", 1), link("WO", 2),                                        // work orders
    link("CR", 1),                                                       // cash registers
    link("RT", 1),                                                       // rentals
    link("SC", 1), link("SC", 2),                                        // sales commissions
    NotesLink{},
};

bool walkNoteChain(short notesSlot, std::int32_t firstRecord, bool stopAtCircle,
                   const std::function<NoteWalkStep(const NoteChainRecord&)>& visit) {
  std::unordered_set<std::int32_t> met;
  for (std::int32_t number = firstRecord; number != 0;) {
    // With records 5 -> 8 -> 5 the visitor sees 5 and 8 once each, then the second 5 ends the walk
    // as a success. Without stopAtCircle only the visitor or a failed read can end such a chain.
    if (stopAtCircle && !met.insert(number).second) return true;
    NoteChainRecord record;
    if (!readNoteRecord(number, notesSlot, record)) return false;
    const NoteWalkStep step = visit(record);
    if (step != NoteWalkStep::next) return step == NoteWalkStep::stop;
    number = record.next;
  }
  return true;
}

bool collectNoteText(char* buffer, unsigned bufferSize, short notesSlot, BYTE* overflow, std::int32_t firstRecord,
                     std::int32_t lastRecord, short ownerFile, std::int32_t ownerRecord) {
  if (bufferSize == 0) return true;
  unsigned written = 0;
  buffer[0] = '\0';
  const auto full = [&] {
    // written stays below bufferSize, so the unsigned subtraction cannot wrap. With 256 bytes two
    // texts fit (256 and 156 left before them); the 56 left after them are too few for a third.
    if (bufferSize - written >= noteTextLength + 1) return false;
    if (overflow != nullptr) *overflow = 1;
    return true;
  };
  // An empty chain needs no room, so a small buffer then sets no overflow.
  if (firstRecord != 0 && full()) return true;
  // A circular chain still ends here: every visit appends 100 bytes until full() stops the walk.
  return walkNoteChain(notesSlot, firstRecord, false, [&](const NoteChainRecord& read) {
    // The owner is compared before anything is appended, so a foreign record's text never reaches
    // the buffer.
    if (ownerFile != 0 && ownerRecord != 0 && (read.ownerFile != ownerFile || read.ownerRecord != ownerRecord)) {
      return NoteWalkStep::fail;
    }
    NoteChainRecord record = read;
    if (record.number == lastRecord) trimRight(record.text);
    std::memcpy(buffer + written, record.text, noteTextLength);
    written += noteTextLength;
    buffer[written] = '\0';
    // Room is only asked for when another record follows, so a last text that exactly fills the
    // buffer is no overflow.
    return record.next != 0 && full() ? NoteWalkStep::stop : NoteWalkStep::next;
  });
}

BOOL findNoteLinkFields(const char* moduleCode, BYTE dataFile, short linkField, short* notesFile,
                        short* lastLinkField) {
  // Cleared first, so that every FALSE path leaves zeros.
  if (notesFile != nullptr) *notesFile = 0;
  if (lastLinkField != nullptr) *lastLinkField = 0;
  if (moduleCode == nullptr) return FALSE;
  for (int row = 0; row < notesLinkRows; ++row) {
    const NotesLink& entry = NotesLinkTable[row];
    // Only the first link field selects a row: "GL", 3, 620 gives 91 and 621, while 621 as
    // linkField finds nothing.
    if (std::strcmp(entry.moduleCode, moduleCode) != 0 || entry.dataFile != dataFile ||
        entry.firstLinkField != linkField) {
      continue;
    }
    if (notesFile != nullptr) *notesFile = entry.notesFile;
    if (lastLinkField != nullptr) *lastLinkField = entry.lastLinkField;
    return TRUE;
  }
  return FALSE;
}
