/*
 * Loads the selectable fields of one data file from a dictionary and keeps them as items found by
 * field number, each with its range texts, limits, lookup link and display row. LoadDictionary
 * comes first, since it discards the existing items; the setters then adjust single items and
 * answer FALSE for a field that is not there. Moving, hiding and showing renumber the rows
 * together, so that active fields stay on consecutive rows from 1 and hidden ones have row 0.
 */
#include "brimla/ranges/superranges.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "brimla/data/configlookup.h"
#include "brimla/data/datetext.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/filetable.h"
#include "brimla/data/recordio.h"
#include "brimla/ranges/rangenumbers.h"

namespace {

constexpr std::int16_t dictionaryRoutine = 101;

// Dictionary header and field record offsets.
constexpr int lastRecordOffset = 8;
// One 4-byte big-endian record number per file letter: 'A' at 16, 'B' at 20, 'Z' at 116.
constexpr int firstRecordsOffset = 16;
constexpr int fileIdOffset = 0;
constexpr int inUseOffset = 2;
constexpr int fieldNumberOffset = 4;
constexpr int decimalsOffset = 6;
constexpr int descriptionOffset = 8;
// The text fields fill their space exactly: 8 + 62 = 70 is the type byte, 74 + 31 = 105 the to
// text, and 105 + 31 = 136 the justification. A text of full width has no NUL, so copies must be
// bounded.
constexpr int descriptionWidth = 62;
constexpr int typeOffset = 70;
constexpr int decimalsClassOffset = 71;
constexpr int lengthOffset = 72;
constexpr int fromOffset = 74;
constexpr int toOffset = 105;
constexpr int defaultWidth = 31;
constexpr int justificationOffset = 136;

// The notes link field of owner records, never offered.
constexpr std::int16_t notesLinkField = 620;
constexpr char offeredTypes[] = "DFIYLTJ";
constexpr std::int32_t lastDateDay = 73050;  // 31 December 2099

// Copies at most sourceWidth bytes of source, up to its first NUL, cut to the destination's capacity.
void copyBounded(char* destination, std::size_t capacity, const char* source, std::size_t sourceWidth) {
  // The capacity does not count the terminator, so the destination needs capacity + 1 bytes.
  // Source and destination must not overlap, as memcpy requires.
  std::size_t length = 0;
  const std::size_t limit = std::min(capacity, sourceWidth);
  while (length < limit && source[length] != '\0') ++length;
  std::memcpy(destination, source, length);
  destination[length] = '\0';
}

template <std::size_t N>
void copyText(char (&destination)[N], const char* source) {
  copyBounded(destination, N - 1, source, N - 1);
}

// An open dictionary, closed when it goes.
class DictionaryReader {
 public:
  explicit DictionaryReader(const std::string& path) { status_ = openFile(path.c_str(), 0, slot_); }
  ~DictionaryReader() {
    if (slot_ >= 0) closeFile(slot_);
  }
  // A copy would close the same slot twice.
  DictionaryReader(const DictionaryReader&) = delete;
  DictionaryReader& operator=(const DictionaryReader&) = delete;

  FileStatus status() const { return status_; }
  FileStatus read(std::int32_t record, unsigned char* bytes, std::uint16_t length) const {
    return readRecord(bytes, record, length, slot_, false);
  }
  // The last whole 252-byte record of the file, -1 when none.
  std::int64_t lastRecord() const {
    // Call this only after a successful open, since the slot indexes the file table. The record
    // length is set there first because lastWholeRecord is given only the slot.
    fileTable[slot_].recordLength = dictionaryRecordLength;
    std::int64_t last = -1;
    return lastWholeRecord(slot_, last) == FS_OK ? last : -1;
  }

