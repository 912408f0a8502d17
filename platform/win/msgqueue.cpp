// Per-thread message queues: sending, posting, taking messages, waits, timers and the message clock.
#include "platform/win/msgqueue.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/lasterror.h"
#include "platform/gdi/metrics.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::win {
namespace {

// The message clock

struct Clock {
  // The flag picks which clock messageClock reads. Both fields are atomic because messageClock
  // reads them without taking the wait lock.
  std::atomic<bool> test{false};
  std::atomic<unsigned long long> testNow{0};
};

Clock& messageClockState() {
  static Clock instance;
  return instance;
}

// Milliseconds of the steady clock, which setting the system time does not move. Time-outs are
// measured with this even while the test clock runs; timers and message times go by messageClock.
unsigned long long realNow() {
  using namespace std::chrono;
  return static_cast<unsigned long long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The queue registry

struct Registry {
  std::mutex mutex;
  std::map<DWORD, QueuePtr> queues;
};

// The registry is allocated once and never freed, so a thread that ends late in process exit can
// still take its queue out of it.
Registry& registry() {
  static auto* instance = new Registry;
  return *instance;
}

// Ends a queue in a fixed order: its windows go first, then its contents, then its registry entry
// and handle. Other threads may still hold the QueuePtr, so the object can outlive this call; they
// find `ended` set, and postTo, postInput and sendAcross then refuse.
void endQueue(const QueuePtr& queue) {
  dropThreadWindows(queue);
  withQueues([&] {
    queue->ended = true;
    // Senders waiting in sendAcross hold their own pointer to the message and leave their loop
    // when done is set. Clearing the list without this would leave them waiting for a reply that
    // nobody gives.
    for (auto& sent : queue->incoming) sent->done = true;
    queue->incoming.clear();
    queue->posted.clear();
    queue->input.clear();
    queue->timers.clear();
  });
  {
    std::lock_guard lock(registry().mutex);
    registry().queues.erase(queue->threadId);
  }
  releaseHandle(queue->handle);
}

// The calling thread's queue; ended with the thread.
struct QueueHolder {
  QueuePtr queue;
  QueueHolder() = default;
  QueueHolder(const QueueHolder&) = delete;
  QueueHolder& operator=(const QueueHolder&) = delete;
  ~QueueHolder() {
    // A thread that never asked for currentQueue has nothing to end. The member is still set while
    // endQueue runs, so calls made from there that ask for currentQueue get this queue and not a
    // new one.
    if (queue != nullptr) endQueue(queue);
  }
};
thread_local QueueHolder holder;

// Waiting

// With the wait lock held: whether a thread timer or window timer is due.
bool timerDue(const ThreadQueue& queue, unsigned long long now) {
  return std::any_of(queue.timers.begin(), queue.timers.end(), [&](const Timer& t) { return t.due <= now; });
}

// How long a wait may last before a timer needs a look. With the nearest timer due at 5000 and the
// clock at 4200 the answer is 800; a timer already due gives 0, and no timers give INFINITE.
DWORD millisecondsToNextTimer(const ThreadQueue& queue) {
  if (messageClockState().test.load()) return INFINITE;  // the test clock wakes every wait when it moves
  unsigned long long next = ~0ULL;
  withQueues([&] {
    for (const Timer& t : queue.timers) next = std::min(next, t.due);
  });
  if (next == ~0ULL) return INFINITE;
  unsigned long long now = realNow();
  // The cap keeps a very distant timer from being cut down to a small number or read as INFINITE.
  // A wait that ends early at the cap does no harm, because the callers loop and ask again.
  return next <= now ? 0 : static_cast<DWORD>(std::min<unsigned long long>(next - now, 0x7FFFFFFF));
}

// Blocks the calling thread until its queue holds something `mask` asks for, a reply it waits for has
// come, or `milliseconds` pass. A cancellation point. Answers false on time-out.
class WaitScope {
 public:
  // Publishes what the thread waits for: isSignaled reads wakeMask, and queuesIdle reads waiting
  // to tell a resting thread from a running one.
  WaitScope(ThreadQueue& queue, UINT mask) : queue_(queue) {
    withQueues([&] {
      queue_.wakeMask = mask;
      queue_.waiting = true;
    });
  }
  // Runs on unwinding as well, so a cancelled wait does not leave the thread marked as waiting. It
  // clears the mask and does not restore an earlier one, so scopes on one queue must not be
  // nested.
  ~WaitScope() {
    withQueues([&] {
      queue_.wakeMask = 0;
      queue_.waiting = false;
    });
  }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

 private:
  ThreadQueue& queue_;
};

// Counts the NoCancellation objects alive on this thread. A count and not a flag, so that the end
// of an inner one leaves the outer one in force.
thread_local int noCancellationDepth = 0;

// The wait of a thread that must not unwind: looks at the queue every millisecond.
bool pollQueue(ThreadQueue& queue, DWORD milliseconds) {
  const unsigned long long start = realNow();
  for (;;) {
    bool ready = false;
    withQueues([&] { ready = queue.isSignaled(); });
    // Readiness is tested before the time-out, so a wait of 0 milliseconds still looks at the
    // queue once.
    if (ready) return true;
    if (milliseconds != INFINITE && realNow() - start >= milliseconds) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool waitForQueue(ThreadQueue& queue, UINT mask, DWORD milliseconds) {
  // The scope has to be open before either kind of wait starts, because with a mask of 0
  // isSignaled notices nothing but an ended queue or an awaited reply.
  WaitScope scope(queue, mask);
  if (noCancellationDepth > 0) return pollQueue(queue, milliseconds);
  return WaitForSingleObject(queue.handle, milliseconds) == WAIT_OBJECT_0;
}

// Callers run this before they take or queue anything, so a thread that unwinds here loses no
// message.
void cancellationPointUnlessShielded() {
  if (noCancellationDepth == 0) cancellationPoint();
}

// Sending

// Marks a sent message handled when its handling ends, however it ends.
class ReplyOnExit {
 public:
  ReplyOnExit(ThreadQueue& queue, SentPtr sent) : queue_(queue), sent_(std::move(sent)) {
    // The handling list and sendDepth grow and shrink together, so the back of the list is the
    // message being handled innermost. ReplyMessage relies on this.
    queue_.handling.push_back(sent_);
    ++queue_.sendDepth;
  }
  ~ReplyOnExit() {
    --queue_.sendDepth;
    queue_.handling.pop_back();
    // Setting done in the destructor releases the sender even when the window procedure is left by
    // unwinding.
    withQueues([&] { sent_->done = true; });
  }
  void answer(LRESULT result) {
    withQueues([&] {
      // Once ReplyMessage has answered, the sender may already have read the result, so the
      // procedure's own return value is dropped.
      if (!sent_->done) sent_->result = result;
    });
  }
  ReplyOnExit(const ReplyOnExit&) = delete;
  ReplyOnExit& operator=(const ReplyOnExit&) = delete;

 private:
  ThreadQueue& queue_;
  SentPtr sent_;
};

// The result is stored by answer and done is set afterwards by the destructor, so a sender that
// sees done also sees the result.
void handleSent(ThreadQueue& queue, const SentPtr& sent) {
  ReplyOnExit reply(queue, sent);
  reply.answer(callProcedure(sent->window, sent->message, sent->wParam, sent->lParam));
}

// Keeps a reply on the calling thread's list of awaited replies while it waits for it.
class AwaitScope {
 public:
  AwaitScope(ThreadQueue& queue, SentPtr sent) : queue_(queue), sent_(std::move(sent)) {}
  // Takes the entry off however the wait ends. A finished reply left at the back of the list would
  // keep isSignaled true and turn later waits into a busy loop.
  ~AwaitScope() {
    withQueues([&] {
      auto& awaited = queue_.awaited;
      awaited.erase(std::remove(awaited.begin(), awaited.end(), sent_), awaited.end());
    });
  }
  AwaitScope(const AwaitScope&) = delete;
  AwaitScope& operator=(const AwaitScope&) = delete;

 private:
  ThreadQueue& queue_;
  SentPtr sent_;
};

// Queues a message on another thread and, when it wants a reply, waits for it while handling what is sent
// to the calling thread. Answers false on time-out or when the target thread has ended.
bool sendAcross(const QueuePtr& target, const SentPtr& sent, DWORD milliseconds, LRESULT* result) {
  cancellationPointUnlessShielded();
  ThreadQueue& self = *currentQueue();
  bool accepted = false;
  // The message goes on the target's list and on the caller's awaited list in one locked step. The
  // target therefore cannot finish it before the caller's queue is watching for the reply.
  withQueues([&] {
    if (target->ended) return;
    target->incoming.push_back(sent);
    if (sent->wantsReply) self.awaited.push_back(sent);
    accepted = true;
  });
  if (!accepted) return false;
  if (!sent->wantsReply) return true;
  // The reply is already on the awaited list at this point; the scope is here to remove it on
  // return, time-out or unwinding.
  AwaitScope scope(self, sent);
  const unsigned long long start = realNow();
  for (;;) {
    bool done = false;
    // The wait also ends when endQueue or purgeWindow drops the message, since both set done. The
    // result is then whatever the message held.
    withQueues([&] {
      done = sent->done;
      if (done) *result = sent->result;
    });
    if (done) return true;
    // Handling incoming messages here is what keeps two threads that send to each other from
    // blocking for good. After handling any, the loop tests done again before it waits.
    if (handleSentMessages()) continue;
    DWORD remaining = INFINITE;
    if (milliseconds != INFINITE) {
      unsigned long long spent = realNow() - start;
      // With a limit of 500 and 120 spent, the next wait gets 380; at 500 the call gives up. The
      // target may still handle the message later, which is harmless because the message is shared
      // and *result is no longer written.
      if (spent >= milliseconds) return false;
      remaining = static_cast<DWORD>(milliseconds - spent);
    }
    waitForQueue(self, QS_SENDMESSAGE, remaining);
  }
}

// timedOut also covers a target whose queue had already ended when the message was to be queued.
enum class SendOutcome { answered, timedOut, noWindow };

// Common path of the three Send functions. A window of the calling thread is called directly,
// without queueing and without regard to the time limit; other windows go through sendAcross.
// *result is 0 unless a procedure's answer replaces it.
SendOutcome sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD milliseconds,
                        bool wantsReply, LRESULT* result) {
  *result = 0;
  auto record = windowOrError(window);
  if (record == nullptr) return SendOutcome::noWindow;
  QueuePtr target;
  {
    // The lock covers just the copy of the queue pointer and is released before the procedure runs
    // or the thread waits.
    WindowGuard guard(windowLock());
    target = record->queue;
  }
  if (target == nullptr) return SendOutcome::answered;  // the desktop answers nothing
  if (record->threadId == GetCurrentThreadId()) {
    *result = callProcedure(window, message, wParam, lParam);
    return SendOutcome::answered;
  }
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->wantsReply = wantsReply;
  return sendAcross(target, sent, milliseconds, result) ? SendOutcome::answered : SendOutcome::timedOut;
}

// Posting

bool postTo(const QueuePtr& queue, const MSG& message) {
  bool accepted = false;
  withQueues([&] {
    if (queue->ended) return;
    queue->posted.push_back(message);
    accepted = true;
  });
  return accepted;
}

MSG makeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The time is the message clock cut to 32 bits, so it wraps after about 49.7 days. Time and
  // cursor position are those of the moment the message is made, not of when it is taken.
  MSG msg{window, message, wParam, lParam, static_cast<DWORD>(platform::messageClock()), {}};
  GetCursorPos(&msg.pt);
  return msg;
}

// Taking messages

struct Filter {
  HWND window;
  UINT first;
  UINT last;
  UINT types;  // QS_* bits to look at

  // A range of 0 to 0 means no restriction; otherwise both ends are included.
  bool wants(UINT message) const { return (first == 0 && last == 0) || (message >= first && message <= last); }
  // Null accepts messages for any window, and -1 accepts just those without a window, such as
  // thread messages. Any other handle must match exactly, so messages for child windows are not
  // included.
  bool wantsWindow(HWND target) const {
    if (window == nullptr) return true;
    if (window == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return target == nullptr;
    return target == window;
  }
  // Tests whether two ranges overlap. A filter of 5 to 9 and a range of 8 to 12 do, since 5 <= 12
  // and 9 >= 8; a filter of 5 to 7 does not, since 7 < 8.
  bool wantsAny(UINT low, UINT high) const {
    return (first == 0 && last == 0) || (first <= high && last >= low);
  }
};

bool takePosted(ThreadQueue& queue, const Filter& filter, bool remove, MSG* out) {
  bool found = false;
  withQueues([&] {
    auto& posted = queue.posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
      if (!filter.wantsWindow(it->hwnd) || !filter.wants(it->message)) continue;
      *out = *it;
      if (remove) posted.erase(it);
      found = true;
      // The erase has made the iterator invalid, so the search has to stop here.
      return;
    }
    // Quit is a flag and not an entry in the list, so it comes after all posted messages, even
    // those posted later. It is handed out whatever the filter says, but messages the filter
    // passes over hold it back while they stay in the list.
    if (queue.quitPosted && posted.empty()) {
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, static_cast<DWORD>(platform::messageClock()),
                 {}};
      if (remove) queue.quitPosted = false;
      found = true;
    }
  });
  return found;
}

bool peekInputEvent(ThreadQueue& queue, InputEvent* event) {
  bool any = false;
  withQueues([&] {
    if (queue.input.empty()) return;
    *event = queue.input.front();
    any = true;
  });
  return any;
}

void popInputEvent(ThreadQueue& queue) {
  withQueues([&] {
    if (!queue.input.empty()) queue.input.pop_front();
  });
}

bool inputMatches(const Filter& filter, const MSG& message) {
  return filter.wantsWindow(message.hwnd) && filter.wants(message.message);
}

// Turns queued input into the next input message. Events that yield nothing here are used up.
bool takeInput(ThreadQueue& queue, const Filter& filter, bool remove, MSG* out) {
  // A filter that touches none of the input ranges must stop here. The loop below uses up events
  // that yield no message, which a call asking for other messages should not cause.
  if (!filter.wantsAny(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK) && !filter.wantsAny(WM_KEYFIRST, WM_KEYLAST) &&
      !filter.wantsAny(WM_MOUSEFIRST, WM_MOUSELAST) && !filter.wantsAny(WM_MOUSEHOVER, WM_MOUSELEAVE))
    return false;
  InputEvent event;
  while (peekInputEvent(queue, &event)) {
    MSG message{};
    if (!inputToMessage(event, &message, false)) {
      popInputEvent(queue);
      InputEvent used = event;
      inputToMessage(used, &message, true);  // its side effects still happen (beeps, forwarding)
      continue;
    }
    // Input is handed out strictly in order: if the oldest message is not wanted, it stays and
    // nothing behind it is offered.
    if (!inputMatches(filter, message)) return false;
    // A look without removal hands out the trial conversion and leaves the event queued, so the
    // conversion with side effects waits until the message is really taken.
    if (!remove) {
      *out = message;
      return true;
    }
    popInputEvent(queue);
    // The second conversion carries out the side effects. If it yields no message after all, the
    // loop goes on to the next event.
    if (inputToMessage(event, out, true)) return true;
  }
  return false;
}

// There is no remove parameter because nothing is queued: the message is made up from the window's
// state and comes again as long as windowNeedingPaint finds a window.
bool takePaint(ThreadQueue& queue, const Filter& filter, MSG* out) {
  if (!filter.wants(WM_PAINT) || queue.paintCount.load() == 0) return false;
  HWND window = windowNeedingPaint(queue, filter.window);
  if (window == nullptr) return false;
  *out = makeMessage(window, WM_PAINT, 0, 0);
  return true;
}

// WM_MOUSEHOVER's key flags and the mouse in the window's client coordinates.
void hoverParameters(const ThreadQueue& queue, MSG* out) {
  UINT flags = 0;
  if ((queue.keys[VK_LBUTTON] & 0x80) != 0) flags |= MK_LBUTTON;
  if ((queue.keys[VK_RBUTTON] & 0x80) != 0) flags |= MK_RBUTTON;
  if ((queue.keys[VK_MBUTTON] & 0x80) != 0) flags |= MK_MBUTTON;
  if ((queue.keys[VK_SHIFT] & 0x80) != 0) flags |= MK_SHIFT;
  if ((queue.keys[VK_CONTROL] & 0x80) != 0) flags |= MK_CONTROL;
  POINT client = out->pt;
  ScreenToClient(out->hwnd, &client);
  out->wParam = flags;
  out->lParam = MAKELPARAM(client.x, client.y);
}

bool takeTimer(ThreadQueue& queue, const Filter& filter, bool remove, MSG* out) {
  if (!filter.wants(WM_TIMER) && !filter.wants(WM_MOUSEHOVER)) return false;
  bool found = false;
  unsigned long long now = platform::messageClock();
  withQueues([&] {
    Timer* next = nullptr;
    for (Timer& t : queue.timers) {
      // Picks the timer that has been due longest; on a tie the earlier one in the list wins.
      // Since a taken timer gets a later due time, a fast timer cannot starve the others.
      if (t.due <= now && filter.wantsWindow(t.window) && (next == nullptr || t.due < next->due)) next = &t;
    }
    if (next == nullptr) return;
    *out = MSG{next->window, WM_TIMER, next->id, reinterpret_cast<LPARAM>(next->proc), static_cast<DWORD>(now), {}};
    if (next->hover) {
      out->message = WM_MOUSEHOVER;
      out->wParam = 0;
      out->lParam = 0;
      // A hover timer fires once and is then gone, unlike ordinary timers, which are set again
      // below.
      if (remove) queue.timers.erase(queue.timers.begin() + (next - queue.timers.data()));
    } else if (remove) {
      // The next tick counts from now and not from the old due time, so missed ticks merge into
      // one. A 100 ms timer due at 1000 but taken at 1350 gives one message and is next due at
      // 1450.
      next->due = now + next->elapse;
    }
    found = true;
  });
  if (!found) return false;
  GetCursorPos(&out->pt);
  if (out->message == WM_MOUSEHOVER) hoverParameters(queue, out);
  return true;
}

// Needed just for looks without removal, since takePosted has otherwise erased the message
// already. Without it the loop in takeMessage would find the same dead message again and again.
void dropIfWindowGone(ThreadQueue& queue, const MSG& message) {
  // A posted message whose window went before it was taken: forget it and look again.
  withQueues([&] {
    auto& posted = queue.posted;
    auto it = std::find_if(posted.begin(), posted.end(), [&](const MSG& m) {
      return m.hwnd == message.hwnd && m.message == message.message && m.time == message.time;
    });
    if (it != posted.end()) posted.erase(it);
  });
}

// Sets the order of precedence: sent messages are handled first and not returned, then come posted
// messages with quit, input, paint and timers. A busy earlier source therefore holds back the
// later ones.
bool takeMessage(MSG* out, const Filter& filter, bool remove) {
  ThreadQueue& queue = *currentQueue();
  if ((filter.types & QS_SENDMESSAGE) != 0) handleSentMessages();
  if ((filter.types & QS_POSTMESSAGE) != 0) {
    MSG message{};
    while (takePosted(queue, filter, remove, &message)) {
      if (message.hwnd == nullptr || IsWindow(message.hwnd)) {
        *out = message;
        return true;
      }
      if (!remove) dropIfWindowGone(queue, message);
    }
  }
  if ((filter.types & QS_INPUT) != 0 && takeInput(queue, filter, remove, out)) return true;
  if ((filter.types & QS_PAINT) != 0 && takePaint(queue, filter, out)) return true;
  if ((filter.types & QS_TIMER) != 0 && takeTimer(queue, filter, remove, out)) return true;
  return false;
}

// Remembers time and position for GetMessageTime, GetMessagePos and callProcedure. PeekMessage
// calls it just for messages it removes, so a mere look leaves these values alone.
void noteTaken(const MSG& message) {
  ThreadQueue& queue = *currentQueue();
  queue.lastTime = message.time;
  queue.lastPos = message.pt;
}

Filter makeFilter(HWND window, UINT first, UINT last, UINT flags) {
  // The high word of the PeekMessage flags selects the kinds of message: PM_QS_PAINT gives
  // QS_PAINT here. Zero means all kinds. Sent messages are added in either case, so taking
  // messages always serves other threads' sends.
  UINT types = flags >> 16;
  if (types == 0) types = QS_ALLINPUT | QS_ALLPOSTMESSAGE;
  return Filter{window, first, last, types | QS_SENDMESSAGE};
}

// Null and -1 are special filter values and not windows. A real window must belong to the calling
// thread, because its messages go to its own thread's queue.
bool badFilterWindow(HWND window) {
  if (window == nullptr || window == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return false;
  auto record = windowOrError(window);
  return record == nullptr || record->threadId != GetCurrentThreadId();
}

// Whether anything is waiting for the owner (timers excepted).
bool hasWork(const ThreadQueue& queue) {
  return !queue.incoming.empty() || !queue.posted.empty() || !queue.input.empty() || queue.quitPosted ||
         queue.paintCount.load() > 0;
}

}  // namespace

// ThreadQueue

NoCancellation::NoCancellation() { ++noCancellationDepth; }
NoCancellation::~NoCancellation() { --noCancellationDepth; }
bool NoCancellation::active() { return noCancellationDepth > 0; }

// Takes the id of the constructing thread, so a queue has to be made on the thread that will own
// it, as currentQueue does.
ThreadQueue::ThreadQueue() : threadId(GetCurrentThreadId()) {}

// Decides whether a wait on the queue's handle may end; pollQueue calls it inside withQueues. An
// ended queue and an arrived reply count whatever the mask says.
bool ThreadQueue::isSignaled() const {
  if (ended) return true;
  // Sends nest, so the last awaited reply belongs to the innermost sendAcross, the one now
  // waiting. Outer ones test their own message again once the inner call returns.
  if (!awaited.empty() && awaited.back()->done) return true;
  const UINT mask = wakeMask;
  if ((mask & QS_SENDMESSAGE) != 0 && !incoming.empty()) return true;
  if ((mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) != 0 && (!posted.empty() || quitPosted)) return true;
  if ((mask & QS_INPUT) != 0 && !input.empty()) return true;
  if ((mask & QS_PAINT) != 0 && paintCount.load() > 0) return true;
  if ((mask & QS_TIMER) != 0 && timerDue(*this, platform::messageClock())) return true;
  return false;
}

// Makes the queue on first use and registers it so that other threads can find it. The reference
// is to thread-local storage and is meant for the calling thread.
const QueuePtr& currentQueue() {
  if (holder.queue == nullptr) {
    auto queue = std::make_shared<ThreadQueue>();
    queue->handle = registerHandle(queue);
    {
      std::lock_guard lock(registry().mutex);
      registry().queues[queue->threadId] = queue;
    }
    holder.queue = queue;
  }
  return holder.queue;
}

// Does not create a queue, so simple questions such as InSendMessage leave a thread without one as
// it was.
ThreadQueue* currentQueueIfAny() { return holder.queue.get(); }

QueuePtr queueOfThread(DWORD threadId) {
  std::lock_guard lock(registry().mutex);
  auto found = registry().queues.find(threadId);
  return found == registry().queues.end() ? nullptr : found->second;
}

// Returns a copy, so callers walk the queues without holding the registry lock. A queue in it may
// end meanwhile, which is why queuesIdle tests ended.
std::vector<QueuePtr> allQueues() {
  std::lock_guard lock(registry().mutex);
  std::vector<QueuePtr> queues;
  for (auto& [id, queue] : registry().queues) queues.push_back(queue);
  return queues;
}

bool postInput(const QueuePtr& queue, const InputEvent& event) {
  bool accepted = false;
  withQueues([&] {
    if (queue->ended) return;
    auto& input = queue->input;
    // Merges just with a move at the very end. Move, move, button, move becomes move, button,
    // move, so the position before the button event is kept.
    if (event.kind == InputEvent::Kind::mouseMove && !input.empty() &&
        input.back().kind == InputEvent::Kind::mouseMove) {
      input.back() = event;  // the latest position is all a move still waiting needs
    } else {
      input.push_back(event);
    }
    accepted = true;
  });
  return accepted;
}

// Takes one message at a time and releases the lock before the procedure runs, because the
// procedure may itself send, post or take messages. A nested call simply carries on with the rest
// of the list.
bool handleSentMessages() {
  ThreadQueue& queue = *currentQueue();
  bool any = false;
  for (;;) {
    SentPtr next;
    withQueues([&] {
      if (queue.incoming.empty()) return;
      next = queue.incoming.front();
      queue.incoming.pop_front();
    });
    if (next == nullptr) return any;
    any = true;
    handleSent(queue, next);
  }
}

void purgeWindow(const QueuePtr& queue, HWND window) {
  withQueues([&] {
    auto& posted = queue->posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG& m) { return m.hwnd == window; }),
                 posted.end());
    auto& timers = queue->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
                 timers.end());
    // Senders are released before their messages are removed; otherwise they would wait for a
    // reply to a message no queue holds. A message already being handled is off this list and is
    // finished by ReplyOnExit.
    for (auto& sent : queue->incoming) {
      if (sent->window == window) sent->done = true;
    }
    auto& incoming = queue->incoming;
    incoming.erase(
        std::remove_if(incoming.begin(), incoming.end(), [&](const SentPtr& s) { return s->window == window; }),
        incoming.end());
  });
}

