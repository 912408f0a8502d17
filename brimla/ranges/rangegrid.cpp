// SuperRanges: the range grid, the values, the record test and the keyed scan.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "brimla/data/amounts.h"
#include "brimla/data/datetext.h"
#include "brimla/data/fields.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"
#include "brimla/data/texthelpers.h"
#include "brimla/grid/gridcell.h"
#include "brimla/grid/gridcelldate.h"
#include "brimla/grid/gridcelldatewildcard.h"
#include "brimla/grid/gridcelldecimal.h"
#include "brimla/grid/gridcellint.h"
#include "brimla/grid/gridcelllong.h"
#include "brimla/grid/gridcelltext.h"
#include "brimla/grid/gridcelluchar.h"
#include "brimla/grid/gridctrl.h"
#include "brimla/ranges/rangenumbers.h"
#include "brimla/ranges/superranges.h"
#include "platform/gdi/syscolors.h"

namespace {

constexpr int rangeColumns = 4;
constexpr int dateTextLength = 8;
// The largest 32-bit signed number, put in the record-number part of the high key.
constexpr std::int32_t highKeySuffix = 0x7FFFFFFF;
// The limit that a cell's Setup leaves as it is.
constexpr double keepCellLimit = -1.0;

// A range text, trimmed at both ends, in a buffer of its own.
struct RangeText {
  // The copy is needed because trimBoth changes its argument in place, while the item's own text
  // has to stay as entered. The terminator is set by hand since strncpy leaves none when the text
  // has 50 characters or more.
  explicit RangeText(const char* text) {
    std::strncpy(value, text, rangeValueLength);
    value[rangeValueLength] = '\0';
    trimBoth(value);
  }
  char value[rangeValueLength + 1];
};

// The strict conversion gets the first try; when it reports anything but FS_OK its result is
// dropped and leadingDouble reads the same trimmed text instead, so a range text yields some
// number and the caller gets no error.
double rangeDouble(const char* text) {
  RangeText trimmed(text);
  double value = 0.0;
  return textToDouble(trimmed.value, &value) == FS_OK ? value : leadingDouble(trimmed.value);
}

std::int32_t rangeLong(const char* text) {
  RangeText trimmed(text);
  std::int32_t value = 0;
  return textToLong(trimmed.value, &value) == FS_OK ? value : leadingLong(trimmed.value);
}

// A T range text justified to the item's length when it is shorter: right for 'R', else left.
struct JustifiedText {
  // The bounds are compared with strcmp, so they must be laid out like the stored field. In a
  // right-justified field of length 2 the text "9" is padded on the left and sorts below "10";
  // unpadded it would sort above it.
  JustifiedText(const char* text, const RangeItem& item) {
    std::strncpy(value, text, rangeValueLength);
    value[rangeValueLength] = '\0';
    if (std::strlen(value) < item.length) {
      if (item.justification == 'R') {
        rightJustify(value, item.length);
      } else {
        leftJustify(value, item.length);
      }
    }
  }
  char value[rangeValueLength + 1];
};

// Null for an unknown letter, which GetValue reports as -1.
const char* rangeText(const RangeItem& item, char which) {
  switch (which) {
    case 'F':
      return item.from;
    case 'T':
      return item.to;
    case 'W':
      return item.wildcard;
    default:
      return nullptr;
  }
}

// Whether the item's range runs from below 0 to 0 or above on a field stored as a signed big-endian number.
// Keys compare as unsigned bytes, so such a segment orders 0 up to the highest value, then the lowest value up
// to -1: the keys of that range lie in two stretches, the high end and the low end of the segment's byte order.
bool rangeSpansSignedZero(const RangeItem& item, char storedType) {
  // Example: From -5, To 10 on a two-byte field gives the key bytes FF FB for the low bound and 00
  // 0A for the high one. The low bound would then sort above the high bound and the scan would end
  // at once, so buildBoundKey leaves such a segment open and TestRecord does the narrowing.
  if (storedType != 'I' && storedType != 'L' && storedType != 'F') return false;
  switch (item.type) {
    case 'I':
    case 'L':
      return rangeLong(item.from) < 0 && rangeLong(item.to) >= 0;
    case 'D':
    case 'F':
      return rangeDouble(item.from) < 0.0 && rangeDouble(item.to) >= 0.0;
    default:
      return false;
  }
}

// A field of the current record as TestRecord compares it.
struct RecordValue {
  double number = 0.0;                          // D, F
  std::int32_t whole = 0;                       // I, Y, L, J
  char text[OmniCtrl::textFieldSize + 1] = {};  // T
};

bool readRecordValue(const RangeItem& item, std::int16_t dataSlot, std::int32_t recordNumber, RecordValue& value) {
  // The record number has no field to read. Both number members are filled so that whichever one
  // the item's type compares is set; a T item cannot be compared with a number and gives false.
  if (item.fieldNumber <= 0) {
    value.number = recordNumber;
    value.whole = recordNumber;
    return item.type != 'T';
  }
  // Zero-filled so that a text shorter than the buffer stays terminated, and aligned for the
  // widest number getField may place in it.
  alignas(double) unsigned char stored[OmniCtrl::textFieldSize + 1] = {};
  if (getField(2, item.fieldNumber, stored, dataSlot) != FS_OK) return false;
  switch (item.type) {
    case 'D':
    case 'F':
      std::memcpy(&value.number, stored, sizeof value.number);
      break;
    // Read as 16 bits and then widened, so that negative values keep their sign when compared with
    // the 32-bit bounds.
    case 'I': {
      std::int16_t shortValue = 0;
      std::memcpy(&shortValue, stored, sizeof shortValue);
      value.whole = shortValue;
      break;
    }
    case 'Y':
      value.whole = stored[0];
      break;
    case 'L':
    case 'J':
      std::memcpy(&value.whole, stored, sizeof value.whole);
      break;
    case 'T':
      std::memcpy(value.text, stored, sizeof value.text - 1);
      break;
    default:
      return false;
  }
  return true;
}

bool textInRange(const RangeItem& item, const char* value) {
  const JustifiedText from(item.from, item);
  const JustifiedText to(item.to, item);
  const JustifiedText wildcard(item.wildcard, item);
  if (std::strcmp(from.value, value) > 0 || std::strcmp(to.value, value) < 0) return false;
  for (int i = 0; i < item.length; ++i) {
    if (wildcard.value[i] != '?' && wildcard.value[i] != value[i]) return false;
  }
  return true;
}

// The bounds are compared as day numbers, the wildcard against the date's 8 shown characters. The
// wildcard is not padded here, so it needs all 8 positions filled: a NUL is neither '?' nor a date
// character.
bool dateInRange(const RangeItem& item, std::int32_t day) {
  if (dateTextToDay(item.from, 1) > day || dateTextToDay(item.to, 1) < day) return false;
  const char* shown = dayToDateText(day, 1);
  for (int i = 0; i < dateTextLength; ++i) {
    if (item.wildcard[i] != '?' && item.wildcard[i] != shown[i]) return false;
  }
  return true;
}

// A value equal to From or To passes. An item of an unknown type restricts nothing.
bool itemPasses(const RangeItem& item, const RecordValue& value) {
  switch (item.type) {
    case 'I':
    case 'Y':
    case 'L':
      return rangeLong(item.from) <= value.whole && rangeLong(item.to) >= value.whole;
    case 'D':
    case 'F':
      return !amountGreater(rangeDouble(item.from), value.number) && !amountGreater(value.number, rangeDouble(item.to));
    case 'T':
      return textInRange(item, value.text);
    case 'J':
      return dateInRange(item, value.whole);
    default:
      return true;
  }
}

// Amounts and dates get no lookup link on their cells.
bool linksFromAndTo(char type) { return type == 'I' || type == 'Y' || type == 'L' || type == 'T'; }

CRuntimeClass* valueCellClass(char type) {
  switch (type) {
    case 'D':
    case 'F':
      return RUNTIME_CLASS(GridCellDecimal);
    case 'I':
      return RUNTIME_CLASS(GridCellInt);
    case 'Y':
      return RUNTIME_CLASS(GridCellUChar);
    case 'L':
      return RUNTIME_CLASS(GridCellLong);
    case 'T':
      return RUNTIME_CLASS(GridCellText);
    case 'J':
      return RUNTIME_CLASS(GridCellDate);
    default:
      return RUNTIME_CLASS(CGridCell);
  }
}

CRuntimeClass* wildcardCellClass(char type) {
  switch (type) {
    case 'T':
      return RUNTIME_CLASS(GridCellText);
    case 'J':
      return RUNTIME_CLASS(GridCellDateWildcard);
    default:
      return RUNTIME_CLASS(CGridCell);
  }
}

// Must name the same types as wildcardCellClass gives a special cell, since UpdateGrid relies on
// it to leave the plain wildcard cells of number rows alone.
bool hasWildcardCell(char type) { return type == 'T' || type == 'J'; }

}  // namespace

