// CCalcDlg: the toolbar's pocket calculator, a modal jexDialog on the host's template 2001.
//
// It computes in doubles with one accumulator, one pending operator and one memory, and shows its numbers in a
// fixed format (`decimals` after the point, at most `width` characters). In save mode (opened on an editable
// numeric field) OK reads "&Save" and the display starts with the field's value; GetResult answers the last
// number text shown, which the toolbar writes into the field.
//
//   - The keys 2010 to 2034 and the keyboard (key-down, before the base dialog's own key handling) give the
//     operation codes below; perform runs one.
//   - A division by 0 and any result that is not a finite number (the reciprocal of 0, the square root of a
//     negative number) beep through the error display (message 62, empty text) and give 0.
//   - A number too wide for `width` shows "overflow error" and starts over (accumulator 0, nothing pending, the
//     next digit begins a new number); the result text keeps the last number, never the overflow message.
//   - Clear sets the result text to the "0" it shows.
//   - WM_CLOSE ends the dialog as Cancel (IDCANCEL), as Escape does; only OK (IDOK) hands the result over.
//
// Threads: the window thread of its parent.
#pragma once

#include <cstdint>

#include "brimla/dialog/ctrlbutton.h"
#include "brimla/dialog/ctrltext.h"
#include "brimla/dialog/jexdialog.h"
#include "platform/win/staticctrl.h"

class CCalcDlg : public jexDialog {
  DECLARE_DYNAMIC(CCalcDlg)

 public:
  static constexpr UINT templateId = 2001;
  static constexpr int displayId = 2009;
  static constexpr int operatorSignId = 1103;
  static constexpr int memorySignId = 1104;
  static constexpr int firstKeyId = 2010;
  static constexpr int lastKeyId = 2034;

  // Operation codes: 0-9 digits, 10 the point, 29 delete the last character; 11 memory minus, 12 memory plus,
  // 13 memory recall, 14 memory clear, 25 memory prefix; 15 change sign, 16 square root, 17 divide, 18 percent,
  // 19 multiply, 20 reciprocal, 21 subtract, 22 clear, 23 equals, 24 add.
  enum Code : int {
    point = 10,
    memoryMinus = 11,
    memoryPlus = 12,
    memoryRecall = 13,
    memoryClear = 14,
    changeSign = 15,
    squareRoot = 16,
    divide = 17,
    percent = 18,
    multiply = 19,
    reciprocal = 20,
    subtract = 21,
    clear = 22,
    equals = 23,
    add = 24,
    memoryPrefix = 25,
    deleteLast = 29,
  };
  enum Entry : int { newNumber = 1, operatorPending = 2, secondOperand = 3, firstOperand = 4 };
  static constexpr int noOperator = -1;

  // Without save mode, or with decimals or width -1, the format is 6 decimals in 18 characters; the initial
  // value is used only in save mode and when it is not -1.
  CCalcDlg(CWnd* parent, BOOL saveMode, short decimals, short width, double initialValue);
  ~CCalcDlg() override;

  // The last number text shown ("" before any).
  void GetResult(CString* out) const;
  // Runs one operation code as its key does.
  void perform(int code);
  // The operation code of a key-down (virtual key, Shift held), or -1 for a key the calculator leaves alone.
  int codeOfKey(UINT key, bool shift);

  BOOL saveMode = FALSE;
  std::int16_t decimals = 6;
  std::int16_t width = 18;
  std::int16_t integerDigits = 10;
  char numberFormat[16] = "";
  double accumulator = 0.0;
  double memory = 0.0;
  int entryState = newNumber;
  int pendingOperator = noOperator;
  BYTE memoryPrefixSet = 0;
  double initialValue = -1.0;
  CString resultText;

  CtrlText display;
  CtrlButton okButton;
  CStatic operatorSign;
  CStatic memorySign;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnKey(UINT id);
  void OnClose();

  DECLARE_MESSAGE_MAP()

 private:
  void enterDigit(int code);
  void applyOperator(int code);
  void applyMemory(int code);
  // Formats and shows x, or the overflow message (false); the result text follows a shown number only.
  bool showNumber(double x);
  void removeTrailingZeros();
  std::string displayText() const;
  double displayValue() const;
  void setDisplay(const std::string& text);
  // The pending operator applied: accumulator op operand; 0 after a division by 0 or a non-finite result.
  double combine(int op, double left, double right);
  double checked(double result);
  void showOperatorSign();
  void focusDisplayAtEnd();
};
