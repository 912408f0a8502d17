// The macro player on the headless display, against a small form of edits, buttons and a combo box owned by
// a main window with a menu bar: each step does what it says (texts, notifications and menu commands read
// back), steps go on inside the modal loops they start, the waits for idleness, jobs and windows, window and
// preview pictures, the file dialog, and every failure with its line.
#include "host/macroplayer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "brimla/data/jobstate.h"
#include "host/resources/hostresources.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/combobox.h"
#include "platform/win/edit.h"
#include "platform/win/filedialog.h"
#include "platform/win/menu.h"
#include "platform/win/msgqueue.h"
#include "platform/win/tabctrl.h"
#include "platform/win/testinput.h"
#include "tests/platform/print/docviewfixture.h"
#include "tests/platform/win/dialogtesting.h"
#include "tests/support/tempdir.h"

namespace {

namespace input = platform::testinput;

// The scripts below spell these ids as plain numbers, so a change here must be made there too.
// "click 1010" and "click 0x3F2" both mean kPrint, as 3 * 256 + 242 = 1010.
constexpr UINT kFormDialog = 3100;
constexpr UINT kConfirmDialog = 3101;
constexpr int kName = 1001;
constexpr int kAge = 1002;
constexpr int kKind = 1003;
constexpr int kPrint = 1010;
constexpr int kOpen = 1011;
constexpr int kSave = 1012;
constexpr int kLocked = 1013;
constexpr int kSecret = 1014;
constexpr int kTabs = 1015;

// Menu ids appear in the scripts as numbers too: "menu 0x9C43" is 40003, kItem.
constexpr UINT kExport = 40001;
constexpr UINT kQuit = 40002;
constexpr UINT kItem = 40003;
constexpr UINT kGrayed = 40004;

// The order gives the indexes the tests expect: choosing "Beta" must record selection 1.
constexpr const char* kKinds[] = {"Alpha", "Beta", "Gamma"};

// The order is also the tab order. From the name field, three Tabs pass the age field and the
// combo box and reach Print, which a key case relies on. Locked and Secret exist to be refused,
// one as disabled and the other as hidden.
constexpr platform::DialogControl kFormControls[] = {
    platform::lText("&Name:", IDC_STATIC, {7, 9, 40, 8}),
    platform::editText(kName, {50, 7, 100, 12}, ES_AUTOHSCROLL),
    platform::lText("&Age:", IDC_STATIC, {7, 25, 40, 8}),
    platform::editText(kAge, {50, 23, 40, 12}),
    platform::comboBox(kKind, {50, 40, 100, 60}, CBS_DROPDOWNLIST, kKinds),
    platform::pushButton("&Print", kPrint, {7, 60, 50, 14}),
    platform::pushButton("Open...", kOpen, {60, 60, 50, 14}),
    platform::pushButton("Save...", kSave, {113, 60, 50, 14}),
    platform::pushButton("Locked", kLocked, {7, 78, 50, 14}, WS_DISABLED),
    platform::hidden(platform::pushButton("Secret", kSecret, {60, 78, 50, 14})),
    platform::control("", kTabs, WC_TABCONTROL, WS_TABSTOP, {7, 94, 150, 14}),
    platform::defPushButton("OK", IDOK, {170, 7, 50, 14}),
    platform::pushButton("Cancel", IDCANCEL, {170, 24, 50, 14}),
};

// Yes and No carry IDOK and IDCANCEL, so DoModal's answer tells which was chosen. A dialog left by
// Escape reads the same as No.
constexpr platform::DialogControl kConfirmControls[] = {
    platform::lText("Go on?", IDC_STATIC, {7, 7, 80, 8}),
    platform::defPushButton("Yes", IDOK, {7, 20, 40, 14}),
    platform::pushButton("No", IDCANCEL, {50, 20, 40, 14}),
};

// The form's size leaves the area around (200, 95) in dialog units without a control. The picture
// test reads the plain face colour there, so new controls must stay clear of it.
constexpr platform::DialogTemplate kTemplates[] = {
    {.id = kFormDialog,
     .name = nullptr,
     .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     .exStyle = 0,
     .x = 10,
     .y = 10,
     .cx = 230,
     .cy = 110,
     .caption = "Employee",
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kFormControls},
    {.id = kConfirmDialog,
     .name = nullptr,
     .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     .exStyle = 0,
     .x = 40,
     .y = 40,
     .cx = 100,
     .cy = 40,
     .caption = "Confirm",
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kConfirmControls},
};

constexpr platform::ResourceTable kResources{.dialogs = kTemplates};

// A main window with a menu bar, recording the menu commands it gets.
class MainWindow : public CWnd {
 public:
  // Ids in order of arrival, with repeats kept, so a test can tell one command from two.
  std::vector<UINT> commands;
  // Optional hook, run inside the command's handling. Tests use it to hold the window thread, to
  // post a quit or to start a second macro.
  std::function<void(UINT)> onCommand;

