/*
 * Puts up a dialog of data-bound controls over a generated file of two records and drives it with
 * simulated input. The control ids tie the template, the data exchange and field() together, and
 * OnInitDialog then gives each control its format. The hooks write to one shared HookLog, which
 * outlives a single test. SetUp therefore installs the hooks and opens the files before it creates
 * the dialog, and clears the log again afterwards.
 */
#include "tests/brimla/dialog/fielddialog.h"

#include <cstdlib>
#include <cstring>

#include "brimla/data/filetable.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/recordop.h"
#include "brimla/dialog/fieldhooks.h"
#include "platform/core/clipboard.h"
#include "platform/core/globalmem.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "tools/suitegen/description.h"

namespace fielddialog {

namespace {

namespace input = platform::testinput;

const char* const kKinds[] = {"Hourly", "Salaried", "Contract"};

// Each label stands directly before its control, because a static text passes its mnemonic on to
// the next control: Alt+N reaches the name edit only through this order.
const platform::DialogControl kFieldControls[] = {
    platform::lText("E&xemptions:", IDC_STATIC, {7, 9, 50, 8}),
    platform::editText(kByteId, {60, 7, 30, 12}, ES_AUTOHSCROLL),
    platform::lText("&Name:", IDC_STATIC, {7, 25, 50, 8}),
    platform::editText(kNameId, {60, 23, 80, 12}, ES_AUTOHSCROLL),
    platform::lText("&Amount:", IDC_STATIC, {7, 41, 50, 8}),
    platform::editText(kAmountId, {60, 39, 60, 12}, ES_AUTOHSCROLL),
    platform::lText("&Rate:", IDC_STATIC, {7, 57, 50, 8}),
    platform::editText(kRateId, {60, 55, 60, 12}, ES_AUTOHSCROLL),
    platform::lText("&Hours:", IDC_STATIC, {7, 73, 50, 8}),
    platform::editText(kCountId, {60, 71, 40, 12}, ES_AUTOHSCROLL),
    platform::lText("&Code:", IDC_STATIC, {7, 89, 50, 8}),
    platform::editText(kFilteredId, {60, 87, 80, 12}, ES_AUTOHSCROLL),
    platform::lText("&Kind:", IDC_STATIC, {7, 105, 50, 8}),
    platform::comboBox(kKindId, {60, 103, 80, 60}, CBS_DROPDOWNLIST, kKinds),
    platform::defPushButton("OK", IDOK, {160, 7, 50, 14}, WS_GROUP),
};

const platform::DialogTemplate kFieldTemplate{.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE,
                                              .x = 10,
                                              .y = 10,
                                              .cx = 218,
                                              .cy = 124,
                                              .caption = "Employee",
                                              .fontFace = "MS Sans Serif",
                                              .pointSize = 8,
                                              .controls = kFieldControls};

// Row 2 is out of range on purpose: its count of -32768 fits the two bytes of field 3 but lies one
// below the minimum of -32767 set in OnInitDialog, and 5000000000 exceeds the maximum of both the
// amount and the rate.
std::string fieldSuite() {
  return "register JXPR01FR.DAT\n"
         "  define 1 kind M length 100 capacity 5\n"
         "    set 2\n"
         "      field 1 T 10\n"
         "      field 2 C 1\n"
         "      field 3 I 2\n"
         "      field 4 D 8\n"
         "      field 5 D 8\n"
         "    row 1 1 \"Smith\" 2 C8 3 -300 4 1234.5 5 1.5\n"
         "    row 2 1 \"Jones\" 2 01 3 -32768 4 5000000000 5 5000000000\n";
}

void recordSetup(CWnd*, OmniCtrl* control) { hookLog().setups.push_back(control); }
// Takes the text at the moment of the call, so a test can tell whether the control had already
// changed when the toolbar was updated. Without a watched window an empty string is added, which
// keeps the number of entries equal to the number of calls.
void recordUpdate(CWnd*) {
  HWND watched = hookLog().watched;
  hookLog().updates.push_back(watched != nullptr ? input::controlText(watched) : "");
}
void recordLookup() { ++hookLog().lookups; }
std::int16_t everyFieldHasALookup(const char*, const char*, std::int16_t, std::int16_t, std::int16_t, char*) {
  return 1;
}

}  // namespace

bool refuseEveryKey(UINT) { return false; }

// The hooks are free functions with no fixture to write to, hence one log for the whole process,
// created on first use.
HookLog& hookLog() {
  static HookLog log;
  return log;
}

FieldDialog::FieldDialog() : filteredField(refuseEveryKey) {}

// An id that matches no case gives the combo box, so pass one of the seven ids of the header.
OmniCtrl& FieldDialog::field(int id) {
  switch (id) {
    case kByteId:
      return byteField;
    case kNameId:
      return nameField;
    case kAmountId:
      return amountField;
    case kRateId:
      return rateField;
    case kCountId:
      return countField;
    case kFilteredId:
      return filteredField;
    default:
      return kindField;
  }
}

void FieldDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kByteId, byteField);
  DDX_Control(dx, kNameId, nameField);
  DDX_Control(dx, kAmountId, amountField);
  DDX_Control(dx, kRateId, rateField);
  DDX_Control(dx, kCountId, countField);
  DDX_Control(dx, kFilteredId, filteredField);
  DDX_Control(dx, kKindId, kindField);
}

