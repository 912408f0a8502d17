// Menus: building and querying menus and menu templates, TrackPopupMenu chosen by keyboard and by mouse
// with its notifications in order, the menu bar opened by Alt+letter and by a click, and the system menu,
// whose greyed Close stops the close box and Alt+F4.
#include "platform/win/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;
using dialogtest::LauncherResources;

namespace {

// Lookups by command id also search submenus, so these ids must differ from one another, or a
// query could answer for the wrong item. Tests that need a missing item use 4242.
constexpr UINT kClipboard = 33156;
constexpr UINT kOpenWith = 33157;
constexpr UINT kLpt1 = 33163;
constexpr UINT kLpt2 = 33164;
constexpr UINT kGreyed = 33170;

// The destination menu's shape: two commands, a separator, a submenu of ports, a greyed command.
struct DestinationMenu {
  // Both menus are created by these initialisers, before the constructor's body appends to them.
  HMENU menu = CreatePopupMenu();
  HMENU ports = CreatePopupMenu();
  DestinationMenu() {
    AppendMenu(ports, MF_STRING, kLpt1, "LPT1");
    AppendMenu(ports, MF_STRING, kLpt2, "LPT2");
    AppendMenu(menu, MF_STRING, kClipboard, "&Copy to Clipboard");
    AppendMenu(menu, MF_STRING, kOpenWith, "&Open Report With...");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    // With MF_POPUP the id argument carries the submenu's handle. From here on the ports belong to
    // `menu`, at position 3, because the separator takes position 2.
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(ports), "Print to &LPT Port");
    AppendMenu(menu, MF_STRING | MF_GRAYED, kGreyed, "&Greyed");
  }
  // Destroying the parent destroys an attached submenu too, so `ports` needs no call of its own.
  ~DestinationMenu() { DestroyMenu(menu); }
  // A copy would hold the same handles and destroy them a second time.
  DestinationMenu(const DestinationMenu&) = delete;
  DestinationMenu& operator=(const DestinationMenu&) = delete;
};

// The text is read while the message is being handled, because the menu named by lParam may be
// gone by the time a test looks at the entry.
struct Logged {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::string text;  // WM_MENUSELECT: the selected item's text, read from the menu it names
};

// A top-level window that logs the menu messages it gets and runs a step of `onIdle` at each
// WM_ENTERIDLE of a menu loop (the menu shows then, so a step can find its items).
class MenuOwner : public CWnd {
 public:
  std::vector<Logged> log;
  // Set this before the menu opens. The steps run from inside the menu loop, while the test itself
  // is blocked in the call that started it.
  std::vector<std::function<void()>> onIdle;
  // Index of the next step, and so also the number of steps started, which tests check to prove
  // that the menu stayed open long enough.
  std::size_t idleStep = 0;

  // The rectangle is given by its edges on the screen and turned into a size: the default 100,
  // 100, 500, 400 makes a window 400 wide and 300 high.
  BOOL make(DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, RECT rect = RECT{100, 100, 500, 400}) {
    return CreateEx(0, nullptr, "owner", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    nullptr, nullptr);
  }
  // Keeps the order of arrival and the repeats, so one comparison checks both the sequence and the
  // absence of a kind that is listed but not expected.
  std::vector<UINT> messages(const std::vector<UINT>& kinds) const {
    std::vector<UINT> found;
    for (const Logged& entry : log) {
      if (std::find(kinds.begin(), kinds.end(), entry.message) != kinds.end()) found.push_back(entry.message);
    }
    return found;
  }
  std::vector<Logged> of(UINT message) const {
    std::vector<Logged> found;
    for (const Logged& entry : log) {
      if (entry.message == message) found.push_back(entry);
    }
    return found;
  }

