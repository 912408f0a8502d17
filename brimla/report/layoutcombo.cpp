/*
 * Fills a combo box with the layouts listed in a layout file's catalogue and turns the selected
 * item's text back into selectedLayout. fillLayoutCombo works on the caller's slot or opens the
 * file itself, walks the adjoining catalogue records of programNumber, and ends by handing the
 * chosen item to selectLayout. The item text is thus the link between the two functions: itemText
 * writes the layout number first and selectLayout parses it from there. With a type filter, each
 * catalogue entry costs a second keyed search, for that layout's header.
 */
#include "brimla/report/layoutcombo.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "brimla/data/errordisplay.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/report/layoutentry.h"
#include "brimla/report/layoutfile.h"
#include "brimla/report/printlayout.h"
#include "platform/gdi/cgdiobject.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/win/combobox.h"

CFont layoutComboFont;

namespace {

constexpr std::int16_t comboRoutine = 0;
constexpr std::int16_t noCatalogueMessage = 813;
constexpr std::size_t catalogueNameWidth = 25;

// The layout file for the listing: the one given, or one opened here (closed by the caller's closer).
struct ListingFile {
  // -1 means no file; fillLayoutCombo puts either the caller's slot or its own here.
  std::int16_t slot = -1;
  // Decides who closes: the closer gets the slot when this is true, otherwise -1.
  bool openedHere = false;
  // Set from an opening made here only, so a list read from a caller's slot is never marked
  // italic.
  bool companyFile = false;
  // Stays empty when the caller supplied the slot, and messages then carry an empty name.
  std::string fileName;
};

void showFileFailure(FileStatus status, const std::string& fileName, BYTE silent) {
  if (silent) return;
  showError(comboRoutine, status, fileName.c_str(), 0, 0);
  showError(comboRoutine, noCatalogueMessage, fileName.c_str(), 0, 0);
}

// The copy keeps face and size and changes only the slant; a combo without a readable font starts
// from the default GUI font.
void markItalic(CComboBox* combo) {
  LOGFONT font{};
  CFont* current = combo->GetFont();
  if (current == nullptr || current->GetLogFont(&font) == 0) {
    ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  }
  font.lfItalic = TRUE;
  // The attributes were read into font beforehand because the combo's current font may be
  // layoutComboFont itself, left by an earlier fill. Deleting first would lose them.
  layoutComboFont.DeleteObject();
  layoutComboFont.CreateFontIndirect(&font);
  combo->SetFont(&layoutComboFont);
}

// The header type letter of the program's layout, 0 when the layout has no header.
char layoutType(unsigned char layout, std::int32_t highest, std::int16_t slot) {
  // The key covers a record's first three bytes, program, layout and section; section 0 is where a
  // layout's own header lies.
  const std::array<unsigned char, 3> key{programNumber, layout, 0};
  LayoutRecord record;
  if (findFirstByKey(1, highest, key.data(), 3, record.bytes, layoutRecordLength, 0, slot, comboRoutine, 0) <= 0) {
    return 0;
  }
  // The key leaves line and kind open, so the record found may be something other than a header;
  // that counts as no header.
  if (record.line() != 0 || record.kind() != layoutHeaderKind) return 0;
  return record.layoutType();
}

bool passesFilter(BYTE typeFilter, char type) {
  if (typeFilter == 0) return true;
  // A layout without a header passes only when there is no filter.
  if (type == 0) return false;
  if (typeFilter == 1) return type == 'R';
  if (typeFilter == 2) return type == 'N';
  // A filter value above 2 accepts a layout of any type, provided it has a header.
  return true;
}

// Also the end test of the listing loop: the first record that fails it closes the run of
// catalogue entries.
bool isProgramCatalogueEntry(const LayoutRecord& record) {
  return record.program() == programNumber && record.layout() == 0 && record.kind() == catalogueKind;
}

std::string itemText(const LayoutRecord& record) {
  // The stored name may fill all 25 bytes without a terminator; the zeroed extra byte supplies
  // one.
  char name[catalogueNameWidth + 1] = {};
  std::memcpy(name, record.catalogueName(), catalogueNameWidth);
  // The longest text is 255, a dash, 25 characters, " (ID ", 255 and a bracket, 38 characters in
  // all, so nothing is cut.
  char text[64];
  std::snprintf(text, sizeof text, "%d-%s (ID %d)", record.catalogueLayout(), name, record.layoutId());
  return text;
}

}  // namespace

