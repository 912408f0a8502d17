// Painting: update regions and WM_PAINT, erasing, UpdateWindow, hidden windows, children covered by a
// parent's invalidation, DCs clipped to what shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/platform/win/spy.h"

using wintest::Spy;

namespace {

// PeekMessage also hands out WM_PAINT for windows with an update region, so any painting owed
// happens in here. The loop ends only once those regions have been validated by their handlers.
void drain() {
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
}

class Paint : public ::testing::Test {
 protected:
  // Both windows are visible and so owe a first paint. Draining and clearing gets that out of the
  // way, and a test then sees only the messages it causes itself.
  void SetUp() override {
    top = spy.create("top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200});
    child = spy.create("child", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 60}, top, 1);
    drain();
    spy.clear();
  }
  Spy spy;
  HWND top = nullptr;
  HWND child = nullptr;
};

TEST_F(Paint, InvalidAreasGatherIntoOneWmPaintWhoseRectangleCoversThem) {
  RECT painted{};
  BOOL erase = -1;
  spy.react(child, [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT paint;
    // BeginPaint validates the update region and sends WM_ERASEBKGND if erasing was asked for,
    // which is why the trace below shows WM_PAINT before WM_ERASEBKGND.
    BeginPaint(window, &paint);
    painted = paint.rcPaint;
    erase = paint.fErase;
    EndPaint(window, &paint);
    return 0;
  });
  RECT a{5, 5, 10, 10};
  RECT b{50, 20, 60, 30};
  // Only the second call asks for erasing, yet the request holds for the whole update. The bounds
  // join both areas: left and top 5 come from a, right 60 and bottom 30 from b.
  InvalidateRect(child, &a, FALSE);
  InvalidateRect(child, &b, TRUE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
  RECT bounds{5, 5, 60, 30};
  EXPECT_TRUE(EqualRect(&update, &bounds));
  drain();
  EXPECT_EQ(spy.trace({WM_PAINT, WM_ERASEBKGND}), (std::vector<std::string>{"child:WM_PAINT", "child:WM_ERASEBKGND"}));
  EXPECT_EQ(painted.left, 5);
  EXPECT_EQ(painted.top, 5);
  EXPECT_EQ(painted.right, 60);
  EXPECT_EQ(painted.bottom, 30);
  EXPECT_TRUE(erase);  // the class has no brush: DefWindowProc's WM_ERASEBKGND left the erasing to the painter
  EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
  spy.clear();
  drain();
  EXPECT_TRUE(spy.log({WM_PAINT}).empty());  // painted once, then nothing is left
}

TEST_F(Paint, ValidatingAndUpdateWindowAndHiddenWindows) {
  InvalidateRect(child, nullptr, FALSE);
  // Validating before the queue is read takes the paint back, so none is delivered.
  ValidateRect(child, nullptr);
  drain();
  EXPECT_TRUE(spy.log({WM_PAINT}).empty());
  InvalidateRect(child, nullptr, FALSE);
  UpdateWindow(child);  // at once, without the queue
  EXPECT_EQ(spy.trace({WM_PAINT}), (std::vector<std::string>{"child:WM_PAINT"}));
  spy.clear();
  ShowWindow(child, SW_HIDE);
  drain();
  // Hiding the window causes messages of its own, which must not be counted below.
  spy.clear();
  InvalidateRect(child, nullptr, TRUE);
  drain();
  EXPECT_TRUE(spy.log({WM_PAINT}).empty());
  // The invalidated hidden window must not count as having a paint pending either.
  EXPECT_TRUE(platform::queuesIdle());
}

TEST_F(Paint, AParentsInvalidationCoversItsChildrenUnlessItClipsThem) {
  InvalidateRect(top, nullptr, TRUE);
  drain();
  EXPECT_EQ(spy.trace({WM_PAINT}), (std::vector<std::string>{"top:WM_PAINT", "child:WM_PAINT"}));
  spy.clear();
  SetWindowLongPtr(top, GWL_STYLE, GetWindowLongPtr(top, GWL_STYLE) | WS_CLIPCHILDREN);
  InvalidateRect(top, nullptr, TRUE);
  drain();
  EXPECT_EQ(spy.trace({WM_PAINT}), (std::vector<std::string>{"top:WM_PAINT"}));
  spy.clear();
  // RDW_ALLCHILDREN reaches the child in spite of WS_CLIPCHILDREN, and RDW_UPDATENOW paints before
  // the call returns, so no drain is needed.
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(spy.trace({WM_PAINT}), (std::vector<std::string>{"top:WM_PAINT", "child:WM_PAINT"}));
}

TEST_F(Paint, AParentsInvalidationOverAChildsFrameGetsTheFrameDrawnAgain) {
  HWND framed = spy.create("framed", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{150, 10, 250, 60}, top, 3);
  drain();
  spy.clear();
  auto framePaints = [&] {
    auto painted = spy.trace({WM_NCPAINT});
    return std::count(painted.begin(), painted.end(), "framed:WM_NCPAINT");
  };
  // Right and bottom are exclusive, so of the child, whose corner is at (150, 10), this covers
  // that one pixel.
  RECT overFrameOnly{148, 8, 151, 11};  // the child's top-left corner: its border, none of its client area
  InvalidateRect(top, &overFrameOnly, TRUE);
  drain();
  EXPECT_EQ(framePaints(), 1);
  spy.clear();
  // Starts 10 pixels to the right of the child's edge at 250, so the frame must not be drawn
  // again.
  RECT besideIt{260, 10, 280, 60};
  InvalidateRect(top, &besideIt, TRUE);
  drain();
  EXPECT_EQ(framePaints(), 0);
  DestroyWindow(framed);
}

TEST_F(Paint, AWindowHiddenBeforeItPaintedLeavesNothingToPaint) {
  HWND tip = spy.create("tip", WS_POPUP, RECT{400, 400, 420, 410});
  drain();
  // No message is taken between these three calls: the window is shown, resized and hidden again
  // while its paint is still outstanding.
  SetWindowPos(tip, HWND_TOPMOST, 400, 400, 80, 20, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetWindowPos(tip, nullptr, 0, 0, 90, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);  // now due to paint
  SetWindowPos(tip, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  EXPECT_TRUE(platform::testinput::waitUntilIdle());  // no paint is owed by a hidden window
}

TEST_F(Paint, AWindowDcIsClippedToWhatShowsOfTheWindow) {
  SetWindowLongPtr(top, GWL_STYLE, GetWindowLongPtr(top, GWL_STYLE) | WS_CLIPCHILDREN);
  // The child covers x 10 to 110 and y 10 to 60 of the parent, so the two overlap at x 60 to 110
  // and y 30 to 60. WS_CLIPSIBLINGS is what cuts that overlap out of the sibling's DC.
  HWND sibling = spy.create("sibling", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{60, 30, 160, 90}, top, 2);
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // the child now lies above the sibling
  drain();
  HDC dc = GetDC(top);
  RECT box;
  // The clip box is only the bounding rectangle: it still reaches to 300 although the children are
  // cut out of the region.
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 300);
  EXPECT_FALSE(PtVisible(dc, 20, 20));  // a child's place is not the parent's to draw
  EXPECT_TRUE(PtVisible(dc, 200, 150));
  ReleaseDC(top, dc);
  dc = GetDC(sibling);
  EXPECT_FALSE(PtVisible(dc, 10, 10));  // (70, 40) in the parent lies under the child above
  // This is (140, 80) in the parent, outside the child above.
  EXPECT_TRUE(PtVisible(dc, 80, 50));
  ReleaseDC(sibling, dc);
}

}  // namespace
