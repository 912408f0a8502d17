// The dialog base driven as a user drives a dialog: Enter on the focused control, the mouse resting on a
// toolbar picture, the toolbar glue through a recording toolbar, tab pages acting on their owner, the job
// messages, and the note windows through a recording note window over a generated file set.
#include "brimla/dialog/jexdialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "brimla/data/fileregister.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "brimla/dialog/dialogreports.h"
#include "brimla/dialog/dialogtoolbar.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/dialog/notewindow.h"
#include "brimla/dialog/omnictrl.h"
#include "platform/core/registry.h"
#include "platform/core/trace.h"
#include "platform/shell/desktopopener.h"
#include "platform/win/barcodectrl.h"
#include "platform/win/button.h"
#include "platform/win/edit.h"
#include "platform/win/menu.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"
#include "platform/win/staticctrl.h"
#include "platform/win/testinput.h"
#include "platform/win/toolbar.h"
#include "platform/win/tooltip.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/platform/shell/standins.h"
#include "tests/platform/win/dialogtesting.h"
#include "tools/suitegen/description.h"

namespace {

namespace input = platform::testinput;

// The test templates

constexpr UINT kFormTemplate = 700;
constexpr UINT kPageTemplate = 701;
constexpr int kSaveButton = 1001;
constexpr int kNameEdit = 1002;
constexpr int kPlainButton = 1003;

// This label comes first in kFormControls, so its window is the topmost child of the form. The
// replacement test depends on that: a window put in its place must have no window before it.
constexpr int kNameLabel = 1000;
constexpr int kPlaceholder = 1004;

// The order here is also the order in which the child windows lie on top of one another.
// kPlaceholder must directly follow the barcode control, because the replacement test expects that
// control's window right before the one that takes the placeholder's place. The picture has
// SS_NOTIFY because a static without it lets the mouse through to the dialog.
constexpr platform::DialogControl kFormControls[] = {
    platform::lText("Name:", kNameLabel, {7, 60, 40, 8}),
    platform::editText(kNameEdit, {50, 58, 100, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::pushButton("Save", kSaveButton, {160, 58, 50, 14}, WS_TABSTOP),
    platform::pushButton("Plain", kPlainButton, {160, 76, 50, 14}, WS_TABSTOP),
    platform::defPushButton("OK", IDOK, {160, 94, 50, 14}, WS_TABSTOP),
    platform::control("", static_cast<int>(lookupPictureId), WC_STATIC, SS_NOTIFY, {7, 80, 40, 20}),
    platform::control("", barcodeControlId, BARCODE_CLASS, 0, {7, 100, 40, 12}),
    platform::lText("Ranges placeholder", kPlaceholder, {60, 100, 60, 12}),
};

constexpr platform::DialogControl kPageControls[] = {
    platform::lText("Page", 0xFFFF, {4, 4, 40, 8}),
};

// Template 182: the note window, with its Edit button.
constexpr platform::DialogControl kNoteControls[] = {
    platform::pushButton("Edit", noteEditButton, {4, 4, 50, 14}, WS_TABSTOP),
};

// A template in the dialog font at (0, 0).
constexpr platform::DialogTemplate dialogTemplate(UINT id, DWORD style, short cx, short cy, const char* caption,
                                                  std::span<const platform::DialogControl> controls) {
  // The template only refers to the control array through a span, so that array must outlive it.
  // The arrays passed in this file are constexpr at namespace scope.
  return {.id = id,
          .name = nullptr,
          .style = style,
          .exStyle = 0,
          .x = 0,
          .y = 0,
          .cx = cx,
          .cy = cy,
          .caption = caption,
          .fontFace = "MS Sans Serif",
          .pointSize = 8,
          .controls = controls};
}

// None of these styles has WS_VISIBLE, so a form or note starts hidden and something must show it.
// For the form, FormDialog::make does so. The page is the one child window here, as it sits inside
// another dialog.
constexpr platform::DialogTemplate kTemplates[] = {
    dialogTemplate(kFormTemplate, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 220, 120, "Employee",
                   kFormControls),
    dialogTemplate(kPageTemplate, WS_CHILD | DS_CONTROL, 100, 40, "", kPageControls),
    dialogTemplate(noteWindowTemplate, WS_POPUP | WS_CAPTION | WS_SYSMENU, 120, 60, "Note", kNoteControls),
};

constexpr platform::ResourceTable kResources{.dialogs = kTemplates};

// The recording toolbar

struct ToolbarLog {
  // The toolbar calls in the order they arrive, as short texts, so that a test can compare a whole
  // sequence at once.
  std::vector<std::string> calls;
  // Kept in the log and not in the toolbar, so that a test can read and clear it although the
  // toolbar belongs to the dialog.
  OmniCtrl* focused = nullptr;
  // The last rectangle given for the website picture. It is stored without an entry in calls, so
  // sizing the dialog doesn't disturb the expected call lists.
  CRect website;
  CPoint lastPoint;
};

// The toolbar factory is a plain function without arguments, so the log has to be reached through
// a global. DialogBaseTest points it at its own log in SetUp and clears it in TearDown; a
// recording toolbar may only be called in between.
ToolbarLog* toolbarLog = nullptr;

// Stands in for the real toolbar: a bare child window serves as the strip, and the operations
// leave a text in toolbarLog. The dialog's own decisions, such as which picture is disabled and
// when a call is held back, can then be read from the log.
class RecordingToolbar final : public DialogToolbar {
 public:
  // The handle is already null when the parent took the strip down with it, and then nothing is
  // left to destroy.
  ~RecordingToolbar() override {
    if (strip_.m_hWnd != nullptr) strip_.DestroyWindow();
  }
  // The id travels in the menu argument, which is the control id for a child window. That is how
  // GetDlgItem(AFX_IDW_TOOLBAR) finds the strip. The call is noted before the window is made, so a
  // failed creation would show in the log too.
  bool create(CWnd* parent, UINT id) override {
    note("create " + std::to_string(id));
    return strip_.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent->m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) != FALSE;
  }
  // Null until create has succeeded and again once the strip's window is gone, so a caller can
  // tell whether there is a strip to work on.
  CWnd* window() override { return strip_.m_hWnd != nullptr ? &strip_ : nullptr; }
  void setFocusedControl(OmniCtrl* control) override {
    note(control == nullptr ? "focus null" : "focus field");
    toolbarLog->focused = control;
  }
  OmniCtrl* focusedControl() override { return toolbarLog->focused; }
  void showLookupPicture(bool enabled) override { note(enabled ? "lookup normal" : "lookup disabled"); }
  void showNotesPicture(bool enabled) override { note(enabled ? "notes normal" : "notes disabled"); }
  void onLButtonDown(UINT, CPoint point) override { mouse("down", point); }
  void onLButtonUp(UINT, CPoint point) override { mouse("up", point); }
  // Moves leave no entry, so the mouse test can expect exactly "down" and "up" for a click.
  void onMouseMove(UINT, CPoint) override {}
  void setOrigin(short x, short y) override { note("origin " + std::to_string(x) + "," + std::to_string(y)); }
  void doLookup() override { note("lookup"); }
  void placeWebsitePicture(const CRect& rect) override { toolbarLog->website = rect; }

 private:
  static void note(const std::string& call) { toolbarLog->calls.push_back(call); }
  static void mouse(const char* what, CPoint point) {
    note(what);
    toolbarLog->lastPoint = point;
  }
  CWnd strip_;
};

std::unique_ptr<DialogToolbar> makeRecordingToolbar() { return std::make_unique<RecordingToolbar>(); }

// The dialog under test: records its button clicks, IDOK, WM_CLOSE and the tip texts of ids it adds.

class FormDialog : public jexDialog {
 public:
  // The template id matters for DoModal, which loads the template given here. make always creates
  // from kFormTemplate.
  explicit FormDialog(CWnd* parent = nullptr, UINT templateId = kFormTemplate) : jexDialog(templateId, parent) {}

  // Creates the form modeless, then shows and activates it. The tests that press keys or rest the
  // mouse on a control need a visible, active window. False means that no window was made.
  bool make() {
    if (!Create(kFormTemplate)) return false;
    ShowWindow(SW_SHOW);
    SetActiveWindow();
    return true;
  }

  std::vector<int> clicks;  // BN_CLICKED of the buttons, IDOK included
  // Counted before the base class handles the message, so a WM_CLOSE is seen whatever the base
  // does with it.
  int closes = 0;
  std::string longTip;  // the tip of control kPlainButton

  // The Save button, counting the clicks posted to it.
  class CountingButton : public CButton {
   public:
    // Counts BM_CLICK, the message that presses a button from code. It separates a click posted to
    // the button from a command the dialog manager sends by itself: the latter shows up in clicks
    // while this stays 0.
    int clicksPosted = 0;

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == BM_CLICK) ++clicksPosted;
      return CButton::WindowProc(message, wParam, lParam);
    }
  } saveButton;

