// CGridCtrl: the framework's grid window, a child window showing rows and columns of cells with fixed (heading)
// rows at the top and fixed columns at the left. It keeps one focus cell and a set of selected cells, is
// always editing while it has the keyboard focus (the focus cell's in-place editor is open; only cells of enter
// state 1 are reached), and reports to its owner window through WM_NOTIFY with the records of gridnotify.h,
// never as messages of their own. Every cell is a CGridCellBase (gridcellbase.h), which is also a data-bound
// field: the focus cell is announced to the parent dialog's toolbar.
//
// Ownership: the owner constructs the grid object, then creates its window (Create, usually put in the place
// of a placeholder with jexDialog::replaceControl) or attaches it to a dialog control (SubclassWindow); the
// owner deletes the object, which destroys the window. The grid owns its row objects and every cell in them
// (CreateCell/DestroyCell), its four default cells, its title tip and, in virtual mode, the one cell it answers
// for every position. A cell pointer answered by GetCell is valid until its row or column goes or the cell is
// replaced; in virtual mode only until the next GetCell.
//
// State that the system kept for the whole process is kept per grid here: the re-entry guards of attaching and
// of sizing, the virtual mode's display record and cell, and the font object of the cells with their own font.
//
// Failures: operations answer FALSE (or -1 for an index, an empty text or (-1, -1) for a cell) for positions
// outside the grid, in virtual mode where no cells are stored, and when memory runs out; out of memory also
// shows the framework's report. Notifications before the window or its owner exist answer 0 and are not sent.
//
// Threads: the window's thread only.
//
// The members are defined by subject: gridctrl.cpp the data model, creation, notifications and the message
// map; gridpaint.cpp painting, geometry and scrolling; gridkeys.cpp the keyboard, the focus cell, the selection
// and the clipboard; gridrows.cpp rows, columns, cells and their attributes; gridsizes.cpp sizes, autosizing
// and sorting; gridenter.cpp enter states, navigation and the keyboard focus; gridedit.cpp the edit hooks,
// heading clicks and the typed comparison; gridmouse.cpp the mouse; gridtext.cpp text save and load.
#pragma once

#include <memory>
#include <vector>

#include "brimla/grid/cellid.h"
#include "brimla/grid/cellrange.h"
#include "brimla/grid/griddefaultcell.h"
#include "brimla/grid/griditem.h"
#include "brimla/grid/gridnotify.h"
#include "brimla/grid/gridstate.h"
#include "brimla/grid/titletip.h"
#include "platform/core/collections.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/text.h"
#include "platform/win/cwnd.h"

class CImageList;
class CScrollBar;
class CCmdUI;
class CGridCell;

// The window class of every grid.
inline constexpr const char* gridWindowClass = "MFCGridCtrl";
// The control id of the in-place editor among the grid's children.
inline constexpr UINT inPlaceEditId = 8;

// Grid-line modes (SetGridLines).
inline constexpr int gridLinesNone = 0;
inline constexpr int gridLinesHorizontal = 1;
inline constexpr int gridLinesVertical = 2;
inline constexpr int gridLinesBoth = 3;

// Autosize styles: which rows autosizing measures.
inline constexpr int autoSizeFixedRows = 1;
inline constexpr int autoSizeOtherRows = 2;
inline constexpr int autoSizeAllRows = 3;

// Mouse modes (the mouse handlers' state).
inline constexpr int mouseNothing = 0;
inline constexpr int mouseSelectAll = 1;
inline constexpr int mouseSelectColumns = 2;
inline constexpr int mouseSelectRows = 3;
inline constexpr int mouseSelectCells = 4;
inline constexpr int mouseOverRowDivider = 6;
inline constexpr int mouseSizingRow = 7;
inline constexpr int mouseOverColumnDivider = 8;
inline constexpr int mouseSizingColumn = 9;
inline constexpr int mousePrepareEdit = 10;

// Scroll-bar bits of the shown-scroll-bar set and the bar argument of EnableScrollBars.
inline constexpr int gridHorzBar = 0;
inline constexpr int gridVertBar = 1;
inline constexpr int gridBothBars = 3;

// A row object: one cell pointer per column.
using GridRow = std::vector<CGridCellBase*>;

// The sort callback: (first cell, second cell, the caller's value) as LPARAMs; negative, 0 or positive.
using GridCompareFunction = int (*)(LPARAM first, LPARAM second, LPARAM sortData);

class CGridCtrl : public CWnd {
  DECLARE_DYNCREATE(CGridCtrl)

