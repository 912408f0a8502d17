// The launcher's main window: the application's main window (AfxGetMainWnd) with the menu bar the module
// manager fills (launcherresources.h), and the launcher's side of the module protocol.
//
//   - WM_MODULE_CLOSED (wParam the module's prefix text, which lies in the module's library, lParam its
//     program number): the code (four characters) and number are read first, then the registered module of
//     that code and number is asked to stop and unloaded (DllManager::OnDllDone), or, once the launcher is
//     ending, unloaded without asking (dropModule). A message naming no registered module is ignored.
//   - Closing (WM_CLOSE, File Exit): every module is asked to stop (killAll). A refusal shows "There is an
//     unfinished task.\nPlease wait until the task is complete" ("Unfinished Task") and the launcher stays;
//     otherwise the window is destroyed once the last module has reported its close.
//   - WM_FATAL_ERROR (a fatal message of the launcher's own framework): every module is stopped at once
//     (forceKillAll) and the window is destroyed once they have reported their closes, or after
//     stopWaitMilliseconds when one does not.
//   - The window's destruction posts WM_QUIT with exitCode().
//   - Commands: a module item 32900 + n brings the n-th module forward (showModule), Show All Modules each of
//     them; Use Tool Tips switches the user's UseTooltips value ("Y" or "N") and its check mark; Log In Again
//     logs in anew (reinit, which closes the launcher when the login is cancelled); Start Module loads the
//     library of the command line and starts it; About shows the launcher's name and version.
//
// The window owns the process's one DllManager (dllManager) from startSession to endSession.
// Threads: the launcher's window thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "host/launcher/commandline.h"
#include "platform/win/cwnd.h"

inline constexpr UINT WM_MODULE_CLOSED = 0x807D;

// The launcher's exit codes.
inline constexpr int launcherExitClosed = 0;
inline constexpr int launcherExitNoLogin = 1;
inline constexpr int launcherExitUsage = 2;
inline constexpr int launcherExitFatal = 3;
inline constexpr int launcherExitNoWindow = 4;
inline constexpr int launcherExitMacroFailed = 5;

inline constexpr UINT stopWaitMilliseconds = 20000;

// The message and caption shown when the library cannot be loaded.
inline constexpr char moduleNotLoadedCaption[] = "Module Not Started";

class DllManager;

class LauncherWindow : public CWnd {
 public:
  explicit LauncherWindow(LaunchOptions options);
  ~LauncherWindow() override;
  LauncherWindow(const LauncherWindow&) = delete;
  LauncherWindow& operator=(const LauncherWindow&) = delete;

  // Creates the window, hidden, with its menu bar; false when it cannot.
  bool create();
  // Creates the module manager, which logs the user in and starts the terminal log; then shows the window
  // and starts the command line's module. A login that is not completed sets launcherExitNoLogin and
  // destroys the window.
  void startSession();
  // Destroys the module manager (which deletes the terminal log); the window's end does it too.
  void endSession();
  // Plays the command line's macro from the message loop: the session starts inside the playing, so the
  // script's first steps answer the login. Its idle steps wait for the modules' jobs too: a job runs while
  // a thread that a registered module's library started is alive. Once the script has ended the launcher
  // closes as File Exit does. A failing script prints "<script>: <reason>" on stderr and ends the launcher
  // with launcherExitMacroFailed (unless the launcher was already ending with another code): the modules
  // are asked to stop (killAll) and, when one refuses, stopped at once (forceKillAll), as nobody is there
  // to answer "Unfinished Task".
  void playMacroWhenRunning();
  // Loads the command line's library from the programs folder and starts it (startModule); a library that
  // does not load shows "The module library <path> could not be loaded." and starts nothing.
  void startConfiguredModule();

  int exitCode() const { return exitCode_; }
  // Whether closing or a fatal stop is under way.
  bool ending() const { return ending_ != Ending::no; }

 protected:
  LRESULT OnModuleClosed(WPARAM prefix, LPARAM number);
  LRESULT OnFatalError(WPARAM, LPARAM);
  LRESULT OnPlayMacro(WPARAM, LPARAM);
  LRESULT OnStartSession(WPARAM, LPARAM);
  LRESULT OnModuleJobs(WPARAM, LPARAM);
  void OnClose();
  void OnDestroy();
  void OnTimer(UINT_PTR id);
  void OnShowModule(UINT command);
  void OnShowAllModules();
  void OnToggleTooltips();
  void OnLogInAgain();
  void OnStartModule();
  void OnAbout();
  void OnExit();
  DECLARE_MESSAGE_MAP()

 private:
  enum class Ending { no, closing, stopping };

  // Destroys the window when it is ending and no module is registered any more.
  void finishWhenModulesGone();
  // Stops every module at once (forceKillAll) and destroys the window once they are gone, or after
  // stopWaitMilliseconds.
  void stopEveryModule();
  // Closes after a failed macro: killAll, then stopEveryModule when a module refuses.
  void stopAfterFailedMacro();
  // The live threads of the registered modules' libraries: their jobs.
  int moduleThreadsRunning() const;
  void checkTooltipsItem(bool on);

  LaunchOptions options_;
  std::unique_ptr<DllManager> manager_;
  Ending ending_ = Ending::no;
  bool sessionStarted_ = false;
  int exitCode_ = launcherExitClosed;
};
