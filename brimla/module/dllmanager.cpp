/*
 * Keeps a list of running module libraries in step with a log file for this terminal, the module
 * items in the main window's menu and the library handles given back through unloads. A login has
 * to succeed before the log gets its header, and startFailed tells whether both worked.
 * startModule registers a module through OnDllStart, then passes it its data and opens its dialog,
 * undoing the registration with dropModule when a step fails; OnDllDone removes a module that
 * agrees to end. Each operation opens the log and closes it again, and a negative logSlot means
 * closed.
 */
#include "brimla/module/dllmanager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <vector>

#include "brimla/data/configlookup.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/filetable.h"
#include "brimla/data/recordio.h"
#include "brimla/dialog/jexmessbox.h"
#include "brimla/module/dllexports.h"
#include "brimla/ranges/jexlogin.h"
#include "platform/core/computername.h"
#include "platform/core/registry.h"
#include "platform/win/cwnd.h"
#include "platform/win/menu.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"

// Set by the first manager constructed and cleared by that one's destructor; startModule does
// nothing while it is null.
DllManager* dllManager = nullptr;

namespace {

constexpr std::int16_t managerRoutine = 0;
constexpr std::int16_t logOpenMode = 1;
constexpr std::uint16_t headerLength = sizeof(TerminalLogHeader);
constexpr std::uint16_t slotLength = sizeof(DllRecord);
constexpr char tooltipsKey[] = "Software\\Halvertone Software\\WinJex";

int terminalNumber() { return std::atoi(getConfigValue("TERMNO")); }

void formatLogName(char* buffer, std::size_t size, int terminal) {
  // At least two digits: terminal 7 gives WINTRM07.LOG and terminal 123 gives WINTRM123.LOG.
  std::snprintf(buffer, size, "WINTRM%02d.LOG", terminal);
}

void showPlainMessage(const char* text, const char* caption) { showMessageBox(text, caption, MB_OK, nullptr); }

// Copies at most size - 1 characters of text and terminates.
void copyBounded(char* field, std::size_t size, const char* text) {
  // The size must be at least 1. The rest of the field is zeroed, so records written to the log
  // carry no leftover bytes.
  const std::size_t length = strnlen(text, size - 1);
  std::memcpy(field, text, length);
  std::memset(field + length, 0, size - length);
}

void fillComputerName(char (&field)[computerNameSize]) {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  if (GetComputerName(name, &size) == FALSE) name[0] = '\0';
  copyBounded(field, sizeof field, name);
}

void stampStartTime(DllRecord& record) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::memset(record.startTime, 0, sizeof record.startTime);
  // Twelve-hour clock: 14:05 is stored as 02:05 PM.
  std::strftime(record.startTime, sizeof record.startTime, "%I:%M %p", &local);
}

HWND mainWindow() {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || ::IsWindow(main->m_hWnd) == FALSE) return nullptr;
  return main->m_hWnd;
}

HMENU windowMenu(HWND main) {
  HMENU bar = main != nullptr ? ::GetMenu(main) : nullptr;
  return bar != nullptr ? ::GetSubMenu(bar, windowMenuPosition) : nullptr;
}

// Checks item 32793 by the user's UseTooltips value when it can be read; otherwise leaves it.
void applyTooltipsSetting(HWND main) {
  HMENU bar = main != nullptr ? ::GetMenu(main) : nullptr;
  if (bar == nullptr) return;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, tooltipsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  char value[configValueSize] = {};
  // One byte less than the buffer, so the value stays terminated even when the registry data has
  // no terminator.
  DWORD size = sizeof value - 1;
  const LSTATUS status = RegQueryValueEx(key, "UseTooltips", nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return;
  ::CheckMenuItem(bar, tooltipsCommand, MF_BYCOMMAND | (value[0] == 'Y' ? MF_CHECKED : MF_UNCHECKED));
}

// The record as a slot holds it: never a handle in bytes 70 to 73.
DllRecord slotImage(const DllRecord& record) {
  DllRecord image = record;
  std::memset(image.handleField, 0, sizeof image.handleField);
  return image;
}

}  // namespace

DllManager::DllManager() : unloads([] { showPlainMessage(freeFailedText, freeFailedCaption); }) {
  if (dllManager == nullptr) dllManager = this;
  startFailed = 0;
  // A cancelled login here only sets startFailed; reinit passes true, which also asks the main
  // window to close.
  if (!logInAndStartLog(false)) startFailed = 1;
}

DllManager::~DllManager() {
  // Closed before the removal, since Windows can refuse to delete an open file.
  closeLog();
  removeFile(logPath);
  if (dllManager == this) dllManager = nullptr;
}

void DllManager::setUpLogPath() {
  char logName[24] = {};
  formatLogName(logName, sizeof logName, terminalNumber());
  std::string path = getConfigValue("AFILES");
  // No separator is added, so AFILES has to end with one for the log to land inside that
  // directory.
  path.append(logName);
  copyBounded(logPath, sizeof logPath, path.c_str());
}

