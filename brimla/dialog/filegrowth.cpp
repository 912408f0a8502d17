/*
 * Runs the offer to enlarge a full data file and does the enlarging on disk. offerFileGrowth
 * gathers the register definition and the question, asks the installed dialog for a size, turns
 * the answer into a list of steps and raises the requested capacity of every step before it grows
 * the first file. The register carries the size between the two halves: growFile takes none as an
 * argument but reads it back from the definition, so the raised values must be written and the
 * register closed before growFile opens it again. Within growFile the data file changes first and
 * the register follows.
 */
#include "brimla/dialog/filegrowth.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "brimla/data/configlookup.h"
#include "brimla/data/datapath.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "brimla/data/holdguards.h"
#include "brimla/data/recordio.h"
#include "platform/core/cformat.h"

namespace {

constexpr std::int16_t growthRoutine = 89;
constexpr std::int16_t registerOpenMode = 2;  // others may only read
constexpr std::int16_t exclusiveOpenMode = 3;

constexpr char questionFileName[] = "JXQUESTS.DAT";
constexpr std::uint16_t questionRecordLength = 88;
namespace question {
constexpr int fileNumber = 4;
constexpr int relatedFile = 5;
constexpr int lastLineFlag = 7;
constexpr int maxRecords = 12;
// The line fills the record to its end, 24 + 64 = 88, so a full line has no terminator of its own.
constexpr int text = 24;
constexpr int textLength = 64;
constexpr int keyLength = 5;  // module prefix and file number
}  // namespace question

// A fifth of the new size, plus one, for each key file.
constexpr std::int32_t keyFileShare = 5;

// Its answer of 0 makes offerFileGrowth return before anything has been written to the register.
class CancelledDialog final : public FileExpansionDialog {
 public:
  std::int32_t runModal(const FileExpansionSetup&) override { return 0; }
};
CancelledDialog cancelledDialog;
// Never null, since setFileExpansionDialog puts cancelledDialog here for a null argument;
// offerFileGrowth relies on that and calls it unchecked.
FileExpansionDialog* installedDialog = &cancelledDialog;

std::string registerName(const char* modulePrefix, const char* company) {
  // Prefix "JXIN" and company "01" give "JXIN01FR.DAT"; the precisions cut longer arguments.
  return platform::format("%.4s%.2sFR.DAT", modulePrefix, company);
}

std::string dataFileName(const char* modulePrefix, const char* company, std::int16_t fileNumber) {
  // File 7 of "JXIN" and "01" is "JXIN0107.DAT": one-digit numbers are padded to two.
  return platform::format("%.4s%.2s%02d.DAT", modulePrefix, company, fileNumber);
}

std::int32_t loadCapacity(const unsigned char* record, int offset) {
  // Stored most significant byte first: the bytes 00 00 03 E8 are 1000.
  return static_cast<std::int32_t>(loadBig32(record + offset));
}

void storeCapacity(unsigned char* record, int offset, std::int32_t capacity) {
  storeBig32(record + offset, static_cast<std::uint32_t>(capacity));
}

// A module's register, open for writing its definitions while others may only read it.
class Register {
 public:
  Register(const char* modulePrefix, const char* company)
      : file_((getConfigValue("AUSER") + registerName(modulePrefix, company)).c_str(), registerOpenMode) {
    // One status covers both the open and the header read. Check it before using the other
    // methods, since find takes its upper bound from the high-water mark read here.
    status_ = file_.isOpen() ? readFileHeader(header_, file_.slot()) : file_.status();
  }

  FileStatus status() const { return status_; }
  void close() { file_.close(); }

  // The record number of the file's definition, with it in record; below registerFirstDefinition when there is
  // none (0) or the search could not read (the negated status, shown).
  std::int32_t find(unsigned char fileNumber, unsigned char* record) const {
    // The file number has a single byte in the key, which is why offerFileGrowth turns away
    // numbers above 255.
    const unsigned char key[2] = {fileNumber, 0};
    return searchSortedFile(registerFirstDefinition, header_.highWater, key, 2, record, registerRecordLength, 0,
                            file_.slot(), growthRoutine, 0);
  }
  FileStatus read(std::int32_t number, unsigned char* record) const {
    return readRecord(record, number, registerRecordLength, file_.slot(), false);
  }
  FileStatus write(std::int32_t number, const unsigned char* record) const {
    return writeRecord(record, number, registerRecordLength, file_.slot());
  }

  // Writes the requested capacity into the file's definition; false when it has none or the write fails.
  bool setRequested(unsigned char fileNumber, std::int32_t capacity) const {
    unsigned char record[registerRecordLength];
    const std::int32_t at = find(fileNumber, record);
    if (at < registerFirstDefinition) return false;
    // The grown-to capacity stays untouched, as restoreRequested needs it to take the request
    // back.
    storeCapacity(record, definitionOffset::requestedCapacity, capacity);
    return write(at, record) == FS_OK;
  }

