// Writes a module's file register "FR.DAT" byte by byte from the record layouts (independently of the
// engine), and the data and key files it defines, empty: data files of 20 records, key files with an empty
// index of the shape the definition gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

struct FieldEntry {
  std::int16_t number;
  char key;  // 'P', 'S' or ' '
  char type;
  unsigned char length;
};

struct FileDefinitionSpec {
  unsigned char number;
  char kind = 'M';
  std::uint16_t recordLength = 64;
  unsigned char pathNumber = 0;
  std::vector<std::pair<unsigned char, char>> keyFiles = {};
  std::vector<FieldEntry> headerFields = {};  // record set 1
  std::vector<FieldEntry> dataFields = {};    // record set 2
  std::optional<int> fieldCount = {};         // as stored, when it must differ from the real count
  std::optional<int> holdLength = {};
  char damageFlag = 'N';          // key files
  std::uint32_t capacity = 20;    // of the file written
  std::uint16_t keysPerNode = 4;  // key files: the key length is the header fields' lengths + 4
};

class RegisterWriter {
 public:
  void add(FileDefinitionSpec spec) { files_.push_back(std::move(spec)); }
  bool validityMark = true;
  std::optional<std::int64_t> highWater;

  // The register at registerPath; the files it defines in dataFolder, named prefix + company + "nn.DAT".
  void write(const std::string& registerPath, const std::string& dataFolder, const std::string& prefix,
             const std::string& company) const;

 private:
  std::vector<FileDefinitionSpec> files_;
};

}  // namespace enginetest
