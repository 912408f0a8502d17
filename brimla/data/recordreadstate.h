// RecordReadState: what a read leaves in an open data file's slot, kept so that it can be put back. A
// read ('g', 'G') fills the record buffer, sets the slot's current record and rewrites each key segment's
// hold copy and 'Y'/'N' flag, and a later rewrite ('P') judges key changes by them; code that browses a
// file on its owner's behalf (a lookup, a note chain) saves the state first and restores it after.
//
// The state is saved at construction or by save(), and put back only by restore(), which answers false and
// changes nothing when nothing was saved or the slot's fields are no longer laid out as saved (another file
// took the slot meanwhile). Whoever holds the object owns the copies; the slot's own tables stay
// the file layer's. Window thread only, as every user of a slot's record buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "brimla/data/filetable.h"

class RecordReadState {
 public:
  RecordReadState() = default;
  explicit RecordReadState(std::int16_t fromSlot) { save(fromSlot); }

  // Takes the slot's record buffer, current record, and every field's hold copy and key flag. False (nothing
  // kept) for a slot without a record buffer.
  bool save(std::int16_t slot);
  // Puts the saved state back into the slot it came from.
  bool restore() const;
  bool isSaved() const { return saved; }

 private:
  // Each field's number, set, type, length, place in the buffer and whether it has a hold copy.
  struct FieldPlace {
    std::int16_t number;
    unsigned char recordSet;
    char type;
    unsigned char length;
    std::ptrdiff_t offset;
    bool held;
    bool operator==(const FieldPlace&) const = default;
  };
  static std::vector<FieldPlace> layoutOf(const FileTableEntry& entry);

  std::int16_t slot = -1;
  bool saved = false;
  std::vector<FieldPlace> layout;
  std::uint16_t recordLength = 0;
  std::int32_t currentRecord = -1;
  std::vector<unsigned char> buffer;
  std::vector<unsigned char> holdCopies;  // the held fields' copies, one after another in table order
  std::vector<char> keyFlags;             // every field's flag, in table order
};