  // The definition at record `at`, held in record, gets its grown-to capacity back as the requested one.
  void restoreRequested(std::int32_t at, unsigned char* record) const {
    // Both fields have the same stored form, so the four bytes are copied without decoding them.
    std::memcpy(record + definitionOffset::requestedCapacity, record + definitionOffset::grownCapacity, 4);
    write(at, record);
  }
  void restoreRequested(unsigned char fileNumber) const {
    unsigned char record[registerRecordLength];
    const std::int32_t at = find(fileNumber, record);
    if (at >= registerFirstDefinition) restoreRequested(at, record);
  }

 private:
  OpenFileHold file_;
  FileHeader header_;
  FileStatus status_ = FS_OK;
};

// One file to grow and the requested capacity the offer gives it.
struct GrowthStep {
  unsigned char fileNumber;
  std::int32_t capacity;
};

struct FileId {
  // Each text has one byte more than its longest content; with the zero fill it is always
  // terminated, which the strcmp in growthPlan needs.
  char modulePrefix[5] = {};
  char company[3] = {};
  std::int16_t fileNumber = 0;
};

// "<prefix><company><nn>...": the number from the two characters after the company; 0 when it is no number.
FileId splitFileId(const char* fileId) {
  FileId id;
  // Only the first eight characters count: "JXIN0107.DAT" splits into "JXIN", "01" and 7. A
  // shorter id leaves the missing texts empty.
  const std::size_t length = strnlen(fileId, 8);
  std::memcpy(id.modulePrefix, fileId, std::min<std::size_t>(length, 4));
  if (length > 4) std::memcpy(id.company, fileId + 4, std::min<std::size_t>(length - 4, 2));
  char number[3] = {};
  if (length > 6) std::memcpy(number, fileId + 6, length - 6);
  if (textToShort(number, &id.fileNumber) != FS_OK) id.fileNumber = 0;
  return id;
}

struct Question {
  std::string text;
  unsigned char relatedFile = 0;
  std::int32_t maxRecords = 0;
};

void addQuestionLine(Question& found, const unsigned char* record) {
  // The extra zero byte terminates a line that uses all 64 characters.
  char line[question::textLength + 1] = {};
  std::memcpy(line, record + question::text, question::textLength);
  if (isBlank(line) == 0) found.text.append(line).append("\n");
  // Each line's record overwrites these two, so the values of the last line read are the ones that
  // count.
  found.relatedFile = record[question::relatedFile];
  found.maxRecords = loadCapacity(record, question::maxRecords);
}

// The question of the file from its first record up to its last line; false when there is none.
bool readQuestion(const FileId& id, Question& found) {
  OpenFileHold file((getConfigValue("AFILES") + std::string(questionFileName)).c_str(), 0);
  FileHeader header;
  if (!file.isOpen() || readFileHeader(header, file.slot()) != FS_OK) return false;
  unsigned char key[question::keyLength];
  // The key is the four prefix bytes followed by the file number at offset 4, the same five bytes
  // each question record starts with.
  std::memcpy(key, id.modulePrefix, 4);
  key[question::fileNumber] = static_cast<unsigned char>(id.fileNumber);
  unsigned char record[questionRecordLength];
  std::int32_t at = findFirstByKey(1, header.highWater, key, question::keyLength, record, questionRecordLength, 0,
                                   file.slot(), growthRoutine, 0);
  if (at < 1) return false;
  for (;;) {
    addQuestionLine(found, record);
    // The position moves on only when this was not the last line. Without a "Y" the question also
    // ends at the high-water mark, at a failed read, at a free record or at another file's key,
    // and the lines gathered so far still count.
    if (record[question::lastLineFlag] == 'Y' || ++at > header.highWater) break;
    if (readRecord(record, at, questionRecordLength, file.slot(), false) != FS_OK || isFreeRecord(record) ||
        std::memcmp(record, key, question::keyLength) != 0) {
      break;
    }
  }
  return true;
}

FileExpansionSetup dialogSetup(const Question& found, std::int32_t current, std::int32_t available,
                               std::int32_t needed) {
  FileExpansionSetup setup{
      platform::format("Current Size=%ld", static_cast<long>(current)), found.text, found.maxRecords, current, "", ""};
  // The two texts go together: with nothing needed, both stay empty.
  if (needed > 0) {
    setup.neededText = platform::format("Records Needed=%ld", static_cast<long>(needed));
    setup.availableText = platform::format("Records Available=%ld", static_cast<long>(available));
  }
  return setup;
}

// The file, its related file and its key files, with the capacities the new size gives them.
std::vector<GrowthStep> growthPlan(const FileId& id, const unsigned char* definition, unsigned char relatedFile,
                                   std::int32_t newSize) {
  const auto fileNumber = static_cast<unsigned char>(id.fileNumber);
  std::vector<GrowthStep> plan{{fileNumber, newSize}};
  if (std::strcmp(id.modulePrefix, "JXIN") == 0 && fileNumber == 1) relatedFile = 2;
  if (relatedFile != 0) plan.push_back({relatedFile, newSize});
  for (int k = 0; k < keyFileCount; ++k) {
    const unsigned char keyFile = definition[definitionOffset::keyFiles + 2 * k];
    // The list of key files ends at the first 0 or 255; entries after it are not looked at.
    if (keyFile == 0 || keyFile == 255) break;
    // A new size of 1000 gives each key file 201, and a size of 3 still gives 1.
    plan.push_back({keyFile, newSize / keyFileShare + 1});
  }
  return plan;
}

void restoreRemaining(const Register& reg, const std::vector<GrowthStep>& plan, std::size_t from) {
  for (std::size_t i = from; i < plan.size(); ++i) reg.restoreRequested(plan[i].fileNumber);
}

// The end mark, record capacity + 2, must stay a 32-bit record number.
constexpr std::int32_t largestCapacity = std::numeric_limits<std::int32_t>::max() - 2;

struct Growth {
  std::int32_t oldCapacity;
  std::int32_t newCapacity;
  std::uint16_t recordLength;
};

// Free records from the old capacity + 1 to the new capacity + 1 and the end mark behind them, read back.
bool writeFreeRecords(std::int16_t slot, const Growth& growth) {
  const std::uint16_t length = growth.recordLength;
  // A record shorter than the free mark would let the second memset run past the buffer, and the
  // capacity limit keeps endMark and the loop counter from overflowing.
  if (length < freeMarkLength || growth.newCapacity > largestCapacity) return false;
  std::unique_ptr<unsigned char[]> record(new (std::nothrow) unsigned char[length]);
  if (record == nullptr) return false;
  std::memset(record.get(), 0, length);
  std::memset(record.get(), deletedByte, freeMarkLength);
  // Growing from 100 to 150 writes free records 101 to 151 and the end mark at 152. With equal
  // capacities it still writes one free record and the mark.
  for (std::int32_t number = growth.oldCapacity + 1; number <= growth.newCapacity + 1; ++number) {
    if (writeRecord(record.get(), number, length, slot) != FS_OK) return false;
  }
  const std::int32_t endMark = growth.newCapacity + 2;
  std::memset(record.get(), neverUsedByte, length);
  if (writeRecord(record.get(), endMark, length, slot) != FS_OK) return false;
  // The buffer still holds the mark just written; clearing it makes the comparison below depend on
  // what the read delivers.
  std::memset(record.get(), 0, length);
  if (readRecord(record.get(), endMark, length, slot, false) != FS_OK) return false;
  return std::all_of(record.get(), record.get() + length, [](unsigned char byte) { return byte == neverUsedByte; });
}

// Grows the data file, with record 0 held; answers 0 or the message to show with the file's name.
std::int16_t growDataFile(const std::string& path, const FileId& id, const Growth& growth) {
  // A file that is already open is used through its existing slot, and own then stays empty.
  std::int16_t slot = findOpenFile(id.modulePrefix, id.company, id.fileNumber);
  OpenFileHold own;
  if (slot < 0) {
    if (FileStatus status = own.open(path, exclusiveOpenMode); status != FS_OK) return status;
    slot = own.slot();
  }
  // Declared after own, so it is destroyed before it when the function returns.
  RecordLockHold headerRecord(slot, 0, growth.recordLength, LockWaiting::wait);
  if (!headerRecord.isHeld()) return headerRecord.status();
  if (!writeFreeRecords(slot, growth)) return FS_DISK_FULL;
  FileHeader header;
  // The header is read only now, with record 0 held, and saved last: if writing the new records
  // fails, the old capacity still stands.
  if (FileStatus status = readFileHeader(header, slot); status != FS_OK) return status;
  header.capacity = growth.newCapacity;
  return saveFileHeader(header, slot);
}

// The definition records the completed growth: requested and grown-to capacity the new one.
std::int16_t recordGrowth(Register& reg, std::int32_t at, std::int32_t newCapacity, const std::string& name) {
  // Starts from a fresh copy of the definition, so only the four fields set below change.
  unsigned char record[registerRecordLength];
  FileStatus status = reg.read(at, record);
  if (status == FS_OK) {
    storeCapacity(record, definitionOffset::growthDone, 1);
    storeCapacity(record, definitionOffset::growthOpen, 0);
    storeCapacity(record, definitionOffset::requestedCapacity, newCapacity);
    storeCapacity(record, definitionOffset::grownCapacity, newCapacity);
    status = reg.write(at, record);
  }
  // Closed before showError runs, so the register is not held open during the message.
  reg.close();
  return status == FS_OK ? 0 : showError(growthRoutine, status, name.c_str(), 0, 0);
}

}  // namespace

