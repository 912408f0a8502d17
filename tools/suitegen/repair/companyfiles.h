// A company's data files and their key files as its file register defines them, and one data file's set
// opened through the engine: the register "<AUSER><prefix><company>FR.DAT" (the folder from the engine's
// configuration lookup), each data file in the folder of its path number (the path table JXPATHTB.DAT of the
// AFILES folder), opened with openFileSet so that the engine's field tables build the keys.
//
// Used by `suitegen check` and `suitegen rebuild-keys` only: this is the one part of suitegen that links the
// engine. One thread; the engine's open-file table is process-wide.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "brimla/data/errorhooks.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/filestatus.h"

namespace suitegen::repair {

// Bad input of a command (a wrong argument, a register that cannot be read): one line for the user.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// For the life of a command: every message the engine shows is one line on the stream ("suitegen: message
// N: title: body"), and every file the engine still has open is closed at the end.
class EngineUse : public ErrorDisplay {
 public:
  explicit EngineUse(std::ostream& errors);
  ~EngineUse() override;
  EngineUse(const EngineUse&) = delete;
  EngineUse& operator=(const EngineUse&) = delete;

  void show(const ComposedError& message) override;

 private:
  std::ostream& errors_;
  ErrorDisplay* previous_;
};

// A short English text of a record-layer status, with its number: "file not found (1)".
std::string statusText(FileStatus status);

// One file of the register as the commands need it.
struct RegisteredFile {
  int file = 0;   // 1..254
  char kind = 0;  // 'M' or 'K'
  std::uint16_t recordLength = 0;
  std::int32_t grownCapacity = 0;  // offset 16: the capacity the file has been grown to
  std::uint8_t pathNumber = 0;
  std::vector<int> keyFiles;  // a data file's key-file numbers, in the register's order
};

struct CompanyRegister {
  std::string modulePrefix;           // four characters
  std::string company;                // two characters
  std::string path;                   // the register's path
  std::vector<RegisteredFile> files;  // every definition, in register order

  const RegisteredFile* find(int file) const;
  std::vector<const RegisteredFile*> dataFiles() const;
  // "<prefix><company><nn>.DAT", the name the engine's messages give the file.
  std::string fileName(int file) const;
};

// Checks the prefix (four characters) and company (two, not the template company "00") and reads the
// register; throws InputError with the reason.
CompanyRegister readCompanyRegister(const std::string& modulePrefix, const std::string& company);

// A data file and its key files opened as one file set with the open mode (0 to read beside other
// workstations, 3 exclusively), damaged key files included; closed again when it goes. When the set does not
// open, status() says why and failedFile() names the first of its files that does not open alone with that
// mode (empty when each does).
class OpenDataSet {
 public:
  OpenDataSet(const CompanyRegister& company, const RegisteredFile& dataFile, std::int16_t openMode);
  ~OpenDataSet();
  OpenDataSet(const OpenDataSet&) = delete;
  OpenDataSet& operator=(const OpenDataSet&) = delete;

  bool isOpen() const { return status_ == FS_OK; }
  FileStatus status() const { return status_; }
  const std::string& failedFile() const { return failedFile_; }
  // "its file set does not open: <status>[, at <file>]".
  std::string failureText() const;

  const RegisteredFile& dataFile() const { return dataFile_; }
  std::int16_t dataSlot() const { return dataSlot_; }
  // The key files' slots, in the order of dataFile().keyFiles.
  const std::vector<std::int16_t>& keySlots() const { return keySlots_; }

 private:
  std::string findFailedFile(const CompanyRegister& company, std::int16_t openMode) const;

  const RegisteredFile& dataFile_;
  std::int16_t dataSlot_ = -1;
  std::vector<std::int16_t> keySlots_;
  std::vector<FileRequest> requests_;
  FileStatus status_ = FS_OK;
  std::string failedFile_;
};

}  // namespace suitegen::repair