  BOOL make() {
    if (!CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr)) return FALSE;
    HMENU file = CreatePopupMenu();
    // The ampersand and the shortcut after the tab are part of the item's text, yet the path "File
    // > Export" has to find it.
    AppendMenu(file, MF_STRING, kExport, "&Export\tCtrl+E");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, kQuit, "&Quit");
    HMENU window = CreatePopupMenu();
    AppendMenu(window, MF_STRING, kItem, "&Item");
    AppendMenu(window, MF_STRING | MF_GRAYED, kGrayed, "&Grayed");
    bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
    return ::SetMenu(m_hWnd, bar);
  }
  // Destroying a window also destroys the menu set on it, so IsMenu keeps the bar from being
  // destroyed a second time.
  void destroy() {
    if (::IsWindow(m_hWnd)) DestroyWindow();
    if (IsMenu(bar)) DestroyMenu(bar);
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // A control's notification carries its window handle in lParam, while a menu command has 0
    // there. Only the latter is recorded.
    if (lParam != 0) return CWnd::OnCommand(wParam, lParam);
    commands.push_back(LOWORD(wParam));
    if (onCommand) onCommand(LOWORD(wParam));
    return TRUE;
  }

 private:
  HMENU bar = nullptr;
};

// The form, modeless, recording its buttons' clicks, its combo box's selections and the tabs its tab control
// changes to. Open asks "Confirm" modally; Save asks for a file name in the Save As dialog.
class FormDialog : public CDialog {
 public:
  std::vector<int> clicks;
  std::vector<LRESULT> selections;
  std::vector<LRESULT> tabChanges;
  // Set when the Confirm dialog's modal loop returns, and 0 until then.
  INT_PTR confirmed = 0;
  // Stays empty if the Save As dialog is cancelled.
  std::string savedPath;

  FormDialog() : CDialog(kFormDialog) {}
  std::string text(int id) const { return input::controlText(::GetDlgItem(m_hWnd, id)); }

 protected:
  // Adds the two tabs, then returns TRUE so that the dialog sets the focus itself.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (const char* name : {"&General", "Pay/Deduction Lists"}) {
      TCITEM tab{};
      tab.mask = TCIF_TEXT;
      tab.pszText = const_cast<char*>(name);
      // The present count serves as the insert index, so the tabs are appended: "&General" becomes
      // 0 and "Pay/Deduction Lists" 1.
      const WPARAM at = static_cast<WPARAM>(SendDlgItemMessage(kTabs, TCM_GETITEMCOUNT, 0, 0));
      SendDlgItemMessage(kTabs, TCM_INSERTITEM, at, reinterpret_cast<LPARAM>(&tab));
    }
    return TRUE;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == kTabs && header->code == TCN_SELCHANGE) {
      // TCN_SELCHANGE arrives after the change, so the current selection is already the new tab.
      tabChanges.push_back(SendDlgItemMessage(kTabs, TCM_GETCURSEL, 0, 0));
      return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    // Tested ahead of the button branch, because this notification code is not BN_CLICKED and
    // would otherwise go to the base class unrecorded.
    if (id == kKind && HIWORD(wParam) == CBN_SELCHANGE) {
      selections.push_back(SendDlgItemMessage(kKind, CB_GETCURSEL, 0, 0));
      return TRUE;
    }
    // From here on the base class is not called, even for OK and Cancel. Enter and Escape are
    // therefore recorded as clicks and the form stays open for the next script.
    if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    // Recorded before a dialog opens, so the click counts even when the macro fails inside that
    // dialog.
    clicks.push_back(id);
    if (id == kOpen) {
      // DoModal runs a nested message loop within this handler. The macro's next steps have to run
      // inside that loop, or nothing would answer the dialog.
      CDialog confirm(kConfirmDialog, this);
      confirmed = confirm.DoModal();
    } else if (id == kSave) {
      // FALSE makes this a Save As dialog. The path is kept only when it ends with IDOK.
      CFileDialog save(FALSE, "txt", "report.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Text Files (*.txt)|*.txt||",
                       this);
      if (save.DoModal() == IDOK) savedPath = save.GetPathName().str();
    }
    return TRUE;
  }
};

