// The grid tests' shared fixture: a ready session (fileIoReady 1) on a generated suite, a host dialog (a
// jexDialog) whose placeholder control the grid replaces, between an edit before it and an edit after it in the
// tab order, that records every notification and posted command the grid sends it, the field hooks recording
// the toolbar glue, and the two grids the system builds: a range grid like the module's (one fixed row and
// column, four columns of typed cells, the pattern column's cells of some rows not enterable) and a check-box
// grid. Input goes through the test input API as a user's would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brimla/dialog/jexdialog.h"
#include "brimla/grid/gridctrl.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/platform/win/dialogtesting.h"

namespace gridtest {

inline constexpr UINT kHostTemplate = 760;
inline constexpr int kBeforeId = 1301;
inline constexpr int kGridId = 1302;
inline constexpr int kAfterId = 1303;

// The range grid's columns after the heading column.
inline constexpr int kFromColumn = 1;     // GridCellText, length 10, left-justified
inline constexpr int kCountColumn = 2;    // GridCellInt
inline constexpr int kPatternColumn = 3;  // GridCellDateWildcard, not enterable in the rows of kBlockedRows
inline constexpr int kRangeRows = 6;      // the heading row and five ranges
inline const std::vector<int> kBlockedRows = {2, 4};

// One notification or command the host saw from the grid, in order.
struct Notice {
  UINT code = 0;  // a GRIDN_ or NM_ code; BN_CLICKED for the posted WM_COMMAND
  int row = -1;
  int col = -1;
  bool operator==(const Notice&) const = default;
};
std::string describe(const std::vector<Notice>& notices);

// The dialog the grid lives in. It answers GRIDN_BEGINLABELEDIT and GRIDN_ENDLABELEDIT with the values set.
class GridHost : public jexDialog {
 public:
  GridHost();
  ~GridHost() override;

  std::vector<Notice> notices;
  LRESULT beginLabelEditAnswer = 0;
  LRESULT endLabelEditAnswer = 0;
  // Fills the item of a GRIDN_GETDISPINFO request (virtual mode) when set.
  std::function<void(GridItem& item)> answerDisplay;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// What the grid's cells asked of the dialog's toolbar through the field hooks.
struct ToolbarLog {
  std::vector<OmniCtrl*> setups;
  int updates = 0;
};
ToolbarLog& toolbarLog();

// A fixed-metric font (Liberation Mono, 8 by 16 pixels) for measuring tests.
LOGFONT fixedMetricFont();

class GridTest : public enginetest::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts `grid` in the place of the host's placeholder (created first when it has no window) and shows it.
  void place(CGridCtrl& grid);
  // Fills a grid like the module's employee ranges: 1 fixed row and column, kRangeRows rows, 4 columns.
  static void buildRangeGrid(CGridCtrl& grid);
  // A check-box grid: 1 fixed row, `rows` rows of two check cells each, headed "Code" and "Print".
  static void buildCheckGrid(CGridCtrl& grid, int rows);

  // Input as a user gives it; every message is handled before they return.
  void clickCell(CGridCtrl& grid, int row, int col, bool twice = false);
  void moveToCell(CGridCtrl& grid, int row, int col);
  static void press(UINT key, UINT modifiers = platform::testinput::kNone);
  static void type(const std::string& text);
  void wheel(CGridCtrl& grid, int delta);
  static void pump();

  // The screen point at the centre of a visible cell.
  static POINT cellCentre(CGridCtrl& grid, int row, int col);
  // The window text of the host's control.
  std::string textOf(int id) const;

  std::unique_ptr<dialogtest::LauncherResources> resources;
  GridHost host;
};

}  // namespace gridtest
