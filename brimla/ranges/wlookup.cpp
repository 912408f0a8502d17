/*
 * Runs a modal lookup list: it loads one page of record numbers, reads those records into rows,
 * and hands the chosen row's key or record number back through the caller's buffer. findLookup
 * fills found, whose definition, slots and current key drive the columns, the cells and the key
 * changes. LoadPage changes page and FillPage then rebuilds the list and keyTexts from it, so row
 * i, page[i] and keyTexts[i] belong together only once both have run. status carries the outcome,
 * and is already lookupChosen once the definition is found.
 */
#include "brimla/ranges/wlookup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "brimla/data/datetext.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"
#include "brimla/data/session.h"
#include "brimla/data/texthelpers.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/dialog/jexmessbox.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/dc.h"

namespace {

constexpr std::int16_t dataRecords = 2;
constexpr UINT settleRowMessage = WM_APP + 0x152;
constexpr int heightBesideList = 140;
constexpr int labelBelowList = 20;
constexpr int fieldBelowList = 40;
constexpr int buttonsBelowList = 70;
constexpr int widthBesideColumns = 40;
constexpr int listWidthFromStored = 10;
constexpr int listWidthLess = 30;
constexpr int trackingHeightLess = 10;
constexpr int narrowestWidth = 400;
constexpr int recordNumberWidth = 5;
constexpr int keyPictureRoom = 24;
constexpr int cellTextSize = 512;
constexpr int mostCellWidth = 255;  // widths in characters are one byte
constexpr int lowestDecimals = 0;
constexpr int mostDecimals = 7;

struct ButtonFace {
  int id;
  UINT normal, pressed, hover, disabled;
};
// OnInitDialog pairs these rows with its button array by position, not by id, so both must keep
// the same order and length.
constexpr ButtonFace faces[] = {
    {IDOK, 253, 254, 255, 252},
    {IDCANCEL, 229, 251, 230, 250},
    {WLookup::firstPageId, 445, 447, 446, 444},
    {WLookup::nextPageId, 437, 438, 439, 436},
    {WLookup::previousPageId, 441, 442, 443, 440},
    {WLookup::lastPageId, 433, 434, 435, 432},
};

struct ToolTip {
  UINT id;
  const char* text;
};
constexpr ToolTip toolTips[] = {
    {WLookup::lastPageId, "Jump to end of list"},
    {WLookup::nextPageId, "Jump to next page of list"},
    {WLookup::previousPageId, "Jump to previous page of list"},
    {WLookup::firstPageId, "Jump to the top of the list"},
    {WLookup::searchFieldId, "Input your search criteria here"},
    {WLookup::listId, "These are the results of your lookup"},
};

// Copies text into a buffer of size bytes, cut to fit, always terminated (nothing for no buffer).
void copyInto(char* buffer, std::size_t size, const char* text) {
  // The null test lets a lookup opened without a result buffer use the same path as one with it.
  // Otherwise the text is cut: size 5 turns "ABCDEF" into "ABCD".
  if (buffer == nullptr || size == 0) return;
  std::snprintf(buffer, size, "%s", text);
}

// Brings a stored decimals count into 0 to 7 for the number format: -1 becomes 0, 9 becomes 7.
int clampDecimals(int decimals) { return std::clamp(decimals, lowestDecimals, mostDecimals); }

// The dialog base object of the session window, when it has one.
jexDialog* sessionDialog() {
  if (sessionWindow == nullptr || sessionWindow->m_hWnd == nullptr) return nullptr;
  // FromHandlePermanent finds only windows that have a lasting C++ object, and the cast gives null
  // for one that is not a jexDialog, so callers must test the answer.
  return dynamic_cast<jexDialog*>(CWnd::FromHandlePermanent(sessionWindow->m_hWnd));
}

void moveTo(CWnd& control, int y) {
  CRect r;
  control.GetWindowRect(&r);
  // GetWindowRect answers screen coordinates while SetWindowPos expects the parent's, so the left
  // edge is converted before it is reused.
  control.GetParent()->ScreenToClient(&r);
  control.SetWindowPos(nullptr, r.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int widthOf(const CWnd& window) {
  CRect r;
  window.GetWindowRect(&r);
  return r.Width();
}

int heightOf(const CWnd& window) {
  CRect r;
  window.GetWindowRect(&r);
  return r.Height();
}

}  // namespace

IMPLEMENT_DYNAMIC(WLookup, jexDialog)

BEGIN_MESSAGE_MAP(WLookup, jexDialog)
ON_COMMAND(IDOK, OnOkButton)
ON_COMMAND(IDCANCEL, OnCancelButton)
ON_COMMAND(WLookup::firstPageId, OnFirstPage)
ON_COMMAND(WLookup::nextPageId, OnNextPage)
ON_COMMAND(WLookup::previousPageId, OnPreviousPage)
ON_COMMAND(WLookup::lastPageId, OnLastPage)
ON_COMMAND(WLookup::keyButtonId, OnKeyButton)
ON_CONTROL(EN_CHANGE, WLookup::searchFieldId, OnSearchChange)
ON_NOTIFY(LVN_KEYDOWN, WLookup::listId, OnListKeyDown)
ON_NOTIFY(NM_CLICK, WLookup::listId, OnListClick)
ON_NOTIFY(NM_DBLCLK, WLookup::listId, OnListDoubleClick)
ON_NOTIFY(LVN_COLUMNCLICK, WLookup::listId, OnColumnClick)
ON_NOTIFY(HDN_TRACK, 0, OnHeaderTrack)
ON_MESSAGE(settleRowMessage, OnSettleRow)
ON_WM_GETDLGCODE()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_CLOSE()
END_MESSAGE_MAP()

WLookup::WLookup(const char* filePrefix, const char* company, short fileNumber, short keyNumber, short linkValue,
                 char* resultBuffer, std::size_t resultBufferSize, CWnd* parent)
    : jexDialog(templateId, parent),
      request(filePrefix, company, fileNumber, keyNumber, linkValue),
      result(resultBuffer),
      resultSize(resultBuffer != nullptr ? resultBufferSize : 0) {
  // Stays 0 until OnOkButton stores a record number, so a cancelled or failed lookup does not
  // leave the number of an earlier one behind.
  lastLookupRecord = 0;
}

WLookup::WLookup(CWnd* parent) : jexDialog(templateId, parent) { lastLookupRecord = 0; }

// Puts back the read state of the data file that OnInitDialog saved before paging through it.
WLookup::~WLookup() { savedRead.restore(); }

void WLookup::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, listId, list);
  DDX_Control(dx, searchLabelId, searchLabel);
  DDX_Control(dx, searchFieldId, searchField);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, IDCANCEL, cancelButton);
  DDX_Control(dx, firstPageId, firstPageButton);
  DDX_Control(dx, nextPageId, nextPageButton);
  DDX_Control(dx, previousPageId, previousPageButton);
  DDX_Control(dx, lastPageId, lastPageButton);
  DDX_Control(dx, keyButtonId, keyButton);
}