 protected:
  // Logging comes before the base class handles the message. Handling can send further messages,
  // for example when a system command starts a menu loop, and these must come later in the log.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_ENTERMENULOOP:
      case WM_EXITMENULOOP:
      case WM_INITMENU:
      case WM_INITMENUPOPUP:
      case WM_UNINITMENUPOPUP:
      case WM_COMMAND:
      case WM_SYSCOMMAND:
      case WM_CLOSE:
      case WM_APP: log.push_back(Logged{message, wParam, lParam, {}}); break;
      case WM_MENUSELECT: log.push_back(Logged{message, wParam, lParam, selectedText(wParam, lParam)}); break;
      case WM_ENTERIDLE:
        // Dialog boxes send WM_ENTERIDLE as well, with another wParam, hence the test for
        // MSGF_MENU. The index moves on before the step runs, so a step that leads to another idle
        // message does not start itself again. Once the steps are used up, idle messages pass
        // without effect.
        if (wParam == MSGF_MENU && idleStep < onIdle.size()) onIdle[idleStep++]();
        break;
      default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  // The low word of wParam is a position when the item opens a pop-up and a command id otherwise,
  // so the flags in the high word decide how the item is looked up.
  static std::string selectedText(WPARAM wParam, LPARAM lParam) {
    auto menu = reinterpret_cast<HMENU>(lParam);
    // The message for a closed menu has no menu handle, and its flags 0xFFFF would pass for
    // MF_POPUP, so this check has to come first.
    if (menu == nullptr) return "";
    const bool popup = (HIWORD(wParam) & MF_POPUP) != 0;
    char text[64] = "";
    GetMenuString(menu, LOWORD(wParam), text, sizeof text, popup ? MF_BYPOSITION : MF_BYCOMMAND);
    return text;
  }
};

