// Windows: creation and destruction order, WM_CREATE failing, the tree and z-order, classes per module.
#include <gtest/gtest.h>

#include "platform/core/lasterror.h"
#include "platform/win/defwindowproc.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "tests/platform/win/spy.h"

using wintest::Spy;

namespace {

// The trace filter for creation and destruction. Other messages that a window receives along the
// way are left out of the comparison, so the expected lists hold just these.
const std::vector<UINT> kLife = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_DESTROY, WM_NCDESTROY, WM_PARENTNOTIFY};

// Builds a chain of three windows and checks the message order on the way up and on the way down,
// then that the handles are dead.
TEST(WindowLifeCycle, CreationAndDestructionSendTheirMessagesInWindowsOrder) {
  Spy spy;
  HWND top = spy.create("top", WS_OVERLAPPEDWINDOW, RECT{10, 10, 310, 210});
  HWND child = spy.create("child", WS_CHILD | WS_VISIBLE, RECT{5, 5, 105, 55}, top, 7);
  HWND grandchild = spy.create("grand", WS_CHILD | WS_VISIBLE, RECT{1, 1, 11, 11}, child, 8);
  ASSERT_NE(grandchild, nullptr);
  // A new child is reported to its parent by WM_PARENTNOTIFY, and the report climbs further: the
  // grandchild's creation reaches first "child" and then "top". The top window has no parent, so
  // its own creation adds no such entry.
  EXPECT_EQ(spy.trace(kLife), (std::vector<std::string>{
                                  "top:WM_NCCREATE", "top:WM_CREATE", "top:WM_SIZE", "top:WM_MOVE",
                                  "child:WM_NCCREATE", "child:WM_CREATE", "child:WM_SIZE", "child:WM_MOVE",
                                  "top:WM_PARENTNOTIFY", "grand:WM_NCCREATE", "grand:WM_CREATE", "grand:WM_SIZE",
                                  "grand:WM_MOVE", "child:WM_PARENTNOTIFY", "top:WM_PARENTNOTIFY"}));
  spy.clear();
  EXPECT_TRUE(DestroyWindow(top));
  // WM_DESTROY runs from the parent down and WM_NCDESTROY from the innermost window up. A window
  // can thus still reach its children in WM_DESTROY, but they are gone by its own WM_NCDESTROY.
  EXPECT_EQ(spy.trace({WM_DESTROY, WM_NCDESTROY}),
            (std::vector<std::string>{"top:WM_DESTROY", "child:WM_DESTROY", "grand:WM_DESTROY", "grand:WM_NCDESTROY",
                                      "child:WM_NCDESTROY", "top:WM_NCDESTROY"}));
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_FALSE(DestroyWindow(top));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// Kept at file scope because the messages arrive inside CreateWindowEx, before the caller has a
// handle to attach anything to. Nothing empties it, so a second test using this procedure would
// have to clear it first.
std::vector<UINT> refusedMessages;

// Records each message before deciding on it, so the refused WM_CREATE appears in the list too.
// Only WM_CREATE is refused; the rest, WM_NCCREATE included, get the default answer.
LRESULT refusingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  refusedMessages.push_back(message);
  if (message == WM_CREATE) return -1;
  return DefWindowProc(window, message, wParam, lParam);
}

