// SuperRanges: the selection ranges of one record type, one RangeItem (rangeitem.h) per usable field of the
// module's data dictionary, keyed and walked by field number. A report dialog loads them from the dictionary,
// adjusts them (Customize), shows them as an editable four-column grid (FillGrid) and uses them to test records
// (TestRecord) and to walk a key file between a low key built from the From values and a high key built from the
// To values (NextInRange).
//
// Dictionary file: AFILES + prefix + "DICT.DAT", 252-byte records, integers big-endian. Record 0, of which 172
// bytes are read: offset 8 the number of the last field record, offset 16 + 4 x (letter - 'A') the first field
// record of file id letter 'A' to 'Z'. Field records from 1, grouped by ascending letter: 0 the letter, 2 the
// in-use flag, 4 the field number, 6 the decimals (16-bit each), 8 the description (62), 70 the type letter, 71
// the decimals class, 73 the length, 74 the default From (31), 105 the default To (31), 136 the justification.
// Every text read is cut to its field and to the item's buffer, terminated or not.
//
// Row invariant: the active items carry the rows 1 to n without gaps, hidden items row 0; grid row r shows the item
// with row r. Operations that name a field answer FALSE, changing nothing, when the field is not in the map.
//
// Values: GetValue, TestRecord and NextInRange read the items' own From, To and Wildcard, never the grid. The
// window thread takes the grid's texts into the items with TakeGridValues before a report job starts; the job's
// worker then reads only the items, so a cell changed while the job runs changes nothing it sees.
//
// Ownership: the object owns its items; the grid is only remembered (FillGrid, UpdateGrid), never owned, and
// must outlive the calls that reach it. Threads: the window thread builds, adjusts and fills; while a job runs
// only its worker calls GetValue, TestRecord and NextInRange, and the window thread leaves the object alone. The
// scan keeps its high key in the object, so one scan runs per object at a time.
//
// The members are defined by subject: superranges.cpp the dictionary and the item operations, rangegrid.cpp the
// grid, the values, the record test and the keyed scan, rangesetup.cpp the per-application set-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "brimla/data/decimalplaces.h"
#include "brimla/ranges/rangeitem.h"
#include "platform/core/wintypes.h"

class CGridCtrl;

// The dictionary's record layout.
inline constexpr std::uint16_t dictionaryRecordLength = 252;
inline constexpr std::uint16_t dictionaryHeaderLength = 172;
// The buffer of a scan's high key: keys are at most maxKeyLength (keyfile.h) bytes long.
inline constexpr std::size_t rangeKeyBufferSize = 85;
// The grid's columns.
inline constexpr int rangeFromColumn = 1;
inline constexpr int rangeToColumn = 2;
inline constexpr int rangeWildcardColumn = 3;

class SuperRanges {
 public:
  // The empty map and title.
  SuperRanges();
  // The empty map and title, then LoadDictionary with the same arguments.
  SuperRanges(const char* filePrefix, char fileId, const char* title, const DecimalPlaces* places);
  ~SuperRanges();
  SuperRanges(const SuperRanges&) = delete;
  SuperRanges& operator=(const SuperRanges&) = delete;

  // ---- dictionary and items (superranges.cpp)

  // Loads the items of record type fileId ('A' to 'Z') from the dictionary of filePrefix, the decimals of the
  // classes C, P, Q, W and T from places when given. Answers 1 when loaded. A dictionary that cannot be opened is
  // shown (showError, the status as message, prefix + "DICT.DAT" as text) and answers that status; a letter
  // outside 'A' to 'Z' answers FS_FILE_ERROR, showing nothing. Either way the map stays empty and the title as
  // it was. Field records beyond the file's end, or a header that names record 0 or less as the first, yield no
  // items from there on.
  std::int16_t LoadDictionary(const char* filePrefix, char fileId, const char* title, const DecimalPlaces* places);

  // The item leaves the grid and the items below it move up one row; an item already hidden stays as it is.
  BOOL HideField(std::int16_t field);
  // The item comes back after the last row in use; an item already shown stays as it is.
  BOOL ShowField(std::int16_t field);
  // Replace the item's From, To, Wildcard or caption (cut to its buffer); a null text leaves it.
  BOOL SetFrom(std::int16_t field, const char* text);
  BOOL SetTo(std::int16_t field, const char* text);
  BOOL SetWildcard(std::int16_t field, const char* text);
  BOOL SetDescription(std::int16_t field, const char* text);
  // The limits of a numeric item (D, F, I, Y, L), high not below low: a To above high becomes high, a From below
  // low becomes low, each printed with the item's decimals (a D item's -1 as 2, as its limit table reads them;
  // clamped to 0 to 7). FALSE otherwise.
  BOOL SetLimits(std::int16_t field, double low, double high);
  // The item's lookup link (prefix and company cut to 4 and 2 characters; null is empty).
  BOOL SetLookup(std::int16_t field, std::int16_t lookupFile, std::int16_t lookupKey, std::int16_t notesFile,
                 std::int16_t linkValue, const char* filePrefix, const char* company);
  // The four lookup numbers back to -1, prefix and company empty.
  BOOL ClearLookup(std::int16_t field);
  // The active item takes row 1 and the items above its old row move down one; FALSE for a hidden item.
  BOOL MoveToTop(std::int16_t field);
  // The items below the active item move up one row and it takes the last row in use; FALSE for a hidden item.
  BOOL MoveToBottom(std::int16_t field);
  // The largest row in use, 0 when none.
  std::int16_t GetMaxRow() const;
  // Walks the active items by field number: from *field = -1 the first, else the one after *field. Writes the
  // item's number, length and type letter and answers the number; after the last (or when *field names no active
  // item) *field becomes -1 and -1 is answered.
  std::int16_t NextActiveField(std::int16_t* field, std::int16_t* length, char* type) const;
  // The item's length, -1 when the field is not in the map.
  std::int16_t GetFieldLength(std::int16_t field) const;

