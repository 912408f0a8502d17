#include "brimla/data/datahooks.h"

#include <gtest/gtest.h>

#include "brimla/data/errordisplay.h"
#include "brimla/data/errorhooks.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/lockwait.h"
#include "brimla/data/rights.h"
#include "brimla/data/session.h"

namespace {

int calls = 0;

FileStatus countingWait(const LockWaitRequest&) { return ++calls, FS_LOCKED; }
void countingCloser() { ++calls; }
void countingReset() { ++calls; }
std::int64_t countingClock() { return ++calls; }

class CountingDisplay final : public ErrorDisplay {
 public:
  void show(const ComposedError&) override { ++calls; }
};

// Every hook the data room declares, replaced, then put back by installDataHooks: none of the replacements
// is reached any more.
TEST(DataHooksTest, InstallationPutsEveryHookAtItsDefault) {
  // A local object, so its registered pointer must be replaced before the test returns;
  // installDataHooks does that.
  CountingDisplay display;
  setLockWaitHook(countingWait);
  setErrorDisplay(&display);
  setFileExpansionHook([](const char*, std::int32_t, std::int32_t) { return ++calls, 1; });
  setWaitDialogCloser(countingCloser);
  setReportStateReset(countingReset);
  setSupervisorPrompts(
      {[](std::int16_t, const char*, const char*, std::int16_t, std::int16_t) { return ++calls, true; },
       [](char(&)[9], char(&)[9]) { return ++calls, true; }});
  setErrorClock(countingClock);

  installDataHooks();

  int attempts = 0;
  LockWaitRequest request;
  request.context = &attempts;
  // Locked at first, free on the second try, so the default wait has to retry: the replacement
  // would have returned FS_LOCKED.
  request.attempt = [](void* context) { return ++*static_cast<int*>(context) < 2 ? FS_LOCKED : FS_OK; };
  EXPECT_EQ(waitWhileLocked(request), FS_OK);
  EXPECT_EQ(attempts, 2);
  testing::internal::CaptureStderr();
  displayComposedError(ComposedError{.header = "header", .title = "title", .body = "body"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "header\ntitle\nbody\n");
  EXPECT_EQ(OfferFileExpansion("JXPR0001.DAT", 1, 2), 0);
  closeWaitDialog();
  // The setters return the previous hook, so a null here shows that none was installed.
  EXPECT_EQ(setReportStateReset(nullptr), nullptr);
  const SupervisorPrompts prompts = setSupervisorPrompts({});
  EXPECT_FALSE(prompts.askPermission);
  EXPECT_FALSE(prompts.collectLogin);
  EXPECT_EQ(setErrorClock(nullptr), nullptr);
  EXPECT_EQ(calls, 0);
}

}  // namespace
