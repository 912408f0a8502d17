/*
 * Gives the shared edit field the settings of a four-decimal number; its message map relies on
 * handlers inherited from EditField.
 */
#include "brimla/dialog/ctrlfloat.h"

#include <cstring>

namespace {
constexpr EditBehaviour behaviour{.selectAllOnGainFocus = true, .toolbarOnLeave = EditBehaviour::Toolbar::untouched};
}  // namespace

// The class's entries in its order, then EN_CHANGE and WM_PASTE, which keep the changed mark.
BEGIN_MESSAGE_MAP(CtrlFloat, EditField)
  ON_WM_CHAR()
  ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, OnEditKillFocus)
  ON_CONTROL_REFLECT_EX(EN_SETFOCUS, OnEditSetFocus)
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETFOCUS()
  ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEditChange)
  ON_MESSAGE(WM_PASTE, OnPaste)
END_MESSAGE_MAP()

CtrlFloat::CtrlFloat() : CtrlFloat(nullptr) {}

CtrlFloat::CtrlFloat(KeyFilter filter) : EditField(behaviour, filter) {
  SetType(CT_FLOAT);
  minValue = -9999999.9999;
  maxValue = 9999999.9999;
  decimals = 4;
  // Fits the widest value exactly: -9999999.9999 is a minus, seven digits, a point and four
  // decimals, 13 characters.
  length = 13;
  justification = 'R';
  value = 0.0;
  // Spells value with the number of places in decimals, so the three must change together.
  std::strcpy(text, "0.0000");
  allowNegative = 1;
  roundMode = 'N';
  showZero = 1;
}

CtrlFloat::~CtrlFloat() = default;
