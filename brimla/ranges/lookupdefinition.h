// Lookup definitions: what a lookup shows for a data file, and how the definition of a request is found.
//
// A definition file (the shared AFILES "JXLOOKUP.DAT", or a user's own AUSER "<prefix><company>LU.DAT") is a
// fixed-record file of 566-byte records: record 0 is the header (the big-endian int32 at offset 8 is the
// number of the last definition record; the five bytes at offset 72 are the version text), records 1 to that
// number are one LookupDefinition each, integers big-endian. Its texts are outside input: each is copied
// bounded to its field and terminated here, whatever the file holds.
//
// findLookup runs the finding steps: the company (that of an open file of a foreign prefix), the user's file
// before the shared one, the version, the first matching definition, then the data, owner and index files,
// which must be open in this process. It opens a definition file only while it searches it, and shows
// nothing: the statuses say what failed, and the caller reports. The file layer's own tables (fileTable) are
// read, so window thread only, as every caller of the file layer of one slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t lookupDefinitionSize = 566;
inline constexpr int lookupKeyCount = 5;
inline constexpr int lookupDisplayCount = 10;
inline constexpr std::size_t lookupTitleSize = 26;
inline constexpr std::int64_t lookupVersionOffset = 72;
inline constexpr std::size_t lookupVersionSize = 5;
inline constexpr const char* lookupLowestVersion = "4.01";

// The answers of a lookup run (and of findLookup, which answers 0 when the definition is usable).
inline constexpr std::int16_t lookupChosen = 0;
inline constexpr std::int16_t lookupCancelled = -1;
inline constexpr std::int16_t lookupNoDefinition = -2;
inline constexpr std::int16_t lookupNoDataFile = -3;
inline constexpr std::int16_t lookupNoOwnerFile = -4;
inline constexpr std::int16_t lookupNoIndexFile = -5;
inline constexpr std::int16_t lookupNoRecords = -6;
inline constexpr std::int16_t lookupOldVersion = -50;

// One column source of a definition: a key or a display field.
struct LookupColumn {
  std::int16_t field = 0;                // 0: none
  char type = ' ';                       // D, F, I, J, L, P, T, Y
  char justification = 'L';              // 'R' right, else left
  std::uint8_t width = 0;                // display width in characters
  std::uint8_t length = 0;               // bytes (for a key, its part of the index key)
  std::uint8_t decimals = 0;             // display fields of type D
  char title[lookupTitleSize + 1] = {};  // a full field has no terminator in the file
  std::int16_t pixelWidth = 0;           // stored column width, 0 = computed
};

// A definition record, its integers in native order once read.
struct LookupDefinition {
  char filePrefix[6] = {};  // five bytes in the file, which a damaged file may fill
  std::uint8_t dataFile = 0;
  char kind = 'R';                               // 'K' keyed, 'L' linked, anything else by record number
  std::uint8_t indexFiles[lookupKeyCount] = {};  // kind 'K': index i serves key i, 0 = none
  LookupColumn keys[lookupKeyCount];
  LookupColumn displays[lookupDisplayCount];
  std::uint8_t ownerFile = 0;       // kind 'L'
  std::int16_t nextLinkField = 0;   // kind 'L': member's next link; the previous is this + 1
  std::int16_t firstLinkField = 0;  // kind 'L': owner's first link; the last is this + 1
  std::int16_t dialogWidth = 0;     // the dialog's width less 40, 0 = computed

  static LookupDefinition fromBytes(const unsigned char* record);
  // Writes the stored column widths and the dialog width into a record read from the file, leaving every
  // other byte as it is.
  void storeWidths(unsigned char* record) const;
};

// What a lookup asks for.
struct LookupRequest {
  // One byte beyond the four letters and two characters, so that a longer text shows as too long.
  char filePrefix[6] = {};
  char company[4] = {};
  std::int16_t fileNumber = 0;
  std::int16_t keyNumber = 0;
  std::int16_t linkValue = 0;

  // Copies the texts bounded to their fields (null as empty).
  LookupRequest(const char* prefix, const char* companyCode, std::int16_t file, std::int16_t key, std::int16_t link);
  LookupRequest() = default;
};

// A found definition and the open files it works on.
struct FoundLookup {
  LookupDefinition definition;
  char company[3] = {};               // the request's, or that of the open file (step 1)
  bool fromUserFile = false;          // the definition came from the user's LU.DAT
  std::string userFilePath;           // the user's LU.DAT tried first
  std::int32_t definitionRecord = 0;  // its record number in its file
  std::int16_t dataSlot = -1;
  std::int16_t ownerSlot = -1;                                     // kind 'L'
  std::int16_t indexSlots[lookupKeyCount] = {-1, -1, -1, -1, -1};  // kind 'K'
  std::int16_t indexKeyLengths[lookupKeyCount] = {};               // kind 'K': each index file's key length, 5 to 80
  std::int16_t keyCount = 0;  // kind 'K': the named index files; other kinds 1
  std::int16_t currentKey = 0;
  std::int16_t missingFile = 0;  // the file number that was not open (-3, -4, -5)

  bool keyed() const { return definition.kind == 'K'; }
  bool linked() const { return definition.kind == 'L'; }
  bool byRecordNumber() const { return !keyed() && !linked(); }
};

// Whether a prefix is four letters and a company empty or two of [0-9A-Za-z]: the parts of file names.
bool isLookupPrefix(const char* prefix);
bool isLookupCompany(const char* company);

// The finding steps for a request. 0 when a usable definition was found (found filled), else the status:
// -1 no definition file opens, or the prefix or company is not one a file name may carry (nothing opened);
// -50 the file's version is below "4.01" (found.fromUserFile tells which file); -2 no matching definition, or
// one whose key lengths do not fit its index files, or a kind 'L' one whose link fields are not 32-bit (type
// L) fields of the owner and data files, or a kind 'K' request whose key number is none of the definition's
// index files; -3, -4, -5 the data, owner or an index file is not open (found.missingFile).
std::int16_t findLookup(const LookupRequest& request, FoundLookup& found);

// Whether the field of record set 2 of the slot is a 32-bit link (type L), which getField reads into 4 bytes.
bool isChainLinkField(std::int16_t slot, std::int16_t field);

// Rereads the found definition's record from the user's file, stores the widths of `definition` into it and
// writes it back. FS-style status, 0 when written.
std::int16_t writeLookupWidths(const FoundLookup& found, const LookupDefinition& definition);
