// The dialog manager driven by injected keys: Tab order, arrows in groups, Enter and the default button
// following the focus, Escape, mnemonics, WM_GETDLGCODE negotiation, child dialogs that are part of their
// parent, focus kept across deactivation, and the dialog item helpers.
#include "platform/win/dialogmanager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/edit.h"
#include "tests/platform/win/dialogtesting.h"

namespace input = platform::testinput;
using namespace dialogtest;

namespace {

// A modeless sample dialog that records the commands it gets instead of ending.
class CommandDialog : public CDialog {
 public:
  // Grows in the order the commands arrive and is never cleared, so a check after several keys
  // expects the whole sequence since the dialog was made.
  std::vector<int> commands;

  CommandDialog() : CDialog(kSampleDialog) {}

  // A LauncherResources must already be alive, since the template is looked up by its id. The
  // template has no WS_VISIBLE, hence the ShowWindow, and the wait lets the first focus settle
  // before a test looks at it.
  BOOL make() {
    if (!Create(kSampleDialog)) return FALSE;
    ShowWindow(SW_SHOW);
    return input::waitUntilIdle();
  }
  HWND item(int id) const { return ::GetDlgItem(m_hWnd, id); }
  // Compares the whole type field rather than testing one bit: BS_DEFPUSHBUTTON is 1, and
  // BS_AUTOCHECKBOX, which is 3, has that bit set as well.
  bool isDefaultLooking(int id) const {
    return (::GetWindowLongPtr(item(id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // BN_CLICKED is 0, so this matches a real click as well as the plain IDOK or IDCANCEL command
    // that Enter, Escape or closing makes. Answering TRUE here keeps IDOK and IDCANCEL from
    // CDialog, which would end the dialog in the middle of a test; clicks on the check box and
    // radio buttons still go to the base class.
    if (HIWORD(wParam) == BN_CLICKED &&
        (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDHELP)) {
      commands.push_back(LOWORD(wParam));
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
};

TEST(TabOrder, TabAndShiftTabVisitTheTabStopsInZOrderSkippingDisabledAndHiddenOnes) {
  LauncherResources resources;
  CommandDialog dialog;
  ASSERT_TRUE(dialog.make());
  // The label and the group box come first in the template but are no tab stops, so the first
  // radio button gets the focus.
  ASSERT_EQ(GetFocus(), dialog.item(kAllEmployees));
  struct Step {
    const char* name;
    UINT modifiers;
    int expected;
  };
  // Each step starts from the focus the step before it left, so their order matters. kSelectedOnly
  // never appears because a radio group is a single stop. The last step leaves the focus on
  // Cancel, where the checks after the loop go on.
  const Step steps[] = {
      {"Tab to the summary box", input::kNone, kPrintSummary},
      {"Tab to OK", input::kNone, IDOK},
      {"Tab to Cancel", input::kNone, IDCANCEL},
      {"Tab to Help", input::kNone, kHelpButton},
      {"Tab wraps around to the first", input::kNone, kAllEmployees},
      {"Shift+Tab wraps back to Help", input::kShift, kHelpButton},
      {"Shift+Tab back to Cancel", input::kShift, IDCANCEL},
  };
  for (const Step& step : steps) {
    press(VK_TAB, step.modifiers);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), step.expected) << step.name;
  }
  // Disabled and hidden controls are passed by.
  EnableWindow(dialog.item(kHelpButton), FALSE);
  // The focus is on Cancel, so neither change takes it away. The next Tab passes the disabled Help
  // and wraps to the first radio button; the one after passes the hidden summary box and reaches
  // OK.
  ShowWindow(dialog.item(kPrintSummary), SW_HIDE);
  press(VK_TAB);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), kAllEmployees);
  press(VK_TAB);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
  // Tab into a radio group lands on its checked button.
  dialog.CheckRadioButton(kAllEmployees, kSelectedOnly, kSelectedOnly);
  // Going back from OK passes the hidden summary box and enters the radio group. The template
  // passes WS_TABSTOP only for the first radio button, yet the checked second one must get the
  // focus.
  press(VK_TAB, input::kShift);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), kSelectedOnly);
  dialog.DestroyWindow();
}

