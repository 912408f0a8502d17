/*
 * Converts stored layout records into the entries of a loaded layout and supplies the all-0xFF
 * entry that ends such a list. Entry and record have equal length, but only the data from byte 8
 * on keeps its place, so the accessors subtract layoutDataOffset from record offsets.
 */
#include "brimla/report/layoutentry.h"

#include "brimla/data/filetable.h"

LayoutEntry LayoutEntry::fromRecord(const LayoutRecord& record) {
  // Line and kind change places against the record's order. valueSlot keeps its default 0, meaning
  // no value reference yet.
  LayoutEntry entry;
  entry.section = record.section();
  entry.kind = record.kind();
  entry.line = record.line();
  entry.startColumn = record.startColumn();
  std::memcpy(entry.data, record.bytes + layoutDataOffset, sizeof entry.data);
  return entry;
}

LayoutEntry LayoutEntry::terminator() {
  LayoutEntry entry;
  entry.section = entry.kind = entry.line = entry.startColumn = 0xFF;
  entry.valueSlot = 0xFFFFFFFF;
  std::memset(entry.data, 0xFF, sizeof entry.data);
  return entry;
}

bool LayoutEntry::isTerminator() const {
  // Every byte must match, because a kind of 0xFF alone also marks a catalogue entry.
  if (section != 0xFF || kind != 0xFF || line != 0xFF || startColumn != 0xFF || valueSlot != 0xFFFFFFFF) return false;
  for (const unsigned char byte : data) {
    if (byte != 0xFF) return false;
  }
  return true;
}

// Valid offsets run from 8 to 34, since two bytes are read; offset 8 is data[0] and data[1].
std::uint16_t LayoutEntry::big16At(int offset) const { return loadBig16(data + (offset - layoutDataOffset)); }

void LayoutEntry::modulePrefix(char (&prefix)[6]) const {
  // Record bytes 10 to 14 are copied, then the fifth is overwritten by the terminator.
  std::memcpy(prefix, data + (10 - layoutDataOffset), 5);
  prefix[5] = '\0';
  prefix[4] = '\0';  // four characters at most
}
