// The grid's data model, creation, notifications and message map.
#include "brimla/grid/gridctrl.h"

#include <algorithm>
#include <new>

#include "brimla/dialog/jexmessbox.h"
#include "brimla/grid/gridcell.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/cursor.h"
#include "platform/win/windowclass.h"

// Creation from the runtime class uses the constructor's default arguments and so starts with no
// rows or columns.
IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_SETCURSOR()
ON_WM_SYSCOLORCHANGE()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_SYSKEYDOWN()
ON_WM_CHAR()
ON_MESSAGE(WM_IME_CHAR, OnImeChar)
ON_NOTIFY(GRIDN_ENDLABELEDIT, inPlaceEditId, OnEndInPlaceEdit)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl(int initialRows, int initialCols, int initialFixedRows, int initialFixedCols) {
  registerWindowClass();
  readSystemColours();
  mouseWheelLines = GetMouseScrollLines();
  defaultCellClass = RUNTIME_CLASS(CGridCell);
  // Needs the system colours read above, because the default cells copy them.
  setUpDefaultCells();
  gridBkColour = buttonShadowColour;
  SetRowCount(initialRows);
  SetColumnCount(initialCols);
  SetFixedRowCount(initialFixedRows);
  SetFixedColumnCount(initialFixedCols);
  SetListMode(TRUE);
  compareFunction = &CGridCtrl::CellTypedCompare;
}

CGridCtrl::~CGridCtrl() {
  // Set before the cells go, so that an editor closing late does not commit into a grid being
  // taken down.
  endingEdit = TRUE;
  DeleteAllItems();
  if (titleTips && titleTip.GetSafeHwnd() != nullptr) titleTip.DestroyWindow();
  // The window is destroyed here, while the grid's members still exist for the messages that
  // destruction sends.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CGridCtrl::registerWindowClass() {
  // CWnd::CreateEx creates its windows with no instance: the class is registered for none.
  HINSTANCE instance = nullptr;
  WNDCLASS existing{};
  // The class is registered once and shared; each later grid finds it and stops here.
  if (GetClassInfo(instance, gridWindowClass, &existing)) return;
  WNDCLASS wc{};
  // Without CS_DBLCLKS the window would receive no double-click messages, and OnLButtonDblClk
  // would not run.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Windows takes a system colour index plus one in place of a brush handle; the one keeps index 0
  // apart from a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1));
  wc.lpszClassName = gridWindowClass;
  if (RegisterClass(&wc) == 0) reportResourceFailure();
}

void CGridCtrl::readSystemColours() {
  windowTextColour = GetSysColor(COLOR_WINDOWTEXT);
  windowColour = GetSysColor(COLOR_WINDOW);
  buttonFaceColour = GetSysColor(COLOR_BTNFACE);
  buttonShadowColour = GetSysColor(COLOR_BTNSHADOW);
}

void CGridCtrl::setUpDefaultCells() {
  for (int index = defaultNormal; index <= defaultFixedCorner; ++index) {
    CGridDefaultCell& cell = defaultCells[index];
    cell.SetGrid(this);
    cell.SetTextClr(windowTextColour);
    cell.SetBackClr(index == defaultNormal ? windowColour : buttonFaceColour);
  }
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
  // A null parent is refused before any window is made.
  if (parent == nullptr || !CWnd::Create(gridWindowClass, nullptr, style, rect, parent, id)) return FALSE;
  try {
    rowHeights.resize(static_cast<std::size_t>(rowCount));
    columnWidths.resize(static_cast<std::size_t>(columnCount));
  } catch (const std::bad_alloc&) {
    reportOutOfMemory();
    return FALSE;
  }
  const CGridDefaultCell& normal = defaultCells[defaultNormal];
  // Counts may be set before the window exists, so both size lists are brought to those counts
  // here. Every entry is overwritten with the normal default cell's size, so heights and widths
  // set before Create do not survive it.
  std::fill(rowHeights.begin(), rowHeights.end(), static_cast<UINT>(normal.GetHeight()));
  std::fill(columnWidths.begin(), columnWidths.end(), static_cast<UINT>(normal.GetWidth()));
  return TRUE;
}

void CGridCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  // The style change and moves below send messages of their own; the flag stops a nested call from
  // starting them again.
  if (attaching) return;
  attaching = TRUE;
  titleTip.SetParentWnd(this);
  if (GetSafeHwnd() != nullptr) ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  CRect rect;
  GetWindowRect(&rect);
  // GetWindowRect answers screen coordinates, while MoveWindow places a child in its parent's
  // client coordinates.
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&rect);
  CRect grown = rect;
  // Growing by one pixel on each side and shrinking back forces real size changes: a rectangle of
  // 10, 10, 110, 60 becomes 9, 9, 111, 61 and then returns. Moving it to the place it already has
  // would not change its size.
  grown.InflateRect(1, 1);
  MoveWindow(&grown, TRUE);
  MoveWindow(&rect, TRUE);
  attaching = FALSE;
}

CGridCellBase* CGridCtrl::GetCell(int row, int col) {
  if (row < 0 || row >= rowCount || col < 0 || col >= columnCount) return nullptr;
  if (virtualMode) return virtualCell(row, col);
  // The counts alone do not prove that a cell is stored: the row list may be shorter, a row object
  // may be null, or a row may hold fewer cells than there are columns. Each case answers null, so
  // callers must test the result.
  if (static_cast<std::size_t>(row) >= rows.size() || rows[row] == nullptr) return nullptr;
  const GridRow& cells = *rows[row];
  return static_cast<std::size_t>(col) < cells.size() ? cells[col] : nullptr;
}