// A PNG read back.
class Picture {
 public:
  // For a file it cannot read, cairo returns a surface in an error state and not null. Check ok()
  // before using the size or the pixels; the destructor may release such a surface too.
  explicit Picture(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(surface_); }
  // The surface belongs to one object, and a copy would release it twice.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  // Expects a good picture, a point inside it and four bytes per pixel. Rows are found by the
  // stride, which may be larger than width * 4. The pixel is a native 32-bit word with red above
  // green above blue, so 0xFF102030 gives RGB(0x10, 0x20, 0x30); the top byte is dropped.
  COLORREF at(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const auto pixel =
        *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface_) + x * 4);
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  }
  bool samePixels(const Picture& other) const {
    // Unequal sizes end the comparison here, which also keeps the loops below inside both
    // pictures.
    if (width() != other.width() || height() != other.height()) return false;
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) {
        if (at(x, y) != other.at(x, y)) return false;
      }
    }
    return true;
  }

 private:
  cairo_surface_t* surface_;
};

class MacroPlayerTest : public ::testing::Test {
 protected:
  // The form is made with the main window as its owner, which is what lets menu steps find the
  // bar. The foreground check matters because steps without "in" are expected to act on the form.
  void SetUp() override {
    ASSERT_TRUE(main.make());
    ASSERT_TRUE(form.Create(kFormDialog, &main));
    form.ShowWindow(SW_SHOW);
    ASSERT_TRUE(input::waitUntilIdle());
    ASSERT_EQ(::GetForegroundWindow(), form.m_hWnd);
    // Collects the echo texts, by which the tests tell how far a script got.
    options.output = [this](const std::string& text) { output.push_back(text); };
    options.folder = folder.path();
    options.settleMilliseconds = 10000;
  }
  // The form goes before its owner. busyCount outlives the fixture and some tests leave it at 1,
  // so it is put back to 0 for the next test.
  void TearDown() override {
    if (::IsWindow(form.m_hWnd)) form.DestroyWindow();
    main.destroy();
    busyCount.store(0);
  }
  // Clears the error and the echoes first, so that a test may play several scripts and check the
  // results of the last one alone.
  bool play(const std::string& script) {
    error.clear();
    output.clear();
    return playMacroText(script, error, options);
  }
  HWND item(int id) const { return ::GetDlgItem(form.m_hWnd, id); }

  // Declared ahead of the windows, so the templates are registered before the form is made and are
  // withdrawn after it is gone.
  dialogtest::LauncherResources resources{&kResources};
  testsupport::TempDir folder;
  MainWindow main;
  FormDialog form;
  MacroOptions options;
  std::vector<std::string> output;
  std::string error;
};

