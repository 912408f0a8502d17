// Dialogs from templates: the window and controls a template makes in dialog units of its font, WM_INITDIALOG
// and data exchange, modeless and modal dialogs (also on a second thread), DialogBox with a dialog
// procedure, and the sample dialog as the user sees it.
#include "platform/win/dialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/combobox.h"
#include "platform/win/listbox.h"
#include "tests/platform/win/dialogtesting.h"
#include "tests/support/referencepng.h"

namespace input = platform::testinput;
using namespace dialogtest;

namespace {

// The base units measured here the way the dialog manager is meant to: "A".."Z" "a".."z" / 52, rounded,
// and the font's height, for MS Sans Serif 8 on a 96 dpi screen.
platform::DialogBaseUnits expectedUnits() {
  // A point is 1/72 inch, so 8 points at 96 dpi come to 8 * 96 / 72 = 10.67, rounded to 11. The
  // minus sign asks for character height rather than cell height.
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, font);
  SIZE extent{};
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32(screen, letters, 52, &extent);
  TEXTMETRIC metrics{};
  GetTextMetrics(screen, &metrics);
  // The font has to leave the device context before DeleteObject, because a GDI object that is
  // still selected must not be deleted.
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  // Adding 26, half of 52, rounds to nearest: a 337 pixel alphabet gives 363 / 52 = 6, and 338
  // pixels give 364 / 52 = 7.
  return platform::DialogBaseUnits{static_cast<int>((extent.cx + 26) / 52), static_cast<int>(metrics.tmHeight)};
}

// Converts a control's template rectangle to client pixels: a horizontal unit is a quarter of the
// base width, a vertical unit an eighth of the base height, both rounded. The far edges are
// converted from the summed position, not from the size, which can differ by a pixel. With a base
// width of 6, x = 7 and cx = 7 give edges 11 and 21, a width of 10, while 7 converted alone gives
// 11.
RECT pixelsOf(const platform::DialogControl& c, platform::DialogBaseUnits u) {
  return RECT{(c.x * u.cx + 2) / 4, (c.y * u.cy + 4) / 8, ((c.x + c.cx) * u.cx + 2) / 4, ((c.y + c.cy) * u.cy + 4) / 8};
}

// Answers in the parent's client coordinates, the same space as pixelsOf, so the two can be
// compared directly. The count of 2 makes MapWindowPoints treat the RECT as its two corner points.
RECT childRect(HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<LPPOINT>(&rect), 2);
  return rect;
}

// The sample dialog with a data-exchange map: the check box bound to an object, its state and the radio
// choice exchanged.
class SampleDialog : public CDialog {
 public:
  CButton summary;
  // Goes into the check box during the first exchange and is overwritten from it by
  // UpdateData(TRUE), so a test sets it before creating the dialog.
  int summaryCheck = BST_CHECKED;
  // Zero-based position in the radio group that starts at kAllEmployees: 0 is kAllEmployees, 1 is
  // kSelectedOnly.
  int copies = 1;
  int initCalls = 0;
  // When false, OnInitDialog puts the focus on Cancel itself and reports that it did.
  bool focusFirst = true;
  HWND focusAtInit = nullptr;

  explicit SampleDialog(CWnd* parent = nullptr) : CDialog(kSampleDialog, parent) {}

 protected:
  // The same code serves both directions, with dx deciding whether values go to the controls or
  // come back. DDX_Radio is given the first button of its group and exchanges an index, not a
  // button id.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kPrintSummary, summary);
    DDX_Check(dx, kPrintSummary, summaryCheck);
    DDX_Radio(dx, kAllEmployees, copies);
  }
  BOOL OnInitDialog() override {
    ++initCalls;
    // The base class runs the first data exchange, so after this call summary is attached and the
    // controls show the member values.
    CDialog::OnInitDialog();
    if (!focusFirst) {
      GetDlgItem(IDCANCEL)->SetFocus();
      // FALSE tells the dialog manager that the focus is already set. With TRUE it would move the
      // focus to the first tab stop and undo the SetFocus above.
      return FALSE;
    }
    return TRUE;
  }
};