 public:
  explicit CGridCtrl(int initialRows = 0, int initialCols = 0, int initialFixedRows = 0, int initialFixedCols = 0);
  ~CGridCtrl() override;
  CGridCtrl(const CGridCtrl&) = delete;
  CGridCtrl& operator=(const CGridCtrl&) = delete;

  // ---- data model, creation and notifications (gridctrl.cpp)
  BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
  void PreSubclassWindow() override;

  int GetRowCount() const { return rowCount; }
  int GetColumnCount() const { return columnCount; }
  int GetFixedRowCount() const { return fixedRowCount; }
  int GetFixedColumnCount() const { return fixedColumnCount; }
  CCellID GetFocusCell() const { return focusCell; }
  BOOL GetVirtualMode() const { return virtualMode; }
  CGridCellBase* GetCell(int row, int col);
  CGridCellBase* GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const;
  BOOL IsValid(int row, int col) const;
  BOOL IsValid(const CCellID& cell) const;
  BOOL IsValid(const CCellRange& range) const;

  void SetGridBkColor(COLORREF colour) { gridBkColour = colour; }
  COLORREF GetGridBkColor() const { return gridBkColour; }
  void SetGridLineColor(COLORREF colour) { gridLineColour = colour; }
  COLORREF GetGridLineColor() const { return gridLineColour; }
  void SetTitleTipBackClr(COLORREF colour) { titleTipBackColour = colour; }
  COLORREF GetTitleTipBackClr() const { return titleTipBackColour; }
  void SetTitleTipTextClr(COLORREF colour) { titleTipTextColour = colour; }
  COLORREF GetTitleTipTextClr() const { return titleTipTextColour; }
  void SetSingleRowSelection(BOOL on) { singleRowSelection = on; }
  // Single-row selection and list mode together.
  BOOL GetSingleRowSelection() const { return singleRowSelection && listMode; }
  void SetSingleColSelection(BOOL on) { singleColSelection = on; }
  BOOL GetSingleColSelection() const { return singleColSelection; }
  void SetFixedRowSelection(BOOL on) { fixedRowSelection = on; }
  BOOL GetFixedRowSelection() const { return fixedRowSelection; }
  void SetFixedColumnSelection(BOOL on) { fixedColumnSelection = on; }
  BOOL GetFixedColumnSelection() const { return fixedColumnSelection; }
  void SetHeaderSort(BOOL on) { headerSort = on; }
  BOOL GetHeaderSort() const { return headerSort; }
  void SetTrackFocusHeaders(BOOL on) { trackFocusHeaders = on; }
  BOOL GetTrackFocusHeaders() const { return trackFocusHeaders; }
  void SetRowResize(BOOL on) { allowRowResize = on; }
  BOOL GetRowResize() const { return allowRowResize; }
  void SetColumnResize(BOOL on) { allowColumnResize = on; }
  BOOL GetColumnResize() const { return allowColumnResize; }
  void SetAlwaysShowVertScroll(BOOL on) { alwaysShowVertScroll = on; }
  BOOL GetAlwaysShowVertScroll() const { return alwaysShowVertScroll; }
  void SetAutoSizeStyle(int style) { autoSizeStyle = style; }
  int GetAutoSizeStyle() const { return autoSizeStyle; }
  BOOL IsSelectable() const { return enableSelection; }
  void SetScrollFocusMode(BYTE mode) { scrollFocusMode = mode; }
  BYTE GetScrollFocusMode() const { return scrollFocusMode; }
  BOOL GetFocusFrame() const { return focusFrame; }
  void SetFocusFrame(BOOL on) { focusFrame = on; }
  BOOL GetTitleTips() const { return titleTips; }
  void SetTitleTips(BOOL on) { titleTips = on; }
  BOOL GetWantsTab() const { return wantsTab; }
  void SetWantsTab(BOOL on) { wantsTab = on; }
  BOOL GetDoubleBuffering() const { return doubleBuffering; }
  void SetDoubleBuffering(BOOL on) { doubleBuffering = on; }
  // Stores the mode and refreshes the window.
  void SetGridLines(int mode);
  int GetGridLines() const { return gridLines; }
  CImageList* GetImageList() const { return imageList; }
  // The wheel lines this grid scrolls per notch (-1 as UINT: a page).
  UINT GetWheelScrollLines() const { return mouseWheelLines; }
  void SetWheelScrollLines(UINT lines) { mouseWheelLines = lines; }

