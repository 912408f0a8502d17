/*
 * Loads one report layout from the layout file into memory and answers questions about its
 * sections, fields and values. openLayout reads the header record, the pictures and the entries,
 * closes the file again and gives the variable fields their value slots. A field reaches its value
 * through its slot number, which leads to the module's own value area until bindLayoutVariable
 * points the slot elsewhere. All of this is module-wide state: one layout at a time and one walk
 * cursor, with pointers into it valid until the next openLayout or closeLayout.
 */
#include "brimla/report/printlayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "brimla/data/amounts.h"
#include "brimla/data/decimalplaces.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/report/layoutfile.h"
#include "brimla/report/reportlines.h"

BYTE reportPageLength = 0;
BYTE reportLineWidth = 0;
BYTE reportFootLines = 0;
unsigned char pictureTable[pictureCount][pictureEntrySize] = {};
LayoutEntry* layoutEntries = nullptr;
std::int16_t layoutFileSlot = -1;
BYTE selectedLayout = 0;

namespace {

// The routine numbers go to showError along with a message, to tell which operation failed.
constexpr std::int16_t loadRoutine = 62;
constexpr std::int16_t bindRoutine = 79;
constexpr std::int16_t setRoutine = 71;
constexpr std::int16_t sectionInfoRoutine = 67;
constexpr std::int16_t noLayoutMessage = 55;
constexpr std::int16_t noSectionMessage = 42;
constexpr std::int16_t noVariableMessage = 46;
constexpr std::int16_t missingSectionStatus = 52;
constexpr std::int16_t endOfSectionStatus = 5;
constexpr int sharedVariableLimit = 255;
constexpr int maxColumnRepeats = 27;

// The loaded layout's storage behind layoutEntries.
struct LoadedLayout {
  std::unique_ptr<LayoutEntry[]> entries;
  std::unique_ptr<double[]> valueArea;  // slot count + 2 slots of 8 bytes
  std::vector<void*> slotRefs;          // where each slot's value lies now
};
LoadedLayout loaded;
// Where walkSection stands. It points into the loaded entries, so it is cleared whenever they are
// freed.
LayoutEntry* cursor = nullptr;

// layoutEntries and cursor point into the loaded storage and must be cleared with it. The page
// length, line width, foot lines and picture table keep their values.
void resetLayoutState() {
  if (layoutFileSlot >= 0) closeFile(layoutFileSlot);
  layoutFileSlot = -1;
  loaded = LoadedLayout{};
  layoutEntries = nullptr;
  cursor = nullptr;
}

// Drops the partly loaded layout before showing the message; the answer is whatever showError
// returns.
std::int16_t refuse(std::int16_t message) {
  resetLayoutState();
  return showError(loadRoutine, message, "", 0, 0);
}

// The first record of the key's run among records 1 to highest, with it in record; 0 none, negative a read
// failure (shown by the search).
std::int32_t findLayoutRecord(const std::array<unsigned char, 5>& key, std::int32_t highest, LayoutRecord& record,
                              std::int16_t notFoundMessage) {
  return findFirstByKey(1, highest, key.data(), static_cast<std::int16_t>(key.size()), record.bytes,
                        layoutRecordLength, 0, layoutFileSlot, loadRoutine, notFoundMessage);
}

void loadPictures(std::int32_t highest) {
  // Cleared first, so a layout with fewer pictures than the last one leaves blank names after its
  // own.
  std::memset(pictureTable, 0, sizeof pictureTable);
  LayoutRecord record;
  const std::array<unsigned char, 5> key{programNumber, selectedLayout, 0, 0, pictureKind};
  std::int32_t number = findLayoutRecord(key, highest, record, 0);
  // A layout without pictures is no error here; the table simply stays blank.
  if (number <= 0) return;
  for (int picture = 0; picture < pictureCount; ++picture, ++number) {
    // The search has already read the first picture's record. The rest follow by number, so a
    // first picture in record 40 is followed by 41, 42 and so on until the kind or section
    // changes.
    if (picture > 0 && readRecord(record.bytes, number, layoutRecordLength, layoutFileSlot, false) != FS_OK) return;
    if (record.kind() != pictureKind || record.section() != 0) return;
    std::memcpy(pictureTable[picture], record.bytes + layoutDataOffset, pictureEntrySize);
  }
}

// Reads the layout's records, header first; free ones are left out. Answers the entries read or a status.
FileStatus readEntries(std::int32_t headerRecord, std::int32_t count, std::vector<LayoutEntry>& entries) {
  std::vector<std::int32_t> numbers(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) numbers[static_cast<std::size_t>(i)] = headerRecord + i;
  std::vector<LayoutRecord> records(static_cast<std::size_t>(count));
  // The records are read as one run of bytes into the vector. The count must be at least 1, which
  // openLayout checks, as front() needs an element.
  const FileStatus status = readRecords(numbers.data(), count, records.front().bytes, layoutRecordLength,
                                        layoutFileSlot, false);
  if (status != FS_OK) return status;
  for (const LayoutRecord& record : records) {
    if (!isFreeRecord(record.bytes)) entries.push_back(LayoutEntry::fromRecord(record));
  }
  return FS_OK;
}

// Hands out the value slots; false when the layout needs more than slotCount.
bool assignValueSlots(std::vector<LayoutEntry>& entries, std::uint32_t slotCount) {
  // Maps a variable number to its slot in the current section, with 0 for none yet. Variables 3,
  // 7, 3 in one section get slots 1, 2, 1; variable 3 in the next section gets slot 3.
  std::array<std::uint32_t, sharedVariableLimit + 1> slotOf{};
  std::uint32_t used = 0;
  int section = 0;
  for (LayoutEntry& entry : entries) {
    // An entry of section 0 does not clear the map itself, but the next entry of another section
    // does.
    if (entry.section != 0 && entry.section != section) slotOf.fill(0);
    section = entry.section;
    if (!entry.isVariableField()) continue;
    // Numbers of 255 and above share one slot within a section.
    const int number = std::min<int>(entry.variableNumber(), sharedVariableLimit);
    if (slotOf[static_cast<std::size_t>(number)] == 0) {
      // Just a new variable can run out of slots; a repeated one reuses its own.
      if (used == slotCount) return false;
      slotOf[static_cast<std::size_t>(number)] = ++used;
    }
    entry.valueSlot = slotOf[static_cast<std::size_t>(number)];
  }
  return true;
}

// The section's first 'V' field of the variable, through the look-up messages.
std::int16_t findVariableField(std::int16_t section, std::int16_t variable, std::int16_t routine,
                               LayoutEntry** found) {
  LayoutEntry* entry = findSectionStart(section);
  if (entry == nullptr) return showError(routine, noSectionMessage, "", 0, 0);
  // The walk starts after the section's first entry and ends at the first entry of another
  // section, so a section's entries must lie together.
  for (++entry; !entry->isTerminator() && entry->section == section; ++entry) {
    if (entry->isVariableField() && entry->variableNumber() == static_cast<std::uint16_t>(variable)) {
      *found = entry;
      return 0;
    }
  }
  return showError(routine, noVariableMessage, "", 0, 0);
}

template <typename Value>
void storeAs(void* place, Value value) {
  // Writes exactly the size of the value's type, and the place need not be aligned for it.
  std::memcpy(place, &value, sizeof value);
}

// The value as an integer of the type, cut toward zero and held to its range.
template <typename Integer>
Integer saturated(double value) {
  constexpr double lowest = std::numeric_limits<Integer>::min();
  constexpr double highest = std::numeric_limits<Integer>::max();
  // Converting a NaN or an out-of-range double to an integer is undefined in C++, hence this test
  // and the clamp. As a 16-bit integer, 40000.0 gives 32767 and -2.9 gives -2.
  if (std::isnan(value)) return 0;
  return static_cast<Integer>(std::clamp(value, lowest, highest));
}

}  // namespace

