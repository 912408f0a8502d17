// The launcher end to end in the test's process: the login, the W-2 module started and listed in the Window
// menu, its close unloading it, the launcher's close through the modules, a busy module keeping it open, a
// fatal message of the launcher's own framework ending it after every module was stopped, and a login that
// is not completed.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EW06/ew06resources.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/stopmessages.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/module/dllmanager.h"
#include "host/launcher/launcherresources.h"
#include "host/launcher/launcherwindow.h"
#include "host/resources/hostresources.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tests/host/launcher/launcherfixture.h"
#include "tests/support/tempdir.h"

namespace {

using namespace launchertest;
namespace fs = std::filesystem;
using Items = std::vector<std::pair<UINT, std::string>>;

// The first module listed gets the command moduleCommandBase + 1; tests that send this command
// rely on the same number.
const Items paperW2sItem{{moduleCommandBase + 1, "Paper W2s"}};

class LauncherRun : public LauncherTest {};

// The steps given to run act on the windows as they come up, and run returns the launcher's exit
// code. What holds only while the launcher lives is therefore stored by the step and checked after
// run.
TEST_F(LauncherRun, LogsInStartsTheModuleListsItAndUnloadsItWhenItsWindowCloses) {
  Items whileRunning;
  Items afterClose;
  bool logWhileRunning = false;
  bool visibleWhileRunning = false;
  bool unloadedAfterClose = false;
  const int exitCode = run({logIn(), moduleWindow([&](HWND dialog) {
                              whileRunning = moduleItems();
                              logWhileRunning = fs::exists(terminalLogPath());
                              visibleWhileRunning = IsWindowVisible(launcherWindow()) != FALSE;
                              // The module's own close (its close box).
                              PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                              // Closing is posted, so the unloading comes some time later and has
                              // to be waited for. The menu is read after it, when the module's
                              // item must be gone too.
                              unloadedAfterClose = eventually([&] { return !libraryLoaded(); });
                              afterClose = moduleItems();
                              PostMessage(launcherWindow(), WM_CLOSE, 0, 0);
                            })});
  EXPECT_EQ(exitCode, launcherExitClosed);
  EXPECT_EQ(whileRunning, paperW2sItem);
  EXPECT_TRUE(logWhileRunning);
  EXPECT_TRUE(visibleWhileRunning);
  EXPECT_TRUE(unloadedAfterClose) << "the closed module's library stayed loaded";
  EXPECT_EQ(afterClose, Items{});
  EXPECT_EQ(moduleDialog(), nullptr);
  EXPECT_FALSE(fs::exists(terminalLogPath())) << "the manager's end deletes the terminal log";
  // The launcher's own framework took the login; the module got it through setSecurity.
  EXPECT_EQ(logintest::nameOf(sessionLogin), "ANN     ");
}

// The module is not asked to close by the test itself, so its missing window and unloaded library
// at the end are the work of the launcher's own close.
TEST_F(LauncherRun, ClosingTheLauncherClosesTheModuleFirst) {
  bool moduleUp = false;
  const int exitCode = run({logIn(), moduleWindow([&](HWND) {
                              moduleUp = true;
                              // Posted, not sent: the step can return while the launcher goes
                              // through its closing.
                              PostMessage(launcherWindow(), WM_CLOSE, 0, 0);
                            })});
  EXPECT_TRUE(moduleUp);
  EXPECT_EQ(exitCode, launcherExitClosed);
  EXPECT_EQ(moduleDialog(), nullptr);
  EXPECT_FALSE(libraryLoaded());
  EXPECT_EQ(launcherWindow(), nullptr);
}

// The module's print layouts are missing: its start-up shows an error box, and the launcher is closed (its
// modules asked to close) or stopped (its modules stopped at once) while the box is up. The box ends as its
// Cancel would and the module closes once its start-up has returned.
struct StopDuringStartUp {
  const char* name;
  UINT message;
  int exitCode;
};
// googletest finds this overload by the argument's type and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const StopDuringStartUp& stop, std::ostream* out) { *out << stop.name; }

class LauncherStopDuringStartUp : public LauncherTest, public testing::WithParamInterface<StopDuringStartUp> {};

TEST_P(LauncherStopDuringStartUp, EndsTheErrorBoxAndTheModuleAfterItsStartUp) {
  // Has to go before run starts the module, as the missing file is what brings up the error box.
  fs::remove(systemFolder() + "JXEW00PL.DAT");
  bool errorShown = false;
  // The box is known by its header control, so the step does not depend on the wording of the
  // error.
  const modaltest::Step errorBox{[](HWND window) { return GetDlgItem(window, hostresources::kErrorHeader) != nullptr; },
                                 [&](HWND) {
                                   errorShown = true;
                                   // The box is left unanswered on purpose: the posted message has
                                   // to end it, WM_CLOSE in one case and WM_FATAL_ERROR in the
                                   // other.
                                   PostMessage(launcherWindow(), GetParam().message, 0, 0);
                                 }};
  const int exitCode = run({logIn(), errorBox});
  // Without this check a start-up that raised no error would let the rest pass for the wrong
  // reason.
  EXPECT_TRUE(errorShown);
  EXPECT_EQ(exitCode, GetParam().exitCode);
  EXPECT_EQ(moduleDialog(), nullptr);
  EXPECT_FALSE(libraryLoaded()) << "the module's close did not reach the launcher";
  EXPECT_EQ(launcherWindow(), nullptr);
}

// The last argument names the cases, so they show as Close and Fatal instead of 0 and 1.
// googletest takes letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Stops, LauncherStopDuringStartUp,
                         testing::Values(StopDuringStartUp{"Close", WM_CLOSE, launcherExitClosed},
                                         StopDuringStartUp{"Fatal", WM_FATAL_ERROR, launcherExitFatal}),
                         [](const testing::TestParamInfo<StopDuringStartUp>& stop) { return stop.param.name; });