// Builds the grid from nothing: the heading row first, then one row for each active item in row
// order. The pointer is kept for TakeGridValues and LinkGridCells, so the control must outlive
// those calls.
BOOL SuperRanges::FillGrid(CGridCtrl* newGrid) {
  grid = newGrid;
  grid->SetRedraw(FALSE);
  grid->SetGridBkColor(GetSysColor(COLOR_WINDOW));
  grid->SetColumnCount(rangeColumns);
  grid->SetRowCount(1);
  const char* headings[rangeColumns] = {title.c_str(), "From", "To", "Wildcard"};
  for (int col = 0; col < rangeColumns; ++col) grid->SetItemText(0, col, headings[col]);
  grid->SetFixedRowCount(1);
  grid->SetFixedColumnCount(1);
  grid->SetListMode(TRUE);

  const std::int16_t lastRow = GetMaxRow();
  for (std::int16_t row = 1; row <= lastRow; ++row) {
    const RangeItem* shown = findRow(row);
    if (shown == nullptr) continue;
    // findRow gives read-only access, and the caption is about to be changed, so the item is
    // fetched again by its field number.
    RangeItem& item = *findItem(shown->fieldNumber);
    // Position 29 is reached only by a caption that fills all 30 characters. An 'M' there is
    // blanked in the item itself, and trimRight then removes the blank, so a second fill finds the
    // caption already cut.
    if (item.caption[rangeCaptionLength - 1] == 'M') item.caption[rangeCaptionLength - 1] = ' ';
    trimRight(item.caption);
    // InsertRow appends, so the new index equals item.row only while the rows run from 1 without
    // gaps. fillRow addresses the cells by item.row and would write to the wrong row otherwise.
    [[maybe_unused]] const int inserted = grid->InsertRow(item.caption);
    assert(inserted == item.row);
    fillRow(item);
  }

  grid->SetRedraw(TRUE);
  // The caption column takes the width of its texts first; only then are the columns stretched to
  // the control's width. Resizing by the user is switched off once the sizes are set.
  grid->AutoSizeColumn(0, static_cast<UINT>(grid->GetAutoSizeStyle()), TRUE);
  grid->ExpandColumnsToFit(TRUE);
  grid->AutoSizeRows();
  grid->SetRowResize(FALSE);
  grid->SetColumnResize(FALSE);
  if (grid->GetSafeHwnd() != nullptr) {
    grid->EnableWindow(TRUE);
    grid->Invalidate();
  }
  return TRUE;
}

