// Control containment in a dialog: the site list a template gives, a window put in a placeholder's site
// taking its z-order place, and a control's events reaching the dialog's handlers through the event-sink
// maps (by control id, dispatch id and parameters, derived maps first).
#include "platform/win/controlcontainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/win/controlhosttesting.h"

using namespace controlhosttest;

namespace {

constexpr DISPID kPing = 77;

// A dialog deriving from the host: its own entries are searched before the host's.
class WatchingDialog : public HostDialog {
 public:
  std::vector<std::string> calls;
  BOOL passRefusalsOn = TRUE;

 protected:
  BOOL onRefusedFirst(LONG argument) {
    calls.push_back("first look " + std::to_string(argument));
    return passRefusalsOn ? FALSE : TRUE;
  }
  void onPing() { calls.push_back("ping"); }

  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(WatchingDialog, HostDialog)
ON_EVENT(WatchingDialog, kBarcode, BARCODE_EVENT_REFUSED, onRefusedFirst, VTS_I4)
ON_EVENT(WatchingDialog, kBarcode, kPing, onPing, VTS_NONE)
END_EVENTSINK_MAP()

class Containment : public ::testing::Test {
 protected:
  void SetUp() override { AfxEnableControlContainer(); }
  dialogtest::LauncherResources resources{&kHostResources};
};

// Runs first in its program (CTest runs each case in a process of its own): the switch is still off.
TEST(ContainmentOff, ADialogHasNoContainerBeforeTheSwitch) {
  dialogtest::LauncherResources resources(&kHostResources);
  HostDialog dialog;
  ASSERT_TRUE(dialog.Create(kHostDialog));
  EXPECT_EQ(dialog.m_pCtrlCont, nullptr);
  const platform::ControlValue argument = platform::ControlValue::ofLong(1);
  EXPECT_FALSE(platform::fireControlEvent(dialog.barcode()->m_hWnd, BARCODE_EVENT_REFUSED, std::span(&argument, 1)));
  EXPECT_TRUE(dialog.refusals.empty());
}

TEST_F(Containment, KeepsASitePerTemplateControlInTemplateOrderUntilTheDialogGoes) {
  HostDialog dialog;
  ASSERT_TRUE(dialog.Create(kHostDialog));
  ASSERT_NE(dialog.m_pCtrlCont, nullptr);
  std::vector<UINT> ids;
  std::vector<HWND> handles;
  for (const auto& site : dialog.m_pCtrlCont->GetControlSites()) {
    EXPECT_EQ(site->m_pCtrlCont, dialog.m_pCtrlCont.get());
    ids.push_back(site->m_nID);
    handles.push_back(site->m_hWnd);
  }
  EXPECT_EQ(ids, (std::vector<UINT>{kRangesLabel, kPlaceholder, kBarcode, IDOK, 0xFFFF}));
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog.m_hWnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  EXPECT_EQ(handles, children);
  EXPECT_EQ(dialog.m_pCtrlCont->FindItem(kBarcode)->m_hWnd, dialog.barcode()->m_hWnd);
  EXPECT_EQ(dialog.m_pCtrlCont->FindItem(4242), nullptr);
  dialog.DestroyWindow();
  EXPECT_EQ(dialog.m_pCtrlCont, nullptr);
  ASSERT_TRUE(dialog.Create(kHostDialog));  // a new window, new sites
  ASSERT_NE(dialog.m_pCtrlCont, nullptr);
  EXPECT_EQ(dialog.m_pCtrlCont->GetControlSites().size(), std::size(kHostControls));
}

TEST_F(Containment, AWindowPutInASiteTakesItsPlaceInTheZOrder) {
  struct Case {
    const char* name;
    int placeOf;
    int before;  // the control the window follows; 0: it is at the top
  };
  const Case cases[] = {
      {"the placeholder, after the label", kPlaceholder, kRangesLabel},
      {"the first control, at the top", kRangesLabel, 0},
      {"the default button, after the barcode", IDOK, kBarcode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostDialog dialog;
    ASSERT_TRUE(dialog.Create(kHostDialog));
    CWnd grid;
    ASSERT_TRUE(grid.CreateEx(0, nullptr, "grid", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 30, 300, 80, dialog.m_hWnd,
                              reinterpret_cast<HMENU>(700)));
    HWND previous = GetWindow(grid.m_hWnd, GW_HWNDPREV);
    ASSERT_NE(previous, nullptr);  // created last: at the bottom
    ASSERT_TRUE(dialog.m_pCtrlCont->PlaceInSite(static_cast<UINT>(c.placeOf), grid.m_hWnd));
    EXPECT_EQ(dialog.m_pCtrlCont->FindItem(static_cast<UINT>(c.placeOf))->m_hWnd, grid.m_hWnd);
    HWND expectedBefore = c.before != 0 ? GetDlgItem(dialog.m_hWnd, c.before) : nullptr;
    EXPECT_EQ(GetWindow(grid.m_hWnd, GW_HWNDPREV), expectedBefore);
  }
  HostDialog dialog;
  ASSERT_TRUE(dialog.Create(kHostDialog));
  EXPECT_FALSE(dialog.m_pCtrlCont->PlaceInSite(4242, dialog.barcode()->m_hWnd));
}

TEST_F(Containment, RoutesEventsByIdDispatchIdAndParametersDerivedMapsFirst) {
  struct Case {
    const char* name;
    DISPID event;
    std::vector<platform::ControlValue> arguments;
    BOOL passOn;
    BOOL handled;
    std::vector<std::string> calls;
    std::vector<int> refusals;  // what the host's own handler saw
  };
  const Case cases[] = {
      {"refusal: derived looks, passes on",
       BARCODE_EVENT_REFUSED,
       {platform::ControlValue::ofLong(4)},
       TRUE,
       TRUE,
       {"first look 4"},
       {4}},
      {"refusal: derived keeps it",
       BARCODE_EVENT_REFUSED,
       {platform::ControlValue::ofLong(-513)},
       FALSE,
       TRUE,
       {"first look -513"},
       {}},
      {"a 16-bit argument fits VTS_I4",
       BARCODE_EVENT_REFUSED,
       {platform::ControlValue{VT_I2, 7, 0, {}}},
       TRUE,
       TRUE,
       {"first look 7"},
       {7}},
      {"no argument does not fit", BARCODE_EVENT_REFUSED, {}, TRUE, FALSE, {}, {}},
      {"a text does not fit", BARCODE_EVENT_REFUSED, {platform::ControlValue::ofText("4")}, TRUE, FALSE, {}, {}},
      {"two arguments do not fit",
       BARCODE_EVENT_REFUSED,
       {platform::ControlValue::ofLong(1), platform::ControlValue::ofLong(2)},
       TRUE,
       FALSE,
       {},
       {}},
      {"an event without parameters", kPing, {}, TRUE, TRUE, {"ping"}, {}},
      {"an event no map names", 1004, {platform::ControlValue::ofLong(1)}, TRUE, FALSE, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchingDialog dialog;
    ASSERT_TRUE(dialog.Create(kHostDialog));
    dialog.passRefusalsOn = c.passOn;
    EXPECT_EQ(platform::fireControlEvent(dialog.barcode()->m_hWnd, c.event, c.arguments), c.handled);
    EXPECT_EQ(dialog.calls, c.calls);
    EXPECT_EQ(dialog.refusals, c.refusals);
  }
}

TEST_F(Containment, EventsComeOnlyFromAWindowInASite) {
  HostDialog dialog;
  ASSERT_TRUE(dialog.Create(kHostDialog));
  const platform::ControlValue argument = platform::ControlValue::ofLong(1);
  HWND barcode = dialog.barcode()->m_hWnd;
  // a child with the control's id but no site; once the site is given to it, the control it held is no longer heard
  CWnd stranger;
  ASSERT_TRUE(
      stranger.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, dialog.m_hWnd, reinterpret_cast<HMENU>(kBarcode)));
  EXPECT_FALSE(platform::fireControlEvent(stranger.m_hWnd, BARCODE_EVENT_REFUSED, std::span(&argument, 1)));
  ASSERT_TRUE(dialog.m_pCtrlCont->PlaceInSite(kBarcode, stranger.m_hWnd));
  EXPECT_FALSE(platform::fireControlEvent(barcode, BARCODE_EVENT_REFUSED, std::span(&argument, 1)));
  EXPECT_TRUE(platform::fireControlEvent(stranger.m_hWnd, BARCODE_EVENT_REFUSED, std::span(&argument, 1)));
  EXPECT_EQ(dialog.refusals, std::vector<int>{1});
}

}  // namespace
