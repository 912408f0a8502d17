// Internal to platform/display: the backends the process may choose from (display.h says how it chooses).
#pragma once

#include "platform/display/display.h"

namespace platform::display {

// The headless backend: a virtual screen of 1280 x 1024, surfaces in memory, input from the test input API.
Backend* newHeadlessBackend();

// The X11 backend on the display named by DISPLAY (or `displayName` when not null); null when no display
// can be reached. It reads X events on a thread of its own and delivers them as the user's input.
Backend* newX11Backend(const char* displayName = nullptr);

}  // namespace platform::display
