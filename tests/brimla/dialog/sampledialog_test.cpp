// A sample dialog as the framework's dialogs are built: one of each data-bound control, the picture buttons OK
// and Cancel, a print button, a static text and a tab control with two pages, bound to a record of a generated
// file set and filled from it. The test checks that every control shows its field and draws where the
// template puts it, and keeps the picture as the reference tests/brimla/dialog/reference/sample_employee.png
// (UPDATE_REFERENCE_PNG=1 writes it anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "brimla/data/recordop.h"
#include "brimla/data/texthelpers.h"
#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/ctrlchar.h"
#include "brimla/dialog/ctrlcombobox.h"
#include "brimla/dialog/ctrldecimal.h"
#include "brimla/dialog/ctrlfloat.h"
#include "brimla/dialog/ctrlint.h"
#include "brimla/dialog/ctrlstatic.h"
#include "brimla/dialog/ctrltab.h"
#include "brimla/dialog/ctrltext.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/printbutton.h"
#include "host/resources/hostresources.h"
#include "platform/win/combobox.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"
#include "platform/win/testinput.h"
#include "tests/brimla/data/enginefixture.h"
#include "tests/platform/win/dialogtesting.h"
#include "tests/support/referencepng.h"
#include "tools/buttonpictures/buttonpicture.h"
#include "tools/suitegen/description.h"