// Compares the created windows with the template arrays, using units measured independently by
// expectedUnits rather than asked of the dialog.
TEST(DialogTemplates, MakeTheWindowAndControlsInDialogUnitsOfTheTemplateFont) {
  LauncherResources resources;
  RecordingParent owner;
  ASSERT_TRUE(owner.make(RECT{40, 30, 640, 530}));
  SampleDialog dialog(&owner);
  ASSERT_TRUE(dialog.Create(kSampleDialog, &owner));
  const platform::DialogBaseUnits units = expectedUnits();
  // The expected rectangles below are computed from these units, so a failed font measurement has
  // to stop the test before it can distort them.
  ASSERT_GT(units.cx, 3);
  ASSERT_GT(units.cy, 8);

  EXPECT_EQ(input::controlText(dialog.m_hWnd), "Print W-2 Forms");
  RECT client;
  dialog.GetClientRect(&client);
  // The template's size is that of the client area; caption and frame lie outside it. With base
  // units of 6 by 13, 220 by 110 becomes 1322 / 4 = 330 by 1434 / 8 = 179 pixels.
  EXPECT_EQ(client.right, (220 * units.cx + 2) / 4);
  EXPECT_EQ(client.bottom, (110 * units.cy + 4) / 8);
  RECT mapped{0, 0, 220, 110};
  dialog.MapDialogRect(&mapped);
  EXPECT_EQ(mapped.right, client.right);
  EXPECT_EQ(mapped.bottom, client.bottom);

  // The controls, in template order (the z-order), at their places, with the dialog's font and class.
  HFONT dialogFont = reinterpret_cast<HFONT>(dialog.SendMessage(WM_GETFONT));
  ASSERT_NE(dialogFont, nullptr);
  LOGFONT font{};
  GetObject(dialogFont, sizeof font, &font);
  EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(font.lfHeight, -11);
  // GW_CHILD gives the child at the top of the z-order, and GW_HWNDNEXT below steps downwards in
  // pace with the template array.
  HWND child = GetWindow(dialog.m_hWnd, GW_CHILD);
  for (const platform::DialogControl& c : kSampleControls) {
    ASSERT_NE(child, nullptr);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GetDlgCtrlID(child), c.id);
    char className[32];
    GetClassName(child, className, sizeof className);
    // Window class names are case-insensitive, so the spelling in the template may differ in case
    // from the registered one.
    EXPECT_STRCASEEQ(className, c.className);
    EXPECT_EQ(input::controlText(child), c.text);
    RECT expected = pixelsOf(c, units);
    RECT actual = childRect(child);
    EXPECT_TRUE(EqualRect(&expected, &actual))
        << actual.left << "," << actual.top << "," << actual.right << "," << actual.bottom;
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(child, WM_GETFONT, 0, 0)), dialogFont);
    EXPECT_NE(GetWindowLongPtr(child, GWL_STYLE) & WS_CHILD, 0);
    child = GetWindow(child, GW_HWNDNEXT);
  }
  // The walk must end together with the array. A further child here would be a window the template
  // does not list.
  EXPECT_EQ(child, nullptr);
  // The first BS_DEFPUSHBUTTON is the default button; the template was at (0, 0): centred on the owner.
  EXPECT_EQ(dialog.GetDefID(), static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));
  RECT ownerRect;
  RECT dialogRect;
  owner.GetWindowRect(&ownerRect);
  dialog.GetWindowRect(&dialogRect);
  // Halving integer edges can lose half a pixel on either side, hence the tolerance of 1.
  EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2, (ownerRect.left + ownerRect.right) / 2, 1);
  EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2, (ownerRect.top + ownerRect.bottom) / 2, 1);
  EXPECT_EQ(LOWORD(GetDialogBaseUnits()) > 0, true);
  dialog.DestroyWindow();
}

