// The host side of the module protocol: DllManager lists the module libraries that run, shows them in the
// Window menu of the application's main window, records them in the workstation's terminal log and asks them
// to stop; startModule drives a freshly loaded library through its exports (dllexports.h).
//
//   - Construction logs the user in (JEXLogin, which claims the log file) and writes the log's header record:
//     the computer name, cut to 24 characters and terminated, and the user's LoginRecord. A cancelled login or
//     a log that cannot be opened (the record layer's status shown with the text "WINTRM%02d.LOG") sets
//     startFailed; the operations go on all the same. Destruction deletes the log file.
//   - The log is "WINTRM%02d.LOG" (TERMNO) in the AFILES folder: record 0 the 273-byte TerminalLogHeader at
//     offset 0, then slot i, a 276-byte DllRecord, at offset 276 x i. A slot whose free byte is not 0 is
//     reused. The log is open only inside an operation, in logSlot.
//   - The Window menu is the submenu at position 3 of the main window's menu bar (AfxGetMainWnd): its first
//     three items are the launcher's, then one item per registered module in list order, command id
//     32900 + n for the n-th, its program name the text. Item 32793 is checked from the user's UseTooltips
//     value whenever a module registers. Without a main window, menu bar or submenu the menu is left alone.
//   - OnDllStart registers a module (the handle kept beside its record, never in the log); a module already
//     registered (same code and number) gives back the handle's extra reference and is not registered again.
//   - OnDllDone asks the module to stop (kill): a refusal shows "There is an unfinished task.\nPlease wait
//     until the task is complete" captioned "Unfinished Task" and keeps it; an agreement unregisters it and
//     unloads its library. dropModule does the same without asking. Both rebuild the Window menu and free the
//     module's log slot; a failed unload shows "Warning - DLL free not successfull." captioned "OnDllDone".
//   - Every library reference the manager gives back goes through `unloads` (pendingunloads.h): a library
//     in use (its threads still run, or the calling thread's stack returns into it, as from a modal loop of
//     the module's own dialog) is freed later, from a timer, and one still in use at the manager's end stays
//     loaded. A module registered again while its library's unload is pending cancels that unload
//     and runs in the library still loaded.
//   - killAll and forceKillAll ask every module in list order, over a copy of the list taken first: a module
//     unregistered meanwhile (its library gone) is not asked. killAll answers the sum of the answers (0: every
//     module agreed to close).
//   - reinit deletes the log and logs in again: a cancelled login posts WM_CLOSE to the main window; else a
//     new log gets the header of the new login and no slots (the running modules are not written again).
//
// Ownership: the launcher creates the one manager; its constructor makes it the global dllManager (when none
// is set) and its destructor clears that. Module handles come from loadModuleLibrary; a registered module's
// reference belongs to the manager until it is unregistered.
// Threads: the launcher's window thread only; its message boxes and dialogs are modal there.
#pragma once

#include <cstdint>
#include <list>

#include "brimla/data/rights.h"
#include "brimla/module/dllrecord.h"
#include "brimla/module/pendingunloads.h"
#include "platform/core/wintypes.h"

inline constexpr int windowMenuPosition = 3;
inline constexpr int launcherWindowItems = 3;
inline constexpr UINT moduleCommandBase = 32900;
inline constexpr UINT tooltipsCommand = 32793;
inline constexpr std::size_t logPathSize = 100;

inline constexpr char unfinishedTaskText[] = "There is an unfinished task.\nPlease wait until the task is complete";
inline constexpr char unfinishedTaskCaption[] = "Unfinished Task";
inline constexpr char freeFailedText[] = "Warning - DLL free not successfull.";
inline constexpr char freeFailedCaption[] = "OnDllDone";

class DllManager {
 public:
  DllManager();
  ~DllManager();
  DllManager(const DllManager&) = delete;
  DllManager& operator=(const DllManager&) = delete;

  // Registers a started module with its library's handle.
  void OnDllStart(DllRecord record, ModuleHandle handle);
  // Asks the module of the record's code and number to stop and unregisters it when it agrees.
  void OnDllDone(DllRecord record);
  // Unregisters and unloads the module without asking it.
  void dropModule(DllRecord record);
  // Brings the n-th module (from 1) forward; any other n does nothing.
  void showModule(std::int32_t n);
  std::int16_t killAll();
  std::int16_t forceKillAll();
  void reinit();

  // The registered module of a code and number (the launcher's module-closed message gives them), or null.
  const LoadedModule* findModule(const char* code, std::int16_t programNumber) const;

  BYTE startFailed = 0;
  std::int16_t logSlot = -1;
  char logPath[logPathSize] = {};
  std::list<LoadedModule> modules;
  // Library references given back while the library is in use.
  PendingUnloads unloads;

 private:
  void setUpLogPath();
  // Runs the login dialog, then writes the new log's header; false when either fails.
  bool logInAndStartLog(bool closeOnCancel);
  bool openLog();
  void closeLog();
  void writeFirstFreeSlot(const DllRecord& record);
  void freeSlotOf(DllRecord record);
  std::list<LoadedModule>::iterator findRegistered(const DllRecord& record);
  bool isRegistered(const LoadedModule& module) const;
  void unregister(std::list<LoadedModule>::iterator module);
  void rebuildWindowMenu();
};

extern DllManager* dllManager;

// Starts a loaded module library: fills the record (code cut to four characters, number, the module's program
// name cut to 49 characters), registers it (OnDllStart), hands it the login record, the initialisation text
// when there is one (in a block of at least 2048 bytes) and starts its dialog. A failure after the
// registration drops the module; a failure of the name unloads the handle (nothing was registered). Without a
// manager or a record it does nothing.
void startModule(ModuleHandle handle, DllRecord* record, const char* code, std::int16_t programNumber,
                 const LoginRecord* login, const char* initText);