POINT centreOf(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// The centre of a showing menu's item on the screen.
POINT itemCentre(HMENU menu, UINT position, HWND window = nullptr) {
  // Pop-up menus are asked for with a null window, a menu bar with the window that carries it. The
  // check is an EXPECT because the ASSERT macros cannot be used in a function that returns a
  // value.
  RECT rect{};
  EXPECT_TRUE(GetMenuItemRect(window, menu, position, &rect));
  return centreOf(rect);
}

// The tests call this before the menu loop starts: the keys wait in the input queue and the loop
// takes them one by one.
void pressAll(std::initializer_list<UINT> keys) {
  for (UINT key : keys) input::pressKey(key);
}

// Building and querying

TEST(MenuObjects, ItemsAreFoundByPositionOrCommandThroughSubmenus) {
  DestinationMenu made;
  struct Query {
    const char* name;
    UINT answer;
    UINT expected;
  };
  char text[32] = "";
  // The calls run while the list is built, from top to bottom, and later rows rely on earlier
  // ones: each check or enable call answers the state left by the call before it. The state of a
  // pop-up item has the submenu's item count in its high byte, here 2, next to the flags.
  const Query queries[] = {
      {"count", static_cast<UINT>(GetMenuItemCount(made.menu)), 5},
      {"id at 1", GetMenuItemID(made.menu, 1), kOpenWith},
      {"id of a pop-up item", GetMenuItemID(made.menu, 3), static_cast<UINT>(-1)},
      {"id past the end", GetMenuItemID(made.menu, 9), static_cast<UINT>(-1)},
      {"state of a greyed item", GetMenuState(made.menu, kGreyed, MF_BYCOMMAND), MF_GRAYED},
      {"state of a separator", GetMenuState(made.menu, 2, MF_BYPOSITION), MF_SEPARATOR},
      {"state of a pop-up item", GetMenuState(made.menu, 3, MF_BYPOSITION), (2u << 8) | MF_POPUP},
      {"state inside the submenu", GetMenuState(made.menu, kLpt2, MF_BYCOMMAND), MF_STRING},
      {"state of no item", GetMenuState(made.menu, 4242, MF_BYCOMMAND), static_cast<UINT>(-1)},
      {"string through the submenu",
       static_cast<UINT>(GetMenuString(made.menu, kLpt2, text, sizeof text, MF_BYCOMMAND)), 4},
      {"string length needed", static_cast<UINT>(GetMenuString(made.menu, 0, nullptr, 0, MF_BYPOSITION)), 18},
      {"string cut to the buffer", static_cast<UINT>(GetMenuString(made.menu, 0, text, 5, MF_BYPOSITION)), 4},
      {"submenu", GetSubMenu(made.menu, 3) == made.ports, 1},
      {"no submenu", GetSubMenu(made.menu, 0) == nullptr, 1},
      {"check: previously unchecked", CheckMenuItem(made.menu, kLpt1, MF_CHECKED), MF_UNCHECKED},
      {"check: previously checked", CheckMenuItem(made.menu, kLpt1, MF_UNCHECKED), MF_CHECKED},
      {"check of no item", CheckMenuItem(made.menu, 4242, MF_CHECKED), static_cast<UINT>(-1)},
      {"enable: previously greyed", static_cast<UINT>(EnableMenuItem(made.menu, kGreyed, MF_ENABLED)), MF_GRAYED},
      {"enable: previously enabled",
       static_cast<UINT>(EnableMenuItem(made.menu, 0, MF_BYPOSITION | MF_DISABLED)), MF_ENABLED},
      {"enable: previously disabled",
       static_cast<UINT>(EnableMenuItem(made.menu, 0, MF_BYPOSITION | MF_ENABLED)), MF_DISABLED},
      {"enable of no item", static_cast<UINT>(EnableMenuItem(made.menu, 4242, MF_GRAYED)), static_cast<UINT>(-1)},
  };
  for (const Query& query : queries) EXPECT_EQ(query.answer, query.expected) << query.name;
  // The last call that wrote to the buffer had room for 5 characters, so it stored four and the
  // terminator. The length query before it passed no buffer and got the full 18.
  EXPECT_STREQ(text, "&Cop");
  EXPECT_EQ(GetMenuItemCount(reinterpret_cast<HMENU>(0x4444)), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
}

TEST(MenuObjects, InsertModifyDeleteAndRemoveChangeTheItemsAndTheirSubmenus) {
  DestinationMenu made;
  ASSERT_TRUE(InsertMenu(made.menu, kLpt2, MF_BYCOMMAND | MF_STRING, 33165, "LPT3"));  // into the submenu
  // The item named by kLpt2 is in the submenu, and the new one goes in front of it: the ports now
  // read LPT1, LPT3, LPT2.
  EXPECT_EQ(GetMenuItemID(made.ports, 1), 33165u);
  ASSERT_TRUE(InsertMenu(made.menu, 0, MF_BYPOSITION | MF_STRING, 1, "first"));
  // Position -1 stands for the end of the menu.
  ASSERT_TRUE(InsertMenu(made.menu, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 2, "last"));
  EXPECT_EQ(GetMenuItemID(made.menu, 0), 1u);
  EXPECT_EQ(GetMenuItemID(made.menu, GetMenuItemCount(made.menu) - 1), 2u);
  // Modifying replaces the id along with the text and state, so the item answers to 40 afterwards
  // and no longer to kClipboard.
  ASSERT_TRUE(ModifyMenu(made.menu, kClipboard, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 40, "Renamed"));
  char text[32];
  GetMenuString(made.menu, 40, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "Renamed");
  // MF_STRING is zero, so the check mark is the one flag left in the state.
  EXPECT_EQ(GetMenuState(made.menu, 40, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_FALSE(ModifyMenu(made.menu, 4242, MF_BYCOMMAND, 41, "none"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));

  // Removing keeps the submenu, deleting destroys it; destroying a menu destroys its submenus.
  HMENU ports = made.ports;
  // The ports started at position 3 and moved up by one when "first" was inserted at 0.
  const int portsAt = 4;
  ASSERT_EQ(GetSubMenu(made.menu, portsAt), ports);
  ASSERT_TRUE(RemoveMenu(made.menu, portsAt, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(ports));
  // The removed submenu has no parent now. It is attached again as the last item so that the
  // deletion below has a submenu to destroy.
  ASSERT_TRUE(AppendMenu(made.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(ports), "again"));
  ASSERT_TRUE(DeleteMenu(made.menu, GetMenuItemCount(made.menu) - 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(ports));
  HMENU outer = CreatePopupMenu();
  HMENU inner = CreatePopupMenu();
  AppendMenu(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "inner");
  ASSERT_TRUE(DestroyMenu(outer));
  EXPECT_FALSE(IsMenu(inner));
  // The handle died with the first call, so a second destruction fails, and a dead handle is
  // refused as a submenu as well.
  EXPECT_FALSE(DestroyMenu(outer));
  EXPECT_FALSE(AppendMenu(made.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "gone"));
}

TEST(MenuObjects, RadioItemsCheckOneOfTheirRange) {
  HMENU menu = CreatePopupMenu();
  for (UINT id = 10; id < 14; ++id) AppendMenu(menu, MF_STRING, id, "choice");
  ASSERT_TRUE(CheckMenuRadioItem(menu, 10, 12, 11, MF_BYCOMMAND));
  // The second call moves the mark: 12 gets it and 11, in the same range, loses it.
  ASSERT_TRUE(CheckMenuRadioItem(menu, 10, 12, 12, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND) & MF_CHECKED, 0u);
  const UINT radio = MF_CHECKED | MFT_RADIOCHECK;
  EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND) & radio, radio);
  EXPECT_FALSE(CheckMenuRadioItem(menu, 10, 11, 13, MF_BYCOMMAND));  // outside the range
  DestroyMenu(menu);
}

// An empty last field marks an item without a submenu. The tab in the text divides the label from
// the shortcut shown beside it.
constexpr platform::MenuItemTemplate kFileItems[] = {
    {MF_STRING, 100, "&Open\tCtrl+O", {}},
    {MF_SEPARATOR, 0, "", {}},
    {MF_STRING, 101, "E&xit", {}},
};
constexpr platform::MenuItemTemplate kWindowItems[] = {
    {MF_STRING | MF_CHECKED, 32793, "Use &Tooltips", {}},
};
constexpr platform::MenuItemTemplate kBarItems[] = {
    {MF_POPUP, 0, "&File", kFileItems},
    {MF_POPUP, 0, "&Window", kWindowItems},
};
// Both templates share one set of items. The first is loaded by its number 128 or directly by
// address, the second by its name, as the window class test does.
constexpr platform::MenuTemplate kMenus[] = {{.id = 128, .name = nullptr, .items = kBarItems},
                                             {.id = 0, .name = "MainMenu", .items = kBarItems}};
constexpr platform::ResourceTable kMenuResources{.menus = kMenus};

TEST(MenuObjects, CMenuLoadsATemplateAndLendsTemporaryObjects) {
  LauncherResources resources(&kMenuResources);
  CMenu bar;
  ASSERT_TRUE(bar.LoadMenu(128));
  ASSERT_EQ(bar.GetMenuItemCount(), 2u);
  CMenu* file = bar.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  // While the temporary object lives, asking for the same handle gives the same object.
  EXPECT_EQ(CMenu::FromHandle(file->m_hMenu), file);
  CString text;
  // The length counts the ampersand and the tab: 5 for "&Open", 1 for the tab and 6 for "Ctrl+O"
  // make 12.
  EXPECT_EQ(file->GetMenuString(0, text, MF_BYPOSITION), 12);
  EXPECT_EQ(text, CString("&Open\tCtrl+O"));
  EXPECT_EQ(file->GetMenuState(1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(bar.GetMenuState(32793, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  // The handle is copied out first, because `file` must not be used once the temporary objects
  // have been released.
  HMENU fileHandle = file->m_hMenu;
  AfxUnlockTempMaps();  // the temporary object goes, the menu stays
  EXPECT_TRUE(IsMenu(fileHandle));
  HMENU barHandle = bar.m_hMenu;
  {
    CMenu borrowed;
    borrowed.Attach(barHandle);
    EXPECT_EQ(CMenu::FromHandle(barHandle), &borrowed);
    // Without this the destructor of `borrowed` would destroy a menu that `bar` still uses.
    borrowed.Detach();
  }
  EXPECT_TRUE(IsMenu(barHandle));
  bar.DestroyMenu();
  EXPECT_FALSE(IsMenu(fileHandle));
  EXPECT_FALSE(CMenu().LoadMenu(999));
}

// TrackPopupMenu

class PopupMenus : public ::testing::Test {
 protected:
  // The key tests depend on the focus, since keys go to the window that has it.
  void SetUp() override {
    ASSERT_TRUE(owner.make());
    ASSERT_TRUE(input::waitUntilIdle());
    ASSERT_EQ(GetFocus(), owner.m_hWnd);
  }
  // Returns only when the menu has closed, so keys or idle steps must be prepared beforehand. With
  // TPM_RETURNCMD the result is the chosen id, or 0 for none; without it, the result only tells
  // success and the command is posted to the owner.
  UINT track(UINT flags = TPM_LEFTALIGN | TPM_RETURNCMD) {
    return static_cast<UINT>(TrackPopupMenu(made.menu, flags, 300, 200, 0, owner.m_hWnd, nullptr));
  }
  MenuOwner owner;
  DestinationMenu made;
};

TEST_F(PopupMenus, KeysWalkIntoTheSubmenuAndEnterPostsTheCommandAfterTheNotifications) {
  pressAll({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
  owner.PostMessage(WM_APP);  // other messages flow while the menu runs
  EXPECT_TRUE(track(TPM_LEFTALIGN));
  // The posted WM_APP is handled before the first waiting key. The three Downs select positions 0,
  // 1 and 3, passing over the separator. Right opens the ports and selects LPT1, and the last Down
  // selects LPT2. Enter closes both pop-ups, and one more WM_MENUSELECT reports the closing.
  // WM_COMMAND is among the kinds asked for, so its absence is checked too.
  const std::vector<UINT> expected = {WM_ENTERMENULOOP,   WM_INITMENU,        WM_INITMENUPOPUP,   WM_APP,
                                      WM_MENUSELECT,
                                      WM_MENUSELECT,      WM_MENUSELECT,      WM_INITMENUPOPUP,   WM_MENUSELECT,
                                      WM_MENUSELECT,      WM_UNINITMENUPOPUP, WM_UNINITMENUPOPUP, WM_MENUSELECT,
                                      WM_EXITMENULOOP};
  EXPECT_EQ(owner.messages({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_UNINITMENUPOPUP,
                            WM_EXITMENULOOP, WM_COMMAND, WM_APP}),
            expected);
  auto popups = owner.of(WM_INITMENUPOPUP);
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0].wParam, reinterpret_cast<WPARAM>(made.menu));
  EXPECT_EQ(popups[1].wParam, reinterpret_cast<WPARAM>(made.ports));
  EXPECT_EQ(popups[1].lParam, MAKELPARAM(3, FALSE));  // its index in the parent, not the system menu
  auto selects = owner.of(WM_MENUSELECT);
  ASSERT_EQ(selects.size(), 6u);
  const std::vector<std::string> texts = {"&Copy to Clipboard", "&Open Report With...", "Print to &LPT Port",
                                          "LPT1", "LPT2", ""};
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(selects[i].text, texts[i]) << i;
  // An item that opens a pop-up is reported by its position, a command by its id.
  EXPECT_EQ(selects[2].wParam, MAKEWPARAM(3, MF_POPUP | MF_HILITE));
  EXPECT_EQ(selects[4].wParam, MAKEWPARAM(kLpt2, MF_HILITE));
  EXPECT_EQ(selects[4].lParam, reinterpret_cast<LPARAM>(made.ports));
  // Flags of 0xFFFF together with a null menu mean that the menu has closed.
  EXPECT_EQ(selects[5].wParam, MAKEWPARAM(0, 0xFFFF));
  EXPECT_EQ(selects[5].lParam, 0);
  EXPECT_TRUE(owner.of(WM_COMMAND).empty());  // posted, not sent
  ASSERT_TRUE(input::waitUntilIdle());
  auto commands = owner.of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  // A high word of 0 marks a command that comes from a menu.
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(kLpt2, 0));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(platform::inMenuLoop());
}

TEST_F(PopupMenus, EscapeLeavesTheSubmenuFirstThenTheMenuChoosingNothing) {
  // With nothing selected, Up starts at the last item, the greyed one, and then reaches the ports.
  // Right selects LPT1, and the first Escape returns to the ports without a new notification. Up
  // then passes over the separator to position 1, and the second Escape closes the menu.
  pressAll({VK_UP, VK_UP, VK_RIGHT, VK_ESCAPE, VK_UP, VK_ESCAPE});
  EXPECT_EQ(track(), 0u);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_TRUE(owner.of(WM_COMMAND).empty());
  auto selects = owner.of(WM_MENUSELECT);
  ASSERT_EQ(selects.size(), 5u);  // the greyed item, the ports, the first port, the second command, closed
  EXPECT_EQ(selects[0].wParam, MAKEWPARAM(kGreyed, MF_GRAYED | MF_HILITE));
  EXPECT_EQ(selects.back().wParam, MAKEWPARAM(0, 0xFFFF));
}

TEST_F(PopupMenus, MnemonicsChooseAndGreyedItemsAreNeverChosen) {
  struct Case {
    const char* name;
    std::vector<UINT> keys;
    UINT chosen;
  };
  // Each list ends with a key that closes the menu, since tracking returns only then. The greyed
  // item needs Escape for that because Enter leaves the menu open.
  const Case cases[] = {
      {"a mnemonic chooses its item", {'O'}, kOpenWith},
      {"the mnemonic opens the submenu, Enter takes its first item", {'L', VK_RETURN}, kLpt1},
      {"a greyed item is selected, not chosen", {'G', VK_RETURN, VK_ESCAPE}, 0},
      {"no item takes 'q': a beep, the menu stays", {'Q', 'C'}, kClipboard},
  };
  for (const Case& c : cases) {
    for (UINT key : c.keys) input::pressKey(key);
    EXPECT_EQ(track(), c.chosen) << c.name;
  }
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_TRUE(owner.of(WM_COMMAND).empty());  // TPM_RETURNCMD posts nothing
}

TEST_F(PopupMenus, TheMouseOpensTheSubmenuByHoverAndAClickChoosesIt) {
  // The second step can find the port's rectangle only because the hover from the first has opened
  // the submenu by then.
  owner.onIdle = {
      [&] { input::moveMouse(itemCentre(made.menu, 3)); },
      [&] { input::click(itemCentre(made.ports, 1)); },
  };
  EXPECT_EQ(track(), kLpt2);
  auto selects = owner.of(WM_MENUSELECT);
  // The ports, LPT2 and the closing: a submenu opened by hovering starts with nothing selected, so
  // LPT1 is not reported.
  ASSERT_EQ(selects.size(), 3u);
  EXPECT_EQ(selects[0].wParam, MAKEWPARAM(3, MF_POPUP | MF_HILITE | MF_MOUSESELECT));
  EXPECT_EQ(selects[1].text, "LPT2");
  EXPECT_EQ(HIWORD(selects[1].wParam) & MF_MOUSESELECT, static_cast<UINT>(MF_MOUSESELECT));
}

TEST_F(PopupMenus, AClickOnAGreyedItemDoesNothingAndAClickElsewhereCloses) {
  owner.onIdle = {
      [&] { input::click(itemCentre(made.menu, 4)); },
      [&] { input::click(POINT{20, 20}); },
  };
  EXPECT_EQ(track(), 0u);
  // The second step ran, which shows that the click on the greyed item left the menu open.
  EXPECT_EQ(owner.idleStep, 2u);
  EXPECT_EQ(owner.of(WM_MENUSELECT).back().wParam, MAKEWPARAM(0, 0xFFFF));
}

TEST_F(PopupMenus, ThePopupShowsItsSelectionInTheHighlightColour) {
  // The colours are kept here because the pop-up's window is gone when tracking returns.
  COLORREF selectedPixel = 0;
  COLORREF otherPixel = 0;
  owner.onIdle = {
      [&] { input::pressKey(VK_DOWN); },
      [&] {
        // Left of the texts, in the check-mark column.
        POINT first = itemCentre(made.menu, 0);
        POINT second = itemCentre(made.menu, 1);
        RECT item;
        GetMenuItemRect(nullptr, made.menu, 0, &item);
        // The menu gives no window handle of its own, so the window is found from a point inside
        // the first item.
        HWND popup = WindowFromPoint(first);
        RECT rect;
        GetWindowRect(popup, &rect);
        dialogtest::WindowImage image(popup);
        // Item rectangles are in screen coordinates and the image starts at the window's corner,
        // so the corner is subtracted. With an item at 303 in a window at 300, x becomes 303 + 4 -
        // 300 = 7.
        selectedPixel = image.at(item.left + 4 - rect.left, first.y - rect.top);
        otherPixel = image.at(item.left + 4 - rect.left, second.y - rect.top);
        input::pressKey(VK_ESCAPE);
      },
  };
  track();
  EXPECT_EQ(selectedPixel, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(otherPixel, GetSysColor(COLOR_MENU));
}

// The menu bar

class MenuBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.make(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
    RECT before;
    owner.GetClientRect(&before);
    ASSERT_TRUE(bar.LoadMenuIndirect(&kMenus[0]));
    ASSERT_TRUE(owner.SetMenu(&bar));
    RECT after;
    owner.GetClientRect(&after);
    // The bar takes its height from the client area; the window's outer size stays the same.
    EXPECT_EQ(before.bottom - after.bottom, platform::metrics::kMenuBar);
    EXPECT_EQ(owner.GetMenu()->m_hMenu, bar.m_hMenu);
    ASSERT_TRUE(input::waitUntilIdle());
  }
  void TearDown() override {
    owner.DestroyWindow();  // the window's menu goes with it
    // Detaching also keeps the destructor of `bar` from destroying a menu that has already gone.
    EXPECT_FALSE(IsMenu(bar.Detach()));
  }
  std::vector<WPARAM> commands() const {
    std::vector<WPARAM> ids;
    for (const Logged& entry : owner.of(WM_COMMAND)) ids.push_back(entry.wParam);
    return ids;
  }
  MenuOwner owner;
  CMenu bar;
};

TEST_F(MenuBar, AltAndALetterOpenThePopupAndItsMnemonicPostsTheCommand) {
  // Alt+F opens the File pop-up by its mnemonic, and X then picks "E&xit", command 101.
  input::pressKey('F', input::kAlt);
  input::pressKey('X');
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(commands(), std::vector<WPARAM>{MAKEWPARAM(101, 0)});
  auto popups = owner.of(WM_INITMENUPOPUP);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].lParam, MAKELPARAM(0, FALSE));
  // WM_INITMENU names the whole bar, while WM_INITMENUPOPUP is about the single pop-up.
  EXPECT_EQ(owner.of(WM_INITMENU).at(0).wParam, reinterpret_cast<WPARAM>(bar.m_hMenu));

  // Alt alone selects the bar; Right, Down and Enter take the other pop-up's first item.
  owner.log.clear();
  input::pressKey(VK_MENU);
  pressAll({VK_RIGHT, VK_DOWN, VK_RETURN});
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(commands(), std::vector<WPARAM>{MAKEWPARAM(32793, 0)});
  // Alt put the selection on File, position 0, before Right moved it to Window. The mouse flag is
  // missing because a key made the selection.
  EXPECT_EQ(owner.of(WM_MENUSELECT).at(0).wParam, MAKEWPARAM(0, MF_POPUP | MF_HILITE));
}

TEST_F(MenuBar, AClickOnTheBarOpensItsPopupAndAClickOnAnItemChoosesIt) {
  HMENU file = bar.GetSubMenu(0)->m_hMenu;
  // The step is set before the click on the bar, since the menu loop runs inside the wait that
  // follows.
  owner.onIdle = {[&] { input::click(itemCentre(file, 0)); }};
  input::click(itemCentre(bar.m_hMenu, 0, owner.m_hWnd));
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(commands(), std::vector<WPARAM>{MAKEWPARAM(100, 0)});
  EXPECT_EQ(owner.idleStep, 1u);
}

TEST(ClassMenu, ATopLevelWindowWithoutAMenuGetsItsClasssMenu) {
  LauncherResources resources(&kMenuResources);
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = &DefWindowProc;
  windowClass.hInstance = resources.module();
  windowClass.lpszClassName = "WithMenu";
  // The template is called "MainMenu": resource names are matched without regard to case.
  windowClass.lpszMenuName = "mainmenu";
  ASSERT_NE(RegisterClass(&windowClass), 0);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  HWND window = CreateWindowEx(0, "WithMenu", "", style, 0, 0, 300, 200, nullptr, nullptr, resources.module(), nullptr);
  HMENU menu = GetMenu(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  RECT client;
  GetClientRect(window, &client);
  RECT frame{0, 0, 0, 0};
  // Adjusting an empty rectangle leaves the thickness of the frame, caption and, because of TRUE,
  // the menu bar. What remains of the 200 is the client height.
  AdjustWindowRect(&frame, style, TRUE);
  EXPECT_EQ(client.bottom, 200 - (frame.bottom - frame.top));
  HMENU own = CreateMenu();
  // A menu passed at creation takes the place of the class's menu.
  HWND given = CreateWindowEx(0, "WithMenu", "", style, 0, 0, 300, 200, nullptr, own, resources.module(), nullptr);
  EXPECT_EQ(GetMenu(given), own);
  DestroyWindow(given);
  DestroyWindow(window);
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(IsMenu(own));
  // The class can be unregistered only after its windows have been destroyed.
  UnregisterClass("WithMenu", resources.module());
}

// The system menu

TEST(SystemMenu, ItsItemsFollowTheWindowsStyle) {
  struct Case {
    const char* name;
    DWORD style;
    std::vector<UINT> ids;
  };
  // A 0 in the lists is the separator above Close, because a separator's id is 0.
  const Case cases[] = {
      {"a fixed pop-up", WS_POPUP | WS_CAPTION | WS_SYSMENU, {SC_MOVE, 0, SC_CLOSE}},
      {"an overlapped window with both boxes", WS_OVERLAPPEDWINDOW,
       {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}},
      {"a sizable pop-up", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, {SC_MOVE, SC_SIZE, 0, SC_CLOSE}},
  };
  for (const Case& c : cases) {
    MenuOwner window;
    ASSERT_TRUE(window.make(c.style));
    CMenu* system = window.GetSystemMenu(FALSE);
    ASSERT_NE(system, nullptr);
    std::vector<UINT> ids;
    for (UINT i = 0; i < system->GetMenuItemCount(); ++i) ids.push_back(system->GetMenuItemID(static_cast<int>(i)));
    EXPECT_EQ(ids, c.ids) << c.name;
    EXPECT_EQ(window.GetSystemMenu(FALSE)->m_hMenu, system->m_hMenu);  // one copy per window
    // TRUE discards the window's own copy and answers null, so the handle taken earlier is no
    // longer a menu.
    EXPECT_EQ(window.GetSystemMenu(TRUE), nullptr);
    EXPECT_FALSE(IsMenu(system->m_hMenu));
  }
}

TEST(SystemMenu, AGreyedCloseStopsTheCloseBoxAltF4AndTheMenusCloseItem) {
  MenuOwner window;
  ASSERT_TRUE(window.make());
  ASSERT_TRUE(input::waitUntilIdle());
  HMENU system = ::GetSystemMenu(window.m_hWnd, FALSE);
  EXPECT_EQ(EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  RECT rect;
  window.GetWindowRect(&rect);
  const int frame = platform::metrics::kFixedFrame;
  // Counted inwards from the top right corner: past the frame and a gap of 2, then half a button.
  // With a right edge of 500, a frame of 3 and a button 18 wide, x would be 500 - 3 - 2 - 9 = 486.
  const POINT closeBox{rect.right - frame - 2 - platform::metrics::kCaptionButton / 2,
                       rect.top + frame + platform::metrics::kCaption / 2};
  // Makes sure that the point really is on the close box; a click that missed it would also leave
  // the window open and prove nothing.
  ASSERT_EQ(window.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(closeBox.x, closeBox.y)), HTCLOSE);
  input::click(closeBox);
  input::pressKey(VK_F4, input::kAlt);
  input::pressKey(VK_SPACE, input::kAlt);  // the system menu: its Close is greyed
  // The mnemonic C finds the greyed Close and chooses nothing, so Escape is needed to leave the
  // system menu.
  pressAll({'C', VK_ESCAPE});
  ASSERT_TRUE(input::waitUntilIdle());
  ASSERT_TRUE(IsWindow(window.m_hWnd));
  EXPECT_TRUE(window.of(WM_CLOSE).empty());
  EXPECT_TRUE(window.of(WM_SYSCOMMAND).empty() ||
              std::none_of(window.log.begin(), window.log.end(), [](const Logged& e) {
                // The system uses the low four bits of the command itself, so they are masked off
                // before comparing. Other system commands may be in the log, such as the one that
                // opens the menu by key.
                return e.message == WM_SYSCOMMAND && (e.wParam & 0xFFF0) == SC_CLOSE;
              }));
  auto popups = window.of(WM_INITMENUPOPUP);
  // Only Alt+Space opened a menu. The TRUE in the high word of lParam marks it as the system menu.
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].lParam, MAKELPARAM(0, TRUE));

  // Enabled again, the system menu's Close closes the window.
  EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  input::pressKey(VK_SPACE, input::kAlt);
  input::pressKey('C');
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_FALSE(IsWindow(window.m_hWnd));
  // The window's copy of the system menu goes with the window.
  EXPECT_FALSE(IsMenu(system));
}

}  // namespace
