// Buttons: pressing by mouse (with capture) and by Space, BN_CLICKED in order and reflected to the button's
// object, check boxes and radio groups, the state bits, owner-drawn buttons, images and styles, and how
// the classic look draws them.
#include "platform/win/button.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/customdraw.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;
using namespace dialogtest;

namespace {

// Takes the place as edges in the parent's client area and turns them into a position and size:
// {10, 10, 90, 34} makes a button 80 wide and 24 high. For a child window the menu argument
// carries the control id.
HWND makeButton(HWND parent, const char* text, DWORD style, int id, RECT at) {
  return CreateWindowEx(0, "BUTTON", text, style | WS_CHILD | WS_VISIBLE, at.left, at.top, at.right - at.left,
                        at.bottom - at.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                        nullptr);
}

// Gives screen coordinates, as the simulated mouse needs, and reads the window's place at the time
// of the call.
POINT middleOf(HWND window) { return CRect(input::controlState(window).screenRect).CenterPoint(); }

// The low two bits hold the check state, 0x04 is BST_PUSHED and 0x08 is BST_FOCUS, so one number
// shows several conditions at once.
UINT stateOf(HWND button) { return static_cast<UINT>(SendMessage(button, BM_GETSTATE, 0, 0)); }

// A screen-compatible bitmap of one colour; the caller deletes it.
HBITMAP solidBitmap(int width, int height, COLORREF colour) {
  HDC screen = GetDC(nullptr);
  // Made from the screen DC, since a bitmap compatible with a new memory DC would be monochrome.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  HBRUSH brush = CreateSolidBrush(colour);
  RECT all{0, 0, width, height};
  FillRect(memory, &all, brush);
  // The bitmap must leave this DC before it is returned, because it can be selected into only one
  // DC at a time and the caller could not delete it either.
  SelectObject(memory, previous);
  DeleteObject(brush);
  DeleteDC(memory);
  return bitmap;
}

// Moves the message clock past the double-click time so the next click is a single one.
void nextClickIsSingle() { platform::advanceTestClock(1000); }

class Buttons : public testing::Test {
 protected:
  void SetUp() override {
    // The clock is set before any window exists, so the time between clicks is under the test's
    // control and does not depend on how fast the machine runs.
    platform::setTestClock(1'000'000);
    ASSERT_TRUE(parent.make());
    // Lets the messages from creating the parent run out, so that a test starts from a settled
    // window.
    ASSERT_TRUE(input::waitUntilIdle());
  }
  // The test clock outlives the fixture, so it has to be put back for later tests. TearDown runs
  // even when an assertion ended the test early.
  void TearDown() override { platform::useRealClock(); }
  RecordingParent parent;
};

TEST_F(Buttons, AMousePressTracksWithTheCaptureAndClicksOnlyWhenReleasedOverTheButton) {
  HWND button = makeButton(parent.m_hWnd, "Go", BS_PUSHBUTTON, 7, RECT{10, 10, 90, 34});
  const POINT middle = middleOf(button);
  // The button is 80 wide, so a point 200 to the right of its middle lies well outside it.
  const POINT outside{middle.x + 200, middle.y};
  // The state while the mouse holds a press: 0x40 and 0x20 beside BST_FOCUS and BST_PUSHED.
  input::pressButton(middle);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(GetCapture(), button);
  EXPECT_EQ(GetFocus(), button);
  // 0x6C is 0x40 + 0x20 for the mouse press, 0x08 for the focus and 0x04 for the pushed look.
  EXPECT_EQ(stateOf(button), 0x6Cu);
  input::moveMouse(outside);
  ASSERT_TRUE(input::waitUntilIdle());
  // Only the 0x04 of BST_PUSHED goes while the mouse is outside. The press is still tracked, which
  // is why moving back brings 0x6C again.
  EXPECT_EQ(stateOf(button), 0x68u);
  input::moveMouse(middle);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(stateOf(button), 0x6Cu);
  input::releaseButton(middle);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(GetCapture(), nullptr);
  // Leaving the button and coming back during one press adds no notice; the release over the
  // button gives exactly one.
  EXPECT_EQ(parent.notices, (std::vector<Notice>{{7, BN_CLICKED}}));
  // Released away from the button: no click.
  nextClickIsSingle();
  input::pressButton(middle);
  input::moveMouse(outside);
  input::releaseButton(outside);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(parent.notices.size(), 1u);
  // The abandoned press clears the pushed and tracking bits but leaves the focus where the press
  // had put it.
  EXPECT_EQ(stateOf(button), static_cast<UINT>(BST_FOCUS));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Buttons, MouseSpaceAndBmClickTellBnClickedInTheOrderTheyHappen) {
  HWND first = makeButton(parent.m_hWnd, "A", BS_PUSHBUTTON, 1, RECT{10, 10, 60, 30});
  HWND second = makeButton(parent.m_hWnd, "B", BS_PUSHBUTTON, 2, RECT{70, 10, 120, 30});
  HWND third = makeButton(parent.m_hWnd, "C", BS_PUSHBUTTON, 3, RECT{130, 10, 180, 30});
  input::click(middleOf(first));
  ASSERT_TRUE(input::waitUntilIdle());
  // Keys go to the window with the focus, so it must move to the second button before Space is
  // pressed.
  SetFocus(second);
  input::keyDown(VK_SPACE);
  ASSERT_TRUE(input::waitUntilIdle());
  // 0x2C is 0x20 + 0x08 + 0x04. The 0x40 seen during a mouse press is absent.
  EXPECT_EQ(stateOf(second), 0x2Cu) << "a Space press is tracked, not held by the mouse";
  EXPECT_EQ(GetCapture(), second);
  EXPECT_EQ(parent.notices.size(), 1u);  // nothing until Space comes up
  input::keyUp(VK_SPACE);
  ASSERT_TRUE(input::waitUntilIdle());
  // SendMessage returns only after the button has handled BM_CLICK, so the notice can be checked
  // without waiting for idle.
  SendMessage(third, BM_CLICK, 0, 0);
  EXPECT_EQ(parent.notices, (std::vector<Notice>{{1, BN_CLICKED}, {2, BN_CLICKED}, {3, BN_CLICKED}}));
  // Losing the focus while Space is down lets go without a click.
  SetFocus(first);
  input::keyDown(VK_SPACE);
  ASSERT_TRUE(input::waitUntilIdle());
  SetFocus(second);
  EXPECT_EQ(stateOf(first), 0u);
  EXPECT_EQ(GetCapture(), nullptr);
  // This release reaches the second button, which now has the focus but never saw Space go down,
  // so it must not count as a click there either.
  input::keyUp(VK_SPACE);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(parent.notices.size(), 3u);
}

TEST_F(Buttons, BsNotifyAlsoTellsFocusAndDoubleClicks) {
  HWND other = makeButton(parent.m_hWnd, "other", BS_PUSHBUTTON, 1, RECT{10, 40, 90, 64});
  HWND button = makeButton(parent.m_hWnd, "notify", BS_PUSHBUTTON | BS_NOTIFY, 2, RECT{10, 10, 90, 34});
  SetFocus(button);
  SetFocus(other);
  // Both notices come from the button with BS_NOTIFY, id 2. The other button gains the focus at
  // the second call and says nothing about it.
  EXPECT_EQ(parent.notices, (std::vector<Notice>{{2, BN_SETFOCUS}, {2, BN_KILLFOCUS}}));
  parent.notices.clear();
  input::doubleClick(middleOf(button));
  ASSERT_TRUE(input::waitUntilIdle());
  // The focus was on the other button, so the first press tells BN_SETFOCUS. Its release gives a
  // click, the second press gives BN_DOUBLECLICKED, and the second release gives another click.
  EXPECT_EQ(parent.notices,
            (std::vector<Notice>{{2, BN_SETFOCUS}, {2, BN_CLICKED}, {2, BN_DOUBLECLICKED}, {2, BN_CLICKED}}));
  // Without BS_NOTIFY a push button tells clicks only.
  parent.notices.clear();
  nextClickIsSingle();
  input::doubleClick(middleOf(other));
  ASSERT_TRUE(input::waitUntilIdle());
  // The BN_KILLFOCUS belongs to button 2, which still has BS_NOTIFY and loses the focus here.
  // Button 1 turns the double click into two plain clicks.
  EXPECT_EQ(parent.notices, (std::vector<Notice>{{2, BN_KILLFOCUS}, {1, BN_CLICKED}, {1, BN_CLICKED}}));
}

TEST_F(Buttons, ADisabledButtonIgnoresClicksAndBmClick) {
  HWND button = makeButton(parent.m_hWnd, "No", BS_PUSHBUTTON, 9, RECT{10, 10, 90, 34});
  EnableWindow(button, FALSE);
  input::click(middleOf(button));
  ASSERT_TRUE(input::waitUntilIdle());
  SendMessage(button, BM_CLICK, 0, 0);
  EXPECT_TRUE(parent.notices.empty());
  // State 0 also shows that the click neither gave the button the focus nor left it pushed.
  EXPECT_EQ(stateOf(button), 0u);
}

TEST_F(Buttons, CheckBoxesChangeStateByTheirKindAndPushButtonsKeepNone) {
  struct Case {
    const char* name;
    DWORD style;
    // The check state expected after each click in turn. Three clicks take the three-state box
    // through its whole round: 1, 2 and back to 0.
    std::vector<int> afterClicks;
  };
  const Case cases[] = {
      {"an auto check box toggles", BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {"an auto three-state box goes round", BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {"a plain check box is left to its parent", BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
      {"a push button has no check state", BS_PUSHBUTTON, {0, 0, 0}},
  };
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own id, so the check on the last notice below cannot be met by one left
    // over from the case before.
    HWND button = makeButton(parent.m_hWnd, "Check", c.style, ++id, RECT{10, 10, 150, 30});
    for (int expected : c.afterClicks) {
      SendMessage(button, BM_CLICK, 0, 0);
      EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), expected);
    }
    EXPECT_EQ(parent.notices.back(), (Notice{id, BN_CLICKED}));
    SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
    // A push button ignores BM_SETCHECK, so its check state stays 0 where the other kinds report
    // BST_CHECKED.
    const int checked = c.style == BS_PUSHBUTTON ? 0 : BST_CHECKED;
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), checked);
    // The state bits: the check state, BST_FOCUS 0x08, BST_PUSHED 0x04.
    SetFocus(button);
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    // For a checked box this is 1 + 8 + 4 = 0x0D, and for the push button 0x0C. BM_SETSTATE
    // changes only the 0x04.
    EXPECT_EQ(stateOf(button), static_cast<UINT>(checked | 0x08 | 0x04));
    SendMessage(button, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(stateOf(button), static_cast<UINT>(checked | 0x08));
    // The cases share one rectangle, so the old button has to go before the next is made.
    DestroyWindow(button);
  }
}

