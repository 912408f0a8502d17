/*
 * Rebuilds key files in three passes over all chosen data files: open every set, build every new
 * content in memory, then write. A Rebuild carries one data file through the passes: build()
 * surveys the records and fills it by way of newKeyFile() and shapeOf(), and write() only copies
 * out what it holds. Trouble while building travels as a BuildFailure, gaining the file's name on
 * the way, and ends the command before the first write. The sets stay open from the first pass to
 * the end, so the records surveyed are still those the new keys describe when they are written.
 */
#include "tools/suitegen/repair/keyrebuild.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <ostream>

#include "brimla/data/keyfile.h"
#include "brimla/data/recordio.h"
#include "tools/suitegen/btreecheck.h"
#include "tools/suitegen/encoding.h"
#include "tools/suitegen/keyfile.h"
#include "tools/suitegen/repair/companyfiles.h"
#include "tools/suitegen/repair/recordsurvey.h"

namespace suitegen::repair {

namespace {

std::string n(std::int64_t value) { return std::to_string(value); }

// A failure to build a file's new contents: nothing is written.
class BuildFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole replacement image of one key file, with the slot it goes to and the text reported once
// it is written.
struct NewKeyFile {
  std::int16_t slot = -1;
  std::string bytes;
  std::string summary;
};

// One data file's set, open exclusively, with the contents that replace its key files and header.
struct Rebuild {
  // Held by pointer because a set cannot be moved, its requests pointing at its own slots, while a
  // Rebuild moves into and within the vector.
  std::unique_ptr<OpenDataSet> set;
  std::string name;
  std::vector<NewKeyFile> keyFiles;
  ::FileHeader header;
  std::string headerSummary;
};

// Keys per node and maximum levels from the stored header, when it reads for the registered key length
// and the record length.
bool headerShape(const ::IndexHeader& header, std::size_t keyLength, std::size_t recordLength, KeyFileShape& shape) {
  // Any value out of range rejects the header's shape as a whole, and `shape` is then left
  // untouched, so the caller falls back for both numbers and never mixes the two sources. The
  // ranges are tested before the node length is worked out from them.
  if (header.keyLength != keyLength || header.keysPerNode < minKeysPerNode || header.keysPerNode > maxKeysPerNode ||
      header.maxLevels < 1 || header.maxLevels > maxIndexLevels ||
      indexNodeLength(header.keyLength, header.keysPerNode) > recordLength) {
    return false;
  }
  shape.keysPerNode = header.keysPerNode;
  shape.maxLevels = header.maxLevels;
  return true;
}

// The shape of the rebuilt key file; throws BuildFailure when none fits.
KeyFileShape shapeOf(std::int16_t slot, const std::string& stored, const RegisteredFile* definition) {
  KeyFileShape shape;
  // The key length comes from the registered key fields, not from the stored header, which may be
  // the damaged part; the header is only compared with it.
  const int keyLength = registeredKeyLength(slot);
  if (keyLength < minKeyLength || keyLength > maxKeyLength) {
    throw BuildFailure("its register fields give a key of " + n(keyLength) + " bytes, not 5 to 80");
  }
  shape.keyLength = static_cast<std::size_t>(keyLength);
  shape.recordLength = fileTable[slot].recordLength;
  // This also rules out a record length of zero before the division further down.
  if (shape.recordLength < static_cast<std::size_t>(indexHeaderSize)) {
    throw BuildFailure("a record of " + n(std::int64_t(shape.recordLength)) + " bytes cannot hold the header");
  }
  ::IndexHeader header;
  const bool hasHeader = stored.size() >= static_cast<std::size_t>(indexHeaderSize);
  if (hasHeader) header = ::IndexHeader::fromBytes(reinterpret_cast<const unsigned char*>(stored.data()));
  // A file too short for a header is treated like one whose header does not read. The test for it
  // comes first, so an unfilled header is not examined.
  if (!hasHeader || !headerShape(header, shape.keyLength, shape.recordLength, shape)) {
    shape.keysPerNode = maxKeysPerNode;
    // Starts from the largest node and drops one key at a time until the node fits the record. The
    // loop stops just below the minimum, which the check after it takes as the sign that nothing
    // fitted.
    while (shape.keysPerNode >= static_cast<std::size_t>(minKeysPerNode) &&
           indexNodeLength(keyLength, static_cast<int>(shape.keysPerNode)) > shape.recordLength) {
      --shape.keysPerNode;
    }
    shape.maxLevels = maxIndexLevels;
    if (shape.keysPerNode < static_cast<std::size_t>(minKeysPerNode)) {
      throw BuildFailure("a record of " + n(std::int64_t(shape.recordLength)) + " bytes holds fewer than two keys of " +
                         n(keyLength) + " bytes");
    }
  }
  const std::uint64_t records = stored.size() / shape.recordLength;
  // Record 0 is the header, so capacity 50 needs 51 records: with 51 in the file 50 < 51 holds and
  // the header's capacity stays, with 50 it does not and the register's is taken. This test is
  // apart from the shape test, so a header refused for its shape can still supply the capacity.
  if (hasHeader && header.capacity >= 1 && std::uint64_t(header.capacity) < records) {
    shape.capacity = static_cast<std::uint32_t>(header.capacity);
  } else if (definition != nullptr && definition->grownCapacity >= 1) {
    shape.capacity = static_cast<std::uint32_t>(definition->grownCapacity);
  } else {
    throw BuildFailure("neither its header nor the register gives a capacity of 1 or more");
  }
  return shape;
}

// Builds the image for the key file at `index`, a position shared by the set's key slots, the
// definition's key-file numbers and the survey's key lists. It changes nothing on disk.
NewKeyFile newKeyFile(const CompanyRegister& company, const OpenDataSet& set, std::size_t index,
                      const RecordSurvey& survey) {
  NewKeyFile result;
  result.slot = set.keySlots()[index];
  std::string stored;
  // The old image is needed twice: its header may supply shape and capacity, and its tail is
  // carried over below.
  if (const FileStatus status = readKeyFileImage(result.slot, stored); status != FS_OK) {
    throw BuildFailure("cannot be read: " + statusText(status));
  }
  try {
    const KeyFileShape shape = shapeOf(result.slot, stored, company.find(set.dataFile().keyFiles[index]));
    KeyFile keyFile(shape);
    for (const auto& [key, record] : survey.keys[index]) keyFile.addKey(key);
    const KeyFile::Tree tree = keyFile.tree();
    result.bytes = keyFile.bytes();
    // Bytes beyond the new image are kept: with a new image of 4096 bytes and a stored file of
    // 4097, the last stored byte is appended.
    if (stored.size() > result.bytes.size()) result.bytes += stored.substr(result.bytes.size());
    result.summary = counted(keyFile.keyCount(), "key") + " in " + counted(tree.nodes, "node") + ", " +
                     counted(tree.levels, "level") + " (" + n(std::int64_t(shape.keysPerNode)) + " keys a node, " +
                     n(std::int64_t(shape.maxLevels)) + " levels at most, capacity " + n(shape.capacity) + ")";
  } catch (const Error& failure) {
    // An error of the key file builder, such as keys that do not fit, becomes a BuildFailure so
    // that build() can put the file's name before it.
    throw BuildFailure(failure.what());
  }
  return result;
}

std::string headerText(const ::FileHeader& header) {
  return "next-free " + n(header.nextFree) + ", active count " + n(header.activeCount) + ", capacity " +
         n(header.capacity) + ", high-water mark " + n(header.highWater);
}

// Builds the new contents of one open set; throws BuildFailure naming the file.
void build(const CompanyRegister& company, Rebuild& rebuild) {
  const OpenDataSet& set = *rebuild.set;
  RecordSurvey survey;
  if (const FileStatus status = surveyRecords(set, survey); status != FS_OK) {
    throw BuildFailure(rebuild.name + ": its header cannot be read: " + statusText(status));
  }
  // A negative capacity means the survey walked no records, so its counts and keys are empty and
  // must not be used.
  if (survey.capacity < 0) {
    throw BuildFailure(rebuild.name + ": neither its header's capacity " + n(survey.header.capacity) +
                       " nor the register's " + n(set.dataFile().grownCapacity) + " fits the file of " +
                       counted(survey.fileRecords, "record"));
  }
  // A record that cannot be read or keyed would be missing from the new key files without a word,
  // so one problem is enough to refuse the file. Only the first is reported.
  if (!survey.problems.empty()) throw BuildFailure(rebuild.name + ": " + survey.problems.front());
  for (std::size_t k = 0; k < set.keySlots().size(); ++k) {
    const std::string keyName = getFileName(set.keySlots()[k]).GetString();
    try {
      rebuild.keyFiles.push_back(newKeyFile(company, set, k, survey));
    } catch (const BuildFailure& failure) {
      throw BuildFailure(keyName + ": " + failure.what());
    }
  }
  // Taken from the survey and not from the stored header, whose old values appear only in the
  // summary.
  rebuild.header = survey.corrected();
  rebuild.headerSummary = headerText(rebuild.header) + " (was " + headerText(survey.header) + ")";
}

// Writes the new contents of one set; answers false after reporting a failure.
bool write(const Rebuild& rebuild, std::ostream& out, std::ostream& errors) {
  for (const NewKeyFile& keyFile : rebuild.keyFiles) {
    const std::string name = getFileName(keyFile.slot).GetString();
    if (const FileStatus status = writeKeyFileImage(keyFile.slot, keyFile.bytes); status != FS_OK) {
      errors << "suitegen: " << name << ": cannot be written: " << statusText(status) << '\n';
      return false;
    }
    out << name << ": rebuilt from " << rebuild.name << ": " << keyFile.summary << '\n';
  }
  if (const FileStatus status = saveFileHeader(rebuild.header, rebuild.set->dataSlot()); status != FS_OK) {
    errors << "suitegen: " << rebuild.name << ": its header cannot be written: " << statusText(status) << '\n';
    return false;
  }
  out << rebuild.name << ": header " << rebuild.headerSummary << '\n';
  return true;
}

// The data files to rebuild: the one named, or all; throws InputError for a number that is not a data file.
std::vector<const RegisteredFile*> chosenFiles(const CompanyRegister& company, std::span<const std::string> rest) {
  if (rest.empty()) return company.dataFiles();
  int number = 0;
  const std::string& text = rest.front();
  // The whole argument must be a number: "12x" stops before its end and is refused, as are an
  // empty text and a number too large for an int.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  const RegisteredFile* file =
      error == std::errc{} && end == text.data() + text.size() ? company.find(number) : nullptr;
  if (file == nullptr || file->kind != 'M') {
    throw InputError("'" + text + "' is not the number of a data file of " + company.path);
  }
  return {file};
}

}  // namespace

int rebuildKeysCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& errors) {
  if (arguments.size() != 2 && arguments.size() != 3) {
    errors << "usage: suitegen rebuild-keys PREFIX COMPANY [FILE]\n";
    return 2;
  }
  // Declared before the register and the rebuilds, so it is destroyed after them: the sets close
  // themselves first, then the engine closes whatever is left.
  const EngineUse engine(errors);
  // Must outlive `rebuilds`, whose sets refer to definitions in it. `files` points into it as
  // well, so it is not assigned again after the files are chosen.
  CompanyRegister company;
  std::vector<const RegisteredFile*> files;
  try {
    company = readCompanyRegister(arguments[0], arguments[1]);
    files = chosenFiles(company, arguments.subspan(2));
  } catch (const InputError& bad) {
    errors << "suitegen: " << bad.what() << '\n';
    return 2;
  }
  std::vector<Rebuild> rebuilds;
  for (const RegisteredFile* file : files) {
    Rebuild rebuild;
    rebuild.name = company.fileName(file->file);
    // Mode 3 opens exclusively. Each set is kept while the next ones open, so a later refusal is
    // met before anything has been built or written.
    rebuild.set = std::make_unique<OpenDataSet>(company, *file, 3);
    if (!rebuild.set->isOpen()) {
      const OpenDataSet& set = *rebuild.set;
      // For a lock the file in use matters more to the user than the data file it belongs to, so
      // that one is named when it is known.
      if (set.status() == FS_LOCKED && !set.failedFile().empty()) {
        errors << "suitegen: " << set.failedFile() << " cannot be opened exclusively: " << statusText(set.status());
      } else {
        errors << "suitegen: " << rebuild.name << ": " << set.failureText();
      }
      errors << "; nothing was rebuilt\n";
      return 1;
    }
    rebuilds.push_back(std::move(rebuild));
  }
  try {
    // All sets are built before the first is written, so a failure in the last one leaves the
    // earlier ones unchanged too.
    for (Rebuild& rebuild : rebuilds) build(company, rebuild);
  } catch (const BuildFailure& failure) {
    errors << "suitegen: " << failure.what() << "; nothing was rebuilt\n";
    return 1;
  }
  for (const Rebuild& rebuild : rebuilds) {
    if (!write(rebuild, out, errors)) return 1;
  }
  return 0;
}

}  // namespace suitegen::repair