 private:
  std::int16_t slot_ = -1;
  FileStatus status_ = FS_FILE_ERROR;
};

// The decimals a D item's limits are taken and printed with: -1 reads as 2.
int limitDecimals(std::int16_t decimals) { return decimals == -1 ? 2 : decimals; }

// The D limit of a number of decimals; 0 when the decimals have none.
double decimalLimit(std::int16_t decimals) {
  // Apart from the one for 0 decimals, each limit prints as 12 characters, or 13 with a minus
  // sign.
  switch (limitDecimals(decimals)) {
    case 2:
      return 999999999.99;
    case 0:
      return 9999999999.0;
    case 1:
      return 9999999999.9;
    case 3:
      return 99999999.999;
    case 4:
      return 9999999.9999;
    case 5:
      return 999999.99999;
    case 6:
      return 99999.999999;
    default:
      return 0.0;
  }
}

// The decimals of a class letter from the table, or -1 when the letter names no class.
int classDecimals(char decimalsClass, const DecimalPlaces& places) {
  // The caller reads -1 as "keep the dictionary's decimals".
  switch (decimalsClass) {
    case 'C':
      return places.C;
    case 'P':
      return places.P;
    case 'Q':
      return places.Q;
    case 'W':
      return places.W;
    case 'T':
      return places.T;
    default:
      return -1;
  }
}

// Replaces one text of the item, cut to its buffer; a null text leaves it. FALSE without an item.
template <std::size_t N>
BOOL replaceText(RangeItem* item, char (RangeItem::*member)[N], const char* text) {
  // The member pointer picks the buffer and N is deduced from it, so each text is cut to its own
  // size.
  if (item == nullptr) return FALSE;
  if (text != nullptr) copyText(item->*member, text);
  return TRUE;
}

bool isNumericType(char type) { return type == 'D' || type == 'F' || type == 'I' || type == 'Y' || type == 'L'; }

// The destination needs count + 1 bytes, and count must not be negative.
void fillText(char* destination, char character, int count) {
  std::memset(destination, character, static_cast<std::size_t>(count));
  destination[count] = '\0';
}

}  // namespace

SuperRanges::SuperRanges() = default;

SuperRanges::SuperRanges(const char* filePrefix, char fileId, const char* newTitle, const DecimalPlaces* places) {
  // The answer is not kept; after a failed load the object simply has no items.
  LoadDictionary(filePrefix, fileId, newTitle, places);
}

SuperRanges::~SuperRanges() = default;

// Answers 1 once the dictionary could be opened, even if no field was taken, and otherwise a file
// status. On failure the old items are already gone and the title is unchanged.
std::int16_t SuperRanges::LoadDictionary(const char* filePrefix, char fileId, const char* newTitle,
                                         const DecimalPlaces* places) {
  items.clear();
  if (fileId < 'A' || fileId > 'Z') return FS_FILE_ERROR;
  std::string name = filePrefix != nullptr ? filePrefix : "";
  name += "DICT.DAT";
  std::string path = getConfigValue("AFILES");
  path += name;
  const DictionaryReader file(path);
  if (file.status() != FS_OK) {
    showError(dictionaryRoutine, file.status(), name.c_str(), 0, 0);
    return file.status();
  }

  unsigned char header[dictionaryHeaderLength] = {};
  if (file.read(0, header, dictionaryHeaderLength) == FS_OK) {
    // For file 'C' the entry is at 16 + 4 * 2 = 24.
    const auto first = static_cast<std::int32_t>(loadBig32(header + firstRecordsOffset + 4 * (fileId - 'A')));
    // The header's last record is capped by what the file really holds, so a header that claims
    // too much does not lead past the end.
    const std::int64_t last =
        std::min<std::int64_t>(static_cast<std::int32_t>(loadBig32(header + lastRecordOffset)), file.lastRecord());
    std::int16_t row = 1;
    unsigned char record[dictionaryRecordLength];
    // A first record below 1 means no records for this letter and skips the loop.
    for (std::int64_t number = std::max(first, 1); first >= 1 && number <= last; ++number) {
      if (file.read(static_cast<std::int32_t>(number), record, dictionaryRecordLength) != FS_OK) break;
      // The scan relies on records being sorted by file letter: a higher letter ends it, a lower
      // one is passed over.
      if (static_cast<char>(record[fileIdOffset]) > fileId) break;
      if (static_cast<char>(record[fileIdOffset]) != fileId) continue;
      const char type = static_cast<char>(record[typeOffset]);
      // strchr also finds the terminator of its string, so a NUL type must be ruled out
      // separately.
      const bool offered = type != '\0' && std::strchr(offeredTypes, type) != nullptr;
      const auto fieldNumber = static_cast<std::int16_t>(loadBig16(record + fieldNumberOffset));
      if (!offered || loadBig16(record + inUseOffset) == 0 || loadBig16(record + lengthOffset) == 0 ||
          fieldNumber == notesLinkField || record[lengthOffset + 1] > rangeValueLength) {
        continue;
      }
      // The row advances only for a new field number, which leaves no gaps when a number repeats.
      if (takeDictionaryField(record, row, places)) ++row;
    }
  }
  title = newTitle != nullptr && *newTitle != '\0' ? newTitle : "Field";
  return 1;
}