// Finds the definition and sets the limits for walking the file; a second call would look up
// afresh and reset openingKey. On FALSE, status says why.
BOOL WLookup::LoadDefinition() {
  status = findLookup(request, found);
  definitionLoaded = status == lookupChosen;
  if (!definitionLoaded) return FALSE;
  // Kept apart from currentKey, which changes when the user picks another key; writeResult still
  // answers with the key the lookup opened on.
  openingKey = found.currentKey;
  // Walks stay within the records the file holds, whatever its header says.
  std::int64_t lastRecord = 0;
  // If the file's length can't be had, both limits are clamped to 0 instead of relying on the
  // header.
  if (lastWholeRecord(found.dataSlot, lastRecord) != FS_OK) lastRecord = 0;
  FileHeader header;
  if (peekFileHeader(header, found.dataSlot) == FS_OK) {
    // A header capacity of 500 in a file holding 120 whole records gives 120; a negative one gives
    // 0.
    chainLimit = static_cast<std::int32_t>(std::clamp<std::int64_t>(header.capacity, 0, lastRecord));
  }
  if (found.byRecordNumber() && readFileHeader(header, found.dataSlot) == FS_OK) {
    highestRecord = static_cast<std::int32_t>(std::clamp<std::int64_t>(header.highWater, 0, lastRecord));
  }
  return TRUE;
}

// Opening

