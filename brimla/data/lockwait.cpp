/*
 * Passes a refused request to one swappable hook; the retry loop serves both as the default hook
 * and as a second thread's body.
 */
#include "brimla/data/lockwait.h"

#include <atomic>
#include <cstdint>

#include "brimla/data/jobstate.h"
#include "platform/core/thread.h"

namespace {
std::atomic<LockWaitHook> installedHook{retryWhileLocked};
}  // namespace

LockWaitHook setLockWaitHook(LockWaitHook hook) {
  return installedHook.exchange(hook != nullptr ? hook : retryWhileLocked);
}

FileStatus waitWhileLocked(const LockWaitRequest& request) { return installedHook.load()(request); }

FileStatus retryWhileLocked(const LockWaitRequest& request) {
  auto stopped = [&] { return request.stop != nullptr && request.stop->load(); };
  // The request was already refused once, so the first repeat comes after a sleep.
  FileStatus status = FS_LOCKED;
  while (status == FS_LOCKED && !stopped()) {
    throwIfJobCancelled();
    Sleep(lockRetryMilliseconds);
    throwIfJobCancelled();
    // A stop set during the sleep prevents one more attempt, which could take a lock its owner no
    // longer awaits.
    if (stopped()) break;
    status = request.attempt(request.context);
  }
  return status;
}

DWORD lockWaitThreadRoutine(LPVOID parameter) {
  FileStatus status = retryWhileLocked(*static_cast<const LockWaitRequest*>(parameter));
  // Zero-extends the low 16 bits: a status of -1 would give 65535, not 0xFFFFFFFF.
  return static_cast<DWORD>(static_cast<std::uint16_t>(status));
}
