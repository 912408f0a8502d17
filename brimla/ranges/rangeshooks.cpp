#include "brimla/ranges/rangeshooks.h"

#include "brimla/dialog/notewindow.h"
#include "brimla/ranges/notesdialog.h"
#include "brimla/ranges/supervisorprompts.h"

void installRangesHooks() {
  setNoteWindowFactory(makeNotesDialog);
  installSupervisorPrompts();
}
