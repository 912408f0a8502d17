/*
 * Gives the shared edit field the settings of an amount; the constructor describes the field, and
 * the message map sends the window's messages to handlers inherited from EditField.
 */
#include "brimla/dialog/ctrldecimal.h"
namespace {
constexpr EditBehaviour behaviour{.selectAllOnGainFocus = true, .toolbarOnLeave = EditBehaviour::Toolbar::untouched};
}  // namespace

// The class's entries in its order, then EN_CHANGE and WM_PASTE, which keep the changed mark.
BEGIN_MESSAGE_MAP(CtrlDecimal, EditField)
  ON_WM_CHAR()
  ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, OnEditKillFocus)
  ON_CONTROL_REFLECT_EX(EN_SETFOCUS, OnEditSetFocus)
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETFOCUS()
  ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEditChange)
  ON_MESSAGE(WM_PASTE, OnPaste)
END_MESSAGE_MAP()

CtrlDecimal::CtrlDecimal() : CtrlDecimal(nullptr) {}

CtrlDecimal::CtrlDecimal(KeyFilter filter) : EditField(behaviour, filter) {
  SetType(CT_DECIMAL);
  minValue = -999999999.99;
  maxValue = 999999999.99;
  decimals = 2;
  // Fits the widest value exactly: -999999999.99 is a minus, nine digits, a point and two
  // decimals, 13 characters.
  length = 13;
  justification = 'R';
  value = 0.0;
  allowNegative = 1;
  roundMode = 'N';
  showZero = 1;
}

CtrlDecimal::~CtrlDecimal() = default;