BOOL FieldDialog::OnInitDialog() {
  // The base call runs the data exchange, which attaches the members to their windows; the
  // formatting below needs that done.
  CDialog::OnInitDialog();
  // In these numeric setups the sixth argument is the length of the longest value in range: 255
  // takes 3 characters, -999999999.99 and -9999999.9999 take 13, -32767 takes 6. Change it
  // together with the limits.
  byteField.Setup(0, 0, 255, 1, 0, 3, 'N');
  nameField.SetTextAndFormat(10, "", 'L');
  amountField.Setup(0, -999999999.99, 999999999.99, 1, 2, 13, 'N');
  rateField.Setup(0, -9999999.9999, 9999999.9999, 1, 4, 13, 'N');
  countField.Setup(0, -32767, 32767, 0, 0, 6, 'N');
  filteredField.SetTextAndFormat(10, "", 'L');
  kindField.SetTextAndFormat(255, "", 'L');
  // The combo box is left out, so the six edits alone are linked to the file.
  for (int id : {kByteId, kNameId, kAmountId, kRateId, kCountId, kFilteredId}) {
    field(id).SetFileLink(1, 0, -1, 1, "JXPR", "01");
  }
  // TRUE leaves it to the dialog manager to set the first focus.
  return TRUE;
}

void FieldDialogTest::SetUp() {
  EngineTest::SetUp();
  hookLog() = HookLog{};
  FieldHooks hooks;
  hooks.lookupExists = everyFieldHasALookup;
  hooks.runFocusedLookup = recordLookup;
  hooks.setupToolbar = recordSetup;
  hooks.updateToolbar = recordUpdate;
  setFieldHooks(hooks);
  setenv("AUSER", folder().c_str(), 1);
  suitegen::Suite suite;
  suite.addDescription(fieldSuite(), "fields");
  ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
  suite.write(folder());
  // The entry with file number 0 ends the list.
  FileRequest requests[] = {{1, 0, &slot}, {0, 0, nullptr}};
  ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 1, 0), 0);
  // Record 1 is in the buffer before the dialog exists, so the controls start with values in
  // range.
  read(1);
  fileIoReady = 1;
  platform::setTestClock(1'000'000);
  ASSERT_TRUE(dialog.CreateIndirect(&kFieldTemplate));
  dialog.SetActiveWindow();
  ASSERT_TRUE(input::waitUntilIdle());
  // Creating and activating the dialog may already have called the hooks; a test is to see only
  // what its own actions cause.
  hookLog() = HookLog{};
}

void FieldDialogTest::TearDown() {
  // The window goes first and its remaining messages are handled while the hooks and the test
  // clock are still in place.
  dialog.DestroyWindow();
  input::waitUntilIdle();
  fileIoReady = 0;
  platform::useRealClock();
  setFieldHooks({});
  EngineTest::TearDown();
}

void FieldDialogTest::read(std::int32_t record) {
  // recordOp takes the number by reference and can write to it, so it gets a copy.
  std::int32_t number = record;
  ASSERT_EQ(recordOp(2, number, slot, 'G'), FS_OK);
}

std::string FieldDialogTest::textOf(int id) const { return input::controlText(dialog.GetDlgItem(id)->m_hWnd); }

std::pair<int, int> FieldDialogTest::selectionOf(int id) const {
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessage(dialog.GetDlgItem(id)->m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

void FieldDialogTest::focusWithText(int id, const std::string& text) {
  HWND control = dialog.GetDlgItem(id)->m_hWnd;
  ::SetFocus(control);
  // The focus notifications must have run before the text is set, or their handling could still
  // change the text or the selection.
  ASSERT_TRUE(input::waitUntilIdle());
  ::SetWindowText(control, text.c_str());
  ::SendMessage(control, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
}

void FieldDialogTest::type(const std::string& text) {
  input::typeText(text);
  ASSERT_TRUE(input::waitUntilIdle());
}

void FieldDialogTest::press(UINT key, UINT modifiers) {
  input::pressKey(key, modifiers);
  ASSERT_TRUE(input::waitUntilIdle());
}

void FieldDialogTest::putOnClipboard(const std::string& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The block includes the terminator that CF_TEXT requires. After SetClipboardData the clipboard
  // owns it, so it is not freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
}

}  // namespace fielddialog