std::int16_t openLayout() {
  // The state of an earlier run is dropped before anything can fail, so after an error no old
  // layout is left loaded.
  pageHeaderHook = nullptr;
  memoPending = 0;
  resetLayoutState();
  resetSpoolState();

  const LayoutFileOpening opening = openLayoutFile();
  if (opening.status != FS_OK) {
    showError(loadRoutine, opening.status, opening.path.c_str(), 0, 0);
    return opening.status;
  }
  layoutFileSlot = opening.slot;
  FileHeader header;
  if (const FileStatus status = readFileHeader(header, layoutFileSlot); status != FS_OK) {
    resetLayoutState();
    return status;
  }
  if (selectedLayout == 0) {
    refuse(noLayoutMessage);
    return noLayoutMessage;
  }

  LayoutRecord record;
  const std::array<unsigned char, 5> key{programNumber, selectedLayout, 0, 0, layoutHeaderKind};
  const std::int32_t headerRecord = findLayoutRecord(key, header.highWater, record, noLayoutMessage);
  if (headerRecord <= 0) {
    resetLayoutState();
    // A read failure comes back as a negative number and is turned into its positive status.
    return headerRecord == 0 ? noLayoutMessage : static_cast<std::int16_t>(-headerRecord);
  }
  reportLineWidth = record.lineWidth();
  reportPageLength = record.pageLength();
  reportFootLines = record.footLines();
  const std::uint32_t slotCount = record.slotCount();
  const std::int32_t recordCount = record.recordCount();

  // The trailing parentheses zero the area, so a variable that was never set reads as zero. The
  // nothrow form gives null, which becomes a status instead of an exception.
  loaded.valueArea.reset(new (std::nothrow) double[slotCount + 2]());
  if (!loaded.valueArea) return refuse(FS_NO_MEMORY);
  loadPictures(header.highWater);

  std::int64_t lastRecord = -1;
  if (const FileStatus status = lastWholeRecord(layoutFileSlot, lastRecord); status != FS_OK) return refuse(status);
  // The whole run must lie in the file before vectors are sized by its count: a header in record
  // 120 with 10 records needs record 129.
  if (recordCount < 1 || headerRecord + recordCount - 1 > lastRecord) return refuse(FS_SHORT_READ);
  std::vector<LayoutEntry> entries;
  if (const FileStatus status = readEntries(headerRecord, recordCount, entries); status != FS_OK) {
    return refuse(status);
  }
  closeFile(layoutFileSlot);
  // Marks the file as closed, so that a later reset does not close the slot again.
  layoutFileSlot = -1;

  // A layout that uses more variables than its header declares is refused with the same status as
  // a file that is too short.
  if (!assignValueSlots(entries, slotCount)) return refuse(FS_SHORT_READ);
  // One entry more than was read, for the terminator that ends the walks.
  loaded.entries.reset(new (std::nothrow) LayoutEntry[entries.size() + 1]);
  if (!loaded.entries) return refuse(FS_NO_MEMORY);
  std::copy(entries.begin(), entries.end(), loaded.entries.get());
  loaded.entries[entries.size()] = LayoutEntry::terminator();
  loaded.slotRefs.resize(slotCount);
  // Slot numbers in entries count from 1, so slot n is found at index n - 1.
  for (std::uint32_t slot = 0; slot < slotCount; ++slot) loaded.slotRefs[slot] = &loaded.valueArea[slot];
  // Set last, so section look-ups find nothing until the load has fully succeeded.
  layoutEntries = loaded.entries.get();
  return 0;
}

