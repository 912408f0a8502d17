// Control bars in a dialog: docked along their edge at the full client width, following the dialog's size,
// stacked, drawn in the face colour with the etched line of a docked bar, reached by a derived bar's map,
// and destroyed with the dialog.
#include "platform/win/toolbar.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/syscolors.h"
#include "tests/platform/win/dialogtesting.h"

using namespace dialogtest;

namespace {

// GetWindowRect gives screen coordinates. Mapping them to the parent's client area lets the tests
// compare positions without knowing where the dialog stands.
CRect rectInParent(HWND child) {
  CRect rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<LPPOINT>(&rect), 2);
  return rect;
}

class DialogWithBars : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(kSampleDialog));
    dialog.ShowWindow(SW_SHOW);
    platform::testinput::waitUntilIdle();
  }
  RECT client() const {
    RECT rect;
    ::GetClientRect(dialog.m_hWnd, &rect);
    return rect;
  }
  void resizeDialog(int width, int height) {
    // The zero position is ignored because of SWP_NOMOVE; only the size changes.
    dialog.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    platform::testinput::waitUntilIdle();
  }

  // Declared before the dialog, so the resources are in place when it is created and outlive it.
  LauncherResources resources;
  CDialog dialog;
};

// A derived bar that routes WM_WINDOWPOSCHANGED through its own map to its own handler.
class CountingBar : public CToolBar {
 public:
  int positionChanges = 0;

 protected:
  void OnWindowPosChanged(WINDOWPOS* pos) {
    ++positionChanges;
    // The base class still has to see the message: the count is an addition and must not replace
    // the bar's own handling.
    CToolBar::OnWindowPosChanged(pos);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingBar, CToolBar)
ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

// The default sizes: a 22-pixel button, 2 + 2 pixels of border and the 2-pixel etched line.
constexpr int kDefaultHeight = 28;

TEST_F(DialogWithBars, DocksByAlignmentAtTheFullWidthAndFollowsTheDialogsSize) {
  struct Case {
    const char* name;
    DWORD style;
    bool atBottom;
  };
  const Case cases[] = {
      {"top", WS_CHILD | WS_VISIBLE | CBRS_TOP, false},
      {"bottom", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&dialog, c.style));
    EXPECT_EQ(bar.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
    EXPECT_EQ(bar.GetBarStyle(), c.style & CBRS_ALL);
    // The alignment is kept as the bar style, as the check above shows, and must not stay among
    // the window's own style bits.
    EXPECT_EQ(bar.GetStyle() & CBRS_ALIGN_ANY, 0u);
    // The second size is wider but lower than the first, so the bar has to follow in both
    // directions.
    for (SIZE size : {SIZE{400, 300}, SIZE{520, 260}}) {
      resizeDialog(size.cx, size.cy);
      const RECT area = client();
      // A bottom bar is measured up from the client area's lower edge, so its top changes with the
      // dialog's height.
      const LONG top = c.atBottom ? area.bottom - kDefaultHeight : 0;
      EXPECT_EQ(rectInParent(bar.m_hWnd), CRect(0, top, area.right, top + kDefaultHeight));
    }
  }
}

TEST_F(DialogWithBars, StacksBarsOfOneEdgeAndSizesTheStripFromTheButtons) {
  CToolBar first;
  CToolBar second;
  ASSERT_TRUE(first.Create(&dialog));
  // A button height of 38 with 2 + 2 pixels of border and the 2-pixel line gives the 44 expected
  // below. The second bar keeps the default sizes and starts where the first one ends.
  first.SetSizes(SIZE{39, 38}, SIZE{32, 32});
  ASSERT_TRUE(second.Create(&dialog, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
  const LONG width = client().right;
  EXPECT_EQ(rectInParent(first.m_hWnd), CRect(0, 0, width, 44));
  EXPECT_EQ(rectInParent(second.m_hWnd), CRect(0, 44, width, 44 + kDefaultHeight));
  // The height given here is the whole height of the bar, with nothing added for border or line:
  // 44 + 36 = 80.
  second.SetHeight(36);
  EXPECT_EQ(rectInParent(second.m_hWnd), CRect(0, 44, width, 80));
}

TEST_F(DialogWithBars, RefusesVerticalBarsAndAMissingParent) {
  CToolBar bar;
  EXPECT_FALSE(bar.Create(&dialog, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
  EXPECT_FALSE(bar.Create(&dialog, WS_CHILD | WS_VISIBLE | CBRS_RIGHT));
  EXPECT_FALSE(bar.Create(nullptr));
  // A refused creation leaves no window behind, even after three attempts on the same object.
  EXPECT_EQ(bar.m_hWnd, nullptr);
}

TEST_F(DialogWithBars, DrawsTheFaceUnderTheEtchedLine) {
  CToolBar bar;
  ASSERT_TRUE(bar.Create(&dialog));
  platform::testinput::waitUntilIdle();  // the dialog paints, then its children
  WindowImage image(bar.m_hWnd);
  ASSERT_TRUE(image.valid());
  const LONG width = client().right;
  // Both ends and points between them, since the two lines must run the full width without a
  // margin.
  for (int x : {0, 5, static_cast<int>(width) / 2, static_cast<int>(width) - 1}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(image.at(x, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(image.at(x, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    for (int y = 2; y < kDefaultHeight; ++y) EXPECT_EQ(image.at(x, y), GetSysColor(COLOR_BTNFACE)) << y;
  }
}

TEST_F(DialogWithBars, ADerivedBarsMapSeesItsMoves) {
  CountingBar bar;
  ASSERT_TRUE(bar.Create(&dialog));
  // Creating the bar already positions it at least once, so the resize is measured against this
  // count and not against zero.
  const int afterCreation = bar.positionChanges;
  EXPECT_GE(afterCreation, 1);
  resizeDialog(450, 280);
  EXPECT_GT(bar.positionChanges, afterCreation);
}

TEST_F(DialogWithBars, GoesWithTheDialog) {
  auto bar = std::make_unique<CToolBar>();
  ASSERT_TRUE(bar->Create(&dialog));
  HWND handle = bar->m_hWnd;
  dialog.DestroyWindow();
  EXPECT_FALSE(IsWindow(handle));
  // The object outlives its window here. Its handle must be cleared, or its destructor would go
  // after a window that is gone.
  EXPECT_EQ(bar->m_hWnd, nullptr);
  bar.reset();  // nothing left to destroy
}

}  // namespace
