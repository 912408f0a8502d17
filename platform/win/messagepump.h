// The thread's message pump, as MFC's modal loops and CWinThread::Run drive it (CWinThread's loop is
// here; the class is declared with the threads in platform/core/thread.h).
//
// - AfxPumpMessage takes one message (waiting for it), offers it to the thread's PreTranslateMessage (the
//   thread object's, else CWnd::WalkPreTranslateTree), then translates and dispatches it; FALSE on WM_QUIT.
// - CWinThread::Run calls OnIdle while the queue is empty (until it answers FALSE), pumps, and starts idle
//   processing again after a message AfxIsIdleMessage calls idle; it ends with ExitInstance on WM_QUIT.
// - Each thread has its own current message; everything here runs on the calling thread.
#pragma once

#include "platform/win/messages.h"

BOOL AfxPumpMessage();
// The message the calling thread's window procedure handles.
const MSG* AfxGetCurrentMessage();
// Whether a message should start idle processing again (not a repeated mouse move, WM_PAINT, or 0x0118).
BOOL AfxIsIdleMessage(MSG* message);

namespace platform {

// The calling thread's current message record, which the pump and the modal loops fill.
MSG& pumpedMessage();

}  // namespace platform