 protected:
  // DDX_Control subclasses the Save button when the dialog initialises. Without it BM_CLICK would
  // go to the plain button window and never pass CountingButton::WindowProc.
  void DoDataExchange(CDataExchange* dx) override {
    jexDialog::DoDataExchange(dx);
    DDX_Control(dx, kSaveButton, saveButton);
  }
  // Recorded before the base class acts, so a command is listed even if the base swallows it.
  // BN_CLICKED is 0, the same high word a menu command carries, so menu commands sent to the form
  // land in clicks as well.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) clicks.push_back(LOWORD(wParam));
    return jexDialog::OnCommand(wParam, lParam);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) ++closes;
    return jexDialog::WindowProc(message, wParam, lParam);
  }
  // Lets a test give the Plain button a tip of any length; with longTip empty, or for another id,
  // the base class answers. The buffer must hold longTip and its terminator, 101 bytes for the 100
  // characters used below.
  void getToolTipText(UINT id, char* text) override {
    if (id == kPlainButton && !longTip.empty()) {
      std::strcpy(text, longTip.c_str());
      return;
    }
    jexDialog::getToolTipText(id, text);
  }
};

// Sets up and takes down the process-wide state the dialogs use: the log pointer, sessionWindow,
// both factories and the module identity. Tests share one process, so whatever a test changes
// there must be put back here or by the test itself.
class DialogBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolbarLog = &log;
    // With no session window, calls that look there first, such as getBarcodeControl, fall back to
    // the dialog under test.
    sessionWindow = nullptr;
  }
  void TearDown() override {
    // A null factory brings back the default toolbar strip, which TheDefaultStripIsAChildAtTheTop
    // checks.
    setDialogToolbarFactory(nullptr);
    setNoteWindowFactory(nullptr);
    toolbarLog = nullptr;
    // The tip test sets the prefix and the program number, and the length of a tip depends on
    // both, so a value left behind would change the tips of a later test.
    std::strcpy(modulePrefix, "");
    programNumber = 0;
  }

  // A member, so the templates are in place before SetUp runs and stay until after TearDown.
  // Dialogs are created inside that span.
  dialogtest::LauncherResources resources{&kResources};
  ToolbarLog log;
};

// Enter on the focused control

TEST_F(DialogBaseTest, EnterClicksOnlyAnEnabledVisibleFocusedButtonAndNeverEndsTheDialog) {
  enum class Prepare { none, disable, hide };
  const struct Case {
    const char* what;
    int focusId;
    Prepare prepare;
    int clicksPosted;
    std::vector<int> commands;  // what the dialog got, the dialog manager's handling of Enter included
  } cases[] = {
      {"an enabled button is clicked once", kSaveButton, Prepare::none, 1, {kSaveButton}},
      {"a disabled button is not", kSaveButton, Prepare::disable, 0, {}},
      {"a hidden button is left to the dialog manager", kSaveButton, Prepare::hide, 0, {kSaveButton}},
      {"an edit is not a button", kNameEdit, Prepare::none, 0, {IDOK}},
  };
  // Each case gets a new dialog, so clicksPosted and clicks start from nothing and a changed style
  // can't reach the next case.
  for (const Case& c : cases) {
    FormDialog dialog;
    ASSERT_TRUE(dialog.make()) << c.what;
    CWnd* focus = dialog.GetDlgItem(c.focusId);
    dialog.GotoDlgCtrl(focus);
    ASSERT_TRUE(input::waitUntilIdle());
    // Marked disabled or hidden while it keeps the focus (EnableWindow and ShowWindow would move it).
    if (c.prepare == Prepare::disable) focus->ModifyStyle(0, WS_DISABLED);
    if (c.prepare == Prepare::hide) focus->ModifyStyle(WS_VISIBLE, 0);
    // Proves that the style change left the focus where it was. If the focus had moved, Enter
    // would go to another control and the case would test something else.
    ASSERT_EQ(CWnd::GetFocus(), focus) << c.what;
    input::pressKey(VK_RETURN);
    ASSERT_TRUE(input::waitUntilIdle());
    EXPECT_EQ(dialog.saveButton.clicksPosted, c.clicksPosted) << c.what;
    // The two counts together show who acted. For the enabled button the base posts one BM_CLICK
    // and the button's command follows. For the hidden one no BM_CLICK is posted, yet the dialog
    // manager still sends kSaveButton. In the edit, Enter becomes the default button's IDOK.
    EXPECT_EQ(dialog.clicks, c.commands) << c.what;
    // The edit case delivers IDOK, which would end an ordinary dialog. The form has to stay on the
    // screen all the same.
    EXPECT_TRUE(dialog.IsWindowVisible()) << c.what;
    dialog.DestroyWindow();
  }
}

// Tool tips

void setUseTooltips(const char* value) {
  // Null removes the value, which is a different case from an empty one. The ASSERT leaves only
  // this function, not the test that called it.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Halvertone Software\\WinJex", &key), ERROR_SUCCESS);
  if (value == nullptr) {
    RegDeleteValue(key, "UseTooltips");
  } else {
    // The size of a REG_SZ value includes the terminator, hence the added 1.
    RegSetValueEx(key, "UseTooltips", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                  static_cast<DWORD>(std::strlen(value) + 1));
  }
  RegCloseKey(key);
}

// The table fixes how the setting is read: a missing value means tips are on, "Y" and "Yes" switch
// them on, "N" switches them off, and case counts, since "y" is off.
TEST_F(DialogBaseTest, UseTooltipsSwitchesTheTipOfAPicture) {
  const struct Case {
    const char* value;  // null: no value
    bool shown;
  } cases[] = {
      {nullptr, true}, {"Y", true}, {"Yes", true}, {"N", false}, {"y", false}, {"", false},
  };
  // The test clock replaces real time, so the delay of a tip can pass without the test sleeping.
  platform::setTestClock(20'000'000);
  for (const Case& c : cases) {
    const std::string what = c.value == nullptr ? "no value" : std::string("\"") + c.value + "\"";
    setUseTooltips(c.value);
    EXPECT_EQ(jexDialog::tooltipsEnabled(), c.shown) << what;
    FormDialog dialog;
    ASSERT_TRUE(dialog.make());
    CRect picture;
    dialog.GetDlgItem(static_cast<int>(lookupPictureId))->GetWindowRect(&picture);
    input::moveMouse(picture.CenterPoint());
    ASSERT_TRUE(input::waitUntilIdle());
    // The first wait lets the mouse move arrive and start the tip's delay. Advancing by 600 ms
    // runs that delay out, and the second wait lets the tip window appear. With both waits in
    // place, a missing tip means that it was switched off, not that it was late.
    platform::advanceTestClock(600);
    ASSERT_TRUE(input::waitUntilIdle());
    EXPECT_EQ(input::findWindowByText("Lists the values available for use") != nullptr, c.shown) << what;
    dialog.DestroyWindow();
    // Moves the mouse off the picture and lets time pass, so no tip or running delay is carried
    // into the next case.
    input::moveMouse(POINT{0, 0});
    platform::advanceTestClock(2000);
    ASSERT_TRUE(input::waitUntilIdle());
  }
  platform::useRealClock();
}

// A tip request for a control of the dialog, as the tooltip sends it.
struct TipRequest {
  NMTTDISPINFOA info{};
};

// Builds the request a tooltip sends before it shows a text. idFrom carries the tool's window
// handle, which is what TTF_IDISHWND in flags announces. SendMessage returns only after the dialog
// has handled it, so the result can be read at once.
TipRequest askTip(FormDialog& dialog, HWND tool, UINT flags, HWND tip) {
  TipRequest request;
  request.info.hdr.hwndFrom = tip;
  request.info.hdr.idFrom = reinterpret_cast<UINT_PTR>(tool);
  request.info.hdr.code = TTN_NEEDTEXTA;
  request.info.uFlags = flags;
  // Any non-null value will do, as it is never used as a module. Together with the text
  // "unchanged" it reveals whether the handler touched the request: an answered one comes back
  // with a null hinst.
  request.info.hinst = reinterpret_cast<HINSTANCE>(&request);
  std::strcpy(request.info.szText, "unchanged");
  request.info.lpszText = request.info.szText;
  dialog.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request.info.hdr));
  return request;
}

