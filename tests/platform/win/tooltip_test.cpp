// The tooltip: the tip after the initial delay with TTN_NEEDTEXTA asked of the tool's window, its text and
// place, hiding when the mouse leaves (relayed messages or subclassed tools), on a press and after the
// auto-pop delay, the reshow delay between tools, delays, text updates, the wrapping width and TTM_ACTIVATE.
#include "platform/win/tooltip.h"

#include <cstring>
#include <functional>

#include "platform/win/button.h"
#include "tests/platform/win/commctrltesting.h"

namespace input = platform::testinput;
using namespace commctrltest;

namespace {

constexpr int kButtonId = 33368;

// A parent that relays the mouse messages its thread takes to a tooltip, as MFC dialogs do.
class RelayingParent : public NotifyParent {
 public:
  // Null turns relaying off, which the subclassed case needs to show that the tooltip sees the
  // mouse by itself.
  CToolTipCtrl* relayTo = nullptr;
  BOOL PreTranslateMessage(MSG* message) override {
    // The range ends at the middle button's double click, so wheel messages are not relayed.
    if (relayTo != nullptr && message->message >= WM_MOUSEFIRST && message->message <= WM_MBUTTONDBLCLK) {
      relayTo->RelayEvent(message);
    }
    return NotifyParent::PreTranslateMessage(message);
  }
};

// The button covers 20, 20 to 120, 60 of the parent. Tests rest the mouse at 70, 40 to be on it
// and at 300, 300 to be off every tool.
class Tips : public testing::Test {
 public:
  void SetUp() override {
    // The tooltip's delays run on this clock, so they pass only when a test advances it and can be
    // checked to the millisecond.
    platform::setTestClock(9'000'000);
    platform::setTestFontMode(true);
    ASSERT_TRUE(parent.make());
    button = makeChild(WC_BUTTON, BS_PUSHBUTTON, parent.m_hWnd, kButtonId, RECT{20, 20, 120, 60});
    ASSERT_NE(button, nullptr);
    parent.describe = [this](const NMHDR* header) { return describe(header); };
    parent.answer = [this](const NMHDR* header) -> LRESULT {
      if (header->code == TTN_NEEDTEXTA) {
        auto* request = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(header));
        // Copies at most one byte less than the buffer holds, which keeps the last one for the
        // terminating null.
        std::strncpy(request->szText, answerText.c_str(), sizeof request->szText - 1);
      }
      return 0;
    };
    ASSERT_TRUE(tip.Create(&parent));
    // Starts with the mouse away from the tools, so that the first move onto one is a real
    // arrival.
    rest(POINT{300, 300});
  }
  void TearDown() override {
    tip.DestroyWindow();
    platform::useRealClock();
    platform::setTestFontMode(false);
  }
  std::string describe(const NMHDR* header) const {
    if (header->code == TTN_NEEDTEXTA) {
      const auto* request = reinterpret_cast<const NMTTDISPINFOA*>(header);
      // For a tool that is a window, idFrom carries the window handle and the flag says so.
      // Without the flag it is the plain number the tool was added with.
      const bool byWindow =
          (request->uFlags & TTF_IDISHWND) != 0 && header->idFrom == reinterpret_cast<UINT_PTR>(button);
      return byWindow ? "need button" : "need " + std::to_string(header->idFrom);
    }
    if (header->code == TTN_SHOW) return "show";
    if (header->code == TTN_POP) return "pop";
    return "other";
  }
  // Moves the mouse to a client point of the parent and lets it be handled.
  void rest(POINT client) {
    input::moveMouse(onScreen(parent.m_hWnd, client));
    ASSERT_TRUE(input::waitUntilIdle());
  }
  // Moving the clock only makes timers due. The wait afterwards lets them run, so a check that
  // follows sees their effect.
  void wait(unsigned milliseconds) {
    platform::advanceTestClock(milliseconds);
    ASSERT_TRUE(input::waitUntilIdle());
  }
  bool tipShown() const { return IsWindowVisible(tip.m_hWnd) != FALSE; }
  // The default text makes the tooltip ask its owner with TTN_NEEDTEXTA. A text passed here is
  // used as it is, without a request.
  void addButtonTool(UINT flags, LPCSTR text = LPSTR_TEXTCALLBACK) {
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | flags;
    info.hwnd = parent.m_hWnd;
    info.uId = reinterpret_cast<UINT_PTR>(button);
    info.lpszText = const_cast<LPSTR>(text);
    ASSERT_TRUE(tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
  }
  RelayingParent parent;
  CToolTipCtrl tip;
  HWND button = nullptr;
  std::string answerText = "A general purpose calculator";
};

// The same sequence runs twice, once with messages relayed by the parent and once with a
// subclassed tool, and both ways must give the same tip at the same moment.
TEST_F(Tips, TheTipComesAfterTheInitialDelayAndGoesWhenTheMouseLeaves) {
  struct Path {
    const char* name;
    bool subclass;
  };
  for (const Path& path : {Path{"relayed by the parent", false}, Path{"subclassed tool", true}}) {
    SCOPED_TRACE(path.name);
    parent.relayTo = path.subclass ? nullptr : &tip;
    addButtonTool(path.subclass ? TTF_SUBCLASS : 0);
    parent.received.clear();
    rest(POINT{70, 40});
    // One millisecond short of the default delay of 500. Nothing may have been sent yet, not even
    // the request for the text; the single millisecond after it brings both.
    wait(499);
    EXPECT_FALSE(tipShown());
    EXPECT_TRUE(parent.received.empty());
    wait(1);
    ASSERT_TRUE(tipShown());
    EXPECT_EQ(parent.details(), (std::vector<std::string>{"need button", "show"}));
    EXPECT_EQ(input::controlText(tip.m_hWnd), answerText);
    EXPECT_EQ(parent.received[0].from, tip.m_hWnd);
    RECT place;
    tip.GetWindowRect(&place);
    const POINT mouse = onScreen(parent.m_hWnd, POINT{70, 40});
    // The tip starts at the mouse's x and lies below it, so it doesn't cover the point it
    // describes.
    EXPECT_EQ(place.left, mouse.x);
    EXPECT_GT(place.top, mouse.y);
    rest(POINT{300, 300});
    wait(100);
    EXPECT_FALSE(tipShown());
    EXPECT_EQ(parent.details(), (std::vector<std::string>{"need button", "show", "pop"}));
    // Removes the tool so that the second pass can add it again with the other flags.
    tip.DelTool(CWnd::FromHandle(button));
    EXPECT_EQ(tip.GetToolCount(), 0);
  }
}

// The owner alters the tool table from inside the request. The tooltip must find its tool again
// afterwards and not go on with an entry that has moved or gone.
TEST_F(Tips, AnOwnerMayChangeTheToolsWhileItIsAskedForATipText) {
  parent.relayTo = &tip;
  struct Case {
    const char* name;
    std::function<void()> change;
    bool shows;
  };
  auto addRectTools = [this] {
    for (UINT id = 1; id <= 40; ++id) {  // enough to move the tool table
      // Each area is one pixel high, id 1 covering y 101 to 102 and id 40 covering y 140 to 141,
      // and none of them touches the two points where the mouse rests.
      CRect area(200, 100 + static_cast<int>(id), 210, 101 + static_cast<int>(id));
      tip.AddTool(&parent, "far away", area, id);
    }
  };
  // Serves twice: as the second case's change, and to clear away the button's tool before each
  // case.
  auto deleteButton = [this] {
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = parent.m_hWnd;
    info.uId = reinterpret_cast<UINT_PTR>(button);
    tip.SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
  };
  for (const Case& c :
       std::vector<Case>{{"tools added", addRectTools, true}, {"its tool deleted", deleteButton, false}}) {
    SCOPED_TRACE(c.name);
    deleteButton();
    addButtonTool(0);  // asked again: the first case kept its answer as the text
    bool changed = false;
    parent.answer = [&](const NMHDR* header) -> LRESULT {
      if (header->code != TTN_NEEDTEXTA) return 0;
      auto* request = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(header));
      // The change is made on the first request only, so a repeated request would not add or
      // delete the tools again.
      if (!changed) c.change();
      changed = true;
      // The answer is written after the change, so the request's buffer has to stay valid even
      // when its tool no longer exists.
      std::strcpy(request->szText, "kept");
      // Asks the tooltip to keep this text for the tool, so it need not ask again.
      request->uFlags |= TTF_DI_SETITEM;
      return 0;
    };
    rest(POINT{70, 40});
    wait(500);
    // Added tools don't stop the tip, but a tip whose tool was deleted during the request must not
    // appear.
    EXPECT_EQ(tipShown(), c.shows);
    if (c.shows) {
      EXPECT_EQ(input::controlText(tip.m_hWnd), "kept");
    }
    rest(POINT{300, 300});
    wait(100);
  }
}

