// The toolbar's lookup as installed: the lookup picture of a field linked to the employees' number key opens
// the lookup dialog over generated definition files, and the row chosen there is written into the field;
// Cancel leaves the field as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brimla/data/filetable.h"
#include "brimla/data/session.h"
#include "brimla/dialog/ctrltext.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/ranges/ctoolbarex.h"
#include "platform/win/edit.h"
#include "platform/win/resources.h"
#include "platform/win/testinput.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/brimla/ranges/lookupfixture.h"
#include "tests/platform/win/dialogtesting.h"

namespace {

namespace input = platform::testinput;

constexpr UINT kHostTemplate = 772;
constexpr int kNumberId = 1301;

constexpr platform::DialogControl kHostControls[] = {
    platform::lText("&Number:", IDC_STATIC, {7, 32, 40, 8}),
    platform::editText(kNumberId, {50, 30, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::defPushButton("OK", IDOK, {120, 30, 50, 14}, WS_TABSTOP),
};

constexpr platform::DialogTemplate kTemplates[] = {
    {.id = kHostTemplate,
     .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     .x = 10,
     .y = 10,
     .cx = 180,
     .cy = 52,
     .caption = "Employee",
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kHostControls},
};

constexpr platform::ResourceTable kResources{.dialogs = kTemplates};

class NumberHost : public jexDialog {
 public:
  NumberHost() : jexDialog(kHostTemplate, nullptr) {}
  ~NumberHost() override {
    // A host still open when the object goes away closes its window here. Once TearDown has
    // destroyed the window there should be nothing left to do, which is what the null test is for.
    if (m_hWnd != nullptr) DestroyWindow();
  }
  CtrlText number;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    jexDialog::DoDataExchange(dx);
    DDX_Control(dx, kNumberId, number);
  }
  BOOL OnInitDialog() override {
    jexDialog::OnInitDialog();
    // The field holds up to six characters and starts empty, so the first test's lookup has no
    // search text and opens on its first row.
    number.SetTextAndFormat(6, "", 'L');
    number.SetFileLink(1, 2, -1, 0, "JXPR", "01");
    createToolbar();
    return TRUE;
  }
};

class ToolbarLookup : public lookuptest::LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    company.staff = lookuptest::employees(12);
    writeCompany(company);
    describe(lookuptest::lookupsBlock("system/JXLOOKUP.DAT"));
    openCompany();
    fileIoReady = 1;
    ASSERT_TRUE(host.Create(kHostTemplate));
    // The session pointer refers to a member of this fixture, so TearDown has to clear it before
    // the host is destroyed.
    sessionWindow = &host;
    host.ShowWindow(SW_SHOW);
    host.SetActiveWindow();
    ::SetFocus(host.number.m_hWnd);
    ASSERT_TRUE(input::waitUntilIdle());
    // The cast gives null when the host's toolbar is of another class. The assertion then ends
    // SetUp, and the test body, which uses bar unchecked, is not run.
    bar = dynamic_cast<CToolBarEx*>(host.toolbar.get());
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    host.DestroyWindow();
    input::waitUntilIdle();
    sessionWindow = nullptr;
    fileIoReady = 0;
    LookupTest::TearDown();
  }

  // The button rectangles are in the host's client coordinates, so the centre is converted before
  // the mouse click. The dialog that opens is modal, so the user who answers it must be set up
  // before this is called.
  void clickLookup() {
    const CRect& rect = bar->buttonRects[CToolBarEx::lookupPlace];
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    host.ClientToScreen(&centre);
    input::click(centre);
    input::waitUntilIdle();
  }

  // Record numbers count from 1 and the vector from 0, hence the subtraction. The stored number is
  // right-justified, while the field receives it without the leading blanks: "    10" would be
  // expected as "10".
  std::string firstNumber() const {
    const std::string number = company.staff.at(lookuptest::byNumber(company.staff).front() - 1).number;
    return number.substr(number.find_first_not_of(' '));
  }

  // Declared before the host, so it is destroyed after it and the dialog template outlives the
  // window built from it.
  dialogtest::LauncherResources resources{&kResources};
  lookuptest::Company company;
  NumberHost host;
  CToolBarEx* bar = nullptr;
};

TEST_F(ToolbarLookup, TheChosenRowsKeyIsWrittenIntoTheField) {
  ASSERT_EQ(host.number.hasLookup, 1);
  modaltest::User user({{modaltest::captioned("Lookup"), [](HWND d) { modaltest::clickItem(d, IDOK); }}});
  clickLookup();
  user.join();
  EXPECT_EQ(input::controlText(host.number.m_hWnd), firstNumber());
  EXPECT_EQ(::GetFocus(), host.number.m_hWnd);
}

TEST_F(ToolbarLookup, CancelLeavesTheFieldAsItWas) {
  // A value that is already there shows that Cancel keeps the text, which an empty field could not
  // tell apart from a field that was cleared.
  host.number.SetText("7");
  modaltest::User user({{modaltest::captioned("Lookup"), [](HWND d) { modaltest::clickItem(d, IDCANCEL); }}});
  clickLookup();
  user.join();
  EXPECT_EQ(input::controlText(host.number.m_hWnd), "7");
}

}  // namespace