TEST_F(LauncherRun, ABusyModuleKeepsTheLauncherOpenWithUnfinishedTask) {
  // The stand-in module refuses to stop until its job is over.
  const LaunchOptions standIn = prepareStandIn(1);
  std::string boxText;
  Items itemsAfterRefusal;
  bool launcherStayed = false;
  // Four steps in order: log in, close the launcher once the module is in its menu, take the text
  // of the refusal box, and then look at what is left and close again.
  const int exitCode = run({logIn(),
                            {[](HWND window) { return window == launcherWindow() && !moduleItems().empty(); },
                             [](HWND launcher) { PostMessage(launcher, WM_CLOSE, 0, 0); }},
                            messageBox(unfinishedTaskCaption, boxText),
                            {[](HWND) { return true; },
                             [&](HWND) {
                               // Read after the box was answered, to show that the refused close
                               // took neither the item nor the window away.
                               itemsAfterRefusal = moduleItems();
                               launcherStayed = IsWindowVisible(launcherWindow()) != FALSE;
                               testsupport::writeFile(standInFile(".kill"), "0");
                               PostMessage(launcherWindow(), WM_CLOSE, 0, 0);
                             }}},
                           standIn);
  EXPECT_EQ(boxText, unfinishedTaskText);
  EXPECT_EQ(itemsAfterRefusal, (Items{{moduleCommandBase + 1, "Stand-in Module"}}));
  EXPECT_TRUE(launcherStayed);
  EXPECT_EQ(exitCode, launcherExitClosed);
  const std::vector<std::string> calls = standInCalls();
  // The first close is refused and the second accepted, which makes two questions. No forceKill
  // may appear, since a close by the user asks and does not force.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "kill"), 2) << "asked once at each close";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "forceKill"), 0);
}

// A fatal message of the launcher's framework, raised on its window thread once the module runs.
std::atomic<bool> raiseFatal{false};
// Runs on each tick of the timer and does nothing until a step sets raiseFatal.
void CALLBACK raiseFatalWhenAsked(HWND, UINT, UINT_PTR timer, DWORD) {
  // Testing and clearing in one operation lets one request raise one error, even if another tick
  // comes while the error dialog runs its own message loop.
  if (!raiseFatal.exchange(false)) return;
  // Stopped before showError, because the exception leaves the block early and nothing after the
  // call would run.
  KillTimer(nullptr, timer);
  try {
    showError(0, fatalMessage, "test", 0, 0);
  } catch (CUserException* abandoned) {
    // The command is abandoned, as the message dispatch does.
    abandoned->Delete();
  }
}

