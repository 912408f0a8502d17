// CWnd: message maps with argument cracking, command and notification routing, reflection to the control,
// objects that delete themselves, subclassing with Default, the pre-translation chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/cdc.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/cwnd.h"
#include "platform/win/defwindowproc.h"
#include "platform/win/dialog.h"
#include "platform/win/msgqueue.h"

namespace {

// Handlers append one line each and the tests compare the whole vector, so a wrong order, a
// missing call and an extra call all show. It lives longer than a single test, so each user clears
// it before the part it wants to check.
std::vector<std::string> calls;

class Parent : public CWnd {
 public:
  LRESULT lastNotifyResult = -1;

 protected:
  int OnCreate(LPCREATESTRUCT cs) {
    // The window name is joined to a std::string, so this window must be created with a non-null
    // name.
    calls.push_back(std::string("create ") + cs->lpszName);
    // The base class's answer becomes the answer to WM_CREATE; an answer of -1 would refuse the
    // window, as Refusing does below.
    return CWnd::OnCreate(cs);
  }
  void OnSize(UINT type, int cx, int cy) {
    calls.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  void OnLButtonDown(UINT flags, CPoint point) {
    calls.push_back("down " + std::to_string(flags) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
  void OnKeyDown(UINT key, UINT repeat, UINT flags) {
    calls.push_back("key " + std::to_string(key) + " " + std::to_string(repeat) + " " + std::to_string(flags));
  }
  // Adding the two parameters shows that both arrive uncracked: 40 and 2 come back as 42.
  LRESULT OnPrivate(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + static_cast<WPARAM>(lParam)); }
  void OnOK() { calls.push_back("ok"); }
  void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
  void OnChange() { calls.push_back("parent change"); }
  // What is stored in the result is what the sender of WM_NOTIFY gets back. The parent stores 5
  // and the reflecting control 9, so the number alone tells which of them answered.
  void OnClick(NMHDR* header, LRESULT* result) {
    calls.push_back("parent notify " + std::to_string(header->idFrom));
    *result = 5;
  }
  // FALSE means "not handled", so the routing goes on looking after this call. No other entry
  // takes 300, which is why the sender gets 0 although the call is logged.
  BOOL OnCommandEx(UINT id) {
    calls.push_back("ex " + std::to_string(id));
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

#define WM_PRIVATE (WM_APP + 5)
#define ID_CONTROL 100
#define ID_REFLECTING 101
#define EN_CHANGED_TEST 0x0300
#define CODE_PASSES_ON 0x0400

// The parent has entries for ID_REFLECTING as well as ID_CONTROL. Without them a missing "parent
// change" would prove nothing; with them it shows that the control took the notification before
// the parent's map was used.
BEGIN_MESSAGE_MAP(Parent, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_PRIVATE, OnPrivate)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND_RANGE(200, 210, OnRange)
  ON_CONTROL(EN_CHANGED_TEST, ID_CONTROL, OnChange)
  ON_CONTROL(EN_CHANGED_TEST, ID_REFLECTING, OnChange)
  ON_CONTROL(CODE_PASSES_ON, ID_REFLECTING, OnChange)
  ON_NOTIFY(NM_CLICK, ID_CONTROL, OnClick)
  ON_NOTIFY(NM_CLICK, ID_REFLECTING, OnClick)
  ON_COMMAND_EX(300, OnCommandEx)
END_MESSAGE_MAP()

// A control that handles its own notifications (reflection).
class Reflecting : public CWnd {
 protected:
  void OnChange() { calls.push_back("child change"); }
  // The _EX form lets the handler choose: TRUE would end the routing here, while FALSE sends the
  // same notification on to the parent's own entry.
  BOOL OnPassesOn() {
    calls.push_back("child passes on");
    return FALSE;
  }
  void OnClick(NMHDR*, LRESULT* result) {
    calls.push_back("child notify");
    *result = 9;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Reflecting, CWnd)
  ON_CONTROL_REFLECT(EN_CHANGED_TEST, OnChange)
  ON_CONTROL_REFLECT_EX(CODE_PASSES_ON, OnPassesOn)
  ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
END_MESSAGE_MAP()

class SelfDeleting : public CWnd {
 public:
  // The flag must outlive the object, because the destructor writes through this pointer.
  explicit SelfDeleting(bool* deleted) : deleted_(deleted) {}
  ~SelfDeleting() override { *deleted_ = true; }

 protected:
  // This runs once the window is gone, so the object must come from new, and no member may be
  // touched after the delete, here or in the handlers still on the stack.
  void PostNcDestroy() override { delete this; }
  void OnClose() { DestroyWindow(); }  // the object is gone when this returns
  DECLARE_MESSAGE_MAP()

 private:
  bool* deleted_;
};

BEGIN_MESSAGE_MAP(SelfDeleting, CWnd)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

class CWndTest : public ::testing::Test {
 protected:
  // The log is cleared before the window is made, so the entries from WM_CREATE and WM_SIZE are
  // still there when a test body starts. A failed creation is fatal and skips the body.
  void SetUp() override {
    calls.clear();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  }
  // Each test gets a new fixture and so a new parent, which outlives the controls declared in the
  // test body.
  Parent parent;
};

// MK_LBUTTON is 1 and MK_SHIFT is 4, giving flags 5. In 0x003C0001 the low word is the repeat
// count 1 and the high word 0x3C is 60; VK_F2 is 113.
TEST_F(CWndTest, HandlersGetTheirArgumentsCracked) {
  EXPECT_EQ(calls.front(), "create parent");
  // A popup without border or caption has a client area as large as the window, so the full 200 by
  // 100 arrives; type 0 is SIZE_RESTORED.
  EXPECT_EQ(calls[1], "size 0 200x100");
  calls.clear();
  // The negative x travels as the low word 0xFFFD and must be sign-extended when cracked; read as
  // unsigned it would be logged as 65533.
  parent.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 40));
  parent.SendMessage(WM_KEYDOWN, VK_F2, static_cast<LPARAM>(0x003C0001));
  EXPECT_EQ(calls, (std::vector<std::string>{"down 5 -3,40", "key 113 1 60"}));
  EXPECT_EQ(parent.SendMessage(WM_PRIVATE, 40, 2), 42);
  EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_hWnd), &parent);
  // For a window with a permanent object, FromHandle gives that same object and not a temporary
  // one.
  EXPECT_EQ(CWnd::FromHandle(parent.m_hWnd), &parent);
}

TEST_F(CWndTest, CommandsAndNotificationsFindTheirEntriesAndControlsHandleTheirOwnFirst) {
  CWnd plain;
  Reflecting reflecting;
  ASSERT_TRUE(plain.Create(nullptr, "plain", WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, ID_CONTROL));
  ASSERT_TRUE(reflecting.Create(nullptr, "reflecting", WS_VISIBLE, RECT{20, 0, 30, 10}, &parent, ID_REFLECTING));
  calls.clear();
  // Builds WM_COMMAND as a control or menu would: id in the low word, code in the high word,
  // sender in lParam. A null sender leaves no control to reflect to.
  auto command = [&](int id, int code, HWND from) {
    return parent.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(from));
  };
  command(IDOK, BN_CLICKED, plain.m_hWnd);  // a button click is CN_COMMAND
  command(205, 0, nullptr);                // a menu command in the range
  command(ID_CONTROL, EN_CHANGED_TEST, plain.m_hWnd);
  command(ID_REFLECTING, EN_CHANGED_TEST, reflecting.m_hWnd);  // the control takes it: the parent never sees it
  command(ID_REFLECTING, CODE_PASSES_ON, reflecting.m_hWnd);   // _EX answering FALSE: the parent too
  EXPECT_EQ(command(300, 0, nullptr), 0);  // ON_COMMAND_EX answering FALSE leaves it unhandled
  EXPECT_EQ(command(999, 0, nullptr), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"ok", "range 205", "parent change", "child change", "child passes on",
                                             "parent change", "ex 300"}));
  calls.clear();
  NMHDR header{plain.m_hWnd, ID_CONTROL, NM_CLICK};
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, ID_CONTROL, reinterpret_cast<LPARAM>(&header)), 5);
  NMHDR reflected{reflecting.m_hWnd, ID_REFLECTING, NM_CLICK};
  // The parent's entry for the same id would have answered 5 and logged "parent notify 101".
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, ID_REFLECTING, reinterpret_cast<LPARAM>(&reflected)), 9);
  EXPECT_EQ(calls, (std::vector<std::string>{"parent notify 100", "child notify"}));
}

