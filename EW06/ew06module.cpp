#include "EW06/ew06module.h"

#include "EW06/ew06resources.h"
#include "EW06/maindialog.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/dialog/jexdialog.h"

EW06Module theModule;

EW06Module::EW06Module() {
  setModuleIdentity(ew06ProgramName, ew06ModulePrefix, ew06ProgramVersion, ew06ProgramNumber);
}

void EW06Module::startDialog() {
  ModuleInterface::startDialog();
  if (mainDialog != nullptr) {
    showDialog();
    return;
  }
  // A library whose resources did not enter the chain at its load has no template to make the dialog from.
  if (!ew06Extension.bInitialized) {
    tellLauncherClosed();
    return;
  }
  jexDialog* dialog = newMainDialog();
  mainDialog = dialog;
  dialog->storeInitData(initData);
  if (!dialog->Create(ew06MainDialogTemplate, nullptr)) {
    // A window that was made and went at once has run the dialog's post-destroy step: nothing is left.
    if (mainDialog == dialog) {
      mainDialog = nullptr;
      delete dialog;
      tellLauncherClosed();
    }
    return;
  }
  dialog->ShowWindow(SW_SHOW);
}
