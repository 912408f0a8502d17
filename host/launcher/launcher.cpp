#include "host/launcher/launcher.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "brimla/module/dllmanager.h"
#include "host/launcher/launcherhooks.h"
#include "host/launcher/launcherresources.h"
#include "host/launcher/launcherwindow.h"
#include "platform/core/thread.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"

namespace {

// The calling thread as the application's thread while the launcher runs.
class ApplicationThread {
 public:
  ApplicationThread() {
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

int runStartedLauncher(ApplicationThread& application, LauncherWindow& window) {
  auto manager = std::make_unique<DllManager>();
  if (!::IsWindow(window.m_hWnd)) return window.exitCode();
  if (manager->startFailed != 0) return launcherExitNoLogin;
  window.ShowWindow(SW_SHOW);
  window.UpdateWindow();
  window.startConfiguredModule();
  application.thread().Run();
  return window.exitCode();
}

}  // namespace

int runLauncher(const LaunchOptions& options) {
  ApplicationThread application;
  if (!installLauncherHooks()) return launcherExitNoWindow;
  LauncherWindow window(options);
  if (!window.create()) return launcherExitNoWindow;
  application.thread().m_pMainWnd = &window;
  const int exitCode = runStartedLauncher(application, window);
  if (::IsWindow(window.m_hWnd)) window.DestroyWindow();
  dropQuitMessage();
  return exitCode;
}

int launcherMain(int argc, char** argv) {
  const std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : "launcher";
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
