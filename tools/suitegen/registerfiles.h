// A module's file register together with the data files and key files of its definitions, as one set of
// files: the register [FOLDER/]PPPPCCFR.DAT and, for each definition given one, its data file (kind M:
// rows, or empty) or its key file (kind K: loaded in bulk from the rows of the one data file with a data
// file whose key files list it; empty when there is none). Each is named FOLDER + PPPPCC + the two-digit
// file number + ".DAT", FOLDER being the register's unless the definition is given its own. A definition
// given neither makes no file. This is what a description's `register` block makes.
//
// Plain values owned by the caller; one thread at a time. Misuse throws suitegen::Error and changes nothing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/suitegen/block.h"
#include "tools/suitegen/datafile.h"
#include "tools/suitegen/keyfile.h"
#include "tools/suitegen/register.h"

namespace suitegen {

// How a key file is loaded (see keyfile.h); the key length is its key fields' total plus 4, the record
// length and capacity the definition's.
struct IndexOptions {
  std::size_t keysPerNode = 0;         // 2..11
  std::size_t maxLevels = kMaxLevels;  // 1..8
  std::size_t fill = 0;                // 0: keys per node
  char damageFlag = kUsableIndex;
};

class RegisterFiles {
 public:
  // The register's name, relative to the folder the files are written to. A name other than PPPPCCFR.DAT
  // makes a register, but no data or key file can go with it.
  explicit RegisterFiles(std::string registerName);

  // Validity mark, order, capacity, company records and header fields of the register.
  Register& fileRegister() { return register_; }
  const Register& fileRegister() const { return register_; }

  // Defines a file in the register (Register::define); folder is where its data or key file goes, the
  // register's folder when empty.
  void define(const FileDefinition& definition, const std::string& folder = "");

  // The data file of a kind-M definition, made empty by the first call; rows added to it are written.
  DataFile& data(int file);
  // Gives a kind-K definition its key file, loaded when the files are made; once per definition.
  void index(int file, const IndexOptions& options);

  // The name of a defined file's data or key file.
  std::string fileName(int file) const;
  // The register, then the data and key files in the order their definitions were defined. Throws, naming
  // the key file, when one cannot be loaded from its rows.
  std::vector<SuiteFile> files() const;
  // Writes every file below the folder (made when missing), all or none.
  void write(const std::filesystem::path& folder) const;

 private:
  struct Entry {
    int file = 0;
    std::string folder;
    std::optional<DataFile> data;
    std::optional<IndexOptions> index;
  };
  Entry& entry(int file, char kind);
  std::string stem() const;
  std::string keyFileBytes(const FileDefinition& keyFile, const IndexOptions& options) const;
  const DataFile* dataListing(int keyFile) const;

  std::string name_;
  Register register_;
  std::vector<Entry> entries_;
};

}  // namespace suitegen
