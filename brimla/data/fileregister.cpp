/*
 * Opens, shares and closes the numbered data files that a module uses for one company. openFileSet
 * first takes entries already in fileTable; for the rest FileSetOpener reads the definitions from
 * the register into work entries, opens the files and moves them into the table as its last step,
 * so a failed call leaves no half-described entry. Later calls find an entry by prefix, company
 * and number, and useCount holds the number of requests using it. The register is closed before
 * the data files are opened. closeFileList gives back one use per request, while endfio closes
 * whatever the count.
 */
#include "brimla/data/fileregister.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "brimla/data/configlookup.h"
#include "brimla/data/datapath.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/filetable.h"
#include "brimla/data/recordio.h"
#include "platform/core/cformat.h"

namespace {

constexpr int routineFileSet = 102;
constexpr int routineMemory = 18;
constexpr int validityMarkOffset = 111;
// Twenty-three entries of six bytes from offset 4 end at byte 141, short of the count at 146, so a
// count held to this limit keeps FieldLoader::add inside the record.
constexpr int fieldEntriesPerRecord = 23;
constexpr int fieldEntryLength = 6;
constexpr int keyHeaderLength = 32;
constexpr int damageFlagOffset = 28;

namespace definition = definitionOffset;
namespace fieldRecord {
constexpr int recordSet = 1;
constexpr int sequence = 2;
constexpr int entries = 4;
constexpr int usedEntries = 146;
}  // namespace fieldRecord

// Decides which file failureText names: dataFile gives the data file, the other two the register.
enum class Stage { registerFile, definition, dataFile };

// One file of the set while it is being loaded, before it moves into the open-file table.
struct WorkEntry {
  unsigned char fileNumber = 0;
  std::int16_t openMode = 0;
  std::uint16_t recordLength = 0;
  char kind = 0;
  unsigned char pathNumber = 0;
  KeyFileRef keyFiles[keyFileCount];
  std::unique_ptr<FieldDescriptor[]> fieldTable;
  // Stays null for kind 'K'. For 'M' the record's bytes come first and the hold bytes follow from
  // recordLength on.
  std::unique_ptr<unsigned char[]> recordBlock;
  std::string folder;      // where its data file lies
  std::int16_t slot = -1;  // the table entry taken for it
};

// fileNumber is 0 when the failure concerns the register or the whole list rather than one file.
struct Failure {
  FileStatus status;
  unsigned char fileNumber;
  Stage stage;
};

// Both conditions count: "00" without allowTemplate is refused by readDefinitions, and
// allowTemplate with another company still opens real files.
bool isTemplate(const char* company, BYTE allowTemplate) {
  return allowTemplate != 0 && std::strncmp(company, "00", 2) == 0;
}

// Prefix and company are compared as fixed-width texts of four and two characters, the same widths
// that moveIntoTable copies.
bool entryMatches(const FileTableEntry& entry, const char* modulePrefix, const char* company, std::int16_t number) {
  return !entry.isFree() && entry.fileNumber == number && std::strncmp(entry.modulePrefix, modulePrefix, 4) == 0 &&
         std::strncmp(entry.company, company, 2) == 0;
}

std::int16_t findSetEntry(const char* modulePrefix, const char* company, std::int16_t number) {
  for (std::int16_t slot = 0; slot < fileTableSize; ++slot) {
    if (entryMatches(fileTable[slot], modulePrefix, company, number)) return slot;
  }
  return -1;
}

// Stores the slot of every request still without one that is open for the module and company, raising the
// entry's use count; answers whether every request has its slot.
bool shareOpenEntries(const char* modulePrefix, const char* company, FileRequest* requests) {
  bool all = true;
  for (FileRequest* request = requests; request->fileNumber != 0; ++request) {
    // A filled slot is passed over, so the second call, made by publish, does not count an already
    // shared file twice.
    if (*request->slot >= 0) continue;
    std::int16_t slot = findSetEntry(modulePrefix, company, request->fileNumber);
    if (slot < 0) {
      // A miss does not end the loop: files further down are still shared, which leaves collect
      // only those that have to be opened.
      all = false;
      continue;
    }
    *request->slot = slot;
    ++fileTable[slot].useCount;
  }
  return all;
}

// Gives back the uses that a failed call took and forgets its slots.
void unshare(FileRequest* requests) {
  // Lowers the count without closeFile. A slot set at this point belongs to an entry that was in
  // use before the call, so its count stays above zero; files opened by the failed call have been
  // closed by ~FileSetOpener.
  for (FileRequest* request = requests; request->fileNumber != 0; ++request) {
    if (*request->slot >= 0 && fileTable[*request->slot].useCount > 0) --fileTable[*request->slot].useCount;
    *request->slot = -1;
  }
}

// Lets a request list name one file twice: collect loads it once, with the first request's
// openMode, and publish gives both requests the same slot and one use each.
bool alreadyListed(const std::vector<WorkEntry>& work, std::int16_t fileNumber) {
  for (const WorkEntry& entry : work) {
    if (entry.fileNumber == fileNumber) return true;
  }
  return false;
}

// The register being read, closed when it goes.
class RegisterFile {
 public:
  RegisterFile() = default;
  ~RegisterFile() { close(); }
  RegisterFile(const RegisterFile&) = delete;
  RegisterFile& operator=(const RegisterFile&) = delete;