bool DllManager::logInAndStartLog(bool closeOnCancel) {
  JEXLogin login(nullptr);
  // The login is given logPath, so the path has to be built first.
  setUpLogPath();
  if (login.DoLogin(logPath) != IDOK) {
    if (closeOnCancel) {
      // Posted, so the window handles the close only after this call has returned to the message
      // loop.
      if (HWND main = mainWindow()) ::PostMessage(main, WM_CLOSE, 0, 0);
    }
    return false;
  }
  const FileStatus status = openFile(logPath, logOpenMode, logSlot);
  if (status != FS_OK) {
    logSlot = -1;
    char logName[24] = {};
    formatLogName(logName, sizeof logName, terminalNumber());
    showError(managerRoutine, status, logName, 0, 0);
    return false;
  }
  TerminalLogHeader header;
  fillComputerName(header.computerName);
  header.login = *login.getLoginRecord();
  // The header is record 0 with its own length; module slots start at 1 and use slotLength.
  writeRecord(&header, 0, headerLength, logSlot);
  closeLog();
  return true;
}

bool DllManager::openLog() {
  // Closing first keeps an earlier slot from being lost when openFile overwrites logSlot.
  closeLog();
  if (openFile(logPath, logOpenMode, logSlot) == FS_OK) return true;
  logSlot = -1;
  return false;
}

void DllManager::closeLog() {
  if (logSlot < 0) return;
  closeFile(logSlot);
  logSlot = -1;
}

void DllManager::writeFirstFreeSlot(const DllRecord& record) {
  if (logSlot < 0) return;
  TerminalLogHeader header;
  readRecord(&header, 0, headerLength, logSlot, false);
  std::int32_t slot = 1;
  // Stops at the first freed slot or at the first failed read, which is taken as the end. With
  // slots 1 and 3 in use and 2 freed, the record goes to 2; with all three in use it goes to 4.
  for (DllRecord held; readRecord(&held, slot, slotLength, logSlot, false) == FS_OK && held.slotFree == 0;) ++slot;
  const DllRecord image = slotImage(record);
  writeRecord(&image, slot, slotLength, logSlot);
}

void DllManager::freeSlotOf(DllRecord record) {
  if (logSlot < 0) return;
  // The slot is marked and kept, not removed, so later slots keep their numbers and
  // writeFirstFreeSlot can reuse it. The record is a copy, so the caller's stays unchanged.
  record.slotFree = 1;
  TerminalLogHeader header;
  readRecord(&header, 0, headerLength, logSlot, false);
  for (std::int32_t slot = 1;; ++slot) {
    DllRecord held;
    if (readRecord(&held, slot, slotLength, logSlot, false) != FS_OK) return;
    if (held.sameModule(record)) {
      const DllRecord image = slotImage(record);
      writeRecord(&image, slot, slotLength, logSlot);
      return;
    }
  }
}

std::list<LoadedModule>::iterator DllManager::findRegistered(const DllRecord& record) {
  for (auto module = modules.begin(); module != modules.end(); ++module) {
    if (module->record.sameModule(record)) return module;
  }
  return modules.end();
}

const LoadedModule* DllManager::findModule(const char* code, std::int16_t programNumber) const {
  // Only the code and the number are filled in, as the key that sameModule compares.
  DllRecord wanted;
  copyBounded(wanted.moduleCode, sizeof wanted.moduleCode, code != nullptr ? code : "");
  wanted.programNumber = programNumber;
  for (const LoadedModule& module : modules) {
    if (module.record.sameModule(wanted)) return &module;
  }
  return nullptr;
}

bool DllManager::isRegistered(const LoadedModule& module) const {
  for (const LoadedModule& registered : modules) {
    // The handle has to match too, so a module that ended and was started again under another
    // handle does not pass for the old one.
    if (registered.handle == module.handle && registered.record.sameModule(module.record)) return true;
  }
  return false;
}

void DllManager::unregister(std::list<LoadedModule>::iterator module) {
  // Copied first, because erase destroys the element that holds it.
  const ModuleHandle handle = module->handle;
  modules.erase(module);
  if (!unloads.release(handle)) showPlainMessage(freeFailedText, freeFailedCaption);
}

// Deletes repeatedly at one position, since the items behind move up into it; the launcher's own
// items in front stay. The module items are then added again in list order.
void DllManager::rebuildWindowMenu() {
  const HWND main = mainWindow();
  HMENU menu = windowMenu(main);
  if (menu == nullptr) return;
  while (::GetMenuItemCount(menu) > launcherWindowItems) ::DeleteMenu(menu, launcherWindowItems, MF_BYPOSITION);
  // Numbers follow the list, counted from 1 as in showModule: when the second of three modules
  // goes, the third moves from moduleCommandBase + 3 to + 2.
  UINT command = moduleCommandBase;
  for (const LoadedModule& module : modules) ::AppendMenu(menu, MF_STRING, ++command, module.record.programName);
  ::DrawMenuBar(main);
}