void SuperRanges::fillRow(const RangeItem& item) {
  const int row = item.row;
  // The cell types are set before the cells are fetched, because SetCellType replaces the cell
  // object and an earlier pointer would be left dangling.
  grid->SetCellType(row, rangeFromColumn, valueCellClass(item.type));
  grid->SetCellType(row, rangeToColumn, valueCellClass(item.type));
  grid->SetCellType(row, rangeWildcardColumn, wildcardCellClass(item.type));
  CGridCellBase* from = grid->GetCell(row, rangeFromColumn);
  CGridCellBase* to = grid->GetCell(row, rangeToColumn);
  CGridCellBase* wildcard = grid->GetCell(row, rangeWildcardColumn);
  if (from == nullptr || to == nullptr || wildcard == nullptr) return;
  switch (item.type) {
    case 'D':
    case 'F':
    case 'I':
    case 'Y':
    case 'L': {
      const bool amount = item.type == 'D' || item.type == 'F';
      // Whole-number types pass -1 in place of a count of decimals.
      const auto decimals = static_cast<std::int16_t>(amount ? item.decimals : -1);
      // An item without limits (both 0: a D item whose decimals the limit table lacks) keeps the cell's own.
      const bool limited = item.lowLimit != 0.0 || item.highLimit != 0.0;
      const double low = limited ? item.lowLimit : keepCellLimit;
      const double high = limited ? item.highLimit : keepCellLimit;
      // Setup is given 0.0 as the value, so the item's own texts are written after it.
      for (CGridCellBase* cell : {from, to}) cell->Setup(0.0, low, high, 1, decimals, item.length, 'N');
      grid->SetItemText(row, rangeFromColumn, item.from);
      grid->SetItemText(row, rangeToColumn, item.to);
      grid->SetEnterState(0, static_cast<short>(row), rangeWildcardColumn);
      break;
    }
    case 'T':
      from->SetTextAndFormat(item.length, item.from, item.justification);
      to->SetTextAndFormat(item.length, item.to, item.justification);
      wildcard->SetTextAndFormat(item.length, item.wildcard, item.justification);
      break;
    case 'J':
      grid->SetItemText(row, rangeFromColumn, item.from);
      grid->SetItemText(row, rangeToColumn, item.to);
      grid->SetItemText(row, rangeWildcardColumn, item.wildcard);
      break;
    default:
      break;
  }
  linkRow(item);
}