// Entry pointers and value references obtained earlier are no longer valid after this, except
// references to data the caller bound.
void closeLayout() {
  pageHeaderHook = nullptr;
  resetLayoutState();
}

LayoutEntry* findSectionStart(std::int16_t section) {
  if (layoutEntries == nullptr) return nullptr;
  for (LayoutEntry* entry = layoutEntries; !entry->isTerminator(); ++entry) {
    if (entry->section == section) return entry;
  }
  return nullptr;
}

// Op 0 goes to the section's first entry, op 1 steps to the next, and op 2 looks ahead for a
// repeat entry without moving the cursor.
std::int16_t walkSection(std::int16_t op, std::int16_t section, LayoutEntry* out) {
  switch (op) {
    case 0:
      cursor = findSectionStart(section);
      if (cursor == nullptr) return missingSectionStatus;
      *out = *cursor;
      return 0;
    case 1:
      // At the terminator the cursor stays put, so further steps keep answering the end status.
      if (cursor == nullptr || cursor->isTerminator()) return endOfSectionStatus;
      // The cursor moves even when the section ends here and then stands on the entry that ended
      // it. Start the next section with op 0, or its first entry is passed over.
      ++cursor;
      if (cursor->isTerminator() || cursor->section != section) return endOfSectionStatus;
      *out = *cursor;
      return 0;
    case 2:
      if (cursor == nullptr) return endOfSectionStatus;
      for (const LayoutEntry* entry = cursor + 1; !entry->isTerminator() && entry->section == section; ++entry) {
        if (entry->kind == repeatKind) {
          *out = *entry;
          return 0;
        }
      }
      return endOfSectionStatus;
    default:
      return endOfSectionStatus;
  }
}

// Lets a nested walk run without losing the outer one's place. It must not span openLayout or
// closeLayout, since the kept pointer would outlive the entries.
SectionWalkKeeper::SectionWalkKeeper() : kept_(cursor) {}
SectionWalkKeeper::~SectionWalkKeeper() { cursor = kept_; }

void* entryValueRef(const LayoutEntry& entry) {
  // Slot 0 marks an entry without a value, which gives null.
  if (entry.valueSlot == 0 || entry.valueSlot > loaded.slotRefs.size()) return nullptr;
  return loaded.slotRefs[entry.valueSlot - 1];
}

std::int16_t bindLayoutVariable(char section, std::int16_t variable, void* data) {
  LayoutEntry* field = nullptr;
  if (const std::int16_t answer = findVariableField(section, variable, bindRoutine, &field); answer != 0) {
    return answer;
  }
  // The pointer is kept, not the value, so the data must stay alive while the layout is used.
  // Fields of the same variable in the section share the slot and all see it.
  loaded.slotRefs[field->valueSlot - 1] = data;
  return 0;
}