TEST_F(DialogBaseTest, TipTextsOfThePicturesAndTheirCuts) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&dialog));
  // Longer than the 80 characters of szText, so the tip has to be either cut to 79 and a
  // terminator or delivered through another buffer.
  const std::string hundred(100, 'x');
  const struct Case {
    const char* what;
    int controlId;
    const char* prefix;
    int program;
    const char* shown;
    int maxWidth;
  } cases[] = {
      {"calculator", static_cast<int>(calculatorPictureId), "JXPR", 6, "A general purpose calculator", -1},
      {"calendar", static_cast<int>(calendarPictureId), "JXPR", 6, "A general purpose calendar", -1},
      {"lookup", static_cast<int>(lookupPictureId), "JXPR", 6, "Lists the values available for use", -1},
      {"notes", static_cast<int>(notesPictureId), "JXPR", 6, "Make a note based on this key", -1},
      {"help", static_cast<int>(helpPictureId), "JXPR", 6, "Help", -1},
      {"website", static_cast<int>(websitePictureId), "JXPR", 6, "Halvertone Software Website", -1},
      {"background has none", static_cast<int>(backgroundPictureId), "JXPR", 6, "", -1},
      {"another control has none", kNameEdit, "JXPR", 6, "", -1},
      {"a long tip is cut at 79", kPlainButton, "JXPR", 6, nullptr, -1},
      {"JXSA 11 shows it whole", kPlainButton, "JXSA", 11, nullptr, 800},
      {"JXSA another program cuts", kPlainButton, "JXSA", 12, nullptr, -1},
  };
  dialog.longTip = hundred;
  for (const Case& c : cases) {
    std::strcpy(modulePrefix, c.prefix);
    programNumber = static_cast<std::uint8_t>(c.program);
    // The tooltip is shared by all cases. Without this reset the 800 set for JXSA 11 would still
    // be there when the JXSA 12 case expects -1.
    tip.SetMaxTipWidth(-1);
    // Only the edit and the Plain button are taken from the form. For the picture ids a temporary
    // static with that id is made, so pictures the form template lacks can be asked about too.
    HWND tool =
        c.controlId == kNameEdit || c.controlId == kPlainButton ? dialog.GetDlgItem(c.controlId)->m_hWnd : nullptr;
    CStatic picture;
    if (tool == nullptr) {
      ASSERT_TRUE(picture.Create("", WS_CHILD, CRect(0, 0, 5, 5), &dialog, static_cast<UINT>(c.controlId)));
      tool = picture.m_hWnd;
    }
    const TipRequest request = askTip(dialog, tool, TTF_IDISHWND, tip.m_hWnd);
    // A case without a text of its own uses the long tip: all 100 characters where the width
    // becomes 800, otherwise the first 79.
    std::string expected = c.shown != nullptr ? c.shown : (c.maxWidth == 800 ? hundred : hundred.substr(0, 79));
    EXPECT_EQ(std::string(request.info.lpszText), expected) << c.what;
    EXPECT_EQ(request.info.hinst, nullptr) << c.what;
    EXPECT_EQ(tip.GetMaxTipWidth(), c.maxWidth) << c.what;
    // A text of up to 79 characters must sit in the request's own buffer. The uncut tip is left
    // out, since 100 characters don't fit there.
    if (c.maxWidth == -1) {
      EXPECT_EQ(request.info.lpszText, request.info.szText) << c.what;
    }
    if (picture.m_hWnd != nullptr) picture.DestroyWindow();
  }
  // Without TTF_IDISHWND the id isn't marked as a window handle, so the dialog must leave the
  // request alone: the text and hinst keep the values askTip put in.
  const TipRequest byRectangle = askTip(dialog, dialog.GetDlgItem(kNameEdit)->m_hWnd, 0, tip.m_hWnd);
  EXPECT_STREQ(byRectangle.info.szText, "unchanged");
  EXPECT_NE(byRectangle.info.hinst, nullptr);
  dialog.DestroyWindow();
}

// The host's text

TEST_F(DialogBaseTest, StoreInitDataKeepsTwoHundredFiftyFiveCharacters) {
  FormDialog dialog;
  // Looks at all 256 bytes, not just the first, so the whole buffer has to be zero after
  // construction. No window is needed for this test.
  EXPECT_EQ(std::string(dialog.initData, sizeof dialog.initData), std::string(256, '\0'));
  const std::string text(300, 'a');
  // Of the 300 characters 255 are kept, and the terminator takes the last place, index 255.
  dialog.storeInitData(text.c_str());
  EXPECT_EQ(std::string(dialog.initData), std::string(255, 'a'));
  EXPECT_EQ(dialog.initData[255], '\0');
  // A null pointer is ignored and the earlier text stays; it doesn't clear the buffer.
  dialog.storeInitData(nullptr);
  EXPECT_EQ(std::string(dialog.initData), std::string(255, 'a'));
  dialog.storeInitData("short");
  EXPECT_STREQ(dialog.initData, "short");
}

// The toolbar glue

// A field with the lookup and notes marks as the field interface sets them.
class MarkedField : public OmniCtrl {
 public:
  // The marks are what the toolbar glue reads: lookup and notes choose normal or disabled
  // pictures, and a read-only mark makes canEditFocusedControl answer false.
  MarkedField(BYTE lookup, BYTE notes, BYTE readOnlyMark = 0) {
    hasLookup = lookup;
    hasNotes = notes;
    readOnly = readOnlyMark;
  }
};

// Adds the recording toolbar to the base fixture. Only the factory is installed; a dialog has no
// toolbar until it calls createToolbar. The base TearDown removes the factory again.
class ToolbarGlueTest : public DialogBaseTest {
 protected:
  void SetUp() override {
    DialogBaseTest::SetUp();
    setDialogToolbarFactory(makeRecordingToolbar);
  }
  // Hands over the calls so far and leaves the log empty, so each check sees only what happened
  // since the previous one. Called without using the result, it discards the calls of the
  // preparation.
  std::vector<std::string> takeCalls() {
    std::vector<std::string> calls;
    calls.swap(log.calls);
    return calls;
  }
};

using Calls = std::vector<std::string>;

// The factory is ready here but createToolbar isn't called. Every operation must then do nothing,
// and showToolbar must not claim a toolbar that was never made.
TEST_F(ToolbarGlueTest, NothingReachesTheToolbarBeforeItsWindowIsCreated) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  MarkedField field(1, 1);
  dialog.setupToolbar(&field);
  dialog.refreshToolbar();
  dialog.updateToolbar();
  dialog.setToolbarOrigin(3, 4);
  dialog.runLookup();
  dialog.showToolbar();
  EXPECT_EQ(dialog.toolbarPresent, 0);
  EXPECT_FALSE(dialog.canEditFocusedControl());
  EXPECT_EQ(takeCalls(), Calls{});
  dialog.DestroyWindow();
}

TEST_F(ToolbarGlueTest, FocusedFieldsShowTheirLookupAndNotesPictures) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  dialog.createToolbar();
  EXPECT_EQ(dialog.toolbarPresent, 1);
  // 59392 is AFX_IDW_TOOLBAR in decimal. The "focus null" after it shows that a new toolbar starts
  // without a focused field.
  EXPECT_EQ(takeCalls(), (Calls{"create 59392", "focus null"}));
  ASSERT_NE(dialog.GetDlgItem(static_cast<int>(AFX_IDW_TOOLBAR)), nullptr);

  const struct Case {
    const char* what;
    BYTE lookup;
    BYTE notes;
    Calls calls;
  } cases[] = {
      {"lookup and notes", 1, 1, {"focus field", "lookup normal", "notes normal"}},
      {"lookup only", 1, 0, {"focus field", "lookup normal", "notes disabled"}},
      {"notes only", 0, 1, {"focus field", "lookup disabled", "notes normal"}},
      {"neither", 0, 0, {"focus field", "lookup disabled", "notes disabled"}},
  };
  for (const Case& c : cases) {
    MarkedField field(c.lookup, c.notes);
    dialog.setupToolbar(&field);
    EXPECT_EQ(takeCalls(), c.calls) << c.what;
    EXPECT_EQ(log.focused, &field) << c.what;
    // The field lives for one turn of the loop only, so the pointer is dropped before the field
    // goes out of scope.
    log.focused = nullptr;
  }
  dialog.DestroyWindow();
}