  // When the read or the mark check fails, slot_ stays set and the destructor closes the file.
  FileStatus open(const std::string& path, BYTE allowTemplate) {
    if (FileStatus status = openFile(path.c_str(), 0, slot_); status != FS_OK) return status;
    unsigned char record[registerRecordLength];
    if (FileStatus status = readRecord(record, 0, registerRecordLength, slot_, false); status != FS_OK) {
      return status;
    }
    header_ = FileHeader::fromBytes(record);
    // Any non-zero allowTemplate skips the mark, whatever the company is.
    if (allowTemplate == 0 && record[validityMarkOffset] != '!') return MSG_REGISTER_UNMARKED;
    return FS_OK;
  }
  void close() {
    if (slot_ >= 0) closeFile(slot_);
    slot_ = -1;
  }
  std::int16_t slot() const { return slot_; }
  std::int32_t highWater() const { return header_.highWater; }

 private:
  std::int16_t slot_ = -1;
  FileHeader header_;
};

// Lays out the field entries of one field-definition record into the work entry's table.
class FieldLoader {
 public:
  FieldLoader(WorkEntry& entry, int fieldCount, int holdLength)
      : entry_(entry), fieldCount_(fieldCount), holdLength_(holdLength) {}

  FileStatus add(const unsigned char* record) {
    const unsigned char recordSet = record[fieldRecord::recordSet];
    if (recordSet != 1 && recordSet != 2) return FS_FILE_ERROR;
    // Record sets 1 and 2 lay their fields over the same record block, so sequence 0 takes both
    // offsets back to the start. A record with a higher sequence carries on where the one before
    // it stopped.
    if (record[fieldRecord::sequence] == 0) {
      dataCursor_ = 0;
      holdCursor_ = 0;
    }
    int used = loadBig16(record + fieldRecord::usedEntries);
    if (used > fieldEntriesPerRecord) used = fieldEntriesPerRecord;
    for (int i = 0; i < used; ++i) {
      if (FileStatus status = addEntry(recordSet, record + fieldRecord::entries + i * fieldEntryLength);
          status != FS_OK) {
        return status;
      }
    }
    return FS_OK;
  }

  // Ends the table behind the last loaded field. addEntry stops loaded_ at fieldCount_, and the
  // array has one place more than that, so this write always fits.
  void finish() { entry_.fieldTable[loaded_] = FieldDescriptor{}; }

 private:
  // An entry holds the field number in bytes 0 and 1 (big-endian), the key kind in 2, the type in
  // 3 and the length in 4.
  FileStatus addEntry(unsigned char recordSet, const unsigned char* bytes) {
    if (loaded_ >= fieldCount_) return FS_FILE_ERROR;  // more fields than the definition counts
    FieldDescriptor& field = entry_.fieldTable[loaded_];
    field = FieldDescriptor{};
    field.fieldNumber = static_cast<std::int16_t>(loadBig16(bytes));
    field.recordSet = recordSet;
    field.type = static_cast<char>(bytes[3]);
    field.length = bytes[4];
    // Key files have no record block, so their fields get a number, type and length but no
    // addresses.
    if (entry_.kind == 'M') {
      if (FileStatus status = place(field, static_cast<char>(bytes[2])); status != FS_OK) return status;
    }
    ++loaded_;
    return FS_OK;
  }

