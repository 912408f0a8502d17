// Scroll bar controls: the position's clamp to max - page + 1 through the SB_CTL functions and
// CScrollBar, the empty first range, presses on the arrows, the track and the thumb and the keys telling
// the parent WM_VSCROLL / WM_HSCROLL with the control's handle, and where the thumb is drawn.
#include "platform/win/scrollbarctrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "tests/platform/win/attached.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;
using namespace dialogtest;

namespace {

// One scroll message as the parent received it. The position comes from the high word of wParam,
// so it holds 16 unsigned bits. The defaulted equality lets a test compare a whole recorded list,
// the sending control's handle included.
struct Scroll {
  UINT message;
  int code;
  int position;
  HWND control;
  bool operator==(const Scroll&) const = default;
};

// A parent that records the scroll messages its controls send.
class ScrollParent : public RecordingParent {
 public:
  std::vector<Scroll> scrolls;
  HBRUSH track = nullptr;  // answered to WM_CTLCOLORSCROLLBAR when set

 protected:
  // Unpacks a scroll message into the list and answers 0 without moving the control's position.
  // That is why the tests below find the position still 0 after a press or a drag.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL || message == WM_HSCROLL) {
      scrolls.push_back(Scroll{message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
      return 0;
    }
    // The brush is lent to the control, not given: the test that sets track also deletes it. With
    // track null the base class answers.
    if (message == WM_CTLCOLORSCROLLBAR && track != nullptr) return reinterpret_cast<LRESULT>(track);
    return RecordingParent::WindowProc(message, wParam, lParam);
  }
};

constexpr int kLength = 200;
constexpr int kThickness = 17;

class ScrollBarControls : public testing::Test {
 protected:
  // The test clock is set before the parent exists, so times come from it from the start. Waiting
  // until idle lets the messages of the parent's creation pass before a test begins.
  void SetUp() override {
    platform::setTestClock(9'000'000);
    ASSERT_TRUE(parent.make());
    ASSERT_TRUE(input::waitUntilIdle());
  }
  void TearDown() override { platform::useRealClock(); }