TEST_F(Tips, APressHidesTheTipAndTheAutoPopDelayEndsIt) {
  parent.relayTo = &tip;
  tip.SetDelayTime(TTDT_INITIAL, 200);
  EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 200);
  // One value sets all the delays in proportion: the auto-pop delay is ten times 1000 and the
  // reshow delay a fifth of it.
  tip.SetDelayTime(1000);
  EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 10000);
  EXPECT_EQ(tip.GetDelayTime(TTDT_RESHOW), 200);
  // -1 brings back the defaults, which the waits below count on.
  tip.SetDelayTime(TTDT_AUTOMATIC, -1);
  EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 500);
  EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 5000);
  addButtonTool(0);
  rest(POINT{70, 40});
  wait(500);
  ASSERT_TRUE(tipShown());
  // 4900 and then 100 more make exactly the 5000 of the auto-pop delay.
  wait(4900);
  EXPECT_TRUE(tipShown());
  wait(100);
  EXPECT_FALSE(tipShown());
  // The tip has timed out on this tool, so the mouse leaves and comes back to get a new one.
  rest(POINT{300, 300});
  rest(POINT{70, 40});
  wait(500);
  ASSERT_TRUE(tipShown());
  input::click(onScreen(parent.m_hWnd, POINT{70, 40}));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_FALSE(tipShown());
  // Still the same tool. After a press a small move must not bring the tip back, however long the
  // mouse rests.
  rest(POINT{72, 41});
  wait(1000);
  EXPECT_FALSE(tipShown());  // not again on this tool
}