TEST_F(LauncherRun, AFatalMessageStopsEveryModuleAndEndsTheLauncher) {
  std::string errorTitle;
  bool moduleUp = false;
  // A timer without a window belongs to the thread that makes it, and its callback runs from that
  // thread's message loop. It must therefore be set on the thread that calls run, which puts the
  // error on the launcher's window thread.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, raiseFatalWhenAsked);
  ASSERT_NE(timer, 0u);
  const modaltest::Step errorDialog{
      [](HWND window) { return GetDlgItem(window, hostresources::kErrorHeader) != nullptr; },
      [&](HWND dialog) {
        // Read before the click, since OK ends the dialog and its controls go with it.
        errorTitle = modaltest::itemText(dialog, hostresources::kErrorTitle);
        modaltest::clickItem(dialog, IDOK);
      }};
  // The step only sets the flag; the timer raises the error within about 20 ms, and errorDialog
  // then answers the box.
  const int exitCode = run({logIn(), moduleWindow([&](HWND) {
                              moduleUp = true;
                              raiseFatal = true;
                            }),
                            errorDialog});
  // For a run in which the callback did not get to stop the timer; stopping it a second time
  // merely fails.
  KillTimer(nullptr, timer);
  EXPECT_TRUE(moduleUp);
  EXPECT_EQ(errorTitle, fatalTitle);
  // A fatal end has its own exit code, distinct from that of an ordinary close.
  EXPECT_EQ(exitCode, launcherExitFatal);
  EXPECT_EQ(moduleDialog(), nullptr) << "the module was not stopped";
  EXPECT_FALSE(libraryLoaded());
  EXPECT_STREQ(modulePrefix, "JXVA");
}

// The exit code tells a login given up at the start from a launcher that ran and was closed.
TEST_F(LauncherRun, ALoginThatIsNotCompletedStartsNothing) {
  const int exitCode = run({cancelLogin()});
  EXPECT_EQ(exitCode, launcherExitNoLogin);
  EXPECT_FALSE(libraryLoaded());
  // Neither a module nor a terminal log may be left behind by the abandoned login.
  EXPECT_FALSE(fs::exists(terminalLogPath()));
  EXPECT_EQ(launcherWindow(), nullptr);
}

TEST_F(LauncherRun, ALibraryThatDoesNotLoadIsToldAndTheLauncherStaysOpen) {
  std::string boxText;
  bool launcherStayed = false;
  LaunchOptions options;
  // A library name with no file behind it; the module's code and number keep their defaults.
  options.library = "EW99.so";
  const int exitCode = run({logIn(),
                            messageBox(moduleNotLoadedCaption, boxText),
                            {[](HWND window) { return window == launcherWindow(); },
                             [&](HWND launcher) {
                               // The failed start must leave no item in the Window menu, and the
                               // launcher must still be usable after the box.
                               launcherStayed = IsWindowVisible(launcher) != FALSE && moduleItems().empty();
                               // Leaves through the launcher's exit command instead of WM_CLOSE;
                               // both must give the same exit code.
                               PostMessage(launcher, WM_COMMAND, exitCommand, 0);
                             }}},
                           options);
  // The box names the full path, made from the programs folder and the library name, not just the
  // name given in the options.
  EXPECT_EQ(boxText, "The module library " + programsFolder() + "EW99.so could not be loaded.");
  EXPECT_TRUE(launcherStayed);
  EXPECT_EQ(exitCode, launcherExitClosed);
}

TEST_F(LauncherRun, StartingTheRunningModuleAgainReachesItWithoutASecondItem) {
  Items afterSecondStart;
  int dialogsAfterSecondStart = 0;
  const int exitCode = run({logIn(), moduleWindow([&](HWND) {
                              // Sent, not posted: the command has been handled when the call
                              // returns, so the menu and the windows read next already show the
                              // effect of the second start.
                              SendMessage(launcherWindow(), WM_COMMAND, startModuleCommand, 0);
                              afterSecondStart = moduleItems();
                              // Counts the top-level windows that hold the module's tab control.
                              // The callback captures nothing, so the counter's address travels
                              // through the LPARAM.
                              EnumWindows(
                                  [](HWND window, LPARAM count) -> BOOL {
                                    if (GetDlgItem(window, ew06TabControl) != nullptr) ++*reinterpret_cast<int*>(count);
                                    return TRUE;
                                  },
                                  reinterpret_cast<LPARAM>(&dialogsAfterSecondStart));
                              PostMessage(launcherWindow(), WM_CLOSE, 0, 0);
                            })});
  EXPECT_EQ(afterSecondStart, paperW2sItem);
  // One dialog and one menu item: the second start reached the running module and did not make
  // another.
  EXPECT_EQ(dialogsAfterSecondStart, 1);
  EXPECT_EQ(exitCode, launcherExitClosed);
  EXPECT_FALSE(libraryLoaded()) << "the second start's reference was kept";
}