FileExpansionDialog* setFileExpansionDialog(FileExpansionDialog* dialog) {
  FileExpansionDialog* previous = installedDialog;
  installedDialog = dialog != nullptr ? dialog : &cancelledDialog;
  // The default is reported as nullptr, so a caller can hand the answer back later to restore
  // exactly what was installed.
  return previous == &cancelledDialog ? nullptr : previous;
}

int offerFileGrowth(const char* fileId, std::int32_t available, std::int32_t needed) {
  const FileId id = splitFileId(fileId != nullptr ? fileId : "");
  // Zero also stands for an id whose number could not be read.
  if (id.fileNumber <= 0 || id.fileNumber > 255) return 0;
  Register reg(id.modulePrefix, id.company);
  if (reg.status() != FS_OK) return 0;
  unsigned char definition[registerRecordLength];
  if (reg.find(static_cast<unsigned char>(id.fileNumber), definition) < registerFirstDefinition) return 0;
  Question found;
  if (!readQuestion(id, found)) return 0;
  const std::int32_t current = loadCapacity(definition, definitionOffset::requestedCapacity);
  // The register stays open while the dialog runs, so no one else can write the definition between
  // reading the current size and raising it.
  const std::int32_t newSize = installedDialog->runModal(dialogSetup(found, current, available, needed));
  if (newSize <= 0) return 0;
  const std::vector<GrowthStep> plan = growthPlan(id, definition, found.relatedFile, newSize);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (reg.setRequested(plan[i].fileNumber, plan[i].capacity)) continue;
    // Starts at 0 because no file has been grown yet: a step without a definition cancels the
    // whole plan.
    restoreRemaining(reg, plan, 0);
    return 0;
  }
  // growFile opens the register itself, for writing, and this hold would stand in its way.
  reg.close();
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (growFile(id.modulePrefix, id.company, plan[i].fileNumber) == 0) continue;
    Register again(id.modulePrefix, id.company);
    // Files before step i are grown and keep their new size. If step 1 of three fails, steps 1 and
    // 2 get their old request back.
    if (again.status() == FS_OK) restoreRemaining(again, plan, i);
    return 0;
  }
  return 1;
}

