/*
 * Turns a file block of a description into one record file. readOpening() checks the opening line
 * and makeFile() builds the RecordFile from it; after that directive() handles the block's lines
 * one at a time, and finish() returns the bytes. A record line opens fields_, which takes the
 * field directives that follow until a directive of another kind closes it. described_ and
 * headerLines_ remember source lines, so that repeated records and header fields can be refused.
 */
#include "tools/suitegen/recordfileblock.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "tools/suitegen/fielddirectives.h"
#include "tools/suitegen/recordfile.h"
#include "tools/suitegen/settings.h"

namespace suitegen {

namespace {

constexpr std::string_view kFileUsage = "file NAME length BYTES capacity RECORDS [records COUNT]";

struct FileShape {
  std::string name;
  std::size_t length = 0;
  std::uint32_t capacity = 0;
  std::uint32_t records = 0;  // 0: capacity + 1
};

struct FileSetting {
  std::string_view keyword;
  long long lowest;
  long long highest;
};

// The highest capacity is one below the 32-bit limit because record 0 comes on top. Records starts
// at 1, which leaves 0 free to mean that it was not given.
constexpr std::array<FileSetting, 3> kFileSettings = {{
    {"length", 16, 65535},
    {"capacity", 0, 4294967294LL},
    {"records", 1, 4294967295LL},
}};

// The keyword, the name and two pairs make six words, and each further pair keeps the number even.
// That test alone would let "length 80 records 5" through, hence the second usage check. With
// "length 80 capacity 10" the shape has records 0 and the file becomes 11 records, 880 bytes.
FileShape readOpening(const Line& opening) {
  if (opening.words.size() % 2 != 0 || opening.words.size() < 6) throw Error("usage: " + std::string(kFileUsage));
  FileShape shape;
  shape.name = opening.argument(0).text;
  checkFileName(shape.name);
  std::map<std::string_view, long long> values;
  for (std::size_t i = 2; i < opening.words.size(); i += 2) {
    const std::string& key = opening.words[i].text;
    const auto setting = std::find_if(kFileSettings.begin(), kFileSettings.end(),
                                      [&](const FileSetting& candidate) { return candidate.keyword == key; });
    if (setting == kFileSettings.end()) {
      throw Error("unknown file setting '" + key + "' (" + std::string(kFileUsage) + ")");
    }
    if (values.count(setting->keyword) != 0) throw Error("the file setting '" + key + "' is given twice");
    values[setting->keyword] = wholeNumber(opening.words[i + 1], setting->lowest, setting->highest, key);
  }
  if (values.count("length") == 0 || values.count("capacity") == 0) throw Error("usage: " + std::string(kFileUsage));
  shape.length = static_cast<std::size_t>(values["length"]);
  shape.capacity = static_cast<std::uint32_t>(values["capacity"]);
  shape.records = static_cast<std::uint32_t>(values["records"]);  // 0 when not given
  return shape;
}

RecordFile makeFile(const FileShape& shape) {
  RecordFile file(shape.length, shape.capacity);
  // Needs the capacity in place: a count below capacity + 1 throws, while 0 leaves the size to the
  // capacity.
  file.setRecordCount(shape.records);
  return file;
}

struct HeaderField {
  std::string_view keyword;
  void (RecordFile::*set)(std::int64_t);
};

// Ties each keyword to its setter. Here "capacity" changes the number written in the header, not
// the size of the file.
constexpr std::array<HeaderField, 4> kHeaderFields = {{
    {"next-free", &RecordFile::setNextFree},
    {"active", &RecordFile::setActiveCount},
    {"capacity", &RecordFile::setHeaderCapacity},
    {"high-water", &RecordFile::setHighWater},
}};

constexpr std::string_view kHeaderUsage = "header [next-free N] [active N] [capacity N] [high-water N]";

class RecordFileBlock final : public Block {
 public:
  explicit RecordFileBlock(const FileShape& shape) : name_(shape.name), file_(makeFile(shape)) {}

  void directive(const Line& line) override {
    const std::string& keyword = line.keyword();
    if (RecordFields::isFieldDirective(keyword)) {
      if (!fields_) throw Error("'" + keyword + "' belongs inside a record (record N before it)");
      fields_->apply(line);
      return;
    }
    // Closes the open record even when the directive is a header line, so fields after it need a
    // new record line.
    fields_.reset();
    if (keyword == "record") {
      openRecord(line);
    } else if (keyword == "header") {
      applyHeaderDirective(line, file_, headerLines_);
    } else if (keyword == "deleted") {
      markFree(line, &RecordFile::markDeleted);
    } else if (keyword == "never-used") {
      markFree(line, &RecordFile::markNeverUsed);
    } else {
      throw Error("unknown directive '" + keyword + "' in a file block");
    }
  }

