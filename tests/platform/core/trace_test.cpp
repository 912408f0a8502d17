/*
 * Checks that trace calls write their exact text to stderr when tracing is on and nothing when it
 * is off. The fixture redirects the real stderr descriptor into a temporary file, makes one call
 * of each kind, restores the descriptor and compares the file's content. Both switches, a function
 * and an environment variable, are process-wide, so they are reset around each test.
 */
#include "platform/core/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/tempdir.h"

namespace {

// Sends the process's stderr into a file until text() is called.
class StderrCapture {
 public:
  explicit StderrCapture(std::string path) : path_(std::move(path)) {
    // Text buffered earlier must go to the old stderr, not into the file.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDERR_FILENO);
    close(file);
  }
  ~StderrCapture() { restore(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::string text() {
    // Restoring first flushes pending text into the file before it is read.
    restore();
    return testsupport::readFile(path_);
  }

 private:
  void restore() {
    // The -1 marks stderr as already restored, so the destructor does nothing after text().
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }

  std::string path_;
  int saved_ = -1;
};

// Every kind of trace call, writing "<tag>:" lines.
void traceEverything(const char* tag) {
  OutputDebugString(tag);
  OutputDebugStringA(":raw\n");
  // The width in %5s pads "ab" with three spaces.
  TRACE("%s:%d %.2f %5s|\n", tag, 42, 2.5, "ab");
  TRACE0("zero\n");
  TRACE2("%s:%x\n", tag, 255u);
}

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("PLATFORM_TRACE"); }
  void TearDown() override {
    platform::setTraceEnabled(false);
    unsetenv("PLATFORM_TRACE");
  }
  std::string captured(const char* tag) {
    StderrCapture capture(folder_.file("stderr.txt"));
    traceEverything(tag);
    return capture.text();
  }
  testsupport::TempDir folder_;
};

TEST_F(TraceTest, WritesNothingWhileOff) {
  platform::setTraceEnabled(false);
  EXPECT_FALSE(platform::traceEnabled());
  EXPECT_EQ(captured("off"), "");
  setenv("PLATFORM_TRACE", "", 1);
  EXPECT_FALSE(platform::traceEnabled());
  EXPECT_EQ(captured("empty"), "");
}

TEST_F(TraceTest, SwitchedOnWritesEachTextAsFormatted) {
  platform::setTraceEnabled(true);
  EXPECT_TRUE(platform::traceEnabled());
  EXPECT_EQ(captured("on"), "on:raw\non:42 2.50    ab|\nzero\non:ff\n");
  platform::setTraceEnabled(false);
  EXPECT_EQ(captured("off again"), "");
}

TEST_F(TraceTest, EnvironmentTurnsTracingOn) {
  setenv("PLATFORM_TRACE", "1", 1);
  EXPECT_TRUE(platform::traceEnabled());
  EXPECT_EQ(captured("env"), "env:raw\nenv:42 2.50    ab|\nzero\nenv:ff\n");
  // The variable is looked up again on later calls, so removing it stops the output without any
  // other reset.
  unsetenv("PLATFORM_TRACE");
  EXPECT_EQ(captured("unset"), "");
}

}  // namespace