TEST_F(LauncherRun, LoggingInAgainAndExitingTheLoginClosesTheLauncherAndItsModule) {
  bool moduleUp = false;
  const int exitCode = run({logIn(), moduleWindow([&](HWND) {
                              moduleUp = true;
                              // Asks for a new login while the module runs; the cancelLogin step
                              // then answers the login that comes up.
                              PostMessage(launcherWindow(), WM_COMMAND, logInAgainCommand, 0);
                            }),
                            cancelLogin()});
  EXPECT_TRUE(moduleUp);
  // A login cancelled here counts as closing a running launcher, so the code is launcherExitClosed
  // and not the launcherExitNoLogin of a first login given up.
  EXPECT_EQ(exitCode, launcherExitClosed);
  EXPECT_FALSE(libraryLoaded());
  EXPECT_FALSE(fs::exists(terminalLogPath()));
}

TEST_F(LauncherRun, LoggingInAgainStartsAFreshLogAndKeepsTheModuleRunning) {
  std::uintmax_t logSizeBefore = 0;
  bool freshLog = false;
  Items itemsAfter;
  const int exitCode = run({logIn(),
                            moduleWindow([&](HWND) {
                              // Taken before the new login is asked for, while the log still holds
                              // the module's slot.
                              logSizeBefore = fs::file_size(terminalLogPath());
                              PostMessage(launcherWindow(), WM_COMMAND, logInAgainCommand, 0);
                            }),
                            logIn(),
                            {[](HWND) { return true; },
                             [&](HWND) {
                               // The header alone: the running module is not written again.
                               freshLog = eventually([&] {
                                 // The file may be missing for a moment while the log is made
                                 // anew. With the error code the call does not throw; it returns
                                 // the largest value, which differs from the header's size, and
                                 // the wait goes on.
                                 std::error_code error;
                                 return fs::file_size(terminalLogPath(), error) == sizeof(TerminalLogHeader);
                               });
                               // The fresh log does not list the module, yet the menu still must:
                               // the module keeps running through the login.
                               itemsAfter = moduleItems();
                               PostMessage(launcherWindow(), WM_CLOSE, 0, 0);
                             }}});
  // Two records long, since the header fills a whole record of its own ahead of the one module.
  EXPECT_EQ(logSizeBefore, 2 * sizeof(DllRecord)) << "the header's record and the module's slot";
  EXPECT_TRUE(freshLog);
  EXPECT_EQ(itemsAfter, paperW2sItem);
  EXPECT_EQ(exitCode, launcherExitClosed);
  EXPECT_FALSE(libraryLoaded());
}

// The login as a macro's first steps.
constexpr char macroLogin[] =
    "window \"HVT-Jexmoor Login\"\n"
    "click 1002\n"
    "type ANN\n"
    "click 1007\n"
    "type SECRET\n"
    "key Enter\n"
    "idle\n";

// No steps are handed to run: the script does the login and the menu choice, and the launcher has
// to close by itself when the script ends.
TEST_F(LauncherRun, AMacroLogsInDrivesTheModuleAndTheLauncherClosesAtItsEnd) {
  std::string script = macroLogin;
  script.append("menu \"Window > Paper W2s\" in HVT-Jexmoor\n");
  script.append("save window launcher.png in HVT-Jexmoor\n");
  // The script names its picture without a folder; the checks below look for it beside the macro
  // file.
  testsupport::writeFile(folder() + "session.mac", script);
  LaunchOptions options;
  options.macroFile = folder() + "session.mac";
  const int exitCode = run({}, options);
  EXPECT_EQ(exitCode, launcherExitClosed);
  EXPECT_EQ(logintest::nameOf(sessionLogin), "ANN     ");
  ASSERT_TRUE(fs::exists(folder() + "launcher.png"));
  // A PNG file starts with the byte 0x89 and the letters PNG. The escape ends before the P, which
  // is no hexadecimal digit, so the literal is four bytes long.
  EXPECT_EQ(testsupport::readFile(folder() + "launcher.png").substr(0, 4), "\x89PNG");
  EXPECT_FALSE(libraryLoaded());
  EXPECT_EQ(launcherWindow(), nullptr);
}

