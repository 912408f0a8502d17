// The calculator driven from the keyboard and its keys, as a table of key sequences: what the display shows,
// the operator and memory signs, the result text the toolbar takes, and the beep of a division by zero; its
// opening in save and plain mode; the answer each way of leaving it gives; its picture.
#include "brimla/ranges/ccalcdlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "platform/display/virtualkeys.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/support/referencepng.h"

namespace {

namespace input = platform::testinput;

// The keys without a keyboard key, by their caption.
const std::map<std::string, int> kKeyIds = {
    {"#sqrt", 2015}, {"#1/x", 2025}, {"#sign", 2014}, {"#M+", 2010}, {"#M-", 2011},
    {"#MR", 2012},   {"#MC", 2013},  {"#C", 2030},    {"#=", 2033},  {"#7", 2016},
};

// Keys pressed by name.
const std::map<std::string, UINT> kNamedKeys = {
    {"@enter", VK_RETURN}, {"@space", VK_SPACE},  {"@back", VK_BACK},    {"@delete", VK_DELETE}, {"@kp5", VK_NUMPAD5},
    {"@kp+", VK_ADD},      {"@kp-", VK_SUBTRACT}, {"@kp*", VK_MULTIPLY}, {"@kp/", VK_DIVIDE},    {"@kp.", VK_DECIMAL},
};

class CalculatorTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (calculator_ && calculator_->m_hWnd != nullptr) calculator_->DestroyWindow();
    input::waitUntilIdle();
  }

  CCalcDlg& open(BOOL save = FALSE, short decimals = -1, short width = -1, double initial = -1.0) {
    calculator_ = std::make_unique<CCalcDlg>(nullptr, save, decimals, width, initial);
    EXPECT_TRUE(calculator_->Create(CCalcDlg::templateId, nullptr));
    calculator_->ShowWindow(SW_SHOW);
    calculator_->SetActiveWindow();
    EXPECT_TRUE(input::waitUntilIdle());
    clearShownErrors();
    return *calculator_;
  }

  // Plays a sequence: tokens apart by blanks, "#name" clicks that key, "@name" presses that keyboard key,
  // anything else is typed.
  void play(const std::string& sequence) {
    std::istringstream tokens(sequence);
    std::string token;
    while (tokens >> token) {
      const auto key = kKeyIds.find(token);
      const auto named = kNamedKeys.find(token);
      if (named != kNamedKeys.end()) {
        input::pressKey(named->second);
      } else if (key != kKeyIds.end()) {
        ASSERT_TRUE(input::clickWindow(calculator_->GetDlgItem(key->second)->m_hWnd)) << token;
        platform::advanceTestClock(1000);  // no double click
      } else {
        input::typeText(token);
      }
      ASSERT_TRUE(input::waitUntilIdle());
    }
  }

  std::string textOf(int id) const { return input::controlText(calculator_->GetDlgItem(id)->m_hWnd); }
  bool beeped() const {
    const std::vector<ShownError> shown = recentShownErrors();
    return std::any_of(shown.begin(), shown.end(), [](const ShownError& e) { return e.message == 62; });
  }

  std::unique_ptr<CCalcDlg> calculator_;
};