  // Gives the field its bytes in the record and, for key kind 'P' or 'S', a second area behind the
  // record. With a record length of 100 and two key fields of 4 and 10 bytes, data starts at 0 and
  // 4 and hold at 100 and 104; a further field of 90 bytes would end at 104 and answers
  // FS_FILE_ERROR.
  FileStatus place(FieldDescriptor& field, char keyKind) {
    if (dataCursor_ + field.length > entry_.recordLength) return FS_FILE_ERROR;
    field.data = entry_.recordBlock.get() + dataCursor_;
    dataCursor_ += field.length;
    if (keyKind != 'P' && keyKind != 'S') return FS_OK;
    if (holdCursor_ + field.length > holdLength_) return FS_FILE_ERROR;
    // Kind 'S' is stored as 'N'; a field of neither kind has returned above with the default flag.
    field.keyFlag = keyKind == 'P' ? 'P' : 'N';
    field.hold = entry_.recordBlock.get() + entry_.recordLength + holdCursor_;
    holdCursor_ += field.length;
    return FS_OK;
  }

  WorkEntry& entry_;
  int fieldCount_;
  int holdLength_;
  int loaded_ = 0;
  int dataCursor_ = 0;
  int holdCursor_ = 0;
};

// Builds the work entry of the definition at record `at` (in record) from the register.
FileStatus loadFileDefinition(const RegisterFile& reg, std::int32_t at, const unsigned char* record,
                              WorkEntry& entry) {
  // Taken as signed, so a stored value of 0x8000 or more turns negative and is refused below; the
  // record length stays unsigned.
  const int fieldCount = static_cast<std::int16_t>(loadBig16(record + definition::fieldCount));
  const int holdLength = static_cast<std::int16_t>(loadBig16(record + definition::holdLength));
  entry.recordLength = loadBig16(record + definition::recordLength);
  entry.kind = static_cast<char>(record[definition::kind]);
  entry.pathNumber = record[definition::pathNumber];
  if (entry.kind != 'M' && entry.kind != 'K') return FS_FILE_ERROR;
  // These numbers size the allocations and bound the field layout, so they are checked before
  // either happens.
  if (fieldCount < 0 || holdLength < 0 || entry.recordLength < fileHeaderSize) return FS_FILE_ERROR;
  // The extra place is for the end entry that FieldLoader::finish writes.
  entry.fieldTable.reset(new (std::nothrow) FieldDescriptor[static_cast<std::size_t>(fieldCount) + 1]);
  if (entry.fieldTable == nullptr) {
    showError(routineMemory, FS_NO_MEMORY, "", 0, 0);
    return FS_NO_MEMORY;
  }
  if (entry.kind == 'M') {
    // Record and hold area are one zeroed allocation. The field table points into it, and those
    // addresses survive moveIntoTable because only the owning pointer moves, not the bytes.
    const std::size_t blockLength = std::size_t{entry.recordLength} + static_cast<std::size_t>(holdLength);
    entry.recordBlock.reset(new (std::nothrow) unsigned char[blockLength]());
    if (entry.recordBlock == nullptr) {
      showError(routineMemory, MSG_NO_RECORD_BLOCK, "", 0, 0);
      return FS_NO_MEMORY;
    }
  }
  for (int k = 0; k < keyFileCount; ++k) {
    entry.keyFiles[k] = {record[definition::keyFiles + 2 * k],
                         static_cast<char>(record[definition::keyFiles + 2 * k + 1])};
  }
  FieldLoader fields(entry, fieldCount, holdLength);
  unsigned char next[registerRecordLength];
  // The register is sorted by file number and then by second byte, so the field records directly
  // follow their definition. With the definition at record 3 and fields in 4 and 5, the loop ends
  // at 6 when that record is free or carries another file number, or earlier if highWater is 5.
  for (std::int32_t number = at + 1; number <= reg.highWater(); ++number) {
    if (FileStatus status = readRecord(next, number, registerRecordLength, reg.slot(), false); status != FS_OK) {
      return status;
    }
    if (isFreeRecord(next) || next[0] != entry.fileNumber) break;
    if (FileStatus status = fields.add(next); status != FS_OK) return status;
  }
  fields.finish();
  return FS_OK;
}

// The definition record of a file number into record: its record number, 0 when there is none (after showing
// notFoundMessage, routine 102; 0 shows nothing), or a negated read status.
std::int32_t searchDefinition(const RegisterFile& reg, unsigned char fileNumber, unsigned char* record,
                              std::int16_t notFoundMessage) {
  // Second byte 0 picks the definition itself; the field records of the same number carry 1 or 2
  // there.
  const unsigned char key[2] = {fileNumber, 0};
  return searchSortedFile(registerFirstDefinition, reg.highWater(), key, 2, record, registerRecordLength, 0,
                          reg.slot(), routineFileSet, notFoundMessage);
}

// Every key file that a data file's list names is defined, as a key file (kind 'K').
FileStatus checkKeyFileList(const RegisterFile& reg, const WorkEntry& entry) {
  for (const KeyFileRef& key : entry.keyFiles) {
    // A list shorter than the array ends with number 0 or 255.
    if (key.fileNumber == 0 || key.fileNumber == 255) break;
    unsigned char record[registerRecordLength];
    // Asks for no message of its own, since a missing key file becomes FS_FILE_ERROR and is
    // reported by openFileSet.
    const std::int32_t found = searchDefinition(reg, key.fileNumber, record, 0);
    if (found < 0) return static_cast<FileStatus>(-found);
    if (found == 0 || record[definition::kind] != 'K') return FS_FILE_ERROR;
  }
  return FS_OK;
}

// Fills the entry from the register and, for a data file, checks the key files it names without
// opening them. The search result has three meanings: a record number above 0, 0 for no
// definition, and a negated status, so -5 is answered as FS_SHORT_READ.
FileStatus findDefinition(const RegisterFile& reg, WorkEntry& entry) {
  unsigned char record[registerRecordLength];
  std::int32_t found = searchDefinition(reg, entry.fileNumber, record, FS_NOT_REGISTERED);
  if (found < 1) return found < 0 ? static_cast<FileStatus>(-found) : FS_NOT_REGISTERED;
  if (FileStatus status = loadFileDefinition(reg, found, record, entry); status != FS_OK) return status;
  return entry.kind == 'M' ? checkKeyFileList(reg, entry) : FS_OK;
}

// Waits while another workstation updates the key file (it holds record 0 meanwhile).
FileStatus keyFileDamage(std::int16_t slot) {
  unsigned char header[keyHeaderLength];
  if (FileStatus status = readRecord(header, 0, keyHeaderLength, slot, true); status != FS_OK) return status;
  // Only 'N' counts as undamaged; any other byte fails the set unless skipIndexCheck is set.
  return header[damageFlagOffset] == 'N' ? FS_OK : FS_INDEX_DAMAGED;
}

std::int16_t reserveEntry() {
  for (std::int16_t slot = 0; slot < fileTableSize; ++slot) {
    if (fileTable[slot].isFree()) {
      // Marked at once, so the next reservation of the same set finds a different entry.
      fileTable[slot].fileMark = fileReservedMark;
      return slot;
    }
  }
  return -1;
}

// The folder of a work entry's data file; the template set opens no file and needs none.
FileStatus resolveFolder(WorkEntry& entry, const char* company, BYTE allowTemplate) {
  if (isTemplate(company, allowTemplate)) return FS_OK;
  char folder[dataPathSize];
  if (FileStatus status = getDataPath(entry.pathNumber, folder); status != FS_OK) return status;
  entry.folder = folder;
  return FS_OK;
}

// The open-file entry of one work entry: the data file opened, or a reservation for the template set.
FileStatus openWorkEntry(WorkEntry& entry, const char* modulePrefix, const char* company, BYTE allowTemplate) {
  if (isTemplate(company, allowTemplate)) {
    entry.slot = reserveEntry();
    return entry.slot < 0 ? FS_TOO_MANY_FILES : FS_OK;
  }
  // Prefix "ABCD", company "01" and file 7 give "ABCD0107.DAT" behind the folder, which has to
  // bring its own separator.
  std::string path =
      platform::format("%s%.4s%.2s%02d.DAT", entry.folder.c_str(), modulePrefix, company, entry.fileNumber);
  return openFile(path.c_str(), entry.openMode, entry.slot);
}

// Needs an entry whose slot is already taken. Setting kind turns that slot into a counted one:
// from then on closeFile lowers useCount and closes only at zero.
void moveIntoTable(WorkEntry& entry, const char* modulePrefix, const char* company) {
  FileTableEntry& target = fileTable[entry.slot];
  target.fieldTable = std::move(entry.fieldTable);
  target.recordBlock = std::move(entry.recordBlock);
  target.recordLength = entry.recordLength;
  target.fileNumber = entry.fileNumber;
  std::strncpy(target.modulePrefix, modulePrefix, 4);
  std::strncpy(target.company, company, 2);
  target.kind = entry.kind;
  target.openMode = static_cast<std::uint16_t>(entry.openMode);
  std::copy(std::begin(entry.keyFiles), std::end(entry.keyFiles), std::begin(target.keyFiles));
  target.currentRecord = -1;
  // Starts at 0 because publish next calls shareOpenEntries, which adds one use for each request.
  target.useCount = 0;
  entry.slot = -1;  // the table owns it now
}

// Carries one openFileSet call from the unshared requests to published table entries. Until
// publish, the work entries own the slots and the destructor closes them; their kind in the table
// is still 0, so closeFile closes them without looking at a use count.
class FileSetOpener {
 public:
  FileSetOpener(const char* modulePrefix, const char* company, FileRequest* requests, BYTE allowTemplate)
      : prefix_(modulePrefix), company_(company), requests_(requests), allowTemplate_(allowTemplate) {}
  ~FileSetOpener() {
    for (WorkEntry& entry : work_) {
      if (entry.slot >= 0) closeFile(entry.slot);
    }
  }
  FileSetOpener(const FileSetOpener&) = delete;
  FileSetOpener& operator=(const FileSetOpener&) = delete;

