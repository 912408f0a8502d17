/*
 * Runs the launcher's window by its messages, from creation through the session to the end of the
 * process's loop. startSession creates the module manager; the handlers reach it through
 * dllManager and test that for null, as messages can come without a session. Closing and stopping
 * set ending_, after which reported modules are dropped and finishWhenModulesGone destroys the
 * window once none is registered. OnDestroy posts exitCode_, so the code must be set before
 * anything that may destroy the window.
 */
#include "host/launcher/launcherwindow.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "brimla/data/moduleidentity.h"
#include "brimla/data/rights.h"
#include "brimla/data/stopmessages.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/jexmessbox.h"
#include "brimla/module/dllmanager.h"
#include "brimla/module/modulelibrary.h"
#include "host/launcher/launcherresources.h"
#include "host/macroplayer.h"
#include "platform/core/registry.h"
#include "platform/core/thread.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/menu.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"

namespace {

constexpr UINT_PTR stopTimer = 1;
constexpr UINT playMacroMessage = WM_APP + 1;
constexpr UINT startSessionMessage = WM_APP + 2;
constexpr UINT moduleJobsMessage = WM_APP + 3;
// With a base of 32900 the range runs from 32901 to 33899, modules 1 to 999.
constexpr UINT lastModuleCommand = moduleCommandBase + 999;
constexpr char tooltipsKey[] = "Software\\Halvertone Software\\WinJex";
constexpr int windowWidth = 640;
constexpr int windowHeight = 120;

// Without a manager the count is 0, so an ending launcher need not wait.
std::size_t registeredModules() { return dllManager != nullptr ? dllManager->modules.size() : 0; }

void writeTooltipsValue(bool on) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, tooltipsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  // Two bytes, the letter and its terminator; sizeof counts both, as REG_SZ data includes the
  // terminating null.
  const char value[] = {on ? 'Y' : 'N', '\0'};
  RegSetValueEx(key, "UseTooltips", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
  RegCloseKey(key);
}

}  // namespace

BEGIN_MESSAGE_MAP(LauncherWindow, CWnd)
ON_MESSAGE(WM_MODULE_CLOSED, OnModuleClosed)
ON_MESSAGE(WM_FATAL_ERROR, OnFatalError)
ON_MESSAGE(playMacroMessage, OnPlayMacro)
ON_MESSAGE(startSessionMessage, OnStartSession)
ON_MESSAGE(moduleJobsMessage, OnModuleJobs)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND_RANGE(moduleCommandBase + 1, lastModuleCommand, OnShowModule)
ON_COMMAND(showAllModulesCommand, OnShowAllModules)
ON_COMMAND(tooltipsCommand, OnToggleTooltips)
ON_COMMAND(logInAgainCommand, OnLogInAgain)
ON_COMMAND(startModuleCommand, OnStartModule)
ON_COMMAND(aboutCommand, OnAbout)
ON_COMMAND(exitCommand, OnExit)
END_MESSAGE_MAP()

LauncherWindow::LauncherWindow(LaunchOptions options) : options_(std::move(options)) {}

LauncherWindow::~LauncherWindow() {
  // Destroyed here, while this class's handlers and members still exist, and before the manager
  // goes.
  if (::IsWindow(m_hWnd)) DestroyWindow();
  endSession();
}

bool LauncherWindow::create() {
  HMENU menu = ::LoadMenu(launcherResourcesModule(), MAKEINTRESOURCE(launcherMenu));
  if (menu == nullptr) return false;
  const LPCSTR windowClass = AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_APPWORKSPACE));
  if (!CreateEx(0, windowClass, programName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, windowWidth,
                windowHeight, nullptr, menu)) {
    ::DestroyMenu(menu);
    return false;
  }
  checkTooltipsItem(jexDialog::tooltipsEnabled());
  return true;
}

