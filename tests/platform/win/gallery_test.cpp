// The gallery: one dialog holding one of each standard control, filled as a program fills them, shown and
// saved as the reference picture tests/platform/win/reference/gallery_dialog.png (UPDATE_REFERENCE_PNG=1
// writes it anew). The test checks what the picture must show: every control drawn where the template
// puts it, its texts and items visible, and the reference of about the same size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gdi/syscolors.h"
#include "platform/win/combobox.h"
#include "platform/win/commctrl.h"
#include "platform/win/dialog.h"
#include "platform/win/edit.h"
#include "platform/win/listbox.h"
#include "platform/win/listctrl.h"
#include "platform/win/monthcal.h"
#include "platform/win/scrollbarctrl.h"
#include "platform/win/tabctrl.h"
#include "platform/win/testinput.h"
#include "platform/win/tooltip.h"
#include "tests/platform/win/dialogtesting.h"
#include "tests/support/referencepng.h"

namespace input = platform::testinput;
using namespace dialogtest;

namespace {

// Creates a dialog from a constant template, fills its controls while it initialises, then shows
// it and examines a captured image. The control ids tie these steps together: the template places
// a control under an id, and the filling code and the checks find it again by that id. Pixel
// checks look for drawing inside each control's rectangle and for a clean gap between the columns,
// and the last check compares the window with a stored picture. Filling and painting must be
// finished before the capture.
constexpr int kLabel = 2001;
constexpr int kGroup = 2002;
// The two radio ids must stay consecutive, because CheckRadioButton treats its first two arguments
// as a range of ids.
constexpr int kRadioOne = 2003;
constexpr int kRadioTwo = 2004;
constexpr int kCheck = 2005;
constexpr int kName = 2006;
constexpr int kPassword = 2007;
constexpr int kNotes = 2008;
constexpr int kStateList = 2009;
constexpr int kYearCombo = 2010;
constexpr int kYearList = 2011;
constexpr int kZoom = 2012;
constexpr int kTabs = 2013;
constexpr int kEmployees = 2014;
constexpr int kCalendar = 2015;
constexpr int kPrint = 2016;

// Handed to the state combo box by the template itself, whereas the years are added at run time.
// The test expects index 2, "Arizona", so the order matters.
constexpr const char* kStates[] = {"Alabama", "Alaska", "Arizona", "Arkansas"};
constexpr const char* kYears[] = {"2026", "2025", "2024", "2023", "2022", "2021"};

using namespace platform::dialogstatements;
// Rectangles are x, y, width and height in dialog units, and the order of entries is the tab
// order. WS_GROUP on the first radio button opens a group that the check box's WS_GROUP ends, so
// both radio buttons belong together. The combo boxes' height of 60 includes the dropped list,
// which is why their rectangles overlap. The employee list lies within the tab control's rectangle
// but is its sibling, not its child.
constexpr platform::DialogControl kGalleryControls[] = {
    platform::lText("&Employee name:", kLabel, {7, 9, 56, 8}),
    platform::editText(kName, {66, 7, 100, 12}, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE),
    platform::lText("Password:", IDC_STATIC, {7, 25, 56, 8}),
    platform::editText(kPassword, {66, 23, 100, 12}, ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE),
    platform::groupBox("Forms", kGroup, {7, 40, 76, 42}),
    platform::autoRadioButton("&W-2 forms", kRadioOne, {14, 52, 64, 10}, WS_GROUP | WS_TABSTOP),
    platform::autoRadioButton("W-&3 summary", kRadioTwo, {14, 66, 64, 10}),
    platform::autoCheckBox("&Include totals", kCheck, {90, 44, 76, 10}, WS_GROUP | WS_TABSTOP),
    platform::comboBox(kStateList, {90, 58, 76, 60}, CBS_DROPDOWNLIST | WS_VSCROLL, kStates),
    platform::comboBox(kYearCombo, {90, 74, 76, 60}, CBS_DROPDOWN | WS_VSCROLL),
    platform::editText(kNotes, {7, 88, 159, 34},
                       ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE),
    platform::control("", kYearList, WC_LISTBOX, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, {7, 128, 60, 40}),
    platform::control("", kZoom, WC_SCROLLBAR, SBS_HORZ | WS_TABSTOP, {74, 128, 92, 10}),
    platform::control("", kTabs, WC_TABCONTROL, WS_TABSTOP, {176, 7, 190, 80}),
    platform::control("", kEmployees, WC_LISTVIEW,
                      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, {182, 24, 178, 56}),
    platform::control("", kCalendar, MONTHCAL_CLASS, WS_TABSTOP | WS_BORDER, {176, 92, 120, 100}),
    platform::defPushButton("&Print", kPrint, {316, 142, 50, 14}, WS_GROUP),
    platform::pushButton("OK", IDOK, {316, 160, 50, 14}),
    platform::pushButton("Cancel", IDCANCEL, {316, 178, 50, 14}),
};

// The size leaves a margin of 7 units: the right column ends at 176 + 190 = 366 of 373, and the
// lowest controls at 192 of 199. WS_VISIBLE is absent, so the dialog stays hidden until the test
// shows it.
constexpr platform::DialogTemplate kGallery{
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    .x = 10,
    .y = 10,
    .cx = 373,
    .cy = 199,
    .caption = "Control Gallery",
    .controls = kGalleryControls,
};

// Only controls driven through their wrapper methods have members here; the others are reached by
// id with dialog messages.
class Gallery : public CDialog {
 public:
  CTabCtrl tabs;
  CListCtrl employees;
  CMonthCalCtrl calendar;
  CToolTipCtrl tips;

