// Moving and sizing windows: a drag on the caption moves, a drag on a sizing border sizes with WM_SIZING
// obeyed and WM_GETMINMAXINFO's limits kept, a fixed frame does not size, Escape puts the window back,
// and the system menu's Move and Size go by the arrow keys.
#include "platform/win/sizemove.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/cwnd.h"
#include "platform/win/dialog.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;

namespace {

// One logged message. For WM_SYSCOMMAND wParam is the command, for WM_MOVING and WM_SIZING the
// side given to the handler, and for the enter and exit messages 0. The rectangle is empty for
// messages that carry none.
struct Logged {
  UINT message;
  WPARAM wParam;
  RECT rect;  // WM_MOVING / WM_SIZING: the rectangle the handler was given
};

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A sizable top-level window that logs the loop's messages, keeps a minimum width in WM_SIZING and a
// maximum tracking width in WM_GETMINMAXINFO.
class Framed : public CWnd {
 public:
  // The window starts 400 wide and 300 high. The expected rectangles in the tests are worked out
  // from these edges, so changing them means changing the tables too.
  static constexpr RECT kStart{100, 100, 500, 400};
  std::vector<Logged> log;
  int minimumWidth = 0;  // WM_SIZING keeps at least this width
  int maximumWidth = 0;  // ptMaxTrackSize.x when not 0

  BOOL make(DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME) {
    return CreateEx(0, nullptr, "framed", style, kStart.left, kStart.top, kStart.right - kStart.left,
                    kStart.bottom - kStart.top, nullptr, nullptr);
  }
  // The rectangle is in screen coordinates, the same as the points given to the mouse functions.
  RECT rect() const {
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    return r;
  }
  std::vector<UINT> messages() const {
    std::vector<UINT> found;
    for (const Logged& entry : log) found.push_back(entry.message);
    return found;
  }

 protected:
  // The command is logged before the base class handles it. The move or size loop runs inside that
  // call, so logging afterwards would put WM_SYSCOMMAND behind the loop's own messages.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SYSCOMMAND) log.push_back(Logged{message, wParam, {}});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void OnEnterSizeMove() {
    log.push_back(Logged{WM_ENTERSIZEMOVE, 0, {}});
    CWnd::OnEnterSizeMove();
  }
  void OnExitSizeMove() {
    log.push_back(Logged{WM_EXITSIZEMOVE, 0, {}});
    CWnd::OnExitSizeMove();
  }
  void OnMoving(UINT side, LPRECT rect) {
    log.push_back(Logged{WM_MOVING, side, *rect});
    CWnd::OnMoving(side, rect);
  }
  // Logs the rectangle as proposed, then corrects it in place, and the loop goes on with the
  // corrected one. The log therefore can show a narrower rectangle than the window gets. With
  // minimumWidth 0 nothing is corrected.
  void OnSizing(UINT side, LPRECT rect) {
    log.push_back(Logged{WM_SIZING, side, *rect});
    CWnd::OnSizing(side, rect);
    if (rect->right - rect->left >= minimumWidth) return;
    // The edge being dragged has to give way while the opposite one stays. With a minimum of 300,
    // a left edge dragged from 100 to 350 goes back to 500 - 300 = 200. A right edge dragged from
    // 500 to 300 goes to 100 + 300 = 400. Correcting the wrong edge would shift the window
    // instead.
    const bool leftSide = side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT;
    if (leftSide) {
      rect->left = rect->right - minimumWidth;
    } else {
      rect->right = rect->left + minimumWidth;
    }
  }
  // The base class goes first so that its defaults can't overwrite the maximum set here. The
  // minimum size stays as it was given, which one of the size cases relies on.
  void OnGetMinMaxInfo(MINMAXINFO* info) {
    CWnd::OnGetMinMaxInfo(info);
    if (maximumWidth != 0) info->ptMaxTrackSize.x = maximumWidth;
  }
  DECLARE_MESSAGE_MAP()
};

// The handlers above are reached through these entries. One without an entry would not be called,
// and its messages would be missing from the log.
BEGIN_MESSAGE_MAP(Framed, CWnd)
  ON_WM_ENTERSIZEMOVE()
  ON_WM_EXITSIZEMOVE()
  ON_WM_MOVING()
  ON_WM_SIZING()
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