// Both dialogs share one template and owner and differ just in DS_CENTER. The first must land at
// the template's offset from the owner's client origin, the second on the middle of the owner's
// window.
TEST(DialogTemplates, PlaceAtTheirPositionInTheOwnersClientAreaAndCentreWithDsCenter) {
  const platform::DialogControl none[] = {platform::pushButton("OK", IDOK, {4, 4, 40, 14})};
  platform::DialogTemplate placed{
      .style = WS_POPUP | WS_CAPTION, .x = 20, .y = 16, .cx = 80, .cy = 40, .caption = "placed", .controls = none};
  platform::DialogTemplate centred = placed;
  centred.style |= DS_CENTER;
  RecordingParent owner;
  ASSERT_TRUE(owner.make(RECT{50, 60, 650, 560}));
  CDialog first;
  ASSERT_TRUE(first.CreateIndirect(&placed, &owner));
  const platform::DialogBaseUnits units = expectedUnits();
  RECT rect;
  first.GetWindowRect(&rect);
  POINT origin{0, 0};
  owner.ClientToScreen(&origin);
  // The position is in dialog units like the sizes: with a base width of 6, x = 20 is 122 / 4 = 30
  // pixels right of the owner's client origin.
  EXPECT_EQ(rect.left, origin.x + (20 * units.cx + 2) / 4);
  EXPECT_EQ(rect.top, origin.y + (16 * units.cy + 4) / 8);
  CDialog second;
  ASSERT_TRUE(second.CreateIndirect(&centred, &owner));
  RECT screen;
  GetWindowRect(GetDesktopWindow(), &screen);
  second.GetWindowRect(&rect);
  // The owner spans 50 to 650 across and 60 to 560 down, so its middle is at 350, 310.
  EXPECT_NEAR((rect.left + rect.right) / 2, 350, 1);  // on the owner, which is visible
  EXPECT_NEAR((rect.top + rect.bottom) / 2, 310, 1);
}

// With no font face, the size must follow the system's base units, which GetDialogBaseUnits packs
// as width in the low word and height in the high word.
TEST(DialogTemplates, ATemplateWithoutAFontUsesTheSystemsDialogFontAndItsBaseUnits) {
  const platform::DialogControl one[] = {platform::pushButton("OK", IDOK, {4, 4, 40, 14})};
  platform::DialogTemplate plain{.cx = 100, .cy = 50, .caption = "system font", .fontFace = nullptr, .controls = one};
  CDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(&plain));
  LOGFONT font{};
  GetObject(reinterpret_cast<HFONT>(dialog.SendMessage(WM_GETFONT)), sizeof font, &font);
  const LOGFONT system = platform::defaultGuiLogFont();
  EXPECT_STREQ(font.lfFaceName, system.lfFaceName);
  EXPECT_EQ(font.lfHeight, system.lfHeight);
  const LONG units = GetDialogBaseUnits();
  RECT client;
  dialog.GetClientRect(&client);
  EXPECT_EQ(client.right, (100 * LOWORD(units) + 2) / 4);
  EXPECT_EQ(client.bottom, (50 * HIWORD(units) + 4) / 8);
}

TEST(DialogTemplates, AControlThatCannotBeMadeFailsTheDialogUnlessDsNoFailCreate) {
  const platform::DialogControl controls[] = {
      platform::pushButton("OK", IDOK, {4, 4, 40, 14}),
      platform::control("", 50, "NoSuchClass", WS_TABSTOP, {4, 20, 40, 14}),
  };
  platform::DialogTemplate failing{.cx = 80, .cy = 40, .caption = "x", .controls = controls};
  CDialog dialog;
  EXPECT_FALSE(dialog.CreateIndirect(&failing));
  // The failed attempt must leave the object detached, which also allows the same CDialog to be
  // created again below.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  failing.style |= DS_NOFAILCREATE;
  ASSERT_TRUE(dialog.CreateIndirect(&failing));
  EXPECT_NE(dialog.GetDlgItem(IDOK), nullptr);
  // DS_NOFAILCREATE skips the control that could not be made and keeps the others, so the dialog
  // exists without id 50.
  EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, 50), nullptr);
}

