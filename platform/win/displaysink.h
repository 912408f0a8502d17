// Internal to the window layer: its side of the display. The backend it answers has the layer's input sink
// installed (platform/display/inputsink.h): keys, characters, the mouse and the wheel go to input.h's entry
// points, a close request becomes WM_SYSCOMMAND SC_CLOSE posted to the window, a character's key is
// VkKeyScan's, and a window's look is read from the window table. Any thread.
#pragma once

#include "platform/display/display.h"
#include "platform/display/inputsink.h"
#include "platform/win/messages.h"

namespace platform::win {

// The process's display backend, with the sink installed before it is first answered.
display::Backend& displayBackend();

// WM_LBUTTONDOWN, WM_RBUTTONDOWN or WM_MBUTTONDOWN.
UINT downMessageOf(display::MouseButton button);

}  // namespace platform::win