TEST_F(ToolbarGlueTest, CreatingTheToolbarAgainMakesNoSecondStrip) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  dialog.createToolbar();
  dialog.hideToolbar();
  takeCalls();
  // The strip still exists, hidden. Creating again must show it and clear its focused field
  // without asking for a second window, so "create" is missing from the calls.
  dialog.createToolbar();
  EXPECT_EQ(dialog.toolbarPresent, 1);
  EXPECT_EQ(takeCalls(), Calls{"focus null"});
  dialog.DestroyWindow();
}

TEST_F(ToolbarGlueTest, ANullFieldKeepsTheFocusedOneShowsBothDisabledAndTraces) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  dialog.createToolbar();
  MarkedField field(1, 1);
  dialog.setupToolbar(&field);
  takeCalls();
  // Tracing is on only around the one call, and stderr is captured after the setup, so the text
  // found below can't come from an earlier call.
  platform::setTraceEnabled(true);
  ::testing::internal::CaptureStderr();
  dialog.setupToolbar(nullptr);
  const std::string trace = ::testing::internal::GetCapturedStderr();
  platform::setTraceEnabled(false);
  EXPECT_EQ(takeCalls(), (Calls{"lookup disabled", "notes disabled"}));
  // No "focus" entry was logged either: a null field changes the two pictures but leaves the
  // toolbar's focused field as it was.
  EXPECT_EQ(log.focused, &field);
  EXPECT_NE(trace.find("jexDialog::setupToolbar was called with a NULL\n"), std::string::npos);
  dialog.DestroyWindow();
}

TEST_F(ToolbarGlueTest, RefreshUpdateHideShowEditLookupAndOrigin) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  dialog.createToolbar();
  MarkedField editable(1, 0);
  MarkedField readOnly(1, 0, 1);
  dialog.setupToolbar(&editable);
  EXPECT_TRUE(dialog.canEditFocusedControl());
  dialog.setupToolbar(&readOnly);
  // Both fields have the same lookup and notes marks; only the read-only mark differs, so it alone
  // decides the answer.
  EXPECT_FALSE(dialog.canEditFocusedControl());
  takeCalls();

  // Both calls clear the focused field. With no field left there is nothing to edit, so
  // canEditFocusedControl turns false.
  dialog.refreshToolbar();
  dialog.updateToolbar();
  EXPECT_EQ(takeCalls(), (Calls{"focus null", "focus null"}));
  EXPECT_FALSE(dialog.canEditFocusedControl());

  dialog.runLookup();
  dialog.setToolbarOrigin(5, -2);
  EXPECT_EQ(takeCalls(), (Calls{"lookup", "origin 5,-2"}));

  // A hidden toolbar counts as absent: toolbarPresent goes to 0, and the field and lookup calls
  // that follow don't reach it until showToolbar.
  dialog.hideToolbar();
  EXPECT_EQ(dialog.toolbarPresent, 0);
  dialog.setupToolbar(&editable);
  dialog.runLookup();
  EXPECT_EQ(takeCalls(), Calls{});
  dialog.showToolbar();
  EXPECT_EQ(dialog.toolbarPresent, 1);
  dialog.setupToolbar(&editable);
  EXPECT_EQ(takeCalls().front(), "focus field");
  dialog.DestroyWindow();
}

TEST_F(ToolbarGlueTest, MouseAndSizeReachTheToolbar) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  dialog.createToolbar();
  takeCalls();
  // The point lies to the right of the recording strip, which is 100 pixels wide, and above the
  // form's controls. The click therefore lands on the dialog itself, which has to pass it on in
  // its own client coordinates.
  CPoint point(120, 8);
  dialog.ClientToScreen(&point);
  input::click(point);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(takeCalls(), (Calls{"down", "up"}));
  EXPECT_EQ(log.lastPoint, CPoint(120, 8));

  CRect frame;
  dialog.GetWindowRect(&frame);
  dialog.SetWindowPos(nullptr, 0, 0, frame.Width() + 60, frame.Height(), SWP_NOMOVE | SWP_NOZORDER);
  CRect client;
  dialog.GetClientRect(&client);
  // The website picture follows the right edge of the client area: 30 wide, 32 high, 18 from the
  // right and 3 from the top. In a client area 400 wide it would run from x 352 to 382.
  EXPECT_EQ(log.website, CRect(client.Width() - 48, 3, client.Width() - 18, 35));
  dialog.DestroyWindow();
}

TEST_F(ToolbarGlueTest, TheFieldHooksFindTheDialogOfTheFieldsParent) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  dialog.createToolbar();
  takeCalls();
  MarkedField field(0, 1);
  fieldHooks().setupToolbar(&dialog, &field);
  fieldHooks().updateToolbar(&dialog);
  fieldHooks().refreshToolbar(&dialog);
  EXPECT_EQ(takeCalls(), (Calls{"focus field", "lookup disabled", "notes normal", "focus null", "focus null"}));

  // This hook gets no window, so it relies on sessionWindow. While that is null the lookup goes
  // nowhere, even though the dialog has a toolbar.
  fieldHooks().runFocusedLookup();
  EXPECT_EQ(takeCalls(), Calls{});
  sessionWindow = &dialog;
  fieldHooks().runFocusedLookup();
  EXPECT_EQ(takeCalls(), Calls{"lookup"});
  sessionWindow = nullptr;

  // The hooks expect the dialog itself as the parent. An edit is a window but no jexDialog, so
  // nothing may reach the toolbar, although its dialog has one.
  CWnd* edit = dialog.GetDlgItem(kNameEdit);
  fieldHooks().setupToolbar(edit, &field);
  fieldHooks().refreshToolbar(edit);
  EXPECT_EQ(takeCalls(), Calls{});
  dialog.DestroyWindow();
}

TEST_F(ToolbarGlueTest, TheDefaultStripIsAChildAtTheTop) {
  // Undoes the fixture's factory, so this dialog gets the default strip. There is no log to read
  // here, and the test looks at the window and at what the dialog answers.
  setDialogToolbarFactory(nullptr);
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  dialog.createToolbar();
  CWnd* strip = dialog.GetDlgItem(static_cast<int>(AFX_IDW_TOOLBAR));
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->IsWindowVisible());
  CRect rect;
  strip->GetWindowRect(&rect);
  dialog.ScreenToClient(&rect);
  EXPECT_EQ(rect.top, 0);
  MarkedField field(1, 1);
  dialog.setupToolbar(&field);
  EXPECT_TRUE(dialog.canEditFocusedControl());
  dialog.DestroyWindow();
}

// Tab pages act on the dialog that holds the tab control

class PageDialog : public jexDialog {
 public:
  explicit PageDialog(CWnd* parent) : jexDialog(kPageTemplate, parent) {}
};

TEST_F(ToolbarGlueTest, ATabPageForwardsToItsOwner) {
  FormDialog owner;
  ASSERT_TRUE(owner.make());
  owner.createToolbar();
  PageDialog page(&owner);
  ASSERT_TRUE(page.Create(kPageTemplate, &owner));
  // This mark turns the forwarding on. It is set by hand because no tab control takes part in the
  // test.
  page.hostedInTab = 1;
  takeCalls();

  // The page must neither make a strip nor mark itself as having one: toolbarPresent stays 0, and
  // no "create" appears in the calls compared below.
  page.createToolbar();
  EXPECT_EQ(page.toolbarPresent, 0);
  MarkedField field(1, 0);
  page.setupToolbar(&field);
  // The hook is given the page, not the owner, so the same three calls must arrive a second time
  // through the page's forwarding.
  fieldHooks().setupToolbar(&page, &field);
  page.updateToolbar();
  page.refreshToolbar();
  EXPECT_EQ(takeCalls(), (Calls{"focus field", "lookup normal", "notes disabled", "focus field", "lookup normal",
                                "notes disabled", "focus null", "focus null"}));
  // The refresh above cleared the focused field, so it is set again before asking whether it can
  // be edited.
  page.setupToolbar(&field);
  EXPECT_TRUE(page.canEditFocusedControl());
  page.hideToolbar();
  EXPECT_EQ(owner.toolbarPresent, 0);
  page.showToolbar();
  EXPECT_EQ(owner.toolbarPresent, 1);
  EXPECT_EQ(page.getTopDialog(), &owner);
  EXPECT_EQ(owner.getTopDialog(), &owner);

  // A job message that arrives at the page has to switch the whole owner, not just the page inside
  // it.
  page.SendMessage(WM_PROCESS_ENABLE, 0);
  EXPECT_FALSE(owner.IsWindowEnabled());
  page.SendMessage(WM_PROCESS_ENABLE, 1);
  EXPECT_TRUE(owner.IsWindowEnabled());
  page.DestroyWindow();
  owner.DestroyWindow();
}