TEST_F(Buttons, AnAutoRadioButtonUnchecksTheAutoRadioButtonsOfItsGroupOnly) {
  // WS_GROUP starts a group that runs on, in creation order, until the next control with that
  // style. So a, b and manual form one group and c and d another.
  HWND a = makeButton(parent.m_hWnd, "a", BS_AUTORADIOBUTTON | WS_GROUP, 1, RECT{10, 10, 100, 24});
  HWND b = makeButton(parent.m_hWnd, "b", BS_AUTORADIOBUTTON, 2, RECT{10, 30, 100, 44});
  HWND manual = makeButton(parent.m_hWnd, "m", BS_RADIOBUTTON, 3, RECT{10, 50, 100, 64});
  HWND c = makeButton(parent.m_hWnd, "c", BS_AUTORADIOBUTTON | WS_GROUP, 4, RECT{10, 70, 100, 84});
  HWND d = makeButton(parent.m_hWnd, "d", BS_AUTORADIOBUTTON, 5, RECT{10, 90, 100, 104});
  SendMessage(c, BM_SETCHECK, BST_CHECKED, 0);
  // The plain radio button is checked from the start and lies in the first group, so it would show
  // if the automatic unchecking reached further than the auto radio buttons.
  SendMessage(manual, BM_SETCHECK, BST_CHECKED, 0);
  // Reads the states afresh at each call, in the order a, b, manual, c, d used by the lists below.
  auto checks = [&] {
    std::vector<LRESULT> states;
    for (HWND button : {a, b, manual, c, d}) states.push_back(SendMessage(button, BM_GETCHECK, 0, 0));
    return states;
  };
  input::click(middleOf(a));
  ASSERT_TRUE(input::waitUntilIdle());
  // Clicking a checks it and leaves both manual and c alone: one is in the same group but not
  // automatic, the other is automatic but in the next group.
  EXPECT_EQ(checks(), (std::vector<LRESULT>{1, 0, 1, 1, 0}));
  input::click(middleOf(b));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 1, 1, 0}));
  input::click(middleOf(manual));  // a plain radio button only tells its parent
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 1, 1, 0}));
  input::click(middleOf(d));
  ASSERT_TRUE(input::waitUntilIdle());
  // Clicking d unchecks c, while b keeps its check because it belongs to the first group.
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 1, 0, 1}));
  EXPECT_EQ(parent.notices, (std::vector<Notice>{{1, BN_CLICKED}, {2, BN_CLICKED}, {3, BN_CLICKED}, {5, BN_CLICKED}}));
}

