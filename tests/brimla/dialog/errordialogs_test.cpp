// The error dialogs as the error display shows them in a session, with messages from the suite's message file:
// the summary and its details view, a message without body, the file-full set's details view alone, the
// answers of OK, Escape and the Close box, and messages raised on a job worker, whose dialog is the worker's: a
// fatal one ends the job, and the job's dialog closes. Both dialogs' automation: the interfaces they answer,
// their empty dispatch maps, and references given back by holders never deleting a dialog on the stack.
#include "brimla/dialog/errordialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/session.h"
#include "brimla/dialog/jobs.h"
#include "brimla/dialog/simplewaitdlg.h"
#include "platform/core/thread.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/brimla/dialog/errorsession.h"
#include "tests/brimla/dialog/modaluser.h"
#include "tests/platform/win/dialogtesting.h"

namespace {

using modaltest::captioned;
using modaltest::itemEnabled;
using modaltest::itemText;
using modaltest::itemVisible;
using modaltest::User;

// The tests find every control by these numbers, so they must agree with both dialog templates.
constexpr int kHeader = 707;
constexpr int kBody = 708;
constexpr int kDetails = 1000;
constexpr int kSecond = 1001;
constexpr int kTitle = 1002;
constexpr int kFileFullNote = 1005;

// Each step of a simulated user waits for its dialog by caption, so these texts decide which
// dialog a step acts on.
constexpr char kSummaryCaption[] = "Error";
constexpr char kDetailsCaption[] = "Error Details";

// Carries the 7 and the 41 that the tests pass to showError.
constexpr char kEmployeeHeader[] = "Message Number:  7/ 41W:   Program:JXEW06:    Version:5.05:";
// 000101 is the third argument of showError, which appears in both title and body.
constexpr char kEmployeeTitle[] = "Employee 000101 Not Found";
constexpr char kEmployeeBody[] =
    "No employee 000101 is on file for this company.\r\nCheck the number and try again.\r\n";

using ErrorDialogTest = errorsession::ErrorSessionTest;

// What the user saw of a dialog.
struct Shown {
  HWND window = nullptr;
  RECT rect{};
  std::string header, title, body;
  bool detailsEnabled = false;
  // Stays false, like the members below it, for a dialog without the body item, because read()
  // returns before asking.
  bool secondVisible = false;
  bool noteVisible = false;
  // Not set by read(): it describes the summary while the details view is open, so the second step
  // of summaryAndDetails fills it in.
  bool summaryVisible = false;
  std::string bodyFace;
  LONG bodyHeight = 0;
  DWORD thread = 0;
};

// Copies everything while the dialog is still open. The tests check the values after it has
// closed, when the controls can no longer be asked.
Shown read(HWND dialog) {
  Shown shown;
  shown.window = dialog;
  GetWindowRect(dialog, &shown.rect);
  shown.header = itemText(dialog, kHeader);
  shown.title = itemText(dialog, kTitle);
  shown.thread = GetWindowThreadProcessId(dialog, nullptr);
  if (GetDlgItem(dialog, kDetails) != nullptr) shown.detailsEnabled = itemEnabled(dialog, kDetails);
  // A dialog without the body item ends here and keeps the defaults for the rest.
  if (GetDlgItem(dialog, kBody) == nullptr) return shown;
  shown.body = itemText(dialog, kBody);
  shown.secondVisible = itemVisible(dialog, kSecond);
  shown.noteVisible = itemVisible(dialog, kFileFullNote);
  LOGFONT font{};
  // GetObject copies the font's description; the font itself still belongs to the dialog and must
  // not be deleted here. Without a font of its own the control gives null, and name and height
  // stay empty and 0.
  GetObject(reinterpret_cast<HFONT>(SendMessage(GetDlgItem(dialog, kBody), WM_GETFONT, 0, 0)), sizeof font, &font);
  shown.bodyFace = font.lfFaceName;
  shown.bodyHeight = font.lfHeight;
  return shown;
}

// The user reads the summary, clicks Details, reads the details view and presses Enter.
std::vector<modaltest::Step> summaryAndDetails(Shown& summary, Shown& details) {
  // The steps keep references to both arguments, so the caller's variables have to live until the
  // user has been joined.
  return {{captioned(kSummaryCaption),
           [&](HWND dialog) {
             // Read before the click, because the click hides the summary.
             summary = read(dialog);
             modaltest::clickItem(dialog, kDetails);
           }},
          {captioned(kDetailsCaption), [&](HWND dialog) {
             details = read(dialog);
             // Uses the window handle saved by the first step, so the two steps must run in this
             // order.
             details.summaryVisible = IsWindowVisible(summary.window) != FALSE;
             modaltest::press(VK_RETURN);
           }}};
}

// A window that exists but is hidden counts as not shown.
bool shownAnywhere(const char* caption) {
  HWND window = platform::testinput::findWindowByText(caption);
  return window != nullptr && IsWindowVisible(window);
}

// The pixel height of an 8.5-point font on the screen.
LONG bodyFontHeight() {
  HDC screen = GetDC(nullptr);
  // 85 and 720 are tenths of a point: 8.5 points out of 72 to the inch. At 96 dots per inch, 96 *
  // 85 / 720 gives 11, so the height is -11; the minus sign means character height, not cell
  // height. Multiplying first matters, since 85 / 720 alone is 0 in integers.
  const LONG height = -(GetDeviceCaps(screen, LOGPIXELSY) * 85 / 720);
  ReleaseDC(nullptr, screen);
  return height;
}

TEST_F(ErrorDialogTest, TheSummaryShowsTheHeaderAndTitleAndDetailsShowsTheBodyOverIt) {
  Shown summary;
  Shown details;
  // The user must be ready before showError is called, since that call does not return until the
  // dialogs are closed.
  User user(summaryAndDetails(summary, details));
  EXPECT_EQ(showError(7, 41, "000101", 0, 0), 41);
  // Joined before the checks, so that both records are completely written when they are read.
  user.join();

  EXPECT_EQ(summary.header, kEmployeeHeader);
  EXPECT_EQ(summary.title, kEmployeeTitle);
  EXPECT_TRUE(summary.detailsEnabled);
  EXPECT_EQ(details.header, kEmployeeHeader);
  EXPECT_EQ(details.title, kEmployeeTitle);
  EXPECT_EQ(details.body, kEmployeeBody);
  EXPECT_FALSE(details.summaryVisible);
  EXPECT_TRUE(details.secondVisible);
  EXPECT_FALSE(details.noteVisible);
  EXPECT_EQ(details.bodyFace, "Courier New");
  EXPECT_EQ(details.bodyHeight, bodyFontHeight());
  // The details view opens at the summary's top left corner, so to the user one dialog seems to
  // turn into the other.
  EXPECT_EQ(details.rect.left, summary.rect.left);
  EXPECT_EQ(details.rect.top, summary.rect.top);
  // Closing the details view closed the summary too.
  EXPECT_FALSE(IsWindow(summary.window));
}

// Without a body there is nothing for the details view to show, yet the summary still closes with
// Enter and the answer is still the message number.
TEST_F(ErrorDialogTest, AMessageWithoutBodyGreysDetails) {
  Shown summary;
  User user({{captioned(kSummaryCaption), [&](HWND dialog) {
                summary = read(dialog);
                modaltest::press(VK_RETURN);
              }}});
  EXPECT_EQ(showError(7, 42, "", 0, 0), 42);
  user.join();
  EXPECT_EQ(summary.title, "The Year Is Closed");
  EXPECT_FALSE(summary.detailsEnabled);
}

TEST_F(ErrorDialogTest, AFileFullMessageShowsOnlyTheDetailsViewWithItsNote) {
  Shown details;
  // Starts as true, so the test fails if the step that should set it to false never runs.
  bool summaryShown = true;
  User user({{captioned(kDetailsCaption), [&](HWND dialog) {
                details = read(dialog);
                summaryShown = shownAnywhere(kSummaryCaption);
                modaltest::press(VK_RETURN);
              }}});
  // A text that names no data file: no offer follows, the answer is 0 once the details view closes, so the
  // summary never waited for the user.
  EXPECT_EQ(showError(89, 31, "EMPLOYEES", 0, 0), 0);
  user.join();
  EXPECT_FALSE(summaryShown);
  EXPECT_FALSE(details.secondVisible);
  EXPECT_TRUE(details.noteVisible);
  EXPECT_EQ(details.title, "Data File Is Full");
  EXPECT_EQ(details.body, "The data file EMPLOYEES has no free record left.\r\n");
  // Unowned, it keeps the template's place: centred on the screen.
  EXPECT_LE(std::abs(details.rect.left + details.rect.right - GetSystemMetrics(SM_CXSCREEN)), 1);
  EXPECT_FALSE(shownAnywhere(kSummaryCaption));
}

TEST_F(ErrorDialogTest, OkEscapeAndTheCloseBoxEndEitherDialog) {
  // The dialogs take their texts from these shared variables, so filling them directly lets each
  // dialog run without showError.
  std::strcpy(errorHeader, kEmployeeHeader);
  std::strcpy(errorTitle, kEmployeeTitle);
  std::strcpy(errorBody, kEmployeeBody);
  errorNumber = 41;
  struct Case {
    const char* what;
    bool details;
    // What the user does once the dialog is up. The close box cases post WM_CLOSE instead of
    // sending it, so the step does not wait for the dialog's answer.
    std::function<void(HWND)> act;
    INT_PTR result;
  };
  const Case cases[] = {
      {"Enter on the summary", false, [](HWND) { modaltest::press(VK_RETURN); }, IDOK},
      {"a click on the summary's OK", false, [](HWND d) { modaltest::clickItem(d, IDOK); }, IDOK},
      {"Escape on the summary", false, [](HWND) { modaltest::press(VK_ESCAPE); }, IDCANCEL},
      {"the summary's close box", false, [](HWND d) { PostMessage(d, WM_CLOSE, 0, 0); }, IDCANCEL},
      {"a click on the details view's OK", true, [](HWND d) { modaltest::clickItem(d, IDOK); }, IDOK},
      {"Escape on the details view", true, [](HWND) { modaltest::press(VK_ESCAPE); }, IDCANCEL},
      {"the details view's close box", true, [](HWND d) { PostMessage(d, WM_CLOSE, 0, 0); }, IDCANCEL},
      {"the details view's second button", true,
       [](HWND d) {
         modaltest::clickItem(d, kSecond);  // does nothing
         modaltest::press(VK_ESCAPE);
       },
       IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    User user({{captioned(c.details ? kDetailsCaption : kSummaryCaption), c.act}});
    if (c.details) {
      // Null means there is no summary behind this details view, so its result comes from its own
      // buttons alone.
      Cerrprocdlg2 dialog(nullptr);
      EXPECT_EQ(dialog.DoModal(), c.result);
    } else {
      Cerrprocdlg1 dialog;
      EXPECT_EQ(dialog.DoModal(), c.result);
    }
    // Joined within the loop, so a user left over from one case cannot act on the next case's
    // dialog.
    user.join();
  }
}

// Both dialogs are created modeless here. MFC's usual handling of OK and Cancel hides even such a
// dialog, so the visibility check would notice if it ran.
TEST_F(ErrorDialogTest, OkAndCancelOutsideTheModalLoopDoNothing) {
  errorNumber = 41;
  Cerrprocdlg1 summary;
  Cerrprocdlg2 details(nullptr);
  ASSERT_TRUE(summary.Create(129));
  ASSERT_TRUE(details.Create(130));
  for (CDialog* dialog : {static_cast<CDialog*>(&summary), static_cast<CDialog*>(&details)}) {
    dialog->ShowWindow(SW_SHOW);
    // SendMessage returns after the command has been handled, so the check below needs no waiting.
    for (WPARAM command : {IDOK, IDCANCEL}) dialog->SendMessage(WM_COMMAND, command, 0);
    EXPECT_TRUE(dialog->IsWindowVisible());
    dialog->DestroyWindow();
  }
}

TEST_F(ErrorDialogTest, AMessageRaisedOnAJobWorkerShowsTheDialogOnTheWorker) {
  Shown summary;
  Shown details;
  User user(summaryAndDetails(summary, details));
  std::int16_t answer = 0;
  DWORD workerId = 0;
  std::thread worker([&] {
    // The mark is set on the worker itself before the message is raised, and taken back before the
    // thread ends.
    markJobWorker(true);
    workerId = GetCurrentThreadId();
    answer = showError(7, 41, "000101", 0, 0);
    markJobWorker(false);
  });
  // The worker is blocked in showError until the user has closed both dialogs. After both joins,
  // answer and workerId can be read without a lock.
  user.join();
  worker.join();
  EXPECT_EQ(answer, 41);
  EXPECT_EQ(summary.thread, workerId);
  EXPECT_EQ(details.thread, workerId);
  EXPECT_EQ(summary.title, kEmployeeTitle);
  EXPECT_EQ(details.body, kEmployeeBody);
}

// Written on the job's thread and read on the test's, hence atomic. It lives outside the test
// because the job is a plain function that cannot capture anything.
std::atomic<DWORD> fatalJobThread{0};

DWORD fatalJob(LPVOID) {
  // Stored first, so the id is known before the message interrupts the job.
  fatalJobThread = GetCurrentThreadId();
  showError(7, 43, "", 0, 0);
  endProcess(WM_RUN_FINISHED, false);
  return 1;
}

TEST_F(ErrorDialogTest, AFatalMessageOfAJobShowsOnItsWorkerThenTheJobEndsAndItsDialogCloses) {
  // Declared before the main dialog, so it is destroyed after it and the resources outlast the
  // window made from them.
  dialogtest::LauncherResources resources;
  jexDialog main(dialogtest::kSampleDialog, nullptr);
  ASSERT_TRUE(main.Create(dialogtest::kSampleDialog));
  main.ShowWindow(SW_SHOW);
  // A shared pointer to a dialog on this test's stack; it is set back to null below before that
  // dialog goes away.
  sessionWindow = &main;
  Shown summary;
  User user({{captioned(kSummaryCaption), [&](HWND dialog) {
                summary = read(dialog);
                modaltest::press(VK_RETURN);
              }}});
  ASSERT_NE(startProcess(&main, "Printing", true, fatalJob, false), 0);
  user.join();
  // The job's end reaches the main dialog as messages, so this thread has to pump them while it
  // waits. Both conditions are needed: the worker is gone and its dialog is hidden.
  EXPECT_TRUE(dialogtest::pumpUntil([&] { return workerThread == nullptr && !main.IsWindowVisible(); }));
  EXPECT_EQ(summary.thread, fatalJobThread.load());
  EXPECT_EQ(summary.title, "Payroll Files Are Damaged");
  // A job that ended through a fatal message must leave the shared state as before: no busy count
  // and no wait dialog.
  EXPECT_EQ(busyCount.load(), 0);
  EXPECT_EQ(waitDialog.load(), nullptr);
  sessionWindow = nullptr;
  main.DestroyWindow();
}

// The dialogs with their dispatch maps readable.
struct SummaryMaps : Cerrprocdlg1 {
  using Cerrprocdlg1::GetDispatchMap;
  using Cerrprocdlg1::m_xDispatch;
};
struct DetailsMaps : Cerrprocdlg2 {
  // The base class has no default constructor, so the null for the missing summary is passed here.
  DetailsMaps() : Cerrprocdlg2(nullptr) {}
  using Cerrprocdlg2::GetDispatchMap;
  using Cerrprocdlg2::m_xDispatch;
};

// An id that neither dialog knows, so asking for it must give null.
constexpr IID kOtherInterface{0x7D38965E, 0x1CDC, 0x4EBE, {0xB6, 0x60, 0x1A, 0x8C, 0x38, 0xD1, 0xCA, 0xDD}};

TEST(ErrorDialogAutomationTest, TheSummaryAnswersItsDispatchInterfaceAndBothAnswerIDispatch) {
  SummaryMaps summary;
  DetailsMaps details;
  // Each dialog has one embedded dispatch part, and its address is what a successful query must
  // return.
  void* const summaryPart = &summary.m_xDispatch;
  void* const detailsPart = &details.m_xDispatch;
  struct Case {
    const char* what;
    CCmdTarget& dialog;
    const IID& iid;
    void* part;
  };
  const Case cases[] = {
      {"the summary's own interface", summary, IID_Ierrprocdlg1, summaryPart},
      {"IDispatch of the summary", summary, IID_IDispatch, summaryPart},
      {"another id of the summary", summary, kOtherInterface, nullptr},
      {"the summary's interface on the details view", details, IID_Ierrprocdlg1, nullptr},
      {"IDispatch of the details view", details, IID_IDispatch, detailsPart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GetInterface adds no reference, so there is nothing to release after the comparison.
    EXPECT_EQ(c.dialog.GetInterface(c.iid), c.part);
  }
}

// Each class has a map of its own even though it is empty. The base map must be a different one,
// otherwise a search up the chain would go round in a circle.
TEST(ErrorDialogAutomationTest, BothDispatchMapsAreTheirOwnAndEmpty) {
  SummaryMaps summary;
  DetailsMaps details;
  for (const AFX_DISPMAP* map : {summary.GetDispatchMap(), details.GetDispatchMap()}) {
    EXPECT_EQ(*map->lpEntryCount, 0u);
    EXPECT_EQ(*map->lpStockPropMask, 0u);
    ASSERT_NE(map->pfnGetBaseMap, nullptr);
    EXPECT_NE(map->pfnGetBaseMap(), map);
  }
  EXPECT_NE(summary.GetDispatchMap(), details.GetDispatchMap());
  // The dialog has a caption as a window, but automation offers no member of that name, neither
  // here nor in the base maps.
  EXPECT_EQ(summary.m_xDispatch.GetIDOfName("Caption"), DISPID_UNKNOWN);
}

TEST(ErrorDialogAutomationTest, HoldersGivingBackTheirReferencesLeaveADialogOnTheStack) {
  Cerrprocdlg1 summary;
  Cerrprocdlg2 details(nullptr);
  for (CCmdTarget* dialog : {static_cast<CCmdTarget*>(&summary), static_cast<CCmdTarget*>(&details)}) {
    // An MFC object starts with a count of 1 for its creator, so the first holder makes it 2.
    // Giving that back leaves 1; at 0 the default handling would delete the object, which must not
    // happen to one on the stack.
    EXPECT_EQ(dialog->ExternalAddRef(), 2u);
    EXPECT_EQ(dialog->ExternalRelease(), 1u);  // the creator's own is left: nothing is deleted
  }
  // Both ids lead to the same part, so a holder may ask for either one and gets the same pointer.
  EXPECT_EQ(summary.GetInterface(IID_Ierrprocdlg1), summary.GetInterface(IID_IDispatch));
}

}  // namespace
