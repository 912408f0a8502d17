// The documents of page DCs: their answers in and out of turn, the pages they make, and what
// AbortDoc leaves.
#include "platform/gdi/printdoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/pagedc.h"

namespace {

using Phase = platform::PrintDocumentState::Phase;

// At 100 dots per inch the page measures 8.5 by 11 inches. The printable and physical sizes are
// equal, so there are no margins.
platform::DeviceDescription smallPage() {
  platform::DeviceDescription device;
  device.technology = 2;
  device.dpiX = device.dpiY = 100;
  device.width = device.physicalWidth = 850;
  device.height = device.physicalHeight = 1100;
  return device;
}

// One call of a sequence, with what it must answer (above 0 or SP_ERROR).
struct Call {
  const char* name;
  bool succeeds;
};

// Turns a call's name from the tables into the call itself. A name that matches none of the four
// falls through to `abortDocument`, so a misspelt entry would abort the document instead of being
// reported.
int run(HDC dc, const std::string& name) {
  if (name == "StartDoc") return platform::startDocument(dc, "Statement", nullptr);
  if (name == "StartPage") return platform::startDocumentPage(dc);
  if (name == "EndPage") return platform::endDocumentPage(dc);
  if (name == "EndDoc") return platform::endDocument(dc);
  return platform::abortDocument(dc);
}

constexpr int kError = -1;

TEST(PrintDocument, CallsAnswerInTurnAndFailOutOfTurn) {
  // `phase` and `pages` are what the DC must show after the last call of the sequence, refused
  // calls included.
  struct Case {
    const char* name;
    std::vector<Call> calls;
    Phase phase;
    std::size_t pages;
  };
  // A refused call must leave the state as it was: after the second StartDoc fails, EndDoc still
  // ends the first document. Aborting keeps the finished page and the open one, hence 2 pages, and
  // leaves no document to end or abort again.
  const Case cases[] = {
      {"two pages",
       {{"StartDoc", true}, {"StartPage", true}, {"EndPage", true}, {"StartPage", true}, {"EndPage", true},
        {"EndDoc", true}},
       Phase::ended,
       2},
      {"page calls before the document", {{"StartPage", false}, {"EndPage", false}, {"EndDoc", false}}, Phase::none, 0},
      {"a second StartDoc and EndPage without a page",
       {{"StartDoc", true}, {"StartDoc", false}, {"EndPage", false}, {"EndDoc", true}},
       Phase::ended,
       0},
      {"aborted in a page",
       {{"StartDoc", true}, {"StartPage", true}, {"EndPage", true}, {"StartPage", true}, {"AbortDoc", true},
        {"EndDoc", false}, {"AbortDoc", false}},
       Phase::aborted,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each sequence gets a new DC, so no phase or page carries over from the case before.
    HDC dc = platform::createRecordingDC(smallPage());
    ASSERT_NE(dc, nullptr);
    for (const Call& call : c.calls) {
      SCOPED_TRACE(call.name);
      const int answer = run(dc, call.name);
      EXPECT_EQ(answer > 0, call.succeeds) << answer;
      // A refusal must be exactly -1; the comparison above would also let 0 pass as a failure.
      if (!call.succeeds) {
        EXPECT_EQ(answer, kError);
      }
    }
    const platform::PrintDocumentState state = platform::printDocumentState(dc);
    EXPECT_EQ(state.phase, c.phase);
    // Without a successful StartDoc there is no document name to compare.
    if (c.phase != Phase::none) {
      EXPECT_EQ(state.name, "Statement");
    }
    EXPECT_EQ(platform::recordedPages(dc).size(), c.pages);
    DeleteDC(dc);
  }
}

TEST(PrintDocument, ADCThatIsNoPageDeviceIsRefused) {
  HDC memory = CreateCompatibleDC(nullptr);
  ASSERT_NE(memory, nullptr);
  // Clears the last error, so the code read below can only come from the refused call.
  SetLastError(0);
  EXPECT_EQ(platform::startDocument(memory, "Statement", nullptr), kError);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(platform::startDocumentPage(memory), kError);
  DeleteDC(memory);
}

// Uses one DC for two documents. The second must get a higher job number and must not inherit the
// name or output path of the first.
TEST(PrintDocument, EachStartDocBeginsANewDocumentWithIncreasingJobNumbers) {
  HDC dc = platform::createRecordingDC(smallPage());
  const int firstJob = platform::startDocument(dc, "First", "/tmp/first.pdf");
  EXPECT_GT(firstJob, 0);
  EXPECT_EQ(platform::printDocumentState(dc).output, "/tmp/first.pdf");
  EXPECT_GT(platform::endDocument(dc), 0);
  EXPECT_GT(platform::startDocument(dc, "Second", nullptr), firstJob);
  const platform::PrintDocumentState state = platform::printDocumentState(dc);
  EXPECT_EQ(state.phase, Phase::open);
  EXPECT_EQ(state.name, "Second");
  // The null output of the second StartDoc has to replace the earlier path with an empty one.
  EXPECT_EQ(state.output, "");
  DeleteDC(dc);
}

}  // namespace
