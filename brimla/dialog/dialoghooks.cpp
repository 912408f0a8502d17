/*
 * Connects the hooks to the dialogs through small adapters, which find the dialog object of a
 * window and pass the call on. A window without such an object makes the call do nothing.
 */
#include "brimla/dialog/dialoghooks.h"

#include "brimla/data/errorhooks.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/lockwait.h"
#include "brimla/data/session.h"
#include "brimla/dialog/dialogreports.h"
#include "brimla/dialog/dialogtoolbar.h"
#include "brimla/dialog/errordialogs.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/dialog/fileexpand.h"
#include "brimla/dialog/filegrowth.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/jexmessbox.h"
#include "brimla/dialog/jobs.h"
#include "brimla/dialog/notewindow.h"

namespace {

// The dialog base object of a window, or null when the window has none.
jexDialog* dialogOf(CWnd* window) {
  if (window == nullptr) return nullptr;
  // FromHandlePermanent finds only an object already attached to the handle and makes no temporary
  // wrapper, so the cast sees the real dialog object or gives null.
  return dynamic_cast<jexDialog*>(CWnd::FromHandlePermanent(window->m_hWnd));
}

void runSessionLookup() {
  // sessionWindow is read at each call, so the lookup follows its current value.
  if (jexDialog* dialog = dialogOf(sessionWindow)) dialog->runLookup();
}

void setupParentToolbar(CWnd* parent, OmniCtrl* control) {
  if (jexDialog* dialog = dialogOf(parent)) dialog->setupToolbar(control);
}

void updateParentToolbar(CWnd* parent) {
  if (jexDialog* dialog = dialogOf(parent)) dialog->updateToolbar();
}

void refreshParentToolbar(CWnd* parent) {
  if (jexDialog* dialog = dialogOf(parent)) dialog->refreshToolbar();
}

// The "%s" keeps a percent sign in text from being read as a format.
void traceInHouse(const char* text) { inHouseTrace("%s", text); }

// Its address is handed to the file expansion hook, so it must outlive the installing call.
FileExpandOffer fileExpandOffer;

}  // namespace

void installDialogHooks() {
  FieldHooks hooks;
  hooks.runFocusedLookup = runSessionLookup;
  hooks.setupToolbar = setupParentToolbar;
  hooks.updateToolbar = updateParentToolbar;
  hooks.refreshToolbar = refreshParentToolbar;
  hooks.developerTrace = traceInHouse;
  setFieldHooks(hooks);
  // Null puts a hook back at its default, so running this again after a later installer would undo
  // that installer's work.
  setDialogToolbarFactory(nullptr);
  setNoteWindowFactory(nullptr);
  setDialogReports(nullptr);
  setFileExpansionDialog(&fileExpandOffer);
  setFileExpansionHook(offerFileGrowth);
  setJobThreadCreator(nullptr);
  setLockWaitHook(waitForLockWithDialog);
  setWaitDialogCloser(closeJobWaitDialogFromAnyThread);
  setErrorDisplay(&errorDialogDisplay());
}
