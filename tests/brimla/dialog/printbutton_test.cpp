// The print and preview buttons clicked with the mouse as a user clicks them: where on the button, with which
// caption and with the menu switched off, against what reaches the dialog (its output mode, its report run,
// the caption it keeps, the destination it clears) and the destination menu it is asked for.
#include "brimla/dialog/printbutton.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brimla/dialog/dialogreports.h"
#include "brimla/dialog/jexdialog.h"
#include "platform/win/edit.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"
#include "platform/win/testinput.h"
#include "tests/platform/win/dialogtesting.h"

namespace {

namespace input = platform::testinput;

constexpr UINT kReportTemplate = 720;
constexpr int kPrint = 1101;
constexpr int kPreview = 1102;
constexpr int kName = 1103;

constexpr platform::DialogControl kControls[] = {
    platform::editText(kName, {7, 7, 80, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::pushButton("&Print", kPrint, {7, 30, 50, 15}, WS_TABSTOP),
    platform::pushButton("P&review", kPreview, {67, 30, 50, 15}, WS_TABSTOP),
};

constexpr platform::DialogTemplate kTemplates[] = {{
    .id = kReportTemplate,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    .x = 0,
    .y = 0,
    .cx = 130,
    .cy = 55,
    .caption = "Reports",
    .fontFace = "MS Sans Serif",
    .pointSize = 8,
    .controls = kControls,
}};

constexpr platform::ResourceTable kResources{.dialogs = kTemplates};

// The report room as far as the button reaches it: the destination menu, recorded.
class MenuRecorder final : public DialogReports {
 public:
  std::vector<jexDialog*> menus;
  void showPrintMenu(jexDialog& dialog) override { menus.push_back(&dialog); }
};

// What the dialog's runReport saw when it ran.
struct ReportRun {
  int mode;
  std::string caption;
  bool operator==(const ReportRun&) const = default;
};

class ReportDialog : public jexDialog {
 public:
  ReportDialog() : jexDialog(kReportTemplate, nullptr) {}

  bool make() {
    if (!Create(kReportTemplate)) return false;
    ShowWindow(SW_SHOW);
    return true;
  }

  PrintButton print;
  PrintButton preview;
  std::vector<ReportRun> runs;

  bool runReport() override {
    runs.push_back({outputMode, pressedCaption.GetString()});
    return true;
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    jexDialog::DoDataExchange(dx);
    DDX_Control(dx, kPrint, print);
    DDX_Control(dx, kPreview, preview);
  }
};

class PrintButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTestClock(5'000'000);
    setDialogReports(&reports);
    ASSERT_TRUE(dialog.make());
    ASSERT_TRUE(input::waitUntilIdle());
  }
  void TearDown() override {
    dialog.DestroyWindow();
    setDialogReports(nullptr);
    platform::useRealClock();
  }

  // Clicks the button at x (its client coordinates) in its middle row, apart in time from the last click.
  void clickAt(PrintButton& button, int x) {
    CRect client;
    button.GetClientRect(&client);
    POINT at{x, client.Height() / 2};
    button.ClientToScreen(&at);
    platform::advanceTestClock(2000);
    input::click(at);
    ASSERT_TRUE(input::waitUntilIdle());
  }
  static int widthOf(PrintButton& button) {
    CRect client;
    button.GetClientRect(&client);
    return client.Width();
  }

  dialogtest::LauncherResources resources{&kResources};
  MenuRecorder reports;
  ReportDialog dialog;
};

TEST_F(PrintButtonTest, WhereTheButtonIsClickedChoosesBetweenTheMenuAndTheReport) {
  constexpr BYTE kUntouched = 0xEE;
  enum class Which { print, preview };
  const struct Case {
    const char* what;
    Which button;
    int fromRight;  // pixels between the click and the right edge; 0 for the middle
    BYTE noMenu;
    bool menu;
    int mode;
  } cases[] = {
      {"Print 5 pixels from its right edge", Which::print, 5, 0, true, kUntouched},
      {"Print on the strip's first pixel", Which::print, PrintButton::menuStripWidth, 0, true, kUntouched},
      {"Print just left of the strip", Which::print, PrintButton::menuStripWidth + 1, 0, false, OUT_PRINT},
      {"Print in its middle", Which::print, 0, 0, false, OUT_PRINT},
      {"Print with the menu off, at the edge", Which::print, 5, 1, false, OUT_PRINT},
      {"Print with the menu off, in its middle", Which::print, 0, 1, false, OUT_PRINT},
      {"Preview at its right edge", Which::preview, 5, 0, false, OUT_PREVIEW},
      {"Preview in its middle", Which::preview, 0, 0, false, OUT_PREVIEW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintButton& button = c.button == Which::print ? dialog.print : dialog.preview;
    const char* caption = c.button == Which::print ? "&Print" : "P&review";
    button.setNoMenu(c.noMenu);
    dialog.outputMode = kUntouched;
    std::strcpy(dialog.destination, "LPT1:");  // left by an earlier menu choice
    dialog.pressedCaption = "";
    dialog.runs.clear();
    reports.menus.clear();

    const int width = widthOf(button);
    const int x = c.fromRight == 0 ? width / 2 : width - c.fromRight;
    clickAt(button, x);

    EXPECT_EQ(button.clickX, x);
    EXPECT_EQ(CWnd::GetFocus(), &button);
    EXPECT_STREQ(dialog.pressedCaption.GetString(), caption);
    const std::vector<jexDialog*> menus = c.menu ? std::vector<jexDialog*>{&dialog} : std::vector<jexDialog*>{};
    const std::vector<ReportRun> runs = c.menu ? std::vector<ReportRun>{} : std::vector<ReportRun>{{c.mode, caption}};
    EXPECT_EQ(reports.menus, menus);
    EXPECT_EQ(dialog.outputMode, c.mode);
    EXPECT_STREQ(dialog.destination, c.menu ? "LPT1:" : "");
    EXPECT_EQ(dialog.runs, runs);
    button.setNoMenu(0);
  }
}

TEST_F(PrintButtonTest, TheKeyboardClickUsesWhereTheMouseLastMovedOverTheButton) {
  const int edge = widthOf(dialog.print) - 3;
  clickAt(dialog.print, edge);
  ASSERT_EQ(reports.menus.size(), 1u);
  // The mouse leaves for the name field; Space on the focused button still counts as a click at the edge.
  input::clickWindow(dialog.GetDlgItem(kName)->m_hWnd);
  ASSERT_TRUE(input::waitUntilIdle());
  dialog.print.SetFocus();
  input::pressKey(VK_SPACE);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(dialog.print.lastMouseX, edge);
  EXPECT_EQ(reports.menus.size(), 2u);
  EXPECT_TRUE(dialog.runs.empty());
}

TEST_F(PrintButtonTest, OnlyTheFirstTwentyOneCharactersOfTheCaptionCount) {
  // The "n" of "in" lies beyond the characters read: the button previews.
  dialog.preview.SetWindowText("Preview the whole year in forms");
  clickAt(dialog.preview, widthOf(dialog.preview) / 2);
  EXPECT_STREQ(dialog.pressedCaption.GetString(), "Preview the whole yea");
  EXPECT_EQ(dialog.outputMode, OUT_PREVIEW);
}

}  // namespace
