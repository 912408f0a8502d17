/*
 * Runs a pocket calculator in a dialog. Button clicks (OnKey) and keystrokes (PreTranslateMessage
 * through codeOfKey) both become operation codes, which perform hands to digit entry, memory or
 * operator handling. These share accumulator, pendingOperator and entryState: the state tells
 * whether a digit starts a number or extends one, and whether an operator has a right operand to
 * combine. The display's text is the current operand, read back by displayValue, while resultText
 * keeps a copy for GetResult.
 */
#include "brimla/ranges/ccalcdlg.h"

#include "brimla/ranges/toolokbutton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "platform/display/virtualkeys.h"
#include "platform/win/edit.h"
#include "platform/win/input.h"

IMPLEMENT_DYNAMIC(CCalcDlg, jexDialog)

namespace {

constexpr std::int16_t defaultDecimals = 6;
constexpr std::int16_t defaultWidth = 18;
constexpr std::size_t displayLength = 100;
constexpr std::size_t longestEntry = 99;
constexpr double smallestPositive = 1e-6;
constexpr std::int16_t divisionByZeroMessage = 62;
// A key the calculator takes without an operation (R without the memory prefix).
constexpr int swallowedKey = -2;

// The key ids and their operation codes.
struct KeyCode {
  int id;
  int code;
};
// A digit's code is its own value, which enterDigit adds to '0'. OnKey ignores an id that has no
// row here.
constexpr KeyCode keyCodes[] = {
    {2010, CCalcDlg::memoryPlus},
    {2011, CCalcDlg::memoryMinus},
    {2012, CCalcDlg::memoryRecall},
    {2013, CCalcDlg::memoryClear},
    {2014, CCalcDlg::changeSign},
    {2015, CCalcDlg::squareRoot},
    {2016, 7},
    {2017, 8},
    {2018, 9},
    {2019, CCalcDlg::divide},
    {2020, CCalcDlg::percent},
    {2021, 4},
    {2022, 5},
    {2023, 6},
    {2024, CCalcDlg::multiply},
    {2025, CCalcDlg::reciprocal},
    {2026, 1},
    {2027, 2},
    {2028, 3},
    {2029, CCalcDlg::subtract},
    {2030, CCalcDlg::clear},
    {2031, 0},
    {2032, CCalcDlg::point},
    {2033, CCalcDlg::equals},
    {2034, CCalcDlg::add},
};

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const char* signOf(int op) {
  switch (op) {
    case CCalcDlg::divide:
      return "/";
    case CCalcDlg::multiply:
      return "*";
    case CCalcDlg::subtract:
      return "-";
    case CCalcDlg::add:
      return "+";
    default:
      return "";
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CCalcDlg, jexDialog)
ON_COMMAND_RANGE(CCalcDlg::firstKeyId, CCalcDlg::lastKeyId, OnKey)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CCalcDlg::CCalcDlg(CWnd* parent, BOOL save, short places, short characters, double initial)
    : jexDialog(templateId, parent), saveMode(save) {
  // A -1 in either size selects the default sizes, even in save mode.
  if (save != FALSE && places != -1 && characters != -1) {
    decimals = places;
    width = characters;
  } else {
    decimals = defaultDecimals;
    width = defaultWidth;
  }
  // The 2 leaves room for the point and a sign. The defaults give 18 - 6 - 2 = 10 integer digits,
  // and 10 + 1 + 6 = 17 characters is just what showNumber accepts for a positive number.
  integerDigits = static_cast<std::int16_t>(width - decimals - 2);
  // Builds the printf format from the sizes: 6 decimals give "%8.6f".
  std::snprintf(numberFormat, sizeof numberFormat, "%s%d.%df", "%", decimals + 2, decimals);
  // -1.0 stands for no initial value; OnInitDialog then starts from "0".
  initialValue = save != FALSE ? initial : -1.0;
}

CCalcDlg::~CCalcDlg() = default;

// Answers from the member, not the display, so the result can still be read once the dialog's
// window is gone.
void CCalcDlg::GetResult(CString* out) const { *out = resultText; }

void CCalcDlg::DoDataExchange(CDataExchange* dx) {
  jexDialog::DoDataExchange(dx);
  DDX_Control(dx, displayId, display);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, operatorSignId, operatorSign);
  DDX_Control(dx, memorySignId, memorySign);
}

BOOL CCalcDlg::OnInitDialog() {
  jexDialog::OnInitDialog();
  display.SetTextAndFormat(static_cast<std::int16_t>(displayLength), "", 'R');
  setUpToolOkButton(okButton, saveMode);
  accumulator = 0.0;
  memory = 0.0;
  entryState = newNumber;
  pendingOperator = noOperator;
  memoryPrefixSet = 0;
  if (initialValue != -1.0) {
    char text[64];
    std::snprintf(text, sizeof text, numberFormat, initialValue);
    setDisplay(trimmed(text));
    removeTrailingZeros();
    // Counts as an operand already typed: digits extend it, and the next operator copies it into
    // accumulator. Under newNumber that operator would work on accumulator's 0 instead.
    entryState = firstOperand;
  } else {
    setDisplay("0");
  }
  return TRUE;
}

void CCalcDlg::OnOK() { EndDialog(IDOK); }

void CCalcDlg::OnClose() { EndDialog(IDCANCEL); }

void CCalcDlg::OnKey(UINT id) {
  for (const KeyCode& key : keyCodes) {
    if (key.id == static_cast<int>(id)) {
      perform(key.code);
      return;
    }
  }
}

// Returning TRUE consumes the key before the focused control or the dialog sees it, so Enter
// calculates instead of pressing the default button. Keys answered with -1 go on to the base
// class.
BOOL CCalcDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    const int code = codeOfKey(static_cast<UINT>(msg->wParam), GetKeyState(VK_SHIFT) < 0);
    if (code == swallowedKey) return TRUE;
    if (code >= 0) {
      perform(code);
      return TRUE;
    }
  }
  return jexDialog::PreTranslateMessage(msg);
}