// T rows link the Wildcard cell as well, the number rows only From and To. The loop needs the
// three columns to be adjacent and in that order.
void SuperRanges::linkRow(const RangeItem& item) {
  if (!linksFromAndTo(item.type)) return;
  const int lastColumn = item.type == 'T' ? rangeWildcardColumn : rangeToColumn;
  for (int col = rangeFromColumn; col <= lastColumn; ++col) {
    if (CGridCellBase* cell = grid->GetCell(item.row, col)) {
      cell->SetFileLink(item.lookupFile, item.lookupKey, item.notesFile, item.linkValue, item.filePrefix, item.company);
    }
  }
}

// Writes only texts, so the grid must already have its rows and cell types from FillGrid. It also
// makes newGrid the grid that later calls read from.
BOOL SuperRanges::UpdateGrid(CGridCtrl* newGrid) {
  grid = newGrid;
  for (const auto& [number, item] : items) {
    if (item.active == 0 || item.row >= grid->GetRowCount()) continue;
    grid->SetItemText(item.row, rangeFromColumn, item.from);
    grid->SetItemText(item.row, rangeToColumn, item.to);
    if (hasWildcardCell(item.type)) grid->SetItemText(item.row, rangeWildcardColumn, item.wildcard);
  }
  return TRUE;
}

