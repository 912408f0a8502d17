// The retry loop of a lock wait: its answer, the owner's stop flag and a cancelled job's stop on a worker.
#include "brimla/data/lockwait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "brimla/data/jobstate.h"

namespace {

// An attempt refused a number of times; at attempt raiseAt it raises the owner's stop flag or the job's cancel flag.
struct Script {
  int refusals = 0;
  int raiseAt = -1;  // the attempt after which the flag goes up (-1: never)
  bool raisesCancel = false;
  std::atomic<bool> stop{false};
  int attempts = 0;
};

FileStatus attempt(void* context) {
  auto* script = static_cast<Script*>(context);
  if (++script->attempts == script->raiseAt) {
    if (script->raisesCancel) {
      requestJobCancel();
    } else {
      script->stop = true;
    }
  }
  return script->attempts <= script->refusals ? FS_LOCKED : FS_OK;
}

struct Outcome {
  FileStatus status = -1;
  bool aborted = false;
  int attempts = 0;
};

Outcome runRetry(Script& script, bool onWorker) {
  Outcome outcome;
  std::thread thread([&] {
    markJobWorker(onWorker);
    try {
      outcome.status = retryWhileLocked(LockWaitRequest{"Attempting To Lock File", attempt, &script, &script.stop});
    } catch (const JobAbort& abort) {
      outcome.aborted = !abort.stopTakenOver;
    }
  });
  thread.join();
  outcome.attempts = script.attempts;
  return outcome;
}

class LockRetryTest : public ::testing::Test {
 protected:
  void SetUp() override { clearJobCancel(); }
  void TearDown() override { clearJobCancel(); }
};

TEST_F(LockRetryTest, TheRetryEndsAtTheFirstOtherStatusAtItsOwnersStopOrAtACancelledJob) {
  const struct Case {
    const char* what;
    int refusals;
    int raiseAt;
    bool raisesCancel;
    bool onWorker;
    FileStatus status;  // when it answers
    bool aborted;
    int attempts;
  } cases[] = {
      {"granted after two refusals", 2, -1, false, false, FS_OK, false, 3},
      {"the owner's stop answers FS_LOCKED, no further attempt", 100, 2, false, false, FS_LOCKED, false, 2},
      {"a cancelled job's worker stops with JobAbort", 100, 2, true, true, -1, true, 2},
      {"the cancel flag is no concern of a window-thread wait", 3, 1, true, false, FS_OK, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearJobCancel();
    Script script{.refusals = c.refusals, .raiseAt = c.raiseAt, .raisesCancel = c.raisesCancel};
    const Outcome outcome = runRetry(script, c.onWorker);
    EXPECT_EQ(outcome.aborted, c.aborted);
    if (!c.aborted) {
      EXPECT_EQ(outcome.status, c.status);
    }
    EXPECT_EQ(outcome.attempts, c.attempts);
  }
}

TEST_F(LockRetryTest, AWorkerOfACancelledJobMakesNoAttemptAtAll) {
  requestJobCancel();
  Script script{.refusals = 100};
  const Outcome outcome = runRetry(script, true);
  EXPECT_TRUE(outcome.aborted);
  EXPECT_EQ(outcome.attempts, 0);
}

}  // namespace
