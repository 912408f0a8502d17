/*
 * Applies the field directives of a record: each line is looked up in a table by its keyword,
 * encoded to bytes by the function found there, checked against the bytes already taken and then
 * written. RecordFields keeps the spans written so far, which is how a later line is refused when
 * it overlaps an earlier one. The encoders know nothing of the record or the offset's meaning;
 * they only read their own arguments.
 */
#include "tools/suitegen/fielddirectives.h"

#include <array>
#include <utility>

namespace suitegen {

namespace {

// Argument 0 is the offset, so a width is argument 1 and the value moves to argument 2. The lower
// bound of 1 keeps such fields from being empty.
std::size_t width(const Line& line) {
  return static_cast<std::size_t>(wholeNumber(line.argument(1), 1, 65535, "width"));
}

std::string text(const Line& line) { return padded(quotedText(line.argument(2)), width(line)); }

// A text as long as the width is refused too, so at least one NUL remains: "abc" needs a width of
// 4.
std::string nulEndedText(const Line& line) {
  const std::string value = quotedText(line.argument(2));
  if (value.size() >= width(line)) {
    throw Error("a NUL-ended text of " + std::to_string(value.size()) + " characters needs a width above " +
                std::to_string(value.size()));
  }
  return padded(value, width(line), '\0');
}

std::string u8(const Line& line) { return byteValue(wholeNumber(line.argument(1), -128, 255, "u8 value")); }
std::string i16(const Line& line) { return big16(wholeNumber(line.argument(1), -32768, 65535, "i16 value")); }
std::string i32(const Line& line) {
  return big32(wholeNumber(line.argument(1), -2147483648LL, 4294967295LL, "i32 value"));
}
std::string real(const Line& line) { return littleDouble(decimalNumber(line.argument(1), "double value")); }
std::string day(const Line& line) { return big32(dateValue(line.argument(1))); }
std::string fixed(const Line& line) { return big32(fixedPointValue(line.argument(1))); }
std::string hex(const Line& line) { return hexBytes(line.argument(1)); }
// "fill 10 4 255" gives four bytes FF, to be placed at offset 10.
std::string fill(const Line& line) {
  return std::string(width(line), static_cast<char>(wholeNumber(line.argument(2), 0, 255, "fill byte")));
}

// One row of the table. The count in arguments must cover every index that encode reads, because
// apply checks the line against it before calling encode.
struct FieldDirective {
  std::string_view keyword;
  std::size_t arguments;  // the offset included
  std::string_view usage;
  std::string (*encode)(const Line& line);
};

constexpr std::array<FieldDirective, 10> kFieldDirectives = {{
    {"text", 3, "text OFFSET WIDTH \"TEXT\"", text},
    {"ztext", 3, "ztext OFFSET WIDTH \"TEXT\"", nulEndedText},
    {"u8", 2, "u8 OFFSET VALUE", u8},
    {"i16", 2, "i16 OFFSET VALUE", i16},
    {"i32", 2, "i32 OFFSET VALUE", i32},
    {"double", 2, "double OFFSET VALUE", real},
    {"day", 2, "day OFFSET YYYY-MM-DD|none", day},
    {"fixed", 2, "fixed OFFSET VALUE", fixed},
    {"hex", 2, "hex OFFSET \"HEX BYTES\"", hex},
    {"fill", 3, "fill OFFSET WIDTH BYTE", fill},
}};

// The pointer leads into the constant table and stays valid; nullptr means an unknown keyword.
const FieldDirective* findDirective(std::string_view keyword) {
  for (const FieldDirective& directive : kFieldDirectives) {
    if (directive.keyword == keyword) return &directive;
  }
  return nullptr;
}

std::string byteSpan(std::size_t first, std::size_t last) {
  return "bytes " + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

RecordFields::RecordFields(Record& record, std::size_t reservedBytes, std::string reservedWhat)
    : record_(record), reservedBytes_(reservedBytes), reservedWhat_(std::move(reservedWhat)) {}

bool RecordFields::isFieldDirective(std::string_view keyword) { return findDirective(keyword) != nullptr; }

// Both ends of a span are inclusive, so width must be at least 1 or last would fall before offset.
// The encoders guarantee that: widths start at 1 and hexBytes refuses an empty result. With a
// field at 10-13, a new one at 13-14 is refused and one at 14 is accepted.
void RecordFields::checkFree(std::size_t offset, std::size_t width) const {
  const std::size_t last = offset + width - 1;
  // The reserved bytes start at 0, so testing the offset alone is enough. With none reserved the
  // test cannot hold and the subtraction is not reached.
  if (offset < reservedBytes_) throw Error(byteSpan(0, reservedBytes_ - 1) + " " + reservedWhat_);
  for (const Span& span : spans_) {
    if (offset <= span.last && span.first <= last) {
      throw Error(byteSpan(offset, last) + " overlap the field of line " + std::to_string(span.line));
    }
  }
}

void RecordFields::apply(const Line& line) {
  const FieldDirective* directive = findDirective(line.keyword());
  if (directive == nullptr) throw Error("'" + line.keyword() + "' is not a field directive");
  line.expectArguments(directive->arguments, directive->usage);
  const auto offset = static_cast<std::size_t>(wholeNumber(line.argument(0), 0, 65535, "offset"));
  // Encoding and the overlap check come before the write, so a bad value or a taken place leaves
  // the record untouched. The span is added last, so a field that was not written blocks no later
  // one.
  const std::string bytes = directive->encode(line);
  checkFree(offset, bytes.size());
  record_.putBytes(offset, bytes);
  spans_.push_back({offset, offset + bytes.size() - 1, line.number});
}

}  // namespace suitegen
