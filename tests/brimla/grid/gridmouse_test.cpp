#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimla/grid/gridctrl.h"
#include "brimla/grid/inplaceedit.h"
#include "tests/brimla/grid/gridfixture.h"

namespace {

using gridtest::GridTest;

// A grid that records the scroll requests it receives.
class ScrollRecordingGrid : public CGridCtrl {
 public:
  std::vector<UINT> scrolls;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL) scrolls.push_back(LOWORD(wParam));
    return CGridCtrl::WindowProc(message, wParam, lParam);
  }
};

class GridWheelTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    buildRangeGrid(grid);
    place(grid);
  }

  ScrollRecordingGrid grid;
};

TEST_F(GridWheelTest, EachWholeNotchScrollsByTheGridsWheelLines) {
  struct Case {
    UINT lines;
    int delta;
    std::vector<UINT> scrolls;
  };
  const UINT page = static_cast<UINT>(-1);
  const Case cases[] = {
      {3, 120, {SB_LINEUP, SB_LINEUP, SB_LINEUP}},
      {3, -120, {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}},
      {3, 60, {SB_LINEUP}},
      {3, 20, {}},
      {1, 240, {SB_LINEUP, SB_LINEUP}},
      {page, 120, {SB_PAGEUP}},
      {page, -360, {SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN}},
      {page, 60, {}},
      {page, 200, {SB_PAGEUP}},
  };
  grid.SetFocus();
  for (const Case& c : cases) {
    grid.SetWheelScrollLines(c.lines);
    grid.scrolls.clear();
    wheel(grid, c.delta);
    EXPECT_EQ(grid.scrolls, c.scrolls) << "lines " << static_cast<int>(c.lines) << ", delta " << c.delta;
  }
}

TEST_F(GridWheelTest, TheWheelScrollsTheGridWhileItsEditorHasTheFocus) {
  auto* editor = new CInPlaceEdit(&grid, CRect(40, 20, 100, 38), 0, inPlaceEditId, 1, 1, "", VK_LBUTTON, nullptr);
  pump();
  ASSERT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(editor));
  grid.SetWheelScrollLines(2);
  grid.scrolls.clear();
  wheel(grid, -120);
  EXPECT_EQ(grid.scrolls, (std::vector<UINT>{SB_LINEDOWN, SB_LINEDOWN}));
  editor->EndEdit();
  pump();
}

}  // namespace
