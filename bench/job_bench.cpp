// The round trip of a background job: startProcess until the starting dialog has handled WM_RUN_FINISHED. The
// job itself only calls endProcess, so what is measured is the runner: the disable sent to the dialog, the
// worker thread's start and end, the two posted messages and their dispatch, the finish handler's join of
// the worker; with the wait dialog also its creation and destruction; in place (IN_HOUSE) no thread at all.
// A platform thread started and joined alone is the floor of the worker's round trip.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/windowedbench.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/jobs.h"
#include "platform/win/msgqueue.h"

namespace {

void setUp() { benchsupport::setUpWindows("jobbench"); }

// The starting dialog: its finish handler joins the worker, as a report run's does.
class StartingDialog : public jexDialog {
 public:
  StartingDialog() : jexDialog(UINT{0}, nullptr) {
    if (!CreateIndirect(&benchsupport::printDialogTemplate())) std::abort();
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
