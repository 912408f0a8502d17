// MessageBox: the Win32 message box, a modal dialog the layer lays out for its text, in the classic look.
//
//   - The box has the caption (null: "Error"), an icon on the left when the type asks for one (drawn in the
//     classic look: a red stop sign, a question or information balloon, a yellow warning triangle) and the text
//     (SS_NOPREFIX static, id 0xFFFF) wrapped to at most five eighths of the screen's width.
//   - Below them the buttons of the type, centred, in Windows's order and with its texts: "OK", "Cancel",
//     "&Abort", "&Retry", "&Ignore", "&Yes", "&No". MB_DEFBUTTON1..4 choose the default button (the first when
//     the type has fewer).
//   - Escape and the close box answer IDCANCEL when there is a Cancel button, IDOK for a box with only OK;
//     otherwise the close box is greyed (SC_CLOSE) and Escape does nothing. Clicking a button (its letter, Enter
//     on the default or focused one) answers its id.
//   - Showing beeps MessageBeep(icon type).
//   - The box is owned by `owner`'s top-level window (without one, by the active window, as the layer's modal
//     dialogs take it), centred on it, and disables it while it runs; MB_TASKMODAL, MB_SYSTEMMODAL, MB_TOPMOST
//     and MB_SETFOREGROUND change nothing more: one process has no other tasks.
//   - Answers the pressed button's id, 0 when the box could not be made (an unknown button type, with
//     ERROR_INVALID_PARAMETER).
//   - Any thread may call; the box then belongs to the calling thread, which serves it in its modal loop while
//     other threads go on. Texts are Windows-1252.
#pragma once

#include "platform/win/messages.h"

// MB_OK and the MB_ICON* types are in platform/win/messages.h.
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_DEFMASK 0x00000F00L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

// The id of the text static in a message box.
#define IDC_MESSAGEBOX_TEXT 0xFFFF

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
