// The lookup's list keeps the bars it is told to hide away in both of its ways, keeps the whole client area
// for its rows, and still scrolls by keys.
#include "brimla/ranges/lookuplistctrl.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/syscolors.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"

namespace {

class LookupList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0));
  }
  void TearDown() override {
    if (list.m_hWnd != nullptr) list.DestroyWindow();
    parent.DestroyWindow();
  }
  // A list narrower and lower than its rows and columns, which would want both bars.
  void fill() {
    ASSERT_TRUE(
        list.Create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE | WS_BORDER, RECT{10, 10, 200, 120}, &parent, 1002));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 400);
    for (int i = 0; i < 30; ++i) list.InsertItem(i, ("Row " + std::to_string(i)).c_str());
  }
  DWORD barStyles() const { return list.GetStyle() & (WS_HSCROLL | WS_VSCROLL); }

  CWnd parent;
  LookupListCtrl list;
};

TEST_F(LookupList, HidesTheBarsItIsToldToInEitherWay) {
  struct BarCase {
    const char* what;
    int type;
    int which;
    int mode;
    DWORD barsLeft;
  };
  const BarCase cases[] = {
      {"region clip, both", 1, LookupListCtrl::bothBars, LookupListCtrl::regionClip, 0},
      {"style strip, both", 2, LookupListCtrl::bothBars, LookupListCtrl::styleStrip, 0},
      {"style strip, the vertical", 2, LookupListCtrl::verticalBar, LookupListCtrl::styleStrip, WS_HSCROLL},
      {"region clip, the horizontal", 1, LookupListCtrl::horizontalBar, LookupListCtrl::regionClip, WS_VSCROLL},
  };
  fill();
  EXPECT_EQ(barStyles(), 0u) << "no bars from its creation on";
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.what);
    list.HideScrollBars(c.type, c.which);
    list.InsertItem(30, "one more");  // the list sets its bars again after every change
    list.DeleteItem(30);
    EXPECT_EQ(list.getMode(), c.mode);
    EXPECT_EQ(list.getHiddenBars(), c.which);
    EXPECT_EQ(barStyles(), c.barsLeft);
  }
}

TEST_F(LookupList, KeepsItsWholeClientAreaAndScrollsByKeys) {
  fill();
  list.HideScrollBars(2, LookupListCtrl::bothBars);
  CRect window;
  CRect client;
  list.GetWindowRect(&window);
  list.GetClientRect(&client);
  EXPECT_EQ(client.Width(), window.Width() - 2 * GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(client.Height(), window.Height() - 2 * GetSystemMetrics(SM_CYBORDER));
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetFocus();
  platform::testinput::pressKey(VK_END);
  platform::testinput::waitUntilIdle();
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 29);
  EXPECT_EQ(list.GetTopIndex(), 30 - list.GetCountPerPage());
  EXPECT_EQ(barStyles(), 0u);
}

}  // namespace