// Shift is tested before the plain digits because Shift+5 and Shift+8 arrive with the codes of 5
// and 8. M only sets a prefix, which turns a following C, R, plus or minus into its memory
// operation; it stays set until applyMemory handles another memory code.
int CCalcDlg::codeOfKey(UINT key, bool shift) {
  if (key >= '0' && key <= '9') {
    if (shift && key == '5') return percent;
    if (shift && key == '8') return multiply;
    return static_cast<int>(key - '0');
  }
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<int>(key - VK_NUMPAD0);
  const bool prefixed = memoryPrefixSet != 0;
  switch (key) {
    case VK_BACK:
    case VK_DELETE:
      return deleteLast;
    case VK_RETURN:
    case VK_SPACE:
      return equals;
    case 'C':
      return prefixed ? memoryClear : clear;
    case 'M':
      return memoryPrefix;
    case 'R':
      return prefixed ? memoryRecall : swallowedKey;
    case VK_MULTIPLY:
      return multiply;
    case VK_ADD:
      return prefixed ? memoryPlus : add;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      return prefixed ? memoryMinus : subtract;
    case VK_DECIMAL:
    case VK_OEM_PERIOD:
      return point;
    case VK_DIVIDE:
    case VK_OEM_2:
      return divide;
    case VK_OEM_PLUS:
      if (!shift) return equals;
      return prefixed ? memoryPlus : add;
    default:
      return -1;
  }
}

// Codes are routed by range, so the order of the enumerators matters: one moved out of its range
// would reach the wrong handler or none.
void CCalcDlg::perform(int code) {
  if ((code >= 0 && code <= point) || code == deleteLast) {
    enterDigit(code);
  } else if ((code >= memoryMinus && code <= memoryClear) || code == memoryPrefix) {
    applyMemory(code);
  } else if (code >= changeSign && code <= add) {
    applyOperator(code);
  }
}