TEST(TabOrder, GetNextDlgTabItemAndGroupItemAnswerByTable) {
  LauncherResources resources;
  CommandDialog dialog;
  ASSERT_TRUE(dialog.make());
  struct Case {
    const char* name;
    int from;  // 0: none
    BOOL previous;
    bool group;
    int expected;
  };
  // These calls only ask and move no focus, so the rows are independent. A group runs from a
  // control with WS_GROUP to the next one that has it: OK carries it while Cancel and Help do not,
  // so the three form one group, and the search from Help wraps to OK.
  const Case cases[] = {
      {"tab from none is the first", 0, FALSE, false, kAllEmployees},
      {"previous tab from none is the last", 0, TRUE, false, kHelpButton},
      {"tab to the next", kAllEmployees, FALSE, false, kPrintSummary},
      {"tab wraps to the first", kHelpButton, FALSE, false, kAllEmployees},
      {"group to the next radio button", kAllEmployees, FALSE, true, kSelectedOnly},
      {"group wraps to the first radio button", kSelectedOnly, FALSE, true, kAllEmployees},
      {"previous in a group of two", kAllEmployees, TRUE, true, kSelectedOnly},
      {"the summary box alone in its group", kPrintSummary, FALSE, true, kPrintSummary},
      {"OK and Cancel share a group", IDOK, FALSE, true, IDCANCEL},
      {"the group wraps from Help to OK", kHelpButton, FALSE, true, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ": " << c.from << (c.group ? " group" : " tab")
                                    << (c.previous ? " previous" : ""));
    // The 0 of the table must become a null handle, which asks for the first or last control;
    // looking up id 0 would search for a control instead.
    HWND from = c.from != 0 ? dialog.item(c.from) : nullptr;
    HWND next = c.group ? GetNextDlgGroupItem(dialog.m_hWnd, from, c.previous)
                        : GetNextDlgTabItem(dialog.m_hWnd, from, c.previous);
    EXPECT_EQ(GetDlgCtrlID(next), c.expected);
  }
  dialog.DestroyWindow();
}

TEST(Arrows, MoveWithinTheGroupAndCheckTheAutoRadioButtonTheyLandOn) {
  LauncherResources resources;
  CommandDialog dialog;
  ASSERT_TRUE(dialog.make());
  // Sets a known start: the first radio button is both focused and checked, so a changed check can
  // only come from the arrow.
  dialog.CheckRadioButton(kAllEmployees, kSelectedOnly, kAllEmployees);
  press(VK_DOWN);
  EXPECT_EQ(GetFocus(), dialog.item(kSelectedOnly));
  EXPECT_EQ(dialog.IsDlgButtonChecked(kSelectedOnly), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dialog.IsDlgButtonChecked(kAllEmployees), static_cast<UINT>(BST_UNCHECKED));
  press(VK_DOWN);  // wraps inside the group
  EXPECT_EQ(GetFocus(), dialog.item(kAllEmployees));
  EXPECT_EQ(dialog.IsDlgButtonChecked(kAllEmployees), static_cast<UINT>(BST_CHECKED));
  // Left goes backwards. From the first of two buttons that wraps to the second, the same place
  // Down would reach.
  press(VK_LEFT);
  EXPECT_EQ(GetFocus(), dialog.item(kSelectedOnly));
  // Among the push buttons the arrows move the focus and nothing is pressed.
  dialog.GotoDlgCtrl(CWnd::FromHandle(dialog.item(IDOK)));
  press(VK_RIGHT);
  EXPECT_EQ(GetFocus(), dialog.item(IDCANCEL));
  // Only OK, Cancel and Help clicks are recorded, so an empty list shows that moving between push
  // buttons clicked none of them.
  EXPECT_TRUE(dialog.commands.empty());
  dialog.DestroyWindow();
}