void LauncherWindow::startSession() {
  // Set before the login, which runs inside the next line: OnPlayMacro reads it to tell whether a
  // session was ever begun.
  sessionStarted_ = true;
  manager_ = std::make_unique<DllManager>();
  if (!::IsWindow(m_hWnd)) return;  // ended during the login
  if (manager_->startFailed != 0) {
    // Set before DestroyWindow, because OnDestroy passes the code to PostQuitMessage.
    exitCode_ = launcherExitNoLogin;
    DestroyWindow();
    return;
  }
  ShowWindow(SW_SHOW);
  UpdateWindow();
  startConfiguredModule();
}

void LauncherWindow::endSession() { manager_.reset(); }

void LauncherWindow::playMacroWhenRunning() { PostMessage(playMacroMessage); }

LRESULT LauncherWindow::OnPlayMacro(WPARAM, LPARAM) {
  // Taken by the player's own loop, unless the script fails before it runs one.
  PostMessage(startSessionMessage);
  MacroOptions macro;
  // Asked on the player's thread; the module list is the window thread's, so the window answers.
  HWND window = m_hWnd;
  // SendMessage blocks the player's thread until the window thread has counted; a destroyed window
  // yields 0, so no job is reported.
  macro.jobRunning = [window] { return ::SendMessage(window, moduleJobsMessage, 0, 0) > 0; };
  std::string error;
  const bool played = playMacro(options_.macroFile.c_str(), error, macro);
  if (!played) {
    std::fprintf(stderr, "%s: %s\n", options_.macroFile.c_str(), error.c_str());
    // Replaces only the initial code: a fatal stop (3) during the script stays 3.
    if (exitCode_ == launcherExitClosed) exitCode_ = launcherExitMacroFailed;
  }
  // With an unreadable script no loop has run and sessionStarted_ is false: the code is 5 and
  // startSessionMessage is still queued, so OnStartSession destroys the window without a login.
  if (!::IsWindow(m_hWnd) || !sessionStarted_) return 0;
  if (played) {
    PostMessage(WM_CLOSE);
  } else {
    stopAfterFailedMacro();
  }
  return 0;
}

LRESULT LauncherWindow::OnStartSession(WPARAM, LPARAM) {
  if (exitCode_ == launcherExitMacroFailed) {
    DestroyWindow();
    return 0;
  }
  startSession();
  return 0;
}

LRESULT LauncherWindow::OnModuleJobs(WPARAM, LPARAM) { return moduleThreadsRunning(); }

int LauncherWindow::moduleThreadsRunning() const {
  if (dllManager == nullptr) return 0;
  int threads = 0;
  for (const LoadedModule& module : dllManager->modules) threads += platform::liveThreadsOf(module.handle);
  return threads;
}

void LauncherWindow::stopAfterFailedMacro() {
  // Nobody is there to answer "Unfinished Task": a module that refuses is stopped at once.
  if (ending_ != Ending::no) return;
  // A nonzero answer from killAll counts as a refusal.
  if (dllManager != nullptr && dllManager->killAll() != 0) {
    stopEveryModule();
    return;
  }
  ending_ = Ending::closing;
  finishWhenModulesGone();
}

void LauncherWindow::startConfiguredModule() {
  ModuleHandle handle = loadModuleLibrary(options_.library.c_str());
  if (handle == nullptr) {
    std::string text = "The module library ";
    text.append(moduleLibraryPath(options_.library.c_str()));
    text.append(" could not be loaded.");
    showMessageBox(text.c_str(), moduleNotLoadedCaption, MB_OK, nullptr);
    return;
  }
  DllRecord record;
  startModule(handle, &record, options_.code.c_str(), options_.programNumber, &sessionLogin, nullptr);
}