// The display

std::string CCalcDlg::displayText() const {
  if (display.m_hWnd == nullptr) return "";
  CString text;
  display.GetWindowText(text);
  std::string answer = text.GetString();
  if (answer.size() > displayLength) answer.resize(displayLength);
  return answer;
}

double CCalcDlg::displayValue() const {
  double number = 0.0;
  textToDouble(displayText().c_str(), &number);
  return number;
}

void CCalcDlg::setDisplay(const std::string& text) {
  if (display.m_hWnd != nullptr) display.SetWindowText(text.c_str());
}

void CCalcDlg::focusDisplayAtEnd() {
  if (display.m_hWnd == nullptr) return;
  ::SetFocus(display.m_hWnd);
  const int end = static_cast<int>(displayText().size());
  display.SetSel(end, end);
}

// Shows x and records it as the result, or starts the calculation over and answers false when the
// text is too long. Callers that set entryState or pendingOperator afterwards override that reset.
bool CCalcDlg::showNumber(double x) {
  char formatted[512];
  std::snprintf(formatted, sizeof formatted, numberFormat, x);
  // With 0 decimals the format is "%2.0f", which pads 5 to " 5"; the blank must not count towards
  // the limit.
  const std::string text = trimmed(formatted);
  // A positive number gets one character less, the place of the sign: at width 18 it may take 17
  // characters, a negative one 18.
  const std::size_t limit =
      x >= smallestPositive ? static_cast<std::size_t>(width - 1) : static_cast<std::size_t>(width);
  if (text.size() > limit) {
    setDisplay("overflow error");
    accumulator = 0.0;
    entryState = newNumber;
    pendingOperator = noOperator;
    return false;
  }
  setDisplay(text);
  resultText = text.c_str();
  return true;
}

// Turns "12.500000" into "12.5" and "100.000000" into "100"; losing the point ends the loop, so
// integer zeros stay. It also lets the user type on, as enterDigit refuses digits once all
// decimals are filled. Only the display changes, not resultText.
void CCalcDlg::removeTrailingZeros() {
  std::string text = displayText();
  while (text.find('.') != std::string::npos && !text.empty() && (text.back() == '0' || text.back() == '.')) {
    text.pop_back();
  }
  setDisplay(text);
}

// Digit entry

void CCalcDlg::enterDigit(int code) {
  std::string text;
  // The first key after a result or an operator starts from empty text and moves the state on to
  // the operand being typed; later keys extend what is displayed.
  if (entryState == newNumber) {
    entryState = firstOperand;
  } else if (entryState == operatorPending) {
    entryState = secondOperand;
  } else {
    text = displayText();
  }
  const std::size_t dot = text.find('.');
  if (code == deleteLast) {
    if (!text.empty()) text.pop_back();
  } else if (text.size() < longestEntry) {
    if (code == point) {
      if (dot == std::string::npos) text += '.';
    } else {
      // After the point, the length from the point on is compared: with 6 decimals "3.141593" has
      // 8 - 1 = 7, so another digit is refused. Before it, integerDigits is the limit, raised to 0
      // because a negative value cast to size_t would admit nearly any length.
      const bool refused = dot != std::string::npos
                               ? text.size() - dot >= static_cast<std::size_t>(decimals + 1)
                               : text.size() >= static_cast<std::size_t>(std::max<int>(integerDigits, 0));
      if (!refused) text += static_cast<char>('0' + code);
    }
  }
  setDisplay(text);
  resultText = text.c_str();
  focusDisplayAtEnd();
}

// Operators

double CCalcDlg::checked(double result) {
  if (std::isfinite(result)) return result;
  showError(0, divisionByZeroMessage, "", 0, 0);
  return 0.0;
}

