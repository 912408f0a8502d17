// GridItem: the attributes of one cell as CGridCtrl::SetItem and GetItem and the virtual mode's display request
// carry them, with the mask that names which ones count. A plain record: any thread.
#pragma once

#include "platform/core/cstring.h"
#include "platform/gdi/fonts.h"

// GridItem::mask bits.
inline constexpr UINT GRIDIF_TEXT = 0x001;
inline constexpr UINT GRIDIF_IMAGE = 0x002;
inline constexpr UINT GRIDIF_PARAM = 0x004;
inline constexpr UINT GRIDIF_STATE = 0x008;
inline constexpr UINT GRIDIF_BKCLR = 0x010;
inline constexpr UINT GRIDIF_FGCLR = 0x020;
inline constexpr UINT GRIDIF_FORMAT = 0x040;
inline constexpr UINT GRIDIF_FONT = 0x080;
inline constexpr UINT GRIDIF_MARGIN = 0x100;
inline constexpr UINT GRIDIF_ALL = 0x1FF;

struct GridItem {
  int row = 0;
  int col = 0;
  UINT mask = 0;
  UINT nState = 0;   // GRIDS_* bits
  UINT nFormat = 0;  // DrawText flags
  int iImage = 0;
  COLORREF crBkClr = 0;
  COLORREF crFgClr = 0;
  LPARAM lParam = 0;
  LOGFONT lfFont{};
  UINT nMargin = 0;
  CString strText;
};
