#include "brimla/ranges/rangeshooks.h"

#include "brimla/dialog/dialogtoolbar.h"
#include "brimla/dialog/fieldhooks.h"
#include "brimla/dialog/notewindow.h"
#include "brimla/ranges/ctoolbarex.h"
#include "brimla/ranges/notesdialog.h"
#include "brimla/ranges/runlookup.h"
#include "brimla/ranges/supervisorprompts.h"

namespace {

// The toolbar's lookup: the lookup dialog for the field's file link.
std::int16_t showLookup(const char* filePrefix, const char* company, std::int16_t fileNumber, std::int16_t keyNumber,
                        std::int16_t linkField, char* result, std::size_t resultSize, CWnd* parent) {
  return runLookup(filePrefix, company, fileNumber, keyNumber, linkField, result, resultSize, TRUE, parent);
}

}  // namespace

void installRangesHooks() {
  setNoteWindowFactory(makeNotesDialog);
  installSupervisorPrompts();
  // The field interface's lookup test; its F6 lookup (runFocusedLookup) stays the dialog base's, which runs
  // the toolbar's lookup action.
  FieldHooks fields = fieldHooks();
  fields.lookupExists = lookupExistsHook;
  setFieldHooks(fields);
  setDialogToolbarFactory(makePictureToolbar);
  setToolbarLookupRunner(showLookup);
}