TEST(WindowLifeCycle, CreateAnsweringMinusOneFailsTheCreationAndDestroysTheWindow) {
  WNDCLASS wc{0, &refusingProcedure, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Refuses"};
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND failed = CreateWindowEx(0, "Refuses", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(failed, nullptr);
  std::vector<UINT> life;
  for (UINT m : refusedMessages) {
    // WM_SIZE is let through the filter to prove its absence: the first size is told only after
    // WM_CREATE has succeeded.
    if (m == WM_CREATE || m == WM_DESTROY || m == WM_NCDESTROY || m == WM_SIZE) life.push_back(m);
  }
  EXPECT_EQ(life, (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_TRUE(UnregisterClass("Refuses", nullptr));  // no window of the class is left
}

TEST(WindowLifeCycle, NewChildrenGoToTheBottomOfTheZOrderWhichIsTheTabOrder) {
  Spy spy;
  HWND top = spy.create("top", WS_POPUP, RECT{0, 0, 200, 200});
  HWND a = spy.create("a", WS_CHILD, RECT{0, 0, 10, 10}, top, 1);
  HWND b = spy.create("b", WS_CHILD, RECT{0, 0, 10, 10}, top, 2);
  HWND c = spy.create("c", WS_CHILD, RECT{0, 0, 10, 10}, top, 3);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
  // Turns a, b, c into c, a, b. The zeros are no position or size, as the two flags make the call
  // ignore them.
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The second argument is the window that will come directly before the moved one, so a goes
  // behind b and the order becomes c, b, a.
  SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  // Looking up by control id does not depend on the order, so b is found as before the moves.
  EXPECT_EQ(GetDlgItem(top, 2), b);
  EXPECT_EQ(GetDlgCtrlID(b), 2);
  EXPECT_EQ(GetDlgItem(top, 9), nullptr);
  EXPECT_EQ(GetParent(b), top);
  EXPECT_TRUE(IsChild(top, b));
  EXPECT_EQ(GetAncestor(b, GA_ROOT), top);
}

TEST(WindowLifeCycle, OwnedPopupsStayAboveTheirOwnerAndGoWithIt) {
  Spy spy;
  HWND owner = spy.create("owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  // For a pop-up the parent argument names the owner: the window stays top-level, and its
  // rectangle is in screen coordinates.
  HWND owned = spy.create("owned", WS_POPUP | WS_VISIBLE, RECT{20, 20, 80, 80}, owner);
  HWND other = spy.create("other", WS_POPUP | WS_VISIBLE, RECT{40, 40, 120, 120});
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owned), owner);  // GetParent answers a pop-up's owner
  EXPECT_EQ(GetTopWindow(nullptr), other);
  // Activating the owner raises it above "other", and its owned pop-up goes up with it. The order
  // is now owned, owner, other.
  SetActiveWindow(owner);
  EXPECT_EQ(GetTopWindow(nullptr), owned);
  EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
  spy.clear();
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(owned));
  // An owned pop-up gets its WM_DESTROY before the owner does, the reverse of the parent-first
  // order for children.
  EXPECT_EQ(spy.trace({WM_DESTROY}), (std::vector<std::string>{"owned:WM_DESTROY", "owner:WM_DESTROY"}));
  EXPECT_TRUE(IsWindow(other));
}

TEST(WindowLifeCycle, ClassesBelongToTheirModuleAndLeaveWithIt) {
  // The two module handles are plain made-up numbers. They only need to differ, since they serve
  // as part of the key under which a class is found.
  auto module = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x5000));
  auto other = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x6000));
  // The extra window bytes of sizeof(LONG_PTR) give each window the slot at offset 0 that is
  // written and read back below.
  WNDCLASS wc{0, &DefWindowProc, 0, sizeof(LONG_PTR), module, nullptr, nullptr, nullptr, nullptr, "ModuleClass"};
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // The class exists, but under the other module, so the lookup fails. The same lower-case name
  // succeeds with the right module next, which shows that case plays no part.
  EXPECT_EQ(CreateWindowEx(0, "moduleclass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, other, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  HWND window = CreateWindowEx(0, "moduleclass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, module, nullptr);
  ASSERT_NE(window, nullptr);
  SetWindowLongPtr(window, 0, 0x1234);
  EXPECT_EQ(GetWindowLongPtr(window, 0), 0x1234);
  EXPECT_FALSE(UnregisterClass("ModuleClass", module));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  // Answers how many classes were removed: 0 while a window of the class lives, 1 once it is
  // destroyed.
  EXPECT_EQ(platform::unregisterModuleClasses(module), 0);
  DestroyWindow(window);
  EXPECT_EQ(platform::unregisterModuleClasses(module), 1);
  EXPECT_FALSE(GetClassInfo(module, "ModuleClass", &wc));
}

TEST(WindowLifeCycle, MessagesForADestroyedWindowAreDropped) {
  Spy spy;
  HWND gone = spy.create("gone", WS_POPUP, RECT{0, 0, 10, 10});
  HWND stays = spy.create("stays", WS_POPUP, RECT{0, 0, 10, 10});
  PostMessage(gone, WM_USER, 1, 0);
  PostMessage(stays, WM_USER, 2, 0);
  // The posts for the two windows are interleaved, so dropping those of the destroyed window must
  // pick them out around the one that stays.
  PostMessage(gone, WM_USER, 3, 0);
  DestroyWindow(gone);
  spy.clear();
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  auto delivered = spy.log({WM_USER});
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].window, "stays");
  // With the handle dead, sending answers 0 and posting reports failure.
  EXPECT_EQ(SendMessage(gone, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessage(gone, WM_USER, 0, 0));
}

TEST(WindowLifeCycle, WindowTextGoesThroughTheTextMessages) {
  Spy spy;
  HWND window = spy.create("titled", WS_POPUP, RECT{0, 0, 10, 10});
  char buffer[8];
  EXPECT_EQ(GetWindowText(window, buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "titled");
  SetWindowText(window, "a longer text");
  EXPECT_EQ(GetWindowTextLength(window), 13);
  // The size counts the terminating null, so 5 leaves room for four characters, and the answer is
  // the number copied, not the full length of 13.
  EXPECT_EQ(GetWindowText(window, buffer, 5), 4);
  EXPECT_STREQ(buffer, "a lo");
}

}  // namespace