std::int16_t setLayoutVariable(char section, std::int16_t variable, double value) {
  LayoutEntry* field = nullptr;
  if (const std::int16_t answer = findVariableField(section, variable, setRoutine, &field); answer != 0) {
    return answer;
  }
  roundDecimal(&value, 6, 'N');
  void* place = entryValueRef(*field);
  switch (field->typeLetter()) {
    case 'D':
    case 'F':
    case 'J':
      storeAs(place, value);
      return 0;
    case 'I':
      storeAs(place, saturated<std::int16_t>(value));
      return 0;
    case 'L':
      storeAs(place, saturated<std::int32_t>(value));
      return 0;
    case 'Y':
      storeAs(place, saturated<unsigned char>(value));
      return 0;
    default:
      return showError(setRoutine, FS_BAD_NUMBER, "", 0, 0);
  }
}

std::int16_t setFieldDecimals(std::int16_t section, char source, std::int16_t number, BYTE decimalsClass,
                              BYTE decimals) {
  LayoutEntry* entry = findSectionStart(section);
  if (entry == nullptr) return showError(bindRoutine, noSectionMessage, "", 0, 0);
  for (++entry; !entry->isTerminator() && entry->section == section; ++entry) {
    if (entry->kind != fieldKind || entry->source() != source ||
        entry->variableNumber() != static_cast<std::uint16_t>(number)) {
      continue;
    }
    // Class 0 takes the caller's decimals, 1 to 5 pick from decimalPlaces; class 2 gives
    // decimalPlaces.P. A higher class changes nothing yet still answers 0.
    const unsigned char classes[] = {decimals,         decimalPlaces.C, decimalPlaces.P,
                                     decimalPlaces.Q, decimalPlaces.W, decimalPlaces.T};
    if (decimalsClass < sizeof classes) entry->setByteAt(20, classes[decimalsClass]);
    // The first matching field alone is changed, and in memory only, so the next openLayout brings
    // back the stored decimals.
    return 0;
  }
  return showError(bindRoutine, noVariableMessage, "", 0, 0);
}

// The reference is the slot's target at this moment; a later bindLayoutVariable does not change
// one already handed out.
std::int16_t getVariableRef(std::int16_t section, std::int16_t variable, void** ref) {
  LayoutEntry* field = nullptr;
  if (const std::int16_t answer = findVariableField(section, variable, bindRoutine, &field); answer != 0) {
    return answer;
  }
  *ref = entryValueRef(*field);
  return 0;
}

std::int16_t getVariableWidth(std::int16_t section, std::int16_t variable, char* width) {
  *width = 1;
  // The width is already 1 at this point, so a failed look-up still leaves the caller a usable
  // number.
  LayoutEntry* field = nullptr;
  if (const std::int16_t answer = findVariableField(section, variable, bindRoutine, &field); answer != 0) {
    return answer;
  }
  *width = static_cast<char>(field->width());
  return 0;
}

std::int16_t repeatCountOf(const LayoutEntry& repeat, unsigned char repetitionWidth) {
  const int wanted = repeat.byteAt(8);
  if (repeat.isLabels()) {
    if (reportLineWidth == 0) return 0;
    // Whole lines that fit the capacity: if it were 250, a line width of 80 would allow 3 labels
    // across, even when more are wanted.
    return static_cast<std::int16_t>(std::min(wanted, reportLineCapacity / reportLineWidth));
  }
  int count = 0;
  const int width = std::max<int>(repetitionWidth, 1);
  while (count < std::min(wanted, maxColumnRepeats)) {
    // Start columns count from 1. With line width 80 and repetition width 20, a start of 61 ends
    // at column 80 and fits; 62 would end at 81 and stop the count, leaving later columns unread.
    const int start = repeat.byteAt(9 + count);
    if (start < 1 || start + width - 1 > reportLineWidth) break;
    ++count;
  }
  return static_cast<std::int16_t>(count);
}

std::int16_t getSectionInfo(std::int16_t section, std::int16_t* usableLines, std::int16_t* lineOnPageOut,
                            std::int16_t* sectionLineCount, std::int16_t* repeatCount) {
  *usableLines = static_cast<std::int16_t>(std::max(0, reportPageLength - reportFootLines));
  *lineOnPageOut = lineOnPage;
  LayoutEntry header;
  // This moves the shared walk cursor, so a caller in the middle of a walk needs a
  // SectionWalkKeeper around the call. The two page values are filled in even when the section is
  // missing.
  if (walkSection(0, section, &header) != 0) {
    return showError(sectionInfoRoutine, missingSectionStatus, "", 0, 0);
  }
  *sectionLineCount = header.sectionLines();
  *repeatCount = 0;
  LayoutEntry repeat;
  // The look-ahead starts from the cursor that op 0 has just set, so the two calls must stay in
  // this order.
  if (header.sectionType() == 'R' && walkSection(2, section, &repeat) == 0) {
    *repeatCount = repeatCountOf(repeat, header.sectionWidth());
  }
  return 0;
}
