// MFC's message box for the application: AfxMessageBox over MessageBox (platform/win/messagebox.h), with the
// application's title as its caption.
//
//   - The owner is the calling thread's main window (AfxGetMainWnd, its top-level window), or the active
//     window when the thread has none; MessageBox disables it while the box runs.
//   - The caption is AfxGetAppName(): the title the application set with AfxSetAppName, "" when none.
//   - A type without an icon gets MFC's: MB_ICONEXCLAMATION for MB_OK and MB_OKCANCEL, MB_ICONQUESTION for
//     MB_YESNO and MB_YESNOCANCEL; the other types stay without one.
//   - The id form loads the text from the string resources of the chain (an id that is not there shows an
//     empty text, with a trace line).
//   - The help id is taken for the calls' shape only: the layer's message box has no context help.
//   - Answers what MessageBox answers (the pressed button's id, 0 when the box could not be made). Any thread
//     may call; the box then belongs to it. The title is process-wide; any thread may set or read it.
#pragma once

#include "platform/win/messagebox.h"

// The string resource of the message that help could not be started.
#define AFX_IDP_FAILED_TO_LAUNCH_HELP 61699

int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
// helpId -1: the text's id.
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));

// The application's title; "" until one is set.
LPCSTR AfxGetAppName();
// Sets the title (copied); null clears it.
void AfxSetAppName(LPCSTR title);