void trackHover(HWND window, DWORD milliseconds, POINT anchor) {
  ThreadQueue& queue = *currentQueue();
  queue.hoverAnchor = anchor;
  withQueues([&] {
    auto& timers = queue.timers;
    // A queue has at most one hover timer, so a new request replaces the old one, and a null
    // window just cancels it.
    timers.erase(std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.hover; }), timers.end());
    if (window == nullptr) return;
    Timer hover{window, 0, milliseconds, nullptr, platform::messageClock() + milliseconds};
    hover.hover = true;
    timers.push_back(hover);
  });
}

HWND hoverWindow() {
  ThreadQueue& queue = *currentQueue();
  HWND window = nullptr;
  withQueues([&] {
    for (const Timer& t : queue.timers) {
      if (t.hover) window = t.window;
    }
  });
  return window;
}

void mouseMovedForHover(HWND target, int hit, POINT screen) {
  HWND hovered = hoverWindow();
  if (hovered == nullptr) return;
  // Moving to another window or off the client area ends the tracking altogether; it is not
  // restarted on return.
  if (hovered != target || hit != HTCLIENT) {
    trackHover(nullptr, 0, screen);
    return;
  }
  ThreadQueue& queue = *currentQueue();
  const POINT& anchor = queue.hoverAnchor;
  // Small movements still count as resting. With a hover width of 4, for example, the mouse may
  // move 2 to either side of the anchor before the time starts over.
  if (std::abs(screen.x - anchor.x) <= metrics::kHoverWidth / 2 &&
      std::abs(screen.y - anchor.y) <= metrics::kHoverHeight / 2)
    return;
  // The period has to be read before trackHover, which erases the timer that holds it.
  DWORD elapse = 0;
  withQueues([&] {
    for (const Timer& t : queue.timers) {
      if (t.hover) elapse = t.elapse;
    }
  });
  trackHover(hovered, elapse, screen);  // moved on: the rest starts again here
}