TEST_F(Tips, MovingOntoAnotherToolBringsItsTipAfterTheReshowDelay) {
  parent.relayTo = &tip;
  const RECT one{200, 100, 260, 140};
  // The areas meet at x = 260, so the mouse passes from one tool to the other with no empty space
  // between.
  const RECT two{260, 100, 320, 140};
  ASSERT_TRUE(tip.AddTool(&parent, "One", &one, 1));
  // A single ampersand is dropped as a prefix and a double one shows as one, which gives "Two &
  // more".
  ASSERT_TRUE(tip.AddTool(&parent, "&Two && more", &two, 2));
  rest(POINT{230, 120});
  wait(500);
  EXPECT_EQ(input::controlText(tip.m_hWnd), "One");
  rest(POINT{290, 120});
  // The old tip goes with the move itself, before the clock has advanced at all.
  EXPECT_FALSE(tipShown());
  // The reshow delay is a fifth of the initial 500, so the second tip is due after 100 and not
  // after another 500.
  wait(99);
  EXPECT_FALSE(tipShown());
  wait(1);
  ASSERT_TRUE(tipShown());
  EXPECT_EQ(input::controlText(tip.m_hWnd), "Two & more");
  // Both tools have their own text, so no request stands between the shows.
  EXPECT_EQ(parent.details(), (std::vector<std::string>{"show", "pop", "show"}));
  TOOLINFO current{};
  current.cbSize = sizeof current;
  ASSERT_TRUE(tip.SendMessage(TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&current)));
  EXPECT_EQ(current.uId, 2u);
}