BOOL WLookup::OnInitDialog() {
  jexDialog::OnInitDialog();
  CtrlButton* pictured[] = {&okButton,       &cancelButton,       &firstPageButton,
                            &nextPageButton, &previousPageButton, &lastPageButton};
  for (std::size_t i = 0; i < std::size(faces); ++i) {
    pictured[i]->SetBitmaps(faces[i].normal, faces[i].pressed, faces[i].hover, faces[i].disabled);
    pictured[i]->SizeToContent();
  }
  okButton.SetWindowText("&OK");
  cancelButton.SetWindowText("&Cancel");
  // When the session's focused control can't be edited, OK is disabled and the rows can only be
  // browsed.
  if (jexDialog* session = sessionDialog(); session != nullptr && !session->canEditFocusedControl()) {
    okButton.EnableWindow(FALSE);
  }
  layOut();
  // On failure findAndReport has already posted the close, so the rest of the set-up, which needs
  // a found definition, is skipped.
  if (!findAndReport()) return TRUE;

  insertColumns();
  // Must come before the first page is loaded, since showing rows reads other records through this
  // same data slot; the destructor restores the state.
  savedRead.save(found.dataSlot);
  sizeDialog();
  LoadPage(firstPage, "");
  if (pageCount() == 0) {
    showMessageBox("No Records to Display", "No Records", MB_OK, this);
    closeWith(lookupNoRecords);
    return TRUE;
  }
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  const bool noStartingText = result == nullptr || result[0] == '\0';
  // The result buffer is also an input: text in it on opening becomes the first search. An empty
  // or null one starts on the first row instead.
  if (noStartingText) {
    FillPage(0);
    LVCOLUMN column{};
    char title[lookupTitleSize + 8] = {};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = static_cast<int>(sizeof title);
    // The label takes the title from the list's column, so it matches the heading the user sees.
    list.GetColumn(currentKeyColumn(), &column);
    showSearchLabel(title);
    putRowTextInSearch(0);
    list.SetFocus();
    // FALSE tells the dialog manager that the focus was set here; TRUE would let it move to the
    // first control.
    return FALSE;
  }
  FillPage(0);
  // The focus must be on the search field before its text is set: the text change reaches
  // OnSearchChange, which ignores changes while the focus is elsewhere. That call then loads the
  // page matching the starting text.
  GotoDlgCtrl(&searchField);
  char startingText[searchTextSize] = {};
  copyInto(startingText, std::min(sizeof startingText, resultSize), result);
  searchField.SetWindowText(startingText);
  return FALSE;
}