void paintChanged(const QueuePtr&) {
  // The empty step is there for withQueues itself: as when the test clock moves, passing through
  // it makes waiting threads look at their queues again.
  withQueues([] {});
}

// Runs the procedure on the calling thread, so callers must already be on the window's thread. The
// procedure pointer is copied under the window lock and called after its release. A window that is
// gone answers 0.
LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = nullptr;
  {
    auto record = findWindow(window);
    if (record == nullptr) return 0;
    WindowGuard guard(windowLock());
    procedure = record->proc;
  }
  if (procedure == nullptr) return 0;
  ThreadQueue& queue = *currentQueue();
  // Procedures nest through SendMessage, so the outer message is put back when the inner one ends.
  // The destructor of Restore does this on unwinding too.
  MSG saved = queue.current;
  queue.current = MSG{window, message, wParam, lParam, queue.lastTime, queue.lastPos};
  struct Restore {
    ThreadQueue& queue;
    MSG saved;
    ~Restore() { queue.current = saved; }
  } restore{queue, saved};
  return procedure(window, message, wParam, lParam);
}

}  // namespace platform::win

using namespace platform::win;

// Sending and posting

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    // Goes over a snapshot, because the procedures called may create or destroy top-level windows.
    // The windows are served one after another, each waited for without limit.
    for (HWND top : topLevelSnapshot()) SendMessage(top, message, wParam, lParam);
    return 0;
  }
  LRESULT result = 0;
  sendMessage(window, message, wParam, lParam, INFINITE, true, &result);
  return result;
}