TEST(DialogInit, OnInitDialogBindsControlsExchangesDataAndPutsTheFocusOnTheFirstTabStop) {
  LauncherResources resources;
  RecordingParent owner;
  ASSERT_TRUE(owner.make());
  SampleDialog dialog(&owner);
  dialog.copies = 1;
  dialog.summaryCheck = BST_CHECKED;
  ASSERT_TRUE(dialog.Create(kSampleDialog, &owner));
  EXPECT_EQ(dialog.initCalls, 1);
  // DDX_Control subclassed the template's check box to the object.
  EXPECT_EQ(dialog.summary.m_hWnd, ::GetDlgItem(dialog.m_hWnd, kPrintSummary));
  // The permanent map holds attached objects and makes no temporary wrapper, so finding summary
  // here proves that the window belongs to this very object.
  EXPECT_EQ(CWnd::FromHandlePermanent(dialog.summary.m_hWnd), &dialog.summary);
  EXPECT_EQ(dialog.summary.GetCheck(), BST_CHECKED);
  // copies is 1, the second button of the group, so kSelectedOnly is checked and kAllEmployees is
  // not.
  EXPECT_EQ(dialog.IsDlgButtonChecked(kSelectedOnly), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dialog.IsDlgButtonChecked(kAllEmployees), static_cast<UINT>(BST_UNCHECKED));
  // The focus waits for the dialog to show: then it goes to the first tab stop, the checked radio.
  dialog.ShowWindow(SW_SHOW);
  ASSERT_TRUE(input::waitUntilIdle());
  // The expected focus is the group's first button, although copies = 1 has checked kSelectedOnly.
  EXPECT_EQ(GetFocus(), ::GetDlgItem(dialog.m_hWnd, kAllEmployees));
  // And back: the user's choices come out of the controls.
  dialog.CheckRadioButton(kAllEmployees, kSelectedOnly, kAllEmployees);
  dialog.summary.SetCheck(BST_UNCHECKED);
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.copies, 0);
  EXPECT_EQ(dialog.summaryCheck, BST_UNCHECKED);
  dialog.DestroyWindow();
}

// Creates a modeless dialog from the chain and shows it.
bool createShown(CDialog& dialog) {
  if (!dialog.Create(kSampleDialog)) return false;
  dialog.ShowWindow(SW_SHOW);
  // Waits for pending messages to be handled, because callers read the focus or the pixels right
  // after this. The dialog stays open, and a false result means that either the creation or the
  // wait failed.
  return input::waitUntilIdle();
}

TEST(DialogInit, AnOnInitDialogThatSetsTheFocusItselfKeepsIt) {
  LauncherResources resources;
  SampleDialog dialog;
  dialog.focusFirst = false;
  ASSERT_TRUE(createShown(dialog));
  EXPECT_EQ(GetFocus(), ::GetDlgItem(dialog.m_hWnd, IDCANCEL));
  dialog.DestroyWindow();
}

TEST(DialogInit, AFailingExchangeAnswersFalseAndReturnsToTheControl) {
  class Failing : public CDialog {
   public:
    Failing() : CDialog(kSampleDialog) {}
    // Stays false during creation, so that the initial exchange passes, and is switched on once
    // the dialog shows.
    bool fail = false;

   protected:
    void DoDataExchange(CDataExchange* dx) override {
      int check = 0;
      // The value is thrown away. The call matters because it makes kPrintSummary the last control
      // dx has dealt with, and that is where a failure returns the focus.
      DDX_Check(dx, kPrintSummary, check);
      // In MFC, Fail leaves the exchange by an exception, and UpdateData turns that into a FALSE
      // result.
      if (fail) dx->Fail();
    }
  };
  LauncherResources resources;
  Failing dialog;
  ASSERT_TRUE(createShown(dialog));
  dialog.fail = true;
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  EXPECT_EQ(GetFocus(), ::GetDlgItem(dialog.m_hWnd, kPrintSummary));
  // OnOK keeps the dialog when the exchange fails.
  dialog.SendMessage(WM_COMMAND, IDOK);
  EXPECT_TRUE(dialog.IsWindowVisible());
  dialog.DestroyWindow();
}

