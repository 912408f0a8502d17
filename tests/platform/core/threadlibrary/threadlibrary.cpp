// A small library that starts threads of its own, for counting the threads a library started. Each thread
// waits until its order says how to end: 1 returns, 2 calls ExitThread; TerminateThread ends it in its wait.
// It also calls the caller back from a frame of its own.
#include <atomic>

#include "platform/core/thread.h"

#define THREADLIBRARY_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

enum Order { wait = 0, returnNow = 1, exitNow = 2 };

std::atomic<int> callsBack{0};

DWORD awaitOrder(std::atomic<int>& order) {
  while (order.load() == wait) Sleep(1);
  if (order.load() == exitNow) ExitThread(2);
  return 1;
}

DWORD routine(LPVOID order) { return awaitOrder(*static_cast<std::atomic<int>*>(order)); }
UINT worker(LPVOID order) { return awaitOrder(*static_cast<std::atomic<int>*>(order)); }

// A thread class whose body is its InitInstance.
class OrderedThread : public CWinThread {
 public:
  explicit OrderedThread(std::atomic<int>& order) : order_(order) {}
  BOOL InitInstance() override {
    awaitOrder(order_);
    return FALSE;
  }

 private:
  std::atomic<int>& order_;
};

// A handle of the caller's own to a self-deleting thread object, which is resumed unless `flags` say not.
HANDLE keptHandle(CWinThread* thread, DWORD flags) {
  if (thread == nullptr) return nullptr;
  HANDLE handle = platform::duplicateThreadHandle(*thread);
  if ((flags & CREATE_SUSPENDED) == 0) thread->ResumeThread();
  return handle;
}

}  // namespace

// Starts a thread of this library waiting for `order`: way 0 CreateThread, 1 AfxBeginThread, 2 a CWinThread
// class. Answers a handle the caller closes; `flags` may hold CREATE_SUSPENDED.
THREADLIBRARY_EXPORT HANDLE startLibraryThread(int way, std::atomic<int>* order, DWORD flags) {
  switch (way) {
    case 0:
      return CreateThread(nullptr, 0, routine, order, flags, nullptr);
    case 1:
      return keptHandle(AfxBeginThread(worker, order, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED), flags);
    default: {
      auto* thread = new OrderedThread(*order);
      if (!thread->CreateThread(CREATE_SUSPENDED)) {
        delete thread;
        return nullptr;
      }
      return keptHandle(thread, flags);
    }
  }
}

// Calls back(context) from a frame of this library (not a tail call: the count follows) and answers how many
// times it has.
THREADLIBRARY_EXPORT int callFromLibrary(void (*back)(void*), void* context) {
  back(context);
  return ++callsBack;
}
