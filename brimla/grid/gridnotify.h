// The records and codes of the grid's notifications. CGridCtrl sends each to its owner window as WM_NOTIFY
// (wParam the grid's control id, lParam the record); they are never dispatched as messages of their own, so
// GRIDN_CHECKCHANGED may share its number with a private message. The in-place editor sends GRIDN_ENDLABELEDIT
// with a GridDispInfo to the grid itself. Plain records: any thread.
#pragma once

#include "brimla/grid/cellrange.h"
#include "brimla/grid/griditem.h"
#include "platform/win/messages.h"

inline constexpr UINT GRIDN_SELCHANGING = static_cast<UINT>(-100);
inline constexpr UINT GRIDN_SELCHANGED = static_cast<UINT>(-101);
inline constexpr UINT GRIDN_BEGINLABELEDIT = static_cast<UINT>(-105);
inline constexpr UINT GRIDN_ENDLABELEDIT = static_cast<UINT>(-106);
inline constexpr UINT GRIDN_ODCACHEHINT = static_cast<UINT>(-113);
inline constexpr UINT GRIDN_GETDISPINFO = static_cast<UINT>(-150);
inline constexpr UINT GRIDN_TEXTCHANGED = 0x5F27;
inline constexpr UINT GRIDN_EDITDONE = 0x5F28;
inline constexpr UINT GRIDN_CHECKCHANGED = 0x80CC;

// Every notification but the two below: the cell it is about.
struct GridNotify {
  NMHDR hdr{};
  int iRow = 0;
  int iColumn = 0;
};

// GRIDN_GETDISPINFO to the owner, and GRIDN_ENDLABELEDIT from the in-place editor to the grid.
struct GridDispInfo {
  NMHDR hdr{};
  GridItem item;
};

// GRIDN_ODCACHEHINT: the range about to be read, or the empty range when reading is over.
struct GridCacheHint {
  NMHDR hdr{};
  CCellRange range;
};