TEST_F(Tips, TextUpdatesTheWrappingWidthAndActivation) {
  parent.relayTo = &tip;
  addButtonTool(0, "Help");
  rest(POINT{70, 40});
  wait(500);
  ASSERT_TRUE(tipShown());
  EXPECT_TRUE(parent.details() == std::vector<std::string>{"show"});  // no request for a text of its own
  // The tip is on screen during the update, and its window must take the new text without being
  // shown again.
  tip.UpdateTipText("Lists the values available for use", CWnd::FromHandle(button));
  EXPECT_EQ(input::controlText(tip.m_hWnd), "Lists the values available for use");
  CString text;
  tip.GetText(text, CWnd::FromHandle(button));
  EXPECT_EQ(text, CString("Lists the values available for use"));
  RECT oneLine;
  tip.GetWindowRect(&oneLine);
  // Returns the former width; -1 means there was no limit and the text stayed on one line.
  EXPECT_EQ(tip.SetMaxTipWidth(60), -1);
  EXPECT_EQ(tip.GetMaxTipWidth(), 60);
  // The width is only a setting until the tip is laid out again, which this forces.
  tip.Update();
  RECT wrapped;
  tip.GetWindowRect(&wrapped);
  EXPECT_LT(wrapped.right - wrapped.left, oneLine.right - oneLine.left);
  // The margins count once however many lines there are, so the 8 pixels allow for two lines being
  // less than twice as high as one.
  EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (oneLine.bottom - oneLine.top) - 8);
  tip.Activate(FALSE);
  EXPECT_FALSE(tipShown());
  // Leaving and coming back would normally bring the tip. While the tooltip is inactive it must
  // not.
  rest(POINT{300, 300});
  rest(POINT{70, 40});
  wait(1000);
  EXPECT_FALSE(tipShown());
  tip.Activate(TRUE);
  // The tip needs a mouse message to start its delay, so the mouse moves by one pixel after
  // activation.
  rest(POINT{71, 40});
  wait(500);
  EXPECT_TRUE(tipShown());
}

}  // namespace