double CCalcDlg::combine(int op, double left, double right) {
  switch (op) {
    case divide:
      if (right == 0.0) return checked(NAN);
      return checked(left / right);
    case multiply:
      return checked(left * right);
    case subtract:
      return checked(left - right);
    case add:
      return checked(left + right);
    default:
      return left;
  }
}

// Evaluates strictly from left to right, without precedence: 2 + 3 * 4 = first makes 5 at the *,
// then 20.
void CCalcDlg::applyOperator(int code) {
  // Read from the display, so it carries only the decimals shown: after 2 / 3 =, changing the sign
  // gives -0.666667, while a following + goes on from the unrounded accumulator.
  const double value = displayValue();
  switch (code) {
    case changeSign:
    case squareRoot:
    case reciprocal:
      if (code == changeSign) accumulator = -value;
      if (code == squareRoot) accumulator = checked(std::sqrt(value));
      if (code == reciprocal) accumulator = value == 0.0 ? checked(NAN) : checked(1.0 / value);
      showNumber(accumulator);
      // Must follow showNumber, which clears pendingOperator on an overflow.
      entryState = pendingOperator != noOperator ? operatorPending : newNumber;
      break;
    case percent:
      if (entryState == secondOperand) {
        // The percentage is taken of the left operand: 200 + 10 % adds 10 / 100 * 200 = 20 and
        // shows 220.
        accumulator = combine(pendingOperator, accumulator, value / 100.0 * accumulator);
      } else {
        accumulator = 0.0;
      }
      showNumber(accumulator);
      entryState = newNumber;
      pendingOperator = noOperator;
      break;
    case clear:
      setDisplay("0");
      resultText = "0";
      // The first clear drops only the second operand and keeps the left one with its operator;
      // another clear then resets everything.
      if (entryState == secondOperand) {
        entryState = operatorPending;
      } else {
        accumulator = 0.0;
        entryState = newNumber;
        pendingOperator = noOperator;
      }
      break;
    default:  // the two-operand operators and equals
      // In the other two states accumulator already holds the left operand. Pressing + and then -
      // therefore just replaces the operator, and an operator after = continues from the result.
      if (entryState == secondOperand) {
        accumulator = combine(pendingOperator, accumulator, value);
      } else if (entryState == firstOperand) {
        accumulator = value;
      }
      showNumber(accumulator);
      if (code == equals) {
        pendingOperator = noOperator;
        entryState = newNumber;
      } else {
        pendingOperator = code;
        entryState = operatorPending;
      }
      break;
  }
  showOperatorSign();
  focusDisplayAtEnd();
}

void CCalcDlg::showOperatorSign() {
  if (operatorSign.m_hWnd != nullptr) operatorSign.SetWindowText(signOf(pendingOperator));
}

// Memory

void CCalcDlg::applyMemory(int code) {
  if (code == memoryPrefix) {
    memoryPrefixSet = 1;
    return;
  }
  // Reset before the switch, so that a recall that returns early also uses up the prefix.
  memoryPrefixSet = 0;
  switch (code) {
    case memoryPlus:
    case memoryMinus:
      memory += code == memoryPlus ? displayValue() : -displayValue();
      if (memorySign.m_hWnd != nullptr) memorySign.SetWindowText("M");
      break;
    case memoryRecall: {
      CString sign;
      if (memorySign.m_hWnd != nullptr) memorySign.GetWindowText(sign);
      // The sign's text doubles as the flag that memory is in use; without it a recall leaves
      // display and state alone.
      if (sign != "M") return;
      if (!showNumber(memory)) break;  // an overflow starts over: the next digit begins a new number
      removeTrailingZeros();
      // The recalled value counts as typed: after 7 + it becomes the second operand, so = adds it.
      entryState = entryState == newNumber || entryState == firstOperand ? firstOperand : secondOperand;
      break;
    }
    case memoryClear:
      if (memorySign.m_hWnd != nullptr) memorySign.SetWindowText(" ");
      memory = 0.0;
      break;
    default:
      break;
  }
}