std::int16_t fillLayoutCombo(CComboBox* combo, std::int16_t layoutNumber, std::int16_t slot, BYTE typeFilter,
                             BYTE silent, BYTE markCompanyFile) {
  combo->ResetContent();
  ListingFile file;
  file.slot = slot;
  if (slot == -1) {
    const LayoutFileOpening opening = openLayoutFile();
    // Taken before the status is tested, so that the failure messages can name the file that was
    // tried last.
    file.fileName = opening.fileName();
    if (opening.status != FS_OK) {
      showFileFailure(opening.status, file.fileName, silent);
      return 1;
    }
    file = ListingFile{opening.slot, true, opening.companyFile, file.fileName};
  }
  // Lives until the function returns, so each later return closes a file opened here; a caller's
  // slot is passed as -1 and stays open.
  LayoutFileCloser closer(file.openedHere ? file.slot : -1);
  if (markCompanyFile && file.companyFile) markItalic(combo);
  // Set before the file is read, so the requested number stands even if reading fails or the list
  // stays empty. Zero becomes layout 1.
  selectedLayout = static_cast<BYTE>(layoutNumber == 0 ? 1 : layoutNumber);

  FileHeader header;
  if (const FileStatus status = readFileHeader(header, file.slot); status != FS_OK) {
    showFileFailure(status, file.fileName, silent);
    return 1;
  }
  const std::array<unsigned char, 3> key{programNumber, 0, 0};
  LayoutRecord record;
  // The search runs over records 1 to the header's high-water mark. The loop below then reads on
  // record by record from the number found, which relies on the program's catalogue entries being
  // adjacent.
  std::int32_t number = findFirstByKey(1, header.highWater, key.data(), 3, record.bytes, layoutRecordLength, 0,
                                       file.slot, comboRoutine, 0);
  if (number <= 0) {
    if (!silent) showError(comboRoutine, noCatalogueMessage, file.fileName.c_str(), 0, 0);
    return 1;
  }
  int selected = -1;
  // A failed read ends the list quietly like a foreign record does; the items added so far remain
  // and the answer is still 0.
  for (FileStatus status = FS_OK; status == FS_OK && isProgramCatalogueEntry(record);
       status = readRecord(record.bytes, ++number, layoutRecordLength, file.slot, false)) {
    const unsigned char layout = record.catalogueLayout();
    // layoutType searches into a record of its own, so the catalogue entry in record survives for
    // itemText. The continue still advances to the next record.
    if (typeFilter != 0 && !passesFilter(typeFilter, layoutType(layout, header.highWater, file.slot))) continue;
    const int index = combo->AddString(itemText(record).c_str());
    // Should two entries carry the same layout number, the first one is kept.
    if (layout == selectedLayout && selected < 0) selected = index;
  }
  // A requested layout that is absent or filtered out falls back to the first item. If the filter
  // left no item at all, nothing is selected and selectedLayout keeps the requested number.
  if (selected < 0 && combo->GetCount() > 0) selected = 0;
  if (selected >= 0) {
    combo->SetCurSel(selected);
    CString text;
    combo->GetLBText(selected, text);
    // selectLayout writes into its text, so it gets a modifiable copy.
    std::string chosen = text.GetString();
    // The caller's slot is passed on, not file.slot; with -1 selectLayout opens and closes the
    // file for itself.
    selectLayout(chosen.data(), slot, silent);
  }
  return 0;
}

// For "3-Summary (ID 12)" the text becomes "3 Summary (ID 12)" and selectedLayout 3. The number is
// stored before the file is touched, so a file failure does not undo the choice.
void selectLayout(char* text, std::int16_t slot, BYTE silent) {
  if (char* dash = std::strchr(text, '-'); dash != nullptr) *dash = ' ';
  selectedLayout = static_cast<BYTE>(std::atoi(text));
  FileStatus status = FS_OK;
  FileHeader header;
  if (slot == -1) {
    const LayoutFileOpening opening = openLayoutFile();
    // After a failed opening the slot is -1 and the closer does nothing. Otherwise the file is
    // closed at the end of this branch, before any message appears.
    LayoutFileCloser closer(opening.slot);
    status = opening.status == FS_OK ? readFileHeader(header, opening.slot) : opening.status;
  } else {
    status = readFileHeader(header, slot);
  }
  if (status != FS_OK && !silent) showError(comboRoutine, status, "", 0, 0);
}
