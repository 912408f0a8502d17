// What the grid tests read back about the keyboard focus: a cell as "row,col", and which control of the
// host holds the focus (the grid also while its in-place editor does).
#pragma once

#include <string>

#include "brimla/grid/gridctrl.h"

namespace gridtest {

inline std::string cellName(const CCellID& cell) { return std::to_string(cell.row) + "," + std::to_string(cell.col); }

// The control id of the focus window, the grid's own id while one of its children has the focus; 0 for none.
inline int focusedControlId(const CGridCtrl& grid) {
  HWND focus = ::GetFocus();
  if (focus == nullptr) return 0;
  if (::GetParent(focus) == grid.m_hWnd) return ::GetDlgCtrlID(grid.m_hWnd);
  return ::GetDlgCtrlID(focus);
}

}  // namespace gridtest
