/*
 * Builds the names of a report run's two files, creates and fills them, and deletes them
 * afterwards. runFilePath gives both files the same name apart from the kind, "pr" or "bc", so
 * barcodeFilePath can later find the side file from the spool path alone. createSpoolFiles sets
 * the shared slots spoolSlot and barcodeSlot, and appendBarcodeRecord writes through the latter,
 * so creation has to come first.
 */
#include "brimla/report/spoolfiles.h"

#include <cstdio>
#include <cstring>

#include "brimla/data/configlookup.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/filetable.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/data/session.h"
#include "brimla/report/reportlines.h"

namespace {

constexpr std::int16_t spoolRoutine = 0;
constexpr std::int16_t exclusiveMode = 3;

// Folder and name are joined with no separator between them, so the AUSER value has to end with
// its own slash.
std::string runFilePath(const char* kind) {
  char name[64];
  std::snprintf(name, sizeof name, "%.2s%02d%s%02d.tmp", moduleCode(), programNumber, kind, terminalNumber);
  return std::string(getConfigValue("AUSER")) + name;
}

// Creates a run file for writing alone; a failure is shown with its path.
FileStatus createRunFile(const std::string& path, std::int16_t& slot) {
  const FileStatus status = createFile(path.c_str(), true, exclusiveMode, slot);
  if (status != FS_OK) showError(spoolRoutine, status, path.c_str(), 0, 0);
  return status;
}

// Opening in exclusive mode is the test that nobody else holds the file. The slot is closed before
// the removal, so this code's own handle doesn't keep the file in use.
void removeWhenFree(const std::string& path) {
  std::int16_t slot = -1;
  if (path.empty() || openFile(path.c_str(), exclusiveMode, slot) != FS_OK) return;
  closeFile(slot);
  removeFile(path.c_str());
}

}  // namespace

// The result points into modulePrefix itself, so it follows later changes to the prefix. "JXEW"
// gives "EW"; a prefix shorter than two characters is returned whole.
const char* moduleCode() {
  const std::size_t length = std::strlen(modulePrefix);
  return modulePrefix + (length < 2 ? 0 : length - 2);
}

BarcodeRecord BarcodeRecord::of(const LayoutEntry& field, const char* text, std::int32_t line,
                                std::int16_t repetition) {
  BarcodeRecord record;
  record.line = line;
  std::snprintf(record.text, sizeof record.text, "%s", text);
  // Byte 32 packs six values. For example 0x29 gives flagBit0 1, flagBit1 0, flagBit2 0, flagBit3
  // 1, colour 2 and flagBits6to7 0.
  const unsigned char flags = field.byteAt(32);
  record.style = field.byteAt(35);
  record.right = field.byteAt(33);
  record.down = field.byteAt(34);
  record.parameter = field.byteAt(23);
  record.barHeight = field.byteAt(24);
  record.flagBit0 = flags & 1;
  record.flagBit3 = (flags >> 3) & 1;
  record.flagBit1 = (flags >> 1) & 1;
  record.flagBit2 = (flags >> 2) & 1;
  record.colour = (flags >> 4) & 3;
  record.flagBits6to7 = (flags >> 6) & 3;
  record.repetition = static_cast<std::uint8_t>(repetition);
  return record;
}

std::string spoolFilePath() { return runFilePath("pr"); }

std::string barcodeFilePath(const char* spoolFile) {
  std::string path = spoolFile;
  const std::size_t nameStart = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
  char pattern[32];
  std::snprintf(pattern, sizeof pattern, "pr%02d.tmp", terminalNumber);
  // The search starts after the last slash, so a folder that happens to contain the pattern is
  // never altered. For terminal 3, "EW06pr03.tmp" becomes "EW06bc03.tmp".
  const std::size_t found = path.find(pattern, nameStart);
  if (found == std::string::npos) return "";
  path.replace(found, 2, "bc");
  return path;
}

std::int16_t createSpoolFiles(char* spoolName) {
  const std::string spool = spoolFilePath();
  std::snprintf(spoolName, spoolFileNameSize, "%s", spool.c_str());
  FileStatus status = createRunFile(spool, spoolSlot);
  if (status != FS_OK) return status;
  const std::string side = runFilePath("bc");
  std::snprintf(barcodeFileName, sizeof barcodeFileName, "%s", side.c_str());
  status = createRunFile(side, barcodeSlot);
  return status;
}

void appendBarcodeRecord(const BarcodeRecord& record) {
  // A negative slot means no side file is open, and the barcode is dropped silently.
  if (barcodeSlot < 0) return;
  writeRecord(&record, -1, sizeof record, barcodeSlot);
}

void deleteSpoolFiles(const char* spoolFile) {
  removeWhenFree(spoolFile);
  removeWhenFree(barcodeFilePath(spoolFile));
}