TEST(DefaultButton, FollowsTheFocusAndEnterPressesTheFocusedOrTheDefaultButton) {
  LauncherResources resources;
  CommandDialog dialog;
  ASSERT_TRUE(dialog.make());
  EXPECT_TRUE(dialog.isDefaultLooking(IDOK));
  // The command this gives, IDOK, is checked further down, together with those of the later Enter
  // presses.
  press(VK_RETURN);  // focus on a radio button: the default button
  dialog.GotoDlgCtrl(CWnd::FromHandle(dialog.item(IDCANCEL)));
  EXPECT_TRUE(dialog.isDefaultLooking(IDCANCEL));
  EXPECT_FALSE(dialog.isDefaultLooking(IDOK));
  press(VK_RETURN);  // the focused push button
  press(VK_TAB);     // on to Help
  EXPECT_TRUE(dialog.isDefaultLooking(kHelpButton));
  EXPECT_FALSE(dialog.isDefaultLooking(IDCANCEL));
  // Help is the last tab stop, so this wraps to the radio group. No push button has the focus
  // there, and the look goes back to OK, still the default id.
  press(VK_TAB);  // off the push buttons: the default id looks the default again
  EXPECT_TRUE(dialog.isDefaultLooking(IDOK));
  EXPECT_FALSE(dialog.isDefaultLooking(kHelpButton));
  // DM_SETDEFID moves the default; Enter follows it.
  dialog.SetDefID(kHelpButton);
  // The answer packs the id into the low word and the DC_HASDEFID mark into the high word, so
  // comparing with the bare id would fail.
  EXPECT_EQ(dialog.GetDefID(), static_cast<DWORD>(MAKELONG(kHelpButton, DC_HASDEFID)));
  EXPECT_TRUE(dialog.isDefaultLooking(kHelpButton));
  EXPECT_FALSE(dialog.isDefaultLooking(IDOK));
  press(VK_RETURN);
  // One entry for each Enter so far: the default OK with a radio button focused, the focused
  // Cancel, then Help as the new default.
  EXPECT_EQ(dialog.commands, (std::vector<int>{IDOK, IDCANCEL, kHelpButton}));
  // A disabled default button beeps and sends nothing.
  EnableWindow(dialog.item(kHelpButton), FALSE);
  EXPECT_EQ(beepsDuring([] { platform::testinput::pressKey(VK_RETURN); }), 1);
  EXPECT_EQ(dialog.commands.size(), 3u);
  dialog.DestroyWindow();
}

TEST(DefaultButton, ClickingAPushButtonGivesItTheDefaultLook) {
  LauncherResources resources;
  CommandDialog dialog;
  ASSERT_TRUE(dialog.make());
  const POINT middle = CRect(input::controlState(dialog.item(kHelpButton)).screenRect).CenterPoint();
  // Press and release are separate steps so that the default look can be checked while the button
  // is still down. The release uses the same point because a push button clicks only when let go
  // inside its rectangle.
  input::pressButton(middle);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_TRUE(dialog.isDefaultLooking(kHelpButton));
  EXPECT_FALSE(dialog.isDefaultLooking(IDOK));
  input::releaseButton(middle);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(dialog.commands, std::vector<int>{kHelpButton});
  dialog.DestroyWindow();
}

TEST(Escape, SendsIdCancelAndTheCloseBoxToo) {
  LauncherResources resources;
  CommandDialog dialog;
  ASSERT_TRUE(dialog.make());
  press(VK_ESCAPE);
  // Closing takes the same path as Escape. The window survives both because OnCommand records
  // IDCANCEL and stops there, so one dialog can serve the whole test.
  dialog.PostMessage(WM_CLOSE);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(dialog.commands, (std::vector<int>{IDCANCEL, IDCANCEL}));
  // With the Cancel button disabled, closing beeps instead.
  EnableWindow(dialog.item(IDCANCEL), FALSE);
  EXPECT_EQ(beepsDuring([&] { dialog.SendMessage(WM_CLOSE); }), 1);
  EXPECT_EQ(dialog.commands.size(), 2u);
  dialog.DestroyWindow();
}

TEST(Mnemonics, ChooseTheMarkedControlWithAltOrAloneWhereTheFocusTakesNoCharacters) {
  LauncherResources resources;
  CommandDialog dialog;
  ASSERT_TRUE(dialog.make());
  // A click toggles an auto check box, so it has to start unchecked for the mnemonic to leave it
  // checked.
  dialog.CheckDlgButton(kPrintSummary, BST_UNCHECKED);
  press('W', input::kAlt);  // the check box: focused and clicked
  EXPECT_EQ(GetFocus(), dialog.item(kPrintSummary));
  EXPECT_EQ(dialog.IsDlgButtonChecked(kPrintSummary), static_cast<UINT>(BST_CHECKED));
  press('H');  // alone, from a check box: the Help button is pressed
  EXPECT_EQ(dialog.commands, std::vector<int>{kHelpButton});
  press('S', input::kAlt);  // a radio button: focused and checked
  EXPECT_EQ(GetFocus(), dialog.item(kSelectedOnly));
  EXPECT_EQ(dialog.IsDlgButtonChecked(kSelectedOnly), static_cast<UINT>(BST_CHECKED));
  // E marks the "&Employees:" label, which takes no focus. The group box that follows it is passed
  // over too, so the focus lands on the first radio button.
  press('E', input::kAlt);  // a label: the focus goes to the next control after it
  EXPECT_EQ(GetFocus(), dialog.item(kAllEmployees));
  dialog.DestroyWindow();
}