  // The rectangle is in the parent's client coordinates and is turned into a size here. The bars
  // share the id 70, so tests tell them apart by handle.
  HWND makeBar(DWORD style, RECT at) {
    HWND bar = CreateWindowEx(0, "SCROLLBAR", "", style | WS_CHILD | WS_VISIBLE, at.left, at.top, at.right - at.left,
                              at.bottom - at.top, parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(70)),
                              nullptr, nullptr);
    input::waitUntilIdle();
    return bar;
  }
  HWND makeVertical(DWORD style = 0) { return makeBar(SBS_VERT | style, RECT{20, 20, 20 + kThickness, 20 + kLength}); }
  // SIF_ALL puts range, page and position into one call, so the position is clamped against the
  // new range and page, not those of the previous case. The last field, nTrackPos, is not
  // something SetScrollInfo sets.
  void setInfo(HWND bar, int min, int max, UINT page, int pos) {
    SCROLLINFO info{sizeof info, SIF_ALL, min, max, page, pos, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
  }
  // Tests give points relative to the bar, while the input functions take screen points.
  POINT at(HWND bar, int x, int y) {
    POINT point{x, y};
    ClientToScreen(bar, &point);
    return point;
  }
  // Plays one press, move and release, with equal points making a plain click. The clock goes on
  // by a second first, which sets this press apart in time from the one before.
  void pressAndRelease(POINT press, POINT release) {
    platform::advanceTestClock(1000);
    input::pressButton(press);
    input::moveMouse(release);
    input::releaseButton(release);
    ASSERT_TRUE(input::waitUntilIdle());
  }

  ScrollParent parent;
};

TEST_F(ScrollBarControls, ThePositionStaysWithinMaxLessPagePlusOne) {
  HWND bar = makeVertical();
  wintest::Attached<CScrollBar> control(bar);
  // The values start at -1 so that the zeros expected below must have been written by
  // GetScrollRange.
  int min = -1;
  int max = -1;
  control->GetScrollRange(&min, &max);
  EXPECT_EQ(min, 0);  // a control's range starts empty
  EXPECT_EQ(max, 0);
  struct Case {
    const char* name;
    int min, max;
    UINT page;
    int asked;
    int kept;
    int limit;
  };
  // The limit is max - page + 1: 100 - 10 + 1 = 91 and 50 - 20 + 1 = 31. A page of 0 acts like a
  // page of 1, so the limit is max itself. A page over the range would give 20 - 50 + 1 = -29, so
  // the limit falls back to the minimum, 10.
  const Case cases[] = {
      {"inside", 0, 100, 10, 50, 50, 91},        {"past the last page", 0, 100, 10, 95, 91, 91},
      {"below the range", 0, 100, 10, -5, 0, 91}, {"no page", 0, 100, 0, 100, 100, 100},
      {"page of one", 0, 100, 1, 100, 100, 100}, {"page over the range", 10, 20, 50, 15, 10, 10},
      {"shifted range", -50, 50, 20, 40, 31, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The position goes in through the SB_CTL function and the limit is read through CScrollBar,
    // so both routes must see the same state.
    setInfo(bar, c.min, c.max, c.page, c.asked);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.kept);
    EXPECT_EQ(control->GetScrollLimit(), c.limit);
  }
  setInfo(bar, 0, 100, 10, 0);
  EXPECT_EQ(control->SetScrollPos(200), 0);  // answers the previous position
  EXPECT_EQ(control->GetScrollPos(), 91);
  control->SetScrollRange(0, 50);  // the page stays: 50 - 10 + 1
  EXPECT_EQ(control->GetScrollPos(), 41);
  // The message answers the position it found, 41. The page of 10 still holds, so the new limit is
  // 20 - 10 + 1 = 11 and the position is pulled down to it.
  EXPECT_EQ(SendMessage(bar, SBM_SETRANGE, 0, 20), 41);
  EXPECT_EQ(control->GetScrollPos(), 11);
  // The structure goes in zeroed, without cbSize or a mask, and the call is still expected to
  // succeed and fill in range and page.
  SCROLLINFO info{};
  EXPECT_TRUE(control->GetScrollInfo(&info));
  EXPECT_EQ(info.nMax, 20);
  EXPECT_EQ(info.nPage, 10u);
  // Nothing to scroll: the control stays, without a thumb; SIF_DISABLENOSCROLL disables it.
  SCROLLINFO none{sizeof none, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
  SetScrollInfo(bar, SB_CTL, &none, TRUE);
  EXPECT_TRUE(IsWindowVisible(bar));
  parent.scrolls.clear();
  // The point 5 pixels above the bottom end lies on the down arrow, which takes the last 17
  // pixels. An enabled bar would send SB_LINEDOWN from there.
  pressAndRelease(at(bar, 8, kLength - 5), at(bar, 8, kLength - 5));
  EXPECT_TRUE(parent.scrolls.empty());
  EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ScrollBarControls, PressesOnArrowsTrackAndThumbTellTheParentWithTheControlsHandle) {
  HWND bar = makeVertical(WS_TABSTOP);
  setInfo(bar, 0, 99, 10, 0);
  // The track is 200 - 2 * 17 = 166 long; the thumb 166 * 10 / 100 = 16, at the top.
  struct Case {
    const char* name;
    POINT press;
    POINT release;
    std::vector<std::pair<int, int>> codes;  // code, position
  };
  // With the thumb at 17 to 33, a press at 150 falls on the track below it and pages down. The
  // thumb can travel 166 - 16 = 150 pixels for positions 0 to 99 - 10 + 1 = 90, so a drag of 75
  // gives 75 * 90 / 150 = 45. The arrow, page and end codes carry position 0.
  const Case cases[] = {
      {"down arrow", {8, kLength - 5}, {8, kLength - 5}, {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
      {"up arrow", {8, 5}, {8, 5}, {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}},
      {"track", {8, 150}, {8, 150}, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
      {"thumb dragged 75 down", {8, 25}, {8, 100}, {{SB_THUMBTRACK, 45}, {SB_THUMBPOSITION, 45}, {SB_ENDSCROLL, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parent.scrolls.clear();
    pressAndRelease(at(bar, c.press.x, c.press.y), at(bar, c.release.x, c.release.y));
    std::vector<Scroll> expected;
    for (auto [code, position] : c.codes) expected.push_back(Scroll{WM_VSCROLL, code, position, bar});
    // The whole list is compared, so a repeated line code or a missing SB_ENDSCROLL fails as well
    // as a wrong code.
    EXPECT_EQ(parent.scrolls, expected);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);  // the parent moves the position, not the control
  }
  EXPECT_EQ(GetFocus(), bar);  // a tab stop takes the focus
  HWND horizontal = makeBar(SBS_HORZ, RECT{60, 20, 60 + kLength, 20 + kThickness});
  setInfo(horizontal, 0, 99, 10, 0);
  parent.scrolls.clear();
  // The press is on the right arrow. The horizontal bar must use WM_HSCROLL and its own handle,
  // although the vertical bar still has the focus.
  pressAndRelease(at(horizontal, kLength - 5, 8), at(horizontal, kLength - 5, 8));
  EXPECT_EQ(parent.scrolls, (std::vector<Scroll>{{WM_HSCROLL, SB_LINERIGHT, 0, horizontal},
                                                 {WM_HSCROLL, SB_ENDSCROLL, 0, horizontal}}));
  EXPECT_EQ(GetFocus(), bar);  // without WS_TABSTOP it leaves the focus where it is
}

TEST_F(ScrollBarControls, KeysTellTheCodesOfTheirDirectionAndTheReleaseEndsTheScroll) {
  HWND vertical = makeVertical();
  HWND horizontal = makeBar(SBS_HORZ, RECT{60, 20, 60 + kLength, 20 + kThickness});
  struct Case {
    const char* name;
    HWND bar;
    UINT key;
    UINT message;
    int code;  // -1: the key tells nothing
  };
  // SB_LINEUP and SB_LINELEFT are 0, so 0 can't stand for "no code"; -1 does.
  const Case cases[] = {
      {"vertical, Down", vertical, VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
      {"vertical, Up", vertical, VK_UP, WM_VSCROLL, SB_LINEUP},
      {"vertical, Page Down", vertical, VK_NEXT, WM_VSCROLL, SB_PAGEDOWN},
      {"vertical, Page Up", vertical, VK_PRIOR, WM_VSCROLL, SB_PAGEUP},
      {"vertical, Home", vertical, VK_HOME, WM_VSCROLL, SB_TOP},
      {"vertical, End", vertical, VK_END, WM_VSCROLL, SB_BOTTOM},
      {"vertical, Left tells nothing", vertical, VK_LEFT, WM_VSCROLL, -1},
      {"horizontal, Right", horizontal, VK_RIGHT, WM_HSCROLL, SB_LINERIGHT},
      {"horizontal, Left", horizontal, VK_LEFT, WM_HSCROLL, SB_LINELEFT},
      {"horizontal, Down tells nothing", horizontal, VK_DOWN, WM_HSCROLL, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keys go to the focus window. These bars have no WS_TABSTOP, so the test hands them the focus
    // itself.
    SetFocus(c.bar);
    parent.scrolls.clear();
    press(c.key);
    std::vector<Scroll> expected;
    // A key that scrolls gives its code and then SB_ENDSCROLL. A key across the bar's direction
    // must give neither, so the expected list stays empty.
    if (c.code >= 0) expected = {{c.message, c.code, 0, c.bar}, {c.message, SB_ENDSCROLL, 0, c.bar}};
    EXPECT_EQ(parent.scrolls, expected);
  }
}

TEST_F(ScrollBarControls, AlignmentStylesGiveTheStandardThicknessAtTheirEdge) {
  struct Case {
    const char* name;
    DWORD style;
    RECT expected;  // in the parent's client area, for the rectangle (10, 10) - (110, 60)
  };
  // The alignment keeps the long side and replaces the other. At the bottom edge the bar starts at
  // 60 - 17 = 43, and at the right edge at 110 - 17 = 93.
  const Case cases[] = {
      {"SBS_TOPALIGN", SBS_HORZ | SBS_TOPALIGN, {10, 10, 110, 10 + kThickness}},
      {"SBS_BOTTOMALIGN", SBS_HORZ | SBS_BOTTOMALIGN, {10, 60 - kThickness, 110, 60}},
      {"SBS_LEFTALIGN", SBS_VERT | SBS_LEFTALIGN, {10, 10, 10 + kThickness, 60}},
      {"SBS_RIGHTALIGN", SBS_VERT | SBS_RIGHTALIGN, {110 - kThickness, 10, 110, 60}},
      {"no alignment keeps the rectangle", SBS_HORZ, {10, 10, 110, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND bar = makeBar(c.style, RECT{10, 10, 110, 60});
    RECT place;
    GetWindowRect(bar, &place);
    // A RECT is laid out as two POINTs, hence the count of 2. The null source window means screen
    // coordinates, which is what GetWindowRect gave.
    MapWindowPoints(nullptr, parent.m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(CRect(place), CRect(c.expected));
    DestroyWindow(bar);
  }
}

TEST_F(ScrollBarControls, TheThumbIsDrawnWhereThePositionPutsItOnTheParentsTrackBrush) {
  // The brush is set before the bar is made, so the first painting already finds it.
  parent.track = CreateSolidBrush(RGB(0, 128, 0));
  HWND bar = makeVertical();
  setInfo(bar, 0, 99, 10, 90);  // the last position: the thumb ends where the track does
  ASSERT_TRUE(input::waitUntilIdle());
  WindowImage image(bar);
  ASSERT_TRUE(image.valid());
  // At the last position the thumb has used its full travel of 150 pixels: it starts at 17 + 150 =
  // 167 and ends at 183, where the lower arrow begins. The samples are at 175 on the thumb, at 147
  // above it, and at 25, where it would be at position 0.
  const int thumbTop = kThickness + (166 - 16);
  EXPECT_EQ(image.at(8, thumbTop + 8), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(image.at(8, thumbTop - 20), RGB(0, 128, 0));
  EXPECT_EQ(image.at(8, kThickness + 8), RGB(0, 128, 0));  // the thumb has left the top
  DeleteObject(parent.track);
}

}  // namespace
