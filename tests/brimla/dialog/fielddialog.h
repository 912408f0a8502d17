// A dialog of every data-bound control class, bound to a test template through data exchange and described as a
// dialog describes its fields, over a generated file set; hooks that record what the controls ask of the
// dialog's toolbar and lookups; and input helpers that type, click and paste as a user does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "brimla/dialog/ctrlchar.h"
#include "brimla/dialog/ctrlcombobox.h"
#include "brimla/dialog/ctrldecimal.h"
#include "brimla/dialog/ctrlfloat.h"
#include "brimla/dialog/ctrlint.h"
#include "brimla/dialog/ctrltext.h"
#include "platform/win/dialog.h"
#include "tests/brimla/data/enginefixture.h"

namespace fielddialog {

inline constexpr int kByteId = 1100;
inline constexpr int kNameId = 1101;
inline constexpr int kAmountId = 1102;
inline constexpr int kRateId = 1103;
inline constexpr int kCountId = 1104;
inline constexpr int kFilteredId = 1105;
inline constexpr int kKindId = 1106;

// Field numbers of record set 2 in the generated file: record 1 holds values in range, record 2 an amount and
// a rate above every maximum and a count below the minimum.
inline constexpr std::int16_t kNameField = 1;
inline constexpr std::int16_t kByteField = 2;
inline constexpr std::int16_t kCountField = 3;
inline constexpr std::int16_t kAmountField = 4;
inline constexpr std::int16_t kRateField = 5;

// A key filter that refuses every key.
bool refuseEveryKey(UINT ch);

class FieldDialog : public CDialog {
 public:
  FieldDialog();

  CtrlChar byteField;
  CtrlText nameField;
  CtrlDecimal amountField;
  CtrlFloat rateField;
  CtrlInt countField;
  CtrlText filteredField;
  CtrlComboBox kindField;

  // The edit control of an id, as a field.
  OmniCtrl& field(int id);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
};

// What the controls asked of the toolbar and the lookup through the field hooks.
struct HookLog {
  std::vector<OmniCtrl*> setups;     // setupToolbar, by field
  std::vector<std::string> updates;  // updateToolbar, with the watched window's text at that moment
  int lookups = 0;                   // runFocusedLookup
  HWND watched = nullptr;
};
HookLog& hookLog();

// A session that is ready (fileIoReady 1), the field hooks recording, the generated file set open with record 1
// read, and the dialog up and active.
class FieldDialogTest : public enginetest::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void read(std::int32_t record);
  // The window text of a control.
  std::string textOf(int id) const;
  // The selection of an edit as (start, end).
  std::pair<int, int> selectionOf(int id) const;
  // Puts the focus on a control and gives it a text with the caret at its end; the focus notifications have run.
  void focusWithText(int id, const std::string& text);
  // Types through the keyboard and lets every message be handled.
  static void type(const std::string& text);
  static void press(UINT key, UINT modifiers = 0);
  static void putOnClipboard(const std::string& text);

  FieldDialog dialog;
  std::int16_t slot = -1;
};

}  // namespace fielddialog