// The job messages

TEST_F(DialogBaseTest, ProcessEnableSwitchesTheDialogAndItsCloseItem) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  const struct Case {
    WPARAM wParam;
    bool enabled;
  } cases[] = {{0, false}, {1, true}, {0, false}, {7, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(dialog.SendMessage(WM_PROCESS_ENABLE, c.wParam), 0);
    EXPECT_EQ(dialog.IsWindowEnabled() != FALSE, c.enabled) << c.wParam;
    // The Close item of the system menu must follow the dialog's state, grayed while the dialog is
    // disabled.
    const UINT state = dialog.GetSystemMenu(FALSE)->GetMenuState(SC_CLOSE, MF_BYCOMMAND);
    EXPECT_EQ((state & MF_GRAYED) == 0, c.enabled) << c.wParam;
  }
  dialog.DestroyWindow();
}

TEST_F(DialogBaseTest, ProcessAbortWithoutAJobOnlyClosesTheDialog) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  // busyCount is global, so it is compared with its value beforehand and not with 0. With no job
  // running an abort must not change it.
  const std::int16_t before = busyCount;
  EXPECT_EQ(dialog.SendMessage(WM_PROCESS_ABORT), 0);
  EXPECT_EQ(dialog.closes, 1);
  EXPECT_EQ(busyCount, before);
  dialog.DestroyWindow();
}

// Initialisation and the barcode control

TEST_F(DialogBaseTest, InitialisationCentresTheDialogAndParksTheBarcodeControl) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  CRect frame;
  dialog.GetWindowRect(&frame);
  CRect desktop;
  CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
  // One pixel of difference is allowed, because halving an odd width or height rounds.
  EXPECT_LE(std::abs(frame.CenterPoint().x - desktop.CenterPoint().x), 1);
  EXPECT_LE(std::abs(frame.CenterPoint().y - desktop.CenterPoint().y), 1);

  CWnd* barcode = dialog.getBarcodeControl();
  ASSERT_NE(barcode, nullptr);
  EXPECT_EQ(barcode->GetDlgCtrlID(), barcodeControlId);
  EXPECT_FALSE(barcode->IsWindowVisible());
  CRect parked;
  barcode->GetWindowRect(&parked);
  dialog.ScreenToClient(&parked);
  // The control waits hidden at (3000, 3000) in the dialog, far outside the client area. Showing
  // it must change neither place nor size, so it becomes visible to the system without appearing
  // on the form.
  EXPECT_EQ(parked.TopLeft(), CPoint(3000, 3000));
  dialog.showBarcodeControl();
  EXPECT_TRUE(barcode->IsWindowVisible());
  CRect shown;
  barcode->GetWindowRect(&shown);
  EXPECT_EQ(shown.Size(), parked.Size());
  dialog.ScreenToClient(&shown);
  EXPECT_EQ(shown.TopLeft(), CPoint(3000, 3000));

  FormDialog other;
  ASSERT_TRUE(other.make());
  sessionWindow = &other;
  EXPECT_EQ(dialog.getBarcodeControl(), other.GetDlgItem(barcodeControlId)) << "sessionWindow's comes first";
  // Cleared before the other dialog goes away, so the global doesn't point at a destroyed window.
  sessionWindow = nullptr;
  other.DestroyWindow();
  dialog.DestroyWindow();
}

TEST_F(DialogBaseTest, ARefusalOfTheBarcodeControlReachesSetSkipBarcodes) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  CWnd* barcode = dialog.getBarcodeControl();
  const struct Case {
    const char* what;
    // The property calls are wrapped because their value types differ. SetProperty takes variable
    // arguments, so the value must match the given type exactly: VT_I4 needs a long, hence 40L and
    // -5L.
    std::function<void()> put;
    std::int32_t skipBarcodes;
  } cases[] = {
      {"a bar height it takes", [&] { barcode->SetProperty(BARCODE_DISPID_BARHEIGHT, VT_I4, 40L); }, 0},
      {"a negative bar height", [&] { barcode->SetProperty(BARCODE_DISPID_BARHEIGHT, VT_I4, -5L); },
       BARCODE_DISPID_BARHEIGHT},
      {"an empty text", [&] { barcode->SetProperty(BARCODE_DISPID_TEXT, VT_BSTR, ""); }, BARCODE_DISPID_TEXT},
  };
  for (const Case& c : cases) {
    // 0 means that nothing was refused. It is reset for each case, as a refusal leaves the number
    // of the refused property here; the negative bar height, for example, stores
    // BARCODE_DISPID_BARHEIGHT.
    dialog.skipBarcodes = 0;
    c.put();
    EXPECT_EQ(dialog.skipBarcodes, c.skipBarcodes) << c.what;
  }
  dialog.DestroyWindow();
}

TEST_F(DialogBaseTest, AWindowTakesThePlaceholdersPlaceInTheSitesAndTheZOrder) {
  const struct Case {
    const char* what;
    int controlId;
    bool placed;
    int before;  // the control whose window comes right before; 0: the top
  } cases[] = {
      {"a placeholder", kPlaceholder, true, barcodeControlId},
      {"the first control", kNameLabel, true, 0},
      {"no such control", 4321, false, 0},
  };
  for (const Case& c : cases) {
    FormDialog dialog;
    ASSERT_TRUE(dialog.make());
    // The new window starts below the existing controls and under its own id, 3000. Only a
    // successful replacement moves it to the placeholder's position, so its neighbour tells
    // whether that happened.
    CWnd grid;
    ASSERT_TRUE(grid.CreateEx(0, AfxRegisterWndClass(0), "grid", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, dialog.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(3000))));
    EXPECT_EQ(dialog.replaceControl(static_cast<UINT>(c.controlId), &grid), c.placed) << c.what;
    if (c.placed) {
      // The dialog's control container must now answer the old id with the new window, so code
      // that looks the placeholder up by its id gets the grid.
      EXPECT_EQ(dialog.m_pCtrlCont->FindItem(static_cast<UINT>(c.controlId))->m_hWnd, grid.m_hWnd) << c.what;
      HWND previous = ::GetWindow(grid.m_hWnd, GW_HWNDPREV);
      EXPECT_EQ(previous, c.before == 0 ? nullptr : dialog.GetDlgItem(c.before)->m_hWnd) << c.what;
    } else {
      EXPECT_EQ(::GetWindow(grid.m_hWnd, GW_HWNDNEXT), nullptr) << c.what << ": left at the bottom";
    }
    grid.DestroyWindow();
    dialog.DestroyWindow();
  }
  // This dialog was never created, so it has no control sites. The call must fail cleanly and not
  // look for them.
  FormDialog unmade;
  CWnd window;
  EXPECT_FALSE(unmade.replaceControl(kPlaceholder, &window)) << "no window, no sites";
}

TEST_F(ToolbarGlueTest, TheFocusDoesNotStayOnTheToolbar) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  dialog.createToolbar();
  CWnd* strip = dialog.GetDlgItem(static_cast<int>(AFX_IDW_TOOLBAR));
  ASSERT_NE(strip, nullptr);
  // The dialog keeps the strip as its focus control while another window is active, then gets the focus.
  strip->SetFocus();
  FormDialog other;
  ASSERT_TRUE(other.make());
  dialog.SetActiveWindow();
  ASSERT_TRUE(input::waitUntilIdle());
  dialog.SetFocus();
  ASSERT_TRUE(input::waitUntilIdle());
  CWnd* focus = CWnd::GetFocus();
  ASSERT_NE(focus, nullptr);
  // Giving the dialog the focus would normally return it to the control that had it last, the
  // strip. It has to go to another child of the same dialog instead.
  EXPECT_NE(focus, strip);
  EXPECT_TRUE(::IsChild(dialog.m_hWnd, focus->m_hWnd));
  other.DestroyWindow();
  dialog.DestroyWindow();
}

// Help

class HelpTest : public DialogBaseTest {
 protected:
  // The recorder stands in for xdg-open, so opening help writes down its arguments and starts no
  // program.
  void SetUp() override {
    DialogBaseTest::SetUp();
    standIns.addRecorder("xdg-open");
  }
  void TearDown() override {
    // The variable belongs to the process and would otherwise still name a file of this test's
    // scratch folder in the next test.
    unsetenv("HELPFILE");
    DialogBaseTest::TearDown();
  }
  // A help file in the scratch folder.
  std::string helpFile(const std::string& name) {
    // The file stays empty, since only its name and its existence matter. EXPECT is used because
    // ASSERT can't leave a function that returns a value.
    const std::string path = standIns.scratch().file(name);
    std::FILE* file = std::fopen(path.c_str(), "w");
    EXPECT_NE(file, nullptr);
    if (file != nullptr) std::fclose(file);
    return path;
  }
  shelltest::StandIns standIns;
};

