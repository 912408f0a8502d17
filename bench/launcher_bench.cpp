// The launcher's start until the module's dialog shows, beside the platform showing one empty dialog.
//
// BM_LauncherToModuleDialog runs the launcher in this process (runLauncher, as the launcher program's main
// does) on a suite written once with suitegen: the framework's messages, the demo suite's files that the
// module's pages read and the module's layouts, the terminal configuration, the application table, a users
// file with security on and the real EW06.so in the programs folder. A user
// thread answers the login as a person would (clicks the name and password edits, types, presses Enter)
// and watches for the module's main dialog (the window holding the W-2 module's tab control) to be visible;
// the time is from runLauncher's call to that moment. The user then closes the launcher, untimed, which
// unloads EW06.so again, so each start loads it afresh. Counters split the time: until the login shows,
// the user's typing, and from Enter to the module's dialog (the password check, the terminal log, the
// library's load and the module's start).
//
// BM_EmptyDialog is the floor: the platform creating one dialog of an in-memory template without controls
// and showing it (CreateIndirect, ShowWindow, UpdateWindow), then destroying it, untimed.
//
// Headless: the platform's display without X, as the tests run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "EW06/ew06resources.h"
#include "host/launcher/launcher.h"
#include "host/launcher/launcherhooks.h"
#include "host/launcher/launcherwindow.h"
#include "host/resources/hostresources.h"
#include "platform/win/dialog.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testinput.h"
#include "platform/win/window.h"
#include "tools/suitegen/description.h"
#include "tools/suitegen/machine/barcodecontrolcommand.h"
#include "tools/suitegen/messagefile.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace input = platform::testinput;

constexpr char loginCaption[] = "HVT-Jexmoor Login";
constexpr char userName[] = "ANN";
constexpr char userPassword[] = "SECRET";
constexpr auto pollPause = std::chrono::microseconds(100);
constexpr auto giveUpAfter = std::chrono::seconds(30);

constexpr char suiteDescription[] =
    "config AFILES/JXCONFIG.DAT terminals 4\n"
    "  terminal 3\n"
    "applications AFILES/JXAPPLTB.DAT\n"
    "  module \"JXEW\" company \"01\"\n"
    "users AFILES/JXSYSTEM.DAT security on\n"
    "  user ANN \"SECRET\" level 5\n"
    "    special none\n"
    "    rights JXEW 00\n"
    "      grant 6 1\n";

void fail(const char* what) {
  std::fprintf(stderr, "launcher bench: %s\n", what);
  std::exit(1);
}

void writeSuite(const std::string& description, const std::filesystem::path& folder, bool fromFile) {
  suitegen::Suite suite;
  if (fromFile) {
    suite.addDescriptionFile(description);
  } else {
    suite.addDescription(description, "launcher bench");
  }
  if (!suite.ok()) fail("the suite's description has errors");
  suite.write(folder);
}

// The suite's folder, removed at exit.
std::string suiteRoot;
void removeSuite() { std::filesystem::remove_all(suiteRoot); }

// The folders the configuration names, the display, the registry hives and the barcode control's
// registration, all in the suite's folder.
void configureProcess() {
  setenv("PLATFORM_DISPLAY", "headless", 1);
  unsetenv("DISPLAY");
  for (const char* hive : {"PLATFORM_REGISTRY_HKCU", "PLATFORM_REGISTRY_HKLM", "PLATFORM_REGISTRY_HKCR"}) {
    setenv(hive, (suiteRoot + "/" + hive + ".reg").c_str(), 1);
  }
  const struct {
    const char* key;
    const char* folder;
  } folders[] = {{"AUSER", "/AUSER/"}, {"AFILES", "/AFILES/"}, {"APROGS", "/programs/"}};
  for (const auto& entry : folders) {
    std::filesystem::create_directories(suiteRoot + entry.folder);
    setenv(entry.key, (suiteRoot + entry.folder).c_str(), 1);
  }
  setenv("TERMNO", "3", 1);
  std::ostringstream out;
  std::ostringstream errors;
  if (suitegen::barcodeControlCommand({}, out, errors) != 0) fail("the barcode control was not registered");
}