// Copies the cells back into the items. GetValue, TestRecord and the scan read the items alone, so
// what the user typed has no effect on them until this has run.
void SuperRanges::TakeGridValues() {
  if (grid == nullptr) return;
  for (auto& [number, item] : items) {
    if (item.active == 0 || item.row >= grid->GetRowCount()) continue;
    // In column order: the index is the column less rangeFromColumn.
    char* values[] = {item.from, item.to, item.wildcard};
    for (int col = rangeFromColumn; col <= rangeWildcardColumn; ++col) {
      const CGridCellBase* cell = grid->GetCell(item.row, col);
      const char* text = cell != nullptr ? cell->GetText() : "";
      std::strncpy(values[col - rangeFromColumn], text != nullptr ? text : "", rangeValueLength);
      values[col - rangeFromColumn][rangeValueLength] = '\0';
    }
  }
}

// Hands the items' present link values to the cells again without touching their texts or types.
void SuperRanges::LinkGridCells() {
  if (grid == nullptr) return;
  for (const auto& [number, item] : items) {
    if (item.active != 0 && item.row < grid->GetRowCount()) linkRow(item);
  }
}

// The caller's buffer must fit the item's type: a double for D and F, two bytes for I, one for Y,
// four for L and for J bounds, and up to 51 characters for T and the J wildcard. The first byte is
// cleared in advance; a field without an item also returns 0, so the return value does not tell it
// from success.
std::int16_t SuperRanges::GetValue(std::int16_t field, void* out, char which) const {
  static_cast<char*>(out)[0] = '\0';
  const RangeItem* item = GetItem(field);
  if (item == nullptr) return 0;
  const char* text = rangeText(*item, which);
  if (text == nullptr) return -1;
  switch (item->type) {
    case 'D':
    case 'F': {
      const double number = rangeDouble(text);
      std::memcpy(out, &number, sizeof number);
      break;
    }
    case 'I': {
      // Clamped before narrowing: "40000" gives 32767 instead of wrapping to a negative number.
      const auto number = static_cast<std::int16_t>(std::clamp(rangeLong(text), -32768, 32767));
      std::memcpy(out, &number, sizeof number);
      break;
    }
    case 'L': {
      const std::int32_t number = rangeLong(text);
      std::memcpy(out, &number, sizeof number);
      break;
    }
    // Limited to one unsigned byte: "300" gives 255 and "-1" gives 0.
    case 'Y':
      *static_cast<unsigned char*>(out) = static_cast<unsigned char>(std::clamp(rangeLong(text), 0, 255));
      break;
    case 'J':
      // A date wildcard may hold '?' and has no day number, so it goes out as text.
      if (which == 'W') {
        std::memcpy(out, text, std::strlen(text) + 1);
      } else {
        const std::int32_t day = dateTextToDay(text, 1);
        std::memcpy(out, &day, sizeof day);
      }
      break;
    case 'T': {
      char justified[rangeValueLength + 1];
      std::strncpy(justified, text, rangeValueLength);
      justified[rangeValueLength] = '\0';
      if (item->justification == 'R') {
        rightJustify(justified, item->length);
      } else {
        leftJustify(justified, item->length);
      }
      std::memcpy(out, justified, std::strlen(justified) + 1);
      break;
    }
    default:
      break;
  }
  return 0;
}

// Tests the record now in the slot's buffer, which the caller must have read. Items whose field
// the file lacks or that cannot be read are skipped, not failed, and with no active item the
// record passes.
BOOL SuperRanges::TestRecord(std::int16_t dataSlot, std::int32_t recordNumber) const {
  for (const auto& [number, item] : items) {
    if (item.active == 0 || findField(2, item.fieldNumber, dataSlot) == nullptr) continue;
    RecordValue value;
    if (!readRecordValue(item, dataSlot, recordNumber, value)) continue;
    if (!itemPasses(item, value)) return FALSE;
  }
  return TRUE;
}