  // Steps after the sharing of open entries; a failure leaves the opened files to the destructor.
  bool run(BYTE skipIndexCheck, Failure& failure) {
    // Each step uses what the one before it stored in work_, and the first failure ends the chain
    // with failure filled in. publish comes last because it cannot fail and gives up ownership.
    return collect(failure) && readDefinitions(failure) && openFiles(failure) &&
           (skipIndexCheck != 0 || checkKeyFiles(failure)) && publish();
  }

 private:
  bool fail(Failure& failure, FileStatus status, unsigned char fileNumber, Stage stage) {
    failure = {status, fileNumber, stage};
    return false;
  }

  bool collect(Failure& failure) {
    for (FileRequest* request = requests_; request->fileNumber != 0; ++request) {
      if (*request->slot >= 0 || alreadyListed(work_, request->fileNumber)) continue;
      // Counts different files that still have to be opened, not requests: shared and repeated
      // ones were passed over above, and the 26th new file fails.
      if (work_.size() == fileSetLimit) return fail(failure, FS_TOO_MANY_FILES, 0, Stage::registerFile);
      try {
        work_.emplace_back();
      } catch (const std::bad_alloc&) {
        showError(routineMemory, FS_NO_MEMORY, "", 0, 0);
        return fail(failure, FS_NO_MEMORY, 0, Stage::registerFile);
      }
      work_.back().fileNumber = static_cast<unsigned char>(request->fileNumber);
      work_.back().openMode = request->openMode;
    }
    return true;
  }