// A control whose WM_GETDLGCODE answer the test chooses, recording the keys it gets.
struct KeyTaker {
  // The state is static because a window procedure is a plain function with no object behind it.
  // It therefore outlives each dialog, and a test must reset what it reads.
  static inline UINT code = 0;
  static inline std::vector<std::pair<UINT, WPARAM>> keys;
  static inline int selections = 0;
  static LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_GETDLGCODE: return code;
      case WM_KEYDOWN:
      case WM_CHAR: keys.emplace_back(message, wParam); return 0;
      case EM_SETSEL:
        // From 0 to -1 means the whole text; other selections are not counted.
        if (wParam == 0 && lParam == -1) ++selections;
        return 0;
      default: return DefWindowProc(window, message, wParam, lParam);
    }
  }
};

TEST(DialogCodes, AControlKeepsTheKeysItsWmGetDlgCodeAsksFor) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &KeyTaker::procedure;
  wc.lpszClassName = "KeyTaker";
  ASSERT_NE(RegisterClass(&wc), 0);
  // The key taker comes first and is a tab stop, so it has the focus when the dialog opens. The
  // two buttons give Tab and the arrows somewhere to go, and Escape and Enter a command to send.
  const platform::DialogControl controls[] = {
      platform::control("", 10, "KeyTaker", WS_TABSTOP, {4, 4, 60, 12}),
      platform::defPushButton("OK", IDOK, {4, 20, 40, 14}),
      platform::pushButton("Cancel", IDCANCEL, {50, 20, 40, 14}),
  };
  const platform::DialogTemplate keys{.cx = 100, .cy = 40, .caption = "keys", .controls = controls};
  struct Case {
    const char* name;
    UINT code;
    UINT key;
    bool kept;  // the control got the key; else the dialog manager acted on it
  };
  const Case cases[] = {
      {"Tab to the dialog", 0, VK_TAB, false},
      {"Tab kept by a control wanting tabs", DLGC_WANTTAB, VK_TAB, true},
      {"arrow to the dialog", 0, VK_DOWN, false},
      {"arrow kept by a control wanting arrows", DLGC_WANTARROWS, VK_DOWN, true},
      {"Tab still to the dialog when only arrows are wanted", DLGC_WANTARROWS, VK_TAB, false},
      {"Escape to the dialog", 0, VK_ESCAPE, false},
      {"Escape kept by a control wanting all keys", DLGC_WANTALLKEYS, VK_ESCAPE, true},
      {"Enter kept by a control wanting all keys", DLGC_WANTALLKEYS, VK_RETURN, true},
      {"a letter kept by a control wanting characters", DLGC_WANTCHARS, 'O', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ": code " << c.code << " key " << c.key);
    // A new dialog for every row, so that a moved focus or a recorded command cannot carry over
    // into the next one.
    CommandDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&keys));
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(input::waitUntilIdle());
    HWND taker = dialog.item(10);
    ASSERT_EQ(GetFocus(), taker);
    // Set only once the control has the focus. Clearing the keys afterwards leaves just those of
    // the press below.
    KeyTaker::code = c.code;
    KeyTaker::keys.clear();
    press(c.key);
    // Looks for WM_KEYDOWN because its wParam is the virtual key itself. The WM_CHAR of the same
    // press holds a character: pressing 'O' without Shift types 'o'.
    bool gotKey = std::find(KeyTaker::keys.begin(), KeyTaker::keys.end(),
                            std::make_pair<UINT, WPARAM>(WM_KEYDOWN, c.key)) != KeyTaker::keys.end();
    EXPECT_EQ(gotKey, c.kept);
    // Tab and arrows show up as a moved focus, Escape and Enter as a command, so either one
    // counts. Together with the check above, a key must reach exactly one side: both or neither
    // fails.
    const bool acted = GetFocus() != taker || !dialog.commands.empty();
    EXPECT_EQ(acted, !c.kept);
    dialog.DestroyWindow();
  }
  // DLGC_HASSETSEL: selected all on the way in.
  KeyTaker::code = DLGC_HASSETSEL;
  KeyTaker::selections = 0;
  CommandDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(&keys));
  dialog.ShowWindow(SW_SHOW);
  ASSERT_TRUE(input::waitUntilIdle());
  // The code was set before the dialog was created, so the first focus already counts as one way
  // in.
  EXPECT_EQ(KeyTaker::selections, 1);
  // Shift+Tab leaves the control and Tab comes back, which makes the second selection.
  press(VK_TAB, input::kShift);
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), dialog.item(10));
  EXPECT_EQ(KeyTaker::selections, 2);
  dialog.DestroyWindow();
  // A class can only be unregistered once its windows are gone, so this comes after the last
  // DestroyWindow. The null instance matches the zeroed one it was registered with.
  UnregisterClass("KeyTaker", nullptr);
}

