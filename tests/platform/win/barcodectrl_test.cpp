// The barcode control in a dialog: the properties it takes and keeps, the puts it refuses silently (a
// property it lacks, a value of the wrong kind) and those it reports to the dialog as event 1003 with the
// refused property's id.
#include "platform/win/barcodectrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/button.h"
#include "tests/platform/win/controlhosttesting.h"

using namespace controlhosttest;

namespace {

class BarcodeInDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxEnableControlContainer();
    ASSERT_TRUE(dialog.Create(kHostDialog));
    ASSERT_NE(dialog.barcode(), nullptr);
  }
  LONG readLong(DISPID id) const {
    LONG value = -99;
    dialog.barcode()->GetProperty(id, VT_I4, &value);
    return value;
  }

  dialogtest::LauncherResources resources{&kHostResources};
  HostDialog dialog;
};

TEST_F(BarcodeInDialog, TakesKeepsAndRefusesIntegerAndFlagProperties) {
  struct Case {
    const char* name;
    DISPID id;
    VARTYPE vt;
    LONG put;
    LONG reads;                 // after the put
    std::vector<int> refusals;  // event 1003's arguments
  };
  const Case cases[] = {
      {"bar height", BARCODE_DISPID_BARHEIGHT, VT_I4, 250, 250, {}},
      {"bar height 0", BARCODE_DISPID_BARHEIGHT, VT_I4, 0, 0, {}},
      {"negative bar height: refused, reported", BARCODE_DISPID_BARHEIGHT, VT_I4, -1, 0, {BARCODE_DISPID_BARHEIGHT}},
      {"symbology as a 16-bit value", BARCODE_DISPID_SYMBOLOGY, VT_I2, 9, 9, {}},
      {"parameter", BARCODE_DISPID_PARAMETER, VT_I4, 3, 3, {}},
      {"colour", DISPID_FORECOLOR, VT_I4, 0x0000FF, 0x0000FF, {}},
      {"property 42", 42, VT_I4, 12, 12, {}},
      {"a flag from BOOL", 14, VT_BOOL, TRUE, TRUE, {}},
      {"a flag from a number is kept as TRUE", 10, VT_I4, 7, TRUE, {}},
      {"a flag as a double: wrong kind, kept as it was", 11, VT_R8, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.refusals.clear();
    if (c.vt == VT_R8) {
      dialog.barcode()->SetProperty(c.id, c.vt, static_cast<double>(c.put));
    } else {
      dialog.barcode()->SetProperty(c.id, c.vt, c.put);
    }
    EXPECT_EQ(readLong(c.id), c.reads);
    EXPECT_EQ(dialog.refusals, c.refusals);
  }
}

TEST_F(BarcodeInDialog, TakesATextAndReportsAnEmptyOne) {
  CString text;
  dialog.barcode()->GetProperty(BARCODE_DISPID_TEXT, VT_BSTR, &text);
  EXPECT_EQ(std::string(text), "");
  dialog.barcode()->SetProperty(BARCODE_DISPID_TEXT, VT_BSTR, "123-45-6789");
  dialog.barcode()->SetProperty(BARCODE_DISPID_TEXT, VT_BSTR, "");
  dialog.barcode()->GetProperty(BARCODE_DISPID_TEXT, VT_BSTR, &text);
  EXPECT_EQ(std::string(text), "123-45-6789");
  EXPECT_EQ(dialog.refusals, std::vector<int>{BARCODE_DISPID_TEXT});
  dialog.barcode()->SetProperty(BARCODE_DISPID_BARHEIGHT, VT_BSTR, "250");  // wrong kind: silent
  EXPECT_EQ(readLong(BARCODE_DISPID_BARHEIGHT), 0);
  EXPECT_EQ(dialog.refusals.size(), 1u);
}

TEST_F(BarcodeInDialog, HasNoOtherPropertiesAndAPlainControlHasNone) {
  dialog.barcode()->SetProperty(99, VT_I4, 5);
  EXPECT_EQ(readLong(99), -99);  // nothing read
  CWnd* button = dialog.GetDlgItem(IDOK);
  button->SetProperty(BARCODE_DISPID_BARHEIGHT, VT_I4, 5);
  LONG value = -99;
  button->GetProperty(BARCODE_DISPID_BARHEIGHT, VT_I4, &value);
  EXPECT_EQ(value, -99);
  EXPECT_TRUE(dialog.refusals.empty());
}

}  // namespace
