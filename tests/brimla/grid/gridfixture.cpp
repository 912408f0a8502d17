/*
 * Puts a grid control into a small popup dialog and works it through injected mouse, keyboard and
 * wheel input. SetUp registers the dialog template, installs the hook functions and opens the
 * host; a test then fills its grid and calls place, which swaps the grid in for the static with
 * the same id. What the grid sends reaches GridHost's two handlers and is appended to notices,
 * while toolbar calls go through the field hooks into one static log. The input helpers pump until
 * idle before they return, so a test can check the outcome on its next line.
 */
#include "tests/brimla/grid/gridfixture.h"

#include <cstring>
#include <sstream>

#include "brimla/data/filetable.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/grid/gridcellcheck.h"
#include "brimla/grid/gridcelldatewildcard.h"
#include "brimla/grid/gridcellint.h"
#include "brimla/grid/gridcelltext.h"
#include "platform/win/edit.h"
#include "platform/win/input.h"
#include "platform/win/testinput.h"
#include "platform/win/resources.h"

namespace gridtest {

namespace {

namespace input = platform::testinput;

// The order of this table is the tab order: the edit above the grid, the grid's place, the edit
// below it, then OK. The placeholder is a bare static without WS_TABSTOP that lends its rectangle
// and id to the grid.
constexpr platform::DialogControl kHostControls[] = {
    platform::lText("&Before:", IDC_STATIC, {7, 9, 40, 8}),
    platform::editText(kBeforeId, {50, 7, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::lText("", kGridId, {7, 25, 240, 100}),
    platform::lText("&After:", IDC_STATIC, {7, 133, 40, 8}),
    platform::editText(kAfterId, {50, 131, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::defPushButton("OK", IDOK, {197, 131, 50, 14}, WS_TABSTOP),
};

constexpr platform::DialogTemplate kHostTemplates[] = {
    {.id = kHostTemplate,
     .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     .x = 10,
     .y = 10,
     .cx = 254,
     .cy = 152,
     .caption = "Ranges",
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kHostControls},
};

constexpr platform::ResourceTable kHostResources{.dialogs = kHostTemplates};

void recordSetup(CWnd*, OmniCtrl* control) { toolbarLog().setups.push_back(control); }
void recordUpdate(CWnd*) { ++toolbarLog().updates; }

}  // namespace

std::string describe(const std::vector<Notice>& notices) {
  std::ostringstream out;
  // The cast prints a code as a signed number: NM_CLICK, which is 0U-2, reads -2 instead of
  // 4294967294, so on row 1, column 2 it gives "-2(1,2) ".
  for (const Notice& n : notices) out << static_cast<int>(n.code) << "(" << n.row << "," << n.col << ") ";
  return out.str();
}

GridHost::GridHost() : jexDialog(kHostTemplate, nullptr) {}

GridHost::~GridHost() {
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL GridHost::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom == static_cast<UINT_PTR>(kGridId)) {
    const auto* notify = reinterpret_cast<const GridNotify*>(lParam);
    // Recorded before any answer is given, so notices keeps the order of arrival. The cast relies
    // on the grid's notifications starting with a GridNotify.
    notices.push_back(Notice{header->code, notify->iRow, notify->iColumn});
    if (header->code == GRIDN_BEGINLABELEDIT) *result = beginLabelEditAnswer;
    if (header->code == GRIDN_ENDLABELEDIT) *result = endLabelEditAnswer;
    if (header->code == GRIDN_GETDISPINFO && answerDisplay) {
      answerDisplay(reinterpret_cast<GridDispInfo*>(lParam)->item);
    }
    // Grid notifications stop here and don't reach jexDialog. For codes other than the two
    // label-edit ones, *result keeps what the caller put there.
    return TRUE;
  }
  return jexDialog::OnNotify(wParam, lParam, result);
}

BOOL GridHost::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kGridId && HIWORD(wParam) == BN_CLICKED) notices.push_back(Notice{BN_CLICKED, -1, -1});
  return jexDialog::OnCommand(wParam, lParam);
}

ToolbarLog& toolbarLog() {
  static ToolbarLog log;
  return log;
}

LOGFONT fixedMetricFont() {
  LOGFONT font{};
  font.lfHeight = -13;
  font.lfWeight = FW_NORMAL;
  std::strcpy(font.lfFaceName, "Courier New");
  return font;
}

void GridTest::SetUp() {
  EngineTest::SetUp();
  resources = std::make_unique<dialogtest::LauncherResources>(&kHostResources);
  // The log is a function static that outlives a test, so it is emptied before the new hooks can
  // write to it.
  toolbarLog() = ToolbarLog{};
  FieldHooks hooks;
  hooks.setupToolbar = recordSetup;
  hooks.updateToolbar = recordUpdate;
  setFieldHooks(hooks);
  fileIoReady = 1;
  platform::setTestClock(1'000'000);
  ASSERT_TRUE(host.Create(kHostTemplate));
  host.ShowWindow(SW_SHOW);
  host.SetActiveWindow();
  ASSERT_TRUE(input::waitUntilIdle());
}

void GridTest::TearDown() {
  // The window goes first, and the messages of its closing are drained while the hooks, the test
  // clock and the resources are still in place. A grid created by place is a child of the host, so
  // its window goes too.
  host.DestroyWindow();
  input::waitUntilIdle();
  fileIoReady = 0;
  platform::useRealClock();
  setFieldHooks({});
  resources.reset();
  EngineTest::TearDown();
}

void GridTest::place(CGridCtrl& grid) {
  CWnd* placeholder = host.GetDlgItem(kGridId);
  ASSERT_NE(placeholder, nullptr);
  if (grid.GetSafeHwnd() == nullptr) {
    CRect area;
    placeholder->GetWindowRect(&area);
    // GetWindowRect answers in screen coordinates, while Create takes a child's rectangle in its
    // parent's client coordinates.
    host.ScreenToClient(&area);
    ASSERT_TRUE(grid.Create(area, &host, kGridId));
    // The placeholder stays a window of the dialog: hidden, it no longer paints under the grid.
    placeholder->ShowWindow(SW_HIDE);
  }
  ASSERT_TRUE(host.replaceControl(kGridId, &grid));
  grid.ShowWindow(SW_SHOW);
  pump();
}

void GridTest::buildRangeGrid(CGridCtrl& grid) {
  grid.SetColumnCount(4);
  grid.SetRowCount(kRangeRows);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  const char* headings[] = {"Field", "From", "Count", "Pattern"};
  for (int col = 0; col < 4; ++col) grid.SetItemText(0, col, headings[col]);
  for (int row = 1; row < kRangeRows; ++row) {
    grid.SetItemText(row, 0, ("Range " + std::to_string(row)).c_str());
    grid.SetCellType(row, kFromColumn, RUNTIME_CLASS(GridCellText));
    grid.SetCellType(row, kCountColumn, RUNTIME_CLASS(GridCellInt));
    grid.SetCellType(row, kPatternColumn, RUNTIME_CLASS(GridCellDateWildcard));
    if (CGridCellBase* from = grid.GetCell(row, kFromColumn)) from->SetTextAndFormat(10, "", 'L');
  }
  // State 0 closes the pattern cell of rows 2 and 4, so Tab goes from 2,2 straight to 3,1.
  for (int row : kBlockedRows) grid.SetEnterState(0, static_cast<short>(row), kPatternColumn);
}

// No fixed column is set, so column 0 can take the focus as well. The extra row is the heading: 30
// rows make a row count of 31 and codes D1 to D30.
void GridTest::buildCheckGrid(CGridCtrl& grid, int rows) {
  grid.SetColumnCount(2);
  grid.SetRowCount(rows + 1);
  grid.SetFixedRowCount(1);
  grid.SetItemText(0, 0, "Code");
  grid.SetItemText(0, 1, "Print");
  for (int row = 1; row <= rows; ++row) {
    for (int col = 0; col < 2; ++col) grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellCheck));
    std::string name = "D";
    name += std::to_string(row);
    grid.SetItemText(row, 0, name.c_str());
  }
}