// Once per process: the suite written and EW06.so copied into its programs folder.
void setUp() {
  if (!suiteRoot.empty()) return;
  char pattern[] = "/tmp/launcherbench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) fail("no temporary folder");
  suiteRoot = pattern;
  std::atexit(removeSuite);
  configureProcess();
  writeSuite(suitegen::frameworkMessagesSource().string(), suiteRoot + "/AFILES/", true);
  // What the module's pages read; the tables of the description above are written over the demo's.
  const std::filesystem::path suitegenFolder = std::filesystem::path(__FILE__).parent_path() / "../tools/suitegen";
  writeSuite((suitegenFolder / "demo/demo.sgd").string(), suiteRoot, true);
  writeSuite((suitegenFolder / "payroll/w2forms.sgd").string(), suiteRoot, true);
  writeSuite(suiteDescription, suiteRoot, false);
  std::filesystem::copy_file(EW06_LIBRARY_PATH, suiteRoot + "/programs/EW06.so");
}

// Polls until `found` answers a window; null after giveUpAfter.
template <class Find>
HWND waitFor(Find found) {
  const auto deadline = Clock::now() + giveUpAfter;
  while (Clock::now() < deadline) {
    if (HWND window = found()) return window;
    std::this_thread::sleep_for(pollPause);
  }
  return nullptr;
}

HWND visibleLogin() {
  HWND login = input::findWindowByText(loginCaption);
  return login != nullptr && IsWindowVisible(login) != FALSE ? login : nullptr;
}

HWND visibleModuleDialog() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM result) -> BOOL {
        if (IsWindowVisible(window) == FALSE || GetDlgItem(window, ew06TabControl) == nullptr) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// What the user saw of one start, as times since the start.
struct Start {
  Clock::time_point loginShown;
  Clock::time_point loginAnswered;
  Clock::time_point moduleShown;
  bool ok = false;
};

// Answers the login, waits for the module's dialog, then closes the launcher.
void playUser(Start& start) {
  HWND login = waitFor(visibleLogin);
  if (login == nullptr) return;
  start.loginShown = Clock::now();
  input::clickWindow(GetDlgItem(login, hostresources::kLoginNameEdit));
  input::typeText(userName);
  input::clickWindow(GetDlgItem(login, hostresources::kLoginPasswordEdit));
  input::typeText(userPassword);
  input::pressKey(VK_RETURN);
  start.loginAnswered = Clock::now();
  HWND module = waitFor(visibleModuleDialog);
  start.moduleShown = Clock::now();
  start.ok = module != nullptr;
  if (HWND launcher = waitFor([] { return input::findWindowByText(launcherProgramName); })) {
    PostMessage(launcher, WM_CLOSE, 0, 0);
  }
}

double milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

void BM_LauncherToModuleDialog(benchmark::State& state) {
  setUp();
  double toLogin = 0;
  double typing = 0;
  double enterToModule = 0;
  for (auto _ : state) {
    Start start;
    std::thread user(playUser, std::ref(start));
    const Clock::time_point began = Clock::now();
    const int exitCode = runLauncher(LaunchOptions{});
    user.join();
    if (!start.ok || exitCode != launcherExitClosed) {
      state.SkipWithError("the module's dialog did not show, or the launcher did not close");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(start.moduleShown - began).count());
    toLogin += milliseconds(start.loginShown - began);
    typing += milliseconds(start.loginAnswered - start.loginShown);
    enterToModule += milliseconds(start.moduleShown - start.loginAnswered);
  }
  state.counters["to_login_ms"] = benchmark::Counter(toLogin, benchmark::Counter::kAvgIterations);
  state.counters["typing_ms"] = benchmark::Counter(typing, benchmark::Counter::kAvgIterations);
  state.counters["enter_to_module_ms"] = benchmark::Counter(enterToModule, benchmark::Counter::kAvgIterations);
}

// A dialog of the default style without controls.
constexpr platform::DialogTemplate kEmptyDialog{.cx = 160, .cy = 60, .caption = "Empty"};

void BM_EmptyDialog(benchmark::State& state) {
  setUp();
  for (auto _ : state) {
    CDialog dialog;
    const Clock::time_point began = Clock::now();
    if (!dialog.CreateIndirect(&kEmptyDialog)) {
      state.SkipWithError("the dialog was not created");
      break;
    }
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();
    const Clock::time_point shown = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(shown - began).count());
    dialog.DestroyWindow();
  }
}

BENCHMARK(BM_LauncherToModuleDialog)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EmptyDialog)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