// An owner-drawn button object that records what it is asked to draw.
class DrawnButton : public CButton {
 public:
  struct Drawn {
    UINT action;
    UINT state;
  };
  std::vector<Drawn> drawn;
  DRAWITEMSTRUCT last{};

  void DrawItem(LPDRAWITEMSTRUCT item) override {
    // The structure is copied because the pointer is good only during the call. The DC in the copy
    // must not be drawn on later.
    last = *item;
    drawn.push_back(Drawn{item->itemAction, item->itemState});
    FillRect(item->hDC, &item->rcItem,
             GetSysColorBrush((item->itemState & ODS_SELECTED) != 0 ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  }
};

TEST_F(Buttons, OwnerDrawnButtonsAreDrawnThroughWmDrawItemReflectedToTheirObject) {
  DrawnButton button;
  ASSERT_TRUE(button.Create("owner", BS_OWNERDRAW | WS_VISIBLE, RECT{10, 10, 110, 40}, &parent, 55));
  ASSERT_TRUE(input::waitUntilIdle());
  ASSERT_FALSE(button.drawn.empty());
  EXPECT_EQ(button.drawn.back().action, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(button.last.CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(button.last.CtlID, 55u);
  EXPECT_EQ(button.last.hwndItem, button.m_hWnd);
  // The item rectangle is in the button's own coordinates: 110 - 10 = 100 wide and 40 - 10 = 30
  // high.
  EXPECT_EQ(button.last.rcItem.right, 100);
  EXPECT_EQ(button.last.rcItem.bottom, 30);
  EXPECT_EQ(::SendMessage(button.m_hWnd, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
  // Drops the drawing done at creation, so that the indexes below count from the mouse press.
  button.drawn.clear();
  const POINT middle = middleOf(button.m_hWnd);
  input::pressButton(middle);
  // Waiting between press and release lets the drawing for the press happen before the release
  // changes the state again.
  ASSERT_TRUE(input::waitUntilIdle());
  input::releaseButton(middle);
  ASSERT_TRUE(input::waitUntilIdle());
  // Further drawing may follow, so only the first three calls are fixed: the focus arrives, the
  // button goes in, the button comes out.
  ASSERT_GE(button.drawn.size(), 3u);
  EXPECT_EQ(button.drawn[0].action, static_cast<UINT>(ODA_FOCUS));
  EXPECT_EQ(button.drawn[0].state & ODS_FOCUS, static_cast<UINT>(ODS_FOCUS));
  EXPECT_EQ(button.drawn[1].action, static_cast<UINT>(ODA_SELECT));
  EXPECT_EQ(button.drawn[1].state & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
  EXPECT_EQ(button.drawn[2].action, static_cast<UINT>(ODA_SELECT));
  EXPECT_EQ(button.drawn[2].state & ODS_SELECTED, 0u);
  EXPECT_EQ(parent.notices, (std::vector<Notice>{{55, BN_CLICKED}}));
  button.EnableWindow(FALSE);
  button.Invalidate();
  // UpdateWindow paints at once, so `last` already holds the disabled state when it is checked.
  button.UpdateWindow();
  EXPECT_NE(button.last.itemState & ODS_DISABLED, 0u);
}

// A button that handles its own click first; with `passOn` its parent sees it too.
class SelfClicking : public CButton {
 public:
  bool passOn = false;
  int clicks = 0;

 protected:
  BOOL OnClicked() {
    ++clicks;
    // In a reflected _EX handler TRUE means the notice is dealt with and stops here, while FALSE
    // lets it go on to the parent.
    return passOn ? FALSE : TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfClicking, CButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class ClickCounter : public CWnd {
 public:
  int clicks = 0;

 protected:
  void OnButton() { ++clicks; }
  DECLARE_MESSAGE_MAP()
};

// The id 31 must match the one the button is created with, or the parent's handler would not be
// called.
BEGIN_MESSAGE_MAP(ClickCounter, CWnd)
  ON_CONTROL(BN_CLICKED, 31, OnButton)
END_MESSAGE_MAP()

TEST_F(Buttons, BnClickedGoesToTheButtonsObjectFirstAndToTheParentWhenItPassesItOn) {
  ClickCounter counter;
  ASSERT_TRUE(counter.CreateEx(0, nullptr, "counter", WS_POPUP | WS_VISIBLE, 600, 100, 200, 100, nullptr, nullptr));
  SelfClicking button;
  ASSERT_TRUE(button.Create("self", BS_PUSHBUTTON | WS_VISIBLE, RECT{10, 10, 90, 30}, &counter, 31));
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(button.clicks, 1);
  // The button returned TRUE, so the parent's count stays at 0. After passOn is set, the second
  // click raises both counts, to 2 and 1.
  EXPECT_EQ(counter.clicks, 0);
  button.passOn = true;
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(button.clicks, 2);
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(Buttons, BmSetStyleRestylesAndBmSetImageAnswersThePreviousImage) {
  CButton button;
  ASSERT_TRUE(button.Create("x", BS_PUSHBUTTON | WS_VISIBLE | BS_BITMAP, RECT{10, 10, 90, 50}, &parent, 5));
  EXPECT_EQ(button.SendMessage(WM_GETDLGCODE), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  // BS_BITMAP is passed again along with the new kind, because the style given here takes the
  // place of the old button style.
  button.SetButtonStyle(BS_DEFPUSHBUTTON | BS_BITMAP);
  EXPECT_EQ(button.GetButtonStyle(), static_cast<UINT>(BS_DEFPUSHBUTTON | BS_BITMAP));
  // Restyling touches the button's own style bits only; the window stays visible.
  EXPECT_NE(button.GetStyle() & WS_VISIBLE, 0u);
  EXPECT_EQ(button.SendMessage(WM_GETDLGCODE), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // A red picture shows in the middle of the button.
  HBITMAP red = solidBitmap(8, 8, RGB(255, 0, 0));
  HBITMAP blue = solidBitmap(8, 8, RGB(0, 0, 255));
  EXPECT_EQ(button.SetBitmap(red), nullptr);
  EXPECT_EQ(button.GetBitmap(), red);
  // The picture was set as a bitmap, so asking for an icon finds nothing.
  EXPECT_EQ(button.GetIcon(), nullptr);
  button.UpdateWindow();
  WindowImage image(button.m_hWnd);
  // The button is 80 by 40, so (40, 20) is its middle. An 8 by 8 picture centred there covers the
  // pixels from 36 to 43 across and 16 to 23 down.
  EXPECT_EQ(image.at(40, 20), RGB(255, 0, 0));
  // Setting an image hands back the handle of the one before. The button does not delete it, so
  // the test still has both to free.
  EXPECT_EQ(button.SetBitmap(blue), red);
  // The button lets go of the picture before the handles are deleted.
  button.SetBitmap(nullptr);
  button.DestroyWindow();
  DeleteObject(red);
  DeleteObject(blue);
}

TEST_F(Buttons, AnIconButtonShowsItsIconAndEmbossesItWhenDisabled) {
  HBITMAP red = solidBitmap(8, 8, RGB(255, 0, 0));
  // CreateBitmap expects each row to fill whole 16-bit words, so 8 rows of 8 one-bit pixels take
  // 16 bytes. A zero mask bit makes the icon's pixel opaque.
  const unsigned char opaque[16] = {};  // an all-black mask
  HBITMAP mask = CreateBitmap(8, 8, 1, 1, opaque);
  // TRUE asks for an icon and not a cursor, so the two zero hotspot values have no effect.
  ICONINFO info{TRUE, 0, 0, mask, red};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect makes its own copies of both bitmaps, so they can go straight away, before
  // the result is even checked.
  DeleteObject(mask);
  DeleteObject(red);
  ASSERT_NE(icon, nullptr);
  CButton button;
  ASSERT_TRUE(button.Create("x", BS_PUSHBUTTON | WS_VISIBLE | BS_ICON, RECT{10, 10, 90, 50}, &parent, 5));
  EXPECT_EQ(button.SetIcon(icon), nullptr);
  EXPECT_EQ(button.GetBitmap(), nullptr);
  button.UpdateWindow();
  EXPECT_EQ(WindowImage(button.m_hWnd).at(40, 20), RGB(255, 0, 0));
  button.EnableWindow(FALSE);
  button.UpdateWindow();
  // When the button is disabled the same middle pixel changes from the icon's red to the shadow
  // colour.
  EXPECT_EQ(WindowImage(button.m_hWnd).at(40, 20), GetSysColor(COLOR_BTNSHADOW));
  button.DestroyWindow();
  DestroyIcon(icon);
}

TEST_F(Buttons, TheClassicLookFramesTheDefaultButtonPushesInAndMarksCheckedBoxes) {
  // The captions are empty so that no text can cover the pixels that are sampled.
  HWND plain = makeButton(parent.m_hWnd, "", BS_PUSHBUTTON, 1, RECT{10, 10, 90, 34});
  HWND byDefault = makeButton(parent.m_hWnd, "", BS_DEFPUSHBUTTON, 2, RECT{100, 10, 180, 34});
  HWND check = makeButton(parent.m_hWnd, "", BS_AUTOCHECKBOX, 3, RECT{10, 50, 100, 70});
  ASSERT_TRUE(input::waitUntilIdle());
  {
    WindowImage plainImage(plain);
    WindowImage defaultImage(byDefault);
    // Pixel (0, 12) is on the left edge, halfway down a button 24 high. There the default button
    // has its extra frame in place of the light edge.
    EXPECT_EQ(plainImage.at(0, 12), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(defaultImage.at(0, 12), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(plainImage.at(40, 12), GetSysColor(COLOR_BTNFACE));
  }
  SendMessage(plain, BM_SETSTATE, TRUE, 0);
  UpdateWindow(plain);
  {
    WindowImage pushed(plain);
    EXPECT_NE(pushed.at(0, 12), GetSysColor(COLOR_BTNHIGHLIGHT));  // the light edge goes dark when pushed in
  }
  // An area 9 wide and 10 high, measured in the check box's own window. It must hold no dark pixel
  // while unchecked, so anything dark found later is the mark itself.
  RECT box{2, 5, 11, 15};
  RECT unchecked = WindowImage(check).boxOf(box, &isDark);
  SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
  UpdateWindow(check);
  RECT checked = WindowImage(check).boxOf(box, &isDark);
  EXPECT_TRUE(IsRectEmpty(&unchecked));
  EXPECT_FALSE(IsRectEmpty(&checked));
}

TEST_F(Buttons, AGroupBoxLetsTheMouseThroughAndTakesNoFocus) {
  HWND group = makeButton(parent.m_hWnd, "Group", BS_GROUPBOX, 8, RECT{10, 10, 200, 120});
  ASSERT_TRUE(input::waitUntilIdle());
  input::click(middleOf(group));
  ASSERT_TRUE(input::waitUntilIdle());
  // The click at the group box's middle arrives at the parent as a mouse press, and the group box
  // sends no notice of its own.
  EXPECT_EQ(parent.mouseDowns.size(), 1u);
  EXPECT_TRUE(parent.notices.empty());
  EXPECT_EQ(SendMessage(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  // The text in the top edge, indented; the etched frame's shadow line beside it.
  WindowImage image(group);
  RECT label = image.boxOf(RECT{6, 0, 100, 16}, &isDark);
  EXPECT_FALSE(IsRectEmpty(&label));
  // Looks at a single column, x = 150, chosen to the right of the short caption so that only the
  // frame crosses it.
  RECT frameLine = image.boxOf(RECT{150, 0, 151, 16}, [](COLORREF c) { return c == GetSysColor(COLOR_BTNSHADOW); });
  EXPECT_EQ(frameLine.bottom - frameLine.top, 1);
  // The frame line lies below the top of the text and above its bottom, so it runs level with the
  // caption and not over or under it.
  EXPECT_GT(frameLine.top, label.top);
  EXPECT_LT(frameLine.top, label.bottom);
}

// A parent that answers NM_CUSTOMDRAW by stage, filling the rectangle with a marker where it answers
// CDRF_SKIPDEFAULT, and records the stages and item states it was asked for.
class CustomDrawParent : public RecordingParent {
 public:
  static constexpr COLORREF kMarker = RGB(0, 200, 100);
  // A stage with no entry is answered with 0, CDRF_DODEFAULT, because looking it up in the map
  // adds a zero value.
  std::map<DWORD, LRESULT> answers;
  std::vector<std::pair<DWORD, UINT>> asked;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
    // Only the header is common to all notices, so the code is checked before any custom draw
    // field is read. Other notices go to the base class.
    if (draw->hdr.code != NM_CUSTOMDRAW) return RecordingParent::OnNotify(wParam, lParam, result);
    asked.emplace_back(draw->dwDrawStage, draw->uItemState);
    *result = answers[draw->dwDrawStage];
    if ((*result & CDRF_SKIPDEFAULT) != 0) {
      HBRUSH marker = CreateSolidBrush(kMarker);
      FillRect(draw->hdc, &draw->rc, marker);
      DeleteObject(marker);
    }
    // TRUE tells the caller that the value in `result` is the answer to use.
    return TRUE;
  }
};

TEST(ButtonCustomDraw, TheParentIsAskedAtEachStageAndItsAnswerDecidesTheDrawing) {
  struct Case {
    const char* name;
    std::map<DWORD, LRESULT> answers;
    std::vector<DWORD> stages;
    bool drawnByParent;
  };
  // The answer at one stage decides which stages follow. Skipping at the erase means the paint
  // stage is never asked about, and the stage after the paint comes only when it was requested.
  const Case cases[] = {
      {"no answer: drawn as usual", {}, {CDDS_PREERASE, CDDS_PREPAINT}, false},
      {"skipped at the erase", {{CDDS_PREERASE, CDRF_SKIPDEFAULT}}, {CDDS_PREERASE}, true},
      {"skipped at the paint", {{CDDS_PREPAINT, CDRF_SKIPDEFAULT}}, {CDDS_PREERASE, CDDS_PREPAINT}, true},
      {"told after the paint",
       {{CDDS_PREPAINT, CDRF_NOTIFYPOSTPAINT}},
       {CDDS_PREERASE, CDDS_PREPAINT, CDDS_POSTPAINT},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomDrawParent parent;
    ASSERT_TRUE(parent.make());
    // The answers must be in place before the button is made, because its first painting already
    // asks the parent.
    parent.answers = c.answers;
    HWND button = makeButton(parent.m_hWnd, "Go", BS_PUSHBUTTON, 7, RECT{10, 10, 90, 34});
    ASSERT_TRUE(input::waitUntilIdle());
    std::vector<DWORD> stages;
    for (const auto& [stage, state] : parent.asked) stages.push_back(stage);
    EXPECT_EQ(stages, c.stages);
    // The marker colour at the button's middle, (40, 12), shows that the parent's fill was not
    // painted over by the usual drawing.
    EXPECT_EQ(WindowImage(button).at(40, 12) == CustomDrawParent::kMarker, c.drawnByParent);
  }
}

TEST(ButtonCustomDraw, TheItemStateTellsTheButtonsStateAndOnlyPlainButtonsAsk) {
  struct Case {
    const char* name;
    DWORD style;
    bool focused;
    bool enabled;
    // An empty value means the parent must not be asked at all, which is different from 0u, where
    // it is asked about a button with no special state.
    std::optional<UINT> itemState;
  };
  const Case cases[] = {
      {"a push button", BS_PUSHBUTTON, false, true, 0u},
      {"the focused default push button", BS_DEFPUSHBUTTON, true, true, CDIS_DEFAULT | CDIS_FOCUS},
      {"a disabled check box", BS_AUTOCHECKBOX, false, false, CDIS_DISABLED},
      {"a group box does not ask", BS_GROUPBOX, false, true, std::nullopt},
      {"an owner-drawn button does not ask", BS_OWNERDRAW, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomDrawParent parent;
    ASSERT_TRUE(parent.make());
    HWND button = makeButton(parent.m_hWnd, "Go", c.style, 7, RECT{10, 10, 90, 34});
    if (c.focused) SetFocus(button);
    if (!c.enabled) EnableWindow(button, FALSE);
    ASSERT_TRUE(input::waitUntilIdle());
    // Creation, focus and enabling may have caused drawing already. Clearing the record leaves
    // only the repaint forced by the next two calls.
    parent.asked.clear();
    InvalidateRect(button, nullptr, FALSE);
    UpdateWindow(button);
    if (!c.itemState) {
      EXPECT_TRUE(parent.asked.empty());
      continue;
    }
    ASSERT_FALSE(parent.asked.empty());
    // The first record is enough, as it carries the item state the parent was given at the first
    // stage of this repaint.
    EXPECT_EQ(parent.asked.front().second, *c.itemState);
  }
}

}  // namespace
