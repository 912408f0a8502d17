/*
 * Gathers a register's definitions and contents in memory and turns them into bytes only when
 * files() or write() asks for them. An entry holds what one definition adds: a folder, a data file
 * or index options. define makes it when a folder is given, otherwise the first data or index call
 * does. Keys are drawn from the data file's rows at build time, so rows may still be added after
 * index has been called.
 */
#include "tools/suitegen/registerfiles.h"

#include <algorithm>

#include "tools/suitegen/output.h"

namespace suitegen {

namespace {

constexpr std::string_view kRegisterSuffix = "FR.DAT";

std::string folderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

std::string twoDigits(int number) {
  std::string digits(number < 10 ? "0" : "");
  return digits += std::to_string(number);
}

std::string kindName(char kind) { return kind == 'M' ? "a data file (kind M)" : "a key file (kind K)"; }

}  // namespace

RegisterFiles::RegisterFiles(std::string registerName) : name_(std::move(registerName)) {}

void RegisterFiles::define(const FileDefinition& definition, const std::string& folder) {
  // The register takes the definition first, so when it throws, no entry is left behind for the
  // file.
  register_.define(definition);
  if (!folder.empty()) entries_.push_back({definition.file, folder.back() == '/' ? folder : folder + "/", {}, {}});
}

// All checks come before the push_back, so a call that throws leaves entries_ as it was. The
// reference points into entries_ and holds only until another entry is added.
RegisterFiles::Entry& RegisterFiles::entry(int file, char kind) {
  const FileDefinition* definition = register_.find(file);
  if (definition == nullptr) throw Error("file " + std::to_string(file) + " is not defined");
  if (definition->kind != kind) throw Error("file " + std::to_string(file) + " is not " + kindName(kind));
  stem();  // its data or key file takes its name from the register's
  auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& each) { return each.file == file; });
  if (found != entries_.end()) return *found;
  entries_.push_back({file, folderOf(name_), {}, {}});
  return entries_.back();
}

DataFile& RegisterFiles::data(int file) {
  Entry& found = entry(file, 'M');
  if (!found.data) found.data.emplace(*register_.find(file));
  return *found.data;
}

void RegisterFiles::index(int file, const IndexOptions& options) {
  Entry& found = entry(file, 'K');
  if (found.index) throw Error("the index of file " + std::to_string(file) + " is already given");
  found.index = options;
}

std::string RegisterFiles::stem() const {
  const std::string file = name_.substr(folderOf(name_).size());
  // The suffix is 6 of the 12 characters: "ABCD01FR.DAT" gives "ABCD01". Case matters in the
  // comparison.
  if (file.size() != 12 || file.substr(6) != kRegisterSuffix) {
    throw Error("the register's name " + file + " is not PPPPCCFR.DAT, so it names no data or key file");
  }
  return file.substr(0, 6);
}

std::string RegisterFiles::fileName(int file) const {
  if (register_.find(file) == nullptr) throw Error("file " + std::to_string(file) + " is not defined");
  auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& each) { return each.file == file; });
  // With the register "out/ABCD01FR.DAT", file 7 becomes "out/ABCD0107.DAT", or
  // "keys/ABCD0107.DAT" when its entry has the folder "keys/".
  const std::string folder = found != entries_.end() ? found->folder : folderOf(name_);
  return folder + stem() + twoDigits(file) + ".DAT";
}

std::vector<SuiteFile> RegisterFiles::files() const {
  std::vector<SuiteFile> files{{name_, register_.bytes(), ""}};
  for (const FileDefinition& definition : register_.definitions()) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& each) { return each.file == definition.file; });
    if (found == entries_.end()) continue;
    if (found->data) files.push_back({fileName(definition.file), found->data->bytes(), ""});
    if (found->index) files.push_back({fileName(definition.file), keyFileBytes(definition, *found->index), ""});
  }
  return files;
}

void RegisterFiles::write(const std::filesystem::path& folder) const {
  PendingWrites writes;
  // files() builds every file before the first stage call, so a key file that cannot be loaded
  // throws with nothing staged.
  for (const SuiteFile& file : files()) writes.stage(folder / file.name, file.bytes);
  writes.commit();
}

std::string RegisterFiles::keyFileBytes(const FileDefinition& keyFile, const IndexOptions& options) const {
  try {
    KeyFileShape shape;
    // The record number is part of the key: segments of 6 and 2 bytes and its 4 give a key length
    // of 12.
    shape.keyLength = kRecordNumberLength;
    for (const FieldEntry& segment : keyFile.recordSet1) shape.keyLength += static_cast<std::size_t>(segment.length);
    shape.keysPerNode = options.keysPerNode;
    shape.maxLevels = options.maxLevels;
    shape.capacity = keyFile.fileCapacity();
    shape.recordLength = keyFile.recordLength;
    shape.fill = options.fill;
    KeyFile keys(shape);
    keys.setDamageFlag(options.damageFlag);
    if (const DataFile* data = dataListing(keyFile.file)) {
      for (const std::string& key : data->keys(keyFile)) keys.addKey(key);
    }
    return keys.bytes();
  } catch (const Error& error) {
    // dataListing throws inside this try too, and its message "lists it" needs the file number put
    // in front here.
    throw Error("key file " + std::to_string(keyFile.file) + ": " + error.what());
  }
}

const DataFile* RegisterFiles::dataListing(int keyFile) const {
  const DataFile* found = nullptr;
  for (const Entry& each : entries_) {
    // Definitions without a data file do not count, so several may list one key file while a
    // single one has been given data. The search runs on after a match to find a second.
    if (!each.data) continue;
    for (const KeyFileLink& link : each.data->definition().keyFiles) {
      if (link.file != keyFile) continue;
      if (found != nullptr) throw Error("more than one data file with rows lists it");
      found = &*each.data;
    }
  }
  return found;
}

}  // namespace suitegen