void DllManager::OnDllStart(DllRecord record, ModuleHandle handle) {
  openLog();
  record.slotFree = 0;
  stampStartTime(record);
  // A module already in the list keeps its first entry, menu item and log slot; only the extra
  // handle is given back.
  if (findRegistered(record) != modules.end()) {
    unloads.release(handle);
    closeLog();
    return;
  }
  unloads.reclaim(handle);
  // Added before the menu item, whose command comes from the list's new size: the first module
  // gets moduleCommandBase + 1.
  modules.push_back({record, handle});
  const HWND main = mainWindow();
  if (HMENU menu = windowMenu(main)) {
    ::AppendMenu(menu, MF_STRING, moduleCommandBase + static_cast<UINT>(modules.size()), record.programName);
  }
  applyTooltipsSetting(main);
  if (main != nullptr) ::DrawMenuBar(main);
  writeFirstFreeSlot(record);
  closeLog();
}

void DllManager::OnDllDone(DllRecord record) {
  openLog();
  auto module = findRegistered(record);
  if (module != modules.end()) {
    // A non-zero answer means the module refuses to end, so its entry, menu item and log slot all
    // stay.
    if (dllKill(module->handle) != 0) {
      showPlainMessage(unfinishedTaskText, unfinishedTaskCaption);
      closeLog();
      return;
    }
    // The answer may have run messages that changed the list.
    module = findRegistered(record);
    if (module != modules.end()) unregister(module);
  }
  // Done even when the module was not in the list, so the menu and the log are brought up to date
  // either way.
  rebuildWindowMenu();
  freeSlotOf(record);
  closeLog();
}

// Removes a module as OnDllDone does but without asking it through dllKill; startModule uses it
// when a start fails partway.
void DllManager::dropModule(DllRecord record) {
  openLog();
  if (auto module = findRegistered(record); module != modules.end()) unregister(module);
  rebuildWindowMenu();
  freeSlotOf(record);
  closeLog();
}

void DllManager::showModule(std::int32_t n) {
  // n counts from 1, and anything outside the list is ignored, such as a number left over from a
  // longer list.
  if (n < 1 || static_cast<std::size_t>(n) > modules.size()) return;
  dllShowDialog(std::next(modules.begin(), n - 1)->handle);
}

std::int16_t DllManager::killAll() {
  // A module's answer can change the list while it is being walked, so the loop runs over a copy
  // and skips the entries no longer registered, whose handles may have been released.
  const std::vector<LoadedModule> snapshot(modules.begin(), modules.end());
  int answers = 0;
  for (const LoadedModule& module : snapshot) {
    if (isRegistered(module)) answers += dllKill(module.handle);
  }
  return static_cast<std::int16_t>(answers);
}

// Walks a copy as killAll does, but ignores the modules' answers and returns 0 whatever they were.
std::int16_t DllManager::forceKillAll() {
  const std::vector<LoadedModule> snapshot(modules.begin(), modules.end());
  for (const LoadedModule& module : snapshot) {
    if (isRegistered(module)) dllForceKill(module.handle);
  }
  return 0;
}

// Starts a new log under a new login; the list of modules is not touched.
void DllManager::reinit() {
  closeLog();
  removeFile(logPath);
  startFailed = 0;
  if (!logInAndStartLog(true)) startFailed = 1;
}

void startModule(ModuleHandle handle, DllRecord* record, const char* code, std::int16_t programNumber,
                 const LoginRecord* login, const char* initText) {
  if (record == nullptr || dllManager == nullptr) return;
  *record = DllRecord{};
  copyBounded(record->moduleCode, moduleCodeLength + 1, code != nullptr ? code : "");
  record->programNumber = programNumber;
  if (!dllGetProgramName(handle, record->programName, sizeof record->programName)) {
    // A null handle also ends up here, with nothing to release. The module is not registered yet,
    // so there is no entry to drop.
    if (handle != nullptr) dllManager->unloads.release(handle);
    return;
  }
  // Registered before its dialog opens, so every failure from here on has to go through dropModule
  // to clear the list, the menu and the log.
  dllManager->OnDllStart(*record, handle);
  if (!dllSetSecurity(handle, login)) {
    dllManager->dropModule(*record);
    return;
  }
  // Null or empty text skips the call, so a module without a setInitData export can still start
  // when there is nothing to pass.
  if (initText != nullptr && initText[0] != '\0' && !dllSetInitData(handle, initText)) {
    dllManager->dropModule(*record);
    return;
  }
  // This also fails when the barcode control is not registered, and the module is then dropped
  // like any other failed start.
  if (!dllStartDialog(handle)) dllManager->dropModule(*record);
}