TEST_F(CWndTest, AnObjectMayDeleteItselfInItsOwnHandler) {
  bool deleted = false;
  // Allocated with new because PostNcDestroy deletes it; nothing here may delete it again.
  auto* window = new SelfDeleting(&deleted);
  ASSERT_TRUE(window->CreateEx(0, nullptr, "self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // The handle is copied now, since the object cannot be asked for it after WM_CLOSE.
  HWND handle = window->m_hWnd;
  ::SendMessage(handle, WM_CLOSE, 0, 0);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
}

class Refusing : public CWnd {
 public:
  bool postNcDestroy = false;

 protected:
  // Answering -1 makes CreateEx fail, and the window's destruction still reaches PostNcDestroy.
  int OnCreate(LPCREATESTRUCT) { return -1; }
  // Only sets a flag and does not delete, because the test keeps this object on the stack and
  // reads it afterwards.
  void PostNcDestroy() override { postNcDestroy = true; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Refusing, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(CWndTest, AFailedCreationDetachesAndCallsPostNcDestroy) {
  Refusing refusing;
  EXPECT_FALSE(refusing.CreateEx(0, nullptr, "refused", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_TRUE(refusing.postNcDestroy);
  EXPECT_EQ(refusing.m_hWnd, nullptr);
}

// Handlers that give up with a framework exception: a user exception, or a file exception.
class Abandoning : public CWnd {
 public:
  bool failCreate = false;
  int handled = 0;

 protected:
  int OnCreate(LPCREATESTRUCT cs) {
    if (failCreate) AfxThrowUserException();
    return CWnd::OnCreate(cs);
  }
  LRESULT OnUser(WPARAM wParam, LPARAM) {
    // Counted before either throw, so abandoned messages count too and three sends give 3.
    ++handled;
    if (wParam == 1) AfxThrowUserException();
    if (wParam == 2) AfxThrowFileException(CFileException::fileNotFound);
    return 7;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Abandoning, CWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_USER, OnUser)
END_MESSAGE_MAP()

TEST_F(CWndTest, AFrameworkExceptionAbandonsItsMessageAndTheWindowGoesOn) {
  Abandoning window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "abandoning", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // The exception stops inside the framework: the sender gets 0 and no exception passes through
  // SendMessage. The later send answering 7 shows that the window still works.
  EXPECT_EQ(window.SendMessage(WM_USER, 1), 0);
  EXPECT_EQ(window.SendMessage(WM_USER, 2), 0);
  EXPECT_EQ(window.SendMessage(WM_USER, 0), 7);
  EXPECT_EQ(window.handled, 3);
  window.DestroyWindow();

  Abandoning refused;
  refused.failCreate = true;
  // An exception out of OnCreate counts as a refused creation, and the object ends without a
  // handle.
  EXPECT_FALSE(refused.CreateEx(0, nullptr, "refused", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(refused.m_hWnd, nullptr);
}

// Adding 1000 marks answers that come from the class procedure, so the test can tell them from the
// object's.
LRESULT originalProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 1000 + static_cast<LRESULT>(wParam);
  return DefWindowProc(window, message, wParam, lParam);
}

class Subclass : public CWnd {
 public:
  bool preSubclassed = false;

 protected:
  void PreSubclassWindow() override { preSubclassed = true; }
  // Default takes no arguments: it passes on the message being handled. With wParam 3 the class
  // answers 1003 and the handler adds 3, making 1006.
  LRESULT OnUser(WPARAM wParam, LPARAM) { return Default() + static_cast<LRESULT>(wParam); }  // the class still answers
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Subclass, CWnd)
  ON_MESSAGE(WM_USER, OnUser)
END_MESSAGE_MAP()

TEST_F(CWndTest, ASubclassedWindowFallsThroughToItsClassProcedureByDefault) {
  WNDCLASS wc{0, &originalProcedure, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Original"};
  RegisterClass(&wc);
  // Made through the plain API, so no CWnd is attached until SubclassWindow.
  HWND window = CreateWindowEx(0, "Original", "", WS_CHILD, 0, 0, 5, 5, parent.m_hWnd, nullptr, nullptr, nullptr);
  {
    Subclass object;
    ASSERT_TRUE(object.SubclassWindow(window));
    EXPECT_TRUE(object.preSubclassed);
    EXPECT_EQ(::SendMessage(window, WM_USER, 3, 0), 1006);
    // Detaching before the scope ends puts the class procedure back, so the same message then
    // gives 1003 instead of 1006.
    EXPECT_EQ(object.UnsubclassWindow(), window);
  }
  EXPECT_EQ(::SendMessage(window, WM_USER, 3, 0), 1003);
  EXPECT_TRUE(IsWindow(window));  // the object went without its window
  // A window without a permanent object gets a temporary one, gone at idle time.
  CWnd* temporary = CWnd::FromHandle(window);
  EXPECT_NE(temporary, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  // This ends the life of the temporary object, so the pointer must not be used from here on; the
  // window itself stays.
  AfxUnlockTempMaps();
  EXPECT_TRUE(IsWindow(window));
}

class Eater : public CWnd {
 public:
  explicit Eater(UINT eats) : eats_(eats) {}
  std::vector<UINT> offered;
  BOOL PreTranslateMessage(MSG* message) override {
    // Messages below WM_USER are left out of the list, so system messages cannot disturb the exact
    // comparison.
    if (message->message >= WM_USER) offered.push_back(message->message);
    return message->message == eats_;
  }

 private:
  UINT eats_;
};

// WM_USER + 1 is eaten by the child and goes no further; + 2 passes the child and is eaten by the
// parent; + 3 is refused by both and dispatched.
TEST(PreTranslation, AQueuedMessageIsOfferedToItsWindowAndItsParentsBeforeDispatch) {
  calls.clear();
  Eater top(WM_USER + 2);
  Eater child(WM_USER + 1);
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  ASSERT_TRUE(child.Create(nullptr, "child", 0, RECT{0, 0, 10, 10}, &top, 1));
  child.PostMessage(WM_USER + 1);
  child.PostMessage(WM_USER + 2);
  child.PostMessage(WM_USER + 3);
  // WM_QUIT is handed out only after the posted messages, so the loop takes all three before
  // AfxPumpMessage answers FALSE.
  PostQuitMessage(0);
  while (AfxPumpMessage()) {
  }
  EXPECT_EQ(child.offered, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
  EXPECT_EQ(top.offered, (std::vector<UINT>{WM_USER + 2, WM_USER + 3}));  // the child ate the first
}

}  // namespace

namespace {

// A control that colours and draws itself through reflection.
class SelfColouring : public CWnd {
 public:
  HBRUSH brush = nullptr;
  HDC seenDC = nullptr;
  // Starts at a value that is no CTLCOLOR kind, so a handler that never ran cannot pass for one.
  UINT seenKind = 99;
  int drawn = 0;
  HBRUSH CtlColor(CDC* dc, UINT kind) {
    // Keeps the device handle and not the CDC pointer, so the test can compare it with its own
    // after the call.
    seenDC = dc != nullptr ? dc->m_hDC : nullptr;
    seenKind = kind;
    return brush;
  }
  void DrawItem(LPDRAWITEMSTRUCT) { ++drawn; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfColouring, CWnd)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

TEST_F(CWndTest, ColourAndOwnerDrawMessagesAreOfferedToTheControlFirst) {
  SelfColouring control;
  ASSERT_TRUE(control.Create(nullptr, "colours", WS_VISIBLE, RECT{0, 0, 20, 20}, &parent, 55));
  HDC dc = ::GetDC(control.m_hWnd);
  // Sends the message to the parent, as a control does, with the device context in wParam and the
  // control in lParam; the parent has to find the control from that.
  auto colour = [&] {
    return reinterpret_cast<HBRUSH>(
        parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control.m_hWnd)));
  };
  control.brush = GetSysColorBrush(COLOR_INFOBK);
  EXPECT_EQ(colour(), GetSysColorBrush(COLOR_INFOBK));
  EXPECT_EQ(control.seenDC, dc);
  EXPECT_EQ(control.seenKind, static_cast<UINT>(CTLCOLOR_STATIC));
  control.brush = nullptr;  // no answer: the parent's default, the dialog face
  EXPECT_EQ(colour(), GetSysColorBrush(COLOR_BTNFACE));
  ::ReleaseDC(control.m_hWnd, dc);
  // The device context is null because DrawItem only counts its calls and draws nothing.
  DRAWITEMSTRUCT item{ODT_BUTTON, 55, 0, ODA_DRAWENTIRE, 0, control.m_hWnd, nullptr, RECT{0, 0, 20, 20}, 0};
  EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 55, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(control.drawn, 1);
}

}  // namespace
