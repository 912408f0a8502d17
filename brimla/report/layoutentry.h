// One record of a loaded print layout. The layout file's records are 36 bytes (big-endian integers):
// 0 program, 1 layout, 2 section, 3 line, 4 kind, 5 start column, 6-7 unused, 8-35 the kind's data. On load
// the first eight bytes are rearranged into section, kind, line and start column and a value reference; the
// program and layout numbers are dropped, bytes 8-35 are kept as they are and read here by their record
// offsets (byteAt(20) is the record's byte 20).
//
// The value reference of a field with source 'V' is a number: 0 none, otherwise one more than the index of
// the value slot its section and variable share in the loaded layout (printlayout.h); the slot says where the
// value currently lies (the layout's value area or the data a program bound). A plain value; any thread.
#pragma once

#include <cstdint>
#include <cstring>

// Record kinds (byte 4 of a layout record).
inline constexpr unsigned char layoutHeaderKind = 0;  // the layout's header (section 0) or a section's
inline constexpr unsigned char literalTextKind = 1;
inline constexpr unsigned char fillRunKind = 2;
inline constexpr unsigned char fieldKind = 3;
inline constexpr unsigned char pictureKind = 4;
inline constexpr unsigned char repeatKind = 5;
inline constexpr unsigned char catalogueKind = 255;

inline constexpr std::uint16_t layoutRecordLength = 36;
inline constexpr int layoutDataOffset = 8;  // where the kind's data starts in a record and an entry

// A record as stored in the layout file.
struct LayoutRecord {
  unsigned char bytes[layoutRecordLength] = {};

  unsigned char program() const { return bytes[0]; }
  unsigned char layout() const { return bytes[1]; }
  unsigned char section() const { return bytes[2]; }
  unsigned char line() const { return bytes[3]; }
  unsigned char kind() const { return bytes[4]; }
  unsigned char startColumn() const { return bytes[5]; }
  // Catalogue entries: the layout listed, its name (25 characters, not always terminated) and its id.
  unsigned char catalogueLayout() const { return bytes[8]; }
  const unsigned char* catalogueName() const { return bytes + 9; }
  unsigned char layoutId() const { return bytes[34]; }
  // Layout headers.
  std::uint16_t recordCount() const { return static_cast<std::uint16_t>((bytes[8] << 8) | bytes[9]); }
  std::uint16_t slotCount() const { return static_cast<std::uint16_t>((bytes[10] << 8) | bytes[11]); }
  char layoutType() const { return static_cast<char>(bytes[12]); }
  unsigned char pageLength() const { return bytes[13]; }
  unsigned char lineWidth() const { return bytes[14]; }
  unsigned char footLines() const { return bytes[31]; }
};
static_assert(sizeof(LayoutRecord) == layoutRecordLength);

struct LayoutEntry {
  unsigned char section = 0;
  unsigned char kind = 0;
  unsigned char line = 0;
  unsigned char startColumn = 0;
  std::uint32_t valueSlot = 0;  // 0 none, else value slot + 1
  unsigned char data[layoutRecordLength - layoutDataOffset] = {};

  // The entry of a stored record (value reference none).
  static LayoutEntry fromRecord(const LayoutRecord& record);
  // The item after the last entry: every byte 0xFF.
  static LayoutEntry terminator();
  bool isTerminator() const;

  // A data byte by its record offset, 8 to 35.
  unsigned char byteAt(int offset) const { return data[offset - layoutDataOffset]; }
  void setByteAt(int offset, unsigned char value) { data[offset - layoutDataOffset] = value; }
  std::uint16_t big16At(int offset) const;

  // Section and layout headers: type letter ('N' or 'R'), line count, width.
  char sectionType() const { return static_cast<char>(byteAt(12)); }
  unsigned char sectionLines() const { return byteAt(13); }
  unsigned char sectionWidth() const { return byteAt(14); }

  // Fields.
  std::uint16_t variableNumber() const { return big16At(8); }
  // The module prefix of a dictionary field's file set: at most four characters, terminated.
  void modulePrefix(char (&prefix)[6]) const;
  unsigned char fileNumber() const { return byteAt(15); }
  unsigned char recordSet() const { return byteAt(16); }
  char source() const { return static_cast<char>(byteAt(17)); }
  unsigned char width() const { return byteAt(18); }
  char typeLetter() const { return static_cast<char>(byteAt(19)); }
  unsigned char decimals() const { return byteAt(20); }
  char roundingLetter() const { return static_cast<char>(byteAt(21)); }
  char zeroSignStyle() const { return static_cast<char>(byteAt(22)); }
  unsigned char dateStyle() const { return byteAt(27); }
  unsigned char separatorStyle() const { return byteAt(28); }
  unsigned char currencySign() const { return byteAt(29); }
  unsigned char positiveStyle() const { return byteAt(30); }
  unsigned char negativeStyle() const { return byteAt(31); }
  bool isVariableField() const { return kind == fieldKind && source() == 'V'; }

  // Repeat records: labels when byte 35 is 'L', else columns.
  bool isLabels() const { return byteAt(35) == 'L'; }
};
static_assert(sizeof(LayoutEntry) == layoutRecordLength, "an entry is as long as a record");
