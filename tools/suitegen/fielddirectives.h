// The field directives inside a record of a description, each writing one field at a byte offset:
//   text OFFSET WIDTH "TEXT"    Windows-1252, padded with blanks     ztext OFFSET WIDTH "TEXT"  NUL-padded
//   u8 OFFSET VALUE             one byte                              i16 / i32 OFFSET VALUE     big-endian
//   double OFFSET VALUE         8 bytes, little-endian                day OFFSET YYYY-MM-DD|none day number
//   fixed OFFSET VALUE          ten-thousandths, big-endian 32-bit    hex OFFSET "HEX BYTES"     raw bytes
//   fill OFFSET WIDTH BYTE      the byte repeated
// RecordFields applies them to one Record and refuses a field that overlaps an earlier one of the same
// record or the record's reserved first bytes. It keeps a reference to the Record, which must outlive it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/suitegen/descriptionline.h"
#include "tools/suitegen/recordfile.h"

namespace suitegen {

class RecordFields {
 public:
  // Bytes 0 to reservedBytes - 1 take no field; reservedWhat says why ("hold the free mark").
  RecordFields(Record& record, std::size_t reservedBytes, std::string reservedWhat);

  static bool isFieldDirective(std::string_view keyword);
  // Writes the line's field; throws Error for a bad one and leaves the record as it was.
  void apply(const Line& line);

 private:
  struct Span {
    std::size_t first;
    std::size_t last;
    int line;
  };
  void checkFree(std::size_t offset, std::size_t width) const;

  Record& record_;
  std::size_t reservedBytes_;
  std::string reservedWhat_;
  std::vector<Span> spans_;
};

}  // namespace suitegen