TEST_F(CalculatorTest, KeySequencesShowWhatTheArithmeticGives) {
  struct Case {
    const char* keys;
    const char* display;
    const char* operatorSign;
    bool divisionByZero;
  };
  const Case cases[] = {
      {"12+3=", "15.000000", "", false},
      {"9 #sqrt 5=", "5.000000", "", false},    // nothing pending: 5 stands alone
      {"2+9 #sqrt 5=", "8.000000", "", false},  // the root replaced the accumulator under the pending add
      {"200+10%", "220.000000", "", false},     // percent of the accumulator, applied by the pending add
      {"200-10%", "180.000000", "", false},
      {"50%", "0.000000", "", false},    // no second operand: 0
      {"6*7=", "42.000000", "", false},  // Shift+8 multiplies
      {"10-4=", "6.000000", "", false},
      {"7/2=", "3.500000", "", false},
      {"5+", "5.000000", "+", false},
      {"8/", "8.000000", "/", false},
      {"3*", "3.000000", "*", false},
      {"3-", "3.000000", "-", false},
      {"1+2+3=", "6.000000", "", false},        // a second operator applies the first
      {"3+2 #sign 5=", "3.000000", "", false},  // the sign change replaced the accumulator with -2
      {"4 #1/x", "0.250000", "", false},
      {"1/0=", "0.000000", "", true},
      {"0 #1/x", "0.000000", "", true},  // a non-finite result counts as a division by zero
      {"4 #sign #sqrt", "0.000000", "", true},
      {"5+3c", "0", "+", false},                 // C drops the second operand ...
      {"5+3c=", "5.000000", "", false},          // ... and keeps "5 +"
      {"5+3cc=", "0.000000", "", false},         // a second C clears everything
      {"123 @back 4", "124", "", false},         // Backspace deletes the last character
      {"123 @delete @delete", "1", "", false},   // so does Delete
      {"1.2.3", "1.23", "", false},              // a second point is refused
      {"12345678901", "1234567890", "", false},  // an eleventh integer digit is refused
      {"1.12345678", "1.123456", "", false},     // at most six decimals
      {"9999999999*9999999999=", "overflow error", "", false},
      {"9999999999*9999999999=7", "7", "", false},  // the next digit starts a new number
      {"9999999999m+m+mr", "overflow error", "", false},  // a recalled memory too wide to show
      {"9999999999m+m+mr7", "7", "", false},              // starts over too
      {"5+9999999999m+m+mr7=", "7.000000", "", false},    // the pending add went with the overflow
      {"8m+cmr", "8", "", false},                   // M, + adds to the memory; M, R recalls it
      {"8m+cr", "0", "", false},                    // R without the prefix does nothing
      {"8m-cmr", "-8", "", false},
      {"8m+mccmr", "0", "", false},          // M, C clears the memory (R needs the sign)
      {"2 #M+ 3 #M+ #MR", "25", "", false},  // the memory keys leave the number open
      {"2 #M+ #C 3 #M+ #MR", "5", "", false},
      {"2+ #7 #=", "9.000000", "", false},
      {"12+3 @enter", "15.000000", "", false},  // Enter is equals
      {"12+3 @space", "15.000000", "", false},  // so is Space
      {"12 @kp+ 3 @kp* 2=", "30.000000", "", false},
      {"9 @kp- 1 @kp/ 4 @kp. 0 @kp5 =", "1.975309", "", false},  // (9 - 1) / 4.05
      {"7 m @kp+ c mr", "7", "", false},                         // keypad + after M adds to the memory
      {"7 m @kp- c mr", "-7", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    open();
    play(c.keys);
    EXPECT_EQ(textOf(CCalcDlg::displayId), c.display);
    EXPECT_EQ(textOf(CCalcDlg::operatorSignId), c.operatorSign);
    EXPECT_EQ(beeped(), c.divisionByZero);
    calculator_->DestroyWindow();
  }
}

TEST_F(CalculatorTest, TheMemorySignShowsWhileTheMemoryHoldsAValue) {
  open();
  play("4m+");
  EXPECT_EQ(textOf(CCalcDlg::memorySignId), "M");
  play("mc");
  EXPECT_EQ(textOf(CCalcDlg::memorySignId), " ");
  play("mr");
  EXPECT_EQ(textOf(CCalcDlg::displayId), "4");  // no recall without the sign
}

TEST_F(CalculatorTest, TheResultIsTheLastNumberShownOrTypedNeverTheOverflow) {
  const struct Case {
    const char* keys;
    const char* display;
    const char* result;
  } cases[] = {
      {"", "0", ""},  // nothing shown yet
      {"12+3=", "15.000000", "15.000000"},
      {"12+3=*9999999999=", "overflow error", "9999999999"},  // the last number typed
      {"9999999999m+m+mr", "overflow error", "9999999999"},
      {"9999999999m+m+mr7", "7", "7"},  // the digit after the overflow is a number of its own
      {"9999999999m+m+mr77777777777", "7777777777", "7777777777"},
      {"12+3=c", "0", "0"},  // clear: the result is the 0 shown
      {"5+3c", "0", "0"},
      {"12.55c", "0", "0"},
      {"12.55c4", "4", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    open();
    play(c.keys);
    CString result;
    calculator_->GetResult(&result);
    EXPECT_EQ(textOf(CCalcDlg::displayId), c.display);
    EXPECT_EQ(std::string(result.GetString()), c.result);
    calculator_->DestroyWindow();
  }
}

TEST_F(CalculatorTest, SaveModeStartsWithTheFieldsValueInItsFormat) {
  struct Case {
    BOOL save;
    short decimals;
    short width;
    double initial;
    const char* keys;
    const char* okCaption;
    const char* opened;
    const char* display;
  };
  const Case cases[] = {
      {TRUE, 2, 13, 12.5, "3", "&Save", "12.5", "12.53"},  // typing continues the number
      {TRUE, 2, 13, 12.5, "+1=", "&Save", "12.5", "13.50"},
      {TRUE, 2, 13, -1.0, "1.234", "&Save", "0", "1.23"},        // two decimals at most
      {TRUE, 2, 13, 120.0, "", "&Save", "120", "120"},           // trailing zeros and point removed
      {TRUE, 0, 6, -1.0, "12345", "&Save", "0", "1234"},         // width 6, no decimals: four digits
      {TRUE, -1, 13, 7.0, "", "&Save", "7", "7"},                // -1: the default format
      {FALSE, 2, 13, 12.5, "1.2345678", "OK", "0", "1.234567"},  // plain mode ignores all three
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    open(c.save, c.decimals, c.width, c.initial);
    EXPECT_EQ(textOf(IDOK), c.okCaption);
    EXPECT_EQ(textOf(CCalcDlg::displayId), c.opened);
    play(c.keys);
    EXPECT_EQ(textOf(CCalcDlg::displayId), c.display);
    calculator_->DestroyWindow();
  }
}

TEST_F(CalculatorTest, ClosingTheWindowEndsItAsCancel) {
  const struct Case {
    const char* what;
    std::function<void(HWND)> leave;
    INT_PTR answer;
  } cases[] = {
      {"the close box", [](HWND dialog) { ::PostMessage(dialog, WM_CLOSE, 0, 0); }, IDCANCEL},
      {"Escape", [](HWND) { modaltest::press(VK_ESCAPE); }, IDCANCEL},
      {"Cancel", [](HWND dialog) { ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); }, IDCANCEL},
      {"Save", [](HWND dialog) { modaltest::clickItem(dialog, IDOK); }, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCalcDlg calculator(nullptr, TRUE, 2, 13, 12.5);
    modaltest::User user({{modaltest::captioned("Calculator"), [&c](HWND dialog) {
                             modaltest::type("+3=");
                             c.leave(dialog);
                           }}});
    EXPECT_EQ(calculator.DoModal(), c.answer);
    user.join();
  }
}

TEST_F(CalculatorTest, LooksLikeAPocketCalculator) {
  open();
  play("12+3");
  EXPECT_TRUE(testsupport::matchesReferencePng(
      calculator_->m_hWnd, std::filesystem::path(__FILE__).parent_path() / "reference" / "calculator.png"));
}

}  // namespace