bool SuperRanges::takeDictionaryField(const unsigned char* record, std::int16_t row, const DecimalPlaces* places) {
  RangeItem item;
  const auto* text = reinterpret_cast<const char*>(record);
  copyBounded(item.from, rangeValueLength, text + fromOffset, defaultWidth);
  copyBounded(item.to, rangeValueLength, text + toOffset, defaultWidth);
  copyBounded(item.caption, rangeCaptionLength, text + descriptionOffset, descriptionWidth);
  item.fieldNumber = static_cast<std::int16_t>(loadBig16(record + fieldNumberOffset));
  item.decimals = static_cast<std::int16_t>(loadBig16(record + decimalsOffset));
  item.type = text[typeOffset];
  item.decimalsClass = text[decimalsClassOffset];
  item.length = record[lengthOffset + 1];
  item.justification = text[justificationOffset] == 'R' ? 'R' : 'L';
  // A field number met again replaces its item in the row it has.
  const RangeItem* earlier = GetItem(item.fieldNumber);
  item.row = earlier != nullptr ? earlier->row : row;
  items[item.fieldNumber] = item;
  // The stored item is passed, not the local one, because SetLimits looks the field up by number
  // in items.
  setTypeDefaults(items[item.fieldNumber], places);
  return earlier == nullptr;
}

// Runs after the dictionary texts are in place, so the limits can pull from and to inside, while
// types J and T replace those texts entirely.
void SuperRanges::setTypeDefaults(RangeItem& item, const DecimalPlaces* places) {
  switch (item.type) {
    case 'D': {
      if (item.length == 14) item.length = 13;
      if (places != nullptr) {
        // The class decimals are settled before the limit is chosen, which depends on them: a
        // class with 4 places gives 9999999.9999.
        if (const int decimals = classDecimals(item.decimalsClass, *places); decimals >= 0) {
          item.decimals = static_cast<std::int16_t>(decimals);
        }
      }
      item.wildcard[0] = '\0';
      // With 2 decimals, a to text of 99999999999 becomes 999999999.99. Decimals without a limit
      // of their own leave the item's limits alone.
      if (const double limit = decimalLimit(item.decimals); limit > 0.0) SetLimits(item.fieldNumber, -limit, limit);
      break;
    }
    case 'F':
      item.wildcard[0] = '\0';
      SetLimits(item.fieldNumber, -9999.9999, 9999.9999);
      break;
    case 'I':
      // Six characters are needed for -32767.
      if (item.length == 5) item.length = 6;
      item.wildcard[0] = '\0';
      SetLimits(item.fieldNumber, -32767, 32767);
      break;
    case 'L':
      item.wildcard[0] = '\0';
      SetLimits(item.fieldNumber, -2147483647.0, 2147483647.0);
      break;
    case 'Y':
      item.wildcard[0] = '\0';
      SetLimits(item.fieldNumber, 0, 255);
      break;
    case 'J':
      copyText(item.from, dayToDateText(0, 1));
      copyText(item.to, dayToDateText(lastDateDay, 1));
      copyText(item.wildcard, "????????");
      break;
    case 'T':
      item.from[0] = '\0';
      fillText(item.to, 'z', item.length);
      fillText(item.wildcard, '?', item.length);
      break;
    default:
      break;
  }
}

RangeItem* SuperRanges::findItem(std::int16_t field) {
  const auto found = items.find(field);
  return found != items.end() ? &found->second : nullptr;
}

const RangeItem* SuperRanges::GetItem(std::int16_t field) const {
  const auto found = items.find(field);
  return found != items.end() ? &found->second : nullptr;
}

// Hidden items are passed over, so row 0 does not find one.
const RangeItem* SuperRanges::findRow(std::int16_t row) const {
  for (const auto& [number, item] : items) {
    if (item.active != 0 && item.row == row) return &item;
  }
  return nullptr;
}

BOOL SuperRanges::HideField(std::int16_t field) {
  RangeItem* item = findItem(field);
  if (item == nullptr) return FALSE;
  if (item->active == 0) return TRUE;
  // Must happen while the item is still active, as MoveToBottom refuses hidden ones. Hiding row 2
  // of 4 first turns rows 3 and 4 into 2 and 3, then the item leaves row 4. Its texts, limits and
  // lookup are kept.
  MoveToBottom(field);
  item->active = 0;
  item->row = 0;
  return TRUE;
}

BOOL SuperRanges::ShowField(std::int16_t field) {
  RangeItem* item = findItem(field);
  if (item == nullptr) return FALSE;
  if (item->active != 0) return TRUE;
  // A field shown again goes to the bottom, not back to its former row.
  item->row = static_cast<std::int16_t>(GetMaxRow() + 1);
  item->active = 1;
  return TRUE;
}