namespace {

namespace input = platform::testinput;

// The same ids name the templates in kTemplates, the dialog constructors and the AddPage calls, so
// a changed id has to stay in step in all of them.
constexpr UINT kEmployeeTemplate = 740;
constexpr UINT kPayTemplate = 741;
constexpr UINT kAddressTemplate = 742;

// DDX_Control finds a control by its id within one dialog window. The controls of the two pages
// are children of the page, not of the employee dialog, and are bound by the page's own
// DoDataExchange.
constexpr int kNumber = 2101;
constexpr int kName = 2102;
constexpr int kDepartment = 2103;
constexpr int kKind = 2104;
constexpr int kRate = 2105;
constexpr int kTabs = 2106;
constexpr int kPrint = 2107;
constexpr int kWages = 2111;
constexpr int kWeeks = 2112;
constexpr int kCity = 2121;

// The print button's pictures, as the module's main dialog gives them.
constexpr hostresources::ButtonPictures kPrintPictures{376, 299, 300, 375};

// Record set 2 of file 1.
constexpr std::int16_t kRecordSet = 2;
// These numbers must agree with the field lines in employeeSuite, where the row gives its values
// as pairs of field number and value.
constexpr std::int16_t kNameField = 1;
constexpr std::int16_t kDepartmentField = 2;
constexpr std::int16_t kWeeksField = 3;
constexpr std::int16_t kWagesField = 4;
constexpr std::int16_t kRateField = 5;
constexpr std::int16_t kCityField = 6;
constexpr std::int16_t kKindField = 7;
constexpr std::int16_t kNumberField = 8;

// The combo box can only select the record's kind if one of these items begins with the text of
// field 7, which is "Salaried" for the sample row.
const char* const kKinds[] = {"Hourly", "Salaried", "Contract"};

// The order is the tab order, and it also ties each label to its field: the mnemonic of a static
// text moves the focus to the next control that can take it. A control inserted between a label
// and its field would take over that label's Alt key.
const platform::DialogControl kEmployeeControls[] = {
    platform::lText("Employee:", 0xFFFF, {7, 9, 50, 8}),
    platform::control("", kNumber, WC_STATIC, SS_LEFT, {62, 9, 60, 8}),
    platform::lText("&Name:", 0xFFFF, {7, 27, 50, 8}),
    platform::editText(kName, {62, 25, 90, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::lText("&Department:", 0xFFFF, {7, 45, 50, 8}),
    platform::editText(kDepartment, {62, 43, 30, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::lText("&Kind:", 0xFFFF, {7, 63, 50, 8}),
    platform::comboBox(kKind, {62, 61, 90, 60}, CBS_DROPDOWNLIST | WS_TABSTOP, kKinds),
    platform::lText("&Rate:", 0xFFFF, {7, 81, 50, 8}),
    platform::editText(kRate, {62, 79, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    // The tab control clips its siblings, so its own painting never covers the pages laid over it.
    platform::control("", kTabs, WC_TABCONTROL, WS_TABSTOP | WS_CLIPSIBLINGS, {162, 7, 131, 100}),
    platform::pushButton("&Print", kPrint, {133, 118, 50, 15}, WS_TABSTOP),
    platform::defPushButton("OK", IDOK, {188, 118, 50, 15}, WS_TABSTOP),
    platform::pushButton("Cancel", IDCANCEL, {243, 118, 50, 15}, WS_TABSTOP),
};

// Positions are relative to the page, not to the employee dialog.
const platform::DialogControl kPayControls[] = {
    platform::lText("&Wages:", 0xFFFF, {6, 10, 40, 8}),
    platform::editText(kWages, {50, 8, 65, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
    platform::lText("W&eeks:", 0xFFFF, {6, 28, 40, 8}),
    platform::editText(kWeeks, {50, 26, 30, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
};

const platform::DialogControl kAddressControls[] = {
    platform::lText("&City:", 0xFFFF, {6, 10, 40, 8}),
    platform::editText(kCity, {50, 8, 65, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
};

// The employee dialog is a popup with its own caption, while the pages are bare child windows.
// DS_CONTROL lets the Tab key pass from the outer dialog into a page's controls. At 120 by 80
// dialog units a page fits inside the tab control's 131 by 100.
const platform::DialogTemplate kTemplates[] = {
    {.id = kEmployeeTemplate,
     .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     .cx = 300,
     .cy = 140,
     .caption = "Employee",
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kEmployeeControls},
    {.id = kPayTemplate,
     .style = WS_CHILD | DS_CONTROL,
     .cx = 120,
     .cy = 80,
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kPayControls},
    {.id = kAddressTemplate,
     .style = WS_CHILD | DS_CONTROL,
     .cx = 120,
     .cy = 80,
     .fontFace = "MS Sans Serif",
     .pointSize = 8,
     .controls = kAddressControls},
};

// The row's values come back in the test as the texts on screen: the byte 0C in field 2 shows as
// 12, and 41250 in field 4 as 41250.00. The declared field sizes add up to 75, within the record
// length of 120, so a new or longer field has to fit in what remains.
std::string employeeSuite() {
  return "register JXPR01FR.DAT\n"
         "  define 1 kind M length 120 capacity 5\n"
         "    set 2\n"
         "      field 1 T 20\n"
         "      field 2 C 1\n"
         "      field 3 I 2\n"
         "      field 4 D 8\n"
         "      field 5 D 8\n"
         "      field 6 T 20\n"
         "      field 7 T 10\n"
         "      field 8 T 6\n"
         "    row 1 1 \"Bert Lang\" 2 0C 3 52 4 41250 5 19.8317 6 \"Tucson\" 7 \"Salaried\" 8 \"000102\"\n";
}

// The templates and the print button's pictures in the chain, beside the host's resources, for the object's life.
class SampleResources {
 public:
  // Builds from the inside out: picture bytes, then entries pointing at them, then the table, and
  // only then the chain, which is given a finished table.
  SampleResources() {
    using buttonpictures::State;
    // The position in this array links an id to its picture: the first loop appends one file per
    // pair in this order, and the second joins pictures[i] with files_[i].
    const std::pair<UINT, State> pictures[] = {{kPrintPictures.normal, State::normal},
                                               {kPrintPictures.pressed, State::pressed},
                                               {kPrintPictures.hover, State::hover},
                                               {kPrintPictures.disabled, State::disabled}};
    for (const auto& [id, state] : pictures) files_.push_back(buttonpictures::pictureFile("&Print", state));
    for (std::size_t i = 0; i < files_.size(); ++i) {
      entries_.push_back({pictures[i].first, nullptr, files_[i].data(), files_[i].size()});
    }
    table_.dialogs = kTemplates;
    table_.bitmaps = entries_;
    chain_.emplace(&table_);
  }

 private:
  // The order of these members matters. They are destroyed from last to first, so the chain lets
  // go of the table before the table, the entries and the picture bytes they point at disappear.
  std::vector<std::vector<unsigned char>> files_;
  std::vector<platform::BitmapResource> entries_;
  platform::ResourceTable table_;
  std::optional<dialogtest::LauncherResources> chain_;
};

}  // namespace

// The pages, creatable by their runtime class.
namespace sampledialog {

// Creation by runtime class calls a constructor without arguments, so the page can't be handed its
// record slot there. It gets it later through fill.
class PayPage : public jexDialog {
  DECLARE_DYNCREATE(PayPage)

 public:
  PayPage() : jexDialog(kPayTemplate, nullptr) {}
  void fill(std::int16_t slot) {
    // The range and format are set before the value is loaded. The 13 equals the length of the
    // longest value in the range, -999999999.99, just as the 6 for the weeks equals that of
    // -32767; a wider range should keep this in step.
    wages.Setup(0, -999999999.99, 999999999.99, 1, 2, 13, 'N');
    weeks.Setup(0, -32767, 32767, 0, 0, 6, 'N');
    EXPECT_TRUE(wages.SetFromFile(kRecordSet, kWagesField, slot));
    EXPECT_TRUE(weeks.SetFromFile(kRecordSet, kWeeksField, slot));
  }

  CtrlDecimal wages;
  CtrlInt weeks;

 protected:
  // Attaches the members to the page's controls. Until this has run they have no window, so fill
  // may only be called on a created page.
  void DoDataExchange(CDataExchange* dx) override {
    jexDialog::DoDataExchange(dx);
    DDX_Control(dx, kWages, wages);
    DDX_Control(dx, kWeeks, weeks);
  }
};

IMPLEMENT_DYNCREATE(PayPage, jexDialog)

class AddressPage : public jexDialog {
  DECLARE_DYNCREATE(AddressPage)

 public:
  AddressPage() : jexDialog(kAddressTemplate, nullptr) {}
  void fill(std::int16_t slot) {
    // The length 20 matches field 6, declared as T 20 in employeeSuite.
    city.SetTextAndFormat(20, "", 'L');
    EXPECT_TRUE(city.SetFromFile(kRecordSet, kCityField, slot));
  }

  CtrlText city;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    jexDialog::DoDataExchange(dx);
    DDX_Control(dx, kCity, city);
  }
};

IMPLEMENT_DYNCREATE(AddressPage, jexDialog)

}  // namespace sampledialog

namespace {

using sampledialog::AddressPage;
using sampledialog::PayPage;

// The dialog: its fields described and filled from the record read into the slot, the pages added and the
// first one shown, as a module's dialog does in OnInitDialog.
class EmployeeDialog : public jexDialog {
 public:
  // The record must already be in the slot when Create is called, because OnInitDialog reads the
  // fields from it.
  explicit EmployeeDialog(std::int16_t slot) : jexDialog(kEmployeeTemplate, nullptr), slot_(slot) {}
  // The window goes first, while the page objects and the control members attached to its child
  // windows still exist. The dialog owns the two pages; deleting a pointer that stayed null does
  // nothing.
  ~EmployeeDialog() override {
    if (m_hWnd != nullptr) DestroyWindow();
    delete pay;
    delete address;
  }

  CtrlStatic number;
  CtrlText name;
  CtrlChar department;
  CtrlComboBox kind;
  CtrlFloat rate;
  CtrlTab tabs;
  PrintButton print;
  CtrlButton ok;
  CtrlButton cancel;
  // Both stay null until addPages has run, and afterwards too if a page could not be created, so
  // callers check them before use.
  PayPage* pay = nullptr;
  AddressPage* address = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    jexDialog::DoDataExchange(dx);
    DDX_Control(dx, kNumber, number);
    DDX_Control(dx, kName, name);
    DDX_Control(dx, kDepartment, department);
    DDX_Control(dx, kKind, kind);
    DDX_Control(dx, kRate, rate);
    DDX_Control(dx, kTabs, tabs);
    DDX_Control(dx, kPrint, print);
    DDX_Control(dx, IDOK, ok);
    DDX_Control(dx, IDCANCEL, cancel);
  }
  // The base class call comes first because it binds the control members, which every later step
  // uses. Returning TRUE leaves it to the dialog manager to set the first focus.
  BOOL OnInitDialog() override {
    jexDialog::OnInitDialog();
    // Pictures are looked up by id, so a SampleResources object has to exist before the dialog is
    // created.
    print.SetBitmaps(kPrintPictures.normal, kPrintPictures.pressed, kPrintPictures.hover, kPrintPictures.disabled);
    const hostresources::ButtonPictures& okPictures = hostresources::kOkPictures;
    ok.SetBitmaps(okPictures.normal, okPictures.pressed, okPictures.hover, okPictures.disabled);
    describeFields();
    fillFields();
    addPages();
    return TRUE;
  }

 private:
  // Text lengths repeat the declared sizes of fields 8, 1 and 7: 6, 20 and 10. The department's
  // range of 0 to 255 is what its one-byte field can hold.
  void describeFields() {
    number.SetTextAndFormat(6, "", 'L');
    name.SetTextAndFormat(20, "", 'L');
    department.Setup(0, 0, 255, 1, 0, 3, 'N');
    rate.Setup(0, -9999999.9999, 9999999.9999, 1, 4, 13, 'N');
    kind.SetTextAndFormat(10, "", 'L');
  }
  // EXPECT rather than ASSERT lets the remaining fields load after a failure, so one run reports
  // every field that went wrong.
  void fillFields() {
    EXPECT_TRUE(number.SetFromFile(kRecordSet, kNumberField, slot_));
    EXPECT_TRUE(name.SetFromFile(kRecordSet, kNameField, slot_));
    EXPECT_TRUE(department.SetFromFile(kRecordSet, kDepartmentField, slot_));
    EXPECT_TRUE(rate.SetFromFile(kRecordSet, kRateField, slot_));
    // The combo box has no file form: its item is chosen by the field's text.
    char kindText[11] = "";
    // The buffer holds the 10 characters of field 7 and a terminator. Trailing blanks are trimmed
    // because SelectString looks for an item that begins with the whole text, and "Salaried"
    // followed by padding would match none. Starting from -1 searches the list from its top.
    EXPECT_EQ(getField(kRecordSet, kKindField, kindText, slot_), FS_OK);
    kind.SelectString(-1, trimRight(kindText));
  }
  void addPages() {
    // Receives each new page in turn. Should the second AddPage leave it unchanged, it still
    // points at the PayPage, and the cast to AddressPage then gives null instead of a wrongly
    // typed page.
    jexDialog* created = nullptr;
    EXPECT_TRUE(tabs.AddPage(RUNTIME_CLASS(PayPage), kPayTemplate, "Pay", this, &created));
    pay = dynamic_cast<PayPage*>(created);
    EXPECT_TRUE(tabs.AddPage(RUNTIME_CLASS(AddressPage), kAddressTemplate, "Address", this, &created));
    address = dynamic_cast<AddressPage*>(created);
    // Without both pages nothing is filled or selected; the test then stops at its own null
    // checks.
    if (pay == nullptr || address == nullptr) return;
    pay->fill(slot_);
    address->fill(slot_);
    tabs.SelectPage(0);
  }

  std::int16_t slot_;
};

class SampleDialogTest : public enginetest::EngineTest {
 protected:
  // Each step needs the one before: the base class supplies the folder, the suite is written
  // there, the file set is opened, and record 1 is read into the slot. A failed ASSERT skips the
  // test body, but TearDown still runs.
  void SetUp() override {
    EngineTest::SetUp();
    setenv("AUSER", folder().c_str(), 1);
    suitegen::Suite suite;
    suite.addDescription(employeeSuite(), "employee");
    ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
    suite.write(folder());
    FileRequest requests[] = {{1, 0, &slot}, {0, 0, nullptr}};
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 1, 0), 0);
    std::int32_t record = 1;
    ASSERT_EQ(recordOp(kRecordSet, record, slot, 'G'), FS_OK);
    fileIoReady = 1;
    // A set clock keeps behaviour that depends on time from following the machine's clock.
    platform::setTestClock(9'000'000);
  }
  // The dialog is a local of the test body and already destroyed here. Messages still queued are
  // handled before the file flag, the clock and the engine are put back.
  void TearDown() override {
    input::waitUntilIdle();
    fileIoReady = 0;
    platform::useRealClock();
    EngineTest::TearDown();
  }

  // Being a member, it is built before SetUp and destroyed after TearDown, so templates and
  // pictures are available for the dialog's whole life.
  SampleResources resources;
  std::int16_t slot = -1;
};

// Reads the text through the window handle, so the test compares what the control shows and not a
// value kept in the bound object.
std::string textOf(CWnd* window) { return input::controlText(window->m_hWnd); }

TEST_F(SampleDialogTest, EachControlShowsItsFieldOfTheRecord) {
  EmployeeDialog dialog(slot);
  // OnInitDialog runs inside Create, so the fields and pages are filled before the window is first
  // shown.
  ASSERT_TRUE(dialog.Create(kEmployeeTemplate));
  dialog.ShowWindow(SW_SHOW);
  dialog.SetActiveWindow();
  ASSERT_TRUE(input::waitUntilIdle());
  ASSERT_NE(dialog.pay, nullptr);
  ASSERT_NE(dialog.address, nullptr);
  // The user starts with the name.
  input::clickWindow(dialog.name.m_hWnd);
  ASSERT_TRUE(input::waitUntilIdle());

  const struct Shown {
    const char* what;
    CWnd* control;
    const char* text;
  } shown[] = {
      {"the static text", &dialog.number, "000102"},
      {"the text field", &dialog.name, "Bert Lang"},
      {"the byte field", &dialog.department, "12"},
      {"the combo box", &dialog.kind, "Salaried"},
      {"the float field", &dialog.rate, "19.8317"},
      {"the amount on the shown page", &dialog.pay->wages, "41250.00"},
      {"the count on the shown page", &dialog.pay->weeks, "52"},
      {"the text on the hidden page", &dialog.address->city, "Tucson"},
  };
  // The hidden page is checked as well, since a control holds its text whether or not it is
  // visible.
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.what);
    std::string text = textOf(s.control);
    // Only leading blanks are dropped, so padding in front of a number doesn't matter while
    // trailing blanks would still fail. A text of blanks alone becomes empty, because erase then
    // receives npos.
    text.erase(0, text.find_first_not_of(' '));
    EXPECT_EQ(text, s.text);
  }
  EXPECT_TRUE(dialog.pay->IsWindowVisible());
  EXPECT_FALSE(dialog.address->IsWindowVisible());

  // Every control shown draws something of its own inside its rectangle.
  dialogtest::WindowImage image(dialog.m_hWnd);
  ASSERT_TRUE(image.valid());
  // The city field is left out because its page is hidden and draws nothing.
  std::vector<CWnd*> drawn = {&dialog.number, &dialog.name,       &dialog.department, &dialog.kind,
                              &dialog.rate,   &dialog.tabs,       &dialog.print,      &dialog.ok,
                              &dialog.cancel, &dialog.pay->wages, &dialog.pay->weeks};
  for (CWnd* control : drawn) {
    SCOPED_TRACE(control->GetDlgCtrlID());
    // The image covers the whole dialog, so the rectangle is converted to its coordinates. This
    // matters most for wages and weeks, whose parent is the page and not the dialog.
    const RECT area = dialogtest::rectInTopLevel(control->m_hWnd);
    const RECT ink = image.boxOf(area, &dialogtest::isDark);
    EXPECT_FALSE(IsRectEmpty(&ink));
  }
  // The path is built from __FILE__, so the reference is found beside this source. The picture
  // includes the focus in the name field, which the click above put there.
  EXPECT_TRUE(testsupport::matchesReferencePng(
      dialog.m_hWnd, std::filesystem::path(__FILE__).parent_path() / "reference" / "sample_employee.png"));
}

}  // namespace