// The same session as above, but in a process of its own, so the executable's argument handling,
// exit code and output streams take part.
TEST_F(LauncherRun, TheLauncherProgramPlaysAWholeSessionHeadless) {
  std::string script = macroLogin;
  script.append("menu \"Window > Paper W2s\" in HVT-Jexmoor\n");
  script.append("save window launcher.png in HVT-Jexmoor\n");
  script.append("echo session played\n");
  testsupport::writeFile(folder() + "session.mac", script);
  // The program's captured output gets its own folder, apart from the one that holds the macro and
  // its picture.
  testsupport::TempDir output;
  const Finished finished = runLauncherProgram({"--macro", folder() + "session.mac", "EW06", "JXEW", "6"}, output);
  EXPECT_EQ(finished.exitCode, launcherExitClosed) << finished.errors;
  // The echo step's line must be the whole of standard output; anything else the launcher printed
  // there would fail this.
  EXPECT_EQ(finished.out, "session played\n");
  EXPECT_EQ(testsupport::readFile(folder() + "launcher.png").substr(0, 4), "\x89PNG");
  EXPECT_FALSE(fs::exists(terminalLogPath()));
}

struct FailingMacro {
  std::string script;
  std::string reason;
};

// Fails once before the login and once after it, so that the launcher is ended in both states.
TEST_F(LauncherRun, AFailingMacroEndsTheLauncherWithItsReason) {
  const FailingMacro macros[] = {
      {"clik OK\n", "line 1: unknown step \"clik\""},
      {std::string(macroLogin) + "click 4242\n", "line 8: no control 4242"},
  };
  for (const FailingMacro& macro : macros) {
    // Both rounds use the same file name; the second script replaces the first.
    testsupport::writeFile(folder() + "failing.mac", macro.script);
    LaunchOptions options;
    options.macroFile = folder() + "failing.mac";
    ::testing::internal::CaptureStderr();
    const int exitCode = run({}, options);
    // Ends the capture that was begun before run; it has to end in each round, as googletest
    // allows one capture of a stream at a time.
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, launcherExitMacroFailed) << macro.reason;
    // The message starts with the macro file's path, then gives the line and the cause.
    EXPECT_NE(errors.find(options.macroFile + ": " + macro.reason), std::string::npos) << errors;
    EXPECT_FALSE(libraryLoaded()) << macro.reason;
    EXPECT_EQ(launcherWindow(), nullptr) << macro.reason;
  }
}

TEST_F(LauncherRun, AMacrosIdleStepWaitsForTheJobOfARunningModule) {
  LaunchOptions options = prepareStandIn();
  fs::remove(standInFile(".release"));
  testsupport::writeFile(standInFile(".job"), "");
  std::string script = macroLogin;
  script.append("save window launcher.png in HVT-Jexmoor\n");
  testsupport::writeFile(folder() + "job.mac", script);
  options.macroFile = folder() + "job.mac";
  // The job ends a while after the module started it; the picture must not be taken before.
  bool jobStarted = false;
  // Starts as the failing value, so the test cannot pass unless the thread has really looked.
  bool savedDuringJob = true;
  // A second thread is needed because run holds this one until the launcher has ended.
  std::thread jobEnd([&] {
    // The half second below counts from the start of the module's dialog, not from the start of
    // the test, so a slow login does not use it up.
    jobStarted = eventually([&] {
      const std::vector<std::string> calls = standInCalls();
      return std::find(calls.begin(), calls.end(), "startDialog") != calls.end();
    });
    // Gives a launcher that does not wait for the job enough time to take the picture and be
    // caught.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Looked at before the release is written; afterwards the picture may rightly appear at any
    // moment.
    savedDuringJob = fs::exists(folder() + "launcher.png");
    // Written even when the module was not seen to start, so that a job still waiting for it can
    // end and run can return.
    testsupport::writeFile(standInFile(".release"), "");
  });
  const int exitCode = run({}, options);
  // Joined before the two flags are read: they are plain bools written by the other thread, and
  // the join orders the reads after the writes.
  jobEnd.join();
  EXPECT_TRUE(jobStarted);
  EXPECT_FALSE(savedDuringJob) << "the idle step did not wait for the module's job";
  EXPECT_TRUE(fs::exists(folder() + "launcher.png"));
  EXPECT_EQ(exitCode, launcherExitClosed);
}

TEST_F(LauncherRun, AFailingMacroStopsAModuleThatRefusesToClose) {
  LaunchOptions options = prepareStandIn(1);
  testsupport::writeFile(folder() + "failing.mac", std::string(macroLogin) + "click 4242\n");
  options.macroFile = folder() + "failing.mac";
  ::testing::internal::CaptureStderr();
  const int exitCode = run({}, options);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, launcherExitMacroFailed);
  EXPECT_NE(errors.find(options.macroFile + ": line 8: no control 4242"), std::string::npos) << errors;
  std::vector<std::string> asked = standInCalls();
  asked.erase(std::remove_if(asked.begin(), asked.end(),
                             [](const std::string& call) { return call != "kill" && call != "forceKill"; }),
              asked.end());
  // The module is asked once and, after its refusal, stopped by force; with no steps in this run,
  // a box would keep the launcher waiting.
  EXPECT_EQ(asked, (std::vector<std::string>{"kill", "forceKill"})) << "no one is there to answer Unfinished Task";
  EXPECT_EQ(launcherWindow(), nullptr);
}