POINT GridTest::cellCentre(CGridCtrl& grid, int row, int col) {
  CRect rect;
  // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A rectangle from 40
  // to 100 gives x = 70, in client coordinates until ClientToScreen.
  EXPECT_TRUE(grid.GetCellRect(row, col, &rect)) << row << "," << col;
  POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  grid.ClientToScreen(&centre);
  return centre;
}

void GridTest::clickCell(CGridCtrl& grid, int row, int col, bool twice) {
  const POINT centre = cellCentre(grid, row, col);
  if (twice) {
    input::doubleClick(centre);
  } else {
    input::click(centre);
  }
  pump();
}

void GridTest::moveToCell(CGridCtrl& grid, int row, int col) {
  input::moveMouse(cellCentre(grid, row, col));
  pump();
}

void GridTest::press(UINT key, UINT modifiers) {
  input::pressKey(key, modifiers);
  pump();
}

void GridTest::type(const std::string& text) {
  input::typeText(text);
  pump();
}

void GridTest::wheel(CGridCtrl& grid, int delta) {
  CRect client;
  grid.GetClientRect(&client);
  POINT centre = client.CenterPoint();
  grid.ClientToScreen(&centre);
  platform::injectWheel(delta, centre);
  pump();
}

void GridTest::pump() { input::waitUntilIdle(); }

std::string GridTest::textOf(int id) const { return input::controlText(host.GetDlgItem(id)->m_hWnd); }

}  // namespace gridtest
