// WLookup: the modal lookup dialog (template 140). It lists a data file's records ten at a time, in the order
// of one of the file's keys (kind 'K'), of a record chain hanging off the owner file's current record (kind
// 'L') or of record numbers (other kinds), with a search field, paging buttons and keys that wrap around the
// ends, and OK, which hands the chosen row's key (or record number) back through the caller's result buffer.
//
// The definition is found as findLookup finds it (lookupdefinition.h); a failure while opening is shown
// (routine 152) and closes the dialog through a posted WM_CLOSE with its status. The data file's read state
// (record buffer, current record, key hold copies and flags: RecordReadState) is saved when the dialog opens
// and put back by the destructor, so a rewrite after a lookup judges its key changes as it would have before.
// Records are read without waiting: a record another workstation holds shows "(LOCKED)" in its row and keeps
// its place; a linked lookup reads such a member's links without the lock check, so the chain goes on. OK with no row selected does nothing; the dialog stays open. When the definition came
// from the user's LU.DAT, OK writes the column widths and the dialog width back into it.
//
// lastLookupRecord (fieldhooks.h) is cleared by the constructor and set by OK.
//
// Ownership: the caller owns the result buffer, which must outlive the dialog; the dialog never writes more
// than resultSize bytes into it (its terminator included). Window thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/recordreadstate.h"
#include "brimla/ranges/lookupdefinition.h"
#include "brimla/ranges/lookuplistctrl.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/win/button.h"
#include "platform/win/edit.h"
#include "platform/win/imagelist.h"
#include "platform/win/staticctrl.h"

class WLookup : public jexDialog {
  DECLARE_DYNAMIC(WLookup)

 public:
  static constexpr UINT templateId = 140;
  static constexpr int listId = 1002;
  static constexpr int nextPageId = 1005;
  static constexpr int firstPageId = 1006;
  static constexpr int previousPageId = 1007;
  static constexpr int lastPageId = 1008;
  static constexpr int searchLabelId = 1009;
  static constexpr int searchFieldId = 1010;
  static constexpr int keyButtonId = 1128;
  static constexpr UINT keyPictureId = 154;
  static constexpr int routine = 152;

  static constexpr int pageSize = 10;
  static constexpr int keyTextSize = 31;  // up to 30 characters
  static constexpr int searchTextSize = 101;

  // LoadPage's modes and answers.
  enum PageMode : short {
    firstPage = 0,
    searchPage = 1,
    nextPage = 2,
    previousPage = 3,
    lastPage = 4,
    rowDown = 5,
    rowUp = 6
  };
  static constexpr short pageKept = 0;
  static constexpr short pageWrapped = 2;
  // FillPage's row for the page's last row.
  static constexpr int lastRow = 10;

  WLookup(const char* filePrefix, const char* company, short fileNumber, short keyNumber, short linkValue, char* result,
          std::size_t resultSize, CWnd* parent);
  explicit WLookup(CWnd* parent);
  ~WLookup() override;

  short GetStatus() const { return status; }
  // The finding steps without messages; FALSE with the status set when they fail.
  BOOL LoadDefinition();
  // Fills the page for a mode (PageMode); answers pageWrapped when the move wrapped around an end of the file,
  // else pageKept. Needs a loaded definition.
  short LoadPage(short mode, const char* text);
  // Shows the page in the list and selects a row (0 the first, lastRow the page's last).
  void FillPage(int row);
  // Formats one cell from the data file's current record into the list (column 0 inserts the item), and
  // the row's key text into keyText (keyTextSize bytes) for the key types that have one.
  void FormatCell(short field, char type, short row, short column, short width, short decimals, char* keyText,
                  short keyLength);
  // Puts a row's key texts into the search field, each cut to its key's display width, and copies the
  // current key's text into buffer (size bytes).
  void CopyRowKeys(int row, char* buffer, std::size_t size);