// Records what a modal dialog's loop does.
class ModalSample : public SampleDialog {
 public:
  using SampleDialog::SampleDialog;
  // Written on the dialog's thread and read by helper threads, hence atomic. It keeps its value
  // after the window is gone, which lets a test check that the old handle is dead.
  std::atomic<HWND> handle{nullptr};
  std::atomic<bool> ownerDisabled{false};
  std::atomic<int> kicks{0};
  // Set by a test before DoModal. While it is null, ownerDisabled stays false.
  HWND owner = nullptr;

 protected:
  BOOL OnInitDialog() override {
    // Published while the dialog is still being initialised, so a thread that sees a handle must
    // still wait for the window to show before typing.
    handle = m_hWnd;
    // Sampled here because the owner is disabled just for the duration of the modal dialog and is
    // enabled again by the time DoModal returns.
    ownerDisabled = owner != nullptr && !::IsWindowEnabled(owner);
    return SampleDialog::OnInitDialog();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // MFC's modal loop sends WM_KICKIDLE when its queue runs empty, so the count shows that idle
    // work ran. The message is still passed on.
    if (message == WM_KICKIDLE) ++kicks;
    return SampleDialog::WindowProc(message, wParam, lParam);
  }
};

// Waits on another thread until the dialog shows with the focus inside, then types.
std::thread userAt(ModalSample& dialog, std::function<void()> typing) {
  // DoModal blocks the test's thread, so the keys must come from another one. The dialog is
  // captured by reference and has to outlive the thread: callers join before it goes out of scope.
  return std::thread([&dialog, typing = std::move(typing)] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      HWND shown = dialog.handle.load();
      // Being visible is not enough, since keystrokes go to the foreground window. After ten
      // seconds the loop gives up and typing runs regardless.
      if (shown != nullptr && IsWindowVisible(shown) && GetForegroundWindow() == shown) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    typing();
  });
}

TEST(ModalDialogs, DoModalDisablesTheOwnerRunsIdleWorkAndEndsWithTheButtonsResult) {
  LauncherResources resources;
  RecordingParent owner;
  ASSERT_TRUE(owner.make());
  owner.SetActiveWindow();
  ModalSample dialog(&owner);
  dialog.owner = owner.m_hWnd;
  // Starts on the first radio button, so that the Down key moves the choice to the second and
  // copies comes back as 1.
  dialog.copies = 0;
  std::thread user = userAt(dialog, [] {
    input::pressKey(VK_DOWN);    // the second radio button
    input::pressKey(VK_TAB);     // the check box
    input::pressKey(VK_SPACE);   // unchecks it
    input::pressKey(VK_RETURN);  // OK
  });
  INT_PTR result = dialog.DoModal();
  // Joined before the results are read, so no typing is still under way.
  user.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(dialog.ownerDisabled.load());
  EXPECT_GE(dialog.kicks.load(), 1);
  EXPECT_EQ(dialog.copies, 1);
  EXPECT_EQ(dialog.summaryCheck, BST_UNCHECKED);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  // m_hWnd being null shows just that the object let go; the saved handle shows that the window
  // itself was destroyed.
  EXPECT_FALSE(IsWindow(dialog.handle.load()));
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(GetActiveWindow(), owner.m_hWnd);
}

