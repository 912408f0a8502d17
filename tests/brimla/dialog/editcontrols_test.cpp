// The data-bound edit and combo controls in a dialog made from a test template, driven by injected input as a
// user drives them: what their construction sets, typed and pasted keys, the beep, select-all on entering,
// formatting on leaving, the toolbar and lookup calls, and record fields read and written through a generated
// file set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/dialog/ctrlchar.h"
#include "brimla/dialog/ctrlcombobox.h"
#include "brimla/dialog/ctrldecimal.h"
#include "brimla/dialog/ctrlfloat.h"
#include "brimla/dialog/ctrlint.h"
#include "brimla/dialog/ctrltext.h"
#include "platform/win/cursor.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "tests/brimla/dialog/fielddialog.h"
#include "tests/platform/win/dialogtesting.h"
#include "tests/support/referencepng.h"

namespace {

using namespace fielddialog;
namespace input = platform::testinput;

// No dialog exists here, so every expected value must come from the constructors alone. The
// controls are checked through their common base OmniCtrl, which lets one loop serve all six
// classes.
TEST(EditControls, ConstructionGivesEachClassItsField) {
  CtrlChar byteField;
  CtrlText nameField;
  CtrlDecimal amountField;
  CtrlFloat rateField;
  CtrlInt countField;
  CtrlComboBox kindField;
  // The field member is a reference to one of the locals above. The last column is compared with
  // the field's own text buffer, not with a window. The int starts as "0" although its showZero is
  // 0, so that flag does not blank the initial text.
  const struct Case {
    const char* what;
    OmniCtrl& field;
    std::int16_t type;
    double min, max;
    std::int32_t decimals;
    std::int16_t length;
    char justification;
    BYTE showZero, allowNegative, isNumeric;
    const char* text;
  } cases[] = {
      {"char", byteField, CT_CHAR, 0, 255, 0, 3, 'R', 1, 0, 1, ""},
      {"text", nameField, CT_TEXT, 0, 0, 0, 1, 'L', 1, 1, 0, ""},
      {"decimal", amountField, CT_DECIMAL, -999999999.99, 999999999.99, 2, 13, 'R', 1, 1, 1, ""},
      {"float", rateField, CT_FLOAT, -9999999.9999, 9999999.9999, 4, 13, 'R', 1, 1, 1, "0.0000"},
      {"int", countField, CT_INT, -32767, 32767, 0, 6, 'R', 0, 1, 1, "0"},
      {"combo box", kindField, CT_COMBO, 0, 0, 0, 255, 'L', 1, 1, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.field.GetType(), c.type) << c.what;
    // The limits are compared exactly, without a tolerance: a constructor has to arrive at the
    // same double as the literal in the table.
    EXPECT_EQ(c.field.minValue, c.min) << c.what;
    EXPECT_EQ(c.field.maxValue, c.max) << c.what;
    EXPECT_EQ(c.field.decimals, c.decimals) << c.what;
    EXPECT_EQ(c.field.length, c.length) << c.what;
    EXPECT_EQ(c.field.justification, c.justification) << c.what;
    EXPECT_EQ(c.field.showZero, c.showZero) << c.what;
    EXPECT_EQ(c.field.allowNegative, c.allowNegative) << c.what;
    EXPECT_EQ(c.field.isNumeric, c.isNumeric) << c.what;
    EXPECT_EQ(c.field.roundMode, 'N') << c.what;
    EXPECT_EQ(c.field.value, 0.0) << c.what;
    EXPECT_STREQ(c.field.text, c.text) << c.what;
    EXPECT_EQ(c.field.GetWnd(), nullptr) << c.what << ": no window yet";
  }
  // A filter given to the constructor is kept as a plain function pointer, and a field built
  // without one holds null.
  CtrlInt filtered(fielddialog::refuseEveryKey);
  EXPECT_EQ(filtered.keyFilter, &fielddialog::refuseEveryKey);
  EXPECT_EQ(countField.keyFilter, nullptr);
}

// FromName searches MFC's list of runtime classes by the name as a string, so renaming a class in
// its declaration alone makes the lookup fail here.
TEST(EditControls, TheTwoRuntimeClassesAreRegistered) {
  const struct Case {
    const char* name;
    CRuntimeClass* base;
  } cases[] = {{"CtrlText", RUNTIME_CLASS(CEdit)}, {"CtrlComboBox", RUNTIME_CLASS(CComboBox)}};
  for (const Case& c : cases) {
    CRuntimeClass* found = CRuntimeClass::FromName(c.name);
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_TRUE(found->IsDerivedFrom(c.base)) << c.name;
  }
  // Besides the registered entry, the object itself must report the class: IsKindOf goes through
  // the virtual GetRuntimeClass of the instance.
  CtrlText text;
  EXPECT_TRUE(text.IsKindOf(RUNTIME_CLASS(CtrlText)));
}

using EditControlTest = FieldDialogTest;

// Checks the link between field object, template control and text limit. The limit is asked of the
// window itself, so a length that never reached the edit control would show up.
TEST_F(EditControlTest, EachControlIsItsFieldsWindowWithTheFieldsLengthAsItsLimit) {
  const struct Case {
    int id;
    UINT limit;
  } cases[] = {{kByteId, 3}, {kNameId, 10}, {kAmountId, 13}, {kRateId, 13}, {kCountId, 6}};
  for (const Case& c : cases) {
    CWnd* window = dialog.field(c.id).GetWnd();
    ASSERT_NE(window, nullptr) << c.id;
    // Both ways must lead to one handle: the field is attached to the control the template created
    // and does not make a second window beside it.
    EXPECT_EQ(window->m_hWnd, dialog.GetDlgItem(c.id)->m_hWnd) << c.id;
    EXPECT_EQ(::SendMessage(window->m_hWnd, EM_GETLIMITTEXT, 0, 0), static_cast<LRESULT>(c.limit)) << c.id;
  }
  EXPECT_EQ(dialog.kindField.GetWnd(), &dialog.kindField);
  dialog.kindField.SetLength(40);
  EXPECT_EQ(dialog.kindField.length, 40) << "the combo box keeps the length";
  // After this call the two values differ on purpose: the window accepts 5 characters while the
  // field's length still says 13. Code that needs the current limit of an edit has to ask the
  // window.
  dialog.amountField.SetLength(5);
  EXPECT_EQ(dialog.amountField.length, 13) << "an edit only takes the limit";
  EXPECT_EQ(dialog.amountField.GetLimitText(), 5u);
}

// A key typed at the end of a text, or over a selection.
struct TypedKey {
  const char* what;
  int id;
  // The text the field holds when the key arrives. Each case sets it anew, so no case builds on
  // the result of the one before.
  const char* before;
  int selStart;  // -1: the caret at the end
  const char* key;
  const char* after;
  // How many beeps this one key adds: 0 for an accepted key, 1 for a refused one.
  int beeps;
};

// A key is judged by the text it would produce. "25" plus "5" gives 255, the byte's maximum, and
// passes; "25" plus "6" would give 256, so the text stays "25" and one beep sounds. A third
// decimal is accepted in the two-decimal field, because rounding waits until the field is left.
TEST_F(EditControlTest, TypedKeysAreFilteredByTheFieldAndRefusedOnesBeep) {
  const TypedKey cases[] = {
      {"byte digit", kByteId, "25", -1, "5", "255", 0},
      {"byte above 255", kByteId, "25", -1, "6", "25", 1},
      {"byte minus", kByteId, "", -1, "-", "", 1},
      {"byte point", kByteId, "1", -1, ".", "1", 1},
      {"text letter", kNameId, "Smit", -1, "h", "Smith", 0},
      {"text blank", kNameId, "a", -1, " ", "a ", 0},
      {"decimal third decimal", kAmountId, "1234.56", -1, "7", "1234.567", 0},
      {"decimal second point", kAmountId, "1.2", -1, ".", "1.2", 1},
      {"decimal letter", kAmountId, "12", -1, "a", "12", 1},
      {"decimal two leading zeros", kAmountId, "0", -1, "0", "0", 1},
      {"decimal leading minus", kAmountId, "12", 0, "-", "-12", 0},
      {"decimal minus in the middle", kAmountId, "12", 1, "-", "12", 1},
      {"float letter", kRateId, "1.5", -1, "x", "1.5", 1},
      {"float fourth decimal", kRateId, "1.234", -1, "5", "1.2345", 0},
      {"int fifth digit", kCountId, "1234", -1, "5", "12345", 0},
      {"int sixth digit without minus", kCountId, "12345", -1, "6", "12345", 1},
      {"int a minus and five digits", kCountId, "-1234", -1, "5", "-12345", 0},
      {"int point", kCountId, "12", -1, ".", "12", 1},
      {"a filter refusing every key", kFilteredId, "ab", -1, "c", "ab", 1},
      {"a filter refusing even a digit", kFilteredId, "", -1, "1", "", 1},
  };
  for (const TypedKey& c : cases) {
    focusWithText(c.id, c.before);
    // Equal start and end place the caret without selecting anything. At 0 the minus lands in
    // front and gives "-12"; at 1 it would give "1-2" and is refused.
    if (c.selStart >= 0) ::SendMessage(dialog.GetDlgItem(c.id)->m_hWnd, EM_SETSEL, c.selStart, c.selStart);
    // The counter keeps running through the whole test, so only the difference belongs to this
    // key.
    const int before = platform::beepCount(0);
    type(c.key);
    EXPECT_EQ(textOf(c.id), c.after) << c.what;
    EXPECT_EQ(platform::beepCount(0) - before, c.beeps) << c.what;
  }
}

// A paste by each way a user pastes.
enum class PasteBy { message, ctrlV, shiftInsert };

// WM_PASTE goes straight to the given edit, but the two key combinations go to whatever has the
// focus. The caller must therefore focus that edit first, or the three ways would not reach the
// same control.
void pasteBy(PasteBy way, HWND edit) {
  switch (way) {
    case PasteBy::message:
      ::SendMessage(edit, WM_PASTE, 0, 0);
      break;
    case PasteBy::ctrlV:
      input::pressKey('V', input::kControl);
      break;
    case PasteBy::shiftInsert:
      input::pressKey(VK_INSERT, input::kShift);
      break;
  }
  // Injected keys are handled through the message queue, so the result can be read only once it is
  // idle. A failed ASSERT leaves just this helper; the calling test goes on to its own checks.
  ASSERT_TRUE(input::waitUntilIdle());
}

// A paste is taken or refused as a unit: "23x4" behind "1" leaves "1", not "123", and beeps once.
// Of "12\r\nabc" only "12" is considered, so the letters behind the line break cause no refusal
// and no beep.
TEST_F(EditControlTest, APasteIsRefusedWholeWhenTypingWouldRefuseOneOfItsCharacters) {
  const struct Case {
    const char* what;
    int id;
    const char* before;
    const char* pasted;
    const char* after;
    int beeps;
  } cases[] = {
      {"digits", kAmountId, "1", "234.5", "1234.5", 0},
      {"a letter among digits", kAmountId, "1", "23x4", "1", 1},
      {"a second point", kAmountId, "1.5", "2.5", "1.5", 1},
      {"a blank", kAmountId, "", "12 34", "", 1},
      {"only the first line", kAmountId, "", "12\r\nabc", "12", 0},
      {"a byte over 255", kByteId, "", "300", "", 1},
      {"a byte", kByteId, "", "255", "255", 0},
      {"six digits into an int", kCountId, "", "123456", "", 1},
      {"a signed int", kCountId, "", "-12345", "-12345", 0},
      {"a float with four decimals", kRateId, "", "1.2345", "1.2345", 0},
      {"any text into a text", kNameId, "", "O'Neil 2", "O'Neil 2", 0},
  };
  for (PasteBy way : {PasteBy::message, PasteBy::ctrlV, PasteBy::shiftInsert}) {
    for (const auto& c : cases) {
      focusWithText(c.id, c.before);
      putOnClipboard(c.pasted);
      // Read after the text and clipboard are set up, so that a beep during the preparation is not
      // charged to the paste.
      const int before = platform::beepCount(0);
      pasteBy(way, dialog.GetDlgItem(c.id)->m_hWnd);
      // The number in the failure text is the enumerator's position: 0 is the message, 1 Ctrl+V
      // and 2 Shift+Insert.
      const std::string what = std::string(c.what) + " by way " + std::to_string(static_cast<int>(way));
      EXPECT_EQ(textOf(c.id), c.after) << what;
      EXPECT_EQ(platform::beepCount(0) - before, c.beeps) << what;
    }
  }
}

// The whole text is selected before the paste, so an accepted "7" replaces "1234.50" completely.
// The refused "7x" must leave both the old text and the unchanged mark, otherwise a failed paste
// would cause the field to be stored again.
TEST_F(EditControlTest, AnAcceptedPasteMarksTheFieldChangedAndARefusedOneLeavesItAsItWas) {
  const struct Case {
    const char* pasted;
    const char* after;
    bool changed;
  } cases[] = {{"7", "7", true}, {"7x", "1234.50", false}};
  for (const auto& c : cases) {
    read(1);
    ASSERT_TRUE(dialog.amountField.SetFromFile(2, kAmountField, slot));
    HWND amount = dialog.GetDlgItem(kAmountId)->m_hWnd;
    ::SetFocus(amount);
    ASSERT_TRUE(input::waitUntilIdle());
    ::SendMessage(amount, EM_SETSEL, 0, -1);
    // Loading, focusing and selecting must not mark the field. Without this precondition the later
    // check could not tell the paste's effect from that of the preparation.
    ASSERT_FALSE(dialog.amountField.IsChanged());
    putOnClipboard(c.pasted);
    pasteBy(PasteBy::ctrlV, amount);
    EXPECT_EQ(textOf(kAmountId), c.after) << c.pasted;
    EXPECT_EQ(dialog.amountField.IsChanged(), c.changed) << c.pasted;
  }
}

// The two ways in need different starting points: for a click the focus rests on the OK button,
// for Tab on the control just before the edit.
TEST_F(EditControlTest, EnteringByTabOrByClickSelectsTheWholeText) {
  const struct Case {
    const char* what;
    int id;
    bool byClick;
  } cases[] = {
      {"decimal by Tab", kAmountId, false}, {"decimal by click", kAmountId, true}, {"int by Tab", kCountId, false},
      {"float by click", kRateId, true},    {"text by click", kNameId, true},      {"char by click", kByteId, true},
  };
  for (const auto& c : cases) {
    HWND edit = dialog.GetDlgItem(c.id)->m_hWnd;
    ::SetWindowText(edit, c.id == kNameId ? "Smith" : "12");
    // Keeps the clicks of successive cases apart on the test clock. Two clicks close together can
    // count as a double click, which selects a word by itself and would blur what is measured
    // here.
    platform::advanceTestClock(5000);
    if (c.byClick) {
      ::SetFocus(dialog.GetDlgItem(IDOK)->m_hWnd);
      ASSERT_TRUE(input::waitUntilIdle());
      input::clickWindow(edit);
    } else {
      ::SetFocus(GetNextDlgTabItem(dialog.m_hWnd, edit, TRUE));
      // The focus is now on the previous tab stop, which the TRUE above asks for, so a single Tab
      // enters the edit under test.
      ASSERT_TRUE(input::waitUntilIdle());
      input::pressKey(VK_TAB);
    }
    ASSERT_TRUE(input::waitUntilIdle());
    ASSERT_EQ(::GetFocus(), edit) << c.what;
    // The length is taken after entering, because gaining the focus may format the text: "12" in
    // the decimal field becomes "12.00", and the selection must then run from 0 to 5.
    const int length = static_cast<int>(textOf(c.id).size());
    EXPECT_EQ(selectionOf(c.id), std::make_pair(0, length)) << c.what;
  }
}

// The trailing minus shows that a real reformatting takes place: "12-" becomes "-12.00" in the
// decimal and "-12" in the int. The byte and text fields keep what they were given.
TEST_F(EditControlTest, GainingTheFocusSetsUpTheToolbarAndANumberIsFormattedAgain) {
  const struct Case {
    int id;
    const char* before;
    const char* shown;
  } cases[] = {
      {kByteId, "7", "7"},        {kNameId, "ab", "ab"},    {kAmountId, "12-", "-12.00"},
      {kRateId, "1.5", "1.5000"}, {kCountId, "12-", "-12"}, {kFilteredId, "x", "x"},
  };
  for (const auto& c : cases) {
    ::SetFocus(dialog.GetDlgItem(IDOK)->m_hWnd);
    ::SetWindowText(dialog.GetDlgItem(c.id)->m_hWnd, c.before);
    ASSERT_TRUE(input::waitUntilIdle());
    // Cleared after the focus has settled on OK, so the log holds just what the next focus change
    // causes.
    hookLog().setups.clear();
    ::SetFocus(dialog.GetDlgItem(c.id)->m_hWnd);
    ASSERT_TRUE(input::waitUntilIdle());
    // Comparing with a one-element list checks two things at once: exactly one setup call, and
    // made for this very field.
    EXPECT_EQ(hookLog().setups, std::vector<OmniCtrl*>{&dialog.field(c.id)}) << c.id;
    EXPECT_EQ(textOf(c.id), c.shown) << c.id;
  }
}

// The recorded texts reveal the order of work. Int and char format first, so the toolbar update
// sees "-12" and "7"; the text field updates first, so it still sees "ab  " before the blanks are
// cut. Float and decimal format without any update.
TEST_F(EditControlTest, LeavingFormatsTheTextAndUpdatesTheToolbarAsTheClassDoes) {
  const struct Case {
    const char* what;
    int id;
    const char* typed;
    const char* shown;
    std::vector<std::string> updates;  // the text at each toolbar update
  } cases[] = {
      {"float 1.5", kRateId, "1.5", "1.5000", {}},
      {"decimal rounded", kAmountId, "1234.567", "1234.57", {}},
      {"int with a trailing minus", kCountId, "12-", "-12", {"-12"}},
      {"char", kByteId, "07", "7", {"7"}},
      {"text, the toolbar first", kNameId, "ab  ", "ab", {"ab  "}},
  };
  for (const auto& c : cases) {
    focusWithText(c.id, "");
    type(c.typed);
    // Emptied after typing and before Tab, so that updates made while typing do not count as part
    // of leaving.
    hookLog().updates.clear();
    // Tells the hook whose text to record at each update; it must be set before the focus moves.
    hookLog().watched = dialog.GetDlgItem(c.id)->m_hWnd;
    press(VK_TAB);
    EXPECT_EQ(textOf(c.id), c.shown) << c.what;
    EXPECT_EQ(hookLog().updates, c.updates) << c.what;
  }
}

// Covers entering and leaving with the flag at 0. With it at 1 the same "12-" would become
// "-12.00" on entering.
TEST_F(EditControlTest, WhileTheSessionIsNotReadyTheFocusChangesNeitherTextNorToolbar) {
  fileIoReady = 0;
  HWND amount = dialog.GetDlgItem(kAmountId)->m_hWnd;
  ::SetWindowText(amount, "12-");
  ::SetFocus(dialog.GetDlgItem(IDOK)->m_hWnd);
  ASSERT_TRUE(input::waitUntilIdle());
  // The whole log is replaced once the focus is on OK, so both lists checked at the end begin
  // empty.
  hookLog() = HookLog{};
  input::clickWindow(amount);
  ASSERT_TRUE(input::waitUntilIdle());
  ASSERT_EQ(::GetFocus(), amount);
  EXPECT_EQ(textOf(kAmountId), "12-") << "not formatted again";
  EXPECT_EQ(selectionOf(kAmountId), std::make_pair(0, 3)) << "the click rule still selects";
  press(VK_TAB);
  EXPECT_EQ(textOf(kAmountId), "12-");
  // The second half tests leaving by itself: "5-" is set while the int already has the focus, so
  // only the loss of focus could turn it into "-5".
  HWND count = dialog.GetDlgItem(kCountId)->m_hWnd;
  ::SetFocus(count);
  ::SetWindowText(count, "5-");
  ::SetFocus(amount);
  ASSERT_TRUE(input::waitUntilIdle());
  EXPECT_EQ(textOf(kCountId), "5-");
  EXPECT_TRUE(hookLog().setups.empty());
  EXPECT_TRUE(hookLog().updates.empty());
}

// The waiting rule belongs to the text field alone: with the flag at 0 the decimal, the int and
// the combo box still take the focus. It is parked on OK first, so a call that does nothing leaves
// it there and is noticed.
TEST_F(EditControlTest, SetFocusOfATextWaitsForTheSession) {
  const struct Case {
    int id;
    BYTE ready;
    bool focused;
  } cases[] = {{kNameId, 1, true}, {kNameId, 0, false}, {kAmountId, 0, true}, {kCountId, 0, true}, {kKindId, 0, true}};
  for (const auto& c : cases) {
    ::SetFocus(dialog.GetDlgItem(IDOK)->m_hWnd);
    fileIoReady = c.ready;
    // This is the field's own SetFocus, not the Windows function used to park the focus above.
    dialog.field(c.id).SetFocus();
    EXPECT_EQ(::GetFocus() == dialog.GetDlgItem(c.id)->m_hWnd, c.focused) << c.id << " ready " << int{c.ready};
  }
}

TEST_F(EditControlTest, F6ReachesTheLookupThroughTheKeyDownOfEveryEditButTheFloat) {
  const struct Case {
    const char* what;
    int id;
    int lookups;
  } cases[] = {
      {"char", kByteId, 1}, {"text", kNameId, 1},  {"decimal", kAmountId, 1},
      {"int", kCountId, 1}, {"float", kRateId, 0}, {"text whose filter refuses every key", kFilteredId, 1},
  };
  for (const auto& c : cases) {
    // All fields, the float included, have a lookup. The float's expected 0 therefore means that
    // F6 does not reach it, not that there was nothing to call.
    ASSERT_EQ(dialog.field(c.id).hasLookup, 1) << c.what;
    focusWithText(c.id, "");
    hookLog().lookups = 0;
    press(VK_F6);
    EXPECT_EQ(hookLog().lookups, c.lookups) << c.what;
    // The count is not reset before F5, so it must stay exactly where F6 left it.
    press(VK_F5);
    EXPECT_EQ(hookLog().lookups, c.lookups) << c.what << ": another function key";
  }
}

// A full round trip: record to screen, typing, leaving, and back to the record. What was stored is
// read with getField rather than through the control, so a control that misreads its own writing
// cannot hide it.
TEST_F(EditControlTest, EachControlReadsItsFieldAndStoresWhatIsTyped) {
  const struct Case {
    const char* what;
    int id;
    std::int16_t fieldNumber;
    const char* shown;
    const char* typed;
    const char* stored;
  } cases[] = {
      {"char", kByteId, kByteField, "200", "17", "17"},
      {"text", kNameId, kNameField, "Smith", "Brown", "Brown     "},
      {"decimal", kAmountId, kAmountField, "1234.50", "99.999", "100"},
      {"float", kRateId, kRateField, "1.5000", "2.12345", "2.1235"},
      {"int", kCountId, kCountField, "-300", "-12", "-12"},
  };
  for (const auto& c : cases) {
    // Loads the record again for each case, so that what an earlier case saved into the buffer is
    // not mistaken for the starting value.
    read(1);
    OmniCtrl& field = dialog.field(c.id);
    ASSERT_TRUE(field.SetFromFile(2, c.fieldNumber, slot)) << c.what;
    EXPECT_EQ(textOf(c.id), c.shown) << c.what;
    focusWithText(c.id, "");
    type(c.typed);
    press(VK_TAB);
    ASSERT_TRUE(field.SaveToFile(2, c.fieldNumber, slot)) << c.what;
    // One raw buffer serves all field types, aligned for a double. The zeros behind the ten
    // characters of the name end it as a string.
    alignas(double) unsigned char stored[16] = {};
    ASSERT_EQ(getField(2, c.fieldNumber, stored, slot), FS_OK);
    std::string storedText;
    if (c.fieldNumber == kNameField) {
      // The name comes back with its padding: "Brown" is filled up with blanks to the field's ten
      // characters.
      storedText = reinterpret_cast<char*>(stored);
    } else if (c.fieldNumber == kByteField) {
      storedText = std::to_string(stored[0]);
    } else if (c.fieldNumber == kCountField) {
      std::int16_t number;
      std::memcpy(&number, stored, sizeof number);
      storedText = std::to_string(number);
    } else {
      double number;
      std::memcpy(&number, stored, sizeof number);
      char printed[40];
      // %.10g drops trailing zeros, so the expected texts are short: 99.999 rounded to two
      // decimals is 100.00 and prints as "100"; 2.12345 rounded to four decimals prints as
      // "2.1235".
      std::snprintf(printed, sizeof printed, "%.10g", number);
      storedText = printed;
    }
    EXPECT_EQ(storedText, c.stored) << c.what;
  }
  // The combo box takes no part in record transfer: both calls answer false, and its selection has
  // to be handled by other means.
  EXPECT_FALSE(dialog.kindField.SetFromFile(2, kNameField, slot));
  EXPECT_FALSE(dialog.kindField.SaveToFile(2, kNameField, slot));
}

// The screen and the record may differ here. 5000000000 exceeds the decimal's maximum of
// 999999999.99 and shows as "0.00", yet saving must not write that zero over the stored amount.
// The int's -32768 lies one below its minimum and shows empty because its showZero is 0.
TEST_F(EditControlTest, AnOutOfRangeStoredValueShowsAsZeroAndGoesBackUnchangedWhileUntouched) {
  const struct Case {
    const char* what;
    int id;
    std::int16_t fieldNumber;
    const char* shown;
    double stored;  // as read back, after the field was saved untouched
  } cases[] = {
      {"decimal above its maximum", kAmountId, kAmountField, "0.00", 5000000000.0},
      {"float above its maximum and too wide for its field: 0, not the nines", kRateId, kRateField, "0.0000",
       5000000000.0},
      {"int below its minimum, zero shown empty", kCountId, kCountField, "", -32768},
  };
  for (const auto& c : cases) {
    read(2);
    OmniCtrl& field = dialog.field(c.id);
    ASSERT_TRUE(field.SetFromFile(2, c.fieldNumber, slot)) << c.what;
    EXPECT_EQ(textOf(c.id), c.shown) << c.what;
    ::SetFocus(dialog.GetDlgItem(c.id)->m_hWnd);
    ASSERT_TRUE(input::waitUntilIdle());
    // Entering and leaving run the formatting without any typing. If that alone marked the field
    // as changed, the save below would store the displayed zero.
    press(VK_TAB);
    ASSERT_TRUE(field.SaveToFile(2, c.fieldNumber, slot)) << c.what;
    double stored = 0;
    if (c.fieldNumber == kCountField) {
      // The int field is two bytes wide and needs a variable of its own size; read straight into
      // the double, the bytes would make a different number.
      std::int16_t number = 0;
      ASSERT_EQ(getField(2, c.fieldNumber, &number, slot), FS_OK);
      stored = number;
    } else {
      ASSERT_EQ(getField(2, c.fieldNumber, &stored, slot), FS_OK);
    }
    EXPECT_EQ(stored, c.stored) << c.what;
  }
}

// With the whole text selected, Delete, Backspace and Ctrl+X each remove it. The arrow key just
// drops the selection and Ctrl+C copies, so these two must not cause a save.
TEST_F(EditControlTest, EveryChangeOfTheTextMarksTheField) {
  const struct Case {
    const char* what;
    UINT key;
    UINT modifiers;
    bool changed;
  } cases[] = {
      {"an arrow key", VK_LEFT, input::kNone, false}, {"Delete", VK_DELETE, input::kNone, true},
      {"Backspace", VK_BACK, input::kNone, true},     {"Ctrl+X", 'X', input::kControl, true},
      {"Ctrl+C", 'C', input::kControl, false},
  };
  for (const auto& c : cases) {
    read(1);
    ASSERT_TRUE(dialog.nameField.SetFromFile(2, kNameField, slot));
    ::SetFocus(dialog.GetDlgItem(kNameId)->m_hWnd);
    ASSERT_TRUE(input::waitUntilIdle());
    ::SendMessage(dialog.GetDlgItem(kNameId)->m_hWnd, EM_SETSEL, 0, -1);
    ASSERT_FALSE(dialog.nameField.IsChanged()) << c.what;
    press(c.key, c.modifiers);
    EXPECT_EQ(dialog.nameField.IsChanged(), c.changed) << c.what;
  }
}

// The comparison respects upper and lower case. With index -1 nothing is selected, and that counts
// as the empty text: "" is answered with true, "Hourly" with false.
TEST_F(EditControlTest, TheComboBoxTellsWhetherItsSelectedItemIsAText) {
  const struct Case {
    int selected;
    const char* text;
    bool answer;
  } cases[] = {
      {1, "Salaried", true}, {1, "salaried", false}, {0, "Salaried", false}, {-1, "", true}, {-1, "Hourly", false}};
  for (const auto& c : cases) {
    dialog.kindField.SetCurSel(c.selected);
    EXPECT_EQ(dialog.kindField.IsSelectedText(c.text), c.answer) << c.selected << " " << c.text;
  }
}

}  // namespace

