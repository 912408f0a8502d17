// Shaping a placed grid for the geometry tests: an exact client size and uniform row heights and column
// widths, so that expected pixels can be written down.
#pragma once

#include <gtest/gtest.h>

#include "brimla/grid/gridctrl.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/scrollbar.h"
#include "platform/win/testinput.h"

namespace gridtest {

inline bool barShown(CWnd& window, int bar) {
  return (window.GetStyle() & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

// Resizes the grid's window so that its client area without scroll bars is `width` by `height`; the grid
// then takes the bars it needs out of it.
inline void setClientSize(CGridCtrl& grid, int width, int height) {
  CRect window;
  CRect client;
  grid.GetWindowRect(&window);
  grid.GetClientRect(&client);
  grid.GetParent()->ScreenToClient(&window);
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int frameX = window.Width() - client.Width() - (barShown(grid, SB_VERT) ? barWidth : 0);
  const int frameY = window.Height() - client.Height() - (barShown(grid, SB_HORZ) ? barWidth : 0);
  grid.MoveWindow(window.left, window.top, width + frameX, height + frameY, TRUE);
  platform::testinput::waitUntilIdle();
}

inline void setUniformSizes(CGridCtrl& grid, int columnWidth, int rowHeight) {
  for (int col = 0; col < grid.GetColumnCount(); ++col) ASSERT_TRUE(grid.SetColumnWidth(col, columnWidth));
  for (int row = 0; row < grid.GetRowCount(); ++row) ASSERT_TRUE(grid.SetRowHeight(row, rowHeight));
}

inline SCROLLINFO scrollInfo(CGridCtrl& grid, int bar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  ::GetScrollInfo(grid.GetSafeHwnd(), bar, &info);
  return info;
}

}  // namespace gridtest