TEST(ChildDialogs, AChildDialogWithDsControlIsPartOfItsParentsTabOrder) {
  const platform::DialogControl pageControls[] = {
      platform::autoCheckBox("Page &one", 201, {4, 4, 60, 10}),
      platform::autoCheckBox("Page &two", 202, {4, 18, 60, 10}),
  };
  const platform::DialogTemplate page{.style = WS_CHILD | WS_VISIBLE | DS_CONTROL, .x = 4, .y = 20, .cx = 80,
                                      .cy = 32, .caption = "", .controls = pageControls};
  const platform::DialogControl mainControls[] = {
      platform::autoCheckBox("&First", 101, {4, 4, 60, 10}),
      platform::defPushButton("OK", IDOK, {100, 60, 40, 14}),
  };
  const platform::DialogTemplate main{.cx = 150, .cy = 80, .caption = "tabs", .controls = mainControls};
  CommandDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(&main));
  CDialog pageDialog;
  ASSERT_TRUE(pageDialog.CreateIndirect(&page, &dialog));
  // The page goes between the first check box and OK in the z-order.
  ::SetWindowPos(pageDialog.m_hWnd, dialog.item(101), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The template asks only for DS_CONTROL; the extended style has to follow from it.
  // WS_EX_CONTROLPARENT is what lets the Tab search go down into the page's controls.
  EXPECT_NE(pageDialog.GetExStyle() & WS_EX_CONTROLPARENT, 0u);
  dialog.ShowWindow(SW_SHOW);
  ASSERT_TRUE(input::waitUntilIdle());
  ASSERT_EQ(GetDlgCtrlID(GetFocus()), 101);
  // Pairs with the modifiers by index. From 101, Tab goes through the page (201, 202), out to OK
  // and around to 101; then Shift+Tab wraps back to OK.
  const int expected[] = {201, 202, IDOK, 101, IDOK};
  const UINT modifiers[] = {input::kNone, input::kNone, input::kNone, input::kNone, input::kShift};
  for (int i = 0; i < 5; ++i) {
    press(VK_TAB, modifiers[i]);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), expected[i]) << i;
  }
  // Entering the page backwards from OK must land on its last control, not its first.
  press(VK_TAB, input::kShift);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 202);
  // Enter inside the page presses the main dialog's default button; a mnemonic reaches across too.
  press(VK_RETURN);
  EXPECT_EQ(dialog.commands, std::vector<int>{IDOK});
  // O marks "Page &one". The focus moves from 202 to 201 and the click checks the box, which was
  // unchecked until now.
  press('O', input::kAlt);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 201);
  EXPECT_EQ(::IsDlgButtonChecked(pageDialog.m_hWnd, 201), static_cast<UINT>(BST_CHECKED));
  pageDialog.DestroyWindow();
  dialog.DestroyWindow();
}