namespace {

// Built from the path of this source file as the compiler saw it, so the test does not depend on
// the working directory but needs the source tree in place when it runs.
std::filesystem::path referencePath() {
  return std::filesystem::path(__FILE__).parent_path() / "reference" / "field_dialog.png";
}

}  // namespace

TEST_F(EditControlTest, TheDialogShowsEachFieldJustifiedAsItsClassSays) {
  // With the flag at 0 a focus change formats nothing, so the picture shows the texts just as
  // SetFromFile and SetText left them.
  fileIoReady = 0;
  const struct Case {
    int id;
    std::int16_t fieldNumber;  // -1: a text set by the program
    bool right;
  } cases[] = {{kByteId, kByteField, true}, {kNameId, kNameField, false},  {kAmountId, kAmountField, true},
               {kRateId, kRateField, true}, {kCountId, kCountField, true}, {kFilteredId, -1, false}};
  for (const auto& c : cases) {
    if (c.fieldNumber < 0) {
      dialog.field(c.id).SetText("W2-17");
    } else {
      ASSERT_TRUE(dialog.field(c.id).SetFromFile(2, c.fieldNumber, slot)) << c.id;
    }
  }
  dialog.kindField.SetCurSel(1);
  ::SetFocus(dialog.GetDlgItem(IDOK)->m_hWnd);
  // The focus is on OK before the image is taken, so no edit shows a caret or a selection that
  // would count as ink or alter the picture.
  ASSERT_TRUE(input::waitUntilIdle());
  dialogtest::WindowImage image(dialog.m_hWnd);
  ASSERT_TRUE(image.valid());
  for (const auto& c : cases) {
    const RECT area = dialogtest::rectInTopLevel(dialog.GetDlgItem(c.id)->m_hWnd);
    RECT inner = area;
    // Two pixels are cut from each side so that the control's border is not measured as part of
    // the text.
    InflateRect(&inner, -2, -2);
    const RECT ink = image.boxOf(inner, &dialogtest::isDark);
    // An empty box has no usable edges, and the left-hand check below could pass without any text
    // being drawn.
    ASSERT_FALSE(IsRectEmpty(&ink)) << c.id;
    const int width = area.right - area.left;
    // Both distances are measured from the control's outer left edge. In a field 100 pixels wide,
    // right-justified text must end beyond pixel 75 and left-justified text must begin before
    // pixel 25.
    if (c.right) {
      EXPECT_GT(ink.right - area.left, width * 3 / 4) << c.id << ": right-justified";
    } else {
      EXPECT_LT(ink.left - area.left, width / 4) << c.id << ": left-justified";
    }
  }
  // The full picture comes last, so a wrong justification is first reported with the field's id.
  EXPECT_TRUE(testsupport::matchesReferencePng(dialog.m_hWnd, referencePath()));
}