// Builds the answer for one position in three steps: fill the record with defaults, let the owner
// change it through GRIDN_GETDISPINFO, then copy it into the shared cell. Without an owner to
// answer, the cell keeps the defaults and an empty text.
CGridCellBase* CGridCtrl::virtualCell(int row, int col) {
  if (virtualDisplayInfo == nullptr) virtualDisplayInfo = std::make_unique<GridDispInfo>();
  if (virtualCellObject == nullptr) virtualCellObject = std::make_unique<CGridCell>();
  const bool fixedRow = row < fixedRowCount;
  const bool fixedCol = col < fixedColumnCount;
  const CGridCellBase* defaults = GetDefaultCell(fixedRow, fixedCol);
  GridItem& item = virtualDisplayInfo->item;
  item.row = row;
  item.col = col;
  item.mask = GRIDIF_ALL;
  // The record still holds the previous position's answer, so state and text are cleared and the
  // other attributes set again before the owner sees it.
  item.nState = 0;
  item.nFormat = defaults->GetFormat();
  item.iImage = defaults->GetImage();
  item.crBkClr = defaults->GetBackClr();
  item.crFgClr = defaults->GetTextClr();
  item.lParam = defaults->GetData();
  item.lfFont = *defaults->GetFont();
  item.nMargin = static_cast<UINT>(defaults->GetMargin());
  item.strText.Empty();
  if (IsCellSelected(row, col)) item.nState |= GRIDS_SELECTED;
  // With one fixed row and one fixed column, cell (0, 0) passes both tests and carries
  // GRIDS_FIXED, GRIDS_FIXEDROW and GRIDS_FIXEDCOL.
  if (fixedRow) item.nState |= GRIDS_FIXED | GRIDS_FIXEDROW;
  if (fixedCol) item.nState |= GRIDS_FIXED | GRIDS_FIXEDCOL;
  if (focusCell == CCellID(row, col)) item.nState |= GRIDS_FOCUSED;
  SendDisplayRequestToParent(virtualDisplayInfo.get());
  CGridCell& cell = *virtualCellObject;
  cell.SetGrid(this);
  cell.SetState(item.nState);
  cell.SetFormat(item.nFormat);
  cell.SetImage(item.iImage);
  cell.SetBackClr(item.crBkClr);
  cell.SetTextClr(item.crFgClr);
  cell.SetData(item.lParam);
  cell.SetFont(&item.lfFont);
  cell.SetMargin(static_cast<int>(item.nMargin));
  cell.SetText(item.strText);
  return &cell;
}

CGridCellBase* CGridCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const {
  // The cast lets this const method hand out the grid's own default cells for changing, not
  // copies.
  auto& cells = const_cast<CGridDefaultCell(&)[4]>(defaultCells);
  if (fixedRow && fixedCol) return &cells[defaultFixedCorner];
  if (fixedRow) return &cells[defaultFixedRow];
  if (fixedCol) return &cells[defaultFixedCol];
  return &cells[defaultNormal];
}

BOOL CGridCtrl::IsValid(int row, int col) const { return row >= 0 && row < rowCount && col >= 0 && col < columnCount; }

BOOL CGridCtrl::IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }

BOOL CGridCtrl::IsValid(const CCellRange& range) const {
  // Maxima are inclusive: with 5 rows, a range over rows 3 to 5 is refused, as is one whose
  // minimum exceeds its maximum.
  return range.GetMinRow() >= 0 && range.GetMinCol() >= 0 && range.GetMaxRow() >= 0 && range.GetMaxCol() >= 0 &&
         range.GetMaxRow() < rowCount && range.GetMaxCol() < columnCount && range.GetMinRow() <= range.GetMaxRow() &&
         range.GetMinCol() <= range.GetMaxCol();
}

void CGridCtrl::SetGridLines(int mode) {
  gridLines = mode;
  Refresh();
}

LRESULT CGridCtrl::notifyOwner(NMHDR& header, UINT code) const {
  if (GetSafeHwnd() == nullptr) return 0;
  header.hwndFrom = m_hWnd;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  header.code = code;
  CWnd* owner = GetOwner();
  if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return 0;
  // SendMessage returns only after the owner has handled the notification. That is why callers may
  // pass records from their own stack, and why virtualCell can read the owner's answers straight
  // afterwards.
  return owner->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT CGridCtrl::SendMessageToParent(int row, int col, int code) const {
  GridNotify notify;
  notify.iRow = row;
  notify.iColumn = col;
  return notifyOwner(notify.hdr, static_cast<UINT>(code));
}

LRESULT CGridCtrl::SendDisplayRequestToParent(GridDispInfo* displayInfo) const {
  return displayInfo != nullptr ? notifyOwner(displayInfo->hdr, GRIDN_GETDISPINFO) : 0;
}

LRESULT CGridCtrl::SendCacheHintToParent(const CCellRange& range) const {
  GridCacheHint hint;
  hint.range = range;
  return notifyOwner(hint.hdr, GRIDN_ODCACHEHINT);
}

UINT CGridCtrl::GetMouseScrollLines() {
  // The platform is never of the Windows 9x family, so the system parameter always answers.
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return lines;
}

CFont* CGridCtrl::cellFontObject(const LOGFONT& font) {
  if (ownFontObject == nullptr) {
    ownFontObject = std::make_unique<CFont>();
  } else {
    // The old font must be released before the same object can take a new one. The pointer
    // answered stays the same while its font changes, so a caller cannot hold two cells' fonts at
    // once.
    ownFontObject->DeleteObject();
  }
  ownFontObject->CreateFontIndirect(&font);
  return ownFontObject.get();
}
