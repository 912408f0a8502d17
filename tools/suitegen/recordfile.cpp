/*
 * Builds a record file in memory as a sparse map of described records and turns it into bytes on
 * demand. Length, capacity and requested count fix the size, and their setters check it against
 * the limit before storing anything. record() creates or returns a record, whose put methods all
 * end in putBytes(), the one place where bounds and the header area are checked. bytes() fills the
 * gaps with never-used records and lays the header, computed or explicit, over record 0.
 */
#include "tools/suitegen/recordfile.h"

#include <algorithm>

#include "tools/suitegen/output.h"

namespace suitegen {

Record::Record(std::size_t length, std::size_t firstFieldByte)
    : bytes_(length, '\0'), firstFieldByte_(firstFieldByte) {}

Record& Record::putBytes(std::size_t offset, std::string_view bytes) {
  // Nothing to store, so the offset is not checked; at offset 0 the subtraction below would wrap
  // around.
  if (bytes.empty()) return *this;
  const std::size_t last = offset + bytes.size() - 1;
  if (offset + bytes.size() > bytes_.size()) {
    throw Error("bytes " + std::to_string(offset) + "-" + std::to_string(last) + " lie beyond the record length " +
                std::to_string(bytes_.size()));
  }
  // firstFieldByte_ is 16 for record 0 and 0 for the others, where this test cannot fail.
  if (offset < firstFieldByte_) {
    throw Error("bytes 0-" + std::to_string(firstFieldByte_ - 1) + " of record 0 hold the file header");
  }
  bytes_.replace(offset, bytes.size(), bytes);
  return *this;
}

Record& Record::fill(std::size_t offset, std::size_t width, char byte) {
  return putBytes(offset, std::string(width, byte));
}

Record& Record::putText(std::size_t offset, std::size_t width, std::string_view utf8) {
  return putTextBytes(offset, width, windows1252(utf8));
}

Record& Record::putTextBytes(std::size_t offset, std::size_t width, std::string_view windows1252Text) {
  return putBytes(offset, padded(windows1252Text, width));
}

Record& Record::putU8(std::size_t offset, long long value) { return putBytes(offset, byteValue(value)); }

Record& Record::putI16(std::size_t offset, long long value) { return putBytes(offset, big16(value)); }

Record& Record::putI32(std::size_t offset, long long value) { return putBytes(offset, big32(value)); }

Record& Record::putDouble(std::size_t offset, double value) { return putBytes(offset, littleDouble(value)); }

Record& Record::putDay(std::size_t offset, int year, int month, int day) {
  return putDayNumber(offset, dayNumber(year, month, day));
}

Record& Record::putDayNumber(std::size_t offset, std::int32_t day) { return putI32(offset, day); }

Record& Record::putFixed(std::size_t offset, double value) { return putFixedUnits(offset, fixedUnits(value)); }

Record& Record::putFixedUnits(std::size_t offset, std::int32_t tenThousandths) {
  return putI32(offset, tenThousandths);
}

// Reads six bytes without a length check; records made by RecordFile have at least 16. A freshly
// described record is all zero and so counts as in use.
bool Record::isFree() const {
  const std::string_view mark(bytes_.data(), kFreeMarkLength);
  return mark == std::string(kFreeMarkLength, kDeletedByte) || mark == std::string(kFreeMarkLength, kNeverUsedByte);
}

RecordFile::RecordFile(std::size_t recordLength, std::uint32_t capacity) : length_(0), capacity_(0) {
  // The length comes first, because setCapacity() multiplies by length_; while that is still 0,
  // its size check would let every capacity through.
  setRecordLength(recordLength);
  setCapacity(capacity);
}

void RecordFile::setRecordLength(std::size_t length) {
  if (!records_.empty()) throw Error("the record length cannot change once records are described");
  if (length < kFileHeaderLength || length > 65535) {
    throw Error("a record length of " + std::to_string(length) + " is outside 16-65535");
  }
  // Added in 64 bits, since the highest 32-bit capacity plus one would wrap to 0.
  checkSize(std::max<std::uint64_t>(requestedCount_, std::uint64_t{capacity_} + 1), length);
  length_ = length;
}

// Records already described are not looked at here. Lowering the capacity can leave some past the
// end, which bytes() then refuses.
void RecordFile::setCapacity(std::uint32_t capacity) {
  checkSize(std::max<std::uint64_t>(requestedCount_, std::uint64_t{capacity} + 1), length_);
  capacity_ = capacity;
}

void RecordFile::setRecordCount(std::uint32_t count) {
  if (count != 0 && count < std::uint64_t{capacity_} + 1) {
    throw Error(std::to_string(count) + " records cannot hold a capacity of " + std::to_string(capacity_));
  }
  checkSize(count, length_);
  requestedCount_ = count;
}

std::uint32_t RecordFile::recordCount() const {
  return static_cast<std::uint32_t>(std::max<std::uint64_t>(requestedCount_, std::uint64_t{capacity_} + 1));
}

// A file of exactly 256 MiB passes. With records of at least 16 bytes this allows at most 16777216
// of them, so recordCount() fits its 32-bit result.
void RecordFile::checkSize(std::uint64_t records, std::size_t length) const {
  if (records * length > kMaxFileBytes) {
    throw Error("a file of " + std::to_string(records) + " records of " + std::to_string(length) +
                " bytes is larger than suitegen writes (256 MiB)");
  }
}

void RecordFile::checkNumber(std::uint32_t number) const {
  if (number >= recordCount()) {
    throw Error("record " + std::to_string(number) + " lies beyond the file's " + std::to_string(recordCount()) +
                " records");
  }
}

Record& RecordFile::record(std::uint32_t number) {
  checkNumber(number);
  const std::size_t firstFieldByte = number == 0 ? kFileHeaderLength : 0;
  // try_emplace() builds a zeroed record only for a new number; a known one comes back with its
  // contents. Map references stay valid while other records are added.
  return records_.try_emplace(number, length_, firstFieldByte).first->second;
}

const Record* RecordFile::findRecord(std::uint32_t number) const {
  const auto found = records_.find(number);
  return found == records_.end() ? nullptr : &found->second;
}

void RecordFile::mark(std::uint32_t number, FreeMark mark, char byte) {
  if (number == 0) throw Error("record 0 holds the file header and cannot be free");
  Record& marked = record(number);
  marked.fill(0, mark == FreeMark::WholeRecord ? length_ : kFreeMarkLength, byte);
}

void RecordFile::markNeverUsed(std::uint32_t number, FreeMark mark) { this->mark(number, mark, kNeverUsedByte); }

void RecordFile::markDeleted(std::uint32_t number, FreeMark mark) { this->mark(number, mark, kDeletedByte); }

namespace {

// Checks a header value when it is set, so that a bad one fails in the setter and not later in
// bytes(). The converted bytes are dropped.
std::int64_t headerField(std::int64_t value) {
  big32(value);  // throws when the value has no 32-bit form
  return value;
}

}  // namespace

void RecordFile::setNextFree(std::int64_t value) { nextFree_ = headerField(value); }
void RecordFile::setActiveCount(std::int64_t value) { activeCount_ = headerField(value); }
void RecordFile::setHeaderCapacity(std::int64_t value) { headerCapacity_ = headerField(value); }
void RecordFile::setHighWater(std::int64_t value) { highWater_ = headerField(value); }

// A record that was not described is free, matching the never-used bytes that bytes() writes for
// it.
bool RecordFile::isFree(std::uint32_t number) const {
  const auto found = records_.find(number);
  return found == records_.end() || found->second.isFree();
}

// Counts down, so the last free record met is the lowest. With capacity 4 and records 1 and 3 in
// use, nextFree goes from 5 to 4 and then 2, activeCount ends at 2 and highWater at 3. Records
// behind the capacity are left out, and capacity 0 skips the loop.
FileHeader RecordFile::computedHeader() const {
  FileHeader header;
  header.capacity = capacity_;
  header.nextFree = std::int64_t{capacity_} + 1;
  for (std::uint32_t number = capacity_; number >= 1; --number) {
    if (isFree(number)) {
      header.nextFree = number;
    } else {
      ++header.activeCount;
      header.highWater = std::max<std::int64_t>(header.highWater, number);
    }
  }
  return header;
}

FileHeader RecordFile::header() const {
  FileHeader header = computedHeader();
  header.nextFree = nextFree_.value_or(header.nextFree);
  header.activeCount = activeCount_.value_or(header.activeCount);
  header.capacity = headerCapacity_.value_or(header.capacity);
  header.highWater = highWater_.value_or(header.highWater);
  return header;
}

std::string RecordFile::bytes() const {
  const std::uint32_t count = recordCount();
  // Catches records stranded by a lowered capacity or count; the loop below would drop them
  // silently. The map is sorted, so checking the highest is enough.
  if (!records_.empty() && records_.rbegin()->first >= count) checkNumber(records_.rbegin()->first);
  std::string file;
  file.reserve(std::size_t{count} * length_);
  const FileHeader fields = header();
  std::string recordZero = records_.count(0) != 0 ? records_.at(0).bytes() : std::string(length_, '\0');
  // Replaces just the first 16 bytes, so fields put into record 0 behind them are kept.
  recordZero.replace(0, kFileHeaderLength,
                     big32(fields.nextFree) + big32(fields.activeCount) + big32(fields.capacity) +
                         big32(fields.highWater));
  file += recordZero;
  for (std::uint32_t number = 1; number < count; ++number) {
    const auto found = records_.find(number);
    file += found != records_.end() ? found->second.bytes() : std::string(length_, kNeverUsedByte);
  }
  return file;
}

// bytes() finishes before writeWhole() starts, so a description that throws leaves the disk
// untouched.
void RecordFile::write(const std::filesystem::path& path) const { writeWhole(path, bytes()); }

}  // namespace suitegen
