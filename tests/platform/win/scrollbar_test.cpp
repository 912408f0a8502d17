// A window's own scroll bars: the position's clamp, showing and hiding with WM_SIZE at once (also when the
// WM_SIZE handler sets the bars again), and what clicks and drags send.
#include <gtest/gtest.h>

#include "platform/gdi/metrics.h"
#include "platform/win/msgqueue.h"
#include "platform/win/scrollbar.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/platform/win/spy.h"

using wintest::Spy;
namespace input = platform::testinput;
namespace metrics = platform::metrics;

namespace {

SCROLLINFO info(UINT mask, int minimum, int maximum, UINT page, int position) {
  return SCROLLINFO{sizeof(SCROLLINFO), mask, minimum, maximum, page, position, 0};
}

TEST(ScrollBars, ThePositionStaysWithinMinAndMaxLessThePageAndOne) {
  struct Case {
    const char* name;
    int minimum, maximum;
    UINT page;
    int asked, kept;
  };
  const Case cases[] = {
      {"held at the last page", 0, 99, 10, 95, 90},
      {"at the last page", 0, 99, 10, 90, 90},
      {"negative is the minimum", 0, 99, 10, -4, 0},
      {"no page: the maximum", 0, 99, 0, 150, 99},
      {"a page of one: the maximum", 0, 99, 1, 150, 99},
      {"held at the last page of a shifted range", 5, 20, 4, 19, 17},
      {"a page larger than the range", 0, 9, 50, 3, 0},
      {"held at the last page of a range below zero", -10, 10, 5, 10, 6},
      {"an empty range", 0, 0, 0, 7, 0},
  };
  Spy spy;
  HWND window = spy.create("scrolled", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ": " << c.minimum << ".." << c.maximum << " page " << c.page << " at "
                                    << c.asked);
    SCROLLINFO set = info(SIF_RANGE | SIF_PAGE | SIF_POS, c.minimum, c.maximum, c.page, c.asked);
    EXPECT_EQ(SetScrollInfo(window, SB_VERT, &set, TRUE), c.kept);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), c.kept);
    SetScrollPos(window, SB_VERT, c.asked, TRUE);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), c.kept);
  }
  SCROLLINFO got{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  SCROLLINFO set = info(SIF_RANGE | SIF_PAGE, 0, 9, 50, 0);
  SetScrollInfo(window, SB_HORZ, &set, FALSE);
  GetScrollInfo(window, SB_HORZ, &got);
  EXPECT_EQ(got.nPage, 10u);  // a page is at most the whole range
}

TEST(ScrollBars, ABarComesAndGoesWithTheRangeAndTheClientAreaFollowsAtOnce) {
  Spy spy;
  HWND window = spy.create("grid", WS_CHILD | WS_VISIBLE,
                           RECT{0, 0, 200, 100}, spy.create("parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}), 1);
  auto width = [&] {
    RECT client;
    GetClientRect(window, &client);
    return client.right;
  };
  spy.clear();
  SCROLLINFO needed = info(SIF_RANGE | SIF_PAGE, 0, 49, 10, 0);
  SetScrollInfo(window, SB_VERT, &needed, TRUE);
  EXPECT_NE(GetWindowLongPtr(window, GWL_STYLE) & WS_VSCROLL, 0);
  auto sizes = spy.log({WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);  // sent before SetScrollInfo returned
  EXPECT_EQ(GET_X_LPARAM(sizes[0].lParam), 200 - metrics::kScrollBar);
  EXPECT_EQ(width(), 200 - metrics::kScrollBar);
  SCROLLINFO fits = info(SIF_RANGE | SIF_PAGE, 0, 9, 10, 0);
  SetScrollInfo(window, SB_VERT, &fits, TRUE);
  EXPECT_EQ(GetWindowLongPtr(window, GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_EQ(width(), 200);
  EXPECT_EQ(spy.log({WM_SIZE}).size(), 2u);
  SCROLLINFO disabled = info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10, 0);
  SetScrollInfo(window, SB_VERT, &disabled, TRUE);
  EXPECT_NE(GetWindowLongPtr(window, GWL_STYLE) & WS_VSCROLL, 0);  // shown, but disabled
  ShowScrollBar(window, SB_VERT, FALSE);
  EXPECT_EQ(width(), 200);
}

TEST(ScrollBars, AWmSizeHandlerThatSetsTheBarsAgainIsCalledReentrantly) {
  Spy spy;
  HWND parent = spy.create("parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
  HWND window = spy.create("grid", WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 100}, parent, 1);
  int depth = 0;
  int deepest = 0;
  // Like a grid: 150 pixels of content; whenever the client area changes, the bars are set again.
  spy.react(window, [&](HWND self, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_SIZE) return std::nullopt;
    ++depth;
    deepest = std::max(deepest, depth);
    SCROLLINFO horizontal = info(SIF_RANGE | SIF_PAGE, 0, 149, static_cast<UINT>(GET_X_LPARAM(lParam)), 0);
    SetScrollInfo(self, SB_HORZ, &horizontal, TRUE);
    --depth;
    return 0;
  });
  MoveWindow(window, 0, 0, 140, 100, TRUE);
  EXPECT_GE(deepest, 2);  // the bar that came sent WM_SIZE inside the first one
  EXPECT_NE(GetWindowLongPtr(window, GWL_STYLE) & WS_HSCROLL, 0);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.bottom, 100 - metrics::kScrollBar);
}

TEST(ScrollBars, ClicksAndDragsOnTheBarSendTheScrollCodes) {
  platform::setTestClock(10000);
  Spy spy;
  HWND window = spy.create("list", WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 300});
  SCROLLINFO set = info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0);
  SetScrollInfo(window, SB_VERT, &set, TRUE);
  ASSERT_TRUE(input::waitUntilIdle());
  // The bar lies at x 283..299; arrows 100..116 and 283..299 in y; the track between them is 166 long,
  // the thumb 166 * 20 / 100 = 33 long at its top.
  const int x = 291;
  auto codes = [&] {
    std::vector<WORD> found;
    for (auto& entry : spy.log({WM_VSCROLL})) found.push_back(LOWORD(entry.wParam));
    return found;
  };
  spy.clear();
  input::click(POINT{x, 290});  // the down arrow
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(codes(), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
  spy.clear();
  platform::advanceTestClock(1000);
  input::click(POINT{x, 250});  // the track below the thumb
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(codes(), (std::vector<WORD>{SB_PAGEDOWN, SB_ENDSCROLL}));
  spy.clear();
  SCROLLINFO during{sizeof(SCROLLINFO), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
  spy.react(window, [&](HWND self, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK) GetScrollInfo(self, SB_VERT, &during);
    return std::nullopt;
  });
  platform::advanceTestClock(1000);
  input::pressButton(POINT{x, 130});  // on the thumb
  input::moveMouse(POINT{x + 30, 130 + 67});  // down 67 of the 133 pixels the thumb can go; off the bar too
  input::releaseButton(POINT{x + 30, 197});
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(codes(), (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  auto log = spy.log({WM_VSCROLL});
  EXPECT_EQ(HIWORD(log[0].wParam), 40);  // 67 / 133 of the 80 positions
  EXPECT_EQ(HIWORD(log[1].wParam), 40);
  EXPECT_EQ(during.nTrackPos, 40);
  EXPECT_EQ(during.nPos, 0);  // the window moves the position itself
  EXPECT_TRUE(spy.log({WM_LBUTTONUP, WM_MOUSEMOVE}).empty());  // the bar kept the mouse to itself
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
