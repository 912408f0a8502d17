// Messages: per-thread queues, sending, posting, the message loop functions, timers and the message clock.
//
// Every thread has its own queue, made on first use. A window's messages go to the queue of the thread that
// created it.
//   - SendMessage to a window of the calling thread calls its window procedure directly. To another thread's
//     window it queues the message there and blocks until that thread handles it; while it waits, the
//     calling thread handles the messages other threads send to it (so two threads sending to each other do
//     not deadlock). It answers 0 when the window is destroyed or its thread ends before handling it.
//   - PostMessage and PostThreadMessage may be called from any thread; posted messages reach a thread in the
//     order they were posted, and a post wakes the owner.
//   - The owner takes messages in this order, as Windows keeps it: sent messages (handled inside
//     GetMessage/PeekMessage, never returned), posted messages, input (keyboard and mouse), WM_PAINT (made
//     when a window has something to repaint), WM_TIMER (made when a timer is due). WM_QUIT comes once the
//     posted messages before PostQuitMessage are gone, ahead of input.
//   - Messages for a window that has been destroyed are dropped.
//   - GetMessage, PeekMessage, WaitMessage, MsgWaitForMultipleObjects and the wait inside a cross-thread
//     SendMessage are cancellation points (platform::cancellationPoint): a terminated thread unwinds there.
//
// Timers run on the message clock: the real monotonic clock, or a test clock that stands still until the
// test advances it (platform::setTestClock). WM_TIMER for a timer comes at most once per period, when the
// queue has nothing else; its next period starts when it is taken.
#pragma once

#include "platform/core/geometry.h"
#include "platform/win/messages.h"

using PDWORD_PTR = DWORD_PTR*;

#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

// HWND_BROADCAST sends (or posts) to every top-level window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Like SendMessage, giving up after `timeout` milliseconds (answering 0 with ERROR_TIMEOUT; the message may
// still be handled later). *result receives the answer.
LRESULT SendMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                           PDWORD_PTR result);
// Sends without waiting for another thread's answer (within the thread it is SendMessage).
BOOL SendNotifyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A null window posts to the calling thread's queue, as PostThreadMessage does.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// TRUE while the calling thread handles a message sent by another thread.
BOOL InSendMessage();
DWORD InSendMessageEx(LPVOID reserved);
// Answers a cross-thread sender early; FALSE when the current message was not sent from another thread.
BOOL ReplyMessage(LRESULT result);

// Waits for a message; FALSE on WM_QUIT, -1 for an invalid window filter. `window` null takes messages of
// every window of the thread and thread messages; first/last filter the message numbers (0, 0: all).
BOOL GetMessage(LPMSG message, HWND window, UINT first, UINT last);
// Does not wait. PM_REMOVE takes the message; PM_NOREMOVE leaves it (input and WM_PAINT stay, a WM_TIMER
// looked at is still made again).
BOOL PeekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT removeFlags);
BOOL WaitMessage();
// Makes WM_CHAR / WM_SYSCHAR from WM_KEYDOWN / WM_SYSKEYDOWN with the key state of the message (US layout):
// posted ahead of the queue's other posted messages, with the key message's lParam.
BOOL TranslateMessage(const MSG* message);
// Calls the window procedure of message->hwnd (a timer's TIMERPROC for a WM_TIMER with lParam); drops
// messages of destroyed windows. Answers the procedure's answer.
LRESULT DispatchMessage(const MSG* message);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
DWORD GetMessageTime();
DWORD GetMessagePos();
// QS_* bits of what is waiting, high word: what arrived since the last look (here the same).
DWORD GetQueueStatus(UINT flags);
BOOL GetInputState();
// Waits for one of the handles or for a message that matches `wakeMask`; answers WAIT_OBJECT_0 + index,
// WAIT_OBJECT_0 + count for a message, WAIT_TIMEOUT or WAIT_FAILED. A message already waiting counts.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags);

// A window's timer (`window` must belong to the calling thread) replaces one with the same id; a thread
// timer (null window) gets a new id, answered. The period is clamped to USER_TIMER_MINIMUM..MAXIMUM.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

namespace platform {

// The message clock in milliseconds (GetMessageTime, timers, double-click times).
unsigned long long messageClock();
// Stops the message clock at `startMs`: from now on it moves only by advanceTestClock. Any thread.
void setTestClock(unsigned long long startMs);
// Moves the test clock forward and wakes every message wait, so due timers fire.
void advanceTestClock(unsigned long long milliseconds);
// Back to the real clock.
void useRealClock();
bool testClockActive();

// Whether every thread's queue is idle: nothing to handle (no sent, posted or input messages, no
// window to paint) and its thread either waiting for messages or owning no windows. Timers do not count.
// The calling thread's queue is judged by its contents alone.
bool queuesIdle();

// The message the calling thread's window procedure is handling (the last one dispatched or sent to it).
const MSG& currentMessage();

}  // namespace platform