TEST(ModalDialogs, EscapeAndTheCloseBoxCancelWithoutExchangingData) {
  LauncherResources resources;
  RecordingParent owner;
  ASSERT_TRUE(owner.make());
  for (bool byClose : {false, true}) {
    SCOPED_TRACE(byClose ? "WM_CLOSE" : "Escape");
    ModalSample dialog(&owner);
    dialog.summaryCheck = BST_CHECKED;
    std::thread user = userAt(dialog, [&] {
      input::pressKey(VK_SPACE);  // the focused radio: no change to the data yet
      if (byClose) {
        // Posted, not sent: the message is handled in the dialog's own loop, and this thread does
        // not wait for an answer.
        PostMessage(dialog.handle.load(), WM_CLOSE, 0, 0);
      } else {
        input::pressKey(VK_ESCAPE);
      }
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    user.join();
    // Cancelling must end the loop without UpdateData(TRUE), so the member keeps the value it had
    // before.
    EXPECT_EQ(dialog.summaryCheck, BST_CHECKED);
    EXPECT_TRUE(owner.IsWindowEnabled());
  }
}

// Ending the dialog during initialisation must still deliver its result through DoModal, without
// the window ever being shown.
TEST(ModalDialogs, EndDialogInsideOnInitDialogNeverRunsTheLoop) {
  class Quick : public CDialog {
   public:
    Quick() : CDialog(kSampleDialog) {}
    bool shown = false;

   protected:
    BOOL OnInitDialog() override {
      CDialog::OnInitDialog();
      EndDialog(77);
      return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      // WM_SHOWWINDOW comes for hiding too; a nonzero wParam means the window is being shown.
      if (message == WM_SHOWWINDOW && wParam != 0) shown = true;
      return CDialog::WindowProc(message, wParam, lParam);
    }
  };
  LauncherResources resources;
  Quick dialog;
  EXPECT_EQ(dialog.DoModal(), 77);
  EXPECT_FALSE(dialog.shown);
  CDialog missing(4242);
  // A dialog that cannot be created gives -1, which differs from the button ids and from the 77
  // above.
  EXPECT_EQ(missing.DoModal(), -1);
}

TEST(ModalDialogs, AModalDialogOnASecondThreadRunsWhileTheFirstThreadGoesOn) {
  LauncherResources resources;
  class Counting : public RecordingParent {
   public:
    std::atomic<int> ticks{0};

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_APP + 5) ++ticks;
      return RecordingParent::WindowProc(message, wParam, lParam);
    }
  };
  Counting main;
  ASSERT_TRUE(main.make());
  // The plain handle crosses to the worker, which wraps it with its own FromHandle, because MFC
  // keeps its window object maps per thread.
  HWND mainHandle = main.m_hWnd;
  std::atomic<HWND> dialogHandle{nullptr};
  std::atomic<INT_PTR> result{0};
  std::atomic<int> summary{-1};
  std::atomic<bool> ownerDisabled{false};
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    ModalSample dialog(CWnd::FromHandle(mainHandle));
    dialog.owner = mainHandle;
    dialog.summaryCheck = BST_UNCHECKED;
    // The dialog is local to the worker, so this thread copies its handle out to where the first
    // thread can see it. The finished flag ends the wait if DoModal returns without having made a
    // window.
    std::thread watcher([&] {
      while (dialog.handle.load() == nullptr && !finished.load()) std::this_thread::yield();
      dialogHandle = dialog.handle.load();
    });
    result = dialog.DoModal();
    // Must be set before the join: if no handle ever appeared, the watcher would otherwise spin
    // forever.
    finished = true;
    watcher.join();
    // Copied out before the dialog is destroyed. This happens after finished is set, so the first
    // thread has to join the worker before it reads these values.
    summary = dialog.summaryCheck;
    ownerDisabled = dialog.ownerDisabled.load();
  });
  // The first thread serves its own window while the worker's loop serves the dialog.
  ASSERT_TRUE(pumpUntil([&] { return dialogHandle.load() != nullptr && IsWindowVisible(dialogHandle.load()); }));
  for (int i = 0; i < 3; ++i) main.PostMessage(WM_APP + 5);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(main.ticks.load(), 3);
  // A disabled window takes no keyboard or mouse input but still handles posted messages, so all
  // three ticks arrived.
  EXPECT_FALSE(main.IsWindowEnabled());
  // The keys below go to the foreground window, so the dialog must hold that place first. Pumping
  // while waiting keeps this thread answering messages that the worker's activation sends to its
  // window.
  ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == dialogHandle.load(); }));
  input::pressKey(VK_TAB);    // from the radio group to the check box
  input::pressKey(VK_SPACE);  // checks it
  input::pressKey(VK_RETURN);
  ASSERT_TRUE(pumpUntil([&] { return finished.load(); }));
  worker.join();
  EXPECT_EQ(result.load(), IDOK);
  EXPECT_EQ(summary.load(), BST_CHECKED);
  EXPECT_TRUE(ownerDisabled.load());
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(GetForegroundWindow(), mainHandle);
}

