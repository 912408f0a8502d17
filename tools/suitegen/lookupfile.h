// The suite's lookup definition files, built in memory and written whole: the shared "JXLOOKUP.DAT" and a
// user's own "<prefix><company>LU.DAT" have one format.
//
// 566-byte records, integers big-endian. Record 0: the big-endian int32 at offset 8 is the number of the last
// definition record (the count unless set), the version text at offset 72 (at most 5 bytes, NUL-padded).
// Records 1 on: one definition each, in the order added:
//   0 prefix (5, NUL-padded), 5 data file, 6 kind, 7 index files (5 bytes), 12 key fields (5 x int16),
//   22 key types, 27 key justifications, 32 key widths, 37 key lengths (5 bytes each), 47 key titles
//   (5 x 26, NUL-padded), 178 display fields (10 x int16), 198 display types, 208 justifications, 218 widths,
//   228 lengths, 248 decimals (10 bytes each), 258 display titles (10 x 26), 518 owner file, 520 next-link
//   field, 522 first-link field (int16), 524 key pixel widths (5 x int16), 534 display pixel widths
//   (10 x int16), 554 dialog width (int16); every other byte zero.
// A prefix of 5 or a title of 26 characters fills its field with no NUL (as damaged files may). Unset
// columns are zero bytes (field 0, type and justification NUL).
// Plain values owned by the caller, one thread at a time; a misuse throws suitegen::Error and changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace suitegen {

constexpr std::size_t kLookupRecordLength = 566;
constexpr std::size_t kLookupTitleWidth = 26;
constexpr std::size_t kLookupKeys = 5;
constexpr std::size_t kLookupDisplays = 10;

struct LookupColumnSpec {
  std::uint16_t field = 0;
  char type = '\0';
  char justification = '\0';
  std::uint8_t width = 0;
  std::uint8_t length = 0;
  std::uint8_t decimals = 0;  // display fields only
  std::string title;          // Windows-1252, at most 26 bytes
  std::int16_t pixels = 0;
};

struct LookupDefinitionSpec {
  std::string prefix;  // at most 5 bytes
  std::uint8_t dataFile = 0;
  char kind = 'R';
  std::array<std::uint8_t, kLookupKeys> indexFiles{};
  std::array<LookupColumnSpec, kLookupKeys> keys{};
  std::array<LookupColumnSpec, kLookupDisplays> displays{};
  std::uint8_t ownerFile = 0;
  std::int16_t nextLinkField = 0;
  std::int16_t firstLinkField = 0;
  std::int16_t dialogWidth = 0;
};

class LookupFile {
 public:
  // The version text, at most 5 bytes ("4.01" unless set).
  void setVersion(std::string version);
  // The last definition record the header names instead of the count.
  void setLast(std::int32_t last) { last_ = last; }
  void add(const LookupDefinitionSpec& definition);
  std::size_t count() const { return definitions_.size(); }

  std::string bytes() const;
  // The bytes of one definition record.
  static std::string record(const LookupDefinitionSpec& definition);

 private:
  std::string version_ = "4.01";
  std::optional<std::int32_t> last_;
  std::vector<LookupDefinitionSpec> definitions_;
};

}  // namespace suitegen
