/*
 * Turns a company's file register into plain definitions and opens one data file with its key
 * files as a set through the engine. An OpenDataSet keeps a reference to a definition inside the
 * CompanyRegister, so the register must outlive the set and its list must not change meanwhile.
 * The set gives the engine pointers to its own slot fields, and the same request list serves to
 * open and to close it. An unusable register ends in an InputError, while a set that does not open
 * only keeps its status and the name of the file at fault.
 */
#include "tools/suitegen/repair/companyfiles.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>

#include "brimla/data/configlookup.h"
#include "brimla/data/datapath.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "brimla/data/holdguards.h"
#include "brimla/data/recordio.h"

namespace suitegen::repair {

namespace {

// The mark is looked for in record 0, the register's header record, before any definition is
// believed.
constexpr int kValidityMarkOffset = 111;
constexpr char kValidityMark = '!';

namespace definition = definitionOffset;

// Decodes one definition record. The multi-byte numbers are big-endian on disk, so they go through
// the load functions instead of a cast.
RegisteredFile definitionOf(const unsigned char* record) {
  RegisteredFile file;
  file.file = record[0];
  file.kind = static_cast<char>(record[definition::kind]);
  file.recordLength = loadBig16(record + definition::recordLength);
  file.grownCapacity = static_cast<std::int32_t>(loadBig32(record + definition::grownCapacity));
  file.pathNumber = record[definition::pathNumber];
  // Key-file numbers stand in every second byte, and the first 0 or 255 ends the list: with 12,
  // 13, 0 in those bytes the file has key files 12 and 13, and later pairs are not looked at.
  for (int pair = 0; pair < keyFileCount; ++pair) {
    const int number = record[definition::keyFiles + 2 * pair];
    if (number == 0 || number == 255) break;
    file.keyFiles.push_back(number);
  }
  return file;
}

// The lines of a message body joined by blanks.
std::string oneLine(const std::string& text) {
  // Carriage returns vanish and a run of line ends gives one blank, so "Disk\r\n\r\nfull\n"
  // becomes "Disk full"; the blank left by the last line end is trimmed after the loop.
  std::string line;
  for (const char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (!line.empty() && line.back() != ' ') line += ' ';
      continue;
    }
    line += c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

// The stream reference is declared first and so is bound before the engine learns of this object
// and can call show().
EngineUse::EngineUse(std::ostream& errors) : errors_(errors), previous_(setErrorDisplay(this)) {}

EngineUse::~EngineUse() {
  // Closing comes before the old display is put back, so a message raised while files close still
  // reaches the stream.
  endfio();
  setErrorDisplay(previous_);
}

void EngineUse::show(const ComposedError& message) {
  errors_ << "suitegen: message " << message.number << ": " << oneLine(message.title);
  if (const std::string body = oneLine(message.body); !body.empty()) errors_ << ": " << body;
  errors_ << '\n';
}

std::string statusText(FileStatus status) {
  static const std::map<FileStatus, const char*> texts = {
      {FS_NOT_FOUND, "file not found"},
      {FS_DISK_FULL, "disk full"},
      {FS_SHORT_READ, "end of file"},
      {FS_LOCKED, "open or locked by another workstation"},
      {FS_FILE_ERROR, "file error"},
      {FS_TOO_MANY_FILES, "too many open files"},
      {FS_NO_MEMORY, "out of memory"},
      {FS_INDEX_DAMAGED, "key file damaged"},
      {FS_NO_FIELD, "a key field is missing"},
      {FS_NOT_REGISTERED, "not in the register"},
      {FS_BAD_PATH, "bad path"},
  };
  // A status without a text still shows its number, as "status (n)".
  const auto found = texts.find(status);
  return std::string(found != texts.end() ? found->second : "status") + " (" + std::to_string(status) + ")";
}

// Answers null for an unregistered number. The pointer leads into `files` and is good only while
// that vector is unchanged.
const RegisteredFile* CompanyRegister::find(int file) const {
  const auto found = std::find_if(files.begin(), files.end(), [&](const RegisteredFile& f) { return f.file == file; });
  return found != files.end() ? &*found : nullptr;
}

std::vector<const RegisteredFile*> CompanyRegister::dataFiles() const {
  std::vector<const RegisteredFile*> data;
  for (const RegisteredFile& file : files) {
    if (file.kind == 'M') data.push_back(&file);
  }
  return data;
}

std::string CompanyRegister::fileName(int file) const {
  char name[16];
  // Two digits are a minimum, not a limit: file 7 gives "07.DAT" and file 123 gives "123.DAT".
  std::snprintf(name, sizeof name, "%02d.DAT", file);
  return modulePrefix + company + name;
}

CompanyRegister readCompanyRegister(const std::string& modulePrefix, const std::string& company) {
  if (modulePrefix.size() != 4) throw InputError("the module prefix '" + modulePrefix + "' is not four characters");
  if (company.size() != 2) throw InputError("the company '" + company + "' is not two characters");
  if (company == "00") throw InputError("company 00 is the template company, which has no files of its own");
  CompanyRegister result{
      modulePrefix, company, std::string(getConfigValue("AUSER")) + modulePrefix + company + "FR.DAT", {}};
  OpenFileHold slot;
  if (const FileStatus status = slot.open(result.path, 0); status != FS_OK) {
    throw InputError("cannot open the register " + result.path + ": " + statusText(status));
  }
  unsigned char record[registerRecordLength];
  if (const FileStatus status = readRecord(record, 0, registerRecordLength, slot.slot(), false); status != FS_OK) {
    throw InputError("cannot read the register " + result.path + ": " + statusText(status));
  }
  if (record[kValidityMarkOffset] != kValidityMark) {
    throw InputError(result.path + " is not a file register: it lacks the validity mark \"!\"");
  }
  // Record 0 has just been read as a plain record, and the high-water mark in it bounds the walk,
  // inclusive: definitions beyond it are not read.
  const FileHeader header = FileHeader::fromBytes(record);
  for (std::int32_t number = registerFirstDefinition; number <= header.highWater; ++number) {
    // One unreadable definition fails the whole register, since a list with a gap would pass for
    // complete.
    if (const FileStatus status = readRecord(record, number, registerRecordLength, slot.slot(), false);
        status != FS_OK) {
      throw InputError("cannot read record " + std::to_string(number) + " of the register " + result.path + ": " +
                       statusText(status));
    }
    // Only definitions of record set 0 count, and free records are passed over.
    if (record[definition::recordSet] == 0 && !isFreeRecord(record)) result.files.push_back(definitionOf(record));
  }
  return result;
}

// The key slots get their full size before the body runs, because the requests hold pointers to
// the elements; growing the vector later would leave them dangling. For the same reason the class
// cannot be copied.
OpenDataSet::OpenDataSet(const CompanyRegister& company, const RegisteredFile& dataFile, std::int16_t openMode)
    : dataFile_(dataFile), keySlots_(dataFile.keyFiles.size(), -1) {
  requests_.push_back({static_cast<std::int16_t>(dataFile.file), openMode, &dataSlot_});
  for (std::size_t i = 0; i < dataFile.keyFiles.size(); ++i) {
    requests_.push_back({static_cast<std::int16_t>(dataFile.keyFiles[i]), openMode, &keySlots_[i]});
  }
  // The list is passed without a length, so this empty request marks its end for opening and
  // closing alike.
  requests_.push_back({0, 0, nullptr});
  const std::int16_t answer =
      openFileSet(company.modulePrefix.c_str(), company.company.c_str(), requests_.data(), 1, 0, 1, 0);
  // The engine answers a failure as the negated status, and 0 stays FS_OK.
  status_ = static_cast<FileStatus>(-answer);
  if (status_ != FS_OK) failedFile_ = findFailedFile(company, openMode);
}

OpenDataSet::~OpenDataSet() {
  // A set that did not open has nothing to close here, so its list is not handed back to the
  // engine.
  if (isOpen()) closeFileList(requests_.data());
}

std::string OpenDataSet::failureText() const {
  return "its file set does not open: " + statusText(status_) + (failedFile_.empty() ? "" : ", at " + failedFile_);
}

// Tries the files one at a time, the data file first and then the key files in register order,
// because the set's status does not tell which file caused it. A number the register does not
// define is named at once, as it has no path number to look in. The answer is empty when each file
// opens alone, for instance when the cause has gone by then.
std::string OpenDataSet::findFailedFile(const CompanyRegister& company, std::int16_t openMode) const {
  std::vector<int> numbers{dataFile_.file};
  numbers.insert(numbers.end(), dataFile_.keyFiles.begin(), dataFile_.keyFiles.end());
  for (const int number : numbers) {
    const RegisteredFile* file = company.find(number);
    if (file == nullptr) return company.fileName(number);
    char folder[dataPathSize];
    getDataPath(file->pathNumber, folder);
    OpenFileHold probe;
    if (probe.open(std::string(folder) + company.fileName(number), openMode) != FS_OK) {
      return company.fileName(number);
    }
  }
  return "";
}

}  // namespace suitegen::repair
