/*
 * Keeps the job state in atomics that threads share, except the worker mark, which is per thread
 * and decides where a cancel request throws.
 */
#include "brimla/data/jobstate.h"

std::atomic<std::int16_t> busyCount{0};

namespace {

thread_local bool workerMark = false;
std::atomic<bool> cancelFlag{false};
std::atomic<WaitDialogCloser> waitDialogCloser{nullptr};

}  // namespace

void lowerBusyCount() {
  std::int16_t count = busyCount.load();
  // A failed exchange reloads count, so a 0 stored meanwhile by another thread ends the loop
  // instead of becoming -1.
  while (count > 0 && !busyCount.compare_exchange_weak(count, static_cast<std::int16_t>(count - 1))) {
  }
}

void markJobWorker(bool worker) { workerMark = worker; }
bool isJobWorker() { return workerMark; }

void requestJobCancel() { cancelFlag = true; }
void clearJobCancel() { cancelFlag = false; }
bool jobCancelRequested() { return cancelFlag; }

void throwIfJobCancelled() {
  if (workerMark && cancelFlag) throw JobAbort{};
}

WaitDialogCloser setWaitDialogCloser(WaitDialogCloser closer) { return waitDialogCloser.exchange(closer); }

void closeWaitDialog() {
  if (WaitDialogCloser closer = waitDialogCloser.load()) closer();
}
