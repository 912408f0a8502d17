#include "brimla/ranges/rangeshooks.h"

#include "brimla/dialog/dialogtoolbar.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/dialog/notewindow.h"
#include "brimla/ranges/ctoolbarex.h"
#include "brimla/ranges/notesdialog.h"
#include "brimla/ranges/runlookup.h"
#include "brimla/ranges/supervisorprompts.h"

void installRangesHooks() {
  setNoteWindowFactory(makeNotesDialog);
  installSupervisorPrompts();
  // The field interface's lookup test; its F6 lookup (runFocusedLookup) stays the dialog base's, which runs
  // the toolbar's lookup action.
  FieldHooks fields = fieldHooks();
  fields.lookupExists = lookupExistsHook;
  setFieldHooks(fields);
  setDialogToolbarFactory(makePictureToolbar);
}
