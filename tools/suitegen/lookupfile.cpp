#include "tools/suitegen/lookupfile.h"

#include "tools/suitegen/encoding.h"

namespace suitegen {

namespace {

void put(std::string& record, std::size_t offset, const std::string& bytes) {
  record.replace(offset, bytes.size(), bytes);
}

// A text in a NUL-padded field; a text of the field's full width has no NUL.
std::string field(const std::string& text, std::size_t width, const std::string& what) {
  if (text.size() > width) throw Error(what + " '" + text + "' is longer than " + std::to_string(width) + " bytes");
  return padded(text, width, '\0');
}

void putColumns(std::string& record, const LookupColumnSpec* columns, std::size_t count, std::size_t fieldsAt,
                std::size_t typesAt, std::size_t justificationAt, std::size_t widthsAt, std::size_t lengthsAt,
                std::size_t titlesAt, std::size_t pixelsAt) {
  for (std::size_t i = 0; i < count; ++i) {
    const LookupColumnSpec& c = columns[i];
    put(record, fieldsAt + 2 * i, big16(c.field));
    record[typesAt + i] = c.type;
    record[justificationAt + i] = c.justification;
    record[widthsAt + i] = static_cast<char>(c.width);
    record[lengthsAt + i] = static_cast<char>(c.length);
    put(record, titlesAt + kLookupTitleWidth * i, field(c.title, kLookupTitleWidth, "the title"));
    put(record, pixelsAt + 2 * i, big16(c.pixels));
  }
}

}  // namespace

void LookupFile::setVersion(std::string version) {
  if (version.size() > 5) throw Error("the version '" + version + "' is longer than 5 bytes");
  version_ = std::move(version);
}

void LookupFile::add(const LookupDefinitionSpec& definition) {
  record(definition);  // checks it
  definitions_.push_back(definition);
}

std::string LookupFile::record(const LookupDefinitionSpec& d) {
  std::string record(kLookupRecordLength, '\0');
  put(record, 0, field(d.prefix, 5, "the prefix"));
  record[5] = static_cast<char>(d.dataFile);
  record[6] = d.kind;
  for (std::size_t i = 0; i < kLookupKeys; ++i) record[7 + i] = static_cast<char>(d.indexFiles[i]);
  putColumns(record, d.keys.data(), kLookupKeys, 12, 22, 27, 32, 37, 47, 524);
  putColumns(record, d.displays.data(), kLookupDisplays, 178, 198, 208, 218, 228, 258, 534);
  for (std::size_t i = 0; i < kLookupDisplays; ++i) record[248 + i] = static_cast<char>(d.displays[i].decimals);
  record[518] = static_cast<char>(d.ownerFile);
  put(record, 520, big16(d.nextLinkField));
  put(record, 522, big16(d.firstLinkField));
  put(record, 554, big16(d.dialogWidth));
  return record;
}

std::string LookupFile::bytes() const {
  std::string header(kLookupRecordLength, '\0');
  put(header, 8, big32(last_.value_or(static_cast<std::int32_t>(definitions_.size()))));
  put(header, 72, padded(version_, 5, '\0'));
  std::string file = header;
  for (const LookupDefinitionSpec& d : definitions_) file += record(d);
  return file;
}

}  // namespace suitegen