  bool readDefinitions(Failure& failure) {
    // Refuses company "00" before any register is opened unless the caller admitted the template.
    if (!isTemplate(company_, allowTemplate_) && std::strncmp(company_, "00", 2) == 0) {
      return fail(failure, FS_NOT_REGISTERED, 0, Stage::registerFile);
    }
    std::string path =
        platform::format("%s%.4s%.2sFR.DAT", getConfigValue(isTemplate(company_, allowTemplate_) ? "AFILES" : "AUSER"),
                         prefix_, company_);
    // Closed on leaving this method, on failure too, so its table slot is free again when
    // openFiles looks for slots.
    RegisterFile reg;
    if (FileStatus status = reg.open(path, allowTemplate_); status != FS_OK) {
      return fail(failure, status, 0, Stage::registerFile);
    }
    for (WorkEntry& entry : work_) {
      if (FileStatus status = findDefinition(reg, entry); status != FS_OK) {
        return fail(failure, status, entry.fileNumber, Stage::definition);
      }
    }
    return true;
  }

  bool openFiles(Failure& failure) {
    // All folders are resolved before the first file is opened, so a bad path number fails with
    // nothing to close.
    for (WorkEntry& entry : work_) {
      if (FileStatus status = resolveFolder(entry, company_, allowTemplate_); status != FS_OK) {
        return fail(failure, status, entry.fileNumber, Stage::definition);
      }
    }
    for (WorkEntry& entry : work_) {
      if (FileStatus status = openWorkEntry(entry, prefix_, company_, allowTemplate_); status != FS_OK) {
        return fail(failure, status, entry.fileNumber, Stage::dataFile);
      }
    }
    return true;
  }