  // The page: record numbers of rows 0 to 9, 0 for an empty row.
  std::int32_t pageRecord(int row) const { return page[row]; }
  int pageCount() const;
  const char* rowKeyText(int row, int key) const { return keyTexts[row][key]; }
  short getCurrentKey() const { return found.currentKey; }
  short getKeyCount() const { return found.keyCount; }
  const FoundLookup& getFound() const { return found; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void getToolTipText(UINT id, char* text) override;
  void reservedHook2() override {}

  void OnOkButton();
  void OnCancelButton();
  void OnFirstPage();
  void OnNextPage();
  void OnPreviousPage();
  void OnLastPage();
  void OnKeyButton();
  void OnSearchChange();
  void OnListKeyDown(NMHDR* header, LRESULT* answer);
  void OnListClick(NMHDR* header, LRESULT* answer);
  void OnListDoubleClick(NMHDR* header, LRESULT* answer);
  void OnColumnClick(NMHDR* header, LRESULT* answer);
  void OnHeaderTrack(NMHDR* header, LRESULT* answer);
  LRESULT OnSettleRow(WPARAM row, LPARAM);
  UINT OnGetDlgCode();
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnClose();

  DECLARE_MESSAGE_MAP()

 private:
  // Opening.
  bool findAndReport();
  void layOut();
  void insertColumns();
  void sizeDialog();
  void closeWith(short closingStatus);

  // Showing.
  int selectedRow() const;
  void selectRow(int row);
  int currentKeyColumn() const;
  // Whether a key can be made the current one: kind 'K' a key with an index file, other kinds key 0.
  bool isSearchKey(int key) const;
  void putRowTextInSearch(int row);
  void showSearchLabel(const char* title);
  void changeKey(int key, const char* title);
  void pageAndSelect(short mode, int row, bool focusList);

  // Paging by kind (wlookuppages.cpp).
  short loadKeyedPage(short mode, const char* text);
  short loadLinkedPage(short mode, const char* text);
  short loadNumberedPage(short mode, const char* text);
  void clearPage();
  // Kind 'K': fetches up to ten keys after `from` (the key file's key length), ascending or backwards into
  // the page; answers how many.
  int fetchKeysAfter(const unsigned char* from, std::int16_t significant);
  int fetchKeysBefore(const unsigned char* from);
  void pageFromKeys(int fetched);
  // Takes fetched keys that came nearest first (a backward fetch) into the page in ascending order.
  void takeNearestFirst(const unsigned char* fetchedKeys, int fetched);
  short keyedFirstPage();
  short keyedLastPage();
  short keyedRowUp();
  int searchKeyFor(const char* text, unsigned char* key) const;
  std::int16_t indexSlot() const;
  std::int16_t indexKeyLength() const;
  unsigned char* keyEntry(int i) { return keys + static_cast<std::size_t>(i) * indexKeyLength(); }
  // Kind 'L'.
  // A link that stays within the file and does not point back at its own member, else 0.
  std::int32_t chainLink(std::int32_t link, std::int32_t from) const;
  std::int32_t chainEnd(int which) const;
  std::int32_t chainStep(std::int32_t member, int which);
  void pageFromChain(std::int32_t start);
  std::int32_t stepBack(std::int32_t from, int steps);
  bool chainKeyReached(std::int32_t member, const char* text);
  // Other kinds.
  bool inUse(std::int32_t record);
  std::int32_t firstInUseFrom(std::int32_t record);
  std::int32_t lastInUseBefore(std::int32_t record);
  std::int32_t countBack(std::int32_t from);
  void pageFromRecord(std::int32_t start);

  // OK.
  void writeResult(int row);
  void storeColumnWidths();

  LookupRequest request;
  char* result = nullptr;
  std::size_t resultSize = 0;
  FoundLookup found;
  bool definitionLoaded = false;
  short status = 0;
  short openingKey = 0;
  std::int32_t page[pageSize] = {};
  char keyTexts[pageSize][lookupKeyCount][keyTextSize] = {};
  unsigned char keys[(pageSize + 1) * maxKeyLength] = {};
  std::int32_t highestRecord = 0;  // other kinds: the data file's highest record in use
  std::int32_t chainLimit = 0;     // kind 'L': the data file's capacity, the bound of every chain walk
  RecordReadState savedRead;  // the data file's, while the dialog is open
  int listHeight = 0;
  int dialogHeight = 0;
  int averageCharWidth = 6;
  // What made each list column: a key (its index) or a display field (its index); kind 'R' column 0 is the
  // record number, which stands for key 0.
  struct ColumnSource {
    bool key = false;
    int index = 0;
  };
  static constexpr int mostColumns = lookupKeyCount + lookupDisplayCount + 1;
  ColumnSource columns[mostColumns];
  int columnCount = 0;
  int keyColumnOf[lookupKeyCount] = {};

  LookupListCtrl list;
  CStatic searchLabel;
  CEdit searchField;
  CtrlButton okButton;
  CtrlButton cancelButton;
  CtrlButton firstPageButton;
  CtrlButton nextPageButton;
  CtrlButton previousPageButton;
  CtrlButton lastPageButton;
  CButton keyButton;
  CImageList keyPictures;
};