TEST_F(HelpTest, TheHelpFileOpensAnHtmlFileAtTheDialogsContextId) {
  const struct Case {
    const char* what;
    const char* fileName;  // null: no HELPFILE
    bool made;
    bool opens;
    // 131772 is the help context MFC derives from a dialog template: 0x20000, which is 131072,
    // plus the template id 700.
    const char* fragment;  // null: the path itself
  } cases[] = {
      {"no help file", nullptr, false, false, nullptr},
      {"an HTML file", "jexhelp.htm", true, true, "131772"},
      {"an upper-case HTML file", "JEXHELP.HTML", true, true, "131772"},
      {"another kind of file", "jexhelp.pdf", true, true, nullptr},
      {"a file that is not there", "missing.htm", false, false, nullptr},
  };
  for (const Case& c : cases) {
    // Removes the record of the previous case. Otherwise hasRun would still find it in a case
    // where nothing may be opened.
    std::filesystem::remove(standIns.folder().file("xdg-open.args"));
    std::string path;
    if (c.fileName != nullptr) {
      path = c.made ? helpFile(c.fileName) : standIns.scratch().file(c.fileName);
      setenv("HELPFILE", path.c_str(), 1);
    } else {
      unsetenv("HELPFILE");
    }
    FormDialog dialog;
    ASSERT_TRUE(dialog.make());
    EXPECT_EQ(dialog.SendMessage(WM_COMMANDHELP) != 0, c.opens) << c.what;
    if (c.opens) {
      // An HTML file is opened as a URL with the topic as its fragment. Another kind of file is
      // opened by its plain path, as it can't be given a topic this way.
      const std::string opened = c.fragment != nullptr ? platform::shell::fileUrl(path, c.fragment) : path;
      EXPECT_EQ(standIns.argumentsOf("xdg-open"), std::vector<std::string>{opened}) << c.what;
    } else {
      EXPECT_FALSE(standIns.hasRun("xdg-open")) << c.what;
    }
    dialog.DestroyWindow();
  }
}

TEST_F(HelpTest, ATabPageShowsItsOwnersTopic) {
  const std::string path = helpFile("jexhelp.htm");
  setenv("HELPFILE", path.c_str(), 1);
  FormDialog owner;
  ASSERT_TRUE(owner.make());
  PageDialog page(&owner);
  ASSERT_TRUE(page.Create(kPageTemplate, &owner));
  page.hostedInTab = 1;
  EXPECT_TRUE(page.SendMessage(WM_COMMANDHELP));
  // The page's own template, 701, would give 131773. The number ending in 772 proves that the
  // owner's template was used.
  EXPECT_EQ(standIns.argumentsOf("xdg-open"), std::vector<std::string>{platform::shell::fileUrl(path, "131772")});
  page.DestroyWindow();
  owner.DestroyWindow();
}

// The report operations

// Records what reaches the report room, with the dialog it came from.
class RecordingReports final : public DialogReports {
 public:
  std::vector<std::string> calls;
  // The dialog of the latest call, so a test can check that the dialog passes itself along.
  jexDialog* from = nullptr;

  BOOL preparePrinting(jexDialog& dialog, CPrintInfo*) override {
    note(dialog, "prepare");
    return TRUE;
  }
  void beginPrinting(jexDialog& dialog, CDC*, CPrintInfo*) override { note(dialog, "begin"); }
  void prepareDC(jexDialog& dialog, CDC*, CPrintInfo*) override { note(dialog, "prepare dc"); }
  void print(jexDialog& dialog, CDC*, CPrintInfo*) override { note(dialog, "print"); }
  void endPrinting(jexDialog& dialog, CDC*, CPrintInfo*) override { note(dialog, "end"); }
  void printReport(jexDialog& dialog, const char* spool, short lines, short width, int pages) override {
    note(dialog, job("print report", spool, lines, width, pages));
  }
  void previewReport(jexDialog& dialog, const char* spool, short lines, short width, int pages) override {
    note(dialog, job("preview report", spool, lines, width, pages));
  }
  void reportDone(jexDialog& dialog, bool preview) override { note(dialog, preview ? "done preview" : "done"); }
  void outputReport(jexDialog& dialog, const char* spool, short lines, short width, int pages, const char* name,
                    const char* mail) override {
    // A null name or mail address is written as "-", because a null pointer can't be added to a
    // string.
    note(dialog, job("output", spool, lines, width, pages) + " " + (name != nullptr ? name : "-") + " " +
                     (mail != nullptr ? mail : "-"));
  }
  void filePrint(jexDialog& dialog) override { note(dialog, "file print"); }
  void filePrintPreview(jexDialog& dialog) override { note(dialog, "file preview"); }
  void menuSelect(jexDialog& dialog, UINT id, UINT, HMENU) override { note(dialog, "select " + std::to_string(id)); }
  void destinationCommand(jexDialog& dialog, UINT id) override { note(dialog, "destination " + std::to_string(id)); }
  void showPrintMenu(jexDialog& dialog) override { note(dialog, "menu"); }
  void releasePrinting(jexDialog& dialog) override { note(dialog, "release"); }
  // The modal loop may call this any number of times before the dialog ends. Repeats in a row are
  // folded into one "idle", so the expected list doesn't depend on timing.
  void continueModal(jexDialog& dialog) override {
    if (calls.empty() || calls.back() != "idle") note(dialog, "idle");
  }

 private:
  static std::string job(const char* what, const char* spool, short lines, short width, int pages) {
    return std::string(what) + " " + spool + " " + std::to_string(lines) + "x" + std::to_string(width) + " " +
           std::to_string(pages);
  }
  void note(jexDialog& dialog, const std::string& call) {
    from = &dialog;
    calls.push_back(call);
  }
};

// A modal dialog that cancels itself once its loop runs.
class CancelledAtOnce : public FormDialog {
 protected:
  BOOL OnInitDialog() override {
    FormDialog::OnInitDialog();
    // Posted and not sent, so the cancel waits in the queue until the modal loop runs. That gives
    // the loop the chance to call continueModal, which the report test checks.
    PostMessage(WM_COMMAND, IDCANCEL);
    return TRUE;
  }
};

TEST_F(DialogBaseTest, TheReportOperationsReachTheReportRoom) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  // Without an installed report room, preparing must be refused, so that printing doesn't start
  // with nobody to draw the pages.
  EXPECT_FALSE(dialog.OnPreparePrinting(nullptr)) << "nothing installed";
  EXPECT_FALSE(dialog.runReport());

  RecordingReports reports;
  // The object is local to the test, so it has to be taken out again at the end, before it goes
  // out of scope.
  setDialogReports(&reports);
  const auto command = [&dialog](UINT id) { dialog.SendMessage(WM_COMMAND, id); };
  const struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> calls;
  } cases[] = {
      {"prepare", [&] { EXPECT_TRUE(dialog.OnPreparePrinting(nullptr)); }, {"prepare"}},
      {"pages",
       [&] {
         dialog.OnBeginPrinting(nullptr, nullptr);
         dialog.OnPrepareDC(nullptr, nullptr);
         dialog.OnPrint(nullptr, nullptr);
         dialog.OnEndPrinting(nullptr, nullptr);
       },
       {"begin", "prepare dc", "print", "end"}},
      {"jobs",
       [&] {
         dialog.printReport("A.SPL", 66, 80, 3);
         dialog.previewReport("B.SPL", 60, 132, 1);
         dialog.OnReportDone(true);
         dialog.outputReport("C.SPL", 66, 80, 2, "LPT1", nullptr);
       },
       {"print report A.SPL 66x80 3", "preview report B.SPL 60x132 1", "done preview", "output C.SPL 66x80 2 LPT1 -"}},
      {"print commands",
       [&] {
         command(ID_FILE_PRINT);
         command(ID_FILE_PRINT_PREVIEW);
       },
       {"file print", "file preview"}},
      {"destination commands",
       [&] {
         // The four commands test both edges of the range: 33156 and 33311 are passed on, and the
         // ids just outside it are not.
         command(firstDestinationCommand - 1);
         command(firstDestinationCommand);
         command(lastDestinationCommand);
         command(lastDestinationCommand + 1);
       },
       {"destination 33156", "destination 33311"}},
      {"menu select", [&] { dialog.SendMessage(WM_MENUSELECT, MAKEWPARAM(33160, MF_STRING), 0); }, {"select 33160"}},
      {"menu and release",
       [&] {
         dialog.showPrintMenu();
         dialog.releasePrinting();
       },
       {"menu", "release"}},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(reports.calls, c.calls) << c.what;
    EXPECT_EQ(reports.from, &dialog) << c.what;
    reports.calls.clear();
    reports.from = nullptr;
  }
  dialog.DestroyWindow();

  CancelledAtOnce modal;
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  EXPECT_EQ(reports.calls, std::vector<std::string>{"idle"}) << "the modal loop lets the preview update";
  setDialogReports(nullptr);
}

