/*
 * Drives a CTitleTip with simulated mouse and key input and checks when it appears, how it looks
 * and what its parent receives. The parent is a grid that logs input messages before handling
 * them, so a test clears the log, sends input, pumps the queue and compares what arrived. A
 * visible tip holds the mouse capture, which lets it notice moves outside its window and lets the
 * last test find the tip a grid shows by itself. Double clicks are timed on a test clock.
 */
#include "brimla/grid/titletip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimla/grid/gridctrl.h"
#include "platform/win/input.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "platform/gdi/syscolors.h"
#include "tests/brimla/grid/gridfixture.h"
#include "tests/platform/win/dialogtesting.h"

namespace {

using gridtest::GridTest;
namespace input = platform::testinput;

// One mouse or key message the tip's parent received.
struct Received {
  UINT message = 0;
  WPARAM wParam = 0;
  POINT point{};
  bool operator==(const Received& other) const {
    return message == other.message && wParam == other.wParam && point.x == other.point.x && point.y == other.point.y;
  }
};

std::string describe(const std::vector<Received>& received) {
  std::string text;
  for (const Received& r : received) {
    text += std::to_string(r.message) + "(" + std::to_string(r.point.x) + "," + std::to_string(r.point.y) + ") ";
  }
  return text;
}

// The tip's parent: a grid that records the presses, moves and keys that reach it.
class ParentGrid : public CGridCtrl {
 public:
  std::vector<Received> received;
  std::vector<Received> of(UINT message) const {
    std::vector<Received> found;
    for (const Received& r : received) {
      if (r.message == message) found.push_back(r);
    }
    return found;
  }

 protected:
  // Logs first and forwards second, so messages that the grid's own handling sends to this window
  // come later in the log and the front entry is the first arrival.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The range 0x0200 to 0x0209 takes in button releases and double clicks but not the wheel,
    // whose lParam holds screen coordinates instead of client ones.
    const bool mouse = message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
    if (mouse || message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
      received.push_back(
          Received{message, wParam, mouse ? POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)} : POINT{}});
    }
    return CGridCtrl::WindowProc(message, wParam, lParam);
  }
};

constexpr const char* kLongText = "a text much too long for its little cell";
// The cell the tip is shown for, in the grid's client coordinates.
const CRect kCell(10, 10, 60, 30);

class TitleTipTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    place(grid);
    tip.SetParentWnd(&grid);
  }
  void TearDown() override {
    tip.DestroyWindow();
    GridTest::TearDown();
  }

  void show(const char* text = kLongText) {
    CRect hover = kCell;
    tip.Show(kCell, text, 0, &hover);
    pump();
  }
  // No window may exist before the first Show, so the handle is tested first.
  bool shown() const { return tip.GetSafeHwnd() != nullptr && tip.IsWindowVisible(); }
  POINT onScreen(POINT client) const {
    grid.ClientToScreen(&client);
    return client;
  }

  ParentGrid grid;
  CTitleTip tip;
};

TEST_F(TitleTipTest, ShowsOverTheCellOnlyWhenTheTextDoesNotFit) {
  struct Case {
    const char* what;
    CRect title;
    const char* text;
    bool shown;
  };
  const Case cases[] = {
      {"a text that fits", CRect(10, 10, 200, 30), "ab", false},
      {"an empty title area", CRect(10, 10, 10, 30), kLongText, false},
      {"a text cut off", kCell, kLongText, true},
  };
  for (const Case& c : cases) {
    tip.Show(c.title, c.text);
    pump();
    EXPECT_EQ(shown(), c.shown) << c.what;
    // Without the capture, moves beyond the tip's window would go to other windows and the tip
    // would not learn that the pointer had left.
    EXPECT_EQ(CWnd::GetCapture() == &tip, c.shown) << c.what;
    if (!c.shown) continue;
    CRect placed;
    tip.GetWindowRect(&placed);
    const POINT corner = onScreen(POINT{c.title.left, c.title.top});
    EXPECT_EQ(placed.left, corner.x) << c.what;
    EXPECT_EQ(placed.top, corner.y) << c.what;
    EXPECT_EQ(placed.Height(), c.title.Height()) << c.what;
    EXPECT_GT(placed.Width(), c.title.Width()) << c.what;
    EXPECT_NE(tip.GetExStyle() & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST), 0u);
    tip.Hide();
    EXPECT_FALSE(shown());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
  }
  char className[32] = {};
  // Hide leaves the window in existence, so its class can still be read after the loop.
  GetClassName(tip.GetSafeHwnd(), className, sizeof className);
  EXPECT_STREQ(className, "ZTitleTip");
}

// Red text, smoothed at its edges.
bool isReddish(COLORREF colour) {
  // 0x60 is 96. A half blend of (200, 0, 0) with the pale background (230, 240, 200) is (215, 120,
  // 100), which fails on green and blue, so only pixels close to full red count as ink.
  return GetRValue(colour) > 0x80 && GetGValue(colour) < 0x60 && GetBValue(colour) < 0x60;
}

