#include "brimla/ranges/lookupdefinition.h"

#include <cctype>
#include <cstring>

#include "brimla/data/configlookup.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/holdguards.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"

namespace {

// Field offsets of a definition record.
constexpr std::size_t prefixAt = 0;
constexpr std::size_t dataFileAt = 5;
constexpr std::size_t kindAt = 6;
constexpr std::size_t indexFilesAt = 7;
constexpr std::size_t keyFieldsAt = 12;
constexpr std::size_t keyTypesAt = 22;
constexpr std::size_t keyJustificationAt = 27;
constexpr std::size_t keyWidthsAt = 32;
constexpr std::size_t keyLengthsAt = 37;
constexpr std::size_t keyTitlesAt = 47;
constexpr std::size_t displayFieldsAt = 178;
constexpr std::size_t displayTypesAt = 198;
constexpr std::size_t displayJustificationAt = 208;
constexpr std::size_t displayWidthsAt = 218;
constexpr std::size_t displayLengthsAt = 228;
constexpr std::size_t displayDecimalsAt = 248;
constexpr std::size_t displayTitlesAt = 258;
constexpr std::size_t ownerFileAt = 518;
constexpr std::size_t nextLinkAt = 520;
constexpr std::size_t firstLinkAt = 522;
constexpr std::size_t keyPixelWidthsAt = 524;
constexpr std::size_t displayPixelWidthsAt = 534;
constexpr std::size_t dialogWidthAt = 554;

constexpr std::int16_t dataRecordSet = 2;
constexpr std::int16_t readWriteShared = 1;
constexpr std::int16_t readShared = 0;
constexpr std::size_t definitionHeaderSize = 16;
constexpr std::size_t lastDefinitionAt = 8;

// Copies at most size - 1 bytes of a field up to its first zero byte, always terminated.
void copyBounded(char* destination, std::size_t size, const void* source, std::size_t fieldLength) {
  const std::size_t limit = fieldLength < size - 1 ? fieldLength : size - 1;
  const char* bytes = static_cast<const char*>(source);
  std::size_t n = 0;
  while (n < limit && bytes[n] != '\0') ++n;
  std::memcpy(destination, bytes, n);
  destination[n] = '\0';
}

std::int16_t big16(const unsigned char* record, std::size_t at) {
  return static_cast<std::int16_t>(loadBig16(record + at));
}

void readColumn(LookupColumn& column, const unsigned char* record, int i, std::size_t fieldsAt, std::size_t typesAt,
                std::size_t justificationAt, std::size_t widthsAt, std::size_t lengthsAt, std::size_t titlesAt,
                std::size_t pixelWidthsAt) {
  const auto at = static_cast<std::size_t>(i);
  column.field = big16(record, fieldsAt + 2 * at);
  column.type = static_cast<char>(record[typesAt + at]);
  column.justification = static_cast<char>(record[justificationAt + at]);
  column.width = record[widthsAt + at];
  column.length = record[lengthsAt + at];
  copyBounded(column.title, sizeof column.title, record + titlesAt + at * lookupTitleSize, lookupTitleSize);
  column.pixelWidth = big16(record, pixelWidthsAt + 2 * at);
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isLetterOrDigit(char c) { return isLetter(c) || (c >= '0' && c <= '9'); }

// The company of step 1: that of an open file of the prefix and number when the prefix is a foreign one.
// company: three bytes.
void chooseCompany(const LookupRequest& request, char* company) {
  copyBounded(company, 3, request.company, sizeof request.company);
  if (std::strcmp(request.filePrefix, modulePrefix) == 0) return;
  const std::int16_t open = findOpenFile(request.filePrefix, "00", request.fileNumber);
  if (open < 0) return;
  copyBounded(company, 3, fileTable[open].company, sizeof fileTable[open].company);
}

std::string userFilePath(const char* prefix, const char* company) {
  std::string path = getConfigValue("AUSER");
  path += prefix;
  path += company;
  path += "LU.DAT";
  return path;
}

std::string sharedFilePath() {
  std::string path = getConfigValue("AFILES");
  path += "JXLOOKUP.DAT";
  return path;
}

bool versionTooOld(std::int16_t slot) {
  if (seekFile(slot, lookupVersionOffset) != FS_OK) return true;
  unsigned char raw[lookupVersionSize] = {};
  if (readRecord(raw, -1, lookupVersionSize, slot, false) != FS_OK) return true;
  char version[lookupVersionSize + 1];
  copyBounded(version, sizeof version, raw, lookupVersionSize);
  return std::strcmp(version, lookupLowestVersion) < 0;
}

bool matches(const LookupDefinition& definition, const LookupRequest& request) {
  if (std::strcmp(definition.filePrefix, request.filePrefix) != 0) return false;
  if (definition.dataFile != request.fileNumber) return false;
  if (definition.kind != 'L') return true;
  return definition.ownerFile == request.keyNumber && definition.firstLinkField == request.linkValue;
}

// Step 4: the first matching record of the open definition file; 0 when none. A walk ends at the file's end.
std::int32_t findDefinitionRecord(std::int16_t slot, const LookupRequest& request, LookupDefinition& found) {
  unsigned char header[definitionHeaderSize] = {};
  if (readRecord(header, 0, definitionHeaderSize, slot, false) != FS_OK) return 0;
  const auto last = static_cast<std::int32_t>(loadBig32(header + lastDefinitionAt));
  unsigned char record[lookupDefinitionSize];
  for (std::int32_t n = 1; n <= last; ++n) {
    if (readRecord(record, n, lookupDefinitionSize, slot, false) != FS_OK) return 0;
    const LookupDefinition definition = LookupDefinition::fromBytes(record);
    if (matches(definition, request)) {
      found = definition;
      return n;
    }
  }
  return 0;
}

// The key length of an open index file, 0 when its header cannot be read or is out of range.
std::int16_t indexKeyLength(std::int16_t slot) {
  IndexHeader header;
  unsigned char raw[indexHeaderSize];
  if (readIndexHeader(header, raw, slot) != FS_OK) return 0;
  if (header.keyLength < minKeyLength || header.keyLength > maxKeyLength) return 0;
  return static_cast<std::int16_t>(header.keyLength);
}

// Step 7: the index files of a keyed definition, their key lengths checked against the definition's.
std::int16_t openIndexFiles(const LookupRequest& request, FoundLookup& found) {
  const LookupDefinition& definition = found.definition;
  bool current = false;
  found.keyCount = 0;
  for (int i = 0; i < lookupKeyCount; ++i) {
    const std::uint8_t file = definition.indexFiles[i];
    if (file == 0) continue;
    const std::int16_t slot = findOpenFile(definition.filePrefix, "00", file);
    if (slot < 0) {
      found.missingFile = file;
      return lookupNoIndexFile;
    }
    const std::int16_t keyLength = indexKeyLength(slot);
    if (keyLength == 0 || definition.keys[i].length + recordNumberSize > keyLength) return lookupNoDefinition;
    found.indexSlots[i] = slot;
    found.indexKeyLengths[i] = keyLength;
    ++found.keyCount;
    if (file == request.keyNumber && !current) {
      found.currentKey = static_cast<std::int16_t>(i);
      current = true;
    }
  }
  return current ? lookupChosen : lookupNoDefinition;
}

// The owner's first and last links and the members' next and previous links: 32-bit fields.
bool chainLinksAreFields(const FoundLookup& found) {
  const LookupDefinition& definition = found.definition;
  for (int i = 0; i < 2; ++i) {
    if (!isChainLinkField(found.ownerSlot, static_cast<std::int16_t>(definition.firstLinkField + i)) ||
        !isChainLinkField(found.dataSlot, static_cast<std::int16_t>(definition.nextLinkField + i))) {
      return false;
    }
  }
  return true;
}

// Steps 5 to 8: the files the definition works on.
std::int16_t openFilesOf(const LookupRequest& request, FoundLookup& found) {
  const LookupDefinition& definition = found.definition;
  found.dataSlot = findOpenFile(definition.filePrefix, "00", definition.dataFile);
  if (found.dataSlot < 0) {
    found.missingFile = definition.dataFile;
    return lookupNoDataFile;
  }
  found.keyCount = 1;
  found.currentKey = 0;
  if (found.linked()) {
    found.ownerSlot = findOpenFile(definition.filePrefix, "00", definition.ownerFile);
    if (found.ownerSlot < 0) {
      found.missingFile = definition.ownerFile;
      return lookupNoOwnerFile;
    }
    return chainLinksAreFields(found) ? lookupChosen : lookupNoDefinition;
  }
  if (found.keyed()) return openIndexFiles(request, found);
  return lookupChosen;
}

}  // namespace

LookupDefinition LookupDefinition::fromBytes(const unsigned char* record) {
  LookupDefinition d;
  copyBounded(d.filePrefix, sizeof d.filePrefix, record + prefixAt, 5);
  d.dataFile = record[dataFileAt];
  d.kind = static_cast<char>(record[kindAt]);
  std::memcpy(d.indexFiles, record + indexFilesAt, lookupKeyCount);
  for (int i = 0; i < lookupKeyCount; ++i) {
    readColumn(d.keys[i], record, i, keyFieldsAt, keyTypesAt, keyJustificationAt, keyWidthsAt, keyLengthsAt,
               keyTitlesAt, keyPixelWidthsAt);
  }
  for (int i = 0; i < lookupDisplayCount; ++i) {
    readColumn(d.displays[i], record, i, displayFieldsAt, displayTypesAt, displayJustificationAt, displayWidthsAt,
               displayLengthsAt, displayTitlesAt, displayPixelWidthsAt);
    d.displays[i].decimals = record[displayDecimalsAt + static_cast<std::size_t>(i)];
  }
  d.ownerFile = record[ownerFileAt];
  d.nextLinkField = big16(record, nextLinkAt);
  d.firstLinkField = big16(record, firstLinkAt);
  d.dialogWidth = big16(record, dialogWidthAt);
  return d;
}

void LookupDefinition::storeWidths(unsigned char* record) const {
  for (int i = 0; i < lookupKeyCount; ++i) {
    storeBig16(record + keyPixelWidthsAt + 2 * static_cast<std::size_t>(i),
               static_cast<std::uint16_t>(keys[i].pixelWidth));
  }
  for (int i = 0; i < lookupDisplayCount; ++i) {
    storeBig16(record + displayPixelWidthsAt + 2 * static_cast<std::size_t>(i),
               static_cast<std::uint16_t>(displays[i].pixelWidth));
  }
  storeBig16(record + dialogWidthAt, static_cast<std::uint16_t>(dialogWidth));
}

LookupRequest::LookupRequest(const char* prefix, const char* companyCode, std::int16_t file, std::int16_t key,
                             std::int16_t link)
    : fileNumber(file), keyNumber(key), linkValue(link) {
  if (prefix != nullptr) copyBounded(filePrefix, sizeof filePrefix, prefix, sizeof filePrefix);
  if (companyCode != nullptr) copyBounded(company, sizeof company, companyCode, sizeof company);
}

bool isLookupPrefix(const char* prefix) {
  for (int i = 0; i < 4; ++i) {
    if (!isLetter(prefix[i])) return false;
  }
  return prefix[4] == '\0';
}

bool isLookupCompany(const char* company) {
  if (company[0] == '\0') return true;
  return isLetterOrDigit(company[0]) && isLetterOrDigit(company[1]) && company[2] == '\0';
}

std::int16_t findLookup(const LookupRequest& request, FoundLookup& found) {
  found = FoundLookup{};
  if (!isLookupPrefix(request.filePrefix) || !isLookupCompany(request.company)) return lookupCancelled;
  chooseCompany(request, found.company);
  if (!isLookupCompany(found.company)) return lookupCancelled;

  found.userFilePath = userFilePath(request.filePrefix, found.company);
  OpenFileHold file(found.userFilePath.c_str(), readWriteShared);
  found.fromUserFile = file.isOpen();
  if (!file.isOpen() && file.open(sharedFilePath(), readShared) != FS_OK) return lookupCancelled;
  if (versionTooOld(file.slot())) return lookupOldVersion;
  found.definitionRecord = findDefinitionRecord(file.slot(), request, found.definition);
  file.close();
  if (found.definitionRecord == 0) return lookupNoDefinition;
  return openFilesOf(request, found);
}

bool isChainLinkField(std::int16_t slot, std::int16_t field) {
  if (field < 1) return false;
  const FieldDescriptor* descriptor = findField(dataRecordSet, field, slot);
  return descriptor != nullptr && descriptor->type == 'L' && descriptor->length >= sizeof(std::int32_t);
}

std::int16_t writeLookupWidths(const FoundLookup& found, const LookupDefinition& definition) {
  if (!found.fromUserFile || found.definitionRecord < 1) return FS_FILE_ERROR;
  OpenFileHold file(found.userFilePath.c_str(), readWriteShared);
  if (!file.isOpen()) return file.status();
  RecordLockHold lock(file.slot(), found.definitionRecord, static_cast<std::uint16_t>(lookupDefinitionSize));
  if (!lock.isHeld()) return lock.status();
  unsigned char record[lookupDefinitionSize];
  FileStatus status = readRecord(record, found.definitionRecord, lookupDefinitionSize, file.slot(), false);
  if (status != FS_OK) return status;
  definition.storeWidths(record);
  status = writeRecord(record, found.definitionRecord, lookupDefinitionSize, file.slot());
  if (status != FS_OK) return status;
  lock.release();
  return file.close();
}