namespace {

TEST(ToolTipHosts, TheChildUnderTheMouseIsTheToolAndItsOwnerIsAsked) {
  platform::setTestClock(11'000'000);
  platform::setTestFontMode(true);
  NotifyParent parent;
  ASSERT_TRUE(parent.make());
  // The return value is the former state, so the first call answers FALSE although it succeeds.
  EXPECT_FALSE(parent.EnableToolTips(TRUE));
  ASSERT_NE(makeChild(WC_BUTTON, BS_PUSHBUTTON, parent.m_hWnd, 33368, RECT{20, 20, 60, 60}), nullptr);
  ASSERT_NE(makeChild(WC_BUTTON, BS_PUSHBUTTON | WS_DISABLED, parent.m_hWnd, 33370, RECT{60, 20, 100, 60}), nullptr);
  ASSERT_NE(makeChild(WC_BUTTON, BS_PUSHBUTTON, parent.m_hWnd, 0xFFFF, RECT{100, 20, 140, 60}), nullptr);
  HWND tip = nullptr;
  parent.answer = [&tip](const NMHDR* header) -> LRESULT {
    if (header->code != TTN_NEEDTEXTA) return 0;
    auto* request = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(header));
    EXPECT_NE(request->uFlags & TTF_IDISHWND, 0U);
    // The window makes its tooltip by itself, so the test learns the handle from the sender of the
    // first request.
    tip = header->hwndFrom;
    // Here idFrom is the handle of the child under the mouse, and its control id picks the text.
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom));
    std::strcpy(request->szText, id == 33368 ? "A general purpose calculator" : "Lists the values available for use");
    return TRUE;
  };
  auto hoverText = [&](POINT client) {
    input::moveMouse(onScreen(parent.m_hWnd, client));
    EXPECT_TRUE(input::waitUntilIdle());
    // 600 is more than the initial delay, so a tip that is going to come has come by then.
    platform::advanceTestClock(600);
    EXPECT_TRUE(input::waitUntilIdle());
    // Before the first request there is no handle to ask about, and that counts as no tip.
    return tip != nullptr && IsWindowVisible(tip) ? input::controlText(tip) : std::string("(none)");
  };
  EXPECT_EQ(hoverText(POINT{40, 40}), "A general purpose calculator");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(GetWindow(tip, GW_OWNER), parent.m_hWnd);
  EXPECT_EQ(hoverText(POINT{80, 40}), "Lists the values available for use");  // disabled, still a tool
  EXPECT_EQ(hoverText(POINT{120, 40}), "(none)");                            // IDC_STATIC
  EXPECT_EQ(hoverText(POINT{300, 300}), "(none)");
  // Answers TRUE, the state before the call. Turning tips on again below must bring them back for
  // the same child.
  EXPECT_TRUE(parent.EnableToolTips(FALSE));
  EXPECT_EQ(hoverText(POINT{40, 40}), "(none)");
  EXPECT_FALSE(parent.EnableToolTips(TRUE));
  EXPECT_EQ(hoverText(POINT{40, 40}), "A general purpose calculator");
  parent.DestroyWindow();
  EXPECT_FALSE(IsWindow(tip));  // the tip goes with its owner
  platform::useRealClock();
  platform::setTestFontMode(false);
}

}  // namespace

namespace {

// A window that answers the tip requests through its message map, as MFC dialogs register them.
class MappedTips : public CWnd {
 public:
  std::vector<int> asked;  // the control ids the requests named

  BOOL make() {
    return CreateEx(0, nullptr, "tips", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr);
  }

 protected:
  BOOL OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
    auto* request = reinterpret_cast<NMTTDISPINFOA*>(header);
    // FALSE tells the map that the request was not handled, so that it can go on to another
    // handler.
    if ((request->uFlags & TTF_IDISHWND) == 0) return FALSE;
    // The entry is registered for id 0 although the request carries a window handle as its id. The
    // real control id has to be looked up from that handle.
    asked.push_back(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
    std::strcpy(request->szText, "Type your login name");
    *result = 0;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MappedTips, CWnd)
  ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnToolTipText)
END_MESSAGE_MAP()

TEST(ToolTipHosts, TheRequestReachesTheOwnersMapEntryForIdZero) {
  platform::setTestClock(13'000'000);
  platform::setTestFontMode(true);
  MappedTips owner;
  ASSERT_TRUE(owner.make());
  owner.EnableToolTips(TRUE);
  HWND field = makeChild(WC_BUTTON, BS_PUSHBUTTON, owner.m_hWnd, 1002, RECT{20, 20, 120, 50});
  ASSERT_NE(field, nullptr);
  input::moveMouse(onScreen(owner.m_hWnd, POINT{60, 35}));
  ASSERT_TRUE(input::waitUntilIdle());
  platform::advanceTestClock(600);
  ASSERT_TRUE(input::waitUntilIdle());
  // Exactly one request for the one child, so the handler is neither skipped nor called twice.
  EXPECT_EQ(owner.asked, std::vector<int>{1002});
  // The tip's window is found by its text, which shows that the answer written by the handler
  // reached the screen.
  EXPECT_NE(input::findWindowByText("Type your login name"), nullptr);
  owner.DestroyWindow();
  platform::useRealClock();
  platform::setTestFontMode(false);
}

}  // namespace