TEST(FocusKeeping, TheFocusControlComesBackAfterDeactivationAndOnWmSetFocus) {
  LauncherResources resources;
  RecordingParent other;
  ASSERT_TRUE(other.make(RECT{700, 100, 900, 300}));
  CommandDialog dialog;
  ASSERT_TRUE(dialog.make());
  // Cancel is not the first tab stop, so finding the focus there later proves it was restored
  // rather than chosen afresh.
  dialog.GotoDlgCtrl(CWnd::FromHandle(dialog.item(IDCANCEL)));
  other.SetActiveWindow();
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(GetFocus(), other.m_hWnd);
  dialog.SetActiveWindow();
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(GetFocus(), dialog.item(IDCANCEL));
  dialog.SetFocus();  // the dialog itself hands the focus to its control
  EXPECT_EQ(GetFocus(), dialog.item(IDCANCEL));
  // A saved control that has gone: the first tab stop instead.
  other.SetActiveWindow();
  ::DestroyWindow(dialog.item(IDCANCEL));
  dialog.SetActiveWindow();
  EXPECT_EQ(GetFocus(), dialog.item(kAllEmployees));
  dialog.DestroyWindow();
}

TEST(DialogBackground, IsTheButtonFaceThroughWmCtlColorDlgUnlessTheDialogAnswersAnother) {
  class Tinted : public CDialog {
   public:
    // One brush serves every WM_CTLCOLORDLG, as whoever sends that message does not delete the
    // answer. The dialog object owns it and frees it in its destructor.
    HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x60, 0x30));
    ~Tinted() override { DeleteObject(brush); }
    bool tint = false;

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_CTLCOLORDLG && tint) return reinterpret_cast<LRESULT>(brush);
      return CDialog::WindowProc(message, wParam, lParam);
    }
  };
  // With no caption, border or controls, the point read below shows nothing but the background.
  const platform::DialogTemplate plain{.style = WS_POPUP | WS_VISIBLE, .cx = 60, .cy = 40, .caption = ""};
  for (bool tint : {false, true}) {
    Tinted dialog;
    // Must come before the creation: the template has WS_VISIBLE, so the dialog may paint without
    // a later ShowWindow.
    dialog.tint = tint;
    ASSERT_TRUE(dialog.CreateIndirect(&plain));
    ASSERT_TRUE(input::waitUntilIdle());
    // Calls the default procedure directly, past the override in Tinted, so the answer is the
    // button face brush in both rounds.
    EXPECT_EQ(
        reinterpret_cast<HBRUSH>(DefDlgProc(dialog.m_hWnd, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(dialog.m_hWnd))),
        GetSysColorBrush(COLOR_BTNFACE));
    WindowImage image(dialog.m_hWnd);
    EXPECT_EQ(image.at(10, 10), tint ? RGB(0x10, 0x60, 0x30) : GetSysColor(COLOR_BTNFACE));
    dialog.DestroyWindow();
  }
}

TEST(DialogItems, CheckButtonsAndReadAndWriteTextsAndNumbersById) {
  LauncherResources resources;
  CommandDialog dialog;
  ASSERT_TRUE(dialog.make());
  HWND handle = dialog.m_hWnd;
  EXPECT_TRUE(CheckDlgButton(handle, kPrintSummary, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(handle, kPrintSummary), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(CheckRadioButton(handle, kAllEmployees, kSelectedOnly, kSelectedOnly));
  EXPECT_EQ(IsDlgButtonChecked(handle, kAllEmployees), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(handle, kSelectedOnly), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(SendDlgItemMessage(handle, kSelectedOnly, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The last argument makes the value signed: the same bits written as unsigned would read
  // 4294967254.
  EXPECT_TRUE(SetDlgItemInt(handle, kNote, static_cast<UINT>(-42), TRUE));
  char text[32];
  GetDlgItemText(handle, kNote, text, sizeof text);
  EXPECT_STREQ(text, "-42");
  BOOL translated = FALSE;
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(handle, kNote, &translated, TRUE)), -42);
  EXPECT_TRUE(translated);
  SetDlgItemText(handle, kNote, "12x");
  // The whole text must be a number, so "12x" gives 0 and not 12. The flag was TRUE from the call
  // before, so finding it FALSE shows that this call wrote it.
  EXPECT_EQ(GetDlgItemInt(handle, kNote, &translated, TRUE), 0u);
  EXPECT_FALSE(translated);
  // No control has this id, so there is nothing to write to and the call reports failure.
  EXPECT_FALSE(SetDlgItemInt(handle, 4242, 1, FALSE));
  dialog.DestroyWindow();
}

}  // namespace
