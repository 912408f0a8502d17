// Internal to the standard controls (button.cpp, staticctrl.cpp): what they share to keep their state in
// the window's extra bytes, to talk to their parent and to draw. Not for use elsewhere. Called on the
// control's own thread.
#pragma once

#include <string>

#include "platform/win/messages.h"

namespace platform::controls {

// A LONG_PTR slot of the window's extra bytes (index in slots, not bytes).
LONG_PTR slot(HWND control, int index);
LONG_PTR setSlot(HWND control, int index, LONG_PTR value);

std::string windowText(HWND control);
// Tells the parent a notification code through WM_COMMAND (id, code; the control's handle).
void notifyParent(HWND control, UINT code);
// Asks the parent for the background brush (WM_CTLCOLORSTATIC, WM_CTLCOLORBTN) with the paint DC; the
// default colours and brush when the parent has none or answers none.
HBRUSH parentBrush(HWND control, HDC dc, UINT message);
// Selects the control's font (WM_SETFONT's, else DEFAULT_GUI_FONT) into the DC; answers the previous one.
HGDIOBJ selectControlFont(HDC dc, HFONT font);
// Registers a process-wide control class with `slots` LONG_PTR slots of extra bytes.
void registerControlClass(const char* name, WNDPROC procedure, int slots);

}  // namespace platform::controls