LRESULT LauncherWindow::OnModuleClosed(WPARAM prefix, LPARAM number) {
  // The prefix lies in the module's library: read before anything may unload it.
  char code[moduleCodeLength + 1] = {};
  // Copies at most moduleCodeLength characters; the extra zeroed byte keeps the text terminated.
  if (prefix != 0) std::strncpy(code, reinterpret_cast<const char*>(prefix), moduleCodeLength);
  // Keeps the low 16 bits as a signed number: 65535 becomes -1.
  const auto moduleNumber = static_cast<std::int16_t>(number);
  if (dllManager == nullptr) return 0;
  const LoadedModule* module = dllManager->findModule(code, moduleNumber);
  if (module == nullptr) return 0;
  // A copy, since the calls below remove the module that the pointer leads to.
  const DllRecord record = module->record;
  if (ending()) {
    dllManager->dropModule(record);
  } else {
    dllManager->OnDllDone(record);
  }
  finishWhenModulesGone();
  return 0;
}

LRESULT LauncherWindow::OnFatalError(WPARAM, LPARAM) {
  // A further fatal message must not restart the timer and so prolong the wait.
  if (ending_ == Ending::stopping) return 0;
  exitCode_ = launcherExitFatal;
  stopEveryModule();
  return 0;
}

void LauncherWindow::stopEveryModule() {
  // Set first, so that a close reported while forceKillAll runs is dropped without asking the
  // module again.
  ending_ = Ending::stopping;
  if (dllManager != nullptr) dllManager->forceKillAll();
  // Started before the check below, which may destroy the window at once; OnDestroy then kills the
  // timer.
  SetTimer(stopTimer, stopWaitMilliseconds, nullptr);
  finishWhenModulesGone();
}

void LauncherWindow::OnClose() {
  if (ending_ == Ending::stopping) return;
  if (dllManager != nullptr && dllManager->killAll() != 0) {
    // Also takes back an earlier closing, so modules that report later go through OnDllDone and
    // the launcher stays open.
    ending_ = Ending::no;
    showMessageBox(unfinishedTaskText, unfinishedTaskCaption, MB_OK, nullptr);
    return;
  }
  ending_ = Ending::closing;
  finishWhenModulesGone();
}

void LauncherWindow::OnDestroy() {
  KillTimer(stopTimer);
  CWnd::OnDestroy();
  ::PostQuitMessage(exitCode_);
}

void LauncherWindow::OnTimer(UINT_PTR id) {
  if (id != stopTimer) return;
  // A module that never reported its close is left as it is; the launcher ends all the same.
  KillTimer(stopTimer);
  DestroyWindow();
}

void LauncherWindow::finishWhenModulesGone() {
  if (ending() && registeredModules() == 0) DestroyWindow();
}

void LauncherWindow::OnShowModule(UINT command) {
  if (dllManager != nullptr) dllManager->showModule(static_cast<std::int32_t>(command - moduleCommandBase));
}

void LauncherWindow::OnShowAllModules() {
  const auto count = static_cast<std::int32_t>(registeredModules());
  // Module numbers start at 1: three modules give 1, 2 and 3.
  for (std::int32_t n = 1; n <= count && dllManager != nullptr; ++n) dllManager->showModule(n);
}

void LauncherWindow::checkTooltipsItem(bool on) {
  ::CheckMenuItem(::GetMenu(m_hWnd), tooltipsCommand, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  ::DrawMenuBar(m_hWnd);
}

void LauncherWindow::OnToggleTooltips() {
  const bool on = !jexDialog::tooltipsEnabled();
  writeTooltipsValue(on);
  // Asks for the setting again instead of using `on`, as writeTooltipsValue may have returned
  // without writing.
  checkTooltipsItem(jexDialog::tooltipsEnabled());
}

void LauncherWindow::OnLogInAgain() {
  if (dllManager != nullptr) dllManager->reinit();
}

void LauncherWindow::OnStartModule() { startConfiguredModule(); }

void LauncherWindow::OnAbout() {
  std::string text = programName;
  text.append(" ");
  text.append(programVersion);
  text.append("\nThe suite's launcher: it logs you in and runs the modules.");
  showMessageBox(text.c_str(), programName, MB_OK, nullptr);
}

// Posted, so this command handler returns before OnClose can destroy the window.
void LauncherWindow::OnExit() { PostMessage(WM_CLOSE); }