 protected:
  // The tooltip is not bound here because it has no entry in the template; OnInitDialog creates
  // it.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kTabs, tabs);
    DDX_Control(dx, kEmployees, employees);
    DDX_Control(dx, kCalendar, calendar);
  }
  BOOL OnInitDialog() override {
    // Must run first: the base class performs the data exchange that attaches tabs, employees and
    // calendar to their windows, and the calls on them below need those windows.
    CDialog::OnInitDialog();
    SetDlgItemText(kName, "Ann Ruiz");
    SetDlgItemText(kPassword, "secret");
    SetDlgItemText(kNotes, "Corrected W-2 issued in March.\r\nSecond line of the note.\r\nThird line.");
    CheckRadioButton(kRadioOne, kRadioTwo, kRadioOne);
    CheckDlgButton(kCheck, BST_CHECKED);
    SendDlgItemMessage(kStateList, CB_SETCURSEL, 2, 0);
    for (const char* year : kYears) {
      SendDlgItemMessage(kYearCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(year));
      SendDlgItemMessage(kYearList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(year));
    }
    // Items keep the order in which they were added, so index 0 selects "2026" here and index 1
    // selects "2025" in the list box.
    SendDlgItemMessage(kYearCombo, CB_SETCURSEL, 0, 0);
    SendDlgItemMessage(kYearList, LB_SETCURSEL, 1, 0);
    // Range 0 to 100, page 20, position 40. With a page of 20 the highest reachable position is
    // 100 - 20 + 1 = 81, so 40 is kept as given.
    SCROLLINFO zoom{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 20, 40, 0};
    SendDlgItemMessage(kZoom, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&zoom));

    tabs.InsertItem(0, "General");
    tabs.InsertItem(1, "Pay/Deduction Lists");
    tabs.SetCurSel(0);
    employees.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    employees.InsertColumn(0, "Number", LVCFMT_LEFT, 60);
    employees.InsertColumn(1, "Name", LVCFMT_LEFT, 110);
    const char* rows[][2] = {{"000101", "Ann Ruiz"}, {"000102", "Bert Lang"}, {"000107", "Cora Mills"}};
    for (int row = 0; row < 3; ++row) {
      // The row must exist before its second column can be set; InsertItem supplies only the text
      // of column 0.
      employees.InsertItem(row, rows[row][0]);
      employees.SetItemText(row, 1, rows[row][1]);
    }
    // The state is passed as value and as mask, since only bits in the mask change.
    // LVS_SHOWSELALWAYS in the template keeps the row marked even when the list lacks the focus.
    employees.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A fixed date makes the calendar show December 2026 whatever the day of the run.
    SYSTEMTIME day{};
    day.wYear = 2026;
    day.wMonth = 12;
    day.wDay = 19;
    calendar.SetCurSel(&day);

