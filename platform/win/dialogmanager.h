// The dialog manager: the dialog window class ("#32770") and its procedure DefDlgProc, keyboard navigation
// (IsDialogMessage), the default push button, focus kept across deactivation, and the dialog item helpers.
//
//   - DefDlgProc, for a window created as a dialog (platform/win/dialog.h), first offers each message to the
//     dialog procedure (DLGPROC) when there is one: a TRUE answer ends it, the result taken from DWLP_MSGRESULT,
//     or the answer itself for WM_INITDIALOG, WM_CTLCOLOR*, WM_COMPAREITEM, WM_VKEYTOITEM and WM_CHARTOITEM.
//   - Then WM_ERASEBKGND fills with the brush WM_CTLCOLORDLG answers (COLOR_BTNFACE by default).
//   - WM_CLOSE posts WM_COMMAND(IDCANCEL, BN_CLICKED) with the IDCANCEL button's handle (a beep instead when that
//     button is disabled).
//   - WM_ACTIVATE saves the focus control on deactivation and, on activation, gives it back (the first tab stop
//     when it has gone) unless the focus is already inside; WM_SETFOCUS to the dialog does the same.
//   - WM_NEXTDLGCTL moves the focus: lParam's low word non-zero, to the control wParam names; else to the
//     previous (wParam non-zero) or next tab stop. A control answering DLGC_HASSETSEL gets EM_SETSEL(0, -1).
//   - DM_GETDEFID answers MAKELONG(id, DC_HASDEFID) for the default push button's id (the first
//     BS_DEFPUSHBUTTON of the template unless DM_SETDEFID chose another), 0 when there is none; DM_SETDEFID sets
//     it and restyles the buttons.
//   - WM_SETFONT / WM_GETFONT keep the dialog font; WM_NCDESTROY frees what the dialog owns (its font).
//   - Everything else goes to DefWindowProc (WM_CTLCOLOR* answer the COLOR_BTNFACE brush there).
//   - IsDialogMessage(dialog, message) handles a message meant for the dialog or a window inside it (else answers
//     FALSE). It asks the focus control WM_GETDLGCODE and, unless the control wants the key (DLGC_WANTALLKEYS,
//     DLGC_WANTTAB, DLGC_WANTARROWS, DLGC_WANTCHARS), makes Tab / Shift+Tab move among the WS_TABSTOP controls,
//     the arrows move within the WS_GROUP group (checking an auto radio button it lands on), Enter press the
//     focused push button or else the default one (DM_GETDEFID, falling back to IDOK; a beep when that button
//     is disabled), Escape send IDCANCEL, and a character (with Alt, or alone when the control does not want
//     characters) choose the control whose text marks it with '&' (a label passes the focus to the next control
//     after it, a button is clicked). Everything else is translated and dispatched. The answer is TRUE for every
//     message it took.
//   - A child dialog with WS_EX_CONTROLPARENT (DS_CONTROL templates get it) is part of its parent dialog: its
//     controls are in the parent's tab order, and IsDialogMessage on it navigates the whole parent dialog.
//   - The default push button follows the focus: while a push button has the focus it is drawn as the default
//     (BM_SETSTYLE BS_DEFPUSHBUTTON) and Enter presses it; when the focus leaves the push buttons, the dialog's
//     default id has that look again.
//   - A dialog and its controls are used on their window's thread; the functions here act on the calling
//     thread's dialogs (messages to another thread's windows are sent across, as SendMessage does).
#pragma once

#include <vector>

#include "platform/core/geometry.h"
#include "platform/win/messages.h"

using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#define WC_DIALOG "#32770"

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, LPMSG message);

// The next (or previous) control with WS_TABSTOP after `control` in the dialog's tab order (z-order,
// controls of child dialogs with WS_EX_CONTROLPARENT in their place), visible and enabled, wrapping
// around; from the start (or the end) for a null control. `control` itself when it is the only one, null
// when there is none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control of `control`'s group: from the nearest WS_GROUP control
// at or before it up to the next WS_GROUP control, wrapping around. `control` when it is alone.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// The control's text as a decimal number (spaces around allowed); 0 with *translated FALSE when it is not
// one or out of range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);

namespace platform {

// Whether the window was created as a dialog (and not yet destroyed).
bool isDialogWindow(HWND window);
// Gives the default look to the push button that has the focus (when `focus` is one of `dialog`'s push
// buttons) or else to the dialog's default button, and takes it from every other push button. The button
// class calls this as its focus comes and goes; the dialog manager as it moves the focus.
void updateDefaultButton(HWND dialog, HWND focus);
// The control's WS_GROUP group among its siblings, in z-order: from the nearest WS_GROUP control at or
// before it up to the next WS_GROUP control. Empty for a window without a parent.
std::vector<HWND> controlGroup(HWND control);
// The dialog whose manager handles a control: its nearest dialog ancestor that is not itself part of a
// parent dialog (WS_EX_CONTROLPARENT child); null when there is none.
HWND navigationRoot(HWND control);

}  // namespace platform