// Puts the From or To values into the slot's record buffer and lets buildKey assemble the key from
// there. The caller prepares the buffer first, since fields without a range keep whatever it
// holds; the record that was in it is lost.
bool SuperRanges::buildBoundKey(unsigned char* destination, char which, std::int32_t suffix, std::int16_t indexSlot,
                                std::int16_t dataSlot) {
  for (const auto& [number, item] : items) {
    if (item.active == 0 || item.fieldNumber <= 0) continue;
    const FieldDescriptor* field = findField(2, item.fieldNumber, dataSlot);
    // Left cleared in the low key and 0xFF in the high key, the segment bounds every stored value.
    if (field == nullptr || rangeSpansSignedZero(item, field->type)) continue;
    alignas(double) unsigned char value[rangeValueLength + 1] = {};
    GetValue(item.fieldNumber, value, which);
    putField(2, item.fieldNumber, value, dataSlot);
  }
  std::int16_t built = 0;
  return buildKey(destination, suffix, dataSlot, indexSlot, built) == FS_OK;
}

// Prepares both ends of a scan: the low key goes to the caller as the starting point, the high key
// stays in highKey for later NextInRange calls. Both are built in the same record buffer, so the
// low key must be copied out and the buffer refilled before the high one.
bool SuperRanges::startScan(unsigned char* key, std::int16_t keyLength, std::int16_t indexSlot, std::int16_t dataSlot) {
  std::memset(key, 0, static_cast<std::size_t>(keyLength));
  clearRecord(2, dataSlot);
  unsigned char low[maxKeyLength];
  if (!buildBoundKey(low, 'F', 0, indexSlot, dataSlot)) return false;
  std::memcpy(key, low, static_cast<std::size_t>(keyLength));

  std::memset(highKey, 0xFF, sizeof highKey);
  // With 0xFF in all fields that have no To value, their segments sort last and do not end the
  // scan early.
  fillRecordBuffer(dataSlot);
  return buildBoundKey(highKey, 'T', highKeySuffix, indexSlot, dataSlot);
}

// Set *recordNumber to -1 to start a scan, then pass the same number and key back unchanged for
// each next record. TRUE leaves the matching record in the slot's buffer. FALSE stands for the end
// of the range and for failures alike.
BOOL SuperRanges::NextInRange(std::int32_t* recordNumber, char* key, std::size_t keySize, std::int16_t indexSlot,
                              std::int16_t dataSlot) {
  unsigned char scratch[maxKeyLength];
  std::int16_t keyLength = 0;
  // Built only to learn the index's key length; the record number 1 has no meaning here.
  if (buildKey(scratch, 1, dataSlot, indexSlot, keyLength) != FS_OK) return FALSE;
  // The key must have something besides its record number and fit both the local buffers and the
  // caller's.
  if (keyLength <= recordNumberSize || keyLength > maxKeyLength || static_cast<std::size_t>(keyLength) > keySize) {
    return FALSE;
  }
  auto* keyBytes = reinterpret_cast<unsigned char*>(key);
  if (*recordNumber == -1 && !startScan(keyBytes, keyLength, indexSlot, dataSlot)) return FALSE;

  for (;;) {
    *recordNumber = searchKey(keyBytes, keyLength, searchNext, indexSlot);
    if (*recordNumber <= 0) return FALSE;
    std::int32_t found = *recordNumber;
    if (recordOp(2, found, dataSlot, 'G') != FS_OK) return FALSE;
    std::int16_t builtLength = 0;
    if (buildKey(scratch, found, dataSlot, indexSlot, builtLength) != FS_OK) return FALSE;
    // The record-number bytes are left out, so a record equal to the high bound still counts. The
    // index is in key order, so the first key above the bound ends the scan: with To 20, a key of
    // 20 goes on to the test and 21 stops.
    if (std::memcmp(scratch, highKey, static_cast<std::size_t>(keyLength - recordNumberSize)) > 0) return FALSE;
    // The two keys only enclose the range when the index has several segments. With ranges 1 to 3
    // and 5 to 6, the key (2, 9) lies between (1, 5) and (3, 6) but fails here, and the loop moves
    // on.
    if (TestRecord(dataSlot, found)) return TRUE;
  }
}