std::int16_t growFile(const char* modulePrefix, const char* company, std::int16_t fileNumber) {
  const std::string name = registerName(modulePrefix, company);
  Register reg(modulePrefix, company);
  if (reg.status() != FS_OK) return showError(growthRoutine, reg.status(), name.c_str(), 0, 0);
  unsigned char record[registerRecordLength];
  const std::int32_t at = reg.find(static_cast<unsigned char>(fileNumber), record);
  // A negative answer means the search failed and find has already shown the message, so only the
  // status is passed on.
  if (at < 0) return static_cast<std::int16_t>(-at);
  if (at < registerFirstDefinition) {
    reg.close();
    return showError(growthRoutine, FS_NOT_REGISTERED, name.c_str(), 0, 0);
  }
  char folder[dataPathSize];
  if (FileStatus status = getDataPath(record[definitionOffset::pathNumber], folder); status != FS_OK) {
    // The register has been held since find, so the record in hand is still current and can be
    // written back.
    reg.restoreRequested(at, record);
    return status;
  }
  const std::int32_t oldCapacity = loadCapacity(record, definitionOffset::grownCapacity);
  // The larger value wins, so a file never shrinks: a key file grown to 500 with a request of 201
  // stays at 500.
  const Growth growth{oldCapacity, std::max(loadCapacity(record, definitionOffset::requestedCapacity), oldCapacity),
                      loadBig16(record + definitionOffset::recordLength)};
  FileId id;
  // Exactly four and two bytes are copied, so the caller's texts must be at least that long.
  std::memcpy(id.modulePrefix, modulePrefix, 4);
  std::memcpy(id.company, company, 2);
  id.fileNumber = fileNumber;
  const std::string dataName = dataFileName(modulePrefix, company, fileNumber);
  if (std::int16_t message = growDataFile(folder + dataName, id, growth); message != 0) {
    reg.restoreRequested(at, record);
    reg.close();
    return showError(growthRoutine, message, dataName.c_str(), 0, 0);
  }
  return recordGrowth(reg, at, growth.newCapacity, name);
}