  std::vector<SuiteFile> finish() override { return {{name_, file_.bytes(), ""}}; }

 private:
  // Cannot wrap, as a file has at least record 0. Records behind the capacity are included and may
  // be described too.
  std::uint32_t lastRecord() const { return file_.recordCount() - 1; }

  // Claims records first to last for the line; each record is described once.
  void describeOnce(std::uint32_t first, std::uint32_t last, int line) {
    for (const Described& earlier : described_) {
      // Two ranges overlap when each starts no later than the other ends. With 5-9 claimed, a new
      // 8-12 meets it, and the larger start, 8, is the first record they share.
      if (first <= earlier.last && earlier.first <= last) {
        throw Error("record " + std::to_string(std::max(first, earlier.first)) + " is already described at line " +
                    std::to_string(earlier.line));
      }
    }
    described_.push_back({first, last, line});
  }

  void openRecord(const Line& line) {
    if (line.words.size() != 2 && line.words.size() != 3) throw Error("usage: record N [deleted|never-used]");
    const auto number = static_cast<std::uint32_t>(wholeNumber(line.argument(0), 0, lastRecord(), "record"));
    std::optional<std::string> state;
    if (line.words.size() == 3) {
      state = line.argument(1).text;
      if (*state != "deleted" && *state != "never-used") throw Error("usage: record N [deleted|never-used]");
      if (number == 0) throw Error("record 0 holds the file header and cannot be free");
    }
    // Claimed before the file is touched, so a repeated record leaves the earlier contents alone.
    describeOnce(number, number, line.number);
    Record& record = file_.record(number);
    if (!state) {
      fields_.emplace(record, 0, "");
      return;
    }
    (file_.*(*state == "deleted" ? &RecordFile::markDeleted : &RecordFile::markNeverUsed))(number, FreeMark::FirstSix);
    // The record was marked in its first six bytes just above, and its other bytes are zero.
    // Fields must stay behind those six, or the record would no longer read as free.
    fields_.emplace(record, kFreeMarkLength, "hold the free mark");
  }

  void markFree(const Line& line, void (RecordFile::*mark)(std::uint32_t, FreeMark)) {
    const FreeRecords free = readFreeDirective(line, lastRecord());
    describeOnce(free.first, free.last, line.number);
    // The extent is passed explicitly because default arguments do not apply through a member
    // pointer. The size limit keeps last far below the 32-bit maximum, so the loop ends.
    for (std::uint32_t number = free.first; number <= free.last; ++number) (file_.*mark)(number, free.extent);
  }

  std::string name_;
  RecordFile file_;
  struct Described {
    std::uint32_t first;
    std::uint32_t last;
    int line;
  };
  std::vector<Described> described_;
  std::map<std::string, int> headerLines_;  // header field, line
  std::optional<RecordFields> fields_;      // the record whose fields follow
};

}  // namespace

// The caller keeps lines from one directive to the next; with a fresh map, a field repeated on a
// later header line would go unnoticed.
void applyHeaderDirective(const Line& line, RecordFile& file, std::map<std::string, int>& lines) {
  readHeaderLine(line, std::span<const HeaderField>(kHeaderFields), lines, kHeaderUsage,
                 [&](const HeaderField& field, long long value) { (file.*(field.set))(value); });
}

// For "deleted 4-6 six" the result is first 4, last 6 and FirstSix; without the last word the mark
// covers whole records.
FreeRecords readFreeDirective(const Line& line, std::uint32_t lastRecord) {
  const std::string usage = "usage: " + line.keyword() + " N[-M] [six]";
  if (line.words.size() != 2 && line.words.size() != 3) throw Error(usage);
  if (line.words.size() == 3 && line.argument(1).text != "six") throw Error(usage);
  // With record 0 alone the range below would be 1 to 0, so this case gets its own message.
  if (lastRecord == 0) throw Error("the file has no record but record 0");
  const auto [first, last] = recordRange(line.argument(0), 1, lastRecord);
  return {first, last, line.words.size() == 3 ? FreeMark::FirstSix : FreeMark::WholeRecord};
}

std::unique_ptr<Block> openRecordFileBlock(const Line& opening) {
  return std::make_unique<RecordFileBlock>(readOpening(opening));
}

}  // namespace suitegen