// A dialog procedure that ends its DialogBox with the parameter WM_INITDIALOG brought, on IDOK.
INT_PTR CALLBACK answeringProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The parameter comes with this one message, so it is stored in the window for the later
    // WM_COMMAND.
    SetWindowLongPtr(dialog, DWLP_USER, lParam);
    // Posted so that it arrives once the box's message loop runs, after initialisation is
    // complete.
    PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
  }
  if (message == DM_GETDEFID) {
    // For most messages a dialog procedure's return value says merely whether it handled the
    // message. The actual answer travels in DWLP_MSGRESULT and counts when the procedure returns
    // TRUE.
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, MAKELONG(IDCANCEL, DC_HASDEFID));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    auto answer = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    // The sum proves both paths at once: the stored 40 plus the low word of the DM_GETDEFID
    // answer, IDCANCEL = 2, ends the box with 42.
    EndDialog(dialog, GetWindowLongPtr(dialog, DWLP_USER) + LOWORD(answer));
    return TRUE;
  }
  return FALSE;
}

TEST(DialogBoxes, ADialogProcedureSeesTheParameterAnswersThroughMsgResultAndEndsTheBox) {
  LauncherResources resources;
  RecordingParent owner;
  ASSERT_TRUE(owner.make());
  INT_PTR result = DialogBoxParam(nullptr, MAKEINTRESOURCE(kSampleDialog), owner.m_hWnd, &answeringProcedure, 40);
  EXPECT_EQ(result, 40 + IDCANCEL);
  EXPECT_TRUE(owner.IsWindowEnabled());
  // A template name that is not found yields -1, and the procedure has no box to end.
  EXPECT_EQ(DialogBoxParam(nullptr, "nosuch", owner.m_hWnd, &answeringProcedure, 0), -1);
}

TEST(DialogInit, ComboAndListBoxesGetTheTemplatesStringsInOrder) {
  static const char* const states[] = {"AL", "AK", "AR"};
  static const char* const years[] = {"2026", "2025"};
  const platform::DialogControl controls[] = {
      platform::comboBox(10, {4, 4, 60, 60}, CBS_DROPDOWNLIST, states),
      platform::control("", 11, "LISTBOX", WS_TABSTOP, {4, 20, 60, 40}),
  };
  // The list box entry is built without strings, so a copy receives them and a second array pairs
  // it with the combo box.
  platform::DialogControl list = controls[1];
  list.initialStrings = years;
  const platform::DialogControl both[] = {controls[0], list};
  platform::DialogTemplate withStrings{.cx = 80, .cy = 70, .caption = "strings", .controls = both};
  CDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(&withStrings));
  // Combo and list boxes use different message numbers for the same two questions, so the caller
  // passes them in. A missing control gives an empty list, since SendMessage to a null window
  // returns 0.
  auto itemsOf = [&](int id, UINT count, UINT text) {
    std::vector<std::string> items;
    HWND control = ::GetDlgItem(dialog.m_hWnd, id);
    for (LRESULT i = 0; i < SendMessage(control, count, 0, 0); ++i) {
      char item[16] = "";
      SendMessage(control, text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
      items.emplace_back(item);
    }
    return items;
  };
  // Neither list is in ascending order (AL precedes AK, 2026 precedes 2025), so a control that
  // sorted its strings would be noticed.
  EXPECT_EQ(itemsOf(10, CB_GETCOUNT, CB_GETLBTEXT), (std::vector<std::string>{"AL", "AK", "AR"}));
  EXPECT_EQ(itemsOf(11, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"2026", "2025"}));
  dialog.DestroyWindow();
}

// The sample dialog as the user sees it

std::filesystem::path referencePath() {
  // Built from the source path the compiler recorded, so the reference image is looked up beside
  // this source and not in the working directory.
  return std::filesystem::path(__FILE__).parent_path() / "reference" / "sample_dialog.png";
}

