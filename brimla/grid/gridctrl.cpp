// The grid's data model, creation, notifications and message map.
#include "brimla/grid/gridctrl.h"

#include "brimla/grid/gridcell.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/cursor.h"
#include "platform/win/resources.h"
#include "platform/win/windowclass.h"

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
  endingEdit = TRUE;
  DeleteAllItems();
  if (titleTips && titleTip.GetSafeHwnd() != nullptr) titleTip.DestroyWindow();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CGridCtrl::registerWindowClass() {
  HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASS existing{};
  if (GetClassInfo(instance, gridWindowClass, &existing)) return;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1));
  wc.lpszClassName = gridWindowClass;
  // Pending: a refused registration raises the framework's resource exception.
  RegisterClass(&wc);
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
  // Pending: create the window, size the arrays from the default cell.
  static_cast<void>(rect);
  static_cast<void>(parent);
  static_cast<void>(id);
  static_cast<void>(style);
  return FALSE;
}

void CGridCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  // Pending: the title tip's parent, the client edge, the move out and back.
}

CGridCellBase* CGridCtrl::GetCell(int row, int col) {
  if (row < 0 || row >= rowCount || col < 0 || col >= columnCount) return nullptr;
  if (virtualMode) return virtualCell(row, col);
  if (static_cast<std::size_t>(row) >= rows.size() || rows[row] == nullptr) return nullptr;
  const GridRow& cells = *rows[row];
  return static_cast<std::size_t>(col) < cells.size() ? cells[col] : nullptr;
}

CGridCellBase* CGridCtrl::virtualCell(int row, int col) {
  // Pending: the display request for (row, col) loaded into this grid's one virtual cell.
  static_cast<void>(row);
  static_cast<void>(col);
  return nullptr;
}

CGridCellBase* CGridCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const {
  auto& cells = const_cast<CGridDefaultCell(&)[4]>(defaultCells);
  if (fixedRow && fixedCol) return &cells[defaultFixedCorner];
  if (fixedRow) return &cells[defaultFixedRow];
  if (fixedCol) return &cells[defaultFixedCol];
  return &cells[defaultNormal];
}

BOOL CGridCtrl::IsValid(int row, int col) const { return row >= 0 && row < rowCount && col >= 0 && col < columnCount; }

BOOL CGridCtrl::IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }

BOOL CGridCtrl::IsValid(const CCellRange& range) const {
  return range.GetMinRow() >= 0 && range.GetMinCol() >= 0 && range.GetMaxRow() >= 0 && range.GetMaxCol() >= 0 &&
         range.GetMaxRow() < rowCount && range.GetMaxCol() < columnCount &&
         range.GetMinRow() <= range.GetMaxRow() && range.GetMinCol() <= range.GetMaxCol();
}

void CGridCtrl::SetGridLines(int mode) {
  gridLines = mode;
  Refresh();
}

LRESULT CGridCtrl::SendMessageToParent(int row, int col, int code) const {
  // Pending: a GridNotify to the owner as WM_NOTIFY.
  static_cast<void>(row);
  static_cast<void>(col);
  static_cast<void>(code);
  return 0;
}

LRESULT CGridCtrl::SendDisplayRequestToParent(GridDispInfo* displayInfo) const {
  // Pending: GRIDN_GETDISPINFO to the owner.
  static_cast<void>(displayInfo);
  return 0;
}

LRESULT CGridCtrl::SendCacheHintToParent(const CCellRange& range) const {
  // Pending: GRIDN_ODCACHEHINT to the owner.
  static_cast<void>(range);
  return 0;
}

UINT CGridCtrl::GetMouseScrollLines() {
  // Pending: the system's wheel lines.
  return 3;
}

CFont* CGridCtrl::cellFontObject(const LOGFONT& font) {
  // Pending: this grid's shared font object made again from `font`.
  static_cast<void>(font);
  return nullptr;
}
