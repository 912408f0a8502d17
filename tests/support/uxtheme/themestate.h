// What the stand-in visual-styles library draws, for the tests that read it back: each state's fill colour
// and how far inside its bounds the content lies.
#pragma once

#include "platform/core/wintypes.h"

inline constexpr int themeContentInset = 4;

inline constexpr COLORREF themeStateColour(int stateId) { return RGB(40 * stateId, 0x80, 0x20); }