TEST(SampleDialog, ShowsCaptionFaceButtonsCheckBoxAndTextWhereTheTemplatePutsThem) {
  LauncherResources resources;
  SampleDialog dialog;
  dialog.summaryCheck = BST_CHECKED;
  ASSERT_TRUE(createShown(dialog));

  // The picture covers the whole window, caption included, with its origin at the window's corner.
  // Client positions therefore need the offsets worked out below.
  WindowImage image(dialog.m_hWnd);
  ASSERT_TRUE(image.valid());
  RECT window;
  dialog.GetWindowRect(&window);
  POINT clientOrigin{0, 0};
  dialog.ClientToScreen(&clientOrigin);
  const int clientTop = clientOrigin.y - window.top;
  // The caption band above the client area is the active caption colour; the face is COLOR_BTNFACE.
  EXPECT_EQ(image.at((window.right - window.left) / 2, clientTop / 2), GetSysColor(COLOR_ACTIVECAPTION));
  RECT client;
  dialog.GetClientRect(&client);
  // Three pixels in from the client's lower right corner, a spot expected to show bare dialog
  // face.
  EXPECT_EQ(image.at(clientOrigin.x - window.left + client.right - 3, clientTop + client.bottom - 3),
            GetSysColor(COLOR_BTNFACE));
  // Each text sits inside its control: dark pixels there, and none in the face between the columns.
  for (int id : {kEmployeeLabel, kCopiesGroup, kAllEmployees, kSelectedOnly, kPrintSummary, kNote, IDOK, IDCANCEL,
                 kHelpButton}) {
    SCOPED_TRACE(id);
    RECT area = rectInTopLevel(::GetDlgItem(dialog.m_hWnd, id));
    // The box around the dark pixels within the area; it is empty when there are none, meaning the
    // text was not drawn.
    RECT ink = image.boxOf(area, &isDark);
    EXPECT_FALSE(IsRectEmpty(&ink));
  }
  // Left-aligned texts start at their control's left side; the OK caption is centred on its button.
  RECT label = rectInTopLevel(::GetDlgItem(dialog.m_hWnd, kEmployeeLabel));
  EXPECT_LE(image.boxOf(label, &isDark).left - label.left, 2);
  RECT ok = rectInTopLevel(::GetDlgItem(dialog.m_hWnd, IDOK));
  // The button's frame is dark too and would make the box span the whole button, centred whatever
  // the caption did. Shrinking by 2 pixels on each side leaves the frame out.
  RECT inner = ok;
  InflateRect(&inner, -2, -2);
  RECT okText = image.boxOf(inner, &isDark);
  EXPECT_NEAR((okText.left + okText.right) / 2.0, (ok.left + ok.right) / 2.0, 2.0);
  // The default button's black frame; the check box is checked (its box holds a dark mark).
  EXPECT_TRUE(isDark(image.at(ok.left, (ok.top + ok.bottom) / 2)));
  RECT check = rectInTopLevel(::GetDlgItem(dialog.m_hWnd, kPrintSummary));
  // A window 7 pixels wide and 6 high around the vertical middle, meant to lie inside the check
  // box's border so that the dark pixels found are the mark and not the frame.
  RECT box{check.left + 3, (check.top + check.bottom) / 2 - 3, check.left + 10, (check.top + check.bottom) / 2 + 3};
  RECT mark = image.boxOf(box, &isDark);
  EXPECT_FALSE(IsRectEmpty(&mark));
  // Nothing dark in the face between the left column and the buttons.
  RECT gap{check.right + 2, clientTop + 2, ok.left - 2, clientTop + client.bottom - 2};
  RECT stray = image.boxOf(gap, &isDark);
  EXPECT_TRUE(IsRectEmpty(&stray));

  // The full picture is compared last; the checks before it tell which part of the drawing is
  // wrong.
  EXPECT_TRUE(testsupport::matchesReferencePng(dialog.m_hWnd, referencePath()));
  dialog.DestroyWindow();
}

}  // namespace
