/*
 * Builds the page's two check-box grids and fills them from the statement tables, one row per
 * entry in table order. OnInitDialog has to make the grids first; until then clearing and filling
 * pass over them. Filling appends rows and does not empty the grids, so rows match table entries
 * only after this order: clear with refreshLists(1), which also frees the tables, build the tables
 * anew, then call refreshLists(0).
 */
#include "EW06/listdialog.h"

#include <cstdio>
#include <span>

#include "EW06/ew06resources.h"
#include "EW06/generaldialog.h"
#include "EW06/moduledata.h"
#include "EW06/runninghandler.h"
#include "EW06/runsettings.h"
#include "brimla/grid/gridcellcheck.h"
#include "brimla/grid/gridctrl.h"
#include "platform/gdi/syscolors.h"

CGridCtrl* deductionsGrid = nullptr;
CGridCtrl* payTypesGrid = nullptr;
EW06ListDialog* listsPage = nullptr;

IMPLEMENT_DYNCREATE(EW06ListDialog, jexDialog)

namespace {

constexpr RECT kDeductionsRect{11, 40, 510, 234};
constexpr RECT kPayTypesRect{11, 269, 247, 387};
constexpr int kDeductionWidths[] = {100, 63, 63, 62, 62, 64, 64};
constexpr int kPayTypeWidths[] = {150, 65};

// A row for an entry: column 0 its number and name, the columns after it unchecked check boxes in the
// draw format of cell (0, 0) with its single-line flag toggled and centred.
void appendRow(CWnd* page, CGridCtrl* grid, std::int32_t number, const char* name, std::span<const int> widths) {
  // A longer text is cut to 63 characters, not written past the end.
  char text[64];
  std::snprintf(text, sizeof text, listEntryFormat, static_cast<long>(number), name);
  const int row = grid->InsertRow(text);
  if (row < 0) return;
  const int columns = static_cast<int>(widths.size());
  // The columns are set with each row, because a new grid is created with none.
  grid->SetColumnCount(columns);
  for (int column = 0; column < columns; ++column) {
    grid->SetColumnWidth(column, scaledWidth(page, widths[static_cast<std::size_t>(column)]));
  }
  // Cell (0, 0) exists by now, as the row was inserted above. The loop below starts at column 1
  // and leaves that cell's format alone, so each row toggles the same starting value.
  const UINT format = (grid->GetItemFormat(0, 0) ^ DT_SINGLELINE) | DT_CENTER;
  for (int column = 1; column < columns; ++column) {
    grid->SetCellType(row, column, RUNTIME_CLASS(CGridCellCheck));
    grid->SetItemFormat(row, column, format);
  }
}

void emptyAndGrey(CGridCtrl* grid) {
  if (grid == nullptr) return;
  grid->SetRowCount(0);
  grid->SetGridBkColor(GetSysColor(COLOR_BTNSHADOW));
  grid->Invalidate();
}

}  // namespace

EW06ListDialog::EW06ListDialog() : jexDialog(ew06ListsPageTemplate, nullptr) {}

EW06ListDialog::~EW06ListDialog() {
  delete payTypesGrid;
  // The pointers are visible outside the page, and a null is what the fill and clear functions
  // test for.
  payTypesGrid = nullptr;
  delete deductionsGrid;
  deductionsGrid = nullptr;
}

LRESULT EW06ListDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The object needs its name: an unnamed one would end before the base class handles the message.
  const RunningHandler running;
  return jexDialog::WindowProc(message, wParam, lParam);
}

void EW06ListDialog::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, insuranceToStateLocalCheck, insuranceToStateLocal);
  DDX_Control(dx, hsaIncludeEmployeeCheck, hsaIncludeEmployee);
}

BOOL EW06ListDialog::OnInitDialog() {
  jexDialog::OnInitDialog();
  deductionsGrid = createGrid(kDeductionsRect, deductionsGridId);
  payTypesGrid = createGrid(kPayTypesRect, payTypesGridId);
  return TRUE;
}

CGridCtrl* EW06ListDialog::createGrid(const RECT& pixels, UINT id) {
  auto* grid = new CGridCtrl(0, 0, 0, 0);
  grid->Create(scaledForFont(this, pixels), this, id, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP);
  grid->SetAlwaysShowVertScroll(TRUE);
  grid->SetRowCount(0);
  grid->SetGridBkColor(GetSysColor(COLOR_WINDOW));
  return grid;
}

void EW06ListDialog::refreshLists(int clear) {
  // Any value other than 1 fills the lists.
  if (clear == 1) {
    EW06GeneralDialog::freeTables();
    emptyAndGrey(deductionsGrid);
    emptyAndGrey(payTypesGrid);
    return;
  }
  fillDeductions();
  fillPayTypes();
}

void EW06ListDialog::fillDeductions() {
  if (deductionsGrid == nullptr || !deductionTable.exists()) return;
  for (const DeductionEntry& entry : deductionTable.entries()) {
    // The entry with number 0 or less ends the list, so unused places after it make no rows.
    if (entry.number <= 0) break;
    appendRow(this, deductionsGrid, entry.number, entry.name, kDeductionWidths);
  }
}

void EW06ListDialog::fillPayTypes() {
  if (payTypesGrid == nullptr || !payTypeTable.exists()) return;
  for (const PayTypeEntry& entry : payTypeTable.entries()) {
    if (entry.number <= 0) break;
    appendRow(this, payTypesGrid, entry.number, entry.name, kPayTypeWidths);
  }
}