TEST_F(MacroPlayerTest, ClicksTypingAndAComboChoiceFillTheFormAsAUserWould) {
  // Covers the script syntax as well: comments, an empty line, a step name in capitals, escaped
  // quotes inside a text and an argument without quotes.
  const std::string script =
      "# the form, field by field\n"
      "click 1001\n"
      "type \"Jane \\\"JD\\\" Doe\"\n"
      "\n"
      "KEY Tab\n"
      "type 42\n"
      "select 1003 \"Beta\" in \"Employee\"\n"
      "   # indented comment\n"
      "click \"Print\"\n";
  ASSERT_TRUE(play(script)) << error;
  EXPECT_EQ(form.text(kName), "Jane \"JD\" Doe");
  EXPECT_EQ(form.text(kAge), "42");
  EXPECT_EQ(SendMessage(item(kKind), CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(form.text(kKind), "Beta");
  // One entry means that the choice sent a single selection notification, as a user's would.
  EXPECT_EQ(form.selections, (std::vector<LRESULT>{1}));
  EXPECT_EQ(form.clicks, (std::vector<int>{kPrint}));
  EXPECT_EQ(::GetFocus(), item(kPrint));
}

TEST_F(MacroPlayerTest, SelectOnATabControlClicksTheTabByItsText) {
  // The first text matches by its beginning through the star, the second without the ampersand in
  // "&General". The tab changes must then read 1 and 0.
  ASSERT_TRUE(play("select 1015 \"Pay/Deduction*\"\nselect 1015 General in Employee")) << error;
  EXPECT_EQ(form.tabChanges, (std::vector<LRESULT>{1, 0}));
  EXPECT_FALSE(play("select 1015 Totals"));
  EXPECT_EQ(error, "line 1: no tab \"Totals\" in tab control 1015");
  // The refused step must not have switched tabs on the way to its error.
  EXPECT_EQ(form.tabChanges, (std::vector<LRESULT>{1, 0}));
}

TEST_F(MacroPlayerTest, EachWayOfNamingAButtonOrAKeyPressesIt) {
  struct Case {
    const char* script;
    std::vector<int> clicks;
  };
  // Ids may be decimal or hexadecimal, and texts may have the ampersand, a star or a backslash
  // before a plain character. The "Open..." case also answers Confirm with No, since the script
  // could not otherwise leave the dialog it opened.
  const Case cases[] = {
      {"click 1010", {kPrint}},
      {"click 0x3F2", {kPrint}},
      {"click \"&Print\"", {kPrint}},
      {"click Pr*", {kPrint}},
      {"click \"Open.\\.\\.\" in \"Employee\"\nclick No in Confirm", {kOpen}},
      {"key Alt+P", {kPrint}},
      {"key Enter", {IDOK}},
      {"key escape", {IDCANCEL}},
      {"key Tab Tab Tab Space", {kPrint}},  // from the name field past the age field and the combo box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Clicks and focus are reset for each case. The Tab case counts its steps from the name field,
    // while the case before may have left the focus elsewhere.
    form.clicks.clear();
    ::SetFocus(item(kName));
    ASSERT_TRUE(play(c.script)) << error;
    EXPECT_EQ(form.clicks, c.clicks);
  }
}

TEST_F(MacroPlayerTest, MenuItemsByIdOrPathReachTheMenuBarsWindowThroughTheOwnerChain) {
  struct Case {
    const char* script;
    UINT command;
  };
  // The form is in front and has no menu, so the cases without "in" succeed only if the search
  // goes on to the form's owner.
  const Case cases[] = {
      {"menu 40001", kExport},
      {"menu \"File > Export\"", kExport},
      {"menu \"&File>&Export\"", kExport},
      {"menu \"Window > Item\" in \"Main\"", kItem},
      {"menu 0x9C43", kItem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    main.commands.clear();
    ASSERT_TRUE(play(c.script)) << error;
    EXPECT_EQ(main.commands, (std::vector<UINT>{c.command}));
  }
  // No menu command may also arrive at the form as a button click.
  EXPECT_TRUE(form.clicks.empty());
}

TEST_F(MacroPlayerTest, StepsGoOnInsideTheModalLoopAStepStarted) {
  // The first click does not return until Confirm closes, so the four steps after it must be run
  // from the dialog's own message loop.
  const std::string script =
      "click \"Open...\"\n"
      "window \"Confirm\" 5000\n"
      "echo asked\n"
      "click \"Yes\" in \"Confirm\"\n"
      "echo answered\n";
  ASSERT_TRUE(play(script)) << error;
  EXPECT_EQ(form.confirmed, IDOK);
  EXPECT_EQ(output, (std::vector<std::string>{"asked", "answered"}));
  EXPECT_EQ(form.clicks, (std::vector<int>{kOpen}));
}

TEST_F(MacroPlayerTest, AFailureInsideAModalLoopEscapesItSoThePlayerReturns) {
  // The third step fails while DoModal is still on the stack. The player must close Confirm before
  // it can return, which shows as IDCANCEL in `confirmed`.
  ASSERT_FALSE(play("click Open...\nwindow Confirm\nclick Maybe in Confirm\necho never"));
  EXPECT_EQ(error, "line 3: no control \"Maybe\" in \"Confirm\"");
  EXPECT_EQ(form.confirmed, IDCANCEL);
  EXPECT_TRUE(output.empty());
}

TEST_F(MacroPlayerTest, TheWindowStepWaitsForAWindowThatComesLater) {
  CDialog later(kConfirmDialog, &main);
  // Made from a timer of the window thread while the player waits.
  static CDialog* pending = nullptr;
  // The timer callback takes no captures, so it reaches the dialog through this static pointer. It
  // kills the timer first and therefore creates the dialog once.
  pending = &later;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    pending->Create(kConfirmDialog, nullptr);
    pending->ShowWindow(SW_SHOW);
  });
  ASSERT_NE(timer, 0U);
  ASSERT_TRUE(play("window Confirm 5000\nclick Yes")) << error;
  // The click on Yes leaves this modeless dialog's window in existence, so the test destroys it
  // itself.
  EXPECT_TRUE(::IsWindow(later.m_hWnd));
  later.DestroyWindow();
}

TEST_F(MacroPlayerTest, TheIdleStepWaitsForTheBackgroundJob) {
  // Stands for a running job until the thread below sets it back to 0.
  busyCount.store(1);
  std::atomic<bool> echoed{false};
  std::atomic<bool> jobEnded{false};
  // The job ends a while after the first echo.
  std::jthread job([&] {
    while (!echoed.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Set before busyCount is cleared. In the opposite order the idle step could end and the
    // second echo run while this still read false.
    jobEnded.store(true);
    busyCount.store(0);
  });
  std::vector<bool> endedAtEcho;
  // Replaces the fixture's output. The first echo releases the job, so it must see false; the
  // second follows the idle step and must see true.
  options.output = [&](const std::string&) {
    endedAtEcho.push_back(jobEnded.load());
    echoed.store(true);
  };
  ASSERT_TRUE(play("echo before\nidle 10000\necho after")) << error;
  EXPECT_EQ(endedAtEcho, (std::vector<bool>{false, true}));
}

TEST_F(MacroPlayerTest, TheIdleStepAsksTheProgramsOwnJobProbeWhenGivenOne) {
  int looks = 0;
  // Answers true for the first 19 looks and false at the 20th, so the idle step has to ask at
  // least 20 times before it may pass.
  options.jobRunning = [&looks] { return ++looks < 20; };
  busyCount.store(1);  // the framework's own count no longer decides
  ASSERT_TRUE(play("idle 10000")) << error;
  EXPECT_GE(looks, 20);
  // With a job that does not end, the step's own limit of 50 ms decides, and the error gives the
  // reason for the wait.
  options.jobRunning = [] { return true; };
  ASSERT_FALSE(play("idle 50"));
  EXPECT_EQ(error, "line 1: time-out after 50 ms waiting until idle (a background job is running)");
}

TEST_F(MacroPlayerTest, TheWaitsOutlastAWindowThreadBusyLongerThanAStepsInputMayTake) {
  // The handler below holds the window thread for 300 ms against 50 ms allowed for input. The idle
  // and window steps pass because they wait by their own limits of 10000 ms.
  options.settleMilliseconds = 50;
  main.onCommand = [](UINT) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
  ASSERT_TRUE(play("menu 40003\nidle 10000\necho done")) << error;
  EXPECT_EQ(output, (std::vector<std::string>{"done"}));
  ASSERT_FALSE(play("menu 40003\necho late"));
  EXPECT_EQ(error, "line 2: time-out after 50 ms waiting for the program to handle the input before this step");
  ASSERT_TRUE(play("menu 40003\nwindow Main 10000\necho seen")) << error;
  EXPECT_EQ(output, (std::vector<std::string>{"seen"}));
}

TEST_F(MacroPlayerTest, ASavedWindowPictureShowsTheWindow) {
  ::SetDlgItemText(form.m_hWnd, kAge, "");
  // One picture names its window and the other takes the active one; both must show the form. The
  // second path runs through a folder the test does not make, and the file is still expected
  // directly in the macro's folder.
  ASSERT_TRUE(play("save window form.png in Employee\nsave window shots/../active.png")) << error;
  for (const char* name : {"form.png", "active.png"}) {
    SCOPED_TRACE(name);
    Picture picture(folder.file(name));
    ASSERT_TRUE(picture.ok());
    RECT window;
    ::GetWindowRect(form.m_hWnd, &window);
    EXPECT_EQ(picture.width(), window.right - window.left);
    EXPECT_EQ(picture.height(), window.bottom - window.top);
    // The age field's inside is the window colour; the form's empty corner the face colour.
    RECT age = dialogtest::rectInTopLevel(item(kAge));
    // The field was emptied before, so no letter can lie under its middle.
    EXPECT_EQ(picture.at((age.left + age.right) / 2, (age.top + age.bottom) / 2), GetSysColor(COLOR_WINDOW));
    // Dialog units, turned into pixels by MapDialogRect. They end up relative to the client area.
    RECT corner{200, 95, 0, 0};
    form.MapDialogRect(&corner);
    POINT inClient{corner.left, corner.top};
    ::ClientToScreen(form.m_hWnd, &inClient);
    // The picture starts at the window's outer corner, frame included, so the window's origin is
    // taken off the screen position.
    EXPECT_EQ(picture.at(inClient.x - window.left, inClient.y - window.top), GetSysColor(COLOR_BTNFACE));
  }
}

TEST_F(MacroPlayerTest, TheFileStepNamesTheFileInTheFileDialogFromTheScriptsFolder) {
  // The target folder must exist first. The relative path is then expected to come back joined to
  // options.folder.
  std::filesystem::create_directories(folder.file("out"));
  ASSERT_TRUE(play("click Save...\nwindow \"Save As\" 5000\nfile out/w2.txt")) << error;
  EXPECT_EQ(form.savedPath, folder.file("out/w2.txt"));
  EXPECT_EQ(form.clicks, (std::vector<int>{kSave}));
}

TEST_F(MacroPlayerTest, AScriptFilePlaysWithItsPathsFromItsOwnFolder) {
  testsupport::TempDir scripts;
  testsupport::writeFile(scripts.file("form.macro"), "# saves the form\nsave window form.png\necho saved\n");
  // With no folder given, relative paths are taken from the script's own folder. That is a
  // different one from the fixture's, so form.png shows which was used.
  options.folder.clear();
  ASSERT_TRUE(playMacro(scripts.file("form.macro").c_str(), error, options)) << error;
  EXPECT_TRUE(std::filesystem::exists(scripts.file("form.png")));
  EXPECT_EQ(output, (std::vector<std::string>{"saved"}));
  // A script without steps is a success, not an error.
  testsupport::writeFile(scripts.file("empty.macro"), "");
  EXPECT_TRUE(playMacro(scripts.file("empty.macro").c_str(), error, options)) << error;
  // A missing file and a folder in place of a file give the same message.
  for (const std::string& unreadable : {scripts.file("missing.macro"), scripts.path()}) {
    EXPECT_FALSE(playMacro(unreadable.c_str(), error, options));
    EXPECT_EQ(error, "cannot read \"" + unreadable + "\"");
  }
}

TEST_F(MacroPlayerTest, EveryFailureSaysItsLineAndStopsThere) {
  struct Case {
    const char* script;
    std::string error;
    std::vector<std::string> output{};  // the echo steps that ran
  };
  const Case cases[] = {
      {"frob 1", "line 1: unknown step \"frob\""},
      {"echo ran\n# a comment\n\n  click 9999\necho never", "line 4: no control 9999 in \"Employee\"", {"ran"}},
      {"echo parsed first\nclick 1001 in", "line 2: \"in\" takes one window title, at the end of the step"},
      {"click \"Nothing\"", "line 1: no control \"Nothing\" in \"Employee\""},
      {"click 1013", "line 1: control 1013 in \"Employee\" is disabled"},
      {"click 1014", "line 1: control 1014 in \"Employee\" is hidden"},
      {"click", "line 1: click takes a control: its id or its text"},
      {"click 1001 in Nowhere", "line 1: no window titled \"Nowhere\""},
      {"window Never 50", "line 1: time-out after 50 ms waiting for a window titled \"Never\""},
      {"window Never soon", "line 1: window takes a window title and at most a time-out in milliseconds"},
      {"menu 49999", "line 1: no menu item 49999 on the menus of \"Employee\""},
      {"menu \"File > Import\"", "line 1: menu \"File > Import\" of \"Main\": no item \"Import\" in \"File\""},
      {"menu \"Edit > Copy\"", "line 1: menu \"Edit > Copy\" of \"Main\": no item \"Edit\" on the menu bar"},
      {"menu File", "line 1: menu \"File\" of \"Main\": \"File\" opens a menu"},
      {"menu \"File > Export > All\"", "line 1: menu \"File > Export > All\" of \"Main\": \"Export\" opens no menu"},
      {"menu \"Window > Grayed\"", "line 1: menu item \"Window > Grayed\" is disabled"},
      {"menu \"File >> Export\"", "line 1: the menu path \"File >> Export\" has an empty part"},
      {"select 1003 Delta", "line 1: no entry \"Delta\" in combo box 1003"},
      {"select 1001 Alpha", "line 1: control 1001 is no combo box"},
      {"select Kind Alpha", "line 1: select takes a combo box's or tab control's id and the text of its entry or tab"},
      {"key Hyper+Q", "line 1: \"Hyper+Q\" is no key name"},
      {"key F13", "line 1: \"F13\" is no key name"},
      {"type \"open", "line 1: a text in quotes has no closing quote"},
      {"idle later", "line 1: idle takes at most a time-out in milliseconds"},
      {"save preview 1 page.png", "line 1: no print preview is open"},
      {"save picture x.png", "line 1: save takes \"window <path>\" or \"preview <page> <path>\""},
      {"save preview 0 page.png", "line 1: save takes \"window <path>\" or \"preview <page> <path>\""},
      {"file report.txt", "line 1: \"Employee\" is no file dialog"},
      {"save window missing/x.png", "line 1: cannot write \"" + folder.file("missing/x.png") + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_FALSE(play(c.script));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(output, c.output);
  }
  // Checked once after all cases: none of the failing steps may have pressed a button on its way.
  EXPECT_TRUE(form.clicks.empty());
}

TEST_F(MacroPlayerTest, TheProgramQuittingEndsThePlayingAndTheQuitGoesOnToTheLoopOutside) {
  main.onCommand = [](UINT command) {
    if (command == kQuit) ::PostQuitMessage(7);
  };
  // The menu step itself succeeds. The quit is noticed before the echo, which therefore gets the
  // error and prints nothing.
  ASSERT_FALSE(play("menu \"File > Quit\"\necho after"));
  EXPECT_EQ(error, "line 2: the program ended before this step");
  EXPECT_TRUE(output.empty());
  MSG message{};
  // Takes messages off the queue until the quit turns up. It must still be there with its exit
  // code 7, and removing it keeps it from ending a later test's loop.
  while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
  }
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 7U);
}

TEST_F(MacroPlayerTest, AMacroStartedWhileOnePlaysOnTheThreadIsRefused) {
  std::string inner;
  // The hook runs while the outer macro is playing, so this second call comes from within it on
  // the same thread. It must be refused without disturbing the outer script, whose echo still
  // follows.
  main.onCommand = [&inner](UINT) {
    std::string innerError;
    EXPECT_FALSE(playMacroText("echo inner", innerError));
    inner = innerError;
  };
  ASSERT_TRUE(play("menu 40003\necho outer")) << error;
  EXPECT_EQ(inner, "a macro is already playing on this thread");
  EXPECT_EQ(output, (std::vector<std::string>{"outer"}));
}

// A preview of three pages, each with its page number and a black inch square.
class MacroPreviewTest : public docviewtest::DocViewTest {
 protected:
  void SetUp() override {
    // Registered before the base class builds its frame and removed after that is torn down, so
    // the resources are there for the windows' whole life.
    ASSERT_TRUE(hostresources::registerHostResources());
    DocViewTest::SetUp();
    frame->MoveWindow(0, 0, 820, 600);
    ::SendMessage(frameWindow, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(input::waitUntilIdle());
    // The preview command was sent, not posted, so it has been handled by now. The cast gives null
    // if another view is active, and the test stops there.
    preview = dynamic_cast<CPreviewView*>(frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    options.folder = folder.path();
  }
  void TearDown() override {
    DocViewTest::TearDown();
    hostresources::unregisterHostResources();
  }

  // Borrowed from the frame, so it is not deleted here.
  CPreviewView* preview = nullptr;
  testsupport::TempDir folder;
  MacroOptions options;
  std::string error;
};

TEST_F(MacroPreviewTest, APreviewPageIsSavedAsItsSheetAndThePreviewStaysOnItsPage) {
  ASSERT_EQ(preview->GetCurrentPage(), 1U);
  // The pages are asked for out of order, so the player has to move the preview and then bring
  // back both its page and its two-page layout.
  const std::string script = "save preview 2 page2.png\nsave preview 1 page1.png\nsave preview 3 page3.png";
  ASSERT_TRUE(playMacroText(script, error, options)) << error;
  EXPECT_EQ(preview->GetCurrentPage(), 1U);
  EXPECT_EQ(preview->GetPagesShown(), 2U);
  Picture first(folder.file("page1.png"));
  Picture second(folder.file("page2.png"));
  Picture last(folder.file("page3.png"));  // shown alone, so on a larger sheet
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  ASSERT_TRUE(last.ok());
  // The first sheet on the screen, which is page 1 again once the preview has been restored.
  const CRect sheet = preview->sheetRects().at(0);
  EXPECT_EQ(first.width(), sheet.Width());
  EXPECT_EQ(first.height(), sheet.Height());
  for (const Picture* page : {&first, &second, &last}) {
    // A Letter sheet, with the square 1.25 to 2.25 inches from the paper's corner (5100 by 6600 printer
    // pixels) and white below it.
    EXPECT_NEAR(page->width() * 6600.0 / (page->height() * 5100.0), 1.0, 0.02);
    // At 600 printer pixels to the inch (5100 / 8.5), 1050 is 1.75 inches, the middle of the
    // square. It is scaled to the picture: a sheet 510 wide is read at x = 105. The white point
    // lies 5 inches down.
    EXPECT_EQ(page->at(1050 * page->width() / 5100, 1050 * page->height() / 6600), RGB(0, 0, 0));
    EXPECT_EQ(page->at(1050 * page->width() / 5100, 3000 * page->height() / 6600), RGB(255, 255, 255));
  }
  EXPECT_EQ(second.width(), first.width());
  EXPECT_FALSE(first.samePixels(second));  // "Page 1" and "Page 2"
  // One page past the end has to fail and leave no file behind.
  ASSERT_FALSE(playMacroText("save preview 4 page4.png", error, options));
  EXPECT_EQ(error, "line 1: the print preview has no page 4 (pages 1 to 3)");
  EXPECT_FALSE(std::filesystem::exists(folder.file("page4.png")));
}

TEST_F(MacroPreviewTest, AZoomedPreviewPageIsSavedAsItsWholeSheetAndStaysZoomed) {
  // This picture is the reference: the zoomed previews below must give the same pixels.
  ASSERT_TRUE(playMacroText("save preview 1 unzoomed.png", error, options)) << error;
  Picture unzoomed(folder.file("unzoomed.png"));
  ASSERT_TRUE(unzoomed.ok());
  const struct {
    const char* name;
    int zoomSteps;
    CPreviewView::ZoomState zoom;
  } cases[] = {{"zoomed in once", 1, CPreviewView::ZOOM_MIDDLE}, {"at actual size", 2, CPreviewView::ZOOM_IN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The steps count from the unzoomed state, so each case must start there.
    for (int step = 0; step < c.zoomSteps; ++step) ::SendMessage(frameWindow, WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN, 0);
    ASSERT_TRUE(input::waitUntilIdle());
    ASSERT_EQ(preview->GetZoomState(), c.zoom);
    // The zoomed sheet is larger than the window: only a part of it shows.
    CRect client;
    preview->GetClientRect(&client);
    // The sheet's far corner lies outside the view, so a copy of what the screen shows could not
    // pass the comparison below.
    ASSERT_FALSE(client.PtInRect(preview->sheetRects().at(0).BottomRight()));
    ASSERT_TRUE(playMacroText("save preview 1 zoomed.png", error, options)) << error;
    Picture zoomed(folder.file("zoomed.png"));
    ASSERT_TRUE(zoomed.ok());
    EXPECT_TRUE(zoomed.samePixels(unzoomed));
    EXPECT_EQ(preview->GetZoomState(), c.zoom);
    EXPECT_EQ(preview->GetCurrentPage(), 1U);
    // Zooms all the way out again, because the next case counts its steps from there.
    while (preview->GetZoomState() != CPreviewView::ZOOM_OUT) {
      ::SendMessage(frameWindow, WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT, 0);
    }
  }
}

// Printing the three pages through the Print dialog to a file.
class MacroPrintTest : public docviewtest::DocViewTest {
 protected:
  testsupport::TempDir folder;
  std::string error;
};

TEST_F(MacroPrintTest, PrintToFileNamesThePrintJobsOutputThroughTheFileStep) {
  std::filesystem::create_directories(folder.file("out"));
  docviewtest::PagesView::direct = FALSE;
  ::PostMessage(frameWindow, WM_COMMAND, ID_FILE_PRINT, 0);  // taken by the player's loop
  // The print command was posted, so nothing has handled it yet; sent, it would have held the test
  // inside the Print dialog before the macro began. The script answers that dialog, then the file
  // dialog that OK leads to, and waits for the job to end.
  const std::string script =
      "window Print 5000\n"
      "select 0x473 \"PDF Printer\"\n"
      "click \"Print to file\"\n"
      "click OK\n"
      "window \"Print to File\" 5000\n"
      "file out/pages.pdf\n"
      "idle 10000\n";
  MacroOptions options;
  options.folder = folder.path();
  ASSERT_TRUE(playMacroText(script, error, options)) << error;
  // The document's output must be the path given to the file step, joined to the macro's folder.
  // The ended phase and three pages show that the job ran to its end.
  EXPECT_EQ(log.document.output, folder.file("out/pages.pdf"));
  EXPECT_EQ(log.document.phase, platform::PrintDocumentState::Phase::ended);
  EXPECT_EQ(log.pages.size(), 3U);
}
}  // namespace