TEST_F(TitleTipTest, TheTipShowsItsColoursOrTheTooltipColours) {
  struct Case {
    const char* what;
    COLORREF text;
    COLORREF back;
    bool (*isText)(COLORREF);
    COLORREF shownBack;
  };
  const COLORREF red = RGB(200, 0, 0);
  const COLORREF pale = RGB(230, 240, 200);
  const Case cases[] = {
      {"the default colours", CLR_DEFAULT, CLR_DEFAULT, dialogtest::isDark, GetSysColor(COLOR_INFOBK)},
      {"its own colours", red, pale, isReddish, pale},
  };
  for (const Case& c : cases) {
    CRect hover = kCell;
    tip.Show(kCell, kLongText, 0, &hover, nullptr, c.text, c.back);
    pump();
    ASSERT_TRUE(shown()) << c.what;
    CRect client;
    tip.GetClientRect(&client);
    POINT origin{0, 0};
    tip.ClientToScreen(&origin);
    CRect window;
    tip.GetWindowRect(&window);
    // The image is indexed from the window's corner but the client rectangle from its own, so the
    // border width is added to each coordinate. It is measured on the left and used for the top as
    // well, which takes the border to be even.
    const int inset = origin.x - window.left;  // the border
    dialogtest::WindowImage image(tip.GetSafeHwnd());
    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image.at(inset + client.right / 2, inset + client.bottom - 1), c.shownBack) << c.what;
    const RECT inside{inset, inset, inset + client.right, inset + client.bottom};
    const RECT ink = image.boxOf(inside, c.isText);
    EXPECT_GT(ink.right - ink.left, client.Width() / 2) << c.what << ": the text runs along the tip";
    tip.Hide();
  }
}

TEST_F(TitleTipTest, MovingInsideTheCellKeepsTheTipAndLeavingItHandsTheMoveToTheGrid) {
  show();
  ASSERT_TRUE(shown());
  // Inside the cell but beyond the tip's own text row and beyond the cell's right edge under the tip.
  input::moveMouse(onScreen(POINT{kCell.right - 2, kCell.bottom - 1}));
  pump();
  EXPECT_TRUE(shown());
  input::moveMouse(onScreen(POINT{kCell.left + 1, kCell.top + 1}));
  pump();
  EXPECT_TRUE(shown());

  grid.received.clear();
  // This is (15, 50), 20 below the cell's bottom edge. The tip is only as high as the cell, so the
  // point is outside its window too and the move reaches it through the capture.
  const POINT outside{kCell.left + 5, kCell.bottom + 20};
  input::moveMouse(onScreen(outside));
  pump();
  EXPECT_FALSE(shown());
  const std::vector<Received> moves = grid.of(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.front(), (Received{WM_MOUSEMOVE, 0, outside})) << describe(moves);
}

TEST_F(TitleTipTest, APressOnTheTipHidesItAndReachesTheGridAtTheSamePoint) {
  struct Case {
    const char* what;
    input::Button button;
    unsigned long long pause;  // milliseconds on the message clock since the press before
    UINT arrives;
  };
  const UINT doubleClickTime = GetDoubleClickTime();
  // The order matters: one tip serves all the cases, and each pause counts from the press before.
  // With a double-click time of 500 ms, a pause of 500 still makes a double click and 501 a new
  // single press, even though the tip was hidden and shown again in between.
  const Case cases[] = {
      {"a first left press", input::Button::left, 0, WM_LBUTTONDOWN},
      {"a left press within the double-click time", input::Button::left, doubleClickTime, WM_LBUTTONDBLCLK},
      {"a left press after it", input::Button::left, doubleClickTime + 1, WM_LBUTTONDOWN},
      {"a right press", input::Button::right, 0, WM_RBUTTONDOWN},
  };
  // In the cell, under the tip.
  const POINT onTip{kCell.left + 20, kCell.top + 5};
  for (const Case& c : cases) {
    show();
    ASSERT_TRUE(shown()) << c.what;
    platform::advanceTestClock(c.pause);
    grid.received.clear();
    input::pressButton(onScreen(onTip), c.button);
    pump();
    EXPECT_FALSE(shown()) << c.what;
    std::vector<Received> presses;
    // Moves may be logged around the press, so they are dropped before the first entry is
    // compared.
    for (const Received& r : grid.received) {
      if (r.message != WM_MOUSEMOVE) presses.push_back(r);
    }
    ASSERT_FALSE(presses.empty()) << c.what;
    const Received& first = presses.front();
    EXPECT_EQ(first.message, c.arrives) << c.what << ": " << describe(grid.received);
    EXPECT_EQ(first.point.x, onTip.x) << c.what;
    EXPECT_EQ(first.point.y, onTip.y) << c.what;
    // Released after the checks, so the button is up again before the next case presses it.
    input::releaseButton(onScreen(onTip), c.button);
    pump();
  }
}