void drag(POINT from, POINT to) {
  // The drag goes by way of the halfway point, so the loop sees movement before the end. From
  // (250, 112) to (310, 152) it passes (280, 132). The release is at the last point and adds no
  // distance of its own.
  input::pressButton(from);
  input::moveMouse(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
  input::moveMouse(to);
  input::releaseButton(to);
}

// WM_NCHITTEST takes its point in screen coordinates, packed as two 16-bit halves of lParam.
LRESULT hitAt(HWND window, POINT screen) {
  return SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

class SizeMove : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.make());
    ASSERT_TRUE(input::waitUntilIdle());
  }
  Framed window;
};

// This point is 12 pixels below the window's top edge, past the sizing border and on the caption.
constexpr POINT kOnCaption{250, 112};

TEST_F(SizeMove, ACaptionDragMovesByTheMouseDistanceBetweenEnterAndExit) {
  // The mouse goes 60 right and 40 down, so each edge moves by that much: 100 + 60 = 160 and 100 +
  // 40 = 140, with the size still 400 by 300.
  drag(kOnCaption, POINT{310, 152});
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_TRUE(sameRect(window.rect(), RECT{160, 140, 560, 440}));
  // The command, the enter message, at least one WM_MOVING and the exit message make four. The
  // assertion also guards the indexing below.
  ASSERT_GE(window.log.size(), 4u);
  EXPECT_EQ(window.log.front().message, static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(window.log.front().wParam, static_cast<WPARAM>(0xF012));  // SC_MOVE | HTCAPTION
  EXPECT_EQ(window.log[1].message, static_cast<UINT>(WM_ENTERSIZEMOVE));
  EXPECT_EQ(window.log.back().message, static_cast<UINT>(WM_EXITSIZEMOVE));
  // Everything between the enter and exit messages must be WM_MOVING. Their number is left open.
  for (std::size_t i = 2; i + 1 < window.log.size(); ++i)
    EXPECT_EQ(window.log[i].message, static_cast<UINT>(WM_MOVING));
  // The entry before the exit message is the last WM_MOVING, and it must already carry the final
  // place.
  EXPECT_TRUE(sameRect(window.log[window.log.size() - 2].rect, RECT{160, 140, 560, 440}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SizeMove, BorderDragsSizeFromTheirEdgeWithinTheLimits) {
  // One border drag: the point pressed with the hit code expected there, the mouse distance, the
  // two limits (0 for none) and the WMSZ_ side the loop should report.
  struct Case {
    const char* name;
    POINT from;
    LRESULT hit;
    POINT by;
    int minimumWidth;
    int maximumWidth;
    UINT side;
    RECT expected;
  };
  // A side takes just its own direction: the right edge goes by 50 and ignores the 9 down. A
  // corner takes both, so the top left goes to 100 - 10 = 90 and 100 - 15 = 85. For the default
  // minimum, 400 - 390 = 10 is under 112 and 300 - 390 is under 27, which gives the corner (212,
  // 127). For the maximum, 400 + 200 = 600 is cut to 450.
  const Case cases[] = {
      {"right edge", {498, 250}, HTRIGHT, {50, 9}, 0, 0, WMSZ_RIGHT, {100, 100, 550, 400}},
      {"left edge", {101, 250}, HTLEFT, {-30, 0}, 0, 0, WMSZ_LEFT, {70, 100, 500, 400}},
      {"top edge", {300, 101}, HTTOP, {7, -20}, 0, 0, WMSZ_TOP, {100, 80, 500, 400}},
      {"bottom edge", {300, 398}, HTBOTTOM, {0, 40}, 0, 0, WMSZ_BOTTOM, {100, 100, 500, 440}},
      {"top left corner", {101, 101}, HTTOPLEFT, {-10, -15}, 0, 0, WMSZ_TOPLEFT, {90, 85, 500, 400}},
      {"top right corner", {498, 105}, HTTOPRIGHT, {10, 15}, 0, 0, WMSZ_TOPRIGHT, {100, 115, 510, 400}},
      {"bottom left corner", {105, 398}, HTBOTTOMLEFT, {25, 5}, 0, 0, WMSZ_BOTTOMLEFT, {125, 100, 500, 405}},
      {"bottom right corner", {498, 398}, HTBOTTOMRIGHT, {20, 30}, 0, 0, WMSZ_BOTTOMRIGHT, {100, 100, 520, 430}},
      // WM_SIZING's handler keeps 300 pixels, whichever side moves
      {"right edge held at 300", {498, 250}, HTRIGHT, {-200, 0}, 300, 0, WMSZ_RIGHT, {100, 100, 400, 400}},
      {"left edge held at 300", {101, 250}, HTLEFT, {250, 0}, 300, 0, WMSZ_LEFT, {200, 100, 500, 400}},
      // the tracking limits: the default minimum (112 x 27) and a maximum width of 450
      {"default minimum size", {498, 398}, HTBOTTOMRIGHT, {-390, -390}, 0, 0, WMSZ_BOTTOMRIGHT, {100, 100, 212, 127}},
      {"the maximum track width", {498, 250}, HTRIGHT, {200, 0}, 0, 450, WMSZ_RIGHT, {100, 100, 550, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ": from " << c.from.x << "," << c.from.y << " by " << c.by.x << ","
                                    << c.by.y);
    // The cases share one window, so it goes back to its starting place first. The log is cleared
    // after that, which leaves just the drag's messages in it.
    window.MoveWindow(Framed::kStart.left, Framed::kStart.top, Framed::kStart.right - Framed::kStart.left,
                      Framed::kStart.bottom - Framed::kStart.top);
    window.minimumWidth = c.minimumWidth;
    window.maximumWidth = c.maximumWidth;
    window.log.clear();
    EXPECT_EQ(hitAt(window.m_hWnd, c.from), c.hit);
    drag(c.from, POINT{c.from.x + c.by.x, c.from.y + c.by.y});
    ASSERT_TRUE(input::waitUntilIdle());
    EXPECT_TRUE(sameRect(window.rect(), c.expected));
    ASSERT_GE(window.log.size(), 4u);
    // A border drag arrives as SC_SIZE with the side in the low bits; for the right edge that is
    // 0xF000 + 2 = 0xF002.
    EXPECT_EQ(window.log.front().wParam, static_cast<WPARAM>(SC_SIZE + c.side));
    EXPECT_EQ(window.log[1].message, static_cast<UINT>(WM_ENTERSIZEMOVE));
    EXPECT_EQ(window.log.back().message, static_cast<UINT>(WM_EXITSIZEMOVE));
    const Logged& sizing = window.log[window.log.size() - 2];
    EXPECT_EQ(sizing.message, static_cast<UINT>(WM_SIZING));
    EXPECT_EQ(sizing.wParam, static_cast<WPARAM>(c.side));
  }
}

TEST_F(SizeMove, EscapePutsTheWindowBackAndEndsTheLoop) {
  struct Case {
    const char* name;
    POINT from;
    UINT during;
  };
  const Case cases[] = {{"a move by the caption", kOnCaption, WM_MOVING},
                        {"a size by the bottom right corner", {498, 398}, WM_SIZING}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.log.clear();
    input::pressButton(c.from);
    input::moveMouse(POINT{c.from.x + 40, c.from.y + 30});
    // Escape comes while the button is still down. The move and the release after it must find the
    // loop ended, so they may neither move the window nor add to the log.
    input::pressKey(VK_ESCAPE);
    input::moveMouse(POINT{c.from.x + 80, c.from.y + 60});
    input::releaseButton(POINT{c.from.x + 80, c.from.y + 60});
    ASSERT_TRUE(input::waitUntilIdle());
    EXPECT_TRUE(sameRect(window.rect(), Framed::kStart));
    // The move before Escape gives the single WM_MOVING or WM_SIZING. Putting the window back must
    // not send another. As the window ends where it began, the next case needs no reset.
    std::vector<UINT> expected = {WM_SYSCOMMAND, WM_ENTERSIZEMOVE, c.during, WM_EXITSIZEMOVE};
    EXPECT_EQ(window.messages(), expected);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(SizeMove, TheSystemMenusMoveAndSizeGoByTheArrowKeys) {
  struct Case {
    const char* name;
    WPARAM command;
    std::vector<UINT> keys;
    RECT expected;
  };
  // An arrow key goes 8 pixels. Two Rights and a Down move by (16, 8). When sizing, the first
  // arrow just picks an edge: of three Rights two count, 500 + 16 = 516, and of two Downs one
  // counts, 400 + 8 = 408.
  const Case cases[] = {
      {"a move kept by Enter", SC_MOVE, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, {116, 108, 516, 408}},
      {"a move undone by Escape", SC_MOVE, {VK_LEFT, VK_UP, VK_ESCAPE}, Framed::kStart},
      {"the first arrow picks the right edge, Down across it adds the corner", SC_SIZE,
       {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}, {100, 100, 516, 408}},
      {"Up picks the top edge, Left across it adds the corner", SC_SIZE,
       {VK_UP, VK_UP, VK_LEFT, VK_LEFT, VK_RETURN}, {92, 92, 500, 400}},
  };
  for (const Case& c : cases) {
    window.MoveWindow(Framed::kStart.left, Framed::kStart.top, Framed::kStart.right - Framed::kStart.left,
                      Framed::kStart.bottom - Framed::kStart.top);
    // The keys are put in before the command because SendMessage returns when the loop has ended.
    // Each list closes with Enter or Escape, without which the loop would go on waiting.
    for (UINT key : c.keys) input::pressKey(key);
    window.SendMessage(WM_SYSCOMMAND, c.command, 0);
    EXPECT_TRUE(sameRect(window.rect(), c.expected)) << c.name;
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// A dialog with a fixed frame (DS_MODALFRAME) moves by its caption but its border does not size it.
std::vector<UINT> dialogLog;

// A dialog procedure is a plain function with no object behind it, so it logs to the namespace's
// vector, which the test clears first. FALSE leaves the message to the dialog's default handling.
INT_PTR CALLBACK loggingDialog(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_ENTERSIZEMOVE || message == WM_SIZING || message == WM_MOVING) dialogLog.push_back(message);
  return FALSE;
}

TEST(SizeMoveDialog, AModalFrameDoesNotSizeFromItsBorderButMovesByItsCaption) {
  dialogLog.clear();
  HWND dialog = CreateDialogIndirectParam(nullptr, &dialogtest::kSampleTemplates[0], nullptr, loggingDialog, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  ASSERT_TRUE(input::waitUntilIdle());
  RECT start{};
  GetWindowRect(dialog, &start);
  // A rectangle's right edge is exclusive, so right - 1 is the last column of the frame. It must
  // answer HTBORDER, not HTRIGHT, which would start sizing.
  const POINT border{start.right - 1, (start.top + start.bottom) / 2};
  EXPECT_EQ(hitAt(dialog, border), HTBORDER);
  drag(border, POINT{border.x + 50, border.y + 20});
  ASSERT_TRUE(input::waitUntilIdle());
  RECT after{};
  GetWindowRect(dialog, &after);
  EXPECT_TRUE(sameRect(after, start));
  EXPECT_TRUE(dialogLog.empty());
  SendMessage(dialog, WM_SYSCOMMAND, SC_SIZE, 0);  // refused without the loop
  EXPECT_TRUE(dialogLog.empty());
  const POINT caption{(start.left + start.right) / 2, start.top + 10};
  EXPECT_EQ(hitAt(dialog, caption), HTCAPTION);
  drag(caption, POINT{caption.x - 20, caption.y + 30});
  ASSERT_TRUE(input::waitUntilIdle());
  GetWindowRect(dialog, &after);
  // The expected place is the starting one shifted by the caption drag's distance; the size must
  // not change.
  OffsetRect(&start, -20, 30);
  EXPECT_TRUE(sameRect(after, start));
  ASSERT_FALSE(dialogLog.empty());
  EXPECT_EQ(dialogLog.front(), static_cast<UINT>(WM_ENTERSIZEMOVE));
  // The dialog procedure does not log WM_EXITSIZEMOVE, so the last entry here is a WM_MOVING.
  EXPECT_EQ(dialogLog.back(), static_cast<UINT>(WM_MOVING));
  DestroyWindow(dialog);
}

}  // namespace
