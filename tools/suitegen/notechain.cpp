#include "tools/suitegen/notechain.h"

#include <optional>

#include "tools/suitegen/encoding.h"

namespace suitegen {

namespace {

struct NoteField {
  int number;
  char type;
  int length;
};

constexpr NoteField kNoteFields[] = {
    {5, 'I', 2}, {6, 'L', 4}, {7, 'L', 4}, {8, 'L', 4}, {9, 'T', static_cast<int>(kNotePieceLength)}};

void checkNoteLayout(const FileDefinition& definition) {
  for (const NoteField& field : kNoteFields) {
    const std::optional<PlacedField> placed = definition.findField(2, field.number);
    if (!placed || placed->entry.type != field.type || placed->entry.length != field.length) {
      throw Error("a notes file needs field " + std::to_string(field.number) + " " + field.type + " " +
                  std::to_string(field.length) + " in record set 2");
    }
  }
}

}  // namespace

std::vector<std::string> notePieces(std::string_view windows1252Text) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < windows1252Text.size(); at += kNotePieceLength) {
    pieces.emplace_back(windows1252Text.substr(at, kNotePieceLength));
  }
  return pieces;
}

void writeNoteChain(DataFile& notes, const std::vector<std::uint32_t>& records, int ownerFile,
                    std::int32_t ownerRecord, std::string_view windows1252Text) {
  checkNoteLayout(notes.definition());
  if (windows1252Text.empty()) throw Error("a note needs a text");
  const std::vector<std::string> pieces = notePieces(windows1252Text);
  if (pieces.size() != records.size()) {
    throw Error("the text takes " + std::to_string(pieces.size()) + " records of 100 characters, " +
                std::to_string(records.size()) + " are given");
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i] == 0) throw Error("record 0 holds no note");
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::uint32_t next = i + 1 < records.size() ? records[i + 1] : 0;
    const std::uint32_t previous = i > 0 ? records[i - 1] : 0;
    notes.row(records[i])
        .integer(5, ownerFile)
        .integer(6, ownerRecord)
        .integer(7, next)
        .integer(8, previous)
        .textBytes(9, pieces[i]);
  }
}

}  // namespace suitegen
