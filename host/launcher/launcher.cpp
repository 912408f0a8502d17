/*
 * Runs the launcher from its arguments to an exit code. launcherMain answers help and usage errors
 * itself and passes only a good command line to runLauncher, which sets up the thread, hooks and
 * window, starts the session or macro, and then pumps messages. Teardown relies on scope: the
 * window is declared after the application thread object, so it is destroyed first.
 */
#include "host/launcher/launcher.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/launcher/launcherhooks.h"
#include "host/launcher/launcherresources.h"
#include "host/launcher/launcherwindow.h"
#include "platform/core/thread.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"

namespace {

// The calling thread as the application's thread while the launcher runs; at the end the launcher's
// resources leave the chain too.
class ApplicationThread {
 public:
  ApplicationThread() {
    // The thread object is a member, so the framework must not delete it when its run ends.
    thread_.m_bAutoDelete = FALSE;
    platform::attachWinThread(&thread_);
  }
  ~ApplicationThread() {
    thread_.m_pMainWnd = nullptr;
    platform::attachWinThread(nullptr);
    unregisterLauncherResources();
  }
  ApplicationThread(const ApplicationThread&) = delete;
  ApplicationThread& operator=(const ApplicationThread&) = delete;

  CWinThread& thread() { return thread_; }

 private:
  CWinThread thread_;
};

// Takes away a WM_QUIT the main window's destruction posted when no loop ran to take it.
void dropQuitMessage() {
  MSG message;
  while (::PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

}  // namespace

int runLauncher(const LaunchOptions& options) {
  ApplicationThread application;
  // Returning early still runs the ApplicationThread destructor, which detaches the thread and
  // unregisters the resources.
  if (!installLauncherHooks()) return launcherExitNoWindow;
  LauncherWindow window(options);
  if (!window.create()) return launcherExitNoWindow;
  application.thread().m_pMainWnd = &window;
  if (options.macroFile.empty()) {
    window.startSession();
  } else {
    window.playMacroWhenRunning();
  }
  // The window may already be gone when the session start returns; the loop is then skipped and
  // the exit code is still read below.
  if (::IsWindow(window.m_hWnd)) application.thread().Run();
  if (::IsWindow(window.m_hWnd)) window.DestroyWindow();
  window.endSession();
  // A WM_QUIT left in the queue would end the next message loop on this thread at once, for
  // example when the launcher runs again in the same process.
  dropQuitMessage();
  return window.exitCode();
}

int launcherMain(int argc, char** argv) {
  const std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : "launcher";
  // With argc 0 both ends of the range are argv, giving an empty list.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedCommandLine parsed = parseCommandLine(arguments);
  switch (parsed.outcome) {
    case ParsedCommandLine::Outcome::help:
      std::fputs(launcherUsage(program).c_str(), stdout);
      return launcherExitClosed;
    case ParsedCommandLine::Outcome::bad:
      std::fprintf(stderr, "%s: %s\n", program.c_str(), parsed.error.c_str());
      std::fputs(launcherUsage(program).c_str(), stderr);
      return launcherExitUsage;
    case ParsedCommandLine::Outcome::run:
      break;
  }
  return runLauncher(parsed.options);
}
