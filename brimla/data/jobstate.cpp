/*
 * Holds the process-wide job count and closer, plus a per-thread worker mark.
 */
#include "brimla/data/jobstate.h"

std::atomic<std::int16_t> busyCount{0};

namespace {

thread_local bool workerMark = false;
std::atomic<WaitDialogCloser> waitDialogCloser{nullptr};

}  // namespace

void markJobWorker(bool worker) { workerMark = worker; }
bool isJobWorker() { return workerMark; }

WaitDialogCloser setWaitDialogCloser(WaitDialogCloser closer) { return waitDialogCloser.exchange(closer); }

void closeWaitDialog() {
  // A single load, so a concurrent swap to null cannot hit the call.
  if (WaitDialogCloser closer = waitDialogCloser.load()) closer();
}