TEST_F(LauncherRun, AMacroWhoseLoginIsCancelledEndsWithTheLoginsCode) {
  // Escape cancels the login window, and the idle step after it is left to a launcher that is
  // already ending.
  testsupport::writeFile(folder() + "cancel.mac", "window \"HVT-Jexmoor Login\"\nkey Escape\nidle\n");
  LaunchOptions options;
  options.macroFile = folder() + "cancel.mac";
  ::testing::internal::CaptureStderr();
  const int exitCode = run({}, options);
  ::testing::internal::GetCapturedStderr();
  // A cancelled login is not a failed macro, so the code is the one a cancelled login gives
  // without a macro.
  EXPECT_EQ(exitCode, launcherExitNoLogin);
  EXPECT_FALSE(libraryLoaded());
  EXPECT_EQ(launcherWindow(), nullptr);
}

// Clicks the window's client area where the other window does not cover it.
void clickUncovered(HWND window, HWND other) {
  RECT client{};
  GetClientRect(window, &client);
  RECT covered{};
  GetWindowRect(other, &covered);
  // Tries points on a grid of 8 pixels, beginning 2 pixels inside the client area: a client 20
  // wide gives x = 2, 10 and 18. Uncovered strips narrower than the grid can be missed.
  for (int y = client.top + 2; y < client.bottom; y += 8) {
    for (int x = client.left + 2; x < client.right; x += 8) {
      POINT point{x, y};
      // The other window's rectangle is in screen coordinates, so the point is converted before
      // the two are compared.
      ClientToScreen(window, &point);
      if (PtInRect(&covered, point)) continue;
      platform::testinput::click(point);
      // The click must have been handled before the caller looks at which window is in front.
      platform::testinput::waitUntilIdle();
      return;
    }
  }
  // Marks the test as failed but does not stop it; the caller goes on without a click having been
  // made.
  ADD_FAILURE() << "the window is covered whole";
}

TEST_F(LauncherRun, TheWindowMenuBringsTheModuleForwardAndSwitchesToolTips) {
  bool launcherInFront = false;
  bool moduleCameForward = false;
  UINT checkBefore = 0;
  UINT checkAfter = 0;
  // Starts as true, so the false expected at the end must come from the reading made after the
  // switch.
  bool tipsAfter = true;
  const int exitCode = run({logIn(), moduleWindow([&](HWND dialog) {
                              HWND launcher = launcherWindow();
                              checkBefore = GetMenuState(GetMenu(launcher), tooltipsCommand, MF_BYCOMMAND);
                              // Sent, so that the menu's check mark and the setting have changed
                              // before they are read.
                              SendMessage(launcher, WM_COMMAND, tooltipsCommand, 0);
                              checkAfter = GetMenuState(GetMenu(launcher), tooltipsCommand, MF_BYCOMMAND);
                              tipsAfter = jexDialog::tooltipsEnabled();
                              // With the launcher in front, its Window menu item brings the module forward.
                              clickUncovered(launcher, dialog);
                              // Confirmed first: had the module stayed in front all along, its
                              // coming forward below would prove nothing.
                              launcherInFront = eventually([&] { return GetForegroundWindow() == launcher; });
                              // The command of the first module's item, the same number as in
                              // paperW2sItem.
                              PostMessage(launcher, WM_COMMAND, moduleCommandBase + 1, 0);
                              moduleCameForward = eventually([&] { return GetForegroundWindow() == dialog; });
                              PostMessage(launcher, WM_CLOSE, 0, 0);
                            })});
  EXPECT_EQ(exitCode, launcherExitClosed);
  EXPECT_TRUE(launcherInFront);
  EXPECT_TRUE(moduleCameForward);
  // No UseTooltips value: tips are on and the item checked; the item switches them off.
  EXPECT_EQ(checkBefore & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // GetMenuState returns several flags together, so the check mark is masked out and the item's
  // other states do not matter.
  EXPECT_EQ(checkAfter & MF_CHECKED, 0u);
  EXPECT_FALSE(tipsAfter);
}

}  // namespace