BOOL SuperRanges::SetFrom(std::int16_t field, const char* text) {
  return replaceText(findItem(field), &RangeItem::from, text);
}

BOOL SuperRanges::SetTo(std::int16_t field, const char* text) {
  return replaceText(findItem(field), &RangeItem::to, text);
}

BOOL SuperRanges::SetWildcard(std::int16_t field, const char* text) {
  return replaceText(findItem(field), &RangeItem::wildcard, text);
}

BOOL SuperRanges::SetDescription(std::int16_t field, const char* text) {
  return replaceText(findItem(field), &RangeItem::caption, text);
}

BOOL SuperRanges::SetLimits(std::int16_t field, double low, double high) {
  RangeItem* item = findItem(field);
  // Refused limits leave the item untouched. Low equal to high is accepted.
  if (item == nullptr || !isNumericType(item->type) || high < low) return FALSE;
  item->lowLimit = low;
  item->highLimit = high;
  const int decimals = item->type == 'D' ? limitDecimals(item->decimals) : item->decimals;
  // Only a text outside its limit is rewritten. An empty text reads as 0, so limits of 1 to 9 turn
  // an empty from into 1 in the item's decimals.
  if (leadingDouble(item->to) > high) formatFixed(high, decimals, item->to, sizeof item->to);
  if (leadingDouble(item->from) < low) formatFixed(low, decimals, item->from, sizeof item->from);
  return TRUE;
}

BOOL SuperRanges::SetLookup(std::int16_t field, std::int16_t lookupFile, std::int16_t lookupKey, std::int16_t notesFile,
                            std::int16_t linkValue, const char* filePrefix, const char* company) {
  RangeItem* item = findItem(field);
  if (item == nullptr) return FALSE;
  item->lookupFile = lookupFile;
  item->lookupKey = lookupKey;
  item->notesFile = notesFile;
  item->linkValue = linkValue;
  // A null text is stored as empty, and both texts are cut to their buffers.
  copyText(item->filePrefix, filePrefix != nullptr ? filePrefix : "");
  copyText(item->company, company != nullptr ? company : "");
  return TRUE;
}

// Uses -1 because 0 is an ordinary key number in the set-up tables.
BOOL SuperRanges::ClearLookup(std::int16_t field) { return SetLookup(field, -1, -1, -1, -1, "", ""); }

BOOL SuperRanges::MoveToTop(std::int16_t field) {
  RangeItem* item = findItem(field);
  if (item == nullptr || item->active == 0) return FALSE;
  // Only rows above the item move down: with A, B, C, D on 1 to 4, moving C gives C 1, A 2, B 3, D
  // 4.
  for (auto& [number, other] : items) {
    if (other.active != 0 && other.row >= 1 && other.row < item->row) ++other.row;
  }
  item->row = 1;
  return TRUE;
}

BOOL SuperRanges::MoveToBottom(std::int16_t field) {
  RangeItem* item = findItem(field);
  if (item == nullptr || item->active == 0) return FALSE;
  // Taken before the shift; afterwards the highest row could be one lower, and two items would
  // share it.
  const std::int16_t last = GetMaxRow();
  for (auto& [number, other] : items) {
    if (other.active != 0 && other.row > item->row) --other.row;
  }
  item->row = last;
  return TRUE;
}

std::int16_t SuperRanges::GetMaxRow() const {
  std::int16_t highest = 0;
  // Hidden items need no test, since their row is 0. Without items the answer is 0.
  for (const auto& [number, item] : items) highest = std::max(highest, item.row);
  return highest;
}

// Start with *field at -1 and pass each answer back in until -1 returns. Fields come in the order
// of items, not by row, and at the end length and type are left as they were.
std::int16_t SuperRanges::NextActiveField(std::int16_t* field, std::int16_t* length, char* type) const {
  auto next = items.begin();
  if (*field != -1) {
    const auto current = items.find(*field);
    // A current field that is missing or hidden ends the walk, so do not hide the field just
    // returned before asking for the next.
    next = current != items.end() && current->second.active != 0 ? std::next(current) : items.end();
  }
  while (next != items.end() && next->second.active == 0) ++next;
  if (next == items.end()) {
    *field = -1;
    return -1;
  }
  *field = next->second.fieldNumber;
  *length = next->second.length;
  *type = next->second.type;
  return *field;
}

std::int16_t SuperRanges::GetFieldLength(std::int16_t field) const {
  const RangeItem* item = GetItem(field);
  // Hidden fields still give their length; -1 means that the field is not in the set.
  return item != nullptr ? item->length : -1;
}