// Note windows

// What the note windows of a test did, in order.
struct NoteLog {
  std::vector<std::string> events;
  // Counts windows that were really created, so a test can tell a reused window from a new one.
  int made = 0;
  // What LoadNote returns. FALSE plays a note that can't be loaded.
  BOOL loadAnswer = TRUE;
};

// The factory is a static function without a context argument, so the windows reach the log of the
// running test through this pointer.
NoteLog* noteLog = nullptr;

// A note window: a hidden dialog from template 182 that records its loads, focus and end.
class RecordingNote final : public CDialog, public NoteWindow {
 public:
  RecordingNote() = default;
  // Destroying the window calls PostNcDestroy, which normally deletes the object. The flag stops
  // that second delete. It is done here because in the base destructor the override would no
  // longer run and "gone" would not be logged.
  ~RecordingNote() override {
    deleting_ = true;
    if (m_hWnd != nullptr) DestroyWindow();
  }

  // The key is stored even when the answer is FALSE, so the "close" and "gone" events of a failed
  // load still carry their key text.
  BOOL LoadNote(std::int16_t ownerFile, std::int16_t ownerIndexFile, std::int16_t notesFile, const char* prefix,
                const char* company, const char* text, long recordNumber) override {
    file_ = ownerFile;
    indexFile_ = ownerIndexFile;
    notesFile_ = notesFile;
    prefix_ = prefix;
    company_ = company;
    keyText_ = text;
    noteLog->events.push_back("load " + keyText_ + " " + std::to_string(recordNumber));
    return noteLog->loadAnswer;
  }
  // The key text is left out of the comparison on purpose: a window with the same owner key but
  // another text counts as found and is reloaded for the new text.
  BOOL IsKey(std::int16_t ownerFile, std::int16_t ownerIndexFile, std::int16_t notesFile, const char* prefix,
             const char* company) override {
    return ownerFile == file_ && ownerIndexFile == indexFile_ && notesFile == notesFile_ && prefix_ == prefix &&
           company_ == company;
  }
  // Here -1 and an empty string match anything. With -1, -1, 90, "", "" and "2", a window matches
  // if its notes file is 90 and its text is "2", whatever files, prefix and company it has.
  BOOL MatchesKey(std::int16_t ownerFile, std::int16_t ownerIndexFile, std::int16_t notesFile, const char* prefix,
                  const char* company, const char* text) override {
    return (ownerFile == -1 || ownerFile == file_) && (ownerIndexFile == -1 || ownerIndexFile == indexFile_) &&
           (notesFile == -1 || notesFile == notesFile_) && (*prefix == '\0' || prefix_ == prefix) &&
           (*company == '\0' || company_ == company) && (*text == '\0' || keyText_ == text);
  }
  const char* keyText() override { return keyText_.c_str(); }
  CWnd* window() override { return this; }

  static NoteWindow* make(CWnd* parent) {
    auto* note = new RecordingNote;
    if (!note->Create(noteWindowTemplate, parent)) {
      delete note;
      return nullptr;
    }
    ++noteLog->made;
    return note;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETFOCUS) noteLog->events.push_back("focus " + keyText_);
    if (message == WM_CLOSE) {
      noteLog->events.push_back("close " + keyText_);
      // The window must leave the opener's list first. DestroyWindow ends in PostNcDestroy, which
      // deletes this object, so the list would keep a dangling pointer and no member may be used
      // after that call.
      if (auto* opener = dynamic_cast<jexDialog*>(GetParent())) opener->removeNote(this);
      DestroyWindow();
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override {
    noteLog->events.push_back("gone " + keyText_);
    if (!deleting_) delete this;
  }

 private:
  bool deleting_ = false;
  std::int16_t file_ = 0;
  std::int16_t indexFile_ = 0;
  std::int16_t notesFile_ = 0;
  std::string prefix_;
  std::string company_;
  std::string keyText_;
};

// Company 01 of JXPR: employees (file 1, key file 2 with four keys a node) with records 1 and 2 in use and 3
// deleted, and a notes file 90 without notes.
std::string notesSuite() {
  return "register JXPR01FR.DAT\n"
         "  define 1 kind M length 64 capacity 20\n"
         "    keys 2 P\n"
         "    set 2\n"
         "      field 1 T 6 P\n"
         "      field 2 T 20\n"
         "    row 1 1 \"000010\" 2 \"Ann Ruiz\"\n"
         "    row 2 1 \"000020\" 2 \"Ben Okafor\"\n"
         "    deleted 3\n"
         "  define 2 kind K length 128 capacity 10\n"
         "    set 1\n"
         "      field 1 T 6\n"
         "    index keys-per-node 4\n"
         "  define 90 kind M length 128 capacity 20\n"
         "    set 2\n"
         "      field 5 I 2\n"
         "      field 6 L 4\n"
         "      field 7 L 4\n"
         "      field 8 L 4\n"
         "      field 9 T 100\n"
         "    never-used 1-20\n";
}

// Writes the small file set into the engine fixture's folder and gives each test recording note
// windows. A test opens the files itself with openFiles, so it can choose the notes mode or change
// a file on disk first.
class NoteWindowTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    noteLog = &log;
    setNoteWindowFactory(RecordingNote::make);
    setenv("AUSER", folder().c_str(), 1);
    suitegen::Suite suite;
    suite.addDescription(notesSuite(), "notes");
    // The error is read only when the check fails, so errors() may be empty here.
    ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
    suite.write(folder());
  }
  void TearDown() override {
    // A test may end without the files having been opened, and then there is nothing to close.
    if (opened) closeFileList(requests);
    setNoteWindowFactory(nullptr);
    noteLog = nullptr;
    EngineTest::TearDown();
  }
  void openFiles(std::int16_t notesMode = 1) {
    // The third request is the notes file, 90. Mode 0 opens it so that the Edit button must come
    // up disabled; with the default of 1 the button is enabled.
    requests[2].openMode = notesMode;
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 1, 0), 0);
    opened = true;
  }
  void open(jexDialog& dialog, const char* keyText, bool refresh = false, bool activate = true) {
    // The owner is fixed to file 1 with key file 2, so successive calls address the same window
    // and differ only in key text and flags. The wait lets posted messages run before the events
    // are compared.
    dialog.openNote(1, 2, 90, "JXPR", "01", keyText, refresh, activate);
    ASSERT_TRUE(input::waitUntilIdle());
  }
  std::vector<std::string> takeEvents() {
    std::vector<std::string> events;
    events.swap(log.events);
    return events;
  }

  dialogtest::LauncherResources resources{&kResources};
  NoteLog log;
  std::int16_t dataSlot = -1;
  std::int16_t indexSlot = -1;
  std::int16_t notesSlot = -1;
  // The entry with file 0 ends the list, and the slots start at -1. The list is a member because
  // closeFileList needs the same one again in TearDown.
  FileRequest requests[4] = {{1, 1, &dataSlot}, {2, 1, &indexSlot}, {90, 1, &notesSlot}, {0, 0, nullptr}};
  bool opened = false;
};

using Events = std::vector<std::string>;