    tips.Create(this);
    tips.AddTool(GetDlgItem(kPrint), "Print the forms");
    tips.Activate(TRUE);
    return TRUE;
  }
};

std::filesystem::path referencePath() {
  // Built from the source path recorded at compile time, so the picture is looked up beside this
  // source and not in the working directory.
  return std::filesystem::path(__FILE__).parent_path() / "reference" / "gallery_dialog.png";
}

bool isNotFace(COLORREF colour) { return colour != GetSysColor(COLOR_BTNFACE); }

}  // namespace

TEST(Gallery, OneOfEachControlIsDrawnWhereTheTemplatePutsIt) {
  // Registers the common control classes, which must be known before the template creates windows
  // of them.
  InitCommonControls();
  Gallery gallery;
  ASSERT_TRUE(gallery.CreateIndirect(&kGallery));
  gallery.ShowWindow(SW_SHOW);
  // Waits for pending painting to finish, as the image below is taken once and most later checks
  // read from it.
  ASSERT_TRUE(input::waitUntilIdle());

  WindowImage image(gallery.m_hWnd);
  ASSERT_TRUE(image.valid());
  // Every control draws something of its own inside its rectangle.
  for (int id : {kLabel, kGroup, kRadioOne, kRadioTwo, kCheck, kName, kPassword, kNotes, kStateList, kYearCombo,
                 kYearList, kZoom, kTabs, kEmployees, kCalendar, kPrint, IDOK, IDCANCEL}) {
    SCOPED_TRACE(id);
    HWND control = ::GetDlgItem(gallery.m_hWnd, id);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(::IsWindowVisible(control));
    RECT area = rectInTopLevel(control);
    EXPECT_FALSE(IsRectEmpty(&area));
    // boxOf returns the rectangle around the matching pixels, so an empty one means the control
    // drew nothing dark.
    RECT ink = image.boxOf(area, &isDark);
    EXPECT_FALSE(IsRectEmpty(&ink));
  }
  // The edits and lists have white faces; the password shows its echo characters, not the text.
  for (int id : {kName, kNotes, kYearList, kEmployees}) {
    SCOPED_TRACE(id);
    RECT area = rectInTopLevel(::GetDlgItem(gallery.m_hWnd, id));
    RECT white = image.boxOf(area, [](COLORREF c) { return c == RGB(255, 255, 255); });
    // Only the width of the box around the white pixels counts, so text drawn on the face does not
    // matter; it must exceed half the control's width.
    EXPECT_GT(white.right - white.left, (area.right - area.left) / 2);
  }
  char shown[32] = {};
  ::GetWindowText(::GetDlgItem(gallery.m_hWnd, kStateList), shown, sizeof shown);
  EXPECT_STREQ(shown, "Arizona");
  // Nothing stray in the face between the left column and the tab control.
  RECT name = rectInTopLevel(::GetDlgItem(gallery.m_hWnd, kName));
  RECT tabs = rectInTopLevel(::GetDlgItem(gallery.m_hWnd, kTabs));
  // Covers the height of the tab control only, and stays 2 pixels clear on each side so that the
  // neighbours' borders are not taken for stray drawing.
  RECT gap{name.right + 2, tabs.top, tabs.left - 2, tabs.bottom};
  RECT stray = image.boxOf(gap, &isNotFace);
  EXPECT_TRUE(IsRectEmpty(&stray));

  EXPECT_TRUE(testsupport::matchesReferencePng(gallery.m_hWnd, referencePath()));
  gallery.DestroyWindow();
}