  // The item of a field, or null.
  const RangeItem* GetItem(std::int16_t field) const;
  const std::map<std::int16_t, RangeItem>& GetItems() const { return items; }
  const std::string& GetTitle() const { return title; }
  CGridCtrl* GetGrid() const { return grid; }

  // ---- grid, values, record test and keyed scan (rangegrid.cpp)

  // Remembers the grid and builds it from the active items in row order: the title, "From", "To" and "Wildcard"
  // as headings, each item's caption as its row's heading, typed cells set up by the item's type letter (a
  // numeric item's limits on its From and To cells; an item without limits, both 0, leaves the cells' own), the
  // lookup link on the cells that take it. Answers TRUE.
  BOOL FillGrid(CGridCtrl* newGrid);
  // Remembers the grid and writes every active item's From and To (J and T also Wildcard) into its row's cells.
  // Answers TRUE.
  BOOL UpdateGrid(CGridCtrl* newGrid);
  // Copies each active item's From, To and Wildcard cell texts (the stored texts, cut to 50 characters) into the
  // item. Window thread, before a job that reads the ranges starts; without a grid it does nothing.
  void TakeGridValues();
  // Hands each active item's lookup link to its row's linked cells (SetFileLink), leaving their texts: From and To
  // of I, Y and L items, all three of T items. Window thread; without a grid it does nothing.
  void LinkGridCells();

  // The item's From ('F'), To ('T') or Wildcard ('W') in the form a record holds the field: D and F a double, I a
  // 16-bit, L a 32-bit integer, Y a byte, J a 32-bit day number (the Wildcard as text), T the text justified to
  // the item's length and a NUL (out must hold 51 bytes for text). Answers 0, also for a field not in the map
  // (out then holds an empty text); -1 for another letter.
  std::int16_t GetValue(std::int16_t field, void* out, char which) const;
  // TRUE when the current record of the data file in dataSlot lies in every active range whose field the file
  // has in its data record set; field 0 compares recordNumber.
  BOOL TestRecord(std::int16_t dataSlot, std::int32_t recordNumber) const;
  // The keyed scan over the key file in indexSlot of the data file in dataSlot. Before the first call the caller
  // sets *recordNumber to -1; key is the caller's buffer of keySize bytes, passed again on every call, which
  // holds the last key found. Each TRUE answer leaves the found record as the data file's current record and its
  // number in *recordNumber; FALSE ends the scan (the index ended, a key past the high key, a search or read
  // failure, or a key file whose key is longer than keySize). The start overwrites the data file's record buffer.
  // Keys compare as unsigned bytes, so a field stored as a signed number (I, L, F) whose range runs from below 0
  // to 0 or above bounds neither key: the scan reads the keys from 0 up, then those of the negative values, and
  // the record test applies that range. A range of one sign bounds the keys as any other.
  BOOL NextInRange(std::int32_t* recordNumber, char* key, std::size_t keySize, std::int16_t indexSlot,
                   std::int16_t dataSlot);

  // ---- per-application set-up (rangesetup.cpp)

  // Applies the built-in set-up row of (moduleCode, reportLetter), compared exactly; none matching changes
  // nothing. The company of the lookup links: null is the session's companyCode, a blank one or one beginning
  // with "!" none, any other text as given. The answer carries no meaning.
  BOOL Customize(const char* moduleCode, char reportLetter, const char* company);

 private:
  RangeItem* findItem(std::int16_t field);
  const RangeItem* findRow(std::int16_t row) const;
  // Makes the item of one field record; answers whether it took a new row.
  bool takeDictionaryField(const unsigned char* record, std::int16_t row, const DecimalPlaces* places);
  void setTypeDefaults(RangeItem& item, const DecimalPlaces* places);
  // The typed cells of one grid row.
  void fillRow(const RangeItem& item);
  void linkRow(const RangeItem& item);
  // The start of a scan: the low key into key, the high key into highKey.
  bool startScan(unsigned char* key, std::int16_t keyLength, std::int16_t indexSlot, std::int16_t dataSlot);
  bool buildBoundKey(unsigned char* destination, char which, std::int32_t suffix, std::int16_t indexSlot,
                     std::int16_t dataSlot);

  std::map<std::int16_t, RangeItem> items;
  std::string title;
  CGridCtrl* grid = nullptr;
  unsigned char highKey[rangeKeyBufferSize] = {};
};