// Sizes the list to one page of rows and hangs everything else below it. With a list height of 200
// the dialog becomes 340 high, the label goes to 220, the search field and key button to 240 and
// the buttons to 270. The dialog's final width is set later by sizeDialog.
void WLookup::layOut() {
  // The platform's list answers the exact height of ten rows, with no room for a scroll bar to take back.
  listHeight = list.ApproximateViewRect(CSize(-1, -1), pageSize).cy;
  dialogHeight = listHeight + heightBesideList;
  SetWindowPos(nullptr, 0, 0, widthOf(*this), dialogHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  list.SetWindowPos(nullptr, 0, 0, widthOf(list), listHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  moveTo(searchLabel, listHeight + labelBelowList);
  moveTo(searchField, listHeight + fieldBelowList);
  moveTo(keyButton, listHeight + fieldBelowList);
  for (CWnd* button : {static_cast<CWnd*>(&okButton), static_cast<CWnd*>(&cancelButton),
                       static_cast<CWnd*>(&firstPageButton), static_cast<CWnd*>(&nextPageButton),
                       static_cast<CWnd*>(&previousPageButton), static_cast<CWnd*>(&lastPageButton)}) {
    moveTo(*button, listHeight + buttonsBelowList);
  }
  list.HideScrollBars(1, LookupListCtrl::bothBars);
  CWnd* parent = GetParent() != nullptr ? GetParent() : this;
  CClientDC dc(parent);
  TEXTMETRIC metrics{};
  // Computed column widths multiply by this value, so layOut has to run before insertColumns; a
  // failed measurement leaves the earlier value.
  if (dc.GetTextMetrics(&metrics) && metrics.tmAveCharWidth > 0) averageCharWidth = metrics.tmAveCharWidth;
}

// Shows a message for an old definition version or an absent file, and closes without one for any
// other failure. Answers true only when the dialog can go on.
bool WLookup::findAndReport() {
  LoadDefinition();
  switch (status) {
    case lookupChosen:
      return true;
    case lookupOldVersion:
      if (found.fromUserFile) {
        showError(routine, 789, request.filePrefix, 0, 0);
      } else {
        showError(routine, 788, "", 0, 0);
      }
      break;
    case lookupNoDataFile:
    case lookupNoOwnerFile:
    case lookupNoIndexFile: {
      char name[32];
      // The name is prefix, company and the file number in at least two digits: prefix "AB",
      // company "01" and file 7 give "AB0107.DAT".
      std::snprintf(name, sizeof name, "%s%s%02d.DAT", found.definition.filePrefix, found.company,
                    static_cast<int>(found.missingFile));
      showError(routine, 12, name, 0, 0);
      break;
    }
    default:
      break;
  }
  closeWith(status);
  return false;
}

// The close is posted, not made at once, because this runs inside OnInitDialog. OnClose leaves the
// status given here alone as long as it is not lookupChosen.
void WLookup::closeWith(short closingStatus) {
  status = closingStatus;
  PostMessage(WM_CLOSE);
}

void WLookup::insertColumns() {
  const LookupDefinition& definition = found.definition;
  keyPictures.Create(keyPictureId, 8, 0, RGB(255, 0, 255));
  list.SetImageList(&keyPictures, LVSIL_SMALL);
  // A list view keeps its column 0 left-aligned. The key columns are inserted behind this
  // placeholder, which is then deleted, so that the first real column can be right-aligned.
  list.InsertColumn(0, "dummy", LVCFMT_LEFT, 10);
  columnCount = 0;
  auto add = [&](const LookupColumn& source, int characters, bool key, int index) {
    // Columns beyond the room in the columns array are dropped.
    if (columnCount >= mostColumns) return;
    // A computed key column also makes room for its picture.
    const int width =
        source.pixelWidth != 0 ? source.pixelWidth : characters * averageCharWidth + (key ? keyPictureRoom : 0);
    LVCOLUMN column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | (key ? LVCF_IMAGE : 0u);
    column.fmt = (source.justification == 'R' ? LVCFMT_RIGHT : LVCFMT_LEFT) | (key ? LVCFMT_IMAGE : 0);
    column.cx = width;
    char title[lookupTitleSize + 1];
    copyInto(title, sizeof title, source.title);
    column.pszText = title;
    column.iSubItem = columnCount;
    column.iImage = 0;
    list.InsertColumn(columnCount + 1, &column);
    // columns maps a list column back to its key or display entry, and keyColumnOf maps a key to
    // its column. Both use the column number that holds once the placeholder is gone.
    columns[columnCount] = ColumnSource{key, index};
    if (key) keyColumnOf[index] = columnCount;
    ++columnCount;
  };
  // The column is made wide enough for its title too: width 6 under an eight-letter title counts
  // as 8.
  auto characters = [](const LookupColumn& c) {
    return std::max(static_cast<int>(c.width), static_cast<int>(std::strlen(c.title)));
  };
  if (found.byRecordNumber()) {
    // Without keys the record number takes the place of key 0, right-aligned and at least five
    // characters wide.
    LookupColumn number = definition.keys[0];
    number.justification = 'R';
    add(number, std::max(recordNumberWidth, static_cast<int>(std::strlen(number.title))), true, 0);
  } else {
    for (int k = 0; k < lookupKeyCount; ++k) {
      if (definition.keys[k].field != 0) add(definition.keys[k], characters(definition.keys[k]), true, k);
    }
  }
  list.DeleteColumn(0);
  for (int d = 0; d < lookupDisplayCount; ++d) {
    if (definition.displays[d].field != 0) add(definition.displays[d], characters(definition.displays[d]), false, d);
  }
  showSearchLabel(definition.keys[found.currentKey].title);
}

void WLookup::sizeDialog() {
  const int stored = found.definition.dialogWidth;
  int width = 0;
  int listWidth = 0;
  if (stored != 0) {
    // A stored width of 500 gives a dialog of 540 and a list of 510, the same 30 pixels of
    // difference as in the computed case below and in OnSize.
    width = stored + widthBesideColumns;
    listWidth = stored + listWidthFromStored;
  } else {
    std::size_t titles = 0;
    for (int c = 0; c < columnCount; ++c) {
      const LookupColumn& source =
          columns[c].key ? found.definition.keys[columns[c].index] : found.definition.displays[columns[c].index];
      titles += std::strlen(source.title);
    }
    // The titles alone leave the columns and the row of buttons cut: at least the columns, and the narrowest
    // width the dialog may be sized to.
    int columnsWidth = 0;
    for (int c = 0; c < columnCount; ++c) columnsWidth += list.GetColumnWidth(c);
    // With 30 title letters of 6 pixels (180) and columns of 300 together, the floor of 360 wins
    // and the dialog becomes 400 wide.
    width = std::max({static_cast<int>(titles) * averageCharWidth, columnsWidth, narrowestWidth - widthBesideColumns}) +
            widthBesideColumns;
    listWidth = width - listWidthLess;
  }
  SetWindowPos(nullptr, 0, 0, width, dialogHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  list.SetWindowPos(nullptr, 0, 0, listWidth, listHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Showing a page

void WLookup::FillPage(int row) {
  list.DeleteAllItems();
  const LookupDefinition& definition = found.definition;
  for (int i = 0; i < pageSize && page[i] != 0; ++i) {
    int column = 0;
    if (found.byRecordNumber()) {
      char number[16];
      std::snprintf(number, sizeof number, "%d", static_cast<int>(page[i]));
      list.InsertItem(i, number);
      ++column;
    }
    std::int32_t record = page[i];
    // FormatCell takes its values from the record read here, so this read must come before the
    // cells of the row.
    if (recordOp(dataRecords, record, found.dataSlot, 'g') != FS_OK) {
      // Clears the key texts of the row that stood here before, so a record that can't be read
      // never answers with another record's key.
      std::memset(keyTexts[i], 0, sizeof keyTexts[i]);
      // In record number mode the number has already inserted the row, so the mark goes into the
      // next cell; otherwise the row must be inserted first.
      if (column == 0) {
        list.InsertItem(i, "(LOCKED)");
      } else {
        list.SetItemText(i, column, "(LOCKED)");
      }
      continue;
    }
    if (!found.byRecordNumber()) {
      for (int k = 0; k < lookupKeyCount; ++k) {
        const LookupColumn& key = definition.keys[k];
        if (key.field == 0) continue;
        FormatCell(key.field, key.type, static_cast<short>(i), static_cast<short>(column++),
                   static_cast<short>(std::max<int>(key.width, static_cast<int>(std::strlen(key.title)))), 2,
                   keyTexts[i][k], key.length);
      }
    }
    for (const LookupColumn& display : definition.displays) {
      if (display.field == 0) continue;
      // FormatCell also writes a key text for some types; a display column has no use for it and
      // must not overwrite the row's keyTexts.
      char unused[keyTextSize];
      FormatCell(display.field, display.type, static_cast<short>(i), static_cast<short>(column++),
                 static_cast<short>(std::max<int>(display.width, static_cast<int>(std::strlen(display.title)))),
                 display.decimals, unused, display.length);
    }
  }
  const int shown = list.GetItemCount();
  if (shown > 0) {
    const int selected = row >= lastRow ? shown - 1 : std::clamp(row, 0, shown - 1);
    selectRow(selected);
    // While the user types in the search field its text is left alone. Replacing it would destroy
    // the input and set off another search through OnSearchChange.
    if (GetFocus() != &searchField) putRowTextInSearch(selected);
  }
  list.HideScrollBars(2, LookupListCtrl::bothBars);
}

// Formats one field of the current record into a list cell and, for I, T and Y, into its key text.
// The cell is fitted to the column width, the key text to the key's own width. Column 0 inserts
// the row, so the cells of a row must be filled from left to right.
void WLookup::FormatCell(short field, char type, short row, short column, short width, short decimals, char* keyText,
                         short keyLength) {
  // Zero-filled and larger than the widest cell, so a text field without a NUL of its own still
  // ends within the buffer.
  unsigned char value[cellTextSize] = {};
  // A field that can't be read still gets an empty cell, which for column 0 also creates the row.
  const bool read = getField(dataRecords, field, value, found.dataSlot) == FS_OK;
  const int w = std::clamp<int>(width, 0, mostCellWidth);
  const int keyWidth = std::clamp<int>(keyLength, 0, keyTextSize - 1);
  char text[cellTextSize] = {};
  if (read) {
    switch (type) {
      case 'D': {
        double number = 0;
        // The value is copied out because the byte buffer need not be aligned for a double; the
        // other numeric types do the same.
        std::memcpy(&number, value, sizeof number);
        std::snprintf(text, sizeof text, "%*.*f", w, clampDecimals(decimals), number);
        break;
      }
      case 'F': {
        double number = 0;
        std::memcpy(&number, value, sizeof number);
        std::snprintf(text, sizeof text, "%*.4f", w, number);
        break;
      }
      case 'I': {
        std::int16_t number = 0;
        std::memcpy(&number, value, sizeof number);
        std::snprintf(text, sizeof text, "%*d", w, number);
        std::snprintf(keyText, keyTextSize, "%5d", number);
        break;
      }
      case 'J': {
        std::int32_t day = 0;
        std::memcpy(&day, value, sizeof day);
        char date[16];
        copyInto(date, sizeof date, dayToDateText(day, 0));
        dateTextToDisplay(date);
        // A date in a narrow column is cut here, since the width check further down would
        // otherwise replace it with a star.
        if (w < 8) date[w] = '\0';
        copyInto(text, sizeof text, date);
        break;
      }
      case 'L': {
        std::int32_t number = 0;
        std::memcpy(&number, value, sizeof number);
        std::snprintf(text, sizeof text, "%*ld", w, static_cast<long>(number));
        break;
      }
      case 'P':
        // A first byte of 1 or more shows a star; 0 shows blanks, which are stripped to an empty
        // cell.
        std::snprintf(text, sizeof text, "%-*.*s", w, w, value[0] >= 1 ? "*" : " ");
        break;
      case 'T': {
        const char* characters = reinterpret_cast<const char*>(value);
        std::snprintf(text, sizeof text, "%-*.*s", w, w, characters);
        // The key text is padded to the key's length, not the column's: "AB" with length 4 becomes
        // "AB" and two blanks.
        std::snprintf(keyText, keyTextSize, "%-*.*s", keyWidth, keyWidth, characters);
        break;
      }
      case 'Y':
        std::snprintf(text, sizeof text, "%*d", w, value[0]);
        std::snprintf(keyText, keyTextSize, "%3d", value[0]);
        break;
      default:
        break;
    }
  }
  // A value too wide for its column is not cut, which could pass for another number: 12345 in
  // width 4 shows as three blanks and a star.
  if (static_cast<int>(std::strlen(text)) > w) std::snprintf(text, sizeof text, "%*c", w, '*');
  stripTrailingBlanks(text);
  if (column == 0) {
    list.InsertItem(row, text);
  } else {
    list.SetItemText(row, column, text);
  }
}

// The search field receives all usable keys of the row joined, each cut to its column's width,
// while the buffer receives the current key's text alone.
void WLookup::CopyRowKeys(int row, char* buffer, std::size_t size) {
  if (row < 0 || row >= pageSize) return;
  std::string shown;
  for (int k = 0; k < lookupKeyCount; ++k) {
    if (!isSearchKey(k)) continue;
    const LookupColumn& key = found.definition.keys[k];
    std::string text(keyTexts[row][k]);
    if (text.size() > key.width) text.resize(key.width);
    shown += text;
  }
  searchField.SetWindowText(shown.c_str());
  copyInto(buffer, size, keyTexts[row][found.currentKey]);
}

int WLookup::selectedRow() const { return list.GetNextItem(-1, LVNI_SELECTED); }

void WLookup::selectRow(int row) {
  if (row < 0 || row >= list.GetItemCount()) return;
  list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetSelectionMark(row);
  list.EnsureVisible(row, FALSE);
}

int WLookup::currentKeyColumn() const { return found.byRecordNumber() ? 0 : keyColumnOf[found.currentKey]; }

// This sets off a change notification, which OnSearchChange drops unless the search field has the
// focus. Row -1, meaning nothing selected, is ignored.
void WLookup::putRowTextInSearch(int row) {
  if (row < 0 || row >= list.GetItemCount()) return;
  searchField.SetWindowText(list.GetItemText(row, currentKeyColumn()));
}

void WLookup::showSearchLabel(const char* title) { searchLabel.SetWindowText(title); }

// Switches the sort and search key and starts again at the first page, because the old page's rows
// follow the former key's order. currentKey must be set before LoadPage.
void WLookup::changeKey(int key, const char* title) {
  found.currentKey = static_cast<std::int16_t>(key);
  showSearchLabel(title);
  LoadPage(firstPage, "");
  FillPage(0);
  putRowTextInSearch(0);
}

// focusList is true for the page buttons, so that the arrow keys work in the list again after a
// click; key presses come from the list itself.
void WLookup::pageAndSelect(short mode, int row, bool focusList) {
  LoadPage(mode, "");
  FillPage(row);
  if (focusList) list.SetFocus();
}

// Keys and clicks

void WLookup::OnSearchChange() {
  // Only typing searches. Texts that the dialog puts here while the focus is in the list or on a
  // button are ignored.
  if (GetFocus() != &searchField) return;
  char text[searchTextSize] = {};
  searchField.GetWindowText(text, static_cast<int>(sizeof text));
  LoadPage(searchPage, text);
  FillPage(0);
}

void WLookup::OnListKeyDown(NMHDR* header, LRESULT* answer) {
  *answer = 0;
  const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(header);
  const int row = selectedRow();
  // -1 lets the list's own move stand and merely refreshes the search text; any other value is the
  // row to select afterwards.
  int settle = -1;
  switch (key->wVKey) {
    case VK_UP:
      if (row == 0) {
        // On a wrap the selection jumps to the last row, from which the list's own Up would then
        // step one higher, so it has to be settled again. Without a wrap, Up on row 0 stays there.
        const bool wrapped = LoadPage(rowUp, "") == pageWrapped;
        FillPage(wrapped ? lastRow : 0);
        if (wrapped) settle = lastRow;
      }
      break;
    case VK_DOWN:
      // The second test catches a short page: with 4 records, Down on row 3 already leaves the
      // page.
      if (row == pageSize - 1 || row == pageCount() - 1) {
        const bool wrapped = LoadPage(rowDown, "") == pageWrapped;
        settle = wrapped ? 0 : pageSize - 1;
        FillPage(settle);
      }
      break;
    case VK_PRIOR:
      // Page Up selects the first row and Page Down the last, the reverse of the page buttons.
      pageAndSelect(previousPage, 0, false);
      settle = 0;
      break;
    case VK_NEXT:
      pageAndSelect(nextPage, lastRow, false);
      settle = lastRow;
      break;
    case VK_HOME:
      settle = 0;
      break;
    case VK_END:
      settle = lastRow;
      break;
    default:
      return;
  }
  // The list handles the key after this notification; the row is settled once it has.
  PostMessage(settleRowMessage, static_cast<WPARAM>(settle));
}

LRESULT WLookup::OnSettleRow(WPARAM row, LPARAM) {
  const int wanted = static_cast<int>(row);
  if (wanted >= 0) {
    const int shown = list.GetItemCount();
    // An empty list makes this -1, which selectRow ignores.
    selectRow(wanted >= lastRow ? shown - 1 : std::min(wanted, shown - 1));
  }
  putRowTextInSearch(selectedRow());
  return 0;
}

void WLookup::OnListClick(NMHDR* header, LRESULT* answer) {
  *answer = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  // A click beside the rows reports item -1; the search text then follows the row still selected.
  putRowTextInSearch(click->iItem >= 0 ? click->iItem : selectedRow());
}

// Only answers the notification; a row is chosen through OnOkButton.
void WLookup::OnListDoubleClick(NMHDR*, LRESULT* answer) { *answer = 0; }

void WLookup::OnColumnClick(NMHDR* header, LRESULT* answer) {
  *answer = 0;
  const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
  // Display columns, and key columns whose index is not available, can't order the list, so a
  // click on their headings does nothing.
  if (column < 0 || column >= columnCount || !columns[column].key || !isSearchKey(columns[column].index)) return;
  char title[lookupTitleSize + 8] = {};
  LVCOLUMN info{};
  info.mask = LVCF_TEXT;
  info.pszText = title;
  info.cchTextMax = static_cast<int>(sizeof title);
  list.GetColumn(column, &info);
  changeKey(columns[column].index, title);
}

// With indexes, a key is usable when its index slot is 0 or more; without them, only key 0 is.
bool WLookup::isSearchKey(int key) const {
  if (key < 0 || key >= lookupKeyCount) return false;
  return found.keyed() ? found.indexSlots[key] >= 0 : key == 0;
}

void WLookup::OnKeyButton() {
  if (found.keyCount <= 1) return;
  int key = found.currentKey;
  // Steps round to the next usable key: with keys 0 and 2 usable and 0 current, 1 is skipped and 2
  // taken. The bound ends the loop after one full turn.
  for (int tries = 0; tries < lookupKeyCount; ++tries) {
    key = (key + 1) % lookupKeyCount;
    if (isSearchKey(key)) break;
  }
  changeKey(key, found.definition.keys[key].title);
}

void WLookup::OnFirstPage() { pageAndSelect(firstPage, 0, true); }
void WLookup::OnNextPage() { pageAndSelect(nextPage, 0, true); }
void WLookup::OnPreviousPage() { pageAndSelect(previousPage, lastRow, true); }
void WLookup::OnLastPage() { pageAndSelect(lastPage, lastRow, true); }

void WLookup::OnHeaderTrack(NMHDR*, LRESULT* answer) {
  *answer = 0;
  // Measured from listHeight, not from the present height, so the repeated notifications of one
  // drag don't shrink the list further each time.
  list.SetWindowPos(nullptr, 0, 0, widthOf(list), listHeight - trackingHeightLess,
                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT WLookup::OnGetDlgCode() { return DLGC_WANTARROWS; }

void WLookup::OnSize(UINT type, int cx, int cy) {
  jexDialog::OnSize(type, cx, cy);
  // Sizes arriving before the controls are attached or the columns exist, such as those from
  // layOut, leave the list's width alone.
  if (list.m_hWnd == nullptr || columnCount == 0) return;
  list.SetWindowPos(nullptr, 0, 0, widthOf(*this) - listWidthLess, heightOf(list),
                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  list.HideScrollBars(2, LookupListCtrl::bothBars);
}

void WLookup::OnGetMinMaxInfo(MINMAXINFO* info) {
  // Equal smallest and largest heights let the user change only the width. Until layOut has
  // computed dialogHeight, the height is left unrestricted.
  if (dialogHeight > 0) {
    info->ptMinTrackSize.y = dialogHeight;
    info->ptMaxTrackSize.y = dialogHeight;
  }
  info->ptMinTrackSize.x = narrowestWidth;
}

void WLookup::getToolTipText(UINT id, char* text) {
  for (const ToolTip& tip : toolTips) {
    if (tip.id == id) {
      copyInto(text, toolTipTextSize, tip.text);
      return;
    }
  }
  // Controls without a text in the table get whatever the base class supplies.
  jexDialog::getToolTipText(id, text);
}

// OK, Cancel and Close

void WLookup::OnOkButton() {
  const int row = selectedRow();
  // Without a selected row that holds a record, OK does nothing and the dialog stays open.
  if (row < 0 || row >= pageSize || page[row] == 0) return;
  status = lookupChosen;
  lastLookupRecord = page[row];
  // The result and the column widths must be taken before EndDialog, while the list still has its
  // rows and columns.
  writeResult(row);
  if (found.fromUserFile) storeColumnWidths();
  EndDialog(IDOK);
}

void WLookup::writeResult(int row) {
  if (found.byRecordNumber()) {
    char number[16];
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(page[row]));
    copyInto(result, resultSize, number);
    return;
  }
  char key[keyTextSize];
  // Uses openingKey, not currentKey: a lookup opened on key 0 and switched to key 2 still answers
  // with key 0 of the row, trimmed of outer blanks.
  copyInto(key, sizeof key, keyTexts[row][openingKey]);
  copyInto(result, resultSize, trimBoth(key));
}

void WLookup::storeColumnWidths() {
  // Works on a copy, so found keeps the definition as it was read. A pixel width stored here is
  // used by insertColumns at the next opening in place of the computed one.
  LookupDefinition widths = found.definition;
  for (int c = 0; c < columnCount; ++c) {
    const auto width = static_cast<std::int16_t>(list.GetColumnWidth(c));
    if (columns[c].key) {
      widths.keys[columns[c].index].pixelWidth = width;
    } else {
      widths.displays[columns[c].index].pixelWidth = width;
    }
  }
  // Takes off the 40 pixels that sizeDialog adds, so the dialog reopens as wide as it was closed.
  widths.dialogWidth = static_cast<std::int16_t>(widthOf(*this) - widthBesideColumns);
  writeLookupWidths(found, widths);
}

void WLookup::OnCancelButton() {
  status = lookupCancelled;
  EndDialog(IDCANCEL);
}

void WLookup::OnClose() {
  // lookupChosen here only means that the definition was found, as OK ends the dialog without
  // passing through OnClose. A failure status set by closeWith is kept for the caller.
  if (status == lookupChosen) status = lookupCancelled;
  EndDialog(IDCANCEL);
}