  // WM_NOTIFY to the owner; 0 without a window or an owner.
  LRESULT SendMessageToParent(int row, int col, int code) const;
  LRESULT SendDisplayRequestToParent(GridDispInfo* displayInfo) const;
  LRESULT SendCacheHintToParent(const CCellRange& range) const;
  // Rows per wheel notch from the system.
  static UINT GetMouseScrollLines();

  // The font object of a cell with its own font: this grid's one shared object, made again from `font`; valid
  // until the next call.
  CFont* cellFontObject(const LOGFONT& font);

  // ---- painting, geometry and scrolling (gridpaint.cpp)
  void EraseBkgnd(CDC* dc);
  BOOL RedrawCell(int row, int col, CDC* dc = nullptr);
  BOOL RedrawCell(const CCellID& cell, CDC* dc = nullptr);
  BOOL RedrawRow(int row);
  BOOL RedrawColumn(int col);
  BOOL InvalidateCellRect(int row, int col);
  BOOL InvalidateCellRect(const CCellID& cell);
  BOOL InvalidateCellRect(const CCellRange& range);
  void Refresh();
  void SetRedraw(BOOL allow, BOOL resetScrollBars = FALSE);
  BOOL GetCellOrigin(int row, int col, LPPOINT origin);
  BOOL GetCellOrigin(const CCellID& cell, LPPOINT origin);
  BOOL GetCellRect(int row, int col, LPRECT rect);
  BOOL GetCellRect(const CCellID& cell, LPRECT rect);
  BOOL GetTextRect(int row, int col, LPRECT rect);
  BOOL GetTextRect(const CCellID& cell, LPRECT rect);
  BOOL GetCellRangeRect(const CCellRange& range, LPRECT rect);
  CCellID GetCellFromPt(CPoint point, BOOL allowFixedCells = TRUE);
  CCellID GetTopLeftCell(BOOL force = FALSE);
  CCellRange GetVisibleNonFixedCellRange(LPRECT rect = nullptr, BOOL force = FALSE);
  CCellRange GetFullyVisibleCellRange(BOOL force = FALSE);
  CCellRange GetCellRange() const;
  BOOL IsCellVisible(int row, int col);
  BOOL IsCellVisible(const CCellID& cell);
  BOOL IsOverRowDivider(CPoint point);
  BOOL IsOverColumnDivider(CPoint point);
  void ResetScrollBars();
  void EnableScrollBars(int bar, BOOL show = TRUE);
  BOOL IsVisibleHScroll() const { return (shownScrollBars & (1 << gridHorzBar)) != 0; }
  BOOL IsVisibleVScroll() const { return (shownScrollBars & (1 << gridVertBar)) != 0; }
  int GetScrollPos32(int bar, BOOL trackPosition = FALSE);
  BOOL SetScrollPos32(int bar, int position, BOOL redraw = TRUE);
  void EnsureVisible(int row, int col);
  void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }

  // ---- keyboard, focus cell, selection and clipboard (gridkeys.cpp)
  CCellID SetFocusCell(CCellID cell);
  CCellID SetFocusCell(int row, int col);
  void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint = FALSE,
                        BOOL selectCells = TRUE);
  void SetSelectedRange(const CCellRange& range, BOOL forceRepaint = FALSE, BOOL selectCells = TRUE);
  void SelectAllCells();
  void SelectRows(CCellID cell, BOOL forceRepaint = FALSE, BOOL selectCells = TRUE);
  void SelectColumns(CCellID cell, BOOL forceRepaint = FALSE, BOOL selectCells = TRUE);
  void SelectCells(CCellID cell, BOOL forceRepaint = FALSE, BOOL selectCells = TRUE);
  void ResetSelectedRange();
  CCellRange GetSelectedCellRange() const;
  int GetSelectedCount() const { return static_cast<int>(selectedCellMap.GetCount()); }
  BOOL IsCellSelected(int row, int col) const;
  BOOL IsCellSelected(const CCellID& cell) const;
  // An empty hook called before the focus moves by key or click.
  void OnSelecting(const CCellID& cell);
  BOOL SetItemState(int row, int col, UINT state);
  UINT GetItemState(int row, int col) const;
  BOOL IsEditable() const { return editable; }
  BOOL IsCellEditable(int row, int col) const;
  BOOL IsCellEditable(const CCellID& cell) const;
  void ValidateAndSetItemText(int row, int col, const char* text);
  void ClearCells(CCellRange range);
  CCellID GetNextItem(CCellID cell, UINT flags) const;

  // ---- rows, columns, cells and attributes (gridrows.cpp)
  BOOL SetRowCount(int rows);
  BOOL SetColumnCount(int cols);
  BOOL SetFixedRowCount(int fixedRows);
  BOOL SetFixedColumnCount(int fixedCols);
  int InsertColumn(const char* heading, UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int column = -1);
  int InsertRow(const char* heading, int row = -1);
  BOOL DeleteColumn(int column);
  BOOL DeleteRow(int row);
  BOOL DeleteNonFixedRows();
  BOOL DeleteAllItems();
  BOOL SetCellType(int row, int col, CRuntimeClass* cellClass);
  BOOL SetCell(int row, int col, CGridCellBase* cell);
  BOOL SetDefaultCellType(CRuntimeClass* cellClass);
  BOOL SetItem(const GridItem* item);
  BOOL GetItem(GridItem* item);
  BOOL SetItemText(int row, int col, const char* text);
  BOOL SetItemTextFmt(int row, int col, const char* format, ...);
  BOOL SetItemTextFmtID(int row, int col, UINT stringId, ...);
  BOOL SetItemData(int row, int col, LPARAM data);
  LPARAM GetItemData(int row, int col);
  BOOL SetItemImage(int row, int col, int image);
  int GetItemImage(int row, int col);
  BOOL SetItemFormat(int row, int col, UINT format);
  UINT GetItemFormat(int row, int col);
  BOOL SetItemBkColour(int row, int col, COLORREF colour = CLR_DEFAULT);
  COLORREF GetItemBkColour(int row, int col);
  BOOL SetItemFgColour(int row, int col, COLORREF colour = CLR_DEFAULT);
  COLORREF GetItemFgColour(int row, int col);
  BOOL SetItemFont(int row, int col, const LOGFONT* font);
  const LOGFONT* GetItemFont(int row, int col);
  BOOL IsItemEditing(int row, int col);
  void SetVirtualMode(BOOL on);
  void SetEditable(BOOL on = TRUE);
  void SetListMode(BOOL on = TRUE);
  BOOL GetListMode() const { return listMode; }
  void SetSortColumn(int column);
  int GetSortColumn() const { return sortColumn; }
  void SetModified(BOOL modified = TRUE, int row = -1, int col = -1);
  BOOL GetModified(int row = -1, int col = -1);
  BOOL IsCellFixed(int row, int col) const;

  // ---- sizes, autosizing and sorting (gridsizes.cpp)
  int GetRowHeight(int row) const;
  int GetColumnWidth(int col) const;
  BOOL SetRowHeight(int row, int height);
  BOOL SetColumnWidth(int col, int width);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  int GetVirtualHeight() const;
  int GetVirtualWidth() const;
  BOOL AutoSizeColumn(int col, UINT style = 0, BOOL resetScroll = TRUE);
  BOOL AutoSizeRow(int row, BOOL resetScroll = TRUE);
  void AutoSizeColumns(UINT style = 0);
  void AutoSizeRows();
  void AutoSize(UINT style = 0);
  void ExpandColumnsToFit(BOOL expandFixed = TRUE);
  void ExpandRowsToFit(BOOL expandFixed = TRUE);
  void ExpandToFit(BOOL expandFixed = TRUE);
  void ExpandLastColumn();
  BOOL AutoFill();
  void SetCompareFunction(GridCompareFunction compare) { compareFunction = compare; }
  void SetSortAscending(BOOL ascending) { sortAscending = ascending; }
  BOOL GetSortAscending() const { return sortAscending; }
  BOOL SortItems(int column, BOOL ascending, LPARAM data = 0);
  BOOL SortItems(GridCompareFunction compare, int column, BOOL ascending, LPARAM data = 0);
  BOOL SortTextItems(int column, BOOL ascending, LPARAM data = 0);
  static int CellTextCompare(LPARAM first, LPARAM second, LPARAM sortData);
  static int CellNumericCompare(LPARAM first, LPARAM second, LPARAM sortData);

  // ---- enter states, navigation and focus (gridenter.cpp)
  void SetEnterState(int state, short row, short col);
  static COLORREF GetEnterStateColour(BYTE colourState);
  COLORREF GetCellStateColour(int row, int col, BOOL considerHighlight);
  BOOL FindNextEnterableCell(CCellID* cell, short colStep, short rowStep, BOOL wrap);
  BOOL GetFirstEnterableCell(CCellID* cell);
  BOOL IsCellEnterable(CCellID cell);
  BOOL IsCellEnterableVisible(CCellID cell);
  BOOL IsCellFullyVisible(int row, int col);
  BOOL GetVisibleCornerCell(CCellID* cell, BOOL bottom);
  BOOL FindVisibleEnterableCell(CCellID* cell, BOOL fromBottom);
  void FocusAfterScroll(CCellID oldFocus, short colStep, short rowStep);
  void SetRowHighlight(BOOL on) { rowHighlight = on; }
  void SetColumnHighlight(BOOL on) { columnHighlight = on; }
  void SetCellHighlight(BOOL on) { cellHighlight = on; }
  BOOL GetRowHighlight() const { return rowHighlight; }
  BOOL GetColumnHighlight() const { return columnHighlight; }
  BOOL GetCellHighlight() const { return cellHighlight; }
  LRESULT NotifyFocusCell();

  // ---- edit hooks and typed comparison (gridedit.cpp)
  CString GetItemText(int row, int col);
  CSize GetTextExtent(int row, int col, const char* text);
  static int CellTypedCompare(LPARAM first, LPARAM second, LPARAM sortData);
  // Whether the destructor runs (an editor's late EndEdit then does nothing).
  BOOL IsEndingEdit() const { return endingEdit; }

  // ---- mouse (gridmouse.cpp)
  CPoint GetPointClicked(int row, int col, const CPoint& point);

  // ---- text save and load (gridtext.cpp)
  BOOL Save(const char* fileName, char separator = ',');
  BOOL Load(const char* fileName, char separator = ',');

  // ---- own virtual operations, in this order
  virtual void CutSelectedText();
  // Puts the focus cell's text on the clipboard as CF_TEXT; answers whether it did (there is no OLE data
  // source to answer).
  virtual BOOL CopyTextFromGrid();
  // Pastes a CF_TEXT block (null: the clipboard offers none) from `cell` on; reads at most the block's size.
  virtual BOOL PasteTextToGrid(CCellID cell, HANDLE textBlock, BOOL selectPastedCells = TRUE);
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  virtual void OnFixedColumnClick(CCellID& cell);
  virtual void OnFixedRowClick(CCellID& cell);
  virtual void OnEditCell(int row, int col, CPoint point, UINT character);
  virtual void OnEndEditCell(int row, int col, CString text);
  virtual BOOL ValidateEdit(int row, int col, const char* text);
  virtual void EndEditing();
  virtual void OnDraw(CDC* dc);
  virtual CGridCellBase* CreateCell(int row, int col);
  virtual void DestroyCell(int row, int col);

 protected:
  // gridpaint.cpp
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
  void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
  void OnSize(UINT type, int cx, int cy);
  void OnTimer(UINT_PTR id);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnSysColorChange();
  void OnCaptureChanged(CWnd* window);
  LRESULT OnSetFont(WPARAM font, LPARAM redraw);
  LRESULT OnGetFont(WPARAM, LPARAM);
  // gridkeys.cpp
  UINT OnGetDlgCode();
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT character, UINT repeat, UINT flags);
  LRESULT OnImeChar(WPARAM character, LPARAM flags);
  void OnEndInPlaceEdit(NMHDR* header, LRESULT* result);
  void OnUpdateEditCut(CCmdUI* commandUI);
  void OnUpdateEditCopy(CCmdUI* commandUI);
  void OnUpdateEditPaste(CCmdUI* commandUI);
  void OnUpdateEditSelectAll(CCmdUI* commandUI);
  // gridmouse.cpp
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  // gridenter.cpp
  void OnSetFocus(CWnd* oldWindow);
  void OnKillFocus(CWnd* newWindow);

  DECLARE_MESSAGE_MAP()

 private:
  friend class CGridCell;

  // The default cell by index: normal, fixed column, fixed row, fixed corner.
  enum DefaultCellIndex { defaultNormal = 0, defaultFixedCol = 1, defaultFixedRow = 2, defaultFixedCorner = 3 };
  static void registerWindowClass();
  static DWORD selectionKey(int row, int col) { return (static_cast<DWORD>(col) << 16) | (row & 0xFFFF); }
  void setUpDefaultCells();
  void readSystemColours();
  CGridCellBase* virtualCell(int row, int col);
  // Ends the focus cell's open edit, so its commit lands before the shape changes.
  void endOpenEdit();
  // Ends an open edit into its own cell, the grid opening no editor as the focus comes back to it from the
  // closing editor: for changes that replace or move the cells under an editor.
  void endEditBeforeCellsMove();
  // GetCell outside virtual mode; null in it (the setters store nothing there).
  CGridCellBase* storedCell(int row, int col);
  // Destroys the cells of one row (its row object stays).
  void destroyRowCells(int row);
  // Cells, slots and widths from `col` on, after a failed growth.
  void dropColumnsFrom(int col);
  // The tail of every count change: modified, scroll bars, repaint.
  void afterShapeChange();
  // Fills the header's window, id and code and sends it to the owner as WM_NOTIFY.
  LRESULT notifyOwner(NMHDR& header, UINT code) const;
  // Gives the keyboard focus to the next (or previous) control of the parent dialog's tab order.
  void passFocusOut(BOOL previous);

  // 1-5: colours
  COLORREF gridBkColour = 0;
  COLORREF gridLineColour = 0x000000;
  COLORREF windowTextColour = 0;
  COLORREF windowColour = 0;
  COLORREF buttonFaceColour = 0;
  COLORREF buttonShadowColour = 0;
  COLORREF titleTipBackColour = CLR_DEFAULT;
  COLORREF titleTipTextColour = CLR_DEFAULT;
  // 6-28: switches
  BOOL virtualMode = FALSE;
  int gridLines = gridLinesBoth;
  BOOL editable = TRUE;
  BOOL modified = FALSE;
  BOOL listMode = TRUE;
  BOOL singleRowSelection = TRUE;
  BOOL singleColSelection = TRUE;
  BOOL allowDraw = TRUE;
  BOOL enableSelection = TRUE;
  BOOL fixedRowSelection = FALSE;
  BOOL fixedColumnSelection = FALSE;
  BOOL headerSort = FALSE;
  BOOL wantsTab = TRUE;
  BOOL doubleBuffering = TRUE;
  BOOL titleTips = TRUE;
  int shownScrollBars = 1 << gridVertBar;
  BOOL hiddenColumnResize = TRUE;
  BOOL hiddenRowResize = TRUE;
  BOOL allowColumnHide = TRUE;
  BOOL allowRowHide = TRUE;
  BOOL trackFocusHeaders = FALSE;
  BOOL focusFrame = TRUE;
  int autoSizeStyle = autoSizeAllRows;
  BOOL handlingKey = FALSE;
  BOOL alwaysShowVertScroll = FALSE;
  // 29-36: shape and storage
  int rowCount = 0;
  int fixedRowCount = 0;
  int columnCount = 0;
  int fixedColumnCount = 0;
  std::vector<UINT> rowHeights;
  std::vector<UINT> columnWidths;
  int vertScrollMax = 0;
  int horzScrollMax = 0;
  CRuntimeClass* defaultCellClass = nullptr;
  CGridDefaultCell defaultCells[4];
  CImageList* imageList = nullptr;
  std::vector<std::unique_ptr<GridRow>> rows;
  // 37-45: mouse and focus
  int mouseMode = mouseNothing;
  BOOL leftButtonDown = FALSE;
  BOOL rightButtonDown = FALSE;
  CPoint leftClickDownPoint;
  CPoint lastMousePoint;
  CCellID leftClickDownCell;
  CCellID selectionStartCell;
  CCellID focusCell;
  CCellID topLeftCellCache;
  UINT_PTR timerId = 0;
  int timerInterval = 25;
  int resizeCaptureRange = 3;
  BOOL allowRowResize = FALSE;
  BOOL allowColumnResize = FALSE;
  UINT mouseWheelLines = 3;
  // 46-53: selection, title tip, sorting, highlight, guards
  CMap<DWORD, DWORD, CCellID, CCellID&> selectedCellMap{10};
  CMap<DWORD, DWORD, CCellID, CCellID&> prevSelectedCellMap{10};
  CTitleTip titleTip;
  BOOL sortAscending = TRUE;
  int sortColumn = -1;
  GridCompareFunction compareFunction = nullptr;
  BOOL rowHighlight = FALSE;
  BOOL columnHighlight = FALSE;
  BOOL cellHighlight = FALSE;
  BOOL endingEdit = FALSE;
  BYTE scrollFocusMode = 2;
  // Set while endEditBeforeCellsMove runs: taking the focus opens no editor.
  BOOL keepEditorClosed = FALSE;

  // Per grid, where the system kept them for the process.
  BOOL attaching = FALSE;
  BOOL sizing = FALSE;
  std::unique_ptr<GridDispInfo> virtualDisplayInfo;
  std::unique_ptr<CGridCell> virtualCellObject;
  std::unique_ptr<CFont> ownFontObject;
};