  bool checkKeyFiles(Failure& failure) {
    for (WorkEntry& entry : work_) {
      // Reserved entries of the template set have no file whose header could be read.
      if (entry.kind == 'M' || fileTable[entry.slot].isReserved()) continue;
      if (FileStatus status = keyFileDamage(entry.slot); status != FS_OK) {
        return fail(failure, status, entry.fileNumber, Stage::dataFile);
      }
    }
    return true;
  }

  bool publish() {
    // All entries get their identity first, because shareOpenEntries finds them by prefix, company
    // and number.
    for (WorkEntry& entry : work_) moveIntoTable(entry, prefix_, company_);
    shareOpenEntries(prefix_, company_, requests_);
    return true;
  }

  const char* prefix_;
  const char* company_;
  FileRequest* requests_;
  BYTE allowTemplate_;
  std::vector<WorkEntry> work_;
};

std::string failureText(const Failure& failure, const char* modulePrefix, const char* company) {
  if (failure.stage == Stage::dataFile) {
    return platform::format("%.4s%.2s%02d.DAT", modulePrefix, company, failure.fileNumber);
  }
  return platform::format("%.4s%.2sFR.DAT", modulePrefix, company);
}

}  // namespace

std::int16_t openFileSet(const char* modulePrefix, const char* company, FileRequest* requests, BYTE noThrow,
                         BYTE report, BYTE skipIndexCheck, BYTE allowTemplate) {
  // shareOpenEntries and collect take a slot of 0 or more as settled, so leftovers in the caller's
  // variables must be cleared first.
  for (FileRequest* request = requests; request->fileNumber != 0; ++request) *request->slot = -1;
  if (shareOpenEntries(modulePrefix, company, requests)) return FS_OK;
  Failure failure{FS_OK, 0, Stage::registerFile};
  {
    // The inner block ends the opener before the failure is reported, so files opened by this call
    // are already closed when the message appears.
    FileSetOpener opener(modulePrefix, company, requests, allowTemplate);
    if (opener.run(skipIndexCheck, failure)) return FS_OK;
  }
  unshare(requests);
  const std::int16_t shown = failure.status == -1 ? MSG_UNKNOWN_STATUS : failure.status;
  if (noThrow == 0 || report != 0) {
    showError(routineFileSet, shown, failureText(failure, modulePrefix, company).c_str(), 0, 0);
  }
  // FS_NOT_REGISTERED (37), for example, is answered as -37; the caller's other open files stay
  // open on this path.
  if (noThrow != 0) return static_cast<std::int16_t>(-failure.status);
  endfio();
  // The exception keeps the caller's request pointer, so the list has to outlive the handler's use
  // of it. All its slots are -1 by now.
  throw filopnExcept(-failure.status, requests);
}

std::int16_t closeFileList(FileRequest* requests) {
  for (FileRequest* request = requests; request->fileNumber != 0; ++request) {
    const std::int16_t slot = *request->slot;
    // Passes over requests that were not opened and slots that no longer hold the requested file,
    // such as those emptied by endfio, where the number is 255.
    if (!isValidSlot(slot) || fileTable[slot].fileNumber != request->fileNumber) continue;
    if (fileTable[slot].useCount <= 1) releaseSlotLocks(slot);
    closeFile(slot);
  }
  for (FileRequest* request = requests; request->fileNumber != 0; ++request) *request->slot = -1;
  return FS_OK;
}

void endfio() {
  fileIoReady = 0;
  for (std::int16_t slot = 0; slot < fileTableSize; ++slot) {
    if (fileTable[slot].isFree()) continue;
    // Without this, closeFile would only take one use from a shared entry and leave it open.
    fileTable[slot].useCount = 0;
    closeFile(slot);
  }
}