LRESULT SendMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
                           PDWORD_PTR result) {
  LRESULT answer = 0;
  SendOutcome outcome = sendMessage(window, message, wParam, lParam, timeout, true, &answer);
  if (result != nullptr) *result = static_cast<DWORD_PTR>(answer);
  if (outcome == SendOutcome::timedOut) SetLastError(ERROR_TIMEOUT);
  return outcome == SendOutcome::answered ? 1 : 0;
}

// For a window of another thread this returns once the message is queued; for the caller's own
// window the procedure has already run by then.
BOOL SendNotifyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT ignored = 0;
  return sendMessage(window, message, wParam, lParam, INFINITE, false, &ignored) == SendOutcome::answered;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
  if (window == HWND_BROADCAST) {
    for (HWND top : topLevelSnapshot()) PostMessage(top, message, wParam, lParam);
    return TRUE;
  }
  auto record = windowOrError(window);
  if (record == nullptr) return FALSE;
  QueuePtr queue;
  {
    WindowGuard guard(windowLock());
    queue = record->queue;
  }
  if (queue == nullptr) return TRUE;  // the desktop takes posts and ignores them
  if (!postTo(queue, makeMessage(window, message, wParam, lParam))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  // The caller's own queue is made if needed, so a thread can post to itself at any time. Another
  // thread must already have one, or the call fails.
  QueuePtr queue = threadId == GetCurrentThreadId() ? currentQueue() : queueOfThread(threadId);
  if (queue == nullptr || !postTo(queue, makeMessage(nullptr, message, wParam, lParam))) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

// After posting A, PostQuitMessage(3) and posting B, the thread gets A, B and then WM_QUIT with
// wParam 3. A second call before that replaces the code and does not add a second quit.
void PostQuitMessage(int exitCode) {
  ThreadQueue& queue = *currentQueue();
  withQueues([&] {
    queue.quitPosted = true;
    queue.quitCode = exitCode;
  });
}

BOOL InSendMessage() {
  ThreadQueue* queue = currentQueueIfAny();
  // Counts messages from other threads; a direct call within the same thread does not raise the
  // depth.
  return queue != nullptr && queue->sendDepth > 0;
}

DWORD InSendMessageEx(LPVOID) { return InSendMessage() ? ISMEX_SEND : ISMEX_NOSEND; }

// Lets the sender go on while the procedure is still running. The first reply stands: a second
// call changes nothing but still returns TRUE.
BOOL ReplyMessage(LRESULT result) {
  ThreadQueue* queue = currentQueueIfAny();
  if (queue == nullptr || !InSendMessage()) return FALSE;
  SentPtr sent = queue->handling.back();
  withQueues([&] {
    if (sent->done) return;
    sent->result = result;
    sent->done = true;
  });
  return TRUE;
}

// Taking messages

BOOL GetMessage(LPMSG message, HWND window, UINT first, UINT last) {
  cancellationPointUnlessShielded();
  if (message == nullptr || badFilterWindow(window)) {
    SetLastError(message == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  ThreadQueue& queue = *currentQueue();
  Filter filter = makeFilter(window, first, last, 0);
  for (;;) {
    if (takeMessage(message, filter, true)) {
      noteTaken(*message);
      // Returns 0 for WM_QUIT, which ends the usual message loop, and -1 for bad arguments, which
      // is not zero and so has to be tested for separately.
      return message->message != WM_QUIT;
    }
    waitForQueue(queue, QS_ALLINPUT | QS_ALLPOSTMESSAGE, millisecondsToNextTimer(queue));
  }
}

BOOL PeekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT removeFlags) {
  cancellationPointUnlessShielded();
  if (message == nullptr || badFilterWindow(window)) {
    SetLastError(message == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool remove = (removeFlags & PM_REMOVE) != 0;
  if (!takeMessage(message, makeFilter(window, first, last, removeFlags), remove)) return FALSE;
  if (remove) noteTaken(*message);
  return TRUE;
}

BOOL WaitMessage() {
  cancellationPointUnlessShielded();
  ThreadQueue& queue = *currentQueue();
  for (;;) {
    // Sent messages are handled here but do not end the wait; the loop goes back to waiting until
    // there is something the caller can take.
    handleSentMessages();
    bool ready = false;
    withQueues([&] {
      ready = !queue.posted.empty() || !queue.input.empty() || queue.quitPosted || queue.paintCount.load() > 0 ||
              timerDue(queue, platform::messageClock());
    });
    if (ready) return TRUE;
    waitForQueue(queue, QS_ALLINPUT | QS_ALLPOSTMESSAGE, millisecondsToNextTimer(queue));
  }
}

LRESULT DispatchMessage(const MSG* message) {
  if (message == nullptr) return 0;
  if (message->message == WM_TIMER && message->lParam != 0) {
    auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
    bool live = false;
    withQueues([&] {
      // The procedure is called just while a timer with this window and procedure is still set, so
      // a message taken before KillTimer does not call it afterwards.
      for (const Timer& t : currentQueue()->timers) live = live || (t.window == message->hwnd && t.proc == procedure);
    });
    if (live) procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
    return 0;
  }
  if (message->hwnd == nullptr) return 0;  // thread messages have no window procedure
  auto record = findWindow(message->hwnd);
  if (record == nullptr || record->threadId != GetCurrentThreadId()) return 0;
  return callProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (procedure == nullptr) return 0;
  return procedure(window, message, wParam, lParam);
}

DWORD GetMessageTime() {
  ThreadQueue* queue = currentQueueIfAny();
  return queue == nullptr ? 0 : queue->lastTime;
}

DWORD GetMessagePos() {
  ThreadQueue* queue = currentQueueIfAny();
  if (queue == nullptr) return 0;
  // Keeps the low 16 bits of each coordinate, x in the low word. A position of -5, 20 becomes
  // 0x0014FFFB, so callers must read the halves as signed.
  return static_cast<DWORD>(MAKELONG(queue->lastPos.x, queue->lastPos.y));
}

DWORD GetQueueStatus(UINT flags) {
  ThreadQueue& queue = *currentQueue();
  DWORD status = 0;
  withQueues([&] {
    if (!queue.incoming.empty()) status |= QS_SENDMESSAGE;
    if (!queue.posted.empty() || queue.quitPosted) status |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    // Looks at all queued events, not just the first. Any event that is neither key, character nor
    // move counts as a mouse button.
    for (const InputEvent& e : queue.input) {
      status |= e.kind == InputEvent::Kind::key || e.kind == InputEvent::Kind::character ? QS_KEY
                : e.kind == InputEvent::Kind::mouseMove                                   ? QS_MOUSEMOVE
                                                                                          : QS_MOUSEBUTTON;
    }
    if (queue.paintCount.load() > 0) status |= QS_PAINT;
    if (timerDue(queue, platform::messageClock())) status |= QS_TIMER;
  });
  status &= flags;
  // Both words carry the same bits, as no record is kept of what was reported before. With a key
  // waiting and QS_INPUT asked for, the answer is 0x00010001.
  return (status << 16) | status;
}

BOOL GetInputState() { return (GetQueueStatus(QS_INPUT) & QS_INPUT) != 0; }

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags) {
  // One place goes to the queue's own handle, so a caller passing 64 handles is refused where the
  // limit is 64.
  if (count + 1 > MAXIMUM_WAIT_OBJECTS || (count > 0 && handles == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  ThreadQueue& queue = *currentQueue();
  std::vector<HANDLE> all(handles, handles + count);
  // The queue's handle goes last, which keeps the caller's indexes. With two handles,
  // WAIT_OBJECT_0 + 2 means the queue has something.
  all.push_back(queue.handle);
  WaitScope scope(queue, wakeMask);
  // A timer coming due signals nothing by itself: the wait is cut at the next one, when the queue looks again.
  const unsigned long long start = realNow();
  for (;;) {
    DWORD remaining = milliseconds;
    if (milliseconds != INFINITE) {
      const unsigned long long elapsed = realNow() - start;
      remaining = elapsed >= milliseconds ? 0 : static_cast<DWORD>(milliseconds - elapsed);
    }
    const DWORD slice = (wakeMask & QS_TIMER) != 0 ? std::min(remaining, millisecondsToNextTimer(queue)) : remaining;
    const DWORD answer = WaitForMultipleObjects(static_cast<DWORD>(all.size()), all.data(),
                                                (flags & MWMO_WAITALL) != 0, slice);
    // With 1000 left and a timer due in 250, the slice is 250. Its time-out is not the caller's,
    // so the loop goes round and the queue now shows the timer as due. Just a slice equal to the
    // whole remainder ends in a real time-out.
    if (answer != WAIT_TIMEOUT || slice == remaining) return answer;
  }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

// Timers

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  if (window != nullptr) {
    auto record = windowOrError(window);
    if (record == nullptr) return 0;
    // A timer lives in its owner's queue and this function changes just the calling thread's, so
    // windows of other threads are refused.
    if (record->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  ThreadQueue& queue = *currentQueue();
  UINT_PTR answer = 0;
  withQueues([&] {
    auto& timers = queue.timers;
    if (window == nullptr) {
      // Shared by all threads and protected by the wait lock held here.
      static UINT_PTR nextThreadTimer = 0x7FF0;
      auto taken = [&](UINT_PTR candidate) {
        return std::any_of(timers.begin(), timers.end(),
                           [&](const Timer& t) { return !t.hover && t.window == nullptr && t.id == candidate; });
      };
      // A thread timer keeps the given id just when it names an existing one, which is then
      // replaced. With no timer 5 set, asking for 5 gives a fresh id, the first being 0x7FF1, and
      // the caller must use the returned one.
      if (id == 0 || !taken(id)) {
        do {
          id = ++nextThreadTimer;
        } while (taken(id));
      }
    }
    Timer timer{window, id, elapse, procedure, platform::messageClock() + elapse};
    auto existing = std::find_if(timers.begin(), timers.end(),
                                 [&](const Timer& t) { return !t.hover && t.window == window && t.id == id; });
    // Setting an existing timer again replaces period and procedure and starts its time afresh.
    if (existing != timers.end()) {
      *existing = timer;
    } else {
      timers.push_back(timer);
    }
    // A window timer with id 0 is stored as 0 but reported as 1, because 0 means failure.
    // KillTimer still needs the 0.
    answer = window == nullptr ? id : (id == 0 ? 1 : id);
  });
  return answer;
}

// Timer messages are made when taken and not queued, so removing the timer leaves none behind to
// clear away.
BOOL KillTimer(HWND window, UINT_PTR id) {
  ThreadQueue& queue = *currentQueue();
  bool found = false;
  withQueues([&] {
    auto& timers = queue.timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return !t.hover && t.window == window && t.id == id; });
    if (it == timers.end()) return;
    timers.erase(it);
    found = true;
  });
  if (!found) SetLastError(ERROR_INVALID_PARAMETER);
  return found;
}

// The message clock and idleness

unsigned long long platform::messageClock() {
  return messageClockState().test.load() ? messageClockState().testNow.load() : realNow();
}

void platform::setTestClock(unsigned long long startMs) {
  withQueues([&] {
    // The time is stored before the flag, so a reader that sees the test clock switched on also
    // finds its start value.
    messageClockState().testNow.store(startMs);
    messageClockState().test.store(true);
  });
}

void platform::advanceTestClock(unsigned long long milliseconds) {
  // Adding inside withQueues makes waiting threads look again, and a timer that has just come due
  // is noticed at once.
  withQueues([&] { messageClockState().testNow.fetch_add(milliseconds); });
}

void platform::useRealClock() {
  withQueues([&] { messageClockState().test.store(false); });
}

bool platform::testClockActive() { return messageClockState().test.load(); }

bool platform::queuesIdle() {
  ThreadQueue* self = currentQueueIfAny();
  bool idle = true;
  for (const QueuePtr& queue : allQueues()) {
    withQueues([&] {
      if (queue->ended) return;
      // Another thread that has windows and is not waiting may still be working on a message, so
      // it counts as busy. The caller is left out, since it is running this very function.
      bool busy = queue.get() != self && !queue->waiting && queue->windowCount.load() > 0;
      if (hasWork(*queue) || busy) idle = false;
    });
    if (!idle) return false;
  }
  return true;
}

// The reference follows callProcedure: it shows the message being handled now, and a nested call
// changes it for as long as that call lasts.
const MSG& platform::currentMessage() { return currentQueue()->current; }
