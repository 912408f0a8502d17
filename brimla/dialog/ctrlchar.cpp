#include "brimla/dialog/ctrlchar.h"
namespace {
constexpr EditBehaviour behaviour{};
}  // namespace

// The class's entries in its order, then EN_CHANGE and WM_PASTE, which keep the changed mark.
BEGIN_MESSAGE_MAP(CtrlChar, EditField)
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

CtrlChar::CtrlChar() : CtrlChar(nullptr) {}

CtrlChar::CtrlChar(KeyFilter filter) : EditField(behaviour, filter) {
  SetType(CT_CHAR);
  minValue = 0.0;
  maxValue = 255.0;
  decimals = 0;
  length = 3;
  justification = 'R';
  value = 0.0;
  showZero = 1;
  allowNegative = 0;
}

CtrlChar::~CtrlChar() = default;
