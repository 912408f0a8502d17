// The state bits of a grid cell (CGridCellBase::GetState, GridItem::state), the enter states and colour
// states of the always-editing grid, and the search flags of CGridCtrl::GetNextItem. Constants only.
#pragma once

#include "platform/core/wintypes.h"

inline constexpr UINT GRIDS_FOCUSED = 0x01;
inline constexpr UINT GRIDS_SELECTED = 0x02;
inline constexpr UINT GRIDS_DROPHILITED = 0x04;
inline constexpr UINT GRIDS_READONLY = 0x08;
inline constexpr UINT GRIDS_FIXED = 0x10;
inline constexpr UINT GRIDS_FIXEDROW = 0x20;
inline constexpr UINT GRIDS_FIXEDCOL = 0x40;
inline constexpr UINT GRIDS_MODIFIED = 0x80;

// Enter states: only a cell with enterStateEnterable is reached by the keyboard, scrolling and the focus.
inline constexpr int enterStateBlocked = 0;
inline constexpr int enterStateEnterable = 1;

// Colour states of CGridCtrl::GetEnterStateColour.
inline constexpr BYTE colourStateWhite = 0;
inline constexpr BYTE colourStateButtonFace = 1;
inline constexpr BYTE colourStateHighlight = 2;

// CGridCtrl::SetEnterState: a row or column with this bit addresses every row or every column.
inline constexpr short enterStateAll = static_cast<short>(0x8000);

// CGridCtrl::GetNextItem: the state bits searched for ...
inline constexpr UINT GRIDNI_FOCUSED = 0x0001;
inline constexpr UINT GRIDNI_SELECTED = 0x0002;
inline constexpr UINT GRIDNI_DROPHILITED = 0x0004;
inline constexpr UINT GRIDNI_READONLY = 0x0008;
inline constexpr UINT GRIDNI_FIXED = 0x0010;
inline constexpr UINT GRIDNI_MODIFIED = 0x0020;
// ... and the directions.
inline constexpr UINT GRIDNI_ABOVE = 0x0100;
inline constexpr UINT GRIDNI_BELOW = 0x0200;
inline constexpr UINT GRIDNI_TOLEFT = 0x0400;
inline constexpr UINT GRIDNI_TORIGHT = 0x0800;
inline constexpr UINT GRIDNI_ALL = GRIDNI_BELOW | GRIDNI_TOLEFT | GRIDNI_TORIGHT;
inline constexpr UINT GRIDNI_AREA = GRIDNI_BELOW | GRIDNI_TORIGHT;
