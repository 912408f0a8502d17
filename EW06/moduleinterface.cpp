/*
 * Links the launcher with one main dialog: calls from the launcher become window messages to
 * mainDialog, and the dialog's end goes back as WM_MODULE_CLOSED. mainDialog is null before a
 * start and again after mainDialogDestroyed, so the methods that use it test it first.
 */
#include "EW06/moduleinterface.h"

#include <cstring>

#include "brimla/data/jobstate.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/rights.h"
#include "brimla/data/stopmessages.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/jobs.h"
#include "brimla/dialog/simplewaitdlg.h"

ModuleInterface* moduleInstance = nullptr;

ModuleInterface::ModuleInterface() {
  initData[0] = 0;
  // setInitData overwrites bytes 0 to 2047 only, so this one at index 2048 stays 0 and ends the
  // text even when the block holds no zero.
  initData[moduleInitDataSize] = 0;
  moduleInstance = this;
}

void ModuleInterface::startDialog() {}

bool ModuleInterface::reserved1(std::int32_t) { return true; }

std::int32_t ModuleInterface::reserved2(std::int32_t) { return 1; }

void ModuleInterface::reserved3() {}

void ModuleInterface::setSecurity(const LoginRecord* record) { std::memcpy(&sessionLogin, record, sizeof sessionLogin); }

void ModuleInterface::setInitData(const char* block) {
  std::memcpy(initData, block, moduleInitDataSize);
  // While a wait dialog is up the message is dropped, not delayed, and the new data is found in
  // initData only. The post returns before the dialog handles it, so the block must still exist
  // when the dialog reads it.
  if (waitDialog.load() == nullptr && mainDialog != nullptr) {
    mainDialog->PostMessage(WM_MODULE_INITDATA, 0, reinterpret_cast<LPARAM>(block));
  }
}

std::uint8_t ModuleInterface::getProgramNumber() { return programNumber; }

const char* ModuleInterface::getModulePrefix() { return modulePrefix; }

const char* ModuleInterface::getProgramName() { return programName; }

void ModuleInterface::hideDialog() {
  if (mainDialog != nullptr) mainDialog->ShowWindow(SW_HIDE);
}

void ModuleInterface::showDialog() {
  CWnd* target = waitDialog.load();
  if (target == nullptr) target = mainDialog;
  if (target == nullptr) return;
  target->SetForegroundWindow();
  target->PostMessage(WM_NULL, 0, 0);
  target->PostMessage(WM_SETFOCUS, 0, 0);
  target->ShowWindow(SW_SHOW);
}

std::int16_t ModuleInterface::kill() {
  if (busyCount.load() != 0) return 1;
  // SendMessage returns after the dialog has handled the close, so mainDialog may already be null
  // by then.
  if (mainDialog != nullptr) mainDialog->SendMessage(WM_CLOSE, 0, 0);
  return 0;
}

std::int16_t ModuleInterface::forceKill() {
  if (mainDialog != nullptr) mainDialog->SendMessage(WM_PROCESS_ABORT, 0, 0);
  return 0;
}

void ModuleInterface::activate() { showDialog(); }

void ModuleInterface::mainDialogDestroyed() {
  // Forgotten first because closeWorkerThread dispatches messages while it waits: a showDialog or
  // kill arriving then finds no dialog instead of a deleted one.
  mainDialog = nullptr;
  // A job's worker may still be on its way out of the library after it lowered busyCount.
  closeWorkerThread();
  tellLauncherClosed();
}

void ModuleInterface::tellLauncherClosed() {
  if (CWnd* launcher = AfxGetMainWnd()) {
    launcher->PostMessage(WM_MODULE_CLOSED, reinterpret_cast<WPARAM>(modulePrefix), programNumber);
  }
}