TEST_F(TitleTipTest, ATipsFirstPressIsASinglePressWhateverTheMessageTime) {
  struct Case {
    const char* what;
    unsigned long long clock;  // the message clock at the press; message times are its low 32 bits
  };
  // With a double-click time of 500 ms, a message time of 100 would look like a double click to a
  // tip that took zero for the time of an earlier press. The third clock gives the same time after
  // a wrap: the low 32 bits of 0x100000000 + 100 are 100.
  const Case cases[] = {
      {"long after the clock's start", 1'000'000},
      {"just after the clock's start", 100},
      {"just after the 32-bit time wrapped", 0x1'0000'0000ULL + 100},
  };
  const POINT onTip{kCell.left + 20, kCell.top + 5};
  for (const Case& c : cases) {
    platform::setTestClock(c.clock);
    // A new tip in each round has seen no press yet, so nothing carries over from the case before.
    CTitleTip fresh;
    fresh.SetParentWnd(&grid);
    CRect hover = kCell;
    fresh.Show(kCell, kLongText, 0, &hover);
    pump();
    ASSERT_TRUE(fresh.IsWindowVisible()) << c.what;
    grid.received.clear();
    input::pressButton(onScreen(onTip));
    pump();
    input::releaseButton(onScreen(onTip));
    pump();
    std::vector<Received> presses;
    for (const Received& r : grid.received) {
      if (r.message == WM_LBUTTONDOWN || r.message == WM_LBUTTONDBLCLK) presses.push_back(r);
    }
    ASSERT_FALSE(presses.empty()) << c.what;
    EXPECT_EQ(presses.front().message, static_cast<UINT>(WM_LBUTTONDOWN)) << c.what << ": " << describe(presses);
    fresh.DestroyWindow();
  }
}

TEST_F(TitleTipTest, KeyPressesHideTheTipAndGoOnToTheGrid) {
  for (const UINT message : {WM_KEYDOWN, WM_SYSKEYDOWN}) {
    show();
    ASSERT_TRUE(shown());
    grid.received.clear();
    // The lParam of 1 is a repeat count of one. The call stands in for the message loop, which
    // offers a message here before dispatching it; TRUE means the tip has dealt with the key and
    // it must not be dispatched as well.
    MSG key{tip.GetSafeHwnd(), message, 'A', 1, 0, {}};
    EXPECT_TRUE(tip.PreTranslateMessage(&key));
    pump();
    EXPECT_FALSE(shown());
    // The whole log is compared, so a key delivered twice or a stray mouse message fails too.
    EXPECT_EQ(grid.received, (std::vector<Received>{{message, 'A', {}}})) << describe(grid.received);
  }
}

// The title tip the grid shows: the window holding the mouse capture when it is one.
HWND shownTitleTip() {
  CWnd* capture = CWnd::GetCapture();
  if (capture == nullptr) return nullptr;
  char className[32] = {};
  GetClassName(capture->GetSafeHwnd(), className, sizeof className);
  // Other windows can hold the capture, so the class is checked as well. Once the tip hides this
  // returns null, so a test that asks about it later has to keep the handle.
  return std::string(className) == titleTipWindowClass && capture->IsWindowVisible() ? capture->GetSafeHwnd() : nullptr;
}

TEST_F(GridTest, TheGridShowsTheTipOfACutOffCellUntilThePointerLeavesIt) {
  CGridCtrl grid;
  buildRangeGrid(grid);
  place(grid);
  grid.SetItemText(1, gridtest::kFromColumn, "a name much longer than the column is wide");
  grid.SetItemText(4, gridtest::kCountColumn, "7");

  moveToCell(grid, 4, gridtest::kCountColumn);
  EXPECT_EQ(shownTitleTip(), nullptr) << "a text that fits";

  moveToCell(grid, 1, gridtest::kFromColumn);
  const HWND tip = shownTitleTip();
  ASSERT_NE(tip, nullptr);
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(1, gridtest::kFromColumn, &cell));
  CRect tipRect;
  GetWindowRect(tip, &tipRect);
  grid.ScreenToClient(&tipRect);
  EXPECT_EQ(tipRect.top, cell.top);
  EXPECT_GT(tipRect.right, cell.right);

  moveToCell(grid, 3, gridtest::kCountColumn);
  EXPECT_FALSE(IsWindowVisible(tip)) << "left the cell";

  // A click on the tip hides it and reaches the grid: the cell under it takes the focus and its editor.
  platform::advanceTestClock(10'000);
  moveToCell(grid, 1, gridtest::kFromColumn);
  ASSERT_NE(shownTitleTip(), nullptr);
  // The ten seconds added above exceed the longest double-click time Windows allows, five seconds,
  // so this click can't pair with an earlier one.
  clickCell(grid, 1, gridtest::kFromColumn);
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(grid.GetFocusCell(), CCellID(1, gridtest::kFromColumn));
  EXPECT_TRUE(grid.GetCell(1, gridtest::kFromColumn)->IsEditing());
}

}  // namespace
