/*
 * Gives the shared edit field the settings of a small whole number and routes its messages to
 * EditField's handlers.
 */
#include "brimla/dialog/ctrlint.h"

#include <cstring>

namespace {
// toolbarOnLeave is not named here, so it keeps the default of EditBehaviour, unlike in
// CtrlDecimal and CtrlFloat.
constexpr EditBehaviour behaviour{.selectAllOnGainFocus = true};
}  // namespace

// The class's entries in its order, then EN_CHANGE and WM_PASTE, which keep the changed mark.
BEGIN_MESSAGE_MAP(CtrlInt, EditField)
  ON_WM_CHAR()
  ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, OnEditKillFocus)
  ON_CONTROL_REFLECT_EX(EN_SETFOCUS, OnEditSetFocus)
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETFOCUS()
  ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEditChange)
  ON_MESSAGE(WM_PASTE, OnPaste)
END_MESSAGE_MAP()

CtrlInt::CtrlInt() : CtrlInt(nullptr) {}

CtrlInt::CtrlInt(KeyFilter filter) : EditField(behaviour, filter) {
  SetType(CT_INT);
  minValue = -32767.0;
  maxValue = 32767.0;
  decimals = 0;
  // Fits -32767 exactly: a minus and five digits.
  length = 6;
  justification = 'R';
  value = 0.0;
  std::strcpy(text, "0");
  allowNegative = 1;
  showZero = 0;
}

CtrlInt::~CtrlInt() = default;
