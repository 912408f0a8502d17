// Keyboard and mouse input: key state, virtual keys and scan codes, mouse tracking, and the entry points
// through which a display backend (or the test input API) delivers the user's input.
//
// Input follows Windows: a key goes to the focus window of the foreground window's thread (to its active
// window as WM_SYSKEYDOWN/WM_SYSKEYUP when that thread has no focus); a mouse event goes to the capture
// window when there is one, else to the window under the mouse, found by the window's own thread
// (WM_NCHITTEST, HTTRANSPARENT passes to the window beneath; hidden and disabled children are passed by, a
// click on a disabled top-level window beeps through WM_SETCURSOR's HTERROR); the wheel goes to the focus
// window (DefWindowProc hands it up to the parent). Input for a window that is disabled, or whose ancestor
// is, is dropped when the message is taken.
//
// Key messages carry the repeat count 1, the scan code in bits 16..23 (F1..F10 0x3B..0x44, F11 0x57, F12
// 0x58), the extended bit 24, the Alt context bit 29, the previous state bit 30 and the transition bit 31.
// GetKeyState answers the key state as of the input message the calling thread took last (what it was
// when that message happened); GetAsyncKeyState the state now. The inject functions may be called from any
// thread; they never wait for the receiving thread.
#pragma once

#include "platform/core/geometry.h"
#include "platform/win/messages.h"

// High bit (the answer is negative): the key is down; low bit: toggled (Caps Lock, Num Lock, Scroll Lock).
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetKeyboardState(PBYTE keys);
// MAPVK_VK_TO_VSC, MAPVK_VSC_TO_VK and MAPVK_VK_TO_CHAR (the unshifted character) on the US layout.
UINT MapVirtualKey(UINT code, UINT mapType);
// The virtual key and shift state that type the character (low byte: key, high byte: 1 shift, 2 ctrl),
// -1 when no key types it.
SHORT VkKeyScan(CHAR character);

UINT GetDoubleClickTime();
// TME_LEAVE, TME_HOVER, TME_CANCEL and TME_QUERY (TME_NONCLIENT is refused: FALSE with
// ERROR_INVALID_PARAMETER). WM_MOUSELEAVE is posted once when the mouse leaves the window's client area
// (at once when it is outside already); WM_MOUSEHOVER comes once the mouse has rested dwHoverTime
// (HOVER_DEFAULT: 400 ms on the message clock) within a 4 x 4 box over the client area, with the key
// flags and the client point; each tracking ends with its message.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);

namespace platform {

// Delivers a key press or release. The scan code and the extended bit come from the key's place on the
// keyboard. A press of a key already down is an auto-repeat.
void injectKey(UINT virtualKey, bool down);
// Delivers a character that no key makes (WM_CHAR with scan code 0) to the focus window.
void injectCharacter(BYTE character);
// Moves the mouse to a screen point.
void injectMouseMove(POINT screen);
// Presses or releases a button at a screen point: `button` is WM_LBUTTONDOWN, WM_RBUTTONDOWN or
// WM_MBUTTONDOWN.
void injectMouseButton(UINT button, bool down, POINT screen);
// Turns the wheel by `delta` (WHEEL_DELTA per notch, positive away from the user) with the mouse at a
// screen point.
void injectWheel(int delta, POINT screen);

// Scan code of a virtual key (0 when it has none) and whether it is an extended key.
UINT scanCodeOf(UINT virtualKey, bool* extended);

}  // namespace platform
