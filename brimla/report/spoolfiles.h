// The report run's two files: the spool file of text lines (reportlines.h) and the barcode side file beside
// it, a sequence of BarcodeRecords in the order the barcodes were produced, no header.
//
// Names: the AUSER folder, the module's two-letter code (the last two characters of modulePrefix),
// programNumber and terminalNumber: "%s%s%02dpr%02d.tmp" for the spool file (EW06pr03.tmp for terminal 3) and
// "%s%s%02dbc%02d.tmp" for the side file. The files stay on disk after closeReport; the output stage deletes
// them with deleteSpoolFiles once a destination is done with them.
//
// Threads: the report's worker creates and writes them; the window thread reads and deletes them after the job
// has ended. No locks.
#pragma once

#include <cstdint>
#include <string>

#include "brimla/report/layoutentry.h"

inline constexpr int spoolFileNameSize = 256;

// One barcode of the report: 272 bytes as stored.
struct BarcodeRecord {
  std::int32_t line = 0;    // line index (machine order) of the first line of the section holding the field
  char text[256] = {};      // the barcode text, formatted like the field, zero-terminated
  std::uint8_t style = 0;   // field byte 35, 1 to 11
  std::uint8_t right = 0;   // horizontal offset, sixteenths of an inch (field byte 33)
  std::uint8_t down = 0;    // vertical offset, sixteenths of an inch (field byte 34)
  std::uint8_t parameter = 0;  // field byte 23
  std::uint8_t barHeight = 0;  // sixteenths of an inch (field byte 24)
  std::uint8_t flagBit0 = 0;   // bit 0 of field byte 32
  std::uint8_t flagBit3 = 0;   // bit 3
  std::uint8_t flagBit1 = 0;   // bit 1
  std::uint8_t flagBit2 = 0;   // bit 2
  std::uint8_t colour = 0;     // bits 4-5 (0 to 3)
  std::uint8_t flagBits6to7 = 0;
  std::uint8_t repetition = 0;  // label column from 1: repeatIndex + 1

  // The record of a barcode field with its formatted text (cut to 255 characters).
  static BarcodeRecord of(const LayoutEntry& field, const char* text, std::int32_t line, std::int16_t repetition);
};
static_assert(sizeof(BarcodeRecord) == 272, "a side-file record is 272 bytes");

// The module's two-letter code: the last two characters of modulePrefix.
const char* moduleCode();

// The spool file's path of this module, program and terminal.
std::string spoolFilePath();

// The side file's path for a spool file's path: the "pr" of "pr%02d.tmp" (terminalNumber) in its file-name part
// replaced by "bc"; empty when the file name holds no such pattern. The folder is never changed.
std::string barcodeFilePath(const char* spoolFile);

// Builds the spool file's path into spoolName (spoolFileNameSize bytes), creates it (overwriting, open mode 3)
// into spoolSlot, then the side file (barcodeFileName) into barcodeSlot. A failure is shown as the status's
// message with the file's path as text (routine 0); the side file is not created when the spool file failed.
// Answers the last status.
std::int16_t createSpoolFiles(char* spoolName);

// Appends a record to the open side file; a failed write is ignored.
void appendBarcodeRecord(const BarcodeRecord& record);

// Removes the spool file and then its side file, each when it opens with open mode 3 (closed first); a file in
// use elsewhere or missing stays.
void deleteSpoolFiles(const char* spoolFile);
