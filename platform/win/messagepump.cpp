// The thread's message pump and CWinThread's message loop.
#include "platform/win/messagepump.h"

#include "platform/win/cwnd.h"
#include "platform/win/msgqueue.h"

namespace {

// The last move that AfxIsIdleMessage let restart idle work, kept per thread. Zeroed at first, it
// matches no move, because its message is 0.
thread_local MSG lastMouseMove{};

}  // namespace

MSG& platform::pumpedMessage() {
  thread_local MSG message{};
  return message;
}

BOOL AfxPumpMessage() {
  if (CWinThread* thread = AfxGetThread()) return thread->PumpMessage();
  MSG& message = platform::pumpedMessage();
  if (!::GetMessage(&message, nullptr, 0, 0)) return FALSE;
  // WM_KICKIDLE leaves the queue here but is neither offered nor dispatched.
  if (message.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(nullptr, &message)) {
    ::TranslateMessage(&message);
    ::DispatchMessage(&message);
  }
  return TRUE;
}

const MSG* AfxGetCurrentMessage() { return &platform::pumpedMessage(); }

BOOL AfxIsIdleMessage(MSG* message) {
  if (message->message == WM_MOUSEMOVE || message->message == WM_NCMOUSEMOVE) {
    // Moves are compared by kind and screen position: a second WM_MOUSEMOVE at (10, 20) answers
    // FALSE, so a resting mouse doesn't keep restarting idle work.
    if (message->message == lastMouseMove.message && message->pt.x == lastMouseMove.pt.x &&
        message->pt.y == lastMouseMove.pt.y)
      return FALSE;
    lastMouseMove = *message;
    return TRUE;
  }
  return message->message != WM_PAINT && message->message != 0x0118;
}

// CWinThread's message loop.

BOOL CWinThread::PumpMessage() {
  MSG& message = platform::pumpedMessage();
  if (!::GetMessage(&message, nullptr, 0, 0)) return FALSE;
  if (message.message != WM_KICKIDLE && !PreTranslateMessage(&message)) {
    ::TranslateMessage(&message);
    ::DispatchMessage(&message);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* message) {
  HWND main = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
  if (CWnd::WalkPreTranslateTree(main, message)) return TRUE;
  // A window under another top-level window doesn't lead up to the main window, so the main window
  // gets its turn here. Under the main window itself, the walk has already asked it.
  if (m_pMainWnd != nullptr && message->hwnd != nullptr) {
    HWND top = ::GetAncestor(message->hwnd, GA_ROOT);
    if (top != main) return m_pMainWnd->PreTranslateMessage(message);
  }
  return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* message) { return AfxIsIdleMessage(message); }

BOOL CWinThread::OnIdle(LONG count) {
  // Run counts from 0, so command UI is refreshed once in an idle period, on its first call.
  if (count <= 0 && m_pMainWnd != nullptr && ::IsWindowVisible(m_pMainWnd->m_hWnd)) {
    m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  }
  AfxUnlockTempMaps();
  return FALSE;
}

int CWinThread::Run() {
  bool idle = true;
  LONG idleCount = 0;
  MSG& message = platform::pumpedMessage();
  for (;;) {
    // PM_NOREMOVE leaves the message queued, so PumpMessage is the one that takes it.
    while (idle && !::PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      // message is the same per-thread record PumpMessage fills, so the test needs no copy.
      if (IsIdleMessage(&message)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE));
  }
}
