// The round trip of a background job: startProcess until the starting dialog has handled WM_RUN_FINISHED. The
// job itself only calls endProcess, so what is measured is the runner: the disable sent to the dialog, the
// worker thread's start and end, the two posted messages and their dispatch, the finish handler's join of
// the worker; with the wait dialog also its creation and destruction; in place (IN_HOUSE) no thread at all.
// A platform thread started and joined alone is the floor of the worker's round trip.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "brimla/data/datahooks.h"
#include "brimla/dialog/dialoghooks.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/jobs.h"
#include "host/resources/hostresources.h"
#include "platform/win/msgqueue.h"

namespace {

constexpr platform::DialogControl kControls[] = {
    platform::pushButton("Print", IDOK, {7, 7, 50, 14}, WS_TABSTOP),
};

constexpr platform::DialogTemplate kTemplate{.id = 0,
                                             .name = nullptr,
                                             .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                             .exStyle = 0,
                                             .x = 0,
                                             .y = 0,
                                             .cx = 160,
                                             .cy = 60,
                                             .caption = "W-2 Forms",
                                             .fontFace = "MS Sans Serif",
                                             .pointSize = 8,
                                             .controls = kControls};

// The process's display, registry and hooks, set once; the registry files go at exit.
class BenchSetting {
 public:
  BenchSetting() {
    char pattern[] = "/tmp/jobbench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      std::fprintf(stderr, "job bench: no temporary folder\n");
      std::exit(1);
    }
    path_ = pattern;
    setenv("PLATFORM_DISPLAY", "headless", 1);
    for (const char* hive : {"PLATFORM_REGISTRY_HKCU", "PLATFORM_REGISTRY_HKLM", "PLATFORM_REGISTRY_HKCR"}) {
      setenv(hive, (path_ + "/" + hive + ".reg").c_str(), 1);
    }
    installDataHooks();
    installDialogHooks();
    hostresources::registerHostResources();
  }
  ~BenchSetting() { std::filesystem::remove_all(path_); }
  BenchSetting(const BenchSetting&) = delete;
  BenchSetting& operator=(const BenchSetting&) = delete;

 private:
  std::string path_;
};

void setUp() { static BenchSetting setting; }

// The starting dialog: its finish handler joins the worker, as a report run's does.
class StartingDialog : public jexDialog {
 public:
  StartingDialog() : jexDialog(UINT{0}, nullptr) {
    if (!CreateIndirect(&kTemplate)) std::abort();
    ShowWindow(SW_SHOW);
  }
  ~StartingDialog() override { DestroyWindow(); }
  bool finished = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_RUN_FINISHED) return jexDialog::WindowProc(message, wParam, lParam);
    if (jobFinishWanted()) closeWorkerThread();
    finished = true;
    return 0;
  }
};

DWORD emptyJob(LPVOID) {
  endProcess(WM_RUN_FINISHED, false);
  return 0;
}

void roundTrips(benchmark::State& state, const char* waitText, bool inHouse) {
  setUp();
  if (inHouse) {
    setenv("IN_HOUSE", "Y", 1);
  } else {
    unsetenv("IN_HOUSE");
  }
  StartingDialog dialog;
  for (auto _ : state) {
    dialog.finished = false;
    startProcess(&dialog, waitText, true, emptyJob, false);
    MSG message{};
    while (!dialog.finished && ::GetMessage(&message, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&message);
      ::DispatchMessage(&message);
    }
    if (!dialog.finished) state.SkipWithError("the finish never came");
  }
  unsetenv("IN_HOUSE");
}

DWORD emptyThread(LPVOID) { return 0; }

// The floor of a worker round trip: a platform thread started and joined, without windows or messages.
void BM_ThreadStartAndJoin(benchmark::State& state) {
  for (auto _ : state) {
    HANDLE thread = ::CreateThread(nullptr, 0, emptyThread, nullptr, 0, nullptr);
    if (thread == nullptr || ::WaitForSingleObject(thread, INFINITE) != WAIT_OBJECT_0) {
      state.SkipWithError("no thread");
    }
    ::CloseHandle(thread);
  }
}

void BM_JobOnAWorker(benchmark::State& state) { roundTrips(state, nullptr, false); }
void BM_JobOnAWorkerWithTheWaitDialog(benchmark::State& state) { roundTrips(state, "", false); }
void BM_JobInPlace(benchmark::State& state) { roundTrips(state, nullptr, true); }

BENCHMARK(BM_ThreadStartAndJoin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JobOnAWorker)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JobOnAWorkerWithTheWaitDialog)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JobInPlace)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
