// A record file as the suite stores it, built in memory and written whole: fixed-length records numbered
// from 0, record n at byte n x length, the 16-byte FileHeader at the start of record 0, free records
// marked by their first six bytes (0xFF deleted, 0x1A never used). Records that are not described are
// never used (all 0x1A); described ones start as zero bytes and take fields at byte offsets.
//
// The header is computed from the records unless a field of it is set explicitly (to write a damaged
// one). Objects are plain values owned by the caller; one thread at a time. Every misuse (a field past the
// record, a record past the file, a field over the header, a value without a stored form) throws
// suitegen::Error, and the failed call changes nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tools/suitegen/encoding.h"

namespace suitegen {

constexpr std::size_t kFileHeaderLength = 16;
// The bytes that tell a free record from one in use.
constexpr std::size_t kFreeMarkLength = 6;
constexpr char kDeletedByte = static_cast<char>(0xFF);
constexpr char kNeverUsedByte = static_cast<char>(0x1A);
// The largest file suitegen writes; a description asking for more is taken as a mistake.
constexpr std::uint64_t kMaxFileBytes = 256ull << 20;

struct FileHeader {
  std::int64_t nextFree = 0;     // where the search for a free record starts
  std::int64_t activeCount = 0;  // records in use
  std::int64_t capacity = 0;     // highest record number that may hold data
  std::int64_t highWater = 0;    // highest record number in use
};

// How much of a free record its mark covers: the whole record, or the first six bytes with the
// record's other bytes kept (zero bytes when it had none).
enum class FreeMark { WholeRecord, FirstSix };

// One record's bytes. Record 0 keeps its first 16 bytes for the header: fields there throw.
class Record {
 public:
  Record(std::size_t length, std::size_t firstFieldByte);

  Record& putBytes(std::size_t offset, std::string_view bytes);
  Record& fill(std::size_t offset, std::size_t width, char byte);
  // UTF-8 text stored in Windows-1252, padded with blanks to the width.
  Record& putText(std::size_t offset, std::size_t width, std::string_view utf8);
  // Windows-1252 bytes padded with blanks to the width.
  Record& putTextBytes(std::size_t offset, std::size_t width, std::string_view windows1252Text);
  Record& putU8(std::size_t offset, long long value);
  Record& putI16(std::size_t offset, long long value);
  Record& putI32(std::size_t offset, long long value);
  Record& putDouble(std::size_t offset, double value);
  Record& putDay(std::size_t offset, int year, int month, int day);
  // A day number as it is (0: no date).
  Record& putDayNumber(std::size_t offset, std::int32_t day);
  Record& putFixed(std::size_t offset, double value);
  Record& putFixedUnits(std::size_t offset, std::int32_t tenThousandths);

  const std::string& bytes() const { return bytes_; }
  // Free by the suite's rule: the first six bytes all 0xFF or all 0x1A.
  bool isFree() const;

 private:
  std::string bytes_;
  std::size_t firstFieldByte_;
};

class RecordFile {
 public:
  // Length 16 to 65535 bytes; records 1 to capacity hold data.
  RecordFile(std::size_t recordLength, std::uint32_t capacity);

  // Only while no record is described.
  void setRecordLength(std::size_t length);
  std::size_t recordLength() const { return length_; }
  void setCapacity(std::uint32_t capacity);
  std::uint32_t capacity() const { return capacity_; }
  // Records in the file, record 0 included; at least capacity + 1, which is also what 0 asks for.
  void setRecordCount(std::uint32_t count);
  std::uint32_t recordCount() const;

  // The record, in use from now on; record 0 is the file's own part behind the header.
  Record& record(std::uint32_t number);
  // The record when it was described (in use or marked free), else none.
  const Record* findRecord(std::uint32_t number) const;
  void markNeverUsed(std::uint32_t number, FreeMark mark = FreeMark::WholeRecord);
  void markDeleted(std::uint32_t number, FreeMark mark = FreeMark::WholeRecord);

  // Explicit header fields, written as given instead of the computed ones; -2147483648..4294967295.
  void setNextFree(std::int64_t value);
  void setActiveCount(std::int64_t value);
  void setHeaderCapacity(std::int64_t value);
  void setHighWater(std::int64_t value);

  // From the records 1 to capacity: the lowest free one (capacity + 1 when none is), the number in use,
  // the capacity and the highest in use (0 when none is).
  FileHeader computedHeader() const;
  // The computed header with the explicit fields put in.
  FileHeader header() const;

  // The whole file.
  std::string bytes() const;
  // Writes the file under a temporary name in the same folder and renames it into place.
  void write(const std::filesystem::path& path) const;

 private:
  void checkNumber(std::uint32_t number) const;
  void checkSize(std::uint64_t records, std::size_t length) const;
  void mark(std::uint32_t number, FreeMark mark, char byte);
  bool isFree(std::uint32_t number) const;

  std::size_t length_;
  std::uint32_t capacity_;
  std::uint32_t requestedCount_ = 0;  // with records behind the capacity; 0 for capacity + 1
  std::map<std::uint32_t, Record> records_;
  std::optional<std::int64_t> nextFree_;
  std::optional<std::int64_t> activeCount_;
  std::optional<std::int64_t> headerCapacity_;
  std::optional<std::int64_t> highWater_;
};

}  // namespace suitegen