TEST_F(NoteWindowTest, OneWindowPerOwnerKeyReusedReloadedAndRefreshed) {
  openFiles();
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());

  open(dialog, "000010", true);
  EXPECT_EQ(log.made, 0) << "a refresh never opens a window";
  open(dialog, "000010");
  ASSERT_EQ(dialog.noteWindows.size(), 1U);
  EXPECT_EQ(log.made, 1);
  CWnd* first = dialog.noteWindows.front()->window();
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_TRUE(first->GetDlgItem(noteEditButton)->IsWindowEnabled());
  EXPECT_EQ(takeEvents(), Events{"load 000010 1"});

  const struct Case {
    const char* what;
    const char* keyText;
    bool refresh;
    Events events;
  } cases[] = {
      {"same key text: brought forward", "000010", false, {"focus 000010"}},
      {"another key text: reloaded and brought forward", "000020", false, {"load 000020 2", "focus 000020"}},
      {"refresh: reloaded only", "000020", true, {"load 000020 2"}},
      {"unknown key: nothing", "000099", false, {}},
      {"blank key: nothing", "   ", false, {}},
  };
  // The cases build on each other, as one window lives through all of them. The refresh, for
  // instance, reloads the 000020 left by the case before it, and the last two must leave that text
  // in place.
  for (const Case& c : cases) {
    open(dialog, c.keyText, c.refresh);
    EXPECT_EQ(takeEvents(), c.events) << c.what;
    EXPECT_EQ(dialog.noteWindows.size(), 1U) << c.what;
    EXPECT_EQ(log.made, 1) << c.what;
  }

  // With index file 0 the key text is a record number, so "2" loads record 2. That makes a
  // different owner key, and a second window is opened beside the first.
  dialog.openNote(1, 0, 90, "JXPR", "01", "2", false, false);
  ASSERT_TRUE(input::waitUntilIdle());
  ASSERT_EQ(dialog.noteWindows.size(), 2U) << "another index file is another owner key";
  EXPECT_EQ(takeEvents(), Events{"load 2 2"});
  EXPECT_NE(CWnd::GetActiveWindow(), dialog.noteWindows.back()->window()) << "opened without activation";
  EXPECT_TRUE(dialog.findNote(1, 0, 90, "JXPR", "01"));
  EXPECT_FALSE(dialog.findNote(1, 0, 91, "JXPR", "01"));
  dialog.closeAllNotes();
  EXPECT_TRUE(dialog.noteWindows.empty());
  // No "close" appears: the dialog ends these windows directly, in the order they were opened,
  // without sending WM_CLOSE. The first one still carries 000020.
  EXPECT_EQ(takeEvents(), (Events{"gone 000020", "gone 2"}));
  dialog.DestroyWindow();
}

TEST_F(NoteWindowTest, AFailedLoadClosesTheNewWindowAndAReadOnlyNotesFileDisablesEdit) {
  openFiles(0);
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  log.loadAnswer = FALSE;
  open(dialog, "000010");
  EXPECT_TRUE(dialog.noteWindows.empty());
  // The window has to exist before its note can be loaded, so after a failed load it is closed
  // again. It goes through WM_CLOSE, which also takes it off the dialog's list.
  EXPECT_EQ(takeEvents(), (Events{"load 000010 1", "close 000010", "gone 000010"}));

  log.loadAnswer = TRUE;
  open(dialog, "000010");
  ASSERT_EQ(dialog.noteWindows.size(), 1U);
  EXPECT_FALSE(dialog.noteWindows.front()->window()->GetDlgItem(noteEditButton)->IsWindowEnabled());
  dialog.closeAllNotes();
  dialog.DestroyWindow();
}

TEST_F(NoteWindowTest, ClosingByKeyWithWildcardsAndByTheWindowItself) {
  openFiles();
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  open(dialog, "000010");
  dialog.openNote(1, 0, 90, "JXPR", "01", "2", false, true);
  ASSERT_TRUE(input::waitUntilIdle());
  ASSERT_EQ(dialog.noteWindows.size(), 2U);
  takeEvents();

  // The owner key fits the first window but the text fits neither, so nothing may close.
  dialog.closeNotes(1, 2, 90, "JXPR", "01", "000020");
  EXPECT_EQ(dialog.noteWindows.size(), 2U) << "another key text matches nothing";
  dialog.closeNotes(-1, -1, 90, "", "", "2");
  EXPECT_EQ(takeEvents(), Events{"gone 2"});
  ASSERT_EQ(dialog.noteWindows.size(), 1U);

  dialog.noteWindows.front()->window()->SendMessage(WM_CLOSE);
  EXPECT_TRUE(dialog.noteWindows.empty()) << "a window that closes leaves the list";
  EXPECT_EQ(takeEvents(), (Events{"close 000010", "gone 000010"}));
  dialog.DestroyWindow();
}

// A field shown in an edit of the dialog.
class EditField : public OmniCtrl {
 public:
  explicit EditField(CWnd* edit) : edit_(edit) {}
  CWnd* GetWnd() override { return edit_; }

 private:
  CWnd* edit_;
};

TEST_F(NoteWindowTest, TheControlFormsUseTheFieldsFileLinkAndText) {
  openFiles();
  FormDialog dialog;
  ASSERT_TRUE(dialog.make());
  EditField field(dialog.GetDlgItem(kNameEdit));
  field.SetType(CT_TEXT);
  field.SetFileLink(1, 2, 90, -1, "JXPR", "01");
  // The field is 8 wide and left-justified, so the text becomes 000010 and two spaces. The logged
  // load therefore has three spaces before record 1: two of padding and one separator.
  field.SetTextAndFormat(8, "000010", 'L');
  dialog.openNoteForControl(&field, false, true);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(takeEvents(), Events{"load 000010   1"}) << "the key text is justified to the field's length";
  EXPECT_TRUE(dialog.isNoteOpenForControl(&field));
  dialog.focusNoteForControl(&field);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(takeEvents(), Events{"focus 000010  "});

  // Closing compares the key text, while isNoteOpenForControl ignores it. The window for 000010
  // thus stays open and is still reported as open for a field that now says 000020.
  field.SetText("000020");
  dialog.closeNotesForControl(&field);
  EXPECT_TRUE(dialog.isNoteOpenForControl(&field)) << "another key text stays open";
  field.SetText("000010");
  dialog.closeNotesForControl(&field);
  EXPECT_FALSE(dialog.isNoteOpenForControl(&field));
  EXPECT_EQ(takeEvents(), Events{"gone 000010  "});
  dialog.DestroyWindow();
}

TEST_F(NoteWindowTest, ResolvingTheOwnerRecord) {
  openFiles();
  // The dialog never gets a window; finding the owner record works on the open files alone.
  FormDialog dialog;
  const struct Case {
    const char* what;
    std::int16_t file;
    std::int16_t indexFile;
    const char* company;
    const char* keyText;
    long record;
  } cases[] = {
      {"record number", 1, 0, "01", "2", 2},
      {"record number with text after it", 1, 0, "01", "1 Ann", 1},
      {"deleted record", 1, 0, "01", "3", 0},
      {"never used record", 1, 0, "01", "7", 0},
      {"record 0", 1, 0, "01", "0", 0},
      {"not a number", 1, 0, "01", "Ann", 0},
      {"blank", 1, 0, "01", "  ", 0},
      {"first key", 1, 2, "01", "000010", 1},
      {"second key: the whole key counts", 1, 2, "01", "000020", 2},
      {"key not there", 1, 2, "01", "000015", 0},
      {"owner file not open", 5, 2, "01", "000010", 0},
      {"index file not open", 1, 4, "01", "000010", 0},
      {"another company", 1, 2, "02", "000010", 0},
  };
  // With index file 0 the text is read as a number up to the first other character, so "1 Ann"
  // gives record 1. With key file 2 the whole key must be found: 000015 lies between the two
  // stored keys and must not settle for a neighbour.
  for (const Case& c : cases) {
    // A value no case expects, so the check also proves that a failed search writes 0 and doesn't
    // leave the variable untouched.
    long record = -5;
    EXPECT_EQ(dialog.resolveNoteRecord(c.file, c.indexFile, 90, "JXPR", c.company, c.keyText, &record), c.record != 0)
        << c.what;
    EXPECT_EQ(record, c.record) << c.what;
  }
}

TEST_F(NoteWindowTest, AnIndexHeaderWithAKeyTooLongResolvesNothing) {
  {
    // The inner block closes the stream, so the changed bytes are written out before openFiles
    // opens the same file.
    std::fstream index(folder() + "JXPR0102.DAT", std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(index.is_open());
    index.seekp(22);  // the header's key length, big-endian
    // Together the two bytes make 32767, far more than the 6 characters of the real key. The
    // search has to give up and report record 0 instead of working with that length.
    const char damaged[2] = {static_cast<char>(0x7F), static_cast<char>(0xFF)};
    index.write(damaged, sizeof damaged);
  }
  openFiles();
  FormDialog dialog;
  long record = -5;
  EXPECT_FALSE(dialog.resolveNoteRecord(1, 2, 90, "JXPR", "01", "000010", &record));
  EXPECT_EQ(record, 0);
}

}  // namespace
